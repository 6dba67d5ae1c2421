#!/usr/bin/python3
"""Writes the fixture faces of the font tests, tiny TrueType faces kept in
the tree (the tests need neither this script nor its package, Debian's
python3-fonttools):

- tests/canvas_window/fixtures/symbol_face.ttf, "Quillmoss Test Symbols":
  symbols alone (a symbol character map, the symbol code page and no Latin
  one), for the font picker's tests;
- tests/platform/fixtures/cjk_only_face.ttf, "CJK Only Quillmoss Test":
  kana and ideographs (enough for fontconfig to list it for Japanese) and no
  Latin letter, for the tests of the fallback of missing characters and of
  the starting face. Its missing glyph is a hollow box.

With a folder argument both are written there."""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square(size):
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, size))
    pen.lineTo((size, size))
    pen.lineTo((size, 0))
    pen.closePath()
    return pen.glyph()


def hollow_box():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((600, 700))
    pen.lineTo((600, 0))
    pen.closePath()
    pen.moveTo((160, 60))
    pen.lineTo((540, 60))
    pen.lineTo((540, 640))
    pen.lineTo((160, 640))
    pen.closePath()
    return pen.glyph()


def build(glyphs, advance, characters, family, code_pages, win_descent=200):
    names = list(glyphs)
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(characters)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (advance, 100) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-win_descent)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(ulCodePageRange1=code_pages, ulCodePageRange2=0, ulUnicodeRange1=0, ulUnicodeRange2=0,
                     ulUnicodeRange3=0, ulUnicodeRange4=0, sTypoAscender=800, sTypoDescender=-win_descent,
                     usWinAscent=800, usWinDescent=win_descent)
    builder.setupPost()
    return builder


def write_symbols(out):
    # Symbol faces map their glyphs into the private area from U+F000.
    builder = build({".notdef": square(500), "square": square(700)}, 800,
                    {0xF020 + i: "square" for i in range(0x5F)}, "Quillmoss Test Symbols", 1 << 31)
    # The Windows symbol encoding (3, 0) beside the Unicode one.
    builder.font["cmap"].getcmap(3, 1).platEncID = 0
    builder.save(out)


def write_cjk_only(out):
    blocks = [(0x3000, 0x30FF), (0x4E00, 0x9FFF), (0xFF01, 0xFF5E), (0xFF61, 0xFF9F)]
    characters = {c: "ideograph" for first, last in blocks for c in range(first, last + 1)}
    # Code page bit 17: Japanese; no Latin code page.
    build({".notdef": hollow_box(), "ideograph": square(900)}, 1000, characters, "CJK Only Quillmoss Test",
          1 << 17).save(out)


def main(folder):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    write_symbols(os.path.join(folder or os.path.join(root, "tests/canvas_window/fixtures"), "symbol_face.ttf"))
    write_cjk_only(os.path.join(folder or os.path.join(root, "tests/platform/fixtures"), "cjk_only_face.ttf"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else None)
