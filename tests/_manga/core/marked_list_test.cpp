/*
 * Exercises a list that tracks a current item and a set of marked items, and checks that both
 * follow the items through inserts, moves and removals. Index 0 is the bottom and the highest
 * index the top. InsertNew leaves the new item current and as the only marked one, which several
 * tests rely on or undo first.
 */
#include "_manga/core/marked_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vask {
namespace {

// The tag travels with its item, so it still identifies the item after its index has changed.
struct TItem {
    int32_t m_tag = 0;
};

// The tags in list order as letters, 'a' for tag 0.
std::string Order(const TMarkedList<TItem>& list)
{
    std::string order;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        order += static_cast<char>('a' + list.GetItem(i)->m_tag);
    return order;
}

// Adds n items with rising tags from the bottom up, which leaves the last one current and marked.
void Fill(TMarkedList<TItem>& list, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        list.InsertNew(-1)->m_tag = i;
}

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
    // The current item is deliberately unmarked here. Items 1 and 4 are marked, and Normalize
    // picks 4 as the higher one.
    list.m_current = 2;
    list.Normalize();
    EXPECT_EQ(4, list.m_current);
    EXPECT_EQ(4, list.m_currentMark);

    list.ClearMarks();
    // With no marks left, Normalize marks the current item, which is still 4.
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

TEST(MarkedListTest, MoveKeepsTheItemsBetweenInOrder)
{
    TMarkedList<TItem> list;
    Fill(list, 6);
    list.SetMarked(5, false);
    list.SetMarked(2, true);
    // The first argument is the destination and the second the source. f goes from 5 to 2 and
    // stays current, and c, d and e each shift up by one together with their marks.
    EXPECT_TRUE(list.Move(2, 5));
    EXPECT_EQ("abfcde", Order(list));
    EXPECT_EQ(2, list.m_current);
    EXPECT_EQ(2, list.m_currentMark);
    EXPECT_FALSE(list.IsMarked(2)); // the mark of f moved with it
    EXPECT_TRUE(list.IsMarked(3));
    EXPECT_TRUE(list.Move(5, 2));
    EXPECT_EQ("abcdef", Order(list));
    EXPECT_EQ(5, list.m_current);

    // Moving an item onto itself and using an index outside the list both return false and change
    // nothing.
    EXPECT_FALSE(list.Move(3, 3));
    EXPECT_FALSE(list.Move(6, 0));
    EXPECT_EQ("abcdef", Order(list));
    TMarkedList<TItem> one;
    Fill(one, 1);
    EXPECT_FALSE(one.Move(0, 1));
}

TEST(MarkedListTest, SelectAndSelectList)
{
    TMarkedList<TItem> list;
    Fill(list, 3);
    list.Select(0);
    EXPECT_EQ(0, list.m_current);
    EXPECT_TRUE(list.IsMarked(0));
    EXPECT_FALSE(list.IsMarked(2));
    // An index out of range keeps the old selection.
    list.Select(7);
    EXPECT_EQ(0, list.m_current);
    EXPECT_TRUE(list.IsMarked(0));

    // The mark on 0 is dropped first, and 9 is skipped because there are only three items.
    list.SelectList(std::vector<int>{1, 2, 9});
    EXPECT_FALSE(list.IsMarked(0));
    EXPECT_TRUE(list.IsMarked(1));
    EXPECT_TRUE(list.IsMarked(2));
    EXPECT_EQ(2, list.m_current); // normalised to the topmost marked item
}

TEST(MarkedListTest, InsertNewAtTheBottomIsCurrentAndTheOnlyMarked)
{
    TMarkedList<TItem> list;
    Fill(list, 3);
    // The new item takes index 0 and pushes the others up.
    list.InsertNew(0)->m_tag = 3;
    EXPECT_EQ("dabc", Order(list));
    EXPECT_EQ(0, list.m_current);
    EXPECT_TRUE(list.IsMarked(0));
    EXPECT_FALSE(list.IsMarked(1) || list.IsMarked(2) || list.IsMarked(3));
}

} // namespace
} // namespace vask
