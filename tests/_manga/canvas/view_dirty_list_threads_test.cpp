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

// A paint on another thread copies the display image under the view mutex
// while the view is resized: the display is replaced under the same mutex,
// so the paint sees the old image or the new one whole.
TEST(ViewDirtyListThreadsTest, AResizeReplacesTheDisplayUnderTheViewMutex)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.Clear(256, 256);
    CMangaView view(&doc);
    view.Resize(64, 64);
    std::atomic<bool> resizing{true};
    std::atomic<int32_t> paints{0};
    std::atomic<uint32_t> corner{0};
    std::thread painter([&] {
        while (resizing || paints == 0) {
            std::lock_guard<std::mutex> lock(view.GetViewMutex());
            const CImageView* display = view.GetDisplayImage();
            const int32_t w = display->GetWidth();
            const int32_t h = display->GetHeight();
            if (w > 0 && h > 0)
                corner = display->GetPixel(w - 1, h - 1).m_v;
            ++paints;
        }
    });
    for (int32_t i = 0; i < 200; ++i)
        view.Resize(64 + (i % 7) * 16, 64 + (i % 5) * 16);
    resizing = false;
    painter.join();
    EXPECT_GT(paints.load(), 0);
    EXPECT_EQ(view.GetDisplayImage()->GetWidth(), 64 + (199 % 7) * 16);
}

} // namespace
} // namespace vask
