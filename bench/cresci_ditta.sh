#!/usr/bin/env bash
# Grows the demo company to the size of a company with years of work
# (bench/BenchCrescita.h): at scale 1, 100,000 DDTs of 20 lines (2,000,000
# lines), 50,000 articles, 500,000 price-list rows, 500 customers.
#
#   bash bench/cresci_ditta.sh [scale] [file]
#
# Writes the SQLite file (default /tmp/ditta_cresciuta.db, made anew) and,
# when DDT_PG_CONNECT names the test server (scripts/pg.sh env), the database
# ddt_cresciuta on it; both start from the demo company. Needs the benches
# built (bash scripts/build.sh -DDDT_TESTS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DDT_BUILD_DIR:-build}
SCALA=${1:-1}
FILE=${2:-/tmp/ditta_cresciuta.db}
rm -f "$FILE" "$FILE-wal" "$FILE-shm"
"$BUILD_DIR/bench_cresci" "$FILE" "$SCALA"
if [ -n "${DDT_PG_CONNECT:-}" ]; then
  "$BUILD_DIR/bench_cresci" --server ddt_cresciuta "$SCALA"
fi
