/*
 * Connects Qt events and the side panel's commands to a camera control that works on a private
 * copy of an object's scene and camera. setObject fills that copy and getObject writes it back, so
 * the object itself stays unchanged in between. The press, move and release handlers pass the
 * event to m_control first, then ask for a repaint and bring panel and cursor in line with the
 * result. Adding, duplicating and deleting end in sceneChanged, which renders, refreshes the panel
 * and marks the control modified. Which tool is active is read from the actions of the Dialog3D
 * singleton.
 */
#include "canvas_dialogs/widget_3d.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/lexical.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/image_load.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_object.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/widget_3d_panel.h"
#include "canvas_dialogs/widget_3d_panel_list.h"
#include "canvas_dialogs/widget_3d_panel_prop.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

int Widget3D::s_wheelAccumulator = 0;

namespace {

// Qt gives wheel angles in eighths of a degree, so 120 is 15 degrees, one step of a common mouse
// wheel.
const int kWheelNotch = 120;

bool isActionChecked(const QAction* action)
{
    return action != nullptr && action->isChecked();
}

// The side panel of the one editor; null while the editor is being built.
Widget3DPanel* editorPanel()
{
    return Dialog3D::instance()->m_panel;
}

// The size markers of the view, scaled to the UI.
void loadAxisIcon(const char* path, vask::CImage32& icon)
{
    vask::LoadImageQt(QLatin1String(path), icon);
    vask::ScaleIconImage(icon, 1.0);
}

// Null gives false, so with no current object updateCursor shows the tool as usable.
bool isStageOrCamera(const vask::C3DObject* object)
{
    return object != nullptr && (object->IsStage() || object->IsCamera());
}

} // namespace

Widget3D::Widget3D(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt delivers moves only while a button is held; here the control and the
    // cursor follow plain hovering too.
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    m_camera.SetScene(&m_scene);
    m_control = std::make_unique<vask::C3DCameraControl>(&m_camera, vask::GetUIScale());
    loadAxisIcon(":/images/obj3d_x.png", m_iconX);
    loadAxisIcon(":/images/obj3d_y.png", m_iconY);
    loadAxisIcon(":/images/obj3d_z.png", m_iconZ);
    m_camera.m_markerX = &m_iconX;
    m_camera.m_markerY = &m_iconY;
    m_camera.m_markerZ = &m_iconZ;
}

Widget3D::~Widget3D() = default;

void Widget3D::setObject(const vask::CVectorObject& object)
{
    // An object without a scene empties the working scene, so nothing of a previously edited
    // object stays behind.
    if (object.m_scene != nullptr)
        m_scene.Copy(*object.m_scene);
    else
        m_scene.Clear();
    m_camera = object.m_camera;
    // The frame takes only the size; the position stays in m_canvasRect for sampling. An 800 x 600
    // object at (300, 200) gives the frame (0, 0, 800, 600).
    m_control->m_frame = vask::TRect(0, 0, object.m_rect.w, object.m_rect.h);
    m_control->m_tool = vask::C3DCameraControl::TOOL_SELECT;
    m_canvasRect = object.m_rect;
    // Has to follow the assignment of m_canvasRect, which decides what part of the canvas is
    // sampled.
    updateBackground();
}

void Widget3D::getObject(vask::CVectorObject& object) const
{
    // An object without a scene is left as it is, camera included; no scene is created for it.
    if (object.m_scene == nullptr)
        return;
    object.m_scene->Copy(m_scene);
    object.m_camera = m_camera;
    // Done on the object's scene after the copy, so the working scene keeps its current object.
    object.m_scene->LeaveCamera();
}

bool Widget3D::sampleCanvas(const vask::TRect& fit)
{
    CWindowHost* window = UIHub::instance()->m_mainWindow;
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    // Tested from left to right because each call goes through the pointer before it. On false
    // m_composite keeps its old content, so the caller must not show it.
    if (canvas == nullptr || canvas->mangaCanvas() == nullptr || canvas->mangaCanvas()->GetDoc() == nullptr)
        return false;
    canvas->mangaCanvas()->GetDoc()->SampleRect(m_canvasRect, fit.w, fit.h, m_composite);
    return true;
}

void Widget3D::updateBackground()
{
    // With the merge action off the background is dropped. With it on, an empty canvas rectangle
    // skips the sampling and leaves the background pointer as it was.
    if (!isActionChecked(Dialog3D::instance()->m_actionMerge)) {
        m_control->m_background = nullptr;
    } else if (m_canvasRect.w != 0 && m_canvasRect.h != 0) {
        // Must be paired with EndWaitCursor below; an early return between the two would leave the
        // wait cursor showing.
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        const vask::TRect fit = m_control->GetFitRect(width(), height());
        // Without a canvas window there is no picture to show.
        m_control->m_background = sampleCanvas(fit) ? &m_composite : nullptr;
        vask::EndWaitCursor(cursor);
    }
    // Runs in every case, after the background pointer is settled. resizeEvent relies on it to
    // tell the control the new widget size.
    m_control->Resize(nullptr, width(), height());
    update();
}

void Widget3D::updateView()
{
    m_control->Render(nullptr);
    update();
}

void Widget3D::updateCursor()
{
    const Dialog3D* dialog = Dialog3D::instance();
    const vask::C3DObject* current = m_scene.GetCurrentObject();
    // Later tests override earlier ones, so the camera tool wins. With Rotate checked, a box keeps
    // the arrow and the stage gets the forbidden sign.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (isActionChecked(dialog->m_actionMove))
        shape = isStageOrCamera(current) ? Qt::ForbiddenCursor : Qt::SizeAllCursor;
    if (isActionChecked(dialog->m_actionRotate) && isStageOrCamera(current))
        shape = Qt::ForbiddenCursor;
    if (isActionChecked(dialog->m_actionCamera))
        shape = m_pressed ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    setCursor(shape);
}

void Widget3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_control->Paint(&painter);
}

void Widget3D::resizeEvent(QResizeEvent*)
{
    updateBackground();
}

void Widget3D::mousePressEvent(QMouseEvent* event)
{
    // Set before updateCursor runs, which picks the closed hand from it.
    m_pressed = true;
    const int x = static_cast<int>(std::lround(event->localPos().x()));
    const int y = static_cast<int>(std::lround(event->localPos().y()));
    // Any button other than the right one, the middle one included, counts as left.
    m_button = event->button() == Qt::RightButton ? vask::C3DCameraControl::BUTTON_RIGHT
                                                   : vask::C3DCameraControl::BUTTON_LEFT;
    // The control goes first, because the panel and cursor updates below read the scene's current
    // object and must see the state after the press.
    m_control->Press(nullptr, x, y, m_button);
    update();
    refreshPanel();
    updateCursor();
}

void Widget3D::mouseMoveEvent(QMouseEvent* event)
{
    m_control->Move(nullptr, static_cast<int>(std::lround(event->localPos().x())),
                    static_cast<int>(std::lround(event->localPos().y())));
    update();
    if (Widget3DPanel* panel = editorPanel())
        panel->m_prop->updateButton();
    updateCursor();
}

void Widget3D::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    m_control->Release();
    update();
    updateCursor();
}

void Widget3D::wheelEvent(QWheelEvent* event)
{
    // Returns before adding anything, so turning the wheel under another tool does not build up a
    // later zoom.
    if (!isActionChecked(Dialog3D::instance()->m_actionCamera))
        return;
    int delta = event->angleDelta().y();
    if (vask::GetMangaEngine()->GetSettings()->m_wheel != 0)
        delta = -delta;
    s_wheelAccumulator += delta;
    // Small deltas add up: 40, 40 and 40 reach 120 and zoom out once. The sum then restarts at
    // zero, so a single delta of -240 gives one step in, not two.
    if (s_wheelAccumulator <= -kWheelNotch || s_wheelAccumulator >= kWheelNotch) {
        zoomStep(s_wheelAccumulator < 0);
        s_wheelAccumulator = 0;
    }
}

void Widget3D::zoomStep(bool in)
{
    if (in)
        m_control->ZoomIn(nullptr);
    else
        m_control->ZoomOut(nullptr);
    update();
    if (Widget3DPanel* panel = editorPanel())
        panel->m_prop->updateButton();
}

void Widget3D::refreshPanel()
{
    Widget3DPanel* panel = editorPanel();
    if (panel == nullptr)
        return;
    panel->m_list->update();
    panel->m_prop->updateControl();
    panel->updateActions();
}

void Widget3D::sceneChanged()
{
    updateView();
    // refreshPanel leaves the scroll range alone, so it is set here, where the number of objects
    // can have changed.
    if (Widget3DPanel* panel = editorPanel())
        panel->m_list->updateScrollRange();
    refreshPanel();
    m_control->m_modified = true;
}

// The counter belongs to the scene and is passed by reference; it advances only if an object was
// really added. With the box counter at 2 the next box becomes "Box3".
bool Widget3D::nameAdded(vask::C3DObject* object, int& counter, const char16_t* prefix)
{
    if (object == nullptr)
        return false;
    ++counter;
    object->m_name = prefix + vask::IntToWStr(counter);
    return true;
}

void Widget3D::addBox()
{
    if (nameAdded(m_scene.AddBox(vask::Default3DObjectColor()), m_scene.m_boxCount, u"Box"))
        sceneChanged();
}

void Widget3D::addPlane()
{
    if (nameAdded(m_scene.AddPlane(vask::Default3DObjectColor()), m_scene.m_planeCount, u"Plane"))
        sceneChanged();
}

void Widget3D::addCamera()
{
    vask::C3DObject* object = m_scene.AddObject();
    // The new camera takes over the present view. This has to come before the count below, which
    // is meant to include it.
    if (object != nullptr)
        object->SetCamera(m_camera);
    if (!nameAdded(object, m_scene.m_cameraCount, u"Camera"))
        return;
    // The count includes the camera just added: 1 means it is the first and becomes the default,
    // while a second one gives 2 and leaves the flag alone.
    if (m_scene.CountKind(vask::C3DObject::KIND_CAMERA) == 1)
        object->m_camera.isDefault = true;
    sceneChanged();
}

void Widget3D::duplicateObject()
{
    // The limits are checked here as well as in the panel's updateActions, so the method holds
    // them for any caller. The stage is never duplicated.
    const vask::C3DObject* current = m_scene.GetCurrentObject();
    if (current == nullptr || current->IsStage() || m_scene.GetCount() >= vask::C3DScene::kMaxObjects)
        return;
    m_scene.Duplicate();
    sceneChanged();
}

void Widget3D::deleteObject()
{
    const vask::C3DObject* current = m_scene.GetCurrentObject();
    if (current == nullptr || current->IsStage())
        return;
    // The object behind current may be gone after this call, so current must not be used any more.
    m_scene.Delete();
    sceneChanged();
}

void Widget3D::groundObject()
{
    vask::C3DObject* current = m_scene.GetCurrentObject();
    if (current == nullptr || current->IsStage())
        return;
    current->Ground(0.0);
    // The set of objects stays the same, so sceneChanged is not used; the redraw goes through
    // updateBackground and the modified flag is set by hand.
    updateBackground();
    m_control->m_modified = true;
}
