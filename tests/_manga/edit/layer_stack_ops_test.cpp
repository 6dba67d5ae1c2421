/*
 * Exercises the operations that add, paste, move, duplicate and remove layers, comparing the
 * resulting order of ids and parents with what the undo record says. A folder lies directly above
 * its members, so moving or copying one means handling a contiguous run of indexes. Refused calls
 * must return false and leave the undo serial as it was. The last test runs additions through undo
 * and redo to show that ids survive both ways.
 */
#include "_manga/edit/layer_stack_ops.h"

#include "_manga/edit/layer_prop_ops.h"
#include "_manga/undo/undo_apply.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace vask {
namespace {

const int32_t kW = 256;
const int32_t kH = 192;

class LayerStackOpsTest : public EditOpsFixture {
protected:
    // Hides the base class Build and fixes the canvas at kW by kH, the size the clamping and
    // offset checks below calculate with.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        EditOpsFixture::Build(kW, kH, specs, current);
    }

    // Tests read this before a call that should be refused and compare it afterwards; an equal
    // value means no record was made.
    int32_t Serial() const { return m_undo.m_serial; }
    // Lists parent ids from the bottom layer up, in the same order as Ids(), so the two vectors
    // together describe the whole tree.
    std::vector<int32_t> Parents()
    {
        std::vector<int32_t> parents;
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            parents.push_back(Layer(i).GetParentId());
        return parents;
    }
};

TEST_F(LayerStackOpsTest, AddingToAnEmptyStackGivesIndexZeroAfterNone)
{
    m_doc.Clear(kW, kH);
    ASSERT_TRUE(AddLayerOfKind(&m_edit, 5));
    EXPECT_EQ(1, m_doc.GetLayerCount());
    EXPECT_EQ(0, m_doc.GetCurrentIndex());
    EXPECT_EQ(UNDO_LAYER_ADD, Last().kind);
    EXPECT_EQ(0, Last().iparam[0]);
    // There was no current layer before the call, and the record keeps that as -1 beside the new
    // index 0.
    EXPECT_EQ(-1, Last().iparam[1]);
    EXPECT_EQ("Layer Add (32bpp)", Last().caption);
}

TEST_F(LayerStackOpsTest, AnOpenFolderTakesTheNewLayerAsTopMemberAClosedOneBesideIt)
{
    for (const bool open : {true, false}) {
        Build({{1, -1, 4}, {2, 3, 4}, {3, -1, 6}}, 2);
        // The folder is at index 2 with its member at index 1. When it is open, the new layer goes
        // in at 2 with parent 3 and pushes the folder up to 3. When it is closed, the new layer
        // goes in at 3, above the folder, which stays at 2.
        Layer(2).SetFolderOpen(open);
        ASSERT_TRUE(AddLayerOfKind(&m_edit, 5));
        const int32_t at = open ? 2 : 3;
        EXPECT_EQ(at, m_doc.GetCurrentIndex()) << open;
        EXPECT_EQ(open ? 3 : -1, Layer(at).GetParentId()) << open;
        EXPECT_EQ(4, Layer(at).GetKind());
        EXPECT_EQ(3, Layer(open ? 3 : 2).GetId()) << open;
    }
}

TEST_F(LayerStackOpsTest, ANewLayerJoinsTheClippingGroupAboveUnlessAFolderTakesPart)
{
    struct TCase {
        int32_t currentKind;
        int32_t aboveKind;
        bool clipping;
    };
    for (const TCase& c : {TCase{4, 4, true}, TCase{6, 4, false}, TCase{4, 6, false}}) {
        Build({{1, -1, c.currentKind}, {2, -1, c.aboveKind}}, 0);
        // This matters for the case where layer 0 is a folder: closed, it gets the new layer above
        // it at index 1, as in the other cases. In an open folder the new layer would land at
        // index 0, and the check on index 1 would look at the folder.
        Layer(0).SetFolderOpen(false);
        Layer(1).SetClipping(true);
        ASSERT_TRUE(AddLayerOfKind(&m_edit, 3));
        EXPECT_EQ(c.clipping, Layer(1).IsClipping()) << c.currentKind << "/" << c.aboveKind;
    }
}

TEST_F(LayerStackOpsTest, FolderCodesGiveThroughOrNormalFoldersAndCaptionsByKind)
{
    struct TCase {
        int32_t code;
        int32_t kind;
        int32_t mode;
        const char* caption;
    };
    // A mode of -1 means that the mode is not checked. Codes 0 and 1 both give kind 6 and differ
    // in the mode, and codes 8, 14 and 15 all give kind 2, so the code passed in cannot be read
    // back from the kind alone.
    const TCase cases[] = {{0, 6, 0, "Layer Add (Folder)"},  {1, 6, 1, ""},
                           {7, 4, -1, ""},  {8, 2, -1, ""},
                           {14, 2, -1, "Layer Add (Mask)"},  {15, 2, -1, "Layer Add (Stencil)"},
                           {12, 9, -1, "Layer Add (Pen)"},   {2, 1, -1, "Layer Add (1bpp)"}};
    for (const TCase& c : cases) {
        Build({{1, -1, 4}}, 0);
        ASSERT_TRUE(AddLayerOfKind(&m_edit, c.code)) << c.code;
        const CMangaLayer& added = Layer(m_doc.GetCurrentIndex());
        EXPECT_EQ(c.kind, added.GetKind()) << c.code;
        if (c.mode >= 0) {
            EXPECT_EQ(c.mode, added.GetMode()) << c.code;
        }
        EXPECT_EQ(c.caption, Last().caption) << c.code;
    }
    const int32_t serial = Serial();
    // The valid codes run from 0 to 15, so these are the nearest values outside on either side;
    // neither may leave a record.
    EXPECT_FALSE(AddLayerOfKind(&m_edit, 16));
    EXPECT_FALSE(AddLayerOfKind(&m_edit, -1));
    EXPECT_EQ(serial, Serial());
}

TEST_F(LayerStackOpsTest, A3DLayerCentresItsObjectOnTheViewClampedToTheCanvas)
{
    struct TCase {
        double cx;
        double cy;
        TRect rect;
    };
    m_view.Resize(400, 300);
    // The object is 640 by 480 and its middle goes to the view centre: 100 - 320 = -220 and 80 -
    // 240 = -160. The centre is first limited to the canvas, so -500 counts as 0 and gives -320,
    // while 900, 900 counts as kW, kH.
    for (const TCase& c : {TCase{100, 80, TRect(-220, -160, 640, 480)}, TCase{-500, 150, TRect(-320, -90, 640, 480)},
                           TCase{900, 900, TRect(kW - 320, kH - 240, 640, 480)}}) {
        Build({{1, -1, 4}}, 0);
        m_view.CenterOn(c.cx, c.cy);
        ASSERT_TRUE(AddLayerOfKind(&m_edit, 10));
        CVectorList& list = Layer(m_doc.GetCurrentIndex()).GetVectorList();
        ASSERT_EQ(1, list.GetCount());
        const CVectorObject& object = *list.GetItem(0);
        EXPECT_EQ(12, object.GetKind());
        EXPECT_EQ(c.rect, object.m_rect) << c.cx << "," << c.cy;
        ASSERT_NE(nullptr, object.m_scene);
        EXPECT_EQ(2, object.m_scene->GetCount());
        // Box1 is counted: the editor's next box is Box2.
        EXPECT_EQ(u"Box1", object.m_scene->GetObject(1)->m_name);
        EXPECT_EQ(1, object.m_scene->m_boxCount);
        EXPECT_EQ("Layer Add (3D)", Last().caption);
    }
}

TEST_F(LayerStackOpsTest, Layer1025IsRefusedByEveryAdderWithoutARecord)
{
    Build({{1, -1, 4}}, 0);
    // Fills the stack directly through the document, which leaves no undo records, until it
    // refuses another layer. Every adder then has to detect the full stack by itself.
    while (m_doc.CanAddLayer())
        m_doc.InsertLayer(-1)->Init(4, kW, kH, &m_doc);
    ASSERT_EQ(CMangaDoc::kMaxLayers, m_doc.GetLayerCount());
    const int32_t serial = Serial();
    for (int32_t code = 0; code < 16; ++code)
        EXPECT_FALSE(AddLayerOfKind(&m_edit, code)) << code;
    EXPECT_FALSE(AddFolderAbove(&m_edit, false));
    CImage32 image;
    image.Resize(4, 4);
    EXPECT_FALSE(AddLayerFromImage32(&m_edit, &image, 0, 0, "Paste"));
    EXPECT_FALSE(DuplicateLayers(&m_edit));
    EXPECT_FALSE(CanAddLayerInView(&m_view));
    EXPECT_EQ(CMangaDoc::kMaxLayers, m_doc.GetLayerCount());
    EXPECT_EQ(serial, Serial());
}

TEST_F(LayerStackOpsTest, AnImageLeftOrAboveTheCanvasMovesTheOffsetToWholeTilesAndKeepsEveryPixel)
{
    Build({{1, -1, 4}}, 0);
    CImage32 image;
    image.Resize(50, 40);
    image.Fill(TPixel32{0xFF123456u});
    image.SetPixel(0, 0, TPixel32{0xFF00FF00u});
    // Offsets are rounded down to a multiple of 128, so -20 becomes -128 and -130 becomes -256.
    // The difference moves into the layer image: the first pixel lands at 128 - 20 = 108 and 256 -
    // 130 = 126.
    ASSERT_TRUE(AddLayerFromImage32(&m_edit, &image, -20, -130, "Paste"));
    const CMangaLayer& layer = Layer(m_doc.GetCurrentIndex());
    EXPECT_EQ(-128, layer.GetOfsX());
    EXPECT_EQ(-256, layer.GetOfsY());
    EXPECT_EQ(0xFF00FF00u, layer.m_image32.GetPixel(108, 126).m_v);
    EXPECT_EQ(0xFF123456u, layer.m_image32.GetPixel(108 + 49, 126 + 39).m_v);
    // The layer is shifted left by 128 and up by 256, so it has to be larger by those amounts to
    // reach the right and bottom edges of the canvas.
    EXPECT_GE(layer.m_image32.m_width, kW + 128);
    EXPECT_GE(layer.m_image32.m_height, kH + 256);
    EXPECT_EQ("Paste", Last().caption);
}

TEST_F(LayerStackOpsTest, AnImageOnAVectorLayerBecomesAnImageObject)
{
    Build({{1, -1, 7}}, 0);
    CImage8 image;
    image.Resize(20, 10);
    // The current layer is of kind 7, so the image goes into its vector list. No layer is added,
    // and the record is one for a vector object instead of a layer.
    ASSERT_TRUE(AddLayerFromImage8(&m_edit, &image, 30, 40, "Paste"));
    EXPECT_EQ(1, m_doc.GetLayerCount());
    ASSERT_EQ(1, Layer(0).GetVectorList().GetCount());
    const CVectorObject& object = *Layer(0).GetVectorList().GetItem(0);
    EXPECT_EQ(7, object.GetKind());
    EXPECT_EQ(30, object.GetX());
    EXPECT_EQ(40, object.GetY());
    EXPECT_EQ(UNDO_VECTOR_ADD, Last().kind);
}

TEST_F(LayerStackOpsTest, PasteUsesTheCopyOriginOfTheSameDocumentOnly)
{
    Build({{1, -1, 4}}, 0);
    m_doc.GetSettings()->m_clipX = 64;
    m_doc.GetSettings()->m_clipY = 32;
    CImage32 image;
    image.Resize(8, 8);
    image.Fill(TPixel32{0xFF0000FFu});
    // The cast gives both list entries the same type, which the braced list needs. With no source
    // document the image goes to 0, 0; with this document as the source it goes to the stored
    // origin 64, 32.
    for (CMangaDoc* source : {static_cast<CMangaDoc*>(nullptr), &m_doc}) {
        m_doc.GetSettings()->m_clipDoc = source;
        ASSERT_TRUE(PasteImageAsLayer32(&m_edit, &image, "Paste"));
        const int32_t at = source != nullptr ? 64 : 0;
        EXPECT_EQ(0xFF0000FFu, Layer(m_doc.GetCurrentIndex()).m_image32.GetPixel(at, at / 2).m_v);
    }
    m_doc.GetSettings()->m_clipDoc = nullptr;
}

TEST_F(LayerStackOpsTest, DroppingOneLayerHigherRecordsTheIndexAfterItWasTakenOut)
{
    Build({{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}}, 0);
    // The destination counts positions while the layer is still in the stack. Moving index 0 to 3
    // puts it below layer 4; once it is taken out everything above moves down by one, so it ends
    // at index 2, which is what the record holds.
    ASSERT_TRUE(DropLayers(&m_edit, 3, 0, -1));
    EXPECT_EQ(UNDO_LAYER_INSERT, Last().kind);
    EXPECT_EQ(2, Last().iparam[0]);
    EXPECT_EQ(0, Last().iparam[1]);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 1, 4}), Ids());
    EXPECT_EQ(2, m_doc.GetCurrentIndex());
}

TEST_F(LayerStackOpsTest, MarkedLayersDropAsOneBlockOutsideTheirSpanOnly)
{
    Build({{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}, {5, -1, 4}}, 1);
    m_doc.SelectLayers({2});
    const int32_t serial = Serial();
    // Layers 1 and 2 are marked, and destination 2 is the gap between them, so the drop would move
    // nothing and is refused.
    EXPECT_FALSE(DropLayers(&m_edit, 2, 1, -1));
    EXPECT_EQ(serial, Serial());
    // Destination 5 is the position past the top. The two layers leave indexes 1 and 2 and land at
    // 3 and 4 in their old order; the marks and the current index go with them.
    ASSERT_TRUE(DropLayers(&m_edit, 5, 1, -1));
    EXPECT_EQ((std::vector<int32_t>{1, 4, 5, 2, 3}), Ids());
    EXPECT_TRUE(m_doc.IsLayerMarked(3));
    EXPECT_TRUE(m_doc.IsLayerMarked(4));
    EXPECT_EQ(2, static_cast<int32_t>(m_doc.GetMarkedLayers().size()));
    EXPECT_EQ(3, m_doc.GetCurrentIndex());
    EXPECT_EQ("Layer (Inserts)", Last().caption);
}

TEST_F(LayerStackOpsTest, AFolderMovesWithItsMembersAndNeverIntoItself)
{
    // 0: layer 1 in folder 2 (index 1) inside folder 3 (index 2); 3: layer 4.
    const std::vector<TLayerSpec> stack = {{1, 2, 4}, {2, 3, 6}, {3, -1, 6}, {4, -1, 4}};
    struct TCase {
        int32_t destination;
        int32_t parent;
    };
    // Above its own member with the member's folder, its own id, a folder inside it.
    for (const TCase& c : {TCase{1, -1}, TCase{1, 3}, TCase{4, 3}, TCase{4, 2}}) {
        // Folder 3 takes up indexes 0 to 2 with its members, so destination 1 lies inside the
        // block being moved. In the last two cases the destination is free, but the parent is the
        // folder itself or folder 2 inside it, which would close a loop in the tree.
        Build(stack, 2);
        const int32_t serial = Serial();
        EXPECT_FALSE(DropLayers(&m_edit, c.destination, 2, c.parent)) << c.destination << "," << c.parent;
        EXPECT_EQ(serial, Serial());
        EXPECT_EQ((std::vector<int32_t>{2, 3, -1, -1}), Parents());
    }
    Build(stack, 2);
    // The whole run of three moves above layer 4. The members name their parents by id, so their
    // entries stay valid without a change, and the caption is the one for several layers although
    // only the folder was picked.
    ASSERT_TRUE(DropLayers(&m_edit, 4, 2, -1));
    EXPECT_EQ((std::vector<int32_t>{4, 1, 2, 3}), Ids());
    EXPECT_EQ((std::vector<int32_t>{-1, 2, 3, -1}), Parents());
    EXPECT_EQ(3, m_doc.GetCurrentIndex());
    EXPECT_EQ("Layer (Inserts)", Last().caption);
}

TEST_F(LayerStackOpsTest, MarkedLayersNeverTakeAParentAmongThemselves)
{
    // Folder 3 (index 2) holds layers 1 and 2; layer 4 on top is marked with it.
    Build({{1, 3, 4}, {2, 3, 4}, {3, -1, 6}, {4, -1, 4}, {5, -1, 4}}, 2);
    m_doc.SelectLayers({3});
    const int32_t serial = Serial();
    // Parent 3 is one of the marked layers. Parent 2 is not marked, but it is a member of folder 3
    // and moves with it, so it is refused too.
    EXPECT_FALSE(DropLayers(&m_edit, 5, 2, 3));
    EXPECT_FALSE(DropLayers(&m_edit, 5, 2, 2));
    EXPECT_EQ(serial, Serial());
    ASSERT_TRUE(DropLayers(&m_edit, 5, 2, -1));
    // Layer 5 is the only one that stays, so it sinks to the bottom. Layers 1 and 2 still belong
    // to folder 3, and layer 4 stays at the top level.
    EXPECT_EQ((std::vector<int32_t>{5, 1, 2, 3, 4}), Ids());
    EXPECT_EQ((std::vector<int32_t>{-1, 3, 3, -1, -1}), Parents());
}

TEST_F(LayerStackOpsTest, DeletingWhileTheMaskIsEditedRemovesTheMask)
{
    Build({{1, -1, 4}, {2, -1, 4}}, 1);
    // With the new mask being edited, the removal takes the mask and stops there: both layers are
    // still present, and the caption names the mask.
    Layer(1).CreateMask(true);
    ASSERT_TRUE(RemoveLayers(&m_edit));
    EXPECT_EQ(2, m_doc.GetLayerCount());
    EXPECT_EQ(nullptr, Layer(1).GetMask());
    EXPECT_EQ("Remove Mask", Last().caption);
}

TEST_F(LayerStackOpsTest, DuplicatingAFolderThatWouldPass1024LayersDoesNothing)
{
    Build({{1, 2, 4}, {2, -1, 6}}, 1);
    while (m_doc.GetLayerCount() < CMangaDoc::kMaxLayers - 1)
        m_doc.InsertLayer(-1)->Init(4, kW, kH, &m_doc);
    m_doc.SetCurrentLayer(1);
    const int32_t serial = Serial();
    // There is room for one more layer, but the folder and its member need two: 1023 + 2 = 1025.
    // The copy is refused as a whole, so no folder is left without its member.
    EXPECT_FALSE(DuplicateLayers(&m_edit));
    EXPECT_EQ(serial, Serial());
    EXPECT_EQ(CMangaDoc::kMaxLayers - 1, m_doc.GetLayerCount());
}

TEST(ResolveParentIdTest, MinusOneTakesTheLayersParent)
{
    CMangaLayer layer;
    layer.SetParentId(7);
    EXPECT_EQ(7, ResolveParentId(&layer, -1));
    EXPECT_EQ(3, ResolveParentId(&layer, 3));
    // With no layer to ask, -1 is returned as it is and stands for the top level.
    EXPECT_EQ(-1, ResolveParentId(nullptr, -1));
}

// Ids up to the int limit stay as they are when a layer is added or copied
// beside them: the new layers take ids no layer has, so every record still
// names the layers it changed. Undoing the folder's earlier opacity change
// keeps its member inside it, and Redo gives the added layers back exactly.
TEST_F(LayerStackOpsTest, LayersAddedBesideTheLargestIdKeepEveryIdForUndo)
{
    // No id can be larger than this one, so taking the highest id plus one would overflow. New
    // layers have to find a free id some other way.
    const int32_t top = std::numeric_limits<int32_t>::max();
    const struct {
        const char* name;
        int32_t current;
        // Holds both the lambdas and DuplicateLayers itself, so every way of adding runs through
        // the same checks.
        std::function<bool(CMangaEdit*)> add;
    } cases[] = {
        {"raster layer", 2, [](CMangaEdit* edit) { return AddLayerOfKind(edit, 4); }},
        {"folder", 2, [](CMangaEdit* edit) { return AddFolderAbove(edit, false); }},
        {"copy of a layer", 2, DuplicateLayers},
        {"copy of the folder with its member", 1, DuplicateLayers},
        {"copies of marked layers", 2, [](CMangaEdit* edit) {
             // Marks the member inside the folder beside the current top layer, so the copies come
             // from two levels of the tree.
             edit->GetDoc()->SelectLayers({0});
             return DuplicateLayers(edit);
         }},
    };
    for (const auto& c : cases) {
        // The member at index 0 inside the folder 5 at index 1; the largest id on top.
        Build({{1, 5, 4}, {5, -1, 6}, {top, -1, 4}}, 1);
        // Makes an earlier record for the folder, the current layer here, before any layer is
        // added. It has to find the same folder again after the stack has grown and shrunk.
        SetLayersOpacity(&m_edit, 100);
        m_doc.SetCurrentLayer(c.current);
        ASSERT_TRUE(c.add(&m_edit)) << c.name;
        const std::vector<int32_t> added = Ids();
        const std::vector<int32_t> addedParents = Parents();
        // Equal sizes mean that no id occurs twice. The loop after it checks that the three
        // original ids are still there, which uniqueness alone would not show.
        const std::set<int32_t> unique(added.begin(), added.end());
        EXPECT_EQ(added.size(), unique.size()) << c.name;
        for (int32_t id : {1, 5, top})
            EXPECT_EQ(1, std::count(added.begin(), added.end(), id)) << c.name << " " << id;
        EXPECT_TRUE(m_doc.IsTreeConsistent()) << c.name;

        // The first step takes out everything that was added, even where several layers were
        // copied, and the second restores the opacity of the folder from 100 to 255.
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        UndoStep(&m_doc, &m_view, &m_undo, nullptr);
        EXPECT_EQ((std::vector<int32_t>{1, 5, top}), Ids()) << c.name;
        EXPECT_EQ((std::vector<int32_t>{5, -1, -1}), Parents()) << c.name;
        EXPECT_EQ(255, Layer(1).GetAlpha()) << c.name;
        EXPECT_TRUE(m_doc.IsTreeConsistent()) << c.name;

        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        RedoStep(&m_doc, &m_view, &m_undo, nullptr);
        // Redo has to bring back the same ids and not assign new ones, because other records refer
        // to layers by id.
        EXPECT_EQ(added, Ids()) << c.name;
        EXPECT_EQ(addedParents, Parents()) << c.name;
        EXPECT_TRUE(m_doc.IsTreeConsistent()) << c.name;
    }
}

} // namespace
} // namespace vask
