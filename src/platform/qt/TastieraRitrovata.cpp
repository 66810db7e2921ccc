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
// So, a moment after a window of ours has hidden, when Qt still has no
// active window and no visible window holding the keyboard, the server is
// asked where the keyboard is; when it is on a visible window of ours, that
// window is told it is active, as the window manager tells it
// (_NET_ACTIVE_WINDOW to the window itself). The server's answer is the
// truth both halves of Qt were waiting for; nothing is moved. The moment
// is the one Qt itself gives a focus event to follow a lost one: while the
// window manager is still at work (a message closed, the window under it
// being given the keyboard back) its own events set things right, and
// nothing is done.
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

// Qt left without the keyboard: no active window for the widgets, and the
// window its X layer holds for the focused one gone or hidden.
bool SenzaTastiera() {
  const QWindow* fuoco = QGuiApplication::focusWindow();
  return !QApplication::activeWindow() && (!fuoco || !fuoco->isVisible());
}

// The window of ours the server has given the keyboard to, told it is
// active. The server is held meanwhile: the window manager cannot move the
// keyboard between the question and the message, so the message takes its
// place among the focus events exactly where the answer was true, and any
// later move of the keyboard reaches Qt after it. (Without the hold, a move
// in between reached Qt first and the stale message undid it: a header the
// keyboard had gone back to lost it to the window before.)
void Riallinea() {
  if (!SenzaTastiera()) return;
  xcb_connection_t* c = Connessione();
  if (!c) return;
  xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
  if (!a) return;
  const xcb_atom_t attiva = a->atom;
  std::free(a);
  xcb_grab_server(c);
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t tastiera = r ? r->focus : static_cast<xcb_window_t>(XCB_NONE);
  std::free(r);
  QWidget* dove = nullptr;
  if (tastiera != XCB_NONE && tastiera != XCB_INPUT_FOCUS_POINTER_ROOT)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) &&
          static_cast<xcb_window_t>(w->winId()) == tastiera)
        dove = w;
  if (dove) {
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = tastiera;
    ev.type = attiva;
    ev.data.data32[0] = 1;  // from an application
    ev.data.data32[1] = XCB_CURRENT_TIME;
    // No event mask: the server hands it to the window's own client, us.
    xcb_send_event(c, 0, tastiera, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  }
  xcb_ungrab_server(c);
  xcb_flush(c);
}

class Sorvegliante : public QObject {
 public:
  explicit Sorvegliante(QObject* genitore) : QObject(genitore) {
    attesa_.setSingleShot(true);
    attesa_.setInterval(kAttesaMs);
    QObject::connect(&attesa_, &QTimer::timeout, this, [] { Riallinea(); });
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) attesa_.start();
    return false;
  }

 private:
  // Qt's X layer waits 400 ms for the focus event that follows a lost one.
  static constexpr int kAttesaMs = 500;
  QTimer attesa_;
};

}  // namespace

void SorvegliaTastiera() {
  static QPointer<Sorvegliante> s;
  if (s || !qApp || !Connessione()) return;
  s = new Sorvegliante(qApp);
  qApp->installEventFilter(s);
}

}  // namespace ui::qt
