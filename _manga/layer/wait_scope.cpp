/*
 * Keeps the state of the current wait in one static record, which also holds the installed hooks.
 * BeginWait fills in the cursor and modifier keys, and EndWait uses the kept cursor, so the two
 * must be called in pairs; a second BeginWait before EndWait would overwrite it.
 */
#include "_manga/layer/wait_scope.h"

#include "_manga/core/key_state.h"
#include "_manga/core/wait_cursor.h"

namespace vask {

namespace {

const int kVkShift = 16;
const int kVkControl = 17;

struct TWaitScope {
    TCursorHandle m_keptCursor = NO_CURSOR_CHANGE;
    bool m_shift = false;
    bool m_ctrl = false;
    TBeginWaitHook m_beginHook = nullptr;
    TEndWaitHook m_endHook = nullptr;
    TNotifyWaitHook m_notifyHook = nullptr;
    TProgressFunc m_progress = nullptr;
};

// Touched on the GUI thread only.
TWaitScope s_scope;

} // namespace

void BeginWait(int32_t flag)
{
    s_scope.m_keptCursor = BeginWaitCursor();
    // Sampled before the hook runs, so the hook can already ask GetWaitModifiers. EndWait leaves
    // both values standing until the next BeginWait.
    s_scope.m_shift = IsKeyDown(kVkShift);
    s_scope.m_ctrl = IsKeyDown(kVkControl);
    if (s_scope.m_beginHook != nullptr)
        s_scope.m_beginHook(flag);
}

void EndWait(CMangaLayer* layer)
{
    // The end hook runs before the cursor is restored.
    if (s_scope.m_endHook != nullptr)
        s_scope.m_endHook(layer);
    EndWaitCursor(s_scope.m_keptCursor);
    s_scope.m_keptCursor = NO_CURSOR_CHANGE;
}

void NotifyWait()
{
    if (s_scope.m_notifyHook != nullptr)
        s_scope.m_notifyHook();
}

TProgressFunc GetProgressCallback()
{
    return s_scope.m_progress;
}

void GetWaitModifiers(bool& shift, bool& ctrl)
{
    shift = s_scope.m_shift;
    ctrl = s_scope.m_ctrl;
}

void SetBeginWaitHook(TBeginWaitHook hook)
{
    s_scope.m_beginHook = hook;
}

void SetEndWaitHook(TEndWaitHook hook)
{
    s_scope.m_endHook = hook;
}

void SetNotifyWaitHook(TNotifyWaitHook hook)
{
    s_scope.m_notifyHook = hook;
}

void SetProgressCallback(TProgressFunc callback)
{
    s_scope.m_progress = callback;
}

} // namespace vask
