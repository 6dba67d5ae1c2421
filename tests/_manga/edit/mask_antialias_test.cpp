/*
 * Checks mask edge smoothing at three levels: the ramp values alone, the row and column passes
 * that write ramps into a separate work image, and AntiAliasMask, which changes the mask in place.
 * Small helpers read alphas back as vectors, so a failed comparison prints the whole run. The ramp
 * shapes are pinned to literal numbers first, and the rectangle test then uses them as its
 * expected values.
 */
#include "_manga/edit/mask_antialias.h"

#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace vask;

std::vector<int32_t> Ramp(int32_t kind, int32_t n)
{
    std::vector<int32_t> values;
    for (int32_t j = 0; j < n; ++j)
        values.push_back(GetRampAlpha(kind, j, n));
    return values;
}

// Both ends are included, so x0 = 2 and x1 = 7 give six values.
std::vector<int32_t> RowValues(const CImageTile8& image, int32_t x0, int32_t x1, int32_t y)
{
    std::vector<int32_t> values;
    for (int32_t x = x0; x <= x1; ++x)
        values.push_back(image.GetPixel(x, y).m_v);
    return values;
}

std::vector<int32_t> ColumnValues(const CImageTile8& image, int32_t x, int32_t y0, int32_t y1)
{
    std::vector<int32_t> values;
    for (int32_t y = y0; y <= y1; ++y)
        values.push_back(image.GetPixel(x, y).m_v);
    return values;
}

TEST(MaskAntiAlias, RampShapes)
{
    // Rising values equal 255 * (j + 1) / (n + 2) rounded down. With n = 4 the step is 255 / 6 =
    // 42.5, which gives 42, 85, 127 and 170, so the ramp stops short of 255.
    EXPECT_EQ((std::vector<int32_t>{42, 85, 127, 170}), Ramp(RAMP_RISING, 4));
    // Falling is 255 minus the rising value at the same index: 255 - 42 = 213.
    EXPECT_EQ((std::vector<int32_t>{213, 170, 128, 85}), Ramp(RAMP_FALLING, 4));
    // b = 6, h = 2: 2 x 42, 2 x 85, then 255 - 2 x 42, 255 - 2 x 85.
    EXPECT_EQ((std::vector<int32_t>{84, 170, 171, 85}), Ramp(RAMP_PEAK, 4));
    // The dip is 255 minus the peak, pixel by pixel: 255 - 84 = 171.
    EXPECT_EQ((std::vector<int32_t>{171, 85, 84, 170}), Ramp(RAMP_DIP, 4));

    CImageTile8 work(20, 20);
    // The writer advances this variable past the ramp, 3 + 4 = 7, so it must be an lvalue. The row
    // is then read from 2 to 7 to show that both neighbours stay 0.
    int32_t x = 3;
    WriteRampRow(work, RAMP_RISING, x, 5, 4);
    EXPECT_EQ(7, x);
    EXPECT_EQ((std::vector<int32_t>{0, 42, 85, 127, 170, 0}), RowValues(work, 2, 7, 5));
    int32_t y = 10;
    WriteRampColumn(work, RAMP_FALLING, 1, y, 4);
    EXPECT_EQ(14, y);
    EXPECT_EQ((std::vector<int32_t>{213, 170, 128, 85}), ColumnValues(work, 1, 10, 13));
}

TEST(MaskAntiAlias, UniformMasksAreUnchanged)
{
    for (uint8_t v : {0, 255}) {
        CImageTile8 mask(300, 200);
        mask.Fill(TPixel8{v});
        mask.FillRect(130, 10, 20, 20, TPixel8{v});  // present tiles of the same value
        EXPECT_TRUE(AntiAliasMask(mask, TRect(0, 0, 300, 200)));
        for (int32_t y = 0; y < 200; y += 7)
            for (int32_t x = 0; x < 300; x += 3)
                ASSERT_EQ(v, mask.GetPixel(x, y).m_v) << x << "," << y;
    }
}

TEST(MaskAntiAlias, StepEdgeGetsARisingRamp)
{
    CImageTile8 mask(40, 20);
    mask.FillRect(0, 6, 40, 14, TPixel8{255});
    // Row 5 is now empty for x 0 to 9 and set from x = 10, with solid rows below. That gap of ten
    // gives steps of 255 / 12 = 21.25.
    mask.FillRect(10, 5, 30, 1, TPixel8{255});
    CImageTile8 work(40, 20);
    AntiAliasRows(mask, work, TRect(0, 5, 40, 1));
    EXPECT_EQ((std::vector<int32_t>{21, 42, 63, 85, 106, 127, 148, 170, 191, 212}), RowValues(work, 0, 9, 5));
}

TEST(MaskAntiAlias, RectangleSidesGetPeaksAndCornersStayEmpty)
{
    CImageTile8 mask(300, 300);
    mask.FillRect(130, 120, 10, 8, TPixel8{255});
    ASSERT_TRUE(AntiAliasMask(mask, TRect(0, 0, 300, 300)));
    const std::vector<int32_t> peak10 = Ramp(RAMP_PEAK, 10);
    const std::vector<int32_t> peak8 = Ramp(RAMP_PEAK, 8);
    // The ramps lie just outside the rectangle, which covers x 130 to 139 and y 120 to 127, so its
    // own pixels must stay 255.
    EXPECT_EQ(peak10, RowValues(mask, 130, 139, 119));
    EXPECT_EQ(peak10, RowValues(mask, 130, 139, 128));
    EXPECT_EQ(peak8, ColumnValues(mask, 129, 120, 127));
    EXPECT_EQ(peak8, ColumnValues(mask, 140, 120, 127));
    for (const auto& corner : {std::make_pair(129, 119), std::make_pair(140, 119), std::make_pair(129, 128),
                               std::make_pair(140, 128)})
        EXPECT_EQ(0, mask.GetPixel(corner.first, corner.second).m_v) << corner.first << "," << corner.second;
    for (int32_t y = 120; y < 128; ++y)
        for (int32_t x = 130; x < 140; ++x)
            ASSERT_EQ(255, mask.GetPixel(x, y).m_v);
    EXPECT_EQ(0, mask.GetPixel(135, 117).m_v);
}

TEST(MaskAntiAlias, RowAndColumnRampsBlendWhereBothWrite)
{
    // An L-shaped step: the pixel at the inner corner gets both passes' ramps.
    CImageTile8 mask(20, 20);
    mask.FillRect(0, 10, 20, 10, TPixel8{255});
    mask.FillRect(10, 0, 10, 10, TPixel8{255});
    // Both single passes must read the mask before AntiAliasMask overwrites it, or r and c would
    // come from smoothed input.
    CImageTile8 rows(20, 20);
    AntiAliasRows(mask, rows, TRect(0, 0, 20, 20));
    CImageTile8 columns(20, 20);
    AntiAliasColumns(mask, columns, TRect(0, 0, 20, 20));
    AntiAliasMask(mask, TRect(0, 0, 20, 20));
    const int32_t r = rows.GetPixel(9, 9).m_v;
    const int32_t c = columns.GetPixel(9, 9).m_v;
    ASSERT_GT(r, 0);
    ASSERT_GT(c, 0);
    const int32_t blended = mask.GetPixel(9, 9).m_v;
    // Strictly greater than both: keeping just the larger ramp, or letting the later pass
    // overwrite the earlier one, would fail here.
    EXPECT_GT(blended, std::max(r, c));
    EXPECT_EQ(255, mask.GetPixel(9, 10).m_v);
}

} // namespace
