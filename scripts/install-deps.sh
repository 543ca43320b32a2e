#!/bin/sh
# Installs every Debian package the project needs. Idempotent; quiet when all are present.
set -e

PACKAGES="
build-essential cmake ninja-build ccache pkg-config git
qtbase5-dev qtbase5-dev-tools qtbase5-private-dev libpcre2-dev libqt5svg5-dev libqt5serialport5-dev libqt5opengl5-dev qttranslations5-l10n
libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
libgtest-dev libgmock-dev googletest libbenchmark-dev
clang libclang-rt-14-dev
xvfb xauth
ripgrep fd-find findutils time libxml2-utils xxd
socat openssl curl ca-certificates locales
fonts-dejavu-core
xdg-utils
"
# xdg-utils: xdg-open, which the program runs to open files with the desktop's default program.
# With --test also what only the tests need: fonts-noto-mono turns fontconfig's "monospace" into a
# family Qt does not call fixed-pitch, which the tests must not notice (they run on fonts of their own);
# clang-format checks the sources' layout.
if [ "${1:-}" = "--test" ]; then
    PACKAGES="$PACKAGES fonts-noto-mono clang-format"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

ensure_locales() {
    # tests check that stored numbers stay in the C locale under a German locale
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/; s/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        $SUDO locale-gen >/dev/null
    fi
}

if [ -z "$missing" ]; then
    ensure_locales
    exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "install-deps: installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
ensure_locales
