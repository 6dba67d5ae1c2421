/*
 * Shows a document's layers as rows in a scrolling list and turns mouse, wheel and drop events on
 * it into layer changes. The widget holds little logic of its own: m_list tracks hover and drags
 * and hands back update flags plus an action, which carryOut, the layer dialog or reportMove then
 * completes. Canvas, view and edit context are fetched afresh for each event, since the current
 * document can change or be absent. Presses, moves, releases and imports stop while the document
 * is being drawn. Dropped files go through importFiles to importFile, which adds either an image
 * layer or the layers of a project.
 */
#include "panels/widget_layer.h"

#include "_manga/engine/canvas_report.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/select_pixels.h"
#include "_manga/format/image_load.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"
#include "_manga/tool/manga_edit.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/tool_windows.h"
#include "host/update_flags.h"
#include "canvas_window/dialog_onion_play.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "panels/layer_panel_context.h"
#include "controls/scroll_helpers.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

namespace {

// Row height and bar width are in unscaled units and go through vask::ScaleUI before they are
// mixed with widget pixels.
const int kRowHeight = 40;
const int kBarWidth = 20;
const int kFileFilesNotAdded = 29;
const int kFileLayersAtMost = 30;

// Null without a canvas. Handlers that read the document test for it, while the others hand it to
// m_list as it is.
vask::CMangaView* currentView()
{
    WidgetCanvas* canvas = layerPanelCanvas();
    return canvas != nullptr ? canvas->mangaCanvas()->GetView() : nullptr;
}

// A canvas of the document draws or has queued events: list input would race it.
bool isCanvasBusy()
{
    WidgetCanvas* canvas = layerPanelCanvas();
    return canvas != nullptr && canvas->isDocumentDrawing();
}

// Mouse positions arrive as fractions, while the list works in whole pixels: 12.5 becomes 13.
int roundHalfAway(double v)
{
    return qRound(v);
}

bool isProcessing()
{
    WidgetCentral* central = UIHub::instance()->m_widgetCentral;
    return central != nullptr && central->isProcessing();
}

// The image file as a new layer named after the file, or as an object of
// a current vector layer, which keeps its name; nothing when it does not load.
void addImageFile(vask::CMangaEdit* edit, const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return;
    // QImageToImage is given 32-bit pixels, so an indexed or 24-bit picture is converted first.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // Whether the target is a vector layer is read before the import, because adding a layer can
    // change which layer is current.
    vask::CMangaDoc* doc = edit->GetDoc();
    const vask::CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    const bool intoVector = current != nullptr && current->IsVector();
    vask::CImage32 pixels;
    // The current index is asked for again here so that the name goes to the layer that is current
    // after the import. A failed conversion or add stops the chain before any renaming.
    if (vask::QImageToImage(image, pixels) && vask::AddLayerFromImage32(edit, &pixels, 0, 0, "") && !intoVector)
        doc->GetLayer(doc->GetCurrentIndex())->SetName(QFileInfo(path).fileName().toStdU16String());
}

} // namespace

// The scroll bar is a child of this widget and is also handed to m_list, so both work from one
// scroll position.
WidgetLayerList::WidgetLayerList(QWidget* parent) : QWidget(parent), scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Without tracking, Qt sends moves only while a button is held, and rows could not react to
    // hovering.
    setAttribute(Qt::WA_MouseTracking);
    scrollBar->setFocusPolicy(Qt::NoFocus);
    m_list.SetScrollBar(scrollBar, 0);
    vask::LoadImageQt(QStringLiteral(":/images/layer_lock.png"), m_lockIcon);
    vask::LoadImageQt(QStringLiteral(":/images/layer_draft.png"), m_draftIcon);
    vask::LoadImageQt(QStringLiteral(":/images/layer_clip.png"), m_clipIcon);
    vask::LoadImageQt(QStringLiteral(":/images/folder_41_open.png"), m_folderOpenIcon);
    vask::LoadImageQt(QStringLiteral(":/images/folder_41_close.png"), m_folderCloseIcon);
    vask::LoadImageQt(QStringLiteral(":/images/gear_18.png"), m_gearIcon);
    m_list.SetLockIcon(m_lockIcon);
    m_list.SetDraftIcon(m_draftIcon);
    m_list.SetClipIcon(m_clipIcon);
    m_list.SetFolderIcon(m_folderOpenIcon, 0);
    m_list.SetFolderIcon(m_folderCloseIcon, 1);
    // The gear is the one icon scaled here, and it is handed over only if it has a width after
    // loading and scaling.
    vask::ScaleIconImage(m_gearIcon, 1.0);
    if (m_gearIcon.m_width > 0)
        m_list.SetGearIcon(m_gearIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(scrollBar, SIGNAL(valueChanged(int)), this, SLOT(onScrollValueChanged(int)));
    setAcceptDrops(true);
    // The tick drives the automatic scrolling in timerEvent, at about 20 steps a second.
    m_timerId = startTimer(50, Qt::CoarseTimer);
    createMenuActions();
}

WidgetLayerList::~WidgetLayerList() = default;

// Places the bar at the right edge and lays the rows out in what is left: at scale 1, a width of
// 200 gives a bar of 20 and rows 180 wide. The layout size is held to at least 1 by 1, even when
// the widget is narrower than the bar.
void WidgetLayerList::updateList()
{
    const int bar = vask::ScaleUI(kBarWidth);
    scrollBar->setGeometry(width() - bar, 0, bar, height());
    m_list.Layout(currentView(), qMax(1, width() - bar), qMax(1, height()));
    update();
}

// Centres the current layer's row in the list. With rows 40 high, row 10 and a list image 300
// high, the value is 400 + 20 - 150 = 270; the scroll bar itself limits the value to its range.
// Nothing moves when the bar is disabled or the layer has no visible row.
void WidgetLayerList::scrollToCurrent()
{
    vask::CMangaView* view = currentView();
    if (scrollBar->isEnabled() && view != nullptr) {
        vask::CMangaDoc* doc = view->GetDoc();
        const int row = doc->GetVisibleRowIndex(doc->GetCurrentIndex());
        const int h = vask::ScaleUI(kRowHeight);
        if (row != -1)
            scrollBar->setValue(row * h + h / 2 - m_list.GetListImage().m_height / 2);
    }
    update();
}

void WidgetLayerList::resizeEvent(QResizeEvent*)
{
    updateList();
}

void WidgetLayerList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The rows read the layers' thumbnails, which a stroke writes as it
    // draws: meanwhile the list shows its rows as last drawn.
    if (isCanvasBusy()) {
        m_list.Present(&painter);
        return;
    }
    m_list.Paint(&painter, layerPanelEdit(), currentView());
}

// Brings the controls beside the list in line with the document after a press or release; does
// nothing until the layer widget is registered with the hub.
void WidgetLayerList::refreshPanels()
{
    if (WidgetLayer* layer = UIHub::instance()->m_widgetLayer) {
        layer->panel->updateControl();
        layer->bottom->updatePanel();
    }
}

// Follows m_list's drag state, so it is called after MouseMove or MouseUp has changed that state.
void WidgetLayerList::updateCursor()
{
    setCursor(m_list.IsDropValid() ? Qt::DragMoveCursor : Qt::ArrowCursor);
}

void WidgetLayerList::mousePressEvent(QMouseEvent* event)
{
    layerPanelEndFloating();
    if (isCanvasBusy())
        return;
    // Forgets the layer of an earlier right click, so the menu's commands cannot act on it after a
    // press that hits no row.
    m_rightClickedLayer = -1;
    const int x = roundHalfAway(event->localPos().x());
    const int y = roundHalfAway(event->localPos().y());
    vask::CWaitCursorScope wait;
    if (event->button() == Qt::LeftButton) {
        // The timers are cleared before the press and read after it, so the logged lines cover
        // this press alone.
        vask::ResetProfileTimers();
        vask::ResetLayerProfileTimers();
        mousePress(layerPanelEdit(), x, y, vask::kButtonLeft);
        if (CWindowHost* main = layerPanelCanvas() != nullptr ? UIHub::instance()->m_mainWindow : nullptr) {
            main->benchLogLines(vask::GetViewBenchLines());
            main->benchLogLines(vask::GetLayerBenchLines());
            benchLog(QString());
        }
    } else if (event->button() == Qt::RightButton) {
        // The right press goes through the list like a left one; the layer under it is then
        // remembered for the menu, which opens on release.
        mousePress(layerPanelEdit(), x, y, vask::kButtonRight);
        if (vask::CMangaView* view = currentView()) {
            const int row = m_list.HoveredRow(view);
            m_rightClickedLayer = row >= 0 ? vask::RowToLayerIndex(view, row) : -1;
        }
    }
}

// Shared by real presses and by double clicks on the left part of a row. Any open transform is
// cancelled before the list may switch layers, and each stage is timed for the log.
void WidgetLayerList::mousePress(vask::CMangaEvent* edit, int x, int y, vask::TButtonType button)
{
    AppContext::instance();
    cancelCurrentTransform();
    vask::TLayerListAction action;
    benchBegin();
    const uint32_t flags = m_list.MouseDown(nullptr, edit, x, y, button, action);
    benchEnd(QStringLiteral("OnMouseDown: "));
    // Comes before the repaint so that new marks show at once. carryOut reads the document through
    // edit, so it is skipped without one.
    if (edit != nullptr)
        carryOut(edit, action);
    benchBegin();
    // Paints immediately instead of queueing, so the list answers the click before the panel
    // updates below run.
    repaint();
    benchEnd(QStringLiteral("repaint: "));
    benchBegin();
    layerPanelUpdate(flags);
    benchEnd(QStringLiteral("mangaUpdate Child: "));
    benchBegin();
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::LAYER_R);
    benchEnd(QStringLiteral("mangaUpdate Navi/Layer: "));
    benchBegin();
    refreshPanels();
    benchEnd(QStringLiteral("update layer panel: "));
    benchLog(QString());
}

// Finishes what m_list.MouseDown only reported. A range runs from the current layer to the clicked
// one in either direction, ends included: current 5 and clicked 2 marks 2 to 5, and marks outside
// it stay. While the document has layers, a toggle aimed at the current one is ignored. Pixel
// selection needs a target other than -1.
void WidgetLayerList::carryOut(vask::CMangaEvent* edit, const vask::TLayerListAction& action)
{
    vask::CMangaDoc* doc = edit->GetDoc();
    if (action.m_action == vask::TLayerListAction::kMarkRange) {
        const int from = qMin(doc->GetCurrentIndex(), action.m_layer);
        const int to = qMax(doc->GetCurrentIndex(), action.m_layer);
        for (int i = from; i <= to; ++i)
            doc->GetLayerList().SetMarked(i, true);
    } else if (action.m_action == vask::TLayerListAction::kToggleMark) {
        if (action.m_layer != doc->GetCurrentIndex() || doc->GetLayerCount() == 0)
            doc->GetLayerList().SetMarked(action.m_layer, !doc->IsLayerMarked(action.m_layer));
    } else if ((action.m_action == vask::TLayerListAction::kSelectPixels ||
                action.m_action == vask::TLayerListAction::kAddPixels) &&
               action.m_target != -1) {
        vask::CWaitCursorScope wait;
        vask::SelectPixels(edit, action.m_target, 0, action.m_action == vask::TLayerListAction::kAddPixels);
    }
}

void WidgetLayerList::mouseMoveEvent(QMouseEvent* event)
{
    if (isCanvasBusy())
        return;
    const uint32_t flags =
        m_list.MouseMove(currentView(), roundHalfAway(event->localPos().x()), roundHalfAway(event->localPos().y()));
    // A move that changes nothing but the hover returns no flags and skips the panel update; the
    // list is still repainted.
    if (flags != 0)
        layerPanelUpdate(flags);
    updateCursor();
    repaint();
}

// A left release completes a click or drag, a right release opens the menu, and any other button
// only refreshes the panels and returns early.
void WidgetLayerList::mouseReleaseEvent(QMouseEvent* event)
{
    if (isCanvasBusy())
        return;
    uint32_t flags = 0;
    if (event->button() == Qt::LeftButton) {
        vask::TLayerListAction action;
        flags = m_list.MouseUp(layerPanelEdit(), roundHalfAway(event->localPos().x()),
                               roundHalfAway(event->localPos().y()), action);
        // Shows the final row order before the editor opens or the move is logged.
        repaint();
        if (action.m_action == vask::TLayerListAction::kOpenEditor)
            openLayerDialog(action.m_layer);
        else if (action.m_action == vask::TLayerListAction::kMoved)
            reportMove();
    } else if (event->button() != Qt::RightButton) {
        layerPanelUpdate(UpdateFlags::NAVI_R);
        updateCursor();
        refreshPanels();
        return;
    }
    // The menu runs until it is closed, so the refreshes below already see the result of the
    // chosen command.
    if (event->button() == Qt::RightButton)
        showLayerMenu(event->globalPos());
    WidgetCanvas* canvas = layerPanelCanvas();
    if ((flags & UpdateFlags::CHILD) && canvas != nullptr)
        canvas->onUpdateDirty();
    layerPanelUpdate(flags | UpdateFlags::NAVI_R);
    updateCursor();
    refreshPanels();
}

// Runs after a drag has moved layers: the visible onion playback window drops its cache, and the
// insert position is logged.
void WidgetLayerList::reportMove()
{
    if (isOnionPlayWindowVisible())
        clearPlaybackCache(onionPlayWindow());
    static const char* const zones[] = {"DEST_TOP", "DEST_CENTER", "DEST_BOTTOM_ABOVE", "DEST_BOTTOM_BELOW"};
    const int zone = m_list.m_debugInsertDestType;
    debugLog(QStringLiteral("m_debugInsertSrc: ") + QString::number(m_list.m_debugInsertSrc));
    debugLog(QStringLiteral("m_debugInsertDest: ") + QString::number(m_list.m_debugInsertDest));
    // A zone outside 0 to 3 is logged with no name instead of reading past the table.
    debugLog(QStringLiteral("m_debugInsertDestType: ") +
             QLatin1String(zone >= 0 && zone < 4 ? zones[zone] : ""));
    debugLog(QStringLiteral("m_debugInsertParent: ") + QString::number(m_list.m_debugInsertParent));
}

void WidgetLayerList::mouseDoubleClickEvent(QMouseEvent* event)
{
    vask::CMangaView* view = currentView();
    if (view == nullptr)
        return;
    vask::CMangaDoc* doc = view->GetDoc();
    const int row = m_list.HoveredRow(view);
    const int index = vask::RowToLayerIndex(view, row);
    const vask::CMangaLayer* layer = row >= 0 ? doc->GetLayer(index) : nullptr;
    if (layer == nullptr)
        return;
    const int x = roundHalfAway(event->localPos().x());
    // Works out where the row's left part ends: 20, plus 10 when clipped, 20 for each folder level
    // and 41 for a folder. A clipped layer at depth 2 gives 20 + 10 + 40 = 70, a folder at depth 1
    // gives 81, both before scaling. From there rightwards the dialog opens; further left the
    // double click counts as another press, so quick repeated clicks are not lost.
    int c = 20 + (layer->IsClipping() ? 10 : 0) + 20 * doc->GetLayerDepth(index) + (layer->IsFolder() ? 41 : 0);
    c = vask::ScaleUI(c);
    if (x >= c)
        openLayerDialog(index);
    else
        mousePress(layerPanelEdit(), x, roundHalfAway(event->localPos().y()), vask::kButtonLeft);
}

void WidgetLayerList::scrollBy(int delta)
{
    scrollBar->setValue(scrollBar->value() + delta);
    update();
}

// Each event scrolls one row whatever its size, so deltas of 120 and 240 move equally far. Pixel
// deltas are used only when the angle delta is null.
void WidgetLayerList::wheelEvent(QWheelEvent* event)
{
    const int step = vask::ScaleUI(kRowHeight);
    const QPoint angle = event->angleDelta();
    const QPoint pixels = event->pixelDelta();
    if (angle.y() > 0)
        scrollBy(-step);
    else if (!angle.isNull())
        scrollBy(step);
    else if (pixels.y() != 0)
        scrollBy(pixels.y() > 0 ? -step : step);
    else if (pixels.x() != 0)
        scrollBy(pixels.x() > 0 ? -step : step);
}

// Scrolls a row per tick while a layer is dragged past the top or bottom edge. The pointer is
// asked for directly because a mouse held still sends no move events.
void WidgetLayerList::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || m_list.GetDragSource() < 0)
        return;
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (pos.y() < 0)
        scrollBar->setValue(scrollBar->value() - vask::ScaleUI(kRowHeight));
    else if (pos.y() > height())
        scrollBar->setValue(scrollBar->value() + vask::ScaleUI(kRowHeight));
}

void WidgetLayerList::leaveEvent(QEvent*)
{
    // A position far outside the rows clears the hover.
    m_list.MouseMove(currentView(), 99999, 99999);
    update();
}

void WidgetLayerList::onScrollValueChanged(int)
{
    update();
}

// Qt delivers a drop only if the drag was accepted here, so a full document or a current vector
// layer turns files away at once. Whether the data holds URLs is checked on the drop.
void WidgetLayerList::dragEnterEvent(QDragEnterEvent* event)
{
    vask::CMangaView* view = currentView();
    if (view == nullptr || isCanvasBusy())
        return;
    const vask::CMangaDoc* doc = view->GetDoc();
    const vask::CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    if (doc->CanAddLayer() && (current == nullptr || !current->IsVector()))
        event->acceptProposedAction();
}

void WidgetLayerList::dropEvent(QDropEvent* event)
{
    if (isProcessing())
        return;
    layerPanelEndFloating();
    AppContext::instance();
    cancelCurrentTransform();

    if (layerPanelCanvas() == nullptr || !event->mimeData()->hasUrls())
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(url.toLocalFile());
    importFiles(paths, false);
    event->acceptProposedAction();
}

// Imports what it can and reports the rest in a single message. With room for 2 more layers,
// dropping 5 images adds 2 and counts 3 as skipped.
void WidgetLayerList::importFiles(const QStringList& paths, bool intoVectorLayer)
{
    if (currentView() == nullptr || isCanvasBusy())
        return;
    int skipped = 0;
    for (const QString& path : paths) {
        // Checked again for every file: one import must not pass the layer limit.
        const vask::CMangaDoc* doc = currentView()->GetDoc();
        const vask::CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
        const bool vector = current != nullptr && current->IsVector();
        // A current vector layer takes an image as an object, so there the caller's flag decides
        // and not the layer limit.
        if (vector ? !intoVectorLayer : !doc->CanAddLayer()) {
            ++skipped;
            continue;
        }
        importFile(path);
    }
    if (skipped == 0)
        return;
    // If there is still room after the loop, the vector layer was the obstacle; otherwise the
    // limit was.
    const QString reason = currentView()->GetDoc()->CanAddLayer()
                               ? textLayer(108)
                               : textFile(kFileLayersAtMost).arg(vask::CMangaDoc::kMaxLayers);
    const QString text = textFile(kFileFilesNotAdded);
    // The reason goes in last, so a percent marker inside it cannot be filled by the counts.
    QMessageBox::warning(this, QString(), text.arg(skipped).arg(paths.size()).arg(reason), QMessageBox::Ok);
}

void WidgetLayerList::importFile(const QString& path)
{
    vask::CMangaEdit* edit = layerPanelEdit();
    if (edit == nullptr)
        return;
    // Lower case makes KZP match kzp.
    const QString extension = QFileInfo(path).suffix().toLower();
    vask::CWaitCursorScope wait;
    if (vask::IsQtImageExt(extension)) {
        addImageFile(edit, path);
    } else if (extension == QStringLiteral("kzp")) {
        importProject(path);
    }
    layerPanelUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R);
}

// The caller has already made sure that an edit context exists. A first check refuses a project
// without touching the undo history; only then does the import itself run.
void WidgetLayerList::importProject(const QString& path)
{
    vask::CMangaEdit* edit = layerPanelEdit();
    vask::CMangaDoc* doc = edit->GetDoc();
    const vask::WString file = path.toStdU16String();
    // What cannot come in is refused before anything is recorded.
    int32_t layers = 0;
    const vask::TProjectImport allowed = vask::CheckProjectImport(*doc, file, layers);
    if (allowed != vask::PROJECT_IMPORT_DONE) {
        warnImportRefused(allowed, file, layers, vask::CMangaDoc::kMaxLayers - doc->GetLayerCount());
        return;
    }
    // Must be matched by endProcessing on every way out, so no return may be placed between them.
    beginProcessing();
    vask::TProjectLoadInfo info;
    const vask::TProjectImport result = vask::ImportProjectStep(*doc, *edit->GetUndo(), file, info);
    endProcessing();
    if (result == vask::PROJECT_IMPORT_DONE) {
        WidgetCanvas::warnOversizedTexts(this, info.m_oversizedTexts);
        WidgetCanvas::warnTextSizes(this, info.m_textSizes);
        return;
    }
    // The import stopped after it had started, so the whole view is redrawn before the message
    // appears.
    edit->GetView()->InvalidateAll();
    edit->GetView()->Update();
    if (result == vask::PROJECT_IMPORT_DAMAGED)
        WidgetCanvas::warnMissingLayers(this, info.m_missingLayers);
    else
        warnImportRefused(result, file, layers, vask::CMangaDoc::kMaxLayers - doc->GetLayerCount());
}

// The layer count and the room left matter only for the no-room message, and the path only for the
// last one, which covers every other reason.
void WidgetLayerList::warnImportRefused(vask::TProjectImport reason, const vask::WString& path, int layers,
                                        int room)
{
    if (reason == vask::PROJECT_IMPORT_POSITION) {
        QMessageBox::warning(this, QString(), textLayer(108), QMessageBox::Ok);
    } else if (reason == vask::PROJECT_IMPORT_NO_ROOM) {
        WidgetCanvas::warnNoLayerRoom(this, layers, room);
    } else {
        WidgetCanvas::warnInvalidProject(this, path);
    }
}
