/*
 * Writes debug text, labels and timings to the debug and bench windows. Each writer first offers
 * itself to queuedOnWindowThread; on a foreign thread the call is queued and returns at once, and
 * the queued call then does the work on the window thread. Text for a window that is missing is
 * dropped, not stored. The bench functions share one start time, so benchBegin has to come before
 * benchEnd or benchEndMs.
 */
#include "host/debug_log.h"

#include "_manga/core/timing.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/dialog_debug.h"
#include "host/tool_windows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QThread>

#include <cstdint>
#include <utility>

namespace {

// Shared by both logs, so their lines form one numbered sequence.
int32_t g_debugLineCounter = 0;
uint32_t g_benchStart = 0;

void writeDebugLine(const QCheckBox* gate, const QString& text)
{
    DialogDebug* window = debugLogWindow();
    // A line dropped here uses up no number, so the visible numbers have no gaps: after [4] comes
    // [5], however many were skipped between.
    if (window == nullptr || !window->isVisible() || !gate->isChecked())
        return;
    const int32_t n = g_debugLineCounter++;
    window->appendLog(QLatin1Char('[') + QString::number(n) + QStringLiteral("] ") + text);
    window->appendLog(QString());
}

// The windows and the line counter belong to the window thread: a writer
// called on another thread (a canvas thread's callback) queues its write
// there, in order, and returns true.
template <typename TWrite>
bool queuedOnWindowThread(TWrite write)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to queue to, so the caller carries on
    // directly.
    if (app == nullptr || QThread::currentThread() == app->thread())
        return false;
    // The lambdas capture their arguments by value, since they run after the caller has returned.
    QMetaObject::invokeMethod(app, std::move(write), Qt::QueuedConnection);
    return true;
}

} // namespace

void debugLog(const QString& text)
{
    if (queuedOnWindowThread([text] { debugLog(text); }))
        return;
    if (DialogDebug* window = debugLogWindow())
        writeDebugLine(window->m_addLog, text);
}

void debugWmLog(const QString& text)
{
    if (queuedOnWindowThread([text] { debugWmLog(text); }))
        return;
    if (DialogDebug* window = debugLogWindow())
        writeDebugLine(window->m_addWMLog, text);
}

void setDebugLabel(int index, const QString& text)
{
    if (queuedOnWindowThread([index, text] { setDebugLabel(index, text); }))
        return;
    if (DialogDebug* window = debugLogWindow())
        window->setLabelText(index, text);
}

void setDebugTimeLabel(int index, const QString& name, unsigned ms)
{
    if (queuedOnWindowThread([index, name, ms] { setDebugTimeLabel(index, name, ms); }))
        return;
    if (DialogDebug* window = debugLogWindow())
        window->setLabelTiming(index, name, ms);
}

void benchLog(const QString& text)
{
    if (queuedOnWindowThread([text] { benchLog(text); }))
        return;
    DialogBench* window = benchLogWindow();
    if (window != nullptr && window->isVisible())
        window->appendLog(text);
}

// A second call overwrites the start, so measurements cannot be nested. Ending one does not clear
// it, and several ends can report times from the same begin.
unsigned benchBegin()
{
    g_benchStart = static_cast<uint32_t>(vask::GetTimeMs());
    return g_benchStart;
}

void benchEndMs(const QString& label, int* elapsed)
{
    const uint32_t ms = vask::ElapsedMs(g_benchStart, static_cast<uint32_t>(vask::GetTimeMs()));
    benchLog(label + QString::number(ms) + QStringLiteral(" [ms]"));
    // The out value is optional; benchEnd passes null.
    if (elapsed != nullptr)
        *elapsed = static_cast<int>(ms);
}

void benchEnd(const QString& label)
{
    benchEndMs(label, nullptr);
}
