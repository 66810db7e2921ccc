// A read's compared values made parameters: which values go, which stay,
// and that a read gives with its values bound what it gives written in.
#include "platform/dati/LetturaLegata.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "CorpusSql.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/RuntimeSQLite.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"

using dati::sqlite::LetturaLegata;
using dati::sqlite::LetturaLegataDi;

namespace {

// The values as the table below writes them: 5, 'text'.
std::string Valori(const LetturaLegata& l) {
  std::string out;
  for (const auto& v : l.valori) {
    if (!out.empty()) out += ", ";
    out += v.testo ? "'" + v.stringa + "'" : std::to_string(v.numero);
  }
  return out;
}

}  // namespace

TEST(LetturaLegata, TakesOutOnlyTheValuesOfAConditionsComparisons) {
  struct Caso {
    const char* sql;
    const char* forma;  // "" when nothing is taken out
    const char* valori;
  };
  const Caso casi[] = {
      {"SELECT a FROM t WHERE ((t.k = 5) AND (t.c = 'O''Brien'))", "SELECT a FROM t WHERE ((t.k = ?) AND (t.c = ?))",
       "5, 'O'Brien'"},
      {"select a from t where (t.n >= 12) and (t.m <> 'x') and (t.o < 3) and (t.p == 4) and (t.q != 5) and t.r<=6",
       "select a from t where (t.n >= ?) and (t.m <> ?) and (t.o < ?) and (t.p == ?) and (t.q != ?) and t.r<=?",
       "12, 'x', 3, 4, 5, 6"},
      // A select list, a subquery of a result column among it, keeps its values.
      {"SELECT (CASE WHEN (a = 'D') THEN 1 ELSE 0 END) AS x, (SELECT max(v) FROM u WHERE (u.k = 3)) AS m "
       "FROM t WHERE (t.k = 4)",
       "SELECT (CASE WHEN (a = 'D') THEN 1 ELSE 0 END) AS x, (SELECT max(v) FROM u WHERE (u.k = 3)) AS m "
       "FROM t WHERE (t.k = ?)",
       "4"},
      // The conditions of joins, of subqueries and of a derived table.
      {"SELECT a FROM ((t LEFT JOIN u ON ((t.k = u.k) AND (u.tipo = 'F'))) INNER JOIN w ON (w.k = t.k)) "
       "WHERE t.k IN (SELECT k FROM z WHERE (z.c = 'x')) AND EXISTS (SELECT 1 FROM y WHERE y.k = 7)",
       "SELECT a FROM ((t LEFT JOIN u ON ((t.k = u.k) AND (u.tipo = ?))) INNER JOIN w ON (w.k = t.k)) "
       "WHERE t.k IN (SELECT k FROM z WHERE (z.c = ?)) AND EXISTS (SELECT 1 FROM y WHERE y.k = ?)",
       "'F', 'x', 7"},
      {"SELECT * FROM (SELECT a, (b = 1) AS f FROM t WHERE (c = 2)) AS u WHERE (u.a = 3)",
       "SELECT * FROM (SELECT a, (b = 1) AS f FROM t WHERE (c = ?)) AS u WHERE (u.a = ?)", "2, 3"},
      {"SELECT a FROM t WHERE (b = 11) UNION SELECT (c = 9) AS a FROM u WHERE (c = 'k') ORDER BY 1",
       "SELECT a FROM t WHERE (b = ?) UNION SELECT (c = 9) AS a FROM u WHERE (c = ?) ORDER BY 1", "11, 'k'"},
      // The order, the grouping, a LIMIT stay; HAVING is a condition.
      {"SELECT a, count(*) AS n FROM t WHERE (a > 20) GROUP BY (a = 2) HAVING (count(*) > 21) ORDER BY (a = 3), 1 "
       "LIMIT 10 OFFSET 5",
       "SELECT a, count(*) AS n FROM t WHERE (a > ?) GROUP BY (a = 2) HAVING (count(*) > ?) ORDER BY (a = 3), 1 "
       "LIMIT 10 OFFSET 5",
       "20, 21"},
      // What is no comparison with a code or a whole number stays.
      {"SELECT a FROM t WHERE (1 = 0) AND ('a' = 'b') AND (a = 1.5) AND (b = 1234567890123456789) AND (c = 0x10) "
       "AND (d = -3) AND (e = 2e3) AND (f = x'00ff') AND (g BETWEEN 1 AND 2) AND h IN (3, 4) AND (i = NULL) "
       "AND vb_like(j, 'x*') AND (k = +5) AND l IS 6",
       "", ""},
      {"SELECT a FROM t WHERE (b = 123456789012345678)", "SELECT a FROM t WHERE (b = ?)", "123456789012345678"},
      // A column equal to 0 or 1 written in is a flag to SQLite's planner,
      // which may then join in another order (rows in no order change).
      {"SELECT a FROM (t INNER JOIN u ON (t.k = u.k)) WHERE (t.f = 0) AND (u.g = 1) AND (u.h = 01) AND (t.n = 2)",
       "SELECT a FROM (t INNER JOIN u ON (t.k = u.k)) WHERE (t.f = 0) AND (u.g = 1) AND (u.h = 01) AND (t.n = ?)",
       "2"},
      // Words SQLite also takes for names, in a select list.
      {"SELECT offset, window, (SELECT max(v) FROM u WHERE u.k = 3) FROM t WHERE k = 7",
       "SELECT offset, window, (SELECT max(v) FROM u WHERE u.k = 3) FROM t WHERE k = ?", "7"},
      // Texts, names and comments that look like clauses.
      {"SELECT \"From\", [Where] FROM t -- WHERE (b = 1)\n WHERE (\"Where\" = 'x WHERE b = 1 ORDER BY') "
       "/* AND (c = 2) */ AND (`Order` = 'y')",
       "SELECT \"From\", [Where] FROM t -- WHERE (b = 1)\n WHERE (\"Where\" = ?) /* AND (c = 2) */ AND (`Order` = ?)",
       "'x WHERE b = 1 ORDER BY', 'y'"},
      // A filter of an aggregate and IS DISTINCT FROM stand in the select list.
      {"SELECT count(*) FILTER (WHERE a = 1) AS n, (b IS NOT DISTINCT FROM c) AS d, (e = 8) AS f FROM t "
       "WHERE (g = 2)",
       "SELECT count(*) FILTER (WHERE a = 1) AS n, (b IS NOT DISTINCT FROM c) AS d, (e = 8) AS f FROM t "
       "WHERE (g = ?)",
       "2"},
      {"SELECT a FROM t WHERE (a = 'è''€')", "SELECT a FROM t WHERE (a = ?)", "'è'€'"},
      // Parameters of its own, other statements, texts it cannot follow.
      {"SELECT a FROM t WHERE (b = ?) AND (c = 1)", "", ""},
      {"SELECT a FROM t WHERE (b = :b) AND (c = 1)", "", ""},
      {"SELECT a FROM t WHERE (b = @b) AND (c = 1)", "", ""},
      {"SELECT a FROM t WHERE (b = $b) AND (c = 1)", "", ""},
      {"UPDATE t SET a = 1 WHERE (b = 2)", "", ""},
      {"WITH x AS (SELECT 1 AS a) SELECT a FROM x WHERE (a = 1)", "", ""},
      {"PRAGMA user_version = 3", "", ""},
      {"SELECT a FROM t WHERE (b = 'open", "", ""},
      {"SELECT a FROM t WHERE (b = 1))", "", ""},
      {"SELECT a FROM t WHERE (b = 1abc)", "", ""},
      {"SELECT a FROM t", "", ""},
  };
  for (const Caso& c : casi) {
    LetturaLegata l;
    l.forma = "left over";
    const bool presa = LetturaLegataDi(c.sql, l);
    EXPECT_EQ(presa, c.forma[0] != '\0') << c.sql;
    EXPECT_EQ(l.forma, c.forma) << c.sql;
    EXPECT_EQ(Valori(l), c.valori) << c.sql;
  }
}

namespace {

// A result as SQLite gives it: every column's name and every value's kind
// and text.
std::vector<std::string> Righe(sqlite3* db, const std::string& sql, const LetturaLegata* legata, std::string& errore) {
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  const std::string& testo = legata ? legata->forma : sql;
  if (sqlite3_prepare_v2(db, testo.c_str(), static_cast<int>(testo.size()), &st, nullptr) != SQLITE_OK) {
    errore = sqlite3_errmsg(db);
    return out;
  }
  if (legata)
    for (size_t i = 0; i < legata->valori.size(); ++i) {
      const auto& v = legata->valori[i];
      const int k = static_cast<int>(i) + 1;
      if (v.testo) sqlite3_bind_text(st, k, v.stringa.data(), static_cast<int>(v.stringa.size()), SQLITE_TRANSIENT);
      else sqlite3_bind_int64(st, k, v.numero);
    }
  std::string nomi;
  for (int c = 0; c < sqlite3_column_count(st); ++c) {
    const char* d = sqlite3_column_decltype(st, c);
    nomi += std::string(sqlite3_column_name(st, c)) + ":" + (d ? d : "") + " ";
  }
  out.push_back(nomi);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string r;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      r += std::to_string(sqlite3_column_type(st, c)) + ":" + (t ? reinterpret_cast<const char*>(t) : "") + "|";
    }
    out.push_back(std::move(r));
  }
  if (rc != SQLITE_DONE) errore = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return out;
}

}  // namespace

// Every read of the program's statements, and reads that meet the kinds'
// conversions (a text compared with a number column, a number with a text
// column, a code in another letter case, a date), translated as the
// program sends them and run on the demo company with their values written
// in and bound: the same columns, the same rows, the same values of the
// same kinds, in the same order.
TEST(LetturaLegata, AReadOfTheDemoCompanyGivesWithItsValuesBoundWhatItGivesWrittenIn) {
  prova::CartellaTemp dir("legata");
  const std::string file = dir.Percorso("ditta.db");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(file);
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  dati::CreaDittaDemo(db, k);
  std::vector<std::string> letture;
  for (const auto& r : prova::CorpusSql())
    if (r.tipo != "action" && r.sql.rfind("SET ", 0) != 0) letture.push_back(r.sql);
  for (const char* s : {
           "Select * From DdtTest Where Anno = '2026' And NumRif >= '1' Order By NumRif",
           "Select * From DdtDett Where Anno = 2026 And Articolo >= 'a' And Articolo < 'Z' Order By Anno, NumRif, "
           "RigDet",
           "Select Articolo, Descrizione From Articoli Where Articolo > 'art' Or Iva = 22 Order By Articolo",
           "Select * From DdtTest Where DataRif >= '2026-01-01' And DataRif < #12/31/2026# Order By NumRif",
           "Select Count(*) as N, Max(NumRif) as M From DdtTest Where Stato = 's' Or Stato Is Null",
           "Select DdtTest.NumRif, PianoConti.RagSoc From DdtTest Left Join PianoConti On "
           "(DdtTest.GruppoCli = PianoConti.Gruppo) And (DdtTest.MastroCli = PianoConti.Mastro) And "
           "(DdtTest.ContoCli = PianoConti.Conto) And (PianoConti.Tipo = 'C') Where DdtTest.Anno = 2026 "
           "Order By DdtTest.NumRif",
       })
    letture.push_back(s);

  sqlite3* grezzo = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &grezzo, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> chiudi(grezzo, sqlite3_close);
  dati::sqlite::ErroreFunzione errore;
  ASSERT_EQ(dati::sqlite::RegistraRuntime(grezzo, &errore), SQLITE_OK);

  long legate = 0, conRighe = 0;
  for (const std::string& sql : letture) {
    std::string tradotta;
    try {
      tradotta = db.Traduci(k, sql)->sql;
    } catch (const vb::Errore& e) {
      ADD_FAILURE() << sql << "\n-> " << e.Description();
      continue;
    }
    LetturaLegata l;
    if (!LetturaLegataDi(tradotta, l)) continue;
    ++legate;
    std::string e1, e2;
    const std::vector<std::string> scritte = Righe(grezzo, tradotta, nullptr, e1);
    const std::vector<std::string> legateRighe = Righe(grezzo, tradotta, &l, e2);
    EXPECT_EQ(e1, e2) << tradotta;
    EXPECT_EQ(scritte, legateRighe) << tradotta << "\n=> " << l.forma;
    if (scritte.size() > 1) ++conRighe;
  }
  // The corpus reads its keys by the hundred; some find rows of the demo.
  EXPECT_GE(legate, 200);
  EXPECT_GE(conRighe, 20);
}
