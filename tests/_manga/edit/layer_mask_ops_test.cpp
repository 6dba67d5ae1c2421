/*
 * Exercises the layer mask and material list commands on a page of one layer. A test builds the
 * layer, brings it to a starting state by calling the layer or its material list directly, runs a
 * command on m_edit, then reads back the layer and the undo history. The direct calls add no undo
 * step, so the step count and the last caption speak for the commands alone.
 */
#include "_manga/edit/layer_mask_ops.h"

#include "_manga/brush/brush_env.h"
#include "_manga/edit/layer_edit_target.h"
#include "_manga/edit/material_ops.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_object.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const int32_t kMaskDocW = 200;
const int32_t kMaskDocH = 150;

class LayerMaskOpsTest : public EditOpsFixture {
protected:
    // The spec is id, parent id and kind: a single layer with id 1, outside any folder, current at
    // index 0.
    void BuildOne(int32_t kind) { Build(kMaskDocW, kMaskDocH, {{1, -1, kind}}, 0); }
    int32_t Records() const { return m_undo.m_index; }
    CMaterialList& Materials() { return Layer(0).GetMaterials(); }
    // n rectangle frames on the current layer, the last current and selected.
    void AddFrames(int32_t n)
    {
        // m_x0 doubles as a tag: frame i starts at x = i, so m_x0 tells later which frame sits at
        // an index after a move or a delete.
        for (int32_t i = 0; i < n; ++i) {
            TMaterialParam param;
            param.m_x0 = i;
            Materials().Add(param, true, false);
        }
    }
};

TEST_F(LayerMaskOpsTest, AddingAMaskMakesItTheEditTargetAndAnExistingOneStays)
{
    BuildOne(4);
    EXPECT_TRUE(AddLayerMask(&m_edit));
    ASSERT_TRUE(Layer(0).HasMask());
    EXPECT_EQ(1, Layer(0).GetEditTarget());
    EXPECT_EQ("Layer Mask", Last().caption);
    // With the target back on the pixels, the second call can be seen to leave it alone. That call
    // still returns true and adds a second step.
    Layer(0).SetEditTarget(0);
    CLayerMask* mask = Layer(0).GetMask();
    EXPECT_TRUE(AddLayerMask(&m_edit));
    EXPECT_EQ(2, Records());
    EXPECT_EQ(mask, Layer(0).GetMask());
    EXPECT_EQ(0, Layer(0).GetEditTarget());
}

TEST_F(LayerMaskOpsTest, DisablingTheEditedMaskSendsTheEditsToThePixels)
{
    BuildOne(4);
    Layer(0).CreateMask(true);
    EXPECT_TRUE(ToggleLayerMaskEnabled(&m_edit));
    EXPECT_EQ("Enable LM", Last().caption);
    EXPECT_FALSE(Layer(0).GetMask()->IsEnabled());
    EXPECT_EQ(0, Layer(0).GetEditTarget());
    // Enabling the mask again does not hand the edits back to it: the target stays 0.
    EXPECT_TRUE(ToggleLayerMaskEnabled(&m_edit));
    EXPECT_TRUE(Layer(0).GetMask()->IsEnabled());
    EXPECT_EQ(0, Layer(0).GetEditTarget());
}

TEST_F(LayerMaskOpsTest, ADisabledMasksThumbnailRecordsTheClickButKeepsThePixelsEdited)
{
    BuildOne(4);
    Layer(0).CreateMask(false)->m_enabled = 0;
    EXPECT_TRUE(SetLayerEditTarget(&m_edit, 0, 1, "Mask Activated"));
    EXPECT_EQ(1, Records());
    EXPECT_EQ("Mask Activated", Last().caption);
    EXPECT_EQ(0, Layer(0).GetEditTarget());
    // Three refusals that add no step: a target that is already set, a target value of 2, and
    // layer index 5 on a page of one layer.
    EXPECT_FALSE(SetLayerEditTarget(&m_edit, 0, 0, "Layer Activated"));
    EXPECT_FALSE(SetLayerEditTarget(&m_edit, 0, 2, "Mask Activated"));
    EXPECT_FALSE(SetLayerEditTarget(&m_edit, 5, 1, "Mask Activated"));
    EXPECT_EQ(1, Records());
}

TEST_F(LayerMaskOpsTest, ApplyingAMaskErasesByItExceptOnAVectorLayer)
{
    BuildOne(7);
    m_doc.InsertVectorObject(&Layer(0), -1)->SetRect(10, 10, 50, 50);
    Layer(0).UpdateAll();
    // The mask is full everywhere, so applying it would wipe the layer. The vector layer keeps its
    // pixels and its mask, yet a step is recorded.
    Layer(0).CreateMask(false)->m_image.Fill(TPixel16{0xFFFF});
    const CImageTile32 before(Layer(0).m_image32);
    EXPECT_TRUE(ApplyLayerMask(&m_edit));
    EXPECT_EQ(UNDO_LAYER, Last().kind);
    EXPECT_EQ("Apply Mask", Last().caption);
    EXPECT_TRUE(Layer(0).HasMask());
    EXPECT_TRUE(SameTilePixels(before, Layer(0).m_image32));

    BuildOne(4);
    Paint(Layer(0).m_image32, TRect(0, 0, 20, 20), TPixel32{0xFF00FF00u});
    // The mask covers x 0 to 9 of a square that spans 0 to 19, so the pixel at x = 5 loses its
    // alpha and the one at x = 15 keeps it.
    Paint(Layer(0).CreateMask(false)->m_image, TRect(0, 0, 10, 20), TPixel16{0xFFFF});
    EXPECT_TRUE(ApplyLayerMask(&m_edit));
    EXPECT_FALSE(Layer(0).HasMask());
    EXPECT_EQ(0u, Layer(0).m_image32.GetPixel(5, 5).m_v >> 24);
    EXPECT_EQ(0xFFu, Layer(0).m_image32.GetPixel(15, 5).m_v >> 24);
}

TEST_F(LayerMaskOpsTest, TheEndsOfTheMaterialListDoNotMoveFurther)
{
    BuildOne(4);
    AddFrames(3);
    // The last frame, index 2, is current and cannot go up. Down takes it to 1, then to 0; the
    // third call down finds it at the end, which leaves two steps.
    MoveCurrentMaterialUp(&m_edit, "Upper");
    EXPECT_EQ(0, Records());
    MoveCurrentMaterialDown(&m_edit, "Lower");
    EXPECT_EQ(UNDO_MAT_INSERT, Last().kind);
    EXPECT_EQ(1, Materials().m_current);
    EXPECT_EQ(2.0, Materials().GetItem(1)->m_param.m_x0);
    MoveCurrentMaterialDown(&m_edit, "Lower");
    MoveCurrentMaterialDown(&m_edit, "Lower");
    EXPECT_EQ(2, Records());
    EXPECT_EQ(0, Materials().m_current);
}

TEST_F(LayerMaskOpsTest, DeletingTheOnlySelectedMaterialSelectsTheOneTakingItsPlace)
{
    BuildOne(4);
    AddFrames(3);
    Materials().Select(1);
    DeleteCurrentMaterial(&m_edit);
    EXPECT_EQ("Delete Material", Last().caption);
    ASSERT_EQ(2, Materials().GetCount());
    EXPECT_EQ(1, Materials().m_current);
    // Frame 2 has dropped from index 2 to 1, so the current index keeps its number but names
    // another frame.
    EXPECT_EQ(2.0, Materials().GetItem(1)->m_param.m_x0);
    EXPECT_TRUE(Materials().IsMarked(1));
    EXPECT_FALSE(Materials().IsMarked(0));
}

TEST_F(LayerMaskOpsTest, AFrameMaterialTakesTheColourTheLayerCanShow)
{
    // On kind 1 the brush colour turns into white or black, E0E0E0 to white and 202020 to black;
    // kind 4 keeps 3366CC unchanged.
    const struct {
        int32_t kind;
        uint32_t fore;
        uint32_t colour;
    } cases[] = {{1, 0xFFE0E0E0u, 0xFFFFFFFFu}, {1, 0xFF202020u, 0xFF000000u}, {4, 0xFF3366CCu, 0xFF3366CCu}};
    for (const auto& c : cases) {
        BuildOne(c.kind);
        m_env.m_brushEnv.SetForeColor(c.fore);
        AddFrameMaterial(&m_edit, 10, 20, 100, 50, {}, true);
        ASSERT_EQ(1, Materials().GetCount());
        EXPECT_EQ(c.colour, Materials().GetItem(0)->m_param.m_frameColor.m_v) << c.kind;
        // The third argument is a width, not a right edge: 10 + 100 = 110.
        EXPECT_EQ(110.0, Materials().GetItem(0)->m_param.m_x1);
        EXPECT_EQ("Add Material (Koma)", Last().caption);
    }
}

TEST_F(LayerMaskOpsTest, AFullMaterialListTakesNothingAndRecordsNothing)
{
    BuildOne(4);
    AddFrames(CMaterialList::kCapacity);
    const int32_t current = Materials().m_current;
    AddFrameMaterial(&m_edit, 0, 0, 10, 10, {}, false);
    CImage32 image;
    image.Resize(4, 4);
    AddImageMaterial(&m_edit, image, 5, 5);
    EXPECT_EQ(0, Records());
    EXPECT_EQ(CMaterialList::kCapacity, Materials().GetCount());
    EXPECT_EQ(current, Materials().m_current);
}

} // namespace
} // namespace vask
