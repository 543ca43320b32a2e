#!/usr/bin/env bash
# One file that is one long line of sentences, searched by search_bench per sentence and, as its
# peer, per paragraph (the whole line) in the same run: prints the best wall time of each, the
# ratio sentence/paragraph, the peak RSS of both and the hit counts.
#   sentence-line.sh [MB]          (default 120: the line's length in MB)
# Environment: SEARCH_BENCH, RUNS (default 3), THREADS (default 1), BASELINE (an older
# search_bench timed in the same pass), DIR (where the files are made, default a temporary folder).
# Cases: prose ("The quick brown fox jumps over the lazy dog. " repeated) with the regular
# expression "fox" and with the terms "e & dog"; two-byte sentences ("a." repeated) with "a".
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/find-bench.sh"
TIME=/usr/bin/time
[ -x "$TIME" ] || { echo "$TIME not found: install the package time" >&2; exit 1; }
MB=${1:-120}
RUNS=${RUNS:-3}
THREADS=${THREADS:-1}
BASELINE=${BASELINE:-}
WORK=$(mktemp -d "${DIR:-${TMPDIR:-/tmp}}/sentence-line.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
BYTES=$((MB * 1000000))
mkdir "$WORK/prose" "$WORK/short"
# one line, no line feed: the unit repeated to the length
fill() {
    local unit=$1 out=$2
    printf '%s' "$unit" >"$out"
    while [ "$(stat -c %s "$out")" -lt "$BYTES" ]; do
        cat "$out" "$out" >"$out.2" && mv "$out.2" "$out"
    done
    truncate -s "$BYTES" "$out"
}
fill 'The quick brown fox jumps over the lazy dog. ' "$WORK/prose/f.txt"
fill 'a.' "$WORK/short/f.txt"

# Best wall ms of RUNS runs after one warm-up; the best run's peak RSS (KiB) in $WORK/rss and
# its hit count in $WORK/hits.
best_ms() {
    local best='' ms start end i
    "$@" >/dev/null 2>&1
    for ((i = 0; i < RUNS; i++)); do
        start=$(date +%s%N)
        "$TIME" -f %M -o "$WORK/rss.now" "$@" >/dev/null 2>"$WORK/err.now"
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
            best=$ms
            tail -1 "$WORK/rss.now" >"$WORK/rss"
            grep -o 'hits:[0-9]*' "$WORK/err.now" | cut -d: -f2 >"$WORK/hits"
        fi
    done
    echo "$best"
}
mb() { awk -v k="$(cat "$WORK/rss")" 'BEGIN { printf "%.0f", k / 1024 }'; }

echo "search_bench: $BENCH; one line of $MB MB; $THREADS thread(s); best of $RUNS"
printf '%-7s %-8s %-9s %9s %9s %6s %7s %7s %9s %9s' text mode expr sent_ms para_ms ratio rss_sen rss_par hits_sen \
    hits_par
[ -n "$BASELINE" ] && printf ' %9s %7s' base_ms rss_bas
printf '\n'
run_case() {
    local text=$1 mode=$2 expr=$3 sent para rs rp hs hp base rb
    local -a opt=()
    [ "$mode" = regex ] && opt=(--regex)
    sent=$(best_ms "$BENCH" --threads "$THREADS" "${opt[@]}" --scope sentence "$WORK/$text" "$expr")
    rs=$(mb)
    hs=$(cat "$WORK/hits")
    para=$(best_ms "$BENCH" --threads "$THREADS" "${opt[@]}" --scope paragraph "$WORK/$text" "$expr")
    rp=$(mb)
    hp=$(cat "$WORK/hits")
    printf '%-7s %-8s %-9s %9s %9s %6s %7s %7s %9s %9s' "$text" "$mode" "$expr" "$sent" "$para" \
        "$(awk -v a="$sent" -v b="$para" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" "$rs" "$rp" "$hs" "$hp"
    if [ -n "$BASELINE" ]; then
        base=$(best_ms "$BASELINE" --threads "$THREADS" "${opt[@]}" --scope sentence "$WORK/$text" "$expr")
        rb=$(mb)
        printf ' %9s %7s' "$base" "$rb"
    fi
    printf '\n'
}
run_case prose regex fox
run_case prose terms 'e & dog'
run_case short regex a
