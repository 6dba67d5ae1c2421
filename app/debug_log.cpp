#include "host/debug_log.h"

#include "_manga/core/timing.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/dialog_debug.h"
#include "host/tool_windows.h"

#include <QCheckBox>

#include <cstdint>

namespace {

int32_t g_debugLineCounter = 0;
uint32_t g_benchStart = 0;

void writeDebugLine(const QCheckBox* gate, const QString& text)
{
    DialogDebug* window = debugLogWindow();
    if (window == nullptr || !window->isVisible() || !gate->isChecked())
        return;
    const int32_t n = g_debugLineCounter++;
    window->appendLog(QLatin1Char('[') + QString::number(n) + QStringLiteral("] ") + text);
    window->appendLog(QString());
}

} // namespace

void debugLog(const QString& text)
{
    if (DialogDebug* window = debugLogWindow())
        writeDebugLine(window->m_addLog, text);
}

void debugWmLog(const QString& text)
{
    if (DialogDebug* window = debugLogWindow())
        writeDebugLine(window->m_addWMLog, text);
}

void setDebugLabel(int index, const QString& text)
{
    if (DialogDebug* window = debugLogWindow())
        window->setLabelText(index, text);
}

void setDebugTimeLabel(int index, const QString& name, unsigned ms)
{
    if (DialogDebug* window = debugLogWindow())
        window->setLabelTiming(index, name, ms);
}

void benchLog(const QString& text)
{
    DialogBench* window = benchLogWindow();
    if (window != nullptr && window->isVisible())
        window->appendLog(text);
}

unsigned benchBegin()
{
    g_benchStart = static_cast<uint32_t>(vask::GetTimeMs());
    return g_benchStart;
}

void benchEndMs(const QString& label, int* elapsed)
{
    const uint32_t ms = vask::ElapsedMs(g_benchStart, static_cast<uint32_t>(vask::GetTimeMs()));
    benchLog(label + QString::number(ms) + QStringLiteral(" [ms]"));
    if (elapsed != nullptr)
        *elapsed = static_cast<int>(ms);
}

void benchEnd(const QString& label)
{
    benchEndMs(label, nullptr);
}
