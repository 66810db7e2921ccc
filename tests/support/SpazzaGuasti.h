#pragma once
// What the sweeps of a failing disk (VfsGuasto.h) share: which points of
// an action to fail, the company's stored tables dumped row by row to
// compare a faulty run with the clean one, the differences between two
// dumps for a failure's report, and the file's own check.
//
// ctest runs a spread of points; DDT_GUASTI_TUTTI=1 runs every point
// (scripts/guasti_sqlite.sh), DDT_GUASTI_PUNTI=3,17 only those.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/linguaggio/Testo.h"
#include "support/VfsGuasto.h"

namespace prova::guasti {

// How the stored tables stand after a faulty run, against the clean run.
enum class Stato { Prima, Dopo, Altro };

inline const char* NomeModo(ModoGuasto m) { return m == ModoGuasto::UnaVolta ? " EIO" : " ENOSPC"; }

// The points swept of n: every one with DDT_GUASTI_TUTTI, otherwise the
// first few, the last `ultimi` (where the work is stored and tidied) and
// `sparsi` - 1 spread between.
inline std::vector<long> Punti(long n, long ultimi = 12, long sparsi = 6) {
  std::set<long> p;
  const char* tutti = std::getenv("DDT_GUASTI_TUTTI");
  if (const char* scelti = std::getenv("DDT_GUASTI_PUNTI"); scelti && *scelti) {
    for (const std::string& t : vb::Split(scelti, ","))
      if (const long i = std::atol(t.c_str()); i >= 1 && i <= n) p.insert(i);
  } else if (tutti && *tutti && std::string(tutti) != "0") {
    for (long i = 1; i <= n; ++i) p.insert(i);
  } else {
    for (long i = 1; i <= 2 && i <= n; ++i) p.insert(i);
    for (long i = std::max(1L, n - ultimi + 1); i <= n; ++i) p.insert(i);
    for (long k = 1; k < sparsi; ++k) p.insert(std::max(1L, n * k / sparsi));
  }
  return {p.begin(), p.end()};
}

// Every stored table of the file but those `salta` names (given the name
// in lower case), row by row, sorted. The record of who last changed a DDT
// is shown without its moment: an action run again records the same
// change at another time.
inline std::string Tabelle(dati::Connessione& c, const std::function<bool(const std::string&)>& salta) {
  std::string s;
  const dati::Risultato nomi = c.Interroga("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  for (const auto& n : nomi.righe) {
    const std::string t = n.at(0).ToString();
    const std::string piccolo = vb::LCase(t);
    if (piccolo.rfind("sqlite_", 0) == 0 || salta(piccolo)) continue;
    std::vector<std::string> righe;
    const std::string colonne =
        piccolo == "ddtultimocambio" ? "Anno, NumRif, Prima, Dopo, Cancellato, Utente, Macchina, Contenitore" : "*";
    for (const auto& r : c.Interroga("SELECT " + colonne + " FROM \"" + t + "\"").righe) {
      std::string riga;
      for (const auto& v : r) riga += (v.IsNull() ? std::string("<null>") : v.ToString()) + "|";
      righe.push_back(riga);
    }
    std::sort(righe.begin(), righe.end());
    s += "== " + t + "\n";
    for (const auto& r : righe) s += r + "\n";
  }
  return s;
}

// The company's file gone with its WAL, shared memory and journal, its
// connections closed beforehand and the fault disarmed: the next point
// starts from a fresh company.
inline void CancellaDitta(const std::string& file) {
  VfsGuasto::Istanza().Disarma();
  for (const char* s : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + s);
}

inline std::string Integrita(dati::Connessione& c) {
  return c.Interroga("PRAGMA integrity_check").righe.at(0).at(0).ToString();
}

// The rows one dump has and the other has not, for a failure's report.
inline std::string Differenza(const std::string& a, const std::string& b) {
  std::set<std::string> ra, rb;
  for (size_t i = 0, j; i < a.size(); i = j + 1) ra.insert(a.substr(i, (j = a.find('\n', i)) - i));
  for (size_t i = 0, j; i < b.size(); i = j + 1) rb.insert(b.substr(i, (j = b.find('\n', i)) - i));
  std::string d;
  for (const auto& r : ra)
    if (!rb.count(r)) d += "- " + r + "\n";
  for (const auto& r : rb)
    if (!ra.count(r)) d += "+ " + r + "\n";
  return d;
}

}  // namespace prova::guasti
