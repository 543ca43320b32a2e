#!/usr/bin/env bash
# One file that is one long line: a sparse file of zeros (as a VM disk image), searched by
# search_bench and by ripgrep (rg -uuu) with the same thread count, warm cache; prints the best
# wall time of each, the ratio ours/rg and the peak RSS of both, and the hit counts.
#   long-line.sh [SIZE]            (default 4G; a size as truncate takes it)
# Environment: SEARCH_BENCH, RG (default rg), RUNS (default 3), THREADS (default "8 2"),
# TERM1 (default "license"), DIR (where the file is made, default a temporary folder).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/find-bench.sh"
RG=${RG:-rg}
command -v "$RG" >/dev/null || { echo "ripgrep not found: set RG" >&2; exit 1; }
TIME=/usr/bin/time
[ -x "$TIME" ] || { echo "$TIME not found: install the package time" >&2; exit 1; }
SIZE=${1:-4G}
RUNS=${RUNS:-3}
THREADS=${THREADS:-"8 2"}
TERM1=${TERM1:-license}
WORK=$(mktemp -d "${DIR:-${TMPDIR:-/tmp}}/long-line.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/tree"
truncate -s "$SIZE" "$WORK/tree/disk.img"

# Best wall ms of RUNS runs after one warm-up; the best run's peak RSS (KiB) in $WORK/rss and
# its output in $WORK/out.
best_ms() {
    local best= ms start end i
    "$@" >/dev/null 2>&1
    for ((i = 0; i < RUNS; i++)); do
        start=$(date +%s%N)
        "$TIME" -f %M -o "$WORK/rss.now" "$@" >"$WORK/out.now" 2>/dev/null
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
            best=$ms
            tail -1 "$WORK/rss.now" >"$WORK/rss"
            mv "$WORK/out.now" "$WORK/out"
        fi
    done
    echo "$best"
}
mb() { awk -v k="$(cat "$WORK/rss")" 'BEGIN { printf "%.0f", k / 1024 }'; }

echo "search_bench: $BENCH; peer: $("$RG" --version | head -1); file: $SIZE of zeros, one line; term: $TERM1"
printf '%-4s %9s %9s %6s %8s %8s %6s %6s\n' thr ours_ms rg_ms ratio rss_us rss_rg hits hits_rg
for N in $THREADS; do
    ours=$(best_ms "$BENCH" --threads "$N" --hidden "$WORK/tree" "$TERM1")
    rss_ours=$(mb)
    hits_ours=$(wc -l <"$WORK/out")
    peer=$(best_ms "$RG" -uuu -j "$N" --count-matches -F -- "$TERM1" "$WORK/tree")
    rss_peer=$(mb)
    hits_peer=$(wc -l <"$WORK/out")
    ratio=$(awk -v a="$ours" -v b="$peer" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    printf '%-4s %9s %9s %6s %8s %8s %6s %6s\n' "$N" "$ours" "$peer" "$ratio" "$rss_ours" "$rss_peer" \
        "$hits_ours" "$hits_peer"
done
