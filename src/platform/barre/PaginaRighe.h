#pragma once
// The line page: binds a grid, its data control and the window's text
// boxes to the rows of one table, runs the page commands and calls its
// window back around each operation (`PersLPaPri` before, `PersLPaDop`
// after, for the codes the window switched on with `AbilHook`).
//
// Operations and the hooks around them (B before, A after):
// - a row shown: A16;
// - a new row ("Nuovo"): B8, the boxes take the defaults (fixed key parts
//   keep their value), the state becomes 2, A8, then A7 with (0) = 2 when
//   the page was on a stored row;
// - "Salva": B10, B3, the page's own checks, B13, the write, A13, A3, A10
//   with pvRit "" (a refused or failed save: A10 with the reason); a new row
//   stored then gives A7 with (0) = 1 and is read again from the table
//   (without being shown again), so that the columns the window's query
//   joins show. A13 or A3 answering a
//   failure means the window took the write back (its transaction rolled
//   back): the save fails, the rows are read again and the boxes keep what
//   was typed. `EseguiTasto` answers "" or the reason, also when called by
//   a hook from inside the save;
// - "Cancella": the window's CancellaAmmessa (refusals that do not wait
//   for an answer), the question, B17, for every selected row (the current
//   one when none is selected) B19, the delete, A19; then A17 (pvRit ""
//   when all went), and A16 for the row shown after it. One row selected
//   is made current first, so that the window reads the row it deletes;
// - the moves ("Successiva", "PageDown", ...) leave the selected rows: the
//   row arrived at is the one the next command acts on;
// - "Annulla": the stored values again (a new row is dropped), then A4;
// - "VarKey": the key boxes of a stored row (fixed parts excepted) are
//   locked; the command opens them for the row shown and puts the focus on
//   the first, so that the next "Salva" writes the new key (a duplicate
//   key is refused as any save). Leaving the row locks them again;
// - "Trova" shows the window's search frame "FraCerca" (its box
//   "txtCerca"), or asks the text when the window has none; "Cerca" goes to
//   the next row, after the current one, whose grid cell in the current
//   column begins with that text (case not counted), leaving a changed row
//   as any move does; "Valore non trovato" when none;
// - `VarDati` asks B0 first: a stop makes its reason the whole answer;
//   going on with pvRit "N-col,col" leaves those columns out of the
//   comparison.
// Any hook's error is shown and stops the operation like a refusal. Codes
// 6 and 20 are accepted and never called. The codes by name:
// OperazioneRighe.
//
// Our choices: a number box takes digits, at most the declared integer
// digits and decimals (negative only when the size is), with the Italian
// comma; a date box a real day; an empty box writes Null; what does not
// read refuses the save naming the field, its box in the error colour.
// Leaving a changed row (moves, "Aggiorna", closing) asks first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/barre/Barre.h"
#include "platform/barre/ComandiLista.h"
#include "platform/barre/DefCampo.h"
#include "platform/barre/Risposta.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Variant.h"

namespace dati {
class GestDatabase;
class Recordset;
}  // namespace dati
namespace ui {
class Controllo;
class DatiControllo;
class Form;
class Griglia;
}  // namespace ui

namespace barre {

// The operation codes the line page hands its window's hooks. The numbers
// are the protocol the line windows switch on with AbilHook and that a hook
// called by name receives: they never change. Every hook answers a
// Risposta: before, Prosegui lets the operation run and Ferma stops it, its
// reason the answer's ("Operazione annullata" when it gives none;
// Ferma(campo) names the field); after, Ferma says the window took its part
// back and the operation fails, with its reason when it gives one in words.
// A save runs, before, Salva, VerificaCampi, ScritturaRiga, then writes,
// then after ScritturaRiga, VerificaCampi, Salva.
enum class OperazioneRighe : int16_t {
  // Before only, from VarDati: Ferma makes its reason the whole answer (the
  // changes); Prosegui with pvRit "N-col,..." leaves those columns out.
  Modifiche = 0,
  // Before a save, second: the window's checks of the row; after: the row
  // written, the save not yet over (Ferma rolls it back).
  VerificaCampi = 3,
  // After "Annulla": the stored values shown again (a new row dropped).
  Annulla = 4,
  // Switched on by the line windows; the page runs nothing under it.
  NonUsata6 = 6,
  // After: between a stored and a new row; (0) the new state.
  StatoCambiato = 7,
  // Before and after the boxes are cleared for a new row.
  Nuovo = 8,
  // Before a save, first (numbering, codes in error); after, pvRit "" when
  // the row was stored, else the reason.
  Salva = 10,
  // Before a save, last, just ahead of the write (insert or update); after
  // the write (Ferma: the window rolled it back).
  ScritturaRiga = 13,
  // After: a row shown in the boxes.
  RigaMostrata = 16,
  // Before "Cancella" of the selected rows (Ferma keeps them all); after,
  // pvRit "" when all went.
  Cancella = 17,
  // Before and after the deletion of each of those rows (Ferma before keeps
  // that row and the ones after it).
  CancellaRiga = 19,
  // Switched on by the line windows; the page runs nothing under it.
  NonUsata20 = 20,
};

// How a window took the row being edited being left (RigaLasciata).
enum class EsitoRigaLasciata {
  Lasciata,  // nothing more to do
  Riscritta,  // the window wrote the row back as stored before: read it again
  Rimasta,   // it could not give back what it should, and said so: the row stays
};

// What a window with a line page answers it.
class ProtFormLinPag : public ProtFormComlin {
 public:
  virtual Risposta PersLPaPri(OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) = 0;
  virtual Risposta PersLPaDop(OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray) = 0;
  // "Cancella", before its question: a window that refuses the rows to
  // delete (the page's SelBookmarks) whatever the user would answer stops
  // here, having told the user; nothing is asked and no hook runs. The
  // reason becomes the command's ("Operazione annullata" when none).
  virtual Risposta CancellaAmmessa() { return Risposta::Prosegui(); }
  // Every way out of the row being edited (a move, a new row, the close,
  // "Annulla") ends here once its question, if any, is answered:
  // `pbTenuta` false when the row's change is dropped ("No", "Annulla",
  // a move told to ask nothing), true when it was stored or had nothing
  // to ask. A window that keeps rows of its own for the row gives them
  // back, or makes them the row's, here.
  virtual EsitoRigaLasciata RigaLasciata(bool pbTenuta) {
    (void)pbTenuta;
    return EsitoRigaLasciata::Lasciata;
  }
  std::string ColToSourceField(int) override { return {}; }
  // An error the window tells by itself, in its own words, once the
  // command is over (a document no longer this program's, the window
  // closing on it): the page shows nothing of it.
  virtual bool RaccontaDaSe(const vb::Errore& e) const {
    (void)e;
    return false;
  }
};

namespace gridlib {

// A bound field of the page.
class CampoRiga : public ui::Oggetto {
 public:
  std::string osNome;         // column, or "|sep|A|B|C"
  ui::Controllo* ctrl = nullptr;
  std::string osTitolo;       // grid caption
  std::string osColGriglia;   // grid column when it differs
  std::string osDescrizione;  // readable name
  int oiChiave = 0;           // 1 = part of the row key
  int oiTipoNum = -1;         // the numeric kind (gridlib::kNum...), -1 (kNonNumero) not numeric
  int oiKeyFisso = 0;         // 2 = same for every row of the page
  std::string osAzzCampo;     // value of a new row
  vb::Currency odDim;         // n.d: digits, decimals; negative = negatives accepted
  int oiObblig = 0;
  std::string osMaschera;
  std::string osFormatoGriglia;
  int oiNascosto = 0;
  // the parts of a composite and its separator
  std::vector<std::string> parti;
  std::string sep;
  // the text last shown or stored
  std::string testoMostrato;

  std::string Nome() const { return osDescrizione.empty() ? osNome : osDescrizione; }
};

class PaginaRighe : public barre::PaginaRighe {
 public:
  PaginaRighe();
  ~PaginaRighe() override;

  // ---- Barre.h
  vb::Variant ovLeggiPar(const std::string& psNome) const override;
  void SetovLeggiPar(const std::string& psNome, const vb::Variant& pvValore) override;
  int oiAbilRW() const override { return abilRW_; }
  void SetoiAbilRW(int piValore) override;
  std::string TastoPremuto(int piKeyCode) override { return ComandoDelTasto(barra_, piKeyCode); }
  void RecCorrSuTot(std::string& psCorr, std::string& psTot) override;

  // ---- set-up
  void Form(ui::Form& pfrm);
  void BarraStrumenti(ui::Controllo& ptol);
  void Database(dati::GestDatabase& pdb) { db_ = &pdb; }
  void ChiaveDb(const std::string& psConn) { conn_ = psConn; }
  void TestoContaRighe(ui::Controllo& ptxt) { contaRighe_ = &ptxt; }
  void Griglia(ui::Griglia& pdbg);
  void ControlloDati(ui::DatiControllo& pdat);
  void NomeTabella(const std::string& psNome) { tabella_ = psNome; }
  void FormatoData(const std::string& psFormato) { formatoData_ = psFormato; }
  // A field: its box and the row of its values. The row's `n`, `box` and
  // `quando` are for whoever finds the box (Definisci).
  CampoRiga& DefinisciCampo(ui::Controllo& pCtrl, const DefCampo& pDef);
  void Contesto(void*) {}
  void CtrlPrimoCampo(ui::Controllo& p) { primo_ = &p; }
  void CtrlSecondoCampo(ui::Controllo& p) { secondo_ = &p; }
  ui::Controllo* CtrlSecondoCampo() const { return secondo_; }
  void ColoreTesto(long v) { coloreTesto_ = v; }
  void ColoreTestoDisab(long v) { coloreTestoDisab_ = v; }
  void ColoreErrore(long v) { coloreErrore_ = v; }
  void ColoreSfondo(long v) { coloreSfondo_ = v; }
  void AbilHook(OperazioneRighe piCodice, bool pbAbil);
  void OpzioneAvvio(int piOpzione) { opzioneAvvio_ = piOpzione; }
  void ImpImmagini(const std::string& psTipo, ui::Controllo* = nullptr, ui::Controllo* = nullptr) {
    SetovLeggiPar("TipoIcone", psTipo);
  }
  // The text boxes bound to a text column take no more characters than the
  // column holds, nor than the size declared for the field.
  void LimitaTesti();
  // Characters the column of the page's table holds; 0 when unbounded or
  // unknown.
  int LunghezzaColonna(const std::string& psColonna) const;
  // Opens the rows of `psSql` and shows the first (a new row when none).
  void ApriRighe(const std::string& psSql, const vb::Variant& = {}, int = -1, int = 3);
  void ImpPersonal(const std::string& psSql) { ApriRighe(psSql); }

  // ---- state
  // 1 a stored row is current, 2 a new row not stored yet.
  int Stato() const { return stato_; }
  vb::Variant VarDati(int = -1);
  std::string SalvaRiga() { return EseguiTasto("Salva"); }
  // The checks of the current row: "" when it passes, else the first
  // reason, shown to the user too when pbMostra.
  std::string VerificaRiga(bool pbMostra = false);
  bool PuoChiudere();
  int Cambiato() const { return cambiato_ ? 1 : 0; }
  // For windows of the line that write the working tables beside the page
  // (serials): their rows count as changes, so closing commits them or asks
  // before dropping them.
  void SegnaCambiato() { cambiato_ = true; }
  dati::GestRecordset& OggDati() { return rs_; }
  const std::string& ChiaveDati() const { return chiave_; }
  dati::Recordset* Recordset() const;
  CampoRiga& Campi(const std::string& psColonna);
  bool HaCampo(const std::string& psColonna) const;
  const std::vector<std::unique_ptr<CampoRiga>>& Elenco() const { return campi_; }
  // Reads the rows again staying at the same place; Riposiziona goes back
  // to the same row by its key (changes made by SQL meanwhile are seen).
  void Rileggi();
  void Riposiziona();
  void Riposiziona(bool, long = -1, int = 0, long = -1, long = -1) { Riposiziona(); }
  // The legacy's positions after the focus by name, in its order (the kept
  // insert position and row last): Riposiziona(true, {.secondo = 1,
  // .posizione = p, .riga = r}). Like the above, it reads none of them.
  struct OpzRiposiziona {
    long secondo = -1;
    int terzo = 0;
    long posizione = -1;
    long riga = -1;
  };
  void Riposiziona(bool fuoco, const OpzRiposiziona& o) { Riposiziona(fuoco, o.secondo, o.terzo, o.posizione, o.riga); }
  // A window whose new rows, unless inserted at a position, come last in
  // its query's order (numbered after every other) says so: a new row
  // saved is then read again alone, not with all the rows before it.
  void ImpNuoveInFondo(bool v) { nuoveInFondo_ = v; }
  // Insert at a position.
  void ImpInsPosizione(int v) { insModo_ = v; }
  void ImpPosInserimento(long v) { insPos_ = v; }
  void ImpRigaInserimento(long v) { insRiga_ = v; }
  int InsModo() const { return insModo_; }
  void ImpInsModo(int v) { insModo_ = v; }
  long PosInserimento() const { return insPos_; }
  long InsPos() const { return insPos_; }
  void ImpInsPos(long v) { insPos_ = v; }
  long RigaInserimento() const { return insRiga_; }
  // The same three, under the names the line windows use.
  void ImpPermessoA(int v) { insModo_ = v; }
  void ImpPermessoB(long v) { insPos_ = v; }
  void ImpPermessoC(long v) { insRiga_ = v; }
  void ImpInsRiga(long v) { insRiga_ = v; }
  // The rows the user selected (bookmarks); "Cancella" deletes them, or the
  // current row when none is selected.
  // A window may fill it itself; the grid's selection fills it through
  // SelCambiata.
  std::vector<std::string>& SelBookmarks() { return selezione_; }

  // ---- fields
  void CampoGotFocus(ui::Controllo& c);
  void CampoLostFocus(ui::Controllo& c);
  void CampoGotFocus(const std::string& psColonna, const std::string& = {}) { CampoGotFocus(*Campi(psColonna).ctrl); }
  void CampoLostFocus(const std::string& psColonna, const std::string& = {}) { CampoLostFocus(*Campi(psColonna).ctrl); }
  vb::Variant ValoreCampo(const std::string& psColonna);
  void PulisciRiga(int = 0) { Azzera(); }
  ui::Controllo* CtrlIniziale() const { return secondo_ ? secondo_ : primo_; }
  ui::Controllo* CtrlFuoco() const { return CtrlIniziale(); }
  void AbilRW(int v) { SetoiAbilRW(v); }
  void ImpAbilRW(int v) { SetoiAbilRW(v); }
  // The row counter's two texts, after a change of mode.
  void ImpAbilRW(std::string& psCorr, std::string& psTot) { RecCorrSuTot(psCorr, psTot); }
  vb::Variant LeggiVarPagina(const std::string& psNome, int = 12) const { return ovLeggiPar(psNome); }
  void ScriviVarPagina(const std::string& psNome, int, const vb::Variant& pv) { SetovLeggiPar(psNome, pv); }

  // ---- commands
  std::string EseguiTasto(const std::string& psKey);
  std::string EseguiTasto(const std::string& psKey, vb::Variant& pvRis) {
    std::string r = EseguiTasto(psKey);
    pvRis = r;
    return r;
  }

  // ---- grid
  void RigaColCambiata(const vb::Variant& = {}, int = 0, int = 0);
  void RigaColCambiata(const vb::Variant& pv, int pc, int pf, std::string& psCorr, std::string& psTot) {
    RigaColCambiata(pv, pc, pf);
    RecCorrSuTot(psCorr, psTot);
  }
  // The grid's selection changed: its selected rows become the page's
  // (a new row not stored yet keeps none); piCancel is left alone.
  void SelCambiata(int& piCancel);
  // The window was resized: the grid keeps its place and takes the width
  // left to it; the boxes stay where the window put them.
  void Ridimensiona(bool = false, long = 0, long = 0);
  void EventoTimer() {}
  void FormatGriglia(const OpzGriglia& opzioni = {});
  void LargColonna(const vb::Variant& pvColonna, long plLarg, const vb::Variant& = {});
  void NascondiColonna(const vb::Variant& pvColonna, int = 0, int = 0);
  // The number format of a grid column (named as NascondiColonna names it).
  void FormatColonna(const vb::Variant& pvColonna, const std::string& psFormato);
  void TitoloColonna(const vb::Variant& pvColonna, const std::string& psTitolo);

 private:
  bool ColonnaNominata(int i, const vb::Variant& pvColonna) const;
  // Every column ColonnaNominata finds changed, then the grid told once.
  template <class Cambia>
  void CambiaColonne(const vb::Variant& pvColonna, Cambia cambia);
  // The page on row `dest` of `rs`, anything typed on the row left dropped
  // (the caller has saved or refused it already).
  void PortaSullaRiga(dati::Recordset& rs, long dest);
  // The rows read again and handed to the grid, the window told; false,
  // with the page on a new row, when none is left.
  bool Rilette(dati::Recordset& rs);
  ProtFormLinPag* Prot() const;
  bool Abil(OperazioneRighe c) const;
  // Calls a hook; false (with the reason in `psMotivo`) when it stops.
  bool Prima(OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant>& pvArray, std::string& psMotivo);
  // Calls an after-hook: its answer, Ferma when it raised an error.
  Risposta Dopo(OperazioneRighe piOper, vb::Variant& pvRit, std::vector<vb::Variant> pvArray = {});
  // The return value and the array by name, in that order: an operation
  // that hands only its array is Dopo(op, {.array = {v}}).
  struct OpzDopo {
    vb::Variant rit = "";
    std::vector<vb::Variant> array = {};
  };
  Risposta Dopo(OperazioneRighe piOper, const OpzDopo& o) { return Dopo(piOper, o.rit, o.array); }
  Risposta Dopo(OperazioneRighe piOper, const vb::Variant& pvRit = "", std::vector<vb::Variant> pvArray = {}) {
    vb::Variant r = pvRit;
    return Dopo(piOper, r, std::move(pvArray));
  }
  // A write the window's after-hook took back: the rows as the table holds
  // them again, the row being saved still on the boxes as typed.
  // The key of the current row as a criterion ("" without one).
  // The key of the current row as a condition over the fields, or, with
  // `pbNellaQuery`, over the query's own columns ("" when one is computed).
  std::string CriterioChiave(bool pbNellaQuery = false) const;
  // A new row just stored, read again from the table where it stands.
  void RileggiNuova();
  // The current row alone read again by its key, the grid told; false when
  // it could not be (no key, or the query no longer gives it).
  bool RileggiCorrente(dati::Recordset& rs);
  void RipristinaScrittura(int piStato, const std::string& psSegno, const std::vector<std::string>& pvMostrati);
  void MostraRiga();
  void Azzera();
  std::string Nuovo();
  std::string Salva();
  std::string Cancella();
  std::string Annulla();
  std::string Muovi(const std::string& psKey);
  std::string VarKey();
  std::string Trova();
  std::string Cerca(const std::string& psTesto);
  // Locks the key boxes of a stored row unless "VarKey" opened them.
  void BloccaChiavi();
  // Asks about pending changes before leaving the row: "" to go on.
  std::string LasciaRiga();
  // The window told the row is left (ProtFormLinPag::RigaLasciata); the
  // row read again when the window wrote it back. A reason when the row
  // stays.
  std::string Lasciata(bool pbTenuta);
  void CambiaStato(int piNuovo);
  std::string TestoDa(const CampoRiga& c, const vb::Variant& v) const;
  // The value of a box for its column; false with the reason when it does
  // not read.
  bool ValoreDa(const CampoRiga& c, std::vector<std::pair<std::string, vb::Variant>>& out, std::string& psMotivo) const;
  void AggiornaContatore();
  // With an insert position, the grid scrolls so that the row being
  // inserted (or just stored) sits on the grid row asked for.
  void MettiInVista();
  void Messaggio(const std::string& testo) const;
  // The text of error `e`, unless the window tells it by itself.
  void Messaggio(const std::string& testo, const vb::Errore& e) const;
  int TipoColonna(const std::string& col) const;
  std::string CampoDi(const std::string& psColonna) const;

  ui::Form* form_ = nullptr;
  ui::Controllo* barra_ = nullptr;
  ui::Controllo* contaRighe_ = nullptr;
  ui::Griglia* griglia_ = nullptr;
  ui::DatiControllo* dati_ = nullptr;
  ui::Controllo* primo_ = nullptr;
  ui::Controllo* secondo_ = nullptr;
  dati::GestDatabase* db_ = nullptr;
  std::string conn_, tabella_, formatoData_ = "dd/mm/yyyy", sql_;
  std::vector<std::unique_ptr<CampoRiga>> campi_;
  std::vector<bool> hook_ = std::vector<bool>(32, false);
  long coloreTesto_ = 0, coloreTestoDisab_ = 0x808080, coloreErrore_ = 0x0000FF,
       coloreSfondo_ = static_cast<long>(0x80000005);
  int opzioneAvvio_ = 0;
  int abilRW_ = 1;
  int stato_ = 0;
  bool cambiato_ = false;
  int insModo_ = 0;
  bool nuoveInFondo_ = false;
  long insPos_ = -1, insRiga_ = -1;
  std::vector<std::string> selezione_;
  std::string segnoPrimaNuovo_;
  dati::GestRecordset rs_;
  std::string chiave_;
  bool inMostra_ = false;
  // Counts the times the boxes were filled again (a row shown, cleared for
  // a new one): a hook that ran "Annulla" or moved the page inside a save
  // is seen by it.
  unsigned long mostrate_ = 0;
  bool chiaviAperte_ = false;
  std::vector<std::pair<std::string, vb::Variant>> variabili_;
};

}  // namespace gridlib
}  // namespace barre
