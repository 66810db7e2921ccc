// Leaving the level matrix without saving, on the real windows (Qt,
// offscreen): "Esci senza salvare" asks its one question, answered "Ok" by
// the keyboard in the message window's own loop, and the matrix goes
// without anything of the save's: no check of the quantities, no row
// written, nothing handed to the line.
#include <QWidget>

#include <string>

#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/frmGestLivelli.h"
#include "levels/qt/MatriceQtProva.h"

namespace prova {
namespace {
using namespace dati::demo;

class UscitaMatriceQt : public MatriceQtProva {
 protected:
  // "Esci senza salvare" clicked; only the question came, the matrix went
  // and the lines are back.
  void Esci(frmDDTDett& d) {
    ASSERT_TRUE(d.mfrmMatrice);
    frmGestLivelli& f = *d.mfrmMatrice;
    ASSERT_TRUE(AttendiAttiva(f));
    qt_.messaggi.clear();
    Clic(f.C("ComAnnulla"));
    LasciaLavorare();
    ASSERT_EQ(qt_.messaggi.size(), 1u) << qt_.messaggi.back();
    EXPECT_EQ(qt_.messaggi.front(), "Confermi uscita senza salvataggio dei dati");
    EXPECT_FALSE(d.mfrmMatrice);
    EXPECT_TRUE(d.Enabled());
  }
};

// A new line of MAGLIA01: its matrix (Alt+K) left with one cell typed to 0.
TEST_F(UscitaMatriceQt, ANewLinesMatrixLeftWithoutQuantitiesAsksOnlyItsQuestion) {
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  Barra(d.tolLinPag(), "Nuovo");
  Riscrivi(d.txt(20), kArticoloTaglie);
  Tasto(fin, Qt::Key_Tab);
  Tasto(fin, Qt::Key_K, Qt::AltModifier);
  ASSERT_TRUE(d.mfrmMatrice) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  // (the line itself is stored as the matrix opens)
  const std::string righe = Lavoro(kDdtModificabile);
  Riscrivi(d.mfrmMatrice->txtLiv(2), "0");
  Esci(d);
  EXPECT_EQ(Lavoro(kDdtModificabile), righe);
  EXPECT_EQ(Valore("Select Count(*) as N from DdtLivApp Where Anno = 2026 And NumRif = 3", "N"), "0");
}

// The stored MAGLIA01 line of the transfer DDT: its cells typed to 0, then
// left without saving; its level rows stay as stored.
TEST_F(UscitaMatriceQt, AStoredLinesMatrixEmptiedAndLeftKeepsItsRows) {
  frmDDTDett& d = Linea();
  ASSERT_TRUE(AttendiAttiva(d));
  const std::string prima = Righe1();
  ASSERT_FALSE(prima.empty());
  ASSERT_TRUE(ApriMatriceLivelli(d));
  frmGestLivelli& f = *d.mfrmMatrice;
  ASSERT_TRUE(AttendiAttiva(f));
  for (int k : f.Indici("txtLiv"))
    if (!f.txtLiv(k).Text().empty()) {
      Riscrivi(f.txtLiv(k), "0");
      Tasto(ui::BackendQt::Finestra(f), Qt::Key_Tab);
    }
  Esci(d);
  EXPECT_EQ(Righe1(), prima);
}

}  // namespace
}  // namespace prova
