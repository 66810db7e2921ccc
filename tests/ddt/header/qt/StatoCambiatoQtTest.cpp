// A DDT printed or restored by another program while the header shows it
// as it was (another desk, or the print program before its end is heard),
// driven on the screen with keys, on a SQLite file and on the test server:
// the window takes in nothing by itself, back at the front or at a key;
// "Ripristino" (Alt+N) and "Stampa" (Alt+T) on it are refused and told as
// what the other desk did, before any question, and the DDT is then shown
// as stored. This window's own print, found printed when it comes back to
// the front, is shown without a word. Alt+V leaves the key ready for a new
// number, the payment box untouched.
#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>

#include "ddt/header/qt/QtTestata.h"
#include "platform/dati/DittaDemo.h"
#include "platform/linguaggio/Testo.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace {

namespace demo = dati::demo;

class StatoCambiatoQt : public prova::TestataQt {
 protected:
  bool Motore(bool server) { return !server || ApriSuServer(server_); }

  std::string Dove() const { return " Where Anno = 2026 AND NumRif = " + std::to_string(demo::kDdtModificabile); }

  // The DDT shown unprinted, then printed behind the window's back.
  frmDdtTest& StampatoAltrove() {
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    EXPECT_EQ(f.txt(110).Text(), "");
    Sql("Update DdtTest Set Stato = 'S'" + Dove());
    qt_.messaggi.clear();
    messaggi_.clear();
    return f;
  }

  bool Chiesto(const std::string& parte) const {
    for (const auto& m : qt_.messaggi)
      if (m.find(parte) != std::string::npos) return true;
    return MessaggioCon(parte);
  }

  // The DDT shown printed, then restored behind the window's back.
  frmDdtTest& RipristinatoAltrove() {
    frmDdtTest& f = Mostra(demo::kDdtStampato);
    EXPECT_TRUE(prova::AttendiAttiva(f));
    EXPECT_EQ(f.txt(110).Text(), "S");
    Sql("Update DdtTest Set Stato = Null Where Anno = 2026 AND NumRif = " + std::to_string(demo::kDdtStampato));
    qt_.messaggi.clear();
    messaggi_.clear();
    return f;
  }

  // Alt+N on a printed DDT another desk restored: no question, no restore
  // of this window's; told, and the DDT shown as stored.
  void Ripristino(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = RipristinatoAltrove();
    const std::string dove = " Where Anno = 2026 AND NumRif = " + std::to_string(demo::kDdtStampato);
    const std::string movimento = Valore("Select NumMovim from DdtTest" + dove, "NumMovim");
    ui::utente::Premi(f, 'N', ui::vbAltMask);
    prova::LasciaLavorare();
    EXPECT_TRUE(Chiesto("Il DDT (anno: 2026 - Num.: 2) è stato ripristinato nel frattempo: non è "
                        "stato ripristinato. Ora è mostrato com'è memorizzato."));
    EXPECT_FALSE(Chiesto("Confermi ripristino"));
    EXPECT_EQ(Valore("Select NumMovim from DdtTest" + dove, "NumMovim"), movimento);
    EXPECT_EQ(f.txt(110).Text(), "");
    EXPECT_FALSE(f.C("tolComPag").Elem("Ripristino").Enabled);
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  }

  // Alt+T on an unprinted DDT another desk printed: no reprint queued;
  // told, and the DDT shown printed.
  void Stampa(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = StampatoAltrove();
    ui::utente::Premi(f, 'T', ui::vbAltMask);
    prova::LasciaLavorare();
    EXPECT_TRUE(Chiesto("Il DDT (anno: 2026 - Num.: 3) è stato stampato nel frattempo: la stampa "
                        "non è partita."));
    EXPECT_EQ(Valore("Select Count(*) As N from DocDaElab", "N"), "0");
    EXPECT_EQ(vb::UCase(f.txt(110).Text()), "S");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  }

  void NuovaChiave(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = StampatoAltrove();
    const std::string pagamento = Valore("Select Pagamento from DdtTest" + Dove(), "Pagamento");
    ui::utente::Premi(f, 'V', ui::vbAltMask);
    prova::LasciaLavorare();
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 0);
    EXPECT_EQ(f.ActiveControl(), &f.txt(10));
    ui::utente::Digita(*f.ActiveControl(), "0");
    prova::LasciaLavorare();
    EXPECT_EQ(f.txt(10).Text(), "0");
    EXPECT_EQ(f.txt(220).Text() == "0", false);
    EXPECT_EQ(Valore("Select Pagamento from DdtTest" + Dove(), "Pagamento"), pagamento);
  }

  // The user goes to another window and comes back: the header still
  // shows the DDT as the user saw it, nothing said; the first command on it
  // tells what the other desk did. When the print was this window's own,
  // the header shows it printed, without a word.
  void Riattivata(bool server, bool propria) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = StampatoAltrove();
    if (propria) f.msStampaPropria = f.DdtMostrato();
    QWidget* testata = ui::BackendQt::Finestra(f);
    ASSERT_NE(testata, nullptr);
    QWidget altra;
    altra.setWindowTitle("Stampa");
    altra.show();
    altra.activateWindow();
    // on a desktop the window manager hands the activation over some
    // moments later: each window waited for as the user sees it come up
    ASSERT_TRUE(prova::AttendiAttiva(&altra));
    testata->activateWindow();
    ASSERT_TRUE(prova::AttendiAttiva(testata));
    prova::LasciaLavorare();
    EXPECT_EQ(vb::UCase(f.txt(110).Text()), propria ? "S" : "");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_TRUE(qt_.messaggi.empty() && messaggi_.empty());
    if (propria) return;
    ui::utente::Premi(f, 'T', ui::vbAltMask);
    prova::LasciaLavorare();
    EXPECT_TRUE(Chiesto("è stato stampato nel frattempo: la stampa non è partita"));
    EXPECT_EQ(vb::UCase(f.txt(110).Text()), "S");
  }

  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(StatoCambiatoQt, ARestoreOfADdtAnotherDeskRestoredIsRefusedAndToldOnSQLite) { Ripristino(false); }
TEST_F(StatoCambiatoQt, ARestoreOfADdtAnotherDeskRestoredIsRefusedAndToldOnTheServer) { Ripristino(true); }
TEST_F(StatoCambiatoQt, APrintOfADdtAnotherDeskPrintedIsRefusedAndToldOnSQLite) { Stampa(false); }
TEST_F(StatoCambiatoQt, APrintOfADdtAnotherDeskPrintedIsRefusedAndToldOnTheServer) { Stampa(true); }
TEST_F(StatoCambiatoQt, BackAtTheFrontTheHeaderTakesInNoPrintOfAnotherDeskOnSQLite) { Riattivata(false, false); }
TEST_F(StatoCambiatoQt, BackAtTheFrontTheHeaderTakesInNoPrintOfAnotherDeskOnTheServer) { Riattivata(true, false); }
TEST_F(StatoCambiatoQt, BackAtTheFrontTheHeaderShowsItsOwnPrintOnSQLite) { Riattivata(false, true); }
TEST_F(StatoCambiatoQt, BackAtTheFrontTheHeaderShowsItsOwnPrintOnTheServer) { Riattivata(true, true); }
TEST_F(StatoCambiatoQt, AltVAfterThePrintLeavesTheKeyReadyOnSQLite) { NuovaChiave(false); }
TEST_F(StatoCambiatoQt, AltVAfterThePrintLeavesTheKeyReadyOnTheServer) { NuovaChiave(true); }

}  // namespace
