// test-labels: threads
#include "_manga/tool/key_query.h"

#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vask {
namespace {

// The GUI thread presses and releases keys while the canvas thread asks the
// key queries and the key mode on every pointer event: each answer is one
// of the sets that were held, never a torn one.
TEST(KeyQueryThreadsTest, KeyEventsWhileTheCanvasThreadAsks)
{
    TStrokeCanvas c(4);
    CMangaEdit* edit = c.Edit();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread canvas([&] {
        const CKeyQuery* keys = edit->GetKeyQuery();
        while (!done.load()) {
            const uint32_t mode = edit->GetKeyMode();
            if (mode != 0 && mode != 1 && mode != 6)
                ++torn;
            keys->IsSpaceCtrl();
            keys->IsCtrl(c.ToolState());
            keys->IsSelectionModifierOnly(c.ToolState());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        edit->KeyDown(kKeySpace);
        edit->KeyDown(kKeyCtrl);
        edit->KeyUp(kKeyCtrl);
        edit->KeyUp(kKeySpace);
    }
    done.store(true);
    canvas.join();
    EXPECT_EQ(0, torn.load());
    EXPECT_TRUE(edit->IsNoKeyHeld());
}

} // namespace
} // namespace vask
