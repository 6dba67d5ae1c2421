// The traditional pattern generators: tile sizes, the shapes' places and
// the exact edges of the rectangle patterns.
#include "_manga/kernel/pattern_generators.h"

#include "_manga/image/image.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// The three colour channels differ, so swapped channels would show up in the comparisons.
const uint32_t kInk = 0xFF203040u;
const uint32_t kPaper = 0xFFFFFFFFu;

// The generator decides the tile's dimensions, so an empty image is passed in. The default
// background is opaque; tests that look at edge coverage pass 0 instead.
CImage32 Draw(int32_t index, int32_t size, uint32_t background = kPaper, bool antiAlias = true, int32_t dot = 30)
{
    CImage32 tile;
    EXPECT_TRUE(DrawWagaraPattern(index, tile, size, kInk, background, dot, antiAlias));
    return tile;
}

uint32_t At(const CImage32& tile, int32_t x, int32_t y)
{
    return tile.GetPixel(x, y).m_v;
}

TEST(PatternGenerators, TileSizesAtSize40)
{
    // Rows follow the pattern index and hold width, then height. If the count grows without a new
    // row here, the missing entry is zero and the size check fails.
    const int32_t sizes[kWagaraPatternCount][2] = {
        {80, 40}, {80, 40}, {40, 40}, {40, 40}, {80, 80},   {88, 120}, {88, 160}, {40, 69}, {80, 80}, {40, 40},
        {40, 40}, {68, 120}, {80, 80}, {138, 80}, {40, 100}, {40, 40},  {87, 100}, {40, 40}, {40, 40}};
    for (int32_t i = 0; i < kWagaraPatternCount; ++i) {
        const CImage32 tile = Draw(i, 40);
        EXPECT_EQ(sizes[i][0], tile.m_width) << i;
        EXPECT_EQ(sizes[i][1], tile.m_height) << i;
    }
    CImage32 tile;
    // The count itself is the first index out of range and is refused.
    EXPECT_FALSE(DrawWagaraPattern(kWagaraPatternCount, tile, 40, kInk, kPaper, 30, true));
}

// 41 / 2 truncates to 20, the same half as for size 40, so the dimensions equal those in the table
// above.
TEST(PatternGenerators, ArrowsOfSize41UseHalfTheSize)
{
    EXPECT_EQ(88, Draw(5, 41).m_width);
    EXPECT_EQ(120, Draw(5, 41).m_height);
    EXPECT_EQ(160, Draw(6, 41).m_height);
}

TEST(PatternGenerators, TransparentBackgroundLeavesAlphaZeroOutsideTheShapes)
{
    for (int32_t i = 0; i < kWagaraPatternCount; ++i) {
        const CImage32 tile = Draw(i, 40, 0);
        int32_t inked = 0;
        int32_t partial = 0;
        for (int32_t y = 0; y < tile.m_height; ++y)
            for (int32_t x = 0; x < tile.m_width; ++x) {
                const uint32_t v = At(tile, x, y);
                if (v == 0)
                    continue;
                // Edge pixels carry coverage in alpha only. Their colour must be the pure ink,
                // because mixing it with the transparent black would leave dark fringes.
                ASSERT_EQ(kInk & 0xFFFFFFu, v & 0xFFFFFFu) << i << " at " << x << ", " << y;
                ++inked;
                partial += (v >> 24) != 0xFF;
            }
        EXPECT_GT(inked, 0) << i;
        EXPECT_LT(inked, tile.m_width * tile.m_height) << i;
        if (i != 4 && i != 12 && i != 17 && i != 18) { // rectangles on whole pixels at size 40
            EXPECT_GT(partial, 0) << i; // anti-aliased edges
        }
    }
}

TEST(PatternGenerators, SeigaihaFansSitOnTheirCentres)
{
    const CImage32 tile = Draw(0, 40);
    // Innermost disc of each fan: background; the ring around it: ink.
    struct TPoint {
        int32_t x, y;
        uint32_t v;
    };
    // The points at x = 0 and x = 79 belong to one fan cut by the tile's sides; they must agree
    // for the tile to repeat without a seam.
    for (const TPoint& p : {TPoint{40, 18, kPaper}, TPoint{40, 10, kInk}, TPoint{0, 39, kPaper},
                            TPoint{0, 30, kInk}, TPoint{79, 39, kPaper}, TPoint{79, 30, kInk}})
        EXPECT_EQ(p.v, At(tile, p.x, p.y)) << p.x << ", " << p.y;
}

TEST(PatternGenerators, SippouInksOnlyTheLenses)
{
    const CImage32 tile = Draw(2, 40);
    // The two points mirror each other, 39 - 10 = 29, and each lies in a lens on the diagonal.
    EXPECT_EQ(kInk, At(tile, 10, 10));
    EXPECT_EQ(kInk, At(tile, 29, 29));
    EXPECT_EQ(kPaper, At(tile, 0, 0));
    EXPECT_EQ(kPaper, At(tile, 20, 20));
}

TEST(PatternGenerators, PolkaDotRadiusFollowsTheDotSize)
{
    // The radius is size * dot / 200, so dot 10 gives 2. Dot 3 would give 0.6 and is raised to 1;
    // dots above 100 stop at half the size, which is 20.
    EXPECT_DOUBLE_EQ(1.0, PolkaDotRadius(40, 3));
    EXPECT_DOUBLE_EQ(1.0, PolkaDotRadius(40, 5));
    EXPECT_DOUBLE_EQ(2.0, PolkaDotRadius(40, 10));
    EXPECT_DOUBLE_EQ(20.0, PolkaDotRadius(40, 100));
    EXPECT_DOUBLE_EQ(20.0, PolkaDotRadius(40, 150));
    const CImage32 big = Draw(9, 40, kPaper, true, 150);
    EXPECT_EQ(kInk, At(big, 20, 1));  // corner dots meet at the edge's middle
    EXPECT_EQ(kInk, At(big, 10, 10)); // the centre dot overlaps them
    const CImage32 small = Draw(9, 40, kPaper, true, 3);
    EXPECT_EQ(kPaper, At(small, 22, 20));
    // At a radius of 1 the centre pixel may be covered only in part, so the test asks for some ink
    // rather than the full colour.
    EXPECT_NE(kPaper, At(small, 20, 20));
}

TEST(PatternGenerators, SankiKuzushiUsesPolygonsOnlyForAntiAliasedSizesOffTheEighths)
{
    struct TRow {
        int32_t size;
        bool antiAlias;
        bool partialEdge;
    };
    // At 41 the edge lies at 2.56, so pixel 2 is partly covered when anti-aliased. At 40 it would
    // lie at 2.5, but multiples of 8 are drawn as whole-pixel rectangles and show no partial
    // alpha.
    for (const TRow& row : {TRow{41, true, true}, TRow{41, false, false}, TRow{40, true, false}}) {
        const CImage32 tile = Draw(4, row.size, 0, row.antiAlias);
        // The first horizontal bar's left edge: x = size / 16.
        const uint32_t alpha = At(tile, 2, 3) >> 24;
        EXPECT_EQ(row.partialEdge, alpha != 0 && alpha != 0xFF) << row.size << " " << row.antiAlias;
        EXPECT_EQ(0xFFu, At(tile, 5, 3) >> 24) << row.size;
    }
}

TEST(PatternGenerators, CheckerAndStripeEdgesAreExactPixels)
{
    // The 80 by 80 tile consists of four squares of 40, with ink on the diagonal. The four points
    // surround the corner where they meet.
    const CImage32 checker = Draw(12, 40);
    EXPECT_EQ(kInk, At(checker, 39, 39));
    EXPECT_EQ(kPaper, At(checker, 40, 39));
    EXPECT_EQ(kPaper, At(checker, 39, 40));
    EXPECT_EQ(kInk, At(checker, 40, 40));
    // An odd size is split as 41 / 2 = 20 pixels of ink and 21 of paper, so the spare column or
    // row goes to the background.
    const CImage32 vertical = Draw(17, 41);
    EXPECT_EQ(kInk, At(vertical, 19, 40));
    EXPECT_EQ(kPaper, At(vertical, 20, 0));
    const CImage32 horizontal = Draw(18, 41);
    EXPECT_EQ(kInk, At(horizontal, 40, 19));
    EXPECT_EQ(kPaper, At(horizontal, 0, 20));
}

} // namespace
} // namespace vask
