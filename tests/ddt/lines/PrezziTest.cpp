// The line's price: the search in the price lists (base list, zone amount,
// promotion flag, levels) and the arithmetic that keeps quantity, unit
// price, amount and the lire and euro values of the line consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/AperturaDiretta.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/linguaggio/Errore.h"

namespace prova {
namespace {
using namespace dati::demo;
using DettUtil::FC;

// Each test opens the line window on a document made by Doc, fills the fields, runs CalcPrezzo or
// CercaListino, and reads the same fields back as text, so the expected values include rounding
// and number format.
class Prezzi : public AperturaDiretta {
 protected:
  // DDT 3 of customer 3 in euro, on the sales list: amounts with 2
  // decimals, unit prices with 3, quantities with up to 3.
  static ParDettaglio Doc() {
    ParDettaglio p = Base();
    p.osMoneta = kEuro;
    p.oiNumDecMon = 2;
    p.oiNumDecMonGes = 3;
    p.osIntTipo = "3";
    p.osIntest = kContoCliente3;
    p.osListino = kListinoVendita;
    p.osListIvato = "N";
    p.osPrzIvato = "N";
    return p;
  }
  // The decimal counts are globals, set before Apri so the window opens with them. A test that
  // needs a second document calls Chiudi on the first window before coming here again.
  frmDDTDett& Finestra(const ParDettaglio& p) {
    G().giNumDecQta = 3;
    G().giNumDecLire = kDecimaliLira;
    frmDDTDett& d = frmDDTDett::Istanza();
    d.Apri(zona_, p);
    return d;
  }
  // The line on an article of no levels, in the state its display leaves.
  static void Articolo(frmDDTDett& d, const std::string& articolo, const std::string& settore = "S") {
    // Sets the normal background because an article field in the error colour stops the price
    // search. Clearing both level groups keeps the search from waiting for level codes, so a test
    // that wants levels or the error colour must set them after this call.
    d.txt(20).SetText(articolo);
    d.txt(20).SetBackColor(G().glColoreSfondo);
    d.txt(140).SetText("CF");
    d.txt(150).SetText("1");
    d.msSettore = settore;
    d.osLivGruppo1.clear();
    d.osLivGruppo2.clear();
    d.AzzMemSconti();
  }
  // Overwrites all four inputs, so a row of a table never starts from the results of the row
  // before. The discount is a label, hence the caption.
  static void Campi(frmDDTDett& d, const char* qta, const char* prezzo, const char* sconto, const char* importo) {
    d.txt(30).SetText(qta);
    d.txt(60).SetText(prezzo);
    d.lab(80).SetCaption(sconto);
    d.txt(70).SetText(importo);
  }
  // The price goes into the SQL as it is, so it needs a decimal point ("12.5"), while the window's
  // fields use a comma. Every row of the article on the sales list changes, whatever its start
  // date.
  void PrezzoListino(const std::string& articolo, const std::string& prezzo) {
    Sql("Update ArtListini Set Prezzo = " + prezzo + " Where Articolo = '" + articolo + "' And Listino = '" +
        kListinoVendita + "'");
  }

  // Tests change its amounts after Finestra has returned, so the search has to see the values
  // current at that moment, not those at opening.
  OpenerZona zona_;
};

// ---- arithmetic

TEST_F(Prezzi, QuantityPriceAndAmountFollowEachOtherByTheBase) {
  struct Caso {
    const char* nome;
    bool arrIntermedio;
    const char *qta, *prezzo, *sconto, *importo;
    int16_t base;
    const char *attQta, *attPrezzo, *attImporto;
  };
  // Base 1 works out the amount, base 2 the price, and base 0 fills whichever field is empty. 10
  // less 15% is 8.50: times 3 it gives 25.50, and 17.00 / 8.50 gives quantity 2. Backwards, 30.00
  // / 3 / 0.85 is 11.765. A 100% discount makes the net price 0, so no quantity can be divided out
  // and the field stays empty.
  const Caso casi[] = {
      {"price 10 at 15% times 3", true, "3", "10,000", "15", "", 1, "3", "10,000", "25,50"},
      {"quantity cleared, amount 17", true, "", "10,000", "15", "17,00", 0, "2", "10,000", "17,00"},
      {"no price: the price from the amount", true, "4", "", "", "100,00", 0, "4", "25,000", "100,00"},
      {"no quantity: the quantity from the amount", true, "", "8,000", "", "20,00", 0, "2,5", "8,000", "20,00"},
      {"a 100% discount leaves the quantity", true, "", "8,000", "100", "20,00", 0, "", "8,000", "20,00"},
      {"base 2: the price from the amount", true, "3", "10,000", "15", "30,00", 2, "3", "11,765", "30,00"},
      {"net price rounded at the unit", true, "1.000", "9,990", "33,33", "", 1, "1.000", "9,990", "6.660,00"},
      {"net price unrounded", false, "1.000", "9,990", "33,33", "", 1, "1.000", "9,990", "6.660,33"},
      {"nothing to derive from", true, "", "10,000", "", "", 1, "", "10,000", ""},
  };
  frmDDTDett& d = Finestra(Doc());
  for (const auto& c : casi) {
    // Decides whether the net price is rounded before it is multiplied: 9.990 less 33.33% is
    // 6.660333, so 1,000 pieces cost 6,660.00 with the flag on and 6,660.33 with it off.
    G().gbArrUnitIntermedio = c.arrIntermedio;
    Campi(d, c.qta, c.prezzo, c.sconto, c.importo);
    d.CalcPrezzo(c.base);
    EXPECT_EQ(d.txt(30).Text(), c.attQta) << c.nome;
    EXPECT_EQ(d.txt(60).Text(), c.attPrezzo) << c.nome;
    EXPECT_EQ(d.txt(70).Text(), c.attImporto) << c.nome;
  }
}

TEST_F(Prezzi, LireAndEuroFollowTheAmountInEitherCurrency) {
  G().gbArrUnitIntermedio = true;
  frmDDTDett& d = Finestra(Doc());
  Campi(d, "3", "10,000", "15", "");
  d.CalcPrezzo(1);
  EXPECT_EQ(d.txt(70).Text(), "25,50");
  EXPECT_EQ(d.lab(300).Caption(), "25,5");
  EXPECT_EQ(d.lab(290).Caption(), "49375");  // 25.50 x 1936.27, in whole lire
  // The amount changed by hand: lire and euro follow it too.
  d.txt(70).SetText("17,00");
  d.CalcPrezzo(2);
  // 17.00 / 3 / 0.85 is 6.667 at three decimals. The lire come from the amount, 17 x 1936.27 =
  // 32,916.59, and round to 32,917.
  EXPECT_EQ(d.txt(60).Text(), "6,667");
  EXPECT_EQ(d.lab(300).Caption(), "17");
  EXPECT_EQ(d.lab(290).Caption(), "32917");
  Chiudi(d);

  ParDettaglio p = Doc();
  p.osMoneta = kLira;
  p.oiNumDecMon = 0;
  p.oiNumDecMonGes = 0;
  frmDDTDett& l = Finestra(p);
  // Here the dot groups thousands: the price is ten thousand lire. The 30,000 lire divided by
  // 1936.27 give 15.49 euro.
  Campi(l, "3", "10.000", "", "");
  l.CalcPrezzo(1);
  EXPECT_EQ(l.txt(70).Text(), "30.000");
  EXPECT_EQ(l.lab(290).Caption(), "30000");
  EXPECT_EQ(l.lab(300).Caption(), "15,49");
}

TEST_F(Prezzi, ANumberOutOfRangeStopsTheStepAndChangesNoField) {
  struct Caso {
    const char* nome;
    const char *qta, *prezzo, *importo;
    int16_t base;
  };
  // The limits differ by row. 9E300 x 1E10 is too large for a Double; 1E12 x 1E4 = 1E16 fits a
  // Double but not an amount; 9E14 euro only fails once converted, at about 1.7E18 lire.
  const Caso casi[] = {
      {"quantity beyond a Double", "9E999", "10,000", "5,00", 1},
      {"price beyond a Double", "3", "1e400", "5,00", 1},
      {"amount beyond a Double", "", "10,000", "9E999", 0},
      {"product beyond a Double", "9E300", "1E10", "5,00", 1},
      {"amount beyond an amount", "1E12", "1E4", "5,00", 1},
      {"amount whose lire are beyond an amount", "2", "", "900.000.000.000.000,00", 2},
  };
  frmDDTDett& d = Finestra(Doc());
  for (const auto& c : casi) {
    Campi(d, c.qta, c.prezzo, "", c.importo);
    // Marker values that no calculation here would produce, so a lire or euro label written before
    // the overflow shows up.
    d.lab(290).SetCaption("1");
    d.lab(300).SetCaption("2");
    try {
      d.CalcPrezzo(c.base);
      ADD_FAILURE() << c.nome << ": no error";
    } catch (const vb::Errore& e) {
      EXPECT_EQ(e.Number(), vb::ErrOverflow) << c.nome;
    }
    // Compared with the raw input: even the number format must be untouched, so "9E999" stays as
    // typed.
    EXPECT_EQ(d.txt(30).Text(), c.qta) << c.nome;
    EXPECT_EQ(d.txt(60).Text(), c.prezzo) << c.nome;
    EXPECT_EQ(d.txt(70).Text(), c.importo) << c.nome;
    EXPECT_EQ(d.lab(290).Caption(), "1") << c.nome;
    EXPECT_EQ(d.lab(300).Caption(), "2") << c.nome;
  }
}

// ---- the price search

TEST_F(Prezzi, TheListPriceLessTheZoneAmountByTheArticlesSector) {
  struct Caso {
    const char* nome;
    const char* prezzoListino;  // "" leaves the demo's 12.50
    const char* settore;
    double zona;
    const char* atteso;
  };
  const Caso casi[] = {
      {"no zone", "", "S", 0, "12,500"},
      {"zone amount per unit", "", "S", 2, "10,500"},
      {"a positive price stops at 0", "1.5", "S", 2, "0,000"},
      {"a negative price goes on", "-5", "S", 2, "-7,000"},
      {"sector N takes no zone amount", "", "N", 2, "12,500"},
      {"lower-case sector n neither", "", "n", 2, "12,500"},
      {"an empty sector takes it", "", "", 2, "10,500"},
  };
  frmDDTDett& d = Finestra(Doc());
  for (const auto& c : casi) {
    // The update outlives its row, so a row without a price of its own has to put 12.5 back after
    // the 1.5 and -5 rows.
    PrezzoListino(kArticoloViti, *c.prezzoListino ? c.prezzoListino : "12.5");
    zona_.zona = c.zona;
    zona_.zonaLire = 99999;  // never taken in a euro document
    Articolo(d, kArticoloViti, c.settore);
    // Emptied because neighbouring rows can expect the same price; a search that wrote nothing
    // would otherwise pass on the old text.
    d.txt(60).SetText("");
    d.CercaListino();
    EXPECT_EQ(d.txt(60).Text(), c.atteso) << c.nome;
    EXPECT_EQ(d.osArtLisModSconto, "M") << c.nome;
    EXPECT_EQ(d.txt(175).Text(), "N") << c.nome;
  }
}

TEST_F(Prezzi, ALiraDocumentTakesTheZoneAmountInLire) {
  ParDettaglio p = Doc();
  p.osMoneta = kLira;
  p.oiNumDecMon = 0;
  p.oiNumDecMonGes = 0;
  frmDDTDett& d = Finestra(p);
  // The two amounts are far apart on purpose: subtracting 2 instead of 1000 would give a different
  // price.
  zona_.zona = 2;
  zona_.zonaLire = 1000;
  Articolo(d, kArticoloViti);
  d.CercaListino();
  // The expected price is read from the demo data, newest start date first, and rounded to whole
  // lire because this document has no decimals.
  const long lire = std::lround(FC().ValDouble(Valore("Select PrezzoLire from ArtListini Where Articolo = '" +
                                                     std::string(kArticoloViti) + "' And Listino = '01' Order By DataInizio Desc",
                                                 "PrezzoLire")));
  EXPECT_EQ(d.txt(60).Text(), FC().MascheraNum(vb::Variant(double(lire - 1000)), 0,
      {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
}

TEST_F(Prezzi, APromotionalPriceMarksTheLine) {
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloPromo);
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "2,800");
  EXPECT_EQ(d.osArtLisModSconto, "P");
  EXPECT_EQ(d.txt(175).Text(), "S");
  EXPECT_EQ(d.che(175).Value(), 1);
  // A promotion that keeps the customer discount: mode "Q", still marked.
  Sql("Update ArtLisPromozioni Set ScontoClie = 'S'");
  d.CercaListino();
  EXPECT_EQ(d.osArtLisModSconto, "Q");
  EXPECT_EQ(d.txt(175).Text(), "S");
  // Back on an article of the plain list the mark goes.
  Articolo(d, kArticoloViti);
  // Articolo does not touch field 175 or its check box, so the search itself has to take the mark
  // off.
  d.CercaListino();
  EXPECT_EQ(d.txt(175).Text(), "N");
  EXPECT_EQ(d.che(175).Value(), 0);
}

TEST_F(Prezzi, TheBaseListWhenTheDocumentListHasNoPrice) {
  ParDettaglio p = Doc();
  p.osListino = "99";  // a list without the article
  p.osListBase = kListinoRivenditori;
  p.osListBaseIvato = "N";
  p.obCercaListBase = true;
  frmDDTDett& d = Finestra(p);
  Articolo(d, kArticoloViti);
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "11,000");
  // The base list's own discount and mode replace the document list's.
  EXPECT_EQ(d.osArtLisModSconto, "S");
  EXPECT_EQ(d.osArtLisSconto, "5");
  Chiudi(d);

  // With the flag off the base list stays unused although its code is still set, and the missing
  // price shows as 0,000.
  p.obCercaListBase = false;
  frmDDTDett& n = Finestra(p);
  Articolo(n, kArticoloViti);
  n.CercaListino();
  EXPECT_EQ(n.txt(60).Text(), "0,000");
}

TEST_F(Prezzi, NoSearchForAnArticleInErrorOrWithLevelsStillMissing) {
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloPromo);
  // Has to follow Articolo, which restores the normal colour. The odd values below show that a
  // skipped search leaves price, promotion mark, discount and mode alone.
  d.txt(20).SetBackColor(G().glColoreErrore);
  d.txt(60).SetText("7,000");
  d.txt(175).SetText("N");
  d.osArtLisModSconto = "X";
  d.osArtLisSconto = "x";
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "7,000");
  EXPECT_EQ(d.txt(175).Text(), "N");
  EXPECT_EQ(d.osArtLisModSconto, "X");
  EXPECT_EQ(d.osArtLisSconto, "x");

  // One size per price: no price until both level codes are there.
  G().gsGesTaglie = "S";
  Param("Mag.GesTaglie", "S");
  // Clears the error colour left by the first half and empties the level groups, so the group and
  // flag are set after it.
  Articolo(d, kArticoloUnLivello);
  d.osLivGruppo1 = kGruppoTaglie;
  d.osFlagLivLis = "1";
  d.txt(60).SetText("7,000");
  d.txt(21).SetText("L");
  d.txt(22).SetText("");
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "7,000");
  // The code for "no level" counts as filled in, unlike an empty field, so the search now runs and
  // finds the price of size L.
  d.txt(22).SetText(kNessunLivello);
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "32,000");
  d.txt(21).SetText("S");
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "29,000");
}

TEST_F(Prezzi, AFailingSearchShowsTheErrorAndKeepsThePrice) {
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloViti);
  d.txt(60).SetText("7,000");
  // 1e300 fits a Double, so the failure comes inside the search. CercaListino reports error 6 as a
  // message, whereas CalcPrezzo lets the overflow reach its caller.
  zona_.zona = 1e300;  // no amount can hold it
  d.CercaListino();
  EXPECT_EQ(d.txt(60).Text(), "7,000");
  EXPECT_TRUE(MessaggioCon("Errore(6)")) << (messaggi_.empty() ? "" : messaggi_.back());
}

TEST_F(Prezzi, TheDiscountRulesReachThePriceSearchByName) {
  frmDDTDett& d = Finestra(Doc());
  Articolo(d, kArticoloPromo);
  d.txt(60).SetText("");
  std::vector<vb::Variant> nessuno;
  // Called by name with no arguments, CercaPrezzo sets the mode and the promotion mark and leaves
  // its result in msPrezzoTrovato; CercaListino is the call that also fills field 60.
  d.ChiamaPerNome("CercaPrezzo", nessuno);
  EXPECT_EQ(d.osArtLisModSconto, "P");
  EXPECT_EQ(d.txt(175).Text(), "S");
  // The search alone leaves the price field to its caller.
  EXPECT_EQ(d.txt(60).Text(), "");
  EXPECT_EQ(FC().ValDouble(vb::Variant(d.msPrezzoTrovato)), 2.8);
}

}  // namespace
}  // namespace prova
