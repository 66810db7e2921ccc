// The connection to the server cut after each of the program's messages in
// turn, in the middle of a user's action on the demo company: the header's
// save, a new DDT, the lines' commit, "Duplica" and "Ripristino". A clean
// run counts the messages the action sends; then, for each point, on a
// fresh copy of the company, the cable is cut right after that message
// (tests/support/ProxyTaglio.h) and the action runs. At each point the
// tables are as before the action or as after it, the user read the truth
// ("non salvato" never for a change stored, a failure never in silence,
// "Non è possibile sapere" only when the answer to the commit itself was
// lost), and the same action again in the same window, once the cable is
// whole, leaves exactly the clean run's tables with no lock of the user's.
// The user does it again whenever told anything the clean run does not
// tell, a save that stood included, and that try tells nothing the clean
// run does not: a window a cut left unfit for it fails there.
//
// The same sweeps with the network silent instead of cut (the server gets
// the message, the program hears nothing more, the sockets stay open until
// the program gives the connection up), for the header's save, the lines'
// commit, a new DDT and "Duplica": at each point the user is told within
// the engine's limit on a silent server (set short here), the tables are
// as before or as after, and the same action again gives the clean run's
// tables.
//
// CTest runs a spread of points of each action, and every point of
// "Duplica"; DDT_TAGLIO_TUTTI=1 runs every point of each
// (scripts/taglio_server.sh), DDT_TAGLIO_PUNTI=3,17 only those.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "services/ComLock.h"
#include "support/CaricoCpu.h"
#include "support/DiscoServerPieno.h"
#include "support/DittaAlProxy.h"
#include "support/FotoServer.h"
#include "support/ProxyTaglio.h"
#include "support/TenutaServer.h"
#include "support/SilenzioProva.h"

namespace prova {
namespace {

using namespace dati::demo;
namespace utente = ui::utente;

// What the user may read of a change that was not stored, and of one
// whose fate the program could not learn.
const char* const kNegativi[] = {"non sono stati salvati", "non salvat", "Nulla è stato salvato",
                                 "non sono state salvate", "non è stata eseguita", "non eseguit",
                                 "Non è possibile sapere"};
const char* const kNonSo = "Non è possibile sapere";
// What the loss of a connection says when it cost nothing: a save that
// stands has cost something, and is not told so.
const char* const kNullaPerso = "Nessuna modifica è andata persa";
// The loss of a connection found cut.
const char* const kPersa = "Connessione al server del database persa";
// What the next save of one whose fate was unknown tells, finding it stored.
const char* const kTrovatoSalvato = "I dati risultano già salvati";
// What tells the user a change stored, and what tells one not stored
// (nothing lost by the failure is that too).
const char* const kSalvato[] = {"sono state salvate", "è stato salvato", "sono stati salvati"};
const char* const kNonSalvato[] = {"non sono stati salvati", "non salvat", "Nulla è stato salvato",
                                   "non sono state salvate", "non è stata eseguita", "non eseguit",
                                   "non è stato salvato", "Nessuna modifica è andata persa"};

// One action of the user: the window brought to it, the action itself
// (what the cut may meet), and what the user does again after a failure.
struct Azione {
  const char* nome;
  std::function<void()> prepara;
  std::function<void()> esegui;
  std::function<void()> ripeti;
  bool traRighe = false;  // may stop between rows (a restore): no check before/after at the cut
  // Two units of work (a duplicate's copy, then its lines committed by the
  // line window): may stop between them, what the user reads still checked
  // when the tables are as before or as after.
  bool aPassi = false;
  // The spread's points after each commit: what the action does once a
  // unit of work is stored (a duplicate opens its copy's lines there).
  long dopoCommit = 1;
  // One save of the user's, which stands once committed.
  bool salvataggio = false;
  // Gives its own events, as the window system does (a command, then the
  // timers it armed, a window closed): not run inside one of the sweep's.
  bool eventi = false;
  // On a server that stays silent, only how long the window waits is held
  // (TempiSuServerMuto): what it tells, and its next try, are the business
  // of its other sweeps.
  bool soloTempi = false;
  // Told once at the most wherever it fails: no raw error before the
  // action's own message ("Duplica", whose second step keeps what it met
  // for the copy's message).
  bool unMessaggio = false;
  // What tells the user the work stored, besides its being saved (a DDT
  // deleted, restored, or how far a restore went).
  std::vector<const char*> fatto{};
  // The action as the user's separate events give it, when more than one
  // ("Duplica" clicked, its second step run by the window's timer, the
  // lines it opened closed by the user): each tells at most once.
  std::vector<std::function<void()>> passi{};
};

class TaglioServer : public RigheProva {
 protected:
  void SetUp() override {
    RigheProva::SetUp();
    if (!PreparaTaglio([this](const auto&... a) { Param(a...); }, [this](const auto&... a) { ParPers(a...); },
                       proxy_, modello_))
      GTEST_SKIP() << kSenzaServer;
    // When each message was shown: the window has answered the user then.
    backend_.rispondi = [this, rispondi = backend_.rispondi](const std::string& testo, int& risposta) {
      rispondi(testo, risposta);
      Letto();
    };
    // The program's plain box is its message window, modal as any other.
    vb::ImpostaGestoreMsgBox([this, box = vb::ImpostaGestoreMsgBox({})](const std::string& testo, int pulsanti,
                                                                      const std::string& titolo) {
      ui::AttesaUtente finestra;
      const int r = box(testo, pulsanti, titolo);
      Letto();
      return r;
    });
  }
  void TearDown() override {
    Chiudi();
    if (silenzioPrima_ > 0) dati::ImpostaSilenzioServerMs(silenzioPrima_);
    RigheProva::TearDown();
    db_.reset();
    server_.reset();
    modello_.reset();
    proxy_.reset();
    disco_.reset();
    riempitoConn_.reset();
    riempito_.reset();
  }

  // The sweep goes silent instead of cutting, with the engine's limit short
  // (DDT_SILENZIO_SERVER_MS sets it, the real 20000 included).
  void Silenzioso() {
    silenzioPrima_ = dati::SilenzioServerMs();
    dati::ImpostaSilenzioServerMs(LimiteProva());
  }
  static int LimiteProva() { return LimiteSilenzioProva(); }
  // A silence that outlasts the action by far: the limit and its quarter, and as much again.
  static int DurataSilenzio() { return std::max(30000, LimiteProva() * 15 / 4); }

  // The user's action as the window system delivers it: one event, within
  // which a server found silent is waited for once.
  static void Esegui(const std::function<void()>& f) {
    ui::Evento azione;
    f();
  }
  static void Esegui(const Azione& a, const std::function<void()>& f) {
    if (a.eventi) f();
    else Esegui(f);
  }
  // One step of the user's as the window system delivers it (Esegui), after
  // which no transaction is left open: one that outlived the step would
  // keep the connection from being taken up again after a loss.
  void Passo(const std::function<void()>& f) {
    Esegui(f);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0) << Detti();
    EXPECT_EQ(db_->Motore(conn_).LivelloTransazione(), 0) << Detti();
  }
  // Milliseconds from the moment the network went silent (0 when it did not).
  long DaSilenzio() const {
    const auto inizio = proxy_->InizioSilenzio();
    if (inizio == std::chrono::steady_clock::time_point{}) return 0;
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count());
  }
  // A message shown, while the user reads it: what the test does meanwhile
  // (once, at the first message of the silence), and when the window answered.
  void Letto() {
    if (mentreLegge_ && proxy_ && proxy_->Silenzioso()) {
      auto f = std::move(mentreLegge_);
      mentreLegge_ = nullptr;
      f();
    }
    mostrati_.push_back(std::chrono::steady_clock::now());
  }
  // The longest the window went without answering the user since the
  // network went silent: to its first message, from one message to the
  // next, from the last one to the action's end (0 when it did not go silent).
  long AttesaPiuLunga() const {
    const auto inizio = proxy_->InizioSilenzio();
    if (inizio == std::chrono::steady_clock::time_point{}) return 0;
    auto da = inizio;
    long piuLunga = 0;
    auto fino = [&](std::chrono::steady_clock::time_point t) {
      if (t < da) return;
      piuLunga = std::max(piuLunga, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(t - da).count()));
      da = t;
    };
    for (const auto t : mostrati_) fino(t);
    fino(std::chrono::steady_clock::now());
    return piuLunga;
  }
  // How long the window may go without answering from the silence on: the engine's limit and
  // the quarter the rest of the action may wait (docs/database.md), and two
  // seconds for the work of the action itself, stretched by how much the
  // machine held the test's thread back (CaricoCpu).
  static constexpr int kLavoroMs = 2000;
  static long LimiteAzione(double dilatazione) {
    return LimiteProva() + dati::CodaSilenzioServerMs() + std::lround(kLavoroMs * dilatazione);
  }


  // The windows of the last point closed, whatever they hold.
  void Chiudi() {
    risposte_.assign(20, 1);
    risposteBox_.assign(20, vb::vbNo);
    try {
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().ButtonComando("EsciNoSalva");
    } catch (...) {
      // The next point starts on a company of its own: what this window could not do stays there.
    }
    frmDDTDett::Rilascia();
    if (f_ && f_->Caricata()) {
      try {
        f_->Unload();
      } catch (...) {
        // As above: the company and the window go with the point.
      }
    }
    f_.reset();
    risposte_.clear();
    risposteBox_.clear();
  }

  // A fresh copy of the demo company, reached by the program through the proxy.
  void Fresca() {
    Chiudi();
    ApriDittaAlProxy(*proxy_, *modello_, server_, diretta_, db_, conn_);
    ApriAiuti();
    messaggi_.clear();
    mostrati_.clear();
  }

  // Every row of the company (FotoServer.h); the locks, which hold times
  // and processes, as the user's count. Emptying the working copies of the
  // lines after a commit that went through is tidying up: a cut there
  // leaves the stored tables as after.
  std::string Foto(bool conLock) {
    std::string out = FotoServer(*diretta_);
    if (conLock) out += "== LockGest di mario: " + std::to_string(LockUtente()) + "\n";
    return out;
  }
  long LockUtente() {
    return diretta_->Interroga("SELECT count(*)::int FROM lockgest WHERE utente = 'mario'").righe.at(0).at(0).ToLong();
  }

  static std::string Differenza(const std::string& a, const std::string& b) { return DifferenzaFoto(a, b); }

  bool Detto(const std::string& parte) const { return DettoIn(messaggi_, parte); }
  std::string Detti() const { return InUnaRiga(messaggi_); }
  bool DettoNegativo() const {
    for (const char* p : kNegativi)
      if (Detto(p)) return true;
    return false;
  }
  // Told stored: a phrase of kSalvato that is no part of one of kNonSalvato
  // ("non sono state salvate", "Nulla è stato salvato").
  bool DettoSalvato() const { return DettoSalvato(messaggi_); }
  static bool DettoSalvato(const std::vector<std::string>& messaggi) {
    auto negata = [](const std::string& m, size_t i, size_t n) {
      for (const std::string no : kNonSalvato)
        for (size_t j = m.find(no); j != std::string::npos && j <= i; j = m.find(no, j + 1))
          if (i + n <= j + no.size()) return true;
      return false;
    };
    for (const auto& m : messaggi)
      for (const std::string p : kSalvato)
        for (size_t i = m.find(p); i != std::string::npos; i = m.find(p, i + 1))
          if (!negata(m, i, p.size())) return true;
    return false;
  }
  bool DettoNonSalvato() const {
    for (const char* p : kNonSalvato)
      if (Detto(p)) return true;
    return false;
  }
  // What the user read on a server silent from `punto` on, against the
  // commits of the clean run: before the first one nothing is stored, and
  // the user is told so; after the last one the work stands, and whatever
  // the reads, the lock's release and the refresh that follow it meet, the
  // user reads it stored, in one message, never as not made nor the raw
  // error of each call. At a commit itself its answer may be lost: "Non è
  // possibile sapere" is the truth there. Between the two units of work of
  // an action in two steps (the copy of "Duplica" stored, its lines not yet
  // committed again) the first stands: it is told once, however many calls
  // meet the silence, as stored, never as not made ("Nulla è stato
  // salvato" of the second read as the duplicate failed, and duplicated
  // again); the sweeps judge the rest on the retry. At the second unit's
  // commit the first is still told stored, besides whether the second is
  // cannot be known (whose "sono state salvate" tells nothing stored).
  void DettoAlSilenzio(long punto, const std::vector<long>& commit) {
    const std::string detto = Detti();
    const auto delServer = std::count_if(messaggi_.begin(), messaggi_.end(), [](const std::string& m) {
      return m.find("server del database") != std::string::npos;
    });
    if (punto > commit.front() && std::find(commit.begin(), commit.end(), punto) == commit.end()) {
      EXPECT_LE(delServer, 1) << "one message per call: " << detto;
    }
    if (punto > commit.front() && punto < commit.back() &&
        std::find(commit.begin(), commit.end(), punto) == commit.end() && !messaggi_.empty()) {
      for (const char* p : {"Nulla è stato salvato", "non salvat", "non è stato salvato", "non sono state salvate",
                            "non è stata eseguita", "Nessuna modifica è andata persa", "Errore("})
        EXPECT_FALSE(Detto(p)) << "the first unit stored, yet told: " << detto;
      EXPECT_TRUE(DettoSalvato()) << "the first unit stored, and not told so: " << detto;
    }
    if (commit.size() > 1 && punto == commit.back() && !messaggi_.empty()) {
      const std::string incerto = "se le ultime modifiche sono state salvate";
      std::vector<std::string> senza = messaggi_;
      for (auto& m : senza)
        for (size_t i = m.find(incerto); i != std::string::npos; i = m.find(incerto, i)) m.erase(i, incerto.size());
      EXPECT_TRUE(DettoSalvato(senza)) << "the first unit stored, and not told at the last commit: " << detto;
      EXPECT_FALSE(Detto("Nulla è stato salvato")) << "the first unit stored, yet told: " << detto;
    }
    if (punto < commit.front()) {
      EXPECT_TRUE(DettoNonSalvato()) << "not stored, and not told so: " << detto;
      EXPECT_FALSE(DettoSalvato() && !Detto(kNonSo)) << "not stored, yet told: " << detto;
    } else if (punto > commit.back() && !messaggi_.empty()) {
      for (const char* p : kNonSalvato) EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
      EXPECT_FALSE(Detto(kNonSo)) << "stored, known so, yet told: " << detto;
      EXPECT_FALSE(Detto("Errore(")) << "stored, yet told a raw error: " << detto;
      EXPECT_TRUE(DettoSalvato()) << "stored, and not told so: " << detto;
    }
  }

  // One action, one message: besides what the clean run tells (its
  // question), one text at the most, and no raw error window before the
  // action's own ("Duplicazione non eseguita", the copy's).
  void UnMessaggio(const std::set<std::string>& attesi) const {
    std::vector<std::string> nuovi;
    for (const auto& m : messaggi_)
      if (!attesi.count(m)) nuovi.push_back(m);
    EXPECT_LE(nuovi.size(), 1u) << "one action, more than one message: " << InUnaRiga(nuovi);
    for (size_t i = 0; i + 1 < nuovi.size(); ++i)
      EXPECT_EQ(nuovi[i].find("Errore("), std::string::npos) << "a raw error before the action's message: "
                                                            << InUnaRiga(nuovi);
  }

  // The clean run of an action: the tables before and after it, the
  // messages it sends and which of them are COMMITs.
  struct CorsaPulita {
    std::string prima, dopo, dopoSenzaLock;
    long n = 0;
    std::vector<long> commit;
  };
  CorsaPulita Pulita(const Azione& a) {
    CorsaPulita c;
    Fresca();
    a.prepara();
    c.prima = Foto(false);
    messaggi_.clear();
    proxy_->Arma(0);
    a.esegui();
    c.n = proxy_->Contati();
    c.commit = proxy_->Commit();
    c.dopo = Foto(true);
    c.dopoSenzaLock = Foto(false);
    return c;
  }

  // `pochi`: a few points, each of which waits for the engine's limit
  // (PuntiSilenzio). `ogni`/`da`: every `ogni`th message from the `da`th,
  // instead of a spread (an action swept whole, in shares that CTest runs
  // side by side).
  struct OpzPercorri {
    bool pochi = false;
    long ogni = 0;
    long da = 1;
  };
  void Percorri(const Azione& a, bool pochi = false) { Percorri(a, OpzPercorri{.pochi = pochi}); }
  void Percorri(const Azione& a, const OpzPercorri& o) {
    const bool pochi = o.pochi;
    const auto [prima, dopo, dopoSenzaLock, n, commit] = Pulita(a);
    ASSERT_GT(n, 0) << a.nome;
    ASSERT_NE(prima + "== LockGest di mario: 0\n", dopo) << a.nome << ": the clean run changed nothing";
    ASSERT_FALSE(DettoNegativo()) << a.nome << ": " << vb::Join(messaggi_, " / ");
    // What the clean run tells (its questions): anything else the user reads
    // at a cut is a failure told, which the user answers by doing it again.
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    auto inattesi = [&] {
      std::vector<std::string> out;
      for (const auto& m : messaggi_)
        if (!attesi.count(m)) out.push_back(m);
      return InUnaRiga(out);
    };

    std::vector<long> punti;
    if (o.ogni > 0 && !std::getenv("DDT_TAGLIO_PUNTI")) {
      for (long p = o.da; p <= n; p += o.ogni) punti.push_back(p);
    } else {
      punti = pochi ? PuntiSilenzio(n, commit) : PuntiTaglio(n, commit, a.dopoCommit, {.primi = 6});
    }
    for (long punto : punti) {
      SCOPED_TRACE(std::string(a.nome) + (silenzioPrima_ > 0 ? ", silenzio" : ", taglio") + " al messaggio " +
                   std::to_string(punto) + " di " + std::to_string(n));
      Fresca();
      a.prepara();
      messaggi_.clear();
      const bool silenzio = silenzioPrima_ > 0;
      if (silenzio)
        proxy_->ArmaSilenzio(punto, true);
      else
        proxy_->Arma(punto);
      const prova::CaricoCpu carico;
      Esegui(a, a.esegui);
      const long durata = DaSilenzio(), attesa = AttesaPiuLunga();
      const auto [tagliato, ultimo, alCommit] = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(tagliato) << "fewer messages than the clean run";
      // A copy that failed is told once, its cause in that one message.
      if (Detto("non riuscita: il nuovo DDT")) {
        EXPECT_FALSE(Detto("Errore(")) << "the copy's failure told twice: " << detto;
      }
      if (a.unMessaggio) UnMessaggio(attesi);
      if (silenzio) {
        // Over soon: one wait for the silent call, never the network's own
        // timeouts; a failure told is told as the server's silence (a save
        // the program found stored once connected again is no failure), or
        // as the connection lost: the silence ends by closing every
        // connection it met once the program gives one up, and one that
        // waited on nothing meanwhile (the connection beside a reading
        // session found silent) is then found cut.
        EXPECT_LE(attesa, LimiteAzione(carico.Dilatazione())) << detto;
        if (DettoNegativo() || Detto("Errore")) {
          EXPECT_TRUE(Detto("non ha risposto") || Detto("non risponde") || Detto(kPersa)) << detto;
        }
      }
      const std::string ora = Foto(false);
      const bool comePrima = ora == prima, comeDopo = ora == dopoSenzaLock;
      if (!a.traRighe && !a.aPassi) {
        EXPECT_TRUE(comePrima || comeDopo) << "neither before nor after; last message: " << ultimo << "\n"
                                           << Differenza(dopoSenzaLock, ora) << "told: " << detto;
      }
      if (comeDopo && !a.traRighe) {
        for (const char* p : kNegativi) {
          if (std::string(p) != kNonSo) {
            EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
          }
        }
        // A save that stands is not told as a failure that cost nothing.
        if (a.salvataggio) {
          EXPECT_FALSE(Detto(kNullaPerso)) << "stored, yet told: " << detto;
        }
      }
      if (comePrima && !a.traRighe) {
        EXPECT_FALSE(messaggi_.empty()) << "not stored, and nothing told";
      }
      if (Detto(kNonSo)) {
        EXPECT_TRUE(alCommit) << "told it cannot know, the last message being " << ultimo << "; told: " << detto;
      }
      EXPECT_FALSE(Detto("Recordset non aperto")) << detto;
      // The user, told it failed, that it cannot be known, or any error at
      // all, does it again; that next try is told nothing the clean run
      // does not tell (the window left fit for it, whatever the cut met).
      std::string allaRipresa;
      if (!comeDopo || DettoNegativo() || !inattesi().empty()) {
        messaggi_.clear();
        Esegui(a, a.ripeti);
        allaRipresa = inattesi();
        EXPECT_EQ(allaRipresa, "") << "the next try failed; told at the cut: " << detto;
      }
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << "the retry is not the clean run; last message at the cut: " << ultimo << "\n"
                                  << Differenza(dopo, finale) << "told at the cut: " << detto
                                  << "\ntold at the retry: " << Detti();
      std::fprintf(stderr, "%s %s %ld/%ld %ldms [%s] %s | %s | ripetuto: %s %s| %s\n", silenzio ? "SILENZIO" : "TAGLIO",
                   a.nome, punto, n, silenzio ? durata : 0L,
                   ultimo.substr(0, 60).c_str(), comePrima ? "prima" : comeDopo ? "dopo" : "ALTRO", detto.c_str(),
                   finale == dopo ? "ok" : "DIVERSO", finale == dopo ? "" : Differenza(dopo, finale).c_str(),
                   allaRipresa.c_str());
    }
  }

  // What the network does after the cut: back at once, down until the
  // action is over, or silent until then.
  enum class Rete { Torna, Giu, Muta };
  // The same action cut at a point per message from `da` on (the clean
  // run's first commit when 0), `quanti` of them (all when 0), the network
  // as `rete` says after the cut.
  // Nothing the user reads may be false: a change stored is never told as
  // not saved, nor as a loss that cost nothing; "Non è possibile sapere"
  // only when the answer to the commit itself was lost; a change not
  // stored is told. Once the network is back the user does it again, and
  // that try leaves the clean run's tables, telling nothing the clean run
  // does not.
  // The same with the start and the count by name: PercorriDa(a, r, {.quanti = 2}).
  // `sparsi`: a spread of the whole action instead (PuntiSilenzio, the
  // quarters and the last two), for a server that stays silent.
  struct OpzPercorso {
    long da = 0;
    long quanti = 0;
    bool sparsi = false;
  };
  void PercorriDa(const Azione& a, Rete rete, const OpzPercorso& o) { PercorriDa(a, rete, o.da, o.quanti, o.sparsi); }
  void PercorriDa(const Azione& a, Rete rete, long da = 0, long quanti = 0, bool sparsi = false) {
    const bool silenzio = rete == Rete::Muta;
    const auto [prima, dopo, dopoSenzaLock, n, commit] = Pulita(a);
    ASSERT_FALSE(commit.empty()) << a.nome;
    ASSERT_FALSE(DettoNegativo()) << a.nome << ": " << Detti();
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    if (da == 0) da = commit.front();
    const long fino = quanti > 0 ? std::min(n, da + quanti - 1) : n;
    std::vector<long> punti;
    if (sparsi) {
      std::set<long> p;
      for (long k : PuntiSilenzio(n, commit)) p.insert(k);
      if (!std::getenv("DDT_TAGLIO_PUNTI") && !std::getenv("DDT_TAGLIO_TUTTI"))
        for (long k : {n / 4, 3 * n / 4, n - 1, n})
          if (k >= 1) p.insert(k);
      punti.assign(p.begin(), p.end());
    } else {
      for (long k = da; k <= fino; ++k) punti.push_back(k);
    }
    for (long punto : punti) {
      SCOPED_TRACE(std::string(a.nome) + (silenzio ? ", silenzio" : ", taglio") + " al messaggio " +
                   std::to_string(punto) + " di " + std::to_string(n) +
                   (rete == Rete::Torna ? "" : ", la rete resta giù"));
      Fresca();
      a.prepara();
      messaggi_.clear();
      if (silenzio)
        proxy_->ArmaSilenzio(punto, {.perMs = DurataSilenzio()});
      else
        proxy_->Arma(punto, rete == Rete::Giu);
      const prova::CaricoCpu carico;
      Esegui(a, a.esegui);
      const long durata = silenzio ? DaSilenzio() : 0, attesa = silenzio ? AttesaPiuLunga() : 0;
      const auto [tagliato, ultimo, alCommit] = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(tagliato) << "fewer messages than the clean run";
      if (a.unMessaggio && !silenzio) UnMessaggio(attesi);
      // One wait on the silent server, however many calls of the action meet it.
      if (silenzio) {
        EXPECT_LE(attesa, LimiteAzione(carico.Dilatazione())) << detto;
        if (!a.aPassi && !a.traRighe) DettoAlSilenzio(punto, commit);
      }
      const std::string ora = Foto(false);
      // Something of it stored (of an action in two steps, all of it).
      const bool salvato = a.aPassi ? ora == dopoSenzaLock : ora != prima;
      // An action in two steps is judged on its retry and on the recordset.
      if (salvato && !a.traRighe && !a.aPassi) {
        for (const char* p : kNegativi) {
          if (std::string(p) != kNonSo) {
            EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
          }
        }
        if (a.salvataggio) {
          EXPECT_FALSE(Detto(kNullaPerso)) << "stored, yet told: " << detto;
        }
      } else if (ora == prima && !a.traRighe) {
        EXPECT_FALSE(messaggi_.empty()) << "not stored, and nothing told";
      }
      if (Detto(kNonSo)) {
        EXPECT_TRUE(alCommit) << "told it cannot know, the last message being " << ultimo << "; told: " << detto;
      }
      EXPECT_FALSE(Detto("Recordset non aperto")) << detto;
      // The network back: the user does it again at once.
      messaggi_.clear();
      Esegui(a, a.ripeti);
      std::vector<std::string> nuovi;
      for (const auto& m : messaggi_)
        if (!attesi.count(m) && m.find(kTrovatoSalvato) == std::string::npos) nuovi.push_back(m);
      EXPECT_EQ(InUnaRiga(nuovi), "") << "the next try failed; told at the cut: " << detto;
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << "the retry is not the clean run; last message at the cut: " << ultimo << "\n"
                                  << Differenza(dopo, finale) << "told at the cut: " << detto
                                  << "\ntold at the retry: " << Detti();
      std::fprintf(stderr, "DA %s %s %ld/%ld %ldms [%s] %s | %s\n", silenzio ? "silenzio" : "taglio", a.nome, punto, n,
                   durata, ultimo.substr(0, 60).c_str(), ora == prima ? "prima" : salvato ? "salvato" : "ALTRO",
                   detto.c_str());
    }
  }

  // The server silent from each of a spread of points until the action is
  // over (PercorriDa's `sparsi`), for the time it costs alone: the action
  // over within the limit and its quarter however many of its calls meet
  // the silence, and the same action again, as soon as the server answers,
  // meeting neither the loss nor a refusal to connect again.
  void TempiSuServerMuto(const Azione& a) {
    const auto pulita = Pulita(a);
    ASSERT_FALSE(pulita.commit.empty()) << a.nome;
    std::set<long> punti;
    for (long k : PuntiSilenzio(pulita.n, pulita.commit)) punti.insert(k);
    if (!std::getenv("DDT_TAGLIO_PUNTI") && !std::getenv("DDT_TAGLIO_TUTTI"))
      for (long k : {pulita.n / 4, 3 * pulita.n / 4, pulita.n - 1, pulita.n})
        if (k >= 1) punti.insert(k);
    for (long punto : punti) {
      SCOPED_TRACE(std::string(a.nome) + ", silenzio fino alla fine al messaggio " + std::to_string(punto) + " di " +
                   std::to_string(pulita.n));
      Fresca();
      a.prepara();
      messaggi_.clear();
      proxy_->ArmaSilenzio(punto, {.perMs = DurataSilenzio()});
      const prova::CaricoCpu carico;
      Esegui(a, a.esegui);
      const long durata = DaSilenzio(), attesa = AttesaPiuLunga();
      const auto taglio = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(taglio.avvenuto);
      EXPECT_LE(attesa, LimiteAzione(carico.Dilatazione())) << detto;
      // A restore commits row by row: what it tells is judged by its own sweeps.
      if (!a.traRighe && !a.soloTempi) DettoAlSilenzio(punto, pulita.commit);
      messaggi_.clear();
      if (a.soloTempi) {
        std::fprintf(stderr, "MUTO %s %ld/%ld %ldms (attesa %ldms) [%s] %s\n", a.nome, punto, pulita.n, durata, attesa,
                     taglio.ultimo.substr(0, 60).c_str(), detto.c_str());
        continue;
      }
      Esegui(a, a.ripeti);
      EXPECT_FALSE(Detto("non può ancora essere ripresa") || Detto("non ha risposto") || Detto(kPersa))
          << "the next try, the server answering: " << Detti() << "\ntold at the silence: " << detto;
      std::fprintf(stderr, "MUTO %s %ld/%ld %ldms (attesa %ldms) [%s] %s | ripetuto: %s\n", a.nome, punto, pulita.n, durata, attesa,
                   taglio.ultimo.substr(0, 60).c_str(), detto.c_str(), Detti().c_str());
    }
  }

  // The user enters the field, types over its text and goes to `poi`.
  static void Scrivi(frmDdtTest& f, int campo, const std::string& testo, int poi) {
    ASSERT_TRUE(utente::Fuoco(f.txt(campo))) << campo;
    utente::Digita(f.txt(campo), testo);
    ASSERT_TRUE(utente::Fuoco(f.txt(poi))) << poi;
  }
  frmDdtTest& Finestra() {
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1) << vb::Join(messaggi_, " / ");
    return f;
  }
  void MostraDdt(frmDdtTest& f, long numRif) {
    f.txt(20).SetText("2026");
    f.txt(10).SetText(std::to_string(numRif));
    f.ogComPag().EseguiTasto("Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << "DDT " << numRif << ": " << vb::Join(messaggi_, " / ");
  }
  // A new DDT typed: its document, date and customer.
  void NuovoDdt(frmDdtTest& f) {
    f.txt(20).SetText("");
    f.txt(10).SetText("0");
    f.ogComPag().EseguiTasto("Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
    f.C("TasPagine").SetSelectedTab(1);
    Scrivi(f, 40, kDocDdt, 30);
    Scrivi(f, 30, "10/12/2026", 80);
    Scrivi(f, 80, kContoCliente1, 90);
    risposte_.assign(8, 1);
  }
  // The user's "Duplica" (asked to confirm), its second step run by the
  // window's timer, the lines it opened closed.
  static void Duplica(frmDdtTest& f) {
    f.ButtonComando("Duplica");
    if (f.ogComPag().oiFlagOpe() == 3) f.TimDupl_Timer();
    ChiudiRighe();
  }
  static bool RigheAperte() { return frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata(); }
  // A fresh company, its editable DDT shown, every question answered OK.
  frmDdtTest& SorgenteDuplica() {
    Fresca();
    frmDdtTest& f = Finestra();
    MostraDdt(f, kDdtModificabile);
    risposte_.assign(8, 1);
    messaggi_.clear();
    return f;
  }
  // The line window a save opened, closed as it is (its rows unchanged).
  static void ChiudiRighe() {
    if (RigheAperte()) frmDDTDett::Istanza().Unload();
  }

  // The header's save of a changed field, and the lines' commit of a changed quantity.
  void SalvaTestata() { Percorri(SalvataggioTestata()); }
  Azione SalvataggioTestata() {
    return {.nome = "salvataggio della testata",
            .prepara =
                [this] {
                  testata_ = &Finestra();
                  MostraDdt(*testata_, kDdtModificabile);
                  testata_->C("TasPagine").SetSelectedTab(1);
                  Scrivi(*testata_, 240, "5", 90);
                  risposte_.assign(8, 1);
                },
            .esegui = [this] { testata_->ogComPag().EseguiTasto("Salva"); },
            .ripeti =
                [this] {
                  risposte_.assign(8, 1);
                  testata_->ogComPag().EseguiTasto("Salva");
                },
            .salvataggio = true};
  }
  void RegistraRighe() { Percorri(RegistrazioneRighe()); }
  Azione RegistrazioneRighe() {
    return {.nome = "registrazione delle righe",
            .prepara =
                [this] {
                  righe_ = &Righe(kDdtModificabile);
                  auto& p = righe_->ogLinPag();
                  ASSERT_EQ(p.Stato(), 1);
                  const double prima =
                      vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(righe_->txt(70).Text()), true);
                  righe_->txt(70).SetText(
                      vb::FunzioniComuni::Istanza().MascheraNum(prima + 100, 2,
                          {.segnaposto = "0", .schemaIntero = "0.00"}));
                  ASSERT_EQ(righe_->ButtonComando("Salva").ToString(), "");
                },
            .esegui = [this] { righe_->Unload(); },
            .ripeti =
                [this] {
                  // The lines closed already (stored, their lock left):
                  // the user looks at them again and closes them.
                  if (!RigheAperte() && f_ && f_->Caricata() && f_->oiInDett <= 0) f_->ButtonComando("Dettaglio");
                  if (RigheAperte()) frmDDTDett::Istanza().Unload();
                }};
  }

  // A new DDT typed and saved, the lines its save opened closed.
  Azione NuovoDdtSalvato() {
    auto salva = [this] {
      testata_->ogComPag().EseguiTasto("Salva");
      ChiudiRighe();
    };
    return {.nome = "nuovo DDT",
            .prepara =
                [this] {
                  testata_ = &Finestra();
                  NuovoDdt(*testata_);
                },
            .esegui = salva,
            .ripeti =
                [this, salva] {
                  risposte_.assign(8, 1);
                  salva();
                },
            .salvataggio = true};
  }

  // "Ripristino" of the printed DDT, every question answered to go on.
  Azione Ripristinare() {
    auto ripristina = [this] {
      risposte_.assign(20, 1);
      for (int i = 0; i < 20; ++i)
        backend_.Rispondi([this](ui::Form& w) {
          // A window of the restore's errors answers the user too.
          mostrati_.push_back(std::chrono::steady_clock::now());
          if (w.Esiste("comPresegui")) utente::Clicca(w.C("comPresegui"));
          if (w.Visible()) w.Hide();
        });
      utente::BottoneBarra(testata_->C("tolComPag"), "Ripristino");
      backend_.AzzeraScript();
    };
    return Azione{.nome = "Ripristino",
                  .prepara =
                      [this] {
                        testata_ = &Finestra();
                        MostraDdt(*testata_, kDdtStampato);
                      },
                  .esegui = ripristina,
                  .ripeti =
                      [this, ripristina] {
                        MostraDdt(*testata_, kDdtStampato);
                        if (testata_->C("tolComPag").Elem("Ripristino").Enabled) ripristina();
                      },
                  .traRighe = true,
                  .fatto = {"è stato ripristinato", "Righe di magazzino stornate"}};
  }

  // The user's "Duplica" of the DDT shown, confirmed.
  Azione Duplicazione() {
    auto duplica = [this] {
      risposte_.assign(8, 1);
      Duplica(*testata_);
    };
    return Azione{.nome = "Duplica",
            .prepara =
                [this] {
                  testata_ = &Finestra();
                  MostraDdt(*testata_, kDdtModificabile);
                },
            .esegui = duplica,
            .ripeti =
                [this, duplica] {
                  // Where the failure left the window: the copy not stored yet
                  // is stored again, lines still open are closed, or the
                  // source shown again is duplicated anew.
                  risposte_.assign(8, 1);
                  if (RigheAperte()) {
                    ChiudiRighe();
                  } else if (testata_->ogComPag().oiFlagOpe() == 3) {
                    testata_->ButtonComando("Duplica");
                    ChiudiRighe();
                  } else if (testata_->ogComPag().oiFlagOpe() == 1 &&
                             testata_->txt(10).Text() != std::to_string(kDdtModificabile)) {
                    // The copy stored and shown: its lines opened again
                    // and closed, as the user sees what was stored.
                    testata_->ButtonComando("Dettaglio");
                    EXPECT_TRUE(RigheAperte()) << vb::Join(messaggi_, " / ");
                    ChiudiRighe();
                  } else if (testata_->ogComPag().oiFlagOpe() == 1) {
                    // The source shown again: "Duplica" pressed on it as it is.
                    duplica();
                  } else {
                    MostraDdt(*testata_, kDdtModificabile);
                    duplica();
                  }
                },
            .aPassi = true,
            .dopoCommit = 6,
            .unMessaggio = true,
            .passi = {[this] {
                        risposte_.assign(8, 1);
                        testata_->ButtonComando("Duplica");
                      },
                      [this] {
                        if (testata_->ogComPag().oiFlagOpe() == 3) testata_->TimDupl_Timer();
                      },
                      [] { ChiudiRighe(); }}};
  }

  // "Cancella" of the editable DDT, confirmed; again on it, shown anew
  // when the window left it.
  Azione Cancellazione() {
    auto cancella = [this] {
      risposte_.assign(8, 1);
      testata_->ogComPag().EseguiTasto("Cancella");
    };
    return {.nome = "cancellazione",
            .prepara =
                [this] {
                  testata_ = &Finestra();
                  MostraDdt(*testata_, kDdtModificabile);
                },
            .esegui = cancella,
            .ripeti =
                [this, cancella] {
                  // A DDT its deletion removed already is not looked for again;
                  // a lock the server kept then goes with the next document
                  // the user leaves (another DDT's lines opened and closed).
                  if (diretta_
                          ->Interroga("SELECT count(*)::int FROM ddttest WHERE anno = 2026 AND numrif = " +
                                      std::to_string(kDdtModificabile))
                          .righe.at(0)
                          .at(0)
                          .ToLong() == 0) {
                    if (LockUtente() > 0) {
                      MostraDdt(*testata_, kDdtInterno);
                      testata_->ButtonComando("Dettaglio");
                      ChiudiRighe();
                    }
                    return;
                  }
                  if (testata_->ogComPag().oiFlagOpe() != 1 ||
                      testata_->txt(10).Text() != std::to_string(kDdtModificabile))
                    MostraDdt(*testata_, kDdtModificabile);
                  cancella();
                },
            .fatto = {"è stato cancellato"}};
  }

  // The window's own deferred steps run as its timers give them (the
  // second step of "Duplica", the step after each command, the line
  // window's first tick), each in an event of its own, until none is due.
  void LasciaLavorare(frmDdtTest& f) {
    auto inAttesa = [&f] {
      if (f.Caricata() && (f.C("TimDupl").Enabled() || f.C("timComPag").Enabled())) return true;
      return RigheAperte() && frmDDTDett::Istanza().timLinPag().Enabled();
    };
    for (int giri = 0; giri < 20 && inAttesa(); ++giri) Passo([this] { backend_.Esegui(1); });
  }
  // The DDT looked for as the user looks for it: its year and number typed
  // into the key, "Ricerca" on the toolbar.
  void TrovaDdt(frmDdtTest& f, long numRif) {
    for (const auto& chiave : {std::pair{20, std::string("2026")}, {10, std::to_string(numRif)}})
      Passo([&f, &chiave] {
        ASSERT_TRUE(utente::Fuoco(f.txt(chiave.first))) << chiave.first;
        f.txt(chiave.first).SetText("");
        utente::Digita(f.txt(chiave.first), chiave.second);
      });
    Passo([&f] { f.ButtonComando("Ricerca"); });
    LasciaLavorare(f);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << "DDT " << numRif << ": " << Detti();
  }
  // "Duplica" on the toolbar, confirmed; its second step as the window's
  // timer gives it; the lines it opened closed by the user.
  void DuplicaComeUtente(frmDdtTest& f) {
    risposte_.assign(8, 1);
    Passo([&f] { f.ButtonComando("Duplica"); });
    LasciaLavorare(f);
    Passo([] { ChiudiRighe(); });
  }
  // "Duplica" of the DDT the window has just found by "Ricerca", every
  // step given as the user gives it. The user, told it failed, goes on in
  // the same window from where the failure left it: the copy left unsaved
  // is stored by "Duplica" again, the lines still open are closed, the
  // copy stored and shown has its lines opened and closed, the DDT shown
  // again is duplicated anew, and an empty window looks for it first.
  Azione DuplicazioneDaRicerca() {
    return Azione{.nome = "Duplica dopo la Ricerca",
                  .prepara =
                      [this] {
                        testata_ = &Finestra();
                        TrovaDdt(*testata_, kDdtModificabile);
                      },
                  .esegui = [this] { DuplicaComeUtente(*testata_); },
                  .ripeti =
                      [this] {
                        frmDdtTest& f = *testata_;
                        risposte_.assign(8, 1);
                        if (RigheAperte()) {
                          Passo([] { ChiudiRighe(); });
                        } else if (f.ogComPag().oiFlagOpe() == 3) {
                          DuplicaComeUtente(f);
                        } else if (f.ogComPag().oiFlagOpe() == 1 &&
                                   f.txt(10).Text() != std::to_string(kDdtModificabile)) {
                          Passo([&f] { f.ButtonComando("Dettaglio"); });
                          LasciaLavorare(f);
                          EXPECT_TRUE(RigheAperte()) << Detti();
                          Passo([] { ChiudiRighe(); });
                        } else {
                          if (f.ogComPag().oiFlagOpe() != 1) TrovaDdt(f, kDdtModificabile);
                          DuplicaComeUtente(f);
                        }
                      },
                  .aPassi = true,
                  .dopoCommit = 6,
                  .eventi = true};
  }

  // The timers the last event armed run, each an event of its own; then
  // the window waits for the user: it has answered, as a message does.
  void TimerFinoAllUtente() {
    backend_.AvanzaTempo(50);
    mostrati_.push_back(std::chrono::steady_clock::now());
  }

  // "Duplica" as the window system gives it: the toolbar's command, one
  // event; the second step when its timer fires, and the first tick of the
  // lines window it opens, each an event of its own; the lines closed by
  // the user, another. Once the timers have run, the window waits for the
  // user: that is an answer too, as a message is.
  Azione DuplicazioneDellUtente() {
    Azione a = Duplicazione();
    a.nome = "Duplica dell'utente";
    auto timer = [this] { TimerFinoAllUtente(); };
    a.esegui = [this, timer] {
      risposte_.assign(8, 1);
      Esegui([this] { testata_->ButtonComando("Duplica"); });
      timer();
      Esegui(ChiudiRighe);
    };
    a.ripeti = [timer, ripeti = a.ripeti] {
      Esegui(ripeti);
      timer();
      Esegui(ChiudiRighe);
    };
    a.eventi = true;
    return a;
  }

  // The lines committed as the window system gives it: the user closing the
  // window, one event; then the timers it armed (the header's own), each an
  // event of its own, until the window waits for the user again.
  Azione RegistrazioneRigheDellUtente() {
    Azione a = RegistrazioneRighe();
    a.nome = "registrazione delle righe dell'utente";
    auto timer = [this] { TimerFinoAllUtente(); };
    a.esegui = [this, timer] {
      Esegui([this] { righe_->Unload(); });
      timer();
    };
    a.ripeti = [timer, ripeti = a.ripeti] {
      Esegui(ripeti);
      timer();
    };
    a.eventi = true;
    return a;
  }

  // ------------------------------------------------ the server's own faults

  // A fault of the server itself met by one statement of the action: the
  // statement the test replaces (dati::SostituisciIstruzioneProva) by one
  // the server refuses so, for real; the Italian the user must read of it.
  struct GuastoServer {
    const char* nome;
    std::string istruzione;
    const char* detto;
  };
  static GuastoServer Annullata() {
    return {"istruzione annullata", "SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(5)",
            "Istruzione annullata dal server del database"};
  }
  static GuastoServer Permessi() {
    return {"permessi revocati", "UPDATE vietato.t SET x = 1", "Permesso negato dal server del database"};
  }
  // The session ended by the server as an administrator ends it
  // (pg_terminate_backend): the server answers that statement with the
  // session's end, and takes a new one at once.
  static GuastoServer SessioneChiusa() {
    return {"sessione chiusa", "SELECT pg_terminate_backend(pg_backend_pid())",
            "La sessione del programma sul server del database è stata chiusa"};
  }
  // The statements the server refuses for a fault of its own: cancelled,
  // or forbidden.
  static std::vector<GuastoServer> Rifiuti() { return {Annullata(), Permessi()}; }
  static GuastoServer DiscoPieno() {
    return {"disco del server pieno", "INSERT INTO pieno.t SELECT generate_series(1, 5000)",
            "Spazio su disco insufficiente sul server del database"};
  }
  // What the faults' statements need in a fresh company: a table its user
  // may not write, and one on the small tablespace (outside the tables the
  // snapshots read; of integers alone, without a TOAST table of its own
  // to make there).
  void PreparaGuasti() {
    TabelleDeiGuasti(*diretta_, disco_ != nullptr);
  }
  // The small tablespace filled for the points of the full disk, from a
  // database of its own; false when the server has none. Every other test
  // that fills it waits until it is emptied (SvuotaDisco): filled for the
  // whole of a sweep of several causes, it held them for minutes.
  bool RiempiDisco() {
    if (!ConAmministrazione([](dati::Connessione& c) { return DiscoServerPieno::Disponibile(c); })) {
      std::fprintf(stderr, "no small tablespace (scripts/pg.sh started as root): full disk not tried\n");
      return false;
    }
    riempito_ = std::make_unique<DatabaseServer>();
    riempitoConn_ = riempito_->Apri(false);
    disco_ = std::make_unique<DiscoServerPieno>(*riempitoConn_, std::vector<std::string>{});
    return true;
  }
  void SvuotaDisco() {
    disco_.reset();
    riempitoConn_.reset();
    riempito_.reset();
  }
  static bool DelDisco(const char* nome) { return std::string(nome) == DiscoPieno().nome; }

  // The action with the fault at one statement after another (a spread in
  // CTest, every one with DDT_TAGLIO_TUTTI=1). At each: the tables as
  // before or as after; the user told the fault in Italian when nothing was
  // stored, never that it was not stored when it was, never that another
  // user holds anything; the same action again leaves the clean run's
  // tables, telling nothing the clean run does not.
  void PercorriGuasto(const Azione& a, const GuastoServer& g) {
    Fresca();
    PreparaGuasti();
    a.prepara();
    const std::string prima = Foto(false);
    messaggi_.clear();
    dati::SostituisciIstruzioneProva(0);
    a.esegui();
    const long n = dati::IstruzioniInviateProva();
    const std::string dopo = Foto(true), dopoSenzaLock = Foto(false);
    ASSERT_GT(n, 0) << a.nome;
    ASSERT_FALSE(DettoNegativo()) << a.nome << ": " << Detti();
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    auto inattesi = [&] {
      std::vector<std::string> out;
      for (const auto& m : messaggi_)
        if (!attesi.count(m)) out.push_back(m);
      return InUnaRiga(out);
    };
    for (long punto : PuntiTaglio(n, {}, 0, {.tratti = 12, .primi = 2})) {
      SCOPED_TRACE(std::string(a.nome) + ", " + g.nome + " all'istruzione " + std::to_string(punto) + " di " +
                   std::to_string(n));
      Fresca();
      PreparaGuasti();
      a.prepara();
      messaggi_.clear();
      dati::SostituisciIstruzioneProva(punto, g.istruzione);
      a.esegui();
      const bool incontrato = dati::IstruzioniInviateProva() >= punto;
      dati::SostituisciIstruzioneProva(0);
      const std::string detto = Detti();
      EXPECT_TRUE(incontrato) << "fewer statements than the clean run";
      const std::string ora = Foto(false);
      const bool comePrima = ora == prima, comeDopo = ora == dopoSenzaLock;
      if (!a.traRighe && !a.aPassi) {
        EXPECT_TRUE(comePrima || comeDopo) << "neither before nor after\n"
                                           << Differenza(dopoSenzaLock, ora) << "told: " << detto;
      }
      // Nobody holds anything.
      EXPECT_FALSE(Detto("bloccat") || Detto("in uso da")) << detto;
      if (comeDopo && !a.traRighe) {
        for (const char* p : kNegativi) EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
      }
      if (comePrima && !a.traRighe) {
        EXPECT_TRUE(Detto(g.detto)) << "not stored, and not told why: " << detto;
      }
      if (std::string(g.nome) == SessioneChiusa().nome)
        for (const char* p : kMuto) EXPECT_FALSE(Detto(p)) << "the server answers, yet told: " << detto;
      std::string allaRipresa;
      if (!comeDopo || DettoNegativo() || !inattesi().empty()) {
        messaggi_.clear();
        a.ripeti();
        allaRipresa = inattesi();
        EXPECT_EQ(allaRipresa, "") << "the next try failed; told at the fault: " << detto;
      }
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << "the retry is not the clean run\n"
                                  << Differenza(dopo, finale) << "told at the fault: " << detto
                                  << "\ntold at the retry: " << Detti();
      std::fprintf(stderr, "GUASTO %s %s %ld/%ld %s | %s | ripetuto: %s %s\n", g.nome, a.nome, punto, n,
                   comePrima ? "prima" : comeDopo ? "dopo" : "ALTRO", detto.c_str(),
                   finale == dopo ? "ok" : "DIVERSO", allaRipresa.c_str());
    }
  }
  // The faults given, each swept whole in turn; the disk full only while
  // its own points run. CTest runs them as tests of a few causes each, side
  // by side.
  void PercorriGuasti(const Azione& a, const std::vector<GuastoServer>& guasti) {
    for (const GuastoServer& g : guasti) {
      if (!CausaScelta(g.nome)) continue;
      if (!DelDisco(g.nome)) {
        PercorriGuasto(a, g);
      } else if (RiempiDisco()) {
        PercorriGuasto(a, g);
        SvuotaDisco();
      }
    }
  }
  // DDT_TAGLIO_CAUSE="sessione chiusa,taglio" runs only the causes named.
  static bool CausaScelta(const std::string& nome) {
    const char* scelte = std::getenv("DDT_TAGLIO_CAUSE");
    if (!scelte || !*scelte) return true;
    for (const std::string& c : vb::Split(scelte, ","))
      if (c == nome) return true;
    return false;
  }
  // What the user never reads of a server that answers: that it stopped
  // answering, or that it is to be waited for.
  static constexpr const char* kMuto[] = {"smesso di rispondere", "torni raggiungibile", "non risponde"};
  // Every session of the company but the test's own ended, as an
  // administrator ends them, and gone before the program goes on.
  // The test server itself stopped and started again (scripts/pg.sh, on the
  // port of the tests' connect text): only with DDT_PG_RIAVVIA=1, for a run
  // of these tests alone, since every other test on that server loses its
  // connection too. The test's own connection is taken up again.
  static bool RiavvioPermesso() {
    const char* r = std::getenv("DDT_PG_RIAVVIA");
    return r && std::string(r) == "1";
  }
  void ServerPg(const char* comando) {
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path() / "../../../scripts/pg.sh";
    std::string porta;
    const std::string connessione = prova::ConnessioneServer();
    if (const size_t i = connessione.find("PORT="); i != std::string::npos)
      porta = connessione.substr(i + 5, connessione.find(';', i) - i - 5);
    const std::string env = porta.empty() ? std::string() : "DDT_PG_PORT=" + porta + " ";
    ASSERT_EQ(std::system((env + "bash '" + script.string() + "' " + comando + " >/dev/null").c_str()), 0) << comando;
  }
  // Started again once the action is over; the test's own connection taken
  // up again.
  void RiavviaServer() {
    ServerPg("start");
    try {
      diretta_->Interroga("SELECT 1");
    } catch (const vb::Errore&) {
      // The end of the old session told once; the next call connects again.
    }
  }
  void ChiudiSessioni() {
    diretta_->Interroga(
        "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
  }

  // Each commit of the action stores its work and then reports the server
  // cancelling it (dati::GuastoDopoConfermaProva), as a statement timeout
  // met at the commit: what was stored is never told as not saved nor as
  // another user's lock, and the action, or the same one again, ends as the
  // clean run.
  void PercorriDopoConferma(const Azione& a) {
    Fresca();
    PreparaGuasti();
    a.prepara();
    messaggi_.clear();
    dati::GuastoDopoConfermaProva(0);
    a.esegui();
    const long n = dati::ConfermeProva();
    const std::string dopo = Foto(true);
    ASSERT_GT(n, 0) << a.nome;
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    for (long punto = 1; punto <= n; ++punto) {
      SCOPED_TRACE(std::string(a.nome) + ", annullata dopo la conferma " + std::to_string(punto) + " di " +
                   std::to_string(n));
      Fresca();
      PreparaGuasti();
      a.prepara();
      messaggi_.clear();
      dati::GuastoDopoConfermaProva(punto, Annullata().istruzione);
      a.esegui();
      const bool incontrato = dati::ConfermeProva() >= punto;
      dati::GuastoDopoConfermaProva(0);
      const std::string detto = Detti();
      EXPECT_TRUE(incontrato) << "fewer commits than the clean run";
      for (const char* p : kNegativi) EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
      EXPECT_FALSE(Detto("bloccat") || Detto("in uso da")) << detto;
      std::vector<std::string> nuovi;
      for (const auto& m : messaggi_)
        if (!attesi.count(m)) nuovi.push_back(m);
      if (!nuovi.empty()) {
        messaggi_.clear();
        a.ripeti();
      }
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << Differenza(dopo, finale) << "told: " << detto << "\nthen: " << Detti();
      std::fprintf(stderr, "DOPO CONFERMA %s %ld/%ld | %s\n", a.nome, punto, n, detto.c_str());
    }
  }

  // ------------------------------------------------ after the first commit

  // What may fail once a commit of the action stood: the connection cut
  // (the network back at once), cut with the server then refusing to let
  // the program connect again (the company's database closed to new
  // connections, as a server starting up or shutting down, or with too
  // many clients, says no), or one statement after another refused by the
  // server for a fault of its own.
  enum class DopoCommit { Taglio, Rifiuto, Istruzione, Sessione, Riavvio };
  struct CausaDopoCommit {
    const char* nome;
    DopoCommit tipo;
    GuastoServer guasto{};
  };
  // The causes named (every one when none is), those DDT_TAGLIO_CAUSE leaves.
  static std::vector<CausaDopoCommit> CauseDopoCommit(const std::vector<std::string>& nomi = {}) {
    std::vector<CausaDopoCommit> out{{"taglio", DopoCommit::Taglio},
                                     {"connessione rifiutata", DopoCommit::Rifiuto},
                                     {"istruzione annullata", DopoCommit::Istruzione, Annullata()},
                                     {"permessi revocati", DopoCommit::Istruzione, Permessi()},
                                     {"sessione chiusa", DopoCommit::Sessione},
                                     {"riavvio del server", DopoCommit::Riavvio},
                                     {"disco del server pieno", DopoCommit::Istruzione, DiscoPieno()}};
    std::erase_if(out, [&nomi](const CausaDopoCommit& c) {
      if (c.tipo == DopoCommit::Riavvio && !RiavvioPermesso()) return true;
      return !CausaScelta(c.nome) || (!nomi.empty() && std::find(nomi.begin(), nomi.end(), c.nome) == nomi.end());
    });
    return out;
  }
  std::string NomeDb() { return diretta_->Interroga("SELECT current_database()").righe.at(0).at(0).ToString(); }

  // Each cause at each point after the first commit of the clean run (a
  // spread in CTest, every one with DDT_TAGLIO_TUTTI=1): the work stands,
  // and whatever meets what the action does next, the user reads it
  // stored, in one message, with what is left to do; never that it was
  // not made or not saved, nor anyone's lock or deletion; "Non è possibile
  // sapere" only where a later commit's own answer was lost. The same
  // action again, once the fault is gone, leaves exactly the clean run's
  // tables.
  // `cause`: those named only, as CTest runs them (a test of one or two
  // causes, side by side with the others); the disk full only while its
  // own points run.
  void PercorriDopoCommit(const Azione& a, const std::vector<std::string>& cause = {}) {
    Fresca();
    for (const CausaDopoCommit& c : CauseDopoCommit(cause)) {
      if (!DelDisco(c.nome)) {
        PercorriCausaDopoCommit(a, c);
      } else if (RiempiDisco()) {
        PercorriCausaDopoCommit(a, c);
        SvuotaDisco();
      }
    }
  }
  void PercorriCausaDopoCommit(const Azione& a, const CausaDopoCommit& c) {
    const bool istruzione = c.tipo == DopoCommit::Istruzione;
    // The clean run, counting the messages (cut and refusal) or the
    // statements (the server's faults); run twice, as every point runs on
    // a process that has done it before (the catalog read once).
    Fresca();
    PreparaGuasti();
    a.prepara();
    Esegui(a.esegui);
    Fresca();
    PreparaGuasti();
    a.prepara();
    const std::string prima = Foto(false);
    messaggi_.clear();
    proxy_->Arma(0);
    dati::SostituisciIstruzioneProva(0);
    // Each of the user's events of the action, the messages each told.
    auto esegui = [&] {
      std::vector<size_t> detti;
      if (a.passi.empty()) {
        Esegui(a.esegui);
        detti.push_back(messaggi_.size());
      }
      for (const auto& passo : a.passi) {
        Esegui(passo);
        detti.push_back(messaggi_.size());
      }
      return detti;
    };
    esegui();
    const long n = istruzione ? dati::IstruzioniInviateProva() : proxy_->Contati();
    const long primo = istruzione ? dati::IstruzioniAllaPrimaConfermaProva()
                                  : (proxy_->Commit().empty() ? 0 : proxy_->Commit().front());
    const std::vector<long> commit = proxy_->Commit();
    const std::string dopo = Foto(true);
    ASSERT_GT(primo, 0) << a.nome << ": no commit in the clean run";
    ASSERT_FALSE(DettoNegativo()) << a.nome << ": " << Detti();
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    auto inattesi = [&] { return Inattesi(attesi); };
    std::vector<long> punti;
    for (long k : PuntiTaglio(n, istruzione ? std::vector<long>{primo} : commit, 2, {.tratti = 12}))
      if (k > primo) punti.push_back(k);
    for (long punto : punti) {
      SCOPED_TRACE(std::string(a.nome) + ", " + c.nome + " al " + (istruzione ? "l'istruzione " : "messaggio ") +
                   std::to_string(punto) + " di " + std::to_string(n) + " (primo commit: " +
                   std::to_string(primo) + ")");
      Fresca();
      PreparaGuasti();
      a.prepara();
      messaggi_.clear();
      const std::string nome = NomeDb();
      if (istruzione) {
        // The fault stays until the action is over: a statement the
        // engine or the window would send again meets it too.
        dati::SostituisciIstruzioneProva(punto, c.guasto.istruzione, true);
      } else if (c.tipo == DopoCommit::Sessione) {
        // The server ends the program's sessions as that message goes (it
        // meets the end), and takes new ones.
        proxy_->ArmaAlMessaggio(punto, [this] { ChiudiSessioni(); });
      } else if (c.tipo == DopoCommit::Riavvio) {
        // The server stopped as that message goes, started again once the
        // action is over.
        proxy_->ArmaDopoMessaggio(punto, [this] { ServerPg("stop"); });

      } else {
        if (c.tipo == DopoCommit::Rifiuto)
          proxy_->AlTaglio([this, nome] { diretta_->Esegui("ALTER DATABASE " + nome + " CONNECTION LIMIT 0"); });
        proxy_->Arma(punto);
      }
      const std::vector<size_t> detti = esegui();
      if (c.tipo == DopoCommit::Riavvio) RiavviaServer();
      const bool incontrato = istruzione ? dati::IstruzioniInviateProva() >= punto : proxy_->Tagliato();
      const auto taglio = proxy_->Disarma();
      proxy_->AlTaglio({});
      dati::SostituisciIstruzioneProva(0);
      const std::string detto = Detti();
      const std::vector<std::string> nuovi = inattesi();
      EXPECT_TRUE(incontrato) << "fewer than the clean run";
      if (!a.traRighe) {
        EXPECT_NE(Foto(false), prima) << "the first commit undone: " << detto;
      }
      for (const char* p : {"non è stata eseguita", "non eseguit", "non salvat", "non sono state salvate",
                            "non sono stati salvati", "Nulla è stato salvato", "non è stato salvato",
                            kNullaPerso, ") è stato cancellato", "bloccat"})
        EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
      // A server stopped after a message may take the commit that follows
      // it with it, its answer never come: there the program cannot know.
      if (Detto(kNonSo) && c.tipo != DopoCommit::Riavvio) {
        EXPECT_TRUE(taglio.alCommit) << "told it cannot know, the last message being " << taglio.ultimo << ": "
                                     << detto;
      }
      EXPECT_FALSE(Detto("non è più bloccato da questo programma")) << "its own lock taken for lost: " << detto;
      // A server that ended the session and takes a new one is nothing to wait for.
      if (c.tipo == DopoCommit::Sessione)
        for (const char* p : kMuto) EXPECT_FALSE(Detto(p)) << "the server answers, yet told: " << detto;
      if (!nuovi.empty()) {
        const bool fatto = std::any_of(a.fatto.begin(), a.fatto.end(), [&](const char* p) {
          return std::any_of(nuovi.begin(), nuovi.end(), [&](const std::string& m) { return m.find(p) != std::string::npos; });
        });
        EXPECT_TRUE(DettoSalvato(nuovi) || fatto) << "stored, and not told so: " << detto;
      }
      // Once per event of the user's at the most.
      for (size_t i = 0, da = 0; i < detti.size(); da = detti[i++]) {
        size_t nuoviQui = 0;
        for (size_t k = da; k < detti[i]; ++k)
          if (!attesi.count(messaggi_[k]) && messaggi_[k].find(kTrovatoSalvato) == std::string::npos) ++nuoviQui;
        EXPECT_LE(nuoviQui, 1u) << "told more than once in the user's event " << i + 1 << ": " << detto;
      }
      // The fault gone, the user does it again when told anything.
      if (c.tipo == DopoCommit::Rifiuto) diretta_->Esegui("ALTER DATABASE " + nome + " CONNECTION LIMIT -1");
      std::string allaRipresa;
      if (!nuovi.empty()) {
        messaggi_.clear();
        Esegui(a.ripeti);
        allaRipresa = InUnaRiga(inattesi());
        EXPECT_EQ(allaRipresa, "") << "the next try failed; told at the fault: " << detto;
        EXPECT_FALSE(Detto("è in uso da")) << "the next try refused by the program's own lock: " << Detti();
      }
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << "the retry is not the clean run\n"
                                  << Differenza(dopo, finale) << "told at the fault: " << detto
                                  << "\ntold at the retry: " << Detti();
      std::fprintf(stderr, "DOPO COMMIT %s %s %ld/%ld [%s] | %s | ripetuto: %s %s\n", c.nome, a.nome, punto, n,
                   taglio.ultimo.substr(0, 50).c_str(), detto.c_str(), finale == dopo ? "ok" : "DIVERSO",
                   allaRipresa.c_str());
    }
  }

  // What the user read that the clean run (`attesi`) does not tell; the
  // next save finding the last one stored says so, which is no failure.
  std::vector<std::string> Inattesi(const std::set<std::string>& attesi) const {
    std::vector<std::string> out;
    for (const auto& m : messaggi_)
      if (!attesi.count(m) && m.find(kTrovatoSalvato) == std::string::npos) out.push_back(m);
    return out;
  }

  // What another user's session holds from a point of the action on: the
  // DDT's tables whole (LOCK TABLE), or its rows (FOR UPDATE).
  enum class Tenuta { Tabelle, Righe };
  static std::vector<std::string> Tenute(Tenuta t, long ddt) {
    if (t == Tenuta::Tabelle) return {"LOCK TABLE lockgest, ddttest, ddtdett, ddtdettapp IN ACCESS EXCLUSIVE MODE"};
    const std::string chiave = "anno = 2026 AND numrif = " + std::to_string(ddt);
    return {"SELECT 1 FROM ddttest WHERE " + chiave + " FOR UPDATE",
            "SELECT 1 FROM ddtdett WHERE " + chiave + " FOR UPDATE",
            "SELECT 1 FROM ddtdettapp WHERE " + chiave + " FOR UPDATE",
            "SELECT 1 FROM lockgest WHERE anno = 2026 AND numreg = " + std::to_string(ddt) + " FOR UPDATE"};
  }

  // The hold taken right after each of a spread of the action's messages
  // (before and after its first and last commits; every one with
  // DDT_TAGLIO_TUTTI=1), and kept four times and a half the limit (90 s at
  // the real one), longer than the action may take: the window answers
  // once within the limit and its quarter however many of its statements
  // meet the hold, telling it as held by another session ("in uso da
  // «psql»"), never as a server that stopped answering; a change stored is
  // told stored; once the hold is let go, the same action again gives the
  // clean run's tables.
  void PercorriTenuta(const Azione& a, Tenuta t, long ddt = kDdtModificabile) {
    Silenzioso();
    const auto [prima, dopo, dopoSenzaLock, n, commit] = Pulita(a);
    ASSERT_FALSE(commit.empty()) << a.nome;
    ASSERT_FALSE(DettoNegativo()) << a.nome << ": " << Detti();
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    auto inattesi = [&] { return Inattesi(attesi); };
    std::set<long> punti;
    if (std::getenv("DDT_TAGLIO_PUNTI") || std::getenv("DDT_TAGLIO_TUTTI")) {
      for (long k : PuntiTaglio(n, commit, 2)) punti.insert(k);
    } else {
      for (long c : {commit.front(), commit.back()})
        for (long k : {c - 1, c + 1})
          if (k >= 1 && k <= n) punti.insert(k);
    }
    const int perMs = LimiteProva() * 9 / 2;
    for (long punto : punti) {
      SCOPED_TRACE(std::string(a.nome) + (t == Tenuta::Tabelle ? ", tabelle" : ", righe") + " tenute dal messaggio " +
                   std::to_string(punto) + " di " + std::to_string(n));
      Fresca();
      a.prepara();
      auto osserva = server_->Apri(false);
      TenutaServer tenuta(server_->Connessione(), *osserva);
      messaggi_.clear();
      mostrati_.clear();
      // psql ready at its gate before the action: only the hold itself is
      // taken at the point, while the program waits on the server.
      ASSERT_TRUE(tenuta.Prepara(Tenute(t, ddt), perMs)) << "psql did not start";
      bool presa = false;
      proxy_->ArmaDopoMessaggio(punto, [&] { presa = tenuta.Prendi(); });
      const prova::CaricoCpu carico;
      Esegui(a, a.esegui);
      const auto fine = std::chrono::steady_clock::now();
      const auto taglio = proxy_->Disarma();
      const bool ancora = presa && tenuta.Tiene();
      EXPECT_TRUE(taglio.avvenuto) << "fewer messages than the clean run";
      EXPECT_TRUE(presa) << "the other session did not take its hold";
      // The longest the window went without answering from the hold on.
      long attesa = 0;
      auto da = tenuta.Inizio();
      for (const auto m : mostrati_) {
        if (m < da) continue;
        attesa = std::max(attesa, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(m - da).count()));
        da = m;
      }
      if (presa)
        attesa = std::max(attesa, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(fine - da).count()));
      const std::string detto = Detti();
      const std::vector<std::string> nuovi = inattesi();
      EXPECT_LE(attesa, LimiteAzione(carico.Dilatazione())) << detto;
      for (const char* p : {"non risponde", "smesso di rispondere", "torni raggiungibile", "non ha risposto per", kPersa})
        EXPECT_FALSE(Detto(p)) << "held data told as a server that stopped: " << detto;
      if (!nuovi.empty()) {
        EXPECT_TRUE(Detto("in uso da «psql»") || Detto("in uso da un'altra sessione del server"))
            << "the hold not named: " << detto;
      }
      // Let go (tables held whole keep the test's own reads out too).
      tenuta.Rilascia();
      const std::string ora = Foto(false);
      const bool comePrima = ora == prima, comeDopo = ora == dopoSenzaLock;
      if (!a.traRighe && !a.aPassi) {
        EXPECT_TRUE(comePrima || comeDopo) << "neither before nor after\n" << Differenza(dopoSenzaLock, ora) << detto;
      }
      if (comeDopo && !a.traRighe) {
        for (const char* p : kNonSalvato) EXPECT_FALSE(Detto(p)) << "stored, yet told: " << detto;
        if (!nuovi.empty()) {
          const bool fatto = std::any_of(a.fatto.begin(), a.fatto.end(), [&](const char* p) { return Detto(p); });
          EXPECT_TRUE(DettoSalvato(nuovi) || fatto) << "stored, and not told so: " << detto;
        }
      }
      if (comePrima && !a.traRighe) {
        EXPECT_FALSE(nuovi.empty()) << "not stored, and nothing told";
      }
      // The user does it again when told anything.
      std::string allaRipresa;
      if (!comeDopo || !nuovi.empty()) {
        messaggi_.clear();
        Esegui(a, a.ripeti);
        allaRipresa = InUnaRiga(inattesi());
        EXPECT_EQ(allaRipresa, "") << "the next try failed; told at the hold: " << detto;
      }
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << "the retry is not the clean run\n"
                                  << Differenza(dopo, finale) << "told at the hold: " << detto
                                  << "\ntold at the retry: " << allaRipresa;
      std::fprintf(stderr, "TENUTA %s %s %ld/%ld %ldms%s [%s] %s | %s | ripetuto: %s %s\n",
                   t == Tenuta::Tabelle ? "tabelle" : "righe", a.nome, punto, n, attesa,
                   ancora ? "" : " (tenuta finita prima)", taglio.ultimo.substr(0, 50).c_str(),
                   comePrima ? "prima" : comeDopo ? "dopo" : "ALTRO", detto.c_str(), finale == dopo ? "ok" : "DIVERSO",
                   allaRipresa.c_str());
    }
  }

  // The server restarted as the program's message `punto` goes (each of a
  // spread): with its words (`parole`), its sessions ended as a fast
  // shutdown ends them (57P01) and no new one taken until the action is
  // over, as a server starting again; without, the sockets closed before
  // its words came and the port closed meanwhile. What the user reads is a
  // restart: a message whose cause says the server was stopped or
  // restarted never says that it stopped answering nor that it is to be
  // waited for; "Duplica" tells once, no raw error before its own text; and
  // with the server back the same action again gives the clean run's tables.
  void PercorriRiavvio(const Azione& a, bool parole) {
    const auto [prima, dopo, dopoSenzaLock, n, commit] = Pulita(a);
    ASSERT_FALSE(commit.empty()) << a.nome;
    ASSERT_FALSE(DettoNegativo()) << a.nome << ": " << Detti();
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    for (long punto : PuntiTaglio(n, commit, a.dopoCommit, {.primi = 6})) {
      SCOPED_TRACE(std::string(a.nome) + ", riavvio del server " + (parole ? "con" : "senza") +
                   " le sue parole al messaggio " + std::to_string(punto) + " di " + std::to_string(n));
      Fresca();
      a.prepara();
      messaggi_.clear();
      if (parole) {
        proxy_->ArmaAlMessaggio(punto, [this] {
          proxy_->Giu(true);
          ChiudiSessioni();
        });
      } else {
        proxy_->Arma(punto, true);
      }
      Esegui(a, a.esegui);
      // The server back.
      const auto taglio = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(taglio.avvenuto) << "fewer messages than the clean run";
      for (const auto& m : messaggi_) {
        if (m.find("fermato o riavviato") == std::string::npos && m.find("riavvio del server") == std::string::npos)
          continue;
        for (const char* p : {"smesso di rispondere", "torni raggiungibile"})
          EXPECT_EQ(m.find(p), std::string::npos) << "a restart told as a server to wait for: " << m;
      }
      if (a.unMessaggio) UnMessaggio(attesi);
      const std::string ora = Foto(false);
      std::string allaRipresa;
      if (ora != dopoSenzaLock || !Inattesi(attesi).empty()) {
        messaggi_.clear();
        Esegui(a, a.ripeti);
        allaRipresa = InUnaRiga(Inattesi(attesi));
        EXPECT_EQ(allaRipresa, "") << "the next try failed; told at the restart: " << detto;
      }
      const std::string finale = Foto(true);
      EXPECT_TRUE(finale == dopo) << "the retry is not the clean run\n"
                                  << Differenza(dopo, finale) << "told at the restart: " << detto
                                  << "\ntold at the retry: " << Detti();
      std::fprintf(stderr, "RIAVVIO %s %s %ld/%ld [%s] %s | %s | ripetuto: %s\n", parole ? "con parole" : "senza parole",
                   a.nome, punto, n, taglio.ultimo.substr(0, 50).c_str(),
                   ora == prima ? "prima" : ora == dopoSenzaLock ? "dopo" : "ALTRO", detto.c_str(), allaRipresa.c_str());
    }
  }

  // The server restarted as the program's message `punto` goes (a spread,
  // its words lost or not, as PercorriRiavvio), and back once the action is
  // over: wherever that left the window (the copy not made and the DDT it
  // came from shown again or not, the copy stored), the user's next steps
  // in it (an edit and "Varia campi chiave", its "Salvare le modifiche?"
  // answered yes; "Ricerca" of the DDT copied) never tell a DDT deleted by
  // another user, nobody having deleted one, nor name a DDT other than
  // the one looked for; the DDT copied is found where it was.
  // The points up to the copy's commit and the message after it: where
  // the copy fails and the window shows the DDT copied again (after it the
  // copy stands, and the DDT copied is not read again).
  void PercorriRiavvioPoi(const Azione& a, bool parole) {
    const auto pulita = Pulita(a);
    ASSERT_FALSE(pulita.commit.empty()) << a.nome;
    const long copia = pulita.commit.front();
    const bool scelti = std::getenv("DDT_TAGLIO_PUNTI") || std::getenv("DDT_TAGLIO_TUTTI");
    std::vector<long> punti;
    for (long punto : PuntiTaglio(pulita.n, {copia}, 1, {.tratti = 6, .primi = 2}))
      if (scelti || punto <= copia + 1) punti.push_back(punto);
    for (long punto : punti) {
      SCOPED_TRACE(std::string(a.nome) + ", riavvio del server " + (parole ? "con" : "senza") +
                   " le sue parole al messaggio " + std::to_string(punto) + " di " + std::to_string(pulita.n) +
                   ", poi i passi dell'utente");
      Fresca();
      a.prepara();
      messaggi_.clear();
      if (parole) {
        proxy_->ArmaAlMessaggio(punto, [this] {
          proxy_->Giu(true);
          ChiudiSessioni();
        });
      } else {
        proxy_->Arma(punto, true);
      }
      Esegui(a, a.esegui);
      proxy_->Disarma();
      const std::string allAzione = Detti();
      ChiudiRighe();
      frmDdtTest& f = *testata_;
      auto& barra = f.ogComPag();
      if (barra.oiFlagOpe() == 1) {
        f.txt(90).SetText("dopo il riavvio");
        risposte_.assign(8, 1);
        risposteBox_.assign(1, vb::vbYes);
        Passo([&f] { f.ButtonComando("VarKey"); });
        ChiudiRighe();
      }
      if (barra.oiFlagOpe() != 0) {
        risposteBox_.assign(2, vb::vbNo);
        Passo([&f] { f.ButtonComando("VarKey"); });
      }
      risposteBox_.clear();
      if (barra.oiFlagOpe() != 0) {
        Passo([&f] { f.ButtonComando("Annulla"); });
      }
      ASSERT_EQ(barra.oiFlagOpe(), 0) << Detti();
      MostraDdt(f, kDdtModificabile);
      const std::string detto = Detti();
      for (const std::string& m : messaggi_) {
        EXPECT_EQ(m.find(") è stato cancellato"), std::string::npos) << "at the restart: " << allAzione;
        EXPECT_EQ(m.find("non esiste più"), std::string::npos) << "at the restart: " << allAzione;
      }
      EXPECT_EQ(diretta_
                    ->Interroga("SELECT count(*)::int FROM ddttest WHERE anno = 2026 AND numrif = " +
                                std::to_string(kDdtModificabile))
                    .righe.at(0)
                    .at(0)
                    .ToLong(),
                1);
      EXPECT_EQ(dati::LivelloTransWorkspace(), 0) << detto;
      std::fprintf(stderr, "RIAVVIO POI %s %s %ld/%ld | %s\n", parole ? "con parole" : "senza parole", a.nome, punto,
                   pulita.n, detto.c_str());
    }
  }

  // The user's next step in the window an action left, as the window
  // system gives it: a note typed into the DDT shown (its "Salvare le
  // modifiche?" answered yes, to store it) and "Salva"; the note and a
  // move to the next DDT; the note and "Chiudi"; a key typed into the box
  // that has the focus. Each in its own event.
  enum class PassoUtente { Salva, Muovi, Chiudi, Tasto };
  static constexpr PassoUtente kPassiUtente[] = {PassoUtente::Salva, PassoUtente::Muovi, PassoUtente::Chiudi,
                                                 PassoUtente::Tasto};
  static const char* NomePasso(PassoUtente p) {
    switch (p) {
      case PassoUtente::Salva: return "Salva";
      case PassoUtente::Muovi: return "Successivo";
      case PassoUtente::Chiudi: return "Chiudi";
      case PassoUtente::Tasto: return "un tasto";
    }
    return "";
  }
  void PassoDopo(frmDdtTest& f, PassoUtente passo) {
    const int modo = f.ogComPag().oiFlagOpe();
    risposte_.assign(8, 1);
    risposteBox_.assign(4, vb::vbYes);
    if (passo != PassoUtente::Tasto && (modo == 1 || modo == 2))
      Passo([&f] {
        f.C("TasPagine").SetSelectedTab(1);
        if (utente::Fuoco(f.txt(90))) utente::Digita(f.txt(90), "dopo il riavvio");
      });
    switch (passo) {
      case PassoUtente::Salva: Passo([&f] { utente::BottoneBarra(f.C("tolComPag"), "Salva"); }); break;
      case PassoUtente::Muovi: Passo([&f] { utente::BottoneBarra(f.C("tolComPag"), "Successivo"); }); break;
      case PassoUtente::Chiudi: Passo([&f] { utente::Chiudi(f); }); break;
      case PassoUtente::Tasto:
        Passo([&f, modo] {
          ui::Controllo* dove = f.ActiveControl();
          if (!dove || dove->Name() != "txt") dove = &f.txt(modo == 0 ? 10 : 90);
          utente::Digita(*dove, "1");
        });
        break;
    }
    if (f.Caricata()) LasciaLavorare(f);
    Passo([] { ChiudiRighe(); });
    risposte_.clear();
    risposteBox_.clear();
  }
  // What the company holds that no user's step may have left: a DDT
  // beside those there before but the one copy, a copy without all the
  // lines, level rows and expenses the clean run's copy has (`righe`, by
  // table), a line, level row or expense whose DDT is not there. "" when
  // none. `ultimo` is the number of the year's last DDT before the copy.
  struct CopiaPulita {
    long ddt = 0, ultimo = 0;
    std::vector<std::pair<std::string, long>> righe;
  };
  long Uno(const std::string& sql) { return diretta_->Interroga(sql).righe.at(0).at(0).ToLong(); }
  static constexpr const char* kTabelleCopia[] = {"ddtdett", "ddtliv", "ddtspese"};
  CopiaPulita CopiaDellaPulita() {
    CopiaPulita c;
    c.ddt = Uno("SELECT count(*)::int FROM ddttest") - 1;
    c.ultimo = Uno("SELECT max(numrif) FROM ddttest WHERE anno = 2026") - 1;
    for (const char* t : kTabelleCopia)
      c.righe.emplace_back(t, Uno(std::string("SELECT count(*)::int FROM ") + t + " WHERE anno = 2026 AND numrif = " +
                                  std::to_string(c.ultimo + 1)));
    return c;
  }
  std::string StoratoMale(const CopiaPulita& c) {
    std::string out;
    const long ddt = Uno("SELECT count(*)::int FROM ddttest");
    if (ddt < c.ddt || ddt > c.ddt + 1)
      out += " DDT " + std::to_string(ddt) + ", prima " + std::to_string(c.ddt) + ";";
    for (const char* t : kTabelleCopia)
      if (const long orfani = Uno(std::string("SELECT count(*)::int FROM ") + t +
                                  " r WHERE NOT EXISTS (SELECT 1 FROM ddttest d WHERE d.anno = r.anno AND "
                                  "d.numrif = r.numrif)"))
        out += std::string(" ") + t + " senza il DDT: " + std::to_string(orfani) + ";";
    for (const auto& [t, n] : c.righe)
      if (const long monche = Uno("SELECT count(*)::int FROM ddttest d WHERE d.anno = 2026 AND d.numrif > " +
                                  std::to_string(c.ultimo) + " AND (SELECT count(*) FROM " + t +
                                  " r WHERE r.anno = d.anno AND r.numrif = d.numrif) <> " + std::to_string(n)))
        out += " copie senza le loro righe di " + t + ": " + std::to_string(monche) + ";";
    return out;
  }
  // "Duplica" with the server restarted as its message `punto` goes, or the
  // program's session ended by the server there, at every point of it
  // (ProxyTaglio.h: `riavvio` the sessions ended and no new one until the
  // action is over, else only the sessions ended, the next connection
  // taken at once); the server back, the user's next step in the window
  // the failure left (PassoDopo). Nobody deleted a DDT: the user never
  // reads that another user did, nor that the DDT copied is gone; no
  // transaction is left open; nothing is stored wrongly (a copy but whole,
  // nothing without its DDT); and the DDT copied is found by its key
  // afterwards. Every `ogni`th message from the `da`th (the action swept
  // whole in shares CTest runs side by side), each point with one next
  // step, in turn; DDT_TAGLIO_TUTTI=1 gives each point every one.
  void PercorriPassoDopo(const Azione& a, bool riavvio, const OpzPercorri& o) {
    const auto pulita = Pulita(a);
    ASSERT_FALSE(pulita.commit.empty()) << a.nome;
    const CopiaPulita copia = CopiaDellaPulita();
    const char* tutti = std::getenv("DDT_TAGLIO_TUTTI");
    const bool ogniPasso = tutti && std::string(tutti) == "1";
    std::vector<long> punti;
    if (const char* scelti = std::getenv("DDT_TAGLIO_PUNTI"); scelti && *scelti)
      punti = PuntiTaglio(pulita.n, pulita.commit, a.dopoCommit);
    else
      for (long p = o.da; p <= pulita.n; p += o.ogni) punti.push_back(p);
    long nonMostrati = 0;
    size_t turno = 0;
    for (long punto : punti) {
      std::vector<PassoUtente> passi;
      if (ogniPasso) passi.assign(std::begin(kPassiUtente), std::end(kPassiUtente));
      else passi.push_back(kPassiUtente[turno++ % std::size(kPassiUtente)]);
      for (PassoUtente passo : passi) {
        SCOPED_TRACE(std::string(a.nome) + (riavvio ? ", riavvio del server" : ", sessione chiusa dal server") +
                     " al messaggio " + std::to_string(punto) + " di " + std::to_string(pulita.n) + ", poi " +
                     NomePasso(passo));
        Fresca();
        a.prepara();
        messaggi_.clear();
        proxy_->ArmaAlMessaggio(punto, [this, riavvio] {
          if (riavvio) proxy_->Giu(true);
          ChiudiSessioni();
        });
        Esegui(a, a.esegui);
        proxy_->Disarma();
        const std::string allAzione = Detti();
        if (allAzione.find("non è stato mostrato di nuovo") != std::string::npos) ++nonMostrati;
        ChiudiRighe();
        messaggi_.clear();
        PassoDopo(*testata_, passo);
        const std::string detto = Detti();
        for (const std::string& m : messaggi_) {
          EXPECT_EQ(m.find("cancellato da un altro utente"), std::string::npos)
              << "nobody deleted a DDT; told at the action: " << allAzione;
          EXPECT_EQ(m.find("non esiste più"), std::string::npos) << "told at the action: " << allAzione;
        }
        EXPECT_EQ(dati::LivelloTransWorkspace(), 0) << detto;
        EXPECT_EQ(StoratoMale(copia), "") << "told at the action: " << allAzione << "\ntold at the next step: "
                                          << detto;
        // The DDT copied, looked for by its key in the window (loaded
        // again when the step closed it), whatever the step left there.
        if (!testata_->Caricata()) testata_ = &Finestra();
        frmDdtTest& f = *testata_;
        risposteBox_.assign(2, vb::vbNo);
        if (f.ogComPag().oiFlagOpe() != 0) Passo([&f] { f.ButtonComando("VarKey"); });
        risposteBox_.clear();
        messaggi_.clear();
        TrovaDdt(f, kDdtModificabile);
        EXPECT_FALSE(Detto("cancellato da un altro utente")) << Detti();
        std::fprintf(stderr, "PASSO DOPO %s %s %ld/%ld | %s | %s\n", riavvio ? "riavvio" : "sessione",
                     NomePasso(passo), punto, pulita.n, allAzione.c_str(), detto.c_str());
      }
    }
    // The sweep met the copy failing with the DDT copied not shown again.
    if (riavvio && !std::getenv("DDT_TAGLIO_PUNTI")) {
      EXPECT_GT(nonMostrati, 0);
    }
  }

  // The DDT `ddt` deleted at another desk, whole, in one statement of
  // another session, as soon as the program's message `punto` has gone
  // (each of a spread up to the copy's first commit): true when it was
  // (data the program holds wait a second at the most, and leave it be).
  bool CancellaAltrove(long ddt) {
    const std::string dove = " WHERE anno = 2026 AND numrif = " + std::to_string(ddt);
    try {
      diretta_->Esegui("SET lock_timeout = '1s'");
      diretta_->Esegui("WITH d AS (DELETE FROM ddtdett" + dove + "), l AS (DELETE FROM ddtliv" + dove +
                       "), s AS (DELETE FROM ddtspese" + dove + ") DELETE FROM ddttest" + dove);
      diretta_->Esegui("SET lock_timeout = 0");
      return true;
    } catch (const vb::Errore&) {
      return false;
    }
  }
  long DdtSalvati() {
    return diretta_->Interroga("SELECT count(*)::int FROM ddttest").righe.at(0).at(0).ToLong();
  }
  // "Duplica" of a DDT another user deletes from a point of it on: the user
  // is told once, never a raw error before the action's own text, no
  // transaction is left open; a copy not made is told as the DDT deleted by
  // another user, once.
  void PercorriCancellatoAltrove(const Azione& a, long ddt) {
    const auto pulita = Pulita(a);
    ASSERT_FALSE(pulita.commit.empty()) << a.nome;
    const std::set<std::string> attesi(messaggi_.begin(), messaggi_.end());
    const std::string testo = "(anno: 2026 - Num.: " + std::to_string(ddt) + ") è stato cancellato nel frattempo";
    long detti = 0;
    for (long punto : PuntiTaglio(pulita.n, pulita.commit, a.dopoCommit, {.primi = 6})) {
      if (punto > pulita.commit.front()) break;
      SCOPED_TRACE(std::string(a.nome) + ", DDT cancellato altrove dopo il messaggio " + std::to_string(punto) +
                   " di " + std::to_string(pulita.n));
      Fresca();
      a.prepara();
      const long salvati = DdtSalvati();
      messaggi_.clear();
      bool cancellato = false;
      proxy_->ArmaDopoMessaggio(punto, [&] { cancellato = CancellaAltrove(ddt); });
      Esegui(a, a.esegui);
      const auto taglio = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(taglio.avvenuto) << "fewer messages than the clean run";
      UnMessaggio(attesi);
      EXPECT_FALSE(Detto("Errore(")) << detto;
      EXPECT_EQ(dati::LivelloTransWorkspace(), 0) << detto;
      const bool copia = DdtSalvati() > salvati - (cancellato ? 1 : 0);
      if (cancellato && !copia) {
        const auto volte = std::count_if(messaggi_.begin(), messaggi_.end(),
                                         [&](const std::string& m) { return m.find(testo) != std::string::npos; });
        EXPECT_EQ(volte, 1) << "the deletion not told once: " << detto;
        detti += volte == 1;
      }
      std::fprintf(stderr, "CANCELLATO ALTROVE %s %ld/%ld %s%s | %s\n", a.nome, punto, pulita.n,
                   cancellato ? "cancellato" : "NON CANCELLATO", copia ? ", copia salvata" : "", detto.c_str());
    }
    // The sweep met the deletion before the copy was made.
    EXPECT_GT(detti, 0);
  }

  std::vector<std::chrono::steady_clock::time_point> mostrati_;  // when each message was shown
  std::function<void()> mentreLegge_;  // done once, while the user reads the next message
  std::unique_ptr<DatabaseServer> riempito_;
  std::unique_ptr<dati::Connessione> riempitoConn_;
  std::unique_ptr<DiscoServerPieno> disco_;

  frmDdtTest* testata_ = nullptr;  // the window of the action being swept
  frmDDTDett* righe_ = nullptr;
  int silenzioPrima_ = 0;
  std::unique_ptr<ProxyTaglio> proxy_;
  std::unique_ptr<ModelloDemo> modello_;
  std::unique_ptr<DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> diretta_;
};

// ---------------------------------------------------------------- the header's save

TEST_F(TaglioServer, TheHeadersSave) { SalvaTestata(); }

TEST_F(TaglioServer, TheHeadersSaveOnASilentServer) {
  Silenzioso();
  SalvaTestata();
}

// From its commit on, the network gone and not back, or silent, when the
// save is over: the save stored is never told as not saved, nor as a loss
// that cost nothing; what is not stored (the totals) is told; once the
// network is back the next "Salva" ends it as the clean run. Every message
// from its commit on: the reads of the totals after it, the totals' own
// save (a save inside the save, which the cut leaves undone while the
// header's stands), and the reads after it.
TEST_F(TaglioServer, TheHeadersSaveWithTheNetworkStillDown) { PercorriDa(SalvataggioTestata(), Rete::Giu); }

TEST_F(TaglioServer, TheHeadersSaveWithTheServerStillSilent) {
  Silenzioso();
  PercorriDa(SalvataggioTestata(), Rete::Muta, {.quanti = 2});
}

// The server silent from a message on until the action is over, at a spread
// of points (late ones too, where the action has other calls, logins and
// reads left that meet the same silence): the window answers within the
// limit and its quarter, one wait however many calls meet it; and the same
// action again, as soon as the server answers, goes through at once.
TEST_F(TaglioServer, TheHeadersSaveOnAServerThatStaysSilent) {
  Silenzioso();
  PercorriDa(SalvataggioTestata(), Rete::Muta, {.sparsi = true});
}

// ---------------------------------------------------------------- a new DDT

TEST_F(TaglioServer, ANewDdt) { Percorri(NuovoDdtSalvato()); }

TEST_F(TaglioServer, ANewDdtOnASilentServer) {
  Silenzioso();
  Percorri(NuovoDdtSalvato(), true);
}

// As the header's save: a server that stays silent, at a spread of points.
TEST_F(TaglioServer, ANewDdtOnAServerThatStaysSilent) {
  Silenzioso();
  PercorriDa(NuovoDdtSalvato(), Rete::Muta, {.sparsi = true});
}

// The answer to a new DDT's commit lost, and the network still down when
// the bar reads the row back: whether it is stored cannot be known, and is
// told so, never that it was not saved. Once the network is back the
// user's "Salva" again looks first: the DDT stored is shown as stored, its
// lines open, and nothing is doubled.
TEST_F(TaglioServer, ANewDdtWhoseCommitCannotBeReadBackSaysItCannotKnow) {
  frmDdtTest* f = nullptr;
  auto prepara = [&] {
    Fresca();
    f = &Finestra();
    NuovoDdt(*f);
    messaggi_.clear();
  };
  auto salva = [&] {
    risposte_.assign(8, 1);
    f->ogComPag().EseguiTasto("Salva");
    ChiudiRighe();
  };
  prepara();
  proxy_->Arma(0);
  salva();
  const std::vector<long> commit = proxy_->Commit();
  ASSERT_FALSE(commit.empty());
  ASSERT_FALSE(DettoNegativo()) << Detti();
  const std::string numero = f->txt(10).Text();
  const std::string dopo = Foto(true);

  prepara();
  proxy_->Arma(commit.front(), true);
  salva();
  ASSERT_TRUE(proxy_->Tagliato());
  ASSERT_TRUE(proxy_->TaglioAlCommit()) << proxy_->MessaggioAlTaglio();
  proxy_->Arma(0);
  const std::string detto = Detti();
  EXPECT_TRUE(Detto(kNonSo)) << detto;
  EXPECT_FALSE(Detto(kNullaPerso)) << detto;
  for (const char* p : kNegativi) {
    if (std::string(p) != kNonSo) {
      EXPECT_FALSE(Detto(p)) << p << ": " << detto;
    }
  }
  EXPECT_EQ(f->txt(10).Text(), numero) << detto;

  // The network back, the user saves again: the DDT found stored.
  messaggi_.clear();
  salva();
  EXPECT_FALSE(DettoNegativo()) << Detti();
  EXPECT_FALSE(Detto("Errore(")) << Detti();
  EXPECT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
  EXPECT_EQ(f->txt(10).Text(), numero) << Detti();
  const std::string finale = Foto(true);
  EXPECT_TRUE(finale == dopo) << Differenza(dopo, finale) << "told: " << Detti();
}

// ---------------------------------------------------------------- the lines' commit

TEST_F(TaglioServer, TheLinesCommit) { RegistraRighe(); }

TEST_F(TaglioServer, TheLinesCommitOnASilentServer) {
  Silenzioso();
  RegistraRighe();
}

// The server silent until the action is over, at a spread of points (late
// ones too): one wait, and the next try not refused.
TEST_F(TaglioServer, TheLinesCommitWaitsOnceOnAServerThatStaysSilent) {
  Silenzioso();
  TempiSuServerMuto(RegistrazioneRighe());
}

// The same, the window closed as the user closes it and the timers it arms
// run as the window system runs them, each an event of its own.
TEST_F(TaglioServer, TheLinesCommitAsTheUserGivesItWaitsOnceOnAServerThatStaysSilent) {
  Silenzioso();
  TempiSuServerMuto(RegistrazioneRigheDellUtente());
}

// The answer to the commit lost and the network not back: that it cannot
// be known is all the user reads, never that nothing was saved.
TEST_F(TaglioServer, TheLinesCommitWithTheNetworkStillDown) {
  PercorriDa(RegistrazioneRighe(), Rete::Giu, {.quanti = 1});
}

// ---------------------------------------------------------------- "Duplica"

// Every message of it, in two shares (the odd ones and the even ones): a
// point that leaves the window half-way (the copy unsaved, its lines open,
// the source shown again) is met wherever it falls, and the next "Duplica"
// there makes the one copy.
TEST_F(TaglioServer, DuplicaAtEachOddMessage) { Percorri(Duplicazione(), {.ogni = 2, .da = 1}); }
TEST_F(TaglioServer, DuplicaAtEachEvenMessage) { Percorri(Duplicazione(), {.ogni = 2, .da = 2}); }

// Cut at each message counted from the window that has just found the DDT
// by "Ricerca", each step given as the user gives it (the toolbar's
// command one event, the copy's second step as its timer gives it, the
// lines closed): the loss told, the tables as before or the copy whole,
// and the user's next try in the same window takes the connection up
// again and makes the one copy of the clean run, nothing doubled. A spread
// of points in CTest, every one with DDT_TAGLIO_TUTTI=1.
TEST_F(TaglioServer, DuplicaFromTheWindowThatFoundItByRicerca) { Percorri(DuplicazioneDaRicerca()); }

// A few points in CTest (PuntiSilenzio): its two units of work, the copy
// and then its lines, each at its commit.
TEST_F(TaglioServer, DuplicaOnASilentServer) {
  Silenzioso();
  Percorri(Duplicazione(), true);
}

// The server silent until the action is over, at a spread of points (late
// ones too): one wait, and the next try not refused.
TEST_F(TaglioServer, DuplicaWaitsOnceOnAServerThatStaysSilent) {
  Silenzioso();
  TempiSuServerMuto(Duplicazione());
}

// The same, each step given as the window system gives it (the command,
// the timer of its second step, the lines window's first tick, the user
// closing the lines): the window answers within the limit however the
// silence falls between them.
TEST_F(TaglioServer, DuplicaAsTheUserGivesItWaitsOnceOnAServerThatStaysSilent) {
  Silenzioso();
  TempiSuServerMuto(DuplicazioneDellUtente());
}

// A fast restart of the server met anywhere in "Duplica" (its copy, its
// lines): told as the restart it is, never as a server that stopped
// answering.
TEST_F(TaglioServer, DuplicaMeetingAServerRestartIsToldARestart) {
  PercorriRiavvio(Duplicazione(), false);
  PercorriRiavvio(Duplicazione(), true);
}

// The same restarts, and then the user's next steps in the window: a DDT
// the restart kept the window from reading again is never told deleted by
// another user, and is found again by its key.
TEST_F(TaglioServer, ADuplicateMeetingAServerRestartNeverTellsItsDdtDeleted) {
  PercorriRiavvioPoi(Duplicazione(), false);
  PercorriRiavvioPoi(Duplicazione(), true);
}

// "Duplica" cut at every point of it by a server restart, or by the server
// ending the program's session, and then the user's next step in the window
// (a save, a move, "Chiudi" answering its question, a key typed): never
// told that another user deleted a DDT, nothing stored wrongly. Each in two
// shares, the odd messages and the even ones.
TEST_F(TaglioServer, ADuplicateCutByARestartAtEachOddMessageThenTheUsersNextStepNeverTellsADeletion) {
  PercorriPassoDopo(Duplicazione(), true, {.ogni = 2, .da = 1});
}
TEST_F(TaglioServer, ADuplicateCutByARestartAtEachEvenMessageThenTheUsersNextStepNeverTellsADeletion) {
  PercorriPassoDopo(Duplicazione(), true, {.ogni = 2, .da = 2});
}
TEST_F(TaglioServer, ADuplicateCutByItsSessionEndedAtEachOddMessageThenTheUsersNextStepNeverTellsADeletion) {
  PercorriPassoDopo(Duplicazione(), false, {.ogni = 2, .da = 1});
}
TEST_F(TaglioServer, ADuplicateCutByItsSessionEndedAtEachEvenMessageThenTheUsersNextStepNeverTellsADeletion) {
  PercorriPassoDopo(Duplicazione(), false, {.ogni = 2, .da = 2});
}

// The DDT shown deleted at another desk while "Duplica" reads it and
// copies it: told once that another user deleted it, never a raw error.
TEST_F(TaglioServer, ADuplicateOfADdtDeletedAtAnotherDeskIsToldOnce) {
  PercorriCancellatoAltrove(Duplicazione(), kDdtModificabile);
}

// The server silent in the second step of "Duplica" (the copy being stored,
// its lines opening, its lines committed), and back while the user reads
// the message of that silence, for longer than the quarter of the limit:
// what the action does after the message reaches the server again. Nothing
// more is told as the server not answering, and a copy not stored leaves no
// working row.
TEST_F(TaglioServer, ADuplicateSilentInItsSecondStepGoesOnOnceTheUserHasReadTheMessage) {
  Silenzioso();
  const auto pulita = Pulita(Duplicazione());
  // The copy's commit and the lines' are the first two; the working rows
  // emptied after the lines' commit go in units of their own.
  ASSERT_GE(pulita.commit.size(), 2u);
  const long copia = pulita.commit[0], righe = pulita.commit[1];
  auto lavoro = [this] {
    return diretta_->Interroga("SELECT count(*)::int FROM ddtdettapp").righe.at(0).at(0).ToLong() +
           diretta_->Interroga("SELECT count(*)::int FROM ddtlivapp").righe.at(0).at(0).ToLong();
  };
  auto testate = [this] {
    return diretta_->Interroga("SELECT count(*)::int FROM ddttest").righe.at(0).at(0).ToLong();
  };
  std::set<long> punti;
  if (const char* scelti = std::getenv("DDT_TAGLIO_PUNTI"); scelti && *scelti) {
    for (long p : PuntiSilenzio(pulita.n, pulita.commit)) punti.insert(p);
  } else {
    for (long p : {copia - 3, copia - 1, copia + 1, copia + 3, righe - 1, righe + 1})
      if (p >= 1 && p <= pulita.n) punti.insert(p);
  }
  for (long punto : punti) {
    SCOPED_TRACE("Duplica, silenzio al messaggio " + std::to_string(punto) + " di " + std::to_string(pulita.n));
    Fresca();
    Duplicazione().prepara();
    const long primaLavoro = lavoro(), primaTestate = testate();
    messaggi_.clear();
    proxy_->ArmaSilenzio(punto, {.perMs = DurataSilenzio()});
    mentreLegge_ = [this] {
      proxy_->Riprendi();
      std::this_thread::sleep_for(std::chrono::milliseconds(3 * dati::CodaSilenzioServerMs()));
    };
    Esegui([this] {
      risposte_.assign(8, 1);
      Duplica(*testata_);
    });
    mentreLegge_ = nullptr;
    proxy_->Disarma();
    ASSERT_FALSE(messaggi_.empty());
    size_t primo = 0;
    while (primo < messaggi_.size() && messaggi_[primo].find("server del database") == std::string::npos) ++primo;
    for (size_t i = primo + 1; i < messaggi_.size(); ++i) {
      EXPECT_EQ(messaggi_[i].find("non risponde"), std::string::npos) << "after the message read: " << Detti();
      EXPECT_EQ(messaggi_[i].find("non ha risposto"), std::string::npos) << "after the message read: " << Detti();
    }
    // A copy not stored leaves no working row (those of a copy stored are
    // replaced when its lines open next, as any left by a failure).
    if (testate() == primaTestate) {
      EXPECT_EQ(lavoro(), primaLavoro) << "working rows of the copy left; told: " << Detti();
    }
    std::fprintf(stderr, "LETTO Duplica %ld/%ld | %s\n", punto, pulita.n, Detti().c_str());
  }
}

// Cut at the read-back of the copy's header, inside the copy's transaction:
// nothing of the copy is stored, and the window shows again the DDT it was
// copied from, where the user's "Duplica" makes the copy. Cut again at the
// same read in that try, the next "Duplica" still goes through: the failed
// step ends its transaction, and the connection is taken up again instead
// of holding the transaction the loss undid.
TEST_F(TaglioServer, ADuplicateCutInItsSecondStepTwiceIsDoneAtTheNextDuplica) {
  const auto pulita = Pulita(Duplicazione());
  Fresca();
  frmDdtTest& f = Finestra();
  MostraDdt(f, kDdtModificabile);
  const std::string prima = Foto(true);
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE("taglio " + std::to_string(volta));
    messaggi_.clear();
    risposte_.assign(8, 1);
    proxy_->ArmaDopo("INSERT INTO \"ddttest\"", 1);
    Duplica(f);
    const auto taglio = proxy_->Disarma();
    ASSERT_TRUE(taglio.avvenuto);
    EXPECT_NE(taglio.ultimo.find("SELECT ddttest.anno"), std::string::npos) << taglio.ultimo;
    EXPECT_TRUE(Detto(kPersa) && Detto("non sono state salvate")) << Detti();
    EXPECT_TRUE(Detto("nessuna copia è stata salvata")) << Detti();
    EXPECT_FALSE(Detto(") è stato cancellato")) << Detti();
    EXPECT_FALSE(RigheAperte());
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1) << Detti();
    EXPECT_EQ(f.txt(10).Text(), std::to_string(kDdtModificabile)) << Detti();
    EXPECT_EQ(Foto(true), prima) << Detti();
  }
  messaggi_.clear();
  risposte_.assign(8, 1);
  f.ButtonComando("Duplica");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
  f.TimDupl_Timer();
  EXPECT_TRUE(RigheAperte()) << Detti();
  ChiudiRighe();
  EXPECT_FALSE(Detto("Errore")) << Detti();
  const std::string finale = Foto(true);
  EXPECT_TRUE(finale == pulita.dopo) << Differenza(pulita.dopo, finale) << Detti();
}

// The copy's second step given by the user's "Salva" on the copy (the bar
// stores a copy in mode 3 by either key) instead of the window's timer, cut
// at the same read: the loss told, nothing stored, the window back on the
// DDT it copied with no transaction left open; the next "Duplica" there
// takes the connection up again and makes the one copy of the clean run.
TEST_F(TaglioServer, ADuplicatesSecondStepGivenBySalvaAndCutLeavesNoTransactionAndTheNextDuplicaWorks) {
  const auto pulita = Pulita(Duplicazione());
  Fresca();
  frmDdtTest& f = Finestra();
  MostraDdt(f, kDdtModificabile);
  const std::string prima = Foto(true);
  messaggi_.clear();
  risposte_.assign(8, 1);
  Esegui([&f] { f.ButtonComando("Duplica"); });
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
  proxy_->ArmaDopo("INSERT INTO \"ddttest\"", 1);
  Esegui([&f] { f.ButtonComando("Salva"); });
  const auto taglio = proxy_->Disarma();
  ASSERT_TRUE(taglio.avvenuto);
  EXPECT_TRUE(Detto(kPersa) && Detto("non sono state salvate")) << Detti();
  EXPECT_FALSE(Detto(") è stato cancellato")) << Detti();
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1) << Detti();
  EXPECT_EQ(f.txt(10).Text(), std::to_string(kDdtModificabile)) << Detti();
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0) << Detti();
  EXPECT_EQ(db_->Motore(conn_).LivelloTransazione(), 0) << Detti();
  EXPECT_EQ(Foto(true), prima) << Detti();
  messaggi_.clear();
  risposte_.assign(8, 1);
  Esegui([&f] { f.ButtonComando("Duplica"); });
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3) << Detti();
  Esegui([&f] { f.TimDupl_Timer(); });
  EXPECT_FALSE(Detto("Errore")) << Detti();
  EXPECT_TRUE(RigheAperte()) << Detti();
  Esegui([] { ChiudiRighe(); });
  const std::string finale = Foto(true);
  EXPECT_TRUE(finale == pulita.dopo) << Differenza(pulita.dopo, finale) << Detti();
}

// Cut at the bar's read of the copy stored whole, the network back at
// once or still down: the user reads the loss of the connection, never a
// recordset the lost read left closed.
TEST_F(TaglioServer, ADuplicateCutAtTheReadOfItsCopyNeverTellsARecordsetLeftClosed) {
  PercorriDa(Duplicazione(), Rete::Torna, 70, 1);
  PercorriDa(Duplicazione(), Rete::Giu, 70, 1);
}

// The answer to the copy's commit lost, and the network still down when the
// program reads the copy back: it cannot know whether the copy is stored.
// It says so, never that the copy was not stored; the window stays on the
// copy, so that once the network is back the user's "Ricerca" finds it,
// its lines open and close as after a duplicate, and the tables are the
// clean run's with nothing doubled.
TEST_F(TaglioServer, ADuplicateWhoseCommitCannotBeReadBackSaysItCannotKnow) {
  frmDdtTest* f = nullptr;
  auto prepara = [&] { f = &SorgenteDuplica(); };
  prepara();
  proxy_->Arma(0);
  Duplica(*f);
  const std::vector<long> commit = proxy_->Commit();
  ASSERT_FALSE(commit.empty());
  const std::string numeroCopia = f->txt(10).Text();
  ASSERT_NE(numeroCopia, std::to_string(kDdtModificabile));
  const std::string dopo = Foto(true);

  prepara();
  proxy_->Arma(commit.front(), true);
  Duplica(*f);
  ASSERT_TRUE(proxy_->Tagliato());
  ASSERT_TRUE(proxy_->TaglioAlCommit()) << proxy_->MessaggioAlTaglio();
  proxy_->Arma(0);
  const std::string detto = Detti();
  EXPECT_TRUE(Detto(kNonSo)) << detto;
  EXPECT_FALSE(Detto("non è stato salvato")) << detto;
  for (const char* p : kNegativi) {
    if (std::string(p) != kNonSo) {
      EXPECT_FALSE(Detto(p)) << p << ": " << detto;
    }
  }
  EXPECT_FALSE(RigheAperte());
  EXPECT_EQ(f->ogComPag().oiFlagOpe(), 1) << detto;
  EXPECT_EQ(f->txt(10).Text(), numeroCopia) << detto;

  // The network back, the user looks for the copy named.
  messaggi_.clear();
  risposte_.assign(8, 1);
  f->ogComPag().EseguiTasto("Ricerca");
  ASSERT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
  EXPECT_EQ(f->txt(10).Text(), numeroCopia);
  f->ButtonComando("Dettaglio");
  ASSERT_TRUE(RigheAperte()) << Detti();
  ChiudiRighe();
  EXPECT_FALSE(DettoNegativo()) << Detti();
  const std::string finale = Foto(true);
  EXPECT_TRUE(finale == dopo) << Differenza(dopo, finale);
}

// The copy whose commit's answer was lost, so never read as stored, and
// then deleted at another desk once the network is back: "Aggiorna" names
// it as the window names its DDTs. Saved (edited) before the deletion, the
// save found it and read it back: it was another user's deletion. Not saved
// before, nothing ever read it: it is not stored, nobody deleted it.
TEST_F(TaglioServer, ADuplicateWhoseCommitWasLostIsToldDeletedByAnotherUserOnceSavedAgain) {
  frmDdtTest* f = nullptr;
  auto prepara = [&] { f = &SorgenteDuplica(); };
  prepara();
  proxy_->Arma(0);
  Duplica(*f);
  const std::vector<long> commit = proxy_->Commit();
  ASSERT_FALSE(commit.empty());
  struct Caso {
    bool salvata;  // edited and saved before the deletion
    const char* detto;
  } casi[] = {{true, ") è stato cancellato nel frattempo"},
              {false, ") non risulta salvato: non è stato trovato nel database."}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.salvata ? "salvata di nuovo" : "mai letta");
    prepara();
    proxy_->Arma(commit.front(), true);
    Duplica(*f);
    ASSERT_TRUE(proxy_->TaglioAlCommit()) << proxy_->MessaggioAlTaglio();
    ASSERT_TRUE(Detto(kNonSo)) << Detti();
    proxy_->Arma(0);
    ASSERT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
    const std::string numeroCopia = vb::Trim(f->txt(10).Text());
    ASSERT_NE(numeroCopia, std::to_string(kDdtModificabile));
    if (c.salvata) {
      messaggi_.clear();
      f->C("TasPagine").SetSelectedTab(1);
      Scrivi(*f, 240, "5", 90);
      risposte_.assign(8, 1);
      f->ogComPag().EseguiTasto("Salva");
      ChiudiRighe();
      ASSERT_FALSE(DettoNegativo()) << Detti();
      ASSERT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
    }
    diretta_->Esegui("DELETE FROM ddttest WHERE anno = " + std::to_string(kAnno) + " AND numrif = " + numeroCopia);
    messaggi_.clear();
    risposte_.assign(8, 1);
    f->ButtonComando("Aggiorna");
    const std::string ddt = "Il DDT (anno: " + std::to_string(kAnno) + " - Num.: " + numeroCopia;
    EXPECT_TRUE(Detto(ddt + c.detto)) << Detti();
    EXPECT_FALSE(Detto(c.salvata ? "non risulta salvato" : ") è stato cancellato")) << Detti();
    EXPECT_FALSE(Detto("Il record")) << Detti();
    EXPECT_EQ(f->ogComPag().oiFlagOpe(), 0) << Detti();
    EXPECT_EQ(f->txt(10).Text(), numeroCopia) << Detti();
  }
}

// The answer to the copy's last statement before its commit never comes
// (the network silent from it on): the copy is not stored, and the user
// reads that once, the silence its cause, never that another user deleted it nor
// a failure of the program's own read of the source after it. The window is
// on the source, or at its key while the server stays out of reach; once
// the network is back "Duplica" there makes the one copy of the clean run.
TEST_F(TaglioServer, ADuplicateWhoseCopyMeetsASilentServerIsToldNotSavedOnce) {
  Silenzioso();
  frmDdtTest* f = nullptr;
  auto prepara = [&] {
    Fresca();
    f = &Finestra();
    MostraDdt(*f, kDdtModificabile);
    messaggi_.clear();
  };
  prepara();
  proxy_->Arma(0);
  risposte_.assign(8, 1);
  Duplica(*f);
  const std::vector<long> commit = proxy_->Commit();
  ASSERT_FALSE(commit.empty());
  const std::string dopo = Foto(true);

  prepara();
  const std::string prima = Foto(true);
  proxy_->ArmaSilenzio(commit.front() - 1, {.perMs = 30000});
  risposte_.assign(8, 1);
  Esegui([&] { f->ButtonComando("Duplica"); });
  ASSERT_EQ(f->ogComPag().oiFlagOpe(), 3) << Detti();
  messaggi_.clear();
  Esegui([&] { f->TimDupl_Timer(); });
  ASSERT_GT(DaSilenzio(), 0) << Detti();
  proxy_->Riprendi();
  EXPECT_TRUE(Detto("il nuovo DDT 5/2026 non è stato salvato")) << Detti();
  EXPECT_TRUE(Detto("non ha risposto")) << Detti();
  EXPECT_FALSE(Detto(") è stato cancellato")) << Detti();
  // One account: the copy not stored, the silence as its cause.
  EXPECT_EQ(messaggi_.size(), 1u) << Detti();
  EXPECT_FALSE(RigheAperte());
  EXPECT_NE(f->ogComPag().oiFlagOpe(), 3) << Detti();
  EXPECT_EQ(f->txt(10).Text(), std::to_string(kDdtModificabile)) << Detti();
  EXPECT_EQ(Foto(true), prima) << Detti();

  messaggi_.clear();
  if (f->ogComPag().oiFlagOpe() != 1) MostraDdt(*f, kDdtModificabile);
  risposte_.assign(8, 1);
  Duplica(*f);
  EXPECT_FALSE(Detto("Errore")) << Detti();
  const std::string finale = Foto(true);
  EXPECT_TRUE(finale == dopo) << Differenza(dopo, finale) << Detti();
}

// ---------------------------------------------------------------- "Ripristino"

TEST_F(TaglioServer, Ripristino) { Percorri(Ripristinare()); }

// "Ripristino" meeting the server's own faults: stops between its rows,
// told as the fault, never as a lock; the same restore again ends it.
TEST_F(TaglioServer, RipristinoMeetingTheServersFaults) { PercorriGuasti(Ripristinare(), Rifiuti()); }
TEST_F(TaglioServer, RipristinoMeetingTheServersFaultsAsItEndsTheSession) {
  PercorriGuasti(Ripristinare(), {SessioneChiusa()});
}
TEST_F(TaglioServer, RipristinoMeetingTheServersFaultsOnAFullDisk) { PercorriGuasti(Ripristinare(), {DiscoPieno()}); }

// The server silent until the restore is over, at a spread of points: one
// wait, and the next try not refused.
TEST_F(TaglioServer, RipristinoWaitsOnceOnAServerThatStaysSilent) {
  Silenzioso();
  TempiSuServerMuto(Ripristinare());
}

// The printed DDT's movement made fifty stock rows long (its two rows copied
// in turn), with its level rows: a restore of many rows, each in a
// transaction of its own.
void CinquantaRighe(dati::Connessione& c) {
  const std::string mov = std::to_string(kMovDdtStampato);
  c.Esegui("INSERT INTO movmagdett (anno, numreg, rigreg, rigliv, articolo, qta, qtaaggmag, um, fatcon, valunitario,"
           " valtotale, vallire, valeuro, valscarico, valscaricolire) SELECT m.anno, m.numreg, g, g, m.articolo,"
           " m.qta, m.qtaaggmag, m.um, m.fatcon, m.valunitario, m.valtotale, m.vallire, m.valeuro, m.valscarico,"
           " m.valscaricolire FROM generate_series(3, 50) g JOIN movmagdett m ON m.anno = 2026 AND m.numreg = " +
           mov + " AND m.rigreg = 1 + g % 2");
  c.Esegui("INSERT INTO movmagliv (anno, numreg, rigliv, livello1, livello2, um, fatcon, qta, qtaaggmag, valunitario,"
           " valtotale, vallire, valeuro, valscarico, valscaricolire) SELECT l.anno, l.numreg, d.rigliv, l.livello1,"
           " l.livello2, l.um, l.fatcon, l.qta, l.qtaaggmag, l.valunitario, l.valtotale, l.vallire, l.valeuro,"
           " l.valscarico, l.valscaricolire FROM movmagdett d JOIN movmagdett o ON o.anno = d.anno AND"
           " o.numreg = d.numreg AND o.rigreg = 1 + d.rigreg % 2 JOIN movmagliv l ON l.anno = o.anno AND"
           " l.numreg = o.numreg AND l.rigliv = o.rigliv WHERE d.anno = 2026 AND d.numreg = " + mov +
           " AND d.rigreg > 2");
}

// The server silent from a spread of the rows of a fifty-row restore until
// long after it: the restore stops at the first row that meets the
// silence, tries no other (no window for each), and the whole action ends
// within twice the engine's limit (the action's own work apart), the user
// told once how far it went, counted over both its walks (the level rows
// and the detail rows), and that "Ripristino" again completes it. It does,
// once the server answers: the tables as after a clean restore.
TEST_F(TaglioServer, ARestoreOfFiftyRowsStopsAtTheSilenceAndTellsOnceHowFarItWent) {
  Silenzioso();
  Azione a = Ripristinare();
  a.prepara = [this, prepara = a.prepara] {
    CinquantaRighe(*diretta_);
    prepara();
  };
  const auto pulita = Pulita(a);
  const std::string mov = std::to_string(kMovDdtStampato);
  auto righe = [this, &mov] {
    return diretta_->Interroga("SELECT (SELECT count(*) FROM movmagdett WHERE anno = 2026 AND numreg = " + mov +
                               ") + (SELECT count(*) FROM movmagliv WHERE anno = 2026 AND numreg = " + mov + ")")
        .righe.at(0).at(0).ToLong();
  };
  // Points across the walks of the rows (the level rows, then the detail
  // rows), each of which is most of the restore's messages; every one of
  // those between the first and the last tenth with DDT_TAGLIO_TUTTI=1.
  std::vector<long> punti;
  if (std::getenv("DDT_TAGLIO_TUTTI")) {
    for (long k = pulita.n / 10; k <= pulita.n * 9 / 10; ++k) punti.push_back(k);
  } else {
    for (long k : {pulita.n / 5, pulita.n / 2, pulita.n * 4 / 5}) punti.push_back(k);
  }
  for (long punto : punti) {
    SCOPED_TRACE("silenzio al messaggio " + std::to_string(punto) + " di " + std::to_string(pulita.n));
    Fresca();
    a.prepara();
    const long tutte = righe();
    messaggi_.clear();
    mostrati_.clear();
    proxy_->ArmaSilenzio(punto, {.perMs = DurataSilenzio()});
    const prova::CaricoCpu carico;
    const auto inizio = std::chrono::steady_clock::now();
    Esegui(a, a.esegui);
    const long durata = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio).count());
    const auto taglio = proxy_->Disarma();
    const std::string detto = Detti();
    ASSERT_TRUE(taglio.avvenuto);
    EXPECT_LE(durata, 2 * LimiteProva() + std::lround(kLavoroMs * carico.Dilatazione())) << detto;
    // The confirmation, then one message.
    ASSERT_EQ(messaggi_.size(), 2u) << detto;
    EXPECT_EQ(mostrati_.size(), 2u) << "a window for each row: " << detto;
    const std::string& conto = messaggi_[1];
    EXPECT_EQ(conto.find("è stato ripristinato"), std::string::npos) << conto;
    EXPECT_NE(conto.find("Ripristino"), std::string::npos) << conto;
    // The rows reversed and left, over both walks: the last row tried, whose
    // commit went unanswered, may be either, and is told so.
    const long rimaste = righe();
    const bool incerta = conto.find("potrebbe essere già stata stornata") != std::string::npos;
    bool trovato = false;
    for (long r : {rimaste, rimaste + (incerta ? 1 : 0)})
      trovato = trovato || conto.find("Righe di magazzino stornate: " + std::to_string(tutte - r) +
                                      "; righe rimaste da stornare: " + std::to_string(r) + ".") != std::string::npos;
    EXPECT_TRUE(trovato) << tutte << " righe, " << rimaste << " rimaste\n" << conto;
    EXPECT_EQ(conto.find("controllarle prima di ripeterle"), std::string::npos) << conto;
    EXPECT_NE(conto.find("premere di nuovo \"Ripristino\""), std::string::npos) << conto;

    messaggi_.clear();
    Esegui(a, a.ripeti);
    EXPECT_FALSE(Detto("non ha risposto") || Detto(kPersa) || Detto("non può ancora essere ripresa")) << Detti();
    const std::string finale = Foto(true);
    EXPECT_TRUE(finale == pulita.dopo) << Differenza(pulita.dopo, finale) << Detti();
    std::fprintf(stderr, "MUTO Ripristino di 50 righe %ld/%ld %ldms [%s] %s\n", punto, pulita.n, durata,
                 taglio.ultimo.substr(0, 60).c_str(), detto.c_str());
  }
}

// ---------------------------------------------------------------- the deletion

// The same for "Cancella", for its times alone.
TEST_F(TaglioServer, TheDeletionWaitsOnceOnAServerThatStaysSilent) {
  Silenzioso();
  Azione a = Cancellazione();
  a.soloTempi = true;
  TempiSuServerMuto(a);
}

// ---------------------------------------------------------------- rows held by another session

// Another user's session holds the DDT's rows (FOR UPDATE, as a long
// transaction of another program would): the header's save and the lines'
// commit are refused in Italian naming who holds them; once the rows are
// let go the same action goes through.
TEST_F(TaglioServer, RowsHeldByAnotherSessionAreToldWithWhoHoldsThem) {
  const int attesa = dati::AttesaBloccoServerMs();
  dati::ImpostaAttesaBloccoServerMs(500);
  struct Ripristina {
    int ms;
    ~Ripristina() {
      dati::ImpostaAttesaBloccoServerMs(ms);
      dati::ImpostaNomeSessioneServer("");
    }
  } ripristina{attesa};
  const std::string chiave = "anno = 2026 AND numrif = " + std::to_string(kDdtModificabile);
  struct Caso {
    const char* nome;
    std::string tiene;
  } casi[] = {{"salvataggio della testata", "SELECT * FROM ddttest WHERE " + chiave + " FOR UPDATE"},
              {"registrazione delle righe", "SELECT * FROM ddtdett WHERE " + chiave + " FOR UPDATE"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Fresca();
    dati::ImpostaNomeSessioneServer("ddt anna@T02");
    auto anna = server_->Apri(false);
    dati::ImpostaNomeSessioneServer("");
    const bool testata = std::string(c.nome) == "salvataggio della testata";
    frmDdtTest* f = nullptr;
    frmDDTDett* d = nullptr;
    if (testata) {
      f = &Finestra();
      MostraDdt(*f, kDdtModificabile);
      f->C("TasPagine").SetSelectedTab(1);
      Scrivi(*f, 240, "5", 90);
    } else {
      d = &Righe(kDdtModificabile);
      const double prima = vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(d->txt(70).Text()), true);
      d->txt(70).SetText(vb::FunzioniComuni::Istanza().MascheraNum(prima + 100, 2,
          {.segnaposto = "0", .schemaIntero = "0.00"}));
      ASSERT_EQ(d->ButtonComando("Salva").ToString(), "");
    }
    const std::string prima = Foto(false);
    anna->IniziaTransazione();
    anna->Esegui(c.tiene);
    messaggi_.clear();
    risposte_.assign(8, 1);
    if (testata)
      f->ogComPag().EseguiTasto("Salva");
    else
      d->Unload();
    EXPECT_TRUE(Detto("bloccat") && Detto("in uso da «ddt anna@T02» (utente del server ")) << Detti();
    // The server's English, if at all, only after and quoted.
    if (Detto("canceling statement")) {
      EXPECT_TRUE(Detto("(messaggio del server: \"canceling statement")) << Detti();
    }
    EXPECT_EQ(Foto(false), prima) << Detti();
    // Let go: the same action again goes through.
    anna->AnnullaTransazione();
    messaggi_.clear();
    risposte_.assign(8, 1);
    if (testata)
      f->ogComPag().EseguiTasto("Salva");
    else if (RigheAperte())
      frmDDTDett::Istanza().Unload();
    EXPECT_FALSE(DettoNegativo()) << Detti();
    EXPECT_NE(Foto(false), prima) << Detti();
    ChiudiRighe();
  }
}

// ---------------------------------------------------------------- data held by another session

// Another session (psql, as another user's program) takes the DDT's
// tables, or its rows, in the middle of each action and keeps them past the
// limit: one answer within the limit, naming the hold, never told as a
// server that stopped; the same action again, once they are let go, gives
// the clean run's tables.
TEST_F(TaglioServer, TheHeadersSaveMeetingTablesHeldByAnotherSession) {
  PercorriTenuta(SalvataggioTestata(), Tenuta::Tabelle);
}
TEST_F(TaglioServer, TheHeadersSaveMeetingRowsHeldByAnotherSession) {
  PercorriTenuta(SalvataggioTestata(), Tenuta::Righe);
}
TEST_F(TaglioServer, ANewDdtMeetingTablesHeldByAnotherSession) { PercorriTenuta(NuovoDdtSalvato(), Tenuta::Tabelle); }
TEST_F(TaglioServer, TheLinesCommitMeetingTablesHeldByAnotherSession) {
  PercorriTenuta(RegistrazioneRighe(), Tenuta::Tabelle);
}
TEST_F(TaglioServer, TheLinesCommitMeetingRowsHeldByAnotherSession) {
  PercorriTenuta(RegistrazioneRighe(), Tenuta::Righe);
}
TEST_F(TaglioServer, DuplicaMeetingTablesHeldByAnotherSession) { PercorriTenuta(Duplicazione(), Tenuta::Tabelle); }
TEST_F(TaglioServer, DuplicaMeetingRowsHeldByAnotherSession) { PercorriTenuta(Duplicazione(), Tenuta::Righe); }
TEST_F(TaglioServer, TheDeletionMeetingTablesHeldByAnotherSession) {
  PercorriTenuta(Cancellazione(), Tenuta::Tabelle);
}
TEST_F(TaglioServer, TheDeletionMeetingRowsHeldByAnotherSession) { PercorriTenuta(Cancellazione(), Tenuta::Righe); }
TEST_F(TaglioServer, RipristinoMeetingTablesHeldByAnotherSession) {
  PercorriTenuta(Ripristinare(), Tenuta::Tabelle, kDdtStampato);
}
TEST_F(TaglioServer, RipristinoMeetingRowsHeldByAnotherSession) {
  PercorriTenuta(Ripristinare(), Tenuta::Righe, kDdtStampato);
}

// ---------------------------------------------------------------- the server's own faults

// A statement the server cancels, rights it refuses, the session it ends,
// its disk full, met by one statement after another of each action: told
// in Italian as what it is, never as another user's lock; never "non
// salvato" for a change that stands; the same action again gives the clean
// run. Three tests an action (the statements refused, the session ended,
// the disk full), which CTest runs side by side.
TEST_F(TaglioServer, TheHeadersSaveMeetingTheServersFaults) { PercorriGuasti(SalvataggioTestata(), Rifiuti()); }
TEST_F(TaglioServer, TheHeadersSaveMeetingTheServersFaultsAsItEndsTheSession) {
  PercorriGuasti(SalvataggioTestata(), {SessioneChiusa()});
}
TEST_F(TaglioServer, TheHeadersSaveMeetingTheServersFaultsOnAFullDisk) {
  PercorriGuasti(SalvataggioTestata(), {DiscoPieno()});
}
TEST_F(TaglioServer, ANewDdtMeetingTheServersFaults) { PercorriGuasti(NuovoDdtSalvato(), Rifiuti()); }
TEST_F(TaglioServer, ANewDdtMeetingTheServersFaultsAsItEndsTheSession) {
  PercorriGuasti(NuovoDdtSalvato(), {SessioneChiusa()});
}
TEST_F(TaglioServer, ANewDdtMeetingTheServersFaultsOnAFullDisk) { PercorriGuasti(NuovoDdtSalvato(), {DiscoPieno()}); }
TEST_F(TaglioServer, TheLinesCommitMeetingTheServersFaults) { PercorriGuasti(RegistrazioneRighe(), Rifiuti()); }
TEST_F(TaglioServer, TheLinesCommitMeetingTheServersFaultsAsItEndsTheSession) {
  PercorriGuasti(RegistrazioneRighe(), {SessioneChiusa()});
}
TEST_F(TaglioServer, TheLinesCommitMeetingTheServersFaultsOnAFullDisk) {
  PercorriGuasti(RegistrazioneRighe(), {DiscoPieno()});
}
TEST_F(TaglioServer, DuplicaMeetingTheServersFaults) { PercorriGuasti(Duplicazione(), Rifiuti()); }
TEST_F(TaglioServer, DuplicaMeetingTheServersFaultsAsItEndsTheSession) {
  PercorriGuasti(Duplicazione(), {SessioneChiusa()});
}
TEST_F(TaglioServer, DuplicaMeetingTheServersFaultsOnAFullDisk) { PercorriGuasti(Duplicazione(), {DiscoPieno()}); }

// The DDT deleted with its rows, in one transaction: the server's fault at
// any statement leaves it whole and is told; "Cancella" again deletes it.
TEST_F(TaglioServer, TheDeletionMeetingTheServersFaults) { PercorriGuasti(Cancellazione(), Rifiuti()); }
TEST_F(TaglioServer, TheDeletionMeetingTheServersFaultsAsItEndsTheSession) {
  PercorriGuasti(Cancellazione(), {SessioneChiusa()});
}
TEST_F(TaglioServer, TheDeletionMeetingTheServersFaultsOnAFullDisk) { PercorriGuasti(Cancellazione(), {DiscoPieno()}); }

// A commit that stored the work and still reports the server's cancel: the
// work is read back and found, never told as not saved.
TEST_F(TaglioServer, ACommitStoredAndReportedCancelledIsToldAsStored) {
  for (const Azione& a : {SalvataggioTestata(), NuovoDdtSalvato(), RegistrazioneRighe(), Duplicazione()})
    PercorriDopoConferma(a);
}

// ---------------------------------------------------------------- after the first commit

// Each fault after the first commit of each action, the lines' "Chiudi"
// closing its window as the user's one action: the work stored is told
// stored, once, with what is left to do, never as not made. One test a
// cause and an action (the statements refused, cancelled or forbidden, go
// together), which CTest runs side by side.
TEST_F(TaglioServer, TheHeadersSaveFailingAfterItsCommitByACut) {
  PercorriDopoCommit(SalvataggioTestata(), {"taglio"});
}
TEST_F(TaglioServer, TheHeadersSaveFailingAfterItsCommitByARefusedConnection) {
  PercorriDopoCommit(SalvataggioTestata(), {"connessione rifiutata"});
}
TEST_F(TaglioServer, TheHeadersSaveFailingAfterItsCommitByTheServersFaults) {
  PercorriDopoCommit(SalvataggioTestata(), {"istruzione annullata", "permessi revocati"});
}
TEST_F(TaglioServer, TheHeadersSaveFailingAfterItsCommitByTheSessionsEnd) {
  PercorriDopoCommit(SalvataggioTestata(), {"sessione chiusa"});
}
TEST_F(TaglioServer, TheHeadersSaveFailingAfterItsCommitByAFullDisk) {
  PercorriDopoCommit(SalvataggioTestata(), {"disco del server pieno"});
}
TEST_F(TaglioServer, ANewDdtFailingAfterItsCommitByACut) { PercorriDopoCommit(NuovoDdtSalvato(), {"taglio"}); }
TEST_F(TaglioServer, ANewDdtFailingAfterItsCommitByARefusedConnection) {
  PercorriDopoCommit(NuovoDdtSalvato(), {"connessione rifiutata"});
}
TEST_F(TaglioServer, ANewDdtFailingAfterItsCommitByTheServersFaults) {
  PercorriDopoCommit(NuovoDdtSalvato(), {"istruzione annullata", "permessi revocati"});
}
TEST_F(TaglioServer, ANewDdtFailingAfterItsCommitByTheSessionsEnd) {
  PercorriDopoCommit(NuovoDdtSalvato(), {"sessione chiusa"});
}
TEST_F(TaglioServer, ANewDdtFailingAfterItsCommitByAFullDisk) {
  PercorriDopoCommit(NuovoDdtSalvato(), {"disco del server pieno"});
}
TEST_F(TaglioServer, TheLinesCommitFailingAfterItsCommitByACut) {
  PercorriDopoCommit(RegistrazioneRighe(), {"taglio"});
}
TEST_F(TaglioServer, TheLinesCommitFailingAfterItsCommitByARefusedConnection) {
  PercorriDopoCommit(RegistrazioneRighe(), {"connessione rifiutata"});
}
TEST_F(TaglioServer, TheLinesCommitFailingAfterItsCommitByTheServersFaults) {
  PercorriDopoCommit(RegistrazioneRighe(), {"istruzione annullata", "permessi revocati"});
}
TEST_F(TaglioServer, TheLinesCommitFailingAfterItsCommitByTheSessionsEnd) {
  PercorriDopoCommit(RegistrazioneRighe(), {"sessione chiusa"});
}
// The server stopped and started again at each point after the lines'
// commit: the same lines opened again in the same program go on, never
// refused by the program's own lock.
TEST_F(TaglioServer, TheLinesCommitFailingAfterItsCommitByAServerRestart) {
  if (!RiavvioPermesso()) GTEST_SKIP() << "DDT_PG_RIAVVIA=1 not set: the test server is not restarted";
  PercorriDopoCommit(RegistrazioneRighe(), {"riavvio del server"});
}
// Many rounds in one program, as a user works on through a server stopped
// at random and started again: the lines changed and closed, the server
// stopped once some message of the commit has gone, then started again;
// the same lines opened again go on, never refused by the program's own
// lock, and the program leaves no lock behind at the end.
TEST_F(TaglioServer, ManyRoundsOfServerRestartsInOneProgramNeverMeetItsOwnLock) {
  if (!RiavvioPermesso()) GTEST_SKIP() << "DDT_PG_RIAVVIA=1 not set: the test server is not restarted";
  Fresca();
  PreparaGuasti();
  auto cambia = [] {
    frmDDTDett& d = frmDDTDett::Istanza();
    const auto& fc = vb::FunzioniComuni::Istanza();
    const double prima = fc.ValDouble(vb::Variant(d.txt(70).Text()), true);
    d.txt(70).SetText(fc.MascheraNum(prima + 1, 2, {.segnaposto = "0", .schemaIntero = "0.00"}));
    d.ButtonComando("Salva");
  };
  // The messages of one clean round.
  Righe(kDdtModificabile);
  cambia();
  proxy_->Arma(0);
  Esegui([] { frmDDTDett::Istanza().Unload(); });
  const long n = proxy_->Contati();
  ASSERT_GT(n, 0);
  std::mt19937 caso(20261216);
  for (int giro = 1; giro <= 22; ++giro) {
    const long punto = std::uniform_int_distribution<long>(1, n)(caso);
    SCOPED_TRACE("giro " + std::to_string(giro) + ", server fermato dopo il messaggio " + std::to_string(punto) +
                 " di " + std::to_string(n));
    messaggi_.clear();
    // The lines opened again as the user opens them: from the header.
    Esegui([this] {
      if (!RigheAperte() && f_ && f_->Caricata() && f_->oiInDett <= 0) f_->ButtonComando("Dettaglio");
    });
    EXPECT_FALSE(Detto("è in uso da")) << Detti();
    ASSERT_TRUE(RigheAperte()) << Detti();
    Tick(frmDDTDett::Istanza());
    Esegui(cambia);
    proxy_->ArmaDopoMessaggio(punto, [this] { ServerPg("stop"); });
    Esegui([] {
      if (RigheAperte()) frmDDTDett::Istanza().Unload();
    });
    proxy_->Disarma();
    RiavviaServer();
    std::fprintf(stderr, "GIRO %d %ld/%ld | %s\n", giro, punto, n, Detti().c_str());
    // Closed again when the lines stayed open on a commit refused.
    messaggi_.clear();
    Esegui([] {
      if (RigheAperte()) frmDDTDett::Istanza().Unload();
    });
    EXPECT_FALSE(Detto("è in uso da")) << Detti();
  }
  // The program's end: its windows closed, then the last try at what its
  // releases left.
  Esegui([this] { f_->Unload(); });
  ComLock::TogliBlocchiRimasti();
  EXPECT_EQ(LockUtente(), 0);
}
TEST_F(TaglioServer, TheLinesCommitFailingAfterItsCommitByAFullDisk) {
  PercorriDopoCommit(RegistrazioneRighe(), {"disco del server pieno"});
}
TEST_F(TaglioServer, DuplicaFailingAfterItsFirstCommitByACut) { PercorriDopoCommit(Duplicazione(), {"taglio"}); }
TEST_F(TaglioServer, DuplicaFailingAfterItsFirstCommitByARefusedConnection) {
  PercorriDopoCommit(Duplicazione(), {"connessione rifiutata"});
}
TEST_F(TaglioServer, DuplicaFailingAfterItsFirstCommitByTheServersFaults) {
  PercorriDopoCommit(Duplicazione(), {"istruzione annullata", "permessi revocati"});
}
TEST_F(TaglioServer, DuplicaFailingAfterItsFirstCommitByTheSessionsEnd) {
  PercorriDopoCommit(Duplicazione(), {"sessione chiusa"});
}
TEST_F(TaglioServer, DuplicaFailingAfterItsFirstCommitByAFullDisk) {
  PercorriDopoCommit(Duplicazione(), {"disco del server pieno"});
}
TEST_F(TaglioServer, TheDeletionFailingAfterItsCommitByACut) { PercorriDopoCommit(Cancellazione(), {"taglio"}); }
TEST_F(TaglioServer, TheDeletionFailingAfterItsCommitByARefusedConnection) {
  PercorriDopoCommit(Cancellazione(), {"connessione rifiutata"});
}
TEST_F(TaglioServer, TheDeletionFailingAfterItsCommitByTheServersFaults) {
  PercorriDopoCommit(Cancellazione(), {"istruzione annullata", "permessi revocati"});
}
TEST_F(TaglioServer, TheDeletionFailingAfterItsCommitByTheSessionsEnd) {
  PercorriDopoCommit(Cancellazione(), {"sessione chiusa"});
}
TEST_F(TaglioServer, TheDeletionFailingAfterItsCommitByAFullDisk) {
  PercorriDopoCommit(Cancellazione(), {"disco del server pieno"});
}
TEST_F(TaglioServer, RipristinoFailingAfterItsFirstCommitByACut) { PercorriDopoCommit(Ripristinare(), {"taglio"}); }
TEST_F(TaglioServer, RipristinoFailingAfterItsFirstCommitByARefusedConnection) {
  PercorriDopoCommit(Ripristinare(), {"connessione rifiutata"});
}
TEST_F(TaglioServer, RipristinoFailingAfterItsFirstCommitByTheServersFaults) {
  PercorriDopoCommit(Ripristinare(), {"istruzione annullata", "permessi revocati"});
}
// The server stopped once some message of the restore has gone, started
// again once the action is over: the same restore again, in the same
// window, goes on to its end, never refused by its own lock.
TEST_F(TaglioServer, RipristinoFailingAfterItsFirstCommitByAServerRestart) {
  if (!RiavvioPermesso()) GTEST_SKIP() << "DDT_PG_RIAVVIA=1 not set: the test server is not restarted";
  PercorriDopoCommit(Ripristinare(), {"riavvio del server"});
}
TEST_F(TaglioServer, RipristinoFailingAfterItsFirstCommitByTheSessionsEnd) {
  PercorriDopoCommit(Ripristinare(), {"sessione chiusa"});
}
TEST_F(TaglioServer, RipristinoFailingAfterItsFirstCommitByAFullDisk) {
  PercorriDopoCommit(Ripristinare(), {"disco del server pieno"});
}

// The connection cut right after the lines' commit, and the server then
// giving the program's login read-only sessions (as a standby does): the
// user reads, at the failure and at the next try, that the server takes
// only reads, in Italian, never the driver's raw error; once the login may
// write again, the same action again completes once, as the clean run.
TEST_F(TaglioServer, AConnectionTakenUpAgainIntoAReadOnlySessionIsToldSoUntilItMayWriteAgain) {
  for (const Azione& a : {RegistrazioneRighe()}) {
    SCOPED_TRACE(a.nome);
    const CorsaPulita pulita = Pulita(a);
    ASSERT_FALSE(pulita.commit.empty());
    Fresca();
    a.prepara();
    messaggi_.clear();
    const std::string nome = NomeDb();
    const std::string ruolo = "ALTER ROLE CURRENT_USER IN DATABASE " + nome + " ";
    proxy_->AlTaglio([this, ruolo] { diretta_->Esegui(ruolo + "SET default_transaction_read_only = on"); });
    proxy_->Arma(pulita.commit.front() + 1);
    Esegui(a.esegui);
    EXPECT_TRUE(proxy_->Disarma().avvenuto);
    proxy_->AlTaglio({});
    const std::string alGuasto = Detti();
    EXPECT_NE(Foto(false), pulita.prima) << "the commit undone: " << alGuasto;
    EXPECT_TRUE(DettoSalvato()) << alGuasto;
    // The next try, the server still taking only reads.
    messaggi_.clear();
    Esegui(a.ripeti);
    const std::string allaRipresa = Detti();
    for (const std::string& detto : {alGuasto, allaRipresa}) {
      EXPECT_NE(detto.find("sola lettura"), std::string::npos) << detto;
      for (const char* p : {"Chiamata ODBC", "Errore(3146)", "non salvat", "non sono state salvate", "Nulla è stato salvato"})
        EXPECT_EQ(detto.find(p), std::string::npos) << detto;
    }
    // The login may write again: the same action completes, once.
    diretta_->Esegui(ruolo + "RESET default_transaction_read_only");
    messaggi_.clear();
    Esegui(a.ripeti);
    const std::string finale = Foto(true);
    EXPECT_TRUE(finale == pulita.dopo) << Differenza(pulita.dopo, finale) << "told at the failure: " << alGuasto
                                       << "\ntold at the next try: " << allaRipresa << "\nthen: " << Detti();
    std::fprintf(stderr, "SOLA LETTURA %s | %s | %s | %s\n", a.nome, alGuasto.c_str(), allaRipresa.c_str(),
                 Detti().c_str());
  }
}

// The program's login refused once the connection is cut (its password
// changed on the server meanwhile): at the failure and at the next try the
// user reads one advice, the access restored by the server's technician,
// then the window closed again; never to restart the program, which would
// throw the lines typed away. The access back, the same close stores them
// as the clean run.
TEST_F(TaglioServer, ALoginRefusedAfterTheCutIsToldWithOneAdvice) {
  const Azione a = RegistrazioneRighe();
  const CorsaPulita pulita = Pulita(a);
  Fresca();
  // The program logs in with a login of its own, whose password the cut changes.
  const std::string ruolo = NomeCasuale("ddt_pw_");
  diretta_->Esegui("CREATE ROLE " + ruolo + " LOGIN PASSWORD 'prima'");
  struct Elimina {
    dati::Connessione& c;
    std::string r;
    ~Elimina() {
      try {
        c.Esegui("GRANT " + r + " TO CURRENT_USER");
        c.Esegui("DROP OWNED BY " + r);
        c.Esegui("DROP ROLE " + r);
      } catch (const vb::Errore& e) {
        ADD_FAILURE() << e.Description();
      }
    }
  } elimina{*diretta_, ruolo};
  for (const char* oggetti : {"SCHEMA public", "ALL TABLES IN SCHEMA public", "ALL SEQUENCES IN SCHEMA public"})
    diretta_->Esegui(std::string("GRANT ALL ON ") + oggetti + " TO " + ruolo);
  Chiudi();
  db_ = std::make_shared<dati::GestDatabase>();
  conn_ = db_->ApriDatabase(
      "", {.connessione = ConAttributo(SenzaAttributo(proxy_->Connessione(server_->Connessione()), "PWD"), "UID", ruolo) +
                          ";PWD=prima"});
  G().goDbAzienda = db_;
  G().gsConnAzienda = conn_;
  ApriAiuti();
  a.prepara();
  messaggi_.clear();
  proxy_->AlTaglio([this, ruolo] { diretta_->Esegui("ALTER ROLE " + ruolo + " PASSWORD 'dopo'"); });
  proxy_->Arma(1);
  Esegui(a.esegui);
  EXPECT_TRUE(proxy_->Disarma().avvenuto);
  proxy_->AlTaglio({});
  const std::string alGuasto = Detti();
  EXPECT_EQ(Foto(false), pulita.prima) << alGuasto;
  messaggi_.clear();
  Esegui(a.ripeti);
  const std::string allaRipresa = Detti();
  EXPECT_NE(allaRipresa.find("rifiuta l'accesso"), std::string::npos) << allaRipresa;
  EXPECT_NE(allaRipresa.find("tecnico del server"), std::string::npos) << allaRipresa;
  for (const std::string& detto : {alGuasto, allaRipresa}) {
    EXPECT_FALSE(messaggi_.empty());
    for (const char* p : {"riavviare", "Errore(", "Chiamata ODBC"}) EXPECT_EQ(detto.find(p), std::string::npos) << detto;
  }
  EXPECT_EQ(Foto(false), pulita.prima) << allaRipresa;
  // The access restored: the same close stores the lines, once.
  diretta_->Esegui("ALTER ROLE " + ruolo + " PASSWORD 'prima'");
  messaggi_.clear();
  Esegui(a.ripeti);
  const std::string finale = Foto(true);
  EXPECT_TRUE(finale == pulita.dopo) << Differenza(pulita.dopo, finale) << "told at the failure: " << alGuasto
                                     << "\ntold at the next try: " << allaRipresa << "\nthen: " << Detti();
  std::fprintf(stderr, "ACCESSO RIFIUTATO %s | %s | %s\n", alGuasto.c_str(), allaRipresa.c_str(), Detti().c_str());
  Chiudi();
  db_.reset();
}

}  // namespace
}  // namespace prova
