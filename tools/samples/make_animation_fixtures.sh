#!/bin/sh
# Draws the animated test pictures in tests/data/animation with ImageMagick: three 16 x 12
# frames, red, green and blue, a tenth of a second each. The "cycle" pictures play for ever;
# once.gif (no loop extension) plays a single time and twice.webp two times. Lossless WebP keeps
# the colours exact.
set -eu
out="$(dirname "$0")/../../tests/data/animation"
mkdir -p "$out"
frames="-size 16x12 xc:#ff0000 xc:#00ff00 xc:#0000ff"
# shellcheck disable=SC2086
{
    convert -delay 10 $frames -loop 0 "$out/cycle.gif"
    convert -delay 10 $frames -loop 1 "$out/once.gif"
    convert -delay 10 $frames -loop 0 -define webp:lossless=true "$out/cycle.webp"
    convert -delay 10 $frames -loop 0 -define webp:lossless=true "$out/twice.webp"
}
# ImageMagick 6 writes every WebP animation to play for ever; the loop count is the 16-bit
# little-endian number after the background colour in the ANIM chunk, which has no checksum.
python3 - "$out/twice.webp" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"ANIM") + 8 + 4
data[at:at + 2] = (2).to_bytes(2, "little")
open(path, "wb").write(data)
PY
