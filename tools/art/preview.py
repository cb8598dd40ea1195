#!/usr/bin/python3
"""Puts a skin and a button set together the way the program does and
writes mock screenshots of the whole window group.

    /usr/bin/python3 tools/art/preview.py
    /usr/bin/python3 tools/art/preview.py skin_dir buttons_dir [out_dir]

Without arguments every bundled skin is composed with every bundled button
set, each pair into its own folder /tmp/orrelin-preview/<skin>-<buttons>/,
and an overview of all pairs is written to /tmp/orrelin-preview/all.png.
With arguments, one pair is written to out_dir (default
/tmp/orrelin-preview). Each folder gets active.png, inactive.png,
rolled.png, rolled_inactive.png, active_hover.png, the same enlarged 3x
around the corners (zoom_*.png), every toolbar button at 8x (buttons_8x.png)
and every caption button at 8x (caption_buttons_8x.png).
"""

import configparser
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of caches

import artlib  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

FONT_FILES = {
    ("dejavu sans", 0): "DejaVuSans.ttf",
    ("dejavu sans", 1): "DejaVuSans-Bold.ttf",
    ("dejavu sans", 2): "DejaVuSans-Oblique.ttf",
    ("dejavu sans", 3): "DejaVuSans-BoldOblique.ttf",
    ("dejavu sans mono", 0): "DejaVuSansMono.ttf",
    ("dejavu sans mono", 1): "DejaVuSansMono-Bold.ttf",
    ("dejavu sans mono", 2): "DejaVuSansMono-Oblique.ttf",
    ("dejavu sans mono", 3): "DejaVuSansMono-BoldOblique.ttf",
    ("dejavu serif", 0): "DejaVuSerif.ttf",
    ("dejavu serif", 1): "DejaVuSerif-Bold.ttf",
    ("dejavu serif", 2): "DejaVuSerif-Italic.ttf",
    ("dejavu serif", 3): "DejaVuSerif-BoldItalic.ttf",
}
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

LOOKS = {  # name: (active, rolled up, strip prefix, key prefix)
    "active": (True, False, "", ""),
    "inactive": (False, False, "inactive_", "InActive"),
    "rolled": (True, True, "rolled_", "RolledUp"),
    "rolled_inactive": (False, True, "rolled_inactive_", "RolledUpInActive"),
}


class Ini:
    def __init__(self, path):
        self.cp = configparser.ConfigParser(interpolation=None, strict=False)
        self.cp.optionxform = str.lower
        self.cp.read(path, encoding="utf-8")
        self.sections = {s.lower(): s for s in self.cp.sections()}

    def get(self, section, key, default):
        s = self.sections.get(section.lower())
        if s is None or not self.cp.has_option(s, key.lower()):
            return default
        return self.cp.get(s, key.lower())

    def int(self, section, key, default):
        v = self.get(section, key, None)
        try:
            return int(v, 0)
        except (TypeError, ValueError):
            return default


def load(path):
    try:
        return Image.open(path).convert("RGBA")
    except OSError:
        return None


def stretch_tile(img, w, h, stretch_x=True):
    """One copy stretched to width w (when stretch_x), repeated downward at
    the image's own height; otherwise tiled at scale 1 both ways."""
    out = Image.new("RGBA", (max(w, 0), max(h, 0)), (0, 0, 0, 0))
    if img is None or w <= 0 or h <= 0:
        return out
    tile = img.resize((w, img.height), Image.BILINEAR) if stretch_x else img
    for y in range(0, h, tile.height):
        for x in range(0, w, tile.width):
            out.alpha_composite(tile, (x, y))
    return out


class Skin:
    def __init__(self, folder):
        self.dir = folder
        self.ini = Ini(os.path.join(folder, "values.ini"))

    def img(self, name):
        return load(os.path.join(self.dir, name))

    def metrics(self, active, rolled):
        i = self.ini
        L = i.int("left", "Width" if active else "InActiveWidth", 0)
        R = i.int("right", "Width" if active else "InActiveWidth", 0)
        B = i.int("bottom", "Height" if active else "InActiveHeight", 0)
        if rolled:
            T = i.int("top", "RolledUpHeight" if active
                      else "RolledUpInActiveHeight", 0)
        else:
            T = i.int("top", "Height" if active else "InActiveHeight", 0)
        return L, R, T, B

    def caption_rect(self, key_prefix):
        i = self.ini
        base = {k: i.int("Caption", k, d) for k, d in
                (("X", 0), ("Y", 0), ("Width", 100), ("Height", 100))}
        ina = {k: i.int("Caption", "InActive" + k, base[k]) for k in base}
        rol = {k: i.int("Caption", "RolledUp" + k, base[k]) for k in base}
        rin = {k: i.int("Caption", "RolledUpInActive" + k, rol[k])
               for k in base}
        r = {"": base, "InActive": ina, "RolledUp": rol,
             "RolledUpInActive": rin}[key_prefix]
        return r["X"], r["Y"], r["Width"], r["Height"]

    def button_place(self, b, key_prefix):
        i = self.ini

        def trio(prefix, fallback):
            return tuple(i.int("Buttons", prefix + b + k, fallback[n])
                         for n, k in enumerate(("Align", "X", "Y")))
        act = trio("", (0, 0, 0))
        ina = trio("InActive", act)
        rol = trio("RolledUp", act)
        rin = trio("RolledUpInActive", ina)
        return {"": act, "InActive": ina, "RolledUp": rol,
                "RolledUpInActive": rin}[key_prefix]

    def render_title(self, W, H, active, rolled, prefix, key_prefix,
                     hover=0):
        pic = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        lt = self.img(prefix + "left_top.png")
        rt = self.img(prefix + "right_top.png")
        tp = self.img(prefix + "top.png")
        wl = lt.width if lt else 0
        wr = rt.width if rt else 0
        if lt:
            pic.alpha_composite(lt.resize((wl, H), Image.BILINEAR), (0, 0))
        if rt:
            pic.alpha_composite(rt.resize((wr, H), Image.BILINEAR),
                                (W - wr, 0))
        if tp and W - wl - wr > 0:
            pic.alpha_composite(stretch_tile(tp, W - wl - wr, H), (wl, 0))
        self.draw_caption(pic, key_prefix)
        # key name, then the active, mouse-over and inactive images
        buttons = [
            ("Close", "active_close.png", "mouseover_close.png",
             "inactive_close.png"),
            ("Min", "active_min.png", "mouseover_Min.png",
             "inactive_min.png"),
            ("Max", "active_max.png", "mouseover_Max.png",
             "inactive_max.png"),
            ("Roll", "active_Roll.png", "mouseover_Roll.png",
             "inactive_Roll.png"),
        ]
        for n, (key, act, over, inact) in enumerate(buttons, 1):
            name = (over if hover == n else act) if active else inact
            img = self.img(name)
            code, ox, oy = self.button_place(key, key_prefix)
            anchor = W // 2 if code == 1 else W if code == 2 else 0
            if img:
                pic.alpha_composite(img, (anchor + ox, oy))
        alpha = self.ini.int("Caption", "AlphaActive" if active
                             else "AlphaInActive", 255) & 255
        if alpha != 255:
            a = pic.getchannel("A").point(lambda v: v * alpha // 255)
            pic.putalpha(a)
        return pic

    def draw_caption(self, pic, key_prefix):
        i = self.ini
        family = i.get("Caption", "FontName", "Lucida Sans Unicode")
        style = i.int("Caption", "FontStyle", 0) & 3
        size = i.int("Caption", "FontSize", 14)
        fname = FONT_FILES.get((family.lower(), style))
        if not fname:
            return
        font = ImageFont.truetype(os.path.join(FONT_DIR, fname), size)
        text = artlib.fill_caption(i.get("Caption", "Text", "Orrelin"))
        W, H = pic.size
        rx, ry, rw, rh = self.caption_rect(key_prefix)
        x, y = W / 100.0 * rx, H / 100.0 * ry
        w, h = W / 100.0 * rw, H / 100.0 * rh
        ha = i.int("Caption", "HorAlign", 1)
        va = i.int("Caption", "VerAlign", 2)
        # the line box is the font's ascent + descent, aligned in the rect
        asc, desc = font.getmetrics()
        tw = font.getlength(text)
        tx = x if ha == 0 else x + (w - tw) / 2 if ha == 1 else x + w - tw
        ty = y if va == 0 else y + (h - asc - desc) / 2 if va == 1 \
            else y + h - asc - desc
        col = tuple(i.int("Caption", k, 255) & 255 for k in
                    ("ColorR", "ColorG", "ColorB", "ColorA"))
        layer = Image.new("RGBA", pic.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((tx, ty + asc), text, font=font,
                                   fill=col, anchor="ls")
        pic.alpha_composite(layer)

    def render_side(self, W, H, edge, corner):
        pic = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        c = self.img(corner)
        hb = c.height if c else 0
        if c:
            pic.alpha_composite(c.resize((W, hb), Image.BILINEAR),
                                (0, H - hb))
        e = self.img(edge)
        if e:
            pic.alpha_composite(stretch_tile(e, W, max(0, H - hb), False),
                                (0, 0))
        return pic

    def render_bottom(self, W, H, prefix):
        return stretch_tile(self.img(prefix + "bottom.png"), W, H)


def toolbar(skin, bset_dir, W, active, hover=None):
    bini = Ini(os.path.join(bset_dir, "values.ini"))
    th = bini.int("Main", "ToolbarHeight", 53)
    bg = load(os.path.join(skin.dir, "bg.bmp"))
    pic = stretch_tile(bg, W, th)
    n = bini.int("Main", "NumOfButtons", 0)
    for k in range(n):
        s = "Button-%d" % k
        action = bini.get(s, "Action", "").lower()
        if not active:
            key = "inactiveImage"
        elif hover == action:
            key = "mouseoverImage"
        elif action == "movemode":   # the viewer starts in move mode
            key = "selectedImage"
        else:
            key = "normalImage"
        img = load(os.path.join(bset_dir, bini.get(s, key, "")))
        if img:
            bw = bini.int(s, "Width", 32)
            bh = bini.int(s, "Height", 32)
            pic.alpha_composite(img.resize((bw, bh)),
                                (bini.int(s, "X", 0), bini.int(s, "Y", 0)))
    return pic, th


def checker(w, h, cell=8):
    img = Image.new("RGBA", (w, h), (128, 128, 128, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range(0, w, cell):
            if (x // cell + y // cell) % 2:
                d.rectangle((x, y, x + cell - 1, y + cell - 1),
                            fill=(150, 150, 150, 255))
    return img


def compose(skin, bset_dir, look, pic_w=640, pic_h=400, hover_caption=0,
            hover_tool=None):
    active, rolled, prefix, key_prefix = LOOKS[look]
    L, R, T, B = skin.metrics(active, rolled)
    tb, th = toolbar(skin, bset_dir, pic_w, active, hover_tool)
    W, H = pic_w, pic_h + th
    margin = 40
    X, Y = margin + L, margin + T
    canvas = checker(L + W + R + 2 * margin, T + (0 if rolled else H + B)
                     + 2 * margin)
    canvas.alpha_composite(
        skin.render_title(L + W + R, T, active, rolled, prefix, key_prefix,
                          hover_caption), (X - L, Y - T))
    if not rolled:
        fp = "" if active else "inactive_"
        middle = Image.new("RGBA", (W, H), tuple(
            skin.ini.int("bg", k, 255) & 255
            for k in ("ColorR", "ColorG", "ColorB")) + (255,))
        middle.alpha_composite(tb, (0, 0))
        canvas.alpha_composite(middle, (X, Y))
        canvas.alpha_composite(skin.render_bottom(W, B, fp), (X, Y + H))
        canvas.alpha_composite(skin.render_side(
            R, H + B, fp + "right_middle.png", fp + "right_bottom.png"),
            (X + W, Y))
        canvas.alpha_composite(skin.render_side(
            L, H + B, fp + "left_middle.png", fp + "left_bottom.png"),
            (X - L, Y))
    return canvas


def zoom_corners(img, scale=3, box=90):
    """The four corners of the window group side by side, enlarged."""
    w, h = img.size
    m = 40 - 6
    crops = [(m, m, m + box, m + box), (w - m - box, m, w - m, m + box),
             (m, h - m - box, m + box, h - m),
             (w - m - box, h - m - box, w - m, h - m)]
    out = Image.new("RGBA", (4 * box * scale + 30, box * scale),
                    (255, 255, 255, 255))
    for n, c in enumerate(crops):
        part = img.crop(c).resize((box * scale, box * scale), Image.NEAREST)
        out.paste(part, (n * (box * scale + 10), 0))
    return out


def buttons_sheet(skin, bset_dir, scale=8):
    """Every toolbar button in its four states at 8x, each over the part of
    the skin's toolbar background that lies under it."""
    bini = Ini(os.path.join(bset_dir, "values.ini"))
    n = bini.int("Main", "NumOfButtons", 0)
    th = bini.int("Main", "ToolbarHeight", 53)
    states = ("normalImage", "mouseoverImage", "selectedImage",
              "inactiveImage")
    rects = []
    for k in range(n):
        s = "Button-%d" % k
        rects.append((bini.int(s, "X", 0), bini.int(s, "Y", 0),
                      bini.int(s, "Width", 32), bini.int(s, "Height", 32)))
    size = max([max(r[2], r[3]) for r in rects] or [32])
    bg = stretch_tile(load(os.path.join(skin.dir, "bg.bmp")),
                      max([r[0] + r[2] for r in rects] or [1]), th)
    cell = size * scale + 8
    out = checker(len(states) * cell, max(n, 1) * cell, 4 * scale)
    for k in range(n):
        s = "Button-%d" % k
        x, y, w, h = rects[k]
        for j, st in enumerate(states):
            img = load(os.path.join(bset_dir, bini.get(s, st, "")))
            if img is None:
                continue
            tile = bg.crop((x, y, x + w, y + h))
            tile.alpha_composite(img.resize((w, h)))
            out.paste(tile.resize((w * scale, h * scale), Image.NEAREST),
                      (j * cell, k * cell))
    return out


def caption_sheet(skin, scale=8):
    """The twelve caption-button images at 8x, each over the middle of the
    title strip of its look."""
    rows = [("active_close.png", "mouseover_close.png", "inactive_close.png"),
            ("active_min.png", "mouseover_Min.png", "inactive_min.png"),
            ("active_max.png", "mouseover_Max.png", "inactive_max.png"),
            ("active_Roll.png", "mouseover_Roll.png", "inactive_Roll.png")]
    imgs = [[skin.img(name) for name in names] for names in rows]
    size = max([max(i.width, i.height) for r in imgs for i in r if i]
               or [20]) + 4
    cell = size * scale + 8
    out = checker(3 * cell, 4 * cell, 4 * scale)
    for r, row_imgs in enumerate(imgs):
        for c, img in enumerate(row_imgs):
            if img is None:
                continue
            strip = skin.img("inactive_top.png" if c == 2 else "top.png")
            col = strip.getpixel((0, strip.height // 2)) if strip \
                else (58, 62, 70, 255)
            tile = Image.new("RGBA", (size, size), col[:3] + (255,))
            tile.alpha_composite(img, ((size - img.width) // 2,
                                       (size - img.height) // 2))
            out.paste(tile.resize((size * scale, size * scale),
                                  Image.NEAREST), (c * cell, r * cell))
    return out


def write_pair(skin_dir, bset_dir, out):
    """All the pictures of one skin and button set pair into out."""
    os.makedirs(out, exist_ok=True)
    skin = Skin(skin_dir)
    shots = {}
    for look in LOOKS:
        img = compose(skin, bset_dir, look)
        shots[look] = img
        img.save(os.path.join(out, look + ".png"))
        if not look.startswith("rolled"):
            zoom_corners(img).save(os.path.join(out, "zoom_%s.png" % look))
    hov = compose(skin, bset_dir, "active", hover_caption=1,
                  hover_tool="zoomin")
    hov.save(os.path.join(out, "active_hover.png"))
    zoom_corners(hov).save(os.path.join(out, "zoom_active_hover.png"))
    buttons_sheet(skin, bset_dir).save(os.path.join(out, "buttons_8x.png"))
    caption_sheet(skin).save(os.path.join(out, "caption_buttons_8x.png"))
    return shots


def bundled(kind):
    folder = os.path.join(ROOT, kind)
    return sorted(d for d in os.listdir(folder)
                  if os.path.isfile(os.path.join(folder, d, "values.ini")))


def main():
    if len(sys.argv) > 2:
        out = sys.argv[3] if len(sys.argv) > 3 else "/tmp/orrelin-preview"
        write_pair(sys.argv[1], sys.argv[2], out)
        return
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/orrelin-preview"
    # one row per pair: active, inactive, and the two rolled-up bars below
    rows = []
    for skin in bundled("Skins"):
        for bset in bundled("Buttons"):
            shots = write_pair(os.path.join(ROOT, "Skins", skin),
                               os.path.join(ROOT, "Buttons", bset),
                               os.path.join(out, "%s-%s" % (skin, bset)))
            rows.append(shots)
    if not rows:
        return
    w = max(r["active"].width for r in rows)
    h = max(r["active"].height + r["rolled"].height for r in rows)
    sheet = Image.new("RGBA", (2 * w, h * len(rows)), (128, 128, 128, 255))
    for n, r in enumerate(rows):
        sheet.paste(r["active"], (0, n * h))
        sheet.paste(r["inactive"], (w, n * h))
        sheet.paste(r["rolled"], (0, n * h + r["active"].height))
        sheet.paste(r["rolled_inactive"], (w, n * h + r["active"].height))
    sheet.save(os.path.join(out, "all.png"))


if __name__ == "__main__":
    main()
