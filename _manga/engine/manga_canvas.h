// The core object behind one canvas window: the engine, the document holder
// shared by every view of the document, a view and an edit context of its
// own. Every pointer press, move and release of the window reaches it in view
// pixels with a pen state, a pointer id and a contact kind; it keeps the
// contacts that are down, refuses the presses that must not act, hands a
// single contact to the edit context and two or more to the touch gestures
// (zoom, rotation and pan of the view), and returns the update flags of what
// changed. Around that: undo and redo, the filter tool mode, wheel zoom, the
// selection outline's refresh, the repaint of the window from the view's
// dirty list and the cached snapshot of the merged document.
//
// One thread drives a controller at a time (the GUI thread, or the canvas
// event thread while it has queued events); it takes no lock of its own. The
// repaint and snapshot members run on the GUI thread. The controller is
// listed in its document holder while it lives, so that IsDrawing can be
// asked of every view of the document.
#pragma once

#include "_manga/brush/pen_sample.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"

#include <atomic>
#include <cstdint>
#include <vector>

class QPaintEvent;
class QPainter;
class QWidget;

namespace vask {

class CMangaDoc;
class CMangaDocHolder;
class CMangaEdit;
class CMangaEngine;
class CMangaView;
class VornelCanvasThread;

// Contact kinds of a press.
enum : int32_t { kContactTouch = 0, kContactPen = 1, kContactMouse = 3, kContactRight = 5 };

// One contact that is down.
struct TCanvasContact {
    // Current position (view pixels) and pressure.
    double m_x = 0.0;
    double m_y = 0.0;
    double m_pressure = 0.0;
    // At the press; reset to the current values when a gesture starts.
    double m_startX = 0.0;
    double m_startY = 0.0;
    double m_startPressure = 0.0;
    // The document point of the current position, as the view mapped it then.
    double m_docX = 0.0;
    double m_docY = 0.0;
    // Milliseconds of the last press or move.
    uint32_t m_time = 0;
    // -1 for the mouse, the tablet path and double clicks.
    int32_t m_pointerId = -1;
    int32_t m_kind = kContactMouse;
};

class CMangaCanvas {
public:
    // The millisecond clock of contact times (GetTimeMs unless replaced).
    typedef uint32_t (*TClock)();

    // Mouse presses within this many milliseconds of a touch or pen release are refused.
    static constexpr uint32_t kPenGuardMs = 500;
    // Contact groups released within this many milliseconds of their first press are taps.
    static constexpr uint32_t kTapMs = 200;

    // A new document in the engine's first free slot. Without a free slot
    // the canvas holds no document, view or edit context.
    explicit CMangaCanvas(CMangaEngine* engine);
    // A second view of an open document (one more reference of its holder).
    CMangaCanvas(CMangaEngine* engine, CMangaDocHolder* holder);
    // Returns the holder reference, then deletes the edit context and the view.
    ~CMangaCanvas();
    CMangaCanvas(const CMangaCanvas&) = delete;
    CMangaCanvas& operator=(const CMangaCanvas&) = delete;

    CMangaEngine* GetEngine() const { return m_engine; }
    CMangaDocHolder* GetHolder() const { return m_holder; }
    CMangaEdit* GetEdit() const { return m_edit; }
    CMangaView* GetView() const { return m_view; }
    CMangaDoc* GetDoc() const;
    int32_t GetCanvasId() const { return m_canvasId; }
    void SetClock(TClock clock) { m_clock = clock; }

    // ---- pointer input (view pixels); each returns update flags ----
    uint32_t PenDown(double x, double y, const TPenState& pen, int32_t pointerId, int32_t kind);
    // The kind is read at the press only.
    uint32_t PenMove(double x, double y, const TPenState& pen, int32_t pointerId, int32_t kind);
    uint32_t PenUp(double x, double y, const TPenState& pen, int32_t pointerId, int32_t kind);
    // Button type the edit context gets for the contact: 1 for kinds 1 and
    // 3, 2 for kind 5, for touch (and an unknown id) the single-touch-paint
    // flag (1 on, 0 no button).
    int32_t GetButtonType(int32_t pointerId) const;
    void RemoveContact(int32_t pointerId);

    // ---- undo and redo ----
    // Steps the free transform back while one runs, else the undo stack.
    uint32_t UndoCommand();
    uint32_t Undo() { return UndoCommand(); }
    uint32_t Redo();
    // Whether the last undo or redo of the stack (a command's, a tap's, or
    // the one that takes back a stroke cut short by touch) could not be
    // applied for want of memory: it changed nothing, document and history
    // alike, and the user is to be told. Asking clears it, so each failure
    // is told once, whichever path ran the step.
    bool TakeStepFailed() { return m_stepFailed.exchange(false); }
    bool CanUndo() const;
    bool CanRedo() const;

    // ---- commands and queries ----
    // Tool mode 1 and the filter preview of the current layer.
    void BeginToolMode();
    // One layer of the kind (4 for the short form); dpi 0 or less is 600.
    void ResetDocument(int32_t width, int32_t height, int32_t kind, int32_t dpi);
    void ResetDocument(int32_t width, int32_t height, int32_t dpi) { ResetDocument(width, height, 4, dpi); }
    uint32_t CommitFloating(bool commitLiquify);
    void ReleaseCaches();
    void ResizeView(int32_t width, int32_t height);
    // For a press whose release will not come (the window lost it, a touch
    // was cancelled, the view closes): a single contact still pressed is
    // released where it last was, so that its stroke ends as a finished
    // stroke of its own, and no tap is counted (with no contact, a stroke
    // the tablet feeds ends at its last sample); then every contact, the press
    // count and the tool input's press are forgotten and a gesture is
    // brought to rest. The release's update flags.
    uint32_t ResetContacts();
    // ResetContacts while the tablet pen is in proximity.
    uint32_t ResetContactsOnActivate();
    // The edit context's tick, while the document is not held
    // (IsDocumentHeld). While pen events are queued, only the long press is
    // checked, queued on the event thread (its flags reach the window with
    // the queue's); while another view draws, nothing.
    uint32_t TimerTick(bool& first, bool& second);
    // The edit context's long-press check (on the thread that drives it).
    uint32_t CheckLongPress();
    // Redraws the selection outline with the next dash phase when nothing
    // else is going on (emptying the overlay segment points first); 1 when
    // it was drawn, else 0.
    uint32_t RefreshSelectionOutline();
    // Adds the brush outline at the pointer's resting position (the tool
    // input's last view point) to the process-wide outline list while the
    // pointer is inside the view and the tool shows a brush outline; true
    // when the window must be repainted: the outline moved, resized, came
    // or went since the last call.
    bool UpdateIdleOutline();
    // The brush outline's diameter in view pixels: the current brush's size
    // at the view's zoom, rounded to an odd number; 0 without a brush.
    int32_t GetBrushOutlineDiameter() const;
    // Clicks the first visible canvas button under the view point when it
    // has an action and is enabled; true when it was clicked.
    bool HitOverlayButton(int32_t x, int32_t y);
    uint32_t DoubleClick();
    // A wheel delta (120 per notch, inversion already applied).
    uint32_t Wheel(int32_t delta);
    void UpdateView();
    void UpdateViewAll();
    bool IsTransforming() const;
    bool CanTransform() const;
    bool IsStroking() const;
    bool IsMouseDown() const;
    // The event thread feeding this controller (set by its SetCanvas; the
    // thread goes before the controller), else null.
    void SetEventThread(VornelCanvasThread* thread) { m_eventThread = thread; }
    VornelCanvasThread* GetEventThread() const { return m_eventThread; }
    // Pen events are queued on the event thread.
    bool HasQueuedEvents() const;
    // Pen input is under way on this canvas (GUI thread): pen events queued
    // on its event thread (asked first: meanwhile everything else belongs to
    // the worker), a stroke drawn, a press held or the edit context busy.
    bool IsDrawing() const;
    // The GUI thread must keep off the document and this view now: events
    // of this canvas are queued, or another canvas of the document draws.
    bool IsDocumentHeld() const;
    // GUI thread, when the symmetry rulers may have changed or a queue has
    // drained: unless the document is held, a symmetry centre or axis
    // placed on the view becomes the current rulers' and the view follows
    // the current rulers again, unless a press or polyline is under way,
    // which keep the rulers they were pressed with.
    void FollowCurrentSymmetry();
    // The stroke under way drawn up to the resting pen (on the thread that
    // draws it); true when the view has something new to show.
    bool DrawToRestingPen();
    int32_t GetContactCount() const { return static_cast<int32_t>(m_contacts.size()); }
    bool HasMultiContact() const { return m_contacts.size() >= 2; }
    const TCanvasContact* FindContact(int32_t pointerId) const;
    int32_t GetPressCount() const { return m_pressCount; }
    int32_t GetCancelledStrokeCount() const { return m_cancelledStrokes; }
    int32_t GetIgnoredMouseCount() const { return m_ignoredMouse; }
    int32_t GetWheelAccumulator() const { return m_wheelAccumulator; }

    // ---- touch gestures (view pixels, radians) ----
    bool IsGestureActive() const { return m_gestureActive; }
    double GetGestureScale() const { return m_gestureScale; }
    double GetGestureRotation() const { return m_gestureRotation; }
    // Mean start / current position of the first one or two contacts; (0, 0) with none.
    void GetStartCentroid(double& x, double& y) const;
    void GetCurrentCentroid(double& x, double& y) const;
    // Distance ratio and direction change of the first two contacts.
    void GetGestureScaleRotation(double& scale, double& rotation) const;
    void ComputeGestureView(double& zoom, double& angle, double& docX, double& docY, double& viewX,
                            double& viewY) const;
    void ApplyGestureView(double zoom, double angle, double docX, double docY, double viewX, double viewY);
    // Renders the view with the running gesture, then restores the stored transform.
    void PreviewGesture();
    // Into [0, 2 pi]; with rotate snap, angles within 3 degrees of a full
    // turn on either side become 0.
    void NormalizeGestureAngle(double& angle) const;

    // ---- repaint and snapshot (GUI thread) ----
    // Repaints the widget's areas named by the view's dirty list, holding the
    // view mutex meanwhile; false when the list was empty.
    bool RepaintDirty(QWidget* widget);
    // Inside RepaintDirty: the GUI thread holds the view mutex already.
    bool IsRepaintingDirty() const { return m_repaintingDirty; }
    // The event's region from the first dirty entry's image, else from the
    // display image.
    void PaintView(QPainter* painter, QPaintEvent* event);
    // The merged document reduced to fit, rendered again only when the edit
    // counter or the free-transform state changed or useCache is false.
    const CImage32& RenderSnapshot(int32_t maxWidth, int32_t maxHeight, const TRenderOptions& options,
                                   bool useCache);
    const CImage32& RenderDocumentSnapshot(int32_t maxWidth, int32_t maxHeight, bool useCache);
    double GetSnapshotScale() const { return m_snapshotScale; }
    // The options a snapshot of this document uses: paper colour (the mean
    // of the checker pair on a transparent background), selection while no
    // free transform runs, drafts and mirror on.
    TRenderOptions GetDocumentRenderOptions() const;

private:
    // The view over the holder's document, then the edit context over it.
    void Init();
    uint32_t Now() const;
    TCanvasContact* FindContactById(int32_t pointerId);
    int32_t FindContactIndex(int32_t pointerId) const;
    // Step 3 and 5 of a press: the pen guard and the mixing rules.
    bool IsPressRefused(int32_t kind);
    // A touch press cancels the stroke in progress.
    void CancelStrokeForTouch();
    uint32_t DoWheelStep();
    // Mean start or current position of the first one or two contacts.
    void GetCentroid(bool start, double& x, double& y) const;
    // The gesture steps inside PenDown, PenMove and PenUp, and the tap rule.
    void GesturePress();
    void GestureMove(int32_t pointerId);
    void GestureEnd();
    void ResetGesture();
    // ResetContacts' release of the single contact.
    uint32_t ReleaseCutContact();
    uint32_t TapFlags();
    // Marks a failed step for TakeStepFailed; a success leaves the mark.
    void NoteStepFailed(bool failed);
    // One repaint rectangle; one repaint of the cells' region; a stroke's
    // entries, the small ones rectangle by rectangle and the large ones as
    // their cells' region; the first image's dirty cells as one region.
    void RepaintRect(QWidget* widget, const TRect& rect);
    void RepaintCells(QWidget* widget, const std::vector<TRect>& cells);
    void RepaintEachRegion(QWidget* widget);
    void RepaintFirstImage(QWidget* widget);

    CMangaEngine* m_engine;    // not owned
    // The box of the last idle outline, empty while none is shown.
    TRect m_idleOutline;
    CMangaDocHolder* m_holder; // one reference
    VornelCanvasThread* m_eventThread = nullptr; // not owned
    CMangaEdit* m_edit = nullptr;
    CMangaView* m_view = nullptr;
    int32_t m_canvasId = 0;
    std::vector<TCanvasContact> m_contacts;
    bool m_gestureActive = false;
    uint32_t m_lastTouchRelease = 0;
    uint32_t m_lastPenRelease = 0;
    uint32_t m_penGuard = kPenGuardMs;
    uint32_t m_firstContactTime = 0;
    int32_t m_maxContacts = 0;
    int32_t m_pressCount = 0;
    int32_t m_cancelledStrokes = 0;
    int32_t m_ignoredMouse = 0;
    int32_t m_wheelAccumulator = 0;
    CImage32 m_snapshot;
    int32_t m_snapshotCounter = -1;
    bool m_snapshotIdle = true;
    double m_snapshotScale = 1.0;
    double m_gestureScale = 1.0;
    double m_gestureRotation = 0.0;
    TClock m_clock = nullptr;
    std::atomic<bool> m_stepFailed{false};
    // Set on the GUI thread while RepaintDirty holds the view mutex around
    // its synchronous repaints, so that PaintView does not lock it again.
    bool m_repaintingDirty = false;
};

} // namespace vask
