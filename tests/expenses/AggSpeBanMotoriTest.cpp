// The expense routines' statements on both engines, SQLite and the test
// server: the next row after rows 1, 2 and 5 is 6; the bank charge of
// kind "R" of 2 with 3 instalments is 6, a new payment of 2 instalments
// makes it 4 on the same row; the pension-fund join and the replacement of
// one code by another.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/Globali.h"
#include "expenses/AggSpeBan.h"
#include "expenses/VariazioneSpese.h"
#include "platform/dati/GestRecordset.h"
#include "support/DittaSuMotore.h"

namespace {

using namespace dati::demo;

// Runs the same expense calls once for each engine and compares the document's rows, read back as
// one short text, with what is expected. The calls on AggSpeBan are given a table name, a year and
// a document number but no database, so SetUp puts the open connection in the globals first. Rows
// are seeded by plain SQL, changed by the routines and read again. Inside a test the steps share
// one document, so each expected text depends on the steps before it.
class SpeseSuMotore : public prova::DittaSuMotore {
 protected:
  SpeseSuMotore() : prova::DittaSuMotore("spesemotori") {}
  void SetUp() override {
    prova::DittaSuMotore::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be tested
    // here, or the lines below would go on to open a company for a test that will not run.
    if (IsSkipped()) return;
    AzzeraGlobali();
    AggSpeBan::AzzeraStato();
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = Apri(*db_);
    // The globals and the fixture share the same database object, so rows written by Riga are in
    // the company that the routines work on.
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
  }
  // The test framework calls this even when SetUp stopped at the skip, so it must not count on db_
  // or conn_ being set.
  void TearDown() override {
    AggSpeBan::AzzeraStato();
    AzzeraGlobali();
  }
  // Amount 1 and VAT "22" are fixed, so a seeded row is told from those added later by its code
  // and amount. The code goes into the SQL text as it is and must hold no quote.
  void Riga(int32_t numRif, int riga, const std::string& spesa) {
    db_->EseguiSql(conn_,
                   "Insert Into DdtSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin, ImportoMax, "
                   "Percentuale, SoggRitAcc) Values (2026, " +
                       std::to_string(numRif) + ", " + std::to_string(riga) + ", '" + spesa +
                       "', '22', 1, 0, 0, 0, 'N')");
  }
  std::string Righe(int32_t numRif) {
    dati::GestRecordset rs;
    // The returned key names the open recordset in every later call, down to the one that closes
    // it.
    const std::string k = rs.ApriRecordset(
        *db_, conn_, "", "Select * from DdtSpese Where Anno = 2026 And NumRif = " + std::to_string(numRif) + " Order By Riga");
    std::string out;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      char buf[120];
      std::snprintf(buf, sizeof buf, "%ld:%s:%.2f;", static_cast<long>(rs.LeggiCampo(k, "Riga").ToLong()),
                    rs.LeggiCampo(k, "Spesa").ToString().c_str(), rs.LeggiCampo(k, "Importo").ToDouble());
      out += buf;
    }
    rs.ChiudiRecordset(k);
    return out;
  }
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
};

TEST_P(SpeseSuMotore, RowNumbersBankChargeAndReplacement) {
  constexpr int32_t kDoc = 90;
  int32_t n = -1;
  // Starting from -1 shows that the 0 for a document with no rows is really written by the call.
  AggSpeBan::CalcUltRiga("DdtSpese", kAnno, kDoc, n);
  EXPECT_EQ(n, 0);
  for (int r : {1, 2, 5}) Riga(kDoc, r, kSpesaTrasporto);
  AggSpeBan::CalcUltRiga("DdtSpese", kAnno, kDoc, n);
  EXPECT_EQ(n + 1, 6);

  int32_t err = -1;
  std::string testo;
  // The values are sign, customer, payment and currency, in that order.
  const prova::StatoSpese tre{"+", kContoClienteCassaPrev, kPagRibaSpese3, kEuro};
  // An empty earlier state stands for a new document: there is no old charge to replace, so 3
  // instalments of 2.00 go in as row 6.
  EXPECT_EQ(AggSpeBan::VerifSpeseBanPag(prova::Variazione("DdtSpese", kAnno, kDoc, {}, tre, "", err, testo))
                .ToLong(),
            0)
      << testo;
  EXPECT_EQ(Righe(kDoc), "1:TRA:1.00;2:TRA:1.00;5:TRA:1.00;6:RIB:6.00;");
  // Both payments lead to the code RIB, so row 6 is rewritten with 2 x 2.00 = 4.00 and no row 7
  // appears.
  EXPECT_EQ(AggSpeBan::VerifSpeseBanPag(prova::Variazione("DdtSpese", kAnno, kDoc, tre,
                                                          {"+", kContoClienteCassaPrev, kPagRibaSpese2, kEuro}, "",
                                                          err, testo))
                .ToLong(),
            0)
      << testo;
  EXPECT_EQ(Righe(kDoc), "1:TRA:1.00;2:TRA:1.00;5:TRA:1.00;6:RIB:4.00;");

  EXPECT_FALSE(AggSpeBan::EsisteCassaPrev("DdtSpese", kAnno, kDoc).ToBool());
  // Here -1 means that rows were changed; a failure would give a positive number.
  EXPECT_EQ(AggSpeBan::SostSpesaDoc("DdtSpese", kAnno, kDoc, "", kSpesaCassaPrev, "+", "+", kEuro, "", err, testo)
                .ToLong(),
            -1)
      << testo;
  EXPECT_TRUE(AggSpeBan::EsisteCassaPrev("DdtSpese", kAnno, kDoc).ToBool());
  EXPECT_EQ(AggSpeBan::SostSpesaDoc("DdtSpese", kAnno, kDoc, kSpesaCassaPrev, "", "+", "+", kEuro, "", err, testo)
                .ToLong(),
            -1);
  // With the new code empty, the pension-fund row is taken away and nothing replaces it.
  EXPECT_EQ(Righe(kDoc), "1:TRA:1.00;2:TRA:1.00;5:TRA:1.00;6:RIB:4.00;");
  bool piede = false;
  EXPECT_EQ(AggSpeBan::InsSpeseStandard("DdtSpese", kAnno, kDoc, "+", kEuro, "", piede, err, testo).ToLong(), 0)
      << testo;
  EXPECT_TRUE(piede);
  // The highest row is 6 again after that removal, so the standard expense takes 7.
  EXPECT_EQ(Righe(kDoc), "1:TRA:1.00;2:TRA:1.00;5:TRA:1.00;6:RIB:4.00;7:STD:1.50;");
}

// A master row with no bounds (Null minimum and maximum) still gives its
// rows: the standard expense and the stamp duty are added, their bounds
// copied as they stand.
TEST_P(SpeseSuMotore, NullBoundsInTheMasterAddTheRowAll) {
  // There is no Where, so every expense loses its bounds, in the euro columns and in the lire ones
  // alike.
  db_->EseguiSql(conn_, "Update Spese Set ImportoMin = Null, ImportoMax = Null, ImportoMinLire = Null,"
                        " ImportoMaxLire = Null");
  constexpr int32_t kDoc = 91;
  int32_t err = -1;
  std::string testo;
  bool piede = false;
  EXPECT_EQ(AggSpeBan::InsSpeseStandard("DdtSpese", kAnno, kDoc, "+", kEuro, "", piede, err, testo).ToLong(), 0)
      << testo;
  EXPECT_EQ(err, 0) << testo;
  EXPECT_TRUE(piede);
  EXPECT_EQ(Righe(kDoc), "1:STD:1.50;");
  // Both flags are given, so the new "S" asks for the stamp duty whatever the customer's own
  // setting.
  EXPECT_EQ(AggSpeBan::VerifSpeseBolli(prova::Variazione("DdtSpese", kAnno, kDoc, {},
                                                         {"+", kContoCliente3, kPagTrattaBolli, kEuro}, "", err,
                                                         testo, vb::Variant(""), vb::Variant("S")))
                .ToLong(),
            0)
      << testo;
  EXPECT_EQ(Righe(kDoc), std::string("1:STD:1.50;2:") + kSpesaBolli + ":0.00;");
  dati::GestRecordset rs;
  // Righe leaves the bounds out, so they are counted in SQL. A bound stored as 0 would not match
  // Is Null, and 2 means that both added rows kept both Nulls.
  const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                         "Select Count(*) As V From DdtSpese Where Anno = 2026 And NumRif = 91"
                                         " And ImportoMin Is Null And ImportoMax Is Null");
  EXPECT_EQ(rs.LeggiCampo(k, "V").ToLong(), 2);
  rs.ChiudiRecordset(k);
}

INSTANTIATE_TEST_SUITE_P(Motori, SpeseSuMotore,
                         ::testing::Values(prova::Motore::SQLite, prova::Motore::Server),
                         [](const auto& i) { return i.param == prova::Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
