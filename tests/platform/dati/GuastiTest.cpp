// Faults of the surroundings as the data layer meets them: the disk full,
// the company file held by another program or read-only, the server gone.
// The user reads the cause in Italian (the engine's own words go to the
// log), what was under way is undone, and the next try works once the
// cause is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Transazioni.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"
#include "support/Processi.h"

namespace guasti {

using prova::NumeroErrore;

// The log's lines while it lives.
class RegistroLetto {
 public:
  RegistroLetto() {
    prima_ = dati::ImpostaRegistro([this](const std::string& r) { righe_.push_back(r); });
  }
  ~RegistroLetto() { dati::ImpostaRegistro(prima_); }
  RegistroLetto(const RegistroLetto&) = delete;
  RegistroLetto& operator=(const RegistroLetto&) = delete;
  bool Contiene(const std::string& t) const {
    for (const auto& r : righe_)
      if (r.find(t) != std::string::npos) return true;
    return false;
  }
  std::string Tutto() const {
    std::string s;
    for (const auto& r : righe_) s += r + "\n";
    return s;
  }

 private:
  dati::Registratore prima_;
  std::vector<std::string> righe_;
};

// A message the user reads holds none of the engines' own words.
::testing::AssertionResult SoloItaliano(const std::string& d) {
  for (const char* t : {"locked", "disk is full", "readonly", "attempt to", "unexpectedly", "SQLExecDirect",
                        "connection", "terminating", "administrator", "FATAL", "ERROR"})
    if (d.find(t) != std::string::npos) return ::testing::AssertionFailure() << "\"" << t << "\" in: " << d;
  return ::testing::AssertionSuccess();
}

long Conta(dati::Connessione& c, const std::string& tabella) {
  return c.Interroga("SELECT count(*) FROM " + tabella).righe.at(0).at(0).ToLong();
}

// ---------------------------------------------------------------- SQLite

class GuastiSQLite : public ::testing::Test {
 protected:
  prova::CartellaTemp dir{"guasti"};
  std::string file = dir.Percorso("ditta.db");
  std::unique_ptr<dati::Connessione> db = dati::ApriSQLite(file, true);
  void SetUp() override {
    db->Esegui("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)");
    db->Esegui("INSERT INTO t VALUES (1, 'uno')");
  }
};

TEST_F(GuastiSQLite, AFullDiskIsToldInItalianAndTheNextWriteWorksOnceThereIsRoom) {
  const long pagine = db->Interroga("PRAGMA page_count").righe.at(0).at(0).ToLong();
  db->Esegui("PRAGMA max_page_count = " + std::to_string(pagine + 1));
  RegistroLetto registro;
  std::string d;
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (2, 'due')");
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("INSERT INTO t VALUES (3, zeroblob(200000))"); }, &d), dati::ErrDiscoPieno);
  dati::AnnullaDopoErrore(*db, 0);
  EXPECT_NE(d.find("Spazio su disco insufficiente"), std::string::npos) << d;
  EXPECT_TRUE(SoloItaliano(d));
  EXPECT_TRUE(registro.Contiene("database or disk is full")) << registro.Tutto();
  EXPECT_EQ(Conta(*db, "t"), 1);
  // Room again: the same connection writes.
  db->Esegui("PRAGMA max_page_count = 1000000");
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (2, 'due')");
  db->Esegui("INSERT INTO t VALUES (3, zeroblob(200000))");
  db->ConfermaTransazione();
  EXPECT_EQ(Conta(*db, "t"), 3);
}

// A full disk may make the engine undo the whole transaction (a cache too
// small to hold the changes spills them to the file). Nothing of the unit
// of work may then be stored: the statements after it would run alone, so
// they are refused, at every level, until the caller ends the levels; the
// commit fails for that cause and says nothing was kept, never as a failed
// call (3146, which callers take for a duplicate key).
TEST_F(GuastiSQLite, AfterTheEngineUndidTheTransactionNothingOfTheUnitIsStoredAlone) {
  const long pagine = db->Interroga("PRAGMA page_count").righe.at(0).at(0).ToLong();
  db->Esegui("PRAGMA max_page_count = " + std::to_string(pagine + 2));
  db->Esegui("PRAGMA cache_size = 1");
  for (int livelli = 1; livelli <= 2; ++livelli) {
    SCOPED_TRACE(livelli);
    for (int l = 0; l < livelli; ++l) db->IniziaTransazione();
    std::string d;
    long n = 0;
    for (int i = 2; i < 500 && n == 0; ++i)
      n = NumeroErrore([&] { db->Esegui("INSERT INTO t VALUES (" + std::to_string(i) + ", zeroblob(3000))"); }, &d);
    ASSERT_EQ(n, dati::ErrDiscoPieno) << d;
    if (livelli == 2) db->AnnullaTransazione();  // the inner unit's own rollback
    EXPECT_EQ(NumeroErrore([&] { db->Esegui("UPDATE t SET b = 'dopo' WHERE a = 1"); }, &d), dati::ErrDiscoPieno);
    EXPECT_NE(d.find("nessuna delle modifiche è stata salvata"), std::string::npos) << d;
    EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT count(*) FROM t"); }), dati::ErrDiscoPieno);
    EXPECT_EQ(NumeroErrore([&] { db->ConfermaTransazione(); }, &d), dati::ErrDiscoPieno);
    EXPECT_NE(d.find("nessuna delle modifiche è stata salvata"), std::string::npos) << d;
    EXPECT_EQ(db->LivelloTransazione(), 0);
    EXPECT_EQ(Conta(*db, "t"), 1);
    EXPECT_EQ(db->Interroga("SELECT b FROM t WHERE a = 1").righe.at(0).at(0).ToString(), "uno");
  }
  db->Esegui("PRAGMA max_page_count = 1000000");
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (2, zeroblob(3000))");
  db->ConfermaTransazione();
  EXPECT_EQ(Conta(*db, "t"), 2);
}

TEST_F(GuastiSQLite, AFileHeldByAnotherProgramIsToldInItalianAndTheNextWriteWorksOnceFreed) {
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(*db, 200));
  sqlite3* altro = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &altro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  RegistroLetto registro;
  // Both ways a write meets the held file: its transaction, and a write alone.
  for (int modo = 0; modo < 2; ++modo) {
    std::string d;
    const long n = NumeroErrore(
        [&] {
          if (modo == 0) db->IniziaTransazione();
          else db->Esegui("INSERT INTO t VALUES (2, 'due')");
        },
        &d);
    EXPECT_EQ(n, dati::ErrBloccato) << modo;
    EXPECT_NE(d.find("occupato da un altro programma"), std::string::npos) << d;
    EXPECT_TRUE(SoloItaliano(d));
    EXPECT_EQ(db->LivelloTransazione(), 0);
  }
  EXPECT_TRUE(registro.Contiene("database is locked")) << registro.Tutto();
  ASSERT_EQ(sqlite3_exec(altro, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(altro);
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (2, 'due')");
  db->ConfermaTransazione();
  EXPECT_EQ(Conta(*db, "t"), 2);
}

// A folder other users can enter (the tests' own folder may be private),
// given to the user the test runs as at the end.
class CartellaAltrui {
 public:
  CartellaAltrui() {
    char modello[] = "/tmp/ddt-permessi-XXXXXX";
    dir_ = ::mkdtemp(modello);
    ::chmod(dir_.c_str(), 0755);
  }
  ~CartellaAltrui() {
    ::chmod(dir_.c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Percorso(const std::string& nome) const { return dir_ + "/" + nome; }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

enum class Chiuso { File, Cartella, Entrambi };

// As a user the file modes bind: the company (or the menu's database, by
// `ruolo`) is opened while `chiuso` cannot be written, a save is refused
// saying why and naming that database, the modes are given back and the
// next save of the same program works. 0 or the step that went wrong.
int SalvaDopoIPermessi(const std::string& cartella, const std::string& file, Chiuso chiuso, dati::RuoloFile ruolo) {
  const bool f = chiuso != Chiuso::Cartella, c = chiuso != Chiuso::File;
  if (f && ::chmod(file.c_str(), 0444) != 0) return 10;
  if (c && ::chmod(cartella.c_str(), 0555) != 0) return 11;
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase(file, {.ruolo = ruolo});
  if (db.Motore(k).Interroga("SELECT count(*) FROM t").righe.at(0).at(0).ToLong() != 1) return 1;
  std::string d;
  RegistroLetto registro;
  if (NumeroErrore([&] { db.EseguiSql(k, "Insert into t (a, b) Values (2, 'due')"); }, &d) !=
      dati::ErrNonAggiornabile) {
    std::fprintf(stderr, "primo salvataggio: %s\n", d.c_str());
    return 2;
  }
  const bool menu = ruolo == dati::RuoloFile::Menu;
  const char* nome = menu ? "il database del menu è in sola lettura" : "il database della ditta è in sola lettura";
  if (d.find(nome) == std::string::npos || !SoloItaliano(d)) {
    std::fprintf(stderr, "messaggio: %s\n", d.c_str());
    return 3;
  }
  if (f) ::chmod(file.c_str(), 0644);
  if (c) ::chmod(cartella.c_str(), 0755);
  dati::Connessione& m = db.Motore(k);
  std::string e;
  if (NumeroErrore(
          [&] {
            m.IniziaTransazione();
            db.EseguiSql(k, "Insert into t (a, b) Values (2, 'due')");
            m.ConfermaTransazione();
          },
          &e) != 0) {
    std::fprintf(stderr, "salvataggio dopo i permessi: %s\n", e.c_str());
    return 4;
  }
  if (db.Motore(k).Interroga("SELECT count(*) FROM t").righe.at(0).at(0).ToLong() != 2) return 5;
  return 0;
}

TEST(GuastiSolaLettura, ACompanyOpenedReadOnlyWritesOnceThePermissionsAreBack) {
  struct Caso {
    Chiuso chiuso;
    dati::RuoloFile ruolo;
  };
  for (const Caso caso : {Caso{Chiuso::File, dati::RuoloFile::Ditta}, Caso{Chiuso::Cartella, dati::RuoloFile::Ditta},
                          Caso{Chiuso::Entrambi, dati::RuoloFile::Ditta}, Caso{Chiuso::File, dati::RuoloFile::Menu}}) {
    const Chiuso chiuso = caso.chiuso;
    CartellaAltrui cartella;
    const std::string file = cartella.Percorso("ditta.db");
    {
      auto c = dati::ApriSQLite(file, true);
      c->Esegui("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)");
      c->Esegui("INSERT INTO t VALUES (1, 'uno')");
    }
    int esito;
    if (::geteuid() == 0) {
      // The administrator writes whatever the modes say: a child becomes
      // nobody, owner of the folder and the file, and changes their modes.
      if (::chown(cartella.Dir().c_str(), 65534, 65534) != 0 || ::chown(file.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "the folder cannot be given to the user nobody";
      esito = prova::Attendi(prova::Figlio([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 100;
        return SalvaDopoIPermessi(cartella.Dir(), file, chiuso, caso.ruolo);
      }));
    } else {
      esito = SalvaDopoIPermessi(cartella.Dir(), file, chiuso, caso.ruolo);
    }
    EXPECT_EQ(esito, 0) << "chiuso " << static_cast<int>(chiuso) << (caso.ruolo == dati::RuoloFile::Menu ? " (menu)" : "");
  }
}

// ---------------------------------------------------------------- server

class GuastiServer : public ::testing::Test {
 protected:
  void SetUp() override {
    SALTA_SENZA_SERVER();
    server_ = std::make_unique<prova::DatabaseServer>();
    c_ = server_->Apri();
    admin_ = server_->Apri(false);
    c_->Esegui("CREATE TABLE t (a integer PRIMARY KEY, b varchar(10))");
    c_->Esegui("INSERT INTO t VALUES (1, 'uno')");
  }
  void TearDown() override {
    c_.reset();
    admin_.reset();
    server_.reset();
  }
  // Ends every session of the program's database but the administrator's,
  // as a restart of the server does. With DDT_PG_RIAVVIA=1 the test server
  // itself is stopped and started again (scripts/pg.sh, on the port the
  // tests were given): only for a run of these tests alone, since every
  // other test on that server loses its connection too.
  void Termina() {
    if (const char* r = std::getenv("DDT_PG_RIAVVIA"); r && std::string(r) == "1") {
      const std::string script = std::string(DDT_TEST_DATI) + "/../../../scripts/pg.sh";
      ASSERT_EQ(std::system(("bash '" + script + "' stop >/dev/null && bash '" + script + "' start >/dev/null").c_str()), 0);
      // The administrator's own connection went too: taken up here.
      NumeroErrore([&] { admin_->Interroga("SELECT 1"); });
      return;
    }
    TerminaSessioni();
  }
  void TerminaSessioni() {
    admin_->Interroga(
        "SELECT count(pg_terminate_backend(pid))::int FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid()");
  }
  long Righe() { return Conta(*admin_, "t"); }

  std::unique_ptr<prova::DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> c_;
  std::unique_ptr<dati::Connessione> admin_;
};

// The server ended the session (a restart, an administrator) and takes a
// new one: the call that meets the end, outside a transaction, connects
// again and is made there; the end goes to the log only.
TEST_F(GuastiServer, ASessionTheServerEndedIsTakenUpAgainByTheCallThatMeetsIt) {
  RegistroLetto registro;
  Termina();
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { Conta(*c_, "t"); }, &d), 0) << d;
  EXPECT_TRUE(registro.Contiene("terminating connection")) << registro.Tutto();
  EXPECT_TRUE(registro.Contiene("Connessione al server del database ripresa")) << registro.Tutto();
  // Every action after it works, writes included.
  for (int i = 2; i < 6; ++i) {
    EXPECT_EQ(NumeroErrore([&] { c_->Esegui("INSERT INTO t VALUES (" + std::to_string(i) + ", 'x')"); }), 0);
  }
  EXPECT_EQ(Conta(*c_, "t"), 5);
  // A write the end answered was never made: it is made on the new session, once.
  Termina();
  EXPECT_EQ(NumeroErrore([&] { c_->Esegui("INSERT INTO t VALUES (6, 'y')"); }, &d), 0) << d;
  EXPECT_EQ(Conta(*c_, "t"), 6);
  EXPECT_EQ(c_->Interroga("SELECT b FROM t WHERE a = 6").righe.at(0).at(0).ToString(), "y");
}

TEST_F(GuastiServer, ATransactionTheLossUndidFailsUntilItIsRolledBackThenWorkGoesOn) {
  c_->IniziaTransazione();
  c_->Esegui("INSERT INTO t VALUES (2, 'due')");
  c_->IniziaTransazione();
  {
    dati::RaccoltaScritture raccolte(*c_, true);
    c_->EseguiScrittura("INSERT INTO t VALUES (3, 'tre')", {}, false);
    c_->EseguiScrittura("UPDATE t SET b = 'z' WHERE a = 1", {}, true);
    Termina();
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { c_->Esegui("INSERT INTO t VALUES (4, 'quattro')"); }, &d),
              dati::ErrConnessioneServer);
    EXPECT_NE(d.find("non sono state salvate"), std::string::npos) << d;
    EXPECT_TRUE(SoloItaliano(d));
    // The rest of the unit cannot go on as if nothing happened.
    std::string ancora;
    EXPECT_EQ(NumeroErrore([&] { c_->Esegui("INSERT INTO t VALUES (5, 'cinque')"); }, &ancora),
              dati::ErrConnessioneServer);
    EXPECT_EQ(ancora, d);
    EXPECT_EQ(NumeroErrore([&] { c_->ConfermaTransazione(); }), dati::ErrConnessioneServer);
  }
  EXPECT_EQ(c_->LivelloTransazione(), 2);
  dati::AnnullaDopoErrore(*c_, 0);
  EXPECT_EQ(c_->LivelloTransazione(), 0);
  // Nothing of it was stored; the next unit of work is whole.
  EXPECT_EQ(Righe(), 1);
  c_->IniziaTransazione();
  c_->Esegui("INSERT INTO t VALUES (2, 'due')");
  c_->IniziaTransazione();
  {
    dati::RaccoltaScritture raccolte(*c_, true);
    c_->EseguiScrittura("INSERT INTO t VALUES (3, 'tre')", {}, false);
  }
  c_->ConfermaTransazione();
  c_->ConfermaTransazione();
  EXPECT_EQ(Righe(), 3);
}

// The program's nested transactions (TransInizio / TransConferma /
// TransAnnulla): an inner commit that meets the loss fails, the rollback
// that follows ends every level, and the next unit of work is stored whole.
TEST_F(GuastiServer, AfterALossTheProgramsRollbackLeavesNoLevelOpen) {
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase("", {.connessione = server_->Connessione()});
  dati::IniziaTransWorkspace();
  db.EseguiSql(k, "Insert into t (a, b) Values (2, 'due')");
  dati::IniziaTransWorkspace();
  db.EseguiSql(k, "Insert into t (a, b) Values (3, 'tre')");
  Termina();
  EXPECT_EQ(NumeroErrore([] { dati::ConfermaTransWorkspace(); }), dati::ErrConnessioneServer);
  dati::AnnullaTransWorkspace();
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_EQ(db.Motore(k).LivelloTransazione(), 0);
  EXPECT_EQ(Righe(), 1);
  dati::IniziaTransWorkspace();
  db.EseguiSql(k, "Insert into t (a, b) Values (2, 'due')");
  dati::IniziaTransWorkspace();
  db.EseguiSql(k, "Insert into t (a, b) Values (3, 'tre')");
  dati::ConfermaTransWorkspace();
  dati::ConfermaTransWorkspace();
  EXPECT_EQ(db.Motore(k).LivelloTransazione(), 0);
  EXPECT_EQ(Righe(), 3);
}

// Writes the session had prepared went with it: after the loss the same
// writes are prepared again on the new session, not executed by a name it
// never knew.
TEST_F(GuastiServer, WritesPreparedBeforeTheLossAreWrittenAfterIt) {
  auto scrivi = [&](int da) {
    const dati::RaccoltaScritture raccolte(*c_, true);
    c_->IniziaTransazione();
    for (int i = da; i < da + 3; ++i)
      c_->EseguiScrittura("INSERT INTO t VALUES (?, ?)", {vb::Variant(i), vb::Variant("r" + std::to_string(i))},
                          false);
    c_->EseguiScrittura("UPDATE t SET b = ? WHERE a = ? AND b = ?",
                        {vb::Variant("x" + std::to_string(da)), vb::Variant(da), vb::Variant("r" + std::to_string(da))},
                        true);
    c_->ConfermaTransazione();
  };
  scrivi(10);
  scrivi(20);
  Termina();
  EXPECT_EQ(NumeroErrore([&] { Conta(*c_, "t"); }), 0);
  EXPECT_EQ(NumeroErrore([&] { scrivi(30); }), 0);
  EXPECT_EQ(NumeroErrore([&] { scrivi(40); }), 0);
  EXPECT_EQ(Righe(), 13);
  EXPECT_EQ(admin_->Interroga("SELECT count(*)::int FROM t WHERE b LIKE 'x%'").righe.at(0).at(0), vb::Variant(4));
}

// The session's end is the commit's answer: the commit was never made, and
// is told so, not as one whose fate cannot be known.
TEST_F(GuastiServer, ACommitThatMeetsTheSessionsEndEndsTheTransactionAndSaysItIsNotStored) {
  c_->IniziaTransazione();
  c_->Esegui("INSERT INTO t VALUES (2, 'due')");
  Termina();
  std::string d;
  EXPECT_EQ(NumeroErrore([&] { c_->ConfermaTransazione(); }, &d), dati::ErrConnessioneServer);
  EXPECT_NE(d.find("non sono state salvate"), std::string::npos) << d;
  EXPECT_EQ(d.find("Non è possibile sapere"), std::string::npos) << d;
  EXPECT_EQ(c_->LivelloTransazione(), 0);
  EXPECT_EQ(Righe(), 1);
  c_->IniziaTransazione();
  c_->Esegui("INSERT INTO t VALUES (2, 'due')");
  c_->ConfermaTransazione();
  EXPECT_EQ(Righe(), 2);
}

TEST_F(GuastiServer, ReadingsOpenWhenTheServerWentAwayFailAndNewOnesRead) {
  c_->Esegui("INSERT INTO t SELECT g, 'r' FROM generate_series(2, 500) g");
  auto cursore = c_->ApriCursore("SELECT a FROM t ORDER BY a");
  std::vector<std::vector<vb::Variant>> righe;
  cursore->Leggi(10, righe);
  ASSERT_GE(righe.size(), 10u);
  Termina();
  std::string d;
  // The read taken up again on a new session; the cursor's went with the old one.
  EXPECT_EQ(NumeroErrore([&] { Conta(*c_, "t"); }, &d), 0) << d;
  righe.clear();
  EXPECT_NE(NumeroErrore([&] {
              while (!cursore->Finito()) cursore->Leggi(1000, righe);
            }),
            0);
  cursore.reset();
  // Read again, on reading sessions of the new connection.
  for (int volta = 0; volta < 2; ++volta) {
    auto nuovo = c_->ApriCursore("SELECT a FROM t ORDER BY a");
    std::vector<std::vector<vb::Variant>> tutte;
    while (!nuovo->Finito()) nuovo->Leggi(100, tutte);
    EXPECT_EQ(tutte.size(), 500u);
  }
  const long sessioni =
      admin_
          ->Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                      "pg_backend_pid()")
          .righe.at(0)
          .at(0)
          .ToLong();
  EXPECT_GE(sessioni, 2) << "the cursors read on a reading session again";
}

// The session ended, and the database then refusing new connections (closed
// to them, or to any more of them): every action after the loss is told
// the server's refusal, as the server said it, not a server that does not
// answer; and that it was not done. The first action once the database
// takes connections again works.
TEST_F(GuastiServer, WhileTheServerRefusesTheConnectionEveryActionSaysSoAndTheFirstAfterItWorks) {
  auto fuori = dati::ApriOdbc(prova::ConnessioneServer());
  struct Caso {
    const char* chiudi;
    const char* apri;
    const char* server;
  } casi[] = {{"ALLOW_CONNECTIONS false", "ALLOW_CONNECTIONS true", "is not currently accepting connections"},
              {"CONNECTION LIMIT 0", "CONNECTION LIMIT -1", "too many connections for database"}};
  long righe = 1;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.chiudi);
    fuori->Esegui("ALTER DATABASE " + server_->Nome() + " " + k.chiudi);
    TerminaSessioni();
    std::string d;
    EXPECT_EQ(NumeroErrore([&] { Conta(*c_, "t"); }, &d), dati::ErrConnessioneServer);
    for (int volta = 0; volta < 3; ++volta) {
      const std::string riga = "INSERT INTO t VALUES (" + std::to_string(righe + 1) + ", 'x')";
      EXPECT_EQ(NumeroErrore([&] { c_->Esegui(riga); }, &d), dati::ErrConnessioneServer);
      EXPECT_EQ(d.rfind("Il server del database ha rifiutato la connessione", 0), 0u) << d;
      EXPECT_NE(d.find("l'operazione non è stata eseguita"), std::string::npos) << d;
      EXPECT_EQ(d.find("non risponde"), std::string::npos) << d;
      // The server's own words only after the Italian, for the technician.
      const size_t parole = d.find(" (messaggio del server: \"");
      ASSERT_NE(parole, std::string::npos) << d;
      EXPECT_NE(d.find(k.server, parole), std::string::npos) << d;
      EXPECT_TRUE(SoloItaliano(d.substr(0, parole)));
      EXPECT_EQ(c_->LivelloTransazione(), 0);
    }
    fuori->Esegui("ALTER DATABASE " + server_->Nome() + " " + k.apri);
    c_->Esegui("INSERT INTO t VALUES (" + std::to_string(++righe) + ", 'x')");
    EXPECT_EQ(Righe(), righe);
  }
}

}  // namespace guasti
