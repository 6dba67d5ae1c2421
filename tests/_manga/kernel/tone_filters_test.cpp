/*
 * Runs the tone filters (inversion, homogenize, posterize, brightness, scale, levels and curves)
 * at several pixel depths and checks exact values. A filter context is set up first with the
 * offset, mask and work rectangle, then handed to the filter, which changes the image in place.
 * Much of the checking concerns tiles: an absent tile stands for one uniform value, so a filter
 * may change that value, create the tile or leave it alone. Masks are read in tile-aligned and
 * unaligned positions, which must give the same pixels.
 */
#include "_manga/kernel/tone_filters.h"

#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vask;

TEST(ToneFilters, NegaPosi8OfEmptyLayerLeavesNoTile)
{
    CImageTile8 image(300, 200);
    TFilterContext ctx;
    ctx.Init8(image, 0, 0, nullptr, nullptr);
    // Inverting an absent tile changes its uniform value from 0 to 255 and needs no pixel storage.
    FilterNegaPosi8(ctx, image);
    EXPECT_EQ(0, CountPresentTiles(image));
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        EXPECT_EQ(255, image.m_uniform[n].m_v);
    EXPECT_EQ(255, image.GetPixel(299, 199).m_v);
}

TEST(ToneFilters, NegaPosi32KeepsAbsentTransparentTiles)
{
    CImageTile32 image(300, 200);
    // Writing these pixels allocates tile 0, tile 1 stays absent and transparent, and tile 2 is
    // absent but opaque black, giving the filter three different cases.
    image.SetPixel(5, 5, TPixel32{0xFF102030u});
    image.SetPixel(6, 5, TPixel32{0x00102030u});
    image.FillTile(2, 0, TPixel32{0xFF000000u});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    FilterNegaPosi32(ctx, image);
    EXPECT_EQ(0xFFEFDFCFu, image.GetPixel(5, 5).m_v);
    // Inversion works on the colour channels even at alpha 0, and alpha itself is kept: 0x10
    // becomes 0xEF.
    EXPECT_EQ(0x00EFDFCFu, image.GetPixel(6, 5).m_v);
    EXPECT_EQ(0x00FFFFFFu, image.GetPixel(0, 0).m_v) << "transparent black inside the allocated tile";
    EXPECT_EQ(nullptr, image.m_tiles[1]);
    EXPECT_EQ(0u, image.m_uniform[1].m_v);
    EXPECT_NE(nullptr, image.m_tiles[2]) << "an absent tile of another value is created";
    EXPECT_EQ(0xFFFFFFFFu, image.GetPixel(280, 10).m_v);
    // Tile 0 was already there and tile 2 was created by the filter. Tile 1 stays absent, because
    // inverting its transparent value would store colour nobody sees.
    EXPECT_EQ(2, CountPresentTiles(image));
}

TEST(ToneFilters, HomogenizeAndPosterize8)
{
    CImageTile8 image(4, 1);
    const uint8_t values[] = {0, 1, 100, 255};
    for (int32_t x = 0; x < 4; ++x)
        image.SetPixel(x, 0, TPixel8{values[x]});
    TFilterContext ctx;
    ctx.Init8(image, 0, 0, nullptr, nullptr);
    // Zero stays zero and other values become 77. The filters that follow work on this result, so
    // their order matters to the expected numbers.
    FilterHomogenize8(ctx, image, 77);
    EXPECT_EQ(0, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(77, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(77, image.GetPixel(3, 0).m_v);
    // Four levels lie 255 / 3 = 85 apart, at 0, 85, 170 and 255, so 77 goes to 85. Brightness then
    // adds 10 to both values.
    FilterPoster8(ctx, image, 4);
    EXPECT_EQ(85, image.GetPixel(1, 0).m_v);
    FilterBrightness8(ctx, image, 10, 0);
    EXPECT_EQ(10, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(95, image.GetPixel(1, 0).m_v);
}

TEST(ToneFilters, ColourTablesPerChannel)
{
    CImageTile32 image(2, 1);
    image.SetPixel(0, 0, TPixel32{0xFF204060u});
    image.SetPixel(1, 0, TPixel32{0x80C0C0C0u});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    // Percentages in the order red, green, blue: 0x20 doubles to 0x40, 0x40 stays and 0x60 halves
    // to 0x30. In the second pixel 0xC0 doubled passes 255 and is clamped to 0xFF.
    FilterScale32(ctx, image, 200, 100, 50);
    EXPECT_EQ(0xFF404030u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0x80FFC060u, image.GetPixel(1, 0).m_v);

    const TLevelParam identity{0, 0.5, 1, 0, 1, 1};
    // Differs from identity by swapping the fourth and fifth values, 0 and 1, which reverses the
    // output.
    const TLevelParam invert{0, 0.5, 1, 1, 0, 1};
    FilterLevel32(ctx, image, invert, identity, identity);
    EXPECT_EQ((image.GetPixel(0, 0).m_v >> 16) & 255, 255u - 0x40);

    double curve[256];
    for (int i = 0; i < 256; ++i)
        curve[i] = 255 - i;
    FilterToneCurve32(ctx, image, curve, curve, curve);
    // Red was already inverted by the levels, so the falling curve brings it back from 0xBF to
    // 0x40. Green and blue are inverted here for the first time.
    EXPECT_EQ(0xFF40BFCFu, image.GetPixel(0, 0).m_v);

    CImageTile64 deep(1, 1);
    // Channels are listed blue, green, red, alpha, so inversion gives 65535 - 100 = 65435 for blue
    // and 65535 - 300 = 65235 for red.
    deep.SetPixel(0, 0, TPixel64{100, 200, 300, 0xFFFF});
    TFilterContext deepCtx;
    deepCtx.Init64(deep, 0, 0, nullptr, nullptr);
    FilterNegaPosi64(deepCtx, deep);
    EXPECT_EQ(65435, deep.GetPixel(0, 0).m_b);
    EXPECT_EQ(65235, deep.GetPixel(0, 0).m_r);
    // The last argument, -100, flattens the values to the middle, 32768. Posterizing to two levels
    // then sends that to the upper one, 65535.
    FilterBrightness64(deepCtx, deep, 0, -100);
    EXPECT_EQ(32768, deep.GetPixel(0, 0).m_g);
    FilterPoster64(deepCtx, deep, 2);
    EXPECT_EQ(65535, deep.GetPixel(0, 0).m_g);
    // A 16-bit curve needs one entry for each of the 65536 channel values. Alpha is not passed
    // through it.
    std::vector<double> zero(65536, 0.0);
    FilterToneCurve64(deepCtx, deep, zero.data(), zero.data(), zero.data());
    EXPECT_EQ(0, deep.GetPixel(0, 0).m_r);
    EXPECT_EQ(0xFFFF, deep.GetPixel(0, 0).m_a);
    FilterLevel64(deepCtx, deep, invert, invert, invert);
    EXPECT_EQ(65535, deep.GetPixel(0, 0).m_b);
}

TEST(ToneFilters, HalfTransparentPixelMovesHalfWayWhenSelected)
{
    CImageTile32 image(4, 4);
    image.Fill(TPixel32{0x80000000u});
    // Copied before the filter runs, so the unmasked case below starts from the same pixels.
    CImageTile32 plain(image);
    CImageTile8 mask(4, 4);
    mask.Fill(TPixel8{255});
    mask.GetTileForWrite(0, 0); // an allocated tile: the mask counts
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    FilterNegaPosi32(ctx, image);
    const uint32_t moved = image.GetPixel(1, 1).m_v;
    EXPECT_EQ(0x80u, moved >> 24);
    // Under a mask the pixel's own alpha weighs the change: 0x80 moves black about halfway to
    // white, near 128. Without a mask the colour is replaced outright and reaches 255.
    EXPECT_NEAR(128, static_cast<int>(moved & 255), 2);

    TFilterContext whole;
    whole.Init32(plain, 0, 0, nullptr, nullptr);
    FilterNegaPosi32(whole, plain);
    EXPECT_EQ(0x80FFFFFFu, plain.GetPixel(1, 1).m_v);
}

// The 16-bit mix at mask value 128, with the mask read tile against tile and
// pixel by pixel.
TEST(ToneFilters, SixteenBitMixUnderHalfSelection)
{
    for (const int32_t ofs : {0, 128, 3}) {
        CImageTile16 image(200, 130);
        image.Fill(TPixel16{1000});
        CImageTile8 mask(400, 300);
        mask.Fill(TPixel8{128});
        // Allocates a tile the image does not reach at any of the offsets, so the mask counts
        // while the parts that are read come from absent tiles with the uniform value 128.
        mask.GetTileForWrite(3, 2);
        TFilterContext ctx;
        // The context is set up from the 8-bit mask, so the offsets and rectangle are then set by
        // hand to suit the 200 x 130 image.
        ctx.Init8(mask, 0, 0, &mask, nullptr);
        ctx.m_ofsX = ofs;
        ctx.m_ofsY = ofs;
        ctx.m_rect = TRect(0, 0, 200, 130);
        FilterNegaPosi16(ctx, image);
        // Mask value 128 widens to 128 * 257 = 32896, and 1000 inverts to 64535. The sum,
        // 2155582360, fits unsigned but not signed 32 bits; shifted down it gives 32891.
        const uint32_t expected = ((65535u - 32896) * 1000 + 32896u * 64535) >> 16;
        EXPECT_EQ(expected, image.GetPixel(0, 0).m_v) << ofs;
        EXPECT_EQ(expected, image.GetPixel(199, 129).m_v) << ofs;
        EXPECT_EQ(0, CountPresentTiles(image)) << "uniform tiles are optimised away";
    }
}

TEST(ToneFilters, AbsentMaskTileOfZeroLeavesTile)
{
    CImageTile8 image(256, 128);
    image.Fill(TPixel8{40});
    // One odd pixel in each image tile keeps both from being uniform, so they are handled pixel by
    // pixel. The left one lies under the absent zero mask tile and must not change.
    image.SetPixel(0, 0, TPixel8{41});
    image.SetPixel(200, 0, TPixel8{41});
    CImageTile8 mask(256, 128);
    mask.FillTile(1, 0, TPixel8{255});
    mask.GetTileForWrite(1, 0);
    TFilterContext ctx;
    ctx.Init8(image, 0, 0, &mask, nullptr);
    ctx.m_rect = TRect(0, 0, 256, 128);
    FilterNegaPosi8(ctx, image);
    EXPECT_EQ(41, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(40, image.GetPixel(1, 1).m_v);
    EXPECT_EQ(214, image.GetPixel(200, 0).m_v);
    EXPECT_EQ(215, image.GetPixel(201, 0).m_v);
}

TEST(ToneFilters, AlignedAndUnalignedMasksAgree)
{
    auto run = [](int32_t ofs) {
        CImageTile8 image(300, 140);
        for (int32_t y = 0; y < 140; ++y)
            for (int32_t x = 0; x < 300; ++x)
                image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x * 7 + y)});
        CImageTile8 mask(600, 600);
        // The mask pattern moves with the offset, so layer pixel (x, y) sees x + 3y modulo 256
        // whatever the offset is. Any difference between the runs comes from how the mask is read.
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 600; ++x)
                mask.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x - ofs) + 3 * (y - ofs))});
        TFilterContext ctx;
        ctx.Init8(image, ofs, ofs, &mask, nullptr);
        ctx.m_rect = TRect(0, 0, 300, 140);
        FilterNegaPosi8(ctx, image);
        std::vector<uint8_t> out;
        for (int32_t y = 0; y < 140; ++y)
            for (int32_t x = 0; x < 300; ++x)
                out.push_back(image.GetPixel(x, y).m_v);
        return out;
    };
    const std::vector<uint8_t> aligned = run(128);
    EXPECT_EQ(aligned, run(5));
    const uint8_t v = 3 * 7 + 2;
    const uint8_t m = 3 + 3 * 2;
    // At (3, 2) the value is 23 and the mask 9: (232 * 9 + 23 * 246) / 255 = 7746 / 255, which
    // truncates to 30.
    EXPECT_EQ((static_cast<uint8_t>(255 - v) * m + v * (255 - m)) / 255, aligned[2 * 300 + 3]);
}

TEST(ToneFilters, NegaPosi1InvertsFromHalfSelection)
{
    CImageTile1 image(300, 2);
    image.SetPixel(0, 0, TPixel1{1});
    CImageTile8 mask(300, 2);
    // The ramp puts each mask value from 0 to 255 under one pixel. A bit cannot be mixed, so it
    // flips from 128 upwards and stays below that; pixel 0 keeps its 1 under mask 0.
    for (int32_t x = 0; x < 256; ++x)
        mask.SetPixel(x, 0, TPixel8{static_cast<uint8_t>(x)});
    mask.SetPixel(0, 1, TPixel8{200});
    TFilterContext ctx;
    ctx.Init8(mask, 0, 0, &mask, nullptr);
    FilterNegaPosi1(ctx, image);
    EXPECT_EQ(1, image.GetPixel(0, 0).m_v);
    for (int32_t x = 1; x < 128; ++x)
        EXPECT_EQ(0, image.GetPixel(x, 0).m_v) << x;
    for (int32_t x = 128; x < 256; ++x)
        EXPECT_EQ(1, image.GetPixel(x, 0).m_v) << x;
    EXPECT_EQ(0, image.GetPixel(260, 0).m_v);
    EXPECT_EQ(1, image.GetPixel(0, 1).m_v);

    // Exactly two full tiles with no mask: the inversion is done on the uniform values, without
    // allocating.
    CImageTile1 all(256, 128);
    TFilterContext whole;
    whole.InitWhole(all, nullptr);
    FilterNegaPosi1(whole, all);
    EXPECT_EQ(0, CountPresentTiles(all));
    EXPECT_EQ(1, all.GetPixel(255, 127).m_v);
}

} // namespace

namespace {

using namespace vask;

TEST(ToneFilters, EmptyWorkRectangleWritesNothing)
{
    CImageTile8 image(300, 300);
    CImageTile32 colour(300, 300);
    colour.Fill(TPixel32{0xFF000000u});
    TFilterContext ctx;
    ctx.Init8(image, 0, 0, nullptr, nullptr);
    // The clip lies beyond the 300 pixel width, so nothing is left to work on. Even the uniform
    // values of absent tiles must stay, though inverting them would allocate nothing in the grey
    // image.
    ctx.ClipRect(TRect(400, 0, 10, 10));
    FilterNegaPosi8(ctx, image);
    FilterNegaPosi32(ctx, colour);
    EXPECT_EQ(0, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF000000u, colour.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, CountPresentTiles(colour));
}

} // namespace
