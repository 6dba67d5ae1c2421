/*
 * Checks that the wait calls do nothing without hooks, reach the installed ones with their
 * arguments, and go quiet again once the hooks are removed.
 */
#include "_manga/layer/wait_scope.h"

#include "_manga/layer/manga_layer.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

struct THookLog {
    int32_t m_beginFlag = -1;
    CMangaLayer* m_endLayer = nullptr;
    int m_ends = 0;
    int m_notifies = 0;
};

// Static, so the hook lambdas can write to it without a capture.
THookLog s_log;

bool Progress(TProgressInfo)
{
    return true;
}

TEST(WaitScopeTest, HooksRunOnlyWhileInstalled)
{
    s_log = THookLog();
    BeginWait(1);
    EndWait(nullptr);
    NotifyWait();
    EXPECT_EQ(nullptr, GetProgressCallback());
    // Both start as true to show that the call really writes false.
    bool shift = true;
    bool ctrl = true;
    GetWaitModifiers(shift, ctrl);
    EXPECT_FALSE(shift);
    EXPECT_FALSE(ctrl);

    SetBeginWaitHook([](int32_t flag) { s_log.m_beginFlag = flag; });
    SetEndWaitHook([](CMangaLayer* layer) {
        s_log.m_endLayer = layer;
        ++s_log.m_ends;
    });
    SetNotifyWaitHook([] { ++s_log.m_notifies; });
    SetProgressCallback(Progress);
    CMangaLayer layer;
    BeginWait(1);
    EXPECT_EQ(1, s_log.m_beginFlag);
    NotifyWait();
    NotifyWait();
    EndWait(&layer);
    EXPECT_EQ(&layer, s_log.m_endLayer);
    EXPECT_EQ(1, s_log.m_ends);
    EXPECT_EQ(2, s_log.m_notifies);
    EXPECT_EQ(&Progress, GetProgressCallback());

    // The hooks outlive this test, so later tests in the same program would otherwise still
    // trigger them.
    SetBeginWaitHook(nullptr);
    SetEndWaitHook(nullptr);
    SetNotifyWaitHook(nullptr);
    SetProgressCallback(nullptr);
    BeginWait(0);
    EndWait(&layer);
    EXPECT_EQ(1, s_log.m_beginFlag);
    EXPECT_EQ(1, s_log.m_ends);
    EXPECT_EQ(nullptr, GetProgressCallback());
}

} // namespace
} // namespace vask
