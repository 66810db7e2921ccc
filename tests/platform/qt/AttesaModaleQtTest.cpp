// A modal window opened from the program's clock (a menu command served by
// it shows its message): its wait still runs the timers and the input
// sources, as any other modal wait does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "support/AttesaQt.h"

using namespace ui;

namespace {

class Modale : public Form {
 public:
  Modale() : Form("frmModale") { SetCaption("Messaggio"); }
  int scatti = 0;
  void Timer(Controllo&) override {
    // The user answers after a few ticks of the window's own timer.
    if (++scatti == 5) Hide();
  }
};

}  // namespace

TEST(AttesaModaleQt, AModalWindowOpenedFromTheClockStillRunsTimersAndSources) {
  static char nome[] = "test_qt";
  static char* argv[] = {nome, nullptr};
  AvviaQt(1, argv);
  ImpostaBackend(BackendQtAttivo());
  Modale dialogo;
  dialogo.Crea(Tipo::Timer, "tim").SetInterval(10);
  bool aperta = false, chiusa = false, scaduto = false;
  int servitiDurante = 0;
  const int sorgente = AggiungiSorgente(-1, [&] {
    if (aperta) {
      if (!chiusa) ++servitiDurante;
      return;
    }
    // Served by the clock: the command's message, modal.
    aperta = true;
    dialogo.Show(1);
    chiusa = true;
  });
  // A safety net: a wait nobody serves would hang the run. Bound to a
  // local object so that, unused, it dies with the test and never reaches
  // the window after it has gone.
  QObject rete;
  QTimer::singleShot(prova::kAttesaMs, &rete, [&] {
    scaduto = true;
    dialogo.Hide();
  });
  // (beyond the net's time: the net ends the wait when nothing else does)
  EXPECT_TRUE(prova::AttendiFinche([&] { return chiusa; }, "la finestra modale chiusa", 2 * prova::kAttesaMs));
  RimuoviSorgente(sorgente);
  dialogo.Unload();
  EXPECT_TRUE(chiusa);
  EXPECT_FALSE(scaduto) << "the modal wait ran no timer";
  EXPECT_GE(dialogo.scatti, 5);
  EXPECT_GT(servitiDurante, 0) << "the modal wait served no input source";
}

// An answer to a modal window whose condition never holds ends the wait
// after its limit, with a failure naming what it waited for, instead of
// holding the test until ctest's own limit.
TEST(AttesaModaleQt, AnAnswerWhoseConditionNeverHoldsFailsAndEndsTheWait) {
  static char nome[] = "test_qt";
  static char* argv[] = {nome, nullptr};
  AvviaQt(1, argv);
  ImpostaBackend(BackendQtAttivo());
  Modale dialogo;
  bool risposto = false;
  ::testing::TestPartResultArray fallimenti;
  {
    ::testing::ScopedFakeTestPartResultReporter raccolti(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallimenti);
    prova::Quando risponde([] { return false; },
                           [&] {
                             risposto = true;
                             dialogo.Hide();
                           },
                           "una condizione che non arriva mai", 200);
    dialogo.Show(1);
  }
  ASSERT_EQ(fallimenti.size(), 1);
  const std::string detto = fallimenti.GetTestPartResult(0).message();
  EXPECT_NE(detto.find("una condizione che non arriva mai"), std::string::npos) << detto;
  // What the windows were when the wait ran out: the one waited on is
  // named with its state, so that a failure on a loaded machine says which
  // answer of the window manager never came.
  EXPECT_NE(detto.find("\"Messaggio\"(visibile"), std::string::npos) << detto;
  EXPECT_NE(detto.find("modale in cima: \"Messaggio\""), std::string::npos) << detto;
  dialogo.Unload();
  EXPECT_TRUE(risposto);
}
