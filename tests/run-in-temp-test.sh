#!/bin/sh
# run-in-temp-test.sh: a program run by run-in-temp.sh leaves nothing behind (here a tree deeper
# than the path limit, which a program cannot remove by whole paths, and a file), sees its own
# TMPDIR and hands its exit code on.
set -u
here=$(cd "$(dirname "$0")" && pwd)
parent=$(mktemp -d) || exit 1
trap 'rm -rf "$parent"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

TMPDIR=$parent sh "$here/run-in-temp.sh" sh -c '
    case "$TMPDIR" in "'"$parent"'"/orvtest.*) ;; *) exit 90 ;; esac
    cd "$TMPDIR" || exit 91
    echo x > file
    # two chains of 3,600 characters, the second moved to the end of the first
    chain=; i=0
    while [ $i -lt 18 ]; do chain="$chain$(printf "%0199d" $i)/"; i=$((i + 1)); done
    mkdir -p "c1/$chain" "c2/$chain" && echo deep > "c2/${chain}leaf" && mv c2 "c1/$chain" || exit 92
    exit 7'
rc=$?
[ "$rc" -eq 7 ] || fail "exit code $rc, not 7"
left=$(ls -A "$parent")
[ -z "$left" ] || fail "left in the temporary folder: $left"

# a program that cannot be started: the folder goes too, the code is the shell's
TMPDIR=$parent sh "$here/run-in-temp.sh" "$parent/no-such-program" 2>/dev/null
rc=$?
[ "$rc" -eq 127 ] || fail "exit code $rc for a missing program, not 127"
[ -z "$(ls -A "$parent")" ] || fail "left after a missing program: $(ls -A "$parent")"
echo "passed"
