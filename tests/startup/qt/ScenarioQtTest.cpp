// A working day in the program's real windows: the demo company written by
// the same script as the start command (scripts/demo.sh), the menu server
// ddt-menu started as the user starts it, and the program it launches
// driven by keys and clicks (scenario_ddt, the program with a user at the
// keyboard), on the offscreen screen. Every modal window is answered by the
// scenario; one it did not expect, a message that went to the standard error
// instead of a window, or a program that ended on a signal fails the test.
// Run on the SQLite company and, when the test server is up, on PostgreSQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "support/CartellaTemp.h"

namespace {

std::string Leggi(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Citato(const std::string& s) { return "'" + std::regex_replace(s, std::regex("'"), "'\\''") + "'"; }

class Scenario : public ::testing::Test {
 protected:
  // Runs the scenario on the company (a connect text, or empty for the
  // demo's SQLite file); the pictures go to the tests' folder under `foto`.
  void Esegui(const std::string& nome, const std::string& connessione, const std::string& foto) {
    const std::filesystem::path radice = dir_.Percorso("velnor");
    // The menu's socket lives there: a short path, as sockets need.
    char modello[] = "/tmp/ddts-XXXXXX";
    ASSERT_NE(::mkdtemp(modello), nullptr);
    runtime_ = modello;
    const std::filesystem::path runtime = runtime_;
    const char* tmp = std::getenv("DDT_TEST_TMP");
    const std::filesystem::path fotoDir =
        (tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) / foto;
    std::filesystem::remove_all(fotoDir);
    fotoDir_ = fotoDir;
    esito_ = dir_.Percorso("esito.txt");
    uscita_ = dir_.Percorso("uscita.txt");

    std::string env = "VELNOR_ROOT=" + Citato(radice.string()) + " XDG_RUNTIME_DIR=" + Citato(runtime.string()) +
                      " QT_QPA_PLATFORM=offscreen DDT_SCENARIO=" + nome + " DDT_SCENARIO_ESITO=" +
                      Citato(esito_.string()) + " DDT_SCENARIO_FOTO=" + Citato(fotoDir.string()) +
                      " DDT_DEMO_PROGRAMMA=" + Citato(DDT_BIN_SCENARIO) + " DDT_DEMO_CONNECT=" + Citato(connessione);
    const std::string build = std::filesystem::path(DDT_BIN_MENU).parent_path().string();
    const std::string comando = "cd " + Citato(dir_.Percorso("")) + " && " + env + " bash " +
                                Citato(std::string(DDT_SORGENTI) + "/scripts/demo.sh") + " " + Citato(build) +
                                " > " + Citato(uscita_.string()) + " 2>&1 && " + env + " timeout -s KILL 120 " +
                                Citato(DDT_BIN_MENU) + " avvia --ini " +
                                Citato((radice / "c/Velnor/menu.ini").string()) + " >> " +
                                Citato(uscita_.string()) + " 2>&1";
    codice_ = std::system(comando.c_str());
  }

  // What went wrong, read from the result and the output; empty when nothing.
  void Verifica() {
    const std::string esito = Leggi(esito_), uscita = Leggi(uscita_);
    // Kept beside the pictures, to be read after a run that passed too.
    std::error_code ec;
    std::filesystem::create_directories(fotoDir_, ec);
    std::filesystem::copy_file(esito_, fotoDir_ / "esito.txt", std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::copy_file(uscita_, fotoDir_ / "uscita.txt", std::filesystem::copy_options::overwrite_existing,
                               ec);
    std::filesystem::copy_file(dir_.Percorso("velnor/c/Velnor/stampe.log"), fotoDir_ / "stampe.log",
                               std::filesystem::copy_options::overwrite_existing, ec);
    SCOPED_TRACE("risultato dello scenario:\n" + esito + "\nuscita del menu e del programma:\n" + uscita);
    EXPECT_EQ(codice_, 0);
    EXPECT_EQ(esito.find("ERRORE\t"), std::string::npos);
    EXPECT_EQ(esito.find("ABBANDONO\t"), std::string::npos);
    EXPECT_NE(esito.find("PASSI\t"), std::string::npos) << "i passi non sono finiti";
    EXPECT_NE(esito.find("FINE\t0"), std::string::npos) << "il programma non è finito da sé con codice 0";
    // The program's end as the menu saw it: a signal reads as 128 + its number.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(uscita, m, std::regex("il programma DDT è terminato \\(codice ([0-9]+)\\)")));
    EXPECT_EQ(m[1].str(), "0");
    // A box that wrote to the standard error instead of showing a window.
    std::istringstream righe(uscita);
    for (std::string r; std::getline(righe, r);)
      EXPECT_FALSE(std::regex_search(r, std::regex("^\\[[^\\]]*\\] "))) << "messaggio senza finestra: " << r;
  }

  void TearDown() override {
    std::error_code ec;
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ec);
  }

  // What the day left in the company: the header closed with "No" kept its
  // stored date, the deleted copy is gone, and no DDT is left locked.
  void VerificaDati(const std::string& connessione) {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"), 0, false, false, connessione);
    auto primo = [&](const std::string& sql) {
      dati::GestRecordset rs;
      const std::string r = rs.ApriRecordset(db, k, "", sql, false, 4);
      std::string v = rs.NessunRecord(r) ? std::string("<nessuno>") : rs.LeggiCampo(r, "V").ToString();
      rs.ChiudiRecordset(r);
      return v;
    };
    const std::string anno = std::to_string(dati::demo::kAnno);
    const std::string nuovo = std::to_string(dati::demo::kDdtInterno + 1);
    EXPECT_NE(primo("Select DataRif As V from DdtTest Where Anno = " + anno + " And NumRif = " + nuovo),
              "<nessuno>");
    EXPECT_EQ(primo("Select Count(*) As V from DdtTest Where Anno = " + anno + " And NumRif = " + nuovo +
                    " And DataRif = " +
                    vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 11)), vb::vbDate)),
              "0");
    EXPECT_EQ(primo("Select Count(*) As V from DdtTest Where Anno = " + anno + " And NumRif > " + nuovo), "0");
    EXPECT_EQ(primo("Select Count(*) As V from LockGest"), "0");
  }

  // The demo company written on a database of the test server.
  static void CreaDemo(prova::DatabaseServer& server) {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase("", 0, false, false, server.Connessione());
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    dati::CreaDittaDemo(db, k);
  }

  prova::CartellaTemp dir_;
  std::string runtime_;
  std::filesystem::path esito_, uscita_, fotoDir_;
  int codice_ = -1;
};

TEST_F(Scenario, AWorkingDayOnTheDemoCompany) {
  Esegui("giornata", "", "scenario");
  Verifica();
  VerificaDati("");
}

TEST_F(Scenario, WindowsUnderTheirChildTakeNothingFromTheUserOrTheMenu) {
  Esegui("figlie", "", "scenario-figlie");
  Verifica();
}

TEST_F(Scenario, WindowsUnderTheirChildOnTheServer) {
  if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  prova::DatabaseServer server;
  CreaDemo(server);
  Esegui("figlie", server.Connessione(), "scenario-figlie-server");
  Verifica();
}

TEST_F(Scenario, AWorkingDayOnTheServer) {
  if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  prova::DatabaseServer server;
  CreaDemo(server);
  Esegui("giornata", server.Connessione(), "scenario-server");
  Verifica();
  VerificaDati(server.Connessione());
}

}  // namespace
