// Grows the demo company towards a company with years of work (see
// BenchCrescita.h): at scale 1, 100,000 DDTs, 2,000,000 lines, 50,000
// articles, 500,000 price-list rows.
//
//   bench_cresci <database> [scale]        (default scale 1)
//   bench_cresci --server <name> [scale]
//
// <database> is a SQLite file (made with the schema and the demo company
// when missing) or a connect text "ODBC;..." of a server database that
// holds the demo company (`ddt-db demo`). With --server the database
// <name> is made anew on the server of DDT_PG_CONNECT (the demo company,
// then grown) and its connect text printed. The benches that need a grown
// company grow their own with the same code, at a smaller default scale.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_cresci <database> [scala]\n");
    return 2;
  }
  std::string nome = argv[1];
  int a = 2;
  bool nuova = false;
  if (nome == "--server") {
    const char* server = std::getenv("DDT_PG_CONNECT");
    if (argc < 3 || !server || !*server) {
      std::fprintf(stderr, "uso: bench_cresci --server <nome> [scala], con DDT_PG_CONNECT impostata\n");
      return 2;
    }
    const std::string db = argv[2];
    a = 3;
    try {
      dati::GestDatabase admin;
      const std::string k = admin.ApriDatabase("", {.connessione = server});
      admin.Motore(k).Esegui("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
      admin.Motore(k).Esegui("CREATE DATABASE " + db);
    } catch (const vb::Errore& e) {
      std::fprintf(stderr, "errore %ld: %s\n", e.Number(), e.Description().c_str());
      return 1;
    }
    nome = bench::ConnessioneDatabase(server, db);
    nuova = true;
  }
  const double scala = argc > a ? std::atof(argv[a]) : 1.0;
  try {
    dati::GestDatabase db;
    std::string k;
    if (nuova) {
      k = db.ApriDatabase("", {.connessione = nome});
      dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
      dati::CreaDittaDemo(db, k);
    } else if (dati::NomeServer(nome)) {
      k = db.ApriDatabase("", {.connessione = nome});
    } else if (vb::EsisteFileLocale(nome)) {
      k = db.ApriDatabase(nome);
    } else {
      k = db.CreaDatabase(nome);
      dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
      dati::CreaDittaDemo(db, k);
    }
    const bench::Crescita c = bench::Crescita::Scala(scala);
    std::printf("scale %.3g: %ld DDTs, %ld lines, %ld articles, %ld price-list rows, %ld customers\n", scala, c.ddt,
                c.Righe(), c.articoli, c.RigheListino(), c.clienti);
    const auto t0 = bench::Orologio::now();
    bench::CresciDitta(db.Motore(k), c, true);
    std::printf("grown in %.1f s\n", bench::Ms(bench::Orologio::now() - t0) / 1000);
    for (const char* t : {"DdtTest", "DdtDett", "Articoli", "ArtListini", "PianoConti"}) {
      const auto r = db.Motore(k).Interroga(std::string("SELECT COUNT(*) FROM ") + t);
      std::printf("  %-10s %s rows\n", t, r.righe.at(0).at(0).ToString().c_str());
    }
    db.ChiudiDatabase(k);
    if (nuova) std::printf("connect text: %s\n", nome.c_str());
  } catch (const vb::Errore& e) {
    std::fprintf(stderr, "errore %ld: %s\n", e.Number(), e.Description().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "errore: %s\n", e.what());
    return 1;
  }
  return 0;
}
