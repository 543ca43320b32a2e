#!/bin/sh
# unprivileged.sh PROGRAM [ARGS...]: runs a test program as an unprivileged user when started as
# root (root reads and writes everything, so checks of access rights would prove nothing); as any
# other user it runs the program as it is. Exit 77 (skipped) when the user cannot reach the program.
[ "$(id -u)" -ne 0 ] && exec "$@"
user=${ORV_TEST_USER:-nobody}
if ! command -v setpriv >/dev/null 2>&1 || ! id "$user" >/dev/null 2>&1; then
    echo "unprivileged: no setpriv or no user $user: not run"
    exit 77
fi
as_user() { setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --inh-caps=-all "$@"; }
if ! as_user test -x "$1"; then
    echo "unprivileged: user $user cannot reach $1: not run"
    exit 77
fi
home=$(mktemp -d) || exit 1
chown "$user" "$home"
HOME=$home as_user "$@"
rc=$?
rm -rf "$home"
exit $rc
