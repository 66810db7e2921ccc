#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh --build
# What only the tests need is installed while the build runs: on a fresh
# machine a quarter of the install's time (the database server, the print
# and mail services, the pictures' tools), which dpkg spends on one
# processor while the compilers take the others. In the foreground when
# sudo would have to ask for a password (a prompt from the background would
# stop the command).
ROOT=$(pwd)
INSTALLAZIONE=""
installa_pid=""
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  INSTALLAZIONE=$(mktemp "${TMPDIR:-/tmp}/ddt-install.XXXXXX")
  bash scripts/install.sh --tests >"$INSTALLAZIONE" 2>&1 &
  installa_pid=$!
else
  bash scripts/install.sh --tests
fi
# The install is waited for whatever the build answers: dpkg is never left
# half-way by a failed build.
fine_installazione() {
  [ -n "$installa_pid" ] || return 0
  local rc=0
  wait "$installa_pid" || rc=$?
  installa_pid=""
  if [ "$rc" -ne 0 ]; then
    cat "$INSTALLAZIONE" >&2
    echo "test.sh: the tests' packages could not be installed (scripts/install.sh --tests)" >&2
  fi
  rm -f "$INSTALLAZIONE"
  return "$rc"
}
trap 'rc=$?; fine_installazione || true; exit $rc' EXIT
# Without the benchmarks: no test runs them, and they cost a tenth of a clean
# build (bash scripts/build.sh builds them, bench/README.md). Without debug
# information either: the same optimised code, a sixth less CPU for a clean
# build; a developer's build has it.
bash scripts/build.sh -DDDT_WERROR=ON -DDDT_TESTS=ON -DDDT_BENCH=OFF -DDDT_DEBUG_INFO=OFF
fine_installazione
# Private servers for the tests, stopped on the way out whatever ctest
# answers (its exit code is kept): PostgreSQL for the server engine, CUPS on
# loopback (the print tests never reach the machine's printers) and SMTP,
# plain and STARTTLS (no test sends real mail), on ports no other program
# holds (scripts/servizi.sh: a second test command on the machine takes
# other ones).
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
