#!/usr/bin/env bash
# From the menu's launch to the header window on the screen, as a user
# waits for it: `ddt-menu avvia` on the demo company, on a private desktop
# with its window manager (scripts/desktop.sh), until the window "Gestione
# Ddt" is mapped (the X server says it is viewable); then the menu's "fine"
# closes it. Several builds are run in turn, one launch each round, so that
# a machine's load falls on all of them alike (the previous version's build
# beside this one's: bench/README.md, "Start-up").
#
#   bench/avvio.sh [-n ROUNDS] BUILD [BUILD...]
#
# Each build runs on a demonstration company of its own, written by its own
# checkout's scripts/demo.sh in a temporary folder. Prints, for each build,
# every time in milliseconds, then the median and the best.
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
BUILDS=()
for b in "$@"; do
  b=$(realpath "$b")
  sorgente=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$b/CMakeCache.txt")
  radice="$TMP/velnor-${#BUILDS[@]}"
  VELNOR_ROOT="$radice" bash "$sorgente/scripts/demo.sh" "$b" >/dev/null
  BUILDS+=("$b")
done

mostrata() {
  xwininfo -root -tree 2>/dev/null | grep -q '"Gestione Ddt' || return 1
  local id
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Gestione Ddt/ {print $1; exit}')
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'
}

ora() { date +%s%N; }

declare -A TEMPI
for giro in $(seq 1 "$GIRI"); do
  for i in "${!BUILDS[@]}"; do
    b=${BUILDS[$i]}
    radice="$TMP/velnor-$i"
    inizio=$(ora)
    VELNOR_ROOT="$radice" "$b/ddt-menu" avvia --ini "$radice/c/Velnor/menu.ini" >"$TMP/menu-$i.log" 2>&1 &
    menu=$!
    fatto=""
    for _ in $(seq 1 3000); do
      if mostrata; then fatto=$(ora); break; fi
      kill -0 "$menu" 2>/dev/null || break
    done
    if [ -z "$fatto" ]; then
      echo "avvio: la finestra della testata non si è vista ($b); il menu ha scritto:" >&2
      cat "$TMP/menu-$i.log" >&2
      kill "$menu" 2>/dev/null || true
      exit 1
    fi
    TEMPI[$i]+=" $(( (fatto - inizio) / 1000000 ))"
    VELNOR_ROOT="$radice" "$b/ddt-menu" comando DDT fine >/dev/null 2>&1 || true
    for _ in $(seq 1 200); do kill -0 "$menu" 2>/dev/null || break; sleep 0.05; done
    kill "$menu" 2>/dev/null || true
    wait "$menu" 2>/dev/null || true
  done
done
for i in "${!BUILDS[@]}"; do
  # shellcheck disable=SC2086
  ordinati=$(printf '%s\n' ${TEMPI[$i]} | sort -n)
  n=$(echo "$ordinati" | wc -l)
  mediana=$(echo "$ordinati" | sed -n "$(( (n + 1) / 2 ))p")
  migliore=$(echo "$ordinati" | head -n 1)
  echo "${BUILDS[$i]}: ms${TEMPI[$i]}  (mediana $mediana, migliore $migliore; carico $(cut -d' ' -f1 /proc/loadavg))"
done
