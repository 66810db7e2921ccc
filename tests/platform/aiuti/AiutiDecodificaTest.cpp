/*
 * Checks the decoding of codes into descriptions and the look-up window, run against a real
 * company database and a form without a screen. The fixture builds both afresh for each of its
 * tests, fills them with the rows of RiempiAnagrafiche and starts the library on them. Decod puts
 * a code in txt(10) and decodes it; Cerca queues the user's steps first and then opens the window,
 * which runs them while it is open. Expected counts, orders and texts depend on those rows, so
 * data and tests change together. The last test repeats the main paths on a database server and
 * does its own set-up and cleaning.
 */
#include "platform/aiuti/AiutiDecodifica.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/aiuti/DatiAiuti.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ContestoProgramma.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"

using aiuti::AiutiDecodifica;
using aiuti::ChiaveAgg;
using aiuti::FinestraAiuto;

namespace {

// Both go to Inizializza, and the tests then read them back from the box: the first after a good
// or empty code, the second after an unknown one. They must differ, or the colour checks would
// prove nothing.
constexpr long kSfondo = 0xFFFFFF;
constexpr long kErrore = 255;

// What a look-up is opened with besides its kind and key, by name.
struct OpzCerca {
  // Every field has an empty default, so a call can name just what it needs, as in {.colonne =
  // "Aliquota"}.
  ChiaveAgg agg = {};
  std::string colonne = {};
  std::string filtro = {};
};

// A form with the coded fields of the tests: code box txt(i), description lab(i).
class Campi : public ui::Form {
 public:
  Campi() : ui::Form("frmCampi") {
    // The control index doubles as the tab index, and the single boxes below go on from 40. Most
    // tests decode into 10; 20 holds a linked account or a rate, 30 serves the decode by table
    // name.
    for (int i : {10, 20, 30}) {
      Crea(ui::Tipo::TextBox, "txt", i).SetTabIndex(i);
      Crea(ui::Tipo::Label, "lab", i);
    }
    Crea(ui::Tipo::TextBox, "txtArt").SetTabIndex(40);
    Crea(ui::Tipo::TextBox, "txtLiv1").SetTabIndex(41);
    Crea(ui::Tipo::TextBox, "txtLiv2").SetTabIndex(42);
  }
};

// Each test gets its own folder and database file, so rows inserted or updated by one test are not
// seen by another. The headless script is the one thing shared between tests, which is why it is
// cleared at both ends.
class Aiuti : public ::testing::Test {
 protected:
  void SetUp() override {
    // Steps left over by an earlier test would otherwise answer the first window opened here.
    ui::HeadlessAttivo().AzzeraScript();
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = prova::CreaDitta(*db_, nullptr, dir_.Percorso("ditta.db"), false);
    prova::RiempiAnagrafiche(*db_, conn_);
    std::shared_ptr<menu::ContestoProgramma> contesto;
    // The program context is an empty pointer, so the tests of this fixture run without one. The
    // connection is the one CreaDitta returned, already filled, because decodes read the rows at
    // once.
    lib_.Inizializza(nullptr, nullptr, contesto, db_, conn_, nullptr, kSfondo, kErrore, "p", "dd/mm/yyyy");
    f_.Show();
  }
  void TearDown() override {
    lib_.ChiudiFinestre();
    f_.Unload();
    // A step still queued means that a window the test expected never opened; without this check
    // such a test could pass with none of its inner expectations run. The script is then cleared
    // so that the failure does not spread.
    EXPECT_TRUE(ui::HeadlessAttivo().ScriptFinito());
    ui::HeadlessAttivo().AzzeraScript();
  }

  ui::Controllo& Txt(int i) { return f_.C("txt", i); }
  ui::Controllo& Lab(int i) { return f_.C("lab", i); }

  // Returns -1 when the code is found and 0 when it is unknown or empty. campi works both ways: it
  // goes in with the column names and comes back with their values in the same places, so it must
  // be filled again before it is reused. The first 0 after agg is option 1, which lets the colours
  // change.
  int16_t Decod(const std::string& tipo, const std::string& codice, std::vector<vb::Variant>& campi,
                const ChiaveAgg& agg = {}, const std::string& filtro = {}) {
    Txt(10).SetText(codice);
    return lib_.DecodCodice(tipo, Txt(10), &Lab(10), agg, 0, "", 0, campi, filtro);
  }
  // For callers that want no fields back: the list is empty and is dropped after the call.
  int16_t Decod(const std::string& tipo, const std::string& codice, const ChiaveAgg& agg = {},
                const std::string& filtro = {}) {
    std::vector<vb::Variant> campi;
    return Decod(tipo, codice, campi, agg, filtro);
  }

  // Opens the look-up of the kind on txt(10) with the steps the script gives.
  int16_t Cerca(const std::string& tipo, int16_t tasto, const std::function<void(FinestraAiuto&)>& passo,
                const OpzCerca& o = {}) {
    const auto& [agg, colonne, filtro] = o;
    // The answer must be queued before ApriRicerca, since the call returns only once the window
    // has been left. The cast is unchecked, so the next form to open has to be the look-up window.
    // The step is captured by value.
    ui::HeadlessAttivo().Rispondi([passo](ui::Form& f) { passo(static_cast<FinestraAiuto&>(f)); });
    // Stays 0 unless a row is chosen, when it becomes -1. The result of ApriRicerca itself, which
    // tells when there was nothing to show, is dropped here; a test that needs it calls the
    // library directly.
    int16_t scelto = 0;
    lib_.ApriRicerca(tipo, Txt(10), &Lab(10), tasto, &f_, agg, scelto, 0, colonne, filtro);
    return scelto;
  }

  // Declared first and so destroyed last, after the form, the library and the fixture's hold on
  // the database have gone.
  prova::CartellaTemp dir_{"aiuti"};
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
  AiutiDecodifica lib_;
  Campi f_;
};

}  // namespace

// Compares the list of kinds with the schema, so that renaming a table or column without updating
// its kind fails here with the kind's name in the trace.
TEST(AiutiTipi, EveryKindNamesATableOfTheCompanyWithItsKeyAndDescription) {
  for (const auto& t : aiuti::TipiNoti()) {
    SCOPED_TRACE(t.tipo);
    if (t.tabella.find(' ') != std::string::npos) continue;  // a join: checked by its own test
    const dati::TabellaCat* tab = nullptr;
    for (const auto& x : dati::SchemaDitta())
      if (vb::UgualeTesto(x.nome, t.tabella)) tab = &x;
    // An assertion, not an expectation, because tab is used just below. It also ends the whole
    // test, so the kinds after the first one with an unknown table are not checked in that run.
    ASSERT_NE(tab, nullptr) << t.tabella;
    for (const auto& k : t.chiavi) EXPECT_GE(tab->Colonna(k), 0) << k;
    if (!t.descrizione.empty()) {
      EXPECT_GE(tab->Colonna(t.descrizione), 0) << t.descrizione;
    }
  }
  // A name of the form table:column needs no entry of its own in the test: "BeniUsati:BeneUsato"
  // gives the table BeniUsati with the single key BeneUsato.
  const aiuti::TipoAiuto b = aiuti::CercaTipo("BeniUsati:BeneUsato");
  EXPECT_EQ(b.tabella, "BeniUsati");
  EXPECT_EQ(b.chiavi, (std::vector<std::string>{"BeneUsato"}));
  // The kind is found whatever the case of its name: "iva" here, "Iva" in the other tests.
  EXPECT_EQ(aiuti::CercaTipo("iva").tabella, "TabIva");
  EXPECT_EQ(aiuti::CercaTipo("ArticoloCod").tabella, "Articoli");
  EXPECT_THROW(aiuti::CercaTipo("Inventato"), vb::Errore);
}

TEST_F(Aiuti, ACodeDecodesIntoItsDescriptionAndTheFieldsAskedFor) {
  // The three entries show what may be asked for: a column (22 comes back), the marker for the
  // number of matching rows (1 comes back) and an empty name, which stays empty.
  std::vector<vb::Variant> campi{"Aliquota", "§recmulti§", ""};
  EXPECT_EQ(Decod("Iva", "22", campi), -1);
  EXPECT_EQ(Lab(10).Text(), "Aliquota 22%");
  EXPECT_EQ(Txt(10).BackColor(), kSfondo);
  EXPECT_DOUBLE_EQ(campi[0].ToDouble(), 22);
  EXPECT_EQ(campi[1].ToLong(), 1);
  EXPECT_EQ(campi[2].ToString(), "");

  // The names were replaced by values in the call above, so the list is written again. For the
  // unknown code the name must be replaced too, by an empty value, or the caller would take
  // "Aliquota" for data.
  campi = {"Aliquota"};
  EXPECT_EQ(Decod("Iva", "99", campi), 0);
  EXPECT_EQ(Lab(10).Text(), "** INESISTENTE **");
  EXPECT_EQ(Txt(10).BackColor(), kErrore);
  EXPECT_EQ(campi[0].ToString(), "");

  // An empty code is no error: no description, the normal background.
  EXPECT_EQ(Decod("Iva", ""), 0);
  EXPECT_EQ(Lab(10).Text(), "");
  EXPECT_EQ(Txt(10).BackColor(), kSfondo);

  // Option 1 not 0: the colours are left alone.
  Txt(10).SetBackColor(123);
  Txt(10).SetText("99");
  std::vector<vb::Variant> nessuno;
  EXPECT_EQ(lib_.DecodCodice("Iva", Txt(10), &Lab(10), {}, -1, "", 0, nessuno, ""), 0);
  EXPECT_EQ(Txt(10).BackColor(), 123);
}

TEST_F(Aiuti, AccountsDecodeTypedOrFormattedAndByClass) {
  // The typed digits join the three key columns: 04010012 is Gruppo 04, Mastro 01, Conto 0012. The
  // form with dashes must reach the same row.
  EXPECT_EQ(Decod("Conto", "04010012"), -1);
  EXPECT_EQ(Lab(10).Text(), "Ferramenta Rossi Srl");
  EXPECT_EQ(Decod("Conto", "04-01-0012"), -1);
  // A supplier is not found among the customers (class 3) but is among all.
  EXPECT_EQ(Decod("Conto", "07010003", ChiaveAgg(vb::Variant(3))), 0);
  // The account has Tipo 2. Both -2 and "f" let it through, just as no class at all does.
  EXPECT_EQ(Decod("Conto", "07010003", ChiaveAgg(vb::Variant(-2))), -1);
  EXPECT_EQ(Decod("Conto", "07010003", ChiaveAgg("f")), -1);
  EXPECT_EQ(Decod("Conto", "07010003"), -1);
}

TEST_F(Aiuti, KindsWithAnExtraKey) {
  // A shipping address belongs to its account (the last element of the key).
  ui::Controllo& conto = Txt(20);
  conto.SetText("04010012");
  EXPECT_EQ(Decod("IndSped", "001", ChiaveAgg{ChiaveAgg("C"), ChiaveAgg(conto)}), -1);
  EXPECT_EQ(Lab(10).Text(), "Ferramenta Rossi - Magazzino");
  EXPECT_EQ(Decod("IndSped", "002", ChiaveAgg(conto)), 0);
  conto.SetText("04010013");
  EXPECT_EQ(Decod("IndSped", "002", ChiaveAgg(conto)), -1);

  // A level belongs to the article's group for that level.
  auto& art = f_.C("txtArt");
  art.SetText("MAGLIA01");
  // The second element is the level number. MAGLIA01 has TAGLIE as its first group and COLORI as
  // its second, so M fits level 1, while BLU exists as a level but fits level 2 alone.
  EXPECT_EQ(Decod("Livello", "M", ChiaveAgg{ChiaveAgg(art), ChiaveAgg(1)}), -1);
  EXPECT_EQ(Lab(10).Text(), "Taglia M");
  EXPECT_EQ(Decod("Livello", "BLU", ChiaveAgg{ChiaveAgg(art), ChiaveAgg(1)}), 0);
  EXPECT_EQ(Decod("Livello", "BLU", ChiaveAgg{ChiaveAgg(art), ChiaveAgg(2)}), -1);

  // A lot by its code and the caller's condition; the number of lots that fit.
  std::vector<vb::Variant> campi{"§recmulti§", "NrProgLotto"};
  // Two suppliers have a lot with this code for OLIO5L. The decode still succeeds, and the count
  // of 2 is how the caller learns that the code was ambiguous.
  EXPECT_EQ(Decod("Lotti", "L2026-045", campi, {}, "Articolo = 'OLIO5L'"), -1);
  EXPECT_EQ(campi[0].ToLong(), 2);
  EXPECT_EQ(campi[1].ToLong(), 1);
  campi = {"§recmulti§"};
  // Naming the supplier's account, 0005, leaves one of the two lots, and the count drops to 1.
  EXPECT_EQ(Decod("Lotti", "L2026-045", campi, {}, "Articolo = 'OLIO5L' And ContoCliFor = '0005'"), -1);
  EXPECT_EQ(campi[0].ToLong(), 1);
  // BIO exists under the keys C and T with different descriptions, so it is the condition that
  // decides which one is shown.
  EXPECT_EQ(Decod("TabDecod", "BIO", {}, "Chiave = 'T'"), -1);
  EXPECT_EQ(Lab(10).Text(), "Trattamento bio");
}

TEST_F(Aiuti, InBarcodeModeAnArticleIsFoundByItsBarcodeToo) {
  // The fixture's articles are inserted without a barcode, so the ones needed are set here.
  db_->EseguiSql(conn_, "Update Articoli Set BarCode = '8001234567897' Where Articolo = 'VITE0410'");
  // A barcode that is another article's code: the barcode wins.
  db_->EseguiSql(conn_, "Update Articoli Set BarCode = 'PANT01' Where Articolo = 'MAGLIA01'");
  struct Caso {
    const char* codice;
    int modo;  // the search mode of the article field; -1 none given
    int16_t esito;
    const char* articolo;
  };
  // Each row is code, mode, result and article found. PANT01 shows the difference: with mode 1 it
  // is read as the barcode of MAGLIA01, with mode 0 as the article PANT01 itself. The last code
  // holds a quote and wildcard characters, which must neither break the SQL nor match some
  // article.
  const Caso casi[] = {
      {"8001234567897", 1, -1, "VITE0410"}, {"8001234567897", 0, 0, ""},  {"8001234567897", -1, 0, ""},
      {"VITE0410", 1, -1, "VITE0410"},      {"VITE0410", 0, -1, "VITE0410"}, {"PANT01", 1, -1, "MAGLIA01"},
      {"PANT01", 0, -1, "PANT01"},          {"8'0*?", 1, 0, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + " " + std::to_string(c.modo));
    std::vector<vb::Variant> campi{"Articolo"};
    const ChiaveAgg modo = c.modo < 0 ? ChiaveAgg() : ChiaveAgg(c.modo);
    EXPECT_EQ(Decod("ArticoloCod", c.codice, campi, modo), c.esito);
    // Null and empty text both count as no article, so the table can write "" for either.
    EXPECT_EQ((campi[0].IsNull() ? std::string() : campi[0].ToString()), c.articolo);
    // The box keeps what was typed: when a barcode matches, the article's code comes back through
    // campi and is not written over the text.
    EXPECT_EQ(Txt(10).Text(), c.codice);
  }
  // The plain article kind never reads barcodes.
  EXPECT_EQ(Decod("Articolo", "8001234567897", ChiaveAgg(1)), 0);
}

TEST_F(Aiuti, FieldsOfTheRecordAndNamedTables) {
  vb::Variant valore;
  std::vector<vb::Variant> altri{"Descrizione"};
  // The result reads differently from DecodCodice: here 0 means found and 1 means not found. The
  // column named by "Ivato" goes to valore, and further columns go through altri, names in and
  // values out.
  EXPECT_EQ(lib_.LeggiCampoDecod("Listino", "02", valore, {}, 0, 0, 8, "Ivato", 0, &altri, "").ToInt(), 0);
  EXPECT_EQ(valore.ToString(), "S");
  EXPECT_EQ(altri[0].ToString(), "Listino al pubblico");
  EXPECT_EQ(lib_.LeggiCampoDecod("Listino", "99", valore, {}, 0, 0, 8, "Ivato", 0, nullptr, "").ToInt(), 1);
  // valore still held "S" from the call before, so this proves that a failed read clears it.
  EXPECT_TRUE(valore.IsEmpty());

  Txt(30).SetText("BU1");
  // Table and key column are given by name in place of a kind, but the result, the label and the
  // colours follow DecodCodice: -1 when found, 0 with the error text and background when not.
  EXPECT_EQ(lib_.DecodTabella("BeniUsati", "BeneUsato", Txt(30), &Lab(30), 0, 0, vb::Missing, "Descrizione", "",
                              vb::Missing, "")
                .ToInt(),
            -1);
  EXPECT_EQ(Lab(30).Text(), "Usato garantito");
  Txt(30).SetText("BU9");
  EXPECT_EQ(lib_.DecodTabella("BeniUsati", "BeneUsato", Txt(30), &Lab(30), 0, 0, vb::Missing, "Descrizione", "",
                              vb::Missing, "")
                .ToInt(),
            0);
  EXPECT_EQ(Lab(30).Text(), "** INESISTENTE **");
  EXPECT_EQ(Txt(30).BackColor(), kErrore);
}

TEST_F(Aiuti, ExchangeRatesAtADate) {
  vb::Variant quando;
  auto& box = Txt(20);
  // The rate taken is the latest one starting on or before the date. The rows start on 01/01/2026
  // (1.1) and 01/06/2026 (1.085), so March gives the first and July the second; quando tells which
  // day the rate is from.
  EXPECT_TRUE(lib_.LeggiCambio("USD", *vb::Date::Parse("15/03/2026"), box, quando, "#,###.^^^^^^", true, false)
                  .ToBool());
  EXPECT_EQ(box.Text(), "1,1");
  EXPECT_EQ(quando.ToDate().ToDateText(), "01/01/2026");
  EXPECT_TRUE(lib_.LeggiCambio("USD", *vb::Date::Parse("15/07/2026"), box, quando, "#,###.^^^^^^", true, false)
                  .ToBool());
  EXPECT_EQ(box.Text(), "1,085");
  // The expected rate for "L." is the one handed over here, 1936.27, shown with a point for the
  // thousands and a comma for the decimals.
  lib_.ImpMonete("Euro", "L.", 1936.27);
  EXPECT_TRUE(lib_.LeggiCambio("L.", *vb::Date::Parse("15/07/2026"), box, quando, "#,###.^^^^^^", true, false)
                  .ToBool());
  EXPECT_EQ(box.Text(), "1.936,27");
  // A marker: the date asked for next comes before the first USD rate, so the call must fail and
  // leave the box alone. quando does change, to a date in the year 100, where VB's dates begin, so
  // that the July date is not left in it.
  box.SetText("x");
  EXPECT_FALSE(lib_.LeggiCambio("USD", *vb::Date::Parse("15/07/2025"), box, quando, "#,###.^^^^^^", true, false)
                   .ToBool());
  EXPECT_EQ(box.Text(), "x");
  EXPECT_EQ(quando.ToDate().Year(), 100);
}

TEST_F(Aiuti, TheProgramMayRefuseADecode) {
  int chiamate = 0;
  // The handler gets the kind, the form's name, the field written as "txt(10)" and the value.
  // Setting the last argument to false refuses the decode: the caller sees 0, as for an unknown
  // code.
  lib_.SorgenteEventi().ClsPrepDecod = [&](const std::string& id, const std::string& base, const std::string& campo,
                                           vb::Variant& valore, vb::Variant& solo, vb::Variant&, vb::Variant& rit) {
    ++chiamate;
    EXPECT_EQ(id, "Iva");
    EXPECT_EQ(base, "frmCampi");
    EXPECT_EQ(campo, "txt(10)");
    EXPECT_EQ(valore.ToString(), "22");
    EXPECT_TRUE(solo.ToBool());
    rit = false;
  };
  Lab(10).SetText("prima");
  EXPECT_EQ(Decod("Iva", "22"), 0);
  EXPECT_EQ(chiamate, 1);
  // A refusal differs from a failed decode: the description stays as it was instead of turning
  // into the error text.
  EXPECT_EQ(Lab(10).Text(), "prima");
}

// ---- the look-up window, headless

TEST_F(Aiuti, ValuesOfARowByTableAndKeyColumn) {
  vb::Variant valore;
  std::vector<vb::Variant> altri{"Descrizione"};
  // One more convention for the result: 0 when the row is found and -1 when it is not.
  EXPECT_EQ(lib_.CercaValore("Listini", "Listino", "02", valore, 0, 8, "Ivato", 0, &altri, "").ToInt(), 0);
  EXPECT_EQ(valore.ToString(), "S");
  EXPECT_EQ(altri[0].ToString(), "Listino al pubblico");
  // The description when no field is named; the caller's condition narrows.
  EXPECT_EQ(lib_.CercaValore("BeniUsati", "BeneUsato", "BU1", valore, 0, 8, "", 0, nullptr, "").ToInt(), 0);
  EXPECT_EQ(valore.ToString(), "Usato garantito");
  altri = {"Descrizione"};
  // List 02 has Ivato 'S', so the condition excludes the only row with that key. The extra field
  // comes back empty and does not keep its column name.
  EXPECT_EQ(lib_.CercaValore("Listini", "Listino", "02", valore, 0, 8, "Ivato", 0, &altri, "Ivato = 'N'").ToInt(), -1);
  EXPECT_EQ(altri[0].ToString(), "");
  EXPECT_EQ(lib_.CercaValore("Listini", "Listino", "99", valore, 0, 8, "Ivato", 0, nullptr, "").ToInt(), -1);
  EXPECT_EQ(lib_.CercaValore("Listini", "Listino", "", valore, 0, 8, "Ivato", 0, nullptr, "").ToInt(), -1);

  // A table without a description column, its row picked by the caller's
  // condition among those of the same key (the reorder's minimum stock).
  db_->EseguiSql(conn_, "Insert into ArtScorte (Articolo, Magazzino, Livello1, Livello2, ScortaMinima) "
                        "Values ('A1', 'M1', '~ç~', '~ç~', 12)");
  db_->EseguiSql(conn_, "Insert into ArtScorte (Articolo, Magazzino, Livello1, Livello2, ScortaMinima) "
                        "Values ('A1', 'M2', '~ç~', '~ç~', 30)");
  const std::string dove = "Magazzino = 'M2' And Livello1 = '~ç~' And Livello2 = '~ç~'";
  // Both rows have the key A1; the condition on the warehouse picks M2 and its 30 rather than the
  // 12 of M1.
  EXPECT_EQ(lib_.CercaValore("ArtScorte", "Articolo", "A1", valore, 0, 8, "ScortaMinima", 0, nullptr, dove).ToInt(), 0);
  EXPECT_EQ(valore.ToString(), "30");
  EXPECT_EQ(lib_.CercaValore("ArtScorte", "Articolo", "A1", valore, 0, 8, "ScortaMinima", 0, nullptr,
                             "Magazzino = 'M3'")
                .ToInt(),
            -1);
}

TEST_F(Aiuti, AGridCellIsDecodedOrLookedUp) {
  vb::Variant cella = "10";
  std::string testo = "x";
  // The VAT code of the cell by the key pressed, no other option.
  auto decod = [&](const std::string& colonna, int16_t tasto) {
    return lib_
        .DecodGriglia({.psTipo = "Iva", .psColonna = colonna, .pvValore = cella, .psTesto = testo, .piTasto = tasto,
                       .psOpz1 = "", .piOpz2 = 0, .piOpz3 = 0, .psColonneAgg = "", .pvParAgg = {},
                       .pvOpz4 = vb::Missing, .psFiltro = ""})
        .ToInt();
  };
  // For a grid 0 means decoded and -1 not, so the result can't be compared with that of
  // DecodCodice.
  EXPECT_EQ(decod("Iva", 0), 0);
  EXPECT_EQ(testo, "Aliquota 10%");
  cella = "77";
  EXPECT_EQ(decod("Iva", 0), -1);
  EXPECT_EQ(testo, "** INESISTENTE **");
  cella = "";
  // An empty cell gives -1 like an unknown code; the empty text, without the error wording, tells
  // the two apart.
  EXPECT_EQ(decod("Iva", 0), -1);
  EXPECT_EQ(testo, "");

  // F2 on the cell: the window opens on its text; the chosen row's column
  // goes back into the cell.
  cella = "";
  ui::HeadlessAttivo().Rispondi([](ui::Form& f) {
    auto& w = static_cast<FinestraAiuto&>(f);
    EXPECT_EQ(w.RigheMostrate(), 5);
    // The match is on the start of the code: "1" leaves 10 alone, though E10 and N41 also contain
    // a 1.
    ui::utente::Digita(w.txtCerca(), "1");
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  EXPECT_EQ(decod("Iva", 113), 0);
  EXPECT_EQ(cella.ToString(), "10");
  EXPECT_EQ(testo, "Aliquota 10%");
  ui::HeadlessAttivo().Rispondi([](ui::Form& f) {
    auto& w = static_cast<FinestraAiuto&>(f);
    EXPECT_EQ(w.RigheMostrate(), 1);  // the cell's text is the first search
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  // The cell still holds 10 from the choice before. With another column named, that column of the
  // chosen row goes into the cell, here the rate as a number.
  EXPECT_EQ(decod("Aliquota", 113), 0);
  EXPECT_DOUBLE_EQ(cella.ToDouble(), 10);
  // Esc: nothing chosen, the cell stays as it was.
  cella = "4";
  ui::HeadlessAttivo().Rispondi([](ui::Form& f) { ui::utente::Premi(f, ui::vbKeyEscape); });
  EXPECT_EQ(decod("Iva", 113), -1);
  EXPECT_EQ(cella.ToString(), "4");
}

TEST_F(Aiuti, TheWindowSearchesByCodeAsTheUserTypesAndChoosesWithEnter) {
  Txt(10).SetText("");
  // Keeps the window's address beyond the call, to check its state after it was left. That works
  // because the window is hidden and not destroyed.
  FinestraAiuto* vista = nullptr;
  const int16_t scelto = Cerca("Iva", 113, [&](FinestraAiuto& w) {
    vista = &w;
    EXPECT_EQ(w.Caption(), "Aiuto - Codici IVA");
    EXPECT_EQ(w.RigheMostrate(), 5);
    EXPECT_EQ(w.C("labCerca").Caption(), "Cerca per codice:");
    ui::utente::Digita(w.txtCerca(), "1");
    EXPECT_EQ(w.RigheMostrate(), 1);
    EXPECT_EQ(w.Cella(0, 0), "10");
    EXPECT_EQ(w.Cella(0, 1), "Aliquota 10%");
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  EXPECT_EQ(scelto, -1);
  EXPECT_EQ(Txt(10).Text(), "10");
  // The whole chosen row can be read by column name, with or without the table in front. RetField
  // and Text describe the current cell, here the first column.
  EXPECT_EQ(lib_.Risultato().RetVal("Aliquota").ToDouble(), 10);
  EXPECT_EQ(lib_.Risultato().RetVal("TabIva.Descrizione").ToString(), "Aliquota 10%");
  EXPECT_EQ(lib_.Risultato().RetField(), "Iva");
  EXPECT_EQ(lib_.Risultato().Text(), "10");
  // Kept loaded, hidden, and the same window next time; hidden, it bears the
  // bare caption by which the program's end knows it for a look-up window
  // (a titled one was taken for a window at work, and the program never
  // ended).
  ASSERT_NE(vista, nullptr);
  EXPECT_TRUE(vista->Caricata());
  EXPECT_FALSE(vista->Visible());
  EXPECT_EQ(vista->Caption(), "Aiuto");
  EXPECT_EQ(&lib_.FinestraAttiva(), vista);
}

TEST_F(Aiuti, F3SearchesTheDescriptionAnywhereAndEscLeaves) {
  // The text in the box becomes the first search. It matches "Esente art. 10" whatever the case,
  // and Digita then adds to it, which makes "esentex".
  Txt(10).SetText("esente");
  const int16_t scelto = Cerca("Iva", 114, [](FinestraAiuto& w) {
    EXPECT_EQ(w.C("labCerca").Caption(), "Cerca per descrizione:");
    EXPECT_EQ(w.txtCerca().Text(), "esente");
    EXPECT_EQ(w.RigheMostrate(), 1);
    EXPECT_EQ(w.CodiceMostrato(0), "E10");
    ui::utente::Digita(w.txtCerca(), "x");
    EXPECT_EQ(w.RigheMostrate(), 0);
    // F2 back to the codes: "esentex" is no code.
    ui::utente::Premi(w, ui::vbKeyF2);
    EXPECT_EQ(w.ColonnaRicerca(), 0);
    // Setting the text runs the search again just as typing does, so no further call is needed
    // before the rows are counted.
    w.txtCerca().SetText("");
    EXPECT_EQ(w.RigheMostrate(), 5);
    ui::utente::Premi(w, ui::vbKeyF3);
    w.txtCerca().SetText("ALIQ");
    // The three rows are those of 22, 10 and 4; the other two descriptions do not contain the
    // text.
    EXPECT_EQ(w.RigheMostrate(), 3);
    ui::utente::Premi(w, ui::vbKeyEscape);
  });
  EXPECT_EQ(scelto, 0);
  EXPECT_EQ(Txt(10).Text(), "esente");
  EXPECT_TRUE(lib_.Risultato().RetVal("Iva").IsEmpty());
}

TEST_F(Aiuti, ArrowsMoveTheRowAndADoubleClickChooses) {
  Txt(10).SetText("");
  const int16_t scelto = Cerca("Iva", 113, [](FinestraAiuto& w) {
    EXPECT_EQ(w.RigaCorrente(), 0);
    ui::utente::Premi(w, ui::vbKeyDown);
    ui::utente::Premi(w, ui::vbKeyDown);
    EXPECT_EQ(w.RigaCorrente(), 2);
    ui::utente::Premi(w, ui::vbKeyUp);
    EXPECT_EQ(w.RigaCorrente(), 1);
    // Ctrl+End goes to the last row, 4 of 0 to 4. The row and column set next are what the double
    // click chooses.
    ui::utente::Premi(w, ui::vbKeyEnd, ui::vbCtrlMask);
    EXPECT_EQ(w.RigaCorrente(), 4);
    w.dbgAiuto().VaiARiga(3);
    w.dbgAiuto().SetCol(1);
    ui::utente::DoppioClic(w.dbgAiuto());
  });
  EXPECT_EQ(scelto, -1);
  // Codes in code order: 10, 22, 4, E10, N41.
  EXPECT_EQ(Txt(10).Text(), "E10");
  // The column clicked changes RetField and Text, but the box still receives the row's code.
  EXPECT_EQ(lib_.Risultato().RetField(), "Descrizione");
  EXPECT_EQ(lib_.Risultato().Text(), "Esente art. 10");
}

TEST_F(Aiuti, TheCallersConditionAndExtraColumnsAreShown) {
  // These two go together and must be set before the window opens: the column named Email gets the
  // title Posta in place of its own name.
  lib_.Parametri().ovLeggiPar("NomeCol1", "Email");
  lib_.Parametri().ovLeggiPar("DescCol1", "Posta");
  Txt(10).SetText("");
  Cerca(
      "Conto", 113,
      [](FinestraAiuto& w) {
        // Only the customers, with their town and e-mail after code and name.
        EXPECT_EQ(w.RigheMostrate(), 2);
        // An assertion, because the cells of columns 2 and 3 are read below. It leaves just this
        // step, not the whole test.
        ASSERT_EQ(w.NumColonne(), 4);
        EXPECT_EQ(w.TitoloColonna(2), "Localita");
        EXPECT_EQ(w.TitoloColonna(3), "Posta");
        EXPECT_EQ(w.Cella(0, 0), "04-01-0012");
        EXPECT_EQ(w.Cella(0, 2), "Verona");
        EXPECT_EQ(w.Cella(0, 3), "rossi@esempio.it");
        // Accounts are shown with dashes but can be searched without them: 0401001 fits both
        // customers, and the 3 typed after it leaves 04-01-0013.
        ui::utente::Digita(w.txtCerca(), "0401001");
        EXPECT_EQ(w.RigheMostrate(), 2);
        ui::utente::Digita(w.txtCerca(), "3");
        EXPECT_EQ(w.RigheMostrate(), 1);
        ui::utente::Premi(w, ui::vbKeyF4);  // by the first extra column
        EXPECT_EQ(w.ColonnaRicerca(), 2);
        w.txtCerca().SetText("VERO");
        EXPECT_EQ(w.CodiceMostrato(0), "04-01-0012");
        ui::utente::Clicca(w.C("cmdOk"));
      },
      {.colonne = "§pri§,Localita,Email,§dop§", .filtro = "Tipo = '3'"});
  EXPECT_EQ(Txt(10).Text(), "04-01-0012");
  EXPECT_EQ(Txt(10).BackColor(), lib_.Parametri().olColBackOk);
  // Email2 is not among the columns shown, yet it can be read: the result is not limited to what
  // the window displays.
  EXPECT_EQ(lib_.Risultato().RetVal("Email2").ToString(), "ordini@rossi.it");
}

TEST_F(Aiuti, NothingToShowReturnsOneWhenAskedAndOpensNothing) {
  lib_.Risultato().ovLeggiPar("RetZeroRec", 1);
  Txt(10).SetText("ZZ");
  // The counter may already be above zero, so it is compared before and after the call instead of
  // with a fixed number.
  const int modali = ui::HeadlessAttivo().ModaliMostrate();
  int16_t scelto = 0;
  EXPECT_EQ(lib_.ApriRicerca("Iva", Txt(10), &Lab(10), 113, &f_, {}, scelto, 0, "", "").ToInt(), 1);
  EXPECT_EQ(ui::HeadlessAttivo().ModaliMostrate(), modali);
  EXPECT_EQ(scelto, 0);
  // Without it the window opens, empty, on the text typed.
  lib_.Risultato().ovLeggiPar("RetZeroRec", 0);
  Cerca("Iva", 113, [](FinestraAiuto& w) {
    EXPECT_EQ(w.RigheMostrate(), 0);
    EXPECT_FALSE(w.C("cmdOk").Enabled());
    ui::utente::Premi(w, ui::vbKeyReturn);  // nothing to choose: still open
    EXPECT_TRUE(w.Visible());
    ui::utente::Chiudi(w);  // the close box leaves, the window stays loaded
  });
  EXPECT_TRUE(lib_.FinestraAttiva().Caricata());
}

TEST_F(Aiuti, ThePriceListsOfAnArticleLeaveTheArticleInItsBox) {
  auto& art = f_.C("txtArt");
  art.SetText("MAGLIA01");
  f_.C("txtLiv1").SetText("M");
  f_.C("txtLiv2").SetText("BLU");
  ui::HeadlessAttivo().Rispondi([](ui::Form& f) {
    auto& w = static_cast<FinestraAiuto&>(f);
    EXPECT_EQ(w.RigheMostrate(), 1);
    EXPECT_EQ(w.CodiceMostrato(0), "01");
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  int16_t scelto = 0;
  // The key is made of the two levels, a place left missing and the date. For MAGLIA01, M, BLU
  // there is one price, 25 on list 01. The box searched from holds the article while the rows are
  // price lists, so a choice must not write 01 over it.
  lib_.ApriRicerca("ArtListino", art, &Lab(10), 114, &f_,
                   ChiaveAgg{ChiaveAgg(f_.C("txtLiv1")), ChiaveAgg(f_.C("txtLiv2")), ChiaveAgg(vb::Missing),
                             ChiaveAgg(vb::Variant(*vb::Date::Parse("01/03/2026")))},
                   scelto, 0, "", "");
  EXPECT_EQ(scelto, -1);
  EXPECT_EQ(art.Text(), "MAGLIA01");
  EXPECT_DOUBLE_EQ(lib_.Risultato().RetVal("Prezzo").ToDouble(), 25);
  EXPECT_EQ(lib_.Risultato().RetVal("Listino.Ivato").ToString(), "N");

  // Without levels the article's own rows, by the list's description: the
  // VAT-inclusive list comes first.
  art.SetText("VITE0410");
  ui::HeadlessAttivo().Rispondi([](ui::Form& f) {
    auto& w = static_cast<FinestraAiuto&>(f);
    EXPECT_EQ(w.RigheMostrate(), 2);
    EXPECT_EQ(w.CodiceMostrato(0), "02");
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  // The prices are 0.12 on list 01 and 0.15 on list 02. By description "Listino al pubblico" comes
  // before "Listino vendita", so Enter on the first row takes 02.
  lib_.ApriRicerca("ArtListino", art, &Lab(10), 114, &f_, ChiaveAgg{ChiaveAgg(""), ChiaveAgg("")}, scelto, 0, "", "");
  EXPECT_EQ(lib_.Risultato().RetVal("Listino.Ivato").ToString(), "S");
  EXPECT_DOUBLE_EQ(lib_.Risultato().RetVal("Prezzo").ToDouble(), 0.15);
}

TEST_F(Aiuti, TheWindowAsksForTheMenuAndLaunchesTheManagement) {
  int menu = 0, lanci = 0;
  std::string prim, sec;
  lib_.SorgenteEventi().ClsMainMenuFrm = [&] { ++menu; };
  lib_.SorgenteEventi().LanciaKeyPrim = [&](const std::string& k) { prim = k; };
  lib_.SorgenteEventi().LanciaKeySec = [&](const std::string& k) {
    sec = k;
    EXPECT_EQ(prim, "Iva");  // the primary key first
  };
  lib_.LanciaProgramma = [&] { ++lanci; };
  Txt(10).SetText("2");
  // Both buttons leave the window without choosing, so the result is 0 and the box keeps its "2"
  // for the second search.
  EXPECT_EQ(Cerca("Iva", 113, [](FinestraAiuto& w) { ui::utente::Clicca(w.C("cmdMenu")); }), 0);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(Cerca("Iva", 113, [](FinestraAiuto& w) { ui::utente::Clicca(w.C("cmdGestione")); }), 0);
  // The key passed on is the code of the current row, 22, not the 2 typed in the box.
  EXPECT_EQ(sec, "22");
  EXPECT_EQ(lanci, 1);
}

TEST_F(Aiuti, NegativeKeysPickTheColumnAndTheCaretMayBeFixed) {
  FinestraAiuto& w0 = lib_.FinestraAttiva();
  // The caret settings belong to the window, so they are written before the search opens. With 1
  // as the position the caret stands after the "A" of "Ali".
  w0.ScriviPerNome("obLockSpostaCurs", true);
  w0.ScriviPerNome("oiSpostaCurs", static_cast<int16_t>(1));
  Txt(10).SetText("Ali");
  // The key -2 opens the search on column 1, the description; the last request keeps the number as
  // it was given.
  Cerca("Iva", -2, [](FinestraAiuto& w) {
    EXPECT_EQ(w.ColonnaRicerca(), 1);
    EXPECT_EQ(w.txtCerca().SelStart(), 1);
    EXPECT_EQ(w.RigheMostrate(), 3);
    ui::utente::Premi(w, ui::vbKeyEscape);
  });
  EXPECT_EQ(lib_.UltimaRichiesta().tasto, -2);
  EXPECT_EQ(w0.LeggiPerNome("oiSpostaCurs").ToInt(), 1);
}

TEST_F(Aiuti, NumericCodesAndColumnsAreSearchedAsText) {
  db_->EseguiSql(conn_, "Insert into PdcDicIntenti (Gruppo, Mastro, Conto, PdcDicIntenti, Descrizione) Values "
                        "('04', '01', '0012', 1, 'Dichiarazione 2026')");
  db_->EseguiSql(conn_, "Insert into PdcDicIntenti (Gruppo, Mastro, Conto, PdcDicIntenti, Descrizione) Values "
                        "('04', '01', '0012', 12, 'Dichiarazione 2027')");
  db_->EseguiSql(conn_, "Insert into PdcDicIntenti (Gruppo, Mastro, Conto, PdcDicIntenti, Descrizione) Values "
                        "('04', '01', '0013', 3, 'Altro cliente')");
  ui::Controllo& conto = Txt(20);
  conto.SetText("04-01-0012");
  EXPECT_EQ(Decod("PdcDicIntenti", "12", ChiaveAgg(conto)), -1);
  EXPECT_EQ(Lab(10).Text(), "Dichiarazione 2027");
  // Number 3 exists, but under account 0013, so for 0012 it is as unknown as a number that was
  // never inserted.
  EXPECT_EQ(Decod("PdcDicIntenti", "3", ChiaveAgg(conto)), 0);
  EXPECT_EQ(Decod("PdcDicIntenti", "abc", ChiaveAgg(conto)), 0);  // no number: no such key
  Txt(10).SetText("1");
  Cerca(
      "PdcDicIntenti", 113,
      [](FinestraAiuto& w) {
        // As text "1" is the start of both 1 and 12; compared as a number it would have matched
        // one row.
        EXPECT_EQ(w.RigheMostrate(), 2);
        ui::utente::Digita(w.txtCerca(), "2");
        EXPECT_EQ(w.RigheMostrate(), 1);
        ui::utente::Premi(w, ui::vbKeyReturn);
      },
      {.agg = ChiaveAgg(conto)});
  EXPECT_EQ(Txt(10).Text(), "12");
  // A number column searched by F4.
  Txt(10).SetText("");
  Cerca(
      "Iva", 113,
      [](FinestraAiuto& w) {
        ui::utente::Premi(w, ui::vbKeyF4);
        EXPECT_EQ(w.C("labCerca").Caption(), "Cerca per aliquota:");
        w.txtCerca().SetText("22");
        EXPECT_EQ(w.RigheMostrate(), 1);
        EXPECT_EQ(w.CodiceMostrato(0), "22");
        ui::utente::Premi(w, ui::vbKeyEscape);
      },
      {.colonne = "Aliquota"});
}

// The same SQL on the database server: joins, the level subquery, the
// account expression, numbers searched as text.
TEST(AiutiServer, DecodesAndSearchesOnTheServer) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer server;
  // There is no CreaDitta on this path: the tables are created here and must exist before the rows
  // are inserted.
  dati::CreaSchema(*server.Apri(), dati::SchemaDitta());
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string conn = db->ApriDatabase("", {.connessione = server.Connessione()});
  prova::RiempiAnagrafiche(*db, conn);
  ui::HeadlessAttivo().AzzeraScript();
  AiutiDecodifica lib;
  std::shared_ptr<menu::ContestoProgramma> contesto;
  lib.Inizializza(nullptr, nullptr, contesto, db, conn, nullptr, kSfondo, kErrore, "p", "dd/mm/yyyy");
  Campi f;
  f.Show();
  auto& txt = f.C("txt", 10);
  auto& lab = f.C("lab", 10);
  std::vector<vb::Variant> campi{"Localita", "§recmulti§"};
  auto dec = [&](const std::string& tipo, const std::string& codice, const ChiaveAgg& agg = {}) {
    txt.SetText(codice);
    return lib.DecodCodice(tipo, txt, &lab, agg, 0, "", 0, campi, "");
  };
  // The class is given as text here and as a number in the fixture's test; both limit the search
  // to the customers.
  EXPECT_EQ(dec("Conto", "04-01-0012", ChiaveAgg("3")), -1);
  EXPECT_EQ(campi[0].ToString(), "Verona");
  EXPECT_EQ(campi[1].ToLong(), 1);
  EXPECT_EQ(dec("iva", "e10"), -1);  // codes compare without regard to case
  EXPECT_EQ(lab.Text(), "Esente art. 10");
  f.C("txtArt").SetText("MAGLIA01");
  EXPECT_EQ(dec("Livello", "NER", ChiaveAgg{ChiaveAgg(f.C("txtArt")), ChiaveAgg(2)}), -1);
  EXPECT_EQ(dec("Livello", "NER", ChiaveAgg{ChiaveAgg(f.C("txtArt")), ChiaveAgg(1)}), 0);

  ui::HeadlessAttivo().Rispondi([](ui::Form& w0) {
    auto& w = static_cast<FinestraAiuto&>(w0);
    EXPECT_EQ(w.RigheMostrate(), 4);
    ui::utente::Digita(w.txtCerca(), "0401");
    EXPECT_EQ(w.RigheMostrate(), 2);
    ui::utente::Premi(w, ui::vbKeyF3);
    w.txtCerca().SetText("boutique");
    EXPECT_EQ(w.RigheMostrate(), 1);
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  int16_t scelto = 0;
  txt.SetText("");
  lib.ApriRicerca("Conto", txt, &lab, 113, &f, {}, scelto, 0, "", "");
  // "boutique" is found in the description of account 0013, and the box gets the code with its
  // dashes.
  EXPECT_EQ(txt.Text(), "04-01-0013");

  ui::HeadlessAttivo().Rispondi([](ui::Form& w0) {
    auto& w = static_cast<FinestraAiuto&>(w0);
    ui::utente::Premi(w, ui::vbKeyF4);
    w.txtCerca().SetText("10");
    EXPECT_EQ(w.RigheMostrate(), 1);
    EXPECT_EQ(w.CodiceMostrato(0), "10");
    ui::utente::Premi(w, ui::vbKeyEscape);
  });
  txt.SetText("");
  lib.ApriRicerca("Iva", txt, &lab, 113, &f, {}, scelto, 0, "Aliquota", "");

  f.C("txtArt").SetText("VITE0410");
  ui::HeadlessAttivo().Rispondi([](ui::Form& w0) {
    auto& w = static_cast<FinestraAiuto&>(w0);
    EXPECT_EQ(w.RigheMostrate(), 2);
    ui::utente::Premi(w, ui::vbKeyReturn);
  });
  // Opened by code and not by description, the same two lists come in the other order: 01 is
  // first, so Ivato is N where the F3 search gave S.
  lib.ApriRicerca("ArtListino", f.C("txtArt"), &lab, 113, &f,
                  ChiaveAgg{ChiaveAgg(""), ChiaveAgg(""), ChiaveAgg(vb::Missing),
                            ChiaveAgg(vb::Variant(*vb::Date::Parse("01/03/2026")))},
                  scelto, 0, "", "");
  EXPECT_EQ(scelto, -1);
  EXPECT_EQ(lib.Risultato().RetVal("Listino.Ivato").ToString(), "N");
  // This test has no fixture, so the check on the script and the closing of the windows before the
  // form are done by hand.
  EXPECT_TRUE(ui::HeadlessAttivo().ScriptFinito());
  lib.ChiudiFinestre();
  f.Unload();
}
