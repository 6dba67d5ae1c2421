/*
 * Exercises the engine as the owner of document slots, shared tools and the program's own
 * clipboard. A document is opened into a reference-counted slot, a canvas holds one of those
 * references, and copy and paste travel from a canvas's document through the clipboard's private
 * document into the target, with an undo record. Most paste tests first store something, which
 * gives the clipboard a document, and then rebuild that document in place with the layers they
 * need. Each test gets a fresh engine, so slots, settings and clipboard start out unused.
 */
#include "_manga/engine/manga_engine.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "tests/support/layer_stack.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// PasteLayers returns this same value whether layers landed, the layer limit refused them or the
// clipboard was empty. Success therefore has to be read from the layer count and the undo history,
// not from the result.
const uint32_t kPasteFlags = 0xAA0;

class MangaEngineTest : public ::testing::Test {
protected:
    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
};

TEST_F(MangaEngineTest, ThirtyTwoSlotsAndTheLowestFreeOneIsReused)
{
    std::vector<CMangaDocHolder*> holders;
    for (int32_t i = 0; i < CMangaEngine::kMaxDocuments; ++i) {
        ASSERT_TRUE(m_engine->CanOpenDocument());
        holders.push_back(m_engine->OpenDocument());
        ASSERT_NE(nullptr, holders.back());
        EXPECT_EQ(1, m_engine->GetDocumentRefCount(holders.back()));
    }
    EXPECT_FALSE(m_engine->CanOpenDocument());
    EXPECT_EQ(nullptr, m_engine->OpenDocument());

    EXPECT_EQ(5, m_engine->FindSlot(holders[5]));
    // Slot 9 is released before slot 5, so handing out 5 first shows that the lowest free slot
    // wins and not the one that was freed first or last.
    m_engine->ReleaseDocument(holders[9]);
    m_engine->ReleaseDocument(holders[5]);
    EXPECT_TRUE(m_engine->CanOpenDocument());
    EXPECT_EQ(5, m_engine->FindSlot(m_engine->OpenDocument()));
    EXPECT_EQ(9, m_engine->FindSlot(m_engine->OpenDocument()));
    // Both freed slots are taken again, so the table is full and opening returns null once more.
    EXPECT_EQ(nullptr, m_engine->OpenDocument());
}

TEST_F(MangaEngineTest, ReferencesKeepTheHolderUntilTheLastRelease)
{
    CMangaDocHolder* holder = m_engine->OpenDocument();
    EXPECT_EQ(holder, m_engine->AddDocumentRef(holder));
    EXPECT_EQ(holder, m_engine->AddDocumentRef(holder));
    EXPECT_EQ(3, m_engine->GetDocumentRefCount(holder));
    m_engine->ReleaseDocument(holder);
    m_engine->ReleaseDocument(holder);
    EXPECT_EQ(1, m_engine->GetDocumentRefCount(holder));
    m_engine->ReleaseDocument(holder);
    EXPECT_EQ(0, m_engine->GetDocumentRefCount(holder));
    // After the third release the pointer matches no slot: its count reads 0, and asking for a new
    // reference gives null instead of bringing the holder back.
    EXPECT_EQ(nullptr, m_engine->AddDocumentRef(holder));

    // A holder of no slot is ignored.
    CMangaDocHolder stray(m_engine.get());
    EXPECT_EQ(nullptr, m_engine->AddDocumentRef(&stray));
    EXPECT_EQ(0, m_engine->GetDocumentRefCount(&stray));
    m_engine->ReleaseDocument(&stray);
    m_engine->ReleaseDocument(nullptr);
}

TEST_F(MangaEngineTest, HolderDocumentsStandOnTheEngineParts)
{
    CMangaDocHolder holder(m_engine.get());
    EXPECT_EQ(0u, holder.GetStamp());
    CMangaDoc* doc = holder.GetDoc();
    EXPECT_EQ(m_engine->GetSettings(), doc->GetSettings());
    EXPECT_EQ(m_engine->GetToolState(), doc->GetToolState());
    EXPECT_EQ(m_engine->GetBrushEnv(), doc->GetBrushEnv());
    EXPECT_EQ(holder.GetSnapRuler(), doc->GetSnapRuler());

    CMangaDoc* loaded = m_engine->NewDocument(holder.GetSnapRuler());
    // The holder takes the new document over in place of the one it made itself; the test never
    // deletes it.
    holder.SetDocument(loaded);
    EXPECT_EQ(loaded, holder.GetDoc());
    // The undo history has to follow the swap, or it would go on working on the document that was
    // replaced.
    EXPECT_EQ(loaded, holder.GetUndo()->m_doc);
}

// Documents read the engine's settings while they go: an engine destroyed
// with open documents, a document named as the clipboard source and a full
// own clipboard must free them before its parts.
TEST(MangaEngineLifetimeTest, DocumentsGoBeforeThePartsTheyUse)
{
    // Built here and not in the fixture, so that the whole teardown happens inside the test body
    // at reset().
    auto engine = std::make_unique<CMangaEngine>();
    CMangaDocHolder* holder = engine->OpenDocument();
    engine->GetSettings()->m_clipDoc = holder->GetDoc();
    holder->GetDoc()->Reset(64, 64, 4);
    engine->GetOwnClipboard()->Store(engine.get(), holder->GetDoc());
    // The clipboard source now names the clipboard's own document, so the settings point at
    // something that the engine itself destroys.
    engine->GetSettings()->m_clipDoc = engine->GetOwnClipboard()->GetHolder()->GetDoc();
    engine.reset();
    // There is no value to compare: the test passes when the destructor has run through without a
    // crash.
    SUCCEED();
}

TEST_F(MangaEngineTest, CopyRecordsTheTightSelectionBoxOrTheWholeDocument)
{
    CMangaDocHolder* holder = m_engine->OpenDocument();
    CMangaDoc* doc = holder->GetDoc();
    doc->Reset(400, 300, 4);
    COwnClipboard* clipboard = m_engine->GetOwnClipboard();
    EXPECT_TRUE(clipboard->IsPlainImage());
    clipboard->Store(m_engine.get(), doc);
    // Nothing is selected yet, so the recorded source is the full 400 x 300 page.
    EXPECT_EQ(TRect(0, 0, 400, 300), clipboard->GetSourceRect());
    ASSERT_NE(nullptr, clipboard->GetHolder());

    CImageTile8& mask = doc->GetCurrentSelectMask()->GetMask();
    mask.Resize(400, 300);
    // Sets three columns, x = 130, 190 and 250, on rows 7 to 9. The tight box starts at (130, 7)
    // and is 250 - 130 + 1 = 121 wide and 3 high.
    for (int32_t y = 7; y <= 9; ++y)
        for (int32_t x = 130; x <= 250; x += 60)
            mask.SetPixel(x, y, TPixel8{255});
    // The mask's tile bounds are coarser, rounded out to the one 128-pixel tile touched. The exact
    // box below can therefore only come from looking at the pixels within the tile.
    EXPECT_EQ(TRect(128, 0, 128, 128), mask.GetTileBounds());
    clipboard->Store(m_engine.get(), doc);
    EXPECT_EQ(TRect(130, 7, 121, 3), clipboard->GetSourceRect());
    EXPECT_TRUE(m_engine->HasOwnClipboard());
}

TEST_F(MangaEngineTest, PlainImageMeansOneSimpleLayer)
{
    COwnClipboard* clipboard = m_engine->GetOwnClipboard();
    CMangaDocHolder* holder = m_engine->OpenDocument();
    holder->GetDoc()->Reset(10, 10, 4);
    clipboard->Store(m_engine.get(), holder->GetDoc());
    CMangaDoc* clip = clipboard->GetHolder()->GetDoc();
    struct {
        int32_t kind;
        bool plain;
    } kinds[] = {{1, true}, {2, true}, {4, true}, {3, false}, {5, false}, {6, false}, {7, false}};
    for (const auto& c : kinds) {
        // A layer spec is {id, parent id, kind}, with -1 for a layer in no folder. The clipboard's
        // document is rebuilt in place, so IsPlainImage has to look at the layers afresh on each
        // call and cannot rely on an answer from the time of the copy.
        BuildSizedDoc(*clip, 10, 10, {{1, -1, c.kind}});
        EXPECT_EQ(c.plain, clipboard->IsPlainImage()) << c.kind;
    }
    // Kind 4 passed on its own above, so the mask alone is what turns the answer to false. The
    // next two cases do the same with a material on a kind 2 layer and with a second layer.
    BuildSizedDoc(*clip, 10, 10, {{1, -1, 4}});
    clip->GetLayer(0)->CreateMaskSized(10, 10);
    EXPECT_FALSE(clipboard->IsPlainImage());
    BuildSizedDoc(*clip, 10, 10, {{1, -1, 2}});
    clip->GetLayer(0)->GetMaterials().InsertNew(0);
    EXPECT_FALSE(clipboard->IsPlainImage());
    BuildSizedDoc(*clip, 10, 10, {{1, -1, 4}, {2, -1, 4}});
    EXPECT_FALSE(clipboard->IsPlainImage());
    clipboard->Clear();
    // An empty clipboard counts as a plain image, so this answer must be read together with
    // HasOwnClipboard, which does tell the two apart.
    EXPECT_TRUE(clipboard->IsPlainImage());
    EXPECT_FALSE(m_engine->HasOwnClipboard());
}

// Gives the paste tests a canvas whose document has layers both in and outside a folder. Layers
// are listed from the bottom up, and a folder comes after the layers it holds, so "above the
// current layer" means the next higher index.
class OwnPasteTest : public MangaEngineTest {
protected:
    OwnPasteTest() : m_canvas(m_engine.get())
    {
        // Largest id 20; the current layer (id 7) lies in folder 20.
        BuildSizedDoc(*Doc(), 400, 300, {{3, -1, 4}, {7, 20, 4}, {12, 20, 2}, {20, -1, 6}});
        Doc()->SetCurrentLayer(1);
    }

    CMangaDoc* Doc() { return m_canvas.GetDoc(); }
    // Expects StoreLayers to have run, since storing is what gives the clipboard a holder.
    CMangaDoc* Clip() { return m_engine->GetOwnClipboard()->GetHolder()->GetDoc(); }
    // The own clipboard as a copy the system clipboard takes leaves it.
    void StoreLayers() { m_engine->GetOwnClipboard()->Store(m_engine.get(), Doc()); }
    // The history index points one past the newest record, hence the - 1. At least one record must
    // exist, so call this only after a step that records.
    const TUndoRecord& LastUndo()
    {
        CMangaUndo* undo = m_canvas.GetHolder()->GetUndo();
        return *undo->GetRecord(undo->m_index - 1);
    }

    // As a member of the derived class it is destroyed before the engine in the base, so it can
    // still hand its document reference back.
    CMangaCanvas m_canvas;
};

TEST_F(OwnPasteTest, OneLayerLandsAboveTheCurrentOneInItsFolder)
{
    StoreLayers();
    BuildSizedDoc(*Clip(), 400, 300, {{5, -1, 4}});
    Clip()->GetLayer(0)->SetName(u"copied");

    // The current layer is at index 1, so the copy goes to index 2 and takes over parent 20. Its
    // own id 5 is dropped for the next free one, 20 + 1 = 21.
    EXPECT_EQ(kPasteFlags, m_engine->PasteLayers(&m_canvas, true));
    ASSERT_EQ(5, Doc()->GetLayerCount());
    const CMangaLayer* pasted = Doc()->GetLayer(2);
    EXPECT_EQ(u"copied", pasted->GetName());
    EXPECT_EQ(21, pasted->GetId());
    EXPECT_EQ(20, pasted->GetParentId());
    EXPECT_EQ(2, Doc()->GetCurrentIndex());
    EXPECT_EQ(UNDO_LAYER_ADD, LastUndo().kind);
    EXPECT_EQ("Paste Own Clipboard", LastUndo().caption);
}

TEST_F(OwnPasteTest, SeveralLayersKeepTheirIdSpacingAndInnerFolderLinks)
{
    StoreLayers();
    // All ids shift by the same 17: 4, 9 and 6 become 21, 26 and 23. Parent 6 is part of the block
    // and turns into 23. Parent 77 names no copied layer and -1 names none at all, so those two
    // layers go into the current layer's folder 20.
    BuildSizedDoc(*Clip(), 400, 300, {{4, 77, 4}, {9, 6, 4}, {6, -1, 6}});

    EXPECT_EQ(kPasteFlags, m_engine->PasteLayers(&m_canvas, true));
    ASSERT_EQ(7, Doc()->GetLayerCount());
    // The pasted block moves above the old current layer (index 1) into its
    // folder 20, the inner folder link kept; the pasted layers stay marked.
    EXPECT_EQ((std::vector<int32_t>{3, 7, 21, 26, 23, 12, 20}), std::vector<int32_t>({Doc()->GetLayer(0)->GetId(),
        Doc()->GetLayer(1)->GetId(), Doc()->GetLayer(2)->GetId(), Doc()->GetLayer(3)->GetId(),
        Doc()->GetLayer(4)->GetId(), Doc()->GetLayer(5)->GetId(), Doc()->GetLayer(6)->GetId()}));
    EXPECT_EQ(20, Doc()->GetLayer(2)->GetParentId());
    EXPECT_EQ(23, Doc()->GetLayer(3)->GetParentId());
    EXPECT_EQ(20, Doc()->GetLayer(4)->GetParentId());
    for (int32_t i = 2; i < 5; ++i)
        EXPECT_TRUE(Doc()->IsLayerMarked(i)) << i;
    // A block is recorded as a change of the whole document, while a single pasted layer above is
    // recorded as one added layer.
    EXPECT_EQ(UNDO_ALL, LastUndo().kind);
    EXPECT_EQ("Paste Own Clipboard", LastUndo().caption);
}

// Pasted layers are unsaved work, one or several.
TEST_F(OwnPasteTest, PastedLayersMarkTheDocumentModified)
{
    StoreLayers();
    for (const std::vector<TLayerSpec>& layers :
         {std::vector<TLayerSpec>{{5, -1, 4}}, std::vector<TLayerSpec>{{4, 77, 4}, {9, 6, 4}, {6, -1, 6}}}) {
        BuildSizedDoc(*Clip(), 400, 300, layers);
        // Clears the mark left by building the document or by the paste of the round before, so
        // that each round proves its own paste sets it.
        Doc()->ClearModified();
        m_engine->PasteLayers(&m_canvas, true);
        EXPECT_TRUE(Doc()->IsModified()) << layers.size();
    }
}

// Layers that do not all fit under the 1024-layer limit are not cut: none
// is pasted and nothing is recorded.
TEST_F(OwnPasteTest, SeveralLayersPastTheLayerLimitPasteNone)
{
    StoreLayers();
    BuildSizedDoc(*Clip(), 400, 300, {{4, 77, 4}, {9, 6, 4}, {6, -1, 6}});
    // 1022 layers plus the 3 on the clipboard make 1025, one too many. Each filler takes a new id,
    // so ids stay unique.
    while (Doc()->GetLayerCount() < 1022)
        Doc()->InsertLayer(-1)->SetId(Doc()->GetNewLayerId());
    EXPECT_FALSE(m_engine->CanPasteOwnLayers(*Doc()));
    EXPECT_EQ(kPasteFlags, m_engine->PasteLayers(&m_canvas, true));
    EXPECT_EQ(1022, Doc()->GetLayerCount());
    EXPECT_FALSE(m_canvas.GetHolder()->GetUndo()->CanUndo());
    // With one layer less the sum is 1021 + 3 = 1024, which shows that the limit itself is still
    // allowed.
    Doc()->RemoveLayer(1021);
    EXPECT_TRUE(m_engine->CanPasteOwnLayers(*Doc()));
}

// This program makes no GUI application, so the system clipboard refuses
// every image: a copy or a cut then changes neither clipboard, and the cut
// leaves the pixels and the history as they were.
TEST_F(OwnPasteTest, ARefusedCopyOrCutChangesNeitherClipboard)
{
    StoreLayers();
    // The name serves as a marker: a copy that replaced the clipboard's document would lose it.
    Clip()->GetLayer(0)->SetName(u"held");
    CImageTile32& pixels = Doc()->GetLayer(1)->m_image32;
    pixels.FillRect(0, 0, 400, 300, TPixel32{0xFF00FF00u});
    CImageTile8& selection = Doc()->GetCurrentSelectMask()->GetMask();
    selection.Resize(400, 300);
    selection.FillRect(10, 10, 50, 40, TPixel8{255});

    EXPECT_FALSE(m_engine->CopyLayers(&m_canvas));
    EXPECT_EQ(u"held", Clip()->GetLayer(0)->GetName());
    EXPECT_FALSE(m_engine->CutLayers(&m_canvas));
    EXPECT_EQ(u"held", Clip()->GetLayer(0)->GetName());
    // (20, 20) lies inside the selected area, which spans x 10 to 59 and y 10 to 49, so a cut that
    // went ahead would have changed this pixel.
    EXPECT_EQ(0xFF00FF00u, pixels.GetPixel(20, 20).m_v);
    EXPECT_FALSE(m_canvas.GetHolder()->GetUndo()->CanUndo());
}

TEST_F(OwnPasteTest, EmptyClipboardsChangeNothingAndStillReportTheFlags)
{
    // StoreLayers is left out on purpose, so there is nothing to paste from either clipboard.
    EXPECT_EQ(kPasteFlags, m_engine->PasteLayers(&m_canvas, true));
    EXPECT_EQ(4, Doc()->GetLayerCount());
    EXPECT_FALSE(m_canvas.GetHolder()->GetUndo()->CanUndo());
}

TEST_F(OwnPasteTest, CanvasesShareTheHolderAndReturnTheirReference)
{
    CMangaDocHolder* holder = m_canvas.GetHolder();
    {
        // Built on an existing holder, a canvas adds a reference and shares the document but makes
        // a view of its own. Leaving the block destroys it and brings the count from 2 back to 1.
        CMangaCanvas second(m_engine.get(), holder);
        EXPECT_EQ(Doc(), second.GetDoc());
        EXPECT_NE(m_canvas.GetView(), second.GetView());
        EXPECT_EQ(2, m_engine->GetDocumentRefCount(holder));
    }
    EXPECT_EQ(1, m_engine->GetDocumentRefCount(holder));
}

// Copies of a 3D layer (duplicated, pasted from the own clipboard, a new
// document from it) keep their picture through their first move: each
// moved shows the original's pixels moved the same way.
TEST_F(OwnPasteTest, CopiesOfA3DLayerKeepTheirPictureWhenMoved)
{
    CMangaEdit* edit = m_canvas.GetEdit();
    ASSERT_TRUE(AddLayerOfKind(edit, 10));
    const int32_t original = Doc()->GetCurrentIndex();
    // A card wholly on the page, which a move does not render again.
    CVectorObject& card = *Doc()->GetLayer(original)->GetVectorList().GetItem(0);
    // The card must also stay on the 400 x 300 page after the move by (30, 20) further down, or
    // the compared pictures could be rendered anew.
    card.m_rect.Set(20, 10, 320, 240);
    card.Render3D();
    ASSERT_TRUE(DuplicateCurrentLayer(edit));
    const int32_t duplicate = Doc()->GetCurrentIndex();
    // The duplicate is current here, so the paste is a copy of a copy. The indexes noted so far
    // stay valid only as long as each new layer lands above the earlier ones.
    StoreLayers();
    m_engine->PasteLayers(&m_canvas, true);
    const int32_t pasted = Doc()->GetCurrentIndex();
    CMangaCanvas fresh(m_engine.get());
    fresh.GetDoc()->CopyFrom(*Clip());
    // Storing took just the current layer along, so the new document holds the 3D layer at index 0
    // and nothing else.
    ASSERT_EQ(1, fresh.GetDoc()->GetLayerCount());

    const auto differing = [](const CImageTile32& a, const CImageTile32& b) {
        // A size mismatch gives -1, which skips the loop and still fails the comparison with 0.
        // Otherwise the result is the number of pixels that differ.
        int32_t count = a.m_width == b.m_width && a.m_height == b.m_height ? 0 : -1;
        for (int32_t y = 0; count >= 0 && y < a.m_height; ++y) {
            for (int32_t x = 0; x < a.m_width; ++x)
                count += a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v;
        }
        return count;
    };
    const struct {
        const char* name;
        CMangaCanvas* canvas;
        int32_t index;
    } copies[] = {{"duplicate", &m_canvas, duplicate}, {"paste", &m_canvas, pasted}, {"new", &fresh, 0}};
    // Redrawn in place, then moved (the original moved the same way).
    const auto layerOf = [](CMangaCanvas& canvas, int32_t index) { return canvas.GetDoc()->GetLayer(index); };
    for (const bool moved : {false, true}) {
        // Returns a reference to the layer's live picture, not a copy. In the moved round each
        // call shifts the layer by another (30, 20), so it must run just once per layer and round.
        const auto show = [&](CMangaCanvas& canvas, int32_t index) -> const CImageTile32& {
            canvas.GetDoc()->SetCurrentLayer(index);
            if (moved)
                MoveLayersBy(canvas.GetEdit(), 30, 20);
            else
                layerOf(canvas, index)->UpdateVector();
            return layerOf(canvas, index)->m_image32;
        };
        const CImageTile32& expected = show(m_canvas, original);
        int32_t drawn = 0;
        for (int32_t y = 0; y < expected.m_height; ++y) {
            // Counts pixels that are neither white nor zero. Without this check, blank pictures
            // would match each other and the test would pass without showing anything.
            for (int32_t x = 0; x < expected.m_width; ++x)
                drawn += (expected.GetPixel(x, y).m_v & 0xFFFFFFu) != 0xFFFFFFu && expected.GetPixel(x, y).m_v != 0;
        }
        ASSERT_GT(drawn, 100) << "the perspective drawing on the card";
        for (const auto& c : copies)
            EXPECT_EQ(0, differing(show(*c.canvas, c.index), expected)) << c.name << (moved ? " moved" : "");
    }
}

TEST_F(MangaEngineTest, SelectBrushFollowsTheBrushGroupSubKind)
{
    CBrushInfo brush;
    CToolState* tools = m_engine->GetToolState();
    CBrushEnv* env = m_engine->GetBrushEnv();
    struct {
        void (CToolState::*set)();
        // The brush, eraser and lasso tools use the brush passed in. The dot, clone and liquify
        // tools ignore it and take the one that the brush environment keeps for them.
        CBrushInfo* expected;
    } cases[] = {{&CToolState::SetBrushTool, &brush},
                 {&CToolState::SetEraserTool, &brush},
                 {&CToolState::SetDotTool, env->GetDotBrush()},
                 {&CToolState::SetCloneTool, env->GetPatternBrush()},
                 {&CToolState::SetLiquifyTool, env->GetLiquifyBrush()},
                 {&CToolState::SetLassoTool, &brush}};
    for (const auto& c : cases) {
        (tools->*c.set)();
        m_engine->SelectBrush(&brush);
        EXPECT_EQ(c.expected, env->GetStroke().GetBrush()) << tools->GetKind();
        // The stroke and the environment each hold a current brush, and SelectBrush has to set
        // both to the same one.
        EXPECT_EQ(c.expected, env->GetCurrentBrush());
    }
    EXPECT_EQ(17, env->GetPatternBrush()->GetType());
    EXPECT_EQ(30.0, env->GetPatternBrush()->GetSize());
    EXPECT_EQ(20, env->GetLiquifyBrush()->GetType());
    EXPECT_EQ(80.0, env->GetLiquifyBrush()->GetSize());
    EXPECT_EQ(4, env->GetDotBrush()->GetType());
}

TEST_F(MangaEngineTest, StartupDefaultsAndTouchFlags)
{
    EXPECT_FALSE(m_engine->IsSingleTouchPaint());
    EXPECT_FALSE(m_engine->IsMultiTouchRotate());
    m_engine->SetSingleTouchPaint(true);
    EXPECT_TRUE(m_engine->IsSingleTouchPaint());

    m_engine->ApplyStartupDefaults();
    const CMangaSettings* settings = m_engine->GetSettings();
    EXPECT_EQ(0, settings->m_showRuler);
    EXPECT_FALSE(settings->m_grid.IsGridVisible());
    EXPECT_EQ(3, settings->m_selectionOutlineMode);
    EXPECT_EQ(30, settings->m_rotateStep);
    EXPECT_EQ(1, settings->m_zoomType);
}

TEST_F(MangaEngineTest, MemoryCheckAsksForAtLeast64MiB)
{
    CMangaDocHolder* holder = m_engine->OpenDocument();
    // A 32-bit layer of 160 tiles: 10 MiB.
    holder->GetDoc()->Reset(128 * 16, 128 * 10, 4);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 16; ++x)
            FillLayerRect32(*holder->GetDoc()->GetLayer(0), x * 128, y * 128, 1, 1, 0xFF000000u);
    ASSERT_EQ(10u * 1024 * 1024, holder->GetDoc()->GetLargestLayerMemory());
    uint64_t size = 0;
    EXPECT_TRUE(m_engine->CheckMemoryForDocument(holder->GetDoc(), size));
    // The 10 MiB layer is below the minimum, so the size reported through the reference is 64 x
    // 1024 x 1024 = 67108864 bytes.
    EXPECT_EQ(67108864u, size);
}

} // namespace
} // namespace vask
