#!/usr/bin/python3
"""Draws the Graphite skin: Skins/Graphite/values.ini, bg.bmp and the PNGs.

A dark, flat frame: no gradients and no shadow, a 1 px outline around the
whole window group with 3 px rounded outer corners, thin 4 px borders, and
a 1 px amber line under the title bar that turns grey while another
application is active. The caption buttons are flat squares at the left end
of the title bar; the caption is set in a monospaced face at the right end.

The pieces are cut from one imaginary window group per look, drawn as a
field (see artlib.render_field), so they meet without seams. How the
program assembles them is described in make_default_skin.py; the same rules
hold here.

The inactive frame sizes equal the active ones on purpose: on a change of
look every frame keeps its place and only takes its new size, so a thinner
inactive border would leave a gap beside the middle window.

Run:  /usr/bin/python3 tools/art/make_graphite_skin.py
"""

import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

import artlib  # noqa: E402
from artlib import Canvas  # noqa: E402

OUT = os.path.join(artlib.ROOT, "Skins", "Graphite")

# --- metrics ---------------------------------------------------------------

SIDE = 4           # left and right frame width, both looks
BOTTOM = 4         # bottom frame height, both looks
TITLE = 26         # title bar height, both looks
ROLLED = 24        # rolled-up title bar, both looks
TOOLBAR = 44       # the taller of the bundled button sets (Compact is 34)
RADIUS = 3         # outer corners, at the outline's outer edge
CORNER_W = 8       # width of the title bar corner images
BOTTOM_CORNER_H = BOTTOM + 6
EDGE_TILE = 8      # height of the side edge tiles
STRIP_W = 16       # width of the horizontally uniform strips

# Resize zones, up to the frames' inner edges. Every comparison the program
# makes is strict, so -1 lets the zone start at the outermost column (the
# frames are only 4 px wide).
RESIZE_FROM = -1
CORNER_ZONE = 25   # the lowest 24 rows of the right frame resize both ways

CAPTION_BTN = 16
BTN_X0 = 5         # 4 px of title bar between the outline and the first
BTN_STEP = CAPTION_BTN + 4
BTN_ORDER = ("Close", "Min", "Max", "Roll")
BTN_Y = 5          # centred between the outline and the accent line
ROLLED_BTN_Y = 4   # centred between the outline and the lower edge

# --- looks -----------------------------------------------------------------

BODY = (30, 32, 36)              # title bar, borders and toolbar alike
ACTIVE = dict(outline=(70, 74, 83), accent=(240, 166, 58))
INACTIVE = dict(outline=(48, 50, 55), accent=(72, 75, 81))
BG_COLOR = (15, 16, 18)          # picture panel
CAPTION_COLOR = (222, 225, 230)

assert RADIUS < SIDE + 1 and RADIUS < BOTTOM + 1

CUT = artlib.FrameCut(side=SIDE, bottom=BOTTOM, title=TITLE, rolled=ROLLED,
                      corner_w=CORNER_W, bottom_corner_h=BOTTOM_CORNER_H,
                      edge_tile=EDGE_TILE, strip_w=STRIP_W)
# plain coverage: every edge of this flat art lies on the pixel grid, where
# a sharper filter would ring beside the outline and accent line
FIELD_RESAMPLE = Image.BOX


class Group:
    """An imaginary flat window group, coordinates as in make_default_skin:
    (0, 0) is the title bar's top-left corner; middle=None is a rolled-up
    title bar."""

    def __init__(self, look, width, height, middle):
        self.k = look
        self.w, self.h = width, height
        self.middle = middle  # (x, y, w, h) or None

    def __call__(self, x, y):
        k = self.k
        d, _nx, ny = artlib.rounded_rect_distance(
            x, y, 0, 0, self.w, self.h, RADIUS, RADIUS)
        if d > 0:
            return (0, 0, 0, 0)
        if d > -1:
            # the outline; a rolled-up bar has the accent as its lower edge
            if self.middle is None and ny > 0.5:
                return k["accent"] + (255,)
            return k["outline"] + (255,)
        if self.middle is not None:
            mx, my, mw, _mh = self.middle
            if my - 1 <= y < my and mx <= x < mx + mw:
                return k["accent"] + (255,)
        return BODY + (255,)


# --- toolbar background ----------------------------------------------------


def make_toolbar_bg(path):
    """One flat colour, the frame's own: the toolbar reads as part of the
    frame, and the amber line above it is the only divider. Flat also means
    a lower toolbar (which shows only the upper rows) looks the same."""
    Image.new("RGB", (STRIP_W, TOOLBAR), BODY).save(path, "BMP")


# --- caption buttons -------------------------------------------------------

BUTTON_STYLES = {  # face, glyph
    "active": ((44, 47, 53), (200, 204, 211)),
    "mouseover": ((70, 75, 85), (255, 255, 255)),
    "mouseover_close": (ACTIVE["accent"], (26, 20, 12)),
    "inactive": ((36, 38, 43), (106, 110, 118)),
}


def caption_glyph(kind):
    """Glyph mask on the 16 px grid: an 8 x 8 box from (4, 4) to (12, 12);
    straight strokes lie on whole pixels (2 px bars, 1 px sides)."""
    c = Canvas(CAPTION_BTN, CAPTION_BTN)
    if kind == "close":
        c.line([(4.5, 4.5), (11.5, 11.5)], 1.45, caps=False)
        c.line([(11.5, 4.5), (4.5, 11.5)], 1.45, caps=False)
    elif kind == "min":
        c.rect(4, 10, 12, 12)
    elif kind == "max":
        c.rect(4, 4, 12, 12)
        c.rect(5, 6, 11, 11, fill=0)
    elif kind == "roll":
        c.rect(4, 4, 12, 6)
        c.line([(4.6, 11.6), (8, 8.2), (11.4, 11.6)], 1.45, caps=False)
    return c


def caption_button(kind, style):
    face, glyph_rgb = BUTTON_STYLES[style]
    n = CAPTION_BTN
    shape = Canvas(n, n)
    shape.rect(0, 0, n, n)
    big = Image.new("RGBA", (n * artlib.SS, n * artlib.SS), (0, 0, 0, 0))
    artlib.layer(big, artlib.solid(n, n, face + (255,)), shape)
    artlib.layer(big, artlib.solid(n, n, glyph_rgb + (255,)),
                 caption_glyph(kind))
    return artlib.finish(big, n, n, shape, resample=Image.BOX)


# --- values.ini ------------------------------------------------------------

LOOK_KEYS = ("", "InActive", "RolledUp", "RolledUpInActive")


def make_values(path):
    buttons = []
    for b in BTN_ORDER:
        for look in LOOK_KEYS:
            buttons.append((look + b + "Align", 0))
    for look in LOOK_KEYS:
        y = ROLLED_BTN_Y if look.startswith("RolledUp") else BTN_Y
        for n, b in enumerate(BTN_ORDER):
            buttons.append((look + b + "X", BTN_X0 + n * BTN_STEP))
            buttons.append((look + b + "Y", y))
    # The caption sits at the right end, 2 % of the bar's width in from the
    # edge; the rectangles move it up a little so that the monospaced face,
    # which has a deep descent, looks centred on the bar's body.
    caption = []
    for look, y in (("", -2), ("InActive", -2), ("RolledUp", -4),
                    ("RolledUpInActive", -4)):
        caption += [(look + "X", 0), (look + "Y", y),
                    (look + "Width", 98), (look + "Height", 100)]
    artlib.write_ini(path, [
        ("general", [
            ("name", "Graphite"),
            ("author", "Orrelin developers"),
            ("notes", "Flat dark frame with thin borders, an amber line "
                      "under the title and square caption buttons on the "
                      "left."),
        ]),
    ] + artlib.frame_sections(CUT, RESIZE_FROM, CORNER_ZONE, BG_COLOR) + [
        ("Caption", [
            ("Text", "{edited}{name} ({index}/{count}) {zoom}%"),
            ("FontName", "DejaVu Sans Mono"), ("FontSize", 12),
            ("FontStyle", 0),
            ("HorAlign", 2), ("VerAlign", 1),
            ("ColorA", 255), ("ColorR", CAPTION_COLOR[0]),
            ("ColorG", CAPTION_COLOR[1]), ("ColorB", CAPTION_COLOR[2]),
            ("AlphaActive", 255), ("AlphaInActive", 238),
        ] + caption),
        ("Buttons", buttons),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    make_values(os.path.join(OUT, "values.ini"))
    make_toolbar_bg(os.path.join(OUT, "bg.bmp"))
    artlib.write_skin_frames(Group, (ACTIVE, INACTIVE), CUT, OUT,
                             resample=FIELD_RESAMPLE)
    artlib.write_caption_buttons(caption_button, OUT)


if __name__ == "__main__":
    main()
