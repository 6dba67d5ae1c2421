#include "_manga/perspective/camera_3d.h"

#include "_manga/core/maths.h"
#include "_manga/format/image_load.h"
#include "_manga/pixel/blend.h"
#include "tests/support/scene_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The marker images are compiled into the engine.
static void RegisterMarkerImages()
{
    Q_INIT_RESOURCE(images);
}

namespace vask {
namespace {

const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kRed = 0xFFFF0000u;

class Camera3D : public ::testing::Test {
protected:
    Camera3D() : m_image(640, 480), m_shadow(640, 480) { m_camera.SetScene(&m_scene); }

    void Draw()
    {
        m_image.Fill(TPixel32{kWhite});
        m_shadow.Fill(TPixel32{kRed});
        m_camera.UpdateEye();
        m_camera.DrawScene(m_image, m_shadow, TRect(0, 0, 640, 480));
    }
    uint32_t At(int32_t x, int32_t y) const { return m_image.GetPixel(x, y).m_v; }
    // Runs of painted pixels along a row or a column.
    int32_t CountRuns(bool row, int32_t at) const
    {
        const int32_t length = row ? 640 : 480;
        int32_t runs = 0;
        bool inside = false;
        for (int32_t i = 0; i < length; ++i) {
            const bool painted = (row ? At(i, at) : At(at, i)) != kWhite;
            runs += painted && !inside ? 1 : 0;
            inside = painted;
        }
        return runs;
    }
    int32_t CountVanishingNear(double x, double y) const
    {
        return static_cast<int32_t>(std::count_if(
            m_camera.m_vanishingPoints.begin(), m_camera.m_vanishingPoints.end(),
            [&](const TPointD& p) { return std::fabs(p.x - x) < 0.5 && std::fabs(p.y - y) < 0.5; }));
    }

    C3DScene m_scene;
    C3DCamera m_camera;
    CImage32 m_image;
    CImage32 m_shadow;
};

TEST_F(Camera3D, DefaultViewAndProjection)
{
    EXPECT_NEAR(0, m_camera.m_eye.x, 1e-9);
    EXPECT_NEAR(300, m_camera.m_eye.y, 1e-9);
    EXPECT_NEAR(-519.615, m_camera.m_eye.z, 1e-3);
    m_camera.SetViewRect(TRect(0, 0, 640, 480));
    EXPECT_DOUBLE_EQ(800, m_camera.m_diagonal);
    EXPECT_NEAR(1, m_camera.m_focal, 1e-12);
    const TPointD p = m_camera.Project(TPoint3D(-50, 111.6, 593.3));
    EXPECT_NEAR(252.58, p.x, 0.01);
    EXPECT_NEAR(89.52, p.y, 0.01);
    // The cube's far top corner through the view matrix lands there too.
    const TPoint3D s = m_camera.GetViewMatrix().TransformPoint(TPoint3D(-50, 100, 50));
    EXPECT_NEAR(111.6, s.y, 0.05);
    EXPECT_NEAR(593.3, s.z, 0.05);

    // A roll turns the projected point about the rectangle's centre.
    m_camera.m_rz = kPi / 2;
    m_camera.SetViewRect(TRect(10, 20, 640, 480));
    const TPointD rolled = m_camera.Project(TPoint3D(100, 0, 800));
    EXPECT_NEAR(330, rolled.x, 1e-9);
    EXPECT_NEAR(160, rolled.y, 1e-9);
    EXPECT_DOUBLE_EQ(330, m_camera.Project(TPoint3D(5, 5, 0)).x);

    // The focal factor is cot(fov / 2), 1 outside (0, 180).
    const double cases[][2] = {{60, std::sqrt(3.0)}, {0, 1}, {180, 1}, {-10, 1}};
    for (const auto& c : cases) {
        m_camera.m_angle = c[0];
        m_camera.SetViewRect(TRect(0, 0, 0, 0));
        EXPECT_NEAR(c[1], m_camera.m_focal, 1e-12) << c[0];
        EXPECT_EQ(0, m_camera.m_diagonal);
    }
}

TEST_F(Camera3D, CopiesAndStoredCameras)
{
    C3DCamera other;
    other.m_ry = 0.5;
    other.m_distance = 100;
    other.m_culling = true;
    other.m_shadowing = false;
    other.m_guideMode = true;
    other.UpdateEye();
    m_camera = other;
    EXPECT_EQ(&m_scene, m_camera.GetScene());
    EXPECT_TRUE(m_camera.m_culling);
    EXPECT_FALSE(m_camera.m_shadowing);
    EXPECT_FALSE(m_camera.m_guideMode);
    EXPECT_NEAR(other.m_eye.x, m_camera.m_eye.x, 1e-12);
    EXPECT_NEAR(100 * std::cos(DegToRad(-30)) * std::sin(0.5), other.m_eye.x, 1e-9);

    T3DCameraParam param;
    param.target.Set(1, 2, 3);
    param.distance = 50;
    param.rx = 0.1;
    param.ry = 0.2;
    param.rz = 0.3;
    param.angle = 45;
    m_camera.SetFromObject(param);
    EXPECT_TRUE(m_camera.Equals(param));
    EXPECT_NEAR(50, m_camera.m_eye.Distance(param.target), 1e-9);
    param.rz = std::numeric_limits<double>::quiet_NaN();
    m_camera.m_rz = param.rz;
    EXPECT_FALSE(m_camera.Equals(param));
    m_camera.Reset();
    EXPECT_NEAR(300, m_camera.m_eye.y, 1e-9);
}

TEST_F(Camera3D, NearClipping)
{
    TPoint3D p(0, 0, 1);
    TPoint3D q(0, 0, 1.5);
    EXPECT_FALSE(m_camera.ClipNear(p, q));
    p.Set(10, 0, -2);
    q.Set(0, 10, 6);
    EXPECT_TRUE(m_camera.ClipNear(p, q));
    EXPECT_DOUBLE_EQ(5, p.x);
    EXPECT_DOUBLE_EQ(5, p.y);
    EXPECT_DOUBLE_EQ(2, p.z);
    EXPECT_DOUBLE_EQ(6, q.z);
    p.Set(0, 0, 2);
    q.Set(1, 1, 3);
    EXPECT_TRUE(m_camera.ClipNear(p, q));
    EXPECT_DOUBLE_EQ(0, p.x);
}

TEST_F(Camera3D, AxesOfSquareFaces)
{
    EXPECT_EQ(0, DominantAxis(TPoint3D(0, 0, 0), TPoint3D(5, 1, 1)));
    EXPECT_EQ(1, DominantAxis(TPoint3D(0, 0, 0), TPoint3D(1, 5, 1)));
    EXPECT_EQ(2, DominantAxis(TPoint3D(0, 0, 0), TPoint3D(1, 1, 5)));
    EXPECT_EQ(2, DominantAxis(TPoint3D(0, 0, 0), TPoint3D(5, 5, 0)));
    const int32_t third[3][3] = {{1, 2, 1}, {2, 1, 0}, {1, 0, 1}};
    for (int32_t a = 0; a < 3; ++a) {
        for (int32_t b = 0; b < 3; ++b)
            EXPECT_EQ(third[a][b], ThirdAxis(a, b)) << a << b;
    }
}

TEST_F(Camera3D, VanishingPointsOfTheCurrentCube)
{
    m_scene.AddBox(Default3DObjectColor());
    m_camera.m_ry = DegToRad(30);
    Draw();
    EXPECT_EQ(12u, m_camera.m_vanishingPoints.size());
    EXPECT_TRUE(m_camera.m_parallelAngles.empty());
    EXPECT_EQ(4, CountVanishingNear(-1280.0, 240 - 800 * std::tan(DegToRad(30))));
    EXPECT_EQ(4, CountVanishingNear(853.33, -221.88));
    EXPECT_EQ(4, CountVanishingNear(320.0, 1625.64));

    m_camera.m_ry = 0;
    Draw();
    EXPECT_EQ(4u, m_camera.m_parallelAngles.size());
    EXPECT_EQ(4, CountVanishingNear(320.0, -221.88));
    for (double angle : m_camera.m_parallelAngles)
        EXPECT_NEAR(0, std::sin(angle), 1e-9);

    // Only the current object gives vanishing data.
    m_scene.AddPlane(0);
    Draw();
    EXPECT_EQ(2u, m_camera.m_vanishingPoints.size() + m_camera.m_parallelAngles.size());
}

TEST_F(Camera3D, CullingSkipsFacesTurnedAway)
{
    m_scene.AddBox(Default3DObjectColor());
    Draw();
    // The far top edge (y 89.5) and the hidden far bottom edge (y 208.9).
    EXPECT_EQ(Default3DObjectColor(), At(320, 90));
    EXPECT_EQ(Default3DObjectColor(), At(320, 209));
    m_camera.m_culling = true;
    Draw();
    EXPECT_EQ(Default3DObjectColor(), At(320, 90));
    EXPECT_EQ(kWhite, At(320, 209));

    // Planes are never culled, though seen from above they turn away.
    m_scene.Clear();
    m_scene.AddPlane(0xFF0000FFu);
    Draw();
    // Its near and far edges (y 317.9 and 181.7) cross the middle column.
    EXPECT_EQ(2, CountRuns(false, 320));
    EXPECT_EQ(0xFF0000FFu, At(320, 318));
}

TEST_F(Camera3D, StageGuideLinesAndShadows)
{
    BuildDefault3DScene(m_scene);
    m_scene.SelectOnly(0);
    m_scene.GetObject(1)->m_visible = false;
    Draw();
    // Across the 364 side: two edges and 3 guide lines; across the 273
    // side (column 250): two edges and 2 guide lines.
    EXPECT_EQ(5, CountRuns(true, 240));
    EXPECT_EQ(4, CountRuns(false, 250));
    EXPECT_EQ(Default3DStageColor(), At(320, 240));
    // No shadow for the stage or a hidden object.
    EXPECT_EQ(kRed, m_shadow.GetPixel(320, 240).m_v);

    m_scene.GetObject(1)->m_visible = true;
    Draw();
    EXPECT_EQ(0xFF000000u, m_shadow.GetPixel(320, 240).m_v);
    EXPECT_EQ(kRed, m_shadow.GetPixel(100, 240).m_v);
    m_camera.m_shadowing = false;
    Draw();
    EXPECT_EQ(kRed, m_shadow.GetPixel(320, 240).m_v);

    // As a guide, objects other than the current one fade towards white.
    m_camera.m_guideMode = true;
    m_camera.m_shadowing = true;
    Draw();
    uint32_t faded = Default3DObjectColor();
    BlendNormalProtect32(faded, kWhite, 196);
    EXPECT_EQ(faded, At(320, 90));
    uint32_t fadedShadow = 0xFF000000u;
    BlendNormalProtect32(fadedShadow, kWhite, 128);
    EXPECT_EQ(fadedShadow, m_shadow.GetPixel(320, 250).m_v);
}

TEST_F(Camera3D, SquareFacesUseOneCount)
{
    // A 100 x 100 x 50 box: its square front face lies across the thin z
    // axis, so both of its directions take the long count.
    C3DObject* box = m_scene.AddBox(0xFF000000u);
    box->SetBox(100, 100, 50);
    box->m_divLong = 4;
    box->m_divShort = 2;
    m_camera.m_culling = true;
    Draw();
    // A row across the front face between its guide lines at heights 50
    // and 75: two edges and 3 guide lines.
    EXPECT_EQ(5, CountRuns(true, 179));
    box->m_divLong = 2;
    box->m_divShort = 4;
    Draw();
    EXPECT_EQ(3, CountRuns(true, 179));
}

TEST_F(Camera3D, DivisionCountsAreCapped)
{
    C3DObject* stage = m_scene.AddPlane(0xFF000000u);
    stage->m_divLong = 1 << 30;
    stage->m_divShort = 1 << 30;
    Draw();
    // At most 99 lines a side, every tenth darker.
    EXPECT_NE(kWhite, At(320, 240));
}

TEST_F(Camera3D, HitTest)
{
    EXPECT_EQ(-1, C3DCamera().HitTest(TRect(0, 0, 640, 480), 320, 180));
    BuildDefault3DScene(m_scene);
    const TRect rect(0, 0, 640, 480);
    EXPECT_EQ(1, m_camera.HitTest(rect, 320, 180));
    EXPECT_EQ(0, m_camera.HitTest(rect, 320, 400));
    EXPECT_EQ(0, m_camera.HitTest(rect, 5, 5));
    // A second box in front of the first wins.
    C3DObject* front = m_scene.AddBox(0);
    front->MoveXZ(0, -200);
    EXPECT_EQ(2, m_camera.HitTest(rect, 320, 250));
    m_scene.GetObject(0)->m_stage = false;
    EXPECT_EQ(-1, m_camera.HitTest(rect, 5, 5));
    // Hidden objects are not hit; a plane that is no stage is hit like a box.
    front->m_visible = false;
    m_scene.GetObject(1)->m_visible = false;
    EXPECT_EQ(0, m_camera.HitTest(rect, 320, 180));
    m_scene.GetObject(0)->m_visible = false;
    EXPECT_EQ(-1, m_camera.HitTest(rect, 320, 180));
}

TEST_F(Camera3D, MarkersSitOnTheHandles)
{
    m_scene.AddBox(Default3DObjectColor());
    CImage32 marker(4, 4);
    marker.Fill(TPixel32{0xFF00FF00u});
    marker.SetPixel(3, 3, TPixel32{0xFF0000FFu});
    m_camera.m_markerX = &marker;
    Draw();
    // The width handle is the top's far edge: its midpoint projects to (320, 89.5).
    EXPECT_EQ(0xFF00FF00u, At(320, 89));
    // Its key colour lets the picture show through.
    EXPECT_EQ(kWhite, At(323, 92));
    EXPECT_EQ(kWhite, At(319, 88));
}

TEST_F(Camera3D, MarkerImagesOfTheResources)
{
    RegisterMarkerImages();
    m_scene.AddBox(Default3DObjectColor());
    CImage32 markers[3];
    for (int32_t i = 0; i < 3; ++i) {
        int32_t dpi = 0;
        int32_t depth = 0;
        const WString path = std::u16string(u":/images/obj3d_") + static_cast<char16_t>(u'x' + i) + u".png";
        ASSERT_TRUE(LoadImageFile(markers[i], path, dpi, depth)) << i;
        EXPECT_EQ(0xFF0000FFu, markers[i].GetPixel(0, 0).m_v);
        EXPECT_EQ(0xFFFFFFFFu, markers[i].GetPixel(2, 1).m_v);
    }
    m_camera.m_markerX = &markers[0];
    m_camera.m_markerY = &markers[1];
    m_camera.m_markerZ = &markers[2];
    Draw();
    // The width marker's key corner lets the edge show; its halo is white.
    EXPECT_EQ(Default3DObjectColor(), At(320, 90));
    EXPECT_EQ(0xFFFFFFFFu, At(322, 90));
}

TEST_F(Camera3D, BillboardsFaceTheCamera)
{
    C3DObject* box = m_scene.AddBox(0);
    box->m_billboard = true;
    box->m_ry = 1.0;
    m_camera.m_ry = 0.3;
    const TMatrix3D matrix = m_camera.GetObjectMatrix(*box);
    TMatrix3D expected;
    expected.SetObject(box->m_position, 0, 0.3, 0);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(expected.m[i], matrix.m[i]) << i;
    // The rotation part without the position.
    box->MoveXZ(100, 0);
    const TMatrix3D rotation = m_camera.GetObjectRotation(*box);
    EXPECT_DOUBLE_EQ(0, rotation.m[12]);
}

} // namespace
} // namespace vask
