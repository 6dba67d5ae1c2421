#!/usr/bin/env python3
"""Draws the canvas cursor images into resources/images_cursor/ (plain and
"_x2" at twice the size) and writes resources/cursors.qrc.

Every image is drawn as ink on a transparent square: ink pixels are black,
the pixels around the ink white, so the cursor shows on any background.
Run again after changing a drawing; the images are committed."""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "images_cursor")


class Ink:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.on = [[False] * w for _ in range(h)]

    def dot(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.on[y][x] = True

    def line(self, x0, y0, x1, y1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def poly(self, pts, closed=True):
        for a, b in zip(pts, pts[1:] + (pts[:1] if closed else [])):
            self.line(*a, *b)

    def rect(self, x, y, w, h, dashed=False):
        for i in range(w):
            if not dashed or (i // 2) % 2 == 0:
                self.dot(x + i, y)
                self.dot(x + i, y + h - 1)
        for j in range(h):
            if not dashed or (j // 2) % 2 == 0:
                self.dot(x, y + j)
                self.dot(x + w - 1, y + j)

    def ellipse(self, cx, cy, rx, ry, dashed=False):
        steps = int(8 * max(rx, ry)) + 8
        for i in range(steps):
            a = 2 * math.pi * i / steps
            if dashed and (i * 8 // steps) % 2:
                continue
            self.dot(cx + rx * math.cos(a), cy + ry * math.sin(a))

    def fill_rect(self, x, y, w, h):
        for j in range(h):
            for i in range(w):
                self.dot(x + i, y + j)

    def arrow(self):
        # The pointer arrow with its tip at (0, 0).
        self.poly([(0, 0), (0, 11), (3, 8), (6, 13), (8, 12), (5, 7), (9, 7)])

    def badge(self, kind):
        cx, cy = 24, 24
        if kind in ("plus", "minus"):
            self.line(cx - 3, cy, cx + 3, cy)
        if kind == "plus":
            self.line(cx, cy - 3, cx, cy + 3)
        if kind == "and":
            self.poly([(cx - 3, cy + 3), (cx - 3, cy - 1), (cx - 1, cy - 3), (cx + 1, cy - 3), (cx + 3, cy - 1),
                       (cx + 3, cy + 3)], closed=False)

    def mirrored(self):
        m = Ink(self.w, self.h)
        m.on = [row[::-1] for row in self.on]
        return m

    def pixels(self, scale):
        w, h = self.w * scale, self.h * scale
        rows = []
        for y in range(h):
            row = bytearray()
            for x in range(w):
                sx, sy = x // scale, y // scale
                if self.on[sy][sx]:
                    row += bytes((0, 0, 0, 255))
                elif self.near(sx, sy):
                    row += bytes((255, 255, 255, 255))
                else:
                    row += bytes((0, 0, 0, 0))
            rows.append(bytes(row))
        return w, h, rows

    def near(self, x, y):
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if 0 <= nx < self.w and 0 <= ny < self.h and self.on[ny][nx]:
                    return True
        return False


def write_png(path, w, h, rows):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def pen(w, h, straight=False):
    ink = Ink(w, h)
    ink.line(0, 0, w - 2, h - 4)
    ink.line(1, 0, w - 1, h - 4)
    ink.line(w - 2, h - 4, w - 1, h - 1)
    if straight:
        ink.line(0, h - 1, 3, h - 1)
    return ink


def brush_dis():
    ink = pen(8, 24)
    big = Ink(18, 24)
    big.on = [row + [False] * 10 for row in ink.on]
    big.ellipse(13, 17, 4, 4)
    big.line(10, 20, 16, 14)
    return big


def eraser():
    ink = Ink(14, 20)
    ink.poly([(1, 1), (8, 1), (12, 5), (12, 18), (5, 18), (1, 14)])
    ink.line(1, 8, 12, 8)
    return ink


def tool(draw, size=32):
    ink = Ink(size, size)
    draw(ink)
    return ink


def with_arrow(extra):
    def draw(ink):
        ink.arrow()
        extra(ink)
    return draw


def bucket(ink):
    ink.poly([(8, 10), (18, 4), (24, 14), (14, 20)])
    ink.line(8, 10, 4, 20)
    ink.line(4, 20, 4, 23)


def cross(ink):
    ink.line(8, 0, 8, 16)
    ink.line(0, 8, 16, 8)


def move(ink):
    ink.line(11, 1, 11, 21)
    ink.line(1, 11, 21, 11)
    for (ax, ay), (bx, by), (cx, cy) in (((8, 4), (11, 1), (14, 4)), ((8, 18), (11, 21), (14, 18)),
                                         ((4, 8), (1, 11), (4, 14)), ((18, 8), (21, 11), (18, 14))):
        ink.poly([(ax, ay), (bx, by), (cx, cy)], closed=False)


def moveselect(ink):
    move(ink)
    ink.rect(17, 17, 12, 12, dashed=True)


def layer(ink):
    ink.line(0, 8, 6, 2)
    ink.line(0, 8, 6, 14)
    ink.line(0, 8, 12, 8)
    ink.poly([(14, 6), (22, 2), (30, 6), (22, 10)])
    ink.poly([(14, 10), (22, 14), (30, 10)], closed=False)


def rot(ink):
    for i in range(30):
        a = math.radians(40 + i * 9.5)
        ink.dot(11 + 8 * math.cos(a), 12 + 8 * math.sin(a))
    ink.poly([(15, 3), (18, 7), (13, 8)], closed=False)
    ink.dot(11, 12)


def div(ink):
    ink.line(12, 12, 28, 28)
    ink.line(13, 12, 29, 28)
    ink.rect(18, 6, 10, 10)


def select_rect(ink):
    ink.rect(12, 12, 14, 10, dashed=True)


def sellipse(ink):
    ink.line(6, 0, 6, 12)
    ink.line(0, 6, 12, 6)
    ink.ellipse(18, 18, 7, 5, dashed=True)


def spolygon(ink):
    ink.poly([(12, 12), (26, 14), (20, 20), (24, 28), (12, 24)])


def srope(ink):
    ink.ellipse(11, 7, 6, 4)
    ink.line(9, 11, 7, 18)
    ink.line(7, 18, 10, 24)


def select_move(ink):
    select_rect(ink)
    ink.line(19, 9, 19, 25)
    ink.line(11, 17, 27, 17)


def wand(ink):
    for a in range(8):
        r = 5 if a % 2 == 0 else 2
        t = math.pi * a / 4
        ink.line(6, 7, 6 + r * math.cos(t), 7 + r * math.sin(t))
    ink.line(9, 10, 22, 23)
    ink.line(10, 10, 23, 23)


def spoit(ink):
    ink.line(4, 26, 14, 16)
    ink.line(5, 26, 15, 16)
    ink.poly([(13, 13), (17, 17), (24, 10), (20, 6)])
    ink.ellipse(25, 5, 3, 3)


def zoom(sign):
    def draw(ink):
        ink.ellipse(7, 7, 6, 6)
        ink.line(12, 12, 19, 19)
        ink.line(13, 12, 20, 19)
        ink.line(4, 7, 10, 7)
        if sign == "+":
            ink.line(7, 4, 7, 10)
    return draw


def grad(ink):
    ink.arrow()
    ink.rect(12, 14, 16, 8)
    for i in range(0, 16, 3):
        ink.line(12 + i, 14, 12 + i, 14 + (16 - i) // 3)


def images():
    out = {"cursor_null": Ink(32, 32)}
    pens = {
        "cursor_brush": pen(8, 24),
        "cursor_brush_str": pen(8, 24, straight=True),
        "cursor_eraser": eraser(),
        "cursor_brush_dis": brush_dis(),
    }
    for name, ink in pens.items():
        out[name] = ink
        out["inv_" + name] = ink.mirrored()
    simple = {
        "cursor_bucket": bucket, "cursor_cross": cross, "cursor_grad": grad, "cursor_move": move,
        "cursor_moveselect": moveselect, "cursor_rot": rot, "cursor_div": with_arrow(div),
        "cursor_select_move": with_arrow(select_move), "cursor_spoit": spoit,
        "cursor_zoomin": zoom("+"), "cursor_zoomout": zoom("-"),
    }
    for name, draw in simple.items():
        out[name] = tool(draw)
    families = {
        "cursor_layer": (layer, ("plus", "minus")),
        "cursor_select": (with_arrow(select_rect), ("plus", "minus", "and")),
        "cursor_sellipse": (sellipse, ("plus", "minus", "and")),
        "cursor_spolygon": (with_arrow(spolygon), ("plus", "minus", "and")),
        "cursor_srope": (srope, ("plus", "minus", "and")),
        "cursor_wand": (wand, ("plus", "minus", "and")),
    }
    for name, (draw, badges) in families.items():
        out[name] = tool(draw)
        for badge in badges:
            ink = tool(draw)
            ink.badge(badge)
            out[name + "_" + badge] = ink
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    files = []
    for name, ink in sorted(images().items()):
        for suffix, scale in (("", 1), ("_x2", 2)):
            file = name + suffix + ".png"
            write_png(os.path.join(OUT, file), *ink.pixels(scale))
            files.append(file)
    with open(os.path.join(ROOT, "resources", "cursors.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/images_cursor">\n')
        for file in files:
            f.write('        <file alias="%s">images_cursor/%s</file>\n' % (file, file))
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
