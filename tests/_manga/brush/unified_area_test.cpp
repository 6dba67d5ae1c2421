/*
 * Checks how the coverage or colour gathered for a unified brush stroke is put onto a layer. The
 * tests write straight into the stroke buffer instead of drawing dabs, then the fixture binds the
 * engine to a layer and its working copy and applies one area. The results show that the layer is
 * rebuilt from the working copy at each apply, so applying again does not pile up.
 */
#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/image/image_tile_format.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const int32_t kAreaSide = 256;
// Covers a quarter of the images; the pixels that the tests set and read all lie inside it.
const TRect kAreaRect(0, 0, 128, 128);

// A unified brush's work images and a layer of each kind, all at origin 0.
struct TUnifiedAreaFixture {
    // Binding hands the engine the addresses of the members below, and the later apply works on
    // them, so a fixture must stay where it is between the two calls.
    CBrushEngine engine;
    CBrushInfo brush;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile32 layer32{kAreaSide, kAreaSide};
    CImageTile32 copy32{kAreaSide, kAreaSide};
    CImageTile16 layer16{kAreaSide, kAreaSide};
    CImageTile16 copy16{kAreaSide, kAreaSide};
    CImageTile8 layer8{kAreaSide, kAreaSide};
    CImageTile8 copy8{kAreaSide, kAreaSide};
    CImageTile1 layer1{kAreaSide, kAreaSide};
    CImageTile1 copy1{kAreaSide, kAreaSide};

    TUnifiedAreaFixture()
    {
        // The defaults are one block's coverage, the mono destination and full alpha; tests change
        // just what they are about. The stroke colour is made from the brush first and then gets a
        // fixed foreground, so expected pixels can be computed from it.
        brush.SetType(kBrushUnified);
        brush.m_unified.SetDest(kDestMono);
        brush.m_alpha = 1.0;
        color = TStrokeColor(brush);
        color.m_fore = 0xFF2060A0u;
        buffer.Resize(kAreaSide, kAreaSide);
        engine.SetDrawType(kBrushUnified);
    }

    // Any kind other than the three named ones falls through to the 1-bit layer.
    void Bind(int32_t kind)
    {
        if (kind == kTarget32)
            engine.SetTarget32(nullptr, &layer32, &copy32, nullptr, &buffer, &brush);
        else if (kind == kTarget16)
            engine.SetTarget16(nullptr, &layer16, &copy16, nullptr, &buffer, &brush);
        else if (kind == kTarget8)
            engine.SetTarget8(nullptr, &layer8, &copy8, nullptr, &buffer, &brush);
        else
            engine.SetTarget1(nullptr, &layer1, &copy1, nullptr, &buffer, &brush);
    }

    void Cover(int32_t block, int32_t x, int32_t y)
    {
        // 65535 is full 16-bit coverage, so the brush alpha and the colour alone decide the
        // result.
        buffer.m_coverage16[block].SetPixel(x, y, TPixel16{65535});
    }

    void Apply(int32_t kind)
    {
        // Binds anew each time, so a test may change the brush and apply again.
        Bind(kind);
        engine.ApplyUnifiedArea(&brush, &color, kAreaRect, kind);
    }
};

TEST(UnifiedAreaTest, SingleBlockAboveCompositesOnceAtTheBrushAlpha)
{
    TUnifiedAreaFixture f;
    f.brush.m_alpha = 0.5;
    // The working copy and the layer deliberately differ at this pixel, grey against green.
    // Equality with the hand-made result, which starts from the copy, shows that the layer's own
    // green is replaced and not composited onto.
    f.copy32.SetPixel(11, 10, TPixel32{0xFF808080u});
    f.layer32.SetPixel(11, 10, TPixel32{0xFF00FF00u});
    f.Cover(0, 10, 10);
    f.Cover(0, 11, 10);
    f.Apply(kTarget32);
    // The same compositing by hand: operation 28, opacity trunc(0.5 x 255).
    CImageTile32 expected(f.copy32);
    // 0.5 x 255 = 127.5, cut to 127.
    TPaintContext32 ctx = MakeTileContext<TPaintContext32>(PAINT_NORMAL, 127, TPixel32{f.color.m_fore});
    BltTiles(ctx, expected, 0, 0, f.buffer.m_coverage16[0], kAreaRect);
    EXPECT_EQ(f.layer32.GetPixel(10, 10).m_v, expected.GetPixel(10, 10).m_v);
    EXPECT_EQ(f.layer32.GetPixel(11, 10).m_v, expected.GetPixel(11, 10).m_v);
    // 127 of 255 through a 16-bit coverage of 65535.
    EXPECT_NEAR(f.layer32.GetPixel(10, 10).m_v >> 24, 127u, 1u);
    EXPECT_EQ(f.layer32.GetPixel(10, 10).m_v & 0xFFFFFF, f.color.m_fore & 0xFFFFFF);
}

// Block 0 covers both pixels and block 1 just the second, so the first shows the stroke and the
// second the erasure.
TEST(UnifiedAreaTest, MaskBlockErasesTheBlockBelowIt)
{
    TUnifiedAreaFixture f;
    f.brush.m_alpha = 0.5;
    f.brush.m_unified.m_blocks[1].SetEnabled(true);
    f.brush.m_unified.m_blocks[1].SetMerge(kMergeMask);
    f.Cover(0, 10, 10);
    f.Cover(0, 20, 10);
    f.Cover(1, 20, 10);
    f.Apply(kTarget32);
    EXPECT_EQ(f.layer32.GetPixel(10, 10).m_v >> 24, 127u);
    EXPECT_EQ(f.layer32.GetPixel(20, 10).m_v >> 24, 0u);
    // The composition image holds block 0 with block 1 erased out of it.
    EXPECT_EQ(f.buffer.m_unified32.GetPixel(20, 10).m_v >> 24, 0u);
    // The brush alpha is not in the composition image yet: the 255 here becomes 127 on the layer,
    // because the alpha is applied to the merged blocks as a whole.
    EXPECT_EQ(f.buffer.m_unified32.GetPixel(10, 10).m_v >> 24, 255u);
}

// White is the telling foreground, since as an ordinary colour it gives no ink on a grey layer,
// while the special colour gives 255 regardless. The second apply must bring the pixel from 255
// back to 0, which works because it starts from the untouched copy.
TEST(UnifiedAreaTest, SpecColourPaintsFullInkOnGreyLayers)
{
    TUnifiedAreaFixture f;
    f.color.m_fore = 0xFFFFFFFFu;
    f.brush.m_unified.m_blocks[0].SetStrokeColor(kColorSpec);
    f.Cover(0, 10, 10);
    f.Apply(kTarget8);
    EXPECT_EQ(f.layer8.GetPixel(10, 10).m_v, 255);
    f.brush.m_unified.m_blocks[0].SetStrokeColor(kColorFore);
    f.Apply(kTarget8);
    EXPECT_EQ(f.layer8.GetPixel(10, 10).m_v, 0);
}

TEST(UnifiedAreaTest, BelowKeepsOpaqueLayerPixels)
{
    TUnifiedAreaFixture f;
    f.brush.m_unified.SetOrder(kOrderBelow);
    // Copy and layer are given the same pixel, as they would agree before a stroke. The three
    // pixels checked are covered and opaque, covered and empty, and not covered.
    f.copy32.SetPixel(10, 10, TPixel32{0xFF00FF00u});
    f.layer32.SetPixel(10, 10, TPixel32{0xFF00FF00u});
    f.Cover(0, 10, 10);
    f.Cover(0, 20, 10);
    f.Apply(kTarget32);
    EXPECT_EQ(f.layer32.GetPixel(10, 10).m_v, 0xFF00FF00u);
    EXPECT_EQ(f.layer32.GetPixel(20, 10).m_v, f.color.m_fore);
    EXPECT_EQ(f.layer32.GetPixel(30, 10).m_v >> 24, 0u);
}

TEST(UnifiedAreaTest, LayerDestinationAtFullAlphaCopiesTheMixedCanvas)
{
    TUnifiedAreaFixture f;
    f.brush.m_unified.SetDest(kDestLayer);
    f.copy32.FillRect(0, 0, kAreaSide, kAreaSide, TPixel32{0xFF0000FFu});
    f.layer32.FillRect(0, 0, kAreaSide, kAreaSide, TPixel32{0xFF0000FFu});
    f.Bind(kTarget32);
    // The backup brings the layer's blue into the canvas and needs the target bound first. It also
    // has to come before the row is written, or it would overwrite those pixels.
    f.engine.InitTipBackupRegion(0);
    f.engine.BackupLayerTip(kAreaRect, 0, kTarget32);
    for (int32_t x = 0; x < 128; ++x)
        f.buffer.m_color64[0].SetPixel(x, 5, ToPixel64(TPixel32{0x80000000u | static_cast<uint32_t>(x) << 8}));
    f.Apply(kTarget32);
    // The canvas alpha 0x80 is lower than the opaque layer's 0xFF, so an exact match proves a
    // copy; compositing over the blue would have kept the layer opaque. Row 6 still has the
    // backed-up blue.
    for (int32_t x = 0; x < 128; ++x)
        EXPECT_EQ(f.layer32.GetPixel(x, 5).m_v, 0x80000000u | static_cast<uint32_t>(x) << 8);
    EXPECT_EQ(f.layer32.GetPixel(3, 6).m_v, 0xFF0000FFu);
    // Below full alpha the canvas goes over the working copy at the alpha.
    f.brush.m_alpha = 0.5;
    f.Apply(kTarget32);
    // (operation 56 moves the alpha toward the canvas's as well).
    const uint32_t mixed = f.layer32.GetPixel(100, 5).m_v;
    // The canvas has alpha 0x80 and no blue here, the copy alpha 0xFF and full blue. Values
    // strictly between show that both took part.
    EXPECT_GT(mixed >> 24, 0x80u);
    EXPECT_LT(mixed >> 24, 0xFFu);
    EXPECT_NE(mixed & 0xFF, 0u);
    EXPECT_NE(mixed & 0xFF, 0xFFu);
}

// These layer kinds have no colour canvas to copy from, so asking for the layer destination must
// give the same pixels as mono.
TEST(UnifiedAreaTest, LayerDestinationOnBitAndDeepGreyLayersActsAsMono)
{
    for (int32_t kind : {kTarget1, kTarget16}) {
        TUnifiedAreaFixture mono;
        TUnifiedAreaFixture layer;
        mono.brush.m_unified.SetDest(kDestMono);
        layer.brush.m_unified.SetDest(kDestLayer);
        for (TUnifiedAreaFixture* f : {&mono, &layer}) {
            for (int32_t x = 4; x < 60; ++x)
                f->Cover(0, x, 7);
            f->Apply(kind);
        }
        if (kind == kTarget1) {
            // Also requires a set pixel, as two empty layers would be equal too.
            EXPECT_EQ(layer.layer1.GetPixel(30, 7).m_v, 1);
            EXPECT_EQ(layer.layer1.GetPixel(30, 7).m_v, mono.layer1.GetPixel(30, 7).m_v);
        } else {
            EXPECT_EQ(layer.layer16.GetPixel(30, 7).m_v, mono.layer16.GetPixel(30, 7).m_v);
            EXPECT_GT(layer.layer16.GetPixel(30, 7).m_v, 0);
        }
    }
}

TEST(UnifiedAreaTest, GreyInkOfUnifiedBrushesFollowsTheLuminance)
{
    TStrokeColor color;
    color.m_fore = 0xFFFF0000u;
    // 179 equals 255 - 76, where 76 is red's part of 255 at the usual weight 0.299; 170 equals 255
    // - 85, the plain mean of the three channels. The two functions are therefore not
    // interchangeable.
    EXPECT_EQ(color.GetFore8(), 179);
    EXPECT_EQ(GetInk8(0xFFFF0000u), 170);
}

} // namespace
} // namespace vask
