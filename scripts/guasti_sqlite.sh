#!/usr/bin/env bash
# Every write of each action failing in turn on the company's SQLite file
# (the sweep ctest runs on a spread of points): each point once as an I/O
# error and once as a disk full from there on. Needs a build with the tests
# (scripts/build.sh). DDT_GUASTI_TRACCIA=1 prints one line per point: the
# state left (0 as before, 1 as after, 2 between rows), the window, the
# locks and working rows left and what the user read. Extra arguments go
# to both test programs (e.g. --gtest_filter=GuastiDisco.Restore*): the
# DDT program's actions in test_lines, the print with its posting in
# test_startup.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${DDT_BUILD_DIR:-build}
mkdir -p "$BUILD/testtmp"
cd "$BUILD"
# Both sweeps run even when the first fails.
esito=0
DDT_GUASTI_TUTTI=1 DDT_TEST_TMP="$PWD/testtmp" ./test_lines --gtest_filter='GuastiDisco.*' "$@" || esito=1
DDT_GUASTI_TUTTI=1 DDT_TEST_TMP="$PWD/testtmp" ./test_startup --gtest_filter='GuastiStampa.*' "$@" || esito=1
exit $esito
