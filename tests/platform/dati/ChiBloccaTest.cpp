// Rows another session holds past the wait: the waiting user is told in
// Italian who holds them, as the server knows the session (the program's
// own sessions by program, user and terminal), the server's words only
// after, quoted; the sessions holding other tables, or other rows of the
// same table, are not named, whatever the holder's login.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Testo.h"
#include "support/Errori.h"
#include "support/ProxyTaglio.h"
#include "support/SilenzioProva.h"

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

// A session holding DDT 3 (its lines FOR UPDATE, its header row, or its
// lines' table whole) while others, in transactions still open, wrote only
// lines of DDTs 1, 2 and 4: the user waiting for DDT 3 is told the holder,
// by the login it has (one of its own shows no address), and none of the
// others.
TEST_F(ChiBlocca, TheHolderIsNamedAndNoSessionThatWroteOtherRows) {
  auto admin = db_->Apri(false);
  admin->Esegui("CREATE TABLE righe (ddt integer, riga integer, v integer, PRIMARY KEY (ddt, riga))");
  admin->Esegui("INSERT INTO righe SELECT d, r, 0 FROM generate_series(1, 4) d, generate_series(1, 2) r");
  admin->Esegui("INSERT INTO t VALUES (3, 0), (4, 0)");
  const std::string ruolo = prova::NomeCasuale("ddt_r_");
  admin->Esegui("CREATE ROLE " + ruolo + " LOGIN PASSWORD 'luigi'");
  struct Elimina {
    dati::Connessione& c;
    std::string r;
    ~Elimina() {
      try {
        c.Esegui("REVOKE ALL ON t, righe FROM " + r);
        c.Esegui("DROP ROLE IF EXISTS " + r);
      } catch (...) {
        // A role left behind is only a name on the test server.
      }
    }
  } elimina{*admin, ruolo};
  admin->Esegui("GRANT ALL ON t, righe TO " + ruolo);
  const std::string proprio = prova::ConAttributo(prova::ConAttributo(db_->Connessione(), "UID", ruolo), "PWD", "luigi");

  struct Caso {
    const char* nome;
    std::vector<std::string> tiene;  // what the holder did in its open transaction
    int innocenti;                   // sessions that wrote lines of DDTs 1, 2 and 4
    bool loginProprio;               // the holder logged in as a login of its own
    const char* scrive;              // what the waiting user tries
    bool inTransazione;
  } casi[] = {
      {"solo", {"SELECT * FROM righe WHERE ddt = 3 FOR UPDATE"}, 0, false, "UPDATE righe SET v = 9 WHERE ddt = 3", false},
      {"un innocente", {"SELECT * FROM righe WHERE ddt = 3 FOR UPDATE"}, 1, false,
       "UPDATE righe SET v = 9 WHERE ddt = 3", false},
      {"tre innocenti", {"SELECT * FROM righe WHERE ddt = 3 FOR UPDATE"}, 3, false,
       "DELETE FROM righe WHERE ddt = 3 AND riga = 2", true},
      {"login proprio", {"SELECT * FROM righe WHERE ddt = 3 FOR UPDATE"}, 1, true,
       "UPDATE righe SET v = 9 WHERE ddt = 3", false},
      {"login proprio, tre innocenti", {"SELECT * FROM righe WHERE ddt = 3 FOR UPDATE"}, 3, true,
       "SELECT * FROM righe WHERE ddt = 3 FOR UPDATE", true},
      // Locked, then changed in the same transaction: the row then names
      // the holder through a multixact.
      {"bloccata e cambiata",
       {"SELECT * FROM t WHERE id = 3 FOR UPDATE", "UPDATE t SET v = 7 WHERE id = 3"}, 3, false,
       "UPDATE t SET v = 8 WHERE id = 3", true},
      {"tabella intera", {"LOCK TABLE righe IN EXCLUSIVE MODE"}, 3, true,
       "UPDATE righe SET v = (SELECT max(v) FROM t) WHERE ddt = 3", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    dati::ImpostaNomeSessioneServer("ddt luigi@T02");
    auto luigi = c.loginProprio ? dati::ApriOdbc(proprio) : db_->Apri(false);
    luigi->IniziaTransazione();
    for (const std::string& i : c.tiene) luigi->Esegui(i);
    std::vector<std::unique_ptr<dati::Connessione>> altri;
    const int ddt[] = {1, 2, 4};
    for (int i = 1; i <= c.innocenti; ++i) {
      auto a = Sessione("altro lavoro " + std::to_string(i));
      a->IniziaTransazione();
      // The lines' table held whole by the holder: the innocents write the headers.
      if (c.tiene[0].rfind("LOCK", 0) == 0) {
        a->Esegui("UPDATE t SET v = " + std::to_string(i) + " WHERE id = " + std::to_string(ddt[i - 1]));
      } else {
        for (int d : ddt)
          a->Esegui("INSERT INTO righe VALUES (" + std::to_string(d) + ", " + std::to_string(10 + i) + ", 0)");
        a->Esegui("UPDATE righe SET v = " + std::to_string(i) + " WHERE ddt = " + std::to_string(ddt[i - 1]) +
                  " AND riga = 1");
      }
      altri.push_back(std::move(a));
    }
    dati::ImpostaAttesaBloccoServerMs(300);
    auto mario = Sessione("ddt mario@T01");
    if (c.inTransazione) mario->IniziaTransazione();
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { mario->Esegui(c.scrive); }, &d), dati::ErrBloccato);
    const std::string login = c.loginProprio ? ruolo + ", processo " : "ddt, da ";
    EXPECT_EQ(d.rfind("Dati bloccati da un altro utente: sono in uso da «ddt luigi@T02» (utente del server " + login, 0),
              0u)
        << d;
    // The holder alone.
    EXPECT_EQ(d.find("altro lavoro"), std::string::npos) << d;
    EXPECT_EQ(d.find("«", d.find("«") + 1), std::string::npos) << d;
    if (c.inTransazione) mario->AnnullaTransazione();
    for (auto& a : altri) a->AnnullaTransazione();
    luigi->AnnullaTransazione();
    dati::ImpostaAttesaBloccoServerMs(attesa_);
  }
}

// The look-up of who holds them left unanswered (its own session, which
// the server, through a network whole, never starts): the wait is told as
// data held by "un'altra sessione del server", and the rest of the user's
// action goes on on the server as usual, which answered all along: the
// look-up's silence gives the server up for nobody.
TEST_F(ChiBlocca, ALookUpLeftUnansweredIsNoServerThatStopped) {
  const int limite = dati::SilenzioServerMs();
  struct Ripristina {
    int ms;
    ~Ripristina() {
      dati::ImpostaSilenzioServerMs(ms);
      dati::FineAzioneUtente();
    }
  } ripristina{limite};
  dati::ImpostaSilenzioServerMs(prova::LimiteSilenzioProva());
  prova::ProxyTaglio proxy(std::stoi(prova::AttributoConnessione(prova::ConnessioneServer(), "PORT")));
  auto anna = Sessione("psql");
  anna->IniziaTransazione();
  anna->Esegui("SELECT * FROM t WHERE id = 1 FOR UPDATE");
  dati::ImpostaAttesaBloccoServerMs(300);
  dati::ImpostaNomeSessioneServer("ddt mario@T01");
  auto mario = dati::ApriOdbc(proxy.Connessione(db_->Connessione()));
  proxy.MutaNuove(true);
  dati::InizioAzioneUtente();
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { mario->Esegui("UPDATE t SET v = 5 WHERE id = 1"); }, &d), dati::ErrBloccato);
  const auto detto = std::chrono::steady_clock::now();
  proxy.MutaNuove(false);
  EXPECT_EQ(d.rfind("Dati bloccati da un altro utente: sono in uso da un'altra sessione del server. ", 0), 0u) << d;
  // Past the quarter the action would have left a server it gave up.
  while (std::chrono::steady_clock::now() < detto + std::chrono::milliseconds(dati::CodaSilenzioServerMs() + 100))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(NumeroErrore([&] { mario->Esegui("UPDATE t SET v = 6 WHERE id = 2"); }, &d), 0) << d;
  anna->AnnullaTransazione();
}

// The program's own retries meet the same hold at once: the look-up
// session one wait opened serves the action's next ones, each naming the
// holder, and goes with the action: the next action finds only the
// program's own session on the server.
TEST_F(ChiBlocca, OneLookUpSessionServesTheActionAndGoesWithIt) {
  struct Fine {
    ~Fine() { dati::FineAzioneUtente(); }
  } fine;
  auto admin = db_->Apri(false);
  auto anna = Sessione("psql");
  anna->IniziaTransazione();
  anna->Esegui("SELECT * FROM t WHERE id = 1 FOR UPDATE");
  dati::ImpostaAttesaBloccoServerMs(300);
  auto mario = Sessione("ddt mario@T01");
  auto sessioni = [&] {
    return admin->Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database()"
                            " AND application_name = 'ddt mario@T01'")
        .righe.at(0).at(0).ToLong();
  };
  dati::InizioAzioneUtente();
  for (int i = 0; i < 3; ++i) {
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { mario->Esegui("UPDATE t SET v = 5 WHERE id = 1"); }, &d), dati::ErrBloccato);
    EXPECT_NE(d.find("sono in uso da «psql»"), std::string::npos) << i << ": " << d;
    EXPECT_EQ(sessioni(), 2) << i;
  }
  dati::FineAzioneUtente();
  dati::InizioAzioneUtente();
  EXPECT_EQ(NumeroErrore([&] { mario->Esegui("UPDATE t SET v = 5 WHERE id = 2"); }), 0);
  // Its end reaches the server's list of sessions a moment after.
  long n = sessioni();
  for (int i = 0; i < 500 && n != 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    n = sessioni();
  }
  EXPECT_EQ(n, 1);
  anna->AnnullaTransazione();
}

}  // namespace
