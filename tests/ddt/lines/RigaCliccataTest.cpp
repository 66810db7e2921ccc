// A click on a grid row while the panel's line holds changes goes the way
// of the keys: the page asks about the line, saves it on its own row or
// drops it, and shows the row clicked; the grid and the panel never show
// two different lines. A new line the user only passed through is no
// change.
#include <gtest/gtest.h>

#include <string>

#include "ddt/lines/RigheProva.h"
#include "platform/dati/Recordset.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class RigaCliccata : public RigheProva {
 protected:
  // The panel shows the grid's current row.
  static void Allineate(frmDDTDett& d, const char* passo) {
    auto& p = d.ogLinPag();
    dati::Recordset* rs = p.Recordset();
    ASSERT_TRUE(rs && !rs->NessunaCorrente()) << passo;
    EXPECT_EQ(p.Stato(), 1) << passo;
    EXPECT_EQ(d.txt(10).Text(), vb::TestoOVuoto(rs->Leggi("DdtDettApp.RigDet"))) << passo;
    EXPECT_EQ(d.txt(20).Text(), vb::TestoOVuoto(rs->Leggi("DdtDettApp.Articolo"))) << passo;
    EXPECT_EQ(p.VarDati().ToString(), "") << passo;
  }
  // The user clicks the row at that place of the grid.
  static void Clic(frmDDTDett& d, long riga) {
    d.dbgRiga().VaiARiga(riga);
    Tick(d);
  }
  static void Scrivi(frmDDTDett& d, int n, const std::string& testo) {
    ui::utente::Fuoco(d.txt(n));
    d.txt(n).SetText(testo);
    ui::utente::Fuoco(d.txt(n == 30 ? 60 : 30));
  }
  std::string Qta(int rigDet) {
    return Valore("Select Qta from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigDet = " + std::to_string(rigDet),
                  "Qta");
  }
  bool Chiesto() const { return MessaggioCon("La riga è stata modificata. Salvare le modifiche?"); }
};

TEST_F(RigaCliccata, AChangedStoredLineIsSavedOnItsOwnRowWhenAnotherIsClicked) {
  frmDDTDett& d = Righe(kDdtModificabile);
  const std::string righe = Lavoro(kDdtModificabile), qta3 = Qta(3);
  Scrivi(d, 30, "77");
  risposteBox_ = {vb::vbYes};
  messaggi_.clear();
  Clic(d, 2);
  EXPECT_TRUE(Chiesto());
  EXPECT_FALSE(MessaggioCon("chiave è duplicata"));
  Allineate(d, "saved");
  EXPECT_EQ(d.txt(10).Text(), "3");
  EXPECT_EQ(Qta(1), "77");
  EXPECT_EQ(Qta(3), qta3);
  EXPECT_EQ(Lavoro(kDdtModificabile), righe);
}

TEST_F(RigaCliccata, AChangedStoredLineIsDroppedOrKeptAsTheUserAnswers) {
  frmDDTDett& d = Righe(kDdtModificabile);
  const std::string qta1 = Qta(1);
  Scrivi(d, 30, "77");
  // "Annulla": the line stays on the panel with its change, the grid on it.
  risposteBox_ = {vb::vbCancel};
  messaggi_.clear();
  Clic(d, 2);
  EXPECT_TRUE(Chiesto());
  EXPECT_EQ(d.txt(10).Text(), "1");
  EXPECT_EQ(d.txt(30).Text(), "77");
  EXPECT_EQ(d.ogLinPag().Recordset()->AbsolutePosition(), 0);
  // "No": dropped, the row clicked shown.
  risposteBox_ = {vb::vbNo};
  Clic(d, 1);
  Allineate(d, "dropped");
  EXPECT_EQ(d.txt(10).Text(), "2");
  EXPECT_EQ(Qta(1), qta1);
  // A save the hooks refuse keeps the line where it is.
  Scrivi(d, 20, "NER");
  risposteBox_ = {vb::vbYes};
  messaggi_.clear();
  Clic(d, 0);
  EXPECT_TRUE(MessaggioCon("Codice Articolo non valido"));
  EXPECT_EQ(d.txt(10).Text(), "2");
  EXPECT_EQ(d.ogLinPag().Recordset()->AbsolutePosition(), 1);
}

TEST_F(RigaCliccata, ATypedNewLineIsAskedAboutAndStoredWhenAnotherRowIsClicked) {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  Tick(d);
  ASSERT_EQ(p.Stato(), 2);
  Scrivi(d, 20, kArticoloViti);
  Scrivi(d, 30, "5");
  risposteBox_ = {vb::vbYes};
  messaggi_.clear();
  Clic(d, 2);
  EXPECT_TRUE(Chiesto());
  Allineate(d, "stored");
  EXPECT_EQ(d.txt(10).Text(), "3");
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:VITE0410");

  // The grid still marks the row it was on when the new line began: a
  // click on another cell of that row leaves the new line the same way.
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  Tick(d);
  Scrivi(d, 20, kArticoloViti);
  Scrivi(d, 30, "6");
  risposteBox_ = {vb::vbYes};
  messaggi_.clear();
  d.dbgRiga().SetCol(d.dbgRiga().Col() == 3 ? 4 : 3);
  Tick(d);
  EXPECT_TRUE(Chiesto());
  Allineate(d, "stored from a cell");
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:VITE0410 5:6:VITE0410");

  // Typed again and dropped.
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  Tick(d);
  Scrivi(d, 20, kArticoloViti);
  risposteBox_ = {vb::vbNo};
  Clic(d, 0);
  Allineate(d, "dropped");
  EXPECT_EQ(d.txt(10).Text(), "1");
  EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01 4:5:VITE0410 5:6:VITE0410");
}

// After a stored article line the new line is empty; the user clicks into
// its article and out again, then on another row: nothing is asked,
// nothing is left of a "manual article", and the window closes at once.
TEST_F(RigaCliccata, ANewLineOnlyPassedThroughIsNoChange) {
  frmDDTDett& d = Righe(kDdtModificabile);
  auto& p = d.ogLinPag();
  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  Tick(d);
  ui::utente::Fuoco(d.txt(20));
  ui::utente::Fuoco(d.txt(30));
  EXPECT_EQ(p.Stato(), 2);
  EXPECT_EQ(p.VarDati().ToString(), "");
  messaggi_.clear();
  Clic(d, 1);
  EXPECT_FALSE(Chiesto());
  Allineate(d, "moved");
  EXPECT_FALSE(d.label1(26).Visible());

  ASSERT_EQ(d.ButtonComando("Nuovo").ToString(), "");
  Tick(d);
  ui::utente::Fuoco(d.txt(20));
  ui::utente::Fuoco(d.txt(30));
  messaggi_.clear();
  d.ButtonComando("Chiudi");
  EXPECT_FALSE(Chiesto());
  EXPECT_FALSE(d.Caricata());
  EXPECT_EQ(Valore("Select Count(*) as N from DdtDett Where Anno = 2026 And NumRif = 3", "N"), "3");
}

// "Annulla" to the question of a row clicked leaves nothing of the click:
// the line being edited stays current with its change, and the rows
// selected are those of before (the grid's and the page's, which
// "Cancella" would take).
TEST_F(RigaCliccata, AnsweredAnnullaTheClickLeavesTheSelectionOfBefore) {
  frmDDTDett& d = Righe(kDdtModificabile);
  ui::Griglia& g = d.dbgRiga();
  struct Caso {
    const char* nome;
    bool primaScelta;  // line 1 picked by its row selector before the change
    void (*clic)(ui::Griglia&);
  };
  const Caso casi[] = {
      {"selettore", false, [](ui::Griglia& gr) { ui::utente::ClicSelettore(gr, 2); }},
      {"selettore dopo la riga scelta", true, [](ui::Griglia& gr) { ui::utente::ClicSelettore(gr, 2); }},
      {"ctrl", true, [](ui::Griglia& gr) { ui::utente::ClicSelettore(gr, 2, ui::vbCtrlMask); }},
      {"cella", true, [](ui::Griglia& gr) { ui::utente::ClicCella(gr, 2, gr.Col()); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(g.CambiaSelezione({}));
    if (c.primaScelta) ui::utente::ClicSelettore(g, 0);
    const std::vector<std::string> prima = g.SelBookmarks();
    ASSERT_EQ(prima.size(), c.primaScelta ? 1u : 0u);
    Scrivi(d, 30, "77");
    risposteBox_ = {vb::vbCancel};
    messaggi_.clear();
    c.clic(g);
    Tick(d);
    EXPECT_TRUE(Chiesto());
    EXPECT_EQ(d.txt(10).Text(), "1");
    EXPECT_EQ(d.txt(30).Text(), "77");
    EXPECT_EQ(d.ogLinPag().Recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(g.SelBookmarks(), prima);
    EXPECT_EQ(d.ogLinPag().SelBookmarks(), prima);
    // The change dropped for the next case.
    risposteBox_ = {vb::vbYes};
    d.ButtonComando("Annulla");
    Allineate(d, c.nome);
  }
}

}  // namespace
}  // namespace prova
