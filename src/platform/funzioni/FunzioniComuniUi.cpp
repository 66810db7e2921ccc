// The members of the utility object FunzioniComuni that work on forms and
// controls: the code behind FunzioniComuniUi.h, where its purpose is told.
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/funzioni/FunzioniComuniUi_Messaggi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/dati/GestRecordset.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/ControllaData_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Griglia.h"

namespace vb::FunzioniComuniUi {

namespace {

// vbDate lies inside this range of kinds, so a date counts as a number here; VerifIntervallo
// therefore tests for dates before it asks this.
bool TipoNumero(int tipo) { return tipo >= vbInteger && tipo <= vbDate; }

// The number without grouping, decimal comma, as many decimals as it has.
std::string TestoModifica(double v) {
  return TestoDecimale(v);
}

// Only the error colour is taken away. Any other background, such as the one EntraCampo sets,
// stays for the caller to restore.
void TogliErrore(ui::Controllo& c) {
  if (c.BackColor() == ColoreErrore) c.SetBackColor(ColoreNormale);
}

// The code of an item: the text before its first "-" or blank.
std::string CodiceDi(const std::string& voce) {
  // "12 - Rossi" gives "12" and "AB-3" gives "AB". An item that begins with "-" gives an empty
  // code, which SelezCombo cannot match because it skips empty codes.
  std::string t = Trim(voce);
  const size_t p = t.find_first_of("- ");
  return p == std::string::npos ? t : Trim(t.substr(0, p));
}

bool ConLista(const ui::Controllo& c) { return c.tipo() == ui::Tipo::ComboBox || c.tipo() == ui::Tipo::ListBox; }

// The number a box shows, read as every box reads it.
bool NumeroDelBox(const std::string& t, double& v) {
  // `v` is written only on success, so callers may leave it unset but must test the result before
  // reading it.
  NumeroDigitato n;
  if (!LeggiNumeroDigitato(t, n)) return false;
  v = n.valore;
  return true;
}

}  // namespace

// ------------------------------------------------------------ fields

void EntraCampo(ui::Controllo& pgCtl, int piTipo, const std::string&, const Variant&, std::optional<long> pvColore) {
  // Swaps the display form of a number for its editing form. A text that does not read as a number
  // is left as typed, so the user can correct it.
  if (TipoNumero(piTipo)) {
    const std::string t = PulisciDigitato(pgCtl.Text());
    double v;
    if (!t.empty() && NumeroDelBox(t, v)) {
      std::string modifica = TestoModifica(v);
      if (modifica != pgCtl.Text()) pgCtl.SetText(modifica);
    }
  }
  if (pvColore) pgCtl.SetBackColor(*pvColore);
  // The length is taken after any rewriting above, so the selection covers the text now in the box
  // and the first key typed replaces it.
  pgCtl.SetSelStart(0);
  pgCtl.SetSelLength(static_cast<int>(Len(pgCtl.Text())));
}

// Counterpart of EntraCampo: checks the number and puts it back in display form. A refused text
// stays in the box, marked with ColoreErrore, the kind of mark VerifCampiTesto can later search
// for. Empty boxes and kinds that are no number pass and lose the mark.
bool EsceCampo(ui::Controllo& pgCtl, int piTipo, const std::string& psMaschera, const Variant&) {
  const std::string t = PulisciDigitato(pgCtl.Text());
  if (!TipoNumero(piTipo) || t.empty()) {
    TogliErrore(pgCtl);
    return true;
  }
  double v;
  bool ok = NumeroDelBox(t, v);
  // Whole-number kinds refuse decimals and values outside their range. For vbInteger the limit is
  // 32767 and the lower bound -32767 - 1 = -32768, so 32768 and 2,5 are both refused. The other
  // kinds have no range check.
  if (ok && (piTipo == vbInteger || piTipo == vbLong)) {
    const double limite = piTipo == vbInteger ? 32767.0 : 2147483647.0;
    ok = v == std::floor(v) && v <= limite && v >= -limite - 1;
  }
  if (!ok) {
    pgCtl.SetBackColor(ColoreErrore);
    return false;
  }
  std::string nuovo = psMaschera.empty() ? TestoModifica(v) : FC().Formatta(Variant(v), psMaschera);
  if (nuovo != pgCtl.Text()) pgCtl.SetText(nuovo);
  TogliErrore(pgCtl);
  return true;
}

// Finds the first text box, in tab order, whose background is `plColore`. All three outputs are
// set on both paths: name, index and true when found, otherwise an empty name, -1 and false.
bool VerifCampiTesto(const ui::Form& pgForm, long plColore, std::string& psNome, int& piIndice, bool& pbTrovato) {
  std::vector<ui::Controllo*> caselle;
  for (const auto& c : pgForm.Controlli())
    if (c->tipo() == ui::Tipo::TextBox) caselle.push_back(c.get());
  // The sort works on a list of pointers, so the form's own order is untouched; boxes with the
  // same TabIndex keep the order the form holds them in.
  std::stable_sort(caselle.begin(), caselle.end(),
                   [](ui::Controllo* a, ui::Controllo* b) { return a->TabIndex() < b->TabIndex(); });
  for (ui::Controllo* c : caselle) {
    if (c->BackColor() == plColore) {
      psNome = c->Name();
      piIndice = c->Index();
      pbTrovato = true;
      return true;
    }
  }
  psNome.clear();
  piIndice = -1;
  pbTrovato = false;
  return false;
}

// The locals can stay uninitialised because the long form writes each of them before returning.
bool VerifCampiTesto(const ui::Form& pgForm, long plColore) {
  std::string n;
  int i;
  bool t;
  return VerifCampiTesto(pgForm, plColore, n, i, t);
}

// True when the first value does not exceed the second. `risultato` becomes 1 only for an inverted
// interval, so a caller can tell that from a missing mandatory end, which also gives false but
// leaves it 0 and shows no message.
bool VerifIntervallo(const ui::Controllo& pgDa, const ui::Controllo& pgA, int piTipo, const OpzIntervallo& opzioni) {
  const bool pbObbligatori = opzioni.obbligatori, pbMsg = opzioni.msg;
  const int piConfronto = opzioni.confronto;
  int* const piRisultato = opzioni.risultato;
  if (piRisultato) *piRisultato = 0;
  const std::string da = Trim(pgDa.Text()), a = Trim(pgA.Text());
  const bool vuoto = FC().Vuoto(da, piTipo == vbDate ? vbDate : vbString) ||
                     FC().Vuoto(a, piTipo == vbDate ? vbDate : vbString);
  // One empty end is enough to skip the comparison: an open interval is accepted unless both ends
  // are mandatory.
  if (vuoto) return !pbObbligatori;
  int cmp = 0;
  if (piTipo == vbDate) {
    Variant x = FC().ValData(da), y = FC().ValData(a);
    if (x.IsEmpty() || y.IsEmpty()) return true;  // the fields' own checks tell bad dates
    cmp = x.ToDate() < y.ToDate() ? -1 : x.ToDate() == y.ToDate() ? 0 : 1;
  } else if (TipoNumero(piTipo)) {
    const double x = FC().ValDouble(da), y = FC().ValDouble(a);
    cmp = x < y ? -1 : x == y ? 0 : 1;
  } else {
    // Texts compare character by character, so "10" comes before "9"; numeric order needs a number
    // kind.
    cmp = StrComp(da, a, piConfronto == 1 ? vbTextCompare : vbBinaryCompare);
  }
  if (cmp <= 0) return true;
  if (piRisultato) *piRisultato = 1;
  if (pbMsg) MsgBox(messaggi::Testo(MsgFunzioniComuniUi::IntervalloInvertito), vbOKOnly | vbExclamation);
  return false;
}

// Controls that carry a state or position are read through Value, the others through Text; the
// result is then converted to the kind asked for and also copied to `pvValore` when given.
Variant ValoreControllo(const ui::Controllo& pgCtl, int piTipo, Variant* pvValore) {
  Variant v;
  switch (pgCtl.tipo()) {
    case ui::Tipo::CheckBox:
    case ui::Tipo::OptionButton:
    case ui::Tipo::HScrollBar:
    case ui::Tipo::VScrollBar:
    case ui::Tipo::ProgressBar: v = pgCtl.Value(); break;
    default: v = pgCtl.Text(); break;
  }
  // A blank text becomes Null rather than 0, so nothing entered stays distinct from a typed zero.
  // The test is for strings only; a check box at 0 goes on to the conversion.
  if (v.IsString() && FC().Vuoto(v, piTipo == vbDate ? vbDate : vbString)) {
    v = Variant(Null);
  } else {
    switch (piTipo) {
      case vbInteger: v = FC().ValInt(v); break;
      case vbLong: v = FC().ValLong(v); break;
      case vbSingle: v = FC().ValSingle(v); break;
      case vbDouble: v = FC().ValDouble(v); break;
      case vbCurrency: v = Currency::FromDouble(FC().ValDouble(v)); break;
      case vbDate: {
        Variant d = FC().ValData(v);
        // ValData answers Empty for a text it cannot read as a date, and that too is passed on as
        // Null.
        v = d.IsEmpty() ? Variant(Null) : d;
        break;
      }
      case vbBoolean: v = FC().ValDouble(v) != 0; break;
      case vbString: v = v.ToString(); break;
      default: break;
    }
  }
  if (pvValore) *pvValore = v;
  return v;
}

// Gives the day number of a good date, 0 for an accepted blank, and a negative code for a refusal.
// On success the box is rewritten in the normal date form.
long ControllaData(ui::Controllo& pgCtl, const Variant& pvModo, bool pbMsg, std::string* pvMsgErr) {
  // Handing back the text and showing it are independent: a caller can pass `pvMsgErr` with
  // `pbMsg` false to word its own message. The code is returned so that each refusal is a single
  // return.
  auto rifiuta = [&](const std::string& msg, long codice) {
    if (pvMsgErr) *pvMsgErr = msg;
    if (pbMsg) MsgBox(msg, vbOKOnly | vbExclamation);
    return codice;
  };
  std::string t;
  try {
    t = PulisciDigitato(pgCtl.Text());
  } catch (const Errore&) {
    return rifiuta(messaggi::Testo(MsgControllaData::DataNonValida), -2);
  }
  if (FC().Vuoto(t, vbDate)) {
    // A missing, empty or negative mode accepts a blank date; zero or a positive mode makes the
    // date mandatory.
    const bool ammesso = pvModo.IsMissing() || pvModo.IsEmpty() || FC().ValDouble(pvModo) < 0;
    if (ammesso) {
      // Vuoto also counts a date text without digits as empty, so leftovers such as "  /  /    "
      // are wiped here.
      if (!t.empty()) pgCtl.SetText("");
      return 0;
    }
    return rifiuta(messaggi::Testo(MsgControllaData::DataObbligatoria), -657434);
  }
  Date d;
  if (!LeggiDataDigitata(t, d)) return rifiuta(messaggi::Testo(MsgControllaData::DataNonValida), -657434);
  const std::string normale = d.ToDateText();
  if (normale != pgCtl.Text()) pgCtl.SetText(normale);
  // The floor drops the time of day: a serial of 36526.75 gives 36526.
  return static_cast<long>(std::floor(d.Serial()));
}

// Answers the normalised time as text, or a number when there is none: -1 for an accepted blank,
// -3 for a mandatory one, -2 for an unreadable time. The control itself is not changed, so the
// caller must write the text back.
Variant ControllaOra(const ui::Controllo& pgCtl, const std::string& psFormato, const Variant& pvOpz1, const Variant&,
                     const Variant&, const Variant&) {
  std::string t = Trim(pgCtl.Text());
  if (t.empty()) {
    const bool obbligatoria = !pvOpz1.IsMissing() && !pvOpz1.IsEmpty() && FC().ValDouble(pvOpz1) != 0;
    return obbligatoria ? -3 : -1;
  }
  // Parts separated by ":", "." or ","; a run of digits alone is hmm or hhmm.
  std::vector<std::string> parti;
  std::string cur;
  for (char c : t) {
    if (c == ':' || c == '.' || c == ',') {
      parti.push_back(cur);
      cur.clear();
    } else if (c >= '0' && c <= '9') {
      cur.push_back(c);
    } else {
      return -2;
    }
  }
  parti.push_back(cur);
  // Digits are split from the right: "930" is 9 and 30, "93015" is 9, 30 and 15, while "9" alone
  // is the hour with 0 minutes. The braced lists copy the pieces before the assignment replaces
  // `parti`, so `s` is still valid while it is read, but not afterwards.
  if (parti.size() == 1) {
    const std::string& s = parti[0];
    if (s.size() <= 2) parti = {s, "0"};
    else if (s.size() <= 4) parti = {s.substr(0, s.size() - 2), s.substr(s.size() - 2)};
    else if (s.size() <= 6) parti = {s.substr(0, s.size() - 4), s.substr(s.size() - 4, 2), s.substr(s.size() - 2)};
    else return -2;
  }
  if (parti.size() > 3) return -2;
  int v[3] = {0, 0, 0};
  for (size_t i = 0; i < parti.size(); ++i) {
    // Refuses the empty part left by a stray separator, as in "9:", and holds each part to two
    // digits, so stoi below always gets a short run of digits.
    if (parti[i].empty() || parti[i].size() > 2) return -2;
    v[i] = std::stoi(parti[i]);
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return -2;
  // Seconds are checked in any case but shown only if the format has an "s": "9:30:45" with
  // "hh:nn" gives "09:30".
  const bool secondi = psFormato.find('s') != std::string::npos || psFormato.find('S') != std::string::npos;
  char buf[48];
  if (secondi) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", v[0], v[1], v[2]);
  else std::snprintf(buf, sizeof buf, "%02d:%02d", v[0], v[1]);
  return std::string(buf);
}

// ------------------------------------------------------------ combos

Variant ValoreCombo(const ui::Controllo& pgCombo) {
  const int i = pgCombo.ListIndex();
  // No selection gives an Empty value, not 0, so it differs from a selected item whose ItemData is
  // 0.
  if (i < 0) return Variant();
  return Variant(static_cast<long long>(pgCombo.ItemData(i)));
}

std::string CodiceCombo(const ui::Controllo& pgCombo) {
  const int i = pgCombo.ListIndex();
  if (i < 0) return {};
  return CodiceDi(pgCombo.List(i));
}

// Selects the first item whose code equals `pvCodice`, ignoring letter case. Null, a blank or an
// unknown code clears the selection, unlike SelezComboCtrl, where clearing is the caller's choice.
bool SelezCombo(ui::Controllo& pgCombo, const Variant& pvCodice) {
  const std::string codice = Trim(pvCodice.IsNull() ? std::string() : pvCodice.ToString());
  if (!codice.empty()) {
    for (int i = 0; i < pgCombo.ListCount(); ++i) {
      if (UgualeTesto(CodiceDi(pgCombo.List(i)), codice)) {
        pgCombo.SetListIndex(i);
        return true;
      }
    }
  }
  pgCombo.SetListIndex(-1);
  return false;
}

bool SelezComboCtrl(ui::Controllo& pgCombo, const ui::Controllo& pgCtl, bool pbAzzeraSeManca, bool pbAncheCodice) {
  const std::string t = Trim(pgCtl.Text());
  if (!t.empty()) {
    double n;
    // A number is looked up in the ItemData of the whole list before any code is tried. With "12"
    // typed, an item whose ItemData is 12 wins over an earlier one whose text starts with "12 -".
    if (LeggiNumeroTesto(t, n)) {
      for (int i = 0; i < pgCombo.ListCount(); ++i) {
        if (static_cast<double>(pgCombo.ItemData(i)) == n) {
          pgCombo.SetListIndex(i);
          return true;
        }
      }
    }
    if (pbAncheCodice) {
      for (int i = 0; i < pgCombo.ListCount(); ++i) {
        if (UgualeTesto(CodiceDi(pgCombo.List(i)), t)) {
          pgCombo.SetListIndex(i);
          return true;
        }
      }
    }
  }
  if (pbAzzeraSeManca) pgCombo.SetListIndex(-1);
  return false;
}

// Puts a value into a control. For a list it selects the matching item and answers whether there
// was one; for other controls it writes the text, Null or Missing as blank, and always answers
// true.
bool AzzeraTesto(ui::Controllo& pgCtl, const Variant& pvValore, bool pbAzzeraSeManca, bool pbColore) {
  const std::string valore = pvValore.IsNull() || pvValore.IsMissing() ? std::string() : pvValore.ToString();
  bool preso = true;
  if (ConLista(pgCtl)) {
    int scelto = -1;
    if (!Trim(valore).empty()) {
      // Exact codes are tried over the whole list before beginnings of the text, so "1" picks "1 -
      // x" even if "10 - y" stands earlier. The second loop does not run once `scelto` is set.
      for (int i = 0; i < pgCtl.ListCount() && scelto < 0; ++i)
        if (UgualeTesto(CodiceDi(pgCtl.List(i)), Trim(valore))) scelto = i;
      for (int i = 0; i < pgCtl.ListCount() && scelto < 0; ++i)
        if (UgualeTesto(Left(pgCtl.List(i), Len(valore)), valore)) scelto = i;
    }
    preso = scelto >= 0;
    // Without a match `scelto` is still -1, which clears the selection; if the caller did not ask
    // for that, the previous choice stays.
    if (preso || pbAzzeraSeManca) pgCtl.SetListIndex(scelto);
  } else {
    pgCtl.SetText(pvValore.IsNull() || pvValore.IsMissing() ? std::string() : TestoCampo(pvValore));
  }
  if (pbColore) TogliErrore(pgCtl);
  return preso;
}

// ------------------------------------------------------------ focus and forms

bool ImpostaFuoco(ui::Controllo& pgCtl, bool pbIgnoraErrori) {
  if (!pgCtl.PuoFuoco()) {
    if (pbIgnoraErrori) return false;
    pgCtl.SetFocus();  // raises the platform's error
  }
  // A control that already has the focus counts as success without moving the focus again.
  if (pgCtl.Parent().ActiveControl() == &pgCtl) return true;
  return pgCtl.Parent().SpostaFuoco(&pgCtl);
}

// Enables and shows the control and each container around it, since a control inside a hidden or
// disabled container cannot take the focus. False can simply mean that no focus was asked for.
bool AbilContenitore(ui::Controllo& pgCtl, bool pbFuoco) {
  for (ui::Controllo* c = &pgCtl; c; c = c->Container()) {
    c->SetEnabled(true);
    c->SetVisible(true);
  }
  if (!pbFuoco) return false;
  return ImpostaFuoco(pgCtl, true);
}

// Gives 0 on success, else the error number made negative with 100 added: error 53 comes back as
// -153. The form is loaded first, so that its state and size are there for the centring.
long PosizForm(ui::Form& pgForm, const OpzPosizForm& opzioni) {
  const auto& [piStato, piModale, pbCentra] = opzioni;
  try {
    pgForm.Load();
    if (piStato >= 0) pgForm.SetWindowState(piStato);
    // Only a form in the normal state is centred. One larger than the screen would get a negative
    // position, so the position stops at 0 and its top left corner stays visible.
    if (pbCentra && pgForm.WindowState() == ui::vbNormal) {
      const ui::Schermo& s = ui::Screen();
      pgForm.Move(std::max(0L, (s.Width - pgForm.Width()) / 2), std::max(0L, (s.Height - pgForm.Height()) / 2));
    }
    pgForm.Show(piModale ? 1 : 0);
    return 0;
  } catch (const Errore& e) {
    return -(FC().CodiceErrore(e.Number()) + 100);
  }
}

bool FormAperte(const std::vector<ui::Form*>& pgForms) {
  // Null entries are skipped, and a form that is loaded but hidden does not count as open.
  for (const ui::Form* f : pgForms)
    if (f && f->Caricata() && f->Visible()) return true;
  return false;
}

ui::Carattere ScegliCarattere(ui::Carattere& codFont, const std::string& psTitolo) {
  // The choice is made on a copy, so `codFont` keeps its old value when the dialog answers false.
  ui::Carattere scelto = codFont;
  if (ui::BackendAttivo().ScegliCarattere(scelto, psTitolo)) codFont = scelto;
  return codFont;
}

// ------------------------------------------------------------ grids

namespace {

// Fits the grid's columns to the field types. A number format already on a column is respected,
// whereas the alignment of numeric columns is always overwritten. Number masks need mode "M"; date
// columns get their format in any mode.
void Formatta(ui::Griglia& g, const dati::Recordset& rs, const std::string& modo, const std::string& formatoData) {
  const bool maschere = UgualeTesto(modo, "M");
  for (int i = 0; i < g.NumColonne(); ++i) {
    ui::ColonnaGriglia& c = g.Colonna(i);
    if (c.Caption.empty()) c.Caption = c.DataField;
    // Columns without a field, or with one the recordset lacks, get no format, though the caption
    // above has already been filled in.
    const int f = c.DataField.empty() ? -1 : rs.Indice(c.DataField);
    if (f < 0) continue;
    switch (rs.Campo(f).tipo) {
      case dati::TipoCampo::Data:
        if (c.NumberFormat.empty()) c.NumberFormat = formatoData;
        break;
      case dati::TipoCampo::Importo:
        if (maschere && c.NumberFormat.empty()) c.NumberFormat = "#,##0.00";
        c.Alignment = 1;
        break;
      case dati::TipoCampo::Doppio:
        if (maschere && c.NumberFormat.empty()) c.NumberFormat = "#,###.^^^^";
        c.Alignment = 1;
        break;
      case dati::TipoCampo::Byte:
      case dati::TipoCampo::Intero:
      case dati::TipoCampo::Lungo: c.Alignment = 1; break;
      default: break;
    }
  }
  // The loop changes the columns through references, so the grid is told once, after all of them
  // are done.
  g.ColonnaCambiata();
}

}  // namespace

void FormatColonneGriglia(ui::Form&, ui::Griglia& pgGriglia, const std::string& psModo, const std::string&,
                          const std::string& psFormatoData) {
  // A grid not yet bound to a recordset is left untouched, without an error.
  if (!pgGriglia.DataSource() || !pgGriglia.DataSource()->Recordset()) return;
  Formatta(pgGriglia, *pgGriglia.DataSource()->Recordset(), psModo, psFormatoData);
}

void FormatColonneDati(ui::Form&, ui::Griglia& pgGriglia, dati::GestRecordset& pgRs, const std::string& psChiave,
                       const std::string& psModo, const std::string&, const std::string& psFormatoData) {
  Formatta(pgGriglia, pgRs.RecordsetDao(psChiave), psModo, psFormatoData);
}

// Answers the length of the text held in a field, not its content: "Roma" gives 4. Null, Empty and
// fields that hold no text give 0; an unknown field name raises.
Variant ValCampo(const dati::Recordset& pgRs, const std::string& psCampo) {
  const int i = pgRs.Indice(psCampo);
  if (i < 0) Solleva(dati::ErrElementoNonTrovato, messaggi::Testo(MsgFunzioniComuniUi::CampoNonTrovato, {psCampo}));
  // With no current row there is no value to read, unless a record is being edited.
  if (pgRs.NessunaCorrente() && !pgRs.InModifica()) return 0;
  const dati::TipoCampo t = pgRs.Campo(i).tipo;
  const Variant& v = pgRs.Valore(i);
  if (v.IsNull() || v.IsEmpty()) return 0;
  if (t == dati::TipoCampo::Testo || t == dati::TipoCampo::Memo || (t == dati::TipoCampo::Ignoto && v.IsString()))
    return static_cast<int>(Len(v.ToString()));
  return 0;
}

// Writes `pvValore` through ScriviCella into the first column bound to `psColonna` and passes on
// its answer; no rows are counted. An unknown column raises 6147, which is why no return follows
// the loop.
bool ContaRigheGriglia(ui::Griglia& pgGriglia, const std::string& psColonna, const Variant& pvValore) {
  for (int i = 0; i < pgGriglia.NumColonne(); ++i)
    if (UgualeTesto(pgGriglia.Colonna(i).DataField, psColonna)) return pgGriglia.ScriviCella(i, pvValore);
  Solleva(6147, messaggi::Testo(MsgFunzioniComuniUi::ColonnaNonTrovata, {psColonna}));
}

}  // namespace vb::FunzioniComuniUi
