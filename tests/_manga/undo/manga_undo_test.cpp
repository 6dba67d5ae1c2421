#include "_manga/undo/manga_undo.h"

#include "_manga/core/dirty_region.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_block_pool.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/undo/undo_apply.h"
#include "_manga/undo/undo_document.h"
#include "_manga/undo/undo_layer.h"
#include "_manga/undo/undo_tiles.h"
#include "tests/support/heap_in_use.h"
#include "tests/support/layer_stack.h"
#include "tests/support/mapped_bytes.h"
#include "tests/support/pen_layer.h"
#include "tests/support/thread_setting.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace vask {
namespace {

class MangaUndoTest : public ::testing::Test {
protected:
    MangaUndoTest() : m_doc(nullptr, nullptr, nullptr, nullptr), m_undo(&m_doc)
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 4}, {2, 5, 2}, {5, -1, 6}});
        m_doc.SetCurrentLayer(1);
    }

    void PushMany(int n)
    {
        for (int i = 0; i < n; ++i)
            m_undo.PushDpi(i, i + 1, "Resolution");
    }

    // A record holding tiles present tiles of a 32-bit image copy.
    void PushHeavy(int tiles)
    {
        TUndoRecord& record = *m_undo.NewRecord();
        record.kind = UNDO_MAT_ADD;
        record.image32.reset(new CImageTile32(128 * tiles, 128));
        record.image32->PrepareTiles(0, 0, 128 * tiles, 128);
        m_undo.Commit();
    }

    int FilledSlots() const
    {
        int filled = 0;
        for (int slot = 0; slot < CMangaUndo::kSlots; ++slot)
            filled += m_undo.m_undo[slot].caption.empty() && !m_undo.m_undo[slot].image32 ? 0 : 1;
        return filled;
    }

    CMangaDoc m_doc;
    CMangaUndo m_undo;
};

TEST_F(MangaUndoTest, RingWrapsAfter128Records)
{
    PushMany(129);
    EXPECT_EQ(128, m_undo.m_count);
    EXPECT_EQ(1, m_undo.m_index);
    EXPECT_EQ(130, m_undo.m_serial);
    EXPECT_EQ(128, m_undo.m_undo[0].iparam[0]); // the 129th push took slot 0
    EXPECT_EQ(129, m_doc.GetChangeCount());
}

TEST_F(MangaUndoTest, UndoRedoAndGivingUpUndoneRecords)
{
    PushMany(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(nullptr, m_undo.TakeUndo(&m_doc));
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_EQ(0, m_undo.m_steps);
    EXPECT_EQ(0, m_doc.GetChangeCount());
    const int serial = m_undo.m_serial;
    EXPECT_EQ(nullptr, m_undo.TakeUndo(&m_doc));
    EXPECT_EQ(serial, m_undo.m_serial);
    for (int i = 0; i < 10; ++i) {
        TUndoRecord* twin = m_undo.TakeRedo();
        ASSERT_NE(nullptr, twin);
        EXPECT_EQ(UNDO_DPI, twin->kind);
        EXPECT_EQ("Resolution", twin->caption);
        EXPECT_EQ(i + 1, twin->iparam[1]);
    }
    EXPECT_EQ(nullptr, m_undo.TakeRedo());

    for (int i = 0; i < 3; ++i)
        m_undo.TakeUndo(&m_doc);
    m_undo.PushDpi(70, 80, "Resolution");
    EXPECT_EQ(8, m_undo.m_count);
    EXPECT_EQ(8, m_undo.m_index);
    EXPECT_EQ(70, m_undo.m_undo[7].iparam[0]);
    EXPECT_FALSE(m_undo.CanRedo());
}

// Dropping the undone records leaves the older history as it was, with
// nothing to redo, across the ring's wrap.
TEST_F(MangaUndoTest, DroppingUndoneRecordsKeepsTheOlderOnes)
{
    PushMany(130);
    for (int i = 0; i < 3; ++i)
        m_undo.TakeUndo(&m_doc);
    m_undo.DropUndone();
    EXPECT_FALSE(m_undo.CanRedo());
    EXPECT_EQ(125, m_undo.m_count);
    EXPECT_EQ(127, m_undo.m_index);
    EXPECT_EQ(127, m_doc.GetChangeCount());
    const TUndoRecord* newest = m_undo.TakeUndo(&m_doc);
    ASSERT_NE(nullptr, newest);
    EXPECT_EQ(126, newest->iparam[0]);
}

TEST_F(MangaUndoTest, BudgetKeepsTheNewestRecords)
{
    PushMany(3);
    PushHeavy(1025); // 1025 x 65536 bytes: alone over 64 MiB
    EXPECT_EQ(1, m_undo.m_count);
    EXPECT_EQ(1, FilledSlots());

    m_undo.Clear();
    for (int i = 0; i < 3; ++i)
        PushHeavy(400); // 26,214,400 bytes each
    EXPECT_EQ(2, m_undo.m_count);
    EXPECT_EQ(2, FilledSlots());
    EXPECT_LE(m_undo.GetMemoryUsage(), CMangaUndo::kBudget);
}

TEST_F(MangaUndoTest, UndoingEverythingKeepsTheBudget)
{
    // Three records of 192 raw non-uniform 32-bit tiles (12 MiB each); every
    // undo captures a twin of the same size, so undoing all would hold 72 MiB.
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(doc, 128 * 24, 128 * 8, {{1, -1, 4}});
    CImageTile32& image = doc.GetLayer(0)->m_image32;
    image.PrepareTiles(0, 0, image.m_width, image.m_height);
    for (int32_t row = 0; row < image.m_tilesY; ++row)
        for (int32_t col = 0; col < image.m_tilesX; ++col)
            image.SetPixel(col * 128, row * 128, kInk);
    CMangaUndo undo(&doc);
    undo.m_tileMode = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(undo.PushRect32(image, TRect(0, 0, image.m_width, image.m_height), 0, "Paint"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, undo.TakeUndo(&doc)) << i;
        EXPECT_LE(undo.GetMemoryUsage(), CMangaUndo::kBudget) << i;
    }
    EXPECT_FALSE(undo.CanUndo());
    // The newest record gave way; the two oldest redo.
    EXPECT_NE(nullptr, undo.TakeRedo());
    EXPECT_NE(nullptr, undo.TakeRedo());
    EXPECT_EQ(nullptr, undo.TakeRedo());
}

TEST_F(MangaUndoTest, ClearKeepsTheSerial)
{
    PushMany(4);
    m_undo.TakeUndo(&m_doc);
    m_undo.Clear();
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_FALSE(m_undo.CanRedo());
    EXPECT_EQ(6, m_undo.m_serial);
    EXPECT_EQ(0, m_undo.m_steps);
}

TEST_F(MangaUndoTest, DumpLines)
{
    TUndoRecord record;
    record.kind = UNDO_LAYER_INDEX_RECT;
    record.rect = TRect(10, 20, 30, 40);
    record.indexes = {2, 5};
    EXPECT_EQ(u"UNDO_LAYER_INDEX_RECT ,Rect [10,20,30,40]  ,Indexes [2, 5, ] ", DumpUndoRecord(record));
    record.kind = UNDO_LAYER_ADD;
    record.iparam[0] = 3;
    record.iparam[1] = 2;
    EXPECT_EQ(u"UNDO_LAYER_ADD ,Add 3, Active2 ", DumpUndoRecord(record));
    record.kind = UNDO_LAYER_DELETE;
    EXPECT_EQ(u"UNDO_LAYER_DELETE ,Delete 3 ", DumpUndoRecord(record));
    record.kind = UNDO_LAYER2;
    EXPECT_EQ(u"UNDO_LAYER2 ,Index2 [3,2] ", DumpUndoRecord(record));
    record.kind = UNDO_CANVAS_LC;
    EXPECT_EQ("", GetUndoKindName(record));
    EXPECT_EQ(u"", DumpUndoRecord(record));
    record.kind = UNDO_LAYER_FLIP;
    EXPECT_EQ(u"UNDO_LAYER_FLIP ,Index [3] ", DumpUndoRecord(record));
    record.kind = 50;
    EXPECT_EQ("", GetUndoKindName(record));
    record.kind = UNDO_PEN_MOVE;
    EXPECT_EQ("UNDO_PEN_MOVE", GetUndoKindName(record));
}

TEST_F(MangaUndoTest, EachPushFillsItsMembers)
{
    CMangaLayer& colour = *m_doc.GetLayer(0);
    colour.m_image32.SetPixel(5, 5, kInk);
    colour.CreateMaskSized(300, 200, true)->SetOfs(7, 9);
    m_doc.SetBackgroundColor(0x00102030u);
    m_doc.SetCheckerBG(true);
    m_doc.GetGuides().resize(2);
    CDirtyRegion region(300, 200, 128);
    region.AddRect(TRect(130, 10, 5, 5));
    const TRect rect(1, 2, 3, 4);

    struct TCase {
        std::function<bool()> push;
        int kind;
        std::function<void(const TUndoRecord&)> check;
    } cases[] = {
        {[&] { return m_undo.PushAll(m_doc, nullptr, "Resize"); }, UNDO_ALL,
         [](const TUndoRecord& r) { ASSERT_TRUE(r.docSnap); EXPECT_EQ(3, r.docSnap->m_layerCount); }},
        {[&] { return m_undo.PushBg(m_doc, "Change Background Color"); }, UNDO_BG,
         [](const TUndoRecord& r) {
             EXPECT_EQ(1, r.iparam[0]);
             EXPECT_EQ(0x10, r.iparam[1]);
             EXPECT_EQ(0x30, r.iparam[3]);
         }},
        {[&] { return m_undo.PushRot(2, "Rotate (180deg)"); }, UNDO_ROT,
         [](const TUndoRecord& r) { EXPECT_EQ(2, r.rotation); }},
        {[&] { return m_undo.PushCanvasLC(m_doc, "Canvas LC"); }, UNDO_CANVAS_LC,
         [&](const TUndoRecord& r) { EXPECT_EQ(m_doc.GetDepthMode(), r.iparam[0]); }},
        {[&] { return m_undo.PushGuide(m_doc, "Guide Add"); }, UNDO_GUIDE,
         [](const TUndoRecord& r) { EXPECT_EQ(2u, r.guides.size()); }},
        {[&] { return m_undo.PushRect32(colour.m_image32, rect, 0, "Fill (Selected)"); }, UNDO_RECT_32,
         [&](const TUndoRecord& r) {
             ASSERT_TRUE(r.tiles32);
             EXPECT_EQ(rect, r.rect);
             EXPECT_EQ(0, r.iparam[0]);
         }},
        {[&] { return m_undo.PushRectS(m_doc.GetCurrentSelectMask()->GetMask(), rect, 0, 3, "Select (All)"); },
         UNDO_RECT_S, [](const TUndoRecord& r) { ASSERT_TRUE(r.tiles8); EXPECT_EQ(3, r.selState); }},
        {[&] { return m_undo.PushRectLM(colour.GetMask()->m_image, rect, 0, "Fill (Selected)"); }, UNDO_RECT_LM,
         [](const TUndoRecord& r) { EXPECT_TRUE(r.tiles16); }},
        {[&] { return m_undo.PushTiles32(colour.m_image32, region, 0, "Brush"); }, UNDO_RECT_32,
         [](const TUndoRecord& r) {
             ASSERT_TRUE(r.tiles32);
             EXPECT_EQ(TRect(130, 10, 5, 5), r.rect);
             EXPECT_EQ(1, *reinterpret_cast<const int*>(r.tiles32->m_stream.m_data));
         }},
        {[&] { return m_undo.PushPenTiles64(colour.m_image64, region, 0, "Brush"); }, UNDO_PEN_64,
         [](const TUndoRecord& r) { EXPECT_TRUE(r.tiles64); }},
        {[&] { return m_undo.PushLayer(colour, 0, "Rotate Layer"); }, UNDO_LAYER,
         [](const TUndoRecord& r) { ASSERT_TRUE(r.layerSnap); EXPECT_TRUE(r.layerSnap->m_maskTiles); }},
        {[&] { return m_undo.PushLayerSelect(colour, 0, *m_doc.GetCurrentSelectMask(), "Layer Mirror"); },
         UNDO_LAYER_SELECT, [](const TUndoRecord& r) { EXPECT_TRUE(r.layerSnap && r.tiles8); }},
        {[&] { return m_undo.PushLayerIndex(m_doc, {0, 1}, true, "Layer (to 8bpp)"); }, UNDO_LAYER_INDEX,
         [](const TUndoRecord& r) {
             EXPECT_EQ((std::vector<int>{0, 1}), r.indexes);
             EXPECT_EQ(1, r.iparam[0]);
             ASSERT_TRUE(r.docSnap);
             EXPECT_TRUE(r.docSnap->m_selTiles);
         }},
        {[&] { return m_undo.PushLayerIndexRect(m_doc, {1}, rect, true, "Brushes"); }, UNDO_LAYER_INDEX_RECT,
         [&](const TUndoRecord& r) { EXPECT_EQ(rect, r.rect); EXPECT_EQ(1u, r.docSnap->m_layers.size()); }},
        {[&] { return m_undo.PushLayerLiquifyDone(m_doc, {0}, colour.m_image64, rect, "Liquify Done"); },
         UNDO_LAYER_LIQUIFY_DONE,
         [](const TUndoRecord& r) { EXPECT_EQ(1, r.iparam[0]); EXPECT_TRUE(r.tiles64 && r.docSnap); }},
        {[&] { return m_undo.PushLayerCancelFolder(m_doc, *m_doc.GetLayer(2), 2, "Cancel Folder"); },
         UNDO_LAYER_CANCEL_FOLDER,
         [](const TUndoRecord& r) { EXPECT_EQ((std::vector<int>{-1, 5, -1}), r.indexes); EXPECT_TRUE(r.layerSnap); }},
        {[&] { return m_undo.PushLayerInsertMany(m_doc, "Layer (Inserts)"); }, UNDO_LAYER_INSERT_MANY,
         [](const TUndoRecord& r) {
             EXPECT_EQ((std::vector<int>{1, 2, 5}), r.ids);
             EXPECT_EQ((std::vector<int>{-1, 5, -1}), r.indexes);
             EXPECT_EQ(1, r.iparam[0]);
         }},
        {[&] { return m_undo.PushLayerMerge(*m_doc.GetLayer(1), 1, colour, 0, false, "Merge Down"); },
         UNDO_LAYER_MERGE, [](const TUndoRecord& r) { EXPECT_TRUE(r.layerSnap && r.layerSnap2); }},
        {[&] { return m_undo.PushLayerRemoveLM(colour, 0, "Remove Mask"); }, UNDO_LAYER_REMOVE_LM,
         [](const TUndoRecord& r) {
             EXPECT_TRUE(r.tiles16);
             EXPECT_EQ(1, r.iparam[1]);
             EXPECT_EQ(7, r.iparam[2]);
             EXPECT_EQ(9, r.iparam[3]);
         }},
        {[&] { return m_undo.PushLayerProp(0, colour.GetProp(), 2, 3, 4, true, "Opacity"); }, UNDO_LAYER_PROP,
         [](const TUndoRecord& r) {
             ASSERT_TRUE(r.prop && r.effect);
             EXPECT_EQ(3, r.effect->m_edgeWidth);
             EXPECT_TRUE(r.effect->m_ignore);
         }},
        {[&] { return m_undo.PushLayerPropMany(m_doc, {2, 0}, "Reference"); }, UNDO_LAYER_PROP_MANY,
         [](const TUndoRecord& r) { ASSERT_EQ(2u, r.props.size()); EXPECT_EQ(5, r.props[0].m_id); }},
        {[&] { return m_undo.PushLayerVisibles(m_doc, "Layer Visible"); }, UNDO_LAYER_VISIBLES,
         [](const TUndoRecord& r) { EXPECT_EQ(3u, r.indexes.size()); }},
        {[&] { return m_undo.PushPenMove(1, 2.5, -1.0, {4, 6}, ""); }, UNDO_PEN_MOVE,
         [](const TUndoRecord& r) { EXPECT_EQ(2.5, r.dparam[0]); EXPECT_EQ((std::vector<int>{4, 6}), r.indexes); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const int count = m_undo.m_count;
        ASSERT_TRUE(c.push());
        EXPECT_EQ(count + 1, m_undo.m_count);
        const TUndoRecord& record = *m_undo.GetRecord(m_undo.m_index - 1);
        EXPECT_EQ(c.kind, record.kind);
        EXPECT_FALSE(record.caption.empty() && c.kind != UNDO_PEN_MOVE);
        c.check(record);
    }
}

TEST_F(MangaUndoTest, EmptyAreasRecordNothingButTheSelection)
{
    const TRect none;
    CDirtyRegion empty(300, 200, 128);
    CImageTile32& image = m_doc.GetLayer(0)->m_image32;
    EXPECT_FALSE(m_undo.PushRect32(image, none, 0, "Fill (Selected)"));
    EXPECT_FALSE(m_undo.PushTiles32(image, empty, 0, "Brush"));
    EXPECT_EQ(0, m_undo.m_count);
    EXPECT_FALSE(m_undo.PushMatMove(*m_doc.GetLayer(0), 0, "Move Material")); // no current item
    EXPECT_EQ(0, m_undo.m_count);

    ASSERT_TRUE(m_undo.PushRectS(m_doc.GetCurrentSelectMask()->GetMask(), none, 0, 0, "Select (Clear)"));
    EXPECT_EQ(1, m_undo.m_count);
    const TUndoRecord& record = *m_undo.GetRecord(0);
    ASSERT_TRUE(record.tiles8);
    EXPECT_TRUE(record.tiles8->m_valid);
    EXPECT_EQ(0, *reinterpret_cast<const int*>(record.tiles8->m_stream.m_data));
}

std::atomic<int> g_begunWorkers{0};
int g_workersToBegin = 0;

// Each item waits until every item has begun, so that none is left for the
// caller to run itself: each runs on a thread of its own. The deadline only
// keeps a pool that cannot start them all from hanging.
void HoldWorker(void*)
{
    ++g_begunWorkers;
    WaitUntil([] { return g_begunWorkers.load() >= g_workersToBegin; }, std::chrono::seconds(60));
}

// Every worker thread of the pool started, as in a program that has run
// its kernels: under the limit below no new thread could start.
void StartWorkerThreads()
{
    std::vector<int> items(static_cast<size_t>(GetThreadCount()));
    g_workersToBegin = GetThreadCount();
    TParallelFunc job(&HoldWorker);
    ParallelForEach(job, items);
}

// In a child limited to a few megabytes more than it maps: a capture of
// 16 MB of noise cannot grow its stream.
void PushUnderMemoryLimit(CMangaDoc& doc, CMangaUndo& undo)
{
    StartWorkerThreads();
    undo.PushDpi(72, 144, "Resolution");
    CImageTile32 noise(2048, 2048);
    uint32_t state = 12345;
    for (int32_t y = 0; y < 2048; ++y)
        for (int32_t x = 0; x < 2048; ++x) {
            state = state * 1664525u + 1013904223u;
            noise.SetPixel(x, y, TPixel32{state | 0xFF000000u});
        }
    const rlim_t limit = GetMappedBytes() + 8u * 1024u * 1024u;
    const struct rlimit cap = {limit, limit};
    if (setrlimit(RLIMIT_AS, &cap) != 0)
        std::_Exit(2);
    const bool pushed = undo.PushRect32(noise, TRect(0, 0, 2048, 2048), 0, "Fill (Selected)");
    const bool cleared = undo.m_count == 0 && !undo.CanUndo() && doc.GetChangeCount() == 1;
    std::_Exit(!pushed && cleared ? 0 : 1);
}

TEST_F(MangaUndoTest, FailedCaptureCommitsNothingAndClearsTheHistory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PushUnderMemoryLimit(m_doc, m_undo), ::testing::ExitedWithCode(0), "");
}

TEST_F(MangaUndoTest, MaterialPushesStoreThePlacement)
{
    CMangaLayer& layer = *m_doc.GetLayer(0);
    CMaterialItem* item = layer.GetMaterials().InsertNew(0);
    item->m_type = 1;
    item->m_param.m_x0 = 4.0;
    item->m_param.m_frameWidth = 6;
    item->m_param.m_frameColor = TPixel32{0xFF112233u};
    ASSERT_TRUE(m_undo.PushMatDelete(layer, 0, "Delete Material"));
    const TUndoRecord& record = *m_undo.GetRecord(0);
    EXPECT_EQ(0, record.iparam[1]);
    EXPECT_EQ(1, record.iparam[2]);
    EXPECT_EQ(4.0, record.dparam[0]);
    EXPECT_EQ(6.0, record.dparam[4]);
    EXPECT_EQ(0x112233, record.matValue);
    EXPECT_TRUE(record.image32);
}

TEST_F(MangaUndoTest, BrushRecordGivesThePreStrokeTilesBack)
{
    CMangaLayer& layer = *m_doc.GetLayer(0);
    CImageTile32 before(300, 200);
    before.SetPixel(140, 20, TPixel32{0xFF00FF00u});
    CDirtyRegion region(300, 200, 128);
    region.AddRect(TRect(135, 15, 10, 10));
    ASSERT_TRUE(m_undo.PushTiles32(before, region, 0, "Brush"));
    layer.m_image32.FillRect(0, 0, 300, 200, kInk);
    TUndoRecord* record = m_undo.TakeUndo(&m_doc);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("Brush", m_undo.GetTwin(0)->caption);
    ASSERT_TRUE(record->tiles32->Restore(layer.m_image32));
    EXPECT_EQ(0xFF00FF00u, layer.m_image32.GetPixel(140, 20).m_v);
    EXPECT_EQ(0u, layer.m_image32.GetPixel(130, 100).m_v);
    EXPECT_EQ(kInk.m_v, layer.m_image32.GetPixel(10, 10).m_v);
}

// A history of a document of its own, and the checks of its budget over a
// content of about 12,000,000 bytes, five copies of which fit the history's
// 64 MiB and six do not.
class UndoBudgetTest : public ::testing::Test {
protected:
    UndoBudgetTest() : m_doc(&m_env), m_undo(&m_doc) {}

    // Eight edits, each pushed and then made, that each keep a copy of the
    // content: the five newest stay, as for pixel edits of that size. Undo
    // and redo then step through what is left, each step putting back the
    // exact place that place reads, and the history stays within its budget
    // throughout.
    void ExpectEditsKeepTheBudget(const std::function<bool()>& push, const std::function<void()>& edit,
                                  const std::function<double()>& place)
    {
        m_undo.Clear();
        const double start = place();
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(push());
            edit();
        }
        EXPECT_EQ(5, m_undo.GetCount());
        EXPECT_LE(m_undo.GetMemoryUsage(), CMangaUndo::kBudget);

        // Each undo keeps a copy of the content for its redo: the oldest
        // records give way, then the newest undone one.
        int kind = -1;
        for (int step = 1; step <= 3; ++step) {
            ASSERT_NE(0, UndoStep(&m_doc, nullptr, &m_undo, &kind)) << step;
            EXPECT_EQ(start + 8 - step, place()) << step;
            EXPECT_LE(m_undo.GetMemoryUsage(), CMangaUndo::kBudget) << step;
        }
        EXPECT_FALSE(m_undo.CanUndo());
        for (int step = 1; step <= 2; ++step) {
            ASSERT_NE(0, RedoStep(&m_doc, nullptr, &m_undo, &kind)) << step;
            EXPECT_EQ(start + 5 + step, place()) << step;
        }
        EXPECT_FALSE(m_undo.CanRedo());
    }

    // Eight pushes of a record that keeps a copy of the content: the five
    // newest stay.
    void ExpectPushesKeepTheBudget(const std::function<bool()>& push)
    {
        m_undo.Clear();
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(push());
        EXPECT_EQ(5, m_undo.GetCount());
        EXPECT_LE(m_undo.GetMemoryUsage(), CMangaUndo::kBudget);
    }

    TDocEnv m_env;
    CMangaDoc m_doc;
    CMangaUndo m_undo;
};

// One vector layer whose one object keeps about 12,000,000 bytes: its stroke
// points, its bitmap with the reduction levels, or its 3D scene.
class VectorUndoBudget : public UndoBudgetTest {
protected:
    VectorUndoBudget()
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 7}});
        m_doc.SetCurrentLayer(0);
        m_doc.InsertVectorObject(&Layer(), -1);
    }

    CMangaLayer& Layer() { return *m_doc.GetLayer(0); }
    CVectorObject& Object() { return *Layer().GetVectorList().GetItem(0); }

    // A stroke path of 500,000 points of 24 bytes.
    void MakeStrokePath()
    {
        std::vector<TStrokePoint> points(500000);
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = {10.0 + static_cast<double>(i % 100), 10.0 + static_cast<double>(i / 100 % 100), 1.0};
        Object().SetStroke(points, 2.0, 0.0, false);
    }

    // An image object of one row of 94 drawn 32-bit tiles.
    void MakeImage()
    {
        CImageTile32 bitmap(128 * 94, 128);
        for (int32_t t = 0; t < 94; ++t)
            bitmap.SetPixel(t * 128, 0, kInk);
        Object().TakeBitmap(bitmap, 7);
    }

    // A text object whose 1-bit picture is 40 x 40 drawn tiles.
    void MakeText()
    {
        Object().SetText(u"Text");
        CImageTile1 picture(128 * 40, 128 * 40);
        for (int32_t ty = 0; ty < 40; ++ty)
            for (int32_t tx = 0; tx < 40; ++tx)
                picture.SetPixel(tx * 128, ty * 128, TPixel1{1});
        Object().TakeBitmap(picture, 8);
    }

    // A 3D object whose scene is three planes of 180 x 180 divisions, each
    // of 181 x 181 vertices of 72 bytes and 180 x 180 faces of 48 in lists
    // grown to 32,768 entries.
    void MakeScene()
    {
        Object().Set3D(u"3D");
        for (int i = 0; i < 3; ++i)
            Object().m_scene->AddPlane(Default3DObjectColor())->SetPlane(200.0, 200.0, 180, 180);
    }
};

// Object edits, each record keeping a copy of the object.
TEST_F(VectorUndoBudget, ObjectEditsKeepTheBudget)
{
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"stroke path", [this] { MakeStrokePath(); }},
        {"image", [this] { MakeImage(); }},
        {"text", [this] { MakeText(); }},
        {"3D scene", [this] { MakeScene(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layer().GetVectorList().Remove(0);
        m_doc.InsertVectorObject(&Layer(), -1);
        c.make();
        ExpectEditsKeepTheBudget([this] { return m_undo.PushVector(Object(), 0, 0, "Edit"); },
                                 [this] { Object().Offset(1, 0); },
                                 [this] { return Object().GetBoundingRect().x; });
    }
}

// The other records that keep objects: a delete, a snapped move and a
// layer snapshot.
TEST_F(VectorUndoBudget, EveryRecordCountsTheObjectsItKeeps)
{
    MakeStrokePath();
    Layer().GetVectorList().SelectList(std::vector<int32_t>{0});
    const struct {
        const char* name;
        std::function<bool()> push;
    } cases[] = {
        {"delete", [&] { return m_undo.PushVectorDelete(Object(), 0, 0, "Delete"); }},
        {"snapped move", [&] { return m_undo.PushVectorMoves(Layer(), 0, 1.0, 0.0, "Move", true); }},
        {"layer", [&] { return m_undo.PushLayer(Layer(), 0, "Layer"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPushesKeepTheBudget(c.push);
    }
}

// One pen layer whose strokes keep about 12,000,000 bytes: the samples of
// one stroke, the dabs of one, the records of many short strokes (each
// carries its brush) or the areas of strokes on a large page.
class PenUndoBudget : public UndoBudgetTest {
protected:
    PenUndoBudget()
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 9}});
        m_doc.SetCurrentLayer(0);
    }

    CMangaLayer& Layer() { return *m_doc.GetLayer(0); }
    std::vector<TStrokeRecord>& Strokes() { return Layer().GetStrokes().m_items; }

    // A stroke starting at x of 187,500 samples of 64 bytes.
    void AddLongStroke(double x = 10.0)
    {
        std::vector<TPointD> points(187500);
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = TPointD(x + static_cast<double>(i % 100), 10.0 + static_cast<double>(i / 100 % 100));
        AddPenStroke(Layer().GetStrokes(), points);
    }

    // One stroke of two samples and 45,500 dabs of 264 bytes.
    void AddDabs()
    {
        AddPenStroke(Layer().GetStrokes(), {{10, 10}, {20, 10}});
        Strokes().back().m_dabs.resize(45500);
        Strokes().back().m_dirty = 0;
    }

    // 1,000 strokes of one sample, their records about 12 KB each.
    void AddShortStrokes()
    {
        Strokes().reserve(1000);
        for (int i = 0; i < 1000; ++i)
            AddPenStroke(Layer().GetStrokes(), {{10, 10}});
    }

    // 110 strokes whose areas cover a 10,000 x 8,000 page: 79 x 63 cells
    // of 20 bytes each.
    void AddWideAreas()
    {
        for (int i = 0; i < 110; ++i) {
            AddPenStroke(Layer().GetStrokes(), {{10, 10}});
            Strokes().back().m_area = CDirtyRegion(10000, 8000, 128);
        }
    }

    // The edit between pushes: the first stroke shifted one pixel right,
    // as a move shifts its samples.
    void ShiftFirstStroke()
    {
        for (TPenSample& sample : Strokes().front().m_samples.GetSamples())
            sample.m_x += 1.0;
    }
};

// Layer edits, each record keeping a copy of the strokes; every step gives
// back all of them.
TEST_F(PenUndoBudget, LayerEditsKeepTheBudget)
{
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"samples", [this] { AddLongStroke(); }},
        {"dabs", [this] { AddDabs(); }},
        {"records", [this] { AddShortStrokes(); }},
        {"areas", [this] { AddWideAreas(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Strokes() = std::vector<TStrokeRecord>();
        c.make();
        const size_t count = Strokes().size();
        ExpectEditsKeepTheBudget([this] { return m_undo.PushLayer(Layer(), 0, "Edit"); },
                                 [this] { ShiftFirstStroke(); },
                                 [this] { return Strokes().front().m_samples.GetSample(0).m_x; });
        EXPECT_EQ(count, Strokes().size());
    }
}

// The other records that keep a pen layer's strokes: a delete and a whole
// document.
TEST_F(PenUndoBudget, EveryRecordCountsTheStrokesItKeeps)
{
    AddLongStroke();
    const struct {
        const char* name;
        std::function<bool()> push;
    } cases[] = {
        {"delete", [&] { return m_undo.PushLayerDelete(Layer(), 0, "Delete"); }},
        {"document", [&] { return m_undo.PushAll(m_doc, nullptr, "Document"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPushesKeepTheBudget(c.push);
    }
}

// Eight strokes painted: their records keep only the pixels under them, and
// each undo keeps the stroke it takes away for the redo. After five undos
// the sixth gives way the two oldest records and the first undone one, so
// that nothing is left to undo; the five redos left put back the strokes
// exactly.
TEST_F(PenUndoBudget, UndoneStrokesKeepTheBudget)
{
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(m_undo.PushPenRect32(Layer().m_image32, TRect(0, 0, 10, 10), 0, "Pen"));
        AddLongStroke(10.0 + i);
    }
    EXPECT_EQ(8, m_undo.GetCount());
    int kind = -1;
    for (int step = 1; step <= 6; ++step) {
        ASSERT_NE(0, UndoStep(&m_doc, nullptr, &m_undo, &kind)) << step;
        EXPECT_EQ(static_cast<size_t>(8 - step), Strokes().size()) << step;
        EXPECT_LE(m_undo.GetMemoryUsage(), CMangaUndo::kBudget) << step;
    }
    EXPECT_FALSE(m_undo.CanUndo());
    for (int step = 1; step <= 5; ++step) {
        ASSERT_NE(0, RedoStep(&m_doc, nullptr, &m_undo, &kind)) << step;
        ASSERT_EQ(static_cast<size_t>(2 + step), Strokes().size()) << step;
        EXPECT_EQ(187500, Strokes().back().m_samples.GetCount()) << step;
        EXPECT_EQ(10.0 + 1 + step, Strokes().back().m_samples.GetSample(0).m_x) << step;
    }
    EXPECT_FALSE(m_undo.CanRedo());
}

} // namespace
} // namespace vask

namespace vask {
namespace {

// A history over a document of small 32-bit layers, each with one inked
// pixel and its levels and thumbnails up to date (so that an undo builds
// nothing the layer lacked), on one thread, so that the heap grows by what
// the history keeps.
class UndoHeapTest : public ::testing::Test {
protected:
    UndoHeapTest() : m_serial(1), m_doc(&m_env), m_undo(&m_doc) {}

    void BuildLayers(int count)
    {
        std::vector<TLayerSpec> specs;
        for (int i = 0; i < count; ++i)
            specs.push_back({i + 1, -1, 4});
        BuildSizedDoc(m_doc, 300, 200, specs);
        for (int i = 0; i < count; ++i) {
            m_doc.GetLayer(i)->m_image32.SetPixel(i, i, kInk);
            m_doc.GetLayer(i)->UpdateAll();
        }
        m_doc.SetCurrentLayer(0);
    }

    // The heap in use but for the freed tile blocks waiting in the pool for
    // reuse, which earlier tests leave and a step may free or fill.
    static double HeldHeap() { return static_cast<double>(HeapInUse()) - static_cast<double>(GetPooledImageBytes()); }

    // The heap a step leaves held, beside what the history counts it holds
    // more: the count within a few percent of the heap.
    void ExpectCountedAsHeld(const std::function<void()>& step, const char* what)
    {
        const double heapBefore = HeldHeap();
        const int64_t countedBefore = m_undo.GetMemoryUsage();
        step();
        const double held = HeldHeap() - heapBefore;
        const double counted = static_cast<double>(m_undo.GetMemoryUsage() - countedBefore);
        EXPECT_GE(counted, 0.85 * held) << what;
        EXPECT_LE(counted, 1.15 * held) << what;
    }

    CThreadSetting m_serial;
    TDocEnv m_env;
    CMangaDoc m_doc;
    CMangaUndo m_undo;
};

// Every record and twin counts every allocation it keeps: the layer copies'
// objects, levels and thumbnails and the document's values beside the
// pixels.
TEST_F(UndoHeapTest, RecordsAndTwinsCountTheHeapTheyHold)
{
    BuildLayers(20);
    const struct {
        const char* name;
        std::function<bool(CMangaDoc&, CMangaUndo&)> push;
    } cases[] = {
        {"whole document", [](CMangaDoc& doc, CMangaUndo& undo) { return undo.PushAll(doc, nullptr, "Resize"); }},
        {"one layer", [](CMangaDoc& doc, CMangaUndo& undo) { return undo.PushLayer(*doc.GetLayer(3), 3, "Clear"); }},
        {"listed layers",
         [](CMangaDoc& doc, CMangaUndo& undo) { return undo.PushLayerIndex(doc, {1, 4, 7}, true, "Transform"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_undo.Clear();
        ExpectCountedAsHeld([&] { ASSERT_TRUE(c.push(m_doc, m_undo)); }, "record");
        int kind = -1;
        ExpectCountedAsHeld([&] { ASSERT_NE(0, UndoStep(&m_doc, nullptr, &m_undo, &kind)); }, "twin");
    }
}

// Nine whole-document records of 150 layers: the history keeps as many as
// its budget holds, and the heap it holds stays within the budget.
TEST_F(UndoHeapTest, TheBudgetBoundsTheHeapOfWholeDocumentRecords)
{
    BuildLayers(150);
    const double before = HeldHeap();
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(m_undo.PushAll(m_doc, nullptr, "Layer (Duplicate)"));
    const double held = HeldHeap() - before;
    EXPECT_LE(m_undo.GetMemoryUsage(), CMangaUndo::kBudget);
    EXPECT_LE(held, 1.1 * static_cast<double>(CMangaUndo::kBudget));
    EXPECT_LT(m_undo.GetCount(), 9);
}

} // namespace
} // namespace vask
