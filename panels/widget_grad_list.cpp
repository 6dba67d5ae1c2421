/*
 * Shows the main window's gradients as scrolling rows and makes the pressed one current. m_list
 * does the drawing and tracks the current row; this widget forwards events to it and copies that
 * row to the window's gradient index. A press also brings the property panel, the dialog and, in
 * mode 1, the map preview up to date.
 */
#include "panels/widget_grad_list.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_edit.h"
#include "panels/widget_grad_prop.h"
#include "host/window_host.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

int WidgetGradList::s_scrollOffset = 0;

WidgetGradList::WidgetGradList(QWidget* parent, DialogGradEdit* dialog)
    : QWidget(parent), m_dialog(dialog), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // m_list gets the address of the window's own gradient list and the bar it scrolls by; without
    // a window no source is set.
    if (CWindowHost* window = windowHost())
        m_list.SetSource(&window->gradientList(), m_scrollBar);
    m_list.SetCurrent(clampedGradientIndex());
    connect(m_scrollBar, SIGNAL(valueChanged(int)), this, SLOT(onSliderChanged(int)));
    connect(m_scrollBar, SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

WidgetGradList::~WidgetGradList() = default;

QSize WidgetGradList::sizeHint() const
{
    return QSize(1, vask::ScaleUI(320));
}

void WidgetGradList::setCurrent(int row)
{
    m_list.SetCurrent(row);
    if (CWindowHost* window = windowHost())
        window->setGradientIndex(row);
}

void WidgetGradList::relayout()
{
    const int barWidth = vask::ScaleUI(20);
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    m_list.Resize(width() - m_scrollBar->width(), height());
}

void WidgetGradList::showEvent(QShowEvent*)
{
    // The offset is static, so a list created later opens where the last hidden one stood; the bar
    // clamps a value beyond its range.
    m_scrollBar->setValue(s_scrollOffset);
}

void WidgetGradList::hideEvent(QHideEvent*)
{
    s_scrollOffset = m_scrollBar->value();
}

void WidgetGradList::paintEvent(QPaintEvent*)
{
    m_list.Paint(*vask::GetMangaEngine()->GetBrushEnv());
    QPainter painter(this);
    m_list.Draw(&painter, 0, 0);
}

void WidgetGradList::resizeEvent(QResizeEvent*)
{
    relayout();
    update();
}

void WidgetGradList::mousePressEvent(QMouseEvent* event)
{
    m_list.MousePress(std::lround(event->localPos().x()), std::lround(event->localPos().y()));
    if (m_list.GetCurrent() == -1)
        return;
    setCurrent(m_list.GetCurrent());
    WidgetGradProp* prop = m_dialog->m_prop;
    if (const vask::CGradient* gradient = currentGradient()) {
        int& selected = prop->m_anchorBar->m_bar.m_selected;
        // The new gradient may have fewer stops than the old one: with stop 4 selected and 3 stops
        // now, the index becomes 2. This must come before updateControl, which reads the stop at
        // that index.
        selected = std::min(selected, gradient->GetStopCount() - 1);
    }
    prop->updateControl();
    m_dialog->refresh();
    if (m_dialog->m_mode == 1)
        previewGradientMap();
}

void WidgetGradList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.MouseMove(std::lround(event->localPos().x()), std::lround(event->localPos().y()));
    update();
}

void WidgetGradList::mouseReleaseEvent(QMouseEvent* event)
{
    m_list.MouseRelease(std::lround(event->localPos().x()), std::lround(event->localPos().y()));
    CWindowHost* window = windowHost();
    // A drag can leave the current row at another index, so the window's index follows on release.
    if (window != nullptr && m_list.GetCurrent() != window->gradientIndex())
        window->setGradientIndex(m_list.GetCurrent());
    update();
}

void WidgetGradList::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_dialog->m_mode == 1)
        m_dialog->accept();
    else
        m_dialog->hide();
}

void WidgetGradList::wheelEvent(QWheelEvent* event)
{
    const int step = vask::CGradientList::RowHeight();
    // Only the sign of the wheel delta counts: -120 and -240 both go one row down.
    m_scrollBar->setValue(m_scrollBar->value() + (event->angleDelta().y() < 0 ? step : -step));
    update();
}

void WidgetGradList::onSliderChanged(int)
{
    update();
}

void WidgetGradList::onSliderReleased()
{
    m_dialog->refresh();
}
