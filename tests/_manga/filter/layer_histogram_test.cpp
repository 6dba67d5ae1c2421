// The current layer's histograms: whole tiles counted, transparent colour
// pixels left out, a folder counted by its composite.
#include "_manga/filter/layer_histogram.h"
#include "tests/support/filter_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kTilePixels = 128 * 128;

uint32_t Sum(const std::vector<uint32_t>& table)
{
    uint32_t sum = 0;
    for (uint32_t v : table)
        sum += v;
    return sum;
}

TEST(LayerHistogramTest, EmptyColourLayerGivesZerosAndShortTablesAreSized)
{
    CFilterCanvas f(300, 200, {{1, -1, 4}});
    TLayerHistograms h;
    h[0].assign(3, 9); // a short table must be sized, not written past its end
    h[2].assign(400, 9);
    GetLayerHistogram(f.Canvas(), h);
    for (const std::vector<uint32_t>& table : h) {
        ASSERT_EQ(256u, table.size());
        EXPECT_EQ(0u, Sum(table));
    }
}

TEST(LayerHistogramTest, UnpaintedGreyLayerCountsEveryWholeTileAtZero)
{
    CFilterCanvas f(300, 200, {{1, -1, 2}}); // 3 x 2 tiles, edge tiles whole
    TLayerHistograms h;
    GetLayerHistogram(f.Canvas(), h);
    EXPECT_EQ(6 * kTilePixels, h[0][0]);
    EXPECT_EQ(6 * kTilePixels, Sum(h[0]));
    EXPECT_EQ(0u, Sum(h[1]) + Sum(h[2]) + Sum(h[3]));
}

TEST(LayerHistogramTest, OpaqueRedCountsPerChannel)
{
    for (int32_t kind : {4, 5}) {
        CFilterCanvas f(256, 128, {{1, -1, kind}});
        // One tile present, the other absent with the value.
        if (kind == 4) {
            f.Layer(0).m_image32.Fill(TPixel32{0xFFFF0000u});
            f.Layer(0).m_image32.PrepareTiles(0, 0, 1, 1);
        } else {
            f.Layer(0).m_image64.Fill(TPixel64{0, 0, 0xFFFF, 0xFFFF});
            f.Layer(0).m_image64.PrepareTiles(0, 0, 1, 1);
        }
        TLayerHistograms h;
        GetLayerHistogram(f.Canvas(), h);
        const uint32_t n = 2 * kTilePixels;
        EXPECT_EQ(n, h[0][255]) << kind;
        EXPECT_EQ(2 * n, h[0][0]) << kind;
        EXPECT_EQ(n, h[1][255]) << kind;
        EXPECT_EQ(n, h[2][0]) << kind;
        EXPECT_EQ(n, h[3][0]) << kind;
        EXPECT_EQ(3 * n, Sum(h[0])) << kind;
    }
}

TEST(LayerHistogramTest, FolderCountsItsComposite)
{
    // Folder (2) holding two 32-bit layers: a half-transparent green pixel
    // block over an opaque red one composites to a blend, not to either.
    CFilterCanvas f(128, 128, {{1, 3, 4}, {2, 3, 4}, {3, -1, 6}});
    f.Layer(0).m_image32.FillRect(0, 0, 10, 10, TPixel32{0xFFFF0000u});
    f.Layer(1).m_image32.FillRect(0, 0, 10, 10, TPixel32{0x8000FF00u});
    f.Layer(0).UpdateAll();
    f.Layer(1).UpdateAll();
    f.Doc()->SetCurrentLayer(2);
    TLayerHistograms h;
    GetLayerHistogram(f.Canvas(), h);
    EXPECT_EQ(100u, Sum(h[1]));
    EXPECT_EQ(0u, h[1][255]);
    EXPECT_EQ(0u, h[1][0]);
    EXPECT_EQ(0u, h[2][0]);
    EXPECT_EQ(0u, h[2][255]);
}

TEST(LayerHistogramTest, OtherKindsGiveZeros)
{
    CFilterCanvas f(128, 128, {{1, -1, 1}});
    TLayerHistograms h;
    GetLayerHistogram(f.Canvas(), h);
    EXPECT_EQ(0u, Sum(h[0]));
}

} // namespace
} // namespace vask
