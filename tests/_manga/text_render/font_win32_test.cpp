/*
 * Checks the boxes and pixels that a font built from a spec produces, in colour images, opaque
 * images and 8-bit masks. Spec and Measure in the fixture supply most cases: one fills a spec, the
 * other asks for the text box without drawing. Widths are compared with each other rather than
 * with fixed numbers, so the tests state rules about cells and not about one face's metrics. The
 * fixture loads the pinned fonts first, since the face names used here must resolve to them.
 */
#include "_manga/text_render/font_win32.h"

#include "_manga/image/image_view.h"
#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class FontWin32Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadPinnedFonts()); }

    // Sets the character set to 0 and leaves the fields not named here, such as colour and italic,
    // at their defaults; tests change those afterwards.
    static TFontSpec Spec(const char16_t* face, int32_t height, int32_t spacing)
    {
        TFontSpec spec;
        spec.m_faceName = face;
        spec.m_charSet = 0;
        spec.m_height = height;
        spec.m_spacing = spacing;
        spec.m_antiAlias = true;
        return spec;
    }

    // The last argument of DrawTextToImage is false here and true where the tests draw. The box
    // isn't clipped to the image, so a 1 by 1 image is enough to measure text of any width.
    static TRect Measure(const TFontSpec& spec, const WString& s, int32_t x = 0, int32_t y = 0)
    {
        CFontWin32 font(spec);
        CImage32 image(1, 1);
        TRect out;
        font.DrawTextToImage(image, s, x, y, out, false);
        return out;
    }

    static int32_t Width(const TFontSpec& spec, const WString& s) { return Measure(spec, s).w; }
};

TEST_F(FontWin32Test, CellsAdvanceByGlyphWidthAndSpacing)
{
    const TFontSpec plain = Spec(u"DejaVu Sans", 40, 0);
    const int32_t a = Width(plain, u"A");
    const int32_t v = Width(plain, u"V");
    ASSERT_GT(a, 10);
    ASSERT_GT(v, 10);
    // No kerning: the pair is the sum of its cells.
    EXPECT_EQ(a + v, Width(plain, u"AV"));
    // A positive spacing follows the last cell too, hence 3 twice for two letters. With -2 it is
    // applied once, between the cells.
    EXPECT_EQ(a + 3 + v + 3, Width(Spec(u"DejaVu Sans", 40, 3), u"AV"));
    // A negative spacing pulls the cells together; the last keeps its width.
    EXPECT_EQ(a - 2 + v, Width(Spec(u"DejaVu Sans", 40, -2), u"AV"));
    // A positive height is the cell height; a negative one the em height,
    // which makes a taller cell.
    EXPECT_EQ(40, Measure(plain, u"AV").h);
    // With -40 the em alone takes 40 pixels, so the cell has to come out above 40.
    EXPECT_GT(Measure(Spec(u"DejaVu Sans", -40, 0), u"AV").h, 40);
}

TEST_F(FontWin32Test, EmptyStringIsOnePixelByTheCellHeight)
{
    // The spacing of 5 adds nothing without a character: the width stays 1, at the position given.
    const TRect box = Measure(Spec(u"DejaVu Sans", 33, 5), u"", 7, 9);
    EXPECT_EQ(TRect(7, 9, 1, 33), box);
}

TEST_F(FontWin32Test, SurrogatePairIsOneCellAndLoneHalvesDrawTheMissingGlyph)
{
    const TFontSpec spec = Spec(u"DejaVu Sans", 40, 0);
    // U+20BB7 is not in the face: one missing-glyph cell.
    const int32_t missing = Width(spec, u"\xD800");
    ASSERT_GT(missing, 0);
    EXPECT_EQ(missing, Width(spec, u"\U00020BB7"));
    // Two high halves in a row can't pair up, so each takes a cell. The next check has the two
    // halves of U+20BB7 in the wrong order, low before high, which gives two cells as well.
    EXPECT_EQ(2 * missing, Width(spec, u"\xD842\xD842"));
    EXPECT_EQ(2 * missing, Width(spec, u"\xDFB7\xD842"));
}

TEST_F(FontWin32Test, WindowsFaceNamesReachInstalledFaces)
{
    EXPECT_EQ(u"IPAGothic", ResolveFaceName(u"MS UI Gothic"));
    // The leading @ is kept while the rest of the name is mapped, so vertical text stays vertical
    // on the replacement face.
    EXPECT_EQ(u"@IPAGothic", ResolveFaceName(u"@MS UI Gothic"));
    EXPECT_EQ(u"DejaVu Sans", ResolveFaceName(u"Arial"));
    EXPECT_EQ(u"DejaVu Sans", ResolveFaceName(u"DejaVu Sans"));
    // The default face of a spec draws the same as its stand-in.
    TFontSpec byDefault = Spec(u"MS UI Gothic", 30, 0);
    EXPECT_EQ(Width(Spec(u"IPAGothic", 30, 0), u"\x65E5\x672C"), Width(byDefault, u"\x65E5\x672C"));
}

TEST_F(FontWin32Test, StockFontsAndAnEmptyFaceStillMeasure)
{
    for (int32_t source : {FONT_SOURCE_DEFAULT_GUI, FONT_SOURCE_SYSTEM}) {
        // Face and height are left empty, so the size can come only from the stock source.
        TFontSpec stock = Spec(u"", 0, 0);
        stock.m_source = source;
        const TRect box = Measure(stock, u"Ab");
        EXPECT_GT(box.w, 4) << source;
        EXPECT_GT(box.h, 4) << source;
    }
    // A named source without a face draws with the surface's own font.
    const TRect own = Measure(Spec(u"", 40, 0), u"Ab");
    EXPECT_GT(own.w, 4);
    EXPECT_GT(own.h, 4);
    // The requested height of 40 is not applied when the face name is empty.
    EXPECT_NE(40, own.h);
}

TEST_F(FontWin32Test, ImageTakesTheColourAndItsAlphaFromCoverageOnly)
{
    TFontSpec opaque = Spec(u"DejaVu Sans", 30, 0);
    opaque.m_color = 0xFFC02010u;
    TFontSpec half = opaque;
    half.m_color = 0x80C02010u;
    CImage32 a(60, 40);
    CImage32 b(60, 40);
    // Cleared to 0 so that the loop below can tell untouched pixels from inked ones.
    a.Fill(TPixel32{0});
    b.Fill(TPixel32{0});
    TRect boxA;
    TRect boxB;
    CFontWin32(opaque).DrawTextToImage(a, u"Ag", 4, 2, boxA, true);
    CFontWin32(half).DrawTextToImage(b, u"Ag", 4, 2, boxB, true);
    EXPECT_EQ(boxA, boxB);
    // The specs differ only in alpha, 0xFF against 0x80, yet the images match: the colour's own
    // alpha plays no part.
    EXPECT_TRUE(a.Equals(b));
    uint32_t maxAlpha = 0;
    bool colourKept = true;
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x) {
            const uint32_t v = a.GetPixel(x, y).m_v;
            maxAlpha = std::max(maxAlpha, v >> 24);
            // A partly covered pixel carries the full colour with a lower alpha. Colour scaled by
            // coverage would fail here.
            colourKept = colourKept && (v == 0 || (v & 0xFFFFFFu) == 0xC02010u);
        }
    EXPECT_EQ(255u, maxAlpha);
    EXPECT_TRUE(colourKept);
}

TEST_F(FontWin32Test, StringsCrossingTheImageEdgeDrawTheSamePixels)
{
    TFontSpec spec = Spec(u"DejaVu Sans", 40, 2);
    spec.m_italic = true;
    spec.m_color = 0xFF3060A0u;
    CImage32 whole(260, 60);
    CImage32 part(100, 60);
    whole.Fill(TPixel32{0xFFFFFFFFu});
    part.Fill(TPixel32{0xFFFFFFFFu});
    TRect box;
    CFontWin32(spec).DrawTextToImage(whole, u"Quillmoss", 30, 10, box, true);
    // Past column 200 here means past column 100 in the narrower image, so the second drawing is
    // cut at both its left and right edges.
    ASSERT_GT(box.GetRight(), 200);
    CFontWin32(spec).DrawTextToImage(part, u"Quillmoss", -70, 10, box, true);
    EXPECT_EQ(-70, box.x);
    bool same = true;
    // The second text starts at -70 instead of 30, 100 pixels further left, so column x there
    // matches column x + 100 of the whole one.
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x)
            same = same && part.GetPixel(x, y).m_v == whole.GetPixel(x + 100, y).m_v;
    EXPECT_TRUE(same);
}

TEST_F(FontWin32Test, OpaqueAndMaskImagesAreExactlyTheBox)
{
    TFontSpec spec = Spec(u"DejaVu Sans", 30, 1);
    spec.m_italic = true;
    // Alpha 0 on purpose: the opaque image must still come out with no transparent pixel.
    spec.m_color = 0x00FF0000u;
    const TRect box = Measure(spec, u"Wl");
    CImage32 opaque;
    CFontWin32(spec).DrawTextOpaque(opaque, u"Wl");
    EXPECT_EQ(box.w, opaque.m_width);
    EXPECT_EQ(box.h, opaque.m_height);
    EXPECT_FALSE(opaque.HasNonOpaquePixel());
    // The corner lies outside the ink and shows the white background.
    EXPECT_EQ(0xFFFFFFFFu, opaque.GetPixel(0, 0).m_v);

    CImage8 mask;
    CFontWin32(spec).DrawTextToMask8(mask, u"Wl");
    EXPECT_EQ(box.w, mask.m_width);
    EXPECT_EQ(box.h, mask.m_height);
    uint8_t low = 0;
    uint8_t high = 0;
    // Both ends of the range must occur: bare background at 0 and fully covered ink at 255.
    mask.GetMinMax(low, high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(255, high);
}

TEST_F(FontWin32Test, SpecsCompareEveryField)
{
    const TFontSpec base;
    EXPECT_EQ(u"MS UI Gothic", base.m_faceName);
    EXPECT_EQ(128, base.m_charSet);
    EXPECT_EQ(10, base.m_height);
    TFontSpec other = base;
    EXPECT_TRUE(other == base);
    other.m_color = 0xFF000001u;
    EXPECT_TRUE(other != base);
    // Going back to the base leaves one differing field per check, so no comparison can pass
    // because of an earlier change.
    other = base;
    // Only the case of one letter differs, which is enough to make the specs unequal.
    other.m_faceName = u"MS UI gothic";
    EXPECT_TRUE(other != base);
    other = base;
    other.m_strikeOut = true;
    EXPECT_TRUE(other != base);
}

TEST_F(FontWin32Test, UnderlineAndStrikeOutInkTheCell)
{
    TFontSpec plain = Spec(u"DejaVu Sans", 40, 0);
    TFontSpec lined = plain;
    lined.m_underline = true;
    lined.m_strikeOut = true;
    CImage8 a;
    CImage8 b;
    // A space has no ink of its own, so whatever the second mask holds comes from the lines.
    CFontWin32(plain).DrawTextToMask8(a, u" ");
    CFontWin32(lined).DrawTextToMask8(b, u" ");
    EXPECT_TRUE(a.IsClear());
    EXPECT_FALSE(b.IsClear());
    // Both lines run across the whole cell.
    int32_t fullRows = 0;
    for (int32_t y = 0; y < b.m_height; ++y) {
        bool full = true;
        for (int32_t x = 0; x < b.m_width; ++x)
            full = full && b.GetPixel(x, y).m_v == 255;
        fullRows += full ? 1 : 0;
    }
    // Each line fills at least one row from edge to edge, and two lines that fell on the same row
    // would give only 1.
    EXPECT_GE(fullRows, 2);
}

} // namespace
} // namespace vask
