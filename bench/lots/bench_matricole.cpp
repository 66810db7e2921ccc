// The serial chooser (frmCercaMatr::PrepSql) over a history of 200,000
// serial movements: 40,000 serials of 36 articles, five movements each
// (load, unload, return, unload, return), the article listed with 5,000
// serials. On a SQLite file and, when DDT_PG_CONNECT names the test
// server, on PostgreSQL. The plan of the query is printed; on either
// engine a plan reading MovMagMatr whole, or a list (opened and read to its
// last row) taking 2 s or more, fails the bench (exit 1).
// Then, on the demo company, one serial read from a file on a line of the
// line window (MatrTipoCod, MatrRigLiv, MatrIns together): a median of 5 ms
// or more of CPU time fails the bench (the wall time, shown beside it,
// carries the load of the machine: at a load of 19 on 8 cores its median
// was 8 ms for 1.3 ms of work).
// `bench_matricole [movements]` (default 200000).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "../BenchComune.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "lots/frmCercaMatr.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"
#include "services/ComLock.h"
#include "services/LatoMenu.h"
#include "services/UtilDocFattGest.h"

namespace {

using bench::Inseritore;
using bench::Num;
using Orologio = std::chrono::steady_clock;
constexpr int kArticoli = 36;
constexpr long kTestate = 2000;
constexpr int kMovPerMatr = 5;
const char* const kStati[kMovPerMatr] = {"C", "S", "R", "S", "R"};

std::string Articolo(int a) { return "ART" + Num(a, 3); }

// Article 0 has 5,000 serials, the others share the rest. Serial s moves
// on headers that follow in time, on the line of its article.
void CreaDati(dati::GestDatabase& db, const std::string& k, long movimenti) {
  dati::Connessione& m = db.Motore(k);
  dati::CreaSchema(m, dati::SchemaDitta());
  m.IniziaTransazione();
  Inseritore tes(m, "MovMagTes", {"Anno", "NumReg", "DataReg"});
  const vb::Date inizio = vb::Date::FromYmd(2020, 1, 1);
  for (long n = 1; n <= kTestate; ++n) tes({int16_t(2026), n, vb::Date::FromSerial(inizio.Serial() + n)});
  Inseritore dett(m, "MovMagDett", {"Anno", "NumReg", "RigReg", "RigLiv", "Articolo", "Qta"});
  for (long n = 1; n <= kTestate; ++n)
    for (int a = 0; a < kArticoli; ++a) dett({int16_t(2026), n, long(a + 1), long(a + 1), Articolo(a), 1.0});
  Inseritore matr(m, "MovMagMatr", {"Anno", "NumReg", "RigLiv", "Matricola", "TipOpe"});
  const long serie = movimenti / kMovPerMatr;
  for (long s = 0; s < serie; ++s) {
    const int a = s < 5000 ? 0 : 1 + static_cast<int>(s % (kArticoli - 1));
    for (int j = 0; j < kMovPerMatr; ++j) {
      const long testata = j * (kTestate / kMovPerMatr) + (s % (kTestate / kMovPerMatr)) + 1;
      matr({int16_t(2026), testata, long(a + 1), "SN" + Num(s, 7), std::string(kStati[j])});
    }
  }
  m.ConfermaTransazione();
  // A settled company database: statistics taken, and on the server the
  // visibility map its autovacuum keeps after the inserts.
  m.Esegui(m.Tipo() == dati::TipoMotore::Server ? "VACUUM ANALYZE" : "ANALYZE");
}

// Prints the plan; false when it reads MovMagMatr whole. SQLite: a SCAN of
// the table or of one of its indexes (only a SEARCH is bound). PostgreSQL:
// a sequential scan of it, or an index scan of it with no index condition.
bool MostraPiano(dati::GestDatabase& db, const std::string& k, const std::string& sql) {
  const std::string tradotta = db.Traduci(k, sql)->sql;
  const bool server = db.Motore(k).Tipo() == dati::TipoMotore::Server;
  dati::Risultato piano = db.Motore(k).Interroga((server ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + tradotta);
  std::vector<std::string> passi;
  for (const auto& riga : piano.righe) passi.push_back(riga.back().ToString());
  bool ok = true;
  for (size_t i = 0; i < passi.size(); ++i) {
    const std::string& passo = passi[i];
    std::cout << "   | " << passo << "\n";
    const std::string p = vb::LCase(passo);
    if (!server) {
      const size_t s = p.find("scan ");
      if (s != std::string::npos && (p.compare(s + 5, 10, "movmagmatr") == 0 || p.compare(s + 5, 5, "matr1") == 0))
        ok = false;
      continue;
    }
    if (p.find(" on movmagmatr") == std::string::npos) continue;
    if (p.find("seq scan") != std::string::npos) {
      ok = false;
      continue;
    }
    if (p.find("index") == std::string::npos || p.find("bitmap heap") != std::string::npos) continue;
    // The node's own lines run until the next node ("->").
    bool legato = false;
    for (size_t j = i + 1; j < passi.size() && passi[j].find("->") == std::string::npos; ++j)
      if (vb::LCase(passi[j]).find("index cond") != std::string::npos) legato = true;
    if (!legato) ok = false;
  }
  return ok;
}

bool Misura(const char* nome, dati::GestDatabase& db, const std::string& k, bool limiti) {
  std::cout << "== " << nome << "\n";
  frmCercaMatr& c = FrmCercaMatr();
  c.osArticolo = Articolo(0);
  c.osTipOpe = "S";
  c.osMatrGuastoNoScar = "S";
  c.otDataMov = vb::Date::FromYmd(2030, 1, 1);
  const std::string sql = c.PrepSql();
  const bool pianoOk = MostraPiano(db, k, sql);
  std::vector<double> primi, tutti;
  long righe = 0;
  for (int g = 0; g < 3; ++g) {
    dati::GestRecordset rs;
    const auto t0 = Orologio::now();
    const std::string r = rs.ApriRecordset(db, k, "", sql);
    long n = 0;
    for (; !rs.NessunRecord(r) && !rs.FineRec(r) && n < 30; rs.ProssimoRec(r)) ++n;
    primi.push_back(std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
    for (; !rs.NessunRecord(r) && !rs.FineRec(r); rs.ProssimoRec(r)) ++n;
    tutti.push_back(std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
    rs.ChiudiRecordset(r);
    righe = n;
  }
  std::sort(primi.begin(), primi.end());
  std::sort(tutti.begin(), tutti.end());
  std::printf("   chooser: %ld serials listed; first screen median %.1f ms, whole list median %.1f ms (3 runs)\n",
              righe, primi[1], tutti[1]);
  bool ok = true;
  if (limiti && !pianoOk) {
    std::cout << "FAIL: the chooser scans MovMagMatr\n";
    ok = false;
  }
  if (limiti && tutti[1] >= 2000.0) {
    std::cout << "FAIL: the chooser list takes 2 s or more\n";
    ok = false;
  }
  if (limiti && righe != 5000) {
    std::cout << "FAIL: 5,000 serials expected in the list\n";
    ok = false;
  }
  return ok;
}

// ------------------------------------------------ one serial read on a line

// Modal windows counted and put away: a serial that fits asks nothing.
class Utente : public ui::Headless {
 public:
  std::vector<std::string> finestre;
  void AttendiModale(ui::Form& f) override {
    finestre.push_back(f.Name());
    if (f.Visible()) f.Hide();
  }
};

constexpr int kSerieRiga = 300;
constexpr double kLimiteSerieMs = 5;

// The demo company on a SQLite file; the drill's load movement carries
// kSerieRiga serials more; the line window on the editable DDT, a drill line
// of quantity 1 in its working lines. Then for each serial, as the reading
// of a file does it: MatrTipoCod (its history looked up and checked against
// a sale), MatrRigLiv (the drill line found) and MatrIns (the serial stored,
// the quantity raised and the line priced again), timed together.
bool MisuraRiga(Utente& utente) {
  using namespace dati::demo;
  std::cout << "== MatrTipoCod + MatrRigLiv + MatrIns (SQLite, demo company)\n";
  bench::DittaDemoFile ditta("bench_matricole_riga");
  const std::shared_ptr<dati::GestDatabase>& db = ditta.db;
  const std::string& k = ditta.conn;
  auto serie = [](int i) { return "BM-" + Num(i, 6); };
  db->Motore(k).IniziaTransazione();
  for (int i = 0; i < kSerieRiga; ++i)
    db->EseguiSql(k, "Insert into MovMagMatr (Anno, NumReg, RigLiv, Matricola, TipOpe) Values (2026, " +
                         std::to_string(kMovMatrCarico) + ", 1, '" + serie(i) + "', 'C')");
  db->Motore(k).ConfermaTransazione();
  db->Motore(k).Esegui("ANALYZE");
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
    const std::string n = vb::Piega(nome);
    if (n == vb::Piega("Mag.AnnoCorr")) return vb::Variant("2026");
    if (n == vb::Piega("Mag.DataInizio")) return vb::Variant("01/01/2026");
    if (n == vb::Piega("Mag.DataFine")) return vb::Variant("31/12/2026");
    return predefinito;
  };
  G().gfLeggiParPers = [](const std::string&, const std::string&, const vb::Variant& predefinito) {
    return predefinito;
  };
  bench::Aiuti(db, k);

  bool ok = true;
  auto testata = std::make_unique<frmDdtTest>();
  testata->SetosKeySec("bench");
  testata->Load();
  frmDDTDett* pd = nullptr;
  if (testata->oiLoadOk() == 1) {
    testata->Show();
    testata->txt(20).SetText("2026");
    testata->txt(10).SetText(std::to_string(kDdtModificabile));
    testata->ogComPag().EseguiTasto("Ricerca");
    if (testata->ogComPag().oiFlagOpe() == 1) testata->ButtonComando("Dettaglio");
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) pd = &frmDDTDett::Istanza();
  }
  if (!pd) {
    std::cout << "FAIL: the line window did not open on the editable DDT\n";
    ok = false;
  } else {
    frmDDTDett& d = *pd;
    if (d.timLinPag().Enabled()) d.Timer(d.timLinPag());
    db->EseguiSql(k, std::string("Insert into DdtDettApp (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo,"
                                 " Descrizione, Qta, FatCon, UM, Iva, Omaggio, CopiaTaglia, ValUnitario, ValTotale)"
                                 " Values (2026, ") +
                         std::to_string(kDdtModificabile) + ", 90, 900, 'A', '" + kArticoloMatricole +
                         "', 'Trapano', 1, 1, 'PZ', '22', 'N', 0, 100, 100)");
    d.osTipOpe = "S";
    d.osMatrSegnTipOpe = "S";
    d.osMatrUnica = "S";
    utente.finestre.clear();
    dati::GestRecordset rs;
    std::string chiave;
    std::vector<double> tempi, cpu;
    int fuori = 0;
    for (int i = 0; i < kSerieRiga; ++i) {
      std::string art, l1, l2;
      int32_t rigLiv = -1;
      const auto t0 = Orologio::now();
      const double c0 = bench::TempoCpuMs();
      const std::string tipo = d.MatrTipoCod(serie(i), art, l1, l2, rigLiv);
      const int32_t riga = tipo == "M" && !art.empty() ? d.MatrRigLiv(art, rs, chiave, rigLiv) : -1;
      if (riga != -1) d.MatrIns(riga, serie(i), true, rs, chiave, l1, l2);
      tempi.push_back(std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
      cpu.push_back(bench::TempoCpuMs() - c0);
      if (riga != 900) ++fuori;
    }
    if (!chiave.empty() && rs.Esiste(chiave)) rs.ChiudiRecordset(chiave);
    dati::GestRecordset q;
    const std::string kq = q.ApriRecordset(*db, k, "",
                                           "Select Qta from DdtDettApp Where Anno = 2026 And NumRif = " +
                                               std::to_string(kDdtModificabile) + " And RigLiv = 900");
    const double qta = q.NessunRecord(kq) ? 0 : q.LeggiCampo(kq, "Qta").ToDouble();
    q.ChiudiRecordset(kq);
    std::vector<double> ordinati = tempi;
    std::sort(ordinati.begin(), ordinati.end());
    const double mediana = ordinati[ordinati.size() / 2];
    const double p90 = ordinati[ordinati.size() * 9 / 10];
    const double medianaCpu = bench::Mediana(cpu);
    std::printf("   %d serials on the drill line: median %.2f ms, 90th percentile %.2f ms, first %.2f ms; "
                "CPU median %.2f ms, 90th percentile %.2f ms; line quantity %.0f, question windows %zu\n",
                kSerieRiga, mediana, p90, tempi.front(), medianaCpu, bench::Percentile(cpu, 0.9), qta,
                utente.finestre.size());
    if (medianaCpu >= kLimiteSerieMs) {
      std::cout << "FAIL: one serial takes 5 ms or more of CPU\n";
      ok = false;
    }
    if (fuori || qta != kSerieRiga + 0.0 || !utente.finestre.empty()) {
      std::cout << "FAIL: " << fuori << " serials missed the drill line, or a question was asked\n";
      ok = false;
    }
    auto& p = d.ogLinPag();
    if (p.Stato() == 2) {
      p.ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
      p.EseguiTasto("Annulla");
    }
    d.mbSalvaInUscita = false;
    d.Unload();
  }
  frmDDTDett::Rilascia();
  testata->Unload();
  testata.reset();
  UtilDocFattGest::SvuotaApp({.piAnno = 2026, .plNumRif = kDdtModificabile, .pvTabRighe = "DdtDettApp",
                              .pvTabLiv = "DdtLivApp", .pvTabMatr = "DdtMatrApp",
                              .pvTabRintraccia = "DdtRintracciaApp"});
  ComLock::SbloccaDoc();
  G().goZelAiuto.reset();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const long movimenti = argc > 1 ? std::max(30000L, std::atol(argv[1])) : 200000L;
  Utente utente;
  ui::ImpostaBackend(&utente);
  bench::SenzaUtente();
  const std::string scritte = std::to_string(movimenti) + " serial movements";
  auto crea = [&](dati::GestDatabase& db, const std::string& k) { CreaDati(db, k, movimenti); };
  auto misura = [](const char* motore, dati::GestDatabase& db, const std::string& k) {
    return Misura(motore, db, k, true);
  };
  bool ok = bench::SuSQLite("bench_matricole", scritte, crea, misura);
  ok = MisuraRiga(utente) && ok;
  ok = bench::SulServer("bench_matricole", scritte, crea, misura) && ok;
  std::cout << (ok ? "OK\n" : "FAILED\n");
  return ok ? 0 : 1;
}
