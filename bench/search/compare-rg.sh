#!/usr/bin/env bash
# Runs a fixed set of searches through search_bench and through ripgrep with the same thread
# count (rg -uuu -a -L: hidden and binary files searched as text, links followed, as ours are),
# and name-only listings through search_bench, find -L and fdfind -L, warm cache, at 8 and at
# 2 threads, on each tree given; checks that the file lists agree where the two languages mean
# the same, and prints one table: the time ratio ours/peer and the peak RSS of both.
#   compare-rg.sh ROOT...          (bench-trees.sh builds three trees and runs this on them)
# Environment: SEARCH_BENCH (path of search_bench), RG (ripgrep, default rg), FD (default fdfind),
# RUNS (timed runs per command, the best counts; default 5), THREADS (default "8 2"),
# TERM1/TERM2 (the two literal terms, default "license" and "copyright"),
# CASES (default "content dense list": which groups of cases run; "dense" searches a term found
# everywhere (DENSE, default "e") within the engine's mark budget; "dense-all" the same with room
# for every mark (--mark-budget 1000000), so that counting is seen against storing (slow, GBs of
# memory); "more" adds a {w} literal, a NOT and a regular expression), BASELINE (an older search_bench: run with the same arguments in the same
# pass, its time and peak RSS in two more columns).
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 ROOT..." >&2
    exit 1
fi
for r in "$@"; do
    [ -d "$r" ] || { echo "$0: no folder: $r" >&2; exit 1; }
done
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH=${SEARCH_BENCH:-}
if [ -z "$BENCH" ]; then
    for c in "$HERE/../../build/bench/search/search_bench" "$HERE/../../build/search/search_bench"; do
        [ -x "$c" ] && BENCH=$c && break
    done
fi
RG=${RG:-rg}
FD=${FD:-fdfind}
RUNS=${RUNS:-5}
THREADS=${THREADS:-"8 2"}
CASES=${CASES:-"content dense list"}
DENSE=${DENSE:-e}
T1=${TERM1:-license}
T2=${TERM2:-copyright}
REGEX='err(or|no)[ \t]+[0-9]+'
TIME=/usr/bin/time
if [ -z "$BENCH" ] || [ ! -x "$BENCH" ]; then
    echo "search_bench not found: set SEARCH_BENCH" >&2
    exit 1
fi
command -v "$RG" >/dev/null || { echo "ripgrep not found: set RG" >&2; exit 1; }
command -v "$FD" >/dev/null || { echo "fd not found: set FD" >&2; exit 1; }
[ -x "$TIME" ] || { echo "$TIME not found: install the package time (scripts/install-deps.sh --test)" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Wall time of one run in milliseconds; the output goes to $TMP/out, the peak RSS in KiB to $TMP/rss.
run_ms() {
    local start end
    start=$(date +%s%N)
    "$TIME" -f %M -o "$TMP/rss" "$@" >"$TMP/out" 2>"$TMP/err"
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}

# Best of RUNS timed runs, after one untimed run that warms the cache; the best run's output and
# peak RSS stay in $TMP/best.out and $TMP/best.rss.
best_ms() {
    local best= ms i
    "$@" >/dev/null 2>&1
    for ((i = 0; i < RUNS; i++)); do
        ms=$(run_ms "$@")
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
            best=$ms
            mv "$TMP/out" "$TMP/best.out"
            tail -1 "$TMP/rss" >"$TMP/best.rss"
        fi
    done
    echo "$best"
}

mb() { awk -v k="$(cat "$TMP/best.rss")" 'BEGIN { printf "%.0f", k / 1024 }'; }

# One case: name, kind of list check (same: must agree; info: languages differ there), the
# peer's name and output form (count: "path:n" lines; files: bare paths), then the two commands
# split by "--".
compare() {
    local name=$1 check=$2 peer=$3 form=$4
    shift 4
    local ours=() other=()
    while [ "$1" != "--" ]; do ours+=("$1"); shift; done
    shift
    other=("$@")

    local ms_ours ms_peer rss_ours rss_peer ms_base=- rss_base=-
    if [ -n "${BASELINE:-}" ]; then
        ms_base=$(best_ms "$BASELINE" "${ours[@]:1}")
        rss_base=$(mb)
    fi
    ms_ours=$(best_ms "${ours[@]}")
    rss_ours=$(mb)
    cut -f2- "$TMP/best.out" | LC_ALL=C sort >"$TMP/ours.list"
    ms_peer=$(best_ms "${other[@]}")
    rss_peer=$(mb)
    if [ "$form" = count ]; then
        sed -E 's/:[0-9]+$//' "$TMP/best.out" | LC_ALL=C sort >"$TMP/peer.list"
    else
        LC_ALL=C sort "$TMP/best.out" >"$TMP/peer.list"
    fi
    local n_ours n_peer only_ours only_peer verdict ratio
    n_ours=$(wc -l <"$TMP/ours.list")
    n_peer=$(wc -l <"$TMP/peer.list")
    only_ours=$(LC_ALL=C comm -23 "$TMP/ours.list" "$TMP/peer.list" | wc -l)
    only_peer=$(LC_ALL=C comm -13 "$TMP/ours.list" "$TMP/peer.list" | wc -l)
    if [ "$only_ours" -eq 0 ] && [ "$only_peer" -eq 0 ]; then
        verdict=same
    elif [ "$check" = same ]; then
        verdict="DIFFER +$only_ours/-$only_peer"
        FAILED=$((FAILED + 1))
        {
            echo "== $TREE, $name, threads $N: only ours (first 5)"
            LC_ALL=C comm -23 "$TMP/ours.list" "$TMP/peer.list" | head -5
            echo "== $TREE, $name, threads $N: only $peer (first 5)"
            LC_ALL=C comm -13 "$TMP/ours.list" "$TMP/peer.list" | head -5
        } >>"$TMP/diffs"
    else
        verdict="differ +$only_ours/-$only_peer (expected)"
    fi
    if [ "$ms_peer" -gt 0 ]; then
        ratio=$(awk -v a="$ms_ours" -v b="$ms_peer" 'BEGIN { printf "%.2f", a / b }')
    else
        ratio=n/a
    fi
    printf '%-6s %-3s %-18s %-6s %8s %8s %6s %7s %7s %7s %7s  %-5s' "$TREE" "$N" "$name" "$peer" "$ms_ours" \
        "$ms_peer" "$ratio" "$n_ours" "$n_peer" "$rss_ours" "$rss_peer" "$verdict"
    if [ -n "${BASELINE:-}" ]; then
        printf ' %8s %6s %7s' "$ms_base" "$(awk -v a="$ms_base" -v b="$ms_peer" 'BEGIN { printf "%.2f", a / b }')" "$rss_base"
    fi
    printf '\n'
}

FAILED=0
: >"$TMP/diffs"
echo "search_bench: $BENCH"
echo "peers: $("$RG" --version | head -1), $("$FD" --version | head -1), $(find --version | head -1)"
echo "best of $RUNS warm runs; ms: wall time of the whole process; rss: peak resident MB of that run"
printf '%-6s %-3s %-18s %-6s %8s %8s %6s %7s %7s %7s %7s  %-5s' tree thr case peer ours_ms peer_ms ratio \
    files f_peer rss_us rss_peer lists
if [ -n "${BASELINE:-}" ]; then
    printf ' %8s %6s %7s' base_ms b_rat rss_bas
fi
printf '\n'
[ -z "${BASELINE:-}" ] || echo "baseline: $BASELINE"

for ROOT in "$@"; do
    ROOT=$(cd "$ROOT" && pwd -P)
    TREE=$(basename "$ROOT")
    for N in $THREADS; do
        B=("$BENCH" --threads "$N" --hidden)
        if [[ " $CASES " == *" content "* ]]; then
            RGA=("$RG" -uuu -a -L -j "$N")
            compare "literal" same rg count "${B[@]}" "$ROOT" "$T1" -- \
                "${RGA[@]}" --count-matches -F -- "$T1" "$ROOT"
            compare "{i} literal" same rg count "${B[@]}" "$ROOT" "$T1{i}" -- \
                "${RGA[@]}" --count-matches -i -F -- "$T1" "$ROOT"
            # (?-u): "." takes any byte but a line feed, as our lines hold bytes of binaries
            compare "AND per paragraph" same rg count "${B[@]}" "$ROOT" "$T1 & $T2" -- \
                "${RGA[@]}" --count -e "(?-u)$T1.*$T2|$T2.*$T1" -- "$ROOT"
        fi
        if [[ " $CASES " == *" dense "* ]]; then
            RGA=("$RG" -uuu -a -L -j "$N")
            compare "dense" same rg count "${B[@]}" "$ROOT" "$DENSE" -- \
                "${RGA[@]}" --count-matches -F -- "$DENSE" "$ROOT"
        fi
        if [[ " $CASES " == *" dense-all "* ]]; then
            RGA=("$RG" -uuu -a -L -j "$N")
            compare "dense, all marks" same rg count "${B[@]}" --mark-budget 1000000 "$ROOT" "$DENSE" -- \
                "${RGA[@]}" --count-matches -F -- "$DENSE" "$ROOT"
        fi
        if [[ " $CASES " == *" more "* ]]; then
            RGA=("$RG" -uuu -a -L -j "$N")
            compare "{w} literal" info rg count "${B[@]}" "$ROOT" "$T1{w}" -- \
                "${RGA[@]}" --count-matches -w -F -- "$T1" "$ROOT"
            compare "NOT per paragraph" same rg count "${B[@]}" "$ROOT" "$T1 & ~$T2" -- \
                "${RGA[@]}" --count -P -e "^(?!.*$T2).*$T1" -- "$ROOT"
            compare "regular expr." same rg count "${B[@]}" --regex "$ROOT" "$REGEX" -- \
                "${RGA[@]}" --count-matches -e "$REGEX" -- "$ROOT"
        fi
        if [[ " $CASES " == *" list "* ]]; then
            compare "list all" same find files "${B[@]}" "$ROOT" -- find -L "$ROOT" -type f
            compare "list all" same fd files "${B[@]}" "$ROOT" -- "$FD" -L -u -j "$N" -t f . "$ROOT"
            compare "list *.h" same find files "${B[@]}" --pattern '*.h' "$ROOT" -- \
                find -L "$ROOT" -type f -iname '*.h'
            compare "list *.h" same fd files "${B[@]}" --pattern '*.h' "$ROOT" -- \
                "$FD" -L -u -j "$N" -t f -i -g '*.h' "$ROOT"
        fi
    done
done
if [ -s "$TMP/diffs" ]; then
    cat "$TMP/diffs"
fi
echo "cases whose file lists should agree but differ: $FAILED"
[ "$FAILED" -eq 0 ]
