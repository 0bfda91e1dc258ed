#!/bin/sh
# Installs what is missing, builds Quillmere and runs every test: once as released, once under
# AddressSanitizer and UndefinedBehaviorSanitizer (with leak detection), once built without
# JACK; then the Windows settings store under Wine and the Debian package; then, in a minimal
# Debian 13 root, the default build's tests, the JACK tests on PipeWire and Debian 13's package
# (scripts/test-debian13.sh).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --tests
sh scripts/clear-stale-jack.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in default sanitize nojack; do
  cmake --preset "$preset" -DBUILD_TESTING=ON
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
sh scripts/run-windows-tests.sh
sh scripts/test-package.sh
sh scripts/test-debian13.sh
