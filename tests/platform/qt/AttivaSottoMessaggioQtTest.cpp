// The program's window brought to the front (the menu's "attiva") while a
// message of the program waits for its answer: the message comes along,
// above it and holding the keyboard, and the window under it is not made
// the active one. On an X desktop (QT_QPA_PLATFORM=xcb, with or without a
// window manager) what the screen shows where the message stands is the
// message itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <string>

#include "common/UtilClient.h"
#include "common/frmMsgCom.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"

namespace {

class Principale : public ui::Form {
 public:
  Principale() : ui::Form("frmPrincipaleProva") {}
};

// How many pixels of `a` and `b` (same size) differ.
long Diversi(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++n;
  return n;
}

TEST(AttivaSottoMessaggioQt, TheMessageComesAlongAboveTheWindow) {
  static char nome[] = "test_qt";
  static char* argv[] = {nome, nullptr};
  ui::AvviaQt(1, argv);
  ui::ImpostaBackend(ui::BackendQtAttivo());
  const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");

  // A large window of the program, covering where the message opens.
  Principale p;
  p.Load();
  ui::Controllo& t = p.Crea(ui::Tipo::TextBox, "txtProva");
  t.Move(120, 120, 3000, 315);
  p.Move(0, 0, ui::Screen().Width, ui::Screen().Height * 9 / 10);
  p.Show(0);
  QApplication::processEvents();

  bool visto = false, attivaMessaggio = false, attivaModello = false, sopra = true;
  long differenze = -1;
  QTimer::singleShot(200, [&] {
    frmMsgCom* m = frmMsgCom::Istanza();
    if (!m) return;
    visto = true;
    QWidget* wm = ui::BackendQt::Finestra(*m);
    // The menu's "attiva": the main window brought to the front.
    UtilClient::FuocoForm(p);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    attivaModello = ui::Screen().ActiveForm == m;
    if (xcb) {
      // The window system's stacking settles: give it a moment.
      QEventLoop attesa;
      QTimer::singleShot(300, &attesa, &QEventLoop::quit);
      attesa.exec();
      attivaMessaggio = QApplication::activeWindow() == wm;
      // What the screen shows inside the message is the message.
      const QRect r(wm->mapToGlobal(QPoint(0, 0)), wm->size());
      const QImage schermo = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
      const QImage propria = wm->grab().toImage().convertToFormat(QImage::Format_RGB32);
      differenze = Diversi(schermo, propria);
      sopra = differenze < static_cast<long>(r.width()) * r.height() / 20;
    } else {
      attivaMessaggio = QApplication::activeModalWidget() == wm;
    }
    ui::utente::Clicca(m->C("ComEsegui", 0));
  });
  EXPECT_EQ(frmMsgCom::msgCom("Inviate 12 fatture", "&Ok"), 1);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(attivaModello);
  EXPECT_TRUE(attivaMessaggio);
  EXPECT_TRUE(sopra) << differenze << " pixels of the message are covered";
  // Answered, the window under it is the active one again.
  EXPECT_EQ(ui::Screen().ActiveForm, &p);
  p.Unload();
  ui::ImpostaBackend(nullptr);
}

}  // namespace
