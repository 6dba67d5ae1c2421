// The corner quad, the mesh grid and the coordinate wrap of the transform.
#include "_manga/canvas/transform_mapping.h"
#include "_manga/canvas/transform_session.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(TransformMappingTest, CornersTakeTheSourceCornersFlippedByTheTransform)
{
    struct TCase {
        bool flipH;
        bool flipV;
        double u0, v0; // the source point of the first corner
    };
    // A flip changes which source corner the first point samples: in a 40 x 30 source, flipH takes
    // u from 0 to 40 and flipV takes v from 0 to 30.
    const TCase cases[] = {{false, false, 0, 0}, {true, false, 40, 0}, {false, true, 0, 30}, {true, true, 40, 30}};
    for (const TCase& c : cases) {
        CTransformSession session(nullptr);
        const TPointD corners[4] = {{1, 2}, {50, 3}, {52, 40}, {0, 41}};
        for (int i = 0; i < 4; ++i)
            session.m_corners[i] = corners[i];
        session.m_flipH = c.flipH;
        session.m_flipV = c.flipV;
        TQuadPoints quad;
        SetQuadFromTransform(quad, session, 40, 30);
        ASSERT_EQ(4, quad.GetCount());
        // The positions are the session's corners in every case; flipping leaves them alone.
        EXPECT_EQ(50.0, quad.PointAt(1)->m_x);
        EXPECT_EQ(3.0, quad.PointAt(1)->m_y);
        EXPECT_EQ(c.u0, quad.PointAt(0)->m_u) << c.flipH << c.flipV;
        EXPECT_EQ(c.v0, quad.PointAt(0)->m_v) << c.flipH << c.flipV;
    }
}

TEST(TransformMappingTest, MeshGridPairsEveryPointWithItsSourcePosition)
{
    CTransformSession session(nullptr);
    session.SetMeshSize(3, 2);
    // The size counts points, not cells, and they are stored row by row: i = 5 is column 2, row 1.
    for (int i = 0; i < 6; ++i)
        *session.GetMeshPoint(i % 3, i / 3) = TPointD(10.0 * i, -1.0 * i);
    TMeshRows grid;
    BuildMeshGrid(grid, session, 100, 50);
    ASSERT_EQ(2u, grid.size());
    ASSERT_EQ(3u, grid[1].size());
    // Source positions divide by one less than the count: column 2 of 3 gives 2 / 2 * 100 = 100,
    // and column 1 gives 50.
    const TMeshPoint& p = grid[1][2];
    EXPECT_EQ(50.0, p.m_x);
    EXPECT_EQ(-5.0, p.m_y);
    EXPECT_EQ(100.0, p.m_u);
    EXPECT_EQ(50.0, p.m_v);
    EXPECT_EQ(50.0, grid[0][1].m_u);

    // Five points remain for a 3 x 2 mesh. The grid must come back empty instead of reading past
    // the end.
    session.m_mesh.pop_back(); // fewer points than the mesh names
    TMeshRows short_grid;
    BuildMeshGrid(short_grid, session, 100, 50);
    EXPECT_TRUE(short_grid.empty());
}

TEST(TransformMappingTest, WrapCoordsRepeatsBelowZero)
{
    const int32_t w = 7;
    const int32_t h = 5;
    // The % operator keeps the sign of a negative value: -8 % 7 is -1, which has to become 6,
    // while -7 must give 0 and not 7.
    const int32_t cases[][2] = {{-7, 0}, {-8, 6}, {-1, 6}, {7, 0}, {15, 1}};
    for (const auto& c : cases) {
        int32_t x = c[0];
        int32_t y = -h - 1;
        WrapCoords(x, y, w, h);
        EXPECT_EQ(c[1], x) << c[0];
        EXPECT_EQ(h - 1, y);
    }
}

} // namespace
} // namespace vask
