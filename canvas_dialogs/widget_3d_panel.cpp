/*
 * Builds the side panel and forwards its tool bar to the view: each action triggers a slot that
 * calls the matching method of the dialog's Widget3D. The panel does not edit the scene itself.
 * The view does, and then calls back updateActions, which enables the actions from the object
 * count and the current object. Both directions go through Dialog3D::instance(), so its view must
 * exist before a slot or updateActions runs.
 */
#include "canvas_dialogs/widget_3d_panel.h"

#include "_manga/core/ui_scale.h"
#include "_manga/perspective/scene_3d.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/widget_3d.h"
#include "canvas_dialogs/widget_3d_panel_list.h"
#include "canvas_dialogs/widget_3d_panel_prop.h"
#include "controls/ui_icon_manager.h"
#include "text/text_tables.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

Widget3DPanel::Widget3DPanel(QWidget* parent)
    : QWidget(parent), m_prop(new Widget3DPanelProp(this)), m_list(new Widget3DPanelList(this)),
      m_toolBar(new QToolBar(this))
{
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_toolBar->setIconSize(QSize(vask::ScaleUI(20), vask::ScaleUI(20)));
    // The order of the calls below is the order on the tool bar. The slot is passed as text made
    // by SLOT and looked up at run time, so a renamed slot still compiles but no longer connects.
    auto addAction = [this](const char* icon, int text, const char* slot) {
        QAction* action = createAction(QLatin1String(icon), text3D(text), this, true);
        m_toolBar->addAction(action);
        connect(action, SIGNAL(triggered(bool)), this, slot);
        return action;
    };
    m_actionAddBox = addAction(":/images/3d_add_box", 20, SLOT(onAddBox(bool)));
    m_actionAddPlane = addAction(":/images/3d_add_plane", 21, SLOT(onAddPlane(bool)));
    m_actionAddCamera = addAction(":/images/3d_add_camera", 22, SLOT(onAddCamera(bool)));
    m_toolBar->addSeparator();
    m_actionDuplicate = addAction(":/images/icon_copy", 24, SLOT(onDuplicate(bool)));
    m_toolBar->addSeparator();
    m_actionDelete = addAction(":/images/icon_trash", 23, SLOT(onDelete(bool)));
    m_buttonOk = new QPushButton(QStringLiteral("Ok"), this);
    // Neither a click nor the Tab key moves the keyboard focus to the button.
    m_buttonOk->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_prop);
    // The list takes the room the controls leave.
    layout->addWidget(m_list, 1);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_buttonOk);
}

QSize Widget3DPanel::sizeHint() const
{
    return QSize(vask::ScaleUI(220), vask::ScaleUI(200));
}

void Widget3DPanel::updateActions()
{
    const vask::C3DScene& scene = Dialog3D::instance()->m_view->m_scene;
    const bool room = scene.GetCount() < vask::C3DScene::kMaxObjects;
    const vask::C3DObject* current = scene.GetCurrentObject();
    // No current object counts as not the stage, so both actions can stay enabled then; the view's
    // methods return without a change in that case.
    const bool notStage = current == nullptr || current->IsNotStage();
    m_actionAddBox->setEnabled(room);
    m_actionAddPlane->setEnabled(room);
    m_actionAddCamera->setEnabled(room);
    m_actionDuplicate->setEnabled(room && notStage);
    // Needs no free place: in a full scene the adds and Duplicate are disabled, while Delete can
    // still make room.
    m_actionDelete->setEnabled(notStage);
}

// The flag comes with triggered(bool) and is not used. This holds for the other slots too; checks
// and refreshing are left to the view.
void Widget3DPanel::onAddBox(bool)
{
    Dialog3D::instance()->m_view->addBox();
}

void Widget3DPanel::onAddPlane(bool)
{
    Dialog3D::instance()->m_view->addPlane();
}

void Widget3DPanel::onAddCamera(bool)
{
    Dialog3D::instance()->m_view->addCamera();
}

void Widget3DPanel::onDuplicate(bool)
{
    Dialog3D::instance()->m_view->duplicateObject();
}

void Widget3DPanel::onDelete(bool)
{
    Dialog3D::instance()->m_view->deleteObject();
}
