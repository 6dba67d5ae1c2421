/*
 * Hosts the object list: painting and mouse handling are passed to m_list, while this widget
 * supplies the scroll bar and the repaints. A press also updates the view, the property controls,
 * the panel's actions and the dialog's hint, since they depend on the scene and its current
 * object. The scene is reached through m_list and may be null.
 */
#include "canvas_dialogs/widget_3d_panel_list.h"

#include "_manga/core/text_encoding.h"
#include "_manga/perspective/scene_3d.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/widget_3d.h"
#include "canvas_dialogs/widget_3d_panel.h"
#include "canvas_dialogs/widget_3d_panel_prop.h"
#include "controls/scroll_helpers.h"
#include "dialogs/dialog_3d_prop.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <memory>

namespace {

int roundedCoordinate(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

Widget3DPanelList::Widget3DPanelList(QWidget* parent)
    : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_list.SetScrollBar(m_scrollBar, 0);
    connect(m_scrollBar, SIGNAL(valueChanged(int)), this, SLOT(onScroll(int)));
}

Widget3DPanelList::~Widget3DPanelList() = default;

void Widget3DPanelList::updateScrollRange()
{
    // Without a scene the range stays as it was. Otherwise it follows from the object count, the
    // row height and the visible height of the list image.
    const vask::C3DScene* scene = m_list.GetScene();
    if (scene != nullptr)
        SetScrollRange(m_scrollBar, scene->GetCount(), vask::C3DObjectList::RowHeight(), m_list.GetImage().GetHeight());
}

void Widget3DPanelList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_list.Paint(&painter);
}

void Widget3DPanelList::resizeEvent(QResizeEvent*)
{
    // This width is reserved at the right edge for the scroll bar. With a width of 220 and a value
    // of 20, the bar starts at 200 and the list is 200 wide.
    const int eye = vask::C3DObjectList::EyeWidth();
    m_scrollBar->setGeometry(width() - eye, 0, eye, height());
    // Comes before updateScrollRange, which reads the height of the list image.
    m_list.Resize(width() - eye, height());
    updateScrollRange();
    update();
}

void Widget3DPanelList::mouseMoveEvent(QMouseEvent* event)
{
    m_list.MouseMove(roundedCoordinate(event->localPos().x()), roundedCoordinate(event->localPos().y()));
    update();
}

void Widget3DPanelList::mousePressEvent(QMouseEvent* event)
{
    // The list is told button 1 whichever button was pressed.
    m_list.MousePress(roundedCoordinate(event->localPos().x()), roundedCoordinate(event->localPos().y()), 1);
    update();
    Dialog3D* dialog = Dialog3D::instance();
    dialog->m_view->updateView();
    dialog->m_panel->m_prop->updateControl();
    dialog->m_panel->updateActions();
    dialog->updateHint();
}

void Widget3DPanelList::mouseReleaseEvent(QMouseEvent*)
{
    m_list.MouseRelease();
    update();
}

void Widget3DPanelList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = m_list.DoubleClick();
    // The index may match no object, so the result is tested before the name is used.
    vask::C3DObject* object = m_list.GetScene() != nullptr ? m_list.GetScene()->GetObject(index) : nullptr;
    if (object == nullptr)
        return;
    auto dialog = std::make_unique<Dialog3DProp>(this);
    dialog->setText(vask::ToQString(object->m_name));
    // Any other way of closing the dialog keeps the old name.
    if (dialog->exec() == QDialog::Accepted) {
        object->m_name = dialog->text().toStdU16String();
        update();
    }
    dialog.reset();
    // Qt reports the second press of a double click as this event instead of a mousePressEvent, so
    // the list gets that press here, after the dialog is gone.
    m_list.MousePress(roundedCoordinate(event->localPos().x()), roundedCoordinate(event->localPos().y()), 1);
}

// Deliberately empty: QWidget's own handler would ignore the event and pass it to the parent,
// while here it ends without scrolling.
void Widget3DPanelList::wheelEvent(QWheelEvent*)
{
}

void Widget3DPanelList::onScroll(int value)
{
    // When the bar itself sent the value this changes nothing, and Qt emits valueChanged only on a
    // change, so the slot does not call itself again.
    m_scrollBar->setValue(value);
    update();
}

void Widget3DPanelList::leaveEvent(QEvent*)
{
    // No move event arrives once the pointer has left, so the list is given a point far outside
    // its rows.
    m_list.MouseMove(99999, 99999);
    update();
}
