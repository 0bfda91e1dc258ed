#!/bin/sh
# Installs what is missing, builds Quillmere and runs every test: once as released, once under
# AddressSanitizer and UndefinedBehaviorSanitizer (with leak detection).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in default sanitize; do
  cmake --preset "$preset" -DBUILD_TESTING=ON
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
