#pragma once
// Document locks, the next document number and the withholding amount
// shared by the document programs of the suite.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/linguaggio/Currency.h"

namespace ComLock {

// ---- document locks (table LockGest, shared with the suite) ----
// Results of BloccaDoc.
enum EsitoBlocco : int16_t {
  kBloccoPreso = 0,      // taken; Stato rewritten; check only: a lock exists
  kBloccoInUso = 1,      // a lock row already exists (this user's too)
  kBloccoConteso = 2,    // another user inserted it at the same moment
  kBloccoErrore = 3,     // any other error
  kBloccoAssente = 4,    // check only: no lock
  kBloccoProprio = 5,    // the same user's lock, when piAccettaPropri > 0
};

// The arguments of BloccaDoc, named at the call.
struct ParBloccaDoc {
  const std::string& psStato;
  const std::string& psTipo;
  int16_t piAnno;
  int32_t plNumReg;
  int16_t& piNuovo;
  int16_t piMsg;
  std::string& psKey;
  const std::string& psNomeDoc;
  std::string& psUtente;
  std::string& psGestione;
  std::string& psVarie;
  int16_t piSoloVerifica = 0;
  std::string psPadreTipo = "";
  int16_t piPadreAnno = 0;
  int32_t plPadreNumReg = 0;
  int16_t piAccettaPropri = 0;
  std::string* psStatoTrovato = nullptr;
  long* plErrore = nullptr;
  std::string* psDescErrore = nullptr;
  // A failure (kBloccoErrore) is not shown even with piMsg non-zero, only
  // returned in plErrore / psDescErrore: the caller tells it in its own
  // account. The refusal of a document in use is shown as ever.
  bool erroreAlChiamante = false;
  // Who holds the document, as the refusal names them: the user and the
  // computer their program runs on (Detentore).
  std::string* psDetentore = nullptr;
  // A lock of a restore ("Gestione" 1) whose program is gone for certain
  // (the recovery utility's rule) is taken over, with the state the restore reached,
  // rather than refused: the restore run again completes what it marks.
  bool riprendiRipristino = false;
};

// Takes (piNuovo -1), checks (piSoloVerifica non-zero) or updates (piNuovo
// any other value: only Stato of the lock held under psKey is rewritten) the
// lock of a document. psKey "Standard" stands for the module's key
// gsKeyRecLock; the key in use is stored back. With piMsg non-zero the
// refusal and errors are shown. The holder, Gestione, Varie and Stato of an
// existing lock come back (psGestione in: the code of a new lock). A lock
// this program released while the database failed (its row left behind) is
// still its own: taken over by a new lock, free to a check. Only a duplicate
// key on the insert is kBloccoConteso; any other failure (the server gone,
// the disk full, the file held or read-only) is kBloccoErrore, shown with
// its own description, and comes back in plErrore / psDescErrore. On a
// duplicate key the winner's row is read again and its holder named; a row
// already gone again is tried again a few times before the refusal.
// Every refusal names the holder: its user and computer.
int16_t BloccaDoc(const ParBloccaDoc& a);
// Releases the locks held under the key (nullptr: gsKeyRecLock): the rows
// this program inserted under that key are deleted, also when the key was
// asked again since (refused by this very lock, or by another user's, or
// only checked); never a row of another user. With piChiudi -1 the
// recordset is closed and the key emptied. Errors are ignored: a row that
// could not be deleted is remembered as this program's (see BloccaDoc).
void SbloccaDoc(std::string* psKey = nullptr, int16_t piChiudi = -1);
// The key and the closing by name, in that order: the standard key kept
// open is SbloccaDoc({.chiudi = 0}).
struct OpzSblocca {
  std::string* key = nullptr;
  int16_t chiudi = -1;
};
inline void SbloccaDoc(const OpzSblocca& o) { SbloccaDoc(o.key, o.chiudi); }
// The locks held under the key whose rows the caller deleted in work of its
// own, committed (a restore's end, with the DDT's state): held no more, so
// that the writes after it are not checked against rows gone by design.
void GiaTolti(const std::string& psKey);
// A release stays silent; a lock row it could not delete (the disk full,
// the server away) keeps the document in use for everyone else until the
// program's next release deletes it (a DDT's with its working rows). The
// action that released it calls
// this once it is over: the user reads which document stays in use, why,
// and that the program itself clears it later.
void AvvisaBlocchiRimasti();
// The same text, not shown (empty when there is nothing to tell): for an
// action that tells it within its own.
std::string BlocchiRimasti();
// The locks of DDTs this user's programs took and left, their program gone
// for certain (the one rule of the recovery utility: its presence free;
// on the server, free and its stamps older than the time a program has to
// take its session up again), cleared with the DDT's working rows and the
// locks taken under it, each DDT in one transaction: run at the start, so
// that the user is never sent to the utility about a program of their own
// that ended without releasing them (killed, the machine switched off, a
// release the database refused), on whatever machine it ran. A lock of
// another user, another program of the suite, a program still running or
// one that cannot be told stays; so do a restore's marks, which the
// restore run again completes. Failures are only recorded.
void TogliBlocchiInterrotti();
// The program's presence (platform/dati/Presenza.h), taken at its start,
// outside any action of the user: the first lock then waits on nothing
// more than its own statements. Taken at the first lock otherwise.
void PrendiPresenza();
// Whether the lock this program held on the document was lost while the
// program was away from the server (its session ended, its presence lapsed
// long enough for another program to clear the lock, and maybe take the
// document). The locks held are read again once after each time the
// session is taken up again, before the first action that asks: no
// statement otherwise. True, with what the user reads (what happened, who
// holds the document now), for such a document until it is locked again:
// nothing more of it is to be written, its row (another's, or none) is
// left alone, and the window shows the stored document.
bool BloccoPerso(const std::string& psTipo, int16_t piAnno, int32_t plNumReg, const std::string& psNomeDoc,
                 std::string& psTesto);
// The same, the document's own lock read again now (one statement) rather
// than only after a takeover seen: for a window about to ask whether to
// save, so that a lock cleared while the program was away, not yet known
// (its session's end or its presence's lapse still unseen), is told instead
// of a question whose "Sì" would be refused. A read that fails raises.
bool BloccoPersoOra(const std::string& psTipo, int16_t piAnno, int32_t plNumReg, const std::string& psNomeDoc,
                    std::string& psTesto);
// Whether the program's presence was held again since `visto` (which is
// brought up to date) after the server had let it go: its locks may have
// been cleared while it was away. No statement: a window that holds a
// document asks it on a timer, idle too, and then BloccoPerso, which reads
// the locks again once the program's session is taken up.
bool PresenzaRipresa(long& visto);
// Whether the locks held are still to be read again (a takeover of the
// program's session, or its presence held again, not yet followed by a
// BloccoPerso that could read them).
bool BlocchiDaRileggere();
// The lost lock of the document told and its window on the stored
// document: BloccoPerso no longer tells it, and the program no longer
// holds it (its row, another's or none, is left alone).
void DimenticaPerso(const std::string& psTipo, int16_t piAnno, int32_t plNumReg);
// Every write of the program's on the company database, while it holds
// locks, is checked inside its own transaction against them (the data
// layer's fence, dati::ImpostaRecinto): each is still this program's row.
// A lock found no longer so (cleared meanwhile and maybe taken by another
// program) refuses the write with 3186, its text naming who holds the
// document now, and refuses every write after it until its window lets it
// go (DimenticaPerso, or its release): what the program would write of the
// document would land in another user's. Work given here runs, once the
// write is refused, for the window holding the document to close and show
// it as stored (one per `chiave`, the latest given; an empty one forgets
// it). It must only arm what runs after the event: the write's caller is
// still on its way out.
void AllaPerdita(const std::string& chiave, std::function<void()> lavoro);
// Inside the transaction of a write of a document the program holds no
// lock of (the header's save): whether it may write it. Not when another
// program holds its lock (its row is held by the transaction to its end,
// so that it is not taken meanwhile: the user reads who has it), nor when
// this program's own lock of it was found lost and not yet told (the user
// reads what happened). `testo` empty when it may; a lock held by this
// program is left to the fence.
struct EsitoAltrui {
  bool libero = true;
  bool perso = false;  // this program's lock of it lost meanwhile
  std::string testo;
};
// `stampa`: the write queues its print (told "la stampa non è partita").
EsitoAltrui NessunAltro(const std::string& psTipo, int16_t piAnno, int32_t plNumReg, const std::string& psNomeDoc,
                        bool stampa = false);
// The last try, as the program ends, at the lock rows its releases could
// not delete (the database refusing them then): each goes with its DDT's
// working rows, else stays for the program's next start. A
// restore's marks stay.
void TogliBlocchiRimasti();
// Every lock this program still holds released, under every key: for an
// end that closes no window (a signal, the display gone). A restore's marks
// (its locks, "Gestione" 1, past the state they are taken with: the DDT's
// "1" or "4", a movement's "6") stay where they are, for the restore run
// again: the restore cut there left its work half done.
void RilasciaTutti();
// The text after "Gestione " of the recovery utility of a Gestione code.
std::string TestoGestione(const std::string& psGestione);
// Who holds a lock, as a notice names them: "mario sul computer T02", the
// container too where its presence (`psPresenza`, the row's) says it ran
// in one, the user alone where the lock does not record its computer.
std::string Detentore(const std::string& psUtente, const std::string& psMacchina, const std::string& psPresenza = "");
// The notice of a document held by another user, as a refused lock shows it:
// the document's noun ("Il DDT"), year and number, the holder (Detentore)
// and the utility that releases it.
std::string TestoInUso(const std::string& psNomeDoc, int16_t piAnno, int32_t plNumReg, const std::string& psUtente,
                       const std::string& psGestione);

// ---- next document number ----
// The highest number of the year in the table plus one (1 for the first).
// piModo 0 numbers within the year, any other value across years; piForma
// -1 takes the maximum with an aggregate, 0 with the top row.
int32_t CalcProssNum(int16_t piAnno, const std::string& psTabella, const std::string& psColonna,
                     int16_t piModo = 0, int16_t piForma = -1);

// Withholding tax of a base. A percentage below 100 is a plain rate; from
// 100 on it packs the rate x 100 in its integer part and the share of the
// base, in percent x 100, in its first four decimals (2050.5: 20.50 % of
// half the base). In the packed case the base is replaced by its share,
// rounded to piNumDec decimals. The amount is not rounded.
double CalcImportoRit(vb::Currency& pcBase, double pdPerc, int16_t piNumDec);
// Unpacks a percentage: rate (2 decimals) and share of the base in percent
// (100 when no decimals are given).
void DividiPercRit(double pdPerc, double& pdAliquota, double& pdQuota);

}  // namespace ComLock
