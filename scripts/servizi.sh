#!/usr/bin/env bash
# The tests' three private servers (PostgreSQL, CUPS, SMTP) on ports that no
# other program of the machine holds.
#   servizi.sh start    choose the ports, start the servers, remember the ports
#   servizi.sh env      the export lines of the three scripts' own `env`
#   servizi.sh stop     stop the servers started on the remembered ports
#   servizi.sh remove   stop them and delete their folders
# A second test command on the same machine (another clone, CI's job, the
# demo's server of a developer) holds the default ports: the ports go by
# slots of ten from the defaults (slot k: PostgreSQL 54329+10k, CUPS
# 54331+10k, SMTP 54333+10k and the next), the first slot whose ports are
# free or already this checkout's own. The first free slot is the same from
# one run to the next, so the server's cluster (kept per port) is reused.
# Two commands choosing at the same moment may both find a slot free: the
# one whose server then cannot take its port (pg.sh, cups.sh and smtp.sh
# exit with 3 when another server holds it) moves to the next slot.
# The ports chosen are written in the build folder (servizi.env), where
# `stop` and `remove` (CI's cleaning up) read them back. A port set by hand
# (DDT_PG_PORT, DDT_CUPS_PORT, DDT_SMTP_PORT) is kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DDT_BUILD_DIR:-build}
mkdir -p "$BUILD_DIR"
FILE="$BUILD_DIR/servizi.env"
SLOT_MAX=40

a_mano() { [ -n "${DDT_PG_PORT:-}${DDT_CUPS_PORT:-}${DDT_SMTP_PORT:-}" ]; }

ricorda() {
  printf 'export DDT_PG_PORT=%s DDT_CUPS_PORT=%s DDT_SMTP_PORT=%s\n' "$1" "$2" "$3" > "$FILE.tmp"
  mv "$FILE.tmp" "$FILE"
}

porte_ricordate() {
  if ! a_mano && [ -f "$FILE" ]; then
    # shellcheck disable=SC1090
    . "$FILE"
  fi
}

# Every script in turn, on the ports of slot $1; 3 when a port is another
# server's (the slot is given up, what started on it stopped again).
avvia_slot() {
  local k=$1 rc
  export DDT_PG_PORT=$((54329 + 10 * k)) DDT_CUPS_PORT=$((54331 + 10 * k)) DDT_SMTP_PORT=$((54333 + 10 * k))
  local detto
  detto=$(mktemp)
  for s in pg cups smtp; do
    rc=0
    bash "scripts/$s.sh" start 2>"$detto" || rc=$?
    # A port taken is this script's to handle: said once, below.
    [ "$rc" -eq 3 ] || cat "$detto" >&2
    if [ "$rc" -ne 0 ]; then
      rm -f "$detto"
      [ "$rc" -eq 3 ] && for t in pg cups smtp; do
        [ "$t" = "$s" ] && break
        bash "scripts/$t.sh" stop || true
      done
      return "$rc"
    fi
  done
  rm -f "$detto"
  ricorda "$DDT_PG_PORT" "$DDT_CUPS_PORT" "$DDT_SMTP_PORT"
}

start() {
  if a_mano; then
    for s in pg cups smtp; do bash "scripts/$s.sh" start; done
    ricorda "${DDT_PG_PORT:-54329}" "${DDT_CUPS_PORT:-54331}" "${DDT_SMTP_PORT:-54333}"
    return 0
  fi
  local k rc
  for k in $(seq 0 $((SLOT_MAX - 1))); do
    rc=0
    avvia_slot "$k" || rc=$?
    if [ "$rc" -eq 0 ]; then
      [ "$k" -eq 0 ] || echo "servizi.sh: the default ports are taken by other servers; the tests' servers use ports $DDT_PG_PORT (PostgreSQL), $DDT_CUPS_PORT (CUPS) and $DDT_SMTP_PORT (SMTP)" >&2
      return 0
    fi
    [ "$rc" -eq 3 ] || exit "$rc"
  done
  echo "servizi.sh: no free ports for the test servers in $SLOT_MAX slots from 54329" >&2
  exit 1
}

case "${1:-}" in
  start) start ;;
  env)
    porte_ricordate
    bash scripts/pg.sh env
    if [ -x /usr/sbin/cupsd ]; then bash scripts/cups.sh env; fi
    if /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null || python3 -c 'import aiosmtpd' 2>/dev/null; then
      bash scripts/smtp.sh env
    fi
    ;;
  stop|remove)
    porte_ricordate
    for s in smtp cups pg; do bash "scripts/$s.sh" "$1" || true; done
    ;;
  *)
    echo "usage: $0 start|env|stop|remove" >&2
    exit 2
    ;;
esac
