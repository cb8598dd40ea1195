#!/usr/bin/env bash
# Draws samples/lighthouse-portrait.jpg (stored on its side, EXIF orientation 6) and
# samples/garden-p3.jpg (Display P3, profile embedded) with Qt: builds make_phone_samples.cpp
# in a temporary folder and runs it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC -o "$work/make_phone_samples" "$root/tools/samples/make_phone_samples.cpp" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_phone_samples" "$root/samples"
