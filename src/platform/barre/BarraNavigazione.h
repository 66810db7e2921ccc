#pragma once
// The record-navigation bar of a record window (`ogComPag`): it binds the
// declared boxes of the window to the columns of one table, and searches,
// inserts, saves, deletes, duplicates, lists and moves on that table, calling
// the window's hooks by name around each operation.
//
// Modes (`oiFlagOpe`): 0 the key is asked (the key container on, the data
// container off, the key hint in the status panel "Messaggio"), 1 a stored
// record is shown, 2 a new record is being typed, 3 between the two steps of
// "Duplica". While the copy of a duplicate is written the mode reads 2.
//
// Hooks: `PersPagPri` before and `PersPagDop` after each operation switched
// on with AbilHook (codes: OperazioneBarra). Arguments, by reference: (0) the
// operation code, (1) pvRit, then the elements of pvArray from (2) on
// (element i at 2 + i, three elements always). A hook answers a Risposta
// (Risposta.h), which comes back through the call by name as its value:
// before, Prosegui lets the operation run, Ferma stops it and is the stop
// value; an error raised by a hook is shown and stops the operation the same
// way. pvRit is what the bar tells an after-hook, never a hook's refusal.
//
// Choices of ours:
// - Boxes show values through their masks (numbers without one in the plain
//   Italian form, dates as dd/mm/yyyy); an emptied box writes Null; a value
//   that does not read, or an empty mandatory field, refuses the save naming
//   the field, its box in ColoreErrore.
// - An update first reads the row again: a row that another user changed or
//   deleted since it was shown is not written (3197), the values stay
//   pending, and "Aggiorna" shows the stored row.
// - The record shown deleted by another user meanwhile is left at the
//   first command that meets it (a save, a deletion, "Duplica", a move that
//   finds no other record, "Aggiorna", "Annulla"): the user is told, in the
//   window's words when it gives them (TestoCancellato), and the window
//   clears as after its own delete. A save never writes it again. A record
//   the window shows without its row ever read as stored (NonLettoSalvato:
//   a copy whose commit could not be learnt) is not one another user could
//   delete: found missing, the user reads that it is not stored.
// - A record is looked for by the key the bar read as stored, never by
//   what the boxes show: with no such key (a read of it that failed) a
//   command looks for nothing, tells the record not read again
//   (TestoNonRiletto) and leaves it; a read that fails is told as the
//   failure it is, never as a deletion.
// - An insert that fails with an error of ErroriRiprova is tried again while
//   the after-hook of Scrittura answers Riprova, at most kMaxTentativi times.
// - Leaving pending changes (moves, "VarKey", "Aggiorna", the list, closing)
//   asks "Salvare le modifiche?": Si saves first, No drops them, Annulla
//   stays.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/barre/Barre.h"
#include "platform/barre/Risposta.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Variant.h"
#include "platform/ui/Form.h"

namespace dati {
class GestDatabase;
}
namespace menu {
class ContestoProgramma;
}

namespace barre {

// The operation codes the bar hands its window's hooks as argument (0). The
// numbers are the protocol: windows switch them on with AbilHook, and a hook
// called by name receives the number itself, so they never change.
// A before-hook answers a Risposta: Prosegui lets the operation run, Ferma
// stops it (Ferma(campo) when it is about one field, whose box has the
// focus); the stop value is what the command returns. The bar reads an
// after-hook's answer only after a failed insert (Scrittura); the after-hook
// of Salva says through pvRit when the save did not stand.
// A save runs, before, VerificaRecord, VerificaScrittura, Salva (and
// Aggiornamento for a stored record), then writes, then Salva after; the
// first stop ends it unwritten, Salva after still runs with the stop value.
// A stored record found deleted before them runs none of them.
enum class OperazioneBarra : int16_t {
  // After any change of mode; (0) the new mode.
  ModoCambiato = 1,
  // Before the look-up of the key typed (mode 0); a stop leaves the key asked.
  Ricerca = 3,
  // Before a save, first: the record as a whole (dates, what other rows
  // allow); (0) = 1 skips it. A stop keeps the values pending.
  VerificaRecord = 4,
  // After a record, stored or new, went into the boxes.
  RecordMostrato = 5,
  // Before a save, second: the last checks of what will be written (numbers
  // that must go together). A stop keeps the values pending.
  VerificaScrittura = 7,
  // After the boxes were cleared; (1) True when the defaults went in.
  RecordSvuotato = 8,
  // Before and after "Lista"; no window answers it.
  Lista = 9,
  // Before a save, third: what may not be stored (state, mandatory pairs,
  // codes in error); a stop keeps the values pending. After, always: pvRit
  // "" when stored, else the stop value or error; (0) False = not stored.
  Salva = 12,
  // Before the deletion of the record shown (a stop keeps it); after, pvRit
  // "" when it went, else the error.
  Cancella = 16,
  // After "Duplica": (1) 1 = the copy made, 2 = the copy stored.
  Duplica = 17,
  // Before the insert of a new row (a stop leaves it unwritten); after a
  // failed insert, (2) the error: Riprova tries again, anything else gives up.
  Scrittura = 25,
  // Before the update of a stored record, after the three checks: the
  // window's last word (a transaction begun, questions about the lines); a
  // stop keeps the values pending.
  Aggiornamento = 27,
};

// The before-hooks of a save, in the order the bar runs them (Aggiornamento
// follows for a stored record only).
inline constexpr OperazioneBarra kPrimaDelSalva[] = {
    OperazioneBarra::VerificaRecord, OperazioneBarra::VerificaScrittura, OperazioneBarra::Salva};

// One bound field (`Campi`(column)).
struct CampoBarra {
  std::string osColonna;               // as declared ("|-|G|M|C" for an account triple)
  std::vector<std::string> colonne;    // the stored columns (three for a triple)
  std::vector<dati::TipoCampo> tipi;   // their kinds, from the catalogue
  ui::Controllo* ctl = nullptr;
  std::string descrizione;
  const ui::Controllo* etichetta = nullptr;  // description taken from a caption label
  int parteChiave = 0;
  int opzione5 = 0;
  vb::Variant predefinito;
  int cifre = 0, decimali = 0;
  bool negativi = false;
  bool obbligatorio = false;
  std::string maschera;
  // 2 holds this key part on moves, 0 frees it.
  int oiKeyFisso = 0;
  // The text the box showed when last shown or stored.
  std::string mostrato;
  long coloreOrig = 0;

  std::string Descrizione() const;
  bool Terna() const { return colonne.size() == 3; }
};

// The description of a field: a text, or the caption label that carries it.
struct DescrCampo {
  DescrCampo() = default;
  DescrCampo(const char* t) : testo(t) {}
  DescrCampo(std::string t) : testo(std::move(t)) {}
  DescrCampo(const ui::Controllo& l) : etichetta(&l) {}
  std::string testo;
  const ui::Controllo* etichetta = nullptr;
};

// The arguments of DefinisciCampo, named at the call, in the order the
// legacy gives them by position; a call names only those it passes. The
// positions the bar reads: 1 description, 2 key part, 5 an integer, 7
// default, 8 size (n.d: digits and decimals, negative: negatives accepted),
// 9 mandatory, 10 display mask. Positions 3, 4, 6, 11 and the two trailing
// ones are accepted and unused.
struct ParDefinisciCampo {
  const std::string& psColonna;
  ui::Controllo& pCtl;
  DescrCampo pDescrizione = {};                 // 1
  vb::Variant pvParteChiave = vb::Missing;      // 2
  vb::Variant pvPos3 = vb::Missing;             // 3
  vb::Variant pvPos4 = vb::Missing;             // 4
  vb::Variant pvOpzione5 = vb::Missing;         // 5
  vb::Variant pvPos6 = vb::Missing;             // 6
  vb::Variant pvPredefinito = vb::Missing;      // 7
  vb::Variant pvDimensione = vb::Missing;       // 8
  vb::Variant pvObbligatorio = vb::Missing;     // 9
  vb::Variant pvMaschera = vb::Missing;         // 10
  vb::Variant pvPos11 = vb::Missing;            // 11
  int piPos12 = 0;
  std::string psPos13 = "=";
};

class BarraRecord : public BarraNavigazione {
 public:
  static constexpr int kMaxTentativi = 100;

  BarraRecord();
  ~BarraRecord() override;

  // ---- set-up
  void Contesto(menu::ContestoProgramma* c) { contesto_ = c; }
  void NomeTabella(const std::string& t) { tabella_ = t; }
  const std::string& NomeTabella() const { return tabella_; }
  void OpzioneAvvioA(int v) { opz_[0] = v; }
  void OpzioneAvvioB(int v) { opz_[1] = v; }
  void OpzioneAvvioC(int v) { opz_[2] = v; }
  void OpzioneAvvioD(int v) { opz_[3] = v; }
  void OpzioneAvvioE(int v) { opz_[4] = v; }
  void MsgChiave(const std::string& m) { msgChiave_ = m; }
  void AbilHook(OperazioneBarra piOper, bool pbAbil);
  void ErroriRiprova(const std::string& elenco) { erroriRiprova_ = elenco; }
  // The words that tell the user the record shown was deleted by another
  // user, asked while its boxes still show it; `salvataggio` true when a
  // save met it (its changes are not stored). Unset: the bar's own.
  void TestoCancellato(std::function<std::string(bool salvataggio)> f) { testoCancellato_ = std::move(f); }
  // The same for the record shown never read as stored and found missing
  // (NonLettoSalvato): not stored, never deleted by another user.
  void TestoMaiMemorizzato(std::function<std::string(bool salvataggio)> f) { testoMaiMemorizzato_ = std::move(f); }
  // The same for the record shown whose key the bar has not read as stored
  // (a read that failed): not looked for, and never told deleted.
  void TestoNonRiletto(std::function<std::string(bool salvataggio)> f) { testoNonRiletto_ = std::move(f); }
  // The field of `psColonna` bound to `pCtl` (ParDefinisciCampo names what
  // each optional argument means); the field's number, from 1.
  int DefinisciCampo(const ParDefinisciCampo& a);
  void CtrlChiave(ui::Controllo& c) { ctrlChiave_ = &c; }
  void CtrlPrimoDato(ui::Controllo& c) { ctrlPrimoDato_ = &c; }
  ui::Controllo* CtrlPrimoDato() const { return ctrlPrimoDato_; }
  void PicTestata(ui::Controllo& c) { picTestata_ = &c; }
  void PicDettaglio(ui::Controllo& c) { picDettaglio_ = &c; }
  ui::Controllo* PicDettaglio() const { return picDettaglio_; }
  void ColoreTesto(long v) { coloreTesto_ = v; }
  void ColoreTestoDisab(long v) { coloreTestoDisab_ = v; }
  void ColoreErrore(long v) { coloreErrore_ = v; }
  void ColoreSfondo(long v) { coloreSfondo_ = v; }
  long ColoreErrore() const { return coloreErrore_; }
  // The toolbar whose buttons the bar runs and enables; the picture lists
  // give them their pictures (by button key, a letter when none fits).
  void ImpImmagini(const std::string& psTipoIcone, ui::Controllo& pToolbar, ui::Controllo* pImgPiccole = nullptr,
                   ui::Controllo* pImgGrandi = nullptr);
  // Binds the bar to its window, the database connection and the list
  // window (nullptr: none); the list window takes the bar as its base.
  void Collega(ui::Form& pForm, dati::GestDatabase& pDb, const std::string& psConn, ui::Form* pLista = nullptr);

  // ---- commands
  // Runs a key of the bar (keys not its own change nothing); "" when it ran,
  // else why not.
  vb::Variant EseguiTasto(const std::string& psKey);

  // ---- state
  int oiFlagOpe() const override;
  vb::Variant VarDati(int piIndice) override;
  CampoBarra& Campi(const std::string& psColonna);
  std::vector<CampoBarra>& Campi() { return campi_; }
  dati::GestRecordset& OggDati() { return rs_; }
  const std::string& ChiaveDati() const { return chiaveDati_; }
  vb::Variant LeggiVarBarra(const std::string& psNome, int piTipo = vb::vbString) const;
  void ScriviVarBarra(const std::string& psNome, int piTipo, const vb::Variant& pvValore);
  void ImpModo(int piModo);
  int TransPropria() const { return transPropria_; }
  // The copy of "Duplica" is being inserted (the hooks see mode 2).
  bool InDuplica() const { return inScrittura_; }
  void SetTransPropria(int v) { transPropria_ = v ? -1 : 0; }
  // Below 0 when the last write did not reach the table (-1 lost by a
  // rollback, -2 the row is gone) or cannot be known to (-3: the row
  // cannot be read, the connection lost and not taken up again); 0 when
  // it stands.
  long StatoRecord(int piOpz);
  // The window's own transaction of this save committed, its answer
  // received: a row that cannot be read back after it is stored all the
  // same (StatoRecord 0, the record shown as written).
  void ConfermaRicevuta() {
    if (!confermate_.empty()) confermate_.back() = 1;
  }
  // That transaction was undone by the server before its commit (the
  // connection lost inside it): a row that cannot be read back after it is
  // not stored (StatoRecord -1), not unknown.
  void ConfermaNonAvvenuta() {
    if (!confermate_.empty()) confermate_.back() = -1;
  }
  // The window told the user, from its hook of the save under way, that
  // the server stopped answering once the save stood: the bar's own notice
  // that the row could not be read back is left to the log, one message
  // telling the save and the silence.
  void PerditaGiaDetta() { perditaDetta_ = confermate_.size(); }
  // How many times the bar told a save stored or perhaps stored and not
  // read back, the connection lost (a hook's own save inside another
  // telling it, the outer one says nothing more of the same silence).
  unsigned long PerditeDette() const { return perditeDette_; }
  // The answer for a write that did not stand: the message, shown, as the
  // refusal of the save; "" for a state of 0 or more.
  vb::Variant MostraRecord(long plStato, int piOpz, const vb::Variant& pvCampi = vb::Missing);
  // While on, an error the bar meets in a command (a write refused, a hook
  // failing) is kept, not shown: the window's own code that runs the
  // command judges it against what is stored and tells the user itself.
  // Turning it on forgets the error kept before.
  void TrattieniErrori(bool v) {
    trattieni_ = v;
    if (v) trattenuto_.reset();
  }
  const std::optional<vb::Errore>& ErroreTrattenuto() const { return trattenuto_; }
  // The error of the last write that failed, as the engine raised it (the
  // hooks hear only its number): the after hook of Scrittura tells it.
  const std::optional<vb::Errore>& UltimoErroreScrittura() const { return erroreScrittura_; }
  // Whether the stored row of the record shown holds what its boxes show
  // now, read afresh (after a lost connection, on the one taken up again):
  // 1 it does, 0 it does not, -1 it could not be read.
  int RigaComeBox();
  // The record shown (mode 1) deleted by another user: the user told (see
  // TestoCancellato), the boxes cleared as after a delete, the key still
  // shown and asked (mode 0). Nothing is written or asked. A record shown
  // with no key read as stored is left as not read (LasciaNonRiletto):
  // only a key read can be gone.
  void LasciaCancellato(bool salvataggio = false);
  // The record shown (mode 1) with no key read as stored to look for (a
  // read of it failed half-way): the user told (see TestoNonRiletto), the
  // boxes cleared, the key still shown and asked (mode 0). Nothing is
  // written or looked for.
  void LasciaNonRiletto(bool salvataggio = false);
  // Whether the record shown holds a key the bar read as stored (or wrote
  // and committed): only such a key is looked for, and only its row found
  // missing by a read that worked is a deletion of another user's.
  bool ChiaveLetta() const;
  // A column of that key as its box would show it ("" when there is none):
  // the record the bar looks for, whatever the boxes show now.
  std::string ValoreLetto(const std::string& psColonna) const;
  // The record shown (mode 1) known not stored (a copy whose transaction
  // did not commit) and not read again (the server out of reach): the
  // boxes cleared, the key still shown and asked (mode 0), nothing told.
  void LasciaNonMemorizzato();
  // The record shown (mode 1) never read as stored: what the window wrote
  // inside a transaction whose commit it could not learn. Until a read (a
  // search, "Aggiorna", a save's own) finds its row, a command that finds
  // it missing tells it not stored (TestoMaiMemorizzato), never deleted by
  // another user, and leaves it as LasciaCancellato does.
  void NonLettoSalvato() {
    if (modo_ == 1) nonLetto_ = true;
  }
  // The value typed in the box of a column (Null when empty, the text
  // itself when it does not read).
  vb::Variant ValoreCampo(const std::string& psColonna);

  // ---- field events of the window
  std::string CampoGotFocus(ui::Controllo& c);
  void CampoGotFocusDati(const std::string& psColonna, const vb::Variant& = vb::Missing,
                         const vb::Variant& = vb::Missing, bool = true);
  void CampoLostFocus(const std::string& psColonna, const vb::Variant& = vb::Missing,
                      const vb::Variant& = vb::Missing);
  // Why the box of a column is refused, in the words the save would use
  // ("Valore non valido nel campo ..."), for the window to tell as the box
  // turns red; "" when it reads.
  std::string MotivoCampo(const std::string& psColonna);
  void CampoModificato(int piOpz);
  void CampoCambiato() {}

  bool PuoChiudere();
  // The last query that read a record (legacy dialect).
  const std::string& UltimaSql() const { return ultimaSql_; }
  // The queries of the last move, in the order they ran.
  const std::vector<std::string>& SqlUltimaMossa() const { return ultimeSql_; }
  // The list window closed or went back (its "Torna"): it stays bound, and
  // "Lista" loads it again. The keyboard comes back to the bar's window.
  void ChiudiLista(int piModo) override;
  bool MostraDaLista(const std::vector<std::pair<std::string, vb::Variant>>& chiave) override;

  // ---- form framework
  int oiAbilRW() const override { return abilRW_; }
  void SetoiAbilRW(int v) override;
  std::string TastoPremuto(int piKeyCode) override;
  vb::Variant ovLeggiPar(const std::string& psNome) const override;
  void SetovLeggiPar(const std::string& psNome, const vb::Variant& pvValore) override;

 private:
  vb::Variant TornaAllaChiave();
  void SvuotaEAnnuncia();
  // hooks
  // The before-hook: Empty when the operation goes on, else the stop value
  // (the answer's value, or the number of the error the hook raised).
  vb::Variant Prima(OperazioneBarra op, vb::Variant& rit, std::vector<vb::Variant>& arr);
  // The after-hook's answer; Ferma when it raised an error.
  Risposta Dopo(OperazioneBarra op, vb::Variant& rit, std::vector<vb::Variant>& arr);
  Risposta Chiama(const std::string& nome, OperazioneBarra op, vb::Variant& rit, std::vector<vb::Variant>& arr);
  bool Abilitato(OperazioneBarra op) const;

  // modes and showing
  void CambiaModo(int m);
  void SistemaBottoni();
  void Svuota(bool predefiniti, bool tieniChiave);
  void MostraValori();
  void MostraLetto();
  void RecordVuoto();
  bool Inserisci(vb::Variant& rit);
  void Memorizza();
  bool Cerca(const std::string& dove);
  bool CercaRipreso(const std::string& dove);
  bool LeggiChiaveDigitata(std::string& dove);
  std::string CondizioneChiave(const std::map<std::string, vb::Variant>& valori) const;

  // commands
  vb::Variant Ricerca();
  vb::Variant Nuovo();
  vb::Variant Salva();
  vb::Variant Annulla();
  vb::Variant VarKey();
  vb::Variant Cancella();
  vb::Variant Duplica();
  vb::Variant CopiaAbbandonata();
  vb::Variant Lista();
  vb::Variant Muovi(const std::string& verso);
  vb::Variant Rileggi();
  bool Abbandona();

  // values
  bool LeggiBox(CampoBarra& c, std::vector<vb::Variant>& out, std::string& errore) const;
  std::string TestoDi(const CampoBarra& c, const std::vector<vb::Variant>& v) const;
  // Whether the box of `c` reads as the values `v`.
  bool StessoValore(CampoBarra& c, const std::vector<vb::Variant>& v) const;
  bool ValoriDaBox(std::map<std::string, vb::Variant>& valori, std::string& errore);
  vb::Variant ScriviRiga(bool nuovo, const std::map<std::string, vb::Variant>& valori, bool& scritto);
  void Messaggio(const std::string& testo) const;
  // An error met by a command: kept while TrattieniErrori is on, else shown as `testo`.
  void MessaggioErrore(const vb::Errore& e, const std::string& testo);
  void PannelloMessaggio(const std::string& testo) const;
  bool RiprovaErrore(long n) const;
  vb::Errore ErroreScrittura(long n) const;
  int RigaPresente();
  int TipoSql(dati::TipoCampo t) const;
  void LeggiTipi();

  ui::Form* form_ = nullptr;
  dati::GestDatabase* db_ = nullptr;
  std::string conn_;
  ui::Form* lista_ = nullptr;
  menu::ContestoProgramma* contesto_ = nullptr;
  std::string tabella_;
  int opz_[5] = {0, 0, 0, 0, 0};
  std::string msgChiave_;
  std::vector<OperazioneBarra> hook_;
  std::string erroriRiprova_;
  std::vector<CampoBarra> campi_;
  ui::Controllo* ctrlChiave_ = nullptr;
  ui::Controllo* ctrlPrimoDato_ = nullptr;
  ui::Controllo* picTestata_ = nullptr;
  ui::Controllo* picDettaglio_ = nullptr;
  ui::Controllo* toolbar_ = nullptr;
  long coloreTesto_ = ui::vbWindowText, coloreTestoDisab_ = ui::vbGrayText, coloreErrore_ = 255,
       coloreSfondo_ = ui::vbWindowBackground;
  int modo_ = 0;
  bool inScrittura_ = false;  // an insert of a duplicate reads as mode 2
  std::optional<vb::Errore> erroreScrittura_;  // of the last failed write
  bool trattieni_ = false;                     // TrattieniErrori
  long ganciFalliti_ = 0;                      // after-hooks that raised an error, ever
  std::optional<vb::Errore> trattenuto_;       // the first error kept meanwhile
  int transPropria_ = -1;
  int abilRW_ = 1;
  bool impModoNuovo_ = false;
  bool inRicerca_ = false;
  std::map<std::string, vb::Variant> variabili_;  // folded name
  std::map<std::string, vb::Variant> parametri_;  // ovLeggiPar
  dati::GestRecordset rs_;
  std::string chiaveDati_;
  // The stored row as last read or written (folded column -> value).
  std::map<std::string, vb::Variant> letti_;
  std::map<std::string, vb::Variant> scritti_;
  // Rows shown from the table so far: a save tells whether its hooks showed
  // the record again meanwhile.
  unsigned long mostrati_ = 0;
  // Saves that stood, counted: one a hook ran inside another read back what
  // is stored, which a failure of the outer one after it leaves in place.
  unsigned long salvati_ = 0;
  // The values of a record whose save could not learn whether its commit
  // went through, until its next save looks for it.
  std::map<std::string, vb::Variant> incerti_;
  // For each save under way (the innermost last): 1 ConfermaRicevuta, -1
  // ConfermaNonAvvenuta, 0 not known.
  std::vector<signed char> confermate_;
  size_t perditaDetta_ = 0;  // PerditaGiaDetta: the depth of the save it was told in
  unsigned long perditeDette_ = 0;  // PerditeDette
  bool haRiga_ = false;
  bool nonLetto_ = false;  // NonLettoSalvato
  std::function<std::string(bool)> testoCancellato_;
  std::function<std::string(bool)> testoMaiMemorizzato_;
  std::function<std::string(bool)> testoNonRiletto_;
  std::string errore_;     // column of the field that refused the last save
  std::string ultimaSql_;  // the last read of a record
  std::vector<std::string> ultimeSql_;
};

}  // namespace barre
