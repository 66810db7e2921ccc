// A one-line box of the header on the screen (Qt, offscreen) stores what
// it shows: a name of two lines pasted into the destination's "Rag.Soc."
// of page (4) shows on one line with a space, and the DDT saved holds the
// same, without a line break; a text longer than the box is cut to it, and
// the status bar says so.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <string>

#include "ddt/header/frmDdtTest_Campi.h"
#include "ddt/header/qt/QtTestata.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace {

namespace demo = dati::demo;

class IncollaQt : public prova::TestataQt {
 protected:
  static void Tasto(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& t = {}) {
    QKeyEvent giu(QEvent::KeyPress, key, m, t);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, key, m, t);
    QApplication::sendEvent(w, &su);
    prova::LasciaLavorare();
  }
  // The editable DDT shown on page `pagina`, as its tab is clicked.
  frmDdtTest& SullaPagina(int pagina) {
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    f.C("TasPagine").SetSelectedTab(pagina);
    f.TasPagine_Click();
    prova::LasciaLavorare();
    return f;
  }
};

TEST_F(IncollaQt, ANamePastedOnTwoLinesIsStoredAsItShowsOnOne) {
  const char* const casi[] = {"Cantiere Nord\nScala B", "Cantiere Nord\r\nScala B", "Cantiere Nord\rScala B"};
  for (const char* incollato : casi) {
    SCOPED_TRACE(incollato);
    frmDdtTest& f = SullaPagina(4);
    // No destination code: the destination is typed on the DDT.
    auto* codice = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(CampiTest::kIndSped)));
    ASSERT_NE(codice, nullptr);
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(CampiTest::kIndSped)));
    Tasto(codice, Qt::Key_A, Qt::ControlModifier);
    Tasto(codice, Qt::Key_Delete);
    Tasto(codice, Qt::Key_Tab);
    ASSERT_EQ(f.txt(CampiTest::kIndSped).Text(), "");
    auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(CampiTest::kRagSocVis)));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled())
        << box->isVisible() << box->isEnabled() << f.txt(CampiTest::kRagSocVis).Visible()
        << f.txt(CampiTest::kRagSocVis).Enabled() << f.txt(CampiTest::kIndSped).Text();
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(CampiTest::kRagSocVis)));
    prova::LasciaLavorare();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(incollato));
    Tasto(box, Qt::Key_A, Qt::ControlModifier);
    Tasto(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "Cantiere Nord Scala B");
    EXPECT_EQ(f.txt(CampiTest::kRagSocVis).Text(), "Cantiere Nord Scala B");
    Tasto(box, Qt::Key_Tab);
    ui::utente::BottoneBarra(f.C("tolComPag"), "Salva");
    prova::LasciaLavorare();
    EXPECT_EQ(Valore("Select RagSoc from DdtTest Where Anno = 2026 And NumRif = 3", "RagSoc"), "Cantiere Nord Scala B")
        << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  }
}

// A NUL pasted into "Rif. Ord. Cliente" (a text copied out of another
// program) is refused at the save with the field's message, and the DDT
// keeps its stored reference: never a text cut at the NUL downstream.
TEST_F(IncollaQt, ANulPastedIsRefusedAtTheSaveWithTheFieldsMessage) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  EXPECT_TRUE(prova::AttendiAttiva(f));
  const std::string prima =
      Valore("Select RifCli from DdtTest Where Anno = 2026 And NumRif = 3", "RifCli");
  auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(f.txt(CampiTest::kRifCli)));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(CampiTest::kRifCli)));
  prova::LasciaLavorare();
  QGuiApplication::clipboard()->setText(QStringLiteral("Ordine") + QChar(0) + QStringLiteral(" 12"));
  Tasto(box, Qt::Key_A, Qt::ControlModifier);
  Tasto(box, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(f.txt(CampiTest::kRifCli).Text(), std::string("Ordine\0 12", 10));
  Tasto(box, Qt::Key_Tab);
  qt_.messaggi.clear();
  messaggi_.clear();
  ui::utente::BottoneBarra(f.C("tolComPag"), "Salva");
  prova::LasciaLavorare();
  bool detto = MessaggioCon("caratteri non validi");
  for (const auto& m : qt_.messaggi) detto = detto || m.find("caratteri non validi") != std::string::npos;
  EXPECT_TRUE(detto) << (qt_.messaggi.empty() ? "nessun messaggio" : qt_.messaggi.back());
  EXPECT_EQ(Valore("Select RifCli from DdtTest Where Anno = 2026 And NumRif = 3", "RifCli"), prima);
  EXPECT_EQ(f.txt(CampiTest::kRifCli).BackColor(), G().glColoreErrore);
}

// A text longer than "Rif. Ord. Cliente" pasted with Ctrl+V from the real
// clipboard, at the start and between the characters already there: the
// box keeps of it what fits, the text around it whole, the status bar tells
// how much was kept, and the DDT saved stores what the box shows.
TEST_F(IncollaQt, APasteLongerThanTheBoxIsCutAndSaysSo) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  EXPECT_TRUE(prova::AttendiAttiva(f));
  ui::Controllo& rif = f.txt(CampiTest::kRifCli);
  const int massimo = rif.MaxLength();
  ASSERT_EQ(massimo, 50);
  auto* box = qobject_cast<QLineEdit*>(ui::BackendQt::Widget(rif));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ui::utente::Fuoco(rif));
  prova::LasciaLavorare();
  auto pannello = [&] { return f.C("staMessaggi").Elem("Messaggio").Caption; };
  QGuiApplication::clipboard()->setText(QString(10000, QChar('x')));
  Tasto(box, Qt::Key_A, Qt::ControlModifier);
  Tasto(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(rif.Text(), std::string(50, 'x'));
  EXPECT_EQ(box->text().toStdString(), std::string(50, 'x'));
  EXPECT_EQ(pannello(), "Testo incollato troppo lungo: tenuti i primi 50 caratteri");
  // A key past the end is refused, and said so.
  Tasto(box, Qt::Key_End);
  Tasto(box, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
  EXPECT_EQ(rif.Text(), std::string(50, 'x'));
  EXPECT_EQ(pannello(), "Casella piena: al massimo 50 caratteri");
  // "Ordine 12" with 45 characters pasted between "Ordine" and " 12".
  rif.SetText("Ordine 12");
  prova::LasciaLavorare();
  box->setCursorPosition(6);
  prova::LasciaLavorare();
  QGuiApplication::clipboard()->setText(QString(45, QChar('-')));
  Tasto(box, Qt::Key_V, Qt::ControlModifier);
  const std::string atteso = "Ordine" + std::string(41, '-') + " 12";
  EXPECT_EQ(rif.Text(), atteso);
  EXPECT_EQ(box->text().toStdString(), atteso);
  EXPECT_EQ(box->cursorPosition(), 47);
  EXPECT_EQ(pannello(), "Testo incollato troppo lungo: tenuti i primi 41 caratteri");
  Tasto(box, Qt::Key_Tab);
  qt_.messaggi.clear();
  ui::utente::BottoneBarra(f.C("tolComPag"), "Salva");
  prova::LasciaLavorare();
  EXPECT_EQ(Valore("Select RifCli from DdtTest Where Anno = 2026 And NumRif = 3", "RifCli"), atteso)
      << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  EXPECT_EQ(f.ogComPag().VarDati(-1).ToString(), "");
}

// The header's note on page (3), a box of several lines (a memo, no length
// of its own): a text of several lines pasted with Ctrl+V shows as pasted,
// the box holds it with its line breaks, and the DDT saved stores it so;
// pasted over a selection it replaces that alone.
TEST_F(IncollaQt, ANotePastedOnSeveralLinesIsStoredAsItShows) {
  frmDdtTest& f = SullaPagina(3);
  auto* box = qobject_cast<QPlainTextEdit*>(ui::BackendQt::Widget(f.txt(CampiTest::kNota)));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible() && box->isEnabled());
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(CampiTest::kNota)));
  prova::LasciaLavorare();
  QGuiApplication::clipboard()->setText(QStringLiteral("Consegna al piano terra\nSuonare due volte\r\nGrazie"));
  Tasto(box, Qt::Key_A, Qt::ControlModifier);
  Tasto(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->toPlainText().toStdString(), "Consegna al piano terra\nSuonare due volte\nGrazie");
  EXPECT_EQ(f.txt(CampiTest::kNota).Text(), "Consegna al piano terra\r\nSuonare due volte\r\nGrazie");
  // "due volte" selected, "tre volte" pasted over it.
  const int da = box->toPlainText().indexOf(QStringLiteral("due"));
  QTextCursor k = box->textCursor();
  k.setPosition(da);
  k.setPosition(da + 3, QTextCursor::KeepAnchor);
  box->setTextCursor(k);
  prova::LasciaLavorare();
  QGuiApplication::clipboard()->setText(QStringLiteral("tre"));
  Tasto(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->toPlainText().toStdString(), "Consegna al piano terra\nSuonare tre volte\nGrazie");
  EXPECT_EQ(f.txt(CampiTest::kNota).Text(), "Consegna al piano terra\r\nSuonare tre volte\r\nGrazie");
  Tasto(box, Qt::Key_Tab);
  qt_.messaggi.clear();
  ui::utente::BottoneBarra(f.C("tolComPag"), "Salva");
  prova::LasciaLavorare();
  EXPECT_EQ(Valore("Select Nota from DdtTest Where Anno = 2026 And NumRif = 3", "Nota"),
            "Consegna al piano terra\r\nSuonare tre volte\r\nGrazie")
      << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  EXPECT_EQ(f.ogComPag().VarDati(-1).ToString(), "");
}

}  // namespace
