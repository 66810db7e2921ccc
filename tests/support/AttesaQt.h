#pragma once
// Waiting in the tests that show windows: never for a time, always for what
// the next line needs, with one generous limit and a failure that names
// what never came.
//
// Two kinds of wait. What the window manager and the X server answer in
// their own time (a window mapped and exposed, framed, active, placed or
// sized, the keyboard in it): on a loaded machine those answers come
// seconds late, so each has a named wait on the window's state as Qt
// learnt it from the server. What the program does on its own once the
// current event is over (events it posted, zero-time callbacks, Timer
// controls armed at one millisecond, the legacy's "after this event"):
// `LasciaLavorare` runs it until nothing of it is left, with no clock.
//
// Everything is bounded by `kAttesaMs`: a wait that reaches it is a
// failure of the test, reported with what it waited for; the limit only
// keeps a broken program from hanging the run, and a working one never
// comes near it. The limit is of time and of turns of the event loop
// together: a wait gives up only once its time is gone and the loop has
// turned as often as on an idle machine in that time (it wakes at least
// every 10 ms). A machine loaded to several times its processors gives the
// test its turns late, the window manager and the X server their answers
// too, and the limit stretches with it instead of failing a working
// program. The test's own loop may still turn freely while the window
// manager, another process, is the one kept waiting for a processor: the
// time is stretched also by the machine's load per processor (at most
// four times), as CaricoCpu reckons for what another process was given.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "support/CaricoCpu.h"

namespace prova {

// Twenty seconds: a window manager at a load of 16 answers within a few.
inline constexpr int kAttesaMs = 20000;
// The loop's turns an idle machine gives in `ms`: one each 10 ms at least.
inline constexpr long GiriIn(int ms) { return ms / 10; }
// `ms` stretched by the machine's load per processor, from 1 to 4 times:
// read only once a wait has reached its time.
inline qint64 TempoSottoCarico(int ms) {
  return static_cast<qint64>(ms * std::clamp(CaricoCpu::CaricoPerProcessore(), 1.0, 4.0));
}

// A Timer control of the program armed to run as soon as the current event
// is over (Interval 1, enabled, on a loaded form): work still to come.
inline bool TimerImmediatoArmato() {
  for (ui::Form* f : ui::Forms()) {
    if (!f->Caricata()) continue;
    for (const auto& c : f->Controlli())
      if (c->tipo() == ui::Tipo::Timer && c->Enabled() && c->Interval() == 1) return true;
  }
  return false;
}

namespace attesa {

// One turn of the event loop: what is there now (window system events,
// posted events, timers due), without waiting; true when it handled
// something.
inline bool Giro() {
  QCoreApplication::sendPostedEvents();
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  return d ? d->processEvents(QEventLoop::AllEvents) : false;
}

// Sleeps in the event loop until something comes (an answer of the X
// server wakes it at once); a wake-up of its own after 10 ms, so that a
// condition that changes without an event (another process's work) is
// looked at again.
inline void Dormi() {
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d) return;
  QTimer sveglia;
  sveglia.setSingleShot(true);
  sveglia.start(10);
  d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The program's windows as the window system left them, for a wait that
// ran out: which answer never came (shown, exposed, framed, active) is
// what tells a slow window manager from a window the program never
// asked for.
inline std::string StatoFinestre() {
  std::ostringstream s;
  s << "finestre:";
  bool alcuna = false;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() && w->windowTitle().isEmpty()) continue;
    alcuna = true;
    const QWindow* h = w->windowHandle();
    s << " \"" << (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()).toStdString() << "\"("
      << (w->isVisible() ? "visibile" : "nascosta") << (h && h->isExposed() ? ", esposta" : ", non esposta")
      << (w->frameGeometry() != w->geometry() ? ", incorniciata" : ", senza cornice")
      << (w->isActiveWindow() ? ", attiva" : ", non attiva") << (w->isModal() ? ", modale" : "") << ")";
  }
  if (!alcuna) s << " nessuna";
  const QWidget* attiva = QApplication::activeWindow();
  s << "; attiva: " << (attiva ? "\"" + attiva->windowTitle().toStdString() + "\"" : std::string("nessuna"));
  const QWidget* modale = QApplication::activeModalWidget();
  s << "; modale in cima: " << (modale ? "\"" + modale->windowTitle().toStdString() + "\"" : std::string("nessuna"));
  // The widgets' active window and the window the toolkit's lower half was
  // last told holds the keyboard can disagree: both, to tell which is stale.
  const QWindow* fuoco = QGuiApplication::focusWindow();
  s << "; con la tastiera per Qt: "
    << (fuoco ? "\"" + fuoco->title().toStdString() + "\" 0x" + QString::number(fuoco->winId(), 16).toStdString() +
                    (fuoco->isVisible() ? "" : " (nascosta)")
              : std::string("nessuna"));
  return s.str();
}

// What a command printed, its lines joined by " | " (empty when it could
// not run).
inline std::string Uscita(const std::string& comando) {
  std::string out;
  if (FILE* p = ::popen((comando + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  for (size_t i = 0; (i = out.find('\n', i)) != std::string::npos;) out.replace(i, 1, " | ");
  return out;
}

// The program's windows as the X server holds them, beside what Qt learnt:
// mapped or not, whose child (the root: the window manager never framed
// it), the window manager's marks on it (WM_STATE is set only once the
// manager has taken the window), and the manager's list of the windows it
// manages. Tells a manager that never got or never took the window from a
// window mapped whose news Qt never had.
inline std::string StatoServerX() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  std::ostringstream s;
  s << "; server X:";
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->windowHandle() || !w->testAttribute(Qt::WA_WState_Created)) continue;
    const std::string id = std::to_string(w->winId());
    s << " [\"" << (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()).toStdString() << "\" " << id << ": "
      << Uscita("xwininfo -id " + id + " | grep -E 'Map State|Override Redirect'; xwininfo -children -id " + id +
                " | grep 'Parent window'; xprop -id " + id + " WM_STATE _NET_WM_STATE _NET_FRAME_EXTENTS WM_HINTS")
      << "]";
  }
  s << " [radice: " << Uscita("xprop -root _NET_CLIENT_LIST _NET_ACTIVE_WINDOW _NET_SUPPORTING_WM_CHECK") << "]";
  s << " [tastiera per il server: " << Uscita("xdpyinfo | grep -i '^focus:'") << "]";
  return s.str();
}

inline ::testing::AssertionResult Scaduta(const std::string& cosa, qint64 ms) {
  return ::testing::AssertionFailure() << "atteso invano per " << ms / 1000.0 << " s: " << cosa << " ("
                                       << StatoFinestre() << StatoServerX() << ")";
}

}  // namespace attesa

// Events let through until `fatto` holds; a failure naming `cosa` when it
// does not within `ms`. Returns at once when it holds already.
template <class Condizione>
inline ::testing::AssertionResult AttendiFinche(Condizione fatto, const std::string& cosa, int ms = kAttesaMs) {
  QElapsedTimer t;
  t.start();
  long giri = 0;
  while (!fatto()) {
    if (t.elapsed() > ms && giri > GiriIn(ms) && t.elapsed() > TempoSottoCarico(ms))
      return attesa::Scaduta(cosa, t.elapsed());
    if (!attesa::Giro()) attesa::Dormi();
    ++giri;
  }
  return ::testing::AssertionSuccess();
}

// The program's own work due at once, run until none is left: its posted
// events and zero-time callbacks handled, its Timer controls armed at one
// millisecond fired (they run on the backend's clock). Done when two turns
// of the loop running find nothing to handle and no such timer is armed. No
// window manager is involved: what it answers has a wait of its own below.
inline void LasciaLavorare() {
  QElapsedTimer t;
  t.start();
  int vuoti = 0;
  while (vuoti < 2) {
    if (t.elapsed() > kAttesaMs) {
      ADD_FAILURE() << "il programma ha ancora lavoro in coda dopo " << kAttesaMs / 1000 << " s";
      return;
    }
    const bool lavoro = attesa::Giro();
    if (lavoro) {
      vuoti = 0;
    } else if (TimerImmediatoArmato()) {
      vuoti = 0;
      attesa::Dormi();
    } else {
      ++vuoti;
    }
  }
}

// How long an answer to a window may wait for its condition: armed before
// the call that makes and shows the window, it also waits for the making.
inline constexpr int kAttesaRispostaMs = 3 * kAttesaMs;

// An action run from the event loop as soon as `fatto` holds, whatever loop
// runs then (a modal window's own): for a test that answers a window which
// waits for its user. Looked at every 10 ms while the object lives; the
// action runs once. A condition that does not hold within `ms` (and as
// many of its looks as an idle machine gives in that time) is a failure
// naming `cosa`, and the action runs then all the same: a modal window
// nobody answers would otherwise hold the test until ctest's own limit,
// ten minutes, and say nothing of why (a message window that never came
// up shown, framed and holding the keyboard did, once, under load).
class Quando {
 public:
  template <class Condizione, class Azione>
  Quando(Condizione fatto, Azione azione, std::string cosa = "la finestra a cui rispondere, pronta",
         int ms = kAttesaRispostaMs) {
    trascorso_.start();
    orologio_.setInterval(10);
    QObject::connect(&orologio_, &QTimer::timeout, &orologio_,
                     [this, fatto, azione, cosa = std::move(cosa), ms]() mutable {
                       ++giri_;
                       if (!fatto()) {
                         if (trascorso_.elapsed() <= ms || giri_ <= ms / 10) return;
                         ADD_FAILURE() << attesa::Scaduta(cosa, trascorso_.elapsed()).message();
                       }
                       orologio_.stop();
                       azione();
                     });
    orologio_.start();
  }
  bool Fatto() const { return !orologio_.isActive(); }

 private:
  QElapsedTimer trascorso_;
  long giri_ = 0;
  QTimer orologio_;
};

// ---- what the window manager and the X server answer
//
// Each named wait below, once the answer came, lets the program do what it
// does on that answer (it learns the frame, places its windows again, moves
// the keyboard) before the test goes on.

namespace attesa {
inline ::testing::AssertionResult PoiIlProgramma(::testing::AssertionResult r) {
  if (r) LasciaLavorare();
  return r;
}
}  // namespace attesa

// No window manager on Qt's offscreen screen: a window is there (shown,
// exposed, active) as soon as it is asked for, and has no frame.
inline bool SenzaGestoreFinestre() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

inline std::string NomeFinestra(const QWidget* fin) {
  if (!fin) return "(nessuna finestra)";
  std::string t = fin->windowTitle().toStdString();
  return "\"" + (t.empty() ? fin->objectName().toStdString() : t) + "\"";
}

// Mapped by the window manager and exposed by the server: drawn on the
// screen, where the user sees it.
inline bool Esposta(const QWidget* fin) {
  if (!fin || !fin->isVisible()) return false;
  const QWindow* w = fin->windowHandle();
  return w && w->isExposed();
}
inline ::testing::AssertionResult AttendiEsposta(const QWidget* fin) {
  return attesa::PoiIlProgramma(
      AttendiFinche([&] { return Esposta(fin); }, "la finestra " + NomeFinestra(fin) + " mostrata sullo schermo"));
}

// Exposed, and with the frame the window manager put round it known
// (its _NET_FRAME_EXTENTS read: the frame's rectangle differs from the
// window's). A window without a frame (frameless, maximised by some
// managers, the offscreen screen) needs only to be exposed.
inline bool Incorniciata(const QWidget* fin) {
  if (!Esposta(fin)) return false;
  if (SenzaGestoreFinestre() || (fin->windowFlags() & Qt::FramelessWindowHint) || fin->isMaximized() ||
      fin->isFullScreen())
    return true;
  return fin->frameGeometry() != fin->geometry();
}
inline ::testing::AssertionResult AttendiIncorniciata(const QWidget* fin) {
  return attesa::PoiIlProgramma(AttendiFinche(
      [&] { return Incorniciata(fin); }, "la finestra " + NomeFinestra(fin) + " con la cornice del gestore delle finestre"));
}

// The active window, the one the keyboard goes to (framed too: the user
// types into a window the window manager has finished with): on a desktop
// the manager activates a new window some moments after it is mapped.
inline ::testing::AssertionResult AttendiAttiva(const QWidget* fin) {
  return attesa::PoiIlProgramma(AttendiFinche([&] { return Incorniciata(fin) && fin->isActiveWindow(); },
                                              "la finestra " + NomeFinestra(fin) + " attiva"));
}

// The window at the place and size asked (in the window's own coordinates,
// frame excluded), as the window manager's answer to the request left it.
inline ::testing::AssertionResult AttendiGeometria(const QWidget* fin, const QRect& voluta) {
  std::ostringstream cosa;
  cosa << "la finestra " << NomeFinestra(fin) << " a " << voluta.width() << "x" << voluta.height() << "+"
       << voluta.x() << "+" << voluta.y();
  return AttendiFinche([&] { return Esposta(fin) && fin->geometry() == voluta; }, cosa.str());
}

// A widget shown (on a shown window) and, when asked, holding the keyboard.
inline ::testing::AssertionResult AttendiVisibile(const QWidget* w) {
  return AttendiFinche([&] { return w && w->isVisible() && Esposta(w->window()); },
                       "il controllo " + (w ? w->objectName().toStdString() : std::string("(nessuno)")) +
                           " visibile");
}
inline ::testing::AssertionResult AttendiFuoco(const QWidget* w) {
  return AttendiFinche([&] { return w && QApplication::focusWidget() == w; },
                       "il fuoco sul controllo " + (w ? w->objectName().toStdString() : std::string("(nessuno)")));
}

// The same, for a form's window.
inline ::testing::AssertionResult AttendiEsposta(const ui::Form& f) {
  return AttendiEsposta(ui::BackendQt::Finestra(f));
}
inline ::testing::AssertionResult AttendiIncorniciata(const ui::Form& f) {
  return AttendiIncorniciata(ui::BackendQt::Finestra(f));
}
inline ::testing::AssertionResult AttendiAttiva(const ui::Form& f) { return AttendiAttiva(ui::BackendQt::Finestra(f)); }

// The toolkit's own modal dialog of kind D, answered by `risposta` as soon
// as it shows (checked at each turn of the event loop, the dialog's too).
template <class D>
void RispondiAlDialogo(std::function<void(D*)> risposta) {
  auto giro = std::make_shared<std::function<void()>>();
  *giro = [giro, risposta] {
    if (auto* f = qobject_cast<D*>(QApplication::activeModalWidget())) {
      risposta(f);
      *giro = nullptr;  // the cycle through the captured pointer ends here
      return;
    }
    QTimer::singleShot(0, *giro);
  };
  QTimer::singleShot(0, *giro);
}

}  // namespace prova
