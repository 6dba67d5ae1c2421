#include "_manga/kernel/watercolor_edge.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

TWatercolorEdgeParam EdgeParam(int32_t kind, int32_t width, int32_t strength = 255)
{
    TWatercolorEdgeParam p;
    p.m_kind = kind;
    p.m_width = width;
    p.m_strength = strength;
    return p;
}

// Edge map of image at threshold 16, widened for the param's width.
CImageTile8 EdgesOf(CImageTile32& image, const TWatercolorEdgeParam& p)
{
    CImageTile8 map(image.m_width, image.m_height);
    FindAlphaEdges32(image, map, nullptr, 16, p);
    WidenEdges(map, p, nullptr);
    return map;
}

std::vector<int> Row(const CImageTile8& map, int32_t y, int32_t x0, int32_t x1)
{
    std::vector<int> v;
    for (int32_t x = x0; x < x1; ++x)
        v.push_back(map.GetPixel(x, y).m_v);
    return v;
}

TEST(WatercolorEdge, ParamDefaultsAndCurve)
{
    const TWatercolorEdgeParam p;
    EXPECT_EQ(p.m_kind, -1);
    EXPECT_EQ(p.m_strength, 255);
    EXPECT_EQ(p.m_width, 0);
    EXPECT_TRUE(p.m_falloff);
    EXPECT_FALSE(p.m_ignoreBorder);
    uint8_t g[256];
    BuildAlphaEdgeCurve(g);
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[86], 16);
    EXPECT_EQ(g[87], 17);
    EXPECT_EQ(g[255], 255);
}

TEST(WatercolorEdge, InteriorSlopeMustPassTheThreshold)
{
    // Alphas rising by 43 (slope 86 between neighbours) and by 43.5 on
    // average (87) along a row, with equal rows above and below.
    struct {
        int alphas[4];
        int expected;
    } const cases[] = {{{100, 143, 186, 229}, 0}, {{100, 143, 187, 230}, 17}};
    for (const auto& c : cases) {
        CImageTile32 image(4, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(c.alphas[x]) << 24});
        const CImageTile8 map = EdgesOf(image, EdgeParam(0, 1));
        EXPECT_EQ(Row(map, 1, 0, 4), (std::vector<int>{255, c.expected, c.expected, 255}));
        EXPECT_EQ(Row(map, 0, 0, 4), (std::vector<int>{255, 255, 255, 255}));
    }
}

TEST(WatercolorEdge, RectangleRingAndWidening)
{
    CImageTile32 image(200, 200);
    image.FillRect(120, 100, 10, 10, TPixel32{0xFFFF0000u});
    const CImageTile8 ring = EdgesOf(image, EdgeParam(0, 1));
    int32_t count = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            count += ring.GetPixel(x, y).m_v == 255 ? 1 : 0;
    EXPECT_EQ(count, 36);
    EXPECT_EQ(Row(ring, 104, 117, 133), (std::vector<int>{0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}));
    // Width 3 spreads 255, 255, 127 both ways, across the tile seam at 128.
    const CImageTile8 wide = EdgesOf(image, EdgeParam(0, 3));
    EXPECT_EQ(Row(wide, 104, 117, 133),
              (std::vector<int>{0, 127, 255, 255, 255, 127, 0, 0, 0, 0, 127, 255, 255, 255, 127, 0}));
    // The corner fades by both ramps: 127 x 127 / 255.
    EXPECT_EQ(wide.GetPixel(118, 98).m_v, 63);
    // A width above 11 spreads as far as 11.
    const CImageTile8 w11 = EdgesOf(image, EdgeParam(0, 11));
    const CImageTile8 w30 = EdgesOf(image, EdgeParam(0, 30));
    EXPECT_EQ(Row(w11, 104, 100, 150), Row(w30, 104, 100, 150));
    EXPECT_EQ(w11.GetPixel(110, 104).m_v, 42);
    EXPECT_EQ(w11.GetPixel(109, 104).m_v, 0);
}

TEST(WatercolorEdge, EmptyLayersAndTheBorder)
{
    CImageTile32 empty(300, 200);
    const CImageTile8 none = EdgesOf(empty, EdgeParam(0, 3));
    EXPECT_FALSE(none.HasContent());
    // An opaque layer filling the canvas, held as uniform tiles.
    CImageTile32 full(300, 200);
    full.Fill(TPixel32{0xFF808080u});
    const CImageTile8 border = EdgesOf(full, EdgeParam(0, 1));
    EXPECT_EQ(border.GetPixel(0, 50).m_v, 255);
    EXPECT_EQ(border.GetPixel(299, 199).m_v, 255);
    EXPECT_EQ(border.GetPixel(1, 50).m_v, 0);
    TWatercolorEdgeParam ignore = EdgeParam(0, 1);
    ignore.m_ignoreBorder = true;
    full.Fill(TPixel32{0xFF808080u});
    EXPECT_FALSE(EdgesOf(full, ignore).HasContent());
}

// One render pixel under a full edge.
uint32_t Applied(uint32_t pixel, int32_t kind, int32_t strength, uint8_t edge = 255)
{
    CImageTile8 edges(4, 4);
    edges.SetPixel(1, 1, TPixel8{edge});
    CImageTile32 render(4, 4);
    render.SetPixel(1, 1, TPixel32{pixel});
    ApplyWatercolorEdge32(edges, render, EdgeParam(kind, 1, strength), nullptr);
    return render.GetPixel(1, 1).m_v;
}

TEST(WatercolorEdge, ApplyDarkensAndSaturates)
{
    // Grey is only darkened: by 25 (kind 0) and 85 (kind 1) at a full edge.
    EXPECT_EQ(Applied(0xFFFFFFFFu, 0, 255), 0xFFE6E6E6u);
    EXPECT_EQ(Applied(0xFFFFFFFFu, 1, 255), 0xFFAAAAAAu);
    EXPECT_EQ(Applied(0x80FFFFFFu, 1, 255), 0x80AAAAAAu);
    // Strength 0: no darkening, and the colour survives HSV and back.
    EXPECT_EQ(Applied(0xFFC86464u, 1, 0), 0xFFC86464u);
    // Saturation 0.5 + 0.25 on (200, 100, 100), then a third darker.
    EXPECT_EQ(Applied(0xFFC86464u, 1, 255), 0xFF852121u);
    // Strength 128 gives t = 128: 0.125 more saturation, t / 3 = 42.
    EXPECT_EQ(Applied(0xFFC86464u, 1, 128), 0xFFA73D3Du);
    // A strength outside 0..255 acts as its nearest end.
    EXPECT_EQ(Applied(0xFFC86464u, 1, 1000), Applied(0xFFC86464u, 1, 255));
    EXPECT_EQ(Applied(0xFFC86464u, 1, -50), Applied(0xFFC86464u, 1, 0));
    // Other kinds leave the pixel alone.
    EXPECT_EQ(Applied(0xFFC86464u, 2, 255), 0xFFC86464u);
}

TEST(WatercolorEdge, SixtyFourBitsMatchTheScale)
{
    CImageTile64 image(20, 20);
    image.FillRect(5, 5, 6, 6, TPixel64{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    CImageTile8 map(20, 20);
    const TWatercolorEdgeParam p = EdgeParam(0, 1);
    FindAlphaEdges64(image, map, nullptr, 16, p);
    EXPECT_EQ(map.GetPixel(5, 7).m_v, 255);
    EXPECT_EQ(map.GetPixel(6, 7).m_v, 0);
    ApplyWatercolorEdge64(map, image, p, nullptr);
    const TPixel64 edge = image.GetPixel(5, 7);
    // White is only darkened, at (255 / 10) x 256 on the 16-bit scale.
    EXPECT_EQ(edge.m_r, 65535 - 6400);
    EXPECT_EQ(edge.m_b, 65535 - 6400);
    EXPECT_EQ(edge.m_a, 0xFFFF);
    EXPECT_EQ(image.GetPixel(6, 7).m_r, 0xFFFF);
}

} // namespace
} // namespace vask
