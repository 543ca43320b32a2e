#!/usr/bin/env bash
# Start-up cost of the name-only listing: search_bench against find -L and fdfind -L, and the
# floor of any program on Qt Core (qt_floor: loads Qt Core, one stat, exits), warm cache, in one
# pass per tree. On a tree of a few files the whole run is start-up.
#   startup.sh ROOT...             (e.g. /tmp/orv-bench-trees/logs, made by make-trees.sh)
# Prints per tree and command: best and median wall ms of RUNS runs, the ratio of the best to
# find's and fd's best, where perf is installed the best CPU time (task-clock) of RUNS more runs,
# the minor page faults of a run and, where strace is installed, its system calls.
# Environment: SEARCH_BENCH, QT_FLOOR (default: next to search_bench), FD (default fdfind),
# RUNS (default 21), THREADS (search_bench --threads, default 8), BASELINE (an older
# search_bench: one more row).
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 ROOT..." >&2
    exit 1
fi
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/find-bench.sh"
FLOOR=${QT_FLOOR:-$(dirname "$BENCH")/qt_floor}
[ -x "$FLOOR" ] || { echo "qt_floor not found: set QT_FLOOR" >&2; exit 1; }
FD=${FD:-fdfind}
command -v "$FD" >/dev/null || { echo "fd not found: set FD" >&2; exit 1; }
RUNS=${RUNS:-21}
N=${THREADS:-8}
TIME=/usr/bin/time
[ -x "$TIME" ] || { echo "$TIME not found: install the package time (scripts/install-deps.sh --test)" >&2; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Wall times of RUNS runs of each command, taken in turns so that load changes hit all alike;
# one untimed run first warms the cache. Files $TMP/ms.<i> get one time per line.
time_all() {
    local i r start end
    for ((i = 0; i < ${#CMDS[@]}; i++)); do
        : >"$TMP/ms.$i"
        eval "${CMDS[$i]}" >/dev/null 2>&1
    done
    for ((r = 0; r < RUNS; r++)); do
        for ((i = 0; i < ${#CMDS[@]}; i++)); do
            start=$(date +%s%N)
            eval "${CMDS[$i]}" >/dev/null 2>&1
            end=$(date +%s%N)
            echo $(((end - start) / 1000)) >>"$TMP/ms.$i"
        done
    done
}

# best and median of a file of microseconds, in ms
stats() { sort -n "$1" | awk '{ a[NR] = $1 } END { printf "%.1f %.1f", a[1] / 1000, a[int((NR + 1) / 2)] / 1000 }'; }

# best CPU time (task-clock, ms) of RUNS runs where perf is installed: less moved by load than wall time
cpu_best() {
    local r best=
    command -v perf >/dev/null || { echo -; return; }
    for ((r = 0; r < RUNS; r++)); do
        eval "perf stat -x, -e task-clock -o '$TMP/cpu' $1" >/dev/null 2>&1
        awk -F, '/task-clock/ { print $1 }' "$TMP/cpu"
    done | sort -n | head -1 | awk '{ printf "%.1f", $1 }'
}

# minor page faults and system calls of one run of a command line
faults() {
    eval "'$TIME' -f %R -o '$TMP/faults' $1" >/dev/null 2>&1
    tail -1 "$TMP/faults"
}
calls() {
    if command -v strace >/dev/null; then
        eval "strace -f -c -o '$TMP/calls' $1" >/dev/null 2>&1
        awk '/total$/ { print $4 }' "$TMP/calls"
    else
        echo -
    fi
}

echo "search_bench: $BENCH ($N threads); floor: $FLOOR; $($FD --version | head -1); $(find --version | head -1)"
echo "load: $(uptime | sed 's/.*load average: //'); best and median of $RUNS runs taken in turns"
printf '%-6s %-14s %8s %8s %7s %7s %7s %7s %7s\n' tree command best_ms med_ms /find /fd cpu_ms faults calls
for ROOT in "$@"; do
    ROOT=$(cd "$ROOT" && pwd -P)
    TREE=$(basename "$ROOT")
    NAMES=("find -L" "fdfind -L" "qt_floor" "search_bench")
    CMDS=("find -L '$ROOT' -type f" "'$FD' -L -u -j $N -t f . '$ROOT'" "'$FLOOR' '$ROOT'"
          "'$BENCH' --threads $N --hidden '$ROOT'")
    if [ -n "${BASELINE:-}" ]; then
        NAMES+=("baseline")
        CMDS+=("'$BASELINE' --threads $N --hidden '$ROOT'")
    fi
    time_all
    read -r find_best _ < <(stats "$TMP/ms.0")
    read -r fd_best _ < <(stats "$TMP/ms.1")
    for ((i = 0; i < ${#CMDS[@]}; i++)); do
        read -r best med < <(stats "$TMP/ms.$i")
        printf '%-6s %-14s %8s %8s %7s %7s %7s %7s %7s\n' "$TREE" "${NAMES[$i]}" "$best" "$med" \
            "$(awk -v a="$best" -v b="$find_best" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v a="$best" -v b="$fd_best" 'BEGIN { printf "%.2f", a / b }')" \
            "$(cpu_best "${CMDS[$i]}")" "$(faults "${CMDS[$i]}")" "$(calls "${CMDS[$i]}")"
    done
done
echo "load: $(uptime | sed 's/.*load average: //')"
