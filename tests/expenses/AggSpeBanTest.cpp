// The window-less expense routines on the demo company in a real SQLite
// file: row numbers, amounts by currency, the replacement of one code by
// another, and the bank-charge and stamp-duty recheck as a header's
// customer, payment, currency and sign change.
#include "expenses/AggSpeBan.h"
#include "expenses/VariazioneSpese.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"

namespace {

using namespace dati::demo;

// Calls each expense routine with small tables of cases and compares its return value, its error
// number and the full text of the document's rows. The fixture builds a new company file for each
// test and hands it to the routines through the globals. Some tables use a new document number for
// each case or rebuild the document first, so their cases stand alone. The bank-charge test
// instead carries one document from step to step, and there the order of the steps is part of the
// test.
constexpr int16_t kA = kAnno;
constexpr int32_t kVuoto = 50;  // a document with no expense rows

// Holds the demo company for one test. Riga and Sql prepare rows without going through the
// routines under test, and Righe reads back what those routines left.
class AggSpeBanProva : public ::testing::Test {
 protected:
  void SetUp() override {
    AzzeraGlobali();
    // The module keeps state of its own between calls, so it is reset together with the globals
    // before the new company is put in place.
    AggSpeBan::AzzeraStato();
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = prova::CreaDitta(*db_, nullptr, dir_.Percorso("ditta.db"), true);
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
  }
  void TearDown() override {
    AggSpeBan::AzzeraStato();
    AzzeraGlobali();
  }

  void Sql(const std::string& s) { db_->EseguiSql(conn_, s); }

  // The document's rows as "Riga:Spesa:Iva:Importo:Min:Max:Perc;" in row order.
  std::string Righe(int32_t numRif) {
    // An empty text means that the document has no rows; the tests use this to check that a row
    // was removed or never added.
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select * from DdtSpese Where Anno = 2026 And NumRif = " +
                                               std::to_string(numRif) + " Order By Riga");
    std::string out;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      char buf[200];
      // The percentage uses %g, which drops trailing zeros: 4 prints as "4" and 0 as "0", while
      // the amounts keep two decimals. Expected texts must follow the same forms.
      std::snprintf(buf, sizeof buf, "%ld:%s:%s:%.2f:%.2f:%.2f:%g;", static_cast<long>(rs.LeggiCampo(k, "Riga").ToLong()),
                    rs.LeggiCampo(k, "Spesa").ToString().c_str(), rs.LeggiCampo(k, "Iva").ToString().c_str(),
                    rs.LeggiCampo(k, "Importo").ToDouble(), rs.LeggiCampo(k, "ImportoMin").ToDouble(),
                    rs.LeggiCampo(k, "ImportoMax").ToDouble(), rs.LeggiCampo(k, "Percentuale").ToDouble());
      out += buf;
    }
    rs.ChiudiRecordset(k);
    return out;
  }

  // The amount is text because it goes unquoted into the SQL as a number, so it needs a decimal
  // point, as in "1.5".
  void Riga(int32_t numRif, int riga, const std::string& spesa, const std::string& importo) {
    Sql("Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, Percentuale, "
        "SoggRitAcc) Values (2026, " +
        std::to_string(numRif) + ", " + std::to_string(riga) + ", '" + spesa + "', '22', " + importo +
        ", 0, 0, 0, 'N')");
  }

  // Declared before db_, so it is destroyed after it: the fixture lets go of the database before
  // the folder goes.
  prova::CartellaTemp dir_{"aggspeban"};
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
};

TEST_F(AggSpeBanProva, TheNextRowFollowsTheHighestWhateverTheGaps) {
  int32_t n = -1;
  AggSpeBan::CalcUltRiga("DdtSpese", kA, kVuoto, n);
  EXPECT_EQ(n, 0);
  // The demo document already has one row, numbered 1.
  AggSpeBan::CalcUltRiga("DdtSpese", kA, kDdtModificabile, n);
  EXPECT_EQ(n, 1);
  Riga(kVuoto, 1, kSpesaTrasporto, "1");
  // Rows 1 and 4 leave 2 and 3 free. The standard expense must still go to 5, one past the
  // highest, and not fill the gap.
  Riga(kVuoto, 4, kSpesaIncasso, "1");
  bool piede = false;
  int32_t err = -1;
  // The text starts as "x" so that finding it empty afterwards proves that a successful call
  // clears it.
  std::string testo = "x";
  EXPECT_EQ(AggSpeBan::InsSpeseStandard("DdtSpese", kA, kVuoto, "+", kEuro, "", piede, err, testo).ToLong(), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(testo, "");
  EXPECT_EQ(Righe(kVuoto), "1:TRA:22:1.00:0.00:0.00:0;4:INC:22:1.00:0.00:0.00:0;5:STD:22:1.50:0.00:0.00:0;");
}

TEST_F(AggSpeBanProva, StandardExpensesBySignCurrencyVatAndFilter) {
  // Lire amounts are whole: at 1936.27 lire to the euro, 1.50 gives 2904.405, which rounds to
  // 2904.
  const double lire = std::llround(1.50 * kCambioLiraEuro);
  char rigaLire[80];
  std::snprintf(rigaLire, sizeof rigaLire, "1:STD:22:%.2f:0.00:0.00:0;", lire);
  struct Caso {
    const char* nome;
    const char* segno;
    const char* moneta;
    const char* iva;
    const char* filtro;
    std::string righe;
    bool piede;
  };
  // Only the sign "+" adds rows, and a call that adds none still succeeds, with piede left false.
  // A header VAT of blanks counts as none, so the expense's own "22" is used. The filter is a
  // piece of SQL that also sets the order: RIB sorts before STD, so they become rows 1 and 2.
  const Caso casi[] = {
      {"segno meno", "-", kEuro, "", "", "", false},
      {"segno vuoto", "", kEuro, "", "", "", false},
      {"euro, IVA della testata", "+", kEuro, "10", "", "1:STD:10:1.50:0.00:0.00:0;", true},
      {"IVA in bianco: quella della spesa", "+", kEuro, "  ", "", "1:STD:22:1.50:0.00:0.00:0;", true},
      {"lire: colonne in lire", "+", kLira, "", "", rigaLire, true},
      {"dollari: nessuna spesa adatta", "+", kDollaro, "", "", "", false},
      {"filtro della cassa", "+", kEuro, "", " Where Spesa = 'CPV'", "1:CPV:22:0.00:0.00:0.00:4;", true},
      {"filtro di due spese", "+", kEuro, "", " Where Spesa In ('RIB', 'STD') Order By Spesa",
       "1:RIB:22:2.00:0.00:0.00:0;2:STD:22:1.50:0.00:0.00:0;", true},
  };
  // Each case writes to its own document, 60 to 67, so its numbering starts from 1 and no rows
  // carry over.
  int32_t numRif = 60;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    bool piede = false;
    int32_t err = -1;
    std::string testo;
    EXPECT_EQ(AggSpeBan::InsSpeseStandard("DdtSpese", kA, numRif, c.segno, c.moneta, c.iva, piede, err, testo,
                                          c.filtro)
                  .ToLong(),
              0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(piede, c.piede);
    EXPECT_EQ(Righe(numRif), c.righe);
    ++numRif;
  }
}

TEST_F(AggSpeBanProva, AFailureComesBackAsNumberAndTextAndKeepsTheFlag) {
  bool piede = false;
  int32_t err = 0;
  std::string testo;
  const long r =
      AggSpeBan::InsSpeseStandard("TabellaCheNonCe", kA, kVuoto, "+", kEuro, "", piede, err, testo).ToLong();
  EXPECT_GT(r, 0);
  // The error number comes back twice, as the result and in err, so a caller may test either one.
  EXPECT_EQ(r, err);
  EXPECT_FALSE(testo.empty());
  EXPECT_FALSE(piede);
  // The module's recordsets are closed: the next call works.
  EXPECT_EQ(AggSpeBan::InsSpeseStandard("DdtSpese", kA, kVuoto, "+", kEuro, "", piede, err, testo).ToLong(), 0);
  EXPECT_TRUE(piede);

  // Set back to 0 so that the positive number found below comes from this call and not from an
  // earlier one.
  err = 0;
  // The customer and payment are a pair that does call for a bank charge, so the routine has to
  // reach the table that does not exist.
  const long v = AggSpeBan::VerifSpeseBanPag(prova::Variazione("TabellaCheNonCe", kA, kVuoto, {"", "", "", ""},
                                                               {"+", kContoClienteCassaPrev, kPagRibaSpese3, kEuro},
                                                               "", err, testo))
                     .ToLong();
  EXPECT_GT(v, 0);
  EXPECT_EQ(v, err);
  EXPECT_FALSE(testo.empty());
  err = 0;
  EXPECT_GT(AggSpeBan::SostSpesaDoc("TabellaCheNonCe", kA, kVuoto, "", kSpesaTrasporto, "+", "+", kEuro, "", err,
                                    testo)
                .ToLong(),
            0);
  EXPECT_GT(err, 0);
}

TEST_F(AggSpeBanProva, ReplacingOneExpenseCodeByAnother) {
  struct Caso {
    const char* nome;
    const char* prec;
    const char* nuova;
    const char* segnoPrec;
    const char* segno;
    // The result is -1 when the rows were changed and 0 when they were left alone.
    long esito;
    const char* righe;  // the editable DDT holds "1:TRA" 10.00 before each case
  };
  // Removal and addition are separate halves. A new sign of "-" or an unknown new code still
  // removes the old row and adds nothing, giving -1. An old sign of "-" skips the removal, so TRA
  // stays and INC is added as row 2. When old and new codes are equal, even if they differ in
  // case, the row is left as it stands.
  const Caso casi[] = {
      {"da A a B", kSpesaTrasporto, kSpesaIncasso, "+", "+", -1, "1:INC:22:2.50:0.00:0.00:0;"},
      {"da A ad A", kSpesaTrasporto, kSpesaTrasporto, "+", "+", 0, "1:TRA:22:10.00:0.00:0.00:0;"},
      {"da A a nessuna", kSpesaTrasporto, "", "+", "+", -1, ""},
      {"nuovo segno meno", kSpesaTrasporto, kSpesaIncasso, "+", "-", -1, ""},
      {"nessuna riga di A", kSpesaIncasso, "", "+", "+", 0, "1:TRA:22:10.00:0.00:0.00:0;"},
      {"nuova spesa inesistente", kSpesaTrasporto, "XYZ", "+", "+", -1, ""},
      {"segno precedente meno: la vecchia non si cerca", kSpesaTrasporto, kSpesaIncasso, "-", "+", -1,
       "1:TRA:22:10.00:0.00:0.00:0;2:INC:22:2.50:0.00:0.00:0;"},
      {"codici senza riguardo alle maiuscole", "tra", kSpesaTrasporto, "+", "+", 0, "1:TRA:22:10.00:0.00:0.00:0;"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The 3 written in the SQL has to be the same document as kDdtModificabile, which the next
    // line fills; otherwise rows of the case before would remain.
    Sql("Delete From DdtSpese Where Anno = 2026 And NumRif = 3");
    Riga(kDdtModificabile, 1, kSpesaTrasporto, "10");
    int32_t err = -1;
    std::string testo;
    EXPECT_EQ(AggSpeBan::SostSpesaDoc("DdtSpese", kA, kDdtModificabile, c.prec, c.nuova, c.segnoPrec, c.segno,
                                      kEuro, "", err, testo)
                  .ToLong(),
              c.esito);
    // The error number is 0 in the -1 cases too, which keeps "rows changed" apart from a failure.
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Righe(kDdtModificabile), c.righe);
  }
  // The new row goes after the highest one left.
  Sql("Delete From DdtSpese Where Anno = 2026 And NumRif = 3");
  Riga(kDdtModificabile, 1, kSpesaTrasporto, "10");
  // TRA in row 1 is removed and STD stays in row 3, so the new row is 3 + 1 = 4. The "4" after INC
  // in the expected text is the VAT code passed to the call, used in place of the expense's own.
  Riga(kDdtModificabile, 3, kSpesaStandard, "1.5");
  int32_t err = -1;
  std::string testo;
  EXPECT_EQ(AggSpeBan::SostSpesaDoc("DdtSpese", kA, kDdtModificabile, kSpesaTrasporto, kSpesaIncasso, "+", "+",
                                    kEuro, "4", err, testo)
                .ToLong(),
            -1);
  EXPECT_EQ(Righe(kDdtModificabile), "3:STD:22:1.50:0.00:0.00:0;4:INC:4:2.50:0.00:0.00:0;");
}

TEST_F(AggSpeBanProva, APensionFundRowIsFoundByTheMaster) {
  EXPECT_FALSE(AggSpeBan::EsisteCassaPrev("DdtSpese", kA, kDdtModificabile).ToBool());
  // An amount of 0 is enough, since the row counts by its expense code and not by its value.
  Riga(kDdtModificabile, 2, kSpesaCassaPrev, "0");
  EXPECT_TRUE(AggSpeBan::EsisteCassaPrev("DdtSpese", kA, kDdtModificabile).ToBool());
  // Another document is still without one, so the search is held to the document asked for.
  EXPECT_FALSE(AggSpeBan::EsisteCassaPrev("DdtSpese", kA, kDdtStampato).ToBool());
}

using Stato = prova::StatoSpese;

TEST_F(AggSpeBanProva, TheBankChargeFollowsTheHeaderFromSaveToSave) {
  const Stato nuovo{"", "", "", ""};
  const Stato base{"+", kContoClienteCassaPrev, kPagRibaSpese3, kEuro};
  // Each instalment is rounded before the multiplication. At 1936.27 lire to the euro, 2.00
  // becomes 3872.54 and then 3873, so two make 7746; rounding the total of 4.00 would give 7745.
  const double lire2 = 2 * static_cast<double>(std::llround(2.00 * kCambioLiraEuro));
  char righeLire[80];
  std::snprintf(righeLire, sizeof righeLire, "1:RIB:10:%.2f:0.00:0.00:0;", lire2);
  struct Passo {
    const char* nome;
    // The states before and after one save. In most steps the first repeats what the previous step
    // ended with; where it is the empty state, the routine is told that no charge existed.
    Stato prima, dopo;
    const char* iva;
    const char* prepara;  // SQL run before the step
    std::string righe;
  };
  const Stato due{"+", kContoClienteCassaPrev, kPagRibaSpese2, kEuro};
  // When the code is wanted on both sides, its row is rewritten in place. When only the new state
  // wants it, a row is added, even if one of the same code is already there. When only the old
  // state wanted it, one row is removed: of rows 1 and 2, row 1 goes and row 2 keeps its number.
  // In the last step zero instalments ask for no row, and the empty earlier state gives none to
  // remove, so row 2 stays.
  const Passo passi[] = {
      {"nuovo DDT: tre rate da 2", nuovo, base, "", "", "1:RIB:22:6.00:0.00:0.00:0;"},
      {"due rate, stesso codice: la riga si riscrive", base, due, "10", "", "1:RIB:10:4.00:0.00:0.00:0;"},
      {"in lire: la stessa riga dalle colonne in lire", due, {"+", kContoClienteCassaPrev, kPagRibaSpese2, kLira},
       "10", "", righeLire},
      {"di nuovo in euro", {"+", kContoClienteCassaPrev, kPagRibaSpese2, kLira}, due, "10", "",
       "1:RIB:10:4.00:0.00:0.00:0;"},
      {"in dollari: la spesa non si adatta", due, {"+", kContoClienteCassaPrev, kPagRibaSpese2, kDollaro}, "", "", ""},
      {"di nuovo in euro: riga aggiunta", {"+", kContoClienteCassaPrev, kPagRibaSpese2, kDollaro}, due, "", "",
       "1:RIB:22:4.00:0.00:0.00:0;"},
      {"pagamento con spesa di altro tipo", due, {"+", kContoClienteCassaPrev, kPagRiba30, kEuro}, "", "", ""},
      {"pagamento con la spesa d'incasso", {"+", kContoClienteCassaPrev, kPagRiba30, kEuro}, base, "", "",
       "1:RIB:22:6.00:0.00:0.00:0;"},
      {"cliente senza spese bancarie", base, {"+", kContoCliente3, kPagRibaSpese3, kEuro}, "", "", ""},
      {"di nuovo il cliente addebitato", {"+", kContoCliente3, kPagRibaSpese3, kEuro}, base, "", "",
       "1:RIB:22:6.00:0.00:0.00:0;"},
      {"segno meno", base, {"-", kContoClienteCassaPrev, kPagRibaSpese3, kEuro}, "", "", ""},
      {"dal segno meno al più", {"-", kContoClienteCassaPrev, kPagRibaSpese3, kEuro}, base, "", "",
       "1:RIB:22:6.00:0.00:0.00:0;"},
      {"riga tolta a mano, poi cambio pagamento: riga nuova", base, due, "",
       "Delete From DdtSpese Where Anno = 2026 And NumRif = 50", "1:RIB:22:4.00:0.00:0.00:0;"},
      {"nessuna riga prima ma una a mano dello stesso codice: seconda riga", nuovo, due, "", "",
       "1:RIB:22:4.00:0.00:0.00:0;2:RIB:22:4.00:0.00:0.00:0;"},
      {"due righe del codice: se ne toglie una", due, {"+", kContoCliente3, kPagRibaSpese2, kEuro}, "", "",
       "2:RIB:22:4.00:0.00:0.00:0;"},
      {"un pagamento con zero rate non vuole riga", nuovo, due, "",
       "Update Pagamenti Set NumScad = 0 Where Pagamento = 'RB2R'", "2:RIB:22:4.00:0.00:0.00:0;"},
  };
  // All the steps act on document 50 and start from the rows left by the step before, so moving or
  // removing one changes what the later ones should find.
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    // An empty text means that there is nothing to run first.
    if (*p.prepara) Sql(p.prepara);
    int32_t err = -1;
    std::string testo;
    EXPECT_EQ(AggSpeBan::VerifSpeseBanPag(prova::Variazione("DdtSpese", kA, kVuoto, p.prima, p.dopo, p.iva, err, testo))
                  .ToLong(),
              0)
        << testo;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Righe(kVuoto), p.righe);
  }
}

TEST_F(AggSpeBanProva, TheStampDutyFollowsTheHeadersFlagsWhenBothAreGiven) {
  // The stamp duty is stored with amount 0.00, minimum 2.00 and percentage 1.
  const char* bol = "1:BTR:E15:0.00:2.00:0.00:1;";
  struct Caso {
    const char* nome;
    // An empty flag and a missing one are different: "" counts as given, so ("", "S") is decided
    // by the flag, while a single missing flag sends the decision to the customer's master.
    vb::Variant soggPrec, sogg;
    const char* contoPrec;
    const char* conto;
    std::string righe;
  };
  // Customer 3 is not charged stamp duty in its master, the pension-fund
  // customer is.
  const Caso casi[] = {
      {"flag nuovo S", vb::Variant(""), vb::Variant("S"), "", kContoCliente3, bol},
      {"flag nuovo s minuscolo", vb::Variant("N"), vb::Variant("s"), "", kContoCliente3, bol},
      {"flag nuovo N col cliente addebitato", vb::Variant(""), vb::Variant("N"), "", kContoClienteCassaPrev, ""},
      {"un solo flag: decide l'anagrafica", vb::Missing, vb::Variant("S"), "", kContoCliente3, ""},
      {"un solo flag, cliente addebitato", vb::Variant("N"), vb::Missing, "", kContoClienteCassaPrev, bol},
      {"nessun flag, cliente addebitato", vb::Missing, vb::Missing, "", kContoClienteCassaPrev, bol},
  };
  // The cases use documents 70 to 75. The check after the loop goes back to 70, so the first case
  // must remain one that leaves a row.
  int32_t numRif = 70;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    int32_t err = -1;
    std::string testo;
    EXPECT_EQ(AggSpeBan::VerifSpeseBolli(prova::Variazione("DdtSpese", kA, numRif, {"", c.contoPrec, "", ""},
                                                           {"+", c.conto, kPagTrattaBolli, kEuro}, "", err, testo,
                                                           c.soggPrec, c.sogg))
                  .ToLong(),
              0)
        << testo;
    EXPECT_EQ(Righe(numRif), c.righe);
    ++numRif;
  }
  // Flag from "S" to "N": the row goes.
  int32_t err = -1;
  std::string testo;
  // The same state is passed as before and after, so the change of flag is the only reason for the
  // row to go.
  const Stato bolli{"+", kContoCliente3, kPagTrattaBolli, kEuro};
  AggSpeBan::VerifSpeseBolli(
      prova::Variazione("DdtSpese", kA, 70, bolli, bolli, "", err, testo, vb::Variant("S"), vb::Variant("N")));
  EXPECT_EQ(err, 0);
  EXPECT_EQ(Righe(70), "");
  // The bank-charge payment carries no stamp duty, and the reverse.
  const Stato nuovo{"", "", "", ""};
  // The new flag is "S" and the customer is one who is charged, yet no row is due, because the
  // payment has to call for stamp duty as well.
  AggSpeBan::VerifSpeseBolli(prova::Variazione("DdtSpese", kA, 80, nuovo,
                                               {"+", kContoClienteCassaPrev, kPagRibaSpese3, kEuro}, "", err, testo,
                                               vb::Variant(""), vb::Variant("S")));
  AggSpeBan::VerifSpeseBanPag(prova::Variazione("DdtSpese", kA, 80, nuovo,
                                                {"+", kContoClienteCassaPrev, kPagTrattaBolli, kEuro}, "", err, testo));
  // Both calls wrote to document 80, so one empty text covers the two of them.
  EXPECT_EQ(Righe(80), "");
}

}  // namespace
