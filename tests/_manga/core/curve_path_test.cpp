/*
 * Checks the path type that stores a segment as two cubics, one per axis, through the control
 * points, lengths, bounds and flattened points it gives back. Paths are filled from SVG text, from
 * MoveTo, LineTo and CubicTo, from Resize, or from point lists that are smoothed. Segments are
 * then read through GetXCubic and GetYCubic, or flattened by GetPoints and GetPolylines, which
 * share their step counts with the length and nearest-point queries. Expected values are mostly
 * exact, with a tolerance where square roots or rotation bring in rounding.
 */
#include "_manga/core/curve_path.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "_manga/core/maths.h"

namespace vask {
namespace {

using TPoints = std::vector<TPointD>;

// The four control points of segment i as (x, y) pairs.
TPoints ControlPoints(const CPath& path, int i)
{
    const TCubic* x = path.GetXCubic(i);
    const TCubic* y = path.GetYCubic(i);
    // An index outside the path gives null cubics. The empty list returned then makes the caller's
    // comparison fail instead of dereferencing null.
    if (!x || !y)
        return {};
    return {{x->p0, y->p0}, {x->p1, y->p1}, {x->p2, y->p2}, {x->p3, y->p3}};
}

void ExpectNear(const TPoints& expected, const TPoints& actual)
{
    // ASSERT leaves only this helper, not the calling test, but that is enough to keep the loop
    // from indexing past the shorter list.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-12) << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-12) << i;
    }
}

std::vector<TPoints> AllControlPoints(const CPath& path)
{
    std::vector<TPoints> all;
    for (int i = 0; i < path.GetSegmentCount(); ++i)
        all.push_back(ControlPoints(path, i));
    return all;
}

TEST(CubicTest, EvalLengthAndCatmullRomForm)
{
    TCubic c;
    // Evenly spaced values make the cubic linear in t: (0 + 3*3 + 3*6 + 9) / 8 = 4.5. IsLine is
    // still false, because it asks for inner points that lie on the end points, as in 0, 0, 3, 3
    // below, not for straightness in general.
    c.Set(0, 3, 6, 9);
    EXPECT_DOUBLE_EQ(4.5, c.Eval(0.5));
    EXPECT_FALSE(c.IsLine());
    c.Offset(1);
    EXPECT_EQ(1, c.p0);
    EXPECT_EQ(10, c.p3);

    TCubic x;
    TCubic y;
    x.Set(0, 0, 3, 3);
    y.Set(0, 0, 4, 4);
    EXPECT_TRUE(x.IsLine());
    // The last argument is the number of chords summed. Zero chords give length 0, one chord gives
    // the 3-4-5 triangle exactly, and seven add up to 5 only within rounding.
    EXPECT_EQ(0, GetCubicLength(x, y, 0));
    EXPECT_DOUBLE_EQ(5, GetCubicLength(x, y, 1));
    EXPECT_NEAR(5, GetCubicLength(x, y, 7), 1e-12);

    // The segment runs between the two middle points, and the inner points are offset by 0.5 times
    // the distance between the neighbours on either side. For x that is 1 + (3 - 0) * 0.5 = 2.5
    // and 3 - (4 - 1) * 0.5 = 1.5, so the inner points may cross over.
    CatmullRomToBezier({0, 0}, {1, 1}, {3, 1}, {4, 0}, x, y, 0.5);
    EXPECT_EQ(1, x.p0);
    EXPECT_EQ(2.5, x.p1);
    EXPECT_EQ(1.5, x.p2);
    EXPECT_EQ(3, x.p3);
    EXPECT_EQ(1.5, y.p1);
    EXPECT_EQ(1.5, y.p2);
}

TEST(SvgPathTest, SplitsTokens)
{
    std::vector<std::string> tokens;
    // A minus sign or a second dot starts a new number without a separator, so 1.5.3 becomes 1.5
    // and .3. A plus sign separates and is dropped. The e is a letter and thus a token of its own,
    // so exponents are not part of a number.
    SplitSvgPathData("M10-5,1.5.3+2L\t-.5 1e5", tokens);
    EXPECT_EQ((std::vector<std::string>{"M", "10", "-5", "1.5", ".3", "2", "L", "-.5", "1", "e", "5"}), tokens);

    int dots = 0;
    // The second argument tells whether the character would be the first of its number, which is
    // the one place a minus is accepted. The dot count is passed by reference and goes up with an
    // accepted dot, which is how a second dot can be told from the first.
    EXPECT_TRUE(IsNumberChar('.', false, dots));
    EXPECT_EQ(1, dots);
    EXPECT_FALSE(IsNumberChar('-', false, dots));
    EXPECT_TRUE(IsNumberChar('-', true, dots));
    EXPECT_TRUE(IsAsciiLetter('z'));
    EXPECT_FALSE(IsAsciiLetter('+'));
}

struct TSvgCase {
    const char* text;
    std::vector<TPoints> segments;
};

TEST(SvgPathTest, CommandsAndImplicitRepeats)
{
    // A line stores its end points twice. Q and T put their single control point into both inner
    // slots. T and S mirror the previous control point about the current point: after Q 5 5 10 0
    // the mirrored point is 2 * (10, 0) - (5, 5) = (15, -5). Pairs after the first one of an m are
    // relative lines. Waiting numbers come before the next command's own, so in "L 5 C 1 2 3 4 5"
    // the 5 is the first of the six that C takes.
    const TSvgCase cases[] = {
        {"m 10 10 20 0 0 20 z",
         {{{10, 10}, {10, 10}, {30, 10}, {30, 10}},
          {{30, 10}, {30, 10}, {30, 30}, {30, 30}},
          {{30, 30}, {30, 30}, {10, 10}, {10, 10}}}},
        {"M 1 2 H 5 V 7 h -2 v -3",
         {{{1, 2}, {1, 2}, {5, 2}, {5, 2}},
          {{5, 2}, {5, 2}, {5, 7}, {5, 7}},
          {{5, 7}, {5, 7}, {3, 7}, {3, 7}},
          {{3, 7}, {3, 7}, {3, 4}, {3, 4}}}},
        {"M 0 0 Q 5 5 10 0 T 20 0",
         {{{0, 0}, {5, 5}, {5, 5}, {10, 0}}, {{10, 0}, {15, -5}, {15, -5}, {20, 0}}}},
        {"M 0 0 C 0 5 10 5 10 0 S 20 -5 20 0",
         {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}, {{10, 0}, {10, -5}, {20, -5}, {20, 0}}}},
        {"m 1 1 c 1 0 2 0 3 0 s 2 1 3 1",
         {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{4, 1}, {5, 1}, {6, 2}, {7, 2}}}},
        {"q 1 1 2 0 t 2 0", {{{0, 0}, {1, 1}, {1, 1}, {2, 0}}, {{2, 0}, {3, -1}, {3, -1}, {4, 0}}}},
        // With no segment yet a smooth curve's first control point is the current point.
        {"M 3 3 t 5 5", {{{3, 3}, {3, 3}, {3, 3}, {8, 8}}}},
        {"M 0 0 C 1 1 2 2 3 3 4 4 5 5 6 6",
         {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}}},
        // Too few numbers for L wait for the next command.
        {"M 0 0 L 5 C 1 2 3 4 5", {{{0, 0}, {5, 1}, {2, 3}, {4, 5}}}},
        // Numbers after Z wait too; a segment after a close starts from the subpath's start.
        {"M 0 0 L 10 0 Z 5 5 L 1",
         {{{0, 0}, {0, 0}, {10, 0}, {10, 0}}, {{10, 0}, {10, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {5, 5}, {5, 5}}}},
    };
    for (const TSvgCase& c : cases) {
        CPath path;
        // Numbers left over at the end are no failure: in the last case L uses the waiting 5 5,
        // its own 1 stays unused, and the parse still succeeds.
        EXPECT_TRUE(path.SetSvgPath(c.text)) << c.text;
        EXPECT_EQ(c.segments, AllControlPoints(path)) << c.text;
    }
}

TEST(SvgPathTest, SeparatorsDoNotMatter)
{
    CPath a;
    CPath b;
    ASSERT_TRUE(a.SetSvgPath("M0,0C1,1,2,2,3,3"));
    ASSERT_TRUE(b.SetSvgPath("M0 0 C 1 1 2 2 3 3"));
    EXPECT_EQ(AllControlPoints(a), AllControlPoints(b));
    EXPECT_EQ(1, a.GetSegmentCount());
}

TEST(SvgPathTest, FailuresKeepWhatWasParsed)
{
    // A failed parse returns false but keeps the segments finished before the bad token. In "L 1e2
    // 0" the e arrives as a command while L still lacks its second number, so no segment exists
    // yet. Text that holds only separators has no tokens and fails like empty text. The long run
    // of digits is too large for a double.
    const struct {
        const char* text;
        int segments;
    } cases[] = {
        {"", 0},
        {" ,, +\n", 0},
        {"M 0 0 A 1 1 0 0 1 5 5", 0},
        {"M 0 0 L 1e2 0", 0},
        {"M 0 0 L 5 5 X 1 1", 1},
        // Tokens that are no numbers fail the parse instead of escaping as exceptions.
        {"M 0 0 L 5 5 L - 5", 1},
        {"M . 5", 0},
        {"M -. 5", 0},
        {"M 0 0 L 5 5 L 1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000 0",
         1},
    };
    for (const auto& c : cases) {
        CPath path;
        path.LineTo(9, 9); // cleared by the parse
        EXPECT_FALSE(path.SetSvgPath(c.text)) << c.text;
        EXPECT_EQ(c.segments, path.GetSegmentCount()) << c.text;
    }
}

TEST(SvgPathTest, DefaultBrushShapeFitsTheUnitBox)
{
    CPath path;
    ASSERT_TRUE(path.SetSvgPath("M 0 0 L 10 5 L 0 10 L 3 5 Z"));
    // Z adds the line back to the start as a fourth segment and does not begin a second subpath.
    ASSERT_EQ(4, path.GetSegmentCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(path.GetXCubic(i)->IsLine() && path.GetYCubic(i)->IsLine());
    EXPECT_FALSE(path.HasSeveralSubpaths());

    TRectD b = path.GetBounds();
    EXPECT_EQ(0, b.x);
    EXPECT_EQ(0, b.y);
    EXPECT_EQ(10, b.w);
    EXPECT_EQ(10, b.h);

    // The first two arguments are the centre of the target box, not its corner: a 10 by 10 shape
    // scaled by 0.1 around (0, 0) runs from -0.5 to 0.5.
    path.FitTo(0, 0, 1, 1);
    b = path.GetBounds();
    EXPECT_DOUBLE_EQ(-0.5, b.x);
    EXPECT_DOUBLE_EQ(-0.5, b.y);
    EXPECT_DOUBLE_EQ(0.5, b.GetRight());
    EXPECT_DOUBLE_EQ(0.5, b.GetBottom());
}

TEST(PathTest, BoundsAreThoseOfTheFlattenedSubpaths)
{
    CPath path;
    ASSERT_TRUE(path.SetSvgPath("M 0 0 C 0 -8 10 12 10 4 Q 20 -6 12 0 M 30 30 L 31 32 C 40 40 20 50 25 45 Z"));
    std::vector<std::vector<TPointD>> polylines;
    path.GetPolylines(polylines);
    TRectD expected;
    for (const std::vector<TPointD>& polyline : polylines) {
        for (const TPointD& p : polyline)
            expected.IncludePoint(p.x, p.y);
    }
    // The comparison is exact, so GetBounds has to sample the curves at the same steps as
    // GetPolylines. Bounds taken from the control points or from the true extremes would not
    // match.
    const TRectD b = path.GetBounds();
    EXPECT_EQ(expected.x, b.x);
    EXPECT_EQ(expected.y, b.y);
    EXPECT_EQ(expected.w, b.w);
    EXPECT_EQ(expected.h, b.h);
    EXPECT_LT(b.y, -2.0); // the first curve bulges above its end points
}

TEST(PathTest, FitToKeepsAspectAndLeavesFlatPathsAlone)
{
    CPath path;
    path.MoveTo(0, 0);
    path.LineTo(20, 10);
    // The smaller of the two scales applies to both axes: min(10 / 20, 10 / 10) = 0.5 gives 10 by
    // 5, centred on (100, 100).
    path.FitTo(100, 100, 10, 10);
    const TRectD b = path.GetBounds();
    EXPECT_DOUBLE_EQ(95, b.x);
    EXPECT_DOUBLE_EQ(97.5, b.y);
    EXPECT_DOUBLE_EQ(10, b.w);
    EXPECT_DOUBLE_EQ(5, b.h);

    CPath flat;
    flat.MoveTo(0, 3);
    flat.LineTo(10, 3);
    // With a height of 0 there is no scale to derive for y, so the path is left unmoved and
    // unscaled.
    flat.FitTo(0, 0, 1, 1);
    EXPECT_EQ((TPoints{{0, 3}, {0, 3}, {10, 3}, {10, 3}}), ControlPoints(flat, 0));
}

TEST(PathTest, SubpathsAndPolylines)
{
    CPath path;
    std::vector<TPoints> polylines;
    ASSERT_TRUE(path.SetSvgPath("M 0 0 L 1 1 M 5 5 L 6 6"));
    EXPECT_TRUE(path.HasSeveralSubpaths());
    path.GetPolylines(polylines);
    EXPECT_EQ((std::vector<TPoints>{{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}}), polylines);
    TPoints points;
    path.GetPoints(points);
    // GetPoints takes the start of the first segment and afterwards only later points of each
    // segment, so (5, 5), where the second subpath starts, is lost. GetPolylines keeps it.
    EXPECT_EQ((TPoints{{0, 0}, {1, 1}, {6, 6}}), points); // subpaths not separated

    // Drawing on after Z without a new M stays in the same subpath, so the result is one polyline
    // that passes through (0, 0) twice. The output list is reused here and is replaced, not
    // appended to.
    ASSERT_TRUE(path.SetSvgPath("M 0 0 L 1 1 Z L 2 0"));
    EXPECT_FALSE(path.HasSeveralSubpaths());
    path.GetPolylines(polylines);
    EXPECT_EQ((std::vector<TPoints>{{{0, 0}, {1, 1}, {0, 0}, {2, 0}}}), polylines);

    path.Clear();
    EXPECT_EQ(0, path.GetSegmentCount());
    EXPECT_TRUE(path.GetBounds().IsEmpty());
}

TEST(PathTest, FlatteningStepCounts)
{
    CPath path;
    path.MoveTo(0, 0);
    path.CubicTo(0, 50, 100, 50, 100, 0); // about 130 long
    path.CubicTo(100, 0.1, 100.2, 0.1, 100.2, 0); // very short
    const int steps = path.GetSegmentSteps(0);
    // A curve's step count is its rough length over 5 chords cut to a whole number, with 10 as the
    // lower limit for short curves such as the second one.
    EXPECT_EQ(static_cast<int>(path.GetSegmentLength(0, 5)), steps);
    EXPECT_GT(steps, 100);
    EXPECT_EQ(10, path.GetSegmentSteps(1));

    TPoints points;
    path.GetPoints(points);
    // Neighbouring segments share their joint, which is stored once: one start point, then as many
    // points as each segment has steps. Index steps is therefore the end of segment 0.
    ASSERT_EQ(1u + steps + 10u, points.size());
    EXPECT_EQ(TPointD(100, 0), points[steps]);
    EXPECT_EQ(TPointD(100.2, 0), points.back());

    EXPECT_EQ(0, path.GetSegmentLength(2, 5));
    EXPECT_EQ(nullptr, path.GetXCubic(-1));
    double x = 7;
    double y = 7;
    // Segment 2 does not exist, so the call returns false and x keeps its 7.
    EXPECT_FALSE(path.EvalSegment(2, 0.5, x, y));
    EXPECT_EQ(7, x);
    EXPECT_TRUE(path.EvalSegment(0, 0.5, x, y));
    // At t = 0.5 the weights are 1, 3, 3 and 1 over 8: x = (300 + 100) / 8 = 50 and y = (150 +
    // 150) / 8 = 37.5.
    EXPECT_EQ(50, x);
    EXPECT_EQ(37.5, y);
}

TEST(PathTest, HostileCoordinatesAreBoundedOrRefused)
{
    CPath path;
    ASSERT_TRUE(path.SetSvgPath("M 0 0 C 0 1000000000 1000000000 1000000000 1000000000 0"));
    // The step count stops at 16384 however long the curve is, which bounds the memory for its
    // points. Without the limit, this length would ask for more than a billion.
    EXPECT_EQ(16384, path.GetSegmentSteps(0));
    TPoints points;
    path.GetPoints(points);
    EXPECT_EQ(16385u, points.size());
    int segment = -1;
    double t = -1;
    path.GetNearestPoint(5e8, 0, segment, t); // samples as few as the flattening
    EXPECT_EQ(0, segment);

    const double inf = std::numeric_limits<double>::infinity();
    CPath broken;
    broken.MoveTo(0, 0);
    broken.CubicTo(1, 1, 2, inf, 3, 3);
    broken.LineTo(5, 5);
    // One infinite control value makes the whole segment refused. GetPoints skips it and starts
    // with the next usable segment, so the list begins at (3, 3) instead of (0, 0).
    EXPECT_FALSE(broken.AppendSegmentPoints(0, points));
    broken.GetPoints(points);
    EXPECT_EQ((TPoints{{3, 3}, {5, 5}}), points);
}

TEST(PathTest, Transformations)
{
    CPath path;
    path.MoveTo(1, 2);
    path.LineTo(3, 4);
    path.Offset(10, 20);
    EXPECT_EQ((TPoints{{11, 22}, {11, 22}, {13, 24}, {13, 24}}), ControlPoints(path, 0));
    // Scaling is about the origin, not the centre of the path, so the position changes too: (11,
    // 22) becomes (22, -22).
    path.Scale(2, -1);
    EXPECT_EQ((TPoints{{22, -22}, {22, -22}, {26, -24}, {26, -24}}), ControlPoints(path, 0));
    // The centre of the bounds, (24, -23), is subtracted, which puts the middle of the path on the
    // origin.
    path.Center();
    EXPECT_EQ((TPoints{{-2, 1}, {-2, 1}, {2, -1}, {2, -1}}), ControlPoints(path, 0));
    // A quarter turn maps (x, y) to (-y, x), so (-2, 1) goes to (-1, -2). The tolerance is needed
    // because the cosine of kPi / 2 is not exactly 0 in floating point.
    path.Rotate(kPi / 2);
    const TPoints r = ControlPoints(path, 0);
    EXPECT_NEAR(-1, r[0].x, 1e-12);
    EXPECT_NEAR(-2, r[0].y, 1e-12);
    EXPECT_NEAR(1, r[3].x, 1e-12);
    EXPECT_NEAR(2, r[3].y, 1e-12);

    // Start and current points are not transformed: the next segment starts
    // where the last command left the current point.
    path.LineTo(0, 0);
    EXPECT_EQ(TPointD(3, 4), ControlPoints(path, 1)[0]);

    CPath empty;
    empty.Center();
    EXPECT_EQ(0, empty.GetSegmentCount());
}

TEST(PathTest, ResizeKeepsSubpathMarks)
{
    CPath path;
    path.Resize(2);
    EXPECT_EQ(2, path.GetSegmentCount());
    EXPECT_EQ((TPoints{{0, 0}, {0, 0}, {0, 0}, {0, 0}}), ControlPoints(path, 1));
    std::vector<TPoints> polylines;
    path.GetPolylines(polylines); // no marks at all: one polyline
    EXPECT_EQ(1u, polylines.size());
}

TEST(PathTest, NearestPoint)
{
    CPath path;
    int segment = -1;
    double t = -1;
    // An empty path answers distance 0 at segment 0, t 0, and overwrites both outputs. That looks
    // the same as an exact hit on the start, so only the segment count tells them apart.
    EXPECT_EQ(0, path.GetNearestPoint(3, 3, segment, t));
    EXPECT_EQ(0, segment);
    EXPECT_EQ(0, t);

    path.MoveTo(0, 0);
    path.LineTo(10, 0);
    path.LineTo(10, 10);
    EXPECT_DOUBLE_EQ(3, path.GetNearestPoint(5, 3, segment, t));
    EXPECT_EQ(0, segment);
    EXPECT_EQ(0.5, t);
    EXPECT_DOUBLE_EQ(2, path.GetNearestPoint(12, 5, segment, t));
    EXPECT_EQ(1, segment);
    EXPECT_EQ(0.5, t);
    EXPECT_EQ(0, path.GetNearestPoint(0, 0, segment, t));
}

TEST(PathTest, SmoothClosedCurve)
{
    const TPoints square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    CPath path;
    // Two points are too few for a closed curve, and no segment is made.
    path.SetClosedSmooth({{0, 0}, {1, 1}}, 1);
    EXPECT_EQ(0, path.GetSegmentCount());

    path.SetClosedSmooth(square, 1);
    ASSERT_EQ(4, path.GetSegmentCount());
    // The tangent at a corner runs parallel to the line between its two neighbours. At (0, 0)
    // these are (0, 10) and (10, 0), so its direction is (1, -1) / sqrt(2). The handle is 0.7 of
    // half the 10 long chord, giving about 2.47 per axis.
    const double k = 0.7 * 5 / std::sqrt(2.0);
    const TPoints s0 = ControlPoints(path, 0);
    EXPECT_EQ(TPointD(0, 0), s0[0]);
    EXPECT_NEAR(k, s0[1].x, 1e-12);
    EXPECT_NEAR(-k, s0[1].y, 1e-12);
    EXPECT_NEAR(10 - k, s0[2].x, 1e-12);
    EXPECT_NEAR(-k, s0[2].y, 1e-12);
    EXPECT_EQ(TPointD(10, 0), s0[3]);
    EXPECT_EQ(TPointD(0, 0), ControlPoints(path, 3)[3]);

    // Two equal points in a row have a chord of length 0, so the handles collapse onto the point
    // and the coordinates stay finite.
    path.SetClosedSmooth({{0, 0}, {0, 0}, {5, 5}}, 1);
    EXPECT_EQ((TPoints{{0, 0}, {0, 0}, {0, 0}, {0, 0}}), ControlPoints(path, 0));
    TPoints points;
    path.GetPoints(points);
    EXPECT_EQ(TPointD(0, 0), points.back());
}

TEST(PathTest, SmoothOpenCurve)
{
    CPath path;
    path.SetOpenSmooth({{0, 0}, {10, 0}}, 1);
    ASSERT_EQ(1, path.GetSegmentCount());
    EXPECT_EQ((TPoints{{0, 0}, {0, 0}, {10, 0}, {10, 0}}), ControlPoints(path, 0));

    path.SetOpenSmooth({{0, 0}, {10, 0}, {20, 0}}, 1);
    ASSERT_EQ(2, path.GetSegmentCount());
    // Collinear points: the virtual neighbours continue the line, the tangents
    // run along it at 0.6 of half the chord.
    ExpectNear({{0, 0}, {3, 0}, {7, 0}, {10, 0}}, ControlPoints(path, 0));
    ExpectNear({{10, 0}, {13, 0}, {17, 0}, {20, 0}}, ControlPoints(path, 1));

    path.SetOpenSmooth({{1, 1}}, 1);
    // A single point makes no curve, and the call leaves the two segments of the previous one in
    // place.
    EXPECT_EQ(2, path.GetSegmentCount());
}

} // namespace
} // namespace vask
