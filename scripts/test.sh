#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
bash scripts/build.sh -DDDT_WERROR=ON -DDDT_TESTS=ON
# A private PostgreSQL server for the server-engine tests, stopped on the
# way out whatever ctest answers (its exit code is kept).
ROOT=$(pwd)
bash scripts/pg.sh start
# Likewise a private CUPS server on loopback: the print tests never reach
# the machine's printers.
bash scripts/cups.sh start
# And a local SMTP server (plain and STARTTLS): no test sends real mail.
bash scripts/smtp.sh start
trap 'rc=$?; bash "$ROOT/scripts/smtp.sh" stop || true; bash "$ROOT/scripts/cups.sh" stop || true; bash "$ROOT/scripts/pg.sh" stop || true; exit $rc' EXIT
eval "$(bash scripts/pg.sh env)"
if [ -x /usr/sbin/cupsd ]; then eval "$(bash scripts/cups.sh env)"; fi
if /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null || python3 -c 'import aiosmtpd' 2>/dev/null; then
  eval "$(bash scripts/smtp.sh env)"
fi
# The tests that show windows start a private X desktop each (Xvfb and
# openbox, scripts/desktop.sh), through the launcher CMake gives them.
BUILD_DIR=${DDT_BUILD_DIR:-build}
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
