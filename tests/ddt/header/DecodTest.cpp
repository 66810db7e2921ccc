// The decoders of the header's coded fields on the demo company: the
// description of each code, the master texts and addresses that replace the
// DDT's own, the carrier's plate, the agents' commissions by kind, the
// contract's CIG and CUP, and codes no master can hold.
#include <filesystem>
#include <functional>

#include "ddt/header/TestataProva.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Headless.h"

namespace {

namespace demo = dati::demo;

// Fixture of the decoder tests. A test opens the header window on a demo DDT with Mostra, writes a
// code into its box, calls the decoder directly with its flags and reads back the boxes and labels
// it fills. Messages the program shows gather in messaggi_, so a test can also require that
// decoding stays silent.
class Decod : public prova::TestataProva {
 protected:
  // A fresh demo company for the next case of a table.
  void Riparti() {
    // The order matters: the window state goes first, then db_ is released, and only then is
    // ditta.db removed, so SetUp starts from no file and no earlier row's changes survive.
    // messaggi_ is cleared by hand because the fixture object itself lives on.
    TearDown();
    db_.reset();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    SetUp();
  }
};

// ---------------------------------------------------------- decode only

TEST_F(Decod, DecodeOnlyFieldsShowTheirDescriptionAndNothingElse) {
  using Chiamata = std::function<void(frmDdtTest&)>;
  // One decode: the code typed into txt(campo) and the caption expected in lab(campo). A null
  // descrizione accepts whatever non-empty text the master gives, as long as it is not
  // kInesistente.
  struct Caso {
    int campo;
    const char* codice;
    const char* descrizione;
    Chiamata chiama;
  };
  auto banca = [](frmDdtTest& f) { bool m = true, h = false; f.MostraBanca(m, h); };
  auto iva = [](frmDdtTest& f) { bool m = false, h = false; f.MostraIva(m, h); };
  auto lingua = [](frmDdtTest& f) { bool m = true, h = false; f.MostraLingua(m, h); };
  // Boxes 290 and 88 share one decoder that takes the field number. The number is captured by
  // value because the returned function is called long after this one has ended.
  auto magazzino = [](int n) {
    return [n](frmDdtTest& f) { bool m = true, h = false; f.MostraMagazzino(n, m, h); };
  };
  const Caso casi[] = {
      {250, demo::kBanca1, nullptr, banca},
      {250, "B99", aiuti::kInesistente, banca},
      {250, "", "", banca},
      {270, demo::kIva22, nullptr, iva},
      {270, "99", aiuti::kInesistente, iva},
      {560, demo::kLinguaInglese, "Inglese", lingua},
      {560, "XX", aiuti::kInesistente, lingua},
      {290, demo::kMagDeposito, "Deposito di Mantova", magazzino(290)},
      {88, demo::kMagNegozio, "Negozio di Verona centro", magazzino(88)},
      {88, "77", aiuti::kInesistente, magazzino(88)},
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.campo) + " '" + c.codice + "'");
    // The leftover caption gives the empty-code row its weight: the label must go from "vecchio"
    // to empty, so a decoder that merely returned on an empty code would fail.
    f.lab(c.campo).SetCaption("vecchio");
    f.txt(c.campo).SetText(c.codice);
    // Taken just before the call: the contract's CIG in txt(1410) and the first agent's commission
    // in txt(490) belong to other decoders and must come out unchanged.
    const std::string cig = f.txt(1410).Text(), provv = f.txt(490).Text();
    c.chiama(f);
    if (c.descrizione) {
      EXPECT_EQ(f.lab(c.campo).Caption(), c.descrizione);
    } else {
      EXPECT_FALSE(f.lab(c.campo).Caption().empty());
      EXPECT_NE(f.lab(c.campo).Caption(), aiuti::kInesistente);
    }
    // Both sides must agree, so the error colour is required for a missing code and forbidden
    // otherwise: "B99" gives true on both sides, an empty code false on both. The null test comes
    // first because a std::string cannot be built from a null pointer.
    EXPECT_EQ(f.txt(c.campo).BackColor() == G().glColoreErrore,
              c.descrizione && std::string(c.descrizione) == aiuti::kInesistente);
    EXPECT_EQ(f.txt(c.campo).Text(), c.codice);
    EXPECT_EQ(f.txt(1410).Text(), cig);
    EXPECT_EQ(f.txt(490).Text(), provv);
  }
  // front() is evaluated only when the expectation fails, that is when there is at least one
  // message, so an empty list is never read.
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
}

// ----------------------------------------------- code or the DDT's own text

TEST_F(Decod, TransportTextsComeFromTheCodeOrFromTheDdt) {
  using Chiamata = void (frmDdtTest::*)(bool&, bool&, bool&);
  // The four transport decoders have one signature and one layout, so a row needs only the member
  // pointer and three boxes: the code, the text the user sees and the hidden box that keeps the
  // DDT's own text.
  struct Campo {
    Chiamata chiama;
    int codice, visibile, nascosto;
    const char* valido;
    const char* descrizione;
  };
  const Campo campi[] = {
      {&frmDdtTest::MostraCauTrasp, 1060, 1070, 1080, demo::kCauTrasferimento, "Trasferimento tra magazzini"},
      {&frmDdtTest::MostraAspetto, 1090, 1100, 1110, "04", "Bancale"},
      {&frmDdtTest::MostraResa, 1120, 1130, 1140, "03", "Porto assegnato"},
      {&frmDdtTest::MostraTrasporto, 1150, 1160, 1170, "02", "Destinatario"},
  };
  // What one call must leave behind: aperto tells whether the visible box accepts typing,
  // nascostoVuoto whether the hidden text was cleared. A code, even an unknown one, closes the
  // first and empties the second; an empty code does the opposite.
  struct Caso {
    const char* codice;  // nullptr: the field's valid code
    bool modif;
    const char* visibile;  // nullptr: the master's description
    bool aperto;
    bool nascostoVuoto;
  };
  const Caso casi[] = {
      {nullptr, true, nullptr, false, true},
      {nullptr, false, nullptr, false, true},  // a code decodes whatever pbModif is
      {"ZZ", true, aiuti::kInesistente, false, true},
      {"", true, "testo proprio", true, false},
      {"", false, "digitato", true, false},  // unchanged field: typed text stays
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Campo& k : campi) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::to_string(k.codice) + " '" + (c.codice ? c.codice : k.valido) + "' " +
                   (c.modif ? "modif" : "-"));
      // Two different texts reveal where the result came from. With an empty code and modif true
      // the visible box must end as "testo proprio", copied from the hidden box; with modif false
      // it must still read "digitato", so nothing was copied over it.
      f.txt(k.visibile).SetText("digitato");
      f.txt(k.nascosto).SetText("testo proprio");
      f.txt(k.codice).SetText(c.codice ? c.codice : k.valido);
      // The flags are passed by non-const reference, so they need variables, and fresh ones for
      // each call keep a value changed by one decoder out of the next row.
      bool modif = c.modif, fuoco = false, aiuto = false;
      (f.*k.chiama)(modif, fuoco, aiuto);
      EXPECT_EQ(f.txt(k.visibile).Text(), c.visibile ? c.visibile : k.descrizione);
      EXPECT_EQ(f.txt(k.visibile).Enabled(), c.aperto);
      EXPECT_EQ(f.txt(k.nascosto).Text().empty(), c.nascostoVuoto);
    }
  }
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
}

// A destination code is unique only within an account. The same kIndSped gives Suzzara for
// customer 3 and Verona for customer 1, and counts as missing for customer 2. An empty account
// type in txt(86) must not prevent the match.
TEST_F(Decod, TheDestinationBelongsToTheCustomersAccount) {
  struct Caso {
    const char* conto;
    const char* tipo;
    const char* codice;
    const char* ragSoc;   // txt(810)
    const char* localita; // txt(870)
  };
  const Caso casi[] = {
      {demo::kContoCliente3, "3", demo::kIndSped, "Alimentari Bianchi Snc", "Suzzara"},
      {demo::kContoCliente3, "", demo::kIndSped, "Alimentari Bianchi Snc", "Suzzara"},  // the account alone
      {demo::kContoCliente1, "3", demo::kIndSped, "Ferramenta Rossi Srl", "Verona"},
      {demo::kContoCliente2, "3", demo::kIndSped, aiuti::kInesistente, ""},  // not this customer's
      {demo::kContoCliente3, "3", "999", aiuti::kInesistente, ""},
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.conto) + "/" + c.tipo + "/" + c.codice);
    f.txt(80).SetText(c.conto);
    f.txt(86).SetText(c.tipo);
    // These hidden boxes hold the DDT's own address. Filled before each row, they must all be
    // empty afterwards, also when the code is missing, so a DDT never keeps both a code and an
    // address of its own.
    for (int n : {830, 840, 900, 910, 920, 930, 940}) f.txt(n).SetText("proprio");
    f.txt(800).SetText(c.codice);
    bool modif = true, fuoco = true, aiuto = false;
    f.MostraDestinazione(modif, fuoco, aiuto);
    EXPECT_EQ(f.txt(810).Text(), c.ragSoc);
    EXPECT_EQ(f.txt(870).Text(), c.localita);
    for (int n : {830, 840, 900, 910, 920, 930, 940}) EXPECT_TRUE(f.txt(n).Text().empty()) << n;
    // An unknown code closes the visible boxes just as a valid one does; they open again only when
    // the code is emptied, as checked below.
    for (int n : {810, 820, 850, 860, 870, 880, 890}) EXPECT_FALSE(f.txt(n).Enabled()) << n;
  }
  // No code: the DDT's own address, open for typing.
  f.txt(800).SetText("");
  // The last row left the hidden boxes empty, so only these two carry text: 830 must appear in 810
  // and 920 in 870, while 850 has nothing behind it and ends empty.
  f.txt(830).SetText("Cantiere Nord");
  f.txt(920).SetText("Brescia");
  bool modif = true, fuoco = false, aiuto = false;
  f.MostraDestinazione(modif, fuoco, aiuto);
  EXPECT_EQ(f.txt(810).Text(), "Cantiere Nord");
  EXPECT_EQ(f.txt(870).Text(), "Brescia");
  EXPECT_TRUE(f.txt(850).Text().empty());
  for (int n : {810, 820, 850, 860, 870, 880, 890}) EXPECT_TRUE(f.txt(n).Enabled()) << n;
  // The previous code was the missing "999"; an empty code is no error, so the box must have the
  // normal background.
  EXPECT_EQ(f.txt(800).BackColor(), G().glColoreSfondo);
}

TEST_F(Decod, TheCarriersPlateStaysOnTheDdtOnlyWhenSoSet) {
  // targa is the plate shown in txt(1015), targaSalvata the one kept in txt(1055). With memTarga
  // off the carrier's plate is only displayed and its box is closed; with it on the plate is also
  // copied to 1055 and may be changed.
  struct Caso {
    bool memTarga;
    const char* codice;
    const char* nome;         // txt(960)
    const char* targa;        // txt(1015)
    const char* targaSalvata; // txt(1055)
    bool targaAperta;
  };
  // The rows share one window, so their order counts. The third leaves "GH456ZK" in txt(1055); the
  // unknown "V99" must clear it, and the emptied code that follows then finds no plate to show.
  const Caso casi[] = {
      {false, demo::kVettore1, "Trasporti Veloci Srl", "FR123XY", "", false},
      {true, demo::kVettore1, "Trasporti Veloci Srl", "FR123XY", "FR123XY", true},
      {true, demo::kVettore2, "Corriere Espresso Nord Spa", "GH456ZK", "GH456ZK", true},
      {false, "V99", aiuti::kInesistente, "", "", false},
      // Emptied: the boxes take the hidden fields, empty while a code was set.
      {false, "", "", "", "", true},
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + (c.memTarga ? " targa" : ""));
    f.mbMemTargaVet = c.memTarga;
    f.txt(950).SetText(c.codice);
    bool modif = true, fuoco = false, aiuto = false;
    f.MostraVettore(modif, fuoco, aiuto);
    EXPECT_EQ(f.txt(960).Text(), c.nome);
    EXPECT_EQ(f.txt(1015).Text(), c.targa);
    EXPECT_EQ(f.txt(1055).Text(), c.targaSalvata);
    for (int n : {970, 1020, 1030, 1040, 1050}) EXPECT_TRUE(f.txt(n).Text().empty()) << n;
    // *c.codice is the first character, zero only for an empty string. So the name box opens for
    // the empty code alone and stays closed for the unknown "V99".
    EXPECT_EQ(f.txt(960).Enabled(), !*c.codice);
    EXPECT_EQ(f.txt(1015).Enabled(), c.targaAperta);
  }
  // A plate of the DDT's own without a code.
  f.mbMemTargaVet = false;
  // txt(950) is still empty from the last row, so the decoder falls back to the hidden name and
  // plate. The plate must show although mbMemTargaVet is false: that setting concerns a carrier's
  // plate, not one written for this DDT.
  f.txt(970).SetText("Padroncino Bianchi");
  f.txt(1055).SetText("AB123CD");
  bool modif = true, fuoco = false, aiuto = false;
  f.MostraVettore(modif, fuoco, aiuto);
  EXPECT_EQ(f.txt(960).Text(), "Padroncino Bianchi");
  EXPECT_EQ(f.txt(1015).Text(), "AB123CD");
}

// ---------------------------------------------------------------- agents

TEST_F(Decod, TheCommissionFollowsTheKindOfTheAgentsField) {
  // provv is what the commission box must hold after the decode, propria what the label beside it
  // must show. The label follows the agent alone; the box also depends on the kind, on modif and
  // on the customer's commission.
  struct Caso {
    int agente;  // 480 or 500
    const char* codice;
    const char* tipo;
    bool modif;
    const char* provvCliente;
    const char* provv;  // the commission field after
    const char* propria;  // lab(481)/lab(501)
  };
  // Agent 1 has 5 of his own and the customer 7: kind "G" gives 5, in either letter case, "C"
  // gives 7, and "N", "A" or no kind empties the box. With modif false the old value stays, though
  // the label still shows 5. An empty or unknown agent clears both.
  const Caso casi[] = {
      {480, demo::kAgente1, "G", true, "7", "5", "5"},
      {480, demo::kAgente1, "g", true, "7", "5", "5"},
      {480, demo::kAgente1, "C", true, "7", "7", "5"},
      {480, demo::kAgente1, "C", true, "", "", "5"},
      {480, demo::kAgente1, "N", true, "7", "", "5"},
      {480, demo::kAgente1, "A", true, "7", "", "5"},
      {480, demo::kAgente1, "", true, "7", "", "5"},
      {480, demo::kAgente1, "G", false, "7", "vecchia", "5"},
      {480, "", "G", true, "7", "", ""},
      {480, "ZZ", "G", true, "7", "", ""},
      {500, demo::kAgente2, "G", true, "4", "3", "3"},
      {500, demo::kAgente2, "C", true, "4", "4", "3"},
      {500, "", "C", true, "4", "", ""},
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.agente) + " '" + c.codice + "' " + c.tipo + (c.modif ? " modif" : ""));
    const bool primo = c.agente == 480;
    const int lab = primo ? 481 : 501, campo = primo ? 490 : 510, tipo = primo ? 470 : 515;
    // The other agent's customer commission gets a number no row expects, so a mix-up shows: agent
    // 2 with kind "C" must give 4, and 11 would mean the first agent's value was read.
    f.msProvv1Cli = primo ? c.provvCliente : "11";
    f.msProvv2Cli = primo ? "12" : c.provvCliente;
    f.txt(tipo).SetText(c.tipo);
    f.txt(campo).SetText("vecchia");
    f.txt(c.agente).SetText(c.codice);
    bool modif = c.modif, aiuto = false;
    f.MostraAgente(c.agente, lab, campo, modif, aiuto);
    EXPECT_EQ(f.lab(lab).Caption(), c.propria);
    EXPECT_EQ(f.txt(campo).Text(), c.provv);
  }
}

// --------------------------------------------------------------- contract

TEST_F(Decod, AContractBringsItsCigAndCupOnlyWhenChanged) {
  // cig and cup are the two boxes after the decode. They start as "CIG-PRIMA" and "CUP-PRIMA", so
  // a box that keeps its starting text was not written.
  struct Caso {
    const char* codice;
    bool modif;
    const char* descrizione;
    const char* cig;
    const char* cup;
  };
  const Caso casi[] = {
      {"CT2026-01", true, "Fornitura annuale minuteria metallica", "Z1A2B3C4D5", "CUP-PRIMA"},  // no CUP: kept
      {"CT2026-01", false, "Fornitura annuale minuteria metallica", "CIG-PRIMA", "CUP-PRIMA"},
      {"NOCTR", true, aiuti::kInesistente, "CIG-PRIMA", "CUP-PRIMA"},
      {"", true, "", "CIG-PRIMA", "CUP-PRIMA"},
  };
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + (c.modif ? " modif" : ""));
    f.txt(1410).SetText("CIG-PRIMA");
    f.txt(1420).SetText("CUP-PRIMA");
    // Hidden before each row, so a visible mark can only come from this decode. The unknown
    // "NOCTR" must show it as well, since the mark compares the header with the lines and does not
    // need the contract to exist.
    f.label1(1402).SetVisible(false);
    f.txt(1400).SetText(c.codice);
    bool modif = c.modif;
    f.MostraContratto(modif);
    EXPECT_EQ(f.lab(1400).Caption(), c.descrizione);
    EXPECT_EQ(f.txt(1410).Text(), c.cig);
    EXPECT_EQ(f.txt(1420).Text(), c.cup);
    // The demo lines carry no contract: with one on the header the mark
    // shows, but only the decode of a change looks at the lines.
    EXPECT_EQ(f.label1(1402).Visible(), c.modif && *c.codice);
  }
  // A contract with a CUP brings it.
  Sql("Update Contratti Set CUP = 'J12B34000000001'");
  // txt(1420) still holds "CUP-PRIMA" from the last row. With modif true a filled CUP in the
  // master replaces it, while the empty CUP of the first row left it alone.
  f.txt(1400).SetText("CT2026-01");
  bool modif = true;
  f.MostraContratto(modif);
  EXPECT_EQ(f.txt(1420).Text(), "J12B34000000001");
}

TEST_F(Decod, TheContractMarkCountsBlankAndNullLineContractsAsNone) {
  // segno is true when the header's contract and that of the article lines differ. Null, empty and
  // blank all count as no contract, and letter case is ignored: "" against "  " gives no mark,
  // "CT2026-01" against null gives one.
  struct Caso {
    const char* testata;
    const char* righe;  // contract of the article lines; nullptr Null
    bool segno;
  };
  const Caso casi[] = {
      {"", nullptr, false},        {"", "", false},          {"", "  ", false},
      {"", "CT2026-01", true},     {"CT2026-01", nullptr, true}, {"CT2026-01", "", true},
      {"CT2026-01", "ct2026-01", false}, {"CT2026-01", "CT2026-01", false}, {"CT2026-01", "CT9", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.testata) + "/" + (c.righe ? c.righe : "Null"));
    // Each row gets a new company, and its lines are updated before the window opens on the DDT.
    Riparti();
    // A null pointer becomes the bare word Null, an empty string becomes two quotes, so the two
    // are stored as different values. Only lines of type 'A' are changed.
    Sql(std::string("Update DdtDett Set Contratto = ") + (c.righe ? "'" + std::string(c.righe) + "'" : "Null") +
        " Where Anno = 2026 AND NumRif = 3 AND TipoRiga = 'A'");
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    // The mark starts as the opposite of what is expected, so a check that left it alone would
    // fail every row, with or without a mark.
    f.label1(1402).SetVisible(!c.segno);
    f.txt(1400).SetText(c.testata);
    f.VerContrDoppio();
    EXPECT_EQ(f.label1(1402).Visible(), c.segno);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  }
}

// The same on the PostgreSQL test server, with the declaration frame and
// odd codes: the statements as the server reads them.
class DecodServer : public Decod {
 protected:
  // The base class prepares the demo company first; the fixture then moves to the server, with
  // server_ held here for the length of the test.
  void SetUp() override {
    Decod::SetUp();
    ApriSuServer(server_);
  }
  // Released in the reverse order of opening: the window state, then db_, then server_, so the
  // server database outlasts what was opened on it.
  void TearDown() override {
    Decod::TearDown();
    db_.reset();
    server_.reset();
  }
  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(DecodServer, TheContractMarkAndTheDeclarationOnTheServer) {
  SALTA_SENZA_SERVER();
  struct Caso {
    const char* testata;
    const char* righe;
    bool segno;
  };
  const Caso casi[] = {{"", nullptr, false}, {"", " ", false}, {"", "CT2026-01", true},
                       {"CT2026-01", nullptr, true}, {"CT2026-01", "ct2026-01 ", false}, {"CT2026-01", "CT9", true}};
  // One window serves all the rows here, without a restart. VerContrDoppio must therefore read the
  // lines from the database on each call, or it would miss the update made just before.
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.testata) + "/" + (c.righe ? c.righe : "Null"));
    Sql(std::string("Update DdtDett Set Contratto = ") + (c.righe ? "'" + std::string(c.righe) + "'" : "Null") +
        " Where Anno = 2026 AND NumRif = 3 AND TipoRiga = 'A'");
    f.label1(1402).SetVisible(!c.segno);
    f.txt(1400).SetText(c.testata);
    f.VerContrDoppio();
    EXPECT_EQ(f.label1(1402).Visible(), c.segno);
  }
  // The declaration the DDT already carries is decoded first, because the loop below overwrites
  // txt(310) with codes that do not exist.
  f.MostraPdcDicIntenti(true, false);
  EXPECT_EQ(f.lab(310).Caption(), demo::kDescDicIntenti1);
  EXPECT_EQ(f.lab(319).Caption(), "479,66");
  // A quote would end an SQL literal early if it were not doubled, "%" would match any row if
  // taken as a Like pattern, and 300 digits fit no integer type. Each must simply come out as not
  // found.
  for (const std::string& codice : {std::string("O'Neil"), std::string("%"), std::string(300, '9')}) {
    f.txt(310).SetText(codice);
    f.MostraPdcDicIntenti(true, false);
    EXPECT_EQ(f.lab(310).Caption(), aiuti::kInesistente);
    f.txt(950).SetText(codice);
    bool modif = true, fuoco = false, aiuto = false;
    f.MostraVettore(modif, fuoco, aiuto);
    EXPECT_EQ(f.txt(960).Text(), aiuti::kInesistente);
  }
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
}

// ------------------------------------------------------------ odd codes

TEST_F(Decod, CodesNoMasterCanHoldAreReportedAsMissingWithoutSqlErrors) {
  // Far longer than a real code; the one made of digits is also too large for any integer type,
  // should a statement compare it as a number.
  const std::string lungo(300, 'A'), cifre(300, '9');
  // Quotes test how the literals are built. The signs *, ?, % and the brackets are wildcards in
  // one SQL dialect or another: read as a pattern, "*" would find the first row of a master
  // instead of none.
  const std::string codici[] = {"O'Neil", "'", "''; drop table Banche; --", "*", "A*", "?", "A?B", "%", "1%",
                                "\"", "[x]", "\\", lungo, cifre};
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.mbDicIntentiTest = true;
  for (const std::string& codice : codici) {
    SCOPED_TRACE(codice.substr(0, 20) + " (" + std::to_string(codice.size()) + ")");
    bool modif = true, fuoco = false, aiuto = false;
    // The calls capture the three flags by reference, so the flags are declared before the table
    // and outlive it. Both are made anew for each code, which sets the flags back to their
    // starting values.
    struct Campo {
      int codice;
      const char* controllo;
      int descrizione;
      std::function<void()> chiama;
    };
    const Campo campi[] = {
        {250, "lab", 250, [&] { f.MostraBanca(modif, aiuto); }},
        {270, "lab", 270, [&] { f.MostraIva(modif, aiuto); }},
        {560, "lab", 560, [&] { f.MostraLingua(modif, aiuto); }},
        {290, "lab", 290, [&] { f.MostraMagazzino(290, modif, aiuto); }},
        {480, "lab", 480, [&] { f.MostraAgente(480, 481, 490, modif, aiuto); }},
        {800, "txt", 810, [&] { f.MostraDestinazione(modif, fuoco, aiuto); }},
        {950, "txt", 960, [&] { f.MostraVettore(modif, fuoco, aiuto); }},
        {1060, "txt", 1070, [&] { f.MostraCauTrasp(modif, fuoco, aiuto); }},
        {1090, "txt", 1100, [&] { f.MostraAspetto(modif, fuoco, aiuto); }},
        {1120, "txt", 1130, [&] { f.MostraResa(modif, fuoco, aiuto); }},
        {1150, "txt", 1160, [&] { f.MostraTrasporto(modif, fuoco, aiuto); }},
        {1400, "lab", 1400, [&] { f.MostraContratto(modif); }},
        {310, "lab", 310, [&] { f.MostraPdcDicIntenti(true, false); }},
    };
    for (const Campo& k : campi) {
      SCOPED_TRACE(k.codice);
      f.txt(k.codice).SetText(codice);
      EXPECT_NO_THROW(k.chiama());
      // The description sits in a label for some fields and in a text box for others, so the
      // control is looked up by name and index and read through Caption in both cases.
      EXPECT_EQ(f.C(k.controllo, k.descrizione).Caption(), aiuti::kInesistente);
      EXPECT_EQ(f.txt(k.codice).BackColor(), G().glColoreErrore);
    }
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    // A failed expectation does not end the test, so the list is emptied here to keep one code's
    // messages from being blamed on the next.
    messaggi_.clear();
  }
}

TEST_F(Decod, AnEmptiedCodeSendsTheUserToTheFirstOwnBoxOnlyWhenAsked) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The carrier's boxes lie on page 4, so that page is selected before the decoder is asked to
  // move the focus to one of them.
  f.C("TasPagine").SetSelectedTab(4);
  for (bool fuoco : {false, true}) {
    SCOPED_TRACE(fuoco);
    // The focus returns to a box of another strip on each pass, so txt(960) can be the active
    // control only if this very call moved it there.
    f.txt(30).SetFocus();
    f.txt(950).SetText("");
    f.txt(970).SetText("Padroncino Bianchi");
    bool modif = true, aiuto = false;
    f.MostraVettore(modif, fuoco, aiuto);
    // Checks both directions: with fuoco false the focus must not have gone to txt(960), with
    // fuoco true it must be there.
    EXPECT_EQ(f.ActiveControl() == &f.txt(960), fuoco);
  }
}

}  // namespace

namespace {

// A transport code typed in lower case finds its master row and is written
// as the master holds it, so the DDT stores one spelling of it; a master
// row written in lower case (older data) is found and kept so too. A DDT
// shown as stored keeps its code as it is. Saved, the header stores the
// master's spelling.
void CodiciComeInArchivio(prova::TestataProva& t, frmDdtTest& f,
                          const std::function<void(const std::string&)>& sql,
                          const std::function<std::string(const std::string&)>& valore) {
  using Chiamata = void (frmDdtTest::*)(bool&, bool&, bool&);
  // atteso is the text of the code box itself after the decode, not its description.
  struct Caso {
    Chiamata chiama;
    int codice;
    const char* scritto;
    bool modif;
    const char* atteso;
  };
  // Gives the master a row in lower case. Typing "R9" must then yield "r9", which shows that the
  // rule is the master's spelling and not a conversion to capitals.
  sql("Update Rese Set Resa = 'r9' Where Resa = '03'");
  // "v02" becomes the master's code only with modif true; with modif false it stays as it was. The
  // leading blank of " v01" is dropped, and the unknown "zz9" keeps its letters.
  const Caso casi[] = {
      {&frmDdtTest::MostraVettore, 950, "v02", true, demo::kVettore2},
      {&frmDdtTest::MostraVettore, 950, " v01", true, demo::kVettore1},
      {&frmDdtTest::MostraVettore, 950, "v02", false, "v02"},
      {&frmDdtTest::MostraVettore, 950, "zz9", true, "zz9"},
      {&frmDdtTest::MostraAspetto, 1090, "04", true, "04"},
      {&frmDdtTest::MostraResa, 1120, "R9", true, "r9"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.codice) + " '" + c.scritto + "' " + (c.modif ? "modif" : "-"));
    f.txt(c.codice).SetText(c.scritto);
    bool modif = c.modif, fuoco = false, aiuto = false;
    (f.*c.chiama)(modif, fuoco, aiuto);
    EXPECT_EQ(f.txt(c.codice).Text(), c.atteso);
  }
  // The loop last left the unknown "zz9" in this box, so a valid code is typed and decoded again
  // before saving. The result is read from DdtTest and not from the window, to prove what was
  // stored.
  f.txt(950).SetText("v02");
  bool modif = true, fuoco = false, aiuto = false;
  f.MostraVettore(modif, fuoco, aiuto);
  f.ButtonComando("Salva");
  EXPECT_EQ(valore("Select Vettore as V from DdtTest Where Anno = 2026 And NumRif = " +
                   std::to_string(demo::kDdtModificabile)),
            demo::kVettore2);
  (void)t;
}

}  // namespace

TEST_F(Decod, ATransportCodeTypedInLowerCaseIsWrittenAsItsMasterHoldsIt) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The body is a free function shared with the server test, so the fixture's Sql and Valore are
  // handed over as callables and the same checks run on either database.
  CodiciComeInArchivio(
      *this, f, [&](const std::string& s) { Sql(s); }, [&](const std::string& s) { return Valore(s, "V"); });
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
}

TEST_F(DecodServer, ATransportCodeTypedInLowerCaseIsWrittenAsItsMasterHoldsIt) {
  SALTA_SENZA_SERVER();
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  CodiciComeInArchivio(
      *this, f, [&](const std::string& s) { Sql(s); }, [&](const std::string& s) { return Valore(s, "V"); });
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
}

namespace {

// Every coded box of the header that decodes against a master, typed in
// other letters and left as a user leaves it: the box takes the master's
// spelling and "Salva" stores that one; a code no master holds stays as
// typed. A master row written in lower case (older data) is kept so too.
void CodiciDellaTestataComeInArchivio(frmDdtTest& f, const std::function<void(const std::string&)>& sql,
                                      const std::function<std::string(const std::string&)>& valore,
                                      const std::vector<std::string>& messaggi) {
  namespace utente = ui::utente;
  using enum CampiTest::Campo;
  // atteso is checked twice: in the box once the user has left it, and after "Salva" in the
  // DdtTest column named by colonna.
  struct Caso {
    int pagina;  // the tab that shows the box (0 the strip above them)
    int campo;
    const char* colonna;
    const char* scritto;
    const char* atteso;
  };
  // Here too the master holds lower case, so "CT2026-01" typed in capitals must turn into
  // "ct2026-01".
  sql("Update Contratti Set Contratto = 'ct2026-01' Where Contratto = 'CT2026-01'");
  const Caso casi[] = {
      {0, kFattDocumento, "FattDocumento", "ddt", "DDT"},
      {1, kListino, "Listino", " 01", demo::kListinoVendita},
      {1, kPagamento, "Pagamento", "rb30", demo::kPagRiba30},
      {1, kBanca, "Banca", "b01 ", demo::kBanca1},
      {1, kIva, "Iva", "e10", demo::kIvaEsente},
      {1, kMagazzProv, "MagazzProv", " 01", demo::kMagCentrale},
      {2, kAgente1, "Agente1", "a01", demo::kAgente1},
      {2, kAgente2, "Agente2", "a02", demo::kAgente2},
      {2, kLingua, "Lingua", "en", demo::kLinguaInglese},
      {2, kContratto, "Contratto", "CT2026-01", "ct2026-01"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.colonna) + " '" + c.scritto + "'");
    if (c.pagina) f.C("TasPagine").SetSelectedTab(c.pagina);
    // No decoder is called directly here: the code is typed with the focus in the box, and moving
    // the focus to kDataRif is what sets off the decode.
    ASSERT_TRUE(utente::Fuoco(f.txt(c.campo)));
    f.txt(c.campo).SetText(c.scritto);
    ASSERT_TRUE(utente::Fuoco(f.txt(kDataRif)));
    EXPECT_EQ(f.txt(c.campo).Text(), c.atteso);
    EXPECT_NE(f.txt(c.campo).BackColor(), G().glColoreErrore);
  }
  // A code no master holds: as typed, for the decoder to report.
  f.C("TasPagine").SetSelectedTab(1);
  ASSERT_TRUE(utente::Fuoco(f.txt(kPagamento)));
  f.txt(kPagamento).SetText("zz9");
  ASSERT_TRUE(utente::Fuoco(f.txt(kDataRif)));
  EXPECT_EQ(f.txt(kPagamento).Text(), "zz9");
  EXPECT_EQ(f.txt(kPagamento).BackColor(), G().glColoreErrore);
  // The valid code goes back in before saving: the final loop expects kPagRiba30 in the Pagamento
  // column, which "zz9" would have replaced.
  ASSERT_TRUE(utente::Fuoco(f.txt(kPagamento)));
  f.txt(kPagamento).SetText("rb30");
  ASSERT_TRUE(utente::Fuoco(f.txt(kDataRif)));
  f.ButtonComando("Salva");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.colonna);
    EXPECT_EQ(valore("Select " + std::string(c.colonna) + " as V from DdtTest Where Anno = 2026 And NumRif = " +
                     std::to_string(demo::kDdtModificabile)),
              c.atteso);
  }
  // Only the questions a changed VAT code or contract asks about the lines.
  for (const std::string& m : messaggi)
    EXPECT_NE(m.find("Aggiorno righe di dettaglio corrispondenti"), std::string::npos) << m;
}

}  // namespace

TEST_F(Decod, EveryCodedHeaderBoxStoresItsCodeAsItsMasterWritesIt) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // messaggi_ is passed by reference, so the shared body sees the messages that arrive while it
  // runs and can check the text of each at its end.
  CodiciDellaTestataComeInArchivio(
      f, [&](const std::string& s) { Sql(s); }, [&](const std::string& s) { return Valore(s, "V"); }, messaggi_);
}

TEST_F(DecodServer, EveryCodedHeaderBoxStoresItsCodeAsItsMasterWritesIt) {
  SALTA_SENZA_SERVER();
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  CodiciDellaTestataComeInArchivio(
      f, [&](const std::string& s) { Sql(s); }, [&](const std::string& s) { return Valore(s, "V"); }, messaggi_);
}
