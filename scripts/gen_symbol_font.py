#!/usr/bin/python3
"""Writes tests/canvas_window/fixtures/symbol_face.ttf: a tiny TrueType face
of symbols alone ("Quillmoss Test Symbols": a symbol character map, the
symbol code page and no Latin one), for the font picker's tests. Needs
Debian's python3-fonttools; the file is kept in the tree, so the tests need
neither this script nor the package."""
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


def main(out):
    names = [".notdef", "square"]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    # Symbol faces map their glyphs into the private area from U+F000.
    builder.setupCharacterMap({0xF020 + i: "square" for i in range(0x5F)})
    builder.setupGlyf({".notdef": square(500), "square": square(700)})
    builder.setupHorizontalMetrics({name: (800, 100) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    family = "Quillmoss Test Symbols"
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    # Code page bit 31: the symbol character set; no Latin code page.
    builder.setupOS2(ulCodePageRange1=1 << 31, ulCodePageRange2=0, ulUnicodeRange1=0, ulUnicodeRange2=0,
                     ulUnicodeRange3=0, ulUnicodeRange4=0, sTypoAscender=800, sTypoDescender=-200,
                     usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    # The Windows symbol encoding (3, 0) beside the Unicode one.
    cmap = builder.font["cmap"]
    symbol = cmap.getcmap(3, 1)
    symbol.platEncID = 0
    builder.save(out)


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests/canvas_window/fixtures/symbol_face.ttf"))
