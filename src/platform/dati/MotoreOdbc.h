#pragma once
// Settings and helpers of the database-server engine (ODBC) beyond the
// common interface of Motore.h.
//
// The engine goes in one concern a file, sharing what they need through
// MotoreOdbc_Interno.h: MotoreOdbc.cpp the connection's opening and
// session set-up and its public calls; MotoreOdbc_Errori.cpp the server's
// diagnostics as legacy error numbers; MotoreOdbc_TestoConnessione.cpp the
// connect text; MotoreOdbc_Parametri.cpp the values bound to a statement;
// MotoreOdbc_Lettura.cpp a result read into memory; MotoreOdbc_Cursori.cpp
// the cursors; MotoreOdbc_Sessioni.cpp the pool of reading sessions;
// MotoreOdbc_Scritture.cpp the gathered writes; MotoreOdbc_Transazioni.cpp
// transactions nested with savepoints; MotoreOdbc_Ripresa.cpp the
// connection taken up again after the server dropped it;
// MotoreOdbc_Catalogo.cpp the schema read from the server;
// MotoreOdbc_Silenzio.cpp the watch on a server that stops answering;
// MotoreOdbc_Blocchi.cpp who holds the rows a statement waited for.
#include <chrono>
#include <string>

#include "platform/dati/Motore.h"

namespace dati {

// How long a statement waits for a row or table another session holds
// before failing with 3260, in milliseconds (default 10000). It applies to
// connections opened afterwards (the server's lock_timeout).
void ImpostaAttesaBloccoServerMs(int ms);
int AttesaBloccoServerMs();

// How long the server may leave unanswered what the program sent before
// the connection is given up as lost, in milliseconds (default 20000, or
// DDT_SILENZIO_SERVER_MS of the environment): a network that swallows
// everything, a server frozen. The action under way fails as on a lost
// connection, and the next one connects again. It also bounds the wait for
// a login (in whole seconds, 2 to 20).
void ImpostaSilenzioServerMs(int ms);
int SilenzioServerMs();

// How every session of the program (its own, the reading ones, the
// presence's) finds the other side of its connection gone without a word:
// a cable pulled, a machine switched off, a laptop asleep, which send no
// reset. Linux's defaults take more than two hours; here, after a minute
// with no traffic, a TCP keepalive probe every 10 seconds, and the
// connection given up at the sixth unanswered, or once data has waited two
// minutes unacknowledged. Both sides ask it: the driver for the program's
// socket, the session's settings (tcp_keepalives_*, tcp_user_timeout) for
// the server's. So the server ends the sessions of a desk it no longer
// reaches, and frees its presence, within PerditaRilevataMs() of the last
// traffic that came from it. A peer's system answers probes whatever its
// program does: a live program, stopped or busy, keeps its sessions.
struct VegliaTcp {
  int inattivitaS;  // no traffic for this long: the first probe
  int intervalloS;  // between probes
  int sonde;        // unanswered probes that end the connection
  int limiteMs;     // data unacknowledged for this long ends it too
};
inline constexpr VegliaTcp kVegliaTcp{60, 10, 6, 120000};
constexpr int PerditaRilevataMs() {
  return (kVegliaTcp.inattivitaS + kVegliaTcp.intervalloS * kVegliaTcp.sonde) * 1000;
}

// The user's actions, as the window system delivers them (the outermost
// event handler, ui::Evento): a server found silent is waited for once per
// action. Once one call of the action has given it up, the rest of that
// action waits on it no longer than a quarter of the limit from then (the
// login that connects again included), and fails at once after that; the
// next action tries it again. Outside any action (a tool, a test calling
// the engine itself) each call is an action of its own. A company file
// another program holds is waited for once per action too, on the calling
// thread (AttesaAzione.h).
void InizioAzioneUtente();
void FineAzioneUtente();
// The action waited for the user (a message, a question): the time spent
// reading it was no wait on the server, and the window had answered. Each
// server the action gave up is tried again by its next call, which may wait
// on it a quarter of the limit from now.
void RispostaUtente();
// The action under way (a number of its own, never 0), 0 outside any.
unsigned long AzioneInCorso();
// The event under way runs the step of a timer armed during the action
// `armataDa` (AzioneInCorso then): when that action has just ended (within
// the quarter of the limit) the step is its own (the second step of a
// duplicate, the first tick of a window it opened) and goes on with its
// wait on a server it gave up, with no new one. Any other timer's step (one
// of another window, armed before) waits on the server as a new action,
// even within the same event as such a step. Called by an event that runs
// timers' steps alone: steps run inside an event under way (DoEvents, a
// modal wait) are that event's and call nothing.
void SeguitoAzione(unsigned long armataDa);
// That quarter of the limit, in milliseconds (never less than a second,
// nor than half a limit shorter than two).
int CodaSilenzioServerMs();
// Until when the rest of an action may wait on a server one of its calls
// gave up at `taglio`, the action (its user's key, or the user's last
// answer to a message of it: RispostaUtente) having begun at `inizio`,
// with the limit `limiteMs` and its quarter `codaMs`: the quarter from the
// give-up, and never past the limit and its quarter from `inizio`, less a
// fifth of the quarter for the action's message, so that the window
// answers within the limit and its quarter of the user's key however late
// the machine's load has made the first silent call start or its end be
// seen. A silence met late in a long action still leaves the login that
// connects again a second (the quarter, when shorter).
std::chrono::steady_clock::time_point ScadenzaDopoSilenzio(std::chrono::steady_clock::time_point inizio,
                                                           std::chrono::steady_clock::time_point taglio,
                                                           int limiteMs, int codaMs);

// A failure's text told after a save of the user's that stood: what the
// failure says it cost (a loss that cost nothing, the work under way
// undone, the operation not made) is left out, as it would read as that
// save not made; what happened and what to have checked stay.
std::string DopoSalvataggio(const std::string& descrizione);
// A text the engine gave of a server lost or silent (what the loss cost, or
// a call refused while the server does not answer), or of the session it
// ended, as raised or as shown.
bool DettoServerPerso(const std::string& testo);
// A text the engine gave of a server that answered and refused the
// connection (too many clients, starting up or shutting down), after a
// loss or not, as raised or as shown.
bool DettoRifiuto(const std::string& testo);
// Of those, a refusal because the server's connections, the database's or
// the role's are all taken (the server's words the engine quotes).
bool DettoConnessioniEsaurite(const std::string& testo);
// A text the engine gave of the program's session ended by the server
// (an administrator, its stop or restart), which still answers: the next
// call connects again at once, there is nothing to wait for.
bool DettoSessioneChiusa(const std::string& testo);
// A text of a server silent, or not answering, that the user must wait
// for: neither one that refused the connection, nor one that only ended
// the session, nor a connection the server or the network closed (a
// restart, a cut), which is no silence.
bool DettoServerMuto(const std::string& testo);
// The engine's words as an error window shows them, without the source it
// puts after them (" - ODBC"): for the technician, after the user's text.
std::string SenzaOrigine(const std::string& testo);

// An error the data layer worded for the user in full, what happened and
// what to do: the company file held by another program, the document's
// lock lost, the server lost or refusing the connection. A message shows
// its text alone: an error number before it, or the engine's name after
// it, tells the user nothing and reads as a fault of the program. Any
// other error keeps its number, for whoever looks into it.
bool CausaPerUtente(const vb::Errore& e);

// A commit that failed because the lost connection had undone its
// transaction before it (the commit never went to the server): the work is
// known not stored, unlike a commit whose own answer was lost.
bool ConfermaMaiInviata(const vb::Errore& e);

// How the program's sessions are shown to the server's other sessions
// (application_name), "ddt mario@T01": a user kept waiting for rows is
// told who holds them. Applies to connections opened afterwards; by
// default the program's name, login and machine.
void ImpostaNomeSessioneServer(const std::string& nome);

// The connect text handed to the driver manager for what ApriOdbc received:
// "ODBC;" dropped, attributes re-read and written anew, the password always
// in ODBC braces ("}" doubled), any other value braced when it holds a
// delimiter, so that no value can add attributes of its own. Login and
// password given apart fill in UID and PWD when the text has none. Raises
// 3146 on a text that cannot be read (an unclosed brace).
// For the tests of the server's own faults (a statement it cancels, its
// disk full, rights it refuses): the Nth statement text the program sends
// from now on (1: the next) goes to the server as `testo` instead, once, so
// that the server itself refuses it as it would the statement; 0 counts
// only. With `ePoi` every text from the Nth on, as a fault that stays
// (rights revoked, the disk still full). The count of the texts sent since.
void SostituisciIstruzioneProva(long n, const std::string& testo = {}, bool ePoi = false);
long IstruzioniInviateProva();
// Of those, how many were sent when the first commit since stood (0: none
// stood): the statements after it are what the action does once stored.
long IstruzioniAllaPrimaConfermaProva();
// The same for the first statement text sent from now on that holds
// `parte`: a test driving a window names the statement its fault is to
// meet, whatever the window reads before it. True once it was replaced.
void SostituisciIstruzioneDoveProva(const std::string& parte, const std::string& testo);
bool IstruzioneSostituitaProva();
// The same for a commit: the Nth commit from now on (1: the next) stores
// the work, and then fails with the error the server gives to `testo`, as
// a commit the server cancelled after storing it; 0 counts only. The count
// of the commits since.
void GuastoDopoConfermaProva(long n, const std::string& testo = {});
long ConfermeProva();

std::string TestoConnessioneOdbc(const std::string& connessione, const std::string& utente = {},
                                 const std::string& password = {});

}  // namespace dati
