#!/usr/bin/env python3
"""Draws the navigator's button icons (20 x 20 and "_x2" at 40 x 40), the tool,
snap, undo and redo icons (24 x 24 and "_x2" at 48 x 48), the small gear of
the gradient button (12 x 12), the layer list's gear (18 x 18) and its lock,
draft, clip and folder bitmaps (with "_x2" at double size), the material
bar's buttons (30 x 30) and the curve ruler's title-bar buttons (20 x 20,
white) into resources/images/, light copies of the grey ones for the dark
window style into resources/images/dark/, and writes resources/icons.qrc.

Each icon is a set of strokes and discs in a 20-unit square, rendered with
4 x 4 supersampling as one colour with alpha. The gear is black with alpha so
that the program can recolour it. Run again after changing a drawing; the
images are committed."""
import math
import os

from gen_cursors import write_png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "images")
ICON_RGB = (0x50, 0x50, 0x50)
# The dark window style's copies of the grey icons, light on its dark grey;
# the program finds them through the style's file selector.
DARK_ICON_RGB = (0xDC, 0xDC, 0xDC)
DARK_FOLDER = "dark"
DARK_SELECTOR = "+fusion dark"
SAMPLES = 4


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


class Shape:
    """Coverage test of one point in drawing units."""

    def __init__(self):
        self.parts = []

    def line(self, ax, ay, bx, by, width=1.6):
        self.parts.append(lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= width / 2)
        return self

    def poly(self, pts, width=1.6, closed=False):
        ends = pts + pts[:1] if closed else pts
        for a, b in zip(ends, ends[1:]):
            self.line(a[0], a[1], b[0], b[1], width)
        return self

    def ring(self, cx, cy, r, width=1.6, start=0.0, end=360.0):
        def inside(x, y):
            if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
                return False
            angle = math.degrees(math.atan2(y - cy, x - cx)) % 360.0
            return (start <= angle <= end) if start <= end else (angle >= start or angle <= end)
        self.parts.append(inside)
        return self

    def disc(self, cx, cy, r):
        self.parts.append(lambda x, y: math.hypot(x - cx, y - cy) <= r)
        return self

    def triangle(self, a, b, c):
        def inside(x, y):
            def side(p, q):
                return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
            s1, s2, s3 = side(a, b), side(b, c), side(c, a)
            return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
        self.parts.append(inside)
        return self

    def spokes(self, cx, cy, inner, outer, count, width):
        """Straight rays from radius inner to outer, evenly spaced from angle 0."""
        for k in range(count):
            a = math.radians(k * 360 / count)
            c, d = math.cos(a), math.sin(a)
            self.line(cx + inner * c, cy + inner * d, cx + outer * c, cy + outer * d, width)
        return self

    def hole(self, cx, cy, r):
        """Clears a disc out of everything drawn before it."""
        before = list(self.parts)
        self.parts = [lambda x, y: math.hypot(x - cx, y - cy) > r and any(p(x, y) for p in before)]
        return self

    def covers(self, x, y):
        return any(p(x, y) for p in self.parts)


def render(shape, size, units, rgb, height=None):
    """size x height pixels (square without a height) over size / units."""
    rows = []
    scale = units / size
    for j in range(size if height is None else height):
        row = []
        for i in range(size):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (i + (sx + 0.5) / SAMPLES) * scale
                    y = (j + (sy + 0.5) / SAMPLES) * scale
                    hits += shape.covers(x, y)
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row.append(bytes((rgb[0], rgb[1], rgb[2], alpha) if alpha else (0, 0, 0, 0)))
        rows.append(b"".join(row))
    return rows


def write_grey(names, name, width, units, shape, height=None):
    """The grey icon name.png and its copy for the dark style."""
    rows_height = width if height is None else height
    for folder, rgb in ((OUT, ICON_RGB), (os.path.join(OUT, DARK_FOLDER), DARK_ICON_RGB)):
        write_png(os.path.join(folder, name + ".png"), width, rows_height, render(shape, width, units, rgb, height))
    names.append(name + ".png")
    names.append(DARK_FOLDER + "/" + name + ".png")


def qrc_alias(name):
    """The resource name: a dark copy under the dark style's selector."""
    prefix = DARK_FOLDER + "/"
    return DARK_SELECTOR + "/" + name[len(prefix):] if name.startswith(prefix) else name


def magnifier(sign):
    s = Shape().ring(8.5, 8.5, 5.5).line(12.6, 12.6, 17.5, 17.5, 2.6).line(6, 8.5, 11, 8.5)
    if sign == "+":
        s.line(8.5, 6, 8.5, 11)
    return s


def zoom_fit():
    s = Shape()
    for cx, cy, dx, dy in ((3, 3, 1, 1), (17, 3, -1, 1), (17, 17, -1, -1), (3, 17, 1, -1)):
        s.poly([(cx + 5 * dx, cy), (cx, cy), (cx, cy + 5 * dy)])
    return s.poly([(7, 7), (13, 7), (13, 13), (7, 13)], 1.2, True)


def rotate(clockwise):
    # An open ring with an arrow head at its upper end.
    if clockwise:
        s = Shape().ring(10, 11, 6, 1.8, 300, 200)
        return s.triangle((10.5, 1.5), (10.5, 8.5), (15, 5))
    s = Shape().ring(10, 11, 6, 1.8, 340, 240)
    return s.triangle((9.5, 1.5), (9.5, 8.5), (5, 5))


def reset():
    return Shape().ring(10, 10, 7).line(10, 5, 10, 11).disc(10, 10, 1.5)


def inversion():
    s = Shape().line(10, 2, 10, 18, 1.2)
    s.triangle((8, 4), (8, 16), (2, 16))
    return s.poly([(12, 4), (12, 16), (18, 16)], 1.2, True)


def gear_large():
    return Shape().disc(10, 10, 5.5).spokes(10, 10, 4, 8, 8, 2.6).hole(10, 10, 2.5)


def gear():
    return Shape().disc(6, 6, 3.6).spokes(6, 6, 2.5, 5.2, 6, 2.2).hole(6, 6, 1.6)


def pen_nib(tip_r):
    s = Shape().line(15, 3, 6, 12, 3.0).line(17, 5, 15, 3, 3.0)
    return s.disc(4.5, 15.5, tip_r)


def eraser():
    return Shape().poly([(3, 13), (11, 5), (17, 11), (9, 19), (3, 13)], 1.6).line(7, 9, 13, 15)


def dot_brush():
    s = Shape()
    for i in range(3):
        for j in range(3):
            s.disc(5 + i * 5, 5 + j * 5, 1.6)
    return s


def liquify():
    s = Shape().ring(10, 10, 3, 1.4, 0, 300).ring(10, 10, 6.5, 1.4, 60, 330)
    return s.disc(10, 10, 1)


def move():
    s = Shape().line(10, 2, 10, 18, 1.4).line(2, 10, 18, 10, 1.4)
    s.triangle((10, 1), (7.5, 4.5), (12.5, 4.5)).triangle((10, 19), (7.5, 15.5), (12.5, 15.5))
    return s.triangle((1, 10), (4.5, 7.5), (4.5, 12.5)).triangle((19, 10), (15.5, 7.5), (15.5, 12.5))


def bucket():
    s = Shape().poly([(4, 8), (10, 2), (16, 8), (10, 14), (4, 8)], 1.6)
    return s.disc(16.5, 14.5, 2)


def gradient():
    s = Shape().poly([(3, 3), (17, 3), (17, 17), (3, 17)], 1.2, True)
    for k, x in enumerate((5.5, 8.5, 11.5, 14.5)):
        s.line(x, 4, x, 16, 0.6 + 0.6 * k)
    return s


def fill_rect():
    s = Shape().poly([(3, 4), (17, 4), (17, 16), (3, 16)], 1.4, True)
    for x in range(5, 16, 3):
        s.line(x, 5, x, 15, 1.2)
    return s


def fill_lasso():
    s = Shape().ring(10, 9, 6.5, 1.4, 0, 360)
    s.disc(10, 9, 3.5)
    return s.line(5, 14, 3, 18, 1.4)


def select_rect():
    s = Shape()
    for x in range(2, 18, 4):
        s.line(x, 3, x + 2, 3).line(x, 17, x + 2, 17)
    for y in range(3, 17, 4):
        s.line(3, y, 3, y + 2).line(17, y, 17, y + 2)
    return s


def lasso():
    s = Shape()
    for a in range(0, 360, 30):
        s.ring(10, 8, 6.5, 1.4, a, a + 15)
    return s.line(6, 13, 4, 18, 1.4)


def magic_wand():
    s = Shape().line(3, 17, 12, 8, 2.2)
    for dx, dy in ((0, -4), (4, 0), (3, -3), (-3, -3), (3, 3)):
        s.line(14 + dx * 0.4, 6 + dy * 0.4, 14 + dx, 6 + dy, 1.2)
    return s


def select_pen():
    return select_rect().line(14, 6, 8, 12, 2.4).disc(7, 13, 1.2)


def select_eraser():
    return select_rect().poly([(7, 10), (10, 7), (14, 11), (11, 14), (7, 10)], 1.4)


def text_tool():
    return Shape().line(4, 4, 16, 4, 2.2).line(10, 4, 10, 17, 2.2).line(7, 17, 13, 17, 1.4)


def operation():
    s = Shape().triangle((4, 2), (4, 16), (14, 11))
    return s.line(9, 12, 12, 18, 2)


def divide():
    s = Shape().poly([(2, 3), (18, 3), (18, 17), (2, 17)], 1.2, True)
    return s.line(2, 9, 18, 9, 1.8).line(11, 9, 8, 17, 1.8)


def eyedropper():
    s = Shape().line(4, 16, 13, 7, 2).disc(15, 5, 3)
    return s.line(3, 17, 5, 15, 1.2)


def hand():
    s = Shape()
    for i, top in enumerate((6, 4, 4, 5)):
        s.line(6 + 2.7 * i, top, 6 + 2.7 * i, 12, 2)
    s.line(3.5, 10, 6, 13, 2)
    return s.disc(10, 14, 4)


def snap_off():
    return Shape().ring(10, 10, 6.5).line(5.5, 14.5, 14.5, 5.5)


def snap_lines(lines):
    s = Shape()
    for line in lines:
        s.line(*line, width=1.4)
    return s


def snap_four():
    s = Shape()
    for x, y in ((2, 4), (2, 16), (18, 4), (18, 16), (2, 10), (18, 10)):
        s.line(10, 10, x, y, 1.2)
    return s.disc(10, 10, 1.6)


def snap_radial():
    return Shape().disc(10, 10, 1.6).spokes(10, 10, 3, 8, 8, 1.2)


def snap_circle():
    return Shape().ring(10, 10, 7, 1.4).ring(10, 10, 3.5, 1.4)


def snap_curve():
    s = Shape()
    pts = [(2 + t, 10 + 6 * math.sin(t / 16 * 2 * math.pi)) for t in range(0, 17)]
    return s.poly(pts, 1.6).disc(2, 10, 1.6).disc(18, 10, 1.6)


def snap_3d():
    s = Shape().poly([(3, 7), (10, 3), (17, 7), (17, 14), (10, 18), (3, 14)], 1.4, True)
    return s.line(3, 7, 10, 11, 1.4).line(17, 7, 10, 11, 1.4).line(10, 11, 10, 18, 1.4)


def snap_grid():
    s = Shape()
    for v in (3, 8, 12, 17):
        s.line(v, 3, v, 17, 1.1).line(3, v, 17, v, 1.1)
    return s


def snap_guide():
    s = Shape().line(2, 7, 18, 7, 1.2).line(13, 2, 13, 18, 1.2)
    return s.triangle((2, 2), (6, 2), (2, 6))


def undo_arrow(redo):
    if redo:
        s = Shape().ring(9, 12, 6, 1.8, 180, 0)
        return s.triangle((15, 7), (11, 12), (19, 12))
    s = Shape().ring(11, 12, 6, 1.8, 180, 0)
    return s.triangle((5, 7), (1, 12), (9, 12))


def gear_18():
    return Shape().disc(9, 9, 5.4).spokes(9, 9, 4, 7.8, 8, 2.6).hole(9, 9, 2.4)


def layer_lock():
    """A padlock in 9 x 14 units."""
    s = Shape().ring(4.5, 5, 2.6, 1.3, 180.0, 360.0).line(1.9, 5, 1.9, 7, 1.3).line(7.1, 5, 7.1, 7, 1.3)
    return s.poly([(0.5, 7), (8.5, 7), (8.5, 13.5), (0.5, 13.5)], 1.0, True).line(1, 10, 8, 10, 5.6)


def layer_draft():
    """A pencil stroke across a 10 x 10 square."""
    return Shape().line(2, 8, 8, 2, 2.4).triangle((0.5, 9.5), (1.2, 6.6), (3.4, 8.8))


def layer_clip():
    """A hooked arrow pointing down-left into the base layer (9 x 10)."""
    s = Shape().line(8, 1, 8, 5, 1.4).line(8, 5, 2.5, 5, 1.4)
    return s.triangle((0.5, 5), (3.5, 2), (3.5, 8))


def folder(opened):
    """A 41 x 41 folder, its lid lifted when open."""
    s = Shape().poly([(6, 12), (16, 12), (19, 15), (35, 15), (35, 32), (6, 32)], 2.0, True)
    if opened:
        return s.poly([(6, 32), (11, 20), (39, 20), (35, 32)], 2.0, True)
    return s.line(6, 19, 35, 19, 2.0)


LAYER_ICONS = {
    "layer_lock": (layer_lock(), 9, 14),
    "layer_draft": (layer_draft(), 10, 10),
    "layer_clip": (layer_clip(), 9, 10),
    "folder_41_open": (folder(True), 41, 41),
    "folder_41_close": (folder(False), 41, 41),
}


ICONS = {
    "icon_zoomin": magnifier("+"),
    "icon_zoomout": magnifier("-"),
    "icon_zoomfit": zoom_fit(),
    "icon_rotate_left": rotate(False),
    "icon_rotate_right": rotate(True),
    "icon_reset": reset(),
    "icon_inversion": inversion(),
}

# Drawn on the same 20-unit square, rendered at the tool bars' 24 and 48 pixels.
BAR_ICONS = {
    "tool_brush": pen_nib(2.5),
    "tool_eraser": eraser(),
    "tool_dot": dot_brush(),
    "tool_liquify": liquify(),
    "tool_move": move(),
    "tool_bucket": bucket(),
    "tool_gradient": gradient(),
    "tool_fill": fill_rect(),
    "tool_fill_lasso": fill_lasso(),
    "tool_fill_ellipse": Shape().ring(10, 10, 7, 1.4).disc(10, 10, 4.5),
    "tool_fill_polygon": Shape().poly([(10, 2), (18, 8), (15, 18), (5, 18), (2, 8)], 1.4, True).disc(10, 11, 4),
    "tool_select": select_rect(),
    "tool_lasso": lasso(),
    "tool_magicwand": magic_wand(),
    "tool_selectpen": select_pen(),
    "tool_selecteraser": select_eraser(),
    "tool_text": text_tool(),
    "tool_operation": operation(),
    "tool_divide": divide(),
    "tool_eyedropper": eyedropper(),
    "tool_hand": hand(),
    "snap_off": snap_off(),
    "snap_para": snap_lines([(3, 14, 14, 3), (6, 17, 17, 6)]),
    "snap_xy": snap_lines([(10, 2, 10, 18), (2, 10, 18, 10)]),
    "snap_four": snap_four(),
    "snap_radial": snap_radial(),
    "snap_circle": snap_circle(),
    "snap_curve": snap_curve(),
    "snap_3d": snap_3d(),
    "snap_grid": snap_grid(),
    "snap_guide": snap_guide(),
    "snap_setting": gear_large(),
    "icon_undo": undo_arrow(False),
    "icon_redo": undo_arrow(True),
}


def main():
    os.makedirs(os.path.join(OUT, DARK_FOLDER), exist_ok=True)
    names = []
    for name, shape in ICONS.items():
        for suffix, size in (("", 20), ("_x2", 40)):
            write_grey(names, name + suffix, size, 20, shape)
    for name, shape in BAR_ICONS.items():
        for suffix, size in (("", 24), ("_x2", 48)):
            write_grey(names, name + suffix, size, 20, shape)
    write_png(os.path.join(OUT, "gear_12.png"), 12, 12, render(gear(), 12, 12, (0, 0, 0)))
    names.append("gear_12.png")
    write_png(os.path.join(OUT, "gear_18.png"), 18, 18, render(gear_18(), 18, 18, (0, 0, 0)))
    names.append("gear_18.png")
    for name, (shape, w, h) in LAYER_ICONS.items():
        for suffix, scale in (("", 1), ("_x2", 2)):
            write_grey(names, name + suffix, w * scale, w, shape, h * scale)
    write_material_icons(names)
    write_curve_icons(names)
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '    <qresource prefix="/images">']
    lines += ['        <file alias="%s">images/%s</file>' % (qrc_alias(n), n) for n in names]
    lines += ['    </qresource>', '</RCC>', '']
    with open(os.path.join(ROOT, "resources", "icons.qrc"), "w") as f:
        f.write("\n".join(lines))


# The five buttons of the material operation bar under a selected material,
# 30 x 30: rotate, up, down, delete and properties.
MATERIAL_ICONS = {
    "material_op_rot": rotate(True),
    "material_op_up": Shape().line(10, 17, 10, 4).poly([(4.5, 9.5), (10, 4), (15.5, 9.5)]),
    "material_op_down": Shape().line(10, 3, 10, 16).poly([(4.5, 10.5), (10, 16), (15.5, 10.5)]),
    "material_op_delete": Shape().line(5, 5, 15, 15).line(15, 5, 5, 15),
    "material_op_prop": gear_large(),
}


def write_material_icons(names):
    for name, shape in MATERIAL_ICONS.items():
        write_grey(names, name, 30, 20, shape)


# The four buttons on the curve ruler's title bar, 20 x 20, white: the bar
# is filled with the first snap guide colour (red by default).
def mirror_arrows(updown):
    """Two arrows pointing away from a dashed axis: left and right of an
    upright axis, or up and down from a level one."""
    def at(x, y):
        return (y, x) if updown else (x, y)
    s = Shape()
    for a in (2, 8, 14):
        s.line(*at(10, a), *at(10, a + 4), 1.4)
    for side in (-1, 1):
        tip = 10 + 8 * side
        base = 10 + 3 * side
        s.line(*at(base, 10), *at(tip - 3 * side, 10), 1.8)
        s.triangle(at(tip, 10), at(tip - 4 * side, 6), at(tip - 4 * side, 14))
    return s


CURVE_ICONS = {
    "curve_close": Shape().line(5, 5, 15, 15, 2.2).line(15, 5, 5, 15, 2.2),
    "curve_mirror": mirror_arrows(False),
    "curve_updown": mirror_arrows(True),
    "curve_rotate": rotate(True),
}


def write_curve_icons(names):
    for name, shape in CURVE_ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), 20, 20, render(shape, 20, 20, (0xff, 0xff, 0xff)))
        names.append(name + ".png")


# The option bars' own buttons and shape choices: move arrows, selection
# operations, selection shapes and liquify modes, on the tool bars' square.
def arrow(dx, dy):
    cx, cy = 10, 10
    tip = (cx + 7 * dx, cy + 7 * dy)
    back = (cx + 1 * dx, cy + 1 * dy)
    side = (-dy, dx)
    s = Shape().line(cx - 6 * dx, cy - 6 * dy, back[0], back[1], 2)
    return s.triangle(tip, (back[0] + 5 * side[0], back[1] + 5 * side[1]), (back[0] - 5 * side[0], back[1] - 5 * side[1]))


def select_op(kind):
    s = Shape().poly([(2, 2), (12, 2), (12, 12), (2, 12)], 1.2, True)
    if kind != "new":
        s.poly([(8, 8), (18, 8), (18, 18), (8, 18)], 1.2, True)
    if kind == "add":
        s.line(15, 10, 15, 16, 1.6).line(12, 13, 18, 13, 1.6)
    elif kind == "sub":
        s.line(12, 13, 18, 13, 1.6)
    elif kind == "and":
        s.disc(10, 10, 2)
    return s


def liquify_spin(clockwise):
    s = Shape().ring(10, 10, 6.5, 1.6, 30, 330)
    return s.triangle((16.5, 6), (13, 3), (19, 2)) if clockwise else s.triangle((16.5, 14), (13, 17), (19, 18))


def dashed_ring():
    s = Shape()
    for a in range(0, 360, 30):
        s.ring(10, 10, 7, 1.2, a, a + 15)
    return s


def option_bar_icons():
    return {
        "move_left": arrow(-1, 0),
        "move_up": arrow(0, -1),
        "move_down": arrow(0, 1),
        "move_right": arrow(1, 0),
        "select_new": select_op("new"),
        "select_add": select_op("add"),
        "select_sub": select_op("sub"),
        "select_and": select_op("and"),
        "tool_select_ellipse": dashed_ring(),
        "tool_select_polygon": Shape().poly([(10, 2), (18, 8), (15, 18), (5, 18), (2, 8)], 1.2, True),
        "tool_liquify_expansion": Shape().ring(10, 10, 3, 1.4).spokes(10, 10, 5, 8.5, 8, 1.4),
        "tool_liquify_push": Shape().line(3, 10, 13, 10, 2.2).triangle((18, 10), (12, 5), (12, 15)),
        "tool_liquify_right": liquify_spin(True),
        "tool_liquify_left": liquify_spin(False),
    }


BAR_ICONS.update(option_bar_icons())


# The palette and colour-history panels' tool bar: a waste bin and a page.
def trash():
    s = Shape().line(3, 5, 17, 5).poly([(8, 5), (8, 2.5), (12, 2.5), (12, 5)])
    s.poly([(4.5, 5), (5.5, 18), (14.5, 18), (15.5, 5)])
    return s.line(8, 8, 8.3, 15, 1.2).line(12, 8, 11.7, 15, 1.2)


def file_page():
    s = Shape().poly([(12, 2), (4, 2), (4, 18), (16, 18), (16, 6), (12, 2)], 1.6, True)
    return s.poly([(12, 2), (12, 6), (16, 6)], 1.2)


ICONS["icon_trash"] = trash()
ICONS["icon_file"] = file_page()


# The gradient editor's tool bar: a copied page, and a gradient strip with an
# arrow leaving it (export) or entering it (import).
def copied_page():
    s = Shape().poly([(13, 5), (7, 5), (7, 18), (17, 18), (17, 9), (13, 5)], 1.4, True)
    return s.poly([(13, 5), (13, 9), (17, 9)], 1.1).poly([(4, 14), (3, 14), (3, 2), (10, 2), (12, 4)], 1.4)


def gradient_strip(outward):
    s = Shape().poly([(2, 12), (18, 12), (18, 18), (2, 18)], 1.4, True).line(7, 12, 7, 18, 1.0)
    s.line(12, 12, 12, 18, 1.0)
    if outward:
        return s.line(10, 9, 10, 2, 1.6).triangle((10, 1), (6.5, 5), (13.5, 5))
    return s.line(10, 1, 10, 8, 1.6).triangle((10, 10), (6.5, 6), (13.5, 6))


ICONS["icon_copy"] = copied_page()
ICONS["grad_export"] = gradient_strip(True)
ICONS["grad_import"] = gradient_strip(False)


# The picture of the shortcut input dialog, 240 x 120: three keyboard keys
# with an arrow pressing on each.
def keys_pressed():
    s = Shape()
    for left in (15, 90, 165):
        s.poly([(left, 58), (left + 60, 58), (left + 60, 110), (left, 110)], 4, True)
        s.poly([(left + 10, 64), (left + 50, 64), (left + 50, 94), (left + 10, 94)], 2.5, True)
        cx = left + 30
        s.line(cx, 6, cx, 38, 6).triangle((cx - 11, 34), (cx + 11, 34), (cx, 50))
    return s


LAYER_ICONS["shortcut_image"] = (keys_pressed(), 240, 120)


# The layer panel's button bar: grey and one-bit pages, a folder, a merge
# arrow and a mask (its copy button shares the gradient editor's page).
def page_with_mark(mark):
    return file_page().line(7, 10, 13, 10, 1.2).line(7, 13, 13 if mark == 8 else 9, 13, 1.2)


def small_folder():
    return Shape().poly([(2, 5), (8, 5), (10, 7), (18, 7), (18, 16), (2, 16)], 1.6, True).line(2, 10, 18, 10, 1.2)


def merge_down():
    s = Shape().poly([(3, 3), (17, 3), (17, 7), (3, 7)], 1.4, True).line(10, 8, 10, 14, 1.6)
    return s.poly([(6.5, 11), (10, 14.5), (13.5, 11)], 1.6).line(3, 17, 17, 17, 1.6)


def layer_mask():
    return Shape().poly([(2, 3), (18, 3), (18, 17), (2, 17)], 1.4, True).disc(10, 10, 4.5)


ICONS["icon_8bit"] = page_with_mark(8)
ICONS["icon_1bit"] = page_with_mark(1)
ICONS["icon_folder"] = small_folder()
ICONS["icon_join"] = merge_down()
ICONS["icon_layermask"] = layer_mask()


# The canvas window's service and sketch buttons (32 x 32) and their menu
# entries: three joined discs for sharing, a pencil for the sketch site.
def share(k=1.0):
    s = Shape().line(5 * k, 10 * k, 15 * k, 4 * k, 1.4 * k).line(5 * k, 10 * k, 15 * k, 16 * k, 1.4 * k)
    return s.disc(5 * k, 10 * k, 2.8 * k).disc(15 * k, 4 * k, 2.8 * k).disc(15 * k, 16 * k, 2.8 * k)


def pencil(k=1.0):
    s = Shape().line(6.5 * k, 13.5 * k, 15 * k, 5 * k, 4 * k)
    return s.triangle((3 * k, 17 * k), (4.2 * k, 11.8 * k), (8.2 * k, 15.8 * k))


ICONS["quillmoss24"] = share()
ICONS["sketch24"] = pencil()
LAYER_ICONS["quillmoss32"] = (share(1.6), 32, 32)
LAYER_ICONS["pixiv32"] = (pencil(1.6), 32, 32)


# The About box's picture, 400 x 248: a quill stroke over a framed page.
def about_picture():
    s = Shape().poly([(60, 30), (340, 30), (340, 218), (60, 218)], 4, True)
    s.line(90, 180, 230, 120, 5).line(230, 120, 310, 150, 5)
    return s.line(150, 170, 290, 50, 10).triangle((120, 196), (138, 160), (162, 182))


LAYER_ICONS["about_free"] = (about_picture(), 400, 248)


# The 3D perspective editor's tool bars: a cube, a plane, a camera, an
# arrow pointer, a four-way move, a turning arrow, a picture behind a cube
# and a cube set down on the ground.
def cube(k=1.0, dx=0.0, dy=0.0):
    def p(x, y):
        return (dx + x * k, dy + y * k)
    s = Shape().poly([p(3, 7), p(9, 4), p(17, 7), p(11, 10)], 1.4, True)
    s.poly([p(3, 7), p(3, 14), p(11, 17), p(11, 10)], 1.4).poly([p(11, 17), p(17, 14), p(17, 7)], 1.4)
    return s


def flat_plane():
    s = Shape().poly([(2, 13), (7, 7), (18, 7), (13, 13)], 1.4, True)
    return s.line(9.5, 7, 7.5, 13, 1.0).line(4.5, 10, 15.5, 10, 1.0)


def camera():
    s = Shape().poly([(2, 6), (13, 6), (13, 15), (2, 15)], 1.4, True)
    return s.poly([(13, 9), (18, 6), (18, 15), (13, 12)], 1.4, True).disc(7.5, 10.5, 2)


def pointer():
    s = Shape().triangle((5, 2), (5, 16), (14, 11))
    return s.line(9, 12, 12, 18, 2.2)


def move_cross():
    s = Shape().line(10, 3, 10, 17, 1.4).line(3, 10, 17, 10, 1.4)
    s.triangle((10, 1), (7.5, 4.5), (12.5, 4.5)).triangle((10, 19), (7.5, 15.5), (12.5, 15.5))
    return s.triangle((1, 10), (4.5, 7.5), (4.5, 12.5)).triangle((19, 10), (15.5, 7.5), (15.5, 12.5))


def turn_arrow():
    return Shape().ring(10, 10, 6.5, 1.6, 60, 360).triangle((13.5, 2), (18, 6.5), (12, 7.5))


def canvas_behind():
    s = Shape().poly([(1, 1), (12, 1), (12, 8), (1, 8)], 1.2, True).line(3, 6, 6, 3, 1.0).line(6, 3, 9, 6, 1.0)
    cube_part = cube(0.6, 7, 8)
    s.parts += cube_part.parts
    return s


def grounded():
    s = cube(0.75, 2.5, 0)
    return s.line(1, 17.5, 19, 17.5, 1.6).line(10, 14, 10, 16, 1.0)


ICONS["3d_add_box"] = cube()
ICONS["3d_add_plane"] = flat_plane()
ICONS["3d_add_camera"] = camera()
ICONS["3d_select"] = pointer()
ICONS["3d_move"] = move_cross()
ICONS["3d_rotate"] = turn_arrow()
ICONS["3d_merge_canvas"] = canvas_behind()
ICONS["3d_ground"] = grounded()


# The reference panel's random picture: a die.
def die():
    s = Shape().poly([(3, 3), (17, 3), (17, 17), (3, 17)], 1.4, True)
    return s.disc(6.5, 6.5, 1.6).disc(10, 10, 1.6).disc(13.5, 13.5, 1.6)


ICONS["ref_random"] = die()


# The brush panel's store button: a shopping bag.
def shop_bag():
    s = Shape().poly([(3, 7), (17, 7), (16, 18), (4, 18)], 1.4, True)
    return s.poly([(7, 9), (7, 4.5), (10, 2.5), (13, 4.5), (13, 9)], 1.3)


ICONS["icon_shop"] = shop_bag()


if __name__ == "__main__":
    main()
