#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
# Without the benchmarks: no test runs them, and they cost a tenth of a clean
# build (bash scripts/build.sh builds them, bench/README.md). Without debug
# information either: the same optimised code, a sixth less CPU for a clean
# build; a developer's build has it.
bash scripts/build.sh -DDDT_WERROR=ON -DDDT_TESTS=ON -DDDT_BENCH=OFF -DDDT_DEBUG_INFO=OFF
# Private servers for the tests, stopped on the way out whatever ctest
# answers (its exit code is kept): PostgreSQL for the server engine, CUPS on
# loopback (the print tests never reach the machine's printers) and SMTP,
# plain and STARTTLS (no test sends real mail), on ports no other program
# holds (scripts/servizi.sh: a second test command on the machine takes
# other ones).
ROOT=$(pwd)
trap 'rc=$?; bash "$ROOT/scripts/servizi.sh" stop || true; exit $rc' EXIT
bash scripts/servizi.sh start
eval "$(bash scripts/servizi.sh env)"
# The tests that show windows start a private X desktop each (Xvfb and
# openbox, scripts/desktop.sh), through the launcher CMake gives them.
# Every test opens a company, whose schema SQLite reads into some 6 MB of
# small heap blocks; on a virtual machine each 4 KB page faulted in costs
# tens of microseconds, so the tests' heap grows in huge pages as the
# program's does when the menu starts it (menu::AmbienteDelProgramma).
case "${GLIBC_TUNABLES:-}" in
  *glibc.malloc.hugetlb=*) ;;
  *) export GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1 ;;
esac
BUILD_DIR=${DDT_BUILD_DIR:-build}
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
