/*
 * Builds a log window and fills it with figures about the current canvas. The Information, memory
 * and tile slots ask currentIdleEngineCanvas() for a canvas and stop when it gives null; the first
 * two write through appendLog into one text view, the last dumps images. The label and timing
 * setters are public, so other code can post its own measurements. Showing the window switches
 * both profiling timers on and hiding it switches them off.
 */
#include "canvas_dialogs/dialog_debug.h"

#include "_manga/engine/canvas_report.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/core/profiling.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/debug_dump.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/current_canvas.h"
#include "host/app_context.h"
#include "dialogs/option_dialog.h"
#include "host/window_host.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdint>

namespace {

const int kMargin = 4;

// Shared guard of setLabelText and labelText: with nine labels, 0 and 8 pass while -1 and 9 fail.
bool isLabelIndex(int index)
{
    return index >= 0 && index < DialogDebug::kLabelCount;
}

// For w 640, h 480, x -8 and y 16 the text is "640 * 480 / -8,16".
QString sizeAndOffset(int32_t w, int32_t h, int32_t x, int32_t y)
{
    return QString::number(w) + QStringLiteral(" * ") + QString::number(h) + QStringLiteral(" / ") +
           QString::number(x) + QLatin1Char(',') + QString::number(y);
}

// "i: [x,y,w,h] ms ms" for the rectangle the getter gives; returns ms.
template <typename TGetter>
uint32_t appendTimedBounds(DialogDebug* window, int32_t index, TGetter getter)
{
    // The clock is read directly around the getter, so building the text and appending it stay
    // outside the measured time.
    const int64_t start = vask::GetTimeMs();
    const vask::TRect r = getter();
    const uint32_t ms = static_cast<uint32_t>(vask::GetTimeMs() - start);
    window->appendLog(QString::number(index) + QStringLiteral(": [") + QString::number(r.x) + QLatin1Char(',') +
                      QString::number(r.y) + QLatin1Char(',') + QString::number(r.w) + QLatin1Char(',') +
                      QString::number(r.h) + QStringLiteral("] ") + QString::number(ms) + QStringLiteral(" ms"));
    return ms;
}

} // namespace

void openDebugFolder()
{
    CWindowHost::openFolderInBrowser(AppContext::instance()->m_debugFolder);
}

void setProfilingRecording(bool on)
{
    // Plain switches without a count: the last call decides whether the timers record.
    vask::GetProfileTimer().SetEnabled(on);
    vask::GetThreadProfileTimer().SetEnabled(on);
}

DialogDebug::DialogDebug(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // Taken by reference to the pointer, so the new label lands in m_labels; labelText and
    // setLabelText use the entries without a null test.
    for (QLabel*& label : m_labels) {
        label = new QLabel(QStringLiteral("---"), this);
        layout->addWidget(label);
    }
    m_log = new QTextEdit(this);
    // The only item with a stretch above 0, so spare height goes to the log while labels, buttons
    // and boxes keep theirs.
    layout->addWidget(m_log, 99);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_info = new QPushButton(QStringLiteral("Information"), this);
    m_memory = new QPushButton(QStringLiteral("Heap Memory Used"), this);
    m_exportMipTiles = new QPushButton(QStringLiteral("Export Mip Tiles"), this);
    for (QPushButton* button : {m_clear, m_info, m_memory, m_exportMipTiles})
        layout->addWidget(button, 0);
    m_addLog = new QCheckBox(QStringLiteral("Add Log"), this);
    m_addLog->setChecked(true);
    layout->addWidget(m_addLog, 0);
    m_addWMLog = new QCheckBox(QStringLiteral("Add WM Log"), this);
    layout->addWidget(m_addWMLog, 0);
    connect(m_clear, &QPushButton::clicked, this, &DialogDebug::onClear);
    connect(m_info, &QPushButton::clicked, this, &DialogDebug::onInfo);
    connect(m_memory, &QPushButton::clicked, this, &DialogDebug::onMemory);
    connect(m_exportMipTiles, &QPushButton::clicked, this, &DialogDebug::onExportMipTiles);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

QSize DialogDebug::sizeHint() const
{
    return QSize(vask::ScaleUI(300), vask::ScaleUI(500));
}

void DialogDebug::appendLog(const QString& text)
{
    m_log->append(text);
}

void DialogDebug::setLabelText(int index, const QString& text)
{
    if (isLabelIndex(index))
        m_labels[index]->setText(text);
}

void DialogDebug::setLabelTiming(int index, const QString& name, unsigned ms)
{
    // Integer division: 16 ms gives 62 fps and anything above 1000 ms gives 0. The test keeps 0 ms
    // from dividing by zero.
    const unsigned fps = ms == 0 ? 0 : 1000 / ms;
    setLabelText(index, name + QStringLiteral(": ") + QString::number(ms) + QStringLiteral(" ms -> ") +
                            QString::number(fps) + QStringLiteral(" fps"));
}

void DialogDebug::appendTiming(const QString& name, unsigned ms)
{
    appendLog(name + QStringLiteral(": ") + QString::number(ms) + QStringLiteral(" ms"));
}

QString DialogDebug::labelText(int index) const
{
    return isLabelIndex(index) ? m_labels[index]->text() : QString();
}

QString DialogDebug::logText() const
{
    return m_log->toPlainText();
}

void DialogDebug::onClear(bool)
{
    m_log->clear();
}

void DialogDebug::onInfo(bool)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt returns null when there is no primary screen, and 0 is logged then; otherwise the cast
    // drops the fraction.
    const int dpiX = screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchX()) : 0;
    appendLog(QStringLiteral("logicalDotsPerInchX: ") + QString::number(dpiX));
    appendLog(QStringLiteral("UIMag: ") + QString::number(vask::GetUIScale(), 'g', 6));
    appendLog(QString());
    // The bounds scan reads every raster layer's tiles.
    vask::CMangaCanvas* canvas = currentIdleEngineCanvas();
    // The dpi and scale lines are already in the log, so the button reports them even when no
    // canvas is available.
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->GetDoc();
    const vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    appendLog(QStringLiteral("Layer - ") +
              sizeAndOffset(layer->GetWidth(), layer->GetHeight(), layer->GetOfsX(), layer->GetOfsY()));
    if (layer->HasMask()) {
        const vask::CLayerMask* mask = layer->GetMask();
        appendLog(QStringLiteral("Mask - ") +
                  sizeAndOffset(mask->GetWidth(), mask->GetHeight(), mask->GetOfsX(), mask->GetOfsY()));
    }
    // Totals of whole milliseconds: a layer timed at 0 ms adds nothing, so many quick layers can
    // still sum to 0.
    uint32_t sum1 = 0;
    uint32_t sum2 = 0;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        vask::CMangaLayer* each = doc->GetLayer(i);
        if (each == nullptr || !each->IsRaster())
            continue;
        // Two lines per raster layer under the same index: first the draft rectangle, then the
        // bounds, with the times kept in separate sums so the two getters can be compared. The
        // lambda runs before the call returns, so capturing the pointer is enough.
        sum1 += appendTimedBounds(this, i, [each] { return each->GetDraftRectInDoc(); });
        sum2 += appendTimedBounds(this, i, [each] { return each->GetBounds(); });
        appendLog(QString());
    }
    appendLog(QStringLiteral("sum1: ") + QString::number(sum1));
    appendLog(QStringLiteral("sum2: ") + QString::number(sum2));
}

void DialogDebug::onMemory(bool)
{
    // The figures read every layer and undo record.
    vask::CMangaCanvas* canvas = currentIdleEngineCanvas();
    if (canvas == nullptr)
        return;
    appendLog(vask::ToQString(vask::GetCanvasMemoryText(*canvas)));
    appendLog(QString());
    for (const vask::WString& line : vask::GetCanvasMemoryLines(*canvas))
        appendLog(vask::ToQString(line));
    appendLog(QString());
}

void DialogDebug::onExportMipTiles(bool)
{
    vask::CMangaCanvas* canvas = currentIdleEngineCanvas();
    if (canvas == nullptr)
        return;
    const vask::CViewTileCache* cache = canvas->GetView()->GetTileCache();
    // The null test sits in the loop condition, so a view without a tile cache dumps nothing but
    // the folder still opens.
    for (int32_t i = 0; cache != nullptr && i < cache->GetSlotCount(); ++i) {
        if (const vask::CImage32* tile = cache->GetSlot(i).m_image)
            vask::DumpImage32(*tile);
    }
    openDebugFolder();
}

void DialogDebug::showEvent(QShowEvent* event)
{
    setProfilingRecording(true);
    QDialog::showEvent(event);
}

void DialogDebug::hideEvent(QHideEvent* event)
{
    // Qt also sends hide and show events when the window is minimised and restored, so recording
    // pauses in between.
    setProfilingRecording(false);
    QDialog::hideEvent(event);
}
