// Declarations of intent: the exemption text and the used amounts.
#include <string>
#include <vector>

#include "PiedeProva.h"
#include "fiscal/DichIntenti.h"

namespace prova {
namespace {

// A block runs from §tag§ to §/tag§. Keeping it strips just the two markers, so "a§M1§b§/M1§c"
// gives "abc"; dropping it takes the text between them too and gives "ac". The same tag can occur
// several times in one text and each block gets the same treatment.
TEST(BloccoCondizionato, KeepsOrDropsEveryBlock) {
  struct Caso {
    const char* testo;
    const char* tag;
    bool tieni;
    const char* atteso;
  };
  const Caso casi[] = {
      {"a§M1§b§/M1§c", "M1", true, "abc"},
      {"a§M1§b§/M1§c", "M1", false, "ac"},
      {"§Mn§x§/Mn§-§Mn§y§/Mn§", "Mn", true, "x-y"},
      {"§Mn§x§/Mn§-§Mn§y§/Mn§", "Mn", false, "-"},
      {"a§m-ul§b§/M-UL§c", "M-UL", false, "ac"},  // markers in any letter case
      {"a§M1§b", "M1", false, "a§M1§b"},           // no closing marker: left alone
      // A closing marker before its opening one is not taken for it.
      {"x§/M1§y§M1§z§/M1§w", "M1", true, "x§/M1§yzw"},
      {"x§/M1§y§M1§z§/M1§w", "M1", false, "x§/M1§yw"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(DichIntenti::GestBloccoCond(c.testo, c.tag, c.tieni), c.atteso) << c.testo << " " << c.tieni;
  }
}

// Works on the single customer 01/02/0003 that PiedeProva writes, so declarations are told apart
// by their code alone.
class Dichiarazioni : public PiedeProva {
 protected:
  // Every number, date and amount follows from `codice`, so an expected text can be read back to
  // its row: code 2 is declaration 102 of 02/03/2024, registration 12 of 02/02/2024, amount 2000.
  // The code is also the day of the month, February included, so it must stay between 1 and 29.
  void Dichiarazione(int codice, const Campi& sopra = {}) {
    Inserisci("PdcDicIntenti",
              {{"Gruppo", "01"}, {"Mastro", "02"}, {"Conto", "0003"}, {"PdcDicIntenti", codice}, {"Attivo", "S"},
               {"Descrizione", "Dich " + std::to_string(codice)}, {"ProtRicezione", ""},
               {"DataRicAE", vb::Date::FromYmd(2024, 1, codice)}, {"NrPrgIntenti", 10 + codice},
               {"DataRicComIntenti", vb::Date::FromYmd(2024, 2, codice)}, {"NrDichIntenti", 100 + codice},
               {"DataDichIntenti", vb::Date::FromYmd(2024, 3, codice)},
               {"ImportoDichIntenti", C("1000") * static_cast<int64_t>(codice)},
               {"DataDAIntenti", vb::Date::FromYmd(2024, 1, 1)}, {"DataAIntenti", vb::Date::FromYmd(2024, 12, 31)},
               {"RifComunicIntenti", 1}},
              sopra);
  }

  // Code 0 asks for the customer's active declarations together, another code for that one
  // declaration. `dicCliente` stands for the customer's own text, which can carry a template or a
  // replacement.
  std::string Testo(int codice, const std::string& dicCliente = "", double* importo = nullptr) {
    // Starts at -1 so that an amount left unwritten is told apart from an amount of zero.
    double imp = -1;
    vb::Variant t = DichIntenti::TestoDichIntenti("01", "02", "0003", dicCliente, "DichIntentiTab", "", imp,
                                                  vb::Variant(codice));
    if (importo) *importo = imp;
    return t.ToString();
  }
};

const std::string kEsenzione = "Oper. non imponib.ai sensi ART.8/C DPR 633/72 e succ.mod.";

TEST_F(Dichiarazioni, DefaultTemplate) {
  Dichiarazione(1);
  Dichiarazione(2);
  Dichiarazione(3, {{"Attivo", "N"}});
  double importo = 0;
  // The exemption sentence comes once and each active declaration adds its own line. Code 3 is
  // inactive and stays out of both text and amount: 1000 + 2000 = 3000.
  EXPECT_EQ(Testo(0, "", &importo),
            kEsenzione + "\r\nVostra dich. nr.101 del  01/03/2024 - Nostra Reg. 11 del 01/02/2024\r\n" +
                "Vostra dich. nr.102 del  02/03/2024 - Nostra Reg. 12 del 02/02/2024");
  EXPECT_DOUBLE_EQ(importo, 3000);
  // One declaration asked by its code, active or not.
  EXPECT_EQ(Testo(3, "", &importo), kEsenzione + "\r\nVostra dich. nr.103 del  03/03/2024 - Nostra Reg. 13 del 03/02/2024");
  // The same figure as before by another road: this is the amount of declaration 3 alone, 3 x
  // 1000.
  EXPECT_DOUBLE_EQ(importo, 3000);
  // With a protocol number the template has no repeated block.
  Sql("Update PdcDicIntenti Set ProtRicezione = 'P-77'");
  const std::string una = kEsenzione + "\r\nProtocollo ricezione agenzia delle entrate: P-77";
  // Without a repeated block the whole template is written once per active declaration, here for
  // codes 1 and 2, with nothing between the two copies. The update also reached code 3, which is
  // still inactive.
  EXPECT_EQ(Testo(0, "", &importo), una + una);
  EXPECT_DOUBLE_EQ(importo, 3000);
}

TEST_F(Dichiarazioni, NoUsableDeclaration) {
  Dichiarazione(1, {{"Attivo", "N"}});
  // "NO" is the answer when nothing can be quoted; a caller must treat it as a marker and not as
  // text to print.
  EXPECT_EQ(Testo(0), "NO");
  // A code the customer does not have: the customer's own row answers.
  Sql("Update PianoConti Set DicIntenti = 'Lettera del 5/1'");
  Param("Fat.MessDichIntenti", "Esente:");
  ParPers("Fatture", "DichIntentiDopo", "(fine)");
  // The free text of the customer's row is framed by the two parameters just set, the first before
  // it and the second after it, with a space on each side.
  EXPECT_EQ(Testo(9), "Esente: Lettera del 5/1 (fine)");
  Sql("Update PianoConti Set DicIntenti = Null, NrPrgIntenti = 44, NrDichIntenti = 7, "
      "DataDichIntenti = #2024-04-02#, DataRicComIntenti = #2024-04-03#, ImportoDichIntenti = 5000");
  ParPers("Fatture", "DichIntentiTesto", "Dich. §NrDich§ del §DtDich§, reg. §NrRic§ del §DtRic§");
  double importo = 0;
  // With the free text Null, the numbers and dates on the customer's row fill the
  // "DichIntentiTesto" template. The framing texts set above are still in force but do not appear
  // around it.
  EXPECT_EQ(Testo(9, "", &importo), "Dich. 7 del 02/04/2024, reg. 44 del 03/04/2024");
  EXPECT_DOUBLE_EQ(importo, 5000);
  // A zero registration number is enough to make the customer's row unusable, although its
  // declaration number, dates and amount are still there.
  Sql("Update PianoConti Set NrPrgIntenti = 0");
  EXPECT_EQ(Testo(9), "NO");
}

TEST_F(Dichiarazioni, TemplatesAndBlocks) {
  // Reference kind 2 on code 1 alone, so the Rif2 block below must show up for one declaration out
  // of three.
  Dichiarazione(1, {{"RifComunicIntenti", 2}});
  Dichiarazione(2);
  Dichiarazione(4);
  // The customer's own template, between two "§".
  EXPECT_EQ(Testo(1, "§N.§NrDich§ del §DtDich§ §Importo§§"), "N.101 del 01/03/2024 1.000,00");
  // Blocks by number and place, and by reference kind.
  ParPers("Fatture", "DichIntentiTab",
          "§M0§una§/M0§§Mn§più§/Mn§:§RigIni§§M1§[§/M1§§Codice§§Rif2§r2§/Rif2§§M-UL§,§/M-UL§§MUL§]§/MUL§§RigFin§");
  // With three declarations M0 goes and Mn stays. Inside the repeat M1 is kept for the first one,
  // M-UL for those before the last and MUL for the last, which gives "[1r2," then "2," then "4]".
  EXPECT_EQ(Testo(0), "più:[1r2,2,4]");
  // With a single declaration M0 stays and Mn goes, and the three place blocks M1, M-UL and MUL
  // are all dropped: neither bracket nor comma is written.
  EXPECT_EQ(Testo(2), "una:2");
  // A span between two "£" gives way to the customer's "£" text.
  ParPers("Fatture", "DichIntentiTab", "Inizio £parte£ fine §Codice§");
  EXPECT_EQ(Testo(2, "£altro£"), "Inizio altro fine 2");
  // A customer text without "£" replaces nothing: the template keeps its own words and loses just
  // the "£" signs.
  EXPECT_EQ(Testo(2, "qualsiasi"), "Inizio parte fine 2");
  // A repeat end standing before its start is not taken for it.
  ParPers("Fatture", "DichIntentiTab", "§RigFin§A§RigIni§<§Codice§>§RigFin§Z");
  // The search for the repeat's end begins after its start, so the leading §RigFin§ stays in the
  // result as plain text and "<§Codice§>" is what gets repeated.
  EXPECT_EQ(Testo(0), "§RigFin§A<1><2><4>Z");
}

TEST_F(Dichiarazioni, WithoutTheTable) {
  Sql("Drop Table PdcDicIntenti");
  db_->Motore(conn_).AzzeraCatalogo();
  Sql("Update PianoConti Set DicIntenti = 'Lettera'");
  // Neither framing parameter is set here, yet their separating spaces remain, hence the blank at
  // each end.
  EXPECT_EQ(Testo(0), " Lettera ");
  // A company database without the declarations table is an accepted case: the customer's row
  // answers and no message is shown.
  EXPECT_TRUE(messaggi_.empty());
}

class Utilizzato : public PiedeProva {
 protected:
  void Documento(const std::string& tipo, long num, const char* totDoc, const char* merce, const char* iva,
                 const char* impon, const Campi& sopra = {}) {
    // "F" and "D" choose invoices and DDTs; any other letter lands in the orders table.
    const std::string tab = tipo == "F" ? "FatTest" : tipo == "D" ? "DdtTest" : "OrdVenTest";
    Campi c = {{"TotDocum", C(totDoc)}, {"TotMerce", C(merce)}, {"TotIva", C(iva)}, {"TotImpon", C(impon)},
               {"PdcDicIntenti", 1}, {"Stato", vb::Null}};
    // The overrides must come after the defaults: a name can now stand twice in the list, and
    // Inserisci lets the later value win. With {"Stato", "E"} the row is written with "E" and not
    // Null.
    for (const auto& s : sopra) c.push_back(s);
    Testata(num, c, tab);
  }

  void Usati(double& f, double& d, double& o, bool forza = true, int16_t codice = 1) {
    DichIntenti::CalcUtilizzatoDich(codice, "01", "02", "0003", f, d, o, forza);
  }
  // Lets a call name the code without spelling out `forza`, which stays true as in the overload
  // above.
  struct OpzUsati {
    bool forza = true;
    int16_t codice = 1;
  };
  void Usati(double& f, double& d, double& o, const OpzUsati& u) { Usati(f, d, o, u.forza, u.codice); }
};

TEST_F(Utilizzato, DocumentTotalsAndTheirKinds) {
  Documento("F", 1, "1270", "1000", "220", "1000");
  Documento("F", 2, "122", "100", "22", "100", {{"FattDocumento", "RES"}});
  Documento("F", 3, "99", "99", "0", "99", {{"PdcDicIntenti", 2}});  // another declaration
  Documento("D", 1, "610", "500", "110", "500", {{"Stato", "S"}});
  Documento("D", 2, "1000", "1000", "0", "1000", {{"Stato", "E"}});  // evaded: counts in the invoice
  Documento("D", 3, "30.005", "25", "5", "25");
  Documento("O", 1, "200", "200", "0", "200");
  Documento("O", 2, "300", "300", "0", "300", {{"Stato", "X"}});
  struct Caso {
    const char* impostazione;
    double fatture, ddt, ordini;
  };
  // By document total the invoices give 1270 - 122 = 1148, the return counting as negative, and
  // the DDTs 610 + 30.005, rounded to 640.01. The unknown setting "x" behaves like "D". With "E"
  // what remains after goods and VAT counts: 1270 - 1000 - 220 = 50 on invoices and 0.005, rounded
  // to 0.01, on DDTs. Order 2, in state "X", is left out throughout.
  const Caso casi[] = {{"D", 1148, 640.01, 200}, {"x", 1148, 640.01, 200}, {"E", 50, 0.01, 0}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.impostazione);
    DichIntenti::AzzeraMemoria();
    ParPers("Tutti", "DichIntentiQualeTot", c.impostazione);
    double f = -1, d = -1, o = -1;
    Usati(f, d, o);
    EXPECT_NEAR(f, c.fatture, 1e-9);
    EXPECT_NEAR(d, c.ddt, 1e-9);
    EXPECT_NEAR(o, c.ordini, 1e-9);
  }
  EXPECT_TRUE(messaggi_.empty());
}

TEST_F(Utilizzato, GoodsNetOfThePaymentDiscount) {
  ParPers("Tutti", "DichIntentiQualeTot", "m");
  // Without a payment discount: the stored goods, signed.
  Documento("F", 1, "1220", "1000", "220", "1000");
  Documento("F", 2, "122", "100", "22", "100", {{"FattDocumento", "RES"}});
  // With one: recomputed, then signed and filtered like the others.
  Documento("F", 3, "0", "0", "0", "0", {{"ScontoPag", "2"}});
  // The header's totals are zero, so a non-zero result can come just from this line: 500 less 2%
  // is 490.
  RigaIn("FatDett", 3, 1, "22", "500");
  Documento("F", 4, "0", "0", "0", "0", {{"ScontoPag", "2"}, {"FattDocumento", "RES"}});
  RigaIn("FatDett", 4, 1, "22", "100");
  Documento("D", 5, "0", "0", "0", "0", {{"ScontoPag", "2"}, {"Stato", "E"}});  // evaded: not counted
  Riga(5, 1, "22", "700");
  Documento("D", 6, "0", "0", "0", "0", {{"ScontoPag", "2"}, {"Stato", "S"}});
  Riga(6, 1, "22", "300");
  double f = -1, d = -1, o = -1;
  Usati(f, d, o);
  // Two stored amounts, 1000 and -100, and two recomputed ones, 490 and -98, make 1292.
  EXPECT_NEAR(f, 1000 - 100 + 490 - 98, 1e-9);
  // DDT 6 alone: 300 less 2%. DDT 5 would have added 686.
  EXPECT_NEAR(d, 294, 1e-9);
  EXPECT_NEAR(o, 0, 1e-9);  // no order at all: a Null sum is nothing used
  EXPECT_TRUE(messaggi_.empty());
}

TEST_F(Utilizzato, RememberedAmounts) {
  Documento("F", 1, "100", "100", "0", "100");
  double f = -1, d = -1, o = -1;
  // SetUp has emptied the memory, so even an unforced call has to read the tables this first time.
  Usati(f, d, o, false);
  EXPECT_NEAR(f, 100, 1e-9);
  Sql("Update FatTest Set TotDocum = 200");
  Usati(f, d, o, false);  // same keys, not forced: remembered
  EXPECT_NEAR(f, 100, 1e-9);
  // Forcing reads the tables again and brings in the changed total.
  Usati(f, d, o);
  EXPECT_NEAR(f, 200, 1e-9);
  f = d = o = -5;
  Usati(f, d, o, {.codice = 0});  // code 0: amounts cleared, outputs left alone
  EXPECT_EQ(f, -5);
  // Unforced, code 0 does write the outputs, giving back the amounts that the previous call
  // cleared.
  Usati(f, d, o, false, 0);
  EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace prova
