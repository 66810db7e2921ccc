/*
 * Runs Access-style SQL and DAO-like recordsets against real SQLite files in temporary folders.
 * GestDatabase opens files and executes statements under a connection key; GestRecordset opens a
 * query on that key and returns a second key, which every later read, move or write must pass
 * until ChiudiRecordset ends it. A write goes through ModificaRecord or NuovoRecord, then
 * ScriviCampo, then SalvaRecord. The workspace transaction functions take no key and act on the
 * open connections together. Most expected values are counted from the few rows the shared fixture
 * inserts, so changing a seed row can shift several tests.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "support/CartellaTemp.h"
#include "support/Errori.h"

using namespace dati;
using vb::Variant;

namespace {

// Builds a small company before each test: two customers, three documents and three document
// lines. Tests may change or delete these rows freely, since the next one starts from a new file.
class DatiSQLite : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    Connessione& m = db_.Motore(conn_);
    // The tables are created straight on the engine, in SQLite's own syntax. COLLATE NOCASE makes
    // key comparisons and joins ignore letter case, and the declared types decide the kind a field
    // reads back as, such as CURRENCY for Totale.
    m.Esegui("CREATE TABLE Clienti (Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
             "Descrizione VARCHAR(50) COLLATE NOCASE, Fido CURRENCY, DataIns DATETIME, Attivo BIT)");
    m.Esegui("CREATE TABLE DdtTest (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, Cliente VARCHAR(10) COLLATE NOCASE, "
             "Stato VARCHAR(1) COLLATE NOCASE, Totale CURRENCY, DataDoc DATETIME, PRIMARY KEY (Anno, NumRif))");
    m.Esegui("CREATE TABLE DdtDett (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet SMALLINT NOT NULL, "
             "Articolo VARCHAR(20) COLLATE NOCASE, Qta DOUBLE, ValTotale CURRENCY, PRIMARY KEY (Anno, NumRif, RigDet))");
    // The tables were made directly on the engine, so the catalogue is reset before the dialect
    // statements below use them.
    m.AzzeraCatalogo();
    db_.EseguiSql(conn_, "Insert into Clienti (Codice, Descrizione, Fido, DataIns, Attivo) Values ('C1', 'Rossi Srl', 1000.5, #2026-01-15#, True)");
    // C2 carries the cases C1 does not: a Null Fido, no DataIns, and accented letters for the
    // Like, ucase and mid checks.
    db_.EseguiSql(conn_, "Insert into Clienti (Codice, Descrizione, Fido, Attivo) Values ('C2', 'Città è Bella', Null, False)");
    // The three customers differ on purpose: C1 matches exactly, c2 matches only when case is
    // ignored, and X9 has no customer row, so an outer join yields Null for it.
    db_.EseguiSql(conn_, "Insert into DdtTest Values (2026, 1, 'C1', '', 12.34, #2026-12-10#)");
    db_.EseguiSql(conn_, "Insert into DdtTest Values (2026, 2, 'c2', 'S', 0.1, #2026-12-11#)");
    db_.EseguiSql(conn_, "Insert into DdtTest Values (2026, 3, 'X9', 'E', 5, #2026-12-12#)");
    // Document 1 has two lines, document 2 has one and document 3 none; the Not Exists case and
    // the affected-row counts depend on this spread.
    db_.EseguiSql(conn_, "Insert into DdtDett Values (2026, 1, 1, 'A', 2, 10)");
    db_.EseguiSql(conn_, "Insert into DdtDett Values (2026, 1, 2, 'B', 1.5, 2.34)");
    db_.EseguiSql(conn_, "Insert into DdtDett Values (2026, 2, 1, 'A', 1, 0.1)");
  }

  prova::CartellaTemp dir_{"dati"};
  GestDatabase db_;
  std::string conn_;
  GestRecordset rs_;
};

}  // namespace

TEST_F(DatiSQLite, ReadsFieldsByAnyNameAndKeepsOrHidesNull) {
  EXPECT_FALSE(db_.LeggiVar("DbTipoSql:" + conn_).ToBool());
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select DdtTest.*, C.Descrizione, C.Fido as FidoCli from DdtTest "
                                                    "left join Clienti as C on DdtTest.Cliente = C.Codice order by NumRif");
  EXPECT_EQ(rs_.NumRecord(k), 3);
  EXPECT_FALSE(rs_.NessunRecord(k));
  // A field answers to its bare name, to table and name, to the query's alias and to the real
  // table name behind that alias, in any letter case.
  EXPECT_EQ(rs_.LeggiCampo(k, "numrif").ToLong(), 1);
  EXPECT_EQ(rs_.LeggiCampo(k, "DDTTEST.NUMRIF").ToLong(), 1);
  EXPECT_EQ(rs_.LeggiCampo(k, "c.descrizione").ToString(), "Rossi Srl");
  EXPECT_EQ(rs_.LeggiCampo(k, "Clienti.Descrizione").ToString(), "Rossi Srl");
  EXPECT_EQ(rs_.LeggiCampo(k, "FidoCli").ToCurrency(), vb::Currency::FromText("1000,5"));
  EXPECT_EQ(rs_.LeggiCampo(k, "Totale").VarType(), vb::vbCurrency);
  EXPECT_EQ(rs_.LeggiCampo(k, "DataDoc").ToDate().ToDateText(), "10/12/2026");
  rs_.ProssimoRec(k);  // "c2" joins "C2": keys ignore letter case
  EXPECT_EQ(rs_.LeggiCampo(k, "Descrizione").ToString(), "Città è Bella");
  // The same Null reads three ways: kept by LeggiCampoNull, as empty text by LeggiCampo, and as 0
  // when LeggiCampo is given a numeric type.
  EXPECT_TRUE(rs_.LeggiCampoNull(k, "FidoCli").IsNull());
  EXPECT_EQ(rs_.LeggiCampo(k, "FidoCli").ToString(), "");
  EXPECT_EQ(rs_.LeggiCampo(k, "FidoCli", vb::vbCurrency).ToDouble(), 0);
  rs_.ProssimoRec(k);  // no customer X9: the outer join's Null reads as empty
  EXPECT_EQ(rs_.LeggiCampo(k, "Descrizione").ToString(), "");
  // Positions start at 0, so the third row is 2.
  EXPECT_EQ(rs_.PosRecord(k), 2);
  rs_.ProssimoRec(k);
  // Stepping off the last row is allowed and sets FineRec; only a further step raises the error.
  EXPECT_TRUE(rs_.FineRec(k));
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.ProssimoRec(k); }), ErrNessunRecordCorrente);
  // A column the query does not hold: "" or 0 from LeggiCampo, 3265 from
  // LeggiCampoNull; off the rows, the missing row comes first.
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.LeggiCampo(k, "Inesistente"); }), ErrNessunRecordCorrente);
  rs_.PrimoRec(k);
  EXPECT_EQ(rs_.LeggiCampo(k, "Inesistente").ToString(), "");
  EXPECT_EQ(rs_.LeggiCampo(k, "DdtSpese.CassaPrev", vb::vbDouble).ToDouble(), 0);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.LeggiCampoNull(k, "Inesistente"); }), ErrElementoNonTrovato);
  // Positions by number, as the restore walks its rows.
  rs_.VaiARec(k, 2);
  // With three rows this answers 2, where NumRecord answered 3. Position 3 is refused just below
  // because valid positions run from 0 to 2.
  EXPECT_EQ(rs_.NumRecordTot(k), 2);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.VaiARec(k, 3); }), ErrArgomentoNonValido);
  rs_.PrimoRec(k);
  // InizioRec is true before the first row, not on it, so standing on row 0 gives false.
  EXPECT_TRUE(rs_.InizioRec(k) == false);
  rs_.UltimoRec(k);
  EXPECT_EQ(rs_.LeggiCampo(k, "NumRif").ToLong(), 3);
  // The utility object counts a recordset's rows too; the database of a
  // key answers which tables it holds.
  EXPECT_EQ(vb::FunzioniComuni::Istanza().NumRecord(rs_.RecordsetDao(k)), rs_.NumRecord(k));
  // Catalogue lookups ignore letter case and give a null pointer for a table that does not exist.
  EXPECT_NE(db_.EseguiSqlDb(conn_).LeggiCatalogo().Tabella("ddttest"), nullptr);
  EXPECT_EQ(db_.EseguiSqlDb(conn_).LeggiCatalogo().Tabella("Manca"), nullptr);
  rs_.ChiudiRecordset(k);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.NumRecord(k); }), ErrOggettoNonValido);
}

TEST_F(DatiSQLite, AggregateOverNoRowsGivesOneNullRow) {
  // An aggregate without Group By returns one row even when nothing matches, and its Sum and Max
  // are Null. The unnamed max column gets the Access-style name MaxOfRigDet.
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select Sum(Qta) as Tot, max(RigDet) from DdtDett where Anno = 1999");
  EXPECT_EQ(rs_.NumRecord(k), 1);
  EXPECT_TRUE(rs_.LeggiCampoNull(k, "Tot").IsNull());
  EXPECT_TRUE(rs_.LeggiCampoNull(k, "MaxOfRigDet").IsNull());
  k = rs_.ApriRecordset(db_, conn_, k, "Select * from DdtDett where Anno = 1999");
  // The same filter without an aggregate gives no rows at all, and then both ends are true at
  // once.
  EXPECT_TRUE(rs_.NessunRecord(k));
  EXPECT_TRUE(rs_.FineRec(k));
  EXPECT_TRUE(rs_.InizioRec(k));
}

TEST_F(DatiSQLite, UpdatableRecordsetWritesByKey) {
  // Without kAggiornabile the recordset is read-only, as the last check of this test shows. The
  // query selects all three key columns of DdtDett, which a write by key needs.
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select * from DdtDett where Anno = 2026 and NumRif = 1 order by RigDet", dati::kAggiornabile);
  rs_.NuovoRecord(k);
  rs_.ScriviCampo(k, "Anno", 2026);
  rs_.ScriviCampo(k, "NumRif", 1);
  rs_.ScriviCampo(k, "RigDet", "3");
  rs_.ScriviCampo(k, "Articolo", "C");
  // Text is converted to the column's type by Italian rules: the point groups thousands and the
  // comma marks decimals, so this is 1234.5.
  rs_.ScriviCampo(k, "ValTotale", "1.234,5");
  EXPECT_EQ(rs_.LeggiCampo(k, "ValTotale").ToCurrency(), vb::Currency::FromText("1234,5"));  // read after write
  rs_.SalvaRecord(k);
  rs_.VaiUltimoMod(k);
  EXPECT_EQ(rs_.LeggiCampo(k, "RigDet").ToLong(), 3);
  EXPECT_EQ(rs_.NumRecord(k), 3);

  // The same key again: duplicate, nothing written.
  rs_.NuovoRecord(k);
  rs_.ScriviCampo(k, "Anno", 2026);
  rs_.ScriviCampo(k, "NumRif", 1);
  rs_.ScriviCampo(k, "RigDet", 3);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.SalvaRecord(k); }), ErrChiaveDuplicata);
  rs_.ChiudiRecordset(k);  // drops the pending row

  k = rs_.ApriRecordset(db_, conn_, "", "Select * from DdtDett where Anno = 2026 and NumRif = 1 order by RigDet",
      dati::kAggiornabile);
  // Reading again from the database shows that the first insert was stored and the refused
  // duplicate left nothing behind.
  EXPECT_EQ(rs_.NumRecord(k), 3);
  rs_.ModificaRecord(k);
  rs_.ScriviCampo(k, "Qta", 7);
  rs_.SalvaRecord(k);
  rs_.ProssimoRec(k);
  rs_.CancellaRecord(k);
  EXPECT_TRUE(rs_.NessunRecord(k));  // the deleted row is no current row
  rs_.ProssimoRec(k);
  EXPECT_EQ(rs_.LeggiCampo(k, "Articolo").ToString(), "C");
  rs_.ChiudiRecordset(k);

  k = rs_.ApriRecordset(db_, conn_, "", "Select RigDet, Qta, ValTotale from DdtDett where NumRif = 1 order by RigDet");
  EXPECT_EQ(rs_.NumRecord(k), 2);
  EXPECT_EQ(rs_.LeggiCampo(k, "Qta").ToDouble(), 7);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.ModificaRecord(k); }), ErrNonAggiornabile);
}

TEST_F(DatiSQLite, RowChangedByAnotherUserIsRefused) {
  GestDatabase altro;
  // A second GestDatabase on the same file has its own connection and plays the other user.
  std::string c2 = altro.ApriDatabase(dir_.Percorso("ditta.db"));
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select * from DdtTest where NumRif = 1", dati::kAggiornabile);
  // The change must come after the recordset above has read the row, otherwise there would be no
  // difference for SalvaRecord to find.
  altro.EseguiSql(c2, "Update DdtTest set Stato = 'S' where NumRif = 1");
  rs_.ModificaRecord(k);
  rs_.ScriviCampo(k, "Totale", 99);
  // The other user changed Stato and this edit touches only Totale, yet the save is refused: a
  // conflict does not need both to write the same field.
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.SalvaRecord(k); }), ErrRigaCambiata);
  GestRecordset rs2;
  std::string k2 = rs2.ApriRecordset(altro, c2, "", "Select Totale, Stato from DdtTest where NumRif = 1");
  // Totale is still the seeded 12.34 and Stato holds the other user's value, so the refused save
  // wrote nothing.
  EXPECT_EQ(rs2.LeggiCampo(k2, "Totale").ToCurrency(), vb::Currency::FromText("12,34"));
  EXPECT_EQ(rs2.LeggiCampo(k2, "Stato").ToString(), "S");
}

TEST_F(DatiSQLite, JoinedRecordsetWritesOnlyTablesWithTheirKey) {
  // DdtDett.* brings the whole key of DdtDett, but DdtTest contributes only Stato. Its rows cannot
  // be identified from this result, so its field is not writable; Doppia is computed and belongs
  // to no table.
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select DdtDett.*, DdtTest.Stato, Qta * 2 as Doppia from DdtDett "
                                                    "inner join DdtTest on DdtDett.Anno = DdtTest.Anno and DdtDett.NumRif = DdtTest.NumRif "
                                                    "order by DdtDett.NumRif, RigDet", dati::kAggiornabile);
  rs_.ModificaRecord(k);
  rs_.ScriviCampo(k, "Qta", 3);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.ScriviCampo(k, "Stato", "E"); }), ErrCampoNonAggiornabile);
  EXPECT_EQ(prova::NumeroErrore([&] { rs_.ScriviCampo(k, "Doppia", 1); }), ErrCampoNonAggiornabile);
  // The two refused fields do not end the edit: the Qta set before them is still saved.
  rs_.SalvaRecord(k);
  EXPECT_EQ(rs_.LeggiCampo(k, "Qta").ToDouble(), 3);
}

TEST_F(DatiSQLite, ReopenWithConditionAndSearchInMemory) {
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select * from DdtTest order by NumRif", dati::kAggiornabile);
  // The search condition uses the SQL dialect too: text ignores letter case, so 's' finds the S of
  // document 2, whose date is exactly the lower limit.
  rs_.CercaPrimo(k, "Stato = 's' and DataDoc >= #2026-12-11#");
  EXPECT_FALSE(rs_.NonTrovato(k));
  EXPECT_EQ(rs_.LeggiCampo(k, "NumRif").ToLong(), 2);
  // The star is the Access wildcard, and 'x*' matches X9 in document 3.
  rs_.CercaPrimo(k, "Cliente like 'x*'");
  EXPECT_EQ(rs_.LeggiCampo(k, "NumRif").ToLong(), 3);
  rs_.CercaPrimo(k, "Totale > 1000");
  EXPECT_TRUE(rs_.NonTrovato(k));
  // The condition narrows the original query: document 1 has an empty Stato and drops out, leaving
  // 2 and 3.
  rs_.Riapri(k, "Stato <> ''");
  EXPECT_EQ(rs_.NumRecord(k), 2);
}

TEST_F(DatiSQLite, LegacyDialectRunsOnTheEngine) {
  // Each case reads one named column of the first row and compares it through Variant::Confronta,
  // where 0 means equal.
  struct Caso { const char* sql; const char* campo; Variant atteso; };
  // Worked results: & treats Null as empty text, so C1, a dash and 1 give C1-1; 2026 * 100 + 12
  // gives 202612. The accented cases need case folding beyond ASCII, which SQLite lacks by itself,
  // and mid must count characters, not bytes, to find è in seventh place.
  const Caso casi[] = {
      {"Select Cliente & '-' & Null & NumRif as K from DdtTest where NumRif = 1", "K", "C1-1"},
      {"Select iif(IsNull(Fido), 0, Fido) as F from Clienti where Codice = 'C2'", "F", 0},
      {"Select Nz(Fido, -1) as F from Clienti where Codice = 'c2'", "F", -1},
      {"Select Count(*) as N from Clienti where Descrizione like '*È*'", "N", 1},
      {"Select Count(*) as N from Clienti where ucase(Descrizione) = 'CITTÀ È BELLA'", "N", 1},
      {"Select top 1 NumRif from DdtTest order by NumRif desc", "NumRif", 3},
      {"Select Count(*) as N from Clienti where Attivo = True", "N", 1},
      {"Select year(DataDoc) * 100 + month(DataDoc) as YM from DdtTest where NumRif = 1", "YM", 202612},
      {"Select Count(*) as N from DdtTest where DataDoc between #12/10/2026# and #2026-12-11#", "N", 2},
      {"Select mid(Descrizione, 7, 1) as M from Clienti where Codice = 'C2'", "M", "è"},
      {"Select First(Articolo) as A from DdtDett where NumRif = 1", "A", "A"},
      {"Select Count(*) as N from DdtTest where Not Exists (select * from DdtDett where DdtDett.NumRif = DdtTest.NumRif)", "N", 1},
  };
  for (const auto& c : casi) {
    std::string k = rs_.ApriRecordset(db_, conn_, "", c.sql);
    EXPECT_EQ(Variant::Confronta(rs_.LeggiCampo(k, c.campo), c.atteso), 0)
        << c.sql << " -> " << rs_.LeggiCampo(k, c.campo).ToString();
    rs_.ChiudiRecordset(k);
  }
  // Joined update and delete.
  EXPECT_EQ(db_.EseguiSql(conn_, "Update DdtDett inner join DdtTest on DdtDett.NumRif = DdtTest.NumRif "
                                 "Set DdtDett.ValTotale = DdtTest.Totale where DdtTest.Stato = 'S'"), 1);
  EXPECT_EQ(db_.DbConnessione(conn_).RecordsAffected, 1);
  // Customer C1 owns document 1 with its two lines, so 2 go and the next statement finds 1 left.
  EXPECT_EQ(db_.EseguiSql(conn_, "DELETE DdtDett.* FROM DdtDett INNER JOIN DdtTest ON DdtDett.NumRif = DdtTest.NumRif "
                                 "WHERE DdtTest.Cliente = 'C1'"), 2);
  EXPECT_EQ(db_.EseguiSql(conn_, "Delete * from DdtDett"), 1);
  // A statement that cannot be parsed and a call to an unknown function raise different errors,
  // and callers can tell them apart.
  EXPECT_EQ(prova::NumeroErrore([&] { db_.EseguiSql(conn_, "Update DdtTest Set Stato = 'S' Where"); }), ErrSintassi);
  EXPECT_EQ(prova::NumeroErrore([&] { db_.EseguiSql(conn_, "Update DdtTest Set Stato = Pippo(1)"); }), ErrFunzioneSconosciuta);
}

TEST_F(DatiSQLite, RolledBackTransactionLeavesNothing) {
  IniziaTransWorkspace();
  db_.EseguiSql(conn_, "Insert into Clienti (Codice) Values ('T1')");
  // Transactions nest: confirming the inner one makes nothing permanent, so the outer rollback
  // removes T2 as well as T1 and the count returns to the two seeded customers.
  IniziaTransWorkspace();
  db_.EseguiSql(conn_, "Insert into Clienti (Codice) Values ('T2')");
  ConfermaTransWorkspace();
  AnnullaTransWorkspace();
  AnnullaTransWorkspace();  // after the end: nothing to undo, no error
  std::string k = rs_.ApriRecordset(db_, conn_, "", "Select Count(*) as N from Clienti");
  EXPECT_EQ(rs_.LeggiCampo(k, "N").ToLong(), 2);
}

// A commit refused on one connection rolls back the others still open, so
// none keeps its lock or commits these writes with a later transaction.
TEST(TransazioniWorkspace, ACommitRefusedOnOneConnectionLeavesNoOtherOpen) {
  prova::CartellaTemp dir("commitfallito");
  GestDatabase db;
  const std::string k1 = db.CreaDatabase(dir.Percorso("uno.db"));
  const std::string k2 = db.CreaDatabase(dir.Percorso("due.db"));
  auto& m1 = db.Motore(k1);
  // A deferred foreign key: the first connection's COMMIT is refused.
  m1.Esegui("PRAGMA foreign_keys=ON");
  m1.Esegui("CREATE TABLE Padri (Id INTEGER PRIMARY KEY)");
  m1.Esegui("CREATE TABLE Figli (Id INTEGER PRIMARY KEY, Padre INTEGER "
            "REFERENCES Padri(Id) DEFERRABLE INITIALLY DEFERRED)");
  // As in the fixture, the catalogue is reset after creating tables on the engine and before
  // running dialect statements.
  m1.AzzeraCatalogo();
  db.Motore(k2).Esegui("CREATE TABLE Note (Id INTEGER PRIMARY KEY, Testo VARCHAR(20))");
  db.Motore(k2).AzzeraCatalogo();

  IniziaTransWorkspace();
  // No parent 99 exists, but the deferred check lets the insert pass and fails only at COMMIT,
  // which is the moment this test needs.
  db.EseguiSql(k1, "Insert into Figli (Id, Padre) Values (1, 99)");
  db.EseguiSql(k2, "Insert into Note (Id, Testo) Values (1, 'x')");
  EXPECT_NE(prova::NumeroErrore([] { ConfermaTransWorkspace(); }), 0);
  // The workspace level and the level of both connections must all be back to 0; one left open
  // would keep the row written to Note pending.
  EXPECT_EQ(LivelloTransWorkspace(), 0);
  EXPECT_EQ(db.Motore(k1).LivelloTransazione(), 0);
  EXPECT_EQ(db.Motore(k2).LivelloTransazione(), 0);
  AnnullaTransWorkspace();  // the caller's handler: nothing left to undo

  // Nothing of the failed transaction stays, and a later one commits only
  // its own rows.
  IniziaTransWorkspace();
  db.EseguiSql(k2, "Insert into Note (Id, Testo) Values (2, 'y')");
  ConfermaTransWorkspace();
  GestRecordset rs;
  const std::string r = rs.ApriRecordset(db, k2, "", "Select Count(*) as N, Min(Id) as Primo from Note");
  // A surviving row 1 would make the count 2 and the minimum 1, so these two values show that only
  // the later transaction was stored.
  EXPECT_EQ(rs.LeggiCampo(r, "N").ToLong(), 1);
  EXPECT_EQ(rs.LeggiCampo(r, "Primo").ToLong(), 2);
  rs.ChiudiRecordset(r);
  const std::string f = rs.ApriRecordset(db, k1, "", "Select Count(*) as N from Figli");
  EXPECT_EQ(rs.LeggiCampo(f, "N").ToLong(), 0);
}

// Any text written through its SQL literal reads back unchanged; one
// holding a NUL is refused (as the server refuses it) and nothing is
// written.
TEST_F(DatiSQLite, SqlLiteralOfAnyTextRoundTrips) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  // A fixed seed with plain remainders gives the same texts on every run and platform, so the
  // round number printed on failure is enough to repeat it.
  std::mt19937 gen(20261210);
  // Pieces likely to upset a literal: quotes, comment marks, wildcards, line ends, a NUL, and
  // characters of two, three and four bytes in UTF-8.
  const std::vector<std::string> pezzi = {"'", "''", "\"", "\\", ";", "--", "/*", "*", "?", "%", "_",
                                          "#", "&", "[", "]", "\n", "\r\n", "\t", std::string(1, '\0'),
                                          "è", "€", "𝄞", "DROP TABLE Clienti", " ", "a", "Z", "0"};
  for (int i = 0; i < 300; ++i) {
    std::string s;
    // From 0 to 11 pieces, so empty text is tried too.
    int n = static_cast<int>(gen() % 12);
    for (int j = 0; j < n; ++j) {
      // One piece in four is a single ASCII character from 1 to 126; a NUL can therefore come only
      // from the list above.
      if (gen() % 4 == 0) s.push_back(static_cast<char>(1 + gen() % 126));
      else s += pezzi[gen() % pezzi.size()];
    }
    // Codice is the primary key, so the row of the previous round must go before F is inserted
    // again.
    db_.EseguiSql(conn_, "Delete * from Clienti where Codice = 'F'");
    const std::string scrivi =
        "Insert into Clienti (Codice, Descrizione) Values ('F', " + fc.ValoreSql(Variant(s), 8) + ")";
    const bool nul = s.find('\0') != std::string::npos;
    ASSERT_EQ(prova::NumeroErrore([&] { db_.EseguiSql(conn_, scrivi); }), nul ? static_cast<long>(ErrTipoDati) : 0L) << i;
    // The literal is used a second time in the condition, so it must compare equal to the stored
    // text as well as store it. When the insert was refused for a NUL, this query still runs and
    // finds no row.
    std::string k = rs_.ApriRecordset(db_, conn_, "", "Select Descrizione from Clienti where Codice = 'F' and Descrizione = " + fc.ValoreSql(Variant(s), 8));
    ASSERT_EQ(rs_.NumRecord(k), nul ? 0 : 1) << i;
    if (!nul) {
      ASSERT_EQ(rs_.LeggiCampo(k, "Descrizione").ToString(), s) << i;
    }
    rs_.ChiudiRecordset(k);
  }
}
