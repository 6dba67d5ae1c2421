/*
 * Shows the colour of the gradient editor's current stop and lets the user replace it. The stop
 * belongs to the dialog's property part and is fetched again for each paint and press, since the
 * current one can change or be missing. A new colour is written straight into the stop, then the
 * dialog refreshes itself.
 */
#include "panels/widget_grad_color.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "_manga/image/image_view.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/line_draw.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_prop.h"

#include <QColorDialog>
#include <QPainter>

namespace {

// The colour a stop shows: the brush colours for the fore and back types.
uint32_t effectiveColor(const vask::TGradientStop& stop)
{
    const vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    // Fore and back stops follow the brush at the time of painting; the colour stored in the stop
    // is not touched.
    if (stop.colorType == vask::GRADIENT_COLOR_FORE)
        return env->GetForeColor();
    if (stop.colorType == vask::GRADIENT_COLOR_BG)
        return env->GetBackColor();
    return stop.color;
}

} // namespace

WidgetGradColor::WidgetGradColor(QWidget* parent, DialogGradEdit* dialog) : QWidget(parent), m_dialog(dialog)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

WidgetGradColor::~WidgetGradColor() = default;

QSize WidgetGradColor::sizeHint() const
{
    return QSize(vask::ScaleUI(24), vask::ScaleUI(24));
}

void WidgetGradColor::showEvent(QShowEvent*)
{
}

void WidgetGradColor::resizeEvent(QResizeEvent*)
{
}

void WidgetGradColor::paintEvent(QPaintEvent*)
{
    const vask::TGradientStop* stop = m_dialog->m_prop->currentStop();
    // With no current stop nothing is drawn and the widget's background shows.
    if (stop == nullptr)
        return;
    vask::CImageView view(width(), height());
    view.Fill(vask::TPixel32{effectiveColor(*stop)});
    // Two nested frames, accent outside and white inside, set the swatch off from its
    // surroundings. At 24 by 24 the second starts at 1, 1 and measures 22 by 22.
    vask::DrawRectOutline(view, 0, 0, width(), height(), vask::GetAccentColor(), 255);
    vask::DrawRectOutline(view, 1, 1, width() - 2, height() - 2, vask::TPixel32{0xFFFFFFFFu}, 255);
    QPainter painter(this);
    view.DrawAt(&painter, 0, 0);
}

void WidgetGradColor::mousePressEvent(QMouseEvent*)
{
    vask::TGradientStop* stop = m_dialog->m_prop->currentStop();
    // Only a stop with its own colour opens the dialog. For the fore and back types the stored
    // colour is not shown, so editing it would have no visible effect.
    if (stop == nullptr || stop->colorType != vask::GRADIENT_COLOR_SPEC)
        return;
    // The colour dialog has no parent to delete it, so the delete at the end has to be reached
    // after cancelling as well as accepting.
    auto* dialog = new QColorDialog;
    QColor start;
    start.setRgba(stop->color);
    dialog->setCurrentColor(start);
    // The stop is looked up again: the list may have changed while the dialog ran.
    if (dialog->exec() == QDialog::Accepted && (stop = m_dialog->m_prop->currentStop()) != nullptr) {
        stop->color = dialog->selectedColor().rgba();
        // The stop is changed before the refresh, so the dialog redraws with the new colour; mode
        // 1 also renews the gradient map preview.
        m_dialog->refresh();
        if (m_dialog->m_mode == 1)
            previewGradientMap();
    }
    delete dialog;
}
