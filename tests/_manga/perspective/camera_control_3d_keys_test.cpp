// test-program: own (makes its own Qt application object, one per process)
#include "_manga/perspective/camera_control_3d.h"

#include "tests/support/held_key.h"
#include "tests/support/scene_3d.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vask {
namespace {

// Held keys come from the application's key events.
TEST(CameraControl3DKeys, HeldKeysChooseTheDrag)
{
    int argc = 1;
    char name[] = "camera_control_3d_keys_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    C3DScene scene;
    BuildDefault3DScene(scene);
    C3DCamera camera;
    camera.SetScene(&scene);
    C3DCameraControl control(&camera, 1.0);
    control.Resize(nullptr, 640, 480);
    control.m_tool = C3DCameraControl::TOOL_MOVE;
    control.m_cameraMode = true;
    EXPECT_TRUE(control.IsCameraDrag());
    EXPECT_TRUE(control.IsPlainClick());

    // Ctrl turns camera mode back into moving the object.
    SendHeldKey(QEvent::KeyPress, Qt::Key_Control);
    EXPECT_FALSE(control.IsCameraDrag());
    EXPECT_FALSE(control.IsPlainClick());
    control.Press(nullptr, 100, 100, 1);
    EXPECT_EQ(2, control.Move(nullptr, 104, 100));
    control.Release();
    EXPECT_DOUBLE_EQ(4, scene.GetObject(1)->m_position.x);
    EXPECT_EQ(0, camera.m_ry);

    // Alt with Ctrl zooms one half wheel step per move, whatever the distance dragged.
    SendHeldKey(QEvent::KeyPress, Qt::Key_Alt);
    EXPECT_TRUE(control.IsZoomDrag());
    control.Press(nullptr, 100, 100, 1);
    EXPECT_EQ(0, control.Move(nullptr, 100, 150));
    control.Release();
    EXPECT_DOUBLE_EQ(590, camera.m_distance);

    // A click with a key held selects nothing.
    control.m_tool = C3DCameraControl::TOOL_SELECT;
    control.Press(nullptr, 5, 5, 1);
    control.Release();
    EXPECT_EQ(1, scene.GetCurrentIndex());

    // Alt alone orbits even without camera mode.
    SendHeldKey(QEvent::KeyRelease, Qt::Key_Control);
    control.m_cameraMode = false;
    EXPECT_TRUE(control.IsCameraDrag());
    SendHeldKey(QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_FALSE(control.IsCameraDrag());
    EXPECT_TRUE(control.IsPlainClick());
}

} // namespace
} // namespace vask
