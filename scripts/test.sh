#!/bin/sh
# Installs what is needed, then builds and tests three times; compiler warnings are errors in all:
#  1. AddressSanitizer and UndefinedBehaviorSanitizer (-O1, line tables): every test, the slow ones
#     included (label "slow"; ctest -LE slow leaves them out);
#  2. Release, as ./scripts/run.sh builds it (-O3, --as-needed): every test again, on the code users
#     run (faults only an optimiser shows fail here);
#  3. ThreadSanitizer: the engine tests and the thread and worker tests of base (Qt's own hand-overs,
#     QThread's start and wait and the pool's starts among them, are told to the sanitizer by
#     base/platform/linux/QtSyncTsan.cpp).
# The builds compile sources in batches (ORV_UNITY). Extra arguments go to every ctest run.
# Each leg's time is printed at the end.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# compiler-cache hits across clones in other folders
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1

COMMON="-G Ninja -DORV_WERROR=ON -DORV_UNITY=ON -DORV_BUILD_TESTS=ON"
TIMES=""
leg_start() { LEG=$1; T0=$(date +%s); echo "== $LEG"; }
leg_end() { TIMES="$TIMES$LEG: $(( $(date +%s) - T0 )) s
"; }

leg_start "sanitizers: build"
# shellcheck disable=SC2086
cmake -S . -B build-test $COMMON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DORV_SANITIZE=ON >/dev/null
cmake --build build-test -j "$JOBS"
leg_end
leg_start "sanitizers: tests"
# a test that needs an X server runs under xvfb-run on its own
(cd build-test && ctest --output-on-failure -j "$JOBS" --timeout 300 "$@")
leg_end

leg_start "release: build"
# shellcheck disable=SC2086
cmake -S . -B build-release $COMMON -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=ON >/dev/null
cmake --build build-release -j "$JOBS"
leg_end
leg_start "release: tests"
(cd build-release && ctest --output-on-failure -j "$JOBS" --timeout 300 "$@")
leg_end

leg_start "thread sanitizer: build and tests"
TSAN_TESTS="test_trosk_engine;test_base_thread;test_base_worker"
# shellcheck disable=SC2086
cmake -S . -B build-tsan $COMMON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DORV_TSAN=ON -DORV_TESTS_ONLY="$TSAN_TESTS" >/dev/null
# shellcheck disable=SC2046
cmake --build build-tsan -j "$JOBS" --target $(echo "$TSAN_TESTS" | tr ';' ' ')
(cd build-tsan && ctest --output-on-failure -j "$JOBS" --timeout 600 "$@")
leg_end

printf '%s' "$TIMES"
