// The command-line tools as a user runs them: options, the database's name
// kept off the command line, clear messages for bad input, no toolkit abort
// without a desktop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dati/ServerDiProva.h"
#include "support/CartellaBreve.h"
#include "support/CartellaTemp.h"

namespace {

struct Esito {
  int rc = -1;
  std::string out, err;
};

// Runs a shell command line; its output and error output are read back
// from files of the test's folder.
Esito Esegui(const prova::CartellaTemp& dir, const std::string& comando) {
  const std::string out = dir.Percorso("out.txt"), err = dir.Percorso("err.txt");
  const std::string riga = "(" + comando + ") >'" + out + "' 2>'" + err + "' </dev/null";
  setenv("DDT_RIGA", riga.c_str(), 1);
  const int s = std::system("bash -c \"$DDT_RIGA\"");
  unsetenv("DDT_RIGA");
  Esito e;
  e.rc = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  e.out = dir.Leggi("out.txt");
  e.err = dir.Leggi("err.txt");
  return e;
}

// A path quoted for the shell.
std::string Q(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

const std::string kDb = Q(DDT_BIN_DB);
const std::string kMenu = Q(DDT_BIN_MENU);

bool Contiene(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

}  // namespace

// --menu is an option of the command: before or after the database.
TEST(DdtDb, MenuOptionWhereverItStands) {
  for (const bool prima : {true, false}) {
    SCOPED_TRACE(prima ? "--menu first" : "--menu last");
    prova::CartellaTemp dir("ddtdb");
    const std::string f = Q(dir.Percorso("ditta.db"));
    const Esito s = Esegui(dir, kDb + (prima ? " schema --menu " + f : " schema " + f + " --menu"));
    ASSERT_EQ(s.rc, 0) << s.err;
    EXPECT_TRUE(Contiene(s.out, "Appoggio")) << s.out;
    const Esito q = Esegui(dir, kDb + " sql " + f + " \"Select Count(*) As N From Appoggio\"");
    EXPECT_EQ(q.rc, 0) << q.err;
  }
}

TEST(DdtDb, UnknownOptionAndMissingArgumentsAreRefusedWithUsage) {
  prova::CartellaTemp dir("ddtdb");
  const std::string f = Q(dir.Percorso("ditta.db"));
  const struct {
    std::string argomenti, messaggio;
  } casi[] = {
      {"schema " + f + " --nuova", "opzione non prevista: --nuova"},
      {"sql " + f + " --menu \"Select 1\"", "opzione non prevista: --menu"},
      {"schema", "manca il database"},
      {"sql \"Select 1\"", "manca il database"},
      {"sql", "mancano argomenti"},
      {"schema " + f + " altro", "troppi argomenti"},
      {"boh " + f, "comando sconosciuto: boh"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.argomenti);
    const Esito e = Esegui(dir, "unset DDT_DB; " + kDb + " " + c.argomenti);
    EXPECT_EQ(e.rc, 1);
    EXPECT_TRUE(Contiene(e.err, c.messaggio)) << e.err;
    EXPECT_TRUE(Contiene(e.err, "Uso:")) << e.err;
  }
  const Esito h = Esegui(dir, kDb + " --help");
  EXPECT_EQ(h.rc, 0);
  EXPECT_TRUE(Contiene(h.out, "DDT_DB")) << h.out;
}

// The database (a connect text may hold a password) from the environment or
// from standard input instead of the command line; the command line wins.
TEST(DdtDb, DatabaseFromEnvironmentOrStandardInput) {
  prova::CartellaTemp dir("ddtdb");
  const std::string f = Q(dir.Percorso("ditta.db"));
  const std::string altro = Q(dir.Percorso("altro.db"));
  ASSERT_EQ(Esegui(dir, "DDT_DB=" + f + " " + kDb + " demo").rc, 0);
  ASSERT_TRUE(dir.Esiste("ditta.db"));
  const std::string conta = " \"Select Count(*) As N From DdtTest\"";
  const Esito daAmbiente = Esegui(dir, "DDT_DB=" + f + " " + kDb + " sql" + conta);
  EXPECT_EQ(daAmbiente.rc, 0) << daAmbiente.err;
  const Esito daInput = Esegui(dir, "unset DDT_DB; printf '%s\\r\\n' " + f + " | " + kDb + " sql -" + conta);
  EXPECT_EQ(daInput.rc, 0) << daInput.err;
  EXPECT_EQ(daAmbiente.out, daInput.out);
  EXPECT_TRUE(Contiene(daInput.out, "(1 riga)")) << daInput.out;
  // Given on the command line, the environment is not looked at.
  const Esito esplicito = Esegui(dir, "DDT_DB=" + altro + " " + kDb + " sql " + f + conta);
  EXPECT_EQ(esplicito.rc, 0) << esplicito.err;
  EXPECT_FALSE(dir.Esiste("altro.db"));
  const Esito vuoto = Esegui(dir, ": | " + kDb + " sql -" + conta);
  EXPECT_EQ(vuoto.rc, 1);
  EXPECT_TRUE(Contiene(vuoto.err, "nessun database sull'input")) << vuoto.err;
}

TEST(DdtDb, ServerConnectTextFromEnvironmentOrStandardInput) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer server;
  prova::CartellaTemp dir("ddtdb");
  setenv("DDT_PROVA_CONNESSIONE", server.Connessione().c_str(), 1);
  const Esito schema = Esegui(dir, "DDT_DB=\"$DDT_PROVA_CONNESSIONE\" " + kDb + " schema --menu");
  ASSERT_EQ(schema.rc, 0) << schema.err;
  // The company leaves with its tables analysed: autovacuum would not
  // analyse the small coded ones for a long time, and the header's read
  // plans several times slower without their statistics.
  const dati::Risultato r = server.Apri(false)->Interroga(
      "SELECT count(*) FILTER (WHERE last_analyze IS NULL), count(*) FROM pg_stat_user_tables");
  ASSERT_EQ(r.righe.size(), 1u);
  EXPECT_EQ(r.righe[0][0].ToLong(), 0) << "tabelle mai analizzate su " << r.righe[0][1].ToLong();
  const Esito q = Esegui(dir, "printf '%s\\n' \"$DDT_PROVA_CONNESSIONE\" | " + kDb +
                                   " sql - \"Select Count(*) As N From Appoggio\"");
  unsetenv("DDT_PROVA_CONNESSIONE");
  EXPECT_EQ(q.rc, 0) << q.err;
  EXPECT_TRUE(Contiene(q.out, "(1 riga)")) << q.out;
}

// The print service's, the mail's, the pages' and the spreadsheets'
// libraries (and the forty they bring) are opened at their first use,
// never by the loader at a program's start: the loader's own list of what
// it would load, for each program, holds none of them.
TEST(Avvio, NoProgramLoadsThePrintOrMailLibraryAtItsStart) {
  prova::CartellaTemp dir("avvio-librerie");
  std::vector<std::string> programmi = {DDT_BIN_PROGRAMMA, DDT_BIN_DB, DDT_BIN_MENU};
#ifdef DDT_BIN_MSG
  programmi.push_back(DDT_BIN_MSG);
#endif
  for (const std::string& p : programmi) {
    SCOPED_TRACE(p);
    const Esito e = Esegui(dir, "LD_TRACE_LOADED_OBJECTS=1 " + Q(p));
    ASSERT_EQ(e.rc, 0) << e.err;
    // The list is the loader's: the database library is in it.
    EXPECT_TRUE(Contiene(e.out, "libsqlite3.so")) << e.out;
    for (const char* lib : {"libcurl.so", "libcups.so", "libpango", "libcairo.so", "libxlsxwriter.so"})
      EXPECT_FALSE(Contiene(e.out, lib)) << lib << "\n" << e.out;
  }
}

TEST(DdtMenu, HelpPrintsUsageAndSucceeds) {
  prova::CartellaTemp dir("ddtmenu");
  for (const char* opzione : {"--help", "-h"}) {
    const Esito e = Esegui(dir, kMenu + " " + opzione);
    EXPECT_EQ(e.rc, 0) << opzione;
    EXPECT_TRUE(Contiene(e.out, "ddt-menu avvia")) << e.out;
  }
  EXPECT_EQ(Esegui(dir, kMenu).rc, 2);
}

// The menu starts its program as soon as it listens, before its own
// database: a database that then cannot be opened stops the program it
// started (which would otherwise wait on a menu that never answers and tell
// the user the menu is missing), and the menu fails, its socket gone.
TEST(DdtMenu, ItsProgramStartsBeforeItsDatabaseAndIsStoppedWhenThatFails) {
  struct Caso {
    const char* nome;
    bool databaseApribile;
  };
  for (const Caso& c : {Caso{"database usable", true}, Caso{"database cannot be made", false}}) {
    SCOPED_TRACE(c.nome);
    prova::CartellaTemp dir("ddtmenu-avvio");
    dir.Scrivi("file", "not a folder\n");
    dir.Scrivi("programma.sh", "#!/bin/sh\necho avviato >> " + Q(dir.Percorso("lanci")) +
                                   (c.databaseApribile ? "\n" : "\nexec sleep 60\n"));
    std::filesystem::permissions(dir.Percorso("programma.sh"), std::filesystem::perms::owner_all);
    const std::string db = c.databaseApribile ? dir.Percorso("menu.db") : dir.Percorso("file/menu.db");
    dir.Scrivi("menu.ini", "[Menu]\nId=prova\nDitta=DEMO\nNomeDB=" + db + "\n[Programma]\nComando=" +
                               dir.Percorso("programma.sh") + "\n");
    const prova::CartellaBreve runtime;
    const std::string& run = runtime.Dir();
    const auto prima = std::chrono::steady_clock::now();
    const Esito e = Esegui(dir, "XDG_RUNTIME_DIR=" + Q(run) + " timeout 50 " + kMenu + " avvia --ini " +
                                    Q(dir.Percorso("menu.ini")));
    const auto secondi = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - prima);
    EXPECT_LT(secondi.count(), 30) << e.err;
    EXPECT_TRUE(std::filesystem::is_empty(run)) << "socket left behind";
    if (c.databaseApribile) {
      EXPECT_EQ(e.rc, 0) << e.err;
      EXPECT_EQ(dir.Leggi("lanci"), "avviato\n");
      continue;
    }
    EXPECT_EQ(e.rc, 1) << e.err;
    EXPECT_TRUE(Contiene(e.err, "è stato fermato: il menu non si è avviato")) << e.err;
    // The program the menu started is gone (stopped and waited for), not
    // left behind sleeping.
    const auto da = e.err.find("processo ");
    ASSERT_NE(da, std::string::npos) << e.err;
    const long pid = std::stol(e.err.substr(da + 9));
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
  }
}

#ifdef DDT_BIN_MSG
TEST(DdtMsg, WithoutADesktopSaysSoInItsOwnWords) {
  prova::CartellaTemp dir("ddtmsg");
  const std::string msg = Q(DDT_BIN_MSG);
  const Esito senza = Esegui(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + msg + " Prova");
  EXPECT_EQ(senza.rc, 1);
  EXPECT_TRUE(Contiene(senza.err, "serve un desktop")) << senza.err;
  // A display that nobody serves: the toolkit's abort becomes our message.
  const Esito muto = Esegui(dir, "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 " + msg + " Prova");
  EXPECT_EQ(muto.rc, 1);
  EXPECT_TRUE(Contiene(muto.err, "Impossibile aprire le finestre")) << muto.err;
  EXPECT_FALSE(Contiene(muto.err, "could not")) << muto.err;
  // A picture needs no desktop.
  const Esito foto = Esegui(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + msg + " --schermata " +
                                     Q(dir.Percorso("m.png")) + " Prova");
  EXPECT_EQ(foto.rc, 0) << foto.err;
  EXPECT_TRUE(dir.Esiste("m.png"));
}

TEST(DdtMsg, BadNumbersAreNamed) {
  prova::CartellaTemp dir("ddtmsg");
  const std::string msg = Q(DDT_BIN_MSG);
  for (const char* opzione : {"--larghezza", "--margine", "--predefinito", "--largbottoni", "--errore"}) {
    for (const char* valore : {"abc", "12x", "", "99999999999"}) {
      SCOPED_TRACE(std::string(opzione) + " " + valore);
      const Esito e = Esegui(dir, "QT_QPA_PLATFORM=offscreen " + msg + " " + opzione + " '" + valore + "' Prova");
      EXPECT_EQ(e.rc, 2);
      EXPECT_TRUE(Contiene(e.err, std::string(opzione) + " vuole un numero intero")) << e.err;
      EXPECT_FALSE(Contiene(e.err, "stoi")) << e.err;
    }
  }
  const Esito f = Esegui(dir, "QT_QPA_PLATFORM=offscreen " + msg + " --carattere dieci Prova");
  EXPECT_EQ(f.rc, 2);
  EXPECT_TRUE(Contiene(f.err, "--carattere vuole una dimensione")) << f.err;
}
#endif

// Without a desktop the start command says so at once, before installing
// and building anything.
TEST(StartSh, WithoutADesktopStopsBeforeBuilding) {
  prova::CartellaTemp dir("start");
  const std::string build = dir.Percorso("build");
  const auto prima = std::chrono::steady_clock::now();
  const Esito e = Esegui(dir, "env -u DISPLAY -u WAYLAND_DISPLAY DDT_BUILD_DIR=" + Q(build) + " VELNOR_ROOT=" +
                                  Q(dir.Percorso("velnor")) + " timeout 120 bash " + Q(DDT_SORGENTI "/scripts/start.sh"));
  const auto secondi = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - prima);
  EXPECT_EQ(e.rc, 1);
  EXPECT_TRUE(Contiene(e.err, "bisogno di un desktop")) << e.err;
  EXPECT_FALSE(std::filesystem::exists(build));
  EXPECT_FALSE(dir.Esiste("velnor"));
  EXPECT_LT(secondi.count(), 10);
}

// The tests' private desktop (scripts/desktop.sh), started by several
// tests at once as ctest does: each comes up on a display of its own with
// its window manager named on the root, and done starting, before the
// command runs. Under
// load a wait for the display number that ran out of its second between
// two characters once dropped the line, and the desktop was said not to
// have started.
TEST(DesktopSh, SixStartedAtOnceEachComeUpWithItsManager) {
  if (std::system("command -v Xvfb >/dev/null && command -v openbox >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb and openbox are not installed";
  prova::CartellaTemp dir("desktop");
  constexpr int kDesktop = 6;
  std::filesystem::create_directories(dir.Percorso("su"));
  std::string riga;
  for (int i = 0; i < kDesktop; ++i) {
    // Each desktop, once up, stays until all six are: one that ended
    // before another began would leave it its display number, and two
    // desktops would seem to share one.
    const std::string comando = "echo \"schermo $DISPLAY\"; xprop -root _NET_SUPPORTING_WM_CHECK _DDT_DESKTOP_PRONTO; touch " +
                                Q(dir.Percorso("su/" + std::to_string(i))) + "; n=0; while [ $(ls " +
                                Q(dir.Percorso("su")) + " | wc -l) -lt " + std::to_string(kDesktop) +
                                " ] && [ $n -lt 2000 ]; do sleep 0.1; n=$((n+1)); done";
    riga += "(timeout 300 bash " + Q(DDT_SORGENTI "/scripts/desktop.sh") + " sh -c " + Q(comando) + " >" +
            Q(dir.Percorso("d" + std::to_string(i))) + " 2>&1; echo \"rc $?\" >>" +
            Q(dir.Percorso("d" + std::to_string(i))) + ") & ";
  }
  const Esito e = Esegui(dir, riga + "wait");
  ASSERT_EQ(e.rc, 0) << e.err;
  std::vector<std::string> schermi;
  for (int i = 0; i < kDesktop; ++i) {
    const std::string out = dir.Leggi("d" + std::to_string(i));
    SCOPED_TRACE(out);
    EXPECT_TRUE(Contiene(out, "rc 0"));
    EXPECT_TRUE(Contiene(out, "_NET_SUPPORTING_WM_CHECK(WINDOW): window id"));
    EXPECT_TRUE(Contiene(out, "_DDT_DESKTOP_PRONTO(STRING) = \"1\""));
    const size_t p = out.find("schermo :");
    ASSERT_NE(p, std::string::npos);
    schermi.push_back(out.substr(p, out.find('\n', p) - p));
  }
  std::sort(schermi.begin(), schermi.end());
  EXPECT_EQ(std::unique(schermi.begin(), schermi.end()), schermi.end()) << "two desktops on one display";
}

// A window shown while the window manager is still starting: openbox reads
// a window asked for then into a queue of its own, which its loop looks at
// only once the X server sends it something more, and nothing else moves
// on the tests' desktop: the window stayed unmapped for good. Openbox names
// itself on the root as it takes the screen, before the rest of its start;
// the desktop starts its command only once the start is over. Here openbox
// is held for a moment right after it names itself (where a loaded machine
// leaves it for seconds), and the command's window is mapped all the same.
TEST(DesktopSh, AWindowShownAsTheManagerStartsIsMapped) {
  if (std::system("command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xev >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb, openbox and xev are not installed";
  prova::CartellaTemp dir("desktop-avvio");
  std::filesystem::create_directories(dir.Percorso("bin"));
  // an openbox held 1.5 s once it has named itself on the root
  dir.Scrivi("bin/openbox",
             "#!/bin/sh\n"
             "vero=$(PATH=${PATH#*:} command -v openbox)\n"
             "\"$vero\" \"$@\" & p=$!\n"
             "trap 'kill $p 2>/dev/null; exit 143' TERM\n"
             "until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do\n"
             "  kill -0 $p 2>/dev/null || exit 1\n"
             "done\n"
             "kill -STOP $p; sleep 1.5; kill -CONT $p\n"
             "wait $p\n");
  std::filesystem::permissions(dir.Percorso("bin/openbox"), std::filesystem::perms::owner_all);
  // a window shown at once, then looked for mapped for up to a minute
  const std::string comando =
      "xev -name prova-avvio >/dev/null 2>&1 & x=$!; i=0; esito='non mappata';"
      " while [ $i -lt 1200 ]; do"
      "   if xwininfo -name prova-avvio 2>/dev/null | grep -q IsViewable; then esito=mappata; break; fi;"
      "   sleep 0.05; i=$((i+1));"
      " done; kill $x; echo \"finestra $esito\"";
  const Esito e = Esegui(dir, "PATH=" + Q(dir.Percorso("bin")) + ":\"$PATH\" timeout 300 bash " +
                                  Q(DDT_SORGENTI "/scripts/desktop.sh") + " sh -c " + Q(comando));
  EXPECT_EQ(e.rc, 0) << e.err;
  EXPECT_TRUE(Contiene(e.out, "finestra mappata")) << e.out << e.err;
}

// However the command ends (its own exit code, or the desktop stopped under
// it as ctest stops a test past its time), the code comes back as it was
// and the desktop leaves nothing behind: the X server, the window manager
// and the command gone, its temporary folder removed.
TEST(DesktopSh, WhateverTheEndNothingIsLeftBehind) {
  if (std::system("command -v Xvfb >/dev/null && command -v openbox >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb and openbox are not installed";
  struct Caso {
    const char* nome;
    std::string fine;  // what the command does once it listed the desktop's processes
    bool fermato;      // the desktop is stopped with SIGTERM while the command runs
    int rc;
  };
  const std::vector<Caso> casi = {
      {"the command succeeds", "exit 0", false, 0},
      {"the command fails", "exit 3", false, 3},
      {"the desktop is stopped", "exec sleep 300", true, 143},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::CartellaTemp dir("desktop");
    std::filesystem::create_directories(dir.Percorso("tmp"));
    const std::string pids = Q(dir.Percorso("pids")), pronto = Q(dir.Percorso("pronto"));
    // The command lists its siblings (the desktop's processes) and itself,
    // then says so through a pipe the line below waits on (opened both
    // ways, so that a desktop that never starts cannot hold its opening).
    const std::string comando = "TMPDIR=" + Q(dir.Percorso("tmp")) + " timeout 300 bash " +
                                Q(DDT_SORGENTI "/scripts/desktop.sh") + " sh -c 'ps -o pid= --ppid $PPID >" + pids +
                                "; echo si >" + pronto + "; " + c.fine + "'";
    const std::string riga = "mkfifo " + pronto + " && { " + comando + " & d=$!; read -r -t 120 x <>" + pronto +
                             "; " + (c.fermato ? "kill -TERM $d; " : "") + "wait $d; echo \"rc $?\"; }";
    const Esito e = Esegui(dir, riga);
    EXPECT_TRUE(Contiene(e.out, "rc " + std::to_string(c.rc))) << e.out << e.err;
    const std::string elenco = dir.Leggi("pids");
    std::vector<int> processi;
    for (size_t p = 0; p < elenco.size();) {
      const size_t fine = elenco.find('\n', p);
      const std::string riga1 = elenco.substr(p, fine == std::string::npos ? std::string::npos : fine - p);
      if (riga1.find_first_not_of(' ') != std::string::npos) processi.push_back(std::stoi(riga1));
      if (fine == std::string::npos) break;
      p = fine + 1;
    }
    // the server, the manager and the command at least
    EXPECT_GE(processi.size(), 3u) << elenco;
    for (int p : processi) EXPECT_NE(::kill(p, 0), 0) << "process " << p << " still there";
    EXPECT_TRUE(std::filesystem::is_empty(dir.Percorso("tmp")));
  }
}

// ctest's discovery lists a desktop test program's tests through the same
// launcher: a list shows no window, and is given no desktop to start.
TEST(DesktopSh, AListOfTestsIsRunWithoutADesktop) {
  prova::CartellaTemp dir("desktop");
  const Esito e = Esegui(dir, "env -u DISPLAY bash " + Q(DDT_SORGENTI "/scripts/desktop.sh") +
                                  " sh -c 'echo \"schermo [$DISPLAY] $1\"' sh --gtest_list_tests");
  EXPECT_EQ(e.rc, 0) << e.err;
  EXPECT_TRUE(Contiene(e.out, "schermo [] --gtest_list_tests")) << e.out;
}
