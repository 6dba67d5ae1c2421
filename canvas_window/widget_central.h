// The main window's central widget: the tabbed document area of canvas
// windows and, under it, the processing, transform, timeline and
// stroke-debug bars, hidden until needed. It opens dropped files. The
// progress functions frame every long operation of the program.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_view.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QScrollBar;
class WidgetStrokeDebug;
class WidgetTransform;
class WidgetTransformMesh;

// The progress bar of a long operation, shown once it lasts over a second.
class WidgetProcessing : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetProcessing(QWidget* parent = nullptr);
    ~WidgetProcessing() override;

    QProgressBar* progressBar;
    // Milliseconds of the processing clock at construction and at beginProcessing.
    int64_t startTime;
    // From beginProcessing to endProcessing.
    bool busy = false;
};

// The animation timeline: a shell of six empty rows and idle scroll bars.
class WidgetTimeline : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTimeline(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    vask::CImageView display;
    QScrollBar* horizontalBar;
    QScrollBar* verticalBar;
};

class WidgetCentral : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetCentral(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdiArea; }
    WidgetTransform* transformBar() const { return m_widgetTransform; }
    WidgetTransformMesh* meshBar() const { return m_widgetTransformMesh; }
    WidgetStrokeDebug* strokeDebugBar() const { return m_widgetStrokeDebug; }
    WidgetProcessing* processingBar() const { return m_widgetProcessing; }
    WidgetTimeline* timelineBar() const { return m_widgetTimeline; }
    // A long operation runs between beginProcessing and endProcessing.
    bool isProcessing() const;

public Q_SLOTS:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Every drag is accepted; a drop of files is taken unless processing.
    void dropEvent(QDropEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    // The canvas windows other than the one now current (Ctrl+Tab, another
    // document opened or closed) get no more of the pointer or the keys: a
    // stroke held there ends where its pen last was.
    void endInputBehind(QMdiSubWindow* current);

    QMdiArea* m_mdiArea;
    WidgetTransform* m_widgetTransform;
    WidgetTransformMesh* m_widgetTransformMesh;
    WidgetStrokeDebug* m_widgetStrokeDebug;
    WidgetProcessing* m_widgetProcessing;
    WidgetTimeline* m_widgetTimeline;
};

// Opens the files of the URLs in order while the engine has a free document
// slot, logging each URL's path and local file name; the number of files
// left unopened for want of a slot.
int openDroppedFiles(const QList<QUrl>& urls, const std::function<void(const QString&)>& open);

// Shows the wait cursor and marks the processing bar busy. The pair does not nest.
void beginProcessing();
// The progress callback of long operations (a vask::TProgressFunc): shows
// the bar once the operation is over a second old, fills it by the report's
// kind, then lets the window repaint without user input. Always true.
bool reportProgress(vask::TProgressInfo info);
// Hides the bar, clears busy and brings back the cursor from before beginProcessing;
// a close asked for meanwhile is asked again.
void endProcessing();
// A close of the window that arrived while processing: endProcessing asks it again.
void closeAfterProcessing(QWidget* window);

// Tests: the clock of the progress functions (null: GetTimeMs).
void setProcessingClock(int64_t (*clock)());
