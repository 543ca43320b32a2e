#!/bin/sh
# Runs the tests of a built folder many times on a few processors that busy loops occupy as well,
# as a busy machine runs them, and prints per test program how many tests it has, how often they
# ran and failed, and which failed how often. Builds nothing.
#   scripts/stress-tests.sh BUILD_DIR [PASSES] [CORES] [ctest arguments...]
# PASSES: how often the whole selection runs (20 when not given); CORES: the processors, as taskset
# -c takes them (0,1 when not given); one busy loop and one ctest job per processor. Further
# arguments go to every ctest run (-R, -E, -L, -LE select tests). The ctest output of each pass
# with a failure is kept in STRESS_LOGS (a new temporary folder when not set); its path is printed.
# STRESS_PROGRAMS, an extended regular expression, runs only the tests of the test programs whose
# names it matches whole (STRESS_PROGRAMS='test_base_(net|thread)'). STRESS_JOBS sets how many
# tests run at once (one per processor when not set; more crowd each busy processor further).
# STRESS_STALL_SECS holds running test processes still (SIGSTOP) for that many seconds, as a
# machine under heavy load or a paused virtual machine does: every two seconds one that was not
# held before; each stop is listed in stalls.txt of the log folder.
# Exits with 1 when any test failed.
set -u
if [ $# -lt 1 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
    echo "usage: $0 BUILD_DIR [PASSES] [CORES] [ctest arguments...] (a configured, built folder)" >&2
    exit 2
fi
DIR=$1
PASSES=${2:-20}
CORES=${3:-0,1}
shift
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
NCPU=$(taskset -c "$CORES" nproc) || exit 2
JOBS=${STRESS_JOBS:-$NCPU}
LOGS=${STRESS_LOGS:-$(mktemp -d "${TMPDIR:-/tmp}/stress-tests.XXXXXX")}
mkdir -p "$LOGS"

BUSY=""
stop_busy() {
    for p in $BUSY; do kill "$p" 2>/dev/null; done
    BUSY=""
}
trap 'stop_busy' EXIT
trap 'stop_busy; exit 130' INT TERM
i=0
while [ "$i" -lt "$NCPU" ]; do
    taskset -c "$CORES" sh -c 'while :; do :; done' &
    BUSY="$BUSY $!"
    i=$((i + 1))
done

# a test process runs as the executable's absolute path in the build folder (ctest starts it,
# in this script's process group)
stall_tests() {
    held=""
    seen=" "
    trap '[ -n "$held" ] && kill -CONT "$held" 2>/dev/null; exit 0' TERM INT
    while :; do
        sleep 2
        held=$(pgrep -g 0 -f "^$1/" | while read -r p; do
            case "$seen" in *" $p "*) ;; *) echo "$p" ;; esac
        done | shuf -n 1)
        [ -n "$held" ] || continue
        seen="$seen$held "
        cmd=$({ tr '\0' ' ' < "/proc/$held/cmdline"; } 2>/dev/null | cut -c1-300)
        # gone already
        [ -n "$cmd" ] && kill -STOP "$held" 2>/dev/null || { held=""; continue; }
        echo "$(date +%T) $cmd" >> "$LOGS/stalls.txt"
        sleep "$STRESS_STALL_SECS"
        kill -CONT "$held" 2>/dev/null
        held=""
    done
}
if [ -n "${STRESS_STALL_SECS:-}" ]; then
    stall_tests "$(cd "$DIR" && pwd -P)" &
    BUSY="$BUSY $!"
fi

# test name -> test program, from the commands ctest would run (a discovered case names its program)
ctest --test-dir "$DIR" -N -V "$@" 2>/dev/null | awk '
    /^[0-9]+: Test command:/ {
        prog = ""
        if (match($0, /\/test_[A-Za-z0-9_]+/)) prog = substr($0, RSTART + 1, RLENGTH - 1)
        cmd[$1] = prog
    }
    /^ *Test +#[0-9]+: / {
        n = $2; sub(/^#/, "", n); sub(/:$/, "", n)
        name = $0; sub(/^ *Test +#[0-9]+: /, "", name) # a parameter may put spaces into it
        prog = cmd[n ":"]
        # a test that runs no test program (a script, a tool): its name up to the first dot
        if (prog == "") { prog = name; sub(/\..*/, "", prog); prog = "(" prog ")" }
        print prog "\t" name "\t" n
    }' > "$LOGS/tests.txt"
# STRESS_PROGRAMS (an extended regular expression on program names): only those programs' tests
if [ -n "${STRESS_PROGRAMS:-}" ]; then
    awk -F '\t' -v re="^(${STRESS_PROGRAMS})\$" '$1 ~ re' "$LOGS/tests.txt" > "$LOGS/tests.sel"
    mv "$LOGS/tests.sel" "$LOGS/tests.txt"
    # by their numbers (a file for ctest -I): a pattern of a thousand names is too long for ctest
    echo "0,0,0,$(cut -f3 "$LOGS/tests.txt" | paste -sd,)" > "$LOGS/selected.txt"
    [ -s "$LOGS/tests.txt" ] && set -- "$@" -I "$LOGS/selected.txt"
fi
TESTS=$(wc -l < "$LOGS/tests.txt")
if [ "$TESTS" -eq 0 ]; then
    echo "no tests selected in $DIR" >&2
    exit 2
fi
echo "$TESTS tests, $PASSES passes on processors $CORES ($JOBS jobs, $NCPU busy loops); logs in $LOGS"

# table PASSES-DONE: per program its tests, the passes, the runs, the failed runs and the failing
# tests (how often each)
table() {
    awk -F '\t' -v passes="$1" '
        FNR == NR { prog[$2] = $1; tests[$1]++; next }
        { pr = ($1 in prog) ? prog[$1] : "?"; fails[pr]++; if (!((pr, $1) in byTest)) names[pr] = names[pr] SUBSEP $1; byTest[pr, $1]++ }
        END {
            printf "%-34s %6s %6s %7s %7s  %s\n", "test program", "tests", "passes", "runs", "failed", "failing tests (times)"
            for (pr in tests) {
                list = ""
                n = split(names[pr], ns, SUBSEP)
                for (k = 2; k <= n; k++)
                    list = list (list == "" ? "" : ", ") ns[k] " (" byTest[pr, ns[k]] ")"
                printf "%-34s %6d %6d %7d %7d  %s\n", pr, tests[pr], passes, tests[pr] * passes, fails[pr] + 0, list
            }
        }' "$LOGS/tests.txt" "$LOGS/failed.txt" | { IFS= read -r head; echo "$head"; sort; }
}

: > "$LOGS/failed.txt"
p=1
while [ "$p" -le "$PASSES" ]; do
    t0=$(date +%s)
    log="$LOGS/pass-$p.log"
    taskset -c "$CORES" ctest --test-dir "$DIR" --output-on-failure -j "$JOBS" --timeout 300 "$@" > "$log" 2>&1
    # "  12 - Suite.Case (Failed)" (or Timeout, ...) below "The following tests FAILED:"
    awk '/The following tests FAILED:/ { f = 1; next }
         f && /^[ \t]*[0-9]+ - / { sub(/^[ \t]*[0-9]+ - /, ""); sub(/ \([^()]*\)$/, ""); print }' "$log" > "$LOGS/failed-$p.txt"
    if grep -q "No tests were found" "$log"; then
        echo "ctest ran no test (see $log)" >&2
        exit 2
    fi
    n=$(wc -l < "$LOGS/failed-$p.txt")
    cat "$LOGS/failed-$p.txt" >> "$LOGS/failed.txt"
    if [ "$n" -eq 0 ]; then rm -f "$log" "$LOGS/failed-$p.txt"; fi
    echo "pass $p/$PASSES: $n failed, $(($(date +%s) - t0)) s"
    # kept after each pass: a run stopped early has the table of the passes it finished
    table "$p" > "$LOGS/table.txt"
    p=$((p + 1))
done
stop_busy

cat "$LOGS/table.txt"
echo "logs of the passes with failures: $LOGS"
[ -s "$LOGS/failed.txt" ] && exit 1
exit 0
