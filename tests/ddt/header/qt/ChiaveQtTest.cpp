// The key of the header on the screen (Qt, offscreen): a number typed into
// "Num. Rif." and confirmed with Enter or Tab shows its DDT, through the
// keys as the window system delivers them.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/frmDDTDett.h"

namespace {

class ChiaveQt : public prova::TestataQt {
 protected:
  static void Tasto(QWidget* w, int key, const QString& testo = {}) { Tasto(w, key, Qt::NoModifier, testo); }
  static void Tasto(QWidget* w, int key, Qt::KeyboardModifiers m, const QString& testo = {}) {
    QKeyEvent giu(QEvent::KeyPress, key, m, testo);
    QCoreApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m, testo);
    QCoreApplication::sendEvent(w, &su);
  }
};

TEST_F(ChiaveQt, ANumberTypedAndConfirmedWithEnterOrTabShowsItsDdt) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  EXPECT_TRUE(prova::AttendiAttiva(f));
  auto* numero = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(10)));
  ASSERT_NE(numero, nullptr);
  const std::pair<int, std::string> casi[] = {{Qt::Key_Return, "3"}, {Qt::Key_Tab, "2"}, {Qt::Key_Enter, "4"}};
  for (const auto& [tasto, cifre] : casi) {
    SCOPED_TRACE(cifre);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 0);
    f.txt(10).SetText("");
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(10)));
    prova::LasciaLavorare();
    for (char c : cifre) Tasto(numero, Qt::Key_0 + (c - '0'), QString(QChar(c)));
    ASSERT_EQ(f.txt(10).Text(), cifre);
    Tasto(numero, tasto);
    prova::LasciaLavorare();
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
    EXPECT_EQ(f.txt(10).Text(), cifre);
    EXPECT_EQ(numero->text().toStdString(), cifre);
    risposteBox_.assign(1, vb::vbNo);
    f.ButtonComando("VarKey");
    risposteBox_.clear();
    prova::LasciaLavorare();
  }
}

}  // namespace

namespace {

// The toolbar's button of a command as the screen shows it.
QAction* Bottone(ui::Controllo& barra, const std::string& key) {
  auto* b = qobject_cast<QToolBar*>(ui::BackendQt::Widget(barra));
  if (!b) return nullptr;
  for (QAction* a : b->actions())
    if (a->data().toString().toStdString() == key) return a;
  return nullptr;
}

// Right after its load the header shows no DDT: the commands that work on
// one are off on the screen and F10 opens no lines; a DDT shown turns them
// on.
TEST_F(ChiaveQt, TheDocumentCommandsAreOffOnTheScreenUntilADdtIsShown) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  EXPECT_TRUE(prova::AttendiAttiva(f));
  ui::Controllo& barra = f.C("tolComPag");
  for (const char* k : {"Ripristino", "Stampa", "Dettaglio", "Spese", "CalcVuoti"}) {
    SCOPED_TRACE(k);
    QAction* a = Bottone(barra, k);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isEnabled());
  }
  QWidget* fin = ui::BackendQt::Finestra(f);
  ASSERT_NE(fin, nullptr);
  QWidget* w = QApplication::focusWidget();
  Tasto(w && w->window() == fin ? w : fin, Qt::Key_F10);
  prova::LasciaLavorare();
  EXPECT_FALSE(frmDDTDett::Creata() && frmDDTDett::Istanza().Visible());
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();

  f.txt(20).SetText("2026");
  f.txt(10).SetText(std::to_string(dati::demo::kDdtModificabile));
  f.ogComPag().EseguiTasto("Ricerca");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
  prova::LasciaLavorare();
  for (const char* k : {"Stampa", "Dettaglio", "Spese"}) {
    QAction* a = Bottone(barra, k);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled()) << k;
  }
}

}  // namespace

namespace {

// Only "0" asks for a new DDT: "00" typed and confirmed is a number like
// any other, of no DDT; it stays as typed and the header starts nothing.
TEST_F(ChiaveQt, OnlyZeroStartsANewDdtNotDoubleZero) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  EXPECT_TRUE(prova::AttendiAttiva(f));
  auto* numero = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(10)));
  ASSERT_NE(numero, nullptr);
  struct Caso {
    const char* cifre;
    int modo;  // of the bar afterwards: 2 a new DDT, 0 none
  };
  for (const Caso& c : {Caso{"00", 0}, Caso{"0", 2}}) {
    SCOPED_TRACE(c.cifre);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 0);
    f.txt(10).SetText("");
    f.txt(20).SetText("2026");
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(10)));
    prova::LasciaLavorare();
    for (const char* p = c.cifre; *p; ++p) Tasto(numero, Qt::Key_0, QString(QChar(*p)));
    ASSERT_EQ(f.txt(10).Text(), c.cifre);
    Tasto(numero, Qt::Key_Return);
    prova::LasciaLavorare();
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), c.modo) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
    if (c.modo == 0) {
      EXPECT_EQ(f.txt(10).Text(), c.cifre);
      EXPECT_EQ(f.txt(30).Text(), "");
    }
    qt_.messaggi.clear();
    risposteBox_.assign(1, vb::vbNo);
    if (f.ogComPag().oiFlagOpe() != 0) f.ButtonComando("VarKey");
    risposteBox_.clear();
    prova::LasciaLavorare();
  }
}

}  // namespace

namespace {

// The year box held 2026 from the DDT shown before: the same year typed
// over it on the screen, or pasted over it, is the user's. With 0 as the
// number and Enter, on the second working day of 2027, the new DDT keeps
// 2026, and its default date of 2027 is refused at the save naming both.
TEST_F(ChiaveQt, TheSameYearTypedOrPastedOverTheOneShownIsKeptForANewDdt) {
  G().gtDataLavoro = vb::Date::FromYmd(2027, 1, 2);
  for (bool incollato : {false, true}) {
    SCOPED_TRACE(incollato ? "incollato" : "digitato");
    frmDdtTest& f = Mostra(dati::demo::kDdtInterno);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    risposteBox_.assign(1, vb::vbNo);
    f.ButtonComando("VarKey");
    risposteBox_.clear();
    prova::LasciaLavorare();
    ASSERT_EQ(f.txt(20).Text(), "2026");
    auto* anno = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(20)));
    auto* numero = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(10)));
    ASSERT_NE(anno, nullptr);
    ASSERT_NE(numero, nullptr);
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(20)));
    prova::LasciaLavorare();
    Tasto(anno, Qt::Key_A, Qt::ControlModifier);
    if (incollato) {
      QGuiApplication::clipboard()->setText(QStringLiteral("2026"));
      Tasto(anno, Qt::Key_V, Qt::ControlModifier);
    } else {
      for (char c : std::string("2026")) Tasto(anno, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
    }
    prova::LasciaLavorare();
    ASSERT_EQ(f.txt(20).Text(), "2026");
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(10)));
    prova::LasciaLavorare();
    Tasto(numero, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    Tasto(numero, Qt::Key_Return);
    prova::LasciaLavorare();
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
    EXPECT_EQ(f.txt(20).Text(), "2026");
    EXPECT_EQ(anno->text().toStdString(), "2026");
    EXPECT_EQ(f.txt(30).Text(), "02/01/2027");
    qt_.messaggi.clear();
    f.txt(80).SetText(std::string(dati::demo::kGruppoClienti) + "-" + dati::demo::kMastroClienti + "-" +
                      dati::demo::kCliente3);
    if (f.txt(410).Text().empty()) f.txt(410).SetText("1");
    if (f.txt(290).Text().empty()) f.txt(290).SetText(dati::demo::kMagCentrale);
    f.ButtonComando("Salva");
    prova::LasciaLavorare();
    ASSERT_EQ(qt_.messaggi.size(), 1u);
    EXPECT_EQ(qt_.messaggi.front(), "Data non valida: la data 02/01/2027 è del 2027, il DDT dell'anno 2026");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
    qt_.messaggi.clear();
    ChiudiTestata();
  }
}

}  // namespace
