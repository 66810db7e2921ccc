// "Successivo" of the DDT header window through a company of 10,000 DDTs
// of 500 customers, onto DDTs of 200 lines each of a customer with a
// declaration of intent and 1,000 more DDTs under it, on a SQLite file and,
// with DDT_PG_CONNECT, on the server: the bar's keyed read, the joined read
// of the header with its 21 coded tables, the displays' reads (among them
// the sums of the amount already used under the declaration), and the line
// grid up to its first screen (20 rows' cells as the grid shows them).
// Weighed against its own statements, all of them: on SQLite those the move
// ran, traced on every handle and run again raw by SQLite alone right after
// each move (the median of the moves' CPU ratios); on the server the
// server's own time for them. The six SELECTs the bench names are also run bare
// through the data layer, for the record. Then `MostraCliente` with
// defaults on a new DDT of the demo company, under 30 ms a call.
//
// The engine's plans of the move's queries are printed; a table scan or a
// sort fails the run, as does a move above 50 ms or above its own
// statements' 1.5 times (SQLite) or twice (the server).
//
// Then the save of a stored DDT of 2,000 lines, 500 of them with 4 level
// rows each, after a change of the customer discount and of the rate: the
// window's save (the questions answered, the discount chains and amounts,
// the level rows, the re-valuation, the footer and the second save, the
// grid) against the same updates by a bare recordset loop on a twin DDT,
// in one transaction, in the same run; above twice fails.
//
//   bench_testata [ddt] [moves] [declaration's DDTs]   (default 10000, 100, 1000)
//   bench_testata salva               (the save alone)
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
#include "ddt/header/frmDdtTest.h"
#include "fiscal/DichIntenti.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"

namespace {

using namespace bench;



// `MostraCliente` with defaults on a new DDT of the demo company, each call
// on another customer (so that every default is copied and decoded again,
// and the declaration look-up opens and is left): the median call, which
// must stay under 30 ms.
bool MostraClienteDemo(long chiamate) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bench_cliente_" + std::to_string(getpid()) + ".db");
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string conn = db->CreaDatabase(file.string());
  dati::CreaSchema(db->Motore(conn), dati::SchemaDitta());
  dati::CreaDittaDemo(*db, conn);
  G().goDbAzienda = db;
  G().gsConnAzienda = conn;
  auto aiuti = bench::Aiuti(db, conn);
  auto f = std::make_unique<frmDdtTest>();
  f->SetosKeySec("bench");
  f->Load();
  bool ok = f->oiLoadOk() == 1;
  std::vector<double> tempi;
  if (ok) {
    f->Show();
    f->ogComPag().EseguiTasto("Nuovo");
    f->txt(40).SetText(dati::demo::kDocDdt);
    f->MostraFattDoc(true, false);
    const char* conti[] = {"04010012", "04010013", "04010014", "04010015", "04010016"};
    ui::Headless& h = ui::HeadlessAttivo();
    const int modali = h.ModaliMostrate();
    for (long i = 0; i < chiamate; ++i) {
      f->txt(80).SetText(conti[i % 5]);
      h.Rispondi([](ui::Form& w) { static_cast<aiuti::FinestraAiuto&>(w).Esci(); });
      const auto t0 = Orologio::now();
      f->MostraCliente(true, true, true, "");
      tempi.push_back(Ms(Orologio::now() - t0));
      h.AzzeraScript();
      // Each call decoded its customer and brought its payment.
      if (f->lab(80).Caption().empty() || f->txt(220).Text().empty()) {
        std::printf("FAIL: customer %s not decoded\n", conti[i % 5]);
        ok = false;
      }
    }
    std::printf("declaration look-ups opened: %d of %ld calls\n", h.ModaliMostrate() - modali, chiamate);
    f->Unload();
  } else {
    std::printf("FAIL: the header window did not load on the demo company\n");
  }
  f.reset();
  aiuti->ChiudiFinestre();
  G().goZelAiuto.reset();
  aiuti.reset();
  G().goDbAzienda.reset();
  db.reset();
  std::filesystem::remove(file);
  if (!ok) return false;
  double peggiore = 0;
  for (double t : tempi) peggiore = std::max(peggiore, t);
  const double mediana = Mediana(tempi);
  std::printf("MostraCliente with defaults, demo company, %ld calls: median %.2f ms (first %.2f ms, worst %.2f ms)\n",
              chiamate, mediana, tempi.front(), peggiore);
  if (mediana > 30) {
    std::printf("FAIL: MostraCliente takes more than 30 ms\n");
    return false;
  }
  return true;
}


// The save of a long DDT after a customer-discount and rate change, against
// the same updates by a bare recordset loop. True when within twice.
bool CasoSalva() {
  constexpr long kRighe = 2000, kConLivelli = 500, kLivelli = 4, kGiri = 5;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bench_salva_" + std::to_string(getpid()) + ".db");
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string conn = db->CreaDatabase(file.string());
  auto& m = db->Motore(conn);
  dati::CreaSchema(m, dati::SchemaDitta());
  dati::CreaDittaDemo(*db, conn);
  // DDT 50 for the window, 51 its twin for the bare loop.
  m.IniziaTransazione();
  Copia(m, "DdtTest", "DdtTest.Anno = 2026 AND DdtTest.NumRif = 3", {{"NumRif", "n.i"}},
        "n(i) AS (SELECT 50 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(50 + 2 * kGiri - 1) + ")");
  for (long d = 50; d < 50 + 2 * kGiri; ++d) {
    Copia(m, "DdtDett", "DdtDett.Anno = 2026 AND DdtDett.NumRif = 3 AND DdtDett.RigDet = 1",
          {{"NumRif", std::to_string(d)},
           {"RigDet", "n.i"},
           {"RigLiv", "n.i"},
           {"ScontoCli", "'10'"},
           {"ScontoArt", "Null"},
           {"ScontoQuant", "Null"},
           {"ScontoTab", "Null"},
           {"FlScontoPag", "'N'"},
           {"Articolo", "CASE WHEN n.i <= " + std::to_string(kConLivelli) + " THEN '" + dati::demo::kArticoloTaglie +
                            "' ELSE DdtDett.Articolo END"}},
          "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRighe) + ")");
    m.Esegui("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(kConLivelli) + "), l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < " +
             std::to_string(kLivelli) +
             ") INSERT INTO DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2, Qta, ValUnitario, ValTotale, ScontoTot, "
             "ValLire, ValEuro) SELECT 2026, " +
             std::to_string(d) + ", n.i, 'L' || l.j, '', 2, 10, 18, '10', 0, 0 FROM n, l");
  }
  m.Esegui("UPDATE DdtTest SET ScontoCli = '10', Moneta = 'USD', Cambio = 1.5 WHERE Anno = 2026 AND NumRif >= 50");
  m.ConfermaTransazione();

  G().goDbAzienda = db;
  G().gsConnAzienda = conn;
  G().gsGesTaglie = "S";
  auto aiuti = bench::Aiuti(db, conn);
  auto conta = [&](const std::string& sql) -> long { return m.Interroga(sql).righe.at(0).at(0).ToLong(); };
  const auto& fc = vb::FunzioniComuni::Istanza();
  std::vector<double> finestre, nudi;
  long righe15 = 0, livelli15 = 0;
  // Turns of the window on one twin and the bare loop on the other, so that
  // the load of the machine falls on both alike.
  for (long giro = 0; giro < kGiri; ++giro) {
    const long dFin = 50 + 2 * giro;
    const std::string nudoNum = std::to_string(dFin + 1);
    auto f = std::make_unique<frmDdtTest>();
    f->SetosKeySec("salva");
    f->Load();
    f->Show();
    auto& barra = f->ogComPag();
    f->txt(20).SetText("2026");
    f->txt(10).SetText(std::to_string(dFin));
    barra.EseguiTasto("Ricerca");
    if (barra.oiFlagOpe() != 1) {
      std::printf("FAIL: DDT %ld not found\n", dFin);
      return false;
    }
    f->txt(240).SetText("15");
    f->txt(410).SetText("2");
    // "Modificato Sconto Cliente": yes.
    ui::HeadlessAttivo().Rispondi([](ui::Form& q) {
      if (q.Esiste("ComEsegui", 0)) ui::utente::Clicca(q.C("ComEsegui", 0));
      if (q.Visible()) q.Hide();
    });
    const auto t0 = Orologio::now();
    barra.EseguiTasto("Salva");
    finestre.push_back(Ms(Orologio::now() - t0));
    f->Unload();
    f.reset();

    righe15 = conta("SELECT count(*) FROM DdtDett WHERE Anno = 2026 AND NumRif = " + std::to_string(dFin) + " AND ScontoCli = '15'");
    livelli15 = conta("SELECT count(*) FROM DdtLiv WHERE Anno = 2026 AND NumRif = " + std::to_string(dFin) + " AND ScontoTot = '15'");

    // The same updates by hand: one dynaset over the lines, one over the
    // level rows of each line with levels and the sum of their amounts, then
    // the re-valuation of the lines and of the level rows; one transaction.
    const auto t1 = Orologio::now();
    dati::GestRecordset rs;
    m.IniziaTransazione();
    const std::string k = rs.ApriRecordset(
        *db, conn, "", "Select DdtDett.*, Articoli.LivGruppo1, Articoli.LivGruppo2 from DdtDett LEFT JOIN Articoli On "
        "DdtDett.Articolo = Articoli.Articolo Where Anno = 2026 AND NumRif = " + nudoNum + " AND TipoRiga <> 'D' AND ( ScontoCli = '10')",
        dati::kAggiornabile);
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      rs.ModificaRecord(k);
      rs.ScriviCampo(k, "ScontoCli", vb::Variant("15"));
      rs.ScriviCampo(k, "ScontoTot", vb::Variant("15"));
      const std::string rigLiv = rs.LeggiCampo(k, "RigLiv").ToString();
      if (!fc.Vuoto(rs.LeggiCampo(k, "LivGruppo1"))) {
        const std::string kl = rs.ApriRecordset(
            *db, conn, "", "Select * from DdtLiv Where Anno = 2026 AND NumRif = " + nudoNum + " AND RigLiv = " + rigLiv,
                dati::kAggiornabile);
        for (; !rs.FineRec(kl); rs.ProssimoRec(kl)) {
          rs.ModificaRecord(kl);
          const double v = fc.ValDouble(rs.LeggiCampo(kl, "Qta"), true) * 8.5;
          rs.ScriviCampo(kl, "ScontoTot", vb::Variant("15"));
          rs.ScriviCampo(kl, "ValTotale", vb::Variant(vb::Currency::FromDouble(v)));
          rs.ScriviCampo(kl, "ValLire", vb::Variant(vb::Currency::FromDouble(v * 1936.27)));
          rs.ScriviCampo(kl, "ValEuro", vb::Variant(vb::Currency::FromDouble(v)));
          rs.SalvaRecord(kl);
        }
        rs.ChiudiRecordset(kl);
        const std::string ks = rs.ApriRecordset(
            *db, conn, "",
            "SELECT Sum(ValTotale) AS Totale From DdtLiv GROUP BY Anno , NumRif , RigLiv HAVING Anno = 2026 AND NumRif = " +
                nudoNum + " AND RigLiv = " + rigLiv);
        rs.ScriviCampo(k, "ValTotale", rs.LeggiCampo(ks, "Totale"));
        rs.ChiudiRecordset(ks);
      } else {
        const double v = fc.ValDouble(rs.LeggiCampo(k, "Qta"), true) * fc.ValDouble(rs.LeggiCampo(k, "ValUnitario"), true);
        rs.ScriviCampo(k, "ValTotale", vb::Variant(vb::Currency::FromDouble(v * 0.85)));
      }
      const double v = fc.ValDouble(rs.LeggiCampo(k, "ValTotale"), true);
      rs.ScriviCampo(k, "ValLire", vb::Variant(vb::Currency::FromDouble(v * 1936.27)));
      rs.ScriviCampo(k, "ValEuro", vb::Variant(vb::Currency::FromDouble(v)));
      rs.SalvaRecord(k);
    }
    rs.ChiudiRecordset(k);
    for (const std::string& sql : {std::string("Select DdtDett.* from DdtDett Where DdtDett.Anno = 2026 AND DdtDett.NumRif = " +
                                              nudoNum + " AND (DdtDett.TipoRiga = 'A' OR DdtDett.TipoRiga = 'M')"),
                                  std::string("Select DdtLiv.* from DdtLiv Where DdtLiv.Anno = 2026 AND DdtLiv.NumRif = " + nudoNum)}) {
      const std::string kc = rs.ApriRecordset(*db, conn, "", sql, dati::kAggiornabile);
      for (; !rs.FineRec(kc); rs.ProssimoRec(kc)) {
        rs.ModificaRecord(kc);
        const double v = fc.ValDouble(rs.LeggiCampo(kc, "ValTotale"), true) * 2;
        rs.ScriviCampo(kc, "ValLire", vb::Variant(vb::Currency::FromDouble(v * 1936.27)));
        rs.ScriviCampo(kc, "ValEuro", vb::Variant(vb::Currency::FromDouble(v)));
        rs.SalvaRecord(kc);
      }
      rs.ChiudiRecordset(kc);
    }
    m.ConfermaTransazione();
    nudi.push_back(Ms(Orologio::now() - t1));
  }
  const double finestra = Mediana(finestre), nudo = Mediana(nudi);
  aiuti->ChiudiFinestre();
  G().goZelAiuto.reset();
  aiuti.reset();
  G().goDbAzienda.reset();
  db.reset();
  std::filesystem::remove(file);

  std::printf("save of a DDT of %ld lines (%ld with %ld level rows) after a customer-discount and rate change: "
              "median of %ld %.0f ms, the same updates by a bare recordset loop %.0f ms (ratio %.2f)\n",
              kRighe, kConLivelli, kLivelli, kGiri, finestra, nudo, finestra / nudo);
  bool ok = true;
  if (righe15 != kRighe || livelli15 != kConLivelli * kLivelli) {
    std::printf("FAIL: the save carried the discount to %ld lines and %ld level rows\n", righe15, livelli15);
    ok = false;
  }
  if (finestra > 2 * nudo) {
    std::printf("FAIL: the save takes more than twice the bare loop\n");
    ok = false;
  }
  return ok;
}

// The company of the moves: the demo company, DDTs 10 to `ddt` copied
// from the editable demo DDT (its customer, carrier, destination, transport
// data, declaration of intent), five lines each and 200 on those the moves
// reach. The DDTs the moves do not reach belong to 500 other customers, as
// in a company's years of work, but for the `dich` just before the moves:
// the customer's history under the same declaration, whose used amount the
// header sums at every move.
struct Mosse {
  long ddt = 10000;
  long mosse = 100;
  long dich = 1000;
  long Primo() const { return ddt / 2; }  // the moves start here
};

constexpr long kRigheLunghe = 200, kRigheCorte = 5;
constexpr const char* kNome = "bench_testata";

void ScriviMosse(dati::GestDatabase& db, const std::string& conn, const Mosse& p) {
  auto& m = db.Motore(conn);
  dati::CreaSchema(m, dati::SchemaDitta());
  dati::CreaDittaDemo(db, conn);
  m.AzzeraCatalogo();
  crescita::Numeri(m, std::max(p.ddt, 500L));
  const std::string N = "BenchNumeri.n", primo = std::to_string(p.Primo());
  const std::string ultimaMossa = std::to_string(p.Primo() + p.mosse + 1);
  m.IniziaTransazione();
  try {
    crescita::Copia(m, "DdtTest", "DdtTest s, BenchNumeri",
                    "s.Anno = 2026 AND s.NumRif = 3 AND " + N + " >= 10 AND " + N + " <= " + std::to_string(p.ddt),
                    {{"NumRif", N}});
    crescita::Copia(m, "DdtDett", "DdtTest t, DdtDett s, BenchNumeri",
                    "t.Anno = 2026 AND t.NumRif >= 10 AND s.Anno = 2026 AND s.NumRif = 3 AND s.RigDet = 1 AND " + N +
                        " <= CASE WHEN t.NumRif > " + primo + " AND t.NumRif <= " + ultimaMossa + " THEN " +
                        std::to_string(kRigheLunghe) + " ELSE " + std::to_string(kRigheCorte) + " END",
                    {{"NumRif", "t.NumRif"}, {"RigDet", N}, {"RigLiv", N}});
    crescita::Copia(m, "PianoConti", "PianoConti s, BenchNumeri",
                    "s.Gruppo = '04' AND s.Mastro = '01' AND s.Conto = '0014' AND " + N + " <= 500",
                    {{"Conto", crescita::Cifre(m, "5000 + " + N, 4)}, {"Descrizione", "'Cliente ' || " + N}});
    m.Esegui("UPDATE DdtTest SET ContoCli = " + crescita::Cifre(m, "5001 + NumRif % 500", 4) +
             " WHERE Anno = 2026 AND NumRif >= 10 AND NOT (NumRif > " + std::to_string(p.Primo() - p.dich) +
             " AND NumRif <= " + ultimaMossa + ")");
    m.ConfermaTransazione();
  } catch (...) {
    dati::AnnullaDopoErrore(m, 0);
    throw;
  }
  m.Esegui("DROP TABLE BenchNumeri");
  // As the server's autovacuum would: the statistics, and the pages marked
  // all-visible, so that a read from an index alone need not visit them.
  if (crescita::Server(m)) m.Esegui("VACUUM ANALYZE");
  m.AzzeraCatalogo();
}

// A second opening of the company the moves ran on, as SuSQLite and
// SulServer named it.
std::string Riapri(dati::GestDatabase& d, bool server) {
  if (!server) return d.ApriDatabase(FileSQLite(kNome).string());
  return d.ApriDatabase("", {.connessione = ConnessioneDatabase(std::getenv("DDT_PG_CONNECT"), DatabaseServer(kNome))});
}

// "Successivo" through the header window, `p.mosse` times, against the same
// SELECTs bare. False when a move misses its targets.
bool MisuraMosse(const char* nomeMotore, const std::string& conn, const Mosse& p) {
  std::shared_ptr<dati::GestDatabase> db = G().goDbAzienda;
  auto& m = db->Motore(conn);
  const bool server = crescita::Server(m);
  const long mosse = p.mosse, primo = p.Primo();
  // The program's state as the start-up leaves it, and the window.
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  G().gsGesTaglie = "S";
  // The look-up library on the company, as the start-up sets it up.
  auto aiuti = bench::Aiuti(db, conn);
  G().gfLeggiParam = [](const std::string&, const vb::Variant& predefinito) { return predefinito; };
  G().gfLeggiParPers = [](const std::string&, const std::string&, const vb::Variant& predefinito) {
    return predefinito;
  };
  auto f = std::make_unique<frmDdtTest>();
  f->SetosKeySec("bench");
  f->Load();
  if (f->oiLoadOk() != 1) {
    std::printf("FAIL: the header window did not load\n");
    return false;
  }
  f->Show();
  auto& barra = f->ogComPag();
  f->txt(20).SetText("2026");
  f->txt(10).SetText(std::to_string(primo));
  barra.EseguiTasto("Ricerca");
  if (barra.oiFlagOpe() != 1) {
    std::printf("FAIL: DDT %ld not found\n", primo);
    return false;
  }

  // The moves. Where the after hook does not show the header and its lines
  // yet, the bench runs the two reads itself, right after the bar's read.
  // Each move's own statements: on SQLite those it ran, traced with their
  // values on every handle of the file, run again raw afterwards; on the
  // server its own time for them, from its statement log.
  std::vector<std::vector<std::string>> query, proprie;
  std::vector<double> tempi, tBarra, tTutto, tDett, tSchermo, tServer;
  bool dalHook = true;
  size_t celle = 0;
  SegnoRegistro registro;
  // On SQLite each move's reads run raw right after it, on a handle of the
  // file's own: the move against its own statements turn by turn, so that
  // a change of the machine's load falls on both sides of one ratio.
  std::unique_ptr<Crudo> crudo;
  if (!server) crudo = std::make_unique<Crudo>(FileSQLite(kNome).string());
  std::vector<double> cpu, crude, crudeCpu, rapporti, rapportiCpu;
  long falliti = 0;
  size_t istruzioni = 0;
  for (long i = 0; i < mosse; ++i) {
    std::vector<Tracciata> tracciate;
    if (!server) Tracciate() = &tracciate;
    const std::string primaChiave = f->msKeyRsDett;
    f->msSqlLettura.clear();
    registro.Segna();
    const double c0 = TempoCpuMs();
    const auto t0 = Orologio::now();
    if (!barra.EseguiTasto("Successivo").ToString().empty()) break;
    const auto t1 = Orologio::now();
    if (f->msSqlLettura.empty()) {
      dalHook = false;
      f->MostraTutto();
    }
    const auto t2 = Orologio::now();
    if (f->msKeyRsDett == primaChiave || f->msKeyRsDett.empty()) {
      dalHook = false;
      f->MostraDett();
    }
    const auto t3 = Orologio::now();
    ui::Griglia& g = f->GrigliaDett();
    for (long r = 0; r < std::min<long>(20, g.NumRighe()); ++r)
      for (int c = 0; c < g.NumColonne(); ++c) celle += g.TestoCella(r, c).size();
    const auto t4 = Orologio::now();
    cpu.push_back(TempoCpuMs() - c0);
    Tracciate() = nullptr;
    if (crudo) {
      std::vector<std::string> letture;
      for (const std::string& s : SuUnHandle(tracciate))
        if (vb::UgualeTesto(s.substr(0, 6), "SELECT")) letture.push_back(s);
      istruzioni = letture.size();
      long f = 0;
      const double cc = TempoCpuMs();
      crude.push_back(crudo->Esegui(letture, f));
      crudeCpu.push_back(TempoCpuMs() - cc);
      falliti += f;
      rapporti.push_back(Ms(t4 - t0) / crude.back());
      rapportiCpu.push_back(cpu.back() / crudeCpu.back());
    }
    if (server && registro.Attivo()) tServer.push_back(registro.Leggi().ms);
    proprie.push_back(SuUnHandle(tracciate));
    if (i == mosse - 1 && !tracciate.empty()) {
      std::printf("the statements SQLite ran for the last move: %zu\n", tracciate.size());
      for (const auto& t : tracciate) std::printf("  ran: %s\n", t.sql.substr(0, 160).c_str());
    }
    tempi.push_back(Ms(t4 - t0));
    tBarra.push_back(Ms(t1 - t0));
    tTutto.push_back(Ms(t2 - t1));
    tDett.push_back(Ms(t3 - t2));
    tSchermo.push_back(Ms(t4 - t3));
    std::vector<std::string> q = barra.SqlUltimaMossa();
    q.push_back(f->msSqlLettura);
    // The amounts already used under the DDT's declaration of intent, read
    // by the header's display at each move (the keys of this move).
    for (const char* tipo : {"F", "D", "O"}) q.push_back(DichIntenti::PrepSqlUtilizzato(tipo, "D"));
    q.push_back(f->mgRsDett.RecordsetDao(f->msKeyRsDett).Sql());
    query.push_back(std::move(q));
    if (g.NumRighe() < 20) std::printf("DDT %s: %ld rows in the grid\n", f->txt(10).Text().c_str(), g.NumRighe());
  }
  if (celle == 0) std::printf("empty grids\n");
  std::printf("medians: the bar's step %.2f ms, joined read %.2f ms, line grid %.2f ms, its first screen %.2f ms"
              "%s\n",
              Mediana(tBarra), Mediana(tTutto), Mediana(tDett), Mediana(tSchermo),
              dalHook ? " (the reads inside the bar's step)" : "");
  std::printf("the header and the grid shown %s\n",
              dalHook ? "by the window's after hook" : "by the bench after the bar's read (no after hook yet)");

  // The plans, one per query of a move. On SQLite a scan of a stored table
  // fails; so does a sort in the window's own reads (the bar's move sorts
  // the one row it ranks). The server's planner rightly reads a table of a
  // few rows whole (the coded tables, and here the invoices and orders):
  // there a whole read of the tables this company grows fails.
  bool scansione = false;
  for (size_t j = 0; !query.empty() && j < query.back().size(); ++j) {
    const std::string sql = db->Traduci(conn, query.back()[j])->sql;
    std::printf("query %zu of a move: %s\nengine: %s\nplan:\n", j + 1, query.back()[j].c_str(), sql.c_str());
    for (const auto& r : m.Interroga((server ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql).righe) {
      const std::string d = r.back().ToString();
      bool male = false;
      if (!server && d.rfind("SCAN ", 0) == 0) {
        std::string nome = d.substr(5);
        nome = nome.substr(0, nome.find(' '));
        male = nome.rfind("(", 0) != 0 && nome.rfind("__", 0) != 0;
      }
      if (!server && j > 0 && d.find("TEMP B-TREE") != std::string::npos) male = true;
      std::printf("  %s%s\n", d.c_str(), male ? "   <- FAIL" : "");
      scansione = scansione || male;
    }
    if (server)
      for (const std::string& l : LettureIntere(m, {sql}, {"DdtTest", "DdtDett", "PianoConti"})) {
        std::printf("  FAIL: read whole: %s\n", l.c_str());
        scansione = true;
      }
  }

  // The same SELECTs bare through the data layer: each opened, the fields
  // of its first row read; the grid's first 20 rows. On a second opening of
  // the file, whose translations start empty as the window's did (each
  // move's texts are new to it); then again with the translations kept.
  std::vector<double> nudi, nudiInCache, motore;
  dati::GestDatabase db2;
  const std::string conn2 = Riapri(db2, server);
  auto nudo = [&](dati::GestDatabase& d, const std::string& c, std::vector<double>& out) {
    dati::GestRecordset rs;
    for (const auto& q : query) {
      const auto t0 = Orologio::now();
      for (size_t j = 0; j < q.size(); ++j) {
        const std::string k = rs.ApriRecordset(d, c, "bare", q[j]);
        auto& r = rs.RecordsetDao(k);
        const long righe = j + 1 == q.size() ? 20 : 1;
        for (long n = 0; n < righe && !r.EOF_(); ++n, r.MoveNext())
          for (int col = 0; col < r.NumCampi(); ++col)
            if (!r.Valore(col).IsNull()) celle += r.Valore(col).ToString().size();
        rs.ChiudiRecordset(k);
      }
      out.push_back(Ms(Orologio::now() - t0));
    }
  };
  nudo(db2, conn2, nudi);
  nudo(db2, conn2, nudiInCache);
  db2.ChiudiDatabase(conn2);
  if (!query.empty()) {
    // Each query of the last move alone in the engine, for the record; on
    // the server with its own planning and execution times.
    for (const std::string& s : query.back()) {
      const std::string sql = db->Traduci(conn, s)->sql;
      const auto t0 = Orologio::now();
      for (int i = 0; i < 10; ++i) m.Interroga(sql);
      std::printf("engine alone, query of %zu characters: %.2f ms", s.size(), Ms(Orologio::now() - t0) / 10);
      if (server)
        for (const auto& r : m.Interroga("EXPLAIN (ANALYZE, SUMMARY, COSTS OFF, TIMING OFF) " + sql).righe) {
          const std::string l = r.back().ToString();
          if (l.find(" Time: ") != std::string::npos) std::printf("; %s", l.c_str());
        }
      std::printf("\n");
    }
  }
  for (const auto& q : query) {
    std::vector<std::string> tradotte;
    for (const std::string& s : q) tradotte.push_back(db->Traduci(conn, s)->sql);
    const auto t0 = Orologio::now();
    for (const std::string& s : tradotte) m.Interroga(s);
    motore.push_back(Ms(Orologio::now() - t0));
  }
  crudo.reset();
  // Every statement each move ran, through the engine (`Interroga`, every
  // row's values taken), for the record.
  std::vector<double> rifatteMotore;
  for (const auto& q : proprie) {
    std::vector<std::string> letture;
    for (const std::string& s : q)
      if (vb::UgualeTesto(s.substr(0, 6), "SELECT")) letture.push_back(s);
    if (letture.empty()) continue;
    const auto t0 = Orologio::now();
    for (const std::string& s : letture) m.Interroga(s);
    rifatteMotore.push_back(Ms(Orologio::now() - t0));
  }
  f->Unload();
  f.reset();
  aiuti->ChiudiFinestre();
  G().goZelAiuto.reset();
  aiuti.reset();

  for (size_t i = 0; i < tempi.size(); ++i)
    if (tempi[i] > 10)
      std::printf("slow move %zu: %.2f ms (bar %.2f, joined %.2f, grid %.2f, screen %.2f)\n", i, tempi[i], tBarra[i],
                  tTutto[i], tDett[i], tSchermo[i]);
  const double mossa = Mediana(tempi), nuda = Mediana(nudi);
  double peggiore = 0;
  for (double t : tempi) peggiore = std::max(peggiore, t);
  std::printf("%s, moves %zu: median %.2f ms (first %.2f ms, worst %.2f ms), its %zu SELECTs bare through the data layer "
              "%.2f ms (ratio %.2f; %.2f ms with their translations already made), in the engine alone %.2f ms\n",
              nomeMotore, tempi.size(), mossa, tempi.empty() ? 0 : tempi.front(), peggiore, query.empty() ? 0 : query.back().size(),
              nuda, mossa / nuda, Mediana(nudiInCache), Mediana(motore));
  bool ok = true;
  if (static_cast<long>(tempi.size()) != mosse) {
    std::printf("FAIL: the moves stopped after %zu DDTs\n", tempi.size());
    ok = false;
  }
  if (scansione) {
    std::printf("FAIL: a query of the move scans or sorts a table\n");
    ok = false;
  }
  if (mossa > 50) {
    std::printf("FAIL: a move takes more than 50 ms\n");
    ok = false;
  }
  // The aim: a move within 1.5 times its own statements on SQLite (twice on
  // the server), all of them: the displays' reads too, not only those the
  // bench names above.
  if (!rapporti.empty()) {
    // Weighed by CPU: a move of 2 ms and its statements right after it are
    // each a few time slices, and on a loaded machine their wall times
    // carry the other processes' more than their own.
    const double r = Mediana(rapportiCpu);
    std::printf("%s, its own statements: the %zu reads a move ran, raw in SQLite right after it: %.2f ms (CPU %.2f "
                "ms; through the engine, every value taken, %.2f ms); the move's CPU %.2f ms; median of the moves' "
                "ratios %.2f (quartiles %.2f-%.2f), of their CPU %.2f (quartiles %.2f-%.2f)\n",
                nomeMotore, istruzioni, Mediana(crude), Mediana(crudeCpu), Mediana(rifatteMotore), Mediana(cpu),
                Mediana(rapporti), Percentile(rapporti, 0.25), Percentile(rapporti, 0.75), r,
                Percentile(rapportiCpu, 0.25), Percentile(rapportiCpu, 0.75));
    if (falliti > 0) {
      std::printf("FAIL: %ld statements did not run raw\n", falliti);
      ok = false;
    }
    if (r > 1.5) {
      std::printf("FAIL: a move takes more than 1.5 times the CPU of its own statements\n");
      ok = false;
    }
    return ok;
  }
  double proprio = 0;
  if (!tServer.empty()) {
    proprio = Mediana(tServer);
    std::printf("%s, its own statements: the server's own time for them %.2f ms (ratio %.2f)\n", nomeMotore, proprio,
                mossa / proprio);
  } else {
    proprio = nuda;
    std::printf("%s, its own statements not measured: weighed against the bare SELECTs above\n", nomeMotore);
  }
  if (mossa > 2 * proprio) {
    std::printf("FAIL: a move takes more than twice its own statements\n");
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "salva") {
    ui::HeadlessAttivo();
    vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) { return static_cast<int>(vb::vbOK); });
    G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
    G().gfLeggiParam = [](const std::string&, const vb::Variant& predefinito) { return predefinito; };
    G().gfLeggiParPers = [](const std::string&, const std::string&, const vb::Variant& predefinito) {
      return predefinito;
    };
    return CasoSalva() ? 0 : 1;
  }
  TracciaOgniConnessione();
  Mosse p;
  if (argc > 1) p.ddt = std::atol(argv[1]);
  if (argc > 2) p.mosse = std::atol(argv[2]);
  if (argc > 3) p.dich = std::atol(argv[3]);
  p.dich = std::max(0L, std::min(p.dich, p.Primo() - 10));
  ui::HeadlessAttivo();
  vb::ImpostaGestoreMsgBox([](const std::string&, int, const std::string&) { return static_cast<int>(vb::vbOK); });
  const std::string scritte = std::to_string(p.ddt - 9 + 4) + " DDTs (" + std::to_string(p.mosse + 1) + " of " +
                              std::to_string(kRigheLunghe) + " lines, " + std::to_string(p.dich + p.mosse + 1) +
                              " under the customer's declaration)";
  auto crea = [&](dati::GestDatabase& db, const std::string& conn) { ScriviMosse(db, conn, p); };
  auto misura = [&](const char* motore, dati::GestDatabase&, const std::string& conn) {
    return MisuraMosse(motore, conn, p);
  };
  bool ok = SuSQLite(kNome, scritte, crea, misura);
  ok = SulServer(kNome, scritte, crea, misura) && ok;
  ok = MostraClienteDemo(p.mosse) && ok;
  if (!CasoSalva()) ok = false;
  return ok ? 0 : 1;
}
