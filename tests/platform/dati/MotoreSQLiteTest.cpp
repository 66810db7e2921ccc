#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Variant.h"
#include "platform/dati/CasiRuntime.h"
#include "support/CaricoCpu.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"
#include "support/Processi.h"

using dati::TipoCampo;
using prova::NumeroErrore;
using vb::Variant;

namespace {

std::string Mostra(const Variant& v) {
  if (v.IsNull()) return "Null";
  if (v.IsEmpty()) return "Empty";
  return "vartype " + std::to_string(v.VarType()) + " '" + v.ToString() + "'";
}

class MotoreSQLite : public ::testing::Test {
 protected:
  prova::CartellaTemp dir{"sqlite"};
  std::string file = dir.Percorso("ditta.db");
  std::unique_ptr<dati::Connessione> db = dati::ApriSQLite(file, true);

  Variant Uno(const std::string& espressione, const std::vector<Variant>& par = {}) {
    dati::Risultato r = db->Interroga("SELECT " + espressione, par);
    EXPECT_EQ(r.righe.size(), 1u);
    return r.righe.at(0).at(0);
  }
  long Conta(const std::string& tabella) {
    return Uno("COUNT(*) FROM " + tabella).ToLong();
  }
};

}  // namespace

// ---------------------------------------------------------------- opening

TEST_F(MotoreSQLite, OpensInWalAndReportsItsKind) {
  EXPECT_EQ(db->Tipo(), dati::TipoMotore::SQLite);
  EXPECT_EQ(Uno("* FROM pragma_journal_mode"), Variant("wal"));
  EXPECT_EQ(Uno("* FROM pragma_synchronous"), Variant(2));  // FULL
  EXPECT_EQ(Uno("* FROM pragma_foreign_keys"), Variant(0));
  EXPECT_EQ(dati::AttesaBloccoMs(*db), dati::AttesaBloccoMs());
  EXPECT_TRUE(dati::ImpostaAttesaBloccoMs(*db, 250));
  EXPECT_EQ(dati::AttesaBloccoMs(*db), 250);
  // The wait is the engine's own, counted per action: SQLite's timeout,
  // which would wait the whole limit at each statement, is never set.
  EXPECT_EQ(Uno("* FROM pragma_busy_timeout"), Variant(0));
}

TEST_F(MotoreSQLite, MissingFileWithoutCreateIs3024AndNamesTheFile) {
  const std::string manca = dir.Percorso("manca.db");
  std::string desc;
  EXPECT_EQ(NumeroErrore([&] { dati::ApriSQLite(manca); }, &desc), dati::ErrFileDbNonTrovato);
  EXPECT_NE(desc.find(manca), std::string::npos) << desc;
  EXPECT_FALSE(dir.Esiste("manca.db"));
}

TEST_F(MotoreSQLite, TextFileIs3343) {
  dir.Scrivi("note.db", std::string(2000, 'x') + "\nnon sono un database\n");
  std::string desc;
  EXPECT_EQ(NumeroErrore([&] { dati::ApriSQLite(dir.Percorso("note.db")); }, &desc), dati::ErrFileDbIllegibile);
  EXPECT_NE(desc.find("note.db"), std::string::npos) << desc;
}

TEST_F(MotoreSQLite, ReopensAnExistingFile) {
  db->Esegui("CREATE TABLE t (a INTEGER)");
  db->Esegui("INSERT INTO t VALUES (7)");
  db.reset();
  auto altra = dati::ApriSQLite(file);
  EXPECT_EQ(altra->Interroga("SELECT a FROM t").righe.at(0).at(0), Variant(7));
}

// ---------------------------------------------------------------- values

TEST_F(MotoreSQLite, EveryKindRoundTrips) {
  db->Esegui(
      "CREATE TABLE v (id INTEGER PRIMARY KEY, te VARCHAR(50) COLLATE NOCASE, me TEXT COLLATE "
      "NOCASE, by TINYINT, it SMALLINT, lu INTEGER, do DOUBLE, im CURRENCY, da DATETIME, sn BIT)");
  const std::string conNul("a\0b\0", 4);
  const std::string lungo = std::string(5000, 'z') + "è€" + conNul;
  const vb::Date giorno = vb::Date::FromYmd(2024, 3, 5);
  const vb::Date istante = vb::Date::FromYmdHms(1899, 12, 29, 6, 7, 8);
  const std::vector<TipoCampo> tipi = {TipoCampo::Lungo,  TipoCampo::Testo,   TipoCampo::Memo,
                                       TipoCampo::Byte,   TipoCampo::Intero,  TipoCampo::Lungo,
                                       TipoCampo::Doppio, TipoCampo::Importo, TipoCampo::Data,
                                       TipoCampo::SiNo};
  const std::vector<std::vector<Variant>> righe = {
      {1, "Perché è così? ÀÉÌÒÙ", lungo, uint8_t{255}, int16_t{-32768}, 2147483647, 1.5e-7,
       vb::Currency::FromText("-12,3456"), giorno, true},
      {2, conNul, "", uint8_t{0}, int16_t{32767}, -2147483647 - 1, -0.1,
       vb::Currency::FromText("922337203685,4775"), istante, false},
      {3, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null, vb::Null},
  };
  for (const auto& r : righe)
    EXPECT_EQ(db->Esegui("INSERT INTO v VALUES (?,?,?,?,?,?,?,?,?,?)", r), 1);
  dati::Risultato ris = db->Interroga("SELECT * FROM v ORDER BY id", &tipi);
  ASSERT_EQ(ris.righe.size(), righe.size());
  ASSERT_EQ(ris.colonne.size(), tipi.size());
  EXPECT_EQ(ris.colonne[1].nome, "te");
  EXPECT_EQ(ris.colonne[1].tipo, TipoCampo::Testo);
  for (size_t i = 0; i < righe.size(); ++i)
    for (size_t k = 0; k < tipi.size(); ++k)
      EXPECT_EQ(ris.righe[i][k], righe[i][k])
          << "row " << i << " column " << ris.colonne[k].nome << ": " << Mostra(ris.righe[i][k]);
  EXPECT_EQ(ris.righe[1][1].StringPtr()->size(), 4u);

  // Stored forms the translator and the other engine rely on.
  EXPECT_EQ(Uno("da FROM v WHERE id = 1"), Variant("2024-03-05"));
  EXPECT_EQ(Uno("da FROM v WHERE id = 2"), Variant("1899-12-29 06:07:08"));
  EXPECT_EQ(Uno("sn FROM v WHERE id = 1"), Variant(-1));
  EXPECT_EQ(Uno("typeof(im) FROM v WHERE id = 1"), Variant("real"));
  EXPECT_EQ(Uno("length(CAST(te AS BLOB)) FROM v WHERE id = 2"), Variant(4));
  EXPECT_EQ(Uno("COUNT(*) FROM v WHERE da = ?", {giorno}), Variant(1));
}

TEST_F(MotoreSQLite, NaturalValuesWithoutKinds) {
  dati::Risultato r = db->Interroga(
      "SELECT 7, 3000000000, 2.5, 'testo', x'00ff', NULL, ? AS p, ? AS q, ? AS z",
      {Variant(true), Variant(vb::Currency::FromText("1,25")), Variant()});
  ASSERT_EQ(r.righe.size(), 1u);
  const auto& v = r.righe[0];
  EXPECT_EQ(v[0], Variant(7));
  EXPECT_EQ(v[1], Variant(3000000000.0));
  EXPECT_EQ(v[2], Variant(2.5));
  EXPECT_EQ(v[3], Variant("testo"));
  EXPECT_EQ(v[4], Variant(std::string("\0\xff", 2)));
  EXPECT_TRUE(v[5].IsNull());
  EXPECT_EQ(v[6], Variant(-1));
  EXPECT_EQ(v[7], Variant(1.25));
  EXPECT_TRUE(v[8].IsNull());
  EXPECT_EQ(r.colonne[6].nome, "p");
}

TEST_F(MotoreSQLite, KindsConvertComputedValues) {
  const std::vector<TipoCampo> tipi = {TipoCampo::Data, TipoCampo::Importo, TipoCampo::SiNo,
                                       TipoCampo::Testo, TipoCampo::Intero};
  dati::Risultato r = db->Interroga("SELECT 45356, 0.12345, 2, 12, 2.5", &tipi);
  const auto& v = r.righe.at(0);
  EXPECT_EQ(v[0], Variant(vb::Date::FromYmd(2024, 3, 5)));
  EXPECT_EQ(v[1], Variant(vb::Currency::FromRaw(1234)));  // half to even
  EXPECT_EQ(v[2], Variant(true));
  EXPECT_EQ(v[3], Variant("12"));
  EXPECT_EQ(v[4], Variant(int16_t{2}));
  const std::vector<TipoCampo> intero = {TipoCampo::Intero};
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT 40000", {}, &intero); }), 6);
}

TEST_F(MotoreSQLite, ExecuteCountsTouchedRowsOnly) {
  EXPECT_EQ(db->Esegui("CREATE TABLE t (a INTEGER)"), 0);
  EXPECT_EQ(db->Esegui("INSERT INTO t VALUES (1), (2), (3)"), 3);
  EXPECT_EQ(db->Esegui("CREATE TABLE u (a INTEGER)"), 0);
  EXPECT_EQ(db->Esegui("UPDATE t SET a = a + 1 WHERE a >= ?", {2}), 2);
  EXPECT_EQ(db->Esegui("UPDATE t SET a = 0 WHERE a > 100"), 0);
  EXPECT_EQ(db->Esegui("SELECT * FROM t"), 0);
  EXPECT_EQ(db->Esegui("DELETE FROM t;"), 3);
}

TEST_F(MotoreSQLite, RepeatedStatementsBeyondTheCacheStayCorrect) {
  db->Esegui("CREATE TABLE t (a INTEGER, b VARCHAR(10))");
  for (int giro = 0; giro < 3; ++giro)
    for (int i = 0; i < 100; ++i)
      db->Esegui("INSERT INTO t VALUES (" + std::to_string(i) + ", ?)", {std::to_string(giro)});
  EXPECT_EQ(Conta("t"), 300);
  for (int i = 0; i < 100; i += 7)
    EXPECT_EQ(Uno("COUNT(*) FROM t WHERE a = " + std::to_string(i)), Variant(3));
  // A cached statement survives a change of schema.
  db->Esegui("ALTER TABLE t ADD COLUMN c INTEGER");
  EXPECT_EQ(Uno("COUNT(*) FROM t WHERE a = 0"), Variant(3));
}

// Reads of one shape share a statement, its values bound at each run: each
// read gives its own rows, a cursor keeps its values while another of its
// shape reads, and read again from its start it gives the same rows.
TEST_F(MotoreSQLite, ReadsOfOneShapeEachGiveTheirOwnRows) {
  db->Esegui("CREATE TABLE r (k INTEGER PRIMARY KEY, c VARCHAR(10), v INTEGER)");
  db->IniziaTransazione();
  for (int k = 1; k <= 600; ++k)
    db->Esegui("INSERT INTO r VALUES (?, ?, ?)", {k, k % 2 ? "A" : "B's", k * 10});
  db->ConfermaTransazione();
  for (int k : {1, 2, 599, 3, 1})
    EXPECT_EQ(Uno("v FROM r WHERE (k = " + std::to_string(k) + ")"), Variant(k * 10)) << k;
  EXPECT_TRUE(db->Interroga("SELECT v FROM r WHERE (k = 601)").righe.empty());
  EXPECT_EQ(Uno("count(*) FROM r WHERE (c = 'B''s')"), Variant(300));
  EXPECT_EQ(Uno("count(*) FROM r WHERE (c = 'A')"), Variant(300));
  EXPECT_EQ(Uno("count(*) FROM r WHERE (c = 'B')"), Variant(0));
  // A text where a number was bound before: converted by the column, as written in.
  EXPECT_EQ(Uno("v FROM r WHERE (k = '3')"), Variant(30));
  // A text whose shape does not prepare (a quoted table name taken for a
  // value) is read as written, here and on a reading handle.
  EXPECT_EQ(Uno("count(*) FROM r WHERE (k = 'r'.k)"), Variant(600));
  {
    auto c = db->ApriCursore("SELECT k FROM r WHERE (k = 'r'.k) ORDER BY k");
    std::vector<std::vector<Variant>> righe;
    while (!c->Finito()) c->Leggi(1, righe);
    EXPECT_EQ(righe.size(), 600u);
  }

  // Longer than a first block: each cursor reads on a handle of its own.
  auto leggi = [](dati::Cursore& c, size_t quante) {
    std::vector<std::vector<Variant>> righe;
    while (righe.size() < quante && !c.Finito()) c.Leggi(1, righe);
    return righe;
  };
  auto dispari = [](const std::vector<std::vector<Variant>>& righe, bool attese) {
    for (const auto& r : righe)
      if ((r.at(0).ToLong() % 2 == 1) != attese) return false;
    return true;
  };
  for (int giro = 0; giro < 2; ++giro) {
    auto a = db->ApriCursore("SELECT k FROM r WHERE (c = 'A') ORDER BY k");
    const auto primeA = leggi(*a, 10);
    EXPECT_EQ(a->Conta().value_or(-1), 300);
    auto b = db->ApriCursore("SELECT k FROM r WHERE (c = 'B''s') ORDER BY k");
    const auto tutteB = leggi(*b, 1000);
    const auto resto = leggi(*a, 1000);
    EXPECT_EQ(primeA.size() + resto.size(), 300u);
    EXPECT_EQ(tutteB.size(), 300u);
    EXPECT_TRUE(dispari(primeA, true) && dispari(resto, true) && dispari(tutteB, false));
    ASSERT_TRUE(a->Riavvolgi());
    const auto ancora = leggi(*a, 1000);
    EXPECT_EQ(ancora.size(), 300u);
    EXPECT_TRUE(dispari(ancora, true));
  }
}

// A cursor's statement stays with its reading handle before its first row
// and once read again from its start, however many other reads run on the
// handle meanwhile (the handle keeps so many statements, then drops those
// not stepping).
TEST_F(MotoreSQLite, ACursorsStatementOutlastsTheReadsOfItsHandle) {
  db->Esegui("CREATE TABLE r (k INTEGER PRIMARY KEY, v INTEGER)");
  db->IniziaTransazione();
  for (int k = 1; k <= 600; ++k) db->Esegui("INSERT INTO r VALUES (?, ?)", {k, k * 10});
  db->ConfermaTransazione();
  // Longer than a first block, so on a reading handle.
  auto c = db->ApriCursore("SELECT v FROM r WHERE (k > 7) ORDER BY k");
  auto altre = [&] {
    for (int i = 0; i < 150; ++i)
      c->InterrogaNelloStessoMomento("SELECT v FROM r WHERE k = " + std::to_string(i) + " OR k = -" +
                                     std::to_string(i));
  };
  for (int giro = 0; giro < 2; ++giro) {
    altre();
    std::vector<std::vector<Variant>> righe;
    while (!c->Finito()) c->Leggi(1, righe);
    ASSERT_EQ(righe.size(), 593u);
    EXPECT_EQ(righe.front().at(0), Variant(80));
    EXPECT_EQ(righe.back().at(0), Variant(6000));
    ASSERT_TRUE(c->Riavvolgi());
  }
}

// ---------------------------------------------------------------- texts

TEST_F(MotoreSQLite, TextsCompareWithoutCaseAccentsIncluded) {
  db->Esegui("CREATE TABLE c (k VARCHAR(20) COLLATE NOCASE PRIMARY KEY, n INTEGER)");
  db->Esegui("INSERT INTO c VALUES ('Città', 1)");
  db->Esegui("INSERT INTO c VALUES ('e', 2)");
  db->Esegui("INSERT INTO c VALUES ('È', 3)");
  std::string desc;
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("INSERT INTO c VALUES ('è', 4)"); }, &desc), dati::ErrChiaveDuplicata);
  EXPECT_NE(desc.find("Chiave duplicata"), std::string::npos) << desc;
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("INSERT INTO c VALUES ('CITTÀ', 5)"); }), dati::ErrChiaveDuplicata);
  EXPECT_EQ(Uno("n FROM c WHERE k = 'CITTÀ'"), Variant(1));
  EXPECT_EQ(Uno("n FROM c WHERE k = ?", {"è"}), Variant(3));
  EXPECT_EQ(Uno("n FROM c WHERE k = 'E'"), Variant(2));

  db->Esegui("INSERT INTO c VALUES ('b', 6), ('A', 7), ('C', 8), ('àz', 9), ('Àa', 10)");
  dati::Risultato r = db->Interroga("SELECT n FROM c ORDER BY k");
  std::vector<long> ordine;
  for (const auto& riga : r.righe) ordine.push_back(riga[0].ToLong());
  // a àa àz b c città e è: letters first without their accents, as the
  // legacy engine sorted them, then the accent between texts equal so far
  EXPECT_EQ(ordine, (std::vector<long>{7, 10, 9, 6, 8, 1, 2, 3}));
  EXPECT_EQ(Uno("COUNT(*) FROM c WHERE k < 'B'"), Variant(3));
}

// A database whose text indexes were built in the earlier order (accented
// letters after "z", as SQLite's own NOCASE has them) is reindexed when
// first opened, so that its keys are found again; once only.
TEST(MotoreSQLiteOrdine, IndexesOfAnEarlierOrderAreRebuiltOnOpening) {
  prova::CartellaTemp dir{"ordine"};
  const std::string file = dir.Percorso("ditta.db");
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE c (k VARCHAR(20) COLLATE NOCASE PRIMARY KEY, n INTEGER);"
                         "INSERT INTO c VALUES ('zeta', 1), ('àrea', 2), ('b3x', 3), ('alfa', 4), ('èra', 5), "
                         "('era', 6), ('àbaco', 7), ('azzurro', 8)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  auto db = dati::ApriSQLite(file);
  EXPECT_EQ(db->Interroga("PRAGMA integrity_check").righe.at(0).at(0), Variant("ok"));
  EXPECT_EQ(db->Interroga("PRAGMA user_version").righe.at(0).at(0).ToLong(), 1);
  for (const char* k : {"ÀREA", "àbaco", "Èra", "zeta", "AZZURRO"})
    EXPECT_EQ(db->Interroga("SELECT COUNT(*) FROM c WHERE k = ?", {k}).righe.at(0).at(0).ToLong(), 1) << k;
  dati::Risultato r = db->Interroga("SELECT n FROM c ORDER BY k");
  std::vector<long> ordine;
  for (const auto& riga : r.righe) ordine.push_back(riga[0].ToLong());
  EXPECT_EQ(ordine, (std::vector<long>{7, 4, 2, 8, 3, 6, 5, 1}));
  db.reset();
  // Opened again: nothing more to do.
  auto di_nuovo = dati::ApriSQLite(file);
  EXPECT_EQ(di_nuovo->Interroga("PRAGMA user_version").righe.at(0).at(0).ToLong(), 1);
}

// ---------------------------------------------------------------- functions

TEST_F(MotoreSQLite, RuntimeFunctions) {
  // Chr(0), which a server text cannot hold, is this engine's alone.
  const prova::CasoRuntime soloQui[] = {
      {"vb_chr(0)", std::string(1, '\0')},
  };
  auto verifica = [&](const prova::CasoRuntime& c) {
    const Variant atteso = prova::TestoSQLite(c.atteso);
    Variant v;
    std::string desc;
    long err = NumeroErrore([&] { v = Uno(c.espressione); }, &desc);
    EXPECT_EQ(err, 0) << c.espressione << ": " << desc;
    EXPECT_EQ(v, atteso) << c.espressione << " gave " << Mostra(v) << ", expected " << Mostra(atteso);
  };
  for (const auto& c : prova::CasiRuntime()) verifica(c);
  for (const auto& c : soloQui) verifica(c);
}

TEST_F(MotoreSQLite, RuntimeFunctionsKeepNulBytes) {
  EXPECT_EQ(Uno("length(CAST(vb_concat('a', vb_chr(0)) AS BLOB))"), Variant(2));
  EXPECT_EQ(Uno("vb_len(vb_concat(vb_chr(0), 'b'))"), Variant(2));
  EXPECT_EQ(Uno("vb_mid(?, 2)", {std::string("a\0b", 3)}), Variant(std::string("\0b", 2)));
}

TEST_F(MotoreSQLite, DateAndNowAreTheCurrentMoment) {
  const Variant oggi = Uno("vb_date()");
  EXPECT_EQ(oggi, Variant(std::string(Uno("vb_cdate(?)", {vb::Date::Today()}).ToString())));
  const vb::Date ora = Uno("vb_now()").ToDate();
  EXPECT_LT(std::abs(ora.Serial() - vb::Date::Now().Serial()), 10.0 / 86400);
}

TEST_F(MotoreSQLite, JetLikePatterns) {
  for (const auto& c : prova::kCasiLike)
    EXPECT_EQ(Uno("vb_like(?, ?)", {c.valore, c.modello}), Variant(c.atteso))
        << "'" << c.valore << "' like '" << c.modello << "'";
  EXPECT_TRUE(Uno("vb_like(NULL, 'a')").IsNull());
  EXPECT_TRUE(Uno("vb_like('a', NULL)").IsNull());
  EXPECT_EQ(NumeroErrore([&] { Uno("vb_like('a', '[a')"); }), 93);
  EXPECT_EQ(NumeroErrore([&] { Uno("vb_like('a', '[c-a]')"); }), 93);
}

TEST_F(MotoreSQLite, FunctionErrorsKeepTheLegacyNumber) {
  for (const auto& c : prova::kErroriRuntime)
    EXPECT_EQ(NumeroErrore([&] { Uno(c.espressione); }), c.numero) << c.espressione;
  // The next statement is not affected by the previous failure.
  EXPECT_EQ(Uno("vb_len('abc')"), Variant(3));
  EXPECT_EQ(NumeroErrore([&] { Uno("nessuna_funzione(1)"); }), dati::ErrOdbc);
}

TEST_F(MotoreSQLite, FirstAndLastFollowRowOrder) {
  db->Esegui("CREATE TABLE r (g INTEGER, n INTEGER, t VARCHAR(5))");
  db->Esegui(
      "INSERT INTO r VALUES (1, 1, NULL), (1, 2, 'b'), (1, 3, 'c'), (2, 4, 'd'), (2, 5, NULL)");
  dati::Risultato r = db->Interroga(
      "SELECT g, vb_first(n), vb_last(n), vb_first(t), vb_last(t) FROM "
      "(SELECT * FROM r ORDER BY n) GROUP BY g ORDER BY g");
  ASSERT_EQ(r.righe.size(), 2u);
  EXPECT_EQ(r.righe[0][1], Variant(1));
  EXPECT_EQ(r.righe[0][2], Variant(3));
  EXPECT_TRUE(r.righe[0][3].IsNull());
  EXPECT_EQ(r.righe[0][4], Variant("c"));
  EXPECT_EQ(r.righe[1][1], Variant(4));
  EXPECT_TRUE(r.righe[1][4].IsNull());
  EXPECT_TRUE(Uno("vb_first(n) FROM r WHERE g = 9").IsNull());
}

// ---------------------------------------------------------------- errors

TEST_F(MotoreSQLite, EngineErrorsMapToLegacyNumbers) {
  db->Esegui(
      "CREATE TABLE a (k INTEGER PRIMARY KEY, u VARCHAR(5) COLLATE NOCASE UNIQUE, n VARCHAR(5) "
      "NOT NULL)");
  db->Esegui("INSERT INTO a VALUES (1, 'x', 'n')");
  std::string desc;
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("INSERT INTO a VALUES (1, 'y', 'n')"); }), dati::ErrChiaveDuplicata);
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("INSERT INTO a VALUES (2, 'X', 'n')"); }, &desc), dati::ErrChiaveDuplicata);
  EXPECT_NE(desc.find("UNIQUE"), std::string::npos) << desc;  // the engine's own text follows
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("INSERT INTO a VALUES (3, 'z', NULL)"); }), dati::ErrCampoObbligatorio);
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT * FROM manca"); }, &desc), dati::ErrTabellaInesistente);
  EXPECT_NE(desc.find("manca"), std::string::npos) << desc;
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT colonna_assente FROM a"); }), dati::ErrParametri);
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELEC * FROM a"); }), dati::ErrSintassi);
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT * FROM a WHERE (k = 1"); }), dati::ErrSintassi);
  // A read whose values go bound is told its fault on the text as written.
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT colonna_assente FROM a WHERE (k = 1)"); }, &desc),
            dati::ErrParametri);
  EXPECT_NE(desc.find("colonna_assente"), std::string::npos) << desc;
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT * FROM a WHERE (u = 'x') ORDER"); }, &desc), dati::ErrSintassi);
  EXPECT_EQ(desc.find('?'), std::string::npos) << desc;
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("CREATE TABLE a (k INTEGER)"); }, &desc), dati::ErrOdbc);
  EXPECT_NE(desc.find("already exists"), std::string::npos) << desc;
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT * FROM a WHERE k = ?"); }), dati::ErrParametri);
  EXPECT_EQ(NumeroErrore([&] { db->Interroga("SELECT * FROM a", {1}); }), dati::ErrParametri);
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("DELETE FROM a; DELETE FROM a"); }), dati::ErrDopoIstruzione);
  EXPECT_EQ(NumeroErrore([&] { db->Esegui("  "); }), dati::ErrSintassi);
  EXPECT_EQ(Conta("a"), 1);
}

// ---------------------------------------------------------------- transactions

TEST_F(MotoreSQLite, NestedTransactions) {
  db->Esegui("CREATE TABLE t (a INTEGER)");
  EXPECT_EQ(db->LivelloTransazione(), 0);
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (1)");
  db->IniziaTransazione();
  EXPECT_EQ(db->LivelloTransazione(), 2);
  db->Esegui("INSERT INTO t VALUES (2)");
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (3)");
  db->ConfermaTransazione();  // 3 joins level 2
  db->AnnullaTransazione();   // 2 and 3 go
  EXPECT_EQ(db->LivelloTransazione(), 1);
  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (4)");
  db->ConfermaTransazione();
  db->ConfermaTransazione();
  EXPECT_EQ(db->LivelloTransazione(), 0);
  EXPECT_EQ(Uno("group_concat(a) FROM (SELECT a FROM t ORDER BY a)"), Variant("1,4"));

  db->IniziaTransazione();
  db->Esegui("DELETE FROM t");
  db->IniziaTransazione();
  db->AnnullaTransazione();
  db->AnnullaTransazione();
  EXPECT_EQ(Conta("t"), 2);

  std::string desc;
  EXPECT_EQ(NumeroErrore([&] { db->ConfermaTransazione(); }, &desc), dati::ErrSenzaTransazione);
  EXPECT_EQ(desc, "Commit o rollback senza BeginTrans");
  EXPECT_EQ(NumeroErrore([&] { db->AnnullaTransazione(); }), dati::ErrSenzaTransazione);
}

TEST_F(MotoreSQLite, AFailedCommitLeavesNothingHalfDone) {
  db->Esegui("CREATE TABLE p (k INTEGER PRIMARY KEY)");
  db->Esegui(
      "CREATE TABLE f (k INTEGER REFERENCES p(k) DEFERRABLE INITIALLY DEFERRED)");
  db->Esegui("PRAGMA foreign_keys=ON");  // only so that COMMIT itself can fail
  db->IniziaTransazione();
  db->Esegui("INSERT INTO f VALUES (1)");
  EXPECT_NE(NumeroErrore([&] { db->ConfermaTransazione(); }), 0);
  EXPECT_EQ(db->LivelloTransazione(), 0);
  EXPECT_EQ(Conta("f"), 0);
  db->IniziaTransazione();  // a fresh one starts cleanly
  db->Esegui("INSERT INTO p VALUES (1)");
  db->Esegui("INSERT INTO f VALUES (1)");
  db->ConfermaTransazione();
  EXPECT_EQ(Conta("f"), 1);
}

TEST_F(MotoreSQLite, AWriterThatWaitsTooLongGets3260) {
  db->Esegui("CREATE TABLE t (a INTEGER)");
  db->Esegui("INSERT INTO t VALUES (1)");
  auto b = dati::ApriSQLite(file);
  ASSERT_TRUE(dati::ImpostaAttesaBloccoMs(*b, 200));

  db->IniziaTransazione();
  db->Esegui("INSERT INTO t VALUES (2)");

  // Readers go on while the writer works, and see the last commit.
  EXPECT_EQ(b->Interroga("SELECT COUNT(*) FROM t").righe.at(0).at(0), Variant(1));

  const prova::CaricoCpu carico;
  const auto inizio = std::chrono::steady_clock::now();
  std::string desc;
  EXPECT_EQ(NumeroErrore([&] { b->Esegui("INSERT INTO t VALUES (3)"); }, &desc), dati::ErrBloccato);
  const auto durata = std::chrono::steady_clock::now() - inizio;
  // The file busy, held by another program: no user holds the data.
  EXPECT_EQ(desc.rfind("Il database della ditta è occupato da un altro programma", 0), 0u) << desc;
  EXPECT_EQ(desc.find("utente"), std::string::npos) << desc;
  EXPECT_GE(durata, std::chrono::milliseconds(150));
  // the wait of 200 ms, then a margin as long as a busy machine makes it
  const double ms = std::chrono::duration_cast<std::chrono::milliseconds>(durata).count();
  EXPECT_LT(ms, 200 + 2800 * carico.Dilatazione());

  EXPECT_EQ(NumeroErrore([&] { b->IniziaTransazione(); }), dati::ErrBloccato);
  EXPECT_EQ(b->LivelloTransazione(), 0);

  db->ConfermaTransazione();
  b->IniziaTransazione();
  b->Esegui("INSERT INTO t VALUES (3)");
  b->ConfermaTransazione();
  EXPECT_EQ(Conta("t"), 3);
}

TEST(MotoreSQLiteAttesa, GlobalWaitAppliesToNewConnections) {
  prova::CartellaTemp dir{"sqlite"};
  const int prima = dati::AttesaBloccoMs();
  EXPECT_EQ(prima, 10000);
  dati::ImpostaAttesaBloccoMs(321);
  auto c = dati::ApriSQLite(dir.Percorso("a.db"), true);
  dati::ImpostaAttesaBloccoMs(prima);
  EXPECT_EQ(dati::AttesaBloccoMs(*c), 321);
}

// ---------------------------------------------------------------- the log file

// DDT-sized saves (ten lines and their print, some quarter of a megabyte
// each) while a list of the program stands open on its first rows, on a
// connection of its own as the list window's, and another on the writer's:
// the -wal file stays bounded instead of growing by every save, the lists
// still give the rows of the moment they opened, and leaving the company
// cuts the file to nothing even while another user keeps it open.
TEST_F(MotoreSQLite, TheLogFileStaysBoundedUnderOpenListsAndIsEmptiedOnClosing) {
  db->Esegui("CREATE TABLE Lista (k INTEGER PRIMARY KEY, v TEXT)");
  db->Esegui("CREATE TABLE Righe (k INTEGER PRIMARY KEY, doc INTEGER, dati BLOB)");
  db->IniziaTransazione();
  for (int k = 1; k <= 1000; ++k) db->Esegui("INSERT INTO Lista VALUES (?, ?)", {k, "ddt " + std::to_string(k)});
  db->ConfermaTransazione();
  auto lista = dati::ApriSQLite(file);
  auto altroUtente = dati::ApriSQLite(file);
  // Longer than a first block: both read on handles of their own.
  auto aperta = lista->ApriCursore("SELECT v FROM Lista ORDER BY k");
  auto propria = db->ApriCursore("SELECT k FROM Lista ORDER BY k DESC");
  std::vector<std::vector<Variant>> righeLista, righePropria;
  aperta->Leggi(20, righeLista);
  propria->Leggi(300, righePropria);
  ASSERT_FALSE(aperta->Finito());
  ASSERT_FALSE(propria->Finito());

  auto wal = [&] {
    std::error_code ec;
    const auto n = std::filesystem::file_size(file + "-wal", ec);
    return ec ? std::uintmax_t{0} : n;
  };
  std::uintmax_t massimo = 0;
  for (int doc = 1; doc <= 60; ++doc) {
    db->IniziaTransazione();
    for (int riga = 1; riga <= 10; ++riga)
      db->Esegui("INSERT INTO Righe VALUES (?, ?, randomblob(24000))", {doc * 100 + riga, doc});
    db->Esegui("UPDATE Lista SET v = 'stampato' WHERE k = ?", {doc});
    db->ConfermaTransazione();
    massimo = std::max(massimo, wal());
  }
  EXPECT_EQ(Conta("Righe"), 600);
  EXPECT_LE(massimo, std::uintmax_t{6} << 20) << "60 saves of 0.25 MB: the -wal file grew with each";
  // Writes that stand alone, under a list opened since.
  auto dopo = lista->ApriCursore("SELECT k FROM Lista ORDER BY k");
  std::vector<std::vector<Variant>> righeDopo;
  dopo->Leggi(10, righeDopo);
  massimo = 0;
  for (int doc = 61; doc <= 120; ++doc) {
    db->Esegui("INSERT INTO Righe VALUES (?, ?, randomblob(240000))", {doc * 100, doc});
    massimo = std::max(massimo, wal());
  }
  EXPECT_LE(massimo, std::uintmax_t{6} << 20) << "60 writes of 0.25 MB standing alone";
  while (!dopo->Finito()) dopo->Leggi(100, righeDopo);
  EXPECT_EQ(righeDopo.size(), 1000u);
  dopo.reset();

  // The rows of the moment each list opened, also read again from the first.
  while (!aperta->Finito()) aperta->Leggi(100, righeLista);
  ASSERT_EQ(righeLista.size(), 1000u);
  EXPECT_EQ(righeLista.front().at(0), Variant("ddt 1"));
  EXPECT_EQ(righeLista.at(59).at(0), Variant("ddt 60"));
  ASSERT_TRUE(aperta->Riavvolgi());
  std::vector<std::vector<Variant>> ancora;
  while (!aperta->Finito()) aperta->Leggi(100, ancora);
  EXPECT_EQ(ancora, righeLista);
  while (!propria->Finito()) propria->Leggi(100, righePropria);
  ASSERT_EQ(righePropria.size(), 1000u);
  EXPECT_EQ(righePropria.at(300).at(0), Variant(700));

  aperta.reset();
  propria.reset();
  lista.reset();
  db.reset();
  EXPECT_EQ(wal(), 0u) << "the company left while another user keeps it open";
  EXPECT_EQ(altroUtente->Interroga("SELECT COUNT(*) FROM Righe").righe.at(0).at(0), Variant(660));
}

// ---------------------------------------------------------------- the log file of an idle company

namespace {

using namespace std::chrono_literals;

// The idle care as the event loop runs it, on a clock stepped by hand: one
// call each second of the fake time.
class WalInattivo : public MotoreSQLite {
 protected:
  std::chrono::steady_clock::time_point ora = std::chrono::steady_clock::now();

  void SetUp() override {
    dati::ImpostaOrologioWal([this] { return ora; });
    db->Esegui("CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB)");
  }
  void TearDown() override { dati::ImpostaOrologioWal(nullptr); }

  // The real time the calls took.
  std::chrono::steady_clock::duration Lascia(std::chrono::seconds durata) {
    const auto inizio = std::chrono::steady_clock::now();
    for (auto s = 0s; s < durata; s += 1s) {
      ora += 1s;
      dati::SvuotaWalInattivi();
    }
    return std::chrono::steady_clock::now() - inizio;
  }
  std::uintmax_t Dimensione(const std::string& nome) const {
    std::error_code ec;
    const auto n = std::filesystem::file_size(nome, ec);
    return ec ? std::uintmax_t{0} : n;
  }
  std::uintmax_t Wal() const { return Dimensione(file + "-wal"); }
  // Saves standing alone, well under the bound a write keeps the file to.
  void Scrivi(int quante) {
    for (int i = 0; i < quante; ++i) db->Esegui("INSERT INTO t (v) VALUES (randomblob(20000))");
  }
  // Another program's handle on the file (not one of the data layer).
  struct Handle {
    sqlite3* h = nullptr;
    explicit Handle(const std::string& file) { sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr); }
    ~Handle() { sqlite3_close_v2(h); }
    int Esegui(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
  };
};

}  // namespace

// A reader of another program holds the file, and a list of this one stands
// open on its first rows: once nobody writes and the program does not use
// the company, the -wal file is cut as soon as the reader has gone, never
// waiting for it meanwhile, and the list still gives the rows of its moment.
TEST_F(WalInattivo, AnIdleCompanysLogIsCutOnceItsLastReaderHasGone) {
  db->IniziaTransazione();
  for (int k = 1; k <= 1000; ++k) db->Esegui("INSERT INTO t VALUES (?, 'prima')", {k});
  db->ConfermaTransazione();
  auto lista = dati::ApriSQLite(file);
  auto aperta = lista->ApriCursore("SELECT k, v FROM t ORDER BY k");
  std::vector<std::vector<Variant>> righe;
  aperta->Leggi(20, righe);
  ASSERT_FALSE(aperta->Finito());
  Handle lettore(file);
  ASSERT_EQ(lettore.Esegui("BEGIN; SELECT count(*) FROM t"), SQLITE_OK);

  db->Esegui("UPDATE t SET v = 'dopo'");
  Scrivi(20);
  const auto cresciuto = Wal();
  ASSERT_GT(cresciuto, 400000u);
  EXPECT_LT(Lascia(dati::kWalInattivo + 4 * dati::kWalRiprova), 2s) << "a busy file is never waited for";
  EXPECT_GE(Wal(), cresciuto) << "cut under a reader's snapshot";

  ASSERT_EQ(lettore.Esegui("COMMIT"), SQLITE_OK);
  Lascia(dati::kWalRiprova);
  EXPECT_EQ(Wal(), 0u);
  while (!aperta->Finito()) aperta->Leggi(100, righe);
  ASSERT_EQ(righe.size(), 1000u);
  EXPECT_EQ(righe.back(), (std::vector<Variant>{1000, "prima"}));
  EXPECT_EQ(Conta("t WHERE v = 'dopo'"), 1000);
  EXPECT_EQ(Conta("t"), 1020);
}

// The file stays as it is for kWalInattivo after the company's last use,
// whatever the use, and is cut within two looks more.
TEST_F(WalInattivo, EveryUseOfTheCompanyPutsTheCutOff) {
  db->IniziaTransazione();
  for (int k = 1; k <= 1000; ++k) db->Esegui("INSERT INTO t VALUES (?, 'x')", {k});
  db->ConfermaTransazione();
  auto lista = dati::ApriSQLite(file);
  Handle altro(file);
  struct Caso {
    const char* uso;
    std::function<void()> fai;
  };
  std::unique_ptr<dati::Cursore> aperta;
  std::vector<std::vector<Variant>> righe;
  const std::vector<Caso> casi = {
      {"a read", [&] { Conta("t"); }},
      {"a list opened", [&] { aperta = lista->ApriCursore("SELECT k FROM t ORDER BY k"); }},
      {"the rows of an open list", [&] { aperta->Leggi(10, righe); }},
      {"a transaction given up", [&] {
         db->IniziaTransazione();
         db->AnnullaTransazione();
       }},
      {"a save of another program", [&] { ASSERT_EQ(altro.Esegui("INSERT INTO t (v) VALUES ('altro')"), SQLITE_OK); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.uso);
    Scrivi(5);
    Lascia(dati::kWalInattivo - 10s);
    ASSERT_GT(Wal(), 0u);
    c.fai();
    Lascia(dati::kWalInattivo);
    EXPECT_GT(Wal(), 0u) << "cut before the company was left for the whole time";
    Lascia(dati::kWalRiprova);
    EXPECT_EQ(Wal(), 0u);
  }
}

// A user's transaction, on the connection that writes or on another of
// the company's: neither the -wal file nor the database is touched, for as
// long as it stays open.
TEST_F(WalInattivo, NothingIsDoneWhileATransactionIsOpen) {
  auto altra = dati::ApriSQLite(file);
  for (dati::Connessione* aperta : {db.get(), altra.get()}) {
    SCOPED_TRACE(aperta == db.get() ? "the writer's" : "another connection's");
    Scrivi(5);
    aperta->IniziaTransazione();
    aperta->Esegui("INSERT INTO t (v) VALUES ('in corso')");
    const auto wal = Wal();
    const auto dimensione = Dimensione(file);
    const auto scritto = std::filesystem::last_write_time(file);
    Lascia(4 * dati::kWalInattivo);
    EXPECT_EQ(Wal(), wal);
    EXPECT_EQ(Dimensione(file), dimensione);
    EXPECT_EQ(std::filesystem::last_write_time(file), scritto) << "pages put into the database";
    aperta->ConfermaTransazione();
    Lascia(dati::kWalInattivo + 2 * dati::kWalRiprova);
    EXPECT_EQ(Wal(), 0u);
  }
}

// Another process writing the company, its transaction open: never waited
// for; its save seen as a use, and the file cut once it has been left.
TEST_F(WalInattivo, AnotherProcessWritingIsNeverWaitedFor) {
  Scrivi(10);
  int pronto[2], vai[2];
  ASSERT_EQ(pipe(pronto), 0);
  ASSERT_EQ(pipe(vai), 0);
  const pid_t p = prova::Figlio([&] {
    close(pronto[0]);
    close(vai[1]);
    sqlite3* h = nullptr;
    // Never closed: the end of the process puts nothing into the database.
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(h, "BEGIN IMMEDIATE; INSERT INTO t (v) VALUES (randomblob(20000))", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
      return 1;
    prova::Manda(pronto[1]);
    if (!prova::Ricevi(vai[0], 60)) return 2;
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
    prova::Manda(pronto[1]);
    return prova::Ricevi(vai[0], 60) ? 0 : 4;
  });
  close(pronto[1]);
  close(vai[0]);
  ASSERT_TRUE(prova::Ricevi(pronto[0], 30));
  EXPECT_LT(Lascia(dati::kWalInattivo + 6 * dati::kWalRiprova), 2s);
  EXPECT_GT(Wal(), 0u);
  prova::Manda(vai[1]);
  ASSERT_TRUE(prova::Ricevi(pronto[0], 30));
  Lascia(dati::kWalInattivo);
  EXPECT_GT(Wal(), 0u) << "cut before the other program's save had been left for the whole time";
  Lascia(dati::kWalRiprova);
  EXPECT_EQ(Wal(), 0u);
  prova::Manda(vai[1]);
  EXPECT_EQ(prova::Attendi(p), 0);
  close(pronto[0]);
  close(vai[1]);
  EXPECT_EQ(Conta("t"), 11);
}

namespace {

// The rows SQLite produces on every handle opened from here on: a list's
// reading handles included, whatever reads them (the program's calls, or a
// list read out whole under its caller).
long gRigheProdotte = 0;
int ContaRiga(unsigned, void*, void*, void*) {
  ++gRigheProdotte;
  return 0;
}
int ContaRigheDelHandle(sqlite3* h, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(h, SQLITE_TRACE_ROW, ContaRiga, nullptr);
  return SQLITE_OK;
}

class WalTrattenuto : public WalInattivo {
 protected:
  void SetUp() override {
    WalInattivo::SetUp();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(ContaRigheDelHandle));
  }
  void TearDown() override {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(ContaRigheDelHandle));
    WalInattivo::TearDown();
  }
};

}  // namespace

// The -wal file past its bound while a reader of another program holds a
// snapshot of the company, and this program saving line after line with
// its list opened again on its first rows after each save, as the line
// window does: the list is read out whole once for that reader, not at
// every save (each save read the whole list again, for a cut the reader
// refused every time); once the reader has gone, the next save cuts the
// file, reading out the list that holds it then.
TEST_F(WalTrattenuto, AReaderElsewhereCostsTheOpenListsOneReadingOutNotOneASave) {
  constexpr long kRighe = 2000;
  db->IniziaTransazione();
  for (long k = 1; k <= kRighe; ++k) db->Esegui("INSERT INTO t VALUES (?, 'riga')", {k});
  db->ConfermaTransazione();
  auto lista = dati::ApriSQLite(file);
  std::unique_ptr<dati::Cursore> aperta;
  std::vector<std::vector<Variant>> righe;
  auto apri = [&] {
    aperta.reset();
    aperta = lista->ApriCursore("SELECT k, v FROM t WHERE k <= " + std::to_string(kRighe) + " ORDER BY k");
    righe.clear();
    aperta->Leggi(20, righe);
    ASSERT_FALSE(aperta->Finito());
  };
  apri();  // its reading handle opened, the schema read
  gRigheProdotte = 0;
  apri();
  const long perApertura = gRigheProdotte;
  ASSERT_LT(perApertura, kRighe / 10);

  Handle lettore(file);
  ASSERT_EQ(lettore.Esegui("BEGIN; SELECT count(*) FROM t"), SQLITE_OK);
  for (long i = 1; i <= 16; ++i) db->Esegui("INSERT INTO t VALUES (?, randomblob(300000))", {kRighe + i});
  ASSERT_GT(Wal(), std::uintmax_t{4} << 20);

  constexpr long kSalvataggi = 20;
  gRigheProdotte = 0;
  for (long i = 1; i <= kSalvataggi; ++i) {
    apri();
    db->Esegui("UPDATE t SET v = 'salvata' WHERE k = ?", {i});
  }
  EXPECT_LE(gRigheProdotte, kSalvataggi * perApertura + kRighe)
      << kSalvataggi << " saves under another program's snapshot read the open list out "
      << (gRigheProdotte - kSalvataggi * perApertura) / kRighe << " times";
  EXPECT_GT(Wal(), std::uintmax_t{4} << 20) << "cut under a reader's snapshot";

  ASSERT_EQ(lettore.Esegui("COMMIT"), SQLITE_OK);
  apri();
  db->Esegui("UPDATE t SET v = 'salvata' WHERE k = ?", {kSalvataggi + 1});
  EXPECT_EQ(Wal(), 0u) << "the save after the reader had gone";
  // The list gives the rows of the moment it opened.
  while (!aperta->Finito()) aperta->Leggi(500, righe);
  ASSERT_EQ(righe.size(), static_cast<size_t>(kRighe));
  EXPECT_EQ(righe.at(kSalvataggi - 1), (std::vector<Variant>{kSalvataggi, "salvata"}));
  EXPECT_EQ(righe.at(kSalvataggi), (std::vector<Variant>{kSalvataggi + 1, "riga"}));
  EXPECT_EQ(Conta("t WHERE v = 'salvata'"), kSalvataggi + 1);
}

// ---------------------------------------------------------------- catalog

TEST_F(MotoreSQLite, CatalogReadsDeclaredTypesKeysAndUniqueIndexes) {
  db->Esegui(
      "CREATE TABLE Righe (Ditta VARCHAR(5) COLLATE NOCASE NOT NULL, Numero INTEGER NOT NULL, "
      "Riga SMALLINT NOT NULL, Codice VARCHAR(20) COLLATE NOCASE, Note TEXT COLLATE NOCASE, "
      "Tipo TINYINT, Qta DOUBLE, Prezzo CURRENCY, Data DATETIME, Evasa BIT, "
      "Extra NUMERIC(19,4), Sinonimo BOOLEAN, Vario, "
      "PRIMARY KEY (Ditta, Numero, Riga), UNIQUE (Codice, Data))");
  db->Esegui("CREATE UNIQUE INDEX ix_note ON Righe (Ditta, Note)");
  db->Esegui("CREATE INDEX ix_qta ON Righe (Qta)");
  db->Esegui("CREATE TABLE Contatori (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(10))");
  db->Esegui("INSERT INTO Contatori (Nome) VALUES ('x')");  // creates sqlite_sequence

  const dati::Catalogo& cat = db->LeggiCatalogo();
  auto nomi = cat.NomiTabelle();
  std::sort(nomi.begin(), nomi.end());
  EXPECT_EQ(nomi, (std::vector<std::string>{"Contatori", "Righe"}));

  const dati::TabellaCat* t = cat.Tabella("righe");
  ASSERT_NE(t, nullptr);
  struct Atteso {
    const char* nome;
    TipoCampo tipo;
    int lunghezza;
    bool obbligatoria;
  };
  const Atteso attesi[] = {
      {"Ditta", TipoCampo::Testo, 5, true},     {"Numero", TipoCampo::Lungo, 0, true},
      {"Riga", TipoCampo::Intero, 0, true},     {"Codice", TipoCampo::Testo, 20, false},
      {"Note", TipoCampo::Memo, 0, false},      {"Tipo", TipoCampo::Byte, 0, false},
      {"Qta", TipoCampo::Doppio, 0, false},     {"Prezzo", TipoCampo::Importo, 0, false},
      {"Data", TipoCampo::Data, 0, false},      {"Evasa", TipoCampo::SiNo, 0, false},
      {"Extra", TipoCampo::Importo, 0, false},  {"Sinonimo", TipoCampo::SiNo, 0, false},
      {"Vario", TipoCampo::Ignoto, 0, false},
  };
  ASSERT_EQ(t->colonne.size(), std::size(attesi));
  for (size_t i = 0; i < std::size(attesi); ++i) {
    const auto& c = t->colonne[i];
    EXPECT_EQ(c.nome, attesi[i].nome);
    EXPECT_EQ(c.tipo, attesi[i].tipo) << c.nome;
    EXPECT_EQ(c.lunghezza, attesi[i].lunghezza) << c.nome;
    EXPECT_EQ(c.obbligatoria, attesi[i].obbligatoria) << c.nome;
    EXPECT_FALSE(c.autoincremento) << c.nome;
  }
  EXPECT_EQ(t->chiave, (std::vector<std::string>{"Ditta", "Numero", "Riga"}));
  auto uniche = t->uniche;
  std::sort(uniche.begin(), uniche.end());
  EXPECT_EQ(uniche, (std::vector<std::vector<std::string>>{{"Codice", "Data"}, {"Ditta", "Note"}}));
  EXPECT_EQ(t->Colonna("PREZZO"), 7);

  const dati::TabellaCat* k = cat.Tabella("Contatori");
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(k->colonne.at(0).autoincremento);
  EXPECT_EQ(k->chiave, (std::vector<std::string>{"Id"}));
  EXPECT_TRUE(k->uniche.empty());

  // Held until asked to read again.
  db->Esegui("CREATE TABLE Nuova (a INTEGER)");
  EXPECT_EQ(&db->LeggiCatalogo(), &cat);
  EXPECT_EQ(cat.Tabella("Nuova"), nullptr);
  db->AzzeraCatalogo();
  EXPECT_NE(db->LeggiCatalogo().Tabella("nuova"), nullptr);
}

// ---------------------------------------------------------------- speed
