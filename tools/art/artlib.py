"""Drawing and writing helpers shared by the skin, button and icon scripts.

Everything is drawn at SS times the final size and brought down with a
Lanczos filter, so curves and diagonals come out anti-aliased while edges
that sit on the pixel grid stay crisp. Nothing here is random: the same
script always writes the same bytes.
"""

import math
import os

from PIL import Image, ImageDraw, ImageOps

SS = 4  # supersampling factor, per pixel drawn
# Pixels per unit: every coordinate and size the scripts give is in units, drawn
# at SCALE pixels each, so set_scale(2) draws the same art at double density
# (the "@2x" files) rather than enlarging the 1x pixels.
SCALE = 1
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(
    __file__)), "..", ".."))


def set_scale(scale):
    """Draw everything from now on at `scale` pixels per unit; files saved
    through save_png and scaled_name get "@2x" (or "@<scale>x") names."""
    global SCALE
    SCALE = scale


def samples(units):
    """Supersampled pixels in `units` units at the current scale."""
    return int(round(units * SS * SCALE))


def scaled_name(path):
    """The file name of path at the current scale: "@2x" before the
    extension at scale 2, the name itself at 1."""
    if SCALE == 1:
        return path
    stem, ext = os.path.splitext(path)
    return "%s@%dx%s" % (stem, SCALE, ext)


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(round(v))


def mix(a, b, t):
    """Linear blend of two colour tuples, t in 0..1."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def shade(rgb, delta):
    return tuple(clamp8(c + delta) for c in rgb)


# ---------------------------------------------------------------------------
# Field rendering: a colour function of continuous pixel coordinates,
# sampled at SS x SS points per pixel.


def render_field(fn, x0, y0, w, h, pad=3, resample=Image.LANCZOS):
    """Render fn(x, y) -> (r, g, b, a) over the pixel rectangle (x0, y0, w, h).

    The region is sampled with a margin of `pad` pixels on every side, so the
    Lanczos kernel sees real neighbours at the crop edges: two regions cut
    from the same field therefore join without a seam. Flat art whose edges
    lie on the pixel grid passes resample=Image.BOX (plain coverage, no
    ringing beside hard edges).
    """
    k = SS * SCALE
    bw, bh = (w + 2 * pad) * k, (h + 2 * pad) * k
    data = []
    for j in range(bh):
        y = y0 - pad + (j + 0.5) / k
        for i in range(bw):
            x = x0 - pad + (i + 0.5) / k
            r, g, b, a = fn(x, y)
            data.append((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))
    big = Image.new("RGBA", (bw, bh))
    big.putdata(data)
    small = big.resize(((w + 2 * pad) * SCALE, (h + 2 * pad) * SCALE),
                       resample)
    # The filter's ringing must not make a solid pixel faintly see-through:
    # a pixel all of whose samples are opaque stays exactly opaque.
    solid_mask = big.getchannel("A").point(lambda a: 255 if a == 255 else 0)
    solid_mask = solid_mask.resize(small.size, Image.BOX)
    alpha = small.getchannel("A")
    alpha.paste(255, (0, 0), solid_mask.point(lambda a: 255 if a == 255
                                              else 0))
    small.putalpha(alpha)
    p = pad * SCALE
    return small.crop((p, p, p + w * SCALE, p + h * SCALE))


def rounded_rect_distance(px, py, x0, y0, x1, y1, r_top, r_bottom):
    """Signed distance of (px, py) to a rounded rectangle (positive outside).

    The upper two corners use r_top, the lower two r_bottom. Returns
    (distance, nx, ny) with (nx, ny) the outward normal of the nearest edge.
    """
    mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hw, hh = (x1 - x0) / 2.0, (y1 - y0) / 2.0
    r = r_top if py < my else r_bottom
    sx = 1.0 if px >= mx else -1.0
    sy = 1.0 if py >= my else -1.0
    qx = abs(px - mx) - (hw - r)
    qy = abs(py - my) - (hh - r)
    if qx > 0 and qy > 0:
        n = math.hypot(qx, qy)
        return n - r, sx * qx / n, sy * qy / n
    if qx > qy:
        return qx - r, sx, 0.0
    return qy - r, 0.0, sy


# ---------------------------------------------------------------------------
# Mask drawing at SS times the final size. Coordinates passed in are final
# pixel coordinates (floats); they are scaled here.


class Canvas:
    """An 'L' mask at SS x the final size, drawn in final-pixel units."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.k = SS * SCALE
        self.img = Image.new("L", (w * self.k, h * self.k), 0)
        self.draw = ImageDraw.Draw(self.img)

    def _p(self, x, y):
        return (x * self.k, y * self.k)

    def _dot(self, x, y, width, fill):
        r = width * self.k / 2.0
        cx, cy = x * self.k, y * self.k
        self.draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=fill)

    def line(self, pts, width, fill=255, caps=True):
        """Polyline with round joins and (optionally) round caps."""
        sp = [self._p(x, y) for x, y in pts]
        self.draw.line(sp, fill=fill, width=max(1, int(round(width * self.k))),
                       joint="curve")
        if caps:
            for x, y in (pts[0], pts[-1]):
                self._dot(x, y, width, fill)

    def arc(self, cx, cy, r, a0, a1, width, fill=255, caps=True, steps=96):
        """Arc of a circle, angles in degrees, 0 = +x, growing clockwise
        on screen (y points down)."""
        pts = []
        for k in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * k / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.line(pts, width, fill, caps)
        return pts

    def polygon(self, pts, fill=255):
        self.draw.polygon([self._p(x, y) for x, y in pts], fill=fill)

    def rect(self, x0, y0, x1, y1, fill=255):
        """Filled rectangle with edges at exactly these final coordinates."""
        k = self.k
        self.draw.rectangle((x0 * k, y0 * k, x1 * k - 1, y1 * k - 1),
                            fill=fill)

    def rrect(self, x0, y0, x1, y1, r, fill=255):
        k = self.k
        self.draw.rounded_rectangle((x0 * k, y0 * k, x1 * k - 1,
                                     y1 * k - 1), radius=r * k, fill=fill)

    def ellipse(self, x0, y0, x1, y1, fill=255):
        k = self.k
        self.draw.ellipse((x0 * k, y0 * k, x1 * k - 1, y1 * k - 1),
                          fill=fill)

    def disc(self, cx, cy, r, fill=255):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill)


def arrow_head(cx, cy, angle_deg, length, half_width):
    """Triangle whose tip is at (cx, cy), pointing along angle_deg."""
    a = math.radians(angle_deg)
    dx, dy = math.cos(a), math.sin(a)
    bx, by = cx - dx * length, cy - dy * length
    return [(cx, cy), (bx - dy * half_width, by + dx * half_width),
            (bx + dy * half_width, by - dx * half_width)]


def vertical_gradient(w, h, stops):
    """RGBA image (at SS) filled with a vertical gradient.

    stops: list of (t, (r, g, b, a)) with t in 0..1 from top to bottom."""
    q = SS * SCALE
    img = Image.new("RGBA", (w * q, h * q))
    rows = []
    for j in range(h * q):
        t = (j + 0.5) / (h * q)
        for k in range(len(stops) - 1):
            t0, c0 = stops[k]
            t1, c1 = stops[k + 1]
            if t <= t1 or k == len(stops) - 2:
                u = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                rows.append(tuple(clamp8(v) for v in mix(c0, c1, u)))
                break
    data = []
    for j in range(h * q):
        data.extend([rows[j]] * (w * q))
    img.putdata(data)
    return img


def solid(w, h, rgba):
    return Image.new("RGBA", (w * SS * SCALE, h * SS * SCALE), tuple(rgba))


def blank(w, h):
    """A transparent RGBA image of w x h units, supersampled."""
    return Image.new("RGBA", (w * SS * SCALE, h * SS * SCALE), (0, 0, 0, 0))


def layer(base, paint, mask):
    """Composite `paint` (RGBA at SS) through `mask` (Canvas or L image)
    over `base` (RGBA at SS), in place, and return base."""
    m = mask.img if isinstance(mask, Canvas) else mask
    p = paint.copy()
    a = p.getchannel("A")
    from PIL import ImageChops
    p.putalpha(ImageChops.multiply(a, m))
    base.alpha_composite(p)
    return base


def finish(big, w, h, shape=None, resample=Image.LANCZOS):
    """Bring a supersampled RGBA image down to w x h units.

    When `shape` (a Canvas or L image at SS) is given, every final pixel the
    shape does not touch at all gets alpha exactly 0: the program hit-tests
    on alpha != 0, so the Lanczos filter's faint ringing must not leak out.
    """
    w, h = w * SCALE, h * SCALE
    small = big.resize((w, h), resample)
    if shape is not None:
        m = shape.img if isinstance(shape, Canvas) else shape
        cover = m.resize((w, h), Image.BOX)
        px = small.load()
        cv = cover.load()
        for y in range(h):
            for x in range(w):
                r, g, b, a = px[x, y]
                if cv[x, y] == 0:
                    px[x, y] = (0, 0, 0, 0)
                elif a == 0:
                    # touched by the shape: keep it (barely) hittable
                    px[x, y] = (r, g, b, 1)
    return small


# What the program fills a caption's fields with, for a preview: a short file name.
CAPTION_SAMPLE = {"name": "beach.jpg", "index": "3", "count": "12",
                  "width": "4000", "height": "3000", "zoom": "25",
                  "edited": ""}


def fill_caption(text, values=None):
    """A caption's text as the program draws it: each {field} filled from
    values (CAPTION_SAMPLE by default), {{ and }} made single braces."""
    values = CAPTION_SAMPLE if values is None else values
    out, i = [], 0
    while i < len(text):
        two = text[i:i + 2]
        if two in ("{{", "}}"):
            out.append(two[0])
            i += 2
            continue
        if text[i] == "{":
            close = text.find("}", i + 1)
            if close > i and text[i + 1:close] in values:
                out.append(values[text[i + 1:close]])
                i = close + 1
                continue
        out.append(text[i])
        i += 1
    return "".join(out)


def write_ini(path, sections):
    """sections: list of (name, [(key, value), ...])."""
    lines = []
    for name, items in sections:
        if lines:
            lines.append("")
        lines.append("[%s]" % name)
        for k, v in items:
            lines.append("%s=%s" % (k, v))
    # UTF-8, as the program reads it: a caption may hold a dash or a bullet.
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def save_png(img, path):
    """Save as PNG under path's name at the current scale."""
    img.save(scaled_name(path), "PNG", optimize=True)


# ---------------------------------------------------------------------------
# Skins: frame pieces cut from one imaginary window group per look, caption
# buttons and the parts of values.ini every skin writes the same way.


class FrameCut:
    """Where a skin's frame images are cut from its window group."""

    def __init__(self, side, bottom, title, rolled, corner_w,
                 bottom_corner_h, edge_tile, strip_w):
        self.side, self.bottom, self.title = side, bottom, title
        self.rolled, self.corner_w = rolled, corner_w
        self.bottom_corner_h = bottom_corner_h
        self.edge_tile, self.strip_w = edge_tile, strip_w


def uniform_columns(img):
    """Make every column equal to the middle one (strips that get stretched
    horizontally must not carry any horizontal detail)."""
    col = img.crop((img.width // 2, 0, img.width // 2 + 1, img.height))
    return col.resize(img.size, Image.NEAREST)


def uniform_rows(img):
    row = img.crop((0, img.height // 2, img.width, img.height // 2 + 1))
    return row.resize(img.size, Image.NEAREST)


def cut_frames(g, cut, prefix, out, resample=Image.LANCZOS):
    """Write the title bar strips (unrolled) and the five border images of
    the group `g`, built by frame_group()."""
    m = cut
    gw, gh = g.w, g.h
    pieces = {
        "left_top.png": (0, 0, m.corner_w, m.title),
        "top.png": (gw // 2 - m.strip_w // 2, 0, m.strip_w, m.title),
        "right_top.png": (gw - m.corner_w, 0, m.corner_w, m.title),
        "left_middle.png": (0, m.title + 24, m.side, m.edge_tile),
        "right_middle.png": (gw - m.side, m.title + 24, m.side, m.edge_tile),
        "left_bottom.png": (0, gh - m.bottom_corner_h, m.side,
                            m.bottom_corner_h),
        "right_bottom.png": (gw - m.side, gh - m.bottom_corner_h, m.side,
                             m.bottom_corner_h),
        "bottom.png": (gw // 2 - m.strip_w // 2, gh - m.bottom, m.strip_w,
                       m.bottom),
    }
    for name, rect in pieces.items():
        img = render_field(g, *rect, resample=resample)
        if name in ("top.png", "bottom.png"):
            img = uniform_columns(img)
        elif name.endswith("_middle.png"):
            img = uniform_rows(img)
        save_png(img, os.path.join(out, prefix + name))


def cut_rolled(g, cut, prefix, out, resample=Image.LANCZOS):
    """Write the three rolled-up title bar images of the group `g`."""
    m = cut
    gw = g.w
    save_png(render_field(g, 0, 0, m.corner_w, m.rolled, resample=resample),
             os.path.join(out, prefix + "left_top.png"))
    save_png(uniform_columns(render_field(g, gw // 2, 0, m.strip_w, m.rolled,
                                          resample=resample)),
             os.path.join(out, prefix + "top.png"))
    save_png(render_field(g, gw - m.corner_w, 0, m.corner_w, m.rolled,
                          resample=resample),
             os.path.join(out, prefix + "right_top.png"))


def write_skin_frames(group, looks, cut, out, resample=Image.LANCZOS):
    """Cut every frame image of a skin.

    group(look, width, height, middle) is the skin's field for one look,
    middle the (x, y, w, h) of the picture area or None for a rolled-up
    title bar; looks is (active, inactive)."""
    mid_w, mid_h = 120, 80
    gw = cut.side + mid_w + cut.side
    gh = cut.title + mid_h + cut.bottom
    rolled_w = 2 * cut.corner_w + 80
    for look, prefix in zip(looks, ("", "inactive_")):
        cut_frames(group(look, gw, gh, (cut.side, cut.title, mid_w, mid_h)),
                   cut, prefix, out, resample)
    for look, prefix in zip(looks, ("rolled_", "rolled_inactive_")):
        cut_rolled(group(look, rolled_w, cut.rolled, None), cut, prefix, out,
                   resample)


CAPTION_BUTTON_FILES = {
    "close": ("active_close.png", "mouseover_close.png",
              "inactive_close.png"),
    "min": ("active_min.png", "mouseover_Min.png", "inactive_min.png"),
    "max": ("active_max.png", "mouseover_Max.png", "inactive_max.png"),
    "roll": ("active_Roll.png", "mouseover_Roll.png", "inactive_Roll.png"),
}


def write_caption_buttons(caption_button, out):
    """Write the caption button images; caption_button(kind, style) draws
    one, style being "active", "mouseover", "mouseover_close" or
    "inactive"."""
    for kind, (act, over, inact) in CAPTION_BUTTON_FILES.items():
        save_png(caption_button(kind, "active"), os.path.join(out, act))
        save_png(caption_button(
            kind, "mouseover_close" if kind == "close" else "mouseover"),
            os.path.join(out, over))
        save_png(caption_button(kind, "inactive"), os.path.join(out, inact))


def frame_sections(cut, resize_from, corner_zone, bg_color):
    """The left, top, right, bottom and bg sections of a skin's values.ini.
    The inactive sizes equal the active ones: on a change of look every
    frame keeps its place and only takes its new size."""
    side, title, rolled, bottom = cut.side, cut.title, cut.rolled, cut.bottom
    return [
        ("left", [("Width", side), ("InActiveWidth", side),
                  ("ResizeBorder1", resize_from), ("ResizeBorder2", side)]),
        ("top", [("Height", title), ("InActiveHeight", title),
                 ("RolledUpHeight", rolled),
                 ("RolledUpInActiveHeight", rolled)]),
        ("right", [("Width", side), ("InActiveWidth", side),
                   ("ResizeBorder1", resize_from), ("ResizeBorder2", side),
                   ("ResizeBorder3", corner_zone), ("ResizeBorder4", 0)]),
        ("bottom", [("Height", bottom), ("InActiveHeight", bottom),
                    ("ResizeBorder1", resize_from),
                    ("ResizeBorder2", bottom)]),
        ("bg", [("ColorR", bg_color[0]), ("ColorG", bg_color[1]),
                ("ColorB", bg_color[2])]),
    ]


# ---------------------------------------------------------------------------
# Toolbar button sets: the same fourteen actions in the same groups.

BUTTON_GROUPS = [
    ["open"],
    ["prev", "next", "slideshow"],
    ["zoomin", "zoomout", "zoomactual"],
    ["movemode", "selectmode"],
    ["rotate90left", "rotate90right", "rotate180right", "mirrorx", "mirrory"],
]
BUTTON_GAP = 2          # between buttons of a group
BUTTON_GROUP_GAP = 12   # between groups


def mirrored(glyph):
    """A glyph drawn by `glyph`, flipped left to right."""
    def draw(c):
        glyph(c)
        c.img = ImageOps.mirror(c.img)
    return draw


def transposed(glyph):
    """A glyph drawn by `glyph`, flipped about its main diagonal."""
    def draw(c):
        glyph(c)
        c.img = c.img.transpose(Image.TRANSPOSE)
    return draw


def button_layout(start_x, size):
    """Button order and X positions, groups separated by wider gaps."""
    placed = []
    x = start_x
    for gi, group in enumerate(BUTTON_GROUPS):
        if gi:
            x += BUTTON_GROUP_GAP - BUTTON_GAP
        for action in group:
            placed.append((action, x))
            x += size + BUTTON_GAP
    return placed


def write_button_set(out, key_image, toolbar, size, start_x):
    """Write the key images and values.ini of a button set;
    key_image(action, state) draws one size x size key."""
    os.makedirs(out, exist_ok=True)
    y = (toolbar - size) // 2
    sections = []
    placed = button_layout(start_x, size)
    sections.append(("Main", [("NumOfButtons", len(placed)),
                              ("ToolbarHeight", toolbar)]))
    for idx, (action, x) in enumerate(placed):
        files = {}
        for state in ("normal", "mouseover", "inactive", "selected"):
            name = "%s_%s.png" % (action, state)
            save_png(key_image(action, state), os.path.join(out, name))
            files[state] = name
        sections.append(("Button-%d" % idx, [
            ("Action", action), ("X", x), ("Y", y),
            ("Width", size), ("Height", size),
            ("normalImage", files["normal"]),
            ("mouseoverImage", files["mouseover"]),
            ("inactiveImage", files["inactive"]),
            ("selectedImage", files["selected"]),
        ]))
    write_ini(os.path.join(out, "values.ini"), sections)
