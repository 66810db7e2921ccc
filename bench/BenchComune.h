#pragma once
// What every benchmark does the same way: time in milliseconds, the median
// and a percentile of the samples, big companies made by copying demo rows
// inside the database rather than row by row from here, and the companies
// a bench measures: the demo company on a file of its own, or one it writes
// itself on SQLite and on the test server.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Globali.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ContestoProgramma.h"
#include "services/LatoMenu.h"
#include "TempoServer.h"

namespace bench {

using Orologio = std::chrono::steady_clock;

// The server's connect text on another database of the same server: each
// bench works in a database of its own.
inline std::string ConnessioneDatabase(const std::string& server, const std::string& nome) {
  std::string conn;
  for (const std::string& parte : vb::Split(server, ";")) {
    if (parte.empty() || vb::UgualeTesto(vb::Trim(parte.substr(0, parte.find('='))), "DATABASE")) continue;
    conn += (conn.empty() ? "" : ";") + parte;
  }
  return conn + ";DATABASE=" + nome;
}

inline double Ms(Orologio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The CPU time the process has used: what a bench compares when the wall
// time carries the load of the machine (other builds, others' disk syncs).
inline double TempoCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The column list of a table of the SQLite company.
inline std::vector<std::string> Colonne(dati::Connessione& m, const std::string& tabella) {
  std::vector<std::string> c;
  for (const auto& r : m.Interroga("PRAGMA table_info(" + tabella + ")").righe) c.push_back(r[1].ToString());
  return c;
}

// Copies of the rows of `tabella` chosen by `dove`, one for each row of the
// numbers the CTE `numeri` gives (the table `daNumeri`, its columns usable
// in `cambia`), with the columns named in `cambia` computed.
inline void Copia(dati::Connessione& m, const std::string& tabella, const std::string& dove,
                  const std::vector<std::pair<std::string, std::string>>& cambia, const std::string& numeri,
                  const std::string& daNumeri = "n") {
  std::string elenco, valori;
  for (const std::string& c : Colonne(m, tabella)) {
    std::string v = tabella + "." + c;
    for (const auto& [nome, espr] : cambia)
      if (vb::Piega(nome) == vb::Piega(c)) v = espr;
    elenco += (elenco.empty() ? "" : ", ") + c;
    valori += (valori.empty() ? "" : ", ") + v;
  }
  m.Esegui("WITH RECURSIVE " + numeri + " INSERT INTO " + tabella + " (" + elenco + ") SELECT " + valori + " FROM " +
           tabella + ", " + daNumeri + " WHERE " + dove);
}

// The columns that make a copy of a demo DDT's line a plain article line:
// 8 pieces at 10 (80), no gift, nothing of a source document, no state;
// `proprie` adds the line's own (its keys, its article) or replaces these.
inline std::vector<std::pair<std::string, std::string>> RigaArticolo(
    std::vector<std::pair<std::string, std::string>> proprie) {
  std::vector<std::pair<std::string, std::string>> c = {
      {"TipoRiga", "'A'"},     {"Qta", "8"},           {"ValUnitario", "10"},   {"ValTotale", "80"},
      {"Omaggio", "'N'"},      {"RigLivRAEE", "Null"}, {"TipoProv", "Null"},    {"FattDocumentoProv", "Null"},
      {"AnnoRifProv", "Null"}, {"NumRifProv", "Null"}, {"RigaRifProv", "Null"}, {"QtaProv", "Null"},
      {"StatoRiga", "Null"}};
  // Copia takes the last expression named for a column.
  c.insert(c.end(), proprie.begin(), proprie.end());
  return c;
}

// The stored table a step of SQLite's EXPLAIN QUERY PLAN reads whole: "SCAN
// Tabella" or "SCAN Tabella AS a" without an index; empty for any other step,
// and for a scan of rows the query made itself (a subquery's, a view's or a
// CTE's rows, "SCAN (subquery-4)", "SCAN __u"), which are fed by the steps
// that search the stored tables. `indici`: a scan of a whole index counts too.
inline std::string TabellaLettaIntera(dati::Connessione& m, const std::string& passo, bool indici = false) {
  if (passo.rfind("SCAN ", 0) != 0) return {};
  std::string nome = passo.substr(5);
  nome = nome.substr(0, nome.find(' '));
  if (nome.empty() || nome[0] == '(') return {};
  if (!indici && passo.find(" USING ") != std::string::npos && passo.find("INDEX") != std::string::npos) return {};
  const auto r = m.Interroga("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                             {vb::Variant(nome)});
  return r.righe.empty() ? std::string() : nome;
}

// n written with at least `cifre` digits, zeros in front.
inline std::string Num(long n, int cifre) {
  std::string s = std::to_string(n);
  return std::string(cifre > static_cast<int>(s.size()) ? cifre - static_cast<int>(s.size()) : 0, '0') + s;
}

// One INSERT of the named columns, run once per row of values.
class Inseritore {
 public:
  Inseritore(dati::Connessione& m, const std::string& tabella, const std::vector<std::string>& colonne) : m_(m) {
    sql_ = "INSERT INTO " + tabella + " (";
    std::string p;
    for (size_t i = 0; i < colonne.size(); ++i) {
      sql_ += (i ? ", " : "") + colonne[i];
      p += i ? ", ?" : "?";
    }
    sql_ += ") VALUES (" + p + ")";
  }
  Inseritore(dati::GestDatabase& db, const std::string& conn, const std::string& tabella,
             const std::vector<std::string>& colonne)
      : Inseritore(db.Motore(conn), tabella, colonne) {}
  void operator()(const std::vector<vb::Variant>& v) { m_.Esegui(sql_, v); }

 private:
  dati::Connessione& m_;
  std::string sql_;
};

// The look-up library as the start-up sets it up, made the program's: the
// windows decode their codes through it.
inline std::shared_ptr<aiuti::AiutiDecodifica> Aiuti(std::shared_ptr<dati::GestDatabase> db, const std::string& conn) {
  auto aiuti = std::make_shared<aiuti::AiutiDecodifica>();
  std::shared_ptr<menu::ContestoProgramma> contesto;
  aiuti->Inizializza(nullptr, nullptr, contesto, std::move(db), conn, nullptr, G().glColoreSfondo,
                     G().glColoreErrore, "p", "dd/mm/yyyy");
  G().goZelAiuto = aiuti;
  return aiuti;
}

// The demo company on a SQLite file of the temporary folder named after
// the bench and this process, made the program's company; the file goes
// with the object.
struct DittaDemoFile {
  std::filesystem::path file;
  std::shared_ptr<dati::GestDatabase> db;
  std::string conn;

  explicit DittaDemoFile(const std::string& bench)
      : file(std::filesystem::temp_directory_path() / (bench + "_" + std::to_string(getpid()) + ".db")),
        db(std::make_shared<dati::GestDatabase>()) {
    std::filesystem::remove(file);
    conn = db->CreaDatabase(file.string());
    dati::CreaSchema(db->Motore(conn), dati::SchemaDitta());
    dati::CreaDittaDemo(*db, conn);
    G().goDbAzienda = db;
    G().gsConnAzienda = conn;
  }
  ~DittaDemoFile() {
    G().goDbAzienda.reset();
    db.reset();
    std::filesystem::remove(file);
  }
  DittaDemoFile(const DittaDemoFile&) = delete;
  DittaDemoFile& operator=(const DittaDemoFile&) = delete;
};

// Two level groups, `gruppo` + "A" (Altezza) and `gruppo` + "B"
// (Larghezza), of `lato` elements each: A001, A002... and B001, B002...
inline void GruppiLivelli(dati::Connessione& m, const std::string& gruppo, int lato) {
  m.Esegui("Insert into LivGruppi (LivGruppo, Descrizione) Values ('" + gruppo + "A', 'Altezza')");
  m.Esegui("Insert into LivGruppi (LivGruppo, Descrizione) Values ('" + gruppo + "B', 'Larghezza')");
  for (int i = 1; i <= lato; ++i)
    for (const char* lettera : {"A", "B"})
      m.Esegui("Insert into LivComp (LivGruppo, Livello) Values ('" + gruppo + lettera + "', '" + lettera +
               Num(i, 3) + "')");
}

// A bench's own company on each engine: `crea` writes it, `misura` measures
// it while it is the program's company (true: the targets were met). First
// on a SQLite file of the temporary folder, then, when DDT_PG_CONNECT names
// the test server, on a database of its own there, dropped afterwards, whose
// statements the server logs (TempoServer.h).
// `righe` says what `crea` wrote, told with the time it took ("200000 lot
// rows"). False when a measure missed its targets.
using ScriveDitta = std::function<void(dati::GestDatabase& db, const std::string& conn)>;
using MisuraDitta = std::function<bool(const char* motore, dati::GestDatabase& db, const std::string& conn)>;

// Where SuSQLite and SulServer put a bench's company: a measure that opens
// it a second time (as another user, or with its translations afresh)
// opens it by these.
inline std::filesystem::path FileSQLite(const std::string& bench) {
  return std::filesystem::temp_directory_path() / (bench + "_" + std::to_string(getpid()) + ".db");
}
inline std::string DatabaseServer(const std::string& bench) { return "ddt_" + bench + "_" + std::to_string(getpid()); }

inline bool SuSQLite(const std::string& bench, const std::string& righe, const ScriveDitta& crea,
                     const MisuraDitta& misura) {
  const std::filesystem::path file = FileSQLite(bench);
  std::filesystem::remove(file);
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string k = db->CreaDatabase(file.string());
  const auto t0 = Orologio::now();
  crea(*db, k);
  std::printf("SQLite: %s written in %.1f s\n", righe.c_str(), std::chrono::duration<double>(Orologio::now() - t0).count());
  G().goDbAzienda = db;
  G().gsConnAzienda = k;
  const bool ok = misura("SQLite", *db, k);
  G().goDbAzienda.reset();
  db.reset();
  std::filesystem::remove(file);
  return ok;
}

inline bool SulServer(const std::string& bench, const std::string& righe, const ScriveDitta& crea,
                      const MisuraDitta& misura) {
  const char* server = std::getenv("DDT_PG_CONNECT");
  if (!server || !*server) return true;
  auto db = std::make_shared<dati::GestDatabase>();
  const std::string nome = DatabaseServer(bench);
  {
    const std::string k0 = db->ApriDatabase("", {.connessione = server});
    db->Motore(k0).Esegui("CREATE DATABASE " + nome);
    RegistraIstruzioni(db->Motore(k0), nome);
  }
  const std::string conn = ConnessioneDatabase(server, nome);
  bool ok = true;
  {
    auto dbs = std::make_shared<dati::GestDatabase>();
    const std::string k = dbs->ApriDatabase("", {.connessione = conn});
    const auto t0 = Orologio::now();
    crea(*dbs, k);
    std::printf("PostgreSQL: %s written in %.1f s\n", righe.c_str(),
                std::chrono::duration<double>(Orologio::now() - t0).count());
    G().goDbAzienda = dbs;
    G().gsConnAzienda = k;
    ok = misura("PostgreSQL", *dbs, k);
    G().goDbAzienda.reset();
  }
  const std::string k0 = db->ApriDatabase("", {.connessione = server});
  db->Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
  return ok;
}

// Messages go to the standard error, answered Ok; the menu is the bench.
inline void SenzaUtente() {
  vb::ImpostaGestoreMsgBox([](const std::string& t, int, const std::string&) {
    std::fprintf(stderr, "messaggio: %s\n", t.c_str());
    return static_cast<int>(vb::vbOK);
  });
  servizi::ImpostaLatoMenu({[] { return std::string("bench"); }, {}, {}});
}

}  // namespace bench
