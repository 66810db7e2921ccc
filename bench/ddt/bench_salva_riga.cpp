// A line typed and saved in the line window, on a short DDT and on a long
// one: the editable demo DDT (5 lines) and a copy of it grown to 2,000
// lines, on a SQLite company file and, with DDT_PG_CONNECT, on the server.
// For each line: "Nuovo", the screws' code typed and left for the quantity,
// the quantity typed and left, then "Salva" (Alt+S) as the user presses it.
// The save is timed apart from the typing, with the statements it hands to
// the engine (on the server also the server's own time for them, from its
// statement log, TempoServer.h).
//
// What a save must not do is grow with the DDT: the user saves a line of a
// 2,000-line DDT as often as one of a short one. Fails when the median save
// on the long DDT passes 1.5 times that on the short one (and 1 ms more),
// when it hands the engine more statements, when a save on the server takes
// 30 ms or more or more than 1.5 times its own statements sent again raw
// (the median of the saves' ratios), or when a line does not come out whole
// (stored at the end, 1..n kept).
//
// A save's own statements, sent again raw: on SQLite, those it ran, traced
// on every handle of the file and run again through sqlite3 on a copy of
// the file taken before the save; on the server, the texts its statement
// log holds for the save (TempoServer.h), sent again one message each on
// the same connection, the new line taken away first outside the clock so
// that the INSERT stores it again: the same round trips and the same work
// on the server, without the program. The server's own time for them (the
// durations it logged) is shown beside, the part no client can save.
//
// First, the first line saved after the lines open, on DDTs of 5, 200 and
// 2,000 lines, the window opened afresh for each (eleven turns, the sizes in
// turn): weighed against its own statements sent again raw (the median of
// the turns' ratios, each save beside its own statements). Fails when it
// takes 15 ms or more, more than 1.5 times (and 1 ms more) the same on the
// short DDT, or more than 1.5 times its own statements. After it, the screen the
// grid shows (the 20 rows up to the new one, every cell's text): its time
// and the rows the engine produced for it (read, or passed over without
// their values); it fails above 256 rows on either engine (the rows
// before the screen are read from the end of the lines, not computed).
//
// With BENCH_TRACCIA=1, the statements SQLite runs for the first saves on
// the long DDT are printed with the rows each stepped through.
//
//   bench_salva_riga [lines]        (default 60)
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "../TracciaSQLite.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Campi.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "services/ComLock.h"
#include "services/UtilDocFattGest.h"
#include "stock/RipriDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using namespace bench;
using namespace CampiDett;

constexpr long kLunga = 60, kRigheLunga = 2000, kMedia = 61, kRigheMedia = 200;
constexpr double kLimiteServerMs = 30, kLimiteRapporto = 1.5, kLimiteCrescita = 1.5;
constexpr double kLimitePrimaMs = 15, kLimitePrimaRapporto = 1.5;
constexpr int kTurniPrima = 11;
// Rows the engine may produce for the screen after the first save, read or
// passed over: the screen and a margin before it, whatever the DDT's length.
constexpr long kLimiteRigheSchermo = 256;

// The long DDT: the editable demo DDT's header under another number, its
// first line copied 2,000 times (numbered 1..2,000); a DDT of 200 lines the
// same way.
void Scrivi(dati::GestDatabase& db, const std::string& conn) {
  auto& m = db.Motore(conn);
  dati::CreaSchema(m, dati::SchemaDitta());
  dati::CreaDittaDemo(db, conn);
  m.AzzeraCatalogo();
  crescita::Numeri(m, kRigheLunga);
  const std::string n = "BenchNumeri.n", dem = std::to_string(dati::demo::kDdtModificabile);
  m.IniziaTransazione();
  for (auto [numero, righe] : {std::pair{kLunga, kRigheLunga}, std::pair{kMedia, kRigheMedia}}) {
    crescita::Copia(m, "DdtTest", "DdtTest s", "s.Anno = 2026 AND s.NumRif = " + dem,
                    {{"NumRif", std::to_string(numero)}});
    crescita::Copia(m, "DdtDett", "DdtDett s, BenchNumeri",
                    "s.Anno = 2026 AND s.NumRif = " + dem + " AND s.RigDet = 1 AND " + n + " <= " +
                        std::to_string(righe),
                    RigaArticolo({{"NumRif", std::to_string(numero)},
                                  {"RigDet", n},
                                  {"RigLiv", n},
                                  {"Articolo", "'" + std::string(dati::demo::kArticoloViti) + "'"}}));
  }
  m.ConfermaTransazione();
  m.Esegui("DROP TABLE BenchNumeri");
  if (crescita::Server(m)) m.Esegui("ANALYZE");
  m.AzzeraCatalogo();
}

// The user answers every message window with its first button; what it
// said is kept, for a line that did not come out whole.
class Backend : public ui::Headless {
 public:
  std::vector<std::string> avvisi;

  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmMsgCom") return ui::Headless::AttendiModale(f);
    avvisi.push_back(f.C("LabMessaggio").Text());
    if (f.Esiste("ComEsegui", 0)) ui::utente::Clicca(f.C("ComEsegui", 0));
    if (f.Visible()) f.Hide();
  }
};

struct Righe {
  std::unique_ptr<frmDdtTest> testata;
  frmDDTDett* d = nullptr;
};

// The header on DDT `numero`, its lines opened with "Dettaglio".
bool Apri(Righe& r, long numero) {
  r.testata = std::make_unique<frmDdtTest>();
  r.testata->SetosKeySec("bench");
  r.testata->Load();
  if (r.testata->oiLoadOk() != 1) return false;
  r.testata->Show();
  r.testata->txt(20).SetText("2026");
  r.testata->txt(10).SetText(std::to_string(numero));
  r.testata->ogComPag().EseguiTasto("Ricerca");
  if (r.testata->ogComPag().oiFlagOpe() != 1) return false;
  r.testata->ButtonComando("Dettaglio");
  if (!frmDDTDett::Creata() || !frmDDTDett::Istanza().Caricata()) return false;
  r.d = &frmDDTDett::Istanza();
  if (r.d->timLinPag().Enabled()) r.d->Timer(r.d->timLinPag());
  return true;
}

// Left without storing: the committed lines stay as they were.
void Chiudi(Righe& r, long numero) {
  r.d->mbSalvaInUscita = false;
  r.d->Unload();
  frmDDTDett::Rilascia();
  r.testata->Unload();
  r.testata.reset();
  UtilDocFattGest::SvuotaApp({.piAnno = 2026, .plNumRif = static_cast<int32_t>(numero), .pvTabRighe = "DdtDettApp",
                              .pvTabLiv = "DdtLivApp", .pvTabMatr = "DdtMatrApp",
                              .pvTabRintraccia = "DdtRintracciaApp"});
  ComLock::SbloccaDoc();
}

// A save's statements on the server, as its log holds them, sent again raw
// on the same connection, one message each; their wall time. The line the
// save added to DDT `numero` (the last one) is taken away first, outside
// the clock, so that the INSERT among them stores it again as it was. Reads,
// writes and the transaction's own messages (its BEGIN, savepoints and
// COMMIT: a save runs in a transaction of its own that first checks the
// DDT's lock) are sent as they were logged, the driver's savepoint around
// each statement of a transaction included; a message that moves a cursor
// opened before the save has nothing to act on outside the program (a build
// that read the grid's rows in the save sends such messages).
double CrudeSulServer(dati::Connessione& m, long numero, const std::vector<std::string>& istruzioni) {
  auto comincia = [](std::string_view sql, std::string_view parola) {
    if (sql.size() < parola.size()) return false;
    for (size_t i = 0; i < parola.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(sql[i])) != parola[i]) return false;
    return true;
  };
  // The statement a message is for, past the savepoints the driver puts
  // before each statement inside a transaction.
  auto nucleo = [&](std::string_view sql) {
    while (comincia(sql, "RELEASE _EXEC_SVP") || comincia(sql, "SAVEPOINT _EXEC_SVP")) {
      const size_t fine = sql.find(';');
      if (fine == std::string_view::npos) return std::string_view();
      sql.remove_prefix(fine + 1);
    }
    return sql;
  };
  // Without the INSERT (a log not read) the line taken away would be lost.
  if (std::none_of(istruzioni.begin(), istruzioni.end(),
                   [&](const std::string& sql) { return comincia(nucleo(sql), "INSERT"); }))
    return 0;
  const std::string ddt = "Anno = 2026 AND NumRif = " + std::to_string(numero);
  const long ultima = m.Interroga("SELECT max(RigDet) FROM DdtDettApp WHERE " + ddt).righe.at(0).at(0).ToLong();
  m.Esegui("DELETE FROM DdtDettApp WHERE " + ddt + " AND RigDet = " + std::to_string(ultima));
  const auto t0 = Orologio::now();
  for (const std::string& sql : istruzioni) {
    const std::string_view n = nucleo(sql);
    if (comincia(sql, "SELECT"))
      m.Interroga(sql);
    else if (comincia(n, "SELECT") || comincia(n, "INSERT") || comincia(n, "UPDATE") || comincia(n, "DELETE") ||
             comincia(n, "BEGIN") || comincia(n, "SAVEPOINT") || comincia(n, "RELEASE") || comincia(n, "COMMIT") ||
             comincia(n, "ROLLBACK"))
      m.Esegui(sql);
  }
  return Ms(Orologio::now() - t0);
}

// The statements SQLite runs, on every handle of the file: recorded while
// Tracciate() points at a list (TracciaSQLite.h); with BENCH_TRACCIA those
// of the saves chosen are printed with the rows each stepped.
bool gTraccia = false;
// The rows SQLite has produced on every handle of the file, whoever stepped
// them: the program's reads, and a list read out whole under it.
long gRighe = 0;
int TracciaPassi(unsigned tipo, void* handle, void* p, void* x) {
  if (tipo == SQLITE_TRACE_ROW) {
    ++gRighe;
    return 0;
  }
  if (tipo == SQLITE_TRACE_STMT) return bench::TracciaSql(tipo, handle, p, x);
  if (!gTraccia) return 0;
  if (tipo == SQLITE_TRACE_PROFILE) {
    auto* st = static_cast<sqlite3_stmt*>(p);
    std::printf("    %6.3f ms %5d steps  %.300s\n", static_cast<double>(*static_cast<sqlite3_int64*>(x)) / 1e6,
                sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0), sqlite3_expanded_sql(st));
  }
  return 0;
}
int TracciaHandle(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE | SQLITE_TRACE_ROW, TracciaPassi, db);
  return SQLITE_OK;
}

struct Misure {
  std::vector<double> salva, cpu, server, crude, rapporti;
  std::vector<long> istruzioni;
  long difettose = 0;
};

// The lines of DDT `numero`, `quante` of them (the first 3 not counted).
bool Misura(dati::Connessione& m, long numero, long quante, Backend& utente, Misure& mis) {
  const bool suServer = crescita::Server(m);
  Righe r;
  if (!Apri(r, numero)) {
    std::printf("FAIL: the lines of DDT %ld did not open\n", numero);
    return false;
  }
  frmDDTDett& d = *r.d;
  auto& p = d.ogLinPag();
  const long prima = d.ogLinPag().Recordset() ? d.ogLinPag().Recordset()->RecordCount() : 0;
  bench::SegnoRegistro registro;
  for (long k = 0; k < quante + 3; ++k) {
    utente.avvisi.clear();
    std::string difetto = p.EseguiTasto("Nuovo");
    if (difetto.empty()) {
      ui::utente::Fuoco(d.txt(kArticolo));
      ui::utente::Digita(d.txt(kArticolo), dati::demo::kArticoloViti);
      ui::utente::Fuoco(d.txt(kQta));
      ui::utente::Digita(d.txt(kQta), "3");
      ui::utente::Fuoco(d.txt(kValUnitario));
      const long i0 = m.IstruzioniInviate();
      registro.Segna();
      const bool traccia = std::getenv("BENCH_TRACCIA") && numero != dati::demo::kDdtModificabile && k == 3;
      if (traccia) std::printf("  the statements of a save on DDT %ld:\n", numero);
      gTraccia = traccia;
      const double c0 = TempoCpuMs();
      const auto t0 = Orologio::now();
      difetto = p.EseguiTasto("Salva");
      const double ms = Ms(Orologio::now() - t0);
      const double cpu = TempoCpuMs() - c0;
      gTraccia = false;
      if (difetto.empty() && p.Stato() != 1) difetto = "the line was not saved";
      if (difetto.empty() && !utente.avvisi.empty()) difetto = "message: " + utente.avvisi.front();
      if (k >= 3) {
        mis.salva.push_back(ms);
        mis.cpu.push_back(cpu);
        mis.istruzioni.push_back(m.IstruzioniInviate() - i0);
        if (suServer && registro.Attivo()) {
          mis.server.push_back(registro.Leggi().ms);
          const double crude = CrudeSulServer(m, numero, registro.Istruzioni());
          if (crude > 0) {
            mis.crude.push_back(crude);
            mis.rapporti.push_back(ms / crude);
          }
        }
      }
    }
    if (!difetto.empty() && ++mis.difettose <= 3) std::printf("  line %ld of DDT %ld: %s\n", k + 1, numero, difetto.c_str());
  }
  // The lines typed are at the end, numbered on from the stored ones.
  const dati::Risultato righe = m.Interroga("SELECT count(*), max(RigDet) FROM DdtDettApp WHERE Anno = 2026 AND NumRif = " +
                                            std::to_string(numero));
  const long tot = righe.righe.at(0).at(0).ToLong(), ultima = righe.righe.at(0).at(1).ToLong();
  if (tot != prima + quante + 3 || ultima != tot) {
    std::printf("FAIL: DDT %ld holds %ld working lines (last %ld), %ld expected\n", numero, tot, ultima,
                prima + quante + 3);
    ++mis.difettose;
  }
  Chiudi(r, numero);
  return true;
}

// The first line saved after the lines of DDT `numero` open: "Nuovo", the
// line typed, "Salva", then the window left without storing.
struct Prima {
  std::vector<double> salva, cpu, proprie, rapporti, server, schermo;
  std::vector<long> istruzioni, letteSchermo, saltateSchermo;
  long difettose = 0, falliti = 0;
};

bool PrimaRiga(dati::Connessione& m, long numero, const std::string& file, Backend& utente, Prima& mis) {
  const bool suServer = crescita::Server(m);
  Righe r;
  if (!Apri(r, numero)) {
    std::printf("FAIL: the lines of DDT %ld did not open\n", numero);
    return false;
  }
  frmDDTDett& d = *r.d;
  auto& p = d.ogLinPag();
  utente.avvisi.clear();
  std::string difetto = p.EseguiTasto("Nuovo");
  if (difetto.empty()) {
    ui::utente::Fuoco(d.txt(kArticolo));
    ui::utente::Digita(d.txt(kArticolo), dati::demo::kArticoloViti);
    ui::utente::Fuoco(d.txt(kQta));
    ui::utente::Digita(d.txt(kQta), "3");
    ui::utente::Fuoco(d.txt(kValUnitario));
    const std::string copia = file + ".crudo";
    if (!suServer) bench::CopiaFile(file, copia);
    std::vector<bench::Tracciata> tracciate;
    bench::SegnoRegistro registro;
    const long i0 = m.IstruzioniInviate();
    if (!suServer) bench::Tracciate() = &tracciate;
    const double c0 = TempoCpuMs();
    const auto t0 = Orologio::now();
    difetto = p.EseguiTasto("Salva");
    const double ms = Ms(Orologio::now() - t0);
    mis.cpu.push_back(TempoCpuMs() - c0);
    bench::Tracciate() = nullptr;
    if (difetto.empty() && p.Stato() != 1) difetto = "the line was not saved";
    if (difetto.empty() && !utente.avvisi.empty()) difetto = "message: " + utente.avvisi.front();
    mis.salva.push_back(ms);
    mis.istruzioni.push_back(m.IstruzioniInviate() - i0);
    std::vector<std::string> istruzioni;
    if (suServer) {
      if (registro.Attivo()) {
        mis.server.push_back(registro.Leggi().ms);
        istruzioni = registro.Istruzioni();
      }
    } else {
      long falliti = 0;
      mis.proprie.push_back(bench::CrudoSuCopia(copia, bench::SuUnHandle(tracciate), falliti));
      if (mis.proprie.back() > 0) mis.rapporti.push_back(ms / mis.proprie.back());
      mis.falliti += falliti;
      std::filesystem::remove(copia);
    }
    // The screen shown after the save, as the grid paints it: the 20 rows
    // up to the new one, every cell's text; the rows read from the engine
    // for it.
    if (difetto.empty() && p.Recordset()) {
      ui::Griglia& g = d.dbgRiga();
      const long lette = p.Recordset()->RigheLette(), saltate = p.Recordset()->RigheSaltate();
      const auto s0 = Orologio::now();
      size_t celle = 0;
      for (long riga = std::max(0L, g.NumRighe() - 20); riga < g.NumRighe(); ++riga)
        for (int c = 0; c < g.NumColonne(); ++c) celle += g.TestoCella(riga, c).size();
      mis.schermo.push_back(Ms(Orologio::now() - s0));
      mis.letteSchermo.push_back(p.Recordset()->RigheLette() - lette);
      mis.saltateSchermo.push_back(p.Recordset()->RigheSaltate() - saltate);
      if (celle == 0) ++mis.difettose;
    }
    // After the screen, which must find the rows as the save left them.
    if (difetto.empty() && !istruzioni.empty())
      if (const double crude = CrudeSulServer(m, numero, istruzioni); crude > 0) {
        mis.proprie.push_back(crude);
        mis.rapporti.push_back(mis.salva.back() / crude);
      }
  }
  if (!difetto.empty() && ++mis.difettose <= 3) std::printf("  first line of DDT %ld: %s\n", numero, difetto.c_str());
  Chiudi(r, numero);
  return true;
}

long MedianaIntera(std::vector<long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The first save after the opening, on the three DDTs in turn.
bool ConfrontaPrima(const char* motore, dati::Connessione& m, Backend& utente) {
  const std::string file = bench::FileSQLite("salva_riga").string();
  const std::pair<long, const char*> ddt[] = {
      {dati::demo::kDdtModificabile, "5 lines"}, {kMedia, "200 lines"}, {kLunga, "2,000 lines"}};
  Prima mis[3];
  for (int t = 0; t < kTurniPrima; ++t)
    for (int i = 0; i < 3; ++i)
      if (!PrimaRiga(m, ddt[i].first, file, utente, mis[i])) return false;
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    const double salva = Mediana(mis[i].salva);
    std::printf("%s, the first line saved after the lines open, DDT of %s: median %.2f ms (worst %.2f ms; CPU %.2f "
                "ms), %ld statements",
                motore, ddt[i].second, salva, Percentile(mis[i].salva, 1.0), Mediana(mis[i].cpu),
                MedianaIntera(mis[i].istruzioni));
    if (!mis[i].proprie.empty()) {
      // Each save weighed against its own statements sent right after it,
      // under the same load: the median of those ratios.
      const double proprie = Mediana(mis[i].proprie), rapporto = Mediana(mis[i].rapporti);
      std::printf("; its own statements %.2f ms (%s), ratio %.2f", proprie,
                  crescita::Server(m) ? "sent again raw" : "run raw on a copy", rapporto);
      if (!mis[i].server.empty()) std::printf(" (the server's own time %.2f ms)", Mediana(mis[i].server));
      if (mis[i].falliti) std::printf(" (%ld did not run raw)", mis[i].falliti);
      if (rapporto > kLimitePrimaRapporto) {
        std::printf("\nFAIL: the first save takes more than %.1f times its own statements", kLimitePrimaRapporto);
        ok = false;
      }
    }
    std::printf("\n");
    if (!mis[i].schermo.empty())
      std::printf("%s, the screen after it (the 20 rows up to the new one, as the grid paints them), DDT of %s: median "
                  "%.2f ms, %ld rows read from the engine, %ld passed over\n",
                  motore, ddt[i].second, Mediana(mis[i].schermo), MedianaIntera(mis[i].letteSchermo),
                  MedianaIntera(mis[i].saltateSchermo));
    const long prodotte = MedianaIntera(mis[i].letteSchermo) + MedianaIntera(mis[i].saltateSchermo);
    if (prodotte > kLimiteRigheSchermo) {
      std::printf("FAIL: the engine produces %ld rows for the screen after the first save, the aim is at most %ld\n",
                  prodotte, kLimiteRigheSchermo);
      ok = false;
    }
    if (mis[i].difettose) {
      std::printf("FAIL: %ld first lines of the DDT of %s did not come out whole\n", mis[i].difettose, ddt[i].second);
      ok = false;
    }
    if (salva >= kLimitePrimaMs) {
      std::printf("FAIL: the first save takes %.1f ms, the aim is under %.0f ms\n", salva, kLimitePrimaMs);
      ok = false;
    }
    if (i > 0 && salva > kLimiteCrescita * Mediana(mis[0].salva) + 1) {
      std::printf("FAIL: the first save on the DDT of %s takes %.2f times that on the short DDT\n", ddt[i].second,
                  salva / Mediana(mis[0].salva));
      ok = false;
    }
  }
  return ok;
}

// ---------------------------------------------------------------- after a print and its restore

// The lines of DDT `numero` opened afresh `turni` times, `quante` lines
// typed and saved each time, the grid's screen painted after each, the
// window left without storing: the rows produced and the statements handed
// for each opening, and for each line the time of its save, and the rows
// and statements of the whole line ("Nuovo", the typing, the save, the
// window's deferred steps and the screen after it). Rows are SQLite's, on
// every handle of the file; the server's cost is in its statements (a
// cursor's fetches among them).
struct Sessione {
  std::vector<long> righeApertura, istruzioniApertura;
  std::vector<double> salva, cpu;
  std::vector<long> righe, istruzioni;
  long difettose = 0;
};

bool LavoraRighe(dati::Connessione& m, long numero, int turni, long quante, Backend& utente, Sessione& mis) {
  for (int t = 0; t < turni; ++t) {
    Righe r;
    const long r0 = gRighe, i0 = m.IstruzioniInviate();
    if (!Apri(r, numero)) {
      std::printf("FAIL: the lines of DDT %ld did not open\n", numero);
      return false;
    }
    mis.righeApertura.push_back(gRighe - r0);
    mis.istruzioniApertura.push_back(m.IstruzioniInviate() - i0);
    frmDDTDett& d = *r.d;
    auto& p = d.ogLinPag();
    for (long k = 0; k < quante; ++k) {
      utente.avvisi.clear();
      const long righe = gRighe, istruzioni = m.IstruzioniInviate();
      std::string difetto = p.EseguiTasto("Nuovo");
      if (difetto.empty()) {
        ui::utente::Fuoco(d.txt(kArticolo));
        ui::utente::Digita(d.txt(kArticolo), dati::demo::kArticoloViti);
        ui::utente::Fuoco(d.txt(kQta));
        ui::utente::Digita(d.txt(kQta), "3");
        ui::utente::Fuoco(d.txt(kValUnitario));
        const double c0 = TempoCpuMs();
        const auto t0 = Orologio::now();
        difetto = p.EseguiTasto("Salva");
        const double ms = Ms(Orologio::now() - t0);
        const double cpu = TempoCpuMs() - c0;
        if (difetto.empty() && p.Stato() != 1) difetto = "the line was not saved";
        if (difetto.empty() && !utente.avvisi.empty()) difetto = "message: " + utente.avvisi.front();
        if (d.timLinPag().Enabled()) d.Timer(d.timLinPag());
        ui::Griglia& g = d.dbgRiga();
        for (long riga = std::max(0L, g.NumRighe() - 20); riga < g.NumRighe(); ++riga)
          for (int c = 0; c < g.NumColonne(); ++c) (void)g.TestoCella(riga, c);
        mis.salva.push_back(ms);
        mis.cpu.push_back(cpu);
        mis.righe.push_back(gRighe - righe);
        mis.istruzioni.push_back(m.IstruzioniInviate() - istruzioni);
      }
      if (!difetto.empty() && ++mis.difettose <= 3)
        std::printf("  line %ld of DDT %ld: %s\n", k + 1, numero, difetto.c_str());
    }
    Chiudi(r, numero);
  }
  return true;
}

std::uintmax_t Wal(const std::string& file) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(file + "-wal", ec);
  return ec ? 0 : n;
}

// Another connection reading the company while the program works: another
// user's list open on its first rows. On SQLite a handle of another
// program's (the program's own lists are its to read out); on the server
// another session of the program.
struct Lettore {
  sqlite3* h = nullptr;
  sqlite3_stmt* st = nullptr;
  std::shared_ptr<dati::GestDatabase> db;
  std::unique_ptr<dati::Cursore> lista;

  Lettore(bool server, const std::string& file) {
    const std::string sql = "SELECT * FROM DdtDett ORDER BY Anno, NumRif, RigDet";
    if (server) {
      db = std::make_shared<dati::GestDatabase>();
      const std::string k = db->ApriDatabase(
          "", {.connessione = ConnessioneDatabase(std::getenv("DDT_PG_CONNECT"), DatabaseServer("salva_riga"))});
      lista = db->Motore(k).ApriCursore(sql);
      std::vector<std::vector<vb::Variant>> righe;
      lista->Leggi(20, righe);
      return;
    }
    sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    sqlite3_step(st);
  }
  ~Lettore() {
    sqlite3_finalize(st);
    sqlite3_close(h);
  }
  Lettore(const Lettore&) = delete;
  Lettore& operator=(const Lettore&) = delete;
};

// A line typed and saved on the DDTs of 5 and 2,000 lines while another
// connection reads the company, before and after a print of the long DDT
// with its posting and its "Ripristino" in the same session (which on
// SQLite leave the -wal file past its 4 MB bound, held by the reader).
// Fails when, after them, the lines' opening or a save (median) produces
// more rows or hands more statements than before, a save's median passes
// 1.5 times (and 1 ms) that before (on SQLite its CPU time: the wall time
// is mostly the commit's wait on a shared disk), or on SQLite the -wal
// file is still past its bound after the reader has gone and a line has
// been saved.
bool DopoStampa(const char* motore, dati::GestDatabase& db, const std::string& conn, Backend& utente) {
  auto& m = db.Motore(conn);
  const bool server = crescita::Server(m);
  const std::string file = bench::FileSQLite("salva_riga").string();
  constexpr int kTurni = 4;
  constexpr long kSalvate = 3;
  const std::pair<long, const char*> ddt[] = {{dati::demo::kDdtModificabile, "5 lines"}, {kLunga, "2,000 lines"}};
  Sessione prima[2], dopo[2];
  bool ok = true;
  {
    if (!server) {
      // From an empty -wal file, as a company opened afresh.
      sqlite3* h = nullptr;
      sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
      sqlite3_close(h);
    }
    Lettore lettore(server, file);
    for (int i = 0; i < 2; ++i)
      if (!LavoraRighe(m, ddt[i].first, kTurni, kSalvate, utente, prima[i])) return false;
    const std::uintmax_t walPrima = Wal(file);
    const auto t0 = Orologio::now();
    const long numero = stampaddt::NumeraDdt(db, conn, 2026, kLunga, G().gtDataLavoro, "mario");
    const double stampa = Ms(Orologio::now() - t0);
    if (numero <= 0) {
      std::printf("FAIL: DDT %ld not printed\n", kLunga);
      return false;
    }
    const std::uintmax_t walStampa = Wal(file);
    const auto t1 = Orologio::now();
    RipriDdt::ParRipristinoDdt par;
    par.piAnno = 2026;
    par.psFattDocumento = dati::demo::kDocDdt;
    par.plNumRifDa = par.plNumRifA = kLunga;
    par.psInterfLotti = "N";
    RipriDdt::RipristinoDdt(par);
    const double ripristino = Ms(Orologio::now() - t1);
    if (RipriDdt::NumErrori() > 0) {
      std::printf("FAIL: restore of DDT %ld: %s\n", kLunga, RipriDdt::AvvisoEsito().c_str());
      return false;
    }
    std::printf("%s, the print of the DDT of 2,000 lines with its posting %.0f ms, its restore %.0f ms", motore, stampa,
                ripristino);
    if (!server)
      std::printf("; the -wal file %.1f MB before, %.1f MB after the print, %.1f MB after the restore",
                  static_cast<double>(walPrima) / 1048576, static_cast<double>(walStampa) / 1048576,
                  static_cast<double>(Wal(file)) / 1048576);
    std::printf("\n");
    for (int i = 0; i < 2; ++i)
      if (!LavoraRighe(m, ddt[i].first, kTurni, kSalvate, utente, dopo[i])) return false;
    if (!server)
      std::printf("%s, the -wal file with the reader still there: %.1f MB\n", motore,
                  static_cast<double>(Wal(file)) / 1048576);
  }
  // The reader gone: the next save cuts the file.
  if (!server) {
    Sessione ancora;
    if (!LavoraRighe(m, ddt[0].first, 1, 1, utente, ancora)) return false;
    const std::uintmax_t wal = Wal(file);
    std::printf("%s, the -wal file once the reader has gone and a line is saved: %.1f MB\n", motore,
                static_cast<double>(wal) / 1048576);
    if (wal > std::uintmax_t{4} << 20) {
      std::printf("FAIL: the -wal file stays past 4 MB with nobody reading\n");
      ok = false;
    }
  }
  auto massimo = [](const std::vector<long>& v) { return v.empty() ? 0L : *std::max_element(v.begin(), v.end()); };
  for (int i = 0; i < 2; ++i) {
    const Sessione &a = prima[i], &b = dopo[i];
    std::printf("%s, with another connection reading, DDT of %s, after the print and restore (before them): the lines "
                "open with %ld rows (%ld), %ld statements (%ld), at most %ld rows (%ld); a line %ld rows (%ld), %ld "
                "statements (%ld), at most %ld rows (%ld); its save %.2f ms median, CPU %.2f ms (%.2f ms, CPU %.2f "
                "ms)\n",
                motore, ddt[i].second, MedianaIntera(b.righeApertura), MedianaIntera(a.righeApertura),
                MedianaIntera(b.istruzioniApertura), MedianaIntera(a.istruzioniApertura), massimo(b.righeApertura),
                massimo(a.righeApertura), MedianaIntera(b.righe), MedianaIntera(a.righe), MedianaIntera(b.istruzioni),
                MedianaIntera(a.istruzioni), massimo(b.righe), massimo(a.righe), Mediana(b.salva), Mediana(b.cpu),
                Mediana(a.salva), Mediana(a.cpu));
    if (a.difettose || b.difettose) {
      std::printf("FAIL: lines of the DDT of %s did not come out whole\n", ddt[i].second);
      ok = false;
    }
    if (MedianaIntera(b.righeApertura) > MedianaIntera(a.righeApertura) ||
        MedianaIntera(b.istruzioniApertura) > MedianaIntera(a.istruzioniApertura)) {
      std::printf("FAIL: after the print and restore the lines open with more rows or statements\n");
      ok = false;
    }
    if (MedianaIntera(b.righe) > MedianaIntera(a.righe) || MedianaIntera(b.istruzioni) > MedianaIntera(a.istruzioni)) {
      std::printf("FAIL: after the print and restore a line reads more rows or hands more statements\n");
      ok = false;
    }
    const double tb = server ? Mediana(b.salva) : Mediana(b.cpu), ta = server ? Mediana(a.salva) : Mediana(a.cpu);
    if (tb > kLimiteCrescita * ta + 1) {
      std::printf("FAIL: after the print and restore a line's save takes %.2f times as long%s\n", tb / ta,
                  server ? "" : " (CPU)");
      ok = false;
    }
  }
  return ok;
}

bool Confronta(const char* motore, dati::GestDatabase& db, const std::string& conn, long quante, Backend& utente) {
  auto& m = db.Motore(conn);
  auto aiuti = bench::Aiuti(G().goDbAzienda, conn);
  Misure corta, lunga;
  const bool prima = ConfrontaPrima(motore, m, utente);
  bool ok = Misura(m, dati::demo::kDdtModificabile, quante, utente, corta) &&
            Misura(m, kLunga, quante, utente, lunga);
  const bool dopoStampa = ok && DopoStampa(motore, db, conn, utente);
  aiuti->ChiudiFinestre();
  G().goZelAiuto.reset();
  if (!ok) return false;
  const bool server = crescita::Server(m);
  for (auto [nome, mis] : {std::pair{"5 lines", &corta}, std::pair{"2,000 lines", &lunga}}) {
    std::printf("%s, a line saved on the DDT of %s: median %.2f ms (p90 %.2f ms; CPU %.2f ms), %ld statements", motore,
                nome, Mediana(mis->salva), Percentile(mis->salva, 0.9), Mediana(mis->cpu),
                MedianaIntera(mis->istruzioni));
    if (!mis->crude.empty())
      std::printf("; its own statements sent again raw %.2f ms, save / raw: median %.2f (the server's own time "
                  "%.2f ms)",
                  Mediana(mis->crude), Mediana(mis->rapporti), Mediana(mis->server));
    std::printf("\n");
    if (mis->difettose) {
      std::printf("FAIL: %ld lines of the DDT of %s did not come out whole\n", mis->difettose, nome);
      ok = false;
    }
    if (server && Mediana(mis->salva) >= kLimiteServerMs) {
      std::printf("FAIL: a save takes %.1f ms on the server, the aim is under %.0f ms\n", Mediana(mis->salva),
                  kLimiteServerMs);
      ok = false;
    }
    if (!mis->rapporti.empty() && Mediana(mis->rapporti) > kLimiteRapporto) {
      std::printf("FAIL: a save takes %.2f times its own statements sent again raw, the aim is %.1f\n",
                  Mediana(mis->rapporti), kLimiteRapporto);
      ok = false;
    }
  }
  if (Mediana(lunga.salva) > kLimiteCrescita * Mediana(corta.salva) + 1) {
    std::printf("FAIL: a save on the long DDT takes %.2f times one on the short DDT\n",
                Mediana(lunga.salva) / Mediana(corta.salva));
    ok = false;
  }
  if (!prima || !dopoStampa) ok = false;
  if (MedianaIntera(lunga.istruzioni) > MedianaIntera(corta.istruzioni)) {
    std::printf("FAIL: a save on the long DDT hands the engine %ld statements, %ld on the short DDT\n",
                MedianaIntera(lunga.istruzioni), MedianaIntera(corta.istruzioni));
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const long quante = argc > 1 ? std::max(5L, std::atol(argv[1])) : 60;
  Backend utente;
  ui::ImpostaBackend(&utente);
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(TracciaHandle));
  bench::SenzaUtente();
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  const std::string righe = "the demo company and a DDT of " + std::to_string(kRigheLunga) + " lines";
  auto misura = [&](const char* motore, dati::GestDatabase& db, const std::string& conn) {
    return Confronta(motore, db, conn, quante, utente);
  };
  bool ok = bench::SuSQLite("salva_riga", righe, Scrivi, misura);
  if (!bench::SulServer("salva_riga", righe, Scrivi, misura)) ok = false;
  ui::ImpostaBackend(nullptr);
  std::printf(ok ? "OK\n" : "FAIL\n");
  return ok ? 0 : 1;
}
