/*
 * Checks two-colour lines, lines whose opacity runs from one end to the other, and the test for a
 * segment meeting a rectangle. The drawing tests clear a small image to zero and read single
 * pixels back.
 */
#include "_manga/core/polyline.h"
#include "_manga/raster/line_draw.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kRed = 0xffff0000u;
const uint32_t kWhite = 0xffffffffu;

// The white twin lies one row below a mostly horizontal line and one column right of a mostly
// vertical one. An opacity of 400 acts as full opacity.
TEST(LinePairTest, DoubleLineTwinRunsAcrossTheMajorAxis)
{
    CImage32 image(12, 12);
    image.Fill(TPixel32{0});
    DrawDoubleLine(image, 1.0, 5.0, 9.0, 5.0, kRed, kWhite, 255);
    EXPECT_EQ(kRed, image.GetPixel(4, 5).m_v);
    EXPECT_EQ(kWhite, image.GetPixel(4, 6).m_v);
    EXPECT_EQ(0u, image.GetPixel(4, 4).m_v);
    image.Fill(TPixel32{0});
    DrawDoubleLine(image, 5.0, 1.0, 6.0, 9.0, kRed, kWhite, 400);
    EXPECT_EQ(kRed, image.GetPixel(5, 2).m_v);
    EXPECT_EQ(kWhite, image.GetPixel(6, 2).m_v);
}

// The midpoint value 127.5 rounds up to 128. In the clipped case x = 0 is halfway from -10 to 10,
// so it also gets 128 rather than the starting 0.
TEST(LinePairTest, RampRunsTheOpacityAlongTheLine)
{
    CImage32 image(20, 3);
    image.Fill(TPixel32{0});
    DrawLineRamp(image, 0.0, 1.0, 10.0, 1.0, TPixel32{0xff000000u}, 0, 255);
    EXPECT_EQ(0u, image.GetPixel(0, 1).m_v >> 24);
    EXPECT_EQ(128u, image.GetPixel(5, 1).m_v >> 24);
    EXPECT_EQ(255u, image.GetPixel(10, 1).m_v >> 24);
    EXPECT_EQ(0u, image.GetPixel(11, 1).m_v);
    // Clipped ends keep the opacity of their place on the whole line.
    image.Fill(TPixel32{0});
    DrawLineRamp(image, -10.0, 1.0, 10.0, 1.0, TPixel32{0xff000000u}, 0, 255);
    EXPECT_EQ(128u, image.GetPixel(0, 1).m_v >> 24);
}

TEST(LinePairTest, SegmentTouchesRect)
{
    const TRect rect(0, 0, 10, 10);
    const struct {
        double x0, y0, x1, y1;
        bool touches;
    } cases[] = {{2, 2, 5, 5, true},      {-5, 5, 15, 5, true},   {-5, -1, -1, 20, false},
                 {-10, 12, 12, -10, true}, {11, 0, 30, 9, false},  {0, -3, 9, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.touches, SegmentTouchesRect(c.x0, c.y0, c.x1, c.y1, rect)) << c.x0 << "," << c.y0;
}

} // namespace
} // namespace vask
