/*
 * Checks how a discount rule is picked for an article, a customer, a category and a group, from
 * the rows of ScoQua (by quantity) and Sconti (by table). A test inserts rules whose discount text
 * is their name, runs a search, and reads which name, price, mode and commission reduction came
 * back. The search writes through references into the test's own variables, which keep their
 * values between calls. Most start at -1 or "x", so a result that was never written shows up.
 * Rules must be inserted before the search, and a table that is dropped or rebuilt is followed by
 * a reset of the engine's catalogue.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/dati/GestRecordset.h"
#include "services/DittaProva.h"
#include "services/UtilDocFattGest.h"

using namespace UtilDocFattGest;
using vb::Variant;

namespace {

// The customer 01-02-0003 of kind "C", category CAT, article ART of group
// GR and subgroup SG.
const char* kConto = "01020003";

// A rule's starting quantity and price, by name.
struct OpzRegola {
  // Only ScoQua rows use daQta; a Sconti row ignores it. The price is text because it is pasted
  // unquoted into the SQL, so it needs a decimal point, as in "9.5".
  double daQta = 0;
  std::string prezzo = "0";
};

class RegoleSconto : public prova::DittaProva {
 protected:
  // One rule of table `tab` for a combination; "" keys are open.
  void Regola(const std::string& tab, const std::string& nome, bool art, bool conto, bool cat, bool gru,
              bool sotto, const OpzRegola& o = {}) {
    const auto& [daQta, prezzo] = o;
    const std::string aperto = "'~ç~'";
    std::string cols = "Articolo, Gruppo, Mastro, Conto, ArtGruppo, ArtsottoGru, Categoria, Sconto, Prezzo, PrezzoLire";
    // The values must stay in the order of cols. The conto flag fills three columns at once,
    // Mastro, Conto and the Gruppo before them, whose open markers are shorter than the others.
    // The rule's name goes into Sconto, which is how a test recognises the rule found. PrezzoLire
    // is fixed at 7777, so a lire price cannot be mistaken for the euro one.
    std::string vals = std::string(art ? "'ART'" : aperto) + ", " + (conto ? "'01', '02', '0003'" : "'~ç', '~ç', '~ç~'") +
                       ", " + (gru ? "'GR'" : aperto) + ", " + (sotto ? "'SG'" : aperto) + ", " +
                       (cat ? "'CAT'" : aperto) + ", '" + nome + "', " + prezzo + ", 7777";
    if (tab == "Sconti") {
      // Only Sconti has Tipo: an account's rule belongs to kind 'C', the others carry the open
      // '~'. The 'A' comes back as the mode and 12.5 as the commission reduction.
      cols += ", Tipo, SommaSost, PercRidProvv";
      vals += std::string(", ") + (conto ? "'C'" : "'~'") + ", 'A', 12.5";
    } else {
      // With both replacement flags at 'N' a quantity rule yields mode "0".
      cols += ", DaQuantita, ScoTabSost, ScoCliSost, PercRidProvv";
      vals += ", " + std::to_string(daQta) + ", 'N', 'N', 7.5";
    }
    Sql("Insert into " + tab + " (" + cols + ") Values (" + vals + ")");
  }
  // Inserts nine rules from the most specific, m1 (article and account), to the widest, m9 (group
  // alone). The names are the keys of the expected maps, so renaming or reordering them means
  // changing those too. Sconti also receives m3, m8 and m9, which name neither account nor
  // category; the cases on that table expect them to be left out.
  void TutteLeCombinazioni(const std::string& tab) {
    Regola(tab, "m1", true, true, false, false, false);
    Regola(tab, "m2", true, false, true, false, false);
    Regola(tab, "m3", true, false, false, false, false);
    Regola(tab, "m4", false, true, false, true, true);
    Regola(tab, "m5", false, true, false, true, false);
    Regola(tab, "m6", false, false, true, true, true);
    Regola(tab, "m7", false, false, true, true, false);
    Regola(tab, "m8", false, false, false, true, true);
    Regola(tab, "m9", false, false, false, true, false);
    // Found by no query: another article, and an account of "~ç~" with an empty group.
    Sql("Insert into " + tab + " (Articolo, Gruppo, Mastro, Conto, ArtGruppo, ArtsottoGru, Categoria, Sconto" +
        (tab == "Sconti" ? ", Tipo" : ", DaQuantita") + ") Values ('ALTRO', '~ç', '~ç', '~ç~', '~ç~', '~ç~', '~ç~', 'x1'" +
        (tab == "Sconti" ? ", '~'" : ", 0") + ")");
    // Apart from Tipo in Sconti, this row differs from m3 only in its empty Gruppo, so a query
    // that took empty for open would return it as x2.
    Sql("Insert into " + tab + " (Articolo, Gruppo, Mastro, Conto, ArtGruppo, ArtsottoGru, Categoria, Sconto" +
        (tab == "Sconti" ? ", Tipo" : ", DaQuantita") + ") Values ('ART', '', '~ç', '~ç~', '~ç~', '~ç~', '~ç~', 'x2'" +
        (tab == "Sconti" ? ", ''" : ", 0") + ")");
  }
  // One rule search as the cases vary it: article ART of the customer, in
  // euro, no discount in the field before, open category and groups.
  struct Ricerca {
    std::string articolo = "ART";
    Variant qta{};
    std::string moneta = "Euro";
    std::string prec{};
    std::string intest = kConto;
    std::string intTipo = "C";
    std::string categoria{}, gruppo{}, sottoGru{};
    std::string tabSconti = "0";
  };
  // The test's own variables the search fills.
  struct Esito {
    // Filled by position as {prezzo, modo, sconto, rid}. The first and last are both double, so
    // swapping them would still compile. The variables must outlive the Esito.
    double& prezzo;
    std::string& modo;
    std::string& sconto;
    double& rid;
  };
  static bool Qta(const Ricerca& r, const Esito& e) {
    return RicScontoQta({.psArticolo = r.articolo, .pvQta = r.qta, .psMoneta = r.moneta, .pdPrezzo = e.prezzo,
                         .psModo = e.modo, .psSconto = e.sconto, .psScontoPrec = r.prec, .psIntTipo = r.intTipo,
                         .psIntest = r.intest, .psCategoria = r.categoria, .psArtGruppo = r.gruppo,
                         .psArtSottoGru = r.sottoGru, .psTabSconti = r.tabSconti, .pdPercRidProvv = e.rid});
  }
  static bool Tab(const Ricerca& r, const Esito& e) {
    // Designated initializers must follow the declaration order of the parameter struct, and here
    // psIntest comes before psIntTipo, the reverse of the quantity search.
    return RicScontoTab({.psArticolo = r.articolo, .psMoneta = r.moneta, .pdPrezzo = e.prezzo, .psModo = e.modo,
                         .psSconto = e.sconto, .psScontoPrec = r.prec, .psIntest = r.intest, .psIntTipo = r.intTipo,
                         .psCategoria = r.categoria, .psArtGruppo = r.gruppo, .psArtSottoGru = r.sottoGru,
                         .psTabSconti = r.tabSconti, .pdPercRidProvv = e.rid});
  }
  // Rule name -> rank, in the order of the rows; checks the order.
  std::map<std::string, int> Ranghi(const std::string& tab, const std::string& intest, const std::string& tabSconti,
                                    const Variant& qta) {
    dati::GestRecordset rs;
    std::string k;
    // Opens the recordset and sets k, the key that the loop below reads with. The type filter is
    // asked for only on Sconti, the table that has a Tipo column.
    PrepSqlUnioneSconti({.psTabella = tab, .poRs = rs, .psKeyRs = k, .psIntTipo = "C", .psArticolo = "ART",
                         .psIntest = intest, .psCategoria = "CAT", .psArtGruppo = "GR", .psArtSottoGru = "SG",
                         .pbTipo = tab == "Sconti", .psTabSconti = tabSconti, .pvQta = qta});
    std::map<std::string, int> ranghi;
    int prec = -1;
    while (!rs.FineRec(k)) {
      const int ord = rs.LeggiCampo(k, "Ord").ToInt();
      // Equal ranks are allowed: with an account and a quantity, m4 and m6 both have rank 3 under
      // setting "1".
      EXPECT_GE(ord, prec);
      prec = ord;
      ranghi[rs.LeggiCampo(k, "Sconto").ToString()] = ord;
      rs.ProssimoRec(k);
    }
    return ranghi;
  }
};

using MappaRanghi = std::map<std::string, int>;

// Compares the rank of the rules found with a full map, so a rule that is missing or found in
// excess fails as well as a wrong rank. Under "1" the article rules m2 and m3 have ranks 1 and 2;
// under "0" they drop to 3 and 4, behind m4 and m5, and then tie with m6 and m7.
TEST_F(RegoleSconto, RankedOrderOfTheCombinations) {
  TutteLeCombinazioni("ScoQua");
  TutteLeCombinazioni("Sconti");
  struct Caso {
    const char* tab;
    const char* intest;
    const char* tabSconti;
    // A quantity may be a number or text. Both -1 and an empty Variant expect the ranking without
    // quantity, while 0 still expects the quantity ranking.
    Variant qta{};
    MappaRanghi atteso;
  };
  const Caso casi[] = {
      // account, quantity, setting "1": the article's rules first
      {"ScoQua", kConto, "1", 5,
       {{"m1", 0}, {"m2", 1}, {"m3", 2}, {"m4", 3}, {"m5", 4}, {"m6", 3}, {"m7", 4}, {"m8", 5}, {"m9", 6}}},
      // account, quantity, any other setting: the customer's own rules first
      {"ScoQua", kConto, "0", 5,
       {{"m1", 0}, {"m2", 3}, {"m3", 4}, {"m4", 1}, {"m5", 2}, {"m6", 3}, {"m7", 4}, {"m8", 5}, {"m9", 6}}},
      {"ScoQua", kConto, "", "5", 
       {{"m1", 0}, {"m2", 3}, {"m3", 4}, {"m4", 1}, {"m5", 2}, {"m6", 3}, {"m7", 4}, {"m8", 5}, {"m9", 6}}},
      // account, no quantity (the table discounts)
      {"Sconti", kConto, "1", -1, {{"m1", 0}, {"m2", 1}, {"m4", 2}, {"m5", 3}, {"m6", 4}, {"m7", 5}}},
      {"Sconti", kConto, "2", -1, {{"m1", 0}, {"m2", 3}, {"m4", 1}, {"m5", 2}, {"m6", 4}, {"m7", 5}}},
      {"Sconti", "01-02-0003", "1", Variant(), {{"m1", 0}, {"m2", 1}, {"m4", 2}, {"m5", 3}, {"m6", 4}, {"m7", 5}}},
      // quantity, no account: article and group rules only
      {"ScoQua", "", "1", 5, {{"m3", 0}, {"m8", 1}, {"m9", 2}}},
      {"ScoQua", "", "0", 0, {{"m3", 0}, {"m8", 1}, {"m9", 2}}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.tab << " conto=" << c.intest << " TabSconti=" << c.tabSconti);
    EXPECT_EQ(Ranghi(c.tab, c.intest, c.tabSconti, c.qta), c.atteso);
  }
}

TEST_F(RegoleSconto, QuantityRulesOfOneRankTakeTheLargestThreshold) {
  // da10 and da50 have the same keys and so the same rank; only the threshold can decide between
  // them.
  Regola("ScoQua", "da10", true, true, false, false, false, {.daQta = 10});
  Regola("ScoQua", "da50", true, true, false, false, false, {.daQta = 50});
  Regola("ScoQua", "gruppo", false, false, false, true, false, {.daQta = 100});
  double prezzo = -1, rid = -1;
  std::string modo, sconto;
  const Esito e{prezzo, modo, sconto, rid};
  auto qta = [&](const char* q, const char* prec) {
    return Qta({.qta = q, .prec = prec, .categoria = "CAT", .gruppo = "GR", .sottoGru = "SG"}, e);
  };
  // 30 reaches the threshold of 10 but not that of 50. The next search, at exactly 50, shows that
  // a threshold includes its own value.
  EXPECT_TRUE(qta("30", ""));
  EXPECT_EQ(sconto, "da10");
  EXPECT_TRUE(qta("50", ""));
  EXPECT_EQ(sconto, "da50");
  // The dot separates thousands: read as 1, the quantity would reach no threshold. At 1000 all
  // three rules apply, and the group's 100 is the largest threshold, yet rank is decided first.
  EXPECT_TRUE(qta("1.000", ""));
  EXPECT_EQ(sconto, "da50");  // the article's rule ranks before the group's
  EXPECT_TRUE(qta("5", "3"));
  EXPECT_EQ(modo, "T");  // none from 5 on; the field held 3: clear it
  EXPECT_EQ(sconto, "");
  // Same search, but the field was already empty, so there is nothing to clear and the result is
  // False.
  EXPECT_FALSE(qta("5", ""));
}

TEST_F(RegoleSconto, TableDiscountByTheSetting) {
  // This rule has the shape of m2 and the next that of m4. Setting "1" ranks them 1 and 2, so the
  // category wins; "0" ranks them 3 and 1, so the customer wins.
  Regola("Sconti", "categoria", true, false, true, false, false);
  Regola("Sconti", "cliente", false, true, false, true, true);
  double prezzo = -1, rid = -1;
  std::string modo, sconto;
  const Esito e{prezzo, modo, sconto, rid};
  auto tab = [&](const char* intTipo, const char* tabSconti) {
    return Tab({.intTipo = intTipo, .categoria = "CAT", .gruppo = "GR", .sottoGru = "SG", .tabSconti = tabSconti}, e);
  };
  EXPECT_TRUE(tab("C", "1"));
  EXPECT_EQ(sconto, "categoria");
  EXPECT_TRUE(tab("C", "0"));
  EXPECT_EQ(sconto, "cliente");
  EXPECT_EQ(modo, "A");
  EXPECT_DOUBLE_EQ(rid, 12.5);
  EXPECT_DOUBLE_EQ(prezzo, 0);
  // Another kind of addressee: the account's rule is not its own.
  EXPECT_TRUE(tab("F", "0"));
  EXPECT_EQ(sconto, "categoria");
}

TEST_F(RegoleSconto, TableDiscountPricesAndMissingRules) {
  Regola("Sconti", "5+2", true, true, false, false, false, {.prezzo = "9.5"});
  double prezzo = -1, rid = -1;
  std::string modo = "x", sconto = "x";
  const Esito e{prezzo, modo, sconto, rid};
  EXPECT_TRUE(Tab({}, e));
  EXPECT_DOUBLE_EQ(prezzo, 9.5);
  EXPECT_EQ(sconto, "5+2");
  // The currency is recognised in lower case too, and lire takes PrezzoLire instead of Prezzo.
  EXPECT_TRUE(Tab({.moneta = "l."}, e));
  EXPECT_DOUBLE_EQ(prezzo, 7777);
  // A third currency: no price, discount and mode as stored.
  EXPECT_TRUE(Tab({.moneta = "USD"}, e));
  EXPECT_DOUBLE_EQ(prezzo, 0);
  EXPECT_EQ(sconto, "5+2");
  EXPECT_EQ(modo, "A");
  // No rule: False with an empty field, True when the field must be cleared.
  EXPECT_FALSE(Tab({.articolo = "ZZZ"}, e));
  EXPECT_EQ(modo, "T");
  EXPECT_TRUE(Tab({.articolo = "ZZZ", .prec = "5"}, e));
  EXPECT_EQ(modo, "T");
  EXPECT_EQ(sconto, "");
  EXPECT_DOUBLE_EQ(rid, 0);
  // No account: no rule and no query at all (the table may even be gone).
  Sql("Drop table Sconti");
  db_->Motore(conn_).AzzeraCatalogo();
  // A blank account counts as none. The result is True although the field before was empty, unlike
  // the unknown article above, which gave False.
  EXPECT_TRUE(Tab({.intest = "  "}, e));
  EXPECT_EQ(modo, "T");
  EXPECT_TRUE(messaggi_.empty());
  // With an account the missing table is an error, shown: False.
  EXPECT_FALSE(Tab({}, e));
  EXPECT_EQ(messaggi_.size(), 1u);
}

struct CasoModoQta {
  const char* tabSost;
  const char* cliSost;
  const char* modo;
};

TEST_F(RegoleSconto, QuantityModeFromTheReplacements) {
  // The table flag counts 2 and the customer flag 1: S and S give "3", N and s give "1". Lower
  // case is accepted, and an empty flag counts as no.
  const CasoModoQta casi[] = {{"S", "S", "3"}, {"N", "s", "1"}, {"N", "N", "0"}, {"S", "", "2"}};
  for (const auto& c : casi) {
    // Leaves only the current case's rule in the table; otherwise the rows of earlier cases would
    // compete at the same rank.
    Sql("Delete from ScoQua");
    Sql(std::string("Insert into ScoQua (Articolo, Gruppo, Mastro, Conto, ArtGruppo, ArtsottoGru, Categoria, "
                    "DaQuantita, Sconto, Prezzo, PrezzoLire, ScoTabSost, ScoCliSost, PercRidProvv) Values "
                    "('ART', '~ç', '~ç', '~ç~', '~ç~', '~ç~', '~ç~', 1, '4', 9.5, 18000, '") +
        c.tabSost + "', '" + c.cliSost + "', 2.5)");
    double prezzo = -1, rid = -1;
    std::string modo, sconto;
    EXPECT_TRUE(Qta({.qta = Variant("2"), .moneta = "L.", .intest = ""}, {prezzo, modo, sconto, rid}));
    EXPECT_EQ(modo, c.modo);
    EXPECT_EQ(sconto, "4");
    EXPECT_DOUBLE_EQ(prezzo, 18000);
    EXPECT_DOUBLE_EQ(rid, 2.5);
  }
}

TEST_F(RegoleSconto, QuantityDiscountsSwitchedOffOrNoQuantity) {
  // The threshold is 0, so the refusals of quantity "0" below come from the quantity itself and
  // not from an unreached threshold.
  Regola("ScoQua", "4", true, false, false, false, false);
  double prezzo = -1, rid = -1;
  std::string modo = "x", sconto = "x";
  const Esito e{prezzo, modo, sconto, rid};
  auto qta = [&](const char* q, const char* prec) { return Qta({.qta = q, .prec = prec, .intest = ""}, e); };
  Param("Fat.ScontoQta", "n");
  // Switched off, the search returns False even though the field held "3"; with the setting on, a
  // zero quantity and the same field return True. The outputs are reset in either case.
  EXPECT_FALSE(qta("5", "3"));
  EXPECT_EQ(modo, "T");
  EXPECT_EQ(sconto, "");
  EXPECT_DOUBLE_EQ(prezzo, 0);
  EXPECT_DOUBLE_EQ(rid, 0);
  Param("Fat.ScontoQta", "");
  EXPECT_TRUE(qta("0", "3"));
  EXPECT_EQ(modo, "T");
  EXPECT_FALSE(qta("0", ""));
  // Text that is not a number is treated like a zero quantity, without an exception.
  EXPECT_FALSE(qta("abc", ""));
  EXPECT_TRUE(qta("5", ""));
  EXPECT_EQ(modo, "0");
}

TEST_F(RegoleSconto, OlderDatabaseWithoutTheCommissionColumn) {
  auto& m = db_->Motore(conn_);
  m.Esegui("DROP TABLE ScoQua");
  m.Esegui("CREATE TABLE ScoQua (Articolo TEXT COLLATE NOCASE, Gruppo TEXT COLLATE NOCASE, Mastro TEXT COLLATE NOCASE, "
           "Conto TEXT COLLATE NOCASE, ArtGruppo TEXT COLLATE NOCASE, ArtsottoGru TEXT COLLATE NOCASE, "
           "Categoria TEXT COLLATE NOCASE, DaQuantita DOUBLE, Sconto TEXT COLLATE NOCASE, Prezzo CURRENCY, "
           "PrezzoLire CURRENCY, ScoTabSost TEXT COLLATE NOCASE, ScoCliSost TEXT COLLATE NOCASE)");
  m.AzzeraCatalogo();
  // No column list, so the values depend on the column order of the CREATE TABLE above.
  Sql("Insert into ScoQua Values ('ART', '~ç', '~ç', '~ç~', '~ç~', '~ç~', '~ç~', 1, '4', 0, 0, 'N', 'N')");
  double prezzo = -1, rid = 0;
  std::string modo, sconto;
  EXPECT_TRUE(Qta({.qta = "5"}, {prezzo, modo, sconto, rid}));
  EXPECT_EQ(sconto, "4");
  // rid started at 0, so the -1 was written by the search: it tells a missing column apart from a
  // reduction of zero.
  EXPECT_DOUBLE_EQ(rid, -1);
  EXPECT_TRUE(messaggi_.empty());
}

}  // namespace
