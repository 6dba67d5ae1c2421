// The canvas window's painting: the copy of the view's display image, the
// paint log lines, the brush circle, the brush timer that finishes threaded
// strokes and the two indicators drawn into the view.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/canvas_repaint.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/canvas/view_update.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_view.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "canvas_window/canvas_indicators.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "net/web_requests.h"

#include <QPaintEvent>
#include <QPainter>


namespace {

// Shared by all canvas windows, since it lives at file level: the numbers in the log run across
// windows rather than per window.
int paintCounter = 0;
// Advances with each line timerBrush logs, not with each tick, so ticks that paint nothing leave
// no gaps in the numbering.
int brushTimerCounter = 0;

QString rectText(const QString& label, const vask::TRect& r)
{
    return WidgetCanvas::paintLogLine(label, r.x, r.y, r.w, r.h);
}

// The view mutex for a paint: already held when the paint runs inside the
// controller's repaint of the dirty list.
std::unique_lock<std::mutex> lockForPaint(vask::CMangaCanvas* canvas)
{
    std::mutex& mutex = canvas->GetView()->GetViewMutex();
    // std::mutex is not recursive, so locking it again on the thread that already holds it would
    // hang or worse. The deferred lock owns nothing and unlocks nothing when it goes out of scope,
    // which lets callers treat both cases alike.
    if (canvas->IsRepaintingDirty())
        return std::unique_lock<std::mutex>(mutex, std::defer_lock);
    return std::unique_lock<std::mutex>(mutex);
}

} // namespace

void WidgetCanvas::paintEvent(QPaintEvent* e)
{
    if (!placed)
        return;
    QPainter painter(this);
    // Has to come before the painting, because it reads the dirty list that the busy branch
    // empties. Its own lock is released on return, so that branch can take the same mutex.
    logPaint(e);
    vask::CMangaView* view = canvas->GetView();
    // While the document or the edit is busy, the last display image is copied as it stands and
    // PaintView is not entered; the brush circle is left out as well.
    if (view->GetDoc()->IsBusy() || canvas->GetEdit()->IsBusy()) {
        const std::unique_lock<std::mutex> lock = lockForPaint(canvas);
        view->GetDisplayImage()->DrawAt(&painter, 0, 0);
        // Emptied under the same lock as the copy, so no thread that honours the mutex can add an
        // area between the two steps.
        view->GetDirtyList().Clear();
        return;
    }
    const int64_t t0 = vask::GetTimeMs();
    canvas->PaintView(&painter, e);
    vask::PaintDebugShapes(&painter, view->GetSegments());
    // A centred preview is drawn even when the pointer's circle is hidden, and takes its place
    // when both apply. Clearing the flag afterwards limits the preview to one paint.
    if (isBrushCursorShown() || centredPreview) {
        drawBrushCursor(&painter, centredPreview);
        centredPreview = false;
    }
    // Measures the full path only; a paint that returned early leaves the previous value in place.
    paintMs = static_cast<int>(vask::GetTimeMs() - t0);
}

QString WidgetCanvas::paintLogLine(const QString& label, int x, int y, int w, int h)
{
    // With the counter at 12, the label "OS Paint" and a 640 by 480 area at the origin this gives
    // "12 : OS Paint ( 0, 0, 640, 480 )".
    return QString::number(paintCounter) + QStringLiteral(" : ") + label + QStringLiteral(" ( ") +
           QString::number(x) + QStringLiteral(", ") + QString::number(y) + QStringLiteral(", ") +
           QString::number(w) + QStringLiteral(", ") + QString::number(h) + QStringLiteral(" )");
}

void WidgetCanvas::logPaint(QPaintEvent* e)
{
    ++paintCounter;
    vask::CMangaView* view = canvas->GetView();
    const std::unique_lock<std::mutex> lock = lockForPaint(canvas);
    const vask::CImageDirtyList& dirty = view->GetDirtyList();
    // With no dirty areas listed, the event's own rectangle is logged to label 4. Otherwise the
    // union of the listed bounds goes to label 5, followed by the entry count, such as " <3>",
    // while the brush is dirty.
    if (dirty.Count() == 0) {
        const QRect r = e->rect();
        setDebugLabel(4, paintLogLine(QStringLiteral("OS Paint"), r.x(), r.y(), r.width(), r.height()));
        return;
    }
    vask::TRect bounds;
    for (size_t i = 0; i < dirty.Count(); ++i)
        bounds.Include(dirty.GetBounds(dirty.GetAt(i).m_image));
    QString line = rectText(QStringLiteral("App Paint"), bounds);
    if (vask::IsBrushDirty())
        line += QStringLiteral(" <") + QString::number(dirty.Count()) + QStringLiteral(">");
    setDebugLabel(5, line);
}

// ---- brush circle ----

int WidgetCanvas::brushCursorDiameter() const
{
    return canvas->GetBrushOutlineDiameter();
}

bool WidgetCanvas::canvasButtonHoverChanged()
{
    // Reading consumes the change: a second call returns false until isBrushCursorShown sees the
    // hover state flip again.
    const bool changed = buttonHoverChanged;
    buttonHoverChanged = false;
    return changed;
}

bool WidgetCanvas::toolShowsOutline() const
{
    const vask::CToolState* tool = canvas->GetEdit()->GetToolState();
    const uint32_t sub = tool->GetSubKind(tool->GetKind());
    if (tool->IsBrushGroup())
        return sub == 0 || sub == 1 || sub == 3 || sub == 4;
    return tool->IsSelectGroup() && sub == 6;
}

bool WidgetCanvas::brushOutlineWanted() const
{
    // Without a window host the outline counts as switched on.
    const bool wanted = windowHost() == nullptr || windowHost()->isBrushSizeViewed();
    return wanted && !canvas->HasMultiContact() && canvas->GetEdit()->GetTools()->CanDraw();
}

// More than a query: it also records whether the pointer is over an overlay mark, which
// canvasButtonHoverChanged reports later. The early return leaves that record untouched.
bool WidgetCanvas::isBrushCursorShown()
{
    // The worker owns the edit context while pen events are queued.
    if (canvasThread->IsBusy() || canvas->IsTransforming() || !pointerSeen)
        return false;
    const bool hovered = canvas->GetView()->GetOverlay()->HitMark(static_cast<int32_t>(cursorX),
                                                                    static_cast<int32_t>(cursorY)) != nullptr;
    if (hovered != buttonHovered) {
        buttonHovered = hovered;
        buttonHoverChanged = true;
    }
    return !hovered && brushOutlineWanted() && toolShowsOutline() && canvas->GetView()->IsPointerInside() &&
           canvas->GetEdit()->GetTools()->BrushFitsLayer();
}

void WidgetCanvas::drawBrushCursor(QPainter* painter, bool centred)
{
    int d = brushCursorDiameter();
    // With d = 20 and the cursor at (100, 50) the corner is (90, 40). The dark circle starts at
    // (89, 39) with size 20 and the white one at (90, 40) with size 18, so both share the centre
    // (99, 49).
    int x0 = static_cast<int>(cursorX) - d / 2;
    int y0 = static_cast<int>(cursorY) - d / 2;
    if (centred) {
        // The preview size is scaled by the zoom and truncated: size 40 at zoom 0.5 gives d = 20,
        // and in a view 800 wide x0 is 390.
        d = static_cast<int>(canvas->GetView()->GetViewTransform()->GetZoom() * previewSize);
        x0 = canvas->GetView()->GetWidth() / 2 - d / 2;
        y0 = canvas->GetView()->GetHeight() / 2 - d / 2;
    }
    painter->setBrush(Qt::NoBrush);
    if (d > 0) {
        painter->setPen(QPen(QColor(32, 32, 32, 255), 1));
        painter->drawEllipse(x0 - 1, y0 - 1, d, d);
    }
    // A diameter of 1 or 2 leaves no room for the inner circle, so only the dark one is drawn.
    if (d - 2 > 0) {
        painter->setPen(QPen(QColor(255, 255, 255, 255), 1));
        painter->drawEllipse(x0, y0, d - 2, d - 2);
    }
}

void WidgetCanvas::repaintBrushCursor()
{
    const int d = brushCursorDiameter();
    // Eight pixels are added on each side for the pen width and rounding: d = 20 at (100, 50)
    // gives a 36 by 36 area from (82, 32).
    const vask::TRect r(static_cast<int>(cursorX) - d / 2 - 8, static_cast<int>(cursorY) - d / 2 - 8, d + 16, d + 16);
    vask::TRect area = r;
    // Including the previous area wipes the old circle in the same repaint that draws the new one.
    area.Include(lastBrushCursorRect);
    repaint(area.x, area.y, area.w, area.h);
    lastBrushCursorRect = r;
}

void WidgetCanvas::eraseHiddenBrushCursor()
{
    // The empty test comes first, so once the circle has been wiped further calls cost nothing
    // until repaintBrushCursor stores an area again.
    if (lastBrushCursorRect.IsEmpty() || isBrushCursorShown())
        return;
    repaint(lastBrushCursorRect.x, lastBrushCursorRect.y, lastBrushCursorRect.w, lastBrushCursorRect.h);
    lastBrushCursorRect = vask::TRect();
}

void WidgetCanvas::showBrushSize(double size, bool centred)
{
    // Both fields are set before the repaint because drawBrushCursor reads them. The size matters
    // only to the centred preview; at the pointer the circle uses the current outline diameter.
    previewSize = size;
    centredPreview = centred;
    if (centred)
        onUpdate();
    else
        repaintBrushCursor();
}

void WidgetCanvas::requestBrushCursor(double size, bool centred)
{
    if (isBrushCursorShown())
        showBrushSize(size, centred);
}

// ---- brush timer ----

void WidgetCanvas::timerBrush()
{
    // A symmetry centre placed on the canvas reaches the option bars' rulers.
    canvas->FollowCurrentSymmetry();
    if (!vask::IsThreadedDrawingOn()) {
        // Without threaded drawing the timer itself continues the stroke under a resting pen, and
        // repaints only when that drew something.
        if (!canvasThread->IsBusy() && canvas->DrawToRestingPen())
            canvas->RepaintDirty(this);
        return;
    }
    if (canvasThread->IsDrained()) {
        debugLog(QStringLiteral("[") + QString::number(brushTimerCounter++) + QStringLiteral("] ACT Timer Done"));
        debugLog(QString());
        // Cleared before the repaint, so this branch runs once per drain and a flag raised again
        // in the meantime is kept for the next tick.
        canvasThread->SetDrained(false);
        canvas->RepaintDirty(this);
        if (windowHost() != nullptr)
            windowHost()->mangaUpdate(canvasThread->GetUpdateFlags());
        warnIfShortOfMemory();
        warnRefusedTextMoves();
    } else if (canvas->RepaintDirty(this)) {
        // Progress is logged only if the repaint had something to show, for example "[7] ACT Timer
        // -> 3/10".
        debugLog(QStringLiteral("[") + QString::number(brushTimerCounter++) + QStringLiteral("] ACT Timer -> ") +
                 QString::number(canvasThread->GetReadIndex()) + QStringLiteral("/") +
                 QString::number(canvasThread->GetQueueSize()));
    }
}

void WidgetCanvas::showCaughtUpInk()
{
    canvas->RepaintDirty(this);
}

// ---- indicators ----

void WidgetCanvas::drawRecordingIndicator()
{
    drawRecordingLight(static_cast<uint32_t>(vask::GetTimeMs() - recordingStart));
}

void WidgetCanvas::drawRecordingLight(uint32_t age)
{
    if (isDocumentDrawing())
        return;
    drawRecordIndicator(recordingIcon, age);
    vask::CMangaView* view = canvas->GetView();
    vask::TViewMark* mark = view->GetOverlay()->GetMark(kRecordingButton);
    // The fresh icon must be in the mark before the overlays are drawn; the result is then
    // presented and the window repainted last.
    mark->m_image.Copy(recordingIcon);
    view->DrawOverlays(mark->m_rect, vask::TViewUpdate());
    view->Present(mark->m_rect, vask::TViewUpdate());
    canvas->RepaintDirty(this);
}

void WidgetCanvas::drawNetworkIndicator()
{
    if (isDocumentDrawing())
        return;
    // The ripple is 1.3 times the icon's width, truncated: 24 gives 31. An icon without width
    // gives 0 and nothing is drawn.
    const int side = static_cast<int>(1.3 * pixivIcon.GetWidth());
    vask::CImage32 ripple;
    if (side <= 0 || !ripple.Resize(side, side))
        return;
    drawRippleIndicator(ripple, static_cast<uint32_t>(vask::GetTimeMs() - pendingWebRequestStart()));
    canvas->GetView()->ShowImageAt(8, 8, ripple);
    canvas->RepaintDirty(this);
}

void ConvertForCanvasDisplay(WidgetCanvas* canvas, vask::CImage32& image)
{
    // Converts in place; without a canvas, a document or a colour manager the image keeps its
    // colours.
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    if (doc != nullptr && doc->GetColorManager() != nullptr)
        doc->GetColorManager()->ConvertForDisplay(image);
}
