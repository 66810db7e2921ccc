// The count of what an action has waited for a database file held: see
// AttesaAzione.h.
#include "platform/dati/AttesaAzione.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <thread>
#include <vector>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati {

namespace {

using Orologio = std::chrono::steady_clock;

// The pauses between two tries of the lock, as SQLite's own busy wait
// takes them: short at first, for a writer of another program ends its
// save in a few milliseconds, then no longer than 50 ms, so that the wait
// gives up within a few milliseconds of the limit.
constexpr std::array<int, 10> kPauseMs{1, 2, 5, 10, 15, 20, 25, 25, 25, 50};

// An action that ended having waited, for a step it left to a timer.
struct Finita {
  unsigned long azione;
  Orologio::duration spesa;
  Orologio::time_point fine;
};

// How many of them are kept, and for how long at most: a timer's step
// comes within a fraction of a second of its action (SeguitoAzione's
// `entro`), and actions that waited are few.
constexpr size_t kFiniteTenute = 8;
constexpr auto kFiniteFinoA = std::chrono::seconds(60);

struct ContoAttesa {
  bool inAzione = false;
  unsigned long azione = 0;  // the action of the event under way
  Orologio::duration spesa{};  // waited so far by the action whose count is in use
  // The actions that ended lately having waited, by action: not only the
  // last one, since other events (the clock's ticks, a repaint, a key of
  // another window) may come between an action and its timer's step.
  std::vector<Finita> finite;
  // A statement of the action gave up on the file held: the user is told
  // the file busy, and an answer to a message no longer renews the wait.
  bool resa = false;
  // The step under way goes on with the count of `prestataDa` (0: none);
  // the event's own count meanwhile.
  unsigned long prestataDa = 0;
  Orologio::duration spesaPropria{};
  // The wait under way: when it began, and what the action had spent then.
  Orologio::time_point inizioAttesa{};
  Orologio::duration primaAttesa{};
  // The event's waits, for AttesaFileFinora: how long in all, and how many.
  Orologio::duration totale{};
  int volte = 0;
  Orologio::time_point contataFino{};  // the wait under way is counted up to here
};

thread_local ContoAttesa tConto;

Finita* Trova(ContoAttesa& c, unsigned long azione) {
  for (Finita& f : c.finite)
    if (f.azione == azione) return &f;
  return nullptr;
}

// What `azione` has spent, kept for a step it left to a timer: one that
// waited nothing needs no entry (its step waits as a new action would).
void Ricorda(ContoAttesa& c, unsigned long azione, Orologio::duration spesa, Orologio::time_point fine) {
  const auto ora = Orologio::now();
  std::erase_if(c.finite, [&](const Finita& f) { return ora - f.fine > kFiniteFinoA; });
  if (Finita* f = Trova(c, azione)) {
    f->spesa = spesa;
    f->fine = fine;
    return;
  }
  if (spesa <= Orologio::duration{}) return;
  if (c.finite.size() >= kFiniteTenute) c.finite.erase(c.finite.begin());
  c.finite.push_back({azione, spesa, fine});
}

void RestituisciPrestito(ContoAttesa& c) {
  if (c.prestataDa == 0) return;
  // What the step waited is its lender's, as if the step had run in it.
  if (Finita* f = Trova(c, c.prestataDa)) f->spesa = c.spesa;
  c.spesa = c.spesaPropria;
  c.prestataDa = 0;
}

// The cause's own sentence of a text of the file held, without what
// follows it (what it cost, what to do), which a message may word anew.
std::string CausaFileOccupato(MsgErroriDati testo) {
  std::string t = messaggi::Testo(testo);
  if (const size_t p = t.find(", che "); p != std::string::npos) t.erase(p);
  return t;
}

}  // namespace

bool AttendiFileOccupato(int limiteMs, int volta) {
  ContoAttesa& c = tConto;
  const auto limite = std::chrono::milliseconds(std::max(limiteMs, 0));
  const auto ora = Orologio::now();
  if (volta == 0) {
    c.inizioAttesa = ora;
    // Outside an action each wait is one of its own.
    c.primaAttesa = c.inAzione ? c.spesa : Orologio::duration{};
  }
  auto spesa = c.primaAttesa + (ora - c.inizioAttesa);
  if (c.inAzione) c.spesa = spesa;
  if (spesa >= limite) {
    if (c.inAzione) {
      c.resa = true;
      // The wait under way counted to its end: from its last pause to
      // this try, which found the file still held.
      if (volta > 0) {
        c.totale += ora - c.contataFino;
        c.contataFino = ora;
      }
    }
    return false;
  }
  if (c.inAzione && volta == 0) {
    ++c.volte;
    c.contataFino = ora;
  }
  const auto pausa = std::min<Orologio::duration>(
      std::chrono::milliseconds(kPauseMs[std::min<size_t>(static_cast<size_t>(std::max(volta, 0)), kPauseMs.size() - 1)]),
      limite - spesa);
  std::this_thread::sleep_for(pausa);
  // The pause is the action's whether the next try finds the file free or not.
  const auto dopo = Orologio::now();
  spesa = c.primaAttesa + (dopo - c.inizioAttesa);
  if (c.inAzione) {
    c.spesa = spesa;
    c.totale += dopo - c.contataFino;
    c.contataFino = dopo;
  }
  return true;
}

void AttesaFileInizioAzione(unsigned long azione) {
  ContoAttesa& c = tConto;
  c.inAzione = true;
  c.azione = azione;
  c.spesa = {};
  c.resa = false;
  c.prestataDa = 0;
  c.spesaPropria = {};
  c.totale = {};
  c.volte = 0;
}

void AttesaFileFineAzione() {
  ContoAttesa& c = tConto;
  if (!c.inAzione) return;
  // What the event spent goes with it, borrowed or its own: a timer it
  // armed goes on from there.
  const auto ora = Orologio::now();
  if (c.prestataDa != 0)
    if (Finita* f = Trova(c, c.prestataDa)) f->spesa = c.spesa;
  Ricorda(c, c.azione, c.spesa, ora);
  c.inAzione = false;
  c.prestataDa = 0;
  c.spesa = {};
}

void AttesaFileRisposta() {
  ContoAttesa& c = tConto;
  // Once the action has given up on the file, what the user answered is
  // its account (the file busy, what was not done): the rest of it, its
  // tidying up and whatever it tells after, gives up at once, never
  // waiting the limit again for each message answered.
  if (!c.inAzione || c.resa) return;
  c.spesa = {};
}

void AttesaFileRiprova() {
  ContoAttesa& c = tConto;
  if (!c.inAzione) return;
  c.spesa = {};
  c.resa = false;
}

void AttesaFileSeguito(unsigned long armataDa, std::chrono::milliseconds entro) {
  ContoAttesa& c = tConto;
  if (!c.inAzione) return;
  // What the step before in this event took over is not this one's.
  RestituisciPrestito(c);
  if (armataDa == 0 || armataDa == c.azione) return;
  if (const Finita* f = Trova(c, armataDa); f && Orologio::now() - f->fine <= entro) {
    c.spesaPropria = c.spesa;
    c.spesa = f->spesa;
    c.prestataDa = armataDa;
  }
}

std::chrono::milliseconds AttesaFileSpesa() {
  const ContoAttesa& c = tConto;
  if (!c.inAzione) return {};
  return std::chrono::duration_cast<std::chrono::milliseconds>(c.spesa);
}

AttesaFileNellAzione AttesaFileFinora() {
  const ContoAttesa& c = tConto;
  if (!c.inAzione) return {};
  return {std::chrono::duration_cast<std::chrono::milliseconds>(c.totale), c.volte};
}

bool DettoFileOccupato(const std::string& testo) {
  for (const MsgErroriDati t : {MsgErroriDati::DittaOccupata, MsgErroriDati::MenuOccupato}) {
    // The cause opens a message, or follows another's words ("perché il
    // database ..."): its first letter either way.
    std::string causa = CausaFileOccupato(t);
    if (testo.find(causa) != std::string::npos) return true;
    if (!causa.empty()) causa[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(causa[0])));
    if (testo.find(causa) != std::string::npos) return true;
  }
  return false;
}

}  // namespace dati
