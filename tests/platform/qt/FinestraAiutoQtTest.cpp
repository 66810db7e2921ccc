// The look-up window as a real window under Qt: a search typed into it, the
// list narrowed, the row chosen with Enter.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ProvaQt.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/aiuti/DatiAiuti.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/menu/ContestoProgramma.h"
#include "platform/qt/BackendQt.h"
#include "support/AttesaQt.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"

using namespace ui;

namespace {

using prova::FileSchermata;

// Drives the VAT code look-up from a calling form with made-up key events, and checks both the
// look-up's widgets and what comes back to the caller. ApriRicerca returns only when the look-up
// is done, so the typing is arranged beforehand and runs from inside that call. Tasto hands press
// and release straight to the widget with sendEvent, so both are handled before it returns.
void Tasto(QWidget* w, int key, const QString& testo = {}) {
  QKeyEvent giu(QEvent::KeyPress, key, Qt::NoModifier, testo);
  QCoreApplication::sendEvent(w, &giu);
  QKeyEvent su(QEvent::KeyRelease, key, Qt::NoModifier, testo);
  QCoreApplication::sendEvent(w, &su);
}

// The calling form: the look-up writes the chosen code into txtIva and is given labIva along with
// it.
class Campo : public Form {
 public:
  Campo() : Form("frmCampo") {
    SetCaption("Documento");
    Move(0, 0, 6000, 2000);
    Crea(Tipo::TextBox, "txtIva").Move(240, 240, 1200, 315);
    Crea(Tipo::Label, "labIva").Move(1600, 240, 3000, 315);
  }
};

class FinestraAiutoQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prova::AvviaQtProva();
  }
  void SetUp() override {
    ImpostaBackend(BackendQtAttivo());
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = prova::CreaDitta(*db_, nullptr, dir_.Percorso("ditta.db"), false);
    prova::RiempiAnagrafiche(*db_, conn_);
    std::shared_ptr<menu::ContestoProgramma> contesto;
    lib_.Inizializza(nullptr, nullptr, contesto, db_, conn_, nullptr, 0xFFFFFF, 255, "p", "dd/mm/yyyy");
  }
  void TearDown() override {
    lib_.ChiudiFinestre();
    // The loop walks a copy of the list, so a form leaving it on Unload cannot upset the
    // iteration.
    for (Form* f : std::vector<Form*>(Forms())) f->Unload();
    prova::LasciaLavorare();
  }

  // Declared first and therefore destroyed last, so the folder outlives the database and the
  // library using it.
  prova::CartellaTemp dir_{"qtaiuto"};
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
  aiuti::AiutiDecodifica lib_;
};

}  // namespace

TEST_F(FinestraAiutoQt, TheLookUpIsARealWindowSearchedAsTheUserTypes) {
  Campo f;
  f.Show();
  ASSERT_TRUE(prova::AttendiAttiva(f));
  bool visto = false;
  // The user types once the look-up is up and holds the keyboard.
  const auto aiutoSu = [] {
    QWidget* a = QApplication::activeWindow();
    return a && a->windowTitle().startsWith("Aiuto") && prova::Incorniciata(a);
  };
  // A failed ASSERT in here leaves only this lambda, not the test; visto then stays false and the
  // timer below ends the look-up.
  prova::Quando usa(aiutoSu, [&] {
    aiuti::FinestraAiuto& w = lib_.FinestraAttiva();
    QWidget* finestra = BackendQt::Finestra(w);
    ASSERT_NE(finestra, nullptr);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->windowTitle(), "Aiuto - Codici IVA");
    auto* cerca = qobject_cast<QLineEdit*>(BackendQt::Widget(w.txtCerca()));
    auto* vista = qobject_cast<QTableView*>(BackendQt::Widget(w.dbgAiuto()));
    ASSERT_NE(cerca, nullptr);
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->model()->rowCount(), 5);
    // Typing "1" narrows the five rows to one, "Aliquota 10%", read from column 1 of row 0.
    Tasto(cerca, Qt::Key_1, "1");
    prova::LasciaLavorare();
    EXPECT_EQ(cerca->text(), "1");
    EXPECT_EQ(vista->model()->rowCount(), 1);
    EXPECT_EQ(vista->model()->data(vista->model()->index(0, 1)).toString(), "Aliquota 10%");
    EXPECT_TRUE(SalvaSchermata(w, FileSchermata("aiuto-qt.png")));
    visto = true;
    // Enter takes the remaining row and lets ApriRicerca return, so all checks on the open window
    // come before it.
    Tasto(cerca, Qt::Key_Return, "\r");
  });
  // Should the steps above fail, the window still goes; bound to a local
  // object so that, unused, it dies with the test.
  QObject rete;
  QTimer::singleShot(prova::kAttesaMs, &rete, [&] { lib_.FinestraAttiva().Esci(); });
  int16_t scelto = 0;
  lib_.ApriRicerca("Iva", f.C("txtIva"), &f.C("labIva"), 113, &f, {}, scelto, 0, "", "");
  EXPECT_TRUE(visto);
  // scelto starts at 0, so -1 shows that the call reported a choice.
  EXPECT_EQ(scelto, -1);
  EXPECT_EQ(f.C("txtIva").Text(), "10");
  // After a choice the look-up is hidden but stays loaded, which is why TearDown closes it through
  // the library.
  EXPECT_FALSE(BackendQt::Finestra(lib_.FinestraAttiva())->isVisible());
  EXPECT_TRUE(lib_.FinestraAttiva().Caricata());
}
