#!/usr/bin/python3
"""Draw Orrelin's sample pictures into samples/.

Every picture is procedural and drawn from scratch with Pillow only; the
random generators are seeded, so running this again gives the same pictures
(for the same Pillow/libjpeg build).

    /usr/bin/python3 tools/samples/make_samples.py            # all pictures
    /usr/bin/python3 tools/samples/make_samples.py harbour    # just one

Pictures:
    harbour-dusk.jpg  2400x1500 JPEG, the picture the viewer opens by default
    meadow.png        1200x800 RGB PNG
    lantern.png       800x800 RGBA PNG with soft alpha
    tiles.gif         640x480 palette GIF
    dunes.tiff        1000x667 LZW TIFF
"""

import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageMath

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "samples"))


# ---------------------------------------------------------------------------
# Small float-image toolkit on top of Pillow's "F" mode.
# ---------------------------------------------------------------------------

def fx(expr, **images):
    """Evaluate an expression over float images (and plain numbers)."""
    return ImageMath.eval(expr, **images)


def coord_x(w, h):
    row = Image.frombytes("F", (w, 1), struct.pack("=%df" % w, *range(w)))
    return row.resize((w, h), Image.NEAREST)


def coord_y(w, h):
    col = Image.frombytes("F", (1, h), struct.pack("=%df" % h, *range(h)))
    return col.resize((w, h), Image.NEAREST)


def column(w, h, fn):
    """Float image whose every row y holds fn(y)."""
    col = Image.frombytes("F", (1, h), struct.pack("=%df" % h, *[fn(y) for y in range(h)]))
    return col.resize((w, h), Image.NEAREST)


def row_image(w, h, fn):
    """Float image whose every column x holds fn(x)."""
    row = Image.frombytes("F", (w, 1), struct.pack("=%df" % w, *[fn(x) for x in range(w)]))
    return row.resize((w, h), Image.NEAREST)


def uniform(rng, w, h):
    """Uniform noise in [0, 1) as a float image."""
    return fx("a / 256.0", a=Image.frombytes("L", (w, h), rng.randbytes(w * h)).convert("F"))


def value_noise(rng, w, h, cells_x, cells_y):
    """Smooth noise in [0, 255]: a random lattice upscaled bicubically."""
    gw, gh = cells_x + 4, cells_y + 4
    lattice = Image.frombytes("L", (gw, gh), rng.randbytes(gw * gh)).convert("F")
    bw, bh = int(round(w * gw / cells_x)), int(round(h * gh / cells_y))
    big = lattice.resize((bw, bh), Image.BICUBIC)
    ox, oy = (bw - w) // 2, (bh - h) // 2
    return big.crop((ox, oy, ox + w, oy + h))


def fbm(rng, w, h, cells_x, cells_y, octaves=5, gain=0.5, lacunarity=2.0):
    """Fractal noise in roughly [0, 1], mean 0.5."""
    total = None
    amp, norm = 1.0, 0.0
    cx, cy = float(cells_x), float(cells_y)
    for _ in range(octaves):
        n = value_noise(rng, w, h, max(1, int(round(cx))), max(1, int(round(cy))))
        total = fx("n * a", n=n, a=amp) if total is None else fx("t + n * a", t=total, n=n, a=amp)
        norm += amp
        amp *= gain
        cx *= lacunarity
        cy *= lacunarity
    return fx("t / k", t=total, k=norm * 255.0)


def to_l(f, rng):
    """Float image in 0..255 to 8 bits, dithered so smooth ramps do not band."""
    w, h = f.size
    return fx("f + n", f=f, n=uniform(rng, w, h)).convert("L")


def to_rgb(channels, rng):
    return Image.merge("RGB", [to_l(c, rng) for c in channels])


def split_f(img):
    return [c.convert("F") for c in img.split()]


def mix_f(a, b, m):
    """a*(1-m) + b*m for float images (m in 0..1)."""
    return fx("a + (b - a) * m", a=a, b=b, m=m)


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp3(c0, c1, t):
    return tuple(lerp(a, b, t) for a, b in zip(c0, c1))


def gradient_at(stops, t):
    """Colour at t from a sorted list of (t, (r, g, b)) stops, smooth between stops."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0)
            u = u * u * (3 - 2 * u)
            return lerp3(c0, c1, u)
    return stops[-1][1]


def aa_mask(size, draw_fn, ss=4):
    """Antialiased mask: draw at ss times the size, then box-filter down.

    draw_fn(draw, s) gets an ImageDraw on the big mask and s(v) scaling a
    coordinate (or a list of points) to the big canvas.
    """
    w, h = size
    big = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(big)

    def s(v):
        if isinstance(v, (list, tuple)):
            if v and isinstance(v[0], (list, tuple)):
                return [(p[0] * ss, p[1] * ss) for p in v]
            return [c * ss for c in v]
        return v * ss

    draw_fn(d, s)
    return big.reduce(ss)


def paint(base, colour, mask, opacity=1.0):
    """Paint a flat colour (or an RGB image) over base through mask."""
    if opacity < 1.0:
        mask = mask.point(lambda v: int(v * opacity + 0.5))
    layer = colour if isinstance(colour, Image.Image) else Image.new("RGB", base.size, colour)
    return Image.composite(layer, base, mask)


def add_light(base, colour, mask):
    """Additive light: base + colour * mask."""
    r, g, b = colour
    glow = Image.merge("RGB", [mask.point(lambda v, c=c: int(v * c / 255.0 + 0.5)) for c in (r, g, b)])
    return ImageChops.add(base, glow)


def screen_light(base, colour, mask):
    r, g, b = colour
    glow = Image.merge("RGB", [mask.point(lambda v, c=c: int(v * c / 255.0 + 0.5)) for c in (r, g, b)])
    return ImageChops.screen(base, glow)


def grain(img, rng, amount=2.0, colour_amount=0.6):
    """Fine film grain: mostly luminance, a little colour; also dithers."""
    w, h = img.size
    lum = fx("(a + b - 1.0) * k", a=uniform(rng, w, h), b=uniform(rng, w, h), k=amount)
    chans = []
    for c in img.split():
        n = fx("(a - 0.5) * k", a=uniform(rng, w, h), k=colour_amount * 2)
        chans.append(fx("c + l + n + 0.5", c=c.convert("F"), l=lum, n=n).convert("L"))
    return Image.merge("RGB", chans)


def noise_1d(rng, period, octaves=4, gain=0.5):
    """1-D fractal value noise f(x) in about [-1, 1]."""
    tables = [[rng.uniform(-1, 1) for _ in range(1024)] for _ in range(octaves)]

    def f(x):
        s, amp, norm, p = 0.0, 1.0, 0.0, float(period)
        for t in tables:
            u = x / p
            i = math.floor(u)
            fr = u - i
            wgt = fr * fr * (3 - 2 * fr)
            s += amp * (t[i % 1024] * (1 - wgt) + t[(i + 1) % 1024] * wgt)
            norm += amp
            amp *= gain
            p /= 2.0
        return s / norm

    return f


# ---------------------------------------------------------------------------
# harbour-dusk.jpg
# ---------------------------------------------------------------------------

HW, HH = 2400, 1500
HY = 940            # horizon row
FOCAL = 1400.0      # focal length in pixels
CAM_H = 2.6         # eye height above the water, metres
HCX = HW / 2.0
SUN = (1262.0, 902.0, 40.0)   # x, y, radius


def proj(X, Y, Z):
    return (HCX + X / Z * FOCAL, HY + (CAM_H - Y) / Z * FOCAL)


def proj_mirror(X, Y, Z):
    return proj(X, -Y, Z)


def sky_layer(rng):
    W, H = HW, HH
    X, Y = coord_x(W, H), coord_y(W, H)
    stops = [
        (0.00, (20, 22, 58)),
        (0.28, (52, 42, 98)),
        (0.52, (118, 64, 116)),
        (0.72, (200, 102, 108)),
        (0.86, (240, 148, 102)),
        (0.95, (252, 182, 118)),
        (1.00, (255, 204, 140)),
    ]
    cols = [gradient_at(stops, min(1.0, y / HY)) for y in range(H)]
    R, G, B = (column(W, H, lambda y, i=i: cols[y][i]) for i in range(3))

    sx, sy, _ = SUN
    d2 = fx("(x - sx) * (x - sx) + (y - sy) * (y - sy) * 3.2", x=X, y=Y, sx=sx, sy=sy)
    broad = fx("1.0 / (1.0 + d / 260000.0)", d=d2)
    tight = fx("1.0 / ((1.0 + d / 9000.0) * (1.0 + d / 9000.0))", d=d2)
    R = fx("r + b * 50 + t * 80", r=R, b=broad, t=tight)
    G = fx("g + b * 32 + t * 72", g=G, b=broad, t=tight)
    B = fx("c + b * 8 + t * 34", c=B, b=broad, t=tight)

    # Clouds: stretched fractal noise, thresholded per row into two bands.
    base = fbm(rng, W, H, 4, 22, octaves=6, gain=0.52)

    def threshold(y):
        high = math.exp(-((y - 390) / 150.0) ** 2)
        low = math.exp(-((y - 835) / 55.0) ** 2)
        wisp = math.exp(-((y - 180) / 90.0) ** 2)
        return 0.70 - 0.22 * high - 0.19 * low - 0.12 * wisp

    T = column(W, H, threshold)
    D = fx("min(max((n - t) * 5.5, 0.0), 1.0)", n=base, t=T)
    below = ImageChops.offset(D, 0, -14)
    above = ImageChops.offset(D, 0, 10)
    rim = fx("min(max((d - b) * 2.2, 0.0), 1.0)", d=D, b=below)
    top = fx("min(max((d - a) * 1.5, 0.0), 1.0)", d=D, a=above)

    body_stops = [(0.0, (58, 48, 96)), (0.45, (104, 66, 118)), (0.8, (150, 80, 112)), (1.0, (176, 98, 108))]
    rim_stops = [(0.0, (206, 122, 160)), (0.5, (250, 150, 140)), (0.85, (255, 186, 140)), (1.0, (255, 226, 176))]
    bc = [gradient_at(body_stops, min(1.0, y / HY)) for y in range(H)]
    rc = [gradient_at(rim_stops, min(1.0, y / HY)) for y in range(H)]
    out = []
    for i, ch in enumerate((R, G, B)):
        body = column(W, H, lambda y, i=i: bc[y][i])
        rimc = column(W, H, lambda y, i=i: rc[y][i])
        lit = fx("min(r * (0.55 + 1.2 * b), 1.0)", r=rim, b=broad)
        col = fx("body + (rimc - body) * lit - top * 18", body=body, rimc=rimc, lit=lit, top=top)
        out.append(fx("ch + (col - ch) * d * 0.94", ch=ch, col=col, d=D))
    sky = to_rgb(out, rng)

    # Stars in the darker top of the sky, hidden by clouds.
    stars = Image.new("L", (W, H), 0)
    sd = ImageDraw.Draw(stars)
    for _ in range(260):
        x, y = rng.uniform(0, W), rng.uniform(0, 420) ** 1.0
        v = rng.uniform(0.25, 1.0) ** 2 * (1 - y / 440.0)
        if rng.random() < 0.08:
            sd.ellipse((x - 1.2, y - 1.2, x + 1.2, y + 1.2), fill=int(230 * v))
        else:
            sd.point((x, y), fill=int(255 * v))
    clear = to_l(fx("(1.0 - d) * 255.0", d=D), rng)
    stars = ImageChops.multiply(stars.filter(ImageFilter.GaussianBlur(0.5)).point(lambda v: min(255, v * 2)), clear)
    sky = add_light(sky, (255, 246, 226), stars)

    # The sun: a soft disc, a thin cloud bar across it.  The water mirrors
    # the sky without the disc; the sun itself shows there as glitter.
    halo = to_l(fx("tight * 255.0", tight=tight), rng)
    plain = screen_light(sky, (255, 170, 110), halo.point(lambda v: int(v * 0.35)))
    sunmask = aa_mask((W, H), lambda d, s: d.ellipse(s((sx - SUN[2], sy - SUN[2], sx + SUN[2], sy + SUN[2])), fill=255))
    core = to_l(fx("min(max(255.0 - d / 16.0, 0.0), 255.0)", d=d2), rng)
    sky = paint(sky, (255, 232, 186), sunmask)
    sky = paint(sky, (255, 252, 238), ImageChops.multiply(sunmask, core))
    bar = aa_mask((W, H), lambda d, s: [
        d.ellipse(s((sx - 170, sy + 1, sx + 110, sy + 11)), fill=190),
        d.ellipse(s((sx - 40, sy + 15, sx + 210, sy + 22)), fill=150),
        d.ellipse(s((sx - 260, sy - 26, sx - 30, sy - 21)), fill=120),
    ])
    bar = bar.filter(ImageFilter.GaussianBlur(2.0))
    sky = paint(sky, (232, 126, 100), bar, 0.75)
    sky = screen_light(sky, (255, 170, 110), halo.point(lambda v: int(v * 0.35)))
    return sky, plain


def vertical_tint(size, top, bottom, y0, y1, rng):
    """RGB image graded from colour top at row y0 to bottom at row y1."""
    w, h = size
    chans = []
    for i in range(3):
        a, b = top[i], bottom[i]
        chans.append(column(w, h, lambda y, a=a, b=b: lerp(a, b, smoothstep(y0, y1, y))))
    return to_rgb(chans, rng)


def ridge_polygon(fn, x0, x1, bottom, step=2.0):
    pts = [(x0, bottom)]
    x = x0
    while x <= x1:
        pts.append((x, fn(x)))
        x += step
    pts.append((x1, fn(x1)))
    pts.append((x1, bottom))
    return pts


def land_layers(img, rng):
    W, H = img.size
    shore = HY + 9

    # Far hills on the left, fading into the haze over the sea.
    far_n = noise_1d(rng, 420, 5)

    def far(x):
        hump = 0.62 * math.exp(-((x - 330) / 420.0) ** 2) + 0.42 * math.exp(-((x - 820) / 260.0) ** 2)
        fall = smoothstep(720, 1190, x)
        return HY - (250 * hump + 40 + 30 * far_n(x)) * (1 - fall) + 6 * fall

    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(far, 0, 1200, shore)), fill=255))
    img = paint(img, vertical_tint((W, H), (150, 86, 124), (214, 132, 118), 640, shore, rng), m)

    # Low far hills on the right, behind the headland.
    rfar_n = noise_1d(rng, 300, 4)

    def rfar(x):
        rise = smoothstep(1700, 2050, x)
        return HY + 6 - rise * (62 + 22 * rfar_n(x))

    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(rfar, 1650, W, shore)), fill=255))
    img = paint(img, vertical_tint((W, H), (160, 92, 118), (220, 138, 118), 860, shore, rng), m)

    # Middle hills on the left where the town is.
    mid_n = noise_1d(rng, 260, 5)

    def mid(x):
        return HY - (150 * (1 - smoothstep(80, 1120, x)) ** 1.3 + 18 + 16 * mid_n(x)) + 24 * smoothstep(980, 1170, x)

    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(mid, 0, 1180, shore)), fill=255))
    img = paint(img, vertical_tint((W, H), (92, 58, 98), (124, 80, 108), 780, shore, rng), m)
    # Trees along the middle ridge: small rounded crowns.
    trees = Image.new("L", (W * 3, H * 3), 0)
    td = ImageDraw.Draw(trees)
    x = 4.0
    while x < 1100:
        r = rng.uniform(4, 9) * (1.0 - 0.4 * x / 1100)
        y = mid(x) + r * 0.5
        td.ellipse(((x - r) * 3, (y - r * 1.3) * 3, (x + r) * 3, (y + r) * 3), fill=255)
        x += rng.uniform(3, 9)
    img = paint(img, (88, 56, 96), trees.reduce(3))

    img, lights, shore_lights = town(img, rng, mid, shore)
    img, lighthouse = headland(img, rng, shore)
    return img, {"lights": lights, "shore_lights": shore_lights, "lighthouse": lighthouse}


def town(img, rng, ridge, shore):
    W, H = img.size
    walls = [(128, 90, 110), (112, 84, 118), (138, 98, 102), (104, 80, 106), (146, 106, 112), (120, 96, 120)]
    roofs = [(70, 44, 64), (96, 54, 60), (60, 44, 72), (84, 52, 70)]
    lit_colours = [(255, 214, 140), (255, 196, 120), (255, 226, 170), (250, 180, 110)]
    wall_layer = Image.new("RGB", (W, H), 0)
    mask = Image.new("L", (W * 3, H * 3), 0)
    md = ImageDraw.Draw(mask)
    cd = ImageDraw.Draw(wall_layer)
    ss = 3
    lights = []          # (x, y, colour) of lit windows
    shore_lights = []

    def house(x, base, w, h, scale, row, haze):
        wall = lerp3(rng.choice(walls), (150, 96, 116), haze)
        roof = lerp3(rng.choice(roofs), (120, 78, 104), haze)
        wall = tuple(int(c) for c in wall)
        roof = tuple(int(c) for c in roof)
        top = base - h
        gable = rng.random() < 0.7
        rh = h * rng.uniform(0.35, 0.55) if gable else 2 * scale
        poly = [(x, base), (x, top), (x + w / 2, top - rh), (x + w, top), (x + w, base)] if gable else \
            [(x, base), (x, top - rh), (x + w, top - rh), (x + w, base)]
        md.polygon([(px * ss, py * ss) for px, py in poly], fill=255)
        cd.rectangle((x, top - rh - 2, x + w, base), fill=wall)
        if gable:
            cd.polygon([(x - 1, top + 1), (x + w / 2, top - rh - 1), (x + w + 1, top + 1)], fill=roof)
        else:
            cd.rectangle((x, top - rh - 1, x + w, top), fill=roof)
        # Shaded side wall.
        cd.rectangle((x + w * 0.78, top, x + w, base), fill=tuple(int(c * 0.8) for c in wall))
        # Windows.
        floors = max(1, int(h / (9 * scale)))
        cols = max(1, int(w * 0.78 / (7 * scale)))
        ww, wh = 2.6 * scale, 3.6 * scale
        for f in range(floors):
            wy = top + (f + 0.5) * h / floors - wh / 2 - 1
            for c in range(cols):
                wx = x + (c + 0.5) * (w * 0.78) / cols - ww / 2
                if rng.random() < 0.42:
                    col = rng.choice(lit_colours)
                    cd.rectangle((wx, wy, wx + ww, wy + wh), fill=col)
                    lights.append((wx + ww / 2, wy + wh / 2, col))
                    if row == 0 and f == floors - 1:
                        shore_lights.append((wx + ww / 2, base, col))
                else:
                    cd.rectangle((wx, wy, wx + ww, wy + wh), fill=tuple(int(c * 0.62) for c in wall))

    # Rows of houses climbing the hill, back rows first.
    for row in range(5, -1, -1):
        base = shore - 4 - row * 13
        scale = 1.0 - row * 0.05
        haze = row * 0.07
        x = 30 + rng.uniform(0, 20)
        while x < 1040 - row * 40:
            w = rng.uniform(20, 40) * scale
            h = rng.uniform(16, 30) * scale
            if base - 4 > ridge(x + w / 2) and base - 4 > ridge(x) and base - 4 > ridge(x + w):
                house(x, base, w, h, scale, row, haze)
            x += w + rng.uniform(-3, 10)
        if row == 3:
            # The church, with a tower and spire.
            cx, cb = 560, base
            md.polygon([(p[0] * ss, p[1] * ss) for p in
                        [(cx, cb), (cx, cb - 72), (cx + 8, cb - 112), (cx + 16, cb - 72), (cx + 16, cb)]], fill=255)
            cd.rectangle((cx, cb - 112, cx + 16, cb), fill=(132, 104, 124))
            cd.polygon([(cx - 1, cb - 72), (cx + 8, cb - 114), (cx + 17, cb - 72)], fill=(74, 50, 72))
            cd.rectangle((cx + 12, cb - 72, cx + 16, cb), fill=(106, 82, 100))
            cd.rectangle((cx + 5, cb - 62, cx + 11, cb - 54), fill=(255, 220, 150))
            lights.append((cx + 8, cb - 58, (255, 220, 150)))
            md.rectangle((cx * ss, (cb - 30) * ss, (cx + 50) * ss, cb * ss), fill=255)
            cd.rectangle((cx + 16, cb - 40, cx + 50, cb), fill=(126, 94, 112))
            cd.polygon([(cx + 16, cb - 30), (cx + 33, cb - 44), (cx + 50, cb - 30)], fill=(80, 52, 70))

    # Quay wall along the waterfront.
    md.rectangle((20 * ss, (shore - 5) * ss, 1080 * ss, (shore + 1) * ss), fill=255)
    cd.rectangle((20, shore - 6, 1080, shore + 1), fill=(84, 62, 86))
    cd.line((20, shore - 5, 1080, shore - 5), fill=(132, 100, 112))
    for lx in range(60, 1060, 90):
        md.line((lx * ss, (shore - 5) * ss, lx * ss, (shore - 20) * ss), fill=255, width=ss)
        cd.line((lx, shore - 5, lx, shore - 20), fill=(60, 44, 62))
        cd.ellipse((lx - 1.5, shore - 23, lx + 1.5, shore - 19), fill=(255, 232, 180))
        lights.append((lx, shore - 21, (255, 232, 180)))
        shore_lights.append((lx, shore, (255, 226, 170)))

    mask = mask.reduce(ss)
    img = Image.composite(wall_layer, img, mask)
    return img, lights, shore_lights


def headland(img, rng, shore):
    W, H = img.size
    hn = noise_1d(rng, 180, 5)

    def ridge(x):
        rise = smoothstep(1880, 2160, x)
        return shore - rise * (300 + 40 * hn(x)) - 20 * smoothstep(1860, 1930, x)

    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(ridge, 1840, W, shore + 2)), fill=255))
    tint = vertical_tint((W, H), (44, 30, 56), (64, 42, 66), 620, shore, rng)
    img = paint(img, tint, m)

    # Pines along the top of the headland.
    trees = Image.new("L", (W * 3, H * 3), 0)
    td = ImageDraw.Draw(trees)
    x = 1950.0
    while x < W + 20:
        h = rng.uniform(22, 52) * (0.5 + 0.5 * smoothstep(1950, 2150, x))
        base = ridge(x) + 6
        tiers = 4
        for t in range(tiers):
            wdt = h * (0.42 - t * 0.08)
            ty = base - h * t / tiers * 0.9
            td.polygon([((x - wdt) * 3, ty * 3), (x * 3, (ty - h * 0.45) * 3), ((x + wdt) * 3, ty * 3)], fill=255)
        td.line((x * 3, base * 3, x * 3, (base - h) * 3), fill=255, width=3)
        x += rng.uniform(5, 15)
    img = paint(img, (44, 30, 56), trees.reduce(3))

    # Rocks at the foot of the headland, catching a little warm light.
    rocks = Image.new("L", (W * 3, H * 3), 0)
    rd = ImageDraw.Draw(rocks)
    x = 1860.0
    while x < W:
        r = rng.uniform(4, 12)
        rd.ellipse(((x - r) * 3, (shore - r * 0.9) * 3, (x + r) * 3, (shore + 2) * 3), fill=255)
        x += rng.uniform(5, 14)
    img = paint(img, (86, 56, 70), rocks.reduce(3), 0.8)

    # Lighthouse on the point.
    lx, lb = 1948.0, ridge(1948.0) + 4
    lh = 74
    m = aa_mask((W, H), lambda d, s: d.polygon(s([(lx - 8, lb), (lx - 5.5, lb - lh), (lx + 5.5, lb - lh), (lx + 8, lb)]), fill=255))
    img = paint(img, (204, 178, 186), m)
    shade = aa_mask((W, H), lambda d, s: d.polygon(s([(lx + 2, lb), (lx + 2, lb - lh), (lx + 5.5, lb - lh), (lx + 8, lb)]), fill=255))
    img = paint(img, (150, 122, 140), shade)
    bands = aa_mask((W, H), lambda d, s: [d.rectangle(s((lx - 9, lb - lh * f - 6, lx + 9, lb - lh * f)), fill=255) for f in (0.3, 0.65)])
    img = paint(img, (150, 50, 60), ImageChops.multiply(bands, m))
    top = aa_mask((W, H), lambda d, s: [
        d.rectangle(s((lx - 7, lb - lh - 2, lx + 7, lb - lh)), fill=255),
        d.rectangle(s((lx - 4.5, lb - lh - 12, lx + 4.5, lb - lh - 2)), fill=255),
        d.polygon(s([(lx - 6, lb - lh - 12), (lx, lb - lh - 19), (lx + 6, lb - lh - 12)]), fill=255),
    ])
    img = paint(img, (52, 36, 52), top)
    lamp = aa_mask((W, H), lambda d, s: d.rectangle(s((lx - 3.5, lb - lh - 11, lx + 3.5, lb - lh - 3)), fill=255))
    img = paint(img, (255, 244, 200), lamp)
    return img, (lx, lb - lh - 7)


def radial_glow(size, cx, cy, radius, rng, squash=1.0, power=2.0):
    """Soft round glow mask: 255 at the centre falling to 0 at radius."""
    w, h = size
    x0, y0 = int(max(0, cx - radius)), int(max(0, cy - radius / squash))
    x1, y1 = int(min(w, cx + radius + 1)), int(min(h, cy + radius / squash + 1))
    mask = Image.new("L", size, 0)
    if x1 <= x0 or y1 <= y0:
        return mask
    bw, bh = x1 - x0, y1 - y0
    X, Y = coord_x(bw, bh), coord_y(bw, bh)
    d = fx("((x + ox - cx) * (x + ox - cx) + (y + oy - cy) * (y + oy - cy) * q) / (r * r)",
           x=X, y=Y, ox=x0, oy=y0, cx=cx, cy=cy, q=squash * squash, r=radius)
    v = fx("max(1.0 - d, 0.0)", d=d)
    v = fx("v ** p * 255.0", v=v, p=power)
    mask.paste(to_l(v, rng), (x0, y0))
    return mask


class Waves:
    """Ripples on the water, defined in world space and seen in perspective."""

    def __init__(self, rng):
        self.terms = []
        for i in range(16):
            wl = 0.3 * (7.0 / 0.3) ** (i / 15.0) * rng.uniform(0.85, 1.15)   # wavelength, metres
            ang = rng.gauss(0, 0.45)                      # crests mostly facing the viewer
            k = 2 * math.pi / wl
            self.terms.append((k * math.sin(ang), k * math.cos(ang), rng.uniform(0, 2 * math.pi),
                               wl ** 0.75, wl))
        self.norm = sum(t[3] for t in self.terms) * 0.55
        self.patches = [(rng.uniform(0.01, 0.05), rng.uniform(0.004, 0.02), rng.uniform(0, 6.3)) for _ in range(3)]

    def height(self, x, y):
        j = max(y - HY, 0.35)
        Z = FOCAL * CAM_H / j
        X = (x - HCX) * Z / FOCAL
        px_per_m_y = j * j / (FOCAL * CAM_H)
        s = 0.0
        for kx, kz, ph, a, wl in self.terms:
            # Drop ripples too fine to be seen at this distance (they would only alias).
            lam = wl * px_per_m_y
            if lam < 1.6:
                continue
            fade = smoothstep(1.6, 6.0, lam)
            s += fade * a * math.sin(kx * X + kz * Z + ph)
        # Calmer and rougher patches of water.
        m = 1.0
        for ax, az, ph in self.patches:
            m += 0.3 * math.sin(ax * X + az * Z + ph)
        return s / self.norm * max(0.2, m)

    def displacement(self, x, y):
        """Screen offset (dx, dy) of a reflection seen at (x, y)."""
        j = max(y - HY, 0.0)
        amp = 26.0 * (j / (HH - HY)) ** 1.1 + 2.2 * min(j / 10.0, 1.0)
        h = self.height(x, y)
        h2 = self.height(x + 37.0, y + 3.0)
        return (amp * 0.3 * h2, amp * h)


def water_mesh(size, y_top, src_of, cell=(8, 2), x_range=None):
    """MESH transform data for the water rows from y_top down.

    src_of(x, y) gives the source point for a destination point.
    """
    w, h = size
    cw, ch = cell
    xa, xb = x_range if x_range else (0, w)
    xs = list(range(int(xa), int(xb), cw)) + [int(xb)]
    ys = list(range(int(y_top), h, ch)) + [h]
    grid = {}
    for y in ys:
        for x in xs:
            grid[(x, y)] = src_of(x, y)
    data = []
    for y0, y1 in zip(ys, ys[1:]):
        for x0, x1 in zip(xs, xs[1:]):
            a, b, c, d = grid[(x0, y0)], grid[(x0, y1)], grid[(x1, y1)], grid[(x1, y0)]
            data.append(((x0, y0, x1, y1), (a[0], a[1], b[0], b[1], c[0], c[1], d[0], d[1])))
    return data


def water_layer(scene, rng, waves, plain_sky):
    W, H = scene.size
    # Mirror the scene without the sun disc (the open sky around it has no land).
    sx, sy, sr = SUN
    box = (int(sx - 4 * sr), int(sy - 3 * sr), int(sx + 4 * sr), HY)
    mirrored = scene.copy()
    mirrored.paste(plain_sky.crop(box), box[:2])

    def src(x, y):
        dx, dy = waves.displacement(x, y)
        return (x + dx, 2 * HY - y - dy)

    mesh = water_mesh((W, H), HY, src)
    refl = mirrored.transform((W, H), Image.MESH, mesh, Image.BILINEAR)

    # Water body colour and how much of the sky it mirrors (more far away).
    Y = coord_y(W, H)
    fres = fx("0.86 - 0.30 * min(max((y - hy) / (h - hy), 0.0), 1.0) ** 0.7", y=Y, hy=HY, h=H)
    body_stops = [(0.0, (92, 62, 98)), (0.3, (44, 36, 76)), (1.0, (22, 22, 50))]
    bcols = [gradient_at(body_stops, max(0.0, (y - HY) / (H - HY))) for y in range(H)]
    out = []
    for i, ch in enumerate(split_f(refl)):
        b = column(W, H, lambda y, i=i: bcols[y][i])
        out.append(fx("b + (c - b) * f", b=b, c=ch, f=fres))
    water = to_rgb(out, rng)

    # Ripple shading: crests facing the bright horizon catch light, troughs darken.
    gw, gh = W // 6 + 1, (H - HY) // 2 + 1
    vals = []
    for gy in range(gh):
        y = HY + gy * 2
        j = y - HY
        fade = min(1.0, j / 30.0)
        for gx in range(gw):
            x = gx * 6
            slope = waves.height(x, y + 1.5) - waves.height(x, y - 1.5)
            vals.append(max(-1.0, min(1.0, slope * 2.2)) * fade)
    shade = Image.frombytes("F", (gw, gh), struct.pack("=%df" % len(vals), *vals)).resize((W, H - HY), Image.BILINEAR)
    full = Image.new("F", (W, H), 0.0)
    full.paste(shade, (0, HY))
    hi = to_l(fx("max(s, 0.0) * 90.0", s=full), rng)
    lo = to_l(fx("max(-s, 0.0) * 70.0", s=full), rng)
    water = screen_light(water, (255, 176, 140), hi)
    water = ImageChops.subtract(water, Image.merge("RGB", [lo.point(lambda v, k=k: int(v * k)) for k in (0.5, 0.55, 0.4)]))

    img = scene.copy()
    img.paste(water.crop((0, HY, W, H)), (0, HY))
    return img


def sun_glitter(img, rng, waves):
    """Broken bright streaks on the water below the sun."""
    W, H = img.size
    sx = SUN[0]
    ss = 3
    big = Image.new("L", (W * ss, (H - HY) * ss), 0)
    d = ImageDraw.Draw(big)
    for _ in range(5200):
        j = (rng.random() ** 2.0) * (H - HY - 2) + 1.0
        y = HY + j
        spread = 16 + j * 0.42
        x = sx + rng.gauss(0, spread * 0.55)
        near = abs(x - sx) / (spread * 1.4)
        if near > 1.0:
            continue
        h = waves.height(x, y)
        if h < -0.05:
            continue
        length = rng.uniform(5, 16) * (0.6 + j / 180.0)
        thick = 0.7 + j / 240.0
        v = (1.0 - near) ** 1.4 * (1.0 - 0.6 * (j / (H - HY)) ** 0.5) * rng.uniform(0.5, 1.0)
        d.ellipse(((x - length / 2) * ss, (j - thick / 2) * ss, (x + length / 2) * ss, (j + thick / 2) * ss),
                  fill=int(255 * v))
    m = big.reduce(ss)
    full = Image.new("L", (W, H), 0)
    full.paste(m, (0, HY))
    glow = full.filter(ImageFilter.GaussianBlur(3))
    img = screen_light(img, (255, 150, 90), glow)
    img = screen_light(img, (255, 236, 190), full)
    # A soft warm column of light under the sun.
    col = radial_glow(img.size, sx, HY, 300, rng, squash=0.5, power=2.0)
    col.paste(0, (0, 0, W, HY))
    img = screen_light(img, (190, 110, 60), col)
    return img


def ripple_strokes(img, rng, waves):
    """Small catch-lights on the ripple crests of the nearer water."""
    W, H = img.size
    ss = 3
    hi = Image.new("L", (W * ss, H * ss), 0)
    lo = Image.new("L", (W * ss, H * ss), 0)
    dh, dl = ImageDraw.Draw(hi), ImageDraw.Draw(lo)
    for _ in range(9000):
        j = 30 + rng.random() ** 0.8 * (H - HY - 30)
        y = HY + j
        x = rng.uniform(-20, W + 20)
        p = j / (H - HY)
        h = waves.height(x, y)
        length = rng.uniform(6, 22) * (0.3 + 2.2 * p)
        thick = 0.5 + 1.4 * p
        box = ((x - length / 2) * ss, (y - thick / 2) * ss, (x + length / 2) * ss, (y + thick / 2) * ss)
        if h > 0.35:
            dh.ellipse(box, fill=int(rng.uniform(60, 150) * min(1.0, h)))
        elif h < -0.45:
            dl.ellipse(box, fill=int(rng.uniform(40, 110) * min(1.0, -h)))
    hi, lo = hi.reduce(ss), lo.reduce(ss)
    img = screen_light(img, (214, 150, 176), hi)
    dark = Image.merge("RGB", [lo.point(lambda v, k=k: int(v * k)) for k in (0.35, 0.4, 0.3)])
    return ImageChops.subtract(img, dark)


def light_streaks(img, rng, waves, lights, length, width, strength=1.0):
    """Reflections of small lights: broken vertical dashes below each light."""
    W, H = img.size
    ss = 3
    big = Image.new("RGB", (W * ss, H * ss), 0)
    d = ImageDraw.Draw(big)
    for (x, yw, col) in lights:
        n = int(length / 3)
        for k in range(n):
            y = yw + 2 + k * rng.uniform(2.5, 4.0)
            if y >= H:
                break
            fade = (1.0 - k / n) ** 1.5 * strength * rng.uniform(0.4, 1.0)
            dx = waves.displacement(x, y)[0] * 0.8
            wd = width * rng.uniform(0.6, 1.6) * (1 + (y - HY) / 400.0)
            c = tuple(int(v * fade) for v in col)
            d.rectangle(((x + dx - wd / 2) * ss, y * ss, (x + dx + wd / 2) * ss, (y + 1.1) * ss), fill=c)
    streaks = big.reduce(ss)
    return ImageChops.screen(img, streaks)


def glow_at(img, rng, points, radius, colour, strength):
    W, H = img.size
    m = Image.new("L", (W, H), 0)
    for (x, y) in points:
        g = radial_glow((W, H), x, y, radius, rng, power=2.4)
        m = ImageChops.lighter(m, g)
    return screen_light(img, colour, m.point(lambda v: int(v * strength)))


class Sprite:
    """Antialiased coloured drawing: paint shapes at 3x, then composite over a picture."""

    SS = 3

    def __init__(self, size):
        self.size = size
        w, h = size
        self.rgb = Image.new("RGB", (w * self.SS, h * self.SS), 0)
        self.alpha = Image.new("L", (w * self.SS, h * self.SS), 0)
        self.dc = ImageDraw.Draw(self.rgb)
        self.da = ImageDraw.Draw(self.alpha)

    def _pts(self, pts):
        k = self.SS
        return [(x * k, y * k) for x, y in pts]

    def poly(self, pts, colour):
        p = self._pts(pts)
        self.dc.polygon(p, fill=colour)
        self.da.polygon(p, fill=255)

    def line(self, pts, colour, width):
        p = self._pts(pts)
        wd = max(1, int(round(width * self.SS)))
        self.dc.line(p, fill=colour, width=wd)
        self.da.line(p, fill=255, width=wd)

    def ellipse(self, box, colour):
        k = self.SS
        x0, y0, x1, y1 = box
        b = [min(x0, x1) * k, min(y0, y1) * k, max(x0, x1) * k, max(y0, y1) * k]
        self.dc.ellipse(b, fill=colour)
        self.da.ellipse(b, fill=255)

    def layers(self):
        """Premultiplied colour and coverage at 1x."""
        return self.rgb.reduce(self.SS), self.alpha.reduce(self.SS)


def over(base, premult, alpha, opacity=1.0):
    if opacity < 1.0:
        alpha = alpha.point(lambda v: int(v * opacity + 0.5))
        premult = Image.merge("RGB", [c.point(lambda v: int(v * opacity + 0.5)) for c in premult.split()])
    inv = ImageChops.invert(alpha)
    return ImageChops.add(ImageChops.multiply(base, Image.merge("RGB", (inv, inv, inv))), premult)


def ripple(img_pair, waves, y_top, x_range=None):
    """Shift a reflection layer by the ripples of the water."""
    premult, alpha = img_pair
    size = premult.size

    def src(x, y):
        dx, dy = waves.displacement(x, y)
        return (x + dx, y + dy * 1.2)

    mesh = water_mesh(size, max(HY, int(y_top)), src, x_range=x_range)
    p2 = Image.new("RGB", size, 0)
    a2 = Image.new("L", size, 0)
    pr = premult.transform(size, Image.MESH, mesh, Image.BILINEAR)
    ar = alpha.transform(size, Image.MESH, mesh, Image.BILINEAR)
    top = max(HY, int(y_top))
    p2.paste(pr.crop((0, top, size[0], size[1])), (0, top))
    a2.paste(ar.crop((0, top, size[0], size[1])), (0, top))
    return p2, a2


def reflect_onto(img, sprite, waves, y_top, opacity=0.68, tint=(0.62, 0.56, 0.72), x_range=None, fade=420.0):
    premult, alpha = ripple(sprite.layers(), waves, y_top, x_range)
    # Reflections fade with distance below the object.
    w, h = img.size
    f = column(w, h, lambda y: 255.0 * max(0.25, 1.0 - 0.75 * max(0.0, y - y_top) / fade))
    f = f.convert("L")
    alpha = ImageChops.multiply(alpha, f)
    premult = Image.merge("RGB", [ImageChops.multiply(c.point(lambda v, k=k: int(v * k)), f)
                                  for c, k in zip(premult.split(), tint)])
    return over(img, premult, alpha, opacity)


# --- the pier ---------------------------------------------------------------

PIER_XL, PIER_XR = 4.0, 6.4
PIER_DECK, PIER_BEAM = 1.3, 1.0
PIER_ZN, PIER_ZF = 3.2, 36.0
PIER_LAMPS = (8.0, 17.0, 26.0, 34.5)


def draw_pier(sp, P, mirrored):
    def quad(a, b, c, d, colour):
        sp.poly([P(*a), P(*b), P(*c), P(*d)], colour)

    XL, XR, ZN, ZF = PIER_XL, PIER_XR, PIER_ZN, PIER_ZF
    dark, side, front = (30, 22, 34), (46, 32, 46), (58, 40, 52)
    post_w = 0.26
    post_z = [ZF - 0.3 - 3.0 * i for i in range(20) if ZF - 0.3 - 3.0 * i > ZN - 1]

    # Far-side posts (seen under the deck), far to near.
    for z in post_z:
        quad((XR - post_w, 0.0, z), (XR, 0.0, z), (XR, PIER_BEAM, z), (XR - post_w, PIER_BEAM, z), dark)
    if mirrored:
        quad((XL, PIER_BEAM, ZN), (XR, PIER_BEAM, ZN), (XR, PIER_BEAM, ZF), (XL, PIER_BEAM, ZF), dark)
    # Cross braces on the near side.
    for z in post_z[1:]:
        for (y0, y1) in ((0.15, 0.9), (0.9, 0.15)):
            a, b = P(XL, y0, z), P(XL, y1, z + 3.0)
            sp.line([a, b], side, max(0.8, 0.09 * FOCAL / (z + 1.5)))
    # Near-side posts, far to near: front face and the face turned to us.
    for z in post_z:
        quad((XL - post_w, 0.0, z), (XL - post_w, 0.0, z + post_w), (XL - post_w, PIER_DECK, z + post_w),
             (XL - post_w, PIER_DECK, z), side)
        quad((XL - post_w, 0.0, z), (XL, 0.0, z), (XL, PIER_BEAM, z), (XL - post_w, PIER_BEAM, z), front)
    # The deck's edge beam.
    quad((XL, PIER_BEAM, ZN), (XL, PIER_DECK, ZN), (XL, PIER_DECK, ZF), (XL, PIER_BEAM, ZF), (62, 42, 54))
    if not mirrored:
        # Deck top, catching the sky.
        quad((XL, PIER_DECK, ZN), (XR, PIER_DECK, ZN), (XR, PIER_DECK, ZF), (XL, PIER_DECK, ZF), (122, 86, 96))
        plank_rng = random.Random(7)
        z = ZN
        while z < ZF:
            step = 0.28
            near = 1.0 - smoothstep(6.0, 40.0, z)
            tone = plank_rng.uniform(-14, 14) * near
            warm = sum(math.exp(-((z - lz) / 2.2) ** 2) for lz in PIER_LAMPS) * 40 * near
            c = (int(122 + tone + warm), int(86 + tone * 0.8 + warm * 0.6), int(96 + tone * 0.7 + warm * 0.2))
            quad((XL, PIER_DECK, z), (XR, PIER_DECK, z), (XR, PIER_DECK, z + step), (XL, PIER_DECK, z + step), c)
            if z < 24:
                sp.line([P(XL, PIER_DECK, z), P(XR, PIER_DECK, z)], (94, 66, 78), max(0.5, 0.012 * FOCAL / z))
            z += step
        sp.line([P(XL, PIER_DECK, ZN), P(XL, PIER_DECK, ZF)], (176, 118, 112), 1.0)
    # Railing on the near side.
    rail_top, rail_mid = 2.3, 1.8
    for i in range(40):
        z = ZF - 0.1 - 1.5 * i
        if z < ZN - 1:
            break
        wd = 0.1
        quad((XL - wd, PIER_DECK, z), (XL, PIER_DECK, z), (XL, rail_top, z), (XL - wd, rail_top, z), front)
    for y0, y1 in ((rail_top - 0.1, rail_top), (rail_mid - 0.06, rail_mid)):
        quad((XL - 0.1, y0, ZN), (XL - 0.1, y1, ZN), (XL - 0.1, y1, ZF), (XL - 0.1, y0, ZF), side)
    if not mirrored:
        sp.line([P(XL - 0.1, rail_top, ZN), P(XL - 0.1, rail_top, ZF)], (150, 104, 110), 1.0)
    # Lamp posts.
    for z in PIER_LAMPS:
        wd = 0.12
        quad((XL - 0.3 - wd, PIER_DECK, z), (XL - 0.3, PIER_DECK, z), (XL - 0.3, 4.0, z), (XL - 0.3 - wd, 4.0, z), dark)
        quad((XL - 0.5, 3.95, z), (XL - 0.1, 3.95, z), (XL - 0.1, 4.05, z), (XL - 0.5, 4.05, z), dark)
        quad((XL - 0.47, 4.05, z), (XL - 0.13, 4.05, z), (XL - 0.13, 4.45, z), (XL - 0.47, 4.45, z), (255, 222, 160))
        quad((XL - 0.55, 4.45, z), (XL - 0.05, 4.45, z), (XL - 0.3, 4.62, z), (XL - 0.3, 4.62, z), dark)


def pier_lamp_points(P):
    return [P(PIER_XL - 0.3, 4.25, z) for z in PIER_LAMPS]


# --- boats --------------------------------------------------------------------

def boat_frame(X, Z, facing, mirrored):
    """Map boat-local (u along the hull, v above the water) to the screen."""
    s = FOCAL / Z
    x0 = HCX + X / Z * FOCAL
    yw = HY + CAM_H / Z * FOCAL
    sign = 1 if mirrored else -1
    return lambda u, v: (x0 + facing * u * s, yw + sign * v * s), s, yw


def hull_outline(L, free_stern, free_bow, bow_rake):
    """Hull above the water in boat-local metres, stern at u=0."""
    pts = [(0.25, 0.0), (0.0, free_stern)]
    for i in range(1, 11):
        t = i / 10.0
        pts.append((L * t * (1 - 0.02), free_stern + (free_bow - free_stern) * t ** 2.2))
    for i in range(1, 7):
        t = i / 6.0
        pts.append((L - bow_rake * t ** 0.6, free_bow * (1 - t)))
    return pts


def clip_below(pts, c):
    """The part of a polygon with v <= c (Sutherland-Hodgman against one line)."""
    out = []
    for i, (u0, v0) in enumerate(pts):
        u1, v1 = pts[(i + 1) % len(pts)]
        in0, in1 = v0 <= c, v1 <= c
        if in0:
            out.append((u0, v0))
        if in0 != in1:
            t = (c - v0) / (v1 - v0)
            out.append((u0 + (u1 - u0) * t, c))
    return out


def hull(sp, T, outline, colour, boot_colour, boot):
    sp.poly([T(u, v) for u, v in outline], colour)
    sp.poly([T(u, v) for u, v in clip_below(outline, boot)], boot_colour)


def draw_sailboat(sp, X, Z, facing, mirrored):
    T, s, yw = boat_frame(X, Z, facing, mirrored)
    L = 8.6
    hull_c, stripe_c, cabin_c = (104, 90, 114), (56, 44, 66), (128, 112, 130)
    dark = (40, 30, 46)
    lw = max(1.0, 0.035 * s)
    # Mast and rigging first, so the hull sits in front.
    mast_u, mast_h = 3.9, 11.5
    sp.line([T(mast_u, 0.9), T(mast_u, mast_h)], dark, max(1.2, 0.1 * s))
    sp.line([T(mast_u, mast_h), T(L - 0.2, 1.2)], dark, lw * 0.7)
    sp.line([T(mast_u, mast_h), T(0.25, 0.9)], dark, lw * 0.7)
    sp.line([T(mast_u, mast_h * 0.55), T(mast_u + 0.5, mast_h * 0.5)], dark, lw * 0.7)
    # Boom with the sail furled on it.
    sp.line([T(mast_u, 2.2), T(0.7, 2.0)], dark, max(1.0, 0.08 * s))
    furl = [T(mast_u - 0.1, 2.25), T(mast_u - 0.1, 2.75), T(2.2, 2.55), T(1.0, 2.3), T(0.9, 2.1)]
    sp.poly(furl, (150, 120, 136))
    # Cabin.
    cab = [T(2.3, 0.9), T(2.6, 1.5), T(5.2, 1.5), T(5.9, 1.0)]
    sp.poly(cab, cabin_c)
    for k in range(3):
        u = 2.9 + k * 0.75
        sp.poly([T(u, 1.12), T(u, 1.32), T(u + 0.45, 1.32), T(u + 0.45, 1.12)],
                (255, 206, 136) if k == 1 else (60, 48, 70))
    # Hull with a dark boot stripe.
    hull(sp, T, hull_outline(L, 0.85, 1.15, 1.0), hull_c, stripe_c, 0.22)
    sp.line([T(0.0, 0.85), T(L * 0.5, 0.92), T(L * 0.98, 1.15)], (182, 140, 144), max(1.0, 0.05 * s))
    # A small flag at the stern.
    sp.line([T(0.2, 0.9), T(0.2, 1.9)], dark, lw * 0.8)
    sp.poly([T(0.2, 1.9), T(0.2, 1.55), T(-0.45, 1.72)], (150, 54, 64))
    return T(mast_u, mast_h)


def draw_fishing_boat(sp, X, Z, facing, mirrored):
    T, s, yw = boat_frame(X, Z, facing, mirrored)
    L = 7.0
    hull_c, rim_c, house_c, roof_c = (112, 44, 54), (160, 122, 128), (136, 122, 132), (70, 50, 66)
    dark = (40, 28, 42)
    lw = max(1.0, 0.04 * s)
    mast_u = 4.7
    sp.line([T(mast_u, 1.0), T(mast_u, 5.6)], dark, max(1.2, 0.11 * s))
    sp.line([T(mast_u, 4.6), T(6.8, 1.6)], dark, lw)
    sp.line([T(mast_u, 4.6), T(1.0, 3.0)], dark, lw * 0.8)
    sp.line([T(mast_u, 3.8), T(mast_u + 1.6, 3.0)], dark, max(1.0, 0.07 * s))
    sp.ellipse((*T(mast_u - 0.12, 5.72), *T(mast_u + 0.12, 5.52)) if not mirrored else
               (*T(mast_u - 0.12, 5.52), *T(mast_u + 0.12, 5.72)), (255, 236, 190))
    # Wheelhouse.
    sp.poly([T(1.3, 1.0), T(1.3, 2.8), T(3.3, 2.8), T(3.6, 1.0)], house_c)
    sp.poly([T(1.1, 2.75), T(1.1, 3.0), T(3.5, 3.0), T(3.5, 2.75)], roof_c)
    sp.poly([T(2.7, 1.9), T(2.7, 2.5), T(3.25, 2.5), T(3.35, 1.9)], (255, 200, 120))
    sp.poly([T(1.6, 1.9), T(1.6, 2.5), T(2.4, 2.5), T(2.4, 1.9)], (255, 214, 150))
    sp.line([T(1.2, 3.0), T(1.2, 3.9)], dark, lw)
    # Hull.
    hull(sp, T, hull_outline(L, 1.0, 1.55, 0.7), hull_c, (50, 30, 40), 0.16)
    sp.line([T(0.0, 1.0), T(L * 0.5, 1.12), T(L * 0.985, 1.55)], rim_c, max(1.0, 0.09 * s))
    # Tyres hung as fenders.
    for u in (1.6, 3.4, 5.2):
        sp.ellipse((*T(u - 0.2, 0.95), *T(u + 0.2, 0.45)) if not mirrored else (*T(u - 0.2, 0.45), *T(u + 0.2, 0.95)), dark)
    return [T(2.05, 2.2), T(3.0, 2.2)]


def draw_dinghy(sp, X, Z, facing, mirrored):
    T, s, yw = boat_frame(X, Z, facing, mirrored)
    L = 2.9
    hull(sp, T, hull_outline(L, 0.42, 0.62, 0.45), (52, 78, 80), (34, 40, 50), 0.08)
    sp.line([T(0.0, 0.42), T(L * 0.5, 0.47), T(L * 0.98, 0.62)], (150, 128, 120), max(1.0, 0.05 * s))
    # Oarlocks and the tip of an oar shipped inside.
    for u in (1.1, 1.8):
        sp.line([T(u, 0.47), T(u, 0.58)], (40, 40, 48), max(1.0, 0.04 * s))
    sp.line([T(0.3, 0.5), T(1.9, 0.62)], (124, 96, 80), max(1.0, 0.045 * s))


def draw_distant_sail(sp, X, Z, facing, mirrored):
    T, s, yw = boat_frame(X, Z, facing, mirrored)
    c = (88, 54, 82)
    sp.poly([T(u, v) for u, v in hull_outline(9.0, 0.8, 1.0, 1.0)], c)
    sp.poly([T(3.6, 1.0), T(3.6, 12.0), T(0.6, 1.3)], c)
    sp.poly([T(3.9, 1.0), T(3.9, 10.8), T(8.4, 1.1)], (104, 64, 92))


def draw_buoy(sp, X, Z, mirrored, colour):
    T, s, yw = boat_frame(X, Z, 1, mirrored)
    r = 0.28
    if mirrored:
        sp.ellipse((*T(-r, -r * 0.9), *T(r, r * 0.9)), colour)
    else:
        sp.ellipse((*T(-r, r * 0.9 + 0.1), *T(r, -r * 0.9 + 0.1)), colour)
        sp.ellipse((*T(-r * 0.35, r * 0.7 + 0.1), *T(r * 0.05, r * 0.3 + 0.1)), (236, 200, 190))


def gulls(img, rng):
    W, H = img.size
    sp = Sprite((W, H))
    for (x, y, span) in [(1710, 560, 20), (1760, 585, 15), (1668, 612, 12), (1822, 540, 11), (1350, 480, 9),
                         (1390, 500, 7), (930, 420, 13)]:
        flap = rng.uniform(0.25, 0.6)
        pts = [(x - span, y - span * flap * 0.6), (x - span * 0.45, y - span * flap), (x, y),
               (x + span * 0.45, y - span * flap * 1.05), (x + span, y - span * flap * 0.55)]
        sp.line(pts, (52, 36, 60), max(1.1, span / 9.0))
    p, a = sp.layers()
    return over(img, p, a)


def harbour(path):
    rng = random.Random(20240611)
    W, H = HW, HH
    sky, plain = sky_layer(rng)
    scene, info = land_layers(sky, rng)
    waves = Waves(rng)
    img = water_layer(scene, rng, waves, plain)
    img = ripple_strokes(img, rng, waves)
    img = sun_glitter(img, rng, waves)

    # Lights of the town and the lighthouse, with their reflections.
    img = light_streaks(img, rng, waves, info["shore_lights"], 70, 1.8)
    lx, ly = info["lighthouse"]
    img = light_streaks(img, rng, waves, [(lx, HY + 9, (255, 236, 190))], 150, 3.0)
    img = glow_at(img, rng, [(x, y) for x, y, _ in info["lights"]], 7, (255, 190, 110), 0.5)
    img = glow_at(img, rng, [(lx, ly)], 60, (255, 214, 150), 0.8)
    img = glow_at(img, rng, [(lx, ly)], 16, (255, 240, 210), 1.0)

    # Boats and buoys, each with its reflection, far to near.
    boats = [
        ("distant", 8.0, 330.0, 1),
        ("sail", -5.6, 40.0, 1),
        ("buoy", -2.0, 30.0, (200, 70, 70)),
        ("buoy", -9.0, 60.0, (220, 200, 190)),
        ("fishing", -9.4, 22.0, -1),
        ("buoy", -4.6, 15.0, (210, 86, 70)),
        ("dinghy", -1.5, 10.0, -1),
    ]
    boat_lights = []
    for kind, X, Z, extra in boats:
        yw = HY + CAM_H / Z * FOCAL
        refl, body = Sprite((W, H)), Sprite((W, H))
        for sp, mir in ((refl, True), (body, False)):
            if kind == "distant":
                draw_distant_sail(sp, X, Z, extra, mir)
            elif kind == "sail":
                draw_sailboat(sp, X, Z, extra, mir)
            elif kind == "fishing":
                win = draw_fishing_boat(sp, X, Z, extra, mir)
                if not mir:
                    boat_lights.extend(win)
            elif kind == "dinghy":
                draw_dinghy(sp, X, Z, extra, mir)
            else:
                draw_buoy(sp, X, Z, mir, extra)
        img = reflect_onto(img, refl, waves, yw)
        p, a = body.layers()
        img = over(img, p, a)

    # The pier.
    refl, body = Sprite((W, H)), Sprite((W, H))
    draw_pier(refl, proj_mirror, True)
    draw_pier(body, proj, False)
    img = reflect_onto(img, refl, waves, HY, opacity=0.78)
    lamps = pier_lamp_points(proj)
    img = light_streaks(img, rng, waves, [(x, proj(PIER_XL - 0.3, 0, z)[1], (255, 214, 150))
                                          for (x, _), z in zip(lamps, PIER_LAMPS)], 160, 4.0)
    p, a = body.layers()
    img = over(img, p, a)
    for (x, y), z in zip(lamps, PIER_LAMPS):
        r = 1.6 * FOCAL / z
        img = glow_at(img, rng, [(x, y)], r, (255, 170, 96), 0.42)
        img = glow_at(img, rng, [(x, y)], r * 0.35, (255, 236, 200), 0.55)
    img = glow_at(img, rng, boat_lights, 40, (255, 176, 100), 0.45)

    img = gulls(img, rng)

    # Gentle vignette, then grain.
    X, Y = coord_x(W, H), coord_y(W, H)
    v = fx("1.0 - 0.28 * (((x - cx) / cx) ** 2 * 0.7 + ((y - cy) / cy) ** 2 * 0.5)", x=X, y=Y, cx=W / 2.0, cy=H / 2.0)
    chans = [fx("c * v", c=c, v=v) for c in split_f(img)]
    img = to_rgb(chans, rng)
    img = grain(img, rng, amount=2.2, colour_amount=0.8)
    img.save(path, "JPEG", quality=88, optimize=True, progressive=True, subsampling="4:2:0")
    return img


# ---------------------------------------------------------------------------
# meadow.png
# ---------------------------------------------------------------------------

def meadow(path):
    rng = random.Random(5150)
    W, H = 1200, 800
    horizon = 400
    sky_stops = [(0.0, (70, 128, 206)), (0.55, (128, 176, 228)), (1.0, (206, 226, 238))]
    cols = [gradient_at(sky_stops, min(1.0, y / horizon)) for y in range(H)]
    chans = [column(W, H, lambda y, i=i: cols[y][i]) for i in range(3)]

    # Cumulus: puffy noise, flat-bottomed, lit from above.
    n = fbm(rng, W, H, 8, 5, octaves=6, gain=0.5)
    bases = column(W, H, lambda y: smoothstep(60, 140, y) * (1 - smoothstep(250, 300, y)))
    D = fx("min(max((n - 0.5 - (1.0 - b) * 0.5) * 6.0, 0.0), 1.0)", n=n, b=bases)
    up = ImageChops.offset(D, 0, 6)
    shade = fx("min(max((d - u) * 1.2, 0.0), 1.0)", d=D, u=up)
    belly = column(W, H, lambda y: smoothstep(150, 290, y))
    for i, (lit, dark) in enumerate(zip((255, 252, 250), (178, 190, 214))):
        c = fx("l - (l - k) * min(b * 0.8 + (1.0 - s) * 0.15, 1.0)", l=lit, k=dark, b=belly, s=shade)
        chans[i] = fx("ch + (c - ch) * d", ch=chans[i], c=c, d=D)
    img = to_rgb(chans, rng)

    # Far blue hills.
    f1 = noise_1d(rng, 300, 5)
    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(lambda x: horizon - 40 - 34 * f1(x) - 20 * math.sin(x / 170.0), 0, W, H)), fill=255))
    img = paint(img, vertical_tint((W, H), (132, 160, 196), (156, 184, 200), 330, horizon + 20, rng), m)
    f2 = noise_1d(rng, 220, 4)
    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(lambda x: horizon - 8 - 22 * f2(x), 0, W, H)), fill=255))
    img = paint(img, vertical_tint((W, H), (118, 150, 150), (132, 164, 138), 370, horizon + 30, rng), m)

    # Rolling fields, back to front, each a patchwork with hedgerows.
    greens = [(122, 168, 84), (146, 180, 88), (104, 152, 80), (170, 184, 96), (196, 190, 110), (132, 172, 100)]
    layers = [(horizon + 14, 30, 0.55), (horizon + 60, 42, 0.75), (horizon + 130, 60, 1.0)]
    tree_spot = None
    for li, (base, amp, scale) in enumerate(layers):
        fn = noise_1d(rng, 380, 3)
        ph = rng.uniform(0, 6.28)

        def ridge(x, base=base, amp=amp, fn=fn, ph=ph):
            return base - amp * (0.6 * math.sin(x / 260.0 + ph) + 0.4 * fn(x))

        hill = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(ridge, 0, W, H)), fill=255))
        haze = 0.35 * (1 - li / 2.0)
        field = Image.new("RGB", (W, H), 0)
        fd = ImageDraw.Draw(field)
        # Fields: strips of different crops between slanting boundaries.
        top_y, bot_y = base - amp - 10, base + 200
        bounds = []
        x, lean = -300.0, rng.uniform(-0.4, 0.4)
        while x < W + 300:
            bounds.append((x, x + lean * (bot_y - top_y)))
            x += rng.uniform(130, 290) * scale
            lean = max(-0.6, min(0.6, lean + rng.uniform(-0.25, 0.25)))
        for (a0, b0), (a1, b1) in zip(bounds, bounds[1:]):
            col = tuple(int(c) for c in lerp3(rng.choice(greens), (170, 196, 190), haze))
            fd.polygon([(a0, top_y), (a1, top_y), (b1, bot_y), (b0, bot_y)], fill=col)
            if rng.random() < 0.4:
                # Rows of a ploughed or planted field.
                rows = int((a1 - a0) / (6 * scale))
                row_col = tuple(int(c * 0.92) for c in col)
                for r in range(1, rows):
                    t = r / rows
                    fd.line((lerp(a0, a1, t), top_y, lerp(b0, b1, t), bot_y), fill=row_col, width=1)
        field = field.filter(ImageFilter.GaussianBlur(0.5))
        # Rounded shading: lit at the crest, darker down the slope.
        fch = split_f(field)
        shade_col = column(W, H, lambda y: 1.0 - 0.22 * smoothstep(top_y + amp, bot_y - 60, y))
        field = to_rgb([fx("c * s", c=c, s=shade_col) for c in fch], rng)
        img = Image.composite(field, img, hill)
        crest = aa_mask((W, H), lambda d, s: d.line(s([(x, ridge(x) + 2) for x in range(0, W + 1, 3)]), fill=255, width=int(6 * scale * 4)))
        img = paint(img, (214, 222, 150), crest.filter(ImageFilter.GaussianBlur(3)), 0.35)
        # Hedgerow along the crest, as little bushes.
        hedge = Image.new("L", (W * 3, H * 3), 0)
        hd = ImageDraw.Draw(hedge)
        x = 0.0
        while x < W:
            r = rng.uniform(3, 6) * scale
            y = ridge(x) + 2
            hd.ellipse(((x - r) * 3, (y - r * 1.4) * 3, (x + r) * 3, (y + r * 0.6) * 3), fill=255)
            x += rng.uniform(2, 6) * scale
        hedge = hedge.reduce(3)
        img = paint(img, tuple(int(c) for c in lerp3((52, 92, 52), (120, 150, 150), haze * 1.2)), hedge)
        if li == 1:
            tree_spot = (820, ridge(820) + 6)

    img = oak(img, rng, tree_spot)

    # Foreground meadow: a green swell of grass with flowers.
    fg = noise_1d(rng, 300, 4)

    def fg_ridge(x):
        return 640 - 40 * math.sin(x / 300.0 + 1.2) - 18 * fg(x)

    m = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(fg_ridge, 0, W, H)), fill=255))
    grass = vertical_tint((W, H), (132, 176, 76), (70, 122, 50), 560, H, rng)
    tex = fbm(rng, W, H, 30, 40, octaves=3)
    gch = [fx("c * (0.86 + t * 0.28)", c=c, t=tex) for c in split_f(grass)]
    grass = to_rgb(gch, rng)
    img = Image.composite(grass, img, m)

    sp = Sprite((W, H))
    blades = []
    for _ in range(5200):
        x = rng.uniform(-10, W + 10)
        y0 = fg_ridge(x)
        y = y0 + (rng.random() ** 1.3) * (H - y0 + 20)
        depth = (y - 560) / (H - 560)
        blades.append((y, x, depth))
    flowers = []
    for _ in range(650):
        x = rng.uniform(0, W)
        y0 = fg_ridge(x) + 6
        y = y0 + (rng.random() ** 1.1) * (H - y0)
        flowers.append((y, x, (y - 560) / (H - 560)))
    items = [(y, 0, x, d) for y, x, d in blades] + [(y, 1, x, d) for y, x, d in flowers]
    items.sort()
    kinds = [((250, 250, 244), (246, 200, 60)), ((226, 52, 42), (40, 30, 30)), ((92, 120, 226), (60, 70, 150)),
             ((250, 214, 60), (220, 160, 30)), ((236, 170, 210), (250, 230, 150))]
    weights = [5, 2, 2, 4, 1]
    for y, kind, x, depth in items:
        depth = max(0.05, depth)
        if kind == 0:
            h = (6 + 26 * depth) * rng.uniform(0.6, 1.3)
            lean = rng.uniform(-0.5, 0.5) * h
            g = rng.choice([(96, 150, 60), (120, 170, 70), (70, 128, 52), (146, 186, 86), (84, 140, 56)])
            pts = [(x, y), (x + lean * 0.3, y - h * 0.55), (x + lean, y - h)]
            sp.line(pts, g, max(0.6, 1.6 * depth))
        else:
            petal, centre = rng.choices(kinds, weights)[0]
            r = 1.2 + 5.5 * depth
            stem = r * rng.uniform(1.5, 3.0)
            sp.line([(x, y), (x + rng.uniform(-1, 1) * r, y - stem)], (80, 130, 56), max(0.6, r * 0.25))
            cx, cy = x, y - stem
            if r > 3.2:
                for a in range(6):
                    ang = a * math.pi / 3 + rng.uniform(0, 0.5)
                    px, py = cx + math.cos(ang) * r * 0.6, cy + math.sin(ang) * r * 0.45
                    sp.ellipse((px - r * 0.45, py - r * 0.36, px + r * 0.45, py + r * 0.36), petal)
                sp.ellipse((cx - r * 0.3, cy - r * 0.25, cx + r * 0.3, cy + r * 0.25), centre)
            else:
                sp.ellipse((cx - r * 0.6, cy - r * 0.45, cx + r * 0.6, cy + r * 0.45), petal)
    p, a = sp.layers()
    img = over(img, p, a)

    # Two butterflies.
    sp = Sprite((W, H))
    for (bx, by, sz, col) in [(300, 598, 11, (250, 170, 50)), (352, 566, 8, (250, 240, 230))]:
        sp.ellipse((bx - sz, by - sz * 0.9, bx, by + sz * 0.1), col)
        sp.ellipse((bx, by - sz * 0.9, bx + sz, by + sz * 0.1), col)
        sp.ellipse((bx - sz * 0.7, by - sz * 0.1, bx, by + sz * 0.6), col)
        sp.ellipse((bx, by - sz * 0.1, bx + sz * 0.7, by + sz * 0.6), col)
        sp.line([(bx, by - sz * 0.6), (bx, by + sz * 0.5)], (40, 30, 30), 1.2)
    p, a = sp.layers()
    img = over(img, p, a)

    img.save(path, "PNG", optimize=True)
    return img


def oak(img, rng, spot):
    """A broad lone tree: trunk, branches and a crown of lit and shaded clumps."""
    W, H = img.size
    x0, y0 = spot
    sp = Sprite((W, H))
    bark = (70, 56, 44)
    sp.poly([(x0 - 6, y0), (x0 - 3, y0 - 60), (x0 + 3, y0 - 60), (x0 + 7, y0)], bark)
    for ang, ln in ((-0.9, 40), (-0.3, 44), (0.5, 42), (1.0, 34)):
        sp.line([(x0, y0 - 52), (x0 + math.sin(ang) * ln, y0 - 52 - math.cos(ang) * ln)], bark, 3.0)
    clumps = []
    for _ in range(70):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.random() ** 0.6
        cx = x0 + math.cos(a) * rr * 72
        cy = y0 - 100 + math.sin(a) * rr * 40
        r = rng.uniform(10, 20)
        clumps.append((cy, cx, r))
    clumps.sort()
    for cy, cx, r in clumps:
        light = 0.5 + 0.5 * (-(cy - (y0 - 100)) / 40.0) * 0.7 + 0.3 * (-(cx - x0) / 72.0)
        light = max(0.0, min(1.0, light))
        base = lerp3((40, 82, 40), (92, 140, 60), light)
        sp.ellipse((cx - r, cy - r * 0.85, cx + r, cy + r * 0.85), tuple(int(c) for c in base))
        hl = lerp3(base, (150, 186, 90), 0.5)
        sp.ellipse((cx - r * 0.7, cy - r * 0.75, cx + r * 0.3, cy + r * 0.05), tuple(int(c) for c in hl))
    p, a = sp.layers()
    # Shadow on the grass first.
    sh = aa_mask((W, H), lambda d, s: d.ellipse(s((x0 - 30, y0 - 4, x0 + 90, y0 + 6)), fill=255))
    img = paint(img, (60, 100, 50), sh.filter(ImageFilter.GaussianBlur(2)), 0.6)
    return over(img, p, a)


# ---------------------------------------------------------------------------
# lantern.png: a glowing paper lantern on a transparent background
# ---------------------------------------------------------------------------

def lantern(path):
    rng = random.Random(808)
    W = H = 800
    cx, cy, rx, ry = 400.0, 420.0, 210.0, 236.0
    cap_top, cap_bot = cy - ry + 26, cy + ry - 26
    X, Y = coord_x(W, H), coord_y(W, H)

    # Paper: an ellipsoid lit from inside, brightest in the middle.
    nd = fx("((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2", x=X, y=Y, cx=cx, cy=cy, rx=rx, ry=ry)
    inner = fx("max(1.0 - nd, 0.0) ** 0.6", nd=nd)
    hot = fx("max(1.0 - (((x - cx) / (rx * 0.55)) ** 2 + ((y - cy - 20) / (ry * 0.5)) ** 2), 0.0)",
             x=X, y=Y, cx=cx, cy=cy, rx=rx, ry=ry)
    edge = (120, 16, 20)
    mid = (230, 70, 34)
    core = (255, 196, 96)
    chans = []
    for e, m, c in zip(edge, mid, core):
        chans.append(fx("e + (m - e) * i + (c - m) * h * h", e=e, m=m, c=c, i=inner, h=hot))
    paper = to_rgb(chans, rng)

    # Fibres in the paper.
    fib = fbm(rng, W, H, 60, 12, octaves=3)
    paper = to_rgb([fx("c * (0.93 + f * 0.14)", c=c, f=fib) for c in split_f(paper)], rng)

    body = aa_mask((W, H), lambda d, s: d.ellipse(s((cx - rx, cy - ry, cx + rx, cy + ry)), fill=255))
    # Flatten top and bottom where the caps sit.
    cut = aa_mask((W, H), lambda d, s: d.rectangle(s((0, cap_top, W, cap_bot)), fill=255))
    body = ImageChops.multiply(body, cut)

    img = Image.new("RGB", (W, H), (0, 0, 0))
    img = Image.composite(paper, img, body)

    # Bamboo ribs: horizontal hoops seen slightly from below, and faint meridians.
    sp = Sprite((W, H))
    n_ribs = 15
    for k in range(1, n_ribs):
        t = -1 + 2 * k / n_ribs
        phi = math.asin(max(-1.0, min(1.0, t * (ry - 26) / ry)))
        y = cy + ry * math.sin(phi)
        half = rx * math.cos(phi)
        bow = 10 * math.cos(phi)
        pts = [(cx + half * math.cos(a), y + bow * math.sin(a)) for a in [i * math.pi / 40 for i in range(41)]]
        sp.line(pts, (120, 22, 20), 2.2)
    for k in range(-3, 4):
        th = k * math.pi / 8
        pts = []
        for i in range(41):
            phi = -math.pi / 2 + math.pi * i / 40
            y = cy + ry * math.sin(phi)
            if cap_top <= y <= cap_bot:
                pts.append((cx + rx * math.cos(phi) * math.sin(th), y + 10 * math.cos(phi) * math.cos(th) * 0.2))
        sp.line(pts, (170, 40, 30), 1.0)
    p, a = sp.layers()
    a = ImageChops.multiply(a, body)
    ribs = Image.merge("RGB", [ImageChops.multiply(c, body) for c in p.split()])
    img = over(img, ribs, a, 0.55)

    # A painted emblem: a five-petal flower in a ring.
    em = Sprite((W, H))
    ex, ey = cx, cy + 10
    for i in range(5):
        ang = -math.pi / 2 + i * 2 * math.pi / 5
        px, py = ex + math.cos(ang) * 36, ey + math.sin(ang) * 36
        em.ellipse((px - 27, py - 27, px + 27, py + 27), (110, 14, 22))
    em.ellipse((ex - 15, ey - 15, ex + 15, ey + 15), (255, 214, 120))
    for i in range(5):
        ang = -math.pi / 2 + (i + 0.5) * 2 * math.pi / 5
        em.line([(ex + math.cos(ang) * 18, ey + math.sin(ang) * 18), (ex + math.cos(ang) * 40, ey + math.sin(ang) * 40)],
                (200, 60, 40), 2.0)
    ring = aa_mask((W, H), lambda d, s: [d.ellipse(s((ex - 90, ey - 90, ex + 90, ey + 90)), fill=255),
                                         d.ellipse(s((ex - 83, ey - 83, ex + 83, ey + 83)), fill=0)])
    p, a = em.layers()
    img = over(img, p, a, 0.75)
    img = paint(img, (110, 14, 22), ring, 0.75)

    # Lacquered caps, cord and tassel.
    caps = Sprite((W, H))
    for (y0, y1) in ((cap_top - 34, cap_top + 4), (cap_bot - 4, cap_bot + 30)):
        caps.poly([(cx - 92, y0), (cx + 92, y0), (cx + 92, y1), (cx - 92, y1)], (28, 22, 24))
        caps.poly([(cx - 92, y0), (cx + 92, y0), (cx + 92, y0 + 6), (cx - 92, y0 + 6)], (70, 56, 52))
        caps.poly([(cx - 60, y0 + 12), (cx + 70, y0 + 12), (cx + 70, y0 + 15), (cx - 60, y0 + 15)], (96, 78, 66))
    caps.line([(cx, 0), (cx, cap_top - 34)], (48, 34, 30), 4)
    caps.ellipse((cx - 14, cap_top - 60, cx + 14, cap_top - 32), (170, 130, 60))
    caps.ellipse((cx - 14, cap_bot + 28, cx + 14, cap_bot + 56), (170, 130, 60))
    for i in range(60):
        x = cx - 30 + 60 * i / 59
        caps.line([(cx + (x - cx) * 0.3, cap_bot + 60), (x + rng.uniform(-5, 5), H - 30 + rng.uniform(-12, 8))],
                  rng.choice([(206, 42, 38), (176, 30, 32), (226, 70, 52), (150, 24, 26)]), 1.8)
    caps.poly([(cx - 20, cap_bot + 56), (cx + 20, cap_bot + 56), (cx + 20, cap_bot + 72), (cx - 20, cap_bot + 72)],
              (170, 130, 60))
    p, a = caps.layers()
    img = over(img, p, a)
    solid = ImageChops.lighter(body, a)

    # The glow around it, in the alpha channel: warm and fading out.
    d = fx("((x - cx) / (rx + 10)) ** 2 + ((y - cy) / (ry + 10)) ** 2", x=X, y=Y, cx=cx, cy=cy, rx=rx, ry=ry)
    e = fx("max(d ** 0.5 - 1.0, 0.0) * 220.0", d=d)          # roughly pixels outside the paper
    glow = fx("170.0 / (1.0 + (e / 55.0) ** 2) ** 1.3 * min(max(1.0 - e / 330.0, 0.0), 1.0)", e=e)
    glow_a = to_l(glow, rng)
    warm = fx("min(e / 160.0, 1.0)", e=e)
    glow_rgb = Image.merge("RGB", [fx("a + (b - a) * w", a=a, b=b, w=warm).convert("L")
                                   for a, b in ((255, 236), (156, 84), (64, 40))])
    rgb = Image.composite(img, glow_rgb, solid)
    alpha = ImageChops.lighter(solid, glow_a)
    out = rgb.copy()
    out.putalpha(alpha)
    out.save(path, "PNG", optimize=True)
    return out


# ---------------------------------------------------------------------------
# tiles.gif: a glazed-tile mosaic in a 96-colour palette
# ---------------------------------------------------------------------------

def tiles(path):
    rng = random.Random(4242)
    W, H = 640, 480
    ss = 4
    T = 80
    grout = 4
    cobalt, turq, cream = (28, 64, 148), (38, 150, 160), (238, 226, 196)
    ochre, terra, green = (222, 162, 58), (186, 78, 52), (36, 98, 82)
    big = Image.new("RGB", (W * ss, H * ss), (188, 180, 166))
    tile_ref = [None]

    def S(v):
        return v * ss

    def star(cx, cy, r, colour, inner=0.72):
        draw = ImageDraw.Draw(tile_ref[0])
        pts = []
        for i in range(16):
            a = math.pi / 8 * i - math.pi / 2
            rr = r if i % 2 == 0 else r * inner
            pts.append((S(cx + math.cos(a) * rr), S(cy + math.sin(a) * rr)))
        draw.polygon(pts, fill=colour)

    def jitter(c, k):
        return tuple(max(0, min(255, int(v * k))) for v in c)

    for ty in range(H // T):
        for tx in range(W // T):
            # Each tile is drawn on its own, so nothing spills onto its neighbours.
            n = T - grout
            tile = Image.new("RGB", (n * ss, n * ss), 0)
            tile_ref[0] = tile
            d = ImageDraw.Draw(tile)
            x0, y0, x1, y1 = 0, 0, n, n
            cx, cy = n / 2, n / 2
            k = rng.uniform(0.94, 1.05)
            if (tx + ty) % 2 == 0:
                # Star tile: cobalt ground, ochre star, turquoise heart.
                d.rectangle((0, 0, S(n), S(n)), fill=jitter(cobalt, k))
                star(cx, cy, 33, jitter(ochre, k))
                star(cx, cy, 24, jitter(cobalt, k), inner=0.78)
                star(cx, cy, 17, jitter(turq, k))
                d.ellipse((S(cx - 5), S(cy - 5), S(cx + 5), S(cy + 5)), fill=jitter(cream, k))
                for (qx, qy) in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
                    d.ellipse((S(qx - 12), S(qy - 12), S(qx + 12), S(qy + 12)), fill=jitter(terra, k))
                    d.ellipse((S(qx - 6), S(qy - 6), S(qx + 6), S(qy + 6)), fill=jitter(cream, k))
            else:
                # Arc tile: cream ground with two banded quarter circles in opposite corners.
                d.rectangle((0, 0, S(n), S(n)), fill=jitter(cream, k))
                flip = (tx * 7 + ty * 3 + rng.randrange(2)) % 2
                corners = [(x0, y0), (x1, y1)] if flip else [(x1, y0), (x0, y1)]
                band = n / 2
                for (qx, qy) in corners:
                    for r, col in ((band + 9, green), (band + 3, turq), (band - 3, cream), (band - 9, terra),
                                   (band - 15, cream)):
                        d.ellipse((S(qx - r), S(qy - r), S(qx + r), S(qy + r)), fill=jitter(col, k))
                d.rectangle((S(cx - 6), S(cy - 6), S(cx + 6), S(cy + 6)), fill=jitter(ochre, k))
            mask = Image.new("L", tile.size, 0)
            ImageDraw.Draw(mask).rounded_rectangle((0, 0, S(n) - 1, S(n) - 1), radius=S(3), fill=255)
            big.paste(tile, (S(tx * T + grout // 2), S(ty * T + grout // 2)), mask)
    img = big.reduce(ss)

    # A soft sheen on each tile's glaze.
    sheen = Image.new("L", (W, H), 0)
    sd = ImageDraw.Draw(sheen)
    for ty in range(H // T):
        for tx in range(W // T):
            x0, y0 = tx * T + 6, ty * T + 6
            sd.ellipse((x0, y0, x0 + 34, y0 + 22), fill=70)
    sheen = sheen.filter(ImageFilter.GaussianBlur(6))
    img = screen_light(img, (255, 255, 255), sheen)
    pal = img.quantize(colors=96, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal.save(path, "GIF", optimize=True)
    return pal


# ---------------------------------------------------------------------------
# dunes.tiff: sand dunes in the late afternoon
# ---------------------------------------------------------------------------

def dune_profile(peaks, x):
    """Height of a dune range at x: gentle windward slopes rising to the
    right up to each crest, steep slip faces falling away beyond it."""
    best = -1e9
    for (px, ph, wind, slip) in peaks:
        if x <= px:
            t = (px - x) / wind
            h = ph * max(0.0, 1 - t) ** 1.6 if t < 1 else 0.0
        else:
            t = (x - px) / slip
            h = ph * max(0.0, 1 - t * t) if t < 1 else 0.0
        best = max(best, h)
    return best


def dunes(path):
    rng = random.Random(1717)
    W, H = 1000, 667
    horizon = 360
    sun = (250.0, 262.0, 34.0)
    stops = [(0.0, (64, 96, 158)), (0.45, (128, 146, 186)), (0.8, (226, 186, 168)), (1.0, (250, 214, 170))]
    cols = [gradient_at(stops, min(1.0, y / horizon)) for y in range(H)]
    chans = [column(W, H, lambda y, i=i: cols[y][i]) for i in range(3)]
    X, Y = coord_x(W, H), coord_y(W, H)
    d2 = fx("(x - sx) ** 2 + ((y - sy) * 1.4) ** 2", x=X, y=Y, sx=sun[0], sy=sun[1])
    g = fx("1.0 / (1.0 + d / 30000.0)", d=d2)
    for i, k in enumerate((70, 52, 26)):
        chans[i] = fx("c + g * k", c=chans[i], g=g, k=k)
    img = to_rgb(chans, rng)
    sm = aa_mask((W, H), lambda d, s: d.ellipse(s((sun[0] - sun[2], sun[1] - sun[2], sun[0] + sun[2], sun[1] + sun[2])), fill=255))
    img = paint(img, (255, 244, 220), sm)

    # Dune ranges, far to near: (base row, peaks, lit colour, shadow colour).
    ranges = [
        (horizon + 8, 5, 28, (226, 178, 150), (196, 148, 146), 0.0),
        (horizon + 40, 4, 60, (232, 164, 112), (176, 112, 110), 0.4),
        (horizon + 120, 3, 110, (238, 154, 92), (150, 84, 86), 0.8),
        (horizon + 250, 2, 170, (242, 160, 96), (128, 66, 74), 1.0),
    ]
    for ri, (base, count, height, lit, shade, ripples) in enumerate(ranges):
        peaks = []
        for k in range(count + 1):
            px = (k + rng.uniform(0.1, 0.7)) * W / count - W * 0.1
            ph = height * rng.uniform(0.6, 1.0)
            peaks.append((px, ph, ph * rng.uniform(3.5, 5.0), ph * rng.uniform(1.0, 1.5)))

        def top(x, peaks=peaks, base=base):
            return base - dune_profile(peaks, x)

        body = aa_mask((W, H), lambda d, s: d.polygon(s(ridge_polygon(top, -2, W + 2, H, step=1.5)), fill=255))
        # Sand lit from the left, a little darker at the foot of each range.
        tint = vertical_tint((W, H), lit, tuple(int(c * 0.9) for c in lit), base - height, base + 60, rng)
        img = paint(img, tint, body)
        # Shadowed slip faces: from each crest, a curved edge sweeping down to the front.
        shadow = Image.new("L", (W * 3, H * 3), 0)
        sd = ImageDraw.Draw(shadow)
        drop = 60 + ri * 50
        for (px, ph, wind, slip) in peaks:
            # The sharp crest sweeps from the summit down towards us.
            crest = []
            for i in range(25):
                t = i / 24.0
                x = px - ph * 0.5 * t + ph * 0.22 * math.sin(t * math.pi)
                y = base - ph + t * (ph + drop)
                crest.append((x, y))
            foot = [(px + slip + ph * 0.9, base + drop)]
            edge = [(px + slip * (1 - i / 12.0), top(px + slip * (1 - i / 12.0))) for i in range(13)]
            sd.polygon([(x * 3, y * 3) for x, y in crest + foot + edge], fill=255)
        shadow = ImageChops.multiply(shadow.reduce(3), body)
        img = paint(img, shade, shadow, 0.92)
        # Crest highlight.
        hl = aa_mask((W, H), lambda d, s: d.line(s([(x, top(x) + 1) for x in range(0, W + 1, 2)]), fill=255, width=4))
        img = paint(img, tuple(min(255, int(c * 1.08)) for c in lit), ImageChops.multiply(hl, ImageChops.invert(shadow)), 0.7)
        # Wind ripples on the lit sand.
        if ripples:
            rip = Image.new("L", (W * 3, H * 3), 0)
            rd = ImageDraw.Draw(rip)
            spacing = 3.0 + ri * 2.2
            y = base - height
            ph0 = rng.uniform(0, 6)
            while y < H + 10:
                pts = []
                for x in range(-4, W + 5, 3):
                    yy = y + math.sin(x / (30 + ri * 12) + ph0 + y * 0.05) * (1.5 + ri) + math.sin(x / 11.0 + y) * 0.6
                    pts.append((x * 3, yy * 3))
                rd.line(pts, fill=int(90 * ripples), width=max(1, int(1 + ri * 0.8)))
                y += spacing * rng.uniform(0.8, 1.25)
            rip = ImageChops.multiply(rip.reduce(3), body)
            lit_only = ImageChops.multiply(rip, ImageChops.invert(shadow))
            img = paint(img, tuple(int(c * 0.82) for c in lit), lit_only)
            shade_only = ImageChops.multiply(rip, shadow)
            img = paint(img, tuple(int(c * 0.85) for c in shade), shade_only, 0.6)
        if ri == 1:
            # The caravan walks along the second range's highest crest.
            px, ph, wind, slip = max(peaks, key=lambda p: p[1] if 250 < p[0] < 800 else -1)
            img = caravan(img, rng, (px - 150, top))

    img.save(path, "TIFF", compression="tiff_lzw", tiffinfo={317: 2})
    return img


def caravan(img, rng, where):
    """Three camels and a walker in silhouette on a ridge, long shadows behind."""
    W, H = img.size
    x_start, top = where
    sp = Sprite((W, H))
    sil = (70, 40, 48)
    x = x_start
    outline = [(0.50, 0.62), (0.40, 0.70), (0.25, 0.82), (0.10, 0.85), (-0.05, 0.77), (-0.18, 0.68),
               (-0.30, 0.62), (-0.40, 0.56), (-0.47, 0.60), (-0.53, 0.72), (-0.57, 0.80), (-0.62, 0.84),
               (-0.72, 0.82), (-0.76, 0.78), (-0.71, 0.75), (-0.61, 0.74), (-0.53, 0.61), (-0.45, 0.49),
               (-0.31, 0.42), (-0.20, 0.39), (0.20, 0.39), (0.40, 0.43), (0.52, 0.50)]
    legs = [((-0.22, 0.42), (-0.25, 0.2), (-0.24, 0.0)), ((-0.12, 0.42), (-0.09, 0.2), (-0.11, 0.0)),
            ((0.30, 0.44), (0.33, 0.22), (0.29, 0.0)), ((0.40, 0.46), (0.38, 0.22), (0.43, 0.0))]
    size = 40.0
    for i in range(3):
        gy = top(x) + 1
        k = size * rng.uniform(0.92, 1.05)

        def P(u, v, x=x, gy=gy, k=k):
            return (x + u * k, gy - v * k)

        sp.poly([P(u, v) for u, v in outline], sil)
        for a, b, c in legs:
            sp.line([P(*a), P(*b), P(*c)], sil, 1.6)
        sp.line([P(0.50, 0.60), P(0.56, 0.40)], sil, 1.0)
        # Saddle blanket over the hump.
        sp.poly([P(-0.02, 0.74), P(0.22, 0.80), P(0.24, 0.58), P(0.0, 0.56)], (132, 52, 58))
        if i < 2:
            sp.line([P(-0.70, 0.76), P(-1.15, 0.55)], sil, 0.7)
        x += 50
    # The walker in front, leading.
    wx = x_start - 46
    gy = top(wx) + 1
    sp.line([(wx, gy), (wx + 2, gy - 10)], sil, 1.6)
    sp.line([(wx + 4, gy), (wx + 2, gy - 10)], sil, 1.6)
    sp.poly([(wx - 1, gy - 9), (wx + 5, gy - 9), (wx + 4, gy - 21), (wx, gy - 21)], (58, 60, 92))
    sp.ellipse((wx - 1, gy - 26, wx + 5, gy - 20), sil)
    sp.line([(wx + 3, gy - 17), (x_start - 0.70 * size, top(x_start) - 0.76 * size)], sil, 0.7)
    p, a = sp.layers()
    return over(img, p, a)


PICTURES = {
    "harbour": ("harbour-dusk.jpg", harbour),
    "meadow": ("meadow.png", meadow),
    "lantern": ("lantern.png", lantern),
    "tiles": ("tiles.gif", tiles),
    "dunes": ("dunes.tiff", dunes),
}


def main(argv):
    names = argv[1:] or list(PICTURES)
    unknown = [n for n in names if n not in PICTURES]
    if unknown:
        sys.exit("unknown picture(s): %s (choose from %s)" % (", ".join(unknown), ", ".join(PICTURES)))
    os.makedirs(OUT, exist_ok=True)
    for name in names:
        filename, fn = PICTURES[name]
        path = os.path.join(OUT, filename)
        fn(path)
        print("%-18s %8d bytes" % (filename, os.path.getsize(path)))


if __name__ == "__main__":
    main(sys.argv)
