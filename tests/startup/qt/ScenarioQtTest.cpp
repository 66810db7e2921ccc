// A working day in the program's real windows: the demo company written by
// the same script as the start command (scripts/demo.sh), the menu server
// ddt-menu started as the user starts it, and the program it launches
// driven by keys and clicks (scenario_ddt, the program with a user at the
// keyboard), on the desktop the test runs on (the offscreen screen without
// one). Every modal window is answered by the scenario; one it did not
// expect, a message that went to the standard error instead of a window, or
// a program that ended on a signal fails the test.
// Run on the SQLite company and, when the test server is up, on PostgreSQL.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/sistema/ProcessoLocale.h"
#include "support/CartellaTemp.h"
#include "support/Letture.h"

namespace {

std::string Leggi(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Citato(const std::string& s) { return "'" + std::regex_replace(s, std::regex("'"), "'\\''") + "'"; }

// A scenario is stopped only when it no longer moves: no line written to
// its result or output for `kFermoS` seconds. The program gives up a step by
// itself when the step's time and as many turns of its loop as an idle
// machine gives in that time are gone, so that a loaded machine stretches
// its steps without failing them; what this catches is a program whose
// loop stopped turning, which writes nothing more. A step of a minute
// stretched four times by a machine loaded to four times its processors
// still writes its line in time.
constexpr int kFermoS = 300;
// And in any case before the test's own limit (ten minutes), so that the
// result is read and the failure told with the steps done.
constexpr int kTuttoS = 560;

// The command in a shell of a process group of its own (the menu, the
// program it starts and the print program go with it when it is stopped),
// waited for until it ends, or until it stops moving; its status as
// waitpid gives it, and why it was stopped (empty when it ended by itself).
struct Corsa {
  int stato = -1;
  std::string fermata;
};
Corsa EseguiSorvegliato(const std::string& comando, const std::vector<std::filesystem::path>& scritti) {
  using Orologio = std::chrono::steady_clock;
  std::fflush(nullptr);
  const pid_t p = ::fork();
  if (p < 0) return {};
  if (p == 0) {
    ::setpgid(0, 0);
    ::execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(p, p);  // from both sides: whichever runs first
  // Readable once the shell has ended: its end is waited for, not looked for.
  const int fine = static_cast<int>(::syscall(SYS_pidfd_open, p, 0));
  auto scritto = [&] {
    std::uintmax_t n = 0;
    for (const auto& f : scritti) {
      std::error_code ec;
      const std::uintmax_t t = std::filesystem::file_size(f, ec);
      if (!ec) n += t;
    }
    return n;
  };
  const auto inizio = Orologio::now();
  auto mosso = inizio;
  std::uintmax_t visto = scritto();
  Corsa c;
  for (;;) {
    // A look at the files each second while it runs.
    pollfd q{fine, POLLIN, 0};
    if (fine >= 0) ::poll(&q, 1, 1000);
    else ::poll(nullptr, 0, 50);
    if (::waitpid(p, &c.stato, WNOHANG) == p) break;
    const auto ora = Orologio::now();
    if (const std::uintmax_t n = scritto(); n != visto) {
      visto = n;
      mosso = ora;
    }
    if (ora - mosso > std::chrono::seconds(kFermoS))
      c.fermata = "nulla scritto per " + std::to_string(kFermoS) + " s";
    else if (ora - inizio > std::chrono::seconds(kTuttoS))
      c.fermata = "non finito in " + std::to_string(kTuttoS) + " s";
    if (!c.fermata.empty()) {
      ::kill(-p, SIGKILL);
      ::waitpid(p, &c.stato, 0);
      break;
    }
  }
  if (fine >= 0) ::close(fine);
  return c;
}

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
                      " QT_QPA_PLATFORM=\"${QT_QPA_PLATFORM:-offscreen}\" DDT_SCENARIO=" + nome + " DDT_SCENARIO_ESITO=" +
                      Citato(esito_.string()) + " DDT_SCENARIO_FOTO=" + Citato(fotoDir.string()) +
                      " DDT_DEMO_PROGRAMMA=" + Citato(DDT_BIN_SCENARIO) + " DDT_DEMO_CONNECT=" + Citato(connessione) +
                      ambienteAgg_;
    const std::string build = std::filesystem::path(DDT_BIN_MENU).parent_path().string();
    const std::string comando = "cd " + Citato(dir_.Percorso("")) + " && " + env + " bash " +
                                Citato(std::string(DDT_SORGENTI) + "/scripts/demo.sh") + " " + Citato(build) +
                                " > " + Citato(uscita_.string()) + " 2>&1 && " + env + " " +
                                Citato(DDT_BIN_MENU) + " avvia --ini " +
                                Citato((radice / "c/Velnor/menu.ini").string()) + " >> " +
                                Citato(uscita_.string()) + " 2>&1";
    const Corsa c = EseguiSorvegliato(comando, {esito_, uscita_});
    codice_ = c.stato;
    fermata_ = c.fermata;
  }

  // What went wrong, read from the result and the output; empty when nothing.
  // The text of the PDF the new DDT was printed to, a copy of which is kept
  // beside the photos. The file goes by the number printed on the paper,
  // not the internal one.
  void StampatoIlNuovo(const std::string& copia, std::string& testo) {
    std::string numero;
    {
      dati::GestDatabase db;
      const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"));
      numero = prova::Elenco(db, k,
                             "Select NumDoc from DdtTest Where Anno = " + std::to_string(dati::demo::kAnno) +
                                 " And NumRif = " + std::to_string(dati::demo::kDdtInterno + 1),
                             {"NumDoc"});
    }
    ASSERT_NE(numero, std::to_string(dati::demo::kDdtInterno + 1));
    const std::string pdf =
        dir_.Percorso("velnor/c/Velnor/Stampe/DDT_" + std::to_string(dati::demo::kAnno) + "_" + numero + ".pdf");
    ASSERT_EQ(std::system(("pdftotext -layout " + Citato(pdf) + " " + Citato(pdf + ".txt")).c_str()), 0);
    testo = Leggi(pdf + ".txt");
    std::error_code ec;
    std::filesystem::copy_file(pdf, fotoDir_ / copia, std::filesystem::copy_options::overwrite_existing, ec);
  }

  // Two desks on the company: two menus of their own (their own id, user
  // and terminal, as two users' menus are), started together on the same
  // desktop, each starting the program with a scenario of its own; the
  // programs meet through files in a folder both see. Each desk's result,
  // output and pictures go under `foto`/scrivania-a and -b.
  void EseguiDue(const std::string& nomeA, const std::string& nomeB, const std::string& connessione,
                 const std::string& foto) {
    const std::filesystem::path radice = dir_.Percorso("velnor");
    char modello[] = "/tmp/ddts-XXXXXX";
    ASSERT_NE(::mkdtemp(modello), nullptr);
    runtime_ = modello;
    const char* tmp = std::getenv("DDT_TEST_TMP");
    fotoDir_ = (tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) / foto;
    std::filesystem::remove_all(fotoDir_);
    const std::filesystem::path incontro = dir_.Percorso("incontro");
    std::filesystem::create_directories(incontro);
    const std::filesystem::path dati = radice / "c/Velnor";
    std::string comuni = "VELNOR_ROOT=" + Citato(radice.string()) + " XDG_RUNTIME_DIR=" + Citato(runtime_) +
                         " QT_QPA_PLATFORM=\"${QT_QPA_PLATFORM:-offscreen}\" DDT_DEMO_PROGRAMMA=" +
                         Citato(DDT_BIN_SCENARIO) + " DDT_DEMO_CONNECT=" + Citato(connessione) +
                         " DDT_SCENARIO_INCONTRO=" + Citato(incontro.string()) + ambienteAgg_;
    std::string comando = "cd " + Citato(dir_.Percorso("")) + " && " + comuni + " bash " +
                          Citato(std::string(DDT_SORGENTI) + "/scripts/demo.sh") + " " +
                          Citato(std::filesystem::path(DDT_BIN_MENU).parent_path().string()) + " > " +
                          Citato(dir_.Percorso("demo.txt")) + " 2>&1";
    struct Desk {
      const char* lettera;
      std::string scenario;
      const char* id;
      const char* utente;
      const char* terminale;
    };
    const Desk desks[] = {{"a", nomeA, "1", "rossi", "T01"}, {"b", nomeB, "2", "bianchi", "T02"}};
    // Each desk on a computer of its own, named as its terminal, where this
    // machine lets a process take a host name of its own (root); else both
    // on this one.
    const bool computerPropri = std::system("unshare --uts sh -c 'hostname T01' >/dev/null 2>&1") == 0;
    std::string avvio;
    for (int i = 0; i < 2; ++i) {
      const Desk& d = desks[i];
      const Desk& altra = desks[1 - i];
      computer_[i] = computerPropri ? d.terminale : vb::processi::NomeMacchina();
      const std::string suo =
          computerPropri ? "unshare --uts sh -c 'hostname " + std::string(d.terminale) + " && exec \"$0\" \"$@\"' "
                         : std::string();
      scrivanie_[i].esito = dir_.Percorso(std::string("esito-") + d.lettera + ".txt");
      scrivanie_[i].uscita = dir_.Percorso(std::string("uscita-") + d.lettera + ".txt");
      scrivanie_[i].foto = fotoDir_ / (std::string("scrivania-") + d.lettera);
      const std::string ini = (dati / (std::string("menu-") + d.lettera + ".ini")).string();
      // The user's own menu ini: the demo's, with the desk's id, user and
      // terminal; private, as the demo's is.
      comando += " && (umask 077 && sed -e 's/^Id=.*/Id=" + std::string(d.id) + "/' -e 's/^Utente=.*/Utente=" +
                 d.utente + "/' -e 's/^Terminale=.*/Terminale=" + d.terminale + "/' " +
                 Citato((dati / "menu.ini").string()) + " > " + Citato(ini) + ")";
      avvio += " " + comuni + " DDT_SCENARIO=" + d.scenario + " DDT_SCENARIO_ESITO=" +
               Citato(scrivanie_[i].esito.string()) + " DDT_SCENARIO_ALTRO_ESITO=" +
               Citato(dir_.Percorso(std::string("esito-") + (i == 0 ? "b" : "a") + ".txt")) + " DDT_SCENARIO_FOTO=" + Citato(scrivanie_[i].foto.string()) +
               " DDT_SCENARIO_ALTRO_COMPUTER=" +
               Citato(computerPropri ? std::string(altra.terminale) : vb::processi::NomeMacchina()) + " " + suo +
               Citato(DDT_BIN_MENU) + " avvia --ini " + Citato(ini) + " > " +
               Citato(scrivanie_[i].uscita.string()) + " 2>&1 & p" + d.lettera + "=$!;";
    }
    // Both waited for; the shell's status says whether both ended well.
    comando += " && {" + avvio + " wait $pa; ra=$?; wait $pb; rb=$?; [ $ra -eq 0 ] && [ $rb -eq 0 ]; }";
    const Corsa c = EseguiSorvegliato(comando, {scrivanie_[0].esito, scrivanie_[0].uscita, scrivanie_[1].esito,
                                                scrivanie_[1].uscita});
    codice_ = c.stato;
    fermata_ = c.fermata;
  }

  // Each desk's run, as Verifica reads one program's.
  void VerificaDue() {
    SCOPED_TRACE("avvio della ditta (demo.sh):\n" + Leggi(dir_.Percorso("demo.txt")));
    EXPECT_EQ(fermata_, "") << "scenario fermato dal test";
    EXPECT_EQ(codice_, 0);
    for (const auto& s : scrivanie_) {
      SCOPED_TRACE("scrivania " + s.foto.filename().string());
      VerificaProgramma(s.esito, s.uscita, s.foto);
    }
  }

  void Verifica() {
    std::error_code ec;
    std::filesystem::create_directories(fotoDir_, ec);
    std::filesystem::copy_file(dir_.Percorso("velnor/c/Velnor/stampe.log"), fotoDir_ / "stampe.log",
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_EQ(fermata_, "") << "scenario fermato dal test";
    EXPECT_EQ(codice_, 0);
    VerificaProgramma(esito_, uscita_, fotoDir_);
  }

  // The result and the output kept beside the pictures, to be read after a
  // run that passed too.
  static void Conserva(const std::filesystem::path& fileEsito, const std::filesystem::path& fileUscita,
                       const std::filesystem::path& foto) {
    std::error_code ec;
    std::filesystem::create_directories(foto, ec);
    std::filesystem::copy_file(fileEsito, foto / "esito.txt", std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::copy_file(fileUscita, foto / "uscita.txt", std::filesystem::copy_options::overwrite_existing,
                               ec);
  }

  // One program's result and output: every step done, no fault, and the
  // program ended by itself with code 0.
  void VerificaProgramma(const std::filesystem::path& fileEsito, const std::filesystem::path& fileUscita,
                         const std::filesystem::path& foto) {
    const std::string esito = Leggi(fileEsito), uscita = Leggi(fileUscita);
    Conserva(fileEsito, fileUscita, foto);
    SCOPED_TRACE("risultato dello scenario:\n" + esito + "\nuscita del menu e del programma:\n" + uscita);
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
    const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"), {.connessione = connessione});
    auto primo = [&](const std::string& sql) {
      dati::GestRecordset rs;
      const std::string r = rs.ApriRecordset(db, k, "", sql);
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
    const std::string k = db.ApriDatabase("", {.connessione = server.Connessione()});
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    dati::CreaDittaDemo(db, k);
  }

  prova::CartellaTemp dir_;
  std::string runtime_;
  // More of the environment, as " NAME=value" pieces.
  std::string ambienteAgg_;
  std::filesystem::path esito_, uscita_, fotoDir_;
  struct Scrivania {
    std::filesystem::path esito, uscita, foto;
  } scrivanie_[2];
  // The computer each desk runs on, as the refusals name it.
  std::string computer_[2];
  int codice_ = -1;
  std::string fermata_;
};

TEST_F(Scenario, AWorkingDayOnTheDemoCompany) {
  Esegui("giornata", "", "scenario");
  Verifica();
  VerificaDati("");
}

// The DDT list printed on the screen, then again from the same showing of
// its print dialog; Esc leaves the preview and closes the dialog.
// A desktop the program has never seen (a cache folder of its own): the
// first window does not wait for the window manager's frame, yet shows
// framed and whole on the screen, and the frame is kept for the next start.
TEST_F(Scenario, TheFirstStartOnADesktopNeverSeenShowsTheHeaderWholeAndKeepsTheFrame) {
  const std::filesystem::path cache = dir_.Percorso("cache");
  ambienteAgg_ = " XDG_CACHE_HOME=" + Citato(cache.string());
  Esegui("primo-avvio", "", "scenario-primo-avvio");
  Verifica();
  if (const char* p = std::getenv("QT_QPA_PLATFORM"); p && std::string(p) == "xcb") {
    EXPECT_NE(Leggi(cache / "velnor-ddt/cornici").find("Openbox@"), std::string::npos);
  }
}

TEST_F(Scenario, TheListPrintedTwiceFromOneShowingOfItsDialog) {
  Esegui("stampalista", "", "scenario-stampa-lista");
  Verifica();
  EXPECT_NE(Leggi(fotoDir_ / "esito.txt").find("PASSO\tSTAMPA di nuovo"), std::string::npos);
}

// The list opened with the header's Alt+L in the program the menu starts,
// closed with its own "Chiudi", opened again: after a print dialog left
// with Esc, after Alt+A on the header.
TEST_F(Scenario, TheHeadersKeyOpensTheListAgainAfterItsOwnChiudi) {
  Esegui("listachiave", "", "scenario-lista-chiave");
  Verifica();
  EXPECT_NE(Leggi(fotoDir_ / "esito.txt").find("PASSO\tterza: ricerca nella lista"), std::string::npos);
}

// A long day on one start: the list opened with the header's Alt+L and
// closed with its own "Chiudi" (or Alt+H, Esc, a double click, a click
// while it searches) between searches, record keys, lines, expenses, the
// DDT's print, a restore, a DDT chosen, the lines opened under the list, its
// print dialog and a new DDT; every time the header comes back in front and
// its key opens the list again.
TEST_F(Scenario, TheListKeyKeepsWorkingThroughALongDay) {
  Esegui("lista-giornata", "", "scenario-lista-giornata");
  Verifica();
  EXPECT_NE(Leggi(fotoDir_ / "esito.txt").find("PASSO\tsu un DDT stampato: di nuovo la testata davanti"),
            std::string::npos);
}

// The level matrix in the program the menu starts: Alt+K on a stored line
// and a new line's save open it at one place, whole on the screen.
TEST_F(Scenario, TheMatrixOpensAtOnePlaceHoweverItIsOpened) {
  Esegui("matrice-posto", "", "scenario-matrice-posto");
  Verifica();
  EXPECT_NE(Leggi(fotoDir_ / "esito.txt").find("PASSO\tsalvataggio: posto della matrice"), std::string::npos);
}

// The same on a desktop the program has never seen: no frame remembered
// from an earlier start.
TEST_F(Scenario, TheMatrixOpensAtOnePlaceOnADesktopNeverSeen) {
  ambienteAgg_ = " XDG_CACHE_HOME=" + Citato(dir_.Percorso("cache"));
  Esegui("matrice-posto", "", "scenario-matrice-posto-primo");
  Verifica();
  EXPECT_NE(Leggi(fotoDir_ / "esito.txt").find("PASSO\tsalvataggio: posto della matrice"), std::string::npos);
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

// "Dati tracciabilità" from the oil line of a new DDT made in the windows
// answers the keys every window answers (ScenarioLottiTasti.cpp).
TEST_F(Scenario, TheLotWindowOfANewDdtAnswersTheKeysOfEveryWindow) {
  Esegui("lotti-tasti", "", "scenario-lotti-tasti");
  Verifica();
}

TEST_F(Scenario, TheLotWindowOfANewDdtAnswersTheKeysOfEveryWindowOnTheServer) {
  if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  prova::DatabaseServer server;
  CreaDemo(server);
  Esegui("lotti-tasti", server.Connessione(), "scenario-lotti-tasti-server");
  Verifica();
}

// The menu's "fine" with a line changed and not saved: the close shows its
// notice whole while the lines ask, and the program ends.
TEST_F(Scenario, TheMenusFineWithALineUnsavedShowsTheNoticeOfTheCloseWhole) {
  Esegui("fine-righe", "", "scenario-fine-righe");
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

// The expense window and the reader-file import on demo DDT 3, each on the
// SQLite company and, when the test server is up, on PostgreSQL; what they
// leave in the company is read back after the program has ended.
class ScenarioFinestre : public Scenario {
 protected:
  // Runs the scenario on the SQLite company, or on a company of its own on
  // the test server; the connect text used, for the checks.
  bool Avvia(const std::string& nome, bool server) {
    if (!server) {
      Esegui(nome, "", "scenario-" + nome);
      return true;
    }
    if (prova::ConnessioneServer().empty()) return false;
    server_ = std::make_unique<prova::DatabaseServer>();
    {
      dati::GestDatabase db;
      const std::string k = db.ApriDatabase("", {.connessione = server_->Connessione()});
      dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
      dati::CreaDittaDemo(db, k);
    }
    connessione_ = server_->Connessione();
    Esegui(nome, connessione_, "scenario-" + nome + "-server");
    return true;
  }
  // The same with two desks (EseguiDue), each with a scenario of its own.
  bool AvviaDue(const std::string& nomeA, const std::string& nomeB, const std::string& foto, bool server) {
    if (server) {
      if (prova::ConnessioneServer().empty()) return false;
      server_ = std::make_unique<prova::DatabaseServer>();
      CreaDemo(*server_);
      connessione_ = server_->Connessione();
    }
    EseguiDue(nomeA, nomeB, connessione_, foto + (server ? "-server" : ""));
    return true;
  }
  std::string Primo(const std::string& sql) {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"),
        {.connessione = connessione_});
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(db, k, "", sql);
    std::string v = rs.NessunRecord(r) ? std::string("<nessuno>") : rs.LeggiCampo(r, "V").ToString();
    rs.ChiudiRecordset(r);
    return v;
  }
  // The figure typed over the transport expense, kept by "Sì" at the close
  // box, and the header's expense total with it.
  void VerificaSpese() {
    const std::string ddt = "Anno = " + std::to_string(dati::demo::kAnno) +
                            " And NumRif = " + std::to_string(dati::demo::kDdtModificabile);
    EXPECT_EQ(Primo("Select Importo As V from DdtSpese Where " + ddt + " And Riga = 1"), "20");
    EXPECT_EQ(Primo("Select TotSpese As V from DdtTest Where " + ddt), "20");
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
  }
  // The three good records of the file became three lines, and the lamp's
  // its eco-fee line right below it, before the DDT's three; the bad ones
  // left no line and touched none.
  void VerificaLettura() {
    const std::string ddt = "Anno = " + std::to_string(dati::demo::kAnno) +
                            " And NumRif = " + std::to_string(dati::demo::kDdtModificabile);
    EXPECT_EQ(Primo("Select Count(*) As V from DdtDett Where " + ddt), "7");
    const std::string lampada = Primo("Select RigDet As V from DdtDett Where " + ddt + " And Articolo = '" +
                                      dati::demo::kArticoloRaee + "'");
    const std::string raee = Primo("Select RigDet As V from DdtDett Where " + ddt + " And Articolo = '" +
                                   dati::demo::kArticoloContributoRaee + "'");
    ASSERT_NE(lampada, "<nessuno>");
    ASSERT_NE(raee, "<nessuno>");
    EXPECT_EQ(std::stoi(raee), std::stoi(lampada) + 1);
    EXPECT_EQ(Primo("Select Count(*) As V from DdtDett Where " + ddt + " And Articolo Like 'NO%'"), "0");
    EXPECT_EQ(Primo("Select Qta As V from DdtDett Where " + ddt + " And Articolo = 'VITE0410'"), "2");
    EXPECT_EQ(Primo("Select Count(*) As V from DdtDett Where " + ddt + " And Articolo = 'BISCOTTI'"), "2");
    for (const char* a : {"OLIO5L", "CORSO01"})
      EXPECT_EQ(Primo("Select Count(*) As V from DdtDett Where " + ddt + " And Articolo = '" + a + "'"), "1") << a;
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
  }
  std::unique_ptr<prova::DatabaseServer> server_;
  std::string connessione_;
};

// DDTs the program the menu starts shows, deleted by another program on its
// own connection, which records nothing: Alt+S after an edit, then a key
// typed, tell them deleted meanwhile (naming nobody) and leave them;
// neither is stored again.
TEST_F(ScenarioFinestre, ADdtDeletedByAnotherProgramIsToldAndLeft) {
  Avvia("cancellato-altrove", false);
  Verifica();
  EXPECT_EQ(Primo("Select Count(*) As V from DdtTest Where NumRif = 3 Or NumRif = 4"), "0");
  EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
}

TEST_F(ScenarioFinestre, ADdtDeletedByAnotherProgramIsToldAndLeftOnTheServer) {
  if (!Avvia("cancellato-altrove", true)) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  Verifica();
  EXPECT_EQ(Primo("Select Count(*) As V from DdtTest Where NumRif = 3 Or NumRif = 4"), "0");
  EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
}

// Two real programs on one company, each started by a menu of its own (two
// users at two desks) on one desktop: A deletes through its header's
// "Cancella", confirmed, the DDT B shows with an edit, then another B
// shows; B's Alt+S, then a key B types, tell who deleted them (rossi at
// T01: each desk on a computer of its own where the machine allows), and
// B's header leaves them. Nothing of them is stored again and no lock is
// left.
class DueScrivanie : public ScenarioFinestre {
 protected:
  void Esegui(bool server) {
    const auto inizio = std::chrono::steady_clock::now();
    if (!AvviaDue("due-scrivanie-a", "due-scrivanie-b", "scenario-due-scrivanie", server)) {
      GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
    }
    std::printf("due scrivanie: %lld s\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::steady_clock::now() - inizio).count()));
    VerificaDue();
    // Named as A: its user at its computer.
    const std::string b = Leggi(scrivanie_[1].esito);
    const std::string a = "rossi sul computer " + computer_[0];
    for (const std::string& m : {"(anno: 2026 - Num.: 3) è stato cancellato da " + a +
                                     ": le modifiche non sono state salvate",
                                 "(anno: 2026 - Num.: 4) è stato cancellato da " + a + "\t"})
      EXPECT_NE(b.find(m), std::string::npos) << m;
    EXPECT_EQ(b.find("un altro utente"), std::string::npos);
    EXPECT_NE(Leggi(scrivanie_[0].esito).find("Confermi cancellazione di questo Ddt"), std::string::npos);
    const std::string ddt = "Anno = " + std::to_string(dati::demo::kAnno) + " And NumRif In (" +
                            std::to_string(dati::demo::kDdtModificabile) + ", " +
                            std::to_string(dati::demo::kDdtInterno) + ")";
    EXPECT_EQ(Primo("Select Count(*) As V from DdtTest Where " + ddt), "0");
    EXPECT_EQ(Primo("Select Count(*) As V from DdtDett Where " + ddt), "0");
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
  }
};

TEST_F(DueScrivanie, ADdtDeletedAtAnotherDeskIsToldAtTheSaveAndAtAKeyAndLeft) { Esegui(false); }

TEST_F(DueScrivanie, ADdtDeletedAtAnotherDeskIsToldAtTheSaveAndAtAKeyAndLeftOnTheServer) { Esegui(true); }

// Two real programs on one company, as above: A prints the DDT B shows with
// an edit, restores it, prints it again (through the menu's print program
// and its own "Ripristino"). B's window, brought in front each time, shows
// the DDT as B saw it; B's Alt+S, "Ripristino" and "Stampa" on it are each
// refused and told as what the other desk did, naming A's user and
// computer, and B's header then shows
// the DDT as stored. Nothing of B's is stored: no edit, no restore, no
// print queued by B.
class DueScrivanieStato : public ScenarioFinestre {
 protected:
  void Esegui(bool server) {
    if (!AvviaDue("stato-altrove-a", "stato-altrove-b", "scenario-stato-altrove", server)) {
      GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
    }
    VerificaDue();
    // Named as A: its user at its computer (A's print program prints for
    // A's user, on A's computer).
    const std::string b = Leggi(scrivanie_[1].esito);
    const std::string a = "rossi sul computer " + computer_[0];
    for (const std::string& m :
         {"(anno: 2026 - Num.: 3) è stato stampato da " + a + " nel frattempo: le modifiche non "
                                                               "sono state salvate. Ora è mostrato com'è memorizzato.",
          "(anno: 2026 - Num.: 3) è stato ripristinato da " + a + " nel frattempo: non è stato "
                                                                   "ripristinato. Ora è mostrato com'è memorizzato.",
          "(anno: 2026 - Num.: 3) è stato stampato da " + a + " nel frattempo: la stampa non è "
                                                               "partita. Ora è mostrato com'è memorizzato: per "
                                                               "stamparlo com'è ora premere di nuovo \"Stampa\"."})
      EXPECT_NE(b.find(m), std::string::npos) << m;
    EXPECT_EQ(b.find("un altro utente"), std::string::npos);
    EXPECT_EQ(b.find("Confermi ripristino"), std::string::npos);
    const std::string ddt = "Anno = " + std::to_string(dati::demo::kAnno) +
                            " And NumRif = " + std::to_string(dati::demo::kDdtModificabile);
    EXPECT_EQ(Primo("Select Stato As V from DdtTest Where " + ddt), "S");
    EXPECT_EQ(Primo("Select Count(*) As V from DdtTest Where " + ddt + " And RifCli = 'rif. scrivania B'"), "0");
    EXPECT_EQ(Primo("Select Count(*) As V from DocDaElab Where Utente = 'bianchi'"), "0");
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
  }
};

TEST_F(DueScrivanieStato, EveryActionOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndTold) { Esegui(false); }

TEST_F(DueScrivanieStato, EveryActionOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndToldOnTheServer) {
  Esegui(true);
}

// The program ended under the user, the lines of DDT 3 open with a new line
// saved in the window: by SIGTERM (a logout), SIGHUP (the terminal closed)
// or its display killed. It ends on its own as the lines' close without
// saving leaves them: no lock, no working row, no line stored; the next
// start opens the same lines as any day, no utility asked.
class UscitaImprovvisa : public ScenarioFinestre {
 protected:
  // `come`: "TERM", "HUP" or "X"; `codice`: the program's end as the menu
  // tells it (a signal as 128 + its number), -1 any but 0.
  void Prova(const std::string& come, int codice, bool server) {
    const char* piattaforma = std::getenv("QT_QPA_PLATFORM");
    if (come == "X" && (!piattaforma || std::string(piattaforma) != "xcb"))
      GTEST_SKIP() << "not on an X display of its own (DDT_TEST_DESKTOP=OFF)";
    if (server) {
      if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
      server_ = std::make_unique<prova::DatabaseServer>();
      CreaDemo(*server_);
      connessione_ = server_->Connessione();
    }
    const std::string foto = "scenario-uscita-" + come + (server ? "-server" : "");
    ambienteAgg_ = " DDT_SCENARIO_USCITA=" + come;
    Esegui("uscita-improvvisa", connessione_, foto);
    ambienteAgg_.clear();
    {
      const std::string esito = Leggi(esito_), uscita = Leggi(uscita_);
      Conserva(esito_, uscita_, fotoDir_);
      SCOPED_TRACE("risultato dello scenario:\n" + esito + "\nuscita del menu e del programma:\n" + uscita);
      EXPECT_EQ(fermata_, "") << "scenario fermato dal test";
      EXPECT_EQ(esito.find("ERRORE\t"), std::string::npos);
      ASSERT_NE(esito.find("USCITA\t" + come), std::string::npos)
          << "il programma non è arrivato alla fine improvvisa";
      std::smatch m;
      ASSERT_TRUE(std::regex_search(uscita, m, std::regex("il programma DDT è terminato \\(codice ([0-9]+)\\)")));
      if (codice >= 0) {
        EXPECT_EQ(m[1].str(), std::to_string(codice));
      }
      else EXPECT_NE(m[1].str(), "0");
    }
    const std::string ddt = " Where Anno = " + std::to_string(dati::demo::kAnno) +
                            " And NumRif = " + std::to_string(dati::demo::kDdtModificabile);
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
    for (const char* t : {"DdtDettApp", "DdtLivApp", "DdtMatrApp"})
      EXPECT_EQ(Primo(std::string("Select Count(*) As V from ") + t + ddt), "0") << t;
    EXPECT_EQ(Primo("Select Count(*) As V from DdtRintracciaApp Where Anno = " + std::to_string(dati::demo::kAnno) +
                    " And NumReg = " + std::to_string(dati::demo::kDdtModificabile)),
              "0");
    // The line saved only in the window is not stored.
    EXPECT_EQ(Primo("Select Count(*) As V from DdtDett" + ddt + " And Articolo = '" + dati::demo::kArticoloViti +
                    "' And Qta = 10"),
              "0");
    // The next start: the same lines opened, changed, and the program
    // closed by the menu as any day (on the offscreen screen, once the
    // display is gone).
    if (come == "X") ambienteAgg_ = " QT_QPA_PLATFORM=offscreen";
    Esegui("fine-righe", connessione_, foto + "-dopo");
    Verifica();
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
  }
};

TEST_F(UscitaImprovvisa, ByTermLeavesTheDdtFree) { Prova("TERM", 128 + SIGTERM, false); }
TEST_F(UscitaImprovvisa, ByTermLeavesTheDdtFreeOnTheServer) { Prova("TERM", 128 + SIGTERM, true); }
TEST_F(UscitaImprovvisa, ByHupLeavesTheDdtFree) { Prova("HUP", 128 + SIGHUP, false); }
TEST_F(UscitaImprovvisa, ByHupLeavesTheDdtFreeOnTheServer) { Prova("HUP", 128 + SIGHUP, true); }
TEST_F(UscitaImprovvisa, ByTheDisplayKilledLeavesTheDdtFree) { Prova("X", -1, false); }
TEST_F(UscitaImprovvisa, ByTheDisplayKilledLeavesTheDdtFreeOnTheServer) { Prova("X", -1, true); }

// The lines' commit refused by the database (the server taking only reads
// from the program's login; the file's writes refused); the user leaves the
// lines without saving and closes the program, the lock it could not remove
// left behind. Once the program may write again, the next start on this
// machine opens the same lines free, no utility asked, without the old
// working rows.
class SalvataggioRifiutato : public UscitaImprovvisa {
 protected:
  void Prova(bool server) {
    if (server) {
      if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
      server_ = std::make_unique<prova::DatabaseServer>();
      CreaDemo(*server_);
      connessione_ = server_->Connessione();
    }
    const std::string foto = std::string("scenario-sola-lettura") + (server ? "-server" : "");
    Esegui("sola-lettura", connessione_, foto);
    {
      SCOPED_TRACE("prima corsa");
      Verifica();
    }
    if (server) {
      auto admin = server_->Apri(false);
      // Its own session opens read-only too, as the login's now do.
      admin->Esegui("SET SESSION default_transaction_read_only = off");
      admin->Esegui("DO $$ BEGIN EXECUTE format('ALTER ROLE CURRENT_USER IN DATABASE %I RESET "
                    "default_transaction_read_only', current_database()); END $$");
    } else {
      dati::GestDatabase db;
      const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"));
      for (const char* tabella : {"LockGest", "DdtDett", "DdtDettApp", "DdtTest"})
        for (const char* azione : {"INSERT", "UPDATE", "DELETE"})
          db.Motore(k).Esegui(std::string("DROP TRIGGER rifiuto_") + azione + "_" + tabella);
    }
    Esegui("fine-righe", connessione_, foto + "-dopo");
    Verifica();
    EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
    EXPECT_EQ(Primo("Select Count(*) As V from DdtDettApp Where Anno = " + std::to_string(dati::demo::kAnno) +
                    " And NumRif = " + std::to_string(dati::demo::kDdtModificabile)),
              "0");
  }
};

TEST_F(SalvataggioRifiutato, LeavesNoLockForTheNextStart) { Prova(false); }
TEST_F(SalvataggioRifiutato, ByAReadOnlySessionLeavesNoLockForTheNextStart) { Prova(true); }

TEST_F(ScenarioFinestre, TheExpenseCloseBoxAsksAboutTheFigureTyped) {
  Avvia("spese-chiuse", false);
  Verifica();
  VerificaSpese();
}

TEST_F(ScenarioFinestre, TheExpenseCloseBoxAsksAboutTheFigureTypedOnTheServer) {
  if (!Avvia("spese-chiuse", true)) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  Verifica();
  VerificaSpese();
}

// The matrix's change to a stored line dropped by "No" to the line's
// question: the line and its level rows stay as stored before the matrix.
class ScenarioMatriceNo : public ScenarioFinestre, public ::testing::WithParamInterface<bool> {};

TEST_P(ScenarioMatriceNo, NoToTheLinesQuestionAfterTheMatrixKeepsTheStoredLineAndLevels) {
  if (!Avvia("matrice-no", GetParam())) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  Verifica();
  const std::string ddt = "Anno = " + std::to_string(dati::demo::kAnno) +
                          " And NumRif = " + std::to_string(dati::demo::kDdtModificabile);
  const std::string riga = ddt + " And Articolo = '" + dati::demo::kArticoloTaglie + "'";
  ASSERT_EQ(Primo("Select Count(*) As V from DdtDett Where " + riga), "1");
  EXPECT_EQ(Primo("Select Qta As V from DdtDett Where " + riga), "2");
  const std::string liv = Primo("Select RigLiv As V from DdtDett Where " + riga);
  const std::string livelli = "from DdtLiv Where " + ddt + " And RigLiv = " + liv;
  EXPECT_EQ(Primo("Select Count(*) As V " + livelli), "1");
  EXPECT_EQ(Primo("Select Qta As V " + livelli + " And Livello1 = 'M' And Livello2 = 'BLU'"), "2");
  EXPECT_EQ(Primo("Select Count(*) As V from LockGest"), "0");
}

INSTANTIATE_TEST_SUITE_P(Motori, ScenarioMatriceNo, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Server" : "File"; });

TEST_F(ScenarioFinestre, AReaderFileWithBadRecordsSkippedTouchesNoStoredLine) {
  Avvia("lettura-scarti", false);
  Verifica();
  VerificaLettura();
}

TEST_F(ScenarioFinestre, AReaderFileWithBadRecordsSkippedTouchesNoStoredLineOnTheServer) {
  if (!Avvia("lettura-scarti", true)) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  Verifica();
  VerificaLettura();
}

// A new DDT made in the real windows and printed by the print program the
// menu starts: read back from its PDF, the paper shows the transport data
// of the codes the header stored, the title once and no empty box.
TEST_F(Scenario, ANewDdtMadeInTheWindowsIsPrintedAsTheHeaderShowsIt) {
  Esegui("stampa-nuovo", "", "scenario-stampa");
  Verifica();
  std::string t;
  ASSERT_NO_FATAL_FAILURE(StampatoIlNuovo("ddt-stampato.pdf", t));
  for (const char* atteso : {"Alimentari Bianchi Snc", "Causale del trasporto", "Vendita", "Trasporto a cura del",
                             "Mittente", "Aspetto dei beni", "Scatole", "VITE0410", "CORSO01",
                             "Firma del destinatario"})
    EXPECT_NE(t.find(atteso), std::string::npos) << atteso << "\n" << t;
  for (const char* assente : {"Peso netto kg", "Vs. riferimento"})
    EXPECT_EQ(t.find(assente), std::string::npos) << assente << "\n" << t;
  EXPECT_EQ(t.find("Documento di trasporto"), t.rfind("Documento di trasporto")) << t;
}

// On the first working day of a new year, a new DDT made in the real
// windows and demo DDT 3 of last year, printed by the print program the
// menu starts, are numbers 1 and 2 of the new year, each with its PDF.
TEST_F(Scenario, OnTheFirstDayOfAYearANewDdtAndOneOfLastYearArePrintedAsItsNumbers) {
  ambienteAgg_ = " DDT_DEMO_DATA_LAVORO=01/01/2027";
  Esegui("stampa-nuovo-anno", "", "scenario-nuovo-anno");
  Verifica();
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"));
  EXPECT_EQ(prova::Elenco(db, k,
                          "Select Anno, NumRif, NumDoc from DdtTest Where Year(DataDoc) = 2027 Order By NumDoc",
                          {"Anno", "NumRif", "NumDoc"}),
            "2027:1:1 2026:" + std::to_string(dati::demo::kDdtModificabile) + ":2");
  EXPECT_EQ(prova::Elenco(db, k, "Select Anno, Numero from NumerDdt Order By Anno", {"Anno", "Numero"}),
            "2026:" + std::to_string(dati::demo::kUltimoNumDoc) + " 2027:2");
  for (const char* numero : {"1", "2"}) {
    const std::string pdf = dir_.Percorso(std::string("velnor/c/Velnor/Stampe/DDT_2027_") + numero + ".pdf");
    ASSERT_EQ(std::system(("pdftotext -layout " + Citato(pdf) + " " + Citato(pdf + ".txt")).c_str()), 0) << pdf;
    EXPECT_NE(Leggi(pdf + ".txt").find(std::string("Numero ") + numero + " del 01/01/2027"), std::string::npos)
        << Leggi(pdf + ".txt");
  }
}

// A new DDT made in the real windows whose header note, to be printed, is
// about ten thousand characters long, saved with one line and printed: the
// PDF holds the whole note in its order, and the foot closes its last page.
TEST_F(Scenario, ANewDdtWithALongHeaderNoteIsPrintedWithTheWholeNoteAndTheFootOnItsLastPage) {
  Esegui("stampa-nota-lunga", "", "scenario-nota-lunga");
  Verifica();
  {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase(dir_.Percorso("velnor/c/Velnor/Ditte/demo.db"));
    EXPECT_EQ(prova::Elenco(db, k,
                            "Select StampoNota from DdtTest Where Anno = " + std::to_string(dati::demo::kAnno) +
                                " And NumRif = " + std::to_string(dati::demo::kDdtInterno + 1),
                            {"StampoNota"}),
              "S");
  }
  std::string t;
  ASSERT_NO_FATAL_FAILURE(StampatoIlNuovo("ddt-nota-lunga.pdf", t));
  // Every word of the note, once and in its order, whatever the rows.
  // (the scenario types "nota0001 nota0002 ... nota1111", 9,999 characters).
  size_t dove = 0;
  for (int i = 1; i <= 1111; ++i) {
    char p[16];
    std::snprintf(p, sizeof p, "nota%04d", i);
    const size_t qui = t.find(p, dove);
    ASSERT_NE(qui, std::string::npos) << p << "\n" << t;
    EXPECT_EQ(t.find(p, qui + 8), std::string::npos) << p;
    dove = qui + 8;
  }
  // The last page (pdftotext ends each with a form feed) holds the foot.
  std::string ultima = t;
  while (!ultima.empty() && (ultima.back() == '\f' || ultima.back() == '\n')) ultima.pop_back();
  ultima = ultima.substr(ultima.rfind('\f') == std::string::npos ? 0 : ultima.rfind('\f') + 1);
  EXPECT_NE(t.find('\f'), t.rfind('\f')) << "una nota così lunga sta in una pagina sola?\n" << t;
  for (const char* atteso : {"Firma del conducente", "Firma del destinatario", "Totale documento"})
    EXPECT_NE(ultima.find(atteso), std::string::npos) << atteso << "\n" << ultima;
  EXPECT_NE(ultima.find("nota1111"), std::string::npos) << ultima;
}

}  // namespace
