// A window the program disabled while a child window it opened is up, in
// real windows: keys sent to it (its own shortcuts with Alt, F10, Enter,
// Esc, text), its close box and its toolbar reach nothing; clicking it
// brings the child back to the front; once enabled again it works as before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolBar>
#include <array>
#include <string>
#include <vector>

#include "ProvaQt.h"
#include "platform/barre/Comandi.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"

using namespace ui;

namespace {

class Madre : public Form {
 public:
  Madre() : Form("frmMadre") {
    SetCaption("Madre");
    SetKeyPreview(true);
    Move(600, 600, 6000, 3000);
    Crea(Tipo::TextBox, "txt", 10).Move(120, 720, 2400, 315);
    Crea(Tipo::CommandButton, "cmdOk").SetDefault(true);
    C("cmdOk").Move(3000, 720, 1200, 400);
    C("cmdOk").SetCaption("Ok");
    Controllo& barra = Crea(Tipo::Toolbar, "tolComPag");
    barre::MettiBottoni(barra, std::array{barre::comandi::kCancella});
  }
  std::vector<std::string> eventi;
  void Form_KeyDown(int& k, int s) override { eventi.push_back("Form_KeyDown " + std::to_string(k) + "/" + std::to_string(s)); }
  void Click(Controllo& c) override { eventi.push_back("Click " + c.Name()); }
  void ButtonClick(Controllo&, const std::string& key) override { eventi.push_back("ButtonClick " + key); }
  void Form_QueryUnload(int&, int modo) override { eventi.push_back("QueryUnload " + std::to_string(modo)); }
};

class Figlia : public Form {
 public:
  Figlia() : Form("frmFiglia") {
    SetCaption("Figlia");
    Move(2400, 2400, 5000, 2500);
    Crea(Tipo::TextBox, "txt", 1).Move(120, 720, 2400, 315);
  }
};

void Tasto(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& testo = {}) {
  QKeyEvent giu(QEvent::KeyPress, key, m, testo);
  QCoreApplication::sendEvent(w, &giu);
  QKeyEvent su(QEvent::KeyRelease, key, m, testo);
  QCoreApplication::sendEvent(w, &su);
}
// The modifiers and the text by name: Tasto(w, key, {.testo = "\r"}).
struct Premuto {
  Qt::KeyboardModifiers m = Qt::NoModifier;
  QString testo = {};
};
void Tasto(QWidget* w, int key, const Premuto& p) { Tasto(w, key, p.m, p.testo); }

void Clic(QWidget* w) {
  const QPointF p = QRectF(w->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &su);
}

class FinestraDisabilitataQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prova::AvviaQtProva(); }
  void SetUp() override {
    ImpostaBackend(BackendQtAttivo());
    madre.Show();
    ASSERT_TRUE(prova::AttendiAttiva(madre));
    madre.C("txt", 10).SetFocus();
    // As the header does when it opens its lines.
    madre.SetEnabled(false);
    figlia.Show();
    ASSERT_TRUE(prova::AttendiAttiva(figlia));
  }
  void TearDown() override {
    for (Form* f : std::vector<Form*>(Forms())) {
      f->SetEnabled(true);
      f->Unload();
    }
    prova::LasciaLavorare();
  }
  Madre madre;
  Figlia figlia;
};

}  // namespace

TEST_F(FinestraDisabilitataQt, KeysSentToItRunNothing) {
  QWidget* casella = BackendQt::Widget(madre.C("txt", 10));
  QWidget* fin = BackendQt::Finestra(madre);
  ASSERT_NE(casella, nullptr);
  for (QWidget* w : {casella, fin}) {
    Tasto(w, Qt::Key_C, Qt::AltModifier);
    Tasto(w, Qt::Key_F10);
    Tasto(w, Qt::Key_Return, {.testo = "\r"});
    Tasto(w, Qt::Key_Escape, {.testo = QString(QChar(27))});
    Tasto(w, Qt::Key_A, {.testo = "a"});
  }
  prova::LasciaLavorare();
  EXPECT_TRUE(madre.eventi.empty()) << madre.eventi.front();
  EXPECT_EQ(madre.C("txt", 10).Text(), "");
  EXPECT_EQ(Screen().ActiveForm, &figlia);

  // The child closed and the window enabled: its keys work again.
  figlia.Unload();
  madre.SetEnabled(true);
  madre.SetFocus();
  ASSERT_TRUE(prova::AttendiAttiva(fin));
  Tasto(casella, Qt::Key_C, Qt::AltModifier);
  prova::LasciaLavorare();
  Tasto(casella, Qt::Key_F10);
  prova::LasciaLavorare();
  EXPECT_EQ(madre.eventi, (std::vector<std::string>{"ButtonClick Cancella", "Form_KeyDown 121/0"}));
}

TEST_F(FinestraDisabilitataQt, ItsCloseBoxAndToolbarDoNothingAndAClickBringsTheChildBack) {
  QWidget* fin = BackendQt::Finestra(madre);
  fin->close();
  prova::LasciaLavorare();
  EXPECT_TRUE(madre.Caricata());
  EXPECT_TRUE(fin->isVisible());

  auto* barra = qobject_cast<QToolBar*>(BackendQt::Widget(madre.C("tolComPag")));
  ASSERT_NE(barra, nullptr);
  QWidget* bottone = barra->widgetForAction(barra->actions().front());
  ASSERT_NE(bottone, nullptr);
  Clic(bottone);
  barra->actions().front()->trigger();
  prova::LasciaLavorare();
  EXPECT_TRUE(madre.eventi.empty()) << madre.eventi.front();

  // The user reaches the disabled window: the child takes the keyboard.
  fin->activateWindow();
  EXPECT_TRUE(prova::AttendiAttiva(figlia));
  EXPECT_EQ(Screen().ActiveForm, &figlia);

  figlia.Unload();
  madre.SetEnabled(true);
  prova::LasciaLavorare();
  fin->close();
  prova::LasciaLavorare();
  EXPECT_FALSE(madre.Caricata());
  EXPECT_EQ(madre.eventi, (std::vector<std::string>{"QueryUnload 0"}));
}
