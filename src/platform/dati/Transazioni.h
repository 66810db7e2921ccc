#pragma once
// Transactions of the data-access engine: like the legacy workspace, a
// transaction spans the database connections of the process. A connection
// joins the open transaction when it first writes inside it (then at the
// same nesting depth), so a second connection that only reads, or a handle
// on the same file that never writes, is not held in a lock it does not
// need.
#include <functional>
#include <string>
#include <string_view>

namespace dati {

class Connessione;

void RegistraConnessione(Connessione* c);
void DimenticaConnessione(Connessione* c);
// Whether `c` is a connection of the program still open (registered and
// not yet forgotten): what holds on to one beyond its owner asks first.
bool ConnessioneAperta(const Connessione* c);

// Called before every write of a connection.
void PartecipaTransazione(Connessione& c);

// The check the program's writes must pass where they are made: a document
// whose lock this program no longer holds (taken by another program after
// a clearing) must receive nothing more from it. The check runs inside the
// transaction of the write it guards, before the write, once a transaction
// (again after RecintoCambiato), and raises to refuse it: the caller's
// transaction is then undone as for any failed write. One program-wide,
// set by whoever holds the documents (services' ComLock); none by default.
struct Recinto {
  // Whether the writes on `c` are to be checked now: what the program
  // holds, told without a statement (so that a program holding nothing
  // pays nothing for the check).
  std::function<bool(Connessione& c)> serve;
  // The check itself, on `c` inside the write's transaction.
  std::function<void(Connessione& c)> verifica;
};
void ImpostaRecinto(Recinto r);
// What the check guards changed (a lock taken or released): each open
// transaction runs it again at its next write.
void RecintoCambiato();

// One write of the data layer (a statement, a recordset's row written or
// deleted), on `tabella` ("" unknown): it joins the open transaction and
// passes the check there; a write made outside any transaction gets one of
// its own (begun here, committed by Fatta, undone if Fatta is never
// reached), so that what the check refuses leaves nothing and what it lets
// through is stored with it. Writes to the lock table itself are the lock
// routines' own, which carry their conditions in their statements: they
// pass unchecked.
class Scrittura {
 public:
  Scrittura(Connessione& c, std::string_view tabella);
  ~Scrittura();
  Scrittura(const Scrittura&) = delete;
  Scrittura& operator=(const Scrittura&) = delete;
  void Fatta();

 private:
  bool propria_ = false;
};

// The table a statement in an engine's dialect writes to ("" for one that
// writes no table's rows: a query, a setting, the schema), and whether it
// writes rows at all.
struct Bersaglio {
  bool scrive = false;
  std::string tabella;
};
Bersaglio BersaglioDi(std::string_view sql);

// Work that stands only if the outermost transaction open now commits: run
// when that transaction ends otherwise, with `incerta` false when it was
// rolled back (nothing of it stored) and true when its commit failed (the
// engine may have stored it, its answer lost). Dropped once the commit
// stands. False, nothing kept, when no transaction is open: what was
// written then is stored already.
bool SeNonConfermata(std::function<void(bool incerta)> lavoro);

void IniziaTransWorkspace();
void ConfermaTransWorkspace();
void AnnullaTransWorkspace();
int LivelloTransWorkspace();

}  // namespace dati
