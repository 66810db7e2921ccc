// A second program a test forks from its own process (without starting a
// new program) inherits the silence watcher's lock as it stood at the
// fork. Taken at that moment by another thread, it would stay taken for
// ever in the child, which has no such thread: the child's first
// connection would hang. Here a thread of the parent takes and leaves the
// lock as fast as it can while the parent forks, and every child must be
// able to take it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/dati/MotoreOdbc_Interno.h"

namespace {

// The child's end within `limite`; killed and reported false past it.
bool FinisceEntro(pid_t pid, std::chrono::milliseconds limite) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  int stato = 0;
  while (std::chrono::steady_clock::now() < fine) {
    if (waitpid(pid, &stato, WNOHANG) == pid) return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &stato, 0);
  return false;
}

TEST(VigilanzaFork, AChildForkedWhileAnotherThreadHoldsTheWatchCanUseIt) {
  dati::odbc::Vigilanza v;
  // The watcher made before the thread starts: a fork while another thread
  // is still making it (a static's first use) is no case of the program,
  // whose watcher exists from its first connection on.
  (void)v.Scaduta();
  std::atomic<bool> basta{false};
  std::thread occupato([&] {
    while (!basta.load(std::memory_order_relaxed)) (void)v.Scaduta();
  });
  int bloccati = 0;
  for (int i = 0; i < 40; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      (void)v.Scaduta();
      v.Entra();
      v.Esci();
      _exit(0);
    }
    if (!FinisceEntro(pid, std::chrono::seconds(5))) ++bloccati;
  }
  basta = true;
  occupato.join();
  EXPECT_EQ(bloccati, 0) << "figli rimasti fermi sul blocco del guardiano";
}

}  // namespace
