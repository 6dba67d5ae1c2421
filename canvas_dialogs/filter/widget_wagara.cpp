/*
 * The constructor renders the thumbnails into one long strip image; painting copies that strip
 * shifted left by the scroll value and outlines the selected cell. The selection lives in the
 * dialog's static s_pattern, so a click hands the index to the dialog and repaints. Painting,
 * scroll extent and hit testing use the same cell size and must change together.
 */
#include "canvas_dialogs/filter/widget_wagara.h"

#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/kernel/pattern_generators.h"
#include "_manga/image/blt.h"
#include "_manga/raster/line_draw.h"
#include "_manga/resample/resize.h"
#include "canvas_dialogs/filter/dialog_filter_wagara.h"
#include "controls/scroll_helpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

WidgetWagara::WidgetWagara(QWidget* parent) : QWidget(parent), m_scroll(new QScrollBar(Qt::Horizontal, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_scroll, &QScrollBar::valueChanged, this, &WidgetWagara::onScroll);
    buildStrip();
}

QSize WidgetWagara::sizeHint() const
{
    return QSize(1, vask::ScaleUI(20) + vask::ScaleUI(64));
}

int WidgetWagara::cellSize()
{
    return vask::ScaleUI(64);
}

void WidgetWagara::buildStrip()
{
    const int cell = cellSize();
    m_strip.Resize(vask::kWagaraPatternCount * cell, cell);
    m_strip.Fill(vask::TPixel32{0xFF404040u});
    for (int i = 0; i < vask::kWagaraPatternCount; ++i) {
        vask::CImage32 tile;
        vask::DrawWagaraPattern(i, tile, cell, 0xFF000000u, 0xFFFFFFFFu, 30, true);
        vask::TRect fit;
        // The box leaves a margin of 3 pixels on each side: a cell of 64 gives a box of 58.
        vask::FitAspectSize(cell - 6, cell - 6, tile.GetWidth(), tile.GetHeight(), fit);
        vask::CImage32 thumb(fit.w, fit.h);
        vask::Resize(thumb, tile, 3, nullptr);
        // With a cell of 64, a thumbnail 58 wide of pattern 2 starts at 32 + 128 - 29 = 131, 3
        // pixels into its cell.
        vask::CopyAt(m_strip, cell / 2 + i * cell - fit.w / 2, cell / 2 - fit.h / 2, thumb);
    }
}

void WidgetWagara::paintEvent(QPaintEvent*)
{
    const int cell = cellSize();
    const int scroll = m_scroll->value();
    m_image.Fill(vask::TPixel32{0xFF404040u});
    vask::CopyAt(m_image, -scroll, 0, static_cast<const vask::CImage32&>(m_strip));
    const int x0 = cell * DialogFilterWagara::s_pattern - scroll;
    vask::DrawRectOutline<vask::CImageView>(m_image, x0, 0, cell, cell, vask::GetAccentColor(), 255);
    // A second outline one pixel further in makes the frame two pixels thick.
    vask::DrawRectOutline<vask::CImageView>(m_image, x0 + 1, 1, cell - 2, cell - 2, vask::GetAccentColor(), 255);
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetWagara::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cell = cellSize();
    m_scroll->setGeometry(0, cell, width(), vask::ScaleUI(20));
    m_image.Resize(width(), height());
    SetScrollExtent(m_scroll, vask::kWagaraPatternCount * cell, width());
}

void WidgetWagara::mousePressEvent(QMouseEvent* event)
{
    const int x = static_cast<int>(std::floor(event->localPos().x() + 0.5));
    // Pointer 10 with scroll 100 and cells of 64 gives 110 / 64 = 1. A widget wider than the strip
    // can yield an index past the last pattern, which the check below ignores.
    const int index = (x + m_scroll->value()) / cellSize();
    if (index >= 0 && index < vask::kWagaraPatternCount && DialogFilterWagara::s_dialog != nullptr)
        DialogFilterWagara::s_dialog->selectPattern(index);
    repaint();
}

void WidgetWagara::onScroll(int)
{
    repaint();
}
