#include "_manga/core/marked_list.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

struct TItem {
    int32_t m_tag = 0;
};

TEST(MarkedListTest, NormalizeMakesTheTopmostMarkedItemCurrent)
{
    TMarkedList<TItem> list;
    list.Normalize();
    EXPECT_EQ(0, list.m_current);
    for (int32_t i = 0; i < 6; ++i)
        list.InsertNew(-1)->m_tag = i;
    list.ClearMarks();
    list.SetMarked(1, true);
    list.SetMarked(4, true);
    list.m_current = 2;
    list.Normalize();
    EXPECT_EQ(4, list.m_current);
    EXPECT_EQ(4, list.m_currentMark);

    list.ClearMarks();
    list.Normalize();
    EXPECT_TRUE(list.IsMarked(4));
    EXPECT_FALSE(list.HasAnyMark() && list.IsMarked(1));
}

TEST(MarkedListTest, RemovingTheOnlyItemLeavesAnEmptyList)
{
    TMarkedList<TItem> list;
    list.InsertNew(0);
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.m_markCount);
    EXPECT_EQ(0, list.m_current);
    EXPECT_FALSE(list.Remove(0));
    EXPECT_EQ(nullptr, list.GetItem(0));
}

} // namespace
} // namespace vask
