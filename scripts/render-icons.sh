#!/bin/sh
# Rebuilds the PNG icons of lumex/res from their SVG sources.
set -e
here=$(cd "$(dirname "$0")" && pwd)
res="$here/../lumex/res"
tool=$(mktemp -d)/render-icons
g++ -std=c++17 -fPIC -o "$tool" "$here/render-icons.cpp" $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
QT_QPA_PLATFORM=offscreen "$tool" \
    "$res/icons/ov.svg" "$res/icons/ov_16x16.png" 16 \
    "$res/icons/ov.svg" "$res/icons/ov_32x32.png" 32 \
    "$res/icons/ov.svg" "$res/icons/ov_64x64.png" 64 \
    "$res/icons/dark/ov.svg" "$res/icons/dark/ov_32x32.png" 32 \
    "$res/icons/dark/ov.svg" "$res/icons/dark/ov_64x64.png" 64 \
    "$res/icons/default/default.svg" "$res/icons/default16.png" 16 \
    "$res/icons/default/default.svg" "$res/icons/default/default16.png" 16 \
    "$res/icons/default/plus.svg" "$res/icons/default/plus16.png" 16 \
    "$res/icons/default/minus.svg" "$res/icons/default/minus16.png" 16 \
    "$res/icons/ov.svg" "$res/html/about/images/ov_64x64.png" 64 \
    "$res/icons/ov.svg" "$res/html/images/orv_logo.png" 64
rm -rf "$(dirname "$tool")"
