#pragma once
// Child processes for the tests that several users run at once on one
// company database: each child works on its own connections, as another
// program would, and answers through its exit code.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "platform/linguaggio/Errore.h"

namespace prova {

// Runs `f` in a child process and gives back its pid; the child's exit code
// is f's answer (a legacy error: its number modulo 256, after a line on the
// standard error; anything else: 255).
inline pid_t Figlio(const std::function<int()>& f) {
  std::fflush(nullptr);
  const pid_t p = fork();
  if (p == 0) {
    int r = 0;
    try {
      r = f();
    } catch (const vb::Errore& e) {
      std::fprintf(stderr, "figlio: errore %ld %s\n", e.Number(), e.Description().c_str());
      r = static_cast<int>(e.Number() % 256);
    } catch (...) {
      r = 255;
    }
    _exit(r);
  }
  return p;
}

// The child's exit code; -1 when it did not exit by itself.
inline int Attendi(pid_t p) {
  int st = 0;
  waitpid(p, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Two processes keep step through a pipe: one byte is one signal. Ricevi
// waits at most `secondi` and answers false on time out or a closed pipe;
// a child that cannot signal leaves with 20, which its parent reports.
inline bool Ricevi(int fd, int secondi) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, secondi * 1000) != 1) return false;
  char c;
  return read(fd, &c, 1) == 1;
}
inline void Manda(int fd) {
  const char c = 'x';
  if (write(fd, &c, 1) != 1) _exit(20);
}

// The child ended as a crash ends it, at the point where it signals on
// `fd`: true when the signal came within `secondi` and the kill ended it.
// Killed and waited for all the same when it did not signal.
inline bool UccisoAlSegnale(pid_t p, int fd, int secondi = 120) {
  const bool segnalato = Ricevi(fd, secondi);
  const bool ucciso = kill(p, SIGKILL) == 0;
  int st = 0;
  waitpid(p, &st, 0);
  return segnalato && ucciso && WIFSIGNALED(st);
}

}  // namespace prova
