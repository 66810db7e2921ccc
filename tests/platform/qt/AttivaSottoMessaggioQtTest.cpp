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
#include "support/AttesaQt.h"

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
  p.Show();
  // the window up and active before the message opens over it
  ASSERT_TRUE(prova::AttendiAttiva(p));

  bool visto = false, attivaMessaggio = false, attivaModello = false, sopra = true;
  long differenze = -1;
  // The user acts once the message is up and holds the keyboard, as the
  // window manager gives it.
  const auto messaggioSu = [] {
    frmMsgCom* m = frmMsgCom::Istanza();
    QWidget* wm = m ? ui::BackendQt::Finestra(*m) : nullptr;
    return wm && prova::Incorniciata(wm) && wm->isActiveWindow();
  };
  prova::Quando risponde(messaggioSu, [&] {
    frmMsgCom* m = frmMsgCom::Istanza();
    if (!m) return;
    visto = true;
    QWidget* wm = ui::BackendQt::Finestra(*m);
    // The menu's "attiva": the main window brought to the front.
    UtilClient::FuocoForm(p);
    prova::LasciaLavorare();
    attivaModello = ui::Screen().ActiveForm == m;
    if (xcb) {
      // What the screen shows inside the message is the message, once the
      // window manager has restacked the windows and the server has drawn
      // them: the screen is read until it shows it (or the limit says it
      // never does).
      const auto leggi = [&] {
        attivaMessaggio = QApplication::activeWindow() == wm;
        const QRect r(wm->mapToGlobal(QPoint(0, 0)), wm->size());
        const QImage schermo = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage propria = wm->grab().toImage().convertToFormat(QImage::Format_RGB32);
        differenze = Diversi(schermo, propria);
        sopra = differenze < static_cast<long>(r.width()) * r.height() / 20;
        return attivaMessaggio && sopra;
      };
      EXPECT_TRUE(prova::AttendiFinche(leggi, "il messaggio attivo e sopra la finestra"));
    } else {
      attivaMessaggio = QApplication::activeModalWidget() == wm;
    }
    ui::utente::Clicca(m->C("ComEsegui", 0));
  });
  EXPECT_EQ(frmMsgCom::msgCom("Inviate 12 fatture"), 1);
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
