/*
 * Builds dab images from small synthetic tips and checks which tip level they read, how large they
 * are and where they lie, then follows the same tips through bounds and bitmap rendering. A
 * fixture ties a tip cache, brush, stroke, colour and engine together, and the cases change single
 * fields of it before they build. The tips are flat or have one filled corner, so one or two
 * pixels are enough to tell which source was used and how it was turned. Rendering needs an engine
 * target first, and the watercolour case also needs a begun stroke.
 */
#include "_manga/brush/dab_image.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_cells.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// A bitmap brush with one w x h tip in slot 0; every ink level filled with
// 10 x (level + 1) so that the level a dab image comes from shows.
struct TTipFixture {
    // The members point at one another: the brush at the tip cache, the stroke at the brush. A
    // copied fixture would still refer to the original, and images stands first so that it is
    // destroyed last.
    TBrushImages images;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CBrushEngine engine;

    TTipFixture(int32_t w, int32_t h, int32_t type = kBrushBitmap)
    {
        CImage32 tip(w, h);
        tip.Fill(TPixel32{0xFF000000u});
        images.m_tips[0].SetSlot(tip, u"tip", 0, 0);
        double relative = 1.0;
        // GetImage hands out a const image. The cast lets the fixture repaint the cached entry in
        // place, so the brush sees the new values. This has to follow SetSlot, which puts the tip
        // into the cache.
        TTipImage& entry = const_cast<TTipImage&>(*images.m_tips[0].GetImage(0, relative));
        entry.m_ink.Fill(TPixel8{10});
        // m_ink is level 0, so level n sits at index n - 1. Level 1 gets 20 and level 10 gets 110.
        for (int32_t level = 1; level <= TTipImage::kLevelCount; ++level)
            entry.m_inkLevels[level - 1]->Fill(TPixel8{static_cast<uint8_t>(10 * (level + 1))});
        brush.SetType(type);
        brush.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
        stroke.SetBrush(&brush);
        // Rebuilt here because the member was constructed before the brush had its type and tip.
        color = TStrokeColor(brush);
        color.m_antiAlias = 1;
    }

    TDab MakeDab(double x, double y, double size)
    {
        TDab dab;
        dab.Init(&stroke, &color);
        dab.m_x = x;
        dab.m_y = y;
        dab.m_size = size;
        dab.m_radius = size / 2.0;
        return dab;
    }

    // The centre value of the mask built for a dab of the size.
    int32_t CentreLevelValue(double size, bool smooth, int32_t& width)
    {
        const TDab dab = MakeDab(64.0, 64.0, size);
        TDabImage image;
        // -1 cannot be a pixel value, so a failed build does not look like some level. The
        // caller's width is then left unchanged.
        if (!BuildDabImage(brush, dab, engine, true, image, false, smooth) || !image.m_mask)
            return -1;
        width = image.m_width;
        return image.m_mask->GetPixel(image.m_width / 2, image.m_height / 2).m_v;
    }
};

TEST(DabImageTest, MipLevelSuitsTheDabSize)
{
    // The level halves the tip until the remaining scale lies between 0.5 and 1. Size 40 on 100
    // pixels is 0.4, so level 1 at 0.8 serves; size 0.05 is 0.0005, and 1024 times that is 0.512
    // at level 10. The image side is the scaled side rounded up, made odd and widened by 2: 40
    // gives 41 + 2 = 43.
    TTipFixture f(100, 100);
    // size -> level value (10 x (level + 1)), image width.
    const struct {
        double size;
        bool smooth;
        int32_t value;
        int32_t width;
    } cases[] = {
        {40.0, true, 20, 43},   // level 1 (50 x 50) at 0.8
        {10.0, true, 40, 13},   // level 3 (13 x 13) at 0.8: ceil(10.4) = 11, + 2
        {60.0, true, 10, 63},   // the full image at 0.6
        {10.0, false, 10, 13},  // anti-aliasing off: always the full image
        {0.05, true, 110, 3},   // level 10
    };
    for (const auto& c : cases) {
        int32_t width = 0;
        EXPECT_EQ(f.CentreLevelValue(c.size, c.smooth, width), c.value) << c.size;
        EXPECT_EQ(width, c.width) << c.size;
    }
}

TEST(DabImageTest, SizeAndPositionOfTheImage)
{
    TTipFixture f(10, 6);
    f.engine.SetAreaOrigin(128, -256);
    TDab dab = f.MakeDab(10.25, 3.5, 10.0);
    TDabImage image;
    // The sixth argument asks for the measurements alone: the call succeeds and fills in size and
    // position, but makes no mask.
    ASSERT_TRUE(BuildDabImage(f.brush, dab, f.engine, true, image, true, true));
    EXPECT_EQ(image.m_width, 13);
    EXPECT_EQ(image.m_height, 9);
    // The image is centred on the dab: 10.25 - 13 / 2 = 3.75 and 3.5 - 9 / 2 = -1. The offsets
    // negate the whole-pixel corner plus the area origin: -(3 + 128) = -131 and -(-1 - 256) = 257.
    EXPECT_DOUBLE_EQ(image.m_left, 3.75);
    EXPECT_DOUBLE_EQ(image.m_top, -1.0);
    EXPECT_EQ(image.m_leftInt, 3);
    EXPECT_EQ(image.m_topInt, -1);
    EXPECT_EQ(image.m_offsetX, -131);
    EXPECT_EQ(image.m_offsetY, 257);
    EXPECT_FALSE(image.m_mask);
    // Built: the tip with its one-pixel border, the colour form in colour mode.
    ASSERT_TRUE(BuildDabImage(f.brush, dab, f.engine, false, image, false, true));
    ASSERT_TRUE(image.m_color);
    EXPECT_FALSE(image.m_mask);
    EXPECT_FALSE(image.m_isMask);
    EXPECT_EQ(image.m_color->GetPixel(6, 4).m_v, 0xFF000000u);
    EXPECT_EQ(image.m_color->GetPixel(0, 4).m_v, 0u);
}

TEST(DabImageTest, NoTipOrOversizedImageBuildsNothing)
{
    TTipFixture f(10, 10);
    TDabImage image;
    // Size 8190 becomes 8191 when made odd and 8193 with the border, which is over the limit,
    // whereas 8189 is odd already and ends at 8191. The second case only measures, which avoids
    // allocating an image of that size.
    const TDab huge = f.MakeDab(0.0, 0.0, 8190.0);
    EXPECT_FALSE(BuildDabImage(f.brush, huge, f.engine, true, image, false, false));
    EXPECT_FALSE(image.m_mask);
    // Sides are odd: 8191 is the largest.
    const TDab largest = f.MakeDab(0.0, 0.0, 8189.0);
    EXPECT_TRUE(BuildDabImage(f.brush, largest, f.engine, true, image, true, false));
    EXPECT_EQ(image.m_width, 8191);
    // Without a tip there is nothing to measure either, so the build fails in that mode too.
    f.brush.m_unified.m_blocks[0].SetImageCache(nullptr);
    EXPECT_FALSE(BuildDabImage(f.brush, largest, f.engine, true, image, true, false));
}

TEST(DabImageTest, MirrorTurnsTheTip)
{
    TTipFixture f(8, 8);
    double relative = 1.0;
    TTipImage& entry = const_cast<TTipImage&>(*f.images.m_tips[0].GetImage(0, relative));
    // Repainting level 0 is enough, because the builds below have smoothing off and read the full
    // image.
    entry.m_ink.Fill(TPixel8{0});
    entry.m_ink.FillRect(0, 0, 4, 2, TPixel8{255});
    // mirror -> the filled corner's position (of the 11 x 11 image).
    const struct {
        int32_t mirror;
        int32_t x;
        int32_t y;
    } cases[] = {{0, 2, 2}, {1, 8, 2}, {2, 2, 8}};
    for (const auto& c : cases) {
        TDab dab = f.MakeDab(50.0, 50.0, 8.0);
        dab.m_mirror = c.mirror;
        TDabImage image;
        ASSERT_TRUE(BuildDabImage(f.brush, dab, f.engine, true, image, false, false));
        // For the unmirrored dab, image pixel (2, 2) reads tip pixel (1, 1), inside the filled 4 x
        // 2 corner. Mirror 1 moves it to x = 10 - 2 = 8 and mirror 2 does the same in y. The
        // opposite corner must stay empty, which rules out a tip that is filled throughout.
        EXPECT_EQ(image.m_mask->GetPixel(c.x, c.y).m_v, 255) << c.mirror;
        EXPECT_EQ(image.m_mask->GetPixel(10 - c.x, 10 - c.y).m_v, 0) << c.mirror;
    }
}

TEST(DabImageTest, UnifiedDabBounds)
{
    CBrushEngine engine;
    CBrushInfo brush;
    brush.SetType(kBrushUnified);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    TStrokeColor color(brush);
    TDab dab;
    dab.Init(&stroke, &color);
    dab.m_x = 10.7;
    dab.m_y = 20.2;
    dab.m_radius = 4.2;
    TRect rect;
    GetUnifiedDabBounds(rect, engine, dab, 0);
    // The circle spans 6.5 to 14.9 in x and 16.0 to 24.4 in y. The rectangle ends at 17 and 27, so
    // at least two pixels of margin remain on each side.
    EXPECT_EQ(rect, TRect(4, 14, 13, 13));

    // A scattering block measures its tip image.
    TTipFixture f(10, 6, kBrushUnified);
    f.brush.m_unified.m_blocks[1].SetImageCache(&f.images.m_tips[0]);
    f.brush.m_unified.m_blocks[1].m_scatterEnabled = 1;
    TDab tipDab = f.MakeDab(10.25, 3.5, 10.0);
    tipDab.m_tip = 1;
    GetUnifiedDabBounds(rect, f.engine, tipDab, 1);
    // The 13 x 9 image of this tip starts at (3, -1), as in the size case above. Two pixels on
    // each side turn that into (1, -3) and 17 x 13.
    EXPECT_EQ(rect, TRect(1, -3, 17, 13));
}

// A bitmap renderer draws into a target of the kind.
TEST(BitmapRenderersTest, ColourStampOfTheTip)
{
    TTipFixture f(8, 8);
    CStrokeBuffer buffer;
    buffer.Resize(256, 256);
    CImageTile1 layer1(256, 256);
    // The layer starts with its bits set, because the light colour is expected to clear them.
    layer1.Fill(TPixel1{1});
    f.brush.m_params.m_value[4] = 1;
    f.color.m_fore = 0xFFF0F0F0u;
    f.engine.SetTarget1(nullptr, &layer1, nullptr, nullptr, &buffer, &f.brush);
    TDab dab = f.MakeDab(50.0, 50.0, 8.0);
    double relative = 1.0;
    // The fixture leaves the ink at 10, which is faint coverage. Full coverage makes the result
    // for a one-bit layer unambiguous.
    const_cast<TTipImage&>(*f.images.m_tips[0].GetImage(0, relative)).m_ink.Fill(TPixel8{255});
    uint8_t drawn = 0;
    RenderDabBitmap(&f.engine, &dab, &drawn);
    EXPECT_EQ(drawn, 1);
    // A light fore colour clears bits.
    EXPECT_EQ(layer1.GetPixel(50, 50).m_v, 0);
    EXPECT_EQ(layer1.GetPixel(60, 50).m_v, 1);
    // 50 - 11 / 2 = 44.5 is floored to 44. The rectangle ends at 55, so the pixel checked at x =
    // 60 lies outside the stamp.
    EXPECT_EQ(dab.m_rect, TRect(44, 44, 11, 11));

    // Parameter 4 at 0: the tip's own colours into the work image.
    f.brush.m_params.m_value[4] = 0;
    CImageTile32 layer32(256, 256);
    f.engine.SetTarget32(nullptr, &layer32, nullptr, nullptr, &buffer, &f.brush);
    RenderDabBitmap(&f.engine, &dab, &drawn);
    // This path draws into the buffer's 64-bit colour image and not into the layer, so the pixel
    // is converted to 32 bits before the comparison.
    EXPECT_EQ(ToPixel32(buffer.m_color64[0].GetPixel(50, 50)).m_v, 0xFF000000u);
}

TEST(BitmapRenderersTest, WatercolourStampOnAnUnhandledKindPicksUpNothing)
{
    TTipFixture f(8, 8, kBrushBitmapWc);
    CStrokeBuffer buffer;
    buffer.Resize(256, 256);
    CImageTile16 mask(256, 256);
    // The order matters: the stroke needs a sample, and the engine its draw type and target,
    // before BeginIfNeeded sets up the pickup entry that is read below.
    f.stroke.AddSample(TPenSample(50.0, 50.0, 1.0));
    f.engine.SetDrawType(kBrushBitmapWc);
    f.engine.SetTarget16(nullptr, &mask, nullptr, nullptr, &buffer, &f.brush);
    CDirtyRegion region(256, 256, 128);
    f.engine.BeginIfNeeded(f.stroke, f.color, 0, 1, region);
    ASSERT_EQ(f.engine.GetPickupCount(), 1);
    TDab dab = f.MakeDab(50.0, 50.0, 8.0);
    uint8_t drawn = 0;
    RenderDabBitmapWc(&f.engine, &dab, &drawn);
    // The stamp still counts as drawn and reports its rectangle, although the pickup amount stays
    // 0.
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(f.engine.GetPickupColor(0).m_amount, 0.0);
    EXPECT_FALSE(dab.m_rect.IsEmpty());
}

} // namespace
} // namespace vask
