#!/bin/sh
# Installs what the program needs, builds it (Release, without the tests) and starts it with the
# arguments given.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF >/dev/null
cmake --build build --target troskar
exec build/trosk/troskar "$@"
