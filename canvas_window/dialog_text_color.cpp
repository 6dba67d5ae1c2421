/*
 * Keeps a square image as tall as the widget, fills it with the bound colour, frames it in red and
 * copies it to the screen. A click runs a modal colour dialog and writes the choice through the
 * bound pointer, then has the current text dialog, if there is one, marked as changed and redrawn.
 */
#include "canvas_window/dialog_text_color.h"

#include "_manga/core/ui_scale.h"
#include "_manga/raster/line_draw.h"
#include "canvas_window/dialog_text.h"

#include <QColorDialog>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <memory>

WidgetTextColor::WidgetTextColor(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QSize WidgetTextColor::sizeHint() const
{
    return QSize(vask::ScaleUI(24), vask::ScaleUI(24));
}

void WidgetTextColor::resizeEvent(QResizeEvent*)
{
    m_image.Resize(height(), height());
}

void WidgetTextColor::paintEvent(QPaintEvent*)
{
    if (m_color != nullptr)
        m_image.Fill(vask::TPixel32{*m_color});
    const vask::TPixel32 red{0xFFFF0000u};
    const int32_t right = std::max(1, m_image.GetWidth() - 1);
    const int32_t bottom = std::max(1, m_image.GetHeight() - 1);
    // The side lines leave out the corners: in a 24-pixel image they cover rows 1 to 22, between
    // the lines on rows 0 and 23.
    const int32_t lowest = std::max(0, m_image.GetHeight() - 2);
    vask::DrawLine(m_image, 0, 0, right, 0, red, 255);
    vask::DrawLine(m_image, 0, bottom, right, bottom, red, 255);
    vask::DrawLine(m_image, 0, 1, 0, lowest, red, 255);
    vask::DrawLine(m_image, right, 1, right, lowest, red, 255);
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetTextColor::mousePressEvent(QMouseEvent*)
{
    if (m_color == nullptr)
        return;
    auto dialog = std::make_unique<QColorDialog>();
    dialog->setCurrentColor(QColor::fromRgba(*m_color));
    // Cancelling keeps the old colour; accepting stores it with alpha 255, which QColor::rgb()
    // always sets.
    if (dialog->exec() != QDialog::Accepted)
        return;
    *m_color = dialog->selectedColor().rgb();
    if (DialogText* text = DialogText::current()) {
        text->markChangedNow();
        text->update();
    }
    update();
}
