// The DDT list on the screen (Qt, offscreen) under the user's mouse: a click
// on a heading sorts, a dragged column edge keeps its width, neither chooses
// a DDT; with "LisSpostaCurs" the current row is the one under the pointer.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include "ddt/header/ListaProva.h"
#include "ddt/header/qt/QtTestata.h"

namespace {

class ListaGestiQt : public prova::SuQt<prova::ListaProva> {
 protected:
  static void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton b, Qt::MouseButtons tenuti) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), b, tenuti, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  static void Clic(QWidget* w, QPoint p) {
    Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }

  QTableView* Vista() {
    l_->Show();
    EXPECT_TRUE(prova::AttendiEsposta(*l_));
    auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(l_->dbgRiga()));
    EXPECT_NE(v, nullptr);
    return v;
  }
};

TEST_F(ListaGestiQt, AHeadingClickSortsInsteadOfChoosingTheDdt) {
  Lista();
  ASSERT_EQ(Cerca(), (std::vector<long>{1, 2, 3, 4}));
  QTableView* v = Vista();
  ASSERT_NE(v, nullptr);
  QHeaderView* h = v->horizontalHeader();
  // The number: the year column is never shown.
  const int col = l_->ColonnaChiave(2);
  const QPoint centro(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
  Clic(h->viewport(), centro);
  prova::LasciaLavorare();
  Clic(h->viewport(), centro);  // the same heading again: descending
  prova::LasciaLavorare();
  EXPECT_EQ(Elenco(), (std::vector<long>{4, 3, 2, 1}));
  EXPECT_TRUE(barra_.mostrati.empty());
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  // A click on a row still chooses it.
  const QRect riga = v->visualRect(v->model()->index(1, col));
  Clic(v->viewport(), riga.center());
  prova::LasciaLavorare();
  EXPECT_EQ(barra_.mostrati, (std::vector<std::string>{"Anno=2026,NumRif=3"}));
}

TEST_F(ListaGestiQt, ADraggedColumnEdgeKeepsItsWidthAndChoosesNothing) {
  Lista();
  Cerca();
  QTableView* v = Vista();
  ASSERT_NE(v, nullptr);
  QHeaderView* h = v->horizontalHeader();
  // The number: the year column is never shown.
  const int col = l_->ColonnaChiave(2);
  const int larga = h->sectionSize(col);
  const int bordo = h->sectionViewportPosition(col) + larga - 1;
  const int y = h->height() / 2;
  Mouse(h->viewport(), QEvent::MouseButtonPress, {bordo, y}, Qt::LeftButton, Qt::LeftButton);
  Mouse(h->viewport(), QEvent::MouseMove, {bordo + 40, y}, Qt::NoButton, Qt::LeftButton);
  Mouse(h->viewport(), QEvent::MouseButtonRelease, {bordo + 40, y}, Qt::LeftButton, Qt::NoButton);
  prova::LasciaLavorare();
  ASSERT_EQ(h->sectionSize(col), larga + 40);
  EXPECT_EQ(l_->dbgRiga().Colonna(col).Width, (larga + 40) * ui::Screen().TwipsPerPixelX);
  EXPECT_TRUE(barra_.mostrati.empty());
  EXPECT_EQ(Elenco(), (std::vector<long>{1, 2, 3, 4}));
}

TEST_F(ListaGestiQt, TheRowUnderThePointerBecomesCurrentWhenAsked) {
  Lista();
  Cerca();
  QTableView* v = Vista();
  ASSERT_NE(v, nullptr);
  const QPoint terza = v->visualRect(v->model()->index(2, 1)).center();
  Mouse(v->viewport(), QEvent::MouseMove, terza, Qt::NoButton, Qt::NoButton);
  prova::LasciaLavorare();
  EXPECT_EQ(l_->C("txtRiga").Text(), "1 / 4");
  G().gbLisSpostaCurs = true;
  Mouse(v->viewport(), QEvent::MouseMove, terza, Qt::NoButton, Qt::NoButton);
  prova::LasciaLavorare();
  EXPECT_EQ(l_->C("txtRiga").Text(), "3 / 4");
  // Over the headings the row stays.
  QHeaderView* h = v->horizontalHeader();
  Mouse(h->viewport(), QEvent::MouseMove, {10, h->height() / 2}, Qt::NoButton, Qt::NoButton);
  prova::LasciaLavorare();
  EXPECT_EQ(l_->C("txtRiga").Text(), "3 / 4");
  EXPECT_TRUE(barra_.mostrati.empty());
}

// Each way of the mouse on a row (its row selector, a cell, a double click
// on a cell) chooses the DDT of the row clicked, whichever row was current;
// the toolbar's "Seleziona" then chooses that row again.
TEST_F(ListaGestiQt, EveryMouseWayOnARowChoosesTheDdtOfThatRow) {
  Lista();
  ASSERT_EQ(Cerca(), (std::vector<long>{1, 2, 3, 4}));
  QTableView* v = Vista();
  ASSERT_NE(v, nullptr);
  const int col = l_->ColonnaChiave(2);
  QHeaderView* h = v->verticalHeader();
  struct Caso {
    const char* nome;
    int riga;
    int modo;  // 0 row selector, 1 cell, 2 double click
  };
  const Caso casi[] = {{"selettore", 2, 0}, {"cella", 1, 1}, {"doppio clic", 3, 2}, {"selettore dopo", 0, 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    barra_.mostrati.clear();
    if (c.modo == 0) {
      Clic(h->viewport(), QPoint(h->width() / 2, h->sectionViewportPosition(c.riga) + h->sectionSize(c.riga) / 2));
    } else {
      const QPoint p = v->visualRect(v->model()->index(c.riga, col)).center();
      Clic(v->viewport(), p);
      if (c.modo == 2) {
        Mouse(v->viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(v->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
      }
    }
    prova::LasciaLavorare();
    const std::string atteso = "Anno=2026,NumRif=" + std::to_string(c.riga + 1);
    ASSERT_FALSE(barra_.mostrati.empty());
    EXPECT_EQ(barra_.mostrati.back(), atteso);
    EXPECT_EQ(l_->C("txtRiga").Text(), std::to_string(c.riga + 1) + " / 4");
    barra_.mostrati.clear();
    l_->ButtonComando("Seleziona");
    prova::LasciaLavorare();
    ASSERT_FALSE(barra_.mostrati.empty());
    EXPECT_EQ(barra_.mostrati.back(), atteso);
  }
}

}  // namespace
