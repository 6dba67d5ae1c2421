/*
 * Checks brush settings held in memory: the tip block, its input curves, the colour offset and
 * jitter, the texture working copy, and the brush that owns the blocks. Tests set fields or call
 * setters, run an operation, then compare the result with a literal or a hand-computed value.
 * Pixels are 64-bit integers changed in place, so one result becomes the input of the next call
 * unless the test restores it. Curve lookups depend on BuildTables, and the work image follows
 * changed texture settings after RebuildTexture.
 */
#include "_manga/brush/colour_variation.h"
#include "_manga/brush/input_control.h"
#include "_manga/brush/unified_brush.h"
#include "_manga/brush/unified_tip.h"
#include "_manga/core/maths.h"
#include "_manga/image/image.h"
#include "_manga/pixel/colour_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace vask {

namespace {

// Packs 16 bits per channel, blue lowest and alpha highest. The parameters are 64-bit because
// shifting a 32-bit value by 32 or 48 is undefined. Nothing is masked, so a value above 0xFFFF
// would spill into the next channel.
uint64_t Pixel64(uint64_t b, uint64_t g, uint64_t r, uint64_t a)
{
    return a << 48 | r << 32 | g << 16 | b;
}

// The flags have to be set before the tables are built, because BuildTables leaves the table of a
// switched-off input empty. Passing build as false gives a control that Evaluate must cope with
// unprepared.
TInputControl MakeControl(bool pressure, bool speed, bool build)
{
    TInputControl control;
    control.m_enabled[kInputPressure] = pressure;
    control.m_enabled[kInputSpeed] = speed;
    if (build)
        control.BuildTables();
    return control;
}

// Dirties fields of several kinds first, so that a Reset which skipped one of them would be
// noticed. GetTipAt(4) leaves five tips behind, and Reset has to cut them back to a single circle.
TEST(UnifiedTip, ResetBlock)
{
    TUnifiedTip block;
    block.GetTipAt(4);
    block.SetInterval(3.0);
    block.m_opacity = 0.2;
    block.m_colorJitter.m_model = kColorModelHsl;
    block.m_colorJitter.m_hue = 30;
    block.m_colorOffset.m_light = 40;
    block.m_scatterRemainder = 0.7;
    block.m_copyStampOffsetX = 12;
    block.m_ofsControl.m_enabled[kInputSpeed] = true;
    block.Reset();
    EXPECT_FALSE(block.IsEnabled());
    ASSERT_EQ(1, block.GetTipCount());
    EXPECT_TRUE(block.m_tips[0].IsKindCircle());
    EXPECT_EQ(0.1, block.GetInterval());
    EXPECT_EQ(1.0, block.m_opacity);
    EXPECT_TRUE(block.m_sizeControl.m_enabled[kInputPressure]);
    EXPECT_TRUE(block.m_opacityControl.m_enabled[kInputPressure]);
    EXPECT_TRUE(block.m_gradControl.m_enabled[kInputPressure]);
    EXPECT_TRUE(block.m_tipIndexControl.m_enabled[kInputPressure]);
    EXPECT_FALSE(block.m_ofsControl.m_enabled[kInputSpeed]);
    EXPECT_FALSE(block.m_wcMixControl.m_curve[kInputPressure].IsIdentity());
    EXPECT_FALSE(block.m_textureEffectControl.m_curve[kInputSpeed].IsIdentity());
    // Reset zeroes the jitter hue but keeps the jitter's colour model, and it leaves the colour
    // offset alone: the light of 40 set above survives. Callers wanting those at their defaults
    // must set them separately.
    EXPECT_EQ(0, block.m_colorJitter.m_hue);
    EXPECT_EQ(kColorModelHsl, block.m_colorJitter.m_model);
    EXPECT_EQ(40, block.m_colorOffset.m_light);
    EXPECT_EQ(0.0, block.m_scatterRemainder);
    EXPECT_EQ(0, block.m_copyStampOffsetX);
    EXPECT_EQ(70, block.m_wcAround);
    EXPECT_EQ(30, block.m_wcBrush);
    EXPECT_EQ(150.0, block.m_scatterPointDensityPer);
    EXPECT_EQ(0xFF80C4F7u, block.m_strokeColorSpec);
    EXPECT_TRUE(block.IsTextureEnabled());
    EXPECT_EQ(kTextureSub, block.GetTextureOp());
    EXPECT_EQ(0.5, block.GetTextureEffect());
}

// The interval is held in 0.01 to 10 with both ends allowed. Zero and negative input land on 0.01,
// so the stored spacing stays above zero.
TEST(UnifiedTip, IntervalIsClamped)
{
    struct {
        double in, out;
    } const cases[] = {{0, 0.01}, {50, 10}, {0.5, 0.5}, {-3, 0.01}, {10, 10}};
    TUnifiedTip block;
    for (const auto& c : cases) {
        block.SetInterval(c.in);
        EXPECT_EQ(c.out, block.GetInterval()) << c.in;
    }
}

// GetTipAt grows the list on demand: index 3 of a one-tip block yields four tips. It returns a
// reference to the stored tip, so the 40 must show up in m_tips[3].
TEST(UnifiedTip, TipListOperations)
{
    TUnifiedTip block;
    block.ShuffleOrder();
    EXPECT_EQ(std::vector<int32_t>{0}, block.m_tipOrderList);
    block.GetTipAt(3).m_mul = 40;
    EXPECT_EQ(4, block.GetTipCount());
    EXPECT_EQ(40, block.m_tips[3].m_mul);
    block.AppendTip();
    EXPECT_EQ(5, block.GetTipCount());
    SRand(11);
    block.ShuffleOrder();
    // The order itself is not checked, just that it is a permutation. Sorting a copy must give 0
    // to 4, with no index lost or repeated.
    std::vector<int32_t> sorted = block.m_tipOrderList;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), sorted);
}

// A bitmap needs the stroke direction because its default rotation follows the stroke; kRotNone
// removes that need, but roller drawing brings it back whatever the rotation. Roller drawing also
// overrides the scatter flag, which stays stored and takes effect again once drawing is normal.
TEST(UnifiedTip, DirectionAndSingleBitmapTests)
{
    TUnifiedTip block;
    EXPECT_FALSE(block.NeedsDirection());
    block.m_tips[0].SetKind(kTipBmp);
    EXPECT_TRUE(block.NeedsDirection());
    EXPECT_TRUE(block.IsSingleBitmap());
    block.m_tips[0].m_rotType = kRotNone;
    EXPECT_FALSE(block.NeedsDirection());
    block.SetDraw(kDrawRoller);
    EXPECT_TRUE(block.NeedsDirection());
    block.AppendTip();
    EXPECT_FALSE(block.IsSingleBitmap());
    block.m_scatterEnabled = 1;
    EXPECT_FALSE(block.IsScatterOn());
    block.SetDraw(kDrawNormal);
    EXPECT_TRUE(block.IsScatterOn());
}

// By default the block follows the caller's argument; kAAOn and kAAOff each override it.
TEST(UnifiedTip, AntiAliasingChoice)
{
    TUnifiedTip block;
    EXPECT_TRUE(block.ResolveAA(true));
    EXPECT_FALSE(block.ResolveAA(false));
    block.m_aa = kAAOn;
    EXPECT_TRUE(block.ResolveAA(false));
    block.m_aa = kAAOff;
    EXPECT_FALSE(block.ResolveAA(true));
}

// Enabled inputs multiply: 0.3 x 0.5 = 0.15. Speed counts only once tables are built, whereas
// pressure works without them. Pressure 1.5 is held at 1, leaving 0.5, and a negative speed drops
// out as a factor of 1 instead of forcing the result to 0.
TEST(InputControl, Evaluate)
{
    struct {
        bool pressure, speed, build;
        double p, s, expected;
    } const cases[] = {
        {false, false, false, 0.3, 0.5, 1.0},
        {true, false, false, 0.3, 0.5, 0.3},
        {true, false, true, 0.3, 0.5, 0.3},
        {true, true, true, 0.3, 0.5, 0.15},
        {true, true, false, 0.3, 0.5, 0.3},
        {true, true, true, 1.5, 0.5, 0.5},
        {true, true, true, 0.4, -1.0, 0.4},
        {false, true, false, 0.3, 0.5, 1.0},
    };
    for (const auto& c : cases) {
        const TInputControl control = MakeControl(c.pressure, c.speed, c.build);
        EXPECT_DOUBLE_EQ(c.expected, control.Evaluate(c.p, c.s)) << c.pressure << c.speed << c.build << c.p;
    }
}

// The table has 65536 entries, one per 16-bit input level. Neighbouring entries of a straight line
// differ by about 0.000015, well inside the 1e-4 tolerance. The descending curve gives 1 - x, so
// 0.25 becomes 0.75.
TEST(InputControl, CurvesGoThroughTheirTables)
{
    TInputControl control;
    control.ClearDescending();
    control.m_enabled[kInputPressure] = true;
    control.BuildTables();
    EXPECT_EQ(65536u, control.m_table[kInputPressure].size());
    EXPECT_TRUE(control.m_table[kInputSpeed].empty());
    EXPECT_NEAR(1.0, control.Evaluate(0.0, 0.0), 1e-4);
    EXPECT_NEAR(0.75, control.Evaluate(0.25, 0.0), 1e-4);
    EXPECT_NEAR(0.0, control.Evaluate(1.0, 0.0), 1e-4);
    control.Clear();
    EXPECT_FALSE(control.m_enabled[kInputPressure]);
    EXPECT_TRUE(control.m_curve[kInputPressure].IsIdentity());
}

// Light works as a percentage towards white or black, so 100 and -100 reach the ends whatever the
// start colour, and alpha 0x1234 stays as it was. An all-zero offset must return the exact input,
// without the small loss of a colour model conversion.
TEST(ColorOffset, LightAndHueShifts)
{
    const uint64_t orange = Pixel64(0x2000, 0x8000, 0xE000, 0x1234);
    uint64_t c = orange;
    TColorOffset offset;
    offset.Apply(c);
    EXPECT_EQ(orange, c);

    offset.m_light = 100;
    offset.Apply(c);
    EXPECT_EQ(Pixel64(0xFFFF, 0xFFFF, 0xFFFF, 0x1234), c);
    c = orange;
    offset.m_light = -100;
    offset.Apply(c);
    EXPECT_EQ(Pixel64(0, 0, 0, 0x1234), c);

    // A full turn changes nothing beyond the model's own round trip.
    float h;
    float ch;
    float y;
    PixelToHcy64(orange, h, ch, y);
    uint64_t roundTrip = orange;
    HcyToPixel64(h, ch, y, roundTrip);
    c = orange;
    offset.m_light = 0;
    offset.m_hue = 360;
    offset.Apply(c);
    EXPECT_EQ(roundTrip, c);

    // An unknown model number leaves the pixel untouched, even though the hue is still 360 here.
    offset.m_model = 7;
    c = orange;
    offset.Apply(c);
    EXPECT_EQ(orange, c);
}

// Light 50 covers half the distance from 0.5 to 1, giving 0.75, or about 0xC000 in 16 bits; one
// unit of rounding is allowed. A hue of 120 degrees must turn pure red into pure green exactly.
TEST(ColorOffset, HslModel)
{
    TColorOffset offset;
    offset.m_model = kColorModelHsl;
    offset.m_light = 50;
    uint64_t grey = Pixel64(0x8000, 0x8000, 0x8000, 0xFFFF);
    offset.Apply(grey);
    // Lightness 0.5 moves half way to 1.
    const uint64_t expected = 0xC000;
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(grey & 0xFFFF), 1.0);
    EXPECT_EQ(grey & 0xFFFF, (grey >> 16) & 0xFFFF);
    offset.m_light = 0;
    offset.m_hue = 120;
    uint64_t red = Pixel64(0, 0, 0xFFFF, 0xFFFF);
    offset.Apply(red);
    EXPECT_EQ(Pixel64(0, 0xFFFF, 0, 0xFFFF), red);
}

TEST(ColorJitter, AlphaWindow)
{
    TColorJitter jitter;
    EXPECT_EQ(1000, jitter.ApplyAlpha(1000, 0.9));
    // At 100 the window is as wide as the whole range. Centred on alpha 0 it would span -0.5 to
    // 0.5, so it is shifted to 0 to 1, and the start alpha no longer matters. A draw of 0.5 gives
    // 32767.5, cut to 32767.
    jitter.m_alpha = 100;
    for (int alpha : {0, 20000, 65535}) {
        EXPECT_EQ(0, jitter.ApplyAlpha(alpha, 0.0)) << alpha;
        EXPECT_EQ(65535, jitter.ApplyAlpha(alpha, 1.0)) << alpha;
        EXPECT_EQ(32767, jitter.ApplyAlpha(alpha, 0.5)) << alpha;
    }
    jitter.m_alpha = 20;
    // Window 0.1 .. 0.3 around 0.2 x 65535.
    EXPECT_EQ(6553, jitter.ApplyAlpha(13107, 0.0));
    // Beyond 100 the window reaches below 0: held at 0.
    jitter.m_alpha = 300;
    EXPECT_EQ(0, jitter.ApplyAlpha(30000, 0.0));
    EXPECT_EQ(65535, jitter.ApplyAlpha(30000, 1.0));
    // The extreme strength must not overflow integer arithmetic; the result still has to be held
    // within 0 to 65535.
    jitter.m_alpha = INT_MAX;
    EXPECT_EQ(0, jitter.ApplyAlpha(30000, 0.5));
}

// The second random number drives light and the first drives hue, with 0.5 meaning no change. The
// second call starts from the white left by the first and still reaches black.
TEST(ColorJitter, LightAndHue)
{
    TColorJitter jitter;
    jitter.m_light = 100;
    uint64_t c = Pixel64(0x4000, 0x4000, 0x4000, 0x7777);
    jitter.Apply(c, 0.0, 1.0, 0.0);
    EXPECT_EQ(Pixel64(0xFFFF, 0xFFFF, 0xFFFF, 0x7777), c);
    jitter.Apply(c, 0.0, 0.0, 0.0);
    EXPECT_EQ(Pixel64(0, 0, 0, 0x7777), c);

    TColorJitter hue;
    hue.m_model = kColorModelHsl;
    hue.m_hue = 100;
    uint64_t red = Pixel64(0, 0, 0xFFFF, 0xFFFF);
    // r1 = 0.5 + 1/3: a third of a turn, red to green.
    hue.Apply(red, 0.5 + 1.0 / 3.0, 0.0, 0.0);
    EXPECT_EQ(0u, (red >> 32) & 0xFFFF);
    EXPECT_GT((red >> 16) & 0xFFFF, 0xFFF0u);
    // A negative strength counts as no jitter, so the pixel comes back bit for bit.
    hue.m_hue = -100;
    red = Pixel64(0, 0, 0xFFFF, 0xFFFF);
    hue.Apply(red, 0.9, 0.0, 0.0);
    EXPECT_EQ(Pixel64(0, 0, 0xFFFF, 0xFFFF), red);
}

// SetTextureImages builds the work image itself, so size and invert are set before it. The source
// keeps its size, letting later rebuilds start from it again.
TEST(UnifiedTip, TextureRebuild)
{
    CImage8 source(100, 60);
    source.Fill(TPixel8{0});
    CImage8 work;
    TUnifiedTip block;
    block.m_textureSizeMul = 0.5;
    block.m_textureInvert = 1;
    block.SetTextureImages(&source, &work);
    EXPECT_EQ(50, work.GetWidth());
    EXPECT_EQ(30, work.GetHeight());
    EXPECT_TRUE(work.IsFilledWith(TPixel8{255}));
    EXPECT_EQ(100, source.GetWidth());
    EXPECT_EQ(&work, block.GetDabTexture());
    EXPECT_EQ(nullptr, block.GetAreaTexture());

    source.Fill(TPixel8{5});
    block.m_textureInvert = 0;
    block.m_textureSizeMul = 2.0;
    // Brightness is subtracted: 5 - 10 is held at 0, and 100 - 10 gives 90 further down.
    block.m_textureBrightness = 10;
    block.RebuildTexture();
    EXPECT_EQ(200, work.GetWidth());
    EXPECT_TRUE(work.IsFilledWith(TPixel8{0}));
    source.Fill(TPixel8{100});
    block.m_textureSizeMul = 1.0;
    block.RebuildTexture();
    EXPECT_TRUE(work.IsFilledWith(TPixel8{90}));
    // Negating INT_MIN in int would overflow, so the extremes need wider arithmetic before the
    // result is held at 255.
    block.m_textureBrightness = INT_MIN;
    block.m_textureContrast = INT_MAX;
    block.RebuildTexture();
    EXPECT_TRUE(work.IsFilledWith(TPixel8{255}));
}

// The side limit is 8192: 100 x 82 = 8200 is refused, while 100 x 81.92 = 8192 passes. After a
// refusal both getters return null, yet the work image keeps its last good size, and a later valid
// multiplier brings the texture back.
TEST(UnifiedTip, OversizedTextureStaysOut)
{
    CImage8 source(100, 10);
    source.Fill(TPixel8{7});
    CImage8 work;
    TUnifiedTip block;
    block.m_textureTarget = 2;
    block.SetTextureImages(&source, &work);
    EXPECT_EQ(&work, block.GetDabTexture());
    EXPECT_EQ(&work, block.GetAreaTexture());
    for (double mul : {82.0, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        block.m_textureSizeMul = mul;
        block.RebuildTexture();
        EXPECT_EQ(nullptr, block.GetDabTexture()) << mul;
        EXPECT_EQ(nullptr, block.GetAreaTexture()) << mul;
        EXPECT_EQ(100, source.GetWidth());
        EXPECT_EQ(100, work.GetWidth());
    }
    block.m_textureSizeMul = 81.92;
    block.RebuildTexture();
    EXPECT_EQ(&work, block.GetDabTexture());
    EXPECT_EQ(8192, work.GetWidth());
}

TEST(UnifiedTip, TextureTargetsAndStrength)
{
    CImage8 source(4, 4);
    CImage8 work;
    TUnifiedTip block;
    EXPECT_EQ(nullptr, block.GetDabTexture());
    block.SetTextureImages(&source, &work);
    block.m_textureTarget = kTextureArea;
    EXPECT_EQ(nullptr, block.GetDabTexture());
    EXPECT_EQ(&work, block.GetAreaTexture());
    block.m_textureTarget = kTextureDab;
    EXPECT_EQ(nullptr, block.GetAreaTexture());

    // All inputs off: the strength is the effect alone.
    EXPECT_EQ(127, block.GetTextureStrength8());
    block.m_textureEffectControl.m_enabled[kInputPressure] = true;
    block.m_textureEffectControl.BuildTables();
    block.SetInputs(0.25, 0.0);
    EXPECT_EQ(95, block.GetTextureStrength8());

    // False keeps the source image; true also drops the image pointer and the file name.
    block.ResetTexture(false);
    EXPECT_EQ(&source, block.m_textureSource);
    block.m_textureFile = u"paper.png";
    block.ResetTexture(true);
    EXPECT_EQ(nullptr, block.m_textureSource);
    EXPECT_TRUE(block.m_textureFile.empty());
}

// Copying takes over the cache pointer, not the cache, while the tip list is separate. Resetting
// the copy must therefore leave the original's pointer in place.
TEST(UnifiedBrush, ResetAndCopy)
{
    TUnifiedBrush brush;
    EXPECT_TRUE(brush.IsDestColor());
    EXPECT_TRUE(brush.IsOrderAbove());
    EXPECT_TRUE(brush.GetTriLinear());
    EXPECT_EQ(1, brush.CountEnabledBlocks());
    EXPECT_TRUE(brush.m_blocks[0].IsEnabled());
    brush.m_blocks[2].SetEnabled(true);
    brush.m_blocks[0].SetMerge(kMergeMask);
    brush.ResetFirstMerge();
    EXPECT_TRUE(brush.m_blocks[0].IsMergeNormal());
    EXPECT_EQ(2, brush.CountEnabledBlocks());

    // The block only carries the cache's address.
    int marker = 0;
    // This pointer is compared and never dereferenced; an int's address merely serves as a
    // recognisable value.
    TTipImageCache* cache = reinterpret_cast<TTipImageCache*>(&marker);
    brush.m_blocks[1].SetImageCache(cache);
    brush.m_blocks[1].GetTipAt(2);
    brush.SetEraser(true);
    TUnifiedBrush copy;
    copy = brush;
    EXPECT_TRUE(copy.GetEraser());
    EXPECT_EQ(cache, copy.m_blocks[1].GetImageCache());
    EXPECT_EQ(3, copy.m_blocks[1].GetTipCount());
    copy.Reset();
    EXPECT_EQ(1, copy.CountEnabledBlocks());
    EXPECT_EQ(nullptr, copy.m_blocks[1].GetImageCache());
    EXPECT_FALSE(copy.GetEraser());
    EXPECT_EQ(cache, brush.m_blocks[1].GetImageCache());
}

} // namespace
} // namespace vask
