// The footer engine over real SQLite documents: worked examples and edges.
#include <string>
#include <vector>

#include "PiedeProva.h"
#include "common/AziendaUtil.h"

namespace prova {
namespace {

// Each test stores documents in a database through the fixture helpers, runs the footer
// calculation on them and compares the resulting totals with figures worked out by hand. Testata
// writes a header, Riga and Spesa add lines and expenses to it, and Piede then runs the
// calculation and hands back the object that holds the totals and the amounts kept per VAT code.
// The error count is normally asserted first, because a phase that fails leaves later figures
// unfilled. Table-driven tests give each case its own document number, while settings made with
// Param, ParPers or Sql stay in force until changed or cleared.
class CalcoloPiede : public PiedeProva {};

// ---------------------------------------------------------------- totals

TEST_F(CalcoloPiede, VatAndExemptTotals) {
  struct Caso {
    const char* nome;
    const char* applBollo;  // ApplBolloEse of the exempt code
    const char* merce, *imponibile, *esente, *esenteAppBol, *iva, *fattura;
  };
  // Both cases share one sum: 1000 at 22 % gives 220 of VAT, and 1000 + 300 + 220 = 1520. Only the
  // exempt amount that counts towards the stamp differs, 300 against 0, so the flag must not
  // disturb the other totals.
  const Caso casi[] = {
      {"stamp applicable", "S", "1300", "1000", "300", "300", "220", "1520"},
      {"stamp not applicable", "N", "1300", "1000", "300", "0", "220", "1520"},
  };
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    // The flag sits in the shared VAT table, not in the document, so it has to be written before
    // Piede runs. Both cases set it, which keeps them independent of their order.
    Sql(std::string("Update TabIva Set ApplBolloEse = '") + c.applBollo + "' Where Iva = 'E10'");
    Testata(n);
    Riga(n, 1, "22", "1000");
    Riga(n, 2, "E10", "300");
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotMerce, C(c.merce));
    EXPECT_EQ(p->odTotImponibile, C(c.imponibile));
    EXPECT_EQ(p->odTotEsente, C(c.esente));
    EXPECT_EQ(p->odTotEsenteAppBol, C(c.esenteAppBol));
    EXPECT_EQ(p->odTotIva, C(c.iva));
    EXPECT_EQ(p->odTotFattura, C(c.fattura));
    // With no withholding, advance or gifts, the amount to pay is the whole invoice total.
    EXPECT_EQ(p->odTotPagare, C(c.fattura));
    EXPECT_FALSE(p->obFattEsente);
    EXPECT_EQ(p->odTotBolli, C("0"));  // a DDT header has no Bolli of its own
    EXPECT_EQ(p->ogIve.odImpos("22"), C("220"));
    EXPECT_EQ(p->ogIve.osDescrLunga("22"), "Iva 22%");
  }
}

TEST_F(CalcoloPiede, ExemptInvoiceStampWhenSwitchedOn) {
  struct Caso {
    const char* esente;
    const char* bolli;
    const char* fattura;
  };
  // Threshold 77.47: equal gives no stamp, one cent more the 2.00 stamp.
  const Caso casi[] = {{"300", "2", "1522"}, {"77.47", "0", "1297.47"}, {"77.48", "2", "1299.48"}};
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.esente);
    ++n;
    Testata(n);
    Riga(n, 1, "22", "1000");
    Riga(n, 2, "E10", c.esente);
    // The stamp joins the total without VAT of its own: 1000 + 220 + 300 + 2 = 1522, and at 77.48
    // it is 1000 + 220 + 77.48 + 2 = 1299.48.
    auto p = Piede(n, {.addBolli = vb::Variant("S")});
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotBolli, C(c.bolli));
    EXPECT_EQ(p->odTotFattura, C(c.fattura));
    EXPECT_TRUE(p->obBolliEsenti);  // the stamp's code E15 is of an exempt kind
    // The stamp's code appears among the VAT codes only when a stamp is charged, so its details
    // can be looked up in this branch alone; the other branch checks that no empty entry is left
    // behind.
    if (C(c.bolli) != C("0")) {
      // The stamp is itself an exempt amount and raises the exempt total: 300 + 2 = 302.
      EXPECT_EQ(p->odTotEsente, C(c.esente) + C(c.bolli));
      ASSERT_TRUE(p->ogIve.obEsiste("E15"));
      EXPECT_TRUE(p->ogIve.ogIva("E15").obIvaBolli);
      EXPECT_EQ(p->ogIve.odImpon("E15"), C(c.bolli));
      // Accounts are keyed by group, master and account joined together, here 60, 02 and 0003,
      // whereas osContoBol holds the last part alone.
      EXPECT_EQ(p->ogIve.ogIva("E15").odCPImpon("60020003", true, "", ""), C(c.bolli));
      EXPECT_EQ(p->osContoBol, "0003");
    } else {
      EXPECT_FALSE(p->ogIve.obEsiste("E15"));
    }
  }
  // "N" adds nothing, whatever the amounts.
  auto p = Piede(1, {.addBolli = vb::Variant("N")});
  // Document 1 carries 300 of exempt goods, which earned a stamp in the loop above, so the zero
  // can only come from the switch.
  EXPECT_EQ(p->odTotBolli, C("0"));
  // A document type with sign "-" takes the stamp away.
  Testata(9, {{"FattDocumento", "RES"}});
  Riga(9, 1, "E10", "300");
  p = Piede(9, {.addBolli = vb::Variant("S")});
  EXPECT_EQ(p->odTotBolli, C("-2"));
  // "Fat.Onlus": never the exempt-invoice stamp.
  Param("Fat.Onlus", "S");
  // This is again document 1 with the switch on, so the parameter alone accounts for the missing
  // stamp. It is set last because it would suppress the stamp in any later run of this test.
  p = Piede(1, {.addBolli = vb::Variant("S")});
  EXPECT_EQ(p->odTotBolli, C("0"));
}

TEST_F(CalcoloPiede, AmountToPay) {
  // In the first case the fund joins the taxable base: 1000 + 20 = 1020, VAT 224.40, total
  // 1244.40, less 40 withheld and 100 paid in advance gives 1104.40. Without a fund it is 1220 -
  // 40 - 100 = 1080. The withholding base stays at 1000 in all three cases, so the fund is not
  // itself subject to withholding here.
  struct Caso {
    const char* nome;
    bool noImpon;
    const char* pagare;
    const char* cassa;
  };
  // 1,000 at 22 % subject to withholding at 4 %, 100 paid in advance.
  const Caso casi[] = {{"pension fund taxable", false, "1104.40", "20"},
                       {"pension fund not taxable", true, "1060", "20"},
                       {"no pension fund", false, "1080", "0"}};
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    // The setting of the second case would otherwise still hold for the third.
    parPers_.clear();
    if (c.noImpon) ParPers("Tutti", "CassaPrevNoImpon", "S");
    Testata(n, {{"Acconto", C("100")}, {"PercRitAcc", 4.0}});
    Riga(n, 1, "22", "1000", {{"SoggRitAcc", "S"}});
    if (C(c.cassa) != C("0")) {
      // The expense code is shared by the cases and outlives the document, so it is stored once;
      // storing it in the second case too would insert the same code twice.
      if (n == 1) CodiceSpesa("CP", "P", {{"CassaPrev", "S"}, {"Percentuale", 2.0}});
      Spesa(n, 1, "CP", {{"Percentuale", 2.0}});
    }
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odRitAcc, C("40"));
    EXPECT_EQ(p->odTotImpRitAcc, C("1000"));
    EXPECT_EQ(p->ouTotCassaPrev, C(c.cassa));
    EXPECT_EQ(p->odTotPagare, C(c.pagare));
  }
}

// A percentage of 100 or more packs two values in these cases: the whole part divided by 100 is
// the rate, and the decimals are the share of the base it applies to. So 400.25 means 4 % on 25 %
// of 800, which is 200 and gives 8. With no decimals the whole base counts, as 100 shows: 1 % of
// 800 is 8. A plain 20 or 4 is the rate itself.
TEST_F(CalcoloPiede, WithholdingPercentages) {
  struct Caso {
    double perc;
    const char* base, *baseEff, *ritenuta;
  };
  const Caso casi[] = {{20, "800", "800", "160"},     {400.5, "800", "400", "16"}, {400, "800", "800", "32"},
                       {4, "800", "800", "32"},       {100, "800", "800", "8"},    {400.25, "800", "200", "8"},
                       {0, "0", "0", "0"}};
  Testata(1);
  Riga(1, 1, "22", "800", {{"SoggRitAcc", "S"}});
  Riga(1, 2, "22", "500");  // not subject to withholding
  for (const auto& c : casi) {
    SCOPED_TRACE(c.perc);
    // The percentage is passed as an argument, so one stored document serves all the cases. With 0
    // not even the base is filled in, although a line is subject to withholding.
    auto p = Piede(1, {.percRitAcc = c.perc});
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    // The full base and the effective one are kept apart: at 400.5 the first stays 800 while the
    // second drops to 400, and the tax is taken on the second.
    EXPECT_EQ(p->odTotImpRitAcc, C(c.base));
    EXPECT_EQ(p->odTotImpRitAccEff, C(c.baseEff));
    EXPECT_EQ(p->odRitAcc, C(c.ritenuta));
  }
}

// The withholding run goes over the rows the run has just read: the header,
// the stamp table and the lines are read from the database once, and the
// figures are those of two separate readings.
TEST_F(CalcoloPiede, TheWithholdingRunReadsTheLinesOnce) {
  Testata(1, {{"PercRitAcc", 4.0}});
  Riga(1, 1, "22", "800", {{"SoggRitAcc", "S"}});
  Riga(1, 2, "22", "500");
  Riga(1, 3, "10", "300", {{"SoggRitAcc", "S"}});
  CodiceSpesa("CP", "P", {{"CassaPrev", "S"}, {"Percentuale", 2.0}});
  Spesa(1, 1, "CP", {{"Percentuale", 2.0}});
  // The second round must give the same counts and amounts as the first, so statements or totals
  // left over from an earlier calculation would show up here.
  for (int giro = 0; giro < 2; ++giro) {
    auto p = Piede(1);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    long righe = 0, testate = 0;
    for (const std::string& sql : p->SqlUltimoCalcolo()) {
      const std::string q = vb::LCase(sql);
      // The lines may be read from the plain table or from a parenthesised join, so both spellings
      // count as a reading of the lines. Matching is done on lower-cased text so that the case of
      // the SQL does not matter.
      if (q.find("from ddtdett") != std::string::npos || q.find("from (ddtdett") != std::string::npos) ++righe;
      // The header query is recognised by one of its columns, the advance payment.
      if (q.find("ddttest.acconto") != std::string::npos) ++testate;
    }
    EXPECT_EQ(righe, 1);
    EXPECT_EQ(testate, 1);
    EXPECT_EQ(p->odTotImpRitAcc, C("1100"));
    EXPECT_EQ(p->odRitAcc, C("44"));
    EXPECT_EQ(p->ouTotCassaPrev, C("22"));
    EXPECT_EQ(p->odTotMerce, C("1600"));
  }
}

// The lines of a large document are read whole: the query names the
// columns the walk reads rather than every column of the line, level-row
// and VAT tables, and the figures are those of the lines.
TEST_F(CalcoloPiede, TheLinesAreReadWithTheirUsedColumnsOnly) {
  Testata(1);
  Riga(1, 1, "22", "80", {{"Qta", 5.0}, {"ValUnitario", C("16")}});
  Inserisci("DdtLiv", {{"Anno", kAnno}, {"NumRif", 1}, {"RigLiv", 1}, {"Livello1", "S"}, {"Livello2", "BLU"},
                       {"Qta", 2.0}, {"ValUnitario", C("10")}, {"ValTotale", C("20")}, {"ScontoTot", "10"}});
  // This line points to level row 2, which does not exist, so it keeps its own amount of 5 whether
  // or not levels are managed.
  Riga(1, 2, "10", "5", {{"RigLiv", 2}, {"CentroDiCosto", "CC1"}});
  for (const bool livelli : {false, true}) {
    SCOPED_TRACE(livelli);
    // Cleared before each pass so that the levels flag is on only in the second one.
    param_.clear();
    if (livelli) Param("Mag.GesTaglie", "S");
    auto p = Piede(1);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    long righe = 0;
    for (const std::string& sql : p->SqlUltimoCalcolo()) {
      const std::string q = vb::LCase(sql);
      if (q.find("from ddtdett") == std::string::npos && q.find("from (ddtdett") == std::string::npos) continue;
      ++righe;
      EXPECT_EQ(q.find("ddtdett.*"), std::string::npos) << sql;
      EXPECT_EQ(q.find("ddtliv.*"), std::string::npos) << sql;
      EXPECT_EQ(q.find("tabiva.*"), std::string::npos) << sql;
      EXPECT_NE(q.find("ddtdett.valtotale"), std::string::npos) << sql;
      // The level columns must be named exactly when levels are managed: absent in the first pass,
      // present in the second.
      EXPECT_EQ(q.find("ddtliv.livello1") != std::string::npos, livelli) << sql;
    }
    EXPECT_EQ(righe, 1);
    // With levels managed the level row replaces the amount of its line, so code 22 shows 20
    // instead of 80.
    EXPECT_EQ(p->ogIve.odMerce("22"), C(livelli ? "20" : "80"));
    EXPECT_EQ(p->ogIve.odMerce("10"), C("5"));
    // These checks cover values that a narrower column list could easily lose without changing a
    // total: the descriptions, the rate and the cost centre. A column dropped from the query would
    // surface here.
    EXPECT_EQ(p->ogIve.ogIva("10").osDescrLunga, "Iva 10%");
    EXPECT_EQ(p->ogIve.ogIva("10").osDescrMemo, "memo 10");
    EXPECT_EQ(p->ogIve.ogIva("22").odAliquota, C("22"));
    EXPECT_TRUE(p->ogIve.ogIva("10").obCdcCompEsiste("60010001", "CC1", ""));
  }
}

// The lines carry their VAT row's code alone: the descriptions and rate of
// each code are read once, for the footer and its nested withholding run
// together, and a code whose row has no rate still ends the run.
TEST_F(CalcoloPiede, TheVatRowsOfTheLinesAreReadOnceACode) {
  Testata(1, {{"PercRitAcc", 4.0}});
  Riga(1, 1, "22", "100", {{"SoggRitAcc", "S"}});
  Riga(1, 2, "22", "50");
  Riga(1, 3, "10", "40", {{"SoggRitAcc", "S"}});
  Riga(1, 4, "E10", "30");
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  long righeIva = 0;
  for (const std::string& sql : p->SqlUltimoCalcolo()) {
    const std::string q = vb::LCase(sql);
    // The VAT rows are fetched with one IN list covering the codes of the document, so a single
    // such statement has to serve both the outer and the nested run.
    if (q.find("from tabiva where tabiva.iva in (") != std::string::npos) ++righeIva;
    if (q.find("from ddtdett") == std::string::npos && q.find("from (ddtdett") == std::string::npos) continue;
    // The line query may still use the VAT table, but must not carry its descriptions or rate,
    // which would be repeated on every line of the same code.
    EXPECT_EQ(q.find("tabiva.descrizione"), std::string::npos) << sql;
    EXPECT_EQ(q.find("tabiva.aliquota"), std::string::npos) << sql;
  }
  EXPECT_EQ(righeIva, 1);
  const scIva& v22 = p->ogIve.ogIva("22");
  EXPECT_EQ(v22.osDescrizione, "22");
  EXPECT_EQ(v22.osDescrLunga, "Iva 22%");
  EXPECT_EQ(v22.osDescrMemo, "memo 22");
  EXPECT_EQ(v22.osTipoIva, "1");
  EXPECT_EQ(v22.odAliquota, C("22"));
  EXPECT_FALSE(v22.obIvaEsente);
  EXPECT_EQ(p->ogIve.ogIva("10").odImpos, C("4"));
  const scIva& e10 = p->ogIve.ogIva("E10");
  EXPECT_TRUE(e10.obIvaEsente);
  EXPECT_EQ(e10.osApplBolloEse, "S");
  // The VAT is 22 % of 150 plus 10 % of 40: 33 + 4 = 37. The withholding base takes only the two
  // flagged lines, 100 + 40 = 140, and 4 % of that is 5.6.
  EXPECT_EQ(p->odTotIva, C("37"));
  EXPECT_EQ(p->odTotImpRitAcc, C("140"));
  EXPECT_EQ(p->odRitAcc, C("5.6"));

  // The rate is left out of the insert, so the code exists but has no percentage. That is a
  // different case from an unknown code, and it must name the code and the phase in the log.
  Inserisci("TabIva", {{"Iva", "NR"}, {"Descrizione", "Senza aliquota"}});
  Testata(2);
  Riga(2, 1, "22", "10");
  Riga(2, 2, "NR", "10");
  p = Piede(2);
  ASSERT_EQ(p->oiNumErrori, 1);
  EXPECT_NE(p->osErrori.find("Manca l'aliquota del codice IVA 'NR'"), std::string::npos) << p->osErrori;
  EXPECT_NE(p->osErrori.find("(Lettura Dettagli Normali)"), std::string::npos) << p->osErrori;
}

// The full-price goods of a line are its exact amount, cleaned to the 15
// significant digits the legacy kept: an amount of up to 15 digits as it
// stands, a longer one rounded at the fifteenth.
TEST_F(CalcoloPiede, FullPriceGoodsKeepFifteenSignificantDigits) {
  Testata(1);
  // The stored line amount is 1523.16 while quantity times price gives 1524.1566651426. The
  // expected value follows the product, so the full-price step does not start from the stored
  // amount.
  Riga(1, 1, "22", "1523.16", {{"Qta", 1.234567}, {"ValUnitario", C("1234.5678")}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // The comparison is exact on purpose, since the rule concerns the last significant digit and a
  // tolerance would hide a difference there.
  EXPECT_EQ(p->odTotMerceSco(1), 1524.1566651426);  // 14 digits, exact
  Testata(2);
  Riga(2, 1, "22", "121932.54", {{"Qta", 1.234567}, {"ValUnitario", C("98765.4321")}});
  p = Piede(2);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  EXPECT_EQ(p->odTotMerceSco(1), 121932.543211401);  // 121932.5432114007 at 15 digits
}

// ------------------------------------------------------- line buckets

TEST_F(CalcoloPiede, LineBuckets) {
  // The blanks around the discount are part of the test: the text comes back as "2" and the number
  // as 2.
  Testata(1, {{"ScontoPag", " 2 "}});
  Riga(1, 1, "22", "100");                                   // goods, discountable
  Riga(1, 2, "22", "50", {{"FlScontoPag", "N"}});            // goods, not discountable
  Riga(1, 3, "22", "30", {{"Omaggio", "I"}});                // gift, VAT charged
  Riga(1, 4, "22", "20", {{"Omaggio", "S"}});                // gift
  Riga(1, 5, "22", "10", {{"Omaggio", ""}});                 // neither goods nor gift
  Riga(1, 6, "22", "999", {{"TipoRiga", "D"}});              // descriptive: nothing
  // The line has no sales account of its own, so the three CauCon parameters below supply it and
  // the amount is found under 61 + 01 + 0009.
  Riga(1, 7, "10", "40", {{"GruppoVen", ""}, {"MastroVen", ""}, {"ContoVen", ""}});
  Param("CauCon.GruppoVen", "61");
  Param("CauCon.MastroVen", "01");
  Param("CauCon.ContoVen", "0009");
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  const scIva& v = p->ogIve.ogIva("22");
  EXPECT_EQ(p->osScontoPag, "2");
  EXPECT_EQ(p->odScontoPag, C("2"));
  // The line that is neither goods nor gift still takes the discount.
  EXPECT_EQ(v.odSValPerSco, C("110"));
  EXPECT_EQ(v.odSVal, C("50"));
  EXPECT_EQ(v.odSValOmaggioPerSco, C("30"));
  EXPECT_EQ(v.odSValOmaggioT, C("20"));
  EXPECT_EQ(v.odMerce, C("150"));
  // The 2 % is taken from goods and gifts separately: 2.20 on 110 and 0.60 on 30. The gift of 20
  // has no discount taken from it.
  EXPECT_EQ(v.odScoPagam, C("2.2"));
  EXPECT_EQ(v.odScoPagamOmaggio, C("0.6"));
  EXPECT_TRUE(p->obOmaSIvaPres);
  EXPECT_TRUE(p->obOmaTotPres);
  EXPECT_TRUE(p->obApplScontoPag);
  // 50 + 110 - 2.2 + 30 - 0.6 + 20 = 207.20, VAT 45.58
  EXPECT_EQ(v.odImpon, C("207.2"));
  EXPECT_EQ(v.odImpos, C("45.58"));
  EXPECT_EQ(v.odImpOmaggioT, C("20"));
  EXPECT_EQ(v.odIvaOmaggioT, C("4.4"));
  EXPECT_TRUE(p->ogIve.ogIva("10").obCPEsiste("61010009"));
  // The two kinds of gift weigh differently. For the "I" gift only the net 30 - 0.60 = 29.40 is
  // given away and its VAT stays due from the customer; for the "S" gift both the 20 and its VAT
  // of 4.40 are given away. Together they make 53.80.
  EXPECT_EQ(p->odTotOmaggi, C("29.4") + C("20") + C("4.4"));
  EXPECT_EQ(p->odTotOmaggiNoIva, C("29.4") + C("20"));
  EXPECT_EQ(p->odTotImpOmaggi, C("29.4"));
  EXPECT_EQ(p->odTotMerce, C("190"));
  // The amount to pay leaves out the gifts.
  EXPECT_EQ(p->odTotPagare, p->odTotFattura - p->odTotOmaggi);
}

// A chain applies one discount after the other: 100 less 10 % is 90, less 5 % is 85.50, so the
// discount is 14.50 and not 15. In the first case 2 % of 100.01 is 2.0002 and rounds to 2.00.
TEST_F(CalcoloPiede, PaymentDiscountVariants) {
  struct Caso {
    const char* nome;
    const char* scontoPag;
    const char* suDett;
    const char* sconto;  // discount of the code
  };
  const Caso casi[] = {{"2 % of 100.01", "2", "N", "2"},
                       {"carried on the lines", "2", "S", "0"},
                       {"none", "", "N", "0"},
                       {"chain 10 + 5", "10+5", "N", "14.5"}};
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    Testata(n, {{"ScontoPag", c.scontoPag}, {"ScoPagSuDett", c.suDett}});
    Riga(n, 1, "22", n == 4 ? "100" : "100.01");
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->ogIve.odScoPagam("22"), C(c.sconto));
    // With the discount already on the lines the line goes to the plain bucket.
    EXPECT_EQ(p->ogIve.odSValPerSco("22") != C("0"), std::string(c.sconto) != "0");
  }
}

TEST_F(CalcoloPiede, VatIncludedPrices) {
  Testata(1, {{"PrezziIvati", "S"}});
  Riga(1, 1, "22", "122");
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // The gross amount is the starting point here and the net one is derived from it: 122 / 1.22 =
  // 100, leaving 22 of VAT. The goods total is reported net as well.
  EXPECT_EQ(p->ogIve.odTotImpoImpos("22"), C("122"));
  EXPECT_EQ(p->ogIve.odImpon("22"), C("100"));
  EXPECT_EQ(p->ogIve.odImpos("22"), C("22"));
  EXPECT_FALSE(p->ogIve.ogIva("22").obForzato);
  EXPECT_EQ(p->odTotMerce, C("100"));
  EXPECT_EQ(p->odTotFattura, C("122"));
}

TEST_F(CalcoloPiede, CurrencyDecimals) {
  struct Caso {
    const char* moneta;
    const char* importo;
    const char* imponibile;
  };
  // The number of decimals follows the currency: none, three and two. A half rounds up, as 10.125
  // to 10.13 shows; rounding to the even digit would give 10.12.
  const Caso casi[] = {{"L.", "1000.6", "1001"}, {"JPY3", "10.1235", "10.124"}, {"Euro", "10.125", "10.13"}};
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.moneta);
    ++n;
    Testata(n, {{"Moneta", c.moneta}});
    // An exempt code keeps VAT out of the sum, so the total shows the rounding of the amount
    // alone.
    Riga(n, 1, "E10", c.importo);
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotEsente, C(c.imponibile));
  }
}

TEST_F(CalcoloPiede, DiscountSteps) {
  Testata(1);
  // 10 x 10 with 10+5, then 5 x 20 with 20: steps of code 22.
  Riga(1, 1, "22", "85.5", {{"Qta", 10.0}, {"ValUnitario", C("10")}, {"ScontoTot", "10+5"}});
  Riga(1, 2, "22", "80", {{"Qta", 5.0}, {"ValUnitario", C("20")}, {"ScontoTot", "20"}});
  Riga(1, 3, "10", "50", {{"Qta", 1.0}, {"ValUnitario", C("50")}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  EXPECT_EQ(p->oiNumSconti, 3);
  EXPECT_NEAR(p->odTotMerceSco(1), 100 + 100 + 50, 1e-9);
  EXPECT_NEAR(p->odTotMerceSco(2), 90 + 80 + 50, 1e-9);
  EXPECT_NEAR(p->odTotMerceSco(3), 85.5 + 80 + 50, 1e-9);
  // Steps are numbered from 1. Asking for one outside the range gives 0 and raises no error.
  EXPECT_EQ(p->odTotMerceSco(0), 0);
  EXPECT_EQ(p->odTotMerceSco(4), 0);
}

TEST_F(CalcoloPiede, DiscountStepsAgreeWithTheLineArithmetic) {
  // Odd prices, quantities and chains: each step equals the sum of the
  // shared line arithmetic (CalcImporto, rounded) over the lines.
  const char* catene[] = {"10", "12,5+3", "33,33+7+1,5", "5-2", "0"};
  const char* prezzi[] = {"0.0049", "1.005", "19.9999", "1234.5678", "0.3333"};
  // The indexes below pair every chain with every price over the 25 lines. The quantity follows
  // from the chain, because both depend on the remainder of r by 5: the chain "10" goes with 1,
  // "12,5+3" with 7.333, and so on. Reordering an array therefore changes which combinations are
  // covered.
  const double qta[] = {1, 3, 0.125, 7.333, 1000};
  for (bool arrUnit : {false, true}) {
    SCOPED_TRACE(arrUnit);
    // The global setting changes how amounts are rounded, so it has to be in place before the
    // calculation runs. The expected values follow the same flag, which keeps both sides in the
    // same mode.
    G().gbArrUnitIntermedio = arrUnit;
    const long n = arrUnit ? 2 : 1;
    Testata(n);
    // Slot 0 is left unused so that the index equals the step number.
    std::vector<double> attesi(5, 0.0);
    for (int r = 0; r < 25; ++r) {
      const char* catena = catene[r % 5];
      const char* prezzo = prezzi[(r / 5) % 5];
      const double q = qta[(r * 3) % 5];
      Riga(n, r + 1, "22", "1", {{"Qta", q}, {"ValUnitario", C(prezzo)}, {"ScontoTot", catena}});
      std::vector<std::string> termini;
      const long nt = vb::FunzioniComuni::Istanza().Dividi(catena, "+", termini);
      // Step 1 uses no discount and is left unrounded, in line with the full-price amount that the
      // engine keeps exact; the later steps are added up in cents.
      attesi[1] += AziendaUtil::CalcImporto(vb::Variant(C(prezzo)), vb::Variant(q), vb::Variant(0), false, 2);
      std::string parziale;
      for (int i = 2; i <= 4; ++i) {
        double perc = 0;
        if (std::string(catena) != "0") {
          // The chain grows by one term a step, and the terms are read from index 1. For "12,5+3"
          // step 2 uses "12,5" and step 3 the whole chain. Once the terms run out the text stays
          // as it is, so step 4 repeats the discount of step 3.
          if (i - 1 <= nt) parziale += (parziale.empty() ? "" : "+") + termini[static_cast<size_t>(i - 1)];
          bool errore = false;
          // The partial chain is turned into one equivalent percentage with six decimals: "12,5+3"
          // becomes 100 x (1 - 0.875 x 0.97) = 15.125.
          perc = AziendaUtil::CalcPercSconto({.psSconto = parziale, .pbErrore = errore, .piNumDec = 6});
        }
        double imp = AziendaUtil::CalcImporto(vb::Variant(C(prezzo)), vb::Variant(q), vb::Variant(perc),
                                              std::string(catena) != "0" && arrUnit, 2);
        // The amount is rounded to cents here unless CalcImporto was called with its rounding flag
        // on. A line with the chain "0" goes through this branch in both modes.
        if (!(std::string(catena) != "0" && arrUnit))
          imp = vb::FunzioniComuni::Istanza().Arrotonda(vb::Variant(imp), {.esponente = -2});
        attesi[static_cast<size_t>(i)] += imp;
      }
    }
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    // The longest chain has three terms, which with the undiscounted step makes four. This must
    // hold before the steps are compared, because a step outside the range would silently give 0.
    ASSERT_EQ(p->oiNumSconti, 4);
    for (int16_t i = 1; i <= 4; ++i) EXPECT_NEAR(p->odTotMerceSco(i), attesi[static_cast<size_t>(i)], 1e-6) << i;
  }
}

TEST_F(CalcoloPiede, LevelRows) {
  Param("Mag.GesTaglie", "S");
  Testata(1);
  Riga(1, 1, "22", "80", {{"Qta", 5.0}, {"ValUnitario", C("16")}});
  Inserisci("DdtLiv", {{"Anno", kAnno}, {"NumRif", 1}, {"RigLiv", 1}, {"Livello1", "S"}, {"Livello2", "BLU"},
                       {"Qta", 2.0}, {"ValUnitario", C("10")}, {"ValTotale", C("20")}, {"ScontoTot", ""}});
  Inserisci("DdtLiv", {{"Anno", kAnno}, {"NumRif", 1}, {"RigLiv", 1}, {"Livello1", "M"}, {"Livello2", "BLU"},
                       {"Qta", 3.0}, {"ValUnitario", C("20")}, {"ValTotale", C("60")}, {"ScontoTot", ""}});
  Riga(1, 2, "22", "5", {{"RigLiv", 2}});  // no level rows
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  EXPECT_EQ(p->ogIve.odMerce("22"), C("85"));
  EXPECT_NEAR(p->odTotMerceSco(1), 85, 1e-9);
  // Line and level rows both have a discount chain: a level row's amounts
  // go with its own chain.
  Sql("Update DdtDett Set ScontoTot = '50' Where RigLiv = 1");
  Sql("Update DdtLiv Set ScontoTot = '10'");
  p = Piede(1);
  ASSERT_EQ(p->oiNumSconti, 2);
  // Each level amount is cut by its own 10 %, 20 to 18 and 60 to 54, and the 5 has no chain. The
  // 50 % on the line has no effect, nor does it add a step.
  EXPECT_NEAR(p->odTotMerceSco(2), 18 + 54 + 5, 1e-9);
  Sql("Update DdtLiv Set ScontoTot = ''");
  // Without the levels flag the line is read alone.
  param_.clear();
  p = Piede(1);
  EXPECT_EQ(p->ogIve.odMerce("22"), C("85"));
  EXPECT_NEAR(p->odTotMerceSco(1), 85, 1e-9);
}

// Where deposits are managed, a line of a deposit article is taxable but
// no goods; elsewhere the article's flag is not looked at.
TEST_F(CalcoloPiede, DepositLinesAreNoGoodsWhereDepositsAreManaged) {
  Inserisci("Articoli", {{"Articolo", "ART1"}, {"Descrizione", "Cassa"}, {"Cauzione", "S"}});
  Inserisci("Articoli", {{"Articolo", "ART2"}, {"Descrizione", "Merce"}, {"Cauzione", "N"}});
  Testata(1);
  Riga(1, 1, "22", "30");
  Riga(1, 2, "22", "100");
  for (const bool gestite : {false, true}) {
    SCOPED_TRACE(gestite);
    // The setting would otherwise persist from one pass to the next.
    parPers_.clear();
    if (gestite) ParPers("Fatture", "GestVuotiCauz", "S");
    auto p = Piede(1);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->ogIve.odMerce("22"), C(gestite ? "100" : "130"));
    EXPECT_EQ(p->ogIve.odSVal("22"), C("130"));
    EXPECT_EQ(p->odTotMerce, C(gestite ? "100" : "130"));
  }
}

TEST_F(CalcoloPiede, MarginSchemeAndAccrualKeys) {
  Testata(1, {{"FattDocumento", "MAR"}});
  Riga(1, 1, "22", "100", {{"BeneUsato", "7"}});
  Riga(1, 2, "22", "50", {{"CentroDiCosto", "CC1"}, {"CompGiornMens", "G"},
                          {"DataCompDa", vb::Date::FromYmd(2024, 1, 1)}, {"DataCompA", vb::Date::FromYmd(2024, 1, 31)}});
  Riga(1, 3, "22", "20", {{"CentroDiCosto", "CC1"}, {"CompGiornMens", "G"}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // In a margin-scheme document the used-goods line gets a key of its own, made of the VAT code, a
  // separator and the line's BeneUsato value. The rate is still that of code 22, but its amount is
  // kept out of that code: 50 + 20 = 70 remains there.
  ASSERT_TRUE(p->ogIve.obEsiste("22~§7"));
  EXPECT_EQ(p->ogIve.odAliquota("22~§7"), C("22"));
  EXPECT_EQ(p->ogIve.odMerce("22"), C("70"));
  const scIva& v = p->ogIve.ogIva("22");
  EXPECT_TRUE(v.obCdcCompEsiste("60010001", "CC1", "G01/01/202431/01/2024"));
  EXPECT_TRUE(v.obCdcCompEsiste("60010001", "CC1", ""));
  // The same line in a document that is not margin-scheme stays under 22.
  Testata(2);
  Riga(2, 1, "22", "100", {{"BeneUsato", "7"}});
  p = Piede(2);
  EXPECT_FALSE(p->ogIve.obEsiste("22~§7"));
}

TEST_F(CalcoloPiede, RowsAndAccountsAddUpToTheirCode) {
  // Two rows of 0.03 at 22 %: each row's VAT 0.01, the code's 0.01.
  Testata(1);
  Riga(1, 1, "22", "0.03", {{"CentroDiCosto", "A"}});
  Riga(1, 2, "22", "0.03", {{"CentroDiCosto", "B"}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  const scIva& v = p->ogIve.ogIva("22");
  EXPECT_EQ(v.odImpos, C("0.01"));
  EXPECT_EQ(v.ogControp("60010001").odImpos, C("0.01"));
  // Each row rounds 0.0066 up to 0.01, which makes 0.02, while the code as a whole rounds 0.0132
  // to 0.01. The surplus cent is taken from row A, leaving 0 there and 0.01 on B, so that the rows
  // add up to the code.
  EXPECT_EQ(v.ogCdcComp("60010001", "A", "").odImpos, C("0"));
  EXPECT_EQ(v.ogCdcComp("60010001", "B", "").odImpos, C("0.01"));
}

// ------------------------------------------------------------ expenses

TEST_F(CalcoloPiede, ExpenseKinds) {
  struct Caso {
    const char* nome;
    const char* tipo;
    double perc;
    const char* importo, *min, *max;
    const char* merce;
    const char* atteso;
  };
  // For a percentage the limits bound the result: 123.46 is cut to 100, and a minimum above the
  // maximum wins. For a fixed amount they are compared with the goods and decide whether the 7 is
  // charged at all. With both limits the goods must lie between them, ends included; with a
  // minimum alone the charge applies up to it, and with a maximum alone from it upwards. By
  // weight, 120 x 0.35 = 42.
  const Caso casi[] = {
      {"percentage", "P", 10, "0", "0", "0", "1234.56", "123.46"},
      {"percentage over its maximum", "P", 10, "0", "0", "100", "1234.56", "100"},
      {"minimum above the maximum", "P", 10, "0", "150", "100", "1234.56", "150"},
      {"negative limits do not limit", "P", 10, "0", "-5", "-5", "1234.56", "123.46"},
      {"by weight", "S", 0, "0.35", "0", "0", "100", "42"},
      {"fixed below the minimum", "F", 0, "7", "100", "500", "99.99", "0"},
      {"fixed at the minimum", "F", 0, "7", "100", "500", "100", "7"},
      {"fixed at the maximum", "F", 0, "7", "100", "500", "500", "7"},
      {"fixed above the maximum", "F", 0, "7", "100", "500", "500.01", "0"},
      {"only a minimum, at it", "F", 0, "7", "100", "0", "100", "7"},
      {"only a minimum, above it", "F", 0, "7", "100", "0", "100.01", "0"},
      {"only a maximum, below it", "F", 0, "7", "0", "500", "499.99", "0"},
      {"only a maximum, at it", "F", 0, "7", "0", "500", "500", "7"},
      {"no limits", "R", 0, "7", "0", "0", "1", "7"},
      {"lower case kind", "p", 10, "0", "0", "0", "1234.56", "123.46"},
  };
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    // Each case stores its own expense code, since the kind belongs to the code and not to the
    // expense row.
    const std::string codice = "S" + std::to_string(n);
    CodiceSpesa(codice, c.tipo);
    Testata(n, {{"Peso", 120.0}});
    Riga(n, 1, "22", c.merce);
    Spesa(n, 3, codice,
          {{"Percentuale", c.perc}, {"Importo", C(c.importo)}, {"ImportoMin", C(c.min)}, {"ImportoMax", C(c.max)}});
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotSpese, C(c.atteso));
    EXPECT_EQ(p->ogIve.odSValSpese("22"), C(c.atteso));
    EXPECT_EQ(p->ogIve.ogIva("22").odCPSValSpese("60020001", true, "", ""), C(c.atteso));
    EXPECT_EQ(p->ogIve.ogIva("22").odCPSValSpese("60020001", false, "", ""), C(c.atteso));
    vb::Variant v;
    ASSERT_TRUE(p->ogSpese.LeggiVoce(codice));
    // The amounts are also kept per expense code, and this call copies the one just found into v.
    p->ogSpese.AggiungiVoceSpesa(codice, true, v);
    EXPECT_EQ(v.ToCurrency(), C(c.atteso));
    const bool perc = vb::UgualeTesto(c.tipo, "P") || vb::UgualeTesto(c.tipo, "S");
    // This collection is keyed by the number of the expense row, 3 here, and not by the code.
    // Percentage and weight expenses are marked true, fixed ones false.
    EXPECT_EQ(p->ogSpesePerc.LeggiVoce("3"), perc);
  }
}

TEST_F(CalcoloPiede, DiscountableExpense) {
  CodiceSpesa("TRA", "F", {{"SoggScontoPagam", "S"}});
  Testata(1, {{"ScontoPag", "2"}, {"ScoPagSuDett", "S"}});
  Riga(1, 1, "22", "500");
  Spesa(1, 1, "TRA", {{"Importo", C("100")}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // The discount is already on the lines, so the expense is reduced at once, 100 to 98, and
  // nothing is left to deduct later.
  EXPECT_EQ(p->ogIve.odSValSpese("22"), C("98"));
  EXPECT_EQ(p->odTotSpese, C("98"));
  Testata(2, {{"ScontoPag", "2"}});
  Riga(2, 1, "22", "500", {{"FlScontoPag", "N"}});
  Spesa(2, 1, "TRA", {{"Importo", C("100")}});
  p = Piede(2);
  // Here the discount belongs to the footer, so the expense stays whole at 100 and its 2 is kept
  // apart until the taxable amount: 500 + 100 - 2 = 598. The only line refuses the discount, so
  // the flag checked last is raised by the expense alone.
  EXPECT_EQ(p->ogIve.odSValSpesePerSco("22"), C("100"));
  EXPECT_EQ(p->ogIve.odScoPagamSpese("22"), C("2"));
  EXPECT_EQ(p->ogIve.odImpon("22"), C("598"));
  EXPECT_TRUE(p->obApplScontoPag);
}

TEST_F(CalcoloPiede, ExpenseRowsWithoutLines) {
  CodiceSpesa("TRA", "F");
  Testata(1);
  Spesa(1, 1, "TRA", {{"Importo", C("10")}});
  // The header form's run: the expenses still make a footer.
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  EXPECT_EQ(p->odTotSpese, C("10"));
  EXPECT_EQ(p->odTotIva, C("2.2"));
  EXPECT_EQ(p->odTotFattura, C("12.2"));
  EXPECT_EQ(p->odTotPagare, C("12.2"));
  // Asked to refuse a document without lines, it says so and stops.
  p = Piede(1, {.errNoDett = true});
  EXPECT_EQ(p->oiNumErrori, 1);
  EXPECT_EQ(p->osErrori,
            "Errore n°0 : Documento senza dettagli: 1 2024 in  CalcPiedeFat (Lettura Dettagli Normali) \r\n");
  // The document has an expense of 10, yet the total stays 0 because the run ends before reaching
  // the expenses.
  EXPECT_EQ(p->odTotFattura, C("0"));
}

TEST_F(CalcoloPiede, MissingHeaderAndRerun) {
  auto p = Piede(7);
  EXPECT_EQ(p->oiNumErrori, 1);
  EXPECT_EQ(p->osErrori,
            "Errore n°0 : Non è stata trovata la testata del doc. 7 2024 in  CalcPiedeFat (Lettura testata) \r\n");
  // A failed header leaves the collection of VAT codes empty, not holding entries from a partial
  // run.
  EXPECT_EQ(p->ogIve.ocCollIva.Count(), 0);
  // The same object again on a good document starts from a clean log.
  Testata(1);
  Riga(1, 1, "22", "10");
  // The object is reused without creating a new one, so the error count, the log and the totals
  // must all be reset at the start of the calculation.
  p->CalcPiedeFat({.piAnno = kAnno, .plNumRif = 1});
  EXPECT_EQ(p->oiNumErrori, 0);
  EXPECT_EQ(p->osErrori, "");
  EXPECT_EQ(p->odTotFattura, C("12.2"));
}

TEST_F(CalcoloPiede, UnknownVatCodeEndsTheRun) {
  Testata(1);
  Riga(1, 1, "99", "10");
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 1);
  EXPECT_NE(p->osErrori.find("in  CalcPiedeFat (Lettura Dettagli Normali) "), std::string::npos);
  // A currency without its row: no decimals, the header phase fails.
  Testata(2, {{"Moneta", "XXX"}});
  // The line itself is valid, so the failure can only come from the header phase, which runs
  // before the lines are read.
  Riga(2, 1, "22", "10");
  p = Piede(2);
  ASSERT_EQ(p->oiNumErrori, 1);
  EXPECT_NE(p->osErrori.find("(Lettura testata)"), std::string::npos);
}

// --------------------------------------------------------- apportionment

struct CasoRiparto {
  const char* nome;
  std::vector<std::pair<const char*, const char*>> righe;  // VAT code, amount
  const char* spesa;
  std::vector<std::pair<const char*, const char*>> attese;  // VAT code, share
  // Incidences are percentages with three decimals, while the shares are amounts in the currency.
  // The two are rounded separately, so one cannot be derived exactly from the other.
  std::vector<std::pair<const char*, const char*>> incid;   // VAT code, incidence
};

TEST_F(CalcoloPiede, ApportionedExpenses) {
  // The last code takes what rounding leaves over: three equal codes get 33.33, 33.33 and 33.34.
  // With bases of 100, 100 and 400 the first two get 16.67 and the last 66.66, not the 66.67 its
  // own proportion would round to. When all codes are exempt there is no base to share over, so
  // the first one takes the whole amount, rounded to 100.01, and the incidences stay 0.
  const CasoRiparto casi[] = {
      {"two equal codes", {{"22", "1000"}, {"10", "1000"}}, "100", {{"22", "50"}, {"10", "50"}},
       {{"22", "50"}, {"10", "50"}}},
      {"three equal codes",
       {{"22", "1000"}, {"10", "1000"}, {"4", "1000"}},
       "100",
       {{"22", "33.33"}, {"10", "33.33"}, {"4", "33.34"}},
       {{"22", "33.333"}, {"10", "33.333"}, {"4", "33.334"}}},
      {"incidences never above 100",
       {{"22", "100"}, {"10", "100"}, {"4", "400"}},
       "100",
       {{"22", "16.67"}, {"10", "16.67"}, {"4", "66.66"}},
       {{"22", "16.667"}, {"10", "16.667"}, {"4", "66.666"}}},
      {"exempt codes beside do not matter",
       {{"22", "1000"}, {"10", "1000"}, {"E10", "2000"}},
       "100",
       {{"22", "50"}, {"10", "50"}, {"E10", "0"}},
       {{"22", "50"}, {"10", "50"}, {"E10", "0"}}},
      {"one code and one exempt", {{"22", "500"}, {"E10", "500"}}, "100", {{"22", "100"}, {"E10", "0"}},
       {{"22", "100"}, {"E10", "0"}}},
      {"wholly exempt: the first code", {{"E10", "500"}, {"ENB", "500"}}, "100.005",
       {{"E10", "100.01"}, {"ENB", "0"}}, {{"E10", "0"}, {"ENB", "0"}}},
  };
  long n = 0;
  CodiceSpesa("RIP", "F", {{"AddebitoIva", "R"}, {"Gruppo", "60"}, {"Mastro", "02"}, {"Conto", "0007"}});
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    Testata(n);
    int r = 0;
    for (const auto& [iva, imp] : c.righe) Riga(n, ++r, iva, imp);
    Spesa(n, 1, "RIP", {{"Importo", C(c.spesa)}});
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    // The expense waits under a temporary key until it is spread; the key must be gone afterwards
    // or the amount would count twice.
    EXPECT_FALSE(p->ogIve.obEsiste(kIvaDaRipartire));
    vb::Currency somma;
    for (const auto& [iva, quota] : c.attese) {
      EXPECT_EQ(p->ogIve.odSpeseRipart(iva), C(quota)) << iva;
      EXPECT_EQ(p->ogIve.odSValSpese(iva), C(quota)) << iva;
      somma += p->ogIve.odSValSpese(iva);
    }
    for (const auto& [iva, inc] : c.incid) EXPECT_EQ(p->ogIve.odIncid(iva), C(inc)) << iva;
    // The shares must add up to the expense total exactly, with no cent lost or gained in
    // rounding.
    EXPECT_EQ(somma, p->odTotSpese);
    // The expense account lands on the codes too.
    if (std::string(c.nome).find("wholly") == std::string::npos) {
      vb::Currency conti;
      for (const auto& [iva, quota] : c.attese)
        if (p->ogIve.ogIva(iva).obCPEsiste("60020007"))
          conti += p->ogIve.ogIva(iva).odCPSValSpese("60020007", true, "", "");
      EXPECT_EQ(conti, p->odTotSpese);
    }
  }
}

TEST_F(CalcoloPiede, ApportionedExpenseWithVatIncludedPrices) {
  CodiceSpesa("RIP", "F", {{"AddebitoIva", "R"}});
  Testata(1, {{"PrezziIvati", "S"}});
  Riga(1, 1, "22", "122");
  Spesa(1, 1, "RIP", {{"Importo", C("10")}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // The expense is entered net, but this document works on gross amounts, so the share is also
  // kept with VAT added: 10 x 1.22 = 12.20. Taken with the goods, 122 + 12.20 = 134.20 splits into
  // 110 and 24.20.
  EXPECT_EQ(p->ogIve.odSValIvSpese("22"), C("12.2"));
  EXPECT_EQ(p->ogIve.odSpeseRipart("22"), C("10"));
  EXPECT_EQ(p->ogIve.odImpon("22"), C("110"));
  EXPECT_EQ(p->ogIve.odImpos("22"), C("24.2"));
  EXPECT_EQ(p->ogIve.ogIva("22").odCPImpon("60020001", true, "", ""), C("10"));
}

TEST_F(CalcoloPiede, NothingToApportionOver) {
  CodiceSpesa("RIP", "F", {{"AddebitoIva", "R"}});
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> righe;
  };
  // The second case has lines, but they cancel out to a base of 0, so no proportion can be formed.
  // It must end in the same way as a document without lines.
  const Caso casi[] = {{"no lines", {}}, {"zero taxable base", {{"22", "100"}, {"22", "-100"}}}};
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    Testata(n);
    int r = 0;
    for (const auto& [iva, imp] : c.righe) Riga(n, ++r, iva, imp);
    Spesa(n, 1, "RIP", {{"Importo", C("10")}});
    auto p = Piede(n);
    // The run says so, and the expense stays under a key of its own.
    EXPECT_EQ(p->oiNumErrori, 1);
    EXPECT_NE(p->osErrori.find("(Ripartizione IVA spese)"), std::string::npos) << p->osErrori;
    ASSERT_TRUE(p->ogIve.obEsiste(kIvaDaRipartire));
    EXPECT_EQ(p->ogIve.osDescrizione(kIvaDaRipartire), "Da ripartire");
    // The expense is not lost: it stays in the taxable amounts and in the total, but without VAT,
    // so the document comes to exactly 10.
    EXPECT_EQ(p->ogIve.odImpon(kIvaDaRipartire), C("10"));
    EXPECT_EQ(p->odTotSpese, C("10"));
    EXPECT_EQ(p->odTotFattura, C("10"));
  }
}

// ---------------------------------------------------- pension fund

TEST_F(CalcoloPiede, PensionFund) {
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* min, *max;
    const char* merce;
    const char* atteso;
  };
  // The percentage is taken on the goods subject to withholding, 4 % of 1000 = 40, and the limits
  // bound that result, the minimum winning over a smaller maximum. For the fixed kind they are
  // compared with the base instead: 25 is charged on 300 between 100 and 500, and with only one
  // limit it is charged below a minimum or above a maximum.
  const Caso casi[] = {
      {"percentage", "P", "0", "0", "1000", "40"},
      {"percentage over its maximum", "P", "0", "30", "1000", "30"},
      {"percentage under its minimum", "P", "50", "0", "1000", "50"},
      {"minimum above the maximum", "P", "120", "100", "1000", "120"},
      {"fixed within both limits", "I", "100", "500", "300", "25"},
      {"fixed below both", "I", "100", "500", "50", "0"},
      {"fixed, only a minimum, below it", "I", "100", "0", "50", "25"},
      {"fixed, only a minimum, above it", "I", "100", "0", "300", "0"},
      {"fixed, only a maximum, above it", "I", "0", "500", "800", "25"},
      {"fixed, only a maximum, below it", "I", "0", "500", "300", "0"},
  };
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    const std::string codice = "CP" + std::to_string(n);
    // The code says 3 % and the expense row 4 %. The values differ so that the checks can tell
    // which of the two was used.
    CodiceSpesa(codice, c.tipo, {{"CassaPrev", "S"}, {"Percentuale", 3.0}});
    Testata(n);
    Riga(n, 1, "22", c.merce, {{"SoggRitAcc", "S"}});
    Spesa(n, 2, codice,
          {{"Percentuale", 4.0}, {"Importo", C("25")}, {"ImportoMin", C(c.min)}, {"ImportoMax", C(c.max)}});
    auto p = Piede(n);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->ouTotCassaPrev, C(c.atteso));
    EXPECT_EQ(p->odTotSpese, C(c.atteso));
    EXPECT_EQ(p->ogIve.odSValSpese("22"), C(c.atteso));
    // The percentage reported comes from the row for the percentage kind and from the code for the
    // fixed one, although a fixed amount does not depend on it.
    EXPECT_EQ(p->ouPercCassaPrev, vb::UgualeTesto(c.tipo, "I") ? C("3") : C("4"));
    // The header asks for no withholding, yet the base subject to it is still worked out, because
    // the pension fund is computed on it.
    EXPECT_EQ(p->odRitAcc, C("0"));
    EXPECT_EQ(p->osCassaPrevConto, "0001");
    EXPECT_EQ(p->odTotFattura, C(c.merce) + C(c.atteso) + p->ogIve.odImpos("22"));
  }
}

// The expense rows are read from the database once: the withholding phase
// and its nested run walk them again. The nested run, started from inside
// the walk over the pension-fund rows, leaves that walk where it was: every
// pension-fund row counts.
TEST_F(CalcoloPiede, TheExpensesAreReadOnceAndEveryPensionFundRowCounts) {
  CodiceSpesa("TR", "F");
  CodiceSpesa("CP1", "P", {{"CassaPrev", "S"}});
  CodiceSpesa("CP2", "P", {{"CassaPrev", "S"}});
  Testata(1);
  Riga(1, 1, "22", "1000", {{"SoggRitAcc", "S"}});
  Riga(1, 2, "22", "300");
  Spesa(1, 1, "TR", {{"Importo", C("10")}});
  Spesa(1, 2, "CP1", {{"Percentuale", 4.0}});
  Spesa(1, 3, "CP2", {{"Percentuale", 2.0}});
  for (int giro = 0; giro < 2; ++giro) {
    auto p = Piede(1);
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    long spese = 0;
    for (const std::string& sql : p->SqlUltimoCalcolo())
      if (vb::LCase(sql).find("from (ddtspese") != std::string::npos) ++spese;
    EXPECT_EQ(spese, 1);
    EXPECT_EQ(p->odTotImpRitAcc, C("1000"));
    // Both funds use the same base of 1000: 4 % is 40 and 2 % is 20. If the nested run moved the
    // outer walk, the second row would be skipped and only 40 would remain. The ordinary expense
    // of 10 brings the total to 70.
    EXPECT_EQ(p->ouTotCassaPrev, C("60"));
    EXPECT_EQ(p->odTotSpese, C("70"));
    EXPECT_EQ(p->ogIve.odSValSpese("22"), C("70"));
  }
}

TEST_F(CalcoloPiede, PensionFundToApportionIsApportioned) {
  CodiceSpesa("CP", "P", {{"CassaPrev", "S"}, {"AddebitoIva", "R"}, {"Conto", "0008"}});
  Testata(1);
  Riga(1, 1, "22", "500", {{"SoggRitAcc", "S"}});
  Riga(1, 2, "10", "500", {{"SoggRitAcc", "S"}});
  Spesa(1, 1, "CP", {{"Percentuale", 4.0}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  EXPECT_FALSE(p->ogIve.obEsiste(kIvaDaRipartire));
  // The fund is 4 % of both lines, 40, and is split over two equal bases. Each code then taxes
  // 520: 114.40 at 22 % and 52 at 10 %.
  EXPECT_EQ(p->ouTotCassaPrev, C("40"));
  EXPECT_EQ(p->ogIve.odSValSpese("22"), C("20"));
  EXPECT_EQ(p->ogIve.odSValSpese("10"), C("20"));
  EXPECT_EQ(p->odTotIva, C("114.4") + C("52"));
  EXPECT_EQ(p->odTotFattura, C("1040") + p->odTotIva);
}

TEST_F(CalcoloPiede, NestedRunWithNothingToSpreadOver) {
  // No line is subject to withholding, an expense to apportion is: the
  // withholding base is that expense, wherever it sits.
  CodiceSpesa("RIP", "F", {{"AddebitoIva", "R"}});
  Testata(1, {{"PercRitAcc", 20.0}});
  Riga(1, 1, "22", "1000");
  Spesa(1, 1, "RIP", {{"Importo", C("10")}, {"SoggRitAcc", "S"}});
  auto p = Piede(1);
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // The nested run sees only what is subject to withholding, so it has an expense to spread and no
  // lines to spread it over. The base must still be 10, with 20 % of it withheld, and no error may
  // reach the log.
  EXPECT_EQ(p->odTotImpRitAcc, C("10"));
  EXPECT_EQ(p->odRitAcc, C("2"));
  EXPECT_EQ(p->odTotImponibile, C("1010"));
}

TEST_F(CalcoloPiede, FailingNestedRunIsLoggedOnce) {
  // A used-goods line not subject to withholding gives the outer run its
  // key; an expense that is subject names that key as its VAT code, which
  // the nested run, without the line, cannot find in TabIva.
  CodiceSpesa("MAR", "F");
  CodiceSpesa("CP1", "P", {{"CassaPrev", "S"}});
  CodiceSpesa("CP2", "P", {{"CassaPrev", "S"}});
  Testata(1, {{"FattDocumento", "MAR"}});
  Riga(1, 1, "22", "1000", {{"BeneUsato", "7"}});
  Spesa(1, 1, "MAR", {{"Iva", "22~§7"}, {"Importo", C("10")}, {"SoggRitAcc", "S"}});
  Spesa(1, 2, "CP1", {{"Percentuale", 4.0}});
  Spesa(1, 3, "CP2", {{"Percentuale", 2.0}});
  auto p = Piede(1);
  // One entry comes from the nested run's own failure and one from the outer run reporting that
  // the withholding totals were not updated.
  EXPECT_EQ(p->oiNumErrori, 2) << p->osErrori;
  const std::string riga =
      "Errore n°0 : Totali ritenuta d'acconto non aggiornati in  CalcPiedeFat (Calcola ritenuta d'acconto) \r\n";
  ASSERT_NE(p->osErrori.find(riga), std::string::npos) << p->osErrori;
  // The first and the last occurrence coincide, so the text appears once even though two
  // pension-fund rows need the nested result.
  EXPECT_EQ(p->osErrori.find(riga), p->osErrori.rfind(riga));  // one nested run for both rows
  EXPECT_EQ(p->osErrori.find("(Lettura Spese)"), p->osErrori.rfind("(Lettura Spese)"));
  // The cause has to be logged before its consequence.
  EXPECT_LT(p->osErrori.find("(Lettura Spese)"), p->osErrori.find(riga));
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_EQ(p->odRitAcc, C("0"));
  EXPECT_EQ(p->ouTotCassaPrev, C("0"));
  // The rest of the footer is there all the same.
  EXPECT_EQ(p->odTotSpese, C("10"));
  // The used-goods key is taxed at 22 % here: 1000 + 10 = 1010, plus 222.20 of VAT.
  EXPECT_EQ(p->odTotFattura, C("1232.2"));
  // Called on its own after a run, the routine logs the same way.
  const int16_t prima = p->oiNumErrori;
  p->CalcRitAcc(4, 2);
  // The direct call adds its two entries to the existing log, unlike CalcPiedeFat, which starts
  // from an empty one.
  EXPECT_EQ(p->oiNumErrori, prima + 2);
  EXPECT_TRUE(messaggi_.empty());
}

// ------------------------------------------------------------ stamps

TEST_F(CalcoloPiede, BankReceiptStamps) {
  // The bracket is chosen on the instalment and not on the total: 900 in two receipts is 2 x 450,
  // each in the bracket up to 500 with a stamp of 2, so 4 in all. An amount of 5000 passes all
  // three limits that are set and takes the last stamp, 5.
  struct Caso {
    const char* pagamento;
    const char* importo;  // exempt line: the net amount
    const char* bolli;
  };
  // Limits 100, 500, 1000, 0, 0 and stamps 1 to 5.
  const Caso casi[] = {{"RB2", "900", "4"}, {"RB1", "5000", "5"}, {"RB1", "50", "1"}, {"RD", "900", "0"}};
  long n = 0;
  Sql("Update TaBolli Set MaxNoBollo = 99999");  // no exempt-invoice stamp here
  for (const auto& c : casi) {
    SCOPED_TRACE(c.pagamento + std::string(" ") + c.importo);
    ++n;
    Testata(n, {{"Pagamento", c.pagamento}});
    Riga(n, 1, "ENB", c.importo);
    auto p = Piede(n, {.addBolli = vb::Variant("S")});
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotBolli, C(c.bolli));
    EXPECT_EQ(p->odTotFattura, C(c.importo) + C(c.bolli));
    EXPECT_EQ(p->oiSpeseScadNum(), 0);
  }
}

TEST_F(CalcoloPiede, BillStamps) {
  Sql("Update TaBolli Set MaxNoBollo = 99999, PercBolloTratte = 1.2");
  // 5050 gives 6.06, which rounds up to 6.10, while 900 gives only 1.08 and is raised to 2. With
  // three instalments the stamp is worked out on each part: 6000 makes 3 x 2000, each 2.40, so
  // 7.20.
  struct Caso {
    const char* importo;
    const char* pagamento;
    const char* bolli;
  };
  // 1.2 per mille rounded up to 0.10, never below the second bracket (2).
  const Caso casi[] = {{"5000", "TR1", "6"}, {"5050", "TR1", "6.1"}, {"900", "TR1", "2"}, {"6000", "TR3", "7.2"}};
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.importo);
    ++n;
    Testata(n, {{"Pagamento", c.pagamento}});
    Riga(n, 1, "ENB", c.importo);
    auto p = Piede(n, {.addBolli = vb::Variant("S")});
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotBolli, C(c.bolli));
  }
}

TEST_F(CalcoloPiede, PerInstalmentStampExpense) {
  // Bills in three instalments, each charged 1 % of its amount, at least 1.
  Pagamento("TRM3", "TR", 3, {{"Decorrenza", "F"}, {"Periodicita", "M"}, {"NumGGMM", 1}});
  CodiceSpesa("BOL", "T", {{"Iva", "FC"}, {"Gruppo", "60"}, {"Mastro", "02"}, {"Conto", "0004"},
                            {"ImportoLire", C("0.01")}, {"SoggScontoPagam", "N"}, {"ImportoMin", C("1")}});
  Sql("Delete From TaBolli");  // the stamp comes from the expense alone
  Testata(1, {{"Pagamento", "TRM3"}});
  Riga(1, 1, "ENB", "300");
  Spesa(1, 1, "BOL", {{"Iva", "FC"}, {"Percentuale", 1.0}});
  auto p = Piede(1, {.addBolli = vb::Variant("S")});
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  EXPECT_EQ(p->oiSpeseScadNum(), 3);
  // Each instalment is 100 and 1 % of it is 1, which also meets the minimum. The three stamps add
  // up to 3.
  EXPECT_DOUBLE_EQ(p->odSpeseScad(1), 1);
  EXPECT_DOUBLE_EQ(p->odSpeseScad(2), 1);
  EXPECT_DOUBLE_EQ(p->odSpeseScad(3), 1);
  EXPECT_DOUBLE_EQ(p->odTotBolliScad, 3);
  EXPECT_EQ(p->odTotBolli, C("3"));
  // The stamp's VAT data come from its own code, FC ("1", not exempt).
  ASSERT_TRUE(p->ogIve.obEsiste("FC"));
  EXPECT_EQ(p->ogIve.osDescrLunga("FC"), "Fuori campo");
  EXPECT_FALSE(p->obBolliEsenti);
  // The stamp's code is not of an exempt kind, so the exempt total stays at the 300 of the goods
  // while the invoice still rises to 303.
  EXPECT_EQ(p->odTotEsente, C("300"));
  EXPECT_EQ(p->odTotFattura, C("303"));
  EXPECT_EQ(p->osContoBol, "0004");
  // Instalments are numbered from 1 to oiSpeseScadNum, and going past the end raises an error,
  // whereas odTotMerceSco answers 0 outside its range.
  EXPECT_THROW(p->odSpeseScad(4), vb::Errore);
  // With bank receipts the expense row does nothing.
  Testata(2, {{"Pagamento", "RB1"}});
  Riga(2, 1, "ENB", "50");
  Spesa(2, 1, "BOL", {{"Iva", "FC"}, {"Percentuale", 1.0}});
  p = Piede(2, {.addBolli = vb::Variant("S")});
  EXPECT_EQ(p->odTotBolli, C("0"));
}

TEST_F(CalcoloPiede, PerInstalmentStampRoundingModes) {
  // 1 % of 100.04 rounded to the cent: the code's rounding letter, or to
  // the nearest for a letter that is no rounding mode.
  struct Caso {
    const char* modo;
    const char* bollo;
  };
  // The exact stamp is 1.0004, just above a whole cent, so of the letters listed only "S", which
  // rounds up, gives 1.01.
  const Caso casi[] = {{"N", "1"}, {"", "1"}, {"A", "1"}, {"S", "1.01"}, {"I", "1"}, {"T", "1"}};
  Pagamento("TRM1", "TR", 1);
  Sql("Update TaBolli Set MaxNoBollo = 99999");
  long n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.modo);
    ++n;
    // The rounding letter belongs to the expense code, so each case needs a code of its own.
    const std::string codice = "B" + std::to_string(n);
    CodiceSpesa(codice, "T", {{"Iva", "E15"}, {"ImportoLire", C("0.01")}, {"SoggScontoPagam", c.modo}});
    Testata(n, {{"Pagamento", "TRM1"}});
    Riga(n, 1, "ENB", "100.04");
    Spesa(n, 1, codice, {{"Iva", "E15"}, {"Percentuale", 1.0}});
    auto p = Piede(n, {.addBolli = vb::Variant("S")});
    ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
    EXPECT_EQ(p->odTotBolli, C(c.bollo));
    EXPECT_EQ(p->oiSpeseScadNum(), C(c.bollo) == C("0") ? 0 : 1);
  }
}

TEST_F(CalcoloPiede, ScheduleErrorsReachTheLog) {
  Pagamento("TRM3", "TR", 3);
  CodiceSpesa("BOL", "T", {{"Iva", "FC"}, {"ImportoLire", C("0.01")}});
  Testata(1, {{"Pagamento", "TRM3"}, {"ContoCli", "9999"}});  // a customer with no account row
  Riga(1, 1, "ENB", "300");
  Spesa(1, 1, "BOL", {{"Iva", "FC"}, {"Percentuale", 1.0}});
  auto p = Piede(1, {.addBolli = vb::Variant("S")});
  // The first entry comes from the schedule, which cannot find the customer, and the second from
  // the footer, which reports that the stamps on the instalments were not worked out. The stamp
  // total then stays 0.
  EXPECT_EQ(p->oiNumErrori, 2) << p->osErrori;
  EXPECT_NE(p->osErrori.find("Manca il cliente con codice :01-02-9999 in Calcolo scadenze"), std::string::npos);
  EXPECT_NE(p->osErrori.find("Bolli sulle scadenze non calcolati"), std::string::npos);
  EXPECT_EQ(p->odTotBolli, C("0"));
}

TEST_F(CalcoloPiede, ThirdCurrencyHasNoStampTable) {
  Testata(1, {{"Moneta", "USD"}, {"Pagamento", "RB1"}});
  Riga(1, 1, "E10", "300");
  auto p = Piede(1, {.addBolli = vb::Variant("S")});
  ASSERT_EQ(p->oiNumErrori, 0) << p->osErrori;
  // The exempt amount and the bank receipt would each call for a stamp in euro, so the zero is due
  // to the currency.
  EXPECT_EQ(p->odTotBolli, C("0"));
  EXPECT_TRUE(p->obBolliEsenti);
  // Lire read the lire columns: threshold 150,000, stamp 4,000.
  Testata(2, {{"Moneta", "L."}});
  // The amount is one lira over the threshold, the smallest that earns the stamp.
  Riga(2, 1, "E10", "150001");
  p = Piede(2, {.addBolli = vb::Variant("S")});
  EXPECT_EQ(p->odTotBolli, C("4000"));
}

// ------------------------------------------- the tables the caller names

TEST_F(CalcoloPiede, WorkingCopiesAndInvoices) {
  Testata(1);
  Riga(1, 1, "22", "100");
  // The same document number and row exist in both line tables with different amounts, so the
  // total of 250 shows that the table named by the caller is the one read.
  RigaIn("DdtDettApp", 1, 1, "22", "250");
  scCalcPiedeFat p;
  // The table names must be set before the calculation. They need not belong to one family: here
  // header and expenses come from the stored document and only the lines and levels from the
  // working copy.
  p.osTabTesta = "DdtTest";
  p.osTabDett = "DdtDettApp";
  p.osTabLiv = "DdtLivApp";
  p.osTabSpese = "DdtSpese";
  p.CalcPiedeFat({.piAnno = kAnno, .plNumRif = 1});
  ASSERT_EQ(p.oiNumErrori, 0) << p.osErrori;
  EXPECT_EQ(p.odTotMerce, C("250"));
  // An invoice reads its rounding allowance and its stamp switch.
  Testata(5, {{"Abbuono", C("0.20")}, {"Bolli", "S"}}, "FatTest");
  RigaIn("FatDett", 5, 1, "E10", "100");
  scCalcPiedeFat f;
  f.osTabTesta = "FatTest";
  f.osTabDett = "FatDett";
  f.osTabLiv = "FatLiv";
  f.osTabSpese = "FatSpese";
  // No stamp switch is passed, so the one on the invoice header decides.
  f.CalcPiedeFat({.piAnno = kAnno, .plNumRif = 5});
  ASSERT_EQ(f.oiNumErrori, 0) << f.osErrori;
  EXPECT_EQ(f.odAbbuono, C("0.2"));
  EXPECT_EQ(f.odTotBolli, C("2"));
  // The rounding allowance lowers the amount to pay: 100 + 2 of stamp - 0.20 = 101.80.
  EXPECT_EQ(f.odTotPagare, C("101.8"));
  // A purchase order names a supplier: the header is read by its columns.
  Inserisci("OrdAcqTes", {{"Anno", kAnno}, {"NumRif", 8}, {"DataRif", vb::Date::FromYmd(kAnno, 5, 2)},
                          {"FattDocumento", "DDT"}, {"GruppoFor", "01"}, {"MastroFor", "02"}, {"ContoFor", "0003"},
                          {"Moneta", "Euro"}, {"Pagamento", "RD"}, {"PrezziIvati", "N"}, {"Acconto", C("5")}});
  RigaIn("OrdVenDett", 8, 1, "10", "100");
  scCalcPiedeFat a;
  a.osTabTesta = "OrdAcqTes";
  a.osTabDett = "OrdVenDett";
  // Empty names stand for tables this document does not have, and the run must do without level
  // rows and expenses.
  a.osTabLiv = "";
  a.osTabSpese = "";
  a.osTipoGest = "A";
  a.CalcPiedeFat({.piAnno = kAnno, .plNumRif = 8});
  ASSERT_EQ(a.oiNumErrori, 0) << a.osErrori;
  EXPECT_EQ(a.odTotFattura, C("110"));
  // The advance on the order is taken off: 100 + 10 of VAT - 5 = 105.
  EXPECT_EQ(a.odTotPagare, C("105"));
  // A DDT has no rounding allowance.
  auto d = Piede(1);
  EXPECT_EQ(d->odAbbuono, C("0"));
}

}  // namespace
}  // namespace prova
