/*
 * Checks that points are appended in call order and that a bit pushed with each point is packed
 * into 32-bit words, lowest bit first.
 */
#include "_manga/raster/point_list.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(PointList, PushPointAppends)
{
    TPointList list;
    PushPoint(list, 3, -4);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(std::make_pair(3, -4), list[0]);
    for (int i = 0; i < 1000; ++i)
        PushPoint(list, i, i * 2);
    ASSERT_EQ(1001u, list.size());
    EXPECT_EQ(std::make_pair(999, 1998), list.back());
}

TEST(PointList, BitsFillWordsFromBitZero)
{
    TPointList list;
    TBitList bits;
    for (int i = 0; i < 33; ++i)
        PushPointBit(list, i, 0, bits, i % 3 == 0 || i == 32);
    EXPECT_EQ(33u, list.size());
    EXPECT_EQ(33, bits.m_count);
    ASSERT_EQ(2u, bits.m_words.size()); // the 33rd bit starts the second word
    // Multiples of 3 set bits 0, 3, 6 and so on up to 30, which gives 0x49249249; bit 31 stays
    // clear.
    EXPECT_EQ(0x49249249u, bits.m_words[0]);
    EXPECT_EQ(1u, bits.m_words[1]);
    EXPECT_TRUE(bits.Get(32));
    EXPECT_FALSE(bits.Get(31));
    EXPECT_FALSE(bits.Get(33));
}

} // namespace
} // namespace vask
