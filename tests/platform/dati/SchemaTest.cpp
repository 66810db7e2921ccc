/*
 * Checks the table descriptions returned by SchemaDitta and SchemaMenu from four sides: their own
 * consistency, the DDL generated from them, the catalogue read back after CreaSchema has run on a
 * real database, and the columns named in a file of legacy SQL. Each test looks its tables up by
 * name through Cerca, and column comparisons go through the text form made by Descrivi. SQLite
 * tests work on files in a temporary folder, removed before and after use. Server tests run inside
 * SulServer, which gives them a private schema, and are skipped when DDT_PG_CONNECT is unset or
 * empty.
 */
#include "platform/dati/Schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/dati/Motore.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

namespace {

using dati::Catalogo;
using dati::ColonnaCat;
using dati::TabellaCat;
using dati::TipoCampo;

std::string Piega(const std::string& s) { return vb::Piega(s); }

// The result points into the vector passed in, so that vector must outlive it. The last test keeps
// Tutte() in a local for this reason. Null means no table has that name, and callers check for it
// before using the columns.
const TabellaCat* Cerca(const std::vector<TabellaCat>& tabelle, const std::string& nome) {
  for (const auto& t : tabelle)
    if (vb::UgualeTesto(t.nome, nome)) return &t;
  return nullptr;
}

std::vector<TabellaCat> Tutte() {
  std::vector<TabellaCat> v = dati::SchemaDitta();
  for (const auto& t : dati::SchemaMenu()) v.push_back(t);
  return v;
}

// One string for the properties two columns must share, so a failed comparison prints both sides
// readably. The length is added for Testo only: for other types a differing lunghezza does not
// count as a difference. Whether the column is required is left out, and the catalogue comparisons
// check it separately.
std::string Descrivi(const ColonnaCat& c) {
  std::ostringstream o;
  o << c.nome << ":" << static_cast<int>(c.tipo);
  if (c.tipo == TipoCampo::Testo) o << ":" << c.lunghezza;
  return o.str();
}

std::filesystem::path CartellaTemporanea() {
  const char* e = std::getenv("DDT_TEST_TMP");
  // An empty DDT_TEST_TMP counts as unset, otherwise the files would land in a "schema" folder
  // under the current directory.
  std::filesystem::path p = e && *e ? std::filesystem::path(e) : std::filesystem::temp_directory_path();
  p /= "schema";
  std::filesystem::create_directories(p);
  return p;
}

// ------------------------------------------------------------ the description

TEST(SchemaTest, DescrizioneCoerente) {
  std::set<std::string> nomiTabelle;
  for (const auto& t : Tutte()) {
    SCOPED_TRACE(t.nome);
    // insert gives false in second when the folded name is already there, so two names differing
    // only by case count as a duplicate.
    EXPECT_TRUE(nomiTabelle.insert(Piega(t.nome)).second) << "table twice: " << t.nome;
    // ASSERT leaves the whole test, so tables after a failing one are not examined; the EXPECT
    // checks carry on.
    ASSERT_FALSE(t.colonne.empty());
    std::set<std::string> nomi;
    for (const auto& c : t.colonne) {
      EXPECT_TRUE(nomi.insert(Piega(c.nome)).second) << "column twice: " << c.nome;
      EXPECT_NE(c.tipo, TipoCampo::Ignoto) << c.nome;
      if (c.tipo == TipoCampo::Testo) {
        EXPECT_GT(c.lunghezza, 0) << c.nome;
        EXPECT_LE(c.lunghezza, 255) << c.nome;
      }
    }
    for (const auto& k : t.chiave) {
      const int i = t.Colonna(k);
      // A missing column gives a negative index, so this must stop the test before the index is
      // used on the next line.
      ASSERT_GE(i, 0) << "key column missing: " << k;
      EXPECT_TRUE(t.colonne[static_cast<size_t>(i)].obbligatoria) << k;
    }
    for (const auto& c : t.colonne) {
      bool inChiave = false;
      for (const auto& k : t.chiave) inChiave = inChiave || vb::UgualeTesto(k, c.nome);
      // Checked in both directions: a key column that accepts Null fails, and so does a required
      // column outside the key.
      EXPECT_EQ(c.obbligatoria, inChiave) << "only key columns refuse Null: " << c.nome;
    }
    for (const auto& u : t.uniche) {
      EXPECT_FALSE(u.empty());
      for (const auto& k : u) EXPECT_GE(t.Colonna(k), 0) << "unique index column missing: " << k;
    }
  }
}

TEST(SchemaTest, CopieDiLavoroUgualiAlleTabelle) {
  const auto& s = dati::SchemaDitta();
  int gemelle = 0;
  for (const auto& app : s) {
    // The length test comes first because size() - 3 is unsigned: for a two-letter name it would
    // wrap and substr would throw. It also leaves out a table called just "App", whose base name
    // would be empty. "DdtDettApp" passes and gives the base "DdtDett".
    if (app.nome.size() <= 3 || app.nome.substr(app.nome.size() - 3) != "App") continue;
    const std::string base = app.nome.substr(0, app.nome.size() - 3);
    SCOPED_TRACE(app.nome);
    const TabellaCat* t = Cerca(s, base);
    ASSERT_NE(t, nullptr) << "no committed table " << base;
    ++gemelle;
    ASSERT_EQ(app.colonne.size(), t->colonne.size());
    // Compared position by position, so the copy must have the same columns in the same order, not
    // merely the same set.
    for (size_t i = 0; i < t->colonne.size(); ++i)
      EXPECT_EQ(Descrivi(app.colonne[i]), Descrivi(t->colonne[i]));
    EXPECT_EQ(app.chiave, t->chiave);
    // Required columns need no comparison here: the keys are equal, and DescrizioneCoerente ties
    // obbligatoria to the key.
    EXPECT_EQ(app.uniche, t->uniche);
  }
  // DdtDett, DdtLiv, DdtMatr, DdtRintraccia, FatDett, FattRintraccia,
  // MovMagDett, MovMagLiv, MovMagRintraccia.
  EXPECT_EQ(gemelle, 9);
}

TEST(SchemaTest, ChiaviDeiDocumenti) {
  const auto& s = dati::SchemaDitta();
  // An unknown table yields a key no real table has, so the comparison fails with "(missing)" in
  // its message instead of following a null pointer.
  auto chiave = [&](const char* nome) {
    const TabellaCat* t = Cerca(s, nome);
    return t ? t->chiave : std::vector<std::string>{"(missing)"};
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(chiave("DdtTest"), (V{"Anno", "NumRif"}));
  EXPECT_EQ(chiave("DdtDett"), (V{"Anno", "NumRif", "RigDet"}));
  EXPECT_EQ(chiave("DdtDettApp"), (V{"Anno", "NumRif", "RigDet"}));
  EXPECT_EQ(chiave("DdtLiv"), (V{"Anno", "NumRif", "RigLiv", "Livello1", "Livello2"}));
  EXPECT_EQ(chiave("DdtLivApp"), (V{"Anno", "NumRif", "RigLiv", "Livello1", "Livello2"}));
  EXPECT_EQ(chiave("DdtSpese"), (V{"Anno", "NumRif", "Riga"}));
  EXPECT_EQ(chiave("DdtMatr"), (V{"Anno", "NumRif", "RigLiv", "Matricola"}));
  EXPECT_EQ(chiave("DdtRintraccia"), (V{"Anno", "NumReg", "RigLiv", "Articolo", "GruppoCliFor", "MastroCliFor",
                                        "ContoCliFor", "Lotto", "NrProgLotto"}));
  EXPECT_EQ(chiave("LockGest"), (V{"Tipo", "Anno", "NumReg"}));
  EXPECT_EQ(chiave("NumerDdt"), (V{"Anno", "Prefisso"}));
  EXPECT_EQ(chiave("Lotti"), (V{"Articolo", "GruppoCliFor", "MastroCliFor", "ContoCliFor", "Lotto", "NrProgLotto"}));
  EXPECT_EQ(chiave("PianoConti"), (V{"Gruppo", "Mastro", "Conto"}));
  const TabellaCat* dett = Cerca(s, "DdtDett");
  ASSERT_NE(dett, nullptr);
  // The key already makes RigDet unique within a document; this second rule makes RigLiv unique
  // there too. The insert tests further down rely on both.
  EXPECT_EQ(dett->uniche, (std::vector<V>{{"Anno", "NumRif", "RigLiv"}}));
  const TabellaCat* menu = Cerca(dati::SchemaMenu(), "Appoggio");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->chiave, (V{"Codice"}));
}

TEST(SchemaTest, TipiDeiCampi) {
  const auto& s = dati::SchemaDitta();
  // Returns a copy, with type Ignoto when the table or column is absent. No expectation below asks
  // for Ignoto, so a misspelt name fails each check of the type.
  auto colonna = [&](const char* tab, const char* col) -> ColonnaCat {
    const TabellaCat* t = Cerca(s, tab);
    if (!t || t->Colonna(col) < 0) return ColonnaCat{std::string("(missing)"), TipoCampo::Ignoto};
    return t->colonne[static_cast<size_t>(t->Colonna(col))];
  };
  EXPECT_EQ(colonna("DdtTest", "Anno").tipo, TipoCampo::Intero);
  EXPECT_EQ(colonna("DdtTest", "NumRif").tipo, TipoCampo::Lungo);
  EXPECT_EQ(colonna("DdtTest", "DataRif").tipo, TipoCampo::Data);
  EXPECT_EQ(colonna("DdtTest", "TotDocum").tipo, TipoCampo::Importo);
  EXPECT_EQ(colonna("DdtTest", "Cambio").tipo, TipoCampo::Doppio);
  EXPECT_EQ(colonna("DdtTest", "Nota").tipo, TipoCampo::Memo);
  EXPECT_EQ(colonna("DdtTest", "Stato").tipo, TipoCampo::Testo);
  EXPECT_EQ(colonna("DdtTest", "Stato").lunghezza, 1);
  EXPECT_EQ(colonna("DdtDett", "RigDet").tipo, TipoCampo::Intero);
  EXPECT_EQ(colonna("DdtDett", "RigLiv").tipo, TipoCampo::Lungo);
  EXPECT_EQ(colonna("DdtDett", "Qta").tipo, TipoCampo::Doppio);
  EXPECT_EQ(colonna("DdtDett", "ValUnitario").tipo, TipoCampo::Importo);
  EXPECT_EQ(colonna("DdtDett", "Omaggio").lunghezza, 1);
  EXPECT_EQ(colonna("DdtDett", "GruppoVen").lunghezza, 2);
  EXPECT_EQ(colonna("0_RigheDdt", "Annullato").tipo, TipoCampo::SiNo);
  EXPECT_EQ(colonna("0_RigheDdt", "trasporti_id").lunghezza, 20);
  EXPECT_EQ(colonna("Lotti", "NrProgLotto").tipo, TipoCampo::Intero);
  // The expense rows of every document family share their columns.
  for (const char* spese : {"DdtSpese", "FatSpese", "OrdVenSpese"}) {
    EXPECT_EQ(colonna(spese, "Riga").tipo, TipoCampo::Lungo) << spese;
    EXPECT_EQ(colonna(spese, "Anno").tipo, TipoCampo::Intero) << spese;
  }
}

// ------------------------------------------------------------ a database made before

// `prova` on the test server (scripts/pg.sh env), in a schema of its own so
// that other tests' tables do not meet these; false without a server.
bool SulServer(const std::string& nome, const std::function<void(dati::Connessione&)>& prova) {
  const char* connetti = std::getenv("DDT_PG_CONNECT");
  if (!connetti || !*connetti) return false;
  auto c = dati::ApriOdbc(connetti);
  // The process id keeps two runs on the same server from dropping each other's schema.
  const std::string schema = nome + "_" + std::to_string(::getpid());
  // Process ids are reused, so a run that was killed may have left a schema of this name behind.
  c->Esegui("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
  c->Esegui("CREATE SCHEMA " + schema);
  // PostgreSQL creates unqualified tables in the first schema of the path, so everything a test
  // makes lands in its own schema. Names not found there are still looked up in public.
  c->Esegui("SET search_path TO " + schema + ", public");
  // The search path has just changed, so a catalogue read before it would describe other tables.
  c->AzzeraCatalogo();
  try {
    prova(*c);
  } catch (...) {
    c->Esegui("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    throw;
  }
  c->Esegui("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
  return true;
}

// DdtSpese as a database made when its row number was a 16-bit column holds
// it, with one row; then the schema of today over it. The server widens the
// column, the row kept; a SQLite file keeps the 16-bit column and checks
// that refuse what its reads could not give back.
void RigaSpeseDiPrima(dati::Connessione& c, bool server) {
  const TabellaCat* oggi = Cerca(dati::SchemaDitta(), "DdtSpese");
  ASSERT_NE(oggi, nullptr);
  // A copy, so that changing the type of Riga leaves the shared description as it is for later
  // comparisons and tests.
  TabellaCat prima = *oggi;
  prima.colonne[static_cast<size_t>(prima.Colonna("Riga"))].tipo = TipoCampo::Intero;
  dati::CreaSchema(c, {});  // the server's runtime, which that database has
  // The old table is built from its own statements, not through CreaSchema, so that the later
  // CreaSchema calls meet a table they did not make.
  for (const auto& sql : dati::IstruzioniTabella(prima, c.Tipo())) c.Esegui(sql);
  c.Esegui("INSERT INTO ddtspese (anno, numrif, riga, spesa, importo) VALUES (2026, 1, 7, 'TRASP', 12.5)");
  c.AzzeraCatalogo();
  // Confirms the starting point: unless Riga really reads back as 16-bit, the widening checks
  // below would prove nothing. Index 2 is Riga, after Anno and NumRif.
  ASSERT_EQ(c.LeggiCatalogo().Tabella("DdtSpese")->colonne[2].tipo, TipoCampo::Intero);

  dati::CreaSchema(c, {*oggi});
  dati::CreaSchema(c, {*oggi});  // once more: nothing left to do
  const TabellaCat* dopo = c.LeggiCatalogo().Tabella("DdtSpese");
  ASSERT_NE(dopo, nullptr);
  EXPECT_EQ(dopo->colonne[2].nome, "Riga");
  EXPECT_EQ(dopo->colonne[2].tipo, server ? TipoCampo::Lungo : TipoCampo::Intero);
  EXPECT_EQ(dopo->chiave, oggi->chiave);
  const auto righe = c.Interroga("SELECT riga, spesa FROM ddtspese").righe;
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_EQ(righe[0][0].ToLong(), 7);
  EXPECT_EQ(righe[0][1].ToString(), "TRASP");
  // 40000 is above the 16-bit limit of 32767 but fits in 32 bits, so whether this insert works
  // shows the real width of the column, not just what the catalogue reports.
  const std::string grande = "INSERT INTO ddtspese (anno, numrif, riga, spesa) VALUES (2026, 1, 40000, 'X')";
  if (server) {
    c.Esegui(grande);
    EXPECT_EQ(c.Interroga("SELECT riga FROM ddtspese WHERE riga > 7").righe.at(0).at(0).ToLong(), 40000);
  } else {
    EXPECT_THROW(c.Esegui(grande), vb::Errore);
  }
  // Nothing is left to widen on either engine: the server column is already 32-bit, and for SQLite
  // no statement is produced although the types still differ.
  EXPECT_TRUE(dati::IstruzioniColonneDaAllargare(*oggi, *dopo, c.Tipo()).empty());
}

TEST(SchemaTest, UnaRigaSpeseDiPrimaSuSQLiteRestaA16Bit) {
  const auto file = CartellaTemporanea() / "spese_prima.db";
  std::filesystem::remove(file);
  {
    auto c = dati::ApriSQLite(file.string(), true);
    RigaSpeseDiPrima(*c, false);
  }
  std::filesystem::remove(file);
  // A file made today takes the 32-bit row numbers.
  {
    auto c = dati::ApriSQLite(file.string(), true);
    dati::CreaSchema(*c, {*Cerca(dati::SchemaDitta(), "DdtSpese")});
    c->Esegui("INSERT INTO ddtspese (anno, numrif, riga, spesa) VALUES (2026, 1, 40000, 'X')");
    EXPECT_EQ(c->Interroga("SELECT riga FROM ddtspese").righe.at(0).at(0).ToLong(), 40000);
  }
  std::filesystem::remove(file);
}

TEST(SchemaTest, UnaRigaSpeseDiPrimaSulServerVieneAllargata) {
  // The skip has to be in the test body, since GTEST_SKIP returns from the function it is written
  // in.
  if (!SulServer("schemaspese", [](dati::Connessione& c) { RigaSpeseDiPrima(c, true); }))
    GTEST_SKIP() << "DDT_PG_CONNECT not set";
}

// ------------------------------------------------------------ the DDL

TEST(SchemaTest, IstruzioniDelServer) {
  const TabellaCat* t = Cerca(dati::SchemaDitta(), "0_RigheDdt");
  ASSERT_NE(t, nullptr);
  auto sql = dati::IstruzioniTabella(*t, dati::TipoMotore::Server);
  ASSERT_GE(sql.size(), 2u);
  // rfind with position 0 can match only at the start, so this is a "begins with" test. The table
  // name is quoted because an unquoted PostgreSQL identifier cannot begin with a digit.
  EXPECT_EQ(sql[0].rfind("CREATE TABLE IF NOT EXISTS \"0_righeddt\" (num_ddt varchar(20) COLLATE ci, ", 0), 0u)
      << sql[0];
  EXPECT_NE(sql[0].find("peso_netto double precision"), std::string::npos);
  EXPECT_NE(sql[0].find("annullato smallint"), std::string::npos);
  // Both Intero and SiNo columns become smallint on the server, so the type alone cannot tell them
  // apart. The column comment marks the yes/no ones, and a catalogue equal to the description
  // depends on that difference.
  EXPECT_EQ(sql.back(), "COMMENT ON COLUMN \"0_righeddt\".annullato IS 'sino'");

  const TabellaCat* d = Cerca(dati::SchemaDitta(), "DdtDett");
  ASSERT_NE(d, nullptr);
  sql = dati::IstruzioniTabella(*d, dati::TipoMotore::Server);
  // Exactly two: the table and its unique index. DdtDett gets no separate document index because
  // its key already begins with the document columns.
  ASSERT_EQ(sql.size(), 2u);
  EXPECT_NE(sql[0].find("anno smallint NOT NULL, numrif integer NOT NULL, rigdet smallint NOT NULL, "
                        "rigliv integer, "),
            std::string::npos)
      << sql[0];
  EXPECT_NE(sql[0].find("valunitario numeric(19,4)"), std::string::npos);
  EXPECT_NE(sql[0].find("datacompda timestamp(0)"), std::string::npos);
  EXPECT_NE(sql[0].find("notasopra text COLLATE ci"), std::string::npos);
  EXPECT_NE(sql[0].find(", PRIMARY KEY (anno, numrif, rigdet))"), std::string::npos);
  EXPECT_EQ(sql[1], "CREATE UNIQUE INDEX IF NOT EXISTS ux_ddtdett_1 ON ddtdett (anno, numrif, rigliv)");

  // Rows looked up by document whose key begins elsewhere get an index.
  const TabellaCat* l = Cerca(dati::SchemaDitta(), "LockGest");
  ASSERT_NE(l, nullptr);
  sql = dati::IstruzioniTabella(*l, dati::TipoMotore::SQLite);
  // In order: the table, the document index, the insert trigger and the update trigger. The checks
  // below go by these positions.
  ASSERT_EQ(sql.size(), 4u);
  EXPECT_EQ(sql[1], "CREATE INDEX IF NOT EXISTS \"ix_LockGest_doc\" ON \"LockGest\" (\"Anno\", \"NumReg\")");
  // On SQLite the checks of the values each column can hold.
  EXPECT_EQ(sql[2].rfind("CREATE TRIGGER IF NOT EXISTS \"ck_LockGest_ins\" BEFORE INSERT ON \"LockGest\" ", 0), 0u)
      << sql[2];
  EXPECT_EQ(sql[3].rfind("CREATE TRIGGER IF NOT EXISTS \"ck_LockGest_upd\" BEFORE UPDATE ON \"LockGest\" ", 0), 0u)
      << sql[3];
  // The bounds sit half a unit outside the 16-bit range, so 32767.4, which rounds to 32767, is
  // accepted and 32767.5 is refused. SQLite sorts text after every number, so text that stays text
  // also meets the second condition; the comparison with '' then sends it to the 3464 branch and a
  // number such as 40000 to the 6 branch. Null makes both comparisons null, so this check lets it
  // through.
  EXPECT_NE(sql[2].find("WHEN NEW.\"Anno\" < -32768.5 OR NEW.\"Anno\" >= 32767.5 THEN CASE WHEN NEW.\"Anno\" >= '' "
                        "THEN RAISE(ABORT, 'ddt:3464:LockGest.Anno') ELSE RAISE(ABORT, 'ddt:6:LockGest.Anno') END"),
            std::string::npos)
      << sql[2];
}

void ConfrontaCatalogo(const std::vector<TabellaCat>& attese, const Catalogo& cat) {
  // The loop below looks only for expected tables; the count is what catches an extra one.
  EXPECT_EQ(cat.NomiTabelle().size(), attese.size());
  for (const auto& t : attese) {
    SCOPED_TRACE(t.nome);
    const TabellaCat* r = cat.Tabella(t.nome);
    ASSERT_NE(r, nullptr) << "table not created";
    EXPECT_EQ(r->nome, t.nome);
    ASSERT_EQ(r->colonne.size(), t.colonne.size());
    for (size_t i = 0; i < t.colonne.size(); ++i) {
      EXPECT_EQ(Descrivi(r->colonne[i]), Descrivi(t.colonne[i]));
      EXPECT_EQ(r->colonne[i].obbligatoria, t.colonne[i].obbligatoria) << t.colonne[i].nome;
    }
    EXPECT_EQ(r->chiave, t.chiave);
    // Sets, because the order in which a database lists its indexes carries no meaning. The column
    // order inside each index is still compared.
    std::set<std::vector<std::string>> u1(t.uniche.begin(), t.uniche.end());
    std::set<std::vector<std::string>> u2(r->uniche.begin(), r->uniche.end());
    EXPECT_EQ(u2, u1);
  }
}

TEST(SchemaTest, CreaSuSQLiteUnCatalogoUgualeAllaDescrizione) {
  const auto file = CartellaTemporanea() / "ditta.db";
  std::filesystem::remove(file);
  {
    auto c = dati::ApriSQLite(file.string(), true);
    dati::CreaSchema(*c, dati::SchemaDitta());
    ConfrontaCatalogo(dati::SchemaDitta(), c->LeggiCatalogo());
    // Running it again on an existing database changes nothing.
    dati::CreaSchema(*c, dati::SchemaDitta());
    ConfrontaCatalogo(dati::SchemaDitta(), c->LeggiCatalogo());
    // The tables take rows: a key is refused twice, the line index too.
    c->Esegui("INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv) VALUES (2026, 1, 1, 1)");
    c->Esegui("INSERT INTO \"0_RigheDdt\" (NUM_DDT, Annullato) VALUES ('A/1', -1)");
    // RigDet 2 makes a new key, but RigLiv 1 is already used in document 2026/1, so only the
    // unique index can refuse this row.
    EXPECT_THROW(c->Esegui("INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv) VALUES (2026, 1, 2, 1)"),
                 vb::Errore);
    // The reverse case: RigLiv 2 is free and the key 2026, 1, 1 is taken. The lower-case names
    // also show that the statement reaches the same table whatever its spelling.
    EXPECT_THROW(c->Esegui("INSERT INTO ddtdett (anno, numrif, rigdet, rigliv) VALUES (2026, 1, 1, 2)"),
                 vb::Errore);
  }
  std::filesystem::remove(file);
}

TEST(SchemaTest, CreaIlDatabaseDelMenuSuSQLite) {
  const auto file = CartellaTemporanea() / "menu.db";
  std::filesystem::remove(file);
  {
    auto c = dati::ApriSQLite(file.string(), true);
    dati::CreaSchema(*c, dati::SchemaMenu());
    ConfrontaCatalogo(dati::SchemaMenu(), c->LeggiCatalogo());
  }
  std::filesystem::remove(file);
}

// The server keeps names in lower case; the catalog gives the tables of
// the schema back with the schema's spelling.
void ConfrontaCatalogoServer(const std::vector<TabellaCat>& attese, const Catalogo& cat) {
  for (const auto& t : attese) {
    SCOPED_TRACE(t.nome);
    const TabellaCat* r = cat.Tabella(t.nome);
    ASSERT_NE(r, nullptr) << "table not created";
    EXPECT_EQ(r->nome, t.nome);
    ASSERT_EQ(r->colonne.size(), t.colonne.size());
    for (size_t i = 0; i < t.colonne.size(); ++i) {
      EXPECT_EQ(Descrivi(r->colonne[i]), Descrivi(t.colonne[i]));
      EXPECT_EQ(r->colonne[i].obbligatoria, t.colonne[i].obbligatoria) << t.colonne[i].nome;
    }
    EXPECT_EQ(r->chiave, t.chiave);
    std::set<std::vector<std::string>> u1(t.uniche.begin(), t.uniche.end());
    std::set<std::vector<std::string>> u2(r->uniche.begin(), r->uniche.end());
    EXPECT_EQ(u2, u1);
  }
}

// Runs only where a test server is given.
TEST(SchemaTest, CreaSulServerUnCatalogoUgualeAllaDescrizione) {
  const bool server = SulServer("schematest", [](dati::Connessione& c) {
    dati::CreaSchema(c, dati::SchemaDitta());
    ConfrontaCatalogoServer(dati::SchemaDitta(), c.LeggiCatalogo());
    EXPECT_EQ(c.LeggiCatalogo().NomiTabelle().size(), dati::SchemaDitta().size());
    // Run again over the existing tables, it must neither fail nor alter them.
    dati::CreaSchema(c, dati::SchemaDitta());
    ConfrontaCatalogoServer(dati::SchemaDitta(), c.LeggiCatalogo());
    c.Esegui("INSERT INTO ddtdett (anno, numrif, rigdet, rigliv) VALUES (2026, 1, 1, 1)");
    c.Esegui("INSERT INTO \"0_righeddt\" (num_ddt, annullato) VALUES ('A/1', -1)");
    EXPECT_THROW(c.Esegui("INSERT INTO ddtdett (anno, numrif, rigdet, rigliv) VALUES (2026, 1, 2, 1)"),
                 vb::Errore);
  });
  if (!server) GTEST_SKIP() << "DDT_PG_CONNECT not set";
}

// ------------------------------------------------------------ the statements

struct Token {
  enum Tipo { Nome, Punto, Virgola, Aperta, Chiusa, Altro } tipo;
  // For names, the text without brackets; for quoted and # literals, only the opening mark, so
  // nothing inside a literal can be taken for a table or column.
  std::string testo;
};

// Tokens of a legacy statement: names (bracketed ones unwrapped), dots,
// commas and parentheses; literals and numbers become Altro.
std::vector<Token> Tokens(const std::string& s) {
  std::vector<Token> v;
  size_t i = 0;
  // Bytes from 0x80 up count as letters, so an accented name stays one token whatever its
  // encoding. The parameter is unsigned char because isalnum is undefined for negative values.
  auto nomeCar = [](unsigned char ch) { return std::isalnum(ch) || ch == '_' || ch >= 0x80; };
  while (i < s.size()) {
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    if (std::isspace(ch)) {
      ++i;
    } else if (ch == '\'' || ch == '"') {
      size_t j = i + 1;
      while (j < s.size()) {
        if (s[j] == static_cast<char>(ch)) {
          // A doubled quote is part of the literal: in 'L''Aquila' the scan steps over the pair
          // and stops at the last quote, giving one token.
          if (j + 1 < s.size() && s[j + 1] == static_cast<char>(ch)) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      v.push_back({Token::Altro, "'"});
      // With no closing quote j equals the size, so i goes one past it; the outer loop tests i <
      // s.size() and still ends.
      i = j + 1;
    } else if (ch == '#') {
      size_t j = s.find('#', i + 1);
      v.push_back({Token::Altro, "#"});
      i = j == std::string::npos ? s.size() : j + 1;
    } else if (ch == '[') {
      size_t j = s.find(']', i + 1);
      // An unclosed bracket takes the rest of the statement as the name.
      if (j == std::string::npos) j = s.size();
      v.push_back({Token::Nome, s.substr(i + 1, j - i - 1)});
      i = j + 1;
    } else if (std::isdigit(ch)) {
      size_t j = i;
      while (j < s.size() && (nomeCar(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
      // "0_RigheDdt" is a name, "12.5" a number.
      std::string t = s.substr(i, j - i);
      // A run that starts with a digit is a name if it holds a letter or underscore and no dot.
      // The dot is taken into the run so that 12.5 stays one token and does not look like a
      // qualifier followed by a column.
      bool nome = t.find('_') != std::string::npos || std::any_of(t.begin(), t.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c));
                  });
      if (nome && t.find('.') == std::string::npos) {
        v.push_back({Token::Nome, t});
      } else {
        v.push_back({Token::Altro, t});
      }
      i = j;
    } else if (nomeCar(ch)) {
      size_t j = i;
      while (j < s.size() && nomeCar(static_cast<unsigned char>(s[j]))) ++j;
      v.push_back({Token::Nome, s.substr(i, j - i)});
      i = j;
    } else {
      Token::Tipo t = ch == '.' ? Token::Punto : ch == ',' ? Token::Virgola : ch == '(' ? Token::Aperta
                                                  : ch == ')' ? Token::Chiusa : Token::Altro;
      v.push_back({t, std::string(1, static_cast<char>(ch))});
      ++i;
    }
  }
  return v;
}

// Tells an alias from the word that follows a table: in "FROM DdtTest WHERE" the second word must
// not be recorded as an alias. The list is in lower case and the word is folded before the lookup.
bool ParolaChiave(const std::string& n) {
  static const std::set<std::string> k = {
      "select", "from", "where", "inner", "left", "right", "outer", "join", "on", "and", "or", "not",
      "order", "group", "by", "having", "union", "all", "set", "values", "into", "as", "top", "distinct",
      "update", "delete", "insert", "in", "is", "null", "like", "between", "exists", "asc", "desc"};
  return k.count(Piega(n)) > 0;
}

// Statements are separated by lines holding just ";;", and the last one needs that line too, since
// text after the final separator is not returned. The file is found beside this source through
// __FILE__, so the source tree must be present when the test runs. EXPECT is used because ASSERT
// cannot return from a function with a result.
std::vector<std::string> Istruzioni() {
  const auto percorso = std::filesystem::path(__FILE__).parent_path() / "istruzioni_legacy.sql";
  std::ifstream f(percorso);
  EXPECT_TRUE(f.good()) << percorso;
  std::vector<std::string> v;
  std::string riga, corrente;
  while (std::getline(f, riga)) {
    // getline leaves the carriage return of a CRLF file in place, and with it the comparison with
    // ";;" would fail.
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (riga.rfind("--", 0) == 0) continue;
    if (riga == ";;") {
      if (!corrente.empty()) v.push_back(corrente);
      corrente.clear();
      continue;
    }
    corrente += riga + "\n";
  }
  return v;
}

// Every Table.Column the legacy statements write names a column of the
// description; the qualifier is a table or an alias of one ("T AS A",
// "T A"). Qualifiers that resolve to nothing (subquery aliases...) are
// listed, not failed.
TEST(SchemaTest, LeIstruzioniNominanoColonneDellaDescrizione) {
  const std::vector<TabellaCat> tutte = Tutte();
  const auto istruzioni = Istruzioni();
  // A lost or cut file would leave the loop little or nothing to check and the test would pass;
  // the exact count prevents that. It has to change whenever statements are added or removed.
  EXPECT_EQ(istruzioni.size(), 378u);
  std::set<std::string> irrisolti;
  int riferimenti = 0;
  for (const auto& sql : istruzioni) {
    const auto tk = Tokens(sql);
    // Made anew for each statement, since the same short alias can stand for different tables in
    // different statements.
    std::map<std::string, const TabellaCat*> alias;  // folded alias -> table
    // The aliases are gathered in a first pass because a SELECT uses them in its column list
    // before FROM defines them.
    for (size_t i = 0; i < tk.size(); ++i) {
      if (tk[i].tipo != Token::Nome) continue;
      const std::string p = Piega(tk[i].testo);
      const bool tabellaSegue = p == "from" || p == "join" || p == "update" || p == "into";
      if (tabellaSegue) {
        size_t j = i + 1;
        // Goes round once for each table of a comma list. "FROM DdtTest AS T, DdtDett D" records
        // t, moves past the comma and records d.
        while (true) {
          while (j < tk.size() && tk[j].tipo == Token::Aperta) ++j;
          // Opening parentheses of nested joins have been skipped by now. In "FROM (SELECT ..."
          // the next word is a keyword, so this stops, and the inner FROM is handled when the
          // outer loop reaches it.
          if (j >= tk.size() || tk[j].tipo != Token::Nome || ParolaChiave(tk[j].testo)) break;
          // "DELETE T.* FROM T": the name after FROM; "FROM T" then a dot is a column.
          if (j + 1 < tk.size() && tk[j + 1].tipo == Token::Punto) break;
          const TabellaCat* t = Cerca(tutte, tk[j].testo);
          EXPECT_NE(t, nullptr) << "unknown table " << tk[j].testo << " in: " << sql;
          size_t k = j + 1;
          if (k < tk.size() && tk[k].tipo == Token::Nome && Piega(tk[k].testo) == "as") ++k;
          // An unknown table records no alias, so its columns end up among the unresolved
          // references, while the table itself has already failed the test above.
          if (t && k < tk.size() && tk[k].tipo == Token::Nome && !ParolaChiave(tk[k].testo)) {
            alias[Piega(tk[k].testo)] = t;
            ++k;
          }
          // Tables listed with commas after FROM.
          if (p == "from" && k < tk.size() && tk[k].tipo == Token::Virgola) {
            j = k + 1;
            continue;
          }
          break;
        }
      }
    }
    // Written as i + 2 < size because size() - 2 would wrap round for a statement of fewer than
    // two tokens.
    for (size_t i = 0; i + 2 < tk.size(); ++i) {
      if (tk[i].tipo != Token::Nome || tk[i + 1].tipo != Token::Punto) continue;
      if (tk[i + 2].tipo != Token::Nome) continue;  // "T.*"
      const std::string q = tk[i].testo;
      const std::string col = tk[i + 2].testo;
      // The qualifier is tried as a table name first, so a real table wins over an alias spelt the
      // same way.
      const TabellaCat* t = Cerca(tutte, q);
      if (!t) {
        auto it = alias.find(Piega(q));
        if (it != alias.end()) t = it->second;
      }
      if (!t) {
        irrisolti.insert(q + "." + col);
        continue;
      }
      ++riferimenti;
      EXPECT_GE(t->Colonna(col), 0) << t->nome << " has no column " << col << " (" << q << "." << col
                                    << ") in: " << sql;
    }
  }
  // Guards the check itself: if the tokenizer or the alias pass stopped recognising references,
  // the column check would have nothing to fail on.
  EXPECT_GT(riferimenti, 1000);
  if (!irrisolti.empty()) {
    std::cout << "[ schema ] qualified references not resolved:";
    for (const auto& r : irrisolti) std::cout << " " << r;
    std::cout << "\n";
  }
}

}  // namespace
