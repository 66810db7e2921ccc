// The DDT print program's own work, on a SQLite file and on the test
// server: the printed number of a first print, a reprint keeping it, two
// print programs numbering at once, and a queued DDT printed to PDF.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/Pdf.h"
#include "support/Processi.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using prova::Motore;

class StampaProgramma : public prova::DittaSuMotore {
 protected:
  // The whole company schema, the tables the DDT does not use empty: the
  // print reads them as tables without rows.
  StampaProgramma() : DittaSuMotore("stampaddt", false) {}

  void SetUp() override {
    DittaSuMotore::SetUp();
    if (IsSkipped()) return;
    chiave_ = Apri(db_);
  }

  void Ddt(long numRif, const std::string& stato = "", long numDoc = 0) {
    db_.EseguiSql(chiave_, "Insert into DdtTest (Anno, NumRif, Stato, NumDoc, RagSoc, TotMerce, TotIva, "
                           "TotDocum) Values (2026, " +
                               std::to_string(numRif) + ", '" + stato + "', " + std::to_string(numDoc) +
                               ", 'Bianchi Ferramenta S.r.l.', 120, 26.4, 146.4)");
  }

  std::string Valore(const std::string& sql, const std::string& campo) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, chiave_, "", sql);
    const std::string v = rs.NessunRecord(k) ? std::string("<nessuna riga>") : rs.LeggiCampo(k, campo).ToString();
    rs.ChiudiRecordset(k);
    return v;
  }

  dati::GestDatabase db_;
  std::string chiave_;
  const vb::Date oggi_ = vb::Date::FromYmd(2026, 12, 10);
};

}  // namespace

TEST_P(StampaProgramma, AFirstPrintIsNumberedAfterTheHighestAndAReprintKeepsItsNumber) {
  Ddt(1);
  Ddt(2);
  Ddt(3, "S", 7);
  EXPECT_EQ(stampaddt::NumeraDdt(db_, chiave_, 2026, 1, oggi_), 8);
  EXPECT_EQ(Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = 1", "Stato"), "S");
  EXPECT_EQ(Valore("Select DataDoc from DdtTest Where Anno = 2026 AND NumRif = 1", "DataDoc"), vb::Variant(oggi_).ToString());
  // Printed again: the same number; a DDT printed before keeps its own.
  EXPECT_EQ(stampaddt::NumeraDdt(db_, chiave_, 2026, 1, oggi_), 8);
  EXPECT_EQ(stampaddt::NumeraDdt(db_, chiave_, 2026, 3, oggi_), 7);
  EXPECT_EQ(stampaddt::NumeraDdt(db_, chiave_, 2026, 2, oggi_), 9);
  // The claims are gone once the numbers are given.
  EXPECT_EQ(Valore("Select Count(*) as N from LockGest", "N"), "0");
  try {
    stampaddt::NumeraDdt(db_, chiave_, 2026, 99, oggi_);
    ADD_FAILURE() << "un DDT che non c'è non ha numero";
  } catch (const vb::Errore& e) {
    EXPECT_EQ(e.Number(), dati::ErrNessunRecordCorrente);
  }
}

TEST_P(StampaProgramma, AClaimedNumberIsSkipped) {
  Ddt(1);
  // Another print program holds number 1 and has not yet written it.
  db_.EseguiSql(chiave_, "Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato) Values ('N', 2026, 1, 'x', 'S')");
  EXPECT_EQ(stampaddt::NumeraDdt(db_, chiave_, 2026, 1, oggi_), 2);
  EXPECT_EQ(Valore("Select Count(*) as N from LockGest", "N"), "1");
}

TEST_P(StampaProgramma, TwoPrintProgramsAtOnceGiveDistinctNumbers) {
  constexpr int kPerFiglio = 15;
  for (long i = 1; i <= 2 * kPerFiglio; ++i) Ddt(i);
  pid_t figli[2];
  for (int f = 0; f < 2; ++f) {
    figli[f] = prova::Figlio([&, f] {
      dati::GestDatabase db;
      const std::string k = Apri(db);
      // Interleaved: each takes every other DDT.
      for (long i = 1 + f; i <= 2 * kPerFiglio; i += 2) stampaddt::NumeraDdt(db, k, 2026, i, oggi_);
      return 0;
    });
  }
  for (pid_t p : figli) EXPECT_EQ(prova::Attendi(p), 0);
  EXPECT_EQ(Valore("Select Count(Distinct NumDoc) as N from DdtTest Where Stato = 'S'", "N"),
            std::to_string(2 * kPerFiglio));
  EXPECT_EQ(Valore("Select Max(NumDoc) as N from DdtTest", "N"), std::to_string(2 * kPerFiglio));
  EXPECT_EQ(Valore("Select Count(*) as N from LockGest", "N"), "0");
}

TEST_P(StampaProgramma, AQueuedDdtIsPrintedToPdfNumberedAndTakenOffTheQueue) {
  Ddt(4);
  db_.EseguiSql(chiave_,
                "Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, Articolo, Descrizione, UM, Qta, ValUnitario, "
                "ValTotale, Iva) Values (2026, 4, 1, 1, 'LAMPLED8', 'Lampada LED 8 W', 'PZ', 10, 12, 120, '22')");
  db_.EseguiSql(chiave_, "Insert into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values "
                         "('mario', 'DDTW1', 2026, 4, 'S')");
  db_.EseguiSql(chiave_, "Insert into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values "
                         "('anna', 'DDTW1', 2026, 4, 'S')");
  const auto coda = stampaddt::LeggiCoda(db_, chiave_, "mario", "DDTW1");
  ASSERT_EQ(coda.size(), 1u);
  stampa::OpzioniStampa o;
  const auto e = stampaddt::StampaRichiesta(db_, chiave_, "mario", "DDTW1", 1, oggi_, o, dir_.Percorso(""), coda[0],
                                            false);
  ASSERT_EQ(e.errore, "");
  EXPECT_EQ(e.numero, 1);
  const std::string testo = prova::TestoPdf(e.filePdf);
  EXPECT_NE(testo.find("Lampada LED 8 W"), std::string::npos) << testo;
  EXPECT_NE(testo.find("LAMPLED8"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Numero 1 del 10/12/2026"), std::string::npos) << testo;
  EXPECT_NE(testo.find("146,40"), std::string::npos) << testo;
  // Only this user's row is gone.
  EXPECT_EQ(Valore("Select Count(*) as N from DocDaElab", "N"), "1");
  EXPECT_EQ(Valore("Select Utente from DocDaElab", "Utente"), "anna");
}

// A destination stored with a line break in its name (pasted before the
// boxes took line breaks out) and no address: printed on one line, as the
// box showed it, in its own box.
TEST_P(StampaProgramma, ADestinationNamedWithALineBreakAndNoAddressIsPrinted) {
  Ddt(4);
  db_.EseguiSql(chiave_, "Update DdtTest Set RagSoc = 'Cantiere Nord\nScala B', RagSoc2 = Null, IndirizzoSped = Null, "
                         "LocalitaSped = Null, IndSped = Null Where Anno = 2026 And NumRif = 4");
  ASSERT_NE(Valore("Select RagSoc from DdtTest Where NumRif = 4", "RagSoc").find('\n'), std::string::npos);
  db_.EseguiSql(chiave_, "Insert into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values "
                         "('mario', 'DDTW1', 2026, 4, 'S')");
  const auto coda = stampaddt::LeggiCoda(db_, chiave_, "mario", "DDTW1");
  ASSERT_EQ(coda.size(), 1u);
  stampa::OpzioniStampa o;
  const auto e = stampaddt::StampaRichiesta(db_, chiave_, "mario", "DDTW1", 1, oggi_, o, dir_.Percorso(""), coda[0],
                                            false);
  ASSERT_EQ(e.errore, "");
  const std::string testo = prova::TestoPdf(e.filePdf);
  EXPECT_NE(testo.find("Luogo di destinazione"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Cantiere Nord Scala B"), std::string::npos) << testo;
}

INSTANTIATE_TEST_SUITE_P(Motori, StampaProgramma, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });
