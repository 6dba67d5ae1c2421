/*
 * Checks the geometry, modes and step history of a transform session on its own, without a view or
 * layers. Most tests write a rectangle into a started session, change offset, scale, angle or
 * corners, and compare the derived outline, mesh or scale with values worked out by hand. Starting
 * a session resets the transform and leaves one state in the history, which the undo test relies
 * on.
 */
#include "_manga/canvas/transform_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vask {
namespace {

const double kSessionPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

// A running session over the rectangle, with no view and no layers.
void StartOn(CTransformSession& s, double x, double y, double w, double h)
{
    // With no layers there is no content to measure, so the rectangle is set by hand, after the
    // start has reset the geometry.
    s.BeginCommand();
    s.m_rectX = x;
    s.m_rectY = y;
    s.m_rectW = w;
    s.m_rectH = h;
}

TEST(TransformSessionTest, SetAngleKeepsTheAngleInZeroToTwoPi)
{
    // Both ends of the range occur: a full turn either way gives 2 pi, while two turns give 0.
    // Code that tests for no rotation cannot rely on 0 alone.
    const struct {
        double in;
        double out;
    } cases[] = {{-kSessionPi / 2, 3 * kSessionPi / 2},
                 {kTwoPi, kTwoPi},
                 {-kTwoPi, kTwoPi},
                 {2 * kTwoPi, 0.0},
                 {7.0, 7.0 - kTwoPi},
                 {1.0, 1.0}};
    CTransformSession s(nullptr);
    for (const auto& c : cases) {
        s.SetAngle(c.in);
        EXPECT_NEAR(c.out, s.GetAngle(), 1e-12) << c.in;
    }
}

TEST(TransformSessionTest, OffsetsSnapToWholePixelsUnlessScaledWithFixDiagonal)
{
    // Halves round up, not away from zero: 2.5 becomes 3 but -2.5 becomes -2. A scale on X alone
    // stops the snapping on both axes, unless the centre is fixed.
    const struct {
        double scaleX;
        bool fixCenter;
        double offset;
        double drawn;
    } cases[] = {{1.0, false, 2.5, 3.0}, {1.0, false, -2.5, -2.0}, {1.5, false, 2.5, 2.5}, {1.5, true, 2.5, 3.0}};
    CTransformSession s(nullptr);
    for (const auto& c : cases) {
        s.SetScaleX(c.scaleX);
        s.SetFixCenter(c.fixCenter);
        s.SetOffsetX(c.offset);
        s.SetOffsetY(c.offset);
        EXPECT_EQ(c.drawn, s.GetSnappedOffsetX()) << c.scaleX << " " << c.fixCenter << " " << c.offset;
        EXPECT_EQ(c.drawn, s.GetSnappedOffsetY());
    }
}

TEST(TransformSessionTest, AFlipAloneTransformsTheIdentityDoesNot)
{
    CTransformSession s(nullptr);
    StartOn(s, 0, 0, 10, 10);
    EXPECT_FALSE(s.IsTransformed());
    s.SetFlipH(true);
    EXPECT_TRUE(s.IsTransformed());
    s.SetFlipH(false);
    // NaN differs from every number, so a comparison with 0 counts it as a change.
    s.SetOffsetX(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(s.IsTransformed()) << "a NaN offset is not 0";
    // Back to the identity, so that corner mode alone accounts for the next result.
    s.SetOffsetX(0.0);
    s.SetCornerMode();
    EXPECT_TRUE(s.IsTransformed()) << "corner mode";
}

TEST(TransformSessionTest, MeshPointsClampAndMissingLayersAreNotFound)
{
    CTransformSession s(nullptr);
    ASSERT_EQ(25u, s.m_mesh.size());
    // The default mesh is 5 x 5, stored row by row at row * 5 + column. Column and row are clamped
    // separately: (-1, 99) becomes (0, 4), index 20.
    EXPECT_EQ(&s.m_mesh[20], s.GetMeshPoint(-1, 99)) << "point (0, 4)";
    EXPECT_EQ(&s.m_mesh[4], s.GetMeshPoint(7, -3)) << "point (4, 0)";
    EXPECT_EQ(-1, s.FindLayer(3));
}

TEST(TransformSessionTest, TheFirstStepBackCancelsLaterOnesUndoADrag)
{
    CTransformSession s(nullptr);
    StartOn(s, 0, 0, 10, 10);
    bool cancel = false;
    s.PopState(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(1, s.GetHistoryCount()) << "a cancel changes nothing";

    // The state is pushed before a change, so one step back undoes everything set since: the
    // offset and angle go together. The count runs 1, 2, 3, and the pops return it to 1, where the
    // next one only asks for a cancel.
    s.PushState();
    s.SetOffsetX(5.0);
    s.SetAngle(1.0);
    s.PushState();
    s.SetFlipH(true);
    s.PopState(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(s.IsFlipH());
    EXPECT_EQ(5.0, s.GetOffsetX());
    s.PopState(cancel);
    EXPECT_EQ(0.0, s.GetOffsetX());
    EXPECT_EQ(0.0, s.GetAngle());
    s.PopState(cancel);
    EXPECT_TRUE(cancel);
}

TEST(TransformSessionTest, CornerScaleIsTheMeanDiagonalOverTheRectangles)
{
    CTransformSession s(nullptr);
    StartOn(s, 0, 0, 0, 0);
    s.m_corners[1] = TPointD(10, 0);
    s.m_corners[2] = TPointD(10, 10);
    EXPECT_EQ(1.0, s.GetCornerScale()) << "d0 = 0";
    StartOn(s, 0, 0, 30, 40);
    s.m_corners[0] = TPointD(0, 0);
    s.m_corners[1] = TPointD(60, 0);
    s.m_corners[2] = TPointD(60, 80);
    s.m_corners[3] = TPointD(0, 80);
    // The rectangle's diagonal is 50 and both of the quad's are 100, so the scale is 2.
    EXPECT_DOUBLE_EQ(2.0, s.GetCornerScale());
    for (TPointD& p : s.m_corners)
        p = TPointD(7, 7);
    EXPECT_EQ(1.0, s.GetCornerScale()) << "a collapsed quad";
}

TEST(TransformSessionTest, ResetMeshSpreadsTheRowsEvenlyBetweenTheCorners)
{
    CTransformSession s(nullptr);
    StartOn(s, 10, 20, 40, 60);
    s.SetScaleX(2.0);
    s.SetOffsetX(5.0);
    // Scale and offset come first because the mesh is laid out from them here. Scaling about the
    // centre x = 30 makes the width 80, from -10 to 70, and the offset shifts it to -5 to 75.
    s.SetMeshSize(3, 4);
    EXPECT_TRUE(s.IsMeshMode());
    ASSERT_EQ(12u, s.m_mesh.size());
    // Corners (-5, 20), (75, 20), (75, 80), (-5, 80).
    const TPointD expected[] = {{-5, 20}, {35, 20}, {75, 20}, {-5, 40}, {35, 40}, {75, 40},
                                {-5, 60}, {35, 60}, {75, 60}, {-5, 80}, {35, 80}, {75, 80}};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(expected[i].x, s.m_mesh[i].x) << i;
        EXPECT_DOUBLE_EQ(expected[i].y, s.m_mesh[i].y) << i;
    }
    EXPECT_DOUBLE_EQ(35.0, s.GetMeshCentre().x);
    EXPECT_DOUBLE_EQ(50.0, s.GetMeshCentre().y);
}

TEST(TransformSessionTest, TheOutlineTurnsAboutTheSnappedCentre)
{
    CTransformSession s(nullptr);
    StartOn(s, 0, 0, 20, 10);
    // At scale 1 the offset of 0.4 snaps to 0, so the outline turns about (10, 5) and not (10.4,
    // 5).
    s.SetOffsetX(0.4);
    s.SetAngle(kSessionPi / 2);
    std::vector<TPointD> frame;
    s.GetOutline(frame);
    ASSERT_EQ(8u, frame.size());
    // Centre (10, 5); the top-left corner (-10, -5) from it turns to (5, -10).
    EXPECT_NEAR(15.0, frame[0].x, 1e-9);
    EXPECT_NEAR(-5.0, frame[0].y, 1e-9);
    // Point 3 starts at (10, 0) from the centre and turns to (0, 10), which is (10, 15).
    EXPECT_NEAR(10.0, frame[3].x, 1e-9) << "right edge midpoint";
    EXPECT_NEAR(15.0, frame[3].y, 1e-9);
}

TEST(TransformSessionTest, StartsResetTheGeometryAndTheModes)
{
    CTransformSession s(nullptr);
    // These two choices are set before the first start and must outlive both starts, unlike the
    // angle, flip and mesh symmetry set after it.
    s.SetFixCenter(false);
    s.SetLockMoveRotate(true);
    s.Begin(false);
    s.SetAngle(2.0);
    s.SetFlipH(true);
    s.SetMeshSymmetryH(true);
    EXPECT_TRUE(s.IsToolStarted());
    EXPECT_FALSE(s.IsCut());
    s.End();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(s.IsToolStarted());
    s.BeginCorner();
    EXPECT_TRUE(s.IsCornerMode());
    EXPECT_TRUE(s.IsCut()) << "the commands always cut";
    EXPECT_FALSE(s.IsToolStarted());
    EXPECT_EQ(0.0, s.GetAngle());
    EXPECT_FALSE(s.IsFlipH());
    EXPECT_FALSE(s.IsMeshSymmetryH());
    EXPECT_FALSE(s.IsFixCenter()) << "the anchor choice stays";
    EXPECT_TRUE(s.IsLockMoveRotate());
    EXPECT_EQ(1, s.GetHistoryCount());
}

} // namespace
} // namespace vask
