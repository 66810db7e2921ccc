#!/usr/bin/env bash
# Installs, builds and starts the program the way the suite starts it: the
# stand-in menu server ddt-menu serves the demonstration company and starts
# the DDT program. Extra arguments go to `ddt-menu avvia` (--resta keeps the
# menu running after the program has ended).
set -euo pipefail
cd "$(dirname "$0")/.."
# The desktop first: without one the program cannot show a window, and
# there is no point in installing and building for minutes to say so.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
Il programma ha bisogno di un desktop: né DISPLAY né WAYLAND_DISPLAY sono impostati.
Su una macchina senza schermo lo si avvia dentro uno schermo virtuale (Xvfb,
installato da scripts/install.sh):

    xvfb-run -a bash scripts/start.sh
MSG
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run non è ancora installato: prima  bash scripts/install.sh" >&2
  fi
  exit 1
fi
bash scripts/install.sh
# Without debug information, as the test command builds: the program's
# objects are the same for both, so one after the other compiles it once.
bash scripts/build.sh -DDDT_TESTS=OFF -DDDT_DEBUG_INFO=OFF
BUILD=$(realpath "${DDT_BUILD_DIR:-build}")
export VELNOR_ROOT=${VELNOR_ROOT:-$HOME/velnor}
DATI="$VELNOR_ROOT/c/Velnor"
bash scripts/demo.sh "$BUILD"

echo "Menu dimostrativo: $DATI/menu.ini"
echo "I DDT stampati (ddt-stampa): $DATI/Stampe, o dove dicono le opzioni salvate per StaDDT; errori in $DATI/stampe.log"
echo "Per chiudere il programma da un'altra shell: $BUILD/ddt-menu comando DDT fine"
for a in "$@"; do
  if [ "$a" = --resta ]; then echo "Il menu resta attivo anche dopo il programma: lo si chiude con Ctrl+C"; fi
done
exec "$BUILD/ddt-menu" avvia --ini "$DATI/menu.ini" "$@"
