// The lot windows on the desktop, driven with the mouse: a row picked by a
// click on its row selector or on one of its cells, while another row is
// current, is the row the window's command then takes ("Cancella" of the
// lot rows, the double click of the lot selection, "Duplica" of the
// supplier's lots; the batch/lot pairs are in PartLottiQtTest.cpp); the
// changes of the lot row left are asked about first.
// "Dati tracciabilità" also opens with the keyboard on its rows, and a
// click on its document panel leaves the keyboard there.
#include <QWidget>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/FrmEleLottiForn.h"
#include "lots/frmMovTracc.h"
#include "lots/frmTraccSel.h"
#include "lots/qt/MouseQt.h"
#include "platform/dati/DittaDemo_Lotti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Griglia.h"
#include "support/Letture.h"

namespace prova {
namespace {
using namespace dati::demo;

using mouse::Cella;
using mouse::Riga;
using mouse::Selettore;

class RigaCliccataQt : public SuQtConMsgCom<RigheProva, BackendRisposte> {
 protected:
  void SetUp() override {
    SuQtConMsgCom::SetUp();
    AnnoMagazzino();
  }
  // "Dati tracciabilità" of the oil line of DDT 3 (its row of lot 1, and
  // one of lot 2 with `dueLotti`), up and holding the keyboard.
  frmMovTracc& Tracc(bool dueLotti = false) {
    frmDDTDett& d = Righe(kDdtModificabile);
    if (dueLotti) RigaLotto(kLotto2, 1);
    d.osModVisLotti = "P";
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    EXPECT_TRUE(AttendiAttiva(*f));
    return *f;
  }
  // A lot row of the oil line in the working table.
  void RigaLotto(const char* lotto, int qta) {
    Sql(std::string("Insert Into DdtRintracciaApp (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor,"
                    " ContoCliFor, Lotto, NrProgLotto, Qta, TipOpe) Values (2026, 3, 1, '") +
        kArticoloLotti + "', '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" + kFornitore2 + "', '" +
        lotto + "', 1, " + std::to_string(qta) + ", 'S')");
  }
  std::string Lotti() {
    return Elenco(*db_, conn_, "Select Lotto from DdtRintracciaApp Where Anno = 2026 And NumReg = 3 Order By Lotto",
                  {"Lotto"});
  }
};

TEST_F(RigaCliccataQt, TheLotWindowOpensWithTheKeyboardOnItsRows) {
  frmMovTracc& f = Tracc();
  QWidget* fornitore = ui::BackendQt::Widget(f.txt(46));
  ASSERT_TRUE(AttendiFuoco(fornitore));
  EXPECT_EQ(f.ActiveControl(), &f.txt(46));
  // A click on the document panel: the keyboard stays on the row.
  QWidget* pannello = ui::BackendQt::Widget(f.C("picFisso"));
  ASSERT_NE(pannello, nullptr);
  pannello->setFocus(Qt::MouseFocusReason);
  LasciaLavorare();
  EXPECT_TRUE(AttendiFuoco(fornitore));
  EXPECT_EQ(f.ActiveControl(), &f.txt(46));
  f.obTracQtaDivBloc = false;
  EXPECT_TRUE(f.Unload());
}

// "Cancella" of the toolbar takes the lot row picked: by its row selector,
// then by one of its cells, each while the other row is current.
TEST_F(RigaCliccataQt, CancellaTakesTheLotRowPicked) {
  frmMovTracc& f = Tracc(true);
  auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  int lotto = 0;  // the grid's column of the lot
  while (lotto < g.NumColonne() && !vb::UgualeTesto(g.Colonna(lotto).DataField, "Lotto")) ++lotto;
  ASSERT_LT(lotto, g.NumColonne());
  struct Caso {
    bool selettore;
    const char* scelto;
    const char* altro;
  } casi[] = {{true, kLotto1, kLotto2}, {false, kLotto2, kLotto1}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.selettore ? "row selector" : "cell");
    // the row the case before deleted, back
    for (const char* l : {kLotto1, kLotto2})
      if (Lotti().find(l) == std::string::npos) {
        RigaLotto(l, 1);
        Barra(f.C("tolLinPag"), "Aggiorna");
      }
    ASSERT_EQ(Lotti(), std::string(kLotto1) + " " + kLotto2);
    Cella(g, Riga(g, lotto, c.altro), lotto);
    ASSERT_EQ(f.txt(30).Text(), c.altro);
    if (c.selettore) Selettore(g, Riga(g, lotto, c.scelto));
    else Cella(g, Riga(g, lotto, c.scelto), lotto);
    EXPECT_EQ(f.txt(30).Text(), c.scelto);
    qt_.messaggi.clear();
    qt_.bottoni = {"Sì"};
    Barra(f.C("tolLinPag"), "Cancella");
    EXPECT_EQ(vb::Join(qt_.messaggi, " / "), "Cancellare la riga?");
    EXPECT_EQ(Lotti(), c.altro);
  }
  f.obTracQtaDivBloc = false;
  EXPECT_TRUE(f.Unload());
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// Lot 1's quantity typed, then lot 2 picked by its row selector: the
// question about lot 1 comes as soon as the click is over, "No" gives it
// up and shows lot 2, which "Cancella" then takes.
TEST_F(RigaCliccataQt, AClickOnAnotherRowAsksAboutTheChangesFirst) {
  frmMovTracc& f = Tracc(true);
  auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  ASSERT_EQ(f.txt(30).Text(), kLotto1);
  Digita(f.txt(50), "3");
  ASSERT_EQ(f.txt(50).Text(), "3");
  qt_.messaggi.clear();
  qt_.bottoni = {"No"};
  Selettore(g, 1);
  EXPECT_EQ(vb::Join(qt_.messaggi, " / "), "La riga è stata modificata. Salvare le modifiche?");
  EXPECT_EQ(f.txt(30).Text(), kLotto2);
  qt_.messaggi.clear();
  qt_.bottoni = {"Sì"};
  Barra(f.C("tolLinPag"), "Cancella");
  EXPECT_EQ(vb::Join(qt_.messaggi, " / "), "Cancellare la riga?");
  EXPECT_EQ(Elenco(*db_, conn_, "Select Lotto, Qta from DdtRintracciaApp Where Anno = 2026 And NumReg = 3",
                   {"Lotto", "Qta"}),
            std::string(kLotto1) + ":6");
  f.obTracQtaDivBloc = false;
  EXPECT_TRUE(f.Unload());
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

// A double click on a lot of the selection that is not the current row
// gives that lot what the line still misses. Closed, the selection gives
// the keyboard back where it was.
TEST_F(RigaCliccataQt, ADoubleClickTopsUpTheLotClicked) {
  constexpr int kColLotto = 2, kColQta = 6;
  frmMovTracc& t = Tracc();
  t.odQtaTot = 10;  // 6 on lot 1: 4 missing
  t.ButtonComando("SelLotti");
  ASSERT_TRUE(t.FormSel() && t.FormSel()->Caricata());
  frmTraccSel& s = *t.FormSel();
  ASSERT_TRUE(AttendiAttiva(s));
  auto& g = static_cast<ui::Griglia&>(s.C("dbgLista"));
  const int uno = Riga(g, kColLotto, kLotto1), due = Riga(g, kColLotto, kLotto2);
  ASSERT_GE(uno, 0);
  ASSERT_GE(due, 0);
  Cella(g, uno, kColLotto);
  Cella(g, due, kColLotto, true);
  EXPECT_DOUBLE_EQ(vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(g.TestoCella(due, kColQta))), 4);
  EXPECT_DOUBLE_EQ(vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(g.TestoCella(uno, kColQta))), 6);
  EXPECT_NEAR(s.mdQtaMancante, 0, 1e-9);
  qt_.bottoni = {"Ok"};
  prova::Clic(s.C("ComAnnulla"));
  ASSERT_TRUE(AttendiFinche([&] { return !s.Caricata(); }, "la selezione chiusa"));
  EXPECT_TRUE(t.Enabled());
  // the keyboard back on the supplier
  ASSERT_TRUE(AttendiAttiva(t));
  EXPECT_TRUE(AttendiFuoco(ui::BackendQt::Widget(t.txt(46))));
  EXPECT_EQ(t.ActiveControl(), &t.txt(46));
}

// "Duplica" takes the supplier's lot picked, by its row selector or by a
// cell, the first row current: the lot row of the line gets it, and the
// keyboard is back where it was.
TEST_F(RigaCliccataQt, DuplicaTakesTheSuppliersLotPicked) {
  frmMovTracc& t = Tracc();
  for (const bool selettore : {true, false}) {
    SCOPED_TRACE(selettore ? "row selector" : "cell");
    // the cheese's second lot, or the oil's own lot 2 (reopened)
    const char* lotto = selettore ? kLottoForm2 : kLotto2;
    qt_.messaggi.clear();
    t.ComHlp_Click(45);
    ASSERT_TRUE(t.FormEleForn() && t.FormEleForn()->Caricata()) << vb::Join(qt_.messaggi, " / ");
    FrmEleLottiForn& e = *t.FormEleForn();
    ASSERT_TRUE(AttendiAttiva(e));
    auto& g = static_cast<ui::Griglia&>(e.C("dbgRiga"));
    const int riga = Riga(g, 1, lotto);
    ASSERT_GT(riga, 0);
    ASSERT_EQ(g.Row(), 0);
    if (selettore) Selettore(g, riga);
    else Cella(g, riga, 1);
    prova::Clic(e.C("ComDuplica"));
    ASSERT_TRUE(AttendiFinche([&] { return !e.Caricata(); }, "la duplicazione chiusa"));
    EXPECT_EQ(t.txt(30).Text(), lotto);
    EXPECT_EQ(Valore(std::string("Select Chiuso from Lotti Where Articolo = '") + kArticoloLotti +
                         "' And Lotto = '" + lotto + "'",
                     "Chiuso"),
              "A");
    // the keyboard back on the supplier, never on the document's boxes
    ASSERT_TRUE(AttendiAttiva(t));
    EXPECT_TRUE(AttendiFuoco(ui::BackendQt::Widget(t.txt(46))));
    EXPECT_EQ(t.ActiveControl(), &t.txt(46));
    EXPECT_NE(t.txt(46).BackColor(), G().glColoreErrore);
  }
  qt_.bottoni = {"Sì"};  // the lot typed on the row given up
  t.ButtonComando("Annulla");
  t.obTracQtaDivBloc = false;
  EXPECT_TRUE(t.Unload());
}

}  // namespace
}  // namespace prova
