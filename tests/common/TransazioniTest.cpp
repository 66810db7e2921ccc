/*
 * Checks transactions in two forms: the plain calls to begin, confirm and undo, and the scoped
 * utilprg::Transazione, which undoes its work when it ends unconfirmed. The first fixture works on
 * a fresh SQLite file; the second repeats its cases on SQLite and, where one is configured, on a
 * test server. Both put the database manager and the connection key into the globals, where the
 * transaction calls find the company database unless told otherwise. What was kept is then read
 * back from table T.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Globali.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"

namespace {

class Transazioni : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    G().goDbAzienda = std::make_shared<dati::GestDatabase>();
    G().gsConnAzienda = G().goDbAzienda->CreaDatabase(dir_.Percorso("ditta.db"));
    G().goDbAzienda->EseguiSql(G().gsConnAzienda, "CREATE TABLE T (K INTEGER PRIMARY KEY)", 64);
    G().goDbAzienda->Motore(G().gsConnAzienda).AzzeraCatalogo();
  }
  void TearDown() override { AzzeraGlobali(); }
  long Righe() {
    dati::GestRecordset rs;
    auto k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", "Select Count(*) as N from T");
    return rs.LeggiCampo(k, "N").ToLong();
  }
  // As a member it outlives TearDown, which first drops the manager held by the globals.
  prova::CartellaTemp dir_{"trans"};
};

}  // namespace

TEST_F(Transazioni, CommitKeepsRollbackUndoesOnTheCompanyDatabase) {
  utilprg::TransInizio();
  G().goDbAzienda->EseguiSql(G().gsConnAzienda, "Insert into T (K) Values (1)");
  utilprg::TransConferma();
  utilprg::TransInizio();
  G().goDbAzienda->EseguiSql(G().gsConnAzienda, "Insert into T (K) Values (2)");
  utilprg::TransAnnulla();
  EXPECT_EQ(Righe(), 1);
  // A file database is no server: no isolation statement was sent, or the
  // engine would have refused it and the transaction call before it stood.
  EXPECT_FALSE(G().goDbAzienda->LeggiVar("DbTipoSql:" + G().gsConnAzienda).ToBool());
}

TEST_F(Transazioni, AnotherManagerAndConnectionKey) {
  dati::GestDatabase altro;
  std::string k = altro.ApriDatabase(dir_.Percorso("ditta.db"));
  // With usaAzienda at 0 the company database is left out and db and chiave name the one to use.
  // The undo must get the same values, or it would not reach the transaction begun here.
  utilprg::TransInizio({.db = &altro, .usaAzienda = 0, .chiave = k});
  altro.EseguiSql(k, "Insert into T (K) Values (5)");
  utilprg::TransAnnulla({.db = &altro, .usaAzienda = 0, .chiave = k});
  EXPECT_EQ(Righe(), 0);
}

// ---- the scoped transaction, on a SQLite file and on the test server

namespace {

// A copy would leave two objects that each try to end the same transaction.
static_assert(!std::is_copy_constructible_v<utilprg::Transazione>);
static_assert(!std::is_copy_assignable_v<utilprg::Transazione>);

enum class MotoreTrans { SQLite, Server };

class TransazioneScopo : public ::testing::TestWithParam<MotoreTrans> {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    G().goDbAzienda = std::make_shared<dati::GestDatabase>();
    if (GetParam() == MotoreTrans::Server) {
      // The skip leaves SetUp at once. TearDown still runs, with server_ empty, and must cope with
      // that.
      if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
      server_ = std::make_unique<prova::DatabaseServer>();
      G().gsConnAzienda = G().goDbAzienda->ApriDatabase("", {.connessione = server_->Connessione()});
    } else {
      G().gsConnAzienda = G().goDbAzienda->CreaDatabase(dir_.Percorso("ditta.db"));
    }
    G().goDbAzienda->EseguiSql(G().gsConnAzienda, "CREATE TABLE T (K INTEGER PRIMARY KEY)", 64);
    G().goDbAzienda->Motore(G().gsConnAzienda).AzzeraCatalogo();
  }
  void TearDown() override {
    // The globals let go of the manager, and so of its connection, before the server's database is
    // given up.
    AzzeraGlobali();
    server_.reset();
  }
  static void Inserisci(int k) {
    G().goDbAzienda->EseguiSql(G().gsConnAzienda, "Insert into T (K) Values (" + std::to_string(k) + ")");
  }
  // The keys in ascending order, joined by commas: "1,3" for two rows and an empty text for an
  // empty table.
  static std::string Chiavi() {
    dati::GestRecordset rs;
    auto k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", "Select K from T Order By K");
    std::string s;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) s += (s.empty() ? "" : ",") + rs.LeggiCampo(k, "K").ToString();
    rs.ChiudiRecordset(k);
    return s;
  }
  prova::CartellaTemp dir_{"trans"};
  std::unique_ptr<prova::DatabaseServer> server_;
};

}  // namespace

// Each way out of the scope, with what stays written and the workspace
// left with no level open; the same work again afterwards goes through.
TEST_P(TransazioneScopo, EachWayOutOfTheScopeKeepsOrUndoesTheWholeWork) {
  struct Caso {
    const char* nome;
    // Each job ends its own transaction scope before it returns, so the loop below checks the
    // final state.
    std::function<void()> lavoro;
    const char* righe;
  };
  const std::vector<Caso> casi = {
      {"confermata",
       [] {
         utilprg::Transazione t;
         Inserisci(1);
         Inserisci(2);
         t.Conferma();
       },
       "1,2"},
      {"uscita senza conferma",
       [] {
         // Without Conferma() the end of the lambda destroys t, and that undoes both rows.
         utilprg::Transazione t;
         Inserisci(1);
         Inserisci(2);
       },
       ""},
      {"errore a metà",
       [] {
         try {
           // Declared inside the try, so the exception destroys it, and undoes the first insert,
           // before the catch is entered.
           utilprg::Transazione t("Prova");
           Inserisci(1);
           Inserisci(1);  // the key again: the engine refuses it
           t.Conferma();
           ADD_FAILURE() << "chiave doppia accettata";
         } catch (const vb::Errore&) {
         }
       },
       ""},
      {"interna annullata, esterna confermata",
       [] {
         utilprg::Transazione esterna;
         Inserisci(1);
         {
           // Ends unconfirmed and takes back only key 2; the outer work goes on, which leaves 1
           // and 3.
           utilprg::Transazione interna;
           Inserisci(2);
         }
         Inserisci(3);
         esterna.Conferma();
       },
       "1,3"},
      {"interna confermata, esterna annullata",
       [] {
         utilprg::Transazione esterna;
         Inserisci(1);
         {
           utilprg::Transazione interna;
           Inserisci(2);
           // Confirming the inner scope is not final: the outer one ends unconfirmed and takes key
           // 2 back as well.
           interna.Conferma();
         }
       },
       ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The previous case leaves at least key 9 behind, so each case starts by emptying the table.
    G().goDbAzienda->EseguiSql(G().gsConnAzienda, "Delete from T");
    c.lavoro();
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(Chiavi(), c.righe);
    // Nothing held: the next transaction begins and commits.
    {
      utilprg::Transazione t;
      Inserisci(9);
      t.Conferma();
    }
    // Key 9 is the highest and comes last: "1,2" becomes "1,2,9", and an empty result becomes "9"
    // without a comma.
    EXPECT_EQ(Chiavi(), std::string(c.righe) + (*c.righe ? "," : "") + "9");
  }
}

// The work seen from another connection: nothing before the commit, all of
// it after; a rollback leaves it nothing to see.
TEST_P(TransazioneScopo, AnotherConnectionSeesTheWorkOnlyOnceCommitted) {
  dati::GestDatabase altro;
  const std::string k = GetParam() == MotoreTrans::Server
                            ? altro.ApriDatabase("", {.connessione = server_->Connessione()})
                            : altro.ApriDatabase(dir_.Percorso("ditta.db"));
  // Opens a new recordset for each count, so the rows are read afresh, and closes it, because a
  // read left open on a SQLite file can block the commit of another connection.
  auto contaAltrove = [&] {
    dati::GestRecordset rs;
    auto c = rs.ApriRecordset(altro, k, "", "Select Count(*) as N from T");
    const long n = rs.LeggiCampo(c, "N").ToLong();
    rs.ChiudiRecordset(c);
    return n;
  };
  {
    utilprg::Transazione t;
    Inserisci(1);
    EXPECT_EQ(contaAltrove(), 0);
    t.Conferma();
  }
  EXPECT_EQ(contaAltrove(), 1);
  {
    utilprg::Transazione t;
    Inserisci(2);
  }
  // Still 1: key 2 was undone at the end of the scope.
  EXPECT_EQ(contaAltrove(), 1);
}

INSTANTIATE_TEST_SUITE_P(Motori, TransazioneScopo, ::testing::Values(MotoreTrans::SQLite, MotoreTrans::Server),
                         [](const ::testing::TestParamInfo<MotoreTrans>& i) {
                           // The text becomes part of the test's name, where googletest accepts
                           // only letters, digits and underscores.
                           return i.param == MotoreTrans::SQLite ? std::string("SQLite") : std::string("Server");
                         });
