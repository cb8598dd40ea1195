#!/usr/bin/python3
"""Draws the Default skin: Skins/Default/values.ini, bg.bmp and the PNGs.

The frame is a graphite window with rounded outer corners, a 1 px dark rim,
a soft highlight just inside the rim and a faint translucent shadow outside
it. All frame pieces are cut from one imaginary window group drawn as a
distance field, so the title bar corners, the side edges, the bottom corners
and the bottom strip continue into each other without seams.

How the program puts the pieces together (and so how they are cut here):
  * title bar: the two corner images keep their width and are stretched to
    the bar's height; top.png is one tile stretched to fill exactly the space
    between them. Every strip is drawn exactly as tall as its bar.
  * left/right frames: the edge image is tiled at scale 1 from the frame's
    top-left; the corner image sits on the frame's bottom edge at its own
    height, stretched to the frame's width.
  * bottom frame: bottom.png is one tile stretched to the full width.
  * toolbar: bg.bmp is one tile stretched to the toolbar's width and
    repeated downward at its own height.

Run:  /usr/bin/python3 tools/art/make_default_skin.py
"""

import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

import artlib  # noqa: E402
from artlib import Canvas, mix  # noqa: E402

OUT = os.path.join(artlib.ROOT, "Skins", "Default")

# --- metrics ---------------------------------------------------------------

SIDE = 8           # left and right frame width
BOTTOM = 8         # bottom frame height
TITLE = 32         # title bar height
ROLLED = 34        # rolled-up title bar: room for a rim and shadow below too
TOOLBAR = 44       # must equal ToolbarHeight of Buttons/Default
SHADOW = 2         # translucent shadow band outside the rim
R_TOP = 9          # radius of the upper corners (at the rim's outer edge)
R_BOTTOM = 6       # lower corners: SHADOW + R_BOTTOM must not exceed SIDE
CORNER_W = 20      # width of the title bar corner images
BOTTOM_CORNER_H = BOTTOM + 6
EDGE_TILE = 8      # height of the side edge tiles
STRIP_W = 16       # width of the horizontally uniform strips

CAPTION_BTN = 18
BTN_Y = 8
BTN_X = {"Close": -28, "Max": -50, "Min": -72, "Roll": -94}

assert SHADOW + R_BOTTOM <= SIDE

CUT = artlib.FrameCut(side=SIDE, bottom=BOTTOM, title=TITLE, rolled=ROLLED,
                      corner_w=CORNER_W, bottom_corner_h=BOTTOM_CORNER_H,
                      edge_tile=EDGE_TILE, strip_w=STRIP_W)

# --- looks -----------------------------------------------------------------

ACTIVE = dict(
    title_top=(68, 73, 82), title_bottom=(50, 54, 61), body=(50, 54, 61),
    rim=(12, 13, 16), rim_alpha=232, shadow_alpha=96,
    hl_side=7, hl_up=36, hl_down=9,
)
# The inactive look keeps the hue (the toolbar between the side frames does
# not change with the look) but drops most of the contrast.
INACTIVE = dict(
    title_top=(57, 60, 65), title_bottom=(49, 52, 57), body=(49, 52, 57),
    rim=(24, 25, 28), rim_alpha=180, shadow_alpha=52,
    hl_side=3, hl_up=14, hl_down=4,
)

BG_COLOR = (32, 33, 35)          # picture panel
CAPTION_COLOR = (226, 229, 234)


class Group:
    """An imaginary window group: frames around a middle rectangle.

    Coordinates are those of the whole group: (0, 0) is the title bar's
    top-left corner. With middle=None the group is a rolled-up title bar.
    """

    def __init__(self, look, width, height, middle):
        self.k = look
        self.w, self.h = width, height
        self.middle = middle  # (x, y, w, h) or None
        s = SHADOW
        self.box = (s, s, width - s, height - s)
        self.r_bottom = R_BOTTOM if middle else R_TOP

    def body(self, y):
        k = self.k
        if self.middle is None:
            t = (y - (SHADOW + 2)) / float(self.h - 2 * SHADOW - 4)
        elif y < TITLE:
            t = (y - (SHADOW + 2)) / float(TITLE - SHADOW - 3)
        else:
            return k["body"]
        t = min(1.0, max(0.0, t))
        return mix(k["title_top"], k["title_bottom"], t)

    def __call__(self, x, y):
        k = self.k
        d, nx, ny = artlib.rounded_rect_distance(
            x, y, *self.box, R_TOP, self.r_bottom)
        t = -d  # depth inside the rim's outer edge
        if t < 0:
            u = 1.0 + t / SHADOW
            if u <= 0:
                return (0, 0, 0, 0)
            return (0, 0, 0, k["shadow_alpha"] * u * u)
        if t < 1:
            return k["rim"] + (k["rim_alpha"],)
        base = self.body(y)
        if t < 2:
            up, down = max(0.0, -ny), max(0.0, ny)
            delta = k["hl_side"] + k["hl_up"] * up - k["hl_down"] * down
            return tuple(c + delta for c in base) + (255,)
        return tuple(base) + (255,)


# --- toolbar background ----------------------------------------------------


def make_toolbar_bg(path):
    """A vertical gradient that continues the title bar's lower colour, with
    a dark separator line above the picture panel."""
    top = ACTIVE["title_bottom"]
    bottom = (44, 47, 53)
    s = artlib.SCALE
    img = Image.new("RGB", (STRIP_W * s, TOOLBAR * s))
    px = img.load()
    for y in range(TOOLBAR * s):
        if y >= (TOOLBAR - 1) * s:
            c = (22, 23, 26)
        else:
            # the gradient's value at the row's centre, in units
            c = mix(top, bottom,
                    max(0.0, (y + 0.5) / s - 0.5) / float(TOOLBAR - 2))
        for x in range(STRIP_W * s):
            px[x, y] = tuple(artlib.clamp8(v) for v in c)
    img.save(artlib.scaled_name(path), "BMP")


# --- caption buttons -------------------------------------------------------

BUTTON_STYLES = {
    # face top, face bottom, ring (rgba), glyph
    "active": ((86, 92, 103), (70, 75, 85), (20, 22, 26, 200),
               (224, 228, 234)),
    "mouseover": ((124, 133, 148), (100, 108, 122), (22, 24, 28, 210),
                  (255, 255, 255)),
    "mouseover_close": ((236, 96, 88), (206, 62, 56), (70, 14, 12, 220),
                        (255, 255, 255)),
    "inactive": ((64, 66, 70), (58, 60, 64), (30, 31, 34, 150),
                 (136, 139, 144)),
}


def caption_glyph(kind):
    """Glyph mask for one caption button, drawn on the 18 px grid."""
    c = Canvas(CAPTION_BTN, CAPTION_BTN)
    if kind == "close":
        c.line([(6.2, 6.2), (11.8, 11.8)], 1.7)
        c.line([(11.8, 6.2), (6.2, 11.8)], 1.7)
    elif kind == "min":
        c.rrect(5, 8, 13, 10, 0.9)
    elif kind == "max":
        c.rect(5, 5, 13, 13)
        c.rect(6, 7, 12, 12, fill=0)
    elif kind == "roll":
        c.rect(5, 5, 13, 7)
        c.line([(5.9, 12.4), (9, 9.3), (12.1, 12.4)], 1.6)
    return c


def caption_button(kind, style):
    face_top, face_bottom, ring, glyph_rgb = BUTTON_STYLES[style]
    n = CAPTION_BTN
    shape = Canvas(n, n)
    shape.ellipse(0, 0, n, n)
    face = Canvas(n, n)
    face.ellipse(1, 1, n - 1, n - 1)
    big = artlib.blank(n, n)
    artlib.layer(big, artlib.solid(n, n, ring), shape)
    artlib.layer(big, artlib.vertical_gradient(
        n, n, [(0.0, face_top + (255,)), (1.0, face_bottom + (255,))]), face)
    # a soft light along the upper inside of the face
    sheen = Canvas(n, n)
    sheen.ellipse(1, 1, n - 1, n - 1)
    sheen.ellipse(1, 2, n - 1, n - 0.5, fill=0)
    artlib.layer(big, artlib.solid(n, n, (255, 255, 255, 46)), sheen)
    artlib.layer(big, artlib.solid(n, n, glyph_rgb + (255,)),
                 caption_glyph(kind))
    return artlib.finish(big, n, n, shape)


# --- values.ini ------------------------------------------------------------


def make_values(path):
    buttons = []
    for b in ("Close", "Min", "Max", "Roll"):
        for look in ("", "InActive", "RolledUp", "RolledUpInActive"):
            buttons.append((look + b + "Align", 2))
    for look in ("", "InActive", "RolledUp", "RolledUpInActive"):
        for b in ("Close", "Min", "Max", "Roll"):
            buttons.append((look + b + "X", BTN_X[b]))
            buttons.append((look + b + "Y", BTN_Y))
    artlib.write_ini(path, [
        ("general", [
            ("name", "Default"),
            ("author", "Orrelin developers"),
            ("notes", "Graphite frame with rounded corners, a soft top "
                      "highlight and round caption buttons."),
        ]),
    ] + artlib.frame_sections(CUT, resize_from=0, corner_zone=22,
                                bg_color=BG_COLOR) + [
        ("Caption", [
            ("Text", "{edited}{name} ({index}/{count}) \u2014 Orrelin"),
            ("FontName", "DejaVu Sans"), ("FontSize", 13), ("FontStyle", 1),
            ("HorAlign", 1), ("VerAlign", 1),
            ("ColorA", 255), ("ColorR", CAPTION_COLOR[0]),
            ("ColorG", CAPTION_COLOR[1]), ("ColorB", CAPTION_COLOR[2]),
            ("AlphaActive", 255), ("AlphaInActive", 240),
            ("X", 0), ("Y", 4), ("Width", 100), ("Height", 100),
            ("InActiveX", 0), ("InActiveY", 4),
            ("InActiveWidth", 100), ("InActiveHeight", 100),
            ("RolledUpX", 0), ("RolledUpY", 1),
            ("RolledUpWidth", 100), ("RolledUpHeight", 100),
            ("RolledUpInActiveX", 0), ("RolledUpInActiveY", 1),
            ("RolledUpInActiveWidth", 100), ("RolledUpInActiveHeight", 100),
        ]),
        ("Buttons", buttons),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    make_values(os.path.join(OUT, "values.ini"))
    # Each image twice: as it is, and drawn again at double density for
    # screens of two device pixels per point ("@2x" beside each name).
    for scale in (1, 2):
        artlib.set_scale(scale)
        make_toolbar_bg(os.path.join(OUT, "bg.bmp"))
        artlib.write_skin_frames(Group, (ACTIVE, INACTIVE), CUT, OUT)
        artlib.write_caption_buttons(caption_button, OUT)
    artlib.set_scale(1)


if __name__ == "__main__":
    main()
