// The header window in a session that prints and restores. The demo
// company (grown with a scale) with DDTs 10 to 29 copied from the editable
// demo DDT, each of 100 lines of one article; the header window open on
// it. A round is 20 moves of "Successivo" through them, each followed by
// the header's joined read alone (the window's own text opened again
// through the session's engine). A turn is a print with its posting (the
// numbering and movement the print program does, `NumeraDdt`) of a DDT the
// window shows, then its "Ripristino" in the window (`RipristinoDdt`, the
// DDT shown again): 50 turns in one session.
//
// Before the first turn, after the first and after every tenth, the
// session's rounds are weighed against those of a new session opened then
// (its own connection, look-up library and window): three rounds each, in
// alternate order, so that the machine's load falls on both alike, and
// again with another new session (up to three times) when the old one is
// found above the bound. On the server fails when the median move or the
// median joined read of the old session passes 1.2 times the new one's
// every time it is weighed; SQLite's figures are printed for the record
// (a move there is half a millisecond, which the load alone swings).
//
// On the server each comparison also prints the joined read's planning and
// execution times on both sessions (EXPLAIN ANALYZE), the server's own time
// for a round (its statement log, TempoServer.h), the sessions of the
// bench's database (pg_stat_activity: state, transaction id, snapshot,
// how old the transaction is) and the dead row versions of the tables the
// turns update.
//
//   bench_sessione [turns] [moves a round] [scale] [lines a DDT] [programma]
//   (default 50, 20, 0, 100; "programma": each print in a session of its own)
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
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/ui/Headless.h"
#include "stock/RipriDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using namespace bench;

constexpr long kPrimo = 10, kDdt = 20;
constexpr const char* kNome = "bench_sessione";

struct Parametri {
  int turni = 50;
  int mosse = 20;
  double scala = 0;
  long righe = 100;  // lines of each DDT
  // The print in a session of its own opened for it, as the print program
  // (a process of its own) does; otherwise in the window's session.
  bool stampaAParte = false;
};

void Scrivi(dati::GestDatabase& db, const std::string& conn, const Parametri& p) {
  auto& m = db.Motore(conn);
  dati::CreaSchema(m, dati::SchemaDitta());
  dati::CreaDittaDemo(db, conn);
  m.AzzeraCatalogo();
  if (p.scala > 0) CresciDitta(m, Crescita::Scala(p.scala));
  crescita::Numeri(m, std::max(200L, p.righe));
  const std::string N = "BenchNumeri.n";
  m.IniziaTransazione();
  crescita::Copia(m, "DdtTest", "DdtTest s, BenchNumeri",
                  "s.Anno = 2026 AND s.NumRif = 3 AND " + N + " >= " + std::to_string(kPrimo) + " AND " + N +
                      " < " + std::to_string(kPrimo + kDdt),
                  {{"NumRif", N}});
  crescita::Copia(m, "DdtDett", "DdtTest t, DdtDett s, BenchNumeri",
                  "t.Anno = 2026 AND t.NumRif >= " + std::to_string(kPrimo) + " AND t.NumRif < " +
                      std::to_string(kPrimo + kDdt) + " AND s.Anno = 2026 AND s.NumRif = 3 AND s.RigDet = 1 AND " +
                      N + " <= " + std::to_string(p.righe),
                  {{"NumRif", "t.NumRif"}, {"RigDet", N}, {"RigLiv", N}});
  m.ConfermaTransazione();
  m.Esegui("DROP TABLE BenchNumeri");
  if (crescita::Server(m)) m.Esegui("VACUUM ANALYZE");
  m.AzzeraCatalogo();
}

// The sessions of the bench's database, and the dead row versions of the
// tables the turns update.
void StatoServer(dati::Connessione& m, const std::string& quando) {
  const auto a = m.Interroga(
      "SELECT pid, state, backend_xid::text, backend_xmin::text, "
      "round(extract(epoch from now() - xact_start) * 1000), left(query, 60) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid() ORDER BY pid");
  std::printf("  %s: sessions\n", quando.c_str());
  for (const auto& r : a.righe) {
    std::string l;
    for (const auto& v : r) l += (l.empty() ? "" : " | ") + (v.IsNull() ? std::string("-") : v.ToString());
    std::printf("    %s\n", l.c_str());
  }
  const auto t = m.Interroga(
      "SELECT relname, n_live_tup, n_dead_tup, n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables "
      "WHERE relname IN ('ddttest', 'ddtdett', 'articoliprog', 'articolicosti', 'numerddt', 'movmagtes') "
      "ORDER BY relname");
  for (const auto& r : t.righe)
    std::printf("    %s: live %s dead %s upd %s hot %s\n", r[0].ToString().c_str(), r[1].ToString().c_str(),
                r[2].ToString().c_str(), r[3].ToString().c_str(), r[4].ToString().c_str());
}

struct Giro {
  double mossa = 0;    // median Successivo
  double lettura = 0;  // median joined read
  double server = 0;   // the server's own time for the round's statements
  std::string sql;     // the last joined read
};

// A session of the program: its connection to the company, the look-up
// library on it and the header window, made the program's while it works.
struct Sessione {
  std::shared_ptr<dati::GestDatabase> db;
  std::string conn;
  std::shared_ptr<aiuti::AiutiDecodifica> aiuti;
  std::unique_ptr<frmDdtTest> f;

  Sessione(std::shared_ptr<dati::GestDatabase> d, std::string c) : db(std::move(d)), conn(std::move(c)) {
    Attiva();
    aiuti = bench::Aiuti(db, conn);
    f = std::make_unique<frmDdtTest>();
    f->SetosKeySec("bench");
    f->Load();
    if (f->oiLoadOk() == 1) f->Show();
  }
  ~Sessione() {
    Attiva();
    if (f) f->Unload();
    f.reset();
    aiuti->ChiudiFinestre();
    G().goZelAiuto.reset();
  }
  Sessione(const Sessione&) = delete;
  Sessione& operator=(const Sessione&) = delete;
  void Attiva() {
    G().goDbAzienda = db;
    G().gsConnAzienda = conn;
    if (aiuti) G().goZelAiuto = aiuti;
  }
  // To a DDT by its key, from the key mode ("VarKey": the DDT shown is left).
  bool Vai(long numRif) {
    auto& barra = f->ogComPag();
    if (barra.oiFlagOpe() != 0) barra.EseguiTasto("VarKey");
    f->txt(20).SetText("2026");
    f->txt(10).SetText(std::to_string(numRif));
    barra.EseguiTasto("Ricerca");
    return barra.oiFlagOpe() == 1;
  }
  // A round: from the first DDT, `mosse` moves forward (back to the first
  // after the last), each followed by its joined read again through the
  // session's engine.
  bool Gira(int mosse, Giro& g) {
    Attiva();
    std::vector<double> tm, tl;
    if (!Vai(kPrimo)) return false;
    SegnoRegistro registro;
    for (int i = 0; i < mosse; ++i) {
      f->msSqlLettura.clear();
      if (i > 0 && i % (kDdt - 1) == 0 && !Vai(kPrimo)) return false;
      const auto t0 = Orologio::now();
      if (!f->ogComPag().EseguiTasto("Successivo").ToString().empty() || f->msSqlLettura.empty()) return false;
      tm.push_back(Ms(Orologio::now() - t0));
      const auto t1 = Orologio::now();
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(*db, conn, "", f->msSqlLettura);
      for (int c = 0; c < rs.RecordsetDao(k).NumCampi(); ++c) (void)rs.RecordsetDao(k).Valore(c);
      rs.ChiudiRecordset(k);
      tl.push_back(Ms(Orologio::now() - t1));
    }
    g.server = registro.Leggi().ms;
    g.sql = f->msSqlLettura;
    g.mossa = Mediana(tm);
    g.lettura = Mediana(tl);
    return true;
  }
};

// A second opening of the company, as a new session of the program.
std::shared_ptr<dati::GestDatabase> Riapri(bool server, std::string& conn) {
  auto d = std::make_shared<dati::GestDatabase>();
  conn = server ? d->ApriDatabase("",
      {.connessione = ConnessioneDatabase(std::getenv("DDT_PG_CONNECT"), DatabaseServer(kNome))})
                : d->ApriDatabase(FileSQLite(kNome).string());
  return d;
}

// The planning and execution times of the joined read on a session
// (EXPLAIN ANALYZE, medians of ten).
std::string TempiPiano(dati::Connessione& c, const std::string& sql) {
  std::vector<double> piano, esecuzione;
  for (int i = 0; i < 10; ++i)
    for (const auto& r : c.Interroga("EXPLAIN (ANALYZE, SUMMARY) " + sql).righe) {
      const std::string l = r.back().ToString();
      const size_t due = l.find(':');
      if (due == std::string::npos) continue;
      if (l.find("Planning Time") != std::string::npos) piano.push_back(std::atof(l.c_str() + due + 1));
      if (l.find("Execution Time") != std::string::npos) esecuzione.push_back(std::atof(l.c_str() + due + 1));
    }
  char b[96];
  std::snprintf(b, sizeof b, "planned in %.2f ms, run in %.2f ms", Mediana(piano), Mediana(esecuzione));
  return b;
}

bool Misura(const char* motore, dati::GestDatabase& scrittore, const std::string& connScrittore, const Parametri& p) {
  const bool server = crescita::Server(scrittore.Motore(connScrittore));
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  G().gsGesTaglie = "S";
  G().gfLeggiParam = [](const std::string&, const vb::Variant& predefinito) { return predefinito; };
  G().gfLeggiParPers = [](const std::string&, const std::string&, const vb::Variant& predefinito) {
    return predefinito;
  };
  // The session that prints and restores: a session of the program opened
  // on the company as the new ones are, not the one that wrote it.
  std::string conn;
  const auto dv = Riapri(server, conn);
  dati::GestDatabase& db = *dv;
  Sessione vecchia(dv, conn);
  if (vecchia.f->oiLoadOk() != 1) {
    std::printf("FAIL: the header window did not load\n");
    return false;
  }
  // The sessions are watched from one of the bench's own.
  std::string kg;
  auto guardia = server ? Riapri(true, kg) : nullptr;
  Giro primo;
  // A round to warm what any session warms (the catalog, the shapes).
  if (!vecchia.Gira(p.mosse, primo)) {
    std::printf("FAIL: the moves stopped\n");
    return false;
  }
  bool ok = true;
  double peggioreMossa = 0, peggioreLettura = 0;
  std::vector<double> stampe, ripristini;
  // Rounds of the old session beside rounds of a new session opened now,
  // three each in alternate order (old, new, new, old, old, new), so that
  // the machine's load falls on both alike; the medians weighed. A ratio
  // above the bound is weighed again with another new session, up to three
  // times, and each measure keeps its lowest ratio: a session that has
  // really grown slower is so every time, a burst of the others' load is
  // not.
  auto confronta = [&](int turni) {
    double rMossa = 1e9, rLettura = 1e9;
    for (int prova = 0; prova < 3; ++prova) {
      std::vector<double> mv, mn, lv, ln, sv, sn;
      std::string kn;
      {
        auto dn = Riapri(server, kn);
        Sessione nuova(dn, kn);
        Giro g;
        if (nuova.f->oiLoadOk() != 1 || !nuova.Gira(p.mosse, g)) {
          std::printf("FAIL: the new session's moves stopped\n");
          return false;
        }
        for (const bool vecchiaPrima : {true, false, true})
          for (const bool dellaVecchia : {vecchiaPrima, !vecchiaPrima}) {
            if (!(dellaVecchia ? vecchia : nuova).Gira(p.mosse, g)) {
              std::printf("FAIL: the moves stopped\n");
              return false;
            }
            (dellaVecchia ? mv : mn).push_back(g.mossa);
            (dellaVecchia ? lv : ln).push_back(g.lettura);
            (dellaVecchia ? sv : sn).push_back(g.server);
          }
        if (server) {
          const std::string sql = db.Traduci(conn, g.sql)->sql;
          std::printf("  joined read: this session %s; the new one %s\n",
                      TempiPiano(db.Motore(conn), sql).c_str(), TempiPiano(nuova.db->Motore(kn), sql).c_str());
        }
      }
      vecchia.Attiva();
      const double mossa = Mediana(mv) / Mediana(mn), lettura = Mediana(lv) / Mediana(ln);
      rMossa = std::min(rMossa, mossa);
      rLettura = std::min(rLettura, lettura);
      std::printf("%s: after %d prints and restores%s: Successivo %.2f ms against %.2f ms in a new session (%.2f x), "
                  "joined read %.2f ms against %.2f ms (%.2f x)",
                  motore, turni, prova ? ", weighed again" : "", Mediana(mv), Mediana(mn), mossa, Mediana(lv),
                  Mediana(ln), lettura);
      if (server)
        std::printf("; the server's time for a round %.1f ms against %.1f ms", Mediana(sv), Mediana(sn));
      if (!stampe.empty())
        std::printf("; a print %.0f ms, a restore %.0f ms (medians)", Mediana(stampe), Mediana(ripristini));
      std::printf("\n");
      if (rMossa <= 1.2 && rLettura <= 1.2) break;
    }
    if (server) StatoServer(guardia->Motore(kg), "after " + std::to_string(turni));
    peggioreMossa = std::max(peggioreMossa, rMossa);
    peggioreLettura = std::max(peggioreLettura, rLettura);
    return true;
  };
  if (!confronta(0)) return false;
  for (int t = 1; t <= p.turni; ++t) {
    const long numRif = kPrimo + 1 + (t % (kDdt - 2));
    // The print with its posting while the window shows the DDT, then the
    // restore in the window and the DDT shown again.
    if (!vecchia.Vai(numRif)) {
      std::printf("FAIL: DDT %ld not found\n", numRif);
      return false;
    }
    auto t0 = Orologio::now();
    long numero = 0;
    if (p.stampaAParte) {
      std::string ks;
      auto ds = Riapri(server, ks);
      numero = stampaddt::NumeraDdt(*ds, ks, 2026, numRif, G().gtDataLavoro, "mario");
      ds->ChiudiDatabase(ks);
    } else {
      numero = stampaddt::NumeraDdt(db, conn, 2026, numRif, G().gtDataLavoro, "mario");
    }
    stampe.push_back(Ms(Orologio::now() - t0));
    if (numero <= 0) {
      std::printf("FAIL: DDT %ld not printed\n", numRif);
      return false;
    }
    if (!vecchia.Vai(numRif)) return false;
    t0 = Orologio::now();
    RipriDdt::ParRipristinoDdt par;
    par.piAnno = 2026;
    par.psFattDocumento = dati::demo::kDocDdt;
    par.plNumRifDa = par.plNumRifA = numRif;
    par.psInterfLotti = "N";
    RipriDdt::RipristinoDdt(par);
    vecchia.f->RimostraMemorizzato();
    ripristini.push_back(Ms(Orologio::now() - t0));
    if (RipriDdt::NumErrori() > 0) {
      std::printf("FAIL: restore of DDT %ld: %s\n", numRif, RipriDdt::AvvisoEsito().c_str());
      return false;
    }
    if ((t == 1 || t % 10 == 0 || t == p.turni) && !confronta(t)) return false;
  }
  std::printf("%s: the slowest against a new session: Successivo %.2f x, joined read %.2f x\n", motore,
              peggioreMossa, peggioreLettura);
  // The bound is the server's: on SQLite a move is half a millisecond and
  // its joined read a tenth, where the machine's load alone swings them.
  if (server && (peggioreMossa > 1.2 || peggioreLettura > 1.2)) {
    std::printf("FAIL: %s: after prints and restores, above 1.2 times a new session's\n", motore);
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Parametri p;
  if (argc > 1) p.turni = std::max(1, std::atoi(argv[1]));
  if (argc > 2) p.mosse = std::max(1, std::atoi(argv[2]));
  if (argc > 3) p.scala = std::max(0.0, std::atof(argv[3]));
  if (argc > 4) p.righe = std::max(1L, std::atol(argv[4]));
  if (argc > 5) p.stampaAParte = std::string(argv[5]) == "programma";
  ui::HeadlessAttivo();
  SenzaUtente();
  const std::string scritte = std::to_string(kDdt) + " DDTs beside the demo's" +
                              (p.scala > 0 ? ", grown at scale " + std::to_string(p.scala) : std::string());
  auto crea = [&](dati::GestDatabase& db, const std::string& conn) { Scrivi(db, conn, p); };
  auto misura = [&](const char* motore, dati::GestDatabase& db, const std::string& conn) {
    return Misura(motore, db, conn, p);
  };
  bool ok = SuSQLite(kNome, scritte, crea, misura);
  // A handle of the file still open when the file was removed leaves its
  // journal files behind: they go too.
  for (const char* coda : {"-wal", "-shm"}) std::filesystem::remove(FileSQLite(kNome).string() + coda);
  ok = SulServer(kNome, scritte, crea, misura) && ok;
  std::printf("%s\n", ok ? "OK" : "FAILED");
  return ok ? 0 : 1;
}
