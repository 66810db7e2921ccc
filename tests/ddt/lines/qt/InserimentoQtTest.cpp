// Where a line lands in the real line window (Qt, offscreen), typed and
// clicked as the user does it: a line inserted in the middle stays where
// it was inserted whatever window opens on the way (the lot rows of a
// article whose lots are mandatory, opened by themselves), and an eco-fee
// line always directly follows its article.
#include <QApplication>
#include <QWidget>

#include <string>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "lots/frmMovTracc.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {
namespace {
using namespace dati::demo;

class InserimentoQt : public RigheProva {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    RigheProva::SetUp();
    ui::ImpostaBackend(&qt_);
    msgPrima_ = vb::ImpostaGestoreMsgBox(frmMsgCom::MsgBoxFinestra);
  }
  void TearDown() override {
    vb::ImpostaGestoreMsgBox(msgPrima_);
    RigheProva::TearDown();
    ui::ImpostaBackend(nullptr);
  }

  // The lines of the editable DDT with stored line `riga` clicked in the
  // grid, then "Inserisci".
  frmDDTDett& InserisciSu(int riga) {
    frmDDTDett& d = Righe(kDdtModificabile);
    Attendi();
    EXPECT_EQ(Lavoro(kDdtModificabile), "1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01");
    ClicRiga(d.dbgRiga(), riga - 1);
    EXPECT_EQ(d.txt(10).Text(), std::to_string(riga));
    Barra(d.tolLinPag(), "Inserisci");
    EXPECT_EQ(d.ogLinPag().Stato(), 2);
    return d;
  }
  // The article and the quantity typed into the new line, each box
  // clicked and left with Tab.
  void Scrivi(frmDDTDett& d, const std::string& articolo, const std::string& qta) {
    QWidget* fin = ui::BackendQt::Finestra(d);
    ASSERT_EQ(d.ogLinPag().Stato(), 2);
    Digita(d.txt(20), articolo);
    Tasto(fin, Qt::Key_Tab);
    ASSERT_EQ(d.txt(20).Text(), articolo);
    Digita(d.txt(30), qta);
    Tasto(fin, Qt::Key_Tab);
  }
  // The lot window the line opened closed by its "Chiudi", without lots
  // ("Conferma" when they are mandatory).
  void ChiudiLotti(frmDDTDett& d) {
    Attendi(200);
    ASSERT_TRUE(d.mfrmTracc && d.mfrmTracc->Caricata()) << Lavoro(kDdtModificabile);
    EXPECT_FALSE(d.Enabled());
    qt_.bottoni = {"Conferma"};
    Barra(d.mfrmTracc->C("tolLinPag"), "Chiudi");
    Attendi(200);
    ASSERT_FALSE(d.mfrmTracc && d.mfrmTracc->Caricata());
    ASSERT_TRUE(d.Enabled());
  }

  vb::GestoreMsgBox msgPrima_;
  BackendRisposte qt_;
};

// On line 2 of DDT 3 ("1:1:OLIO5L 2:3:BISCOTTI 3:4:CORSO01"), "Inserisci",
// a line saved, the next one typed and saved: both stay at line 2 and
// above the old line 2, whether the first line's article opens its lot
// rows by itself (lots mandatory) or opens nothing.
TEST_F(InserimentoQt, ALineInsertedInTheMiddleStaysThereWhateverWindowOpensOnTheWay) {
  struct Caso {
    const char* nome;
    const char* articolo;
    bool lotti;  // the lot window opens
  };
  const Caso casi[] = {
      {"plain article", kArticoloAcqua, false},
      {"mandatory lots", "FORMAGGIO1", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmDDTDett& d = InserisciSu(2);
    ASSERT_NO_FATAL_FAILURE(Scrivi(d, c.articolo, "2"));
    Barra(d.tolLinPag(), "Salva");
    if (c.lotti) {
      ASSERT_NO_FATAL_FAILURE(ChiudiLotti(d));
    }
    Attendi(100);
    ASSERT_EQ(d.ogLinPag().Stato(), 2) << Lavoro(kDdtModificabile);
    ASSERT_EQ(Lavoro(kDdtModificabile), std::string("1:1:OLIO5L 2:5:") + c.articolo + " 3:3:BISCOTTI 4:4:CORSO01");
    ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloViti, "3"));
    Barra(d.tolLinPag(), "Salva");
    Attendi(100);
    EXPECT_EQ(Lavoro(kDdtModificabile),
              std::string("1:1:OLIO5L 2:6:VITE0410 3:5:") + c.articolo + " 4:3:BISCOTTI 5:4:CORSO01");
    // And the next one as well.
    ASSERT_NO_FATAL_FAILURE(Scrivi(d, kArticoloEsente, "1"));
    Barra(d.tolLinPag(), "Salva");
    Attendi(100);
    EXPECT_EQ(Lavoro(kDdtModificabile), std::string("1:1:OLIO5L 2:7:CORSO01 3:6:VITE0410 4:5:") + c.articolo +
                                            " 5:3:BISCOTTI 6:4:CORSO01");
    // Left without saving: the DDT as it was for the next case.
    qt_.bottoni = {"No"};
    Barra(d.tolLinPag(), "EsciNoSalva");
    Attendi();
    ASSERT_FALSE(d.Caricata());
    Sql("Delete from DdtDettApp");
    Sql("Delete from DdtRintracciaApp");
  }
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

}  // namespace
}  // namespace prova
