#pragma once
// The database manager: connections by key, action statements, named
// values, and the translation of the legacy dialect for each engine.
//
// A connection is opened on a file path (a SQLite company database, one
// file) or on a database server: a connect text beginning "ODBC;", a name
// ending ".dsn", or a name without any "." (a data-source name), with the
// login of the named values "DbSqlPubUID" / "DbSqlPubPWD". SQLite files have
// no password: "DbAccPWD" is kept but not needed. The manager keeps
// "DbTipoSql:" + key itself: True for a server connection.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/dati/Motore.h"
#include "platform/dati/Traduttore.h"
#include "platform/linguaggio/Variant.h"

namespace dati {

// What the legacy handle of a connection offered beside the manager.
struct Disposizione;  // Recordset.h

struct DbConnessioneInfo {
  long RecordsAffected = 0;
};

// What an opening may ask besides the name, by name. The legacy's
// options, exclusive and read-only flags change nothing here: the engines
// share the company's file or server.
struct OpzApriDatabase {
  int opzioni = 0;
  bool esclusivo = false;
  bool solaLettura = false;
  // The connect text, used in place of the name when given.
  std::string connessione = {};
  // What a SQLite file is to the opener: its messages name that database.
  RuoloFile ruolo = RuoloFile::Ditta;
};

class GestDatabase {
 public:
  GestDatabase() = default;
  ~GestDatabase();
  GestDatabase(const GestDatabase&) = delete;
  GestDatabase& operator=(const GestDatabase&) = delete;

  // Opens `nome` (or the connect text `connessione` when given) as a new
  // connection and gives back its key. Raises the engine's error numbers.
  std::string ApriDatabase(const std::string& nome, const OpzApriDatabase& opzioni = {});
  // Opens a SQLite file, creating it when missing (the demo, the menu's
  // common database and the tests); `ruolo` as in OpzApriDatabase.
  std::string CreaDatabase(const std::string& file, RuoloFile ruolo = RuoloFile::Ditta);
  void ChiudiDatabase(const std::string& chiave);
  bool Aperta(const std::string& chiave) const;

  // Runs an action statement of the legacy dialect; with option 64 the text
  // goes to the engine unchanged. Returns the rows it touched.
  long EseguiSql(const std::string& chiave, const std::string& sql, int opzioni = 0);

  vb::Variant LeggiVar(const std::string& nome, int tipo = 12) const;
  void ScriviVar(const std::string& nome, int tipo, const vb::Variant& valore);

  DbConnessioneInfo& DbConnessione(const std::string& chiave);

  // For the recordsets and the transactions.
  Connessione& Motore(const std::string& chiave);
  // The connection of a key as the legacy callers ask for "its database"
  // (they read which tables and fields exist from its catalog); no
  // statement is run.
  Connessione& EseguiSqlDb(const std::string& chiave) { return Motore(chiave); }
  // The translation of `sql` for that connection, kept by text and by shape
  // (Traduttore.h: a statement of a shape already seen is translated by
  // putting its literals in the kept text).
  std::shared_ptr<const Traduzione> Traduci(const std::string& chiave, const std::string& sql);
  // What a kept translation carries for the recordsets: the translation of
  // the first statement of its shape and the layout the first recordset
  // opened on it worked out from its columns.
  struct Tradotta {
    std::shared_ptr<const Traduzione> traduzione;
    std::shared_ptr<const Disposizione> disposizione;
  };
  // A select for a recordset: `sql` as the engine takes it, and the kept
  // translation of its shape, whose columns are this statement's too.
  struct Lettura {
    std::string sql;
    std::shared_ptr<Tradotta> tradotta;
  };
  Lettura TraduciLettura(const std::string& chiave, const std::string& sql);
  // The first column of the first row of the select `sql` (legacy
  // dialect), Null when it gives no row: one value (a highest number, a
  // count) read in one statement, with no recordset. The rows are those
  // committed at the moment it runs, and this connection's own writes.
  vb::Variant LeggiValore(const std::string& chiave, const std::string& sql);
  // Statements translated whole, not from a kept text, since the
  // connection opened (the benches and the tests).
  long TraduzioniIntere(const std::string& chiave);

 private:
  // A shape's mould (none when its translation depends on its literals'
  // values) and the kept translation of its first statement.
  struct Modello {
    std::optional<Stampo> stampo;
    std::shared_ptr<Tradotta> tradotta;
  };
  struct Conn {
    std::unique_ptr<Connessione> motore;
    DbConnessioneInfo info;
    std::unordered_map<std::string, std::shared_ptr<Tradotta>> cache;  // by text
    std::unordered_map<std::string, Modello> forme;                   // by shape (Forma::chiave)
    unsigned long generazione = 0;  // Catalogo::Generazione() they were worked out under
    long intere = 0;
  };
  Conn& Trova(const std::string& chiave);
  std::string Registra(std::unique_ptr<Connessione> c);
  // The kept translation of `sql`; `propria` gets the statement's own
  // translated text when it differs from the kept one's (another statement
  // of its shape), and is emptied otherwise.
  std::shared_ptr<Tradotta> Cerca(Conn& c, const std::string& sql, std::string& propria);

  std::map<std::string, Conn> conn_;
  std::map<std::string, vb::Variant> variabili_;  // key: folded name
  long prossima_ = 0;
};

// True when `nome` names a server database (legacy rule: "ODBC;" prefix,
// ".dsn" ending, or no "." at all).
bool NomeServer(const std::string& nome);

}  // namespace dati
