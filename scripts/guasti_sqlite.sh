#!/usr/bin/env bash
# Every write of each action failing in turn on the company's SQLite file
# (the sweep ctest runs on a spread of points): each point once as an I/O
# error and once as a disk full from there on. Needs a build with the tests
# (scripts/build.sh). DDT_GUASTI_TRACCIA=1 prints one line per point: the
# state left (0 as before, 1 as after, 2 between rows), the window, the
# locks and working rows left and what the user read. Extra arguments go
# to the test program (e.g. --gtest_filter=GuastiDisco.Restore*).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${DDT_BUILD_DIR:-build}
mkdir -p "$BUILD/testtmp"
cd "$BUILD"
DDT_GUASTI_TUTTI=1 DDT_TEST_TMP="$PWD/testtmp" ./test_lines --gtest_filter='GuastiDisco.*' "$@"
