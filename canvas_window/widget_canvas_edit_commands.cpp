// The canvas window's Edit-menu commands: undo and redo, the clipboards,
// trimming, the size dialogs, turning and mirroring the canvas, and applying
// or cancelling a free transform. Each runs the document work on the
// window's controller, times it into a log window and refreshes the UI.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/canvas_report.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/edit/canvas_ops.h"
#include "_manga/edit/clipboard_ops.h"
#include "_manga/edit/transform_commit.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/update_flags.h"
#include "canvas_window/dialog_canvas_expansion.h"
#include "canvas_window/dialog_canvas_reso2.h"
#include "canvas_window/dialog_canvas_resize.h"
#include "dialogs/dialog_clip_select.h"
#include "dialogs/size_units.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>

namespace {

// The commands that alter the document collect update flags, either returned by the work itself or
// fixed by the command, and hand them to refresh(), which passes them on to the main window when
// there is one. Trimming, turning and applying a transform also stand between beginProcessing()
// and endProcessing() under a wait cursor. The view's transform session is the state that undo,
// apply and cancel share: they ask it whether a transform is active and hide the transform bars
// once it has ended. While m_committingTransform is set, apply and cancel both return at once.
void refresh(uint32_t flags)
{
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(flags);
}

// The start is a GetTimeMs() value the caller took just before its work: 1000 read at 1250 gives
// "250". The callers add the unit.
QString elapsedText(int64_t start)
{
    return QString::number(vask::GetTimeMs() - start);
}

// The canvas must have a view, which is used here without a test; isTransforming() checks for one
// before it calls this.
vask::CTransformSession* sessionOf(const vask::CMangaCanvas* canvas)
{
    return canvas->GetView()->GetTransformSession();
}

// The system clipboard's image is outside input: it becomes a layer only
// when no side exceeds the largest canvas.
bool clipboardImageFits()
{
    // A clipboard without an image yields a null QImage, which fails the first test. A side
    // exactly as long as kMaxCanvasSide still passes.
    const QImage image = QGuiApplication::clipboard()->image();
    return !image.isNull() && image.width() <= kMaxCanvasSide && image.height() <= kMaxCanvasSide;
}

// 1 the layer clipboard, 0 the system image, -1 nothing to paste.
int pasteSource(WidgetCanvas* window)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    // With only one kind present the choice is made without asking. With both, the image wins
    // outright when IsLayerClipboardPlain() holds, and otherwise the user picks in the dialog.
    const bool image = engine->HasClipboardImage();
    const bool layers = engine->HasOwnClipboard();
    if (!image)
        return layers ? 1 : -1;
    if (!layers || engine->IsLayerClipboardPlain())
        return 0;
    DialogClipSelect dialog(window);
    // Leaving the dialog counts as nothing to paste, so paste() ends without touching the
    // document.
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.isOSClipboard() != 0 ? 0 : 1;
}

// The filter the transform's bar shows, which its preview draws with; none
// for a selection the move tool lifted, which no bar shows.
int32_t transformInterpolation(const vask::CMangaCanvas* canvas)
{
    const vask::CMangaView* view = canvas->GetView();
    if (view->GetTransformSession()->IsToolStarted())
        return 0;
    return static_cast<int32_t>(view->GetCompositor()->GetPreviewFilter());
}

} // namespace

void WidgetCanvas::warnIfShortOfMemory()
{
    // Both results are taken before either is tested. Joined directly in the condition, a failed
    // step would skip the second call and leave its report for a later command to show.
    const bool stepFailed = canvas->TakeStepFailed();
    const bool recordFailed = canvas->GetHolder() != nullptr && canvas->GetHolder()->GetUndo()->TakeRecordFailed();
    if (stepFailed || recordFailed)
        QMessageBox::warning(this, QString(), textFile(5));
}

void WidgetCanvas::warnRefusedTextMoves()
{
    warnUndrawableTexts(this, canvas->GetEdit()->TakeRefusedTexts());
    warnTextSizes(this, canvas->GetEdit()->TakeRefusedTextSizes());
}

void WidgetCanvas::undo()
{
    // An active transform is left standing for Undo() to deal with; otherwise floating pixels are
    // ended first, so that the undo starts from a settled document.
    const bool transforming = sessionOf(canvas)->IsActive();
    if (!transforming && windowHost() != nullptr)
        windowHost()->endFloating(false);
    const int64_t start = vask::GetTimeMs();
    const uint32_t flags = canvas->Undo();
    benchLog(QStringLiteral("Undo: ") + elapsedText(start) + QStringLiteral("[ms]"));
    refresh(flags);
    warnIfShortOfMemory();
    if (windowHost() != nullptr)
        windowHost()->updateEditMenu();
    refreshDebugView();
    // The session is asked again instead of reusing the value read at the start, because Undo()
    // may have ended the transform. The bars stay up if it is still active.
    if (!sessionOf(canvas)->IsActive())
        hideTransformBars();
}

void WidgetCanvas::redo()
{
    // Here endFloating() is called even while a transform is active, which undo() avoids.
    if (windowHost() != nullptr)
        windowHost()->endFloating(false);
    const int64_t start = vask::GetTimeMs();
    const uint32_t flags = canvas->Redo();
    benchLog(QStringLiteral("Redo: ") + elapsedText(start) + QStringLiteral("[ms]"));
    refresh(flags);
    warnIfShortOfMemory();
    if (windowHost() != nullptr)
        windowHost()->updateEditMenu();
    refreshDebugView();
}

void WidgetCanvas::cut()
{
    const int64_t start = vask::GetTimeMs();
    // A failed cut returns before the refresh, so the panels are only told of a cut that took
    // place.
    if (!vask::GetMangaEngine()->Cut(canvas)) {
        QMessageBox::warning(this, QString(), textFile(5));
        return;
    }
    debugLog(QStringLiteral("Cut: ") + elapsedText(start) + QStringLiteral(" [ms]"));
    refresh(UpdateFlags::CHILD);
}

void WidgetCanvas::copy()
{
    const int64_t start = vask::GetTimeMs();
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    if (!engine->Copy(canvas)) {
        QMessageBox::warning(this, QString(), textFile(5));
        return;
    }
    debugLog(QStringLiteral("Copy: ") + elapsedText(start) + QStringLiteral(" [ms]"));
    // Without a holder in the engine's own clipboard only the time is logged, not a layer count.
    if (const vask::CMangaDocHolder* clip = engine->GetOwnClipboard()->GetHolder())
        debugLog(QStringLiteral("Copy Layers: ") + QString::number(clip->GetDoc()->GetLayerCount()));
}

void WidgetCanvas::copyMerged()
{
    if (!vask::CopyMerged(canvas->GetEdit()))
        QMessageBox::warning(this, QString(), textFile(5));
}

void WidgetCanvas::paste()
{
    // The checks run from the source through the image's size to the layer room, and each refusal
    // returns before Paste() is reached. Refused pastes still call refresh() with no flags.
    const int source = pasteSource(this);
    if (source < 0) {
        refresh(0);
        return;
    }
    if (source == 0 && !clipboardImageFits()) {
        QMessageBox::warning(this, QString(), textFile(5));
        refresh(0);
        return;
    }
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    const vask::CMangaDoc* doc = canvas->GetDoc();
    // The remaining room serves only the warnings' text. Whether the paste goes ahead is decided
    // by CanPasteOwnLayers() or CanAddLayer().
    const int room = vask::CMangaDoc::kMaxLayers - doc->GetLayerCount();
    if (source == 1 && !engine->CanPasteOwnLayers(*doc)) {
        warnNoLayerRoom(this, engine->GetOwnClipboardLayerCount(), room);
        refresh(0);
        return;
    }
    // An image becomes a new layer, unless a current vector layer takes it as an object.
    const vask::CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    // With no current layer there is no vector layer to take the image as an object, so a full
    // document refuses it just as it does over a bitmap layer.
    if (source == 0 && !doc->CanAddLayer() && (current == nullptr || !current->IsVector())) {
        warnNoLayerRoom(this, 1, room);
        refresh(0);
        return;
    }
    refresh(engine->Paste(canvas, source == 1));
}

void WidgetCanvas::trimming()
{
    if (!canvas->GetDoc()->HasSelection())
        return;
    // Yes and No both trim and differ only in the flag passed to TrimToSelection(). Any other
    // answer leaves the document as it was.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QString(), textFile(10), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    beginProcessing();
    const int64_t start = vask::GetTimeMs();
    vask::TrimToSelection(canvas->GetEdit(), answer == QMessageBox::Yes, reportProgress);
    benchLog(QStringLiteral("Trimming: ") + elapsedText(start) + QStringLiteral(" [ms]"));
    endProcessing();
    // The old view centre belongs to the untrimmed canvas, so the document is centred anew before
    // the layout and the panels are updated.
    canvas->GetView()->CenterDocument();
    updateLayout();
    refresh(UpdateFlags::NAVI_R | UpdateFlags::LAYER_R);
    vask::EndWaitCursor(cursor);
}

bool WidgetCanvas::resolution()
{
    return DialogCanvasReso2::run(this);
}

bool WidgetCanvas::resize()
{
    return DialogCanvasResize::run(this);
}

bool WidgetCanvas::expansion()
{
    return DialogCanvasExpansion::run(this);
}

// kind: 0 right, 1 left, 3 mirror (the canvas operation's kinds).
void WidgetCanvas::turnCanvas(int kind, const QString& label)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::CMangaView* view = canvas->GetView();
    // The centre is copied before the turn, since the new one is worked out from where the old one
    // lay on the unturned canvas.
    const vask::TPointD c = view->GetCenter();
    beginProcessing();
    const int64_t start = vask::GetTimeMs();
    vask::RotateCanvas(canvas->GetEdit(), kind, reportProgress);
    benchLog(label + elapsedText(start) + QStringLiteral(" [ms]"));
    endProcessing();
    // Width and height are read after the turn and are the new ones. With an 800 x 600 canvas
    // centred on (100, 50), a right turn gives 600 x 800 and centre (600 - 50, 100) = (550, 100);
    // a left turn gives (50, 800 - 100) = (50, 700); a mirror keeps the size and gives (800 - 100,
    // 50) = (700, 50).
    const double w = canvas->GetDoc()->GetWidth();
    const double h = canvas->GetDoc()->GetHeight();
    if (kind == 1)
        view->CenterOn(c.y, h - c.x);
    else if (kind == 0)
        view->CenterOn(w - c.y, c.x);
    else
        view->CenterOn(w - c.x, c.y);
    updateLayout();
    refresh(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    vask::EndWaitCursor(cursor);
}

void WidgetCanvas::rotateLeft()
{
    turnCanvas(1, QStringLiteral("Rotate Left: "));
}

void WidgetCanvas::rotateRight()
{
    turnCanvas(0, QStringLiteral("Rotate Right: "));
}

void WidgetCanvas::mirror()
{
    turnCanvas(3, QStringLiteral("Mirror: "));
}

// ---- free transform ----

void WidgetCanvas::applyTransform()
{
    if (!sessionOf(canvas)->IsActive() || m_committingTransform)
        return;
    // The question and the progress run events: a timer's tool switch or
    // panel work must not end the transform while it is being applied.
    m_committingTransform = true;
    vask::CMangaDoc* doc = canvas->GetDoc();
    bool applyToHidden = true;
    // The question appears only when the current layer has a hidden bitmap; otherwise
    // applyToHidden stays true. Any answer but Yes makes it false.
    if (doc->HasHiddenBitmap(doc->GetCurrentIndex()))
        applyToHidden = QMessageBox::question(windowHostWidget(), QString(), textFile(14), QMessageBox::Yes | QMessageBox::No) ==
                        QMessageBox::Yes;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const int32_t filter = transformInterpolation(canvas);
    beginProcessing();
    const int64_t start = vask::GetTimeMs();
    const uint32_t flags = vask::CommitTransform(canvas->GetEdit(), filter, applyToHidden, reportProgress);
    debugLog(QStringLiteral("Transform: ") + elapsedText(start) + QStringLiteral(" [ms]"));
    refresh(flags);
    if (windowHost() != nullptr)
        windowHost()->debugLogLines(vask::GetTransformBenchLines());
    // The timers are reset after their lines have been logged, so the log shows this transform and
    // the next one counts from zero.
    vask::ResetProfileTimers();
    endProcessing();
    // The flag falls only after the refresh and endProcessing(), so a cancel set off by either of
    // them still returns at once.
    m_committingTransform = false;
    hideTransformBars();
    vask::EndWaitCursor(cursor);
}

bool WidgetCanvas::isTransforming() const
{
    // A canvas without a view counts as not transforming.
    return canvas->GetView() != nullptr && sessionOf(canvas)->IsActive();
}

bool WidgetCanvas::isDocumentTransforming() const
{
    // This window is asked directly first, so the answer does not depend on its being in the list
    // of canvas windows.
    if (isTransforming())
        return true;
    for (const WidgetCanvas* view : AppContext::instance()->canvasWindows()) {
        if (view->canvas->GetDoc() == canvas->GetDoc() && view->isTransforming())
            return true;
    }
    return false;
}

void WidgetCanvas::applyDocumentTransforms()
{
    if (!isDocumentTransforming())
        return;
    // This window's transform is finished first, then that of each listed window showing the same
    // document. Last, the transform display is set to the current canvas, which may be neither of
    // them.
    AppContext::instance()->finishTransform(this);
    for (WidgetCanvas* view : AppContext::instance()->canvasWindows()) {
        if (view->canvas->GetDoc() == canvas->GetDoc())
            AppContext::instance()->finishTransform(view);
    }
    if (windowHost() != nullptr)
        AppContext::instance()->showTransformOf(windowHost()->currentCanvas());
}

void WidgetCanvas::cancelTransform()
{
    // The session is the canvas thread's while the document is held (a
    // drag of it queued, or ended there when another tab came up): the
    // upkeep tick drops it once the document is free.
    if (m_committingTransform || deferRefresh(kRefreshCancelTransform))
        return;
    vask::CTransformSession* session = sessionOf(canvas);
    if (!session->IsActive())
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // Restore() has to run while the session is still open; after End() there would be no running
    // transform to restore from.
    session->Restore();
    session->End();
    refresh(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    hideTransformBars();
    vask::EndWaitCursor(cursor);
}

void WidgetCanvas::hideTransformBars()
{
    if (windowHost() == nullptr)
        return;
    WidgetCentral* central = windowHost()->widgetCentral();
    // With both bars already hidden the layout is left alone, so undo() can call this after
    // ordinary steps without causing a new layout.
    if (central->transformBar()->isHidden() && central->meshBar()->isHidden())
        return;
    central->transformBar()->hide();
    central->meshBar()->hide();
    updateLayout();
}
