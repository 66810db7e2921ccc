#!/usr/bin/env bash
# A private CUPS server for the print tests, so that no test ever reaches
# the machine's printers.
#   cups.sh start    write the configuration (first time), start it, add the queues
#   cups.sh stop     stop it
#   cups.sh env      print the export line that points the tests at it
#   cups.sh remove   stop it and delete its folder
# It listens only on 127.0.0.1:${DDT_CUPS_PORT:-54331}; its queues
# "Ufficio" and "Magazzino" write their jobs to files (FileDevice) in the
# server's folder, with the PPD in scripts/cups (trays and papers).
# CUPS_SERVERROOT points the clients at the server's folder too: the default
# printer a test sets (lpoptions) stays there.
set -euo pipefail
cd "$(dirname "$0")/.."
SORGENTI=$(pwd -P)
PORT=${DDT_CUPS_PORT:-54331}
HASH=$(printf '%s' "$SORGENTI" | sha256sum | cut -c1-12)
DIR=${DDT_CUPS_DIR:-/var/tmp/ddt-cups-$(id -un)-$HASH-$PORT}
CUPSD=/usr/sbin/cupsd

# lpstat -r answers 0 whether or not a scheduler is there: its text tells.
risponde() {
  lpstat -r 2>/dev/null | grep -q "scheduler is running"
}

attivo() {
  [ -f "$DIR/cupsd.pid" ] && kill -0 "$(cat "$DIR/cupsd.pid")" 2>/dev/null
}

ferma() {
  if attivo; then
    kill "$(cat "$DIR/cupsd.pid")"
    for _ in $(seq 50); do attivo || break; sleep 0.1; done
  fi
  rm -f "$DIR/cupsd.pid"
}

configura() {
  mkdir -p -m 755 "$DIR"
  mkdir -p "$DIR"/{spool,cache,state,tmp,log,ppd,client}
  mkdir -p -m 1777 "$DIR/out"
  cat > "$DIR/cupsd.conf" <<CONF
Listen 127.0.0.1:$PORT
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  {
    echo "FileDevice Yes"
    echo "ServerRoot $DIR"
    echo "RequestRoot $DIR/spool"
    echo "CacheDir $DIR/cache"
    echo "StateDir $DIR/state"
    echo "TempDir $DIR/tmp"
    echo "ErrorLog $DIR/log/error_log"
    echo "AccessLog $DIR/log/access_log"
    echo "PageLog $DIR/log/page_log"
    echo "Sandboxing Relaxed"
    # The system's filters and backends, and beside them "guasto", a
    # printer that takes a job and then fails it (scripts/cups/guasto), for
    # the queues the tests make of it (tests/support/LavoriCups.h).
    echo "ServerBin $DIR/bin"
    if [ "$(id -u)" -eq 0 ]; then
      echo "User lp"
      echo "Group lp"
      echo "SystemGroup root"
    else
      echo "SystemGroup $(id -gn)"
    fi
  } > "$DIR/cups-files.conf"
  [ "$(id -u)" -eq 0 ] && chgrp lp "$DIR" "$DIR/spool" "$DIR/tmp" 2>/dev/null || true
  echo "ServerName 127.0.0.1:$PORT" > "$DIR/client/client.conf"
  rm -rf "$DIR/bin"
  mkdir -p -m 755 "$DIR/bin/backend"
  local f
  for f in /usr/lib/cups/*; do
    [ "$(basename "$f")" = backend ] || ln -s "$f" "$DIR/bin/"
  done
  for f in /usr/lib/cups/backend/*; do ln -s "$f" "$DIR/bin/backend/"; done
  # cupsd runs a backend only when no one but its owner may change it.
  install -m 755 scripts/cups/guasto "$DIR/bin/backend/guasto"
}

env_line() {
  echo "export CUPS_SERVER=127.0.0.1:$PORT CUPS_SERVERROOT=$DIR/client DDT_CUPS_OUT=$DIR/out"
}

case "${1:-}" in
  start)
    if [ ! -x "$CUPSD" ]; then
      echo "cups.sh: $CUPSD non installato (pacchetto cups-daemon): i test di stampa su CUPS saranno saltati" >&2
      exit 0
    fi
    attivo && exit 0
    # Exit code 3: the port is another server's (scripts/servizi.sh then
    # tries other ports).
    if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
      echo "cups.sh: la porta $PORT è già di un altro server; impostare DDT_CUPS_PORT" >&2
      exit 3
    fi
    configura
    "$CUPSD" -f -c "$DIR/cupsd.conf" -s "$DIR/cups-files.conf" >"$DIR/log/cupsd.out" 2>&1 &
    echo $! > "$DIR/cupsd.pid"
    eval "$(env_line)"
    for _ in $(seq 50); do
      attivo || break
      risponde && break
      sleep 0.1
    done
    sleep 0.2
    # Our own server must be the one answering: another one on the port
    # would take the queues.
    if ! attivo || ! risponde; then
      rm -f "$DIR/cupsd.pid"
      if ! attivo && (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
        echo "cups.sh: la porta $PORT è stata presa da un altro server nel frattempo" >&2
        exit 3
      fi
      cat "$DIR/log/error_log" >&2 2>/dev/null || true
      cat "$DIR/log/cupsd.out" >&2
      echo "cups.sh: il server CUPS di prova non è partito" >&2
      exit 1
    fi
    for q in Ufficio Magazzino; do
      # (without the notice that printer drivers are deprecated)
      lpadmin -p "$q" -E -v "file://$DIR/out/$q.out" -P scripts/cups/ufficio.ppd 2>&1 | grep -v deprecated >&2 || true
      lpstat -p "$q" >/dev/null 2>&1 || { echo "cups.sh: coda $q non creata" >&2; exit 1; }
    done
    ;;
  stop) ferma ;;
  env) env_line ;;
  remove)
    ferma
    rm -rf -- "$DIR"
    ;;
  *)
    echo "uso: cups.sh start|stop|env|remove" >&2
    exit 2
    ;;
esac
