// The ends the program does not choose: SIGTERM and SIGHUP reach the event
// loop, which runs the program's end once and then ends as the signal does;
// an end that hangs (a server that does not answer) is cut by the limit,
// after a signal as after the display lost, and a second signal ends the
// process at once. Each case in a child process of
// its own, which starts the toolkit itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <string>
#include <thread>

#include "platform/qt/BackendQt.h"
#include "support/Processi.h"

namespace {

struct Caso {
  const char* nome;
  int segnale;        // sent once the child's loop runs
  bool appesa;        // the program's end never returns
  bool secondo;       // a second signal sent while it hangs
  int fineAttesa;     // the signal the child must end by (SIGALRM: the limit)
  bool schermo = false;  // no signal: the toolkit tells the display lost
};

// The child's end: one byte down `tubo` as it starts, then as `c` says.
void FineDelFiglio(const Caso& c, int tubo) {
  ui::AvviaQt(0, nullptr);
  ui::ImpostaFineImprovvisa(
      [c, tubo](int segnale) {
        const unsigned char n = static_cast<unsigned char>(segnale);
        if (::write(tubo, &n, 1) != 1) ::_exit(20);
        while (c.appesa) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      },
      1);
  const unsigned char pronto = 0;
  if (::write(tubo, &pronto, 1) != 1) ::_exit(20);
  // What the toolkit says as its connection to the display breaks.
  if (c.schermo) QTimer::singleShot(0, [] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); });
  QEventLoop ciclo;
  ciclo.exec();
  ::_exit(0);
}

// The next byte down the pipe, waited for at most a minute; -1 none (the
// pipe closed or nothing came).
int Leggi(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 60000) != 1) return -1;
  unsigned char n = 0;
  return ::read(fd, &n, 1) == 1 ? n : -1;
}

}  // namespace

TEST(FineImprovvisa, TheSignalsReachTheLoopOnceAndAHangingEndIsCut) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "the toolkit already started in this process: run it alone";
  const Caso casi[] = {
      {"SIGTERM", SIGTERM, false, false, SIGTERM},
      {"SIGHUP", SIGHUP, false, false, SIGHUP},
      {"fine appesa", SIGTERM, true, false, SIGALRM},
      {"secondo segnale", SIGTERM, true, true, SIGTERM},
      {"schermo perso, fine appesa", 0, true, false, SIGALRM, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t figlio = prova::Figlio([&] {
      ::close(tubo[0]);
      FineDelFiglio(c, tubo[1]);
      return 0;
    });
    ::close(tubo[1]);
    ASSERT_EQ(Leggi(tubo[0]), 0) << "the child's loop never ran";
    if (!c.schermo) ::kill(figlio, c.segnale);
    // The program's end told its signal (0: the display).
    EXPECT_EQ(Leggi(tubo[0]), c.segnale) << "the program's end never ran";
    if (c.secondo) ::kill(figlio, c.segnale);
    int st = 0;
    ASSERT_EQ(::waitpid(figlio, &st, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(st)) << "exit " << (WIFEXITED(st) ? WEXITSTATUS(st) : -1);
    EXPECT_EQ(WTERMSIG(st), c.fineAttesa);
    // Ran once: nothing more down the pipe.
    EXPECT_EQ(Leggi(tubo[0]), -1);
    ::close(tubo[0]);
  }
}
