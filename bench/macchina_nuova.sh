#!/usr/bin/env bash
# The test command as a newcomer meets it on a fresh Debian 12: a minimal
# Debian 12 (debootstrap's minbase, unpacked afresh for every run), a clone
# of this checkout's HEAD in a 0700 folder, `bash scripts/test.sh` run as
# root in a chroot of it. The chroot shares this machine's kernel, network
# and processors; everything the command installs, builds and starts stays
# inside it and goes with it. The compiler cache is installed there and
# empty, as on a fresh machine (bench/due_comandi.sh turns it off instead).
#
#   bench/macchina_nuova.sh [-c CORES] [-r RUNS] [--stress N]
#
# -c: the command runs on that many processors (taskset; the build's and
#     the standalone check's jobs and ctest's --parallel follow); default
#     every one.
# -r: runs in a row (default 1), each on its own fresh Debian; a failed run
#     does not stop the next.
# --stress N: `stress-ng --cpu N` beside each run, on the same processors,
#     for as long as the run lasts (a loaded machine).
# Needs root, debootstrap and the network. The minimal Debian is made once
# (some 2 minutes) into /var/tmp/ddt-debian12-minbase.tar and kept for the
# next runs; DDT_BASE names another tar of one.
# Prints for each run the wall time and its parts (the install of what the
# build needs, the build with the rest of the install beside it, ctest with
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
if [ "$STRESS" -gt 0 ] && ! command -v stress-ng >/dev/null; then
  echo "$0: --stress needs stress-ng (apt-get install stress-ng)" >&2
  exit 2
fi
ULTIMA=$(( CORES - 1 ))
BASE=${DDT_BASE:-/var/tmp/ddt-debian12-minbase.tar}

if [ ! -s "$BASE" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
  FATTA=$(mktemp -d /var/tmp/ddt-debootstrap.XXXXXX)
  debootstrap --variant=minbase bookworm "$FATTA" http://deb.debian.org/debian >/dev/null
  tar -C "$FATTA" -cf "$BASE.$$" .
  mv "$BASE.$$" "$BASE"
  rm -rf --one-file-system -- "$FATTA"
fi

CARTELLA=""   # this run's folder, /var/tmp/ddt-nuova.XXXXXX; the tree is root/ in it
RADICE=""
MONTATI=()    # what this run mounted, innermost last
STRESS_PID=""
smonta() {
  if [ -n "$STRESS_PID" ]; then
    kill -- "-$STRESS_PID" 2>/dev/null || kill "$STRESS_PID" 2>/dev/null || true
    wait "$STRESS_PID" 2>/dev/null || true
    STRESS_PID=""
  fi
  [ -n "$CARTELLA" ] || return 0
  # The servers the command started inside are its own; a run stopped
  # half-way may leave them, and a mount under them would stay busy.
  local p i
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/root" 2>/dev/null)" = "$RADICE" ]; then
      kill -9 "${p#/proc/}" 2>/dev/null || true
    fi
  done
  for (( i = ${#MONTATI[@]} - 1; i >= 0; i-- )); do
    umount -l "${MONTATI[$i]}" || { echo "$0: ${MONTATI[$i]} is still mounted; $CARTELLA left" >&2; exit 1; }
  done
  MONTATI=()
  # Only a folder this script made, and nothing on another file system.
  case "$CARTELLA" in
    /var/tmp/ddt-nuova.??????) rm -rf --one-file-system -- "$CARTELLA" ;;
  esac
  CARTELLA=""
  RADICE=""
}
trap smonta EXIT

monta() {  # monta DESTINATION mount-arguments...: into the tree only, never through a link
  local dove=$RADICE/$1
  shift
  [ -d "$dove" ] && [ ! -L "$dove" ] || { echo "$0: $dove is not a folder of the tree" >&2; exit 1; }
  mount "$@" "$dove"
  MONTATI+=("$dove")
}

for giro in $(seq 1 "$RUNS"); do
  CARTELLA=$(mktemp -d /var/tmp/ddt-nuova.XXXXXX)
  RADICE=$CARTELLA/root
  mkdir "$RADICE"
  tar -C "$RADICE" -xf "$BASE"
  cp /etc/resolv.conf /etc/hosts "$RADICE/etc/"
  # The tree a mount of its own, private: what is mounted under it never
  # reaches the machine's other mounts.
  mount --bind "$RADICE" "$RADICE"
  MONTATI+=("$RADICE")
  mount --make-private "$RADICE"
  monta proc -t proc proc
  monta sys -t sysfs sys
  monta dev --bind /dev
  mount --make-private "$RADICE/dev"
  monta dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
  monta dev/shm -t tmpfs -o mode=1777 shm
  mkdir -p "$RADICE/root/lavoro"
  chmod 700 "$RADICE/root/lavoro"
  git -c advice.detachedHead=false clone --quiet "$QUI" "$RADICE/root/lavoro/ddt"
  LOG="/var/tmp/ddt-nuova-$(date +%Y%m%d-%H%M%S)-$giro.log"
  if [ "$STRESS" -gt 0 ]; then
    setsid taskset -c "0-$ULTIMA" stress-ng --cpu "$STRESS" --quiet >/dev/null 2>&1 &
    STRESS_PID=$!
  fi
  carico_prima=$(cut -d' ' -f1-3 /proc/loadavg)
  inizio=$(date +%s)
  rc=0
  taskset -c "0-$ULTIMA" chroot "$RADICE" /usr/bin/env -i HOME=/root TERM=dumb DDT_JOBS="$CORES" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c 'cd /root/lavoro/ddt && while IFS= read -r riga; do
                 printf "%(%s)T %s\n" -1 "$riga"; done < <(bash scripts/test.sh 2>&1; r=$?; echo; echo "USCITA $r")' \
      >"$LOG" 2>&1 || rc=$?
  fine=$(date +%s)
  rc_log=$(awk '$2 == "USCITA" { print $3 }' "$LOG" | tail -1)
  rc=${rc_log:-$rc}
  # The parts from the lines' stamps: the first install ends with the last
  # line before the build's first (Ninja's "[1/N]"; the configuration
  # prints nothing), the build where ctest starts.
  t_build=$(awk '/^[0-9]+ \[[0-9]+\/[0-9]+\] / { print prima; exit } { prima = $1 }' "$LOG")
  t_ctest=$(awk '/Test project / { print $1; exit }' "$LOG")
  parti="install ?, build ?, ctest ?"
  if [ -n "$t_build" ] && [ -n "$t_ctest" ]; then
    parti="install $(( t_build - inizio )) s, build $(( t_ctest - t_build )) s, ctest $(( fine - t_ctest )) s"
  fi
  echo "giro $giro: rc=$rc, $(( fine - inizio )) s; $parti; carico $carico_prima -> $(cut -d' ' -f1-3 /proc/loadavg); $CORES processori$([ "$STRESS" -gt 0 ] && echo ", stress-ng --cpu $STRESS")"
  grep -E 'tests passed|tests failed|Total Test time|CompilaDaSolo .*sec' "$LOG" | cut -d' ' -f2- | sed 's/^/  /' || true
  echo "  uscita completa: $LOG"
  smonta
done
