// A command of the header on a DDT whose state another program changed
// meanwhile (printed behind the window's back): refused, told as what the
// other program did, and the DDT shown as stored, on a SQLite file and on
// the test server.
#include <memory>
#include <string>
#include <vector>

#include "ddt/header/TestataProva.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"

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
    EXPECT_TRUE(MessaggioCon("Il DDT (anno: 2026 - Num.: 3) è stato stampato nel frattempo: il "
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

// Alt+S over edits typed before another desk printed the DDT, one of them
// the VAT code the save would ask about carrying to the lines: the save's
// refusal, once, naming what the other desk did and that the edits are not
// saved, before any question and not after a second message that tells
// the user to do something else. Nothing of the save is written, and the
// DDT is shown as stored, on a SQLite file and on the test server.
class SalvaSuStatoCambiato : public prova::TestataProva {
 protected:
  void Prova(bool server) {
    std::unique_ptr<prova::DatabaseServer> srv;
    if (server && !ApriSuServer(srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
    const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(dati::demo::kDdtModificabile);
    const std::string riga = "Select Stato & '|' & RifCli & '|' & Iva & '|' & NumDoc As T from DdtTest" + dove;
    frmDdtTest& f = Mostra(dati::demo::kDdtModificabile);
    ASSERT_EQ(f.txt(110).Text(), "");
    ASSERT_NE(f.txt(270).Text(), dati::demo::kIva10);
    const std::string righe = Valore("Select Count(*) As N from DdtDett" + dove, "N");
    const std::string iva10 = "Select Count(*) As N from DdtDett" + dove + " And Iva = '" + dati::demo::kIva10 + "'";
    const std::string righeIva10 = Valore(iva10, "N");
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
    ui::utente::Digita(f.txt(90), "ORD-77");
    f.txt(270).SetText(dati::demo::kIva10);
    ASSERT_TRUE(f.InVar());
    // Numbered and marked as the print program does.
    Sql("Update DdtTest Set Stato = 'S', NumDoc = 3, DataDoc = " +
        vb::FC().ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 10)), vb::vbDate) + dove);
    const std::string stampata = Valore(riga, "T");
    messaggi_.clear();
    risposte_.assign(4, 1);
    risposteBox_.assign(4, int(vb::vbYes));
    ui::utente::Premi(f, 'S', ui::vbAltMask);
    EXPECT_EQ(messaggi_, std::vector<std::string>{"Il DDT (anno: 2026 - Num.: 3) è stato stampato "
                                                  "nel frattempo: le modifiche non sono state salvate. Ora "
                                                  "è mostrato com'è memorizzato."});
    EXPECT_EQ(f.txt(110).Text(), "S");
    EXPECT_EQ(f.lab(110).Caption(), "Stampato");
    EXPECT_NE(f.txt(90).Text(), "ORD-77");
    EXPECT_FALSE(f.InVar());
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_EQ(f.ogComPag().TransPropria(), -1);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(Valore(riga, "T"), stampata);
    EXPECT_EQ(Valore("Select Count(*) As N from DdtDett" + dove, "N"), righe);
    EXPECT_EQ(Valore(iva10, "N"), righeIva10);
    EXPECT_EQ(Valore("Select Count(*) As N from LockGest", "N"), "0");
  }
};

TEST_F(SalvaSuStatoCambiato, TheSaveRefusesOnceNamingThePrintAndWritesNothingOnSQLite) { Prova(false); }
TEST_F(SalvaSuStatoCambiato, TheSaveRefusesOnceNamingThePrintAndWritesNothingOnTheServer) { Prova(true); }

}  // namespace
