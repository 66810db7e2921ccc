// The DDT list window ("Lista Testate DDT") on the demo company grown twice
// (BenchCrescita.h): a small company and one ten times larger, four years
// of DDTs, the working year the last. The time from "Ricerca" to the first
// screen of its grid (the first 20 rows' cells as shown, columns laid out),
// with the criteria the window opens with (the working year) and with a
// customer asked, against the bare SELECT of the same query through the
// data layer with its first 20 rows read, in the same process. On SQLite,
// and on the server of DDT_PG_CONNECT when given (its statistics gathered).
//
// Each query's plan is printed (on the server, that of the cursor the list
// reads through). The run fails on a table read whole (SQLite: a SCAN of a
// stored table; server: a Seq Scan of DdtTest), on a sort of the rows
// (SQLite: a temporary B-tree for the order; server: a Sort), on a
// first screen of the large company costing more than twice that of the
// small one (and 2 ms more), or on a first screen slower than 0.5 s.
//
//   bench_lista_ddt [scale] [runs]   (default 0.25: 25,000 DDTs, 6,250 in
//                                     the working year; 15 runs)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTestLis.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"

namespace {

using namespace bench;

struct Misura {
  double lista = 0, nudo = 0;
  long mostrate = 0;
  std::string sql;
};

// "Ricerca" with the criteria `imposta` leaves, to the first screen, and the
// bare SELECT of the same query, `giri` times each; medians.
Misura Ricerca(dati::GestDatabase& db, const std::string& conn, int giri,
               const std::function<void(frmDdtTestLis&)>& imposta) {
  std::vector<double> lista, nudo;
  Misura m;
  for (int g = 0; g < giri; ++g) {
    {
      frmDdtTestLis l;
      l.Load();
      imposta(l);
      const auto t0 = Orologio::now();
      l.ButtonComando("Ricerca");
      ui::Griglia& grid = l.dbgRiga();
      size_t car = 0;
      m.mostrate = std::min<long>(20, grid.NumRighe());
      for (long r = 0; r < m.mostrate; ++r)
        for (int c = 0; c < grid.NumColonne(); ++c) car += grid.TestoCella(r, c).size();
      lista.push_back(Ms(Orologio::now() - t0));
      if (car == 0) std::printf("empty list\n");
      m.sql = l.osSql();
      l.Unload();
    }
    {
      const auto t0 = Orologio::now();
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(db, conn, "", m.sql);
      size_t car = 0;
      for (int r = 0; r < 20 && !rs.FineRec(k); ++r, rs.ProssimoRec(k))
        for (const char* c : {"Anno", "NumRif", "DataRif", "FattDocumento", "Documento", "DataDoc", "Cliente",
                              "Descrizione", "RifCli", "Nota", "StatoSel"})
          car += rs.LeggiCampo(k, c).ToString().size();
      rs.ChiudiRecordset(k);
      nudo.push_back(Ms(Orologio::now() - t0));
      if (car == 0) std::printf("empty select\n");
    }
  }
  m.lista = Mediana(lista);
  m.nudo = Mediana(nudo);
  return m;
}

// Prints the plan; false on a table read whole or a sort.
bool Piano(dati::GestDatabase& db, const std::string& conn, const std::string& sql) {
  dati::Connessione& m = db.Motore(conn);
  const std::string motore = db.Traduci(conn, sql)->sql;
  std::printf("    engine: %s\n", motore.c_str());
  bool ok = true;
  if (m.Tipo() == dati::TipoMotore::Server) {
    // The plan of the cursor the list reads through (planned for its first
    // rows), not that of the whole result.
    m.IniziaTransazione();
    const dati::Risultato piano = m.Interroga("EXPLAIN DECLARE bench_lista SCROLL CURSOR FOR " + motore);
    m.AnnullaTransazione();
    for (const auto& r : piano.righe) {
      const std::string d = r.at(0).ToString();
      const bool male = d.find("Seq Scan on ddttest") != std::string::npos || d.find("Sort") != std::string::npos;
      std::printf("    | %s%s\n", d.c_str(), male ? "   <- FAIL" : "");
      ok = ok && !male;
    }
    return ok;
  }
  for (const auto& r : m.Interroga("EXPLAIN QUERY PLAN " + motore).righe) {
    const std::string d = r.back().ToString();
    const bool male = !TabellaLettaIntera(m, d, true).empty() || d.find("TEMP B-TREE") != std::string::npos;
    std::printf("    | %s%s\n", d.c_str(), male ? "   <- FAIL" : "");
    ok = ok && !male;
  }
  return ok;
}

// The two companies of one engine, measured; false on a failure.
bool Misura2(const char* motore, dati::GestDatabase& piccola, const std::string& cp, dati::GestDatabase& grande,
             const std::string& cg, const Crescita& cPiccola, const Crescita& cGrande, int giri) {
  struct Criterio {
    const char* nome;
    std::function<void(frmDdtTestLis&)> imposta;
    bool cliente;
  };
  const std::vector<Criterio> criteri = {
      {"working year (as it opens)", [](frmDdtTestLis&) {}, false},
      {"working year, one customer", [](frmDdtTestLis& l) { l.txt(90).SetText("04-01-5007"); }, true},
  };
  bool ok = true;
  for (const Criterio& c : criteri) {
    std::printf("%s, %s:\n", motore, c.nome);
    Misura mp, mg;
    G().goDbAzienda = std::shared_ptr<dati::GestDatabase>(&piccola, [](dati::GestDatabase*) {});
    G().gsConnAzienda = cp;
    mp = Ricerca(piccola, cp, giri, c.imposta);
    G().goDbAzienda = std::shared_ptr<dati::GestDatabase>(&grande, [](dati::GestDatabase*) {});
    G().gsConnAzienda = cg;
    mg = Ricerca(grande, cg, giri, c.imposta);
    std::printf("  %ld DDTs: first screen %.2f ms, bare SELECT %.2f ms (ratio %.2f), %ld rows\n", cPiccola.ddt + 4,
                mp.lista, mp.nudo, mp.lista / mp.nudo, mp.mostrate);
    std::printf("  %ld DDTs: first screen %.2f ms, bare SELECT %.2f ms (ratio %.2f), %ld rows\n", cGrande.ddt + 4,
                mg.lista, mg.nudo, mg.lista / mg.nudo, mg.mostrate);
    std::printf("  query: %s\n", mg.sql.c_str());
    if (!Piano(grande, cg, mg.sql)) {
      std::printf("FAIL: the list's query reads a table whole or sorts\n");
      ok = false;
    }
    // A customer has the screen of its own DDTs of the year.
    const long attese = c.cliente ? 1 : 20;
    if (mg.mostrate < attese || mp.mostrate < attese) {
      std::printf("FAIL: the first screen shows %ld / %ld rows\n", mp.mostrate, mg.mostrate);
      ok = false;
    }
    if (mg.lista > 2 * mp.lista && mg.lista > mp.lista + 2) {
      std::printf("FAIL: the first screen grows with the company (%.2f ms against %.2f ms)\n", mg.lista, mp.lista);
      ok = false;
    }
    if (mg.lista > 500) {
      std::printf("FAIL: the first screen takes more than 0.5 s\n");
      ok = false;
    }
  }
  G().goDbAzienda.reset();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const double scala = argc > 1 ? std::max(0.001, std::atof(argv[1])) : 0.25;
  const int giri = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  ui::HeadlessAttivo();
  vb::ImpostaGestoreMsgBox([](const std::string& t, int, const std::string&) {
    std::printf("message: %s\n", t.c_str());
    return static_cast<int>(vb::vbOK);
  });
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  const Crescita piccola = Crescita::Scala(scala / 10), grande = Crescita::Scala(scala);
  bool ok = true;

  {
    std::vector<std::filesystem::path> file;
    dati::GestDatabase db[2];
    std::string conn[2];
    for (int i = 0; i < 2; ++i) {
      file.push_back(std::filesystem::temp_directory_path() /
                     ("bench_lista_ddt_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".db"));
      std::filesystem::remove(file.back());
      conn[i] = db[i].CreaDatabase(file.back().string());
      dati::CreaSchema(db[i].Motore(conn[i]), dati::SchemaDitta());
      dati::CreaDittaDemo(db[i], conn[i]);
      const auto t0 = Orologio::now();
      CresciDitta(db[i].Motore(conn[i]), i == 0 ? piccola : grande);
      std::printf("SQLite company of %ld DDTs grown in %.1f s\n", (i == 0 ? piccola : grande).ddt,
                  Ms(Orologio::now() - t0) / 1000);
    }
    ok = Misura2("SQLite", db[0], conn[0], db[1], conn[1], piccola, grande, giri) && ok;
    for (int i = 0; i < 2; ++i) {
      db[i].ChiudiDatabase(conn[i]);
      std::filesystem::remove(file[i]);
    }
  }

  if (const char* server = std::getenv("DDT_PG_CONNECT"); server && *server) {
    dati::GestDatabase admin;
    const std::string ka = admin.ApriDatabase("", {.connessione = server});
    std::string nomi[2];
    {
      dati::GestDatabase db[2];
      std::string conn[2];
      for (int i = 0; i < 2; ++i) {
        nomi[i] = "ddt_bench_lista_" + std::to_string(getpid()) + "_" + std::to_string(i);
        admin.Motore(ka).Esegui("CREATE DATABASE " + nomi[i]);
        conn[i] = db[i].ApriDatabase("", {.connessione = ConnessioneDatabase(server, nomi[i])});
        dati::CreaSchema(db[i].Motore(conn[i]), dati::SchemaDitta());
        dati::CreaDittaDemo(db[i], conn[i]);
        const auto t0 = Orologio::now();
        CresciDitta(db[i].Motore(conn[i]), i == 0 ? piccola : grande);
        std::printf("PostgreSQL company of %ld DDTs grown in %.1f s\n", (i == 0 ? piccola : grande).ddt,
                    Ms(Orologio::now() - t0) / 1000);
      }
      ok = Misura2("PostgreSQL", db[0], conn[0], db[1], conn[1], piccola, grande, giri) && ok;
      for (int i = 0; i < 2; ++i) db[i].ChiudiDatabase(conn[i]);
    }
    for (const std::string& n : nomi) admin.Motore(ka).Esegui("DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
  }
  std::printf(ok ? "OK\n" : "FAILED\n");
  return ok ? 0 : 1;
}
