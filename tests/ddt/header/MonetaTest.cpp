// Price list, currency, exchange rate and payment condition of the header,
// on the demo company: what each decode brings into a new DDT and into a
// stored one.
#include <memory>

#include "common/Globali.h"
#include "ddt/header/GanciProva.h"
#include "ddt/header/TestataProva.h"
#include "platform/funzioni/FunzioniComuni.h"

namespace {

namespace demo = dati::demo;

// Drives the decodes of price list, currency, rate and payment on a real header window and checks
// what they leave in the fields, the colours, the status bar and the window's own members. A test
// types a code into a field, calls the matching Mostra method and reads the result, without going
// through the field's exit event. The decodes are linked: a list brings its currency, which is
// then decoded against the list's and in turn settles decimals, masks and rate. The error colour
// is therefore a state as well as a look, since a red currency passes nothing on. The save test
// checks that such a currency also stops the DDT from being stored.
class Moneta : public prova::TestataProva {
 protected:
  static std::string Pannello(frmDdtTest& f) { return f.C("staMessaggi").Elem("Messaggio").Caption; }
  // Compares with the error colour in force at the moment of the call, so a test may change the
  // global colours and still use it.
  static bool Rosso(frmDdtTest& f, int campo) { return f.txt(campo).BackColor() == G().glColoreErrore; }
  // Rates are compared as numbers, so the way the field formats its decimals does not matter to
  // the tests.
  static double Numero(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s), true); }

  // The currency typed into field 400 and decoded as its field exit does.
  static void Valuta(frmDdtTest& f, const std::string& codice) {
    f.txt(400).SetText(codice);
    f.MostraMoneta(true, true, false, true);
  }
};

// ---------------------------------------------------------------- currency

// Decimals, masks and rate follow the currency whenever its field is not
// in the error colour, whatever background the company gives its fields
// (the look-up library paints a valid code with it): a focus colour or a
// plain white is a valid field as well.
TEST_F(Moneta, AnyColourButTheErrorOneTakesTheCurrencysDecimals) {
  // The first entry is read before the loop overwrites glColoreSfondo, so the first round runs
  // with the fixture's own background.
  const long colori[] = {G().glColoreSfondo, 0xC0FFFFL, 0xFFFFFFL};
  for (long colore : colori) {
    SCOPED_TRACE(colore);
    G().glColoreSfondo = colore;
    // Comes after the colour change and before the window is opened, so that both start from the
    // background under test.
    ApriAiuti();
    frmDdtTest& f = Nuovo();
    // Values that the dollar's decode cannot give: if one of them survives, the decode stopped
    // before taking over the currency's data.
    f.miNumDecMon = 7;
    f.miNumDecMonGes = 7;
    f.msMonOper = "?";
    f.msMascImpMon.clear();
    f.txt(410).SetText("");
    f.txt(400).SetText(demo::kDollaro);
    f.MostraMoneta(true, true, false, false);
    ASSERT_NE(f.txt(400).BackColor(), G().glColoreErrore);
    // The dollar has two decimals for amounts and three for prices; the two counts are kept apart
    // because each feeds its own pair of masks.
    EXPECT_EQ(f.miNumDecMon, 2);
    EXPECT_EQ(f.miNumDecMonGes, 3);
    EXPECT_EQ(f.msMonOper, "*");
    EXPECT_FALSE(f.msMascImpMon.empty());
    EXPECT_DOUBLE_EQ(Numero(f.txt(410).Text()), demo::kCambioDollaroDicembre);
    EXPECT_TRUE(f.txt(410).Enabled());
  }
}

TEST_F(Moneta, TheMasksFollowTheDecimalsOnBothIntegerPatterns) {
  const vb::FunzioniComuni& fc = vb::FunzioniComuni::Istanza();
  struct Caso {
    const char* moneta;
    int dec, decGes;
  };
  // All three currencies go through the same window, so each has to replace the masks of the one
  // before. The lira, with no decimals in either count, checks that a mask may end at the integer
  // part.
  const Caso casi[] = {{demo::kEuro, demo::kDecimaliEuro, demo::kDecimaliGestEuro},
                       {demo::kLira, demo::kDecimaliLira, 0},
                       {demo::kDollaro, 2, 3}};
  frmDdtTest& f = Nuovo();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.moneta);
    Valuta(f, c.moneta);
    EXPECT_EQ(f.miNumDecMon, c.dec);
    EXPECT_EQ(f.miNumDecMonGes, c.decGes);
    // The four masks are two decimal counts times two integer patterns. The Pers ones use
    // MascheraNum's default placeholder and begin with "#,###"; the others ask for "0" and begin
    // with "#,##0", whose last digit is always shown, so a zero amount is not blank.
    EXPECT_EQ(f.msMascImpMonPers, fc.MascheraNum(0, c.dec, {.soloMaschera = true}));
    EXPECT_EQ(f.msMascImpMon, fc.MascheraNum(0, c.dec,
        {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"}));
    EXPECT_EQ(f.msMascPrzMonPers, fc.MascheraNum(0, c.decGes, {.soloMaschera = true}));
    EXPECT_EQ(f.msMascPrzMon, fc.MascheraNum(0, c.decGes,
        {.segnaposto = "0", .soloMaschera = true, .schemaIntero = "#,##0"}));
    // rfind with position 0 can match only at the start, so these two lines test the prefix of the
    // mask.
    EXPECT_EQ(f.msMascImpMon.rfind("#,##0", 0), 0u);
    EXPECT_EQ(f.msMascImpMonPers.rfind("#,###", 0), 0u);
  }
}

TEST_F(Moneta, AUnionCurrencyLocksTheRateAndAnotherOpensItAgain) {
  frmDdtTest& f = Nuovo();
  // The dollar is visited twice, once after the euro and once after the lira, so the rate has to
  // open again after either union currency.
  const char* giro[] = {demo::kEuro, demo::kDollaro, demo::kLira, demo::kDollaro};
  for (const char* m : giro) {
    SCOPED_TRACE(m);
    Valuta(f, m);
    // The conversion to std::string makes this a comparison of the text; two const char* would be
    // compared as addresses.
    const bool aperto = std::string(m) == demo::kDollaro;
    EXPECT_EQ(f.txt(410).Enabled(), aperto);
    EXPECT_EQ(f.C("ComHlp", 410).Enabled(), aperto);
  }
}

TEST_F(Moneta, ACurrencyInErrorKeepsThePreviousDecimals) {
  frmDdtTest& f = Nuovo();
  // The lira is the starting point because its 0 decimals differ from the dollar's 2: anything
  // taken from the refused dollar would show in the count and in the mask.
  Valuta(f, demo::kLira);
  ASSERT_EQ(f.miNumDecMon, 0);
  const std::string masc = f.msMascImpMon;
  const std::string cambio = f.txt(410).Text();
  // A dollar DDT on a euro list: red, and nothing of the dollar is taken,
  // not even its rate; the status bar says why.
  f.msMonetaListino = demo::kEuro;
  Valuta(f, demo::kDollaro);
  EXPECT_TRUE(Rosso(f, 400));
  EXPECT_EQ(f.miNumDecMon, 0);
  EXPECT_EQ(f.msMascImpMon, masc);
  EXPECT_EQ(f.txt(410).Text(), cambio);
  // The description is the one thing that does follow the refused code, so the user can see which
  // currency was turned down.
  EXPECT_EQ(f.lab(400).Caption(), "Dollaro USA");
  EXPECT_EQ(Pannello(f), "Moneta diversa da quella del listino (Euro)");
}

// The reason goes from the status bar once the currency may stand beside
// the list: the list's own, or the lira beside a euro list.
TEST_F(Moneta, TheReasonOfARedCurrencyGoesWhenItIsRight) {
  frmDdtTest& f = Nuovo();
  f.msMonetaListino = demo::kEuro;
  for (const char* giusta : {demo::kEuro, demo::kLira}) {
    SCOPED_TRACE(giusta);
    // Each round begins by making the field red again, so both valid currencies are tested on
    // clearing the colour and the message, not on a field that was already right.
    Valuta(f, demo::kDollaro);
    ASSERT_TRUE(Rosso(f, 400));
    ASSERT_EQ(Pannello(f), "Moneta diversa da quella del listino (Euro)");
    Valuta(f, giusta);
    EXPECT_FALSE(Rosso(f, 400));
    EXPECT_EQ(Pannello(f), "");
  }
  // Another box's message written since stays.
  Valuta(f, demo::kDollaro);
  // Only the currency's own reason may be removed. Here the panel holds another text by the time
  // the euro is accepted, and that text has to survive.
  f.MessaggioStato("altro");
  Valuta(f, demo::kEuro);
  EXPECT_EQ(Pannello(f), "altro");
}

TEST_F(Moneta, WithoutChangesOrWhileIdleOnlyTheDescriptionIsShown) {
  frmDdtTest& f = Nuovo();
  // A planted value: 7 still there after the lira, which has 0 decimals, shows that the decode
  // ended at the description.
  f.miNumDecMon = 7;
  f.txt(400).SetText(demo::kLira);
  f.MostraMoneta(false, true, false, false);
  EXPECT_EQ(f.lab(400).Caption(), "Lire italiane");
  EXPECT_EQ(f.miNumDecMon, 7);
}

TEST_F(Moneta, TheRateIsReadAtTheDdtDateOrAtTheWorkingDate) {
  struct Caso {
    const char* data;
    bool rossa, oggi;
    double cambio;
    const char* dataCambio;
  };
  // The rate used is the latest one not after the date asked for: 15/06/2026 takes the one of
  // 01/06/2026. The working date, and with it the December rate, is used when oggi is set, when
  // the DDT date is in the error colour or when it is empty. On 01/01/2026 the dollar has no rate
  // yet, so both rate and date must be blank.
  const Caso casi[] = {
      {"15/06/2026", false, false, demo::kCambioDollaroGiugno, "01/06/2026"},
      {"15/06/2026", false, true, demo::kCambioDollaroDicembre, demo::kDataCambioDollaroDicembre},
      {"15/06/2026", true, false, demo::kCambioDollaroDicembre, demo::kDataCambioDollaroDicembre},
      {"", false, false, demo::kCambioDollaroDicembre, demo::kDataCambioDollaroDicembre},
      // Before the first rate of the dollar: none.
      {"01/01/2026", false, false, 0, ""},
  };
  frmDdtTest& f = Nuovo();
  f.txt(400).SetText(demo::kDollaro);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.data) + (c.rossa ? " rossa" : "") + (c.oggi ? " oggi" : ""));
    // Stale contents for the rate and its date: the row without a rate passes only if the method
    // empties both, not if it merely leaves them.
    f.txt(410).SetText("9,99");
    f.lab(410).SetCaption("x");
    f.txt(30).SetText(c.data);
    f.txt(30).SetBackColor(c.rossa ? G().glColoreErrore : G().glColoreSfondo);
    f.MostraCambioMoneta(c.oggi);
    // Zero marks the row where no rate is expected. It is a literal in the table, so the exact
    // comparison holds.
    if (c.cambio == 0)
      EXPECT_EQ(f.txt(410).Text(), "");
    else
      EXPECT_DOUBLE_EQ(Numero(f.txt(410).Text()), c.cambio);
    EXPECT_EQ(f.lab(410).Caption(), c.dataCambio);
  }
}

// A new DDT of a customer with a euro list, in dollars: the save is refused
// with the reason the status bar gave, nothing stored; in euro the same DDT
// is stored. On a SQLite file and on the test server alike.
class MonetaSalva : public prova::GanciProva {
 protected:
  // Has to return void: ASSERT_* and GTEST_SKIP leave only the function they stand in. The two
  // tests do nothing after the call, so leaving here ends them as well.
  void Prova(bool server) {
    std::unique_ptr<prova::DatabaseServer> srv;
    if (server && !ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    const std::string conta = "Select Count(*) As V from DdtTest Where Anno = 2026";
    // Counted before the window is used, so the refused save can be checked against the table as
    // well as the messages.
    const std::string prima = Valore(conta);
    frmDdtTest& f = Finestra();
    Nuovo(f);
    f.txt(80).SetText(vb::FunzioniComuni::Istanza().Formatta(vb::Variant(demo::kContoCliente2), "conto"));
    f.MostraCliente(true, true, false, "");
    // The customer's decode brings the list and its currency into the new DDT. Without these two
    // values the dollar typed below would have nothing to conflict with.
    ASSERT_EQ(f.msMonetaListino, demo::kEuro);
    ASSERT_EQ(f.txt(400).Text(), demo::kEuro);
    const std::string cambio = f.txt(410).Text();
    f.txt(400).SetText(demo::kDollaro);
    f.MostraMoneta(true, true, false, true);
    ASSERT_EQ(f.txt(400).BackColor(), G().glColoreErrore);
    const std::string motivo = "Moneta diversa da quella del listino (Euro)";
    EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, motivo);
    EXPECT_EQ(f.txt(410).Text(), cambio);

    // Clears the messages collected so far, so that the reason looked for below can only come from
    // the save.
    messaggi_.clear();
    f.ogComPag().EseguiTasto("Salva");
    EXPECT_TRUE(Detto(motivo)) << (messaggi_.empty() ? "nessun messaggio" : messaggi_.front());
    // The mode stays at 2, the new DDT still being entered, so the user can correct the currency
    // and save again; it becomes 1 once the DDT is stored.
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
    EXPECT_EQ(Valore(conta), prima);
    EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, motivo);

    f.txt(400).SetText(demo::kEuro);
    f.MostraMoneta(true, true, false, true);
    messaggi_.clear();
    f.ogComPag().EseguiTasto("Salva");
    // The second save has to be silent: each message it gives is reported as a failure with its
    // own text.
    for (const std::string& m : messaggi_) ADD_FAILURE() << m;
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    // Field 10 holds the number of the DDT just stored, so the currency is read back from that
    // very row.
    EXPECT_EQ(Valore("Select Moneta As V from DdtTest Where Anno = 2026 And NumRif = " + f.txt(10).Text()),
              demo::kEuro);
  }
};

TEST_F(MonetaSalva, ACurrencyOtherThanTheListsIsNotSavedOnSQLite) { Prova(false); }
TEST_F(MonetaSalva, ACurrencyOtherThanTheListsIsNotSavedOnTheServer) { Prova(true); }

// ---------------------------------------------------------------- price list

TEST_F(Moneta, ANewDdtTakesTheListsVatFlagDiscountAndCurrency) {
  struct Caso {
    const char* listino;
    const char* ivato;
    const char* sconto;
    const char* modo;
    const char* moneta;
    bool cambioAperto;
  };
  // The dollar list comes first and last. Coming back to it from two euro lists shows that
  // currency, discount and the open rate are taken anew each time and not left over.
  const Caso casi[] = {
      {demo::kListinoDollari, "N", demo::kScontoListinoDollari, "M", demo::kDollaro, true},
      {demo::kListinoIvato, "S", "", "M", demo::kEuro, false},
      {demo::kListinoRivenditori, "N", "5", "S", demo::kEuro, false},
      {demo::kListinoDollari, "N", demo::kScontoListinoDollari, "M", demo::kDollaro, true},
  };
  frmDdtTest& f = Nuovo();
  // Typed before the first list, because the list's decode reads the dollar rate at this date:
  // June's rate is expected, where December's would mean that the date was ignored.
  f.txt(30).SetText("15/06/2026");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.listino);
    f.txt(200).SetText(c.listino);
    f.MostraListino(true, true);
    EXPECT_EQ(f.txt(210).Text(), c.ivato);
    EXPECT_EQ(f.msListIvato, c.ivato);
    EXPECT_EQ(f.msScontoListino, c.sconto);
    EXPECT_EQ(f.msScoSomSost, c.modo);
    EXPECT_EQ(f.msMonetaListino, c.moneta);
    EXPECT_EQ(f.txt(400).Text(), c.moneta);
    EXPECT_FALSE(Rosso(f, 400));
    EXPECT_FALSE(Rosso(f, 200));
    EXPECT_EQ(f.txt(410).Enabled(), c.cambioAperto);
    // A list in another currency: the rate at the DDT's date.
    if (c.cambioAperto) {
      EXPECT_DOUBLE_EQ(Numero(f.txt(410).Text()), demo::kCambioDollaroGiugno);
    }
  }
}

TEST_F(Moneta, AStoredDdtKeepsItsVatFlagAndCurrencyAndIsWarned) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  ASSERT_EQ(f.txt(210).Text(), "N");
  ASSERT_EQ(f.txt(400).Text(), demo::kEuro);
  // The flag the DDT was priced with, against which a newly chosen list is compared.
  f.msListIvato = "N";

  // A VAT-inclusive list on a DDT priced without VAT.
  f.txt(200).SetText(demo::kListinoIvato);
  // The list is refused for its VAT flag alone, its currency being the DDT's own. Neither the
  // field nor the remembered flag may change, or the stored prices would be read the other way.
  f.MostraListino(true, true);
  EXPECT_TRUE(Rosso(f, 200));
  EXPECT_EQ(Pannello(f), "Listino con flag ivato non congruente");
  EXPECT_EQ(f.txt(210).Text(), "N");
  EXPECT_EQ(f.msListIvato, "N");
  EXPECT_EQ(f.msScoSomSost, "M");

  // A dollar list: the currency stays, is decoded again and turns red.
  f.txt(200).SetBackColor(G().glColoreSfondo);
  f.txt(200).SetText(demo::kListinoDollari);
  f.MostraListino(true, true);
  // The list itself is accepted, and its currency and discount are remembered. The conflict falls
  // on the currency field, which keeps the stored euro.
  EXPECT_FALSE(Rosso(f, 200));
  EXPECT_EQ(f.txt(400).Text(), demo::kEuro);
  EXPECT_TRUE(Rosso(f, 400));
  EXPECT_EQ(Pannello(f), "Moneta diversa da quella del listino (USD)");
  EXPECT_EQ(f.msMonetaListino, demo::kDollaro);
  EXPECT_EQ(f.msScontoListino, demo::kScontoListinoDollari);
}

TEST_F(Moneta, WithoutAListANewDdtIsPricedWithoutVatAndAStoredOneKeepsItsFlag) {
  {
    frmDdtTest& f = Nuovo();
    f.txt(200).SetText(demo::kListinoIvato);
    f.MostraListino(true, false);
    // Makes sure the flag really was "S", so that the "N" expected after emptying the list is a
    // change and not the starting value.
    ASSERT_EQ(f.txt(210).Text(), "S");
    f.txt(200).SetText("");
    f.MostraListino(true, false);
    EXPECT_EQ(f.txt(210).Text(), "N");
    EXPECT_EQ(f.msListIvato, "N");
    EXPECT_EQ(f.msScontoListino, "");
    EXPECT_EQ(f.msScoSomSost, "S");
    EXPECT_EQ(f.msMonetaListino, "");
  }
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // "S" is the opposite of what an empty list gives a new DDT, so a stored DDT that was wrongly
  // reset would show "N" here.
  f.txt(210).SetText("S");
  f.msListIvato = "S";
  f.txt(200).SetText("");
  f.MostraListino(true, false);
  EXPECT_EQ(f.txt(210).Text(), "S");
  EXPECT_EQ(f.msListIvato, "S");
  EXPECT_EQ(f.msScoSomSost, "S");
  EXPECT_EQ(f.msMonetaListino, "");
  EXPECT_FALSE(Rosso(f, 200));
}

// A currency in error is decoded again when the list changes.
TEST_F(Moneta, ARedCurrencyIsDecodedAgainByTheList) {
  frmDdtTest& f = Nuovo();
  f.txt(400).SetText(demo::kDollaro);
  // The red is planted by hand. With no list there is no currency to differ from, so decoding the
  // dollar again has to clear it and take its two decimals.
  f.txt(400).SetBackColor(G().glColoreErrore);
  f.txt(200).SetText("");
  f.MostraListino(true, false);
  EXPECT_FALSE(Rosso(f, 400));
  EXPECT_EQ(f.miNumDecMon, 2);
  EXPECT_TRUE(f.txt(410).Enabled());
}

TEST_F(Moneta, AListThatIsNotFoundChangesNothing) {
  // A valid dollar list goes first, so that the unknown code has values to lose: a decode that
  // emptied them would be seen.
  frmDdtTest& f = Nuovo();
  f.txt(200).SetText(demo::kListinoDollari);
  f.MostraListino(true, false);
  ASSERT_EQ(f.txt(400).Text(), demo::kDollaro);
  f.txt(200).SetText("ZZ");
  f.MostraListino(true, false);
  EXPECT_EQ(f.lab(200).Caption(), aiuti::kInesistente);
  EXPECT_EQ(f.msMonetaListino, demo::kDollaro);
  EXPECT_EQ(f.msScontoListino, demo::kScontoListinoDollari);
  EXPECT_EQ(f.txt(400).Text(), demo::kDollaro);
}

TEST_F(Moneta, WithoutChangesTheListIsOnlyDecoded) {
  // The VAT-inclusive list would bring "S" and the euro; the flag still at "N" and the empty list
  // currency show that neither was taken.
  frmDdtTest& f = Nuovo();
  f.msMonetaListino = "";
  f.txt(210).SetText("N");
  f.txt(200).SetText(demo::kListinoIvato);
  f.MostraListino(false, false);
  EXPECT_EQ(f.lab(200).Caption(), "Listino al pubblico IVA inclusa");
  EXPECT_EQ(f.txt(210).Text(), "N");
  EXPECT_EQ(f.msMonetaListino, "");
}

// ---------------------------------------------------------------- payment

class Pagamento : public Moneta {};

TEST_F(Pagamento, ThePaymentsNoteFollowsItInTheThirdFixedNote) {
  struct Caso {
    const char* nota3Prima;
    const char* notaPrec;
    const char* pagamento;
    const char* nota3Dopo;
    const char* notaPag;
    const char* sconto;
  };
  // The old note is removed only if field 550 still holds the note of the previous payment, and
  // letter case does not count: "n2" is cleared, while "N7", put there by someone else, stays. A
  // payment with a note for the DDT overwrites the field in either case.
  const Caso casi[] = {
      // A note for the DDT replaces whatever was there.
      {"", "", demo::kPagNotaDdt, demo::kNotaSuDdt, demo::kNotaSuDdt, ""},
      {"N7", "", demo::kPagNotaDdt, demo::kNotaSuDdt, demo::kNotaSuDdt, ""},
      // A note kept for the invoice: the previous payment's note goes.
      {demo::kNotaSuDdt, demo::kNotaSuDdt, demo::kPagNotaFattura, "", demo::kNotaSuFattura, ""},
      {"n2", demo::kNotaSuDdt, demo::kPagNotaFattura, "", demo::kNotaSuFattura, ""},
      {"N7", demo::kNotaSuDdt, demo::kPagNotaFattura, "N7", demo::kNotaSuFattura, ""},
      // No note: the same.
      {demo::kNotaSuDdt, demo::kNotaSuDdt, demo::kPagScontoCassa, "", "", "2"},
      {"N7", demo::kNotaSuDdt, demo::kPagRimessaDiretta, "N7", "", ""},
      // A code that does not exist brings empty values.
      {demo::kNotaSuDdt, demo::kNotaSuDdt, "ZZ", "", "", ""},
  };
  frmDdtTest& f = Nuovo();
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.nota3Prima) + "/" + c.notaPrec + " -> " + c.pagamento);
    // Markers in the other two fixed notes, which no payment may touch; the "9" below stands for
    // an old discount that has to be replaced or emptied.
    f.txt(530).SetText("A");
    f.txt(540).SetText("B");
    f.txt(550).SetText(c.nota3Prima);
    f.txt(230).SetText("9");
    // Set before the decode, which compares field 550 with it and then replaces it with the new
    // payment's note.
    f.msNotaFissaPag = c.notaPrec;
    f.txt(220).SetText(c.pagamento);
    f.MostraPagamento(true, false);
    EXPECT_EQ(f.txt(550).Text(), c.nota3Dopo);
    EXPECT_EQ(f.msNotaFissaPag, c.notaPag);
    EXPECT_EQ(f.txt(230).Text(), c.sconto);
    EXPECT_EQ(f.txt(530).Text(), "A");
    EXPECT_EQ(f.txt(540).Text(), "B");
  }
}

TEST_F(Pagamento, ANoteTheCompanyDoesNotHoldLeavesTheFieldAlone) {
  // Points the payment at a note code that has no record, and has to run before the decode reads
  // the payment.
  Sql("Update Pagamenti Set NotaFissa = 'N9' Where Pagamento = '" + std::string(demo::kPagNotaDdt) + "'");
  frmDdtTest& f = Nuovo();
  f.txt(550).SetText(demo::kNotaSuFattura);
  f.msNotaFissaPag = demo::kNotaSuFattura;
  f.txt(220).SetText(demo::kPagNotaDdt);
  f.MostraPagamento(true, false);
  // The field keeps even the previous payment's note, which would otherwise be cleared, while the
  // remembered code still moves on to "N9".
  EXPECT_EQ(f.txt(550).Text(), demo::kNotaSuFattura);
  EXPECT_EQ(f.msNotaFissaPag, "N9");
}

TEST_F(Pagamento, WithoutChangesOnlyTheDescriptionIsShown) {
  frmDdtTest& f = Nuovo();
  f.txt(230).SetText("9");
  f.txt(550).SetText("");
  f.txt(220).SetText(demo::kPagNotaDdt);
  f.MostraPagamento(false, false);
  EXPECT_EQ(f.lab(220).Caption(), "Rimessa diretta alla consegna");
  EXPECT_EQ(f.txt(230).Text(), "9");
  EXPECT_EQ(f.txt(550).Text(), "");
  EXPECT_EQ(f.msNotaFissaPag, "");
}

TEST_F(Pagamento, AStoredDdtsPaymentNoteGoesAtTheFirstChange) {
  // Payment and note are written together before the DDT is shown, as a stored DDT would have
  // them. Showing it must fill msNotaFissaPag, or the first change of payment could not tell that
  // the note in field 550 came from the old one.
  Sql("Update DdtTest Set Pagamento = '" + std::string(demo::kPagNotaDdt) + "', NumNota3 = '" + demo::kNotaSuDdt +
      "' Where Anno = 2026 AND NumRif = " + std::to_string(demo::kDdtModificabile));
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  EXPECT_EQ(f.msNotaFissaPag, demo::kNotaSuDdt);
  ASSERT_EQ(f.txt(550).Text(), demo::kNotaSuDdt);
  f.txt(220).SetText(demo::kPagRimessaDiretta);
  f.MostraPagamento(true, false);
  EXPECT_EQ(f.txt(550).Text(), "");
}

}  // namespace
