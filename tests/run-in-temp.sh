#!/bin/sh
# run-in-temp.sh PROGRAM [ARGS...]: runs a test program with a temporary folder of its own (TMPDIR),
# removed with all it holds when the program ends, and exits with the program's code. What a test
# cannot remove itself goes with it: a tree deeper than the path limit, the folders of a death
# test's child, those of a program the test started and killed.
dir=$(mktemp -d "${TMPDIR:-/tmp}/orvtest.XXXXXX") || exit 1
# a run as an unprivileged user (unprivileged.sh) writes there too, as in /tmp
chmod 1777 "$dir"
TMPDIR=$dir "$@"
rc=$?
rm -rf "$dir"
exit $rc
