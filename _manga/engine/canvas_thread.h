// The event thread of one canvas window: takes the window's pen input off the
// GUI thread. While threaded drawing is on and the current tool's stroke may
// run threaded, presses, moves and releases are queued and a worker feeds
// them one by one, in order, to the canvas controller; otherwise they reach
// the controller at once on the caller's thread. While events are queued
// (IsBusy) the controller, its edit context, view and document belong to the
// worker: every other caller keeps off, and the window's own direct calls
// (touch contacts, the double click, the contact resets) go through the queue.
//
// Each controller's edit context strokes with a pen stroke, brush engine and
// brush copy of its own, so the workers of two documents draw at once. The
// workers of two views of one document take turns (CDrawingTurns of the
// document holder): a worker joins its document's line when its first event
// is queued and leaves it when drained, and runs events only while first in
// line. While another view's worker is in line, this canvas queues every
// event (hover moves and direct calls too) instead of running it at once,
// so its press, undo or redo waits until that view's stroke has finished.
// A stroke the window's direct calls (touch contacts) run at once on the GUI
// thread holds the line too, from its press to its release.
//
// How each kind of caller keeps this rule, for every view of the document
// (CMangaCanvas::IsDrawing, CMangaDocHolder::IsAnyCanvasDrawing: a canvas
// whose events are queued, or whose stroke or press is under way on the GUI
// thread, holds the document):
// - menu commands, panel actions, option dialogs and the File commands ask
//   the menu gate or the window's isDocumentDrawing, which ask the holder
//   about every canvas of the document, and refuse while one draws;
// - the auto-save pass, the time-lapse capture and the recording and
//   network indicators skip the tick while any canvas of the document
//   draws, and try again at the next one;
// - a window's own GUI-thread work on its view and the document (layout,
//   whole updates, scroll-bar moves, its upkeep tick's pen-layer rendering,
//   the navigator) waits while the document is held
//   (CMangaCanvas::IsDocumentHeld: its own events queued or another view
//   drawing) and runs from the upkeep tick once it is free; the upkeep
//   tick's long-press check is queued (CheckLongPress) while its own events
//   are;
// - a press whose release will not reach the window (the main window lost
//   the activation, a modal window, a menu or another tab took the pointer,
//   the pen left, the window closes) is released through the queue where
//   its contact last was (ResetContacts), and the held keys are forgotten
//   through it (ResetKeys); a thread stopped with the press still down
//   releases it there itself;
// - the window's keys wait while the document is held; after a queued pen
//   event the window leaves the main window's refresh to the report when
//   the queue has drained, and the status line leaves out the edit
//   context's tool texts while events are queued;
// - the option bars' read-back and the brush-size panel, which change the
//   brush settings every canvas shares, wait while a stroke is drawn or
//   queued on any canvas window;
// - paints and the brush timer's repaints copy only the display image and
//   the dirty list, under the view mutex, which the worker's presents (a
//   reused frame from its scroll to its present) and a view resize take
//   too: a paint copies one whole frame;
// - a queued press carries a copy of the current brush, the colours, the
//   brush environment's tool options and the symmetry rulers taken on the
//   GUI thread, so the worker never reads the brush, the colours or the
//   options the panels and option bars change nor the rulers the option
//   bars change; the stroke, shape or fill the press begins draws with
//   them, and the view keeps the press's rulers for its guides, previews
//   and shapes.
//
// Outside a stroke a run of queued moves shrinks to its first and last; a
// hover move over an idle canvas runs at once. The worker starts at the first
// queued event, sleeps up to 5 ms when idle (woken by a new event) and is
// stopped and waited for by the destructor.
#pragma once

#include "_manga/brush/pen_sample.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vask {

class CDrawingTurns;
class CMangaCanvas;
struct TPressBrush;
struct TSymmetryRulers;

// Kinds of a queued event.
enum : int32_t {
    kCanvasPress = 0,
    kCanvasMove = 1,
    kCanvasRelease = 2,
    // The window's direct calls while the queue is busy.
    kCanvasDoubleClick = 3,
    kCanvasResetContacts = 4,
    kCanvasResetOnActivate = 5,
    // The upkeep tick's long-press check (CMangaCanvas::CheckLongPress).
    kCanvasLongPress = 6,
    // The edit context's held keys forgotten (CMangaEdit::ResetKeysAndMode).
    kCanvasResetKeys = 7,
};

struct TCanvasEvent {
    int32_t m_kind = kCanvasMove;
    // View pixels.
    double m_x = 0.0;
    double m_y = 0.0;
    TPenState m_pen;
    int32_t m_pointerId = -1;
    // Moves are queued with kind 3: the controller reads it at a press only.
    int32_t m_contactKind = 3;
    // A queued press: the current brush as the press found it, for the stroke it begins.
    std::shared_ptr<TPressBrush> m_brush;
    // The symmetry rulers as a queued event found them: a press's for its
    // view, else for a view that has none yet.
    std::shared_ptr<const TSymmetryRulers> m_symmetry;
};

// The process-wide engine settings' threaded-drawing switch (off at every start).
bool IsThreadedDrawingOn();

class VornelCanvasThread : public QThread {
public:
    // The most moves of a stroke in a row whose refresh waits for the next
    // one when they have queued up: about one display frame of a 1 kHz pen.
    static constexpr int32_t kMaxHeldMoves = 16;

    VornelCanvasThread();
    // Stops the worker and waits for it; a press left down is then released
    // where it last was (the stroke ends), and every queued event deleted.
    ~VornelCanvasThread() override;
    VornelCanvasThread(const VornelCanvasThread&) = delete;
    VornelCanvasThread& operator=(const VornelCanvasThread&) = delete;

    // The controller this thread feeds; it learns of the thread (SetEventThread).
    void SetCanvas(CMangaCanvas* canvas);
    // Called on the worker when it has caught up inside a stroke after running
    // events or drawing up to the resting pen, or has refreshed a run of moves
    // it fell behind on, so that the window can show the new ink at once
    // instead of at its next timer tick. Set before the first event.
    void SetCaughtUpHandler(std::function<void()> handler) { m_caughtUp = std::move(handler); }

    // ---- the window's pen input; 0 when queued, else the controller's flags ----
    uint32_t Press(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);
    uint32_t Move(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);
    uint32_t Release(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);
    // Appends an event, a press with the current brush as it is now; a hover
    // move over an idle canvas runs at once instead.
    void Enqueue(int32_t kind, double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);

    // ---- the window's direct calls: queued while busy, else at once ----
    uint32_t DirectPress(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);
    uint32_t DirectMove(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);
    uint32_t DirectRelease(double x, double y, const TPenState& pen, int32_t pointerId, int32_t contactKind);
    uint32_t DoubleClick();
    // A press still down is released where it last was (CMangaCanvas::ResetContacts).
    uint32_t ResetContacts();
    uint32_t ResetContactsOnActivate();
    // The keys' releases will not come (the window lost the keys).
    void ResetKeys();
    // The long-press check, in turn with the queued pen events: its flags
    // join the update flags of the queue.
    uint32_t CheckLongPress();

    // Threaded drawing on and the threaded decision taken, or events still queued.
    bool IsThreaded() const;
    // Takes the decision again from the current tool while nothing is queued
    // (or threaded drawing is off), so a stroke never changes mode half way.
    void UpdateThreadedDecision();
    bool GetThreadedDecision() const { return m_threadedDecision; }
    // Events are queued (run but not yet drained ones too).
    bool IsBusy() const;
    // Events are queued behind another view's worker in the document's line.
    bool IsWaitingForTurn() const;

    // ---- polling by the window's brush timer ----
    int32_t GetReadIndex() const;
    int32_t GetQueueSize() const;
    uint32_t GetUpdateFlags() const { return m_updateFlags.load(); }
    bool IsStrokingNow() const { return m_strokingNow.load(); }
    bool IsDrained() const { return m_drained.load(); }
    void SetDrained(bool on) { m_drained.store(on); }

protected:
    // The worker loop.
    void run() override;

private:
    // Runs the event at the read index, then drains the queue when all has run.
    void ProcessEvents();
    // Inside a stroke, a move with another of the pen's moves queued behind
    // it draws without refreshing the caches and the view, up to a frame's
    // worth in a row (CMangaTools::SetDrawHeld): a worker that fell behind
    // shows its backlog in one refresh and catches up, instead of paying a
    // refresh for every move. The ink is that of one move at a time.
    void HoldDrawWhileMovesQueue(const TCanvasEvent& event);
    void Dispatch(const TCanvasEvent& event);
    // Outside a stroke: skips to the last of a run of queued moves.
    void SkipQueuedMoves();
    // Queued while busy, else runs at once on the caller's thread.
    uint32_t RunOrQueue(int32_t kind, double x, double y, const TPenState& pen, int32_t pointerId,
                        int32_t contactKind);
    uint32_t RunNow(const TCanvasEvent& event);
    // After a direct call ran at once with nothing queued: a press it left
    // down holds the document's line like queued events, until
    // the direct call that ends it.
    void HoldTurnWhileDrawing();
    // A press takes the current brush as it is now (GUI thread), whether a
    // pointer press or a direct call queued; every event the symmetry rulers.
    void Append(TCanvasEvent event);
    void StartWorker();
    // The line of the canvas's document; null without a document.
    CDrawingTurns* GetTurns() const;
    // Another view's worker draws on the document or waits to.
    bool IsDocumentTaken() const;

    CMangaCanvas* m_canvas = nullptr; // not owned
    std::function<void()> m_caughtUp;
    // Events ran since the worker last caught up (the worker's own).
    bool m_ranEvents = false;
    // Moves in a row whose draw was held (the worker's own).
    int32_t m_heldMoves = 0;
    bool m_notStarted = true;
    std::atomic<bool> m_drained{false};
    std::atomic<uint32_t> m_updateFlags{0};
    std::atomic<bool> m_strokingNow{false};
    bool m_threadedDecision = true;
    // Guards the queue, the read index and the stop flag. A standard mutex,
    // so that the thread sanitizer sees the hand-over.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<TCanvasEvent*> m_queue;
    int32_t m_readIndex = 0;
    bool m_stop = false;
};

} // namespace vask
