#pragma once
// Program utilities of the start-up: database opening and transactions.
//   utilprg_ApriDb.cpp    opening a database with its login, connect texts
//   utilprg_Trans.cpp     TransInizio, TransConferma, TransAnnulla, Transazione
//   utilprg_DimForm.cpp   a form's saved geometry
//   startup/ApriDbAzienda.cpp  ApriDbAzienda, the company database at start
#include <cstdint>
#include <memory>
#include <string>

#include "platform/linguaggio/Variant.h"

namespace dati {
class GestDatabase;
}
namespace ui {
class Form;
}

namespace utilprg {

// Begin, commit or roll back the transaction of the data-access engine; on
// a database server also switch the connection's isolation level (reading
// uncommitted data inside the transaction, committed data again after).
// `pvWorkspace` and `piOpzione` go to the utility object; `pgDb` is used
// when `piUsaAzienda` is not -1, else the company database; an empty
// `psChiave` is the company connection. Errors of the transaction itself
// reach the caller; those of the isolation statement are ignored.
void TransInizio(const vb::Variant& pvWorkspace = 0, int piOpzione = -1,
                 dati::GestDatabase* pgDb = nullptr, int piUsaAzienda = -1,
                 const std::string& psChiave = "");
void TransConferma(const vb::Variant& pvWorkspace = 0, int piOpzione = -1,
                   dati::GestDatabase* pgDb = nullptr, int piUsaAzienda = -1,
                   const std::string& psChiave = "");
void TransAnnulla(const vb::Variant& pvWorkspace = 0, int piOpzione = -1,
                  dati::GestDatabase* pgDb = nullptr, int piUsaAzienda = -1,
                  const std::string& psChiave = "");
// The same by name, in that order: a transaction on another manager's
// connection is TransInizio({.db = &db, .usaAzienda = 0, .chiave = k}).
struct OpzTrans {
  vb::Variant workspace = 0;
  int opzione = -1;
  dati::GestDatabase* db = nullptr;
  int usaAzienda = -1;
  std::string chiave = "";
};
inline void TransInizio(const OpzTrans& o) { TransInizio(o.workspace, o.opzione, o.db, o.usaAzienda, o.chiave); }
inline void TransConferma(const OpzTrans& o) { TransConferma(o.workspace, o.opzione, o.db, o.usaAzienda, o.chiave); }
inline void TransAnnulla(const OpzTrans& o) { TransAnnulla(o.workspace, o.opzione, o.db, o.usaAzienda, o.chiave); }

// One transaction held by a scope: the constructor begins it (TransInizio,
// on the company connection), Conferma commits it (TransConferma), and the
// destructor rolls it back (TransAnnulla) unless Conferma was called. So a
// piece of work is all or nothing whatever way it leaves its scope: a
// return, an error, a commit that was never reached.
// - Inside a transaction already open it is a level of its own: rolling it
//   back leaves the caller's work alone.
// - A begin that fails raises, and there is nothing to roll back.
// - A commit that fails raises, and the engine has already ended this
//   level: it is not rolled back again (that would undo the caller's level).
//   Conferma is the end either way; a second call is a fault of the caller.
// - The destructor never throws: it runs on an error's way out, and that
//   error is the one the user reads. A rollback that fails as well is
//   written to the log under `origine` when one is given (the transaction
//   goes with its connection); without one it is dropped.
// Not copyable: one scope, one end.
class Transazione {
 public:
  explicit Transazione(std::string origine = {});
  ~Transazione();
  Transazione(const Transazione&) = delete;
  Transazione& operator=(const Transazione&) = delete;
  void Conferma();

 private:
  std::string origine_;
  bool aperta_ = false;
};

// A form's geometry for saving, in twips: a maximised form gives -2 in
// width and height; a form as wide (high) as the screen gives -1 there and a
// left (top) of 0; otherwise the size and the position.
void LeggiDimForm(const ui::Form& pgForm, long& plLarg, long& plAlt, long& plLeft, long& plTop);
// Applies a geometry in the same codes: -2 in either size maximises; -1
// spans the screen from 0; 0 keeps the design value (of a size or a place).
void ImpostaDimForm(ui::Form& pgForm, long plLarg, long plAlt, long plLeft, long plTop);

// ---- opening of the company database
// The data-access engine's own handle on a database, beside the manager's
// connections: a connection of its own, opened by Apri (`gestore` is empty
// until then).
struct DatabaseDao {
  std::shared_ptr<dati::GestDatabase> gestore;
  std::string chiave;
  std::string nome;
  std::string connessione;
  // Opens the handle unless it is open already; errors reach the caller,
  // and a failed opening is tried again at the next call.
  dati::GestDatabase& Apri();
};
// True for a name beginning "ODBC;", ending ".dsn" or holding no ".": a
// database server; False for a file path.
bool ConnessioneOdbc(const std::string& psNome);
// Opens the direct handle: a file path as it is, a data-source name or
// ".dsn" file through a connect text with the login; errors reach the caller.
std::shared_ptr<DatabaseDao> ApriDbDao(const std::string& psNome, const std::string& psLogin,
                                       const std::string& psPwd);
// The same handle described but not opened: the start-up keeps it for the
// work that reaches the database through it, and a start that never does
// pays no connection for it (on SQLite, a connection reads the company's
// whole schema).
std::shared_ptr<DatabaseDao> DbDaoDaAprire(const std::string& psNome, const std::string& psLogin,
                                           const std::string& psPwd);
// A value as a connect text holds it: braced (each "}" doubled) when it
// could otherwise add attributes of its own; a password always.
std::string ValoreConnessione(const std::string& valore, bool sempre);
// A connect text as it may be shown: the value of every PWD or Password
// attribute, braced or not, replaced by "********"; the rest as it stands.
std::string SenzaPassword(const std::string& psConnect);
// Finds the suite ini (when the menu gave none), chooses the database's ini,
// opens the company database: 0 when the start-up may go on, -1 when not.
int16_t ApriDbAzienda(const std::string& psFileIni, std::shared_ptr<dati::GestDatabase>& pgDb,
                      std::string& psConnAzienda, const std::string& psFileInst);

}  // namespace utilprg
