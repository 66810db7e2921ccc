// Field and focus utilities of the forms, and the automatic screen factor.
#include <cmath>
#include <exception>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"

namespace FunVarie {

namespace {

using membri::Ignora;

using vb::FC;

// Kinds that have no tab index in the legacy platform, and kinds that have
// one but no tab stop.
bool SenzaTabIndex(ui::Tipo t) {
  return t == ui::Tipo::Timer || t == ui::Tipo::Line || t == ui::Tipo::Image || t == ui::Tipo::ImageList;
}
bool SenzaTabStop(ui::Tipo t) {
  return SenzaTabIndex(t) || t == ui::Tipo::Label || t == ui::Tipo::Frame || t == ui::Tipo::Data;
}

// Tests whether a colour was given, not its value, so an explicit 0 (black) is kept.
long Colore(std::optional<long> v, long predefinito) { return v ? *v : predefinito; }

// piAzione works as two bits: 1 colours the field, 2 moves the focus to it, 3 does both, and
// another value does neither. A field that refuses the focus keeps its error colour.
void FineErrore(ui::Controllo& c, int piAzione) {
  if (piAzione == 1 || piAzione == 3) c.SetBackColor(G().glColoreErrore);
  if (piAzione == 2 || piAzione == 3) Ignora([&] { c.SetFocus(); });
}

}  // namespace

vb::Variant CalcFattVideo(int& piLargh, int& piAlt) {
  ui::BackendAttivo().AggiornaSchermo();
  const ui::Schermo& s = ui::Screen();
  piLargh = static_cast<int>(s.Width / s.TwipsPerPixelX);
  piAlt = static_cast<int>(s.Height / s.TwipsPerPixelY);
  const float orizzontale = static_cast<float>(piLargh) / 800.0f;
  const float verticale = static_cast<float>(piAlt) / 600.0f;
  const double minimo = FC().Minimo({vb::Variant(orizzontale), vb::Variant(verticale)}).ToDouble();
  double fattore = FC().Arrotonda(minimo, {.esponente = -2});
  // A screen that reports no width or no height would give 0, and anything scaled by that would
  // vanish.
  if (fattore == 0) fattore = 1;
  return fattore;
}

void SelezTesto() {
  Ignora([] {
    ui::Controllo* c = ui::Screen().ActiveControl();
    // Raised inside Ignora, so without an active control the routine simply ends.
    if (!c) vb::Solleva(vb::ErrOggettoNonImpostato);
    c->SetSelStart(0);
    c->SetSelLength(static_cast<int>(vb::Len(c->Text())));
  });
}

// Works out a target tab index from the active control's, then walks on from there one index at a
// time, in the direction of piPassi, until a control really takes the focus.
vb::Variant SpostaFocus(int piPassi, const vb::Variant& pvShift) {
  // When pvShift is given the sign of piPassi is dropped and Shift alone sets the direction. The
  // comparison is exact: Shift together with Ctrl (3) still goes forwards.
  if (!pvShift.IsMissing()) {
    piPassi = std::abs(piPassi);
    if (pvShift.ToInt() == ui::vbShiftMask) piPassi = -piPassi;
  }
  ui::Form* f = ui::Screen().ActiveForm;
  ui::Controllo* attivo = f ? f->ActiveControl() : nullptr;
  if (!attivo) vb::Solleva(vb::ErrOggettoNonImpostato);
  const int t0 = attivo->TabIndex();

  int massimo = -1;
  for (const auto& c : f->Controlli())
    if (!SenzaTabStop(c->tipo()) && c->TabStop() && c->TabIndex() > massimo) massimo = c->TabIndex();
  if (massimo == -1) return false;

  // With massimo 9, three steps on from 8 give 11, which wraps to 1, and three back from 1 give
  // -2, which wraps to 8. The correction is made once, so it covers moves of up to massimo + 1
  // steps.
  int t = t0 + piPassi;
  if (t > massimo) t = t - massimo - 1;
  if (t < 0) t = massimo + t + 1;
  // The legacy designer kept the tab indexes contiguous and unique; here a
  // gap is passed over like a control that cannot take the focus.
  // Controls the designer left at a shared tab index (labels at 0) are all
  // tried.
  for (int giri = 0; giri <= massimo + 1; ++giri) {
    for (const auto& c : f->Controlli()) {
      if (SenzaTabIndex(c->tipo()) || c->TabIndex() != t) continue;
      if (SenzaTabStop(c->tipo()) || !c->TabStop() || c->tipo() == ui::Tipo::PictureBox || !c->PuoFuoco()) continue;
      bool preso = false;
      // `preso` is set after SetFocus, so a control that raises leaves it false and the search
      // goes on to the next candidate.
      Ignora([&] {
        c->SetFocus();
        preso = true;
      });
      if (preso) return true;
    }
    if (piPassi > 0) t = t == massimo ? 0 : t + 1;
    else t = t == 0 ? massimo : t - 1;
    if (t == t0) return false;
  }
  return false;
}

vb::Variant VerifOra(const ParVerifOra& a) {
  const auto& [pgCtl, psFormato, pvOpz1, piAzione, pvOpz2, pvOpz3, pvColoreOk, pvMsgErr, pbMsg, pvOpz4] = a;
  const long ok = Colore(pvColoreOk, G().glColoreSfondo);
  const vb::Variant r = vb::FunzioniComuniUi::ControllaOra(pgCtl, psFormato, pvOpz1, pvOpz2, pvOpz3, pvOpz4);
  const vb::Variant d = FC().ValData(r, true);
  // The outcome codes are whole negative numbers, while a time of day is a fraction from 0 up to
  // 1, so the two cannot be confused. A result that yields no date gets 0.5, which matches none of
  // the codes and is therefore accepted.
  const double n = d.IsEmpty() ? 0.5 : d.ToDate().Serial();
  std::string errore;
  if (n == -3) errore = messaggi::Testo(MsgComuni::OraObbligatoria);
  else if (n == -2) errore = messaggi::Testo(MsgComuni::OraNonValida);
  // An empty field that is allowed (-1) keeps its text and only gets the valid colour. pvMsgErr is
  // not touched on this path, so a caller that reuses the string must clear it first.
  if (errore.empty()) {
    if (n != -1) pgCtl.SetText(r.ToString());
    pgCtl.SetBackColor(ok);
    return r;
  }
  if (pbMsg) vb::MsgBox(errore);
  if (pvMsgErr) *pvMsgErr = errore;
  FineErrore(pgCtl, piAzione);
  return r;
}

long VerifData(const ParVerifData& a) {
  const auto& [pgCtl, pvModo, piAzione, pvColoreOk, pvMsgErr, pbMsg] = a;
  const long ok = Colore(pvColoreOk, G().glColoreSfondo);
  // Starts as the error code, so that a check which raises counts as a failed one. The check
  // receives pbMsg and pvMsgErr itself, which is why no message for its errors is composed here.
  long r = -2;
  Ignora([&] { r = vb::FunzioniComuniUi::ControllaData(pgCtl, pvModo, pbMsg, pvMsgErr); });
  bool errore = r == -657434 || r == -2;
  if (!errore) {
    Ignora([&] {
      const std::string testo = pgCtl.Text();
      const std::string& minima = G().gsDataMinima;
      // The minimum applies only when both the field and gsDataMinima hold something that reads as
      // a date. With a minimum of 1 January 2000, 31 December 1999 becomes -657434, the same code
      // as an invalid date, and the return skips the valid colour.
      if (!FC().Vuoto(testo, vb::vbDate) && !FC().Vuoto(minima)) {
        const vb::Variant data = FC().ValData(testo, true), limite = FC().ValData(minima, true);
        if (!data.IsEmpty() && !limite.IsEmpty() && data.ToDate() < limite.ToDate()) {
          const std::string piccola = messaggi::Testo(MsgComuni::DataTroppoPiccola);
          if (pbMsg) vb::MsgBox(piccola);
          if (pvMsgErr) *pvMsgErr = piccola;
          r = -657434;
          errore = true;
          return;
        }
      }
      pgCtl.SetBackColor(ok);
    });
  }
  if (errore) Ignora([&] { FineErrore(pgCtl, piAzione); });
  return r;
}

int MsgErr(const vb::Errore& pErr, const std::string& psMsgAggPri, const std::string& psMsgAggDop) {
  // The data layer's own account of the surroundings, whole: no number
  // before it, no engine's name after it.
  if (dati::CausaPerUtente(pErr))
    return vb::MsgBox(psMsgAggPri + pErr.Description() + psMsgAggDop, vb::vbOKOnly | vb::vbExclamation);
  std::string descrizione = pErr.Description();
  if (!pErr.Source().empty()) descrizione += " - " + pErr.Source();
  // Both values are passed, so the other overload uses them even inside a catch block, instead of
  // those of the exception being handled.
  return MsgErr(vb::Variant(descrizione), vb::Variant(static_cast<long long>(FC().CodiceErrore(pErr.Number()))),
                psMsgAggPri, psMsgAggDop);
}

int MsgErr(const vb::Variant& pvError, const vb::Variant& pverr, const std::string& psMsgAggPri,
           const std::string& psMsgAggDop) {
  // The error being handled, when called from a handler.
  long numero = 0;
  std::string descrizione, origine;
  // Outside a catch block there is no current exception, and number and texts stay 0 and empty.
  // Rethrowing is the way to reach the typed error behind the pointer.
  if (std::exception_ptr in = std::current_exception()) {
    try {
      std::rethrow_exception(in);
    } catch (const vb::Errore& e) {
      if (pvError.IsMissing() && pverr.IsMissing() && dati::CausaPerUtente(e))
        return vb::MsgBox(psMsgAggPri + e.Description() + psMsgAggDop, vb::vbOKOnly | vb::vbExclamation);
      numero = e.Number();
      descrizione = e.Description();
      origine = e.Source();
    } catch (...) {
      // Not one of ours: number 0, no description, as the caller expects.
    }
  }
  // Text and number are decided separately: a caller may give its own text and still get the
  // number of the error being handled. Missing means take it from that error, Null means show
  // nothing.
  std::string errore = pvError.IsMissing() ? descrizione + (origine.empty() ? "" : " - " + origine)
                                           : (pvError.IsNull() ? std::string() : pvError.ToString());
  std::string codice = pverr.IsMissing() ? std::to_string(FC().CodiceErrore(numero))
                                         : (pverr.IsNull() ? std::string() : pverr.ToString());
  const std::string testo = messaggi::Testo(MsgComuni::ErroreNumerato, {psMsgAggPri, codice, errore, psMsgAggDop});
  return vb::MsgBox(testo, vb::vbOKOnly | vb::vbExclamation);
}

// Goes through the loaded forms, so a hidden one counts as open.
vb::Variant FormAperta(const std::string& psNomeForm) {
  for (const ui::Form* f : ui::Forms())
    if (vb::UgualeTesto(f->Name(), psNomeForm)) return true;
  return false;
}

// The result is a position in the current list of forms, so it holds only until a form is loaded
// or unloaded.
vb::Variant IndiceForm(const std::string& psNomeForm, const vb::Variant& pvCaption) {
  const auto& forms = ui::Forms();
  const bool conCaption = !pvCaption.IsMissing();
  const std::string caption = conCaption && !pvCaption.IsNull() ? pvCaption.ToString() : std::string();
  for (size_t i = 0; i < forms.size(); ++i) {
    if (!vb::UgualeTesto(forms[i]->Name(), psNomeForm)) continue;
    if (conCaption && vb::InStr(forms[i]->Caption(), caption, vb::vbTextCompare) == 0) continue;
    return static_cast<int16_t>(i);
  }
  return static_cast<int16_t>(-1);
}

void Clessidra(int pbAttiva) {
  static int prima = 0;
  constexpr int kClessidra = 11;
  ui::Schermo& s = ui::Screen();
  if (pbAttiva != 0) {
    // Without this test a second call to turn it on would remember the hourglass itself, and
    // turning it off would leave it showing. There is one remembered pointer for all callers, so
    // the first call to turn it off ends the hourglass for an outer user too.
    if (s.MousePointer != kClessidra) {
      prima = s.MousePointer;
      s.MousePointer = kClessidra;
    }
  } else {
    s.MousePointer = prima;
  }
}

ConClessidra::~ConClessidra() {
  try {
    Clessidra(0);
  } catch (...) {
    // The hourglass is cosmetic, and a destructor must not throw.
  }
}

void NascondiFormNoHelp() {
  // Walks a copy of the list, so a change to the loaded forms while one is being hidden does not
  // disturb the iteration. Ignora wraps each form separately, so an error on one does not stop the
  // others.
  const std::vector<ui::Form*> forms = ui::Forms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    ui::Form* f = *it;
    Ignora([f] {
      if (f->Visible() && f->LeggiPerNome("oiNoHelp").ToInt() > 0) {
        // Marked before Hide, so code that runs because of the hiding already finds 2.
        f->ScriviPerNome("oiNoHelp", static_cast<int16_t>(2));
        f->Hide();
      }
    });
  }
}

// The lower bound is ignored because the result is the element, not its index. A chosen item
// beyond the end of the array raises the index error.
vb::Variant ElemCombo(const ui::Controllo& pgCombo, const std::vector<vb::Variant>& pvValori, long) {
  const int i = pgCombo.ListIndex();
  if (i == -1) return std::string();
  // The list's first item stands for the array's first element, whatever
  // its index.
  if (i < 0 || static_cast<size_t>(i) >= pvValori.size()) vb::Solleva(vb::ErrIndice);
  return pvValori[static_cast<size_t>(i)];
}

// Keeps two numbers: `trovato` is the array index returned, `posizione` the row of the list. With
// plLBound 1 and the codes A, B, C, looking for "b" returns 2 and chooses row 1. A Null value
// matches nothing, a missing one is looked for as empty text, and Null elements are skipped.
vb::Variant PosizCombo(ui::Controllo& pgCombo, const vb::Variant& pvValore, const std::vector<vb::Variant>& pvValori,
                       bool pbImposta, bool pbAncheNonTrovato, long plLBound) {
  long trovato = -1;
  int posizione = -1;
  if (!pvValore.IsNull()) {
    const std::string valore = pvValore.IsMissing() ? std::string() : pvValore.ToString();
    for (size_t i = 0; i < pvValori.size(); ++i) {
      if (pvValori[i].IsNull()) continue;
      if (vb::StrComp(pvValori[i].ToString(), valore, vb::vbTextCompare) == 0) {
        trovato = plLBound + static_cast<long>(i);
        posizione = static_cast<int>(i);
        break;
      }
    }
  }
  if (pbImposta && (trovato != -1 || pbAncheNonTrovato)) pgCombo.SetListIndex(posizione);
  return vb::Variant(trovato);
}

vb::Variant SimulaTastoCampo(ui::Form& pgForm, int piIndice, int piKeyCode, bool pbAppo) {
  const std::string nome = pbAppo ? "txtAppo" : "txt";
  pgForm.C(nome, piIndice).SetFocus();
  // Lets whatever the focus change has queued run before the key handler, which would otherwise
  // act ahead of it. Only KeyUp is called, so no character is typed into the field.
  ui::DoEvents();
  membri::Chiama(pgForm, nome + "_KeyUp",
                 {vb::Variant(static_cast<int16_t>(piIndice)), vb::Variant(static_cast<int16_t>(piKeyCode)),
                  vb::Variant(static_cast<int16_t>(0))});
  return {};
}

// Only -1, the legacy True, counts: 1 gives 0, unlike a C++ truth test.
vb::Variant NormVero(int piValore) { return static_cast<int16_t>(piValore == -1 ? -1 : 0); }

// Skips plNum separators, then cuts up to the next one. In "A;B;;D" item 1 starts at 3 and ends
// before 4, giving "B"; item 2 starts on the separator at 5 and is empty; item 3 has no separator
// after it and takes the rest, "D". An empty item and one past the last look the same to the
// caller.
std::string EstraiCampo(std::string psTesto, std::string psSep, long plNum) {
  long inizio = 1;
  for (long k = 0; k < plNum; ++k) {
    const long p = vb::InStr(inizio, psTesto, psSep, vb::vbTextCompare);
    if (p == 0) return {};
    inizio = p + vb::Len(psSep);
  }
  const long fine = vb::InStr(inizio, psTesto, psSep, vb::vbTextCompare);
  // Covers a text that ends with a separator: item 1 of "A;" would start at 3, past the length of
  // 2.
  if (inizio > vb::Len(psTesto)) return {};
  return fine == 0 ? vb::Mid(psTesto, inizio) : vb::Mid(psTesto, inizio, fine - inizio);
}

}  // namespace FunVarie
