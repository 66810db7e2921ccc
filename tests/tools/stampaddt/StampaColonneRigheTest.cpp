// The columns the printed DDT reads from its lines, and the columns it
// prints them in, held against the table of the lines: a renamed or
// mistyped column shows here rather than as a print that fails on the
// customer's document.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dati/Schema.h"
#include "platform/linguaggio/Testo.h"
#include "tools/stampaddt/DocumentoDdt.h"

namespace {

const dati::TabellaCat* Righe() {
  for (const dati::TabellaCat& t : dati::SchemaDitta())
    if (vb::UgualeTesto(t.nome, "DdtDett")) return &t;
  return nullptr;
}

TEST(StampaColonneRighe, EveryColumnThePrintReadsIsAColumnOfTheLines) {
  const dati::TabellaCat* righe = Righe();
  ASSERT_NE(righe, nullptr);
  std::set<std::string> visti;
  for (const char* c : stampaddt::kColonneRighe) {
    EXPECT_GE(righe->Colonna(c), 0) << c;
    EXPECT_TRUE(visti.insert(vb::UCase(c)).second) << c;
  }
}

// A printed column shows a column of the lines that the print reads: one
// added to the page without its field read would print empty.
TEST(StampaColonneRighe, EachPrintedColumnShowsAColumnTheLinesHaveAndThePrintReads) {
  const dati::TabellaCat* righe = Righe();
  ASSERT_NE(righe, nullptr);
  std::set<std::string> lette;
  for (const char* c : stampaddt::kColonneRighe) lette.insert(vb::UCase(c));
  for (const stampaddt::ColonnaStampata& c : stampaddt::kColonneStampate) {
    EXPECT_GE(righe->Colonna(c.campo), 0) << c.campo;
    EXPECT_TRUE(lette.count(vb::UCase(c.campo))) << c.campo;
  }
}

// Every column has a heading of its own that the customer's languages
// translate, and the same row width with or without the prices: the page
// only hands the prices' room to the others.
TEST(StampaColonneRighe, EachColumnHasItsOwnTranslatedHeadingAndTheRowKeepsItsWidth) {
  std::set<std::string> titoli;
  double conPrezzi = 0, senzaPrezzi = 0;
  for (const stampaddt::ColonnaStampata& c : stampaddt::kColonneStampate) {
    const std::string titolo = stampaddt::Didascalia(c.titolo, "IT");
    EXPECT_TRUE(titoli.insert(titolo).second) << titolo;
    for (const char* lingua : {"EN", "DE"})
      EXPECT_NE(stampaddt::Didascalia(c.titolo, lingua), titolo) << titolo << " " << lingua;
    EXPECT_GT(c.conPrezzi, 0) << titolo;
    EXPECT_GE(c.senzaPrezzi, 0) << titolo;
    EXPECT_GE(c.allinea, 0) << titolo;
    EXPECT_LE(c.allinea, 2) << titolo;
    conPrezzi += c.conPrezzi;
    senzaPrezzi += c.senzaPrezzi;
  }
  EXPECT_DOUBLE_EQ(conPrezzi, senzaPrezzi);
}

}  // namespace
