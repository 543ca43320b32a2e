# Sourced by the benchmark scripts beside it: BENCH is search_bench, from SEARCH_BENCH or the
# README's build folders; ends the script when there is none. Needs HERE (this folder).
BENCH=${SEARCH_BENCH:-}
if [ -z "$BENCH" ]; then
    for c in "$HERE/../../build-rel/bench/search/search_bench" "$HERE/../../build/bench/search/search_bench"; do
        [ -x "$c" ] && BENCH=$c && break
    done
fi
[ -n "$BENCH" ] && [ -x "$BENCH" ] || { echo "search_bench not found: set SEARCH_BENCH" >&2; exit 1; }
