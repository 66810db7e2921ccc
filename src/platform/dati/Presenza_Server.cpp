// The presence on a database server: an advisory lock of a session of the
// program's own, kept by a thread that takes it up again when the server
// ends it and stamps the program's lock rows (Presenza.h).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dati/Presenza_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/PresenzaLocale.h"

namespace dati::presenza {

namespace {

// How the presence's session names itself to the server (and to whoever
// watches its traffic): one word.
constexpr const char* kNome = "ddt-presenza";

// The two keys of the advisory lock: 31 bits each of the token, so that
// the server shows them as they are (pg_locks' classid and objid, with
// objsubid 2 for a lock of two keys).
vb::Variant Chiave1(uint64_t g) { return vb::Variant(static_cast<int32_t>((g >> 31) & 0x7fffffff)); }
vb::Variant Chiave2(uint64_t g) { return vb::Variant(static_cast<int32_t>(g & 0x7fffffff)); }

// The first column of an answer whose SQL casts a truth to int.
bool Vero(const Risultato& r) {
  if (r.righe.empty() || r.righe[0].empty() || r.righe[0][0].IsNull()) return false;
  try {
    return r.righe[0][0].ToLong() == 1;
  } catch (const vb::Errore&) {
    return false;
  }
}

double Numero(const Risultato& r, size_t colonna) {
  if (r.righe.empty() || r.righe[0].size() <= colonna || r.righe[0][colonna].IsNull()) return 0;
  try {
    return r.righe[0][colonna].ToDouble();
  } catch (const vb::Errore&) {
    return 0;
  }
}

// What the owner and the thread share.
struct Stato {
  std::mutex m;
  std::condition_variable cv;
  bool fine = false;
  bool finito = false;
  bool sveglia = false;
  // The thread's alone once it runs.
  std::unique_ptr<Connessione> sessione;
  bool presa = true;
  bool detto = false;  // a failure written to the log, until the next success
  uint64_t gettone = 0;
  std::string testo;
  // The server's clock as last read, and when (under m).
  double ora = 0;
  std::chrono::steady_clock::time_point letta{};
};

void Letta(Stato& s, double ora) {
  std::lock_guard<std::mutex> l(s.m);
  s.ora = ora;
  s.letta = std::chrono::steady_clock::now();
}

void Registra(Stato& s, const std::string& causa, const vb::Errore& e) {
  if (s.detto) return;
  s.detto = true;
  RegistraGuasto("Presenza", causa, e.Description());
}

// A round: the session taken up again when the server ended it, the
// presence taken again, the rows stamped. False when the presence is not
// held now.
bool Rinnova(Stato& s) {
  try {
    if (!s.presa) {
      // A session the server ended leaves its lock until it has seen the
      // end: held still, it is tried again at the next round.
      if (!Vero(s.sessione->Interroga("SELECT pg_try_advisory_lock(?, ?)::int", {Chiave1(s.gettone), Chiave2(s.gettone)})))
        return false;
      s.presa = true;
    }
  } catch (const vb::Errore& e) {
    Registra(s, "Presenza del programma non ripresa sul server", e);
    if (e.Number() == ErrConnessioneServer) {
      try {
        s.sessione = s.sessione->SessioneApparte(kNome);
      } catch (const vb::Errore& ancora) {
        // The server still away: the next round tries again.
        (void)ancora;
      }
    }
    return false;
  }
  try {
    // Rows another session holds (this program's own transaction under
    // way, a clearing) are passed over: the round never waits.
    const Risultato r = s.sessione->Interroga(
        "WITH r AS (UPDATE LockGest SET Rinnovo = extract(epoch FROM now()) WHERE ctid = ANY(ARRAY("
        "SELECT ctid FROM LockGest WHERE Presenza = ? FOR UPDATE SKIP LOCKED)) RETURNING 1) "
        "SELECT extract(epoch FROM now())::float8, (SELECT count(*) FROM r)",
        {vb::Variant(s.testo)});
    Letta(s, Numero(r, 0));
    s.detto = false;
    return true;
  } catch (const vb::Errore& e) {
    Registra(s, "Blocchi del programma non rinnovati sul server", e);
    if (e.Number() != ErrConnessioneServer) return true;
    // The session lost: a new one, whose lock is taken at the next round
    // (or at once, when the old one's is gone already).
    s.presa = false;
    try {
      s.sessione = s.sessione->SessioneApparte(kNome);
      return Rinnova(s);
    } catch (const vb::Errore& ancora) {
      (void)ancora;
    }
    return false;
  }
}

void Giro(std::shared_ptr<Stato> s) {
  std::unique_lock<std::mutex> l(s->m);
  bool tenuta = true;
  while (!s->fine) {
    // A presence lost is taken up again within seconds, not a round later.
    const int attesa = tenuta ? RinnovoMs() : std::min(RinnovoMs(), 2000);
    s->cv.wait_for(l, std::chrono::milliseconds(attesa), [&] { return s->fine || s->sveglia; });
    if (s->fine) break;
    s->sveglia = false;
    l.unlock();
    tenuta = Rinnova(*s);
    l.lock();
  }
  l.unlock();
  // Released before the session ends: a check right after the program's
  // end finds it free, not the server's end of the session still on its way.
  try {
    if (s->presa) s->sessione->Interroga("SELECT pg_advisory_unlock(?, ?)", {Chiave1(s->gettone), Chiave2(s->gettone)});
  } catch (const vb::Errore&) {
    // The session is gone already, and its lock with it.
  }
  s->sessione.reset();
  l.lock();
  s->finito = true;
  s->cv.notify_all();
}

class TenutaSulServer final : public Tenuta {
 public:
  explicit TenutaSulServer(std::shared_ptr<Stato> s) : s_(std::move(s)), filo_(Giro, s_) {}
  ~TenutaSulServer() override {
    std::unique_lock<std::mutex> l(s_->m);
    s_->fine = true;
    s_->cv.notify_all();
    // A thread held by a server gone silent is left to end alone (the
    // watch on its socket ends its wait): the state is its own too.
    if (s_->cv.wait_for(l, std::chrono::seconds(5), [&] { return s_->finito; })) {
      l.unlock();
      filo_.join();
    } else {
      l.unlock();
      filo_.detach();
    }
  }
  void Sveglia() override {
    std::lock_guard<std::mutex> l(s_->m);
    s_->sveglia = true;
    s_->cv.notify_all();
  }
  std::optional<double> OraServer() const override {
    std::lock_guard<std::mutex> l(s_->m);
    if (s_->ora <= 0) return std::nullopt;
    return s_->ora + std::chrono::duration<double>(std::chrono::steady_clock::now() - s_->letta).count();
  }

 private:
  std::shared_ptr<Stato> s_;
  std::thread filo_;
};

}  // namespace

std::unique_ptr<Tenuta> TieniServer(Connessione& c, uint64_t& gettone, const std::string& contenitore,
                                    std::string& causa) {
  auto s = std::make_shared<Stato>();
  try {
    s->sessione = c.SessioneApparte(kNome);
    if (!s->sessione) {
      causa = "motore senza sessioni";
      return nullptr;
    }
    // A token held already is another program's: another one.
    for (int prova = 0; prova < 8; ++prova) {
      const Risultato r = s->sessione->Interroga(
          "SELECT pg_try_advisory_lock(?, ?)::int, extract(epoch FROM now())::float8", {Chiave1(gettone), Chiave2(gettone)});
      if (Vero(r)) {
        Letta(*s, Numero(r, 1));
        s->gettone = gettone;
        s->testo = Testo(Forma{'S', gettone, contenitore});
        return std::make_unique<TenutaSulServer>(s);
      }
      gettone = vb::presenza::NuovoGettone();
    }
    causa = "chiavi della presenza tutte occupate";
  } catch (const vb::Errore& e) {
    causa = e.Description();
  }
  return nullptr;
}

SulServer TenutaServer(Connessione& c, uint64_t gettone) {
  const Risultato r = c.Interroga(
      "SELECT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND granted"
      " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"
      " AND classid::text = ? AND objid::text = ? AND objsubid = 2)::int, extract(epoch FROM now())::float8",
      {vb::Variant(Chiave1(gettone).ToString()), vb::Variant(Chiave2(gettone).ToString())});
  SulServer s;
  s.tenuta = Vero(r);
  s.ora = Numero(r, 1);
  return s;
}

}  // namespace dati::presenza
