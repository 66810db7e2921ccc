// The import layout chooser on the screen (Qt, offscreen): three layouts,
// the one in use selected; every caption whole, nothing covering anything
// else.
#include <QApplication>

#include <fstream>

#include "lineaids/CompetenzaProva.h"
#include "lineaids/frmSelIniCarFile.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/qt/ProvaQt.h"
#include "support/CartellaTemp.h"

namespace prova {
namespace {

class SelIniQt : public SuQt<CompetenzaProva, ui::BackendQt> {
 protected:
  CartellaTemp dir_{"selini"};
};

TEST_F(SelIniQt, ThreeLayoutsTheOneInUseSelected) {
  G().gsFileIni = dir_.Percorso("velnor.ini");
  std::ofstream(G().gsFileIni) << "[LettArtDafile]\nDescr=Lettore di magazzino (campi fissi)\n"
                                  "[LettArtDafileTab]\nDescr=File separato da tabulazioni\n"
                                  "[LettArtDafileCsv]\nDescr=Esportazione gestionale (campi tra virgolette)\n";
  frmSelIniCarFile f;
  f.Load();
  f.osLettArtDafile = "LettArtDafileTab";
  f.SetosDaChi("Bar");
  ASSERT_TRUE(f.mostra());
  f.Show();
  ASSERT_TRUE(AttendiIncorniciata(f));
  EXPECT_EQ(f.LisParamIni().ListCount(), 3);
  EXPECT_EQ(f.LisParamIni().ListIndex(), 1);
  EXPECT_TRUE(MostratoQt(f.C("comOk")));
  FotoControllata(f, "selini-layout.png");
  f.ComAnnulla_Click();
}

}  // namespace
}  // namespace prova
