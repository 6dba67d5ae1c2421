/*
 * Tests polygon filling from its parts up to whole fills: the parameter record, the edge list, the
 * crossings of a sample line, then FillPolygon on small images. Fills take one of two paths. The
 * span path samples a row once and blends whole runs; the coverage path adds up several sub-rows
 * and then applies falloff, mask, texture, threshold and opacity. Helpers reduce a target of any
 * pixel type to ink values, so that one expectation serves several targets. Expected numbers are
 * worked out by hand or read back from a single blend on a 1 x 1 image.
 */
#include "_manga/raster/polygon_raster.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image_view.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/polygon_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace vask {
namespace {

// ---- helpers ----

// The ink of a pixel: the value of single-channel images, the alpha of colour images.
uint32_t Ink(const CImageTile1& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_v; }
uint32_t Ink(const CImageTile8& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_v; }
uint32_t Ink(const CImageTile16& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_v; }
// The alpha is the top byte: 0xFF102030 gives 255. The 64-bit targets return a 16-bit alpha
// instead, so full ink there is 0xFFFF.
uint32_t Ink(const CImageTile32& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_v >> 24; }
uint32_t Ink(const CImageTile64& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_a; }
uint32_t Ink(const CImage8& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_v; }
uint32_t Ink(const CImage32& img, int32_t x, int32_t y) { return img.GetPixel(x, y).m_v >> 24; }

// Rows of the image as text: '#' for ink, '.' for none.
template <class TImage>
std::vector<std::string> Picture(const TImage& img, int32_t w, int32_t h)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; ++y) {
        std::string row;
        for (int32_t x = 0; x < w; ++x)
            row += Ink(img, x, y) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Ink values of columns x0 .. x1 of row y.
template <class TImage>
std::vector<uint32_t> RowInk(const TImage& img, int32_t y, int32_t x0, int32_t x1)
{
    std::vector<uint32_t> values;
    for (int32_t x = x0; x <= x1; ++x)
        values.push_back(Ink(img, x, y));
    return values;
}

// The corners run along the top first, so the right edge points down and the left edge up. The
// non-zero tests depend on this direction.
TPolygonPoints Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The same outline walked backwards: each edge changes direction, which even-odd does not notice
// but non-zero may.
TPolygonPoints Reversed(TPolygonPoints p)
{
    return TPolygonPoints(p.rbegin(), p.rend());
}

// A bar over rows 0..5 with `teeth` teeth two pixels wide hanging down to
// row 20, four pixels apart: every row from 5 on is crossed 2 x teeth times.
TPolygonPoints Comb(int32_t teeth)
{
    TPolygonPoints p;
    // The right side of the last tooth: 128 teeth end at 4 x 127 + 2 = 510, which fits the 512
    // pixel wide targets below.
    const double right = 4.0 * (teeth - 1) + 2;
    p.push_back({0, 0});
    p.push_back({right, 0});
    // Walks back from the right: down and across the foot of tooth i, then up to row 5 and over
    // the gap to the next. Tooth 0 has no gap on its left; the closing edge runs from (0, 20) to
    // (0, 0).
    for (int32_t i = teeth - 1; i >= 0; --i) {
        p.push_back({4.0 * i + 2, 20});
        p.push_back({4.0 * i, 20});
        if (i > 0) {
            p.push_back({4.0 * i, 5});
            p.push_back({4.0 * i - 2, 5});
        }
    }
    return p;
}

// Five points on a circle taken every second one: a pentagram.
TPolygonPoints Pentagram(double cx, double cy, double r)
{
    TPolygonPoints p;
    for (int32_t i = 0; i < 5; ++i) {
        // Starts at the top, since y grows downwards, and turns by 144 degrees a step, so the
        // outline goes round the centre twice.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// How far below its nominal y the span path samples a line: row 5 is sampled at 5.00123456789.
// Whole-number vertices therefore miss the line, and a test that wants a vertex on it adds this
// offset.
const double kLineOffset = 0.00123456789;

// ---- TRasterParam ----

TEST(RasterParam, DefaultsAndAntiAliasConstructor)
{
    const TRasterParam p;
    EXPECT_EQ(p.m_aaLevel, 1);
    EXPECT_TRUE(p.m_enabled);
    EXPECT_EQ(p.m_winding, 0);
    // One check for six flags: it fails as soon as any of them is set.
    EXPECT_FALSE(p.m_aaEnds || p.m_aaRows || p.m_threshold || p.m_maxMode || p.m_lerpAlpha || p.m_lerpAlphaAux);
    EXPECT_EQ(p.m_falloff, nullptr);
    EXPECT_EQ(p.m_mask, nullptr);
    EXPECT_EQ(p.m_texture, nullptr);
    EXPECT_EQ(p.m_textureKind, 1);
    EXPECT_EQ(p.m_textureAmount, 255);

    const TRasterParam aa(true);
    EXPECT_TRUE(aa.m_aaEnds && aa.m_aaRows);
    TRasterParam off(true);
    off.SetAntiAlias(false);
    EXPECT_FALSE(off.m_aaEnds || off.m_aaRows);
}

// Levels outside the range are moved to the nearer end, not refused. SubRowCounts below shows what
// they mean: 4 sub-rows at level 1, 8 at level 2 and 16 at level 4.
TEST(RasterParam, SetAALevelClampsToOneToFour)
{
    const struct {
        int32_t in;
        int32_t stored;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {9, 4}};
    for (const auto& c : cases) {
        TRasterParam p;
        p.SetAALevel(c.in);
        EXPECT_EQ(p.GetAALevel(), c.stored) << c.in;
    }
}

// A simple record can take the span path. Fractional ends leave it simple because that path can
// draw them; threshold, alpha lerp and falloff do so too, and are then ignored there.
TEST(RasterParam, IsSimpleLooksOnlyAtSubRowsMaxModeMaskAndTexture)
{
    CImageTile8 mask(4, 4);
    CImage8 texture(4, 4);
    CDabFalloff falloff;
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the objects to point
        // at are passed in. Each case changes a single field of a fresh record.
        void (*set)(TRasterParam&, CImageTile8*, CImage8*, CDabFalloff*);
        bool simple;
    } cases[] = {
        {"default", [](TRasterParam&, CImageTile8*, CImage8*, CDabFalloff*) {}, true},
        {"aaRows", [](TRasterParam& p, CImageTile8*, CImage8*, CDabFalloff*) { p.m_aaRows = true; }, false},
        {"maxMode", [](TRasterParam& p, CImageTile8*, CImage8*, CDabFalloff*) { p.m_maxMode = true; }, false},
        {"mask", [](TRasterParam& p, CImageTile8* m, CImage8*, CDabFalloff*) { p.m_mask = m; }, false},
        {"texture", [](TRasterParam& p, CImageTile8*, CImage8* t, CDabFalloff*) { p.m_texture = t; }, false},
        {"aaEnds", [](TRasterParam& p, CImageTile8*, CImage8*, CDabFalloff*) { p.m_aaEnds = true; }, true},
        {"threshold", [](TRasterParam& p, CImageTile8*, CImage8*, CDabFalloff*) { p.m_threshold = true; }, true},
        {"lerpAlpha", [](TRasterParam& p, CImageTile8*, CImage8*, CDabFalloff*) { p.m_lerpAlpha = true; }, true},
        {"falloff", [](TRasterParam& p, CImageTile8*, CImage8*, CDabFalloff* f) { p.m_falloff = f; }, true},
    };
    for (const auto& c : cases) {
        TRasterParam p;
        c.set(p, &mask, &texture, &falloff);
        EXPECT_EQ(p.IsSimple(), c.simple) << c.name;
    }
}

TEST(RasterParam, ResetShapeKeepsMaskAndTexture)
{
    CImageTile8 mask(4, 4);
    CImage8 texture(4, 4);
    CDabFalloff falloff;
    TRasterParam p(true);
    p.SetAALevel(3);
    p.m_enabled = false;
    p.SetNonZeroWinding();
    // Sets every field that ResetShape must put back to something other than its default;
    // otherwise the checks below would pass without a reset.
    p.m_threshold = p.m_maxMode = p.m_lerpAlpha = p.m_lerpAlphaAux = true;
    p.m_falloff = &falloff;
    p.m_mask = &mask;
    p.m_maskX = 7;
    p.m_texture = &texture;
    p.m_textureKind = 2;
    p.ResetShape();
    EXPECT_EQ(p.m_aaLevel, 1);
    EXPECT_TRUE(p.m_enabled);
    EXPECT_EQ(p.m_winding, 0);
    EXPECT_FALSE(p.m_aaEnds || p.m_aaRows || p.m_threshold || p.m_maxMode || p.m_lerpAlpha || p.m_lerpAlphaAux);
    EXPECT_EQ(p.m_falloff, nullptr);
    EXPECT_EQ(p.m_mask, &mask);
    // The offset and the kind stay along with the pointers they belong to.
    EXPECT_EQ(p.m_maskX, 7);
    EXPECT_EQ(p.m_texture, &texture);
    EXPECT_EQ(p.m_textureKind, 2);
}

// ---- TEdgeList ----

TEST(EdgeList, SlopesAndDirections)
{
    // The list hands back the addresses it was given, so the points must outlive it.
    const TPointD a(0, 0), b(10, 5), c(4, 5);
    TEdgeList list;
    list.Add(&a, &b);
    list.Add(&b, &a);
    list.Add(&b, &c);
    ASSERT_EQ(list.Count(), 3u);
    const TPointD* p = nullptr;
    const TPointD* q = nullptr;
    double slope = -1;
    bool down = true;
    list.GetEdge(0, p, q, slope);
    EXPECT_EQ(p, &a);
    EXPECT_EQ(q, &b);
    // Adding an edge computes nothing: until ComputeSlopes runs, the slope reads 0 and the
    // direction reads as not downward.
    EXPECT_EQ(slope, 0.0) << "not computed yet";
    EXPECT_FALSE(list.IsDownward(0));

    list.ComputeSlopes();
    list.GetEdge(0, p, q, slope);
    // The slope is x per y, here 10 / 5 = 2. It is the same for the edge given backwards; only the
    // direction tells the two apart.
    EXPECT_EQ(slope, 2.0);
    list.GetEdgeDirection(0, p, q, down);
    EXPECT_TRUE(down);
    list.GetEdge(1, p, q, slope);
    EXPECT_EQ(slope, 2.0);
    EXPECT_FALSE(list.IsDownward(1));
    list.GetEdge(2, p, q, slope);
    // A level edge has no x per y, so it keeps 0 and counts as not downward.
    EXPECT_EQ(slope, 0.0) << "horizontal";
    EXPECT_FALSE(list.IsDownward(2));

    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    list.Add(&a, &c);
    list.Free();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(EdgeList, XAtScanlineSamplesJustBelowTheLine)
{
    const TPointD a(0, 0), b(10, 10);
    TEdgeList list;
    list.Add(&a, &b);
    list.Add(&b, &a);
    list.ComputeSlopes();
    for (uint32_t i = 0; i < 2; ++i) {
        double x = -1;
        ASSERT_TRUE(list.XAtScanline(i, 5, x));
        EXPECT_DOUBLE_EQ(x, 5.00123456789);
        EXPECT_FALSE(list.XAtScanline(i, 10, x)) << "10.0012 lies beyond the end";
        ASSERT_TRUE(list.XAtScanline(i, -0.001, x));
        EXPECT_NEAR(x, 0.00023456789, 1e-15);
    }
}

TEST(EdgeList, HorizontalEdgeNeverCrosses)
{
    const TPointD a(0, 3), b(10, 3);
    TEdgeList list;
    list.Add(&a, &b);
    list.ComputeSlopes();
    double x = 0;
    // The first y puts the sample on the edge itself, the others beside it; a level edge gives no
    // crossing in either case.
    for (double y : {3.0 - kLineOffset, 3.0, 2.0, 3.5})
        EXPECT_FALSE(list.XAtScanline(0, y, x)) << y;
}

TEST(EdgeList, SharedVertexOnTheLineIsCrossedByBothEdges)
{
    const TPointD a(0, 0), v(4, 5 + kLineOffset), b(0, 10);
    TEdgeList list;
    list.Add(&a, &v);
    list.Add(&v, &b);
    list.ComputeSlopes();
    double x0 = 0, x1 = 0;
    ASSERT_TRUE(list.XAtScanline(0, 5, x0));
    ASSERT_TRUE(list.XAtScanline(1, 5, x1));
    EXPECT_DOUBLE_EQ(x0, 4.0);
    EXPECT_DOUBLE_EQ(x1, 4.0);
}

TEST(EdgeList, CollectBandTakesEdgesTouchingTheClosedBand)
{
    // Each point is named after its y; the x values differ so that the slopes do as well.
    const TPointD p0(0, 0), p16(1, 16), p32(2, 32), p33(3, 33), p40(4, 40), p20(5, 20), p24(6, 24);
    TEdgeList list;
    list.Add(&p0, &p16);  // touches the top
    list.Add(&p40, &p32); // touches the bottom, given upwards
    list.Add(&p33, &p40); // below
    list.Add(&p0, &p40);  // spans the band
    list.Add(&p20, &p24); // inside
    list.ComputeSlopes();
    TEdgeList band;
    // Asks for the band from y = 16 to y = 32, both ends included, so edges that merely touch a
    // border are taken.
    list.CollectBand(band, 16, 16);
    ASSERT_EQ(band.Count(), 4u);
    const TPointD* expectedFirst[] = {&p0, &p40, &p0, &p20};
    // For example (4, 40) to (2, 32) gives 2 / 8 = 0.25, and (0, 0) to (4, 40) gives 4 / 40 = 0.1.
    // The band keeps the order of the list.
    const double expectedSlope[] = {1.0 / 16, 0.25, 0.1, 0.25};
    const bool expectedDown[] = {true, false, true, true};
    for (uint32_t i = 0; i < 4; ++i) {
        const TPointD* a = nullptr;
        const TPointD* b = nullptr;
        double slope = -1;
        band.GetEdge(i, a, b, slope);
        EXPECT_EQ(a, expectedFirst[i]) << i;
        EXPECT_EQ(slope, expectedSlope[i]) << "the band keeps the list's slopes";
        EXPECT_EQ(band.IsDownward(i), expectedDown[i]) << i;
    }
}

TEST(EdgeList, BandsTakeTheListsSlopesOrComputeTheirOwn)
{
    const TPointD a(0, 0), b(8, 32), c(2, 40);
    for (const bool computed : {false, true}) {
        SCOPED_TRACE(computed ? "list with slopes" : "list without slopes");
        TEdgeList list;
        list.Add(&a, &b);
        list.Add(&c, &a);
        if (computed)
            list.ComputeSlopes();
        EXPECT_EQ(list.HasSlopes(), computed);
        TEdgeList band;
        // The last argument forces a new band, as at the first row of a fill. The band ends up
        // with slopes whether or not the list had them.
        ASSERT_TRUE(RefreshActiveEdges(list, band, 16, true));
        ASSERT_EQ(band.Count(), 2u);
        EXPECT_TRUE(band.HasSlopes());
        EXPECT_EQ(band.Edge(0).m_inverseSlope, 0.25);
        // 2 / 40 = 0.05. The edge runs upwards from c to a, yet its low and high y come out in
        // ascending order.
        EXPECT_EQ(band.Edge(1).m_inverseSlope, 0.05);
        EXPECT_EQ(band.Edge(1).m_yLow, 0.0);
        EXPECT_EQ(band.Edge(1).m_yHigh, 40.0);
        // One added edge makes the list as a whole count as having no slopes, so they must be
        // computed again after the last Add.
        list.Add(&b, &c);
        EXPECT_FALSE(list.HasSlopes()) << "an added edge has none yet";
    }
}

// ---- crossings ----

TEST(PolygonRows, CollectCrossingsStopsAtTheCrossingAfterTheLimit)
{
    // The edges point into this vector, so it is filled completely before the first Add; growing
    // it later would leave them dangling.
    std::vector<TPointD> points;
    points.reserve(600);
    for (int32_t i = 0; i < 300; ++i) {
        points.push_back({double(i), 0});
        points.push_back({double(i), 10});
    }
    for (int32_t edges : {255, 256, 300}) {
        // Upright edges at x = 0, 1, 2 and so on, all pointing down: crossing i lies at x = i with
        // direction 1.
        TEdgeList list;
        for (int32_t i = 0; i < edges; ++i)
            list.Add(&points[2 * i], &points[2 * i + 1]);
        list.ComputeSlopes();
        // Exactly kMaxCrossings + 1 entries on the heap: a write past them
        // shows up under the address sanitizer.
        std::vector<TCrossing> out(kMaxCrossings + 1);
        int32_t count = 0;
        // 255 crossings succeed. The 256th is still stored and counted, then the call returns
        // false, so 300 edges also report 256. The output must have room for that extra one.
        EXPECT_EQ(CollectCrossings(list, 5, out.data(), count), edges <= 255) << edges;
        EXPECT_EQ(count, std::min(edges, 256));
        EXPECT_EQ(out[count - 1].m_x, count - 1.0);
        EXPECT_EQ(out[0].m_dir, 1);
    }
}

TEST(PolygonRows, SortIsAscendingAndStable)
{
    for (int32_t n : {0, 1, 5, 24, 25, 200, 256}) {
        std::vector<TCrossing> c(n), scratch(n);
        for (int32_t i = 0; i < n; ++i)
            c[i] = {double((i * 37) % 11), i, 0};
        SortCrossings(c.data(), n, scratch.data());
        for (int32_t i = 1; i < n; ++i) {
            ASSERT_LE(c[i - 1].m_x, c[i].m_x) << n;
            if (c[i - 1].m_x == c[i].m_x) {
                ASSERT_LT(c[i - 1].m_dir, c[i].m_dir) << "equal values keep their order, n " << n;
            }
        }
    }
}

// Converting NaN or an out-of-range double to an integer with a plain cast is undefined in C++.
// This one cuts towards zero, stops at 2 to the power of 30 either way, and gives 0 for NaN.
TEST(PolygonRows, TruncToIntSaturatesAndMapsNaNToZero)
{
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToInt(1e300), 1 << 30);
    EXPECT_EQ(TruncToInt(-std::numeric_limits<double>::infinity()), -(1 << 30));
}

// ---- fill entries and the span path ----

TEST(FillPolygonSpans, FewerThanThreePointsDrawNothing)
{
    CImageTile8 img(16, 16);
    const TPolygonPoints two = {{1, 1}, {10, 10}};
    // The two entries answer differently: a single outline with too few points returns false,
    // while a list holding the same outline returns true and draws nothing.
    EXPECT_FALSE(FillPolygon(TRasterParam(), img, two, TPixel8{255}, 255));
    EXPECT_TRUE(FillPolygon(TRasterParam(), img, TPolygonList{two}, TPixel8{255}, 255));
    EXPECT_FALSE(img.HasContent());
}

// The square (10, 10) - (20, 20) takes exactly pixels 10..19 of rows 10..19;
// rows 9, 20 and 21 are visited and stay empty.
const TPolygonPoints kSquare = Rect(10, 10, 20, 20);

template <class TImage>
void ExpectSquare(const TImage& img)
{
    // Row 10 is sampled at 10.0012, inside the square, and row 20 at 20.0012, past its end, which
    // is why the last row and column are 19.
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            ASSERT_EQ(Ink(img, x, y) != 0, x >= 10 && x < 20 && y >= 10 && y < 20) << x << "," << y;
}

TEST(FillPolygonSpans, SquareFillsItsPixelsInEveryTarget)
{
    const TRasterParam p;
    const TPolygonList list = {kSquare};
    {
        CImageTile1 img(24, 24);
        EXPECT_TRUE(FillPolygon(p, img, kSquare, TPixel1{1}, 255));
        ExpectSquare(img);
    }
    {
        CImageTile8 img(24, 24);
        EXPECT_TRUE(FillPolygon(p, img, kSquare, TPixel8{255}, 255));
        ExpectSquare(img);
        EXPECT_EQ(Ink(img, 15, 15), 255u);
    }
    {
        CImageTile16 img(24, 24);
        // The 16-bit targets take their opacity on the scale 0..0xFFFF; 255 would be almost
        // transparent here.
        EXPECT_TRUE(FillPolygon(p, img, list, TPixel16{0xFFFF}, 0xFFFF));
        ExpectSquare(img);
        EXPECT_EQ(Ink(img, 15, 15), 0xFFFFu);
    }
    {
        CImageTile32 img(24, 24);
        EXPECT_TRUE(FillPolygon(p, img, kSquare, TPixel32{0xFF102030}, 255));
        ExpectSquare(img);
        EXPECT_EQ(img.GetPixel(15, 15).m_v, 0xFF102030u);
    }
    {
        CImageTile64 img(24, 24);
        EXPECT_TRUE(FillPolygon(p, img, list, TPixel64{1, 2, 3, 0xFFFF}, 0xFFFF));
        ExpectSquare(img);
        EXPECT_EQ(Ink(img, 15, 15), 0xFFFFu);
    }
    {
        CImage8 img(24, 24);
        // Flat images do not start empty, so they are cleared before the empty pixels around the
        // square can be checked.
        img.Fill(TPixel8{0});
        EXPECT_TRUE(FillPolygon(p, img, list, TPixel8{200}, 255));
        ExpectSquare(img);
        EXPECT_EQ(Ink(img, 15, 15), 200u);
    }
    {
        CImage32 img(24, 24);
        img.Fill(TPixel32{0});
        EXPECT_TRUE(FillPolygon(p, img, kSquare, TPixel32{0xFF0000FF}, 255));
        ExpectSquare(img);
    }
    {
        CImageView img(24, 24);
        img.Fill(TPixel32{0});
        EXPECT_TRUE(FillPolygon(p, img, list, TPixel32{0xFF0000FF}, 255));
        ExpectSquare(img);
    }
}

// On an empty pixel a full colour leaves exactly the opacity, 100 or 0x8000. The coverage path
// does not keep this on wide targets, where 0xFFFF becomes 65534.
TEST(FillPolygonSpans, OpacityReachesTheRunUnchanged)
{
    CImageTile8 img(24, 24);
    EXPECT_TRUE(FillPolygon(TRasterParam(), img, Rect(2, 2, 6, 6), TPixel8{255}, 100));
    EXPECT_EQ(Ink(img, 3, 3), 100u);
    CImageTile64 wide(24, 24);
    EXPECT_TRUE(FillPolygon(TRasterParam(), wide, Rect(2, 2, 6, 6), TPixel64{0, 0, 0, 0xFFFF}, 0x8000));
    EXPECT_EQ(Ink(wide, 3, 3), 0x8000u);
}

TEST(FillPolygonSpans, PolygonAboveOrBelowTheTarget)
{
    const TPolygonPoints above = {{2, -10}, {8, -10}, {5, -2}};
    const TPolygonPoints below = {{2, 30}, {8, 30}, {5, 40}};
    for (const TPolygonPoints& tri : {above, below}) {
        CImageTile8 img(16, 16);
        // As with too few points, the single outline returns false when no row of the target is
        // touched, and the list entry returns true.
        EXPECT_FALSE(FillPolygon(TRasterParam(), img, tri, TPixel8{255}, 255));
        EXPECT_TRUE(FillPolygon(TRasterParam(), img, TPolygonList{tri}, TPixel8{255}, 255));
        EXPECT_TRUE(FillPolygon(TRasterParam(true), img, TPolygonList{tri}, TPixel8{255}, 255));
        EXPECT_FALSE(img.HasContent());
    }
}

TEST(FillPolygonSpans, PartlyOutsideIsClipped)
{
    CImage8 img(8, 8);
    img.Fill(TPixel8{0});
    // Columns -5 to 2 are covered on all rows; what is left of column 0 or outside the rows is cut
    // off.
    EXPECT_TRUE(FillPolygon(TRasterParam(), img, TPolygonList{Rect(-5, -5, 3, 20)}, TPixel8{255}, 255));
    EXPECT_EQ(Picture(img, 8, 8), std::vector<std::string>(8, "###....."));
}

TEST(FillPolygonSpans, BowTieFillsBothLobesUnderBothRules)
{
    // On row 2 the diagonals cross at about x = 2 and x = 14, so the middle is empty. The lobes
    // wind once each, in opposite directions, so even-odd and non-zero agree.
    const TPolygonPoints bowTie = {{0, 0}, {16, 16}, {16, 0}, {0, 16}};
    for (int32_t winding : {0, 1}) {
        CImageTile8 img(16, 16);
        TRasterParam p;
        p.m_winding = winding;
        EXPECT_TRUE(FillPolygon(p, img, bowTie, TPixel8{255}, 255));
        EXPECT_EQ(Ink(img, 1, 8), 255u) << "left lobe, winding " << winding;
        EXPECT_EQ(Ink(img, 14, 8), 255u) << "right lobe";
        EXPECT_EQ(Ink(img, 8, 2), 0u) << "between the lobes";
    }
}

// A 20 x 20 square with a 6 x 6 square inside, in the same or the opposite
// direction, through both paths: the inner square's pixel (10, 10).
TEST(FillPolygonSpans, HolesDependOnRuleAndDirection)
{
    const TPolygonPoints outer = Rect(0, 0, 20, 20);
    const TPolygonPoints inner = Rect(7, 7, 13, 13);
    // Inside both squares even-odd counts two and leaves a hole. Non-zero sees a winding of 2 or
    // -2 when they run the same way and fills, and 0 when they run against each other.
    const struct {
        bool reversed;
        int32_t winding;
        uint32_t hole;
    } cases[] = {{false, 0, 0}, {false, 1, 255}, {true, 0, 0}, {true, 1, 0}};
    for (bool coverage : {false, true}) {
        for (const auto& c : cases) {
            for (bool flipOuter : {false, true}) {
                CImageTile8 img(24, 24);
                TRasterParam p(coverage);
                p.m_winding = c.winding;
                const TPolygonPoints o = flipOuter ? Reversed(outer) : outer;
                // The inner square is turned when exactly one of the two flags is set, so its
                // direction relative to the outer one is as the case says, whichever way the outer
                // one runs.
                const TPolygonPoints i = flipOuter != c.reversed ? Reversed(inner) : inner;
                EXPECT_TRUE(FillPolygon(p, img, TPolygonList{o, i}, TPixel8{255}, 255));
                EXPECT_EQ(Ink(img, 10, 10), c.hole) << "coverage " << coverage << " reversed " << c.reversed
                                                    << " winding " << c.winding << " flip " << flipOuter;
                EXPECT_EQ(Ink(img, 3, 10), 255u);
            }
        }
    }
}

TEST(FillPolygonSpans, PentagramCentreNeedsTheNonZeroRule)
{
    for (int32_t winding : {0, 1}) {
        for (bool coverage : {false, true}) {
            CImageTile8 img(64, 64);
            TRasterParam p(coverage);
            p.m_winding = winding;
            EXPECT_TRUE(FillPolygon(p, img, Pentagram(32, 32, 28), TPixel8{255}, 255));
            // The centre has a winding of 2 or -2: even, so a hole under even-odd, but not zero.
            // The top point is wound once and filled under both rules.
            EXPECT_EQ(Ink(img, 32, 32), winding ? 255u : 0u) << winding << coverage;
            EXPECT_EQ(Ink(img, 32, 8), 255u) << "the top point";
        }
    }
}

TEST(FillPolygonSpans, VertexOnTheSampleLine)
{
    // Top vertex exactly on row 5's line: two equal crossings, nothing drawn.
    const TPolygonPoints diamond = {{8, 5 + kLineOffset}, {12, 9}, {8, 13}, {4, 9}};
    CImage8 img(16, 16);
    img.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(TRasterParam(), img, TPolygonList{diamond}, TPixel8{255}, 255));
    EXPECT_EQ(RowInk(img, 5, 0, 15), std::vector<uint32_t>(16, 0));
    // One row further down the sides are about two pixels apart, so drawing starts again here.
    EXPECT_EQ(Ink(img, 8, 6), 255u);

    // The outline passing straight through a vertex on row 5's line: three
    // crossings, and the span path leaves the row empty.
    const TPolygonPoints square = {{2, 2}, {8, 2}, {8, 5 + kLineOffset}, {8, 8}, {2, 8}};
    img.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(TRasterParam(), img, TPolygonList{square}, TPixel8{255}, 255));
    EXPECT_EQ(Picture(img, 10, 9),
              (std::vector<std::string>{"..........", "..........", "..######..", "..######..", "..######..",
                                        "..........", "..######..", "..######..", ".........."}));
}

TEST(FillPolygonSpans, SliverNarrowerThanAPixelDrawsOne)
{
    CImage8 img(8, 8);
    img.Fill(TPixel8{0});
    // The start 2.6 goes to pixel 3, as trunc(2.6 + 0.5), so the one pixel drawn lies to the right
    // of the sliver itself.
    EXPECT_TRUE(FillPolygon(TRasterParam(), img, TPolygonList{Rect(2.6, 1, 2.8, 4)}, TPixel8{255}, 255));
    EXPECT_EQ(Picture(img, 6, 5), (std::vector<std::string>{"......", "...#..", "...#..", "...#..", "......"}));
}

TEST(FillPolygonSpans, FractionalEndsOnTheSpanPath)
{
    TRasterParam p;
    p.m_aaEnds = true;
    CImage8 img(12, 16);
    img.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(p, img, TPolygonList{Rect(3.25, 10.5, 7.5, 13.0)}, TPixel8{255}, 255));
    // From 3.25 pixel 3 is three quarters covered: 192, which is 255 less the 63 left of a quarter
    // when cut down. Pixel 7 is half covered: 127.5, cut to 127.
    const std::vector<uint32_t> edge = {0, 192, 255, 255, 255, 127, 0};
    EXPECT_EQ(RowInk(img, 10, 2, 8), std::vector<uint32_t>(7, 0)) << "sampled at 10.0012";
    EXPECT_EQ(RowInk(img, 11, 2, 8), edge);
    EXPECT_EQ(RowInk(img, 12, 2, 8), edge);
    // Row 13 is sampled at 13.0012, just past the bottom edge at 13.0, so it is empty. On this
    // path a row is drawn in full height or not at all.
    EXPECT_EQ(RowInk(img, 13, 2, 8), std::vector<uint32_t>(7, 0));
}

TEST(FillPolygonSpans, TooManyCrossingsKeepTheRowsAbove)
{
    for (bool coverage : {false, true}) {
        CImage8 img(512, 24);
        img.Fill(TPixel8{0});
        // 128 teeth make 256 crossings from row 5 on, one more than a line may have. The fill
        // stops there and returns false, and the five rows of the bar stay drawn.
        EXPECT_FALSE(FillPolygon(TRasterParam(coverage), img, TPolygonList{Comb(128)}, TPixel8{255}, 255)) << coverage;
        for (int32_t y = 0; y < 24; ++y)
            EXPECT_EQ(Ink(img, 1, y), y < 5 ? 255u : 0u) << "row " << y << " coverage " << coverage;

        img.Fill(TPixel8{0});
        EXPECT_TRUE(FillPolygon(TRasterParam(coverage), img, TPolygonList{Comb(127)}, TPixel8{255}, 255))
            << "254 crossings";
        EXPECT_EQ(Ink(img, 1, 12), 255u);
        // Pixel 3 lies in the gap between the first two teeth, columns 2 and 3.
        EXPECT_EQ(Ink(img, 3, 12), 0u);
    }
}

// A disabled record still goes through the rows, so it returns true for a square and false for the
// comb with too many crossings, as an enabled one would.
TEST(FillPolygonSpans, DisabledRecordDrawsNothingButStillCounts)
{
    for (bool coverage : {false, true}) {
        TRasterParam p(coverage);
        p.m_enabled = false;
        CImageTile8 img(512, 24);
        EXPECT_TRUE(FillPolygon(p, img, Rect(2, 2, 10, 10), TPixel8{255}, 255));
        EXPECT_FALSE(FillPolygon(p, img, Comb(128), TPixel8{255}, 255));
        EXPECT_FALSE(img.HasContent());
    }
}

TEST(FillPolygonSpans, CoverageOnlyFlagsAreIgnoredOnTheSpanPath)
{
    CDabFalloff falloff;
    falloff.Setup(3, 255, kFalloffGauss, 1);
    // With radius 3 around (100, 100) this falloff would wipe out the whole 16 x 16 image if it
    // were applied, so equal pixels show that it is not.
    falloff.SetCenter(100, 100);
    const TPolygonPoints tri = {{1.3, 1.2}, {14.6, 3.7}, {6.2, 13.9}};
    CImageTile8 plain(16, 16);
    EXPECT_TRUE(FillPolygon(TRasterParam(), plain, tri, TPixel8{255}, 200));
    TRasterParam p;
    p.m_falloff = &falloff;
    p.m_threshold = true;
    p.m_lerpAlpha = true;
    CImageTile8 img(16, 16);
    EXPECT_TRUE(FillPolygon(p, img, tri, TPixel8{255}, 200));
    for (int32_t y = 0; y < 16; ++y)
        EXPECT_EQ(RowInk(img, y, 0, 15), RowInk(plain, y, 0, 15)) << y;
}

TEST(FillPolygonSpans, NonZeroSpanStartingWhereTheLastEndedBeginsAtItsPixel)
{
    // Crossings 2, 5.7, 9, 12 with windings -1, -2, -1: the spans 2..5.7,
    // 5.7..9 (started at 5) and 9..12 (started at 9) all draw, and pixel 5
    // is blended twice.
    TRasterParam p;
    p.SetNonZeroWinding();
    CImage8 img(16, 4);
    img.Fill(TPixel8{0});
    // An opacity of 128 makes a pixel blended twice differ from one blended once; at 255 the
    // overlap could not be seen.
    EXPECT_TRUE(FillPolygon(p, img, TPolygonList{Rect(2, 0, 9, 3), Rect(5.7, 0, 12, 3)}, TPixel8{255}, 128));
    // Makes the same blend once and then twice on a single pixel, so the expected values follow
    // the blend's own rounding.
    CImage8 twice(1, 1);
    twice.Fill(TPixel8{0});
    twice.BlendHLine(0, 0, 0, TPixel8{255}, 128);
    const uint32_t once = Ink(twice, 0, 0);
    twice.BlendHLine(0, 0, 0, TPixel8{255}, 128);
    std::vector<uint32_t> expected(10, once);
    // The list starts at column 2, so entry 3 is column 5, where the first two spans meet.
    expected[3] = Ink(twice, 0, 0);
    EXPECT_EQ(RowInk(img, 1, 2, 11), expected);
    EXPECT_EQ(Ink(img, 12, 1), 0u);
}

// The first fills have no expected pixels or results; they must merely return, on both paths,
// under both rules and through both entries.
TEST(FillPolygonSpans, NonFiniteCoordinatesAreHarmless)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const TPolygonList lists[] = {
        {{{nan, 1}, {10, nan}, {5, 12}}},
        {{{-1e300, 2}, {1e300, 3}, {5, 1e300}}},
        {{{-inf, 2}, {inf, 3}, {5, 9}, {nan, nan}}},
        {{{1, 1}, {1 + 1e-300, 1e300}, {1e-300, -1e300}}},
    };
    for (bool coverage : {false, true}) {
        for (const TPolygonList& list : lists) {
            CImageTile8 img(32, 32);
            TRasterParam p(coverage);
            FillPolygon(p, img, list, TPixel8{255}, 255);
            p.SetNonZeroWinding();
            FillPolygon(p, img, list, TPixel8{255}, 255);
            FillPolygon(p, img, list[0], TPixel8{255}, 255);
        }
    }
    // A clean fill afterwards is unaffected by what went before on this thread.
    CImage8 img(12, 16);
    img.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img, TPolygonList{Rect(3.25, 10.5, 7.5, 13.0)}, TPixel8{255}, 255));
    EXPECT_EQ(RowInk(img, 11, 2, 8), (std::vector<uint32_t>{0, 192, 255, 255, 255, 127, 0}));
}

// ---- the coverage path ----

// The square (3.25, 10.5) - (7.5, 13) with the anti-aliasing record: row 10
// is half covered (2 of 4 sub-rows), the left column 192 / 255 wide, the
// right column 127 / 255.
TEST(FillPolygonCoverage, FractionalSquareValues)
{
    CImage8 img(12, 16);
    img.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img, TPolygonList{Rect(3.25, 10.5, 7.5, 13.0)}, TPixel8{255}, 255));
    EXPECT_EQ(RowInk(img, 9, 2, 8), std::vector<uint32_t>(7, 0));
    // Two of four sub-rows halve the full-row values, cut down: 192 gives 96, 255 gives 127 and
    // 127 gives 63.
    EXPECT_EQ(RowInk(img, 10, 2, 8), (std::vector<uint32_t>{0, 96, 127, 127, 127, 63, 0}));
    EXPECT_EQ(RowInk(img, 11, 2, 8), (std::vector<uint32_t>{0, 192, 255, 255, 255, 127, 0}));
    EXPECT_EQ(RowInk(img, 12, 2, 8), (std::vector<uint32_t>{0, 192, 255, 255, 255, 127, 0}));
    EXPECT_EQ(RowInk(img, 13, 2, 8), std::vector<uint32_t>(7, 0));
}

TEST(FillPolygonCoverage, ThresholdAndWholePixelSubRows)
{
    TRasterParam threshold(true);
    threshold.m_threshold = true;
    CImageTile8 img(12, 16);
    EXPECT_TRUE(FillPolygon(threshold, img, Rect(3.25, 10.5, 7.5, 13.0), TPixel8{255}, 255));
    EXPECT_EQ(RowInk(img, 10, 2, 8), std::vector<uint32_t>(7, 0));
    // The threshold turns coverage into all or nothing after the sub-rows are added up: 192
    // becomes 255, while 127 falls to 0. In row 10 the largest value is 127, so the row is empty.
    EXPECT_EQ(RowInk(img, 11, 2, 8), (std::vector<uint32_t>{0, 255, 255, 255, 255, 0, 0}));
    EXPECT_EQ(RowInk(img, 12, 2, 8), (std::vector<uint32_t>{0, 255, 255, 255, 255, 0, 0}));

    // Sub-rows alone: each sub-row covers the whole pixels 3..7.
    TRasterParam rows;
    // Without fractional ends pixel 7 counts as whole although the shape covers half of it, so it
    // gets the same value as its neighbours.
    rows.m_aaRows = true;
    CImageTile8 whole(12, 16);
    EXPECT_TRUE(FillPolygon(rows, whole, Rect(3.25, 10.5, 7.5, 13.0), TPixel8{255}, 255));
    EXPECT_EQ(RowInk(whole, 10, 2, 8), (std::vector<uint32_t>{0, 127, 127, 127, 127, 127, 0}));
    EXPECT_EQ(RowInk(whole, 11, 2, 8), (std::vector<uint32_t>{0, 255, 255, 255, 255, 255, 0}));
}

TEST(FillPolygonCoverage, SubRowCounts)
{
    // Top edge at 10.3: 3 of 4 sub-rows at level 1, 11 of 16 at level 4;
    // an edge at 10.0 covers the whole row; a bottom edge at 14.2 leaves row
    // 14 only its first sub-row.
    const struct {
        int32_t level;
        double top;
        uint32_t topRow;
        uint32_t bottomRow;
    } cases[] = {{1, 10.3, 191, 63}, {4, 10.3, 175, 47}, {1, 10.0, 255, 63}, {2, 10.5, 127, 63}};
    // Sub-rows are sampled at their middles. At level 1 these are 0.125, 0.375, 0.625 and 0.875:
    // three lie below 10.3, giving 255 x 3 / 4 = 191, and one above 14.2, giving 63. At level 4
    // the bottom row gets 3 of 16, which is 47.
    for (const auto& c : cases) {
        TRasterParam p(true);
        p.SetAALevel(c.level);
        CImage8 img(12, 20);
        img.Fill(TPixel8{0});
        EXPECT_TRUE(FillPolygon(p, img, TPolygonList{Rect(2, c.top, 8, 14.2)}, TPixel8{255}, 255));
        EXPECT_EQ(Ink(img, 4, 10), c.topRow) << c.level << " " << c.top;
        EXPECT_EQ(Ink(img, 4, 12), 255u);
        EXPECT_EQ(Ink(img, 4, 14), c.bottomRow) << c.level;
        EXPECT_EQ(Ink(img, 4, 15), 0u);
    }
}

TEST(FillPolygonCoverage, OpacityScalesByTheRoundedProduct)
{
    for (uint32_t opacity : {255u, 128u, 7u}) {
        CImage8 img(12, 16);
        img.Fill(TPixel8{0});
        EXPECT_TRUE(
            FillPolygon(TRasterParam(true), img, TPolygonList{Rect(3.25, 10.5, 7.5, 13.0)}, TPixel8{255}, opacity));
        // Full opacity leaves the coverage as it is; otherwise the two are multiplied. At opacity
        // 7 the left column gets 192 x 7 / 255 = 5.3, so 5.
        const uint32_t full = opacity == 255 ? 255 : MulDiv255(255, opacity);
        const uint32_t left = opacity == 255 ? 192 : MulDiv255(192, opacity);
        EXPECT_EQ(Ink(img, 3, 11), left) << opacity;
        EXPECT_EQ(Ink(img, 5, 11), full) << opacity;
    }
}

// What one BlendPixel at opacity o makes of an empty pixel of a tiled image.
uint32_t BlendedOnce(TPixel16 v, uint32_t o)
{
    // A real blend on an empty pixel supplies the expected value, so the tests need not repeat how
    // the blend rounds.
    CImageTile16 ref(1, 1);
    ref.BlendPixel(0, 0, v, o);
    return ref.GetPixel(0, 0).m_v;
}

uint32_t BlendedOnce(TPixel64 v, uint32_t o)
{
    CImageTile64 ref(1, 1);
    ref.BlendPixel(0, 0, v, o);
    return ref.GetPixel(0, 0).m_a;
}

TEST(FillPolygonCoverage, WideTargetsGetSixteenBitOpacities)
{
    // The coverage is scaled to 16 bits by the 8-bit rounded product: 255
    // becomes MulDiv255(255, 65535) = 65534.
    const TPixel16 grey{0xFFFF};
    CImageTile16 img16(12, 16);
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img16, TPolygonList{Rect(3.25, 10.5, 7.5, 13.0)}, grey, 0xFFFF));
    // Pixel 4 is fully covered sideways, so row 10 carries 127 from two of four sub-rows, and row
    // 11 carries 255.
    EXPECT_EQ(Ink(img16, 4, 10), BlendedOnce(grey, MulDiv255(127, 65535)));
    EXPECT_EQ(Ink(img16, 4, 11), BlendedOnce(grey, 65534));
    const TPixel64 colour{0, 0, 0, 0xFFFF};
    CImageTile64 img64(12, 16);
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img64, Rect(3.25, 10.5, 7.5, 13.0), colour, 0xFFFF));
    EXPECT_EQ(Ink(img64, 4, 10), BlendedOnce(colour, MulDiv255(127, 65535)));
    EXPECT_EQ(Ink(img64, 4, 11), BlendedOnce(colour, 65534));
}

TEST(FillPolygonCoverage, FalloffFadesFromTheCentre)
{
    CDabFalloff falloff;
    falloff.Setup(10, 255, kFalloffGauss, 1);
    falloff.SetCenter(50, 50);
    TRasterParam p(true);
    p.m_falloff = &falloff;
    CImageTile8 img(100, 100);
    EXPECT_TRUE(FillPolygon(p, img, Rect(30, 30, 70, 70), TPixel8{255}, 255));
    EXPECT_EQ(Ink(img, 50, 50), 255u) << "the table's first weight";
    // Both (50, 45) and (55, 50) are 5 pixels from the centre, half the radius, so they must have
    // the same weight, somewhere between none and full.
    const uint32_t inside = Ink(img, 50, 45);
    EXPECT_GT(inside, 0u);
    EXPECT_LT(inside, 255u);
    EXPECT_EQ(Ink(img, 55, 50), inside) << "radial";
    // From distance 10 on the weight is 0, even though the polygon reaches further: (60, 50) is at
    // 10 x 10 = 100 and stays empty.
    for (int32_t y = 30; y < 70; ++y)
        for (int32_t x = 30; x < 70; ++x)
            if ((x - 50) * (x - 50) + (y - 50) * (y - 50) >= 100) {
                ASSERT_EQ(Ink(img, x, y), 0u) << x << "," << y;
            }
}

TEST(FillPolygonCoverage, MaskRestrictsAndItsOffsetShifts)
{
    CImageTile8 mask(64, 64);
    // Open on columns 10 to 14 and rows 10 to 13, plus one half-open pixel at (16, 10). Column 15
    // between them is closed.
    mask.FillRect(10, 10, 5, 4, TPixel8{255});
    mask.FillRect(16, 10, 1, 1, TPixel8{128});
    TRasterParam p(true);
    p.m_mask = &mask;
    CImageTile8 img(64, 64);
    EXPECT_TRUE(FillPolygon(p, img, Rect(0, 0, 40, 40), TPixel8{255}, 255));
    const TRect bounds = img.GetContentBounds();
    EXPECT_EQ(bounds.GetX(), 10);
    EXPECT_EQ(bounds.GetY(), 10);
    // Right and bottom are one past the last pixel: column 16 gives 17 and row 13 gives 14.
    EXPECT_EQ(bounds.GetRight(), 17);
    EXPECT_EQ(bounds.GetBottom(), 14);
    EXPECT_EQ(Ink(img, 10, 10), 255u);
    EXPECT_EQ(Ink(img, 15, 10), 0u);
    EXPECT_EQ(Ink(img, 16, 10), MulDiv255(128, 255));

    // The offset is added to the image position to find the mask pixel. Image pixel (6, 12) reads
    // mask pixel (10, 10), so the opening moves left by 4 and down by 2.
    p.m_maskX = 4;
    p.m_maskY = -2;
    CImageTile8 shifted(64, 64);
    EXPECT_TRUE(FillPolygon(p, shifted, Rect(0, 0, 40, 40), TPixel8{255}, 255));
    const TRect moved = shifted.GetContentBounds();
    EXPECT_EQ(moved.GetX(), 6);
    EXPECT_EQ(moved.GetY(), 12);
    EXPECT_EQ(Ink(shifted, 6, 12), 255u);
}

TEST(FillPolygonCoverage, TextureKinds)
{
    // The texture repeats in both directions: pixel 4 reads texel 0, the light one, pixel 5 reads
    // texel 1, and row 3 reads the single texture row.
    CImage8 texture(2, 1);
    texture.SetPixel(0, 0, TPixel8{255});
    texture.SetPixel(1, 0, TPixel8{51});
    const struct {
        int32_t kind;
        int32_t amount;
        uint32_t light;
        uint32_t dark;
    } cases[] = {
        {0, 255, 255, 51},      // towards v x t / 255 fully
        {0, 128, 255, 152},     // half way: (127 x 255 + 128 x 51) / 255
        {1, 255, 255, 51},      // v - (255 - t)
        {1, 128, 255, 153},     // v - MulDiv255(204, 128)
        {2, 255, 255, 51},      // v x t
        {2, 128, 128, 25},      // then x amount
        {7, 128, 255, 255},     // unknown kind: unchanged
    };
    // Full coverage, 255, enters each case. For kind 1 at amount 128 the dark texel takes off 204
    // x 128 / 255 = 102 and leaves 153; for kind 2 it gives 51 x 128 / 255 = 25.6, cut to 25.
    for (const auto& c : cases) {
        TRasterParam p(true);
        p.m_texture = &texture;
        p.m_textureKind = c.kind;
        p.m_textureAmount = c.amount;
        CImageTile8 img(16, 16);
        EXPECT_TRUE(FillPolygon(p, img, Rect(0, 0, 16, 16), TPixel8{255}, 255));
        EXPECT_EQ(Ink(img, 4, 3), c.light) << c.kind << " " << c.amount;
        EXPECT_EQ(Ink(img, 5, 3), c.dark) << c.kind << " " << c.amount;
    }
    // The offset moves the texture: pixel 4 now reads texel 1.
    TRasterParam p(true);
    p.m_texture = &texture;
    p.m_textureKind = 2;
    p.m_textureX = 1;
    CImageTile8 img(16, 16);
    EXPECT_TRUE(FillPolygon(p, img, Rect(0, 0, 16, 16), TPixel8{255}, 255));
    EXPECT_EQ(Ink(img, 4, 3), 51u);
}

TEST(FillPolygonCoverage, TextureSubtractOnWideTargetsScalesBy257)
{
    CImage8 texture(1, 1);
    // The texel lacks 255 - 205 = 50 of full. Times 257 that is 12850 on the 16-bit scale, taken
    // from a full coverage of 65534, which leaves 52684.
    texture.SetPixel(0, 0, TPixel8{205});
    TRasterParam p(true);
    p.m_texture = &texture;
    p.m_textureKind = 1;
    CImageTile16 img(8, 8);
    EXPECT_TRUE(FillPolygon(p, img, TPolygonList{Rect(0, 0, 8, 8)}, TPixel16{0xFFFF}, 0xFFFF));
    EXPECT_EQ(Ink(img, 3, 3), BlendedOnce(TPixel16{0xFFFF}, 65534 - 50 * 257));
}

TEST(FillPolygonCoverage, MaxModeTwiceEqualsOnce)
{
    TRasterParam p(true);
    p.m_maxMode = true;
    const TPolygonPoints tri = {{1.3, 1.2}, {14.6, 3.7}, {6.2, 13.9}};
    CImageTile8 once(16, 16), twice(16, 16);
    EXPECT_TRUE(FillPolygon(p, once, tri, TPixel8{200}, 255));
    EXPECT_TRUE(FillPolygon(p, twice, tri, TPixel8{200}, 255));
    // Max mode keeps the larger value, so a repeat changes nothing even on partly covered edges,
    // which a plain blend would raise again.
    EXPECT_TRUE(FillPolygon(p, twice, tri, TPixel8{200}, 255));
    for (int32_t y = 0; y < 16; ++y)
        EXPECT_EQ(RowInk(twice, y, 0, 15), RowInk(once, y, 0, 15)) << y;
    EXPECT_EQ(Ink(once, 6, 5), 200u);

    // On flat 32-bit images the max write raises the alpha only.
    CImage32 flat(16, 16);
    flat.Fill(TPixel32{0x80000000});
    EXPECT_TRUE(FillPolygon(p, flat, tri, TPixel32{0xFF00FF00}, 255));
    EXPECT_EQ(flat.GetPixel(6, 5).m_v, 0xFF00FF00u);
    EXPECT_EQ(flat.GetPixel(0, 15).m_v, 0x80000000u);
}

TEST(FillPolygonCoverage, LerpAlphaWritesOnlySixtyFourBitTiles)
{
    TRasterParam p(true);
    p.m_lerpAlpha = true;
    // Both modes are set to show which one wins: the 64-bit tiles get the mixed value, and the
    // other targets get nothing, not even the max write.
    p.m_maxMode = true;
    CImageTile64 wide(16, 16);
    EXPECT_TRUE(FillPolygon(p, wide, Rect(2, 2, 10, 10), TPixel64{100, 200, 300, 0xFFFF}, 0xFFFF));
    CImage64 ref(1, 1);
    ref.Fill(TPixel64{0, 0, 0, 0});
    // The reference mixes with the same opacity the fill uses, full coverage scaled to 16 bits.
    ref.MixPixel(0, 0, TPixel64{100, 200, 300, 0xFFFF}, MulDiv255(255, 0xFFFF));
    const TPixel64 px = wide.GetPixel(5, 5);
    const TPixel64 expected = ref.GetPixel(0, 0);
    EXPECT_EQ(px.m_a, expected.m_a);
    EXPECT_EQ(px.m_r, expected.m_r);
    // Keeps the comparison from passing on two almost empty pixels.
    EXPECT_GT(px.m_a, 0xFF00);

    CImageTile8 grey(16, 16);
    // The fill returns true although nothing is written, so the result cannot be used to tell
    // whether this mode applies to a target.
    EXPECT_TRUE(FillPolygon(p, grey, Rect(2, 2, 10, 10), TPixel8{255}, 255));
    EXPECT_EQ(grey.GetContentBounds().GetArea(), 0);
    CImage32 flat(16, 16);
    flat.Fill(TPixel32{0});
    EXPECT_TRUE(FillPolygon(p, flat, Rect(2, 2, 10, 10), TPixel32{0xFFFFFFFF}, 255));
    EXPECT_TRUE(flat.IsTransparent());
}

TEST(FillPolygonCoverage, OneBitTilesSetPixelsFromHalfCoverage)
{
    CImageTile1 img(12, 16);
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img, Rect(3.25, 10.5, 7.5, 13.0), TPixel1{1}, 255));
    EXPECT_EQ(RowInk(img, 10, 2, 8), std::vector<uint32_t>(7, 0)) << "96, 127 and 63 stay below 128";
    // The left column at 192 is set and the right one at 127 is not.
    EXPECT_EQ(RowInk(img, 11, 2, 8), (std::vector<uint32_t>{0, 1, 1, 1, 1, 0, 0}));

    CImageTile1 faint(12, 16);
    // Opacity is applied before the cut: full coverage at 127 gives 127, just below 128, so not
    // even the inner pixels are set.
    EXPECT_TRUE(FillPolygon(TRasterParam(true), faint, Rect(3.25, 10.5, 7.5, 13.0), TPixel1{1}, 127));
    EXPECT_EQ(faint.GetContentBounds().GetArea(), 0);
}

TEST(FillPolygonCoverage, EvenOddIgnoresAnOddLastCrossing)
{
    // Three vertical edges (not a closed outline) at x = 2, 5 and 8.
    const TPointD a0(2, 0), a1(2, 10), b0(5, 0), b1(5, 10), c0(8, 0), c1(8, 10);
    // Goes to the fill bodies directly with a hand-made list, as FillPolygon closes its outlines
    // and would not produce an odd number of crossings here.
    TEdgeList edges;
    edges.Add(&a0, &a1);
    edges.Add(&b0, &b1);
    edges.Add(&c0, &c1);
    TRasterParam p;
    p.m_aaRows = true;
    CImageTile8 img(12, 12);
    EXPECT_TRUE(FillCoverageEvenOdd(p, img, edges, TPixel8{255}, 255, 0, 11));
    // The crossings at 2 and 5 make a pair and fill pixels 2 to 4; the one at 8 has no partner and
    // is dropped.
    EXPECT_EQ(RowInk(img, 4, 0, 9), (std::vector<uint32_t>{0, 0, 255, 255, 255, 0, 0, 0, 0, 0}));

    CImageTile8 spans(12, 12);
    EXPECT_TRUE(FillSpansEvenOdd(TRasterParam(), spans, edges, TPixel8{255}, 255, 0, 11));
    EXPECT_FALSE(spans.HasContent()) << "the span path skips odd rows";
}

TEST(FillPolygonCoverage, RowsWithoutSpansWriteNothing)
{
    // Row 127, visited above the polygon, has no span: tile row 0 stays absent.
    CImageTile32 img(256, 256);
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img, Rect(10, 128.5, 20, 140), TPixel32{0xFF000000}, 255));
    EXPECT_EQ(img.m_tiles[0], nullptr);
    // Tiles are 128 pixels a side, so two make a row and tile 2 is the first of the second row,
    // where the polygon lies.
    EXPECT_NE(img.m_tiles[2], nullptr);
}

TEST(FillPolygonCoverage, SubPixelSliverWithWholePixelSubRowsIsReadBack)
{
    // Each sub-row draws pixel 3 = trunc(2.6 + 0.5) for the span 2.6 .. 2.8,
    // right of trunc(2.8): its coverage must reach the image and leave the
    // buffer clean for the next row and the next fill.
    TRasterParam p;
    // Sub-rows without fractional ends: the case in which a narrow span is drawn to the right of
    // its own end.
    p.m_aaRows = true;
    CImage8 img(8, 8);
    img.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(p, img, TPolygonList{Rect(2.6, 1, 2.8, 4)}, TPixel8{255}, 255));
    EXPECT_EQ(Picture(img, 6, 6),
              (std::vector<std::string>{"......", "...#..", "...#..", "...#..", "......", "......"}));
    EXPECT_EQ(Ink(img, 3, 2), 255u);

    // Half of pixel 3 covered: left-over coverage there would show as 255.
    CImage8 next(8, 8);
    next.Fill(TPixel8{0});
    EXPECT_TRUE(FillPolygon(TRasterParam(true), next, TPolygonList{Rect(0, 5, 3.5, 6)}, TPixel8{255}, 255));
    EXPECT_EQ(RowInk(next, 5, 0, 7), (std::vector<uint32_t>{255, 255, 255, 127, 0, 0, 0, 0}));
}

// Fails the allocation of one size.
size_t s_failSize = 0;
// The allocator is a plain function without a context argument, so the size to refuse is passed
// through s_failSize.
void* FailOneSize(size_t size)
{
    return size == s_failSize ? nullptr : std::malloc(size);
}

TEST(FillPolygonCoverage, BufferThatCannotBeHadDrawsNothing)
{
    CImageTile8 img(776, 20);
    // The fill asks for four bytes per pixel of the row, 776 x 4 = 3104, and just that request is
    // refused. The width and this number must change together.
    s_failSize = 776 * 4;
    SetImageAllocator(FailOneSize);
    const bool filled = FillPolygon(TRasterParam(true), img, Rect(1, 1, 10, 10), TPixel8{255}, 255);
    // Passing null puts the normal allocator back. This comes before the checks, so that a failed
    // one cannot leave later fills without memory.
    SetImageAllocator(nullptr);
    EXPECT_FALSE(filled);
    EXPECT_FALSE(img.HasContent());
    // The same fill works once memory is available again, so the failed attempt left nothing
    // behind that blocks it.
    EXPECT_TRUE(FillPolygon(TRasterParam(true), img, Rect(1, 1, 10, 10), TPixel8{255}, 255));
    EXPECT_EQ(Ink(img, 5, 5), 255u);
}

} // namespace
} // namespace vask
