/*
 * Feeds pen input to a canvas, either at once on the calling thread or through a queue that a
 * worker thread runs. Input is queued when earlier events are still held or another view has a
 * place in the document's line, so it runs in the order it came. Events that have run stay queued
 * until the pen is up and the rest are read, so a non-empty queue also marks a stroke in progress.
 * m_mutex guards the queue, the read index and the stop flag, and is released while an event runs.
 * Queued calls return 0; their update flags gather in m_updateFlags.
 */
#include "_manga/engine/canvas_thread.h"

#include "_manga/core/time_slice.h"
#include "_manga/engine/drawing_turns.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/tool/manga_edit.h"

#include <chrono>

namespace vask {

namespace {

// How long an idle worker waits for a new event.
const std::chrono::milliseconds kIdleWait(5);
// The worker's turns on a busy processor: a pen event's work takes about a
// fifth of this, so a woken worker draws it ahead of longer-running work.
const uint32_t kWorkerSliceUs = 1000;

// Leaves the symmetry rulers unset. Append fills them in for a queued event, while an event that
// RunOrQueue runs at once goes without.
TCanvasEvent MakeEvent(int32_t kind, double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind)
{
    TCanvasEvent event;
    event.m_kind = kind;
    event.m_x = x;
    event.m_y = y;
    event.m_pen = pen;
    event.m_pointerId = pointerId;
    event.m_contactKind = contactKind;
    return event;
}

} // namespace

bool IsThreadedDrawingOn()
{
    return GetMangaEngine()->GetSettings()->m_eventThread != 0;
}

VornelCanvasThread::VornelCanvasThread() : QThread(nullptr) {}

VornelCanvasThread::~VornelCanvasThread()
{
    {
        // Setting the flag under the mutex keeps it from slipping in between the worker's test of
        // it and the start of its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Once this returns the worker has ended, so the canvas can be used from this thread. Events
    // the worker had not reached are deleted below without being run.
    wait();
    // The view goes away with its pen down: the stroke ends where the pen
    // last was, while this thread still has the document's turn.
    if (m_canvas != nullptr && m_canvas->GetEdit() != nullptr && m_canvas->IsMouseDown())
        m_canvas->ResetContacts();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (GetTurns() != nullptr)
        GetTurns()->Leave(this);
    for (TCanvasEvent* event : m_queue)
        delete event;
    m_queue.clear();
    if (m_canvas != nullptr)
        m_canvas->SetEventThread(nullptr);
}

// The canvas points back at this thread, so the old canvas is unhooked before the new one is
// hooked up; null only unhooks. The canvas is not owned: the destructor clears its back pointer
// and does not delete it.
void VornelCanvasThread::SetCanvas(CMangaCanvas* canvas)
{
    if (m_canvas != nullptr)
        m_canvas->SetEventThread(nullptr);
    m_canvas = canvas;
    if (canvas != nullptr)
        canvas->SetEventThread(this);
}

// ---- pen input ----

uint32_t VornelCanvasThread::Press(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind)
{
    // Among the pen calls only a press refreshes the decision, so the moves and the release that
    // follow go by the one made here.
    UpdateThreadedDecision();
    if (!IsThreaded()) {
        // A press that is not queued first drops the brush and rulers set for an earlier queued
        // press, so PenDown does not run with them.
        m_canvas->GetEdit()->SetPressBrush(nullptr);
        m_canvas->GetView()->SetPressSymmetry(nullptr);
        return m_canvas->PenDown(x, y, pen, pointerId, contactKind);
    }
    Enqueue(kCanvasPress, x, y, pen, pointerId, contactKind);
    return 0;
}

uint32_t VornelCanvasThread::Move(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind)
{
    if (!IsThreaded())
        return m_canvas->PenMove(x, y, pen, pointerId, contactKind);
    Enqueue(kCanvasMove, x, y, pen, pointerId, kContactMouse);
    return 0;
}

uint32_t VornelCanvasThread::Release(double x, double y, const TPenState& pen, int32_t pointerId,
                                     int32_t contactKind)
{
    if (!IsThreaded())
        return m_canvas->PenUp(x, y, pen, pointerId, contactKind);
    Enqueue(kCanvasRelease, x, y, pen, pointerId, contactKind);
    return 0;
}

void VornelCanvasThread::Enqueue(int32_t kind, double x, double y, const TPenState& pen, int32_t pointerId,
                                 int32_t contactKind)
{
    StartWorker();
    // A hover move with nothing ahead of it skips the queue and runs on the calling thread. IsBusy
    // is tested first because, while events are queued, the worker may be changing the state that
    // IsMouseDown reads.
    if (kind == kCanvasMove && !IsBusy() && !m_canvas->IsMouseDown() && !IsDocumentTaken()) {
        m_canvas->PenMove(x, y, pen, pointerId, contactKind);
        return;
    }
    Append(MakeEvent(kind, x, y, pen, pointerId, contactKind));
}

void VornelCanvasThread::Append(TCanvasEvent event)
{
    if (event.m_kind == kCanvasPress)
        event.m_brush = m_canvas->GetEdit()->TakePressBrush();
    // The rulers are copied when the event is queued, so it keeps them as they were even if they
    // change before the worker gets to it.
    event.m_symmetry = std::make_shared<const TSymmetryRulers>(GetSymmetryRulers());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Joining happens under the same mutex as the first push. ProcessEvents clears the queue
        // and leaves the line under that mutex too, so its Leave cannot fall between this Join and
        // the push and strand an event without a place in line.
        if (m_queue.empty() && GetTurns() != nullptr)
            GetTurns()->Join(this);
        m_queue.push_back(new TCanvasEvent(event));
    }
    m_wake.notify_one();
}

CDrawingTurns* VornelCanvasThread::GetTurns() const
{
    CMangaDocHolder* holder = m_canvas != nullptr ? m_canvas->GetHolder() : nullptr;
    return holder != nullptr ? &holder->GetDrawingTurns() : nullptr;
}

bool VornelCanvasThread::IsDocumentTaken() const
{
    const CDrawingTurns* turns = GetTurns();
    return turns != nullptr && turns->HasOthers(this);
}

// The thread starts with the first call that needs it, so a canvas whose input runs directly gets
// no worker.
void VornelCanvasThread::StartWorker()
{
    if (!m_notStarted)
        return;
    m_notStarted = false;
    start(QThread::InheritPriority);
}

// ---- direct calls ----

uint32_t VornelCanvasThread::RunOrQueue(int32_t kind, double x, double y, const TPenState& pen, int32_t pointerId,
                                        int32_t contactKind)
{
    const TCanvasEvent event = MakeEvent(kind, x, y, pen, pointerId, contactKind);
    // With nothing ahead of it the event runs here and the caller gets its real flags. On the
    // other path 0 means only that the event was queued, not that there is nothing to update.
    if (!IsBusy() && !IsDocumentTaken()) {
        const uint32_t flags = RunNow(event);
        HoldTurnWhileDrawing();
        return flags;
    }
    StartWorker();
    Append(event);
    return 0;
}

// Keeps the document's line in step after a direct call: with the pen down this view joins, so
// that others wait, and with the pen up it leaves. When events are queued nothing is done, because
// ProcessEvents leaves once they have drained.
void VornelCanvasThread::HoldTurnWhileDrawing()
{
    CDrawingTurns* turns = GetTurns();
    if (turns == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_queue.empty())
        return;
    // As a drained queue leaves the line once the press is up.
    if (m_canvas->IsMouseDown())
        turns->Join(this);
    else
        turns->Leave(this);
}

uint32_t VornelCanvasThread::DirectPress(double x, double y, const TPenState& pen, int32_t pointerId,
                                         int32_t contactKind)
{
    return RunOrQueue(kCanvasPress, x, y, pen, pointerId, contactKind);
}

uint32_t VornelCanvasThread::DirectMove(double x, double y, const TPenState& pen, int32_t pointerId,
                                        int32_t contactKind)
{
    return RunOrQueue(kCanvasMove, x, y, pen, pointerId, contactKind);
}

uint32_t VornelCanvasThread::DirectRelease(double x, double y, const TPenState& pen, int32_t pointerId,
                                           int32_t contactKind)
{
    return RunOrQueue(kCanvasRelease, x, y, pen, pointerId, contactKind);
}

uint32_t VornelCanvasThread::DoubleClick()
{
    return RunOrQueue(kCanvasDoubleClick, 0.0, 0.0, TPenState(), -1, kContactMouse);
}

uint32_t VornelCanvasThread::ResetContacts()
{
    return RunOrQueue(kCanvasResetContacts, 0.0, 0.0, TPenState(), -1, kContactMouse);
}

uint32_t VornelCanvasThread::ResetContactsOnActivate()
{
    return RunOrQueue(kCanvasResetOnActivate, 0.0, 0.0, TPenState(), -1, kContactMouse);
}

void VornelCanvasThread::ResetKeys()
{
    RunOrQueue(kCanvasResetKeys, 0.0, 0.0, TPenState(), -1, kContactMouse);
}

uint32_t VornelCanvasThread::RunNow(const TCanvasEvent& event)
{
    // Events queued with no press before them (behind another view's
    // stroke) take the rulers of the first of them.
    if (event.m_kind != kCanvasPress && event.m_symmetry != nullptr && !m_canvas->GetView()->HasPressSymmetry())
        m_canvas->GetView()->SetPressSymmetry(event.m_symmetry);
    switch (event.m_kind) {
    case kCanvasPress:
        // The brush and rulers are set before PenDown so that they are in place when the stroke
        // begins.
        m_canvas->GetEdit()->SetPressBrush(event.m_brush);
        m_canvas->GetView()->SetPressSymmetry(event.m_symmetry);
        return m_canvas->PenDown(event.m_x, event.m_y, event.m_pen, event.m_pointerId, event.m_contactKind);
    case kCanvasMove:
        return m_canvas->PenMove(event.m_x, event.m_y, event.m_pen, event.m_pointerId, event.m_contactKind);
    case kCanvasRelease:
        return m_canvas->PenUp(event.m_x, event.m_y, event.m_pen, event.m_pointerId, event.m_contactKind);
    case kCanvasDoubleClick:
        return m_canvas->DoubleClick();
    case kCanvasResetContacts:
        return m_canvas->ResetContacts();
    case kCanvasResetOnActivate:
        return m_canvas->ResetContactsOnActivate();
    case kCanvasLongPress:
        return m_canvas->CheckLongPress();
    case kCanvasResetKeys:
        m_canvas->GetEdit()->ResetKeysAndMode();
        return 0;
    default:
        return 0;
    }
}

uint32_t VornelCanvasThread::CheckLongPress()
{
    return RunOrQueue(kCanvasLongPress, 0.0, 0.0, TPenState(), -1, kContactMouse);
}

// ---- decision and state ----

bool VornelCanvasThread::IsThreaded() const
{
    // Held events or another view in line force the queue even with the setting off, since a
    // direct call would overtake what is waiting.
    return (IsThreadedDrawingOn() && m_threadedDecision) || IsBusy() || IsDocumentTaken();
}

void VornelCanvasThread::UpdateThreadedDecision()
{
    // With the setting on, a busy queue keeps the earlier decision, so a press that arrives behind
    // other events does not change route, and the tools are not asked while the worker may be
    // using them.
    if (!IsThreadedDrawingOn() || !IsBusy())
        m_threadedDecision = m_canvas->GetEdit()->GetTools()->MayRunThreaded();
}

bool VornelCanvasThread::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_queue.empty();
}

bool VornelCanvasThread::IsWaitingForTurn() const
{
    const CDrawingTurns* turns = GetTurns();
    return turns != nullptr && turns->IsWaiting(this);
}

int32_t VornelCanvasThread::GetReadIndex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readIndex;
}

// Counts events that have already run, so the backlog is this less GetReadIndex: 8 events with a
// read index of 5 leave 3. The two calls lock separately, and the worker may move on between them.
int32_t VornelCanvasThread::GetQueueSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int32_t>(m_queue.size());
}

// ---- the worker ----

void VornelCanvasThread::run()
{
    AskShortTimeSlice(kWorkerSliceUs);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Each pass meets one of three cases: an unread event, a stroke whose events are read while
    // the pen is still down, or an empty queue. The mutex is held for these tests and let go for
    // drawing and for the wait for a turn.
    while (!m_stop) {
        if (m_readIndex < static_cast<int32_t>(m_queue.size())) {
            lock.unlock();
            // Another view of the document may be drawing: its stroke first.
            CDrawingTurns* turns = GetTurns();
            // Without the turn the event stays unread and the loop comes round again, which also
            // gives m_stop another look.
            if (turns == nullptr || turns->WaitForTurn(this, kIdleWait))
                ProcessEvents();
            lock.lock();
        } else if (!m_queue.empty()) {
            // Caught up inside a stroke: it is drawn up to the pen before
            // the worker waits for the pen's next sample.
            lock.unlock();
            const bool drew = m_canvas->DrawToRestingPen();
            if ((drew || m_ranEvents) && m_caughtUp)
                m_caughtUp();
            m_ranEvents = false;
            lock.lock();
            // An event or a stop may have come while the mutex was released, when its notify found
            // nobody waiting. Testing again skips the wait in that case, so the event is not held
            // up.
            if (m_readIndex == static_cast<int32_t>(m_queue.size()) && !m_stop)
                m_wake.wait_for(lock, kIdleWait);
        } else {
            m_wake.wait_for(lock, kIdleWait);
        }
    }
}

void VornelCanvasThread::ProcessEvents()
{
    const TCanvasEvent* event = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The pointer stays good after the unlock: queueing adds another pointer and does not move
        // this event, and while the worker runs, events are deleted only further down in this
        // method.
        event = m_queue[static_cast<size_t>(m_readIndex)];
    }
    const bool afterHeldMoves = m_heldMoves > 0;
    HoldDrawWhileMovesQueue(*event);
    try {
        Dispatch(*event);
    } catch (...) {
        // A failing event counts as run; the next one goes on.
    }
    // A throwing event reaches this line as well, so a hold does not outlast the event it was set
    // for.
    m_canvas->GetEdit()->GetTools()->SetDrawHeld(false);
    // A worker that fell behind shows each run of moves once it is drawn,
    // not only once it has caught up.
    if (afterHeldMoves && m_heldMoves == 0 && m_caughtUp)
        m_caughtUp();
    m_strokingNow.store(m_canvas->IsStroking());
    m_ranEvents = true;
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_readIndex;
        // With the pen down the run events are kept even when all are read, so IsBusy stays true,
        // the stroke's later input still queues and the document's turn is kept.
        if (!m_canvas->IsMouseDown() && m_readIndex == static_cast<int32_t>(m_queue.size())) {
            for (TCanvasEvent* queued : m_queue)
                delete queued;
            m_queue.clear();
            m_readIndex = 0;
            drained = true;
            // A press that began no stroke leaves no brush for a later one.
            m_canvas->GetEdit()->SetPressBrush(nullptr);
            if (GetTurns() != nullptr)
                GetTurns()->Leave(this);
        }
    }
    if (drained)
        m_drained.store(true);
}

// Holds the drawing of a move while the next queued event is a move of the same pointer. With
// moves A, B and C queued in a stroke and a limit above two, A and B are held and m_heldMoves goes
// to 1 and 2; C has no successor, so it draws and the count returns to 0. The limit makes a long
// run draw now and then.
void VornelCanvasThread::HoldDrawWhileMovesQueue(const TCanvasEvent& event)
{
    bool hold = false;
    if (event.m_kind == kCanvasMove && m_canvas->IsStroking() && m_heldMoves < kMaxHeldMoves) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t next = static_cast<size_t>(m_readIndex) + 1;
        hold = next < m_queue.size() && m_queue[next]->m_kind == kCanvasMove &&
               m_queue[next]->m_pointerId == event.m_pointerId;
    }
    m_heldMoves = hold ? m_heldMoves + 1 : 0;
    m_canvas->GetEdit()->GetTools()->SetDrawHeld(hold);
}

void VornelCanvasThread::Dispatch(const TCanvasEvent& event)
{
    // Flags add up over the events of a stroke and are cleared when the next press is dispatched.
    if (event.m_kind == kCanvasPress)
        m_updateFlags.store(0);
    if (event.m_kind == kCanvasMove && !m_canvas->IsStroking())
        SkipQueuedMoves();
    m_updateFlags.fetch_or(RunNow(event));
}

void VornelCanvasThread::SkipQueuedMoves()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t first = m_readIndex;
    int32_t last = first;
    while (last + 1 < static_cast<int32_t>(m_queue.size()) &&
           m_queue[static_cast<size_t>(last + 1)]->m_kind == kCanvasMove)
        ++last;
    // Stops one short because ProcessEvents adds one after this event has run. With moves at 4 to
    // 7 and 4 being run, the index becomes 6 and then 7: moves 5 and 6 are skipped and the newest
    // still runs. With just 4 and 5 the index stays at 4 and nothing is skipped.
    if (last > first)
        m_readIndex = last - 1;
}

} // namespace vask
