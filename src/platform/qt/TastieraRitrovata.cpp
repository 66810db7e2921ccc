// The keyboard found again after a window of ours closes.
//
// Qt keeps two ideas of the window that holds the keyboard: the widgets'
// active window, dropped at once when that window hides, and the window
// its X layer was last told has the focus, moved only by what the X server
// and the window manager say. A look-up shown and closed again before the
// window manager had really given it the keyboard (the manager's message
// "take the focus" arrives first; the focus itself never does, the window
// being gone by then) leaves the second on the hidden look-up, while the
// server never moved the keyboard off the window under it: no focus event
// comes to set things right, and the window under it stays without an
// active window for Qt, its page keys (Alt+3) dead, until the user goes to
// another program and back.
//
// So, once a window of ours has hidden and Qt has no visible window holding
// the keyboard, the server is asked where the keyboard is; when it is on a
// visible window of ours, that window is told it is active, as the window
// manager tells it (_NET_ACTIVE_WINDOW to the window itself). The server's
// answer is the truth both halves of Qt were waiting for; nothing is moved.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "platform/qt/Interno.h"

namespace ui::qt {
namespace {

xcb_connection_t* Connessione() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Qt agrees with itself: a visible window has the keyboard and the widgets
// know it as their active window.
bool Concorde() {
  const QWindow* fuoco = QGuiApplication::focusWindow();
  return fuoco && fuoco->isVisible() && QApplication::activeWindow();
}

void Riallinea() {
  if (Concorde()) return;
  xcb_connection_t* c = Connessione();
  if (!c) return;
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (!r) return;
  const xcb_window_t tastiera = r->focus;
  std::free(r);
  // (a round trip: the answer may have changed things meanwhile)
  if (Concorde() || tastiera == XCB_NONE || tastiera == XCB_INPUT_FOCUS_POINTER_ROOT) return;
  QWidget* dove = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && static_cast<xcb_window_t>(w->winId()) == tastiera)
      dove = w;
  if (!dove || dove->isActiveWindow()) return;
  xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
  if (!a) return;
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = tastiera;
  ev.type = a->atom;
  std::free(a);
  ev.data.data32[0] = 1;  // from an application
  ev.data.data32[1] = XCB_CURRENT_TIME;
  // No event mask: the server hands it to the window's own client, us.
  xcb_send_event(c, 0, tastiera, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

class Sorvegliante : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !inAttesa_) {
      // Once the hide is over and the server has the window unmapped: the
      // focus it held has gone back by then, or never came.
      inAttesa_ = true;
      QTimer::singleShot(0, this, [this] {
        inAttesa_ = false;
        Riallinea();
      });
    }
    return false;
  }

 private:
  bool inAttesa_ = false;
};

}  // namespace

void SorvegliaTastiera() {
  static QPointer<Sorvegliante> s;
  if (s || !qApp || !Connessione()) return;
  s = new Sorvegliante(qApp);
  qApp->installEventFilter(s);
}

}  // namespace ui::qt
