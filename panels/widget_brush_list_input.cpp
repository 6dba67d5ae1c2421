// The brush list's input: pointer, wheel and timer events handed to the list
// engine, the context menus, and the brush editor opened from the list.
#include "panels/widget_brush.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/brush/tool_state.h"
#include "host/debug_log.h"
#include "panels/dialog_brush_edit.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// The event's local position rounded to whole pixels, halves upwards.
QPoint brushListPoint(const QMouseEvent* event)
{
    // Rounding down after adding a half also works left of and above the widget, where a drag can
    // lead: -0.6 becomes -1, while a plain cast would give 0.
    return QPoint(static_cast<int>(std::floor(event->localPos().x() + 0.5)),
                  static_cast<int>(std::floor(event->localPos().y() + 0.5)));
}

} // namespace

void WidgetBrushList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_listView.Paint(&painter);
}

void WidgetBrushList::resizeEvent(QResizeEvent*)
{
    updateList();
}

void WidgetBrushList::mousePressEvent(QMouseEvent* event)
{
    // The engine knows two codes, 2 for the right button and 1 for any other, including the middle
    // one.
    m_pressButton = event->button() == Qt::RightButton ? 2 : 1;
    const QPoint p = brushListPoint(event);
    m_listView.MousePress(p.x(), p.y(), m_pressButton);
    // Draws at once, so the pressed row is visible before activateBrush() starts loading images.
    repaint();
    activateBrush();
}

void WidgetBrushList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = brushListPoint(event);
    m_listView.MouseMove(p.x(), p.y());
    repaint();
}

// The engine's result code decides what follows. After a 1 the list is announced as changed and
// the active entry is activated again, and a 2 opens the editor unless the right button was used.
// The right button opens the context menu with any result.
void WidgetBrushList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = brushListPoint(event);
    const int result = m_listView.MouseRelease(p.x(), p.y()).m_code;
    repaint();
    const bool right = event->button() == Qt::RightButton;
    if (result == 1) {
        brushesChanged();
        activateBrush();
        if (!right) {
            updateList();
            return;
        }
    }
    // A result of 1 gets this far only with the right button, since the other buttons returned
    // above.
    if (result == 1 || right)
        showContextMenu(p);
    if (!right && result == 2)
        editActiveBrush();
    updateList();
}

void WidgetBrushList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = brushListPoint(event);
    if (m_listView.m_hoverBrush != -1)
        editActiveBrush();
    else
        m_listView.MousePress(p.x(), p.y(), 1);
}

void WidgetBrushList::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // A turn of the wheel moves the list by one row per event, whatever the size of the angle. A
    // positive angle means upwards, which lowers the scroll value.
    if (!angle.isNull())
        scrollByRows(angle.y() > 0 ? -1 : 1);
    else if (!event->pixelDelta().isNull())
        scrollByRows(1);
    repaint();
}

void WidgetBrushList::leaveEvent(QEvent*)
{
    // A position far outside the list replaces the last one, so no row stays marked as hovered
    // after the pointer has left.
    m_listView.MouseMove(99999, 99999);
    repaint();
}

void WidgetBrushList::scrollByRows(int rows)
{
    // The scroll value is in the same units as the row height: from 100 with rows 24 high, one row
    // up gives 76. QScrollBar keeps the result within its range.
    m_scrollBar->setValue(m_scrollBar->value() + rows * m_listView.GetRowHeight());
}

// Called from the timer, so a drag held still above or below the widget goes on scrolling one row
// per tick.
void WidgetBrushList::autoScroll()
{
    if (!m_listView.m_pressed)
        return;
    // While a row is dragged the list has the mouse, so its last move is
    // where the pointer is.
    const int y = m_listView.m_lastY;
    if (y < 0)
        scrollByRows(-1);
    else if (y > height())
        scrollByRows(1);
}

// True while the mouse is down on the canvas and for one second after its last release. Released
// at 5000 ms, the canvas counts as busy at 5999 and is free at 6000. Without a canvas the answer
// is false.
bool WidgetBrushList::canvasBusy() const
{
    CWindowHost* window = UIHub::instance()->m_mainWindow;
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    return canvas != nullptr &&
           (canvas->mangaCanvas()->IsMouseDown() || vask::GetTimeMs() - canvas->lastReleaseTime < 1000);
}

void WidgetBrushList::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    // Comes before the busy check, so dragging in the list scrolls even shortly after a stroke.
    // Thumbnail updates wait instead, to leave the time to drawing.
    autoScroll();
    if (canvasBusy())
        return;
    if (m_listView.UpdateThumbs()) {
        update();
        debugLog(QStringLiteral("Brush Thumb Updated"));
    }
}

void WidgetBrushList::onScroll(int value)
{
    // Setting the value it already has makes QScrollBar emit no signal, so this does not call the
    // slot again.
    m_scrollBar->setValue(value);
    // Painting without a painter collects the thumbnail requests for the new position.
    m_listView.Paint(nullptr);
    repaint();
}

void WidgetBrushList::onSliderReleased()
{
    m_listView.SaveScroll();
}

// Removal is handled by the bottom bar of the brush panel. In a list whose parent is not a
// WidgetBrush the action does nothing.
void WidgetBrushList::onRemove()
{
    if (QWidget* parent = parentWidget()) {
        if (auto* brush = qobject_cast<WidgetBrush*>(parent))
            brush->bottom->onRemove();
    }
}

void WidgetBrushList::showContextMenu(const QPoint& local)
{
    auto* menu = new QMenu(this);
    if (m_listView.m_hoverOnGroup && m_listView.m_hoverIndex >= 0) {
        // Stored before isGroupEmpty() is asked, which reads it, and used later by the slots of
        // the group actions.
        m_menuGroup = m_listView.m_hoverIndex;
        const int groups = static_cast<int>(boundGroups().size());
        m_groupDelete->setEnabled(isGroupEmpty());
        // With three groups, group 0 can only move down, group 2 only up and group 1 both ways.
        m_groupUpper->setEnabled(groups >= 2 && m_menuGroup > 0);
        m_groupLower->setEnabled(groups >= 2 && m_menuGroup < groups - 1);
        menu->addAction(m_groupName);
        menu->addAction(m_groupDelete);
        menu->addSeparator();
        menu->addAction(m_groupUpper);
        menu->addAction(m_groupLower);
    } else {
        // Marks that no group was hit, so the group slots return without effect.
        m_menuGroup = -1;
        const bool eraser = vask::GetMangaEngine()->GetToolState()->IsEraser();
        // Import is offered for the full list and while the tool is not an eraser.
        m_importAction->setEnabled(m_filtered == 0 && !eraser);
        m_exportAction->setEnabled(true);
        menu->addAction(m_exportAction);
        menu->addAction(m_importAction);
    }
    menu->exec(mapToGlobal(local));
    // The actions belong to the list widget, so they outlive the menu and are used again for the
    // next one.
    delete menu;
}

bool WidgetBrushList::isGroupEmpty() const
{
    return m_listView.GetGroupBrushes(m_menuGroup).empty();
}

// The editor is created at the first request and then kept. Code that must not create it tests
// m_brushEdit instead.
DialogBrushEdit* WidgetBrushList::brushEditor()
{
    if (m_brushEdit == nullptr) {
        m_brushEdit = new DialogBrushEdit(this);
        afterWindowCreated();
    }
    return m_brushEdit;
}

void WidgetBrushList::editActiveBrush()
{
    const int n = currentIndex();
    // A double click or release over a group heading must not open the editor for the brush that
    // happens to be active.
    if (brushCount() == 0 || m_listView.m_hoverOnGroup || n < 0 || n >= brushCount())
        return;
    DialogBrushEdit* editor = brushEditor();
    // The editor receives the address of the list entry, which is why beginListChange() detaches
    // it before the list changes.
    editor->getBrushInfo(&boundBrushes()[static_cast<size_t>(n)], true, true);
    editor->show();
}

void WidgetBrushList::toggleBrushEdit()
{
    if (m_brushEdit != nullptr && m_brushEdit->isVisible())
        m_brushEdit->hide();
    else
        editActiveBrush();
}

void WidgetBrushList::editBrush(vask::CBrushInfo* brush)
{
    DialogBrushEdit* editor = brushEditor();
    editor->getBrushInfo(brush, true, true);
    if (editor->isHidden())
        editor->show();
}

void WidgetBrushList::updateCurrentThumbCache()
{
    // Does nothing in the other display modes, so neither a refresh nor a log line follows there.
    if (m_listView.m_displayMode != 1)
        return;
    if (vask::CBrushInfo* brush = currentBrush())
        m_listView.RefreshThumb(*brush);
    debugLog(QStringLiteral("UpdateCurrentThumbCache"));
}
