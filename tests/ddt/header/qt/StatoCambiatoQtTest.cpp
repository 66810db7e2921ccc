// The DDT printed by another program while the header shows it unprinted
// (the print program ends after the header has read the DDT again), driven
// on the screen with keys, on a SQLite file and on the test server:
// "Ripristino" (Alt+N) reads the DDT again and goes on, and Alt+V leaves
// the key ready for a new number, the payment box untouched.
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

  void Ripristino(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = StampatoAltrove();
    ui::utente::Premi(f, 'N', ui::vbAltMask);
    prova::LasciaLavorare();
    EXPECT_TRUE(Chiesto("Confermi ripristino del DDT da stato stampato"));
    // Confirmed: the restore ran on the printed DDT, which is editable again.
    EXPECT_EQ(Valore("Select Stato from DdtTest" + Dove(), "Stato"), "");
    EXPECT_EQ(f.txt(110).Text(), "");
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

  // The user goes to another window (the print program's) and comes back:
  // the header shows the DDT printed without a key being pressed.
  void Riattivata(bool server) {
    if (!Motore(server)) GTEST_SKIP() << "nessun server di prova";
    frmDdtTest& f = StampatoAltrove();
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
    EXPECT_EQ(vb::UCase(f.txt(110).Text()), "S");
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_FALSE(Chiesto("cambiato"));
  }

  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(StatoCambiatoQt, RestoreReadsThePrintedDdtAgainOnSQLite) { Ripristino(false); }
TEST_F(StatoCambiatoQt, RestoreReadsThePrintedDdtAgainOnTheServer) { Ripristino(true); }
TEST_F(StatoCambiatoQt, BackAtTheFrontTheHeaderShowsTheDdtPrintedOnSQLite) { Riattivata(false); }
TEST_F(StatoCambiatoQt, BackAtTheFrontTheHeaderShowsTheDdtPrintedOnTheServer) { Riattivata(true); }
TEST_F(StatoCambiatoQt, AltVAfterThePrintLeavesTheKeyReadyOnSQLite) { NuovaChiave(false); }
TEST_F(StatoCambiatoQt, AltVAfterThePrintLeavesTheKeyReadyOnTheServer) { NuovaChiave(true); }

}  // namespace
