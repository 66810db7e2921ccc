// The list commands of ComandiLista.h: the field properties the grid's
// columns report, then in sections the
// query of the list, its columns, the commands and the grid's events. The
// criteria above the list are in PaginaLista.cpp; the record bar a chosen row
// goes back to is BarraNavigazione.cpp.
#include "platform/barre/ComandiLista.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"
#include "platform/barre/ComandiLista_Messaggi.h"
#include "platform/dati/ErroriDati_Messaggi.h"

#include <cmath>
#include <limits>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/stampa/StampaLista.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "platform/barre/Comandi.h"
#include "platform/dati/MotoreOdbc.h"

namespace barre {

// Answers by property name, compared without case or outer blanks. The first chain picks a default
// of the right type, so the caller still gets a usable value when there is no recordset, no such
// column or no field behind it; a name outside the list gives an empty Variant at once.
vb::Variant ProprietaCampo(ui::Griglia& pgGriglia, const dati::Recordset* pgRs, int piColIndex,
                           const std::string& psProprieta, const std::string& psTabModificabile) {
  const std::string p = vb::LCase(vb::Trim(psProprieta));
  vb::Variant r;
  if (p == "type") r = int16_t{10};
  else if (p == "name" || p == "sourcefield" || p == "sourcetable") r = std::string();
  else if (p == "dataupdatable") r = false;
  else if (p == "size" || p == "fieldsize") r = int32_t{0};
  else return r;
  if (!pgRs || piColIndex < 0 || piColIndex >= pgGriglia.NumColonne()) return r;
  const std::string& campo = pgGriglia.Colonna(piColIndex).DataField;
  // A column without a DataField counts as not found, which leaves the default in place.
  const int f = campo.empty() ? -1 : pgRs->Indice(campo);
  if (f < 0) return r;
  const dati::ColonnaUscita& c = pgRs->Campo(f);
  if (p == "type") return dati::CodiceTipo(c.tipo);
  if (p == "name") return c.nome;
  if (p == "sourcefield") return c.colonnaBase;
  if (p == "sourcetable") return c.tabellaBase;
  // A column is updatable only if the whole recordset is and the field comes from a base table, so
  // a computed field never is. When psTabModificabile is given, fields joined in from other tables
  // are refused too.
  if (p == "dataupdatable")
    return pgRs->Aggiornabile() && !c.tabellaBase.empty() &&
           (psTabModificabile.empty() || vb::UgualeTesto(c.tabellaBase, psTabModificabile));
  if (p == "size") return pgRs->Dimensione(f);
  return static_cast<int32_t>(vb::FunzioniComuniUi::ValCampo(*pgRs, campo).ToLong());
}

namespace rowlib {

namespace {

using vb::Uguale;

}  // namespace

ComandiLista::ComandiLista() : ogSta_(std::make_unique<stampa::OggettoStampa>()) {}

// The data control lets go of the recordset before it is closed, or it would keep a pointer to a
// closed one. The control is still used here, so it must outlive this object.
ComandiLista::~ComandiLista() {
  if (dati_) dati_->SetRecordset(nullptr);
  if (!chiave_.empty()) {
    vb::ChiudiComunque([&] { rs_.ChiudiRecordset(chiave_); });
  }
}

// Names are lowercased here and in SetovLeggiPar, so case does not matter. A name that was not set
// gives an empty Variant, not an error.
vb::Variant ComandiLista::ovLeggiPar(const std::string& psNome) const {
  auto it = variabili_.find(vb::LCase(psNome));
  return it == variabili_.end() ? vb::Variant() : it->second;
}

void ComandiLista::SetovLeggiPar(const std::string& psNome, const vb::Variant& pvValore) {
  variabili_[vb::LCase(psNome)] = pvValore;
}

void ComandiLista::Form(ui::Form& pfrm) { form_ = &pfrm; }

// Null when no form was given or when the form does not implement ProtFormComlin; callers must
// test it before use.
ProtFormComlin* ComandiLista::Prot() const { return form_ ? dynamic_cast<ProtFormComlin*>(form_) : nullptr; }

// A bar that already has buttons keeps them as they are; only an empty one gets the common grid
// row. The enabling comes last because it looks for buttons by key.
void ComandiLista::BarraStrumenti(ui::Controllo& ptol) {
  barra_ = &ptol;
  if (ptol.NumElementi() == 0) MettiBottoni(ptol, BarraGriglia());
  AbilitaBottoni();
}

void ComandiLista::TestoContaRighe(ui::Controllo& ptxt) { contaRighe_ = &ptxt; }

// Griglia and ControlloDati may be called in either order: whichever comes second finds the
// other's pointer and binds the two.
void ComandiLista::Griglia(ui::Griglia& pdbg) {
  griglia_ = &pdbg;
  if (dati_) griglia_->SetDataSource(dati_);
  griglia_->SetAllowUpdate(Scrivibile());
}

void ComandiLista::ControlloDati(ui::DatiControllo& pdat) {
  dati_ = &pdat;
  if (griglia_) griglia_->SetDataSource(dati_);
}

void ComandiLista::DatabaseDao(dati::GestDatabase& pdb, const std::string& psConn) {
  db_ = &pdb;
  conn_ = psConn;
}

// Registers a grid column as part of the row's key for ChiaveRiga. A column given twice is kept
// once, so its field does not appear twice in the key.
void ComandiLista::LeggiImpostazioneA(int piColonna) {
  for (int c : chiaviColonna_)
    if (c == piColonna) return;
  chiaviColonna_.push_back(piColonna);
}

// The bar must have been given before, else only the icon type is remembered. With an image list
// named "Img", the button "Nuovo" gets the picture "Img:Nuovo"; without a list it gets plain
// "Nuovo".
void ComandiLista::ImpImmagini(const std::string& psTipo, ui::Controllo* pimgPiccole, ui::Controllo* pimgGrandi) {
  (void)pimgGrandi;
  SetovLeggiPar("TipoIcone", psTipo);
  if (!barra_) return;
  // The pictures are named by the button keys; the image list of the window
  // (when given) is where the backend finds them.
  for (int i = 1; i <= barra_->NumElementi(); ++i) {
    ui::Elemento& e = barra_->Elem(i);
    if (e.Style != ui::tbrSeparator) e.Image = (pimgPiccole ? pimgPiccole->Name() + ":" : std::string()) + e.Key;
  }
  barra_->ElementoCambiato();
}

// Only the value 1 grants writing. The query is not reopened here: the recordset's own mode is
// chosen in Apri, and Scrivibile asks for both, so a recordset that cannot be updated stays
// read-only whatever is passed.
void ComandiLista::AbilScrittura(int piAbil) {
  abilScrittura_ = piAbil;
  if (griglia_) griglia_->SetAllowUpdate(Scrivibile());
  AbilitaBottoni();
}

// Before a query is open the answer rests on abilScrittura_ alone; afterwards the recordset must
// be updatable as well.
bool ComandiLista::Scrivibile() const {
  if (abilScrittura_ != 1) return false;
  dati::Recordset* rs = Recordset();
  return !rs || rs->Aggiornabile();
}

// Run after whatever may change the rights or the kept bookmark. Each button is looked for first,
// since a window's bar need not have them all.
void ComandiLista::AbilitaBottoni() {
  if (!barra_) return;
  const bool rw = Scrivibile();
  for (const char* k : {"Nuovo", "Salva", "Cancella", "Annulla"})
    if (barra_->HaElem(k)) barra_->Elem(k).Enabled = rw;
  // "VaiA" does not depend on write access, only on a bookmark having been kept by "Punta".
  if (barra_->HaElem("VaiA")) {
    ProtFormComlin* p = Prot();
    barra_->Elem("VaiA").Enabled = p && !p->ovfrmBookmark().empty();
  }
  barra_->ElementoCambiato();
}

// ---------------------------------------------------------------- query

dati::Recordset* ComandiLista::Recordset() const {
  // The key is checked against rs_ too, so a key whose recordset is gone gives null.
  if (chiave_.empty() || !rs_.Esiste(chiave_)) return nullptr;
  return &const_cast<dati::GestRecordset&>(rs_).RecordsetDao(chiave_);
}

// A new query forgets the sorted column, so the next OrdinaColonna starts ascending. Without
// pbFaiSql only the text is stored, and the rows already open stay until Apri runs.
void ComandiLista::ImpSql(const std::string& psSql, const vb::Variant&, bool, bool pbFaiSql) {
  sql_ = psSql;
  ordineColonna_.clear();
  discendente_ = false;
  if (pbFaiSql) Apri();
}

// Opens sql_ in place of the recordset in use. The order matters: detach the data control, close,
// clear the key, open, attach again. If the opening throws, chiave_ is left empty and Recordset()
// gives null, so nothing goes on working with the closed rows.
void ComandiLista::Apri() {
  if (!db_) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComandiLista::DatabaseListaNonImpostato));
  if (dati_) dati_->SetRecordset(nullptr);
  if (!chiave_.empty()) {
    vb::ChiudiComunque([&] { rs_.ChiudiRecordset(chiave_); });
    chiave_.clear();
  }
  // Write access is settled at the opening: a later AbilScrittura(1) does not change the mode
  // requested here.
  chiave_ = rs_.ApriRecordset(*db_, conn_, "", sql_,
                              abilScrittura_ == 1 ? dati::kAggiornabile : dati::kSoloLettura);
  if (dati_) dati_->SetRecordset(&rs_.RecordsetDao(chiave_));
  if (griglia_) {
    griglia_->SetAllowUpdate(Scrivibile());
    griglia_->ColonneDaCampi();
  }
  AbilitaBottoni();
}

// Opens the query only when no recordset is there; one already open is kept and just formatted,
// refreshed and counted.
void ComandiLista::Riapri(std::string& psCorr, std::string& psTot) {
  if (!Recordset()) Apri();
  FormatGriglia({.formatoData = formatoData_});
  if (ProtFormComlin* p = Prot()) p->DatRefresh();
  ContaRighe(psCorr, psTot);
}

void ComandiLista::ContaRighe(std::string& psCorr, std::string& psTot) const {
  dati::Recordset* rs = Recordset();
  if (!rs) {
    psCorr = "0";
    psTot = "0";
    return;
  }
  // The rows read so far, "+" while more may follow: a list over a big
  // table is not counted before the user goes to its end. A new row goes
  // after all of them, so then they are counted.
  const bool nuova = rs->InModifica() && rs->NessunaCorrente();
  // FineNota means the end has been reached, so the count is exact. Calling RecordCount only in
  // these two cases avoids reading a whole big table just to fill the counter.
  const bool tutte = nuova || rs->FineNota();
  const long tot = tutte ? rs->RecordCount() : rs->RigheNote();
  // Positions start at 0 and the user sees them from 1. Position 4 with 50 rows read and more to
  // come gives "5" and "50+"; a new row after 120 rows gives "121" and "120"; no current row gives
  // "0".
  psCorr = std::to_string(nuova ? tot + 1 : rs->NessunaCorrente() ? 0 : rs->AbsolutePosition() + 1);
  psTot = std::to_string(tot) + (tutte ? "" : "+");
}

// Completes a deletion made by the grid: Cancella only noted the position in posCancellata_ and
// let the grid go on, so choosing the next row, the buttons and the counter are left to this call.
void ComandiLista::EventoTimer() {
  cambiato_ = true;
  // The row after the deleted one (the last when it was the last) becomes
  // current when the grid left none.
  if (dati::Recordset* rs = Recordset(); rs && rs->NessunaCorrente() && rs->RigheNote() > 0)
    Posiziona(posCancellata_);
  else if (dati_ && rs) dati_->Riposizionato();
  AbilitaBottoni();
  AggiornaContatore();
}

void ComandiLista::AggiornaContatore() {
  if (!contaRighe_) return;
  std::string a, b;
  ContaRighe(a, b);
  contaRighe_->SetText(a + " / " + b);
}

// ---------------------------------------------------------------- columns

void ComandiLista::FormatGriglia(const OpzGriglia& opzioni) {
  const bool pbRicrea = opzioni.ricrea != 0;
  const std::string& psFormatoData = opzioni.formatoData;
  if (!griglia_) return;
  if (pbRicrea || griglia_->NumColonne() == 0) griglia_->ColonneDaCampi();
  dati::Recordset* rs = Recordset();
  if (!rs) return;
  const std::string fmt = psFormatoData.empty() ? formatoData_ : psFormatoData;
  for (int i = 0; i < griglia_->NumColonne(); ++i) {
    ui::ColonnaGriglia& c = griglia_->Colonna(i);
    const int f = rs->Indice(c.DataField);
    if (f < 0) continue;
    const dati::TipoCampo t = rs->Campo(f).tipo;
    if (t == dati::TipoCampo::Data) c.NumberFormat = fmt;
    // Text, memo, date and unknown types keep the alignment they have; the remaining types are set
    // to 1.
    if (t != dati::TipoCampo::Testo && t != dati::TipoCampo::Memo && t != dati::TipoCampo::Data &&
        t != dati::TipoCampo::Ignoto)
      c.Alignment = 1;
  }
  griglia_->ColonnaCambiata();
}

// A number is taken as a position from 0, anything else as a caption or field name. The first
// column that matches either one wins, so a caption equal to another column's field name can hide
// that column. The result is -1 when there is no grid or no match.
int ComandiLista::IndiceColonna(const vb::Variant& pvColonna) const {
  if (!griglia_) return -1;
  if (pvColonna.IsNumber()) {
    const int i = pvColonna.ToLong();
    return i >= 0 && i < griglia_->NumColonne() ? i : -1;
  }
  const std::string n = pvColonna.ToString();
  for (int i = 0; i < griglia_->NumColonne(); ++i)
    if (Uguale(griglia_->Colonna(i).Caption, n.c_str()) || Uguale(griglia_->Colonna(i).DataField, n.c_str())) return i;
  return -1;
}

// A width or format that is zero or empty leaves the column's own value.
void ComandiLista::DefinisciColonna(const std::string& psCampo, long plLarg, const std::string& psFormato) {
  const int i = IndiceColonna(psCampo);
  if (i < 0) return;
  ui::ColonnaGriglia& c = griglia_->Colonna(i);
  // A design width in twips, grown by the screen factor the form framework
  // handed over ("RisVid") as the form's fonts are.
  const double fattore = ovLeggiPar("RisVid").ToDouble();
  // With a factor of 1.25 a width of 1200 becomes 1500. A factor not above zero leaves the width
  // as given.
  if (plLarg > 0 && fattore > 0) plLarg = std::lround(static_cast<double>(plLarg) * fattore);
  if (plLarg > 0) c.Width = plLarg;
  if (!psFormato.empty()) c.NumberFormat = psFormato;
  griglia_->ColonnaCambiata();
}

void ComandiLista::ColonnaAiuto(const std::string& psCampo) {
  const int i = IndiceColonna(psCampo);
  if (i >= 0) griglia_->Colonna(i).Tag = "Aiuto";
}

void ComandiLista::TitoloColonna(int piColonna, const std::string& psTitolo) {
  const int i = IndiceColonna(piColonna);
  if (i < 0) return;
  griglia_->Colonna(i).Caption = psTitolo;
  griglia_->ColonnaCambiata();
}

// Sets the width as it comes, without the "RisVid" factor that DefinisciColonna applies.
void ComandiLista::LargColonna(const vb::Variant& pvColonna, long plLarg) {
  const int i = IndiceColonna(pvColonna);
  if (i < 0) return;
  griglia_->Colonna(i).Width = plLarg;
  griglia_->ColonnaCambiata();
}

void ComandiLista::ColonnaNascosta(const vb::Variant& pvColonna, int, int) {
  const int i = IndiceColonna(pvColonna);
  if (i < 0) return;
  griglia_->Colonna(i).Visible = false;
  griglia_->ColonnaCambiata();
}

// Gives the field name and value of each key column for the current row, in the order
// LeggiImpostazioneA registered them. It is empty without a grid, a recordset or a current row.
// What is stored are column positions, turned into field names at each call, so they follow the
// grid's present columns.
std::vector<std::pair<std::string, vb::Variant>> ComandiLista::ChiaveRiga() const {
  std::vector<std::pair<std::string, vb::Variant>> r;
  dati::Recordset* rs = Recordset();
  if (!griglia_ || !rs || rs->NessunaCorrente()) return r;
  for (int c : chiaviColonna_) {  // set by LeggiImpostazioneA
    if (c < 0 || c >= griglia_->NumColonne()) continue;
    const std::string& campo = griglia_->Colonna(c).DataField;
    r.emplace_back(campo, rs->Leggi(campo));
  }
  return r;
}

// ---------------------------------------------------------------- commands

void ComandiLista::Messaggio(const std::string& testo) const { vb::MsgBox(testo, vb::vbExclamation); }

// Goes to a row counted from 0, pulling requests outside the list back to its ends: -3 becomes 0,
// and 30 in a list of 12 rows becomes 11. The commands lean on this and pass sums such as position
// minus 20 unchecked. The move goes through the grid when there is one.
void ComandiLista::Posiziona(long plRiga) {
  dati::Recordset* rs = Recordset();
  if (!rs || rs->RigheNote() == 0) return;
  if (plRiga < 0) plRiga = 0;
  // Only the rows up to the one asked are read.
  const long note = rs->LeggiFinoA(plRiga + 1);
  if (plRiga >= note) plRiga = note - 1;
  if (griglia_) griglia_->VaiARiga(plRiga);
  else rs->SetAbsolutePosition(plRiga);
}

bool ComandiLista::InModifica() const {
  dati::Recordset* rs = Recordset();
  return rs && rs->InModifica();
}

// Runs a command by its button key. The result is 0 when done and 1 when not; errors and refused
// deletions give -1 instead when the grid asked. The early returns skip the refresh of buttons and
// counter at the end.
long ComandiLista::EseguiTasto(const std::string& psKey, int piColonna, bool pbDaGriglia) {
  const std::string k = psKey;
  dati::Recordset* rs = Recordset();
  long esito = 0;
  try {
    // Closing, menu and printing come before the test on the recordset, so that a window whose
    // query is not open can still be closed. They return at once, without touching the bar
    // afterwards.
    if (Uguale(k, "Chiudi")) {
      if (ProtFormComlin* p = Prot()) p->ChiudiFrm();
      return 0;
    }
    if (Uguale(k, "Menu")) {
      if (ProtFormComlin* p = Prot()) p->MenuFrm();
      return 0;
    }
    if (Uguale(k, "Stampa")) return Stampa();
    if (!rs) return 1;
    const long passo = 20;
    if (Uguale(k, "Inizio")) Posiziona(0);
    else if (Uguale(k, "Fine")) Posiziona(rs->LeggiFinoA(std::numeric_limits<long>::max()) - 1);  // all read: the count is known
    else if (Uguale(k, "Precedente")) Posiziona(rs->AbsolutePosition() - 1);
    else if (Uguale(k, "Successiva") || Uguale(k, "Successivo")) Posiziona(rs->AbsolutePosition() + 1);
    else if (Uguale(k, "PageUp")) Posiziona(rs->AbsolutePosition() - passo);
    else if (Uguale(k, "PageDown")) Posiziona(rs->AbsolutePosition() + passo);
    else if (Uguale(k, "Punta")) {
      ProtFormComlin* p = Prot();
      // The form keeps the bookmark; the AbilitaBottoni at the end then finds it and enables
      // "VaiA".
      if (p && !rs->NessunaCorrente()) p->SetovfrmBookmark(rs->Bookmark());
    } else if (Uguale(k, "VaiA")) {
      ProtFormComlin* p = Prot();
      const std::string b = p ? p->ovfrmBookmark() : std::string();
      if (b.empty()) return 1;
      // Caught here and not by the outer handler, so the user reads that the row is gone instead
      // of a database error. Clearing the bookmark also disables "VaiA".
      try {
        if (griglia_) griglia_->SetBookmark(b);
        else rs->SetBookmark(b);
      } catch (const vb::Errore&) {
        // the row kept was deleted meanwhile
        if (p) p->SetovfrmBookmark("");
        Messaggio(messaggi::Testo(MsgComandiLista::RigaMemorizzataNonEsiste));
        esito = 1;
      }
    } else if (Uguale(k, "Aggiorna")) {
      // An edit under way is dropped without asking: "Aggiorna" shows what is stored.
      if (rs->InModifica()) rs->CancelUpdate();
      // Bookmarks do not outlive a new reading: the place is kept by position.
      const long pos = rs->AbsolutePosition();
      rs->Requery();
      // The recordset is handed over again so that the data control starts afresh on the new rows;
      // only then is the old position restored.
      if (dati_) dati_->SetRecordset(rs);
      if (pos >= 0) Posiziona(pos);
      FormatGriglia({.formatoData = formatoData_});
      if (ProtFormComlin* p = Prot()) p->DatRefresh();
    } else if (Uguale(k, "Trova")) {
      if (form_ && form_->Esiste("FraCerca")) {
        form_->C("FraCerca").SetVisible(true);
        if (form_->Esiste("txtCerca")) form_->C("txtCerca").SetFocus();
      }
    } else if (Uguale(k, "Cerca")) {
      if (!Cerca()) {
        Messaggio(messaggi::Testo(MsgComandiLista::ValoreNonTrovato));
        esito = 1;
      }
    } else if (Uguale(k, "Nuovo")) {
      if (!Scrivibile()) return 1;
      // The row being edited is stored before a new one is begun. With a grid, SalvaRiga does it
      // and may refuse, which stops the command; without one, Update reports failure by throwing,
      // and the comma expression supplies the true.
      if (rs->InModifica() && !(griglia_ ? griglia_->SalvaRiga() : (rs->Update(), true))) return 1;
      rs->AddNew();
      if (dati_) dati_->Riposizionato();
      if (griglia_ && piColonna >= 0 && piColonna < griglia_->NumColonne()) griglia_->SetCol(piColonna);
      cambiato_ = true;
    } else if (Uguale(k, "Salva")) {
      if (!Scrivibile()) return 1;
      if (rs->InModifica()) {
        // Same two ways of storing as in "Nuovo", with the test turned round: the comma expression
        // yields false because Update has not failed if it returns.
        if (griglia_ ? !griglia_->SalvaRiga() : (rs->Update(), false)) return 1;
        rs->VaiUltimoMod();
        if (dati_) dati_->Riposizionato();
      }
    } else if (Uguale(k, "Annulla")) {
      if (rs->InModifica()) {
        rs->CancelUpdate();
        if (dati_) dati_->Riposizionato();
      }
    } else if (Uguale(k, "Cancella")) {
      esito = Cancella(pbDaGriglia);
    } else {
      return 1;
    }
  } catch (const vb::Errore& e) {
    // "ErrorNonSegnal" holds the error texts to keep quiet, each closed by ";" and the last one
    // too, as in "Text one;Text two;". Silencing hides only the message: the command still returns
    // failure.
    const std::string ignora = ovLeggiPar("ErrorNonSegnal").ToString();
    // A lock lost is told by its own text, whole: what happened, who has
    // the document, that nothing was stored; no number before it.
    if (dati::CausaPerUtente(e))
      vb::MsgBox(e.Description(), vb::vbCritical);
    else if (ignora.empty() || ignora.find(e.Description() + ";") == std::string::npos)
      vb::MsgBox(ErroreDaMostrare(e), vb::vbCritical);
    esito = pbDaGriglia ? -1 : 1;
  }
  // Also reached after a caught error, so the bar and counter match the recordset even when the
  // command failed halfway.
  AbilitaBottoni();
  AggiornaContatore();
  return esito;
}

// Asks for confirmation, then deletes the row or, for the grid, only gives leave. For the grid 0
// means go on and -1 means refused; for the bar a refusal is 1.
long ComandiLista::Cancella(bool pbDaGriglia) {
  dati::Recordset* rs = Recordset();
  if (!Scrivibile()) {
    if (pbDaGriglia) Messaggio(messaggi::Testo(MsgComandiLista::SolaLettura));
    return pbDaGriglia ? -1 : 1;
  }
  // A row being added has no current row behind it but may still be dropped, hence the second
  // test.
  if (!rs || (rs->NessunaCorrente() && !rs->InAggiunta())) return pbDaGriglia ? -1 : 1;
  if (vb::MsgBox(messaggi::Testo(MsgComandiLista::CancellareRiga), vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
    return pbDaGriglia ? -1 : 1;
  // The grid deletes the row itself when it asked.
  if (pbDaGriglia) {
    // Noted before the grid deletes, because afterwards the position is lost; EventoTimer uses it
    // to choose the next row.
    posCancellata_ = rs->AbsolutePosition();
    return 0;
  }
  // A new row is only dropped: the row current before it, which the
  // record falls back on, is not the one the user stands on.
  if (rs->InAggiunta()) {
    rs->CancelUpdate();
    if (dati_) dati_->Riposizionato();
    return 0;
  }
  if (rs->InModifica()) rs->CancelUpdate();
  // Read before Delete for the same reason. Deleting position 4 of 10 rows leaves the old row 5 at
  // position 4; deleting position 9 makes Posiziona fall back to 8.
  const long pos = rs->AbsolutePosition();
  rs->Delete();
  cambiato_ = true;
  if (dati_) dati_->Riposizionato();
  if (rs->RigheNote() > 0) Posiziona(pos);
  return 0;
}

// Looks in the grid's current column for a cell that begins with the text of txtCerca, ignoring
// case. The search starts after the current row and does not wrap round, so repeating it finds the
// next match. False also covers an empty text or a missing box.
bool ComandiLista::Cerca() {
  dati::Recordset* rs = Recordset();
  if (!rs || !griglia_ || !form_ || !form_->Esiste("txtCerca") || griglia_->NumColonne() == 0) return false;
  const std::string cerca = vb::Trim(form_->C("txtCerca").Text());
  if (cerca.empty()) return false;
  const int col = griglia_->Col();
  // LeggiFinoA is asked for one row more at each turn, so the rows are read only as far as the
  // match; the loop ends when it can no longer supply row r.
  for (long r = rs->AbsolutePosition() + 1; r < rs->LeggiFinoA(r + 1); ++r) {
    const std::string t = griglia_->TestoCella(r, col);
    if (t.size() >= cerca.size() && vb::StrComp(t.substr(0, cerca.size()), cerca, vb::vbTextCompare) == 0) {
      Posiziona(r);
      return true;
    }
  }
  return false;
}

// Needs at least one row already read and a frmStampa_ that implements DialogoStampaLista. The
// form is loaded first, then given this list, then shown, so it has its list by the time it
// appears.
long ComandiLista::Stampa() {
  dati::Recordset* rs = Recordset();
  if (!rs || rs->RigheNote() == 0) return 1;
  auto* dialogo = dynamic_cast<DialogoStampaLista*>(frmStampa_);
  if (!dialogo) {
    Messaggio(messaggi::Testo(MsgComandiLista::StampaNonDisponibile));
    return 1;
  }
  frmStampa_->Load();
  dialogo->ImpostaComlin(this);
  frmStampa_->Show();
  return 0;
}

// Copies the grid into a TabellaStampa and prints that. The form's oiStaAtt is 1 meanwhile and
// refuses a second print, which could otherwise start during DoEvents; each way out after it is
// set must put it back to 0.
void ComandiLista::AvviaStampa(ui::Carattere& pFont, int piOrientamento, const std::string& psColonne) {
  ProtFormComlin* p = Prot();
  if (p && p->oiStaAtt() == 1) {
    Messaggio(messaggi::Testo(MsgComandiLista::StampaInCorso));
    return;
  }
  if (!griglia_ || !Recordset()) return;
  if (p) p->SetoiStaAtt(1);
  std::string errore;
  bool ok = false;
  try {
    stampa::OggettoStampa& o = *ogSta_;
    // Clears the state a previous print may have left: 1 means interrupted and would stop this
    // one.
    o.SetStatoStampa(0);
    stampa::TabellaStampa t;
    t.titolo = form_ ? form_->Caption() : std::string();
    std::vector<int> colonne;
    for (int c = 0; c < griglia_->NumColonne(); ++c) {
      const ui::ColonnaGriglia& col = griglia_->Colonna(c);
      if (col.Interna) continue;
      // "V" prints only columns that are visible and have a width. Otherwise hidden ones are
      // printed too, and one without a width gets 1000.
      if (Uguale(psColonne, "V") && (!col.Visible || col.Width <= 0)) continue;
      colonne.push_back(c);
      t.colonne.push_back({col.Caption, col.Width > 0 ? col.Width : 1000, col.Alignment});
    }
    // The exact number, not the rows read so far: the whole list is printed.
    const long righe = griglia_->NumRigheEsatto();
    t.righe.reserve(static_cast<size_t>(righe));
    for (long r = 0; r < righe; ++r) {
      std::vector<std::string> riga;
      riga.reserve(colonne.size());
      for (int c : colonne) riga.push_back(griglia_->TestoCella(r, c));
      t.righe.push_back(std::move(riga));
      // After rows 499, 999 and so on the window handles its events, which is when an interruption
      // can be noticed.
      if (r % 500 == 499) {
        ui::DoEvents();
        if (o.StatoStampa() == 1) break;
      }
    }
    if (o.StatoStampa() == 1) {
      errore = messaggi::Testo(MsgOggettoStampa::StampaInterrotta);
    } else {
      stampa::ImpLista imp;
      imp.font = {pFont.Name, pFont.Size, pFont.Bold, pFont.Italic, pFont.Underline};
      imp.orientamento = piOrientamento;
      // An orientation below 1 means none was chosen: the printer's own is taken, if there is a
      // printer.
      if (imp.orientamento < 1 && o.ogPrtStam()) imp.orientamento = o.ogPrtStam()->Orientation;
      ok = stampa::StampaTabella(o, t, imp, errore);
    }
  } catch (...) {
    if (p) p->SetoiStaAtt(0);
    throw;
  }
  if (p) p->SetoiStaAtt(0);
  // A print the user stopped or cancelled needs no message. The reason is recognised by its text,
  // so StampaTabella must return these very messages for it.
  if (!ok && !errore.empty() && errore != messaggi::Testo(MsgOggettoStampa::StampaInterrotta) &&
      errore != messaggi::Testo(MsgOggettoStampa::StampaAnnullata))
    Messaggio(errore);
}

// Sorts the list by a column and reopens it. The query comes from psSql, or from sql_ when that is
// empty, and psSql receives the new one only on success. Returns 1, with psSql untouched, when the
// column has no source field or the query fails.
int ComandiLista::OrdinaColonna(int piColonna, std::string& psSql) {
  ProtFormComlin* p = Prot();
  if (!p || !griglia_ || piColonna < 0 || piColonna >= griglia_->NumColonne()) return 1;
  const std::string campo = vb::Trim(p->ColToSourceField(piColonna));
  if (campo.empty()) return 1;
  std::string base = psSql.empty() ? sql_ : psSql;
  // The ORDER BY of the query is its last one, outside brackets and quotes.
  size_t taglio = std::string::npos;
  {
    int prof = 0;
    bool apice = false;
    // Uppercased only for the search: positions found in it are used to cut base, so both must
    // keep the same length.
    const std::string u = vb::UCase(base);
    for (size_t i = 0; i + 8 <= u.size(); ++i) {
      const char c = u[i];
      if (c == '\'') apice = !apice;
      if (apice) continue;
      // The depth keeps an ORDER BY inside a subquery from being taken for the outer one: "SELECT
      // * FROM (SELECT A FROM T ORDER BY A) Q ORDER BY B" is cut before the second.
      if (c == '(') ++prof;
      else if (c == ')') --prof;
      else if (prof == 0 && c == ' ' && u.compare(i, 10, " ORDER BY ") == 0) taglio = i;
    }
  }
  if (taglio != std::string::npos) base = base.substr(0, taglio);
  // The same column again turns the direction round; another column starts ascending.
  discendente_ = vb::StrComp(campo, ordineColonna_, vb::vbTextCompare) == 0 ? !discendente_ : false;
  std::string ordine;
  // Each part of a composite source ("A , B") is sorted the same way.
  for (const std::string& parte : vb::Split(campo, ",")) {
    const std::string t = vb::Trim(parte);
    if (t.empty()) continue;
    if (!ordine.empty()) ordine += ", ";
    // For "A , B" descending this gives "A Desc, B Desc"; a single "Desc" at the end would turn
    // only B.
    ordine += t + (discendente_ ? " Desc" : "");
  }
  const std::string nuovo = base + " Order by " + ordine;
  const std::string vecchioSql = sql_, vecchioOrd = ordineColonna_;
  const bool vecchioDisc = !discendente_;
  // Set before Apri, which reads sql_. If the opening fails, the catch puts the old text back and
  // opens that, since Apri has already closed the previous recordset.
  sql_ = nuovo;
  try {
    Apri();
  } catch (const vb::Errore&) {
    sql_ = vecchioSql;
    discendente_ = vecchioDisc;
    try {
      Apri();
    } catch (...) {
      // The old query back as far as it goes; the caller is told through the return value.
    }
    return 1;
  }
  // Recorded only once the query has opened, so a failed sort does not count as the column sorted
  // last.
  ordineColonna_ = campo;
  psSql = nuovo;
  FormatGriglia({.formatoData = formatoData_});
  p->DatRefresh();
  AggiornaContatore();
  return 0;
}

std::string ComandiLista::ComandoDaTasto(int piKeyCode) const { return ComandoDelTasto(barra_, piKeyCode); }

// ---------------------------------------------------------------- grid events

void ComandiLista::RigaColCambiata(const vb::Variant&, int, int, std::string& psCorr, std::string& psTot) {
  ContaRighe(psCorr, psTot);
}

// Turns the data error number into the list's own text. The texts to keep quiet are matched
// against this final wording, closed by ";", as in EseguiTasto.
void ComandiLista::ErroreDati(int piErrore, int& piRisposta, dati::Recordset*) {
  // The message is ours: the grid shows none of its own.
  piRisposta = 0;
  const std::string ignora = ovLeggiPar("ErrorNonSegnal").ToString();
  std::string testo = messaggi::Testo(MsgComandiLista::ErroreNumero, {std::to_string(piErrore)});
  if (piErrore == dati::ErrChiaveDuplicata || piErrore == dati::ErrOdbc)
    testo = messaggi::Testo(MsgComandiLista::ChiaveDuplicataLista);
  else if (piErrore == dati::ErrRigaCambiata)
    testo = messaggi::Testo(MsgComandiLista::DatiCambiatiLista);
  else if (piErrore == dati::ErrBloccato)
    testo = messaggi::Testo(MsgComandiLista::DatiBloccatiLista);
  else if (piErrore == dati::ErrConflittoServer)
    testo = messaggi::Testo(MsgErroriDati::ConflittoServer);
  if (!ignora.empty() && ignora.find(testo + ";") != std::string::npos) return;
  Messaggio(testo);
}

// Gives the grid the height between plAreaUtile and the counter. With a form 6000 high, an area
// starting at 900 and a counter of 300, the grid gets 6000 - 900 - 360 = 4740 and the counter sits
// at 5670. At 300 or less the grid is not moved, and the counter is placed as if it were 300 high.
void ComandiLista::Ridimensiona(bool, long, long plAreaUtile) {
  if (!form_ || !griglia_) return;
  const long alto = plAreaUtile;
  const long basso = contaRighe_ ? contaRighe_->Height() + 60 : 0;
  const long h = form_->ScaleHeight() - alto - basso;
  if (h > 300) griglia_->Move(0, alto, form_->ScaleWidth(), h);
  if (contaRighe_) contaRighe_->Move(0, alto + std::max(h, 300L) + 30);
}

// Only ever sets piCancel and never clears it, so a refusal already decided by the caller stands.
void ComandiLista::PrimaModCol(int piColonna, int, int& piCancel) {
  if (!Scrivibile()) piCancel = 1;
  if (griglia_ && piColonna >= 0 && piColonna < griglia_->NumColonne() && griglia_->Colonna(piColonna).Locked) piCancel = 1;
}

// Applies the PrimaModCol rules first, through a local flag, so that a piCancel already set on
// entry is not mistaken for their answer.
void ComandiLista::PrimaAggCol(int piColonna, const vb::Variant&, int& piCancel) {
  int c = 0;
  PrimaModCol(piColonna, 0, c);
  if (c) {
    piCancel = 1;
    return;
  }
  // A text its field cannot take is refused here, saying why, before the
  // window's own checks and before anything is written: never an error of
  // the database at the save.
  const vb::Variant* digitato = griglia_ ? griglia_->ValoreInScrittura(piColonna) : nullptr;
  vb::Variant letto;
  // No value being written means nothing to check. When LeggiCella accepts the text, the converted
  // value is not needed here.
  if (!digitato || griglia_->LeggiCella(piColonna, *digitato, letto)) return;
  const ui::ColonnaGriglia& col = griglia_->Colonna(piColonna);
  const std::string nome = col.Caption.empty() ? col.DataField : col.Caption;
  const std::string testo = vb::PulisciDigitato(vb::TestoOVuoto(*digitato));
  // A column with no field in the recordset gives -1 and falls to the general message, not the one
  // for dates.
  const int campo = Recordset() ? Recordset()->Indice(col.DataField) : -1;
  const bool data = campo >= 0 && Recordset()->Campo(campo).tipo == dati::TipoCampo::Data;
  Messaggio(messaggi::Testo(data ? MsgComandiLista::DataNonValida : MsgComandiLista::ValoreNonValido, {nome, testo}));
  piCancel = 1;
}

bool ComandiLista::PrimaAggiorna(bool) { return Scrivibile(); }

// With an edit pending, No drops it, Cancel keeps the window open and Yes closes only if the save
// worked. The second test on InModifica makes sure that nothing is still unsaved even though the
// command returned 0.
bool ComandiLista::PuoChiudere() {
  dati::Recordset* rs = Recordset();
  if (!rs || !rs->InModifica()) return true;
  const int r = vb::MsgBox(messaggi::Testo(MsgComandiLista::RigaCorrenteModificata), vb::vbYesNoCancel | vb::vbQuestion);
  if (r == vb::vbCancel) return false;
  if (r == vb::vbNo) {
    rs->CancelUpdate();
    return true;
  }
  return EseguiTasto("Salva") == 0 && !rs->InModifica();
}

}  // namespace rowlib
}  // namespace barre
