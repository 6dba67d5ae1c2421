/*
 * Checks the small functions that prepare a dab before it is painted: which tip it takes, its
 * size, angle and colour, the tip image, and the stamp onto the target. The early tests call pure
 * calculations with hand-computed results, while the later ones set up an engine, a brush and a
 * stroke and look at the pixels. Stamping needs a fixed order: the stroke gets its brush, the
 * engine its target, and the dab is initialised with the stroke and colour before the image is
 * stamped. Where random numbers take part, the tests check bounds or sets of results instead of
 * exact values.
 */
#include "_manga/brush/dab_helpers.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_colour_stamp.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/dab_mask_texture.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/tip_shape_image.h"
#include "_manga/core/maths.h"
#include "_manga/raster/dab.h"
#include "_manga/raster/dab_tile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

TUnifiedTip MakeBlock(int32_t tips, int32_t mode)
{
    TUnifiedTip block;
    // Clearing first makes the number of tips exactly the one asked for, whatever a new block
    // starts with.
    block.m_tips.clear();
    for (int32_t i = 0; i < tips; ++i)
        block.AppendTip();
    block.m_tipIndex = mode;
    return block;
}

// Asks for the tip of dabs 0, 1, 2 and so on with the other arguments fixed, so only the dab
// number changes. The same block is passed to each call.
std::vector<int32_t> TipSequence(TUnifiedTip& block, int32_t count)
{
    std::vector<int32_t> sequence;
    for (int32_t n = 0; n < count; ++n)
        sequence.push_back(GetTipIndex(n, 1.0, 0.0, 1234, block));
    return sequence;
}

TEST(DabHelpersTest, TipIndexModes)
{
    // Reflect turns round without repeating the end tips, so three tips give a cycle of four: 0,
    // 1, 2, 1.
    TUnifiedTip reflect = MakeBlock(3, kTipIndexReflect);
    EXPECT_EQ(TipSequence(reflect, 7), (std::vector<int32_t>{0, 1, 2, 1, 0, 1, 2}));
    TUnifiedTip pad = MakeBlock(3, kTipIndexPad);
    EXPECT_EQ(TipSequence(pad, 5), (std::vector<int32_t>{0, 1, 2, 2, 2}));
    // Descending order counts down from the last tip, and dab 3 wraps back to tip 2.
    TUnifiedTip repeat = MakeBlock(3, kTipIndexRepeat);
    repeat.m_tipOrder = kTipOrderDescend;
    EXPECT_EQ(TipSequence(repeat, 4), (std::vector<int32_t>{2, 1, 0, 2}));
    // With one tip the reflect cycle would have a length of 2 * (1 - 1) = 0, so this case must
    // give 0 without dividing by it.
    TUnifiedTip single = MakeBlock(1, kTipIndexReflect);
    EXPECT_EQ(TipSequence(single, 3), (std::vector<int32_t>{0, 0, 0}));
}

TEST(DabHelpersTest, RandomTipsFollowTheirWeights)
{
    TUnifiedTip block = MakeBlock(3, kTipIndexRandom);
    block.m_tips[1].m_weight = 0;
    // Tip 1 has weight 0 and must not appear at all. 300 draws are enough that both other tips are
    // practically certain to turn up.
    const std::vector<int32_t> picks = TipSequence(block, 300);
    EXPECT_EQ(std::count(picks.begin(), picks.end(), 1), 0);
    EXPECT_GT(std::count(picks.begin(), picks.end(), 0), 0);
    EXPECT_GT(std::count(picks.begin(), picks.end(), 2), 0);
    // When all weights are 0 there is nothing to choose by, and the pick falls back to tip 0.
    for (TBrushTip& tip : block.m_tips)
        tip.m_weight = 0;
    const std::vector<int32_t> zero = TipSequence(block, 50);
    EXPECT_EQ(std::count(zero.begin(), zero.end(), 0), 50);
}

TEST(DabHelpersTest, ShuffleVisitsEveryTipOncePerRound)
{
    TUnifiedTip block = MakeBlock(4, kTipIndexShuffle);
    SRand(7);
    std::vector<int32_t> round = TipSequence(block, 4);
    // Only the set of tips matters, not their order, so the round is sorted before comparing.
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(DabHelpersTest, SizesOfRotatedDabsAndScatter)
{
    int32_t w = 0;
    int32_t h = 0;
    // The side is rounded up, made odd and widened by 2: 10 becomes 11 and then 13. Below, 11 * 2
    // = 22 becomes 23 and then 25, and 6 * 2 = 12 becomes 13 and then 15.
    GetRotatedDabSize(10, 10, 1.0, GetTurn(0.0), w, h);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 13);
    GetRotatedDabSize(11, 6, 2.0, GetTurn(0.0), w, h);
    EXPECT_EQ(w, 25);
    EXPECT_EQ(h, 15);
    GetRotatedDabSize(10, 10, 1.0, GetTurn(kPi / 4), w, h);
    EXPECT_EQ(w, 17); // ceil(14.14) = 15, odd, plus 2
    EXPECT_DOUBLE_EQ(GetScatterSize(5.0, 50.0, 0.0), 5.0);
    // Full jitter can only shrink the size: the result lies between 0 and the given 5.
    const double jittered = GetScatterSize(5.0, 50.0, 100.0);
    EXPECT_GE(jittered, 0.0);
    EXPECT_LE(jittered, 5.0);
    // A last argument of 5 leaves the amount at 121, while 0 brings it down to 0.
    EXPECT_DOUBLE_EQ(GetScatterAmount(121.0, 10.0, 5.0), 121.0);
    EXPECT_DOUBLE_EQ(GetScatterAmount(121.0, 10.0, 0.0), 0.0);
}

TEST(DabHelpersTest, RotationRulesWithoutRandomness)
{
    double angle = 1.0;
    // The angle is both input and output, so it is set again before each call. With true the
    // starting angle is kept and 75 turns it by minus half pi; with false and 50 the starting 1.0
    // is dropped and 0 remains.
    ApplyClassicRotation(true, 75, 0, angle);
    EXPECT_NEAR(angle, 1.0 - 0.5 * kPi, 1e-12);
    angle = 1.0;
    ApplyClassicRotation(false, 50, 0, angle);
    EXPECT_NEAR(angle, 0.0, 1e-12);
    angle = 0.0;
    // The tip rotation is given in degrees and subtracted: 90 turns the angle by minus pi / 2.
    ApplyTipRotation(90.0, 0.0, angle);
    EXPECT_NEAR(angle, -kPi / 2, 1e-12);
}

TEST(DabHelpersTest, DabBoxOfAHalfPixelRadius)
{
    CImageTile8 image(100, 100);
    TDabCircle dab;
    dab.m_x = 10.5;
    dab.m_y = 10.5;
    dab.m_radius = 0.5;
    TRect box;
    ASSERT_TRUE(GetDabBounds(dab, image, box));
    // The circle reaches from 10.0 to 11.0, which is exactly pixel 10. An edge lying on 11.0 must
    // not pull in pixel 11.
    EXPECT_EQ(box, TRect(10, 10, 1, 1));
}

TEST(DabHelpersTest, ColourJitters)
{
    uint32_t colour = 0xFF3366CCu;
    // An amount of 0 must leave the colour exactly as it was, without rounding on the way.
    JitterHue(colour, 0.0);
    JitterColorTowardsBack(colour, 0xFFFFFFFFu, 0.0);
    EXPECT_EQ(colour, 0xFF3366CCu);
    SRand(3);
    for (int i = 0; i < 20; ++i) {
        uint32_t grey = 0x80808080u;
        JitterHue(grey, 50.0);
        EXPECT_EQ(grey, 0x80808080u); // no saturation: no hue to turn
        uint32_t red = 0xFFFF0000u;
        JitterHue(red, 10.0); // within 18 degrees of red
        EXPECT_EQ(red >> 24, 0xFFu);
        // Near pure red one of the other two channels stays 0. The other grows with the angle, to
        // at most 18 / 60 * 255 = 76.5, hence the limit of 77.
        EXPECT_EQ(std::min((red >> 8) & 0xFF, red & 0xFF), 0u);
        EXPECT_EQ((red >> 16) & 0xFF, 255u);
        EXPECT_LE(std::max((red >> 8) & 0xFF, red & 0xFF), 77u);
    }
}

TEST(DabHelpersTest, CircleAndPathTipImages)
{
    CImage8 circle;
    ASSERT_TRUE(MakeCircleTipImage8(circle, 3.0, 200, true));
    // The side is twice the radius plus 2: 3.0 gives 8, and 5.5 below gives 13.
    EXPECT_EQ(circle.m_width, 8);
    EXPECT_EQ(circle.m_height, 8);
    EXPECT_EQ(circle.GetPixel(4, 4).m_v, 200);
    EXPECT_EQ(circle.GetPixel(0, 0).m_v, 0);
    CImage32 colour;
    ASSERT_TRUE(MakeCircleTipImage32(colour, 5.5, 0xFF0000FFu, 255, false));
    EXPECT_EQ(colour.m_width, 13);
    EXPECT_EQ(colour.GetPixel(6, 6).m_v, 0xFF0000FFu);
    // A radius this large is refused. The image does not keep its earlier 8 by 8 content but
    // becomes a single empty pixel, so callers still hold a valid image.
    EXPECT_FALSE(MakeCircleTipImage8(circle, kMaxTipSide, 200, true));
    EXPECT_EQ(circle.m_width, 1);
    EXPECT_EQ(circle.GetPixel(0, 0).m_v, 0);
    TBrushPath path;
    // Parse has to run before the path can be drawn, even when no path text was set; the unparsed
    // path below is refused.
    path.Parse();
    CImage8 arrow;
    ASSERT_TRUE(MakePathTipImage8(arrow, path, 9.0, 255, true));
    EXPECT_EQ(arrow.m_height, 20);
    EXPECT_EQ(arrow.m_width, 20);
    EXPECT_EQ(arrow.GetPixel(12, 10).m_v, 255);
    EXPECT_EQ(arrow.GetPixel(3, 10).m_v, 0); // the notch
    EXPECT_EQ(arrow.GetPixel(18, 1).m_v, 0);
    TBrushPath unparsed;
    EXPECT_FALSE(MakePathTipImage8(arrow, unparsed, 9.0, 255, true));
    EXPECT_EQ(arrow.m_width, 1);
}

TEST(DabHelpersTest, PlainColourGatingAndTriLinear)
{
    TUnifiedTip block;
    TBrushTip tip;
    // While the tip uses the stroke colour, the block's source decides. Once that is switched off,
    // the tip's own source counts instead, so the answer changes twice below with the block left
    // at kColorMat.
    EXPECT_TRUE(UsesPlainColor(block, tip));
    block.SetStrokeColor(kColorMat);
    EXPECT_FALSE(UsesPlainColor(block, tip));
    tip.SetUseStrokeColor(false);
    EXPECT_TRUE(UsesPlainColor(block, tip));
    tip.m_colorSource = kColorMat;
    EXPECT_FALSE(UsesPlainColor(block, tip));

    CBrushEngine engine;
    CBrushInfo brush;
    brush.SetType(kBrushProgram);
    EXPECT_TRUE(IsGatedBlock(brush, engine, 0));
    brush.SetType(kBrushScatter);
    // For a scatter brush the gate depends on parameter 3, whereas a program brush is gated and a
    // pen is not, without that parameter being set.
    brush.m_params.m_value[3] = 0;
    EXPECT_FALSE(IsGatedBlock(brush, engine, 0));
    brush.m_params.m_value[3] = 1;
    EXPECT_TRUE(IsGatedBlock(brush, engine, 0));
    brush.SetType(kBrushPen);
    EXPECT_FALSE(IsGatedBlock(brush, engine, 0));
    EXPECT_FALSE(UseTriLinear(brush, 10.0));
    brush.SetType(kBrushUnified);
    brush.m_unified.SetTriLinear(true);
    brush.m_unified.SetDest(kDestColor);
    // The size limit is exclusive: 29.9 still qualifies and 30.0 does not.
    EXPECT_TRUE(UseTriLinear(brush, 29.9));
    EXPECT_FALSE(UseTriLinear(brush, 30.0));
}

TEST(DabHelpersTest, MaskRecordAndContextTakeTheBlockTexture)
{
    CBrushEngine engine;
    CBrushInfo brush;
    brush.SetType(kBrushUnified);
    TUnifiedTip& block = brush.m_unified.m_blocks[1];
    CImage8 source(16, 16);
    source.Fill(TPixel8{90});
    CImage8 work;
    block.SetTextureOp(kTextureMul2);
    block.SetTextureEffect(1.0);
    // Two images are given, and the record and the context below must both take the second, the
    // work image, not the source.
    block.SetTextureImages(&source, &work);
    CImageTile8 mask(64, 64);
    TDabMask record;
    record.FromBrush(brush, 1, &mask, 5, -6, engine);
    EXPECT_EQ(record.m_mask, &mask);
    EXPECT_EQ(record.m_offsetX, 5);
    EXPECT_EQ(record.m_offsetY, -6);
    EXPECT_EQ(record.m_texture, &work);
    EXPECT_EQ(record.m_textureMode, kTextureMul2);
    EXPECT_EQ(record.m_textureStrength, block.GetTextureStrength8());
    // The record is filled again for block 0, which has no texture. Texture and offsets from the
    // first call must be gone, or the old texture would be applied to the wrong block.
    record.FromBrush(brush, 0, nullptr, engine);
    EXPECT_EQ(record.m_texture, nullptr);
    EXPECT_EQ(record.m_offsetX, 0);
    TPaintContext16 ctx;
    SetContextTexture(ctx, brush, 1, engine);
    EXPECT_EQ(ctx.m_texture, &work);
    EXPECT_EQ(ctx.m_textureMode, kTextureMul2);
}

TEST(DabHelpersTest, FinishedDabsOfUnifiedAndBitmapBrushes)
{
    CBrushEngine engine;
    CBrushInfo brush;
    brush.SetType(kBrushUnified);
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    block.GetTipAt(0).m_mul = 50;
    block.GetTipAt(0).m_transformX = 200;
    block.GetTipAt(0).m_rotType = kRotNone;
    TDab dab;
    dab.m_radius = 4.0;
    dab.m_x = 20.0;
    // The size is the diameter 8 times 50 percent, which is 4. The horizontal stretch of 200
    // percent then gives a sizeX of 8.
    FinishDab(brush, engine, dab);
    EXPECT_DOUBLE_EQ(dab.m_size, 4.0);
    EXPECT_DOUBLE_EQ(dab.m_sizeX, 8.0);
    EXPECT_DOUBLE_EQ(dab.m_angle, 0.0);
    EXPECT_DOUBLE_EQ(dab.m_x, 20.0);

    CBrushInfo bitmap;
    bitmap.SetType(kBrushBitmap);
    TBrushImages images;
    images.m_tips[0].SetSlot(CImage32(4, 8), u"a", 1, 0);
    // The block is handed the address of the image cache, so the cache has to exist for as long as
    // the block looks up tips.
    bitmap.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
    bitmap.m_params.m_value[8] = 0;
    TDab frame;
    frame.m_radius = 3.0;
    frame.m_index = 3;
    FinishDab(bitmap, engine, frame);
    EXPECT_DOUBLE_EQ(frame.m_size, 6.0);
    EXPECT_EQ(frame.m_tipImage, 1);
    double size = 0.0;
    double angle = 0.0;
    double scale = 0.0;
    frame.m_mirror = 1;
    // Size, angle and scale are results. The mirrored dab gets its angle negated, and the scale is
    // the dab size 6 over the image's 8-pixel side.
    const TTipImage* entry = GetDabTipEntry(size, angle, scale, bitmap, frame);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_name, u"a");
    EXPECT_DOUBLE_EQ(angle, -frame.m_angle);
    EXPECT_DOUBLE_EQ(scale, 6.0 / 8.0);
}

TEST(DabHelpersTest, LightColourStampOnAOneBitLayerClearsBits)
{
    CBrushEngine engine;
    CBrushInfo brush;
    brush.SetType(kBrushBitmap);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    TStrokeColor colour;
    colour.m_fore = 0xFFE0E0E0u;
    CImageTile1 layer(256, 256);
    layer.Fill(TPixel1{1});
    engine.SetTarget1(nullptr, &layer, nullptr, nullptr, nullptr, &brush);
    TDab dab;
    dab.Init(&stroke, &colour);
    TDabImage image;
    image.m_mask.reset(new CImage8(4, 4));
    image.m_mask->Fill(TPixel8{255});
    image.m_isMask = true;
    image.m_leftInt = 10;
    image.m_topInt = 20;
    StampDabImageColor(engine, dab, engine.GetTarget(), image, 0.0, 0.0);
    // The 4 by 4 mask at (10, 20) covers columns 10 to 13 and rows 20 to 23, so (13, 23) is its
    // last pixel and column 14 keeps its bit.
    EXPECT_EQ(layer.GetPixel(10, 20).m_v, 0);
    EXPECT_EQ(layer.GetPixel(13, 23).m_v, 0);
    EXPECT_EQ(layer.GetPixel(14, 23).m_v, 1);
    // The dab was given the address of the colour, so the new value reaches the second stamp
    // without another Init. A dark colour sets bits where the light one cleared them.
    colour.m_fore = 0xFF101010u;
    layer.Fill(TPixel1{0});
    StampDabImageColor(engine, dab, engine.GetTarget(), image, 0.0, 0.0);
    EXPECT_EQ(layer.GetPixel(12, 22).m_v, 1);
}

TEST(DabHelpersTest, ColourStampOnAColourLayerGoesToTheWorkImage)
{
    CBrushEngine engine;
    CBrushInfo brush;
    brush.SetType(kBrushScatter);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    TStrokeColor colour;
    colour.m_fore = 0xFFFF0000u;
    CStrokeBuffer buffer;
    buffer.Resize(512, 256);
    CImageTile32 layer(384, 256);
    engine.SetTarget32(nullptr, &layer, nullptr, nullptr, &buffer, &brush);
    // The stamp is shifted by this origin: the image's left edge 10 lands in column 138 of the
    // buffer, and column 137 must stay empty.
    engine.SetAreaOrigin(128, 0);
    TDab dab;
    dab.Init(&stroke, &colour);
    TDabImage image;
    image.m_mask.reset(new CImage8(3, 3));
    image.m_mask->Fill(TPixel8{255});
    image.m_leftInt = 10;
    image.m_topInt = 20;
    StampDabImageColor(engine, dab, engine.GetTarget(), image, 0.0, 0.0);
    const TPixel64 painted = buffer.m_color64[0].GetPixel(138, 21);
    EXPECT_EQ(painted.m_r, 65535);
    EXPECT_EQ(painted.m_g, 0);
    EXPECT_EQ(painted.m_a, 65535);
    EXPECT_EQ(buffer.m_color64[0].GetPixel(137, 21).m_a, 0);
    // The layer itself is not touched here; the paint goes only to the stroke buffer.
    EXPECT_FALSE(layer.HasContent());
}

TEST(DabHelpersTest, SelectionClipsTheDabImage)
{
    CBrushEngine engine;
    CImageTile8 selection(256, 256);
    // Selects columns 0 to 101, so the edge falls in the middle of the dab image.
    selection.FillRect(0, 0, 102, 256, TPixel8{255});
    CImageTile32 layer(256, 256);
    engine.SetTarget32(nullptr, &layer, nullptr, &selection, nullptr, nullptr);
    TDabImage image;
    image.m_mask.reset(new CImage8(4, 1));
    image.m_mask->Fill(TPixel8{200});
    // The offset is added to a layer position to reach an image pixel, so image column 1 is layer
    // column 101, still selected, and column 2 is 102, just outside.
    image.m_offsetX = -100;
    image.m_offsetY = -7;
    ClipDabImageByMask(engine.GetTarget(), image);
    EXPECT_EQ(image.m_mask->GetPixel(1, 0).m_v, 200);
    EXPECT_EQ(image.m_mask->GetPixel(2, 0).m_v, 0);
}

} // namespace
} // namespace vask
