// The connection to the test server cut in the middle of an action typed in
// the real header window on the desktop, as the server sweeps cut it
// headless (tests/ddt/lines/TaglioServerTest.cpp): a new DDT saved, the cut
// right after its commit's read-back begins, and "Duplica" cut at the end
// of its read of the highest number. The company reaches the server
// through the proxy of tests/support/ProxyTaglio.h; a clean run first
// counts the action's messages, each point then runs on a fresh copy of the
// demo company. Every message the program shows comes up as its real
// window, is read from the screen once it is framed and holds the keyboard,
// and is answered by its first button. The user reads the truth there, and
// the next "Salva" or "Duplica" in the same window, the network back,
// leaves exactly the clean run's tables with no lock of the user's.
//
// The same with the network gone silent instead (the server gets the
// message, the program hears nothing more): the message window comes up
// within the engine's limit on a silent server (set short here), counted
// from the moment the silence began (or, when the program finds that what
// it could not hear was stored, the lines the save opens do), and a command
// the menu sends as the silence begins is answered no later than that: the
// program waits on the server no longer than the limit, then serves the
// menu again before the user sees what became of the action. The time is
// the program's: until it shows the window (the window manager frames and
// activates it in its own time), with a margin for the work around the wait
// stretched by how much the machine held the program's thread back
// (support/CaricoCpu.h): a machine loaded to several times its processors
// makes that work several times as long, and is no fault of the program.
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/header/qt/TestataAlProxyQt.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/menu/ServerMenu.h"
#include "startup/scMenuComandiClie.h"
#include "support/CaricoCpu.h"
#include "support/CartellaBreve.h"
#include "support/DittaAlProxy.h"
#include "support/MenuProva.h"
#include "support/SilenzioProva.h"

namespace prova {
namespace {

using namespace dati::demo;

// What the user may read of a change not stored, and what a read that
// failed after a stored change must never say.
const char* const kNegativi[] = {"non sono stati salvati", "non salvat", "Nulla è stato salvato",
                                 "non sono state salvate", "non è stata eseguita", "non eseguit"};
const char* const kNullaPerso = "Nessuna modifica è andata persa";

class TaglioQt : public TestataAlProxyQt {
 protected:
  void TearDown() override {
    ChiudiFinestre();
    if (proxy_) proxy_->AlSilenzio(nullptr);
    G().goMenuComandiClie.reset();
    menu_.Ferma();
    if (runtimePrima_ && runtimePrima_->empty()) ::unsetenv("XDG_RUNTIME_DIR");
    if (runtimePrima_ && !runtimePrima_->empty()) ::setenv("XDG_RUNTIME_DIR", runtimePrima_->c_str(), 1);
    silenzio_.reset();
    TestataAlProxyQt::TearDown();
  }

  bool DettoNegativo() const {
    for (const char* p : kNegativi)
      if (Detto(p)) return true;
    return false;
  }

  // A new DDT typed: 0 as its number, its document type and customer.
  static void NuovoDdt(frmDdtTest& f) { NuovoDaTastiera(f, kDocDdt, kContoCliente1); }
  // The stored DDT of that number looked for by keys.
  static void MostraDdt(frmDdtTest& f, long numRif) {
    Riscrivi(f.txt(20), "2026");
    Riscrivi(f.txt(10), std::to_string(numRif));
    Barra(f.C("tolComPag"), "Ricerca");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << numRif;
  }

  struct Azione {
    const char* nome;
    std::function<void(frmDdtTest&)> prepara;
    std::function<void(frmDdtTest&)> esegui;
    // Where it is cut: after the first message holding a text, and that
    // many messages after it (the count before varies on a desktop); or
    // where the network goes silent (`muto`), answering again once the
    // program gives the silent connection up.
    struct Punto {
      const char* dopo;
      long poi;
      bool muto = false;
    };
    std::vector<Punto> punti;
  };

  // The engine's limit on a silent server, short: each silent point waits
  // for it. What may come on top of it before the program shows the
  // message, on an idle machine: the connection taken up again, what it
  // could not hear read back, the window made. On a busy one, that much
  // times the stretch the program's thread measured (CaricoCpu).
  static int SilenzioMs() { return LimiteSilenzioProva(); }
  static constexpr int kMargineMs = 3000;

  // The stand-in menu on a thread of the test, this program connected to
  // it as the menu launched it, its commands answered by the program's own
  // receiver of them.
  void AvviaMenu() {
    const char* r = std::getenv("XDG_RUNTIME_DIR");
    runtimePrima_ = r ? r : "";
    ::setenv("XDG_RUNTIME_DIR", runtime_.Dir().c_str(), 1);
    static int avvii = 0;
    const std::string id = "q" + std::to_string(::getpid()) + "-" + std::to_string(++avvii);
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + id + "\nUtente=mario\nTerminale=CASSA1\nDitta=DEMO\nNomeDB=" +
                                dir_.Percorso("menu.db") + "\n[Ditta DEMO]\nNomeDB=" + dir_.Percorso("ditta.db") +
                                "\n[Programma]\nChiave=DDT\nForm=frmddttest\n");
    menu_.Avvia(dir_.Percorso("menu.ini"), id, "DDT", [this](menu::ClientMenu& c) {
      G().goMenuComandiClie = std::make_shared<scMenuComandiClie>();
      G().goMenuComandiClie->ogMenuClient(c.shared_from_this());
      // When the program served the menu's "esiste" (its answer goes right
      // after), on the program's own thread.
      c.EseguiComando = [this, servi = c.EseguiComando](const std::string& m, const std::string& k,
                                                         const std::string& com, const menu::ValoreMenu& p,
                                                         vb::Variant& r) {
        if (com == "esiste") serviti_.push_back(std::chrono::steady_clock::now());
        if (servi) servi(m, k, com, p, r);
      };
    });
  }

  // A menu command sent on the proxy's thread the moment the network goes
  // silent, its answer looked for on a thread of its own (the program's
  // thread is the one that waits on the server).
  class ComandoNelSilenzio {
   public:
    ComandoNelSilenzio(ProxyTaglio& proxy, menu::ServerMenu& server) : proxy_(proxy) {
      proxy.AlSilenzio([this, &server] { ticket_ = server.InviaComando("DDT", "esiste", {}); });
      guardia_ = std::thread([this, &server] {
        while (!fine_) {
          if (const long t = ticket_.load(); t > 0)
            if (auto r = server.Risposta(t)) {
              risposta_ = *r;
              quando_ = std::chrono::steady_clock::now();
              risposto_ = true;
              return;
            }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
    }
    ~ComandoNelSilenzio() {
      proxy_.AlSilenzio(nullptr);
      fine_ = true;
      guardia_.join();
    }
    ComandoNelSilenzio(const ComandoNelSilenzio&) = delete;
    ComandoNelSilenzio& operator=(const ComandoNelSilenzio&) = delete;

    bool Inviato() const { return ticket_.load() > 0; }
    bool Risposto() const { return risposto_.load(); }
    // Once answered: the answer and when it came.
    const menu::RispostaComando& Risposta() const { return risposta_; }
    std::chrono::steady_clock::time_point Quando() const { return quando_; }

   private:
    ProxyTaglio& proxy_;
    std::atomic<long> ticket_{0};
    std::atomic<bool> fine_{false};
    std::atomic<bool> risposto_{false};
    menu::RispostaComando risposta_;
    std::chrono::steady_clock::time_point quando_;
    std::thread guardia_;
  };

  static long Ms(std::chrono::steady_clock::time_point da, std::chrono::steady_clock::time_point a) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(a - da).count());
  }

  // The clean run, then each point: the truth told in the real message
  // window, and the same action again in the same window giving the clean
  // run's tables.
  void Percorri(const Azione& a) {
    bool silenzi = false;
    for (const auto& p : a.punti) silenzi = silenzi || p.muto;
    if (silenzi) {
      silenzio_.emplace(SilenzioMs());
      AvviaMenu();
      ASSERT_FALSE(HasFatalFailure());
    }
    frmDdtTest* f = &Fresca();
    a.prepara(*f);
    ASSERT_FALSE(HasFatalFailure());
    const std::string prima = Foto();
    qt_.messaggi.clear();
    proxy_->Arma(0);
    a.esegui(*f);
    ASSERT_FALSE(HasFatalFailure());
    const long n = proxy_->Contati();
    const std::vector<long> commit = proxy_->Commit();
    const std::string dopo = Foto();
    ASSERT_FALSE(commit.empty()) << a.nome;
    ASSERT_NE(prima, dopo) << a.nome << ": the clean run changed nothing";
    ASSERT_FALSE(DettoNegativo()) << Detti();
    const std::set<std::string> attesi(qt_.messaggi.begin(), qt_.messaggi.end());
    std::fprintf(stderr, "PULITA QT %s: %ld messaggi | %s\n", a.nome, n, Detti().c_str());

    for (const auto& [dopoIl, poi, muto] : a.punti) {
      const std::string punto = std::to_string(poi) + " dopo \"" + dopoIl + "\"";
      SCOPED_TRACE(std::string(a.nome) + (muto ? ", silenzio" : ", taglio") + " al messaggio " + punto + " (" +
                   std::to_string(n) + " nella corsa pulita)");
      f = &Fresca();
      a.prepara(*f);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(Foto(), prima);
      qt_.messaggi.clear();
      qt_.quando.clear();
      qt_.mostrate.clear();
      righeQuando_.clear();
      std::optional<ComandoNelSilenzio> comando;
      if (muto) {
        comando.emplace(*proxy_, *menu_.server);
        proxy_->ArmaSilenzioDopo(dopoIl, poi, true, 30000);
      } else {
        proxy_->ArmaDopo(dopoIl, poi);
      }
      serviti_.clear();
      const CaricoCpu carico;
      a.esegui(*f);
      ASSERT_FALSE(HasFatalFailure());
      const double dilatazione = carico.Dilatazione();
      const auto inizio = proxy_->InizioSilenzio();
      const auto [tagliato, ultimo, alCommit] = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(tagliato) << "fewer messages than the clean run";
      std::string tempi;
      if (muto && tagliato) {
        // What the program shows first once the silence began: a message,
        // or, when it found what it could not hear stored, the lines the
        // save opens; and when the user had it in front, framed and active.
        const auto primo = [&](std::initializer_list<const std::vector<std::chrono::steady_clock::time_point>*> l) {
          std::optional<std::chrono::steady_clock::time_point> r;
          for (const auto* volte : l)
            for (const auto& t : *volte)
              if (t >= inizio && (!r || t < *r)) r = t;
          return r;
        };
        const auto messaggio = primo({&qt_.mostrate});
        const auto davanti = primo({&qt_.quando, &righeQuando_});
        ASSERT_TRUE(messaggio.has_value() && davanti.has_value()) << "the silence showed nothing: " << detto;
        const long limite = SilenzioMs() + std::lround(kMargineMs * dilatazione);
        EXPECT_LE(Ms(inizio, *messaggio), limite) << "stretch " << dilatazione << ": " << detto;
        if (qt_.quando.empty() || qt_.quando.back() < inizio) {
          EXPECT_EQ(Foto(), dopo) << "nothing told, yet not stored: " << detto;
        }
        // The menu's command answered.
        EXPECT_TRUE(comando->Inviato());
        EXPECT_TRUE(AttendiFinche([&] { return comando->Risposto(); }, "la risposta del programma al menu"));
        if (comando->Risposto()) {
          EXPECT_TRUE(comando->Risposta().ok) << comando->Risposta().descrizione;
          EXPECT_TRUE(comando->Risposta().valore.ToBool());
          EXPECT_LE(Ms(inizio, comando->Quando()), limite) << "stretch " << dilatazione;
          // Served while the program waited, or at the latest while what
          // it showed was coming up: before the user had it in front (and
          // answered it), whenever a busy desktop brought it there.
          const auto servito = std::find_if(serviti_.begin(), serviti_.end(), [&](auto t) { return t >= inizio; });
          EXPECT_TRUE(servito != serviti_.end() && *servito <= *davanti)
              << "the menu served only after the user had the message in front: "
              << (servito == serviti_.end() ? std::string("never") : std::to_string(Ms(inizio, *servito)) + " ms");
          char d[16];
          std::snprintf(d, sizeof d, "%.2f", dilatazione);
          tempi = "mostrato a " + std::to_string(Ms(inizio, *messaggio)) + " ms, davanti a " +
                  std::to_string(Ms(inizio, *davanti)) + " ms, menu a " +
                  std::to_string(Ms(inizio, comando->Quando())) + " ms, limite " + std::to_string(limite) +
                  " ms (dilatazione " + d + ")";
        }
      }
      comando.reset();
      const std::string ora = Foto();
      const bool comePrima = ora == prima, comeDopo = ora == dopo;
      EXPECT_TRUE(comePrima || comeDopo) << "neither before nor after; last message: " << ultimo << "\n"
                                         << DifferenzaFoto(dopo, ora) << "told: " << detto;
      if (comeDopo) {
        EXPECT_FALSE(DettoNegativo()) << "stored, yet told: " << detto;
        EXPECT_FALSE(Detto(kNullaPerso)) << "stored, yet told: " << detto;
      } else if (muto) {
        // Told as the server's silence, or as the connection lost that the
        // silence ends in once the program gives it up; and that nothing
        // was stored, or nothing lost (the new DDT still in the window).
        EXPECT_TRUE(Detto("non ha risposto") || Detto("non risponde") ||
                    Detto("Connessione al server del database persa"))
            << detto;
        EXPECT_TRUE(DettoNegativo() || Detto(kNullaPerso)) << "not stored, and not told so: " << detto;
      } else {
        EXPECT_TRUE(Detto("Connessione al server del database persa")) << detto;
        EXPECT_TRUE(DettoNegativo()) << "not stored, and not told so: " << detto;
      }
      // That it cannot be known only when the answer to the commit itself was lost.
      if (!muto || !alCommit) {
        EXPECT_FALSE(Detto("Non è possibile sapere")) << "the cut was at " << ultimo << ": " << detto;
      }
      EXPECT_FALSE(Detto("Recordset non aperto")) << detto;
      EXPECT_FALSE(Detto("Errore(3420)")) << detto;

      // The same action again in the same window, the network back.
      qt_.messaggi.clear();
      a.esegui(*f);
      ASSERT_FALSE(HasFatalFailure());
      std::string nuovi;
      for (const auto& m : qt_.messaggi)
        if (!attesi.count(m)) nuovi += "[" + m + "] ";
      EXPECT_EQ(nuovi, "") << "the next try told what the clean run does not; told at the cut: " << detto;
      EXPECT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
      const std::string finale = Foto();
      EXPECT_TRUE(finale == dopo) << "the next try is not the clean run; last message at the cut: " << ultimo
                                  << "\n"
                                  << DifferenzaFoto(dopo, finale) << "told at the cut: " << detto
                                  << "\ntold at the next try: " << Detti();
      std::fprintf(stderr, "%s QT %s %s [%s] %s %s| %s\n", muto ? "SILENZIO" : "TAGLIO", a.nome, punto.c_str(),
                   ultimo.substr(0, 60).c_str(), comePrima ? "prima" : comeDopo ? "dopo" : "ALTRO",
                   tempi.empty() ? "" : (tempi + " ").c_str(), detto.c_str());
    }
  }

  std::vector<std::chrono::steady_clock::time_point> serviti_;  // when the program served the menu's "esiste"
  std::optional<SilenzioBreve> silenzio_;
  CartellaBreve runtime_;
  std::optional<std::string> runtimePrima_;  // "" when it was not set
  MenuSuThread menu_;
};

// A new DDT typed and saved with Alt+S, cut at the two messages after its
// commit's first read: the DDT stands, shown as stored; the user is never
// told it was lost, nor that nothing was; Alt+S again stores nothing more.
TEST_F(TaglioQt, ANewDdtCutAfterItsCommitIsStoredAndSavedAgain) {
  Percorri({.nome = "nuovo DDT",
            .prepara = [](frmDdtTest& f) { NuovoDdt(f); },
            .esegui = [this](frmDdtTest& f) { Salva(f); },
            .punti = {{"Q:COMMIT", 2}, {"Q:COMMIT", 3}}});
}

// "Duplica" of the editable demo DDT, confirmed, cut at the end of its
// read of the highest number (before anything of the copy is written):
// the loss told, nothing stored; "Duplica" again in the same window makes
// the one copy of the clean run.
TEST_F(TaglioQt, ADuplicateCutBeforeItsCopyIsToldAndDoneAgain) {
  Percorri({.nome = "Duplica",
            .prepara = [](frmDdtTest& f) { MostraDdt(f, kDdtModificabile); },
            .esegui = [this](frmDdtTest& f) { Duplica(f); },
            .punti = {{"max(numrif", 1}}});
}

// "Duplica" cut at the read-back of the copy's header, inside the copy's
// transaction: nothing of the copy is stored, the loss told, and the window
// shows again the DDT it copied, never the copy as deleted by another user.
// Cut at the same read once more in the user's "Duplica" there, the next
// "Duplica" still stores the one copy of the clean run: a failed second
// step leaves no transaction open behind it.
TEST_F(TaglioQt, ADuplicateCutTwiceInItsSecondStepIsDoneAtTheNextDuplica) {
  frmDdtTest* f = &Fresca();
  MostraDdt(*f, kDdtModificabile);
  proxy_->Arma(0);
  Duplica(*f);
  ASSERT_FALSE(HasFatalFailure());
  const std::string dopo = Foto();
  ASSERT_FALSE(DettoNegativo()) << Detti();

  f = &Fresca();
  MostraDdt(*f, kDdtModificabile);
  const std::string prima = Foto();
  ASSERT_NE(prima, dopo);
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE("taglio " + std::to_string(volta));
    qt_.messaggi.clear();
    proxy_->ArmaDopo("INSERT INTO \"ddttest\"", 1);
    Duplica(*f);
    ASSERT_FALSE(HasFatalFailure());
    const auto taglio = proxy_->Disarma();
    ASSERT_TRUE(taglio.avvenuto);
    EXPECT_NE(taglio.ultimo.find("SELECT ddttest.anno"), std::string::npos) << taglio.ultimo;
    EXPECT_TRUE(Detto("Connessione al server del database persa") && Detto("non sono state salvate")) << Detti();
    EXPECT_FALSE(Detto("Non è possibile sapere")) << Detti();
    EXPECT_FALSE(Detto(") è stato cancellato")) << Detti();
    EXPECT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
    EXPECT_EQ(f->txt(10).Text(), std::to_string(kDdtModificabile)) << Detti();
    EXPECT_EQ(Foto(), prima) << Detti();
  }
  qt_.messaggi.clear();
  Duplica(*f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Detto("Errore")) << Detti();
  EXPECT_EQ(f->ogComPag().oiFlagOpe(), 1) << Detti();
  const std::string finale = Foto();
  EXPECT_TRUE(finale == dopo) << DifferenzaFoto(dopo, finale) << Detti();
}

// The same new DDT with the network gone silent right after its COMMIT
// reached the server (its answer never comes: the program reads the DDT
// back once it gives the server up, finds it stored and opens its lines),
// and at its read of the highest number, before anything is written (told
// in the message window): within the limit either way, the menu answered
// no later, the truth told, and Alt+S again gives the clean run's tables.
TEST_F(TaglioQt, ANewDdtOnASilentServerIsToldInTimeAndSavedAgain) {
  Percorri({.nome = "nuovo DDT",
            .prepara = [](frmDdtTest& f) { NuovoDdt(f); },
            .esegui = [this](frmDdtTest& f) { Salva(f); },
            .punti = {{"Q:COMMIT", 0, true}, {"max(numrif", 0, true}}});
}

// "Duplica" with the network gone silent at its read of the highest number:
// nothing stored, told within the limit, the menu answered no later, and
// "Duplica" again makes the clean run's one copy.
TEST_F(TaglioQt, ADuplicateOnASilentServerIsToldInTimeAndDoneAgain) {
  Percorri({.nome = "Duplica",
            .prepara = [](frmDdtTest& f) { MostraDdt(f, kDdtModificabile); },
            .esegui = [this](frmDdtTest& f) { Duplica(f); },
            .punti = {{"max(numrif", 0, true}}});
}

}  // namespace
}  // namespace prova
