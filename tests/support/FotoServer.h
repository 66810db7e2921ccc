#pragma once
// What the sweeps of the cut connection (ProxyTaglio.h) start from and
// compare: the demo company on the test server, every row of a company
// there read on a connection of the test's own,
// the difference of two such pictures in a few lines, what the user read,
// and the points of an action to cut at.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Testo.h"
#include "support/ModelloDitta.h"

namespace prova {

// The demo company on the test server that each point of a sweep starts
// from a copy of (DatabaseServer's model): the build's model of it, which
// the other tests of the program copy too, or, where the models are off or
// cannot be made, one made now for this test alone. Made afresh by every
// sweep, the schema and the demo rows cost each test seconds of the
// server's CPU.
class ModelloDemo {
 public:
  ModelloDemo() : nome_(ModelloServer(true)) {
    if (!nome_.empty()) return;
    proprio_ = std::make_unique<DatabaseServer>();
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase("", {.connessione = proprio_->Connessione()});
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    dati::CreaDittaDemo(db, k);
    db.ChiudiDatabase(k);
    nome_ = proprio_->Nome();
  }
  const std::string& Nome() const { return nome_; }

 private:
  std::string nome_;
  std::unique_ptr<DatabaseServer> proprio_;
};

// Every table's rows, sorted, table by table. LockGest is left out (each
// sweep counts the locks its way: they hold times and processes), and so
// are the working copies of the lines (the tables ending in "App"):
// scratch rows of the line window, which its next opening replaces. The
// record of who last changed a DDT is shown without its moment: an action
// run again records the same change at another time.
inline std::string FotoServer(dati::Connessione& c) {
  std::string out;
  const dati::Risultato tabelle =
      c.Interroga("SELECT table_name::text FROM information_schema.tables WHERE table_schema = 'public' ORDER BY 1");
  for (const auto& r : tabelle.righe) {
    const std::string t = r.at(0).ToString();
    if (vb::UgualeTesto(t, "LockGest")) continue;
    if (t.size() > 3 && vb::UgualeTesto(t.substr(t.size() - 3), "app")) continue;
    const std::string riga = vb::UgualeTesto(t, "DdtUltimoCambio") ? "(to_jsonb(r) - 'ora')::text" : "r::text";
    const dati::Risultato righe = c.Interroga("SELECT coalesce(string_agg(x, E'\\n' ORDER BY x), '') FROM (SELECT " +
                                              riga + " AS x FROM \"" + t + "\" r) s");
    out += "== " + t + "\n" + righe.righe.at(0).at(0).ToString() + "\n";
  }
  return out;
}

// The lines only one of two pictures holds, a few of each.
inline std::string DifferenzaFoto(const std::string& a, const std::string& b) {
  std::vector<std::string> la = vb::Split(a, "\n"), lb = vb::Split(b, "\n");
  std::set<std::string> sa(la.begin(), la.end()), sb(lb.begin(), lb.end());
  std::string out;
  int n = 0;
  for (const auto& x : la)
    if (!sb.count(x) && n++ < 6) out += "  - " + x.substr(0, 200) + "\n";
  for (const auto& x : lb)
    if (!sa.count(x) && n++ < 12) out += "  + " + x.substr(0, 200) + "\n";
  return out;
}

// Whether a message the user read holds `parte`.
inline bool DettoIn(const std::vector<std::string>& messaggi, const std::string& parte) {
  for (const auto& m : messaggi)
    if (m.find(parte) != std::string::npos) return true;
  return false;
}

// What the user read, on one line.
inline std::string InUnaRiga(const std::vector<std::string>& messaggi) {
  std::string out;
  for (const auto& m : messaggi) {
    std::string r = m;
    for (char& c : r)
      if (c == '\r' || c == '\n') c = ' ';
    out += (out.empty() ? "" : " / ") + r;
  }
  return out;
}

// The points of an action of n messages to cut at: those of
// DDT_TAGLIO_PUNTI=3,17 when set; all of them with DDT_TAGLIO_TUTTI=1; else
// a spread of `tratti` points with the first `primi` (the reads before the
// first write, whose session may end inside the transaction that follows),
// the commits, the messages just before and after them (dopoCommit after),
// and the last few.
inline std::vector<long> PuntiTaglio(long n, const std::vector<long>& commit, long dopoCommit, int tratti = 8,
                                     long primi = 0) {
  std::vector<long> out;
  if (const char* scelti = std::getenv("DDT_TAGLIO_PUNTI"); scelti && *scelti) {
    for (const std::string& t : vb::Split(scelti, ","))
      if (const long i = std::atol(t.c_str()); i >= 1 && i <= n) out.push_back(i);
    return out;
  }
  const char* tutti = std::getenv("DDT_TAGLIO_TUTTI");
  if (tutti && std::string(tutti) == "1") {
    for (long i = 1; i <= n; ++i) out.push_back(i);
    return out;
  }
  std::set<long> s;
  for (int k = 0; k < tratti; ++k) s.insert(1 + (n - 1) * k / tratti);
  for (long i = 1; i <= std::min(n, primi); ++i) s.insert(i);
  for (long i = std::max(1L, n - 3); i <= n; ++i) s.insert(i);
  for (long c : commit)
    for (long i = std::max(1L, c - 1); i <= std::min(n, c + dopoCommit); ++i) s.insert(i);
  return {s.begin(), s.end()};
}
// The spread and the first points by name: PuntiTaglio(n, c, 1, {.primi = 6}).
struct OpzPunti {
  int tratti = 8;
  long primi = 0;
};
inline std::vector<long> PuntiTaglio(long n, const std::vector<long>& commit, long dopoCommit, const OpzPunti& o) {
  return PuntiTaglio(n, commit, dopoCommit, o.tratti, o.primi);
}

// The points of a sweep on a silent server, each of which waits for the
// engine's limit: as PuntiTaglio when DDT_TAGLIO_PUNTI or DDT_TAGLIO_TUTTI
// says so; else a few, the first message (a read before any write), the
// middle one, and the first and last commits with the message after each.
inline std::vector<long> PuntiSilenzio(long n, const std::vector<long>& commit) {
  const char* scelti = std::getenv("DDT_TAGLIO_PUNTI");
  const char* tutti = std::getenv("DDT_TAGLIO_TUTTI");
  if ((scelti && *scelti) || (tutti && std::string(tutti) == "1")) return PuntiTaglio(n, commit, 0);
  std::set<long> s{1, (n + 1) / 2};
  if (!commit.empty())
    for (long c : {commit.front(), commit.back()})
      for (long i = c; i <= std::min(n, c + 1); ++i) s.insert(i);
  return {s.begin(), s.end()};
}

}  // namespace prova
