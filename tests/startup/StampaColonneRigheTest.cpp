// The columns the printed DDT reads from its lines, held against the
// table of the lines: a renamed or mistyped column shows here rather than
// as a print that fails on the customer's document.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dati/Schema.h"
#include "platform/linguaggio/Testo.h"
#include "tools/stampaddt/DocumentoDdt.h"

namespace {

TEST(StampaColonneRighe, EveryColumnThePrintReadsIsAColumnOfTheLines) {
  const dati::TabellaCat* righe = nullptr;
  for (const dati::TabellaCat& t : dati::SchemaDitta())
    if (vb::UgualeTesto(t.nome, "DdtDett")) righe = &t;
  ASSERT_NE(righe, nullptr);
  std::set<std::string> visti;
  for (const char* c : stampaddt::kColonneRighe) {
    EXPECT_GE(righe->Colonna(c), 0) << c;
    EXPECT_TRUE(visti.insert(vb::UCase(c)).second) << c;
  }
}

}  // namespace
