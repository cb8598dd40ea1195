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

# JPEG XL with premultiplied alpha, which neither cjxl 0.7 (--premultiply is not carried into the
# file) nor libjxl 0.7's encoder (it aborts) writes: quarters stored premultiplied, (128,0,0)/128,
# (0,50,0)/64, (40,80,240)/255 and (196,196,196)/200, shown as (255,0,0), (0,199,0),
# (40,80,240) and (250,250,250). Written losslessly with straight alpha, then the extra channel's
# header is rewritten from "all default" to alpha, 8 bits, associated (10 bits more), and the
# frame, which starts on a byte, is found by trying where it begins until djxl decodes the file.
convert \( -size 32x16 'xc:rgba(128,0,0,0.50196)' 'xc:rgba(0,50,0,0.25098)' +append \) \
    \( -size 32x16 'xc:rgba(40,80,240,1)' 'xc:rgba(196,196,196,0.784314)' +append \) -append \
    -define png:exclude-chunks=gAMA,cHRM,bKGD,date,time "PNG32:$work/premultiplied.png"
cjxl -d 0 "$work/premultiplied.png" "$work/straight.jxl" >/dev/null 2>&1
python3 - "$work/straight.jxl" "$out/premultiplied.jxl" "$work/check.png" <<'PYTHON'
import sys, subprocess
data = open(sys.argv[1], 'rb').read()
assert data[:2] == b'\xff\x0a'
bits = [(data[i // 8] >> (i % 8)) & 1 for i in range(len(data) * 8)]
pos = 16
def u(n):
    global pos
    v = 0
    for i in range(n):
        v |= bits[pos + i] << i
    pos += n
    return v
def u32(dists):
    sel = u(2)
    kind, a, b = dists[sel]
    return a if kind == 'val' else u(a) + b
small = u(1)
if small:
    ydiv = u(5); ratio = u(3)
    if ratio == 0: u(5)
else:
    raise SystemExit('not small')
assert u(1) == 0, 'metadata all default'
extra = u(1)
if extra:
    u(3)
    assert u(1) == 0 and u(1) == 0 and u(1) == 0
assert u(1) == 0  # integer samples
u32([('val', 8, 0), ('val', 10, 0), ('val', 12, 0), ('bits', 6, 1)])
u(1)  # modular 16-bit buffers
n = u32([('val', 0, 0), ('val', 1, 0), ('bits', 4, 2), ('bits', 12, 1)])
assert n == 1, n
k = pos
assert bits[k] == 1, 'extra channel not all default'
# not all default, alpha (Enum 0), 8 integer bits, no dim shift, no name, associated
insert = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]
for frame in range(k // 8 + 1, min(len(data), 64)):
    out_bits = bits[:k] + insert + bits[k + 1:8 * frame]
    while len(out_bits) % 8:
        out_bits.append(0)
    head = bytes(sum(out_bits[i + j] << j for j in range(8)) for i in range(0, len(out_bits), 8))
    candidate = head + data[frame:]
    open(sys.argv[2], 'wb').write(candidate)
    info = subprocess.run(['jxlinfo', '-v', sys.argv[2]], capture_output=True, text=True).stdout
    ok = subprocess.run(['djxl', sys.argv[2], sys.argv[3]], capture_output=True).returncode == 0
    if ok and 'alpha_premultiplied: 1' in info:
        print('frame at', frame, 'of', len(data))
        break
else:
    raise SystemExit('no frame start decodes')
PYTHON
ls -l "$out"
