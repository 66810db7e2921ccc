#pragma once
// What every benchmark does the same way: time in milliseconds, the median
// and a percentile of the samples, and big companies made by copying demo
// rows inside the database rather than row by row from here.
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/Testo.h"
#include "platform/dati/Motore.h"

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

}  // namespace bench
