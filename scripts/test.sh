#!/bin/sh
# Installs what is needed, checks the sources' layout (.clang-format), then builds and tests three
# times; compiler warnings are errors in all:
#  1. AddressSanitizer and UndefinedBehaviorSanitizer (-O1, line tables): every test, the slow ones
#     included (label "slow"; ctest -LE slow leaves them out), each test executable in one process
#     (ORV_TESTS_WHOLE: a sanitized process start and leak check cost more than most cases);
#  2. Release, as ./scripts/run.sh builds the libraries and the program (-O3, --as-needed; the test
#     executables link with gold, as in leg 1): every
#     test again on the code users run (faults only an optimiser shows fail here; the tests' own
#     code is the sanitizer leg's, so their executables carry its runtime), each test
#     executable in one process too, but for those whose cases share process-wide state
#     (ORV_TESTS_PER_CASE);
#  3. ThreadSanitizer: the engine tests and the thread and worker tests of base (Qt's own hand-overs,
#     QThread's start and wait and the pool's starts among them, are told to the sanitizer by
#     base/platform/linux/QtSyncTsan.cpp).
# Beside them the check "sources alone": every source of the release leg's batches is parsed on its
# own (scripts/check-sources-alone.sh), as a build without batches compiles it.
# The builds compile sources in batches (ORV_UNITY) and the tests' own code at -O0
# (ORV_QUICK_TEST_CODE); the tests' own code compiles alike in legs 1 and 2 (ORV_SHARED_TEST_CODE:
# with AddressSanitizer), so the release leg takes it from the compiler cache the sanitizer leg
# filled. The next leg builds at the lowest priority while the tests of the one before run, so it
# takes only the time they leave idle; the check of sources alone goes on so beside the thread
# sanitizer's tests. Extra arguments go to every ctest run.
# Every leg runs even when one before it failed; each leg's result, each step's time and every failed
# test with the lines of its output that say why are printed at the end, and the run fails then when
# any leg failed.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
set +e
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# compiler-cache hits across clones in other folders
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1
# the cache keys on the compiler's own list of the headers read (-MD): a miss compiles once, without
# a run of the preprocessor before it
export CCACHE_DEPEND=1

COMMON="-G Ninja -DORV_WERROR=ON -DORV_UNITY=ON -DORV_QUICK_TEST_CODE=ON -DORV_BUILD_TESTS=ON"
# the sanitizer legs link with gold when it is there (about half the link time of ld.bfd); the
# release leg links the libraries and the program as ./scripts/run.sh does, its test executables
# with gold too (a third of ld.bfd's processor time)
SAN_LINK=""
REL_TEST_LINK=""
if command -v ld.gold >/dev/null 2>&1; then
    SAN_LINK="-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=gold"
    REL_TEST_LINK="-DORV_TEST_LINKER=gold"
fi
# the compilers' heap (glibc's malloc) in huge pages where the kernel gives them on request
# (transparent huge pages "madvise"): a third of clang's page faults in the check of sources alone,
# a quarter less of its processor time, about a tenth less for gcc; the tests keep the machine's
# own setting
BUILD_TUNABLES="glibc.malloc.hugetlb=1${GLIBC_TUNABLES:+:$GLIBC_TUNABLES}"
TSAN_TESTS="test_trosk_engine;test_base_thread;test_base_worker"
T_START=$(date +%s)
TIMES=""
RESULTS=""
FAILED=0
step() { TIMES="$TIMES$(printf '%-44s %5d s (ended at %5d s)' "$1" "$(( $(date +%s) - $2 ))" "$(( $(date +%s) - T_START ))")
"; }
FAILS=""
# result LEG TEXT: one line of the final report; any text but "passed" fails the run
result() {
    RESULTS="$RESULTS$(printf '%-20s %s' "$1" "$2")
"
    [ "$2" = "passed" ] || FAILED=1
    echo "=== $1: $2"
}
# tests LEG DIR TIMEOUT ARGS...: the leg's tests, when its build passed, in a temporary folder of
# their own (TMPDIR), which they must leave empty: each test program has a folder of its own in it
# that goes when it ends (tests/run-in-temp.sh), anything else is a test writing past its folder
run_tests() {
    leg=$1; dir=$2; timeout=$3; shift 3
    t=$(date +%s)
    tmp=$(mktemp -d)
    chmod 755 "$tmp" # the unprivileged runs reach their folders in it
    if (cd "$dir" && TMPDIR=$tmp ctest --output-on-failure -j "$JOBS" --timeout "$timeout" "$@"); then
        result "$leg" passed
    else
        result "$leg" "FAILED (tests)"
        FAILS="$FAILS$(failed_tests "$leg" "$dir")
"
    fi
    left=$(ls -A "$tmp")
    if [ -n "$left" ]; then
        result "$leg: temporary folder" "FAILED (left: $(echo "$left" | head -n 5 | tr '\n' ' '))"
    fi
    rm -rf "$tmp"
    step "$leg: tests" "$t"
}

# failed_tests LEG DIR: the leg's failed tests, each with the lines of its output that tell why
# (the whole output scrolls away above; the report's end is what a short log keeps)
failed_tests() {
    echo "--- $1: failed tests"
    sed 's/^[0-9]*://' "$2/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | while read -r name; do
        echo "- $name"
        awk -v name="$name" '
            /^[0-9]+\/[0-9]+ Test: / { mine = ($3 == name); next }
            mine && /^Output:/ { out = 1; next }
            mine && /^<end of output>/ { out = 0; next }
            mine && out { print }
            mine && /^Test time|^Test (Failed|Passed)|Timeout|Exception/ { print }' \
            "$2/Testing/Temporary/LastTest.log" 2>/dev/null |
            grep -E -A4 'Failure|FAILED|ERROR|error:|runtime error|Sanitizer|terminate|Assert|Timeout|Exception|Test time' |
            head -n 40 | sed 's/^/    /'
    done
}

BG=""
trap '[ -n "$BG" ] && kill -- "-$BG" 2>/dev/null; true' EXIT
# background build: NAME DIR CMAKE-ARGS... ; its output goes to DIR.log, shown when it fails;
# BG_THEN, when set, is a command run after the build in the same way (result in DIR.then.rc, output
# in DIR.then.log);
# it runs in a session of its own (setsid), so the exit trap ends all of it; a new session is a
# scheduling group of its own too, whose priority is set at the lowest (nice alone would not
# hold against the tests' group)
bg_build() {
    BG_NAME=$1; BG_DIR=$2; shift 2
    rm -f "$BG_DIR.rc" "$BG_DIR.time" "$BG_DIR.then.rc" "$BG_DIR.then.time"
    # shellcheck disable=SC2016
    GLIBC_TUNABLES=$BUILD_TUNABLES setsid sh -c 'echo 19 > /proc/self/autogroup 2>/dev/null; t0=$(date +%s); dir=$1; shift
        cmake -S . -B "$dir" "$@" >/dev/null && nice -n 19 cmake --build "$dir" -j "$JOBS" $BG_TARGETS
        rc=$?; echo $rc > "$dir.rc"; echo $(( $(date +%s) - t0 )) > "$dir.time"
        if [ -n "$BG_THEN" ]; then
            t0=$(date +%s); nice -n 19 $BG_THEN > "$dir.then.log" 2>&1; echo $? > "$dir.then.rc"
            echo $(( $(date +%s) - t0 )) > "$dir.then.time"
        fi
        exit $rc' \
        sh "$BG_DIR" $COMMON "$@" > "$BG_DIR.log" 2>&1 &
    BG=$!
}
# bg_priority NICE: the background session's scheduling group and its processes at NICE (the
# compilers ninja starts from then on inherit the priority of ninja)
bg_priority() {
    echo "$1" > "/proc/$BG/autogroup" 2>/dev/null
    for pid in $(ps -o pid= -s "$BG" 2>/dev/null); do
        renice -n "$1" -p "$pid" >/dev/null 2>&1
    done
}
# waits at normal priority for the background build only, then gives BG_THEN, which goes on, the
# lowest priority again; false when the build failed (its output's end is shown)
bg_wait_build() {
    bg_priority 0
    while [ ! -e "$BG_DIR.time" ] && kill -0 "$BG" 2>/dev/null; do
        sleep 1
    done
    bg_priority 19
    bg_told "$(cat "$BG_DIR.rc" 2>/dev/null || echo 1)"
}
# waits for the whole background session; false when its build failed (its output's end is shown).
# Nothing runs beside it now: its session leaves the lowest priority, so what else runs on the
# machine does not take its processors
bg_wait() {
    bg_priority 0
    wait "$BG"
    rc=$?
    BG=""
    if [ -z "$BG_TOLD" ]; then
        bg_told "$rc"
        rc=$?
    fi
    BG_TOLD=""
    return "$rc"
}
# bg_told RC: the background build's time, and its output's end when RC tells it failed
bg_told() {
    BG_TOLD=1
    TIMES="$TIMES$(printf '%-44s %5s s (in the background)' "$BG_NAME" "$(cat "$BG_DIR.time" 2>/dev/null || echo '?')")
"
    if [ "$1" -ne 0 ]; then
        tail -n 60 "$BG_DIR.log"
        echo "$BG_NAME failed (whole output in $BG_DIR.log)"
        return 1
    fi
    return 0
}

# the sources' layout first: it takes seconds
t=$(date +%s)
if ./scripts/check-format.sh; then result "format" passed; else result "format" FAILED; fi
step "format" "$t"

t=$(date +%s)
# shellcheck disable=SC2086
cmake -S . -B build-test $COMMON $SAN_LINK -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DORV_SANITIZE=ON -DORV_TESTS_WHOLE=ON -DORV_SHARED_TEST_CODE=ON >/dev/null &&
    GLIBC_TUNABLES=$BUILD_TUNABLES cmake --build build-test -j "$JOBS"
SAN_BUILT=$?
step "sanitizers: build" "$t"

export BG_TARGETS="" BG_THEN=""
# shellcheck disable=SC2086
bg_build "release: build" build-release -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=ON -DORV_TESTS_WHOLE=ON \
    -DORV_SHARED_TEST_CODE=ON $REL_TEST_LINK
# a test that needs an X server runs under xvfb-run on its own
if [ "$SAN_BUILT" -eq 0 ]; then
    run_tests sanitizers build-test 300 "$@"
else
    result sanitizers "FAILED (build; tests not run)"
fi
t=$(date +%s)
bg_wait
REL_BUILT=$?
step "release: rest of the build" "$t"
# the release leg took the tests' own code from the cache only when it compiled it as leg 1 did
if [ "$SAN_BUILT" -eq 0 ] && [ "$REL_BUILT" -eq 0 ]; then
    if cmake -DFROM=build-test -DTO=build-release -P cmake/SharedTestCode.cmake; then
        result "shared test code" passed
    else
        result "shared test code" FAILED
    fi
fi

export BG_TARGETS="--target $(echo "$TSAN_TESTS" | tr ';' ' ')"
# after the thread sanitizer's build: the release leg's sources parsed one by one
export BG_THEN=""
[ "$REL_BUILT" -eq 0 ] && BG_THEN="./scripts/check-sources-alone.sh build-release"
# shellcheck disable=SC2086
bg_build "thread sanitizer: build" build-tsan $SAN_LINK -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
    -DORV_TSAN=ON -DORV_TESTS_ONLY="$TSAN_TESTS"
if [ "$REL_BUILT" -eq 0 ]; then
    run_tests release build-release 300 "$@"
else
    result release "FAILED (build; tests not run)"
fi
t=$(date +%s)
bg_wait_build
TSAN_BUILT=$?
step "thread sanitizer: rest of the build" "$t"
# the check of sources alone goes on beside these tests, at the lowest priority
if [ "$TSAN_BUILT" -eq 0 ]; then
    run_tests "thread sanitizer" build-tsan 600 "$@"
else
    result "thread sanitizer" "FAILED (build; tests not run)"
fi
t=$(date +%s)
bg_wait
step "sources alone: rest of the check" "$t"
if [ -z "$BG_THEN" ]; then
    result "sources alone" "FAILED (release build; not run)"
elif [ "$(cat build-tsan.then.rc 2>/dev/null)" = "0" ]; then
    result "sources alone" passed
else
    grep -E 'error|FAILED' build-tsan.then.log | head -n 40
    result "sources alone" FAILED
fi
TIMES="$TIMES$(printf '%-44s %5s s (in the background)' "sources alone" "$(cat build-tsan.then.time 2>/dev/null || echo '?')")
"

printf '%s' "$TIMES"
printf '%s' "$FAILS"
printf '%s' "$RESULTS"
if [ "$FAILED" -ne 0 ]; then
    echo "some legs failed, after $(( $(date +%s) - T_START )) s"
    exit 1
fi
echo "all legs passed in $(( $(date +%s) - T_START )) s"
