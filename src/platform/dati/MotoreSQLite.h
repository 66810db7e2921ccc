#pragma once
// Settings of the SQLite engine beyond the common interface.
#include <chrono>
#include <functional>
#include <string>

#include "platform/dati/Motore.h"

namespace dati {

// How long a writer waits for another process's write lock before giving up
// with 3260, in milliseconds (default 10000): in all, over the statements
// of one action of the user (AttesaAzione.h); outside an action, each
// statement. The global value applies to connections opened afterwards;
// the second form changes one open SQLite connection and answers false
// for a connection of another engine; the third tells one connection's
// limit (-1 for another engine's).
void ImpostaAttesaBloccoMs(int ms);
int AttesaBloccoMs();
bool ImpostaAttesaBloccoMs(Connessione& connessione, int ms);
int AttesaBloccoMs(const Connessione& connessione);

// The file as an SQLite URI ("file:" + its absolute path, "%", "?", "#" and
// control characters escaped) opened read-only: a reader sees the main file
// and its WAL together and never checkpoints nor removes the WAL;
// `immutabile` also tells SQLite that nobody writes it meanwhile.
std::string IndirizzoFileSQLite(const std::string& file, bool immutabile = false);

// Called by the program's event loop whenever it runs (at every tick; it
// does nothing most times and never waits): the -wal file of each SQLite
// company this thread works on, once nobody has written it and this thread
// has not used the company for kWalInattivo, has its pages put into the
// database and is cut to nothing. Never while one of this thread's
// connections to the company is inside a transaction; a file another
// connection or process still reads or writes is looked at again every
// kWalRiprova. The cursors of this thread that hold a snapshot of the
// company are read out first, as a list left open would keep the file.
void SvuotaWalInattivi();
constexpr std::chrono::seconds kWalInattivo{30};
constexpr std::chrono::seconds kWalRiprova{5};
// The clock SvuotaWalInattivi reads (nullptr: the steady clock), for the
// tests that step time by hand.
void ImpostaOrologioWal(std::function<std::chrono::steady_clock::time_point()> orologio);

}  // namespace dati
