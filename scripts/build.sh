#!/usr/bin/env bash
# Configures and builds into ./build (or $DDT_BUILD_DIR); extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DDT_BUILD_DIR:-build}
# ccache keyed on paths relative to the checkout, so another clone (CI's, a
# second work tree) reuses what this one compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The benchmarks and the debug information are on unless the arguments say
# otherwise, also in a build folder the test command last configured without
# them.
# The tests' own sources with clang when it is installed (scripts/install.sh
# installs it): it compiles them in about half of GCC's CPU. The program's
# libraries and programs the tests run stay GCC's, at -O2 as they ship
# (cmake/BuildSpeed.cmake, DDT_TEST_CXX). A developer's build and the test
# command's compile the tests alike, so what one refuses the other does.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDDT_BENCH=ON -DDDT_DEBUG_INFO=ON \
  -DDDT_TEST_CXX="$(command -v clang++ || true)" "$@" >/dev/null || { echo "cmake configure failed" >&2; exit 1; }
cmake --build "$BUILD_DIR" --parallel "${DDT_JOBS:-$(nproc)}"
