// A desk that vanishes from the network without a word (its cable pulled,
// the machine switched off), on the server: what "ddt-db interrotti" says of
// its DDT at each minute, and that the DDT comes free by itself within
// minutes, with no SQL. The cut is made on this machine's loopback by
// nftables, dropping both ways the packets of the program's connections
// alone: the server sees no end and no reset, and must find the program
// gone by its keepalive.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Presenza.h"
#include "services/ComLock.h"
#include "support/Blocco.h"
#include "support/Processi.h"
#include "tools/DdtDbSuDitta.h"

namespace {

using prova::Contiene;
using prova::Esito;
using prova::Motore;
using prova::Q;
using Orologio = std::chrono::steady_clock;

// The socket inodes of a process's open descriptors.
std::set<unsigned long long> InodiSocket(const std::string& processo) {
  std::set<unsigned long long> out;
  const std::string cartella = "/proc/" + processo + "/fd";
  DIR* d = opendir(cartella.c_str());
  if (!d) return out;
  while (const dirent* e = readdir(d)) {
    struct stat s{};
    if (e->d_name[0] == '.' || stat((cartella + "/" + e->d_name).c_str(), &s) != 0 || !S_ISSOCK(s.st_mode)) continue;
    out.insert(static_cast<unsigned long long>(s.st_ino));
  }
  closedir(d);
  return out;
}

// The local ports of the TCP connections to `porta` among the sockets
// `inodi`, as the kernel lists them.
std::vector<int> PorteLocali(const std::set<unsigned long long>& inodi, int porta) {
  std::vector<int> out;
  for (const char* tabella : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(tabella);
    std::string riga;
    std::getline(in, riga);
    while (std::getline(in, riga)) {
      std::istringstream r(riga);
      std::string n, locale, remoto, stato, code, timer, ritrasmessi, uid, timeout;
      unsigned long long inodo = 0;
      r >> n >> locale >> remoto >> stato >> code >> timer >> ritrasmessi >> uid >> timeout >> inodo;
      if (!inodi.count(inodo)) continue;
      const int remota = std::stoi(remoto.substr(remoto.find(':') + 1), nullptr, 16);
      if (remota == porta) out.push_back(std::stoi(locale.substr(locale.find(':') + 1), nullptr, 16));
    }
  }
  return out;
}

// The packets of some connections to the server dropped on the loopback,
// both ways, as a network that swallows them: a table of nftables of this
// test process's own. Its entries expire by themselves after ten minutes,
// whatever becomes of the test (CTest's own limit is shorter); the table
// goes with the object, and tables of test processes gone are removed
// before a new one is made.
class TaglioSilenzioso {
 public:
  // Why the cut cannot be made here ("" when it can).
  static std::string Impossibile() {
    if (geteuid() != 0) return "serve root per le regole di nftables";
    if (std::system("nft list tables >/dev/null 2>&1") != 0) return "nftables (nft) assente o non utilizzabile";
    return {};
  }
  explicit TaglioSilenzioso(int portaServer) : portaServer_(portaServer) {}
  ~TaglioSilenzioso() { Ripristina(); }
  TaglioSilenzioso(const TaglioSilenzioso&) = delete;
  TaglioSilenzioso& operator=(const TaglioSilenzioso&) = delete;

  // The connections from the local ports `porte` cut; false when nft refused.
  bool Taglia(const std::vector<int>& porte) {
    TogliAbbandonate();
    std::string elementi;
    for (int p : porte)
      elementi += (elementi.empty() ? "" : ", ") + std::to_string(p) + " . " + std::to_string(portaServer_) + " timeout 10m";
    const std::string regole = "table inet " + tabella_ +
                               " {\n"
                               "  set tagliate { type inet_service . inet_service; flags timeout; elements = { " +
                               elementi +
                               " } }\n"
                               "  chain uscita {\n"
                               "    type filter hook output priority 0; policy accept;\n"
                               "    oifname \"lo\" tcp sport . tcp dport @tagliate drop\n"
                               "    oifname \"lo\" tcp dport . tcp sport @tagliate drop\n"
                               "  }\n"
                               "}\n";
    const std::string file = "/tmp/" + tabella_ + ".nft";
    std::ofstream(file) << regole;
    attivo_ = std::system(("nft -f " + file + " 2>&1").c_str()) == 0;
    std::remove(file.c_str());
    return attivo_;
  }
  void Ripristina() {
    if (!attivo_) return;
    attivo_ = false;
    std::system(("nft delete table inet " + tabella_ + " >/dev/null 2>&1").c_str());
  }

 private:
  static constexpr const char* kPrefisso = "ddt_taglio_";
  // Tables left by test processes killed before their end.
  static void TogliAbbandonate() {
    FILE* f = popen("nft list tables 2>/dev/null", "r");
    if (!f) return;
    std::vector<std::string> via;
    char riga[256];
    while (std::fgets(riga, sizeof riga, f)) {
      const std::string r = riga;
      const size_t k = r.find(kPrefisso);
      if (k == std::string::npos) continue;
      const std::string nome = r.substr(k, r.find_first_of(" \n", k) - k);
      const std::string pid = nome.substr(std::string(kPrefisso).size());
      if (!std::filesystem::exists("/proc/" + pid)) via.push_back(nome);
    }
    pclose(f);
    for (const std::string& t : via) std::system(("nft delete table inet " + t + " >/dev/null 2>&1").c_str());
  }

  const int portaServer_;
  const std::string tabella_ = kPrefisso + std::to_string(getpid());
  bool attivo_ = false;
};

// A time "hh:mm:ss" a text of the command names, as today's (or the nearest
// day's) local time.
std::time_t Ora(const std::string& testo) {
  std::tm tm{};
  const std::time_t adesso = std::time(nullptr);
  localtime_r(&adesso, &tm);
  tm.tm_hour = std::stoi(testo.substr(0, 2));
  tm.tm_min = std::stoi(testo.substr(3, 2));
  tm.tm_sec = std::stoi(testo.substr(6, 2));
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t - adesso > 12 * 3600) t -= 24 * 3600;
  if (adesso - t > 12 * 3600) t += 24 * 3600;
  return t;
}

std::optional<std::time_t> OraDopo(const std::string& testo, const std::string& prima) {
  std::smatch m;
  if (!std::regex_search(testo, m, std::regex(prima + " ([0-9]{2}:[0-9]{2}:[0-9]{2})"))) return std::nullopt;
  return Ora(m[1].str());
}

// The company's tables are made by ddt-db itself; the programs run as on
// another machine (a presence folder of their own), so that the command
// knows of them only what the server tells.
class InterrottiSenzaRete : public prova::DdtDbSuDitta {
 protected:
  InterrottiSenzaRete() : DdtDbSuDitta("senzarete") {}

  void SetUp() override {
    DdtDbSuDitta::SetUp();
    if (IsSkipped()) return;
    const Esito e = DdtDb("schema");
    ASSERT_EQ(e.rc, 0) << e.err;
    controllo_.reset();
    std::filesystem::create_directories(dir_.Percorso("qui"));
    std::filesystem::create_directories(dir_.Percorso("programma"));
  }

  void TearDown() override {
    if (figlio_ > 0) {
      kill(figlio_, SIGKILL);
      prova::Attendi(figlio_);
    }
    DdtDbSuDitta::TearDown();
  }

  // ddt-db as run on another machine.
  Esito DdtDb(const std::string& argomenti) {
    return DdtDbSuDitta::DdtDb(argomenti, "DDT_PRESENZE_DIR=" + Q(dir_.Percorso("qui")) + " ");
  }

  // A program of mario's that locks DDT 2026/3 and then does nothing until
  // killed; its sessions named "programma-3". `rinnovoMs`: its stamps' pace
  // when not the program's own.
  void ProgrammaCheBlocca(int rinnovoMs = 0) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const std::string presenze = dir_.Percorso("programma");
    figlio_ = prova::Figlio([&]() -> int {
      close(p[0]);
      setenv("DDT_PRESENZE_DIR", presenze.c_str(), 1);
      if (rinnovoMs > 0) setenv("DDT_PRESENZA_RINNOVO_MS", std::to_string(rinnovoMs).c_str(), 1);
      dati::ImpostaNomeSessioneServer("programma-3");
      AvviaProgramma("mario");
      std::string chiave = "Standard", u, g = "D", v;
      int16_t nuovo = -1;
      if (prova::Blocca("M", 3, nuovo, 0, chiave, u, g, v) != ComLock::kBloccoPreso) return 2;
      const char c = 'x';
      if (write(p[1], &c, 1) != 1) return 3;
      for (;;) pause();
    });
    close(p[1]);
    const bool preso = prova::Ricevi(p[0], 30);
    close(p[0]);
    ASSERT_TRUE(preso) << "il programma non ha preso il blocco";
  }

  dati::Connessione& C() { return Controllo().Motore(ChiaveControllo()); }
  long Intero(const std::string& sql) { return C().Interroga(sql).righe.at(0).at(0).ToLong(); }
  // The program's sessions still on the server.
  long SessioniDelProgramma() {
    return Intero("SELECT count(*)::int FROM pg_stat_activity WHERE application_name IN ('programma-3', "
                  "'ddt-presenza programma-3')");
  }
  long Blocchi() { return Intero("SELECT count(*)::int FROM lockgest WHERE numreg = 3"); }

  pid_t figlio_ = -1;
};

INSTANTIATE_TEST_SUITE_P(Motori, InterrottiSenzaRete, ::testing::Values(Motore::Server), prova::NomeMotore);

}  // namespace

// A program whose presence is held and whose stamps have stopped: told since
// when, and when its DDT can be cleared at the latest; never "ancora in
// esecuzione" alone, and --forza does not clear it (its sessions are still
// open: the program may come back). Stamps still fresh: running, or it was
// at its last stamp. The program stamps once an hour here, and its stamp is
// set back by the test.
TEST_P(InterrottiSenzaRete, AProgramWhoseStampsStoppedIsToldSinceWhenAndUntilWhen) {
  ProgrammaCheBlocca(3600000);
  const double scadenza = dati::presenza::ScadenzaMs() / 1000.0;
  const double rilevata = dati::PerditaRilevataMs() / 1000.0;
  struct Caso {
    int eta;  // the stamp's age, in seconds
    const char* detto;
    bool muto;
    bool quando;  // "al più tardi alle" the stamp and both limits after it
  } casi[] = {
      {5, "il programma è ancora in esecuzione, o lo era alle", false, false},
      {150, "il programma non aggiorna la sua presenza dalle", true, true},
      {1000, "ma il server tiene ancora aperta una sua sessione", true, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.eta);
    C().Esegui("UPDATE lockgest SET rinnovo = extract(epoch FROM now()) - " + std::to_string(caso.eta) +
               " WHERE numreg = 3");
    const std::time_t adesso = std::time(nullptr);
    const Esito e = DdtDb("interrotti --sblocca 2026/3");
    EXPECT_EQ(e.rc, 1);
    EXPECT_TRUE(Contiene(e.err, caso.detto)) << e.err;
    const auto dalle = OraDopo(e.err, caso.muto ? "dalle" : "o lo era alle");
    ASSERT_TRUE(dalle) << e.err;
    EXPECT_NEAR(static_cast<double>(*dalle), static_cast<double>(adesso - caso.eta), 3) << e.err;
    if (caso.quando) {
      const auto entro = OraDopo(e.err, "al più tardi alle");
      ASSERT_TRUE(entro) << e.err;
      EXPECT_NEAR(static_cast<double>(*entro), static_cast<double>(adesso - caso.eta) + rilevata + scadenza, 3)
          << e.err;
    }
    const Esito forza = DdtDb("interrotti --sblocca 2026/3 --forza");
    EXPECT_EQ(forza.rc, 1);
    EXPECT_TRUE(Contiene(forza.err, caso.muto ? "ha ancora una sessione aperta sul server" : "--forza non toglie"))
        << forza.err;
    const Esito lista = DdtDb("interrotti");
    EXPECT_TRUE(Contiene(lista.out, caso.muto ? "in uso, non risponde dalle" : "in uso")) << lista.out;
    EXPECT_FALSE(Contiene(lista.out, "in esecuzione")) << lista.out;
    EXPECT_EQ(Blocchi(), 1);
  }
}

// The desk cut off without a reset, then its program killed: the server
// ends its sessions by itself within about two minutes, and its DDT comes
// free with no SQL within six minutes of the cut. At each minute --sblocca
// says what is true then: running or at its last stamp (while the stamp is
// fresh), no longer answering since then and until when at the latest, not
// connected and until when, then cleared as gone; never running once its
// stamps have stopped, and never gone while it is not.
TEST_P(InterrottiSenzaRete, ADeskGoneSilentThenKilledFreesItsDdtWithinSixMinutes) {
  if (const std::string perche = TaglioSilenzioso::Impossibile(); !perche.empty()) GTEST_SKIP() << perche;
  const int portaServer = std::atoi(prova::AttributoConnessione(connessione_, "PORT").c_str());
  ASSERT_GT(portaServer, 0);
  // Before the fork: the test's own connections, which the program inherits
  // and never uses, are left out of the cut.
  C();
  ProgrammaCheBlocca();
  ASSERT_GE(SessioniDelProgramma(), 2);
  std::set<unsigned long long> suoi = InodiSocket(std::to_string(figlio_));
  for (unsigned long long i : InodiSocket("self")) suoi.erase(i);
  const std::vector<int> porte = PorteLocali(suoi, portaServer);
  ASSERT_GE(porte.size(), 2u);

  TaglioSilenzioso taglio(portaServer);
  ASSERT_TRUE(taglio.Taglia(porte));
  const auto taglioQuando = Orologio::now();
  const std::time_t taglioOra = std::time(nullptr);
  kill(figlio_, SIGKILL);
  prova::Attendi(figlio_);
  figlio_ = -1;

  std::optional<Orologio::time_point> sessioniChiuse;
  std::optional<std::time_t> liberoEntro;  // the latest time the command gave
  bool sbloccato = false;
  for (int minuto = 0; minuto <= 6 && !sbloccato; ++minuto) {
    // Until the minute, the server's sessions watched each second.
    while (Orologio::now() < taglioQuando + std::chrono::minutes(minuto)) {
      if (!sessioniChiuse && SessioniDelProgramma() == 0) {
        sessioniChiuse = Orologio::now();
        // Nothing of the program's left on the server: no packet of the
        // cut connections can go astray any more.
        taglio.Ripristina();
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    SCOPED_TRACE("minuto " + std::to_string(minuto));
    // The server may end the sessions while the command runs (they end
    // about two minutes after the program's last packet, near a minute's
    // mark): what it saw lies between the count before and the one after.
    const bool sessioniPrima = SessioniDelProgramma() > 0;
    const std::time_t adesso = std::time(nullptr);
    const Esito e = DdtDb("interrotti --sblocca 2026/3");
    bool sessioniDopo = SessioniDelProgramma() > 0;
    // A session on its way out lets its locks go before the server stops
    // listing it: one the command found without the presence ends within
    // seconds, and is judged so once it has.
    const bool senzaPresenza = e.rc == 0 || Contiene(e.out + e.err, "il programma non risulta collegato al database");
    for (int i = 0; senzaPresenza && sessioniDopo && i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sessioniDopo = SessioniDelProgramma() > 0;
    }
    if (!sessioniChiuse && !sessioniDopo) {
      sessioniChiuse = Orologio::now();
      taglio.Ripristina();
    }
    const std::string detto = e.out + e.err;
    // What it said of the time before the cut is no later than the cut.
    for (const char* prima : {"o lo era alle", "dalle"}) {
      if (const auto t = OraDopo(detto, prima)) {
        EXPECT_LE(*t, taglioOra + 1) << detto;
      }
    }
    if (liberoEntro && adesso >= *liberoEntro + 1) {
      EXPECT_EQ(e.rc, 0) << "libero entro le ore dette: " << detto;
    }
    if (e.rc == 0) {
      EXPECT_TRUE(Contiene(e.out, "DDT 2026/3 sbloccato (era in uso da mario")) << detto;
      // Killed, or cut off and still running: nobody can tell which.
      EXPECT_TRUE(Contiene(e.out, "il programma non raggiunge il database dalle")) << detto;
      EXPECT_FALSE(Contiene(e.out, "non è più in esecuzione")) << detto;
      EXPECT_FALSE(sessioniDopo) << "sbloccato con le sessioni del programma ancora aperte: " << detto;
      sbloccato = true;
      break;
    }
    EXPECT_EQ(e.rc, 1) << detto;
    if (Contiene(detto, "il programma è ancora in esecuzione")) {
      // Only while its last stamp is as fresh as a live program's.
      EXPECT_TRUE(Contiene(detto, "il programma è ancora in esecuzione, o lo era alle")) << detto;
      EXPECT_LE(minuto, 1) << detto;
      EXPECT_TRUE(sessioniPrima) << detto;
    } else if (Contiene(detto, "non aggiorna la sua presenza dalle")) {
      EXPECT_TRUE(Contiene(detto, "Il server chiude da solo le sessioni")) << detto;
      EXPECT_TRUE(sessioniPrima) << detto;
      liberoEntro = OraDopo(detto, "al più tardi alle");
      ASSERT_TRUE(liberoEntro) << detto;
      EXPECT_GT(*liberoEntro, adesso) << detto;
      EXPECT_EQ(Blocchi(), 1);
    } else {
      EXPECT_TRUE(Contiene(detto, "il programma non risulta collegato al database")) << detto;
      EXPECT_FALSE(sessioniDopo) << detto;
      liberoEntro = OraDopo(detto, "se alle");
      ASSERT_TRUE(liberoEntro) << detto;
    }
  }
  ASSERT_TRUE(sessioniChiuse) << "il server non ha chiuso da solo le sessioni del programma";
  EXPECT_LE(*sessioniChiuse - taglioQuando,
            std::chrono::milliseconds(dati::PerditaRilevataMs()) + std::chrono::seconds(30));
  EXPECT_TRUE(sbloccato);
  EXPECT_LE(Orologio::now() - taglioQuando, std::chrono::minutes(6));
  EXPECT_EQ(Blocchi(), 0);
}
