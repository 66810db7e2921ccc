// A price the line cannot take, typed into the real line window (Qt,
// offscreen) by the keys: "Salva" (Alt+S) says why in the message window,
// the user answers it, the focus goes back to the price box and the line
// stays as stored. A discount chain that does not read the same.
#include <QApplication>
#include <QWidget>

#include <string>

#include "common/frmMsgCom.h"
#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"

namespace prova {
namespace {
using namespace dati::demo;

class NumeriQt : public RigheProva {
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
  std::string Colonna(const char* colonna) {
    return Valore(std::string("Select ") + colonna + " from DdtDettApp Where Anno = 2026 And NumRif = 3 And RigDet = 2",
                  colonna);
  }
  // The box typed over and left with Tab, then Alt+S answered with Ok.
  void SalvaCon(frmDDTDett& d, QWidget* fin, int campo, const std::string& testo, const std::string& messaggio) {
    SCOPED_TRACE(campo);
    const std::string righe = Lavoro(kDdtModificabile);
    const std::string prezzo = Colonna("ValUnitario"), sconto = Colonna("ScontoTot");
    Riscrivi(d.txt(campo), testo);
    Tasto(fin, Qt::Key_Tab);
    ASSERT_EQ(d.txt(campo).Text(), testo);
    ASSERT_EQ(d.txt(campo).BackColor(), G().glColoreErrore) << d.TestoPannello();
    qt_.messaggi.clear();
    qt_.bottoni = {"Ok"};
    Tasto(fin, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(qt_.messaggi.size(), 1u);
    EXPECT_EQ(qt_.messaggi.front(), messaggio);
    EXPECT_EQ(d.ActiveControl(), &d.txt(campo));
    EXPECT_EQ(QApplication::focusWidget(), ui::BackendQt::Widget(d.txt(campo)));
    EXPECT_EQ(d.ogLinPag().Stato(), 1);
    EXPECT_EQ(Lavoro(kDdtModificabile), righe);
    EXPECT_EQ(Colonna("ValUnitario"), prezzo);
    EXPECT_EQ(Colonna("ScontoTot"), sconto);
    EXPECT_EQ(d.txt(campo).Text(), testo);
  }
  vb::GestoreMsgBox msgPrima_;
  BackendRisposte qt_;
};

TEST_F(NumeriQt, ABadPriceOrDiscountIsRefusedWithItsMessageAndTheFocusOnTheBox) {
  frmDDTDett& d = Righe(kDdtModificabile);
  Attendi();
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  ClicRiga(d.dbgRiga(), 1);
  ASSERT_EQ(d.txt(10).Text(), "2");
  const std::string prezzo = d.txt(60).Text();
  SalvaCon(d, fin, 60, "12a", "Campo numerico: valore non valido");
  // Put right, the line saves without a word.
  Riscrivi(d.txt(60), "7");
  Tasto(fin, Qt::Key_Tab);
  qt_.messaggi.clear();
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(Colonna("ValUnitario"))), 7);

  ClicRiga(d.dbgRiga(), 1);
  SalvaCon(d, fin, 80, "10+-5", "Sconto non valido");
  qt_.bottoni = {"No"};
  Barra(d.tolLinPag(), "Chiudi");
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(qt_.nonPreviste.empty()) << qt_.nonPreviste.front();
}

}  // namespace
}  // namespace prova
