/*
 * Tests the commands that grow, thin or outline the content of a layer, and the one that adds an
 * image fitted to the page. The tests run on a 200 x 100 page; those that need a selection paint
 * it straight into the select mask, run the command and probe single pixels on both sides of an
 * expected edge. Refusals are recognised by an undo history that stays empty.
 */
#include "_manga/edit/layer_morph_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kBorderRed = 0xFFFF0000u;

class LayerMorphOpsTest : public EditOpsFixture {
protected:
    // The fixed page size matters to the fitted image test, whose expected rectangles are worked
    // out from 200 x 100.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        EditOpsFixture::Build(200, 100, specs, current);
    }
    // Returns the mask by reference, so filling it changes the document's selection directly.
    CImageTile8& Selection() { return m_doc.GetCurrentSelectMask()->GetMask(); }
};

TEST_F(LayerMorphOpsTest, ABoundaryBorderOfOddWidthReachesOneMoreOutThanIn)
{
    Build({{1, -1, 4}}, 0);
    Selection().FillRect(50, 20, 50, 50, TPixel8{255});
    // The selection starts at x = 50. A width of 5 splits into three pixels outside, 47 to 49, and
    // two inside, 50 and 51, so 46 and 52 stay empty.
    EXPECT_EQ(545, FillBorder(&m_edit, kBorderRed, BORDER_ON_BOUNDARY, 5, false, nullptr));
    EXPECT_EQ("Fill (Border)", Last().caption);
    const CImageTile32& image = Layer(0).m_image32;
    EXPECT_EQ(0u, image.GetPixel(46, 40).m_v);
    EXPECT_EQ(kBorderRed, image.GetPixel(47, 40).m_v);
    EXPECT_EQ(kBorderRed, image.GetPixel(51, 40).m_v);
    EXPECT_EQ(0u, image.GetPixel(52, 40).m_v);
}

TEST_F(LayerMorphOpsTest, BorderPositionsInsideAndOutside)
{
    for (const int32_t position : {BORDER_INSIDE, BORDER_OUTSIDE}) {
        Build({{1, -1, 2}}, 0);
        Selection().FillRect(50, 20, 50, 50, TPixel8{255});
        // A width of 4 now falls wholly on one side of the edge at x = 50: 50 to 53 when inside,
        // 46 to 49 when outside.
        FillBorder(&m_edit, 0xFF000000u, position, 4, true, nullptr);
        const CImageTile8& image = Layer(0).m_image8;
        const bool inside = position == BORDER_INSIDE;
        EXPECT_EQ(inside ? 0 : 255, image.GetPixel(46, 40).m_v) << position;
        EXPECT_EQ(inside ? 0 : 255, image.GetPixel(49, 40).m_v) << position;
        EXPECT_EQ(inside ? 255 : 0, image.GetPixel(50, 40).m_v) << position;
        EXPECT_EQ(inside ? 255 : 0, image.GetPixel(53, 40).m_v) << position;
        EXPECT_EQ(0, image.GetPixel(54, 40).m_v) << position;
    }
}

TEST_F(LayerMorphOpsTest, BorderRefusals)
{
    Build({{1, -1, 4}, {2, -1, 7}}, 0);
    // Nothing is selected yet, which is the first refusal. The next two have a selection but a
    // kind 7 layer, then a kind 4 layer that is locked; a refused call returns 0.
    EXPECT_EQ(0, FillBorder(&m_edit, kBorderRed, BORDER_INSIDE, 3, false, nullptr));
    Selection().FillRect(50, 20, 50, 50, TPixel8{255});
    m_doc.SetCurrentLayer(1);
    EXPECT_EQ(0, FillBorder(&m_edit, kBorderRed, BORDER_INSIDE, 3, false, nullptr));
    m_doc.SetCurrentLayer(0);
    Layer(0).SetLocked(true);
    EXPECT_EQ(0, FillBorder(&m_edit, kBorderRed, BORDER_INSIDE, 3, false, nullptr));
    EXPECT_EQ(0, m_undo.m_index);
}

TEST_F(LayerMorphOpsTest, ExtendInsideASelectionChangesOnlySelectedPixels)
{
    Build({{1, -1, 2}}, 0);
    Selection().FillRect(50, 50, 30, 30, TPixel8{255});
    CImageTile8& image = Layer(0).m_image8;
    // This dot lies outside the selection, which starts at x = 50, yet it still grows into it: 47
    // + 3 reaches 50. Pixel 49 is also within reach but unselected, so it stays empty.
    image.SetPixel(47, 60, TPixel8{255});
    image.SetPixel(65, 65, TPixel8{255});
    ExtendLayer(&m_edit, 3, false, nullptr);
    EXPECT_EQ("Layer (Extend)", Last().caption);
    EXPECT_EQ(255, image.GetPixel(50, 60).m_v);
    EXPECT_EQ(0, image.GetPixel(49, 60).m_v);
    EXPECT_EQ(0, image.GetPixel(47, 61).m_v);
    // Growth is square here: from (65, 65) by 3 it fills the corner (68, 68), while x = 69 is one
    // step too far.
    EXPECT_EQ(255, image.GetPixel(68, 68).m_v);
    EXPECT_EQ(0, image.GetPixel(69, 65).m_v);
}

TEST_F(LayerMorphOpsTest, ShrinkWithoutSelectionThinsTheWholeLayer)
{
    Build({{1, -1, 1}}, 0);
    CImageTile1& image = Layer(0).m_image1;
    image.FillRect(20, 20, 5, 5, TPixel1{1});
    ShrinkLayer(&m_edit, 1, false, nullptr);
    EXPECT_EQ("Layer (Shrink)", Last().caption);
    // One pixel goes from each side, so the 5 x 5 square at 20 becomes 3 x 3 at 21.
    EXPECT_EQ(TRect(21, 21, 3, 3), image.GetContentBounds());
}

TEST_F(LayerMorphOpsTest, ExtendAndShrinkWaitForABusyContextAndSkipOtherKinds)
{
    Build({{1, -1, 2}, {2, -1, 4}}, 0);
    m_edit.SetBusy(true);
    ExtendLayer(&m_edit, 2, true, nullptr);
    // The flag is cleared so that the second refusal comes from the layer, whose kind 4 is not
    // thinned, and not from the busy context.
    m_edit.SetBusy(false);
    m_doc.SetCurrentLayer(1);
    ShrinkLayer(&m_edit, 2, true, nullptr);
    EXPECT_EQ(0, m_undo.m_index);
    EXPECT_FALSE(m_edit.IsBusy());
}

TEST_F(LayerMorphOpsTest, AFittedImageKeepsItsAspectOrItsSize)
{
    struct TCase {
        int32_t w, h;
        bool centre;
        TRect placed;
    };
    // 400 x 100 is halved to 200 x 50 to fit the page width, and centring puts it at y = (100 -
    // 50) / 2 = 25. The 30 x 20 image already fits and is not enlarged: it lands at (200 - 30) / 2
    // = 85 and (100 - 20) / 2 = 40.
    for (const TCase& c : {TCase{400, 100, true, TRect(0, 25, 200, 50)}, TCase{400, 100, false, TRect(0, 0, 200, 50)},
                           TCase{30, 20, true, TRect(85, 40, 30, 20)}}) {
        Build({{1, -1, 4}}, 0);
        CImage32 image;
        image.Resize(c.w, c.h);
        image.Fill(TPixel32{kBorderRed});
        AddLayerFromImageFitted(&m_edit, image, c.centre, "Paste Fit", nullptr);
        ASSERT_EQ(2, m_doc.GetLayerCount());
        // The command makes the new layer current, so the current index finds it.
        const CMangaLayer& added = Layer(m_doc.GetCurrentIndex());
        EXPECT_EQ(c.placed, added.GetDetailRectInDoc()) << c.w << "x" << c.h;
        EXPECT_EQ("Paste Fit", Last().caption);
    }
}

} // namespace
} // namespace vask
