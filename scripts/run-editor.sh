#!/bin/sh
# Installs what is missing, builds Quillmere and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default -j "$jobs" --target quillmere
exec ./build/src/app/quillmere
