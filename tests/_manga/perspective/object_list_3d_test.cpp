// test-program: own (makes its own Qt application object, one per process)
#include "_manga/perspective/object_list_3d.h"

#include "_manga/core/ui_scale.h"
#include "_manga/perspective/camera_3d.h"
#include "tests/support/scene_3d.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace vask {
namespace {

// The default scene (stage 0, Box1 1) and a camera (2, current), listed
// five rows high: rows top to bottom are objects 2, 1, 0.
class ObjectList3D : public ::testing::Test
{
protected:
    // The order of adding fixes the indices: the default scene takes 0 and 1, then the camera
    // becomes 2 and, as the newest object, current.
    void SetUp() override
    {
        BuildDefault3DScene(m_scene);
        m_camera.SetScene(&m_scene);
        C3DCamera stored;
        stored.m_angle = 50.0;
        stored.m_distance = 321.0;
        stored.m_ry = 12.0;
        C3DObject* camera = m_scene.AddObject();
        camera->SetCamera(stored);
        camera->m_name = u"Camera1";
        m_list.SetScene(&m_scene, &m_camera);
        // Three objects in five rows leave two empty rows at the bottom, where a hit test finds
        // nothing.
        m_list.Resize(200, 5 * H);
    }

    // A press and release at the row's middle, x into the row.
    void Click(int row, int x)
    {
        // HitTest and DoubleClick take no position and answer for the last MouseMove, so the
        // pointer is moved to the row before it is pressed.
        m_list.MouseMove(x, row * H + H / 2);
        m_list.MousePress(x, row * H + H / 2, 1);
        m_list.MouseRelease();
    }

    const int H = C3DObjectList::RowHeight();
    // An x just right of the eye column, where a press picks or drags the row instead of toggling
    // its eye.
    const int Name = C3DObjectList::EyeWidth() + 10;
    C3DScene m_scene;
    C3DCamera m_camera;
    C3DObjectList m_list;
};

TEST_F(ObjectList3D, RowsListTheNewestObjectFirst)
{
    // Inside the list the index is 2 - y / H, so y = H gives object 1. The edges are exact: H - 1
    // still belongs to the first row and 3 * H is already below the last.
    const struct {
        int y;
        int index;
    } rows[] = {{0, 2}, {H - 1, 2}, {H, 1}, {2 * H + 5, 0}, {3 * H, -1}, {-1, -1}, {5 * H, -1}};
    for (const auto& row : rows) {
        m_list.MouseMove(Name, row.y);
        EXPECT_EQ(m_list.HitTest(), row.index) << row.y;
        EXPECT_EQ(m_list.GetHovered(), row.index) << row.y;
    }
    // The scroll bar's value moves the rows up.
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    // With the rows scrolled up by one, y = 5 falls at H + 5 of the content, the row of object 1.
    bar.setValue(H);
    m_list.SetScrollBar(&bar, 0);
    m_list.MouseMove(Name, 5);
    EXPECT_EQ(m_list.HitTest(), 1);
}

TEST_F(ObjectList3D, RowTextsNameKindSizesAndTheDefaultCamera)
{
    C3DObject* camera = m_scene.GetObject(2);
    camera->m_camera.angle = 90.0;
    camera->m_camera.isDefault = true;
    C3DObject mesh;
    mesh.m_kind = C3DObject::KIND_MESH;
    for (int i = 0; i < 8; ++i)
        mesh.m_vertices.AddVertex(i, 0, 0);
    C3DObject stairs;
    stairs.SetStairway(100, 20, 20.5, 5);
    // Whole sizes show no decimals while 20.5 keeps its half. A mesh gives its vertex count
    // instead of sizes, and a stairway leaves out its number of steps.
    const struct {
        const C3DObject* object;
        const char16_t* title;
    } cases[] = {{m_scene.GetObject(1), u"Box [100 x 100 x 100 cm]"},
                 {m_scene.GetObject(0), u"Plane [364 x 273 cm]"},
                 {camera, u"*Camera [90 deg]"},
                 {&mesh, u"Obj [8 vertices]"},
                 {&stairs, u"Stairway [100 x 20 x 20.5 cm]"}};
    for (const auto& c : cases)
        EXPECT_EQ(C3DObjectList::RowTitle(*c.object), WString(c.title));
    EXPECT_EQ(C3DObjectList::RowName(*camera), WString(u"*Camera1"));
    EXPECT_EQ(C3DObjectList::RowName(*m_scene.GetObject(1)), WString(u"Box1"));
}

TEST_F(ObjectList3D, TheEyeColumnTogglesNonCamerasOnly)
{
    Click(0, 3);  // the camera's eye
    EXPECT_TRUE(m_scene.GetObject(2)->m_visible);
    Click(1, 3);  // the box's eye
    EXPECT_FALSE(m_scene.GetObject(1)->m_visible);
    EXPECT_TRUE(m_scene.GetObject(0)->m_visible);
    // A press on an eye changes visibility only; the camera stays current.
    EXPECT_EQ(m_scene.GetCurrentIndex(), 2);
    // Another button does nothing.
    m_list.MousePress(3, H + H / 2, 2);
    m_list.MouseRelease();
    EXPECT_FALSE(m_scene.GetObject(1)->m_visible);
}

TEST_F(ObjectList3D, PressingACameraRowMovesTheViewEvenWhenCurrent)
{
    ASSERT_EQ(m_scene.GetCurrentIndex(), 2);
    // The camera row is current already, yet the press still copies the stored camera into the
    // view.
    Click(0, Name);
    EXPECT_TRUE(m_camera.Equals(m_scene.GetObject(2)->m_camera));
    EXPECT_EQ(m_camera.m_angle, 50.0);
    // Choosing the stage changes the selection but leaves the view at the camera's 50 degrees.
    Click(2, Name);
    EXPECT_EQ(m_scene.GetCurrentIndex(), 0);
    EXPECT_TRUE(m_scene.IsSelected(0));
    EXPECT_FALSE(m_scene.IsSelected(2));
    EXPECT_EQ(m_camera.m_angle, 50.0);
}

TEST_F(ObjectList3D, DragsMoveTheObjectInTheSceneOrder)
{
    // Less than half a row: nothing.
    m_list.MouseMove(Name, H / 2);
    m_list.MousePress(Name, H / 2, 1);
    // The pointer has moved H / 2 - 1, one pixel short of the half row that starts a drag.
    m_list.MouseMove(Name, H / 2 + H / 2 - 1);
    EXPECT_EQ(m_list.DropIndex(), -1);
    m_list.MouseRelease();
    EXPECT_EQ(m_scene.GetObject(2)->m_name, WString(u"Camera1"));

    // The top row down two rows: the newest object goes two places back.
    m_list.MouseMove(Name, H / 2);
    m_list.MousePress(Name, H / 2, 1);
    // Two rows down means two places back in the scene, from 2 to 0, and the stage and the box
    // each move up by one.
    m_list.MouseMove(Name, 2 * H + H / 2);
    EXPECT_EQ(m_list.DropIndex(), 0);
    m_list.MouseRelease();
    EXPECT_EQ(m_scene.GetObject(0)->m_name, WString(u"Camera1"));
    EXPECT_EQ(m_scene.GetObject(1)->m_name, WString(u"Stage"));
    EXPECT_EQ(m_scene.GetObject(2)->m_name, WString(u"Box1"));
    // The current index and the selection flag travel with the moved object rather than staying at
    // place 2.
    EXPECT_EQ(m_scene.GetCurrentIndex(), 0);
    EXPECT_TRUE(m_scene.IsSelected(0));
    EXPECT_FALSE(m_scene.IsSelected(2));
    EXPECT_EQ(m_list.GetDragSource(), -1);
}

TEST_F(ObjectList3D, ADoubleClickNamesTheRowAndItsNextPressOnlyEndsIt)
{
    m_list.MouseMove(Name, H + 5);
    EXPECT_EQ(m_list.DoubleClick(), 1);
    // This press is used up by ending the naming, so Box1 does not become current.
    m_list.MousePress(Name, H + 5, 1);
    EXPECT_EQ(m_scene.GetCurrentIndex(), 2);
    // In the eye column the double click's own press ends it: one toggle only.
    Click(1, 3);
    m_list.MouseMove(3, H + 5);
    EXPECT_EQ(m_list.DoubleClick(), -1);
    EXPECT_FALSE(m_scene.GetObject(1)->m_visible);
}

TEST_F(ObjectList3D, PaintShowsTheRowsWithTheirColourSwatches)
{
    QImage widget(200, 5 * H, QImage::Format_RGB32);
    widget.fill(Qt::white);
    {
        // The painter lives in its own block, so painting has ended before the pixels are read.
        QPainter painter(&widget);
        m_list.Paint(&painter);
    }
    const int s = ScaleUI(10);
    // The point lies s in from the right edge and a little above the bottom of the second row, the
    // box's. The masks drop the alpha byte from the comparison.
    const QRgb swatch = widget.pixel(200 - s, H + H - s - ScaleUI(5) + 2);
    EXPECT_EQ(swatch & 0xFFFFFFu, Default3DObjectColor() & 0xFFFFFFu);
    // The stage's swatch in the third row; the camera row has none.
    EXPECT_EQ(widget.pixel(200 - s, 3 * H - s - ScaleUI(5) + 2) & 0xFFFFFFu, Default3DStageColor() & 0xFFFFFFu);
    EXPECT_NE(widget.pixel(200 - s, H - s - ScaleUI(5) + 2) & 0xFFFFFFu, Default3DObjectColor() & 0xFFFFFFu);
}

} // namespace
} // namespace vask

// The tests make a QScrollBar, and Qt needs the QApplication to exist before any widget. As a
// local of main it also outlives the whole test run.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
