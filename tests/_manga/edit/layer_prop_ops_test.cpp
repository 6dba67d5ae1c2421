/*
 * Exercises the operations that change layer properties, each called on an edit object built over
 * a small stack, with the result read from the layers and the newest undo record. Toggles and
 * opacity act on the current layer together with the marked ones and pick a different caption for
 * one layer and for several, while the blend mode goes to the current layer alone. Stacks are
 * listed bottom to top as id, parent id and kind, so tests address layers by index while parents
 * are named by id.
 */
#include "_manga/edit/layer_prop_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

class LayerPropOpsTest : public EditOpsFixture {
protected:
    // Hides the base class Build of the same name, so a test in this fixture gives only the stack
    // and always gets a 64 by 64 canvas.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current, const std::vector<int32_t>& marked)
    {
        EditOpsFixture::Build(64, 64, specs, current, marked);
    }
};

// Index 0 lies in the closed folder at index 1; 2 and 3 at the top level.
const std::vector<TLayerSpec> kClosedFolderStack = {{1, 2, 4}, {2, -1, 6}, {3, -1, 4}, {4, -1, 4}};

TEST_F(LayerPropOpsTest, SeveralMarkedTakeTheInverseOfTheCurrentFlagSkippingClosedFolders)
{
    Build(kClosedFolderStack, 3, {0, 2});
    // Layer 0 is marked but sits in the closed folder, so it has to keep its flag. The current
    // layer 3 is clipping, so the value written to the others is false; layer 0 staying true shows
    // it was skipped.
    Layer(1).SetFolderOpen(false);
    Layer(0).SetClipping(true);
    Layer(3).SetClipping(true);
    ToggleLayersClipping(&m_edit);
    EXPECT_EQ("Clipping2", Last().caption);
    EXPECT_EQ(UNDO_LAYER_PROP_MANY, Last().kind);
    EXPECT_FALSE(Layer(3).IsClipping());
    EXPECT_FALSE(Layer(2).IsClipping());
    EXPECT_TRUE(Layer(0).IsClipping());
}

TEST_F(LayerPropOpsTest, OneMarkedLayerInAClosedFolderIsToggled)
{
    Build(kClosedFolderStack, 0, {});
    // The skip for closed folders holds only when several layers are marked. Here the current
    // layer is the only target, so it is toggled although its folder is closed.
    Layer(1).SetFolderOpen(false);
    ToggleLayersClipping(&m_edit);
    EXPECT_EQ("Clipping", Last().caption);
    EXPECT_EQ(UNDO_LAYER_PROP, Last().kind);
    EXPECT_TRUE(Layer(0).IsClipping());
}

TEST_F(LayerPropOpsTest, TogglesUseTheSingleOrSeveralCaption)
{
    struct TCase {
        void (*toggle)(CMangaEdit*);
        bool (CMangaLayer::*get)() const;
        const char* caption;
    };
    const TCase cases[] = {{ToggleLayersDraft, &CMangaLayer::IsDraft, "Draft"},
                           {ToggleLayersLocked, &CMangaLayer::IsLocked, "Locked"},
                           {ToggleLayersProtectAlpha, &CMangaLayer::IsProtectAlpha, "ProtectAlpha"}};
    for (const TCase& c : cases) {
        Build({{1, -1, 4}, {2, -1, 4}, {3, -1, 4}}, 2, {});
        c.toggle(&m_edit);
        EXPECT_EQ(c.caption, Last().caption);
        EXPECT_TRUE((Layer(2).*c.get)()) << c.caption;
        EXPECT_FALSE((Layer(1).*c.get)()) << c.caption;
        // Layer 1 is now marked beside the current layer 2, whose flag the first toggle set to
        // true. Both layers take the inverse of that one flag, false. Had each layer inverted its
        // own flag, layer 1 would have gone from false to true.
        m_doc.SelectLayers({1});
        c.toggle(&m_edit);
        EXPECT_EQ(std::string(c.caption) + "2", Last().caption);
        EXPECT_FALSE((Layer(2).*c.get)()) << c.caption;
        EXPECT_FALSE((Layer(1).*c.get)()) << c.caption;
    }
}

TEST_F(LayerPropOpsTest, OpacityOfOneOrTwoMarkedLayers)
{
    Build({{1, -1, 4}, {2, -1, 4}}, 1, {});
    SetLayersOpacity(&m_edit, 100);
    EXPECT_EQ("Opacity", Last().caption);
    EXPECT_EQ(100, Layer(1).GetAlpha());
    EXPECT_EQ(255, Layer(0).GetAlpha());
    m_doc.SelectLayers({0});
    SetLayersOpacity(&m_edit, 40);
    EXPECT_EQ("Opacity2", Last().caption);
    EXPECT_EQ(40, Layer(0).GetAlpha());
    EXPECT_EQ(40, Layer(1).GetAlpha());
    // One step takes back the change to both layers, and each returns to its own earlier value:
    // 255 for layer 0 and 100 for layer 1.
    UndoStep(&m_doc, &m_view, &m_undo, nullptr);
    EXPECT_EQ(255, Layer(0).GetAlpha());
    EXPECT_EQ(100, Layer(1).GetAlpha());
}

TEST_F(LayerPropOpsTest, TheReferenceFlagMovesOrClears)
{
    Build({{1, -1, 4}, {2, -1, 4}}, 1, {});
    ToggleReferenceLayer(&m_edit, 0);
    EXPECT_TRUE(Layer(0).IsReference());
    // At most one of these layers holds the flag: setting it on layer 1 takes it from layer 0, and
    // a second call on layer 1 clears it. Each call leaves its own record, hence the index of 3 at
    // the end.
    ToggleReferenceLayer(&m_edit, 1);
    EXPECT_FALSE(Layer(0).IsReference());
    EXPECT_TRUE(Layer(1).IsReference());
    ToggleReferenceLayer(&m_edit, 1);
    EXPECT_FALSE(Layer(1).IsReference());
    EXPECT_EQ("Reference", Last().caption);
    EXPECT_EQ(3, m_undo.m_index);
}

TEST_F(LayerPropOpsTest, UndoOfLayerVisibleRestoresEveryFlag)
{
    Build({{1, -1, 4}, {2, -1, 4}, {3, -1, 2}}, 0, {});
    Layer(1).SetVisible(false);
    // The record must be taken before the flags change, because it keeps the values that undo
    // brings back.
    RecordLayerVisibility(m_doc, m_undo);
    EXPECT_EQ("Layer Visible", Last().caption);
    Layer(0).SetVisible(false);
    Layer(1).SetVisible(true);
    Layer(2).SetVisible(false);
    UndoStep(&m_doc, &m_view, &m_undo, nullptr);
    EXPECT_TRUE(Layer(0).IsVisible());
    EXPECT_FALSE(Layer(1).IsVisible());
    EXPECT_TRUE(Layer(2).IsVisible());
}

TEST_F(LayerPropOpsTest, LayerColorSetsOnlyMonoLayersAndNeedsARasterLayer)
{
    Build({{1, -1, 2}, {2, -1, 4}, {3, -1, 7}}, 2, {});
    m_env.m_brushEnv.SetForeColor(0xFF123456u);
    SetLayerColorFromForeground(&m_edit);
    // The current layer is of kind 7, so the call stops before it makes a record.
    EXPECT_EQ(0, m_undo.m_index);
    m_doc.SetCurrentLayer(1);
    SetLayerColorFromForeground(&m_edit);
    EXPECT_EQ("LayerColor", Last().caption);
    m_doc.SelectLayers({0});
    // The colour of the kind 4 layer is read before the call so that it can be compared
    // afterwards. With both layers marked, only layer 0, of kind 2, takes the foreground colour.
    const uint32_t colour32 = Layer(1).GetColor();
    SetLayerColorFromForeground(&m_edit);
    EXPECT_EQ(0xFF123456u, Layer(0).GetColor());
    EXPECT_EQ(colour32, Layer(1).GetColor());
}

TEST_F(LayerPropOpsTest, UIColorGoesToMarkedFoldersAndTheirMembers)
{
    Build({{1, 2, 4}, {2, -1, 6}, {3, -1, 4}}, 1, {});
    // Only the folder at index 1 is current; its member at index 0 gets the colour through it.
    // Entry 0 yields 0, the same value the untouched layer 2 reports.
    SetLayersUIColor(&m_edit, GetLayerUIColorOfEntry(4));
    EXPECT_EQ("UI Color", Last().caption);
    EXPECT_EQ(0xFFED8798u, Layer(0).GetUiColor());
    EXPECT_EQ(0xFFED8798u, Layer(1).GetUiColor());
    EXPECT_EQ(0u, Layer(2).GetUiColor());
    EXPECT_EQ(0u, GetLayerUIColorOfEntry(0));
    EXPECT_EQ(0xFFBBBBBBu, GetLayerUIColorOfEntry(10));
}

TEST_F(LayerPropOpsTest, BlendModeOfTheCurrentLayerAlone)
{
    // Layer 0 is marked as well, yet must keep its mode, unlike with opacity or the toggles.
    Build({{1, -1, 4}, {2, -1, 4}}, 1, {0});
    SetLayerBlendMode(&m_edit, 3);
    EXPECT_EQ("Layer Property (Blend)", Last().caption);
    EXPECT_EQ(3, Layer(1).GetMode());
    EXPECT_NE(3, Layer(0).GetMode());
}

} // namespace
} // namespace vask
