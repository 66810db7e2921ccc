#!/bin/bash
# The connection to the test server cut after each of the program's
# messages in turn, at every point of every action of the sweep
# (tests/ddt/lines/TaglioServerTest.cpp; CTest runs a spread of them).
# Needs a build with the tests and the test server's environment:
#   bash scripts/pg.sh start; eval "$(bash scripts/pg.sh env)"
#   bash scripts/taglio_server.sh [build folder] [gtest filter]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
filtro="${2:-TaglioServer.*}"
if [ -z "${DDT_PG_CONNECT:-}" ]; then
  echo "DDT_PG_CONNECT non impostata: avviare il server di prova (scripts/pg.sh)" >&2
  exit 2
fi
cd "$build"
DDT_TAGLIO_TUTTI=1 DDT_TEST_TMP="${DDT_TEST_TMP:-$PWD/testtmp}" ./test_lines --gtest_filter="$filtro"
