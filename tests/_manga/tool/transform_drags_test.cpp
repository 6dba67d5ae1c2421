/*
 * Feeds pointer moves straight into the transform drag code and checks the scale, offset, angle,
 * corners or mesh points that the session ends up with. A test shapes the session with SetRect,
 * picks the kind of drag with Grab, then calls Drag with view points. Grab's choice lasts until
 * the next Grab, and the session keeps its values from one Drag to the next, so later expectations
 * in a test build on earlier ones.
 */
#include "_manga/tool/tool_input.h"

#include "_manga/tool/handle_hit.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const double kDragPi = 3.141592653589793;

// A running free transform of an empty canvas over a rectangle, driven by
// one of the three drags.
class TransformDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Session().SetActive(true);
        SetRect(0, 0, 100, 50);
    }
    void TearDown() override { Session().End(); }

    CTransformSession& Session() const { return *c.View()->GetTransformSession(); }
    CMangaToolInput* Input() const { return c.Edit()->GetToolInput(); }

    void SetRect(double x, double y, double w, double h)
    {
        CTransformSession& s = Session();
        s.m_rectX = x;
        s.m_rectY = y;
        s.m_rectW = w;
        s.m_rectH = h;
        s.ResetCorners();
        // The drag outline is computed from the rectangle and from the scale and offset the
        // session has at this moment, so it is taken last. Changing any of them afterwards calls
        // for taking it again.
        s.GetOutline(s.GetDragOutline());
    }
    // The drag the press chose: 0 a handle (with its index), 1 inside, 2 outside.
    void Grab(int32_t kind, int32_t handle = -1)
    {
        TTransformHandleState& state = c.Edit()->GetTransformHandleState();
        // Clears what an earlier Grab chose, so that at most one of the three drag flags is set.
        state.Reset();
        state.m_handle = handle;
        state.m_handleDrag = kind == 0;
        state.m_moveDrag = kind == 1;
        state.m_rotateDrag = kind == 2;
    }
    // One pointer move between view points.
    void Drag(double x0, double y0, double x1, double y1)
    {
        Input()->UpdatePointer(x0, y0, false);
        Input()->UpdatePointer(x1, y1, false);
        // The last two arguments are the step in view pixels, not document units. Under a zoom of
        // 2 a step of 10 moves the content by 5.
        Input()->DragTransform(x1, y1, x1 - x0, y1 - y0);
    }

    TStrokeCanvas c{4};
};

TEST_F(TransformDragTest, FixDiagonalCornerDragsKeepTheOppositeCorner)
{
    CTransformSession& s = Session();
    s.SetFixCenter(false);
    SetRect(0, 0, 30, 40);
    Grab(0, 4);
    // The diagonal of a 30 x 40 rectangle is 50, and the pointer ends 100 from the fixed corner,
    // hence the scale of 100 / 50 = 2 on both axes.
    Drag(30, 40, 60, 80); // 100 from the top-left corner
    EXPECT_DOUBLE_EQ(2.0, s.GetScaleX());
    EXPECT_DOUBLE_EQ(2.0, s.GetScaleY());
    std::vector<TPointD> frame;
    s.GetOutline(frame);
    EXPECT_NEAR(0.0, frame[0].x, 1e-9);
    EXPECT_NEAR(0.0, frame[0].y, 1e-9);
    // The outline has eight points, clockwise from the top left, so 0 and 4 are opposite corners.
    EXPECT_NEAR(60.0, frame[4].x, 1e-9);

    // The diagonal of 14.14 counts as the whole number 14. The pointer ends at (14, 0), 14 from
    // the fixed corner, which gives exactly 1.0; an unrounded diagonal would give about 0.99.
    SetRect(0, 0, 10, 10); // D0 = 14
    s.SetScaleX(1.0);
    s.SetScaleY(1.0);
    s.SetOffsetX(0.0);
    s.SetOffsetY(0.0);
    // SetRect took the outline while the scale of 2 from the first drag was still set, so it is
    // taken again after the reset.
    s.GetOutline(s.GetDragOutline());
    Drag(10, 10, 14, 0);
    EXPECT_DOUBLE_EQ(1.0, s.GetScaleX());
    EXPECT_DOUBLE_EQ(1.0, s.GetScaleY());
}

TEST_F(TransformDragTest, FixDiagonalEdgesMoveTheirSideOnly)
{
    CTransformSession& s = Session();
    s.SetFixCenter(false);
    Grab(0, 3);
    Drag(100, 25, 150, 40);
    EXPECT_DOUBLE_EQ(1.5, s.GetScaleX());
    EXPECT_DOUBLE_EQ(1.0, s.GetScaleY());
    // Scaling alone grows the box about its centre at 50, to -25..125. The offset of 25 shifts it
    // to 0..150. The 15 pixels of vertical movement have no effect on a side edge.
    EXPECT_DOUBLE_EQ(25.0, s.GetOffsetX()) << "the left edge stays at 0";
    EXPECT_DOUBLE_EQ(0.0, s.GetOffsetY());
}

TEST_F(TransformDragTest, FixCenterEdgesMirrorPastTheCentreCornersNever)
{
    CTransformSession& s = Session();
    Grab(0, 3);
    Drag(100, 25, 20, 25);
    // Measured from the centre at x = 50 with a half width of 50: (20 - 50) / 50 = -0.6, a
    // mirrored box.
    EXPECT_DOUBLE_EQ(-0.6, s.GetScaleX());
    Grab(0, 4);
    Drag(20, 25, 20, 10);
    // A corner uses distances, which have no sign: the pointer is about 33.5 from (50, 25) and the
    // half diagonal is about 55.9, so the scale is 0.6 although the pointer is on the far side.
    EXPECT_DOUBLE_EQ(0.6, s.GetScaleX());
    EXPECT_DOUBLE_EQ(0.6, s.GetScaleY());
}

// A rectangle of no width or height gives nothing to divide by: the drag
// changes nothing.
TEST_F(TransformDragTest, ADegenerateRectangleIgnoresHandleDrags)
{
    CTransformSession& s = Session();
    for (const bool fixCenter : {true, false}) {
        s.SetFixCenter(fixCenter);
        // Only the width is zero. The diagonal is still 30, so the corner handle shows that one
        // empty side is enough to stop the drag.
        SetRect(10, 10, 0, 30);
        for (const int32_t handle : {3, 4}) {
            Grab(0, handle);
            Drag(10, 40, 50, 60);
            EXPECT_EQ(1.0, s.GetScaleX()) << fixCenter << " " << handle;
            EXPECT_EQ(1.0, s.GetScaleY());
            EXPECT_EQ(0.0, s.GetOffsetX());
        }
    }
}

TEST_F(TransformDragTest, AShiftMoveOfAToolStartedSessionKeepsTheLargerComponent)
{
    CTransformSession& s = Session();
    c.SetZoom(2.0);
    s.m_toolStarted = 1;
    s.SetReleasedOffsetX(3.0);
    s.SetReleasedOffsetY(4.0);
    // An offset that the Shift move must discard: it starts from the released offsets 3 and 4, not
    // from the current one.
    s.SetOffsetX(50.0);
    c.ToolState()->SetModifierEmulation(1); // Shift
    Input()->SetPressPoints(TPointD(100, 100), TPointD(50, 50), TPointD(50, 50), TPointD(100, 100));
    Grab(1);
    Drag(120, 100, 130, 105);
    // From the press at (100, 100) the pointer has gone 30 and 5 view pixels, 15 and 2.5 document
    // units at zoom 2. The larger one is kept, so x is 3 + 15 and y stays at its released 4.
    EXPECT_DOUBLE_EQ(18.0, s.GetOffsetX());
    EXPECT_DOUBLE_EQ(4.0, s.GetOffsetY());
    c.ToolState()->SetModifierEmulation(0);
    Drag(130, 105, 140, 109);
    // The step of 10 and 4 pixels is 5 and 2 units, added to the current 18 and 4.
    EXPECT_DOUBLE_EQ(23.0, s.GetOffsetX()) << "without Shift the move adds up";
    EXPECT_DOUBLE_EQ(6.0, s.GetOffsetY());
}

TEST_F(TransformDragTest, ARightwardDragInATurnedViewMovesAlongDocumentY)
{
    CTransformSession& s = Session();
    c.View()->GetViewTransform()->SetAngle(kDragPi / 2);
    Grab(1);
    Drag(200, 150, 210, 150);
    EXPECT_NEAR(0.0, s.GetOffsetX(), 1e-9);
    // Only the size of the move along y is checked, not its sign.
    EXPECT_NEAR(10.0, std::fabs(s.GetOffsetY()), 1e-9);
}

TEST_F(TransformDragTest, ARotateDragTurnsAboutTheBoxCentre)
{
    CTransformSession& s = Session();
    Grab(2);
    Drag(150, 25, 50, 125); // a quarter turn about (50, 25)
    EXPECT_NEAR(kDragPi / 2, s.GetAngle(), 1e-9);
    s.SetCornerMode();
    // The corners are taken from the box as already turned, so the quarter turn back below brings
    // them to the upright rectangle.
    s.ResetCorners();
    Drag(50, 125, 150, 25);
    EXPECT_NEAR(0.0, s.m_corners[0].x, 1e-9) << "the corners turn back";
    EXPECT_NEAR(100.0, s.m_corners[2].x, 1e-9);
}

TEST_F(TransformDragTest, CornerDragsMirrorWithHorizontalSymmetry)
{
    CTransformSession& s = Session();
    s.SetCornerMode();
    const TPointD square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::copy(square, square + 4, s.m_corners);
    s.SetMeshSymmetryH(true);
    Grab(0, 0);
    Drag(0, 0, -10, 0);
    EXPECT_DOUBLE_EQ(-10.0, s.GetCorner(0)->x);
    // The mirror axis is the mean of the corners after the move: (-10 + 100 + 100 + 0) / 4 = 47.5,
    // and 2 x 47.5 + 10 = 105. With the mean from before the move it would be 110.
    EXPECT_DOUBLE_EQ(105.0, s.GetCorner(1)->x);
    EXPECT_DOUBLE_EQ(0.0, s.GetCorner(1)->y);
    s.SetMeshSymmetryH(false);
    Grab(0, 5); // the edge from corner 1 to corner 2
    Drag(0, 0, 5, 7);
    // The edge drag adds (5, 7) to both its ends: 105 + 5 here and 100 + 5 for corner 2. Corner 0
    // stays, as the symmetry is now off.
    EXPECT_DOUBLE_EQ(110.0, s.GetCorner(1)->x);
    EXPECT_DOUBLE_EQ(7.0, s.GetCorner(1)->y);
    EXPECT_DOUBLE_EQ(105.0, s.GetCorner(2)->x);
    EXPECT_DOUBLE_EQ(0.0, s.GetCorner(0)->y);
}

TEST_F(TransformDragTest, LockedMeshesIgnoreMovesAndTurnsButNotPointDrags)
{
    CTransformSession& s = Session();
    s.SetMeshSize(3, 3);
    s.SetLockMoveRotate(true);
    const std::vector<TPointD> before = s.m_mesh;
    Grab(1);
    Drag(50, 25, 70, 45);
    Grab(2);
    Drag(150, 25, 50, 125);
    EXPECT_EQ(before.size(), s.m_mesh.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].x, s.m_mesh[i].x) << i;
    s.SetMeshSymmetryH(true);
    s.SetMeshSymmetryV(true);
    Grab(0, 0);
    Drag(0, 0, -4, -2);
    EXPECT_DOUBLE_EQ(-4.0, s.GetMeshPoint(0, 0)->x);
    // Mirrored in x, y and both about the centre right after the move.
    const TPointD g(446.0 / 9.0, 223.0 / 9.0);
    EXPECT_DOUBLE_EQ(2 * g.x + 4.0, s.GetMeshPoint(2, 0)->x);
    EXPECT_DOUBLE_EQ(2 * g.y + 2.0, s.GetMeshPoint(0, 2)->y);
    EXPECT_DOUBLE_EQ(2 * g.x + 4.0, s.GetMeshPoint(2, 2)->x);
    EXPECT_DOUBLE_EQ(2 * g.y + 2.0, s.GetMeshPoint(2, 2)->y);
    s.SetLockMoveRotate(false);
    Grab(1);
    Drag(50, 25, 60, 25);
    // The point was left at -4 by the drag above, and the move adds 10.
    EXPECT_DOUBLE_EQ(6.0, s.GetMeshPoint(0, 0)->x) << "unlocked, the mesh moves";
}

} // namespace
} // namespace vask
