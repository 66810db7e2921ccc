#!/usr/bin/env bash
# The compiler of the tests' own sources when it is not the program's
# (cmake/BuildSpeed.cmake, -DDDT_TEST_CXX): CMake starts every compilation
# of a test target through this script, as it would through the compiler
# cache, with the program's compiler's command after it:
#
#   compilatore_test.sh COMPILER [CACHE] -- PROGRAM_COMPILER ARGUMENTS...
#
# It runs COMPILER (through CACHE when given) with the same arguments, those
# only GCC knows put as the other compiler writes them. One build folder can
# then compile the program's libraries with GCC at -O2, as they ship, and
# the tests that run them with clang, which compiles the tests' templates in
# half the time; both use libstdc++, so their objects link together.
set -euo pipefail
compilatore=$1
shift
davanti=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  davanti+=("$1")
  shift
done
# The "--" and the program's compiler.
shift 2
argomenti=()
for a in "$@"; do
  case "$a" in
    # The unity files' (cmake/BuildSpeed.cmake): GCC's warning on a class
    # built on one of an anonymous namespace in an included file; clang has
    # no such warning.
    -Wno-subobject-linkage) ;;
    # Qt's: calls to its functions through the PLT, as its libraries,
    # built with protected visibility, require; clang's name for it.
    -mno-direct-extern-access) argomenti+=(-fno-direct-access-external-data) ;;
    *) argomenti+=("$a") ;;
  esac
done
exec "${davanti[@]}" "$compilatore" "${argomenti[@]}"
