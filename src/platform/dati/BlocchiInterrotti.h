#pragma once
// The document locks (LockGest) whose program is gone: read with where
// their holder ran, judged by the one rule that lets a lock be cleared
// without its holder (its presence, platform/dati/Presenza.h, free for
// certain: never a machine's name or ids), and cleared with the locks the
// same program took under the document. The marks of a restore stopped
// half-way are never cleared so: the restore run again completes them,
// taking them over once their program is gone. The recovery command, the
// program's own start and end, and the restore ask the one question,
// Esamina.
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"

namespace dati::interrotti {

// A lock as LockGest holds it, with where its holder ran (empty on a table
// of the suite without those columns).
struct Blocco {
  std::string tipo;
  int anno = 0;
  long numero = 0;
  std::string utente, stato, ora, gestione, macchina, avvio, sessione;
  long processo = 0;
  // The holder's presence ("" on a row of an earlier build or of another
  // program of the suite) and its last stamp on the server's clock.
  std::string presenza;
  double rinnovo = 0;
  // False on a LockGest of the suite without the program's own columns.
  bool colonneProgramma = true;
  // The document it was taken under (a movement's DDT), 0 none.
  int padreAnno = 0;
  long padreNumero = 0;
};

// The lock the recordset's key `r` stands on, of kind `tipo`.
Blocco DallaRiga(GestRecordset& rs, const std::string& r, const std::string& tipo);

// The locks of that kind ("D" the DDTs), `dove` an extra condition written
// " AND ...", by year and number.
std::vector<Blocco> Leggi(GestDatabase& db, const std::string& k, const std::string& dove = {},
                          const std::string& tipo = "D");

// RipristinoInterrotto: a restore's mark (a lock of the restore, "Gestione"
// 1, past its first state) whose program does not run, or cannot be told.
enum class Verdetto { InUso, Interrotto, NonVerificabile, RipristinoInterrotto };
// Why. A row with its presence: held, free, free on the server since less
// than the time its program has to take its session up again, or not to
// be read here; held on the server with its stamps stopped longer than a
// live program leaves them (PresenzaMuta: a program the server cannot
// reach or that ended without a word, whose sessions the server ends by
// itself). A row without (an earlier build's, the suite's), as such rows
// were always judged: the process still runs or is gone, the session
// still connected or ended by the server (no proof the program is gone),
// the lock without its origin, taken on another machine, on a machine of
// this name that is another (a clone), in another process namespace of
// this machine (a container), or written by a build that did not record
// enough.
enum class Motivo {
  PresenzaTenuta,
  PresenzaLibera,
  PresenzaInAttesa,
  PresenzaIgnota,
  // On a file: the presence file is not the one the holder took its byte
  // on (removed or put back meanwhile), and the byte is free on this one.
  FileSostituito,
  PresenzaMuta,
  // On the server, free and its stamps older than the time a program has
  // to take its sessions up again: the program stopped reaching the
  // database at its last stamp (`eta`). Killed, or still running where the
  // network no longer reaches it: nobody can tell, and it need not be told
  // (its writes are refused once its lock is cleared).
  PresenzaScaduta,
  ProcessoVivo,
  SessioneViva,
  ProcessoFinito,
  SessioneFinita,
  SenzaOrigine,
  AltraMacchina,
  StessoNome,
  AltriProcessi,
  FormaPrecedente
};
struct Esame {
  Verdetto verdetto = Verdetto::NonVerificabile;
  Motivo motivo = Motivo::SenzaOrigine;
  // Its program gone for certain: a lock cleared, a restore's marks taken
  // over by the restore run again.
  bool finito = false;
  // PresenzaInAttesa: the seconds until it can be told, at the latest.
  // PresenzaMuta: until its lock can be cleared at the latest, should the
  // program not come back (0 or less: the server keeps its session longer
  // than it would one it cannot reach).
  double attesa = 0;
  // A presence on the server, asked from another machine: the age of its
  // program's last stamp, in seconds of the server's clock; -1 not known.
  double eta = -1;
};
// The one question asked of a lock: any sign of life keeps it; only a
// program gone for certain clears it, never a restore's mark.
Esame Esamina(const Blocco& b, Connessione& c);

// Where the holder of `b` ran, as the administrator and the user read it:
// the container, "" when it was none, "?" when it has no name.
std::string Contenitore(const Blocco& b);

// A mark of a restore: its lock ("Gestione" 1) past the state it is taken
// with, the DDT's ("1" its movements held, "4" its printed state being
// cleared) or a movement's ("6" being removed).
bool SegnoRipristino(const Blocco& b);
// The condition, written " AND ...", that leaves a restore's marks out of
// a delete.
std::string NonSegno();

// The condition of the locks a program took under a DDT (the movements a
// restore held, "M" under "D").
std::string SottoDdt(int anno, long numero);
// The condition of the rows of the program that took `b`: its user and
// presence; of a row without one, its process and start; of a lock
// without them (another program of the suite), the rows without them of
// its user.
std::string DelProgramma(const Blocco& b);

// The deletes of one clearing, in one transaction: either every one goes,
// or none does. False (nothing done) when the first finds no row; a failure
// is undone and raised.
bool InUnaTransazione(GestDatabase& db, const std::string& k, const std::vector<std::string>& sql);

// Clears the DDT's lock `b`, as it was read, with the locks its program took
// under the DDT, in one transaction, with the statements `insieme` (what the
// program's work on the DDT left, to go with the lock). False when the lock
// is no longer as read (or is a restore's mark, which stays with the
// marks under it); a failure is undone and raised.
bool TogliDdt(GestDatabase& db, const std::string& k, const Blocco& b, const std::vector<std::string>& insieme = {});

}  // namespace dati::interrotti
