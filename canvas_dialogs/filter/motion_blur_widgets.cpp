/*
 * Lets the user point a blur direction with the mouse and shows the blur on a thumbnail of the
 * current layer. The direction control stores the angle and redraws its dial during a drag; on
 * release it asks the open dialog for the canvas preview and then for the thumbnail. The thumbnail
 * widget takes distance and angle from that dialog and builds its picture anew on each paint.
 */
#include "canvas_dialogs/filter/motion_blur_widgets.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/motion_blur.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_dialogs/filter/dial_drawing.h"
#include "canvas_dialogs/filter/dialog_filter_motion_blur.h"
#include "canvas_window/widget_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int scaledSide(double side)
{
    // Cut, not rounded: 150 at a scale of 1.25 is 187.5 and gives 187.
    return static_cast<int>(side * vask::GetUIScale());
}

// The layer's thumbnail of its kind over white: a colour thumbnail blended,
// a grey one as black ink of its coverage; other kinds leave white.
void composeThumb(vask::CMangaLayer& layer, vask::CImage32& work)
{
    const int w = work.GetWidth();
    const int h = work.GetHeight();
    vask::CImage64 image64(w, h);
    vask::CImage32 image32(w, h);
    vask::CImage16 image16(w, h);
    vask::CImage8 image8(w, h);
    // The call takes one buffer per pixel depth, but the loop below reads only the 32-bit and
    // 8-bit ones.
    layer.RenderThumb(&image64, &image32, &image16, &image8, true);
    // White must be laid before the loop, since BlendPixel mixes with what is already there.
    work.Fill(vask::TPixel32{0xFFFFFFFFu});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (layer.IsKind32())
                work.BlendPixel(x, y, image32.GetPixel(x, y), 255);
            else if (layer.IsKind8())
                work.BlendPixel(x, y, vask::TPixel32{0xFF000000u}, image8.GetPixel(x, y).m_v);
        }
    }
}

} // namespace

int thumbBlurDistance(int distance, int thumbWidth, int layerWidth)
{
    // 100 pixels on a layer 4000 wide become 5 on a thumbnail 200 wide; 10 pixels give 0.5, cut to
    // 0 and raised to 1. The product is taken in double, so it cannot overflow an int. layerWidth
    // must not be 0.
    return std::max(1, static_cast<int>(static_cast<double>(distance) * thumbWidth / layerWidth));
}

WidgetImageDir::WidgetImageDir(QWidget* parent)
    : QWidget(parent), m_image(scaledSide(150), scaledSide(150))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Gives sizeHint a valid size; until this call m_size is -1 by -1.
    redraw();
}

QSize WidgetImageDir::sizeHint() const
{
    return m_size;
}

void WidgetImageDir::setAngleFromPoint(QMouseEvent* event)
{
    // floor(v + 0.5) also rounds correctly left of or above the widget: -2.7 gives -3, where a
    // plain cast of -2.2 would give -2.
    const int x = static_cast<int>(std::floor(event->localPos().x() + 0.5));
    const int y = static_cast<int>(std::floor(event->localPos().y() + 0.5));
    // In a 150 pixel image the centre is 75, so a pointer at (75, 150) gives Atan2(75, 0),
    // straight down.
    m_angle = vask::Atan2(y - m_image.GetHeight() / 2, x - m_image.GetWidth() / 2);
}

// Has to follow a change of m_angle, since setAngle only stores the value and paintEvent shows the
// finished m_qimage.
void WidgetImageDir::redraw()
{
    const double w = m_image.GetWidth();
    // A thin rhombus around the centre: at 150 pixels it reaches 52.5 each way along the angle and
    // 7.5 to each side.
    drawDirectionDial(m_image, {{0, -0.05 * w}, {0.35 * w, 0}, {0, 0.05 * w}, {-0.35 * w, 0}}, m_angle);
    QImage drawn(m_image.GetWidth(), m_image.GetHeight(), QImage::Format_ARGB32);
    vask::ImageToQImage(m_image, drawn, 0);
    m_qimage = drawn;
    m_size = m_qimage.size();
}

void WidgetImageDir::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_qimage);
}

void WidgetImageDir::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_image.Resize(width(), height());
}

void WidgetImageDir::mousePressEvent(QMouseEvent* event)
{
    setAngleFromPoint(event);
    redraw();
    repaint();
    m_dragging = true;
}

void WidgetImageDir::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves with no button held; only those after a press may turn the
    // needle.
    if (!m_dragging)
        return;
    setAngleFromPoint(event);
    redraw();
    repaint();
}

void WidgetImageDir::mouseReleaseEvent(QMouseEvent*)
{
    // The release position is not read, so the angle stays as the last press or move set it. The
    // previews wait until now, so a drag redraws the dial alone.
    m_dragging = false;
    if (DialogFilterMotionBlur* dialog = DialogFilterMotionBlur::s_dialog) {
        dialog->updatePreview();
        dialog->repaintThumbPreview();
    }
}

WidgetMotionBlurPreview::WidgetMotionBlurPreview(QWidget* parent)
    : QWidget(parent), m_size(scaledSide(200), scaledSide(150))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WidgetMotionBlurPreview::sizeHint() const
{
    return m_size;
}

// Each early return leaves m_qimage as it was, so the previous thumbnail stays on show.
void WidgetMotionBlurPreview::render()
{
    DialogFilterMotionBlur* dialog = DialogFilterMotionBlur::s_dialog;
    WidgetCanvas* canvas = filterCanvas();
    if (dialog == nullptr || canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // Only the fitted width and height are used; paintEvent draws the result from the top left
    // corner.
    const vask::TRect fit = vask::GetFitAspectRect(m_size.width(), m_size.height(), layer->GetWidth(),
                                                   layer->GetHeight());
    if (fit.w <= 0 || fit.h <= 0)
        return;
    vask::CImage32 work(fit.w, fit.h);
    composeThumb(*layer, work);
    // The blur works on a tiled image, so the composed thumbnail is copied into one first.
    vask::CImageTile32 tiled(fit.w, fit.h);
    vask::CopyAt(tiled, 0, 0, work);
    vask::TFilterContext context;
    context.Init32(tiled, 0, 0, nullptr, nullptr);
    // The distance is scaled by the same ratio as the picture, so the blur looks as strong here as
    // on the full layer; the angle needs no scaling.
    vask::FilterMotionBlur32(context, tiled, thumbBlurDistance(dialog->distance(), fit.w, layer->GetWidth()),
                             dialog->angle());
    QImage drawn(fit.w, fit.h, QImage::Format_ARGB32);
    vask::TileImageToQImage(tiled, drawn, 0);
    m_qimage = drawn;
}

void WidgetMotionBlurPreview::paintEvent(QPaintEvent*)
{
    // Built on each paint, so a repaint is enough to pick up a new distance, angle or layer.
    render();
    QPainter painter(this);
    painter.drawImage(0, 0, m_qimage);
}

void WidgetMotionBlurPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    repaint();
}
