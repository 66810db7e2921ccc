// The header driven with the keys the window system delivers (Qt, on the
// tests' desktop or offscreen), on a SQLite file and on the test server:
// "0" typed after a search that found nothing starts a new DDT; the list
// closed with its own "Chiudi" opens again from the header's key; a DDT
// another user holds is refused at Alt+C before anything is asked, once,
// by its name.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ddt/header/frmDdtTestLis.h"
#include "ddt/header/qt/QtTestata.h"
#include "platform/dati/DittaDemo.h"
#include "platform/qt/BackendQt.h"

namespace {

namespace demo = dati::demo;

class ChiaveListaCancellaQt : public prova::TestataQt {
 protected:
  bool Motore(bool server) { return !server || ApriSuServer(server_); }

  // Events and the window's timers until the condition holds (the window
  // system answers some moments later on a loaded desktop), asleep in the
  // event loop while nothing comes; a failure past the tests' generous
  // limit.
  static ::testing::AssertionResult Attendi(const std::function<bool()>& fatto) {
    QElapsedTimer t;
    t.start();
    long giri = 0;
    while (!fatto()) {
      if (t.elapsed() > prova::kAttesaMs && giri > prova::GiriIn(prova::kAttesaMs))
        return prova::attesa::Scaduta("la condizione del passo", t.elapsed());
      if (!prova::attesa::Giro()) prova::attesa::Dormi();
      ui::EseguiTimerScaduti();
      ++giri;
    }
    return ::testing::AssertionSuccess();
  }

  // A key pressed and let go on `w`, as the window system delivers it.
  static void Tasto(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& testo = {}) {
    QPointer<QWidget> vivo = w;
    QKeyEvent giu(QEvent::KeyPress, key, m, testo);
    QCoreApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m, testo);
    if (vivo) QCoreApplication::sendEvent(w, &su);
  }
  // The modifiers and the text by name: Tasto(w, key, {.testo = "1"}).
  struct Premuto {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    QString testo = {};
  };
  static void Tasto(QWidget* w, int key, const Premuto& p) { Tasto(w, key, p.m, p.testo); }
  static void Clic(QWidget* w) {
    QPointer<QWidget> vivo = w;
    const QPointF p(w->rect().center()), globale(w->mapToGlobal(w->rect().center()));
    QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &premi);
    QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (vivo) QCoreApplication::sendEvent(w, &lascia);
  }

  static QWidget* Tastiera(ui::Form& f) {
    QWidget* fin = ui::BackendQt::Finestra(f);
    QWidget* w = QApplication::focusWidget();
    return w && fin && w->window() == fin->window() ? w : fin;
  }

  // The header up and in front, its key fields ready.
  frmDdtTest& Pronta() {
    frmDdtTest& f = Testata();
    EXPECT_EQ(f.oiLoadOk(), 1);
    QWidget* fin = ui::BackendQt::Finestra(f);
    EXPECT_NE(fin, nullptr);
    if (fin) fin->activateWindow();
    EXPECT_TRUE(Attendi([&] { return fin && fin->isActiveWindow() && !f.C("timComPag").Enabled(); }));
    return f;
  }

  // The number box cleared and typed with keys, as the user types it.
  void Numero(frmDdtTest& f, const std::string& cifre) {
    auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(10)));
    ASSERT_NE(box, nullptr);
    if (QApplication::focusWidget() != box) {
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(10)));
      ASSERT_TRUE(Attendi([&] { return QApplication::focusWidget() == box; }));
    }
    box->selectAll();
    Tasto(box, Qt::Key_Backspace);
    for (char c : cifre) Tasto(box, Qt::Key_0 + (c - '0'), {.testo = QString(QChar(c))});
  }

  bool Detto(const std::string& parte) const {
    for (const auto& m : qt_.messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return MessaggioCon(parte);
  }
  std::string Detti() const {
    std::string s;
    for (const auto& m : qt_.messaggi) s += "[" + m + "] ";
    for (const auto& m : messaggi_) s += "{" + m + "} ";
    return s;
  }

  // A number of no DDT, Alt+R: "Nessun record trovato"; then "0" and Alt+R
  // starts a new DDT, twice in a row: "0" pasted before the window's step
  // after the command (a key typed runs that step first), or typed after it.
  void ZeroDopoRicercaVana(bool server, bool primaDelPasso) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = Pronta();
    for (int giro = 0; giro < 2; ++giro) {
      SCOPED_TRACE(giro);
      qt_.messaggi.clear();
      messaggi_.clear();
      Numero(f, "99");
      Tasto(Tastiera(f), Qt::Key_R, Qt::AltModifier);
      ASSERT_TRUE(Detto("Nessun record trovato con la chiave indicata")) << Detti();
      ASSERT_EQ(f.ogComPag().oiFlagOpe(), 0);
      if (!primaDelPasso) {
        ASSERT_TRUE(Attendi([&] { return !f.C("timComPag").Enabled(); }));
      }
      if (primaDelPasso) {
        // Pasted with the mouse (no key runs the step first), or set as a
        // headless check sets it.
        ASSERT_TRUE(f.C("timComPag").Enabled());
        auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(10)));
        ASSERT_NE(box, nullptr);
        box->selectAll();
        box->insert("0");
        ASSERT_EQ(f.txt(10).Text(), "0");
      } else {
        Numero(f, "0");
      }
      Tasto(Tastiera(f), Qt::Key_R, Qt::AltModifier);
      ASSERT_TRUE(Attendi([&] { return f.ogComPag().oiFlagOpe() == 2; })) << Detti();
      EXPECT_FALSE(Detto("Impostare il campo")) << Detti();
      EXPECT_EQ(f.txt(20).Text(), "2026");
      // the new DDT's number comes at its save
      EXPECT_EQ(f.txt(10).Text(), "0");
      // Left unsaved: the key is ready again.
      risposteBox_.assign(1, vb::vbNo);
      Tasto(Tastiera(f), Qt::Key_V, Qt::AltModifier);
      risposteBox_.clear();
      ASSERT_TRUE(Attendi([&] { return f.ogComPag().oiFlagOpe() == 0 && !f.C("timComPag").Enabled(); }));
    }
    EXPECT_EQ(Valore("Select Count(*) As N from DdtTest", "N"), "4");
  }

  // A click on the toolbar's button of that key, as the user clicks it.
  static bool Clicca(ui::Controllo& barra, const std::string& key) {
    auto* b = qobject_cast<QToolBar*>(ui::BackendQt::Widget(barra));
    if (!b) return false;
    for (QAction* a : b->actions()) {
      if (a->data().toString().toStdString() != key) continue;
      QWidget* t = b->widgetForAction(a);
      if (!t || !t->isVisible() || !a->isEnabled()) return false;
      Clic(t);
      return true;
    }
    return false;
  }

  // The list's window on the screen and in front.
  static bool ListaDavanti() {
    frmDdtTestLis& l = FrmDdtTestLis();
    QWidget* w = l.Caricata() && l.Visible() ? ui::BackendQt::Finestra(l) : nullptr;
    return w && w->isVisible() && w->isActiveWindow();
  }

  // Alt+L opens the list; its own "Chiudi" closes it; Alt+L again, from
  // the header back in front, opens it again, twice; the close box too.
  void ListaRiaperta(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = Pronta();
    QWidget* testata = ui::BackendQt::Finestra(f);
    frmDdtTestLis& l = FrmDdtTestLis();
    for (int giro = 0; giro < 3; ++giro) {
      SCOPED_TRACE(giro);
      Tasto(Tastiera(f), Qt::Key_L, Qt::AltModifier);
      ASSERT_TRUE(Attendi(ListaDavanti)) << Detti();
      EXPECT_EQ(l.Caption().rfind("Lista Testate DDT", 0), 0u) << l.Caption();
      // The list works: its search finds the demo's DDTs.
      ASSERT_TRUE(Clicca(l.C("tolComlin"), "Ricerca"));
      ASSERT_TRUE(Attendi([&] { return l.dbgRiga().NumRighe() >= 4; })) << Detti();
      if (giro < 2) {
        ASSERT_TRUE(Clicca(l.C("tolComlin"), "Chiudi"));
      } else {
        QWidget* w = ui::BackendQt::Finestra(l);
        ASSERT_NE(w, nullptr);
        w->close();
      }
      ASSERT_TRUE(Attendi([&] { return !l.Visible(); }));
      testata->activateWindow();
      ASSERT_TRUE(Attendi([&] { return testata->isActiveWindow() && !f.C("timComPag").Enabled(); }));
    }
    EXPECT_TRUE(qt_.messaggi.empty() && messaggi_.empty()) << Detti();
  }

  // Another user's lock on DDT 3; Alt+C on it: one notice naming the DDT
  // and its holder, no question, nothing deleted, the other's lock kept.
  void CancellaInUso(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = Pronta();
    Numero(f, std::to_string(demo::kDdtModificabile));
    Tasto(Tastiera(f), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(Attendi([&] { return f.ogComPag().oiFlagOpe() == 1 && !f.C("timComPag").Enabled(); })) << Detti();
    Sql("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', 2026, 3, 'mario', '7', 'D')");
    qt_.messaggi.clear();
    messaggi_.clear();
    Tasto(Tastiera(f), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(Attendi([&] { return !f.C("timComPag").Enabled(); }));
    std::vector<std::string> detti = qt_.messaggi;
    detti.insert(detti.end(), messaggi_.begin(), messaggi_.end());
    ASSERT_EQ(detti.size(), 1u) << Detti();
    EXPECT_EQ(detti[0].rfind("Il DDT (anno: 2026 - Num.: 3) è in uso da:\r\nmario\r\n", 0), 0u) << detti[0];
    const std::string dove = " Where Anno = 2026 And NumRif = 3";
    EXPECT_EQ(Valore("Select Count(*) As N from DdtTest" + dove, "N"), "1");
    EXPECT_NE(Valore("Select Count(*) As N from DdtDett" + dove, "N"), "0");
    EXPECT_EQ(Valore("Select Count(*) As N from LockGest", "N"), "1");
    EXPECT_EQ(Valore("Select Utente from LockGest", "Utente"), "mario");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_EQ(f.txt(10).Text(), "3");
  }

  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(ChiaveListaCancellaQt, ZeroPastedBeforeTheStepAfterAFruitlessSearchStartsANewDdt) {
  ZeroDopoRicercaVana(false, true);
}
TEST_F(ChiaveListaCancellaQt, ZeroTypedAfterTheStepAfterAFruitlessSearchStartsANewDdt) {
  ZeroDopoRicercaVana(false, false);
}
TEST_F(ChiaveListaCancellaQt, ZeroAfterAFruitlessSearchStartsANewDdtOnTheServer) { ZeroDopoRicercaVana(true, true); }

}  // namespace

namespace {

TEST_F(ChiaveListaCancellaQt, TheListClosedWithItsOwnChiudiOpensAgainFromTheHeadersKey) { ListaRiaperta(false); }
TEST_F(ChiaveListaCancellaQt, TheListClosedWithItsOwnChiudiOpensAgainOnTheServer) { ListaRiaperta(true); }
TEST_F(ChiaveListaCancellaQt, ADdtInUseIsRefusedAtAltCBeforeAnyQuestionByItsName) { CancellaInUso(false); }
TEST_F(ChiaveListaCancellaQt, ADdtInUseIsRefusedAtAltCOnTheServer) { CancellaInUso(true); }

}  // namespace
