// The line window opened from the header's "Dettaglio" and closed again.
#include <gtest/gtest.h>

#include "ddt/lines/RigheProva.h"

namespace prova {
namespace {
using namespace dati::demo;

class Apertura : public RigheProva {};

TEST_F(Apertura, DettaglioOpensTheWorkingCopiesUnderTheLockAndClosingGivesThemBack) {
  // Read before the window opens, so one snapshot checks both the working copy at opening and the
  // stored rows after closing.
  const std::string prima = Lavoro(kDdtModificabile, "DdtDett");
  frmDDTDett& d = Righe(kDdtModificabile);
  EXPECT_EQ(Lavoro(kDdtModificabile), prima);
  EXPECT_EQ(Valore("Select Stato from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = 3", "Stato"), "7");
  EXPECT_EQ(d.txt(610).Text(), "3");
  d.Unload();
  // Nothing was edited, so closing empties the working copy, leaves the stored rows as they were
  // and removes the lock row altogether.
  EXPECT_EQ(Lavoro(kDdtModificabile), "");
  EXPECT_EQ(Lavoro(kDdtModificabile, "DdtDett"), prima);
  EXPECT_EQ(Valore("Select Stato from LockGest Where Tipo = 'D' And Anno = 2026 And NumReg = 3", "Stato"),
            "<nessuna riga>");
}

TEST_F(Apertura, TheCaptionNamesTheCompanyOnceAtEveryOpening) {
  // A name appended to the caption of the previous opening would show only from the second round
  // on.
  for (int volta = 1; volta <= 4; ++volta) {
    frmDDTDett& d = Righe(kDdtModificabile);
    EXPECT_EQ(d.Caption(), std::string("Dettagli DDT - ") + G().gsDescAzie) << "opening " << volta;
    d.Unload();
  }
}

}  // namespace
}  // namespace prova
