// The lot master record written when a load's lot row is saved in "Dati
// tracciabilità", on a SQLite file and on the test server: a changed row
// rewrites its lot's record with the production date; a new row whose lot
// another session stores at the last moment updates that record instead of
// failing the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/AziendaUtil.h"
#include "ddt/lines/RigheProva.h"
#include "lots/frmMovTracc.h"
#include "platform/dati/Motore.h"
#include "support/DittaSuMotore.h"

namespace prova {
namespace {
using namespace dati::demo;

class SalvaLotto : public RigheProva, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    RigheProva::SetUp();
    if (GetParam() == Motore::Server && !ApriSuServer(server_))
      GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  }
  // The traceability window of the editable DDT's first line, as a load.
  frmMovTracc& Tracc() {
    frmDDTDett& d = Righe(kDdtModificabile);
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    f->osLottoTipOpe = "C";
    f->oiTracQtaVer = 0;
    return *f;
  }
  std::string Lotto(const std::string& lotto, const std::string& colonna) {
    return Valore("Select " + colonna + " from Lotti Where Lotto = '" + lotto + "'", colonna);
  }
  // Another session stored lot CONC after this panel was filled and
  // before its save: the record is there, without production date, closed.
  // (A trigger on the insert itself cannot stand for it: the failed insert
  // takes the trigger's row back with it, on both engines.)
  void AltraSessioneInserisce(frmMovTracc& f) {
    std::string gr, ma, co;
    AziendaUtil::DividiConto(f.txt(46).Text(), gr, ma, co);
    Sql("Insert INTO Lotti (Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto, Descrizione, "
        "Chiuso) Values ('" + f.txt(44).Text() + "', '" + gr + "', '" + ma + "', '" + co + "', 'CONC', 1, "
        "'Altra sessione', 'C')");
  }
  std::unique_ptr<DatabaseServer> server_;
};

TEST_P(SalvaLotto, AChangedRowRewritesItsLotWithTheProductionDate) {
  Sql(std::string("Update Lotti Set DataProduzione = Null, Chiuso = 'F' Where Lotto = '") + kLotto1 + "'");
  frmMovTracc& f = Tracc();
  ASSERT_EQ(f.ogLinPag().Stato(), 1);
  ASSERT_EQ(f.txt(30).Text(), kLotto1);
  f.txt(60).SetText("Riserva");
  f.txt(130).SetText("15/03/2026");
  messaggi_.clear();
  EXPECT_TRUE(f.SalvaLotto()) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Lotto(kLotto1, "Descrizione"), "Riserva");
  EXPECT_NE(Lotto(kLotto1, "DataProduzione"), "");
  EXPECT_EQ(Lotto(kLotto1, "Chiuso"), "F");
}

TEST_P(SalvaLotto, ALotStoredMeanwhileByAnotherSessionIsUpdated) {
  frmMovTracc& f = Tracc();
  f.ButtonComando("Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
  f.txt(30).SetText("CONC");
  f.txt(40).SetText("1");
  f.txt(60).SetText("Dal pannello");
  f.txt(130).SetText("15/03/2026");
  AltraSessioneInserisce(f);
  messaggi_.clear();
  EXPECT_TRUE(f.SalvaLotto()) << vb::Join(messaggi_, " / ");
  EXPECT_TRUE(messaggi_.empty()) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Valore("Select Count(*) as V from Lotti Where Lotto = 'CONC'", "V"), "1");
  // The panel's description; the other session's production date and state.
  EXPECT_EQ(Lotto("CONC", "Descrizione"), "Dal pannello");
  EXPECT_EQ(Lotto("CONC", "DataProduzione"), "");
  EXPECT_EQ(Lotto("CONC", "Chiuso"), "C");
}

INSTANTIATE_TEST_SUITE_P(Motori, SalvaLotto, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
}  // namespace prova
