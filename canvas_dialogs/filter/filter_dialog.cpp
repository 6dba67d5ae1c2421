/*
 * Runs the filter dialogs: the frame lays out the rows, keeps the window position and times the
 * previews, while the derived class supplies updatePreview and apply. A control change goes
 * through markChanged, which stamps the clock, and the timer compares that stamp with the idle
 * delay, so a burst of changes costs one preview. finishFrame has to run before the dialog is
 * shown, because the timer starts on show and only when the frame is ready. runFilterDialog takes
 * a built dialog from exec to the end of the filter mode.
 */
#include "canvas_dialogs/filter/filter_dialog.h"

#include "_manga/core/key_state.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/filter/filter_previews.h"
#include "host/update_flags.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "platform/native_window_loss.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

uint32_t timeMsLow()
{
    return static_cast<uint32_t>(vask::GetTimeMs());
}

TFilterClock g_clock = timeMsLow;

} // namespace

uint32_t filterClockMs()
{
    return g_clock();
}

void setFilterClock(TFilterClock clock)
{
    // g_clock is never null, so filterClockMs can call it unchecked.
    g_clock = clock != nullptr ? clock : timeMsLow;
}

WidgetCanvas* filterCanvas()
{
    CWindowHost* window = windowHost();
    return window != nullptr ? window->currentCanvas() : nullptr;
}

QString radiusText(double radius)
{
    // 9.5 gives "9.50" and 12.9 gives "12": the upper range is cut, not rounded.
    if (radius < 10)
        return QString::number(radius, 'f', 2);
    return QString::number(static_cast<long long>(std::trunc(radius)));
}

QString signedText(int value)
{
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

void processTimed(WidgetCanvas* canvas, const QString& label, bool repaint, const std::function<void()>& operation)
{
    beginProcessing();
    benchBegin();
    operation();
    benchEnd(label);
    // Repainted after benchEnd, so the measured time covers the operation alone. canvas is used
    // only here.
    if (repaint)
        canvas->repaintDirty();
    endProcessing();
}

// place is kept as a pointer and written in hideEvent, so it must outlive the dialog; values is
// copied.
DialogFilterFrame::DialogFilterFrame(QWidget* parent, TFilterDialogPlace* place, const TFilterFrameValues& values)
    : QDialog(parent), m_layout(new QVBoxLayout(this)), m_place(place), m_values(values)
{
    vask::RemoveHelpButton(this);
    // A window another program destroyed ends the dialog as Cancel does;
    // Qt would otherwise wait on it, unseen, for good.
    vask::WatchNativeWindowLoss(this, [this] {
        if (isVisible())
            reject();
    });
}

QSize DialogFilterFrame::sizeHint() const
{
    if (m_values.width == 0)
        return QDialog::sizeHint();
    // The height of 1 is only a hint: the layout's minimum size makes the window as tall as its
    // rows.
    return QSize(vask::ScaleUI(m_values.width), 1);
}

void DialogFilterFrame::addRow(std::initializer_list<std::pair<QWidget*, int>> widgets)
{
    auto* row = new QHBoxLayout;
    for (const auto& widget : widgets)
        row->addWidget(widget.first, widget.second);
    m_layout->addLayout(row);
}

QCheckBox* DialogFilterFrame::addPreviewBox(const QString& text)
{
    m_preview = new QCheckBox(text, this);
    m_preview->setChecked(true);
    m_layout->addWidget(m_preview);
    // clicked fires for the user's clicks but not for setChecked, so setting the box from code
    // starts no preview.
    connect(m_preview, &QCheckBox::clicked, this, &DialogFilterFrame::onPreviewChecked);
    return m_preview;
}

void DialogFilterFrame::finishFrame(const QString& title)
{
    auto* row = new QHBoxLayout;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    row->addWidget(buttons);
    m_layout->addLayout(row);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (m_values.minimumPolicy)
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    if (!title.isNull())
        setWindowTitle(title);
    m_ready = true;
}

void DialogFilterFrame::markChanged()
{
    m_lastChange = filterClockMs();
    m_dirty = true;
}

bool DialogFilterFrame::previewChecked() const
{
    return m_preview == nullptr || m_preview->isChecked();
}

void DialogFilterFrame::restorePlace()
{
    if (m_place->remembered)
        move(m_place->x, m_place->y);
    else
        vask::MoveToCenter(this, windowHostWidget());
}

void DialogFilterFrame::startPreviewTimer()
{
    if (!m_ready || m_values.period == 0)
        return;
    // A second show replaces the running timer, so at most one is alive.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(m_values.period, Qt::CoarseTimer);
    // Changes marked while the dialog was being built are dropped here, so the first tick does not
    // preview for them.
    m_dirty = false;
}

void DialogFilterFrame::previewWithWaitCursor()
{
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    updatePreview();
    vask::EndWaitCursor(previous);
}

void DialogFilterFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    restorePlace();
    if (m_values.previewOnShow)
        updatePreview();
    startPreviewTimer();
}

void DialogFilterFrame::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // OK and Cancel both hide the dialog, so either way the next dialog given the same place opens
    // here.
    m_place->x = pos().x();
    m_place->y = pos().y();
    m_place->remembered = true;
}

void DialogFilterFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || m_timerId == 0)
        return;
    // The rest must be longer than the delay: with idleDelay 300, 300 ms still waits and 301 ms
    // goes on.
    if (!m_dirty || vask::ElapsedMs(m_lastChange, filterClockMs()) <= m_values.idleDelay)
        return;
    // m_dirty stays set on this return, so the change is still pending while the box is off.
    if (m_values.timerNeedsPreview && !previewChecked())
        return;
    // Cleared before the preview, so a change marked during updatePreview is kept for a later
    // tick.
    m_dirty = false;
    if (m_values.tickWaitCursor)
        previewWithWaitCursor();
    else
        updatePreview();
}

// Runs at once for both states, without the idle delay; updatePreview has to read the box itself.
void DialogFilterFrame::onPreviewChecked(bool)
{
    previewWithWaitCursor();
}

// Takes ownership: dialog must come from new and must not be used by the caller afterwards.
void runFilterDialog(CWindowHost* window, WidgetCanvas* canvas, DialogFilterFrame* dialog)
{
    if (dialog->exec() == QDialog::Accepted) {
        // exec has returned and the window is hidden, but the object still holds the chosen values
        // for apply.
        dialog->apply();
        window->mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    }
    delete dialog;
    // Reached after OK and Cancel alike, so the filter mode ends on both paths.
    window->afterFilter(canvas);
    vask::NoOperation();
}
