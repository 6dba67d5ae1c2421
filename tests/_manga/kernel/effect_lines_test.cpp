// The comic effect-line generators: line counts (read from the random
// numbers they draw), clipping against the full draw, degenerate lengths,
// counts and widths, the selection area and the layer offset.
#include "_manga/core/maths.h"
#include "_manga/kernel/effect_lines.h"
#include "_manga/image/image_tile.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vask {
namespace {

// Tests pass a local copy, because the draw calls take the area by reference and can change it, as
// the selection test shows.
const TRect kArea(0, 0, 1000, 1000);

// The random numbers a draw consumed: where the four numbers after it
// first appear in the sequence of the seed.
template <class TDraw>
int32_t CountRandomDraws(TDraw draw)
{
    // After draw() the next four numbers mark where the generator stands. Replaying the seed until
    // the same four appear in a row gives the count: if 666 were consumed, they fill entries 666
    // to 669, the match comes at n = 669 and n - 3 = 666. Four are used because a single value may
    // recur earlier. The result is -1 when no match is found.
    SRand(7);
    draw();
    int next[4];
    for (int& n : next)
        n = Rand();
    SRand(7);
    std::vector<int> sequence;
    for (int32_t n = 0; n < 4000000; ++n) {
        sequence.push_back(Rand());
        if (n >= 3 && std::equal(next, next + 4, sequence.end() - 4))
            return n - 3;
    }
    return -1;
}

TEST(EffectLinesTest, LineCountsOfTheThreeKinds)
{
    CImageTile8 image(1000, 1000);
    CLineConcent concent;
    CLineRyusen ryusen;
    CLineUrchin urchin;
    TRect area = kArea;
    // The first two kinds draw three numbers per line and the third draws four, so the factors
    // separate numbers per line from the line count. The image is shared, as only the consumed
    // numbers matter here.
    EXPECT_EQ(3 * 222, CountRandomDraws([&] { concent.Draw8(&image, area, 1.0, 500, 500, 255); }));
    EXPECT_EQ(3 * 70, CountRandomDraws([&] { ryusen.Draw8(&image, area, 1.0, 255); }));
    EXPECT_EQ(4 * 222, CountRandomDraws([&] { urchin.Draw8(&image, area, 1.0, 500, 500, 255); }));
}

TEST(EffectLinesTest, ACountOfZeroDrawsOneLine)
{
    CImageTile8 image(1000, 1000);
    CLineConcent concent;
    // The density is so small that the line count falls to zero, yet one line with its three
    // numbers must still be drawn.
    concent.m_density = 1e-9;
    TRect area = kArea;
    EXPECT_EQ(3, CountRandomDraws([&] { concent.Draw8(&image, area, 1.0, 500, 500, 255); }));
    EXPECT_GT(CountNonZeroPixels(image), 0);
}

TEST(EffectLinesTest, WidthZeroEndsWithTheCountHeld)
{
    CImageTile8 image(20, 20);
    CLineConcent concent;
    concent.m_width = 0.0;
    TRect area(0, 0, 4, 4);
    // The count stops at 1 << 20 = 1048576 lines, which consume 3145728 numbers. That fits the
    // search limit of 4000000 in CountRandomDraws; a higher cap would need a higher limit there,
    // or the helper returns -1.
    EXPECT_EQ(3 * (1 << 20), CountRandomDraws([&] { concent.Draw8(&image, area, 1.0, 2, 2, 255); }));
}

// Every pixel of the rectangle equal in both images.
bool SameInside(const CImageTile8& a, const CImageTile8& b, const TRect& r)
{
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

TEST(EffectLinesTest, AClippedDrawMatchesTheFullOneInsideTheClip)
{
    const TRect clip(600, 100, 200, 150);
    const TRect inner(620, 120, 160, 110); // a line width inside the clip
    for (int kind = 0; kind < 3; ++kind) {
        CImageTile8 full(1000, 1000);
        CImageTile8 clipped(1000, 1000);
        for (CImageTile8* image : {&full, &clipped}) {
            // Both images start from the same seed, so they can match only if clipping leaves the
            // sequence of random numbers unchanged, even for lines outside the clip.
            SRand(42);
            TRect area = kArea;
            // The default rectangle stands for no clipping.
            const TRect c = image == &clipped ? clip : TRect();
            if (kind == 0) {
                CLineConcent g;
                g.m_clip = c;
                g.Draw8(image, area, 1.0, 400, 600, 255);
            } else if (kind == 1) {
                CLineRyusen g;
                g.m_clip = c;
                g.m_angle = 0.3;
                g.Draw8(image, area, 1.0, 255);
            } else {
                CLineUrchin g;
                g.m_clip = c;
                g.Draw8(image, area, 1.0, 500, 500, 255);
            }
        }
        EXPECT_GT(CountNonZeroPixels(clipped), 0) << kind;
        EXPECT_LT(CountNonZeroPixels(clipped), CountNonZeroPixels(full)) << kind;
        EXPECT_TRUE(SameInside(full, clipped, inner)) << kind;
    }
}

TEST(EffectLinesTest, ConcentrationLengthOneMeetsAtTheCentreLengthZeroShowsNothing)
{
    for (double length : {1.0, 0.0}) {
        CImageTile8 image(1000, 1000);
        CLineConcent g;
        g.m_length = length;
        // Without random variation the length is exact, so 1.0 must reach the centre pixel and 0.0
        // must leave the image empty.
        g.m_lengthRandom = 0.0;
        TRect area = kArea;
        SRand(1);
        g.Draw8(&image, area, 1.0, 500, 500, 255);
        if (length == 1.0)
            EXPECT_GT(image.GetPixel(500, 500).m_v, 0);
        else
            EXPECT_EQ(0, CountNonZeroPixels(image));
    }
}

TEST(EffectLinesTest, ASelectionSetsTheAreaAndAnOffsetKeepsTheDocumentPosition)
{
    CImageTile8 mask(1000, 1000);
    mask.FillRect(200, 300, 100, 50, TPixel8{255});
    CImageTile8 image(1000, 1000);
    CLineRyusen g;
    g.m_mask = &mask;
    TRect area = kArea;
    SRand(3);
    g.Draw8(&image, area, 1.0, 255);
    // The draw writes the bounds of the selection back into area, and the second draw below starts
    // from that rectangle.
    EXPECT_EQ(TRect(200, 300, 100, 50), area);
    // Centred on the selection, reaching its corner radius (56) plus a width.
    const TRect bounds = image.GetContentBounds();
    EXPECT_GT(bounds.w, 40);
    // The centre is (250, 325), and the distance to a corner is the root of 50 * 50 + 25 * 25,
    // about 56. Adding 10 for the width gives 66.
    EXPECT_GE(bounds.x, 250 - 66);
    EXPECT_GE(bounds.y, 325 - 66);
    EXPECT_LE(bounds.x + bounds.w, 250 + 66);
    EXPECT_LE(bounds.y + bounds.h, 325 + 66);

    CImageTile8 moved(1000, 1000);
    CLineRyusen h;
    h.m_mask = &mask;
    h.m_ofsX = 100;
    h.m_ofsY = -50;
    // The same seed is needed again, so that only the offset differs between the two images.
    SRand(3);
    h.Draw8(&moved, area, 1.0, 255);
    for (int32_t y = 300; y < 350; y += 7)
        for (int32_t x = 200; x < 300; x += 7)
            EXPECT_EQ(image.GetPixel(x, y).m_v, moved.GetPixel(x - 100, y + 50).m_v);
}

TEST(EffectLinesTest, UrchinSpindlesAtEitherEndKeepAFullWidthStretch)
{
    for (double fadePos : {0.0, 1.0}) {
        CImageTile8 image(400, 400);
        CLineUrchin g;
        g.m_density = 1e-9; // one line, along +x at angle 0 + jitter
        g.m_densityRandom = 0.0;
        g.m_lengthRandom = 0.0;
        g.m_length = 1.0;
        g.m_fadePos = fadePos;
        TRect area(0, 0, 400, 400);
        SRand(5);
        g.Draw8(&image, area, 1.0, 200, 200, 255);
        // The line runs from (400, 200) inwards to (200, 200), 200 long:
        // its stretch of full width (10 above and below) is 10 long.
        const int32_t x = fadePos == 0.0 ? 393 : 207;
        // Column 393 is 7 pixels from the outer end and 207 is 7 from the inner end, both within
        // the stretch of 10. Rows 192 and 208 stay 2 pixels inside the half width of 10, which
        // leaves room for the slight tilt.
        EXPECT_EQ(255, image.GetPixel(x, 200 - 8).m_v) << fadePos;
        EXPECT_EQ(255, image.GetPixel(x, 200 + 8).m_v) << fadePos;
    }
}

TEST(EffectLinesTest, EveryTargetIsDrawn)
{
    for (bool lineMode : {false, true}) {
        CImageTile64 image64(200, 200);
        image64.Fill(TPixel64{0, 0, 0, 0});
        CImageTile32 image32(200, 200);
        CImageTile1 image1(200, 200);
        CLineConcent g;
        g.m_lineMode = lineMode;
        TRect area(0, 0, 200, 200);
        // The extra targets are pointers held by the generator, so the images must outlive the
        // draw. One Draw1 call has to paint the 1-bit image and both of these, each in its own
        // colour.
        g.m_target64 = &image64;
        g.m_color64 = TPixel64{0, 0, 0, 0xFFFF};
        g.m_target32 = &image32;
        g.m_color32 = TPixel32{0xFF000000u};
        g.Draw1(&image1, area, 1.0, 100, 100, 1);
        EXPECT_GT(CountPresentTiles(image1), 0);
        EXPECT_GT(CountPresentTiles(image32), 0);
        EXPECT_GT(CountPresentTiles(image64), 0);
    }
}

} // namespace
} // namespace vask
