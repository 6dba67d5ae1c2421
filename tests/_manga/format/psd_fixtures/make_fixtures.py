#!/usr/bin/python3
"""Makes the PSD import fixtures and what psd-tools reads from them.

Run from the project folder with Debian's python3 (python3-psd-tools) and
ImageMagick 6 (imagemagick):

    /usr/bin/python3 tests/_manga/format/psd_fixtures/make_fixtures.py

Files made by ImageMagick start with im_, files built byte by byte below with
hand_. expected.json lists, per file, the layers in document stack order
(bottom first, a folder after its contents, no divider records) as psd-tools
reads them: name, flags, blend key, parent, rectangle, RGBA pixels (alpha-0
pixels as 0; CMYK layers converted by the import's simple formula in
extended precision), mask; for files without layer records the merged image.

ImageMagick 6.9 writes layer blend keys byte-reversed ("mron" for "norm");
psd-tools refuses them, so the script turns them back before storing.
"""
import io
import json
import os
import struct
import subprocess
import sys

import numpy
from psd_tools import PSDImage
from psd_tools.constants import Tag

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERT = "convert-im6.q16"
KEYS = ["pass", "norm", "mul ", "lddg", None, "fsub", None, "fdiv", "over", "scrn", "lite", "dark", "diff",
        "smud", "div ", "idiv", None, "lbrn", "sLit", "hLit", "hue ", "sat ", "colr", "lum ", "hMix"]
REVERSED_KEYS = {b"8BIM" + k[::-1].encode(): b"8BIM" + k.encode() for k in KEYS if k and k != k[::-1]}


# ---- byte builders ----

def u8(v):
    return struct.pack(">B", v)


def u16(v):
    return struct.pack(">H", v & 0xFFFF)


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def i32(v):
    return struct.pack(">i", v)


def packbits_row(row):
    out = b""
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        if run > 1:
            out += struct.pack(">b", 1 - run) + bytes([row[i]])
            i += run
            continue
        start = i
        while i < len(row) and i - start < 128 and (i + 1 >= len(row) or row[i + 1] != row[i]):
            i += 1
        out += u8(i - start - 1) + bytes(row[start:i])
    return out


def channel_data(plane, width, height, packed):
    """Compression field and samples of one plane (list of rows)."""
    if width == 0 or height == 0:
        return u16(1 if packed else 0)
    if not packed:
        return u16(0) + b"".join(bytes(r) for r in plane)
    rows = [packbits_row(r) for r in plane]
    return u16(1) + b"".join(u16(len(r)) for r in rows) + b"".join(rows)


def plane_of(width, height, f):
    return [[f(x, y) & 255 for x in range(width)] for y in range(height)]


def pascal(name, unit):
    data = u8(len(name)) + name
    return data + b"\0" * ((-len(data)) % unit)


def block(key, data):
    return b"8BIM" + key + u32(len(data)) + data


def luni(text):
    encoded = text.encode("utf-16-be")
    return block(b"luni", u32(len(encoded) // 2) + encoded)


def lsct(kind, key=None):
    return block(b"lsct", u32(kind) + (b"8BIM" + key if key else b""))


class Record:
    def __init__(self, rect=(0, 0, 0, 0), channels=(), key=b"norm", opacity=255, clipping=0, flags=8,
                 mask=b"", name=b"", blocks=b""):
        self.rect, self.channels, self.key = rect, list(channels), key
        self.opacity, self.clipping, self.flags = opacity, clipping, flags
        self.mask, self.name, self.blocks = mask, name, blocks

    def header(self):
        extra = u32(len(self.mask)) + self.mask + u32(0) + pascal(self.name, 4) + self.blocks
        out = b"".join(i32(v) for v in self.rect) + u16(len(self.channels))
        out += b"".join(u16(cid) + u32(len(data)) for cid, data in self.channels)
        out += b"8BIM" + self.key + bytes([self.opacity, self.clipping, self.flags, 0])
        return out + u32(len(extra)) + extra

    def data(self):
        return b"".join(data for _, data in self.channels)


def rgba_channels(rect, colour, packed=True, alpha=None, ids=(0, 1, 2, -1)):
    top, left, bottom, right = rect
    w, h = right - left, bottom - top
    result = []
    for cid in ids:
        if cid == -1:
            f = alpha or (lambda x, y: 255)
        else:
            f = (lambda c: lambda x, y: c)(colour[cid])
        result.append((cid, channel_data(plane_of(w, h, f), w, h, packed)))
    return result


def resource(rid, data):
    out = b"8BIM" + u16(rid) + pascal(b"", 2) + u32(len(data)) + data
    return out + b"\0" * (len(data) % 2)


def psd(width, height, mode, channels, records=None, count=None, resources=b"", colour=b"", merged=None, depth=8):
    out = b"8BPS" + u16(1) + b"\0" * 6 + u16(channels) + u32(height) + u32(width) + u16(depth) + u16(mode)
    out += u32(len(colour)) + colour + u32(len(resources)) + resources
    if records:
        info = u16(count if count is not None else len(records))
        info += b"".join(r.header() for r in records) + b"".join(r.data() for r in records)
        info += b"\0" * (len(info) % 2)
        layers = u32(len(info)) + info + u32(0)
        out += u32(len(layers)) + layers
    else:
        out += u32(0)
    if merged is None:
        merged = u16(0) + b"\0" * (width * height * channels)
    return out + merged


def mask_block(rect, default, flags, real=None, params=b""):
    data = b"".join(i32(v) for v in rect) + bytes([default, flags])
    if real is not None:
        data += bytes([0, 255]) + b"".join(i32(v) for v in real)
    data += params
    if len(data) == 18:
        data += b"\0\0"
    return data


# ---- the hand-built files ----

def hand_groups():
    r = (1, 1, 4, 5)
    divider = lambda: Record(name=b"</Layer group>", blocks=lsct(3))
    records = [
        Record(r, rgba_channels(r, (200, 10, 10)), name=b"base"),
        divider(),
        Record(r, rgba_channels(r, (10, 200, 10)), name=b"a", flags=8 | 2, opacity=128),
        divider(),
        Record(r, rgba_channels(r, (10, 10, 200)), name=b"b", clipping=1, flags=8 | 1),
        Record(r, rgba_channels(r, (90, 90, 10)), name=b"c", key=b"mul "),
        Record(name=b"inner", blocks=lsct(2)),
        Record(key=b"norm", name=b"outer", blocks=lsct(1, b"pass")),
        Record(r, rgba_channels(r, (1, 2, 3)), name=b"top", key=b"scrn"),
    ]
    return psd(8, 6, 3, 3, records)


def hand_names():
    # 261 Shift-JIS bytes; the cut at 255 falls between two characters, so
    # that psd-tools can decode the short name too.
    long_name = "x" + "\u3042" * 130
    r = (0, 0, 2, 3)
    records = [
        Record(r, rgba_channels(r, (5, 6, 7)), name=long_name.encode("shift_jis")[:255], blocks=luni(long_name)),
        Record(r, rgba_channels(r, (8, 9, 10)), name="\u30ec\u30a4\u30e4\u30fc".encode("shift_jis")),
    ]
    return psd(4, 3, 3, 3, records)


def hand_masks():
    r = (0, 0, 5, 6)
    mask_plane = lambda w, h: plane_of(w, h, lambda x, y: 40 * x + 10 * y)
    m20 = (1, 1, 4, 5)
    m36 = (2, 0, 5, 3)
    real = (0, 0, 2, 2)
    params = bytes([1 | 2, 200]) + struct.pack(">d", 1.5)
    records = [
        Record(r, rgba_channels(r, (100, 0, 0)) + [(-2, channel_data(mask_plane(4, 3), 4, 3, True))],
               mask=mask_block(m20, 0, 0), name=b"mask20"),
        Record(r, [(-3, channel_data(plane_of(2, 2, lambda x, y: 77), 2, 2, True))] + rgba_channels(r, (0, 100, 0)) +
               [(-2, channel_data(mask_plane(3, 3), 3, 3, False))],
               mask=mask_block(m36, 255, 1 | 2, real), name=b"mask36"),
        Record(r, rgba_channels(r, (0, 0, 100)) + [(-2, channel_data(mask_plane(4, 3), 4, 3, True))],
               mask=mask_block(m20, 255, 16, None, params) + b"\0" * 2, name=b"params"),
    ]
    return psd(6, 5, 3, 3, records)


def hand_count():
    r0 = (0, -2, 3, 3)
    r1 = (1, 1, 3, 4)
    r2 = (0, 0, 0, 0)
    gradient = lambda x, y: 30 * x + 50 * y
    records = [
        Record(r0, rgba_channels(r0, (9, 99, 199), packed=False, alpha=gradient), name=b"left"),
        Record(r1, [(0, channel_data(plane_of(3, 2, gradient), 3, 2, False))], name=b"grey"),
        Record(r2, rgba_channels(r2, (0, 0, 0)), name=b"empty"),
    ]
    resolution = i32(300 << 16) + u16(1) + u16(2) + i32(301 << 16) + u16(1) + u16(2)
    guides = u32(1) + u32(576) + u32(576) + u32(2) + i32(337) + u8(1) + i32(64) + u8(0)
    resources = resource(1005, resolution) + resource(1024, u32(0)) + resource(1032, guides)
    return psd(5, 4, 3, 3, records, count=-3, resources=resources)


def hand_grey_flat():
    width, height = 7, 3
    samples = bytes((20 * x + 70 * y) & 255 for y in range(height) for x in range(width))
    return psd(width, height, 1, 1, merged=u16(0) + samples)


def hand_bitmap_flat():
    # psd-tools rounds the row size of 1-bit rows down: a width of whole bytes.
    width, height = 16, 3
    rows = [bytes([0b10110010, 0b11000000 | y]) for y in range(height)]
    packed = [packbits_row(r) for r in rows]
    merged = u16(1) + b"".join(u16(len(p)) for p in packed) + b"".join(packed)
    return psd(width, height, 0, 1, merged=merged, depth=1)


def hand_indexed_flat():
    width, height = 4, 2
    palette = bytes(range(0, 256)) + bytes((255 - i for i in range(256))) + bytes((i * 7) & 255 for i in range(256))
    samples = bytes([0, 1, 7, 200, 255, 128, 64, 3])
    return psd(width, height, 2, 1, colour=palette, merged=u16(0) + samples)


# ---- ImageMagick files ----

def im(name, args):
    path = os.path.join(HERE, name)
    subprocess.run([CONVERT] + args + [path], check=True)
    with open(path, "rb") as f:
        data = f.read()
    for wrong, right in REVERSED_KEYS.items():
        data = data.replace(wrong, right)
    with open(path, "wb") as f:
        f.write(data)


def make_im_files():
    layers = ["-size", "8x6", "xc:#c0d0e0",
              "(", "-size", "4x3", "xc:rgba(255,0,0,0.5)", "-set", "page", "+2+1", "-set", "label", "red half", ")",
              "(", "-size", "5x2", "xc:#00ff80", "-set", "page", "+1+4", "-set", "label", "green", ")",
              "(", "-size", "3x3", "gradient:#ff0000-#0000ff", "-set", "page", "+5+0", "-set", "label", "ramp", ")"]
    im("im_rgb_layers.psd", layers + ["-depth", "8", "-compress", "RLE"])
    im("im_rgb_raw.psd", layers + ["-depth", "8", "-compress", "none"])
    im("im_grey.psd", ["-size", "8x6", "gradient:black-white", "-depth", "8", "-type", "Grayscale"])
    im("im_cmyk.psd", layers[:14] + ["-colorspace", "CMYK", "-depth", "8"])


# ---- what psd-tools reads ----

def to8(values):
    return [int(round(float(v) * 255)) for v in values]


def cmyk_to_rgb(stored):
    c, m, y, k = (numpy.longdouble(v) for v in stored)
    one, full = numpy.longdouble(1), numpy.longdouble(255)
    black = one - (full - k) / full
    return [int(black * (one - (full - s) / full) * full) for s in (c, m, y)]


def layer_pixels(layer, mode):
    pixels = layer.numpy()
    out = []
    for row in pixels:
        for px in row:
            v = to8(px)
            if mode == 4:
                rgb, alpha = cmyk_to_rgb(v[:4]), v[4] if len(v) > 4 else 255
            elif len(v) <= 2:
                rgb, alpha = [v[0]] * 3, v[1] if len(v) == 2 else 255
            else:
                rgb, alpha = v[:3], v[3] if len(v) > 3 else 255
            out.append(0 if alpha == 0 else alpha << 24 | rgb[0] << 16 | rgb[1] << 8 | rgb[2])
    return "".join("%08x" % p for p in out)


def mask_of(layer):
    mask = layer.mask
    if mask is None or not layer.has_mask() or mask.width == 0:
        return None
    data = mask._data
    values = mask.topil().tobytes()
    return {"left": mask.left, "top": mask.top, "width": mask.width, "height": mask.height,
            "default": mask.background_color, "linked": not data.flags.pos_relative_to_layer,
            "enabled": not data.flags.mask_disabled, "values": values.hex()}


def stack_of(layers):
    """Bottom first, each group after its contents."""
    out = []
    for layer in layers:
        if layer.is_group():
            out.extend(stack_of(list(layer)))
        out.append(layer)
    return out


def describe(path):
    psd = PSDImage.open(path, encoding="shift_jis")
    mode = int(psd.color_mode)
    stack = stack_of(list(psd))
    entry = {"file": os.path.basename(path), "layers": []}
    for layer in stack:
        # A group's key comes from its "lsct" block when that has one.
        key = (layer.blend_mode or layer._record.blend_mode).value.decode("latin-1")
        item = {"name": layer.name, "folder": layer.is_group(), "mode": KEYS.index(key) if key in KEYS else 1,
                "opacity": layer.opacity, "visible": layer.visible, "clipping": bool(layer.clipping_layer),
                "protect": bool(layer._record.flags.transparency_protected),
                "parent": stack.index(layer.parent) if layer.parent in stack else -1}
        if layer.is_group():
            item["open"] = layer._record.tagged_blocks.get_data(Tag.SECTION_DIVIDER_SETTING).kind.value == 1
        else:
            item.update({"left": layer.left, "top": layer.top, "width": layer.width, "height": layer.height,
                         "pixels": layer_pixels(layer, mode) if layer.width and layer.height else "",
                         "mask": mask_of(layer)})
        entry["layers"].append(item)
    if not stack:
        image = psd.topil()
        if mode == 0:
            image = image.convert("L")
            entry["merged"] = {"kind": 1, "values": image.tobytes().hex()}
        elif mode == 1 and psd.channels == 1:
            entry["merged"] = {"kind": 8, "values": image.tobytes().hex()}
        else:
            rgb = image.convert("RGB").tobytes()
            entry["merged"] = {"kind": 32, "values": rgb.hex()}
    return entry


# ---- transicc ----

CMYK_PROFILE = "/usr/share/color/icc/ghostscript/default_cmyk.icc"
INKS = [(0, 255, 127, 0), (255, 255, 255, 255), (0, 0, 0, 0), (30, 60, 90, 120), (200, 10, 128, 5), (128, 128, 128, 128)]


def is_number_row(line):
    try:
        return len([float(v) for v in line.split()]) == 3
    except ValueError:
        return False


def transicc_values():
    """Little CMS's own calculator, without optimisation (-c0), on ink amounts
    given as percentages, perceptual intent, to its built-in sRGB."""
    lines = "".join("%.6f %.6f %.6f %.6f\n" % tuple(v * 100.0 / 255.0 for v in inks) for inks in INKS)
    result = subprocess.run(["transicc", "-c0", "-t0", "-n", "-i", CMYK_PROFILE, "-o", "*sRGB"], input=lines,
                            capture_output=True, text=True, check=True)
    rows = [line.split() for line in result.stdout.splitlines() if is_number_row(line)]
    return {"profile": CMYK_PROFILE,
            "values": [{"inks": list(inks), "rgb": [float(v) for v in row]} for inks, row in zip(INKS, rows)]}


def main():
    hand = {"hand_groups.psd": hand_groups(), "hand_names.psd": hand_names(), "hand_masks.psd": hand_masks(),
            "hand_count.psd": hand_count(), "hand_grey_flat.psd": hand_grey_flat(),
            "hand_bitmap_flat.psd": hand_bitmap_flat(), "hand_indexed_flat.psd": hand_indexed_flat()}
    for name, data in hand.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    make_im_files()
    names = sorted(n for n in os.listdir(HERE) if n.endswith(".psd"))
    expected = [describe(os.path.join(HERE, n)) for n in names]
    with open(os.path.join(HERE, "expected.json"), "w") as f:
        json.dump(expected, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(HERE, "transicc.json"), "w") as f:
        json.dump(transicc_values(), f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
