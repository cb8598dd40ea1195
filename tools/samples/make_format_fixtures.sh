#!/usr/bin/env bash
# Makes the small AVIF, HEIF and JPEG XL files the picture tests read, from quadrants drawn here,
# with Debian's encoders (libavif-bin, libheif-examples, libjxl-tools), ImageMagick and exiftool.
#   tools/samples/make_format_fixtures.sh   (writes tests/picture/fixtures)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/tests/picture/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Upright: red, green / blue, white, 64 x 32. The P3 quadrants hold, in Display P3, the sRGB
# colours (200,40,40), (40,180,60), (30,60,200) and white.
quadrants() { # name tl tr bl br (24-bit: heif-enc 1.15 reads palette PNGs wrong)
    convert -size 64x32 "xc:$2" -fill "$3" -draw "rectangle 32,0 63,15" -fill "$4" -draw "rectangle 0,16 31,31" \
        -fill "$5" -draw "rectangle 32,16 63,31" -define png:exclude-chunks=date,time "PNG24:$work/$1.png"
}
quadrants upright red lime blue white
# The quadrants inside a magenta frame, 16 pixels wide, that a clean aperture cuts away.
convert -size 96x64 xc:magenta "$work/upright.png" -geometry +16+16 -composite \
    -define png:exclude-chunks=date,time "PNG24:$work/framed.png"
convert "$work/framed.png" -rotate 90 "PNG24:$work/framed-sideways.png"
quadrants p3 'rgb(184,56,49)' 'rgb(88,177,77)' 'rgb(37,59,192)' white
# Stored on its side as a phone held upright stores it (EXIF orientation 6: shown after a quarter
# turn clockwise), and turned the other way for AVIF's irot, which turns anticlockwise.
convert "$work/upright.png" -rotate 270 -quality 95 "$work/sideways.jpg"
exiftool -q -overwrite_original -n -Orientation=6 "$work/sideways.jpg"
convert "$work/upright.png" -rotate 90 "PNG24:$work/sideways.png"
convert "$work/upright.png" -flop "PNG24:$work/mirrored.png"

avifenc -l "$work/upright.png" "$out/quadrants.avif" >/dev/null
# irot turns anticlockwise: one quarter brings the sideways picture upright.
avifenc -l --irot 1 "$work/sideways.png" "$out/turned.avif" >/dev/null
avifenc -l --imir 1 "$work/mirrored.png" "$out/mirrored.avif" >/dev/null
avifenc -l --cicp 12/13/0 "$work/p3.png" "$out/p3.avif" >/dev/null
# clap, and clap before irot: the crop is in the coded picture's coordinates.
avifenc -l --crop 16,16,64,32 "$work/framed.png" "$out/cropped.avif" >/dev/null
avifenc -l --irot 1 --crop 16,16,32,64 "$work/framed-sideways.png" "$out/cropped-turned.avif" >/dev/null
# BT.2020 constant luminance (matrix 10), which libavif 0.11 cannot convert to RGB and avifenc
# cannot write: coded with matrix 9, and the colr box's matrix then set to 10 in place.
avifenc -y 444 --min 0 --max 0 --cicp 1/13/9 "$work/upright.png" "$work/bt2020.avif" >/dev/null
python3 - "$work/bt2020.avif" "$out/constant-luminance.avif" <<'PYTHON'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(b"colrnclx")
assert at > 0 and data[at + 12:at + 14] == b"\x00\x09", "no nclx colr box with matrix 9"
data[at + 13] = 10
open(sys.argv[2], "wb").write(data)
PYTHON

heif-enc -q 95 -o "$out/quadrants.heic" "$work/upright.png" >/dev/null
# heif-enc keeps the JPEG's EXIF orientation and writes no irot.
heif-enc -q 95 -o "$out/turned.heic" "$work/sideways.jpg" >/dev/null

cjxl -d 0 "$work/upright.png" "$out/quadrants.jxl" >/dev/null 2>&1
# The JPEG's orientation goes into the codestream.
cjxl "$work/sideways.jpg" "$out/turned.jxl" >/dev/null 2>&1
ls -l "$out"
