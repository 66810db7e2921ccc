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
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/ServerDiProva.h"
#include "support/DittaAlProxy.h"

namespace prova {
namespace {

using namespace dati::demo;

// The text the message window shows on the screen.
std::string TestoSulloSchermo(ui::Form& f) {
  auto* testo = qobject_cast<QPlainTextEdit*>(ui::BackendQt::Widget(f.C("txtMessaggio")));
  if (testo && testo->isVisible()) return testo->toPlainText().toStdString();
  auto* etichetta = qobject_cast<QLabel*>(ui::BackendQt::Widget(f.C("LabMessaggio")));
  return etichetta ? etichetta->text().toStdString() : std::string();
}

// The message window answered as the user answers it: once up on the
// desktop, framed and holding the keyboard, read, then its first button
// clicked.
class BackendSchermo : public BackendQtProva {
 public:
  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmMsgCom") return ui::BackendQt::AttendiModale(f);
    // A plain message box is a message window of its own, not the common one.
    Quando risposta(
        [&f] {
          QWidget* fin = ui::BackendQt::Finestra(f);
          return f.Visible() && fin && Incorniciata(fin) && fin->isActiveWindow();
        },
        [this, &f] {
          messaggi.push_back(TestoSulloSchermo(f));
          Clic(f.C("ComEsegui", 0));
        },
        "il messaggio sullo schermo, pronto");
    ui::BackendQt::AttendiModale(f);
  }
};

// What the user may read of a change not stored, and what a read that
// failed after a stored change must never say.
const char* const kNegativi[] = {"non sono stati salvati", "non salvat", "Nulla è stato salvato",
                                 "non sono state salvate", "non è stata eseguita", "non eseguit"};
const char* const kNullaPerso = "Nessuna modifica è andata persa";

class TaglioQt : public SuQtConMsgCom<TestataProva, BackendSchermo> {
 protected:
  void SetUp() override {
    SuQtConMsgCom::SetUp();
    if (IsSkipped()) return;
    if (!PreparaTaglio([this](const auto&... a) { Param(a...); }, [this](const auto&... a) { ParPers(a...); },
                       proxy_, modello_))
      GTEST_SKIP() << kSenzaServer;
  }
  void TearDown() override {
    ChiudiFinestre();
    SuQtConMsgCom::TearDown();
    db_.reset();
    server_.reset();
    modello_.reset();
    proxy_.reset();
  }

  // The windows of the last run closed, whatever they hold: the next run
  // starts on a company of its own.
  void ChiudiFinestre() {
    if (frmDDTDett* d = Righe()) {
      try {
        d->ButtonComando("EsciNoSalva");
      } catch (...) {
        // What the line window could not do stays with the company of that run.
      }
    }
    frmDDTDett::Rilascia();
    ChiudiTestata();
  }

  // A fresh copy of the demo company, reached by the program through the
  // proxy, and the header window on the desktop, holding the keyboard.
  frmDdtTest& Fresca() {
    ChiudiFinestre();
    ApriDittaAlProxy(*proxy_, *modello_, server_, diretta_, db_, conn_);
    ApriAiuti();
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1);
    EXPECT_TRUE(AttendiAttiva(f));
    qt_.messaggi.clear();
    return f;
  }

  // Every row of the company, and the user's locks counted.
  std::string Foto() {
    return FotoServer(*diretta_) + "== LockGest di mario: " +
           std::to_string(diretta_->Interroga("SELECT count(*)::int FROM lockgest WHERE utente = 'mario'")
                              .righe.at(0)
                              .at(0)
                              .ToLong()) +
           "\n";
  }

  bool Detto(const std::string& parte) const {
    for (const auto& m : qt_.messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }
  std::string Detti() const {
    std::string s;
    for (const auto& m : qt_.messaggi) s += "[" + m + "] ";
    return s;
  }
  bool DettoNegativo() const {
    for (const char* p : kNegativi)
      if (Detto(p)) return true;
    return false;
  }

  static frmDDTDett* Righe() {
    return frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata() ? &frmDDTDett::Istanza() : nullptr;
  }
  // The line window an action opened, closed by its toolbar's "Chiudi"
  // once it holds the keyboard; the header holds it again after.
  void ChiudiRighe(frmDdtTest& f) {
    LasciaLavorare();
    if (frmDDTDett* d = Righe()) {
      ASSERT_TRUE(AttendiAttiva(*d));
      Barra(d->C("tolLinPag"), "Chiudi");
      ASSERT_TRUE(AttendiFinche([] { return Righe() == nullptr; }, "la finestra delle righe chiusa"));
    }
    ASSERT_TRUE(AttendiAttiva(f));
  }

  // Alt+S on the header, then the lines it opened closed.
  void Salva(frmDdtTest& f) {
    Tasto(ui::BackendQt::Finestra(f), Qt::Key_S, Qt::AltModifier);
    ChiudiRighe(f);
  }
  // "Duplica" clicked on the toolbar and confirmed; the second step, run by
  // the window's own timer, opens the copy's lines, closed.
  void Duplica(frmDdtTest& f) {
    Barra(f.C("tolComPag"), "Duplica");
    ASSERT_TRUE(AttendiFinche([&] { return f.ogComPag().oiFlagOpe() != 3 || Righe() != nullptr; },
                              "il secondo passo della duplicazione"));
    ChiudiRighe(f);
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
    // many messages after it (the count before varies on a desktop).
    struct Punto {
      const char* dopo;
      long poi;
    };
    std::vector<Punto> punti;
  };

  // The clean run, then each point: the truth told in the real message
  // window, and the same action again in the same window giving the clean
  // run's tables.
  void Percorri(const Azione& a) {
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

    for (const auto& [dopoIl, poi] : a.punti) {
      const std::string punto = std::to_string(poi) + " dopo \"" + dopoIl + "\"";
      SCOPED_TRACE(std::string(a.nome) + ", taglio al messaggio " + punto + " (" + std::to_string(n) +
                   " nella corsa pulita)");
      f = &Fresca();
      a.prepara(*f);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(Foto(), prima);
      qt_.messaggi.clear();
      proxy_->ArmaDopo(dopoIl, poi);
      a.esegui(*f);
      ASSERT_FALSE(HasFatalFailure());
      const auto [tagliato, ultimo, alCommit] = proxy_->Disarma();
      const std::string detto = Detti();
      EXPECT_TRUE(tagliato) << "fewer messages than the clean run";
      const std::string ora = Foto();
      const bool comePrima = ora == prima, comeDopo = ora == dopo;
      EXPECT_TRUE(comePrima || comeDopo) << "neither before nor after; last message: " << ultimo << "\n"
                                         << DifferenzaFoto(dopo, ora) << "told: " << detto;
      if (comeDopo) {
        EXPECT_FALSE(DettoNegativo()) << "stored, yet told: " << detto;
        EXPECT_FALSE(Detto(kNullaPerso)) << "stored, yet told: " << detto;
      } else {
        EXPECT_TRUE(Detto("Connessione al server del database persa")) << detto;
        EXPECT_TRUE(DettoNegativo()) << "not stored, and not told so: " << detto;
      }
      EXPECT_FALSE(Detto("Non è possibile sapere")) << "the cut was at " << ultimo << ": " << detto;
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
      std::fprintf(stderr, "TAGLIO QT %s %s [%s] %s | %s\n", a.nome, punto.c_str(), ultimo.substr(0, 60).c_str(),
                   comePrima ? "prima" : comeDopo ? "dopo" : "ALTRO", detto.c_str());
    }
  }

  std::unique_ptr<ProxyTaglio> proxy_;
  std::unique_ptr<ModelloDemo> modello_;
  std::unique_ptr<DatabaseServer> server_;
  std::unique_ptr<dati::Connessione> diretta_;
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

}  // namespace
}  // namespace prova
