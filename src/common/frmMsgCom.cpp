// The message window of frmMsgCom.h: its controls, the one instance created
// and released around each call (a call while it waits shows nothing), the
// layout of text and buttons to the screen, the error texts of MsgErrfrm, and
// the window behind the run time's MsgBox. A notice with one button may be
// collected instead of shown, where a caller set a collector for a batch job.
#include "common/frmMsgCom.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/RisVid.h"
#include "common/Windll.h"
#include "common/modHTMLHelp.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Immagini.h"

using ui::Controllo;
using ui::Tipo;

namespace {

// Design sizes, in twips.
constexpr long kLargForm = 5445, kAltForm = 1350;
constexpr long kTopLabel = 180, kTopTesto = 120;
constexpr long kLargBottone = 1515, kAltBottone = 435;
// Room between the text and the buttons, below the buttons, beside each
// button.
constexpr long kSopraBottoni = 290, kSottoBottoni = 150, kAccantoBottone = 400;
// The message box's icon: a 32-pixel sign and the room left of it.
constexpr long kLatoIcona = 480, kMargineIcona = 240;
// Room a button keeps beside its caption, in pixels: the frame and the
// focus mark.
constexpr long kAccantoDidascalia = 24;
// The share of the screen width the window may take: the usual one, and the
// least a caller gets whatever it asks.
constexpr int kQuotaUsuale = 80, kQuotaMinima = 25;

std::unique_ptr<frmMsgCom>& Predefinita() {
  static std::unique_ptr<frmMsgCom> f;
  return f;
}

// The width the label gives the longest word of the text, on a line of its
// own; the label is left without a caption.
long ParolaPiuLarga(Controllo& lab, const std::string& testo) {
  long r = 0;
  std::string parola;
  auto misura = [&] {
    if (parola.empty()) return;
    lab.SetCaption(parola);
    r = std::max(r, lab.Width());
    parola.clear();
  };
  for (char c : testo) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') misura();
    else parola += c;
  }
  misura();
  lab.SetCaption("");
  return r;
}

// The width a button needs for its caption as drawn: the access key's "&"
// takes no room, "&&" draws one.
long LarghezzaDidascalia(const Controllo& b, const std::string& caption) {
  std::string disegnata;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    disegnata += caption[i];
  }
  return ui::BackendAttivo().MisuraTesto(b.Font(), disegnata, 0).larghezza +
         kAccantoDidascalia * ui::Screen().TwipsPerPixelX;
}

struct ErroreCorrente {
  long numero = 0;
  std::string descrizione;
  std::string origine;
  bool perUtente = false;  // worded for the user in full (dati::CausaPerUtente)
};

// The error of the catch block we are called from, if any.
ErroreCorrente LeggiErroreCorrente() {
  ErroreCorrente e;
  std::exception_ptr p = std::current_exception();
  if (!p) return e;
  try {
    std::rethrow_exception(p);
  } catch (const vb::Errore& x) {
    e.numero = x.Number();
    e.descrizione = x.Description();
    e.origine = x.Source();
    e.perUtente = dati::CausaPerUtente(x);
  } catch (const std::bad_alloc&) {
    e.numero = 7;
    e.descrizione = vb::DescrizioneErrore(7);
  } catch (const std::exception& x) {
    e.descrizione = x.what();
  } catch (...) {
    // Not one of ours and no std::exception: an error with no number and no text.
  }
  return e;
}

}  // namespace

frmMsgCom::frmMsgCom() : Form("frmMsgCom") {
  SetCaption(messaggi::Testo(MsgComuni::TitoloMsgCom));
  Move(0, 0, kLargForm, kAltForm);
  // Fixed, without title buttons: its layout is computed for its text and
  // the answer comes from its buttons.
  SetBorderStyle(1);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);

  auto& lab = Crea(Tipo::Label, "LabMessaggio");
  lab.Move(120, kTopLabel, kLargForm - 240, 195);
  lab.SetAlignment(2);
  lab.SetWordWrap(true);
  lab.SetAutoSize(true);

  auto& bottone = Crea(Tipo::CommandButton, "ComEsegui", 0);
  bottone.SetCaption(messaggi::Testo(MsgComuni::ComMsgComOk));
  bottone.Move(1965, 720, kLargBottone, kAltBottone);
  bottone.SetTabIndex(0);

  auto& txt = Crea(Tipo::TextBox, "txtMessaggio");
  txt.SetVisible(false);
  txt.SetMultiLine(true);
  txt.SetAlignment(2);
  txt.SetLocked(true);
  txt.Move(0, kTopTesto, kLargForm - 120, 495);
  txt.SetTabIndex(1);

  auto& rit = Crea(Tipo::TextBox, "txtComRit");
  rit.SetVisible(false);
  rit.SetTabIndex(2);
}

frmMsgCom* frmMsgCom::Istanza() { return Predefinita().get(); }

void frmMsgCom::Form_Load() {
  SetKeyPreview(true);
  // Scaled by the message window's own factor ("MsgCom" of "Risoluzione
  // Video"), worked out at start-up.
  double fattore = G().gdRisVidMsgCom;
  RisVid::ScalaForm(*this, 0, fattore);
}

void frmMsgCom::Form_KeyDown(int& KeyCode, int Shift) {
  modHTMLHelp::GestTastoF1(KeyCode, Shift, *this, -1);
}

void frmMsgCom::Click(Controllo& c) {
  if (vb::UgualeTesto(c.Name(), "ComEsegui")) ComEsegui_Click(c.Index());
}

void frmMsgCom::ComEsegui_Click(int Index) {
  C("txtComRit").SetText(std::to_string(Index + 1));
  Hide();
}

const ui::Membri& frmMsgCom::MembriPerNome() const {
  using F = frmMsgCom;
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Leggi("osKeySec", &F::osKeySec)
          .Scrivi("osKeySec", [](F& f, const vb::Variant& v) { f.osKeySec = vb::TestoOVuoto(v); })
          .Leggi("osRisVidKey", &F::osRisVidKey)
          .Scrivi("osRisVidKey", [](F& f, const vb::Variant& v) { f.osRisVidKey = vb::TestoOVuoto(v); })
          .Campo("odRisVidVal", &F::odRisVidVal);
  return m;
}

void frmMsgCom::PrimoNellOrdine(Controllo& c) {
  const int vecchio = c.TabIndex();
  for (const auto& x : Controlli())
    if (x.get() != &c && x->TabIndex() < vecchio) x->SetTabIndex(x->TabIndex() + 1);
  c.SetTabIndex(0);
}

namespace {
frmMsgCom::Raccoglitore& Raccolta() {
  static frmMsgCom::Raccoglitore r;
  return r;
}
}  // namespace

bool frmMsgCom::NessunoRisponde(const std::string& testo) {
  if (!G().gbChiusoDalMenu) return false;
  dati::RegistraGuasto("DDT", messaggi::Testo(MsgComuni::MessaggioDopoLaChiusura), testo);
  return true;
}

frmMsgCom::Raccoglitore frmMsgCom::ImpostaRaccoglitore(Raccoglitore r) {
  Raccoglitore prima = std::move(Raccolta());
  Raccolta() = std::move(r);
  return prima;
}

int frmMsgCom::Mostra(const std::string& psLabel, const std::string& psCom1, const DidascaliaMsg& pvCom2,
                      const DidascaliaMsg& pvCom3, const OpzioniMsg& opzioni) {
  if (pvCom2.IsMissing() && Raccolta()) {
    Raccolta()(psLabel);
    return 1;
  }
  // Asked again while the window waits for an answer: nothing is shown.
  if (Predefinita() || NessunoRisponde(psLabel)) return kNessunaRisposta;
  Predefinita() = std::make_unique<frmMsgCom>();
  frmMsgCom& f = *Predefinita();
  struct Rilascio {
    ~Rilascio() {
      if (auto& p = Predefinita()) {
        p->Unload();
        p.reset();
      }
    }
  } rilascio;
  f.Load();
  return f.Esegui(psLabel, psCom1, pvCom2, pvCom3, opzioni);
}

int frmMsgCom::Esegui(const std::string& psLabel, const std::string& psCom1, const vb::Variant& pvCom2,
                      const vb::Variant& pvCom3, const OpzioniMsg& opzioni) {
  int latiForm = opzioni.latiForm;
  auto& schermo = ui::Screen();
  Controllo& lab = C("LabMessaggio");
  Controllo& txt = C("txtMessaggio");
  std::vector<Controllo*> bottoni{&C("ComEsegui", 0)};

  SetCaption(opzioni.titolo.IsMissing() ? vb::TitoloApplicazione() : vb::TestoOVuoto(opzioni.titolo));
  if (!opzioni.widthCom.IsMissing()) {
    bottoni[0]->SetWidth(opzioni.widthCom.ToLong());
  } else {
    // A caption longer than the designed button widens every button to it,
    // all alike: an answer such as "Proseguire con la cancellazione" is
    // never cut.
    long serve = bottoni[0]->Width();
    const vb::Variant terzo = pvCom2.IsMissing() ? vb::Variant(vb::Missing) : pvCom3;
    for (const vb::Variant& c : {vb::Variant(psCom1), pvCom2, terzo})
      if (!c.IsMissing()) serve = std::max(serve, LarghezzaDidascalia(*bottoni[0], vb::TestoOVuoto(c)));
    bottoni[0]->SetWidth(serve);
  }
  const long largBottone = bottoni[0]->Width();

  // The widest the window may get: a share of the screen no caller can
  // make unreadable (none, negative, over the whole screen, a sliver).
  const int larg = opzioni.largForm;
  const int quota = larg >= 1 && larg <= 100 ? std::max(larg, kQuotaMinima) : kQuotaUsuale;
  Move(Left(), Top(), std::lround(static_cast<double>(schermo.Width) * quota / 100.0));
  const long bordo = Width() - ScaleWidth();

  bottoni[0]->SetCaption(psCom1);
  long spazioBottoni = largBottone + kAccantoBottone;
  auto aggiungi = [&](const vb::Variant& caption) {
    Controllo& b = CaricaElemento("ComEsegui", static_cast<int>(bottoni.size()));
    int ultimo = 0;
    for (const auto& x : Controlli()) ultimo = std::max(ultimo, x->TabIndex());
    b.SetTabIndex(ultimo + 1);
    b.SetCaption(vb::TestoOVuoto(caption));
    b.SetWidth(largBottone);
    bottoni.push_back(&b);
    spazioBottoni += largBottone + kAccantoBottone;
  };
  if (!pvCom2.IsMissing()) {
    aggiungi(pvCom2);
    if (!pvCom3.IsMissing()) aggiungi(pvCom3);
  }
  const long n = static_cast<long>(bottoni.size());

  if (pvCom3.IsMissing()) {
    bottoni[0]->SetDefault(true);
    // A lone button answers Esc too: a notice is dismissed either way.
    bottoni[pvCom2.IsMissing() ? 0 : 1]->SetCancel(true);
  } else if (miBottoneAnnulla >= 1 && miBottoneAnnulla <= n) {
    bottoni[static_cast<size_t>(miBottoneAnnulla - 1)]->SetCancel(true);
  }

  // The icon stands left of the text, which keeps its own room beside it.
  long spazioIcona = 0;
  if (!msIcona.empty()) {
    Controllo& img = Esiste("imgIcona") ? C("imgIcona") : Crea(Tipo::Image, "imgIcona");
    img.SetPicture(msIcona);
    img.Move(kMargineIcona, kTopLabel, kLatoIcona, kLatoIcona);
    img.SetVisible(true);
    spazioIcona = kMargineIcona + kLatoIcona;
    latiForm += spazioIcona;
  }

  if (!opzioni.fontSize.IsMissing()) {
    ui::Carattere car = lab.Font();
    car.Size = opzioni.fontSize.ToDouble();
    lab.SetFont(car);
    car = txt.Font();
    car.Size = opzioni.fontSize.ToDouble();
    txt.SetFont(car);
  }

  lab.SetWordWrap(false);
  lab.SetCaption(psLabel);

  bool bottoniDannoLarghezza = false;
  const long spazioTesto = lab.Width() + latiForm;
  if (spazioBottoni > spazioTesto) {
    Move(Left(), Top(), spazioBottoni + bordo);
    bottoniDannoLarghezza = true;
  } else if (spazioTesto <= ScaleWidth()) {
    Move(Left(), Top(), spazioTesto + bordo);
  } else {
    // Wrapped across the window's inside, right of the icon's room (with
    // a margin to the icon and one to the edge, when there is an icon).
    // Wrapping breaks only between words: the window widens until the
    // longest one fits on a line of its own (when the screen can hold it).
    const long accanto = spazioIcona + (spazioIcona > 0 ? kMargineIcona : 0);
    const long parola = ParolaPiuLarga(lab, psLabel);
    if (parola + accanto > ScaleWidth() && parola + accanto + bordo <= schermo.Width)
      Move(Left(), Top(), parola + accanto + bordo);
    lab.SetCaption("");
    lab.SetWidth(std::max(1L, ScaleWidth() - accanto));
    lab.SetWordWrap(true);
    lab.SetCaption(psLabel);
  }

  const long nonClient = Height() - ScaleHeight();
  const long necessaria = nonClient + lab.Top() + lab.Height() + kSopraBottoni + bottoni[0]->Height() + kSottoBottoni;
  // A window can be no taller than the screen.
  Move(Left(), Top(), {.height = std::min(necessaria, schermo.Height)});

  if (Height() < necessaria || opzioni.sempreTxt) {
    Move(Left(), Top(), {.height = Windll::AltezzaUtileSchermo()});
    lab.SetVisible(false);
    txt.SetVisible(true);
    for (Controllo* b : bottoni) {
      b->SetTop(ScaleHeight() - b->Height() - kSopraBottoni);
      b->SetVisible(true);
    }
    txt.SetWidth(ScaleWidth() - spazioIcona);
    txt.SetHeight(bottoni[0]->Top() - txt.Top() - kSopraBottoni);
    txt.SetLeft(spazioIcona + (ScaleWidth() - spazioIcona - txt.Width()) / 2);
    txt.SetText(psLabel);
  } else {
    for (Controllo* b : bottoni) {
      b->SetTop(lab.Top() + lab.Height() + kSopraBottoni);
      b->SetVisible(true);
    }
    Move(Left(), Top(), {.height = nonClient + bottoni[0]->Top() + bottoni[0]->Height() + kSottoBottoni});
    // Centred in the room right of the icon.
    lab.SetLeft(spazioIcona + (ScaleWidth() - spazioIcona - lab.Width()) / 2);
    if (spazioIcona > 0) {
      // A short text stands level with the middle of the icon.
      lab.SetTop(kTopLabel + std::max(0L, (kLatoIcona - lab.Height()) / 2));
      const long sotto = std::max(lab.Top() + lab.Height(), kTopLabel + kLatoIcona) + kSopraBottoni;
      for (Controllo* b : bottoni) b->SetTop(sotto);
      Move(Left(), Top(), {.height = nonClient + sotto + bottoni[0]->Height() + kSottoBottoni});
    }
  }

  const long spazio = bottoniDannoLarghezza ? kAccantoBottone : (ScaleWidth() - n * largBottone) / n;
  bottoni[0]->SetLeft(spazio / 2);
  for (size_t i = 1; i < bottoni.size(); ++i)
    bottoni[i]->SetLeft(bottoni[i - 1]->Left() + bottoni[i - 1]->Width() + spazio);

  if (opzioni.suona) FunVarie::Suona();

  int puntatore = -1;
  if (schermo.MousePointer != 0) {
    puntatore = schermo.MousePointer;
    schermo.MousePointer = 0;
  }

  if (opzioni.comDefault >= 1 && opzioni.comDefault <= n)
    PrimoNellOrdine(*bottoni[static_cast<size_t>(opzioni.comDefault - 1)]);

  // Centred on the screen, above a panel docked at the bottom.
  Windll::CentraSulloSchermo(*this);
  Show(1);

  if (puntatore >= 0) schermo.MousePointer = puntatore;
  return vb::FunzioniComuni::Istanza().ValInt(vb::Variant(C("txtComRit").Text()));
}

bool frmMsgCom::Conferma(const std::string& psLabel, const std::string& psSi, const std::string& psNo,
                         const DidascaliaMsg& pvTitolo, int piComDefault) {
  return msgCom(psLabel, psSi, psNo, {.titolo = pvTitolo, .comDefault = piComDefault}) == 1;
}

int frmMsgCom::Avviso(const std::string& psLabel) { return msgCom(psLabel); }

int frmMsgCom::MsgErrfrm(const vb::Variant& pvError, const vb::Variant& pverr, const std::string& psMsgAggPri,
                         const std::string& psMsgAggDop, const DidascaliaMsg& pvTitolo) {
  // Read first: nothing below may replace the error being handled.
  const ErroreCorrente corrente = LeggiErroreCorrente();
  // The data layer's own account of the surroundings, whole: no number
  // before it, no engine's name after it.
  if (pvError.IsMissing() && pverr.IsMissing() && corrente.perUtente)
    return msgCom(psMsgAggPri + corrente.descrizione + psMsgAggDop, {.titolo = pvTitolo});
  std::string descrizione;
  if (pvError.IsMissing()) {
    descrizione = corrente.descrizione;
    if (!corrente.origine.empty()) descrizione += " - " + corrente.origine;
  } else {
    descrizione = vb::TestoOVuoto(pvError);
  }
  const std::string numero = pverr.IsMissing()
                                 ? std::to_string(vb::FunzioniComuni::Istanza().CodiceErrore(corrente.numero))
                                 : vb::TestoOVuoto(pverr);
  const std::string testo = messaggi::Testo(MsgComuni::ErroreNumerato, {psMsgAggPri, numero, descrizione, psMsgAggDop});
  return msgCom(testo, {.titolo = pvTitolo});
}

int frmMsgCom::MsgErrfrm(const vb::Errore& e, const std::string& psMsgAggPri, const std::string& psMsgAggDop,
                         const DidascaliaMsg& pvTitolo) {
  if (dati::CausaPerUtente(e)) return msgCom(psMsgAggPri + e.Description() + psMsgAggDop, {.titolo = pvTitolo});
  std::string descrizione = e.Description();
  if (!e.Source().empty()) descrizione += " - " + e.Source();
  return MsgErrfrm(vb::Variant(descrizione),
                   vb::Variant(static_cast<long long>(vb::FunzioniComuni::Istanza().CodiceErrore(e.Number()))),
                   psMsgAggPri, psMsgAggDop, pvTitolo);
}

namespace {

// The captions of a box's buttons, its vb answers in the same order, and the
// answer of a refusal (the window closed, Esc without a cancel button).
struct PulsantiBox {
  std::vector<std::string> testi;
  std::vector<int> risposte;
  int rifiuto;
};

PulsantiBox Pulsanti(int tipo) {
  const std::string ok = messaggi::Testo(MsgComuni::ComBoxOk), annulla = messaggi::Testo(MsgComuni::ComBoxAnnulla);
  const std::string riprova = messaggi::Testo(MsgComuni::ComBoxRiprova);
  const std::string si = messaggi::Testo(MsgComuni::ComBoxSi), no = messaggi::Testo(MsgComuni::ComBoxNo);
  switch (tipo) {
    case vb::vbOKCancel: return {{ok, annulla}, {vb::vbOK, vb::vbCancel}, vb::vbCancel};
    case vb::vbAbortRetryIgnore:
      return {{messaggi::Testo(MsgComuni::ComBoxInterrompi), riprova, messaggi::Testo(MsgComuni::ComBoxIgnora)},
              {vb::vbAbort, vb::vbRetry, vb::vbIgnore},
              vb::vbAbort};
    case vb::vbYesNoCancel: return {{si, no, annulla}, {vb::vbYes, vb::vbNo, vb::vbCancel}, vb::vbCancel};
    case vb::vbYesNo: return {{si, no}, {vb::vbYes, vb::vbNo}, vb::vbNo};
    case vb::vbRetryCancel: return {{riprova, annulla}, {vb::vbRetry, vb::vbCancel}, vb::vbCancel};
    default: return {{ok}, {vb::vbOK}, vb::vbOK};
  }
}

std::string IconaBox(int pulsanti) {
  switch (pulsanti & 0x70) {
    case vb::vbCritical: return ui::kIconaErrore;
    case vb::vbQuestion: return ui::kIconaDomanda;
    case vb::vbExclamation: return ui::kIconaAvviso;
    case vb::vbInformation: return ui::kIconaInformazione;
    default: return {};
  }
}

}  // namespace

int frmMsgCom::MsgBoxFinestra(const std::string& testo, int pulsanti, const std::string& titolo) {
  const PulsantiBox p = Pulsanti(pulsanti & 7);
  if (NessunoRisponde(testo)) return p.rifiuto;
  const int n = static_cast<int>(p.testi.size());
  int predefinito = 1;
  if ((pulsanti & vb::vbDefaultButton2) && n >= 2) predefinito = 2;
  if ((pulsanti & vb::vbDefaultButton3) && n >= 3) predefinito = 3;
  auto f = std::make_unique<frmMsgCom>();
  struct Rilascio {
    frmMsgCom& f;
    ~Rilascio() { f.Unload(); }
  } rilascio{*f};
  f->Load();
  f->msIcona = IconaBox(pulsanti);
  // Among three buttons Esc presses the cancelling one, where there is one.
  if (n == 3 && p.rifiuto == vb::vbCancel) f->miBottoneAnnulla = 3;
  const auto bottone = [&](int i) { return i < n ? vb::Variant(p.testi[static_cast<size_t>(i)]) : vb::Variant(vb::Missing); };
  const int scelto = f->Esegui(testo, p.testi[0], bottone(1), bottone(2),
                               {.titolo = titolo.empty() ? DidascaliaMsg(vb::Missing) : DidascaliaMsg(titolo),
                                .comDefault = predefinito});
  if (scelto < 1 || scelto > n) return p.rifiuto;
  return p.risposte[static_cast<size_t>(scelto - 1)];
}
