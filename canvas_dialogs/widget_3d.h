// The 3D view of the perspective editor: it owns the working copy of the
// edited object (scene and view camera) and the camera control that turns
// mouse and wheel input into camera and object changes, paints the control's
// image over an optional picture of the canvas under the object, and carries
// out the side panel's add, duplicate, delete and ground operations.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "_manga/perspective/camera_3d.h"
#include "_manga/perspective/camera_control_3d.h"
#include "_manga/perspective/scene_3d.h"

#include <QWidget>

#include <memory>

namespace vask {
class CVectorObject;
}

class Widget3D : public QWidget
{
    Q_OBJECT

public:
    explicit Widget3D(QWidget* parent);
    ~Widget3D() override;

    // A deep copy of the object's scene and camera becomes the working copy.
    void setObject(const vask::CVectorObject& object);
    // The working copy into the object; a current camera hands the current
    // object over to object 0.
    void getObject(vask::CVectorObject& object) const;
    // The canvas picture behind the scene taken again (or dropped when the
    // dialog does not show it), the images fitted to the widget, repainted.
    void updateBackground();
    // The scene rendered again and repainted.
    void updateView();
    // From the dialog's tool state.
    void updateCursor();
    void addBox();
    void addPlane();
    void addCamera();
    void duplicateObject();
    void deleteObject();
    // The current object, unless it is the stage, lowered or lifted onto the ground.
    void groundObject();
    // One wheel step towards (in) or away from the target.
    void zoomStep(bool in);

    // 1 left (or any other), 2 right.
    int m_button = 1;
    vask::C3DScene m_scene;
    vask::C3DCamera m_camera;
    std::unique_ptr<vask::C3DCameraControl> m_control;
    vask::CImage32 m_iconX;
    vask::CImage32 m_iconY;
    vask::CImage32 m_iconZ;
    bool m_pressed = false;
    // Where the object lies on the canvas.
    vask::TRect m_canvasRect;
    vask::CImageView m_composite;

    // Wheel deltas not yet turned into a zoom step; the dialog's show clears it.
    static int s_wheelAccumulator;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list, the property controls and the object tool bar follow a
    // change of the scene; the close question will be asked.
    void sceneChanged();
    // Refreshes the side panel after a press or a scene change.
    void refreshPanel();
    // An object just added gets the next number of its counter as its
    // name; false when none was added.
    bool nameAdded(vask::C3DObject* object, int& counter, const char16_t* prefix);
    // The picture of the current canvas window's document under the object, or false.
    bool sampleCanvas(const vask::TRect& fit);
};
