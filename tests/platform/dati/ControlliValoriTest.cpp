// The checks a company file holds on SQLite (its triggers) in the wording
// of now refuse exactly what the wording of earlier builds refused, with
// the same number and the same column; a file that still holds the earlier
// wording gets the new one once, when its schema is brought up to date,
// and keeps its own when it cannot be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/Motore.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "support/CartellaTemp.h"
#include "support/SenzaScrittura.h"
#include "support/VfsGuasto.h"

namespace {

using dati::TabellaCat;
using dati::TipoCampo;

// The checks of `t` as files made by earlier builds hold them: a branch
// for each refusal, the kind of a value asked by typeof.
std::vector<std::string> ControlliDiPrima(const TabellaCat& t) {
  std::vector<std::string> out;
  for (const bool aggiornamento : {false, true}) {
    std::string casi;
    for (const auto& c : t.colonne) {
      const std::string v = "NEW.\"" + c.nome + "\"";
      const std::string cambiato = aggiornamento ? v + " IS NOT OLD.\"" + c.nome + "\" AND " : "";
      auto rifiuta = [&](const std::string& condizione, long numero) {
        casi += " WHEN " + cambiato + condizione + " THEN RAISE(ABORT, 'ddt:" + std::to_string(numero) + ":" +
                t.nome + "." + c.nome + "')";
      };
      auto numero = [&](const char* minimo, const char* massimo) {
        rifiuta("(typeof(" + v + ") = 'text' OR typeof(" + v + ") = 'blob')", dati::ErrTipoDati);
        if (minimo) rifiuta("NOT (" + v + " >= " + minimo + " AND " + v + " < " + massimo + ")", vb::ErrOverflow);
      };
      switch (c.tipo) {
        case TipoCampo::Testo:
          if (c.lunghezza > 0)
            rifiuta("length(" + v + ") > " + std::to_string(c.lunghezza), dati::ErrCampoPiccolo);
          break;
        case TipoCampo::Byte: numero("-0.5", "255.5"); break;
        case TipoCampo::Intero: numero("-32768.5", "32767.5"); break;
        case TipoCampo::Lungo: numero("-2147483648.5", "2147483647.5"); break;
        case TipoCampo::Importo: numero("-922337203685477.5", "922337203685477.5"); break;
        case TipoCampo::Doppio:
        case TipoCampo::SiNo: numero(nullptr, nullptr); break;
        default: break;
      }
    }
    if (casi.empty()) break;
    const std::string evento = aggiornamento ? "_upd\" BEFORE UPDATE ON \"" : "_ins\" BEFORE INSERT ON \"";
    out.push_back("CREATE TRIGGER \"ck_" + t.nome + evento + t.nome + "\" BEGIN SELECT CASE" + casi + " END; END");
  }
  return out;
}

// The checks a file holds, by name.
std::map<std::string, std::string> Controlli(dati::Connessione& c) {
  std::map<std::string, std::string> m;
  for (const auto& r : c.Interroga("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'").righe)
    m[r.at(0).ToString()] = r.at(1).ToString();
  return m;
}

// The checks the schema writes now, by name, as SQLite keeps them.
std::map<std::string, std::string> ControlliDiOra(const std::vector<TabellaCat>& tabelle) {
  const std::string crea = "CREATE TRIGGER IF NOT EXISTS ";
  std::map<std::string, std::string> m;
  for (const auto& t : tabelle)
    for (const auto& sql : dati::IstruzioniTabella(t, dati::TipoMotore::SQLite)) {
      if (sql.rfind(crea, 0) != 0) continue;
      const size_t fine = sql.find('"', crea.size() + 1);
      m[sql.substr(crea.size() + 1, fine - crea.size() - 1)] = "CREATE TRIGGER " + sql.substr(crea.size());
    }
  return m;
}

// Gives the company of `c` the checks of earlier builds in place of its own.
void ControlliDiPrimaAlPosto(dati::Connessione& c) {
  for (const auto& t : dati::SchemaDitta()) {
    c.Esegui("DROP TRIGGER IF EXISTS \"ck_" + t.nome + "_ins\"");
    c.Esegui("DROP TRIGGER IF EXISTS \"ck_" + t.nome + "_upd\"");
    for (const auto& sql : ControlliDiPrima(t)) c.Esegui(sql);
  }
}

// How a statement ended: "" when it was run, else the number and the text
// of the error, the table's name taken out.
std::string Esito(dati::Connessione& c, const std::string& sql, const std::string& tabella) {
  try {
    c.Esegui(sql);
    return "";
  } catch (const vb::Errore& e) {
    return std::to_string(e.Number()) + " " + vb::Replace(e.Description(), tabella + ".", "");
  }
}

// The lines of the log that say `testo`.
int Righe(const std::vector<std::string>& registro, const char* testo) {
  int n = 0;
  for (const auto& riga : registro) n += riga.find(testo) != std::string::npos;
  return n;
}

// What a few statements on the company get: the refusals of each kind.
void RifiutiDellaDitta(dati::Connessione& c) {
  struct Caso {
    const char* sql;
    long errore;
    const char* campo;
  };
  const Caso casi[] = {
      {"INSERT INTO NumerDdt (Anno, Prefisso, Numero) VALUES (2027, 'AB', 1)", dati::ErrCampoPiccolo,
       "NumerDdt.Prefisso"},
      {"INSERT INTO NumerDdt (Anno, Prefisso, Numero) VALUES (40000, 'A', 1)", vb::ErrOverflow, "NumerDdt.Anno"},
      {"INSERT INTO NumerDdt (Anno, Prefisso, Numero) VALUES ('duemila', 'A', 1)", dati::ErrTipoDati, "NumerDdt.Anno"},
      {"UPDATE NumerDdt SET Numero = 3000000000", vb::ErrOverflow, "NumerDdt.Numero"},
      {"UPDATE DdtDett SET Qta = 'abc'", dati::ErrTipoDati, "DdtDett.Qta"},
  };
  c.Esegui("INSERT INTO NumerDdt (Anno, Prefisso, Numero) VALUES (2026, 'A', 1)");
  c.Esegui("INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv, Qta) VALUES (2026, 1, 1, 1, 2.5)");
  for (const auto& caso : casi) {
    try {
      c.Esegui(caso.sql);
      ADD_FAILURE() << "accepted: " << caso.sql;
    } catch (const vb::Errore& e) {
      EXPECT_EQ(e.Number(), caso.errore) << caso.sql;
      EXPECT_NE(e.Description().find(caso.campo), std::string::npos) << caso.sql << ": " << e.Description();
    }
  }
}

}  // namespace

// A table with a column of each kind, twice: with the checks of now and
// with those of earlier builds, each holding a row stored before the checks
// existed (values no column may hold). Every value of the table below,
// inserted and set on that row, column by column, ends alike in both: the
// same error, naming the same column, or stored.
TEST(ControlliValori, TheChecksRefuseWhatTheirEarlierWordingRefused) {
  prova::CartellaTemp dir("controlli");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(dir.Percorso("ditta.db"));
  dati::Connessione& c = db.Motore(k);
  struct Colonna {
    dati::ColonnaCat colonna;
    const char* storico;  // what the row stored before the checks holds
  };
  const std::vector<Colonna> colonne = {
      {{"T", TipoCampo::Testo, 3}, "'abcdef'"},       {{"B", TipoCampo::Byte}, "300"},
      {{"I", TipoCampo::Intero}, "40000"},            {{"L", TipoCampo::Lungo}, "3000000000"},
      {{"C", TipoCampo::Importo}, "1e16"},            {{"D", TipoCampo::Doppio}, "'parola'"},
      {{"S", TipoCampo::SiNo}, "x'00'"},              {{"M", TipoCampo::Memo}, "'lungo'"},
      {{"DT", TipoCampo::Data}, "'ieri'"},
  };
  auto tabella = [&](const std::string& nome) {
    TabellaCat t;
    t.nome = nome;
    for (const auto& col : colonne) t.colonne.push_back(col.colonna);
    return t;
  };
  const TabellaCat nuova = tabella("Nuova"), vecchia = tabella("Vecchia");
  std::string elenco, valori;
  for (const auto& col : colonne) {
    elenco += std::string(elenco.empty() ? "" : ", ") + "\"" + col.colonna.nome + "\"";
    valori += std::string(valori.empty() ? "" : ", ") + col.storico;
  }
  const std::vector<std::string> istruzioni = dati::IstruzioniTabella(nuova, dati::TipoMotore::SQLite);
  c.Esegui(istruzioni.front());
  c.Esegui(dati::IstruzioniTabella(vecchia, dati::TipoMotore::SQLite).front());
  for (const char* t : {"Nuova", "Vecchia"})
    c.Esegui(std::string("INSERT INTO ") + t + " (" + elenco + ") VALUES (" + valori + ")");
  for (size_t i = 1; i < istruzioni.size(); ++i) c.Esegui(istruzioni[i]);
  for (const auto& sql : ControlliDiPrima(vecchia)) c.Esegui(sql);

  const std::vector<std::string> prove = {
      "NULL", "0", "-1", "1", "-0.5", "-0.6", "255", "255.4", "255.5", "256", "32767", "32767.4", "32767.5",
      "-32768", "-32768.5", "-32768.6", "2147483647", "2147483647.5", "-2147483648.5", "-2147483648.6",
      "922337203685477", "922337203685477.5", "-922337203685477.5", "-922337203685477.6", "9223372036854775807",
      "-9223372036854775808", "1e300", "-1e300", "9e999", "''", "' '", "'0'", "'12'", "' 12 '", "'12abc'",
      "'1e999'", "'abc'", "'abcd'", "'àèì'", "'àèìò'", "x''", "x'00'", "x'41424344'", "'ddt'"};
  std::map<std::string, int> visti;
  for (const auto& col : colonne) {
    const std::string campo = "\"" + col.colonna.nome + "\"";
    std::vector<std::string> valoriColonna = {col.storico};  // first unchanged, then each value
    valoriColonna.insert(valoriColonna.end(), prove.begin(), prove.end());
    for (const auto& v : valoriColonna) {
      for (const bool inserisci : {true, false}) {
        auto sql = [&](const std::string& t) {
          return inserisci ? "INSERT INTO " + t + " (" + campo + ") VALUES (" + v + ")"
                           : "UPDATE " + t + " SET " + campo + " = " + v + " WHERE rowid = 1";
        };
        const std::string ora = Esito(c, sql("Nuova"), "Nuova");
        EXPECT_EQ(ora, Esito(c, sql("Vecchia"), "Vecchia")) << sql("Nuova");
        ++visti[ora.substr(0, ora.find(' '))];
      }
    }
  }
  // Every way of ending was met: stored, and each of the three refusals.
  for (const long n : {0L, static_cast<long>(dati::ErrCampoPiccolo), static_cast<long>(dati::ErrTipoDati),
                       static_cast<long>(vb::ErrOverflow)})
    EXPECT_GT(visti[n ? std::to_string(n) : ""], 0) << n;
  // A few by name, that the two cannot agree on being wrong.
  EXPECT_EQ(Esito(c, "INSERT INTO Nuova (\"I\") VALUES ('abc')", "Nuova").substr(0, 5), "3464 ");
  EXPECT_EQ(Esito(c, "INSERT INTO Nuova (\"I\") VALUES (32767.5)", "Nuova").substr(0, 2), "6 ");
  EXPECT_EQ(Esito(c, "INSERT INTO Nuova (\"B\") VALUES (255.4)", "Nuova"), "");
  EXPECT_EQ(Esito(c, "INSERT INTO Nuova (\"D\") VALUES (x'00')", "Nuova").substr(0, 5), "3464 ");
  EXPECT_EQ(Esito(c, "INSERT INTO Nuova (\"T\") VALUES ('abcd')", "Nuova").substr(0, 5), "3163 ");
  EXPECT_EQ(Esito(c, "UPDATE Nuova SET \"L\" = 1 WHERE rowid = 1", "Nuova"), "");
}

// A company file holding the checks of earlier builds gets those of now
// when its schema is brought up to date, and refuses the same values; done
// again, that writes nothing at all (another connection sees no change).
TEST(ControlliValori, AnOlderCompanyFileGetsTheChecksOfNowOnce) {
  prova::CartellaTemp dir("controlli");
  const std::string file = dir.Percorso("ditta.db");
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(file);
  dati::Connessione& c = db.Motore(k);
  dati::CreaSchema(c, dati::SchemaDitta());
  ControlliDiPrimaAlPosto(c);
  const std::map<std::string, std::string> ora = ControlliDiOra(dati::SchemaDitta());
  ASSERT_GT(ora.size(), 100u);
  std::map<std::string, std::string> prima = Controlli(c);
  ASSERT_EQ(prima.size(), ora.size());
  // A table of texts only was checked in the same words; one with numbers not.
  size_t diverse = 0;
  for (const auto& [nome, sql] : ora) diverse += prima[nome] != sql;
  EXPECT_GT(diverse, ora.size() / 2);
  EXPECT_NE(prima["ck_NumerDdt_upd"], ora.at("ck_NumerDdt_upd"));

  dati::CreaSchema(c, dati::SchemaDitta());
  EXPECT_EQ(Controlli(c), ora);
  RifiutiDellaDitta(c);

  sqlite3* altro = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &altro, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto versione = [altro](const char* pragma) {
    sqlite3_stmt* st = nullptr;
    long v = -1;
    if (sqlite3_prepare_v2(altro, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  };
  const long dati = versione("PRAGMA data_version"), schema = versione("PRAGMA schema_version");
  dati::CreaSchema(c, dati::SchemaDitta());
  EXPECT_EQ(versione("PRAGMA data_version"), dati);
  EXPECT_EQ(versione("PRAGMA schema_version"), schema);
  sqlite3_close(altro);
  EXPECT_EQ(Controlli(c), ora);
}

// A file that cannot be written keeps the checks of earlier builds (they
// refuse the same values): bringing its schema up to date does not fail
// for them, says so in the log, and changes nothing.
TEST(ControlliValori, AnOlderCompanyFileThatCannotBeWrittenKeepsItsChecks) {
  prova::CartellaTemp dir("controlli");
  const std::string file = dir.Percorso("ditta.db");
  std::map<std::string, std::string> prima;
  {
    dati::GestDatabase db;
    const std::string k = db.CreaDatabase(file);
    dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    ControlliDiPrimaAlPosto(db.Motore(k));
    prima = Controlli(db.Motore(k));
    db.ChiudiDatabase(k);
  }
  if (!prova::RaggiungibileDaAltri(file)) GTEST_SKIP() << "the test folder is closed to other users";
  const int r = prova::DaUtenteSenzaScrittura(file, [&] {
    std::vector<std::string> registro;
    dati::ImpostaRegistro([&](const std::string& riga) { registro.push_back(riga); });
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase(file);
    try {
      dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
    } catch (const vb::Errore& e) {
      std::fprintf(stderr, "%ld %s\n", e.Number(), e.Description().c_str());
      return 1;
    }
    if (Controlli(db.Motore(k)) != prima) return 2;
    if (Righe(registro, "restano nella forma precedente") != 1) return 3;
    return 0;
  });
  EXPECT_EQ(r, 0);
  dati::GestDatabase db;
  const std::string k = db.ApriDatabase(file);
  EXPECT_EQ(Controlli(db.Motore(k)), prima);
}

// The disk full while the checks are written anew: the schema is brought
// up to date all the same, the file keeps its earlier checks whole, and the
// next time, with room on the disk, gets those of now.
TEST(ControlliValori, ADiskFullKeepsTheEarlierChecksUntilTheNextTime) {
  prova::VfsGuasto& vfs = prova::VfsGuasto::Istanza();
  prova::CartellaTemp dir("controlli");
  const std::string file = dir.Percorso("ditta.db");
  vfs.Sorveglia(file);
  std::vector<std::string> registro;
  const dati::Registratore precedente =
      dati::ImpostaRegistro([&](const std::string& riga) { registro.push_back(riga); });
  dati::GestDatabase db;
  const std::string k = db.CreaDatabase(file);
  dati::Connessione& c = db.Motore(k);
  dati::CreaSchema(c, dati::SchemaDitta());
  ControlliDiPrimaAlPosto(c);
  const std::map<std::string, std::string> prima = Controlli(c);
  registro.clear();

  vfs.Arma(prova::ModoGuasto::DiscoPieno, 1);
  EXPECT_NO_THROW(dati::CreaSchema(c, dati::SchemaDitta()));
  EXPECT_GT(vfs.Guasti(), 0);
  vfs.Disarma();
  EXPECT_EQ(Controlli(c), prima);
  EXPECT_EQ(c.LivelloTransazione(), 0);
  EXPECT_EQ(Righe(registro, "restano nella forma precedente"), 1);
  RifiutiDellaDitta(c);

  dati::CreaSchema(c, dati::SchemaDitta());
  EXPECT_EQ(Controlli(c), ControlliDiOra(dati::SchemaDitta()));
  dati::ImpostaRegistro(precedente);
}
