#!/bin/sh
# Installs what is needed, checks the sources' layout (.clang-format), then builds and tests three
# times; compiler warnings are errors in all:
#  1. AddressSanitizer and UndefinedBehaviorSanitizer (-O1, line tables): every test, the slow ones
#     included (label "slow"; ctest -LE slow leaves them out), each test executable in one process
#     (ORV_TESTS_WHOLE: a sanitized process start and leak check cost more than most cases);
#  2. Release, as ./scripts/run.sh builds the libraries and the program (-O3, --as-needed): every
#     test again, each case in a process of its own, on the code users run (faults only an
#     optimiser shows fail here);
#  3. ThreadSanitizer: the engine tests and the thread and worker tests of base (Qt's own hand-overs,
#     QThread's start and wait and the pool's starts among them, are told to the sanitizer by
#     base/platform/linux/QtSyncTsan.cpp).
# The builds compile sources in batches (ORV_UNITY) and the tests' own code at -O0
# (ORV_QUICK_TEST_CODE). The next leg builds at the lowest priority while the tests of the one
# before run, so it takes only the time they leave idle. Extra arguments go to every ctest run.
# Each step's time is printed at the end.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
# the sources' layout first: it takes seconds
./scripts/check-format.sh
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# compiler-cache hits across clones in other folders
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1

COMMON="-G Ninja -DORV_WERROR=ON -DORV_UNITY=ON -DORV_QUICK_TEST_CODE=ON -DORV_BUILD_TESTS=ON"
TSAN_TESTS="test_trosk_engine;test_base_thread;test_base_worker"
T_START=$(date +%s)
TIMES=""
step() { TIMES="$TIMES$(printf '%-44s %5d s (ended at %5d s)' "$1" "$(( $(date +%s) - $2 ))" "$(( $(date +%s) - T_START ))")
"; }

BG=""
trap '[ -n "$BG" ] && kill -- "-$BG" 2>/dev/null; true' EXIT
# background build: NAME DIR CMAKE-ARGS... ; its output goes to DIR.log, shown when it fails;
# it runs in a session of its own (setsid), so the exit trap ends all of it; a new session is a
# scheduling group of its own too, whose priority is set at the lowest (nice alone would not
# hold against the tests' group)
bg_build() {
    BG_NAME=$1; BG_DIR=$2; shift 2
    # shellcheck disable=SC2016
    setsid sh -c 'echo 19 > /proc/self/autogroup 2>/dev/null; t0=$(date +%s); dir=$1; shift
        cmake -S . -B "$dir" "$@" >/dev/null && nice -n 19 cmake --build "$dir" -j "$JOBS" $BG_TARGETS
        rc=$?; echo $(( $(date +%s) - t0 )) > "$dir.time"; exit $rc' \
        sh "$BG_DIR" $COMMON "$@" > "$BG_DIR.log" 2>&1 &
    BG=$!
}
bg_wait() {
    if ! wait "$BG"; then
        tail -n 60 "$BG_DIR.log"
        echo "$BG_NAME failed (whole output in $BG_DIR.log)"
        exit 1
    fi
    BG=""
    TIMES="$TIMES$(printf '%-44s %5d s (in the background)' "$BG_NAME" "$(cat "$BG_DIR.time")")
"
}

t=$(date +%s)
# shellcheck disable=SC2086
cmake -S . -B build-test $COMMON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DORV_SANITIZE=ON -DORV_TESTS_WHOLE=ON >/dev/null
cmake --build build-test -j "$JOBS"
step "sanitizers: build" "$t"

export BG_TARGETS=""
bg_build "release: build" build-release -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=ON
t=$(date +%s)
# a test that needs an X server runs under xvfb-run on its own
(cd build-test && ctest --output-on-failure -j "$JOBS" --timeout 300 "$@")
step "sanitizers: tests" "$t"
t=$(date +%s)
bg_wait
step "release: rest of the build" "$t"

export BG_TARGETS="--target $(echo "$TSAN_TESTS" | tr ';' ' ')"
bg_build "thread sanitizer: build" build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
    -DORV_TSAN=ON -DORV_TESTS_ONLY="$TSAN_TESTS"
t=$(date +%s)
(cd build-release && ctest --output-on-failure -j "$JOBS" --timeout 300 "$@")
step "release: tests" "$t"
t=$(date +%s)
bg_wait
step "thread sanitizer: rest of the build" "$t"
t=$(date +%s)
(cd build-tsan && ctest --output-on-failure -j "$JOBS" --timeout 600 "$@")
step "thread sanitizer: tests" "$t"

printf '%s' "$TIMES"
echo "all legs passed in $(( $(date +%s) - T_START )) s"
