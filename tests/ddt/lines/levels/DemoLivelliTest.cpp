// The level commands as a user meets them on the demo company: the header
// of the transfer DDT, its lines opened, the MAGLIA01 line current, and
// the line window's own "Livelli" and "LivelliCrea" commands.
#include <gtest/gtest.h>

#include <string>

#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class DemoLivelli : public LivelliProva {
 protected:
  std::string ValTotaleRiga() {
    return Valore("Select ValTotale from DdtDettApp Where Anno = 2026 And NumRif = 4 And RigLiv = 1", "ValTotale");
  }
  double SommaRighe() {
    return Num(Valore("Select Sum(ValTotale) as t from DdtLivApp Where Anno = 2026 And NumRif = 4 And RigLiv = 1", "t"));
  }
};

TEST_F(DemoLivelli, LivelliListsTheRowsOfTheLineAndClosingUpdatesIt) {
  AnnoMagazzino();
  frmDDTDett& d = Linea();
  EXPECT_EQ(Num(d.txt(30).Text()), 3);
  EXPECT_EQ(Num(d.txt(70).Text()), 55.50);
  d.ButtonComando("Livelli");
  ASSERT_TRUE(d.mfrmDeLiv) << (messaggi_.empty() ? "" : messaggi_.back());
  frmDDtDeLiv& f = *d.mfrmDeLiv;
  Tick(f);
  EXPECT_EQ(d.oiInDeLiv, 1);
  EXPECT_EQ(f.ogLinPag().OggDati().NumRecord(f.ogLinPag().ChiaveDati()), 2);
  EXPECT_EQ(Num(f.lab(270).Caption()), 3);
  // The stock of the row's pair in the DDT's store, in the DDT's year.
  EXPECT_EQ(f.oiAnnoMag, 2026);
  EXPECT_NE(f.lab(130).Caption(), "");
  EXPECT_NE(f.lab(140).Caption(), "");
  // M/ROSSO to 4.
  ASSERT_EQ(f.txt(30).Text(), kTagliaM);
  Scrivi(f, 50, "4");
  ASSERT_EQ(f.ButtonComando("Salva"), "");
  Tick(f);
  f.Unload();
  RigheProva::Tick(d);
  EXPECT_FALSE(d.mfrmDeLiv);
  EXPECT_EQ(d.oiInDeLiv, 0);
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(Num(d.txt(30).Text()), 6);
  EXPECT_EQ(Num(d.txt(70).Text()), 111);
  // The line stored with them: the sum of its rows.
  EXPECT_EQ(Num(ValTotaleRiga()), 111);
  EXPECT_EQ(SommaRighe(), 111);
}

TEST_F(DemoLivelli, LivelliCreaShowsTheFourByThreeMatrixAndClosingUpdatesTheLine) {
  frmDDTDett& d = Linea();
  d.ButtonComando("LivelliCrea");
  ASSERT_TRUE(d.mfrmMatrice) << (messaggi_.empty() ? "" : messaggi_.back());
  frmGestLivelli& f = *d.mfrmMatrice;
  EXPECT_EQ(d.oiInDeLiv, 2);
  // Four sizes by three colours, the stored rows in their cells.
  EXPECT_EQ(f.K1(), 4);
  EXPECT_EQ(f.K2(), 3);
  EXPECT_EQ(f.Indici("txtLiv").size(), 12u);
  EXPECT_EQ(f.lab(270).Caption(), "3");
  // L/NERO 4, then OK.
  ui::Controllo* cella = nullptr;
  for (int16_t e1 = 1; e1 <= f.K1(); ++e1)
    for (int16_t e2 = 1; e2 <= f.K2(); ++e2)
      if (f.Livello1Cella(e1, e2) == kTagliaL && f.Livello2Cella(e1, e2) == kColoreNero) cella = &f.txtLiv(f.IndDaEle(e1, e2));
  ASSERT_TRUE(cella);
  ui::utente::Fuoco(*cella);
  cella->SetText("4");
  ui::utente::Fuoco(f.txt(80));
  f.comOk_Click();
  RigheProva::Tick(d);
  EXPECT_FALSE(d.mfrmMatrice);
  EXPECT_EQ(d.oiInDeLiv, 0);
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(Righe1(), "L/NER:4 M/ROS:1 S/BLU:2");
  EXPECT_EQ(Num(d.txt(30).Text()), 7);
  const double somma = SommaRighe();
  EXPECT_GT(somma, 55.50);
  EXPECT_EQ(Num(d.txt(70).Text()), somma);
  EXPECT_EQ(Num(ValTotaleRiga()), somma);
}

}  // namespace
}  // namespace prova
