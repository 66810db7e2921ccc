// The pick the user made on a bound grid undone when the window takes the
// grid back to the row it stood on (its question on the row being edited
// answered "Annulla"): the rows selected, and the row a Shift selection runs
// from, are those of before the click, told to the window as any change of
// the selection is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

namespace {

using ui::Griglia;
namespace utente = ui::utente;

class FormGriglia : public ui::Form {
 public:
  FormGriglia() : ui::Form("frmGrigliaScelta") {
    Crea<ui::DatiControllo>(ui::Tipo::Data, "datRiga").SetVisible(false);
    Crea<Griglia>(ui::Tipo::DataGrid, "dbgRiga").Move(0, 0, 6000, 3000);
  }
  Griglia& G() { return static_cast<Griglia&>(C("dbgRiga")); }
  void SelChange(ui::Controllo&, int&) override { ++cambiSelezione; }
  int cambiSelezione = 0;
};

class GrigliaScelta : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::HeadlessAttivo();
    conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    db_.Motore(conn_).Esegui("CREATE TABLE Righe (Riga INTEGER NOT NULL PRIMARY KEY, Nota VARCHAR(20))");
    db_.Motore(conn_).AzzeraCatalogo();
    for (int r = 0; r < 6; ++r)
      db_.EseguiSql(conn_, "Insert into Righe (Riga, Nota) Values (" + std::to_string(r) + ", 'R" + std::to_string(r) + "')");
    k_ = rs_.ApriRecordset(db_, conn_, "", "Select * From Righe Order By Riga", dati::kAggiornabile);
    auto& dat = static_cast<ui::DatiControllo&>(f_.C("datRiga"));
    f_.G().SetDataSource(&dat);
    dat.SetRecordset(&rs_.RecordsetDao(k_));
    f_.G().ColonneDaCampi();
    f_.Load();
    f_.Show();
  }
  void TearDown() override {
    f_.Unload();
    rs_.ChiudiRecordset(k_);
  }
  // The rows selected, by position.
  std::vector<long> Selezionate() {
    std::vector<long> p;
    for (const std::string& b : f_.G().SelBookmarks()) p.push_back(f_.G().PosizioneDi(b));
    std::sort(p.begin(), p.end());
    return p;
  }
  long Corrente() { return f_.G().PosizioneDi(f_.G().Bookmark()); }

  prova::CartellaTemp dir_{"grigliascelta"};
  dati::GestDatabase db_;
  std::string conn_, k_;
  dati::GestRecordset rs_;
  FormGriglia f_;
};

// Row 1 current, the rows `prima` selected; the click; the grid taken
// back to row 1: the selection of before again.
TEST_F(GrigliaScelta, APickUndoneWhereTheGridStoodLeavesTheSelectionOfBefore) {
  struct Caso {
    const char* nome;
    void (*prima)(Griglia&);
    void (*clic)(Griglia&);
    std::vector<long> dopoClic, selPrima;
  };
  const Caso casi[] = {
      {"selettore", [](Griglia& g) { g.VaiARiga(1); }, [](Griglia& g) { utente::ClicSelettore(g, 3); }, {3}, {}},
      {"selettore dopo uno scelto", [](Griglia& g) { utente::ClicSelettore(g, 1); },
       [](Griglia& g) { utente::ClicSelettore(g, 4); }, {4}, {1}},
      {"ctrl", [](Griglia& g) { utente::ClicSelettore(g, 1); },
       [](Griglia& g) { utente::ClicSelettore(g, 3, ui::vbCtrlMask); }, {1, 3}, {1}},
      {"maiuscole", [](Griglia& g) { utente::ClicSelettore(g, 1); },
       [](Griglia& g) { utente::ClicSelettore(g, 4, ui::vbShiftMask); }, {1, 2, 3, 4}, {1}},
      // A click on a cell leaves the rows selected.
      {"cella", [](Griglia& g) { utente::ClicSelettore(g, 1); }, [](Griglia& g) { utente::ClicCella(g, 3, 1); },
       {}, {1}},
      {"la riga stessa", [](Griglia& g) { g.VaiARiga(1); }, [](Griglia& g) { utente::ClicSelettore(g, 1); }, {1}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Griglia& g = f_.G();
    ASSERT_TRUE(g.CambiaSelezione({}));
    c.prima(g);
    ASSERT_EQ(Corrente(), 1);
    ASSERT_EQ(Selezionate(), c.selPrima);
    const std::string riga1 = g.Bookmark();
    c.clic(g);
    ASSERT_EQ(Selezionate(), c.dopoClic);
    // The window takes the grid back to the row being edited.
    g.SetBookmark(riga1);
    const int cambi = f_.cambiSelezione;
    EXPECT_TRUE(g.AnnullaScelta());
    EXPECT_EQ(Selezionate(), c.selPrima);
    EXPECT_EQ(Corrente(), 1);
    EXPECT_EQ(f_.cambiSelezione, cambi + (c.dopoClic == c.selPrima ? 0 : 1));
    // Once only.
    EXPECT_FALSE(g.AnnullaScelta());
    EXPECT_EQ(Selezionate(), c.selPrima);
  }
  // The anchor of Shift is the one of before, too: from row 1.
  utente::ClicSelettore(f_.G(), 2, ui::vbShiftMask);
  EXPECT_EQ(Selezionate(), (std::vector<long>{1, 2}));
}

// A pick the window did not take back, or a selection changed since, stays.
TEST_F(GrigliaScelta, APickLeftWhereTheUserWentOrSelectedOtherwiseStays) {
  struct Caso {
    const char* nome;
    void (*dopo)(Griglia&, const std::string& riga1);
    std::vector<long> attese;
    long corrente;
  };
  const Caso casi[] = {
      {"la griglia resta sulla riga scelta", [](Griglia&, const std::string&) {}, {3}, 3},
      {"la griglia altrove", [](Griglia& g, const std::string&) { g.VaiARiga(5); }, {3}, 5},
      {"selezione cambiata",
       [](Griglia& g, const std::string& riga1) {
         g.SetBookmark(riga1);
         g.CambiaSelezione({g.BookmarkDi(0)});
       },
       {0}, 1},
      {"righe rilette",
       [](Griglia& g, const std::string& riga1) {
         g.DataSource()->Refresh();
         g.SetBookmark(riga1);
       },
       {}, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Griglia& g = f_.G();
    ASSERT_TRUE(g.CambiaSelezione({}));
    g.VaiARiga(1);
    const std::string riga1 = g.Bookmark();
    utente::ClicSelettore(g, 3);
    c.dopo(g, riga1);
    EXPECT_FALSE(g.AnnullaScelta());
    EXPECT_EQ(Selezionate(), c.attese);
    EXPECT_EQ(Corrente(), c.corrente);
  }
}

}  // namespace
