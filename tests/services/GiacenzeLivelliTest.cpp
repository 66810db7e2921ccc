// Stock figures and minimum stock; level conditions, level captions and
// window titles.
#include <gtest/gtest.h>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/ui/Form.h"
#include "services/DittaProva.h"

using namespace AziendaUtil;

namespace {

// Fixture for the stock figures: Prog writes the progressive rows that CalcGiacenza sums, so a
// test controls each quantity.
class Giacenze : public prova::DittaProva {
 protected:
  // One row for a year, warehouse, article and pair of levels. std::to_string writes the
  // quantities with six decimals, enough for the 1.005 of the rounding test.
  void Prog(int anno, const std::string& mag, const std::string& art, const std::string& l1, const std::string& l2,
            double iniz, double car, double scar, double ord, double imp) {
    Sql("Insert into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, QtaCarico, "
        "QtaScarico, QtaOrdFor, QtaImpCli) Values (" +
        std::to_string(anno) + ", '" + mag + "', '" + art + "', '" + l1 + "', '" + l2 + "', " +
        std::to_string(iniz) + ", " + std::to_string(car) + ", " + std::to_string(scar) + ", " +
        std::to_string(ord) + ", " + std::to_string(imp) + ")");
  }
};

class Livelli : public prova::DittaProva {
 protected:
  void SetUp() override {
    DittaProva::SetUp();
    // PrepSqlLivelli and LeggiGruppiLiv work with levels when this parameter is "S"; two tests
    // below change it part-way to see them switched off.
    Param("Mag.GesTaglie", "S");
  }
};

class Etichette : public ui::Form {
 public:
  Etichette() : ui::Form("frmLivelli") {
    Crea(ui::Tipo::Label, "labLiv1");
    Crea(ui::Tipo::Label, "labLiv2");
  }
};

}  // namespace

TEST_F(Giacenze, StockOnHandAvailabilityAndOrdered) {
  // Opening 10, loaded 5, unloaded 3, ordered 4, committed 6.
  Prog(2026, "01", "ART", "~ç~", "~ç~", 10, 5, 3, 4, 6);
  vb::Variant disp, giac, ord;
  // On hand is 10 + 5 - 3 = 12; available is 12 + 4 - 6 = 10. With pvDisp given and no kind, the
  // function returns the availability.
  EXPECT_DOUBLE_EQ(
      CalcGiacenza({.psArticolo = "ART", .piAnno = 2026, .pvMagazzino = "01", .pvDisp = &disp, .pvGiac = &giac,
                    .pvOrdFor = &ord})
          .ToDouble(),
      10);
  EXPECT_DOUBLE_EQ(giac.ToDouble(), 12);
  EXPECT_DOUBLE_EQ(disp.ToDouble(), 10);
  EXPECT_DOUBLE_EQ(ord.ToDouble(), 4);
  // No availability asked: the stock on hand.
  EXPECT_DOUBLE_EQ(CalcGiacenza({.psArticolo = "ART", .piAnno = 2026, .pvMagazzino = "01", .pvGiac = &giac}).ToDouble(),
                   12);
  // Kind "G" with the availability asked: still the stock on hand, all outputs filled.
  disp = giac = ord = vb::Variant();
  // The outputs were emptied first, so what is read below comes from this call and not from the
  // first one.
  EXPECT_DOUBLE_EQ(
      CalcGiacenza({.psArticolo = "ART", .piAnno = 2026, .pvMagazzino = "01", .pvDisp = &disp, .pvGiac = &giac,
                    .pvOrdFor = &ord, .pvModo = "G"})
          .ToDouble(),
      12);
  EXPECT_DOUBLE_EQ(disp.ToDouble(), 10);
  EXPECT_DOUBLE_EQ(ord.ToDouble(), 4);
  EXPECT_DOUBLE_EQ(CalcGiacenza({.psArticolo = "ART", .piAnno = 2026, .pvMagazzino = "01", .pvModo = "D"}).ToDouble(),
                   10);
}

TEST_F(Giacenze, WarehousesYearsAndLevels) {
  Prog(2026, "01", "MAGLIA", "M", "BLU", 10, 0, 0, 0, 0);
  Prog(2026, "01", "MAGLIA", "L", "BLU", 5, 0, 0, 0, 0);
  Prog(2026, "02", "MAGLIA", "M", "NER", 2, 0, 1, 0, 0);
  Prog(2025, "01", "MAGLIA", "M", "BLU", 100, 0, 0, 0, 0);
  Prog(2026, "01", "ALTRO", "M", "BLU", 7, 0, 0, 0, 0);
  // For the warehouse, Missing and "" both mean all of them; for a level, Null means no condition
  // on it.
  auto g = [&](const vb::Variant& mag, const vb::Variant& l1, const vb::Variant& l2) {
    return CalcGiacenza({.psArticolo = "MAGLIA", .piAnno = 2026, .pvMagazzino = mag, .pvLiv1 = l1, .pvLiv2 = l2})
        .ToDouble();
  };
  // 10 + 5 from warehouse 01 and 2 - 1 from 02 make 16; the rows of 2025 and of ALTRO stay out.
  EXPECT_DOUBLE_EQ(g(vb::Missing, vb::Null, vb::Null), 16);
  EXPECT_DOUBLE_EQ(g("", vb::Null, vb::Null), 16);
  EXPECT_DOUBLE_EQ(g("01", vb::Null, vb::Null), 15);
  EXPECT_DOUBLE_EQ(g("01", "M", vb::Null), 10);
  EXPECT_DOUBLE_EQ(g(vb::Missing, "M", vb::Null), 11);
  EXPECT_DOUBLE_EQ(g(vb::Missing, vb::Null, "BLU"), 15);
  EXPECT_DOUBLE_EQ(g(vb::Missing, "M", "NER"), 1);
  EXPECT_DOUBLE_EQ(CalcGiacenza({.psArticolo = "MAGLIA", .piAnno = 2025}).ToDouble(), 100);
  // No row at all: zero, not an error.
  vb::Variant disp;
  // In SQL a sum over no rows is Null; it must come out as 0, in the output variable too.
  EXPECT_DOUBLE_EQ(CalcGiacenza({.psArticolo = "NESSUNO", .piAnno = 2026, .pvDisp = &disp}).ToDouble(), 0);
  EXPECT_DOUBLE_EQ(disp.ToDouble(), 0);
}

TEST_F(Giacenze, AnArticlesStockIsReachedByYearAndArticleInEveryWarehouseOrInOne) {
  // The reads as the routine writes them, with and without a warehouse: on
  // a company of many articles the engine must not walk the year's rows.
  for (const char* magazzino : {"", " and Magazzino = '01'"}) {
    // Traduci turns the query into the engine's own SQL, so the plan is asked for what would
    // really run.
    const std::string sql = db_->Traduci(conn_,
                                         "Select sum(QtaIniziale) As SumQtaIniziale from ArticoliProg Where Anno = "
                                         "2026 and Articolo = 'ART'" +
                                             std::string(magazzino))
                                ->sql;
    std::string passi;
    for (const auto& r : db_->Motore(conn_).Interroga("EXPLAIN QUERY PLAN " + sql).righe)
      passi += r.back().ToString() + "; ";
    SCOPED_TRACE(passi);
    EXPECT_NE(passi.find("SEARCH ArticoliProg"), std::string::npos);
    // SEARCH alone could mean an index on the year, which would still walk all its articles;
    // Articolo=? shows that the article narrows the search as well.
    EXPECT_NE(passi.find("Articolo=?"), std::string::npos);
  }
}

TEST_F(Giacenze, QuantitiesAreRoundedToTheWarehouseDecimals) {
  G().giNumDecQtaMag = 2;
  Prog(2026, "01", "ART", "~ç~", "~ç~", 1.005, 0, 0, 0, 0);
  // As a double 1.005 lies just below its decimal value, so rounding the bare binary number would
  // give 1. The expected 1.01 asks for rounding that treats it as the decimal 1.005.
  EXPECT_DOUBLE_EQ(CalcGiacenza({.psArticolo = "ART", .piAnno = 2026}).ToDouble(), 1.01);
  G().giNumDecQtaMag = 0;
  EXPECT_DOUBLE_EQ(CalcGiacenza({.psArticolo = "ART", .piAnno = 2026}).ToDouble(), 1);
}

TEST_F(Giacenze, MinimumStockOfTheWarehouseOrOfTheArticle) {
  Sql("Insert into Articoli (Articolo, Descrizione, ScortaMinima) Values ('A1', 'Uno', 8)");
  Sql("Insert into Articoli (Articolo, Descrizione) Values ('A2', 'Due')");
  // '~ç~' in both level columns marks a row without levels, the same value PrepSqlLivelli puts for
  // a level not in use.
  Sql("Insert into ArtScorte (Articolo, Magazzino, Livello1, Livello2, ScortaMinima) Values ('A1', '01', '~ç~', "
      "'~ç~', 3)");
  Sql("Insert into ArtScorte (Articolo, Magazzino, Livello1, Livello2, ScortaMinima) Values ('A1', '02', '~ç~', "
      "'~ç~', 0)");
  EXPECT_DOUBLE_EQ(LeggiScortaMin("A1", "01").ToDouble(), 3);
  EXPECT_DOUBLE_EQ(LeggiScortaMin("A1", "02").ToDouble(), 8);  // 0 for the warehouse
  EXPECT_DOUBLE_EQ(LeggiScortaMin("A1", "03").ToDouble(), 8);  // no row for the warehouse
  // No minimum anywhere gives Empty, not 0, and an unknown article answers the same.
  EXPECT_TRUE(LeggiScortaMin("A2", "01").IsEmpty());
  EXPECT_TRUE(LeggiScortaMin("NESSUNO", "01").IsEmpty());
}

TEST_F(Livelli, TheLevelConditionOfTheQueries) {
  struct Caso {
    int16_t n;
    vb::Variant l1, l2;
    bool no, forza;
    const char* atteso;
  };
  // A level beyond piNumLiv becomes '~ç~', as BLU does with a count of 1. pbForza uses both levels
  // even with a count of 0, while pbNoLivelli blanks both and wins over pbForza. A Missing level
  // becomes '~ç~' too, but an empty text is kept as ''.
  const Caso casi[] = {
      {1, "M", "BLU", false, false, " And Livello1 = 'M' And Livello2 = '~ç~'"},
      {2, "M", "BLU", false, false, " And Livello1 = 'M' And Livello2 = 'BLU'"},
      {0, "M", "BLU", false, true, " And Livello1 = 'M' And Livello2 = 'BLU'"},
      {2, "M", "BLU", true, true, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
      {0, "M", "BLU", false, false, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
      {2, vb::Missing, "BLU", false, false, " And Livello1 = '~ç~' And Livello2 = 'BLU'"},
      {2, "", "BLU", false, false, " And Livello1 = '' And Livello2 = 'BLU'"},
  };
  for (const auto& c : casi) EXPECT_EQ(PrepSqlLivelli({.piNumLiv = c.n, .pvLiv1 = c.l1, .pvLiv2 = c.l2,
                                                       .pbNoLivelli = c.no, .pbForza = c.forza}), c.atteso);
  // With the parameter at "N" even pbForza cannot bring the levels back.
  Param("Mag.GesTaglie", "N");
  EXPECT_EQ(PrepSqlLivelli({.piNumLiv = 2, .pvLiv1 = "M", .pvLiv2 = "BLU", .pbForza = true}),
            " And Livello1 = '~ç~' And Livello2 = '~ç~'");
}

TEST_F(Livelli, LevelGroupsAndCaptionsOfAnArticle) {
  Sql("Insert into LivGruppi (LivGruppo, Descrizione) Values ('TAGLIE', 'Taglie')");
  Sql("Insert into LivGruppi (LivGruppo, Descrizione) Values ('COLORI', '')");
  Sql("Insert into Articoli (Articolo, Descrizione, LivGruppo1) Values ('PANT', 'Pantaloni', 'TAGLIE')");
  Sql("Insert into Articoli (Articolo, Descrizione, LivGruppo1, LivGruppo2) Values ('MAGLIA', 'Maglia', 'TAGLIE', "
      "'COLORI')");
  Sql("Insert into Articoli (Articolo, Descrizione) Values ('VITE', 'Vite')");
  Etichette f;
  auto& l1 = f.C("labLiv1");
  auto& l2 = f.C("labLiv2");
  int16_t n = -1;
  // The trailing blanks test that the code is trimmed, in the caller's own variable.
  std::string art = "PANT  ";
  LeggiGruppiLiv(art, l1, l2, n);
  EXPECT_EQ(art, "PANT");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(l1.Caption(), "Taglie:");
  EXPECT_EQ(l2.Caption(), "Livello 2:");
  art = "MAGLIA";
  LeggiGruppiLiv(art, l1, l2, n);
  // COLORI has no description but still counts as a level.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(l2.Caption(), "Livello 2:");  // a group without description
  art = "VITE";
  LeggiGruppiLiv(art, l1, l2, n);
  EXPECT_EQ(n, 0);
  // The "Taglie:" of the article before is replaced, so the label does not keep an old caption.
  EXPECT_EQ(l1.Caption(), "Livello 1:");
  // Article missing or empty, or levels not managed: the count stays as it was.
  n = 7;
  art = "NESSUNO";
  LeggiGruppiLiv(art, l1, l2, n);
  EXPECT_EQ(n, 7);
  art = "   ";
  LeggiGruppiLiv(art, l1, l2, n);
  EXPECT_EQ(n, 7);
  Param("Mag.GesTaglie", "n");
  art = "PANT  ";
  LeggiGruppiLiv(art, l1, l2, n);
  EXPECT_EQ(n, 7);
  // The blanks are still there: with levels off the routine leaves before it trims the code.
  EXPECT_EQ(art, "PANT  ");
  EXPECT_EQ(l1.Caption(), "Livello 1:");
}

TEST(PrepTitoloTest, TheTitleEndsWithTheSuffixOrTheCompany) {
  // No fixture here, so the test resets the shared globals itself, before and after, to keep the
  // company name from reaching other tests.
  AzzeraGlobali();
  G().gsDescAzie = "Alfa";
  EXPECT_EQ(PrepTitolo("Documenti").ToString(), "Documenti - Alfa");
  EXPECT_EQ(PrepTitolo("Documenti", "Prova").ToString(), "Documenti - Prova");
  AzzeraGlobali();
}
