#include "_manga/layer/material_list.h"

#include "tests/support/painted_pixels.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kMaterialBlue = 0xFF0000FFu;
const uint32_t kLevelMarker = 0xFF123456u;

TMaterialParam At(double x, double y, double mulx, double muly)
{
    TMaterialParam param;
    param.SetPlacement(x, y, mulx, muly, 0.0);
    return param;
}

CImage32 Picture(int32_t w, int32_t h, uint32_t colour)
{
    CImage32 image(w, h);
    image.Fill(TPixel32{colour});
    return image;
}

class MaterialRender : public ::testing::Test {
protected:
    MaterialRender() { m_list.SetSize(300, 200); }

    CMaterialList m_list;
};

TEST_F(MaterialRender, EmptyListLeavesAnEmptyCache)
{
    m_list.Update();
    for (int32_t level = 0; level < TTilePyramid::kLevelCount; ++level)
        EXPECT_FALSE(m_list.GetCacheLevel(level)->HasContent()) << level;
    EXPECT_EQ(nullptr, m_list.GetCacheLevel(11));
}

TEST_F(MaterialRender, UntransformedItemIsBlittedAtTheFlooredCentre)
{
    m_list.AddImage(Picture(5, 5, kMaterialBlue), At(10.7, 20.2, 1, 1), true);
    EXPECT_EQ(TRect(8, 18, 5, 5), CountPainted(m_list.GetCache()).m_bounds);
    EXPECT_EQ(kMaterialBlue, m_list.GetCache().GetPixel(8, 18).m_v);
    EXPECT_EQ(kMaterialBlue, m_list.GetCacheLevel(1)->GetPixel(5, 10).m_v);
}

TEST_F(MaterialRender, LevelChoiceByMeanScale)
{
    const struct {
        double f;
        int32_t level;
    } cases[] = {{0.7, 0}, {0.6, 0}, {0.5, 1}, {0.3, 1}, {0.25, 2}, {0.1, 3}, {0.001, 9}, {0.0001, 10}, {0.0, 10}};
    for (const auto& c : cases) {
        double g = 0.0;
        EXPECT_EQ(c.level, CMaterialList::ChooseLevel(c.f, g)) << c.f;
        EXPECT_DOUBLE_EQ(std::ldexp(1.0, -c.level), g) << c.f;
    }
}

// A marker colour planted in one level of the picture shows which level was drawn.
TEST_F(MaterialRender, ScaledItemsAreSampledFromTheirLevel)
{
    const struct {
        double mulx;
        double muly;
        int32_t level;
    } cases[] = {{0.3, 0.3, 1}, {0.1, 0.1, 3}, {0.7, 0.5, 0}, {0.6, 0.4, 1}};
    for (const auto& c : cases) {
        CMaterialList list;
        list.SetSize(300, 200);
        list.AddImage(Picture(256, 256, kMaterialBlue), At(150, 100, c.mulx, c.muly), false);
        CMaterialItem& item = *list.GetItem(0);
        for (int32_t level = 0; level < TTilePyramid::kLevelCount; ++level) {
            CImageTile32* image = item.m_imageLevels.GetLevel<CImageTile32>(level);
            image->Fill(TPixel32{level == c.level ? kLevelMarker : kMaterialBlue});
        }
        list.Update();
        EXPECT_EQ(kLevelMarker, list.GetCache().GetPixel(150, 100).m_v) << c.mulx;
        // The drawn size is the item's size whichever level is read.
        const TRect painted = CountPainted(list.GetCache()).m_bounds;
        EXPECT_NEAR(256 * c.mulx, painted.w, 2) << c.mulx;
        EXPECT_NEAR(256 * c.muly, painted.h, 2) << c.mulx;
    }
}

TEST_F(MaterialRender, RectangleFrameIsABandInsideItsOutline)
{
    TMaterialParam frame;
    frame.SetFrameRect(0, 0, 100, 100, 4);
    frame.m_frameColor = TPixel32{kMaterialBlue};
    m_list.Add(frame, true, true);
    const CImageTile32& cache = m_list.GetCache();
    EXPECT_EQ(TRect(0, 0, 100, 100), CountPainted(cache).m_bounds);
    for (int32_t x : {0, 3, 96, 99})
        EXPECT_EQ(kMaterialBlue, cache.GetPixel(x, 50).m_v) << x;
    for (int32_t x : {4, 50, 95})
        EXPECT_EQ(0u, cache.GetPixel(x, 50).m_v) << x;
    EXPECT_EQ(kMaterialBlue, cache.GetPixel(50, 2).m_v);
    EXPECT_EQ(0u, cache.GetPixel(50, 4).m_v);

    // A polygon frame wound the other way shrinks too.
    TMaterialParam polygon;
    polygon.SetFramePolygon({{200, 0}, {200, 100}, {300, 100}, {300, 0}}, 3);
    m_list.Add(polygon, false, true);
    EXPECT_EQ(0xFF000000u, cache.GetPixel(201, 50).m_v);
    EXPECT_EQ(0u, cache.GetPixel(250, 50).m_v);
    EXPECT_EQ(0u, cache.GetPixel(199, 50).m_v);
}

TEST_F(MaterialRender, LaterItemsLieOnTop)
{
    m_list.AddImage(Picture(20, 20, kMaterialBlue), At(50, 50, 1, 1), false);
    m_list.AddImage(Picture(20, 20, kLevelMarker), At(60, 60, 1, 1), true);
    EXPECT_EQ(kLevelMarker, m_list.GetCache().GetPixel(55, 55).m_v);
    EXPECT_EQ(kMaterialBlue, m_list.GetCache().GetPixel(45, 45).m_v);
    m_list.ClearTiles();
    EXPECT_FALSE(m_list.GetCache().HasContent());
    EXPECT_FALSE(m_list.GetCacheLevel(1)->HasContent());
}

// A list whose tiles were dropped renders anew for its drawing readers,
// once; the raw cache stays empty until one of them asks.
TEST_F(MaterialRender, ClearedTilesRenderAnewForTheRenderedGetters)
{
    TMaterialParam frame;
    frame.SetFrameRect(20, 20, 120, 90, 4);
    m_list.Add(frame, true, false);
    m_list.AddImage(Picture(20, 20, kMaterialBlue), At(200, 100, 1, 1), true);
    const TPaintedPixels before = CountPainted(m_list.GetCache());
    const uint32_t level1 = m_list.GetCacheLevel(1)->GetPixel(100, 50).m_v;
    ASSERT_EQ(kMaterialBlue, level1);

    const struct {
        const char* name;
        bool level;
    } readers[] = {{"cache", false}, {"level", true}};
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        m_list.ClearTiles();
        EXPECT_FALSE(m_list.GetCache().HasContent());
        if (r.level)
            EXPECT_EQ(level1, m_list.GetRenderedCacheLevel(1)->GetPixel(100, 50).m_v);
        else
            EXPECT_EQ(0xFF000000u, m_list.GetRenderedCache().GetPixel(20, 50).m_v);
        const TPaintedPixels after = CountPainted(m_list.GetCache());
        EXPECT_EQ(before.m_bounds, after.m_bounds);
        EXPECT_EQ(before.m_count, after.m_count);
        EXPECT_EQ(nullptr, m_list.GetRenderedCacheLevel(11));
    }

    // Nothing to draw: the cleared cache stays empty.
    CMaterialList empty;
    empty.SetSize(300, 200);
    empty.ClearTiles();
    EXPECT_FALSE(empty.GetRenderedCache().HasContent());
}

TEST_F(MaterialRender, PreviewRedrawsOneLevelAndRefreshesTheNext)
{
    m_list.AddImage(Picture(40, 40, kMaterialBlue), At(100, 100, 1, 1), true);
    TMaterialParam frame;
    frame.SetFrameRect(0, 0, 60, 60, 4);
    m_list.Add(frame, true, true);
    m_list.GetItem(0)->SetPlacement(200, 100, 1, 1, 0);
    m_list.RenderPreview(0.3);
    // Level 0 keeps the last update; level 1 shows the moved picture without the frame.
    EXPECT_EQ(kMaterialBlue, m_list.GetCache().GetPixel(100, 100).m_v);
    EXPECT_EQ(kMaterialBlue, m_list.GetCacheLevel(1)->GetPixel(100, 50).m_v);
    EXPECT_EQ(0u, m_list.GetCacheLevel(1)->GetPixel(50, 50).m_v);
    EXPECT_EQ(0u, m_list.GetCacheLevel(1)->GetPixel(1, 10).m_v);
    EXPECT_EQ(kMaterialBlue, m_list.GetCacheLevel(2)->GetPixel(50, 25).m_v);
    EXPECT_EQ(0u, m_list.GetCacheLevel(2)->GetPixel(25, 25).m_v);
    // Level 3 still shows the state before the drag.
    EXPECT_EQ(kMaterialBlue, m_list.GetCacheLevel(3)->GetPixel(12, 12).m_v);
}

} // namespace
} // namespace vask
