// test-labels: threads
// The busy flag of an edit context is taken by tool commits on the canvas
// thread and by menu commands on the GUI thread: of two operations that try
// at once exactly one runs.
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/frame_divide.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vask {
namespace {

// Waits until the counter reaches the value.
void WaitFor(const std::atomic<int32_t>& counter, int32_t value)
{
    while (counter.load() < value)
        std::this_thread::yield();
}

class EditBusyThreads : public ::testing::Test {
protected:
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST_F(EditBusyThreads, OfTwoOperationsStartingTogetherExactlyOneRuns)
{
    for (int32_t round = 0; round < 200; ++round) {
        std::atomic<int32_t> ready{0};
        std::atomic<int32_t> tried{0};
        std::atomic<int32_t> held{0};
        const auto attempt = [&] {
            ready.fetch_add(1);
            WaitFor(ready, 2);
            const CEditBusyGuard guard(&m_edit);
            held.fetch_add(guard.IsHeld() ? 1 : 0);
            tried.fetch_add(1);
            WaitFor(tried, 2);
        };
        std::thread canvas(attempt);
        attempt();
        canvas.join();
        ASSERT_EQ(1, held.load()) << round;
        ASSERT_FALSE(m_edit.IsBusy());
    }
}

TEST_F(EditBusyThreads, AMenuCommandDuringACanvasThreadCommitIsRefusedWithoutARecord)
{
    m_doc.Clear(2000, 2000);
    int32_t index = 0;
    CMangaLayer* layer = m_doc.AddVectorLayer(&index, false);
    m_doc.SetCurrentLayer(index);
    m_doc.InsertVectorObject(layer, -1)->SetRectFrame(100, 100, 1000, 600, 3);
    std::atomic<int32_t> committing{0};
    std::atomic<int32_t> refused{0};
    std::thread canvas([&] {
        const CEditBusyGuard commit(&m_edit);
        ASSERT_TRUE(commit.IsHeld());
        committing.store(1);
        WaitFor(refused, 1);
    });
    WaitFor(committing, 1);
    const int32_t serial = m_undo.m_serial;
    EXPECT_FALSE(DivideFrameGrid(&m_edit, 600, 400, 2, 2, 20, 20, true));
    EXPECT_EQ(serial, m_undo.m_serial);
    EXPECT_EQ(1, layer->GetVectorList().GetCount());
    refused.store(1);
    canvas.join();
    EXPECT_TRUE(DivideFrameGrid(&m_edit, 600, 400, 2, 2, 20, 20, true));
    EXPECT_EQ(4, layer->GetVectorList().GetCount());
}

} // namespace
} // namespace vask
