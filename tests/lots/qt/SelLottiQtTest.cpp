// The lot selection and the supplier-lot duplication on the screen (Qt,
// offscreen), opened from the traceability window of the oil line of demo
// DDT 3. Every caption whole, nothing covering anything else.
#include <QApplication>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "lots/FrmEleLottiForn.h"
#include "lots/frmMovTracc.h"
#include "lots/frmTraccSel.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {
using namespace dati::demo;

class SelLottiQt : public SuQt<RigheProva> {
 protected:
  frmMovTracc& Apri() {
    frmDDTDett& d = Righe(kDdtModificabile);
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    return *f;
  }
};

TEST_F(SelLottiQt, TheSelectionOfTheLotQuantities) {
  frmMovTracc& t = Apri();
  t.odQtaTot = 10;
  t.ButtonComando("SelLotti");
  ASSERT_TRUE(t.FormSel() && t.FormSel()->Caricata());
  frmTraccSel& s = *t.FormSel();
  ASSERT_TRUE(AttendiIncorniciata(s));
  auto& g = static_cast<ui::Griglia&>(s.C("dbgLista"));
  EXPECT_GE(g.NumRigheEsatto(), 2);
  EXPECT_EQ(ColonneIntere(g, {"Rag. soc. fornitore", "Desc. Lotto"}), 10);
  EXPECT_TRUE(MostratoQt(s.lab(25)));
  FotoControllata(s, "sel-lotti.png");
  ui::utente::Clicca(s.C("comOk"));
  EXPECT_TRUE(t.Enabled());
}

TEST_F(SelLottiQt, TheDuplicationOfASupplierLot) {
  frmMovTracc& t = Apri();
  t.ComHlp_Click(45);
  ASSERT_TRUE(t.FormEleForn() && t.FormEleForn()->Caricata());
  FrmEleLottiForn& f = *t.FormEleForn();
  ASSERT_TRUE(AttendiIncorniciata(f));
  auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  EXPECT_GE(g.NumRigheEsatto(), 3);
  EXPECT_EQ(ColonneIntere(g, {"Descrizione"}), 5);
  FotoControllata(f, "dupl-lotto-fornitore.png");
  ui::utente::Clicca(f.C("ComAnnulla"));
  EXPECT_TRUE(t.Enabled());
}

}  // namespace
}  // namespace prova
