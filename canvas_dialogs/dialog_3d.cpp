/*
 * Builds the 3D editor window and turns its tool bar actions into state on the view's camera
 * control. An object passes through setObject into the view, whose scene and camera the side
 * panel's list then shares, and getObject reads it back from the same view. The camera toggle and
 * the three tool actions together decide m_tool and m_cameraMode, and toolChanged refreshes the
 * background and the hint afterwards. Hiding stores the window's place and resets the tools, so
 * the next show begins with Select.
 */
#include "canvas_dialogs/dialog_3d.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/perspective/camera_control_3d.h"
#include "canvas_dialogs/widget_3d.h"
#include "canvas_dialogs/widget_3d_panel.h"
#include "canvas_dialogs/widget_3d_panel_list.h"
#include "canvas_dialogs/widget_3d_panel_prop.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_icon_manager.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

Dialog3D* Dialog3D::s_instance = nullptr;
T3DDialogPlace Dialog3D::s_place;

Dialog3D* Dialog3D::instance()
{
    // The constructor stores itself in s_instance, so the result of new needs no assignment here.
    if (s_instance == nullptr)
        new Dialog3D;
    return s_instance;
}

Dialog3D::Dialog3D()
{
    // The view and the panels reach the editor while it is being built.
    s_instance = this;
    setWindowTitle(text3D(0));
    vask::RemoveHelpButton(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    // The parts are made in the order tool bar, view, hint, panel. Whatever reaches the editor
    // during its own construction still finds the later members null.
    buildToolBar();
    m_view = new Widget3D(this);
    m_hint = new QLabel(QString(), this);
    m_hint->setContentsMargins(4, 4, 4, 4);
    // A long hint is cut rather than widening the editor.
    m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_panel = new Widget3DPanel(this);
    auto* middle = new QVBoxLayout;
    // Stretch factors share the spare room. Across, the tool bar, the middle and the panel take 1,
    // 99 and 50 parts, so the panel gets about a third, within the widgets' size limits.
    middle->addWidget(m_view, 99);
    middle->addWidget(m_hint, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar, 1);
    layout->addLayout(middle, 99);
    layout->addWidget(m_panel, 50);
    m_panel->m_list->m_list.SetScene(&m_view->m_scene, &m_view->m_camera);
    connect(m_panel->m_buttonOk, SIGNAL(clicked(bool)), this, SLOT(onButtonOk(bool)));
}

void Dialog3D::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(vask::ScaleUI(20), vask::ScaleUI(20)));
    // The slots are given as SLOT strings, which Qt matches by name and signature at run time.
    // Renaming a slot still compiles but leaves its action without effect.
    auto addAction = [this](const char* icon, int text, bool checkable, const char* slot) {
        QAction* action = createAction(QLatin1String(icon), text3D(text), this, true);
        action->setCheckable(checkable);
        m_toolBar->addAction(action);
        connect(action, SIGNAL(triggered(bool)), this, slot);
        return action;
    };
    m_actionCamera = addAction(":/images/3d_add_camera", 10, true, SLOT(onActionCamera(bool)));
    m_toolBar->addSeparator();
    m_actionSelect = addAction(":/images/3d_select", 11, true, SLOT(onActionSelect(bool)));
    m_actionSelect->setChecked(true);
    m_actionMove = addAction(":/images/3d_move", 12, true, SLOT(onActionMove(bool)));
    m_actionRotate = addAction(":/images/3d_rotate", 13, true, SLOT(onActionRotate(bool)));
    m_toolBar->addSeparator();
    m_actionMerge = addAction(":/images/3d_merge_canvas", 14, true, SLOT(onActionMerge(bool)));
    m_actionGround = addAction(":/images/3d_ground", 16, false, SLOT(onActionGround(bool)));
}

QSize Dialog3D::sizeHint() const
{
    return QSize(vask::ScaleUI(700), vask::ScaleUI(400));
}

void Dialog3D::setObject(const vask::CVectorObject& object)
{
    // The view loads first, because the list is then pointed at its scene and camera and the panel
    // controls refresh after that.
    m_view->setObject(object);
    m_panel->m_list->m_list.SetScene(&m_view->m_scene, &m_view->m_camera);
    m_panel->m_list->updateScrollRange();
    m_panel->m_prop->updateControl();
}

void Dialog3D::getObject(vask::CVectorObject& object)
{
    m_view->getObject(object);
}

void Dialog3D::updateHint()
{
    const vask::C3DObject* current = m_view->m_scene.GetCurrentObject();
    // Later tests override earlier ones. With Rotate checked the text is 33, but 34 if the current
    // object is a stage, and camera mode replaces any of these with 31.
    int text = 30;
    for (const auto& tool : {std::make_pair(m_actionMove, 32), std::make_pair(m_actionRotate, 33)}) {
        if (!tool.first->isChecked())
            continue;
        text = tool.second;
        if (current != nullptr && current->IsStage())
            text = 34;
        else if (current != nullptr && current->IsCamera())
            text = 35;
    }
    if (m_actionCamera->isChecked())
        text = 31;
    m_hint->setText(text3D(text));
}

void Dialog3D::showEvent(QShowEvent*)
{
    if (s_place.stored) {
        move(s_place.x, s_place.y);
        resize(s_place.width, s_place.height);
    } else {
        vask::MoveToCenter(this, windowHostWidget());
    }
    updateHint();
    Widget3D::s_wheelAccumulator = 0;
    // Cleared on show, so changes flagged while the object was being loaded do not make closeEvent
    // ask about them.
    m_view->m_control->m_modified = false;
    m_panel->updateActions();
}

void Dialog3D::hideEvent(QHideEvent*)
{
    // x() and y() include the window frame, as move() expects, while the geometry size excludes
    // it, as resize() expects. Mixing the two would make the window drift or grow at each
    // reopening.
    s_place.x = x();
    s_place.y = y();
    s_place.width = geometry().width();
    s_place.height = geometry().height();
    s_place.stored = true;
    for (QAction* action : {m_actionSelect, m_actionMove, m_actionRotate})
        action->setEnabled(true);
    // setChecked does not emit triggered, so onActionCamera does not run here. That is why the
    // tool actions are enabled and the control's fields reset by hand.
    m_actionCamera->setChecked(false);
    m_actionSelect->setChecked(true);
    m_actionMove->setChecked(false);
    m_actionRotate->setChecked(false);
    m_view->m_control->m_tool = vask::C3DCameraControl::TOOL_SELECT;
    m_view->m_control->m_cameraMode = false;
}

void Dialog3D::closeEvent(QCloseEvent* event)
{
    if (!m_view->m_control->m_modified) {
        QDialog::closeEvent(event);
        return;
    }
    // Any answer but Ok ignores the event and keeps the editor open with its edits.
    if (QMessageBox::warning(this, QString(), text3D(5), QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Dialog3D::onButtonOk(bool)
{
    // accept() hides the dialog without a close event, so the question in closeEvent is not asked.
    accept();
}

void Dialog3D::toolChanged()
{
    m_view->updateBackground();
    updateHint();
}

void Dialog3D::chooseTool(QAction* chosen, int tool)
{
    // Clicking the tool that is already active unchecks it first, and this loop checks it again.
    // setChecked emits no triggered signal, so the slots are not entered a second time.
    for (QAction* action : {m_actionSelect, m_actionMove, m_actionRotate})
        action->setChecked(action == chosen);
    m_view->m_control->m_tool = tool;
    toolChanged();
}

void Dialog3D::onActionCamera(bool checked)
{
    vask::C3DCameraControl& control = *m_view->m_control;
    control.m_cameraMode = checked;
    for (QAction* action : {m_actionSelect, m_actionMove, m_actionRotate})
        action->setEnabled(!checked);
    // Camera mode holds the tool at TOOL_SELECT while the disabled actions keep their check marks.
    // Leaving it reads the marks back: with Rotate checked, camera on gives TOOL_SELECT and camera
    // off gives TOOL_ROTATE.
    control.m_tool = vask::C3DCameraControl::TOOL_SELECT;
    if (!checked && m_actionMove->isChecked())
        control.m_tool = vask::C3DCameraControl::TOOL_MOVE;
    else if (!checked && m_actionRotate->isChecked())
        control.m_tool = vask::C3DCameraControl::TOOL_ROTATE;
    toolChanged();
}

void Dialog3D::onActionSelect(bool)
{
    chooseTool(m_actionSelect, vask::C3DCameraControl::TOOL_SELECT);
}

void Dialog3D::onActionMove(bool)
{
    chooseTool(m_actionMove, vask::C3DCameraControl::TOOL_MOVE);
}

void Dialog3D::onActionRotate(bool)
{
    chooseTool(m_actionRotate, vask::C3DCameraControl::TOOL_ROTATE);
}

void Dialog3D::onActionMerge(bool)
{
    m_view->updateBackground();
}

void Dialog3D::onActionGround(bool)
{
    m_view->groundObject();
}
