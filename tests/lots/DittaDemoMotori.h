#pragma once
// The demo company on a SQLite file (parameter false) or, when the test
// server is there, on PostgreSQL (true): the lot statements must give the
// same answers on both engines.
#include <gtest/gtest.h>

#include <memory>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "services/DittaProva.h"

namespace prova {

class DittaDemoMotori : public DittaProva, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DittaProva::SetUp();
    if (GetParam()) {
      if (ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
      server_ = std::make_unique<DatabaseServer>();
      db_ = std::make_shared<dati::GestDatabase>();
      conn_ = db_->ApriDatabase("", 0, false, false, server_->Connessione());
      dati::CreaSchema(db_->Motore(conn_), dati::SchemaDitta());
      G().goDbAzienda = db_;
      G().gsConnAzienda = conn_;
    }
    dati::CreaDittaDemo(*db_, conn_);
  }
  void TearDown() override {
    db_.reset();
    G().goDbAzienda.reset();
    DittaProva::TearDown();
    server_.reset();
  }

  std::unique_ptr<DatabaseServer> server_;
};

}  // namespace prova
