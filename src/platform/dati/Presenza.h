#pragma once
// A program's presence on its company database: what tells another program
// (the recovery command, a user's next start, a restore run again) whether
// the program that wrote a lock row still runs. It is held from the
// program's first lock until its end, and the operating system or the
// server releases it however the program ends: no machine name, machine
// id, boot id or /proc of another machine is ever read for it.
//
// - On a company file: a lock of the operating system on one byte of the
//   file beside it ("<company file>-presenze"), a byte a program
//   (vb::presenza::Luchetto). The rows name which file the byte is on: a
//   file removed or put back by a copy meanwhile tells nothing of a byte
//   it shows free (the program may hold it on the file it had), and a
//   live program takes its byte again on the file that has the name,
//   within seconds.
// - On the server: an advisory lock held, shared, by every session the
//   program works on (its own connection, taken again whenever the
//   connection is, and a session apart kept by a thread), so that a
//   program that reaches the server in any way holds it. The thread takes
//   its session up again when the server ends it, and stamps the
//   program's lock rows (Rinnovo, the server's clock) every RinnovoMs(),
//   idle too. The server frees the lock of a live program whose sessions
//   it ended: there a free presence means gone only once the stamps are
//   older than ScadenzaMs(), the time the program has to take its sessions
//   up again.
// - On both: a file of this machine held by the program
//   (vb::presenza::PresenzaQui), which tells a program of this machine
//   gone at once, whatever the engine.
//
// A lock row records the presence in its column Presenza as
// "P1|<F file or S server>|<token>|<container>[|<presence file>]" (Testo),
// and finds and deletes its own rows by it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dati/Motore.h"

namespace dati::presenza {

// This program's presence on the database of `c`, as a lock row records
// it: taken at the first call (the byte of the file, or the session and
// its thread), held until Azzera or the program's end. "" when it cannot
// be held (the file beside the company file not writable, the server
// refusing another session: written to the log, tried again a minute
// later): the rows then record the machine and the process alone, as an
// earlier build did, and --forza clears them.
std::string Propria(Connessione& c);
// Every text this program's rows may hold on the database of `c` (the
// current one first): on a file, the presence taken again on a file put in
// place of the one it was on names the new one.
std::vector<std::string> Proprie(Connessione& c);
// Why this program holds no presence on the database of `c` ("" when it
// holds one, or has not tried yet).
std::string NonTenuta(Connessione& c);
// Why the presence on the server of `c` is held by the program's own
// connection alone, its session apart not opened (the server's words: its
// connections or the role's all taken); "" when that session is open, or
// on a file. A presence so held goes with that connection: a program left
// idle whose connection the server ends lapses, as one cut off would.
std::string SessioneNegata(Connessione& c);

// The program's lock rows stamped on `c` itself, inside the caller's work
// (its transaction), when the presence's own session has not stamped them
// for longer than a round (the server refusing that session): its stamps
// go on while it works. Nothing on a file, nor while the session stamps.
void Timbra(Connessione& c);

// How many times the presence on the database of `c` was held again after
// the server had let it go (0 on a file, or before Propria). Read without
// a statement: what a window that holds documents watches, idle too, to
// learn soon after the network comes back whether its locks were cleared
// meanwhile (ComLock::BloccoPerso asks the server only then).
long Riprese(Connessione& c);

// The server's clock now (seconds since 1970), as this program's presence
// last read it and the steady clock since: what a new lock row stamps in
// Rinnovo. Nothing on a file, or before Propria.
std::optional<double> OraServer(Connessione& c);

// The parts of a presence's text.
struct Forma {
  char motore = 0;  // 'F' file, 'S' server
  uint64_t gettone = 0;
  std::string contenitore;  // "" not one; "?" one without a name
  // On a file: the presence file the byte was taken on
  // (vb::presenza::IdentitaFile); "" not recorded (an earlier build).
  std::string file;
};
std::optional<Forma> Leggi(const std::string& testo);
std::string Testo(const Forma& f);

// What a presence says of its program, asked on the connection `c` of the
// program that asks (the command, a start, a restore).
enum class Esito {
  Vivo,      // held: the program runs (or, on the server, its session)
  Finito,    // free, for certain: the program has ended
  InAttesa,  // on the server, free since less than ScadenzaMs(): the
             // program may be taking its session up again
  Ignoto     // cannot be asked here (the file beside the company file
             // unreadable, a presence of the other engine)
};
struct Verifica {
  Esito esito = Esito::Ignoto;
  // Known this machine's (its presence file here): a program killed here
  // is gone at once.
  bool qui = false;
  // InAttesa: seconds until it can be told (at the latest).
  double attesa = 0;
  // On the server, free: how old the program's last stamp is (seconds of
  // the server's clock), -1 not known. It stopped reaching the database
  // then: whether it still runs nobody can tell from here.
  double eta = -1;
  // Ignoto on a file: the presence file is no longer the one the row's
  // program took its byte on (removed, or another put in its place), and
  // its byte is free on the one there now.
  bool fileSostituito = false;
};
// `rinnovo`: the row's stamp (the server's clock, 0 none).
Verifica Chiedi(Connessione& c, const std::string& presenza, double rinnovo);

// How often the program stamps its rows on the server, and how old a
// stamp must be for a free presence to mean a program gone; the second
// is several times the first. DDT_PRESENZA_RINNOVO_MS and
// DDT_PRESENZA_SCADENZA_MS set them (the tests, in seconds not minutes).
int RinnovoMs();
int ScadenzaMs();

// Every presence of this program released (the files closed, the session
// ended and its thread stopped): a program that ends without ending the
// process, as the tests start one after another.
void Azzera();

// The presences on the databases `quali` names released, the others kept:
// a database about to be removed under a program that goes on (the tests'
// companies, one after another), whose session would otherwise be tried
// again for as long as the program lives.
void Lascia(const std::function<bool(const std::string& luogo)>& quali);

}  // namespace dati::presenza
