/*
 * Checks filling, clearing and material merging on small documents that the fixture builds from
 * layer specs. A test paints known pixels, may draw coverage into the selection mask, runs the
 * operation through m_edit, then reads back pixels and undo state. With no selection, a fill or
 * clear acts on the whole layer, while ClearThrough does nothing. The undo index and caption count
 * as much as the pixels, because a refused operation must leave no record.
 */
#include "_manga/edit/fill_clear_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_item.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const int32_t kFillW = 300;
const int32_t kFillH = 200;
const uint32_t kFillRed = 0xFFFF0000u;

class FillClearOpsTest : public EditOpsFixture {
protected:
    // Hides the base Build to fix the document size. Tests call it again inside loops and rely on
    // it to start over with an empty selection and an undo index of 0.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        EditOpsFixture::Build(kFillW, kFillH, specs, current);
    }
    // Looks the mask up on every call, so a test that rebuilds its document does not go on using a
    // reference from the previous one.
    CImageTile8& Selection() { return m_doc.GetCurrentSelectMask()->GetMask(); }
};

TEST_F(FillClearOpsTest, ProtectAlphaWithoutSelectionKeepsEveryAlpha)
{
    for (const bool protect : {true, false}) {
        Build({{1, -1, 4}}, 0);
        // One half-transparent pixel in an empty layer shows both sides of protection: (5, 5)
        // turns red but keeps alpha 0x80, and its neighbour (6, 5) stays at alpha 0.
        Layer(0).m_image32.SetPixel(5, 5, TPixel32{0x80102030u});
        Layer(0).SetProtectAlpha(protect);
        EXPECT_EQ(545, FillSelected(&m_edit, kFillRed));
        EXPECT_EQ("Fill (Selected)", Last().caption);
        const CImageTile32& image = Layer(0).m_image32;
        if (protect) {
            EXPECT_EQ(0x80u, image.GetPixel(5, 5).m_v >> 24);
            EXPECT_EQ(0xFF0000u, image.GetPixel(5, 5).m_v & 0xFFFFFFu);
            EXPECT_EQ(0u, image.GetPixel(6, 5).m_v >> 24);
        } else {
            EXPECT_EQ(kFillRed, image.GetPixel(5, 5).m_v);
            EXPECT_EQ(kFillRed, image.GetPixel(299, 199).m_v);
            EXPECT_TRUE(image.GetContentBounds().w > 0);
        }
    }
}

TEST_F(FillClearOpsTest, FillInsideTheSelectionPaintsEachDepthItsValue)
{
    // The kind decides which image holds the pixels: 5 is m_image64, 4 is m_image32, 2 is m_image8
    // and 1 is m_image1.
    for (const int32_t kind : {5, 4, 2, 1}) {
        Build({{1, -1, kind}}, 0);
        Layer(0).SetOfs(10, 0);
        Selection().FillRect(40, 30, 20, 20, TPixel8{255});
        EXPECT_EQ(545, FillSelected(&m_edit, 0xFF404040u));
        CMangaLayer& layer = Layer(0);
        // Document (45, 35) is layer (35, 35); document (45, 60) lies outside the selection.
        switch (kind) {
        // The 8-bit channel 0x40 widens to 0x4040, which is 0x40 x 257. The grey layer stores
        // darkness, so the same colour becomes 255 - 64 = 191, and the one-bit layer gets a set
        // pixel.
        case 5: EXPECT_EQ(0x4040, layer.m_image64.GetPixel(35, 35).m_r); break;
        case 4: EXPECT_EQ(0xFF404040u, layer.m_image32.GetPixel(35, 35).m_v); break;
        case 2: EXPECT_EQ(255 - 0x40, layer.m_image8.GetPixel(35, 35).m_v); break;
        default: EXPECT_EQ(1, layer.m_image1.GetPixel(35, 35).m_v); break;
        }
        // The selection covers document x 40 to 59. Less the offset of 10, that is layer x 30 to
        // 49, so these bounds prove that nothing was painted outside it.
        const TRect bounds = layer.GetDetailRect();
        EXPECT_EQ(TRect(30, 30, 20, 20), bounds) << kind;
    }
}

TEST_F(FillClearOpsTest, RefusedTargetsRecordNothing)
{
    Build({{1, -1, 4}, {2, -1, 3}}, 0);
    Layer(0).SetLocked(true);
    EXPECT_EQ(0, FillSelected(&m_edit, kFillRed));
    EXPECT_EQ(0, ClearSelected(&m_edit));
    // Each obstacle is removed before the next is set up, so that every refusal has a single
    // cause: the lock, the pressed mouse button, then the kind 3 layer.
    Layer(0).SetLocked(false);
    m_edit.GetToolInput()->SetMouseDown(true);
    EXPECT_EQ(0, FillSelected(&m_edit, kFillRed));
    EXPECT_EQ(0, ClearLayer(&m_edit));
    m_edit.GetToolInput()->SetMouseDown(false);
    m_doc.SetCurrentLayer(1);
    EXPECT_EQ(0, FillSelected(&m_edit, kFillRed));
    EXPECT_EQ(0, ClearSelected(&m_edit));
    // Checked once at the end: a record left by any of the six calls above would show here.
    EXPECT_EQ(0, m_undo.m_index);
}

TEST_F(FillClearOpsTest, AFolderEditingItsMaskHasOnlyItsMaskFilled)
{
    // The first layer names id 2, the kind 6 folder, as its parent. The folder is current, so the
    // child must stay empty although it lies inside.
    Build({{1, 2, 4}, {2, -1, 6}}, 1);
    CLayerMask* mask = Layer(1).CreateMask(true);
    EXPECT_EQ(545, FillSelected(&m_edit, 0xFF000000u));
    EXPECT_EQ(65535, mask->m_image.GetPixel(7, 7).m_v);
    EXPECT_FALSE(Layer(0).m_image32.HasContent());
    EXPECT_EQ(545, ClearSelected(&m_edit));
    EXPECT_EQ(0, mask->m_image.GetPixel(7, 7).m_v);
}

TEST_F(FillClearOpsTest, ClearingGreyAndOneBitLowersByTheCoverage)
{
    Build({{1, -1, 2}, {2, -1, 1}}, 0);
    Layer(0).m_image8.FillRect(0, 0, 100, 100, TPixel8{200});
    Layer(1).m_image1.FillRect(0, 0, 100, 100, TPixel1{1});
    // Two coverages on either side of the middle: grey 200 falls to 200 - 90 = 110 in the first
    // area and to 0 in the second.
    Selection().FillRect(10, 10, 10, 10, TPixel8{90});
    Selection().FillRect(20, 10, 10, 10, TPixel8{200});
    EXPECT_EQ(545, ClearSelected(&m_edit));
    EXPECT_EQ("Clear (Selected)", Last().caption);
    EXPECT_EQ(110, Layer(0).m_image8.GetPixel(15, 15).m_v);
    EXPECT_EQ(0, Layer(0).m_image8.GetPixel(25, 15).m_v);
    EXPECT_EQ(200, Layer(0).m_image8.GetPixel(35, 15).m_v);
    m_doc.SetCurrentLayer(1);
    EXPECT_EQ(545, ClearSelected(&m_edit));
    // A one-bit pixel cannot be lowered partly: coverage 90 leaves it set and 200 clears it. The
    // selection from the first clear is still in force here.
    EXPECT_EQ(1, Layer(1).m_image1.GetPixel(15, 15).m_v);
    EXPECT_EQ(0, Layer(1).m_image1.GetPixel(25, 15).m_v);
}

TEST_F(FillClearOpsTest, AMaskIsScaledByClearAndLoweredByClearMany)
{
    // Coverage 64 on 0x8000: scaled by 191 / 255, or lowered by 64 x 257.
    for (const bool many : {false, true}) {
        Build({{1, -1, 4}}, 0);
        CLayerMask* mask = Layer(0).CreateMask(true);
        mask->m_image.Fill(TPixel16{0x8000});
        Selection().FillRect(0, 0, 10, 10, TPixel8{64});
        Selection().FillRect(10, 0, 10, 10, TPixel8{255});
        if (many)
            ClearMany(&m_edit, {0});
        else
            ClearSelected(&m_edit);
        // The two results are far apart, 32768 - 16448 = 16320 against about 24543, so a tolerance
        // of 2 absorbs rounding without confusing them.
        EXPECT_NEAR(many ? 0x8000 - 64 * 257 : 0x8000 * 191 / 255, mask->m_image.GetPixel(5, 5).m_v, 2) << many;
        // Full coverage would lower the value by 65535, more than the 32768 present, so the result
        // must stop at 0 and not wrap around.
        EXPECT_EQ(0, mask->m_image.GetPixel(15, 5).m_v) << many;
        EXPECT_EQ(0x8000, mask->m_image.GetPixel(25, 5).m_v) << many;
    }
}

TEST_F(FillClearOpsTest, ClearLayerOfSeveralMarkedIsOneStep)
{
    for (const bool selected : {true, false}) {
        Build({{1, -1, 4}, {2, -1, 2}, {3, -1, 4}}, 2);
        m_doc.SelectLayers({0, 1});
        // A locked layer among the marked ones is skipped without stopping the others; its value 9
        // must survive.
        Layer(1).SetLocked(true);
        Layer(0).m_image32.FillRect(0, 0, 50, 50, TPixel32{kFillRed});
        Layer(1).m_image8.FillRect(0, 0, 50, 50, TPixel8{9});
        if (selected)
            Selection().FillRect(0, 0, 10, 10, TPixel8{255});
        // For several marked layers the return value is 0 even though a step is recorded, so
        // success has to be read from the undo index.
        EXPECT_EQ(0, ClearLayer(&m_edit));
        EXPECT_EQ(1, m_undo.m_index);
        EXPECT_EQ(selected ? "ClearMany (Selected)" : "ClearMany (Whole)", Last().caption);
        EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(5, 5).m_v);
        // (20, 20) is inside the painted 50 x 50 square but outside the 10 x 10 selection, so only
        // the whole-layer pass clears it.
        EXPECT_EQ(selected ? kFillRed : 0u, Layer(0).m_image32.GetPixel(20, 20).m_v);
        EXPECT_EQ(9, Layer(1).m_image8.GetPixel(5, 5).m_v);
    }
}

TEST_F(FillClearOpsTest, ClearThroughTakesTheLayersTheSelectionMeets)
{
    Build({{1, -1, 4}, {2, -1, 4}, {3, -1, 4}}, 0);
    Layer(0).m_image32.FillRect(0, 0, 20, 20, TPixel32{kFillRed});
    Layer(1).m_image32.FillRect(200, 150, 20, 20, TPixel32{kFillRed});
    EXPECT_EQ(0, ClearThrough(&m_edit));
    EXPECT_EQ(0, m_undo.m_index);
    // Covers 5 to 8 on both axes: it meets the content of layer 0, misses that of layer 1 at (200,
    // 150), and layer 2 has no content.
    Selection().FillRect(5, 5, 4, 4, TPixel8{255});
    ClearThrough(&m_edit);
    ASSERT_EQ(1, m_undo.m_index);
    EXPECT_EQ((std::vector<int>{0}), Last().indexes);
    EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(6, 6).m_v);
    EXPECT_EQ(kFillRed, Layer(1).m_image32.GetPixel(210, 160).m_v);
}

TEST_F(FillClearOpsTest, MaterialsArePaintedAndRemovedExceptOnSixteenBitGrey)
{
    for (const int32_t kind : {4, 5, 3}) {
        Build({{1, -1, kind}}, 0);
        CImageTile32 material(8, 8);
        material.Fill(TPixel32{kFillRed});
        TMaterialParam param;
        param.m_x = 50;
        param.m_y = 40;
        Layer(0).GetMaterials().AddTiledImage(material, param, true);
        RasterizeMaterials(&m_edit, "Merge Material");
        // Kind 3 refuses the merge, so its material must remain in the list and no step may be
        // recorded.
        if (kind == 3) {
            EXPECT_EQ(0, m_undo.m_index);
            EXPECT_TRUE(Layer(0).GetMaterials().HasItems());
            continue;
        }
        EXPECT_EQ("Merge Material", Last().caption);
        EXPECT_FALSE(Layer(0).GetMaterials().HasItems());
        const TRect painted = Layer(0).GetDetailRect();
        EXPECT_TRUE(painted.w > 0 && painted.Contains(50, 40)) << kind;
    }
}

} // namespace
} // namespace vask
