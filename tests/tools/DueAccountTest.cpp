// Two accounts of one terminal server, each under umask 077 (every file of
// theirs their own), working on one company file and one menu database in
// the office's folder (its group theirs, setgid): what the first one's
// programs make there (the company, the menu's database, the side files
// SQLite makes beside them, the presence file) the second one's menu and
// program open and write. The accounts are made with setpriv, which needs
// root: elsewhere the tests are skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/CartellaBreve.h"

namespace {

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

// The office's group and its two users (ids nobody else on the machine is
// expected to have).
constexpr gid_t kUfficio = 65500;
struct Account {
  const char* nome;  // the menu's id, the user, the folders' suffix
  uid_t uid;
};
constexpr Account kPrimo{"a", 65501};
constexpr Account kSecondo{"b", 65502};

constexpr std::chrono::seconds kAttesa{120};

std::string Q(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

bool Contiene(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

std::string Leggi(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Ottale(const std::string& file) {
  struct stat s{};
  if (::stat(file.c_str(), &s) != 0) return "manca";
  char b[8];
  std::snprintf(b, sizeof b, "%04o", static_cast<unsigned>(s.st_mode & 07777));
  return b;
}

// The open-file-description locks /proc/locks shows on the file: one a
// program holding its presence there.
int LuchettiSu(const std::string& file) {
  struct stat s{};
  if (::stat(file.c_str(), &s) != 0) return -1;
  char chiave[64];
  std::snprintf(chiave, sizeof chiave, " %02x:%02x:%lu ", major(s.st_dev), minor(s.st_dev),
                static_cast<unsigned long>(s.st_ino));
  std::ifstream in("/proc/locks");
  int n = 0;
  for (std::string riga; std::getline(in, riga);)
    if (Contiene(riga, "OFDLCK") && !Contiene(riga, "->") && Contiene(riga + " ", chiave)) ++n;
  return n;
}

struct Esito {
  int rc = -1;
  std::string out;
};

class DueAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "setpriv non disponibile o utente non root (serve per agire come altri account)";
    // Reached by the accounts: a folder of /tmp (the build and the tests'
    // files may lie in a folder of this account's alone).
    ::chmod(base_.Dir().c_str(), 0755);
    ufficio_ = base_.Dir() + "/u";
    Cartella(ufficio_, 0, kUfficio, 02770);
    Cartella(ufficio_ + "/Ditte", 0, kUfficio, 02770);
    // The suite's ini and the company's, set up by the administrator.
    Scrivi(ufficio_ + "/velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + ufficio_ + "/demo.ini\n", 0, kUfficio, 0660);
    Scrivi(ufficio_ + "/demo.ini", "[Configurazioni]\nFormatData=dd/mm/yyyy\n", 0, kUfficio, 0660);
    for (const Account& a : {kPrimo, kSecondo}) {
      Cartella(Casa(a), a.uid, kUfficio, 0700);
      Cartella(Runtime(a), a.uid, kUfficio, 0700);
    }
    // The programs, where the accounts can run them.
    const bool raggiungibili =
        std::system((Come(kPrimo) + "test -x " + Q(DDT_BIN_MENU) + " -a -x " + Q(DDT_BIN_PROGRAMMA) + " -a -x " +
                     Q(DDT_BIN_DB) + " >/dev/null 2>&1")
                        .c_str()) == 0;
    for (const auto& [nome, percorso] : std::map<std::string, std::string>{
             {"ddt-menu", DDT_BIN_MENU}, {"ddt", DDT_BIN_PROGRAMMA}, {"ddt-db", DDT_BIN_DB}}) {
      if (raggiungibili) {
        bin_[nome] = percorso;
        continue;
      }
      fs::create_directories(base_.Dir() + "/bin");
      bin_[nome] = base_.Dir() + "/bin/" + nome;
      fs::copy_file(percorso, bin_[nome]);
      ::chmod(bin_[nome].c_str(), 0755);
    }
  }

  void TearDown() override {
    // A menu still running at a failure goes with its program (its
    // process group).
    for (const pid_t pid : avviati_) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  static void Cartella(const std::string& c, uid_t uid, gid_t gid, mode_t modo) {
    fs::create_directories(c);
    ASSERT_EQ(::chown(c.c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(c.c_str(), modo), 0);
  }
  static void Scrivi(const std::string& f, const std::string& testo, uid_t uid, gid_t gid, mode_t modo) {
    std::ofstream(f, std::ios::binary) << testo;
    ASSERT_EQ(::chown(f.c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(f.c_str(), modo), 0);
  }

  std::string Casa(const Account& a) const { return base_.Dir() + "/casa-" + a.nome; }
  std::string Runtime(const Account& a) const { return base_.Dir() + "/r" + a.nome; }
  std::string Ditta() const { return ufficio_ + "/Ditte/ditta.db"; }

  // The start of a command line run as the account, in its own session's
  // surroundings, under umask 077.
  std::string Come(const Account& a) const {
    return "setpriv --reuid=" + std::to_string(a.uid) + " --regid=" + std::to_string(kUfficio) +
           " --clear-groups env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Q(Casa(a)) + " XDG_RUNTIME_DIR=" +
           Q(Runtime(a)) + " USER=utente" + a.nome + " LOGNAME=utente" + a.nome +
           " QT_QPA_PLATFORM=offscreen sh -c 'umask 077 && exec \"$@\"' sh ";
  }

  // The account's menu ini: its own user and terminal, the office's company
  // and menu database (`menuDb`), the program the menu starts.
  void IniMenu(const Account& a, const std::string& menuDb) const {
    Scrivi(Casa(a) + "/menu.ini",
           std::string("[Menu]\nId=") + a.nome + "\nUtente=utente" + a.nome + "\nTerminale=T" + a.nome +
               "\nDitta=DEMO\nIniSuite=" + ufficio_ + "/velnor.ini\nNomeDB=" + menuDb +
               "\n[Ditta DEMO]\nDescrizione=Ditta dimostrativa\nNomeDB=" + Ditta() +
               "\n[Parametri DEMO]\nDitta.Moneta=Euro\nDitta.CodEuro=Euro\nMag.NumDecQta=2\nMag.AnnoCorr=2026\n"
               "Mag.DataInizio=01/01/2026\nMag.DataFine=31/12/2026\nCoGe.AnnoCorr=2026\n"
               "[Personali]\nDdt.DaOrdi=S\n[Programma]\nComando=" +
               bin_.at("ddt") + "\nChiave=DDT\nForm=frmddttest\n",
           a.uid, kUfficio, 0600);
  }

  // A command as the account, waited for (at most kAttesa).
  Esito Esegui(const Account& a, const std::string& comando) {
    const std::string out = base_.Dir() + "/esito.txt";
    const std::string riga = "timeout " + std::to_string(kAttesa.count()) + " " + Come(a) + comando + " >" + Q(out) +
                             " 2>&1 </dev/null";
    const int s = std::system(riga.c_str());
    return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, Leggi(out)};
  }

  // The account's menu, started in the background (with its program unless
  // `senzaProgramma`); its output goes to out-<name>.txt.
  pid_t AvviaMenu(const Account& a, bool senzaProgramma = false) {
    const std::string riga = "exec " + Come(a) + Q(bin_.at("ddt-menu")) + " avvia --ini " + Q(Casa(a) + "/menu.ini") +
                             (senzaProgramma ? " --senza-programma" : "") + " >" + Q(Uscita(a)) + " 2>&1 </dev/null";
    std::fflush(nullptr);
    const pid_t p = ::fork();
    if (p == 0) {
      ::setpgid(0, 0);
      ::execl("/bin/sh", "sh", "-c", riga.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(p, p);
    avviati_.insert(p);
    return p;
  }
  std::string Uscita(const Account& a) const { return base_.Dir() + "/out-" + a.nome + ".txt"; }

  // Asked of the account's menu by this test (root reaches its socket);
  // the answer's text.
  Esito AlMenu(const Account& a, const std::string& argomenti) {
    const std::string out = base_.Dir() + "/menu.txt";
    const std::string riga = "XDG_RUNTIME_DIR=" + Q(Runtime(a)) + " timeout " + std::to_string(kAttesa.count()) + " " +
                             Q(DDT_BIN_MENU) + " " + argomenti + " --menu " + a.nome + " >" + Q(out) + " 2>&1 </dev/null";
    const int s = std::system(riga.c_str());
    return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, Leggi(out)};
  }

  // How the menu `pid` ended (its exit code, 128 + a signal), or -1 while
  // it runs.
  int Finito(pid_t pid) {
    if (const auto it = finiti_.find(pid); it != finiti_.end()) return it->second;
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) != pid) return -1;
    avviati_.erase(pid);
    return finiti_[pid] = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }

  // Waits, at most kAttesa, until `pronto` holds; false when the menu ends
  // first, or at the limit.
  bool FinChe(pid_t menu, const std::function<bool()>& pronto) {
    const auto limite = Orologio::now() + kAttesa;
    while (Orologio::now() < limite) {
      if (pronto()) return true;
      if (Finito(menu) >= 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Waits, at most kAttesa, for the menu to end: its exit code (-1 at the
  // limit).
  int Fine(pid_t menu) {
    const auto limite = Orologio::now() + kAttesa;
    while (Finito(menu) < 0 && Orologio::now() < limite) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Finito(menu);
  }

  // The menu's program started, answering, and holding its presence beside
  // the company, `presenze` programs' in all: its start-up is over. An
  // answer alone does not tell it: the program serves the menu's commands
  // while it waits on the menu's own answers during its start.
  bool ProgrammaAvviato(const Account& a, pid_t menu, int presenze) {
    return FinChe(menu, [&] { return Contiene(AlMenu(a, "elenco").out, "connesso"); }) &&
           AlMenu(a, "comando DDT esiste").out == "True\n" &&
           FinChe(menu, [&] { return LuchettiSu(Ditta() + "-presenze") >= presenze; });
  }

  // Closes the account's program through its menu, as the suite's menu
  // does: nothing left open to ask about (a message would refuse it), and
  // the menu ends with it. The menu's exit code.
  int Chiudi(const Account& a, pid_t menu) {
    const Esito fine = AlMenu(a, "comando DDT fine");
    EXPECT_EQ(fine.rc, 0) << fine.out;
    EXPECT_EQ(fine.out, "\n") << "il programma non si chiude: " << fine.out;
    const int codice = Fine(menu);
    if (codice < 0) ADD_FAILURE() << "il menu non è terminato; i suoi programmi ancora in vita:\n" << Fili(a);
    return codice;
  }

  // Where the account's programs still running stand, thread by thread
  // (name, state, the kernel's wait): what a program that does not end
  // waits for, read before the test's end kills it.
  std::string Fili(const Account& a) {
    std::string r;
    const std::string uscita = Leggi(Uscita(a));
    for (size_t p = uscita.find("processo "); p != std::string::npos; p = uscita.find("processo ", p + 1)) {
      const std::string pid = std::to_string(std::atol(uscita.c_str() + p + 9));
      std::error_code ec;
      for (const auto& t : std::filesystem::directory_iterator("/proc/" + pid + "/task", ec)) {
        const std::string d = t.path().string();
        std::string nome, stato, attesa;
        std::getline(std::ifstream(d + "/comm"), nome);
        std::getline(std::ifstream(d + "/wchan"), attesa);
        std::ifstream(d + "/stat") >> stato >> stato >> stato;
        r += pid + "/" + t.path().filename().string() + " " + nome + " " + stato + " " + attesa + "\n";
      }
      // Where in the program each thread stands, when the machine has a
      // debugger: the kernel's wait alone does not tell a window nobody
      // answers from an idle loop.
      if (std::filesystem::exists("/proc/" + pid) && std::filesystem::exists("/usr/bin/gdb")) {
        const std::string out = base_.Dir() + "/pile.txt";
        std::system(("timeout 60 gdb -p " + pid + " -batch -nx -ex 'thread apply all bt 30' >" + Q(out) +
                     " 2>&1 </dev/null")
                        .c_str());
        r += Leggi(out);
      }
    }
    return r;
  }

  // The users who have the personal setting the menus' ini seeds, as the
  // menu database holds them.
  std::string Personali(const std::string& menuDb) {
    const std::string out = base_.Dir() + "/personali.txt";
    std::system((Q(DDT_BIN_DB) + " sql " + Q(menuDb) +
                 " \"Select Utente From MenuParPers Where Chiave = 'Personal.Ddt.§DaOrdi' And Valore = 'S'\" >" +
                 Q(out) + " 2>&1")
                    .c_str());
    return Leggi(out);
  }

  prova::CartellaBreve base_;
  std::string ufficio_;
  std::map<std::string, std::string> bin_;
  std::set<pid_t> avviati_;
  std::map<pid_t, int> finiti_;
};

// The first account makes the company and starts its menu and program on
// it: the menu's database, the company's -wal and -shm, the presence file
// are made by it, and open to the office's group. The second account's
// menu and program then start on them while the first one's still work:
// its menu writes its personal settings, its program takes its presence
// beside the company, its tool writes the company.
TEST_F(DueAccount, TheSecondAccountWorksOnTheCompanyAndMenuTheFirstMade) {
  const std::string menuDb = ufficio_ + "/menu.db";
  for (const Account& a : {kPrimo, kSecondo}) IniMenu(a, menuDb);
  const Esito demo = Esegui(kPrimo, Q(bin_.at("ddt-db")) + " demo " + Q(Ditta()));
  ASSERT_EQ(demo.rc, 0) << demo.out;

  const pid_t primo = AvviaMenu(kPrimo);
  ASSERT_TRUE(ProgrammaAvviato(kPrimo, primo, 1)) << Leggi(Uscita(kPrimo));
  // What the first account made in the office, open to its group.
  for (const std::string& f : {Ditta(), Ditta() + "-wal", Ditta() + "-shm", Ditta() + "-presenze", menuDb,
                               menuDb + "-wal", menuDb + "-shm"})
    EXPECT_EQ(Ottale(f), "0660") << f;

  const pid_t secondo = AvviaMenu(kSecondo);
  ASSERT_TRUE(ProgrammaAvviato(kSecondo, secondo, 2)) << Leggi(Uscita(kSecondo));
  // Both programs hold their presence beside the company.
  EXPECT_EQ(LuchettiSu(Ditta() + "-presenze"), 2) << Leggi(Uscita(kSecondo));
  const Esito scritto = Esegui(kSecondo, Q(bin_.at("ddt-db")) + " sql " + Q(Ditta()) +
                                             " \"Insert Into AppoggioTemp (Utente, IdProgramma, IdCampo, "
                                             "Valorestringa) Values ('utenteb', 'DDT', 'prova', 'scritto da b')\"");
  EXPECT_EQ(scritto.rc, 0) << scritto.out;

  EXPECT_EQ(Chiudi(kSecondo, secondo), 0) << Leggi(Uscita(kSecondo));
  EXPECT_EQ(Chiudi(kPrimo, primo), 0) << Leggi(Uscita(kPrimo));
  const std::string personali = Personali(menuDb);
  EXPECT_TRUE(Contiene(personali, "utentea") && Contiene(personali, "utenteb")) << personali;
  const std::string riga = base_.Dir() + "/riga.txt";
  std::system((Q(DDT_BIN_DB) + " sql " + Q(Ditta()) +
               " \"Select Valorestringa From AppoggioTemp Where Utente = 'utenteb'\" >" + Q(riga) + " 2>&1")
                  .c_str());
  EXPECT_TRUE(Contiene(Leggi(riga), "scritto da b")) << Leggi(riga);
}

// Both accounts' menus started at the same moment on a menu database none
// has made yet, in a folder not there yet: whichever makes them, both
// start, each with its personal settings, and the folder is the office's.
TEST_F(DueAccount, MenusStartedAtOnceOnANewMenuDatabaseAllStart) {
  for (int giro = 1; giro <= 3; ++giro) {
    SCOPED_TRACE("giro " + std::to_string(giro));
    const std::string cartella = ufficio_ + "/menu" + std::to_string(giro);
    const std::string menuDb = cartella + "/menu.db";
    for (const Account& a : {kPrimo, kSecondo}) IniMenu(a, menuDb);
    std::map<const Account*, pid_t> menu;
    for (const Account* a : {&kPrimo, &kSecondo}) menu[a] = AvviaMenu(*a, true);
    // Each is served only once its database is set up.
    for (const auto& [a, pid] : menu)
      EXPECT_TRUE(FinChe(pid, [&, a = a] { return AlMenu(*a, "elenco").rc == 0; })) << Leggi(Uscita(*a));
    for (const auto& [a, pid] : menu) {
      ::kill(pid, SIGTERM);
      EXPECT_EQ(Fine(pid), 0) << Leggi(Uscita(*a));
    }
    EXPECT_EQ(Ottale(cartella), "2770");
    EXPECT_EQ(Ottale(menuDb), "0660");
    const std::string personali = Personali(menuDb);
    EXPECT_TRUE(Contiene(personali, "utentea") && Contiene(personali, "utenteb")) << personali;
  }
}

}  // namespace
