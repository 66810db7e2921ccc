#pragma once
// How much a busy machine held back the thread that measures a time.
//
// A test that compares a wall-clock time with a limit of the program (the
// wait on a silent server, say) allows a margin for the work around the
// wait: a login, a read, a window made. On an idle machine that work takes
// its CPU time; on a machine loaded to several times its processors the
// thread is ready far longer than it runs, and the same work takes several
// times as long with nothing wrong in the program. The kernel counts both
// for each thread (/proc/thread-self/schedstat: the time it ran, the time
// it waited ready for a processor), so the test can stretch its margin by
// what this run was really given, rather than by a guess of the worst
// machine. A thread that mostly waits for another process (a database
// server, a print service) runs too little for its own counts to say much:
// the machine's load per processor (the last minute's, /proc/loadavg)
// stands for what the other process was given.
//
//   CaricoCpu c;            // on the thread that will do the work
//   ... the work ...
//   const double f = c.Dilatazione();   // 1 when idle, ~3 at a load of 3x the processors
//
// Where the kernel does not keep the counts, the stretch is 1: the test
// measures as it would on an idle machine.
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace prova {

class CaricoCpu {
 public:
  // The largest stretch given: past it, the margin would let through a
  // program that really waits too long (the tests' silent servers answer
  // again after thirty seconds).
  static constexpr double kMassimo = 8.0;

  CaricoCpu() : inizio_(Leggi()) {}

  // The time this thread ran and waited ready, in nanoseconds, since the
  // object was made; both 0 where unknown.
  struct Tempi {
    long long corsaNs = 0;
    long long codaNs = 0;
  };
  Tempi Trascorsi() const {
    const Tempi ora = Leggi();
    return {ora.corsaNs - inizio_.corsaNs, ora.codaNs - inizio_.codaNs};
  }

  // How many times longer the work took than on an idle machine, from 1 to
  // kMassimo: the thread's own (ran + waited ready) / ran, or the machine's
  // load per processor, whichever is more. Less than a millisecond of the
  // thread's work says nothing of the machine: only the load counts then.
  double Dilatazione() const {
    const Tempi t = Trascorsi();
    double f = CaricoPerProcessore();
    if (t.corsaNs >= 1000000 && t.codaNs > 0)
      f = std::max(f, static_cast<double>(t.corsaNs + t.codaNs) / static_cast<double>(t.corsaNs));
    return std::clamp(f, 1.0, kMassimo);
  }

  // The machine's load of the last minute per processor online; 0 where
  // unknown.
  static double CaricoPerProcessore() {
    std::ifstream f("/proc/loadavg");
    double carico = 0;
    const long processori = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (!(f >> carico) || processori <= 0) return 0;
    return carico / static_cast<double>(processori);
  }

 private:
  static Tempi Leggi() {
    std::ifstream f("/proc/thread-self/schedstat");
    Tempi t;
    if (!(f >> t.corsaNs >> t.codaNs)) return {};
    return t;
  }
  Tempi inizio_;
};

}  // namespace prova
