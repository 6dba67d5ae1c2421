/*
 * Exercises a quad of up to four points, each pairing a destination (m_x, m_y) with a source
 * position (m_u, m_v), and the edge list built over such points. The quad tests check capacity,
 * source mirroring, destination moves and the horizontal outside test. The edge tests take
 * pointers from a filled quad and intersect those edges with rows, interpolating x, u and v
 * together.
 */
#include "_manga/resample/quad_points.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Corners run (0,0), (w,0), (w,h), (0,h), so index 2 is the far corner; the expected values below
// depend on this order.
TQuadPoints IdentityQuad(double w, double h)
{
    TQuadPoints q;
    q.Add(0, 0, 0, 0);
    q.Add(w, 0, w, 0);
    q.Add(w, h, w, h);
    q.Add(0, h, 0, h);
    return q;
}

void ExpectSources(const TQuadPoints& q, const double (&uv)[4][2])
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uv[i][0], q.PointAt(i)->m_u) << i;
        EXPECT_EQ(uv[i][1], q.PointAt(i)->m_v) << i;
    }
}

TEST(TQuadPoints, HoldsAtMostFourPoints)
{
    TQuadPoints q = IdentityQuad(10, 20);
    EXPECT_EQ(4, q.GetCount());
    EXPECT_FALSE(q.Add(99, 99, 99, 99));
    EXPECT_EQ(4, q.GetCount());
    TQuadPoint p;
    q.CopyPoint(p, 2);
    EXPECT_EQ(10, p.m_x);
    EXPECT_EQ(20, p.m_y);
    EXPECT_EQ(10, p.m_u);
    EXPECT_EQ(20, p.m_v);
    double x = 0;
    double y = 0;
    q.GetPoint(x, y, 3);
    EXPECT_EQ(0, x);
    EXPECT_EQ(20, y);
    q.Clear();
    EXPECT_EQ(0, q.GetCount());
    EXPECT_TRUE(q.Add(1, 2, 3, 4));
    EXPECT_EQ(1, q.GetCount());
}

TEST(TQuadPoints, SwapSourceMirrorsTheMappedImage)
{
    TQuadPoints h = IdentityQuad(8, 6);
    h.SwapSourceH();
    // Sources trade places between points 0 and 1 and between 2 and 3; the vertical swap pairs 0
    // with 3 and 1 with 2.
    ExpectSources(h, {{8, 0}, {0, 0}, {0, 6}, {8, 6}});
    EXPECT_EQ(8, h.PointAt(1)->m_x); // destinations stay
    TQuadPoints v = IdentityQuad(8, 6);
    v.SwapSourceV();
    ExpectSources(v, {{0, 6}, {8, 6}, {8, 0}, {0, 0}});
}

TEST(TQuadPoints, OffsetScaleMovesDestinationsOnly)
{
    TQuadPoints q;
    q.Add(3, 4, 5, 6);
    q.Add(0, 0, 1, 1);
    // The offset applies before the scale: (3 + 1) * 2 = 8 and (4 - 1) * 2 = 6, where scaling
    // first would give 7 and 7.
    EXPECT_EQ(2, q.OffsetScale(2, 1, -1));
    EXPECT_EQ(8, q.PointAt(0)->m_x);
    EXPECT_EQ(6, q.PointAt(0)->m_y);
    EXPECT_EQ(5, q.PointAt(0)->m_u);
    EXPECT_EQ(6, q.PointAt(0)->m_v);
    EXPECT_EQ(2, q.PointAt(1)->m_x);
    EXPECT_EQ(-2, q.PointAt(1)->m_y);
}

TEST(TQuadPoints, IsOutsideXJudgesEachPointOnItsOwn)
{
    const TRect rect(0, 0, 100, 100);
    TQuadPoints q;
    // With no points at all the quad counts as outside.
    EXPECT_TRUE(q.IsOutsideX(rect));
    q.Add(-5, 0, 0, 0);
    q.Add(105, 50, 0, 0);
    // Points beyond opposite sides still count as outside, although the line between them crosses
    // the rectangle.
    EXPECT_TRUE(q.IsOutsideX(rect));
    q.Add(100, 50, 0, 0); // on the right edge counts as inside
    EXPECT_FALSE(q.IsOutsideX(rect));
}

TEST(TQuadEdges, HoldsAtMostFourEdges)
{
    TQuadPoints q = IdentityQuad(1, 1);
    TQuadEdges e;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(e.Add(q.PointAt(i), q.PointAt((i + 1) % 4)));
    EXPECT_FALSE(e.Add(q.PointAt(0), q.PointAt(2)));
    EXPECT_EQ(4, e.GetCount());
    const TQuadPoint* a = nullptr;
    const TQuadPoint* b = nullptr;
    e.GetEdge(a, b, 3);
    // The edge hands back the very pointers it was given, so the quad must outlive the edges' use.
    EXPECT_EQ(q.PointAt(3), a);
    EXPECT_EQ(q.PointAt(0), b);
    e.Clear();
    EXPECT_EQ(0, e.GetCount());
}

TEST(TQuadEdges, IntersectRowCoversTheHalfOpenInterval)
{
    TQuadPoints q;
    q.Add(0, 0, 0, 0);
    q.Add(10, 10, 100, 50);
    q.Add(-4, 10, 7, 7);
    TQuadEdges down;
    down.Add(q.PointAt(0), q.PointAt(1));
    down.Add(q.PointAt(1), q.PointAt(0)); // stored the other way round
    down.Add(q.PointAt(1), q.PointAt(2)); // horizontal
    struct Case {
        double y;
        bool hit;
        double x, u, v;
    } cases[] = {
        {0, true, 0, 0, 0},   {5, true, 5, 50, 25},   {2.5, true, 2.5, 25, 12.5},
        {10, false, 0, 0, 0}, {-0.5, false, 0, 0, 0},
    };
    for (int edge = 0; edge < 2; ++edge) {
        for (const Case& c : cases) {
            double x = -1;
            double u = -1;
            double v = -1;
            // Both directions must agree: y 2.5 is a quarter of the way down, giving x 2.5, u 25,
            // v 12.5. The top end y 0 hits and the bottom end y 10 misses.
            EXPECT_EQ(c.hit, down.IntersectRow(edge, c.y, x, u, v)) << edge << " y " << c.y;
            if (c.hit) {
                EXPECT_EQ(c.x, x);
                EXPECT_EQ(c.u, u);
                EXPECT_EQ(c.v, v);
            }
        }
    }
    double x = 0;
    double u = 0;
    double v = 0;
    // A horizontal edge spans no rows, so even its own y of 10 misses.
    for (double y : {9.0, 10.0, 11.0})
        EXPECT_FALSE(down.IntersectRow(2, y, x, u, v));
}

} // namespace
} // namespace vask
