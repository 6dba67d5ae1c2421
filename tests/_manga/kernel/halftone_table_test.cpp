/*
 * Builds halftone screens from a kind, a line count and a resolution, then checks the ink they
 * give for levels 0 to 255. Build sets the cell size and the repeat period, after which Lookup
 * answers for one pixel, LookupRow for a packed run and GetCell for a whole level. The tests lean
 * on properties that hold for a whole screen: ink never falls as the level rises, positions repeat
 * with the period, and the row form agrees with the single form. The last test drives the dither
 * object, which picks between the halftone, a fixed threshold and 4 x 4 matrices.
 */
#include "_manga/kernel/halftone_table.h"
#include "_manga/kernel/mono_dither.h"

#include <gtest/gtest.h>

#include <climits>

namespace vask {
namespace {

// Ink over one whole period of the screen.
int32_t InkInPeriod(const CHalftoneTable& table, int32_t v)
{
    // Each lookup answers 0 or 1, so the sum is the number of inked pixels. For a 14 x 14 period
    // it lies between 0 and 196.
    int32_t ink = 0;
    for (int32_t y = 0; y < table.GetPhaseHeight(); ++y)
        for (int32_t x = 0; x < table.GetPhaseWidth(); ++x)
            ink += table.Lookup(x, y, v);
    return ink;
}

TEST(HalftoneTableTest, SixtyLinesAt600DpiMakeSevenPixelDotCells)
{
    CHalftoneTable table;
    EXPECT_EQ(0, table.GetKind());
    // 600 / 60 gives a period of 10 pixels. Dot cells sit on a diagonal checkerboard, so their
    // side is 10 / sqrt(2) = 7.07, rounded to 7. The screen repeats after two cells, hence the
    // phase width of 14.
    table.Build(1, 60.0, 600);
    EXPECT_EQ(1, table.GetKind());
    EXPECT_EQ(7, table.GetCellWidth());
    EXPECT_EQ(7, table.GetCellHeight());
    EXPECT_EQ(14, table.GetPhaseWidth());
    // 30 pixels run past two full periods, so the wrap is covered too. Level 0 must leave each
    // pixel bare and level 255 must ink each one.
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(0, table.Lookup(x, y, 0));
            ASSERT_EQ(1, table.Lookup(x, y, 255));
        }
    }
    // After a release the table reports kind 0 and a cell side of 1, not 0.
    table.Release();
    EXPECT_EQ(0, table.GetKind());
    EXPECT_EQ(1, table.GetCellWidth());
}

TEST(HalftoneTableTest, DotsGrowOnEvenCellsThenShrinkOnOddOnes)
{
    CHalftoneTable table;
    table.Build(1, 60.0, 600);
    const int32_t n = table.GetCellWidth();
    for (int32_t v = 1; v < 255; ++v) {
        for (int32_t y = 0; y < 2 * n; ++y) {
            for (int32_t x = 0; x < 2 * n; ++x) {
                // Cells alternate like a checkerboard. With n = 7, pixel (8, 3) lies in cell (1,
                // 0) and is odd, while (8, 8) lies in cell (1, 1) and is even.
                const bool odd = ((x / n + y / n) & 1) != 0;
                // Up to level 127 ink may appear only in even cells; from 128 on the even cells
                // are full and the odd ones fill up.
                if (odd && v <= 127) {
                    ASSERT_EQ(0, table.Lookup(x, y, v)) << v;
                }
                if (!odd && v >= 128) {
                    ASSERT_EQ(1, table.Lookup(x, y, v)) << v;
                }
            }
        }
    }
    int32_t previous = 0;
    for (int32_t v = 0; v < 256; ++v) {
        const int32_t ink = InkInPeriod(table, v);
        EXPECT_GE(ink, previous) << v;
        previous = ink;
    }
    // After the loop this holds the ink of level 255: four cells of n * n pixels, 196 for n = 7.
    EXPECT_EQ(4 * n * n, previous);
}

TEST(HalftoneTableTest, LinesFillTheirCellFromTopOrLeft)
{
    for (int32_t kind : {2, 3}) {
        CHalftoneTable table;
        table.Build(kind, 60.0, 600);
        // Line screens have no diagonal, so the cell side is the full period of 600 / 60 = 10
        // pixels, against 7 for dots.
        EXPECT_EQ(10, table.GetCellWidth());
        // Level 128: floor(b * 100 / 100) <= 50 sets 51 pixels, five whole lines and one more.
        const CImage1* cell = table.GetCell(128);
        ASSERT_NE(nullptr, cell);
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t x = kind == 2 ? i : 4;
            const int32_t y = kind == 2 ? 4 : i;
            EXPECT_EQ(1, cell->GetPixel(x, y).m_v & 1);
            EXPECT_EQ(0, cell->GetPixel(kind == 2 ? i : 6, kind == 2 ? 6 : i).m_v & 1);
        }
        int32_t previous = 0;
        for (int32_t v = 0; v < 256; ++v) {
            const int32_t ink = InkInPeriod(table, v);
            EXPECT_GE(ink, previous) << kind << " " << v;
            previous = ink;
        }
    }
}

TEST(HalftoneTableTest, ScreensFromHostileFilesStayBounded)
{
    CHalftoneTable table;
    // No lines: the 5-line screen (600 / 5 = 120 pixels).
    for (double lines : {0.0, -3.0}) {
        // The same object is built again and again without a release in between; each build must
        // replace the previous screen.
        table.Build(2, lines, 600);
        EXPECT_EQ(120, table.GetCellWidth());
    }
    // A huge resolution: the cell side stops at 512.
    table.Build(3, 5.0, INT_MAX);
    // The period here would be about 429 million pixels, so this limit is what bounds the cell's
    // size.
    EXPECT_EQ(CHalftoneTable::kMaxCellSide, table.GetCellWidth());
    // Tiny periods give the 2 x 2 dot cell.
    table.Build(1, 600.0, 600);
    // A period of 1 pixel would give a side of 0.7, which rounds to 1; the side is raised to 2.
    EXPECT_EQ(2, table.GetCellWidth());
    EXPECT_EQ(1, table.Lookup(0, 0, 255));
}

TEST(HalftoneTableTest, LargeDotsInvertAboveLevel127)
{
    CHalftoneTable table;
    table.Build(1, 10.0, 300); // period 30, cell side round(21.2) = 21
    ASSERT_EQ(21, table.GetCellWidth());
    // Levels 100 and 155 add up to 255. Their cells must be exact complements: a pixel inked in
    // one is bare in the other.
    const CImage1* low = table.GetCell(100);
    const CImage1* high = table.GetCell(155);
    ASSERT_NE(nullptr, low);
    for (int32_t y = 0; y < 21; ++y)
        for (int32_t x = 0; x < 21; ++x)
            ASSERT_EQ(low->GetPixel(x, y).m_v & 1, 1 - (high->GetPixel(x, y).m_v & 1));
}

TEST(HalftoneTableTest, NegativePositionsWrapWithTheScreen)
{
    for (int32_t kind : {1, 2, 3}) {
        CHalftoneTable table;
        table.Build(kind, 60.0, 600);
        // Moving by eight whole periods must not change the answer. For kind 1 that is 8 * 14 =
        // 112 pixels, so x = -40 is compared with x = 72.
        const int32_t pw = table.GetPhaseWidth() * 8;
        const int32_t ph = table.GetPhaseHeight() * 8;
        for (int32_t v : {1, 60, 127, 128, 200, 254})
            for (int32_t y = -40; y < 40; y += 3)
                for (int32_t x = -40; x < 40; x += 5)
                    ASSERT_EQ(table.Lookup(x + pw, y + ph, v), table.Lookup(x, y, v)) << kind << " " << x << "," << y;
    }
}

TEST(HalftoneTableTest, RowLookupAnswersLikeLookup)
{
    TPixel8 values[64];
    // The levels run 0, 5, 10, 15, 16, 21 and so on up to 252 + 3 = 255, so the row spans the full
    // range without only hitting multiples of four.
    for (int32_t i = 0; i < 64; ++i)
        values[i].m_v = static_cast<uint8_t>(i * 4 + (i & 3));
    CHalftoneTable none;
    for (int32_t kind : {0, 1, 2, 3}) {
        CHalftoneTable table;
        // Kind 0 leaves the table unbuilt, so both lookups must also agree when there is no
        // screen.
        if (kind != 0)
            table.Build(kind, 45.0, 600);
        for (int32_t x : {-133, -7, 0, 5, 1000}) {
            for (int32_t y : {-64, 0, 13}) {
                // 64 pixels pack into 8 bytes, lowest bit first: pixel 10 is bit 2 of byte 1.
                uint8_t bits[8];
                table.LookupRow(x, y, values, 0, 64, bits);
                for (int32_t i = 0; i < 64; ++i)
                    ASSERT_EQ(table.Lookup(x + i, y, values[i].m_v), (bits[i / 8] >> (i & 7)) & 1) << kind << " " << x;
                // Without a value array the level argument, here 100, applies to the whole row.
                table.LookupRow(x, y, nullptr, 100, 64, bits);
                for (int32_t i = 0; i < 64; ++i)
                    ASSERT_EQ(table.Lookup(x + i, y, 100), (bits[i / 8] >> (i & 7)) & 1) << kind << " " << x;
            }
        }
    }
}

TEST(HalftoneTableTest, PhaseOfNegativeOffsets)
{
    EXPECT_EQ(0, CHalftoneTable::GetPhase(0, 14));
    // A positive offset gives phase 0 and not its remainder, which would be 300 % 14 = 6. Only
    // negative offsets move the phase.
    EXPECT_EQ(0, CHalftoneTable::GetPhase(300, 14));
    EXPECT_EQ(0, CHalftoneTable::GetPhase(-140, 14));
    // 128 % 14 is 2, so the phase is 12: the smallest non-negative value that differs from -128 by
    // whole periods (-128 + 10 * 14).
    EXPECT_EQ(14 - 128 % 14, CHalftoneTable::GetPhase(-128, 14));
    EXPECT_EQ(0, CHalftoneTable::GetPhase(-128, 16));
}

TEST(MonoDitherTest, ModesAsTheSettingsUseThem)
{
    CMonoDither dither;
    // A new object starts in mode 0 with a 7-pixel halftone already built, so it can be tested
    // without any setup.
    EXPECT_EQ(0, dither.GetMode());
    EXPECT_EQ(7, dither.GetHalftone().GetCellWidth());
    EXPECT_EQ(dither.GetHalftone().Lookup(3, 4, 90), dither.Test(3, 4, 90));

    dither.SetMode(1);
    EXPECT_EQ(0, dither.Test(5, 5, 127));
    EXPECT_EQ(1, dither.Test(5, 5, 128));

    // The matrix modes ink a pixel when its level is greater than 16 times the matrix entry. Entry
    // 0 therefore still leaves level 0 bare, and the threshold of 128 at (1, 0) needs 129.
    // Positions repeat every 4 pixels, so (5, 4) reads the same entry as (1, 0).
    dither.SetMode(2);
    EXPECT_EQ(0, dither.Test(0, 0, 0));
    EXPECT_EQ(1, dither.Test(0, 0, 1));
    EXPECT_EQ(0, dither.Test(1, 0, 128));
    EXPECT_EQ(1, dither.Test(1, 0, 129));
    EXPECT_EQ(dither.Test(1, 0, 129), dither.Test(5, 4, 129));

    dither.SetMode(3); // entry (x, y) = 4y + x
    // The entry is 4 * 2 + 1 = 9, so 144 stays bare and 145 is inked. In mode 4 the same position
    // has 4 * 1 + 2 = 6, which moves the step to 96.
    EXPECT_EQ(0, dither.Test(1, 2, 16 * 9));
    EXPECT_EQ(1, dither.Test(1, 2, 16 * 9 + 1));
    dither.SetMode(4); // entry (x, y) = 4x + y
    EXPECT_EQ(0, dither.Test(1, 2, 16 * 6));
    EXPECT_EQ(1, dither.Test(1, 2, 16 * 6 + 1));

    dither.SetMatrixValue(9, 0, 3); // outside: ignored
    // Clearing sets the entries to 0, so level 1 is enough at (3, 3), where mode 4 had 4 * 3 + 3 =
    // 15 and needed more than 240.
    dither.ClearMatrix();
    EXPECT_EQ(1, dither.Test(3, 3, 1));
}

} // namespace
} // namespace vask
