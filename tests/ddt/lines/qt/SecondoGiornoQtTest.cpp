// The line window as a user met it on a working day, driven with the mouse
// and the keys on the screen, and what the screen and the working rows then
// hold: a drag over the grid's cells, the lots of a new DDT's first line, a
// return line.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include <string>
#include <vector>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmMovTracc.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace prova {
namespace {
using namespace dati::demo;

class SecondoGiornoQt : public SuQt<RigheProva, BackendRisposte> {
 protected:
  // The line window's own window, once the window manager made it active.
  static QWidget* Attiva(ui::Form& f) {
    QWidget* fin = ui::BackendQt::Finestra(f);
    EXPECT_NE(fin, nullptr);
    if (fin) {
      EXPECT_TRUE(AttendiAttiva(fin)) << f.Name();
    }
    return fin;
  }
  // One value of the working line of the DDT holding `articolo`.
  std::string Lavoro(long numRif, const std::string& articolo, const std::string& campo) {
    return Valore("Select * From DdtDettApp Where Anno = 2026 And NumRif = " + std::to_string(numRif) +
                      " And Articolo = '" + articolo + "'",
                  campo);
  }
};

// A press on a cell whose release comes only after the pointer slid to the
// grid's right edge (a hand that moved, a release that went to another
// window) leaves the grid where it was: the view on its first columns, the
// grid's column the one pressed; the next save of a line does not take the
// view to the last columns either.
TEST_F(SecondoGiornoQt, ADragOverTheCellsLeavesTheGridOnItsFirstColumns) {
  frmDDTDett& d = Righe(kDdtModificabile);
  QWidget* fin = Attiva(d);
  ASSERT_NE(fin, nullptr);
  QTableView* v = VistaRighe(d);
  ASSERT_NE(v, nullptr);
  ClicRiga(d.dbgRiga(), 1);
  ASSERT_TRUE(ColonnaInVista(d, "Articolo"));
  const int col = d.dbgRiga().Col();
  QWidget* w = v->viewport();
  const QPointF da(v->visualRect(v->model()->index(1, col)).center());
  QMouseEvent premi(QEvent::MouseButtonPress, da, w->mapToGlobal(da), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &premi);
  for (int passo = 1; passo <= 10; ++passo) {
    const QPointF a(da.x() + (w->width() - 2 - da.x()) * passo / 10, da.y());
    QMouseEvent muovi(QEvent::MouseMove, a, w->mapToGlobal(a), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &muovi);
    LasciaLavorare();
  }
  const QPointF a(w->width() - 2, da.y());
  QMouseEvent lascia(QEvent::MouseButtonRelease, a, w->mapToGlobal(a), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &lascia);
  LasciaLavorare();
  EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(d.dbgRiga().Col(), col);
  EXPECT_TRUE(ColonnaInVista(d, "Articolo"));

  // A descriptive line typed and saved with the keys.
  Tasto(fin, Qt::Key_N, Qt::AltModifier, "n");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  Tasto(fin, Qt::Key_F8);
  ASSERT_EQ(d.txt(18).Text(), "D");
  Digita(d.txt(425), "Consegna al piano terra");
  Tasto(fin, Qt::Key_S, Qt::AltModifier, "s");
  EXPECT_TRUE(AttendiFinche([&] { return d.ogLinPag().Stato() != 2 || d.txt(425).Text().empty(); }, "la riga descrittiva salvata"));
  EXPECT_EQ(Valore("Select Count(*) As N From DdtDettApp Where Anno = 2026 And NumRif = 3 And TipoRiga = 'D' "
                   "And NotaSopra = 'Consegna al piano terra'",
                   "N"),
            "1");
  EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(ColonnaInVista(d, "Articolo"));
  EXPECT_TRUE(ColonnaInVista(d, "_Descrizione"));
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// On a stored line Tab from the article follows the form's order to the
// description while the code stays as it was, and goes on to the quantity,
// as on a new line, once the code is changed: DDT 3's second line, a click
// in the article, Tab; then another code typed over it, Tab.
TEST_F(SecondoGiornoQt, TabFromAStoredLinesArticleReachesTheQuantityWhenTheCodeChanged) {
  frmDDTDett& d = Righe(kDdtModificabile);
  QWidget* fin = Attiva(d);
  ASSERT_NE(fin, nullptr);
  auto fuocoSu = [&](int n) { return QApplication::focusWidget() == ui::BackendQt::Widget(d.txt(n)); };
  // A click of the window system: the box takes the keyboard before the
  // press reaches it (an event sent by hand does not give it).
  auto clicArticolo = [&] {
    QWidget* w = ui::BackendQt::Widget(d.txt(20));
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::MouseFocusReason);
    Clic(w);
  };
  ASSERT_EQ(d.txt(20).Text(), kArticoloLotti);
  ClicRiga(d.dbgRiga(), 1);
  ASSERT_TRUE(AttendiFinche([&] { return d.txt(20).Text() == kArticoloPromo; }, "la seconda riga")) << d.txt(20).Text();
  ASSERT_EQ(d.ogLinPag().Stato(), 1);
  clicArticolo();
  ASSERT_TRUE(AttendiFinche([&] { return fuocoSu(20); }, "il fuoco sull'articolo"));
  Tasto(fin, Qt::Key_Tab);
  EXPECT_TRUE(AttendiFinche([&] { return fuocoSu(26); }, "il fuoco sulla descrizione"));
  clicArticolo();
  ASSERT_TRUE(AttendiFinche([&] { return fuocoSu(20); }, "il fuoco sull'articolo"));
  Tasto(fin, Qt::Key_A, Qt::ControlModifier);
  Digita(fin, kArticoloAcqua);
  Tasto(fin, Qt::Key_Tab);
  EXPECT_TRUE(AttendiFinche([&] { return fuocoSu(30); }, "il fuoco sulla quantità"));
  EXPECT_EQ(d.txt(20).Text(), kArticoloAcqua);
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// One arrow key moves one line, wherever the keyboard is: DDT 3's lines
// walked with Down and Up, PageDown and PageUp, with the focus in the grid
// (taken with a click on the first line) and in the quantity box; and Down
// and Up from the article box of the second line (the first line's article,
// a lot traced one, is closed). The panel and the grid's marked row follow
// the line the page stands on, and the keyboard stays where it was.
TEST_F(SecondoGiornoQt, AnArrowKeyMovesOneLineFromTheGridAndFromABox) {
  struct Passo {
    int key;
    int riga;  // the line the page is on after the key
  };
  frmDDTDett& d = Righe(kDdtModificabile);
  QWidget* fin = Attiva(d);
  ASSERT_NE(fin, nullptr);
  QTableView* v = VistaRighe(d);
  ASSERT_NE(v, nullptr);
  const int ultima = v->model()->rowCount() - 1;
  ASSERT_GE(ultima, 2);
  std::vector<std::string> articoli;
  for (int r = 0; r <= ultima; ++r) articoli.push_back(vb::Trim(Cella(d.dbgRiga(), r, "Articolo")));
  ASSERT_EQ(articoli[0], kArticoloLotti);
  ASSERT_EQ(articoli[1], kArticoloPromo);
  const std::vector<Passo> tutti = {{Qt::Key_Down, 1},   {Qt::Key_Down, 2},     {Qt::Key_Up, 1},
                                    {Qt::Key_Up, 0},     {Qt::Key_PageDown, ultima}, {Qt::Key_Up, ultima - 1},
                                    {Qt::Key_PageUp, 0}, {Qt::Key_Down, 1}};
  struct Caso {
    const char* nome;
    QWidget* dove;
    int primaRiga;
    std::vector<Passo> passi;
  };
  const std::vector<Caso> casi = {
      {"grid", v, 0, tutti},
      {"quantity", ui::BackendQt::Widget(d.txt(30)), 0, tutti},
      {"article", ui::BackendQt::Widget(d.txt(20)), 1, {{Qt::Key_Down, 2}, {Qt::Key_Up, 1}}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NE(caso.dove, nullptr);
    // The line clicked on the grid, then the widget; a click of the window
    // system: the widget takes the keyboard before the press reaches it (an
    // event sent by hand does not give it).
    v->setFocus(Qt::MouseFocusReason);
    ClicRiga(d.dbgRiga(), caso.primaRiga);
    ASSERT_TRUE(AttendiFinche([&] { return d.txt(20).Text() == articoli[caso.primaRiga]; }, "la riga cliccata"))
        << d.txt(20).Text();
    if (caso.dove != v) {
      caso.dove->setFocus(Qt::MouseFocusReason);
      Clic(caso.dove);
    }
    ASSERT_TRUE(AttendiFinche([&] { return QApplication::focusWidget() == caso.dove; }, "il fuoco dove cliccato"));
    for (size_t i = 0; i < caso.passi.size(); ++i) {
      const Passo& p = caso.passi[i];
      SCOPED_TRACE("key " + std::to_string(i + 1));
      Tasto(fin, p.key);
      ASSERT_TRUE(AttendiFinche([&] { return d.txt(20).Text() == articoli[p.riga]; }, "la riga " + std::to_string(p.riga)))
          << d.txt(20).Text();
      EXPECT_EQ(d.ogLinPag().Recordset()->AbsolutePosition(), p.riga);
      EXPECT_EQ(v->currentIndex().row(), p.riga);
      EXPECT_EQ(QApplication::focusWidget(), caso.dove);
    }
    EXPECT_EQ(d.ogLinPag().Stato(), 1);
    EXPECT_TRUE(vb::TestoOVuoto(d.ogLinPag().VarDati()).empty());
  }
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A new DDT saved from the header opens its lines on a new line; a line of
// the oil (lot traced) typed and saved there, Up takes the user back to it
// and "(Z) Gestione lotti" is there for it: Alt+Z opens "Dati
// tracciabilità" on that line.
TEST_F(SecondoGiornoQt, TheLotsOfANewDdtsFirstLineOpenWithAltZ) {
  frmDdtTest& f = Testata();
  ASSERT_EQ(f.oiLoadOk(), 1);
  QWidget* fin = Attiva(f);
  ASSERT_NE(fin, nullptr);
  Digita(f.txt(10), "0");
  Tasto(fin, Qt::Key_R, Qt::AltModifier, "r");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
  Digita(f.txt(40), kDocDdt);
  Tasto(fin, Qt::Key_Tab);
  Digita(f.txt(80), kContoCliente1);
  Tasto(fin, Qt::Key_Tab);
  Tasto(fin, Qt::Key_S, Qt::AltModifier, "s");
  ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << ::testing::PrintToString(qt_.messaggi);
  frmDDTDett& d = frmDDTDett::Istanza();
  Tick(d);
  QWidget* fd = Attiva(d);
  ASSERT_NE(fd, nullptr);
  const std::string numero = d.osNumRif;
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  Digita(fd, kArticoloLotti);
  Tasto(fd, Qt::Key_Tab);
  Digita(fd, "1");
  Tasto(fd, Qt::Key_S, Qt::AltModifier, "s");
  ASSERT_EQ(Lavoro(std::stol(numero), kArticoloLotti, "Qta"), "1");
  if (d.FormTracc() && d.FormTracc()->Caricata()) {
    // (a lot window opened by the save itself is left as it came)
    EXPECT_TRUE(d.FormTracc()->Unload());
    EXPECT_TRUE(AttendiFinche([&] { return d.Enabled(); }, "la finestra delle righe di nuovo abilitata"));
  }
  Tasto(fd, Qt::Key_Up);
  ASSERT_EQ(d.ogLinPag().Stato(), 1);
  ASSERT_EQ(d.txt(20).Text(), kArticoloLotti);
  const ui::Elemento& tracc = d.tolLinPag().Elem("Tracc");
  EXPECT_TRUE(tracc.Visible && tracc.Enabled);
  Tasto(fd, Qt::Key_Z, Qt::AltModifier, "z");
  frmMovTracc* t = d.FormTracc();
  ASSERT_TRUE(t && t->Caricata());
  EXPECT_EQ(t->Caption(), "Dati tracciabilità - " + G().gsDescAzie);
  EXPECT_EQ(t->osArticolo, kArticoloLotti);
  EXPECT_TRUE(t->Unload());
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A return line: the quantity typed below 0 offers no packages (packages
// are never negative), and the line saves as offered, its quantity stored.
// Packages typed below 0 are refused with a message that names the field.
TEST_F(SecondoGiornoQt, AReturnLineSavesAsOfferedAndABadNumberIsNamed) {
  frmDDTDett& d = Righe(kDdtModificabile);
  QWidget* fin = Attiva(d);
  ASSERT_NE(fin, nullptr);
  Tasto(fin, Qt::Key_N, Qt::AltModifier, "n");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  Digita(d.txt(20), kArticoloViti);
  Tasto(fin, Qt::Key_Tab);
  Digita(d.txt(30), "-2");
  Tasto(fin, Qt::Key_Tab);
  EXPECT_EQ(d.txt(40).Text(), "");
  Tasto(fin, Qt::Key_S, Qt::AltModifier, "s");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(Lavoro(3, kArticoloViti, "Qta"), "-2");

  // Packages typed below 0 by hand.
  Tasto(fin, Qt::Key_N, Qt::AltModifier, "n");
  ASSERT_EQ(d.ogLinPag().Stato(), 2);
  Digita(d.txt(20), kArticoloAcqua);
  Tasto(fin, Qt::Key_Tab);
  Digita(d.txt(30), "4");
  Riscrivi(d.txt(40), "-1");
  Tasto(fin, Qt::Key_Tab);
  qt_.messaggi.clear();
  Tasto(fin, Qt::Key_S, Qt::AltModifier, "s");
  ASSERT_FALSE(qt_.messaggi.empty());
  EXPECT_EQ(qt_.messaggi.front(), "Campo numerico: valore non valido\r\nCampo: Colli");
  EXPECT_EQ(d.ogLinPag().Stato(), 2);
  EXPECT_EQ(Lavoro(3, kArticoloAcqua, "Qta"), "<nessuna riga>");
}

}  // namespace
}  // namespace prova
