// test-program: own (makes its own Qt application object, one per process)
#include "_manga/perspective/object_list_3d.h"

#include "_manga/perspective/camera_3d.h"
#include "tests/support/held_key.h"
#include "tests/support/scene_3d.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vask {
namespace {

// Held keys come from the application's key events.
TEST(ObjectList3DKeys, CtrlOnAnEyeTogglesEveryOtherObjectButCameras)
{
    int argc = 1;
    char name[] = "object_list_3d_keys_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    C3DScene scene;
    BuildDefault3DScene(scene);  // stage 0, Box1 1
    scene.AddBox(0xFF0000FFu);   // 2
    scene.AddObject()->SetCamera(C3DCamera());  // 3, current
    scene.GetObject(2)->m_visible = false;
    C3DCamera view;
    C3DObjectList list;
    list.SetScene(&scene, &view);
    const int h = C3DObjectList::RowHeight();
    list.Resize(200, 4 * h);
    // Rows top to bottom: 3, 2, 1, 0; Box1's eye is in the third row.
    SendHeldKey(QEvent::KeyPress, Qt::Key_Control);
    list.MouseMove(3, 2 * h + 5);
    list.MousePress(3, 2 * h + 5, 1);
    list.MouseRelease();
    SendHeldKey(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_TRUE(scene.GetObject(1)->m_visible);
    EXPECT_FALSE(scene.GetObject(0)->m_visible);
    EXPECT_TRUE(scene.GetObject(2)->m_visible);
    EXPECT_TRUE(scene.GetObject(3)->m_visible);
    EXPECT_EQ(scene.GetCurrentIndex(), 3);
}

} // namespace
} // namespace vask
