// The stand-in menu server of ServerMenu.h: the listening socket and its
// connections, the requests of the programs (parameters, launch information,
// launches, the running-program checks), the parameters answered from its
// ini and kept in its own tables, the common ini of the PDF and e-mail
// options, the commands sent to a program and their answers. The client
// side is ClientMenu.cpp; the executable around this is
// tools/menuserver/main.cpp.
#include "platform/menu/ServerMenu.h"
#include "platform/menu/ServerMenu_Messaggi.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <thread>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/FileCondivisi.h"
#include "platform/sistema/IniFile.h"
#include "platform/sistema/Percorsi.h"

extern char** environ;

namespace menu {

namespace {

constexpr const char* kAssente = "§ç~$!^";

bool Inizia(const std::string& s, const std::string& prefisso) {
  return vb::UgualeTesto(vb::Left(s, vb::Len(prefisso)), prefisso);
}

// The menu's own tables beside those of the suite's common database.
std::vector<dati::TabellaCat> TabelleMenu() {
  using dati::ColonnaCat;
  using dati::TipoCampo;
  auto tab = [](const char* nome, const char* campo) {
    dati::TabellaCat t;
    t.nome = nome;
    t.colonne = {ColonnaCat{"Utente", TipoCampo::Testo, 50, true},
                 ColonnaCat{campo, TipoCampo::Testo, 255, true},
                 ColonnaCat{"Valore", TipoCampo::Memo}};
    t.chiave = {"Utente", campo};
    return t;
  };
  std::vector<dati::TabellaCat> v = dati::SchemaMenu();
  v.push_back(tab("MenuParPers", "Chiave"));
  v.push_back(tab("MenuValori", "Nome"));
  return v;
}

std::string Ambiente(const char* nome, const std::string& def) {
  const char* v = std::getenv(nome);
  return v && *v ? std::string(v) : def;
}

std::string NomeHost() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
  return buf;
}

pid_t Genera(const std::vector<std::string>& argomenti, const std::vector<std::string>& ambienteAgg,
             std::string& errore) {
  std::vector<char*> argv;
  for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> amb;
  for (char** e = environ; e && *e; ++e) amb.emplace_back(*e);
  for (const auto& a : ambienteAgg) amb.push_back(a);
  amb = menu::AmbienteDelProgramma(std::move(amb));
  std::vector<char*> envp;
  for (auto& a : amb) envp.push_back(a.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int r = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
  if (r != 0) {
    errore = messaggi::Testo(MsgServerMenu::AvvioNonRiuscito, {argomenti[0], std::strerror(r)});
    return 0;
  }
  return pid;
}

}  // namespace

struct ServerMenu::Lancio {
  std::string finestra;
  std::string chiave;
  std::string osParam, osChiLancia, osKeySecLancia, osParamLancia, osTipoForm;
  bool stampa = false;
  pid_t pid = 0;
  long pidConnesso = 0;
  bool terminato = false;
  int codice = 0;
  bool connesso = false;
  std::string errore;
  std::string fileValori;
  std::chrono::steady_clock::time_point inizio = std::chrono::steady_clock::now();
  // The program whose request started this print (its window), and whether
  // it has been told of the print's end.
  std::string richiedente;
  bool annunciato = false;
};

struct ServerMenu::Conn {
  int id = 0;
  Canale canale;
  bool programma = false;
  bool disconnesso = false;
  bool chiuso = false;
  std::string chiave, finestra;
  long pid = 0;
  std::string caption, form;
  std::vector<std::pair<std::string, vb::Variant>> valoriLancio;
  long numero = 0;
  // Commands sent to this program and not answered yet.
  struct Pendente {
    std::string comando;
    Callback cb;
    int richiedente = 0;  // the connection that asked for it (0: the server itself)
    std::optional<std::chrono::steady_clock::time_point> scadenza;
    long secondi = 0;
  };
  std::map<long, Pendente> attese;
};

ServerMenu::ServerMenu(std::string fileIni, std::string ditta, std::string utente)
    : fileIni_(std::move(fileIni)) {
  if (!vb::EsisteFileLocale(fileIni_))
    vb::Solleva(vb::ErrFileNonTrovato, messaggi::Testo(MsgServerMenu::IniNonTrovato, {vb::PercorsoLocale(fileIni_)}));
  idMenu_ = Ini("Menu", "Id", std::to_string(::getpid()));
  ditta_ = ditta;
  if (ditta_.empty()) ditta_ = Ini("Menu", "Ditta");
  if (ditta_.empty()) {
    for (const auto& s : vb::SezioniProfilo(fileIni_))
      if (Inizia(s, "Ditta ")) {
        ditta_ = vb::Trim(s.substr(6));
        break;
      }
  }
  utente_ = !utente.empty() ? utente : Ini("Menu", "Utente", Ambiente("USER", "utente"));
  terminale_ = Ini("Menu", "Terminale", NomeHost());
}

ServerMenu::~ServerMenu() {
  conn_.clear();
  if (ascolto_ >= 0) {
    ::close(ascolto_);
    ::unlink(percorsoSocket_.c_str());
  }
  for (int fd : sveglia_)
    if (fd >= 0) ::close(fd);
  if (riserva_ >= 0) ::close(riserva_);
  // A print program still running may not have read its values yet (it is
  // started by a shell, late on a busy machine): its file stays for it.
  Raccogli();
  for (const auto& l : lanci_)
    if (!l->fileValori.empty() && (l->pid <= 0 || l->terminato)) ::unlink(l->fileValori.c_str());
}

std::string ServerMenu::Ini(const std::string& sezione, const std::string& chiave, const std::string& def) const {
  std::string v = def;
  if (vb::LeggiProfilo(fileIni_, sezione, chiave, v) && v.empty()) return def;
  return v;
}

void ServerMenu::Log(const std::string& s) const {
  if (!silenzioso_) std::fprintf(stderr, "ddt-menu: %s\n", s.c_str());
}

void ServerMenu::Evento(std::string e) { eventi_.push_back(std::move(e)); }

void ServerMenu::Avvia(const std::function<void()>& inAscolto) {
  std::lock_guard<std::recursive_mutex> l(m_);
  // The socket: a server already listening under this identifier wins.
  percorsoSocket_ = PercorsoSocket(idMenu_);
  int prova = ConnettiSocket(idMenu_);
  if (prova >= 0) {
    ::close(prova);
    vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::GiaInEsecuzione, {idMenu_}));
  }
  ::unlink(percorsoSocket_.c_str());
  sockaddr_un ind{};
  ind.sun_family = AF_UNIX;
  if (percorsoSocket_.size() >= sizeof ind.sun_path) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::SocketTroppoLungo, {percorsoSocket_}));
  std::memcpy(ind.sun_path, percorsoSocket_.c_str(), percorsoSocket_.size() + 1);
  ascolto_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (ascolto_ < 0 || ::bind(ascolto_, reinterpret_cast<sockaddr*>(&ind), sizeof ind) != 0 ||
      ::listen(ascolto_, 16) != 0) {
    const std::string err = std::strerror(errno);
    if (ascolto_ >= 0) ::close(ascolto_);
    ascolto_ = -1;
    vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::SocketNonAperto, {percorsoSocket_, err}));
  }
  ::chmod(percorsoSocket_.c_str(), 0600);
  // No other menu of this identifier runs now: what one left behind is
  // looked at before this one writes files of its own.
  SpazzaValoriLancio();
  // A spare descriptor, given up when the others are used up.
  riserva_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (::pipe2(sveglia_, O_NONBLOCK | O_CLOEXEC) != 0) vb::Solleva(7, "pipe");
  Log("menu " + idMenu_ + " in ascolto su " + percorsoSocket_ + " (ditta " + ditta_ + ", utente " + utente_ + ")");
  if (inAscolto) inAscolto();
  try {
    // Other users' menus may be setting up a new common database at the
    // same moment: a table or a seeded row one of them made first is
    // there, not a fault. SQLite refuses a file being made, or a set-up
    // that read it while another wrote it, as locked, at once, without
    // waiting; the server the second of two creations of one table (as a
    // duplicate, or as already there). The step, undone, is tried again a
    // moment later, and then finds what the others made.
    bool aperto = false;
    Riprova(
        [&] {
          if (!aperto) {
            // The common database.
            std::string nome = Ini("Menu", "NomeDB");
            const std::string connect = Ini("Menu", "Connect");
            db_ = std::make_shared<dati::GestDatabase>();
            if (!connect.empty()) {
              connDb_ = db_->ApriDatabase(nome, {.connessione = connect, .ruolo = dati::RuoloFile::Menu});
            } else {
              if (nome.empty())
                nome = (std::filesystem::path(vb::PercorsoLocale(fileIni_)).parent_path() / "menu.db").string();
              // The folder, the file and its side files open to the other
              // accounts as the folder they lie in is: the first menu to
              // start makes them for every user.
              vb::condivisi::CreaCartelle(std::filesystem::path(vb::PercorsoLocale(nome)).parent_path().string());
              connDb_ = db_->CreaDatabase(nome, dati::RuoloFile::Menu);
            }
            aperto = true;
          }
          PreparaComune();
        },
        [&](long n) {
          return n == dati::ErrBloccato || (aperto && (n == dati::ErrChiaveDuplicata || n == dati::ErrOdbc));
        });
  } catch (...) {
    // Without its database the menu cannot answer: a program already
    // started would wait on it and then tell the user the menu is missing.
    FermaLanciati();
    throw;
  }
}

void ServerMenu::Riprova(const std::function<void()>& passo, const std::function<bool(long)>& perAltri) {
  for (int prova = 1;; ++prova) {
    try {
      passo();
      return;
    } catch (const vb::Errore& e) {
      if (prova == 10 || !perAltri(e.Number())) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * prova));
    }
  }
}

void ServerMenu::PreparaComune() {
  dati::CreaSchema(db_->Motore(connDb_), TabelleMenu());
  TestiPdfEmail();
  for (const auto& [k, v] : vb::ChiaviProfilo(fileIni_, "Personali")) {
    const auto punto = k.find('.');
    if (punto == std::string::npos) continue;
    const std::string chiave = "Personal." + k.substr(0, punto) + ".§" + k.substr(punto + 1);
    if (!Leggi("MenuParPers", "Chiave", chiave)) Inserisci("MenuParPers", "Chiave", chiave, v);
  }
}

void ServerMenu::Ferma() {
  fermo_ = true;
  if (sveglia_[1] >= 0) {
    char c = 1;
    [[maybe_unused]] auto r = ::write(sveglia_[1], &c, 1);
  }
}

int ServerMenu::Esegui(bool finoAFine) {
  while (!fermo_) {
    Passo(100);
    if (finoAFine) {
      std::lock_guard<std::recursive_mutex> l(m_);
      bool connessi = false;
      for (const auto& c : conn_)
        if (c->programma && !c->chiuso && !c->disconnesso) connessi = true;
      if (principaleFinito_ && !connessi) break;
    }
  }
  if (!finoAFine) return 0;
  // The menu ends with its program: a program that failed fails it too.
  std::lock_guard<std::recursive_mutex> l(m_);
  Raccogli();
  if (Lancio* p = principale_.empty() ? nullptr : LancioDi(principale_)) {
    if (!p->errore.empty()) return 1;
    if (p->terminato) return p->codice;
  }
  return 0;
}

ServerMenu::Conn* ServerMenu::PerId(int id) {
  for (auto& c : conn_)
    if (c->id == id && !c->chiuso) return c.get();
  return nullptr;
}

ServerMenu::Lancio* ServerMenu::LancioDi(const std::string& finestra) {
  for (auto it = lanci_.rbegin(); it != lanci_.rend(); ++it)
    if (!(*it)->stampa && (*it)->finestra == finestra) return it->get();
  return nullptr;
}

void ServerMenu::Passo(int ms) {
  std::vector<pollfd> pf;
  std::vector<int> ids;
  {
    std::lock_guard<std::recursive_mutex> l(m_);
    // While the descriptors are used up the socket is left alone for a
    // while: it would be readable at once again, and the loop would spin.
    const bool pausa = std::chrono::steady_clock::now() < pausaAscolto_;
    pf.push_back({pausa ? -1 : ascolto_, POLLIN, 0});
    if (pausa) ms = std::min(ms, 50);
    pf.push_back({sveglia_[0], POLLIN, 0});
    for (auto& c : conn_) {
      pf.push_back({c->canale.Fd(), static_cast<short>(POLLIN | (c->canale.DaScrivere() ? POLLOUT : 0)), 0});
      ids.push_back(c->id);
    }
    if (!daInviare_.empty()) ms = 0;
  }
  ::poll(pf.data(), pf.size(), ms);

  std::lock_guard<std::recursive_mutex> l(m_);
  if (pf[1].revents & POLLIN) {
    char buf[64];
    while (::read(sveglia_[0], buf, sizeof buf) > 0) {
    }
  }
  // Commands from another thread of this process (the tests).
  auto attese = std::move(daInviare_);
  daInviare_.clear();
  for (auto& [ticket, a] : attese) {
    long t = ticket;
    try {
      ComandoDaFuori(a.programma, a.comando, a.parametro, [this, t](const RispostaComando& r) { risposte_[t] = r; });
    } catch (const vb::Errore& e) {
      risposte_[t] = RispostaComando{false, {}, e.Number(), e.Description()};
    }
  }
  if (pf[0].revents & POLLIN) Accetta();
  for (size_t i = 0; i < ids.size(); ++i) {
    Conn* c = PerId(ids[i]);
    if (!c) continue;
    if (!(pf[i + 2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
    // Whatever one program sends, it costs that program its connection at
    // worst, never the server.
    try {
      Servi(*c);
    } catch (const std::exception& e) {
      Log(std::string("collegamento chiuso dopo un errore: ") + e.what());
      if (Conn* cc = PerId(ids[i])) cc->chiuso = true;
    }
  }
  Scadenze();
  for (auto& c : conn_) {
    if (c->chiuso) continue;
    if (c->canale.DaScrivere() && !c->canale.Svuota()) c->chiuso = true;
    // A peer that sends and never reads does not fill the server's memory.
    if (c->canale.InUscita() > 4 * kRigaMassima) c->chiuso = true;
  }
  for (auto& c : conn_)
    if (c->chiuso) Chiuso(*c);
  std::erase_if(conn_, [](const std::unique_ptr<Conn>& c) { return c->chiuso; });
  Raccogli();
  AnnunciaFineStampa();
}

void ServerMenu::AnnunciaFineStampa() {
  // The program that asked for a print hears when it has ended, as it
  // hears the results of the electronic invoices: the print program works
  // without a window of its own, so nothing else tells the asking window
  // that the document it shows has changed. Sent from the server's own
  // loop, never from inside a request of that program.
  for (auto& l : lanci_) {
    if (!l->stampa || !l->terminato || l->annunciato) continue;
    l->annunciato = true;
    Conn* c = Trova(l->richiedente);
    if (!c || l->richiedente.empty()) continue;
    Evento("FineStampa " + l->richiedente + " " + std::to_string(l->codice));
    const std::vector<vb::Variant> p{vb::Variant(l->chiave), vb::Variant(l->osKeySecLancia),
                                     vb::Variant(static_cast<long>(l->codice))};
    Comanda(*c, c->finestra, "FineStampa", menu::ValoreMenu(p), [](const Frame&) {});
  }
}

void ServerMenu::Accetta() {
  while (true) {
    int fd = ::accept4(ascolto_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
      // No descriptor left: the spare one makes room to take the waiting
      // program and tell it why it cannot be served, so it does not wait.
      Log("descrittori esauriti: nuovi programmi rifiutati per ora");
      if (riserva_ >= 0) {
        ::close(riserva_);
        riserva_ = -1;
        int k = ::accept4(ascolto_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (k >= 0) {
          Canale rifiutato(k);
          rifiutato.Accoda(
              RispostaErrore(0, 7, messaggi::Testo(MsgServerMenu::RisorseEsaurite)));
          rifiutato.Svuota();
        }
        riserva_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      }
      pausaAscolto_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      return;
    }
    if (fd < 0) {
      // Any other lasting failure (memory, buffers): a pause too, not a spin.
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
        pausaAscolto_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      return;
    }
    auto c = std::make_unique<Conn>();
    c->id = ++prossimaConn_;
    c->canale.Apri(fd);
    conn_.push_back(std::move(c));
  }
}

void ServerMenu::Servi(Conn& c) {
  const bool aperto = c.canale.Leggi();
  const int id = c.id;
  while (true) {
    Conn* cc = PerId(id);
    if (!cc) return;
    auto f = cc->canale.Prossimo();
    if (!f) break;
    if (f->tipo == 'Q') {
      Richiesta(*cc, *f);
    } else if (f->tipo == 'R' || (f->tipo == '?' && f->operazione == "R")) {
      auto it = cc->attese.find(f->numero);
      if (it == cc->attese.end()) continue;
      Callback cb = std::move(it->second.cb);
      cc->attese.erase(it);
      if (f->tipo == 'R') {
        cb(*f);
      } else {
        // A broken answer still answers: the command failed.
        cb(RispostaErrore(f->numero, 5, messaggi::Testo(MsgServerMenu::RispostaProgramma, {f->descrizione})));
      }
    } else {
      // A command or a withdrawal is not for the server to receive; a
      // frame that broke the rules gets its error, so nobody waits on it.
      Frame bad = *f;
      if (bad.tipo != '?') {
        bad.descrizione = messaggi::Testo(MsgServerMenu::TipoNonAccettato);
        bad.tipo = '?';
      }
      cc->canale.Accoda(RispostaNonValida(bad));
      if (!cc->canale.Svuota()) cc->chiuso = true;
    }
  }
  if (!aperto) {
    if (Conn* cc = PerId(id)) cc->chiuso = true;
  }
}

void ServerMenu::Chiuso(Conn& c) {
  // Commands still waiting for this program: it will not answer any more.
  // A close it was asked for has happened, so "fine" answers as done.
  auto attese = std::move(c.attese);
  c.attese.clear();
  for (auto& [n, a] : attese) {
    Frame r;
    r.tipo = 'R';
    r.numero = n;
    if (vb::UgualeTesto(a.comando, "fine")) {
      r.operazione = "OK";
      r.valori.push_back(vb::Variant(""));
    } else {
      r.operazione = "ERR";
      r.errore = 5;
      r.descrizione = messaggi::Testo(MsgServerMenu::ProgrammaTerminato);
    }
    a.cb(r);
  }
  // Commands it asked of programs and no longer waits for: withdrawn, so
  // that a program still busy does not run them later.
  for (auto& k : conn_) {
    if (k.get() == &c || k->chiuso) continue;
    for (auto it = k->attese.begin(); it != k->attese.end();) {
      if (it->second.richiedente != c.id) {
        ++it;
        continue;
      }
      Ritira(*k, it->first);
      it = k->attese.erase(it);
    }
  }
  if (c.programma) {
    if (!c.disconnesso) Evento("Perso " + c.finestra);
    if (Lancio* l = LancioDi(c.finestra)) l->connesso = false;
    if (c.finestra == principale_ && !principale_.empty()) {
      Lancio* l = LancioDi(c.finestra);
      if (!l || l->pid == 0) principaleFinito_ = true;
    }
    Log("il programma " + c.chiave + " (" + c.finestra + ") ha lasciato il menu");
  }
  c.canale.Chiudi();
}

void ServerMenu::Rispondi(Conn& c, long numero, const menu::ValoreMenu& v) {
  Frame r;
  r.tipo = 'R';
  r.numero = numero;
  r.operazione = "OK";
  r.valori.push_back(v);
  try {
    c.canale.Accoda(r);
  } catch (const vb::Errore& e) {
    Errore(c, numero, e.Number(), e.Description());
    return;
  }
  if (!c.canale.Svuota()) c.chiuso = true;
}

void ServerMenu::Errore(Conn& c, long numero, long errore, const std::string& descrizione) {
  c.canale.Accoda(RispostaErrore(numero, errore, descrizione));
  if (!c.canale.Svuota()) c.chiuso = true;
}

long ServerMenu::Comanda(Conn& c, const std::string& keySec, const std::string& comando,
                         const menu::ValoreMenu& parametro, Callback cb) {
  Frame f;
  f.tipo = 'C';
  f.numero = ++c.numero;
  f.valori = {idMenu_, keySec, comando, parametro};
  c.canale.Accoda(f);
  Conn::Pendente p;
  p.comando = comando;
  p.cb = std::move(cb);
  c.attese[f.numero] = std::move(p);
  if (!c.canale.Svuota()) c.chiuso = true;
  return f.numero;
}

void ServerMenu::Ritira(Conn& c, long numero) {
  Frame k;
  k.tipo = 'K';
  k.numero = numero;
  c.canale.Accoda(k);
  if (!c.canale.Svuota()) c.chiuso = true;
}

void ServerMenu::Scadenze() {
  const auto ora = std::chrono::steady_clock::now();
  for (auto& c : conn_) {
    if (c->chiuso) continue;
    for (auto it = c->attese.begin(); it != c->attese.end();) {
      if (!it->second.scadenza || *it->second.scadenza > ora) {
        ++it;
        continue;
      }
      // The program did not answer in time: whoever asked hears so, and
      // the command is withdrawn, not left to run whenever it gets to it.
      Conn::Pendente p = std::move(it->second);
      const long n = it->first;
      it = c->attese.erase(it);
      Ritira(*c, n);
      const Frame r = RispostaErrore(n, 5,
                                     messaggi::Testo(MsgServerMenu::NessunaRispostaComando,
                                                     {c->chiave, c->finestra, p.comando, std::to_string(p.secondi)}));
      Log(r.descrizione);
      p.cb(r);
    }
  }
}

ServerMenu::Conn* ServerMenu::Trova(const std::string& programma) {
  for (auto& c : conn_) {
    if (!c->programma || c->chiuso || c->disconnesso) continue;
    if (programma.empty() || c->finestra == programma || vb::UgualeTesto(c->chiave, programma) ||
        std::to_string(c->pid) == programma)
      return c.get();
  }
  return nullptr;
}

void ServerMenu::ComandoDaFuori(const std::string& programma, const std::string& comando,
                                const menu::ValoreMenu& parametro,
                                std::function<void(const RispostaComando&)> fatto, int richiedente, long secondi) {
  Conn* c = Trova(programma);
  if (!c) {
    RispostaComando r;
    r.ok = false;
    r.errore = 5;
    r.descrizione = messaggi::Testo(MsgServerMenu::NessunProgramma, {programma});
    fatto(r);
    return;
  }
  Evento("Comando " + comando + " " + c->finestra);
  const long n = Comanda(*c, c->finestra, comando, parametro, [fatto](const Frame& f) {
    RispostaComando r;
    if (f.operazione == "ERR") {
      r.ok = false;
      r.errore = f.errore;
      r.descrizione = f.descrizione;
    } else if (!f.valori.empty()) {
      r.valore = f.valori.front().Valore();
    }
    fatto(r);
  });
  auto it = c->attese.find(n);
  if (it == c->attese.end()) return;
  it->second.richiedente = richiedente;
  if (secondi > 0) {
    it->second.secondi = secondi;
    it->second.scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
  }
}

void ServerMenu::Richiesta(Conn& c, const Frame& q) {
  auto arg = [&](size_t i) { return i < q.valori.size() ? q.valori[i] : menu::ValoreMenu(); };
  auto testo = [&](size_t i) { return arg(i).Testo(); };
  const std::string& op = q.operazione;
  auto p = primaDi_.find(op);
  if (p == primaDi_.end() && op == "EseguiFunzione") p = primaDi_.find(testo(0));
  if (p != primaDi_.end()) {
    const auto [t, comando] = p->second;
    primaDi_.erase(p);
    ComandoDaFuori(c.finestra, comando, {}, [this, t](const RispostaComando& r) { risposte_[t] = r; });
  }
  if (auto g = guasti_.find(op); g != guasti_.end()) {
    Errore(c, q.numero, g->second.first, g->second.second);
    return;
  }
  try {
    if (op == "Connetti") {
      if (testo(0) != idMenu_) {
        Errore(c, q.numero, 5, messaggi::Testo(MsgServerMenu::MenuDiverso, {testo(0), idMenu_}));
        return;
      }
      c.programma = true;
      c.chiave = testo(1);
      c.finestra = testo(2);
      c.pid = vb::FunzioniComuni::Istanza().ValLong(arg(3).Valore());
      Lancio* l = LancioDi(c.finestra);
      if (!l) {
        // A suite program the menu did not start (a print program, or one
        // run by hand): it still gets a launch record to read.
        for (auto it = lanci_.rbegin(); it != lanci_.rend(); ++it)
          if ((*it)->stampa && vb::UgualeTesto((*it)->chiave, c.chiave) && !(*it)->connesso) {
            (*it)->connesso = true;
            (*it)->pidConnesso = c.pid;
            break;
          }
        auto n = std::make_unique<Lancio>();
        n->finestra = c.finestra;
        n->chiave = c.chiave;
        n->osParam = "/F" + Ini("Programma", "Form", "frmddttest");
        l = n.get();
        lanci_.push_back(std::move(n));
      }
      l->connesso = true;
      l->pidConnesso = c.pid;
      Evento("Connetti " + c.chiave + " " + c.finestra);
      Log("connesso " + c.chiave + " (" + c.finestra + ", processo " + std::to_string(c.pid) + ")");
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "EseguiFunzione") {
      const std::string f = testo(0);
      if (vb::UgualeTesto(f, "PrepProcCorr")) {
        Evento("PrepProcCorr " + c.finestra);
        Rispondi(c, q.numero, vb::Variant(idMenu_ + ":" + c.finestra));
      } else if (vb::UgualeTesto(f, "AddSeg")) {
        std::vector<std::string> parti;
        const menu::ValoreMenu a = arg(2);
        if (a.IsArray()) {
          for (const auto& e : a.Elementi()) parti.push_back(vb::TestoOVuoto(e));
        } else {
          parti.push_back(a.Testo());
        }
        Evento("AddSeg " + vb::Join(parti, "|"));
        Rispondi(c, q.numero, vb::Variant(""));
      } else if (vb::UgualeTesto(f, "TastiCtrl")) {
        Rispondi(c, q.numero, vb::Variant(Ini("TastiCtrl", arg(2).Testo())));
      } else if (vb::UgualeTesto(f, "MsgBox")) {
        Evento("MsgBox " + arg(2).Testo());
        Log("messaggio di " + c.chiave + ": " + arg(2).Testo());
        Rispondi(c, q.numero, vb::Variant(1));
      } else if (vb::UgualeTesto(f, "Partito")) {
        const int stato = StatoPartito(arg(2).Testo());
        Evento("Partito " + std::to_string(stato));
        Rispondi(c, q.numero, vb::Variant(static_cast<int16_t>(stato)));
      } else {
        Errore(c, q.numero, 5, messaggi::Testo(MsgServerMenu::FunzioneSconosciuta, {f}));
      }
    } else if (op == "LeggiParam") {
      Rispondi(c, q.numero, LeggiParam(testo(0)));
    } else if (op == "ScriviParam") {
      ScriviParam(testo(0), arg(1).Valore());
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "InfoLancio") {
      Lancio* l = LancioDi(testo(0));
      if (!l) {
        Errore(c, q.numero, 5, messaggi::Testo(MsgServerMenu::FinestraSconosciuta, {testo(0)}));
        return;
      }
      Rispondi(c, q.numero,
               std::vector<vb::Variant>{l->osParam, l->osChiLancia, l->osKeySecLancia, l->osParamLancia,
                                        l->osTipoForm});
    } else if (op == "PercorsoIni") {
      Rispondi(c, q.numero, vb::Variant(Ini("Menu", "IniSuite")));
    } else if (op == "DataLavoro") {
      auto d = vb::Date::Parse(Ini("Menu", "DataLavoro"));
      Rispondi(c, q.numero, vb::Variant(d ? *d : vb::Date::Today()));
    } else if (op == "Utente") {
      Rispondi(c, q.numero, vb::Variant(utente_));
    } else if (op == "Terminale") {
      Rispondi(c, q.numero, vb::Variant(terminale_));
    } else if (op == "ScriviValoreLancio") {
      c.valoriLancio.emplace_back(testo(0), arg(3).Valore());
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "LanciaProgramma") {
      Evento("LanciaProgramma " + testo(0) + " " + testo(1));
      // The keys of the program to start come from the requester itself,
      // asked while it waits for this answer.
      const int id = c.id;
      const long n = q.numero;
      Comanda(c, c.finestra, "keyprgprim", menu::ValoreMenu(), [this, id, n](const Frame& r1) {
        Conn* c1 = PerId(id);
        if (!c1) return;
        const std::string prim = r1.operazione == "OK" && !r1.valori.empty() ? r1.valori[0].Testo() : "";
        Comanda(*c1, c1->finestra, "keyprgsec", menu::ValoreMenu(), [this, id, n, prim](const Frame& r2) {
          Conn* c2 = PerId(id);
          if (!c2) return;
          const std::string sec = r2.operazione == "OK" && !r2.valori.empty() ? r2.valori[0].Testo() : "";
          AvviaStampa(*c2, prim, sec);
          Rispondi(*c2, n, vb::Variant(""));
        });
      });
    } else if (op == "RisultatoLancio") {
      Rispondi(c, q.numero, vb::Variant(risultatoLancio_));
    } else if (op == "InEsecuzione") {
      // "menuprginesec|<primary key>~<program name>"
      std::string r = testo(0);
      const auto barra = r.find('|');
      if (barra != std::string::npos) r = r.substr(barra + 1);
      const std::string chiave = r.substr(0, r.find('~'));
      Raccogli();
      bool gira = false;
      for (const auto& l : lanci_)
        if (l->stampa && vb::UgualeTesto(l->chiave, chiave) && l->pid > 0 && !l->terminato) gira = true;
      for (const auto& k : conn_)
        if (k->programma && !k->chiuso && !k->disconnesso && vb::UgualeTesto(k->chiave, chiave) && k.get() != &c)
          gira = true;
      Rispondi(c, q.numero, vb::Variant(gira));
    } else if (op == "TornaAlMenu") {
      Evento("TornaAlMenu " + testo(0));
      Log("il menu torna in primo piano");
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "TornaAChiama") {
      Evento("TornaAChiama " + testo(0) + "|" + testo(1) + "|" + testo(2));
      Log("il controllo torna a " + testo(0));
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "PassaA") {
      c.caption = testo(0);
      c.form = testo(1);
      Evento("PassaA " + testo(0) + "|" + testo(1) + "|" + testo(2));
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "ChiusoForm") {
      Evento("ChiusoForm " + testo(0));
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "Disconnetti") {
      Evento("Disconnetti " + c.finestra);
      c.disconnesso = true;
      if (c.finestra == principale_ && !principale_.empty()) {
        Lancio* l = LancioDi(c.finestra);
        if (!l || l->pid == 0) principaleFinito_ = true;
      }
      Rispondi(c, q.numero, vb::Variant(""));
    } else if (op == "Elenco") {
      std::vector<vb::Variant> righe;
      for (const auto& r : ElencoNonProtetto()) righe.emplace_back(r);
      Rispondi(c, q.numero, righe);
    } else if (op == "Comando") {
      const int id = c.id;
      const long n = q.numero;
      // The fourth value: how long the asker waits for the program.
      const long secondi = vb::FunzioniComuni::Istanza().ValLong(arg(3).Valore());
      ComandoDaFuori(
          testo(0), testo(1), arg(2),
          [this, id, n](const RispostaComando& r) {
            Conn* k = PerId(id);
            if (!k) return;
            if (r.ok)
              Rispondi(*k, n, r.valore);
            else
              Errore(*k, n, r.errore, r.descrizione);
          },
          id, secondi);
    } else {
      Errore(c, q.numero, 438, messaggi::Testo(MsgServerMenu::RichiestaSconosciuta, {op}));
    }
  } catch (const vb::Errore& e) {
    Errore(c, q.numero, e.Number(), e.Description());
  } catch (const std::exception& e) {
    Errore(c, q.numero, 5, e.what());
  }
}

vb::Variant ServerMenu::LeggiParam(const std::string& nome) {
  if (Inizia(nome, "Personal.")) {
    auto v = Leggi("MenuParPers", "Chiave", nome);
    return vb::Variant(v ? *v : std::string(kAssente));
  }
  const std::string d = SezioneDitta();
  if (vb::UgualeTesto(nome, "MenuProcId")) return vb::Variant(static_cast<long>(::getpid()));
  if (Inizia(nome, "ID:")) {
    const std::string chiave = nome.substr(3);
    Raccogli();
    for (auto it = lanci_.rbegin(); it != lanci_.rend(); ++it) {
      const Lancio& l = **it;
      if (!vb::UgualeTesto(l.chiave, chiave) || l.terminato) continue;
      if (l.pidConnesso) return vb::Variant(std::to_string(l.pidConnesso));
      if (l.pid) return vb::Variant(std::to_string(l.pid));
    }
    return vb::Variant("");
  }
  static const std::pair<const char*, const char*> kDitta[] = {
      {"NomeDBAzie", "NomeDB"}, {"ConnectDBAzie", "ConnectDB"}, {"DescAzie", "Descrizione"},
      {"SqlLogin", "SqlLogin"}, {"SqlPwd", "SqlPwd"}};
  for (const auto& [param, chiave] : kDitta)
    if (vb::UgualeTesto(nome, param)) return vb::Variant(Ini(d, chiave));
  // The stand-in knows the login from its ini: there is nobody to ask.
  if (vb::UgualeTesto(nome, "ChiediPwdSql")) {
    Evento("ChiediPwdSql");
    return vb::Variant("");
  }
  if (vb::UgualeTesto(nome, "Versione")) return vb::Variant(Ini("Menu", "Versione", "0.1"));
  if (vb::UgualeTesto(nome, "DataVersione")) return vb::Variant(Ini("Menu", "DataVersione", "10/12/2026"));
  if (vb::UgualeTesto(nome, "VersMenu")) return vb::Variant(Ini("Menu", "VersMenu", "1.07"));
  if (vb::UgualeTesto(nome, "OSPlatform")) return vb::Variant("Linux");
  // Where the company is described, for a program's message about it.
  if (vb::UgualeTesto(nome, "FileIniMenu")) return vb::Variant(vb::PercorsoLocale(fileIni_));
  if (vb::UgualeTesto(nome, "CodDitta")) return vb::Variant(ditta_);
  if (auto v = Leggi("MenuValori", "Nome", nome)) return vb::Variant(*v);
  if (vb::UgualeTesto(nome, "PwdDbAzie")) return vb::Variant(Ini(d, "PwdDb"));
  if (vb::UgualeTesto(nome, "AccMenuPwd")) return vb::Variant(Ini("Menu", "PwdDbMenu"));
  std::string v;
  if (vb::LeggiProfilo(fileIni_, "Parametri " + ditta_, nome, v)) return vb::Variant(v);
  if (vb::LeggiProfilo(fileIni_, "Parametri", nome, v)) return vb::Variant(v);
  return vb::Variant("");
}

namespace {

// The PDF and e-mail parameters by their position in the save string (1 to
// 22); position 5 covers the recipients. Positions of the thirteen
// per-configuration parameters take the configuration's digit in blocks 2
// and 3.
const std::vector<std::vector<const char*>>& ParametriPdfEmail() {
  static const std::vector<std::vector<const char*>> p = {
      {"UsaPdfCreator"}, {"UsaPdf995"}, {"PdfNomeFile"}, {"CreatorAutosaveStart"},
      {"EmailTo1", "EmailTo2", "EmailTo3", "EmailToNum", "EmailTo"}, {"EmailTipoInvio"}, {"EmailFileLog"},
      {"EmailInd"}, {"EmailCentro"}, {"EmailSMTPtipo"}, {"EmailServerSMTP"}, {"EmailReplay"},
      {"EmailFlagNotifica"}, {"EmailLogin"}, {"EmailPwd"}, {"StampeEmail"}, {"EmailNumTesto"},
      {"EmailPersOggetto"}, {"EmailNumPorta"}, {"EmailUsaSSL"}, {"EmailDirStunnel"}, {"EmailTipoNum"}};
  return p;
}

const char* const kSezionePdfEmail = "PdfEmail";

// Creates `file` empty with mode 0600 unless it exists.
void CreaPrivato(const std::string& file) {
  vb::condivisi::CreaCartelle(std::filesystem::path(file).parent_path().string());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;  // there already (its mode stays), or the writer will say why not
  ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace

void ServerMenu::TestiPdfEmail() {
  // The subject and body of the prints sent by e-mail, slot 1, in a common
  // database that has none yet: the user edits them later.
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*db_, connDb_, "",
                                         "Select Codice from Appoggio Where Codice = " +
                                             fc.ValoreSql(std::string("PdfEmail"), vb::vbString));
  const bool presente = !rs.NessunRecord(k);
  rs.ChiudiRecordset(k);
  if (presente) return;
  db_->EseguiSql(connDb_,
                 "Insert into Appoggio (Codice, Descr1, Memo1) Values (" +
                     fc.ValoreSql(std::string("PdfEmail"), vb::vbString) + ", " +
                     fc.ValoreSql(messaggi::Testo(MsgServerMenu::OggettoPdfEmail), vb::vbString) + ", " +
                     fc.ValoreSql(messaggi::Testo(MsgServerMenu::TestoPdfEmail), vb::vbString) +
                     ")");
}

std::string ServerMenu::IniPdfEmail(char dove) const {
  // "p" this terminal: its own ini (key IniTerminale of section Menu, or
  // the terminal's name beside the menu's ini); "g" all terminals: the
  // suite ini every terminal shares.
  if (dove == 'g' || dove == 'G') return Ini("Menu", "IniSuite");
  const std::string proprio = Ini("Menu", "IniTerminale");
  if (!proprio.empty()) return proprio;
  // Next to the menu's ini, which the start script writes anew.
  return (std::filesystem::path(vb::PercorsoLocale(fileIni_)).parent_path() / (terminale_ + ".ini")).string();
}

void ServerMenu::ScriviIniComuni(const std::string& testo) {
  // sign, place, three blocks of 22, closing "V"
  if (testo.size() < 2 + 22 || (testo[0] != '+' && testo[0] != '-')) {
    vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::SalvataggioParametri));
  }
  const bool salva = testo[0] == '+';
  const std::string ini = IniPdfEmail(testo[1]);
  if (ini.empty()) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::IniComuniMancante));
  const auto& par = ParametriPdfEmail();
  if (salva) {
    // A new ini that will hold a password is readable by its owner alone
    // from its first byte; one already there keeps the mode it was given.
    bool password = false;
    for (int blocco = 0; blocco < 3; ++blocco)
      for (size_t n = 0; n < par.size(); ++n) {
        const size_t pos = 2 + static_cast<size_t>(blocco) * 22 + n;
        if (pos < testo.size() && testo[pos] == 'S')
          for (const char* base : par[n]) password = password || vb::UgualeTesto(base, "EmailPwd");
      }
    if (password) CreaPrivato(vb::PercorsoLocale(ini));
  }
  for (int blocco = 0; blocco < 3; ++blocco) {
    for (size_t n = 0; n < par.size(); ++n) {
      const size_t pos = 2 + static_cast<size_t>(blocco) * 22 + n;
      if (pos >= testo.size() || testo[pos] != 'S') continue;
      for (const char* base : par[n]) {
        const std::string nome = blocco == 0 ? std::string(base) : base + std::to_string(blocco + 1);
        if (salva)
          vb::ScriviProfilo(ini, kSezionePdfEmail, nome, vb::TestoOVuoto(LeggiParam(nome)));
        else
          vb::ScriviProfilo(ini, kSezionePdfEmail, nome, std::nullopt);
      }
    }
  }
  Evento(std::string("ScriviIniComuni ") + testo.substr(0, 2));
}

void ServerMenu::LeggiIniComuni() {
  // All terminals first, this terminal's own values over them.
  for (char dove : {'g', 'p'}) {
    const std::string ini = IniPdfEmail(dove);
    if (ini.empty() || !vb::EsisteFileLocale(ini)) continue;
    for (const auto& [k, v] : vb::ChiaviProfilo(ini, kSezionePdfEmail)) Scrivi("MenuValori", "Nome", k, v);
  }
  Evento("LeggiIniComuni");
}

void ServerMenu::ScriviParam(const std::string& nome, const vb::Variant& valore) {
  if (vb::UgualeTesto(nome, "ScriviIniComuni")) return ScriviIniComuni(vb::TestoOVuoto(valore));
  if (vb::UgualeTesto(nome, "LeggiIniComuni")) {
    if (vb::Trim(vb::TestoOVuoto(valore)) == "1") LeggiIniComuni();
    return;
  }
  if (Inizia(nome, "Personal."))
    Scrivi("MenuParPers", "Chiave", nome, vb::TestoOVuoto(valore));
  else
    Scrivi("MenuValori", "Nome", nome, vb::TestoOVuoto(valore));
  Evento("ScriviParam " + nome);
}

std::optional<std::string> ServerMenu::Leggi(const std::string& tabella, const std::string& campo,
                                             const std::string& chiave) const {
  std::lock_guard<std::recursive_mutex> l(m_);
  if (!db_) return std::nullopt;
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*db_, connDb_, "",
                                         "Select Valore from " + tabella + " Where Utente = " +
                                             fc.ValoreSql(utente_, vb::vbString) + " And " + campo + " = " +
                                             fc.ValoreSql(chiave, vb::vbString));
  std::optional<std::string> v;
  if (!rs.NessunRecord(k)) v = vb::TestoOVuoto(rs.LeggiCampo(k, "Valore"));
  rs.ChiudiRecordset(k);
  return v;
}

void ServerMenu::Scrivi(const std::string& tabella, const std::string& campo, const std::string& chiave,
                        const std::string& valore) {
  std::lock_guard<std::recursive_mutex> l(m_);
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string u = fc.ValoreSql(utente_, vb::vbString);
  const std::string k = fc.ValoreSql(chiave, vb::vbString);
  const std::string v = fc.ValoreSql(valore, vb::vbString);
  // The same user's menu at another desk may save the same setting at the
  // same moment. Each save is one statement, which the engine does whole:
  // the row there is changed, a missing one added. When the other desk
  // added it between the two, this insert finds it and the change goes
  // again; the last save stays.
  Riprova(
      [&] {
        if (db_->EseguiSql(connDb_, "Update " + tabella + " Set Valore = " + v + " Where Utente = " + u + " And " +
                                        campo + " = " + k) > 0)
          return;
        Inserisci(tabella, campo, chiave, valore);
      },
      [](long n) { return n == dati::ErrChiaveDuplicata; });
}

void ServerMenu::Inserisci(const std::string& tabella, const std::string& campo, const std::string& chiave,
                           const std::string& valore) {
  std::lock_guard<std::recursive_mutex> l(m_);
  const auto& fc = vb::FunzioniComuni::Istanza();
  db_->EseguiSql(connDb_, "Insert into " + tabella + " (Utente, " + campo + ", Valore) Values (" +
                              fc.ValoreSql(utente_, vb::vbString) + ", " + fc.ValoreSql(chiave, vb::vbString) +
                              ", " + fc.ValoreSql(valore, vb::vbString) + ")");
}

std::string ServerMenu::ParPers(const std::string& chiave) const {
  return Leggi("MenuParPers", "Chiave", chiave).value_or("");
}

std::string ServerMenu::ValoreNominato(const std::string& nome) const {
  return Leggi("MenuValori", "Nome", nome).value_or("");
}

void ServerMenu::Raccogli() {
  for (auto& l : lanci_) {
    if (l->pid <= 0 || l->terminato) continue;
    int st = 0;
    if (::waitpid(l->pid, &st, WNOHANG) != l->pid) continue;
    l->terminato = true;
    l->codice = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    // The launch values were the print program's, read by it at its start.
    if (!l->fileValori.empty()) {
      ::unlink(l->fileValori.c_str());
      l->fileValori.clear();
    }
    Log((l->stampa ? "il programma di stampa " : "il programma ") + l->chiave + " è terminato (codice " +
        std::to_string(l->codice) + ")");
    if (!l->stampa && l->finestra == principale_) principaleFinito_ = true;
  }
}

namespace {

// Digits alone, at least one.
bool NumeroLancio(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The files some running process was handed as its launch values: the
// print programs (and their shells) carry the file's name in VELNOR_VALORI.
// Only this user's processes can be read, and only theirs run in this
// runtime folder.
std::set<std::string> ValoriInUso() {
  std::set<std::string> inUso;
  DIR* d = ::opendir("/proc");
  if (!d) return inUso;
  const std::string nome = "VELNOR_VALORI=";
  while (dirent* e = ::readdir(d)) {
    if (!NumeroLancio(e->d_name)) continue;
    std::ifstream f(std::string("/proc/") + e->d_name + "/environ", std::ios::binary);
    std::string voce;
    while (f && std::getline(f, voce, '\0'))
      if (voce.compare(0, nome.size(), nome) == 0) inUso.insert(voce.substr(nome.size()));
  }
  ::closedir(d);
  return inUso;
}

}  // namespace

void ServerMenu::SpazzaValoriLancio() {
  // A menu that ended before its print program read its values could not
  // remove them: the program may have been about to. Such a file is gone
  // with its program, or left by one that never reads it (it failed
  // before, or it is no ddt-stampa). Files of this identifier only, named
  // "velnor-lancio-<id>-<menu's process>-<n>.txt" (or "-<n>.txt" by an
  // older menu), and none a running program still holds.
  const std::string dir = CartellaRuntime();
  const std::string prefisso = "velnor-lancio-" + idMenu_ + "-", suffisso = ".txt";
  std::vector<std::string> rimasti;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() <= prefisso.size() + suffisso.size() || n.rfind(prefisso, 0) != 0 ||
          n.compare(n.size() - suffisso.size(), suffisso.size(), suffisso) != 0)
        continue;
      const std::string_view resto(n.data() + prefisso.size(), n.size() - prefisso.size() - suffisso.size());
      const size_t trattino = resto.find('-');
      const bool nostro = trattino == std::string_view::npos
                              ? NumeroLancio(resto)
                              : NumeroLancio(resto.substr(0, trattino)) && NumeroLancio(resto.substr(trattino + 1));
      if (nostro) rimasti.push_back(dir + "/" + n);
    }
    ::closedir(d);
  }
  if (rimasti.empty()) return;
  const std::set<std::string> inUso = ValoriInUso();
  for (const std::string& f : rimasti) {
    if (inUso.count(f)) continue;
    if (::unlink(f.c_str()) == 0) Log("rimossi i valori di lancio rimasti di una stampa precedente: " + f);
  }
}

void ServerMenu::FermaLanciati() {
  for (auto& l : lanci_) {
    if (l->pid <= 0 || l->terminato) continue;
    // Only just started, before the menu answered anything: it has nothing
    // of its own to save yet.
    ::kill(l->pid, SIGKILL);
    int st = 0;
    while (::waitpid(l->pid, &st, 0) < 0 && errno == EINTR) {
    }
    l->terminato = true;
    l->codice = 128 + SIGKILL;
    Log("il programma " + l->chiave + " è stato fermato: il menu non si è avviato");
    if (!l->stampa && l->finestra == principale_) principaleFinito_ = true;
  }
}

int ServerMenu::StatoPartito(const std::string&) {
  Raccogli();
  // The print program's names differ between its launch and this question:
  // the answer is about the last print launch.
  Lancio* l = nullptr;
  for (auto it = lanci_.rbegin(); it != lanci_.rend() && !l; ++it)
    if ((*it)->stampa) l = it->get();
  if (!l || !l->errore.empty()) return 2;
  // A program that reached the menu has started, whatever its end: its
  // failure is the print program's own to tell (its message window), and a
  // fast failure must not read as a program that never came up.
  if (l->terminato) return (l->codice == 0 || l->pidConnesso != 0) ? 0 : 2;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - l->inizio);
  const long attesa = vb::FunzioniComuni::Istanza().ValLong(vb::Variant(Ini("Stampa", "AttesaAvvio", "500")));
  if (l->connesso || ms.count() >= attesa) return 0;
  return 1;
}

void ServerMenu::AvviaStampa(Conn& c, const std::string& prim, const std::string& sec) {
  auto l = std::make_unique<Lancio>();
  l->stampa = true;
  l->chiave = prim;
  l->osKeySecLancia = sec;
  l->osChiLancia = c.chiave;
  l->richiedente = c.finestra;
  std::vector<std::string> valori;
  for (const auto& [n, v] : c.valoriLancio) valori.push_back(n + "=" + vb::TestoOVuoto(v));
  c.valoriLancio.clear();
  Evento("Stampa " + prim + " " + sec + " " + vb::Join(valori, "|"));
  risultatoLancio_.clear();
  std::string comando = Ini("Stampa", "Comando");
  if (comando.empty()) {
    l->errore = messaggi::Testo(MsgServerMenu::StampaNonConfigurata);
  } else {
    // Named by this process too: a menu of the same identifier started
    // later never writes over a file a print program of this one has yet
    // to read.
    l->fileValori = CartellaRuntime() + "/velnor-lancio-" + idMenu_ + "-" + std::to_string(::getpid()) + "-" +
                    std::to_string(++prossimoStampa_) + ".txt";
    {
      std::ofstream f(l->fileValori);
      for (const auto& v : valori) f << v << "\n";
    }
    auto sost = [&](const std::string& segnaposto, const std::string& valore) {
      comando = vb::Replace(comando, segnaposto, valore);
    };
    sost("%M", idMenu_);
    sost("%P", prim);
    sost("%S", sec);
    sost("%V", l->fileValori);
    sost("%U", utente_);
    l->pid = Genera({"/bin/sh", "-c", comando},
                    {"VELNOR_MENU=" + idMenu_, "VELNOR_CHIAVE=" + prim, "VELNOR_CHIAVE_SEC=" + sec,
                     "VELNOR_VALORI=" + l->fileValori},
                    l->errore);
  }
  if (!l->errore.empty()) {
    risultatoLancio_ = l->errore;
    Log(l->errore);
  } else {
    Log("avviato il programma di stampa " + prim + " (processo " + std::to_string(l->pid) + ")");
  }
  lanci_.push_back(std::move(l));
}

std::string ServerMenu::PreparaLancio(std::string* finestra) {
  std::lock_guard<std::recursive_mutex> g(m_);
  auto l = std::make_unique<Lancio>();
  l->finestra = "W" + std::to_string(++prossimaFinestra_);
  l->chiave = Ini("Programma", "Chiave", "DDT");
  const std::string form = Ini("Programma", "Form", "frmddttest");
  l->osParam = "/F" + form;
  const std::string help = Ini("Programma", "Help");
  if (!help.empty()) l->osParam += " /H" + help;
  const std::string agg = Ini("Programma", "Parametro");
  if (!agg.empty()) l->osParam += " " + agg;
  l->osTipoForm = Ini("Programma", "TipoForm");
  const std::string riga = "/M" + idMenu_ + " /P" + l->chiave + " " + l->finestra + " /F" + form;
  if (finestra) *finestra = l->finestra;
  Evento("Lancio " + l->chiave + " " + l->finestra);
  lanci_.push_back(std::move(l));
  return riga;
}

bool ServerMenu::Lancia() {
  std::lock_guard<std::recursive_mutex> g(m_);
  std::string finestra;
  PreparaLancio(&finestra);
  Lancio* l = LancioDi(finestra);
  principale_ = finestra;
  const std::string comando = Ini("Programma", "Comando");
  if (comando.empty()) {
    l->errore = messaggi::Testo(MsgServerMenu::ProgrammaNonConfigurato);
  } else {
    l->pid = Genera({vb::PercorsoLocale(comando), "/M" + idMenu_, "/P" + l->chiave, finestra,
                     "/F" + Ini("Programma", "Form", "frmddttest")},
                    {}, l->errore);
  }
  if (!l->errore.empty()) {
    Log(l->errore);
    principaleFinito_ = true;
    return false;
  }
  Log("avviato " + comando + " (finestra " + finestra + ", processo " + std::to_string(l->pid) + ")");
  return true;
}

long ServerMenu::InviaComando(const std::string& programma, const std::string& comando,
                              const menu::ValoreMenu& parametro) {
  long t;
  {
    std::lock_guard<std::recursive_mutex> l(m_);
    t = ++prossimoTicket_;
    daInviare_[t] = Attesa{programma, comando, parametro};
    risposte_[t] = std::nullopt;
  }
  if (sveglia_[1] >= 0) {
    char c = 1;
    [[maybe_unused]] auto r = ::write(sveglia_[1], &c, 1);
  }
  return t;
}

std::optional<RispostaComando> ServerMenu::Risposta(long ticket) {
  std::lock_guard<std::recursive_mutex> l(m_);
  auto it = risposte_.find(ticket);
  if (it == risposte_.end()) return std::nullopt;
  return it->second;
}

void ServerMenu::SimulaErrore(const std::string& operazione, long numero, const std::string& descrizione) {
  std::lock_guard<std::recursive_mutex> l(m_);
  guasti_[operazione] = {numero, descrizione};
}

long ServerMenu::ComandoPrimaDellaRisposta(const std::string& operazione, const std::string& comando) {
  std::lock_guard<std::recursive_mutex> l(m_);
  const long t = ++prossimoTicket_;
  risposte_[t] = std::nullopt;
  primaDi_[operazione] = {t, comando};
  return t;
}

std::vector<std::string> ServerMenu::Eventi() const {
  std::lock_guard<std::recursive_mutex> l(m_);
  return eventi_;
}

std::vector<std::string> ServerMenu::Elenco() const {
  std::lock_guard<std::recursive_mutex> l(m_);
  return ElencoNonProtetto();
}

std::vector<std::string> ServerMenu::ElencoNonProtetto() const {
  std::vector<std::string> righe;
  for (const auto& l : lanci_) {
    bool connesso = false;
    std::string caption;
    for (const auto& c : conn_)
      if (c->programma && !c->chiuso && !c->disconnesso && c->finestra == l->finestra && !l->stampa) {
        connesso = true;
        caption = c->caption;
      }
    const bool vivo = l->pid > 0 && !l->terminato;
    if (!connesso && !vivo) continue;
    std::string r = (l->stampa ? std::string("stampa") : l->finestra) + "\t" + l->chiave + "\t" +
                    std::to_string(l->pidConnesso ? l->pidConnesso : l->pid) + "\t" +
                    (connesso || l->connesso ? "connesso" : "in avvio");
    if (!caption.empty()) r += "\t" + caption;
    righe.push_back(r);
  }
  return righe;
}

std::vector<std::string> ServerInAscolto() {
  std::vector<std::string> ids;
  const std::string dir = CartellaRuntime();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return ids;
  const std::string prefisso = "velnor-menu-", suffisso = ".sock";
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.size() <= prefisso.size() + suffisso.size() || n.rfind(prefisso, 0) != 0 ||
        n.substr(n.size() - suffisso.size()) != suffisso)
      continue;
    std::string id = n.substr(prefisso.size(), n.size() - prefisso.size() - suffisso.size());
    int fd = ConnettiSocket(id);
    if (fd < 0) continue;
    ::close(fd);
    ids.push_back(id);
  }
  ::closedir(d);
  return ids;
}

menu::ValoreMenu RichiestaAlServer(const std::string& idMenu, const std::string& operazione,
                                   std::vector<menu::ValoreMenu> argomenti, int attesaSecondi) {
  int fd = ConnettiSocket(idMenu);
  if (fd < 0) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::NessunMenuInAscolto, {idMenu}));
  Canale c;
  c.Apri(fd);
  Frame q;
  q.tipo = 'Q';
  q.numero = 1;
  q.operazione = operazione;
  q.valori = std::move(argomenti);
  c.Invia(q);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(attesaSecondi);
  while (std::chrono::steady_clock::now() < fine) {
    pollfd p{c.Fd(), POLLIN, 0};
    ::poll(&p, 1, 200);
    const bool aperto = c.Leggi();
    while (auto f = c.Prossimo()) {
      // Number 0: the server could not take the request at all.
      if (f->tipo == 'R' && f->numero == 0 && f->operazione == "ERR") vb::Solleva(f->errore, f->descrizione);
      if (f->tipo == '?' && f->operazione == "R" && f->numero == 1)
        vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::RispostaMenu, {f->descrizione}));
      if (f->tipo != 'R' || f->numero != 1) continue;
      if (f->operazione == "ERR") vb::Solleva(f->errore, f->descrizione);
      return f->valori.empty() ? menu::ValoreMenu() : f->valori.front();
    }
    if (!aperto) vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::MenuHaChiuso));
  }
  vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgServerMenu::MenuNonRisponde));
}

// A program opening the company has SQLite read the whole schema, some
// 6 MB of heap in small blocks, and Qt's start as much again. On a virtual
// machine each page touched for the first time costs tens of microseconds,
// and 4 KB pages made the start's faults a third of its processor time:
// in 2 MB pages the start takes about half the faults (`ddt-db sql` on the
// demo company 2,255 faults and 71-78 ms of CPU in 4 KB pages, about 1,000
// and 36-56 ms in huge ones). The C library reads this only as a program
// starts, hence here. A kernel with huge pages off ignores the advice; a
// value the user set for this tunable is kept.
std::vector<std::string> AmbienteDelProgramma(std::vector<std::string> ambiente) {
  constexpr std::string_view kNome = "GLIBC_TUNABLES=";
  constexpr std::string_view kGrandi = "glibc.malloc.hugetlb=1";
  for (auto& v : ambiente) {
    if (v.compare(0, kNome.size(), kNome) != 0) continue;
    if (v.find("glibc.malloc.hugetlb=") != std::string::npos) return ambiente;
    if (v.size() > kNome.size()) v += ':';
    v += kGrandi;
    return ambiente;
  }
  ambiente.push_back(std::string(kNome) + std::string(kGrandi));
  return ambiente;
}

}  // namespace menu
