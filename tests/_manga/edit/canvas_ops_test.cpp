/*
 * Runs operations on the whole canvas, such as turns, resizes, trimming, colour mode, guides and
 * removal of draft layers, on small documents. Each test builds a document through the fixture,
 * changes it through the shared edit object, then reads the result back from the document and
 * often from the newest undo record. Several tests also step back once and compare with the state
 * before the change. Building again starts a new document with an empty history, which is what
 * lets loops try one case after another.
 */
#include "_manga/edit/canvas_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

class CanvasOpsTest : public EditOpsFixture {
protected:
    // Fixes the last argument of the base class at 0, so that the tests give only the size and the
    // layers.
    void Build(int32_t w, int32_t h, const std::vector<TLayerSpec>& specs) { EditOpsFixture::Build(w, h, specs, 0); }
    void Undo() { UndoStep(&m_doc, &m_view, &m_undo, nullptr); }
};

TEST_F(CanvasOpsTest, RotatingRightSwapsTheSizeAndUndoGivesItBack)
{
    // Each layer is given as its id, the id of its parent (-1 for none) and its kind.
    Build(300, 200, {{1, -1, 4}});
    Layer(0).m_image32.SetPixel(0, 0, kInk);
    RotateCanvas(&m_edit, 0, nullptr);
    EXPECT_EQ("Rotate (Right)", Last().caption);
    EXPECT_EQ(UNDO_ROT, Last().kind);
    EXPECT_EQ(200, m_doc.GetWidth());
    EXPECT_EQ(300, m_doc.GetHeight());
    // A right turn sends (x, y) to (old height - 1 - y, x), so the top left pixel lands at (199,
    // 0), the top right corner.
    EXPECT_EQ(kInk.m_v, Layer(0).m_image32.GetPixel(199, 0).m_v);
    Undo();
    EXPECT_EQ(300, m_doc.GetWidth());
    EXPECT_EQ(200, m_doc.GetHeight());
    EXPECT_EQ(kInk.m_v, Layer(0).m_image32.GetPixel(0, 0).m_v);
}

TEST_F(CanvasOpsTest, RotationCaptionsAndAnUnknownKind)
{
    const char* const captions[] = {"Rotate (Right)", "Rotate (Left)", "Rotate (180deg)", "Rotate (Mirror)",
                                    "Rotate (Upside Down)"};
    for (int32_t kind = 0; kind < 5; ++kind) {
        Build(300, 200, {{1, -1, 4}});
        RotateCanvas(&m_edit, kind, nullptr);
        EXPECT_EQ(captions[kind], Last().caption);
        // The record stores the kind of turn as it was passed in, so the number has to keep its
        // meaning for undo.
        EXPECT_EQ(kind, Last().rotation);
    }
    Build(300, 200, {{1, -1, 4}});
    m_doc.ClearModified();
    RotateCanvas(&m_edit, 5, nullptr);
    EXPECT_EQ(0, m_undo.m_index);
    // An unknown kind pushes no record but still marks the document as modified, so the modified
    // state does not prove that a turn took place.
    EXPECT_TRUE(m_doc.IsModified());
}

// Layers grown at the left or the top (offsets -128) come back from every
// turn and its undo at the same offsets, with every pixel in place; so does
// a mask with an offset of its own.
TEST_F(CanvasOpsTest, ATurnThenUndoGivesBackEveryOffset)
{
    for (int32_t kind = 0; kind < 5; ++kind) {
        Build(300, 200, {{1, -1, 4}, {2, -1, 2}});
        // Each layer gains 128 pixels on one side: the first at the left, making it 428 wide, the
        // second at the top. The offsets set below keep the old pixels at their places in the
        // document.
        for (int32_t i = 0; i < 2; ++i)
            Layer(i).ExpandCanvas(i == 0 ? 0 : 128, 0, i == 0 ? 128 : 0, 0);
        Layer(0).SetOfs(-128, 0);
        Layer(1).SetOfs(0, -128);
        // With the offset of -128 this pixel lies at document (12, 5); the one in the second layer
        // lies at (5, 12).
        Layer(0).m_image32.SetPixel(140, 5, kInk);
        Layer(1).m_image8.SetPixel(5, 140, TPixel8{200});
        CLayerMask* mask = Layer(0).CreateMaskSized(428, 200, false);
        mask->SetOfs(-128, 0);
        // The mask pixel lies at document x = 30 - 128 = -98, off the canvas, so the turn must
        // also carry along what cannot be seen.
        mask->m_image.SetPixel(30, 7, TPixel16{0x8000});
        const TRect before0 = Layer(0).GetDetailRectInDoc();
        const TRect before1 = Layer(1).GetDetailRectInDoc();
        RotateCanvas(&m_edit, kind, nullptr);
        for (int32_t i = 0; i < 2; ++i) {
            // After a turn an offset must still be a multiple of 128 and not positive. The
            // remainder of a negative number is 0 only for an exact multiple, so the check holds
            // below zero too.
            EXPECT_EQ(0, Layer(i).GetOfsX() % 128) << kind;
            EXPECT_LE(Layer(i).GetOfsX(), 0) << kind;
            EXPECT_EQ(0, Layer(i).GetOfsY() % 128) << kind;
            EXPECT_LE(Layer(i).GetOfsY(), 0) << kind;
        }
        Undo();
        EXPECT_EQ(-128, Layer(0).GetOfsX()) << kind;
        EXPECT_EQ(0, Layer(0).GetOfsY()) << kind;
        EXPECT_EQ(0, Layer(1).GetOfsX()) << kind;
        EXPECT_EQ(-128, Layer(1).GetOfsY()) << kind;
        // The mask is read through the pointer taken before the turn, so turn and undo must keep
        // the same mask object.
        EXPECT_EQ(-128, mask->GetOfsX()) << kind;
        EXPECT_EQ(0, mask->GetOfsY()) << kind;
        EXPECT_EQ(0x8000, mask->m_image.GetPixel(30, 7).m_v) << kind;
        EXPECT_EQ(before0, Layer(0).GetDetailRectInDoc()) << kind;
        EXPECT_EQ(before1, Layer(1).GetDetailRectInDoc()) << kind;
    }
}

TEST_F(CanvasOpsTest, AnAnchoredResizeTakesItsOriginFromTheAnchor)
{
    Build(200, 100, {{1, -1, 4}});
    Layer(0).m_image32.SetPixel(60, 30, kInk);
    Layer(0).m_image32.SetPixel(10, 10, kInk);
    // Anchor 4 keeps the middle. The size shrinks by 99 and 49, and the halves 49.5 and 24.5 go
    // up, which puts the new origin at old (50, 25).
    ResizeCanvasAnchored(&m_edit, 4, 101, 51, false, nullptr);
    EXPECT_EQ("Resize", Last().caption);
    EXPECT_EQ(101, m_doc.GetWidth());
    EXPECT_EQ(51, m_doc.GetHeight());
    // Old (60, 30) lies at (10, 5); old (10, 10), outside the new canvas, is kept at (-40, -15).
    EXPECT_EQ(TRect(-40, -15, 51, 21), Layer(0).GetDetailRectInDoc());
}

TEST_F(CanvasOpsTest, AResizeRectangleWithANegativeOriginAddsRoomOnThatSide)
{
    Build(200, 100, {{1, -1, 4}});
    Layer(0).m_image32.SetPixel(0, 0, kInk);
    // The rectangle is in old document coordinates: it starts 20 to the left and 10 above, so old
    // (0, 0) moves to (20, 10).
    ResizeCanvasRect(&m_edit, TRect(-20, -10, 220, 110), true, nullptr);
    EXPECT_EQ(220, m_doc.GetWidth());
    const CMangaLayer& layer = Layer(0);
    // The layer's offset is taken off because the layer may have grown at the left or the top, and
    // the pixel has to be found in layer coordinates.
    EXPECT_EQ(kInk.m_v, layer.m_image32.GetPixel(20 - layer.GetOfsX(), 10 - layer.GetOfsY()).m_v);
}

TEST_F(CanvasOpsTest, ResolutionStoresTheDpiAndScales)
{
    Build(200, 100, {{1, -1, 4}});
    // Both times start at -1, so a value of 0 or more shows that the call wrote them.
    int64_t undoMs = -1;
    int64_t executeMs = -1;
    ChangeResolution(&m_edit, 100, 50, 0, undoMs, executeMs, nullptr);
    EXPECT_EQ("Resolution", Last().caption);
    EXPECT_EQ(600, m_doc.GetDpi());
    EXPECT_EQ(100, m_doc.GetWidth());
    EXPECT_GE(undoMs, 0);
    EXPECT_GE(executeMs, 0);
}

TEST_F(CanvasOpsTest, TrimmingNeedsSelectedPixelsAndClearsARectangleSelection)
{
    Build(200, 100, {{1, -1, 4}});
    TrimToSelection(&m_edit, true, nullptr);
    // With no selected pixels there is no rectangle to trim to, so nothing is recorded.
    EXPECT_EQ(0, m_undo.m_index);
    CSelectMask* selection = m_doc.GetCurrentSelectMask();
    selection->GetMask().FillRect(30, 20, 40, 10, TPixel8{255});
    selection->SetKind(1);
    TrimToSelection(&m_edit, true, nullptr);
    EXPECT_EQ("Trimming", Last().caption);
    EXPECT_EQ(40, m_doc.GetWidth());
    EXPECT_EQ(10, m_doc.GetHeight());
    // The trimmed canvas is exactly the old selection, 40 x 10, and the rectangle selection does
    // not live on in it.
    EXPECT_FALSE(m_doc.GetCurrentSelectMask()->GetMask().HasContent());
}

TEST_F(CanvasOpsTest, ColourModeConvertsOrOnlySetsTheMode)
{
    Build(64, 64, {{1, -1, 4}});
    SetCanvasColorMode(&m_edit, 0, true);
    // The document is already in mode 0, so asking for it again records nothing, even with
    // conversion on.
    EXPECT_EQ(0, m_undo.m_index);
    SetCanvasColorMode(&m_edit, 1, false);
    EXPECT_EQ("Canvas LC", Last().caption);
    // Without conversion only the document's mode changes; the layer keeps kind 4.
    EXPECT_EQ(4, Layer(0).GetKind());
    // Going back to mode 0 is needed first, since a request for the current mode would do nothing.
    Undo();
    EXPECT_EQ(0, m_doc.GetDepthMode());
    SetCanvasColorMode(&m_edit, 1, true);
    EXPECT_EQ("Canvas LC (convert)", Last().caption);
    EXPECT_EQ(5, Layer(0).GetKind());
    EXPECT_EQ(1, m_doc.GetDepthMode());
}

TEST_F(CanvasOpsTest, GuidesAddAndClearWithUndo)
{
    Build(64, 64, {{1, -1, 4}});
    TGuide first;
    first.m_position = 10.5;
    TGuide second;
    second.m_direction = 1;
    second.m_position = 20.0;
    AddGuide(&m_edit, first);
    AddGuide(&m_edit, second);
    EXPECT_EQ("Guide Add", Last().caption);
    Undo();
    // The undo takes off only the newest guide and leaves the first.
    ASSERT_EQ(1u, m_doc.GetGuides().size());
    AddGuide(&m_edit, second);
    ClearGuides(&m_edit);
    EXPECT_EQ("Guide Clear", Last().caption);
    EXPECT_TRUE(m_doc.GetGuides().empty());
    Undo();
    // Clearing is a single step, so one undo brings both guides back in their old order.
    ASSERT_EQ(2u, m_doc.GetGuides().size());
    EXPECT_EQ(10.5, m_doc.GetGuides()[0].m_position);
    EXPECT_EQ(1, m_doc.GetGuides()[1].m_direction);
}

TEST_F(CanvasOpsTest, DeleteDraftLeavesTheOthersWithTheTopOneCurrent)
{
    Build(64, 64, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 4}, {5, -1, 4}});
    EXPECT_FALSE(HasDeletableDrafts(&m_view));
    // Indices 1 and 3 hold the ids 2 and 4, so the ids 1, 3 and 5 remain and id 5 ends at index 2.
    Layer(1).SetDraft(true);
    Layer(3).SetDraft(true);
    EXPECT_TRUE(HasDeletableDrafts(&m_view));
    DeleteDraftLayers(&m_edit);
    EXPECT_EQ("Delete Draft", Last().caption);
    ASSERT_EQ(3, m_doc.GetLayerCount());
    EXPECT_EQ(2, m_doc.GetCurrentIndex());
    EXPECT_EQ(5, Layer(2).GetId());
    // Deleting drafts also leaves its mark in the document's settings.
    EXPECT_EQ(1, m_doc.GetSettings()->m_deleteDraftLayers);
}

TEST_F(CanvasOpsTest, RemovingRelationsPutsEveryLayerAtTheTopLevelInOrder)
{
    // The layers nest two deep: 1 lies in 2, which lies in 3, while 3 and 4 are at the top
    // already.
    Build(64, 64, {{1, 2, 4}, {2, 3, 6}, {3, -1, 6}, {4, -1, 4}});
    EXPECT_EQ(2320, RemoveLayerRelations(&m_edit));
    EXPECT_EQ("Remove Layer Relation", Last().caption);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(-1, Layer(i).GetParentId());
        // Ids still rise with the index, so taking the layers out of their parents moved none of
        // them.
        EXPECT_EQ(i + 1, Layer(i).GetId());
    }
}

} // namespace
} // namespace vask
