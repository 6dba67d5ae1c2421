/*
 * Turns the pointer contacts of one view into tool strokes or multi-contact gestures, and runs the
 * view's undo, wheel zoom and outline refreshes. A lone contact reaches the edit context as a
 * mouse button; once there are more, presses and moves go to the gesture code instead. PenDown,
 * PenMove and PenUp share the contact list, the press count and the release times behind the pen
 * guard. The document and its undo history sit in a holder that other views may share, so timer
 * and symmetry work first asks whether the document is held.
 */
#include "_manga/engine/manga_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/filter_tool_mode.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace vask {

namespace {

const uint32_t kFlagChild = 0x100;
const int32_t kWheelStep = 120;

// Every controller ever constructed takes the next id.
std::atomic<int32_t> g_canvasCounter{0};
// The dash phase of the selection outline, shared by every canvas.
int32_t g_outlinePhase = 0;

int32_t RoundHalfUp(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

} // namespace

CMangaCanvas::CMangaCanvas(CMangaEngine* engine) : m_engine(engine), m_holder(engine->OpenDocument())
{
    Init();
}

// Takes a further reference to a holder that is already open, so that several canvases can show
// one document; the destructor gives it back.
CMangaCanvas::CMangaCanvas(CMangaEngine* engine, CMangaDocHolder* holder)
    : m_engine(engine), m_holder(engine->AddDocumentRef(holder))
{
    Init();
}

CMangaCanvas::~CMangaCanvas()
{
    if (m_holder != nullptr) {
        // Taken off the holder's list first, so that its questions about its canvases no longer
        // reach one that is being torn down.
        m_holder->RemoveCanvas(this);
        m_engine->ReleaseDocument(m_holder);
    }
    // The edit context was built on the view, so it goes before the view.
    delete m_edit;
    delete m_view;
}

void CMangaCanvas::Init()
{
    m_canvasId = g_canvasCounter++;
    // No release has happened yet: the pen guard starts out expired.
    m_lastTouchRelease = Now() - m_penGuard;
    m_lastPenRelease = m_lastTouchRelease;
    // Without a holder there is neither a view nor an edit context, and GetDoc returns null.
    if (m_holder == nullptr)
        return;
    // The order matters: the edit context is given the view, and the canvas joins the holder's
    // list only when both exist, since the holder may then ask it whether it draws.
    m_view = new CMangaView(m_holder->GetDoc());
    m_edit = new CMangaEdit(m_view, m_holder->GetUndo(), m_engine->GetBrushEnv(), m_engine->GetTablet());
    m_holder->AddCanvas(this);
}

CMangaDoc* CMangaCanvas::GetDoc() const
{
    return m_holder != nullptr ? m_holder->GetDoc() : nullptr;
}

uint32_t CMangaCanvas::Now() const
{
    // A clock set from outside replaces the system time. The 32-bit milliseconds wrap after about
    // 49.7 days, so times are compared by their difference (ElapsedMs), not by their size.
    return m_clock != nullptr ? m_clock() : static_cast<uint32_t>(GetTimeMs());
}

// ---- contacts ----

int32_t CMangaCanvas::FindContactIndex(int32_t pointerId) const
{
    for (size_t i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts[i].m_pointerId == pointerId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

TCanvasContact* CMangaCanvas::FindContactById(int32_t pointerId)
{
    const int32_t index = FindContactIndex(pointerId);
    // Points into the vector, so it holds only until a contact is added or removed.
    return index < 0 ? nullptr : &m_contacts[static_cast<size_t>(index)];
}

const TCanvasContact* CMangaCanvas::FindContact(int32_t pointerId) const
{
    const int32_t index = FindContactIndex(pointerId);
    return index < 0 ? nullptr : &m_contacts[static_cast<size_t>(index)];
}

void CMangaCanvas::RemoveContact(int32_t pointerId)
{
    const int32_t index = FindContactIndex(pointerId);
    if (index >= 0)
        m_contacts.erase(m_contacts.begin() + index);
}

int32_t CMangaCanvas::GetButtonType(int32_t pointerId) const
{
    // Touch counts as the left button only when single-touch painting is on. Otherwise it gives 0,
    // which PenDown and PenUp take as no button at all. An id that is not in the list is treated
    // like touch.
    const int32_t touchButton = m_engine->IsSingleTouchPaint() ? 1 : 0;
    const TCanvasContact* contact = FindContact(pointerId);
    if (contact == nullptr)
        return touchButton;
    switch (contact->m_kind) {
    case kContactPen:
    case kContactMouse:
        return 1;
    case kContactRight:
        return 2;
    default:
        return touchButton;
    }
}

bool CMangaCanvas::IsPressRefused(int32_t kind)
{
    const uint32_t now = Now();
    const bool mouse = kind == kContactMouse || kind == kContactRight;
    // After a touch or pen is lifted the system can send mouse messages made from the same
    // contact; inside the guard time they are dropped, or they would start a second stroke.
    if (mouse && (ElapsedMs(m_lastTouchRelease, now) < m_penGuard || ElapsedMs(m_lastPenRelease, now) < m_penGuard))
        return true;
    if (m_contacts.empty())
        return false;
    bool penDown = false;
    bool touchDown = false;
    for (const TCanvasContact& contact : m_contacts) {
        penDown = penDown || contact.m_kind == kContactPen;
        touchDown = touchDown || contact.m_kind == kContactTouch;
    }
    // A pen that is down keeps out everything, a touch everything but more touches. Mouse contacts
    // alone refuse nothing.
    if (penDown)
        return true;
    if (!touchDown)
        return false;
    if (mouse)
        ++m_ignoredMouse;
    return kind != kContactTouch;
}

void CMangaCanvas::CancelStrokeForTouch()
{
    // Counted before CancelPress, after which the stroke is no longer there to be seen.
    if (IsStroking())
        ++m_cancelledStrokes;
    // CancelPress sets this when the press has left a step to take back. PenDown calls this for an
    // accepted touch before the contact is added, so the ink a first finger began is gone before
    // the second one starts a gesture.
    bool undo = false;
    m_edit->CancelPress(undo);
    if (undo)
        UndoCommand();
}

uint32_t CMangaCanvas::PenDown(double x, double y, const TPenState& pen, int32_t pointerId, int32_t kind)
{
    const uint32_t now = Now();
    // The first contact of a group starts the tap clock and the contact maximum anew; PenUp
    // measures the tap from here, however many fingers follow.
    if (m_contacts.empty()) {
        m_firstContactTime = now;
        m_maxContacts = 0;
    }
    // The commit comes before the mark below: the other way round it would meet the mark this very
    // press has set.
    CommitPendingLiquify(m_edit);
    CToolState* tools = m_engine->GetToolState();
    if (tools->IsLiquify())
        GetDoc()->SetLiquifyPending(true);

    TCanvasContact* existing = FindContactById(pointerId);
    // A press for an id already in the list updates that contact and adds no second one, so ids
    // stay unique and RemoveContact leaves nothing behind. Its start position and start pressure
    // stay those of the first press.
    if (existing != nullptr) {
        existing->m_x = x;
        existing->m_y = y;
        existing->m_pressure = pen.m_pressure;
        existing->m_time = now;
        m_view->ViewToCanvas(x, y, existing->m_docX, existing->m_docY);
    }
    // Asked while a new contact is not in the list yet; a new pen would otherwise be refused by
    // its own entry.
    if (IsPressRefused(kind))
        return 0;
    if (kind == kContactTouch)
        CancelStrokeForTouch();
    if (existing == nullptr) {
        // Contacts already in the list mean that this one is at least the second. The flag stays
        // on until PenUp lifts the last contact.
        if (!m_contacts.empty())
            m_edit->GetToolInput()->SetMultiContact(true);
        TCanvasContact contact;
        contact.m_x = contact.m_startX = x;
        contact.m_y = contact.m_startY = y;
        contact.m_pressure = contact.m_startPressure = pen.m_pressure;
        contact.m_time = now;
        contact.m_pointerId = pointerId;
        contact.m_kind = kind;
        m_view->ViewToCanvas(x, y, contact.m_docX, contact.m_docY);
        m_contacts.push_back(contact);
    }

    uint32_t flags = 0;
    const int32_t count = GetContactCount();
    // The count includes this press. A first touch with single-touch painting off has button 0: it
    // is kept as a contact, ready for a gesture, but presses no tool.
    if (count == 1) {
        const int32_t button = GetButtonType(pointerId);
        if (button != 0) {
            flags = m_edit->MouseDown(button, x, y, pen.m_pressure);
            ++m_pressCount;
        }
    } else {
        GesturePress();
    }
    if (count > m_maxContacts)
        m_maxContacts = count;
    return flags;
}

uint32_t CMangaCanvas::PenMove(double x, double y, const TPenState& pen, int32_t pointerId, int32_t)
{
    const int32_t index = FindContactIndex(pointerId);
    // A pointer with no contact is hovering: it is tracked but draws nothing.
    if (index < 0)
        return m_edit->UpdatePointer(x, y, false);
    // Only the oldest contact moves the tracked pointer, so a second finger does not make it jump
    // between the two.
    uint32_t flags = index == 0 ? m_edit->UpdatePointer(x, y, true) : 0;
    TCanvasContact& contact = m_contacts[static_cast<size_t>(index)];
    contact.m_x = x;
    contact.m_y = y;
    contact.m_pressure = pen.m_pressure;
    contact.m_time = Now();
    // The document point is kept beside the view pixels because ReleaseCutContact ends a cut press
    // there even when the view has moved since.
    m_view->ViewToCanvas(x, y, contact.m_docX, contact.m_docY);
    if (m_contacts.size() == 1)
        flags |= m_edit->MouseMove(GetButtonType(pointerId), x, y, pen.m_pressure);
    else
        GestureMove(pointerId);
    return flags;
}

uint32_t CMangaCanvas::PenUp(double x, double y, const TPenState& pen, int32_t pointerId, int32_t)
{
    const TCanvasContact* contact = FindContact(pointerId);
    if (contact == nullptr)
        return 0;
    const uint32_t now = Now();
    // These times feed the guard in IsPressRefused; mouse releases leave them alone.
    if (contact->m_kind == kContactTouch)
        m_lastTouchRelease = now;
    else if (contact->m_kind == kContactPen)
        m_lastPenRelease = now;

    uint32_t flags = 0;
    // Only the last contact to lift releases the tool's button; fingers lifted before it concern
    // the gesture alone.
    if (m_contacts.size() == 1) {
        m_edit->GetToolInput()->SetMultiContact(false);
        const int32_t button = GetButtonType(pointerId);
        if (button != 0) {
            flags = m_edit->MouseUp(button, x, y, pen.m_pressure);
            --m_pressCount;
        }
    }
    // The lifted contact is still in the list here. With two listed, one finger remains and the
    // gesture ends; with three, two remain and it goes on.
    if (m_gestureActive && m_contacts.size() < 3)
        GestureEnd();
    RemoveContact(pointerId);
    m_view->GetSegments().Clear();
    // Checked after the removal, so a tap counts only once every finger is up and the whole touch,
    // from its first contact on, took less than kTapMs.
    if (m_contacts.empty() && ElapsedMs(m_firstContactTime, now) < kTapMs)
        flags |= TapFlags();
    return flags;
}

// ---- undo and redo ----

uint32_t CMangaCanvas::UndoCommand()
{
    CTransformSession* session = m_view->GetTransformSession();
    // Without a running transform this is a step in the document's history. During one, undo goes
    // back inside the session and leaves the history alone.
    if (IsTransformIdle(session)) {
        bool failed = false;
        const int flags = UndoStep(GetDoc(), m_view, m_holder->GetUndo(), nullptr, &failed);
        NoteStepFailed(failed);
        return static_cast<uint32_t>(flags);
    }
    bool cancel = false;
    session->PopState(cancel);
    if (cancel) {
        // Read before Restore and End, which may change it. It decides whether the cancelled
        // session still needs the full view update below.
        const bool preview = session->IsToolStarted();
        session->Restore();
        session->End();
        if (!preview)
            return kFlagChild;
    }
    UpdateViewAll();
    return kFlagChild;
}

uint32_t CMangaCanvas::Redo()
{
    // Unlike UndoCommand this does not look for a running transform. CanRedo is false during one,
    // so it is to be asked first.
    bool failed = false;
    const int flags = RedoStep(GetDoc(), m_view, m_holder->GetUndo(), nullptr, &failed);
    NoteStepFailed(failed);
    return static_cast<uint32_t>(flags);
}

void CMangaCanvas::NoteStepFailed(bool failed)
{
    // Only a failure is noted: one queued before this step is still to be told.
    if (failed)
        m_stepFailed.store(true);
}

bool CMangaCanvas::CanUndo() const
{
    // Undo is also offered for work the history does not hold yet: a running transform, or a move
    // still pending on the current layer.
    if (m_holder->GetUndo()->CanUndo() || IsTransforming())
        return true;
    const CMangaDoc* doc = GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && layer->HasPendingMove();
}

bool CMangaCanvas::CanRedo() const
{
    return !IsTransforming() && m_holder->GetUndo()->CanRedo();
}

// ---- commands and queries ----

void CMangaCanvas::BeginToolMode()
{
    m_edit->SetToolMode(1);
    m_view->GetFilterPreview()->StartCurrentLayer(kFilterPreviewMargin);
}

void CMangaCanvas::ResetDocument(int32_t width, int32_t height, int32_t kind, int32_t dpi)
{
    CMangaDoc* doc = GetDoc();
    doc->Reset(width, height, kind);
    doc->SetDpi(dpi);
    doc->SetDepthModeFromKind(kind);
}

uint32_t CMangaCanvas::CommitFloating(bool commitLiquify)
{
    // The layer move is committed in either case, the liquify only on request; the flags returned
    // tell of the move alone.
    const uint32_t flags = m_edit->CommitLayerMove();
    if (commitLiquify)
        CommitLiquify(m_edit);
    return flags;
}

void CMangaCanvas::ReleaseCaches()
{
    m_view->GetTileCache()->Clear();
    // The history belongs to the holder, so after this no view of the document can undo its
    // earlier steps.
    m_holder->GetUndo()->Clear();
}

void CMangaCanvas::ResizeView(int32_t width, int32_t height)
{
    m_view->GetViewControl()->Resize(width, height);
    m_view->Update();
}

uint32_t CMangaCanvas::ResetContacts()
{
    // Has to run before the lines below: it needs the contact and the mouse-down state they clear
    // to end the stroke.
    const uint32_t flags = ReleaseCutContact();
    m_contacts.clear();
    m_pressCount = 0;
    m_edit->GetToolInput()->SetMouseDown(false);
    ResetGesture();
    return flags;
}

uint32_t CMangaCanvas::ReleaseCutContact()
{
    // With no contact listed, a stroke can only have come from the tablet. With several, or with
    // no button down, there is no single press to end and the answer is 0.
    if (m_contacts.empty())
        return m_edit->EndCutTabletStroke();
    if (m_contacts.size() != 1 || !IsMouseDown())
        return 0;
    const TCanvasContact contact = m_contacts.front();
    const int32_t button = GetButtonType(contact.m_pointerId);
    if (button == 0)
        return 0;
    // The view may have moved since (its window laid out anew when another
    // tab came up): the press ends at the document point the pen last reached.
    double x = 0.0;
    double y = 0.0;
    m_view->CanvasToView(contact.m_docX, contact.m_docY, x, y);
    m_edit->GetToolInput()->SetMultiContact(false);
    const uint32_t flags = m_edit->MouseUp(button, x, y, contact.m_pressure);
    m_view->GetSegments().Clear();
    return flags;
}

uint32_t CMangaCanvas::ResetContactsOnActivate()
{
    // Does nothing unless the tablet has its proximity flag set, so a plain activation leaves the
    // contacts as they are.
    return m_engine->GetTablet()->m_inProximity ? ResetContacts() : 0;
}

uint32_t CMangaCanvas::TimerTick(bool& first, bool& second)
{
    // The edit context belongs to the worker while events are queued: the
    // long press is checked there, in turn with them.
    first = false;
    second = false;
    if (HasQueuedEvents()) {
        // Gives 0 when the check was queued; its flags then join the queue's update flags. If the
        // queue drained since the test above, the check runs at once and its flags come back here.
        const uint32_t flags = m_eventThread->CheckLongPress();
        first = flags != 0;
        return flags;
    }
    // Another view draws: the long press (which may finish a gesture into
    // the document) and the pen layers' rendering wait for a later tick.
    if (IsDocumentHeld())
        return 0;
    return m_edit->Tick(first, second);
}

uint32_t CMangaCanvas::CheckLongPress()
{
    return m_edit->CheckLongPress();
}

uint32_t CMangaCanvas::RefreshSelectionOutline()
{
    CMangaToolInput* input = m_edit->GetToolInput();
    // The dashes move only while nothing else is under way. A held key, a ruler drag, a second
    // contact, a pressed button, busy work or a stroke skips the refresh and leaves the phase
    // where it was.
    const bool quiet = m_edit->GetKeyState()->IsNoKeyHeld() && !GetDoc()->GetSnapRuler()->IsDragging() &&
                       m_contacts.size() < 2 && !input->IsMouseDown() && !m_edit->IsBusy() &&
                       !GetDoc()->IsBusy() && !IsStroking();
    if (!quiet)
        return 0;
    int32_t x = RoundHalfUp(input->GetMoveX());
    int32_t y = RoundHalfUp(input->GetMoveY());
    const CTransformSession* session = m_view->GetTransformSession();
    // During a started free transform the session's offset is added to the pointer's move. The
    // cast drops the fraction: 10 + 2.7 gives 12.
    if (!IsTransformIdle(session) && session->IsFreeMode() && session->IsToolStarted()) {
        x = static_cast<int32_t>(x + session->GetOffsetX());
        y = static_cast<int32_t>(y + session->GetOffsetY());
    }
    {
        COverlaySegments& segments = m_view->GetSegments();
        // The point list is guarded by the segments' own mutex; the block ends the lock before the
        // outline is drawn.
        std::lock_guard<std::recursive_mutex> lock(segments.GetMutex());
        segments.GetList().m_points.clear();
    }
    // The phase goes up by one for each refresh that gets this far, on whichever canvas, so two
    // canvases refreshing in turn step it twice as fast.
    return m_view->GetViewControl()->DrawSelectionOutline(g_outlinePhase++, x, y, input->IsSelectionMove()) ? 1 : 0;
}

int32_t CMangaCanvas::GetBrushOutlineDiameter() const
{
    const CBrushInfo* brush = m_engine != nullptr ? m_engine->GetBrushEnv()->GetCurrentBrush() : nullptr;
    if (brush == nullptr)
        return 0;
    // Made odd so that the circle has a middle pixel: size 50 at zoom 0.5 gives 25, at zoom 1 it
    // gives 50 and so 51. A brush that rounds to 0 still shows as 1.
    const int32_t d = static_cast<int32_t>(std::lround(m_view->GetViewTransform()->GetZoom() * brush->GetSize()));
    return d % 2 == 0 ? d + 1 : d;
}

bool CMangaCanvas::UpdateIdleOutline()
{
    // A hidden outline leaves the box at its default, so hiding one that was shown counts as a
    // change while staying hidden does not.
    const bool shown = m_view->IsPointerInside() && m_edit->GetToolState()->ShowsBrushOutline(false);
    const int32_t d = shown ? GetBrushOutlineDiameter() : 0;
    TRect box;
    if (d > 0) {
        const CMangaToolInput* input = m_edit->GetToolInput();
        // Half of the odd diameter, rounded down, centres the box on the pointer's pixel: at x =
        // 100.6 with d = 51 it starts at 100 - 25 = 75 and covers 75 to 125.
        box = TRect(static_cast<int32_t>(input->GetLastX()) - d / 2, static_cast<int32_t>(input->GetLastY()) - d / 2, d,
                    d);
        m_view->GetSegments().AddEllipse(box.x, box.y, box.x + d, box.y + d);
    }
    const bool changed = !(box == m_idleOutline);
    m_idleOutline = box;
    return changed;
}

bool CMangaCanvas::HitOverlayButton(int32_t x, int32_t y)
{
    const TViewMark* mark = m_view->GetOverlay()->HitMark(x, y);
    // The click is passed on only for a mark with an action, so other marks do not swallow the
    // press.
    return mark != nullptr && mark->HasAction() && m_edit->GetToolInput()->ClickOverlayButton(x, y);
}

uint32_t CMangaCanvas::DoubleClick()
{
    return m_edit->ResetGesture();
}

uint32_t CMangaCanvas::Wheel(int32_t delta)
{
    // Smooth mode zooms by the raw delta of each event and does not touch the accumulator.
    if (GetDoc()->GetSettings()->m_wheelSmooth != 0) {
        const TCursorHandle cursor = BeginWaitCursor();
        const uint32_t flags = m_edit->WheelZoomAtPointer(delta);
        EndWaitCursor(cursor);
        return flags;
    }
    // Small turns add up to a step of 120. Three turns of 50 make 50, 100 and 150: the first two
    // return 0, the third zooms once and the sum goes back to 0, dropping the 30 left over. A
    // single delta of 240 also zooms only once.
    m_wheelAccumulator += delta;
    const uint32_t flags = DoWheelStep();
    if (std::abs(m_wheelAccumulator) >= kWheelStep)
        m_wheelAccumulator = 0;
    return flags;
}

uint32_t CMangaCanvas::DoWheelStep()
{
    if (std::abs(m_wheelAccumulator) < kWheelStep)
        return 0;
    const TCursorHandle cursor = BeginWaitCursor();
    const uint32_t flags = m_wheelAccumulator < 0 ? m_edit->ZoomInAtPointer() : m_edit->ZoomOutAtPointer();
    EndWaitCursor(cursor);
    return flags;
}

void CMangaCanvas::UpdateView()
{
    m_view->Update();
}

void CMangaCanvas::UpdateViewAll()
{
    m_view->UpdateAll();
}

bool CMangaCanvas::IsTransforming() const
{
    return !IsTransformIdle(m_view->GetTransformSession());
}

bool CMangaCanvas::CanTransform() const
{
    // A polyline still being set point by point blocks a transform.
    return GetDoc()->HasEditableSelectedContent() && m_edit->GetPolyline().empty();
}

bool CMangaCanvas::IsStroking() const
{
    return m_edit->GetTools()->IsStroking();
}

bool CMangaCanvas::IsMouseDown() const
{
    return m_edit->GetToolInput()->IsMouseDown();
}

bool CMangaCanvas::HasQueuedEvents() const
{
    // A canvas without an event thread has no queue and so never counts as busy here.
    return m_eventThread != nullptr && m_eventThread->IsBusy();
}

bool CMangaCanvas::IsDrawing() const
{
    // The queue is asked first: while events are queued the edit context belongs to the worker,
    // and its state must not be read from here.
    if (HasQueuedEvents())
        return true;
    return m_edit != nullptr && (IsStroking() || IsMouseDown() || m_edit->IsBusy());
}

bool CMangaCanvas::IsDocumentHeld() const
{
    // Passing this canvas leaves its own stroke on the GUI thread out of the answer; only its
    // queued events or another view's drawing hold it up.
    return HasQueuedEvents() || (m_holder != nullptr && m_holder->IsAnyCanvasDrawing(this));
}

void CMangaCanvas::FollowCurrentSymmetry()
{
    if (IsDocumentHeld())
        return;
    m_view->HandOnPlacedSymmetry();
    // A press, or a polyline that lasts over several presses, keeps the rulers it began with; they
    // are let go only when neither is under way, or a shape would change its symmetry half way.
    if (!IsMouseDown() && m_edit->GetPolyline().empty())
        m_view->SetPressSymmetry(nullptr);
}

bool CMangaCanvas::DrawToRestingPen()
{
    // Takes the time from the edit context's clock, not from this controller's Now.
    return m_edit->GetTools()->DrawToRestingPen(m_edit->NowMs());
}

} // namespace vask
