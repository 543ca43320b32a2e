#!/bin/sh
# Fails when a source of a unity batch (ORV_UNITY) does not compile on its own, as a build
# without batches compiles it. Usage: scripts/check-sources-alone.sh <built unity build folder>
# Each source is parsed with its batch's flags (-fsyntax-only), by clang when it is installed, JOBS at a
# time (default: all processors); a source passed once is checked again only when it or a header it
# reads changes.
set -e
cd "$(dirname "$0")/.."
dir=$(cd "${1:?usage: $0 <unity build folder>}" && pwd)
# clang parses a source in about 70% of the time gcc takes; the build itself compiles with the batch's compiler
set --
if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
    set -- -DALONE_CXX=clang++ -DALONE_CC=clang
fi
cmake -DBUILD_DIR="$dir" "$@" -P cmake/SourcesAlone.cmake
# the compilers' heap in huge pages where the kernel gives them on request: a quarter less of
# clang's processor time here (a third of the page faults)
case ":${GLIBC_TUNABLES:-}:" in
*:glibc.malloc.hugetlb=*) ;;
*) export GLIBC_TUNABLES="glibc.malloc.hugetlb=1${GLIBC_TUNABLES:+:$GLIBC_TUNABLES}" ;;
esac
exec ninja -C "$dir/sources-alone" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" -k 0
