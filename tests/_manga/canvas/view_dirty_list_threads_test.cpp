// test-labels: threads
#include "_manga/canvas/manga_view.h"

#include "_manga/document/manga_doc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace vask {
namespace {

// Canvas-thread writers add dirty rectangles while the GUI thread drains the
// list under the view mutex; nothing is lost, and the lock is taken whether
// threaded drawing is on or not.
TEST(ViewDirtyListThreadsTest, WritersAndADrainingReaderShareTheList)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.Clear(1024, 1024);
    CMangaView view(&doc);
    view.Resize(1024, 1024);

    const int32_t kWriters = 4;
    const int32_t kRects = 2000;
    std::atomic<int32_t> running{kWriters};
    std::vector<std::thread> writers;
    for (int32_t w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int32_t i = 0; i < kRects; ++i)
                view.AddDirtyRect(TRect((i * 37 + w * 256) % 1000, (i * 53) % 1000, 20, 20));
            --running;
        });
    }
    int32_t drained = 0;
    TRect seen;
    for (;;) {
        const bool last = running == 0;
        {
            std::lock_guard<std::mutex> lock(view.GetViewMutex());
            CImageDirtyList& list = view.GetDirtyList();
            if (list.Count() != 0) {
                ++drained;
                seen.Include(list.GetBounds(view.GetViewImage()));
            }
            list.Clear();
        }
        if (last)
            break;
    }
    for (std::thread& t : writers)
        t.join();
    EXPECT_GT(drained, 0);
    EXPECT_EQ(0, seen.x);
    EXPECT_EQ(0, seen.y);
    EXPECT_EQ(0u, view.GetDirtyList().Count());
}

} // namespace
} // namespace vask
