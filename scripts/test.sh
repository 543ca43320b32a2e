#!/bin/sh
# Installs what is needed, then the two CI builds; compiler warnings are errors in both:
#  1. AddressSanitizer and UndefinedBehaviorSanitizer at -O2 (faults an optimiser shows fail here
#     too): every test, the slow ones included (label "slow"; ctest -LE slow leaves them out);
#  2. ThreadSanitizer: the engine tests and the thread and worker tests of base, run once (Qt's
#     own hand-overs, QThread's start and wait and the pool's starts among them, are told to the
#     sanitizer by base/platform/linux/QtSyncTsan.cpp).
# Extra arguments go to the first ctest run.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# compiler-cache hits across clones in other folders
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O2" \
      -DORV_SANITIZE=ON -DORV_WERROR=ON -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCH=ON >/dev/null
cmake --build build-test -j "$JOBS"
# a test that needs an X server runs under xvfb-run on its own
(cd build-test && ctest --output-on-failure -j "$JOBS" --timeout 300 "$@")

TSAN_TESTS="test_trosk_engine;test_base_thread;test_base_worker"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DORV_TSAN=ON -DORV_WERROR=ON -DORV_BUILD_TESTS=ON -DORV_TESTS_ONLY="$TSAN_TESTS" >/dev/null
# shellcheck disable=SC2046
cmake --build build-tsan -j "$JOBS" --target $(echo "$TSAN_TESTS" | tr ';' ' ')
(cd build-tsan && ctest --output-on-failure -j "$JOBS" --timeout 600)
