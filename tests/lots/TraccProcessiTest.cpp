// A program killed while saving a row of "Dati tracciabilità", after the
// lot row, the lot master record of a load and the lot state were written
// and before the commit: none of them is left, on a SQLite file and on the
// test server. The program is a process of its own that kills itself there
// (DDT_ARRESTO_RIGHE "Tracc").
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "ddt/lines/RigheProva.h"
#include "lots/frmMovTracc.h"
#include "support/DittaSuMotore.h"
#include "support/Processi.h"

namespace prova {
namespace {
using namespace dati::demo;

class TraccProcessi : public RigheProva, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    RigheProva::SetUp();
    if (GetParam() == Motore::Server && !ApriSuServer(server_))
      GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  }
  std::string Tracce() {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        *db_, conn_, "",
        "Select Lotto, Qta from DdtRintracciaApp Where Anno = 2026 And NumReg = 3 Order By Lotto");
    std::string s;
    while (!rs.FineRec(k)) {
      s += (s.empty() ? "" : " ") + rs.LeggiCampo(k, "Lotto").ToString() + ":" + rs.LeggiCampo(k, "Qta").ToString();
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
    return s;
  }
  std::unique_ptr<DatabaseServer> server_;
};

TEST_P(TraccProcessi, AProgramKilledInARowSaveLeavesNoRowNoLotAndNoState) {
  struct Caso {
    const char* tipo;
    const char* lotto;
  } casi[] = {{"S", kLotto2}, {"C", "NUOVO'*%_"}};
  std::string prima;
  {
    frmDDTDett& d = Righe(kDdtModificabile);
    prima = Tracce();
    d.mbSalvaInUscita = false;
    frmDDTDett::Rilascia();
    f_.reset();
  }
  EXPECT_NE(prima, "");
  // lot 2 wrongly closed: a save of it would open it
  Sql(std::string("Update Lotti Set Chiuso = 'C' Where Lotto = '") + kLotto2 + "'");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    Sql("Delete from LockGest");
    const pid_t p = Figlio([&] {
      ConnessionePropria(server_);
      frmDDTDett& d = Righe(kDdtModificabile);
      d.osModVisLotti = "P";
      d.ButtonComando("Tracc");
      frmMovTracc& f = *d.FormTracc();
      if (f.C("timLinPag").Enabled()) f.Timer(f.C("timLinPag"));
      f.osLottoTipOpe = c.tipo;
      f.oiTracQtaVer = 0;
      f.ButtonComando("Nuovo");
      f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
      f.txt(30).SetText(c.lotto);
      f.txt(40).SetText("1");
      f.txt(50).SetText("1");
      f.txt(60).SetText("Lotto nuovo");
      setenv("DDT_ARRESTO_RIGHE", "Tracc", 1);
      f.ButtonComando("Salva");
      return 103;  // never here: killed on the way
    });
    EXPECT_EQ(Attendi(p), -1) << "the program was not killed in the save";
    EXPECT_EQ(Tracce(), prima);
    EXPECT_EQ(Valore(std::string("Select Chiuso from Lotti Where Lotto = '") + kLotto2 + "'", "Chiuso"), "C");
    EXPECT_EQ(Valore("Select Lotto from Lotti Where Lotto = 'NUOVO''*%_'", "Lotto"), "<nessuna riga>");
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, TraccProcessi, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
}  // namespace prova
