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
// machine.
//
//   CaricoCpu c;            // on the thread that will do the work
//   ... the work ...
//   const double f = c.Dilatazione();   // 1 when idle, ~3 at a load of 3x the processors
//
// Where the kernel does not keep the counts, the stretch is 1: the test
// measures as it would on an idle machine.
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

  // How many times longer the thread's work took than the processor time it
  // needed: (ran + waited ready) / ran, from 1 to kMassimo. Less than a
  // millisecond of work says nothing of the machine: 1.
  double Dilatazione() const {
    const Tempi t = Trascorsi();
    if (t.corsaNs < 1000000 || t.codaNs <= 0) return 1.0;
    return std::clamp(static_cast<double>(t.corsaNs + t.codaNs) / static_cast<double>(t.corsaNs), 1.0, kMassimo);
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
