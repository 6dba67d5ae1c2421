/*
 * Compares the square, cross and disc grow and shrink passes with a slow reference that takes the
 * minimum or maximum over a list of offsets. The offset builders describe the same shapes as the
 * passes, so one reference serves 8-bit and 1-bit masks. Other tests cover the limits: radius
 * zero, empty and full masks, radii far larger than the canvas, and cancelling. The passes work in
 * place, so expected results and copies have to be made before a pass runs.
 */
#include "_manga/edit/mask_passes.h"

#include "_manga/image/image_tile.h"
#include "_manga/raster/disc.h"
#include "tests/support/mask_pattern.h"
#include "tests/support/progress_clock.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace vask {
namespace {

// Reference erosion / dilation by brute force: the extreme of the mask over
// the offsets; outside pixels read as 0, or are left out (inner).
template <class TTile>
void ReferenceMorph(const TTile& src, TTile& dst, const std::vector<std::pair<int32_t, int32_t>>& offsets, bool grow,
                    bool inner)
{
    // The top pixel value differs by tile type, and a shrink starts its minimum from it.
    const uint8_t full = std::is_same<TTile, CImageTile1>::value ? 1 : 255;
    dst.Resize(src.m_width, src.m_height);
    for (int32_t y = 0; y < src.m_height; ++y) {
        for (int32_t x = 0; x < src.m_width; ++x) {
            // Starts from the value that cannot affect the result: 0 for a maximum, full for a
            // minimum. If every offset is skipped, this value is what gets stored.
            uint8_t v = grow ? 0 : full;
            for (const auto& o : offsets) {
                const int32_t sx = x + o.first;
                const int32_t sy = y + o.second;
                const bool out = sx < 0 || sy < 0 || sx >= src.m_width || sy >= src.m_height;
                // With r = 1 at x = 0, the offset -1 falls outside. Inner skips it and the pixel
                // can stay full; otherwise it reads as 0 and a shrink clears the pixel.
                if (out && inner)
                    continue;
                const uint8_t s = out ? 0 : src.GetPixel(sx, sy).m_v;
                v = grow ? std::max(v, s) : std::min(v, s);
            }
            typename TTile::TPixel p;
            p.m_v = v;
            // Results go to a second image because later pixels still need the unchanged
            // neighbours in src.
            dst.SetPixel(x, y, p);
        }
    }
}

// Yields (2r + 1) squared offsets, 9 for r = 1, with the centre included.
std::vector<std::pair<int32_t, int32_t>> SquareOffsets(int32_t r)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx)
            out.push_back({dx, dy});
    return out;
}

std::vector<std::pair<int32_t, int32_t>> CrossOffsets(int32_t r)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t d = -r; d <= r; ++d) {
        out.push_back({d, 0});
        // The centre was already added by the horizontal arm, so the list holds 4r + 1 distinct
        // offsets, 5 for r = 1.
        if (d != 0)
            out.push_back({0, d});
    }
    return out;
}

std::vector<std::pair<int32_t, int32_t>> DiscOffsets(int32_t r)
{
    TDiscSpans spans;
    GetDiscSpans(spans, r);
    std::vector<std::pair<int32_t, int32_t>> out;
    // Spans come in pairs: entry i holds the left x and the row, entry i + 1 the right x. Both
    // ends belong to the disc, hence the <= in the inner loop.
    for (size_t i = 0; i + 1 < spans.size(); i += 2)
        for (int32_t dx = spans[i].first; dx <= spans[i + 1].first; ++dx)
            out.push_back({dx, spans[i].second});
    return out;
}

// The set pixels of a 1-bit mask as offsets from (cx, cy).
std::set<std::pair<int32_t, int32_t>> SetPixels(const CImageTile1& mask, int32_t cx, int32_t cy)
{
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < mask.m_height; ++y)
        for (int32_t x = 0; x < mask.m_width; ++x)
            if (mask.GetPixel(x, y).m_v != 0)
                out.insert({x - cx, y - cy});
    return out;
}

// Ties a grow pass to the builder of the offsets it should produce, so one loop can test the three
// shapes.
struct TElementCase {
    const char* name;
    std::function<bool(CImageTile1&, int32_t)> grow;
    std::function<std::vector<std::pair<int32_t, int32_t>>(int32_t)> element;
};

TEST(MaskPasses, OnePixelGrowsIntoTheElementAcrossTileBorders)
{
    const std::vector<TElementCase> cases = {
        {"square", [](CImageTile1& m, int32_t r) { return MaskGrowSquare(m, r, nullptr); }, &SquareOffsets},
        {"cross", [](CImageTile1& m, int32_t r) { return MaskGrowCross(m, r, nullptr); }, &CrossOffsets},
        {"disc", [](CImageTile1& m, int32_t r) { return MaskGrowRound(m, r, nullptr); }, &DiscOffsets},
    };
    for (const TElementCase& c : cases) {
        for (const int32_t r : {1, 5, 130}) {
            CImageTile1 mask(400, 300);
            // A single set pixel turns into the element itself, so the grown mask shows the shape
            // directly. With r = 130 the left reach is 127 - 130 = -3, which also tests clipping
            // at the canvas edge.
            mask.SetPixel(127, 150, TPixel1{1});
            ASSERT_TRUE(c.grow(mask, r)) << c.name;
            const std::vector<std::pair<int32_t, int32_t>> element = c.element(r);
            std::set<std::pair<int32_t, int32_t>> expected;
            // Offsets that land outside the canvas are dropped, as SetPixels can only report
            // pixels inside it.
            for (const auto& o : element)
                if (127 + o.first >= 0 && 127 + o.first < 400 && 150 + o.second >= 0 && 150 + o.second < 300)
                    expected.insert(o);
            EXPECT_EQ(expected, SetPixels(mask, 127, 150)) << c.name << " r " << r;
        }
    }
}

TEST(MaskPasses, RadiusZeroAndEmptyMasksChangeNothing)
{
    CImageTile8 soft(300, 200);
    PaintBlobs(soft, 12, 30, true, 7);
    // Taken before the passes run, as the reference for all three radius-zero calls.
    CImageTile8 before(soft);
    EXPECT_TRUE(MaskShrinkSquare(soft, 0, nullptr));
    EXPECT_TRUE(MaskShrinkSquareInner(soft, 0, nullptr));
    EXPECT_TRUE(MaskShrinkRound(soft, 0, nullptr));
    EXPECT_TRUE(SameTilePixels(before, soft));
    CImageTile1 empty(300, 200);
    EXPECT_TRUE(MaskGrowSquare(empty, 9, nullptr));
    EXPECT_TRUE(MaskGrowRound(empty, 9, nullptr));
    EXPECT_TRUE(MaskShrinkSquare(empty, 9, nullptr));
    // Looks at the storage and not just at pixel values: growing or shrinking an empty mask must
    // not leave tiles allocated, and the uniform value must still be 0.
    for (int32_t n = 0; n < empty.m_tileCount; ++n) {
        EXPECT_EQ(nullptr, empty.m_tiles[n]);
        EXPECT_EQ(0, empty.m_uniform[n].m_v);
    }
}

TEST(MaskPasses, AFullCanvasShrinksFromItsEdgesUnlessInner)
{
    for (const int32_t r : {1, 7, 140}) {
        CImageTile8 square(300, 330);
        square.Fill(TPixel8{255});
        CImageTile8 round(300, 330);
        round.Fill(TPixel8{255});
        CImageTile8 inner(300, 330);
        inner.Fill(TPixel8{255});
        MaskShrinkSquare(square, r, nullptr);
        ASSERT_TRUE(MaskShrinkRound(round, r, nullptr));
        MaskShrinkSquareInner(inner, r, nullptr);
        for (int32_t y = 0; y < 330; ++y) {
            for (int32_t x = 0; x < 300; ++x) {
                // A shrink reads outside pixels as 0, so a border of width r is lost. With r = 140
                // just x 140 to 159 and y 140 to 189 survive. The disc gives the same border as
                // the square because it reaches the full r straight along each axis.
                const bool band = x < r || y < r || x >= 300 - r || y >= 330 - r;
                ASSERT_EQ(band ? 0 : 255, square.GetPixel(x, y).m_v) << x << "," << y << " r " << r;
                ASSERT_EQ(band ? 0 : 255, round.GetPixel(x, y).m_v) << x << "," << y << " r " << r;
                ASSERT_EQ(255, inner.GetPixel(x, y).m_v);
            }
        }
        CImageTile1 bits(300, 330);
        bits.Fill(TPixel1{1});
        MaskShrinkSquare(bits, r, nullptr);
        // Samples both sides of the left border at mid-height, then the first cleared row at the
        // bottom. For r = 140 these are x = 139, x = 140 and y = 190.
        EXPECT_EQ(0, bits.GetPixel(r - 1, 165).m_v);
        EXPECT_EQ(1, bits.GetPixel(r, 165).m_v);
        EXPECT_EQ(0, bits.GetPixel(150, 330 - r).m_v);
    }
}

TEST(MaskPasses, HugeRadiiClearOrFillTheWholeMask)
{
    CImageTile8 full(300, 200);
    full.Fill(TPixel8{255});
    // With r = 1 << 30 the width 2r + 1 is already above the int32_t maximum of 2147483647, as is
    // r squared, so radius arithmetic has to cope with far more than the canvas size.
    ASSERT_TRUE(MaskShrinkRound(full, 1 << 30, nullptr));
    MaskShrinkSquare(full, 1 << 30, nullptr);
    EXPECT_TRUE(full.GetContentBounds().IsEmpty());
    CImageTile1 dot(300, 200);
    // The dot sits in one corner and the pixel checked next is the opposite corner, the farthest
    // it has to reach.
    dot.SetPixel(0, 0, TPixel1{1});
    ASSERT_TRUE(MaskGrowRound(dot, 1 << 30, nullptr));
    EXPECT_EQ(1, dot.GetPixel(299, 199).m_v);
    MaskGrowSquare(dot, 1 << 30, nullptr);
    EXPECT_EQ(1, dot.GetPixel(150, 100).m_v);
}

// Changes the mask it is given, so callers pass a fresh copy. The template argument is spelled out
// in the calls because a lambda does not let the compiler deduce TTile through std::function.
template <class TTile>
void ExpectMorph(const char* what, TTile& mask, std::function<bool(TTile&)> op,
                 const std::vector<std::pair<int32_t, int32_t>>& element, bool grow, bool inner)
{
    TTile expected(mask.m_width, mask.m_height);
    // Must come before op, which overwrites the mask the reference is computed from.
    ReferenceMorph(mask, expected, element, grow, inner);
    ASSERT_TRUE(op(mask)) << what;
    EXPECT_TRUE(SameTilePixels(expected, mask)) << what;
}

TEST(MaskPasses, BlobsMatchTheBruteForceElement)
{
    for (const int32_t r : {2, 9}) {
        CImageTile8 soft(290, 270);
        // The seed depends on r, so the two radii run on different patterns.
        PaintBlobs(soft, 25, 40, true, 11 + r);
        CImageTile8 hard(290, 270);
        PaintBlobs(hard, 25, 40, false, 3 + r);
        CImageTile1 bits(290, 270);
        PaintBlobs(bits, 25, 40, false, 5 + r);
        {
            CImageTile8 m(soft);
            ExpectMorph<CImageTile8>("shrink square 8", m, [r](CImageTile8& t) { return MaskShrinkSquare(t, r, nullptr); },
                                     SquareOffsets(r), false, false);
        }
        {
            CImageTile8 m(soft);
            ExpectMorph<CImageTile8>("shrink inner 8", m,
                                     [r](CImageTile8& t) { return MaskShrinkSquareInner(t, r, nullptr); },
                                     SquareOffsets(r), false, true);
        }
        {
            CImageTile8 m(soft);
            ExpectMorph<CImageTile8>("shrink round 8", m, [r](CImageTile8& t) { return MaskShrinkRound(t, r, nullptr); },
                                     DiscOffsets(r), false, false);
        }
        {
            CImageTile8 m(hard);
            ExpectMorph<CImageTile8>("shrink round 8 hard", m,
                                     [r](CImageTile8& t) { return MaskShrinkRound(t, r, nullptr); }, DiscOffsets(r),
                                     false, false);
        }
        const std::vector<std::pair<const char*, std::function<bool(CImageTile1&)>>> ops1 = {
            {"grow square 1", [r](CImageTile1& t) { return MaskGrowSquare(t, r, nullptr); }},
            {"grow cross 1", [r](CImageTile1& t) { return MaskGrowCross(t, r, nullptr); }},
            {"grow round 1", [r](CImageTile1& t) { return MaskGrowRound(t, r, nullptr); }},
            {"shrink square 1", [r](CImageTile1& t) { return MaskShrinkSquare(t, r, nullptr); }},
            {"shrink inner 1", [r](CImageTile1& t) { return MaskShrinkSquareInner(t, r, nullptr); }},
            {"shrink round 1", [r](CImageTile1& t) { return MaskShrinkRound(t, r, nullptr); }},
        };
        // Parallel to ops1 by index. The first three entries grow and entry 4 is the inner shrink,
        // which the flags i < 3 and i == 4 below rely on; reordering one list means changing the
        // other and both flags.
        const std::vector<std::vector<std::pair<int32_t, int32_t>>> elements = {
            SquareOffsets(r), CrossOffsets(r), DiscOffsets(r), SquareOffsets(r), SquareOffsets(r), DiscOffsets(r)};
        for (size_t i = 0; i < ops1.size(); ++i) {
            CImageTile1 m(bits);
            ExpectMorph<CImageTile1>(ops1[i].first, m, ops1[i].second, elements[i], i < 3, i == 4);
        }
    }
}

TEST(MaskPasses, LargeRadiusSquareShrinkReachesSeveralTiles)
{
    CImageTile8 soft(600, 300);
    PaintBlobs(soft, 20, 120, true, 21);
    CImageTile8 expected(600, 300);
    CImageTile8 rows(600, 300);
    // The square is separable: rows, then columns.
    std::vector<std::pair<int32_t, int32_t>> h;
    std::vector<std::pair<int32_t, int32_t>> v;
    // Two lines of 301 offsets cost 602 reads per pixel, against 301 * 301 = 90601 for the full
    // square, which keeps the brute force affordable.
    for (int32_t d = -150; d <= 150; ++d) {
        h.push_back({d, 0});
        v.push_back({0, d});
    }
    ReferenceMorph(soft, rows, h, false, false);
    // The column step reads the result of the row step, not the source; the minimum of row
    // minimums is the minimum over the square.
    ReferenceMorph(rows, expected, v, false, false);
    MaskShrinkSquare(soft, 150, nullptr);
    EXPECT_TRUE(SameTilePixels(expected, soft));
}

// Returning false from the progress callback asks the pass to stop.
bool CancelAtOnce(TProgressInfo)
{
    return false;
}

TEST(MaskPasses, ACancelledDiscPassLeavesTheMaskAsItWas)
{
    // A named object, so it lives until the end of the test and covers both passes; an unnamed
    // temporary would be gone before the first one.
    const CEveryProgressReportDue due;
    CImageTile8 soft(300, 200);
    PaintBlobs(soft, 12, 30, true, 9);
    CImageTile8 before(soft);
    // False reports the cancel. The mask must then equal its copy pixel for pixel, so a partly
    // finished result may not show in it.
    EXPECT_FALSE(MaskShrinkRound(soft, 6, &CancelAtOnce));
    EXPECT_TRUE(SameTilePixels(before, soft));
    CImageTile1 bits(300, 200);
    PaintBlobs(bits, 12, 30, false, 9);
    CImageTile1 beforeBits(bits);
    EXPECT_FALSE(MaskGrowRound(bits, 6, &CancelAtOnce));
    EXPECT_TRUE(SameTilePixels(beforeBits, bits));
}

} // namespace
} // namespace vask
