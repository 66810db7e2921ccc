// The accrual dialog on the screen (Qt, offscreen): a monthly period across
// two years with its three shares, and the same dialog of a supplier with
// no accrual; every caption whole, nothing covering anything else.
#include <QApplication>

#include "lineaids/CompetenzaProva.h"
#include "platform/qt/ControlliInteri.h"
#include "platform/qt/ProvaQt.h"

namespace prova {
namespace {

class CompetenzaQt : public SuQt<CompetenzaProva> {};

TEST_F(CompetenzaQt, AMonthlyPeriodAcrossTwoYears) {
  FrmCompetenza& f = Apri("M", "01/12/2005", "31/01/2007", {.importo = "12.345.678,90"});
  ASSERT_TRUE(AttendiIncorniciata(f));
  EXPECT_TRUE(MostratoQt(f.txt(10)));
  EXPECT_TRUE(MostratoQt(f.Opt(2)));
  EXPECT_FALSE(f.lab(30).Caption().empty());
  EXPECT_FALSE(f.lab(50).Caption().empty());
  FotoControllata(f, "competenza-mensile.png");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

TEST_F(CompetenzaQt, ASupplierWithNoAccrual) {
  FrmCompetenza& f = Apri("", "", "", {.cliente = false});
  ASSERT_TRUE(AttendiIncorniciata(f));
  EXPECT_EQ(f.label1(150).Caption(), "Fornitore:");
  EXPECT_FALSE(f.txt(10).Enabled());
  FotoControllata(f, "competenza-fornitore.png");
}

}  // namespace
}  // namespace prova
