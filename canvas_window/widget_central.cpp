/*
 * Lays out the tabbed document area with the bars below it, opens dropped files, and runs the
 * progress display for long work. Such work calls beginProcessing, then reportProgress as often as
 * it likes, then endProcessing; these free functions share one bar, one saved cursor and one
 * possible window to close, so the calls must pair up and not nest. Progress reports let paint and
 * timer events run in the middle of the work, which is why drops are refused while the bar is busy
 * and closing a window can be put off until the end.
 */
#include "canvas_window/widget_central.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_stroke_debug.h"
#include "canvas_window/widget_transform.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const int kFileFilesNotOpened = 31;

// The one processing bar, the cursor beginProcessing replaced and the clock.
WidgetProcessing* s_processing = nullptr;
// A single slot: a second beginProcessing before the matching end would overwrite the handle of
// the first.
vask::TCursorHandle s_savedCursor = vask::NO_CURSOR_CHANGE;
// QPointer becomes null when the widget is destroyed, so a window that has gone in the meantime is
// not closed afterwards.
QPointer<QWidget> s_closeAfterProcessing;
int64_t (*s_clock)() = nullptr;

int64_t processingNow()
{
    return s_clock != nullptr ? s_clock() : vask::GetTimeMs();
}

// Qt fills in the format itself: %p is the percentage, %v the value and %m the maximum.
void setBar(QProgressBar* bar, const char* format, int maximum, int value)
{
    bar->setFormat(QLatin1String(format));
    bar->setRange(0, maximum);
    bar->setValue(value);
}

void fillBar(QProgressBar* bar, const vask::TProgressInfo& info)
{
    switch (info.m_kind) {
    case vask::PROGRESS_PERCENT:
        setBar(bar, "%p%", 100, static_cast<int>(info.m_percent));
        break;
    case vask::PROGRESS_COUNT:
        setBar(bar, "%v/%m", info.m_total, info.m_current);
        break;
    case vask::PROGRESS_COUNTER:
        // The amount of work is unknown here, so the bar goes round: a counter of 250 shows 50,
        // and at 300 it starts again from 0.
        setBar(bar, "%v", 100, info.m_counter % 100);
        break;
    default:
        break;
    }
}

// A bar created without parent and hidden at once, under the document area.
template <class TBar>
TBar* addHiddenBar(QVBoxLayout* layout)
{
    auto* bar = new TBar();
    bar->hide();
    // Adding the bar to the layout gives it the layout's widget as parent, which then owns it.
    // Hiding it first keeps it from taking up room until it is shown.
    layout->addWidget(bar, 1);
    return bar;
}

} // namespace

WidgetProcessing::WidgetProcessing(QWidget* parent)
    : QWidget(parent), progressBar(new QProgressBar(this)), startTime(processingNow())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(progressBar);
}

WidgetProcessing::~WidgetProcessing()
{
    // Cleared only when this bar is the registered one, so destroying an older bar does not unhook
    // a newer one. With no bar registered, the processing functions still handle the cursor and
    // skip the display.
    if (s_processing == this)
        s_processing = nullptr;
}

WidgetTimeline::WidgetTimeline(QWidget* parent)
    : QWidget(parent), horizontalBar(new QScrollBar(Qt::Horizontal, this)),
      verticalBar(new QScrollBar(Qt::Vertical, this))
{
    horizontalBar->setFocusPolicy(Qt::NoFocus);
    verticalBar->setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize WidgetTimeline::sizeHint() const
{
    return QSize(0, vask::ScaleUI(200));
}

// The picture is drawn here once per size, and paintEvent only copies it. The scroll bars leave a
// free square at the bottom right corner.
void WidgetTimeline::resizeEvent(QResizeEvent* event)
{
    (void)event;
    const int s = vask::ScaleUI(30);
    const int h = vask::ScaleUI(20);
    display.Resize(width(), height());
    horizontalBar->setGeometry(0, height() - h, width(), h);
    verticalBar->setGeometry(width() - h, 0, h, height() - h);
    display.Fill(vask::TPixel32{0xFF404040u});
    // At a scale of 1 the rows start at y = 1, 31, 61 and so on up to 151, each 28 high with a gap
    // of 2; the first is lighter.
    for (int k = 0; k < 6; ++k) {
        const vask::TPixel32 colour{k == 0 ? 0xFFE0E0E0u : 0xFF808080u};
        display.FillRect(5 * s + 1, 1 + k * s, display.GetWidth() - 2, s - 2, colour);
    }
}

void WidgetTimeline::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    display.DrawAt(&painter, 0, 0);
}

WidgetCentral::WidgetCentral(QWidget* parent) : QWidget(parent)
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    // Qt also sends this signal with a null window when none is active any more; endInputBehind
    // then ends the input of each open canvas.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &WidgetCentral::endInputBehind);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mdiArea, 100);
    m_widgetProcessing = addHiddenBar<WidgetProcessing>(layout);
    m_widgetTransform = addHiddenBar<WidgetTransform>(layout);
    m_widgetTransformMesh = addHiddenBar<WidgetTransformMesh>(layout);
    m_widgetTimeline = addHiddenBar<WidgetTimeline>(layout);
    m_widgetStrokeDebug = addHiddenBar<WidgetStrokeDebug>(layout);
    s_processing = m_widgetProcessing;
    setAcceptDrops(true);
}

void WidgetCentral::endInputBehind(QMdiSubWindow* current)
{
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        auto* canvas = qobject_cast<WidgetCanvas*>(sub->widget());
        if (sub != current && canvas != nullptr)
            canvas->endCutOffInput();
    }
}

bool WidgetCentral::isProcessing() const
{
    return m_widgetProcessing->busy;
}

void WidgetCentral::mouseDoubleClickEvent(QMouseEvent* event)
{
    (void)event;
    CWindowHost* window = windowHost();
    // Acts only while no canvas is open.
    if (window != nullptr && window->currentCanvas() == nullptr)
        window->onFileOpen();
}

void WidgetCentral::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void WidgetCentral::dropEvent(QDropEvent* event)
{
    CWindowHost* window = windowHost();
    // Files are not opened in the middle of a save or other long work, since that work may still
    // be using the documents.
    if (isProcessing() || window == nullptr || !event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    const int unopened =
        openDroppedFiles(urls, [window](const QString& path) { window->openFile(path, true, false); });
    if (unopened > 0) {
        // The text takes two numbers: how many files were left out, then how many were dropped.
        const QString text = textFile(kFileFilesNotOpened);
        QMessageBox::warning(this, QString(), text.arg(unopened).arg(urls.size()), QMessageBox::Ok);
    }
    if (WidgetCanvas* canvas = window->currentCanvas())
        canvas->updateLayout();
}

// Returns how many files were not tried. The engine is asked before each one because the previous
// file may have taken the last free place: with five files and room for three, it stops at index 3
// and returns 2. A file whose opening fails is not counted.
int openDroppedFiles(const QList<QUrl>& urls, const std::function<void(const QString&)>& open)
{
    for (int i = 0; i < urls.size(); ++i) {
        if (!vask::GetMangaEngine()->CanOpenDocument())
            return urls.size() - i;
        debugLog(urls[i].path(QUrl::FullyDecoded));
        debugLog(urls[i].toLocalFile());
        open(urls[i].toLocalFile());
    }
    return 0;
}

void beginProcessing()
{
    s_savedCursor = vask::BeginWaitCursor();
    if (s_processing == nullptr)
        return;
    s_processing->busy = true;
    s_processing->startTime = processingNow();
}

bool reportProgress(vask::TProgressInfo info)
{
    if (s_processing == nullptr)
        return true;
    // The bar appears only once the work has lasted more than 1000 ms, so short saves do not make
    // it flash.
    if (s_processing->isHidden() && processingNow() - s_processing->startTime > 1000)
        s_processing->show();
    fillBar(s_processing->progressBar, info);
    // The work runs on this thread, so without this call the bar would not be repainted. User
    // input is held back to keep clicks and keys from changing the document meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void endProcessing()
{
    if (s_processing != nullptr) {
        s_processing->hide();
        s_processing->busy = false;
    }
    vask::EndWaitCursor(s_savedCursor);
    s_savedCursor = vask::NO_CURSOR_CHANGE;
    if (s_closeAfterProcessing != nullptr) {
        // The close is queued for the event loop and not called here, because the caller, such as
        // saveFile, still uses its canvas after this function returns.
        QTimer::singleShot(0, s_closeAfterProcessing.data(), &QWidget::close);
        s_closeAfterProcessing = nullptr;
    }
}

// Remembers one window; a later call replaces the earlier one. The close happens at the next
// endProcessing.
void closeAfterProcessing(QWidget* window)
{
    s_closeAfterProcessing = window;
}

// Replaces the time source of the bar's delay; null goes back to the system time.
void setProcessingClock(int64_t (*clock)())
{
    s_clock = clock;
}
