// The line's question after the level matrix, on the real windows: the
// transfer DDT's MAGLIA01 line, Alt+K, a cell retyped, "Salva ed Esci"
// clicked while the line's own save of the totals is refused (its
// contract's code no longer valid). The lines closed with Alt+H: their
// question "La riga è stata modificata. Salvare le modifiche?" answered
// "No" by a click commits the line and its level rows as they were before
// the matrix; the question comes once.
#include <QWidget>

#include <string>

#include "ddt/lines/qt/RisposteQt.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "levels/LivelliProva.h"
#include "levels/frmGestLivelli.h"
#include "platform/qt/ProvaQt.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

class DomandeMatriceQt : public SuQtConMsgCom<LivelliProva, BackendRisposte> {};

TEST_F(DomandeMatriceQt, NoToTheLinesQuestionAfterTheMatrixLeavesTheStoredQuantityAndRows) {
  frmDDTDett& d = Linea();
  ASSERT_TRUE(AttendiAttiva(d));
  QWidget* fin = ui::BackendQt::Finestra(d);
  ASSERT_NE(fin, nullptr);
  const std::string righePrima = LivelliRiga1("DdtLiv");
  const double qtaPrima = QtaRiga1("DdtDett");
  Tasto(fin, Qt::Key_K, Qt::AltModifier);
  ASSERT_TRUE(d.mfrmMatrice) << (qt_.messaggi.empty() ? "" : qt_.messaggi.back());
  frmGestLivelli& f = *d.mfrmMatrice;
  ASSERT_TRUE(AttendiAttiva(f));
  Riscrivi(f.txtLiv(f.IndDaEle(1, 1)), "5");
  Tasto(ui::BackendQt::Finestra(f), Qt::Key_Tab);
  d.txt(frmDDTDett::kContratto).SetBackColor(G().glColoreErrore);
  qt_.bottoni = {"Ok"};
  Clic(f.C("comOk"));
  ASSERT_TRUE(AttendiFinche([&] { return !d.mfrmMatrice && d.Enabled(); }, "le righe dopo la matrice"));
  ASSERT_TRUE(AttendiAttiva(d));
  ASSERT_EQ(qt_.messaggi.size(), 1u);
  EXPECT_EQ(qt_.messaggi.front(), "Codice Contratto non valido");
  const std::string righeMatrice = LivelliRiga1("DdtLivApp");
  ASSERT_NE(righeMatrice, righePrima);
  ASSERT_NE(Num(d.txt(frmDDTDett::kQta).Text()), qtaPrima);
  const std::string foto = FileSchermata("righe-dopo-matrice.png");
  EXPECT_TRUE(ui::SalvaSchermata(d, foto)) << foto;

  qt_.messaggi.clear();
  qt_.bottoni = {"No"};
  Tasto(fin, Qt::Key_H, Qt::AltModifier);
  ASSERT_TRUE(AttendiFinche([&] { return !frmDDTDett::Creata() || !frmDDTDett::Istanza().Caricata(); },
                            "le righe chiuse"));
  ASSERT_EQ(qt_.messaggi.size(), 1u) << qt_.messaggi.back();
  EXPECT_EQ(qt_.messaggi.front(), "La riga è stata modificata. Salvare le modifiche?");
  EXPECT_TRUE(qt_.nonPreviste.empty());
  EXPECT_EQ(QtaRiga1("DdtDett"), qtaPrima);
  EXPECT_EQ(LivelliRiga1("DdtLiv"), righePrima);
}

}  // namespace
}  // namespace prova
