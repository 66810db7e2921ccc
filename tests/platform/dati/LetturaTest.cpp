// Recordsets read as the caller moves: the first rows of a large result
// come without the rest, and whatever the connection does meanwhile
// (writes, commits, rollbacks, other recordsets, other users) neither
// breaks the reading nor changes the rows it gives.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/RuntimeServer.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "support/Descrittori.h"
#include "support/DittaSuMotore.h"
#include "support/Errori.h"

using namespace dati;

namespace {

using prova::Motore;

constexpr long kRighe = 20000;

// The recordsets' window of rows at `righe` for one test, as it was after.
class FinestraDiProva {
 public:
  explicit FinestraDiProva(long righe) { ImpostaFinestraRighe(righe); }
  ~FinestraDiProva() { ImpostaFinestraRighe(prima_); }
  FinestraDiProva(const FinestraDiProva&) = delete;
  FinestraDiProva& operator=(const FinestraDiProva&) = delete;

 private:
  const long prima_ = FinestraRighe();
};

class Lettura : public prova::DittaSuMotore {
 protected:
  Lettura() : DittaSuMotore("lettura", false, prova::kSenzaTabelle) {}

  void SetUp() override {
    DittaSuMotore::SetUp();
    if (IsSkipped()) return;
    conn_ = Apri(db_);
    db_.EseguiSql(conn_, "CREATE TABLE Righe (Id INTEGER NOT NULL PRIMARY KEY, Gruppo INTEGER, Nota VARCHAR(30))",
                  64);
    if (GetParam() == Motore::Server)
      db_.EseguiSql(conn_,
                    "INSERT INTO righe SELECT g, g % 7, 'nota ' || g FROM generate_series(1, " +
                        std::to_string(kRighe) + ") g",
                    64);
    else
      db_.EseguiSql(conn_,
                    "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < " +
                        std::to_string(kRighe) + ") INSERT INTO Righe SELECT x, x % 7, 'nota ' || x FROM g",
                    64);
    db_.Motore(conn_).AzzeraCatalogo();
  }
  void TearDown() override {
    while (LivelloTransWorkspace() > 0) AnnullaTransWorkspace();
  }

  // A walk of the whole recordset from where it stands: the ids it gives,
  // each once and in order.
  long Cammina(GestRecordset& rs, const std::string& k, long dopo = 0) {
    long n = 0, ultimo = dopo;
    while (!rs.FineRec(k)) {
      const long id = rs.LeggiCampo(k, "Id").ToLong();
      EXPECT_GT(id, ultimo);
      ultimo = id;
      ++n;
      rs.ProssimoRec(k);
    }
    return n;
  }

  long Conta(const std::string& dove) {
    GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Count(*) as N from Righe where " + dove);
    return rs.LeggiCampo(k, "N").ToLong();
  }

  bool SQLite() const { return GetParam() == Motore::SQLite; }

  GestDatabase db_;
  std::string conn_;
};

}  // namespace

TEST_P(Lettura, FirstRowsComeWithoutTheRestAndEveryMoveStillWorks) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo, Nota from Righe order by Id");
  Recordset& r = rs.RecordsetDao(k);
  EXPECT_LE(r.RigheLette(), 256);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 1);
  for (int i = 0; i < 20; ++i) rs.ProssimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 21");
  EXPECT_EQ(rs.PosRecord(k), 20);
  EXPECT_LE(r.RigheLette(), 256);
  // The count is exact at once, counted in the reading's own snapshot
  // without handing the rows over.
  EXPECT_EQ(rs.NumRecord(k), kRighe);
  EXPECT_LE(r.RigheLette(), 256);
  const std::string segno = rs.RecordsetDao(k).Bookmark();
  rs.VaiARec(k, kRighe - 2);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe - 1);
  EXPECT_EQ(prova::NumeroErrore([&] { rs.VaiARec(k, kRighe); }), ErrArgomentoNonValido);
  rs.PrecedenteRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe - 2);
  // A bookmark this recordset did not hand out is refused with the legacy
  // error, and the current row stays.
  for (const std::string& cattivo : {segno + "x", " " + segno, "+" + segno, segno + " ", std::string(),
                                    std::string("99999999999999999999"), std::string("-1"), std::string("abc")})
    EXPECT_EQ(prova::NumeroErrore([&] { r.SetBookmark(cattivo); }), ErrSegnalibro) << "[" << cattivo << "]";
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe - 2);
  r.SetBookmark(segno);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 21);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe);
  EXPECT_EQ(r.RigheLette(), kRighe);
  rs.ProssimoRec(k);
  EXPECT_TRUE(rs.FineRec(k));
  EXPECT_EQ(prova::NumeroErrore([&] { rs.ProssimoRec(k); }), ErrNessunRecordCorrente);
  rs.PrimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 1);
  EXPECT_EQ(prova::NumeroErrore([&] { rs.PrecedenteRec(k); rs.PrecedenteRec(k); }), ErrNessunRecordCorrente);

  // A search reads only as far as it needs.
  const std::string k2 = rs.ApriRecordset(db_, conn_, "", "Select Id, Nota from Righe order by Id");
  rs.CercaPrimo(k2, "Nota = 'nota 300'");
  EXPECT_FALSE(rs.NonTrovato(k2));
  EXPECT_EQ(rs.PosRecord(k2), 299);
  EXPECT_LT(rs.RecordsetDao(k2).RigheLette(), 2000);
  rs.CercaProssimo(k2, "Nota = 'nota 300'");
  EXPECT_TRUE(rs.NonTrovato(k2));

  // Read again with a condition, after a partial reading.
  const std::string k3 = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo from Righe order by Id",
      dati::kAggiornabile);
  rs.ProssimoRec(k3);
  rs.Riapri(k3, "Gruppo = 3");
  EXPECT_EQ(rs.LeggiCampo(k3, "Id").ToLong(), 3);
  EXPECT_EQ(rs.NumRecord(k3), Conta("Gruppo = 3"));
}

// A reading handle is a connection of its own, which reads the whole
// schema as it opens: a result that ends within a first block takes none,
// and keeps the rows of the moment it opened all the same.
TEST_P(Lettura, AShortResultIsReadWithoutAHandleOfItsOwnAndKeepsItsRows) {
  if (!SQLite()) GTEST_SKIP() << "a server's readings are sessions, not files";
  const std::string file = dir_.Percorso("ditta.db");
  const int prima = prova::DescrittoriSu(file);
  ASSERT_GE(prima, 1);
  GestRecordset rs;
  const std::string breve = "Select Id, Nota from Righe where Id <= 10 order by Id";
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    const std::string k = rs.ApriRecordset(db_, conn_, "", breve);
    EXPECT_EQ(prova::DescrittoriSu(file), prima);
    db_.EseguiSql(conn_, "UPDATE Righe SET Nota = 'cambiata' WHERE Id = 5", 64);
    db_.EseguiSql(conn_, "INSERT INTO Righe (Id, Gruppo, Nota) VALUES (0, 0, 'nuova')", 64);
    EXPECT_EQ(Cammina(rs, k), 10);
    rs.PrimoRec(k);
    for (int i = 0; i < 4; ++i) rs.ProssimoRec(k);
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 5");
    db_.EseguiSql(conn_, "UPDATE Righe SET Nota = 'nota 5' WHERE Id = 5", 64);
    db_.EseguiSql(conn_, "DELETE FROM Righe WHERE Id = 0", 64);
  }
  // A long one reads on a handle of its own, first rows first; every
  // reading takes it from then on, without a handle more.
  for (const std::string& sql : {std::string("Select Id, Nota from Righe order by Id"), breve,
                                 std::string("Select Id, Nota from Righe order by Id desc")}) {
    SCOPED_TRACE(sql);
    const std::string k = rs.ApriRecordset(db_, conn_, "", sql);
    EXPECT_EQ(prova::DescrittoriSu(file), prima + 1);
    EXPECT_LE(rs.RecordsetDao(k).RigheLette(), 256);
    EXPECT_TRUE(rs.LeggiCampo(k, "Id").ToLong() == 1 || rs.LeggiCampo(k, "Id").ToLong() == kRighe);
    rs.ChiudiRecordset(k);
  }
}

TEST_P(Lettura, WritesCommitsAndRollbacksOfTheSameConnectionLeaveTheReadingWhole) {
  for (const bool conferma : {false, true}) {
    SCOPED_TRACE(conferma ? "commit" : "rollback");
    GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo from Righe order by Id");
    for (int i = 0; i < 10; ++i) rs.ProssimoRec(k);
    // Another recordset of the same connection, read in turns with it.
    const std::string altro =
        rs.ApriRecordset(db_, conn_, "", "Select Id from Righe where Gruppo = 1 order by Id desc");
    IniziaTransWorkspace();
    db_.EseguiSql(conn_, "Update Righe set Gruppo = -1 where Id > 5");
    db_.EseguiSql(conn_, "Delete from Righe where Id > " + std::to_string(kRighe / 2));
    db_.EseguiSql(conn_, "Insert into Righe (Id, Gruppo, Nota) Values (" + std::to_string(kRighe * 2) + ", 9, 'x')");
    for (int i = 0; i < 300; ++i) rs.ProssimoRec(k);
    EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 311 % 7);
    // Inside the transaction a new reading sees its writes.
    EXPECT_EQ(Conta("Gruppo = -1"), kRighe / 2 - 5);
    if (conferma) ConfermaTransWorkspace();
    else AnnullaTransWorkspace();
    long n = 0;
    while (!rs.FineRec(k) && !rs.FineRec(altro)) {
      EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), rs.LeggiCampo(k, "Id").ToLong() % 7);
      EXPECT_EQ(rs.LeggiCampo(altro, "Id").ToLong() % 7, 1);
      rs.ProssimoRec(k);
      rs.ProssimoRec(altro);
      ++n;
    }
    EXPECT_EQ(Cammina(rs, k, 310 + n), kRighe - 310 - n);
    EXPECT_EQ(rs.NumRecord(k), kRighe);  // the rows of the moment it opened
    EXPECT_EQ(Conta("Gruppo = -1"), conferma ? kRighe / 2 - 5 : 0);
    if (conferma) {
      // Put back for the other pass.
      db_.EseguiSql(conn_, "Delete from Righe");
      db_.EseguiSql(conn_,
                    SQLite() ? "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < " +
                                   std::to_string(kRighe) + ") INSERT INTO Righe SELECT x, x % 7, 'nota ' || x FROM g"
                             : "INSERT INTO righe SELECT g, g % 7, 'nota ' || g FROM generate_series(1, " +
                                   std::to_string(kRighe) + ") g",
                    64);
    }
  }
}

TEST_P(Lettura, OtherUsersWriteMeanwhileAndThisOneCanStillSave) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo from Righe order by Id");
  rs.ProssimoRec(k);
  {
    GestDatabase altro;
    const std::string c2 = Apri(altro);
    altro.EseguiSql(c2, "Update Righe set Gruppo = 100 where Id <= 5000");
    altro.EseguiSql(c2, "Delete from Righe where Id > 15000");
  }
  // A save of this user begins after the other's commit, with the reading
  // still open on the older rows.
  IniziaTransWorkspace();
  db_.EseguiSql(conn_, "Update Righe set Nota = 'mia' where Id = 3");
  ConfermaTransWorkspace();
  EXPECT_EQ(Conta("Nota = 'mia'"), 1);
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 2);
  EXPECT_EQ(Cammina(rs, k, 1), kRighe - 1);
  EXPECT_EQ(rs.NumRecord(k), kRighe);
  rs.Riapri(k);
  EXPECT_EQ(rs.NumRecord(k), 15000);
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 100);
}

TEST_P(Lettura, EditsDeletionsAndNewRowsDuringAWalkGoThroughTheKey) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select * from Righe order by Id", dati::kAggiornabile);
  long n = 0, ultimo = 0;
  while (!rs.FineRec(k)) {
    const long id = rs.LeggiCampo(k, "Id").ToLong();
    EXPECT_GT(id, ultimo);
    ultimo = id;
    ++n;
    if (id % 1000 == 0) {
      rs.ModificaRecord(k);
      rs.ScriviCampo(k, "Id", id + kRighe * 10);  // moves the row ahead of the walk
      rs.ScriviCampo(k, "Nota", "cambiata");
      rs.SalvaRecord(k);
    }
    if (id == 2500) {
      rs.CancellaRecord(k);
      EXPECT_TRUE(rs.NessunRecord(k));
    }
    rs.ProssimoRec(k);
    if (n == 3000) {
      // A new row goes after all the others, read or not.
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Id", kRighe * 100 + 1);
      rs.ScriviCampo(k, "Nota", "nuova");
      rs.SalvaRecord(k);
      EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 3001);
    }
  }
  EXPECT_EQ(n, kRighe + 1);
  EXPECT_EQ(rs.NumRecord(k), kRighe);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
  EXPECT_EQ(Conta("Nota = 'cambiata'"), kRighe / 1000);
  EXPECT_EQ(Conta("Id = 2500"), 0);

  // A row changed by another user after the reading opened is refused.
  const std::string k2 = rs.ApriRecordset(db_, conn_, "", "Select * from Righe order by Id", dati::kAggiornabile);
  GestDatabase altro;
  const std::string c2 = Apri(altro);
  altro.EseguiSql(c2, "Update Righe set Nota = 'altro' where Id = 7001");
  rs.CercaPrimo(k2, "Id = 7001");
  ASSERT_FALSE(rs.NonTrovato(k2));
  rs.ModificaRecord(k2);
  rs.ScriviCampo(k2, "Gruppo", 42);
  EXPECT_EQ(prova::NumeroErrore([&] { rs.SalvaRecord(k2); }), ErrRigaCambiata);
}

// A new row added while the rest is still unread goes after it without
// reading it: the engine counts the rows not read yet. The rows come in
// when the walk reaches them, the new ones after them, in the order added.
TEST_P(Lettura, ANewRowTakesItsPlaceAfterTheUnreadRowsWithoutReadingThem) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo, Nota from Righe order by Id",
      dati::kAggiornabile);
  Recordset& r = rs.RecordsetDao(k);
  ASSERT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 1);
  for (long n = 1; n <= 2; ++n) {
    rs.NuovoRecord(k);
    rs.ScriviCampo(k, "Id", kRighe * 100 + n);
    rs.ScriviCampo(k, "Nota", "nuova " + std::to_string(n));
    rs.SalvaRecord(k);
    EXPECT_LE(r.RigheLette(), 256);
    r.VaiUltimoMod();
    EXPECT_EQ(r.AbsolutePosition(), kRighe + n - 1);
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova " + std::to_string(n));
    EXPECT_EQ(r.RecordCount(), kRighe + n);
    EXPECT_LE(r.RigheLette(), 256);
  }
  // The first new row changed, then deleted the second: through the key,
  // still unread the rows before them.
  const std::string seconda = r.Bookmark();
  r.SetAbsolutePosition(kRighe);
  rs.ModificaRecord(k);
  rs.ScriviCampo(k, "Gruppo", 42);
  rs.SalvaRecord(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 42);
  r.SetBookmark(seconda);
  rs.CancellaRecord(k);
  EXPECT_EQ(r.RecordCount(), kRighe + 1);
  EXPECT_LE(r.RigheLette(), 256);
  EXPECT_EQ(Conta("Id = " + std::to_string(kRighe * 100 + 1) + " And Gruppo = 42"), 1);
  EXPECT_EQ(Conta("Id = " + std::to_string(kRighe * 100 + 2)), 0);
  // The walk: every stored row once, in order, then the new one.
  rs.PrimoRec(k);
  EXPECT_EQ(Cammina(rs, k), kRighe + 1);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova 1");
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 42);
  EXPECT_EQ(rs.PosRecord(k), kRighe);
  EXPECT_EQ(r.RecordCount(), kRighe + 1);
  // Added once every row is read: at the end, as before.
  rs.NuovoRecord(k);
  rs.ScriviCampo(k, "Id", kRighe * 100 + 3);
  rs.SalvaRecord(k);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe * 100 + 3);
  EXPECT_EQ(rs.PosRecord(k), kRighe + 1);
}

// A row far ahead of those read, in an updatable recordset holding a new
// row after the rows it has not read (a grid shown at the line just saved),
// is reached without taking the values of the rows on the way: on SQLite
// they are stepped over. Every row still reads right, the new one after the
// stored ones, and a move back reads again what was passed over; without a
// new row held so, the same moves read the same rows.
TEST_P(Lettura, ARowFarAheadIsReachedWithoutTakingTheRowsOnTheWay) {
  struct Caso {
    dati::TipoApertura tipo;
    bool nuova;  // a row added before the move, held after the unread ones
  };
  for (const Caso c : {Caso{dati::kSoloLettura, false}, Caso{dati::kAggiornabile, false},
                        Caso{dati::kAggiornabile, true}}) {
    SCOPED_TRACE(std::to_string(c.tipo) + (c.nuova ? " with a new row" : ""));
    GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo, Nota from Righe order by Id", c.tipo);
    Recordset& r = rs.RecordsetDao(k);
    long ultima = kRighe - 1;
    if (c.nuova) {
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Id", kRighe * 100 + 7);
      rs.ScriviCampo(k, "Nota", "nuova");
      rs.SalvaRecord(k);
      ultima = kRighe;
    }
    // The screen before the last row, as a grid paints it.
    for (long i = ultima - 20; i <= ultima; ++i) {
      rs.VaiARec(k, i);
      const long atteso = i < kRighe ? i + 1 : kRighe * 100 + 7;
      EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), atteso) << i;
    }
    if (c.nuova) {
      EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
    }
    if (c.nuova) {
      // Neither read nor passed over: the rows on the way are not computed.
      EXPECT_LT(r.RigheLette() + r.RigheSaltate(), 2000);
    }
    // A grid painting the last rows while its current row is at the top:
    // each cell moves there and back, and the rows are read once, not at
    // every cell.
    EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), ultima < kRighe ? ultima + 1 : kRighe * 100 + 7);
    rs.VaiARec(k, 2);
    const long lette = r.RigheLette();
    for (int cella = 0; cella < 20; ++cella) {
      rs.VaiARec(k, ultima - 1);
      rs.VaiARec(k, 2);
    }
    EXPECT_LE(r.RigheLette() - lette, kRighe + 4096);
    EXPECT_EQ(r.RecordCount(), ultima + 1);
    // Back to rows passed over, and on to the end again.
    rs.VaiARec(k, 10);
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 11");
    rs.VaiARec(k, kRighe / 2);
    EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe / 2 + 1);
    rs.UltimoRec(k);
    EXPECT_EQ(rs.PosRecord(k), ultima);
    if (c.tipo == 2) {
      // A row reached so is written through its key as any other.
      rs.VaiARec(k, kRighe - 5);
      rs.ModificaRecord(k);
      rs.ScriviCampo(k, "Gruppo", 77);
      rs.SalvaRecord(k);
      EXPECT_EQ(Conta("Id = " + std::to_string(kRighe - 4) + " And Gruppo = 77"), 1);
      rs.VaiARec(k, 3);
      rs.VaiARec(k, kRighe - 5);
      EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 77);
    }
    rs.PrimoRec(k);
    EXPECT_EQ(Cammina(rs, k), ultima + 1);
  }
}

// A table opened for its new rows alone ("Where 1 = 0", as the record bar
// opens it at every new record) asks nothing of the engine: the columns are
// the catalog's. A query of that end whose rows are not the table's (a
// count) still runs.
// The rows just before a new one added after the unread rows, as a grid
// shown on the line just saved paints them, each followed by a move back
// to the new row: on the server those far before them are passed over
// unread. Every row still comes right, an edit among them goes through its
// key, and a move back to the rows passed over reads them.
TEST_P(Lettura, TheRowsJustBeforeANewRowComeWithoutReadingThoseFarBefore) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo, Nota from Righe order by Id",
      dati::kAggiornabile);
  Recordset& r = rs.RecordsetDao(k);
  rs.NuovoRecord(k);
  rs.ScriviCampo(k, "Id", kRighe * 100 + 1);
  rs.ScriviCampo(k, "Nota", "nuova");
  rs.SalvaRecord(k);
  r.VaiUltimoMod();
  const std::string nuova = r.Bookmark();
  for (long p = kRighe - 20; p <= kRighe; ++p) {
    r.SetAbsolutePosition(p);
    EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), p < kRighe ? p + 1 : kRighe * 100 + 1) << p;
    r.SetBookmark(nuova);
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
  }
  if (!SQLite()) {
    EXPECT_LE(r.RigheLette(), 1024);
  }
  EXPECT_EQ(r.RecordCount(), kRighe + 1);
  r.SetAbsolutePosition(kRighe - 5);
  rs.ModificaRecord(k);
  rs.ScriviCampo(k, "Gruppo", 99);
  rs.SalvaRecord(k);
  EXPECT_EQ(Conta("Id = " + std::to_string(kRighe - 4) + " And Gruppo = 99"), 1);
  // Backwards across the place the reading passed over from.
  r.SetAbsolutePosition(kRighe - 300);
  for (long p = kRighe - 300; p > kRighe - 600; --p) {
    ASSERT_EQ(rs.LeggiCampo(k, "Id").ToLong(), p + 1);
    rs.PrecedenteRec(k);
  }
  r.SetAbsolutePosition(10);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 11);
  rs.PrimoRec(k);
  EXPECT_EQ(Cammina(rs, k), kRighe + 1);
  r.SetAbsolutePosition(kRighe - 5);
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 99);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
  EXPECT_EQ(r.RecordCount(), kRighe + 1);
}

// The screen before a new row added after the unread rows, as a grid
// shown on the line just saved paints it: the rows before it are read from
// the end of the result, in the snapshot of the recordset's opening (a row
// another user added since does not show), so the engine computes the
// screen alone. An order that ties rows keeps their places as the reading
// from the first row gives them.
TEST_P(Lettura, TheScreenBeforeANewRowIsReadFromTheEndOfTheRows) {
  struct Caso {
    const char* ordine;
    bool calcolaSoloLoSchermo;  // the order tells every row apart
  };
  for (const Caso c : {Caso{"Id", true}, Caso{"Id Desc", true}, Caso{"Gruppo, Id Desc", true},
                       Caso{"Righe.Nota, Righe.Id", true}, Caso{"Gruppo", false}}) {
    SCOPED_TRACE(c.ordine);
    const std::string sql = std::string("Select Id, Gruppo, Nota from Righe order by ") + c.ordine;
    std::vector<long> attesi;
    {
      GestRecordset tutte;
      const std::string kt = tutte.ApriRecordset(db_, conn_, "", sql);
      for (; !tutte.FineRec(kt); tutte.ProssimoRec(kt)) attesi.push_back(tutte.LeggiCampo(kt, "Id").ToLong());
    }
    ASSERT_EQ(static_cast<long>(attesi.size()), kRighe);
    GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, conn_, "", sql, dati::kAggiornabile);
    Recordset& r = rs.RecordsetDao(k);
    db_.EseguiSql(conn_, "INSERT INTO Righe (Id, Gruppo, Nota) VALUES (" + std::to_string(kRighe * 100 + 50) +
                             ", 1, 'di un altro')", 64);
    rs.NuovoRecord(k);
    rs.ScriviCampo(k, "Id", kRighe * 100 + 1);
    rs.ScriviCampo(k, "Nota", "nuova");
    rs.SalvaRecord(k);
    for (long p = kRighe - 20; p <= kRighe; ++p) {
      rs.VaiARec(k, p);
      ASSERT_EQ(rs.LeggiCampo(k, "Id").ToLong(), p < kRighe ? attesi[static_cast<size_t>(p)] : kRighe * 100 + 1) << p;
    }
    if (c.calcolaSoloLoSchermo) {
      EXPECT_EQ(r.RigheSaltate(), 0);
      EXPECT_LE(r.RigheLette(), 256);
    }
    EXPECT_EQ(r.RecordCount(), kRighe + 1);
    // Up through the rows before the screen, then home and to the end.
    for (long p = kRighe - 1; p > kRighe - 200; --p) {
      rs.VaiARec(k, p);
      ASSERT_EQ(rs.LeggiCampo(k, "Id").ToLong(), attesi[static_cast<size_t>(p)]) << p;
    }
    rs.PrimoRec(k);
    EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), attesi[0]);
    rs.UltimoRec(k);
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
    EXPECT_EQ(rs.PosRecord(k), kRighe);
    rs.ChiudiRecordset(k);
    db_.EseguiSql(conn_, "DELETE FROM Righe WHERE Id > " + std::to_string(kRighe), 64);
  }
}

// The engine's cursor passes over rows without handing them out where it
// can (the server's), giving how many: fewer at the end of the result.
TEST_P(Lettura, ACursorPassesOverRowsUnread) {
  Connessione& m = db_.Motore(conn_);
  std::unique_ptr<Cursore> c = m.ApriCursore("SELECT Id FROM Righe ORDER BY Id");
  std::vector<std::vector<vb::Variant>> righe;
  c->Leggi(10, righe);
  const long date = static_cast<long>(righe.size());
  const std::optional<long> saltate = c->Salta(1000);
  if (SQLite() && !saltate) return;
  ASSERT_TRUE(saltate.has_value());
  EXPECT_EQ(*saltate, 1000);
  righe.clear();
  c->Leggi(1, righe);
  ASSERT_FALSE(righe.empty());
  EXPECT_EQ(righe[0][0].ToLong(), date + 1001);
  const long dopo = date + 1000 + static_cast<long>(righe.size());
  EXPECT_EQ(c->Salta(kRighe), kRighe - dopo);
  righe.clear();
  c->Leggi(1, righe);
  EXPECT_TRUE(righe.empty());
  EXPECT_TRUE(c->Finito());
  ASSERT_TRUE(c->Riavvolgi());
  EXPECT_EQ(c->Salta(kRighe - 1), kRighe - 1);
  c->Leggi(1, righe);
  ASSERT_EQ(righe.size(), 1U);
  EXPECT_EQ(righe[0][0].ToLong(), kRighe);
}

TEST_P(Lettura, ATableOpenedForItsNewRowsAloneCostsNoStatement) {
  Connessione& m = db_.Motore(conn_);
  m.LeggiCatalogo();  // read once at the first use of the tables, whatever opens them
  for (const char* sql : {"Select * from Righe Where 1 = 0", "select *  from righe where 1=0"}) {
    SCOPED_TRACE(sql);
    GestRecordset rs;
    const long prima = m.IstruzioniInviate();
    const std::string k = rs.ApriRecordset(db_, conn_, "", sql, dati::kAggiornabile);
    EXPECT_EQ(m.IstruzioniInviate(), prima);
    EXPECT_TRUE(rs.NessunRecord(k));
    EXPECT_EQ(rs.NumRecord(k), 0);
    EXPECT_EQ(rs.RecordsetDao(k).NumCampi(), 3);
    rs.NuovoRecord(k);
    rs.ScriviCampo(k, "Id", kRighe + 1);
    rs.ScriviCampo(k, "Nota", "nuova");
    rs.SalvaRecord(k);
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
    rs.ChiudiRecordset(k);
    EXPECT_EQ(Conta("Id = " + std::to_string(kRighe + 1) + " And Nota = 'nuova'"), 1);
    db_.EseguiSql(conn_, "Delete from Righe where Id = " + std::to_string(kRighe + 1));
  }
  EXPECT_EQ(Conta("1 = 0"), 0);
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Count(*) as N from Righe Where 1 = 0");
  EXPECT_FALSE(rs.NessunRecord(k));
  EXPECT_EQ(rs.LeggiCampo(k, "N").ToLong(), 0);
}

TEST_P(Lettura, ARecordsetOpenedInsideATransactionSeesItsWritesAndOutlivesIt) {
  IniziaTransWorkspace();
  db_.EseguiSql(conn_, "Update Righe set Gruppo = -1 where Id <= 100");
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo from Righe order by Id");
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), -1);
  AnnullaTransWorkspace();
  EXPECT_EQ(Cammina(rs, k), kRighe);
  EXPECT_EQ(Conta("Gruppo = -1"), 0);
}

TEST_P(Lettura, ReadingAfterTheDatabaseClosedIsAnError) {
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id from Righe order by Id");
  db_.ChiudiDatabase(conn_);
  EXPECT_EQ(prova::NumeroErrore([&] { rs.UltimoRec(k); }), ErrOggettoNonValido);
  rs.ChiudiRecordset(k);
}

// One value (a highest number, a count) read in one statement: as the rows
// are at that moment, another user's commit and this connection's own
// uncommitted writes included; Null when the query gives no row.
TEST_P(Lettura, OneValueIsReadInOneStatementAsTheRowsAreNow) {
  Connessione& m = db_.Motore(conn_);
  m.LeggiCatalogo();
  struct Caso {
    const char* sql;
    vb::Variant atteso;
  };
  const Caso casi[] = {
      {"Select top 1 Id from Righe where Gruppo = 3 order by Id DESC", vb::Variant(kRighe - 5)},  // 20000 % 7 is 1
      {"Select Count(*) as N from Righe", vb::Variant(kRighe)},
      {"Select Nota, Id from Righe where Id = 7", vb::Variant(std::string("nota 7"))},
      {"Select top 1 Id from Righe where Id < 0 order by Id DESC", vb::Variant(vb::Null)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.sql);
    const long prima = m.IstruzioniInviate();
    const vb::Variant v = db_.LeggiValore(conn_, c.sql);
    if (c.atteso.IsNull()) {
      EXPECT_TRUE(v.IsNull()) << v.ToString();
    } else {
      EXPECT_EQ(v.ToString(), c.atteso.ToString());
    }
    if (!SQLite()) {
      EXPECT_EQ(m.IstruzioniInviate() - prima, 1);
    }
  }
  const std::string massimo = "Select top 1 Id from Righe order by Id DESC";
  {
    GestDatabase altro;
    const std::string c2 = Apri(altro);
    altro.EseguiSql(c2, "Insert into Righe (Id, Gruppo, Nota) Values (" + std::to_string(kRighe + 1) + ", 1, 'altro')");
  }
  EXPECT_EQ(db_.LeggiValore(conn_, massimo).ToLong(), kRighe + 1);
  IniziaTransWorkspace();
  db_.EseguiSql(conn_, "Insert into Righe (Id, Gruppo, Nota) Values (" + std::to_string(kRighe + 2) + ", 1, 'mia')");
  EXPECT_EQ(db_.LeggiValore(conn_, massimo).ToLong(), kRighe + 2);
  AnnullaTransWorkspace();
  EXPECT_EQ(db_.LeggiValore(conn_, massimo).ToLong(), kRighe + 1);
  EXPECT_EQ(prova::NumeroErrore([&] { db_.LeggiValore(conn_, "Delete from Righe where Id = 1"); }),
            ErrOperazioneNonValida);
  EXPECT_EQ(Conta("Id = 1"), 1);
}

// The current row read again alone by its key, in one statement whatever
// the query's shape has done before: its computed columns as the tables
// give them now, its place kept, no other row read; a row the query no
// longer gives is left as it was.
TEST_P(Lettura, ARowReadAgainByItsKeyIsOneStatementAndARowTheQueryDropsIsLeft) {
  Connessione& m = db_.Motore(conn_);
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db_, conn_, "", "Select Id, Gruppo, Nota, Gruppo * 10 As Dieci from Righe where Gruppo = 3 order by Id",
          dati::kAggiornabile);
  Recordset& r = rs.RecordsetDao(k);
  rs.VaiARec(k, 1);
  ASSERT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 10);
  {
    GestDatabase altro;
    const std::string c2 = Apri(altro);
    altro.EseguiSql(c2, "Update Righe set Nota = 'cambiata' where Id = 10");
    altro.EseguiSql(c2, "Update Righe set Gruppo = 4 where Id = 17");
  }
  const long lette = r.RigheLette();
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    const long prima = m.IstruzioniInviate();
    EXPECT_TRUE(r.RileggiCorrente("Righe.Id = 10"));
    if (!SQLite()) {
      EXPECT_EQ(m.IstruzioniInviate() - prima, 1);
    }
    EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "cambiata");
    EXPECT_EQ(rs.LeggiCampo(k, "Dieci").ToLong(), 30);
    EXPECT_EQ(rs.PosRecord(k), 1);
    EXPECT_EQ(r.RigheLette(), lette);
  }
  // Its own uncommitted change, inside this connection's transaction.
  IniziaTransWorkspace();
  db_.EseguiSql(conn_, "Update Righe set Nota = 'mia' where Id = 10");
  EXPECT_TRUE(r.RileggiCorrente("Righe.Id = 10"));
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "mia");
  AnnullaTransWorkspace();
  // Moved out of the query by the other user: left as read.
  rs.ProssimoRec(k);
  ASSERT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 17);
  EXPECT_FALSE(r.RileggiCorrente("Righe.Id = 17"));
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 3);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 17");
  EXPECT_EQ(rs.PosRecord(k), 2);
}

INSTANTIATE_TEST_SUITE_P(Motori, Lettura, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

// A read-only recordset keeps a window of rows: a walk of the whole result
// holds no more than the window, and every move, position, bookmark and
// search still lands on the right row, reading again when it must.
TEST_P(Lettura, AReadOnlyRecordsetKeepsAWindowAndReadsAgainWhatItLetGo) {
  const FinestraDiProva finestra(1000);
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Nota from Righe order by Id");
  Recordset& r = rs.RecordsetDao(k);
  rs.ProssimoRec(k);
  const std::string secondo = r.Bookmark();
  long massimo = 0;
  EXPECT_EQ(Cammina(rs, k, 1), kRighe - 1);
  massimo = std::max(massimo, r.RigheInMemoria());
  EXPECT_LE(massimo, 5000);
  EXPECT_EQ(rs.NumRecord(k), kRighe);
  const long letteUnaVolta = r.RigheLette();
  EXPECT_EQ(letteUnaVolta, kRighe);
  // Back to rows the window let go.
  rs.PrecedenteRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe);
  r.SetBookmark(secondo);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 2");
  EXPECT_GT(r.RigheLette(), letteUnaVolta);
  rs.VaiARec(k, 15000);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 15001);
  for (int i = 0; i < 3000; ++i) rs.PrecedenteRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 12001);
  EXPECT_EQ(rs.PosRecord(k), 12000);
  rs.CercaPrimo(k, "Nota = 'nota 7'");
  EXPECT_FALSE(rs.NonTrovato(k));
  EXPECT_EQ(rs.PosRecord(k), 6);
  rs.CercaProssimo(k, "Id > 19990");
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 19991);
  rs.PrimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 1);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe);
  EXPECT_LE(r.RigheInMemoria(), 5000);
  // Writes meanwhile do not change the rows read again.
  db_.EseguiSql(conn_, "Update Righe set Nota = 'cambiata' where Id = 3");
  rs.VaiARec(k, 2);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 3");
  rs.Riapri(k);
  rs.VaiARec(k, 2);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "cambiata");
}

// An updatable recordset keeps a window too: a walk that changes, deletes
// and adds rows holds no more than the window, and the rows read again show
// what it wrote, without the rows it deleted, the new row last.
TEST_P(Lettura, AnUpdatableRecordsetKeepsAWindowAndItsChangesAcrossReadings) {
  const FinestraDiProva finestra(1000);
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo, Nota from Righe order by Id",
      dati::kAggiornabile);
  Recordset& r = rs.RecordsetDao(k);
  long n = 0, massimo = 0;
  while (!rs.FineRec(k)) {
    const long id = rs.LeggiCampo(k, "Id").ToLong();
    ++n;
    if (id % 1000 == 0) {
      rs.ModificaRecord(k);
      rs.ScriviCampo(k, "Nota", "cambiata " + std::to_string(id));
      rs.SalvaRecord(k);
    }
    if (id == 2500) rs.CancellaRecord(k);
    rs.ProssimoRec(k);
    if (n == 3000) {
      rs.NuovoRecord(k);
      rs.ScriviCampo(k, "Id", kRighe * 100 + 1);
      rs.ScriviCampo(k, "Nota", "nuova");
      rs.SalvaRecord(k);
    }
    massimo = std::max(massimo, r.RigheInMemoria());
  }
  EXPECT_EQ(n, kRighe + 1);
  EXPECT_LE(massimo, 5000);
  EXPECT_EQ(rs.NumRecord(k), kRighe);
  // Back to the rows the window let go: read again, with the changes.
  rs.PrimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 1);
  rs.VaiARec(k, 999);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "cambiata 1000");
  rs.CercaPrimo(k, "Id = 2499");
  ASSERT_FALSE(rs.NonTrovato(k));
  rs.ProssimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 2501);
  rs.CercaPrimo(k, "Nota = 'cambiata 7000'");
  ASSERT_FALSE(rs.NonTrovato(k));
  EXPECT_EQ(rs.PosRecord(k), 6998);  // one row before it deleted
  // A row changed again after its reading again: by its key, from what it
  // last wrote.
  rs.ModificaRecord(k);
  rs.ScriviCampo(k, "Gruppo", 42);
  rs.SalvaRecord(k);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nuova");
  rs.PrimoRec(k);
  rs.CercaPrimo(k, "Id = 7000");
  EXPECT_EQ(rs.LeggiCampo(k, "Gruppo").ToLong(), 42);
  rs.UltimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), kRighe * 100 + 1);
  EXPECT_LE(r.RigheInMemoria(), 5000);
  EXPECT_EQ(Conta("Nota Like 'cambiata*'"), kRighe / 1000);
  EXPECT_EQ(Conta("Id = 7000 And Gruppo = 42 And Nota = 'cambiata 7000'"), 1);
  EXPECT_EQ(Conta("Id = 2500"), 0);
  EXPECT_EQ(Conta("Nota = 'nuova'"), 1);
}

// The count asked before the last row is read is that of the rows the
// recordset gives, whatever closes the statement: an order (which counting
// leaves out), an order that picks the rows (Top, with the rows tied with
// the last), the words "order by" inside a text or a sub-select.
TEST_P(Lettura, TheCountBeforeTheLastRowIsThatOfTheRowsGiven) {
  struct Caso {
    const char* sql;
    long righe;
  } casi[] = {
      {"Select Id, Nota from Righe order by Nota desc, Id", kRighe},
      {"Select Id from Righe where Gruppo = 3 order by Id", kRighe / 7},
      {"Select Top 3 Id, Gruppo from Righe order by Gruppo", kRighe / 7},
      {"Select Id from Righe where Nota <> 'x order by y' and Id in (select top 10 Id from Righe order by Id) "
       "order by Id",
       10},
      {"Select Gruppo, Count(*) as N from Righe group by Gruppo order by Count(*) desc", 7},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.sql);
    GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, conn_, "", c.sql);
    EXPECT_EQ(rs.RecordsetDao(k).RecordCount(), c.righe);
    long n = 0;
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) ++n;
    EXPECT_EQ(n, c.righe);
  }
}

// What a list shows before the user reaches the end: the rows read so far,
// without counting the others, more as it asks, all once the last is read.
TEST_P(Lettura, TheRowsKnownGrowAsAskedWithoutCountingTheRest) {
  for (dati::TipoApertura tipo : {dati::kSoloLettura, dati::kAggiornabile}) {
    SCOPED_TRACE(tipo);
    GestRecordset rs;
    const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Gruppo, Nota from Righe order by Id", tipo);
    Recordset& r = rs.RecordsetDao(k);
    EXPECT_GT(r.RigheNote(), 0);
    EXPECT_LE(r.RigheNote(), 256);
    EXPECT_FALSE(r.FineNota());
    EXPECT_EQ(r.LeggiFinoA(1), r.RigheNote());  // nothing more read for rows known
    const long lette = r.RigheLette();
    EXPECT_EQ(r.LeggiFinoA(lette), lette);
    EXPECT_EQ(r.RigheLette(), lette);
    const long note = r.LeggiFinoA(1000);
    EXPECT_GE(note, 1000);
    EXPECT_LT(note, 1000 + 4096);
    EXPECT_EQ(r.RigheNote(), note);
    EXPECT_LT(r.RigheLette(), kRighe);
    EXPECT_FALSE(r.FineNota());
    // The exact count, when asked, reads nothing and leaves the rows known
    // as they were.
    EXPECT_EQ(r.RecordCount(), kRighe);
    EXPECT_EQ(r.RigheNote(), note);
    EXPECT_EQ(r.LeggiFinoA(kRighe + 10), kRighe);
    EXPECT_TRUE(r.FineNota());
    EXPECT_EQ(r.RigheNote(), r.RecordCount());
    // A deleted row is no longer known.
    if (tipo == 2) {
      r.MoveFirst();
      r.Delete();
      EXPECT_EQ(r.RigheNote(), kRighe - 1);
      EXPECT_EQ(r.LeggiFinoA(kRighe), kRighe - 1);
    }
  }
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id from Righe where Id > 10 and Id <= 20");
  EXPECT_TRUE(rs.RecordsetDao(k).FineNota());
  EXPECT_EQ(rs.RecordsetDao(k).RigheNote(), 10);
}

// The server computes the rows of a reading only as they are fetched: a
// row that cannot be computed fails when the walk reaches it, not when the
// recordset opens.
TEST_P(Lettura, TheServerComputesOnlyTheRowsFetched) {
  if (SQLite()) GTEST_SKIP() << "the file engine steps its statement anyway";
  db_.EseguiSql(conn_,
                "CREATE FUNCTION fallisce_a(i integer, n integer) RETURNS integer LANGUAGE plpgsql AS "
                "$$BEGIN IF i = n THEN RAISE EXCEPTION 'riga %', i; END IF; RETURN i; END$$",
                64);
  db_.EseguiSql(conn_, "CREATE VIEW Fallibili AS SELECT id, fallisce_a(id, 5000) AS x FROM righe", 64);
  db_.Motore(conn_).AzzeraCatalogo();
  GestRecordset rs;
  // No order: a sort would compute every row before the first.
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, X from Fallibili");
  EXPECT_EQ(rs.LeggiCampo(k, "X").ToLong(), 1);
  EXPECT_LE(rs.RecordsetDao(k).RigheLette(), 256);
  rs.VaiARec(k, 4000);
  EXPECT_EQ(rs.LeggiCampo(k, "X").ToLong(), 4001);
  std::string descrizione;
  EXPECT_NE(prova::NumeroErrore([&] { rs.UltimoRec(k); }, &descrizione), 0);
  EXPECT_NE(descrizione.find("riga 5000"), std::string::npos) << descrizione;
  // A query the reading session refuses (one that writes) still reads, on
  // the connection itself.
  db_.EseguiSql(conn_, "CREATE SEQUENCE numeri", 64);
  db_.EseguiSql(conn_, "CREATE VIEW Numerate AS SELECT id, nextval('numeri') AS n FROM righe", 64);
  db_.Motore(conn_).AzzeraCatalogo();
  const std::string k2 = rs.ApriRecordset(db_, conn_, "", "Select Id, N from Numerate order by Id");
  EXPECT_EQ(rs.NumRecord(k2), kRighe);
}

// The session a reading holds may be closed by the server (a timeout on
// sessions idle in a transaction, an administrator): the reading fails with
// a clear error, every time, and the connection goes on.
TEST_P(Lettura, AReadingWhoseServerSessionWasClosedFailsClearly) {
  if (SQLite()) GTEST_SKIP() << "no server session";
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id from Righe order by Id");
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 1);
  auto admin = server_->Apri(false);
  const Risultato chiuse = admin->Interroga(
      "SELECT count(pg_terminate_backend(pid))::int FROM pg_stat_activity WHERE datname = current_database() "
      "AND pid <> pg_backend_pid() AND state LIKE 'idle in transaction%'");
  EXPECT_EQ(chiuse.righe.at(0).at(0).ToLong(), 1);
  for (int volta = 0; volta < 2; ++volta) {
    std::string descrizione;
    EXPECT_EQ(prova::NumeroErrore([&] { rs.UltimoRec(k); }, &descrizione), ErrOdbc);
    EXPECT_NE(descrizione.find("Lettura interrotta"), std::string::npos) << descrizione;
  }
  rs.ChiudiRecordset(k);
  EXPECT_EQ(Conta("Id > 0"), kRighe);
  const std::string k2 = rs.ApriRecordset(db_, conn_, "", "Select Id from Righe order by Id");
  EXPECT_EQ(Cammina(rs, k2), kRighe);
}

// Many readings open at once hold few server sessions: beyond a handful
// the server keeps their rows itself.
TEST_P(Lettura, ManyOpenReadingsHoldFewServerSessions) {
  if (SQLite()) GTEST_SKIP() << "no server session";
  auto admin = server_->Apri(false);
  auto sessioni = [&] {
    return admin->Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database()")
        .righe.at(0)
        .at(0)
        .ToLong();
  };
  const long prima = sessioni();
  GestRecordset rs;
  std::vector<std::string> aperti;
  for (int i = 0; i < 12; ++i) {
    aperti.push_back(rs.ApriRecordset(db_, conn_, "", "Select Id from Righe where Gruppo = " + std::to_string(i % 7) +
                                                          " order by Id"));
    rs.ProssimoRec(aperti.back());
  }
  EXPECT_LE(sessioni(), prima + 4);
  for (int i = 0; i < 12; ++i) {
    long n = 0;
    while (!rs.FineRec(aperti[i])) {
      EXPECT_EQ(rs.LeggiCampo(aperti[i], "Id").ToLong() % 7, i % 7);
      ++n;
      rs.ProssimoRec(aperti[i]);
    }
    EXPECT_EQ(n + 1, Conta("Gruppo = " + std::to_string(i % 7)));
  }
}

// A table changed or dropped by the same connection while a reading is
// open on it: the change does not wait for the reading, and the reading
// still gives its rows.
TEST_P(Lettura, TheConnectionChangesATableItIsReading) {
  const FinestraDiProva finestra(1000);
  GestRecordset rs;
  const std::string k = rs.ApriRecordset(db_, conn_, "", "Select Id, Nota from Righe order by Id");
  for (int i = 0; i < 5000; ++i) rs.ProssimoRec(k);
  db_.EseguiSql(conn_, "ALTER TABLE Righe ADD Extra INTEGER", 64);
  EXPECT_EQ(Cammina(rs, k, 5000), kRighe - 5000);
  rs.PrimoRec(k);
  EXPECT_EQ(rs.LeggiCampo(k, "Nota").ToString(), "nota 1");
  EXPECT_EQ(rs.NumRecord(k), kRighe);
  db_.EseguiSql(conn_, "DROP TABLE Righe", 64);
  rs.VaiARec(k, 12345);
  EXPECT_EQ(rs.LeggiCampo(k, "Id").ToLong(), 12346);
}
