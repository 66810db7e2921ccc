#!/usr/bin/env bash
# Eight print programs printing and posting fifty DDTs each at once, on a
# SQLite file and on the test server: every print must go through, a
# conflict between two prints resolved by the print program itself. The
# test suite runs the same case smaller (8 x 4); this is the full run.
#
#   bash bench/stampe_concorrenti.sh [programs] [DDTs each]
#
# The server is the one of DDT_PG_CONNECT (scripts/pg.sh env); without it
# only the file is tried. Needs the tests built (bash scripts/build.sh
# -DDDT_TESTS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DDT_BUILD_DIR:-build}
export DDT_STAMPE_PROGRAMMI=${1:-8} DDT_STAMPE_DDT=${2:-50}
export DDT_TEST_TMP=${DDT_TEST_TMP:-$(pwd)/$BUILD_DIR/testtmp}
mkdir -p "$DDT_TEST_TMP"
exec "$BUILD_DIR/test_startup" \
  --gtest_filter='Motori/StampaMovimento.PrintProgramsPrintingTheirQueuesAtOnceAllGoThrough/*'
