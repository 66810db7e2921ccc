#pragma once
// The demo company grown to the size of a company with years of work: at
// scale 1, 100,000 DDTs over four years (25,000 in each, the working year
// the last) of 500 customers, each of 20 lines (2,000,000 lines), 50,000
// articles and 500,000 price-list rows (5 lists, 2 dates for each article).
// The rows are copies made inside the database (one INSERT ... SELECT per
// table over a table of numbers), so that a grown company takes minutes,
// not hours. Works on the SQLite file and on the server alike; the server's
// statistics are gathered at the end, as its autovacuum would.
//
// The new rows never touch the demo's own: DDTs numbered from 100,001 on,
// articles "CR" + six digits, customers 5001 to 5500 in the demo's
// customer group and ledger.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/Motore.h"
#include "platform/linguaggio/Testo.h"

namespace bench {

struct Crescita {
  long ddt = 100000;
  long righePerDdt = 20;
  long articoli = 50000;
  long listini = 5;          // lists, each with two dates per article
  long clienti = 500;
  int primoAnno = 2023;      // four years up to the demo's
  long primoNumero = 100001;

  static Crescita Scala(double s) {
    Crescita c;
    c.ddt = std::max(4L, static_cast<long>(static_cast<double>(c.ddt) * s));
    c.articoli = std::max(10L, static_cast<long>(static_cast<double>(c.articoli) * s));
    c.clienti = std::max(5L, std::min(c.clienti, static_cast<long>(static_cast<double>(c.clienti) * s * 10)));
    return c;
  }
  long Righe() const { return ddt * righePerDdt; }
  long RigheListino() const { return articoli * listini * 2; }
  long DdtPerAnno() const { return (ddt + 3) / 4; }
};

namespace crescita {

inline bool Server(dati::Connessione& m) { return m.Tipo() == dati::TipoMotore::Server; }

// `espr` (an integer) written with `cifre` digits, zeros in front.
inline std::string Cifre(dati::Connessione& m, const std::string& espr, int cifre) {
  const std::string w = std::to_string(cifre);
  if (Server(m)) return "lpad(CAST(" + espr + " AS text), " + w + ", '0')";
  return "substr('0000000000' || (" + espr + "), -" + w + ", " + w + ")";
}

// The date `giorni` (an integer expression) days after 1 January of `anno`
// (an integer expression), as each engine stores a date.
inline std::string Data(dati::Connessione& m, const std::string& anno, const std::string& giorni) {
  if (Server(m))
    return "(make_date(CAST(" + anno + " AS integer), 1, 1) + CAST(" + giorni + " AS integer))::timestamp(0)";
  return "date(CAST(" + anno + " AS text) || '-01-01', '+' || (" + giorni + ") || ' days')";
}

// A copy of the rows of `tabella` chosen by `dove` (over `da`, which names
// the table and the numbers), with the columns of `cambia` computed.
inline long Copia(dati::Connessione& m, const std::string& tabella, const std::string& da, const std::string& dove,
                  const std::vector<std::pair<std::string, std::string>>& cambia) {
  const dati::TabellaCat* t = m.LeggiCatalogo().Tabella(tabella);
  if (!t) return 0;
  std::string elenco, valori;
  for (const auto& c : t->colonne) {
    std::string v = "s." + c.nome;
    for (const auto& [nome, espr] : cambia)
      if (vb::UgualeTesto(nome, c.nome)) v = espr;
    elenco += (elenco.empty() ? "" : ", ") + c.nome;
    valori += (valori.empty() ? "" : ", ") + v;
  }
  return m.Esegui("INSERT INTO " + tabella + " (" + elenco + ") SELECT " + valori + " FROM " + da + " WHERE " + dove);
}

inline void Numeri(dati::Connessione& m, long fino) {
  m.Esegui("CREATE TABLE IF NOT EXISTS BenchNumeri (n integer PRIMARY KEY)");
  m.Esegui("DELETE FROM BenchNumeri");
  if (Server(m))
    m.Esegui("INSERT INTO BenchNumeri (n) SELECT generate_series(1, " + std::to_string(fino) + ")");
  else
    m.Esegui("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + std::to_string(fino) +
             ") INSERT INTO BenchNumeri (n) SELECT n FROM c");
}

}  // namespace crescita

// Grows the demo company of `m` (made by CreaDittaDemo, not grown yet) to
// `c`; `passo` is told what is being written.
inline void CresciDitta(dati::Connessione& m, const Crescita& c, bool mostra = false) {
  using namespace crescita;
  namespace demo = dati::demo;
  auto passo = [&](const char* cosa) {
    if (mostra) std::fprintf(stderr, "%s...\n", cosa);
  };
  const std::string N = "BenchNumeri.n";
  m.AzzeraCatalogo();
  Numeri(m, std::max({c.ddt, c.articoli, c.clienti, c.righePerDdt, c.listini * 2}));
  m.IniziaTransazione();
  try {
    passo("clienti");
    Copia(m, "PianoConti", "PianoConti s, BenchNumeri",
          "s.Gruppo = '" + std::string(demo::kGruppoClienti) + "' AND s.Mastro = '" + demo::kMastroClienti +
              "' AND s.Conto = '" + demo::kCliente3 + "' AND " + N + " <= " + std::to_string(c.clienti),
          {{"Conto", Cifre(m, "5000 + " + N, 4)}, {"Descrizione", "'Cliente cresciuto ' || " + N}});
    passo("articoli");
    Copia(m, "Articoli", "Articoli s, BenchNumeri",
          "s.Articolo = '" + std::string(demo::kArticoloViti) + "' AND " + N + " <= " + std::to_string(c.articoli),
          {{"Articolo", "'CR' || " + Cifre(m, N, 6)}, {"Descrizione", "'Articolo cresciuto ' || " + N}});
    passo("listini");
    m.Esegui("INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, Prezzo, Sconto) "
             "SELECT 'CR' || " + Cifre(m, "a.n", 6) + ", 'C' || ((k.n - 1) % " + std::to_string(c.listini) +
             "), '', '', " + Data(m, "2025 + (k.n - 1) / " + std::to_string(c.listini), "0") +
             ", 1 + a.n % 97, '' FROM BenchNumeri a, BenchNumeri k WHERE a.n <= " + std::to_string(c.articoli) +
             " AND k.n <= " + std::to_string(c.listini * 2));
    passo("testate");
    const std::string perAnno = std::to_string(c.DdtPerAnno());
    const std::string anno = "(" + std::to_string(c.primoAnno) + " + (" + N + " - 1) / " + perAnno + ")";
    Copia(m, "DdtTest", "DdtTest s, BenchNumeri",
          "s.Anno = " + std::to_string(demo::kAnno) + " AND s.NumRif = " + std::to_string(demo::kDdtModificabile) +
              " AND " + N + " <= " + std::to_string(c.ddt),
          {{"Anno", anno},
           {"NumRif", std::to_string(c.primoNumero - 1) + " + " + N},
           {"NumDoc", std::to_string(c.primoNumero - 1) + " + " + N},
           {"DataRif", Data(m, anno, "((" + N + " - 1) % " + perAnno + ") * 340 / " + perAnno)},
           {"DataDoc", Data(m, anno, "((" + N + " - 1) % " + perAnno + ") * 340 / " + perAnno)},
           {"ContoCli", Cifre(m, "5001 + " + N + " % " + std::to_string(c.clienti), 4)},
           // most printed, some evaded, one in ten still open
           {"Stato", "CASE WHEN " + N + " % 10 = 0 THEN NULL WHEN " + N + " % 10 = 1 THEN 'E' ELSE 'S' END"},
           {"PdcDicIntenti", "NULL"},
           {"RifCli", "'Vs. ordine ' || " + N}});
    passo("righe");
    Copia(m, "DdtDett", "DdtTest t, DdtDett s, BenchNumeri",
          "t.NumRif >= " + std::to_string(c.primoNumero) + " AND s.Anno = " + std::to_string(demo::kAnno) +
              " AND s.NumRif = " + std::to_string(demo::kDdtModificabile) + " AND s.RigDet = 1 AND " + N +
              " <= " + std::to_string(c.righePerDdt),
          {{"Anno", "t.Anno"},
           {"NumRif", "t.NumRif"},
           {"RigDet", N},
           {"RigLiv", N},
           {"Articolo", "'CR' || " + Cifre(m, "1 + (t.NumRif * 7 + " + N + ") % " + std::to_string(c.articoli), 6)},
           {"Lotto", "NULL"},
           {"NrProgLotto", "NULL"}});
    m.ConfermaTransazione();
  } catch (...) {
    dati::AnnullaDopoErrore(m, 0);
    throw;
  }
  m.Esegui("DROP TABLE BenchNumeri");
  if (Server(m)) {
    passo("statistiche");
    m.Esegui("ANALYZE");
  }
  m.AzzeraCatalogo();
}

}  // namespace bench
