#!/usr/bin/python3
"""Checks the generated skins, button sets and application icon against the
rules the program and the desktop use them by. Prints every problem and
exits 1 if there is any.

    /usr/bin/python3 tools/art/check_art.py

Every folder under Skins/ and Buttons/ is checked, and every skin is
checked against every button set, since either can be switched at run time.
"""

import os
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import artlib  # noqa: E402
from preview import FONT_DIR, FONT_FILES, Ini, Skin  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ICONS = os.path.join(ROOT, "data", "icons")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

ACTIONS = ["open", "prev", "next", "slideshow", "zoomin", "zoomout", "zoomactual",
           "movemode", "selectmode", "rotate90left", "rotate90right",
           "rotate180right", "mirrorx", "mirrory"]
CAPTION_BUTTONS = [  # key name, active, mouse-over and inactive images
    ("Close", "active_close.png", "mouseover_close.png", "inactive_close.png"),
    ("Min", "active_min.png", "mouseover_Min.png", "inactive_min.png"),
    ("Max", "active_max.png", "mouseover_Max.png", "inactive_max.png"),
    ("Roll", "active_Roll.png", "mouseover_Roll.png", "inactive_Roll.png"),
]
LOOK_KEYS = ("", "InActive", "RolledUp", "RolledUpInActive")
TOLERANCE = 6  # largest colour step allowed where two pieces meet
TITLE_WIDTHS = (320, 640)  # title bar widths at which the layout must hold

# Every key a skin is expected to set; a missing one silently reads as 0
# (frame sizes, button places) or as a default that fits no bundled skin.
SKIN_KEYS = {
    "general": ["name", "author", "notes"],
    "left": ["Width", "InActiveWidth", "ResizeBorder1", "ResizeBorder2"],
    "top": ["Height", "InActiveHeight", "RolledUpHeight",
            "RolledUpInActiveHeight"],
    "right": ["Width", "InActiveWidth", "ResizeBorder1", "ResizeBorder2",
              "ResizeBorder3", "ResizeBorder4"],
    "bottom": ["Height", "InActiveHeight", "ResizeBorder1", "ResizeBorder2"],
    "bg": ["ColorR", "ColorG", "ColorB"],
    "Caption": ["Text", "AlphaActive", "AlphaInActive", "FontName",
                "FontSize", "FontStyle", "HorAlign", "VerAlign", "ColorA",
                "ColorR", "ColorG", "ColorB"]
    + [look + k for look in LOOK_KEYS for k in ("X", "Y", "Width", "Height")],
    "Buttons": [look + b + k for look in LOOK_KEYS
                for b in ("Close", "Min", "Max", "Roll")
                for k in ("Align", "X", "Y")],
}
TEXT_KEYS = {("general", "name"), ("general", "author"), ("general", "notes"),
             ("Caption", "Text"), ("Caption", "FontName")}

problems = []


def fail(msg):
    problems.append(msg)


def rel(path):
    return os.path.relpath(path, ROOT)


def img(folder, name):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        fail("missing %s" % rel(path))
        return None
    return Image.open(path)


def uniform(im, axis):
    """True when every column (axis 'x') or row (axis 'y') is the same."""
    px = im.convert("RGBA").load()
    w, h = im.size
    if axis == "x":
        return all(px[x, y] == px[0, y] for y in range(h) for x in range(w))
    return all(px[x, y] == px[x, 0] for y in range(h) for x in range(w))


def step(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def row(im, y, x0=0, x1=None):
    px = im.convert("RGBA").load()
    return [px[x, y] for x in range(x0, im.width if x1 is None else x1)]


def joins(name, a, b):
    if a is None or b is None:
        return
    worst = max(step(p, q) for p, q in zip(a, b))
    if worst > TOLERANCE:
        fail("%s: pieces differ by %d where they meet" % (name, worst))


def bundled(kind):
    folder = os.path.join(ROOT, kind)
    return sorted(os.path.join(folder, d) for d in os.listdir(folder)
                  if os.path.isdir(os.path.join(folder, d)))


def toolbar_height(bset):
    return Ini(os.path.join(bset, "values.ini")).int("Main", "ToolbarHeight",
                                                     -1)


def check_keys(skin_dir, ini):
    name = rel(skin_dir)
    for section, keys in SKIN_KEYS.items():
        for key in keys:
            v = ini.get(section, key, None)
            if v is None:
                fail("%s: [%s] %s is missing" % (name, section, key))
            elif (section, key) not in TEXT_KEYS and \
                    ini.int(section, key, None) is None:
                fail("%s: [%s] %s=%s is not a number" % (name, section, key,
                                                         v))


def check_frames(skin_dir, ini):
    name = rel(skin_dir)
    L = ini.int("left", "Width", 0)
    R = ini.int("right", "Width", 0)
    B = ini.int("bottom", "Height", 0)
    # on a change of look the frames keep their places and only take their
    # new sizes, so a size that differs between the looks opens a gap
    for section, a, b in (("left", "Width", "InActiveWidth"),
                          ("right", "Width", "InActiveWidth"),
                          ("top", "Height", "InActiveHeight"),
                          ("top", "RolledUpHeight", "RolledUpInActiveHeight"),
                          ("bottom", "Height", "InActiveHeight")):
        va, vb = ini.int(section, a, 0), ini.int(section, b, 0)
        if va <= 0 or va != vb:
            fail("%s: [%s] %s=%d and %s=%d" % (name, section, a, va, b, vb))
    looks = [("", ini.int("top", "Height", 0)),
             ("inactive_", ini.int("top", "InActiveHeight", 0)),
             ("rolled_", ini.int("top", "RolledUpHeight", 0)),
             ("rolled_inactive_", ini.int("top", "RolledUpInActiveHeight", 0))]
    # title bar strips: exactly as tall as their bar; top.png carries no
    # horizontal detail because it is stretched between the corners
    for prefix, height in looks:
        for piece in ("left_top.png", "top.png", "right_top.png"):
            im = img(skin_dir, prefix + piece)
            if im is None:
                continue
            if im.height != height:
                fail("%s: %s%s is %d high, the bar %d" % (
                    name, prefix, piece, im.height, height))
            if piece == "top.png" and not uniform(im, "x"):
                fail("%s: %stop.png is not horizontally uniform" % (name,
                                                                    prefix))
    # border images
    for prefix in ("", "inactive_"):
        lm, lb = img(skin_dir, prefix + "left_middle.png"), \
            img(skin_dir, prefix + "left_bottom.png")
        rm, rb = img(skin_dir, prefix + "right_middle.png"), \
            img(skin_dir, prefix + "right_bottom.png")
        bt = img(skin_dir, prefix + "bottom.png")
        lt = img(skin_dir, prefix + "left_top.png")
        rt = img(skin_dir, prefix + "right_top.png")
        for piece, im, w in (("left_middle", lm, L), ("left_bottom", lb, L),
                             ("right_middle", rm, R),
                             ("right_bottom", rb, R)):
            if im is not None and im.width != w:
                fail("%s: %s%s.png is %d wide, the frame %d" % (
                    name, prefix, piece, im.width, w))
        for piece, im in (("left_middle", lm), ("right_middle", rm)):
            if im is not None and not uniform(im, "y"):
                fail("%s: %s%s.png is not vertically uniform" % (
                    name, prefix, piece))
        if bt is not None:
            if bt.height != B:
                fail("%s: %sbottom.png is %d high, the frame %d" % (
                    name, prefix, bt.height, B))
            if not uniform(bt, "x"):
                fail("%s: %sbottom.png is not horizontally uniform" % (
                    name, prefix))
        for piece, im in (("left_bottom", lb), ("right_bottom", rb)):
            if im is not None and im.height < B:
                fail("%s: %s%s.png is lower than the bottom frame" % (
                    name, prefix, piece))
        # where the pieces meet
        if lt and lm:
            joins(name + ": " + prefix + "left_top / left_middle",
                  row(lt, lt.height - 1, 0, L), row(lm, 0))
        if rt and rm:
            joins(name + ": " + prefix + "right_top / right_middle",
                  row(rt, rt.height - 1, rt.width - R), row(rm, 0))
        if lm and lb:
            joins(name + ": " + prefix + "left_middle / left_bottom",
                  row(lm, 0), row(lb, 0))
        if rm and rb:
            joins(name + ": " + prefix + "right_middle / right_bottom",
                  row(rm, 0), row(rb, 0))
        for piece, corner, col in (("left_bottom", lb, -1),
                                   ("right_bottom", rb, 0)):
            if corner is None or bt is None:
                continue
            cp = corner.convert("RGBA").load()
            bp = bt.convert("RGBA").load()
            x = corner.width - 1 if col == -1 else 0
            a = [cp[x, corner.height - B + y] for y in range(B)]
            b = [bp[0, y] for y in range(B)]
            joins(name + ": " + prefix + piece + " / bottom", a, b)
        check_zones(skin_dir, ini, prefix, lm, rm, rb, bt)


def zone_columns(lo, hi, size):
    """The pixels p of 0..size-1 with lo < p < hi."""
    return [p for p in range(size) if lo < p < hi]


def check_zones(skin_dir, ini, prefix, lm, rm, rb, bt):
    """A resize zone works only where its frame is not fully transparent:
    the window system hands such pixels to the window below."""
    name = rel(skin_dir)
    for section, im, axis in (("left", lm, "x"), ("right", rm, "x"),
                              ("bottom", bt, "y")):
        if im is None:
            continue
        lo = ini.int(section, "ResizeBorder1", 0)
        hi = ini.int(section, "ResizeBorder2", 0)
        im = im.convert("RGBA")
        size = im.width if axis == "x" else im.height
        live = [p for p in zone_columns(lo, hi, size)
                if (im.getpixel((p, 0)) if axis == "x"
                    else im.getpixel((0, p)))[3]]
        if not live:
            fail("%s: the %s%s resize zone has no opaque pixel" % (
                name, prefix, section))
    if rb is not None:
        rb = rb.convert("RGBA")
        lo = ini.int("right", "ResizeBorder1", 0)
        hi = ini.int("right", "ResizeBorder2", 0)
        r3 = ini.int("right", "ResizeBorder3", 0)
        r4 = ini.int("right", "ResizeBorder4", 0)
        H = rb.height
        rows = [y for y in range(H) if H - r3 < y < H - r4]
        if len(rows) < 8 or not any(
                rb.getpixel((x, y))[3] for x in zone_columns(lo, hi, rb.width)
                for y in rows):
            fail("%s: the %sright corner resize zone is missing or "
                 "transparent" % (name, prefix))


def check_caption(skin_dir, ini):
    """Caption buttons: opaque inside, no faint fringe at their corners, one
    size for the three images of a button; in every look and at the usual
    widths they lie inside the title bar, apart from each other and from
    the caption text."""
    name = rel(skin_dir)
    skin = Skin(skin_dir)
    sizes = {}
    for key, *files in CAPTION_BUTTONS:
        dims = set()
        for f in files:
            im = img(skin_dir, f)
            if im is None:
                continue
            im = im.convert("RGBA")
            w, h = im.size
            dims.add((w, h))
            for p in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                if im.getpixel(p)[3] not in (0, 255):
                    fail("%s: %s: corner pixel %s is half transparent" % (
                        name, f, p))
            if any(im.getpixel((x, h // 2))[3] == 0
                   for x in range(2, w - 2)):
                fail("%s: %s: holes inside the button" % (name, f))
        if len(dims) > 1:
            fail("%s: the %s images differ in size: %s" % (name, key,
                                                           sorted(dims)))
        sizes[key] = max(dims) if dims else (0, 0)
    heights = dict(zip(LOOK_KEYS, (
        ini.int("top", "Height", 0), ini.int("top", "InActiveHeight", 0),
        ini.int("top", "RolledUpHeight", 0),
        ini.int("top", "RolledUpInActiveHeight", 0))))
    font = caption_font(ini)
    # The caption's own words: the program shortens a long file name to fit,
    # but they must have room at the usual widths.
    text = artlib.fill_caption(ini.get("Caption", "Text", "Orrelin"),
                               dict.fromkeys(artlib.CAPTION_SAMPLE, ""))
    for look in LOOK_KEYS:
        label = look or "active"
        T = heights[look]
        for W in TITLE_WIDTHS:
            boxes = []
            for key, *_ in CAPTION_BUTTONS:
                code, ox, oy = skin.button_place(key, look)
                anchor = W // 2 if code == 1 else W if code == 2 else 0
                x, y = anchor + ox, oy
                w, h = sizes[key]
                if x < 0 or y < 0 or x + w > W or y + h > T:
                    fail("%s, %s look: the %s button leaves the %dx%d "
                         "title bar" % (name, label, key, W, T))
                for other, b in boxes:
                    if x < b[2] and b[0] < x + w and y < b[3] and b[1] < y + h:
                        fail("%s, %s look: the %s and %s buttons overlap" % (
                            name, label, key, other))
                boxes.append((key, (x, y, x + w, y + h)))
            if font is None:
                continue
            rx, _ry, rw, _rh = skin.caption_rect(look)
            x0, w0 = W / 100.0 * rx, W / 100.0 * rw
            tw = font.getlength(text)
            ha = ini.int("Caption", "HorAlign", 1)
            tx = x0 if ha == 0 else x0 + (w0 - tw) / 2 if ha == 1 \
                else x0 + w0 - tw
            for key, b in boxes:
                if tx < b[2] + 4 and b[0] - 4 < tx + tw:
                    fail("%s, %s look: the caption runs into the %s button "
                         "at width %d" % (name, label, key, W))


def caption_font(ini):
    family = ini.get("Caption", "FontName", "").lower()
    style = ini.int("Caption", "FontStyle", 0) & 3
    f = FONT_FILES.get((family, style))
    if f is None:
        fail("caption font %r (style %d) is not one the preview knows" % (
            family, style))
        return None
    return ImageFont.truetype(os.path.join(FONT_DIR, f),
                              ini.int("Caption", "FontSize", 14))


def check_bg(skin_dir, bsets):
    name = rel(skin_dir)
    bg = img(skin_dir, "bg.bmp")
    if bg is None:
        return
    if bg.format != "BMP" or bg.mode != "RGB":
        fail("%s: bg.bmp is not a 24-bit BMP (%s %s)" % (name, bg.format,
                                                         bg.mode))
    if not uniform(bg, "x"):
        fail("%s: bg.bmp is not horizontally uniform" % name)
    # the toolbar repeats bg.bmp downward: a shorter one shows a seam
    for bset in bsets:
        th = toolbar_height(bset)
        if bg.height < th:
            fail("%s: bg.bmp is %d high, the %s toolbar %d" % (
                name, bg.height, rel(bset), th))


def check_skin(skin_dir, bsets):
    ini = Ini(os.path.join(skin_dir, "values.ini"))
    check_keys(skin_dir, ini)
    check_frames(skin_dir, ini)
    check_caption(skin_dir, ini)
    check_bg(skin_dir, bsets)


def check_buttons(bset):
    name = rel(bset)
    ini = Ini(os.path.join(bset, "values.ini"))
    th = ini.int("Main", "ToolbarHeight", 0)
    n = ini.int("Main", "NumOfButtons", 0)
    actions = [ini.get("Button-%d" % i, "Action", "") for i in range(n)]
    if actions != ACTIONS:
        fail("%s: button actions are %s" % (name, actions))
    right = -1
    for i in range(n):
        s = "Button-%d" % i
        x, y = ini.int(s, "X", 0), ini.int(s, "Y", 0)
        w, h = ini.int(s, "Width", 32), ini.int(s, "Height", 32)
        if x <= right:
            fail("%s: %s overlaps the button before it" % (name, s))
        right = x + w - 1
        if y < 0 or y + h > th or abs(y - (th - y - h)) > 1:
            fail("%s: %s is not centred in the toolbar" % (name, s))
        seen = set()
        for key in ("normalImage", "mouseoverImage", "inactiveImage",
                    "selectedImage"):
            im = img(bset, ini.get(s, key, "?"))
            if im is None:
                continue
            im = im.convert("RGBA")
            if im.size != (w, h):
                fail("%s: %s %s is %dx%d, the button %dx%d" % (
                    name, s, key, im.width, im.height, w, h))
                continue
            if any(im.getpixel(p)[3] for p in
                   ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))):
                fail("%s: %s %s: corners are not transparent" % (name, s,
                                                                 key))
            # the whole key answers the mouse, not only the glyph
            if any(im.getpixel((x, h // 2))[3] == 0 for x in range(2, w - 2)) \
                    or any(im.getpixel((w // 2, y))[3] == 0
                           for y in range(2, h - 2)):
                fail("%s: %s %s: the key has transparent holes" % (name, s,
                                                                   key))
            seen.add(im.tobytes())
        if len(seen) != 4:
            fail("%s: %s: some states look the same" % (name, s))


def check_icons():
    svg = os.path.join(ICONS, "orrelin.svg")
    if not os.path.isfile(svg):
        fail("missing %s" % rel(svg))
    else:
        try:
            root = ET.parse(svg).getroot()
            if not root.tag.endswith("svg") or \
                    root.get("viewBox") is None:
                fail("%s has no <svg viewBox=...> root" % rel(svg))
        except ET.ParseError as e:
            fail("%s is not well-formed: %s" % (rel(svg), e))
    for n in ICON_SIZES:
        path = os.path.join(ICONS, "hicolor", "%dx%d" % (n, n), "apps",
                            "orrelin.png")
        if not os.path.isfile(path):
            fail("missing %s" % rel(path))
            continue
        im = Image.open(path)
        if im.size != (n, n) or im.mode != "RGBA":
            fail("%s is %s %s" % (rel(path), im.size, im.mode))
            continue
        if im.getpixel((0, 0))[3] != 0 or im.getpixel((n // 2, n // 2))[3] \
                != 255:
            fail("%s: want a transparent corner and an opaque middle" %
                 rel(path))


def check_doubles(folder):
    """Every @2x image has a 1x twin and is twice its size each way: the
    program places it in its twin's room."""
    for f in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(f)
        if not stem.endswith("@2x"):
            continue
        twin = os.path.join(folder, stem[:-3] + ext)
        name = rel(os.path.join(folder, f))
        if not os.path.isfile(twin):
            fail("%s: no 1x twin" % name)
            continue
        with Image.open(twin) as one, Image.open(os.path.join(folder, f)) as two:
            if two.size != (one.width * 2, one.height * 2):
                fail("%s is %dx%d, its twin %dx%d" % (
                    name, two.width, two.height, one.width, one.height))


def main():
    skins, bsets = bundled("Skins"), bundled("Buttons")
    for skin in skins:
        check_skin(skin, bsets)
        check_doubles(skin)
    for bset in bsets:
        check_buttons(bset)
        check_doubles(bset)
    check_icons()
    for p in problems:
        print(p)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
