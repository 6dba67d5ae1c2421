#include "_manga/perspective/camera_control_3d.h"

#include "_manga/core/maths.h"
#include "tests/support/scene_3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const uint32_t kCheckerDark = 0xFFD0D0D0u;
const uint32_t kCheckerLight = 0xFFE8E8E8u;

// The default scene (box current) in a 640 x 480 view.
class CameraControl3D : public ::testing::Test {
protected:
    CameraControl3D() : m_control(&m_camera, 1.0)
    {
        m_camera.SetScene(&m_scene);
        BuildDefault3DScene(m_scene);
        m_control.Resize(nullptr, 640, 480);
    }

    C3DObject& Box() { return *m_scene.GetObject(1); }
    C3DObject& Stage() { return *m_scene.GetObject(0); }
    uint32_t ViewAt(int32_t x, int32_t y) const { return m_control.GetViewImage().GetPixel(x, y).m_v; }
    // A press and release at one point.
    int32_t Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t button = 1)
    {
        m_control.Press(nullptr, x0, y0, button);
        const int32_t result = m_control.Move(nullptr, x1, y1);
        m_control.Release();
        return result;
    }

    C3DScene m_scene;
    C3DCamera m_camera;
    C3DCameraControl m_control;
};

TEST_F(CameraControl3D, BarsAndFitting)
{
    EXPECT_EQ(TRect(430, 10, 180, 20), m_control.GetRotateYBar());
    EXPECT_EQ(TRect(610, 30, 20, 180), m_control.GetRotateXBar());
    EXPECT_EQ(TRect(10, 450, 180, 20), m_control.GetRotateZBar());
    C3DCameraControl scaled(&m_camera, 1.5);
    scaled.Resize(nullptr, 1000, 700);
    // 10, 20 and 180 times 1.5 truncated: 15, 30, 270.
    EXPECT_EQ(TRect(1000 - 15 - 30 - 270, 15, 270, 30), scaled.GetRotateYBar());
    EXPECT_EQ(TRect(10, 10, 640, 480).w * 700 / 480, scaled.GetRenderImage().m_width);
    EXPECT_EQ(700, scaled.GetRenderImage().m_height);
    m_control.m_frame = TRect(0, 0, 100, 100);
    EXPECT_EQ(TRect(0, 0, 480, 480), m_control.GetFitRect(640, 480));
}

TEST_F(CameraControl3D, RenderComposesTheView)
{
    m_control.Resize(nullptr, 800, 480);
    // Checkerboard outside the 640 x 480 picture centred at x = 80.
    EXPECT_EQ(kCheckerDark, ViewAt(7, 7));
    EXPECT_EQ(kCheckerLight, ViewAt(8, 7));
    EXPECT_EQ(kCheckerDark, ViewAt(15, 15));
    EXPECT_EQ(Default3DObjectColor(), ViewAt(80 + 320, 90));
    EXPECT_EQ(0xFFFFFFFFu, ViewAt(80 + 5, 240));
    // The frame outline: black at half opacity over white.
    EXPECT_EQ(0xFF7F7F7Fu, ViewAt(80, 240) | 0x00010101u);
    // A background shows through the picture.
    CImage32 background(640, 480);
    background.Fill(TPixel32{0xFF203040u});
    m_control.m_background = &background;
    m_control.Render(nullptr);
    EXPECT_EQ(0xFF203040u, ViewAt(80 + 5, 240));
    // Without a current object nothing is drawn.
    m_control.m_background = nullptr;
    m_scene.Clear();
    m_control.Render(nullptr);
    EXPECT_EQ(0xFF203040u, ViewAt(80 + 5, 240));
    EXPECT_EQ(0, m_control.Move(nullptr, 1, 1));
}

TEST_F(CameraControl3D, RotateBarDrags)
{
    m_control.m_tool = C3DCameraControl::TOOL_ROTATE;
    m_control.Press(nullptr, 430 + 90, 20, 1);
    EXPECT_EQ(1, m_control.Move(nullptr, 430 + 90 + 45, 20));
    EXPECT_DOUBLE_EQ(-kPi / 2, Box().m_ry);
    EXPECT_EQ(1, m_control.Move(nullptr, 700, 20));
    EXPECT_DOUBLE_EQ(-kPi, Box().m_ry);
    m_control.Release();
    EXPECT_TRUE(m_control.m_modified);
    // One pixel is 2 degrees on the rx and rz bars.
    Drag(620, 120, 620, 121);
    EXPECT_NEAR(DegToRad(2), Box().m_rx, 1e-12);
    Drag(100, 460, 10, 460);
    EXPECT_DOUBLE_EQ(-kPi, Box().m_rz);
    // A right press on a bar puts that angle back to 0.
    m_control.Press(nullptr, 620, 120, 2);
    m_control.Release();
    EXPECT_EQ(0, Box().m_rx);
    // Drags start only on a bar and only with the rotate tool.
    m_control.m_tool = C3DCameraControl::TOOL_SELECT;
    Drag(520, 20, 560, 20);
    EXPECT_DOUBLE_EQ(-kPi, Box().m_ry);
}

TEST_F(CameraControl3D, BillboardsAndStagesKeepTheirTurn)
{
    m_control.m_tool = C3DCameraControl::TOOL_ROTATE;
    Box().m_billboard = true;
    m_control.Render(nullptr);
    EXPECT_EQ(0xFF000000u, ViewAt(10, 450));
    // The ry bar is greyed and shows no value line at its centre.
    EXPECT_EQ(0xFFBFBFBFu, ViewAt(430 + 50, 25));
    EXPECT_EQ(0xFFBFBFBFu, ViewAt(430 + 90, 25));
    // The rx bar shows its value in red at its centre.
    EXPECT_EQ(0xFFFF0000u, ViewAt(615, 120));
    EXPECT_EQ(3, Drag(520, 20, 565, 20));
    EXPECT_EQ(0, Box().m_ry);
    EXPECT_EQ(1, Drag(620, 120, 620, 130));

    // No bars for the stage, but a right press where one would be resets it.
    m_scene.SelectOnly(0);
    Stage().m_rz = 1.0;
    m_control.Render(nullptr);
    EXPECT_EQ(0xFFFFFFFFu, ViewAt(10, 450));
    m_control.Press(nullptr, 100, 460, 2);
    m_control.Release();
    EXPECT_EQ(0, Stage().m_rz);
    EXPECT_EQ(3, Drag(100, 460, 150, 460));
}

TEST_F(CameraControl3D, SelectToolPicks)
{
    m_scene.SelectOnly(1);
    // Empty space makes the stage current.
    Drag(5, 5, 5, 5);
    EXPECT_EQ(0, m_scene.GetCurrentIndex());
    Drag(320, 180, 320, 180);
    EXPECT_EQ(1, m_scene.GetCurrentIndex());
    EXPECT_TRUE(m_scene.IsSelected(1));
    EXPECT_FALSE(m_scene.IsSelected(0));
    // The view's centre maps to the picture's.
    m_control.Resize(nullptr, 800, 600);
    EXPECT_EQ(1, m_control.HitTestView(400, 300 - 240 + 180));
}

TEST_F(CameraControl3D, MoveToolMovesAndLifts)
{
    m_control.m_tool = C3DCameraControl::TOOL_MOVE;
    EXPECT_EQ(2, Drag(100, 100, 104, 100));
    EXPECT_DOUBLE_EQ(4, Box().m_position.x);
    EXPECT_EQ(2, Drag(100, 100, 100, 104));
    EXPECT_DOUBLE_EQ(-4, Box().m_position.z);
    // Turned with the camera: dragging right moves along the camera's right.
    m_camera.m_ry = kPi / 2;
    Drag(100, 100, 104, 100);
    EXPECT_NEAR(4, Box().m_position.x, 1e-12);
    EXPECT_NEAR(0, Box().m_position.z, 1e-12);
    // The right button lifts; steps grow with the distance.
    m_camera.m_distance = 2000;
    EXPECT_EQ(2, Drag(100, 100, 100, 96, 2));
    EXPECT_DOUBLE_EQ(8, Box().m_position.y);
    // The stage refuses.
    m_scene.SelectOnly(0);
    EXPECT_EQ(3, Drag(100, 100, 150, 150));
    EXPECT_EQ(0, Stage().m_position.x);
    EXPECT_EQ(0, Stage().m_position.y);
}

TEST_F(CameraControl3D, CameraModeOrbitsAndPans)
{
    m_control.m_tool = C3DCameraControl::TOOL_MOVE;
    m_control.m_cameraMode = true;
    const double rx = m_camera.m_rx;
    EXPECT_EQ(0, Drag(100, 100, 110, 105));
    EXPECT_DOUBLE_EQ(-0.1, m_camera.m_ry);
    EXPECT_DOUBLE_EQ(rx - 0.05, m_camera.m_rx);
    EXPECT_EQ(0, Box().m_position.x);
    m_camera.m_ry = 0;
    Drag(100, 100, 110, 100, 2);
    // 600 away a pixel pans by 2 along the camera's left.
    EXPECT_NEAR(-20, m_camera.m_target.x, 1e-9);
    EXPECT_NEAR(0, m_camera.m_target.y, 1e-9);
}

TEST_F(CameraControl3D, WheelStepsAndKeys)
{
    m_camera.m_distance = 0.5;
    m_control.ZoomIn(nullptr);
    EXPECT_DOUBLE_EQ(-0.5, m_camera.m_distance);
    m_control.ZoomIn(nullptr);
    EXPECT_DOUBLE_EQ(-1.5, m_camera.m_distance);
    m_camera.m_distance = 600;
    m_control.ZoomOut(nullptr);
    EXPECT_DOUBLE_EQ(620, m_camera.m_distance);
    const double steps[][4] = {{5, 1, 0.1, 0.25},     {50, 5, 0.5, 0.25},   {450, 15, 1, 1},
                               {900, 40, 2, 1},       {2500, 100, 5, 2},    {-5000, 100, 5, 5}};
    for (const auto& s : steps) {
        EXPECT_EQ(s[1], C3DCameraControl::GetZoomStep(s[0])) << s[0];
        EXPECT_EQ(s[2], C3DCameraControl::GetPanStep(s[0])) << s[0];
        EXPECT_EQ(s[3], C3DCameraControl::GetMoveStep(s[0])) << s[0];
    }

    m_control.m_modified = false;
    m_control.KeyPress(nullptr, 33);
    EXPECT_DOUBLE_EQ(600, m_camera.m_distance);
    m_control.KeyPress(nullptr, 109);
    EXPECT_DOUBLE_EQ(620, m_camera.m_distance);
    EXPECT_FALSE(m_control.m_modified);
    // Arrows turn by multiples of 15 degrees with the rotate tool only.
    Box().m_rx = DegToRad(20);
    m_control.KeyPress(nullptr, 38);
    EXPECT_DOUBLE_EQ(DegToRad(20), Box().m_rx);
    m_control.m_tool = C3DCameraControl::TOOL_ROTATE;
    Box().m_ry = DegToRad(7.5);
    m_control.KeyPress(nullptr, 38);
    EXPECT_DOUBLE_EQ(DegToRad(30), Box().m_rx);
    EXPECT_DOUBLE_EQ(DegToRad(7), Box().m_ry);
    m_control.KeyPress(nullptr, 40);
    EXPECT_DOUBLE_EQ(DegToRad(15), Box().m_rx);
    m_control.KeyPress(nullptr, 37);
    EXPECT_DOUBLE_EQ(DegToRad(0), Box().m_ry);
    m_control.KeyPress(nullptr, 37);
    EXPECT_DOUBLE_EQ(DegToRad(-15), Box().m_ry);
    m_control.KeyPress(nullptr, 39);
    // -15 has no remainder: the formula steps to 0.
    EXPECT_DOUBLE_EQ(DegToRad(0), Box().m_ry);
}

} // namespace
} // namespace vask
