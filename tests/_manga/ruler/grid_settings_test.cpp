/*
 * Checks the start values of the grid settings, the limits their setters apply and the zoom from
 * which a centimetre grid counts as fine. Setting a pair of sizes also selects their unit, while
 * setting one size leaves the unit as it was.
 */
#include "_manga/ruler/grid_settings.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(GridSettingsTest, StartsWithOneCentimetreGridShown)
{
    const CGridSettings grid;
    EXPECT_TRUE(grid.IsUnitCm());
    EXPECT_TRUE(grid.IsGridVisible());
    EXPECT_TRUE(grid.IsPixelGridVisible());
    EXPECT_EQ(100, grid.GetPixelWidth());
    EXPECT_EQ(100, grid.GetPixelHeight());
    EXPECT_EQ(1.0, grid.GetCmWidth());
    EXPECT_EQ(10.0, grid.GetMmHeight());
    EXPECT_EQ(2, grid.GetDivisionsX());
    EXPECT_EQ(1, grid.GetSubdivisions());
    EXPECT_EQ(8, grid.GetPixelGridInterval());
    EXPECT_EQ(6.0, grid.GetPixelGridMinZoom());
}

TEST(GridSettingsTest, PairSettersSelectTheirUnitAndClampBothSizes)
{
    CGridSettings grid;
    // Pixel sizes are held to 5 through 1000, so 3 rises to 5 and 2000 falls to 1000.
    grid.SetPixelGrid(3, 2000);
    EXPECT_TRUE(grid.IsUnitPixels());
    EXPECT_EQ(5, grid.GetPixelWidth());
    EXPECT_EQ(1000, grid.GetPixelHeight());

    grid.SetCmGrid(0.05, 250);
    EXPECT_TRUE(grid.IsUnitCm());
    EXPECT_EQ(0.1, grid.GetCmWidth());
    EXPECT_EQ(100.0, grid.GetCmHeight());

    grid.SetMmGrid(0.5, 1500);
    EXPECT_TRUE(grid.IsUnitMm());
    EXPECT_EQ(1.0, grid.GetMmWidth());
    EXPECT_EQ(1000.0, grid.GetMmHeight());

    grid.SetDivisionGrid(0, 101);
    EXPECT_TRUE(grid.IsUnitDivisions());
    EXPECT_EQ(1, grid.GetDivisionsX());
    EXPECT_EQ(100, grid.GetDivisionsY());
}

TEST(GridSettingsTest, SingleSettersClampWithoutChangingTheUnit)
{
    CGridSettings grid;
    // Unit 3 is divisions. The clamped setters that follow belong to all four units, so a unit
    // switch in the others would show.
    grid.SetUnit(3);
    grid.SetPixelWidth(1);
    grid.SetCmHeight(500.0);
    grid.SetMmWidth(-2.0);
    grid.SetDivisionsY(-5);
    EXPECT_TRUE(grid.IsUnitDivisions());
    EXPECT_EQ(5, grid.GetPixelWidth());
    EXPECT_EQ(100.0, grid.GetCmHeight());
    EXPECT_EQ(1.0, grid.GetMmWidth());
    EXPECT_EQ(1, grid.GetDivisionsY());

    // The unit is stored without a range check.
    grid.SetUnit(7);
    EXPECT_EQ(7, grid.GetUnit());

    grid.SetSubdivisions(11);
    EXPECT_EQ(10, grid.GetSubdivisions());
    grid.SetSubdivisions(0);
    EXPECT_EQ(1, grid.GetSubdivisions());
}

TEST(GridSettingsTest, FineCentimetresNeedASquareCentimetreOfAHundredPixels)
{
    CGridSettings grid;
    // 300 dpi: 118.11 pixels per centimetre at zoom 1.
    EXPECT_FALSE(grid.IsFineCm(0.8466, 300));
    // 118.11 x 0.84667 is just over 100 pixels, while 118.11 x 0.8466 is about 99.99.
    EXPECT_TRUE(grid.IsFineCm(0.84667, 300));
    EXPECT_TRUE(grid.IsFineCm(4.0, 300));

    // A cell of 1 x 2 cm is not square, so no fineness follows even at zoom 64.
    grid.SetCmGrid(1.0, 2.0);
    EXPECT_FALSE(grid.IsFineCm(64.0, 300));
}

} // namespace
} // namespace vask
