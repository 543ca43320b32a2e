#!/usr/bin/env bash
# Builds the three benchmark trees from the machine's own files and generated text:
#   DEST/small  many small source files: 8 copies of /usr/include and /usr/share/doc
#               (about 85,000 files, 1.4 GB)
#   DEST/logs   a few large logs: 6 generated log files of about 250 MB each (1.5 GB)
#   DEST/mix    binaries and text (about 49,000 files, 1.5 GB): /usr/lib/x86_64-linux-gnu,
#               /usr/lib/python3, /usr/include,
#               /usr/share/man (gzip files), /usr/share/locale (message catalogues)
#   make-trees.sh [DEST]          (default /tmp/orv-bench-trees)
# A tree that is already there (its stamp DEST/.TREE.done exists) is kept. Prints DEST.
set -eu

DEST=${1:-/tmp/orv-bench-trees}
mkdir -p "$DEST"
DEST=$(cd "$DEST" && pwd -P)

# copy SRC... INTO: each source copied with its links kept as links
copy_into() {
    local into=${!#} n=$(($# - 1)) i
    for ((i = 1; i <= n; i++)); do
        [ -d "${!i}" ] || continue
        cp -a "${!i}" "$into/" 2>/dev/null || true
    done
}

if [ ! -e "$DEST/.small.done" ]; then
    rm -rf "$DEST/small"
    mkdir -p "$DEST/small"
    for i in 1 2 3 4 5 6 7 8; do
        mkdir -p "$DEST/small/include$i"
        cp -a /usr/include/. "$DEST/small/include$i/"
    done
    copy_into /usr/share/doc "$DEST/small"
    touch "$DEST/.small.done"
fi

if [ ! -e "$DEST/.logs.done" ]; then
    rm -rf "$DEST/logs"
    mkdir -p "$DEST/logs"
    for i in 1 2 3 4 5 6; do
        # about 2.9 M lines of 70 bytes; the two terms and the regex's form are rare
        awk -v seed="$i" 'BEGIN {
            srand(seed);
            split("INFO INFO INFO INFO DEBUG DEBUG WARN", level, " ");
            split("GET POST PUT DELETE", verb, " ");
            for (n = 0; n < 2900000; n++) {
                r = rand();
                t = sprintf("2026-12-%02d %02d:%02d:%02d.%03d", 1 + n % 28, (n / 3600) % 24, (n / 60) % 60, n % 60, n % 1000);
                if (r < 0.00002)
                    printf "%s ERROR [w%d] error %d: license check failed for %s\n", t, n % 16, int(rand() * 999), "client" int(rand() * 5000);
                else if (r < 0.00003)
                    printf "%s INFO [w%d] copyright notice and license text reloaded\n", t, n % 16;
                else
                    printf "%s %s [w%d] %s /api/v1/items/%d served in %d ms bytes=%d\n", t, level[1 + int(rand() * 7)], n % 16, verb[1 + int(rand() * 4)], int(rand() * 100000), int(rand() * 900), int(rand() * 65536);
            }
        }' >"$DEST/logs/service$i.log"
    done
    touch "$DEST/.logs.done"
fi

if [ ! -e "$DEST/.mix.done" ]; then
    rm -rf "$DEST/mix"
    mkdir -p "$DEST/mix"
    copy_into /usr/lib/x86_64-linux-gnu /usr/lib/python3 /usr/include /usr/share/man /usr/share/locale "$DEST/mix"
    touch "$DEST/.mix.done"
fi
echo "$DEST"
