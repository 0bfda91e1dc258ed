#!/bin/sh
# The Windows settings store, tested here: cross-compiles the settings rules and the registry
# backend with MinGW-w64 and runs the test under Wine, in a Wine prefix of its own made for
# this run and removed afterwards. Needs the test packages (sh scripts/install-deps.sh --tests).
set -eu
cd "$(dirname "$0")/.."
build=build-windows
prefix=$(mktemp -d)
export WINEPREFIX="$prefix/wine" WINEDEBUG=-all WINEARCH=win64
# The Wine server's socket folder too, so that nothing of the run stays in /tmp.
export TMPDIR="$prefix"
# No Mono or Gecko installer: a console test needs neither, and there is no network for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

cmake -S tests/windows -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
# The prefix is made once, before the test (about 20 s), so the test's time limit covers only
# the test.
/usr/lib/wine/wine64 wineboot --init 2>/dev/null
ctest --test-dir "$build" --output-on-failure
