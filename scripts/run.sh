#!/bin/sh
# Installs what is needed, builds everything (Release) and starts the program.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF >/dev/null
cmake --build build
if [ -x build/trosk/troskar ]; then
    exec build/trosk/troskar "$@"
fi
echo "run: libraries built in build/; the program troskar is not built yet."
