#!/bin/sh
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DORV_SANITIZE=ON -DORV_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j "$JOBS"
cd build-test
# a test that needs an X server runs under xvfb-run on its own
ctest --output-on-failure -j "$JOBS" --timeout 300 "$@"
