/*
 * Runs the flood fills on generated images and compares their masks with a plain breadth-first
 * fill, then pins single rules down with small hand-made cases. ExpectFillsLikeReference paints a
 * random image, fills a fresh mask for each case and gives ReferenceFill the same seed and limit;
 * CountMismatches compares the two results. The mask has to start empty, because a non-zero mask
 * pixel counts as already filled. The tolerance rules have a table test of their own, since the
 * 32-bit and 64-bit references call those same rule functions. The last tests fill over the
 * composite of a document.
 */
#include "_manga/edit/seed_fill.h"

#include "_manga/edit/row_cache8.h"
#include "_manga/edit/seed_queue.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace {

using namespace vask;

// 4-connected breadth-first fill from the seed over the pixels that match the
// seed pixel, kept within the limit's rows and columns.
template <class TTile, class TMatch>
std::vector<uint8_t> ReferenceFill(const TTile& image, int32_t sx, int32_t sy, const TRect* limit, TMatch match)
{
    const int32_t w = image.m_width;
    const int32_t h = image.m_height;
    // The cast comes before the multiplication so that the product is formed in size_t, here and
    // in the index expressions below.
    std::vector<uint8_t> filled(static_cast<size_t>(w) * h, 0);
    auto inside = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        return limit == nullptr || limit->Contains(x, y);
    };
    // Neighbours are compared with this one pixel, not with the pixel they were reached from, so a
    // gradient cannot creep: with tolerance 1 and a seed of 10, an 11 joins but a 12 next to it
    // does not.
    const auto seed = image.GetPixel(sx, sy);
    std::deque<std::pair<int32_t, int32_t>> queue{{sx, sy}};
    // The seed is marked without a test against the limit, so callers must pass a seed inside both
    // the image and the limit.
    filled[static_cast<size_t>(sy) * w + sx] = 1;
    while (!queue.empty()) {
        const auto p = queue.front();
        queue.pop_front();
        const int32_t dx[4] = {1, -1, 0, 0};
        const int32_t dy[4] = {0, 0, 1, -1};
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t x = p.first + dx[i];
            const int32_t y = p.second + dy[i];
            // The order of the tests matters: inside has to pass before x and y may be used as an
            // index or handed to GetPixel.
            if (!inside(x, y) || filled[static_cast<size_t>(y) * w + x] != 0 || !match(seed, image.GetPixel(x, y)))
                continue;
            // Marking on push, not on pop, lets a pixel enter the queue once only, which bounds
            // the queue and ends the loop.
            filled[static_cast<size_t>(y) * w + x] = 1;
            queue.push_back({x, y});
        }
    }
    return filled;
}

// Mask pixels that differ from the reference (255 where it is set, else 0).
int32_t CountMismatches(const CImageTile8& mask, const std::vector<uint8_t>& reference)
{
    int32_t bad = 0;
    for (int32_t y = 0; y < mask.m_height; ++y)
        for (int32_t x = 0; x < mask.m_width; ++x)
            bad += mask.GetPixel(x, y).m_v != (reference[static_cast<size_t>(y) * mask.m_width + x] ? 255 : 0);
    return bad;
}

// A random image over a small palette, index 0 more likely, with one absent
// tile of palette value 0 and one of palette value 1.
template <class TTile>
void PaintRandom(TTile& image, const std::vector<typename TTile::TPixel>& palette, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Draws 0 to size + 2, and the three values past the palette fall back to index 0. With four
    // colours index 0 gets 4 of 7 draws, which makes connected areas large enough for a fill to
    // travel.
    std::uniform_int_distribution<int32_t> pick(0, static_cast<int32_t>(palette.size()) + 2);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x) {
            const int32_t i = pick(rng);
            image.SetPixel(x, y, palette[i < static_cast<int32_t>(palette.size()) ? i : 0]);
        }
    // Both tile calls come after the pixel loop, which would otherwise paint over them. The second
    // one needs a palette of at least two entries.
    image.ClearTile(1, 0);
    image.FillTile(0, 1, palette[1]);
}

// One seed and tolerance; limited selects whether the fill is held to the limit rectangle of
// ExpectFillsLikeReference.
struct TFillCase {
    int32_t x;
    int32_t y;
    int32_t tolerance;
    bool limited;
};

// The two limited seeds lie inside that rectangle, columns 20..219 and rows 25..204, as
// ReferenceFill requires.
const TFillCase kFillCases[] = {
    {0, 0, 0, false},   {5, 7, 1, false},   {130, 3, 2, false},  {200, 150, 5, false},
    {64, 200, 10, false}, {140, 40, 255, false}, {30, 130, 1, true}, {150, 100, 3, true},
};

template <class TTile, class TMatch>
void ExpectFillsLikeReference(const std::vector<typename TTile::TPixel>& palette, TMatch match)
{
    // One image serves all the cases of a depth. The generator seed is fixed at 7, so a failing
    // case fails again on the next run.
    TTile image(300, 260);
    PaintRandom(image, palette, 7);
    const TRect limit(20, 25, 200, 180);
    for (const TFillCase& c : kFillCases) {
        // A mask left over from the case before would hold filled pixels that block or shorten
        // this fill.
        CImageTile8 mask(300, 260);
        TFillResult result;
        const TRect* rect = c.limited ? &limit : nullptr;
        ASSERT_TRUE(SeedFillMask(image, mask, c.x, c.y, 255, c.tolerance, rect, result));
        // Binds the tolerance of the case, since ReferenceFill calls its match with the seed and
        // the pixel alone.
        auto matchAt = [&](typename TTile::TPixel s, typename TTile::TPixel v) { return match(s, v, c.tolerance); };
        const std::vector<uint8_t> reference = ReferenceFill(image, c.x, c.y, rect, matchAt);
        EXPECT_EQ(0, CountMismatches(mask, reference)) << c.x << "," << c.y << " t " << c.tolerance;
        // The count must equal the pixels set in the mask, so a run that is visited twice may not
        // be counted twice.
        EXPECT_EQ(CountNonZeroPixels(mask), result.count) << c.x << "," << c.y << " t " << c.tolerance;
    }
}

TEST(SeedFillMask, EveryDepthEqualsBreadthFirstReference)
{
    // One-bit pixels ignore the tolerance: only equal values join.
    ExpectFillsLikeReference<CImageTile1>({TPixel1{0}, TPixel1{1}},
                                          [](TPixel1 s, TPixel1 v, int32_t) { return s.m_v == v.m_v; });
    ExpectFillsLikeReference<CImageTile8>({TPixel8{10}, TPixel8{11}, TPixel8{13}, TPixel8{200}},
                                          [](TPixel8 s, TPixel8 v, int32_t t) { return std::abs(s.m_v - v.m_v) <= t; });
    // A tolerance step is 256 levels at this depth. From a seed of 0, tolerance 10 reaches 2560
    // but not 2561, which is why both values are in the palette.
    ExpectFillsLikeReference<CImageTile16>(
        {TPixel16{0}, TPixel16{2560}, TPixel16{2561}, TPixel16{900}},
        [](TPixel16 s, TPixel16 v, int32_t t) { return std::abs(s.m_v - v.m_v) <= t * 256; });
    // The rule function takes the pixel first and the seed second. This compares how the fill
    // travels; whether the rule itself is right is settled by the ColourRules test.
    ExpectFillsLikeReference<CImageTile32>(
        {TPixel32{0}, TPixel32{0xFF102030}, TPixel32{0xFF112131}, TPixel32{0x00FFFFFF}, TPixel32{0xFFFFFFFF},
         TPixel32{0x80FFFFFF}},
        [](TPixel32 s, TPixel32 v, int32_t t) { return IsBeyondTolerance32(v.m_v, s.m_v, t) == 0; });
    ExpectFillsLikeReference<CImageTile64>(
        {TPixel64{0, 0, 0, 0}, TPixel64{1000, 2000, 3000, 0xFFFF}, TPixel64{1200, 2200, 3200, 0xFFFF},
         TPixel64{0xFFFF, 0xFFFF, 0xFFFF, 0}, TPixel64{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
        [](TPixel64 s, TPixel64 v, int32_t t) { return !IsBeyondTolerance64(PixelBits64(v), PixelBits64(s), t); });
}

// Exact matches pass long runs several pixels at a time: sparse obstacles
// at every alignment, on present tiles, must stop them where a pixel-by-pixel
// fill stops.
template <class TTile>
void ExpectExactFillsLikeReference(typename TTile::TPixel background, typename TTile::TPixel obstacle,
                                   int32_t maxExactTolerance)
{
    TTile image(300, 260);
    // In row y the first condition blocks one pixel in 23 and moves with the row: x = 8, 31, 54 in
    // row 1 and x = 16, 39, 62 in row 2. Every fifth row is a wall that can be open only where x
    // is a multiple of 41, so the fill has to find the gaps.
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, (x * 7 + y * 13) % 23 == 0 || (y % 5 == 0 && x % 41 != 0) ? obstacle : background);
    // Compares the bytes of the whole pixel, so one lambda serves single-value and four-channel
    // pixels and lets no tolerance in.
    const auto same = [](typename TTile::TPixel s, typename TTile::TPixel v) {
        return std::memcmp(&s, &v, sizeof s) == 0;
    };
    for (const auto& seed : {std::make_pair(1, 1), std::make_pair(299, 258), std::make_pair(150, 129)}) {
        for (int32_t tolerance = 0; tolerance <= maxExactTolerance; ++tolerance) {
            // From an obstacle the fill would follow the obstacles instead of the background. Seed
            // (1, 1) is background: 7 + 13 = 20 is no multiple of 23, and row 1 is no multiple of
            // 5.
            if (!same(image.GetPixel(seed.first, seed.second), background))
                continue;
            CImageTile8 mask(300, 260);
            TFillResult result;
            SeedFillMask(image, mask, seed.first, seed.second, 255, tolerance, nullptr, result);
            const std::vector<uint8_t> reference = ReferenceFill(image, seed.first, seed.second, nullptr, same);
            EXPECT_EQ(0, CountMismatches(mask, reference)) << seed.first << "," << seed.second << " t " << tolerance;
        }
    }
}

TEST(SeedFillMask, ExactFillsStopAtEveryObstacle)
{
    // The last argument is the highest tolerance that still means equal pixels. It is 0 for 8 and
    // 16 bits, where tolerance 1 would already let 41 join 40 and 4001 join 4000, and 1 for the
    // colour depths.
    ExpectExactFillsLikeReference<CImageTile8>(TPixel8{40}, TPixel8{41}, 0);
    ExpectExactFillsLikeReference<CImageTile16>(TPixel16{4000}, TPixel16{4001}, 0);
    ExpectExactFillsLikeReference<CImageTile32>(TPixel32{0xFF102030}, TPixel32{0xFF102031}, 1);
    ExpectExactFillsLikeReference<CImageTile64>(TPixel64{1, 2, 3, 0xFFFF}, TPixel64{1, 2, 3, 0xFFFE}, 1);
}

TEST(SeedFillTolerance, ColourRules)
{
    // Tolerances 0 and 1 compare the raw pixels. From 2 on, the alpha difference is held against
    // the tolerance and the summed difference of the three colours, laid over white, against three
    // times the tolerance. In the fourth row the sum is 1 against 6, so the pixel is within.
    const struct {
        uint32_t pixel;
        uint32_t seed;
        int32_t tolerance;
        int32_t beyond;
    } cases[] = {
        {0xFF102030, 0xFF102030, 0, 0},  // equal colours always match
        {0xFF102031, 0xFF102030, 1, 1},  // tolerance 1: any difference is beyond
        {0x81FFFFFF, 0x80FFFFFF, 1, 1},  // alpha included
        {0xFF102031, 0xFF102030, 2, 0},
        {0xFF000000, 0xFF030303, 2, 1},  // colour sum 9 > 6
        {0xFF000000, 0xFF020202, 2, 0},  // colour sum 6
        {0x00123456, 0x00654321, 2, 0},  // two transparent colours both count as white
        {0x00000000, 0xFFFFFFFF, 255, 0},
        {0x00000000, 0xFFFFFFFF, 254, 1},  // alpha difference 255 first
        {0x80FFFFFF, 0xFFFFFFFF, 127, 0},  // half-white on white is white
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.beyond, IsBeyondTolerance32(c.pixel, c.seed, c.tolerance)) << std::hex << c.pixel;

    // All four 16-bit channels at 65535. Against 0 the colours do not count, as a fully
    // transparent pixel reads as white, so the alpha difference alone decides.
    const uint64_t white = ~0ull;
    // Alpha 65535 apart: within 256 x 256, beyond 256 x 255.
    EXPECT_FALSE(IsBeyondTolerance64(0, white, 256));
    EXPECT_TRUE(IsBeyondTolerance64(0, white, 255));
    // One level off in the lowest channel: tolerance 1 still asks for equal bits, while tolerance
    // 2 lets the difference pass.
    EXPECT_TRUE(IsBeyondTolerance64(white - 1, white, 1));
    EXPECT_FALSE(IsBeyondTolerance64(white - 1, white, 2));
    // Colour sum 3 x 1536 against 768 x 6.
    const uint64_t grey = 0xFFFF000000000000ull | (1536ull << 32) | (1536ull << 16) | 1536ull;
    // The sum 4608 equals 768 x 6, and an equal sum is still within; at tolerance 5 the bound is
    // 3840 and the pixel is beyond.
    EXPECT_FALSE(IsBeyondTolerance64(grey, 0xFFFF000000000000ull, 6));
    EXPECT_TRUE(IsBeyondTolerance64(grey, 0xFFFF000000000000ull, 5));
}

// Two pixels side by side: does the second join the first's fill?
template <class TTile>
bool Joins(typename TTile::TPixel seed, typename TTile::TPixel other, int32_t tolerance)
{
    TTile image(2, 1);
    image.SetPixel(0, 0, seed);
    image.SetPixel(1, 0, other);
    CImageTile8 mask(2, 1);
    TFillResult result;
    // The seed is pixel 0, so pixel 1 can become 255 only when the fill steps across the one
    // border between them.
    SeedFillMask(image, mask, 0, 0, 255, tolerance, nullptr, result);
    return mask.GetPixel(1, 0).m_v == 255;
}

TEST(SeedFillMask, ToleranceByDepth)
{
    // For the colour depths tolerance 1 behaves like 0: a single level in one colour or in alpha
    // keeps the pixels apart, even when both are half transparent.
    for (int32_t t : {0, 1}) {
        EXPECT_FALSE(Joins<CImageTile32>(TPixel32{0xFF102030}, TPixel32{0xFF102031}, t));
        EXPECT_FALSE(Joins<CImageTile32>(TPixel32{0x80102030}, TPixel32{0x81102030}, t));
        EXPECT_TRUE(Joins<CImageTile32>(TPixel32{0x80102030}, TPixel32{0x80102030}, t));
        EXPECT_FALSE(Joins<CImageTile64>(TPixel64{1, 2, 3, 4}, TPixel64{1, 2, 3, 5}, t));
        EXPECT_FALSE(Joins<CImageTile64>(TPixel64{1, 2, 3, 4}, TPixel64{1, 2, 4, 4}, t));
    }
    // For 8 bits tolerance 1 is a real step, unlike for the colour depths above.
    EXPECT_TRUE(Joins<CImageTile8>(TPixel8{100}, TPixel8{101}, 1));
    EXPECT_FALSE(Joins<CImageTile8>(TPixel8{100}, TPixel8{102}, 1));
    // Both pixels are fully transparent and differ only in hidden colour. Tolerance 2 treats them
    // as the same white; tolerance 1 compares the bits and keeps them apart.
    EXPECT_TRUE(Joins<CImageTile32>(TPixel32{0x00FF0000}, TPixel32{0x000000FF}, 2));
    EXPECT_FALSE(Joins<CImageTile32>(TPixel32{0x00FF0000}, TPixel32{0x000000FF}, 1));
    EXPECT_TRUE(Joins<CImageTile32>(TPixel32{0xFFFFFFFF}, TPixel32{0}, 255));
    EXPECT_FALSE(Joins<CImageTile32>(TPixel32{0xFFFFFFFF}, TPixel32{0}, 254));
    // Ten steps of 256 make 2560, so 1000 reaches 3560 and no further.
    EXPECT_TRUE(Joins<CImageTile16>(TPixel16{1000}, TPixel16{3560}, 10));
    EXPECT_FALSE(Joins<CImageTile16>(TPixel16{1000}, TPixel16{3561}, 10));
    EXPECT_TRUE(Joins<CImageTile1>(TPixel1{1}, TPixel1{1}, 0));
    EXPECT_FALSE(Joins<CImageTile1>(TPixel1{1}, TPixel1{0}, 255));
}

TEST(SeedFillMask, LimitRectangleKeepsRowsAndSetsNoEdge)
{
    CImageTile32 image(300, 200);
    image.Fill(TPixel32{0xFF808080});
    CImageTile8 mask(300, 200);
    TFillResult result;
    // Columns 10..159 and rows 20..49. The fill is stopped by the limit and not by the image
    // border, so edge stays 0 although the region is cut off on all sides.
    const TRect limit(10, 20, 150, 30);
    ASSERT_TRUE(SeedFillMask(image, mask, 50, 25, 255, 0, &limit, result));
    EXPECT_EQ(0, result.edge);
    EXPECT_EQ(150 * 30, result.count);
    EXPECT_EQ(150 * 30, CountNonZeroPixels(mask));
    EXPECT_EQ(255, mask.GetPixel(10, 20).m_v);
    EXPECT_EQ(255, mask.GetPixel(159, 49).m_v);
    EXPECT_EQ(0, mask.GetPixel(50, 50).m_v);  // row y + h stays unfilled
    EXPECT_EQ(0, mask.GetPixel(50, 19).m_v);
    EXPECT_EQ(0, mask.GetPixel(160, 30).m_v);

    // A limit reaching the image's left border: the region touches it.
    const TRect leftLimit(-5, 20, 100, 30);
    // The second limit spans columns -5..94, so its negative part is cut away and the fill does
    // reach column 0. A fresh mask is needed, as the first one already has the seed filled.
    CImageTile8 leftMask(300, 200);
    TFillResult leftResult;
    SeedFillMask(image, leftMask, 50, 25, 255, 0, &leftLimit, leftResult);
    EXPECT_EQ(1, leftResult.edge);
}

TEST(SeedFillMask, UniformImageFillsEverythingAndTouchesTheEdge)
{
    CImageTile8 image(260, 140);
    image.Fill(TPixel8{7});
    CImageTile8 mask(260, 140);
    TFillResult result;
    // With a single colour and no limit, nothing but the image border ends the fill: edge becomes
    // 1 and each pixel is counted once.
    ASSERT_TRUE(SeedFillMask(image, mask, 200, 70, 255, 0, nullptr, result));
    EXPECT_EQ(1, result.edge);
    EXPECT_EQ(0, result.leak);
    EXPECT_EQ(260 * 140, result.count);
    EXPECT_EQ(260 * 140, CountNonZeroPixels(mask));
}

TEST(SeedFillMask, InnerRegionSetsNoEdge)
{
    CImageTile8 image(40, 40);
    // Columns and rows 10..14, well inside the image, so the region ends at a colour change and
    // never at the border.
    image.FillRect(10, 10, 5, 5, TPixel8{9});
    CImageTile8 mask(40, 40);
    TFillResult result;
    SeedFillMask(image, mask, 12, 12, 255, 0, nullptr, result);
    EXPECT_EQ(0, result.edge);
    EXPECT_EQ(25, result.count);
}

TEST(SeedFillMask, RefusedAndFilledSeedsWriteNothing)
{
    CImageTile8 image(50, 50);
    CImageTile8 mask(50, 50);
    TFillResult result;
    // A starting value that no call here would produce: it shows that a refused call leaves the
    // result alone instead of resetting it.
    result.count = 3;
    for (const auto& p : {std::make_pair(-1, 0), std::make_pair(0, -1), std::make_pair(50, 0), std::make_pair(0, 50)})
        EXPECT_FALSE(SeedFillMask(image, mask, p.first, p.second, 255, 0, nullptr, result));
    EXPECT_EQ(3, result.count);
    EXPECT_EQ(0, result.edge);
    EXPECT_FALSE(mask.HasContent());

    // Value 0 and a mask of another size are refused: either would never end.
    CImageTile8 small(49, 50);
    EXPECT_FALSE(SeedFillMask(image, mask, 1, 1, 0, 0, nullptr, result));
    EXPECT_FALSE(SeedFillMask(image, small, 1, 1, 255, 0, nullptr, result));
    EXPECT_FALSE(small.HasContent());

    // Value 1 instead of 255 shows that any non-zero mask pixel counts as filled. Such a seed is
    // accepted, so the call returns true, but no pixel is written or counted.
    mask.SetPixel(5, 5, TPixel8{1});
    EXPECT_TRUE(SeedFillMask(image, mask, 5, 5, 255, 0, nullptr, result));
    EXPECT_EQ(3, result.count);
    EXPECT_EQ(1, CountNonZeroPixels(mask));
}

TEST(SeedFillGray, ToleranceRectangleAndAreaLimit)
{
    CImageTile8 image(300, 200);
    // Row 100 is one level off and row 150 three. At tolerance 1 the fill passes the first and
    // stops at the second, which gives rows 0..149; at tolerance 0 row 100 is already a wall.
    image.Fill(TPixel8{100});
    image.FillRect(0, 100, 300, 1, TPixel8{101});  // one step away
    image.FillRect(0, 150, 300, 1, TPixel8{103});  // a wall at tolerance 1
    TRowCache8 cache(image);
    // Rows outside the image give null, so a caller can step past the first or last row and test
    // the pointer instead of the range.
    EXPECT_EQ(nullptr, cache.GetRow(-1));
    EXPECT_EQ(nullptr, cache.GetRow(200));

    CImageTile8 mask(300, 200);
    EXPECT_EQ(1, SeedFillGray(cache, mask, 10, 10, 255, 1, false, nullptr, nullptr));
    EXPECT_EQ(300 * 150, CountNonZeroPixels(mask));

    CImageTile8 bounded(300, 200);
    // Rows 50..69 only. Both walls lie outside the rectangle, so it alone bounds this fill.
    const TRect rect(0, 50, 300, 20);
    EXPECT_EQ(1, SeedFillGray(cache, bounded, 10, 60, 255, 0, false, &rect, nullptr));
    EXPECT_EQ(300 * 20, CountNonZeroPixels(bounded));

    // The limit stops the fill and keeps the runs written so far.
    CImageTile8 limited(300, 200);
    // The region at tolerance 0 is rows 0..99, 30000 pixels, ten times this limit. The call
    // returns 0 when it gives up, the same value as for a refused seed.
    const int32_t areaLimit = 300 * 10;
    EXPECT_EQ(0, SeedFillGray(cache, limited, 10, 10, 255, 0, false, nullptr, &areaLimit));
    const int32_t marked = CountNonZeroPixels(limited);
    // The exact stopping point is left open: at least one full row must be marked, and fewer
    // pixels than the whole region.
    EXPECT_GE(marked, 300);
    EXPECT_LT(marked, 300 * 100);

    CImageTile8 outside(300, 200);
    EXPECT_EQ(0, SeedFillGray(cache, outside, 300, 0, 255, 0, false, nullptr, nullptr));
    EXPECT_FALSE(outside.HasContent());
}

TEST(SeedFillMask, LargeLineArtKeepsTheWorkListSmall)
{
    // The lines of 60 x 50 cells over 3000 x 2500 pixels: many short runs.
    CImageTile8 image(3000, 2500);
    for (int32_t x = 0; x < 3000; x += 50)
        image.FillRect(x, 0, 2, 2500, TPixel8{255});
    for (int32_t y = 0; y < 2500; y += 50)
        image.FillRect(0, y, 3000, 2, TPixel8{255});
    CImageTile8 mask(3000, 2500);
    TFillResult result;
    // The peak is kept outside the fill call, so it has to be reset first or it would include
    // earlier fills.
    ResetSeedQueuePeakBytes();
    ASSERT_TRUE(SeedFillMask(image, mask, 0, 0, 255, 0, nullptr, result));
    // 60 vertical lines give 300000 pixels and 50 horizontal ones another 300000. The 3000
    // crossings of 2 x 2 pixels are in both sums, so 12000 come off, leaving 588000.
    EXPECT_EQ(60 * 2 * 2500 + 50 * 2 * 3000 - 60 * 50 * 4, result.count);
    EXPECT_LT(GetSeedQueuePeakBytes(), size_t{1} << 20);
}

TEST(SeedFill, AddFillCountSaturates)
{
    int32_t count = INT32_MAX - 5;
    AddFillCount(count, 3);
    EXPECT_EQ(INT32_MAX - 2, count);
    // The added amount is far beyond 32 bits, so it has to be clamped before it is narrowed;
    // wrapping would give a small or negative count.
    AddFillCount(count, int64_t{1} << 40);
    EXPECT_EQ(INT32_MAX, count);
}

} // namespace

namespace {

using namespace vask;

// A 200 x 150 document: white background layer with a red square (40..79).
void BuildSquareDoc(CMangaDoc& doc)
{
    BuildSizedDoc(doc, 200, 150, {{1, -1, 4}});
    // White goes first and covers the whole layer; the square is then painted over it.
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 200, 150, 0xFFFFFFFF);
    FillLayerRect32(*doc.GetLayer(0), 40, 40, 40, 40, kInk.m_v);
}

TEST(SeedFillComposite, FillsTheCompositeRegionOfTheSeedColour)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSquareDoc(doc);
    CImageTile8 mask(200, 150);
    EXPECT_EQ(1, SeedFillComposite(doc, mask, 50, 50, 255, 0, false, nullptr, nullptr));
    // The last square pixel is 79, so 80 is already white and stays out of the fill.
    EXPECT_EQ(40 * 40, CountNonZeroPixels(mask));
    EXPECT_EQ(255, mask.GetPixel(79, 79).m_v);
    EXPECT_EQ(0, mask.GetPixel(80, 79).m_v);

    CImageTile8 outer(200, 150);
    EXPECT_EQ(1, SeedFillComposite(doc, outer, 0, 0, 255, 1, false, nullptr, nullptr));
    // The white is connected all round the square, so one fill takes the whole canvas but those
    // 1600 pixels: 28400.
    EXPECT_EQ(200 * 150 - 40 * 40, CountNonZeroPixels(outer));

    CImageTile8 outside(200, 150);
    EXPECT_EQ(0, SeedFillComposite(doc, outside, 200, 0, 255, 0, false, nullptr, nullptr));
    EXPECT_FALSE(outside.HasContent());
    doc.ClearCompositeCache();
}

TEST(SeedFillComposite, MarkedSelectionEdgeStopsTheFill)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSquareDoc(doc);
    ASSERT_NE(nullptr, doc.GetCurrentSelectMask());
    // Selects columns 0..99, which hold the red square. The seed at (150, 10) is on white that
    // runs on into the selected half, so only the selection edge can stop the fill at column 100.
    doc.GetCurrentSelectMask()->GetMask().FillRect(0, 0, 100, 150, TPixel8{255});
    CImageTile8 mask(200, 150);
    EXPECT_EQ(1, SeedFillComposite(doc, mask, 150, 10, 255, 1, true, nullptr, nullptr));
    EXPECT_EQ(100 * 150, CountNonZeroPixels(mask));
    EXPECT_EQ(0, mask.GetPixel(99, 10).m_v);
    doc.ClearCompositeCache();
}

} // namespace
