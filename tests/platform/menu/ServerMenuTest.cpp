// The stand-in menu server and the program's client on a real socket: menu
// commands nested inside the wait of a command, commands their asker gave
// up on, the menu's exit status, and a channel fed what a broken or hostile
// peer sends.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/linguaggio/Errore.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/Mutazioni.h"
#include "platform/menu/ServerMenu.h"
#include "support/CartellaBreve.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"
#include "support/Letture.h"
#include "support/Processi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/ServerDiProva.h"

namespace {

using Orologio = std::chrono::steady_clock;
using menu::Frame;
using menu::ValoreMenu;

class CanaleMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* p = std::getenv("XDG_RUNTIME_DIR")) primaXdg_ = p;
    ::setenv("XDG_RUNTIME_DIR", runtime_.Dir().c_str(), 1);
  }
  void TearDown() override {
    Ferma();
    menu::ClientMenu::ImpostaAttesaMassima(30);
    if (primaXdg_) ::setenv("XDG_RUNTIME_DIR", primaXdg_->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }

  void Avvia(const std::string& altro = {}, bool finoAFine = false) {
    id_ = "s" + std::to_string(::getpid()) + "-" + std::to_string(++contatore_);
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + id_ + "\nUtente=mario\nNomeDB=" + dir_.Percorso("menu.db") +
                                "\n[Ditta DEMO]\nDescrizione=Ditta dimostrativa\n" + altro);
    server_ = std::make_unique<menu::ServerMenu>(dir_.Percorso("menu.ini"));
    server_->Silenzioso(true);
    server_->Avvia();
    filo_ = std::thread([this, finoAFine] { rc_ = server_->Esegui(finoAFine); });
  }
  void Ferma() {
    if (!server_) return;
    server_->Ferma();
    if (filo_.joinable()) filo_.join();
    server_.reset();
  }

  // The program's side: a client that records the commands it runs.
  std::shared_ptr<menu::ClientMenu> Programma() {
    auto c = std::make_shared<menu::ClientMenu>();
    c->EseguiComando = [this](const std::string&, const std::string&, const std::string& com, const ValoreMenu&,
                              vb::Variant& rit) {
      eseguiti_.push_back(com);
      rit = std::string("fatto");
    };
    c->Connetti(id_, "DDT", "W1");
    return c;
  }

  // The program serves its channel (as its loop does) until the command has
  // its answer; nullopt after 5 s.
  std::optional<menu::RispostaComando> Attendi(menu::ClientMenu& c, long ticket) {
    const auto fine = Orologio::now() + std::chrono::seconds(5);
    while (Orologio::now() < fine) {
      c.Servi();
      if (auto r = server_->Risposta(ticket)) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }

  prova::CartellaTemp dir_{"menu"};
  prova::CartellaBreve runtime_;
  std::optional<std::string> primaXdg_;
  std::string id_;
  std::unique_ptr<menu::ServerMenu> server_;
  std::thread filo_;
  std::atomic<int> rc_{-1};
  std::vector<std::string> eseguiti_;
  static inline int contatore_ = 0;
};

}  // namespace

TEST_F(CanaleMenu, CommandsAreServedInsideTheModalWaitOfACommandAtAnyDepth) {
  Avvia();
  auto client = std::make_shared<menu::ClientMenu>();
  int profondita = 0, massima = 0;
  std::vector<std::string> interne;
  client->EseguiComando = [&](const std::string&, const std::string&, const std::string& com, const ValoreMenu&,
                              vb::Variant& rit) {
    if (com != "apri") return;
    massima = std::max(massima, ++profondita);
    if (profondita < 3) {
      // The command's modal window: its wait serves the channel until the
      // user answers; meanwhile the menu sends another command.
      const long t = server_->InviaComando("DDT", "apri", ValoreMenu());
      auto r = Attendi(*client, t);
      interne.push_back(r && r->ok ? r->valore.ToString() : "nessuna risposta");
    }
    --profondita;
    rit = std::string("aperta ") + std::to_string(profondita + 1);
  };
  client->Connetti(id_, "DDT", "W1");
  const long t = server_->InviaComando("DDT", "apri", ValoreMenu());
  auto r = Attendi(*client, t);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->valore.ToString(), "aperta 1");
  EXPECT_EQ(massima, 3);
  EXPECT_EQ(interne, (std::vector<std::string>{"aperta 3", "aperta 2"}));
}

TEST_F(CanaleMenu, ACommandWhoseAskerStoppedWaitingIsNotRunLaterAndTheAskerHearsTheProgramDidNotAnswer) {
  Avvia();
  auto client = Programma();
  // The program is busy (it reads nothing) while the shell asks it a
  // command and waits one second for it.
  long errore = 0;
  std::string descrizione;
  const auto inizio = Orologio::now();
  std::thread chiede([&] {
    errore = prova::NumeroErrore(
        [&] {
          menu::RichiestaAlServer(id_, "Comando", {"DDT", "preppassaa", ValoreMenu(), vb::Variant(1L)}, 20);
        },
        &descrizione);
  });
  chiede.join();
  EXPECT_LT(Orologio::now() - inizio, std::chrono::seconds(5));
  EXPECT_EQ(errore, 5);
  EXPECT_NE(descrizione.find("non ha risposto"), std::string::npos) << descrizione;
  EXPECT_EQ(descrizione.find("Il menu non risponde"), std::string::npos) << descrizione;
  // The program gets to its channel: the command given up is not run, the
  // next one is.
  auto r = Attendi(*client, server_->InviaComando("DDT", "esiste", ValoreMenu()));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(eseguiti_, std::vector<std::string>{"esiste"});
}

TEST_F(CanaleMenu, ACommandWhoseAskerWentAwayIsWithdrawnToo) {
  Avvia();
  auto client = Programma();
  // The asker sends its command and goes before any answer.
  {
    menu::Canale c(menu::ConnettiSocket(id_));
    ASSERT_TRUE(c.Aperto());
    Frame q;
    q.numero = 1;
    q.operazione = "Comando";
    q.valori = {ValoreMenu("DDT"), ValoreMenu("preppassaa"), ValoreMenu()};
    c.Invia(q);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto r = Attendi(*client, server_->InviaComando("DDT", "esiste", ValoreMenu()));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(eseguiti_, std::vector<std::string>{"esiste"});
}

TEST_F(CanaleMenu, TheMenuEndsWithTheExitStatusOfItsProgram) {
  for (int codice : {0, 3}) {
    const std::string script = dir_.Percorso("programma-" + std::to_string(codice) + ".sh");
    dir_.Scrivi("programma-" + std::to_string(codice) + ".sh", "#!/bin/sh\nexit " + std::to_string(codice) + "\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    Avvia("[Programma]\nComando=" + script + "\n", true);
    ASSERT_TRUE(server_->Lancia());
    filo_.join();
    EXPECT_EQ(rc_, codice);
    server_.reset();
  }
}

TEST_F(CanaleMenu, TheProgramItStartsGrowsItsHeapInHugePagesUnlessTheUserSaidHow) {
  struct Caso {
    std::vector<std::string> prima;
    std::string tunables;  // GLIBC_TUNABLES handed on; "" when absent
  };
  const std::vector<Caso> casi = {
      {{"HOME=/root"}, "glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES="}, "glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES=glibc.malloc.check=3", "A=1"}, "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, "glibc.malloc.hugetlb=0"},
      {{"GLIBC_TUNABLES=glibc.malloc.hugetlb=2:glibc.malloc.check=3"}, "glibc.malloc.hugetlb=2:glibc.malloc.check=3"},
      // only the variable itself, not one whose name merely begins alike
      {{"XGLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, "glibc.malloc.hugetlb=1"},
  };
  for (const auto& c : casi) {
    const std::vector<std::string> dopo = menu::AmbienteDelProgramma(c.prima);
    std::vector<std::string> trovati;
    for (const auto& v : dopo)
      if (v.rfind("GLIBC_TUNABLES=", 0) == 0) trovati.push_back(v.substr(15));
    ASSERT_EQ(trovati.size(), 1u) << c.prima[0];
    EXPECT_EQ(trovati[0], c.tunables) << c.prima[0];
    // nothing else is lost or changed
    const bool cera = std::any_of(c.prima.begin(), c.prima.end(),
                                  [](const std::string& v) { return v.rfind("GLIBC_TUNABLES=", 0) == 0; });
    EXPECT_EQ(dopo.size(), c.prima.size() + (cera ? 0 : 1)) << c.prima[0];
    for (const auto& v : c.prima) {
      if (v.rfind("GLIBC_TUNABLES=", 0) != 0) {
        EXPECT_NE(std::find(dopo.begin(), dopo.end(), v), dopo.end()) << v;
      }
    }
  }

  // And the program the menu really starts sees it in its environment.
  std::optional<std::string> prima;
  if (const char* v = std::getenv("GLIBC_TUNABLES")) prima = v;
  ::unsetenv("GLIBC_TUNABLES");
  const std::string script = dir_.Percorso("programma.sh");
  dir_.Scrivi("programma.sh", "#!/bin/sh\nprintf '%s' \"$GLIBC_TUNABLES\" > '" + dir_.Percorso("visto.txt") + "'\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  Avvia("[Programma]\nComando=" + script + "\n", true);
  const bool lanciato = server_->Lancia();
  if (prima) ::setenv("GLIBC_TUNABLES", prima->c_str(), 1);
  ASSERT_TRUE(lanciato);
  filo_.join();
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(dir_.Leggi("visto.txt"), "glibc.malloc.hugetlb=1");
}

TEST_F(CanaleMenu, UsedUpDescriptorsNeitherSpinTheServerNorStopItForGood) {
  Avvia();
  rlimit prima{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &prima), 0);
  // A low limit just above what is open, then the rest taken.
  int alto = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (dirent* e = ::readdir(d)) alto = std::max(alto, std::atoi(e->d_name));
    ::closedir(d);
  }
  rlimit basso = prima;
  basso.rlim_cur = static_cast<rlim_t>(alto + 24);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &basso), 0);
  std::vector<int> presi;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) presi.push_back(fd);
  ASSERT_FALSE(presi.empty());
  // One left for a program that connects: the server has none to take it.
  ::close(presi.back());
  presi.pop_back();
  const int programma = menu::ConnettiSocket(id_);
  ASSERT_GE(programma, 0);

  rusage r0{}, r1{};
  ::getrusage(RUSAGE_SELF, &r0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::getrusage(RUSAGE_SELF, &r1);
  auto secondi = [](const rusage& r) {
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  };
  const double cpu = secondi(r1) - secondi(r0);

  // The program that could not be taken heard why, instead of waiting.
  menu::Canale c(programma);
  std::optional<Frame> risposta;
  for (int i = 0; i < 50 && !risposta; ++i) {
    pollfd p{c.Fd(), POLLIN, 0};
    ::poll(&p, 1, 100);
    c.Leggi();
    risposta = c.Prossimo();
  }
  for (int fd : presi) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &prima), 0);

  EXPECT_LT(cpu, 0.3) << "the server kept the processor busy while it could not accept";
  ASSERT_TRUE(risposta.has_value());
  EXPECT_EQ(risposta->tipo, 'R');
  EXPECT_EQ(risposta->operazione, "ERR");
  EXPECT_EQ(risposta->errore, 7);
  // With descriptors free again the server takes programs as before.
  ValoreMenu elenco;
  EXPECT_EQ(prova::NumeroErrore([&] { elenco = menu::RichiestaAlServer(id_, "Elenco", {}, 5); }), 0);
}

TEST_F(CanaleMenu, FuzzTheServerAnswersEveryNumberedFrameAndSurvivesTheRest) {
  Avvia();
  prova::Mutatore m(7);
  menu::Canale c(menu::ConnettiSocket(id_));
  ASSERT_TRUE(c.Aperto());
  const std::vector<std::string> operazioni = {"LeggiParam", "PercorsoIni", "Utente", "Terminale", "DataLavoro",
                                               "InfoLancio", "Elenco", "RisultatoLancio", "Boh", ""};
  long numero = 0;
  std::set<long> attesi;
  std::map<long, std::string> righe;
  auto invia = [&](const std::string& riga) {
    righe[numero] = riga;
    if (std::getenv("DDT_FUZZ_TRACCIA")) std::fprintf(stderr, ">> %ld %s\n", numero, riga.substr(0, 80).c_str());
    std::string s = riga + "\n";
    size_t fatto = 0;
    while (fatto < s.size()) {
      ssize_t n = ::send(c.Fd(), s.data() + fatto, s.size() - fatto, MSG_NOSIGNAL);
      if (n > 0) {
        fatto += static_cast<size_t>(n);
      } else {
        pollfd p{c.Fd(), POLLOUT, 0};
        ::poll(&p, 1, 100);
        c.Leggi();  // keep its answers flowing meanwhile
        while (auto f = c.Prossimo())
          if (f->tipo == 'R') attesi.erase(f->numero);
      }
    }
  };
  // The known killers first: a wrapping count, a line without an end.
  invia("Q\t" + std::to_string(++numero) + "\tLeggiParam\tA18446744073709551615\tS1");
  attesi.insert(numero);
  invia("Q\t" + std::to_string(++numero) + "\tLeggiParam\tS" + std::string(2 * menu::kRigaMassima, 'x'));
  attesi.insert(numero);
  const auto fine = Orologio::now() + std::chrono::duration<double>(prova::SecondiFuzz(1.5));
  while (Orologio::now() < fine) {
    for (int i = 0; i < 50; ++i) {
      switch (m.Fino(4)) {
        case 0:
        case 1: {
          // A request whose head is sound (the spoiled part comes after a
        // separator of its own): it must be answered.
          const long n = ++numero;
          invia("Q\t" + std::to_string(n) + "\t" + operazioni[m.Fino(operazioni.size())] + "\t" + m.Coda());
          attesi.insert(n);
          break;
        }
        case 2: {
          // A frame the server never takes (a command, a withdrawal): answered too.
          const long n = ++numero;
          invia(std::string(m.Caso(50) ? "C" : "K") + "\t" + std::to_string(n) + "\t" + m.Coda());
          attesi.insert(n);
          break;
        }
        default:
          invia(m.Caso(50) ? m.Rumore() : m.Guasta("R\t" + std::to_string(m.Fino(5)) + "\tOK\tS"));
      }
    }
    const auto limite = Orologio::now() + std::chrono::seconds(5);
    while (!attesi.empty() && Orologio::now() < limite) {
      pollfd p{c.Fd(), POLLIN, 0};
      ::poll(&p, 1, 50);
      ASSERT_TRUE(c.Leggi()) << "the server closed the connection";
      while (auto f = c.Prossimo()) {
        if (std::getenv("DDT_FUZZ_TRACCIA")) std::fprintf(stderr, "<< %c %ld %s\n", f->tipo, f->numero, f->descrizione.c_str());
        if (f->tipo == 'R') attesi.erase(f->numero);
      }
    }
    ASSERT_TRUE(attesi.empty()) << attesi.size() << " frames left unanswered, the first: " << righe[*attesi.begin()];
  }
  // Still serving, this connection and new ones.
  EXPECT_EQ(prova::NumeroErrore([&] { menu::RichiestaAlServer(id_, "Elenco", {}, 5); }), 0);
}

TEST_F(CanaleMenu, FuzzTheProgramAnswersEveryCommandAndFailsABrokenAnswerAtOnce) {
  // A menu of its own that answers the connection, then sends spoiled
  // commands and answers the program's requests with spoiled answers.
  const std::string id = "fuzz" + std::to_string(::getpid());
  const std::string percorso = menu::PercorsoSocket(id);
  int ascolto = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  percorso.copy(a.sun_path, sizeof a.sun_path - 1);
  ASSERT_EQ(::bind(ascolto, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(ascolto, 1), 0);
  std::atomic<bool> finito{false}, visto{false};
  std::atomic<long> senzaRisposta{0}, comandiInviati{0};
  std::thread menuFinto([&] {
    prova::Mutatore m(11);
    menu::Canale c(::accept4(ascolto, nullptr, nullptr, SOCK_NONBLOCK));
    std::set<long> attesi;
    long numero = 0;
    const auto fine = Orologio::now() + std::chrono::duration<double>(prova::SecondiFuzz(1.5));
    auto fronte = [&](const std::string& riga) {
      std::string s = riga + "\n";
      size_t fatto = 0;
      while (fatto < s.size()) {
        ssize_t n = ::send(c.Fd(), s.data() + fatto, s.size() - fatto, MSG_NOSIGNAL);
        if (n > 0) fatto += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN) return;
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    auto leggi = [&] {
      pollfd p{c.Fd(), POLLIN, 0};
      ::poll(&p, 1, 10);
      if (!c.Leggi()) return false;
      while (auto f = c.Prossimo()) {
        if (f->tipo == 'R') {
          attesi.erase(f->numero);
        } else if (f->tipo == 'Q') {
          if (f->operazione == "Connetti") {
            fronte("R\t" + std::to_string(f->numero) + "\tOK\tS");
          } else {
            // A spoiled answer, or a sound one now and then.
            const std::string n = std::to_string(f->numero);
            fronte(m.Caso(30) ? "R\t" + n + "\tOK\tSmario" : "R\t" + n + "\tOK" + m.Coda());
          }
        }
      }
      return true;
    };
    while (Orologio::now() < fine) {
      for (int i = 0; i < 20; ++i) {
        if (m.Caso(60)) {
          const long n = ++numero;
          fronte("C\t" + std::to_string(n) + "\tS" + id + "\tSW1\tSesiste\t" + m.Coda(3));
          attesi.insert(n);
          ++comandiInviati;
        } else {
          std::string rumore = m.Caso(50) ? m.Rumore() : m.Guasta("R\t" + std::to_string(m.Fino(1000)) + "\tOK\tS");
          // Not a withdrawal by chance: that one is tried on its own.
          if (!rumore.empty() && rumore[0] == 'K') rumore[0] = 'X';
          fronte(rumore);
        }
      }
      if (!leggi()) break;
    }
    const auto limite = Orologio::now() + std::chrono::seconds(5);
    while (!attesi.empty() && Orologio::now() < limite && leggi()) {
    }
    senzaRisposta = static_cast<long>(attesi.size());
    // The channel stays open until the program's side has been looked at:
    // a menu that goes away rightly disconnects the program.
    finito = true;
    while (!visto) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });

  // A wait long enough that a loaded machine's late but whole answer never
  // reaches it, and twice the bound a spoiled answer must fail within.
  menu::ClientMenu::ImpostaAttesaMassima(20);
  auto client = std::make_shared<menu::ClientMenu>();
  long serviti = 0;
  client->EseguiComando = [&](const std::string&, const std::string&, const std::string&, const ValoreMenu&,
                              vb::Variant& rit) {
    ++serviti;
    rit = true;
  };
  client->Connetti(id, "DDT", "W1");
  long richieste = 0;
  while (!finito) {
    client->Servi();
    if (++richieste % 20 == 0 && client->Connesso()) {
      const auto inizio = Orologio::now();
      try {
        client->Utente();
      } catch (const vb::Errore&) {
        // A spoiled answer fails the request: that is the point.
      }
      // Never the whole wait: a broken answer answers.
      EXPECT_LT(Orologio::now() - inizio, std::chrono::seconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool connesso = client->Connesso();
  visto = true;
  menuFinto.join();
  ::close(ascolto);
  ::unlink(percorso.c_str());
  EXPECT_TRUE(connesso);
  EXPECT_GT(comandiInviati.load(), 0);
  EXPECT_EQ(senzaRisposta.load(), 0) << "commands left unanswered";
}

namespace {

// One round of menus on a common database of its own: on the server when
// `connessione` is given (the ini's `Connect`), else the SQLite file
// `menu.db` in the round's folder; the menus' runtime folder
// (XDG_RUNTIME_DIR) the round's own while it lasts.
class GiroComune {
 public:
  GiroComune(const std::string& connessione, const std::string& prefisso) : dir{prefisso}, connect{connessione} {
    if (!connessione.empty()) {
      server_ = std::make_unique<prova::DatabaseServer>();
      connect = server_->Connessione();
    }
    if (const char* x = std::getenv("XDG_RUNTIME_DIR")) primaXdg_ = x;
    ::setenv("XDG_RUNTIME_DIR", runtime_.Dir().c_str(), 1);
  }
  ~GiroComune() {
    if (primaXdg_) ::setenv("XDG_RUNTIME_DIR", primaXdg_->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }
  GiroComune(const GiroComune&) = delete;
  GiroComune& operator=(const GiroComune&) = delete;
  // The common database opened as the tests read it.
  std::string Apri(dati::GestDatabase& db) const {
    return connect.empty() ? db.ApriDatabase(dir.Percorso("menu.db")) : db.ApriDatabase("", {.connessione = connect});
  }

  prova::CartellaTemp dir;
  std::string connect;

 private:
  std::unique_ptr<prova::DatabaseServer> server_;
  prova::CartellaBreve runtime_;
  std::optional<std::string> primaXdg_;
};

// Menus of several users started at the same moment on one common
// database that none has set up yet (the first morning, or a new server):
// each starts, and the rows they seed are there once. A menu refused for a
// row another menu wrote a moment before would stop the user's program.
// `connessione` puts the common database on the server (the ini's
// `Connect`); empty, it is the SQLite file every menu ini names.
void MenuInsieme(const std::string& connessione) {
  constexpr int kMenu = 8;
  for (int giro = 0; giro < 4; ++giro) {
    SCOPED_TRACE("giro " + std::to_string(giro));
    GiroComune comune{connessione, "menu-insieme"};
    prova::CartellaTemp& dir = comune.dir;
    const std::string& connect = comune.connect;
    std::vector<std::string> ini;
    for (int i = 0; i < kMenu; ++i) {
      // Two users at four desks each: their personal settings are seeded
      // by four menus at once.
      const std::string nome = "menu" + std::to_string(i) + ".ini";
      dir.Scrivi(nome, "[Menu]\nId=insieme" + std::to_string(i) + "\nUtente=utente" + std::to_string(i % 2) +
                           "\nTerminale=T" + std::to_string(i) + "\nNomeDB=" + dir.Percorso("menu.db") +
                           (connect.empty() ? "" : "\nConnect=" + connect) +
                           "\n[Ditta DEMO]\nDescrizione=Ditta dimostrativa\n[Personali]\nDDT.LettArtDafile=S\n");
      ini.push_back(dir.Percorso(nome));
    }
    // All released at once: the pipe's end closed.
    int via[2];
    ASSERT_EQ(::pipe(via), 0);
    std::vector<pid_t> figli;
    for (const std::string& f : ini)
      figli.push_back(prova::Figlio([&via, f] {
        ::close(via[1]);
        char c;
        [[maybe_unused]] auto r = ::read(via[0], &c, 1);
        menu::ServerMenu s(f);
        s.Silenzioso(true);
        s.Avvia();
        return 0;
      }));
    ::close(via[0]);
    ::close(via[1]);
    for (size_t i = 0; i < figli.size(); ++i) EXPECT_EQ(prova::Attendi(figli[i]), 0) << "menu " << i;
    dati::GestDatabase db;
    const std::string k = comune.Apri(db);
    EXPECT_EQ(prova::Elenco(db, k, "Select Count(*) As N from Appoggio Where Codice = 'PdfEmail'", {"N"}), "1");
    EXPECT_EQ(prova::Elenco(db, k, "Select Utente, Valore from MenuParPers Order By Utente", {"Utente", "Valore"}),
              "utente0:S utente1:S");
  }
}

TEST(MenuComune, MenusStartedTogetherOnANewCommonDatabaseAllStart) { MenuInsieme(""); }

TEST(MenuComune, MenusStartedTogetherOnANewCommonDatabaseOnTheServerAllStart) {
  if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  MenuInsieme("server");
}

}  // namespace

namespace {

// One user at several desks, each with a menu of its own on the common
// database, saving the same personal setting at the same moment: a
// setting no desk had yet (every desk adds it) and one already there
// (every desk changes it). Each save is done and none tells the user of
// another's; one row stays, holding what was saved last. `connessione` as
// in MenuInsieme.
void ScrittureInsieme(const std::string& connessione) {
  constexpr int kScrivanie = 6;
  constexpr int kScritture = 20;
  for (int giro = 0; giro < 2; ++giro) {
    SCOPED_TRACE("giro " + std::to_string(giro));
    GiroComune comune{connessione, "menu-scrive"};
    prova::CartellaTemp& dir = comune.dir;
    const std::string& connect = comune.connect;
    auto ini = [&](const std::string& id) {
      const std::string nome = id + ".ini";
      dir.Scrivi(nome, "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=" + id + "\nNomeDB=" + dir.Percorso("menu.db") +
                           (connect.empty() ? "" : "\nConnect=" + connect) +
                           "\n[Ditta DEMO]\nDescrizione=Ditta dimostrativa\n[Personali]\nDDT.Colonne=iniziale\n");
      return dir.Percorso(nome);
    };
    // The common database as the first desk of the morning leaves it.
    const std::string primo = ini("primo");
    ASSERT_EQ(prova::Attendi(prova::Figlio([primo] {
                menu::ServerMenu s(primo);
                s.Silenzioso(true);
                s.Avvia();
                return 0;
              })),
              0);
    int via[2];
    ASSERT_EQ(::pipe(via), 0);
    std::vector<pid_t> figli;
    for (int i = 0; i < kScrivanie; ++i) {
      const std::string id = "scrive" + std::to_string(i);
      const std::string f = ini(id);
      figli.push_back(prova::Figlio([&via, f, id, i] {
        ::close(via[1]);
        menu::ServerMenu s(f);
        s.Silenzioso(true);
        s.Avvia();
        std::thread filo([&s] { s.Esegui(); });
        int esito = 0;
        try {
          auto c = std::make_shared<menu::ClientMenu>();
          c->Connetti(id, "DDT", "W1");
          // All released at once: the pipe's end closed.
          char ch;
          [[maybe_unused]] auto r = ::read(via[0], &ch, 1);
          for (int n = 0; n < kScritture; ++n) {
            const std::string valore = "desk" + std::to_string(i) + "-" + std::to_string(n);
            c->ScriviParam("Personal.DDT.§Nuova" + std::to_string(n), "", valore);
            c->ScriviParam("Personal.DDT.§Colonne", "", valore);
          }
          c->Disconnetti();
        } catch (const vb::Errore& e) {
          std::fprintf(stderr, "scrivania %d: errore %ld %s\n", i, e.Number(), e.Description().c_str());
          esito = 1;
        }
        s.Ferma();
        filo.join();
        return esito;
      }));
    }
    ::close(via[0]);
    ::close(via[1]);
    for (size_t i = 0; i < figli.size(); ++i) EXPECT_EQ(prova::Attendi(figli[i]), 0) << "desk " << i;
    dati::GestDatabase db;
    const std::string k = comune.Apri(db);
    // The last save of a setting is the last save of the desk that made
    // it: of a new setting its only one, of the changed one its last.
    auto salvati = [&](int n) {
      std::set<std::string> v;
      for (int i = 0; i < kScrivanie; ++i) v.insert("desk" + std::to_string(i) + "-" + std::to_string(n));
      return v;
    };
    std::map<std::string, std::set<std::string>> attesi{{"Personal.DDT.§Colonne", salvati(kScritture - 1)}};
    for (int n = 0; n < kScritture; ++n) attesi["Personal.DDT.§Nuova" + std::to_string(n)] = salvati(n);
    dati::GestRecordset rs;
    const std::string r =
        rs.ApriRecordset(db, k, "", "Select Chiave, Valore from MenuParPers Where Utente = 'mario' Order By Chiave");
    std::map<std::string, std::vector<std::string>> trovati;
    for (; !rs.NessunRecord(r) && !rs.FineRec(r); rs.ProssimoRec(r))
      trovati[rs.LeggiCampo(r, "Chiave").ToString()].push_back(rs.LeggiCampo(r, "Valore").ToString());
    rs.ChiudiRecordset(r);
    EXPECT_EQ(trovati.size(), attesi.size());
    for (const auto& [chiave, valori] : attesi) {
      SCOPED_TRACE(chiave);
      ASSERT_EQ(trovati[chiave].size(), 1u);
      EXPECT_TRUE(valori.count(trovati[chiave][0])) << trovati[chiave][0];
    }
  }
}

TEST(MenuComune, OneUserSavingOneSettingAtSeveralDesksAtOnceIsToldNothingAndTheLastSaveStays) {
  ScrittureInsieme("");
}

TEST(MenuComune, OneUserSavingOneSettingAtSeveralDesksAtOnceOnTheServerIsToldNothingAndTheLastSaveStays) {
  if (prova::ConnessioneServer().empty()) GTEST_SKIP() << "DDT_PG_CONNECT is not set: no PostgreSQL test server";
  ScrittureInsieme("server");
}

}  // namespace

namespace {

// Another program holds the file in an exclusive transaction until told to
// let it go: the pipes' ends it signals on once it holds it and waits on.
pid_t TieneIlFile(const std::string& file, int tenuto[2], int libera[2]) {
  return prova::Figlio([=] {
    ::close(tenuto[0]);
    ::close(libera[1]);
    sqlite3* d = nullptr;
    if (sqlite3_open(file.c_str(), &d) != SQLITE_OK ||
        sqlite3_exec(d, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      return 2;
    prova::Manda(tenuto[1]);
    prova::Ricevi(libera[0], 120);
    const int rc = sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(d);
    return rc == SQLITE_OK ? 0 : 3;
  });
}

// A SQLite file held by another program past the wait is told as held
// (3260, which callers read as "held by another"), naming the database it
// is: the company's, or the menu's common one when the menu saves a
// setting there. The same save works once the file is let go.
TEST_F(CanaleMenu, AFileHeldByAnotherProgramIsToldNamingTheCompanyOrTheMenuDatabase) {
  struct Attesa {
    int prima = dati::AttesaBloccoMs();
    ~Attesa() { dati::ImpostaAttesaBloccoMs(prima); }
  } attesa;
  dati::ImpostaAttesaBloccoMs(300);
  Avvia();
  auto programma = Programma();
  dati::GestDatabase ditta;
  const std::string fileDitta = dir_.Percorso("ditta.db");
  ditta.ChiudiDatabase(ditta.CreaDatabase(fileDitta));
  const std::string kDitta = ditta.ApriDatabase(fileDitta);
  ditta.Motore(kDitta).Esegui("CREATE TABLE t (a INTEGER)", {});
  struct Caso {
    const char* nome;
    std::string file;
    std::function<void()> salva;
    const char* detto;
    const char* nonDetto;
  };
  const std::vector<Caso> casi = {
      {"ditta", fileDitta, [&] { ditta.EseguiSql(kDitta, "Insert into t (a) Values (1)"); },
       "Il database della ditta è occupato da un altro programma", "database del menu"},
      {"menu", dir_.Percorso("menu.db"), [&] { programma->ScriviParam("Personal.DDT.§Colonne", "", "salvata"); },
       "Il database del menu è occupato da un altro programma", "database della ditta"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    int tenuto[2], libera[2];
    ASSERT_EQ(::pipe(tenuto), 0);
    ASSERT_EQ(::pipe(libera), 0);
    const pid_t altro = TieneIlFile(caso.file, tenuto, libera);
    ::close(tenuto[1]);
    ::close(libera[0]);
    ASSERT_TRUE(prova::Ricevi(tenuto[0], 60)) << "the other program did not take the file";
    std::string d;
    EXPECT_EQ(prova::NumeroErrore(caso.salva, &d), dati::ErrBloccato) << d;
    EXPECT_NE(d.find(caso.detto), std::string::npos) << d;
    EXPECT_EQ(d.find(caso.nonDetto), std::string::npos) << d;
    EXPECT_EQ(d.find("utente"), std::string::npos) << d;
    prova::Manda(libera[1]);
    EXPECT_EQ(prova::Attendi(altro), 0);
    ::close(tenuto[0]);
    ::close(libera[1]);
    EXPECT_EQ(prova::NumeroErrore(caso.salva), 0);
  }
  EXPECT_EQ(server_->ParPers("Personal.DDT.§Colonne"), "salvata");
  EXPECT_EQ(prova::Elenco(ditta, kDitta, "Select Count(*) As N from t", {"N"}), "1");
}

// The launch values an earlier menu of the same Id left behind, ended
// before its print programs read them: the next menu of that Id removes
// them as it starts, all but one a print program still running holds; the
// files of another Id are not its own.
TEST_F(CanaleMenu, AMenuStartingRemovesTheLaunchValuesAnEarlierMenuOfItsIdLeft) {
  const std::string id = "s" + std::to_string(::getpid()) + "-" + std::to_string(contatore_ + 1);
  const std::string dir = runtime_.Dir() + "/";
  // A menu process that is gone, as its files name it.
  const pid_t andato = prova::Figlio([] { return 0; });
  ASSERT_EQ(prova::Attendi(andato), 0);
  const std::string vecchio = dir + "velnor-lancio-" + id + "-" + std::to_string(andato) + "-1.txt";
  const std::string primaForma = dir + "velnor-lancio-" + id + "-3.txt";
  const std::string tenuto = dir + "velnor-lancio-" + id + "-" + std::to_string(andato) + "-2.txt";
  const std::string altroId = dir + "velnor-lancio-" + id + "-9-" + std::to_string(andato) + "-1.txt";
  const std::string altroNome = dir + "velnor-lancio-" + id + "-appunti.txt";
  for (const std::string& f : {vecchio, primaForma, tenuto, altroId, altroNome}) std::ofstream(f) << "Anno=2026\n";
  // A print program still starting, handed the third file.
  std::string variabile = "VELNOR_VALORI=" + tenuto;
  char* ambiente[] = {variabile.data(), nullptr};
  std::fflush(nullptr);
  const pid_t stampa = ::fork();
  if (stampa == 0) {
    ::execle("/bin/sleep", "sleep", "120", static_cast<char*>(nullptr), ambiente);
    ::_exit(127);
  }
  ASSERT_GT(stampa, 0);
  // Its environment is the one it was started with once it runs sleep.
  const auto fine = Orologio::now() + std::chrono::seconds(30);
  auto avviato = [&] {
    std::ifstream f("/proc/" + std::to_string(stampa) + "/cmdline");
    std::string c;
    std::getline(f, c, '\0');
    return c == "sleep";
  };
  while (!avviato() && Orologio::now() < fine) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(avviato());
  Avvia();
  ASSERT_EQ(id_, id);
  EXPECT_FALSE(std::filesystem::exists(vecchio));
  EXPECT_FALSE(std::filesystem::exists(primaForma));
  EXPECT_TRUE(std::filesystem::exists(tenuto));
  EXPECT_TRUE(std::filesystem::exists(altroId));
  EXPECT_TRUE(std::filesystem::exists(altroNome));
  ::kill(stampa, SIGKILL);
  prova::Attendi(stampa);
}

}  // namespace
