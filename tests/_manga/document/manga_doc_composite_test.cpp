/*
 * Reads the composited picture of a document, by rows through GetCompositeRow and by single
 * points. Rows are rendered in bands of 64 and cached: with a second argument the call renders the
 * band it needs, with the row alone it only looks in the cache. Painting a layer leaves cached
 * rows as they were, so ClearCompositeCache must run before new pixels can show. The point queries
 * are checked against a checkered and a plain background.
 */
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
    // The stripe covers x 10 to 14 over all 70 rows, so row[12] is ink and row[20] is background.
    // The 70 rows make one full band and a short one, 64 to 69.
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
    // Only x 0 to 24 is selected, so row[10] is marked and row[30] is not. Both are white
    // underneath, so any difference between them comes from the selection.
    doc.GetCurrentSelectMask()->GetMask().FillRect(0, 0, 25, 10, TPixel8{255});
    const uint32_t* row = doc.GetCompositeRow(0, true);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(0xFFFFFFFFu, row[30]);
    EXPECT_NE(row[30], row[10]);
    doc.ClearCompositeCache();
}

TEST(MangaDocComposite, ABandRendersOnceAndTheNextOnItsOwn)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // The 130 rows split into bands 0 to 63, 64 to 127 and 128 to 129; row 130 is already outside.
    BuildSizedDoc(doc, 20, 130, {{1, -1, 4}});
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 20, 130, kInk.m_v);
    ASSERT_NE(nullptr, doc.GetCompositeRow(0, false));
    // Painted after the first band was filled: row 63 still shows the old
    // pixels, row 64 belongs to a band not rendered yet.
    FillLayerRect32(*doc.GetLayer(0), 0, 0, 20, 130, 0xFF00FF00u);
    EXPECT_EQ(kInk.m_v, doc.GetCompositeRow(63, false)[7]);
    EXPECT_EQ(0xFF00FF00u, doc.GetCompositeRow(64, false)[7]);
    EXPECT_EQ(0xFF00FF00u, doc.GetCompositeRow(127, false)[7]);
    EXPECT_EQ(nullptr, doc.GetCompositeRow(130, false));
    doc.ClearCompositeCache();
}

// ---- single points ----

TEST(MangaDocComposite, PickedColourOnTransparentAndOpaqueBackgrounds)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 40, 30, {{1, -1, 4}});
    doc.GetLayer(0)->m_image32.SetPixel(5, 6, kInk);
    doc.GetLayer(0)->m_image32.SetPixel(7, 6, TPixel32{0x80000000u});
    doc.SetCheckerBG(true);
    // Nothing is painted at (20, 20). Over the checker the last argument decides: true returns a
    // transparent pixel, false puts the picture on opaque white.
    EXPECT_EQ(0u, doc.PickCompositeColor(20, 20, false, false, true) >> 24);
    EXPECT_EQ(0xFFFFFFFFu, doc.PickCompositeColor(20, 20, false, false, false));
    EXPECT_EQ(kInk.m_v, doc.PickCompositeColor(5, 6, false, false, true));
    // Half-covered black over white: opaque grey.
    const uint32_t grey = doc.PickCompositeColor(7, 6, false, false, false);
    EXPECT_EQ(0xFFu, grey >> 24);
    // Alpha 128 of 255 leaves about half of the white, 255 - 128 = 127; the tolerance of 2 allows
    // for rounding.
    EXPECT_NEAR(127, static_cast<int>(grey & 0xFF), 2);
    EXPECT_EQ(0u, doc.PickCompositeColor(-1, 6, false, false, true));
    EXPECT_EQ(0u, doc.PickCompositeColor(5, 30, false, false, true));

    // With a plain background the last argument makes no difference, and an empty point gives the
    // background colour itself.
    doc.SetCheckerBG(false);
    doc.SetBackgroundColor(0xFF336699u);
    EXPECT_EQ(0xFF336699u, doc.PickCompositeColor(20, 20, false, false, true));
    EXPECT_EQ(0xFF336699u, doc.PickCompositeColor(20, 20, false, false, false));
    EXPECT_EQ(0xFF336699u, doc.GetCompositePixelOnBackground(20, 20));
    EXPECT_EQ(kInk.m_v, doc.GetCompositePixelOnBackground(5, 6));
}

TEST(MangaDocComposite, MonoPixelsAreBlackOrWhiteOnWhite)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 40, 30, {{1, -1, 1}});
    doc.GetLayer(0)->SetColor(0xFFFF0000u);
    doc.GetLayer(0)->m_image1.SetPixel(3, 4, TPixel1{1});
    doc.SetBackgroundColor(0xFF336699u);
    // Neither the red layer colour nor the document background shows here: a set bit is black and
    // an empty one white.
    EXPECT_EQ(0xFF000000u, doc.GetCompositePixelMono(3, 4));
    EXPECT_EQ(0xFFFFFFFFu, doc.GetCompositePixelMono(4, 4));
}

} // namespace
