/*
 * Builds the benchmark window and connects its controls to the slots that run the measurements.
 * The log view is created first, because the system facts are appended to it before the other
 * widgets exist. Choosing a list entry runs it at once through onComboFunc, and the execute button
 * runs the current entry again. The free helpers format headers and speed ratios and write them
 * through benchLog. Showing and hiding the window switches profile recording on and off.
 */
#include "canvas_dialogs/dialog_bench.h"

#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "host/debug_log.h"
#include "canvas_dialogs/dialog_debug.h"
#include "host/window_host.h"
#include "platform/memory_available.h"
#include "platform/screen_metrics.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int kMargin = 4;
const int kMaxVisibleItems = 100;

// The position of each text is its BenchItem value, with the title at 0; "PixelSet/Get" at index 5
// is kPixelSetGet. A new entry must be added to both lists at the same place, or a choice runs the
// wrong benchmark.
const char* const kBenchItems[] = {
    "---- Benchmark (select to execute) ----", "Fill32", "Fill64", "Rotate32", "push CBrushInfo", "PixelSet/Get",
    "Rasterize", "EnginePacked", "Layer Bound Rect", "Resize View", "Update Aux", "Merge View", "Text Render Cache",
};

int cpuThreadCount()
{
    // The lower bound keeps the count usable even if Qt cannot detect the processor's threads.
    return std::max(1, QThread::idealThreadCount());
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    // The row is made without a parent; addLayout in the constructor hands it to the window's
    // layout.
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

QString shifted(uint64_t bytes, int shift, const char* unit)
{
    // The shift divides by a power of two and drops the remainder: 20 gives MB, 30 GB and 40 TB,
    // so 1536 MB shown with a shift of 30 reads 1 GB.
    return QString::number(bytes >> shift) + QLatin1String(unit);
}

} // namespace

QString defaultThreadItem(int cpuThreads)
{
    // A count of 32 gives "Default (16)" and a count of 0 gives "Default (1)".
    return QStringLiteral("Default (") + QString::number(std::min(16, std::max(1, cpuThreads))) + QLatin1Char(')');
}

void benchHeader(const QString& name)
{
    const QString rule(32, QLatin1Char('='));
    benchLog(QString());
    benchLog(rule);
    benchLog(name);
    benchLog(rule);
}

void benchImprovement(const QString& prefix, unsigned a, unsigned b)
{
    // Times are whole milliseconds, so a very short run can be 0 and would divide by zero.
    if (b == 0)
        return;
    // a is the slower time and b the faster one, so 300 and 120 give x2.5. A result below 1 means
    // that b took longer.
    const double ratio = static_cast<double>(a) / static_cast<double>(b);
    benchLog(prefix + QStringLiteral("Improvement: x") + QString::number(ratio, 'g', 6));
}

DialogBench::DialogBench(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_log = new QTextEdit(this);
    writeSystemInfo();
    const auto button = [this](const char* text) { return new QPushButton(QLatin1String(text), this); };
    m_clearLog = button("Clear Log");
    m_updateView = button("UpdateView");
    m_updateViewDirty = button("UpdateView Dirty");
    m_updateViewDirtyMT = button("UpdateView Dirty MT x10");
    m_viewCache = button("ViewCache");
    m_mipmap = button("Mipmap");
    m_updateVector = button("Update Vector");
    m_stroke = button("Stroke");
    m_strokeCurrent = button("Stroke (Current)");
    m_theo = button("Theoretical Value");
    m_theo2 = button("Theoretical Value 2");
    m_benchCombo = new QComboBox(this);
    m_benchCombo->setMaxVisibleItems(kMaxVisibleItems);
    for (const char* item : kBenchItems)
        m_benchCombo->addItem(QLatin1String(item));
    m_execute = button("Execute Above");
    m_threadCombo = new QComboBox(this);
    m_threadCombo->setMaxVisibleItems(kMaxVisibleItems);
    // The default takes row 0, so row n is n threads and the row index can be passed on as the
    // thread count without conversion.
    m_threadCombo->addItem(defaultThreadItem(cpuThreadCount()));
    for (int n = 1; n <= 16; ++n)
        m_threadCombo->addItem(QString::number(n) + QStringLiteral(" Threads"));

    layout->addWidget(m_log, 99);
    layout->addWidget(m_clearLog, 1);
    layout->addSpacing(10);
    for (QPushButton* each : {m_updateView, m_updateViewDirty, m_updateViewDirtyMT})
        layout->addWidget(each, 1);
    layout->addLayout(buttonRow({m_viewCache, m_mipmap, m_updateVector}), 1);
    layout->addLayout(buttonRow({m_stroke, m_strokeCurrent}), 1);
    layout->addLayout(buttonRow({m_theo, m_theo2}), 1);
    layout->addWidget(m_benchCombo, 1);
    layout->addWidget(m_execute, 1);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(QStringLiteral("Set Thread Num"), this), 0);
    layout->addWidget(m_threadCombo, 0);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    // The signals are connected after both lists are filled. Adding the first item moves the
    // current index from -1 to 0, which would otherwise already call the slots during
    // construction.
    connect(m_clearLog, &QPushButton::clicked, this, &DialogBench::onClear);
    connect(m_updateView, &QPushButton::clicked, this, &DialogBench::onUpdateView);
    connect(m_updateViewDirty, &QPushButton::clicked, this, &DialogBench::onUpdateViewDirty);
    connect(m_updateViewDirtyMT, &QPushButton::clicked, this, &DialogBench::onUpdateViewDirty2);
    connect(m_viewCache, &QPushButton::clicked, this, &DialogBench::onViewCache);
    connect(m_mipmap, &QPushButton::clicked, this, &DialogBench::onOnUpdate);
    connect(m_updateVector, &QPushButton::clicked, this, &DialogBench::onVector);
    connect(m_stroke, &QPushButton::clicked, this, &DialogBench::onStroke);
    connect(m_strokeCurrent, &QPushButton::clicked, this, &DialogBench::onStroke2);
    connect(m_theo, &QPushButton::clicked, this, &DialogBench::onTheo);
    connect(m_theo2, &QPushButton::clicked, this, &DialogBench::onTheo2);
    // The signal comes only when the index changes, so choosing the same entry again runs nothing;
    // the execute button is there for a repeat.
    connect(m_benchCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogBench::onComboFunc);
    connect(m_execute, &QPushButton::clicked, this, &DialogBench::onFuncExecute);
    connect(m_threadCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DialogBench::onComboMaxThread);
}

void DialogBench::writeSystemInfo()
{
    appendLog(QString::number(cpuThreadCount()) + QStringLiteral(" Threads CPU"));
    appendLog(QString());
    vask::TScreenMetrics screen;
    // If the metrics cannot be read the whole block is left out, and the memory block below works
    // the same way.
    if (vask::GetScreenMetrics(screen)) {
        appendLog(QString::number(screen.m_dpiX) + QStringLiteral(" , ") + QString::number(screen.m_dpiY) +
                  QStringLiteral(" dpi ( LOGPIXELS X,Y )"));
        appendLog(QString::number(screen.m_width) + QStringLiteral(" * ") + QString::number(screen.m_height) +
                  QStringLiteral(" px ( HORZRES,VERTRES )"));
        appendLog(QString());
    }
    vask::TMemoryStatus memory;
    if (vask::GetMemoryStatus(memory)) {
        appendLog(QStringLiteral("TotalPhys: ") + shifted(memory.m_totalPhys, 20, " MB"));
        appendLog(QStringLiteral("AvailPhys: ") + shifted(memory.m_availPhys, 20, " MB"));
        // The same amount is written in both units: 128 TB reads "131072 GB (128 TB)".
        appendLog(QStringLiteral("TotalVirtual: ") + shifted(memory.m_totalVirtual, 30, " GB (") +
                  shifted(memory.m_totalVirtual, 40, " TB)"));
        appendLog(QStringLiteral("AvailVirtual: ") + shifted(memory.m_availVirtual, 30, " GB (") +
                  shifted(memory.m_availVirtual, 40, " TB)"));
        appendLog(QString());
    }
    appendLog(QStringLiteral("UI FontFamily: ") + QApplication::font().family());
    appendLog(QString());
    const CWindowHost* window = windowHost();
    const WidgetBrush* brushPanel = UIHub::instance()->m_widgetBrush;
    // The list is reached only when both the window and the brush panel exist. Otherwise the load
    // times below are written as 0 ms, so the lines appear either way.
    const WidgetBrushList* list = window != nullptr && brushPanel != nullptr ? brushPanel->list : nullptr;
    const auto ms = [](int64_t value, const char* name) {
        return QLatin1String(name) + QString::number(value) + QStringLiteral(" ms");
    };
    appendLog(ms(list != nullptr ? list->m_loadBrushMs : 0, "LoadBrush: "));
    appendLog(ms(list != nullptr ? list->m_loadEraserMs : 0, "LoadEraser: "));
    appendLog(ms(window != nullptr ? window->translateMenuTime() : 0, "TranslateMenu: "));
    appendLog(QString());
    appendLog(QStringLiteral("MAC Address: ") + vask::GetMacAddress());
    appendLog(QString());
    appendLog(QStringLiteral("DisplayProfile: ") + vask::ToQString(vask::GetDisplayProfilePath()));
    appendLog(QString());
}

QSize DialogBench::sizeHint() const
{
    return QSize(vask::ScaleUI(500), vask::ScaleUI(500));
}

void DialogBench::appendLog(const QString& text)
{
    m_log->append(text);
}

QString DialogBench::logText() const
{
    return m_log->toPlainText();
}

void DialogBench::onClear(bool)
{
    m_log->clear();
}

void DialogBench::onFuncExecute(bool)
{
    benchLog(QString());
    // With the title entry selected this adds just the empty line, since index 0 runs no
    // benchmark.
    onComboFunc(m_benchCombo->currentIndex());
}

void DialogBench::onComboMaxThread(int index)
{
    vask::SetThreadCount(index);
}

void DialogBench::showEvent(QShowEvent* event)
{
    // Recording follows visibility rather than the window's lifetime, so closing the window, which
    // hides it, ends the recording too.
    setProfilingRecording(true);
    QDialog::showEvent(event);
}

void DialogBench::hideEvent(QHideEvent* event)
{
    setProfilingRecording(false);
    QDialog::hideEvent(event);
}
