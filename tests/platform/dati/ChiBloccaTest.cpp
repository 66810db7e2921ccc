// Rows another session holds past the wait: the waiting user is told in
// Italian who holds them, as the server knows the session (the program's
// own sessions by program, user and terminal), the server's words only
// after, quoted; the sessions holding other tables are not named.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "support/Errori.h"

namespace {

using prova::NumeroErrore;

class ChiBlocca : public ::testing::Test {
 protected:
  void SetUp() override {
    SALTA_SENZA_SERVER();
    attesa_ = dati::AttesaBloccoServerMs();
    db_ = std::make_unique<prova::DatabaseServer>();
    auto admin = db_->Apri(false);
    admin->Esegui("CREATE TABLE t (id integer PRIMARY KEY, v integer)");
    admin->Esegui("CREATE TABLE u (id integer PRIMARY KEY, v integer)");
    admin->Esegui("INSERT INTO t VALUES (1, 0), (2, 0)");
    admin->Esegui("INSERT INTO u VALUES (1, 0)");
  }
  void TearDown() override {
    dati::ImpostaNomeSessioneServer("");
    dati::ImpostaAttesaBloccoServerMs(attesa_);
  }
  std::unique_ptr<dati::Connessione> Sessione(const std::string& nome) {
    dati::ImpostaNomeSessioneServer(nome);
    return db_->Apri(false);
  }

  int attesa_ = 0;
  std::unique_ptr<prova::DatabaseServer> db_;
};

TEST_F(ChiBlocca, AWaitThatRunsOutNamesWhoHoldsTheRows) {
  struct Caso {
    const char* tiene;      // what the holder did in its open transaction
    const char* scrive;     // what the waiting session tries
    bool inTransazione;     // the waiting session inside a transaction of its own
  } casi[] = {
      {"SELECT * FROM t WHERE id = 1 FOR UPDATE", "UPDATE t SET v = 5 WHERE id = 1", false},
      {"SELECT * FROM t WHERE id = 1 FOR UPDATE", "SELECT * FROM t WHERE id = 1 FOR UPDATE", true},
      {"UPDATE t SET v = 3 WHERE id = 1", "DELETE FROM t WHERE id = 1", true},
      {"UPDATE t SET v = 3 WHERE id = 1", "UPDATE t SET v = 4 WHERE id = 1", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.tiene) + " / " + c.scrive);
    auto anna = Sessione("ddt anna@T02");
    // Another session at work on another table only: not named.
    auto carlo = Sessione("ddt carlo@T03");
    carlo->IniziaTransazione();
    carlo->Esegui("UPDATE u SET v = 1 WHERE id = 1");
    anna->IniziaTransazione();
    anna->Esegui(c.tiene);
    dati::ImpostaAttesaBloccoServerMs(300);
    auto mario = Sessione("ddt mario@T01");
    if (c.inTransazione) mario->IniziaTransazione();
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { mario->Esegui(c.scrive); }, &d), dati::ErrBloccato);
    EXPECT_EQ(d.rfind("Dati bloccati da un altro utente: sono in uso da «ddt anna@T02» (utente del server ", 0), 0u)
        << d;
    EXPECT_EQ(d.find("carlo"), std::string::npos) << d;
    EXPECT_EQ(d.find("mario"), std::string::npos) << d;
    // The server's words only at the end, quoted.
    EXPECT_NE(d.find(". Riprovare quando saranno rilasciati (messaggio del server: \"canceling statement due to lock "
                     "timeout"),
              std::string::npos)
        << d;
    // Held no more: the same statement goes through.
    anna->AnnullaTransazione();
    carlo->AnnullaTransazione();
    EXPECT_EQ(NumeroErrore([&] { mario->Esegui(c.scrive); }), 0);
    if (c.inTransazione) mario->AnnullaTransazione();
    dati::ImpostaAttesaBloccoServerMs(attesa_);
  }
}

// A holder the program does not name: told by the server's own account of it.
TEST_F(ChiBlocca, ASessionOfAnotherProgramIsToldByItsLoginAndAddress) {
  auto altro = Sessione("psql");
  altro->IniziaTransazione();
  altro->Esegui("SELECT * FROM t WHERE id = 2 FOR UPDATE");
  dati::ImpostaAttesaBloccoServerMs(300);
  auto mario = Sessione("ddt mario@T01");
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { mario->Esegui("UPDATE t SET v = 9 WHERE id = 2"); }, &d), dati::ErrBloccato);
  EXPECT_NE(d.find("sono in uso da «psql» (utente del server "), std::string::npos) << d;
  EXPECT_NE(d.find(", processo "), std::string::npos) << d;
  altro->AnnullaTransazione();
}

}  // namespace
