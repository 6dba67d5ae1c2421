// Writing a processed copy back through the selection, 1 and 8 bits.
#include "_manga/kernel/masked_write_back.h"
#include "_manga/image/image_tile.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// The same mask value is a blend weight for 8 bits and a switch for 1 bit. Mask 127 gives 200 *
// 127 / 255 = 99 after truncation while the bit stays 0; at 128 the byte becomes 100 and the bit
// is copied.
TEST(MaskedWriteBackTest, EightBitsBlendAtTheMaskValueOneBitNeedsHalf)
{
    struct TCase {
        uint8_t mask;
        uint8_t expected8; // source 200 over destination 0
        uint8_t expected1; // source 1 over destination 0
    };
    const TCase cases[] = {{0, 0, 0}, {127, 99, 0}, {128, 100, 1}, {255, 200, 1}};
    for (const TCase& c : cases) {
        CImageTile8 mask(300, 300);
        mask.Fill(TPixel8{c.mask});
        CImageTile8 source8(300, 300);
        source8.Fill(TPixel8{200});
        CImageTile8 dest8(300, 300);
        MaskedWriteBack8(TRect(10, 10, 5, 5), source8, dest8, mask, 0, 0);
        EXPECT_EQ(c.expected8, dest8.GetPixel(12, 12).m_v) << int(c.mask);
        // The rectangle covers x 10 to 14, so x = 16 keeps its 0 whatever the mask says.
        EXPECT_EQ(0, dest8.GetPixel(16, 12).m_v);
        CImageTile1 source1(300, 300);
        source1.Fill(TPixel1{1});
        CImageTile1 dest1(300, 300);
        MaskedWriteBack1(TRect(10, 10, 5, 5), source1, dest1, mask, 0, 0);
        EXPECT_EQ(c.expected1, dest1.GetPixel(12, 12).m_v) << int(c.mask);
    }
}

TEST(MaskedWriteBackTest, TheMaskIsReadAtTheLayerOffsetAndOutsideTheSourceWritesZero)
{
    CImageTile8 mask(300, 300);
    // With the offset of 40 this selects layer pixels 10 to 19 on both axes; (9, 10) and (20, 20)
    // lie just outside.
    mask.FillRect(50, 50, 10, 10, TPixel8{255});
    CImageTile8 source(100, 100); // smaller than the destination
    source.Fill(TPixel8{9});
    CImageTile8 dest(300, 300);
    dest.Fill(TPixel8{77});
    // Layer pixel (x, y) reads the mask at (x + 40, y + 40).
    MaskedWriteBack8(TRect(0, 0, 300, 300), source, dest, mask, 40, 40);
    EXPECT_EQ(9, dest.GetPixel(10, 10).m_v);
    EXPECT_EQ(77, dest.GetPixel(9, 10).m_v);
    EXPECT_EQ(77, dest.GetPixel(20, 20).m_v);

    // Pixel (15, 15) reads the mask at (55, 55) and is selected, but it lies beyond this 10 by 10
    // source. A source pixel that does not exist counts as 0 and overwrites the 77 instead of
    // being skipped.
    CImageTile8 source2(10, 10);
    source2.Fill(TPixel8{9});
    CImageTile8 dest2(300, 300);
    dest2.Fill(TPixel8{77});
    MaskedWriteBack8(TRect(0, 0, 300, 300), source2, dest2, mask, 40, 40);
    EXPECT_EQ(0, dest2.GetPixel(15, 15).m_v);
}

TEST(MaskedWriteBackTest, AbsentTilesStayAbsentWhereTheValueIsTheirs)
{
    CImageTile8 mask(300, 300);
    mask.Fill(TPixel8{255});
    CImageTile1 source(300, 300);
    source.FillRect(130, 0, 1, 1, TPixel1{1});
    CImageTile1 dest(300, 300);
    // Tile 1 holds (130, 0). Its edit counter is saved before the call because a write has to
    // raise it, even when the tile was absent until then.
    const uint32_t before = dest.m_revisions[1].m_edit;
    MaskedWriteBack1(TRect(0, 0, 300, 300), source, dest, mask, 0, 0);
    EXPECT_EQ(1, CountPresentTiles(dest));
    EXPECT_EQ(1, dest.GetPixel(130, 0).m_v);
    EXPECT_LT(before, dest.m_revisions[1].m_edit);
}

} // namespace
} // namespace vask
