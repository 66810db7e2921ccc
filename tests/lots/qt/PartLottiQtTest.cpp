// The batch/lot split dialog and the list of the pairs loaded on the screen
// (Qt, offscreen), opened from the lines of demo DDT 3. Every caption
// whole, nothing covering anything else; the pair picked with the mouse is
// the pair taken.
#include <QApplication>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmLisPartLot.h"
#include "lots/frmPartLottoDiv.h"
#include "lots/qt/MouseQt.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {
using namespace dati::demo;

class PartLottiQt : public SuQt<RigheProva> {
 protected:
  void SetUp() override {
    SuQt::SetUp();
    AnnoMagazzino();
  }
  // A load of the oil into the central store carrying three batch/lot
  // pairs, beside the demo company's two.
  void Coppie() {
    Sql("Insert into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoDest) Values (2026, 80, '2026-11-02', "
        "'CAR', '01')");
    const char* coppie[][2] = {{"P-2026-11", "L2026-045"}, {"P-2026-11", "L2026-052"}, {"P-2026-12", "L2026-061"}};
    for (int i = 0; i < 3; ++i)
      Sql("Insert into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, DescPers1, DescPers3) Values (2026, "
          "80, " + std::to_string(i + 1) + ", " + std::to_string(i + 1) + ", '" + kArticoloLotti + "', 1, '" +
          coppie[i][0] + "', '" + coppie[i][1] + "')");
  }
  // The pairs of the oil, asked from the split dialog's first batch box.
  static frmLisPartLot* ListaCoppie(frmPartLottoDiv& f) {
    f.osArticolo = kArticoloLotti;
    f.miIndCerca = 30;
    f.CercaPartita();
    for (ui::Form* x : ui::Forms())
      if (x->Name() == "frmLisPartLot" && x->Visible()) return static_cast<frmLisPartLot*>(x);
    return nullptr;
  }
};

TEST_F(PartLottiQt, TheSplitDialogAndThePairs) {
  Coppie();
  frmDDTDett& d = Righe(kDdtModificabile);
  d.ComPartLotti_Click();
  ASSERT_TRUE(d.mfrmPartLottoDiv && d.mfrmPartLottoDiv->Visible());
  frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
  f.txt(110).SetText("L2026-045");
  f.txt(210).SetText("2");
  f.txt(120).SetText("L2026-052");
  f.txt(220).SetText("4");
  LasciaLavorare();
  EXPECT_TRUE(MostratoQt(f.txt(250)));
  FotoControllata(f, "part-suddivisione.png");
  frmLisPartLot* l = ListaCoppie(f);
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(AttendiIncorniciata(*l));
  auto& g = static_cast<ui::Griglia&>(l->C("dbgLista"));
  EXPECT_EQ(g.NumRigheEsatto(), 5);  // with the demo company's two pairs
  FotoControllata(*l, "part-lista-coppie.png");
  g.VaiARiga(2);
  ui::utente::Clicca(l->C("comOk"));
  EXPECT_EQ(f.txt(30).Text(), "P-2026-12");
  EXPECT_EQ(f.txt(130).Text(), "L2026-061");
  ui::utente::Clicca(f.C("ComAnnulla"));
  EXPECT_TRUE(d.Enabled());
}


// "Ok" and the double click of the pairs take the pair picked on the
// screen, the first row current: by its row selector, by a cell, by a
// double click.
TEST_F(PartLottiQt, ThePairPickedWithTheMouseIsThePairTaken) {
  Coppie();
  frmDDTDett& d = Righe(kDdtModificabile);
  d.ComPartLotti_Click();
  ASSERT_TRUE(d.mfrmPartLottoDiv && d.mfrmPartLottoDiv->Visible());
  frmPartLottoDiv& f = *d.mfrmPartLottoDiv;
  enum class Modo { SelettoreEOk, CellaEOk, DoppioClic };
  struct Caso {
    Modo modo;
    const char* lotto;
  } casi[] = {{Modo::SelettoreEOk, "L2026-061"}, {Modo::CellaEOk, "L2026-052"}, {Modo::DoppioClic, "L2026-061"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.lotto);
    f.txt(30).SetText("");
    f.txt(130).SetText("");
    frmLisPartLot* l = ListaCoppie(f);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(AttendiAttiva(*l));
    auto& g = static_cast<ui::Griglia&>(l->C("dbgLista"));
    const int riga = mouse::Riga(g, 1, c.lotto);
    ASSERT_GT(riga, 0);
    ASSERT_EQ(g.Row(), 0);
    const std::string partita = g.TestoCella(riga, 0);
    if (c.modo == Modo::SelettoreEOk) mouse::Selettore(g, riga);
    else mouse::Cella(g, riga, 1, c.modo == Modo::DoppioClic);
    if (c.modo != Modo::DoppioClic) prova::Clic(l->C("comOk"));
    ASSERT_TRUE(AttendiFinche([&] { return !l->Caricata(); }, "l'elenco chiuso"));
    EXPECT_EQ(f.txt(30).Text(), partita);
    EXPECT_EQ(f.txt(130).Text(), c.lotto);
  }
  ui::utente::Clicca(f.C("ComAnnulla"));
  EXPECT_TRUE(d.Enabled());
}

}  // namespace
}  // namespace prova
