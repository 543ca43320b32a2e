#!/bin/sh
# Installs the Debian packages the program needs; with --test also those of the tests and CI.
# Idempotent; quiet when all are present.
set -e

# What the program needs to build and run (./scripts/run.sh): the compilers and CMake, Qt and PCRE2,
# OpenGL; at run time Qt's own translations, the DejaVu Sans Mono faces of the built-in monospaced
# fonts and xdg-open (xdg-utils), which opens files with the desktop's default program.
PACKAGES="
build-essential cmake ninja-build pkg-config
qtbase5-dev qtbase5-dev-tools qtbase5-private-dev libpcre2-dev libqt5svg5-dev libqt5serialport5-dev libqt5opengl5-dev qttranslations5-l10n
libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
fonts-dejavu-core
xdg-utils
"
# With --test also what the tests, the benchmarks, the fuzzers and CI need: the compiler cache,
# GoogleTest and Google Benchmark, clang with its sanitizer and fuzzer runtime and clang-format (the
# layout check), an X server for the tests that need one, the peers of the benchmarks, socat and
# openssl for the network tests, the German locale for the tests of stored numbers.
# fonts-noto-mono turns fontconfig's "monospace" into a family Qt does not call fixed-pitch, which the
# tests must not notice (they run on fonts of their own).
TESTING=0
if [ "${1:-}" = "--test" ]; then
    TESTING=1
    PACKAGES="$PACKAGES
ccache git
libgtest-dev libgmock-dev googletest libbenchmark-dev
clang libclang-rt-14-dev clang-format
xvfb xauth
ripgrep fd-find findutils time libxml2-utils xxd
socat openssl curl ca-certificates locales
fonts-noto-mono
"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

ensure_locales() {
    # tests check that stored numbers stay in the C locale under a German locale
    [ "$TESTING" -eq 1 ] || return 0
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
