#!/bin/bash
# The connection to the test server cut after each of the program's
# messages in turn, at every point of every action of the sweeps: the DDT
# program's (tests/ddt/lines/TaglioServerTest.cpp) and the print program's
# first print with its posting (tests/tools/stampaddt/TaglioStampaTest.cpp),
# and the restore of a printed DDT killed after each of its messages
# (tests/tools/stampaddt/RipristinoArrestoTest.cpp).
# CTest runs a spread of them, and every point of "Duplica".
# Needs a build with the tests and the test server's environment:
#   bash scripts/pg.sh start; eval "$(bash scripts/pg.sh env)"
#   bash scripts/taglio_server.sh [build folder] [gtest filter]
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
filtro="${2:-}"
if [ -z "${DDT_PG_CONNECT:-}" ]; then
  echo "DDT_PG_CONNECT non impostata: avviare il server di prova (scripts/pg.sh)" >&2
  exit 2
fi
cd "$build"
export DDT_TAGLIO_TUTTI=1 DDT_TEST_TMP="${DDT_TEST_TMP:-$PWD/testtmp}"
esito=0
./test_lines --gtest_filter="${filtro:-TaglioServer.*}" || esito=1
./test_startup --gtest_filter="${filtro:-TaglioStampa.*:RipristinoArresto.*}" || esito=1
exit $esito
