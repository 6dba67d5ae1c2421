/*
 * Checks that each mosaic cell is filled with the average of its pixels, for 8, 16 and 32-bit
 * images. The filter reads a source and writes a separate destination, which the tests first make
 * a copy of the source so that untouched pixels can be recognised. Cells are anchored at the image
 * origin, not at the context's rectangle. The last argument chooses how the selection acts: true
 * decides for whole cells, false mixes pixel by pixel.
 */
#include "_manga/kernel/mosaic.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

TEST(Mosaic, CellAveragesAlphaWeighted)
{
    CImageTile32 src(8, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            src.SetPixel(x, y, TPixel32{y < 4 ? 0x0000FF00u : 0xFFFF0000u});
    CImageTile32 dst(src);
    TFilterContext ctx;
    ctx.Init32(src, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(FilterMosaic32(ctx, src, dst, 8, 8, true));
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0x7FFF0000u);
    EXPECT_EQ(dst.GetPixel(7, 7).m_v, 0x7FFF0000u);

    CImageTile32 clear(4, 4);
    clear.Fill(TPixel32{0x00123456u});
    CImageTile32 out(clear);
    TFilterContext ctxClear;
    ctxClear.Init32(clear, 0, 0, nullptr, nullptr);
    FilterMosaic32(ctxClear, clear, out, 2, 2, true);
    // A cell without any alpha becomes 0; the old colour 0x123456 is not kept.
    EXPECT_EQ(out.GetPixel(1, 1).m_v, 0u);
}

TEST(Mosaic, GridAnchoredAtOriginAndClippedAtEdges)
{
    CImageTile8 src(44, 10);
    for (int32_t x = 0; x < 44; ++x)
        for (int32_t y = 0; y < 10; ++y)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x)});
    CImageTile8 dst(src);
    TFilterContext ctx;
    ctx.InitWhole(src, nullptr);
    // The rectangle spans x 13 to 22, but whole cells are written, from x = 8 up to 31. Values
    // equal x, so cell 8 to 15 averages 11.5 and truncates to 11.
    ctx.m_rect = TRect(13, 0, 10, 10);
    FilterMosaic8(ctx, src, dst, 8, 8, true);
    EXPECT_EQ(dst.GetPixel(7, 0).m_v, 7);       // before the first cell
    EXPECT_EQ(dst.GetPixel(8, 0).m_v, 11);      // cell 8..15
    EXPECT_EQ(dst.GetPixel(24, 9).m_v, 27);     // the cell at the rectangle's right edge, rows 8..9 only
    EXPECT_EQ(dst.GetPixel(32, 0).m_v, 32);     // beyond it

    TFilterContext whole;
    whole.InitWhole(src, nullptr);
    CImageTile8 all(src);
    FilterMosaic8(whole, src, all, 8, 8, true);
    EXPECT_EQ(all.GetPixel(43, 0).m_v, (40 + 41 + 42 + 43) / 4);
    CImageTile8 same(src);
    // A cell width of 0 is accepted as nothing to do: the call succeeds and the copy stays as it
    // was.
    EXPECT_TRUE(FilterMosaic8(whole, src, same, 0, 8, true));
    EXPECT_EQ(same.GetPixel(3, 3).m_v, 3);
}

TEST(Mosaic, SelectionRules)
{
    CImageTile8 src(16, 8);
    for (int32_t x = 0; x < 16; ++x)
        for (int32_t y = 0; y < 8; ++y)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x < 8 ? 10 * x : 100)});
    CImageTile8 mask(16, 8);
    mask.Fill(TPixel8{0});
    mask.SetPixel(2, 2, TPixel8{255}); // D = 255 / 64 = 3: replaced
    mask.SetPixel(9, 2, TPixel8{50});  // D = 0: kept
    TFilterContext ctx;
    ctx.Init8(src, 0, 0, &mask, nullptr);
    ctx.m_rect = TRect(0, 0, 16, 8);
    CImageTile8 whole(src);
    FilterMosaic8(ctx, src, whole, 8, 8, true);
    // The row values 0, 10 to 70 average 35. Even this unselected pixel changes, since the cell is
    // replaced as a whole.
    EXPECT_EQ(whole.GetPixel(0, 0).m_v, 35);
    EXPECT_EQ(whole.GetPixel(9, 2).m_v, 100);

    mask.SetPixel(3, 3, TPixel8{128});
    CImageTile8 perPixel(src);
    FilterMosaic8(ctx, src, perPixel, 8, 8, false);
    EXPECT_EQ(perPixel.GetPixel(2, 2).m_v, 35);
    // Adding 1 and then v >> 8 before the final shift divides by 255, rounding down: 8290 / 255
    // gives 32.
    const uint32_t v = 35 * 128 + 30 * 127 + 1;
    EXPECT_EQ(perPixel.GetPixel(3, 3).m_v, (v + (v >> 8)) >> 8);
    EXPECT_EQ(perPixel.GetPixel(4, 4).m_v, 40);

    // A selection value of 0 keeps 16-bit values exactly.
    CImageTile16 deep(8, 8);
    deep.Fill(TPixel16{65535});
    deep.SetPixel(0, 0, TPixel16{300});
    CImageTile16 deepOut(deep);
    CImageTile8 none(8, 8);
    none.Fill(TPixel8{0});
    none.SetPixel(7, 7, TPixel8{1});
    TFilterContext ctx16;
    ctx16.m_mask = &none;
    ctx16.m_rect = TRect(0, 0, 8, 8);
    FilterMosaic16(ctx16, deep, deepOut, 4, 4, false);
    EXPECT_EQ(deepOut.GetPixel(0, 0).m_v, 300);
    EXPECT_EQ(deepOut.GetPixel(1, 0).m_v, 65535);
    // Mixing 65535 with itself in this formula yields 65534, so a selection of 0 has to bypass the
    // mix to keep values exact.
    const uint32_t mixed = 65535u * 1 + 65535u * 254 + 1;
    EXPECT_EQ(deepOut.GetPixel(7, 7).m_v, (mixed + (mixed >> 8)) >> 8); // mixed at 1
}

} // namespace
