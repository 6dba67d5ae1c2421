#!/usr/bin/env python3
"""Draws the three 300 x 200 pictures of the pen-input question into
resources/images/: a desktop computer with a pen tablet (api_wintab.png), a
tablet computer with its pen (api_tabletpc.png) and a touch notebook with a
pen tablet (api_touch_wintab.png).

Each picture is a list of flat shapes painted in order over a light
background, with 3 x 3 supersampling. Run again after changing a drawing;
the images are committed."""
import math
import os

from gen_cursors import write_png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "images")
WIDTH, HEIGHT = 300, 200
SAMPLES = 3
BACKGROUND = (0xF4, 0xF4, 0xF2)
CASE = (0x4A, 0x4E, 0x56)
SCREEN = (0x9C, 0xC6, 0xE8)
PAD = (0x33, 0x36, 0x3C)
PAD_AREA = (0x5C, 0x61, 0x6B)
PEN = (0xE0, 0x6A, 0x3A)
SKIN = (0xE8, 0xB8, 0x96)
STROKE = (0x2E, 0x5E, 0x9A)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def box(x0, y0, x1, y1, rgb, r=0.0):
    """A rectangle with corners rounded by r."""
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return math.hypot(x - cx, y - cy) <= r
    return inside, rgb


def line(ax, ay, bx, by, width, rgb):
    return (lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= width / 2), rgb


def disc(cx, cy, r, rgb):
    return (lambda x, y: math.hypot(x - cx, y - cy) <= r), rgb


def pen(tip_x, tip_y, length=70, angle=-55):
    a = math.radians(angle)
    ex, ey = tip_x + length * math.cos(a), tip_y + length * math.sin(a)
    nib_x, nib_y = tip_x + 6 * math.cos(a), tip_y + 6 * math.sin(a)
    return [line(tip_x, tip_y, ex, ey, 7, PEN), line(tip_x, tip_y, nib_x, nib_y, 3, CASE)]


def pen_tablet(x0, y0, x1, y1):
    return [box(x0, y0, x1, y1, PAD, 8), box(x0 + 14, y0 + 10, x1 - 10, y1 - 10, PAD_AREA, 4)]


def squiggle(x0, y0, x1, amplitude):
    steps = 12
    points = [(x0 + (x1 - x0) * i / steps, y0 + amplitude * math.sin(i * 0.9)) for i in range(steps + 1)]
    return [line(a[0], a[1], b[0], b[1], 2.5, STROKE) for a, b in zip(points, points[1:])]


def desktop():
    shapes = [box(40, 14, 260, 128, CASE, 8), box(50, 22, 250, 118, SCREEN, 3), box(138, 128, 162, 146, CASE),
              box(110, 144, 190, 152, CASE, 3)]
    shapes += squiggle(80, 70, 220, 14)
    shapes += pen_tablet(150, 154, 280, 196)
    shapes += pen(230, 176)
    return shapes


def tablet_pc():
    shapes = [box(55, 20, 245, 180, CASE, 14), box(67, 32, 233, 168, SCREEN, 4)]
    shapes += squiggle(90, 100, 200, 18)
    shapes += pen(200, 100, 80, -50)
    return shapes


def touch_notebook():
    shapes = [box(20, 16, 190, 124, CASE, 8), box(30, 24, 180, 116, SCREEN, 3), box(8, 124, 202, 140, CASE, 4)]
    shapes += squiggle(50, 70, 160, 12)
    # A finger on the screen.
    shapes += [line(120, 86, 150, 150, 16, SKIN), disc(120, 86, 8, SKIN)]
    shapes += pen_tablet(190, 140, 294, 196)
    shapes += pen(250, 168, 60)
    return shapes


def render(shapes):
    rows = []
    for j in range(HEIGHT):
        row = bytearray()
        for i in range(WIDTH):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = i + (sx + 0.5) / SAMPLES
                    y = j + (sy + 0.5) / SAMPLES
                    rgb = BACKGROUND
                    for inside, colour in shapes:
                        if inside(x, y):
                            rgb = colour
                    for k in range(3):
                        total[k] += rgb[k]
            n = SAMPLES * SAMPLES
            row += bytes((round(total[0] / n), round(total[1] / n), round(total[2] / n), 255))
        rows.append(bytes(row))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, drawing in (("api_wintab", desktop), ("api_tabletpc", tablet_pc), ("api_touch_wintab", touch_notebook)):
        write_png(os.path.join(OUT, name + ".png"), WIDTH, HEIGHT, render(drawing()))


if __name__ == "__main__":
    main()
