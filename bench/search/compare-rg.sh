#!/usr/bin/env bash
# Runs a fixed set of searches through search_bench and through ripgrep with the same thread
# count (rg -uuu -a -L: hidden and binary files searched as text, links followed, as ours are),
# warm cache, at 8 and at 2 threads; checks that the file lists agree where the two
# expression languages mean the same, and prints the time ratio ours/ripgrep.
#   compare-rg.sh ROOT
# Environment: SEARCH_BENCH (path of search_bench), RG (ripgrep, default rg), RUNS (timed runs
# per command, the best counts; default 3), THREADS (default "8 2"), TERM1/TERM2 (the two
# literal terms, default "license" and "copyright").
set -u

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 ROOT" >&2
    exit 1
fi
ROOT=$(cd "$1" && pwd -P)
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH=${SEARCH_BENCH:-}
if [ -z "$BENCH" ]; then
    for c in "$HERE/../../build/bench/search/search_bench" "$HERE/../../build/search/search_bench"; do
        [ -x "$c" ] && BENCH=$c && break
    done
fi
RG=${RG:-rg}
RUNS=${RUNS:-3}
THREADS=${THREADS:-"8 2"}
T1=${TERM1:-license}
T2=${TERM2:-copyright}
REGEX='err(or|no)[ \t]+[0-9]+'
if [ -z "$BENCH" ] || [ ! -x "$BENCH" ]; then
    echo "search_bench not found: set SEARCH_BENCH" >&2
    exit 1
fi
command -v "$RG" >/dev/null || { echo "ripgrep not found: set RG" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Wall time of one run in milliseconds; the output goes to $TMP/out.
run_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >"$TMP/out" 2>"$TMP/err"
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}

# Best of RUNS timed runs, after one untimed run that warms the cache.
best_ms() {
    local best= ms i
    "$@" >/dev/null 2>&1
    for ((i = 0; i < RUNS; i++)); do
        ms=$(run_ms "$@")
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

# One case: name, kind of list check (same: must agree; info: languages differ there),
# the rg output form (count: "path:n" lines; files: bare paths), then the two commands split by "--".
compare() {
    local name=$1 check=$2 form=$3
    shift 3
    local ours=() rg=()
    while [ "$1" != "--" ]; do ours+=("$1"); shift; done
    shift
    rg=("$@")

    local ms_ours ms_rg
    ms_ours=$(best_ms "${ours[@]}")
    cut -f2- "$TMP/out" | LC_ALL=C sort >"$TMP/ours.list"
    ms_rg=$(best_ms "${rg[@]}")
    if [ "$form" = count ]; then
        sed -E 's/:[0-9]+$//' "$TMP/out" | LC_ALL=C sort >"$TMP/rg.list"
    else
        LC_ALL=C sort "$TMP/out" >"$TMP/rg.list"
    fi
    local n_ours n_rg only_ours only_rg verdict ratio
    n_ours=$(wc -l <"$TMP/ours.list")
    n_rg=$(wc -l <"$TMP/rg.list")
    only_ours=$(LC_ALL=C comm -23 "$TMP/ours.list" "$TMP/rg.list" | wc -l)
    only_rg=$(LC_ALL=C comm -13 "$TMP/ours.list" "$TMP/rg.list" | wc -l)
    # files rg found that our folder scan does not list at all (a scan difference, not a search one)
    local unscanned
    unscanned=$(LC_ALL=C comm -13 "$TMP/ours.list" "$TMP/rg.list" | LC_ALL=C comm -23 - "$TMP/scanned.list" | wc -l)
    if [ "$only_ours" -eq 0 ] && [ "$only_rg" -eq 0 ]; then
        verdict=same
    elif [ "$check" = same ]; then
        verdict="DIFFER +$only_ours/-$only_rg ($unscanned not scanned)"
        FAILED=$((FAILED + 1))
        {
            echo "== $name, threads $N: only ours (first 5)"
            LC_ALL=C comm -23 "$TMP/ours.list" "$TMP/rg.list" | head -5
            echo "== $name, threads $N: only rg (first 5)"
            LC_ALL=C comm -13 "$TMP/ours.list" "$TMP/rg.list" | head -5
        } >>"$TMP/diffs"
    else
        verdict="differ +$only_ours/-$only_rg ($unscanned not scanned; expected)"
    fi
    if [ "$ms_rg" -gt 0 ]; then
        ratio=$(awk -v a="$ms_ours" -v b="$ms_rg" 'BEGIN { printf "%.2f", a / b }')
    else
        ratio=n/a
    fi
    printf '%-3s %-22s %9s %8s %6s %8s %8s  %s\n' "$N" "$name" "$ms_ours" "$ms_rg" "$ratio" "$n_ours" "$n_rg" "$verdict"
}

FAILED=0
: >"$TMP/diffs"
"$BENCH" --hidden "$ROOT" 2>/dev/null | cut -f2- | LC_ALL=C sort >"$TMP/scanned.list"
echo "root: $ROOT"
echo "search_bench: $BENCH"
echo "ripgrep: $("$RG" --version | head -1)"
echo "best of $RUNS warm runs; ms is the wall time of the whole process"
printf '%-3s %-22s %9s %8s %6s %8s %8s  %s\n' thr case ours_ms rg_ms ratio files files_rg lists
for N in $THREADS; do
    RGA=("$RG" -uuu -a -L -j "$N")
    compare "literal" same count "$BENCH" --threads "$N" --hidden "$ROOT" "$T1" -- \
        "${RGA[@]}" --count-matches -F -- "$T1" "$ROOT"
    compare "{i} literal" same count "$BENCH" --threads "$N" --hidden "$ROOT" "$T1{i}" -- \
        "${RGA[@]}" --count-matches -i -F -- "$T1" "$ROOT"
    compare "{w} literal" info count "$BENCH" --threads "$N" --hidden "$ROOT" "$T1{w}" -- \
        "${RGA[@]}" --count-matches -w -F -- "$T1" "$ROOT"
    compare "AND per paragraph" same count "$BENCH" --threads "$N" --hidden "$ROOT" "$T1 & $T2" -- \
        "${RGA[@]}" --count -e "$T1.*$T2|$T2.*$T1" -- "$ROOT"
    compare "NOT per paragraph" same count "$BENCH" --threads "$N" --hidden "$ROOT" "$T1 & ~$T2" -- \
        "${RGA[@]}" --count -P -e "^(?!.*$T2).*$T1" -- "$ROOT"
    compare "regular expression" same count "$BENCH" --threads "$N" --hidden --regex "$ROOT" "$REGEX" -- \
        "${RGA[@]}" --count-matches -e "$REGEX" -- "$ROOT"
    compare "name only *.h" same files "$BENCH" --threads "$N" --hidden --pattern '*.h' "$ROOT" -- \
        "${RGA[@]}" --files --iglob '*.h' -- "$ROOT"
done
if [ -s "$TMP/diffs" ]; then
    cat "$TMP/diffs"
fi
echo "cases whose file lists should agree but differ: $FAILED"
[ "$FAILED" -eq 0 ]
