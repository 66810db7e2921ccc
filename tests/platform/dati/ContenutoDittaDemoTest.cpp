// The demonstration company, table by table, as it was when its rows were
// written by hand: every row of every table of the company, each field with
// the kind it is read with, compared with the text kept beside this test
// (ditta_demo_sqlite.txt, ditta_demo_server.txt). A change of the demo data
// is a change of that text too: DDT_RISCRIVI_DEMO=1 writes it anew from the
// company just made, to be reviewed with the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Currency.h"
#include "platform/Date.h"
#include "platform/Variant.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "support/CartellaTemp.h"

namespace {

// A value with its kind, exact: the bits of a Double, the four decimals of
// an amount, the day and time of a date.
std::string Valore(const vb::Variant& v) {
  char buf[64];
  switch (v.VarType()) {
    case vb::vbNull:
      return "Null";
    case vb::vbEmpty:
      return "Empty";
    case vb::vbString: {
      std::string out = "'";
      for (char c : v.ToString()) {
        if (c == '\n') {
          out += "\\n";
        } else if (c == '\r') {
          out += "\\r";
        } else if (c == '\\' || c == '\'') {
          out += '\\';
          out += c;
        } else {
          out += c;
        }
      }
      return out + "'";
    }
    case vb::vbDouble:
    case vb::vbSingle:
      std::snprintf(buf, sizeof buf, "d:%.17g", v.ToDouble());
      return buf;
    case vb::vbCurrency:
      return "c:" + std::to_string(v.ToCurrency().Raw());
    case vb::vbDate: {
      const vb::Date d = v.ToDate();
      std::snprintf(buf, sizeof buf, "t:%04d-%02d-%02d %02d:%02d:%02d", d.Year(), d.Month(), d.Day(), d.Hour(),
                    d.Minute(), d.Second());
      return buf;
    }
    case vb::vbBoolean:
      return v.ToBool() ? "b:-1" : "b:0";
    default:
      return std::to_string(static_cast<int>(v.VarType())) + ":" + v.ToString();
  }
}

// One line per row, "Table|Column=value|...", the columns in the schema's
// order, the rows of a table sorted; tables by name. Empty tables are left
// out.
std::string Contenuto(dati::GestDatabase& db, const std::string& k) {
  std::vector<const dati::TabellaCat*> tabelle;
  for (const auto& t : dati::SchemaDitta()) tabelle.push_back(&t);
  std::sort(tabelle.begin(), tabelle.end(), [](const auto* a, const auto* b) { return a->nome < b->nome; });
  std::string out;
  for (const dati::TabellaCat* t : tabelle) {
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(db, k, "", "Select * from [" + t->nome + "]", false, 4);
    std::vector<std::string> righe;
    while (!rs.FineRec(r)) {
      std::string riga = t->nome;
      for (const auto& c : t->colonne) riga += "|" + c.nome + "=" + Valore(rs.LeggiCampoNull(r, c.nome));
      righe.push_back(std::move(riga));
      rs.ProssimoRec(r);
    }
    rs.ChiudiRecordset(r);
    std::sort(righe.begin(), righe.end());
    for (const auto& x : righe) out += x + "\n";
  }
  return out;
}

// The same rows as SQLite stores them (its own kinds, not the columns'):
// a date written as a text, or a whole number as a Double, would show here.
std::string ContenutoSQLite(dati::Connessione& c) {
  std::vector<std::string> righe;
  for (const auto& t : dati::SchemaDitta()) {
    const dati::Risultato r = c.Interroga("SELECT * FROM \"" + t.nome + "\"");
    for (const auto& valori : r.righe) {
      std::string riga = "sqlite:" + t.nome;
      for (size_t i = 0; i < valori.size(); ++i) riga += "|" + r.colonne[i].nome + "=" + Valore(valori[i]);
      righe.push_back(std::move(riga));
    }
  }
  std::sort(righe.begin(), righe.end());
  std::string out;
  for (const auto& x : righe) out += x + "\n";
  return out;
}

std::string FileAtteso(const std::string& motore) {
  return std::string(DDT_TEST_DATI) + "/ditta_demo_" + motore + ".txt";
}

// The company against the kept text, line by line so that a difference
// names the row; or the text written anew when asked for.
void Confronta(const std::string& contenuto, const std::string& motore) {
  const std::string file = FileAtteso(motore);
  const char* riscrivi = std::getenv("DDT_RISCRIVI_DEMO");
  if (riscrivi && std::string(riscrivi) == "1") {
    std::ofstream(file, std::ios::binary) << contenuto;
    GTEST_SKIP() << "scritto " << file;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << "manca " << file;
  const std::string atteso{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::istringstream a(atteso), c(contenuto);
  std::string ra, rc;
  long n = 0;
  while (true) {
    const bool ha = static_cast<bool>(std::getline(a, ra)), hc = static_cast<bool>(std::getline(c, rc));
    ++n;
    if (!ha && !hc) break;
    ASSERT_EQ(ha ? ra : "(fine)", hc ? rc : "(fine)") << "riga " << n << " di " << file;
  }
}

TEST(ContenutoDittaDemoTest, SuFileSQLite) {
  prova::CartellaTemp dir("demo");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(dir.Percorso("demo.db"));
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  dati::CreaDittaDemo(db, k);
  Confronta(Contenuto(db, k) + ContenutoSQLite(db.Motore(k)), "sqlite");
}

TEST(ContenutoDittaDemoTest, SulServer) {
  SALTA_SENZA_SERVER();
  prova::DatabaseServer server;
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase("", 0, false, false, server.Connessione());
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  dati::CreaDittaDemo(db, k);
  Confronta(Contenuto(db, k), "server");
}

}  // namespace
