#!/usr/bin/python3
"""Draws the Compact toolbar button set: Buttons/Compact/values.ini and PNGs.

The same fourteen actions as the Default set, in the same order and groups,
on a lower toolbar: 24 x 24 flat keys with thin monochrome line glyphs.
The key is a rounded square of translucent white, so it takes the colour of
whatever toolbar background the skin paints under it; it is barely there in
the normal state (the whole key still answers the mouse: the program
hit-tests on alpha != 0), brighter under the mouse, tinted amber with an
amber glyph when selected and dimmed while the application is inactive.
Pixels outside the key have alpha exactly 0.

Run:  /usr/bin/python3 tools/art/make_compact_buttons.py
"""

import math
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

import artlib  # noqa: E402
from artlib import Canvas  # noqa: E402

OUT = os.path.join(artlib.ROOT, "Buttons", "Compact")

TOOLBAR = 34   # every bundled skin's bg.bmp is at least this tall
SIZE = 24      # button image and rectangle
KEY_RADIUS = 4
START_X = 6
STROKE = 1.5
# order, groups and gaps: artlib.BUTTON_GROUPS, shared with the Default set

AMBER = (246, 178, 82)
# key fill, glyph (RGBA)
STATES = {
    "normal": ((255, 255, 255, 12), (208, 212, 219, 255)),
    "mouseover": ((255, 255, 255, 40), (255, 255, 255, 255)),
    "selected": (AMBER + (34,), AMBER + (255,)),
    "inactive": ((255, 255, 255, 6), (116, 120, 127, 255)),
}


# --- glyphs ----------------------------------------------------------------
# Drawn on the 24 px grid inside the box (5, 5)-(19, 19). A 1.5 px stroke
# centred on a .75 coordinate covers one whole pixel and half of the next,
# which keeps the straight parts as crisp as a stroke of that weight can be.


def g_open(c):
    c.line([(5.75, 17.25), (5.75, 6.75), (9.75, 6.75), (11.25, 8.75),
            (18.25, 8.75), (18.25, 17.25), (5.75, 17.25)], STROKE)
    c.line([(5.75, 11.25), (18.25, 11.25)], STROKE)


def g_prev(c):
    c.line([(6.5, 12), (17.5, 12)], STROKE)
    c.line([(10.75, 7.75), (6.5, 12), (10.75, 16.25)], STROKE)


g_next = artlib.mirrored(g_prev)


def g_slideshow(c):
    # a picture with a play mark on it, as in the Default set
    c.line([(5.75, 6.75), (18.25, 6.75), (18.25, 17.25), (5.75, 17.25),
            (5.75, 6.75)], STROKE)
    c.polygon([(10.25, 9.25), (10.25, 14.75), (14.75, 12)])


def _lens(c):
    c.arc(10.5, 10.5, 5.25, 0, 360, STROKE, caps=False, steps=160)
    c.line([(14.6, 14.6), (18.3, 18.3)], 2.2)


def g_zoomin(c):
    # 1 px arms on whole pixels: a thicker cross fills the small lens
    _lens(c)
    c.rect(8, 10, 13, 11)
    c.rect(10, 8, 11, 13)


def g_zoomout(c):
    _lens(c)
    c.rect(8, 10, 13, 11)


def g_zoomactual(c):
    for x in (8, 16):
        c.rect(x, 7, x + 1.5, 17)
        c.line([(x + 0.2, 7.6), (x - 1.8, 9.4)], STROKE, caps=False)
    c.rect(11.25, 9.5, 12.75, 11)
    c.rect(11.25, 13.5, 12.75, 15)


def g_movemode(c):
    # four arrows out of the centre: pan the picture
    c.line([(12, 6.8), (12, 17.2)], STROKE, caps=False)
    c.line([(6.8, 12), (17.2, 12)], STROKE, caps=False)
    for ang in (0, 90, 180, 270):
        a = math.radians(ang)
        tx, ty = 12 + 7 * math.cos(a), 12 + 7 * math.sin(a)
        c.polygon(artlib.arrow_head(tx, ty, ang, 3.2, 2.6))


def g_selectmode(c):
    # a dashed marquee; 1.5 px dashes, corners always drawn
    x0, y0, x1, y1 = 5.5, 6.5, 18.5, 17.5
    w = STROKE
    for a, b in ((x0, x0 + 3), (x0 + 5, x1 - 5), (x1 - 3, x1)):
        c.rect(a, y0, b, y0 + w)
        c.rect(a, y1 - w, b, y1)
    for a, b in ((y0, y0 + 3), (y0 + 4.75, y1 - 4.75), (y1 - 3, y1)):
        c.rect(x0, a, x0 + w, b)
        c.rect(x1 - w, a, x1, b)


def _rotate_left(c):
    cx, cy, r = 12.5, 12.5, 5.25
    c.arc(cx, cy, r, -90, 180, STROKE, steps=120)
    c.polygon(artlib.arrow_head(cx - 4.6, cy - r, 180, 4.0, 2.9))


def g_rotate90left(c):
    _rotate_left(c)


g_rotate90right = artlib.mirrored(_rotate_left)


def g_rotate180right(c):
    cx, cy, r = 12, 12.5, 5.5
    c.arc(cx, cy, r, 180, 360, STROKE, steps=120)
    c.line([(cx - r, cy), (cx - r, cy + 4)], STROKE)
    c.line([(cx + r, cy), (cx + r, cy + 1.5)], STROKE, caps=False)
    c.polygon(artlib.arrow_head(cx + r, cy + 5.2, 90, 4.0, 2.9))


def g_mirrorx(c):
    for y in (5, 8.5, 12, 15.5):
        c.rect(11.25, y, 12.75, y + 2.25)
    c.polygon([(9.6, 7.5), (9.6, 16.5), (4.6, 12)])
    c.line([(14.9, 8.2), (14.9, 15.8), (19.0, 12), (14.9, 8.2)], 1.3)


g_mirrory = artlib.transposed(g_mirrorx)


# every action draws with the g_ function of its name
GLYPHS = {action: globals()["g_" + action]
          for group in artlib.BUTTON_GROUPS for action in group}


# --- keys ------------------------------------------------------------------


def key_image(action, state):
    fill, glyph_rgba = STATES[state]
    n = SIZE
    shape = Canvas(n, n)
    shape.rrect(0, 0, n, n, KEY_RADIUS)
    big = Image.new("RGBA", (n * artlib.SS, n * artlib.SS), (0, 0, 0, 0))
    artlib.layer(big, artlib.solid(n, n, fill), shape)
    glyph = Canvas(n, n)
    GLYPHS[action](glyph)
    # the glyph replaces the key fill under it rather than sitting on top of
    # it, so its colour is exactly the state's colour on any background
    hole = Image.new("RGBA", big.size, (0, 0, 0, 0))
    big.paste(hole, (0, 0), glyph.img)
    artlib.layer(big, artlib.solid(n, n, glyph_rgba), glyph)
    return artlib.finish(big, n, n, shape, resample=Image.BOX)


def main():
    artlib.write_button_set(OUT, key_image, TOOLBAR, SIZE, START_X)


if __name__ == "__main__":
    main()
