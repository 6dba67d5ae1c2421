#include "_manga/text_render/text_info.h"

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_memory.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/peak_memory.h"
#include "tests/support/pinned_fonts.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vask {
namespace {

TEST(TextInfo, DefaultsAndCopy)
{
    CTextInfo text;
    EXPECT_EQ(10.0, text.m_charSize);
    EXPECT_TRUE(text.m_antiAlias);
    EXPECT_EQ(0xFF000000u, text.m_color);
    EXPECT_EQ(0xFFFFFFFFu, text.m_edgeColor[0]);
    EXPECT_EQ(0xFF000000u, text.m_edgeColor[1]);
    EXPECT_EQ(0, text.m_edgePixel[0]);
    EXPECT_EQ(0, text.GetLineCount());
    EXPECT_EQ(WString(), text.GetFirstLine());

    text.SetFont(u"Serif", 128);
    text.AddLine(u"one");
    text.AddLine(u"two");
    text.m_rotRad = 0.5;
    text.m_edgePixel[1] = 3;
    CTextInfo copy;
    copy.AddLine(u"old");
    copy = text;
    EXPECT_EQ(2, copy.GetLineCount());
    EXPECT_EQ(u"two", copy.GetLine(1));
    EXPECT_EQ(u"one", copy.GetFirstLine());
    EXPECT_EQ(u"Serif", copy.m_fontName);
    EXPECT_EQ(128, copy.m_charSet);
    EXPECT_EQ(0.5, copy.m_rotRad);
    EXPECT_EQ(3, copy.m_edgePixel[1]);

    copy.m_edgePixel[0] = 2;
    copy.SwapEdges();
    EXPECT_EQ(3, copy.m_edgePixel[0]);
    EXPECT_EQ(2, copy.m_edgePixel[1]);
    EXPECT_EQ(0xFF000000u, copy.m_edgeColor[0]);
    EXPECT_EQ(0xFFFFFFFFu, copy.m_edgeColor[1]);
}

TEST(TextInfo, ToPixel)
{
    struct TCase {
        int32_t unit;
        double value;
        int32_t dpi;
        double pixels;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double limit = double(1 << 28);
    const TCase cases[] = {
        {0, 10.0, 350, 48.0},     {0, 400.0, 1200, 6666.0},   {0, 1024.0, 2400, 34133.0}, {0, -3.0, 72, -3.0},
        {0, -2.5, 72, -2.0},      {1, 12.9, 600, 12.0},       {1, 7000.0, 72, 7000.0},    {1, -1e300, 72, -limit},
        {0, nan, 72, 0.0},        {1, inf, 72, 0.0},          {0, 1e308, 1200, limit},
    };
    for (const TCase& c : cases) {
        CTextInfo text;
        text.m_unit = c.unit;
        EXPECT_EQ(c.pixels, text.ToPixel(c.value, c.dpi)) << c.unit << " " << c.value << " " << c.dpi;
    }
}

TEST(TextInfo, LineAlignment)
{
    EXPECT_EQ(0, GetLineAlignOffset(0, 101, 50));
    EXPECT_EQ(25, GetLineAlignOffset(1, 101, 50));
    EXPECT_EQ(51, GetLineAlignOffset(2, 101, 50));
    EXPECT_EQ(0, GetLineAlignOffset(7, 101, 50));
}

class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadPinnedFonts()); }

    // DejaVu Sans at 24 pixels, one line.
    static CTextInfo Latin(const char16_t* line)
    {
        CTextInfo text;
        text.SetFont(u"DejaVu Sans", 0);
        text.m_unit = 1;
        text.m_charSize = 24;
        if (line != nullptr)
            text.AddLine(line);
        return text;
    }

    static CTextInfo Vertical()
    {
        CTextInfo text;
        text.SetFont(u"@IPAGothic", 128);
        text.m_column = true;
        text.m_unit = 0;
        text.m_charSize = 24;
        return text;
    }

    static TRect InkBounds(const CImage1& mask)
    {
        TRect bounds;
        for (int32_t y = 0; y < mask.m_height; ++y)
            for (int32_t x = 0; x < mask.m_width; ++x)
                if (mask.GetPixel(x, y).m_v != 0)
                    bounds.IncludePoint(x, y);
        return bounds;
    }

    static TRect AlphaBounds(const CImage32& image)
    {
        TRect bounds;
        for (int32_t y = 0; y < image.m_height; ++y)
            for (int32_t x = 0; x < image.m_width; ++x)
                if (image.GetPixel(x, y).m_v >> 24 != 0)
                    bounds.IncludePoint(x, y);
        return bounds;
    }

    static bool AllTransparent(const CImage32& image) { return AlphaBounds(image).IsEmpty(); }

    // Byte-for-byte comparison with tests/_manga/text_render/golden/<name>.png;
    // QM_UPDATE_GOLDEN=1 writes the file instead.
    static void ExpectGolden(const CImage32& image, const char* name)
    {
        QImage actual(image.m_width, image.m_height, QImage::Format_ARGB32);
        for (int32_t y = 0; y < image.m_height; ++y)
            for (int32_t x = 0; x < image.m_width; ++x)
                actual.setPixel(x, y, image.GetPixel(x, y).m_v);
        const char* root = std::getenv("QM_SOURCE_DIR");
        const QString path = QString::fromLocal8Bit(root != nullptr ? root : ".") +
                             "/tests/_manga/text_render/golden/" + QString::fromLatin1(name) + ".png";
        if (qgetenv("QM_UPDATE_GOLDEN") == "1") {
            ASSERT_TRUE(actual.save(path, "PNG"));
            return;
        }
        QImage expected(path);
        ASSERT_FALSE(expected.isNull()) << path.toStdString();
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(expected.size(), actual.size()) << name;
        for (int y = 0; y < actual.height(); ++y)
            ASSERT_EQ(0, std::memcmp(expected.constScanLine(y), actual.constScanLine(y), 4 * actual.width()))
                << name << " row " << y;
    }
};

TEST_F(TextRenderTest, WithoutLinesOnlyTheMarginsAndThreeRowsRemain)
{
    CImage32 image;
    Latin(nullptr).Render32(image, 72);
    EXPECT_EQ(1, image.m_width);
    EXPECT_EQ(3, image.m_height);
    EXPECT_TRUE(AllTransparent(image));

    CTextInfo edged = Latin(nullptr);
    edged.m_edgePixel[0] = 2;
    edged.m_edgePixel[1] = 3;
    edged.Render32(image, 72);
    EXPECT_EQ(10, image.m_width);
    EXPECT_EQ(13, image.m_height);
    EXPECT_TRUE(AllTransparent(image));

    CTextInfo italic = Latin(nullptr);
    italic.m_italic = true;
    italic.Render32(image, 72);
    EXPECT_EQ(12, image.m_width);
    EXPECT_EQ(3, image.m_height);

    // Negative edge widths count as 0.
    CTextInfo negative = Latin(nullptr);
    negative.m_edgePixel[0] = -7;
    negative.m_edgePixel[1] = -1;
    negative.Render32(image, 72);
    EXPECT_EQ(1, image.m_width);
}

TEST_F(TextRenderTest, LinesStackByCellHeightAndSpacing)
{
    CTextInfo one = Latin(u"Quill");
    CImage32 single;
    one.Render32(single, 72);
    EXPECT_EQ(24 + 3, single.m_height);

    CTextInfo two = one;
    two.AddLine(u"");
    two.m_lineMargin = 5;
    CImage32 both;
    two.Render32(both, 72);
    EXPECT_EQ(single.m_width, both.m_width);
    EXPECT_EQ(2 * (24 + 5) + 3, both.m_height);

    // A negative spacing overlaps the lines but the box keeps their heights.
    two.m_lineMargin = -6;
    two.Render32(both, 72);
    EXPECT_EQ(2 * 24 + 3, both.m_height);

    // The italic allowance widens the box by half the height.
    CTextInfo italic = one;
    italic.m_italic = true;
    CImage32 slanted;
    italic.Render32(slanted, 72);
    CImage1 plainMask;
    one.RenderMask(plainMask, 72);
    EXPECT_EQ(plainMask.m_width + 12, slanted.m_width);
}

TEST_F(TextRenderTest, AlignmentMovesShortLines)
{
    CTextInfo text = Latin(u"WWWWWW");
    text.AddLine(u"i");
    CImage1 start;
    CImage1 end;
    text.RenderMask(start, 72);
    text.m_align = 2;
    text.RenderMask(end, 72);
    ASSERT_EQ(start.m_width, end.m_width);
    // The second line's ink sits at the left, then at the right.
    auto secondLineInk = [](const CImage1& mask) {
        TRect bounds;
        for (int32_t y = 24; y < mask.m_height; ++y)
            for (int32_t x = 0; x < mask.m_width; ++x)
                if (mask.GetPixel(x, y).m_v != 0)
                    bounds.IncludePoint(x, y);
        return bounds;
    };
    EXPECT_LT(secondLineInk(start).x, 10);
    EXPECT_GT(secondLineInk(end).x, start.m_width - 12);
}

TEST_F(TextRenderTest, EdgesGrowTheImageAndPaintOuterThenInnerThenText)
{
    CTextInfo plain = Latin(u"Qu");
    plain.m_color = 0xFF0000FFu;
    CImage32 bare;
    plain.Render32(bare, 72);
    CTextInfo edged = plain;
    edged.m_edgePixel[0] = 2;
    edged.m_edgePixel[1] = 3;
    edged.m_edgeColor[0] = 0xFF00FF00u;
    edged.m_edgeColor[1] = 0xFFFF0000u;
    CImage32 image;
    edged.Render32(image, 72);
    EXPECT_EQ(bare.m_width + 10, image.m_width);
    EXPECT_EQ(bare.m_height + 10, image.m_height);
    // Ink spreads 5 pixels beyond the glyphs: the outer edge lies outermost.
    const TRect glyphs = AlphaBounds(bare);
    const TRect all = AlphaBounds(image);
    EXPECT_EQ(glyphs.x, all.x);
    EXPECT_EQ(glyphs.GetRight() + 10, all.GetRight());
    EXPECT_EQ(0xFFFF0000u, image.GetPixel(all.x, all.y + all.h / 2).m_v | 0xFF000000u);
    int32_t counts[3] = {0, 0, 0};
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint32_t v = image.GetPixel(x, y).m_v;
            counts[0] += v == 0xFFFF0000u;
            counts[1] += v == 0xFF00FF00u;
            counts[2] += v == 0xFF0000FFu;
        }
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    // Without edges the text colour's alpha is not used.
    CTextInfo faint = plain;
    faint.m_color = 0x200000FFu;
    CImage32 same;
    faint.Render32(same, 72);
    EXPECT_TRUE(same.Equals(bare));
}

TEST_F(TextRenderTest, RotationGrowsToTheCeilingOfTheBounds)
{
    CTextInfo text = Latin(u"Quill");
    CImage32 flat;
    text.Render32(flat, 72);
    text.m_rotRad = 0.5;
    CImage32 turned;
    text.Render32(turned, 72);
    double w = 0;
    double h = 0;
    GetRotatedBoundsSize(TRect(0, 0, flat.m_width, flat.m_height), 0.5, w, h);
    EXPECT_EQ(static_cast<int32_t>(std::ceil(w)), turned.m_width);
    EXPECT_EQ(static_cast<int32_t>(std::ceil(h)), turned.m_height);
    EXPECT_EQ(0u, turned.GetPixel(0, 0).m_v >> 24);
    EXPECT_EQ(0u, turned.GetPixel(turned.m_width - 1, turned.m_height - 1).m_v >> 24);
    EXPECT_FALSE(AllTransparent(turned));

    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        text.m_rotRad = bad;
        text.Render32(turned, 72);
        EXPECT_TRUE(turned.Equals(flat));
    }
}

TEST_F(TextRenderTest, MaskIgnoresRotationEdgesAndColour)
{
    CTextInfo text = Latin(u"Quill 0123");
    CImage1 plain;
    text.RenderMask(plain, 72);
    EXPECT_EQ(24, plain.m_height);
    EXPECT_FALSE(plain.IsClear());
    text.m_rotRad = 1.0;
    text.m_edgePixel[0] = 4;
    text.m_edgePixel[1] = 2;
    text.m_color = 0xFFFFFFFFu;
    CImage1 other;
    text.RenderMask(other, 72);
    EXPECT_TRUE(plain.Equals(other));
    // The mask covers what the coloured image inks at least half.
    CImage32 colour;
    Latin(u"Quill 0123").Render32(colour, 72);
    int32_t agree = 0;
    int32_t inked = 0;
    for (int32_t y = 0; y < plain.m_height; ++y)
        for (int32_t x = 0; x < plain.m_width; ++x) {
            const bool strong = (colour.GetPixel(x, y).m_v >> 24) >= 192;
            inked += strong;
            agree += strong && plain.GetPixel(x, y).m_v != 0;
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(inked, agree);
}

TEST_F(TextRenderTest, ColumnPutsTheFirstLineOnTheRight)
{
    CTextInfo text = Latin(u"Q");
    text.AddLine(u"");
    text.m_column = true;
    CImage1 mask;
    text.RenderMask(mask, 72);
    EXPECT_EQ(48, mask.m_width);
    const TRect ink = InkBounds(mask);
    EXPECT_GE(ink.x, 24);
    // Its first character at the top.
    CTextInfo spaced = Latin(u"Q   ");
    spaced.m_column = true;
    spaced.RenderMask(mask, 72);
    EXPECT_EQ(24, mask.m_width);
    EXPECT_LE(InkBounds(mask).GetBottom(), mask.m_height / 2);
}

TEST_F(TextRenderTest, VerticalFacesStandUprightAfterTheTurn)
{
    CTextInfo text = Vertical();
    text.AddLine(u"\x7E26\x66F8\x304D");
    CImage1 mask;
    text.RenderMask(mask, 96);
    EXPECT_EQ(32, mask.m_width);
    EXPECT_GT(mask.m_height, mask.m_width);

    // The vertical full stop sits in the upper-right quarter of its cell.
    CTextInfo stop = Vertical();
    stop.AddLine(u"\x3002");
    stop.RenderMask(mask, 96);
    const TRect dot = InkBounds(mask);
    ASSERT_FALSE(dot.IsEmpty());
    EXPECT_GE(dot.x, mask.m_width / 2);
    EXPECT_LE(dot.GetBottom(), mask.m_height / 2);

    // The prolonged sound mark turns into a vertical bar.
    CTextInfo bar = Vertical();
    bar.AddLine(u"\x30FC");
    bar.RenderMask(mask, 96);
    const TRect stroke = InkBounds(mask);
    EXPECT_GT(stroke.h, stroke.w);
}

TEST_F(TextRenderTest, GoldenImages)
{
    CTextInfo plain = Latin(u"Quillmoss 0123");
    CImage32 image;
    plain.Render32(image, 72);
    ExpectGolden(image, "latin_plain");

    CTextInfo styled = plain;
    styled.m_bold = true;
    styled.m_italic = true;
    styled.m_color = 0xFF2040C0u;
    styled.m_edgePixel[0] = 2;
    styled.m_edgePixel[1] = 3;
    styled.m_edgeColor[0] = 0xFFFFFFFFu;
    styled.m_edgeColor[1] = 0xFF000000u;
    styled.Render32(image, 72);
    ExpectGolden(image, "latin_bold_italic_edges");

    CTextInfo vertical = Vertical();
    vertical.AddLine(u"\x7E26\x66F8\x304D\x3001\x30C6\x30B9\x30C8\x3002\x30FC");
    vertical.Render32(image, 96);
    EXPECT_GT(image.m_height, image.m_width);
    ExpectGolden(image, "vertical_ipagothic");
}

// One "B" of DejaVu Sans (cap height 1493 of 2048 units, a cell of 2384).
CTextInfo BigLetter(int32_t unit, double size)
{
    CTextInfo text;
    text.SetFont(u"DejaVu Sans", 0);
    text.m_unit = unit;
    text.m_charSize = size;
    text.AddLine(u"B");
    return text;
}

// The first and the last row of column x that hold ink, -1 for none.
void InkRows(const CImageTile32& image, int32_t x, int32_t& first, int32_t& last)
{
    first = -1;
    last = -1;
    for (int32_t y = 0; y < image.m_height; ++y) {
        if (image.GetPixel(x, y).m_v >> 24 == 0)
            continue;
        if (first < 0)
            first = y;
        last = y;
    }
}

// A text at the text dialog's largest size, 1024 pt, on pages of 600 and
// 1200 dpi is drawn at its size: 8533 and 17066 pixels, a B of 5344 and
// 10688 rows below 1460 and 2920 rows of its cell above the cap height, as
// a text given in those pixels is. The page, a strip across the B's stem,
// shows a part of the text, which is all that is drawn.
TEST_F(TextRenderTest, ATextIsDrawnAtItsSizeAtEveryResolution)
{
    const struct {
        int32_t dpi;
        int32_t cell;
        int32_t capTop;
        int32_t capHeight;
    } cases[] = {{600, 8533, 1460, 5344}, {1200, 17066, 2920, 10688}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const CTextInfo points = BigLetter(0, 1024.0);
        const CTextInfo pixels = BigLetter(1, c.cell);
        ASSERT_TRUE(points.IsSizeDrawable(c.dpi));
        const int32_t stem = c.cell / 8;
        const TRect strip(stem, 0, 1, 20000);
        CImageTile32 drawn(1, 1);
        CImageTile32 fresh(1, 1);
        TRect part;
        TRect freshPart;
        ASSERT_TRUE(points.Render32(drawn, c.dpi, strip, int64_t{1} << 24, part));
        ASSERT_TRUE(pixels.Render32(fresh, 72, strip, int64_t{1} << 24, freshPart));
        EXPECT_EQ(c.cell + 3, drawn.m_height);
        EXPECT_LT(part.w, drawn.m_width);
        EXPECT_TRUE(part.ContainsRect(TRect(stem, 0, 1, drawn.m_height)));
        int32_t first = 0;
        int32_t last = 0;
        InkRows(drawn, stem, first, last);
        EXPECT_EQ(c.capTop, first);
        EXPECT_EQ(c.capHeight, last - first + 1);
        int32_t freshFirst = 0;
        int32_t freshLast = 0;
        InkRows(fresh, stem, freshFirst, freshLast);
        EXPECT_EQ(freshFirst, first);
        EXPECT_EQ(freshLast, last);
    }
}

// A size whose cell would pass the largest one a text is drawn at is
// refused by every render, never drawn at a smaller size; the largest is
// drawn at its size. An em height (below 0) counts its face's taller cell:
// DejaVu Sans's 17000-pixel em makes a cell of 19789 pixels, 17300 one of
// 20138.
TEST_F(TextRenderTest, ASizeBeyondTheLargestCellIsRefusedNotDrawnSmaller)
{
    const struct {
        int32_t unit;
        double size;
        int32_t dpi;
        int32_t cell;
    } cases[] = {
        {1, 19997, 72, 19997}, {0, 599, 2400, 19966}, {1, -17000, 72, 19789},
        {1, 19998, 72, 0},     {0, 600, 2400, 0},     {0, 1024, 2400, 0},
        {1, -17300, 72, 0},    {0, 3000, 600, 0},     {1, 1e9, 72, 0},
    };
    const TRect page(0, 0, 1000, 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.dpi);
        const CTextInfo text = BigLetter(c.unit, c.size);
        CImageTile32 tiles(5, 5);
        CImageTile1 mask(5, 5);
        TRect drawn;
        if (c.cell > 0) {
            EXPECT_TRUE(text.IsSizeDrawable(c.dpi));
            ASSERT_TRUE(text.Render32(tiles, c.dpi, page, int64_t{1} << 23, drawn));
            EXPECT_EQ(c.cell + 3, tiles.m_height);
            ASSERT_TRUE(text.RenderMask(mask, c.dpi, page, int64_t{1} << 23, drawn));
            EXPECT_EQ(c.cell, mask.m_height);
            continue;
        }
        EXPECT_FALSE(text.IsSizeDrawable(c.dpi));
        EXPECT_FALSE(text.Render32(tiles, c.dpi, page, int64_t{1} << 23, drawn));
        EXPECT_EQ(5, tiles.m_width);
        EXPECT_FALSE(text.RenderMask(mask, c.dpi, page, int64_t{1} << 23, drawn));
        EXPECT_EQ(5, mask.m_width);
        EXPECT_FALSE(text.CanRender32(c.dpi, page, int64_t{1} << 23));
        EXPECT_FALSE(text.Render32Whole(tiles, c.dpi, int64_t{1} << 23, uint64_t{1} << 30));
        EXPECT_EQ(0, GetPresentTileCount(tiles));
        CImage32 flat(5, 5);
        EXPECT_FALSE(text.Render32(flat, c.dpi));
        EXPECT_EQ(1, flat.m_width);
        EXPECT_EQ(0u, flat.GetPixel(0, 0).m_v);
        CImage1 flatMask(5, 5);
        EXPECT_FALSE(text.RenderMask(flatMask, c.dpi));
        EXPECT_EQ(1, flatMask.m_width);
        EXPECT_EQ(0, flatMask.GetPixel(0, 0).m_v);
    }
}

// Lines wider or taller together than the 20000-pixel text box are refused
// by every render, as a size beyond the largest cell is, and the refusal
// tells the box they need; never drawn cut at the box's edge. A text just
// inside the box is drawn whole.
TEST_F(TextRenderTest, ATextBeyondTheBoxIsRefusedNotCutAtItsEdge)
{
    const WString half(600, u'W');
    CImage32 image;
    ASSERT_TRUE(Latin(half.c_str()).Render32(image, 72));
    const int32_t halfWidth = image.m_width;
    ASSERT_GT(halfWidth, 10000);
    ASSERT_LT(halfWidth, 20000);
    CTextInfo tall = Latin(u"W");
    for (int i = 1; i < 834; ++i)
        tall.AddLine(u"W");
    CTextInfo fits = tall;
    fits.m_lines.resize(833);
    // 833 lines of 24 pixels: 19992 pixels, and the render's three rows.
    ASSERT_TRUE(fits.IsSizeDrawable(72));
    ASSERT_TRUE(fits.Render32(image, 72));
    EXPECT_EQ(19995, image.m_height);

    const struct {
        const char* what;
        CTextInfo text;
        int64_t width;
        int64_t height;
    } cases[] = {
        {"a long line", Latin((half + half).c_str()), 2 * int64_t{halfWidth}, 24},
        {"many lines", tall, -1, 834 * 24},
    };
    const TRect page(0, 0, 1000, 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.text.IsSizeDrawable(72));
        const TTextSizeRefusal refusal = c.text.GetSizeRefusal(u"layer", 72);
        if (c.width > 0)
            EXPECT_NEAR(static_cast<double>(refusal.m_boxWidth), static_cast<double>(c.width), 2.0);
        else
            EXPECT_GT(refusal.m_boxWidth, 0);
        EXPECT_EQ(refusal.m_boxHeight, c.height);
        CImage32 flat(5, 5);
        EXPECT_FALSE(c.text.Render32(flat, 72));
        EXPECT_EQ(1, flat.m_width);
        CImage1 mask(5, 5);
        EXPECT_FALSE(c.text.RenderMask(mask, 72));
        EXPECT_EQ(1, mask.m_width);
        CImageTile32 tiles(5, 5);
        TRect drawn;
        EXPECT_FALSE(c.text.Render32(tiles, 72, page, int64_t{1} << 23, drawn));
        EXPECT_FALSE(c.text.CanRender32(72, page, int64_t{1} << 23));
    }
    // A size beyond the largest cell is refused for its size alone.
    const TTextSizeRefusal sized = BigLetter(1, 19998).GetSizeRefusal(u"layer", 72);
    EXPECT_EQ(sized.m_boxWidth, 0);
    EXPECT_EQ(sized.m_boxHeight, 0);
}

// A glyph too large to be filled whole (a B or, set in a column, an
// ideograph, in a 4000-pixel cell) is filled in squares of its own, so that
// the part a page shows holds the flat render's pixels wherever the page
// lies, across the squares' seams too.
TEST_F(TextRenderTest, APartOfALargeGlyphHoldsTheFlatRendersPixels)
{
    CTextInfo latin = BigLetter(1, 4000);
    CTextInfo column = Vertical();
    column.m_unit = 1;
    column.m_charSize = 4000;
    column.AddLine(u"\x65E5");
    const struct {
        const char* name;
        const CTextInfo& text;
    } cases[] = {{"latin", latin}, {"column", column}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage32 flat;
        ASSERT_TRUE(c.text.Render32(flat, 72));
        for (const TRect& page : {TRect(700, 900, 300, 300), TRect(1500, 2500, 900, 700), TRect(-50, 2900, 4000, 600)}) {
            CImageTile32 tiles(1, 1);
            TRect part;
            ASSERT_TRUE(c.text.Render32(tiles, 72, page, int64_t{1} << 22, part));
            ASSERT_EQ(flat.m_width, tiles.m_width);
            ASSERT_EQ(flat.m_height, tiles.m_height);
            ASSERT_FALSE(part.EqualsSize(flat.m_width, flat.m_height));
            int64_t differ = 0;
            int64_t inked = 0;
            for (int32_t y = part.y; y < part.y + part.h; ++y)
                for (int32_t x = part.x; x < part.x + part.w; ++x) {
                    differ += tiles.GetPixel(x, y).m_v != flat.GetPixel(x, y).m_v;
                    inked += flat.GetPixel(x, y).m_v >> 24 != 0;
                }
            EXPECT_EQ(0, differ) << page.x << "," << page.y;
            EXPECT_GT(inked, 1000) << page.x << "," << page.y;
        }
    }
}

// What the part of a 1024-pt text on a 1000 x 800 page at 1200 dpi costs
// follows the page, not its B of 7582 x 10688 pixels, whose coverage alone
// would take 81 MB.
TEST_F(TextRenderTest, AHugeGlyphCostsWhatItsPartOnThePageDoes)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "the high-water mark does not tell under a sanitizer";
    const CTextInfo text = BigLetter(0, 1024.0);
    const int64_t growth = ChildPeakGrowth([&] {
        CImageTile32 tiles(1, 1);
        TRect part;
        return text.Render32(tiles, 1200, TRect(2000, 5000, 1000, 800), GetTextPixelLimit(1000, 800), part) &&
               GetPresentTileCount(tiles) > 0;
    });
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, int64_t{40} << 20);
}

// A whole text drawn square by square holds the pixels of the flat render
// at the seams too, edged or set in a column (turned, within a quarter of
// the flat render's values); where its ink would take more memory, or a
// square more work, than allowed, it is refused and holds nothing.
TEST(TextInfo, AWholeTextDrawnBySquaresIsTheFlatRender)
{
    ASSERT_TRUE(LoadPinnedFonts());
    const struct {
        const char* name;
        int32_t inner;
        int32_t outer;
        double turn;
        bool column;
    } cases[] = {
        {"plain", 0, 0, 0.0, false},
        {"edged", 2, 3, 0.0, false},
        {"turned", 1, 2, 0.3, false},
        {"column", 0, 2, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTextInfo text;
        AddLongLines(text, 40);
        text.m_edgePixel[0] = c.inner;
        text.m_edgePixel[1] = c.outer;
        text.m_rotRad = c.turn;
        text.m_column = c.column;
        CImage32 flat;
        text.Render32(flat, 600);
        // More than one square along the lines, and turned across them too.
        ASSERT_GT(std::max(flat.m_width, flat.m_height), 2048);
        if (c.turn != 0.0)
            ASSERT_GT(flat.m_height, 2048);
        const CImageTile32 expected(flat);

        CImageTile32 whole(1, 1);
        const int64_t work = int64_t(flat.m_width) * flat.m_height;
        ASSERT_TRUE(text.Render32Whole(whole, 600, work, GetTileMemory(expected)));
        ASSERT_EQ(flat.m_width, whole.m_width);
        ASSERT_EQ(flat.m_height, whole.m_height);
        EXPECT_EQ(GetPresentTileCount(expected), GetPresentTileCount(whole));
        // A turned text samples its rotation from each square's own corner,
        // which the flat render's fixed-point steps drift from by a fraction
        // of a pixel across the image: no pixel is more than a quarter off.
        const int32_t tolerance = c.turn != 0.0 ? 64 : 0;
        int64_t differ = 0;
        for (int32_t y = 0; y < flat.m_height; ++y)
            for (int32_t x = 0; x < flat.m_width; ++x)
                for (int32_t shift = 0; shift < 32; shift += 8)
                    differ += std::abs(int32_t(flat.GetPixel(x, y).m_v >> shift & 0xFF) -
                                       int32_t(whole.GetPixel(x, y).m_v >> shift & 0xFF)) > tolerance;
        EXPECT_EQ(0, differ);

        EXPECT_FALSE(text.Render32Whole(whole, 600, work, GetTileMemory(expected) / 2));
        EXPECT_EQ(0, GetPresentTileCount(whole));
        EXPECT_FALSE(text.Render32Whole(whole, 600, 1000, GetTileMemory(expected)));
        EXPECT_EQ(0, GetPresentTileCount(whole));
    }
}

} // namespace
} // namespace vask
