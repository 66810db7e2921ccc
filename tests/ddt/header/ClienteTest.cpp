// The customer on the header, over the demo company: the payment and price
// list a DDT should carry, the decode of the account with what it shows,
// the defaults it copies into a new DDT, the barred classes, the note
// warning, the country prefix and the declaration-of-intent look-up.
#include <filesystem>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/TestataProva.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/funzioni/FunzioniComuni.h"

namespace {

namespace demo = dati::demo;

// Takes a case from a fresh demo company to a decoded customer. The tests put parameters and
// record changes in place first, then call Nuovo for a form on a new DDT, then Decodifica to bring
// the customer in. Tests that only need the payment, price list or country rules take the bare
// form from Testata.
class Cliente : public prova::TestataProva {
 protected:
  void SetUp() override {
    TestataProva::SetUp();
    // The declaration look-up after a new customer has its own test.
    ParPers("Ddt", "DicIntentiValDef", "N");
    // Field 270 falls back on this code when the customer's record has no VAT code of its own.
    ParPers("Ddt", "CodIvaDef", demo::kIva22);
  }

  // A fresh demo company for the next case of a table.
  void Riparti() {
    // The database object is let go before its file is deleted, because Windows refuses to remove
    // a file that is still open. SetUp is virtual, so the two personal parameters above come back
    // as well. The test framework's own final TearDown then closes the last SetUp, and the pairs
    // stay balanced.
    TearDown();
    db_.reset();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    // Detto searches this list, so a message left by the previous case would count for the next
    // one.
    messaggi_.clear();
    risposte_.clear();
    SetUp();
  }

  // A new DDT of the demo's document type, ready for its customer.
  frmDdtTest& Nuovo() {
    frmDdtTest& f = Testata();
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void. The list may be empty when the load fails, hence the test before front().
    EXPECT_EQ(f.oiLoadOk(), 1) << (messaggi_.empty() ? "" : messaggi_.front());
    f.ogComPag().EseguiTasto("Nuovo");
    // 2 is the state of the bar after Nuovo. In state 0, the idle one, MostraCliente fills in the
    // name and nothing else, so later checks would fail for the wrong reason.
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
    f.txt(40).SetText(demo::kDocDdt);
    f.MostraFattDoc(true, false);
    return f;
  }

  // The account typed into field 80 and decoded as its exit does.
  void Decodifica(frmDdtTest& f, const std::string& conto, bool pbModif = true) {
    // pbModif true stands for a changed account, which copies the customer's defaults into the
    // DDT; false only refreshes what is displayed. The overdue calculation is always off here, so
    // a test that wants it calls MostraCliente itself.
    f.txt(80).SetText(conto);
    f.MostraCliente(pbModif, true, false, "");
  }

  // Group, mastro and number are joined with no separator, the form field 80 expects, as in
  // 04010012.
  static std::string Conto(const char* numero) { return std::string(demo::kGruppoClienti) + demo::kMastroClienti + numero; }

  // The assignment goes into the statement as it stands: text values bring their own quotes, dates
  // their # signs, and several columns are separated by commas. The number is the last part of the
  // account only, not the string Conto builds.
  void Aggiorna(const char* numero, const std::string& assegna) {
    Sql("Update PianoConti Set " + assegna + " Where Gruppo = '" + demo::kGruppoClienti + "' And Mastro = '" +
        demo::kMastroClienti + "' And Conto = '" + numero + "'");
  }

  // The whole text must be equal; part of a message does not count.
  bool Detto(const std::string& testo) {
    for (const auto& m : messaggi_)
      if (m == testo) return true;
    return false;
  }
};

// ------------------------------------------------------------ the payment

TEST_F(Cliente, ThePaymentFollowsTheDocumentTypesRule) {
  struct Caso {
    const char* regola;
    const char* pagamento;
    const char* pagamento2;
    const char* conto;
    const char* atteso;
  };
  // An empty rule and $1 take the customer's first payment, $2 the second unless it is blank, and
  // other text is itself the payment code. With $2, RD and BB60 the field becomes BB60; with two
  // spaces in place of BB60 it becomes RD.
  const Caso casi[] = {
      {"", "RD", "BB60", "04010012", "RD"},
      {"$1", "RD", "BB60", "04010012", "RD"},
      {"$2", "RD", "BB60", "04010012", "BB60"},
      // No second payment: the first one.
      {"$2", "RD", "", "04010012", "RD"},
      {"$2", "RD", "  ", "04010012", "RD"},
      // A payment code of the type itself ignores the customer.
      {"RB30", "RD", "BB60", "04010012", "RB30"},
      // The customer's payment even when it has none.
      {"$1", "", "BB60", "04010012", ""},
      // No account yet: the field is left alone.
      {"$1", "RD", "BB60", "", "prima"},
      {"$2", "RD", "BB60", "   ", "prima"},
  };
  frmDdtTest& f = Testata();
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.regola) + " " + c.pagamento + "/" + c.pagamento2 + " [" + c.conto + "]");
    // The marker separates a field left alone from one written empty: a customer without a payment
    // gives an empty field, a blank account leaves "prima".
    f.txt(220).SetText("prima");
    f.txt(80).SetText(c.conto);
    // The rule and both payments are set by hand, so no customer is decoded and one form serves
    // all the cases.
    f.msPagamentoDoc = c.regola;
    f.msPagamentoCli = c.pagamento;
    f.msPagamento2Cli = c.pagamento2;
    f.QualePagam();
    EXPECT_EQ(f.txt(220).Text(), c.atteso);
  }
}

// ------------------------------------------------------------ the price list

TEST_F(Cliente, ThePriceListComesFromTheTypeTheCustomerOrTheCompany) {
  struct Caso {
    const char* qualeImporto;
    const char* listinoDoc;
    const char* listinoCli;
    const char* atteso;
  };
  // With L in either case, the first list that is not blank wins: the document type's, then the
  // customer's, then the company's main one. With "  " for the type and 02 for the customer the
  // answer is 02; with both blank it is 01.
  const Caso casi[] = {
      {"L", "03", "02", "03"},
      {"l", "", "02", "02"},
      {"L", "  ", "02", "02"},
      {"L", "", "", "01"},
      {"L", "", "  ", "01"},
      // Prices not taken from a list: no list at all.
      {"C", "03", "02", ""},
      {"", "03", "02", ""},
  };
  // This is the 01 expected when neither the type nor the customer names a list.
  Param("Mag.ListinoPrincipale", demo::kListinoVendita);
  frmDdtTest& f = Testata();
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.qualeImporto) + " " + c.listinoDoc + "/" + c.listinoCli);
    f.msQualeImporto = c.qualeImporto;
    f.msListinoDoc = c.listinoDoc;
    f.msListinoCli = c.listinoCli;
    EXPECT_EQ(f.QualeListino(), c.atteso);
  }
}

// ------------------------------------------------------------ the decode

TEST_F(Cliente, ANewCustomerShowsItselfAndBringsItsDefaults) {
  frmDdtTest& f = Nuovo();
  // Emptied so that the list found there afterwards must have been written by the decode.
  f.txt(200).SetText("");
  Decodifica(f, demo::kContoCliente1);
  EXPECT_EQ(f.txt(80).BackColor(), G().glColoreSfondo);
  EXPECT_EQ(f.lab(80).Caption(), "Ferramenta Rossi Srl");
  EXPECT_EQ(f.lab(81).Caption(), "");
  EXPECT_EQ(f.lab(82).Caption(), "Via Roma 15");
  EXPECT_EQ(f.lab(83).Caption(), "37121 Verona VR IT");
  EXPECT_EQ(f.lab(84).Caption(), "IT 01234560237");
  EXPECT_EQ(f.lab(85).Caption(), "045 8012345");
  EXPECT_EQ(f.txt(1600).Text(), "Consegna solo al mattino, dalle 8 alle 12");
  EXPECT_EQ(f.C("che", 430).Value(), 0);
  EXPECT_EQ(f.C("che", 460).Value(), 0);
  EXPECT_EQ(f.msPagamentoCli, demo::kPagRiba30);
  EXPECT_EQ(f.msPagamento2Cli, "");
  // The defaults.
  EXPECT_EQ(f.msListinoCli, demo::kListinoVendita);
  EXPECT_EQ(f.txt(200).Text(), demo::kListinoVendita);
  EXPECT_EQ(f.txt(220).Text(), demo::kPagRiba30);
  EXPECT_EQ(f.txt(240).Text(), "");
  EXPECT_EQ(f.txt(250).Text(), demo::kBanca1);
  EXPECT_FALSE(f.lab(250).Caption().empty());
  EXPECT_EQ(f.txt(260).Text(), "N");
  EXPECT_EQ(f.txt(265).Text(), "N");
  // No VAT code of its own: the personal default.
  EXPECT_EQ(f.txt(270).Text(), demo::kIva22);
  EXPECT_EQ(f.lab(270).Caption(), "Aliquota ordinaria 22%");
  EXPECT_EQ(f.txt(280).Text(), "N");
  EXPECT_EQ(f.txt(560).Text(), "");
  EXPECT_EQ(f.msSpesaCli, demo::kSpesaTrasporto);
  EXPECT_EQ(f.txt(470).Text(), "G");
  EXPECT_EQ(f.txt(480).Text(), demo::kAgente1);
  EXPECT_EQ(f.msProvv1Cli, "5");
  // No second agent: its commission is not drawn.
  EXPECT_EQ(f.txt(500).Text(), "");
  EXPECT_EQ(f.txt(515).Text(), "N");
  EXPECT_EQ(f.txt(450).Text(), "S");
  EXPECT_EQ(f.txt(440).Text(), "S");
  EXPECT_EQ(f.msPrezzoDdtCli, "S");
  // At risk: the credit limit is shown.
  EXPECT_EQ(f.lab(1650).Caption(), "S");
  EXPECT_EQ(f.lab(92).Caption(), "S");
  EXPECT_TRUE(f.lab(91).Visible());
  EXPECT_TRUE(f.label1(91).Visible());
  // The caption is formatted text, so it is turned back into a number before the comparison.
  EXPECT_EQ(vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(f.lab(91).Caption()), true), 5000);
  EXPECT_FALSE(f.lab(89).Visible());
  // Colours follow the Visual Basic order, blue, green, red: 0xFF0000 is blue, while a closed
  // customer is shown in 0x0000FF, red.
  EXPECT_EQ(f.lab(80).ForeColor(), 0xFF0000);
  // Destination, carrier, delivery terms and their descriptions.
  EXPECT_EQ(f.txt(800).Text(), demo::kIndSped);
  EXPECT_EQ(f.txt(810).Text(), "Ferramenta Rossi Srl");
  EXPECT_EQ(f.txt(950).Text(), demo::kVettore1);
  EXPECT_EQ(f.txt(960).Text(), "Trasporti Veloci Srl");
  EXPECT_EQ(f.txt(1120).Text(), demo::kResaFrancoDestino);
  EXPECT_EQ(f.txt(1130).Text(), "Franco destino");
  EXPECT_EQ(f.msCategoriaCli, demo::kCategoriaDettaglianti);
  EXPECT_EQ(f.msZonaCli, "NE");
  EXPECT_EQ(f.txt(570).Text(), "");
  EXPECT_FALSE(f.mbCassaPrev);
  // The decode fills in the account kind when the field was empty: 3 for an account of the
  // customers' group.
  EXPECT_EQ(f.txt(86).Text(), "3");
  EXPECT_EQ(f.C("cob", 450).ListIndex(), 0);
  EXPECT_FALSE(f.lab(452).Visible());
  // The streamed part is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
}

TEST_F(Cliente, EachCustomerBringsWhatItsRecordSays) {
  // One change of a demo customer per case, and what the header shows then.
  struct Caso {
    const char* nome;
    const char* conto;
    const char* assegna;  // the change to the customer's record, "" none
    int campo;            // a field or label (negative) of the header
    const char* atteso;
  };
  // Records holding T defer to a wider setting. RagDDT 't' takes the company's Fat.RagDDT, set to
  // A below, so field 450 shows A; PrezzoDDT 'T' takes the document type's choice, S. The country
  // prefix appears only for a known country: a null or XX leaves the bare VAT number.
  const Caso casi[] = {
      {"no company name: the description", demo::kCliente4, "RagSoc = Null, Descrizione = 'Sig. Verdi'", -80,
       "Sig. Verdi"},
      {"no VAT number: the fiscal code", demo::kCliente4, "", -84, "IT VRDMRA80A01A061X"},
      {"a foreign customer", demo::kCliente5, "", -84, "DE DE123456789"},
      {"no country", demo::kCliente5, "Stato = Null", -84, "DE123456789"},
      {"an unknown country", demo::kCliente5, "Stato = 'XX'", -84, "DE123456789"},
      {"its own VAT code", demo::kCliente5, "", 270, demo::kIvaNonImponibile},
      {"its language", demo::kCliente5, "", 560, "DE"},
      {"its discount", demo::kCliente2, "", 240, "10"},
      {"stamp duty charged", demo::kCliente2, "Bolli = 's'", 430, "1"},
      {"bank charges", demo::kCliente2, "", 460, "1"},
      {"grouping of the company", demo::kCliente3, "RagDDT = 't'", 450, "A"},
      {"grouping by order", demo::kCliente3, "RagDDT = 'O'", 450, "O"},
      {"prices of the document type", demo::kCliente3, "PrezzoDDT = 'T'", 440, "S"},
      {"prices not printed", demo::kCliente3, "PrezzoDDT = 'N'", 440, "N"},
      {"second agent", demo::kCliente3, "Agente2 = 'A01', TipoProvv2 = 'G'", 515, "G"},
      {"second agent's code", demo::kCliente3, "Agente2 = 'A01', TipoProvv2 = 'G'", 500, "A01"},
      {"withholding tax", demo::kCliente3, "PercRitAcc = 20", 275, "20"},
      {"second payment by the type", demo::kCliente3, "Pagamento2 = 'BB60'", 220, "BB60"},
      {"no second payment: the first", demo::kCliente3, "", 220, demo::kPagRimessaDiretta},
      {"not at risk", demo::kCliente3, "", -1650, "N"},
      {"closed", demo::kCliente3, "DataChiu = #2026-06-30#", -89, "visible"},
      {"open", demo::kCliente3, "", -89, "hidden"},
      {"a destination of its own", demo::kCliente3, "", 800, demo::kIndSped},
      {"no carrier", demo::kCliente3, "", 950, ""},
      {"the customer's list", demo::kCliente4, "", 200, demo::kListinoIvato},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case changes a record, and without a fresh company the change would reach the later
    // cases on the same customer.
    Riparti();
    if (*c.assegna) Aggiorna(c.conto, c.assegna);
    Param("Fat.RagDDT", "A");
    frmDdtTest& f = Nuovo();
    // Set after Nuovo, which has already decoded the document type. Under $2 the row with
    // Pagamento2 gives BB60 and the row without it falls back on the first payment.
    f.msPagamentoDoc = "$2";
    Decodifica(f, Conto(c.conto));
    std::string visto;
    // Label 89 is judged by its visibility, so it has to be picked out before the other negative
    // numbers, which read a caption. 430 and 460 are check boxes and give their value as 0 or 1.
    if (c.campo == -89) visto = f.lab(89).Visible() ? "visible" : "hidden";
    else if (c.campo < 0) visto = f.lab(-c.campo).Caption();
    else if (c.campo == 430 || c.campo == 460) visto = std::to_string(f.C("che", c.campo).Value());
    else visto = f.txt(c.campo).Text();
    EXPECT_EQ(visto, c.atteso);
    // A closed customer also turns both lines of its name red.
    if (c.campo == -89 && std::string(c.atteso) == "visible") {
      EXPECT_EQ(f.lab(80).ForeColor(), 0x0000FF);
      EXPECT_EQ(f.lab(81).ForeColor(), 0x0000FF);
    }
    if (c.campo == 450 && std::string(c.atteso) == "O") {
      EXPECT_TRUE(f.lab(452).Visible());
      EXPECT_TRUE(f.label1(454).Visible());
    }
  }
}

TEST_F(Cliente, ZoneDiscountsShowTheZoneAndAPensionFundIsRemembered) {
  Aggiorna(demo::kCliente3, "CassaPrev = 'S'");
  // The setting governs field 570 only. msZonaCli is filled regardless, as the first decode test
  // shows with zone NE and an empty field.
  G().gsScoZona = "S";
  frmDdtTest& f = Nuovo();
  Decodifica(f, Conto(demo::kCliente3));
  EXPECT_EQ(f.txt(570).Text(), "LOM");
  EXPECT_EQ(f.msZonaCli, "LOM");
  EXPECT_TRUE(f.mbCassaPrev);
}

TEST_F(Cliente, OverduePaymentsAreShownOnlyWhenAsked) {
  for (bool calcScad : {true, false}) {
    SCOPED_TRACE(calcScad);
    Riparti();
    frmDdtTest& f = Nuovo();
    // The day comes first, so this is 10 December: 31 days of October, 30 of November and these 10
    // make the 71 days of delay.
    f.txt(30).SetText("10/12/2026");
    f.txt(80).SetText(demo::kContoCliente1);
    f.MostraCliente(true, calcScad, false, "");
    // One payment of 320 due on 30/09, 71 days before the DDT.
    EXPECT_EQ(f.lab(1620).Caption(), calcScad ? "1" : "");
    EXPECT_EQ(f.lab(87).Visible(), calcScad);
  }
}

TEST_F(Cliente, LeavingTheFieldUnchangedRefreshesTheDisplayOnly) {
  frmDdtTest& f = Nuovo();
  Decodifica(f, demo::kContoCliente2);
  // The values spoiled here fall in two groups. Fields 220, 240, 270 and 950 belong to the DDT and
  // must survive the second decode as the user left them; the address label, the bank charges box
  // and msPagamentoCli mirror the customer and must be read again.
  f.txt(220).SetText("RD");
  f.txt(240).SetText("7");
  f.txt(270).SetText(demo::kIva10);
  f.txt(950).SetText("");
  f.lab(82).SetCaption("");
  f.C("che", 460).SetValue(0);
  f.msPagamentoCli.clear();
  // Unlike the payment, the customer's list is taken only together with the defaults, so the false
  // value stays.
  f.msListinoCli = "zz";
  Decodifica(f, demo::kContoCliente2, false);
  EXPECT_EQ(f.lab(82).Caption(), "Corso Porta Nuova 40");
  EXPECT_EQ(f.lab(81).Caption(), "di Neri Anna");
  EXPECT_EQ(f.C("che", 460).Value(), 1);
  EXPECT_EQ(f.msPagamentoCli, demo::kPagRiba3060);
  EXPECT_EQ(f.txt(220).Text(), "RD");
  EXPECT_EQ(f.txt(240).Text(), "7");
  EXPECT_EQ(f.txt(270).Text(), demo::kIva10);
  EXPECT_EQ(f.txt(950).Text(), "");
  EXPECT_EQ(f.msListinoCli, "zz");
}

TEST_F(Cliente, WithTheBarIdleOnlyTheNameIsDecoded) {
  frmDdtTest& f = Testata();
  // The form comes straight from Testata, without the Nuovo key. If the bar were not idle the
  // checks below would prove nothing, so the test stops here.
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 0);
  f.lab(82).SetCaption("prima");
  Decodifica(f, demo::kContoCliente1);
  EXPECT_EQ(f.lab(80).Caption(), "Ferramenta Rossi Srl");
  EXPECT_EQ(f.lab(82).Caption(), "prima");
  EXPECT_EQ(f.txt(220).Text(), "");
  EXPECT_TRUE(f.msPagamentoCli.empty());
}

TEST_F(Cliente, AnAccountThatDoesNotDecodeLeavesThePreviousCustomer) {
  frmDdtTest& f = Nuovo();
  Decodifica(f, demo::kContoCliente1);
  // An unknown number, a quote, wildcards and 300 digits must all end as a code that is not found.
  // The quote must not close the SQL text, and 0401% must not match the first account beginning
  // with 0401.
  for (const std::string& codice :
       {std::string("04019999"), std::string("04010012' or '1'='1"), std::string("0401%"), std::string("04-01-00*?"),
        std::string(300, '9')}) {
    SCOPED_TRACE(codice);
    Decodifica(f, codice);
    // Only the name label reports the failure. The address, payment and expense of the customer
    // decoded before the loop stay through every turn, so the DDT is not left half emptied.
    EXPECT_EQ(f.lab(80).Caption(), "** INESISTENTE **");
    EXPECT_EQ(f.lab(82).Caption(), "Via Roma 15");
    EXPECT_EQ(f.txt(220).Text(), demo::kPagRiba30);
    EXPECT_EQ(f.msPagamentoCli, demo::kPagRiba30);
    EXPECT_EQ(f.msSpesaCli, demo::kSpesaTrasporto);
  }
}

TEST_F(Cliente, TheAccountKindOfTheDdtRestrictsTheDecode) {
  struct Caso {
    const char* tipo;
    const char* conto;
    bool decodifica;
    const char* tipoDopo;
  };
  // An empty kind accepts either account and takes its kind: 3 for 04010012, 2 for 07010003. A
  // kind already set is a filter, so 2 refuses 04010012 and stays 2.
  const Caso casi[] = {
      {"", "04010012", true, "3"},
      {"3", "04010012", true, "3"},
      {"2", "04010012", false, "2"},
      {"", "07010003", true, "2"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.conto);
    Riparti();
    frmDdtTest& f = Nuovo();
    f.txt(86).SetText(c.tipo);
    f.lab(82).SetCaption("prima");
    Decodifica(f, c.conto);
    // The address label starts as "prima"; any other text means that the account was decoded.
    EXPECT_EQ(f.lab(82).Caption() != "prima", c.decodifica);
    EXPECT_EQ(f.txt(86).Text(), c.tipoDopo);
  }
}

TEST_F(Cliente, TheDestinationIsDecodedOnlyWhenItChanges) {
  frmDdtTest& f = Nuovo();
  // Field 800 already holds this customer's destination, so the decode finds no change and keeps
  // the handwritten name in 810. Once 800 is emptied below, the same customer counts as a change
  // and the name is written again.
  f.txt(800).SetText(demo::kIndSped);
  f.txt(810).SetText("scritto a mano");
  Decodifica(f, demo::kContoCliente1);
  EXPECT_EQ(f.txt(810).Text(), "scritto a mano");
  f.txt(800).SetText("");
  Decodifica(f, demo::kContoCliente1);
  EXPECT_EQ(f.txt(810).Text(), "Ferramenta Rossi Srl");
  // A customer without one empties it.
  Decodifica(f, demo::kContoCliente2);
  EXPECT_EQ(f.txt(800).Text(), "");
}

TEST_F(Cliente, ThePriceListIsRewrittenOnlyWhenItDiffersAndEmptiedWithoutListPrices) {
  frmDdtTest& f = Nuovo();
  // 01 is also the customer's own list. As the two agree the field is not rewritten, and the
  // description "tenuta" shows that its decode did not run either.
  f.txt(200).SetText("01");
  f.lab(200).SetCaption("tenuta");
  Decodifica(f, demo::kContoCliente1);
  EXPECT_EQ(f.lab(200).Caption(), "tenuta");
  // Prices no longer come from a list, so QualeListino returns an empty string, which differs from
  // 01 and clears the field.
  f.msQualeImporto = "C";
  Decodifica(f, demo::kContoCliente1);
  EXPECT_EQ(f.txt(200).Text(), "");
}

// ------------------------------------------------------------ barred classes

TEST_F(Cliente, ABarredClassIsSaidAndMarkedNotBlocked) {
  struct Caso {
    const char* impostazione;
    const char* attributo;  // the customer's class attribute 3
    bool rifiutato;
  };
  // The setting is an attribute number, a slash and the barred values separated by commas. Case
  // and spaces around a value are ignored: "3/B, C " bars C. Without the slash or the number
  // nobody is barred, as with 3B,C and B,C.
  const Caso casi[] = {
      {"3/B,C", "c", true},
      {"3/B,C", "B", true},
      {"3/B, C ", "C", true},
      {"3/B,C", "D", false},
      {"3/B,C", "", false},
      // Whole values only.
      {"3/B,CD", "C", false},
      {"3/BC", "B", false},
      // A trailing comma bars nobody without the attribute.
      {"3/B,C,", "", false},
      {"", "B", false},
      {"3B,C", "C", false},
      {"B,C", "B", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.impostazione) + " [" + c.attributo + "]");
    Riparti();
    ParPers("Ddt", "InibClienti", c.impostazione);
    // The column carries the attribute number that the setting names before the slash.
    Aggiorna(demo::kCliente1, std::string("PdcClasseAttr3 = '") + c.attributo + "'");
    frmDdtTest& f = Nuovo();
    Decodifica(f, demo::kContoCliente1);
    EXPECT_EQ(Detto("Cliente non abilitato ai DDT"), c.rifiutato);
    // The mark is the error colour on the account field; the message alone does not hold back the
    // defaults checked next.
    EXPECT_EQ(f.txt(80).BackColor() == G().glColoreErrore, c.rifiutato);
    // The customer's data stay.
    EXPECT_EQ(f.txt(220).Text(), demo::kPagRiba30);
    EXPECT_EQ(f.txt(950).Text(), demo::kVettore1);
  }
}

// ------------------------------------------------------------ the note warning

TEST_F(Cliente, TheNoteWarningFollowsTheSetting) {
  struct Caso {
    const char* impostazione;
    const char* conto;
    int prima;  // the label before: 1 shown, 0 hidden
    bool dopo;
  };
  // Tutti warns for any customer with a note. Other text must be the beginning of the note,
  // whatever its case: Consegna matches "Consegna solo al mattino", while solo, found further on,
  // does not.
  const Caso casi[] = {
      {"Tutti", demo::kCliente1, 0, true},
      {"tutti", demo::kCliente1, 0, true},
      {"Tutti", demo::kCliente2, 1, false},
      {"Consegna", demo::kCliente1, 0, true},
      {"CONSEGNA SOLO", demo::kCliente1, 0, true},
      {"Ritiro", demo::kCliente1, 1, false},
      {"solo", demo::kCliente1, 1, false},
      // No setting: the label keeps its state.
      {"", demo::kCliente1, 0, false},
      {"", demo::kCliente2, 1, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.impostazione) + " " + c.conto);
    Riparti();
    ParPers("Note", "InizioAvvisoCliente", c.impostazione);
    frmDdtTest& f = Nuovo();
    // Where a setting is given, the label starts in the opposite state to the one expected, so the
    // decode must have changed it. In the two rows without a setting it starts in the expected
    // state and must stay there.
    f.C("labNoteCliente").SetVisible(c.prima == 1);
    Decodifica(f, Conto(c.conto));
    EXPECT_EQ(f.C("labNoteCliente").Visible(), c.dopo);
  }
}

// ------------------------------------------------------------ the country

TEST_F(Cliente, TheCountryPrefixesTheNumber) {
  struct Caso {
    const char* stato;
    const char* atteso;
  };
  const Caso casi[] = {
      {"IT", "IT 0123"}, {"DE", "DE 0123"}, {"CH", "CH 0123"}, {"", "0123"}, {"ZZ", "0123"}, {"'; --", "0123"},
  };
  frmDdtTest& f = Testata();
  // Kept to show that an unknown country does not colour the label.
  const long sfondo = f.lab(84).BackColor();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stato);
    // Written again at each turn because the prefix is added to the text already there; otherwise
    // DE would follow on from "IT 0123".
    f.lab(84).SetCaption("0123");
    f.MostraStato(vb::Variant(std::string(c.stato)), true, false);
    EXPECT_EQ(f.lab(84).Caption(), c.atteso);
    EXPECT_EQ(f.lab(84).BackColor(), sfondo);
  }
}

// ------------------------------------------------------------ declaration of intent

TEST_F(Cliente, ANewCustomerDropsTheDeclarationAndOffersItsOwn) {
  // Two declarations belong to customer 0012, the one decoded below. Number 9 belongs to 0013 and
  // must not be offered.
  for (const char* valori : {"'0012', 1", "'0012', 2", "'0013', 9"})
    Sql(std::string("Insert into PdcDicIntenti (Gruppo, Mastro, Conto, PdcDicIntenti, Attivo, Descrizione) values "
                    "('04', '01', ") +
        valori + ", 'S', 'Dichiarazione')");
  // Takes away the N written by SetUp, since the look-up is on when the parameter is absent. The
  // key is folded like the stored ones, and it has to go before Nuovo, after which the flag is
  // already set.
  parPers_.erase(vb::Piega("Ddt.DicIntentiValDef"));
  frmDdtTest& f = Nuovo();
  ASSERT_TRUE(f.mbDicIntentiTest);
  ASSERT_TRUE(f.mbDicIntentiValDef);
  // Stands for a declaration left by the previous customer and marked as wrong. Both the text and
  // the colour have to be reset.
  f.txt(310).SetText("7");
  f.txt(310).SetBackColor(G().glColoreErrore);
  std::vector<std::string> offerte;
  // The answer is registered before the decode because the window opens inside MostraCliente. It
  // notes the codes offered and leaves without choosing, so field 310 must end up empty.
  backend_.Rispondi([&offerte](ui::Form& w) {
    auto& a = static_cast<aiuti::FinestraAiuto&>(w);
    for (int r = 0; r < a.RigheMostrate(); ++r) offerte.push_back(a.CodiceMostrato(r));
    a.Esci();
  });
  Decodifica(f, demo::kContoCliente1);
  // Proves that the window did open; otherwise the answer would still be waiting.
  EXPECT_TRUE(backend_.ScriptFinito());
  EXPECT_EQ(offerte, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(f.txt(310).Text(), "");
  EXPECT_EQ(f.txt(310).BackColor(), G().glColoreSfondo);

  // Without the setting no window opens (the bench fails on one).
  Riparti();
  // Riparti has put the N back through SetUp. The old declaration is dropped all the same: the
  // setting decides only whether the customer's own ones are offered.
  frmDdtTest& g = Nuovo();
  g.txt(310).SetText("7");
  Decodifica(g, demo::kContoCliente1);
  EXPECT_EQ(g.txt(310).Text(), "");
}

}  // namespace
