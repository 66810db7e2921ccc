// The price box of the line window on the screen (Qt, offscreen): a price
// refused turns the box red; a valid one typed over it takes the colour
// away, however the user leaves the box.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "ddt/lines/RigheProva.h"
#include "ddt/lines/qt/UtenteQt.h"
#include "platform/qt/BackendQt.h"
#include "platform/qt/ProvaQt.h"

namespace prova {
namespace {
using namespace dati::demo;

class PrezzoQt : public RigheProva {
 protected:
  static void SetUpTestSuite() { AvviaQtProva(); }
  void SetUp() override {
    RigheProva::SetUp();
    ui::ImpostaBackend(&qt_);
  }
  void TearDown() override {
    RigheProva::TearDown();
    ui::ImpostaBackend(nullptr);
  }
  // A click of the window system: the box takes the keyboard before the
  // press reaches it (an event sent by hand does not give it).
  static void ClicConFuoco(ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    ASSERT_NE(w, nullptr);
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    Clic(w);
  }
  static bool HaFuoco(const ui::Controllo& c) {
    QWidget* w = ui::BackendQt::Widget(c);
    return w && QApplication::focusWidget() == w;
  }
  // What the box holds cleared with the keys, then `testo` typed.
  static void Riscrivi(QWidget* fin, const ui::Controllo& c, const std::string& testo) {
    Tasto(fin, Qt::Key_End);
    for (size_t i = 0, n = QString::fromStdString(c.Text()).size(); i < n; ++i) Tasto(fin, Qt::Key_Backspace, {}, {}, 0);
    Digita(fin, testo);
  }
  BackendQtProva qt_;
};

TEST_F(PrezzoQt, AValidPriceTypedOverARefusedOneClearsTheMarkHoweverTheBoxIsLeft) {
  const long rosso = G().glColoreErrore;
  const QColor errore(rosso & 0xFF, (rosso >> 8) & 0xFF, (rosso >> 16) & 0xFF);
  struct Modo {
    const char* nome;
    std::function<void(frmDDTDett&, QWidget*)> esci;
  };
  const std::vector<Modo> modi = {
      {"Tab", [](frmDDTDett&, QWidget* fin) { Tasto(fin, Qt::Key_Tab); }},
      {"click", [](frmDDTDett& d, QWidget*) { ClicConFuoco(d.txt(30)); }},
      {"Enter", [](frmDDTDett&, QWidget* fin) { Tasto(fin, Qt::Key_Return, Qt::NoModifier, "\r"); }},
      {"Alt+S", [](frmDDTDett&, QWidget* fin) { Tasto(fin, Qt::Key_S, Qt::AltModifier, "s", 200); }},
  };
  for (const Modo& m : modi) {
    SCOPED_TRACE(m.nome);
    frmDDTDett& d = Righe(kDdtModificabile);
    Attendi();
    QWidget* fin = ui::BackendQt::Finestra(d);
    ASSERT_NE(fin, nullptr);
    ClicRiga(d.dbgRiga(), 0);
    const long normale = d.txt(60).BackColor();
    ClicConFuoco(d.txt(60));
    ASSERT_TRUE(HaFuoco(d.txt(60)));
    Riscrivi(fin, d.txt(60), "1,2,3");
    Tasto(fin, Qt::Key_Tab);
    ASSERT_EQ(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
    ClicConFuoco(d.txt(60));
    ASSERT_TRUE(HaFuoco(d.txt(60)));
    Riscrivi(fin, d.txt(60), "12");
    m.esci(d, fin);
    Attendi(100);
    EXPECT_NE(d.txt(60).BackColor(), rosso) << d.txt(60).Text();
    if (!HaFuoco(d.txt(60))) {
      EXPECT_EQ(d.txt(60).BackColor(), normale) << d.txt(60).Text();
    }
    const QImage vista = ui::BackendQt::Widget(d.txt(60))->grab().toImage();
    EXPECT_NE(vista.pixelColor(4, vista.height() / 2), errore);
    d.ogLinPag().EseguiTasto("Annulla");
    d.Unload();
    Attendi();
  }
  EXPECT_TRUE(qt_.messaggi.empty()) << qt_.messaggi.front();
}

}  // namespace
}  // namespace prova
