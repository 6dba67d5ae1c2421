// Changes short of the memory for their undo records: those recorded as a
// whole document are refused, leaving the document, its modified mark and
// the history as they were; any other goes ahead unrecorded. Either way the
// history says so once.
#include "_manga/edit/canvas_ops.h"
#include "_manga/edit/layer_merge_ops.h"
#include "_manga/edit/layer_stack_ops.h"

#include "_manga/core/mem_stream.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace vask {
namespace {

// No record's stream can grow, as on a machine out of memory.
void* RefuseGrowth(void*, size_t)
{
    return nullptr;
}

class DocumentRecordRefusalTest : public EditOpsFixture {};

TEST_F(DocumentRecordRefusalTest, AChangeWhoseRecordCannotBeMadeIsRefused)
{
    const struct {
        const char* name;
        std::function<void(CMangaEdit*)> change;
    } cases[] = {
        {"duplicate the marked layers", [](CMangaEdit* edit) { DuplicateLayers(edit); }},
        {"remove the marked layers", [](CMangaEdit* edit) { RemoveLayers(edit); }},
        {"merge the marked layers", [](CMangaEdit* edit) { MergeMarked(edit); }},
        {"merge all", [](CMangaEdit* edit) { MergeAll(edit, TMergeAllOptions()); }},
        {"resize the canvas", [](CMangaEdit* edit) { ResizeCanvasAnchored(edit, 4, 300, 200, false, nullptr); }},
        {"new resolution",
         [](CMangaEdit* edit) {
             int64_t undoMs = 0;
             int64_t executeMs = 0;
             ChangeResolution(edit, 128, 96, 300, undoMs, executeMs, nullptr);
         }},
        {"remove the layer relations", [](CMangaEdit* edit) { RemoveLayerRelations(edit); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(256, 192, {{1, -1, 4}, {2, 3, 4}, {3, -1, 5}}, 0, {0, 1});
        for (int32_t i = 0; i < 2; ++i)
            Layer(i).m_image32.FillRect(10, 10, 200, 150, TPixel32{0xFF102030u + static_cast<uint32_t>(i)});
        ASSERT_TRUE(m_undo.PushDpi(350, 350, "Resolution"));
        m_doc.ClearModified();
        const int32_t count = m_undo.m_count;
        const int32_t serial = m_undo.m_serial;
        SetStreamReallocator(RefuseGrowth);
        c.change(&m_edit);
        SetStreamReallocator(nullptr);
        EXPECT_TRUE(m_undo.TakeRecordFailed());
        EXPECT_FALSE(m_undo.TakeRecordFailed());
        EXPECT_EQ(m_doc.GetLayerCount(), 3);
        EXPECT_EQ(m_doc.GetWidth(), 256);
        EXPECT_EQ(m_doc.GetHeight(), 192);
        EXPECT_EQ(Layer(1).GetParentId(), 3);
        EXPECT_EQ(Layer(1).m_image32.GetPixel(100, 100).m_v, 0xFF102031u);
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_EQ(m_undo.m_count, count);
        EXPECT_EQ(m_undo.m_serial, serial);
        EXPECT_EQ(Last().caption, "Resolution");
    }
}

// A layer deleted without a record could not be brought back: the delete
// is refused, the layer kept, and the history says so.
TEST_F(DocumentRecordRefusalTest, ALayerWhoseRecordCannotBeMadeIsNotDeleted)
{
    Build(256, 192, {{1, -1, 4}, {2, -1, 4}}, 1);
    Layer(1).m_image32.FillRect(10, 10, 200, 150, TPixel32{0xFF102031u});
    SetStreamReallocator(RefuseGrowth);
    EXPECT_FALSE(RemoveLayers(&m_edit));
    SetStreamReallocator(nullptr);
    EXPECT_TRUE(m_undo.TakeRecordFailed());
    ASSERT_EQ(m_doc.GetLayerCount(), 2);
    EXPECT_EQ(Layer(1).GetId(), 2);
    EXPECT_EQ(Layer(1).m_image32.GetPixel(100, 100).m_v, 0xFF102031u);
}

TEST_F(DocumentRecordRefusalTest, ARecordOfPixelsThatCannotBeMadeDropsTheHistoryAndSaysSo)
{
    Build(256, 192, {{1, -1, 4}}, 0);
    Layer(0).m_image32.FillRect(10, 10, 200, 150, TPixel32{0xFF102030u});
    ASSERT_TRUE(m_undo.PushDpi(350, 350, "Resolution"));
    SetStreamReallocator(RefuseGrowth);
    EXPECT_FALSE(m_undo.PushRect32(Layer(0).m_image32, TRect(0, 0, 256, 192), 0, "Pen"));
    SetStreamReallocator(nullptr);
    EXPECT_TRUE(m_undo.TakeRecordFailed());
    EXPECT_FALSE(m_undo.TakeRecordFailed());
    EXPECT_EQ(m_undo.m_count, 0);
    EXPECT_TRUE(m_doc.IsModified());
}

} // namespace
} // namespace vask
