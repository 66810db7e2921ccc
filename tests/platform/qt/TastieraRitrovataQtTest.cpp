// A window that Qt took for the one holding the keyboard, hidden before the
// X server ever gave it the keyboard (a look-up opened and closed at once,
// the window manager's "take the focus" ahead of the focus itself): the
// window under it, which the server never took the keyboard from, is the
// active one again, its keys working, though no focus event ever comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

#include "platform/qt/ProvaQt.h"
#include "support/AttesaQt.h"

namespace {

xcb_connection_t* Connessione() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t TastieraDelServer() {
  xcb_connection_t* c = Connessione();
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t w = r ? r->focus : XCB_NONE;
  std::free(r);
  return w;
}

// What the window manager says to a window it is about to give the
// keyboard to, and what Qt takes for the keyboard given.
void DettoAttiva(QWidget* fin) {
  xcb_connection_t* c = Connessione();
  xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
  ASSERT_NE(a, nullptr);
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = static_cast<xcb_window_t>(fin->winId());
  ev.type = a->atom;
  std::free(a);
  ev.data.data32[0] = 1;
  xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

TEST(TastieraRitrovataQt, TheWindowUnderALookUpClosedBeforeItHadTheKeyboardIsActiveAgain) {
  prova::AvviaQtProva();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !Connessione())
    GTEST_SKIP() << "needs the X desktop of the tests";
  prova::BackendQtProva qt;  // the program's backend, as in the program
  ui::ImpostaBackend(&qt);

  QWidget principale;
  principale.setWindowTitle("Principale");
  auto* box = new QLineEdit(&principale);
  (new QVBoxLayout(&principale))->addWidget(box);
  principale.resize(400, 200);
  principale.show();
  ASSERT_TRUE(prova::AttendiAttiva(&principale));
  box->setFocus();
  ASSERT_EQ(TastieraDelServer(), static_cast<xcb_window_t>(principale.winId()));

  for (int giro = 0; giro < 3; ++giro) {
    SCOPED_TRACE(giro);
    // A window the window manager leaves alone (it will never move the
    // keyboard to it), told it is active as the manager tells it.
    auto lookup = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::X11BypassWindowManagerHint);
    lookup->setWindowTitle("Aiuto");
    lookup->resize(200, 100);
    lookup->show();
    ASSERT_TRUE(prova::AttendiEsposta(lookup.get()));
    DettoAttiva(lookup.get());
    ASSERT_TRUE(prova::AttendiFinche([&] { return QApplication::activeWindow() == lookup.get(); },
                                     "la finestra \"Aiuto\" attiva per Qt"));
    ASSERT_EQ(TastieraDelServer(), static_cast<xcb_window_t>(principale.winId()))
        << "the server never moved the keyboard";

    lookup->hide();
    ASSERT_TRUE(prova::AttendiAttiva(&principale));
    EXPECT_EQ(QGuiApplication::focusWindow(), principale.windowHandle());
    EXPECT_EQ(QApplication::focusWidget(), box) << "the keys go where they went before";
  }
  ui::ImpostaBackend(nullptr);
}

}  // namespace
