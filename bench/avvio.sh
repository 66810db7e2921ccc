#!/usr/bin/env bash
# From the menu's launch to the header window on the screen, as a user
# waits for it: `ddt-menu avvia` on the demo company, on a private desktop
# with its window manager (scripts/desktop.sh), until the window "Gestione
# Ddt" is viewable (the X server's own notice, waited for by
# bench/finestra_mostrata.c without polling, so that the wait takes no
# processor from the start it measures); then the menu's "fine" closes it.
# Several builds are run in turn, one launch each round, so that a
# machine's load falls on all of them alike (the previous version's build
# beside this one's: bench/studies/start-up.md).
#
#   bench/avvio.sh [-n ROUNDS] BUILD [BUILD...]
#
# Each build runs on a demonstration company of its own, written by its own
# checkout's scripts/demo.sh in a temporary folder. A first launch of each,
# not counted, does what only a first start does (the menu's own database
# made, the desktop's frame learnt): the rounds time the start a user makes
# every day. The menu starts the program through a two-line wrapper that
# notes the moment, so each time is split into the menu's part (launch to
# the program started) and the program's (to its window viewable); the
# processor time the program has used by then is read from /proc too (the
# part of the start a machine's load does not stretch).
# Prints, for each build, every time in milliseconds, then the medians and
# the best, and the machine's load.
set -euo pipefail
QUI=$(cd "$(dirname "$0")/.." && pwd)
GIRI=10
if [ "${1:-}" = -n ]; then GIRI=$2; shift 2; fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [-n ROUNDS] BUILD [BUILD...]" >&2
  exit 2
fi
if [ -z "${DDT_AVVIO_DENTRO:-}" ]; then
  export DDT_AVVIO_DENTRO=1
  exec bash "$QUI/scripts/desktop.sh" bash "$0" -n "$GIRI" "$@"
fi

TMP=$(mktemp -d "${TMPDIR:-/tmp}/ddt-avvio.XXXXXX")
trap 'rm -rf -- "$TMP"' EXIT
# The menus' sockets in a folder of this run: `ddt-menu comando` finds this
# run's menu alone, whatever else runs on the machine.
export XDG_RUNTIME_DIR="$TMP/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ATTENDI="$TMP/finestra_mostrata"
cc -O2 -o "$ATTENDI" "$QUI/bench/finestra_mostrata.c" -lxcb
BUILDS=()
for b in "$@"; do
  b=$(realpath "$b")
  i=${#BUILDS[@]}
  sorgente=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$b/CMakeCache.txt")
  radice="$TMP/velnor-$i"
  # the moment the menu has started the program, then the program itself
  printf '#!/bin/sh\necho "$(date +%%s%%N) $$" >> "%s"\nexec "%s" "$@"\n' "$TMP/lanciato-$i" "$b/ddt" >"$TMP/ddt-$i"
  chmod +x "$TMP/ddt-$i"
  VELNOR_ROOT="$radice" DDT_DEMO_PROGRAMMA="$TMP/ddt-$i" bash "$sorgente/scripts/demo.sh" "$b" >/dev/null
  BUILDS+=("$b")
done

ora() { date +%s%N; }

# One launch of a build; its three moments (launch, program started,
# window viewable) in TEMPO, or the run stops with what the menu wrote.
lancia() {
  local i=$1 b=${BUILDS[$1]} radice="$TMP/velnor-$1" inizio fatto menu attesa
  : >"$TMP/lanciato-$i"
  "$ATTENDI" "Gestione Ddt" 60 >"$TMP/mostrata" &
  attesa=$!
  # the waiter watches the server before the launch
  for _ in $(seq 1 1000); do
    grep -q pronto "$TMP/mostrata" 2>/dev/null && break
    sleep 0.01
  done
  inizio=$(ora)
  VELNOR_ROOT="$radice" "$b/ddt-menu" avvia --ini "$radice/c/Velnor/menu.ini" >"$TMP/menu-$i.log" 2>&1 &
  menu=$!
  if ! wait "$attesa"; then
    echo "avvio: la finestra della testata non si è vista ($b); il menu ha scritto:" >&2
    cat "$TMP/menu-$i.log" >&2
    kill "$menu" 2>/dev/null || true
    exit 1
  fi
  fatto=$(sed -n 2p "$TMP/mostrata")
  local avviato pid cpu
  read -r avviato pid <"$TMP/lanciato-$i"
  # the program's processor time so far (user and system, in ticks)
  cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$pid/stat" 2>/dev/null || echo 0)
  TEMPO="$(( (fatto - inizio) / 1000000 )) $(( (avviato - inizio) / 1000000 )) $cpu"
  VELNOR_ROOT="$radice" "$b/ddt-menu" comando DDT fine >/dev/null 2>&1 || true
  for _ in $(seq 1 200); do kill -0 "$menu" 2>/dev/null || break; sleep 0.05; done
  kill "$menu" 2>/dev/null || true
  wait "$menu" 2>/dev/null || true
}

for i in "${!BUILDS[@]}"; do lancia "$i"; done
declare -A TEMPI MENU PROGRAMMA CPU
carichi=""
for giro in $(seq 1 "$GIRI"); do
  for i in "${!BUILDS[@]}"; do
    lancia "$i"
    read -r tutto avviato cpu <<<"$TEMPO"
    TEMPI[$i]+=" $tutto"
    CPU[$i]+=" $cpu"
    MENU[$i]+=" $avviato"
    PROGRAMMA[$i]+=" $((tutto - avviato))"
  done
  carichi+=" $(cut -d' ' -f1 /proc/loadavg)"
done
mediana() {
  # shellcheck disable=SC2086
  printf '%s\n' $1 | sort -n | sed -n "$(( ($(wc -w <<<"$1") + 1) / 2 ))p"
}
for i in "${!BUILDS[@]}"; do
  # shellcheck disable=SC2086
  migliore=$(printf '%s\n' ${TEMPI[$i]} | sort -n | head -n 1)
  echo "${BUILDS[$i]}: ms${TEMPI[$i]}"
  echo "  mediana $(mediana "${TEMPI[$i]}"), migliore $migliore; menu fino al programma avviato: mediana $(mediana "${MENU[$i]}"); programma fino alla finestra: mediana $(mediana "${PROGRAMMA[$i]}"), di cui processore del programma: mediana $(mediana "${CPU[$i]}")"
done
echo "carico (1 min) a ogni giro:$carichi"
