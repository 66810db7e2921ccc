// A server that stops answering while the socket stays open (a network
// that swallows packets, a machine frozen halfway): the driver would wait
// for its answer for ever, and the program with it. Neither the server's
// timeouts (they never run on a server that does not hear us) nor TCP
// keepalives (they only probe a connection with nothing outstanding, and a
// peer's kernel answers them whatever its program does) end that wait.
//
// A thread of the process watches the socket of every connection: when a
// call has waited on the server and nothing has come back for longer than
// the limit, it shuts the socket down. The
// driver's wait then ends as it does on a cut network, and the connection
// is lost and taken up again as any other; the connection knows the loss
// was a silence and says so.
#include <poll.h>
#include <dirent.h>
#include <pthread.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dati/AttesaAzione.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreOdbc_Interno.h"

namespace dati::odbc {

namespace {

constexpr int kSilenzioPredefinitoMs = 20000;

// -1: not set yet, read from the environment at first use.
std::atomic<int> gSilenzioMs{-1};

int LimiteSilenzio() {
  int ms = gSilenzioMs.load();
  if (ms >= 0) return ms;
  ms = kSilenzioPredefinitoMs;
  if (const char* v = std::getenv("DDT_SILENZIO_SERVER_MS"); v && *v) {
    char* fine = nullptr;
    const long n = std::strtol(v, &fine, 10);
    if (fine && *fine == '\0' && n > 0 && n <= 3600000) ms = static_cast<int>(n);
  }
  int atteso = -1;
  gSilenzioMs.compare_exchange_strong(atteso, ms);
  return gSilenzioMs.load();
}

// The user's action under way (0: none), and the servers an action gave
// up: until when the rest of that action may wait on each. Written by the
// program's thread, read by the watching one too.
std::atomic<unsigned long> gAzione{0};
std::atomic<bool> gInAzione{false};
// When the window last answered the user within the action under way (its
// key, or the user's answer to a message of it), on the steady clock.
std::atomic<std::chrono::steady_clock::rep> gInizioAzione{0};
std::chrono::steady_clock::time_point InizioAzione() {
  return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(gInizioAzione.load()));
}
void ImpostaInizioAzione(std::chrono::steady_clock::time_point t) { gInizioAzione = t.time_since_epoch().count(); }
struct Resa {
  unsigned long azione;
  std::chrono::steady_clock::time_point scadenza;
  // When that action ended (none while it runs): a timer it armed, firing
  // right after, goes on with its wait.
  std::optional<std::chrono::steady_clock::time_point> fine;
  // Lent by `azione` to the timer's step under way (SeguitoAzione): given
  // back when a step of another timer follows in the same event.
  unsigned long prestataDa = 0;
};
std::mutex gReseMutex;
std::map<std::string, Resa>& Rese() {
  // Never freed: connections held by globals may close after the statics.
  static auto* r = new std::map<std::string, Resa>();
  return *r;
}

// The process's open descriptors that are sockets, with their inodes.
SocketAperti Socket() {
  SocketAperti out;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return out;
  while (const dirent* e = readdir(d)) {
    char* fine = nullptr;
    const long fd = std::strtol(e->d_name, &fine, 10);
    if (fine == e->d_name || *fine != '\0' || fd == dirfd(d)) continue;
    struct stat s{};
    if (fstat(static_cast<int>(fd), &s) == 0 && S_ISSOCK(s.st_mode))
      out.insert({static_cast<int>(fd), static_cast<unsigned long long>(s.st_ino)});
  }
  closedir(d);
  return out;
}

int PortaRemota(int fd) {
  sockaddr_storage a{};
  socklen_t l = sizeof a;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &l) != 0) return -1;
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// The watching thread and the sockets it watches. Made once and never
// destroyed: connections held by globals may close after the static
// objects of the process have gone.
class Guardiano {
 public:
  static Guardiano& Istanza() {
    static Guardiano* g = new Guardiano();
    return *g;
  }

  void Aggiungi(Vigilanza* v) {
    std::lock_guard<std::mutex> l(m_);
    vigilate_.push_back(v);
    if (!avviato_) {
      avviato_ = true;
      std::thread([this] { Giro(); }).detach();
    }
    cv_->notify_all();
  }
  void Togli(Vigilanza* v) {
    std::lock_guard<std::mutex> l(m_);
    std::erase(vigilate_, v);
  }
  std::mutex& Mutex() { return m_; }

 private:
  // A process forked from this one without a new program (the tests'
  // second programs) gets the mutex and the condition as they stood: held
  // or waited on by the watching thread, which the child does not have,
  // they would hold the child's first connection for ever. The fork waits
  // for the mutex; the child starts with a condition of its own, no
  // connection of the parent's watched (their sockets are the parent's
  // too: a shutdown would cut them) and its own thread at its first one.
  Guardiano() {
    pthread_atfork(
        [] {
          MutexCollegamenti().lock();
          Istanza().m_.lock();
        },
        [] {
          Istanza().m_.unlock();
          MutexCollegamenti().unlock();
        },
        [] {
          MutexCollegamenti().unlock();
          Guardiano& g = Istanza();
          g.cv_ = new std::condition_variable();  // the parent's may name waiters gone
          g.vigilate_.clear();
          g.avviato_ = false;
          g.m_.unlock();
        });
  }

  // How long the server has said nothing to a call waiting on it, in ms:
  // since the call began or the last data came, whichever is later (a
  // call that reads a long answer is not silent). A socket that tells no
  // times counts from the call's start.
  static long Silenzio(const Vigilanza& v, std::chrono::steady_clock::time_point ora) {
    const long daChiamata =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(ora - v.da_).count());
    tcp_info t{};
    socklen_t l = sizeof t;
    if (getsockopt(v.fd_, IPPROTO_TCP, TCP_INFO, &t, &l) != 0) return daChiamata;
    return std::min(daChiamata, static_cast<long>(t.tcpi_last_data_recv));
  }

  void Giro() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      if (vigilate_.empty()) {
        cv_->wait(l);
        continue;
      }
      const int limite = LimiteSilenzio();
      // An action that has already waited in vain for another session's
      // lock has spent its wait: a server silent after it is given up
      // within the quarter, so that the window answers once within the limit.
      const int limiteQui = ScadenzaSilenzio(kChiaveBlocchi) ? std::min(limite, CodaSilenzioMs()) : limite;
      // Woken when the first call may be due, not a turn later: the window's
      // time to answer is counted to the millisecond (and never sooner
      // than a millisecond from now, while an answer still streams in).
      const auto adesso = std::chrono::steady_clock::now();
      auto sveglia = adesso + std::chrono::milliseconds(std::clamp(limite / 10, 20, 500));
      for (const Vigilanza* v : vigilate_) {
        if (v->fd_ < 0 || v->scaduta_ || v->inAttesa_ == 0) continue;
        sveglia = std::min(sveglia, adesso + std::chrono::milliseconds(std::max(1L, limiteQui - Silenzio(*v, adesso))));
        if (const auto scadenza = ScadenzaSilenzio(v->chiave_))
          sveglia = std::min(sveglia, std::max(*scadenza, adesso + std::chrono::milliseconds(1)));
      }
      cv_->wait_until(l, sveglia);
      const auto ora = std::chrono::steady_clock::now();
      for (Vigilanza* v : vigilate_) {
        // A connect's socket may have been closed by the driver (a
        // handshake it began again on a new socket), and its number taken
        // by another socket: only one to the server is shut, and the
        // connect's new one is looked for again.
        if (v->cerca_ && v->fd_ >= 0 && PortaRemota(v->fd_) != v->porta_) v->fd_ = -1;
        if (v->cerca_ && v->fd_ < 0) Trova(*v);
        if (v->fd_ < 0 || v->scaduta_ || v->inAttesa_ == 0) continue;
        const auto scadenza = ScadenzaSilenzio(v->chiave_);
        if (Silenzio(*v, ora) >= limiteQui || (scadenza && ora >= *scadenza)) {
          v->scaduta_ = true;
          v->tagliata_ = ora;
          shutdown(v->fd_, SHUT_RDWR);
        }
      }
    }
  }

  // Under m_: a connect's socket, once it shows, taken as the one watched;
  // none yet, or more than one not watched already, nothing yet.
  void Trova(Vigilanza& v) {
    int trovato = -1;
    for (const auto& aperto : Socket()) {
      const int fd = aperto.first;
      if (v.prima_.count(aperto) || PortaRemota(fd) != v.porta_) continue;
      if (std::any_of(vigilate_.begin(), vigilate_.end(), [fd](const Vigilanza* a) { return a->fd_ == fd; }))
        continue;
      if (trovato >= 0) return;
      trovato = fd;
    }
    v.fd_ = trovato;
  }

  std::mutex m_;
  std::condition_variable* cv_ = new std::condition_variable();  // never freed, as the watcher itself
  std::vector<Vigilanza*> vigilate_;
  bool avviato_ = false;
};

}  // namespace

int LimiteSilenzioMs() { return LimiteSilenzio(); }

std::mutex& MutexCollegamenti() {
  // Never freed, as the watcher.
  static auto* m = new std::mutex();
  return *m;
}

int CodaSilenzioMs() {
  const int limite = LimiteSilenzio();
  return std::max(limite / 4, std::min(limite / 2, 1000));
}

void SilenzioTrovato(const std::string& chiave, std::optional<std::chrono::steady_clock::time_point> quando) {
  if (!gInAzione.load()) return;
  const unsigned long azione = gAzione.load();
  // Counted from the give-up itself, not from when the program's thread,
  // held back by a loaded machine, came to see it.
  const auto ora = std::chrono::steady_clock::now();
  const auto taglio = quando && *quando <= ora ? *quando : ora;
  const auto scadenza = dati::ScadenzaDopoSilenzio(InizioAzione(), taglio, LimiteSilenzio(), CodaSilenzioMs());
  std::lock_guard<std::mutex> l(gReseMutex);
  auto it = Rese().find(chiave);
  // The first call that gave the server up sets the action's deadline.
  if (it != Rese().end() && it->second.azione == azione) return;
  Rese()[chiave] = {azione, scadenza, {}};
}

void ServerRisponde(const std::string& chiave) {
  std::lock_guard<std::mutex> l(gReseMutex);
  Rese().erase(chiave);
}

void AttesaBloccoTrovata() { SilenzioTrovato(kChiaveBlocchi); }

int AttesaBloccoMs(int attesa) {
  // 0 is the server's "for ever": never longer than half the limit, so that
  // a statement waiting for a lock always answers before the watching
  // thread would take its server for silent.
  const int meta = std::max(LimiteSilenzio() / 2, 1);
  return attesa > 0 ? std::min(attesa, meta) : meta;
}

int AttesaBloccoOraMs(const std::string& chiave, int attesa) {
  int ms = std::max(attesa, 1);
  const auto ora = std::chrono::steady_clock::now();
  auto entro = [&](const std::optional<std::chrono::steady_clock::time_point>& scadenza, int quota) {
    if (!scadenza) return;
    const long resta =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(*scadenza - ora).count());
    ms = static_cast<int>(std::clamp<long>(std::min<long>(resta, quota), 1, ms));
  };
  // Within the action that already waited for a lock in vain, or gave its
  // server up: what is left of its wait, in shorter turns than the quarter
  // the watching thread then allows a call.
  entro(ScadenzaSilenzio(kChiaveBlocchi), CodaSilenzioMs() / 2);
  entro(ScadenzaSilenzio(chiave), CodaSilenzioMs() / 2);
  return ms;
}

std::optional<std::chrono::steady_clock::time_point> ScadenzaSilenzio(const std::string& chiave) {
  if (chiave.empty() || !gInAzione.load()) return std::nullopt;
  const unsigned long azione = gAzione.load();
  std::lock_guard<std::mutex> l(gReseMutex);
  const auto it = Rese().find(chiave);
  if (it == Rese().end() || it->second.azione != azione) return std::nullopt;
  return it->second.scadenza;
}

Vigilanza::~Vigilanza() { Lascia(); }

SocketAperti Vigilanza::Prima() { return Socket(); }

void Vigilanza::Segui(const SocketAperti& prima, int porta) {
  Lascia();
  // The connection's socket is the one the connect opened to the server's
  // port (another thread of the process may have opened sockets meanwhile,
  // to other ports). None found, or more than one: nothing is watched.
  int trovato = -1;
  for (const auto& aperto : Socket()) {
    const int fd = aperto.first;
    if (prima.count(aperto) || PortaRemota(fd) != porta) continue;
    if (trovato >= 0) return;
    trovato = fd;
  }
  if (trovato < 0) return;
  Guardiano& g = Guardiano::Istanza();
  {
    std::lock_guard<std::mutex> l(g.Mutex());
    fd_ = trovato;
    scaduta_ = false;
    // A call under way (one that connects again) is watched from here.
    da_ = std::chrono::steady_clock::now();
  }
  g.Aggiungi(this);
}

void Vigilanza::Entra() {
  const auto scadenza = ScadenzaSilenzio(chiave_);
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  if (inAttesa_++ > 0) return;
  da_ = std::chrono::steady_clock::now();
  // The action gave this server up and its time to wait on it is over:
  // the call fails at once, as on a server silent past the limit.
  if (scadenza && da_ >= *scadenza && fd_ >= 0 && !scaduta_) {
    scaduta_ = true;
    tagliata_ = da_;
    shutdown(fd_, SHUT_RDWR);
  }
}

int Vigilanza::Sospendi() {
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  return std::exchange(inAttesa_, 0);
}

void Vigilanza::Riprendi(int chiamate) {
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  inAttesa_ += chiamate;
  if (inAttesa_ > 0) da_ = std::chrono::steady_clock::now();
}

void Vigilanza::Esci() {
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  if (inAttesa_ > 0) --inAttesa_;
}

void Vigilanza::InConnessione(const SocketAperti& prima, int porta) {
  Lascia();
  Guardiano& g = Guardiano::Istanza();
  {
    std::lock_guard<std::mutex> l(g.Mutex());
    cerca_ = true;
    prima_ = prima;
    porta_ = porta;
    scaduta_ = false;
    da_ = std::chrono::steady_clock::now();
  }
  g.Aggiungi(this);
}

void Vigilanza::Lascia() {
  Guardiano& g = Guardiano::Istanza();
  {
    // The watching thread sets the socket of a connect under way.
    std::lock_guard<std::mutex> l(g.Mutex());
    if (fd_ < 0 && !cerca_) return;
  }
  g.Togli(this);
  std::lock_guard<std::mutex> l(g.Mutex());
  fd_ = -1;
  cerca_ = false;
}

bool Vigilanza::Caduta() const {
  int fd;
  {
    std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
    if (scaduta_) return true;
    if (inAttesa_ > 0) return false;
    fd = fd_;
  }
  if (fd < 0) return false;
  // An idle session gets nothing from the server but its end (the notice
  // of a session ended, or the socket closed).
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool Vigilanza::Scaduta() const {
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  return scaduta_;
}

std::optional<std::chrono::steady_clock::time_point> Vigilanza::Tagliata() const {
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  if (!scaduta_) return std::nullopt;
  return tagliata_;
}

void Vigilanza::Taglia() {
  std::lock_guard<std::mutex> l(Guardiano::Istanza().Mutex());
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

}  // namespace dati::odbc

namespace dati {

void InizioAzioneUtente() {
  odbc::ImpostaInizioAzione(std::chrono::steady_clock::now());
  const unsigned long azione = ++odbc::gAzione;
  odbc::gInAzione = true;
  // A company file held is waited for once per action too.
  AttesaFileInizioAzione(azione);
}

std::chrono::steady_clock::time_point ScadenzaDopoSilenzio(std::chrono::steady_clock::time_point inizio,
                                                           std::chrono::steady_clock::time_point taglio,
                                                           int limiteMs, int codaMs) {
  using std::chrono::milliseconds;
  const auto coda = milliseconds(std::max(codaMs, 0));
  // What the window may still take from the user's key, a fifth of the
  // quarter kept for the action's own message after its last wait.
  const auto entro = inizio + milliseconds(std::max(limiteMs, 0)) + coda - coda / 5;
  // The login that learns what became of the action is left a second (a
  // login on a machine under load), the quarter at the most.
  const auto minimo = std::min(coda, milliseconds(1000));
  return std::min(taglio + coda, std::max(entro, taglio + minimo));
}

void FineAzioneUtente() {
  odbc::gInAzione = false;
  AttesaFileFineAzione();
  // What the action gave up is tried again by the next one (its entries no
  // longer match), unless that is a step the action left to a timer.
  const unsigned long azione = odbc::gAzione.load();
  const auto ora = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> l(odbc::gReseMutex);
  for (auto& [chiave, resa] : odbc::Rese())
    if (resa.azione == azione) {
      resa.fine = ora;
      resa.prestataDa = 0;
    }
}

unsigned long AzioneInCorso() { return odbc::gInAzione.load() ? odbc::gAzione.load() : 0; }

void SeguitoAzione(unsigned long armataDa) {
  if (!odbc::gInAzione.load()) return;
  AttesaFileSeguito(armataDa, std::chrono::milliseconds(odbc::CodaSilenzioMs()));
  const unsigned long azione = odbc::gAzione.load();
  const auto ora = std::chrono::steady_clock::now();
  const auto coda = std::chrono::milliseconds(odbc::CodaSilenzioMs());
  std::lock_guard<std::mutex> l(odbc::gReseMutex);
  for (auto& [chiave, resa] : odbc::Rese()) {
    // What the step before in this event took over is not this one's.
    if (resa.azione == azione && resa.prestataDa != 0) {
      resa.azione = resa.prestataDa;
      resa.prestataDa = 0;
    }
    // Only the action that armed this timer, and only when it has just
    // ended: a timer it armed an hour ago tries the server as any new action.
    if (armataDa != 0 && armataDa != azione && resa.azione == armataDa && resa.fine && ora - *resa.fine <= coda) {
      resa.azione = azione;
      resa.prestataDa = armataDa;
    }
  }
}

void RispostaUtente() {
  if (!odbc::gInAzione.load()) return;
  AttesaFileRisposta();
  const unsigned long azione = odbc::gAzione.load();
  // The deadline was taken from the clock: without this, a message read
  // longer than the quarter would leave every later call of the action
  // failing at once, the server back or not. The window has answered: the
  // action's time to answer again counts from now.
  const auto ora = std::chrono::steady_clock::now();
  odbc::ImpostaInizioAzione(ora);
  const auto scadenza = ora + std::chrono::milliseconds(odbc::CodaSilenzioMs());
  std::lock_guard<std::mutex> l(odbc::gReseMutex);
  for (auto& [chiave, resa] : odbc::Rese())
    if (resa.azione == azione) resa.scadenza = std::max(resa.scadenza, scadenza);
}

void ImpostaSilenzioServerMs(int ms) { odbc::gSilenzioMs.store(std::max(ms, 1)); }
int SilenzioServerMs() { return odbc::LimiteSilenzio(); }
int CodaSilenzioServerMs() { return odbc::CodaSilenzioMs(); }

}  // namespace dati
