#pragma once
// The engine's limit on a silent server in the tests that make the server
// silent or hold its data (the wait for a lock is half of it): short, so
// that a sweep's points do not each wait the real 20 seconds.
//
// DDT_SILENZIO_SERVER_MS sets it (the real 20000 included). Otherwise it is
// 2 seconds, stretched by half the machine's load per processor when the
// test begins, up to three times: the test command alone keeps two jobs a
// processor running and leaves it at 2 seconds (every silent point of a
// sweep waits it, so a stretch there doubled the sweeps' time for
// nothing); other work beside the tests stretches it. On a machine loaded to
// eight or nine times its processors the server took more than 2 seconds
// now and then over an ordinary statement (a login, a fresh database's
// first reads) or a lock wait's end: the program then rightly took it for
// silent, and the test failed over a server that was only slow. The tests
// compare what the program does with this limit as it stands: the
// program's own limit is never stretched, only the one the test sets.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/CaricoCpu.h"

namespace prova {

inline int LimiteSilenzioProva() {
  static const int ms = [] {
    if (const char* v = std::getenv("DDT_SILENZIO_SERVER_MS"); v && std::atoi(v) > 0) return std::atoi(v);
    const double f = std::clamp(CaricoCpu::CaricoPerProcessore() / 2.0, 1.0, 3.0);
    return static_cast<int>(std::lround(2000 * f / 100.0) * 100);
  }();
  return ms;
}

}  // namespace prova
