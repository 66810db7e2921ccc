// The demonstration company, table by table: every row of every table of
// the company, each field with the kind it is read with, compared with the
// text kept beside this test (ditta_demo_sqlite.txt, ditta_demo_server.txt).
// A change of the demo data is a change of that text too:
// DDT_RISCRIVI_DEMO=1 writes it anew from the company just made, to be
// reviewed with the data. And the amounts of the lines, written out in the
// data, against their quantities, prices and discounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"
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
    const std::string r = rs.ApriRecordset(db, k, "", "Select * from [" + t->nome + "]");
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

// Reads a field of every row of a query, the program's way.
std::vector<std::map<std::string, vb::Variant>> Leggi(dati::GestDatabase& db, const std::string& k,
                                                      const std::string& sql, const std::vector<std::string>& campi) {
  dati::GestRecordset rs;
  const std::string r = rs.ApriRecordset(db, k, "", sql);
  std::vector<std::map<std::string, vb::Variant>> out;
  while (!rs.FineRec(r)) {
    auto& riga = out.emplace_back();
    for (const auto& c : campi) riga[c] = rs.LeggiCampo(r, c);
    rs.ProssimoRec(r);
  }
  rs.ChiudiRecordset(r);
  return out;
}

long Conta(dati::GestDatabase& db, const std::string& k, const std::string& daWhere) {
  return Leggi(db, k, "Select Count(*) as N from " + daWhere, {"N"}).at(0).at("N").ToLong();
}

// Hundredths of an amount (the demo's amounts have two decimals).
int64_t Cent(const vb::Variant& v) { return v.ToCurrency().Raw() / 100; }

// Quantity x price less each discount of the chain ("10+5"), to the cent,
// halves away from zero.
int64_t Netto(int64_t centesimi, int64_t qta, const std::string& catena) {
  __int128 num = static_cast<__int128>(centesimi) * qta, den = 1;
  for (const std::string& s : vb::Split(catena, "+")) {
    if (s.empty()) continue;
    num *= 100 - std::stoi(s);
    den *= 100;
  }
  return static_cast<int64_t>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}

// The amounts of the lines are data written by hand: each is its quantity
// times its price less its discounts, and the euro amount is the amount.
void VerificaImportiRighe(dati::GestDatabase& db, const std::string& k) {
  for (const std::string tabella : {"DdtDett", "FatDett", "OrdVenDett"}) {
    const std::string liv = tabella == "DdtDett" ? "DdtLiv" : "";
    for (const auto& r : Leggi(db, k, "Select * from " + tabella + " Where TipoRiga = 'A'",
                               {"NumRif", "RigLiv", "Qta", "ValUnitario", "ScontoTot", "ValTotale", "ValEuro"})) {
      SCOPED_TRACE(tabella + " " + r.at("NumRif").ToString() + "/" + r.at("RigLiv").ToString());
      EXPECT_EQ(Cent(r.at("ValEuro")), Cent(r.at("ValTotale")));
      if (!liv.empty() && Conta(db, k,
                                liv + " Where NumRif = " + r.at("NumRif").ToString() +
                                    " And RigLiv = " + r.at("RigLiv").ToString()) > 0)
        continue;  // the level rows add up to it (VerificaLivelli)
      EXPECT_EQ(Cent(r.at("ValTotale")),
                Netto(Cent(r.at("ValUnitario")), r.at("Qta").ToLong(), r.at("ScontoTot").ToString()));
    }
  }
  for (const auto& r : Leggi(db, k, "Select * from DdtLiv",
                             {"NumRif", "RigLiv", "Qta", "ValUnitario", "ScontoTot", "ValTotale", "ValEuro"})) {
    SCOPED_TRACE("DdtLiv " + r.at("NumRif").ToString() + "/" + r.at("RigLiv").ToString());
    EXPECT_EQ(Cent(r.at("ValEuro")), Cent(r.at("ValTotale")));
    EXPECT_EQ(Cent(r.at("ValTotale")),
              Netto(Cent(r.at("ValUnitario")), r.at("Qta").ToLong(), r.at("ScontoTot").ToString()));
  }
}

// A new company database holding the demo company: a SQLite file, or a
// database of its own on the test server when `server` is given.
class DittaNuova {
 public:
  explicit DittaNuova(bool server) {
    if (server) {
      server_ = std::make_unique<prova::DatabaseServer>();
      k_ = db_.ApriDatabase("", {.connessione = server_->Connessione()});
    } else {
      k_ = db_.CreaDatabase(dir_.Percorso("demo.db"));
    }
    dati::CreaSchema(db_.Motore(k_), dati::SchemaDitta());
    dati::CreaDittaDemo(db_, k_);
  }
  dati::GestDatabase& Db() { return db_; }
  const std::string& Chiave() const { return k_; }

 private:
  prova::CartellaTemp dir_{"demo"};
  std::unique_ptr<prova::DatabaseServer> server_;
  dati::GestDatabase db_;
  std::string k_;
};

TEST(ContenutoDittaDemoTest, SuFileSQLite) {
  DittaNuova d(false);
  Confronta(Contenuto(d.Db(), d.Chiave()) + ContenutoSQLite(d.Db().Motore(d.Chiave())), "sqlite");
}

TEST(ContenutoDittaDemoTest, SulServer) {
  SALTA_SENZA_SERVER();
  DittaNuova d(true);
  Confronta(Contenuto(d.Db(), d.Chiave()), "server");
}

TEST(ContenutoDittaDemoTest, ImportiDelleRigheDaQuantitaPrezzoESconti) {
  DittaNuova d(false);
  VerificaImportiRighe(d.Db(), d.Chiave());
}

}  // namespace
