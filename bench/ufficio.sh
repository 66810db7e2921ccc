#!/usr/bin/env bash
# A busy office (bench_ufficio): N users at once, each a process driving the
# header window, the company checked at the end; on the private test server
# (the default) or on the company file (--motore file).
#
#   bash bench/ufficio.sh [bench_ufficio options]
#   e.g. bash bench/ufficio.sh --utenti 4 --minuti 3 --senza-guasti
#        bash bench/ufficio.sh --utenti 12,24 --minuti 8       (faults on)
#        bash bench/ufficio.sh --motore file --utenti 1s,4s,8g,16g --minuti 3
#
# The server is the one of DDT_PG_CONNECT (bash scripts/servizi.sh env).
# The rounds with faults restart it twice: only the private cluster of
# scripts/pg.sh on that port, found by its own `dir`; nothing else is ever
# restarted. The file needs no server: each round's company is a file of
# the bench's folder. Needs the benches built (bash scripts/build.sh
# -DDDT_TESTS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DDT_BUILD_DIR:-build}
SUL_FILE=0
PRIMA=""
for a in "$@"; do
  [ "$PRIMA" = "--motore" ] && [ "$a" = "file" ] && SUL_FILE=1
  PRIMA=$a
done
if [ "$SUL_FILE" = 1 ]; then
  exec "$BUILD_DIR/bench_ufficio" "$@"
fi
if [ -z "${DDT_PG_CONNECT:-}" ]; then
  echo "DDT_PG_CONNECT is not set: eval \"\$(bash scripts/servizi.sh env)\" first" >&2
  exit 2
fi
PORT=$(printf '%s' "$DDT_PG_CONNECT" | sed -n 's/.*PORT=\([0-9]*\).*/\1/p')
case "$DDT_PG_CONNECT" in
  *SERVER=127.0.0.1*|*SERVER=localhost*) ;;
  *) echo "the test server is not on a loopback address" >&2; exit 2 ;;
esac
DATA=$(DDT_PG_PORT="$PORT" bash scripts/pg.sh dir)
RIAVVIO=()
if [ -f "$DATA/postmaster.pid" ] && [ "$(sed -n 4p "$DATA/postmaster.pid" 2>/dev/null)" = "$PORT" ]; then
  PGCTL="/usr/lib/postgresql/15/bin/pg_ctl restart -D '$DATA' -m fast -w -t 60 -s -l '$DATA/server.log'"
  if [ "$(id -u)" -eq 0 ]; then
    RIAVVIO=(--riavvio "cd / && runuser -u postgres -- $PGCTL >/dev/null")
  else
    RIAVVIO=(--riavvio "$PGCTL >/dev/null")
  fi
else
  echo "the cluster of port $PORT is not scripts/pg.sh's ($DATA): no server restarts" >&2
fi
exec "$BUILD_DIR/bench_ufficio" "${RIAVVIO[@]}" "$@"
