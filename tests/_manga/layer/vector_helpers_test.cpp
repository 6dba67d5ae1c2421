#include "_manga/layer/vector_helpers.h"

#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(VectorHelpers, AxisRectangleForms)
{
    struct TCase {
        std::vector<TPointD> points;
        bool ok;
    };
    const TCase cases[] = {
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true},
        {{{10, 5}, {0, 5}, {0, 0}, {10, 0}}, true},
        {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}, true},
        {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}, false},
        {{{0, 0}, {10, 0}, {10, 5}}, false},
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false},
    };
    for (const TCase& c : cases) {
        double x = -1, y = -1, w = -1, h = -1;
        ASSERT_EQ(c.ok, GetAxisRect(c.points, x, y, w, h)) << c.points.size();
        if (!c.ok)
            continue;
        EXPECT_EQ(0.0, x);
        EXPECT_EQ(0.0, y);
        EXPECT_EQ(10.0, w);
        EXPECT_EQ(5.0, h);
    }
}

TEST(VectorHelpers, OneBitTurnsInPlace)
{
    CImageTile1 half(3, 2);
    half.SetPixel(0, 0, TPixel1{1});
    RotateInPlace180<CImageTile1>(half, nullptr);
    EXPECT_EQ(1, half.GetPixel(2, 1).m_v);
    EXPECT_EQ(0, half.GetPixel(0, 0).m_v);

    CImageTile1 quarter(3, 2);
    quarter.SetPixel(0, 0, TPixel1{1});
    quarter.SetPixel(2, 0, TPixel1{1});
    RotateInPlace90<CImageTile1>(quarter, nullptr);
    EXPECT_EQ(2, quarter.m_width);
    EXPECT_EQ(3, quarter.m_height);
    EXPECT_EQ(1, quarter.GetPixel(1, 0).m_v);
    EXPECT_EQ(1, quarter.GetPixel(1, 2).m_v);
    EXPECT_EQ(0, quarter.GetPixel(0, 0).m_v);

    // A set uniform tile spreads pixel by pixel, only inside the image.
    CImageTile1 full(130, 5);
    full.Fill(TPixel1{1});
    RotateInPlace90<CImageTile1>(full, nullptr);
    EXPECT_EQ(5, full.m_width);
    EXPECT_EQ(130, full.m_height);
    EXPECT_EQ(1, full.GetPixel(4, 129).m_v);
    EXPECT_EQ(1, full.GetPixel(0, 0).m_v);
}

} // namespace
} // namespace vask
