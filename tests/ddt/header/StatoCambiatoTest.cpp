// A command of the header on a DDT whose state another program changed
// meanwhile (printed behind the window's back): refused, told as what the
// other program did, and the DDT shown as stored, on a SQLite file and on
// the test server.
#include <memory>
#include <string>

#include "ddt/header/TestataProva.h"

namespace {

namespace demo = dati::demo;

class StatoCambiato : public prova::TestataProva {
 protected:
  void Prova(bool server) {
    std::unique_ptr<prova::DatabaseServer> srv;
    if (server && !ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    ASSERT_EQ(f.txt(110).Text(), "");
    ASSERT_TRUE(f.C("tolComPag").Elem("CalcVuoti").Enabled);
    const std::string dove = " from DdtDett Where Anno = 2026 And NumRif = " + std::to_string(demo::kDdtModificabile);
    const std::string righe = Valore("Select Count(*) As N" + dove, "N");
    Sql("Update DdtTest Set Stato = 'S' Where Anno = 2026 And NumRif = " + std::to_string(demo::kDdtModificabile));
    messaggi_.clear();
    risposte_.assign(4, 1);
    f.ButtonComando("CalcVuoti");
    EXPECT_TRUE(MessaggioCon("Il DDT (anno: 2026 - Num.: 3) è stato stampato da un altro utente nel frattempo: il "
                             "comando non è stato eseguito. Ora è mostrato com'è memorizzato."))
        << (messaggi_.empty() ? "" : messaggi_.front());
    // The window shows the DDT as stored: printed, its commands set by it.
    EXPECT_EQ(f.txt(110).Text(), "S");
    EXPECT_FALSE(f.C("tolComPag").Elem("CalcVuoti").Enabled);
    EXPECT_TRUE(f.C("tolComPag").Elem("Ripristino").Enabled);
    EXPECT_EQ(Valore("Select Count(*) As N" + dove, "N"), righe);
  }
};

TEST_F(StatoCambiato, ACommandTheStoredStateNoLongerAllowsIsRefusedOnSQLite) { Prova(false); }
TEST_F(StatoCambiato, ACommandTheStoredStateNoLongerAllowsIsRefusedOnTheServer) { Prova(true); }

}  // namespace

namespace {

// Edits typed over a DDT another program printed meanwhile, cancelled: the
// cancel asks about cancelling, never speaks of saving, and shows the DDT
// as stored.
class AnnullaSuStatoCambiato : public prova::TestataProva {};

TEST_F(AnnullaSuStatoCambiato, TheCancelSpeaksOfCancellingAndReadsTheDdtAgain) {
  for (const bool tasto : {true, false}) {
    SCOPED_TRACE(tasto ? "Alt+A" : "clic su Annulla");
    Sql("Update DdtTest Set Stato = Null Where Anno = 2026 And NumRif = " +
        std::to_string(dati::demo::kDdtModificabile));
    frmDdtTest& f = Mostra(dati::demo::kDdtModificabile);
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
    ui::utente::Digita(f.txt(90), "ORD-77");
    ASSERT_TRUE(f.InVar());
    Sql("Update DdtTest Set Stato = 'S' Where Anno = 2026 And NumRif = " +
        std::to_string(dati::demo::kDdtModificabile));
    messaggi_.clear();
    risposteBox_.assign(1, int(vb::vbYes));
    if (tasto)
      ui::utente::Premi(f, 'A', ui::vbAltMask);
    else
      ui::utente::BottoneBarra(f.C("tolComPag"), "Annulla");
    EXPECT_EQ(messaggi_, std::vector<std::string>{"Annullare le modifiche?"});
    EXPECT_EQ(f.txt(110).Text(), "S");
    EXPECT_EQ(f.lab(110).Caption(), "Stampato");
    EXPECT_FALSE(f.InVar());
  }
}

// Alt+S over the same edits: the save's refusal, once, naming what the
// other desk did and that the edits are not saved, and not a second
// message before it that tells the user to do something else.
TEST_F(AnnullaSuStatoCambiato, TheSaveRefusesOnceWithItsOwnMessage) {
  frmDdtTest& f = Mostra(dati::demo::kDdtModificabile);
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
  ui::utente::Digita(f.txt(90), "ORD-77");
  Sql("Update DdtTest Set Stato = 'S' Where Anno = 2026 And NumRif = " +
      std::to_string(dati::demo::kDdtModificabile));
  messaggi_.clear();
  ui::utente::Premi(f, 'S', ui::vbAltMask);
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Il DDT (anno: 2026 - Num.: 3) è stato stampato da un altro utente "
                                                "nel frattempo: le modifiche non sono state salvate. Ora è mostrato "
                                                "com'è memorizzato."});
  EXPECT_EQ(f.txt(110).Text(), "S");
}

}  // namespace
