#!/usr/bin/env bash
# One bench of several builds run in turn, a round each, so that the
# machine's load falls on all of them alike: this build beside the previous
# version on the same machine in one run. Prints each round's result lines
# (those naming an engine, and FAIL/OK) under the build's name, and the
# load at every round.
#
#   bash bench/in_turno.sh [-n ROUNDS] BENCH "ARGS" BUILD [BUILD...]
#
# e.g. bash bench/in_turno.sh -n 3 bench_salva_riga 30 build ../prev/build
#
# A build of a version that had not this bench yet can be given one: copy
# the bench's source and bench/*.h into that checkout
# (bench/studies/line-save-against-its-statements.md) and build the target
# there. The server is the one of DDT_PG_CONNECT and DDT_PG_LOG
# (scripts/pg.sh env) for every build.
set -euo pipefail
GIRI=3
if [ "${1:-}" = -n ]; then GIRI=$2; shift 2; fi
if [ $# -lt 3 ]; then
  echo "usage: $0 [-n ROUNDS] BENCH \"ARGS\" BUILD [BUILD...]" >&2
  exit 2
fi
BENCH=$1 ARGS=$2
shift 2
for b in "$@"; do
  if [ ! -x "$b/$BENCH" ]; then
    echo "in_turno: $b/$BENCH is missing (build it there first)" >&2
    exit 2
  fi
done
esito=0
for giro in $(seq 1 "$GIRI"); do
  for b in "$@"; do
    echo "== round $giro, $b (load $(cut -d' ' -f1 /proc/loadavg))"
    # shellcheck disable=SC2086
    if ! (cd "$b" && "./$BENCH" $ARGS 2>/dev/null | grep -E '^(SQLite|PostgreSQL)|FAIL|^OK'); then esito=1; fi
  done
done
exit "$esito"
