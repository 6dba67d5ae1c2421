/*
 * Checks which handle, edge or body of a vector object, a material frame or an active transform
 * lies at a view position, and which one wins when several are in reach. The vector and transform
 * tests get a result code and also a state struct with the details, and they pass the same struct
 * to call after call, so its fields have to describe the latest call. Apart from the zoom test,
 * the view is left as the canvas sets it up, and view and document coordinates agree.
 */
#include "_manga/tool/handle_hit.h"

#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// A canvas whose current layer is a vector layer holding the polygons.
CMangaLayer* AddPolygons(TStrokeCanvas& c, const std::vector<std::vector<TPointD>>& polygons)
{
    int32_t index = 0;
    CMangaLayer* layer = c.Doc()->AddVectorLayer(&index, true);
    // Inserting at -1 appends: the first polygon gets index 0 and the last one lies on top, which
    // the tests on order rely on.
    for (const std::vector<TPointD>& points : polygons)
        c.Doc()->InsertVectorObject(layer, -1)->SetPolygon(points, false, 0.0);
    return layer;
}

TEST(HandleHitTest, TheToleranceIsSevenViewPixelsAtEveryZoom)
{
    TStrokeCanvas c(4);
    const TPointD handle(40.0, 40.0);
    for (const double zoom : {0.25, 4.0}) {
        c.SetZoom(zoom);
        // The handle's view position follows the zoom, (10, 10) at 0.25 and (160, 160) at 4, but
        // the reach does not: 6.99 pixels hit and exactly 7 miss at both.
        const double vx = handle.x * zoom;
        const double vy = handle.y * zoom;
        double distance = 0.0;
        EXPECT_TRUE(HitTestHandle(c.Edit(), vx + 6.99, vy, handle.x, handle.y, distance)) << zoom;
        EXPECT_NEAR(6.99, distance, 1e-9);
        EXPECT_FALSE(HitTestHandle(c.Edit(), vx + 7.0, vy, handle.x, handle.y, distance)) << zoom;
    }
}

TEST(HandleHitTest, TheNearerVertexWinsAndOnATieTheFirstFound)
{
    TStrokeCanvas c(4);
    CMangaLayer* layer = AddPolygons(c, {{{12, 10}, {16, 10}, {50, 60}}, {{12, 14}, {100, 100}, {100, 14}}});
    CVectorList& list = layer->GetVectorList();
    // Only object 0 offers its vertices for now. From (15, 10) its vertex 0 is 3 pixels away and
    // vertex 1 is 1 pixel away.
    list.Select(0);
    TVectorEditState state;
    ASSERT_TRUE(HitTestVectorHandles(c.Edit(), 15, 10, state));
    EXPECT_EQ(0, state.m_objectIndex);
    EXPECT_EQ(1, state.m_handleIndex) << "1 pixel away beats 3";
    EXPECT_TRUE(state.m_anchorHover);
    EXPECT_FALSE(state.m_edgeHover) << "an anchor beats the edge under it";
    // (14, 10) is 2 pixels from both (12, 10) and (16, 10).
    ASSERT_TRUE(HitTestVectorHandles(c.Edit(), 14, 10, state));
    EXPECT_EQ(0, state.m_handleIndex) << "a tie keeps the lower vertex";

    // Marking adds object 1 to the selection beside object 0. (12, 12) is then 2 pixels from
    // vertex 0 of each, at (12, 10) and (12, 14).
    list.SetMarked(1, true);
    ASSERT_TRUE(HitTestVectorHandles(c.Edit(), 12, 12, state));
    EXPECT_EQ(1, state.m_objectIndex) << "a tie keeps the higher object, found first";
    EXPECT_EQ(0, state.m_handleIndex);
    EXPECT_FALSE(state.m_anchorHover) << "with two selected every handle moves the selection";
    EXPECT_TRUE(state.m_bodyHover);
}

TEST(HandleHitTest, TheBodyOfTheTopmostObjectDecides)
{
    TStrokeCanvas c(4);
    CMangaLayer* layer = AddPolygons(c, {{{0, 0}, {200, 0}, {200, 200}, {0, 200}}, {{50, 50}, {150, 50}, {100, 150}}});
    CVectorList& list = layer->GetVectorList();
    // The selected square lies below the triangle. (30, 150) is inside the square alone, while
    // (100, 80) is inside both, and there the triangle blocks the hit although it is not selected
    // itself.
    list.Select(0);
    TVectorEditState state;
    EXPECT_TRUE(HitTestVectorHandles(c.Edit(), 30, 150, state));
    EXPECT_TRUE(state.m_bodyHover);
    EXPECT_FALSE(HitTestVectorHandles(c.Edit(), 100, 80, state)) << "the unselected object on top hides it";
    EXPECT_FALSE(state.m_bodyHover);
}

TEST(HandleHitTest, AMaterialPolygonHasItsVerticesThenItsEdgeMidpoints)
{
    TStrokeCanvas c(4);
    TMaterialParam param;
    // The vertices take handles 0 to 3 and the edge midpoints 4 to 7, each midpoint numbered 4
    // above the vertex its edge starts from. Handle 7 is the closing edge from vertex 3 back to
    // vertex 0, with its midpoint at (20, 70). The centre is out of reach of all of them and gives
    // -1.
    param.SetFramePolygon({{20, 20}, {120, 20}, {120, 120}, {20, 120}}, 2);
    c.Layer()->GetMaterials().Add(param, false, false);
    const struct {
        int32_t x;
        int32_t y;
        int32_t handle;
    } cases[] = {{20, 20, 0}, {121, 120, 2}, {70, 20, 4}, {120, 70, 5}, {20, 72, 7}, {70, 70, -1}};
    for (const auto& k : cases)
        EXPECT_EQ(k.handle, HitTestMaterialHandle(c.Edit(), k.x, k.y)) << k.x << "," << k.y;
}

struct TransformHitTest : ::testing::Test {
    void SetUp() override
    {
        m_session = c.View()->GetTransformSession();
        m_session->SetActive(true);
        // A width of 20 puts neighbouring handles on the top edge only 10 pixels apart, so one
        // point can reach two of them. ResetCorners comes after both sizes because it lays out the
        // corners from them.
        m_session->m_rectW = 20.0;
        m_session->m_rectH = 100.0;
        m_session->ResetCorners();
    }
    void TearDown() override { m_session->SetActive(false); }
    // Returns 0 on a handle, 1 inside, 2 outside and -1 without an active transform; which handle
    // was hit is found in m_state.
    int32_t Hit(int32_t x, int32_t y) { return HitTestTransformHandles(c.Edit(), x, y, m_state, false); }

    TStrokeCanvas c{4};
    CTransformSession* m_session = nullptr;
    TTransformHandleState m_state;
};

TEST_F(TransformHitTest, OfTwoHandlesInReachTheHigherIndexWins)
{
    // Handles 0 at (0, 0) and 1 at (10, 0) lie 5.83 pixels away.
    EXPECT_EQ(0, Hit(5, -3));
    EXPECT_EQ(1, m_state.m_handle);
    EXPECT_EQ(0, c.Edit()->GetTransformHit());
    EXPECT_EQ(1, Hit(10, 50)) << "inside moves";
    EXPECT_EQ(2, Hit(60, 50)) << "outside rotates";
    // (5, -3) lies above the rectangle, so with a move-tool transform even a point outside it
    // counts as a move.
    m_session->m_toolStarted = 1;
    EXPECT_EQ(1, Hit(5, -3)) << "a move-tool transform has no handles";
    // Without an active session the call also overwrites the hit kept by the edit context, so no
    // old value stays behind.
    m_session->SetActive(false);
    EXPECT_EQ(-1, Hit(10, 50));
    EXPECT_EQ(-1, c.Edit()->GetTransformHit());
}

TEST_F(TransformHitTest, CornerModeTestsCornersThenEdgeMidpoints)
{
    m_session->m_mode = TRANSFORM_CORNER;
    // Edge midpoints are numbered after the four corners. Corners 1 and 2 are at (20, 0) and (20,
    // 100), so their midpoint (20, 50) is 2 pixels away.
    EXPECT_EQ(0, Hit(20, 52));
    EXPECT_EQ(5, m_state.m_handle) << "the midpoint between corners 1 and 2";
    EXPECT_EQ(1, Hit(10, 30));
    EXPECT_EQ(2, Hit(-30, 30));
}

TEST_F(TransformHitTest, AOneRowMeshCountsEveryMissAsOutside)
{
    m_session->m_mode = TRANSFORM_MESH;
    // Mesh points are stored row by row, so columns, rows and the list have to change together. A
    // single row encloses no area and (50, 40) is outside; a second row at y 100 makes the same
    // point an inside hit.
    m_session->m_meshColumns = 3;
    m_session->m_meshRows = 1;
    m_session->m_mesh = {{0, 0}, {50, 0}, {100, 0}};
    EXPECT_EQ(0, Hit(51, 2));
    EXPECT_EQ(1, m_state.m_handle);
    EXPECT_EQ(2, Hit(50, 40));
    m_session->m_meshRows = 2;
    m_session->m_mesh = {{0, 0}, {50, 0}, {100, 0}, {0, 100}, {50, 100}, {100, 100}};
    EXPECT_EQ(1, Hit(50, 40));
    EXPECT_EQ(2, Hit(150, 40));
}

TEST(HandleHitTest, HandleClassesAndTheCentroid)
{
    // The eight handles run round the rectangle from a corner: even numbers are corners, 1 and 5
    // lie on the horizontal edges, 3 and 7 on the vertical ones.
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(i % 2 == 0, IsCornerHandle(i));
        EXPECT_EQ(i == 1 || i == 5, IsHorizontalEdgeHandle(i));
        EXPECT_EQ(i == 3 || i == 7, IsVerticalEdgeHandle(i));
    }
    // Starting at 1.0 shows that an empty list not only returns false but also sets the output to
    // 0.
    double x = 1.0;
    double y = 1.0;
    EXPECT_FALSE(GetCentroid({}, x, y));
    EXPECT_EQ(0.0, x);
    EXPECT_TRUE(GetCentroid({{0, 0}, {4, 2}}, x, y));
    EXPECT_EQ(2.0, x);
    EXPECT_EQ(1.0, y);
}

} // namespace
} // namespace vask
