#include "_manga/document/manga_doc.h"

#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

TEST(MangaDocComposite, RowsRenderPerBandAndStayCached)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 50, 70, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 10, 0, 5, 70, kInk.m_v);
    EXPECT_EQ(nullptr, doc.GetCompositeRow(-1, false));
    EXPECT_EQ(nullptr, doc.GetCompositeRow(70, false));

    const uint32_t* row = doc.GetCompositeRow(3, false);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(kInk.m_v, row[12]);
    EXPECT_EQ(0u, row[20]);  // transparent background
    // The band's other rows are cached with it; the next band is not yet.
    EXPECT_NE(nullptr, doc.GetCompositeRow(63));
    EXPECT_EQ(nullptr, doc.GetCompositeRow(64));
    ASSERT_NE(nullptr, doc.GetCompositeRow(69, false));
    EXPECT_EQ(kInk.m_v, doc.GetCompositeRow(69)[10]);

    // Cached rows keep what they showed until the cache is cleared.
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 50, 70, 0xFF00FF00);
    EXPECT_EQ(kInk.m_v, doc.GetCompositeRow(3, false)[12]);
    doc.ClearCompositeCache();
    EXPECT_EQ(0xFF00FF00u, doc.GetCompositeRow(3, false)[12]);
    doc.ClearCompositeCache();
}

TEST(MangaDocComposite, SelectionIsMarkedIntoTheRows)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 50, 10, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 50, 10, 0xFFFFFFFF);
    ASSERT_NE(nullptr, doc.GetCurrentSelectMask());
    doc.GetCurrentSelectMask()->GetMask().FillRect(0, 0, 25, 10, TPixel8{255});
    const uint32_t* row = doc.GetCompositeRow(0, true);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(0xFFFFFFFFu, row[30]);
    EXPECT_NE(row[30], row[10]);
    doc.ClearCompositeCache();
}

} // namespace
