// The serial window of a drill line and its chooser on the screen (Qt,
// offscreen), on the editable demo DDT: the document and line fields, the
// serials of the line, the toolbar; the chooser with the compatible serials
// and their previous and next movement. Nothing cut or covering anything.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <string>

#include "ddt/header/qt/MessaggioSulloSchermo.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/NumeriProva.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr.h"
#include "platform/dati/Recordset.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Griglia.h"
#include "support/ChiudiGriglie.h"

namespace prova {
namespace {
using namespace dati::demo;


// A left click at a point of a widget, as the mouse gives it.
void Clic(QWidget* w, QPoint p, bool doppio = false) {
  const QPointF pf(p), globale(w->mapToGlobal(p));
  QMouseEvent premi(QEvent::MouseButtonPress, pf, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, pf, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &lascia);
  if (doppio) {
    QMouseEvent doppio(QEvent::MouseButtonDblClick, pf, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &doppio);
    QApplication::sendEvent(w, &lascia);
  }
  LasciaLavorare();
}

// Keys typed where the keyboard is (the focused widget of the window).
QWidget* Tastiera(QWidget* finestra) {
  QWidget* w = QApplication::focusWidget();
  return w && w->window() == finestra->window() ? w : finestra;
}
void Tasto(QWidget* finestra, int key, const QString& testo = {}) {
  QKeyEvent giu(QEvent::KeyPress, key, Qt::NoModifier, testo);
  QApplication::sendEvent(Tastiera(finestra), &giu);
  QKeyEvent su(QEvent::KeyRelease, key, Qt::NoModifier, testo);
  QApplication::sendEvent(Tastiera(finestra), &su);
  LasciaLavorare();
}
void Digita(QWidget* finestra, const std::string& testo) {
  for (char c : testo) {
    const QChar q = QChar::fromLatin1(c);
    Tasto(finestra, q.isLetter() ? q.toUpper().unicode() : (c == '-' ? static_cast<int>(Qt::Key_Minus) : static_cast<int>(q.unicode())), QString(q));
  }
}

// The middle of a cell of a table view, in its viewport.
QPoint Cella(QTableView* v, int riga, int colonna) {
  return v->visualRect(v->model()->index(riga, colonna)).center();
}

class MatrFormQt : public SuQt<NumeriProva> {
 protected:
  void TearDown() override {
    ChiudiMatricole(false);
    SuQt::TearDown();
  }

  // Line 2 of the drill DDT, its serials' state `segno`, with the serials'
  // window opened from it.
  void ApriMatricole(const std::string& descr, bool conMatricola, const std::string& segno,
                     const std::string& guastoNoScar = "") {
    frmDDTDett& d = RigheTrapano(descr, conMatricola);
    d.osMatrSegnTipOpe = segno;
    if (!guastoNoScar.empty()) d.osMatrGuastoNoScar = guastoNoScar;
    VaiA(d, 2);
    d_ = &d;
    ASSERT_TRUE(d.GestMatricole(true));
  }
  frmDDTDett* d_ = nullptr;
};

TEST_F(MatrFormQt, TheSerialsOfADrillLineAndTheChooser) {
  ASSERT_NO_FATAL_FAILURE(ApriMatricole("Trapano avvitatore a batteria 18V", true, "S"));
  frmDDTDett& d = *d_;
  frmDdtMatr& m = FrmDdtMatr();
  ASSERT_EQ(m.oiLoadOk(), 1);
  ASSERT_TRUE(AttendiIncorniciata(m));
  EXPECT_TRUE(MostratoQt(m.dbgRiga()));
  EXPECT_TRUE(MostratoQt(m.txt(20)));
  EXPECT_TRUE(MostratoQt(m.C("txtRiga")));
  EXPECT_EQ(m.dbgRiga().TestoCella(m.Colonna("Matricola")), kMatricola3);
  FotoControllata(m, "matr-gestione.png");

  m.ButtonComando("CercaMatr");
  frmCercaMatr& c = FrmCercaMatr();
  ASSERT_TRUE(c.Caricata());
  ASSERT_TRUE(AttendiIncorniciata(c));
  EXPECT_TRUE(MostratoQt(c.dbgMatr()));
  EXPECT_TRUE(MostratoQt(c.C("comOk")));
  FotoControllata(c, "matr-ricerca.png");
  c.ComAnnulla_Click();
  EXPECT_TRUE(m.Enabled());
  m.ButtonComando("Chiudi");
  EXPECT_TRUE(d.Enabled());
}

// A serial typed into the grid's new row by the keyboard and saved with
// the toolbar's mouse: stored, as typed.
TEST_F(MatrFormQt, ASerialTypedIntoTheGridIsSaved) {
  ASSERT_NO_FATAL_FAILURE(ApriMatricole("Trapano", false, "N"));
  frmDdtMatr& m = FrmDdtMatr();
  ASSERT_EQ(m.oiLoadOk(), 1);
  ASSERT_TRUE(AttendiAttiva(m));
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(m.dbgRiga()));
  ASSERT_NE(v, nullptr);
  const std::string elenco = "Select Matricola from DdtMatrApp Where Anno = 2026 And NumRif = 3 And RigLiv = 200"
                             " Order By Matricola";
  for (const std::string matricola : {"QT-SER-1", "QT-SER-2"}) {
    SCOPED_TRACE(matricola);
    Barra(m.C("tolComlin"), "Nuovo");
    Digita(v, matricola);
    if (matricola == "QT-SER-2") Tasto(v, Qt::Key_Return);
    qt_.messaggi.clear();
    Barra(m.C("tolComlin"), "Salva");
    EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  }
  EXPECT_EQ(Elenco(elenco, {"Matricola"}), "QT-SER-1 QT-SER-2");
  EXPECT_EQ(m.C("txtRiga").Text(), "2 / 2");
  m.ButtonComando("Chiudi");
}

// In the chooser a click on a row, or Enter on it, chooses it; the row
// selectors still choose several.
TEST_F(MatrFormQt, TheChooserTakesTheRowClickedOrEntered) {
  ASSERT_NO_FATAL_FAILURE(ApriMatricole("Trapano", false, "S", "S"));
  frmDdtMatr& m = FrmDdtMatr();
  const std::string elenco = "Select Matricola from DdtMatrApp Where Anno = 2026 And NumRif = 3 And RigLiv = 200"
                             " Order By Matricola";
  enum class Modo { ClicEOk, Invio, DoppioClic };
  for (const Modo modo : {Modo::ClicEOk, Modo::Invio, Modo::DoppioClic}) {
    SCOPED_TRACE(static_cast<int>(modo));
    Sql("Delete from DdtMatrApp");
    m.ButtonComando("Aggiorna");
    Barra(m.C("tolComlin"), "CercaMatr");
    frmCercaMatr& c = FrmCercaMatr();
    ASSERT_TRUE(c.Caricata());
    ASSERT_TRUE(AttendiAttiva(c));
    auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(c.dbgMatr()));
    ASSERT_NE(v, nullptr);
    ASSERT_GE(v->model()->rowCount(), 2);
    const std::string seconda = c.dbgMatr().TestoCella(1, 0);
    qt_.messaggi.clear();
    Clic(v->viewport(), Cella(v, 1, 0), modo == Modo::DoppioClic);
    if (modo == Modo::ClicEOk) {
      EXPECT_EQ(c.dbgMatr().SelBookmarks().size(), 1u);
      QWidget* ok = ui::BackendQt::Widget(c.C("comOk"));
      Clic(ok, ok->rect().center());
    } else if (modo == Modo::Invio) {
      Tasto(v, Qt::Key_Return);
    }
    EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
    EXPECT_FALSE(c.Caricata());
    EXPECT_EQ(Elenco(elenco, {"Matricola"}), seconda);
  }
  // Two rows by their selectors, then Ok.
  Sql("Delete from DdtMatrApp");
  Barra(m.C("tolComlin"), "CercaMatr");
  frmCercaMatr& c = FrmCercaMatr();
  ASSERT_TRUE(AttendiAttiva(c));
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(c.dbgMatr()));
  QHeaderView* h = v->verticalHeader();
  auto selettore = [&](int riga, Qt::KeyboardModifiers tasti) {
    const QPoint p(h->width() / 2, h->sectionViewportPosition(riga) + h->sectionSize(riga) / 2);
    const QPointF pf(p), globale(h->viewport()->mapToGlobal(p));
    QMouseEvent premi(QEvent::MouseButtonPress, pf, globale, Qt::LeftButton, Qt::LeftButton, tasti);
    QApplication::sendEvent(h->viewport(), &premi);
    QMouseEvent lascia(QEvent::MouseButtonRelease, pf, globale, Qt::LeftButton, Qt::NoButton, tasti);
    QApplication::sendEvent(h->viewport(), &lascia);
    LasciaLavorare();
  };
  selettore(0, Qt::NoModifier);
  selettore(2, Qt::ControlModifier);
  EXPECT_EQ(c.dbgMatr().SelBookmarks().size(), 2u);
  const std::string attese = c.dbgMatr().TestoCella(0, 0) + " " + c.dbgMatr().TestoCella(2, 0);
  QWidget* ok = ui::BackendQt::Widget(c.C("comOk"));
  Clic(ok, ok->rect().center());
  EXPECT_FALSE(c.Caricata());
  EXPECT_EQ(Elenco(elenco, {"Matricola"}), attese);
  m.ButtonComando("Chiudi");
}

// A new row left empty is refused by its check when the user clicks another
// row (its cell, its row selector, a double click on its cell): the
// message is shown, and the new row stays current and highlighted, so what
// is typed next goes into the row the screen marks. Typed, it is saved.
class MatrFormSchermo : public SuQtConMsgCom<NumeriProva, BackendSchermo> {
 protected:
  void TearDown() override {
    ChiudiMatricole(true);
    SuQtConMsgCom::TearDown();
  }
};

TEST_F(MatrFormSchermo, ARefusedRowKeepsTheHighlightWhereTheTypingGoes) {
  frmDDTDett& d = RigheTrapano("Trapano", true);
  d.osMatrSegnTipOpe = "N";
  VaiA(d, 2);
  ASSERT_TRUE(d.GestMatricole(true));
  frmDdtMatr& m = FrmDdtMatr();
  ASSERT_EQ(m.oiLoadOk(), 1);
  ASSERT_TRUE(AttendiAttiva(m));
  ui::Griglia& g = m.dbgRiga();
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  ASSERT_NE(v, nullptr);
  const int col = m.Colonna("Matricola");
  const std::string elenco = "Select Matricola from DdtMatrApp Where Anno = 2026 And NumRif = 3 And RigLiv = 200"
                             " Order By Matricola";
  auto selezionate = [&] {
    std::set<int> r;
    for (const QModelIndex& i : v->selectionModel()->selectedIndexes()) r.insert(i.row());
    return r;
  };
  struct Caso {
    const char* nome;
    std::string matricola;
    void (*clic)(QTableView*, int col);
  };
  const Caso casi[] = {
      {"cella", "QT-CELLA", [](QTableView* t, int c) { Clic(t->viewport(), Cella(t, 0, c)); }},
      {"doppio clic", "QT-DOPPIO", [](QTableView* t, int c) { Clic(t->viewport(), Cella(t, 0, c), true); }},
      {"selettore", "QT-SELETTORE",
       [](QTableView* t, int) {
         QHeaderView* h = t->verticalHeader();
         Clic(h->viewport(), QPoint(h->width() / 2, h->sectionViewportPosition(0) + h->sectionSize(0) / 2));
       }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Barra(m.C("tolComlin"), "Nuovo");
    const int nuova = v->model()->rowCount() - 1;
    ASSERT_GT(nuova, 0);
    ASSERT_EQ(v->currentIndex().row(), nuova);
    qt_.messaggi.clear();
    c.clic(v, col);
    ASSERT_EQ(qt_.messaggi.size(), 1u);
    EXPECT_EQ(qt_.messaggi[0], "Valore della matricola obbligatorio");
    EXPECT_TRUE(g.InModifica());
    EXPECT_EQ(v->currentIndex().row(), nuova);
    EXPECT_EQ(selezionate(), std::set<int>{nuova});
    EXPECT_TRUE(g.SelBookmarks().empty());
    // Typed once the window, back from the message, has the keyboard on
    // the grid (keys sent meanwhile reach the view, not the editor the
    // first opens, and a letter there searches the rows).
    ASSERT_TRUE(AttendiAttiva(m));
    v->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(AttendiFuoco(v));
    Digita(v, c.matricola);
    Tasto(v, Qt::Key_Return);
    EXPECT_EQ(prova::Cella(g, nuova, "Matricola"), c.matricola);
    EXPECT_EQ(prova::Cella(g, 0, "Matricola"), kMatricola3);
    qt_.messaggi.clear();
    Barra(m.C("tolComlin"), "Salva");
    EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  }
  // The serials sort as their letters do: the three typed after the stock one.
  EXPECT_EQ(Elenco(elenco, {"Matricola"}), "QT-CELLA QT-DOPPIO QT-SELETTORE " + std::string(kMatricola3));
  FotoControllata(m, "matr-riga-rifiutata.png");
  m.ButtonComando("Chiudi");
}

}  // namespace
}  // namespace prova
