#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh --build
# What only the tests need is installed while the build runs, and the
# tests' private servers are started then: on a fresh machine a quarter of
# the install's time (the database server, the print and mail services,
# the pictures' tools) and the server's first cluster, work on one
# processor while the compilers take the others. The install goes in the
# foreground when sudo would have to ask for a password (a prompt from the
# background would stop the command).
#
# The servers: PostgreSQL for the server engine, CUPS on loopback (the
# print tests never reach the machine's printers) and SMTP, plain and
# STARTTLS (no test sends real mail), on ports no other program holds
# (scripts/servizi.sh: a second test command on the machine takes other
# ones). They are stopped on the way out whatever the build or ctest
# answers (its exit code is kept), once the work in the background is over:
# dpkg is never left half-way by a failed build.
ROOT=$(pwd)
PREPARAZIONE=$(mktemp "${TMPDIR:-/tmp}/ddt-preparazione.XXXXXX")
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  { bash scripts/install.sh --tests && bash scripts/servizi.sh start; } >"$PREPARAZIONE" 2>&1 &
else
  bash scripts/install.sh --tests
  bash scripts/servizi.sh start >"$PREPARAZIONE" 2>&1 &
fi
preparazione_pid=$!
fine_preparazione() {
  [ -n "$preparazione_pid" ] || return 0
  local rc=0
  wait "$preparazione_pid" || rc=$?
  preparazione_pid=""
  cat "$PREPARAZIONE" >&2
  rm -f "$PREPARAZIONE"
  [ "$rc" -eq 0 ] || echo "test.sh: the tests' packages or servers are not ready (scripts/install.sh --tests, scripts/servizi.sh start)" >&2
  return "$rc"
}
trap 'rc=$?; fine_preparazione || true; bash "$ROOT/scripts/servizi.sh" stop || true; exit $rc' EXIT
# Without the benchmarks: no test runs them, and they cost a tenth of a clean
# build (bash scripts/build.sh builds them, bench/README.md). Without debug
# information either: the same optimised code, a sixth less CPU for a clean
# build; a developer's build has it.
bash scripts/build.sh -DDDT_WERROR=ON -DDDT_TESTS=ON -DDDT_BENCH=OFF -DDDT_DEBUG_INFO=OFF
fine_preparazione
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
# One job a processor. A test waits about a third of its time (on the
# database server, on its desktop, on the programs it starts), but one job
# more on two cores, tried, starved the shared database server: a login
# ran out of its 20 s (bench/studies/two-commands.md). The tests that do
# little but wait (on a silent server's limit, on data another session
# holds: tests/risorse.cmake) count for half a job: ctest gets two slots a
# processor and a resource "cpu" of as many, of which every other test
# takes two and those one (CMakeLists.txt).
# One processor alone runs one test at a time (the standalone compile check
# takes two processors, four slots).
processori=$(nproc)
if [ "$processori" -lt 2 ]; then
  ctest --output-on-failure --parallel 1 --timeout 600
else
  slot=$((2 * processori))
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}]}]}\n' "$slot" \
    >processori.json
  ctest --output-on-failure --parallel "$slot" --resource-spec-file processori.json --timeout 600
fi
