// The expense window on the screen (Qt, offscreen), opened from the
// header's "Spese" on the demo DDT: its toolbar, the rows of the DDT with
// a row just typed, the counter; nothing cut or covering anything else.
// Closed, it leaves a header that has stored the totals its new expense
// changed.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ddt/header/qt/QtTestata.h"
#include "support/ChiudiGriglie.h"
#include "support/Letture.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "expenses/frmSpeseDoc.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {

using namespace dati::demo;

class SpeseDocQt : public TestataQt {
 protected:
  void SetUp() override {
    TestataQt::SetUp();
    Param("Fat.DocDdt", kDocDdt);
    G().gsTabSpese = "DdtSpese";
  }
  void TearDown() override {
    prova::ChiudiSpese();
    TestataQt::TearDown();
  }
  // "Spese" of the header's toolbar, a new row of expense kSpesaIncasso
  // saved, and the window left by its "Chiudi", all by the toolbars'
  // buttons; the messages of the closing only are left in qt_.messaggi.
  void SpesaAggiunta(frmDdtTest& f) {
    Barra(f.C("tolComPag"), "Spese");
    frmSpeseDoc& s = FrmSpeseDoc();
    ASSERT_EQ(s.oiLoadOk(), 1) << (qt_.messaggi.empty() ? "" : qt_.messaggi.front());
    ASSERT_FALSE(f.Enabled());
    ASSERT_TRUE(AttendiAttiva(s));
    Barra(s.C("tolComlin"), "Nuovo");
    ASSERT_TRUE(s.dbgRiga().ScriviCella(s.Colonna("Spesa"), vb::Variant(kSpesaIncasso)));
    Barra(s.C("tolComlin"), "Salva");
    LasciaLavorare();
    qt_.messaggi.clear();
    Barra(s.C("tolComlin"), "Chiudi");
    LasciaLavorare();
    EXPECT_FALSE(s.Caricata());
  }
  // The demo DDT's expenses with the rows numbered `righe` more (expense
  // STD), opened by the header's "Spese" and in front.
  void ApriConRighe(std::initializer_list<int> righe) {
    for (int riga : righe)
      Sql("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, Percentuale, "
          "SoggRitAcc) Values (2026, 3, " + std::to_string(riga) + ", 'STD', '22', 1.5, 0, 0, 0, 'N')");
    frmDdtTest& f = Mostra(kDdtModificabile);
    ASSERT_TRUE(AttendiAttiva(f));
    Barra(f.C("tolComPag"), "Spese");
    frmSpeseDoc& s = FrmSpeseDoc();
    ASSERT_EQ(s.oiLoadOk(), 1) << (qt_.messaggi.empty() ? "" : qt_.messaggi.front());
    ASSERT_TRUE(AttendiAttiva(s));
  }
};

TEST_F(SpeseDocQt, TheRowsOfTheDemoDdtWithARowTyped) {
  Sql("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, Percentuale, "
      "SoggRitAcc) Values (2026, 3, 2, 'STD', '22', 1.5, 0, 0, 0, 'N')");
  frmDdtTest& f = Mostra(kDdtModificabile);
  f.ButtonComando("Spese");
  frmSpeseDoc& s = FrmSpeseDoc();
  ASSERT_EQ(s.oiLoadOk(), 1) << (qt_.messaggi.empty() ? "" : qt_.messaggi.front());
  s.ButtonComando("Nuovo");
  ASSERT_TRUE(s.dbgRiga().ScriviCella(s.Colonna("Spesa"), vb::Variant(kSpesaIncasso)));
  s.ButtonComando("Salva");
  // The rows read again on the timer's tick show the new row's description.
  EXPECT_TRUE(AttendiFinche([&] { return !s.dbgRiga().TestoCella(2, s.Colonna("Descrizione")).empty(); },
                            "la descrizione della riga nuova sulla griglia"));
  EXPECT_EQ(s.dbgRiga().TestoCella(2, s.Colonna("Descrizione")), "Spese di incasso Ri.Ba.");
  EXPECT_TRUE(MostratoQt(s.dbgRiga()));
  EXPECT_TRUE(MostratoQt(s.C("txtRiga")));
  EXPECT_EQ(s.C("txtRiga").Text(), "3 / 3");
  EXPECT_FALSE(s.C("tolComlin").Elem("SpeseClie").Visible);
  FotoControllata(s, "spese-ddt.png");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  s.ButtonComando("Chiudi");
  EXPECT_FALSE(s.Caricata());
  EXPECT_TRUE(f.Enabled());
}

// One Down or Up in the grid moves one row: the DDT's expenses with two
// more rows, the grid clicked on the first, then Down, Down, Up.
TEST_F(SpeseDocQt, AnArrowKeyInTheGridMovesOneRow) {
  ASSERT_NO_FATAL_FAILURE(ApriConRighe({2, 3}));
  frmSpeseDoc& s = FrmSpeseDoc();
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(s.dbgRiga()));
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->model()->rowCount(), 3);
  v->setFocus(Qt::MouseFocusReason);
  ClicRiga(s.dbgRiga(), 0);
  ASSERT_TRUE(AttendiFinche([&] { return QApplication::focusWidget() == v; }, "il fuoco sulla griglia"));
  QWidget* fin = ui::BackendQt::Finestra(s);
  for (const auto& passo : std::vector<std::pair<int, int>>{{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}}) {
    const int riga = passo.second;
    SCOPED_TRACE(riga);
    Tasto(fin, passo.first);
    ASSERT_TRUE(AttendiFinche([&] { return s.ogComlin().Recordset()->AbsolutePosition() == riga; }, "la riga " + std::to_string(riga)))
        << s.ogComlin().Recordset()->AbsolutePosition();
    EXPECT_EQ(v->currentIndex().row(), riga);
    EXPECT_EQ(s.C("txtRiga").Text(), std::to_string(riga + 1) + " / 3");
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

// Back from the expenses by the toolbar's "Chiudi": the header has nothing
// left to save, the stored footer holds the new expense, the DDT is no
// longer locked, and moving to another DDT asks nothing.
TEST_F(SpeseDocQt, TheHeaderStoresTheNewTotalsWhenTheExpensesClose) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(f));
  const std::string dove = " From DdtTest Where Anno = 2026 And NumRif = 3";
  auto num = [&](const std::string& sql) {
    return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(Valore(sql, "V")), true);
  };
  const double spese = num("Select TotSpese As V" + dove);
  SpesaAggiunta(f);
  EXPECT_TRUE(f.Enabled());
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(f.ogComPag().VarDati(-1).ToString(), "");
  EXPECT_GT(num("Select TotSpese As V" + dove), spese);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest", "V"), "0");
  Barra(f.C("tolComPag"), "Precedente");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_NE(f.txt(10).Text(), "3");
}

// An amount typed into a new row's "Importo" cell with the keys a user
// presses is the one stored: the keypad's 1, 2, decimal key and 5 with
// "TastierinoVirgola" on show 12,5 in the cell, as in every box, and store
// 12,5; a spreadsheet's cell pasted through the clipboard with its tab
// ("12\t") stores 12, as the cell shows.
TEST_F(SpeseDocQt, TheAmountTypedOnTheKeypadOrPastedIsStoredAsTheCellShowsIt) {
  G().gsTastierinoVirgola = "S";
  ASSERT_NO_FATAL_FAILURE(ApriConRighe({}));
  frmSpeseDoc& s = FrmSpeseDoc();
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(s.dbgRiga()));
  ASSERT_NE(v, nullptr);
  QWidget* fin = ui::BackendQt::Finestra(s);
  const int col = s.Colonna("Importo");
  struct Caso {
    const char* nome;
    bool incolla;
    const char* mostrato;
    double importo;  // stored
  };
  const Caso casi[] = {{"tastierino", false, "12,5", 12.5}, {"incollato", true, "12", 12}};
  int riga = 1;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ++riga;
    Barra(s.C("tolComlin"), "Nuovo");
    ASSERT_TRUE(s.dbgRiga().ScriviCella(s.Colonna("Spesa"), vb::Variant(kSpesaIncasso)));
    LasciaLavorare();
    const int r = v->model()->rowCount() - 1;
    ClicCella(s.dbgRiga(), r, col);
    ASSERT_TRUE(AttendiFinche([&] { return QApplication::focusWidget() == v && v->currentIndex().column() == col; },
                              "il fuoco sulla cella dell'importo"));
    if (c.incolla) {
      // The cell's editor opened as a double click opens it, the clipboard
      // pasted over its text.
      v->edit(v->currentIndex());
      ASSERT_TRUE(AttendiFinche([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; },
                                "l'editor della cella"));
      QGuiApplication::clipboard()->setText(QStringLiteral("12\t"));
      Tasto(fin, Qt::Key_A, Qt::ControlModifier);
      Tasto(fin, Qt::Key_V, Qt::ControlModifier);
    } else {
      Tasto(fin, Qt::Key_1, {.tasti = Qt::KeypadModifier, .testo = "1", .poi = false});
      Tasto(fin, Qt::Key_2, {.tasti = Qt::KeypadModifier, .testo = "2", .poi = false});
      Tasto(fin, Qt::Key_Period, {.tasti = Qt::KeypadModifier, .testo = ".", .poi = false});
      Tasto(fin, Qt::Key_5, {.tasti = Qt::KeypadModifier, .testo = "5"});
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(vb::PulisciDigitato(editor->text().toStdString()), c.mostrato);
    qt_.messaggi.clear();
    Tasto(fin, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
    EXPECT_TRUE(AttendiFinche([&] { return !s.ogComlin().InModifica(); }, "la riga salvata"));
    const std::string sql = "Select Importo As V From DdtSpese Where Anno = 2026 And NumRif = 3 And Riga = " +
                            std::to_string(riga);
    EXPECT_DOUBLE_EQ(vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(Valore(sql, "V")), true), c.importo)
        << Valore(sql, "V");
  }
  s.ButtonComando("Chiudi");
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {

using namespace dati::demo;

// The declaration of intent on the header follows the total the expenses
// changed as soon as they close: the DDT is the only one under its
// declaration (1.000,00 declared), so "Ddt:" is its new stored total and
// "Residuo:" what is left of the declaration, the same as a new "Ricerca"
// shows.
TEST_F(SpeseDocQt, TheDeclarationOfIntentShowsTheNewTotalWhenTheExpensesClose) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(f));
  ASSERT_EQ(f.lab(314).Caption(), "520,34");
  ASSERT_EQ(f.lab(319).Caption(), "479,66");
  SpesaAggiunta(f);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(AttendiAttiva(f));
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  const auto& fc = vb::FunzioniComuni::Istanza();
  const double totale =
      fc.ValDouble(vb::Variant(Valore("Select TotDocum As V From DdtTest Where Anno = 2026 And NumRif = 3", "V")), true);
  ASSERT_GT(totale, 520.34);
  EXPECT_DOUBLE_EQ(fc.ValDouble(vb::Variant(f.lab(170).Caption()), true), totale);
  EXPECT_EQ(f.lab(314).Caption(), fc.MascheraNum(totale, 2, {.segnaposto = "0"}));
  EXPECT_EQ(f.lab(319).Caption(), fc.MascheraNum(1000 - totale, 2, {.segnaposto = "0"}));
  EXPECT_TRUE(MostratoQt(f.lab(314)));
  EXPECT_TRUE(MostratoQt(f.lab(319)));
  LasciaLavorare();
  const std::string foto = FileSchermata("dichiarazione-dopo-spese.png");
  EXPECT_TRUE(ui::SalvaSchermata(f, foto)) << foto;
  // The same figures a new "Ricerca" shows.
  const std::string ddt = f.lab(314).Caption(), residuo = f.lab(319).Caption();
  f.ogComPag().EseguiTasto("Ricerca");
  EXPECT_EQ(f.lab(314).Caption(), ddt);
  EXPECT_EQ(f.lab(319).Caption(), residuo);
}

// The row "Cancella" deletes is the one the mouse picked: by its row
// selector, by a double click on a cell (its editor left unchanged), by a
// click on a cell, whichever row was current.
TEST_F(SpeseDocQt, CancellaDeletesTheRowPickedWithTheMouse) {
  ASSERT_NO_FATAL_FAILURE(ApriConRighe({2, 3, 4}));
  frmSpeseDoc& s = FrmSpeseDoc();
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(s.dbgRiga()));
  ASSERT_NE(v, nullptr);
  const int col = s.Colonna("Spesa");
  auto mouse = [&](QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButtons tenuti) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, tenuti, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  struct Caso {
    const char* nome;
    int riga, modo;  // 0 row selector, 1 double click, 2 cell
    const char* restano;
  };
  const Caso casi[] = {{"selettore", 2, 0, "1 2 4"}, {"doppio clic", 1, 1, "1 4"}, {"cella", 0, 2, "4"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.modo == 0) {
      QHeaderView* h = v->verticalHeader();
      const QPoint p(h->width() / 2, h->sectionViewportPosition(c.riga) + h->sectionSize(c.riga) / 2);
      mouse(h->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton);
      mouse(h->viewport(), QEvent::MouseButtonRelease, p, Qt::NoButton);
    } else {
      const QPoint p = v->visualRect(v->model()->index(c.riga, col)).center();
      mouse(v->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton);
      mouse(v->viewport(), QEvent::MouseButtonRelease, p, Qt::NoButton);
      if (c.modo == 1) {
        mouse(v->viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        mouse(v->viewport(), QEvent::MouseButtonRelease, p, Qt::NoButton);
      }
    }
    LasciaLavorare();
    EXPECT_EQ(s.ogComlin().Recordset()->AbsolutePosition(), c.riga);
    qt_.messaggi.clear();
    risposteBox_ = {vb::vbYes};
    Barra(s.C("tolComlin"), "Cancella");
    LasciaLavorare();
    EXPECT_TRUE(risposteBox_.empty());
    EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
    EXPECT_EQ(prova::Elenco(*db_, conn_, "Select Riga From DdtSpese Where Anno = 2026 And NumRif = 3 Order By Riga", {"Riga"}),
              c.restano);
  }
  s.ButtonComando("Chiudi");
}

}  // namespace
}  // namespace prova
