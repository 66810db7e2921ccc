#!/usr/bin/env bash
# Installs what the program and its tests need, from Debian's packages only.
#   install.sh             everything
#   install.sh --build     what the build needs (compilers, libraries and
#                          headers, and what the build's configuration
#                          looks for: the desktop's server and manager,
#                          Python)
#   install.sh --tests     what only the programs and tests need when they
#                          run (the database server and its driver, the
#                          print and mail services, fonts, the pictures'
#                          and documents' tools)
# The test command installs the second part while the build runs.
set -euo pipefail
PER_COMPILARE=(
  build-essential cmake ninja-build ccache pkg-config lld clang
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev unixodbc-dev
  qt6-base-dev libxcb1-dev libxfixes-dev xvfb openbox
  libcairo2-dev libpango1.0-dev libcups2-dev libxlsxwriter-dev libcurl4-openssl-dev
  python3
)
PER_PROVARE=(
  sqlite3 unixodbc odbc-postgresql postgresql
  qt6-translations-l10n adwaita-icon-theme x11-utils imagemagick
  fonts-liberation poppler-utils cups-daemon cups-client python3-aiosmtpd
  python3-openpyxl nftables
)
case "${1:-}" in
  "") PACKAGES=("${PER_COMPILARE[@]}" "${PER_PROVARE[@]}") ;;
  --build) PACKAGES=("${PER_COMPILARE[@]}") ;;
  --tests) PACKAGES=("${PER_PROVARE[@]}") ;;
  *) echo "usage: $0 [--build | --tests]" >&2; exit 2 ;;
esac
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" != --build ] || exit 0

# Debian registers the two psqlODBC drivers with their communication log on
# (CommLog=1): every program that works on a database server then leaves a
# log file of the driver's in /tmp, one per process, tens of thousands on a
# workstation in use. The connect text cannot turn it off (the driver writes
# its lines at disconnect after the connection's own options are gone), so
# the registration is set to the driver's own default, off.
DRIVERS_INI=$(odbcinst -j | sed -n 's/^DRIVERS[ .]*: *//p')
if [ -f "$DRIVERS_INI" ] && grep -q '^CommLog=1' "$DRIVERS_INI"; then
  NUOVO=$(mktemp)
  awk '/^\[/ { sezione = $0 }
       sezione ~ /^\[PostgreSQL (ANSI|Unicode)\]$/ && $0 == "CommLog=1" { print "CommLog=0"; next }
       { print }' "$DRIVERS_INI" > "$NUOVO"
  $SUDO cp "$NUOVO" "$DRIVERS_INI"
  rm -f "$NUOVO"
fi
