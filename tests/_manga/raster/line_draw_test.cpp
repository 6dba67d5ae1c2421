/*
 * Checks the line and rectangle drawing functions pixel by pixel on small images, and the tile
 * bookkeeping on large tiled ones. Flat-image tests usually clear to transparent, draw, and then
 * read back the set of non-zero pixels or single alpha values. Tiled tests start from a uniform
 * image without tiles and watch which tile pointers stay null and how far an edit counter moves.
 * Opacities are chosen so that a pixel blended twice, or at the wrong share, gives a different
 * value from the expected one.
 */
#include "_manga/raster/line_draw.h"

#include "_manga/image/image_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace vask {
namespace {

// Being ordered and free of duplicates, the set compares equal whatever order the pixels were
// drawn in.
typedef std::set<std::pair<int, int>> TPixelSet;

const TPixel32 kRed{0xFFFF0000u};

// On a transparent image a blend at opacity o leaves alpha o (the colour is opaque).
void ClearImage(CImage32& image)
{
    image.Fill(TPixel32{0});
}

TPixelSet Touched(const CImage32& image)
{
    // The whole pixel value is tested, so a pixel that took colour at alpha 0 would count as
    // touched too.
    TPixelSet set;
    for (int y = 0; y < image.m_height; ++y)
        for (int x = 0; x < image.m_width; ++x)
            if (image.GetPixel(x, y).m_v != 0)
                set.insert({x, y});
    return set;
}

uint32_t AlphaAt(const CImage32& image, int x, int y)
{
    return image.GetPixel(x, y).m_v >> 24;
}

// The step count comes from the truncated ends and the first pixel from the rounded start. From
// 0.6 to 2.4 the ends truncate to 0 and 2, which is two steps, and the start rounds to 1, so
// pixels 1, 2 and 3 are set. A NaN coordinate or a line wholly outside draws nothing and returns
// false.
TEST(DrawLine, PixelsFollowTheRoundedStartAndTruncatedEnds)
{
    struct TCase {
        double x0, y0, x1, y1;
        bool drawn;
        TPixelSet pixels;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {0, 0, 0, 0, true, {{0, 0}}},
        {-5, -5, -1, -1, false, {}},
        {0.6, 0, 2.4, 0, true, {{1, 0}, {2, 0}, {3, 0}}},
        // The write at x = 10 falls outside and is ignored.
        {0, 0, 20, 0, true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
        // Mostly vertical, drawn from the far end: the ends are swapped.
        {3, 4, 1, 0, true, {{1, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}}},
        {0, nan, 5, 5, false, {}},
    };
    for (const TCase& c : cases) {
        CImage32 image(10, 10);
        ClearImage(image);
        EXPECT_EQ(DrawLine(image, c.x0, c.y0, c.x1, c.y1, kRed, 255), c.drawn) << c.x0 << "," << c.y0;
        EXPECT_EQ(Touched(image), c.pixels) << c.x0 << "," << c.y0;
    }
}

// The three image classes must match in every pixel. The start (1.2, 7.7) rounds to (1, 8), in the
// last row of the 9-row image, where the alpha equals the opacity of 200.
TEST(DrawLine, DisplayImagesGetTheSamePixels)
{
    CImage32 flat(12, 9);
    CImageView view(12, 9);
    CImageViewWin32 dib(12, 9);
    ClearImage(flat);
    ClearImage(view);
    ClearImage(dib);
    DrawLine(flat, 1.2, 7.7, 10.4, 0.3, kRed, 200);
    DrawLine(view, 1.2, 7.7, 10.4, 0.3, kRed, 200);
    DrawLine(dib, 1.2, 7.7, 10.4, 0.3, kRed, 200);
    EXPECT_TRUE(view.Equals(flat));
    EXPECT_TRUE(dib.Equals(flat));
    EXPECT_EQ(AlphaAt(view, 1, 8), 200u);
}

// A null tile stands for the uniform fill value, which GetPixel still returns. Drawing the fill
// colour over it changes nothing and must create no tile, yet DrawLine returns true: the result
// tells whether the line reached the image, not whether a pixel changed.
TEST(DrawLine, TiledTargetCreatesTilesOnlyForChangingWrites)
{
    CImageTile32 tiles(300, 200);
    tiles.Fill(TPixel32{0xFF00FF00u});
    EXPECT_TRUE(DrawLine(tiles, 10, 10, 250, 10, TPixel32{0xFF00FF00u}, 255));
    for (int32_t n = 0; n < tiles.m_tileCount; ++n)
        EXPECT_EQ(tiles.m_tiles[n], nullptr);

    // Tiles are 128 pixels wide, so x = 130 to 140 lies wholly in tile 1 and tile 0 has to stay
    // null.
    const uint32_t before = tiles.m_revisions[1].m_edit;
    EXPECT_TRUE(DrawLine(tiles, 130, 5, 140, 5, kRed, 255));
    ASSERT_NE(tiles.m_tiles[1], nullptr);
    EXPECT_EQ(tiles.m_tiles[0], nullptr);
    EXPECT_EQ(tiles.GetPixel(135, 5).m_v, kRed.m_v);
    EXPECT_EQ(tiles.GetPixel(135, 6).m_v, 0xFF00FF00u);
    // Creation counts once, every one of the 11 writes once more.
    EXPECT_EQ(tiles.m_revisions[1].m_edit, before + 12);
}

// A 1-bit pixel cannot hold a partial blend, so opacity acts as a threshold: 127 leaves the bit at
// 0 and 128 sets it.
TEST(DrawLine, OneBitTilesTakeTheBitFromHalfOpacity)
{
    CImageTile1 bits(300, 200);
    EXPECT_TRUE(DrawLine(bits, 10, 10, 250, 10, TPixel1{0}, 255)); // the uniform value: no tile
    for (int32_t n = 0; n < bits.m_tileCount; ++n)
        EXPECT_EQ(bits.m_tiles[n], nullptr);
    EXPECT_TRUE(DrawLine(bits, 130, 5, 140, 5, TPixel1{1}, 127));
    EXPECT_EQ(0, bits.GetPixel(135, 5).m_v);
    // Read after the faint line, so that the tile's creation is not part of the difference checked
    // below.
    const uint32_t before = bits.m_revisions[1].m_edit;
    EXPECT_TRUE(DrawLine(bits, 130, 5, 140, 7.4, TPixel1{1}, 128));
    EXPECT_EQ(1, bits.GetPixel(130, 5).m_v);
    EXPECT_EQ(1, bits.GetPixel(140, 7).m_v);
    EXPECT_EQ(0, bits.GetPixel(140, 5).m_v);
    // The faint line created the tile; each of the 11 writes counts once.
    EXPECT_EQ(bits.m_revisions[1].m_edit, before + 11);
    EXPECT_FALSE(DrawLine(bits, -20, 5, -10, 9, TPixel1{1}, 255));
}

// A 4 by 3 outline covers columns 0 to 3 and rows 0 to 2. At opacity 128 a second blend would
// darken a corner further, so comparing with a single blend proves that the edges do not overlap.
TEST(DrawRectOutline, EachBorderPixelIsBlendedOnceFromHeightThree)
{
    CImage32 image(8, 8);
    image.Fill(TPixel32{0xFFFFFFFFu});
    DrawRectOutline(image, 0, 0, 4, 3, TPixel32{0xFF000000u}, 128);

    CImage32 once(1, 1);
    once.Fill(TPixel32{0xFFFFFFFFu});
    once.BlendPixel(0, 0, TPixel32{0xFF000000u}, 128);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool border = x < 4 && y < 3 && (x == 0 || x == 3 || y == 0 || y == 2);
            EXPECT_EQ(image.GetPixel(x, y).m_v, border ? once.GetPixel(0, 0).m_v : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// A 1 by 1 request covers columns 2 to 3 and rows 3 to 4. All four pixels are corners, and each is
// blended by two edges.
TEST(DrawRectOutline, SmallRectanglesAreTwoPixelsWithCornersBlendedTwice)
{
    CImage32 image(8, 8);
    image.Fill(TPixel32{0xFFFFFFFFu});
    DrawRectOutline(image, 2, 3, 1, 1, TPixel32{0xFF000000u}, 128);

    CImage32 twice(1, 1);
    twice.Fill(TPixel32{0xFFFFFFFFu});
    twice.BlendPixel(0, 0, TPixel32{0xFF000000u}, 128);
    twice.BlendPixel(0, 0, TPixel32{0xFF000000u}, 128);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = (x == 2 || x == 3) && (y == 3 || y == 4);
            EXPECT_EQ(image.GetPixel(x, y).m_v, inside ? twice.GetPixel(0, 0).m_v : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// The line falls half a row per column. At x = 1 the exact y is 0.5, so row 0 gets 127 and row 1
// gets 128, which add up to 255. At x = 2 the y is whole, and row 1 takes everything.
TEST(DrawLineAA, MinorFractionSplitsTheOpacityBetweenTwoPixels)
{
    CImage32 image(6, 4);
    ClearImage(image);
    EXPECT_TRUE(DrawLineAA(image, 0, 0, 255, 4, 2, 255, kRed));
    const uint32_t expected[4][6] = {
        {255, 127, 0, 0, 0, 0},
        {0, 128, 255, 127, 0, 0},
        {0, 0, 0, 128, 255, 0},
        {0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(AlphaAt(image, x, y), expected[y][x]) << x << "," << y;
    // Zero-opacity writes still happen on flat images: (0, 1) took the colour at alpha 0.
    EXPECT_EQ(image.GetPixel(0, 1).m_v, 0x00FF0000u);
}

// Each end carries its own opacity, so swapping the ends together with their opacities must give
// an identical image. Halfway along, 127.5 is cut to 127.
TEST(DrawLineAA, OpacityRampIsTheSameInBothDirections)
{
    CImage32 forward(12, 2);
    CImage32 backward(12, 2);
    ClearImage(forward);
    ClearImage(backward);
    EXPECT_TRUE(DrawLineAA(forward, 0, 0, 0, 10, 0, 255, kRed));
    EXPECT_TRUE(DrawLineAA(backward, 10, 0, 255, 0, 0, 0, kRed));
    EXPECT_EQ(AlphaAt(forward, 10, 0), 255u);
    EXPECT_EQ(AlphaAt(forward, 5, 0), 127u);
    EXPECT_EQ(AlphaAt(forward, 0, 0), 0u);
    EXPECT_EQ(AlphaAt(forward, 11, 0), 0u);
    EXPECT_TRUE(backward.Equals(forward));
}

// At y = 1 the exact x is 4.5: the lower column, 4, gets 127 and column 5 gets 128, the same split
// as for a rising line.
TEST(DrawLineAA, LinesGoingBackOnTheMinorAxisStepDownwards)
{
    // y-major with x falling from 5 to 0 over 10 rows: x = 5 - y / 2.
    CImage32 image(8, 12);
    ClearImage(image);
    EXPECT_TRUE(DrawLineAA(image, 5, 0, 255, 0, 10, 255, kRed));
    EXPECT_EQ(AlphaAt(image, 5, 0), 255u);
    EXPECT_EQ(AlphaAt(image, 4, 1), 127u);
    EXPECT_EQ(AlphaAt(image, 5, 1), 128u);
    EXPECT_EQ(AlphaAt(image, 4, 2), 255u);
    EXPECT_EQ(AlphaAt(image, 0, 10), 255u);
}

// In 16.16, 40000 is 2,621,440,000, above the signed 32-bit maximum of 2,147,483,647, and a
// wrapped value would bend the line. The tiled image keeps the test affordable, since tiles away
// from the diagonal need no storage.
TEST(DrawLineAA, LongLinesKeepTheirSlope)
{
    // The minor step of a 40000-pixel diagonal exceeds 32 bits in 16.16.
    CImageTile8 tiles(40001, 40001);
    EXPECT_TRUE(DrawLineAA(tiles, 0, 0, 255, 40000, 40000, 255, TPixel8{255}));
    EXPECT_EQ(tiles.GetPixel(20000, 20000).m_v, 255);
    EXPECT_EQ(tiles.GetPixel(40000, 40000).m_v, 255);
    EXPECT_EQ(tiles.GetPixel(20001, 20000).m_v, 0);
    EXPECT_EQ(tiles.GetPixel(20000, 20001).m_v, 0);
}

TEST(DrawLineAA, TiledTargetsSkipWritesThatCannotChangeAnAbsentTile)
{
    CImageTile8 tiles(256, 256);
    // Row 127 is the last row of tile row 0; the second pixel of every step
    // lies in tile row 1 at opacity 0.
    EXPECT_TRUE(DrawLineAA(tiles, 0, 127, 255, 255, 127, 255, TPixel8{200}));
    EXPECT_NE(tiles.m_tiles[0], nullptr);
    EXPECT_NE(tiles.m_tiles[1], nullptr);
    EXPECT_EQ(tiles.m_tiles[2], nullptr);
    EXPECT_EQ(tiles.m_tiles[3], nullptr);
    EXPECT_EQ(tiles.GetPixel(200, 127).m_v, 200);

    // The slope gives fractional opacities here, but blending red into uniform red leaves the
    // value as it was, so no tile may appear.
    CImageTile32 filled(256, 256);
    filled.Fill(kRed);
    EXPECT_TRUE(DrawLineAA(filled, 0, 10.5, 255, 255, 200.5, 255, kRed));
    for (int32_t n = 0; n < filled.m_tileCount; ++n)
        EXPECT_EQ(filled.m_tiles[n], nullptr);
}

// An infinite end is rejected like a line beyond the edge, and neither call may leave a pixel
// behind.
TEST(DrawLineAA, ReturnsFalseWhenWhollyOutside)
{
    CImage32 image(10, 10);
    ClearImage(image);
    EXPECT_FALSE(DrawLineAA(image, 11, 0, 255, 20, 9, 255, kRed));
    EXPECT_FALSE(DrawLineAA(image, 0, 0, 255, std::numeric_limits<double>::infinity(), 9, 255, kRed));
    EXPECT_TRUE(Touched(image).empty());
}

} // namespace
} // namespace vask
