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
#include <cctype>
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

// ---- a bench's own warehouse company, grown the same way

// The rows a bench's own company is grown from, all of year `anno`: an
// article (its row, its costs and progressives), a warehouse movement and
// a DDT (header, the first lines, the level rows of one line in five of
// them). A movement or DDT of 0 is not grown.
struct ModelliMagazzino {
  int anno = 2026;
  std::string articolo;
  long movimento = 0;
  long ddt = 0;
};

// Grows a bench's own company around what it measures: `c.articoli`
// articles "CR" + six digits, each with the model's costs and progressives
// in each of the four years; `c.ddt` movements over the four years,
// numbered from `c.primoNumero` on, each of the model's first
// `c.righePerDdt` detail rows (one in five with its level rows) on grown
// articles; as many DDTs, printed (a number within their year), each with
// the movement of its own number and the same articles. The grown rows
// share no article, movement or DDT with the bench's own, so its own work
// stays what it was but for the size of the tables it reads.
inline void CresciMagazzino(dati::Connessione& m, const Crescita& c, const ModelliMagazzino& mod) {
  using namespace crescita;
  const std::string N = "BenchNumeri.n", anno = std::to_string(mod.anno);
  const std::string perAnno = std::to_string(c.DdtPerAnno()), articoli = std::to_string(c.articoli);
  const std::string primo = std::to_string(c.primoNumero), righe = std::to_string(c.righePerDdt);
  // The grown document n: its year, its number, its date, and the article
  // of its line `riga` (the same on a DDT and on its movement).
  const std::string annoDoc = "(" + std::to_string(c.primoAnno) + " + (" + N + " - 1) / " + perAnno + ")";
  const std::string numero = std::to_string(c.primoNumero - 1) + " + " + N;
  const std::string data = Data(m, annoDoc, "((" + N + " - 1) % " + perAnno + ") * 340 / " + perAnno);
  auto articolo = [&](const std::string& doc, const std::string& riga) {
    return "'CR' || " + Cifre(m, "1 + (" + doc + " * 7 + " + riga + ") % " + articoli, 6);
  };
  m.AzzeraCatalogo();
  Numeri(m, std::max(c.ddt, c.articoli));
  m.IniziaTransazione();
  try {
    const std::string art = "'" + mod.articolo + "'";
    Copia(m, "Articoli", "Articoli s, BenchNumeri", "s.Articolo = " + art + " AND " + N + " <= " + articoli,
          {{"Articolo", "'CR' || " + Cifre(m, N, 6)}, {"Descrizione", "'Articolo cresciuto ' || " + N}});
    for (const char* tabella : {"ArticoliCosti", "ArticoliProg"})
      Copia(m, tabella, std::string(tabella) + " s, BenchNumeri a, BenchNumeri k",
            "s.Anno = " + anno + " AND s.Articolo = " + art + " AND a.n <= " + articoli + " AND k.n <= 4",
            {{"Anno", std::to_string(c.primoAnno - 1) + " + k.n"}, {"Articolo", "'CR' || " + Cifre(m, "a.n", 6)}});
    // A family of documents (header, lines, level rows) copied from the
    // model numbered `modello` by `chiave`, the header's columns of
    // `cambia` computed.
    using Cambi = std::vector<std::pair<std::string, std::string>>;
    auto documenti = [&](const std::string& testa, const std::string& righeDoc, const std::string& livelli,
                         const std::string& chiave, long modello, Cambi cambia) {
      const std::string dalModello = "s.Anno = " + anno + " AND s." + chiave + " = " + std::to_string(modello);
      cambia.insert(cambia.begin(), {{"Anno", annoDoc}, {chiave, numero}});
      Copia(m, testa, testa + " s, BenchNumeri", dalModello + " AND " + N + " <= " + std::to_string(c.ddt), cambia);
      const std::string dove = "t." + chiave + " >= " + primo + " AND " + dalModello + " AND s.RigLiv <= " + righe;
      const Cambi chiavi = {{"Anno", "t.Anno"}, {chiave, "t." + chiave}};
      Cambi conArticolo = chiavi;
      conArticolo.push_back({"Articolo", articolo("t." + chiave, "s.RigLiv")});
      Copia(m, righeDoc, testa + " t, " + righeDoc + " s", dove, conArticolo);
      Copia(m, livelli, testa + " t, " + livelli + " s", dove + " AND s.RigLiv % 5 = 0", chiavi);
    };
    if (mod.movimento > 0)
      documenti("MovMagTes", "MovMagDett", "MovMagLiv", "NumReg", mod.movimento, {{"DataReg", data}});
    if (mod.ddt > 0)
      documenti("DdtTest", "DdtDett", "DdtLiv", "NumRif", mod.ddt,
                {{"DataRif", data},
                 {"Stato", "'S'"},
                 {"NumDoc", "1 + (" + N + " - 1) % " + perAnno},
                 {"DataDoc", data},
                 {"NumMovim", mod.movimento > 0 ? numero : "0"},
                 {"AnnoMovim", mod.movimento > 0 ? annoDoc : "0"},
                 {"ContoCli", Cifre(m, "5001 + " + N + " % " + std::to_string(c.clienti), 4)}});
    m.ConfermaTransazione();
  } catch (...) {
    dati::AnnullaDopoErrore(m, 0);
    throw;
  }
  m.Esegui("DROP TABLE BenchNumeri");
  if (Server(m)) m.Esegui("ANALYZE");
  m.AzzeraCatalogo();
}

// The tables CresciMagazzino grows.
inline const std::vector<std::string>& TabelleCresciute() {
  static const std::vector<std::string> t = {"Articoli",  "ArticoliCosti", "ArticoliProg", "MovMagTes", "MovMagDett",
                                             "MovMagLiv", "DdtTest",       "DdtDett",      "DdtLiv"};
  return t;
}

// ---- whether an action's reads stay by key on a grown company

namespace crescita {

// The statements of one message as a server logged it or SQLite ran it,
// without the transaction and savepoint orders around them, a cursor's
// declaration reduced to its query: split at the semicolons outside quotes.
inline std::vector<std::string> Parti(const std::string& messaggio) {
  std::vector<std::string> out;
  std::string parte;
  bool virgolette = false;
  auto chiudi = [&] {
    std::string p = vb::Trim(parte);
    parte.clear();
    const std::string l = vb::LCase(p.substr(0, 8));
    if (l.rfind("declare", 0) == 0) {
      const size_t f = vb::LCase(p).find(" cursor for ");
      p = f == std::string::npos ? std::string() : p.substr(f + 12);
    }
    const std::string inizio = vb::LCase(p.substr(0, 7));
    if (inizio.rfind("select", 0) == 0 || inizio.rfind("with", 0) == 0 || inizio.rfind("update", 0) == 0 ||
        inizio.rfind("delete", 0) == 0 || inizio.rfind("insert", 0) == 0)
      out.push_back(p);
  };
  for (char ch : messaggio) {
    if (ch == '\'') virgolette = !virgolette;
    if (ch == ';' && !virgolette) {
      chiudi();
      continue;
    }
    parte += ch;
  }
  chiudi();
  return out;
}

// A statement with its values blanked (texts, numbers not part of a
// name): the same read of another row has the same shape.
inline std::string Forma(const std::string& sql) {
  std::string f;
  bool virgolette = false;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char ch = sql[i];
    if (ch == '\'') {
      virgolette = !virgolette;
      if (virgolette) f += "''";
      continue;
    }
    if (virgolette) continue;
    const bool nome = i > 0 && (std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_');
    if (std::isdigit(static_cast<unsigned char>(ch)) && !nome) {
      while (i + 1 < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '.')) ++i;
      f += '0';
      continue;
    }
    f += ch;
  }
  return f;
}

}  // namespace crescita

// The statements among `messaggi` (as the server logged them or SQLite ran
// them, values in) whose plan reads one of `tabelle` whole, or a whole year
// of it, each shape asked once. SQLite: a SCAN of the table or of one of
// its indexes, or a SEARCH bound by the year alone. PostgreSQL: a
// sequential scan, an index scan without an index condition, or one whose
// condition is the year alone. A year's highest or lowest value (max(),
// min()) is one index entry, not the year. Each line names the table and
// the plan's step. `forme` is told how many shapes were asked.
inline std::vector<std::string> LettureIntere(dati::Connessione& m, const std::vector<std::string>& messaggi,
                                              const std::vector<std::string>& tabelle, long* forme = nullptr) {
  using namespace crescita;
  const bool server = Server(m);
  std::vector<std::string> viste, out;
  for (const std::string& messaggio : messaggi)
    for (const std::string& sql : Parti(messaggio)) {
      const std::string forma = Forma(sql);
      if (std::find(viste.begin(), viste.end(), forma) != viste.end()) continue;
      viste.push_back(forma);
      const std::string l = vb::LCase(forma);
      const bool estremo = l.find("max(") != std::string::npos || l.find("min(") != std::string::npos;
      std::vector<std::string> passi;
      for (const auto& r : m.Interroga((server ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql).righe)
        passi.push_back(vb::LCase(vb::Trim(r.back().ToString())));
      for (size_t i = 0; i < passi.size(); ++i)
        for (const std::string& t : tabelle) {
          const std::string tab = vb::LCase(t);
          const std::string& p = passi[i];
          bool intera = false;
          if (!server) {
            for (const char* verbo : {"scan ", "search "}) {
              const std::string v = verbo + tab;
              if (p.rfind(v, 0) != 0 || (p.size() > v.size() && p[v.size()] != ' ')) continue;
              static const std::string kAnno = "(anno=?)";
              const bool soloAnno = p.size() >= kAnno.size() && p.compare(p.size() - kAnno.size(), kAnno.size(), kAnno) == 0;
              intera = verbo[1] == 'c' || (soloAnno && !estremo);
            }
          } else {
            const size_t su = p.find(" on " + tab);
            if (su == std::string::npos) continue;
            const size_t dopo = su + 4 + tab.size();
            if (dopo < p.size() && p[dopo] != ' ') continue;
            if (p.find("seq scan") != std::string::npos) {
              intera = true;
            } else if (p.find("index") != std::string::npos || p.find("bitmap heap") != std::string::npos) {
              // The node's own lines run until the next node ("->").
              std::vector<std::string> condizioni;
              for (size_t j = i + 1; j < passi.size() && passi[j].find("->") == std::string::npos; ++j)
                if (passi[j].rfind("index cond:", 0) == 0 || passi[j].rfind("recheck cond:", 0) == 0)
                  condizioni.push_back(vb::Trim(passi[j].substr(passi[j].find(':') + 1)));
              bool soloAnno = false;
              for (const std::string& c : condizioni)
                if (c.rfind("(anno = ", 0) == 0 && c.find(" and ") == std::string::npos) soloAnno = true;
              intera = condizioni.empty() || (soloAnno && !estremo);
            }
          }
          if (intera) out.push_back(t + " (" + p + "): " + sql.substr(0, 300));
        }
    }
  if (forme) *forme = static_cast<long>(viste.size());
  return out;
}

// Prints whether the statements of `messaggi` (`cosa`, on the engine named
// `motore`) read the grown tables by key; false when one reads a grown
// table whole or a year of it, or when there was nothing to explain. The
// server's planner rightly reads a small table whole: below scale 0.5
// (a grown table of fewer than some 25,000 rows) its whole reads are told,
// not failed.
inline bool LettePerChiave(dati::Connessione& m, const std::vector<std::string>& messaggi, double scala,
                           const char* motore, const char* cosa) {
  long forme = 0;
  const std::vector<std::string> intere = LettureIntere(m, messaggi, TabelleCresciute(), &forme);
  std::printf("%s: piani delle istruzioni %s (%ld forme): %s\n", motore, cosa, forme,
              intere.empty() ? "ogni tabella cresciuta letta per chiave" : "tabelle cresciute lette intere");
  const bool tollerate = crescita::Server(m) && scala < 0.5;
  for (const std::string& l : intere) std::printf("%s %s: letta intera: %s\n", tollerate ? "nota" : "ERRORE", motore, l.c_str());
  return forme > 0 && (intere.empty() || tollerate);
}

}  // namespace bench
