// The printed number of a first print, on a SQLite file and on the test
// server: the next of the numerator (NumerDdt) of the DDT's prefix and of
// the year of the date it is printed with, the numerator moving with it;
// a new year's first print, two prefixes, a stale numerator, a restored
// DDT, a print that fails, and eight print programs at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/Processi.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using prova::Motore;

class NumeratoreStampa : public prova::DittaSuMotore {
 protected:
  NumeratoreStampa() : DittaSuMotore("numeratore", false) {}

  void SetUp() override {
    DittaSuMotore::SetUp();
    if (IsSkipped()) return;
    chiave_ = Apri(db_);
  }

  void Sql(const std::string& s) { db_.EseguiSql(chiave_, s); }

  void Ddt(int anno, long numRif, const std::string& prefisso = "") {
    Sql("Insert into DdtTest (Anno, NumRif, Stato, NumDoc, PreDoc, RagSoc, TotMerce, TotIva, TotDocum) Values (" +
        std::to_string(anno) + ", " + std::to_string(numRif) + ", '', 0, " +
        (prefisso.empty() ? std::string("Null") : "'" + prefisso + "'") + ", 'Bianchi Ferramenta S.r.l.', 120, 26.4, 146.4)");
  }

  std::string Valore(const std::string& sql, const std::string& campo = "V") {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, chiave_, "", sql);
    std::string v = "<nessuna riga>";
    if (!rs.NessunRecord(k)) {
      const vb::Variant x = rs.LeggiCampo(k, campo);
      v = x.IsNull() || x.IsEmpty() ? std::string() : x.ToString();
    }
    rs.ChiudiRecordset(k);
    return v;
  }

  // The numerator's row of a series: "number data", or "<nessuna riga>".
  std::string Numeratore(int anno, const std::string& prefisso = "") {
    const std::string dove = " from NumerDdt Where Anno = " + std::to_string(anno) + " And Prefisso = '" + prefisso + "'";
    const std::string n = Valore("Select Numero as V" + dove);
    return n == "<nessuna riga>" ? n : n + " " + Valore("Select Data as V" + dove);
  }
  static std::string Giorno(int a, int m, int g) { return vb::Variant(vb::Date::FromYmd(a, m, g)).ToString(); }

  // The printed number and date of a DDT, "number date".
  std::string Stampato(int anno, long numRif) {
    const std::string dove = " from DdtTest Where Anno = " + std::to_string(anno) + " And NumRif = " + std::to_string(numRif);
    return Valore("Select NumDoc as V" + dove) + " " + Valore("Select DataDoc as V" + dove);
  }

  long Stampa(int anno, long numRif, const vb::Date& data) {
    return stampaddt::NumeraDdt(db_, chiave_, anno, numRif, data);
  }

  dati::GestDatabase db_;
  std::string chiave_;
  const vb::Date fineAnno_ = vb::Date::FromYmd(2026, 12, 31), capodanno_ = vb::Date::FromYmd(2027, 1, 1);
};

}  // namespace

// The working date moves into a new year: DDTs of both years printed on
// its first day are numbers 1, 2, 3 of that year, in its numerator's row,
// made by the first of them; last year's numerator stays as it was.
TEST_P(NumeratoreStampa, ADdtPrintedInANewYearTakesThatYearsNextNumberWhateverItsOwnYear) {
  Ddt(2026, 3);
  Ddt(2026, 4);
  Ddt(2026, 5);
  Ddt(2027, 1);
  EXPECT_EQ(Stampa(2026, 3, fineAnno_), 1);
  EXPECT_EQ(Numeratore(2026), "1 " + Giorno(2026, 12, 31));
  EXPECT_EQ(Numeratore(2027), "<nessuna riga>");
  EXPECT_EQ(Stampa(2027, 1, capodanno_), 1);
  EXPECT_EQ(Stampa(2026, 4, capodanno_), 2);
  EXPECT_EQ(Stampa(2026, 5, capodanno_), 3);
  EXPECT_EQ(Stampato(2026, 4), "2 " + Giorno(2027, 1, 1));
  EXPECT_EQ(Numeratore(2027), "3 " + Giorno(2027, 1, 1));
  EXPECT_EQ(Numeratore(2026), "1 " + Giorno(2026, 12, 31));
  // Printed again, each keeps its number; nothing moves.
  EXPECT_EQ(Stampa(2026, 4, capodanno_), 2);
  EXPECT_EQ(Numeratore(2027), "3 " + Giorno(2027, 1, 1));
  EXPECT_EQ(Valore("Select Count(*) as V from LockGest"), "0");
}

// A prefix is a series of its own: its own numerator row and numbers.
TEST_P(NumeratoreStampa, TwoPrefixesAreTwoSeries) {
  for (long n = 1; n <= 5; ++n) Ddt(2026, n, n % 2 == 0 ? "A" : "");
  Sql("Insert into NumerDdt (Anno, Prefisso, Numero, Data) Values (2026, 'A', 40, '2026-12-01')");
  const struct {
    long numRif;
    long atteso;
  } casi[] = {{1, 1}, {2, 41}, {3, 2}, {4, 42}, {5, 3}};
  for (const auto& c : casi) EXPECT_EQ(Stampa(2026, c.numRif, fineAnno_), c.atteso) << c.numRif;
  EXPECT_EQ(Numeratore(2026), "3 " + Giorno(2026, 12, 31));
  EXPECT_EQ(Numeratore(2026, "A"), "42 " + Giorno(2026, 12, 31));
  // The PDF of a prefixed number is named by its year, prefix and number.
  stampa::OpzioniStampa o;
  EXPECT_EQ(stampaddt::FilePdf(o, "/s", {2026, 2}, 41, false, 2026, "A"), "/s/DDT_2026_A_41.pdf");
  EXPECT_EQ(stampaddt::FilePdf(o, "/s", {2026, 4}, 2, false, 2027), "/s/DDT_2027_2.pdf");
  EXPECT_EQ(stampaddt::FilePdf(o, "/s", {2026, 4}, 0, false, 2027), "/s/DDT_2026_Rif4.pdf");
}

// Numbers other DDTs of the series already hold are never given again: a
// series without its row starts after the highest its DDTs hold (printed
// before the numerator was kept), and a row behind a number typed by hand
// is taken past it. A DDT numbered without a date counts in its own year.
TEST_P(NumeratoreStampa, NumbersOtherDdtsHoldAreNotGivenAgain) {
  for (long n = 1; n <= 4; ++n) Ddt(2026, n);
  Sql("Update DdtTest Set Stato = 'S', NumDoc = 906, DataDoc = '2027-01-01' Where Anno = 2026 And NumRif = 1");
  Sql("Update DdtTest Set Stato = 'S', NumDoc = 7 Where Anno = 2026 And NumRif = 2");
  EXPECT_EQ(Stampa(2026, 3, capodanno_), 907);
  EXPECT_EQ(Numeratore(2027), "907 " + Giorno(2027, 1, 1));
  EXPECT_EQ(Stampa(2026, 4, fineAnno_), 8);
  Ddt(2026, 5);
  Ddt(2026, 6);
  Sql("Update DdtTest Set NumDoc = 9, DataDoc = '2026-12-31' Where Anno = 2026 And NumRif = 5");
  Sql("Update DdtTest Set Stato = 'S', NumDoc = 10, DataDoc = '2026-12-31' Where Anno = 2026 And NumRif = 6");
  Ddt(2026, 7);
  EXPECT_EQ(Stampa(2026, 7, fineAnno_), 11);
  EXPECT_EQ(Numeratore(2026), "11 " + Giorno(2026, 12, 31));
}

// A DDT restored to the editable state keeps its number and date when
// printed again; a numerator behind that number is brought up to it.
TEST_P(NumeratoreStampa, ARestoredDdtKeepsItsNumberAndBringsTheNumeratorUpToIt) {
  Ddt(2026, 1);
  Ddt(2026, 2);
  Sql("Update DdtTest Set NumDoc = 6, DataDoc = '2026-12-20' Where Anno = 2026 And NumRif = 1");
  Sql("Insert into NumerDdt (Anno, Prefisso, Numero, Data) Values (2026, '', 4, '2026-12-10')");
  EXPECT_EQ(Stampa(2026, 1, capodanno_), 6);
  EXPECT_EQ(Stampato(2026, 1), "6 " + Giorno(2026, 12, 20));
  EXPECT_EQ(Numeratore(2026), "6 " + Giorno(2026, 12, 20));
  EXPECT_EQ(Numeratore(2027), "<nessuna riga>");
  EXPECT_EQ(Stampa(2026, 2, fineAnno_), 7);
}

// A first print that fails (its PDF not written) gives its number back:
// neither the DDT nor the numerator keep it.
TEST_P(NumeratoreStampa, AFailedPrintGivesItsNumberBack) {
  Ddt(2026, 1);
  Ddt(2026, 2);
  Sql("Insert into NumerDdt (Anno, Prefisso, Numero, Data) Values (2027, '', 4, '2027-01-01')");
  stampa::OpzioniStampa o;
  const auto e = stampaddt::StampaRichiesta(db_, chiave_, "mario", "DDTW1", 1, capodanno_, o, dir_.Percorso("manca"),
                                            {2026, 1}, false);
  EXPECT_EQ(e.motivo, stampaddt::Motivo::Pdf);
  EXPECT_EQ(Numeratore(2027), "4 " + Giorno(2027, 1, 1));
  EXPECT_EQ(Stampato(2026, 1), "0 ");
  const auto f = stampaddt::StampaRichiesta(db_, chiave_, "mario", "DDTW1", 1, capodanno_, o, dir_.Percorso(""),
                                            {2026, 2}, false);
  ASSERT_EQ(f.errore, "");
  EXPECT_EQ(f.numero, 5);
  EXPECT_EQ(f.filePdf, dir_.Percorso("") + "/DDT_2027_5.pdf");
}

// A computer's clock set back: a first print dated before the series'
// last number, or before the DDT's own date, is refused in words naming
// that number or date; nothing is stored (DDT, numerator, movement, locks,
// PDF) and the request stays queued, to print once the date is right. The
// last number's own date, and the DDT's, print; a new year starts its own
// series, and a series without its numerator's row goes by its DDTs.
TEST_P(NumeratoreStampa, APrintDatedBeforeItsSeriesOrItsDdtIsRefusedAndStoresNothing) {
  Sql("Insert into NumerDdt (Anno, Prefisso, Numero, Data) Values (2026, '', 2, '2026-11-20')");
  Sql("Insert into NumerDdt (Anno, Prefisso, Numero, Data) Values (2026, 'A', 40, '2026-12-10')");
  const struct {
    long numRif;
    const char* dataRif;
    const char* prefisso;
  } ddt[] = {{2, "2026-11-20", ""},   {3, "2026-12-05", ""}, {4, "2026-11-20", ""}, {5, "2026-12-20", ""},
             {6, "2026-12-28", ""},   {7, "2026-12-01", "A"}, {8, "2026-12-01", "B"}, {9, "2026-12-01", "B"}};
  for (const auto& d : ddt) {
    Ddt(2026, d.numRif, d.prefisso);
    Sql("Update DdtTest Set DataRif = '" + std::string(d.dataRif) + "' Where Anno = 2026 And NumRif = " +
        std::to_string(d.numRif));
    Sql("Insert Into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values ('mario', 'DDTW1', 2026, " +
        std::to_string(d.numRif) + ", 'S')");
  }
  // Number 2 printed on 20/11; B/9 typed by hand on 15/12, its series
  // without a numerator's row.
  Sql("Update DdtTest Set Stato = 'S', NumDoc = 2, DataDoc = '2026-11-20' Where Anno = 2026 And NumRif = 2");
  Sql("Update DdtTest Set Stato = 'S', NumDoc = 9, DataDoc = '2026-12-15' Where Anno = 2026 And NumRif = 8");
  ::mkdir(dir_.Percorso("pdf").c_str(), 0777);

  const char* kSerie = "La data di stampa %1 è precedente a quella dell'ultimo DDT stampato, il numero %2 del %3";
  const char* kDdt = "La data di stampa %1 è precedente alla data di riferimento del DDT, %2.";
  auto testo = [](std::string t, std::vector<std::string> parti) {
    for (size_t i = 0; i < parti.size(); ++i) {
      const std::string segno = "%" + std::to_string(i + 1);
      t.replace(t.find(segno), segno.size(), parti[i]);
    }
    return t;
  };
  const struct {
    long numRif;
    vb::Date data;
    std::string rifiuto;  // "" when printed
    long numero;
  } casi[] = {
      // The clock: behind both number 2 and the DDT's own date.
      {3, vb::Date::FromYmd(2026, 11, 1), testo(kSerie, {"01/11/2026", "2", "20/11/2026"}), 0},
      {3, vb::Date::FromYmd(2026, 11, 25), testo(kDdt, {"25/11/2026", "05/12/2026"}), 0},
      {3, vb::Date::FromYmd(2026, 12, 4), testo(kDdt, {"04/12/2026", "05/12/2026"}), 0},
      {3, vb::Date::FromYmd(2026, 12, 5), "", 3},
      {4, vb::Date::FromYmd(2026, 12, 4), testo(kSerie, {"04/12/2026", "3", "05/12/2026"}), 0},
      {4, vb::Date::FromYmd(2026, 12, 5), "", 4},
      {7, vb::Date::FromYmd(2026, 12, 6), testo(kSerie, {"06/12/2026", "A/40", "10/12/2026"}), 0},
      {9, vb::Date::FromYmd(2026, 12, 10), testo(kSerie, {"10/12/2026", "B/9", "15/12/2026"}), 0},
      // The year's first print, whatever last year's dates; last year's
      // series goes on by its own.
      {5, capodanno_, "", 1},
      {6, fineAnno_, "", 5},
      {9, vb::Date::FromYmd(2026, 12, 15), "", 10},
  };
  stampa::OpzioniStampa o;
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.numRif) + " il " + c.data.ToDateText());
    auto fotografia = [&] {
      return Numeratore(2026) + " | " + Numeratore(2026, "A") + " | " + Numeratore(2026, "B") + " | " +
             Numeratore(2027) + " | " + Stampato(2026, c.numRif) + " | " +
             Valore("Select Stato as V from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(c.numRif)) +
             " | " + Valore("Select Count(*) as V from MovMagTes") + " | " +
             Valore("Select Count(*) as V from LockGest");
    };
    const std::string prima = fotografia();
    const std::string coda =
        "Select Count(*) as V from DocDaElab Where Utente = 'mario' And NumReg = " + std::to_string(c.numRif);
    const auto e = stampaddt::StampaRichiesta(db_, chiave_, "mario", "DDTW1", 1, c.data, o, dir_.Percorso("pdf"),
                                              {2026, c.numRif}, false);
    if (c.rifiuto.empty()) {
      EXPECT_EQ(e.errore, "");
      EXPECT_EQ(e.numero, c.numero);
      EXPECT_EQ(Stampato(2026, c.numRif), std::to_string(c.numero) + " " + vb::Variant(c.data).ToString());
      EXPECT_EQ(Valore(coda), "0");
      continue;
    }
    EXPECT_EQ(e.motivo, stampaddt::Motivo::Data);
    EXPECT_EQ(e.numero, 0);
    EXPECT_EQ(e.errore.rfind(c.rifiuto, 0), 0u) << e.errore;
    EXPECT_NE(e.errore.find("Il DDT non è stato numerato e nulla è stato salvato."), std::string::npos) << e.errore;
    const std::string m = stampaddt::MessaggioStampaFallita({2026, c.numRif}, e);
    EXPECT_NE(m.find("Controllare la data di lavoro del menu"), std::string::npos) << m;
    EXPECT_NE(m.find("La richiesta resta in coda."), std::string::npos) << m;
    EXPECT_EQ(fotografia(), prima);
    EXPECT_EQ(Valore(coda), "1");
    EXPECT_TRUE(e.filePdf.empty() || ::access(e.filePdf.c_str(), F_OK) != 0) << e.filePdf;
  }
  EXPECT_EQ(Numeratore(2026), "5 " + Giorno(2026, 12, 31));
  EXPECT_EQ(Numeratore(2026, "B"), "10 " + Giorno(2026, 12, 15));
  EXPECT_EQ(Numeratore(2027), "1 " + Giorno(2027, 1, 1));
  // Numbered by itself, the same refusal: error 5 with the same words.
  try {
    Stampa(2026, 7, vb::Date::FromYmd(2026, 12, 9));
    ADD_FAILURE() << "numerato il 09/12/2026 dopo A/40 del 10/12/2026";
  } catch (const vb::Errore& err) {
    EXPECT_EQ(err.Number(), 5);
    EXPECT_EQ(err.Description().rfind(testo(kSerie, {"09/12/2026", "A/40", "10/12/2026"}), 0), 0u)
        << err.Description();
  }
  EXPECT_EQ(Numeratore(2026, "A"), "40 " + Giorno(2026, 12, 10));
  EXPECT_EQ(Stampato(2026, 7), "0 ");
  EXPECT_EQ(Valore("Select Count(*) as V from LockGest"), "0");
}

// Eight print programs at once, each printing its own user's queue: DDTs
// of two reference years and two prefixes, all printed on the first day
// of a new year whose numerator has no rows yet. One program cannot write
// its PDFs: its DDTs stay unnumbered. Each series then runs 1..n, without
// a number twice nor a gap, and its numerator holds n.
TEST_P(NumeratoreStampa, EightPrintProgramsAtOnceGiveEachNumberOnceAndLeaveNoGap) {
  constexpr int kProgrammi = 8, kPerProgramma = 4;
  constexpr long kTotale = kProgrammi * kPerProgramma;
  for (long i = 1; i <= kTotale; ++i) {
    // Every program has DDTs of both years and both prefixes.
    const int anno = i % 3 == 0 ? 2027 : 2026;
    Ddt(anno, i, (i - 1) / kProgrammi % 2 == 1 ? "A" : "");
    Sql("Insert Into DocDaElab (Utente, Programma, Anno, NumReg, Comando) Values ('utente" +
        std::to_string((i - 1) % kProgrammi) + "', 'DDTW1', " + std::to_string(anno) + ", " + std::to_string(i) +
        ", 'S')");
  }
  ::mkdir(dir_.Percorso("pdf").c_str(), 0777);
  std::vector<pid_t> figli;
  for (int p = 0; p < kProgrammi; ++p) {
    figli.push_back(prova::Figlio([&, p] {
      dati::GestDatabase db;
      const std::string k = Apri(db);
      const std::string utente = "utente" + std::to_string(p);
      // The last program's folder is not there.
      const std::string cartella = dir_.Percorso(p == kProgrammi - 1 ? "manca" : "pdf");
      std::ofstream errori(dir_.Percorso(utente + ".err"));
      int esito = 0;
      stampa::OpzioniStampa o;
      for (const auto& r : stampaddt::LeggiCoda(db, k, utente, "DDTW1")) {
        const auto e = stampaddt::StampaRichiesta(db, k, utente, "DDTW1", 1, capodanno_, o, cartella, r, true);
        const bool atteso = p == kProgrammi - 1 ? e.motivo == stampaddt::Motivo::Pdf && e.numero == 0
                                                : e.errore.empty() && !e.altrove && e.numero > 0;
        if (!atteso) {
          ++esito;
          errori << r.anno << "/" << r.numRif << ": " << stampaddt::MessaggioStampaFallita(r, e) << "\n";
        }
      }
      return esito;
    }));
  }
  for (int p = 0; p < kProgrammi; ++p) {
    const int esito = prova::Attendi(figli[p]);
    std::stringstream errori;
    errori << std::ifstream(dir_.Percorso("utente" + std::to_string(p) + ".err")).rdbuf();
    EXPECT_EQ(esito, 0) << errori.str();
  }
  for (const std::string prefisso : {"", "A"}) {
    SCOPED_TRACE("prefisso '" + prefisso + "'");
    const std::string serie = " from DdtTest Where Stato = 'S' And " +
                              (prefisso.empty() ? std::string("PreDoc Is Null") : "PreDoc = '" + prefisso + "'");
    // Half the DDTs of each prefix, less the failing program's.
    const long stampati = kTotale / 2 - kPerProgramma / 2;
    EXPECT_EQ(Valore("Select Count(*) as V" + serie), std::to_string(stampati));
    EXPECT_EQ(Valore("Select Count(Distinct NumDoc) as V" + serie), std::to_string(stampati));
    EXPECT_EQ(Valore("Select Min(NumDoc) as V" + serie), "1");
    EXPECT_EQ(Valore("Select Max(NumDoc) as V" + serie), std::to_string(stampati));
    EXPECT_EQ(Valore("Select Count(*) as V" + serie + " And year(DataDoc) = 2027"), std::to_string(stampati));
    EXPECT_EQ(Numeratore(2027, prefisso), std::to_string(stampati) + " " + Giorno(2027, 1, 1));
  }
  EXPECT_EQ(Valore("Select Count(*) as V from DdtTest Where NumDoc > 0 And NumRif In (8, 16, 24, 32)"), "0");
  EXPECT_EQ(Valore("Select Count(*) as V from NumerDdt"), "2");
  EXPECT_EQ(Valore("Select Count(*) as V from LockGest"), "0");
  EXPECT_EQ(Valore("Select Count(*) as V from DocDaElab"), std::to_string(kPerProgramma));
}

INSTANTIATE_TEST_SUITE_P(Motori, NumeratoreStampa, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);
