// The ends the program did not choose (BackendQt.h): a signal told to the
// event loop through a pipe, the display gone, the session manager's
// question before a logout.
#include <QApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/qt/BackendQt.h"
#include "platform/qt/Interno.h"

namespace ui {

namespace {

int tubo[2] = {-1, -1};
volatile std::sig_atomic_t ricevuto = 0;
unsigned limite = 30;
std::function<void(int)>& Fine() {
  static std::function<void(int)> f;
  return f;
}
bool finita = false;  // `fine` has run (or is running)
bool ciclo = false;  // the program is running (not ended by itself)

// Only what may be done inside a handler: the number goes down the pipe,
// the limit is armed. A second signal while the first is being handled
// ends the process as the signal does.
void AlSegnale(int segnale) {
  if (ricevuto != 0) {
    std::signal(segnale, SIG_DFL);
    ::raise(segnale);
    return;
  }
  ricevuto = segnale;
  ::alarm(limite);
  const unsigned char n = static_cast<unsigned char>(segnale);
  const ssize_t scritti = ::write(tubo[1], &n, 1);
  (void)scritti;
}

void Esegui(int segnale) {
  if (finita) return;
  finita = true;
  if (Fine()) {
    try {
      Fine()(segnale);
    } catch (...) {
      // The program is ending: what failed stays for its next start.
    }
  }
}

// The toolkit ends the process (exit) when the display's connection breaks,
// having said so first: the program's work is given up there, while the
// process is whole and can still reach its database. Once exit has begun,
// the objects the program needs are already being destroyed.
QtMessageHandler gestorePrecedente = nullptr;
void AlMessaggio(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
  if (gestorePrecedente) gestorePrecedente(tipo, contesto, testo);
  if (ciclo && !finita && tipo == QtWarningMsg && testo.startsWith(QStringLiteral("The X11 connection broke"))) {
    // An end that hangs (a server that does not answer) is cut at the
    // limit, as after a signal: nobody is left to end the process by hand.
    ::alarm(limite);
    Esegui(0);
    // The toolkit's own exit would run the static destructors next, and
    // those of the forms still loaded reach the toolkit's state already
    // freed. The work is given up and the locks are released: the process
    // ends here, with the code the toolkit gives.
    std::fflush(nullptr);
    ::_exit(1);
  }
}

}  // namespace

void ImpostaFineImprovvisa(std::function<void(int segnale)> fine, unsigned limiteS) {
  Fine() = std::move(fine);
  limite = limiteS;
  if (tubo[0] >= 0) return;
  if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* avviso = new QSocketNotifier(tubo[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(avviso, &QSocketNotifier::activated, [avviso] {
    unsigned char n = 0;
    if (::read(tubo[0], &n, 1) != 1) return;
    avviso->setEnabled(false);
    Esegui(n);
    // Ended as the signal ends a process: whoever waits for it reads why.
    std::signal(n, SIG_DFL);
    ::raise(n);
  });
  struct sigaction sa {};
  sa.sa_handler = AlSegnale;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGHUP, &sa, nullptr);
  ciclo = true;
  gestorePrecedente = qInstallMessageHandler(AlMessaggio);
}

void FineCicloNormale() { ciclo = false; }

void ImpostaChiusuraSessione(std::function<bool()> chiudi) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  QObject::connect(app, &QGuiApplication::commitDataRequest, app, [chiudi](QSessionManager& sm) {
    // Without leave to ask, nothing is asked: the end that follows gives up
    // the work not saved, as a signal does.
    if (!chiudi || !sm.allowsInteraction()) return;
    const bool chiuso = chiudi();
    if (!chiuso) sm.cancel();
    sm.release();
  });
}

}  // namespace ui
