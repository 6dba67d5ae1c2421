/*
 * Turns pointer positions over a grid of sizes into changes of the current brush's size. The grid
 * view holds the hovered cell as an index into the main window's list, and moving, pressing and
 * releasing the mouse work through that index. The list is fetched afresh for layout, painting and
 * lookup, so a changed list needs a relayout before the grid and its scroll range match it. Mouse
 * moves, presses and releases are ignored while a canvas is drawing, since a stroke reads the
 * brush size as it goes.
 */
#include "panels/widget_brush_size.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "panels/brush_size_steps.h"
#include "dialogs/dialog_brush_size.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/scroll_helpers.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

const int kScrollBarWidth = 20;
const int kTextEditBrushSize = 900;

CWindowHost* sizeMainWindow()
{
    return UIHub::instance()->m_mainWindow;
}

const std::vector<double>& sizeList()
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const std::vector<double> none;
    CWindowHost* window = sizeMainWindow();
    return window != nullptr ? window->brushSizeList() : none;
}

WidgetCanvas* sizeCanvas()
{
    CWindowHost* window = sizeMainWindow();
    return window != nullptr ? window->currentCanvas() : nullptr;
}

// A stroke is drawn or queued on a canvas of any window: it reads the
// brush size as it draws.
bool canvasBusy()
{
    return AppContext::instance()->isAnyCanvasDrawing();
}

} // namespace

WidgetBrushSize::WidgetBrushSize(QWidget* parent)
    : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_actEdit(new QAction(textGeneral(kTextEditBrushSize) + QStringLiteral("..."), this))
{
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_sizeView.SetScrollBar(m_scrollBar);
    // Without tracking, Qt sends moves only while a button is held, and hovering would not be
    // noticed.
    setAttribute(Qt::WA_MouseTracking);
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(m_scrollBar, SIGNAL(valueChanged(int)), this, SLOT(onScroll(int)));
    connect(m_actEdit, SIGNAL(triggered()), this, SLOT(onMenuEdit()));
}

WidgetBrushSize::~WidgetBrushSize() = default;

QSize WidgetBrushSize::sizeHint() const
{
    return QSize(vask::ScaleUI(260), vask::ScaleUI(200));
}

void WidgetBrushSize::relayout()
{
    const int bar = vask::ScaleUI(kScrollBarWidth);
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    m_sizeView.Layout(sizeList(), std::max(1, width() - bar), std::max(1, height()));
    update();
    // The range is built from the view's row count and cell height, so this follows Layout.
    SetScrollRange(m_scrollBar, m_sizeView.m_rows, m_sizeView.GetCellHeight(), height());
}

double WidgetBrushSize::hoveredSize() const
{
    const std::vector<double>& sizes = sizeList();
    const int32_t hover = m_sizeView.m_hover;
    // The index may be negative for no cell, or past the end once the list has become shorter.
    // Both give 0, which callers take as nothing to apply or show.
    return hover >= 0 && static_cast<size_t>(hover) < sizes.size() ? sizes[static_cast<size_t>(hover)] : 0.0;
}

void WidgetBrushSize::applyHoveredSize()
{
    const double size = hoveredSize();
    if (size == 0.0)
        return;
    UIHub* hub = UIHub::instance();
    if (hub->m_widgetBrushControl != nullptr)
        hub->m_widgetBrushControl->setBrushSize(size);
    if (hub->m_widgetBrush != nullptr) {
        hub->m_widgetBrush->list->updateCurrentThumbCache();
        hub->m_widgetBrush->list->update();
    }
}

void WidgetBrushSize::selectBrushSize(bool up)
{
    const std::vector<double>& sizes = sizeList();
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    const vask::CBrushInfo* brush = engine != nullptr ? engine->GetBrushEnv()->GetStrokeBrush() : nullptr;
    if (brush != nullptr) {
        const double size = brush->m_curR;
        const double target = stepBrushSize(size, sizes, up);
        const bool listed = std::find(sizes.begin(), sizes.end(), size) != sizes.end();
        UIHub* hub = UIHub::instance();
        // The setter is skipped when the step leaves the size unchanged and that size is not in
        // the list. A listed size is set again even if unchanged. The lookup compares doubles
        // exactly, so 10.04 does not count as a listed 10.
        if ((target != size || listed) && hub->m_widgetBrushControl != nullptr)
            hub->m_widgetBrushControl->setBrushSize(target);
    }
    if (WidgetCanvas* canvas = sizeCanvas())
        canvas->onUpdate();
}

void WidgetBrushSize::selectPrevBrushSize()
{
    selectBrushSize(false);
}

void WidgetBrushSize::selectNextBrushSize()
{
    selectBrushSize(true);
}

void WidgetBrushSize::resizeEvent(QResizeEvent*)
{
    relayout();
}

void WidgetBrushSize::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_sizeView.Paint(&painter, sizeList());
}

void WidgetBrushSize::mousePressEvent(QMouseEvent* event)
{
    if (canvasBusy() || event->button() != Qt::LeftButton)
        return;
    m_sizeView.m_pressed = true;
    applyHoveredSize();
    update();
}

void WidgetBrushSize::mouseReleaseEvent(QMouseEvent* event)
{
    if (canvasBusy())
        return;
    if (event->button() == Qt::LeftButton) {
        // Applied again on release because the pointer may have moved to another cell since the
        // press; the cell under it at release decides the size.
        applyHoveredSize();
        m_sizeView.m_pressed = false;
        update();
    } else if (event->button() == Qt::RightButton) {
        QMenu menu;
        // The action belongs to this widget, so it outlives the menu on the stack and can be
        // offered again.
        menu.addAction(m_actEdit);
        menu.exec(mapToGlobal(event->pos()));
    }
}

void WidgetBrushSize::mouseMoveEvent(QMouseEvent* event)
{
    if (canvasBusy())
        return;
    const QPoint at = event->localPos().toPoint();
    // A move within the same cell ends here, which spares the repaint and the call to the canvas.
    if (!m_sizeView.UpdateHover(at.x(), at.y()))
        return;
    update();
    const double size = hoveredSize();
    WidgetCanvas* canvas = sizeCanvas();
    if (canvas != nullptr && size != 0.0)
        canvas->showBrushSize(size, true);
}

// QWidget's own handler would forward a double click to mousePressEvent. With this empty one the
// second press does nothing, though its release still applies the hovered size.
void WidgetBrushSize::mouseDoubleClickEvent(QMouseEvent*) {}

void WidgetBrushSize::enterEvent(QEvent*) {}

void WidgetBrushSize::enterEvent(QEnterEvent*) {}

void WidgetBrushSize::leaveEvent(QEvent*)
{
    // The point -1, -1 lies outside the grid and so clears the hover. The canvas is repainted as
    // well because hovering had shown a circle on it.
    if (!m_sizeView.UpdateHover(-1, -1))
        return;
    update();
    if (WidgetCanvas* canvas = sizeCanvas())
        canvas->update();
}

void WidgetBrushSize::wheelEvent(QWheelEvent* event)
{
    // m_wheelTotal carries over between events, and 0 means there is no notch to act on yet. One
    // notch moves the bar by half a cell: with cells 41 high, integer division gives 20. setValue
    // keeps the result within the bar's range.
    const int notch = TakeWheelNotch(m_wheelTotal, event);
    if (notch == 0)
        return;
    m_scrollBar->setValue(m_scrollBar->value() - notch * (m_sizeView.GetCellHeight() / 2));
    update();
}

void WidgetBrushSize::onScroll(int)
{
    update();
}

void WidgetBrushSize::onMenuEdit()
{
    DialogBrushSize* dialog = new DialogBrushSize(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        // The new list must be stored before relayout, which reads it back from the window.
        // Cancelling leaves both the list and the grid alone.
        if (CWindowHost* window = sizeMainWindow())
            window->setBrushSizeList(dialog->getSizes());
        relayout();
    }
    delete dialog;
}
