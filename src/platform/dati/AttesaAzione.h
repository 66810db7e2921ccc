#pragma once
// The wait for a database file another program holds (SQLite's write lock,
// taken by another user's save or by any other program on the file),
// counted per action of the user rather than per statement.
//
// An action writes in several statements (the lock row, the working rows,
// the transaction of the lines and the header's totals): each one waiting
// the whole limit on its own made a window wait that many times the limit,
// and told the user whatever the last of them met. Here the action as a
// whole waits the limit at most: the time each statement waits is charged
// to the action under way on the calling thread, and once the action has
// spent it every later wait of the action gives up at once, so the window
// answers, with the file's one cause, within the limit of the user's key.
//
// The action is the one the window system delivers (InizioAzioneUtente and
// its fellows of MotoreOdbc.h drive it). Outside any action (a tool, a
// test calling the engine itself, another thread such as the menu
// server's) each wait is its own, of the whole limit. The counts are of
// the calling thread: another thread's waits never spend the user's
// action.
#include <chrono>
#include <string>

namespace dati {

// Whether a wait for the file held should try it again, after a short
// pause taken here: `volta` is how many times SQLite has already asked for
// the same lock (0: a new wait), `limiteMs` the connection's limit. False
// once the action (or, outside one, this wait) has waited `limiteMs` in
// all. Never raises: it runs inside the engine's call.
bool AttendiFileOccupato(int limiteMs, int volta);

// The action's side of the count (called by InizioAzioneUtente,
// FineAzioneUtente, RispostaUtente and SeguitoAzione, on their thread).
// An action begins with nothing spent.
void AttesaFileInizioAzione(unsigned long azione);
// The action is over: a step it left to a timer may still go on with what
// it spent (AttesaFileSeguito).
void AttesaFileFineAzione();
// The user has answered a message of the action: the time spent reading was
// no wait, and the window had answered. What the action does after it may
// wait the whole limit again, as the next key's action would; unless a
// statement of the action has already given up on the file held: the
// message was, or led to, the file busy told, and the rest of the action
// gives up at once.
void AttesaFileRisposta();
// The user chose to try again what met the file held (a question whose
// "Sì" tries the same work again): the rest of the action may wait the
// whole limit again.
void AttesaFileRiprova();
// The event under way runs the step of a timer armed during the action
// `armataDa`: when that action ended on this thread at most `entro` ago,
// whatever other events came between, the step goes on with what that
// action spent; any other timer's step waits as a new action. A step that
// borrowed an action's count gives it back when another step follows in
// the same event. Only for an event that runs timers' steps alone: steps
// run inside an event under way (DoEvents) are that event's.
void AttesaFileSeguito(unsigned long armataDa, std::chrono::milliseconds entro);

// What the action under way on this thread may no longer wait, spent so
// far (zero outside an action).
std::chrono::milliseconds AttesaFileSpesa();
// The action under way on this thread, from its start whatever the user
// answered meanwhile: how long its statements waited for a file held in
// all, and how many of them waited at all (zero outside an action). What
// the tests hold the action to: a file held through it is waited for by
// one statement, the limit once.
struct AttesaFileNellAzione {
  std::chrono::milliseconds totale{};
  int volte = 0;
};
AttesaFileNellAzione AttesaFileFinora();

// A text the engine gave of a database file another program held past the
// wait (the company's or the menu's), as raised or as shown: it names no
// user, only the file busy.
bool DettoFileOccupato(const std::string& testo);

}  // namespace dati
