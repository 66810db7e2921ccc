// Back from the expense window (Qt, offscreen) the header has stored the
// totals the new expense changed: the toolbar's "Chiudi" of the expenses
// leaves a header with nothing to save, the stored footer holds the new
// expense, the DDT is no longer locked, and moving to another DDT asks
// nothing.
#include <QApplication>

#include "ddt/header/qt/QtTestata.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "expenses/frmSpeseDoc.h"
#include "platform/dati/DittaDemo.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Griglia.h"

namespace prova {
namespace {

using namespace dati::demo;

class ChiusuraSpeseQt : public TestataQt {
 protected:
  void SetUp() override {
    TestataQt::SetUp();
    Param("Fat.DocDdt", kDocDdt);
    G().gsTabSpese = "DdtSpese";
  }
  void TearDown() override {
    frmSpeseDoc& s = FrmSpeseDoc();
    if (s.Caricata()) {
      s.ofrmTest = nullptr;
      if (s.ogComlin().Recordset() && s.ogComlin().Recordset()->InModifica()) s.ogComlin().Recordset()->CancelUpdate();
      s.Unload();
    }
    s.ofrmTest = nullptr;
    TestataQt::TearDown();
  }
  double Num(const std::string& sql) {
    return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(Valore(sql, "V")), true);
  }
};

TEST_F(ChiusuraSpeseQt, TheHeaderStoresTheNewTotalsWhenTheExpensesClose) {
  frmDdtTest& f = Mostra(kDdtModificabile);
  Attendi();
  const std::string dove = " From DdtTest Where Anno = 2026 And NumRif = 3";
  const double spese = Num("Select TotSpese As V" + dove);
  Barra(f.C("tolComPag"), "Spese");
  frmSpeseDoc& s = FrmSpeseDoc();
  ASSERT_EQ(s.oiLoadOk(), 1) << (qt_.messaggi.empty() ? "" : qt_.messaggi.front());
  ASSERT_FALSE(f.Enabled());
  Attendi();
  Barra(s.C("tolComlin"), "Nuovo");
  ASSERT_TRUE(s.dbgRiga().ScriviCella(s.Colonna("Spesa"), vb::Variant(kSpesaIncasso)));
  Barra(s.C("tolComlin"), "Salva");
  Attendi();
  qt_.messaggi.clear();
  Barra(s.C("tolComlin"), "Chiudi");
  Attendi();
  EXPECT_FALSE(s.Caricata());
  EXPECT_TRUE(f.Enabled());
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(f.ogComPag().VarDati(-1).ToString(), "");
  EXPECT_GT(Num("Select TotSpese As V" + dove), spese);
  EXPECT_EQ(Valore("Select Count(*) As V From LockGest", "V"), "0");
  // Another DDT: no question about the one left.
  Barra(f.C("tolComPag"), "Precedente");
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
  EXPECT_NE(f.txt(10).Text(), "3");
}

}  // namespace
}  // namespace prova
