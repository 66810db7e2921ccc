// The print's numbering (the year's highest printed number, whether a
// number is taken) reaches its rows through the index on (Anno, NumDoc),
// on SQLite and on the server: its cost stays the same however many DDTs
// the year holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Testo.h"
#include "support/CartellaTemp.h"

namespace {

enum class Motore { SQLite, Server };

class StampaNumerazione : public ::testing::TestWithParam<Motore> {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    if (GetParam() == Motore::Server) {
      if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
      server_ = std::make_unique<prova::DatabaseServer>();
      conn_ = db_.ApriDatabase("", 0, false, false, server_->Connessione());
    } else {
      conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    }
    dati::CreaSchema(db_.Motore(conn_), dati::SchemaDitta());
    dati::CreaDittaDemo(db_, conn_);
  }
  void TearDown() override {
    if (!conn_.empty()) db_.ChiudiDatabase(conn_);
    server_.reset();
    AzzeraGlobali();
  }

  // The engine's plan of a statement of the legacy dialect.
  std::string Piano(const std::string& sql) {
    const std::string tradotta = db_.Traduci(conn_, sql)->sql;
    dati::Connessione& m = db_.Motore(conn_);
    std::string piano;
    if (m.Tipo() == dati::TipoMotore::Server) {
      // A test company is small: told not to read the table whole, the
      // server shows which index can serve.
      m.Esegui("SET enable_seqscan = off");
      for (const auto& r : m.Interroga("EXPLAIN " + tradotta).righe) piano += r.at(0).ToString() + "\n";
      m.Esegui("RESET enable_seqscan");
    } else {
      for (const auto& r : m.Interroga("EXPLAIN QUERY PLAN " + tradotta).righe) piano += r.back().ToString() + "\n";
    }
    return piano;
  }

  prova::CartellaTemp dir_{"numerazione"};
  std::unique_ptr<prova::DatabaseServer> server_;
  dati::GestDatabase db_;
  std::string conn_;
};

TEST_P(StampaNumerazione, TheNumberingReadsByTheIndexOnYearAndNumber) {
  for (const std::string sql : {"Select Max(NumDoc) as M from DdtTest Where Anno = 2026",
                                "Select Count(*) as N from DdtTest Where Anno = 2026 AND NumDoc = 7"}) {
    const std::string piano = Piano(sql);
    EXPECT_NE(vb::LCase(piano).find("ix_ddttest_numdoc"), std::string::npos) << sql << "\n" << piano;
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, StampaNumerazione, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const ::testing::TestParamInfo<Motore>& i) {
                           return std::string(i.param == Motore::SQLite ? "SQLite" : "Server");
                         });

}  // namespace
