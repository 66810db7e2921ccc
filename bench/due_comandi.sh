#!/usr/bin/env bash
# What a newcomer's test command costs: `bash scripts/test.sh` (install,
# clean build, every test) from a fresh clone of this checkout's HEAD, as
# a clean CI machine runs it: no compiler cache (CCACHE_DISABLE), an empty
# build folder, only the processors given.
#
#   bench/due_comandi.sh [-c CORES] [-r RUNS] [--cache]
#
# -c: the command runs on that many processors (taskset), its compiler and
#     test jobs set to match (DDT_JOBS, ctest's --parallel through nproc);
#     default every processor.
# -r: runs in a row (default 1), each from its own fresh clone.
# --cache: with the compiler cache (a developer's machine, or CI's after
#     the first run) instead of without.
# Prints, for each run, the wall time and the CPU time (user + system) of
# the whole command, ctest's own time and the standalone compile check's,
# the load average before and after, and the command's exit code; keeps
# its output in /var/tmp/ddt-due-comandi-*.log.
set -euo pipefail
QUI=$(cd "$(dirname "$0")/.." && pwd)
CORES=$(nproc)
RUNS=1
CACHE=0
while [ $# -gt 0 ]; do
  case "$1" in
    -c) CORES=$2; shift 2 ;;
    -r) RUNS=$2; shift 2 ;;
    --cache) CACHE=1; shift ;;
    *) echo "usage: $0 [-c CORES] [-r RUNS] [--cache]" >&2; exit 2 ;;
  esac
done
ULTIMA=$(( CORES - 1 ))
[ "$CACHE" = 1 ] || export CCACHE_DISABLE=1

for giro in $(seq 1 "$RUNS"); do
  PRIVATA=$(mktemp -d "${TMPDIR:-/var/tmp}/ddt-due-comandi.XXXXXX")
  chmod 700 "$PRIVATA"
  git clone --quiet "$QUI" "$PRIVATA/ddt"
  LOG="/var/tmp/ddt-due-comandi-$(date +%Y%m%d-%H%M%S)-$giro.log"
  carico_prima=$(cut -d' ' -f1-3 /proc/loadavg)
  inizio=$(date +%s.%N)
  rc=0
  ( cd "$PRIVATA/ddt" && DDT_JOBS=$CORES /usr/bin/time -f "TOTALE %e s wall, %U + %S s CPU" \
      taskset -c "0-$ULTIMA" bash scripts/test.sh ) >"$LOG" 2>&1 || rc=$?
  fine=$(date +%s.%N)
  echo "giro $giro: rc=$rc, $(printf '%.0f' "$(echo "$fine - $inizio" | bc)") s; carico $carico_prima -> $(cut -d' ' -f1-3 /proc/loadavg); $CORES processori, cache del compilatore $([ "$CACHE" = 1 ] && echo sì || echo no)"
  grep -E '^TOTALE |tests passed|tests failed|Total Test time|CompilaDaSolo .*sec' "$LOG" | sed 's/^/  /'
  echo "  uscita completa: $LOG"
  # The test command stops its servers; their folders (a PostgreSQL
  # cluster, CUPS's and the mail's spools, named by the clone) go with it.
  ( cd "$PRIVATA/ddt" && bash scripts/servizi.sh remove ) >/dev/null 2>&1 || true
  rm -rf -- "$PRIVATA"
done
