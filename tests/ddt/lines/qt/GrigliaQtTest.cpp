// The line grid on the screen (Qt, offscreen): a grid the user took to its
// right-hand columns opens again on its first ones, "Articolo" and
// "_Descrizione" in view.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/UtenteQt.h"

namespace prova {
namespace {
using namespace dati::demo;

class GrigliaQt : public RigheProva {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    RigheProva::SetUp();
    ui::ImpostaBackend(&qt_);
  }
  void TearDown() override {
    RigheProva::TearDown();
    ui::ImpostaBackend(nullptr);
  }
  static QTableView* Vista(frmDDTDett& d) { return qobject_cast<QTableView*>(ui::BackendQt::Widget(d.dbgRiga())); }
  // The column of that field shows, whole, inside the grid's view.
  static bool InVista(frmDDTDett& d, const std::string& campo) {
    QTableView* v = Vista(d);
    ui::Griglia& g = d.dbgRiga();
    for (int c = 0; c < g.NumColonne(); ++c)
      if (vb::UgualeTesto(g.Colonna(c).DataField, campo)) {
        if (v->isColumnHidden(c)) return false;
        const int x = v->columnViewportPosition(c);
        return x >= 0 && x + v->columnWidth(c) <= v->viewport()->width();
      }
    return false;
  }
  BackendQtProva qt_;
};

TEST_F(GrigliaQt, AGridLeftOnItsLastColumnsOpensAgainOnItsFirst) {
  frmDDTDett& d = Righe(kDdtModificabile);
  Attendi();
  QTableView* v = Vista(d);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(InVista(d, "Articolo"));
  // A click on the last shown column of the first row.
  int ultima = v->model()->columnCount() - 1;
  while (ultima > 0 && v->isColumnHidden(ultima)) --ultima;
  const QModelIndex i = v->model()->index(0, ultima);
  v->scrollTo(i);
  Attendi();
  const QRect r = v->visualRect(i);
  const QPointF p(r.center()), globale(v->viewport()->mapToGlobal(r.center()));
  QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v->viewport(), &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(v->viewport(), &lascia);
  Attendi();
  ASSERT_EQ(d.dbgRiga().Col(), ultima);
  ASSERT_GT(v->horizontalScrollBar()->value(), 0);
  ASSERT_FALSE(InVista(d, "Articolo"));

  Barra(d.tolLinPag(), "Chiudi");
  ASSERT_FALSE(d.Caricata()) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  f_->ButtonComando("Dettaglio");
  ASSERT_TRUE(d.Caricata());
  Tick(d);
  Attendi();
  v = Vista(d);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(InVista(d, "Articolo"));
  EXPECT_TRUE(InVista(d, "_Descrizione"));
  const std::string png = FileSchermata("righe-riaperte.png");
  ASSERT_TRUE(ui::SalvaSchermata(d, png));
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

}  // namespace
}  // namespace prova
