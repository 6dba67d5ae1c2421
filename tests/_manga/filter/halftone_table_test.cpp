/*
 * Checks that a table built from a kind, a real and an integer keeps the kind, and that values 0
 * and 255 look up as 0 and 1 wherever tried.
 */
#include "_manga/filter/halftone_table.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(HalftoneTableTest, ExtremesAreFixedAndBuildKeepsTheKind)
{
    CHalftoneTable table;
    EXPECT_EQ(0, table.GetKind());
    table.Build(2, 60.0, 600);
    EXPECT_EQ(2, table.GetKind());
    EXPECT_EQ(1, table.GetCellWidth());
    EXPECT_EQ(1, table.GetCellHeight());
    for (int32_t x : {0, 3, 1000}) {
        EXPECT_EQ(0, table.Lookup(x, 7, 0));
        EXPECT_EQ(1, table.Lookup(x, 7, 255));
    }
    EXPECT_EQ(0, table.Lookup(0, 0, 127));
    EXPECT_EQ(1, table.Lookup(0, 0, 128));
}

} // namespace
} // namespace vask
