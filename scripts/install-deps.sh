#!/bin/sh
# Installs every Debian package the project needs. Idempotent; quiet when all are present.
set -e

PACKAGES="
build-essential cmake ninja-build ccache pkg-config git
qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5serialport5-dev libqt5opengl5-dev
libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
libgtest-dev libgmock-dev googletest libbenchmark-dev
clang libclang-rt-14-dev
xvfb xauth
ripgrep
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "install-deps: installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
