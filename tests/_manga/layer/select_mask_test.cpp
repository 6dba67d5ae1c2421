/*
 * Checks a selection mask held as an 8-bit image with ten reduction levels, a preview and an
 * outline. Edits go straight into the mask image and do not reach the levels by themselves: a test
 * writes pixels, calls a full or rectangle rebuild and then reads the levels. ResizeCanvas and
 * Scale leave the levels rebuilt, and Clear resets mask, levels, kind and outline together. A
 * selection can also exist purely as uniform tile values with no tile present, and some calls
 * treat that case differently.
 */
#include "_manga/layer/select_mask.h"

#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <memory>

namespace vask {
namespace {

// Returns an owning pointer to a mask with a w x h canvas at the origin; the tests wrap it in a
// unique_ptr.
CSelectMask* NewSelection(int32_t w, int32_t h)
{
    auto* s = new CSelectMask;
    s->ResizeCanvas(0, 0, w, h);
    return s;
}

TEST(SelectMask, ConstructionAndLevelSizes)
{
    CSelectMask empty;
    EXPECT_EQ(empty.GetMask().m_width, 0);
    // A level is at least 1 pixel wide even when the mask has no width.
    EXPECT_EQ(empty.GetLevel(1)->m_width, 1);
    EXPECT_EQ(empty.GetKind(), 0);
    EXPECT_EQ(empty.GetLevel(11), nullptr);
    EXPECT_FALSE(empty.GetOutline().HasSelection());
    std::unique_ptr<CSelectMask> s(NewSelection(101, 60));
    // The values fit halving the base size k times with the fraction dropped, then raising an odd
    // result to even, with 1 as the least. 101 / 4 is 25 and gives 26; level 3 is 101 / 8 = 12 and
    // not half of 26, so sizes come from the base and not from the level above.
    const int32_t widths[] = {50, 26, 12, 6, 4, 2, 1, 1, 1, 1};
    const int32_t heights[] = {30, 16, 8, 4, 2, 1, 1, 1, 1, 1};
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(s->GetLevel(k)->m_width, widths[k - 1]) << k;
        EXPECT_EQ(s->GetLevel(k)->m_height, heights[k - 1]) << k;
    }
    s->ResizePreview();
    EXPECT_EQ(s->GetPreview().m_width, 50);
    // 60 * 50 / 101 is 29.7, cut to 29, so the preview keeps the proportions of the mask.
    EXPECT_EQ(s->GetPreview().m_height, 29);
}

TEST(SelectMask, FullRebuildAveragesBlocks)
{
    std::unique_ptr<CSelectMask> s(NewSelection(300, 200));
    CImageTile8& mask = s->GetMask();
    mask.SetPixel(10, 20, TPixel8{10});
    mask.SetPixel(11, 20, TPixel8{20});
    mask.SetPixel(10, 21, TPixel8{30});
    mask.SetPixel(11, 21, TPixel8{41});
    // A present uniform tile becomes a 64 x 64 fill of the next level.
    mask.FillRect(128, 0, 128, 128, TPixel8{200});
    s->UpdateReductions();
    // (10 + 20 + 30 + 41) / 4 is 25.25, cut to 25. Level 2 then averages this 25 with three zeros
    // and gives 6.
    EXPECT_EQ(s->GetLevel(1)->GetPixel(5, 10).m_v, 25);
    EXPECT_EQ(s->GetLevel(1)->GetPixel(64, 0).m_v, 200);
    EXPECT_EQ(s->GetLevel(1)->GetPixel(127, 63).m_v, 200);
    EXPECT_EQ(s->GetLevel(2)->GetPixel(2, 5).m_v, 6);
}

TEST(SelectMask, RectangleRebuildTakesWholeCells)
{
    std::unique_ptr<CSelectMask> s(NewSelection(400, 200));
    CImageTile8& mask = s->GetMask();
    mask.FillRect(100, 100, 2, 2, TPixel8{200});
    mask.FillRect(300, 4, 2, 2, TPixel8{200});
    // A 1 x 1 rectangle still rebuilds its whole 128 x 128 cell, which holds (100, 100); the
    // pixels at x = 300 lie in another cell and stay out of the levels.
    s->UpdateReductionsRect(0, 0, 1, 1);
    EXPECT_EQ(s->GetLevel(1)->GetPixel(50, 50).m_v, 200);
    EXPECT_EQ(s->GetLevel(1)->GetPixel(150, 2).m_v, 0);
    // One level 1 pixel of 200 and three of 0 give 50.
    EXPECT_EQ(s->GetLevel(2)->GetPixel(25, 25).m_v, 50);
    // A cleared rectangle writes its zeros into the levels.
    mask.FillRect(100, 100, 2, 2, TPixel8{0});
    s->UpdateReductionsRect(TRect(100, 100, 2, 2));
    EXPECT_EQ(s->GetLevel(1)->GetPixel(50, 50).m_v, 0);
    EXPECT_EQ(s->GetLevel(2)->GetPixel(25, 25).m_v, 0);
    // Rebuild inside bounds empties the rest of every level.
    s->UpdateReductions();
    s->RebuildReductionsInRect(0, 0, 10, 10);
    EXPECT_EQ(s->GetLevel(1)->GetPixel(150, 2).m_v, 0);
    // The rectangle now starts in the cell from 256 to 383, so the block at x = 300 returns.
    s->RebuildReductionsInRect(256, 0, 100, 10);
    EXPECT_EQ(s->GetLevel(1)->GetPixel(150, 2).m_v, 200);
}

TEST(SelectMask, SelectAllMemoryAndClear)
{
    std::unique_ptr<CSelectMask> s(NewSelection(300, 300));
    s->GetMask().Fill(TPixel8{255});
    s->FillReductions();
    s->SetKind(2);
    // The fill left uniform values and no tiles, so this is null although the whole canvas is
    // selected. Null here does not mean an empty selection.
    EXPECT_EQ(s->GetTilesIfAny(), nullptr);
    EXPECT_TRUE(s->GetOutline().HasSelection());
    EXPECT_EQ(s->GetLevel(3)->GetPixel(5, 5).m_v, 255);
    EXPECT_EQ(s->GetMemoryUsage(), 0);
    EXPECT_FALSE(s->IsFreeShape());
    s->Clear();
    EXPECT_FALSE(s->GetOutline().HasSelection());
    for (int32_t x : {0, 130, 260})
        s->GetMask().SetPixel(x, 0, TPixel8{9});
    s->GetLevel(1)->SetPixel(0, 0, TPixel8{9});
    s->GetLevel(2)->SetPixel(0, 0, TPixel8{9});
    // Five tiles of 128 * 128 bytes: three in the mask, as 0, 130 and 260 fall in different tiles,
    // and one each in levels 1 and 2.
    EXPECT_EQ(s->GetMemoryUsage(), 81920);
    EXPECT_EQ(s->GetTilesIfAny(), &s->GetMask());
    s->SetKind(3);
    EXPECT_TRUE(s->IsFreeShape());
    // The outline has to be built first, or the check for empty edges after Clear would prove
    // nothing.
    s->GetOutline().Prepare(0, 0, 0, 1, 0);
    EXPECT_FALSE(s->GetOutline().GetLevel(0).m_edges.empty());
    s->Clear();
    EXPECT_EQ(s->GetKind(), 0);
    EXPECT_EQ(s->GetMemoryUsage(), 0);
    for (int32_t k = 0; k < CSelectOutline::kLevelCount; ++k)
        EXPECT_TRUE(s->GetOutline().GetLevel(k).m_edges.empty());
}

TEST(SelectMask, ResizeCanvasScaleAndCopy)
{
    std::unique_ptr<CSelectMask> s(NewSelection(200, 100));
    s->GetMask().SetPixel(5, 6, TPixel8{255});
    // The new canvas starts at (-10, -20), so old content moves by (10, 20) and (5, 6) becomes
    // (15, 26).
    s->ResizeCanvas(-10, -20, 210, 120);
    EXPECT_EQ(s->GetMask().GetPixel(15, 26).m_v, 255);
    EXPECT_EQ(s->GetMask().GetPixel(5, 6).m_v, 0);
    EXPECT_EQ(s->GetLevel(1)->m_width, 106);
    // One pixel of 255 in the block gives 63, which shows that the resize also rebuilt the levels.
    EXPECT_EQ(s->GetLevel(1)->GetPixel(7, 13).m_v, 63);
    // Content held only in values is not carried over.
    std::unique_ptr<CSelectMask> all(NewSelection(200, 100));
    all->GetMask().Fill(TPixel8{255});
    all->ResizeCanvas(-10, -20, 210, 120);
    EXPECT_FALSE(all->GetOutline().HasSelection());

    // Both factors are 2, so 128 becomes 256, and the target is one pixel larger.
    EXPECT_EQ(CSelectMask::GetScaleTarget(TRect(0, 0, 128, 128), 300, 300, 600, 600), TRect(0, 0, 257, 257));
    std::unique_ptr<CSelectMask> big(NewSelection(300, 300));
    big->GetMask().FillRect(0, 0, 64, 64, TPixel8{255});
    big->Scale(600, 600, nullptr);
    EXPECT_EQ(big->GetMask().m_width, 600);
    // The 64 x 64 square doubles to 128 x 128, so x = 100 is inside and x = 140 outside.
    EXPECT_EQ(big->GetMask().GetPixel(100, 100).m_v, 255);
    EXPECT_EQ(big->GetMask().GetPixel(140, 100).m_v, 0);
    EXPECT_EQ(big->GetLevel(1)->GetPixel(50, 50).m_v, 255);

    CSelectMask copy;
    big->SetKind(3);
    big->GetOutline().Prepare(0, 0, 0, 1, 0);
    copy.CopyFrom(*big);
    EXPECT_EQ(copy.GetMask().GetPixel(100, 100).m_v, 255);
    EXPECT_EQ(copy.GetLevel(1)->m_width, 300);
    EXPECT_EQ(copy.GetLevel(1)->GetPixel(50, 50).m_v, 255);
    EXPECT_EQ(copy.GetKind(), 3);
    EXPECT_EQ(copy.GetOutline().GetLevel(0).m_edges.size(), big->GetOutline().GetLevel(0).m_edges.size());
}

} // namespace
} // namespace vask
