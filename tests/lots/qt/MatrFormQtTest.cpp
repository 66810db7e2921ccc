// The serial window of a drill line and its chooser on the screen (Qt,
// offscreen), on the editable demo DDT: the document and line fields, the
// serials of the line, the toolbar; the chooser with the compatible serials
// and their previous and next movement. Nothing cut or covering anything.
#include <QApplication>

#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/NumeriProva.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr.h"
#include "platform/dati/Recordset.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {
using namespace dati::demo;

class MatrFormQt : public NumeriProva {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    NumeriProva::SetUp();
    ui::ImpostaBackend(&qt_);
  }
  void TearDown() override {
    frmCercaMatr& c = FrmCercaMatr();
    if (c.Caricata()) {
      c.ofrmTest = nullptr;
      c.Unload();
    }
    frmDdtMatr& m = FrmDdtMatr();
    if (m.Caricata()) {
      m.ofrmTest = nullptr;
      m.Unload();
    }
    NumeriProva::TearDown();
    ui::ImpostaBackend(nullptr);
  }
  BackendQtProva qt_;
};

TEST_F(MatrFormQt, TheSerialsOfADrillLineAndTheChooser) {
  Linee(1);
  Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, FatCon, UM, Iva,"
      " Omaggio, CopiaTaglia) Values (2026, 3, 2, 200, 'A', '" + std::string(kArticoloMatricole) +
      "', 'Trapano avvitatore a batteria 18V', 2, 1, 'PZ', '22', 'N', 0)");
  Sql("Insert into DdtMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, 3, 200, '" +
      std::string(kMatricola3) + "', 'S')");
  frmDDTDett& d = Righe(kDdt);
  d.osTipOpe = "S";
  d.osMatrSegnTipOpe = "S";
  d.osDataDoc = "25/11/2026";
  VaiA(d, 2);
  ASSERT_TRUE(d.GestMatricole(true));
  frmDdtMatr& m = FrmDdtMatr();
  ASSERT_EQ(m.oiLoadOk(), 1);
  QApplication::processEvents();
  EXPECT_TRUE(MostratoQt(m.dbgRiga()));
  EXPECT_TRUE(MostratoQt(m.txt(20)));
  EXPECT_TRUE(MostratoQt(m.C("txtRiga")));
  EXPECT_EQ(m.dbgRiga().TestoCella(m.Colonna("Matricola")), kMatricola3);
  FotoControllata(m, "matr-gestione.png");

  m.ButtonComando("CercaMatr");
  frmCercaMatr& c = FrmCercaMatr();
  ASSERT_TRUE(c.Caricata());
  QApplication::processEvents();
  EXPECT_TRUE(MostratoQt(c.dbgMatr()));
  EXPECT_TRUE(MostratoQt(c.C("comOk")));
  FotoControllata(c, "matr-ricerca.png");
  c.ComAnnulla_Click();
  EXPECT_TRUE(m.Enabled());
  m.ButtonComando("Chiudi");
  EXPECT_TRUE(d.Enabled());
}

}  // namespace
}  // namespace prova
