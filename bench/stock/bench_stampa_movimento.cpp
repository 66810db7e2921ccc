// The first print of a DDT of 500 lines (400 plain articles, 100 by size
// with 4 level rows each) as the print program does it: under the DDT's
// lock and in one transaction the printed number, the warehouse movement
// (header, 500 detail rows, 400 level rows, the progressives and costs of
// 800 stock rows) and the PDF. Then the SQL side alone (NumeraDdt on a twin
// DDT: lock, number, movement, commit) against the same statements run raw.
// On SQLite the very statements it ran are traced (with their values, on
// every handle of the file) and run again raw through sqlite3 on a copy of
// the file taken just before, each prepared and stepped to its end; on
// PostgreSQL, where nothing traces them, the same reads and writes are
// issued by hand through the engine's connection, prepared with parameters,
// in one transaction on a third twin. Medians of the turns; SQLite always,
// PostgreSQL when DDT_PG_CONNECT names a server. Fails when a print on
// SQLite takes 1 s or more or its SQL side more than 3 times the raw
// statements; the server's figures, a round trip a statement, are shown.
// On SQLite the year holds 100 printed DDTs, then 25,000: the same limits
// hold for both. On the server the SQL side is also weighed against the
// server's own time for its statements (its statement log, TempoServer.h):
// fails above twice when the SQL side is not faster than the bare
// statements either (the writes it prepares cost the server less than the
// same statements written out). The bare statements are weighed against
// the server's own time for them too.
//
// With a scale the company is grown around the DDTs (BenchCrescita.h: at
// 1, 100,000 other DDTs printed over four years, 25,000 in the DDTs' own,
// each with its movement of 20 detail rows, and 50,000 more articles with
// their costs and progressives), and SQLite runs once, on it; the
// statements of the first print and numbering are then explained on each
// engine, and the bench fails on one that reads a grown table whole or a
// whole year of it (BenchCrescita.h, LettureIntere).
//
//   bench_stampa_movimento [turns] [scale]   (default 3, 0)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "../TracciaSQLite.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using bench::Orologio;
constexpr int kRighe = 500;
constexpr int kTaglia = 5;  // every fifth line is by size
constexpr const char* kTaglie[4] = {"S", "M", "L", "XL"};

std::string Art(int i) { return "ART" + std::to_string(10000 + i); }
bool PerTaglia(int i) { return i % kTaglia == 0; }

void Riempi(dati::Connessione& m, int ddt) {
  m.IniziaTransazione();
  m.Esegui("Insert Into MagCausali (MagCausale, Descrizione, TipoMov, CarScar, Segno, Prov, Dest, QualeProgrQta,"
           " AggMedioCar, ValorizzScarico, AggMedioPon, AggCostoUlt, AcqVen) Values ('VEN', 'Vendita', 'N', 'S', '+',"
           " 'M', 'C', 0, 'N', 'S', 'N', 'N', 'V')");
  m.Esegui("Insert Into FattDocumenti (FattDocumento, Descrizione, Tipo, MagCausale, MagProposto) Values ('DDT',"
           " 'DDT', 'B', 'VEN', 'A')");
  for (int i = 1; i <= kRighe; ++i) {
    const vb::Variant a(Art(i));
    m.Esegui("Insert Into Articoli (Articolo, Descrizione, ArtMag, LivGruppo1, FlagLivLis, ArtUM) Values (?, ?, 'S',"
             " ?, 0, 'PZ')",
             {a, vb::Variant("Articolo " + std::to_string(i)), PerTaglia(i) ? vb::Variant("TG") : vb::Variant(vb::Null)});
    m.Esegui("Insert Into ArticoliCosti (Anno, Articolo, Livello1, Livello2, MedioPonderale, MedioPonderaleLire,"
             " CMPValido, QtaVenduto, ValVenduto, ValVendutoLire) Values (2026, ?, '~ç~', '~ç~', 10, 19362.7, 'S',"
             " 100, 1000, 1936270)",
             {a});
    const std::vector<std::string> livelli = PerTaglia(i) ? std::vector<std::string>(kTaglie, kTaglie + 4)
                                                          : std::vector<std::string>{"~ç~"};
    for (const std::string& l : livelli)
      m.Esegui("Insert Into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, QtaCarico,"
               " QtaScarico, ValScarico, ValScaricoLire, ValScaUC, ValScaUCLire, DataUltScarico) Values (2026, 'A', ?,"
               " ?, '~ç~', 0, 5000, 200, 2000, 3872540, 1600, 3098032, '2026-12-31')",
               {a, vb::Variant(l)});
  }
  for (int d = 1; d <= ddt; ++d) {
    m.Esegui("Insert Into DdtTest (Anno, NumRif, DataRif, FattDocumento, Stato, NumDoc, NumMovim, AnnoMovim,"
             " GruppoCli, MastroCli, ContoCli, Moneta, Cambio, MagazzProv, RagSoc, TotMerce, TotDocum) Values (2026,"
             " ?, '2026-12-01', 'DDT', '', 0, 0, 0, '05', '01', '0001', 'Euro', 1, 'A', 'Rossi Srl', 48000, 58560)",
             {vb::Variant(d)});
    for (int i = 1; i <= kRighe; ++i) {
      m.Esegui("Insert Into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, FatCon,"
               " ValUnitario, ValTotale, ValLire, ValEuro, Iva) Values (2026, ?, ?, ?, 'A', ?, ?, 8, 'PZ', 1, 12, 96,"
               " 185881.92, 96, '22')",
               {vb::Variant(d), vb::Variant(i), vb::Variant(i), vb::Variant(Art(i)),
                vb::Variant("Articolo " + std::to_string(i))});
      if (PerTaglia(i))
        for (const char* t : kTaglie)
          m.Esegui("Insert Into DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, UM, FatCon, Qta, ValUnitario,"
                   " ValTotale, ValLire, ValEuro) Values (2026, ?, ?, ?, '~ç~', 'PZ', 1, 2, 12, 24, 46470.48, 24)",
                   {vb::Variant(d), vb::Variant(i), vb::Variant(t)});
    }
  }
  m.ConfermaTransazione();
}

// The year's other DDTs, printed: the numbering reads the highest printed
// number and whether a number is taken among them.
void AltriDdt(dati::Connessione& m, int quanti) {
  m.IniziaTransazione();
  for (int d = 1; d <= quanti; ++d)
    m.Esegui("Insert Into DdtTest (Anno, NumRif, DataRif, FattDocumento, Stato, NumDoc, DataDoc, NumMovim, AnnoMovim,"
             " GruppoCli, MastroCli, ContoCli, Moneta, Cambio, MagazzProv, RagSoc, TotMerce, TotDocum) Values (2026,"
             " ?, ?, 'DDT', 'S', ?, ?, 0, 0, '05', '01', '0001', 'Euro', 1, 'A', 'Rossi Srl', 100, 122)",
             {vb::Variant(100000 + d), vb::Variant("2026-" + std::string(d % 12 < 9 ? "0" : "") +
                                                   std::to_string(d % 12 + 1) + "-15"),
              vb::Variant(d), vb::Variant("2026-" + std::string(d % 12 < 9 ? "0" : "") + std::to_string(d % 12 + 1) +
                                          "-15")});
  m.ConfermaTransazione();
}

// A movement as the print of one of the DDTs writes it, of its first 20
// lines: the model the grown movements are copied from (number `numero`,
// taken away once they are written).
void ModelloMovimento(dati::Connessione& m, long numero) {
  const vb::Variant n(numero);
  m.IniziaTransazione();
  m.Esegui("Insert Into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, Moneta, Cambio) Values (2026, ?,"
           " '2026-12-10', 'VEN', 'A', 'Euro', 1)",
           {n});
  for (int i = 1; i <= 20; ++i) {
    m.Esegui("Insert Into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, QtaAggMag, ValUnitario, ValTotale,"
             " ValLire, ValEuro, ValScarico, ValScaricoLire) Values (2026, ?, ?, ?, ?, 8, 8, 12, 96, 185881.92, 96, 10,"
             " 19362.7)",
             {n, vb::Variant(i), vb::Variant(i), vb::Variant(Art(i))});
    if (PerTaglia(i))
      for (const char* t : kTaglie)
        m.Esegui("Insert Into MovMagLiv (Anno, NumReg, RigLiv, Livello1, Livello2, Qta, QtaAggMag, ValUnitario,"
                 " ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire) Values (2026, ?, ?, ?, '~ç~', 2, 2, 12,"
                 " 24, 46470.48, 24, 10, 19362.7)",
                 {n, vb::Variant(i), vb::Variant(t)});
  }
  m.ConfermaTransazione();
}

// The company grown around the bench's DDTs, from its first DDT, its first
// article and a model movement.
void Cresci(dati::Connessione& m, double scala) {
  const bench::Crescita c = bench::Crescita::Scala(scala);
  const long modello = c.primoNumero - 1;
  ModelloMovimento(m, modello);
  bench::CresciMagazzino(m, c, {2026, Art(1), modello, 1});
  for (const char* tabella : {"MovMagLiv", "MovMagDett", "MovMagTes"})
    m.Esegui(std::string("Delete from ") + tabella + " Where Anno = 2026 And NumReg = " + std::to_string(modello));
}

vb::Variant Uno(dati::Connessione& m, const std::string& sql, const std::vector<vb::Variant>& p = {}) {
  const dati::Risultato r = m.Interroga(sql, p);
  return r.righe.empty() || r.righe[0].empty() ? vb::Variant(vb::Null) : r.righe[0][0];
}

double N(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToDouble(); }

// The statements of the print's SQL side, raw: lock, number, movement rows,
// the progressives and costs of the movement's articles read at once, each
// stock row's progressive and cost written, the DDT's keys.
void Nudo(dati::Connessione& m, int numRif) {
  const vb::Variant anno(2026), rif(numRif);
  m.IniziaTransazione();
  m.Esegui("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) Values ('D', ?, ?, 'mario', 'S', 'D')",
           {anno, rif});
  Uno(m, "Select Stato, NumDoc from DdtTest Where Anno = ? And NumRif = ?", {anno, rif});
  const long numero = static_cast<long>(N(Uno(m, "Select Max(NumDoc) from DdtTest Where Anno = ?", {anno}))) + 1;
  m.Esegui("Insert Into LockGest (Tipo, Anno, NumReg, Utente, Stato) Values ('N', ?, ?, 'ddt-stampa', 'N')",
           {anno, vb::Variant(numero)});
  Uno(m, "Select Count(*) from DdtTest Where Anno = ? And NumDoc = ?", {anno, vb::Variant(numero)});
  m.Esegui("Update DdtTest Set Stato = 'S', NumDoc = ?, DataDoc = '2026-12-10' Where Anno = ? And NumRif = ?",
           {vb::Variant(numero), anno, rif});
  m.Esegui("Delete from LockGest Where Tipo = 'N' And Anno = ? And NumReg = ?", {anno, vb::Variant(numero)});
  Uno(m, "Select FattDocumento from DdtTest Where Anno = ? And NumRif = ?", {anno, rif});
  Uno(m, "Select MagCausale from FattDocumenti Where FattDocumento = 'DDT'");
  Uno(m, "Select CarScar from MagCausali Where MagCausale = 'VEN'");
  const dati::Risultato righe = m.Interroga(
      "Select DdtDett.RigLiv, DdtDett.Articolo, DdtDett.Qta, Articoli.LivGruppo1 from DdtDett Inner Join Articoli On"
      " DdtDett.Articolo = Articoli.Articolo Where DdtDett.Anno = ? And DdtDett.NumRif = ? Order By DdtDett.RigDet",
      {anno, rif});
  const long mov = static_cast<long>(N(Uno(m, "Select Max(NumReg) from MovMagTes Where Anno = ?", {anno}))) + 1;
  const vb::Variant vm(mov);
  m.Esegui("Insert Into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, Moneta, Cambio) Values (?, ?,"
           " '2026-12-10', 'VEN', 'A', 'Euro', 1)",
           {anno, vm});
  for (const auto& r : righe.righe) {
    Uno(m, "Select MedioPonderale from ArticoliCosti Where Anno = ? And Articolo = ? And Livello1 = '~ç~' And"
           " Livello2 = '~ç~'",
        {anno, r[1]});
    m.Esegui("Insert Into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, Qta, QtaAggMag, ValUnitario, ValTotale,"
             " ValLire, ValEuro, ValScarico, ValScaricoLire) Values (?, ?, ?, ?, ?, 8, 8, 12, 96, 185881.92, 96, 10,"
             " 19362.7)",
             {anno, vm, r[0], r[0], r[1]});
  }
  const dati::Risultato liv =
      m.Interroga("Select RigLiv, Livello1 from DdtLiv Where Anno = ? And NumRif = ?", {anno, rif});
  for (const auto& l : liv.righe)
    m.Esegui("Insert Into MovMagLiv (Anno, NumReg, RigLiv, Livello1, Livello2, Qta, QtaAggMag, ValUnitario,"
             " ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire) Values (?, ?, ?, ?, '~ç~', 2, 2, 12, 24,"
             " 46470.48, 24, 10, 19362.7)",
             {anno, vm, l[0], l[1]});
  // The progressives and costs of all the movement's articles, one read each.
  m.Interroga("Select * from ArticoliCosti Where Anno = ? And Articolo In (Select Articolo from MovMagDett Where"
              " Anno = ? And NumReg = ?)",
              {anno, anno, vm});
  m.Interroga("Select * from ArticoliProg Where Anno = ? And Articolo In (Select Articolo from MovMagDett Where"
              " Anno = ? And NumReg = ?) And Magazzino In ('A')",
              {anno, anno, vm});
  auto stock = [&](const vb::Variant& art, const vb::Variant& l1, double q) {
    m.Esegui("Update ArticoliProg Set QtaScarico = QtaScarico + ?, ValScarico = ValScarico + ?, ValScaricoLire ="
             " ValScaricoLire + ?, ValScaUC = ValScaUC + ?, ValScaUCLire = ValScaUCLire + ? Where Anno = ? And"
             " Magazzino = 'A' And Articolo = ? And Livello1 = ? And Livello2 = '~ç~'",
             {vb::Variant(q), vb::Variant(12 * q), vb::Variant(23235.24 * q), vb::Variant(10 * q),
              vb::Variant(19362.7 * q), anno, art, l1});
    m.Esegui("Update ArticoliCosti Set QtaVenduto = QtaVenduto + ?, ValVenduto = ValVenduto + ?, ValVendutoLire ="
             " ValVendutoLire + ? Where Anno = ? And Articolo = ? And Livello1 = '~ç~' And Livello2 = '~ç~'",
             {vb::Variant(q), vb::Variant(12 * q), vb::Variant(23235.24 * q), anno, art});
  };
  // Level rows, then the detail rows of the articles without sizes.
  for (const auto& l : liv.righe) stock(vb::Variant(Art(l[0].ToInt())), l[1], 2);
  for (const auto& r : righe.righe)
    if (r[3].IsNull() || vb::Trim(r[3].ToString()).empty()) stock(r[1], vb::Variant("~ç~"), 8);
  m.Esegui("Update DdtTest Set NumMovim = ?, AnnoMovim = ? Where Anno = ? And NumRif = ?", {vm, anno, anno, rif});
  m.Esegui("Delete from LockGest Where Tipo = 'D' And Anno = ? And NumReg = ?", {anno, rif});
  m.ConfermaTransazione();
}

// ---- the statements SQLite runs, and the same run raw

using bench::Tracciata;

// The statements, each prepared and stepped to its end: ms in all, and ms
// of the steps alone (the statements' own work, without their parsing).
// `costose`, when given, gets the five shapes whose steps cost most, each
// with its time, its count and its plan.
double Crudo(const std::string& copia, const std::vector<std::string>& istruzioni, long& falliti, double& passi,
             std::vector<std::string>* costose = nullptr) {
  std::vector<double> msIstruzione;  // each statement's steps, summed by shape after the run
  if (costose) msIstruzione.reserve(istruzioni.size());
  sqlite3* db = nullptr;
  sqlite3_open_v2(copia.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // The numbering's check of the year reads vb_year: without the engine's
  // run-time functions that statement would not run, and the bare twin
  // would be short of it.
  dati::sqlite::ErroreFunzione errore;
  dati::sqlite::RegistraRuntime(db, &errore);
  falliti = 0;
  passi = 0;
  const auto t0 = Orologio::now();
  for (const std::string& sql : istruzioni) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK || !st) {
      if (std::getenv("BENCH_DEBUG") && falliti < 20) std::printf("P %s | %s\n", sqlite3_errmsg(db), sql.substr(0, 150).c_str());
      ++falliti;
      if (costose) msIstruzione.push_back(0);
      continue;
    }
    const auto p0 = Orologio::now();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    const double ms = bench::Ms(Orologio::now() - p0);
    passi += ms;
    if (costose) msIstruzione.push_back(ms);
    if (rc != SQLITE_DONE) {
      if (std::getenv("BENCH_DEBUG") && falliti < 20) std::printf("S %s | %s\n", sqlite3_errmsg(db), sql.substr(0, 150).c_str());
      ++falliti;
    }
    sqlite3_finalize(st);
  }
  const double ms = bench::Ms(Orologio::now() - t0);
  if (costose) {
    struct Forma {
      std::string forma, esempio;
      double ms = 0;
      long volte = 0;
    };
    std::vector<Forma> forme;
    for (size_t i = 0; i < msIstruzione.size(); ++i) {
      const std::string f = bench::crescita::Forma(istruzioni[i]);
      auto it = std::find_if(forme.begin(), forme.end(), [&](const Forma& x) { return x.forma == f; });
      if (it == forme.end()) it = forme.insert(forme.end(), Forma{f, istruzioni[i]});
      it->ms += msIstruzione[i];
      ++it->volte;
    }
    std::sort(forme.begin(), forme.end(), [](const Forma& a, const Forma& b) { return a.ms > b.ms; });
    for (size_t i = 0; i < forme.size() && i < 5; ++i) {
      std::string piano;
      sqlite3_stmt* st = nullptr;
      const std::string e = "EXPLAIN QUERY PLAN " + forme[i].esempio;
      if (sqlite3_prepare_v2(db, e.c_str(), static_cast<int>(e.size()), &st, nullptr) == SQLITE_OK && st)
        while (sqlite3_step(st) == SQLITE_ROW)
          piano += std::string(piano.empty() ? "" : "; ") + reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
      sqlite3_finalize(st);
      char testa[64];
      std::snprintf(testa, sizeof testa, "%.1f ms in %ld: ", forme[i].ms, forme[i].volte);
      costose->push_back(testa + forme[i].forma.substr(0, 200) + " [" + piano + "]");
    }
  }
  sqlite3_close(db);
  return ms;
}

long Movimenti(dati::Connessione& m) {
  const dati::Risultato r = m.Interroga("Select Count(*) from MovMagTes");
  return r.righe.empty() ? 0 : static_cast<long>(r.righe[0][0].ToDouble());
}

// `scala` above 0: the company was grown, and the plans of the first
// print's and numbering's statements are checked.
bool Misura(const char* motore, dati::GestDatabase& db, const std::string& k, int turni, double scala,
            const std::string& file = "") {
  const std::string cartella =
      (std::filesystem::temp_directory_path() / ("bench_stampa_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(cartella);
  std::vector<double> stampa, sql, nudo, passi, msServer, suServer, nudoServer;
  long messaggiServer = 0;
  bench::SegnoRegistro registro;
  const bool server = db.Motore(k).Tipo() == dati::TipoMotore::Server;
  const long movimentiPrima = Movimenti(db.Motore(k));
  // The statements of the first print and numbering, for their plans.
  std::vector<std::string> perPiani;
  std::vector<Tracciata> tracciateStampa;
  bench::SegnoRegistro primoTurno;
  bool ok = true;
  for (int t = 0; t < turni; ++t) {
    stampa::OpzioniStampa o;
    const bool piani = scala > 0 && t == 0;
    if (piani && !server) bench::Tracciate() = &tracciateStampa;
    if (piani) primoTurno.Segna();
    auto t0 = Orologio::now();
    const auto e = stampaddt::StampaRichiesta(db, k, "mario", "DDTW1", 1, vb::Date::FromYmd(2026, 12, 10), o,
                                              cartella, {2026, 3 * t + 1}, false);
    stampa.push_back(bench::Ms(Orologio::now() - t0));
    bench::Tracciate() = nullptr;
    if (!e.errore.empty() || e.numero <= 0) {
      std::printf("ERRORE %s: %s\n", motore, e.errore.c_str());
      ok = false;
    }
    std::vector<Tracciata> tracciate;
    if (!file.empty()) {
      bench::CopiaFile(file, file + ".crudo");
      bench::Tracciate() = &tracciate;
    }
    registro.Segna();
    t0 = Orologio::now();
    stampaddt::NumeraDdt(db, k, 2026, 3 * t + 2, vb::Date::FromYmd(2026, 12, 10), "mario");
    sql.push_back(bench::Ms(Orologio::now() - t0));
    if (server && registro.Attivo()) {
      const bench::TempoIstruzioni ts = registro.Leggi();
      if (ts.ms > 0) {
        msServer.push_back(ts.ms);
        suServer.push_back(sql.back() / ts.ms);
        messaggiServer = ts.messaggi;
      }
    }
    bench::Tracciate() = nullptr;
    if (piani) {
      perPiani = server ? primoTurno.Istruzioni() : bench::Testi(tracciateStampa);
      for (const auto& x : tracciate) perPiani.push_back(x.sql);
    }
    if (!file.empty()) {
      long falliti = 0;
      double p = 0;
      std::vector<std::string> costose;
      nudo.push_back(Crudo(file + ".crudo", bench::SuUnHandle(tracciate), falliti, p, t == 0 ? &costose : nullptr));
      passi.push_back(p);
      if (t == 0) {
        std::printf("%s: %zu istruzioni tracciate, %ld fallite nel giro crudo; le forme che vi costano di piu:\n",
                    motore, tracciate.size(), falliti);
        for (const std::string& c : costose) std::printf("   %s\n", c.c_str());
      }
      if (falliti > 0) ok = false;
      std::filesystem::remove(file + ".crudo");
      // The third twin printed too, as the server's run does.
      stampaddt::NumeraDdt(db, k, 2026, 3 * t + 3, vb::Date::FromYmd(2026, 12, 10), "mario");
    } else {
      registro.Segna();
      t0 = Orologio::now();
      Nudo(db.Motore(k), 3 * t + 3);
      nudo.push_back(bench::Ms(Orologio::now() - t0));
      if (registro.Attivo()) nudoServer.push_back(registro.Leggi().ms);
    }
  }
  std::filesystem::remove_all(cartella);
  const double s = bench::Mediana(stampa), q = bench::Mediana(sql), n = bench::Mediana(nudo);
  std::printf("%s: stampa con numero, movimento e PDF %.0f ms; lato SQL %.0f ms; istruzioni nude %.0f ms (%.2f x)\n",
              motore, s, q, n, q / n);
  if (!passi.empty())
    std::printf("%s: delle istruzioni nude, l'esecuzione sola (senza la preparazione) %.0f ms (%.2f x)\n", motore,
                bench::Mediana(passi), q / bench::Mediana(passi));
  if (!suServer.empty()) {
    const double r = bench::Mediana(suServer);
    std::printf("%s: tempo del server per le istruzioni del lato SQL (dal suo registro): %.0f ms in %ld messaggi "
                "(mediana); lato SQL / tempo del server: mediana dei turni %.2f x\n",
                motore, bench::Mediana(msServer), messaggiServer, r);
    if (!nudoServer.empty())
      std::printf("%s: tempo del server per le istruzioni nude: %.0f ms (mediana); istruzioni nude / tempo del "
                  "server %.2f x\n",
                  motore, bench::Mediana(nudoServer), n / bench::Mediana(nudoServer));
    // The engine prepares the writes it repeats: the server then spends on
    // them less than on the same statements written out, and its time is
    // no longer the floor the bound was drawn against. Past it, the SQL
    // side must at least not be slower than the same work sent bare.
    if (r > 2 && q >= n) {
      std::printf("ERRORE %s: il lato SQL supera 2 volte il tempo del server per le sue istruzioni\n", motore);
      ok = false;
    } else if (r > 2) {
      std::printf("%s: il lato SQL supera 2 volte il tempo del server per le sue istruzioni, ma non le stesse "
                  "istruzioni nude (%.2f x): il server vi lavora meno che per le stesse istruzioni scritte per esteso\n",
                  motore, q / n);
    }
  }
  if (scala > 0 && !bench::LettePerChiave(db.Motore(k), perPiani, scala, motore, "della prima stampa e numerazione"))
    ok = false;
  const long movimenti = Movimenti(db.Motore(k)) - movimentiPrima;
  if (movimenti != 3L * turni) {
    std::printf("ERRORE %s: %ld movimenti, attesi %d\n", motore, movimenti, 3 * turni);
    ok = false;
  }
  if (file.empty()) return ok;
  if (s >= 1000) {
    std::printf("ERRORE %s: la stampa supera 1 s\n", motore);
    ok = false;
  }
  if (q > 3 * n) {
    std::printf("ERRORE %s: il lato SQL supera 3 volte le istruzioni nude\n", motore);
    ok = false;
  }
  return ok;
}

void Collega(const std::shared_ptr<dati::GestDatabase>& db, const std::string& k) {
  G().goDbAzienda = db;
  G().gsConnAzienda = k;
  G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
    if (vb::UgualeTesto(nome, "Mag.GesTaglie")) return vb::Variant("S");
    if (vb::UgualeTesto(nome, "Mag.NumDecQta")) return vb::Variant("2");
    return predefinito;
  };
  stampaddt::LeggiImpostazioniMagazzino();
}

}  // namespace

int main(int argc, char** argv) {
  const int turni = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const double scala = argc > 2 ? std::max(0.0, std::atof(argv[2])) : 0;
  ui::HeadlessAttivo();
  bench::TracciaOgniConnessione();
  bool ok = true;
  {
    // The same print in a year of 100 DDTs and in one of 25,000: the
    // numbering's cost must not grow with the year. A grown company holds
    // its own printed DDTs (25,000 in the year at scale 1).
    for (const int anno : scala > 0 ? std::vector<int>{0} : std::vector<int>{100, 25000}) {
      const std::string file =
          (std::filesystem::temp_directory_path() / ("bench_stampa_" + std::to_string(getpid()) + ".db")).string();
      auto db = std::make_shared<dati::GestDatabase>();
      const std::string k = db->CreaDatabase(file);
      dati::CreaSchema(db->Motore(k), dati::SchemaDitta());
      Riempi(db->Motore(k), 3 * turni);
      if (scala > 0) {
        const auto t0 = Orologio::now();
        Cresci(db->Motore(k), scala);
        std::printf("-- azienda cresciuta (scala %g) in %.1f s\n", scala,
                    std::chrono::duration<double>(Orologio::now() - t0).count());
      } else {
        AltriDdt(db->Motore(k), anno);
        std::printf("-- %d DDT nell'anno\n", anno);
      }
      Collega(db, k);
      ok = Misura("SQLite", *db, k, turni, scala, file) && ok;
      G().goDbAzienda.reset();
      db.reset();
      std::filesystem::remove(file);
    }
  }
  if (const char* server = std::getenv("DDT_PG_CONNECT"); server && *server) {
    auto db = std::make_shared<dati::GestDatabase>();
    const std::string nome = "ddt_bench_stampa_" + std::to_string(getpid());
    {
      const std::string k0 = db->ApriDatabase("", {.connessione = server});
      db->Motore(k0).Esegui("CREATE DATABASE " + nome);
      bench::RegistraIstruzioni(db->Motore(k0), nome);
    }
    const std::string conn = bench::ConnessioneDatabase(server, nome);
    {
      auto dbs = std::make_shared<dati::GestDatabase>();
      const std::string k = dbs->ApriDatabase("", {.connessione = conn});
      dati::CreaSchema(dbs->Motore(k), dati::SchemaDitta());
      Riempi(dbs->Motore(k), 3 * turni);
      if (scala > 0) {
        const auto t0 = Orologio::now();
        Cresci(dbs->Motore(k), scala);
        std::printf("-- PostgreSQL: azienda cresciuta (scala %g) in %.1f s\n", scala,
                    std::chrono::duration<double>(Orologio::now() - t0).count());
      }
      Collega(dbs, k);
      ok = Misura("PostgreSQL", *dbs, k, turni, scala) && ok;
      G().goDbAzienda.reset();
    }
    const std::string k0 = db->ApriDatabase("", {.connessione = server});
    db->Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
  }
  std::printf(ok ? "OK\n" : "FAILED\n");
  return ok ? 0 : 1;
}
