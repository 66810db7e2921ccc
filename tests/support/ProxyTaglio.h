#pragma once
// A cable between the program and the PostgreSQL test server that can be
// cut: a thread of the test process listens on 127.0.0.1 (a port of its
// own), forwards every connection to the server byte for byte both ways and
// counts the messages the program sends (a type byte and a 4-byte length
// each; the untyped packets that open a connection are not counted). Armed
// with N, it lets the program's Nth message reach the server and then cuts
// every connection at once, as a network that goes away: the program reads
// the end of its connections, the server reads the end of the messages it
// got (so a COMMIT that was the Nth message is done by the server, and its
// answer never reaches the program). Connections opened after the cut are
// forwarded again, uncounted until the next arming. The test connects
// through it by the connect text's PORT= (`Connessione`).
//
// Armed for silence instead (`ArmaSilenzio`), the network goes silent
// after the Nth message rather than away: the server gets that message,
// and from then on nothing is forwarded either way while every socket
// stays open, those of connections opened meanwhile too (the program hears
// nothing, not even an end). The silence lasts until the test ends it
// (`Riprendi`, or the next arming), until the program gives a silent
// connection up when so armed, or for at most the time given; the
// connections it met do not outlive it: the server's ends are closed once
// the server has done what it got, as at a cut, and the program's after.
//
// Armed with a task instead (`ArmaAlMessaggio`), nothing is cut: the task
// runs as the Nth message begins, before it goes (the server ending the
// program's sessions, say), and what the server said then reaches the
// program first; `ArmaDopoMessaggio` runs it once the Nth message has gone
// (another session taking the rows the next message needs).
//
// An SSL or GSS encryption request is answered "no" by the proxy itself:
// the messages must stay readable to be counted.
//
// The program's presence (platform/dati/Presenza.h) has a session of its
// own, whose startup names it ("ddt-presenza"): forwarded, cut and
// silenced as the others, but its messages are not counted. They come on
// their own clock (a renewal every so often, the presence taken up again
// after a cut), and a count that moved with them would cut the program's
// work at another point each run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace prova {

class ProxyTaglio {
 public:
  // `portaServer`: the test server's port on 127.0.0.1.
  explicit ProxyTaglio(int portaServer) : portaServer_(portaServer) {
    ascolto_ = socket(AF_INET, SOCK_STREAM, 0);
    if (ascolto_ < 0) throw std::runtime_error("proxy: socket");
    const int si = 1;
    setsockopt(ascolto_, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(ascolto_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ascolto_, 64) != 0)
      throw std::runtime_error("proxy: bind/listen");
    socklen_t l = sizeof a;
    getsockname(ascolto_, reinterpret_cast<sockaddr*>(&a), &l);
    porta_ = ntohs(a.sin_port);
    if (pipe(sveglia_) != 0) throw std::runtime_error("proxy: pipe");
    thread_ = std::thread([this] { Giro(); });
  }
  ~ProxyTaglio() {
    fine_ = true;
    Sveglia();
    thread_.join();
    for (auto& c : coppie_) Chiudi(*c);
    close(ascolto_);
    close(sveglia_[0]);
    close(sveglia_[1]);
  }
  ProxyTaglio(const ProxyTaglio&) = delete;
  ProxyTaglio& operator=(const ProxyTaglio&) = delete;

  int Porta() const { return porta_; }

  // The connect text that reaches the server through the proxy.
  std::string Connessione(const std::string& testo) const {
    std::string out;
    bool fatto = false;
    size_t i = 0;
    while (i <= testo.size()) {
      size_t j = testo.find(';', i);
      if (j == std::string::npos) j = testo.size();
      std::string parte = testo.substr(i, j - i);
      std::string chiave = parte.substr(0, parte.find('='));
      for (char& ch : chiave) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (chiave == "PORT") {
        parte = "PORT=" + std::to_string(porta_);
        fatto = true;
      } else if (chiave == "SERVER" || chiave == "SERVERNAME") {
        parte = parte.substr(0, parte.find('=') + 1) + "127.0.0.1";
      }
      if (!parte.empty()) out += (out.empty() ? "" : ";") + parte;
      i = j + 1;
    }
    if (!fatto) out += ";PORT=" + std::to_string(porta_);
    return out;
  }

  // Counting starts again from 0; with n > 0 the connections are cut right
  // after the nth message from now; 0 only counts. With restaGiu the
  // network stays down after the cut: new connections are refused until the
  // next arming.
  void Arma(long n, bool restaGiu = false) {
    std::lock_guard<std::mutex> g(m_);
    FineSilenzio();
    silenzioA_ = 0;
    alMessaggioA_ = 0;
    alMessaggio_ = nullptr;
    alTesto_.clear();
    azioneA_ = 0;
    azione_ = nullptr;
    cercato_.clear();
    silenzioCercato_ = false;
    inizioSilenzio_ = {};
    contati_ = 0;
    taglioA_ = n;
    restaGiu_ = restaGiu;
    giu_ = false;
    tagliato_ = false;
    alTaglio_.clear();
    alCommit_ = false;
    commit_.clear();
  }
  // Counting starts again from 0; the connections are cut right after the
  // `poi`th message following the first one whose first bytes hold `testo`
  // (that one itself when 0): a point named by what the program sends, for
  // a program whose count before it varies (a window on a desktop reads
  // again what the window manager's timing makes it read). The network
  // comes back at once.
  void ArmaDopo(const std::string& testo, long poi = 0) {
    Arma(0);
    std::lock_guard<std::mutex> g(m_);
    cercato_ = testo;
    dopoCercato_ = poi;
  }
  // Counting starts again from 0; the network goes silent right after the
  // nth message from now, for `perMs` at most.
  // With `finoAllaResa` the network answers again as soon as the program
  // gives a silent connection up (shuts its end), as a network back at once
  // after a cut; without, it stays silent until the test ends it.
  void ArmaSilenzio(long n, bool finoAllaResa = false, int perMs = 60000) {
    Arma(0);
    std::lock_guard<std::mutex> g(m_);
    silenzioA_ = n;
    perMs_ = perMs;
    finoAllaResa_ = finoAllaResa;
  }
  // The same by name: ArmaSilenzio(n, {.perMs = 30000}).
  struct OpzSilenzio {
    bool finoAllaResa = false;
    int perMs = 60000;
  };
  void ArmaSilenzio(long n, const OpzSilenzio& o) { ArmaSilenzio(n, o.finoAllaResa, o.perMs); }
  // As ArmaSilenzio, the network going silent right after the `poi`th
  // message following the first one whose first bytes hold `testo` (that
  // one itself when 0), as ArmaDopo names its cut.
  void ArmaSilenzioDopo(const std::string& testo, long poi, bool finoAllaResa = false, int perMs = 60000) {
    ArmaSilenzio(0, finoAllaResa, perMs);
    std::lock_guard<std::mutex> g(m_);
    cercato_ = testo;
    dopoCercato_ = poi;
    silenzioCercato_ = true;
  }
  // Counting starts again from 0; right after the nth message from now has
  // gone to the server, `f` runs on the proxy's thread, the network
  // untouched: what another session does to the server from that moment
  // (it must not wait on the program, whose next message waits for it).
  // Tagliato() then tells the point was met.
  void ArmaDopoMessaggio(long n, std::function<void()> f) {
    Arma(0);
    std::lock_guard<std::mutex> g(m_);
    alMessaggioA_ = n;
    alMessaggio_ = std::move(f);
  }
  // As ArmaDopoMessaggio, `f` running once the first message whose first
  // bytes hold `testo` has gone: a point named by what the program sends.
  void ArmaDopoMessaggioCon(const std::string& testo, std::function<void()> f) {
    Arma(0);
    std::lock_guard<std::mutex> g(m_);
    alTesto_ = testo;
    alMessaggio_ = std::move(f);
  }
  // Counting starts again from 0; as the program's nth message from now
  // begins, before any of it goes to the server, `f` runs on the proxy's
  // thread, and nothing is cut: what `f` has the server do (end the
  // program's sessions, say) is what that message meets, and what the
  // server said then reaches the program first. `Tagliato` and `Disarma`
  // then tell that point as they tell a cut (never at a commit: the
  // message did not go).
  void ArmaAlMessaggio(long n, std::function<void()> f) {
    Arma(0);
    std::lock_guard<std::mutex> g(m_);
    azioneA_ = n;
    azione_ = std::move(f);
  }
  // Run on the proxy's thread as soon as the network goes silent (it must
  // not wait on the program): what the test does while the program waits.
  void AlSilenzio(std::function<void()> f) {
    std::lock_guard<std::mutex> g(m_);
    alSilenzio_ = std::move(f);
  }
  // Run on the proxy's thread at a cut, once the server has ended the
  // sessions it cut and before the program reads the end of its own (it
  // must not wait on the program): what the server is like when the
  // program connects again (closed to new connections, say).
  void AlTaglio(std::function<void()> f) {
    std::lock_guard<std::mutex> g(m_);
    alTaglioF_ = std::move(f);
  }
  // When the last silence began (the epoch's time when none did since the
  // last arming).
  std::chrono::steady_clock::time_point InizioSilenzio() const {
    std::lock_guard<std::mutex> g(m_);
    return inizioSilenzio_;
  }
  // The silence, if any, ends: what the program opens from now on is
  // forwarded, what the silence met is closed.
  void Riprendi() {
    std::lock_guard<std::mutex> g(m_);
    FineSilenzio();
  }
  // With `si`, the connections opened from now on are taken and never
  // answered, those already open going on as before: a server that takes
  // no new session in time (too busy to start one), the network whole.
  void MutaNuove(bool si) {
    std::lock_guard<std::mutex> g(m_);
    muteNuove_ = si;
  }
  // With `si`, the connections opened from now on are refused (closed as
  // soon as taken), those open going on: a server stopped or starting again
  // after a restart, its port not open. Until Giu(false) or the next arming.
  // Safe from a task the proxy runs (ArmaAlMessaggio).
  void Giu(bool si) {
    std::lock_guard<std::mutex> g(m_);
    giu_ = si;
  }
  // With `si`, a session the program opens for its presence
  // ("ddt-presenza") is closed as it starts, its other sessions going on:
  // the presence that cannot be taken again while the program works.
  void RifiutaPresenza(bool si) { rifiutaPresenza_ = si; }
  // The network is silent now.
  bool Silenzioso() const {
    std::lock_guard<std::mutex> g(m_);
    return silenzioso_;
  }
  // Messages the program sent since the last arming.
  long Contati() const {
    std::lock_guard<std::mutex> g(m_);
    return contati_;
  }
  // The type and the first bytes (printable ones) of the last message
  // counted: at a cut, the message the server got last.
  std::string UltimoMessaggio() const {
    std::lock_guard<std::mutex> g(m_);
    return ultimo_;
  }
  // The numbers of the COMMITs among the messages counted since the last
  // arming: the points where only the answer can be lost.
  std::vector<long> Commit() const {
    std::lock_guard<std::mutex> g(m_);
    return commit_;
  }
  // The last message the server got before the cut ("" before any cut).
  std::string MessaggioAlTaglio() const {
    std::lock_guard<std::mutex> g(m_);
    return alTaglio_;
  }
  // The message the server got last before the cut held a COMMIT (alone or
  // after the writes it ends): only its answer was lost.
  bool TaglioAlCommit() const {
    std::lock_guard<std::mutex> g(m_);
    return alCommit_;
  }
  // What the last arming met, read once the action is over: whether the
  // cut took place, the message the server got last before it, and whether
  // that held a COMMIT. The proxy then only counts again.
  struct Taglio {
    bool avvenuto = false;
    std::string ultimo;
    bool alCommit = false;
  };
  Taglio Disarma() {
    Taglio t{Tagliato(), MessaggioAlTaglio(), TaglioAlCommit()};
    Arma(0);
    return t;
  }
  // Waits until every connection the program opened through the proxy is
  // closed and all it sent is counted: the last messages of a program that
  // ends (the goodbye of each connection) reach the proxy after the program
  // went on. False when some connection is still open after `ms` and as
  // many looks as an idle machine gives in that time (a loaded one gives
  // them late, and stretches the limit with it).
  bool AttendiChiuse(int ms = 10000) const {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    long giri = 0;
    while (aperte_.load() > 0) {
      if (std::chrono::steady_clock::now() > fine && giri > ms / 2) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ++giri;
    }
    return true;
  }
  // How many connections go through the proxy now.
  long Aperte() const { return aperte_.load(); }
  // Until at most `n` connections go through it (those closed since gone
  // through the proxy, their last messages with them): false when more are
  // still open after `ms`.
  bool AttendiAperte(long n, int ms = 10000) const {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (aperte_.load() > n) {
      if (std::chrono::steady_clock::now() > fine) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The cut took place since the last arming.
  bool Tagliato() const {
    std::lock_guard<std::mutex> g(m_);
    return tagliato_;
  }

 private:
  // One connection of the program and its own to the server. The program's
  // side is read message by message: `testata` gathers the 5 bytes (type and
  // length) or, before the first typed message, the 4-byte length of an
  // untyped packet, `resto` counts the bytes of the current message still to
  // come.
  struct Coppia {
    int cliente = -1;
    int server = -1;
    bool avviata = false;  // the startup packet went: typed messages follow
    std::string testata;
    uint64_t resto = 0;
    std::string pacchetto;  // an untyped packet, kept whole to look at its code
    char tipo = 0;          // the current message's type
    std::string inizio;     // its first bytes, for the test's report
    std::string coda;       // its last bytes: a COMMIT sent after the writes it ends
    bool serverChiuso = false;  // the server closed its end (Riversa): the program's waits for the program
    bool muta = false;  // met by a silence: nothing goes through, until it is closed
    bool presenza = false;  // the program's presence session: not counted
  };

  // The application name a startup packet (after its length) gives, "" none.
  static std::string NomeApplicazione(const std::string& pacchetto) {
    size_t i = 4;
    while (i < pacchetto.size() && pacchetto[i] != '\0') {
      const size_t fineChiave = pacchetto.find('\0', i);
      if (fineChiave == std::string::npos) break;
      const size_t fineValore = pacchetto.find('\0', fineChiave + 1);
      if (fineValore == std::string::npos) break;
      if (pacchetto.compare(i, fineChiave - i, "application_name") == 0)
        return pacchetto.substr(fineChiave + 1, fineValore - fineChiave - 1);
      i = fineValore + 1;
    }
    return {};
  }

  static void Chiudi(Coppia& c) {
    if (c.cliente >= 0) close(c.cliente);
    if (c.server >= 0) close(c.server);
    c.cliente = c.server = -1;
  }

  std::atomic<bool> rifiutaPresenza_{false};

  void Sveglia() {
    const char x = 'x';
    if (write(sveglia_[1], &x, 1) < 0) {
      // The loop wakes up at its next poll timeout anyway.
    }
  }

  static bool ScriviTutto(int fd, const char* p, size_t n) {
    while (n > 0) {
      const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
      if (w <= 0) return false;
      p += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  }

  void Accetta() {
    const int c = accept(ascolto_, nullptr, nullptr);
    if (c < 0) return;
    {
      std::lock_guard<std::mutex> g(m_);
      if (giu_) {
        close(c);
        return;
      }
      if (silenzioso_ || muteNuove_) {
        // Taken and never answered, as a network that lets nothing through.
        auto coppia = std::make_unique<Coppia>();
        coppia->cliente = c;
        coppia->muta = true;
        coppie_.push_back(std::move(coppia));
        aperte_ = static_cast<int>(coppie_.size());
        return;
      }
    }
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(portaServer_));
    if (s < 0 || connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      if (s >= 0) close(s);
      close(c);
      return;
    }
    const int si = 1;
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);
    auto coppia = std::make_unique<Coppia>();
    coppia->cliente = c;
    coppia->server = s;
    coppie_.push_back(std::move(coppia));
    aperte_ = static_cast<int>(coppie_.size());
  }

  // The program's bytes: forwarded up to the end of the message that
  // reaches the count armed, then every connection cut.
  void DalCliente(Coppia& c) {
    char buf[65536];
    const ssize_t n = recv(c.cliente, buf, sizeof buf, 0);
    if (n <= 0) {
      Chiudi(c);
      return;
    }
    size_t i = 0;
    const size_t tot = static_cast<size_t>(n);
    while (i < tot) {
      if (!c.avviata) {
        // Untyped packet: its length, then its body (code first).
        while (c.testata.size() < 4 && i < tot) c.testata += buf[i++];
        if (c.testata.size() < 4) break;
        const uint32_t len = Lunghezza(c.testata.data());
        while (c.pacchetto.size() + 4 < len && i < tot) c.pacchetto += buf[i++];
        if (c.pacchetto.size() + 4 < len) break;
        const uint32_t codice = c.pacchetto.size() >= 4 ? Lunghezza(c.pacchetto.data()) : 0;
        if (codice == 80877103u || codice == 80877104u) {
          // SSL or GSS encryption asked: refused here, the program goes on in clear.
          const char no = 'N';
          ScriviTutto(c.cliente, &no, 1);
        } else {
          // A presence's session refused while asked (the server past its
          // connections for it alone).
          if (rifiutaPresenza_ && codice != 80877102u &&
              NomeApplicazione(c.pacchetto).rfind("ddt-presenza", 0) == 0) {
            Chiudi(c);
            return;
          }
          const std::string tutto = c.testata + c.pacchetto;
          if (!ScriviTutto(c.server, tutto.data(), tutto.size())) {
            Chiudi(c);
            return;
          }
          // A cancel request opens no session; anything else is the startup.
          if (codice != 80877102u) {
            c.avviata = true;
            c.presenza = NomeApplicazione(c.pacchetto).rfind("ddt-presenza", 0) == 0;
          }
        }
        c.testata.clear();
        c.pacchetto.clear();
        continue;
      }
      if (c.resto == 0) {
        // A task armed for the message beginning here runs before any of it goes.
        if (c.testata.empty() && !c.presenza && PrimaDelMessaggio(c)) return;
        // The message's type and length.
        const size_t inizio = i;
        while (c.testata.size() < 5 && i < tot) c.testata += buf[i++];
        if (!ScriviTutto(c.server, buf + inizio, i - inizio)) {
          Chiudi(c);
          return;
        }
        if (c.testata.size() < 5) break;
        c.resto = Lunghezza(c.testata.data() + 1) - 4;
        c.tipo = c.testata[0];
        c.inizio.clear();
        c.coda.clear();
        c.testata.clear();
        if (c.resto == 0 && !c.presenza && FineMessaggio(c)) return;
        continue;
      }
      const size_t prendi = static_cast<size_t>(std::min<uint64_t>(c.resto, tot - i));
      if (!ScriviTutto(c.server, buf + i, prendi)) {
        Chiudi(c);
        return;
      }
      if (c.inizio.size() < 160) c.inizio.append(buf + i, std::min<size_t>(prendi, 160 - c.inizio.size()));
      c.coda.append(buf + i, prendi);
      if (c.coda.size() > 32) c.coda.erase(0, c.coda.size() - 32);
      i += prendi;
      c.resto -= prendi;
      if (c.resto == 0 && !c.presenza && FineMessaggio(c)) return;
    }
  }

  // One whole message went to the server; true when that was the cut.
  bool FineMessaggio(Coppia& c) {
    bool muta = false;
    std::function<void()> alSilenzio, alTaglio, alMessaggio;
    {
      std::lock_guard<std::mutex> g(m_);
      ++contati_;
      ultimo_ = std::string(1, c.tipo) + ":";
      for (char ch : c.inizio) ultimo_ += std::isprint(static_cast<unsigned char>(ch)) ? ch : ' ';
      if (ultimo_.rfind("Q:COMMIT", 0) == 0) commit_.push_back(contati_);
      if (!cercato_.empty() && ultimo_.find(cercato_) != std::string::npos) {
        (silenzioCercato_ ? silenzioA_ : taglioA_) = contati_ + dopoCercato_;
        restaGiu_ = false;
        cercato_.clear();
      }
      // A commit alone, or at the end of the writes it travels with.
      const bool commit = ultimo_.find("COMMIT") != std::string::npos ||
                          (c.tipo == 'Q' && c.coda.find("COMMIT") != std::string::npos);
      if (!alTesto_.empty() && ultimo_.find(alTesto_) != std::string::npos) {
        alMessaggioA_ = contati_;
        alTesto_.clear();
      }
      if (alMessaggioA_ > 0 && contati_ == alMessaggioA_) {
        tagliato_ = true;
        alTaglio_ = ultimo_;
        alCommit_ = commit;
        alMessaggioA_ = 0;
        alMessaggio = std::move(alMessaggio_);
        alMessaggio_ = nullptr;
      }
      if (alMessaggio) {
        // Below, outside the lock: the network goes on.
      } else if (silenzioA_ > 0 && contati_ == silenzioA_) {
        tagliato_ = true;
        alTaglio_ = ultimo_;
        alCommit_ = commit;
        silenzioA_ = 0;
        silenzioso_ = true;
        inizioSilenzio_ = std::chrono::steady_clock::now();
        fineSilenzio_ = inizioSilenzio_ + std::chrono::milliseconds(perMs_);
        for (auto& k : coppie_) k->muta = true;
        alSilenzio = alSilenzio_;
        muta = true;
      } else {
        if (taglioA_ <= 0 || contati_ != taglioA_) return false;
        tagliato_ = true;
        giu_ = restaGiu_;
        alTaglio_ = ultimo_;
        alCommit_ = commit;
        taglioA_ = 0;
        alTaglio = alTaglioF_;
      }
    }
    if (alMessaggio) {
      alMessaggio();
      return false;
    }
    if (!muta) {
      Taglia(false, alTaglio);
    } else if (alSilenzio) {
      // Outside the lock: what the test does then may ask the proxy.
      alSilenzio();
    }
    return true;
  }

  // The program's next message (the count's next) begins on `c`: when a
  // task is armed for it, the task runs before any of it goes to the
  // server, and what the server says then reaches the program. True when
  // the server closed the connection meanwhile: the message goes nowhere.
  bool PrimaDelMessaggio(Coppia& c) {
    std::function<void()> azione;
    {
      std::lock_guard<std::mutex> g(m_);
      if (azioneA_ <= 0 || contati_ + 1 != azioneA_) return false;
      tagliato_ = true;
      alTaglio_ = "(prima del messaggio " + std::to_string(azioneA_) + ")";
      alCommit_ = false;
      azioneA_ = 0;
      azione = std::move(azione_);
      azione_ = nullptr;
    }
    // Outside the lock: the task may ask the proxy.
    azione();
    return Riversa(c);
  }

  // What the server sent on the connection meanwhile goes to the program
  // before anything more goes to the server: a session the server ended
  // reads its last words, then its end, as it would without the proxy.
  // True when the server closed it.
  static bool Riversa(Coppia& c) {
    char buf[65536];
    for (;;) {
      pollfd p{c.server, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) return false;
      const ssize_t n = recv(c.server, buf, sizeof buf, 0);
      if (n <= 0 || !ScriviTutto(c.cliente, buf, static_cast<size_t>(n))) {
        // The program reads the end after those words (a close with its
        // bytes unread would reset the connection, and could lose them);
        // its own end is closed once it closes it (Giro).
        shutdown(c.cliente, SHUT_WR);
        close(c.server);
        c.server = -1;
        c.serverChiuso = true;
        return true;
      }
    }
  }

  // The network goes: the server's ends told that nothing more comes and
  // read to their end, so that what the server got is done by it before
  // its session ends; only then the program's ends closed, so that what
  // the program reads after the cut is the server's final state.
  // `primaDelProgramma` runs between the two.
  void Taglia(bool soloMute = false, const std::function<void()>& primaDelProgramma = {}) {
    for (auto& c : coppie_)
      if (c->server >= 0 && (!soloMute || c->muta)) shutdown(c->server, SHUT_WR);
    for (auto& c : coppie_) {
      if (c->server < 0 || (soloMute && !c->muta)) continue;
      char buf[65536];
      for (;;) {
        pollfd p{c->server, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1) break;
        if (recv(c->server, buf, sizeof buf, 0) <= 0) break;
      }
      close(c->server);
      c->server = -1;
    }
    if (primaDelProgramma) primaDelProgramma();
    for (auto& c : coppie_) {
      if (soloMute && !c->muta) continue;
      if (c->cliente >= 0) close(c->cliente);
      c->cliente = -1;
    }
  }

  // Under m_: the silence ends, the loop closes what it met.
  void FineSilenzio() {
    if (!silenzioso_) return;
    silenzioso_ = false;
    chiudiMute_ = true;
    Sveglia();
  }

  static uint32_t Lunghezza(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
  }

  void Giro() {
    while (!fine_) {
      std::vector<pollfd> fds;
      fds.push_back({sveglia_[0], POLLIN, 0});
      fds.push_back({ascolto_, POLLIN, 0});
      std::vector<std::pair<Coppia*, bool>> chi;  // pair, program's side
      {
        std::unique_lock<std::mutex> g(m_);
        if (silenzioso_ && std::chrono::steady_clock::now() > fineSilenzio_) FineSilenzio();
        if (chiudiMute_) {
          chiudiMute_ = false;
          g.unlock();
          Taglia(true);
          std::erase_if(coppie_, [](const std::unique_ptr<Coppia>& c) { return c->cliente < 0 && c->server < 0; });
          aperte_ = static_cast<int>(coppie_.size());
        }
      }
      // A silence until the program gives up: the program's ends of the
      // silent connections watched for their closing only.
      const size_t primaMuta = fds.size();
      bool resa = false;
      {
        std::lock_guard<std::mutex> g(m_);
        resa = silenzioso_ && finoAllaResa_;
      }
      if (resa)
        for (auto& c : coppie_)
          if (c->muta && c->cliente >= 0) fds.push_back({c->cliente, POLLRDHUP, 0});
      const size_t fineMuta = fds.size();
      for (auto& c : coppie_) {
        if (c->serverChiuso && c->cliente >= 0 && !c->muta) {
          fds.push_back({c->cliente, POLLIN, 0});
          chi.push_back({c.get(), true});
          continue;
        }
        if (c->cliente < 0 || c->server < 0 || c->muta) continue;
        fds.push_back({c->cliente, POLLIN, 0});
        chi.push_back({c.get(), true});
        fds.push_back({c->server, POLLIN, 0});
        chi.push_back({c.get(), false});
      }
      if (poll(fds.data(), fds.size(), 500) <= 0) continue;
      for (size_t k = primaMuta; k < fineMuta; ++k)
        if (fds[k].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
          std::lock_guard<std::mutex> g(m_);
          FineSilenzio();
          break;
        }
      if (fds[0].revents) {
        char x[16];
        if (read(sveglia_[0], x, sizeof x) < 0) {
          // Only a wake-up: nothing to read is as good as a byte.
        }
      }
      for (size_t k = fineMuta; k < fds.size(); ++k) {
        if (!fds[k].revents) continue;
        Coppia& c = *chi[k - fineMuta].first;
        if (c.serverChiuso && c.cliente >= 0 && !c.muta) {
          // Its server gone (Riversa): what the program still sends is dropped, until it closes.
          char buf[4096];
          if (recv(c.cliente, buf, sizeof buf, 0) <= 0) Chiudi(c);
          continue;
        }
        if (c.cliente < 0 || c.server < 0 || c.muta) continue;  // cut or silenced meanwhile
        if (chi[k - fineMuta].second) {
          DalCliente(c);
        } else {
          char buf[65536];
          const ssize_t n = recv(c.server, buf, sizeof buf, 0);
          if (n <= 0 || !ScriviTutto(c.cliente, buf, static_cast<size_t>(n))) Chiudi(c);
        }
      }
      if (fds[1].revents & POLLIN) Accetta();
      std::erase_if(coppie_, [](const std::unique_ptr<Coppia>& c) { return c->cliente < 0 && c->server < 0; });
      aperte_ = static_cast<int>(coppie_.size());
    }
  }

  int portaServer_;
  int ascolto_ = -1;
  int porta_ = 0;
  int sveglia_[2] = {-1, -1};
  std::atomic<bool> fine_{false};
  std::thread thread_;
  std::vector<std::unique_ptr<Coppia>> coppie_;  // the loop's own
  std::atomic<int> aperte_{0};                   // how many of them, for the test's thread
  mutable std::mutex m_;
  long contati_ = 0;
  long taglioA_ = 0;
  bool tagliato_ = false;
  bool restaGiu_ = false;
  bool giu_ = false;
  bool alCommit_ = false;
  long silenzioA_ = 0;
  long azioneA_ = 0;                // ArmaAlMessaggio: the message before which azione_ runs
  std::function<void()> azione_;
  std::string cercato_;  // ArmaDopo: the message looked for, until it comes
  long dopoCercato_ = 0;
  bool silenzioCercato_ = false;  // ArmaSilenzioDopo: silent there, not cut
  std::function<void()> alSilenzio_;
  std::function<void()> alTaglioF_;
  long alMessaggioA_ = 0;
  std::function<void()> alMessaggio_;
  std::string alTesto_;  // ArmaDopoMessaggioCon: the message looked for, until it comes
  std::chrono::steady_clock::time_point inizioSilenzio_;
  int perMs_ = 60000;
  bool silenzioso_ = false;
  bool muteNuove_ = false;
  bool chiudiMute_ = false;
  bool finoAllaResa_ = false;
  std::chrono::steady_clock::time_point fineSilenzio_;
  std::string ultimo_;
  std::string alTaglio_;
  std::vector<long> commit_;
};

}  // namespace prova
