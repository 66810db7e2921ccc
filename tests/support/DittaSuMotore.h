#pragma once
// The company of a test on either engine: a SQLite file in the test's own
// folder, or a database of its own on the PostgreSQL test server
// (DDT_PG_CONNECT), so that what a test proves holds on both.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "support/CartellaTemp.h"
#include "support/ModelloDitta.h"

namespace prova {

enum class Motore { SQLite, Server };

inline std::string NomeMotore(const ::testing::TestParamInfo<Motore>& i) {
  return i.param == Motore::SQLite ? "SQLite" : "Server";
}

// Why a test on the server is skipped.
inline constexpr char kSenzaServer[] = "DDT_PG_CONNECT non impostata: nessun server di prova";

// For the server, a database of its own in `server` (a copy of the
// database `modello` when given); false when no test server is configured.
// The SQLite file needs nothing beforehand.
inline bool PreparaMotore(Motore m, std::unique_ptr<DatabaseServer>& server, const std::string& modello = "") {
  if (m != Motore::Server) return true;
  if (ConnessioneServer().empty()) return false;
  server = std::make_unique<DatabaseServer>(modello);
  return true;
}

// PreparaMotore for a company of the whole schema that CreaDitta will make
// (with the demo data when `demo`): on the server, its database starts as
// a copy of the model when there is one, and CreaDitta finds it made.
inline bool PreparaDitta(Motore m, std::unique_ptr<DatabaseServer>& server, bool demo) {
  if (m != Motore::Server || ConnessioneServer().empty()) return PreparaMotore(m, server);
  return PreparaMotore(m, server, ModelloServer(demo));
}

// A connection of its own in `db` to the company: on `server` when given,
// otherwise in the SQLite file `file`; the key comes back.
inline std::string ApriDitta(dati::GestDatabase& db, const DatabaseServer* server, const std::string& file) {
  return server ? db.ApriDatabase("", {.connessione = server->Connessione()}) : db.ApriDatabase(file);
}

// The company made afresh where ApriDitta finds it: its tables (the whole
// company's unless told), and the demonstration data when `demo`; it stays
// open in `db` under the key returned. The whole company is a copy of its
// model: the SQLite file copied, the server's database already one when
// PreparaDitta made it.
inline std::string CreaDitta(dati::GestDatabase& db, const DatabaseServer* server, const std::string& file, bool demo,
                             const std::vector<dati::TabellaCat>& tabelle = dati::SchemaDitta()) {
  if (StesseTabelle(tabelle, dati::SchemaDitta())) {
    if (server && !server->Modello().empty() && server->Modello() == ModelloServer(demo))
      return ApriDitta(db, server, file);
    if (!server && CopiaModelloDitta(file, demo)) return db.ApriDatabase(file);
  }
  const std::string k = server ? ApriDitta(db, server, file) : db.CreaDatabase(file);
  dati::CreaSchema(db.Motore(k), tabelle);
  if (demo) dati::CreaDittaDemo(db, k);
  return k;
}

// The tables of a company that starts with none of its own: the tests that
// make theirs. On the server it still has the run time, as every company
// database has.
inline const std::vector<dati::TabellaCat> kSenzaTabelle;

// The company made afresh for each test on the engine of the test's
// parameter, for the tests where several programs (processes of their own)
// work on one company: each opens its own connection with `Apri`. The
// server case is skipped when no test server is configured.
class DittaSuMotore : public ::testing::TestWithParam<Motore> {
 protected:
  // `demo`: the demonstration data in it; `tabelle`: the tables it has.
  explicit DittaSuMotore(const std::string& cartella, bool demo = true,
                         std::vector<dati::TabellaCat> tabelle = dati::SchemaDitta())
      : dir_(cartella), demo_(demo), tabelle_(std::move(tabelle)) {}

  // A derived SetUp adds its own rows after it unless the test was skipped.
  void SetUp() override {
    const bool intera = StesseTabelle(tabelle_, dati::SchemaDitta());
    if (!(intera ? PreparaDitta(GetParam(), server_, demo_) : PreparaMotore(GetParam(), server_)))
      GTEST_SKIP() << kSenzaServer;
    connessione_ = server_ ? server_->Connessione() : dir_.Percorso("ditta.db");
    dati::GestDatabase db;
    CreaDitta(db, server_.get(), connessione_, demo_, tabelle_);
  }

  // A connection of its own to the company, under the key returned.
  std::string Apri(dati::GestDatabase& db) const { return ApriDitta(db, server_.get(), connessione_); }

  // The test's own connection beside the programs' ones, opened at the
  // first call and kept: what they left, read as another user reads it.
  // Dropped (controllo_.reset()) to be opened afresh, as before a fork or
  // after the tables changed.
  dati::GestDatabase& Controllo() {
    if (!controllo_) {
      controllo_ = std::make_unique<dati::GestDatabase>();
      chiaveControllo_ = Apri(*controllo_);
    }
    return *controllo_;
  }
  const std::string& ChiaveControllo() {
    Controllo();
    return chiaveControllo_;
  }

  CartellaTemp dir_;
  std::unique_ptr<DatabaseServer> server_;
  std::string connessione_;  // the file's path, or the server's connect text
  // After server_: the connection ends before its database goes.
  std::unique_ptr<dati::GestDatabase> controllo_;
  std::string chiaveControllo_;

 private:
  bool demo_;
  std::vector<dati::TabellaCat> tabelle_;
};

}  // namespace prova
