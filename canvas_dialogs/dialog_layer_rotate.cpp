/*
 * Lets the user choose a rotation angle by dragging a preview of the current layer or by typing
 * degrees. The dialog owns the preview picture, and the dial draws it through a pointer. The angle
 * lives in the dial alone: typing writes it there through onRotate(), dragging changes it
 * directly, and angle() returns it. The text field is brought up to date when a drag ends. The
 * layer itself is not changed here.
 */
#include "canvas_dialogs/dialog_layer_rotate.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/resample/transform_image.h"
#include "canvas_window/current_canvas.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kRotateTitle = 0;
constexpr int kRotateAngle = 1;
constexpr int kRotateDegree = 2;
constexpr int32_t kThumbBox = 260;
constexpr int32_t kDialMargin = 20;

vask::CMangaLayer* currentLayerOfMain()
{
    WidgetCanvas* canvas = currentMainCanvas();
    if (canvas == nullptr)
        return nullptr;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    return doc->GetLayer(doc->GetCurrentIndex());
}

} // namespace

// ---- the dial ----

WidgetLayerRotate::WidgetLayerRotate(const vask::CImage32* picture, QWidget* parent)
    : QWidget(parent),
      m_picture(picture),
      m_view(picture->GetWidth() + kDialMargin, picture->GetHeight() + kDialMargin)
{
    // The drag takes the centre of m_view as the centre of the widget, which holds only while the
    // widget keeps the size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::OpenHandCursor);
}

QSize WidgetLayerRotate::sizeHint() const
{
    return QSize(m_view.GetWidth(), m_view.GetHeight());
}

void WidgetLayerRotate::paintEvent(QPaintEvent*)
{
    // The same buffer serves every paint, so the checkerboard must first cover the previous
    // rotation before the picture is blended in.
    m_view.FillChecker(vask::TPixel32{0xFFF0F0F0u}, vask::TPixel32{0xFFE0E0E0u}, 8);
    const double axes[2] = {1.0, 1.0};
    vask::TransformImageBlend(static_cast<vask::CImage32&>(m_view), *m_picture, -vask::DegToRad(m_angle), 1.0, m_angle != 0.0 ? 1 : 0, axes, 0, 0,
                              m_view.GetWidth(), m_view.GetHeight(), m_picture->GetWidth() / 2,
                              m_picture->GetHeight() / 2, 0.0, 0.0, nullptr);
    QPainter painter(this);
    m_view.DrawAt(&painter, 0, 0);
}

void WidgetLayerRotate::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_lastX = qRound(event->localPos().x());
    m_lastY = qRound(event->localPos().y());
    setCursor(Qt::ClosedHandCursor);
}

void WidgetLayerRotate::mouseMoveEvent(QMouseEvent* event)
{
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    if (!m_dragging) {
        setCursor(Qt::OpenHandCursor);
    } else {
        const int cx = m_view.GetWidth() / 2;
        const int cy = m_view.GetHeight() / 2;
        // Angles are measured around the centre, from the previous mouse position to the new one.
        // With y growing downwards, a clockwise drag gives a positive step.
        const double a0 = std::atan2(double(m_lastY - cy), double(m_lastX - cx));
        const double a1 = std::atan2(double(y - cy), double(x - cx));
        double step = vask::RadToDeg(a1 - a0);
        // atan2 jumps at 180 degrees: going from 170 to -170 gives -340, which is corrected to the
        // real step of 20.
        if (step > 180.0)
            step -= 360.0;
        if (step < -180.0)
            step += 360.0;
        // Steps add up without wrapping, so two full turns clockwise add 720 degrees.
        m_angle += step;
        repaint();
    }
    m_lastX = x;
    m_lastY = y;
}

void WidgetLayerRotate::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    // Only the text is rounded. setText() does not emit textEdited, so onRotate() does not run and
    // a dragged 33.4 shows as 33 while m_angle keeps the fraction.
    if (m_angleField != nullptr)
        m_angleField->setText(QString::number(std::round(m_angle)));
}

// ---- the dialog ----

DialogLayerRotate::DialogLayerRotate(QWidget* parent) : OptionDialog(parent), m_dial(nullptr), m_field(new QLineEdit)
{
    // The picture must exist before the dial is created, since the dial's constructor takes its
    // size from it.
    buildPicture();
    m_dial = new WidgetLayerRotate(&m_picture);
    m_dial->m_angleField = m_field;
    QHBoxLayout* row = addRow();
    row->addWidget(new QLabel(textRotate(kRotateAngle)), 1);
    m_field->setText(QStringLiteral("0"));
    row->addWidget(m_field, 1);
    row->addWidget(new QLabel(textRotate(kRotateDegree)), 1);
    m_top->addWidget(m_dial);
    const vask::CMangaLayer* layer = currentLayerOfMain();
    // A text layer is rotated by number only. The hidden dial is still needed, because it stores
    // the angle.
    if (layer != nullptr && layer->IsText())
        m_dial->hide();
    addOkCancelRow();
    connect(m_field, SIGNAL(textEdited(QString)), this, SLOT(onRotate()));
    installLayout(textRotate(kRotateTitle));
}

void DialogLayerRotate::buildPicture()
{
    // A single transparent pixel stands in when there is no layer, its kind has no preview or a
    // buffer cannot be allocated, so the dial still gets a picture to measure.
    m_picture.Resize(1, 1);
    m_picture.Fill(vask::TPixel32{0});
    vask::CMangaLayer* layer = currentLayerOfMain();
    if (layer == nullptr || (layer->GetKind() != 4 && layer->GetKind() != 2))
        return;
    const vask::TRect fit = vask::GetFitAspectRect(kThumbBox, kThumbBox, layer->GetWidth(), layer->GetHeight());
    vask::CImage32 thumb32;
    vask::CImage8 thumb8;
    if (!thumb32.Resize(fit.w, fit.h) || !thumb8.Resize(fit.w, fit.h))
        return;
    layer->RenderThumb(nullptr, &thumb32, nullptr, &thumb8, true);
    if (layer->GetKind() == 4) {
        m_picture.Resize(fit.w, fit.h);
        vask::CopyAt(m_picture, 0, 0, thumb32);
        return;
    }
    m_picture.Resize(fit.w, fit.h);
    // Kind 2 comes as an 8-bit thumbnail and is painted onto white, whereas kind 4 is copied with
    // its own pixels.
    m_picture.Fill(vask::TPixel32{0xFFFFFFFFu});
    vask::TPaintContext32 ctx(vask::PAINT_NORMAL);
    vask::BltWhole(ctx, m_picture, 0, 0, thumb8);
}

double DialogLayerRotate::angle() const
{
    return m_dial->m_angle;
}

void DialogLayerRotate::onRotate()
{
    bool ok = false;
    const double value = m_field->text().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return;
    m_dial->m_angle = value;
    m_dial->repaint();
}

void DialogLayerRotate::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}
