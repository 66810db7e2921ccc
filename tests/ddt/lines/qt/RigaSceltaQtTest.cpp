// The line picked with the mouse on the real line window: a click on a
// row's selector (the small box at the left of the row) or on one of its
// cells, while another line is current, then the command's key. Delete,
// cut and paste, copy and paste act on the line picked, and the lines are
// stored as the grid shows them, numbered 1..n, when the window closes.
// The batch/lot split (F12) splits the line picked, its copy right below.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>

#include <string>

#include "ddt/lines/NumeriProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmPartLottoDiv.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace prova {
namespace {

// A left click on the row selector of a row of the screen's grid.
void ClicSelettore(ui::Griglia& g, int riga) {
  auto* v = qobject_cast<QTableView*>(ui::BackendQt::Widget(g));
  ASSERT_NE(v, nullptr);
  v->scrollTo(v->model()->index(riga, 0));
  QHeaderView* h = v->verticalHeader();
  const int y = h->sectionViewportPosition(riga) + h->sectionSize(riga) / 2;
  ASSERT_GE(h->sectionViewportPosition(riga), 0) << "row " << riga;
  QWidget* w = h->viewport();
  const QPointF p(w->width() / 2.0, y), globale(w->mapToGlobal(QPoint(w->width() / 2, y)));
  QMouseEvent premi(QEvent::MouseButtonPress, p, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &premi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, p, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &lascia);
  LasciaLavorare();
}

class RigaSceltaQt : public SuQtConMsgCom<NumeriProva, BackendRisposte> {
 protected:
  // Five lines L1..L5, the window up on line 1.
  frmDDTDett& Apri() {
    Linee(5);
    frmDDTDett& d = Righe(kDdt);
    EXPECT_TRUE(AttendiAttiva(d));
    EXPECT_EQ(d.txt(10).Text(), "1");
    return d;
  }
  static void Alt(frmDDTDett& d, Qt::Key k, const char* testo) {
    Tasto(ui::BackendQt::Finestra(d), k, {.tasti = Qt::AltModifier, .testo = testo});
  }
  // "Chiudi" with its key: the lines stored, the window gone.
  void Chiudi(frmDDTDett& d) {
    Alt(d, Qt::Key_H, "h");
    ASSERT_TRUE(AttendiFinche([&] { return !d.Caricata(); }, "la finestra delle righe chiusa"));
  }
  std::string Memorizzate() {
    return Elenco("Select RigDet, Descrizione from DdtDett Where Anno = 2026 And NumRif = 3 Order By RigDet",
                  {"RigDet", "Descrizione"});
  }
};

TEST_F(RigaSceltaQt, ALinePickedByItsRowSelectorIsTheOneDeleted) {
  frmDDTDett& d = Apri();
  ClicSelettore(d.dbgRiga(), 3);
  // The line picked is current: the panel shows it.
  EXPECT_EQ(d.txt(10).Text(), "4");
  EXPECT_TRUE(ui::SalvaSchermata(d, FileSchermata("riga-scelta-selettore.png")));
  qt_.bottoni = {"Sì"};
  Alt(d, Qt::Key_C, "c");
  ASSERT_EQ(qt_.messaggi.size(), 1u);
  EXPECT_EQ(qt_.messaggi.front(), "Cancellare la riga?");
  EXPECT_EQ(Ordine(), "1:L1 2:L2 3:L3 4:L5");
  Chiudi(d);
  EXPECT_EQ(Memorizzate(), "1:L1 2:L2 3:L3 4:L5");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

TEST_F(RigaSceltaQt, ALineCutByItsRowSelectorIsPastedAboveTheCellClicked) {
  frmDDTDett& d = Apri();
  ClicSelettore(d.dbgRiga(), 3);
  Alt(d, Qt::Key_X, "x");
  EXPECT_EQ(Elenco("Select RigDet, CopiaTaglia from DdtDettApp Where NumRif = 3 And CopiaTaglia <> 0",
                   {"RigDet", "CopiaTaglia"}),
            "4:2");
  ClicRiga(d.dbgRiga(), 0);
  EXPECT_EQ(d.txt(10).Text(), "1");
  Alt(d, Qt::Key_W, "w");
  EXPECT_EQ(Ordine(), "1:L4 2:L1 3:L2 4:L3 5:L5");
  Chiudi(d);
  EXPECT_EQ(Memorizzate(), "1:L4 2:L1 3:L2 4:L3 5:L5");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

TEST_F(RigaSceltaQt, ALineCopiedByItsCellIsPastedAboveTheRowSelectorClicked) {
  frmDDTDett& d = Apri();
  ClicRiga(d.dbgRiga(), 2);
  EXPECT_EQ(d.txt(10).Text(), "3");
  Alt(d, Qt::Key_O, "o");
  ClicSelettore(d.dbgRiga(), 1);
  EXPECT_EQ(d.txt(10).Text(), "2");
  Alt(d, Qt::Key_W, "w");
  EXPECT_EQ(Ordine(), "1:L1 2:L3 3:L2 4:L3 5:L4 6:L5");
  Chiudi(d);
  EXPECT_EQ(Memorizzate(), "1:L1 2:L3 3:L2 4:L3 5:L4 6:L5");
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

TEST_F(RigaSceltaQt, F12SplitsTheLinePickedByItsRowSelectorAndTheCopyFollowsIt) {
  ParPers("DDT", "RicPartLotti", "S");
  Linee(5);
  Sql(std::string("Update DdtDett Set TipoRiga = 'A', Articolo = '") + dati::demo::kArticoloViti +
      "', Qta = 2 Where Anno = 2026 And NumRif = 3");
  frmDDTDett& d = Righe(kDdt);
  ASSERT_TRUE(AttendiAttiva(d));
  ASSERT_EQ(d.txt(10).Text(), "1");
  ClicSelettore(d.dbgRiga(), 3);
  EXPECT_EQ(d.txt(10).Text(), "4");
  Tasto(ui::BackendQt::Finestra(d), Qt::Key_F12);
  ASSERT_TRUE(AttendiFinche([&] { return d.mfrmPartLottoDiv && d.mfrmPartLottoDiv->Visible(); },
                            "la suddivisione per partita e lotto aperta"));
  frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
  EXPECT_EQ(f.osDescArt, "L4");
  Digita(f.txt(10), "P");
  Digita(f.txt(110), "A");
  Digita(f.txt(210), "1");
  Digita(f.txt(20), "P");
  Digita(f.txt(120), "B");
  Digita(f.txt(220), "1");
  EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata("riga-scelta-partite.png")));
  // The pairs never loaded are confirmed.
  qt_.bottoni = {"Sì", "Sì"};
  Clic(f.C("comOk"));
  ASSERT_TRUE(AttendiFinche([&] { return !d.mfrmPartLottoDiv && d.Enabled(); }, "la riga suddivisa"));
  EXPECT_EQ(Ordine(), "1:L1 2:L2 3:L3 4:L4 5:L4 6:L5");
  EXPECT_EQ(Elenco("Select RigDet, DescPers3 from DdtDettApp Where NumRif = 3 And DescPers3 Is Not Null Order By "
                   "RigDet",
                   {"RigDet", "DescPers3"}),
            "4:A 5:B");
  Chiudi(d);
  EXPECT_EQ(Memorizzate(), "1:L1 2:L2 3:L3 4:L4 5:L4 6:L5");
}

}  // namespace
}  // namespace prova
