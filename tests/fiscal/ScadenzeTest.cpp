// The due-date schedule over real payment and customer rows.
#include <string>
#include <vector>

#include "PiedeProva.h"
#include "fiscal/ScadUtil.h"

namespace prova {
namespace {

// Fixture for the schedule tests: a case writes its payment row with Pagamento, adjusts the
// customer rows with Sql where needed, then runs CalcScadenze through Calcola and checks the Esito
// it gets back. The rows must be in place before Calcola is called.
class Scadenze : public PiedeProva {
 protected:
  // What CalcScadenze hands back. The counters start at -7 and the text at "stale", so an output
  // left unwritten shows up in the checks. In the vectors, instalments start at index 1; slot 0 is
  // not an instalment.
  struct Esito {
    std::vector<vb::Date> date;
    std::vector<double> importi;
    std::vector<double> spese;
    int16_t numScad = -7;
    int16_t numErr = -7;
    std::string errori = "stale";
    vb::Date decorrenza;
  };

  // What a case passes to CalcScadenze, named; the stamp duty off and the
  // customer 0003 unless named.
  struct ParCalcola {
    std::string pagamento;
    vb::Date data;
    double imp;
    double iva;
    // Selects how instalment expenses are handled: 0 leaves them out, 1 works them out from perc,
    // min and max, 2 takes them from spese.
    int16_t modo = 0;
    const char* perc = "0";
    const char* arrot = "0.01";
    std::string modoArr = "A";
    double min = 0;
    double max = 0;
    // Read back through Esito as well, so slot 0 is a filler here too: {0, 1, 1} means 1 on each
    // of two instalments.
    std::vector<double> spese = {};
    std::string conto = "0003";
  };

  // Seeds the date and amount vectors with leftovers before the call, so a test can tell whether
  // old content survives. The vectors go in as the call's own arguments and come back changed in
  // the result.
  Esito Calcola(const ParCalcola& a) {
    Esito e;
    e.date = {vb::Date::FromYmd(1999, 1, 1)};
    e.importi = {123, 456};
    e.spese = a.spese;
    ScadUtil::CalcScadenze({.ptData = a.data, .pdImp = a.imp, .pdIva = a.iva, .psPagamento = a.pagamento,
                            .psGruppo = "01", .psMastro = "02", .psConto = a.conto, .piNumDec = 2, .ptScad = e.date,
                            .pdImpScad = e.importi, .piNumScad = e.numScad, .piNumErr = e.numErr,
                            .psErrori = e.errori, .piModoBolli = a.modo, .pdPercBollo = C(a.perc),
                            .pvBolliScad = e.spese, .pdArrotBollo = C(a.arrot), .psArrotBollo = a.modoArr,
                            .pdMinBollo = a.min, .pdMaxBollo = a.max, .ptDecorrenza = e.decorrenza});
    return e;
  }

  // Takes day, month, year, the reverse of FromYmd.
  static vb::Date D(int g, int m, int a) { return vb::Date::FromYmd(a, m, g); }
};

TEST_F(Scadenze, ExcludedMonthMovesToAFixedDay) {
  Pagamento("FM4", "RB", 4, {{"Decorrenza", "F"}, {"Periodicita", "M"}, {"NumGGMM", 1}});
  // There is no Where clause, so every customer row gets the rule: nothing falls due in August,
  // and such a date moves to the 10th of the next month.
  Sql("Update PianoConti Set MeseNoEf1 = 8, GioMesSucc1 = 10");
  auto e = Calcola({.pagamento = "FM4", .data = D(20, 5, 2024), .imp = 400, .iva = 0});
  ASSERT_EQ(e.numErr, 0) << e.errori;
  ASSERT_EQ(e.numScad, 4);
  EXPECT_EQ(e.decorrenza, D(31, 5, 2024));
  // From the month end of 31 May the dates run 30 June, 31 July and 31 August, which becomes 10
  // September. The fourth is 30 September, not 10 October: the moved date does not shift the ones
  // after it.
  const vb::Date attese[] = {D(30, 6, 2024), D(31, 7, 2024), D(10, 9, 2024), D(30, 9, 2024)};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(e.date[i], attese[i - 1]) << i;
  EXPECT_EQ(e.date[0], vb::Date());
}

TEST_F(Scadenze, AmountsAddUpToTheWhole) {
  struct Caso {
    const char* nome;
    int n;
    const char* trattam;
    const char* periodicita;
    std::vector<double> perc;
    double imp, iva;
    std::vector<double> attesi;
  };
  // With 22 of VAT on 100, an empty treatment spreads it (50 + 11 = 61 each), "P" puts it all on
  // the first (50 + 22 = 72), and "U" makes it an instalment of its own, leaving 100 for the other
  // two. With a single instalment "U" has nothing to separate and gives 122. Rounding goes to the
  // last: 100 in three is 33.33 twice, then 33.34.
  const Caso casi[] = {
      {"three equal, residue last", 3, "", "M", {}, 100, 0, {33.33, 33.33, 33.34}},
      {"VAT spread", 2, "", "M", {}, 100, 22, {61, 61}},
      {"VAT alone first", 3, "U", "M", {}, 100, 22, {22, 50, 50}},
      {"U with one instalment is P", 1, "U", "M", {}, 100, 22, {122}},
      {"U with one quarterly instalment", 1, "U", "T", {}, 100, 22, {122}},
      {"VAT on the first", 2, "P", "M", {}, 100, 22, {72, 50}},
      {"percentages", 3, "", "T", {50, 0, 0}, 300, 0, {150, 100, 50}},
  };
  int k = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh code for each case keeps its payment row apart from the earlier ones.
    const std::string codice = "P" + std::to_string(++k);
    Campi sopra = {{"TrattamIva", c.trattam}, {"Periodicita", c.periodicita}};
    for (size_t i = 0; i < c.perc.size(); ++i) {
      // The field names count from 1, the vector from 0.
      sopra.emplace_back("Percentuale" + std::to_string(i + 1), c.perc[i]);
      sopra.emplace_back("Periodo" + std::to_string(i + 1), 1);
    }
    Pagamento(codice, "RB", c.n, sopra);
    auto e = Calcola({.pagamento = codice, .data = D(15, 1, 2024), .imp = c.imp, .iva = c.iva});
    ASSERT_EQ(e.numErr, 0) << e.errori;
    ASSERT_EQ(e.numScad, c.n);
    double somma = 0;
    for (int i = 1; i <= c.n; ++i) {
      EXPECT_NEAR(e.importi[i], c.attesi[i - 1], 1e-9) << i;
      somma += e.importi[i];
    }
    EXPECT_NEAR(somma, c.imp + c.iva, 1e-9);
  }
}

TEST_F(Scadenze, StartDates) {
  struct Caso {
    const char* decorrenza;
    int giornoFisso;
    vb::Date documento;
    vb::Date inizio;
  };
  // With "D" the start is the next fixed day on or after the document date: for day 10, 20 March
  // gives 10 April, while 10 March stays. Day 31 in April runs over to 1 May. "F" goes to the
  // month end, or to the given day of the following month; "S" adds a month, cut to 29 February
  // from 31 January. An unknown letter keeps the document date.
  const Caso casi[] = {
      {"D", 10, D(20, 3, 2024), D(10, 4, 2024)}, {"D", 10, D(5, 3, 2024), D(10, 3, 2024)},
      {"D", 10, D(10, 3, 2024), D(10, 3, 2024)}, {"D", 31, D(15, 4, 2024), D(1, 5, 2024)},
      {"D", 31, D(15, 1, 2024), D(31, 1, 2024)}, {"F", 0, D(15, 2, 2024), D(29, 2, 2024)},
      {"F", 5, D(15, 2, 2024), D(5, 3, 2024)},   {"S", 0, D(31, 1, 2024), D(29, 2, 2024)},
      {"X", 0, D(15, 2, 2024), D(15, 2, 2024)},
  };
  int k = 0;
  for (const auto& c : casi) {
    const std::string codice = "S" + std::to_string(++k);
    SCOPED_TRACE(codice);
    Pagamento(codice, "RB", 1, {{"Decorrenza", c.decorrenza}, {"GiornoFisso", c.giornoFisso}});
    auto e = Calcola({.pagamento = codice, .data = c.documento, .imp = 100, .iva = 0});
    ASSERT_EQ(e.numErr, 0) << e.errori;
    EXPECT_EQ(e.decorrenza, c.inizio);
  }
  // "D" on the 31st: the next due dates take the last day of February, then keep it.
  Pagamento("D31", "RB", 3, {{"Decorrenza", "D"}, {"GiornoFisso", 31}});
  auto e = Calcola({.pagamento = "D31", .data = D(10, 1, 2024), .imp = 300, .iva = 0});
  EXPECT_EQ(e.date[1], D(29, 2, 2024));
  EXPECT_EQ(e.date[2], D(29, 3, 2024));
}

TEST_F(Scadenze, SingleInstalmentAndEmptyCode) {
  // A count of 0 still yields one instalment, for the whole amount.
  Pagamento("ZERO", "RD", 0, {{"TrattamIva", "U"}});
  Sql("Update PianoConti Set MeseNoEf1 = 5");
  // 100.004 plus 22 is 122.004, which two decimals bring to 122.
  auto e = Calcola({.pagamento = "ZERO", .data = D(20, 5, 2024), .imp = 100.004, .iva = 22});
  ASSERT_EQ(e.numErr, 0) << e.errori;
  ASSERT_EQ(e.numScad, 1);
  EXPECT_EQ(e.date[1], D(20, 5, 2024));  // no month check
  EXPECT_NEAR(e.importi[1], 122, 1e-9);
  // An empty payment code is not an error: no instalments, an empty log, and both vectors cut down
  // to slot 0, which drops the seeded amounts.
  e = Calcola({.pagamento = "", .data = D(20, 5, 2024), .imp = 100, .iva = 22});
  EXPECT_EQ(e.numScad, 0);
  EXPECT_EQ(e.numErr, 0);
  EXPECT_EQ(e.errori, "");
  EXPECT_EQ(e.date.size(), 1u);
  EXPECT_EQ(e.importi.size(), 1u);
}

TEST_F(Scadenze, ErrorsAreLoggedAndNothingStaleComesBack) {
  Pagamento("BAD", "RB", 2, {{"Periodicita", "Q"}});
  Pagamento("NEG", "RB", -1);
  Pagamento("M2", "RB", 3, {{"Decorrenza", ""}, {"Periodicita", "M"}, {"NumGGMM", 1}});
  struct Caso {
    const char* nome;
    std::string pagamento, conto;
    const char* testo;
  };
  const Caso casi[] = {
      {"unknown payment", "NOPE", "0003", "Manca il pagamento con codice :NOPE"},
      {"unknown customer", "M2", "9999", "Manca il cliente con codice :01-02-9999"},
      {"unknown periodicity", "BAD", "0003", "Periodicità sconosciuta 'Q' nel pagamento BAD"},
      {"negative count", "NEG", "0003", "Numero di scadenze negativo"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    auto e = Calcola({.pagamento = c.pagamento, .data = D(15, 6, 2024), .imp = 100, .iva = 0, .conto = c.conto});
    EXPECT_EQ(e.numErr, 1);
    // Searched as a part of the log, since the text carries more around it, such as the closing
    // "in Calcolo scadenze" line.
    EXPECT_NE(e.errori.find(c.testo), std::string::npos) << e.errori;
    EXPECT_NE(e.errori.find(" in Calcolo scadenze\r\n"), std::string::npos);
    EXPECT_EQ(e.date[0], vb::Date());
    // After an error the vector may hold only slot 0, so the size is tested before index 1 is
    // read.
    EXPECT_NE(e.importi.size() > 1 ? e.importi[1] : 0, 456);  // the caller's old amounts are gone
  }
  // Two excluded months in a row: the moved date is still excluded.
  Sql("Update PianoConti Set MeseNoEf1 = 7, MeseNoEf2 = 8");
  // 15 July falls in an excluded month and moves into August, which is excluded too; the move is
  // tried once and then reported.
  auto e = Calcola({.pagamento = "M2", .data = D(15, 6, 2024), .imp = 300, .iva = 0});
  EXPECT_EQ(e.numErr, 1);
  EXPECT_NE(e.errori.find("in un mese escluso anche dopo lo spostamento"), std::string::npos) << e.errori;
}

TEST_F(Scadenze, InstalmentExpenses) {
  Pagamento("M2", "RB", 2, {{"Decorrenza", ""}, {"Periodicita", "M"}, {"NumGGMM", 1}});
  // Mode 1: 1 % of each instalment, at least 2, added to its amount.
  auto e = Calcola({.pagamento = "M2", .data = D(15, 6, 2024), .imp = 100, .iva = 0, .modo = 1, .perc = "1", .min = 2});
  ASSERT_EQ(e.numErr, 0) << e.errori;
  ASSERT_EQ(e.spese.size(), 3u);
  EXPECT_NEAR(e.spese[1], 2, 1e-9);
  EXPECT_NEAR(e.spese[2], 2, 1e-9);
  EXPECT_NEAR(e.importi[1], 52, 1e-9);
  EXPECT_NEAR(e.importi[2], 52, 1e-9);
  // Mode 2: expenses given, taken off before the split and given back.
  e = Calcola({.pagamento = "M2", .data = D(15, 6, 2024), .imp = 102, .iva = 0, .modo = 2, .spese = {0, 1, 1}});
  ASSERT_EQ(e.numErr, 0) << e.errori;
  EXPECT_NEAR(e.importi[1], 51, 1e-9);
  EXPECT_NEAR(e.importi[2], 51, 1e-9);
  // The arguments are minimum, maximum and amount, and a 0 limit is ignored: 1.5 rises to 2, 7 is
  // cut to 5, and with both limits at 0 the 7 passes unchanged.
  EXPECT_DOUBLE_EQ(ScadUtil::LimitaImporto(2, 0, 1.5), 2);
  EXPECT_DOUBLE_EQ(ScadUtil::LimitaImporto(2, 5, 7), 5);
  EXPECT_DOUBLE_EQ(ScadUtil::LimitaImporto(0, 0, 7), 7);
}

}  // namespace
}  // namespace prova
