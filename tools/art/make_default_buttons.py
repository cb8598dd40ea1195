#!/usr/bin/python3
"""Draws the Default toolbar button set: Buttons/Default/values.ini and PNGs.

Every button is a 32 x 32 image: a rounded-square key with a line glyph.
The key is faint in the normal state (so the whole key, not only the glyph,
answers the mouse: the program hit-tests on alpha != 0), lit under the mouse,
sunk with a blue accent when selected and dimmed while the application is
inactive. Pixels outside the key have alpha exactly 0.

Run:  /usr/bin/python3 tools/art/make_default_buttons.py
"""

import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

import artlib  # noqa: E402
from artlib import Canvas  # noqa: E402

OUT = os.path.join(artlib.ROOT, "Buttons", "Default")

TOOLBAR = 44   # the Default skin's bg.bmp is exactly this tall
SIZE = 32      # button image and rectangle
KEY_INSET = 1  # the key is 30 x 30 inside the image
KEY_RADIUS = 7
START_X = 8
STROKE = 2.0
# order, groups and gaps: artlib.BUTTON_GROUPS, shared with the Compact set

# key fill top, key fill bottom, border, glyph (all RGBA)
STATES = {
    "normal": ((255, 255, 255, 20), (255, 255, 255, 10),
               (255, 255, 255, 26), (220, 224, 230, 255)),
    "mouseover": ((255, 255, 255, 62), (255, 255, 255, 38),
                  (255, 255, 255, 84), (255, 255, 255, 255)),
    "selected": ((10, 12, 16, 150), (24, 27, 32, 130),
                 (96, 156, 236, 235), (150, 198, 255, 255)),
    "inactive": ((255, 255, 255, 9), (255, 255, 255, 6),
                 (255, 255, 255, 13), (128, 132, 138, 255)),
}


# --- glyphs ----------------------------------------------------------------
# All drawn on the 32 px grid. Straight strokes of width 2 are centred on
# whole pixel coordinates so that they cover exactly two pixel rows/columns.


def g_open(c):
    c.line([(9, 22), (9, 10), (14, 10), (16, 12), (23, 12), (23, 22),
            (9, 22)], STROKE)
    c.line([(9, 15), (23, 15)], STROKE)


def g_prev(c):
    c.line([(10.5, 16), (22, 16)], STROKE)
    c.line([(15.5, 11), (10.5, 16), (15.5, 21)], STROKE)


def g_next(c):
    c.line([(10, 16), (21.5, 16)], STROKE)
    c.line([(16.5, 11), (21.5, 16), (16.5, 21)], STROKE)


def g_slideshow(c):
    # a picture with a play mark on it: the pictures go on by themselves
    c.line([(8, 10), (24, 10), (24, 22), (8, 22), (8, 10)], STROKE)
    c.polygon([(14, 12.5), (14, 19.5), (19.5, 16)])


def _lens(c):
    c.arc(14, 14, 6, 0, 360, STROKE, caps=False, steps=180)
    c.line([(18.6, 18.6), (23, 23)], 3.0)


def g_zoomin(c):
    _lens(c)
    c.line([(11.5, 14), (16.5, 14)], STROKE)
    c.line([(14, 11.5), (14, 16.5)], STROKE)


def g_zoomout(c):
    _lens(c)
    c.line([(11.5, 14), (16.5, 14)], STROKE)


def g_zoomactual(c):
    for x in (11, 21):
        c.rect(x - 1, 10, x + 1, 22)
        c.line([(x - 3.2, 12.6), (x - 0.4, 10.6)], 1.9)
    c.disc(16, 13.5, 1.3)
    c.disc(16, 19.5, 1.3)


def g_movemode(c):
    # an open hand, palm toward the viewer
    fingers = [(11.9, 11.5), (15.3, 9.0), (18.7, 9.8), (22.1, 12.6)]
    for x, top in fingers:
        c.line([(x, top), (x, 19)], 2.3)
    c.polygon([(10.7, 17), (23.3, 17), (23.3, 20.5), (21, 24.5),
               (13.5, 24.5), (10.7, 21)])
    c.line([(12.5, 21), (8.4, 16.4)], 2.6)
    c.disc(12.2, 21.8, 2.0)


def g_selectmode(c):
    x0, y0, x1, y1 = 8, 9, 24, 23   # outer edge of a 2 px dashed frame
    w = 2
    for a, b in ((x0, x0 + 4), (x0 + 6, x1 - 6), (x1 - 4, x1)):
        c.rect(a, y0, b, y0 + w)
        c.rect(a, y1 - w, b, y1)
    for a, b in ((y0, y0 + 4), (y0 + 6, y1 - 6), (y1 - 4, y1)):
        c.rect(x0, a, x0 + w, b)
        c.rect(x1 - w, a, x1, b)


def _rotate_left(c):
    cx, cy, r = 16.5, 16.5, 6.5
    c.arc(cx, cy, r, -90, 180, STROKE, steps=120)
    c.polygon(artlib.arrow_head(cx - 5.2, cy - r, 180, 5.0, 3.6))


def g_rotate90left(c):
    _rotate_left(c)


g_rotate90right = artlib.mirrored(_rotate_left)


def g_rotate180right(c):
    cx, cy, r = 16, 17, 7
    c.arc(cx, cy, r, 180, 360, STROKE, steps=120)
    c.line([(cx - r, cy), (cx - r, cy + 5)], STROKE)
    c.polygon(artlib.arrow_head(cx + r, cy + 6.2, 90, 5.0, 3.6))
    c.rect(cx + r - 1, cy, cx + r + 1, cy + 2)


def g_mirrorx(c):
    for y in range(7, 26, 4):
        c.rect(15, y, 17, y + 2)
    c.polygon([(13, 9), (13, 23), (6, 16)])
    c.line([(19.8, 9.9), (19.8, 22.1), (25.2, 16), (19.8, 9.9)], 1.6)


g_mirrory = artlib.transposed(g_mirrorx)


# every action draws with the g_ function of its name
GLYPHS = {action: globals()["g_" + action]
          for group in artlib.BUTTON_GROUPS for action in group}


# --- keys ------------------------------------------------------------------


def key_image(action, state):
    fill_top, fill_bottom, border, glyph_rgba = STATES[state]
    n, i = SIZE, KEY_INSET
    shape = Canvas(n, n)
    shape.rrect(i, i, n - i, n - i, KEY_RADIUS)
    inner = Canvas(n, n)
    inner.rrect(i + 1, i + 1, n - i - 1, n - i - 1, KEY_RADIUS - 1)
    big = artlib.blank(n, n)
    artlib.layer(big, artlib.solid(n, n, border), shape)
    # the border ring is the shape minus its inside: clear the inside first
    hole = Image.new("RGBA", big.size, (0, 0, 0, 0))
    big.paste(hole, (0, 0), inner.img)
    artlib.layer(big, artlib.vertical_gradient(
        n, n, [(0.0, fill_top), (1.0, fill_bottom)]), inner)
    if state == "selected":
        # a sunk key: a little shade along its upper inside edge
        shade = Canvas(n, n)
        shade.rrect(i + 1, i + 1, n - i - 1, n - i - 1, KEY_RADIUS - 1)
        shade.rrect(i + 1, i + 3, n - i - 1, n - i + 1, KEY_RADIUS - 1, fill=0)
        artlib.layer(big, artlib.solid(n, n, (0, 0, 0, 70)), shade)
    elif state in ("normal", "mouseover"):
        # a hairline of light along the upper inside edge
        sheen = Canvas(n, n)
        sheen.rrect(i + 1, i + 1, n - i - 1, n - i - 1, KEY_RADIUS - 1)
        sheen.rrect(i + 1, i + 2, n - i - 1, n - i + 1, KEY_RADIUS - 1, fill=0)
        a = 30 if state == "normal" else 60
        artlib.layer(big, artlib.solid(n, n, (255, 255, 255, a)), sheen)
    glyph = Canvas(n, n)
    GLYPHS[action](glyph)
    if state != "inactive":
        # a faint drop shadow keeps the glyph crisp on the lit key
        drop = Image.new("L", glyph.img.size, 0)
        drop.paste(glyph.img, (0, artlib.samples(1)))
        artlib.layer(big, artlib.solid(n, n, (0, 0, 0, 60)), drop)
    artlib.layer(big, artlib.solid(n, n, glyph_rgba), glyph)
    return artlib.finish(big, n, n, shape)


def main():
    # The keys as they are, then drawn again at double density ("@2x"); the
    # description names the 1x files and is the same both times.
    for scale in (1, 2):
        artlib.set_scale(scale)
        artlib.write_button_set(OUT, key_image, TOOLBAR, SIZE, START_X)
    artlib.set_scale(1)


if __name__ == "__main__":
    main()
