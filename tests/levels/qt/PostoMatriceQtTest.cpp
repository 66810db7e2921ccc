// Where the level matrix and the serial window open on the tests' desktop:
// at their own place, whole on the screen, the same whether a new line of
// MAGLIA01 saved with Alt+S opened the matrix or Alt+K on that line did,
// and at every opening after.
#include <QScreen>
#include <QWidget>

#include <string>
#include <vector>

#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/frmGestLivelli.h"
#include "levels/qt/MatriceQtProva.h"
#include "lots/frmDdtMatr.h"

namespace prova {
namespace {
using namespace dati::demo;

class PostoMatriceQt : public MatriceQtProva {
 protected:
  // The matrix up and active: its frame, which must stand whole on the
  // screen at the design's place (the screen's top left corner); then left
  // with "Esci senza salvare".
  QRect Cornice(frmDDTDett& d) {
    EXPECT_TRUE(d.mfrmMatrice) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
    if (!d.mfrmMatrice) return {};
    frmGestLivelli& f = *d.mfrmMatrice;
    QWidget* fin = ui::BackendQt::Finestra(f);
    EXPECT_TRUE(AttendiAttiva(fin));
    const QRect c = fin->frameGeometry(), schermo = fin->screen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(c)) << c.x() << "," << c.y() << " " << c.width() << "x" << c.height();
    EXPECT_EQ(c.topLeft(), schermo.topLeft());
    Clic(f.C("ComAnnulla"));
    LasciaLavorare();
    EXPECT_TRUE(AttendiFinche([&] { return !d.mfrmMatrice; }, "la matrice chiusa"));
    EXPECT_TRUE(AttendiAttiva(d));
    return c;
  }
};

// The transfer DDT: Alt+K on its stored MAGLIA01 line, twice; then a new
// line of MAGLIA01 saved with Alt+S, which opens the matrix by itself.
TEST_F(PostoMatriceQt, TheMatrixOpensAtOnePlaceHoweverItIsOpened) {
  frmDDTDett& d = Linea();
  ASSERT_TRUE(AttendiAttiva(d));
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  std::vector<QRect> cornici;
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    Tasto(fin, Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return d.mfrmMatrice != nullptr; }, "la matrice con Alt+K"))
        << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
    cornici.push_back(Cornice(d));
  }
  Barra(d.tolLinPag(), "Nuovo");
  Riscrivi(d.txt(20), kArticoloTaglie);
  Tasto(fin, Qt::Key_Tab);
  Tasto(fin, Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(AttendiFinche([&] { return d.mfrmMatrice != nullptr; }, "la matrice dopo il salvataggio"))
      << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  cornici.push_back(Cornice(d));
  for (const QRect& c : cornici) EXPECT_EQ(c, cornici.front());
}

// The serial window of a drill line, opened with Alt+J and closed with its
// "Chiudi", three times: at the same place each time, whole on the screen.
TEST_F(PostoMatriceQt, TheSerialWindowOpensAtOnePlaceEveryTime) {
  ParPers("Tutti", "MatrGest", "S");
  Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, FatCon, UM, Iva,"
      " Omaggio, CopiaTaglia, ValUnitario, ValTotale) Values (2026, 3, 90, 900, 'A', '" +
      std::string(kArticoloMatricole) + "', 'Trapano', 3, 1, 'PZ', '22', 'N', 0, 149, 447)");
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_TRUE(AttendiAttiva(d));
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  Barra(d.tolLinPag(), "Fine");
  ASSERT_EQ(d.txt(20).Text(), kArticoloMatricole);
  ASSERT_TRUE(d.tolLinPag().Elem("MatrGest").Enabled);
  frmDdtMatr& m = FrmDdtMatr();
  std::vector<QRect> cornici;
  for (int volta = 0; volta < 3; ++volta) {
    SCOPED_TRACE(volta);
    ASSERT_TRUE(AttendiAttiva(d));
    Tasto(fin, Qt::Key_J, Qt::AltModifier);
    ASSERT_TRUE(AttendiFinche([&] { return m.Caricata() && m.Visible(); }, "le matricole con Alt+J"))
        << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
    QWidget* w = ui::BackendQt::Finestra(m);
    ASSERT_TRUE(AttendiAttiva(w));
    const QRect c = w->frameGeometry(), schermo = w->screen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(c)) << c.x() << "," << c.y() << " " << c.width() << "x" << c.height();
    EXPECT_EQ(c.topLeft(), schermo.topLeft());
    cornici.push_back(c);
    Barra(m.C("tolComlin"), "Chiudi");
    ASSERT_TRUE(AttendiFinche([&] { return !m.Caricata() || !m.Visible(); }, "le matricole chiuse"));
  }
  for (const QRect& c : cornici) EXPECT_EQ(c, cornici.front());
}

}  // namespace
}  // namespace prova
