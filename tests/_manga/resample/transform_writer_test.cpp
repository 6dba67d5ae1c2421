/*
 * Plots single samples with PlotTransformedPixel into flat and tiled images and checks the pixel
 * that results, for destinations of 1, 8, 16, 32 and 64 bits. Where a blend is expected, the
 * reference pixel comes from the image's own BlendPixel or BlendPixelOpaque with a strength worked
 * out by hand, so those tests pin the strength and not the blend formula. The tiled tests also
 * read m_tiles and m_revisions, because a tile is created and its edit counted when a pixel really
 * changes. One test swaps the image allocator, which is shared state and has to be put back before
 * the test ends.
 */
#include "_manga/resample/transform_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vask {
namespace {

// The count belongs to a slot of m_tiles and can be read while that slot is still null.
uint32_t Edits(const CImageTile8& img, int32_t n)
{
    return img.m_revisions[n].m_edit;
}

TEST(PlotTransformedPixel, ThirtyTwoBitOpacityIsCoverageTimesOpacity)
{
    // 200 x 100 / 255 = 78.4 gives 78, and 1 x 1 / 255 falls to 0, so the faintest pair blends at
    // strength 0. The colour's own alpha is not part of this product and is left to BlendPixel.
    struct Case {
        int32_t coverage;
        int32_t opacity;
        uint32_t blendOpacity;
    } cases[] = {{255, 255, 255}, {128, 255, 128}, {1, 1, 0}, {200, 100, 78}};
    const TPixel32 background{0xFF204060u};
    const TPixel32 colour{0xC0F08010u};
    for (const Case& c : cases) {
        TTransformParam param;
        param.m_opacity = c.opacity;
        CImage32 expected(1, 1);
        expected.SetPixel(0, 0, background);
        expected.BlendPixel(0, 0, colour, c.blendOpacity);
        CImage32 flat(1, 1);
        flat.SetPixel(0, 0, background);
        PlotTransformedPixel(param, flat, 0, 0, colour, c.coverage);
        EXPECT_EQ(expected.GetPixel(0, 0).m_v, flat.GetPixel(0, 0).m_v) << c.coverage << "/" << c.opacity;
        CImageTile32 tiled(1, 1);
        // Fill sets the background without creating a tile, so the plot also has to build the tile
        // from the fill value.
        tiled.Fill(background);
        PlotTransformedPixel(param, tiled, 0, 0, colour, c.coverage);
        EXPECT_EQ(expected.GetPixel(0, 0).m_v, tiled.GetPixel(0, 0).m_v) << c.coverage << "/" << c.opacity;
    }
}

TEST(PlotTransformedPixel, SixtyFourBitOpacityIsTheRawProductButFullIsExact)
{
    // 255 x 255 is 65025, short of 65535, so full coverage at full opacity needs a strength of its
    // own, or an opaque sample would come out slightly transparent. 255 x 254 = 64770 is used as
    // it stands, whichever of the two factors is the lower.
    struct Case {
        int32_t coverage;
        int32_t opacity;
        uint32_t blendOpacity;
    } cases[] = {{255, 255, 65535}, {255, 254, 255 * 254}, {254, 255, 254 * 255}};
    const TPixel64 background{1000, 2000, 3000, 65535};
    const TPixel64 value{60000, 30000, 100, 40000};
    for (const Case& c : cases) {
        TTransformParam param;
        param.m_opacity = c.opacity;
        CImage64 expected(1, 1);
        expected.SetPixel(0, 0, background);
        expected.BlendPixel(0, 0, value, c.blendOpacity);
        const TPixel64 e = expected.GetPixel(0, 0);
        CImage64 flat(1, 1);
        flat.SetPixel(0, 0, background);
        PlotTransformedPixel(param, flat, 0, 0, value, c.coverage);
        CImageTile64 tiled(1, 1);
        tiled.Fill(background);
        PlotTransformedPixel(param, tiled, 0, 0, value, c.coverage);
        for (const TPixel64 p : {flat.GetPixel(0, 0), tiled.GetPixel(0, 0)}) {
            EXPECT_EQ(e.m_b, p.m_b);
            EXPECT_EQ(e.m_g, p.m_g);
            EXPECT_EQ(e.m_r, p.m_r);
            EXPECT_EQ(e.m_a, p.m_a);
        }
    }
    // A 32-bit colour into a 64-bit tile is widened first.
    TTransformParam param;
    CImageTile64 tiled(1, 1);
    tiled.Fill(TPixel64{0, 0, 0, 0});
    // Widening repeats the byte in both halves of the channel: 0x80 becomes 0x8080 and 0x01
    // becomes 0x0101, so 0xFF reaches the full 0xFFFF.
    PlotTransformedPixel(param, tiled, 0, 0, TPixel32{0xFF0180FFu}, 255);
    const TPixel64 p = tiled.GetPixel(0, 0);
    EXPECT_EQ(0xFFFF, p.m_b);
    EXPECT_EQ(0x8080, p.m_g);
    EXPECT_EQ(0x0101, p.m_r);
    EXPECT_EQ(0xFFFF, p.m_a);
}

TEST(PlotTransformedPixel, ThirtyTwoBitDestinationsColourAlphaOnlySamples)
{
    TTransformParam param;
    param.m_color = TPixel32{0xFF112233u};
    struct Case {
        const char* name;
        // Captureless lambdas convert to this pointer type, which lets one table hold calls for
        // four different sample types.
        void (*plot)(const TTransformParam&, CImageTile32&, int32_t);
        uint32_t expected;
    } cases[] = {
        {"8-bit",
         [](const TTransformParam& p, CImageTile32& d, int32_t c) {
             PlotTransformedPixel(p, d, 0, 0, TPixel8{255}, c);
         },
         0xFF112233u},
        {"16-bit",
         [](const TTransformParam& p, CImageTile32& d, int32_t c) {
             PlotTransformedPixel(p, d, 0, 0, TPixel16{0xFF80}, c);
         },
         0xFF112233u},
        {"1-bit set",
         [](const TTransformParam& p, CImageTile32& d, int32_t c) { PlotTransformedPixel(p, d, 0, 0, TPixel1{1}, c); },
         0xFF112233u},
        // A 0 bit gives the colour fully transparent, which a transparent pixel takes as it is.
        {"1-bit clear",
         [](const TTransformParam& p, CImageTile32& d, int32_t c) { PlotTransformedPixel(p, d, 0, 0, TPixel1{0}, c); },
         0x00112233u},
        {"64-bit",
         [](const TTransformParam& p, CImageTile32& d, int32_t c) {
             // Narrowing keeps the high byte and drops the low one: 0x12FF gives 0x12, where
             // rounding would give 0x13. The sample brings its own colour, so m_color does not
             // show in the result.
             PlotTransformedPixel(p, d, 0, 0, TPixel64{0x12FF, 0x34FF, 0x56FF, 0xFFFF}, c);
         },
         0xFF563412u},
    };
    for (const Case& c : cases) {
        // A new image for each case gives the sample a fully transparent pixel to land on, so the
        // result shows its colour unmixed.
        CImageTile32 img(4, 4);
        c.plot(param, img, 255);
        EXPECT_EQ(c.expected, img.GetPixel(0, 0).m_v) << c.name;
    }
    // The 1-bit sample needs coverage 128.
    CImageTile32 img(4, 4);
    PlotTransformedPixel(param, img, 0, 0, TPixel1{1}, 127);
    // A null tile proves more than an unchanged pixel would: the sample was dropped before storage
    // was made for it.
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    // The 16-bit sample's high byte is the alpha.
    CImage32 flat(1, 1);
    flat.SetPixel(0, 0, TPixel32{0});
    PlotTransformedPixel(param, flat, 0, 0, TPixel16{0x80FF}, 255);
    EXPECT_EQ(0x80112233u, flat.GetPixel(0, 0).m_v);
}

TEST(PlotTransformedPixel, EightBitValueActsAsCoverageOfFullInk)
{
    TTransformParam param;
    param.m_opacity = 128;
    CImage8 flat(1, 1);
    flat.SetPixel(0, 0, TPixel8{0});
    // The sample value scales the strength while the ink stays 255, so 255 at coverage 255 and
    // opacity 128 blends 255 at strength 128.
    PlotTransformedPixel(param, flat, 0, 0, TPixel8{255}, 255);
    CImage8 expected(1, 1);
    expected.SetPixel(0, 0, TPixel8{0});
    expected.BlendPixelOpaque(0, 0, TPixel8{255}, 128);
    EXPECT_EQ(expected.GetPixel(0, 0).m_v, flat.GetPixel(0, 0).m_v);
    // MulDiv255(200, MulDiv255(100, 128)) = MulDiv255(200, 50) = 39.
    CImageTile8 tiled(1, 1);
    PlotTransformedPixel(param, tiled, 0, 0, TPixel8{100}, 200);
    // The reference still holds the first blend and has to go back to 0, the value the unfilled
    // tiled image starts from.
    expected.SetPixel(0, 0, TPixel8{0});
    expected.BlendPixelOpaque(0, 0, TPixel8{255}, 39);
    EXPECT_EQ(expected.GetPixel(0, 0).m_v, tiled.GetPixel(0, 0).m_v);
}

TEST(PlotTransformedPixel, AbsentTilesAreCreatedOnlyWhenAPixelChanges)
{
    TTransformParam param;
    CImageTile8 full(300, 300);
    full.Fill(TPixel8{255});
    // Fill may raise the count itself, so the later check compares with this value and not with 0.
    const uint32_t before = Edits(full, 0);
    PlotTransformedPixel(param, full, 5, 5, TPixel8{255}, 255);
    EXPECT_EQ(nullptr, full.m_tiles[0]);
    EXPECT_EQ(before, Edits(full, 0));

    CImageTile8 empty(300, 300);
    const int32_t n = 1 + 2 * empty.m_tilesX; // the tile of (200, 260)
    PlotTransformedPixel(param, empty, 200, 260, TPixel8{255}, 255);
    ASSERT_NE(nullptr, empty.m_tiles[n]);
    // The count stands at 2 after the write that creates the tile, and the next write into the
    // same tile adds one.
    EXPECT_EQ(2u, Edits(empty, n));
    EXPECT_EQ(255, empty.GetPixel(200, 260).m_v);
    PlotTransformedPixel(param, empty, 201, 260, TPixel8{255}, 255);
    EXPECT_EQ(3u, Edits(empty, n));

    // A partly transparent fill colour written again stays absent.
    CImageTile32 colour(10, 10);
    colour.Fill(TPixel32{0x40102030u});
    // Blending a colour of alpha 0x40 over itself could raise the alpha, so a sample equal to the
    // fill has to be recognised before blending. A single step in blue is then enough to create
    // the tile.
    PlotTransformedPixel(param, colour, 3, 3, TPixel32{0x40102030u}, 200);
    EXPECT_EQ(nullptr, colour.m_tiles[0]);
    PlotTransformedPixel(param, colour, 3, 3, TPixel32{0x40102031u}, 200);
    EXPECT_NE(nullptr, colour.m_tiles[0]);

    CImageTile64 wide(10, 10);
    wide.Fill(TPixel64{1, 2, 3, 4});
    PlotTransformedPixel(param, wide, 3, 3, TPixel64{1, 2, 3, 4}, 255);
    EXPECT_EQ(nullptr, wide.m_tiles[0]);
    PlotTransformedPixel(param, wide, 3, 3, TPixel64{1, 2, 3, 5}, 255);
    EXPECT_NE(nullptr, wide.m_tiles[0]);

    CImageTile1 bits(10, 10);
    bits.Fill(TPixel1{1});
    PlotTransformedPixel(param, bits, 3, 3, TPixel1{1}, 255);
    EXPECT_EQ(nullptr, bits.m_tiles[0]);
}

TEST(PlotTransformedPixel, OutsidePositionsAndSuppressedCountsChangeNothing)
{
    TTransformParam param;
    CImageTile32 img(10, 10);
    // The positions lie one step past each edge. A tile is wider than 10 pixels, so x = 10 would
    // still fall inside tile 0, and the image size has to be the limit.
    for (const auto& p : {std::make_pair(-1, 0), std::make_pair(0, -1), std::make_pair(10, 0), std::make_pair(0, 10)})
        PlotTransformedPixel(param, img, p.first, p.second, TPixel32{0xFFFFFFFFu}, 255);
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0u, img.m_revisions[0].m_edit);

    // Suppressing the count affects m_edit alone: the tile is still created and the pixel written.
    img.SetNoCount(true);
    PlotTransformedPixel(param, img, 1, 1, TPixel32{0xFFFFFFFFu}, 255);
    EXPECT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0u, img.m_revisions[0].m_edit);
    EXPECT_EQ(0xFFFFFFFFu, img.GetPixel(1, 1).m_v);
}

TEST(PlotTransformedPixel, SixteenBitFromEightBit)
{
    TTransformParam param;
    param.m_opacity = 100;
    // Blend: value x 256 at coverage x opacity.
    CImageTile16 blend(4, 4);
    blend.Fill(TPixel16{0});
    PlotTransformedPixel(param, blend, 0, 0, TPixel8{255}, 255);
    CImage16 expected(1, 1);
    expected.SetPixel(0, 0, TPixel16{0});
    // The strength is the raw product 25500, not divided by 255 as it is for an 8-bit destination.
    expected.BlendPixelOpaque(0, 0, TPixel16{255 * 256}, 255 * 100);
    EXPECT_EQ(expected.GetPixel(0, 0).m_v, blend.GetPixel(0, 0).m_v);

    // Max-write: value x coverage where not below the pixel, opacity unused.
    param.m_maxWrite = true;
    CImageTile16 max(4, 4);
    max.Fill(TPixel16{10000});
    PlotTransformedPixel(param, max, 0, 0, TPixel8{30}, 200); // 6000 < fill: stays absent
    EXPECT_EQ(nullptr, max.m_tiles[0]);
    // 100 x 200 = 20000 beats the fill and creates the tile, whose other pixels must take the fill
    // value 10000. The later 90 x 200 = 18000 loses to the stored 20000.
    PlotTransformedPixel(param, max, 0, 0, TPixel8{100}, 200);
    EXPECT_EQ(20000, max.GetPixel(0, 0).m_v);
    EXPECT_EQ(10000, max.GetPixel(1, 0).m_v);
    PlotTransformedPixel(param, max, 0, 0, TPixel8{90}, 200);
    EXPECT_EQ(20000, max.GetPixel(0, 0).m_v);
    // 255 x 255 = 65025 is the largest product, so it fits 16 bits, and no special case lifts it
    // to 65535.
    PlotTransformedPixel(param, max, 0, 0, TPixel8{255}, 255);
    EXPECT_EQ(65025, max.GetPixel(0, 0).m_v);
}

TEST(PlotTransformedPixel, OneBitSetsButNeverClears)
{
    TTransformParam param;
    CImage1 flat(8, 1);
    flat.Fill(TPixel1{0});
    flat.SetPixel(3, 0, TPixel1{1});
    CImageTile1 tiled(8, 1);
    tiled.SetPixel(3, 0, TPixel1{1});
    // A 0 sample leaves the set bit at x = 3 alone, coverage has to reach 128, and a value of 2
    // sets nothing, so being non-zero is not enough. Each case has its own x, which keeps the
    // results apart.
    struct Case {
        int32_t x;
        uint8_t value;
        int32_t coverage;
        uint8_t expected;
    } cases[] = {{3, 0, 255, 1}, {0, 1, 127, 0}, {1, 1, 128, 1}, {2, 2, 255, 0}};
    for (const Case& c : cases) {
        PlotTransformedPixel(param, flat, c.x, 0, TPixel1{c.value}, c.coverage);
        PlotTransformedPixel(param, tiled, c.x, 0, TPixel1{c.value}, c.coverage);
        EXPECT_EQ(c.expected, flat.GetPixel(c.x, 0).m_v) << c.x;
        EXPECT_EQ(c.expected, tiled.GetPixel(c.x, 0).m_v) << c.x;
    }
}

void* FailingAllocator(size_t)
{
    return nullptr;
}

TEST(PlotTransformedPixel, TileThatCannotBeAllocatedIsSkipped)
{
    TTransformParam param;
    CImageTile32 img(10, 10);
    // Installed after the image is built, so that the tile is what fails to allocate. The default
    // has to return before the checks, since the setting is not tied to this image.
    SetImageAllocator(FailingAllocator);
    PlotTransformedPixel(param, img, 1, 1, TPixel32{0xFFFFFFFFu}, 255);
    SetImageAllocator(nullptr);
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0u, img.GetPixel(1, 1).m_v);
}

} // namespace
} // namespace vask
