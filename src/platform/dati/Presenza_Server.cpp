// The presence on a database server: an advisory lock held, shared, by
// the program's own connection (taken again whenever the connection is)
// and by a session apart, kept by a thread that takes it up again when the
// server ends it and stamps the program's lock rows (Presenza.h).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Presenza_Interno.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/TestiMessaggi.h"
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
  // The thread's alone once it runs: the session opened at its first round
  // (again at the next one when the server refuses it), and taken up again
  // at its next call after the server dropped it (the lock goes with the
  // old one).
  std::function<std::unique_ptr<Connessione>()> apri;
  std::unique_ptr<Connessione> sessione;
  bool detto = false;  // a failure written to the log, until the next success
  // Why the server would not open the session (its words, under m): ""
  // once it did. The program's own connection holds the presence alone
  // meanwhile, and goes with it when the server ends that connection.
  std::string rifiuto;
  uint64_t gettone = 0;
  std::string testo;
  // The server's clock as last read, and when (under m).
  double ora = 0;
  std::chrono::steady_clock::time_point letta{};
  // When the rows were last stamped, by the thread or by the program (under m).
  std::chrono::steady_clock::time_point timbro = std::chrono::steady_clock::now();
  // The program's own connection holds the presence too (under m): taken
  // when the connection stands outside the user's work, and again at each
  // takeover of it.
  bool principale = false;
  // Rounds that held the presence again after rounds that did not (under m).
  long riprese = 0;
};

void Letta(Stato& s, double ora) {
  std::lock_guard<std::mutex> l(s.m);
  s.ora = ora;
  s.letta = std::chrono::steady_clock::now();
}

// A round, one statement: the presence taken again when the session is a
// new one (never twice on one session: a second take would need a second
// release), and, held, the program's rows stamped. Rows another session
// holds (this program's own transaction under way, a clearing) are passed
// over: the round never waits. False when the presence is not held now (a
// session the server ended still holds it until the server has seen the
// end; the next round tries again).
bool Rinnova(Stato& s) {
  const vb::Variant k1 = Chiave1(s.gettone), k2 = Chiave2(s.gettone);
  try {
    // A session the server would not open (its connections all taken): the
    // program's own still holds the presence; this one is tried again at
    // the next round.
    if (!s.sessione && s.apri) {
      try {
        s.sessione = s.apri();
      } catch (const vb::Errore& e) {
        std::lock_guard<std::mutex> l(s.m);
        s.rifiuto = e.Description();
        throw;
      }
      std::lock_guard<std::mutex> l(s.m);
      s.rifiuto.clear();
    }
    if (!s.sessione) return false;
    const Risultato r = s.sessione->Interroga(
        "WITH p AS (SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND granted"
        " AND pid = pg_backend_pid() AND classid::text = ? AND objid::text = ? AND objsubid = 2)"
        " THEN 1 ELSE pg_try_advisory_lock_shared(?, ?)::int END AS tenuta),"
        " r AS (UPDATE LockGest SET Rinnovo = extract(epoch FROM now()) WHERE (SELECT tenuta FROM p) = 1"
        " AND ctid = ANY(ARRAY(SELECT ctid FROM LockGest WHERE Presenza = ? FOR UPDATE SKIP LOCKED)) RETURNING 1)"
        " SELECT (SELECT tenuta FROM p), extract(epoch FROM now())::float8, (SELECT count(*) FROM r)",
        {vb::Variant(k1.ToString()), vb::Variant(k2.ToString()), k1, k2, vb::Variant(s.testo)});
    Letta(s, Numero(r, 1));
    s.detto = false;
    if (Vero(r)) {
      std::lock_guard<std::mutex> l(s.m);
      s.timbro = std::chrono::steady_clock::now();
    }
    return Vero(r);
  } catch (const vb::Errore& e) {
    if (!s.detto) {
      s.detto = true;
      RegistraGuasto("Presenza", messaggi::Testo(MsgErroriDati::PresenzaNonRinnovata), e.Description());
    }
    return false;
  }
}

void Giro(std::shared_ptr<Stato> s) {
  // While the user's action is under way a round waits for its end: its
  // session may need connecting again (the server dropped it, or went
  // silent), and the program's own connects, which go one at a time, must
  // never queue behind it. A minute at most: the stamps are several times
  // that from going stale.
  constexpr auto kMassimoRinvio = std::chrono::seconds(60);
  std::unique_lock<std::mutex> l(s->m);
  bool tenuta = true;
  auto riuscita = std::chrono::steady_clock::now();
  // A session the server refused at the start is asked for again within
  // a second, as after a loss: the program's own connection holds the
  // presence alone meanwhile, and goes with it.
  int attesa = s->sessione ? RinnovoMs() : std::min(RinnovoMs(), 1000);
  bool dovuto = false;  // a round due, waiting for the action's end
  int mancate = 0;      // rounds in a row that did not hold it
  while (!s->fine) {
    if (!dovuto) s->cv.wait_for(l, std::chrono::milliseconds(attesa), [&] { return s->fine || s->sveglia; });
    if (s->fine) break;
    dovuto = true;
    if (AzioneInCorso() != 0 && std::chrono::steady_clock::now() - riuscita < kMassimoRinvio) {
      s->cv.wait_for(l, std::chrono::milliseconds(100), [&] { return s->fine; });
      continue;
    }
    dovuto = false;
    s->sveglia = false;
    l.unlock();
    const bool prima = tenuta;
    tenuta = Rinnova(*s);
    l.lock();
    if (tenuta) riuscita = std::chrono::steady_clock::now();
    if (tenuta && !prima) ++s->riprese;
    mancate = tenuta ? 0 : std::min(mancate + 1, 16);
    // A presence lost (its sessions ended by an administrator, a server
    // restarted) is taken up again within a second or two, before a
    // clearing could take the program for gone; a server that stays away
    // is tried less and less often after the first ten seconds, every ten
    // seconds at the most (each try a connect, and connects go one at a
    // time in this program): a desk whose network comes back learns within
    // seconds whether its locks were cleared meanwhile (Riprese).
    attesa = tenuta ? RinnovoMs() : mancate <= 10 ? std::min(RinnovoMs(), 1000)
                                                  : std::min({RinnovoMs(), 10000, 2000 << std::min(mancate - 11, 3)});
  }
  l.unlock();
  // Released before the session ends: a check right after the program's
  // end finds it free, not the server's end of the session still on its way.
  try {
    if (tenuta && s->sessione)
      s->sessione->Interroga("SELECT pg_advisory_unlock_shared(?, ?)", {Chiave1(s->gettone), Chiave2(s->gettone)});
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
  TenutaSulServer(std::shared_ptr<Stato> s, Connessione& principale)
      : s_(std::move(s)), principale_(&principale), filo_(Giro, s_) {}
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
    // The program's own connection lets it go too, when it is still open
    // (a program that goes on without this database: the tests' companies
    // one after another); one closed has let it go already.
    if (ConnessioneAperta(principale_)) try {
        principale_->Interroga("SELECT pg_advisory_unlock_shared(?, ?)", {Chiave1(s_->gettone), Chiave2(s_->gettone)});
      } catch (const vb::Errore&) {
        // The session is gone, and the lock with it.
      }
  }
  void Sveglia() override {
    std::lock_guard<std::mutex> l(s_->m);
    s_->sveglia = true;
    s_->cv.notify_all();
  }
  void SullaConnessione(Connessione& c) override {
    {
      std::lock_guard<std::mutex> l(s_->m);
      if (s_->principale) return;
    }
    if (&c != principale_ || c.LivelloTransazione() != 0) return;
    try {
      c.Interroga("SELECT pg_try_advisory_lock_shared(?, ?)", {Chiave1(s_->gettone), Chiave2(s_->gettone)});
      std::lock_guard<std::mutex> l(s_->m);
      s_->principale = true;
    } catch (const vb::Errore& e) {
      // Tried again at the next call outside the user's work; the session
      // apart holds it meanwhile.
      RegistraGuasto("Presenza", messaggi::Testo(MsgErroriDati::PresenzaNonRinnovata), e.Description());
    }
  }
  bool TimbroScaduto() const override {
    std::lock_guard<std::mutex> l(s_->m);
    return std::chrono::steady_clock::now() - s_->timbro > std::chrono::milliseconds(RinnovoMs());
  }
  void Timbrato() override {
    std::lock_guard<std::mutex> l(s_->m);
    s_->timbro = std::chrono::steady_clock::now();
  }
  long Riprese() const override {
    std::lock_guard<std::mutex> l(s_->m);
    return s_->riprese;
  }
  std::string SessioneNegata() const override {
    std::lock_guard<std::mutex> l(s_->m);
    return s_->rifiuto;
  }
  std::optional<double> OraServer() const override {
    std::lock_guard<std::mutex> l(s_->m);
    if (s_->ora <= 0) return std::nullopt;
    return s_->ora + std::chrono::duration<double>(std::chrono::steady_clock::now() - s_->letta).count();
  }

 private:
  std::shared_ptr<Stato> s_;
  Connessione* principale_;
  std::thread filo_;
};

}  // namespace

std::unique_ptr<Tenuta> TieniServer(Connessione& c, uint64_t& gettone, const std::string& contenitore,
                                    std::string& causa) {
  auto s = std::make_shared<Stato>();
  s->apri = c.ApriSessioniApparte(kNome);
  try {
    s->sessione = s->apri ? s->apri() : nullptr;
  } catch (const vb::Errore& e) {
    // Refused (the server past its connections): the program's own
    // connection holds the presence alone, the thread tries again.
    s->rifiuto = e.Description();
    RegistraGuasto("Presenza", messaggi::Testo(MsgErroriDati::PresenzaNonRinnovata), e.Description());
  }
  // Where the key is proved the program's alone: the session apart, or the
  // program's own connection when there is none and no work of the user's
  // is under way on it (a failure there would spoil that work).
  Connessione* prima = s->sessione ? s->sessione.get() : c.LivelloTransazione() == 0 ? &c : nullptr;
  if (!prima) {
    // Not now: taken at the next call that finds the connection free.
    causa.clear();
    return nullptr;
  }
  try {
    // The key is the program's alone: held by nobody when the program takes
    // it, alone; then held shared, as every session of the program holds
    // it, and the sole hold let go.
    for (int prova = 0; prova < 8; ++prova) {
      const Risultato r = prima->Interroga("SELECT pg_try_advisory_lock(?, ?)::int, extract(epoch FROM now())::float8",
                                           {Chiave1(gettone), Chiave2(gettone)});
      if (!Vero(r)) {
        gettone = vb::presenza::NuovoGettone();
        continue;
      }
      try {
        prima->Interroga("SELECT pg_advisory_lock_shared(?, ?)", {Chiave1(gettone), Chiave2(gettone)});
      } catch (...) {
        try {
          prima->Interroga("SELECT pg_advisory_unlock(?, ?)", {Chiave1(gettone), Chiave2(gettone)});
        } catch (const vb::Errore&) {
          // The session went, and the lock with it.
        }
        throw;
      }
      prima->Interroga("SELECT pg_advisory_unlock(?, ?)", {Chiave1(gettone), Chiave2(gettone)});
      Letta(*s, Numero(r, 1));
      s->gettone = gettone;
      s->testo = Testo(Forma{'S', gettone, contenitore, {}});
      // Taken again by the program's connection each time it is: held
      // while any of the program's sessions works; the thread's session
      // most likely went the same way, and is taken up now.
      const vb::Variant k1 = Chiave1(gettone), k2 = Chiave2(gettone);
      c.AllaRipresa("Presenza", [k1, k2, debole = std::weak_ptr<Stato>(s)](Connessione& nuova) {
        const std::shared_ptr<Stato> st = debole.lock();
        if (!st) return;
        nuova.Interroga("SELECT pg_try_advisory_lock_shared(?, ?)", {k1, k2});
        std::lock_guard<std::mutex> l(st->m);
        st->principale = true;
        st->sveglia = true;
        st->cv.notify_all();
      });
      auto t = std::make_unique<TenutaSulServer>(s, c);
      if (prima == &c) {
        s->principale = true;
      } else {
        t->SullaConnessione(c);
      }
      return t;
    }
    causa = messaggi::Testo(MsgErroriDati::PresenzaChiaviOccupate);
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
