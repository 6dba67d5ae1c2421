// test-labels: threads
#include "_manga/image/tile_pyramid.h"

#include "_manga/core/parallel.h"
#include "_manga/image/reduce_tile8.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vask {
namespace {

// ---- fixtures ----

// Owns a level 0 and ten levels of the same type (or 8-bit levels over a
// 1-bit level 0) and lends them to a pyramid, as layers do.
template <class TLevel, class TBase = TLevel>
struct TOwnedPyramid {
    // Declared before m_pyramid, which points at it: members are destroyed in reverse order, so
    // the images outlive the pyramid's pointers.
    TBase m_base;
    // Level k sits at index k - 1, because level 0 is m_base and may have another type.
    std::unique_ptr<TLevel> m_levels[10];
    // Its m_levels[0] points into this same object, so the struct has to stay where it was
    // constructed.
    TTilePyramid m_pyramid;

    // sized: levels get their pyramid sizes, else 1 x 1 (for the rebuilds).
    TOwnedPyramid(int32_t w, int32_t h, bool sized = true) : m_base(w, h)
    {
        m_pyramid.m_levels[0] = &m_base;
        for (int32_t k = 1; k <= 10; ++k) {
            const int32_t lw = sized ? GetPyramidLevelSize(w, k) : 1;
            const int32_t lh = sized ? GetPyramidLevelSize(h, k) : 1;
            m_levels[k - 1].reset(new TLevel(lw, lh));
            m_pyramid.m_levels[k] = m_levels[k - 1].get();
        }
    }
    // Valid for k from 1 to 10 only; k = 0 would index before the array, so use m_base for level
    // 0.
    TLevel& Level(int32_t k) { return *m_levels[k - 1]; }
};

template <class TTile>
int32_t PresentTiles(const TTile& img)
{
    int32_t count = 0;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        count += img.m_tiles[n] != nullptr;
    return count;
}

template <class TTile>
std::vector<uint32_t> Edits(const TTile& img)
{
    std::vector<uint32_t> edits;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        edits.push_back(img.m_revisions[n].m_edit);
    return edits;
}

// Tiles (col, row) whose edit count changed.
template <class TTile>
std::vector<int32_t> ChangedTiles(const TTile& img, const std::vector<uint32_t>& before)
{
    // The result holds linear indices, row * m_tilesX + col, in rising order. The snapshot must
    // come from the same image with an unchanged tile count, since it is indexed without a check.
    std::vector<int32_t> changed;
    for (int32_t n = 0; n < img.m_tileCount; ++n) {
        if (img.m_revisions[n].m_edit != before[static_cast<size_t>(n)])
            changed.push_back(n);
    }
    return changed;
}

// A linear congruential generator that relies on unsigned wrap-around at 32 bits. The shift drops
// the low 8 bits, which repeat quickly with such a modulus, and leaves a 24-bit result. Equal
// seeds give equal sequences, and the comparison tests need that to fill two images alike.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A level 0 with every kind of tile: present with noise (a quarter of them
// with mixed alphas), absent with a non-zero value, absent with 0.
template <class TTile, class TMakePixel>
void FillMixed(TTile& img, uint32_t seed, TMakePixel make)
{
    uint32_t state = seed;
    for (int32_t n = 0; n < img.m_tileCount; ++n) {
        const int32_t col = n % img.m_tilesX;
        const int32_t row = n / img.m_tilesX;
        switch (n % 3) {
        case 0:
            // The loops cover the full 128 x 128 tile even where the image ends inside it, so
            // SetPixel is also called with coordinates past the edge. A number is drawn for those
            // pixels too.
            for (int32_t y = row * 128; y < row * 128 + 128; ++y)
                for (int32_t x = col * 128; x < col * 128 + 128; ++x)
                    img.SetPixel(x, y, make(NextRandom(state)));
            break;
        case 1:
            // Setting bit 0 keeps the value from being 0 at each depth used here, as the lowest
            // channel keeps that bit. Otherwise this tile could turn into the third kind, absent
            // with 0.
            img.FillTile(col, row, make(NextRandom(state) | 1));
            break;
        default:
            break;
        }
    }
}

TPixel8 Make8(uint32_t r)
{
    return TPixel8{static_cast<uint8_t>(r)};
}

TPixel16 Make16(uint32_t r)
{
    return TPixel16{static_cast<uint16_t>(r)};
}

TPixel32 Make32(uint32_t r)
{
    // Bits 12 and 13 are both clear in about one draw out of four; then bits 4..11 become the
    // alpha. For example 0x000ABC gives 0xAB000ABC, while 0x001ABC gives 0xFF001ABC.
    const uint32_t alpha = (r & 0x3000) == 0 ? (r >> 4) & 0xFF : 0xFF;
    return TPixel32{(alpha << 24) | (r & 0xFFFFFF)};
}

TPixel64 Make64(uint32_t r)
{
    // Same one-in-four rule as Make32. The products are cut to 16 bits: 0x100 gives blue 0x100,
    // green 0x300, red 0x500 and alpha 0x700.
    const uint16_t alpha = (r & 0x3000) == 0 ? static_cast<uint16_t>(r * 7) : 0xFFFF;
    return TPixel64{static_cast<uint16_t>(r), static_cast<uint16_t>(r * 3), static_cast<uint16_t>(r * 5), alpha};
}

// ---- level sizes ----

TEST(TilePyramidLevelSize, FollowsLevelZeroNotTheLevelAbove)
{
    struct TCase {
        int32_t base;
        int32_t sizes[10];
    };
    // The expected size is the base shifted right by k, rounded up to even, and 1 where the shift
    // leaves 0. For 1000, level 3 is 125 -> 126 and level 4 is 62; halving level 3 instead would
    // give 63 -> 64. The largest int shows that the rounding has to come after the shift, where
    // 1073741823 + 1 still fits.
    const TCase cases[] = {
        {1000, {500, 250, 126, 62, 32, 16, 8, 4, 2, 1}},
        {3000, {1500, 750, 376, 188, 94, 46, 24, 12, 6, 2}},
        {4093, {2046, 1024, 512, 256, 128, 64, 32, 16, 8, 4}},
        {100001, {50000, 25000, 12500, 6250, 3126, 1562, 782, 390, 196, 98}},
        {2147483647, {1073741824, 536870912, 268435456, 134217728, 67108864, 33554432, 16777216, 8388608, 4194304,
                      2097152}},
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const TCase& c : cases) {
        for (int32_t k = 1; k <= 10; ++k)
            EXPECT_EQ(c.sizes[k - 1], GetPyramidLevelSize(c.base, k)) << c.base << " level " << k;
    }
}

TEST(TilePyramidLevelSize, RebuildsSizeTheLevels)
{
    // The levels start at 1 x 1, so the sizes checked below can only come from Rebuild itself.
    TOwnedPyramid<CImageTile8> up(1000, 3000, false);
    up.m_pyramid.Rebuild();
    const int32_t widths[] = {500, 250, 126, 62, 32, 16, 8, 4, 2, 1};
    const int32_t heights[] = {1500, 750, 376, 188, 94, 46, 24, 12, 6, 2};
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(widths[k - 1], up.Level(k).m_width) << k;
        EXPECT_EQ(heights[k - 1], up.Level(k).m_height) << k;
    }

    // Odd sides rounded down in the variant without callers.
    TOwnedPyramid<CImageTile8> down(1000, 1, false);
    down.m_pyramid.RebuildIgnoringValues();
    // Level 3 is 125 -> 124 here instead of 126. At level 9 the shift leaves 1, which would round
    // down to 0, so the size is held at 1.
    const int32_t downWidths[] = {500, 250, 124, 62, 30, 14, 6, 2, 1, 1};
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(downWidths[k - 1], down.Level(k).m_width) << k;
        EXPECT_EQ(1, down.Level(k).m_height) << k;
    }
}

TEST(TilePyramidLevelSize, OwnedLevelsAreAllocatedSizedAndFreed)
{
    CImageTile16 base16(1001, 6);
    TTilePyramid grey;
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile16>(grey));
    ResizeMipmapLevels<CImageTile16>(grey); // no level 0: nothing
    // Freshly allocated levels have width 0, and the call without a level 0 must not have changed
    // that.
    EXPECT_EQ(0, grey.GetLevel<CImageTile16>(1)->m_width);
    grey.m_levels[0] = &base16;
    ResizeMipmapLevels<CImageTile16>(grey);
    const int32_t widths[] = {500, 250, 126, 62, 32, 16, 8, 4, 2, 1};
    // Both sides are sized independently: height 6 gives 3 -> 4, then 1 -> 2, then 0 -> 1 from
    // level 3 on, while the width is still shrinking.
    const int32_t heights[] = {4, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(widths[k - 1], grey.GetLevel<CImageTile16>(k)->m_width) << k;
        EXPECT_EQ(heights[k - 1], grey.GetLevel<CImageTile16>(k)->m_height) << k;
    }
    // Indices outside 0..10 give null instead of reading past the table.
    EXPECT_EQ(nullptr, grey.GetLevel<CImageTile16>(11));
    EXPECT_EQ(nullptr, grey.GetLevel<CImageTile16>(-1));
    EXPECT_EQ(&base16, grey.GetLevel<CImageTile16>(0));
    grey.FreeLevels<CImageTile16>();
    for (int32_t k = 1; k <= 10; ++k)
        EXPECT_EQ(nullptr, grey.m_levels[k]) << k;
    // FreeLevels clears the pointers of levels 1 to 10 but keeps level 0, which belongs to the
    // caller; here it is a local variable that must not be deleted.
    EXPECT_EQ(&base16, grey.m_levels[0]);
    grey.FreeLevels<CImageTile16>(); // nothing left to free

    CImageTile1 base1(1000, 1);
    TTilePyramid coverage;
    coverage.m_levels[0] = &base1;
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile8>(coverage));
    // The second template argument names the type of level 0 where it differs from the levels. The
    // sizes depend only on its width and height, so a 1-bit base follows the same rule.
    ResizeMipmapLevels<CImageTile8, CImageTile1>(coverage);
    EXPECT_EQ(500, coverage.GetLevel<CImageTile8>(1)->m_width);
    EXPECT_EQ(1, coverage.GetLevel<CImageTile8>(10)->m_width);
    FreePyramidLevels<CImageTile8>(coverage);
}

// ---- quadrant kernels ----

// Runs a kernel over a source tile made of one repeated 2 x 2 block into the
// top-right quadrant of a destination tile full of a sentinel; every pixel
// of the quadrant must be want, every other pixel the sentinel.
template <class TPixel, class TKernel>
void ExpectBlockReduces(TKernel kernel, const TPixel (&block)[4], TPixel want, TPixel sentinel)
{
    std::vector<TPixel> src(128 * 128);
    // The low bits of x and y choose the entry, so the block order is top-left, top-right,
    // bottom-left, bottom-right.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            src[static_cast<size_t>(y * 128 + x)] = block[(x & 1) + 2 * (y & 1)];
    std::vector<TPixel> dst(128 * 128, sentinel);
    // An offset of 64 pixels in the first row selects the top-right quadrant; the kernel steps a
    // full 128-pixel row at a time in the destination. The third argument is the value used when
    // there is no source. It equals the sentinel, so a kernel that wrongly filled instead of
    // reducing would fail inside the quadrant.
    kernel(src.data(), dst.data() + 64, sentinel);
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; ++x) {
            const bool inside = x >= 64 && y < 64;
            const TPixel& expect = inside ? want : sentinel;
            // Comparing bytes works for each pixel type alike and covers all channels at once.
            ASSERT_EQ(0, std::memcmp(&expect, &dst[static_cast<size_t>(y * 128 + x)], sizeof(TPixel)))
                << x << ", " << y;
        }
    }
}

TEST(ReduceQuadrant, EightAndSixteenBitTruncatedMeans)
{
    struct TCase8 {
        uint8_t block[4];
        uint8_t want;
    };
    // The sums are 3, 1019, 46 and 3, which shifted right by 2 give 0, 254, 11 and 0. Rounding to
    // nearest would give 1, 255, 12 and 1, so these cases tell the two apart.
    const TCase8 cases8[] = {{{1, 1, 1, 0}, 0}, {{255, 255, 255, 254}, 254}, {{10, 11, 12, 13}, 11}, {{0, 0, 0, 3}, 0}};
    for (const TCase8& c : cases8) {
        const TPixel8 block[4] = {{c.block[0]}, {c.block[1]}, {c.block[2]}, {c.block[3]}};
        ExpectBlockReduces(ReduceQuadrant8, block, TPixel8{c.want}, TPixel8{77});
    }
    // The sum 262139 needs 18 bits; truncated division by 4 gives 65534.
    const TPixel16 block16[4] = {{65535}, {65535}, {65535}, {65534}};
    ExpectBlockReduces(ReduceQuadrant16, block16, TPixel16{65534}, TPixel16{7});
    const TPixel16 small16[4] = {{1}, {2}, {3}, {4}};
    ExpectBlockReduces(ReduceQuadrant16, small16, TPixel16{2}, TPixel16{7});
}

TEST(ReduceQuadrant, ThirtyTwoBitWeightsByAlpha)
{
    struct TCase {
        uint32_t block[4];
        uint32_t want;
    };
    // The result alpha is the alpha sum / 4, while each channel is divided by the full sum. For
    // 0x80FF0000 with 0x400000FF the sum is 192: alpha 48 = 0x30, red 255 x 128 / 192 = 170 = 0xAA
    // and blue 255 x 64 / 192 = 85 = 0x55.
    const TCase cases[] = {
        // One opaque red pixel among transparent ones: red at a quarter alpha.
        {{0xFFFF0000u, 0, 0, 0}, 0x3FFF0000u},
        // Equal alphas: plain channel means.
        {{0x64000010u, 0x64000020u, 0x64000031u, 0x64000001u}, 0x64000018u},
        // Transparent pixels reduce to 0 whatever their colour.
        {{0x00123456u, 0x00FFFFFFu, 0x00000001u, 0}, 0},
        // Opaque: identical stays, different averages per channel.
        {{0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u}, 0xFF102030u},
        {{0xFF000000u, 0xFF000001u, 0xFF000001u, 0xFF000001u}, 0xFF000000u},
        // Unequal alphas: (channel x alpha) sums over the alpha sum.
        {{0x80FF0000u, 0x400000FFu, 0, 0}, 0x30AA0055u},
        // Identical translucent pixels stay.
        {{0x01FFFFFFu, 0x01FFFFFFu, 0x01FFFFFFu, 0x01FFFFFFu}, 0x01FFFFFFu},
    };
    for (const TCase& c : cases) {
        const TPixel32 block[4] = {{c.block[0]}, {c.block[1]}, {c.block[2]}, {c.block[3]}};
        ExpectBlockReduces(ReduceQuadrant32, block, TPixel32{c.want}, TPixel32{0xDEADBEEFu});
    }
}

TEST(ReduceQuadrant, SixtyFourBitQuartersTheWeights)
{
    struct TCase {
        TPixel64 block[4];
        TPixel64 want;
    };
    // With four alphas of 5 the weights would be 5 >> 2 = 1 and the divisor 20 >> 2 = 5, giving
    // blue 1000 / 5 = 200; the kernel must return the plain mean 250. With alphas 40000 and 20000
    // the weights are 10000 and 5000 over 15000, so blue is 65535 x 10000 / 15000 = 43690. An
    // alpha sum below 4 would make the divisor 0, and such a block gives an all-zero pixel.
    const TCase cases[] = {
        // Equal alphas that are not multiples of 4: plain means, not weighted by alpha / 4.
        {{{100, 1, 0, 5}, {200, 2, 0, 5}, {300, 3, 0, 5}, {400, 5, 0, 5}}, {250, 2, 0, 5}},
        // Opaque and different: means, alpha 65535.
        {{{0, 0, 0, 65535}, {1, 0, 0, 65535}, {1, 0, 0, 65535}, {1, 0, 0, 65535}}, {0, 0, 0, 65535}},
        // One opaque pixel among transparent ones.
        {{{0, 0, 65535, 65535}, {9, 9, 9, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0, 65535, 16383}},
        // Unequal alphas: weights alpha >> 2 over (sum of alphas) >> 2.
        {{{65535, 0, 0, 40000}, {0, 0, 0, 20000}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {43690, 0, 0, 15000}},
        // Alpha sum below 4: nothing left.
        {{{500, 500, 500, 1}, {500, 500, 500, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0, 0, 0}},
        {{{7, 7, 7, 0}, {7, 7, 7, 0}, {7, 7, 7, 0}, {7, 7, 7, 0}}, {0, 0, 0, 0}},
    };
    for (const TCase& c : cases)
        ExpectBlockReduces(ReduceQuadrant64, c.block, c.want, TPixel64{1, 2, 3, 4});
}

TEST(ReduceQuadrant, OneBitCountsSetPixels)
{
    // Rows of 16 bytes; a 2 x 2 block is two bits in each of two rows.
    struct TCase {
        // Two bits, so 0..3: the pair of neighbouring pixels in the upper row of the block. bottom
        // is the pair below it.
        uint8_t top;
        uint8_t bottom;
        uint8_t want;
    };
    // Each set pixel counts 64, and four of them would make 256, which does not fit a byte, so a
    // full block gives 255. For example 3 over 1 has three set bits: 192.
    const TCase cases[] = {{0, 0, 0}, {1, 0, 64}, {2, 2, 128}, {3, 1, 192}, {3, 3, 255}};
    for (const TCase& c : cases) {
        std::vector<uint8_t> src(16 * 128);
        // Multiplying by 0x55 repeats the two bits four times in a byte: 2 becomes 0xAA and 3
        // becomes 0xFF. Even rows take top and odd rows bottom.
        for (int32_t y = 0; y < 128; ++y)
            std::memset(&src[static_cast<size_t>(y * 16)], (y & 1) ? c.bottom * 0x55 : c.top * 0x55, 16);
        std::vector<TPixel8> dst(128 * 128, TPixel8{9});
        // Starting at row 64, column 0 selects the bottom-left quadrant. The four checks read its
        // first and last pixel, then the neighbours to the right and above, which must keep their
        // 9.
        ReduceQuadrant1To8(src.data(), dst.data() + 64 * 128, TPixel8{9});
        EXPECT_EQ(c.want, dst[64 * 128].m_v) << int(c.top) << "/" << int(c.bottom);
        EXPECT_EQ(c.want, dst[127 * 128 + 63].m_v);
        EXPECT_EQ(9, dst[64 * 128 + 64].m_v);
        EXPECT_EQ(9, dst[63 * 128].m_v);
    }
}

TEST(ReduceQuadrant, MapsBlocksToHalfPositionsAndFillsWithoutSource)
{
    std::vector<TPixel8> src(128 * 128, TPixel8{0});
    src[0] = TPixel8{40};                // block (0, 0)
    src[4 * 128 + 2] = TPixel8{80};      // block (2, 4) -> (1, 2)
    src[127 * 128 + 127] = TPixel8{120}; // block (126, 126) -> (63, 63)
    std::vector<TPixel8> dst(128 * 128, TPixel8{1});
    ReduceQuadrant8(src.data(), dst.data() + 64 * 128 + 64, TPixel8{0});
    // 40 / 4, at the quadrant's own origin (64, 64). The next two follow the same way: block (2,
    // 4) lands at column 64 + 1, row 64 + 2 with 80 / 4, and the last block lands in the last
    // pixel of the tile with 120 / 4.
    EXPECT_EQ(10, dst[64 * 128 + 64].m_v);
    EXPECT_EQ(20, dst[66 * 128 + 65].m_v);
    EXPECT_EQ(30, dst[127 * 128 + 127].m_v);
    EXPECT_EQ(0, dst[64 * 128 + 65].m_v);
    EXPECT_EQ(1, dst[63 * 128 + 127].m_v);

    std::vector<TPixel32> dst32(128 * 128, TPixel32{1});
    // Without a source the third argument fills the 64 x 64 quadrant as it stands, with no
    // reduction or alpha weighting. The pixels just right of it and just below it stay 1.
    ReduceQuadrant32(nullptr, dst32.data(), TPixel32{0x80402010u});
    EXPECT_EQ(0x80402010u, dst32[63 * 128 + 63].m_v);
    EXPECT_EQ(1u, dst32[63 * 128 + 64].m_v);
    EXPECT_EQ(1u, dst32[64 * 128].m_v);
    std::vector<TPixel64> dst64(128 * 128, TPixel64{0, 0, 0, 0});
    ReduceQuadrant64(nullptr, dst64.data(), TPixel64{1, 2, 3, 4});
    EXPECT_EQ(4, dst64[63 * 128 + 63].m_a);
    EXPECT_EQ(3, dst64[0].m_r);
    EXPECT_EQ(0, dst64[64].m_a);
}

// ---- tile-range reduction ----

TEST(ReduceTiles, AbsentZeroSourceZeroesOnlyDestinationsThatMayHoldOtherValues)
{
    // Source tiles (0..3, 0): absent 0 over an absent 0 destination quadrant,
    // absent 0 over a present one, absent 0 over an absent 9, and present.
    CImageTile8 src(512, 128);
    CImageTile8 dst(256, 64);
    // Makes destination tile 0 present, with the 5 in its right half, which source tile 1 reduces
    // into. Destination tile 1 stays absent with the value 9.
    dst.SetPixel(64, 0, TPixel8{5});
    dst.FillTile(1, 0, TPixel8{9});
    // The rectangle counts source tiles, not pixels: columns 0 and 1 of row 0, the two that feed
    // destination tile 0.
    ReduceTiles8(&dst, &src, TRect(0, 0, 2, 1));
    // Tile 0 present: both quadrants zeroed.
    ASSERT_NE(nullptr, dst.m_tiles[0]);
    EXPECT_EQ(0, dst.GetPixel(64, 0).m_v);

    ReduceTiles8(&dst, &src, TRect(2, 0, 1, 1));
    // An absent tile has one value for its whole area. To hold 0 in one quadrant and 9 in the
    // others it has to become present, with the 9 spread over the rest.
    ASSERT_NE(nullptr, dst.m_tiles[1]);
    EXPECT_EQ(0, dst.GetPixel(128, 0).m_v);
    EXPECT_EQ(9, dst.GetPixel(192, 0).m_v); // the other quadrant keeps the tile's value

    CImageTile8 empty(256, 64);
    ReduceTiles8(&empty, &src, TRect(0, 0, 4, 1));
    // Nothing needs writing where a zero source meets an absent zero tile, so empty areas cost no
    // memory.
    EXPECT_EQ(0, PresentTiles(empty));
}

TEST(ReduceTiles, PresentAndValuedSourceTilesFillTheirQuadrants)
{
    CImageTile16 src(256, 256);
    src.FillTile(1, 0, TPixel16{300});
    src.SetPixel(0, 128, TPixel16{400});
    CImageTile16 dst(128, 128);
    ReduceTiles16(&dst, &src, TRect(0, 0, 2, 2));
    // Source tile (1, 0) is absent, yet its value reaches the whole quadrant x = 64..127, y =
    // 0..63; the two checks read opposite corners of it.
    EXPECT_EQ(300, dst.GetPixel(64, 0).m_v);
    EXPECT_EQ(300, dst.GetPixel(127, 63).m_v);
    // One pixel of 400 among three zeros: 400 / 4 = 100. Its row 128 in the source becomes row 64.
    EXPECT_EQ(100, dst.GetPixel(0, 64).m_v);
    EXPECT_EQ(0, dst.GetPixel(1, 64).m_v);
    EXPECT_EQ(0, dst.GetPixel(0, 0).m_v);
}

// ---- rectangle updates ----

TEST(TilePyramidUpdate, EditInsideOneTileTouchesOneTilePerLevel)
{
    TOwnedPyramid<CImageTile32> p(4096, 4096);
    CImageTile32& base = p.m_base;
    // One pixel in every 256 x 256 area, which is what one level-1 tile covers, so level 1 has
    // content all over before the small edit.
    for (int32_t y = 0; y < 4096; y += 256)
        for (int32_t x = 0; x < 4096; x += 256)
            base.SetPixel(x + 200, y + 200, TPixel32{0xFF00FF00u});
    p.m_pyramid.UpdateAll32();
    // The snapshots are taken after the first whole update, since that update changes the counters
    // itself.
    std::vector<std::vector<uint32_t>> before;
    for (int32_t k = 1; k <= 10; ++k)
        before.push_back(Edits(p.Level(k)));

    // Pixels 1300..1309 of rows 2700..2709 lie in tile (10, 21) of level 0.
    for (int32_t y = 2700; y < 2710; ++y)
        for (int32_t x = 1300; x < 1310; ++x)
            base.SetPixel(x, y, TPixel32{0xFFFF0000u});
    p.m_pyramid.UpdateRect32(1300, 2700, 10, 10);
    for (int32_t k = 1; k <= 10; ++k) {
        const CImageTile32& level = p.Level(k);
        const std::vector<int32_t> changed = ChangedTiles(level, before[static_cast<size_t>(k - 1)]);
        ASSERT_EQ(1u, changed.size()) << "level " << k;
        // The tile that holds the edit's first pixel at this level. At level 1, pixel (650, 1350)
        // lies in tile (5, 10), and with 16 tiles to a row that is index 165. More than one
        // changed tile would mean that the update did needless work.
        EXPECT_EQ((1300 >> k) / 128 + ((2700 >> k) / 128) * level.m_tilesX, changed[0]) << "level " << k;
    }
    EXPECT_EQ(0xFFFF0000u, p.Level(1).GetPixel(650, 1350).m_v);
    // Pixel (326, 676) covers level-0 pixels 1304..1307 by 2704..2707, all inside the edit, so the
    // red arrives undiluted.
    EXPECT_EQ(0xFFFF0000u, p.Level(2).GetPixel(326, 676).m_v);
}

TEST(TilePyramidUpdate, EditAcrossALevelTileBoundaryReachesEveryLevel)
{
    // Level-0 pixels 255..256 become level-1 pixels 127..128, which straddle
    // two level-1 tiles: level 2 must take both.
    TOwnedPyramid<CImageTile8> p(1024, 1024);
    p.m_pyramid.UpdateAll8();
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 256; x < 258; ++x)
            p.m_base.SetPixel(x, y, TPixel8{255});
    // The rectangle begins one pixel before the written ones, so at level 1 it touches tile 0 as
    // well as tile 1. The value then fades by a quarter per level as zeros surround it: 255, 255 /
    // 4 = 63, 63 / 4 = 15.
    p.m_pyramid.UpdateRect8(255, 0, 3, 2);
    EXPECT_EQ(255, p.Level(1).GetPixel(128, 0).m_v);
    EXPECT_EQ(63, p.Level(2).GetPixel(64, 0).m_v);
    EXPECT_EQ(15, p.Level(3).GetPixel(32, 0).m_v);
}

// Every pixel of level k + 1 that level k covers is the truncated mean of its block.
TEST(TilePyramidUpdate, EveryLevelIsTheMeanOfTheLevelAbove)
{
    TOwnedPyramid<CImageTile8> p(1000, 700);
    FillMixed(p.m_base, 7, Make8);
    p.m_pyramid.UpdateAll8();
    for (int32_t k = 0; k < 10; ++k) {
        const CImageTile8& src = k == 0 ? p.m_base : p.Level(k);
        const CImageTile8& dst = p.Level(k + 1);
        // Sizes come from level 0, so neighbouring levels need not match exactly. Level 2 is 250
        // wide and gives 125 columns although level 3 has 126; level 3 gives 63 although level 4
        // has 62. Both bounds keep the check to blocks that exist on both sides.
        for (int32_t y = 0; y + 1 < src.m_height && y / 2 < dst.m_height; y += 2) {
            for (int32_t x = 0; x + 1 < src.m_width && x / 2 < dst.m_width; x += 2) {
                const int32_t sum = src.GetPixel(x, y).m_v + src.GetPixel(x + 1, y).m_v +
                                    src.GetPixel(x, y + 1).m_v + src.GetPixel(x + 1, y + 1).m_v;
                ASSERT_EQ(sum >> 2, dst.GetPixel(x / 2, y / 2).m_v) << "level " << k + 1 << " at " << x / 2;
            }
        }
    }
}

TEST(TilePyramidUpdate, UniformZeroAreasCreateNoTilesAndOutsideRectsChangeNothing)
{
    TOwnedPyramid<CImageTile64> p(2000, 2000);
    p.m_pyramid.UpdateAll64();
    for (int32_t k = 1; k <= 10; ++k)
        EXPECT_EQ(0, PresentTiles(p.Level(k))) << k;

    // This edit is deliberately left without an update of its own. If one of the rectangles below,
    // which lie outside the image or have no width, still caused work there, level 1 would show
    // it.
    p.m_base.FillTile(3, 3, TPixel64{1, 2, 3, 4});
    std::vector<uint32_t> before = Edits(p.Level(1));
    p.m_pyramid.UpdateRect64(-500, -500, 400, 400);
    p.m_pyramid.UpdateRect64(2000, 0, 100, 2000);
    p.m_pyramid.UpdateRect64(10, 10, 0, 5);
    EXPECT_TRUE(ChangedTiles(p.Level(1), before).empty());
}

TEST(TilePyramidUpdate, MissingLevelsAreSkippedOrStopTheSerialUpdate)
{
    TOwnedPyramid<CImageTile32> parallel(8192, 1024);
    TOwnedPyramid<CImageTile32> serial(8192, 1024);
    for (auto* p : {&parallel, &serial}) {
        p->m_base.FillTile(0, 0, TPixel32{0xFF123456u});
        // Level 4 gets content of its own, so that level 5 shows whether it was reduced after the
        // gap.
        p->Level(4).FillTile(0, 0, TPixel32{0xFF00FF00u});
        // Only the borrowed pointer is cleared; the fixture still owns level 3 and frees it.
        p->m_pyramid.m_levels[3] = nullptr;
    }
    parallel.m_pyramid.UpdateAll32();
    serial.m_pyramid.UpdateRectSerial32(0, 0, 8192, 1024);
    EXPECT_EQ(0xFF123456u, parallel.Level(2).GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF123456u, serial.Level(2).GetPixel(0, 0).m_v);
    // Level 4 has no source; level 5 is still reduced from it, except by the serial form.
    EXPECT_EQ(0xFF00FF00u, parallel.Level(4).GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF00FF00u, parallel.Level(5).GetPixel(0, 0).m_v);
    // The serial form stops at the first missing level, so level 5 keeps its initial 0 even though
    // level 4 is there.
    EXPECT_EQ(0u, serial.Level(5).GetPixel(0, 0).m_v);
}

// The serial counterpart of UpdateAll32: one rectangle over all of level 0.
void UpdateAllSerial32(TTilePyramid* p)
{
    const CImageTile32* base = p->GetLevel<CImageTile32>(0);
    p->UpdateRectSerial32(0, 0, base->m_width, base->m_height);
}

TEST(TilePyramidParallel, MatchesSerialForOneToSixteenThreads)
{
    for (int32_t threads = 1; threads <= 16; ++threads) {
        TOwnedPyramid<CImageTile32> a(1000, 1300);
        TOwnedPyramid<CImageTile32> b(1000, 1300);
        // Both images get the same seed and so the same pixels; from here on a difference can only
        // come from the way the levels are updated.
        FillMixed(a.m_base, 1234, Make32);
        FillMixed(b.m_base, 1234, Make32);
        SetThreadCount(threads);
        a.m_pyramid.UpdateAll32();
        UpdateAllSerial32(&b.m_pyramid);
        for (int32_t k = 1; k <= 10; ++k)
            ASSERT_TRUE(SameTilePixels(a.Level(k), b.Level(k))) << "level " << k << ", " << threads << " threads";
    }
    // The thread count is a setting outside the pyramids and would otherwise carry over to later
    // tests.
    SetThreadCount(0);
}

// The other depths against the same update with threading switched off.
template <class TTile, class TMakePixel>
void ExpectThreadedMatchesUnthreaded(TMakePixel make, void (TTilePyramid::*update)())
{
    // The update is passed as a member function pointer, so one body serves all depths. Only the
    // second pyramid runs between the two SetMultiThread calls; the first must run while threading
    // is still on.
    TOwnedPyramid<TTile> a(900, 1100);
    TOwnedPyramid<TTile> b(900, 1100);
    FillMixed(a.m_base, 5, make);
    FillMixed(b.m_base, 5, make);
    (a.m_pyramid.*update)();
    SetMultiThread(false);
    (b.m_pyramid.*update)();
    SetMultiThread(true);
    for (int32_t k = 1; k <= 10; ++k)
        ASSERT_TRUE(SameTilePixels(a.Level(k), b.Level(k))) << "level " << k;
}

TEST(TilePyramidParallel, EveryDepthMatchesItsUnthreadedRun)
{
    SetThreadCount(7);
    ExpectThreadedMatchesUnthreaded<CImageTile8>(Make8, &TTilePyramid::UpdateAll8);
    ExpectThreadedMatchesUnthreaded<CImageTile16>(Make16, &TTilePyramid::UpdateAll16);
    ExpectThreadedMatchesUnthreaded<CImageTile64>(Make64, &TTilePyramid::UpdateAll64);
    SetThreadCount(0);
}

// Small edits updated rectangle by rectangle (in present tiles, over absent
// valued and absent zero tiles, across tile corners, at the image's edge)
// leave every level as a whole update of the edited image does.
template <class TTile, class TMakePixel>
void ExpectRectUpdatesMatchAWholeUpdate(TMakePixel make, void (TTilePyramid::*updateRect)(int32_t, int32_t, int32_t, int32_t, int32_t),
                                        void (TTilePyramid::*updateAll)())
{
    TOwnedPyramid<TTile> a(900, 1101);
    TOwnedPyramid<TTile> b(900, 1101);
    FillMixed(a.m_base, 9, make);
    FillMixed(b.m_base, 9, make);
    (a.m_pyramid.*updateAll)();
    // Each entry is x, y, width, height. {836, 1037, 64, 64} ends exactly at the far corner (900,
    // 1101), and {127, 127, 2, 2} has one pixel in each of four tiles. The order matters, because
    // later entries land on tiles that earlier ones turned from absent to present.
    const TRect edits[] = {{10, 10, 64, 64},   {100, 90, 64, 64}, {200, 60, 64, 64}, {360, 100, 64, 64},
                           {250, 250, 64, 64}, {500, 500, 1, 1},  {836, 1037, 64, 64}, {511, 767, 3, 3},
                           // Over tiles the edits above have made, across tile corners, at odd
                           // places, long and thin, and again where an edit was.
                           {127, 127, 2, 2},   {3, 5, 1, 1},      {255, 511, 1, 3},   {600, 300, 290, 5},
                           {20, 30, 7, 9},     {10, 10, 64, 64}};
    uint32_t state = 77;
    for (const TRect& r : edits) {
        for (int32_t y = r.y; y < r.GetBottom(); ++y) {
            for (int32_t x = r.x; x < r.GetRight(); ++x) {
                // Drawn once and written to both images; a draw for each would make the two bases
                // differ.
                const auto pixel = make(NextRandom(state));
                a.m_base.SetPixel(x, y, pixel);
                b.m_base.SetPixel(x, y, pixel);
            }
        }
        (a.m_pyramid.*updateRect)(r.x, r.y, r.w, r.h, TTilePyramid::kLevelCount - 1);
    }
    (b.m_pyramid.*updateAll)();
    // The first pyramid was updated after each edit and the second once at the end, so a level
    // tile missed by any single rectangle shows up here.
    for (int32_t k = 1; k <= 10; ++k)
        ASSERT_TRUE(SameTilePixels(a.Level(k), b.Level(k))) << "level " << k;
}

TEST(TilePyramidUpdate, SmallRectUpdatesMatchAWholeUpdate)
{
    ExpectRectUpdatesMatchAWholeUpdate<CImageTile8>(Make8, &TTilePyramid::UpdateRect8, &TTilePyramid::UpdateAll8);
    ExpectRectUpdatesMatchAWholeUpdate<CImageTile32>(Make32, &TTilePyramid::UpdateRect32, &TTilePyramid::UpdateAll32);
    ExpectRectUpdatesMatchAWholeUpdate<CImageTile64>(Make64, &TTilePyramid::UpdateRect64, &TTilePyramid::UpdateAll64);
}

// A rectangle update over levels a whole reduction built leaves them as
// they were, also where a level's side was rounded up to even and its last
// row or column reduces pixels past the edge of the level above (200 x 100:
// level 4 is 12 x 6, level 5 6 x 4).
template <class TTile, class TMakePixel>
void ExpectRectUpdateKeepsAWholeReduction(TMakePixel make,
                                          void (TTilePyramid::*updateRect)(int32_t, int32_t, int32_t, int32_t, int32_t))
{
    TOwnedPyramid<TTile> whole(200, 100);
    TOwnedPyramid<TTile> updated(200, 100);
    uint32_t state = 3;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            const auto pixel = make(NextRandom(state));
            whole.m_base.SetPixel(x, y, pixel);
            updated.m_base.SetPixel(x, y, pixel);
        }
    }
    // Both pyramids start from levels made by Reduce2x, and only one is then updated. The first
    // call stands alone because Level(k) does not reach level 0. Level 5 has 4 rows but level 4
    // only 6, so row 3 reduces rows 6 and 7, past the edge; the update has to treat them as
    // Reduce2x does or that row changes.
    for (TOwnedPyramid<TTile>* p : {&whole, &updated}) {
        Reduce2x<TTile>(&p->Level(1), &p->m_base);
        for (int32_t k = 1; k < 10; ++k)
            Reduce2x<TTile>(&p->Level(k + 1), &p->Level(k));
    }
    (updated.m_pyramid.*updateRect)(0, 0, 200, 100, TTilePyramid::kLevelCount - 1);
    for (int32_t k = 1; k <= 10; ++k)
        EXPECT_TRUE(SameTilePixels(whole.Level(k), updated.Level(k))) << "level " << k;
}

TEST(TilePyramidUpdate, ARectUpdateKeepsTheLevelsAWholeReductionBuilt)
{
    ExpectRectUpdateKeepsAWholeReduction<CImageTile8>(Make8, &TTilePyramid::UpdateRect8);
    ExpectRectUpdateKeepsAWholeReduction<CImageTile16>(Make16, &TTilePyramid::UpdateRect16);
    ExpectRectUpdateKeepsAWholeReduction<CImageTile32>(Make32, &TTilePyramid::UpdateRect32);
    ExpectRectUpdateKeepsAWholeReduction<CImageTile64>(Make64, &TTilePyramid::UpdateRect64);
}

// Beyond pixel 2^30 of a level 0 as wide as an int allows, a second edit of
// a tile that is there already still reaches the level below (only levels 0
// and 1 exist, to keep the tile tables small).
TEST(TilePyramidUpdate, RepeatedEditPastPixelTwoToTheThirtyReachesTheLevelBelow)
{
    const int32_t width = (1 << 30) + 1024;
    // Two tile rows and about 8.4 million tile columns, nearly all absent, so the image costs its
    // tables and hardly any pixels.
    CImageTile8 base(width, 256);
    CImageTile8 level1(GetPyramidLevelSize(width, 1), GetPyramidLevelSize(256, 1));
    ASSERT_EQ(width, base.m_width);
    TTilePyramid pyramid;
    pyramid.m_levels[0] = &base;
    pyramid.m_levels[1] = &level1;
    // x is 1073742124. Twice that no longer fits a signed 32-bit int, so coordinate arithmetic
    // that doubles it would overflow. It is even, so the 2 x 2 edit fills exactly one block.
    const int32_t x = (1 << 30) + 300;
    // The first pass writes into an absent tile and creates it; the second finds it present, and
    // must still be carried down to level 1.
    for (const uint8_t value : {100, 200}) {
        for (int32_t y = 10; y < 12; ++y)
            for (int32_t i = x; i < x + 2; ++i)
                base.SetPixel(i, y, TPixel8{value});
        pyramid.UpdateRect8(x, 10, 2, 2);
        EXPECT_EQ(value, level1.GetPixel(x / 2, 5).m_v) << "after writing " << int(value);
    }
}

// ---- full rebuilds ----

TEST(TilePyramidRebuild, ClearedLevelZeroLeavesNoTiles)
{
    TOwnedPyramid<CImageTile8> p(3000, 2000, false);
    FillMixed(p.m_base, 3, Make8);
    p.m_pyramid.Rebuild();
    EXPECT_GT(PresentTiles(p.Level(1)), 0);
    // The levels still hold tiles from the first rebuild, so the second one has to remove them and
    // not merely skip the empty source.
    p.m_base.Clear();
    p.m_pyramid.Rebuild();
    for (int32_t k = 1; k <= 10; ++k)
        EXPECT_EQ(0, PresentTiles(p.Level(k))) << k;
}

TEST(TilePyramidRebuild, MatchesTheRectangleUpdateAndCountsSourceReads)
{
    TOwnedPyramid<CImageTile8> rebuilt(1000, 700, false);
    TOwnedPyramid<CImageTile8> updated(1000, 700);
    FillMixed(rebuilt.m_base, 11, Make8);
    FillMixed(updated.m_base, 11, Make8);
    const std::vector<uint32_t> before = Edits(rebuilt.m_base);
    rebuilt.m_pyramid.Rebuild();
    updated.m_pyramid.UpdateAll8();
    // Levels of at least one tile are built tile by tile like the update.
    for (int32_t k = 1; k <= 3; ++k)
        EXPECT_TRUE(SameTilePixels(rebuilt.Level(k), updated.Level(k))) << k;
    // Rebuild adds 1 to the edit count of each present level-0 tile it reads, as Reduce2xAlt does,
    // and leaves absent ones alone. Code that compares revisions across a rebuild will see those
    // tiles as changed.
    for (int32_t n = 0; n < rebuilt.m_base.m_tileCount; ++n) {
        const uint32_t reads = rebuilt.m_base.m_tiles[n] != nullptr ? 1u : 0u;
        EXPECT_EQ(before[static_cast<size_t>(n)] + reads, rebuilt.m_base.m_revisions[n].m_edit) << n;
    }
}

TEST(TilePyramidRebuild, AbsentTilesKeepOrDropTheirValues)
{
    // Four absent source tiles of value 9: a present destination tile of 9.
    TOwnedPyramid<CImageTile8> keep(256, 256, false);
    keep.m_base.Fill(TPixel8{9});
    keep.m_pyramid.Rebuild();
    ASSERT_NE(nullptr, keep.Level(1).m_tiles[0]);
    EXPECT_EQ(9, keep.Level(1).GetPixel(127, 127).m_v);

    // The variant without callers treats them as 0.
    TOwnedPyramid<CImageTile8> drop(256, 256, false);
    drop.m_base.Fill(TPixel8{9});
    // Writing one pixel makes tile 0 present, with 9 in the rest. Its pixels therefore count, (200
    // + 27) >> 2 = 56, while the other three tiles stay absent and their 9 is ignored.
    drop.m_base.SetPixel(0, 0, TPixel8{200});
    drop.m_pyramid.RebuildIgnoringValues();
    EXPECT_EQ((200 + 3 * 9) >> 2, drop.Level(1).GetPixel(0, 0).m_v);
    EXPECT_EQ(0, drop.Level(1).GetPixel(100, 100).m_v);
}

TEST(TilePyramidRebuild, OneBitLevelZeroGivesCoverage)
{
    TOwnedPyramid<CImageTile8, CImageTile1> p(300, 300, false);
    // Seven single pixels form two neighbouring blocks: three set in the first, which gives 3 x 64
    // = 192, and all four in the second, which gives 255.
    p.m_base.SetPixel(0, 0, TPixel1{1});
    p.m_base.SetPixel(1, 0, TPixel1{1});
    p.m_base.SetPixel(0, 1, TPixel1{1});
    p.m_base.SetPixel(2, 0, TPixel1{1});
    p.m_base.SetPixel(3, 0, TPixel1{1});
    p.m_base.SetPixel(2, 1, TPixel1{1});
    p.m_base.SetPixel(3, 1, TPixel1{1});
    p.m_base.FillTile(1, 0, TPixel1{1});
    p.m_pyramid.RebuildFrom1Bit();
    EXPECT_EQ(150, p.Level(1).m_width);
    EXPECT_EQ(192, p.Level(1).GetPixel(0, 0).m_v);
    EXPECT_EQ(255, p.Level(1).GetPixel(1, 0).m_v);
    EXPECT_EQ(0, p.Level(1).GetPixel(2, 0).m_v);
    EXPECT_EQ(255, p.Level(1).GetPixel(64, 0).m_v);  // absent tile of 1
    EXPECT_EQ(255, p.Level(1).GetPixel(127, 63).m_v);
    EXPECT_EQ(0, p.Level(1).GetPixel(64, 64).m_v);
    // From level 1 on this is an ordinary 8-bit mean: four times 255 stays 255, with no further
    // cap needed.
    EXPECT_EQ(255, p.Level(2).GetPixel(32, 0).m_v);
}

TEST(TilePyramidRebuild, NarrowLevelZeroIsReducedAsAWholeImage)
{
    TOwnedPyramid<CImageTile8> p(100, 1000, false);
    // The base is narrower than one 128-pixel tile, as are all its levels. The single 0 written
    // next lowers only the corner: (0 + 3 x 80) / 4 = 60, then (60 + 3 x 80) / 4 = 75 one level
    // down.
    p.m_base.FillRect(0, 0, 100, 1000, TPixel8{80});
    p.m_base.SetPixel(0, 0, TPixel8{0});
    p.m_pyramid.Rebuild();
    EXPECT_EQ(60, p.Level(1).GetPixel(0, 0).m_v);
    EXPECT_EQ(80, p.Level(1).GetPixel(49, 499).m_v);
    EXPECT_EQ(75, p.Level(2).GetPixel(0, 0).m_v);
    // Level 3 is 12 x 126, its height rounded up from 125. Row 124 is the last one with source
    // rows behind it, 248 and 249 of level 2.
    EXPECT_EQ(80, p.Level(3).GetPixel(11, 124).m_v);
}

TEST(TilePyramidRebuild, MissingLevelsAreSkippedNotDereferenced)
{
    TOwnedPyramid<CImageTile8> p(1024, 1024, false);
    p.m_base.Fill(TPixel8{40});
    p.m_pyramid.m_levels[4] = nullptr;
    p.m_pyramid.Rebuild();
    EXPECT_EQ(40, p.Level(3).GetPixel(0, 0).m_v);
    // Level 5 has no level 4 to reduce from, so it stays 0, but it still gets its size, 1024 >> 5
    // = 32, because sizes depend on level 0 alone.
    EXPECT_EQ(0, p.Level(5).GetPixel(0, 0).m_v);
    EXPECT_EQ(32, p.Level(5).m_width);

    TOwnedPyramid<CImageTile8, CImageTile1> noBase(256, 256, false);
    noBase.m_pyramid.m_levels[0] = nullptr;
    noBase.m_pyramid.RebuildFrom1Bit();
    // Without level 0 there is nothing to take a size from, so the levels keep the 1 x 1 they were
    // built with.
    EXPECT_EQ(1, noBase.Level(1).m_width);
}

TEST(TilePyramidUpdate, PixelwiseSixteenBitReducesTheAlignedRectangle)
{
    TOwnedPyramid<CImageTile16> p(1024, 1024);
    for (int32_t y = 300; y < 304; ++y)
        for (int32_t x = 500; x < 504; ++x)
            p.m_base.SetPixel(x, y, TPixel16{4000});
    // The rectangle covers only 501..502 by 301..302, the middle of the 4 x 4 square. It has to be
    // widened to whole blocks: level-1 pixel (250, 150) reduces 500..501 by 300..301, three of
    // which lie outside the rectangle.
    p.m_pyramid.UpdateRectPixelwise16(501, 301, 2, 2);
    EXPECT_EQ(4000, p.Level(1).GetPixel(250, 150).m_v);
    EXPECT_EQ(4000, p.Level(2).GetPixel(125, 75).m_v);
    // This pixel covers 8 x 8 level-0 pixels, 496..503 by 296..303, and the square fills a quarter
    // of them: 4000 / 4 = 1000.
    EXPECT_EQ(1000, p.Level(3).GetPixel(62, 37).m_v);
    EXPECT_EQ(0, p.Level(1).GetPixel(252, 150).m_v);
}

TEST(PyramidServices, RefreshAndUpdateFormsReachEveryLevel)
{
    TOwnedPyramid<CImageTile32> p(2048, 2048);
    p.m_base.FillTile(0, 0, TPixel32{0xFF0000FFu});
    RefreshPyramidRect32(p.m_pyramid, 0, 0, 128, 128);
    EXPECT_EQ(0xFF0000FFu, p.Level(1).GetPixel(0, 0).m_v);
    // At level 7 one pixel stands for exactly the 128 x 128 tile, so the colour is still whole. At
    // level 8 it covers four tiles, three of them transparent: alpha drops to 255 / 4 = 0x3F,
    // while blue stays 0xFF because transparent pixels carry no weight.
    EXPECT_EQ(0xFF0000FFu, p.Level(7).GetPixel(0, 0).m_v);
    EXPECT_EQ(0x3F0000FFu, p.Level(8).GetPixel(0, 0).m_v);
    p.m_base.Clear();
    UpdatePyramidRect32(p.m_pyramid, 0, 0, 128, 128);
    EXPECT_EQ(0u, p.Level(1).GetPixel(0, 0).m_v);
}

} // namespace
} // namespace vask
