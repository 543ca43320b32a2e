#!/usr/bin/env bash
# Builds the three benchmark trees (make-trees.sh) and compares our search and listing with
# ripgrep, find and fd on them in one table (compare-rg.sh).
#   bench-trees.sh [DEST]          (default /tmp/orv-bench-trees; the trees stay for later runs)
# Environment: as compare-rg.sh (SEARCH_BENCH, RUNS, THREADS, CASES, ...); TREES picks some of
# "small logs mix".
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
DEST=$("$HERE/make-trees.sh" "${1:-/tmp/orv-bench-trees}")
roots=()
for t in ${TREES:-small logs mix}; do
    roots+=("$DEST/$t")
done
exec "$HERE/compare-rg.sh" "${roots[@]}"
