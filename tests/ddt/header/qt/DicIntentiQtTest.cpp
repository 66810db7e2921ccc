// The look-up of the declarations of intent opened from the header on the
// tests' desktop (F2 in the code's box, or the button beside it) and closed
// as the user closes it (Esc, or a row chosen with Enter): the header has
// the keyboard again, and its page keys work at once (Alt+3 shows the
// notes' page).
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "ddt/header/frmDdtTest_Campi.h"
#include "ddt/header/qt/QtTestata.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace {

namespace demo = dati::demo;

class DicIntentiQt : public prova::TestataQt {
 protected:
  // A key pressed and let go where the window system puts the keyboard:
  // the focused widget of the active window, else that window.
  // The modifiers and the text by name: Tasto(key, {.testo = "a"}).
  struct Premuto {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    QString testo = {};
  };
  static void Tasto(int key, const Premuto& p) { Tasto(key, p.m, p.testo); }
  static void Tasto(int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& t = {}) {
    QPointer<QWidget> w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    ASSERT_NE(w, nullptr);
    QKeyEvent giu(QEvent::KeyPress, key, m, t);
    QCoreApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m, t);
    if (w) QCoreApplication::sendEvent(w, &su);
  }
  static QWidget* Aiuto() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().startsWith("Aiuto - Dichiarazioni")) return w;
    return nullptr;
  }
  // Up, framed, active, and its keyboard inside it: a key pressed before
  // the focus has moved in would reach the header's box instead.
  static bool AiutoSu() {
    QWidget* a = QApplication::activeWindow();
    const QWidget* fuoco = QApplication::focusWidget();
    return a && a == Aiuto() && prova::Incorniciata(a) && fuoco && fuoco->window() == a;
  }
  // The look-up opened by `apri` and closed with the key `chiusura` once
  // it holds the keyboard; then the header has it again, and Alt+3 shows
  // the notes' page.
  static void ChiusoPoiAlt3(frmDdtTest& f, const std::function<void()>& apri, int chiusura) {
    bool visto = false;
    prova::Quando chiudi(AiutoSu, [&] {
      if (AiutoSu()) {
        visto = true;
        Tasto(chiusura);
      } else if (QWidget* a = Aiuto()) {
        // Never ready within the limit (a failure already): closed all the
        // same, or its own loop would hold the test until ctest's limit.
        a->close();
      }
    });
    apri();
    prova::LasciaLavorare();
    EXPECT_TRUE(visto);
    ASSERT_TRUE(prova::AttendiAttiva(f));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), ui::BackendQt::Finestra(f));
    Tasto(Qt::Key_3, Qt::AltModifier);
    prova::LasciaLavorare();
    EXPECT_EQ(f.C("TasPagine").SelectedTab(), 3);
    EXPECT_TRUE(ui::BackendQt::Widget(f.txt(CampiTest::kNota))->isVisible());
  }
};

TEST_F(DicIntentiQt, AltThreeWorksAfterTheLookUpCloses) {
  struct Caso {
    const char* nome;
    bool bottone;  // opened by the button beside the box, else by F2
    int chiusura;  // the key that closes the look-up
  };
  const Caso casi[] = {
      {"F2, Esc", false, Qt::Key_Escape},
      {"F2, Invio", false, Qt::Key_Return},
      {"bottone, Esc", true, Qt::Key_Escape},
      {"bottone, Invio", true, Qt::Key_Return},
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  ASSERT_TRUE(prova::AttendiAttiva(f));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    f.C("TasPagine").SetSelectedTab(1);
    f.TasPagine_Click();
    prova::LasciaLavorare();
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(CampiTest::kPdcDicIntenti)));
    prova::LasciaLavorare();
    ChiusoPoiAlt3(
        f,
        [&] {
          if (c.bottone) ui::utente::Clicca(f.C("ComHlp", CampiTest::kPdcDicIntenti));
          else Tasto(Qt::Key_F2);
        },
        c.chiusura);
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// The look-up the header offers by itself when the customer of a new DDT
// is typed and left with Tab: closed, the header's page keys work at once.
TEST_F(DicIntentiQt, AltThreeWorksAfterTheLookUpOfferedWithTheCustomerCloses) {
  for (int chiusura : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    SCOPED_TRACE(chiusura == Qt::Key_Escape ? "Esc" : "Invio");
    frmDdtTest& f = Testata();
    ASSERT_EQ(f.oiLoadOk(), 1);
    ASSERT_TRUE(prova::AttendiAttiva(f));
      auto digita = [&](int campo, const std::string& testo) {
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(campo)));
      prova::LasciaLavorare();
      Tasto(Qt::Key_A, Qt::ControlModifier);
      for (char k : testo) {
        const QChar q = QChar::fromLatin1(k);
        Tasto(q.isLetter() ? q.toUpper().unicode() : q.unicode(), {.testo = QString(q)});
      }
      prova::LasciaLavorare();
    };
    digita(CampiTest::kNumRif, "0");
    Tasto(Qt::Key_R, Qt::AltModifier);
    prova::LasciaLavorare();
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
    digita(CampiTest::kFattDocumento, demo::kDocDdt);
    Tasto(Qt::Key_Tab);
    prova::LasciaLavorare();
    digita(CampiTest::kIntestatario, demo::kContoCliente3);
    ChiusoPoiAlt3(f, [] { Tasto(Qt::Key_Tab); }, chiusura);
    f.ogComPag().ScriviVarBarra("MsgAnn", 12, vb::Variant("N"));
    f.ogComPag().EseguiTasto("Annulla");
  }
}

}  // namespace
