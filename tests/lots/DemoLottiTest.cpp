// The demo company as a user meets it: the oil line of the editable DDT
// gets its lots proposed and saved, and a load (the DDT turned into a
// return from a customer) creates a lot that the selection of another DDT
// then offers.
#include <gtest/gtest.h>

#include <string>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "lots/UtilLotto.h"
#include "lots/frmMovTracc.h"
#include "support/DittaSuMotore.h"

namespace prova {
namespace {
using namespace dati::demo;

class DemoLotti : public RigheProva {
 protected:
  frmMovTracc& Apri(frmDDTDett& d) {
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    return *f;
  }
  void Carico();
  // The server database outlives the test body; TearDown closes the connection before it goes.
  std::unique_ptr<DatabaseServer> server_;
  std::string Righe3(const std::string& tab) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        *db_, conn_, "", "Select Lotto, Qta, TipOpe from " + tab + " Where Anno = 2026 And NumReg = 3 Order By Lotto");
    std::string s;
    while (!rs.FineRec(k)) {
      s += (s.empty() ? "" : " ") + rs.LeggiCampo(k, "Lotto").ToString() + ":" + rs.LeggiCampo(k, "Qta").ToString() +
           ":" + rs.LeggiCampo(k, "TipOpe").ToString();
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
    return s;
  }
};

TEST_F(DemoLotti, AnUnloadLineGetsItsLotsProposedAndSaved) {
  Sql("Delete From DdtRintraccia Where Anno = 2026 And NumReg = 3");
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_EQ(d.osLottoTipOpe, "S");
  Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
  d.osModVisLotti = "A";
  d.osVisLottiOrd = "D";
  frmMovTracc& f = Apri(d);
  // the line's 6 from the lot that expires first
  EXPECT_EQ(Righe3("DdtRintracciaApp"), std::string(kLotto1) + ":6:S");
  EXPECT_TRUE(f.Unload());
  EXPECT_TRUE(d.Enabled());
  ASSERT_EQ(d.ButtonComando("Salva").ToString(), "") << (messaggi_.empty() ? std::string() : messaggi_.back());
  EXPECT_EQ(Righe3("DdtRintracciaApp"), std::string(kLotto1) + ":6:S");
  EXPECT_EQ(Valore(std::string("Select Chiuso from Lotti Where Lotto = '") + kLotto1 + "'", "Chiuso"), "A");
}

TEST_F(DemoLotti, ALoadLineCreatesALotThatAnotherDdtsSelectionOffers) { Carico(); }

// The same on the test server: the row save, the lot master and the state
// in the server's transaction.
TEST_F(DemoLotti, ALoadLineCreatesALotOnTheServerToo) {
  if (!ApriSuServer(server_)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  Carico();
}

void DemoLotti::Carico() {
  // the DDT's document kind now moves goods back in
  Sql(std::string("Update FattDocumenti Set MagCausale = 'RES' Where FattDocumento = '") + kDocDdt + "'");
  frmDDTDett& d = Righe(kDdtModificabile);
  ASSERT_EQ(d.osLottoTipOpe, "C");
  Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
  frmMovTracc& f = Apri(d);
  ASSERT_EQ(f.osLottoTipOpe, "C");
  const std::string magazzino = f.osMagaCar;
  EXPECT_NE(magazzino, "");
  f.ButtonComando("Nuovo");
  EXPECT_EQ(f.ogLinPag().Stato(), 2);
  EXPECT_EQ(f.txt(44).Text(), kArticoloLotti);
  EXPECT_EQ(f.osArticolo, kArticoloLotti);
  f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
  f.txt(30).SetText("RESO-26/1");
  f.DecodLotto(true, true, true, false);
  EXPECT_EQ(f.txt(40).Text(), "1");
  f.txt(50).SetText("6");
  f.txt(60).SetText("Reso del cliente");
  f.txt(70).SetText("31/12/2027");
  messaggi_.clear();
  EXPECT_EQ(f.ButtonComando("Salva"), "") << (messaggi_.empty() ? std::string() : messaggi_.back());
  EXPECT_EQ(Righe3("DdtRintracciaApp"), "RESO-26/1:6:C");
  EXPECT_EQ(Valore("Select Chiuso from Lotti Where Lotto = 'RESO-26/1'", "Chiuso"), "A");
  EXPECT_EQ(Valore("Select Descrizione from Lotti Where Lotto = 'RESO-26/1'", "Descrizione"), "Reso del cliente");
  EXPECT_TRUE(f.Unload());
  // another DDT's line of the oil, unloading from that store
  EXPECT_GE(UtilLotto::CreaListaLottiSel("da", magazzino, kArticoloLotti, true, vb::Variant("10/12/2026"), "da", 2026,
                                         999, 1),
            1);
  EXPECT_NE(Valore("Select AppoDouble0 from AppoggioTemp Where IdProgramma = 'LottiListaSelda' And Valorestringa = "
                   "'RESO-26/1'",
                   "AppoDouble0"),
            "<nessuna riga>");
}

}  // namespace
}  // namespace prova
