// The data layer against raw SQLite, the first row of a large result, and
// the cost of translating the largest statement of the program (the joined
// read of a DDT header).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/dati/Traduttore.h"

namespace {

constexpr int kRighe = 100000;

struct Archivio {
  std::string file;
  Archivio() {
    file = (std::filesystem::temp_directory_path() / "bench_dati.db").string();
    std::filesystem::remove(file);
    dati::GestDatabase db;
    std::string k = db.CreaDatabase(file);
    auto& m = db.Motore(k);
    m.Esegui("CREATE TABLE Righe (Id INTEGER PRIMARY KEY, Articolo VARCHAR(20) COLLATE NOCASE, "
             "Qta DOUBLE, Prezzo CURRENCY, DataDoc DATETIME, Nota VARCHAR(50) COLLATE NOCASE)");
    m.IniziaTransazione();
    for (int i = 0; i < kRighe; ++i)
      m.Esegui("INSERT INTO Righe VALUES (?, ?, ?, ?, ?, ?)",
               {i, "ART" + std::to_string(i % 997), i * 0.5, vb::Currency::FromRaw(i * 1234LL),
                vb::Date::FromYmd(2026, 1 + i % 12, 1 + i % 28), "nota " + std::to_string(i)});
    m.ConfermaTransazione();
    m.AzzeraCatalogo();
  }
};

const Archivio& Dati() {
  static Archivio a;
  return a;
}

// A table of a million rows, filled by the engine itself.
struct ArchivioGrande {
  std::string file;
  ArchivioGrande() {
    file = (std::filesystem::temp_directory_path() / "bench_dati_grande.db").string();
    std::filesystem::remove(file);
    dati::GestDatabase db;
    std::string k = db.CreaDatabase(file);
    db.EseguiSql(k, "CREATE TABLE Grande (Id INTEGER PRIMARY KEY, Articolo VARCHAR(20) COLLATE NOCASE, "
                    "Qta DOUBLE, Prezzo CURRENCY, DataDoc DATETIME, Nota VARCHAR(50) COLLATE NOCASE)", 64);
    db.EseguiSql(k, "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < 1000000) "
                    "INSERT INTO Grande SELECT x, 'ART' || (x % 997), x * 0.5, x * 0.1234, "
                    "'2026-' || substr('0' || (1 + x % 12), -2) || '-' || substr('0' || (1 + x % 28), -2), "
                    "'nota ' || x FROM g", 64);
  }
};

const ArchivioGrande& Grande() {
  static ArchivioGrande a;
  return a;
}

// Opening a list ordered by key and reading its first row, over 10,000 and
// over 1,000,000 rows: the time should not grow with the rows, nor the
// memory the open recordset holds.
void PrimaRiga(benchmark::State& st) {
  const long n = st.range(0);
  dati::GestDatabase db;
  std::string k = db.ApriDatabase(Grande().file);
  const std::string sql = "Select Id, Articolo, Qta, Prezzo, DataDoc, Nota from Grande where Id <= " +
                          std::to_string(n) + " order by Id";
  double tenuti = 0;
  for (auto _ : st) {
    const size_t prima = mallinfo2().uordblks;
    dati::GestRecordset rs;
    std::string r = rs.ApriRecordset(db, k, "", sql);
    benchmark::DoNotOptimize(rs.LeggiCampo(r, "Articolo").StringPtr()->size());
    tenuti = static_cast<double>(mallinfo2().uordblks - prima);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  st.counters["MB_tenuti"] = tenuti / (1 << 20);
  st.counters["MB_picco_processo"] = static_cast<double>(u.ru_maxrss) / 1024;
}
BENCHMARK(PrimaRiga)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same on the database server of DDT_PG_CONNECT, when there is one
// (bash scripts/pg.sh start; eval "$(bash scripts/pg.sh env)").
void PrimaRigaServer(benchmark::State& st) {
  const char* testo = std::getenv("DDT_PG_CONNECT");
  if (!testo || !*testo) {
    st.SkipWithError("DDT_PG_CONNECT non impostata");
    return;
  }
  const long n = st.range(0);
  dati::GestDatabase db;
  std::string k = db.ApriDatabase("", {.connessione = testo});
  static bool pronta = false;
  if (!pronta) {
    db.EseguiSql(k, "DROP TABLE IF EXISTS bench_grande", 64);
    db.EseguiSql(k, "CREATE TABLE bench_grande (id INTEGER PRIMARY KEY, articolo VARCHAR(20), qta DOUBLE PRECISION, "
                    "nota VARCHAR(50))", 64);
    db.EseguiSql(k, "INSERT INTO bench_grande SELECT g, 'ART' || (g % 997), g * 0.5, 'nota ' || g "
                    "FROM generate_series(1, 1000000) g", 64);
    db.EseguiSql(k, "ANALYZE bench_grande", 64);
    db.Motore(k).AzzeraCatalogo();
    pronta = true;
  }
  const std::string sql = "Select id, articolo, qta, nota from bench_grande where id <= " + std::to_string(n) +
                          " order by id";
  double tenuti = 0;
  for (auto _ : st) {
    const size_t prima = mallinfo2().uordblks;
    dati::GestRecordset rs;
    std::string r = rs.ApriRecordset(db, k, "", sql);
    benchmark::DoNotOptimize(rs.LeggiCampo(r, "articolo").StringPtr()->size());
    tenuti = static_cast<double>(mallinfo2().uordblks - prima);
  }
  st.counters["MB_tenuti"] = tenuti / (1 << 20);
}
BENCHMARK(PrimaRigaServer)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The heap an open recordset holds once walked to the end of the million
// rows, read-only (4) or updatable (2), in MB.
double TenutiAllaFine(dati::TipoApertura tipo, long* righe = nullptr) {
  dati::GestDatabase db;
  std::string k = db.ApriDatabase(Grande().file);
  const size_t prima = mallinfo2().uordblks;
  dati::GestRecordset rs;
  std::string r = rs.ApriRecordset(db, k, "", "Select Id, Articolo, Qta, Prezzo, DataDoc, Nota from Grande order by Id",
                                   tipo);
  long n = 0;
  while (!rs.FineRec(r)) {
    ++n;
    rs.ProssimoRec(r);
  }
  if (righe) *righe = n;
  return static_cast<double>(mallinfo2().uordblks - prima) / (1 << 20);
}

// The same list walked to the end, as a report over it would.
void TuttaLaLista(benchmark::State& st) {
  dati::GestDatabase db;
  std::string k = db.ApriDatabase(Grande().file);
  for (auto _ : st) {
    dati::GestRecordset rs;
    std::string r = rs.ApriRecordset(db, k, "", "Select Id, Articolo, Qta, Prezzo, DataDoc, Nota from Grande order by Id");
    long righe = 0;
    while (!rs.FineRec(r)) {
      ++righe;
      rs.ProssimoRec(r);
    }
    benchmark::DoNotOptimize(righe);
  }
}
BENCHMARK(TuttaLaLista)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same walk on an updatable recordset, with the heap it holds at the end.
void TuttaLaListaAggiornabile(benchmark::State& st) {
  double tenuti = 0;
  for (auto _ : st) tenuti = TenutiAllaFine(dati::kAggiornabile);
  st.counters["MB_tenuti"] = tenuti;
}
BENCHMARK(TuttaLaListaAggiornabile)->Iterations(1)->Unit(benchmark::kMillisecond);

// One walk of the 100,000 rows by raw SQLite, reading the five columns.
void CamminoGrezzo(sqlite3* db) {
  {
    sqlite3_stmt* s;
    sqlite3_prepare_v2(db, "SELECT Articolo, Qta, Prezzo, DataDoc, Nota FROM Righe", -1, &s, nullptr);
    double somma = 0;
    size_t byte = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      byte += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).size();
      somma += sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2);
      byte += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))).size();
      byte += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 4))).size();
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
    benchmark::DoNotOptimize(byte);
  }
}

void RawSQLite(benchmark::State& st) {
  sqlite3* db;
  sqlite3_open_v2(Dati().file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : st) CamminoGrezzo(db);
  sqlite3_close(db);
  st.SetItemsProcessed(st.iterations() * kRighe);
}
BENCHMARK(RawSQLite)->Unit(benchmark::kMillisecond);

// The same walk through the recordset manager.
void CamminoStrato(dati::GestDatabase& db, const std::string& k) {
  {
    dati::GestRecordset rs;
    std::string r = rs.ApriRecordset(db, k, "", "Select Articolo, Qta, Prezzo, DataDoc, Nota from Righe");
    double somma = 0;
    size_t byte = 0;
    while (!rs.FineRec(r)) {
      byte += rs.LeggiCampo(r, "Articolo").StringPtr()->size();
      somma += rs.LeggiCampo(r, "Qta").ToDouble() + rs.LeggiCampo(r, "Prezzo").ToCurrency().ToDouble();
      byte += static_cast<size_t>(rs.LeggiCampo(r, "DataDoc").ToDate().Serial());
      byte += rs.LeggiCampo(r, "Nota").StringPtr()->size();
      rs.ProssimoRec(r);
    }
    benchmark::DoNotOptimize(somma);
    benchmark::DoNotOptimize(byte);
  }
}

void StratoDati(benchmark::State& st) {
  dati::GestDatabase db;
  std::string k = db.ApriDatabase(Dati().file);
  for (auto _ : st) CamminoStrato(db, k);
  st.SetItemsProcessed(st.iterations() * kRighe);
}
BENCHMARK(StratoDati)->Unit(benchmark::kMillisecond);

std::string IstruzionePiuLunga() {
  std::ifstream in(std::string(DDT_TEST_DATI) + "/istruzioni_legacy.sql");
  std::string riga, corrente, migliore;
  bool dentro = false;
  while (std::getline(in, riga)) {
    if (riga.rfind("-- select-ro | MostraTutto", 0) == 0) {
      dentro = true;
      continue;
    }
    if (dentro && riga == ";;") break;
    if (dentro) corrente += riga + "\n";
  }
  return corrente;
}

void TraduzioneTestata(benchmark::State& st) {
  std::string sql = IstruzionePiuLunga();
  dati::Catalogo cat;
  for (const auto& t : dati::SchemaDitta()) cat.Aggiungi(t);
  for (auto _ : st) {
    auto t = dati::Traduci(sql, dati::TipoMotore::SQLite, cat);
    benchmark::DoNotOptimize(t.sql);
  }
  st.counters["caratteri"] = static_cast<double>(sql.size());
}
BENCHMARK(TraduzioneTestata)->Iterations(10000)->Unit(benchmark::kMicrosecond);

double TempoCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The aims, after the benchmarks: the walk through the recordset manager
// within 2.1 times raw SQLite (CPU, medians of turns taken alternately, so
// that the load of the machine falls on both alike), and an updatable
// recordset walked to the end of a million rows holding a bounded window,
// as a read-only one does.
bool Obiettivi() {
  bool ok = true;
  sqlite3* grezzo;
  sqlite3_open_v2(Dati().file.c_str(), &grezzo, SQLITE_OPEN_READONLY, nullptr);
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase(Dati().file);
  CamminoGrezzo(grezzo);
  CamminoStrato(db, k);
  // Each turn walks both, in alternate order, and its ratio is taken on
  // its own: a change of load between turns falls on both sides of the
  // same ratio, and the median drops the turns a burst fell on alone.
  constexpr int kTurni = 21;
  std::vector<double> g, s, r;
  for (int i = 0; i < kTurni; ++i) {
    double tg = 0, ts = 0;
    for (int lato = 0; lato < 2; ++lato) {
      const double t0 = TempoCpuMs();
      if ((lato == 0) == (i % 2 == 0)) {
        CamminoGrezzo(grezzo);
        tg = TempoCpuMs() - t0;
      } else {
        CamminoStrato(db, k);
        ts = TempoCpuMs() - t0;
      }
    }
    g.push_back(tg);
    s.push_back(ts);
    r.push_back(ts / tg);
  }
  sqlite3_close(grezzo);
  std::sort(g.begin(), g.end());
  std::sort(s.begin(), s.end());
  std::sort(r.begin(), r.end());
  const double mg = g[g.size() / 2], ms = s[s.size() / 2], mr = r[r.size() / 2];
  std::printf("walk of %d rows x 5 columns, CPU medians of %d alternated turns: raw SQLite %.1f ms, recordset %.1f ms; "
              "median of the turns' ratios %.2fx (quartiles %.2f-%.2f, aim 2.1x)\n",
              kRighe, kTurni, mg, ms, mr, r[r.size() / 4], r[r.size() * 3 / 4]);
  if (mr > 2.1) {
    std::printf("FAIL: the recordset's walk costs more than 2.1 times raw SQLite\n");
    ok = false;
  }
  long righe = 0;
  const double sola = TenutiAllaFine(dati::kSoloLettura), agg = TenutiAllaFine(dati::kAggiornabile, &righe);
  std::printf("walked to the end of %ld rows, heap held: read-only %.1f MB, updatable %.1f MB (aim 64 MB)\n", righe,
              sola, agg);
  if (righe != 1000000 || agg > 64) {
    std::printf("FAIL: the updatable recordset holds more than its window\n");
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return Obiettivi() ? 0 : 1;
}
