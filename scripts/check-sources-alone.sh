#!/bin/sh
# Fails when a source of a unity batch (ORV_UNITY) does not compile on its own, as a build
# without batches compiles it. Usage: scripts/check-sources-alone.sh <built unity build folder>
# Each source is parsed with its batch's flags (-fsyntax-only), JOBS at a time (default: all
# processors); a source passed once is checked again only when it or a header it reads changes.
set -e
cd "$(dirname "$0")/.."
dir=$(cd "${1:?usage: $0 <unity build folder>}" && pwd)
cmake -DBUILD_DIR="$dir" -P cmake/SourcesAlone.cmake
exec ninja -C "$dir/sources-alone" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" -k 0
