#!/usr/bin/env bash
# A private PostgreSQL 15 server for the tests of the server engine.
#   pg.sh start    initialise the cluster (first time only) and start it
#   pg.sh stop     stop it
#   pg.sh env      print the export lines giving the tests the connect text
#                  and the benches the server's log (DDT_PG_LOG)
#   pg.sh dir      print the folder of the cluster
#   pg.sh remove   stop it and delete the cluster
# The cluster listens only on 127.0.0.1:${DDT_PG_PORT:-54329} and lets the
# role "ddt" in by password. It lives outside the checkout, in a folder of
# its own under /var/tmp named after its owner, the checkout's path and the
# port ($DDT_PG_DIR chooses another): the server's owner ("postgres" when run
# as root) must be able to enter it, and a clone in a private home (/root, a
# 0700 folder) is out of its reach.
# The role may turn the statement log on for a database of its own
# (log_min_duration_statement): the benches weigh an action against the
# server's own time for its statements, read back from that log.
set -euo pipefail
cd "$(dirname "$0")/.."

BIN=/usr/lib/postgresql/15/bin
PORT=${DDT_PG_PORT:-54329}
# The server refuses to run as root: as root everything runs as the
# "postgres" system user, otherwise as the calling user.
if [ "$(id -u)" -eq 0 ]; then
  OWNER=postgres
  # From the root folder: the checkout may be closed to that user.
  as_owner() { (cd / && runuser -u postgres -- "$@"); }
else
  OWNER=$(id -un)
  as_owner() { "$@"; }
fi

# One cluster per owner, checkout and port: two clones, or two ports of one
# clone, never share one.
CHECKOUT=$(pwd -P)
HASH=$(printf '%s' "$CHECKOUT" | sha256sum | cut -c1-12)
DATA=${DDT_PG_DIR:-/var/tmp/ddt-pg-$OWNER-$HASH-$PORT}
LOG="$DATA/server.log"
# The socket (used only to set the roles up) sits in the data folder unless
# that path is too long for a socket name.
SOCKDIR="$DATA"
[ ${#SOCKDIR} -gt 90 ] && SOCKDIR="/tmp/ddt-pg-$OWNER-$PORT"
ROLE=ddt
PASSWORD=ddt-test
DATABASE=ddt_test
# Driver name as Debian's odbc-postgresql registers it in /etc/odbcinst.ini.
# The ANSI one: the program hands the driver UTF-8 bytes under the session's
# client encoding UTF8, which it passes through as they stand, where the
# Unicode one looks up the process locale's encoding for every text value
# it hands back (DDT_PG_DRIVER picks another, e.g. "PostgreSQL Unicode").
DRIVER="${DDT_PG_DRIVER:-PostgreSQL ANSI}"

running() {
  [ -f "$DATA/PG_VERSION" ] && as_owner "$BIN/pg_ctl" status -D "$DATA" >/dev/null 2>&1
}

# A folder of the server's owner that nobody else may enter, made by the
# owner itself (mode 0700 from the start). One found already must be the
# owner's, not a link and closed to others: a folder under /var/tmp could
# have been prepared by another user.
own_folder() {
  local dir=$1
  if [ ! -e "$dir" ] && ! as_owner mkdir -p -m 700 "$dir" 2>/dev/null; then
    echo "pg.sh: user $OWNER cannot create $dir; set DDT_PG_DIR to a folder it can reach" >&2
    exit 1
  fi
  local who mode
  who=$(stat -c '%U' "$dir")
  mode=$(stat -c '%a' "$dir")
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ "$who" != "$OWNER" ] || [ $((8#$mode & 8#077)) -ne 0 ]; then
    echo "pg.sh: $dir is not a private folder of user $OWNER (owner $who, mode $mode); remove it or set DDT_PG_DIR" >&2
    exit 1
  fi
  if ! as_owner test -w "$dir" -a -x "$dir"; then
    echo "pg.sh: $dir is not reachable by user $OWNER; set DDT_PG_DIR to a folder it can reach" >&2
    exit 1
  fi
}

init_cluster() {
  own_folder "$DATA"
  [ "$SOCKDIR" = "$DATA" ] || own_folder "$SOCKDIR"
  [ -f "$DATA/PG_VERSION" ] && return 0
  local out
  if ! out=$(as_owner "$BIN/initdb" -D "$DATA" -U "$OWNER" -E UTF8 --locale=C.UTF-8 \
               --auth-local=peer --auth-host=scram-sha-256 2>&1); then
    echo "$out" >&2
    echo "pg.sh: initdb failed" >&2
    exit 1
  fi
  # Only our loopback address and a socket inside the data folder: the
  # cluster never collides with a system-wide one. fsync off: a test server
  # whose data can be thrown away.
  as_owner tee -a "$DATA/postgresql.conf" >/dev/null <<EOF

# ---- test server of the DDT program
listen_addresses = '127.0.0.1'
port = $PORT
unix_socket_directories = '$SOCKDIR'
password_encryption = 'scram-sha-256'
fsync = off
# No autovacuum worker inside a test database a test is dropping.
autovacuum = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
lc_messages = 'C.UTF-8'
EOF
  as_owner tee "$DATA/pg_hba.conf" >/dev/null <<EOF
# TYPE  DATABASE  USER       ADDRESS        METHOD
local   all       $OWNER                    peer
host    all       all        127.0.0.1/32   scram-sha-256
EOF
}

psql_admin() {
  as_owner "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCKDIR" -p "$PORT" -U "$OWNER" -d postgres "$@"
}

setup_roles() {
  psql_admin >/dev/null <<EOF
SELECT format('CREATE ROLE %I LOGIN CREATEDB CREATEROLE PASSWORD %L', '$ROLE', '$PASSWORD')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$ROLE') \gexec
SELECT format('CREATE DATABASE %I OWNER %I', '$DATABASE', '$ROLE')
 WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '$DATABASE') \gexec
GRANT SET ON PARAMETER log_min_duration_statement TO $ROLE;
-- The tests of the server's resources short: a sort past its temporary files' limit.
GRANT SET ON PARAMETER temp_file_limit TO $ROLE;
EOF
}

# Something listens on the port (a server of another checkout, another
# program).
port_held() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

# Exit code 3: the port is another server's (scripts/servizi.sh then tries
# other ports).
start() {
  if ! running && port_held; then
    echo "pg.sh: port $PORT is taken by another server; set DDT_PG_PORT" >&2
    exit 3
  fi
  init_cluster
  if ! running; then
    # The port and socket folder are given at each start: a cluster made
    # earlier under another DDT_PG_PORT follows the one asked for now.
    #
    # Every connection is a server process forked from the postmaster, and
    # a test's database is new to it, so the tests pay a process's start
    # for nearly every connection, and its page faults: on a virtual
    # machine each costs tens of microseconds. The libraries' symbols are
    # bound once in the postmaster (LD_BIND_NOW) rather than at their first
    # call in each process, where each binding wrote a page shared with the
    # postmaster, a copy-on-write fault apiece; and a process's heap (the
    # planner's memory for the program's many-table joins) grows in huge
    # pages where the kernel leaves them to the program's advice. Together
    # about a third of the server's CPU for a test. No JIT: its compiler
    # loaded into a process for one statement costs more than the tests'
    # small tables could win back.
    if ! as_owner env LD_BIND_NOW=1 GLIBC_TUNABLES=glibc.malloc.hugetlb=1 \
           "$BIN/pg_ctl" start -D "$DATA" -l "$LOG" -w -t 60 -s \
           -o "-p $PORT -k '$SOCKDIR' -c jit=off" >/dev/null 2>&1; then
      # Taken between the look above and the start: another test command
      # chose the same port at the same moment.
      if port_held && ! running; then
        echo "pg.sh: port $PORT was taken by another server meanwhile" >&2
        exit 3
      fi
      echo "pg.sh: the server did not start; its log:" >&2
      tail -n 20 "$LOG" >&2 || true
      exit 1
    fi
  fi
  local i
  for i in $(seq 1 100); do
    "$BIN/pg_isready" -q -h 127.0.0.1 -p "$PORT" && break
    sleep 0.1
  done
  "$BIN/pg_isready" -q -h 127.0.0.1 -p "$PORT" || { echo "pg.sh: server not ready" >&2; exit 1; }
  setup_roles
  small_tablespace
}

# A tablespace on a filesystem of its own of a few MB (ddt_piccolo), for the
# tests of the server's disk full: a test moves a table of its database
# there and fills it, the rest of the cluster keeps its room. Only as root
# (it takes a mount); without it those tests are skipped.
SMALL="$DATA.piccolo"
small_tablespace() {
  [ "$(id -u)" -eq 0 ] || return 0
  if ! mountpoint -q "$SMALL"; then
    mkdir -p "$SMALL"
    mount -t tmpfs -o size=8m,mode=700,uid="$(id -u "$OWNER")",gid="$(id -g "$OWNER")" ddt-pg-piccolo "$SMALL" ||
      { echo "pg.sh: no small filesystem for the disk-full tests" >&2; return 0; }
    # A filesystem new (after a reboot): a tablespace the cluster kept from
    # the last one has lost its folders, and is made again.
    psql_admin -c "DROP TABLESPACE IF EXISTS ddt_piccolo" >/dev/null 2>&1 || true
  fi
  psql_admin >/dev/null <<EOF
SELECT format('CREATE TABLESPACE ddt_piccolo LOCATION %L', '$SMALL')
 WHERE NOT EXISTS (SELECT 1 FROM pg_tablespace WHERE spcname = 'ddt_piccolo') \gexec
GRANT CREATE ON TABLESPACE ddt_piccolo TO $ROLE;
EOF
}

stop() {
  if running; then
    as_owner "$BIN/pg_ctl" stop -D "$DATA" -m fast -w -s >/dev/null
  fi
}

# Stops the server and deletes its cluster (a clone that is going away).
remove() {
  stop
  if mountpoint -q "$SMALL" 2>/dev/null; then umount "$SMALL" || true; fi
  [ -d "$SMALL" ] && rmdir -- "$SMALL" 2>/dev/null || true
  if [ -e "$DATA" ]; then
    rm -rf -- "$DATA"
  fi
  if [ "$SOCKDIR" != "$DATA" ] && [ -e "$SOCKDIR" ]; then rm -rf -- "$SOCKDIR"; fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  dir) echo "$DATA" ;;
  remove) remove ;;
  env)
    echo "export DDT_PG_CONNECT='ODBC;DRIVER={$DRIVER};SERVER=127.0.0.1;PORT=$PORT;DATABASE=$DATABASE;UID=$ROLE;PWD=$PASSWORD'"
    echo "export DDT_PG_LOG='$LOG'"
    ;;
  *)
    echo "usage: $0 start|stop|env|dir|remove" >&2
    exit 2
    ;;
esac
