/*
 * Keeps the size picture and the sample stroke as separate images and joins them in one panel
 * image, which painting copies to the widget. A resize sets the dimensions of the three images
 * before both pictures are drawn again, while refresh redraws them at their present dimensions.
 * The stroke has to be drawn first, because renderSize is the step that joins the two and
 * repaints. A click changes the brush record first, then brings the brush list, the brush controls
 * and this panel into line with it.
 */
#include "panels/widget_brush_preview.h"

#include "_manga/brush/brush_info.h"
#include "_manga/document/brush_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/line_draw.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "canvas_window/widget_canvas.h"

#include <QPainter>

#include <algorithm>

namespace {

const uint32_t kPreviewPanelGrey = 0xFF808080u;

vask::TPixel32 previewSizeColor()
{
    return vask::TPixel32{vask::IsDarkTheme() ? 0xFFA0A0A0u : 0xFF808080u};
}

vask::TPixel32 previewMinSizeColor()
{
    return vask::TPixel32{vask::IsDarkTheme() ? 0xFF707070u : 0xFF000000u};
}

vask::TPixel32 previewSizeBgColor()
{
    return vask::TPixel32{vask::IsDarkTheme() ? 0xFF505050u : 0xFFFFFFFFu};
}

// A disc of the radius at the picture's centre; a disc larger than the
// picture fills it.
void fillPreviewDisc(vask::CImageView& image, double radius, vask::TPixel32 colour)
{
    // No point of the picture is farther from the centre than half the diagonal, so a radius above
    // the longer side covers it: at 80 by 80 a corner is about 57 away.
    const double limit = std::max(image.m_width, image.m_height);
    if (radius > limit) {
        image.Fill(colour);
        return;
    }
    vask::TDabParam<vask::TPixel32> style;
    style.m_value = colour;
    style.m_opacity = 255;
    style.m_antiAlias = 1;
    style.m_normalBlend = 1;
    vask::TDabCircle disc;
    disc.m_x = image.m_width / 2.0;
    disc.m_y = image.m_height / 2.0;
    disc.m_radius = radius;
    vask::FillCircle<vask::CImageView>(style, image, disc);
}

void drawPreviewFrame(vask::CImageView& image)
{
    const vask::TPixel32 black{0xFF000000u};
    const double right = image.m_width < 2 ? 1 : image.m_width - 1;
    const double bottom = image.m_height < 2 ? 1 : image.m_height - 1;
    vask::DrawLine<vask::CImageView>(image, 0, 0, right, 0, black, 96);
    vask::DrawLine<vask::CImageView>(image, 0, bottom, right, bottom, black, 96);
    // The side lines stop one pixel short of the horizontal ones, so corners are not drawn twice.
    vask::DrawLine<vask::CImageView>(image, 0, 1, 0, bottom - 1, black, 96);
    vask::DrawLine<vask::CImageView>(image, right, 1, right, bottom - 1, black, 96);
}

WidgetCanvas* previewCanvas()
{
    CWindowHost* window = UIHub::instance()->m_mainWindow;
    return window != nullptr ? window->currentCanvas() : nullptr;
}

} // namespace

WidgetBrushPreview::WidgetBrushPreview(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize WidgetBrushPreview::sizeHint() const
{
    return QSize(vask::ScaleUI(240), vask::ScaleUI(80));
}

QSize WidgetBrushPreview::minimumSizeHint() const
{
    return QSize(vask::ScaleUI(50), vask::ScaleUI(40));
}

void WidgetBrushPreview::resizeEvent(QResizeEvent*)
{
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    // The size picture gets the least of the height, two fifths of the width and 512; the stroke
    // gets the remaining width, up to 512. At 240 by 80 that makes 80 and 160. The floor of 1
    // keeps a tiny widget from asking for an empty image.
    const int c = std::max(1, std::min({h, 2 * (w / 5), 512}));
    const int s = std::max(1, std::min(w - c, 512));
    m_panelImage.Resize(w, h);
    m_sizeImage.Resize(c, h);
    m_strokeImage.Resize(s, h);
    renderStroke();
    renderSize();
}

void WidgetBrushPreview::renderStroke()
{
    if (vask::CBrushInfo* brush = currentBrush())
        vask::DrawBrushPreview(brush, m_strokeImage, 0);
}

void WidgetBrushPreview::renderSize()
{
    m_sizeImage.Fill(previewSizeBgColor());
    m_panelImage.Fill(vask::TPixel32{kPreviewPanelGrey});
    if (const vask::CBrushInfo* brush = currentBrush()) {
        // m_curR is a diameter: 40 at zoom 0.5 gives a radius of 10, and without a canvas the zoom
        // counts as 1. The full disc goes first because the one scaled by m_minR is painted over
        // it.
        double r = brush->m_curR / 2.0;
        if (WidgetCanvas* canvas = previewCanvas())
            r *= canvas->mangaCanvas()->GetView()->GetViewTransform()->GetZoom();
        fillPreviewDisc(m_sizeImage, r, previewSizeColor());
        fillPreviewDisc(m_sizeImage, r * brush->m_minR, previewMinSizeColor());
        if (brush->m_R != brush->m_curR) {
            QPainter painter(m_sizeImage.GetQImage());
            painter.setPen(vask::IsDarkTheme() ? Qt::gray : Qt::black);
            painter.drawText(vask::ScaleUI(4), vask::ScaleUI(12), QStringLiteral("*"));
        }
        drawPreviewFrame(m_sizeImage);
    }
    // The stroke starts where the size picture ends, and the grey fill shows beyond both: at 1200
    // by 300 they take 300 and 512, leaving 388.
    m_panelImage.CopyAt(0, 0, m_sizeImage);
    m_panelImage.CopyAt(m_sizeImage.m_width, 0, m_strokeImage);
    repaint();
}

void WidgetBrushPreview::refresh()
{
    renderStroke();
    renderSize();
}

void WidgetBrushPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_panelImage.DrawAt(&painter, 0, 0);
}

void WidgetBrushPreview::mousePressEvent(QMouseEvent*)
{
    if (vask::CBrushInfo* brush = currentBrush())
        brush->m_curR = brush->m_R;
    UIHub* hub = UIHub::instance();
    if (hub->m_widgetBrush != nullptr) {
        hub->m_widgetBrush->list->updateCurrentThumbCache();
        hub->m_widgetBrush->list->repaintList();
    }
    if (hub->m_widgetBrushControl != nullptr)
        hub->m_widgetBrushControl->updateControl();
    refresh();
}
