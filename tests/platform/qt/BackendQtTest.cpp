/*
 * Exercises the Qt backend from both ends: a test changes a control through the model and looks at
 * the real widget, or acts on the widget as a user would and looks at the model and at the events
 * the form recorded. Checks that depend on the window system first wait until the window is
 * exposed, framed or active, since showing a window only starts that work. The fixture starts Qt
 * once for the suite, selects the Qt backend before each test and unloads the forms still listed
 * afterwards. Backend, screen metrics and form list are shared by the tests, so leftovers would
 * reach the next one.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "ProvaQt.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/DialogoComune.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/AttesaQt.h"
#include "support/CartellaTemp.h"
#include "support/DittaConWal.h"

using namespace ui;

namespace {

using prova::AttendiAttiva;
using prova::AttendiEsposta;
using prova::AttendiFinche;
using prova::AttendiIncorniciata;
using prova::FileSchermata;
using prova::LasciaLavorare;

// A form that writes down its events.
class Prova : public Form {
 public:
  explicit Prova(const std::string& nome = "frmProva") : Form(nome) { SetCaption("Prova Qt"); }
  // One string per event, in order of arrival. Tests compare the whole vector when order and
  // absence matter and ask Ha() when presence is enough; many clear it just before the step under
  // test, so that what Show() caused does not count.
  std::vector<std::string> eventi;
  // While true, Validate answers Cancel and the focus may not leave the control.
  bool bloccaValidate = false;
  // While true, Form_QueryUnload sets Cancel to 1 and the form refuses to close.
  bool bloccaChiusura = false;
  // Runs inside KeyPress with the key by reference: a test can replace the character or set it to
  // 0 to swallow it.
  std::function<void(Controllo&, int&)> tasto;
  // Runs inside Click after the event is recorded, standing in for the form's own handler; it may
  // hide or unload the form.
  std::function<void(Controllo&)> clic;

  // The index appears only for members of a control array, where it is zero or more: "txt(1)" for
  // an element, "cmdOk" for a single control.
  static std::string N(Controllo& c) { return c.Name() + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : ""); }
  // The reason for closing is part of the recorded name, so a close asked by the window's close
  // box reads "QueryUnload0".
  void Form_QueryUnload(int& Cancel, int modo) override {
    eventi.push_back("QueryUnload" + std::to_string(modo));
    if (bloccaChiusura) Cancel = 1;
  }
  void Change(Controllo& c) override { eventi.push_back("Change " + N(c) + "=" + c.Text()); }
  void Click(Controllo& c) override {
    eventi.push_back("Click " + N(c));
    if (clic) clic(c);
  }
  void GotFocus(Controllo& c) override { eventi.push_back("GotFocus " + N(c)); }
  void LostFocus(Controllo& c) override { eventi.push_back("LostFocus " + N(c)); }
  // Cancel is assigned both ways, so clearing bloccaValidate is enough to let the focus go again.
  void Validate(Controllo& c, bool& Cancel) override {
    eventi.push_back("Validate " + N(c));
    Cancel = bloccaValidate;
  }
  // Recorded as code/shift, where the shift mask adds 1 for Shift, 2 for Ctrl and 4 for Alt:
  // Shift+Ctrl+F3 reads "114/3".
  void KeyDown(Controllo& c, int& k, int s) override {
    eventi.push_back("KeyDown " + N(c) + " " + std::to_string(k) + "/" + std::to_string(s));
  }
  // The code is recorded before the hook can change it, so a point turned into a comma still
  // appears as 46 here, while the Change event shows the comma.
  void KeyPress(Controllo& c, int& k) override {
    eventi.push_back("KeyPress " + N(c) + " " + std::to_string(k));
    if (tasto) tasto(c, k);
  }
  void ButtonClick(Controllo& b, const std::string& key) override { eventi.push_back("ButtonClick " + N(b) + " " + key); }
  void MouseUp(Controllo& c, int Button, int Shift, float X, float Y) override {
    eventi.push_back("MouseUp " + N(c) + " " + std::to_string(Button) + "/" + std::to_string(Shift));
    ultimoX = X;
    ultimoY = Y;
  }
  // Point of the last MouseUp, kept apart from the event string because its exact value depends on
  // how the style lays out the widgets.
  float ultimoX = -1, ultimoY = -1;
  void RowColChange(Controllo& g, const vb::Variant&, int) override { eventi.push_back("RowColChange " + N(g)); }
  void Timer(Controllo& t) override { eventi.push_back("Timer " + N(t)); }

  // Matches the whole string: "Change txt(1)=1," is not satisfied by "Change txt(1)=1,5".
  bool Ha(const std::string& e) const { return std::find(eventi.begin(), eventi.end(), e) != eventi.end(); }
};

// Gives null both when the control has no widget and when the widget is of another class, so a
// non-null result also proves the kind of widget. A derived class passes too: a QLabel would be
// accepted as a QFrame.
template <class T>
T* W(const Controllo& c) {
  return qobject_cast<T*>(BackendQt::Widget(c));
}

// Twips to pixels, rounded, on a square-pixel screen.
int Px(long twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / Screen().TwipsPerPixelX)); }

// sendEvent delivers at once, without the event queue, so the effects can be checked as soon as
// this returns. The events go to w whether or not it has the focus, and stay owned by this
// function, which is why they can live on the stack.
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
// A designated initialiser can fill only an aggregate, so braces such as {.testo = "\r"} select
// this overload and not the one taking modifiers.
void Tasto(QWidget* w, int key, const Premuto& p) { Tasto(w, key, p.m, p.testo); }

void Scrivi(QWidget* w, const QString& testo) {
  for (QChar ch : testo) {
    // Qt has one key code per letter, that of the capital, while the text keeps the case typed:
    // 'x' gives Key_A + 23, which is Key_X, with the text "x". Digits and ASCII punctuation have
    // key codes equal to their character, so '1' is 49.
    const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
    Tasto(w, key, {.testo = QString(ch)});
  }
}

class QtBackend : public ::testing::Test {
 protected:
  // Qt allows one application object per process, so it is started for the suite and not for each
  // test.
  static void SetUpTestSuite() {
    prova::AvviaQtProva();
  }
  // Set before every test, so that none depends on which backend was in use before it.
  void SetUp() override { ImpostaBackend(BackendQtAttivo()); }
  void TearDown() override {
    // Walks a copy of the list, because unloading a form may change the list that Forms() gives.
    for (Form* f : std::vector<Form*>(Forms())) f->Unload();
    // Gives Qt the chance to handle what the unloading left queued, so that it does not run in the
    // middle of the next test.
    LasciaLavorare();
  }
};

}  // namespace

TEST_F(QtBackend, ScreenComesFromTheDisplayResolution) {
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
  // There are 1440 twips to the inch, so 96 dots per inch give 15 twips per pixel. The ratio is a
  // rounded whole number, and the screen width below is computed from that rounded value: 1920
  // pixels make 28800 twips.
  EXPECT_EQ(Screen().TwipsPerPixelX, std::lround(1440.0 / dpi));
  EXPECT_EQ(Screen().Width, QGuiApplication::primaryScreen()->geometry().width() * Screen().TwipsPerPixelX);
  // No desktop panel offscreen: the whole screen is usable.
  if (QGuiApplication::primaryScreen()->availableGeometry() == QGuiApplication::primaryScreen()->geometry()) {
    EXPECT_EQ(Screen().BarraApp.Lato, -1);
  }
  // A width limit of 0 means no wrapping, so both texts take one line and must have the same
  // height whatever their length.
  Misura corta = BackendQtAttivo()->MisuraTesto(Carattere{}, "Ok", 0);
  Misura lunga = BackendQtAttivo()->MisuraTesto(Carattere{}, "Documento di trasporto", 0);
  EXPECT_GT(corta.larghezza, 0);
  EXPECT_GT(lunga.larghezza, corta.larghezza);
  EXPECT_EQ(corta.altezza, lunga.altezza);
  // Half the width the text needs on one line forces at least one break, which must show as a
  // greater height.
  Misura a_capo = BackendQtAttivo()->MisuraTesto(Carattere{}, "Documento di trasporto", lunga.larghezza / 2);
  EXPECT_GT(a_capo.altezza, lunga.altezza);
  Carattere grande;
  grande.Size = 16;
  EXPECT_GT(BackendQtAttivo()->MisuraTesto(grande, "Ok", 0).altezza, corta.altezza);
}

// A window fitted to the screen the forms see keeps its frame (the one the
// platform reports once the window is up, else the style's title bar and
// borders, more than the legacy frame the forms count) inside the screen's
// room; one placed past the bottom edge comes back in. The screen the forms
// see is measured against the frame a window showed.
TEST_F(QtBackend, AWindowFittedToTheScreenKeepsItsFrameOnIt) {
  QScreen* s = QGuiApplication::primaryScreen();
  ASSERT_NE(s, nullptr);
  QStyle* st = QApplication::style();
  const int bordo = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int titolo = st->pixelMetric(QStyle::PM_TitleBarHeight);
  // The test needs a frame taller than the 405 twips the forms count for it (27 pixels at 15 twips
  // per pixel). With a shorter one the excess measured below would be zero and the test would
  // prove nothing.
  ASSERT_GT(titolo + 2 * bordo, Px(405)) << "the style's frame is no taller than the legacy one";
  const QRect spazio = s->availableGeometry();
  // Equal frame and client rectangles mean that the platform drew no frame, as happens offscreen.
  // The outer rectangle is then built from the style: a border on each side, plus the title bar in
  // the height.
  const auto conCornice = [&](QWidget* fin) {
    if (fin->frameGeometry() != fin->geometry()) return fin->frameGeometry();
    return QRect(fin->x(), fin->y(), fin->width() + 2 * bordo, fin->height() + titolo + 2 * bordo);
  };
  // Pixels by which the real frame exceeds the legacy one. A title of 30 and borders of 4 give 38,
  // less 27 leaves 11. A thinner frame counts as zero, so it never makes the screen look taller
  // than it is.
  const auto oltre = [&](QWidget* fin) {
    return std::max(0, conCornice(fin).height() - fin->height() - Px(405));
  };
  Prova alta("Alta");
  alta.Load();
  // As tall as the whole screen the forms see, so a frame not allowed for would stick out of the
  // usable area.
  alta.Move(0, 0, Screen().Width / 2, Screen().Height);
  alta.Show();
  QWidget* fin = BackendQt::Finestra(alta);
  ASSERT_NE(fin, nullptr);
  // The window manager frames the window, then the program, the frame
  // learnt, measures the screen again and brings the window back inside:
  // each in its own time on a busy desktop.
  ASSERT_TRUE(AttendiIncorniciata(fin));
  EXPECT_TRUE(AttendiFinche(
      [&] {
        // Both conditions are awaited together, because the window's move and the new screen
        // measure need not come at the same moment. With 800 pixels and an excess of 11, the forms
        // must see 789 pixels, or 11835 twips at 15 per pixel.
        return spazio.contains(conCornice(fin)) &&
               Screen().Height == (s->geometry().height() - oltre(fin)) * Screen().TwipsPerPixelY;
      },
      "la finestra alta con la cornice dentro lo schermo"));
  // Checked again after the wait so that a failure prints the measures, which the wait's own
  // message lacks.
  EXPECT_TRUE(spazio.contains(conCornice(fin))) << fin->height() << " of " << spazio.height();
  EXPECT_EQ(Screen().Height, (s->geometry().height() - oltre(fin)) * Screen().TwipsPerPixelY);
  Prova bassa("Bassa");
  bassa.Load();
  // Starts 1000 twips above the bottom edge with a height of 1500, so 500 twips would fall outside
  // unless the window is moved up.
  bassa.Move(600, Screen().Height - 1000, 3000, 1500);
  bassa.Show();
  QWidget* giu = BackendQt::Finestra(bassa);
  ASSERT_NE(giu, nullptr);
  ASSERT_TRUE(AttendiIncorniciata(giu));
  EXPECT_TRUE(AttendiFinche([&] { return spazio.contains(conCornice(giu)); },
                            "la finestra bassa con la cornice dentro lo schermo"));
  EXPECT_TRUE(spazio.contains(conCornice(giu))) << giu->y() + giu->height() << " of " << spazio.height();
  // Only the vertical position needed correcting; the column asked for must survive.
  EXPECT_EQ(giu->x(), Px(600));
}

// Builds a form with the kinds of control the backend draws, then checks three stages in turn: the
// widgets made by Show(), the changes made through the model afterwards, and the controls added
// and removed while the window is up.
TEST_F(QtBackend, AFormBecomesAWindowWithItsWidgetsInPlace) {
  Prova f;
  f.Move(600, 450, 9000, 7000);
  f.Crea(Tipo::TextBox, "txt", 1).Move(120, 720, 2400, 315);
  auto& note = f.Crea(Tipo::TextBox, "txtNote");
  note.SetMultiLine(true);
  note.Move(120, 1200, 2400, 900);
  f.Crea(Tipo::Label, "lab").Move(2700, 720, 1500, 600);
  f.C("lab").SetCaption("&Cliente");
  f.Crea(Tipo::CheckBox, "che").SetCaption("Stampato");
  f.C("che").Move(2700, 1400, 1500, 300);
  auto& fra = f.Crea(Tipo::Frame, "fraTipo");
  fra.Move(4500, 720, 3000, 1500);
  fra.SetCaption("Tipo");
  for (int i : {0, 1}) {
    auto& o = f.Crea(Tipo::OptionButton, "opt", i);
    o.SetContainer(&fra);
    // Coordinates are relative to the container, so the second button lies at 300 + 1 * 400 = 700
    // twips from the top of the frame and not of the form.
    o.Move(150, 300 + i * 400, 2000, 300);
  }
  f.Crea(Tipo::ComboBox, "cobA").Move(120, 2300, 2000, 315);
  // Style 2 is the closed list without a text field, which is why this box must come out not
  // editable while cobA stays editable.
  f.Crea(Tipo::ComboBox, "cobB").SetStyle(2);
  f.C("cobB").Move(2300, 2300, 2000, 315);
  f.Crea(Tipo::ListBox, "lst").Move(120, 2800, 2000, 1200);
  f.Crea(Tipo::CommandButton, "cmdOk").SetCaption("&Ok");
  f.C("cmdOk").Move(7200, 5400, 1200, 400);
  f.Crea(Tipo::PictureBox, "pic").Move(2300, 2800, 1500, 1200);
  f.Crea(Tipo::Image, "img");
  f.Crea(Tipo::Line, "lin").Move(120, 5000, 3000, 0);
  f.Crea(Tipo::Timer, "tim");
  auto& barra = f.Crea(Tipo::Toolbar, "tbr");
  // AggiungiElemento returns the stored element, so fields set on it before Show() are already
  // there when the widget is made.
  barra.AggiungiElemento("Nuovo", "Nuovo").ToolTipText = "Nuovo documento";
  barra.AggiungiElemento("Salva", "Salva");
  auto& stato = f.Crea(Tipo::StatusBar, "stb");
  stato.AggiungiElemento("Ditta", "Ditta 1").Width = 2000;
  stato.AggiungiElemento("Msg", "Pronto");
  auto& schede = f.Crea(Tipo::TabStrip, "tab");
  schede.AggiungiElemento("Testata", "Testata");
  schede.AggiungiElemento("Righe", "Righe");
  schede.Move(4500, 2400, 4000, 1600);
  f.Crea(Tipo::ProgressBar, "prb").Move(120, 5400, 3000, 300);
  f.Crea(Tipo::HScrollBar, "hsb").Move(3300, 5400, 2500, 255);
  f.Crea(Tipo::VScrollBar, "vsb").Move(6000, 4200, 255, 1500);
  f.Crea<FlexGrid>(Tipo::FlexGrid, "flx").Move(4500, 4200, 1300, 900);
  f.Show();
  ASSERT_TRUE(AttendiIncorniciata(f));

  QWidget* fin = BackendQt::Finestra(f);
  ASSERT_NE(fin, nullptr);
  EXPECT_TRUE(fin->isVisible());
  EXPECT_EQ(fin->windowTitle(), "Prova Qt");
  // A form's size includes the legacy frame of 120 by 405 twips, while the Qt size is the client
  // area alone. 9000 x 7000 leaves 8880 x 6595 twips, or 592 x 440 pixels at 15 twips per pixel.
  EXPECT_EQ(fin->size(), QSize(Px(9000 - 120), Px(7000 - 405)));
  ASSERT_NE(W<QLineEdit>(f.C("txt", 1)), nullptr);
  EXPECT_EQ(W<QLineEdit>(f.C("txt", 1))->geometry(), QRect(Px(120), Px(720), Px(2400), Px(315)));
  EXPECT_NE(W<QPlainTextEdit>(note), nullptr);
  ASSERT_NE(W<QLabel>(f.C("lab")), nullptr);
  // The ampersand marks an access key. The label must show its text without it, whereas the button
  // further down keeps "&Ok", because QPushButton interprets the mark itself.
  EXPECT_EQ(W<QLabel>(f.C("lab"))->text(), "Cliente");
  EXPECT_TRUE(W<QLabel>(f.C("lab"))->wordWrap());
  EXPECT_NE(W<QCheckBox>(f.C("che")), nullptr);
  ASSERT_NE(W<QRadioButton>(f.C("opt", 1)), nullptr);
  EXPECT_EQ(W<QRadioButton>(f.C("opt", 1))->parentWidget(), W<QGroupBox>(fra));
  EXPECT_EQ(W<QRadioButton>(f.C("opt", 1))->pos(), QPoint(Px(150), Px(700)));
  EXPECT_EQ(W<QGroupBox>(fra)->title(), "Tipo");
  EXPECT_TRUE(W<QComboBox>(f.C("cobA"))->isEditable());
  EXPECT_FALSE(W<QComboBox>(f.C("cobB"))->isEditable());
  EXPECT_NE(W<QListWidget>(f.C("lst")), nullptr);
  EXPECT_EQ(W<QPushButton>(f.C("cmdOk"))->text(), "&Ok");
  EXPECT_NE(W<QFrame>(f.C("pic")), nullptr);
  EXPECT_NE(W<QLabel>(f.C("img")), nullptr);
  // The line was given height 0; it still needs one pixel to be seen.
  EXPECT_EQ(BackendQt::Widget(f.C("lin"))->height(), 1);
  // A timer has nothing to draw, so the lookup answers null for a control that does exist.
  EXPECT_EQ(BackendQt::Widget(f.C("tim")), nullptr);
  ASSERT_NE(W<QToolBar>(barra), nullptr);
  // The bar was given no position: it must stretch across the window by itself, and the status bar
  // below must settle at the bottom in the same way.
  EXPECT_EQ(W<QToolBar>(barra)->width(), fin->width());
  EXPECT_EQ(W<QToolBar>(barra)->actions().size(), 2);
  EXPECT_EQ(W<QToolBar>(barra)->actions()[0]->toolTip(), "Nuovo documento");
  ASSERT_NE(W<QStatusBar>(stato), nullptr);
  // QRect::bottom() is the last row inside the rectangle, hence height minus one.
  EXPECT_EQ(W<QStatusBar>(stato)->geometry().bottom(), fin->height() - 1);
  EXPECT_EQ(W<QStatusBar>(stato)->findChildren<QLabel*>().size(), 2);
  ASSERT_NE(BackendQt::Widget(schede), nullptr);
  // The control's widget holds the QTabBar as a child, so the bar is searched for inside it and
  // not obtained by a cast.
  EXPECT_EQ(BackendQt::Widget(schede)->findChild<QTabBar*>()->count(), 2);
  EXPECT_NE(W<QProgressBar>(f.C("prb")), nullptr);
  EXPECT_EQ(W<QScrollBar>(f.C("hsb"))->orientation(), Qt::Horizontal);
  EXPECT_EQ(W<QScrollBar>(f.C("vsb"))->orientation(), Qt::Vertical);
  EXPECT_NE(W<QTableWidget>(f.C("flx")), nullptr);

  // The model's changes reach the widgets.
  f.C("lab").SetCaption("Destinatario");
  // No event loop runs between the setters and the checks in this part, so each change must reach
  // the widget before the setter returns.
  EXPECT_EQ(W<QLabel>(f.C("lab"))->text(), "Destinatario");
  f.C("txt", 1).SetText("abc");
  EXPECT_EQ(W<QLineEdit>(f.C("txt", 1))->text(), "abc");
  f.C("txt", 1).SetLocked(true);
  EXPECT_TRUE(W<QLineEdit>(f.C("txt", 1))->isReadOnly());
  f.C("txt", 1).SetBackColor(vbYellow);
  EXPECT_EQ(W<QLineEdit>(f.C("txt", 1))->palette().color(QPalette::Base), QColor(255, 255, 0));
  // Colours are stored as blue, green, red from the high byte down: 0x804020 is red 0x20, green
  // 0x40, blue 0x80, the reverse of the order QColor takes.
  f.C("txt", 1).SetForeColor(0x00804020);
  EXPECT_EQ(W<QLineEdit>(f.C("txt", 1))->palette().color(QPalette::Text), QColor(0x20, 0x40, 0x80));
  Carattere grassetto;
  grassetto.Bold = true;
  f.C("txt", 1).SetFont(grassetto);
  EXPECT_TRUE(W<QLineEdit>(f.C("txt", 1))->font().bold());
  f.C("txt", 1).SetToolTipText("Numero del documento");
  EXPECT_EQ(W<QLineEdit>(f.C("txt", 1))->toolTip(), "Numero del documento");
  f.C("txt", 1).Move(240, 720, 3000, 315);
  EXPECT_EQ(W<QLineEdit>(f.C("txt", 1))->geometry().width(), Px(3000));
  // A check box has three values, 0, 1 and 2; the last is the greyed state, which Qt calls
  // partially checked.
  f.C("che").SetValue(2);
  EXPECT_EQ(W<QCheckBox>(f.C("che"))->checkState(), Qt::PartiallyChecked);
  f.C("opt", 0).SetValue(-1);
  // Options use -1 for chosen. Choosing the second must clear the first, since both lie in the
  // same frame.
  f.C("opt", 1).SetValue(-1);
  EXPECT_FALSE(W<QRadioButton>(f.C("opt", 0))->isChecked());
  EXPECT_TRUE(W<QRadioButton>(f.C("opt", 1))->isChecked());
  f.C("cobB").AddItem("Normale");
  f.C("cobB").AddItem("Stampata");
  f.C("cobB").SetListIndex(1);
  EXPECT_EQ(W<QComboBox>(f.C("cobB"))->count(), 2);
  EXPECT_EQ(W<QComboBox>(f.C("cobB"))->currentText(), "Stampata");
  f.C("cmdOk").SetEnabled(false);
  EXPECT_FALSE(W<QPushButton>(f.C("cmdOk"))->isEnabled());
  f.C("cmdOk").SetVisible(false);
  EXPECT_FALSE(W<QPushButton>(f.C("cmdOk"))->isVisible());
  barra.Elem("Salva").Enabled = false;
  // The elements are plain data, so writing a field tells nobody; this call is what carries the
  // change to the widget. The status bar below needs the same.
  barra.ElementoCambiato();
  EXPECT_FALSE(W<QToolBar>(barra)->actions()[1]->isEnabled());
  stato.Elem("Msg").Caption = "Salvato";
  stato.ElementoCambiato();
  EXPECT_TRUE(W<QStatusBar>(stato)->findChildren<QLabel*>()[1]->text() == "Salvato");
  // Tabs count from 1 in the model and from 0 in QTabBar, so 2 here is index 1 there.
  schede.SetSelectedTab(2);
  EXPECT_EQ(BackendQt::Widget(schede)->findChild<QTabBar*>()->currentIndex(), 1);
  f.C("prb").SetMax(100);
  f.C("prb").SetValue(40);
  EXPECT_EQ(W<QProgressBar>(f.C("prb"))->value(), 40);
  // The cast is valid because this control was made with Crea<FlexGrid>; C() returns the base
  // type.
  auto& flx = static_cast<FlexGrid&>(f.C("flx"));
  flx.SetRows(3);
  flx.SetCols(3);
  flx.SetTextMatrix(2, 1, "Bianco");
  EXPECT_EQ(W<QTableWidget>(flx)->item(2, 1)->text(), "Bianco");
  EXPECT_TRUE(SalvaSchermata(f, FileSchermata("controlli-qt.png")));

  // A loaded array element and a control made at run time get their widgets.
  auto& nuovo = f.CaricaElemento("txt", 2);
  ASSERT_NE(W<QLineEdit>(nuovo), nullptr);
  // An element loaded into an array at run time starts hidden, and stays so until the code shows
  // it.
  EXPECT_FALSE(W<QLineEdit>(nuovo)->isVisible());
  nuovo.SetVisible(true);
  EXPECT_TRUE(W<QLineEdit>(nuovo)->isVisible());
  // QPointer turns null when the object is destroyed, so it can be asked after the widget is gone,
  // where a plain pointer could not.
  QPointer<QWidget> via = BackendQt::Widget(nuovo);
  f.ScaricaElemento("txt", 2);
  // A widget released with deleteLater() is destroyed only when its DeferredDelete event is
  // delivered. No loop runs here, so the pending ones are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(via.isNull());

  f.Unload();
  // Unloading destroys the window but not the form object, which can still be passed to the
  // backend.
  EXPECT_EQ(BackendQt::Finestra(f), nullptr);
}

// Each key travels from the widget to KeyDown and KeyPress, then the model edits the text and
// writes text and caret back. The checks therefore compare both sides after each step.
TEST_F(QtBackend, KeysTypedGoThroughTheModelWhichEditsTheText) {
  Prova f;
  auto& t = f.Crea(Tipo::TextBox, "txt", 1);
  t.SetTabIndex(0);
  f.Crea(Tipo::TextBox, "txt", 2).SetTabIndex(1);
  f.Show();
  // typed into: the window holds the keyboard
  ASSERT_TRUE(AttendiAttiva(f));
  QLineEdit* e = W<QLineEdit>(t);
  ASSERT_NE(e, nullptr);
  // The control with the lowest tab index receives the focus when the form is shown.
  EXPECT_EQ(f.ActiveControl(), &t);
  f.eventi.clear();
  // The field turns the point into a comma and refuses an x.
  f.tasto = [](Controllo&, int& k) {
    if (k == '.') k = ',';
    if (k == 'x') k = 0;
  };
  // Step by step: "1", then the point becomes a comma for "1,", then x is set to 0 and dropped,
  // then 5 gives "1,5" with the caret at 3.
  Scrivi(e, "1.x5");
  EXPECT_EQ(t.Text(), "1,5");
  EXPECT_EQ(e->text(), "1,5");
  EXPECT_EQ(e->cursorPosition(), 3);
  EXPECT_TRUE(f.Ha("KeyDown txt(1) 49/0"));
  EXPECT_TRUE(f.Ha("KeyPress txt(1) 49"));
  EXPECT_TRUE(f.Ha("Change txt(1)=1,"));
  // The refused key was seen by KeyPress but must cause no Change, not even one undone afterwards.
  EXPECT_FALSE(f.Ha("Change txt(1)=1,x"));

  // The caret moves in the widget, and the model edits where it stands.
  Tasto(e, Qt::Key_Left);
  // The caret goes from 3 to 2, so the zero typed next lands between the comma and the 5: "1,05",
  // caret at 3 again. Backspace then removes that zero.
  EXPECT_EQ(e->cursorPosition(), 2);
  Scrivi(e, "0");
  EXPECT_EQ(t.Text(), "1,05");
  EXPECT_EQ(e->cursorPosition(), 3);
  Tasto(e, Qt::Key_Backspace, {.testo = "\b"});
  EXPECT_EQ(e->text(), "1,5");
  Tasto(e, Qt::Key_Home);
  Tasto(e, Qt::Key_Delete);
  // Delete at the start takes the 1 and leaves the caret at 0, the starting point of the selection
  // made next.
  EXPECT_EQ(e->text(), ",5");
  EXPECT_EQ(t.SelStart(), 0);
  // Shift+End selects; typing replaces the selection.
  Tasto(e, Qt::Key_End, Qt::ShiftModifier);
  // From 0 to the end of ",5" is two characters, and the 9 typed next replaces them both.
  EXPECT_EQ(t.SelLength(), 2);
  Scrivi(e, "9");
  EXPECT_EQ(t.Text(), "9");

  // Text set by code, selection set by code.
  t.SetText("abcdef");
  t.SetSelStart(1);
  t.SetSelLength(3);
  // Positions count from zero: start 1 and length 3 in "abcdef" select "bcd".
  EXPECT_EQ(e->selectedText(), "bcd");

  // Tab moves the focus in the model's tab order, and Qt's focus follows.
  f.eventi.clear();
  Tasto(e, Qt::Key_Tab, {.testo = "\t"});
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 2));
  EXPECT_TRUE(f.Ha("LostFocus txt(1)"));
  EXPECT_TRUE(f.Ha("GotFocus txt(2)"));
  EXPECT_EQ(QApplication::focusWidget(), BackendQt::Widget(f.C("txt", 2)));
  // F-keys and shift masks reach KeyDown with the legacy codes.
  Tasto(BackendQt::Widget(f.C("txt", 2)), Qt::Key_F3, Qt::ShiftModifier | Qt::ControlModifier);
  // F3 is 114, and 3 is Shift (1) plus Ctrl (2).
  EXPECT_TRUE(f.Ha("KeyDown txt(2) 114/3"));
  // Ctrl+Alt with the right Windows key: the find's case switch.
  Tasto(BackendQt::Widget(f.C("txt", 2)), Qt::Key_Super_R, Qt::ControlModifier | Qt::AltModifier);
  // 92 is the code of the right Windows key, and 6 is Ctrl (2) plus Alt (4).
  EXPECT_TRUE(f.Ha("KeyDown txt(2) 92/6"));
  Tasto(BackendQt::Widget(f.C("txt", 2)), Qt::Key_Return, {.testo = "\r"});
  EXPECT_TRUE(f.Ha("KeyPress txt(2) 13"));
  // In a single-line box Return reaches KeyPress as 13 but adds nothing to the text.
  EXPECT_EQ(f.C("txt", 2).Text(), "");

  // A multi-line box takes Return as a new line.
  Prova g("frmNote");
  auto& n = g.Crea(Tipo::TextBox, "txtNote");
  n.SetMultiLine(true);
  g.Show();
  ASSERT_TRUE(AttendiAttiva(g));
  auto* pe = W<QPlainTextEdit>(n);
  ASSERT_NE(pe, nullptr);
  Scrivi(pe, "ab");
  Tasto(pe, Qt::Key_Return, {.testo = "\r"});
  Scrivi(pe, "c");
  // The model ends lines with two characters, carriage return and line feed, while the widget uses
  // one. The caret is therefore at 4 in the widget although the model's text is 5 characters long.
  EXPECT_EQ(n.Text(), "ab\r\nc");
  EXPECT_EQ(pe->toPlainText(), "ab\nc");
  EXPECT_EQ(pe->textCursor().position(), 4);
}

TEST_F(QtBackend, ClicksBecomeClickEventsUnlessTheFocusIsRefused) {
  Prova f;
  f.Crea(Tipo::TextBox, "txt").SetTabIndex(0);
  f.Crea(Tipo::CommandButton, "cmdOk").SetCaption("Ok");
  f.Crea(Tipo::CheckBox, "che").SetCaption("Stampato");
  f.C("che").Move(2700, 1400, 1500, 300);
  f.Crea(Tipo::OptionButton, "opt", 0);
  f.Crea(Tipo::OptionButton, "opt", 1);
  auto& cob = f.Crea(Tipo::ComboBox, "cob");
  cob.SetStyle(2);
  cob.AddItem("Uno");
  cob.AddItem("Due");
  f.Crea(Tipo::Label, "lab").SetCaption("Etichetta");
  f.Show();
  // the window active, as the user clicks in it: on a desktop the window
  // manager activates it some moments after it is shown, and until then
  // no focus moves inside it
  ASSERT_TRUE(AttendiAttiva(f));
  f.eventi.clear();
  // QAbstractButton::click() moves no focus on its own, so the focus events checked next must come
  // from the backend, which asks the model to move the focus before it raises Click.
  W<QPushButton>(f.C("cmdOk"))->click();
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"Validate txt", "LostFocus txt", "GotFocus cmdOk", "Click cmdOk"}));

  W<QCheckBox>(f.C("che"))->click();
  EXPECT_EQ(f.C("che").Value(), 1);
  EXPECT_TRUE(f.Ha("Click che"));
  EXPECT_EQ(W<QCheckBox>(f.C("che"))->checkState(), Qt::Checked);
  f.C("che").SetValue(2);
  W<QCheckBox>(f.C("che"))->click();
  // A click on a greyed box must make it checked, not clear it.
  EXPECT_EQ(f.C("che").Value(), 1);

  W<QRadioButton>(f.C("opt", 1))->click();
  EXPECT_EQ(f.C("opt", 1).Value(), -1);
  W<QRadioButton>(f.C("opt", 0))->click();
  EXPECT_EQ(f.C("opt", 1).Value(), 0);
  EXPECT_FALSE(W<QRadioButton>(f.C("opt", 1))->isChecked());

  f.eventi.clear();
  // Qt emits activated when the user picks an item and not when code sets the index, so the signal
  // is raised by hand. Item 1 is the second, counting from zero.
  emit W<QComboBox>(cob)->activated(1);
  EXPECT_EQ(cob.ListIndex(), 1);
  EXPECT_EQ(cob.Text(), "Due");
  EXPECT_TRUE(f.Ha("Click cob"));

  // A label clicked with the mouse.
  f.eventi.clear();
  QLabel* lab = W<QLabel>(f.C("lab"));
  // A label has no click() to call, so the click is made of a press and a release. At the release
  // the set of buttons still held is empty, as with a real mouse.
  QMouseEvent giu(QEvent::MouseButtonPress, QPointF(2, 2), lab->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(lab, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, QPointF(2, 2), lab->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(lab, &su);
  EXPECT_TRUE(f.Ha("Click lab"));

  // Validate keeps the focus in the text box: the button's click is lost.
  f.C("txt").SetFocus();
  // Switched on only after the text box has the focus; earlier, the control holding the focus
  // would have refused to give it up.
  f.bloccaValidate = true;
  f.eventi.clear();
  W<QPushButton>(f.C("cmdOk"))->click();
  // The whole list is compared: after a refused Validate there must be no LostFocus, GotFocus or
  // Click.
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"Validate txt"}));
  EXPECT_EQ(f.ActiveControl(), &f.C("txt"));
  // The user clicking into the other control: Qt's focus goes back.
  f.eventi.clear();
  // Here Qt moves its own focus first and the model refuses afterwards, so the events must run
  // before the two sides can be compared.
  W<QCheckBox>(f.C("che"))->setFocus(Qt::MouseFocusReason);
  LasciaLavorare();
  EXPECT_EQ(f.ActiveControl(), &f.C("txt"));
  EXPECT_EQ(QApplication::focusWidget(), BackendQt::Widget(f.C("txt")));
  f.bloccaValidate = false;
  // The same gesture with Validate no longer refusing must now succeed, which shows that the
  // refusal left nothing stuck.
  W<QCheckBox>(f.C("che"))->setFocus(Qt::MouseFocusReason);
  LasciaLavorare();
  EXPECT_EQ(f.ActiveControl(), &f.C("che"));
}

TEST_F(QtBackend, TheCloseBoxAsksTheForm) {
  Prova f;
  f.Crea(Tipo::CommandButton, "cmdOk");
  f.Show();
  ASSERT_TRUE(AttendiEsposta(f));
  f.bloccaChiusura = true;
  // close() sends the same close event as the window's close box. The form's answer must decide:
  // with Cancel set, the window stays up and the form stays loaded.
  BackendQt::Finestra(f)->close();
  EXPECT_TRUE(f.Ha("QueryUnload0"));
  EXPECT_TRUE(f.Caricata());
  EXPECT_TRUE(BackendQt::Finestra(f)->isVisible());
  f.bloccaChiusura = false;
  BackendQt::Finestra(f)->close();
  EXPECT_FALSE(f.Caricata());
  EXPECT_EQ(BackendQt::Finestra(f), nullptr);
}

// The toolkit's loop, as the program runs it, cuts the -wal file of an
// SQLite company left alone, with no window or timer of the program's own.
// The cut's clock goes a second on each time the loop looks, so that half
// a minute passes in a fraction of a second.
TEST_F(QtBackend, TheLoopCutsTheLogOfACompanyLeftAlone) {
  prova::DittaConWal ditta(std::chrono::seconds(1));
  // The log must be large to begin with, or finding it at zero later would prove nothing.
  ASSERT_GT(ditta.Wal(), 20000u);
  EXPECT_TRUE(AttendiFinche([&] { return ditta.Wal() == 0; }, "the -wal file cut by the event loop"));
  // Cutting the log must not lose what was written: the row is still counted afterwards.
  EXPECT_EQ(ditta.db->Interroga("SELECT COUNT(*) FROM t").righe.at(0).at(0), vb::Variant(1));
}

// Show(1) returns only when the form is hidden or unloaded, so each answer is arranged before the
// call and given from inside the wait.
TEST_F(QtBackend, AModalFormWaitsForItsAnswerWhileTimersRun) {
  Prova principale("frmPrincipale");
  principale.Crea(Tipo::CommandButton, "cmdApri");
  principale.Show();
  ASSERT_TRUE(AttendiEsposta(principale));

  Prova dialogo("frmDomanda");
  dialogo.SetCaption("Confermi?");
  dialogo.Crea(Tipo::Label, "lab").SetCaption("Confermi la stampa?");
  dialogo.Crea(Tipo::CommandButton, "cmdSi").SetCaption("&Sì");
  dialogo.Crea(Tipo::Timer, "tim").SetInterval(10);
  std::string risposta;
  dialogo.clic = [&](Controllo& c) {
    risposta = c.Name();
    // Hiding ends the modal wait but keeps the form loaded, which is what lets it be shown again
    // below.
    c.Parent().Hide();
  };
  // Noted from inside the wait, because once Show(1) has returned there is no modal window left to
  // ask about.
  bool bloccata = false;
  // answered once it waits as the modal window with its timer running
  prova::Quando risponde([&] { return QApplication::activeModalWidget() != nullptr && dialogo.Ha("Timer tim"); },
                         [&] {
                           bloccata = QApplication::activeModalWidget() == BackendQt::Finestra(dialogo);
                           auto* b = W<QPushButton>(dialogo.C("cmdSi"));
                           if (b) b->click();
                         });
  // A safety net: a wait that never ended would hang the test run. Bound
  // to a local object so that, unused, it dies with the test.
  QObject rete;
  // Counts from here, so this one timer covers the three modal waits that follow.
  QTimer::singleShot(prova::kAttesaMs, &rete, [&] { dialogo.Unload(); });
  dialogo.Show(1);
  EXPECT_EQ(risposta, "cmdSi");
  EXPECT_TRUE(bloccata);
  EXPECT_FALSE(dialogo.Visible());
  // Hidden and unloaded are different states: controls and answers can still be read after the
  // wait.
  EXPECT_TRUE(dialogo.Caricata());
  EXPECT_TRUE(dialogo.Ha("Timer tim"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Shown again modally: the same window answers again.
  risposta.clear();
  prova::Quando ancora([&] { return QApplication::activeModalWidget() != nullptr; },
                       [&] { W<QPushButton>(dialogo.C("cmdSi"))->click(); });
  dialogo.Show(1);
  EXPECT_EQ(risposta, "cmdSi");
  // A modal form unloaded by its answer.
  dialogo.clic = [&](Controllo& c) { c.Parent().Unload(); };
  prova::Quando scarica([&] { return QApplication::activeModalWidget() != nullptr; },
                        [&] { W<QPushButton>(dialogo.C("cmdSi"))->click(); });
  dialogo.Show(1);
  // The form lives on the test's stack, so it can still be asked its state after the answer
  // unloaded it.
  EXPECT_FALSE(dialogo.Caricata());
}

TEST_F(QtBackend, ToolbarButtonsByKey) {
  Prova f;
  auto& barra = f.Crea(Tipo::Toolbar, "tbrComandi");
  barra.AggiungiElemento("Nuovo", "Nuovo");
  // Set before the bar is drawn, so no ElementoCambiato() is needed for it to take effect.
  barra.AggiungiElemento("Elimina", "Elimina").Enabled = false;
  f.Show();
  LasciaLavorare();
  QToolBar* tb = W<QToolBar>(barra);
  ASSERT_NE(tb, nullptr);
  ASSERT_EQ(tb->actions().size(), 2);
  EXPECT_EQ(tb->actions()[0]->text(), "Nuovo");
  tb->actions()[0]->trigger();
  tb->actions()[1]->trigger();  // disabled
  // The list was not cleared after Show(), so this also demands that showing the form raised no
  // event and that the disabled action raised none.
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"ButtonClick tbrComandi Nuovo"}));
  barra.Elem("Elimina").Enabled = true;
  barra.Elem("Nuovo").Visible = false;
  // One call carries both changes. The hidden button keeps its place among the actions, so the
  // indexes below do not shift.
  barra.ElementoCambiato();
  EXPECT_FALSE(tb->actions()[0]->isVisible());
  tb->actions()[1]->trigger();
  EXPECT_TRUE(f.Ha("ButtonClick tbrComandi Elimina"));
  // A button added later.
  barra.AggiungiElemento("Stampa", "Stampa");
  // Adding an element to a bar already shown reaches the widget at once, without
  // ElementoCambiato().
  ASSERT_EQ(tb->actions().size(), 3);
  tb->actions()[2]->trigger();
  EXPECT_TRUE(f.Ha("ButtonClick tbrComandi Stampa"));
  // A separator between groups: drawn as one, never clicked, and the
  // buttons after it still answer by their own key.
  f.eventi.clear();
  barra.AggiungiElemento("Sep1", {.stile = tbrSeparator});
  ASSERT_EQ(tb->actions().size(), 4);
  EXPECT_TRUE(tb->actions()[3]->isSeparator());  // drawn as one already as the last button
  barra.AggiungiElemento("Esci", "Esci");
  ASSERT_EQ(tb->actions().size(), 5);
  // Checked a second time because adding a button after the separator must not turn it into an
  // ordinary one.
  EXPECT_TRUE(tb->actions()[3]->isSeparator());
  EXPECT_FALSE(tb->actions()[4]->isSeparator());
  tb->actions()[3]->trigger();
  tb->actions()[4]->trigger();
  // The separator is pressed by its key as well as through its action; neither way may raise a
  // ButtonClick.
  ui::utente::BottoneBarra(barra, "Sep1");
  EXPECT_EQ(f.eventi, (std::vector<std::string>{"ButtonClick tbrComandi Esci"}));
}

TEST_F(QtBackend, ARightClickOnAToolbarButtonIsAMouseUpOfTheBarWithinThatButton) {
  Prova f;
  auto& barra = f.Crea(Tipo::Toolbar, "tbrComandi");
  barra.AggiungiElemento("Nuovo", "Nuovo");
  barra.AggiungiElemento("Sep1", {.stile = tbrSeparator});
  barra.AggiungiElemento("Leggi", "Leggi");
  f.Show();
  // the buttons where the window system drew them
  ASSERT_TRUE(AttendiEsposta(f));
  QToolBar* tb = W<QToolBar>(barra);
  ASSERT_NE(tb, nullptr);
  // Index 2, because the separator takes index 1. The event goes to the button's own widget, the
  // one a real mouse would hit, and the backend must turn it into an event of the bar.
  QWidget* bottone = tb->widgetForAction(tb->actions()[2]);
  ASSERT_NE(bottone, nullptr);
  const QPointF dentro(bottone->width() / 2.0, bottone->height() / 2.0);
  const QPointF globale = bottone->mapToGlobal(dentro);
  QMouseEvent premi(QEvent::MouseButtonPress, dentro, globale, Qt::RightButton, Qt::RightButton,
                    Qt::ControlModifier | Qt::AltModifier);
  QCoreApplication::sendEvent(bottone, &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, dentro, globale, Qt::RightButton, Qt::NoButton,
                     Qt::ControlModifier | Qt::AltModifier);
  // Qt passes a mouse event that a widget ignores on to its parent, so one gesture can reach both
  // button and bar. The next check therefore counts the MouseUp events instead of looking for one.
  QCoreApplication::sendEvent(bottone, &lascia);
  // One MouseUp, of the bar, Ctrl and Alt held; no button pressed.
  EXPECT_EQ(std::count(f.eventi.begin(), f.eventi.end(), "MouseUp tbrComandi 2/6"), 1) << f.eventi.size();
  EXPECT_FALSE(f.Ha("ButtonClick tbrComandi Leggi"));
  // The point lies within the button where the window system drew it, and
  // outside the other one.
  Rettangolo r, altro;
  // The rectangle and the point of the MouseUp must use the same units and origin, those of the
  // bar, or the containment test would fail.
  ASSERT_TRUE(BackendAttivo().RettangoloBottone(barra, "Leggi", r));
  ASSERT_TRUE(BackendAttivo().RettangoloBottone(barra, "Nuovo", altro));
  EXPECT_TRUE(r.Contiene(f.ultimoX, f.ultimoY)) << f.ultimoX << "," << f.ultimoY << " in " << r.left << "," << r.top
                                                 << " " << r.width << "x" << r.height;
  EXPECT_FALSE(altro.Contiene(f.ultimoX, f.ultimoY));
  // A hidden button has no place.
  barra.Elem("Leggi").Visible = false;
  barra.ElementoCambiato();
  // The call answers false for a button that still exists but is hidden, so a caller must check
  // the result before using the rectangle.
  EXPECT_FALSE(BackendAttivo().RettangoloBottone(barra, "Leggi", r));
}

TEST_F(QtBackend, ABoundGridShowsTheRecordsOfASQLiteTable) {
  // Declared first and so destroyed last, after the database, the recordset and the form that use
  // the files in it.
  prova::CartellaTemp dir("qtgriglia");
  dati::GestDatabase db;
  const std::string conn = db.CreaDatabase(dir.Percorso("ditta.db"));
  dati::Connessione& m = db.Motore(conn);
  m.Esegui("CREATE TABLE Clienti (Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
           "Descrizione VARCHAR(50) COLLATE NOCASE, Fido CURRENCY)");
  m.AzzeraCatalogo();
  db.EseguiSql(conn, "Insert into Clienti Values ('C1', 'Rossi Srl', 1000.5)");
  // Four decimals against a mask of two, to tell the value shown from the value edited.
  db.EseguiSql(conn, "Insert into Clienti Values ('C2', 'Bianchi Spa', 20.0004)");
  db.EseguiSql(conn, "Insert into Clienti Values ('C3', 'Città è Bella', Null)");
  dati::GestRecordset rs;
  // Opened for updating, because a cell edited further down is written back through this
  // recordset.
  const std::string k = rs.ApriRecordset(db, conn, "", "Select Codice, Descrizione, Fido from Clienti order by Codice",
      dati::kAggiornabile);

  Prova f;
  f.Move(0, 0, 7000, 4000);
  auto& dat = f.Crea<DatiControllo>(Tipo::Data, "datClienti");
  auto& grd = f.Crea<Griglia>(Tipo::DataGrid, "grdClienti");
  grd.Move(120, 120, 6000, 2500);
  grd.SetDataSource(&dat);
  dat.SetRecordset(&rs.RecordsetDao(k));
  // The columns are made from the fields, so the recordset has to be in place first. The format is
  // set on columns that then exist, and ColonnaCambiata() announces it.
  grd.ColonneDaCampi();
  grd.Colonna(2).NumberFormat = "#,##0.00";
  grd.Colonna(2).Alignment = 1;
  grd.ColonnaCambiata();
  f.Show();
  ASSERT_TRUE(AttendiEsposta(f));

  QTableView* v = W<QTableView>(grd);
  ASSERT_NE(v, nullptr);
  QAbstractItemModel* mod = v->model();
  ASSERT_EQ(mod->rowCount(), 3);
  ASSERT_EQ(mod->columnCount(), 3);
  EXPECT_EQ(mod->headerData(1, Qt::Horizontal).toString(), "Descrizione");
  EXPECT_EQ(mod->data(mod->index(0, 1)).toString(), "Rossi Srl");
  EXPECT_EQ(mod->data(mod->index(2, 1)).toString(), "Città è Bella");
  // The mask is written with a comma for thousands and a point for decimals, but the result
  // follows Italian use: 1000.5 reads "1.000,50".
  EXPECT_EQ(mod->data(mod->index(0, 2)).toString(), "1.000,50");
  // A null amount shows as an empty cell, not as "0,00".
  EXPECT_EQ(mod->data(mod->index(2, 2)).toString(), "");
  // The editor opens on the whole amount, not on the mask's rounding.
  EXPECT_EQ(mod->data(mod->index(1, 2)).toString(), "20,00");
  EXPECT_EQ(mod->data(mod->index(1, 2), Qt::EditRole).toString(), "20,0004");
  // The editing text has a decimal comma but no thousands separator and no padding zeros.
  EXPECT_EQ(mod->data(mod->index(0, 2), Qt::EditRole).toString(), "1000,5");
  EXPECT_EQ(mod->data(mod->index(0, 1), Qt::EditRole).toString(), "Rossi Srl");
  EXPECT_EQ(v->currentIndex().row(), 0);
  EXPECT_TRUE(SalvaSchermata(f, FileSchermata("griglia-qt.png")));

  // The selection follows the record: the model moves, the view follows...
  grd.VaiARiga(2);
  // Rows count from zero on both sides, so 2 is the third record.
  EXPECT_EQ(v->currentIndex().row(), 2);
  // ... and the user's move reaches the grid.
  f.eventi.clear();
  v->setCurrentIndex(mod->index(1, 1));
  // Moving the view's current cell moves the record itself; the position counts from zero, so 1 is
  // the second.
  EXPECT_EQ(rs.RecordsetDao(k).AbsolutePosition(), 1);
  EXPECT_EQ(grd.Col(), 1);
  EXPECT_TRUE(f.Ha("RowColChange grdClienti"));

  // A cell edited in the view goes to the record, stored when the row is left.
  EXPECT_TRUE(mod->setData(mod->index(1, 1), "Bianchi e Figli"));
  // The new text is held as a pending edit of the current row, and the other rows must still show
  // their own data meanwhile.
  EXPECT_TRUE(grd.InModifica());
  EXPECT_EQ(mod->data(mod->index(0, 1)).toString(), "Rossi Srl");
  // Going to another row is what stores the edit; no explicit save is called.
  v->setCurrentIndex(mod->index(0, 1));
  EXPECT_FALSE(grd.InModifica());
  // A second recordset reads the value from the database, since the first could show the edit even
  // if nothing had been stored.
  dati::GestRecordset rs2;
  const std::string k2 = rs2.ApriRecordset(db, conn, "", "Select Descrizione from Clienti where Codice = 'C2'");
  EXPECT_EQ(rs2.LeggiCampo(k2, "Descrizione").ToString(), "Bianchi e Figli");
  EXPECT_EQ(mod->data(mod->index(1, 1)).toString(), "Bianchi e Figli");
  f.Unload();
}

TEST_F(QtBackend, AScreenshotOfAFormIsWrittenAndNotBlank) {
  Prova f;
  f.SetCaption("Messaggio");
  f.Move(0, 0, 6000, 2600);
  auto& lab = f.Crea(Tipo::Label, "lblMessaggio");
  lab.Move(240, 240, 5400, 600);
  lab.SetCaption("Il documento è stato salvato. Stampare ora la bolla di consegna?");
  auto& t = f.Crea(Tipo::TextBox, "txtCopie");
  t.Move(240, 900, 1200, 315);
  t.SetText("2");
  f.Crea(Tipo::CheckBox, "chePdf").Move(1700, 900, 2400, 315);
  f.C("chePdf").SetCaption("Anche in PDF");
  f.C("chePdf").SetValue(1);
  f.Crea(Tipo::CommandButton, "cmdSi").Move(2400, 1500, 1500, 420);
  f.C("cmdSi").SetCaption("&Sì");
  f.Crea(Tipo::CommandButton, "cmdNo").Move(4080, 1500, 1500, 420);
  f.C("cmdNo").SetCaption("&No");
  f.Show();
  ASSERT_TRUE(AttendiEsposta(f));
  const std::string png = FileSchermata("schermata-qt.png");
  ASSERT_TRUE(SalvaSchermata(f, png));
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  // The picture is in device pixels: on a screen with ratio 2, a window of 400 by 160 gives an
  // image of 800 by 320.
  EXPECT_EQ(img.size(), BackendQt::Finestra(f)->size() * BackendQt::Finestra(f)->devicePixelRatioF());
  std::set<QRgb> colori;
  // One pixel in four is looked at, every second one each way, which is enough to tell a drawn
  // form from a flat one.
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) colori.insert(img.pixel(x, y));
  // A blank picture has a single colour; background, borders and text edges give more than four.
  EXPECT_GT(colori.size(), 4u);
}

TEST_F(QtBackend, TheProgramLoopEndsWithTheLastForm) {
  // This form is never shown, and its existence must not keep the loop running.
  Prova f;
  f.Crea(Tipo::Timer, "tim").SetInterval(20);
  int giri = 0;
  // A local class cannot use the variables of the function around it, so the counter is reached
  // through a pointer, which is set before Show() starts the timer.
  struct Chiude : Prova {
    int* giri = nullptr;
    void Timer(Controllo&) override {
      // Unloads the form from inside its own timer event, on the third tick.
      if (++*giri == 3) Unload();
    }
  } g;
  g.giri = &giri;
  g.Crea(Tipo::Timer, "tim").SetInterval(20);
  g.Show();
  // A safety net, gone with the test when unused.
  QObject rete;
  QTimer::singleShot(prova::kAttesaMs, &rete, [&] { g.Unload(); });
  CicloQt();
  // Exactly three: no tick may arrive after the unloading. Getting here at all shows that the loop
  // returned by itself.
  EXPECT_EQ(giri, 3);
  EXPECT_FALSE(g.Caricata());
}

// The file dialog speaks Italian as the font dialog does: its headings,
// labels and buttons, and the date, size and kind of a file in the folder
// it opens on (never "14 Dec" nor "plain text document"), a folder's kind
// too (never "Folder").
TEST_F(QtBackend, TheFileDialogSpeaksItalian) {
  prova::CartellaTemp dir("dialogo");
  // Written with 2048 bytes and closed before the dialog opens, so the size listed can be compared
  // with the same number put into words by the Italian locale.
  const std::string file = dir.Percorso("nota.txt");
  { std::ofstream(file) << std::string(2048, 'x'); }
  std::filesystem::create_directory(dir.Percorso("lavori"));
  const QLocale italiano(QLocale::Italian, QLocale::Italy);
  // Kept to compare at the end: the dialog may speak Italian without changing the default locale
  // of the process.
  const QString linguaPrima = QLocale().name();
  QStringList testi, bottoni, titoli;
  QString data, grandezza, tipo, tipoCartella;
  // The function runs while ShowOpen() is waiting. It copies the texts out, because the dialog's
  // widgets cannot be counted on once the call has returned.
  prova::RispondiAlDialogo<QFileDialog>([&](QFileDialog* f) {
    // Found by the object name that Qt's own file dialog gives its detailed list; a dialog of the
    // desktop would have no such child.
    auto* vista = f->findChild<QTreeView*>("treeView");
    ASSERT_NE(vista, nullptr);
    // The folder is read by a thread of the dialog: its row comes when read.
    auto riga = [&]() -> int {
      const QAbstractItemModel* m = vista->model();
      // A row counts as ready only when its date column is filled too, since the name alone would
      // let the wait end too early.
      for (int r = 0; r < m->rowCount(vista->rootIndex()); ++r)
        if (m->index(r, 0, vista->rootIndex()).data().toString() == "nota.txt" &&
            !m->index(r, 3, vista->rootIndex()).data().toString().isEmpty())
          return r;
      return -1;
    };
    EXPECT_TRUE(AttendiFinche([&] { return riga() >= 0; }, "il file nel dialogo"));
    const int r = riga();
    // If the file never appeared the strings stay empty, and the comparisons after the dialog fail
    // without reading a row that does not exist.
    if (r >= 0) {
      const QAbstractItemModel* m = vista->model();
      grandezza = m->index(r, 1, vista->rootIndex()).data().toString();
      tipo = m->index(r, 2, vista->rootIndex()).data().toString();
      data = m->index(r, 3, vista->rootIndex()).data().toString();
    }
    // Returns an empty string both while the entry is missing and while its kind is still unknown,
    // so the wait below can simply poll it.
    auto tipoDi = [&](const QString& nome) {
      const QAbstractItemModel* m = vista->model();
      for (int i = 0; i < m->rowCount(vista->rootIndex()); ++i)
        if (m->index(i, 0, vista->rootIndex()).data().toString() == nome)
          return m->index(i, 2, vista->rootIndex()).data().toString();
      return QString();
    };
    EXPECT_TRUE(AttendiFinche([&] { return !tipoDi("lavori").isEmpty(); }, "la cartella nel dialogo"));
    tipoCartella = tipoDi("lavori");
    for (int c = 0; c < vista->model()->columnCount(vista->rootIndex()); ++c)
      titoli << vista->model()->headerData(c, Qt::Horizontal).toString();
    // Takes its text by value because remove() changes it. Without the access key marks, "&Apri"
    // compares equal to "Apri".
    auto senzaAccesso = [](QString t) { return t.remove('&').trimmed(); };
    for (QLabel* w : f->findChildren<QLabel*>()) testi << senzaAccesso(w->text());
    for (QAbstractButton* w : f->findChildren<QAbstractButton*>())
      if (qobject_cast<QPushButton*>(w)) bottoni << senzaAccesso(w->text());
    // Cancels the dialog, which ends the wait in ShowOpen() and makes it return false.
    f->reject();
  });
  DialogoComune d;
  d.Filter = "Testo|*.txt";
  d.InitDir = dir.Percorso("");
  d.DialogTitle = "Scegliere il file";
  EXPECT_FALSE(d.ShowOpen());
  const QFileInfo info(QString::fromStdString(file));
  EXPECT_EQ(data.toStdString(), italiano.toString(info.lastModified(), QLocale::ShortFormat).toStdString());
  // A numeric date has no letters; one would reveal a month name, as in "14 Dec".
  EXPECT_FALSE(data.contains(QRegularExpression("[A-Za-z]"))) << data.toStdString();
  EXPECT_EQ(grandezza.toStdString(), italiano.formattedDataSize(2048).toStdString());
  EXPECT_EQ(tipo.toStdString(), "File txt");
  EXPECT_EQ(tipoCartella.toStdString(), "Cartella");
  // Checks that the English words are gone and does not fix the wording that replaces them; each
  // failure prints what was found.
  for (const char* inglese : {"Name", "Size", "Type", "Date Modified"})
    EXPECT_FALSE(titoli.contains(inglese)) << inglese << " in: " << titoli.join(" | ").toStdString();
  for (const char* inglese : {"Look in:", "File name:", "Files of type:"})
    EXPECT_FALSE(testi.contains(inglese)) << inglese << " in: " << testi.join(" | ").toStdString();
  EXPECT_TRUE(bottoni.contains("Apri")) << bottoni.join(" | ").toStdString();
  EXPECT_TRUE(bottoni.contains("Annulla")) << bottoni.join(" | ").toStdString();
  // The language the rest of the program reads by is as it was.
  EXPECT_EQ(QLocale().name(), linguaPrima);
}
