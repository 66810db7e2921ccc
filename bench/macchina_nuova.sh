#!/usr/bin/env bash
# The test command as a newcomer meets it on a fresh Debian 12: a minimal
# Debian 12 (debootstrap's minbase, unpacked afresh for every run), a clone
# of this checkout's HEAD in a 0700 folder, `bash scripts/test.sh` run as
# root in a chroot of it. The chroot shares this machine's kernel, network
# and processors; everything the command installs, builds and starts stays
# inside it and goes with it.
#
#   bench/macchina_nuova.sh [-c CORES] [-r RUNS] [--stress N]
#
# -c: the command runs on that many processors (taskset; the build's jobs
#     and ctest's --parallel follow through nproc); default every one.
# -r: runs in a row (default 1), each on its own fresh Debian.
# --stress N: `stress-ng --cpu N` beside each run, on the same processors,
#     for as long as the run lasts (a loaded machine).
# Needs root, debootstrap and the network. The minimal Debian is made once
# (some 2 minutes) into /var/tmp/ddt-debian12-minbase.tar and kept for the
# next runs; DDT_BASE names another tar of one.
# Prints for each run the wall time and its parts (install, build, ctest,
# the standalone compile check), the tests' result, the load before and
# after and the exit code; keeps the output in /var/tmp/ddt-nuova-*.log.
set -euo pipefail
QUI=$(cd "$(dirname "$0")/.." && pwd)
CORES=$(nproc)
RUNS=1
STRESS=0
while [ $# -gt 0 ]; do
  case "$1" in
    -c) CORES=$2; shift 2 ;;
    -r) RUNS=$2; shift 2 ;;
    --stress) STRESS=$2; shift 2 ;;
    *) echo "usage: $0 [-c CORES] [-r RUNS] [--stress N]" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" = 0 ] || { echo "$0: a chroot needs root" >&2; exit 2; }
ULTIMA=$(( CORES - 1 ))
BASE=${DDT_BASE:-/var/tmp/ddt-debian12-minbase.tar}

if [ ! -s "$BASE" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
  FATTA=$(mktemp -d /var/tmp/ddt-debootstrap.XXXXXX)
  debootstrap --variant=minbase bookworm "$FATTA" http://deb.debian.org/debian >/dev/null
  tar -C "$FATTA" -cf "$BASE.part" .
  mv "$BASE.part" "$BASE"
  rm -rf -- "$FATTA"
fi

RADICE=""
STRESS_PID=""
smonta() {
  [ -n "$STRESS_PID" ] && kill "$STRESS_PID" 2>/dev/null && wait "$STRESS_PID" 2>/dev/null || true
  STRESS_PID=""
  [ -n "$RADICE" ] || return 0
  # The servers the command started inside are its own; a run stopped
  # half-way may leave them, and a mount under them would stay busy.
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$RADICE" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  for m in dev/shm dev/pts dev sys proc; do
    mountpoint -q "$RADICE/$m" && umount -l "$RADICE/$m"
  done
  rm -rf -- "$(dirname "$RADICE")"
  RADICE=""
}
trap smonta EXIT

for giro in $(seq 1 "$RUNS"); do
  RADICE=$(mktemp -d /var/tmp/ddt-nuova.XXXXXX)/root
  mkdir "$RADICE"
  tar -C "$RADICE" -xf "$BASE"
  cp /etc/resolv.conf /etc/hosts "$RADICE/etc/"
  mount -t proc proc "$RADICE/proc"
  mount -t sysfs sys "$RADICE/sys"
  mount --bind /dev "$RADICE/dev"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$RADICE/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$RADICE/dev/shm"
  mkdir -p "$RADICE/root/lavoro"
  chmod 700 "$RADICE/root/lavoro"
  git -c advice.detachedHead=false clone --quiet "$QUI" "$RADICE/root/lavoro/ddt"
  LOG="/var/tmp/ddt-nuova-$(date +%Y%m%d-%H%M%S)-$giro.log"
  if [ "$STRESS" -gt 0 ]; then
    taskset -c "0-$ULTIMA" stress-ng --cpu "$STRESS" --quiet >/dev/null 2>&1 &
    STRESS_PID=$!
  fi
  carico_prima=$(cut -d' ' -f1-3 /proc/loadavg)
  inizio=$(date +%s)
  rc=0
  taskset -c "0-$ULTIMA" chroot "$RADICE" /usr/bin/env -i HOME=/root TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c 'cd /root/lavoro/ddt && while IFS= read -r riga; do
                 printf "%s %s\n" "$(date +%s)" "$riga"; done < <(bash scripts/test.sh 2>&1; echo "USCITA $?")' \
      >"$LOG" 2>&1 || rc=$?
  fine=$(date +%s)
  rc=$(awk '$2 == "USCITA" { print $3 }' "$LOG" | tail -1)
  # The parts from the lines' stamps: the install ends where the build's
  # configuration starts, the build where ctest starts.
  t_build=$(awk '/-- Configuring|Linking|Building/ { print $1; exit }' "$LOG")
  t_ctest=$(awk '/Test project / { print $1; exit }' "$LOG")
  echo "giro $giro: rc=${rc:-?}, $(( fine - inizio )) s; install $(( ${t_build:-$inizio} - inizio )) s, build $(( ${t_ctest:-$fine} - ${t_build:-$inizio} )) s, ctest $(( fine - ${t_ctest:-$fine} )) s; carico $carico_prima -> $(cut -d' ' -f1-3 /proc/loadavg); $CORES processori$([ "$STRESS" -gt 0 ] && echo ", stress-ng --cpu $STRESS")"
  grep -E 'tests passed|tests failed|Total Test time|CompilaDaSolo .*sec' "$LOG" | cut -d' ' -f2- | sed 's/^/  /'
  echo "  uscita completa: $LOG"
  smonta
done
