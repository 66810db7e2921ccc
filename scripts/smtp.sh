#!/usr/bin/env bash
# A local SMTP server for the e-mail tests (python3-aiosmtpd), so that no
# test sends real mail.
#   smtp.sh start | stop | env | remove
# 127.0.0.1:${DDT_SMTP_PORT:-54333} plain, the next port with STARTTLS and a
# self-signed certificate (its file is DDT_EMAIL_CA for the tests); login
# "ddt", password "ddt-posta"; the messages received go to DDT_SMTP_DIR. A
# recipient whose name starts with "sconosciuto" is refused (550 with the
# server's reason), as a mailbox the server does not have. One starting
# with "silenzio-rcpt" is never answered; a message for one starting with
# "silenzio-fine" is kept but its end never answered, and for one starting
# with "interrotto-fine" kept and the connection dropped before that answer
# (scripts/smtp/server.py).
set -euo pipefail
cd "$(dirname "$0")/.."
SORGENTI=$(pwd -P)
PORT=${DDT_SMTP_PORT:-54333}
HASH=$(printf '%s' "$SORGENTI" | sha256sum | cut -c1-12)
DIR=${DDT_SMTP_DIR_BASE:-/var/tmp/ddt-smtp-$(id -un)-$HASH-$PORT}

attivo() { [ -f "$DIR/smtp.pid" ] && kill -0 "$(cat "$DIR/smtp.pid")" 2>/dev/null; }
ferma() {
  if attivo; then kill "$(cat "$DIR/smtp.pid")"; fi
  rm -f "$DIR/smtp.pid"
}
env_line() { echo "export DDT_SMTP_HOST=127.0.0.1 DDT_SMTP_PORT=$PORT DDT_SMTP_DIR=$DIR/posta DDT_EMAIL_CA=$DIR/cert.pem"; }

case "${1:-}" in
  start)
    if ! python3 -c 'import aiosmtpd' 2>/dev/null && ! /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null; then
      echo "smtp.sh: python3-aiosmtpd non installato: i test di invio email saranno saltati" >&2
      exit 0
    fi
    attivo && exit 0
    # Exit code 3: a port is another server's (scripts/servizi.sh then
    # tries other ports).
    occupata() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null || (exec 3<>"/dev/tcp/127.0.0.1/$((PORT + 1))") 2>/dev/null; }
    if occupata; then
      echo "smtp.sh: la porta $PORT o $((PORT + 1)) è già di un altro server; impostare DDT_SMTP_PORT" >&2
      exit 3
    fi
    mkdir -p -m 700 "$DIR" "$DIR/posta"
    if [ ! -f "$DIR/cert.pem" ]; then
      openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj /CN=127.0.0.1 \
        -addext subjectAltName=IP:127.0.0.1 -keyout "$DIR/key.pem" -out "$DIR/cert.pem" 2>/dev/null
    fi
    PY=python3
    python3 -c 'import aiosmtpd' 2>/dev/null || PY=/usr/bin/python3
    "$PY" scripts/smtp/server.py "$DIR/posta" "$PORT" "$DIR/cert.pem" "$DIR/key.pem" >"$DIR/server.log" 2>&1 &
    echo $! > "$DIR/smtp.pid"
    for _ in $(seq 50); do
      attivo || break
      (exec 3<>"/dev/tcp/127.0.0.1/$((PORT + 1))") 2>/dev/null && exit 0
      sleep 0.1
    done
    rm -f "$DIR/smtp.pid"
    if occupata; then
      echo "smtp.sh: la porta $PORT è stata presa da un altro server nel frattempo" >&2
      exit 3
    fi
    cat "$DIR/server.log" >&2
    echo "smtp.sh: il server SMTP di prova non è partito" >&2
    exit 1
    ;;
  stop) ferma ;;
  env) env_line ;;
  remove) ferma; rm -rf -- "$DIR" ;;
  *) echo "uso: smtp.sh start|stop|env|remove" >&2; exit 2 ;;
esac
