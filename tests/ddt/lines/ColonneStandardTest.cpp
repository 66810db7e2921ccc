// The grid's one list of standard columns held against the table of the
// working lines: a column added to the list and not to the table (or the
// other way round, through a typing error) shows here, not as a grid that
// fails to open.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ddt/lines/ColonneRiga.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/linguaggio/Testo.h"

namespace prova {
namespace {

using namespace colonne_riga;

TEST(ColonneStandard, EveryReadColumnIsAColumnOfTheWorkingLines) {
  const dati::TabellaCat& t = RigheDiLavoro();
  for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard)
    if (!c.calcolata) {
      EXPECT_GE(t.Colonna(c.colonna), 0) << c.colonna << ", in " << kGriglia << ": non è una colonna di DdtDettApp in "
                                         << kSchema;
    }
}

TEST(ColonneStandard, TheComputedColumnsAreNoColumnOfTheLinesAndNoNameRepeats) {
  const dati::TabellaCat& t = RigheDiLavoro();
  std::set<std::string> visti;
  for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard) {
    EXPECT_TRUE(visti.insert(vb::UCase(c.colonna)).second) << c.colonna;
    if (c.calcolata) {
      EXPECT_LT(t.Colonna(c.colonna), 0) << c.colonna;
    }
    EXPECT_EQ(DettUtil::Calcolata(c.colonna), c.calcolata) << c.colonna;
  }
}

TEST(ColonneStandard, EveryColumnOfTheLinesButTheLineStateIsInTheGrid) {
  // The line's state is the window's own bookkeeping, never shown.
  for (const dati::ColonnaCat& col : RigheDiLavoro().colonne) {
    if (vb::UgualeTesto(col.nome, "StatoRiga")) continue;
    bool trovata = false;
    for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard)
      if (vb::UgualeTesto(c.colonna, col.nome)) trovata = true;
    EXPECT_TRUE(trovata) << col.nome << ", colonna di DdtDettApp in " << kSchema << ": manca in " << kGriglia;
  }
}

}  // namespace
}  // namespace prova
