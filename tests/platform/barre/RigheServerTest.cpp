// The line page on both engines: a save and a delete go through in their
// hook order, and two windows on one row: the later save is refused, its
// values kept, nothing half-written; after "Aggiorna" it saves.
#include <gtest/gtest.h>

#include "platform/barre/RigheFormProva.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"
#include "support/DittaSuMotore.h"

using prova::FormRigheProva;
using Log = std::vector<std::string>;

namespace {

using prova::Motore;

// Each test runs once per engine on document 2026/7 with four rows, whose Prezzo and Nota start as
// Null.
class RigheMotori : public prova::DittaSuMotore {
 protected:
  RigheMotori() : DittaSuMotore("righemotori", false, prova::kSenzaTabelle) {}

  void SetUp() override {
    ui::HeadlessAttivo();
    DittaSuMotore::SetUp();
    // A skip in the base's SetUp only returns from that function, so this one must stop by itself.
    // `vecchio_` is then still empty, which TearDown checks.
    if (IsSkipped()) return;
    dati::GestDatabase db;
    const std::string k = Apri(db);
    if (GetParam() == Motore::Server) {
      // Same columns and key as CreaRigheProva, with the server's own type names in place of
      // CURRENCY, DATETIME and COLLATE NOCASE.
      db.EseguiSql(k,
                   "CREATE TABLE RigheProva (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet SMALLINT NOT NULL, "
                   "Articolo VARCHAR(20), Qta DOUBLE PRECISION, Prezzo NUMERIC(19,4), DataCons TIMESTAMP, "
                   "GruppoVen VARCHAR(2), MastroVen VARCHAR(2), ContoVen VARCHAR(4), Nota VARCHAR(200), "
                   "PRIMARY KEY (Anno, NumRif, RigDet))",
                   64);
      db.Motore(k).AzzeraCatalogo();
    } else {
      prova::CreaRigheProva(db, k);
    }
    for (int r = 1; r <= 4; ++r)
      db.EseguiSql(k, "Insert into RigheProva (Anno, NumRif, RigDet, Articolo, Qta) Values (2026, 7, " + std::to_string(r) +
                          ", 'ART" + std::to_string(r) + "', " + std::to_string(r) + ")");
    // The handler holds `this` and answers Yes to every question, so TearDown must put the old one
    // back before the fixture goes.
    vecchio_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return vb::vbYes;
    });
  }
  void TearDown() override {
    if (vecchio_) vb::ImpostaGestoreMsgBox(vecchio_);
  }
  // Opens a database object of its own, so the value comes from the table and not from a window's
  // pending edits. No row gives Empty, a Null column gives Null, and the tests tell the two apart.
  vb::Variant Valore(const std::string& campo, const std::string& where) {
    dati::GestDatabase db;
    const std::string k = Apri(db);
    dati::GestRecordset g;
    const std::string r = g.ApriRecordset(db, k, "", "Select " + campo + " From RigheProva Where " + where);
    vb::Variant v = g.NessunRecord(r) ? vb::Variant() : g.LeggiCampoNull(r, campo);
    g.ChiudiRecordset(r);
    return v;
  }

  std::vector<std::string> messaggi_;
  vb::GestoreMsgBox vecchio_;
};

TEST_P(RigheMotori, SaveAndThreeRowDeleteInTheirHookOrder) {
  dati::GestDatabase db;
  const std::string k = Apri(db);
  FormRigheProva f(db, k, 2026, 7);
  f.Load();
  f.C("txt", 20).SetText("VITE");
  f.C("txt", 40).SetText("12,3456");
  f.log.clear();
  EXPECT_EQ(f.ButtonComando("Salva"), "");
  EXPECT_EQ(f.log, (Log{"B0", "B10", "B3", "B13", "A13", "A3", "A10"}));
  EXPECT_EQ(Valore("Articolo", "RigDet = 1").ToString(), "VITE");
  EXPECT_EQ(Valore("Prezzo", "RigDet = 1").ToCurrency(), vb::Currency::FromText("12,3456"));
  dati::Recordset& rs = *f.ogLinPag.Recordset();
  // Positions count from 0, so these are the rows with RigDet 1, 2 and 3, and only 4 is left to
  // show.
  for (int p : {0, 1, 2}) {
    rs.SetAbsolutePosition(p);
    f.ogLinPag.SelBookmarks().push_back(rs.Bookmark());
  }
  f.log.clear();
  EXPECT_EQ(f.ButtonComando("Cancella"), "");
  // One B19/A19 pair for each row, all inside the single B17/A17; A16 then tells of the row shown
  // next.
  EXPECT_EQ(f.log, (Log{"B17", "B19", "A19", "B19", "A19", "B19", "A19", "A17", "A16"}));
  EXPECT_TRUE(Valore("RigDet", "RigDet < 4").IsEmpty());
  EXPECT_EQ(f.C("txt", 10).Text(), "4");
}

TEST_P(RigheMotori, TheLaterOfTwoSavesOfOneRowIsRefusedAndSavesAfterAggiorna) {
  dati::GestDatabase db1, db2;
  const std::string k1 = Apri(db1), k2 = Apri(db2);
  FormRigheProva a(db1, k1, 2026, 7), b(db2, k2, 2026, 7);
  // Both windows must read the row before either saves; loaded after a's save, b would hold the
  // new values and have no conflict.
  a.Load();
  b.Load();
  a.C("txt", 20).SetText("PRIMA");
  b.C("txt", 20).SetText("SECONDA");
  b.C("txt", 70).SetText("nota di b");
  EXPECT_EQ(a.ButtonComando("Salva"), "");
  const std::string r = b.ButtonComando("Salva");
  EXPECT_NE(r.find("modificata da un altro utente"), std::string::npos) << r;
  EXPECT_EQ(b.log.back(), "A10:" + r);
  // nothing of b's written, b's values still pending
  EXPECT_EQ(Valore("Articolo", "RigDet = 1").ToString(), "PRIMA");
  // Only b typed a note, so a value here would betray a partly written row.
  EXPECT_TRUE(Valore("Nota", "RigDet = 1").IsNull());
  EXPECT_EQ(b.C("txt", 20).Text(), "SECONDA");
  EXPECT_EQ(b.ogLinPag.VarDati().ToString(), "Articolo,Nota");
  // "Aggiorna" (not saving first) shows the stored row; typed again, it saves
  b.ogLinPag.ScriviVarPagina("AggNoSalva", 12, "S");
  b.ButtonComando("Aggiorna");
  EXPECT_EQ(b.C("txt", 20).Text(), "PRIMA");
  // Now typed over the row as a left it, so the save no longer meets a change b has not seen.
  b.C("txt", 20).SetText("SECONDA");
  EXPECT_EQ(b.ButtonComando("Salva"), "");
  EXPECT_EQ(Valore("Articolo", "RigDet = 1").ToString(), "SECONDA");
}

INSTANTIATE_TEST_SUITE_P(Motori, RigheMotori, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace
