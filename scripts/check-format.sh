#!/bin/sh
# Fails when a tracked C++ source differs from what .clang-format makes of it.
# Usage: scripts/check-format.sh [--fix]
set -e
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 1; }
files=$(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
    echo "$files" | xargs -P "$(nproc)" -n 40 clang-format -i
    exit 0
fi
if ! echo "$files" | xargs -P "$(nproc)" -n 40 clang-format --dry-run --Werror 2>/tmp/check-format.$$; then
    grep -m 20 'error:' /tmp/check-format.$$ >&2 || true
    echo "check-format: sources differ from .clang-format; run scripts/check-format.sh --fix" >&2
    rm -f /tmp/check-format.$$
    exit 1
fi
rm -f /tmp/check-format.$$
echo "check-format: $(echo "$files" | wc -l) files as .clang-format says"
