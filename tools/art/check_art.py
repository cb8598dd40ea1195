#!/usr/bin/python3
"""Checks the generated Default skin and button set against the rules the
program composes them by. Prints every problem and exits 1 if there is any.

    /usr/bin/python3 tools/art/check_art.py
"""

import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

from preview import Ini  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SKIN = os.path.join(ROOT, "Skins", "Default")
BSET = os.path.join(ROOT, "Buttons", "Default")

ACTIONS = ["open", "prev", "next", "zoomin", "zoomout", "zoomactual",
           "movemode", "selectmode", "rotate90left", "rotate90right",
           "rotate180right", "mirrorx", "mirrory"]
CAPTION_BUTTONS = [
    "active_close.png", "mouseover_close.png", "inactive_close.png",
    "active_min.png", "mouseover_Min.png", "inactive_min.png",
    "active_max.png", "mouseover_Max.png", "inactive_max.png",
    "active_Roll.png", "mouseover_Roll.png", "inactive_Roll.png",
]
TOLERANCE = 6  # largest colour step allowed where two pieces meet

problems = []


def fail(msg):
    problems.append(msg)


def img(folder, name):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        fail("missing %s" % os.path.relpath(path, ROOT))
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


def check_skin():
    ini = Ini(os.path.join(SKIN, "values.ini"))
    L = ini.int("left", "Width", 0)
    R = ini.int("right", "Width", 0)
    B = ini.int("bottom", "Height", 0)
    looks = [("", ini.int("top", "Height", 0)),
             ("inactive_", ini.int("top", "InActiveHeight", 0)),
             ("rolled_", ini.int("top", "RolledUpHeight", 0)),
             ("rolled_inactive_", ini.int("top", "RolledUpInActiveHeight", 0))]
    for key, val in (("left InActiveWidth", ini.int("left", "InActiveWidth", 0)),
                     ("right InActiveWidth",
                      ini.int("right", "InActiveWidth", 0)),
                     ("bottom InActiveHeight",
                      ini.int("bottom", "InActiveHeight", 0))):
        if val <= 0:
            fail("values.ini: %s is %d" % (key, val))
    # title bar strips: exactly as tall as their bar; top.png carries no
    # horizontal detail because it is stretched between the corners
    for prefix, height in looks:
        for name in ("left_top.png", "top.png", "right_top.png"):
            im = img(SKIN, prefix + name)
            if im is None:
                continue
            if im.height != height:
                fail("%s%s is %d high, the bar %d" % (prefix, name,
                                                      im.height, height))
            if name == "top.png" and not uniform(im, "x"):
                fail("%stop.png is not horizontally uniform" % prefix)
    # border images
    for prefix in ("", "inactive_"):
        lm, lb = img(SKIN, prefix + "left_middle.png"), \
            img(SKIN, prefix + "left_bottom.png")
        rm, rb = img(SKIN, prefix + "right_middle.png"), \
            img(SKIN, prefix + "right_bottom.png")
        bt = img(SKIN, prefix + "bottom.png")
        lt = img(SKIN, prefix + "left_top.png")
        rt = img(SKIN, prefix + "right_top.png")
        for name, im, w in (("left_middle", lm, L), ("left_bottom", lb, L),
                            ("right_middle", rm, R), ("right_bottom", rb, R)):
            if im is not None and im.width != w:
                fail("%s%s.png is %d wide, the frame %d" % (prefix, name,
                                                            im.width, w))
        for name, im in (("left_middle", lm), ("right_middle", rm)):
            if im is not None and not uniform(im, "y"):
                fail("%s%s.png is not vertically uniform" % (prefix, name))
        if bt is not None:
            if bt.height != B:
                fail("%sbottom.png is %d high, the frame %d" % (
                    prefix, bt.height, B))
            if not uniform(bt, "x"):
                fail("%sbottom.png is not horizontally uniform" % prefix)
        for name, im in (("left_bottom", lb), ("right_bottom", rb)):
            if im is not None and im.height < B:
                fail("%s%s.png is lower than the bottom frame" % (prefix,
                                                                  name))
        # where the pieces meet
        if lt and lm:
            joins(prefix + "left_top / left_middle",
                  row(lt, lt.height - 1, 0, L), row(lm, 0))
        if rt and rm:
            joins(prefix + "right_top / right_middle",
                  row(rt, rt.height - 1, rt.width - R), row(rm, 0))
        if lm and lb:
            joins(prefix + "left_middle / left_bottom", row(lm, 0),
                  row(lb, 0))
        if rm and rb:
            joins(prefix + "right_middle / right_bottom", row(rm, 0),
                  row(rb, 0))
        for name, corner, col in (("left_bottom", lb, -1),
                                  ("right_bottom", rb, 0)):
            if corner is None or bt is None:
                continue
            cp = corner.convert("RGBA").load()
            bp = bt.convert("RGBA").load()
            x = corner.width - 1 if col == -1 else 0
            a = [cp[x, corner.height - B + y] for y in range(B)]
            b = [bp[0, y] for y in range(B)]
            joins(prefix + name + " / bottom", a, b)
    # caption buttons: transparent around the round shape, solid inside
    for name in CAPTION_BUTTONS:
        im = img(SKIN, name)
        if im is None:
            continue
        im = im.convert("RGBA")
        w, h = im.size
        if im.getpixel((0, 0))[3] or im.getpixel((w - 1, h - 1))[3]:
            fail("%s: corner pixels are not transparent" % name)
        if any(im.getpixel((x, h // 2))[3] == 0 for x in range(2, w - 2)):
            fail("%s: holes inside the button" % name)
    # toolbar background
    bg = img(SKIN, "bg.bmp")
    bini = Ini(os.path.join(BSET, "values.ini"))
    th = bini.int("Main", "ToolbarHeight", -1)
    if bg is not None:
        if bg.format != "BMP" or bg.mode != "RGB":
            fail("bg.bmp is not a 24-bit BMP (%s %s)" % (bg.format, bg.mode))
        if bg.height != th:
            fail("bg.bmp is %d high, the toolbar %d" % (bg.height, th))
        if not uniform(bg, "x"):
            fail("bg.bmp is not horizontally uniform")


def check_buttons():
    ini = Ini(os.path.join(BSET, "values.ini"))
    th = ini.int("Main", "ToolbarHeight", 0)
    n = ini.int("Main", "NumOfButtons", 0)
    actions = [ini.get("Button-%d" % i, "Action", "") for i in range(n)]
    if actions != ACTIONS:
        fail("button actions are %s" % actions)
    right = -1
    for i in range(n):
        s = "Button-%d" % i
        x, y = ini.int(s, "X", 0), ini.int(s, "Y", 0)
        w, h = ini.int(s, "Width", 32), ini.int(s, "Height", 32)
        if x <= right:
            fail("%s overlaps the button before it" % s)
        right = x + w - 1
        if y < 0 or y + h > th or abs(y - (th - y - h)) > 1:
            fail("%s is not centred in the toolbar" % s)
        seen = set()
        for key in ("normalImage", "mouseoverImage", "inactiveImage",
                    "selectedImage"):
            im = img(BSET, ini.get(s, key, "?"))
            if im is None:
                continue
            im = im.convert("RGBA")
            if im.size != (w, h):
                fail("%s %s is %dx%d, the button %dx%d" % (
                    s, key, im.width, im.height, w, h))
                continue
            if any(im.getpixel(p)[3] for p in
                   ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))):
                fail("%s %s: corners are not transparent" % (s, key))
            # the whole key answers the mouse, not only the glyph
            if any(im.getpixel((x, h // 2))[3] == 0 for x in range(2, w - 2)) \
                    or any(im.getpixel((w // 2, y))[3] == 0
                           for y in range(2, h - 2)):
                fail("%s %s: the key has transparent holes" % (s, key))
            seen.add(im.tobytes())
        if len(seen) != 4:
            fail("%s: some states look the same" % s)


def main():
    check_skin()
    check_buttons()
    for p in problems:
        print(p)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
