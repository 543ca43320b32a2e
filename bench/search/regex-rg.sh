#!/usr/bin/env bash
# Times regular expressions through search_bench and through ripgrep's PCRE2 mode with the same
# thread count on the same cores (rg -uuu -a -L -P: hidden and binary files searched as text,
# links followed, as ours are), warm cache, and checks each result against search_bench's
# line-by-line way (--regex-by-line): the same files with the same hit counts. The line-by-line
# way is timed as well: "r_line" is ours against it (the goal: at most 1.2), "ratio" ours against
# rg (the goal: at most 0.8 with COUNT=1).
#   regex-rg.sh ROOT [PATTERN...]      (without patterns: the table below)
# Environment: SEARCH_BENCH (path of search_bench), RG (default rg), RUNS (timed runs per command,
# the best counts; default 3), THREADS (default 8), CPUS (taskset list for both, default 0-7),
# SCOPE (paragraph, file or sentence; default paragraph), REFERENCE (0: no line-by-line check nor
# time, for a search_bench without the switch), COUNT (1: rg counts every match,
# --count-matches, and its counts are compared with ours; default 0: rg -l, a file's first match),
# KEEP (a folder that keeps each pattern's result), BASELINE (an older search_bench: timed in the
# same pass).
set -u

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 ROOT [PATTERN...]" >&2
    exit 1
fi
ROOT=$(cd "$1" && pwd -P)
shift
if [ $# -gt 0 ]; then
    PATTERNS=("$@")
else
    PATTERNS=('(?i)disk' '\d{4}-\d{2}-\d{2}' 'err(or|no)' '^#include <linux/' '[Dd]isk'
        '\bstatic\s+int\s+\w+_probe\(' '\p{Lu}\p{Ll}+ä' '[\p{Cyrillic}]+' '(\w+)\s+\1\b'
        '\b\w+ения\b' '(?<!\w)kmalloc\(' '\Astatic' 'a++b' 'kmalloc(?!_array)\(' 'a(*ACCEPT)bc'
        '[^@]+@' '[\s\S]+' '\D+')
fi
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH=${SEARCH_BENCH:-$HERE/../../build-rel/bench/search/search_bench}
RG=${RG:-rg}
RUNS=${RUNS:-3}
N=${THREADS:-8}
CPUS=${CPUS:-0-7}
SCOPE=${SCOPE:-paragraph}
REFERENCE=${REFERENCE:-1}
COUNT=${COUNT:-0}
[ -x "$BENCH" ] || { echo "search_bench not found: set SEARCH_BENCH" >&2; exit 1; }
command -v "$RG" >/dev/null || { echo "ripgrep not found: set RG" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

run_ms() {
    local start end
    start=$(date +%s%N)
    taskset -c "$CPUS" "$@" >"$TMP/out" 2>"$TMP/err"
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

# Best of RUNS runs after an untimed one; the best run's output stays in $TMP/best.out.
best_ms() {
    local best= ms i
    taskset -c "$CPUS" "$@" >/dev/null 2>&1
    for ((i = 0; i < RUNS; i++)); do
        ms=$(run_ms "$@")
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
            best=$ms
            mv "$TMP/out" "$TMP/best.out"
        fi
    done
    echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "search_bench: $BENCH (scope $SCOPE)"
if [ "$COUNT" = 1 ]; then RG_MODE=--count-matches; else RG_MODE=-l; fi
echo "peer: $("$RG" --version | head -1), rg -uuu -a -L -P $RG_MODE -j$N"
echo "threads $N on cpus $CPUS; ms: wall time of the whole process, best of $RUNS warm runs"
printf '%-32s %8s %8s %6s %8s %6s %7s %7s  %-14s %-10s' pattern ours_ms rg_ms ratio line_ms r_line files f_rg \
    by-line rg-list
[ -z "${BASELINE:-}" ] || printf ' %8s %6s' base_ms b_rat
printf '\n'
FAILED=0
OVER_LINE=0
OVER_RG=0
for P in "${PATTERNS[@]}"; do
    B=("$BENCH" --threads "$N" --hidden --regex --scope "$SCOPE")
    ms_base=-
    if [ -n "${BASELINE:-}" ]; then
        ms_base=$(best_ms "$BASELINE" --threads "$N" --hidden --regex --scope "$SCOPE" "$ROOT" "$P")
    fi
    ms_ours=$(best_ms "${B[@]}" "$ROOT" "$P")
    LC_ALL=C sort "$TMP/best.out" >"$TMP/ours.out"
    cut -f2- "$TMP/ours.out" | LC_ALL=C sort >"$TMP/ours.list"
    [ -z "${KEEP:-}" ] || cp "$TMP/ours.out" "$KEEP/$(printf '%s' "$P" | md5sum | cut -c1-8).out"
    ms_rg=$(best_ms "$RG" -uuu -a -L -P "$RG_MODE" -j "$N" -e "$P" -- "$ROOT")
    if [ "$COUNT" = 1 ]; then
        # "path:count" (the last colon); ours as "count<TAB>path" to compare counts too
        sed 's/^\(.*\):\([0-9]*\)$/\1/' "$TMP/best.out" | LC_ALL=C sort >"$TMP/rg.list"
        sed 's/^\(.*\):\([0-9]*\)$/\2\t\1/' "$TMP/best.out" | LC_ALL=C sort >"$TMP/rg.counts"
    else
        LC_ALL=C sort "$TMP/best.out" >"$TMP/rg.list"
    fi
    verdict=-
    ms_line=-
    if [ "$REFERENCE" != 0 ]; then
        ms_line=$(best_ms "${B[@]}" --regex-by-line "$ROOT" "$P")
        LC_ALL=C sort "$TMP/best.out" >"$TMP/ref.out"
        if cmp -s "$TMP/ours.out" "$TMP/ref.out"; then
            verdict=same
        else
            verdict="DIFFER"
            FAILED=$((FAILED + 1))
            diff "$TMP/ref.out" "$TMP/ours.out" | head -5 >>"$TMP/diffs"
        fi
        awk -v a="$ms_ours" -v b="$ms_line" 'BEGIN { exit !(b > 0 && a > 1.2 * b) }' && OVER_LINE=$((OVER_LINE + 1))
    fi
    awk -v a="$ms_ours" -v b="$ms_rg" 'BEGIN { exit !(b > 0 && a > 0.8 * b) }' && OVER_RG=$((OVER_RG + 1))
    only_ours=$(LC_ALL=C comm -23 "$TMP/ours.list" "$TMP/rg.list" | wc -l)
    only_rg=$(LC_ALL=C comm -13 "$TMP/ours.list" "$TMP/rg.list" | wc -l)
    if [ "$only_ours" -eq 0 ] && [ "$only_rg" -eq 0 ]; then rgv=same; else rgv="+$only_ours/-$only_rg"; fi
    if [ "$COUNT" = 1 ] && [ "$rgv" = same ] && ! cmp -s "$TMP/ours.out" "$TMP/rg.counts"; then
        rgv="counts"
    fi
    printf '%-32s %8s %8s %6s %8s %6s %7s %7s  %-14s %-10s' "$P" "$ms_ours" "$ms_rg" "$(ratio "$ms_ours" "$ms_rg")" \
        "$ms_line" "$(ratio "$ms_ours" "$ms_line")" "$(wc -l <"$TMP/ours.list")" "$(wc -l <"$TMP/rg.list")" \
        "$verdict" "$rgv"
    [ -z "${BASELINE:-}" ] || printf ' %8s %6s' "$ms_base" "$(ratio "$ms_base" "$ms_rg")"
    printf '\n'
done
[ ! -s "$TMP/diffs" ] || { echo "== by-line against ours (first lines):"; cat "$TMP/diffs"; }
echo "patterns over 1.2x the line-by-line way: $OVER_LINE; over 0.8x rg: $OVER_RG"
echo "patterns whose result differs from the line-by-line way: $FAILED"
[ "$FAILED" -eq 0 ]
