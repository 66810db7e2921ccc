// The line's discounts: the chain of the four discount fields (and the
// payment discount), its single percentage, the discount rules applied to
// the line, the agents' reduced commissions and the promotion question.
#include <gtest/gtest.h>

#include <string>

#include "common/Globali.h"
#include "ddt/lines/AperturaDiretta.h"

namespace prova {
namespace {
using namespace dati::demo;

// Fixture for the discount tests. A test takes the document from Doc, changes what it needs, opens
// the window with Finestra, sets the line up with Articolo and Quattro, then calls one discount
// method directly and reads the fields back. Field 110 holds the article discount, 100 the
// customer's, 120 the quantity's, 90 the table's, 80 the joined chain and 70 the amount.
class Sconti : public AperturaDiretta {
 protected:
  // DDT 3 in euro on the sales list, customer 1 (the hardware table
  // discount 5), header customer discount 10, payment discount 2.
  static ParDettaglio Doc() {
    ParDettaglio p = Base();
    p.osMoneta = kEuro;
    p.oiNumDecMon = 2;
    p.oiNumDecMonGes = 3;
    p.osIntTipo = "3";
    p.osIntest = kContoCliente1;
    p.osListino = kListinoVendita;
    p.osListIvato = "N";
    p.osPrzIvato = "N";
    p.osScontoClie = "10";
    p.osScontoPag = "2";
    return p;
  }
  frmDDTDett& Finestra(const ParDettaglio& p) {
    // The globals are set before the window opens, so that it never works with the values of an
    // earlier test.
    G().giNumDecQta = 3;
    G().gbArrUnitIntermedio = true;
    return Apri(p);
  }
  static void Articolo(frmDDTDett& d, const std::string& articolo, const std::string& gruppo) {
    d.txt(20).SetText(articolo);
    d.txt(20).SetBackColor(G().glColoreSfondo);
    d.txt(140).SetText("CF");
    d.txt(150).SetText("1");
    d.msSettore = "S";
    d.osArtGruppo = gruppo;
    // With no level groups the article counts as complete. A test on levels sets osLivGruppo1
    // after this call.
    d.osLivGruppo1.clear();
    d.osLivGruppo2.clear();
    // Forgets the discounts remembered for the previous article. It also means that remembered
    // values a test wants, such as osModScontoQta or mdPercRidProvvTab, must be set after
    // Articolo, or they are lost.
    d.AzzMemSconti();
  }
  // The arguments follow the order of the chain (article, customer, quantity, table), not that of
  // the field numbers.
  static void Quattro(frmDDTDett& d, const char* art, const char* cli, const char* qta, const char* tab) {
    d.txt(110).SetText(art);
    d.txt(100).SetText(cli);
    d.txt(120).SetText(qta);
    d.txt(90).SetText(tab);
  }
  std::string Pannello(frmDDTDett& d) { return d.C("staMessaggi").Elem("Messaggio").Caption; }
  // Looks through every message gathered so far, so a caller interested in one step clears
  // messaggi_ before it.
  bool Chiesto(const std::string& parte) {
    for (const auto& m : messaggi_)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Sconti, TheChainJoinsTheFourDiscountsAndThePaymentDiscountWhenAsked) {
  struct Caso {
    const char* nome;
    const char *art, *cli, *qta, *tab;
    bool soggPag, pagInDet;
    const char* cauzione;  // the article's deposit flag
    const char *catena, *perc, *importo;
  };
  // The discounts apply one after another and are not summed: 10+5+2 leaves 0.90 x 0.95 x 0.98 =
  // 0.8379, so the single percentage is 16,21 and 3 pieces at 10,000 come to 25,14. A surcharge
  // multiplies by more than one: 10-3 leaves 0.90 x 1.03 = 0.927, hence 7,3.
  const Caso casi[] = {
      {"payment discount ticked", "10", "5", "", "0", true, true, "N", "10+5+2", "16,21", "25,14"},
      {"payment discount unticked", "10", "5", "", "0", false, true, "N", "10+5", "14,5", "25,65"},
      {"the header keeps it in the footer", "10", "5", "", "0", true, false, "N", "10+5", "14,5", "25,65"},
      {"a surcharge keeps its sign", "10", "-3", "", "", false, true, "N", "10-3", "7,3", "27,81"},
      {"every source", "10", "5", "3", "2", false, true, "N", "10+5+3+2", "18,7237", "24,38"},
      {"a deposit takes no discount", "10", "5", "3", "2", true, true, "S", "", "0", "30,00"},
  };
  ParDettaglio p = Doc();
  // Only together with the article's own deposit flag does this empty the chain: the other cases
  // run with the same setting and "N" on the article, and keep their discounts.
  p.osCauzAttNoSconti = "S";
  for (const auto& c : casi) {
    p.obScontoPagInDet = c.pagInDet;
    frmDDTDett& d = Finestra(p);
    Articolo(d, kArticoloViti, "FERR");
    d.msCauzioneArt = c.cauzione;
    // Replaces the "not known" mark left by the reset in Articolo, so the calculation has no
    // reason to look up the table rule for its commission reduction.
    d.mdPercRidProvvTab = 0;
    d.che(75).SetValue(c.soggPag ? 1 : 0);
    Quattro(d, c.art, c.cli, c.qta, c.tab);
    d.txt(30).SetText("3");
    d.txt(60).SetText("10,000");
    d.CalcScontoTot(true);
    EXPECT_EQ(d.txt(80).Text(), c.catena) << c.nome;
    EXPECT_EQ(d.lab(80).Caption(), c.perc) << c.nome;
    EXPECT_EQ(d.txt(70).Text(), c.importo) << c.nome;
    EXPECT_EQ(d.txt(80).BackColor(), G().glColoreSfondo) << c.nome;
    Chiudi(d);
  }
}

// A chain in error feeds no amount: the amount stays as it was until the
// chain is mended.
TEST_F(Sconti, AnInvalidChainStaysMarkedAndFeedsNoAmount) {
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloViti, "FERR");
  d.mdPercRidProvvTab = 0;
  d.txt(30).SetText("3");
  d.txt(60).SetText("10,000");
  // Deliberately not an amount that 3 x 10,000 could give, so any recalculation made from the
  // broken chain would show.
  d.txt(70).SetText("12,34");
  d.txt(80).SetText("10+abc");
  d.MostraScontoTot(true, false);
  EXPECT_EQ(d.txt(80).Text(), "10+abc");
  EXPECT_EQ(d.txt(80).BackColor(), G().glColoreErrore);
  EXPECT_EQ(Pannello(d), "Sconto non valido");
  EXPECT_EQ(d.lab(80).Caption(), "0");
  EXPECT_EQ(d.txt(70).Text(), "12,34");
  // Nor any commission.
  d.txt(180).SetText("7");
  d.txt(190).SetText("3");
  d.MostraScontoTot(true, true);
  EXPECT_EQ(d.txt(180).Text(), "7");
  EXPECT_EQ(d.txt(190).Text(), "3");
  d.txt(80).SetText("10+5");
  d.MostraScontoTot(true, false);
  EXPECT_EQ(d.txt(80).BackColor(), G().glColoreSfondo);
  // The mended chain leaves 0.855 of 30,00, which is 25,65.
  EXPECT_EQ(d.txt(70).Text(), "25,65");
}

TEST_F(Sconti, ClearingPutsBackTheHeadersCustomerDiscount) {
  frmDDTDett& d = Finestra(Doc());
  Quattro(d, "1", "2", "3", "4");
  d.txt(80).SetText("1+2+3+4");
  d.SbiancaSconti();
  // The 2 typed on the line gives way to the 10 of the document's header. The chain is emptied and
  // not rebuilt from it.
  EXPECT_EQ(d.txt(100).Text(), "10");
  for (int n : {110, 120, 90, 80}) EXPECT_EQ(d.txt(n).Text(), "") << n;
}

TEST_F(Sconti, TheRulesFillTheDiscountsOfTheLine) {
  struct Caso {
    const char* nome;
    const char* qta;
    const char *art, *cli, *scoQta, *tab, *catena, *importo;
  };
  // The screws for customer 1: the table discount 5 on hardware; from 50
  // boxes the quantity discount 3, from 100 the discount 5 in place of the
  // table discount.
  const Caso casi[] = {
      {"table rule", "10", "", "10", "", "5", "10+5", "106,88"},
      {"quantity rule with the table rule", "50", "", "10", "3", "5", "10+3+5", "518,35"},
      {"quantity rule in place of the table rule", "100", "", "10", "5", "", "10+5", "1.068,80"},
  };
  for (const auto& c : casi) {
    frmDDTDett& d = Finestra(Doc());
    Articolo(d, kArticoloViti, "FERR");
    // Unticked to keep the header's payment discount of 2 out of the chain.
    d.che(75).SetValue(0);
    d.txt(30).SetText(c.qta);
    d.CercaListino();
    // The amounts below rest on this list price, so a case stops here if the price search finds
    // another.
    ASSERT_EQ(d.txt(60).Text(), "12,500") << c.nome;
    d.ElaboraSconti(true, true, true, false);
    EXPECT_EQ(d.txt(110).Text(), c.art) << c.nome;
    EXPECT_EQ(d.txt(100).Text(), c.cli) << c.nome;
    EXPECT_EQ(d.txt(120).Text(), c.scoQta) << c.nome;
    EXPECT_EQ(d.txt(90).Text(), c.tab) << c.nome;
    EXPECT_EQ(d.txt(80).Text(), c.catena) << c.nome;
    EXPECT_EQ(d.txt(70).Text(), c.importo) << c.nome;
    Chiudi(d);
  }
}

TEST_F(Sconti, TheArticleDiscountComesThroughThePriceSearchRunByTheRules) {
  // List "03" gives its own discount 5 in place of the article's.
  ParDettaglio p = Doc();
  p.osListino = kListinoRivenditori;
  frmDDTDett& d = Finestra(p);
  Articolo(d, kArticoloViti, "FERR");
  d.txt(30).SetText("1");
  d.txt(60).SetText("11,000");
  // The "N" left by the reset shows that no price search has run yet; the "S" after ElaboraSconti
  // can then only come from the search it runs itself.
  ASSERT_EQ(d.osArtLisModSconto, "N");
  d.ElaboraSconti(true, true, true, false);
  EXPECT_EQ(d.osArtLisModSconto, "S");
  EXPECT_EQ(d.txt(110).Text(), "5");
  EXPECT_EQ(d.txt(80).Text(), "5+10+5");
  // That search brings the discount but leaves the price already on the line.
  EXPECT_EQ(d.txt(60).Text(), "11,000");
}

TEST_F(Sconti, APromotionalPriceTakesNoCustomerOrRuleDiscount) {
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloPromo, "ALIM");
  d.txt(30).SetText("100");
  d.CercaListino();
  d.ElaboraSconti(true, true, true, false);
  EXPECT_EQ(d.txt(175).Text(), "S");
  EXPECT_EQ(d.txt(100).Text(), "");
  EXPECT_EQ(d.txt(80).Text(), "");
  EXPECT_EQ(d.txt(70).Text(), "280,00");
  // Zero, not the -2 of a reduction still to be looked up: a promotional line is settled as having
  // none.
  EXPECT_EQ(d.mdPercRidProvvTab, 0);
  EXPECT_EQ(d.mdPercRidProvvQta, 0);
}

TEST_F(Sconti, WhileTheLevelsAreIncompleteOnlyARecalculationRunsWithoutTheQuantityRule) {
  G().gsGesTaglie = "S";
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloViti, "FERR");
  // A level group with its level field 21 left empty is what makes the line incomplete.
  d.osLivGruppo1 = kGruppoTaglie;
  d.txt(21).SetText("");
  d.txt(30).SetText("100");
  d.txt(60).SetText("12,500");
  Quattro(d, "", "", "", "");
  d.ElaboraSconti(true, true, true, false);
  EXPECT_EQ(d.txt(100).Text(), "");
  EXPECT_EQ(d.osModScontoQta, "N");
  // The last argument marks a recalculation, the one case that goes on despite the missing level.
  d.ElaboraSconti(true, true, true, true);
  EXPECT_EQ(d.osModScontoQta, "T");
  // A complete line of 100 boxes would have 5 here and nothing in the table field. The chain reads
  // "10+5" both ways, so only these two fields tell the rules apart.
  EXPECT_EQ(d.txt(120).Text(), "");
  EXPECT_EQ(d.txt(90).Text(), "5");
  EXPECT_EQ(d.txt(80).Text(), "10+5");
}

TEST_F(Sconti, CommissionsAreReducedByTheTableRuleOnceItIsKnown) {
  ParDettaglio p = Doc();
  p.oiRidPercAgenti = 2;
  Sql("Update Sconti Set PercRidProvv = 25 Where Conto = '" + std::string(kCliente1) + "'");
  frmDDTDett& d = Finestra(p);
  Articolo(d, kArticoloViti, "FERR");
  d.msPercProvvArt1 = "10";
  d.msPercProvvArt2 = "6";
  d.osModScontoQta = "T";
  d.txt(90).SetText("");
  d.txt(80).SetText("10+5");
  // Not known yet: the table rule is sought for its reduction only.
  d.MostraScontoTot(false, true);
  EXPECT_EQ(d.mdPercRidProvvTab, 25);
  EXPECT_EQ(d.txt(90).Text(), "");
  EXPECT_EQ(d.osModScontoTab, "N");
  // The agents' 10 and 6 less a quarter of themselves: 10 x 0.75 = 7,5 and 6 x 0.75 = 4,5.
  EXPECT_EQ(d.txt(180).Text(), "7,5");
  EXPECT_EQ(d.txt(190).Text(), "4,5");
  // Known: no search, the known reduction applies.
  d.mdPercRidProvvTab = 20;
  d.MostraScontoTot(false, true);
  EXPECT_EQ(d.mdPercRidProvvTab, 20);
  EXPECT_EQ(d.txt(180).Text(), "8");
  EXPECT_EQ(d.txt(190).Text(), "4,8");
  // Without the flag the commissions stay.
  d.txt(180).SetText("1");
  d.MostraScontoTot(false, false);
  EXPECT_EQ(d.txt(180).Text(), "1");
}

TEST_F(Sconti, ForgettingTheRememberedDiscountsAndReReadingTheArticles) {
  Sql("Update Articoli Set Sconto = '7' Where Articolo = '" + std::string(kArticoloViti) + "'");
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloViti, "FERR");
  d.osArtLisSconto = "3";
  d.osScontoQta = "4";
  d.osScontoTab = "5";
  // Marks no rule would set, so that each field is seen to return to "N".
  d.osArtLisModSconto = d.osModScontoQta = d.osModScontoTab = "M";
  d.mdPercRidProvvQta = d.mdPercRidProvvTab = 1;
  d.AzzRicSconto();
  EXPECT_EQ(d.osArtSconto, "7");
  EXPECT_EQ(d.osArtLisSconto + d.osScontoQta + d.osScontoTab, "");
  EXPECT_EQ(d.osArtLisModSconto + d.osModScontoQta + d.osModScontoTab, "NNN");
  EXPECT_EQ(d.mdPercRidProvvQta, -2);
  EXPECT_EQ(d.mdPercRidProvvTab, -2);
  // Goes further than AzzRicSconto: the article's own discount, just read again as 7, is dropped
  // too.
  d.AzzMemSconti();
  EXPECT_EQ(d.osArtSconto, "");
}

TEST_F(Sconti, ThePromotionQuestionByTheDocumentsDate) {
  struct Caso {
    const char* nome;
    const char* data;
    int risposta;
    bool chiesto;
    const char *promozione, *cli;
  };
  // Answer 1 is yes and 2 is no. Yes marks the line as promotional and removes the customer
  // discount; no, or a date outside the promotion, leaves the 10 in place. The last day still
  // counts as inside.
  const Caso casi[] = {
      {"in the promotion, yes", "10/12/2026", 1, true, "S", ""},
      {"in the promotion, no", "10/12/2026", 2, true, "N", "10"},
      {"its last day", "31/12/2026", 1, true, "S", ""},
      {"before it", "30/11/2026", 1, false, "N", "10"},
  };
  for (const auto& c : casi) {
    ParDettaglio p = Doc();
    p.osDataRif = c.data;
    frmDDTDett& d = Finestra(p);
    Articolo(d, kArticoloPromo, "ALIM");
    d.txt(175).SetText("N");
    d.che(175).SetValue(0);
    d.txt(100).SetText("10");
    messaggi_.clear();
    risposte_.push_back(c.risposta);
    d.VerificaPromozione();
    // Where the question is not asked the queued answer stays unused, and must not be left for the
    // next window.
    risposte_.clear();
    EXPECT_EQ(Chiesto("Considero questo dettaglio in promozione?"), c.chiesto) << c.nome;
    EXPECT_EQ(d.txt(175).Text(), c.promozione) << c.nome;
    EXPECT_EQ(d.che(175).Value(), std::string(c.promozione) == "S" ? 1 : 0) << c.nome;
    EXPECT_EQ(d.txt(100).Text(), c.cli) << c.nome;
    Chiudi(d);
  }
}

}  // namespace
}  // namespace prova
