// The line page of PaginaRighe.h: binding the grid, the data control and the
// window's boxes to the rows of one table, then the rows (opening, showing,
// the state of the page, the values the boxes give back) and the commands
// (new, save, delete, cancel, moves), each between the window's before and
// after hooks in the order PaginaRighe.h lists.
#include "platform/barre/PaginaRighe.h"
#include "platform/barre/ComandiLista_Messaggi.h"

#include <algorithm>
#include <cmath>

#include "platform/barre/DefCampo.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/InputBox.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "platform/linguaggio/Formati.h"
#include "platform/barre/Comandi.h"
#include "platform/dati/MotoreOdbc.h"

namespace barre {
namespace gridlib {

namespace {

using vb::Uguale;

}  // namespace

PaginaRighe::PaginaRighe() = default;

PaginaRighe::~PaginaRighe() {
  if (dati_) dati_->SetRecordset(nullptr);
  if (!chiave_.empty()) {
    vb::ChiudiComunque([&] { rs_.ChiudiRecordset(chiave_); });
  }
}

vb::Variant PaginaRighe::ovLeggiPar(const std::string& psNome) const {
  for (const auto& [n, v] : variabili_)
    if (Uguale(n, psNome.c_str())) return v;
  return {};
}

void PaginaRighe::SetovLeggiPar(const std::string& psNome, const vb::Variant& pvValore) {
  for (auto& [n, v] : variabili_)
    if (Uguale(n, psNome.c_str())) {
      v = pvValore;
      return;
    }
  variabili_.emplace_back(psNome, pvValore);
}

void PaginaRighe::SetoiAbilRW(int piValore) {
  abilRW_ = piValore;
  if (barra_)
    for (const char* k : {"Nuovo", "Salva", "Cancella", "Duplica"})
      if (barra_->HaElem(k)) barra_->Elem(k).Enabled = piValore == 1;
  if (barra_) barra_->ElementoCambiato();
  BloccaChiavi();
}

void PaginaRighe::BloccaChiavi() {
  for (auto& c : campi_) {
    if (!c->ctrl) continue;
    // A part of the key every row shares (the document's) is the window's
    // own business: the page never opens its box to typing (a window that
    // shows it locks it once, and it stays so).
    if (c->oiKeyFisso == 2 && abilRW_ == 1) continue;
    bool blocca = abilRW_ != 1;
    if (!blocca && c->oiChiave == 1) blocca = stato_ == 1 && !chiaviAperte_;
    c->ctrl->SetLocked(blocca);
  }
}

void PaginaRighe::RecCorrSuTot(std::string& psCorr, std::string& psTot) {
  dati::Recordset* rs = Recordset();
  // The rows read so far, "+" while more may follow; a new row goes after
  // all of them, so then they are counted.
  const bool tutte = !rs || stato_ == 2 || rs->FineNota();
  const long tot = !rs ? 0 : tutte ? rs->RecordCount() : rs->RigheNote();
  psTot = std::to_string(tot) + (tutte ? "" : "+");
  if (stato_ == 2 && insModo_ == 1 && insPos_ >= 0) psCorr = std::to_string(std::min(insPos_, tot) + 1);
  else if (stato_ == 2 || !rs || rs->NessunaCorrente()) psCorr = stato_ == 2 ? std::to_string(tot + 1) : "0";
  else psCorr = std::to_string(rs->AbsolutePosition() + 1);
}

void PaginaRighe::AggiornaContatore() {
  // "VaiA" only while a row is kept.
  if (barra_ && barra_->HaElem("VaiA")) {
    ProtFormLinPag* p = Prot();
    const bool abil = p && !p->ovfrmBookmark().empty();
    if (barra_->Elem("VaiA").Enabled != abil) {
      barra_->Elem("VaiA").Enabled = abil;
      barra_->ElementoCambiato();
    }
  }
  if (!contaRighe_) return;
  std::string a, b;
  RecCorrSuTot(a, b);
  contaRighe_->SetText(a + " / " + b);
}

void PaginaRighe::Form(ui::Form& pfrm) { form_ = &pfrm; }

ProtFormLinPag* PaginaRighe::Prot() const { return form_ ? dynamic_cast<ProtFormLinPag*>(form_) : nullptr; }

void PaginaRighe::BarraStrumenti(ui::Controllo& ptol) {
  barra_ = &ptol;
  if (ptol.NumElementi() == 0) MettiBottoni(ptol, BarraRighe());
}

void PaginaRighe::Griglia(ui::Griglia& pdbg) {
  griglia_ = &pdbg;
  griglia_->SetAllowUpdate(false);  // rows are edited in the boxes
  if (dati_) griglia_->SetDataSource(dati_);
}

void PaginaRighe::ControlloDati(ui::DatiControllo& pdat) {
  dati_ = &pdat;
  if (griglia_) griglia_->SetDataSource(dati_);
}

CampoRiga& PaginaRighe::DefinisciCampo(ui::Controllo& pCtrl, const DefCampo& pDef) {
  const std::string& psNome = pDef.colonna;
  auto c = std::make_unique<CampoRiga>();
  c->osNome = psNome;
  c->ctrl = &pCtrl;
  c->osTitolo = pDef.titolo;
  c->osColGriglia = pDef.colGriglia;
  c->osDescrizione = pDef.descrizione;
  c->oiChiave = pDef.chiave;
  c->oiTipoNum = pDef.tipo;
  c->oiKeyFisso = pDef.fisso;
  c->osAzzCampo = pDef.predefinito;
  c->odDim = pDef.dimensione;
  c->oiObblig = pDef.obbligatorio ? 1 : 0;
  c->osMaschera = pDef.maschera;
  c->osFormatoGriglia = pDef.formato;
  c->oiNascosto = pDef.nascosto;
  if (psNome.size() > 2 && psNome[0] == '|') {
    const size_t fine = psNome.find('|', 1);
    if (fine != std::string::npos) {
      c->sep = psNome.substr(1, fine - 1);
      for (const std::string& p : vb::Split(psNome.substr(fine + 1), "|"))
        if (!p.empty()) c->parti.push_back(p);
    }
  }
  if (c->parti.empty()) c->parti.push_back(psNome);
  campi_.push_back(std::move(c));
  return *campi_.back();
}

CampoRiga& Definisci(PaginaRighe& p, const ui::Form& f, const DefCampo& c) {
  return p.DefinisciCampo(f.C(c.box, c.n), c);
}

bool PaginaRighe::HaCampo(const std::string& psColonna) const {
  for (const auto& c : campi_)
    if (Uguale(c->osNome, psColonna.c_str())) return true;
  return false;
}

CampoRiga& PaginaRighe::Campi(const std::string& psColonna) {
  for (auto& c : campi_)
    if (Uguale(c->osNome, psColonna.c_str())) return *c;
  vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgComandiLista::CampoPaginaInesistente, {psColonna}));
}

void PaginaRighe::AbilHook(OperazioneRighe piCodice, bool pbAbil) {
  const int n = static_cast<int>(piCodice);
  if (n >= 0 && n < static_cast<int>(hook_.size())) hook_[static_cast<size_t>(n)] = pbAbil;
}

bool PaginaRighe::Abil(OperazioneRighe c) const {
  const int n = static_cast<int>(c);
  return n >= 0 && n < static_cast<int>(hook_.size()) && hook_[static_cast<size_t>(n)];
}

void PaginaRighe::Messaggio(const std::string& testo) const { vb::MsgBox(testo, vb::vbExclamation); }

void PaginaRighe::Messaggio(const std::string& testo, const vb::Errore& e) const {
  if (ProtFormLinPag* p = Prot(); p && p->RaccontaDaSe(e)) return;
  Messaggio(testo);
}

bool PaginaRighe::Prima(OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray,
                        std::string& psMotivo) {
  ProtFormLinPag* p = Prot();
  if (!p || !Abil(piOper)) return true;
  Risposta r;
  try {
    r = p->PersLPaPri(piOper, pvRit, pvArray);
  } catch (const vb::Errore& e) {
    psMotivo = ErroreDaMostrare(e);
    Messaggio(psMotivo, e);
    return false;
  }
  if (!r.Fermata()) return true;
  psMotivo = r.Motivo().empty() ? messaggi::Testo(MsgComandiLista::OperazioneAnnullata) : r.Motivo();
  return false;
}

Risposta PaginaRighe::Dopo(OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant> pvArray) {
  ProtFormLinPag* p = Prot();
  if (!p || !Abil(piOper)) return Risposta::Prosegui();
  try {
    return p->PersLPaDop(piOper, pvRit, pvArray);
  } catch (const vb::Errore& e) {
    Messaggio(ErroreDaMostrare(e), e);
    return Risposta::Ferma();
  }
}

// ---------------------------------------------------------------- rows

dati::Recordset* PaginaRighe::Recordset() const {
  if (chiave_.empty() || !rs_.Esiste(chiave_)) return nullptr;
  return &const_cast<dati::GestRecordset&>(rs_).RecordsetDao(chiave_);
}

void PaginaRighe::ApriRighe(const std::string& psSql, const vb::Variant&, int, int) {
  if (!db_) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComandiLista::DatabasePaginaNonImpostato));
  sql_ = psSql;
  if (dati_) dati_->SetRecordset(nullptr);
  if (!chiave_.empty()) rs_.ChiudiRecordset(chiave_);
  chiave_ = rs_.ApriRecordset(*db_, conn_, "", sql_, dati::kAggiornabile);
  if (dati_) dati_->SetRecordset(&rs_.RecordsetDao(chiave_));
  FormatGriglia();
  if (ProtFormLinPag* p = Prot()) p->DatRefresh();
  dati::Recordset* rs = Recordset();
  if (rs->RecordCount() > 0) {
    stato_ = 1;
    MostraRiga();
  } else {
    Nuovo();
  }
  AggiornaContatore();
}

int PaginaRighe::LunghezzaColonna(const std::string& psColonna) const {
  if (!db_ || tabella_.empty()) return 0;
  const dati::TabellaCat* t = db_->Motore(conn_).LeggiCatalogo().Tabella(tabella_);
  const int k = t ? t->Colonna(psColonna) : -1;
  if (k < 0) return 0;
  const dati::ColonnaCat& c = t->colonne[static_cast<size_t>(k)];
  return c.tipo == dati::TipoCampo::Testo ? c.lunghezza : 0;
}

void PaginaRighe::LimitaTesti() {
  for (const auto& c : campi_) {
    if (c->parti.size() != 1 || c->oiTipoNum > 0 || !c->ctrl || c->ctrl->tipo() != ui::Tipo::TextBox) continue;
    const int tipo = TipoColonna(c->parti[0]);
    if (tipo != static_cast<int>(dati::TipoCampo::Testo) && tipo != static_cast<int>(dati::TipoCampo::Memo)) continue;
    int massimo = LunghezzaColonna(c->parti[0]);
    const double dim = c->odDim.ToDouble();
    if (dim >= 1 && (massimo == 0 || dim < massimo)) massimo = static_cast<int>(dim);
    if (massimo > 0) c->ctrl->SetMaxLength(massimo);
  }
}

void PaginaRighe::FormatGriglia(const OpzGriglia& opzioni) {
  const std::string& psFormatoData = opzioni.formatoData;
  if (!griglia_) return;
  griglia_->ColonneDaCampi();
  dati::Recordset* rs = Recordset();
  const std::string fmt = psFormatoData.empty() ? formatoData_ : psFormatoData;
  // The grid's own column width grows with its font, by the screen factor.
  const double fattore = ovLeggiPar("RisVid").ToDouble();
  for (int i = 0; i < griglia_->NumColonne(); ++i) {
    ui::ColonnaGriglia& col = griglia_->Colonna(i);
    if (fattore > 0) col.Width = std::lround(static_cast<double>(col.Width) * fattore);
    if (rs) {
      const int f = rs->Indice(col.DataField);
      if (f >= 0 && rs->Campo(f).tipo == dati::TipoCampo::Data) col.NumberFormat = fmt;
    }
    for (const auto& c : campi_) {
      const std::string& nome = c->osColGriglia.empty() ? c->osNome : c->osColGriglia;
      if (!Uguale(nome, col.DataField.c_str())) continue;
      if (!c->osTitolo.empty()) col.Caption = c->osTitolo;
      if (!c->osFormatoGriglia.empty()) col.NumberFormat = c->osFormatoGriglia;
      if (c->oiNascosto == -1) col.Visible = false;
      if (c->oiTipoNum > 0) col.Alignment = 1;
    }
  }
  griglia_->ColonnaCambiata();
}

// Columns are named by field, by caption (one given by TitoloColonna) or by
// position.
bool PaginaRighe::ColonnaNominata(int i, const vb::Variant& pvColonna) const {
  return (pvColonna.IsNumber() && pvColonna.ToLong() == i) ||
         Uguale(griglia_->Colonna(i).DataField, pvColonna.ToString().c_str()) ||
         Uguale(griglia_->Colonna(i).Caption, pvColonna.ToString().c_str());
}

void PaginaRighe::LargColonna(const vb::Variant& pvColonna, long plLarg, const vb::Variant&) {
  if (!griglia_) return;
  // The width is the design's, in twips: it grows with the screen factor
  // the form framework handed over ("RisVid"), as the form's fonts do.
  const double fattore = ovLeggiPar("RisVid").ToDouble();
  if (fattore > 0) plLarg = std::lround(static_cast<double>(plLarg) * fattore);
  for (int i = 0; i < griglia_->NumColonne(); ++i)
    if (ColonnaNominata(i, pvColonna))
      griglia_->Colonna(i).Width = plLarg;
  griglia_->ColonnaCambiata();
}

template <class Cambia>
void PaginaRighe::CambiaColonne(const vb::Variant& pvColonna, Cambia cambia) {
  if (!griglia_) return;
  for (int i = 0; i < griglia_->NumColonne(); ++i)
    if (ColonnaNominata(i, pvColonna)) cambia(griglia_->Colonna(i));
  griglia_->ColonnaCambiata();
}

void PaginaRighe::NascondiColonna(const vb::Variant& pvColonna, int, int) {
  CambiaColonne(pvColonna, [](auto& c) { c.Visible = false; });
}

void PaginaRighe::FormatColonna(const vb::Variant& pvColonna, const std::string& psFormato) {
  CambiaColonne(pvColonna, [&](auto& c) { c.NumberFormat = psFormato; });
}

void PaginaRighe::TitoloColonna(const vb::Variant& pvColonna, const std::string& psTitolo) {
  if (!griglia_) return;
  for (int i = 0; i < griglia_->NumColonne(); ++i)
    if ((pvColonna.IsNumber() && pvColonna.ToLong() == i) || Uguale(griglia_->Colonna(i).DataField, pvColonna.ToString().c_str()))
      griglia_->Colonna(i).Caption = psTitolo;
  griglia_->ColonnaCambiata();
}

int PaginaRighe::TipoColonna(const std::string& col) const {
  dati::Recordset* rs = Recordset();
  if (!rs) return -1;
  const int f = rs->Indice(col);
  return f < 0 ? -1 : static_cast<int>(rs->Campo(f).tipo);
}

std::string PaginaRighe::TestoDa(const CampoRiga& c, const vb::Variant& v) const {
  if (v.IsEmpty() || v.IsNull()) return {};
  if (v.IsDate()) return v.ToDate().ToDateText();
  if (!c.osMaschera.empty() && v.IsNumber()) return vb::FunzioniComuni::Istanza().Formatta(v, c.osMaschera);
  if (v.VarType() == vb::vbDouble || v.VarType() == vb::vbSingle) return vb::TestoCampo(v);
  if (v.IsNumber()) {
    // the Italian comma, no exponent
    std::string s = vb::FunzioniComuni::Istanza().ValoreSql(v, vb::vbDouble);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
  }
  return v.ToString();
}

// A field is its table's column: the rows may also show another table's
// column of the same name, or this one under another name.
std::string PaginaRighe::CampoDi(const std::string& psColonna) const {
  return tabella_.empty() ? psColonna : tabella_ + "." + psColonna;
}

void PaginaRighe::MostraRiga() {
  dati::Recordset* rs = Recordset();
  ++mostrate_;
  inMostra_ = true;
  for (auto& c : campi_) {
    std::string t;
    if (rs && !rs->NessunaCorrente()) {
      for (size_t i = 0; i < c->parti.size(); ++i) {
        if (i) t += c->sep;
        const std::string col = CampoDi(c->parti[i]);
        t += TestoDa(*c, rs->Indice(col) >= 0 ? rs->Leggi(col) : vb::Variant());
      }
      if (c->parti.size() > 1 && vb::Trim(vb::Replace(t, c->sep, "")).empty()) t.clear();
    }
    c->ctrl->SetText(t);
    c->testoMostrato = t;
    if (c->ctrl->BackColor() == coloreErrore_) c->ctrl->SetBackColor(coloreSfondo_);
  }
  inMostra_ = false;
  chiaviAperte_ = false;
  BloccaChiavi();
  selezione_.clear();
  Dopo(OperazioneRighe::RigaMostrata);
  AggiornaContatore();
}

void PaginaRighe::Azzera() {
  ++mostrate_;
  inMostra_ = true;
  for (auto& c : campi_) {
    if (c->oiKeyFisso != 2) c->ctrl->SetText(c->osAzzCampo);
    c->testoMostrato = c->ctrl->Text();
    if (c->ctrl->BackColor() == coloreErrore_) c->ctrl->SetBackColor(coloreSfondo_);
  }
  inMostra_ = false;
}

void PaginaRighe::CambiaStato(int piNuovo) {
  const int prima = stato_;
  stato_ = piNuovo;
  chiaviAperte_ = false;
  BloccaChiavi();
  if (prima != piNuovo) Dopo(OperazioneRighe::StatoCambiato, {.array = {vb::Variant(piNuovo)}});
}

vb::Variant PaginaRighe::VarDati(int) {
  std::vector<std::string> esclusi;
  if (ProtFormLinPag* p = Prot(); p && Abil(OperazioneRighe::Modifiche)) {
    vb::Variant rit = "";
    std::vector<vb::Variant> arr;
    Risposta r;
    try {
      r = p->PersLPaPri(OperazioneRighe::Modifiche, rit, arr);
    } catch (const vb::Errore& e) {
      Messaggio(ErroreDaMostrare(e), e);
    }
    if (r.Fermata()) return r.Motivo();
    const std::string s = rit.IsEmpty() || rit.IsNull() ? std::string() : rit.ToString();
    if (s.rfind("N-", 0) == 0)
      for (const std::string& n : vb::Split(s.substr(2), ",")) esclusi.push_back(vb::Trim(n));
  }
  std::string cambiati;
  for (const auto& c : campi_) {
    bool escluso = false;
    for (const auto& e : esclusi)
      if (Uguale(e, c->osNome.c_str())) escluso = true;
    if (escluso) continue;
    if (c->ctrl->Text() != c->testoMostrato) cambiati += (cambiati.empty() ? "" : ",") + c->osNome;
  }
  return cambiati;
}

bool PaginaRighe::ValoreDa(const CampoRiga& c, std::vector<std::pair<std::string, vb::Variant>>& out,
                           std::string& psMotivo) const {
  // What cannot be seen around a pasted value (a spreadsheet cell's tab, a
  // line end) is not read: the box shows the value alone. A note of
  // several lines keeps its own.
  const std::string testo = c.ctrl->MultiLine() ? vb::Trim(c.ctrl->Text()) : vb::PulisciDigitato(c.ctrl->Text());
  // A box of one column is its text as it is; a composite is split.
  std::vector<std::string> pezzi;
  if (c.parti.size() > 1) {
    pezzi = testo.empty() ? std::vector<std::string>(c.parti.size()) : vb::Split(testo, c.sep);
    if (pezzi.size() != c.parti.size()) {
      psMotivo = messaggi::Testo(MsgComandiLista::ValoreNonValido, {c.Nome(), testo});
      return false;
    }
    for (std::string& p : pezzi) p = vb::Trim(p);
  }
  for (size_t i = 0; i < c.parti.size(); ++i) {
    const std::string& t = pezzi.empty() ? testo : pezzi[i];
    const std::string& col = c.parti[i];
    if (t.empty()) {
      out.emplace_back(col, vb::Variant(vb::Null));
      continue;
    }
    const int tipoCol = TipoColonna(col);
    const bool numero = c.oiTipoNum > 0 || tipoCol == static_cast<int>(dati::TipoCampo::Byte) ||
                        tipoCol == static_cast<int>(dati::TipoCampo::Intero) ||
                        tipoCol == static_cast<int>(dati::TipoCampo::Lungo) ||
                        tipoCol == static_cast<int>(dati::TipoCampo::Importo) ||
                        tipoCol == static_cast<int>(dati::TipoCampo::Doppio);
    if (tipoCol == static_cast<int>(dati::TipoCampo::Data)) {
      vb::Date d;
      if (!vb::LeggiDataDigitata(t, d)) {
        psMotivo = messaggi::Testo(MsgComandiLista::DataNonValida, {c.Nome(), t});
        return false;
      }
      out.emplace_back(col, d);
    } else if (numero) {
      vb::NumeroDigitato n;
      bool ok = vb::LeggiNumeroDigitato(t, n);
      const double v = n.valore;
      const int interi = n.intere, decimali = n.decimali;
      const bool neg = n.negativo;
      const double dim = c.odDim.ToDouble();
      if (ok && dim != 0) {
        const int maxInt = static_cast<int>(std::floor(std::fabs(dim)));
        const int maxDec = static_cast<int>(std::lround((std::fabs(dim) - maxInt) * 10));
        if (interi > maxInt || decimali > maxDec || (neg && dim > 0)) ok = false;
      }
      const bool intero = c.oiTipoNum == kNumIntero || c.oiTipoNum == kNumLungo ||
                          tipoCol == static_cast<int>(dati::TipoCampo::Intero) ||
                          tipoCol == static_cast<int>(dati::TipoCampo::Lungo) ||
                          tipoCol == static_cast<int>(dati::TipoCampo::Byte);
      if (ok && intero && (decimali > 0 || std::fabs(v) > 2147483647.0)) ok = false;
      if (ok && (c.oiTipoNum == kNumIntero || tipoCol == static_cast<int>(dati::TipoCampo::Intero)) &&
          std::fabs(v) > 32767)
        ok = false;
      if (!ok) {
        psMotivo = messaggi::Testo(MsgComandiLista::ValoreNonValido, {c.Nome(), t});
        return false;
      }
      if (intero) out.emplace_back(col, static_cast<int32_t>(v));
      else if (tipoCol == static_cast<int>(dati::TipoCampo::Importo)) out.emplace_back(col, vb::Currency::FromDouble(v));
      else out.emplace_back(col, v);
    } else {
      // The same rule as the header's boxes: what one engine would refuse
      // or the print cut short is refused here, before anything is written.
      if (!vb::TestoMemorizzabile(t)) {
        psMotivo = messaggi::Testo(MsgComandiLista::CaratteriNonValidi, {c.Nome()});
        return false;
      }
      // a text's size is its longest length (characters, not bytes)
      const double dim = c.odDim.ToDouble();
      if (dim > 0) {
        size_t caratteri = 0;
        for (unsigned char ch : t) caratteri += (ch & 0xC0) != 0x80;
        if (caratteri > static_cast<size_t>(dim)) {
          psMotivo =
              messaggi::Testo(MsgComandiLista::TestoTroppoLungo, {c.Nome(), std::to_string(static_cast<long>(dim))});
          return false;
        }
      }
      out.emplace_back(col, t);
    }
  }
  return true;
}

std::string PaginaRighe::VerificaRiga(bool pbMostra) {
  std::string primo;
  for (const auto& c : campi_) {
    std::vector<std::pair<std::string, vb::Variant>> v;
    std::string motivo;
    bool ok = ValoreDa(*c, v, motivo);
    if (ok && c->oiObblig) {
      bool vuoto = true;
      for (const auto& [n, x] : v)
        if (!x.IsNull()) vuoto = false;
      if (vuoto) {
        ok = false;
        motivo = messaggi::Testo(MsgComandiLista::Obbligatorio, {c->Nome()});
      }
    }
    if (!ok) {
      c->ctrl->SetBackColor(coloreErrore_);
      if (primo.empty()) primo = motivo;
    } else if (c->ctrl->BackColor() == coloreErrore_) {
      c->ctrl->SetBackColor(coloreSfondo_);
    }
  }
  if (pbMostra && !primo.empty()) Messaggio(primo);
  return primo;
}

vb::Variant PaginaRighe::ValoreCampo(const std::string& psColonna) {
  CampoRiga& c = Campi(psColonna);
  std::vector<std::pair<std::string, vb::Variant>> v;
  std::string motivo;
  if (!ValoreDa(c, v, motivo)) {
    c.ctrl->SetBackColor(coloreErrore_);
    return {};
  }
  if (c.ctrl->BackColor() == coloreErrore_) c.ctrl->SetBackColor(coloreSfondo_);
  if (v.size() == 1) return v[0].second;
  return vb::Trim(c.ctrl->Text());
}

void PaginaRighe::CampoGotFocus(ui::Controllo& c) {
  c.SetSelStart(0);
  c.SetSelLength(static_cast<int>(c.Text().size()));
}

void PaginaRighe::CampoLostFocus(ui::Controllo& c) {
  for (auto& f : campi_)
    if (f->ctrl == &c) (void)ValoreCampo(f->osNome);
}

// ---------------------------------------------------------------- commands

std::string PaginaRighe::EseguiTasto(const std::string& psKey) {
  std::string r;
  try {
    if (Uguale(psKey, "Salva")) r = Salva();
    else if (Uguale(psKey, "Nuovo")) {
      r = LasciaRiga();
      if (r.empty()) r = Nuovo();
    } else if (Uguale(psKey, "Cancella")) r = Cancella();
    else if (Uguale(psKey, "Annulla")) r = Annulla();
    else if (Uguale(psKey, "Duplica")) {
      if (abilRW_ != 1) return messaggi::Testo(MsgComandiLista::PaginaSolaLettura);
      std::vector<std::string> testi;
      for (auto& c : campi_) testi.push_back(c->ctrl->Text());
      r = LasciaRiga();
      if (r.empty()) r = Nuovo();
      if (r.empty())
        for (size_t i = 0; i < campi_.size(); ++i)
          if (campi_[i]->oiChiave != 1) campi_[i]->ctrl->SetText(testi[i]);
    } else if (Uguale(psKey, "VarKey")) {
      r = VarKey();
    } else if (Uguale(psKey, "Trova")) {
      r = Trova();
    } else if (Uguale(psKey, "Cerca")) {
      r = Cerca(form_ && form_->Esiste("txtCerca") ? form_->C("txtCerca").Text() : std::string());
    } else if (Uguale(psKey, "Chiudi")) {
      if (ProtFormLinPag* p = Prot()) p->ChiudiFrm();
    } else if (Uguale(psKey, "Menu")) {
      if (ProtFormLinPag* p = Prot()) p->MenuFrm();
    } else if (Uguale(psKey, "Punta")) {
      dati::Recordset* rs = Recordset();
      if (ProtFormLinPag* p = Prot(); p && rs && stato_ == 1 && !rs->NessunaCorrente()) p->SetovfrmBookmark(rs->Bookmark());
    } else if (Uguale(psKey, "Aggiorna")) {
      if (!Uguale(ovLeggiPar("AggNoSalva").ToString(), "S")) r = LasciaRiga();
      if (r.empty()) {
        if (stato_ == 2) CambiaStato(1);
        Riposiziona();
      }
    } else {
      r = Muovi(psKey);
    }
  } catch (const vb::Errore& e) {
    r = ErroreDaMostrare(e);
    Messaggio(r, e);
  }
  AggiornaContatore();
  return r;
}

std::string PaginaRighe::LasciaRiga() {
  if (VarDati(-1).ToString().empty()) return Lasciata(true);
  if (Uguale(ovLeggiPar("MsgAnn").ToString(), "N")) return Lasciata(false);
  const int r = vb::MsgBox(messaggi::Testo(MsgComandiLista::RigaModificata), vb::vbYesNoCancel | vb::vbQuestion);
  if (r == vb::vbCancel) return messaggi::Testo(MsgComandiLista::OperazioneAnnullata);
  if (r == vb::vbYes) {
    std::string s = Salva();
    return s.empty() ? Lasciata(true) : s;
  }
  return Lasciata(false);
}

std::string PaginaRighe::Lasciata(bool pbTenuta) {
  ProtFormLinPag* p = Prot();
  if (!p) return {};
  const EsitoRigaLasciata e = p->RigaLasciata(pbTenuta);
  if (e == EsitoRigaLasciata::Rimasta) return messaggi::Testo(MsgComandiLista::OperazioneAnnullata);
  dati::Recordset* rs = Recordset();
  if (e == EsitoRigaLasciata::Riscritta && stato_ == 1 && rs && !rs->NessunaCorrente()) {
    // The row's values as the table holds them again: what a move shows
    // next, or "Annulla" puts back in the boxes.
    if (rs->InModifica()) rs->CancelUpdate();
    if (!RileggiCorrente(*rs)) Rileggi();
  }
  return {};
}

bool PaginaRighe::RileggiCorrente(dati::Recordset& rs) {
  const std::string chiave = CriterioChiave(true);
  bool riletta = false;
  inMostra_ = true;
  try {
    riletta = !chiave.empty() && rs.RileggiCorrente(chiave);
    if (riletta && dati_) dati_->Riposizionato();
  } catch (...) {
    inMostra_ = false;
    throw;
  }
  inMostra_ = false;
  return riletta;
}

std::string PaginaRighe::Muovi(const std::string& psKey) {
  dati::Recordset* rs = Recordset();
  if (!rs) return messaggi::Testo(MsgComandiLista::NessunaRiga);
  long dest;
  const long tot = rs->RecordCount();
  const long pos = stato_ == 2 ? tot : rs->AbsolutePosition();
  if (Uguale(psKey, "Inizio")) dest = 0;
  else if (Uguale(psKey, "Fine")) dest = tot - 1;
  else if (Uguale(psKey, "Precedente")) dest = pos - 1;
  else if (Uguale(psKey, "Successiva") || Uguale(psKey, "Successivo")) dest = pos + 1;
  else if (Uguale(psKey, "PageUp")) dest = pos - 20;
  else if (Uguale(psKey, "PageDown")) dest = pos + 20;
  else if (Uguale(psKey, "VaiA")) {
    ProtFormLinPag* p = Prot();
    const std::string b = p ? p->ovfrmBookmark() : std::string();
    if (b.empty()) return messaggi::Testo(MsgComandiLista::NessunaRigaMemorizzata);
    std::string r = LasciaRiga();
    if (!r.empty()) {
      // Kept on the row being edited: a row the user clicked to come here
      // is no longer the one picked.
      if (griglia_) griglia_->AnnullaScelta();
      return r;
    }
    if (stato_ == 2) rs->CancelUpdate();
    rs->SetBookmark(b);
    if (dati_) dati_->Riposizionato();
    CambiaStato(1);
    MostraRiga();
    return {};
  } else {
    return {};  // not a page command
  }
  if (tot == 0) return {};
  dest = std::clamp(dest, 0L, tot - 1);
  if (dest == pos && stato_ == 1) return {};
  std::string r = LasciaRiga();
  if (!r.empty()) return r;
  PortaSullaRiga(*rs, dest);
  // The row moved to is the one picked now: rows selected before would
  // otherwise be what the next command deletes or cuts.
  selezione_.clear();
  if (griglia_) griglia_->CambiaSelezione({});
  return {};
}

void PaginaRighe::PortaSullaRiga(dati::Recordset& rs, long dest) {
  if (rs.InModifica()) rs.CancelUpdate();
  rs.SetAbsolutePosition(dest);
  if (dati_) dati_->Riposizionato();
  CambiaStato(1);
  MostraRiga();
}

std::string PaginaRighe::VarKey() {
  if (abilRW_ != 1) return messaggi::Testo(MsgComandiLista::PaginaSolaLettura);
  // A new row's key is open already.
  if (stato_ != 1) return {};
  ui::Controllo* primo = nullptr;
  for (const auto& c : campi_)
    if (c->oiChiave == 1 && c->oiKeyFisso != 2 && c->ctrl) {
      primo = c->ctrl;
      break;
    }
  if (!primo) return messaggi::Testo(MsgComandiLista::NessunCampoChiave);
  chiaviAperte_ = true;
  BloccaChiavi();
  if (primo->PuoFuoco()) primo->SetFocus();
  CampoGotFocus(*primo);
  return {};
}

std::string PaginaRighe::Trova() {
  if (form_ && form_->Esiste("FraCerca")) {
    form_->C("FraCerca").SetVisible(true);
    if (form_->Esiste("txtCerca"))
      if (ui::Controllo& t = form_->C("txtCerca"); t.PuoFuoco()) t.SetFocus();
    return {};
  }
  const std::string testo =
      vb::InputBox(messaggi::Testo(MsgComandiLista::TestoDaCercare), messaggi::Testo(MsgComandiLista::TitoloTrova));
  if (vb::Trim(testo).empty()) return messaggi::Testo(MsgComandiLista::OperazioneAnnullata);
  return Cerca(testo);
}

std::string PaginaRighe::Cerca(const std::string& psTesto) {
  const std::string cerca = vb::Trim(psTesto);
  dati::Recordset* rs = Recordset();
  if (cerca.empty()) return messaggi::Testo(MsgComandiLista::NessunValoreDaCercare);
  // The first row after the current one (from the top on a new row) whose
  // cell in the grid's current column begins with the text; -1 none.
  auto trova = [&]() -> long {
    if (!rs || !griglia_ || griglia_->NumColonne() == 0) return -1;
    const int col = std::clamp(griglia_->Col(), 0, griglia_->NumColonne() - 1);
    const long tot = rs->RecordCount();
    const long da = stato_ == 2 || rs->NessunaCorrente() ? 0 : rs->AbsolutePosition() + 1;
    for (long r = da; r < tot; ++r) {
      const std::string t = griglia_->TestoCella(r, col);
      if (t.size() >= cerca.size() && vb::StrComp(t.substr(0, cerca.size()), cerca, vb::vbTextCompare) == 0) return r;
    }
    return -1;
  };
  long dest = trova();
  if (dest >= 0) {
    std::string r = LasciaRiga();
    if (!r.empty()) return r;
    // Saving the row left may have moved the rows: the search runs again.
    dest = trova();
  }
  if (dest < 0) {
    Messaggio(messaggi::Testo(MsgComandiLista::ValoreNonTrovato));
    return messaggi::Testo(MsgComandiLista::ValoreNonTrovato);
  }
  PortaSullaRiga(*rs, dest);
  return {};
}

std::string PaginaRighe::Nuovo() {
  if (abilRW_ != 1) return messaggi::Testo(MsgComandiLista::PaginaSolaLettura);
  dati::Recordset* rs = Recordset();
  vb::Variant rit = "";
  std::vector<vb::Variant> arr;
  std::string motivo;
  if (!Prima(OperazioneRighe::Nuovo, rit, arr, motivo)) return motivo;
  if (rs && stato_ == 1 && !rs->NessunaCorrente()) segnoPrimaNuovo_ = rs->Bookmark();
  Azzera();
  // The window's after-hook sees the row it fills as the new row it is
  // (a lot row proposes the quantity still missing only to a new row).
  const int prima = stato_;
  stato_ = 2;
  chiaviAperte_ = false;
  BloccaChiavi();
  Dopo(OperazioneRighe::Nuovo, rit, {vb::Variant(0), vb::Variant(true)});
  // What the window's after-hook wrote are the new row's defaults, not the
  // user's changes: leaving an untouched new row asks nothing.
  for (auto& c : campi_) c->testoMostrato = c->ctrl->Text();
  selezione_.clear();
  if (prima != 2) Dopo(OperazioneRighe::StatoCambiato, {.array = {vb::Variant(2)}});
  MettiInVista();
  if (ui::Controllo* c = CtrlIniziale(); c && c->PuoFuoco()) c->SetFocus();
  return {};
}

std::string PaginaRighe::Salva() {
  if (abilRW_ != 1) return messaggi::Testo(MsgComandiLista::PaginaSolaLettura);
  dati::Recordset* rs = Recordset();
  if (!rs) return messaggi::Testo(MsgComandiLista::NessunaRiga);
  if (stato_ == 1 && VarDati(-1).ToString().empty()) return {};
  const int statoIniziale = stato_;
  vb::Variant rit = "";
  std::vector<vb::Variant> arr;
  std::string motivo;
  auto fine = [&](const std::string& m) {
    vb::Variant r = m;
    Dopo(OperazioneRighe::Salva, r, {vb::Variant(m.empty())});
    return m;
  };
  // A hook may run a command of the page meanwhile ("Annulla", a move):
  // the row on the boxes is then no longer the one being saved, and the
  // save stops without writing.
  const unsigned long mostrate = mostrate_;
  const std::string segno = stato_ == 1 && !rs->NessunaCorrente() ? rs->Bookmark() : std::string();
  auto cambiata = [&] {
    if (stato_ != statoIniziale || mostrate_ != mostrate) return true;
    dati::Recordset* ora = Recordset();
    if (ora != rs) return true;
    return stato_ == 1 && (rs->NessunaCorrente() || rs->Bookmark() != segno);
  };
  if (!Prima(OperazioneRighe::Salva, rit, arr, motivo)) return fine(motivo);
  if (cambiata()) return fine(messaggi::Testo(MsgComandiLista::OperazioneAnnullata));
  rit = "";
  if (!Prima(OperazioneRighe::VerificaCampi, rit, arr, motivo)) return fine(motivo);
  if (cambiata()) return fine(messaggi::Testo(MsgComandiLista::OperazioneAnnullata));
  motivo = VerificaRiga(true);
  if (!motivo.empty()) return fine(motivo);
  rit = "";
  if (!Prima(OperazioneRighe::ScritturaRiga, rit, arr, motivo)) return fine(motivo);
  if (cambiata()) return fine(messaggi::Testo(MsgComandiLista::OperazioneAnnullata));
  std::vector<std::pair<std::string, vb::Variant>> valori;
  for (const auto& c : campi_)
    if (!ValoreDa(*c, valori, motivo)) return fine(motivo);
  try {
    if (stato_ == 2) rs->AddNew();
    else rs->Edit();
    for (const auto& [col, v] : valori)
      if (rs->Indice(CampoDi(col)) >= 0) rs->Scrivi(CampoDi(col), v);
    rs->Update();
  } catch (const vb::Errore& e) {
    if (rs->InModifica()) rs->CancelUpdate();
    // A document no longer this program's, a company file another program
    // held past the wait (no row of another user's), the server lost: what
    // happened, as the data layer told it.
    if (dati::CausaPerUtente(e)) {
      motivo = e.Description();
    } else {
      switch (e.Number()) {
        // A server's other refusals (a check, a foreign key) are told as
        // the server told them.
        case dati::ErrChiaveDuplicata: motivo = messaggi::Testo(MsgComandiLista::RigaDuplicata); break;
        case dati::ErrRigaCambiata: motivo = messaggi::Testo(MsgComandiLista::RigaCambiata); break;
        case dati::ErrBloccato: motivo = messaggi::Testo(MsgComandiLista::RigaBloccata); break;
        default: motivo = ErroreDaMostrare(e);
      }
    }
    Messaggio(motivo, e);
    return fine(motivo);
  }
  const bool eraCambiato = cambiato_;
  cambiato_ = true;
  rs->VaiUltimoMod();
  std::vector<std::string> mostrati;
  for (auto& c : campi_) {
    mostrati.push_back(c->testoMostrato);
    c->testoMostrato = c->ctrl->Text();
  }
  if (dati_) {
    // The grid follows the row written: the save's own move, which must
    // not show the row or end the new row before the after-hooks run.
    inMostra_ = true;
    try {
      dati_->Riposizionato();
    } catch (...) {
      inMostra_ = false;
      throw;
    }
    inMostra_ = false;
  }
  chiaviAperte_ = false;
  BloccaChiavi();
  rit = "";
  Risposta dopo = Dopo(OperazioneRighe::ScritturaRiga, rit);
  if (!dopo.Fermata()) {
    rit = "";
    dopo = Dopo(OperazioneRighe::VerificaCampi, rit);
  }
  if (dopo.Fermata()) {
    cambiato_ = eraCambiato;
    const std::string detto = vb::Trim(dopo.Motivo());
    RipristinaScrittura(statoIniziale, segno, mostrati);
    return fine(detto.empty() || vb::Variant(detto).IsNumeric() ? messaggi::Testo(MsgComandiLista::RigaNonSalvata)
                                                                : detto);
  }
  fine("");
  if (stato_ == 2) {
    // Read before the change of state: the window's hook on it may switch
    // the insertion off, and the rows it moved must still be read again.
    const bool inPosizione = insModo_ == 1;
    CambiaStato(1);
    if (inPosizione) {
      // the rows in the table's order again, the new one where it belongs
      Riposiziona();
      MettiInVista();
    } else {
      RileggiNuova();
    }
  }
  return {};
}

std::string PaginaRighe::CriterioChiave(bool pbNellaQuery) const {
  dati::Recordset* rs = Recordset();
  std::string criterio;
  if (!rs || (rs->NessunaCorrente() && !rs->InModifica())) return criterio;
  const auto& fc = vb::FunzioniComuni::Istanza();
  for (const auto& c : campi_) {
    const int i = c->oiChiave != 1 || c->parti.size() != 1 ? -1 : rs->Indice(c->osNome);
    if (i < 0) continue;
    const vb::Variant v = rs->Leggi(c->osNome);
    if (v.IsNull() || v.IsEmpty()) continue;
    std::string nome = c->osNome;
    if (pbNellaQuery) {
      // In the query's own terms: its joins may share the column's name.
      const dati::ColonnaUscita& col = rs->Campo(i);
      if (col.qualificatore.empty() || col.colonnaBase.empty()) return {};
      nome = col.qualificatore + "." + col.colonnaBase;
    }
    const int tipo = v.IsDate() ? vb::vbDate : v.IsNumber() ? vb::vbDouble : vb::vbString;
    criterio += (criterio.empty() ? "" : " And ") + nome + " = " + fc.ValoreSql(v, tipo);
  }
  return criterio;
}

void PaginaRighe::RileggiNuova() {
  dati::Recordset* rs = Recordset();
  if (!rs) return;
  // The row as the table gives it: the columns the window's query joins
  // (a description, an account, the lot's data) were not written by the
  // page. The boxes already hold the row: nothing is shown again.
  const std::string criterio = CriterioChiave();
  if (criterio.empty()) return;
  if (nuoveInFondo_) {
    // The new row is the last of the order, where the save left it: read
    // alone, by its key, the save costs the same on a long list as on a
    // short one.
    if (RileggiCorrente(*rs)) return;
  }
  const long pos = rs->AbsolutePosition();
  // The grid's move to its first row on the new rows is no row chosen by
  // the user: showing that row would overwrite the saved row's boxes (its
  // line number, which the next insertion counts from).
  inMostra_ = true;
  try {
    rs->Requery();
    if (dati_) dati_->SetRecordset(rs);
    if (rs->RecordCount() > 0) {
      rs->FindFirst(criterio);
      if (rs->NoMatch()) rs->SetAbsolutePosition(std::clamp(pos, 0L, rs->RecordCount() - 1));
      if (dati_) dati_->Riposizionato();
    }
  } catch (...) {
    inMostra_ = false;
    throw;
  }
  inMostra_ = false;
}

void PaginaRighe::RipristinaScrittura(int piStato, const std::string& psSegno,
                                      const std::vector<std::string>& pvMostrati) {
  dati::Recordset* rs = Recordset();
  if (!rs) return;
  std::vector<std::string> testi;
  for (const auto& c : campi_) testi.push_back(c->ctrl->Text());
  if (rs->InModifica()) rs->CancelUpdate();
  rs->Requery();
  if (dati_) dati_->SetRecordset(rs);
  if (ProtFormLinPag* p = Prot()) p->DatRefresh();
  // Back on the row being saved (a stored one), or where the new one was
  // started; the table's rows are those of before the save.
  const std::string& segno = piStato == 1 ? psSegno : segnoPrimaNuovo_;
  try {
    if (!segno.empty()) rs->SetBookmark(segno);
  } catch (const vb::Errore&) {
    // The row is gone (deleted meanwhile): the first row below takes its place.
  }
  if (rs->NessunaCorrente() && rs->RecordCount() > 0) rs->MoveFirst();
  inMostra_ = true;
  try {
    if (dati_) dati_->Riposizionato();
  } catch (...) {
    inMostra_ = false;
    throw;
  }
  inMostra_ = false;
  if (piStato == 1 && !rs->NessunaCorrente()) MostraRiga();
  stato_ = piStato;
  // The boxes hold what was typed; what they are compared with is the row
  // as stored (a new row's defaults), so the edits are still pending.
  inMostra_ = true;
  for (size_t i = 0; i < campi_.size(); ++i) {
    campi_[i]->ctrl->SetText(testi[i]);
    if (piStato == 2 && i < pvMostrati.size()) campi_[i]->testoMostrato = pvMostrati[i];
  }
  inMostra_ = false;
  BloccaChiavi();
}

std::string PaginaRighe::Annulla() {
  dati::Recordset* rs = Recordset();
  if (!rs) return messaggi::Testo(MsgComandiLista::NessunaRiga);
  if (!VarDati(-1).ToString().empty() && !Uguale(ovLeggiPar("MsgAnn").ToString(), "N") &&
      vb::MsgBox(messaggi::Testo(MsgComandiLista::AnnullareModificheRiga), vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
    return messaggi::Testo(MsgComandiLista::OperazioneAnnullata);
  if (std::string r = Lasciata(false); !r.empty()) return r;
  if (stato_ == 2) {
    if (rs->InModifica()) rs->CancelUpdate();
    if (rs->RecordCount() == 0) {
      Azzera();
      Dopo(OperazioneRighe::Annulla);
      return {};
    }
    try {
      if (!segnoPrimaNuovo_.empty()) rs->SetBookmark(segnoPrimaNuovo_);
    } catch (const vb::Errore&) {
      rs->MoveFirst();
    }
    if (rs->NessunaCorrente()) rs->MoveFirst();
    if (dati_) dati_->Riposizionato();
    CambiaStato(1);
  }
  MostraRiga();
  Dopo(OperazioneRighe::Annulla);
  return {};
}

std::string PaginaRighe::Cancella() {
  if (abilRW_ != 1) return messaggi::Testo(MsgComandiLista::PaginaSolaLettura);
  dati::Recordset* rs = Recordset();
  if (!rs) return messaggi::Testo(MsgComandiLista::NessunaRiga);
  // The rows selected in the grid, when the window has not named others.
  if (selezione_.empty() && griglia_ && stato_ == 1) selezione_ = griglia_->SelBookmarks();
  if (stato_ == 2 && selezione_.empty()) {
    SetovLeggiPar("MsgAnnPrec", ovLeggiPar("MsgAnn"));
    return Annulla();
  }
  if (selezione_.empty()) {
    if (rs->NessunaCorrente()) return messaggi::Testo(MsgComandiLista::NessunaRigaDaCancellare);
    selezione_.push_back(rs->Bookmark());
  } else if (selezione_.size() == 1 && (rs->NessunaCorrente() || rs->Bookmark() != selezione_.front())) {
    // The one row picked is the current one for the window's hooks, which
    // read "the line" from the page.
    const std::string segno = selezione_.front();
    try {
      rs->SetBookmark(segno);
    } catch (const vb::Errore&) {
      selezione_.clear();
      return messaggi::Testo(MsgComandiLista::NessunaRigaDaCancellare);
    }
    if (dati_) dati_->Riposizionato();
    MostraRiga();
    selezione_ = {segno};
  }
  if (ProtFormLinPag* p = Prot()) {
    const Risposta r = p->CancellaAmmessa();
    if (r.Fermata()) {
      selezione_.clear();
      return r.Motivo().empty() ? messaggi::Testo(MsgComandiLista::OperazioneAnnullata) : r.Motivo();
    }
  }
  const std::string domanda =
      selezione_.size() == 1 ? messaggi::Testo(MsgComandiLista::CancellareLaRiga)
                             : messaggi::Testo(MsgComandiLista::CancellareRighe, {std::to_string(selezione_.size())});
  if (!Uguale(ovLeggiPar("MsgCanc").ToString(), "N") && vb::MsgBox(domanda, vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
    return messaggi::Testo(MsgComandiLista::OperazioneAnnullata);
  vb::Variant rit = "";
  std::vector<vb::Variant> arr;
  std::string motivo;
  if (!Prima(OperazioneRighe::Cancella, rit, arr, motivo)) {
    vb::Variant r = motivo;
    Dopo(OperazioneRighe::Cancella, r);
    return motivo;
  }
  // The hook may have added rows (lines that go with the selected ones).
  const std::vector<std::string> righe = selezione_;
  long ultima = 0;
  for (const std::string& b : righe) {
    rs->SetBookmark(b);
    if (dati_) dati_->Riposizionato();
    ultima = rs->AbsolutePosition();
    rit = "";
    if (!Prima(OperazioneRighe::CancellaRiga, rit, arr, motivo)) break;
    try {
      rs->Delete();
    } catch (const vb::Errore& e) {
      motivo = ErroreDaMostrare(e);
      Messaggio(motivo, e);
      break;
    }
    cambiato_ = true;
    rit = "";
    Dopo(OperazioneRighe::CancellaRiga, rit);
  }
  selezione_.clear();
  if (griglia_) griglia_->CambiaSelezione({});
  vb::Variant r = motivo;
  Dopo(OperazioneRighe::Cancella, r);
  if (rs->RecordCount() == 0) {
    if (dati_) dati_->Riposizionato();
    Nuovo();
    return motivo;
  }
  rs->SetAbsolutePosition(std::min(ultima, rs->RecordCount() - 1));
  if (dati_) dati_->Riposizionato();
  stato_ = 1;
  MostraRiga();
  return motivo;
}

bool PaginaRighe::Rilette(dati::Recordset& rs) {
  if (rs.InModifica()) rs.CancelUpdate();
  rs.Requery();
  if (dati_) dati_->SetRecordset(&rs);
  // The window lays its columns out again and recounts its totals.
  if (ProtFormLinPag* p = Prot()) p->DatRefresh();
  if (rs.RecordCount() == 0) {
    Nuovo();
    return false;
  }
  return true;
}

void PaginaRighe::Rileggi() {
  dati::Recordset* rs = Recordset();
  if (!rs) return;
  const long pos = rs->AbsolutePosition();
  if (!Rilette(*rs)) return;
  rs->SetAbsolutePosition(std::clamp(pos, 0L, rs->RecordCount() - 1));
  if (dati_) dati_->Riposizionato();
  stato_ = 1;
  MostraRiga();
}

void PaginaRighe::Riposiziona() {
  dati::Recordset* rs = Recordset();
  if (!rs) return;
  // The key of the current row, to find it again.
  const std::string criterio = CriterioChiave();
  const long pos = rs->AbsolutePosition();
  if (!Rilette(*rs)) return;
  bool trovato = false;
  if (!criterio.empty()) {
    rs->FindFirst(criterio);
    trovato = !rs->NoMatch();
  }
  if (!trovato) rs->SetAbsolutePosition(std::clamp(pos, 0L, rs->RecordCount() - 1));
  if (dati_) dati_->Riposizionato();
  stato_ = 1;
  MostraRiga();
}

void PaginaRighe::RigaColCambiata(const vb::Variant&, int, int) {
  // The grid moved to another record: that row is shown (a changed row was
  // dealt with before the move by the commands).
  dati::Recordset* rs = Recordset();
  if (!rs || inMostra_ || rs->InModifica() || rs->NessunaCorrente()) return;
  if (stato_ == 1 && VarDati(-1).ToString().empty()) {
    MostraRiga();
  } else if (stato_ == 2) {
    CambiaStato(1);
    MostraRiga();
  }
  AggiornaContatore();
}

void PaginaRighe::MettiInVista() {
  if (!griglia_ || insModo_ != 1 || insRiga_ < 0) return;
  dati::Recordset* rs = Recordset();
  long pos = insPos_;
  if (stato_ == 1 && rs && !rs->NessunaCorrente()) pos = rs->AbsolutePosition();
  if (pos < 0) return;
  griglia_->Scroll(pos - insRiga_ - griglia_->TopRow(), 0);
}

void PaginaRighe::SelCambiata(int& piCancel) {
  (void)piCancel;
  if (!griglia_) return;
  if (stato_ != 1) {
    selezione_.clear();
    return;
  }
  selezione_ = griglia_->SelBookmarks();
}

void PaginaRighe::Ridimensiona(bool, long, long) {
  if (!griglia_ || !form_) return;
  const long larg = form_->ScaleWidth() - griglia_->Left() * 2;
  if (larg > 0 && larg != griglia_->Width()) griglia_->SetWidth(larg);
}

bool PaginaRighe::PuoChiudere() {
  if (VarDati(-1).ToString().empty()) return Lasciata(true).empty();
  const int r = vb::MsgBox(messaggi::Testo(MsgComandiLista::RigaModificata), vb::vbYesNoCancel | vb::vbQuestion);
  if (r == vb::vbCancel) return false;
  if (r == vb::vbNo) return Lasciata(false).empty();
  return Salva().empty() && Lasciata(true).empty();
}

}  // namespace gridlib
}  // namespace barre
