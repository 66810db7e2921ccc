// The list page of PaginaLista.h: its toolbar, its criteria (CampoLista.cpp)
// checked and turned into the list's query through the window's callbacks,
// and the chosen row handed back to the record bar of the window it serves.
// The grid and its commands under the page are ComandiLista.cpp.
#include "platform/barre/PaginaLista.h"
#include "platform/barre/ComandiLista_Messaggi.h"

#include <algorithm>

#include "platform/barre/ComandiLista.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "platform/barre/Comandi.h"
#include "platform/dati/MotoreOdbc.h"

namespace barre {
namespace navlib {

namespace {

using vb::Uguale;

}  // namespace

PaginaLista::PaginaLista() = default;
PaginaLista::~PaginaLista() = default;

// The values are kept as a short list of pairs searched from the start; a name that was never set
// answers a default Variant, not an error.
vb::Variant PaginaLista::ovLeggiPar(const std::string& psNome) const {
  for (const auto& [n, v] : variabili_)
    if (Uguale(n, psNome.c_str())) return v;
  return {};
}

// Replaces the value of a name already there and appends otherwise, so a name has one entry and
// the search above finds its latest value.
void PaginaLista::SetovLeggiPar(const std::string& psNome, const vb::Variant& pvValore) {
  for (auto& [n, v] : variabili_)
    if (Uguale(n, psNome.c_str())) {
      v = pvValore;
      return;
    }
  variabili_.emplace_back(psNome, pvValore);
}

std::string PaginaLista::TastoPremuto(int piKeyCode) { return ComandoDelTasto(barra_, piKeyCode); }

// Only the address is kept: the toolbar stays the window's and must outlive its use here.
void PaginaLista::BarraStrumenti(ui::Controllo& ptol) {
  barra_ = &ptol;
  MettiBottoni(ptol, BarraLista());
}

void PaginaLista::OggettoBase(rowlib::ComandiLista& pComlin) { comlin_ = &pComlin; }

void PaginaLista::Form(ui::Form& pfrm) { form_ = &pfrm; }

// Null both before a window is given and when that window does not implement the page's protocol,
// so callers test the result before using it.
ProtFormLisPag* PaginaLista::Prot() const { return form_ ? dynamic_cast<ProtFormLisPag*>(form_) : nullptr; }

// The order of definition counts: it is the order of the conditions in the query, of the search
// for the first focus and of the first error told. Names are not checked for duplicates; a lookup
// by name finds the first.
void PaginaLista::DefinisciFiltro(const ParDefinisciFiltro& a) {
  filtri_.push_back(
      std::make_unique<CampoLista>(a.psNome, &a.pCtrl, a.psOperatore, a.piTipo, a.psSuffisso, a.pvVuoto));
}

CampoLista* PaginaLista::Filtro(const std::string& psNomeFiltro) const {
  for (const auto& f : filtri_)
    if (Uguale(f->NomeFiltro(), psNomeFiltro.c_str())) return f.get();
  return nullptr;
}

// Unlike Filtro, which answers null, reading or setting the value of an unknown criterion raises
// an error.
std::string PaginaLista::ValoreFiltro(const std::string& psNomeFiltro) const {
  CampoLista* f = Filtro(psNomeFiltro);
  if (!f) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgComandiLista::CriterioInesistente, {psNomeFiltro}));
  return f->Valore();
}

void PaginaLista::ValoreFiltro(const std::string& psNomeFiltro, const std::string& psValore) {
  CampoLista* f = Filtro(psNomeFiltro);
  if (!f) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgComandiLista::CriterioInesistente, {psNomeFiltro}));
  f->SetValore(psValore);
}

// True means that something is wrong. Every unreadable criterion with a control is coloured, but
// one message names the first alone.
bool PaginaLista::VerifFiltri(const vb::Variant&) {
  bool errore = false;
  std::string primo;
  for (const auto& f : filtri_) {
    ui::Controllo* c = f->Controllo();
    if (!c) continue;
    if (!f->Leggibile()) {
      if (!errore) primo = f->NomeFiltro() + ": \"" + f->Valore() + "\"";
      errore = true;
      // The error colour doubles as the mark of a failed check: only a control still wearing it
      // gets the normal background back, so a colour set by the window survives.
      c->SetBackColor(coloreErrore_);
    } else if (c->BackColor() == coloreErrore_) {
      c->SetBackColor(coloreSfondo_);
    }
  }
  if (errore) vb::MsgBox(messaggi::Testo(MsgComandiLista::SelezioneNonValida, {primo}), vb::vbExclamation);
  return errore;
}

// The kind of icons is remembered in any case, but the images reach the list commands only when
// OggettoBase was called before.
void PaginaLista::ImpImmagini(const std::string& psTipo, ui::Controllo* pimgPiccole, ui::Controllo* pimgGrandi) {
  SetovLeggiPar("TipoIcone", psTipo);
  if (comlin_) comlin_->ImpImmagini(psTipo, pimgPiccole, pimgGrandi);
}

void PaginaLista::Prepara() {
  preparata_ = true;
  // The print dialogs the window named reach the list commands.
  if (comlin_) {
    // A dialog the window left null is not passed on, so one already given to the list commands
    // stays.
    if (stampa_.ofrmComlinSTampa) comlin_->FormStampa(stampa_.ofrmComlinSTampa);
    if (stampa_.ofrmStampaInCorso) comlin_->FormStampaInCorso(stampa_.ofrmStampaInCorso);
  }
  if (barra_ && barra_->HaElem("VaiA")) {
    barra_->Elem("VaiA").Enabled = false;
    barra_->ElementoCambiato();
  }
  // The first criterion that can take the focus gets it when shown.
  for (const auto& f : filtri_)
    if (ui::Controllo* c = f->Controllo(); c && c->Visible() && c->Enabled()) {
      c->SetTabIndex(0);
      break;
    }
}

// The lowest edge of the toolbar and the visible criteria, plus a gap of 60. A toolbar at 0 of
// height 600 and a criterion at 700 of height 300 give 1060; with that criterion hidden, 660.
long PaginaLista::AreaUtile() const {
  long basso = 0;
  if (barra_) basso = barra_->Top() + barra_->Height();
  for (const auto& f : filtri_)
    if (ui::Controllo* c = f->Controllo(); c && c->Visible()) basso = std::max(basso, c->Top() + c->Height());
  return basso + 60;
}

void PaginaLista::TastoLista() {
  if (!form_) return;
  if (!form_->Caricata()) form_->Load();
  form_->Show();
}

std::string PaginaLista::CostruisciWhere() {
  std::string where;
  ProtFormLisPag* p = Prot();
  for (const auto& f : filtri_) {
    if (f->Vuoto()) continue;
    std::string cond;
    if (Uguale(f->Operatore(), "pers")) {
      if (!p) continue;
      std::vector<vb::Variant> param{vb::Variant(where.empty() ? "" : " And "), vb::Variant(f->Valore())};
      // The window receives the connector to use, "" while nothing precedes it and " And "
      // afterwards, and its answer is appended as it is: it has to begin with that connector
      // itself. The ordinary conditions below get theirs here.
      const vb::Variant r = p->PersListaVarie(1, *f, param);
      if (r.IsEmpty() || r.IsNull() || r.ToString().empty()) continue;
      where += r.ToString();
      continue;
    }
    cond = f->Condizione();
    if (cond.empty()) continue;
    if (!where.empty()) where += " And ";
    where += cond;
  }
  return where;
}

// Answers "" when the query was handed to the window, otherwise the reason it was not. The
// window's own check runs first and may stop the search.
std::string PaginaLista::Ricerca() {
  ProtFormLisPag* p = Prot();
  if (!p) return messaggi::Testo(MsgComandiLista::ListaNonCollegata);
  if (!p->VerSelez()) return messaggi::Testo(MsgComandiLista::SelezioneRifiutata);
  // Whatever the window checked, a value that does not read never reaches
  // the statement.
  for (const auto& f : filtri_) {
    if (f->Leggibile()) continue;
    if (ui::Controllo* c = f->Controllo()) c->SetBackColor(coloreErrore_);
    const std::string msg = messaggi::Testo(MsgComandiLista::SelezioneValoreNonValido, {f->NomeFiltro(), f->Valore()});
    vb::MsgBox(msg, vb::vbExclamation);
    return msg;
  }
  // With no criterion filled in this is "", and the window's PrepSql must cope with a query
  // without conditions.
  const std::string where = CostruisciWhere();
  const std::string sql = p->PrepSql(where);
  p->SettaRecordset(sql, true);
  return {};
}

std::string PaginaLista::Seleziona() {
  if (!comlin_) return messaggi::Testo(MsgComandiLista::NessunaLista);
  dati::Recordset* rs = comlin_->Recordset();
  if (!rs || rs->NessunaCorrente()) return messaggi::Testo(MsgComandiLista::NessunaRigaScelta);
  // Read only after the test for a current row, because the key's values come from that row. It is
  // empty when no key column was declared to the list commands.
  const auto chiave = comlin_->ChiaveRiga();
  if (chiave.empty()) return messaggi::Testo(MsgComandiLista::ChiaveListaNonImpostata);
  if (!barraBase_) return messaggi::Testo(MsgComandiLista::ListaSenzaFinestra);
  if (!barraBase_->MostraDaLista(chiave)) return messaggi::Testo(MsgComandiLista::RecordSceltoNonMostrato);
  return {};
}

// An empty answer means done, and also a key that is not handled here. A vb::Errore raised by a
// command is shown and its text returned; other exceptions pass through.
std::string PaginaLista::EseguiTasto(const std::string& psKey) {
  try {
    if (Uguale(psKey, "Ricerca")) return Ricerca();
    if (Uguale(psKey, "AzzSel")) {
      // Clears the criteria and their error marks only; the rows shown stay until the next
      // "Ricerca".
      for (const auto& f : filtri_) {
        f->SetValore("");
        if (ui::Controllo* c = f->Controllo(); c && c->BackColor() == coloreErrore_) c->SetBackColor(coloreSfondo_);
      }
      return {};
    }
    if (Uguale(psKey, "Seleziona")) return Seleziona();
    if (Uguale(psKey, "Torna")) {
      if (form_) form_->Hide();
      // Back to the window the list serves, as the command says.
      if (barraBase_) barraBase_->ChiudiLista(1);
      return {};
    }
  } catch (const vb::Errore& e) {
    const std::string msg = ErroreDaMostrare(e);
    vb::MsgBox(msg, vb::vbCritical);
    return msg;
  }
  return {};
}

bool PaginaLista::Avanti() {
  if (!comlin_ || !comlin_->Recordset()) return false;
  dati::Recordset* rs = comlin_->Recordset();
  const long dopo = rs->AbsolutePosition() + 1;
  // Positions count from 0, and just one row beyond the current is asked for, not the whole list.
  // On the last of 5 rows the position is 4 and dopo is 5; 5 rows being all there are, it stops.
  if (dopo >= rs->LeggiFinoA(dopo + 1)) return false;
  comlin_->EseguiTasto("Successiva");
  // The list has already moved; the answer tells whether the record bar then showed the row.
  return Seleziona().empty();
}

bool PaginaLista::Indietro() {
  if (!comlin_ || !comlin_->Recordset()) return false;
  dati::Recordset* rs = comlin_->Recordset();
  if (rs->AbsolutePosition() <= 0) return false;
  comlin_->EseguiTasto("Precedente");
  return Seleziona().empty();
}

}  // namespace navlib
}  // namespace barre
