// Committed quantities given back to an order line and passed on to the
// components of a compound article.
#include <gtest/gtest.h>

#include <string>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "services/ComLock.h"
#include "stock/DisAggProvFat.h"
#include "stock/DittaMagazzino.h"
#include "stock/OrdEvaUt.h"

namespace {

using prova::Motore;

// Fixture for the commitment columns of ArticoliProg: a test seeds rows with Prog, gives quantity
// back with DaiIndietro and reads the result with Imp.
class Impegni : public prova::DittaMagazzino {
 protected:
  void SetUp() override {
    DittaMagazzino::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // here before the company is used.
    if (IsSkipped()) return;
    Param("Ditta.InstDiBa", "S");
  }
  // Both value columns start at 0, so a value read later comes entirely from the calls under test.
  void Prog(const std::string& art, int anno = 2026, double imp = 0) {
    Sql("Insert Into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaImpCli, ValImpCli, ValImpCliLire)"
        " Values (" +
        std::to_string(anno) + ", 'A', '" + art + "', '~ç~', '~ç~', " + std::to_string(imp) + ", 0, 0)");
  }
  // The filter names neither warehouse nor levels, so it counts on one row per article and year;
  // col is pasted into the SQL as a column name.
  double Imp(const std::string& art, const char* col = "QtaImpCli", int anno = 2026) {
    return Num(std::string("Select ") + col + " as V from ArticoliProg Where Articolo = '" + art +
               "' And Anno = " + std::to_string(anno));
  }
  // Give back pvQtaMov of a customer order line of qta worth 100 euro.
  void DaiIndietro(const std::string& art, double qta, double evasaPrec, double evasa, double mov,
                   const std::string& causaleDiBa = "") {
    // Callers keep mov equal to evasaPrec - evasa (7 - 4 = 3). pbCreaProg is 0, so the tests
    // insert the rows beforehand.
    OrdEvaUt::AggImpegni({.pbEvasione = 0, .piAnno = 2026, .psMagazzino = "A", .psArticolo = art, .psLivello1 = "",
                          .psLivello2 = "", .pvQta = vb::Variant(qta), .pvQtaEvasa = vb::Variant(evasa),
                          .pvQtaEvasaPrec = vb::Variant(evasaPrec), .pvQtaMov = vb::Currency::FromDouble(mov),
                          .pvValEuro = vb::Variant(100.0), .pvValLire = vb::Variant(200.0), .psSaldo = "N",
                          .pbEvasa = 0, .psTipoIva = "", .pvAliquota = 0, .psPrezziIvati = "N", .psArtMag = "S",
                          .psCarScar = "S", .psCausaleDiBa = causaleDiBa, .psMagComp = "", .pbFornitore = 0,
                          .pbCreaProg = 0});
  }
};

TEST_P(Impegni, AGiveBackRaisesTheCommitmentInEveryLaterYear) {
  Prog("ART");
  Prog("ART", 2027);
  DaiIndietro("ART", 10, 7, 4, 3);
  EXPECT_DOUBLE_EQ(Imp("ART"), 3);
  // The value follows the share of the line given back: 100 euro / 10 pieces * 3 = 30.
  EXPECT_DOUBLE_EQ(Imp("ART", "ValImpCli"), 30);
  EXPECT_DOUBLE_EQ(Imp("ART", "QtaImpCli", 2027), 3);
  // A line of no quantity moves no value (and raises no division error).
  DaiIndietro("ART", 0, 1, 0, 1);
  // The quantity still moves, 3 + 1 = 4, while the value stays at 30.
  EXPECT_DOUBLE_EQ(Imp("ART"), 4);
  EXPECT_DOUBLE_EQ(Imp("ART", "ValImpCli"), 30);
}

TEST_P(Impegni, AComponentInBoxesOfSixGetsItsShare) {
  Sql("Insert Into Articoli (Articolo, ArtMag, ArtUM, ArtUMVen, FatConVen, DistBase) Values ('COMP', 'S', 'PZ', 'SC', 6,"
      " 0)");
  Sql("Insert Into ArtLegami (ArticoloPadre, ArticoloFiglio, UM, Qta) Values ('ART', 'COMP', 'SC', 2)");
  Prog("ART");
  Prog("COMP");
  DaiIndietro("ART", 10, 3, 0, 3, "DIBA");
  EXPECT_DOUBLE_EQ(Imp("ART"), 3);
  // 3 articles given back * 2 boxes each * 6 pieces a box = 36, counted in the component's stock
  // unit PZ and not in boxes.
  EXPECT_DOUBLE_EQ(Imp("COMP"), 36);
}

TEST_P(Impegni, ACycleInTheBillOfMaterialsIsReportedNotFollowed) {
  Sql("Insert Into Articoli (Articolo, ArtMag, ArtUM, DistBase) Values ('SUB', 'S', 'PZ', 1)");
  Sql("Update Articoli Set DistBase = 1 Where Articolo = 'ART'");
  Sql("Insert Into ArtLegami (ArticoloPadre, ArticoloFiglio, UM, Qta) Values ('ART', 'SUB', 'PZ', 1)");
  // This second link closes the loop ART, SUB, ART.
  Sql("Insert Into ArtLegami (ArticoloPadre, ArticoloFiglio, UM, Qta) Values ('SUB', 'ART', 'PZ', 1)");
  EXPECT_EQ(OrdEvaUt::EsplodiDiBa(0, "N", 0, 2026, "ART", 0, 3, 10, "A", 0, false), 1);
  // Fatal on purpose: back() on an empty list would be undefined behaviour.
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_NE(messaggi_.back().find("ciclica"), std::string::npos);
}

// Each test runs once per engine.
INSTANTIATE_TEST_SUITE_P(Motori, Impegni, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace
