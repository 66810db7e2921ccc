#!/usr/bin/env bash
# The working-day scenarios under AddressSanitizer, in a build of its own
# (./build-asan): the real program's windows, the menu and the print
# program, on SQLite and, with DDT_PG_CONNECT set (scripts/pg.sh env), on
# the server. Outside CI's time: the build is a full one without the cache's
# objects. Leaks are reported only with DDT_ASAN_LEAKS=1 (the font library
# keeps its caches to the end, which reads as leaks).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=$(pwd) CCACHE_NOHASHDIR=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDDT_TESTS=ON -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address >/dev/null
ninja -C build-asan -j"${DDT_JOBS:-$(nproc)}" scenario_ddt ddt-menu ddt-stampa ddt-db ddt-msg test_scenario_qt
LOGS=$(mktemp -d "${TMPDIR:-/tmp}/ddt-asan.XXXXXX")
export ASAN_OPTIONS="detect_leaks=${DDT_ASAN_LEAKS:-0}:log_path=$LOGS/asan"
rc=0
# On the test desktop, as ctest runs them: the list's scenarios need a
# window manager to hand the keyboard back.
# A scenario that kills the display ends the desktop it runs on: each of
# those gets a desktop of its own, after the others.
(cd build-asan && bash ../scripts/desktop.sh ./test_scenario_qt --gtest_filter='-*ByTheDisplayKilled*') || rc=$?
for prova in ByTheDisplayKilledLeavesTheDdtFree ByTheDisplayKilledLeavesTheDdtFreeOnTheServer; do
  (cd build-asan && bash ../scripts/desktop.sh ./test_scenario_qt --gtest_filter="*.$prova") || rc=$?
done
if ls "$LOGS"/asan.* >/dev/null 2>&1; then
  echo "asan: reports in $LOGS" >&2
  grep -h 'ERROR: AddressSanitizer\|SUMMARY' "$LOGS"/asan.* >&2 || true
  exit 1
fi
rm -rf "$LOGS"
exit "$rc"
