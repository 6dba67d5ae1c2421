// The shared steps of an edit operation that a scope keeps: the busy guard
// against re-entry and the wait cursor. Each is released on every way out.
#pragma once

#include "_manga/core/wait_cursor.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

// Takes the edit context's busy flag when it is free; IsHeld tells whether
// this scope got it (an operation that did not returns at once, with no
// record and no change).
class CEditBusyGuard {
public:
    explicit CEditBusyGuard(CMangaEdit* edit) : m_edit(edit), m_held(edit->TryBeginBusy()) {}
    ~CEditBusyGuard()
    {
        if (m_held)
            m_edit->SetBusy(false);
    }
    CEditBusyGuard(const CEditBusyGuard&) = delete;
    CEditBusyGuard& operator=(const CEditBusyGuard&) = delete;
    bool IsHeld() const { return m_held; }

private:
    CMangaEdit* m_edit;
    bool m_held;
};

// The wait cursor for the scope's duration; the cursor shown before comes back.
class CWaitCursorScope {
public:
    CWaitCursorScope() : m_previous(BeginWaitCursor()) {}
    ~CWaitCursorScope() { EndWaitCursor(m_previous); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    TCursorHandle m_previous;
};

} // namespace vask
