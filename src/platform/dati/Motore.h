#pragma once
// The engines under the data layer: SQLite (a company database is one
// file) and a database server reached through ODBC. They take SQL already
// translated into their own dialect; the legacy dialect the program writes
// is translated by the layer above (Traduttore). Engine errors surface as
// vb::Errore with the legacy numbers the program compares, named in
// ErroreDb below (and 6, vb::ErrOverflow, for a number out of its column's
// range). A fault of the surroundings (server, disk, a file held or
// read-only) is described in Italian, naming its cause; the engine's own
// text goes to the log (Registro.h). Callers take ErrOdbc for a duplicate
// key, as the legacy engine raised it: a lost server or a failing disk must
// never look like one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dati/Registro.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Variant.h"

namespace dati {

// The legacy numbers of the database errors, one name each: what the
// engines and the data layer raise and what callers compare.
enum ErroreDb : long {
  ErrArgomentoNonValido = 3001,    // an argument out of range (a row position past the rows)
  ErrSenzaModifica = 3020,         // a field written, or Update called, without AddNew or Edit
  ErrNessunRecordCorrente = 3021,  // no current record
  ErrChiaveDuplicata = 3022,       // the value is already in a unique index or key
  ErrFileDbNonTrovato = 3024,      // the database file is not there
  ErrDiscoPieno = 3026,            // no space left on the disk
  ErrNonAggiornabile = 3027,       // the database or the recordset is read-only
  ErrPasswordDb = 3031,            // wrong password of a file database
  ErrPermessi = 3033,              // the server's user lacks the rights the statement needs
  ErrSenzaTransazione = 3034,      // commit or rollback without a transaction open
  ErrRisorse = 3035,               // the server out of memory, or past a limit of its configuration
  ErrDiscoORete = 3043,            // the file cannot be read or written (I/O)
  ErrLoginServer = 3059,           // the server refused the login
  ErrParametri = 3061,             // an unknown column, or too few parameters
  ErrSelezioneComeComando = 3065,  // a selection given to run as a command
  ErrCampoSconosciuto = 3070,      // a name in a criterion that is no field of the rows
  ErrSintassi = 3075,              // syntax error in the statement
  ErrTabellaInesistente = 3078,    // no table or query of that name
  ErrFunzioneSconosciuta = 3085,   // a function the expression calls is not defined
  ErrDopoIstruzione = 3142,        // characters after the end of the statement
  ErrOdbc = 3146,                  // any other failure of a server call
  ErrConnessioneServer = 3151,     // the server cannot be reached, or the connection to it was lost
  ErrSegnalibro = 3159,            // not a valid bookmark
  ErrCampoPiccolo = 3163,          // text longer than its column
  ErrCampoNonAggiornabile = 3164,  // a field that cannot be written (computed, or of another table)
  ErrBloccoPerso = 3186,           // the document's lock is no longer this program's (cleared meanwhile, maybe taken
                                   // by another program): the write refused, nothing of it stored
  ErrRigaCambiata = 3197,          // the row was changed or deleted by another user since it was read
  ErrConflittoServer = 3218,       // the server ended the statement or its transaction for a conflict with another session
                                   // (a serialization failure, a deadlock): nobody changed the data, a new try may pass
  ErrOperazioneNonValida = 3219,   // an operation the object does not allow (a command opened as rows)
  ErrAnnullataServer = 3234,       // the server cancelled the statement (its time limit, or an administrator)
  ErrBloccato = 3260,              // locked by another user (a writer that waited too long)
  ErrElementoNonTrovato = 3265,    // no item of that name in the collection (an unknown column)
  ErrCampoObbligatorio = 3314,     // a required field left empty
  ErrFileDbIllegibile = 3343,      // not a readable database file
  ErrQueryComplessa = 3360,        // query too complex (nested deeper than the engine takes)
  ErrOggettoNonValido = 3420,      // the connection or recordset is not (or no longer) open
  ErrConversione = 3421,           // a value that cannot be converted to the field's type
  ErrTipoDati = 3464,              // a value of the wrong kind for its column
};

// Message with which the checks the schema puts on a table refuse a value
// (SQLite): this prefix, the legacy number, ":" and "Table.Column".
inline constexpr std::string_view kPrefissoControllo = "ddt:";

// Kind of a stored column, as the program sees it.
enum class TipoCampo : uint8_t {
  Ignoto,    // expression of no known kind: the engine's natural value
  Testo,     // text up to `lunghezza` characters, compared without regard to case
  Memo,      // long text
  Byte,
  Intero,    // 16-bit Integer
  Lungo,     // 32-bit Long
  Doppio,    // Double
  Importo,   // four-decimal fixed point (Currency)
  Data,      // date with optional time
  SiNo,      // Boolean flag, stored as -1 / 0
};

// The type code the legacy data library reports for a column kind (the
// grids' "type" property): 10 for a text or an expression of no known kind.
constexpr int16_t CodiceTipo(TipoCampo t) {
  switch (t) {
    case TipoCampo::SiNo: return 1;
    case TipoCampo::Byte: return 2;
    case TipoCampo::Intero: return 3;
    case TipoCampo::Lungo: return 4;
    case TipoCampo::Importo: return 5;
    case TipoCampo::Doppio: return 7;
    case TipoCampo::Data: return 8;
    case TipoCampo::Memo: return 12;
    case TipoCampo::Testo:
    case TipoCampo::Ignoto: return 10;
  }
  return 10;
}

enum class TipoMotore : uint8_t { SQLite, Server };

// What a SQLite file is to the program, given by whoever opens it: the
// company's database, or the menu's common one. The engine's messages about
// the file (held by another program) name the database it is.
enum class RuoloFile : uint8_t { Ditta, Menu };

struct ColonnaCat {
  std::string nome;
  TipoCampo tipo = TipoCampo::Testo;
  int lunghezza = 0;  // texts; 0 = unbounded
  bool obbligatoria = false;
  bool autoincremento = false;
};

struct TabellaCat {
  std::string nome;
  std::vector<ColonnaCat> colonne;
  std::vector<std::string> chiave;                // primary key columns, in order
  std::vector<std::vector<std::string>> uniche;   // unique indexes
  // Index of a column by name without regard to case; -1 when absent.
  int Colonna(std::string_view nome) const;
};

// What the database holds: read from the engine when the connection opens,
// refreshed after the layer itself changes the schema.
class Catalogo {
 public:
  void Aggiungi(TabellaCat t);
  const TabellaCat* Tabella(std::string_view nome) const;  // without regard to case
  std::vector<std::string> NomiTabelle() const;
  void Svuota();
  // Counts every change of any catalog: what was worked out from a catalog
  // under an earlier count (translations kept for later) may be stale.
  static unsigned long Generazione();

 private:
  std::unordered_map<std::string, TabellaCat> tabelle_;  // key: folded name
};

// One column of a result.
struct ColonnaRis {
  std::string nome;                 // as the query names it
  TipoCampo tipo = TipoCampo::Ignoto;
};

// A whole result held in memory: the recordsets walk it freely and know
// their exact row count.
struct Risultato {
  std::vector<ColonnaRis> colonne;
  std::vector<std::vector<vb::Variant>> righe;
};

// A query read as the caller moves: rows come from the engine in blocks
// when asked for, never all at once unless the caller walks to the end.
// Engines that cannot read so give the whole result in the first block.
class Cursore {
 public:
  virtual ~Cursore() = default;
  const std::vector<ColonnaRis>& Colonne() const { return colonne_; }
  // Appends at least `almeno` rows to `righe` (fewer only at the end of the
  // result); more may come, as many as the engine reads at a time.
  // A failure is raised again by every later call.
  virtual void Leggi(size_t almeno, std::vector<std::vector<vb::Variant>>& righe) = 0;
  // True once every row has been handed out.
  virtual bool Finito() const = 0;
  // The number of rows of the whole result as the cursor sees it, when the
  // engine can tell without handing them out; nothing otherwise.
  virtual std::optional<long> Conta() { return std::nullopt; }
  // Passes over the next `n` rows without handing them out, when the
  // engine can do so without taking their values (the server by a MOVE,
  // SQLite stepping them): the rows passed over (fewer at the end of the
  // result). Nothing, and nothing done, when it cannot: the caller reads
  // them instead.
  virtual std::optional<long> Salta(long n) {
    (void)n;
    return std::nullopt;
  }
  // The rows of `sql`, another query over the same rows (the cursor's own
  // read from its end), as the cursor's snapshot holds them and converted
  // to the cursor's kinds; the cursor's own place does not move. Nothing
  // when the engine cannot read it in that snapshot (or the query fails).
  virtual std::optional<std::vector<std::vector<vb::Variant>>> InterrogaNelloStessoMomento(const std::string& sql) {
    (void)sql;
    return std::nullopt;
  }
  // Whether the cursor can start again from its first row with the same
  // rows (Riavvolgi), and doing so; false when it cannot.
  virtual bool Riavvolgibile() const { return false; }
  virtual bool Riavvolgi() { return false; }

 protected:
  std::vector<ColonnaRis> colonne_;
};

class Connessione {
 public:
  virtual ~Connessione() = default;
  virtual TipoMotore Tipo() const = 0;

  // Runs one statement in the engine's dialect; `parametri` bind to "?"
  // markers in order. Returns the rows the statement touched.
  virtual long Esegui(const std::string& sql, const std::vector<vb::Variant>& parametri = {}) = 0;
  // Runs a query. `tipi`, when given, tells the kind of each result column
  // (by position): the engine converts stored values to those kinds (dates
  // from their stored form, amounts rounded to four decimals, flags to
  // Boolean); missing or Ignoto kinds give the engine's natural value.
  virtual Risultato Interroga(const std::string& sql, const std::vector<vb::Variant>& parametri,
                              const std::vector<TipoCampo>* tipi) = 0;
  Risultato Interroga(const std::string& sql, const std::vector<vb::Variant>& parametri = {}) {
    return Interroga(sql, parametri, nullptr);
  }
  // The query with its columns' kinds and no markers to bind.
  Risultato Interroga(const std::string& sql, const std::vector<TipoCampo>* tipi) { return Interroga(sql, {}, tipi); }
  // The same query read as the caller moves (see Cursore). The rows are
  // those of the moment it opens: writes made afterwards, on this
  // connection or by others, do not show in it. The cursor must not
  // outlive the connection; one left open when the connection closes
  // raises 3420 on its next read. By default the whole result is read here.
  virtual std::unique_ptr<Cursore> ApriCursore(const std::string& sql,
                                               const std::vector<TipoCampo>* tipi = nullptr);

  // Transactions nest: the outermost begins and commits the engine's own,
  // the inner ones use savepoints.
  virtual void IniziaTransazione() = 0;
  virtual void ConfermaTransazione() = 0;
  virtual void AnnullaTransazione() = 0;
  virtual int LivelloTransazione() const = 0;

  // A write whose caller needs nothing back but its success: an INSERT, a
  // DELETE, or an UPDATE that must touch a row (`almenoUnaRiga`: 3197 when
  // it touches none). Run at once, unless the connection gathers writes
  // (RaccogliScritture) and a transaction is open: then it may travel with
  // the transaction's next statement, its next savepoint or its end, and a
  // failure is raised there.
  virtual void EseguiScrittura(const std::string& sql, const std::vector<vb::Variant>& parametri,
                               bool almenoUnaRiga);
  // Whether the writes of this connection's transactions may be gathered
  // (see EseguiScrittura); gives back the previous setting. Only for work
  // that undoes its transaction whole on any error: a write gathered with
  // another statement fails with it, and a transaction in which a gathered
  // write failed can only be rolled back (its commit raises that failure
  // again). Writes already gathered still go with the next statement when
  // gathering stops. Engines that send nothing ahead ignore it.
  virtual bool RaccogliScritture(bool si) {
    (void)si;
    return false;
  }
  // Sends the writes gathered so far, raising a failure of theirs here.
  virtual void InviaScritture() {}

  // The schema as the engine holds it (read on first use).
  virtual const Catalogo& LeggiCatalogo() = 0;
  virtual void AzzeraCatalogo() = 0;

  // Work run each time the connection is taken up again after the server
  // dropped it (only a server connection is ever lost and taken up): what
  // the program recorded about its old session, such as the session of
  // its document locks, is brought up to date. One piece of work per
  // `chiave`, the latest given; its errors go to the log.
  virtual void AllaRipresa(const std::string& chiave, std::function<void(Connessione&)> lavoro) {
    (void)chiave;
    (void)lavoro;
  }
  // A session the server has ended while the program was idle (its last
  // words, or the end of its socket, already waiting unread) taken up
  // again now, its takeover's work (AllaRipresa) done, rather than at the
  // next statement: what the program held meanwhile can be looked at
  // before anything is written. Asks nothing of a live session, nor
  // inside a transaction (whose own statements meet the loss).
  virtual void RiprendiSeCaduta() {}

  // The database file of a file engine, as the engine names it (absolute);
  // "" on a server.
  virtual std::string FileDb() const { return {}; }
  // Where the connection leads, as a key told apart from any other
  // database's: the file, or the connect text.
  virtual std::string Luogo() const { return {}; }
  // A session of its own on the same server, opened now and shared with
  // nothing of the program's (the program's presence lives on it, whatever
  // this connection meets), named `nome` from its first packet on (the
  // server's application_name). Like the program's own, it is taken up
  // again at its next call after the server dropped it, and a silence it
  // meets within the user's action is the action's news. Nothing on a
  // file engine.
  virtual std::unique_ptr<Connessione> SessioneApparte(const std::string& nome) const {
    (void)nome;
    return nullptr;
  }
  // The same, as a way to open such sessions later, from any thread and
  // after this connection is gone (what it needs is copied now): empty on a
  // file engine.
  virtual std::function<std::unique_ptr<Connessione>()> ApriSessioniApparte(const std::string& nome) const {
    (void)nome;
    return {};
  }

  // The statement texts this connection has handed to a database server
  // (its own statements, transaction ends, savepoints, and those of the
  // reading sessions it opened: their cursors, fetches and snapshots' ends):
  // what an action costs in round trips, for the benches and the tests. 0
  // for an engine in the process.
  virtual long IstruzioniInviate() const { return 0; }

 protected:
  // A cursor handing out a result already read whole.
  static std::unique_ptr<Cursore> CursoreDi(Risultato r);
};

// Writes gathered, or not, while it lives (Connessione::RaccogliScritture):
// gathered for one unit of work that a failure undoes whole, such as a row
// of the stock reversal or the posting of a printed DDT; one at a time,
// inside such work, for a step whose own failure is shown and then passed
// over, which must be undone alone (what was gathered before it is sent
// first).
class RaccoltaScritture {
 public:
  RaccoltaScritture(Connessione& c, bool raccogli) : c_(c), prima_(c.RaccogliScritture(raccogli)) {
    if (raccogli) return;
    try {
      c.InviaScritture();
    } catch (...) {
      c.RaccogliScritture(prima_);
      throw;
    }
  }
  ~RaccoltaScritture() { c_.RaccogliScritture(prima_); }
  RaccoltaScritture(const RaccoltaScritture&) = delete;
  RaccoltaScritture& operator=(const RaccoltaScritture&) = delete;

 private:
  Connessione& c_;
  bool prima_;
};

// 3197: the row a write was to touch is no longer as it was read.
vb::Errore RigaCambiata(std::string origine = {});
[[noreturn]] void SollevaRigaCambiata();

// 3061: a statement given another number of values than it has markers.
[[noreturn]] void SollevaParametri(size_t previsti, size_t forniti, const std::string& origine);

// 3464: a text holding the character of code 0 (of the field `campo`, when
// known). The server's texts cannot hold it and SQLite's readers stop at
// it: the program's writes refuse it alike on both engines, never storing
// the text changed or cut.
[[noreturn]] void SollevaCarattereNullo(const std::string& origine, const std::string& campo = {});

// A Single as the decimal the user typed (1,1 and not 1,10000002): what an
// engine that holds only doubles stores, and reads back from a real.
double DaSingle(float f);

// A cursor over a result already read whole.
std::unique_ptr<Cursore> CursoreDa(Risultato r);

// Undoes, after an error, the transaction levels opened above `livello`,
// without hiding the error: a commit that failed has already closed the
// engine's transaction, and a rollback raising 3034 (or a disk error of its
// own) must not take the place of the first error, which the caller
// raises again.
inline void AnnullaDopoErrore(Connessione& c, int livello) noexcept {
  while (c.LivelloTransazione() > livello) {
    const int prima = c.LivelloTransazione();
    std::string motore;
    try {
      c.AnnullaTransazione();
    } catch (const vb::Errore& e) {
      // The level check below tells whether it went.
      motore = e.Description();
    } catch (const std::exception& e) {
      motore = e.what();
    } catch (...) {
      // As above, with no text to keep.
    }
    if (c.LivelloTransazione() >= prima) {
      // A rollback that did not go is a fault of its own, though not the
      // one the user reads: the transaction goes with its connection, and
      // the log keeps why.
      try {
        RegistraAnnullamentoNonRiuscito("Transazione", motore);
      } catch (...) {
        // No room even for the log line: the first error still goes back.
      }
      break;
    }
  }
}

// SQLite file database. Raises 3024 when the file is missing and `crea` is
// false, 3343 when it is no readable database.
std::unique_ptr<Connessione> ApriSQLite(const std::string& file, bool crea = false,
                                        RuoloFile ruolo = RuoloFile::Ditta);

// Database server through ODBC: a connect text "ODBC;DSN=...;UID=...;PWD=..."
// (the "ODBC;" prefix optional) or a data-source name with login and
// password given apart. Values are quoted so that a ";" in a password
// cannot add attributes. Raises 3059 on a refused login.
std::unique_ptr<Connessione> ApriOdbc(const std::string& connessione, const std::string& utente = {},
                                      const std::string& password = {});

}  // namespace dati
