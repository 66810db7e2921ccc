// The totals strip of the header on the demo company: the footer engine's
// totals shown in the DDT currency, the withholding-only refresh, engine
// errors, the total in the company currency and the withholding amount.
#include <string>

#include "ddt/header/GanciProva.h"
#include "platform/funzioni/FunzioniComuni.h"

namespace {

namespace demo = dati::demo;
using Totali = prova::GanciProva;

double Num(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s)); }

// Every amount of the strip with the currency's two decimals, at least one
// of them ending in 0 (so that a plain number would differ).
void ConDecimali(frmDdtTest& f, const std::string& dove) {
  SCOPED_TRACE(dove);
  bool zeroFinale = false;
  for (int n : {130, 140, 150, 160, 170}) {
    const std::string t = f.lab(n).Caption();
    EXPECT_EQ(t, vb::FunzioniComuni::Istanza().MascheraNum(Num(t), 2,
        {.schemaIntero = "#,##^", .segnoDecimale = "0"})) << n;
    zeroFinale = zeroFinale || (t.size() > 1 && t.back() == '0');
  }
  EXPECT_TRUE(zeroFinale);
}

TEST_F(Totali, TheFooterOfTheStoredRowsIsShownWithTheCurrencyDecimals) {
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  for (int n : {130, 140, 150, 160, 170}) f.lab(n).SetCaption("");
  messaggi_.clear();
  ASSERT_TRUE(f.AggPiede(false));
  EXPECT_TRUE(messaggi_.empty());
  const auto& t = demo::kTotaliDdtModificabile;
  EXPECT_EQ(f.lab(170).Caption(), "520,34");
  EXPECT_DOUBLE_EQ(Num(f.lab(140).Caption()), t.merce);
  EXPECT_DOUBLE_EQ(Num(f.lab(130).Caption()), t.spese);
  EXPECT_DOUBLE_EQ(Num(f.lab(150).Caption()), t.imponibile);
  EXPECT_DOUBLE_EQ(Num(f.lab(160).Caption()), t.iva);

  // A line changed in the table: the strip follows the table, not the window.
  Sql("Update DdtDett Set ValTotale = ValTotale + 100, ValEuro = ValEuro + 100 Where Anno = 2026 And NumRif = 3 "
      "And RigLiv = 1");
  ASSERT_TRUE(f.AggPiede(false));
  EXPECT_DOUBLE_EQ(Num(f.lab(140).Caption()), t.merce + 100);
  EXPECT_DOUBLE_EQ(Num(f.lab(170).Caption()), t.documento + 104);
}

TEST_F(Totali, ADdtWithoutLinesIsNoError) {
  Sql("Delete from DdtDett Where Anno = 2026 And NumRif = 3");
  Sql("Delete from DdtRintraccia Where Anno = 2026 And NumReg = 3");
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  messaggi_.clear();
  ASSERT_TRUE(f.AggPiede(false));
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_EQ(f.lab(140).Caption(), "");
  EXPECT_DOUBLE_EQ(Num(f.lab(130).Caption()), demo::kTotaliDdtModificabile.spese);
}

TEST_F(Totali, TheWithholdingOnlyRefreshLeavesTheOtherTotals) {
  Sql("Update DdtDett Set SoggRitAcc = 'S' Where Anno = 2026 And NumRif = 3");
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  for (int n : {130, 140, 150, 160, 170, 180}) f.lab(n).SetCaption("1");
  f.txt(275).SetText("20");
  f.txt(278).SetText("");
  ASSERT_TRUE(f.AggPiede(true));
  for (int n : {130, 140, 150, 160, 170, 180}) EXPECT_EQ(f.lab(n).Caption(), "1") << n;
  // The typed percentage, not the stored one (0), on a base of the lines.
  EXPECT_GT(Num(f.txt(278).Text()), 0);
  EXPECT_NE(f.lab(278).Caption(), "");
}

TEST_F(Totali, EngineErrorsLeaveTheStripAsItWasAndSaySo) {
  Sql("Update DdtDett Set Iva = 'ZZ' Where Anno = 2026 And NumRif = 3 And RigLiv = 1");
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  const std::string prima = f.lab(170).Caption();
  messaggi_.clear();
  EXPECT_FALSE(f.AggPiede(false));
  ASSERT_EQ(messaggi_.size(), 1u);
  const std::string& m = messaggi_[0];
  ASSERT_GE(m.size(), std::string("Totali non aggiornati").size());
  EXPECT_EQ(m.substr(m.size() - 21), "Totali non aggiornati");
  EXPECT_GT(m.size(), 21u);  // the engine's lines come first
  EXPECT_EQ(f.lab(170).Caption(), prima);
}

TEST_F(Totali, TheTotalInTheCompanyCurrencyOnlyForAnotherCurrency) {
  struct Caso {
    const char* moneta;
    const char* cambio;
    bool visibile;
    const char* atteso;  // lab(180) when shown
  };
  // Operator "*" of the dollar: euro = dollars x rate.
  const Caso casi[] = {{"Euro", "1", false, ""}, {"EURO", "1", false, ""}, {"USD", "2", true, "1.040,68"}};
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.moneta);
    f.txt(400).SetText(c.moneta);
    f.txt(410).SetText(c.cambio);
    f.msMonOper = "*";
    f.lab(170).SetCaption("520,34");
    f.MostraTotMon();
    EXPECT_EQ(f.lab(180).Visible(), c.visibile);
    EXPECT_EQ(f.label1(180).Visible(), c.visibile);
    if (c.visibile) {
      EXPECT_EQ(f.lab(180).Caption(), c.atteso);
    }
  }
}

TEST_F(Totali, TheWithholdingAmountFromPercentageAndBase) {
  struct Caso {
    const char* perc;
    const char* base;
    const char* atteso;
  };
  const Caso casi[] = {
      {"", "100", ""},                // no percentage
      {"0,000000001", "100", ""},     // zero at eight decimals
      {"20", "100", "20,00"},         // a plain rate
      {"20", "0,01", ""},             // rounds to 0
      {"2050,5", "100", "10,25"},     // 20.50 % of half the base
      {"20", "", ""},                 // no base
  };
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.perc) + " / " + c.base);
    f.txt(275).SetText(c.perc);
    f.txt(278).SetText(c.base);
    f.lab(278).SetCaption("x");
    f.MostraRitAcc();
    EXPECT_EQ(f.lab(278).Caption(), c.atteso);
    // The base is not touched.
    EXPECT_EQ(f.txt(278).Text(), c.base);
  }
}

}  // namespace

namespace {

TEST_F(Totali, TheStripKeepsTheCurrencyDecimalsThroughTheSaveThatStoresIt) {
  // 0,06 more on a line: amounts whose last decimal is a zero.
  Sql("Update DdtDett Set ValTotale = ValTotale + 0.06, ValEuro = ValEuro + 0.06 Where Anno = 2026 And NumRif = 3 "
      "And RigLiv = 1");
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  ASSERT_TRUE(f.AggPiede(false));
  ASSERT_EQ(f.miNumDecMon, 2);
  auto conDecimali = [&](int n) {
    const std::string c = f.lab(n).Caption();
    return c == vb::FunzioniComuni::Istanza().MascheraNum(Num(c), 2, {.schemaIntero = "#,##^", .segnoDecimale = "0"});
  };
  bool zeroFinale = false;
  for (int n : {130, 140, 150, 160, 170}) {
    EXPECT_TRUE(conDecimali(n)) << n << ": " << f.lab(n).Caption();
    zeroFinale = zeroFinale || (f.lab(n).Caption().size() > 1 && f.lab(n).Caption().back() == '0');
  }
  ASSERT_TRUE(zeroFinale);
  const std::string totale = f.lab(170).Caption();
  f.ButtonComando("Salva");
  for (int n : {130, 140, 150, 160, 170}) EXPECT_TRUE(conDecimali(n)) << n << ": " << f.lab(n).Caption();
  EXPECT_EQ(f.lab(170).Caption(), totale);
  EXPECT_EQ(f.ogComPag().VarDati(-1).ToString(), "");
  // What was stored is the amount shown.
  EXPECT_DOUBLE_EQ(Num(Valore("Select TotDocum As V from DdtTest Where Anno = 2026 And NumRif = 3")),
                   Num(totale));
}

}  // namespace

namespace {

// Back from the lines and from the expenses the header recomputes its
// footer and saves itself: the strip still shows the currency's decimals.
TEST_F(Totali, TheStripKeepsTheCurrencyDecimalsBackFromTheLinesAndTheExpenses) {
  Sql("Update DdtDett Set ValTotale = ValTotale + 0.06, ValEuro = ValEuro + 0.06 Where Anno = 2026 And NumRif = 3 "
      "And RigLiv = 1");
  struct Caso {
    const char* nome;
    void (*dopo)(frmDdtTest&);
  };
  const Caso casi[] = {
      {"lines", [](frmDdtTest& f) { f.DopoGestDettaglio(true, true); }},
      {"expenses", [](frmDdtTest& f) { f.DopoGestSpese(); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmDdtTest& f = Finestra();
    Mostra(f, demo::kDdtModificabile);
    ASSERT_EQ(f.miNumDecMon, 2);
    f.oiInDett = 1;
    f.SetEnabled(false);
    messaggi_.clear();
    c.dopo(f);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    EXPECT_EQ(f.ogComPag().VarDati(-1).ToString(), "");
    ConDecimali(f, c.nome);
    EXPECT_DOUBLE_EQ(Num(Valore("Select TotDocum As V from DdtTest Where Anno = 2026 And NumRif = 3")),
                     Num(f.lab(170).Caption()));
  }
}

}  // namespace

#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/Transazioni.h"
#include "services/ComLock.h"

namespace {

// The header whose line window a duplicate opens: the line window goes
// first, and nothing of the copy stays locked or in a transaction.
class TotaliPercorsi : public prova::GanciProva {
 protected:
  void TearDown() override {
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().Unload();
    frmDDTDett::Rilascia();
    while (dati::LivelloTransWorkspace() > 0) dati::AnnullaTransWorkspace();
    ComLock::SbloccaDoc();
    prova::GanciProva::TearDown();
  }

};

// The search, both steps of "Duplica", the copy's lines closed and the
// save after them: the strip shows the currency's decimals all along.
TEST_F(TotaliPercorsi, EveryPathThatWritesTheStripKeepsTheCurrencyDecimals) {
  Sql("Update DdtDett Set ValTotale = ValTotale + 0.06, ValEuro = ValEuro + 0.06 Where Anno = 2026 And NumRif = 3 "
      "And RigLiv = 1");
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  ASSERT_TRUE(f.AggPiede(false));
  f.ButtonComando("Salva");
  ConDecimali(f, "search and save");
  risposte_.assign(8, 1);
  f.ButtonComando("Duplica");
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3);
  ConDecimali(f, "duplicate, first step");
  f.TimDupl_Timer();
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
  ConDecimali(f, "duplicate, copy stored");
  ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
  frmDDTDett::Istanza().Unload();
  ConDecimali(f, "the copy's lines closed");
  f.ButtonComando("Salva");
  ConDecimali(f, "the copy saved");
  Mostra(f, demo::kDdtModificabile);
  ConDecimali(f, "the source searched again");
}

// "Ripristino" of a printed DDT shows it again from the database: the strip
// it writes back keeps the decimals too, and its amounts are the stored ones.
TEST_F(TotaliPercorsi, TheRestoreOfAPrintedDdtWritesTheStripWithTheCurrencyDecimals) {
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtStampato);
  ASSERT_EQ(f.txt(110).Text(), "S");
  ConDecimali(f, "the printed DDT searched");
  // Expenses changed under the window: the strip shown after the restore
  // is the one read again, not the one left on the screen.
  Sql("Update DdtTest Set TotSpese = 3.5, TotImpon = 273.5, TotDocum = 333.45 Where Anno = 2026 And NumRif = 2");
  risposte_ = {1};
  messaggi_.clear();
  f.Ripristino();
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_.front(), "Confermi ripristino del DDT da stato stampato");
  EXPECT_EQ(messaggi_.size(), 1u) << messaggi_.back();
  ASSERT_EQ(f.txt(110).Text(), "");
  ConDecimali(f, "the DDT restored");
  EXPECT_EQ(f.lab(130).Caption(), "3,50");
  EXPECT_EQ(f.lab(140).Caption(), "270,00");
  EXPECT_EQ(f.lab(170).Caption(), "333,45");
  // Searched again after the restore: the same strip.
  Mostra(f, demo::kDdtStampato);
  ConDecimali(f, "the restored DDT searched again");
}

}  // namespace
