// The line of the canvas threads that draw on one document (its views in
// several windows): a thread joins when events are first queued on it and
// leaves once it has drained them, and only the first in line runs events.
// So two views never write the document at once: a press, an undo or a
// redo queued on one view waits until every view queued before it has
// finished its stroke, and strokes follow the order of their first events.
// Joins come from the GUI thread (where events are queued), leaves from the
// canvas threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vask {

class CDrawingTurns {
public:
    CDrawingTurns() = default;
    CDrawingTurns(const CDrawingTurns&) = delete;
    CDrawingTurns& operator=(const CDrawingTurns&) = delete;

    // Puts the owner at the end of the line, unless it is in line already.
    void Join(const void* owner);
    // Takes the owner out of the line and wakes the waiting ones.
    void Leave(const void* owner);
    // Another owner is in line (drawing, or waiting to).
    bool HasOthers(const void* owner) const;
    // The owner is in line behind another.
    bool IsWaiting(const void* owner) const;
    // Waits up to the timeout for the owner to be first in line; true when it is.
    bool WaitForTurn(const void* owner, std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<const void*> m_line;
};

} // namespace vask
