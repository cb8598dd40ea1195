#!/usr/bin/python3
"""Draws the application icon: data/icons/orrelin.svg and the hicolor PNGs
data/icons/hicolor/NxN/apps/orrelin.png.

The icon is a dark, rounded window frame (a thicker title band on top with
an amber line under it, as in the Graphite skin) around a harbour at dusk:
a violet-to-orange sky, a low sun between two dark headlands, a sailing
boat and the sun's path on the water.

One description serves both outputs: `geometry(n)` gives the frame in
pixels of an n x n icon (snapped to whole pixels so that small sizes stay
crisp) and the scene is laid out in fractions of the picture opening. The
SVG is written from geometry(256) with the same colours, and every PNG is
drawn from the same shapes with PIL, sampled 4 x 4 per pixel. Small sizes
leave out the details that would only be noise (boat, reflections, caption
dots, amber line).

Run:  /usr/bin/python3 tools/art/make_icon.py
"""

import math
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

import artlib  # noqa: E402

OUT = os.path.join(artlib.ROOT, "data", "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256)

# --- colours ---------------------------------------------------------------

RIM = (96, 103, 116)
FRAME_TOP = (64, 69, 79)
FRAME_BOTTOM = (36, 39, 45)
AMBER = (240, 166, 58)
DOT = (136, 142, 154)
SKY = [(0.0, (34, 42, 96)), (0.55, (122, 74, 140)), (1.0, (250, 150, 84))]
GLOW = (255, 186, 110)
SUN = (255, 224, 140)
HILL = (46, 36, 74)
SEA_TOP = (58, 66, 112)
SEA_BOTTOM = (22, 28, 56)
SPARKLE = (255, 204, 120)
BOAT = (24, 24, 42)

# --- scene, in fractions of the picture opening (u right, v down) ----------

HORIZON = 0.60
SUN_C = (0.63, HORIZON)
SUN_R = 0.17          # of the opening's width
GLOW_R = 0.42
HILL_LEFT = [(0.0, HORIZON), (0.0, 0.40), (0.10, 0.34), (0.22, 0.40),
             (0.42, HORIZON)]
HILL_RIGHT = [(0.74, HORIZON), (0.87, 0.46), (1.0, 0.51), (1.0, HORIZON)]
# the sun's path: (v, half width) of each bar, bars 0.035 high
PATH = [(0.68, 0.13), (0.77, 0.09), (0.86, 0.05)]
PATH_H = 0.035
# a small sailing boat: hull and two sails
HULL = [(0.17, 0.70), (0.37, 0.70), (0.34, 0.745), (0.20, 0.745)]
SAIL = [(0.28, 0.43), (0.28, 0.685), (0.35, 0.685)]
JIB = [(0.265, 0.47), (0.265, 0.685), (0.20, 0.685)]


def geometry(n):
    """Frame of an n x n icon in pixels: outer box inset, side and bottom
    border, title band, outer and inner corner radii, amber line height."""
    o = max(1, round(n * 16 / 256.0))
    side = max(2, round(n * 18 / 256.0))
    title = max(3, round(n * 42 / 256.0))
    return dict(
        n=n, o=o, side=side, title=title,
        r_out=max(2.5, n * 40 / 256.0), r_in=max(1.0, n * 12 / 256.0),
        rim=max(1, round(n / 128.0)),
        accent=round(n * 4 / 256.0) if n >= 32 else 0,
        dots=n >= 48, boat=n >= 64, path=n >= 24,
    )


def opening(g):
    n, o = g["n"], g["o"]
    return (o + g["side"], o + g["title"], n - o - g["side"], n - o - g["side"])


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and \
                x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def gradient(stops, t):
    t = min(1.0, max(0.0, t))
    for k in range(len(stops) - 1):
        t0, c0 = stops[k]
        t1, c1 = stops[k + 1]
        if t <= t1:
            return artlib.mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


class Icon:
    """The icon as a colour field over pixel coordinates of an n x n icon."""

    def __init__(self, n):
        self.g = g = geometry(n)
        self.box = opening(g)
        x0, y0, x1, y1 = self.box
        self.ow, self.oh = x1 - x0, y1 - y0
        self.sun = (x0 + SUN_C[0] * self.ow, y0 + SUN_C[1] * self.oh)
        # a bigger sun keeps the smallest sizes readable
        self.sun_r = (SUN_R if n >= 32 else 0.23) * self.ow
        self.glow_r = GLOW_R * self.ow

    def scene(self, x, y):
        x0, y0, _x1, _y1 = self.box
        u, v = (x - x0) / self.ow, (y - y0) / self.oh
        g = self.g
        if g["boat"] and (inside_polygon(u, v, HULL) or
                          inside_polygon(u, v, SAIL) or
                          inside_polygon(u, v, JIB)):
            return BOAT
        if v < HORIZON:
            if inside_polygon(u, v, HILL_LEFT) or \
                    inside_polygon(u, v, HILL_RIGHT):
                return HILL
            d = math.hypot(x - self.sun[0], y - self.sun[1])
            if d < self.sun_r:
                return SUN
            c = gradient(SKY, v / HORIZON)
            glow = math.exp(-(d / self.glow_r) ** 2) * 0.55
            return artlib.mix(c, GLOW, glow)
        c = artlib.mix(SEA_TOP, SEA_BOTTOM, (v - HORIZON) / (1 - HORIZON))
        if g["path"]:
            su = SUN_C[0]
            for pv, half in PATH:
                if abs(v - pv) < PATH_H / 2 and abs(u - su) < half:
                    return artlib.mix(c, SPARKLE, 0.9)
        elif abs(u - SUN_C[0]) < 0.1 and abs(v - 0.75) < 0.06:
            return artlib.mix(c, SPARKLE, 0.7)
        return c

    def __call__(self, x, y):
        g = self.g
        n, o = g["n"], g["o"]
        d, _nx, _ny = artlib.rounded_rect_distance(
            x, y, o, o, n - o, n - o, g["r_out"], g["r_out"])
        if d > 0:
            return (0, 0, 0, 0)
        x0, y0, x1, y1 = self.box
        di, _nx, _ny = artlib.rounded_rect_distance(
            x, y, x0, y0, x1, y1, g["r_in"], g["r_in"])
        if di <= 0:
            return self.scene(x, y) + (255,)
        if d > -g["rim"]:
            return RIM + (255,)
        if g["accent"] and x0 <= x < x1 and y0 - g["accent"] <= y < y0:
            return AMBER + (255,)
        if g["dots"]:
            for k, (cx, cy, r) in enumerate(self.dots()):
                if math.hypot(x - cx, y - cy) < r:
                    return DOT + (255,)
        c = artlib.mix(FRAME_TOP, FRAME_BOTTOM, (y - o) / float(n - 2 * o))
        return c + (255,)

    def dots(self):
        g = self.g
        x0, y0, _x1, _y1 = self.box
        r = g["n"] * 5.5 / 256.0
        cy = (g["o"] + y0 - g["accent"]) / 2.0
        return [(x0 + r + k * 3.2 * r, cy, r) for k in range(3)]


def render_png(n):
    # sampled over the icon only: nothing lies outside it to blend with
    return artlib.render_field(Icon(n), 0, 0, n, n, pad=0,
                               resample=Image.BOX)


# --- SVG -------------------------------------------------------------------


def hexc(c):
    return "#%02x%02x%02x" % tuple(int(round(v)) for v in c)


def pts(poly, box):
    x0, y0, x1, y1 = box
    return " ".join("%g,%g" % (round(x0 + u * (x1 - x0), 2),
                               round(y0 + v * (y1 - y0), 2)) for u, v in poly)


def write_svg(path):
    icon = Icon(256)
    g = icon.g
    n, o = g["n"], g["o"]
    x0, y0, x1, y1 = box = icon.box
    ow, oh = x1 - x0, y1 - y0
    hy = y0 + HORIZON * oh
    sx, sy = icon.sun
    sky_stops = "\n".join(
        '      <stop offset="%g" stop-color="%s"/>' % (t, hexc(c))
        for t, c in SKY)
    path_bars = "\n".join(
        '    <rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (
            round(x0 + (SUN_C[0] - half) * ow, 2),
            round(y0 + (pv - PATH_H / 2) * oh, 2),
            round(2 * half * ow, 2), round(PATH_H * oh, 2),
            hexc(artlib.mix(artlib.mix(SEA_TOP, SEA_BOTTOM,
                                       (pv - HORIZON) / (1 - HORIZON)),
                            SPARKLE, 0.9)))
        for pv, half in PATH)
    dots = "\n".join('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (
        round(cx, 2), round(cy, 2), round(r, 2), hexc(DOT))
        for cx, cy, r in icon.dots())
    rim = g["rim"]
    svg = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Orrelin application icon. Drawn by tools/art/make_icon.py, which also
     draws the PNG sizes from the same shapes. -->
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="frame" x1="0" y1="{o}" x2="0" y2="{n - o}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hexc(FRAME_TOP)}"/>
      <stop offset="1" stop-color="{hexc(FRAME_BOTTOM)}"/>
    </linearGradient>
    <linearGradient id="sky" x1="0" y1="{y0}" x2="0" y2="{hy:g}" gradientUnits="userSpaceOnUse">
{sky_stops}
    </linearGradient>
    <radialGradient id="glow" cx="{sx:g}" cy="{sy:g}" r="{2 * icon.glow_r:g}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hexc(GLOW)}" stop-opacity="0.55"/>
      <stop offset="0.25" stop-color="{hexc(GLOW)}" stop-opacity="0.43"/>
      <stop offset="0.5" stop-color="{hexc(GLOW)}" stop-opacity="0.2"/>
      <stop offset="0.75" stop-color="{hexc(GLOW)}" stop-opacity="0.06"/>
      <stop offset="1" stop-color="{hexc(GLOW)}" stop-opacity="0"/>
    </radialGradient>
    <linearGradient id="sea" x1="0" y1="{hy:g}" x2="0" y2="{y1}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hexc(SEA_TOP)}"/>
      <stop offset="1" stop-color="{hexc(SEA_BOTTOM)}"/>
    </linearGradient>
    <clipPath id="picture">
      <rect x="{x0}" y="{y0}" width="{ow}" height="{oh}" rx="{g['r_in']:g}"/>
    </clipPath>
  </defs>
  <rect x="{o}" y="{o}" width="{n - 2 * o}" height="{n - 2 * o}" rx="{g['r_out']:g}" fill="{hexc(RIM)}"/>
  <rect x="{o + rim}" y="{o + rim}" width="{n - 2 * o - 2 * rim}" height="{n - 2 * o - 2 * rim}" rx="{g['r_out'] - rim:g}" fill="url(#frame)"/>
  <rect x="{x0}" y="{y0 - g['accent']}" width="{ow}" height="{g['accent']}" fill="{hexc(AMBER)}"/>
{dots}
  <g clip-path="url(#picture)">
    <rect x="{x0}" y="{y0}" width="{ow}" height="{hy - y0:g}" fill="url(#sky)"/>
    <rect x="{x0}" y="{y0}" width="{ow}" height="{hy - y0:g}" fill="url(#glow)"/>
    <circle cx="{sx:g}" cy="{sy:g}" r="{icon.sun_r:g}" fill="{hexc(SUN)}"/>
    <polygon points="{pts(HILL_LEFT, box)}" fill="{hexc(HILL)}"/>
    <polygon points="{pts(HILL_RIGHT, box)}" fill="{hexc(HILL)}"/>
    <rect x="{x0}" y="{hy:g}" width="{ow}" height="{y1 - hy:g}" fill="url(#sea)"/>
{path_bars}
    <polygon points="{pts(SAIL, box)}" fill="{hexc(BOAT)}"/>
    <polygon points="{pts(JIB, box)}" fill="{hexc(BOAT)}"/>
    <polygon points="{pts(HULL, box)}" fill="{hexc(BOAT)}"/>
  </g>
</svg>
"""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(svg)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_svg(os.path.join(OUT, "orrelin.svg"))
    for n in SIZES:
        folder = os.path.join(OUT, "hicolor", "%dx%d" % (n, n), "apps")
        os.makedirs(folder, exist_ok=True)
        render_png(n).save(os.path.join(folder, "orrelin.png"), "PNG",
                           optimize=True)


if __name__ == "__main__":
    main()
