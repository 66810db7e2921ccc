// The footer of one large DDT: 2,000 lines over 10 VAT codes and 3 sales
// accounts (with discount chains and cost centres), 20 expense rows (fixed,
// percentage, discountable, apportioned, a pension fund), a payment
// discount and bank-receipt stamps, on a SQLite company file.
//
// It times the whole footer, then the same SELECTs the footer issued, run
// bare through the data layer (opened and walked row by row), in the same
// process, turns alternated, and prints the medians and their ratio: the
// footer's own arithmetic is the difference. On a SQLite file and, when
// DDT_PG_CONNECT names the test server, on PostgreSQL.
//
// On the server each footer is also weighed against the server's own time
// for its statements (its statement log, TempoServer.h): fails above twice.
// With `scale`, the company around the DDT is grown first (at 1, 100,000
// DDTs of 20 lines).
//
//   bench_piede [runs] [scale]       (default 30, 0)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "common/Globali.h"
#include "fiscal/scCalcPiedeFat.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"

namespace {

using V = vb::Variant;
using Orologio = std::chrono::steady_clock;

constexpr int kRighe = 2000;
constexpr int kSpese = 20;
constexpr int16_t kAnno = 2026;
constexpr double kLimiteServer = 2;  // footer / the server's own time for its statements

using bench::Inseritore;

// Takes whole cents; the raw unit of a Currency is a ten-thousandth, hence the factor 100.
// Cur(7747) is raw 774700, that is 77.47.
vb::Currency Cur(int64_t centesimi) { return vb::Currency::FromRaw(centesimi * 100); }

// Writes the look-up tables, then the DDT numbered 1 of kAnno with its lines and expenses. The
// schema must exist before the first insert. All rows go in under one transaction, so the
// thousands of inserts are not committed one by one. Each Inseritore gets its column names once,
// and the values that follow must keep the same order.
void CreaDocumento(dati::GestDatabase& db, const std::string& k) {
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  auto& m = db.Motore(k);
  m.IniziaTransazione();
  Inseritore(db, k, "Monete", {"Moneta", "Descrizione", "NumDec", "NumDecGest"})({V("Euro"), V("Euro"), V(2), V(3)});
  // codiciIva, aliquote and tipi are read with the same index, so a code added or moved here needs
  // the same change in the other two arrays. For example index 7 gives code N41, rate 0, type 2.
  const char* codiciIva[10] = {"22", "10", "5", "4", "A22", "A10", "E10", "N41", "E15", "FC"};
  const double aliquote[10] = {22, 10, 5, 4, 22, 10, 0, 0, 0, 0};
  const char* tipi[10] = {"1", "1", "1", "1", "1", "1", "3", "2", "4", "1"};
  Inseritore iva(db, k, "TabIva", {"Iva", "Descrizione", "DescrizioneBreve", "Aliquota", "TipoIva", "ApplBolloEse"});
  for (int i = 0; i < 10; ++i)
    iva({V(codiciIva[i]), V(std::string("Iva ") + codiciIva[i]), V(codiciIva[i]), V(aliquote[i]), V(tipi[i]), V("S")});
  Inseritore(db, k, "FattDocumenti", {"FattDocumento", "Descrizione", "Segno"})({V("DDT"), V("Ddt"), V("+")});
  Inseritore(db, k, "PagTipi", {"PagTipo", "TipoEffetto", "AddBolli"})({V("RB"), V("1"), V("S")});
  Inseritore(db, k, "Pagamenti", {"Pagamento", "Descrizione", "PagTipo", "NumScad", "Decorrenza", "Periodicita",
                                  "NumGGMM"})({V("RB3"), V("Ri.Ba. 3"), V("RB"), V(3), V("F"), V("M"), V(1)});
  Inseritore(db, k, "PianoConti", {"Gruppo", "Mastro", "Conto", "Descrizione"})(
      {V("04"), V("01"), V("0012"), V("Cliente")});
  Inseritore(db, k, "TaBolli", {"CodEseBollo", "GruppoBol", "MastroBol", "ContoBol", "MaxNoBollo", "BolloEsente",
                                "Sca1BolRB", "Sca2BolRB", "Sca3BolRB", "Bollo1RB", "Bollo2RB", "Bollo3RB",
                                "Bollo4RB", "Bollo5RB"})(
      {V("E15"), V("60"), V("02"), V("0003"), V(Cur(7747)), V(Cur(200)), V(Cur(10000)), V(Cur(50000)),
       V(Cur(100000)), V(Cur(100)), V(Cur(200)), V(Cur(300)), V(Cur(400)), V(Cur(500))});
  Inseritore spese(db, k, "Spese", {"Spesa", "Descrizione", "TipoAddebito", "AddebitoIva", "Iva", "Gruppo", "Mastro",
                                    "Conto", "RifStampa", "SoggScontoPagam", "CassaPrev"});
  // The remainders mix the cases: s = 1, 6, 11, 16 are of type P, s = 2, 6, 10, 14, 18 are
  // apportioned (R), and S6 is both. Only the last expense, S19, has CassaPrev at S.
  for (int s = 0; s < kSpese; ++s) {
    const char* tipo = s % 5 == 1 ? "P" : "F";
    const char* ripartire = s % 4 == 2 ? "R" : "N";
    spese({V("S" + std::to_string(s)), V("Spesa"), V(tipo), V(ripartire), V("22"), V("60"), V("02"),
           V("000" + std::to_string(s % 3)), V("R" + std::to_string(s % 6)), V(s % 3 == 0 ? "S" : "N"),
           V(s == kSpese - 1 ? "S" : "N")});
  }
  Inseritore(db, k, "DdtTest", {"Anno", "NumRif", "DataRif", "FattDocumento", "GruppoCli", "MastroCli", "ContoCli",
                                "Moneta", "Pagamento", "PrezziIvati", "ScontoPag", "Acconto", "PercRitAcc", "Peso"})(
      {V(kAnno), V(1), V(vb::Date::FromYmd(kAnno, 5, 20)), V("DDT"), V("04"), V("01"), V("0012"), V("Euro"),
       V("RB3"), V("N"), V("2"), V(Cur(10000)), V(0.0), V(350.0)});
  Inseritore righe(db, k, "DdtDett",
                   {"Anno", "NumRif", "RigDet", "RigLiv", "TipoRiga", "Articolo", "Qta", "ValUnitario", "ValTotale",
                    "Iva", "GruppoVen", "MastroVen", "ContoVen", "CentroDiCosto", "Omaggio", "FlScontoPag",
                    "ScontoTot", "SoggRitAcc"});
  // percentuali holds the single discount equal to the chain at the same index. 10+5 leaves 0.90 x
  // 0.95 = 0.855, so 14.5; 20+5+2 leaves 0.80 x 0.95 x 0.98 = 0.7448, so 25.52. Change both arrays
  // together, or the stored totals no longer agree with their chains.
  const char* catene[4] = {"", "10", "10+5", "20+5+2"};
  const double percentuali[4] = {0, 10, 14.5, 25.52};
  // Every property of a line comes from its number, with no random source, so each run and each
  // engine gets the same document. The remainders by 10 and by 3 share no factor, so all 30 pairs
  // of VAT code and sales account occur.
  for (int r = 1; r <= kRighe; ++r) {
    const int64_t prezzo = 100 + (r * 7919) % 50000;  // cents
    const double qta = 1 + r % 7;
    const int c = r % 4;
    const int64_t totale = static_cast<int64_t>(qta * prezzo * (100 - percentuali[c]) / 100 + 0.5);
    righe({V(kAnno), V(1), V(r), V(r), V(r % 50 == 0 ? "D" : "A"), V("ART" + std::to_string(r % 300)), V(qta),
           V(Cur(prezzo)), V(Cur(totale)), V(codiciIva[r % 10]), V("60"), V("01"), V("000" + std::to_string(r % 3)),
           V(r % 5 == 0 ? "CC1" : ""), V(r % 97 == 0 ? "I" : "N"), V(r % 2 ? "S" : "N"), V(catene[c]), V("N")});
  }
  Inseritore righeSpese(db, k, "DdtSpese",
                        {"Anno", "NumRif", "Riga", "Spesa", "Iva", "Importo", "ImportoMin", "ImportoMax",
                         "Percentuale", "SoggRitAcc"});
  // The amounts run from 5.00 (s = 0) to 31.03 (s = 19). Even rows carry VAT code 10 although the
  // expense itself is set to 22. The percentage 1.5 is written on all rows, including those whose
  // expense is of type F.
  for (int s = 0; s < kSpese; ++s)
    righeSpese({V(kAnno), V(1), V(s + 1), V("S" + std::to_string(s)), V(s % 2 ? "22" : "10"),
                V(Cur(500 + s * 137)), V(Cur(0)), V(Cur(0)), V(1.5), V("N")});
  m.ConfermaTransazione();
}

// The company grown around the DDT as bench_cresci grows one (at scale 1,
// 100,000 other DDTs of 20 lines each): copies of the DDT's header and of
// its first 20 lines, made inside the database.
void Cresci(dati::GestDatabase& db, const std::string& k, double scala) {
  namespace cr = bench::crescita;
  const bench::Crescita c = bench::Crescita::Scala(scala);
  auto& m = db.Motore(k);
  m.AzzeraCatalogo();
  // The table of numbers the two copies draw on; it is made before the transaction and dropped
  // after it.
  cr::Numeri(m, c.ddt);
  m.IniziaTransazione();
  // The headers come first because the copy of the lines joins on them. The number n = 1 gives
  // NumRif 2, so the measured DDT keeps number 1 to itself.
  cr::Copia(m, "DdtTest", "DdtTest s, BenchNumeri",
            "s.NumRif = 1 AND BenchNumeri.n <= " + std::to_string(c.ddt), {{"NumRif", "1 + BenchNumeri.n"}});
  // Pairs each header other than the original with the original's first lines, so one statement
  // writes the lines of all the copies. The condition t.NumRif > 1 keeps DDT 1 from receiving its
  // own lines a second time.
  cr::Copia(m, "DdtDett", "DdtTest t, DdtDett s",
            "t.Anno = s.Anno AND t.NumRif > 1 AND s.NumRif = 1 AND s.RigDet <= " + std::to_string(c.righePerDdt),
            {{"NumRif", "t.NumRif"}});
  m.ConfermaTransazione();
  m.Esegui("DROP TABLE BenchNumeri");
  // PostgreSQL plans its queries from table statistics; they are refreshed once the copies are in,
  // so that the timed statements are planned for the grown tables.
  if (cr::Server(m)) m.Esegui("ANALYZE");
  m.AzzeraCatalogo();
}

double Ms(Orologio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and becomes 1 run, so the medians have at least one value
  // to work on. A negative scale becomes 0, which means no growth.
  const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const double scala = argc > 2 ? std::max(0.0, std::atof(argv[2])) : 0;
  bench::SenzaUtente();
  // Runs the whole measurement on one engine. It returns false when the footer reports errors or
  // when the limit against the server's time is passed.
  auto misura = [&](const char* motore, dati::GestDatabase& db, const std::string& k) {
    // Builds a new calculation object at each call, so no turn profits from results kept by the
    // one before; its construction and destruction are part of the time measured.
    auto piede = [&] {
      scCalcPiedeFat p;
      p.osTabTesta = "DdtTest";
      p.osTabDett = "DdtDett";
      p.osTabLiv = "DdtLiv";
      p.osTabSpese = "DdtSpese";
      p.obErrNoDett = false;
      p.CalcPiedeFat({.piAnno = kAnno, .plNumRif = 1, .pvAddBolli = V("S")});
      return p.odTotPagare;
    };
    // The queries of one footer, and a check that it is a good one.
    std::vector<std::string> interrogazioni;
    {
      scCalcPiedeFat p;
      p.osTabTesta = "DdtTest";
      p.osTabDett = "DdtDett";
      p.osTabLiv = "DdtLiv";
      p.osTabSpese = "DdtSpese";
      p.CalcPiedeFat({.piAnno = kAnno, .plNumRif = 1, .pvAddBolli = V("S")});
      // Checked before anything is timed: a footer that stopped on errors would give a meaningless
      // time.
      if (p.oiNumErrori != 0) {
        std::fprintf(stderr, "%s: footer failed: %s\n", motore, p.osErrori.c_str());
        return false;
      }
      // Taken once and replayed at each turn. This holds because the document does not change
      // while it is measured; the list is kept outside the block since p ends with it.
      interrogazioni = p.SqlUltimoCalcolo();
      std::printf("%s: footer: goods %s, taxable %s, VAT %s, expenses %s, stamps %s, to pay %s; %ld VAT keys\n",
                  motore, p.odTotMerce.ToString().c_str(), p.odTotImponibile.ToString().c_str(),
                  p.odTotIva.ToString().c_str(), p.odTotSpese.ToString().c_str(), p.odTotBolli.ToString().c_str(),
                  p.odTotPagare.ToString().c_str(), p.ogIve.ocCollIva.Count());
    }
    // Reads each field of each row, so the cost of fetching the values is counted and not just
    // that of opening the query. The count of non-null fields gives the reading a result.
    auto soloSelect = [&] {
      dati::GestRecordset rs;
      long campi = 0;
      for (const auto& sql : interrogazioni) {
        const std::string kr = rs.ApriRecordset(db, k, "", sql);
        dati::Recordset& r = rs.RecordsetDao(kr);
        for (; !rs.FineRec(kr); rs.ProssimoRec(kr))
          for (int i = 0; i < r.NumCampi(); ++i) campi += r.Valore(i).IsNull() ? 0 : 1;
        rs.ChiudiRecordset(kr);
      }
      return campi;
    };

    // Three untimed turns of both sides, so that the first measured one does not bear the cost of
    // cold caches.
    for (int i = 0; i < 3; ++i) {
      piede();
      soloSelect();
    }
    // Alternated, the first of the two changing turn by turn; medians.
    std::vector<double> tPiede, tSelect, rapporti, tServer, suServer, nudeSuServer;
    long messaggiServer = 0;
    bench::SegnoRegistro registro;
    for (int i = 0; i < giri; ++i) {
      double a = 0, b = 0;
      for (int lato = 0; lato < 2; ++lato) {
        // The log is marked before the clock starts and read after the elapsed time is taken, so
        // handling the log weighs on neither side.
        registro.Segna();
        const auto t0 = Orologio::now();
        // On even turns the footer runs first (i = 0: side 0 is the footer, side 1 the SELECTs);
        // on odd turns the two swap.
        if ((lato == 0) == (i % 2 == 0)) {
          piede();
          a = Ms(Orologio::now() - t0);
          const bench::TempoIstruzioni t = registro.Leggi();
          // A turn for which the log gives no time is left out, which also avoids dividing by
          // zero. If no footer turn has one, suServer stays empty and the comparison with the
          // server, limit included, is skipped.
          if (t.ms > 0) {
            tServer.push_back(t.ms);
            suServer.push_back(a / t.ms);
            messaggiServer = t.messaggi;
          }
        } else {
          soloSelect();
          b = Ms(Orologio::now() - t0);
          const bench::TempoIstruzioni t = registro.Leggi();
          if (t.ms > 0) nudeSuServer.push_back(b / t.ms);
        }
      }
      tPiede.push_back(a);
      tSelect.push_back(b);
      // The ratio is taken within the turn, where both sides ran back to back, so a slow spell of
      // the machine touches both. Its median need not equal the ratio of the two medians.
      rapporti.push_back(a / b);
    }
    const double msPiede = bench::Mediana(tPiede), msSelect = bench::Mediana(tSelect);
    std::printf("%s: %d lines, %d expense rows, %zu queries per footer, %d runs\n", motore, kRighe, kSpese,
                interrogazioni.size(), giri);
    std::printf("%s: footer:            %8.2f ms (median)\n", motore, msPiede);
    std::printf("%s: its SELECTs alone: %8.2f ms (median)\n", motore, msSelect);
    // The engine's own work is the difference of the two medians: with 12 ms and 9 ms it prints
    // 3.00 ms and 25 %. Noise can make it negative when the two are close.
    std::printf("%s: ratio footer / SELECTs: median of the turns %.2f; the engine's own work: %.2f ms (%.0f %% of the "
                "footer)\n",
                motore, bench::Mediana(rapporti), msPiede - msSelect, 100 * (msPiede - msSelect) / msPiede);
    if (!suServer.empty()) {
      const double r = bench::Mediana(suServer);
      std::printf("%s: the server's own time for the footer's statements (its log): %.2f ms over %ld messages "
                  "(median); footer / server time: median of the turns %.2f (quartiles %.2f-%.2f)\n",
                  motore, bench::Mediana(tServer), messaggiServer, r, bench::Percentile(suServer, 0.25),
                  bench::Percentile(suServer, 0.75));
      std::printf("%s: its SELECTs bare / the server's time for them: median of the turns %.2f\n", motore,
                  bench::Mediana(nudeSuServer));
      // A ratio of exactly 2 still passes. The median is what is judged, so a few slow turns alone
      // do not fail the run.
      if (r > kLimiteServer) {
        std::printf("FAIL: the footer takes %.2f times the server's time for its statements, the aim is %.0f\n", r,
                    kLimiteServer);
        return false;
      }
    }
    return true;
  };
  std::string scritte = "a DDT of " + std::to_string(kRighe) + " lines";
  if (scala > 0) scritte += ", the company grown to scale " + std::to_string(scala);
  // Growth comes second because it copies the rows CreaDocumento has just written.
  auto crea = [scala](dati::GestDatabase& db, const std::string& k) {
    CreaDocumento(db, k);
    if (scala > 0) Cresci(db, k, scala);
  };
  bool ok = bench::SuSQLite("bench_piede", scritte, crea, misura);
  // The call stands to the left of &&, so the server is measured even when SQLite has already
  // failed; a failure on either gives exit code 1.
  ok = bench::SulServer("bench_piede", scritte, crea, misura) && ok;
  return ok ? 0 : 1;
}
