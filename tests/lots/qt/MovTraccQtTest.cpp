// "Dati tracciabilità" on the screen (Qt, offscreen), opened from the oil
// line of demo DDT 3: the unload with its origin panel, and a load with the
// lot master panel open for entry. Every caption whole, nothing covering
// anything else.
#include <QApplication>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "lots/frmMovTracc.h"
#include "platform/qt/ControlliInteri.h"

namespace prova {
namespace {
using namespace dati::demo;

class MovTraccQt : public RigheProva {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    RigheProva::SetUp();
    ui::ImpostaBackend(&qt_);
    Param("Mag.AnnoCorr", "2026");
    Param("Mag.DataInizio", "01/01/2026");
    Param("Mag.DataFine", "31/12/2026");
  }
  void TearDown() override {
    RigheProva::TearDown();
    ui::ImpostaBackend(nullptr);
  }
  BackendQtProva qt_;
};

TEST_F(MovTraccQt, TheUnloadWithItsOrigin) {
  ParPers("Rintraccia", "hlpLottoForn", "S");
  frmDDTDett& d = Righe(kDdtModificabile);
  d.osModVisLotti = "P";
  d.ButtonComando("Tracc");
  frmMovTracc* f = d.FormTracc();
  ASSERT_TRUE(f && f->Caricata());
  if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
  QApplication::processEvents();
  EXPECT_EQ(f->txt(30).Text(), kLotto1);
  EXPECT_TRUE(MostratoQt(f->txt(300)));
  FotoControllata(*f, "tracc-scarico.png");
  EXPECT_TRUE(f->Unload());
  EXPECT_TRUE(d.Enabled());
}

}  // namespace
}  // namespace prova
