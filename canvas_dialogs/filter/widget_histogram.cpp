/*
 * Shows the histogram of the current layer and passes mouse events to its owner. calcHistogram
 * fills the tables, drawHistogram draws them into m_image and paintEvent only copies that image,
 * so new data needs these steps in that order. The mouse handlers repaint and then call the
 * owner's callbacks.
 */
#include "canvas_dialogs/filter/widget_histogram.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/histogram.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/current_canvas.h"
#include "dialogs/option_dialog.h"
#include "host/window_host.h"
#include "canvas_window/widget_canvas.h"

#include <QPainter>

namespace {

void notify(TTrackbarNotify notification)
{
    // A callback left null is skipped, so an owner sets only those it needs.
    if (notification != nullptr)
        notification();
}

} // namespace

WidgetHistogram::WidgetHistogram(QWidget* parent) : QWidget(parent)
{
    // Zeroed tables of 256 entries let drawHistogram run before the first calcHistogram.
    for (std::vector<uint32_t>& table : m_tables)
        table.assign(256, 0);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

QSize WidgetHistogram::sizeHint() const
{
    // The width of 1 is a bare minimum that the expanding policy lets the layout stretch; the
    // height stays fixed.
    return QSize(1, vask::ScaleUI(120));
}

void WidgetHistogram::calcHistogram()
{
    vask::CMangaCanvas* canvas = currentEngineCanvas();
    if (canvas == nullptr)
        return;
    // Begun after the null check, so no return can leave the wait cursor on.
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    vask::GetLayerHistogram(canvas, m_tables);
    vask::EndWaitCursor(previous);
}

// Changes only m_image; a repaint has to follow before it is seen.
void WidgetHistogram::drawHistogram(int lo, int hi)
{
    vask::CMangaCanvas* canvas = currentEngineCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->GetDoc();
    const vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // Folders are drawn as colour from tables 1 to 3, 8-bit layers from table 0. Other kinds leave
    // the image unchanged.
    if (layer->IsFolder() || layer->IsKind64() || layer->IsKind32()) {
        vask::DrawHistogramRgb(m_tables[1].data(), m_tables[2].data(), m_tables[3].data(), m_image, 1.0, lo, hi);
    } else if (layer->IsKind8()) {
        const vask::TPixel32 ground{vask::IsDarkTheme() ? 0xFF404040u : 0xFFFFFFFFu};
        vask::DrawHistogram(m_tables[0].data(), m_image, 1.0, vask::TPixel32{0xFFA0A0A0u}, ground, lo, hi);
    }
}

void WidgetHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetHistogram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_image.Resize(width(), height());
}

void WidgetHistogram::mousePressEvent(QMouseEvent*)
{
    // repaint paints at once, so it shows the image as it stood before the callback.
    repaint();
    notify(m_onPress);
}

// Tracking is not switched on here, so by Qt's default moves arrive only while a button is held.
void WidgetHistogram::mouseMoveEvent(QMouseEvent*)
{
    repaint();
    notify(m_onMove);
}

void WidgetHistogram::mouseReleaseEvent(QMouseEvent*)
{
    repaint();
    notify(m_onRelease);
}
