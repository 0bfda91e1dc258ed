#!/bin/sh
# Installs what is missing, builds Quillmere and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j "$jobs" --target quillmere
exec ./build/src/app/quillmere
