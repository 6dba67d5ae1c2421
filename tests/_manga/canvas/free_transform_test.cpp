// test-labels: threads
#include "_manga/canvas/free_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "_manga/core/parallel.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/progress_clock.h"

namespace vask {
namespace {

// Turns a pixel into a number so that all pixel types compare exactly. The type must be plain data
// of at most 8 bytes, or the copy would run past bits; the zero start keeps unused bytes equal for
// smaller pixels.
template <class TPixel>
uint64_t Bits(TPixel p)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof p);
    return bits;
}

// The first parameter carries no data. It only selects the overload for the tile's pixel type.
TPixel1 Value(TPixel1, uint32_t r) { return TPixel1{static_cast<uint8_t>(r & 1)}; }
TPixel8 Value(TPixel8, uint32_t r) { return TPixel8{static_cast<uint8_t>(r)}; }
TPixel16 Value(TPixel16, uint32_t r) { return TPixel16{static_cast<uint16_t>(r)}; }
// Pixels are either fully empty or opaque. FillNoise passes values below 2^29, so the tested bits
// take 32 values and about one pixel in 32 is empty.
TPixel32 Value(TPixel32, uint32_t r) { return TPixel32{(r >> 24) == 0 ? 0u : r | 0xFF000000u}; }
TPixel64 Value(TPixel64, uint32_t r)
{
    return TPixel64{static_cast<uint16_t>(r * 7), static_cast<uint16_t>(r * 13), 7, 0xFFFF};
}

template <class TTile>
void FillNoise(TTile& image)
{
    // The fixed start value gives the same picture on every run, and unsigned overflow wraps by
    // definition. The shift by 3 drops the lowest bits, which repeat quickly: bit 0 just
    // alternates, which would turn the 1-bit image into plain stripes.
    uint32_t r = 12345u;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            r = r * 1664525u + 1013904223u;
            image.SetPixel(x, y, Value(typename TTile::TPixel(), r >> 3));
        }
    }
}

template <class TTile>
bool SameImage(const TTile& a, const TTile& b)
{
    // Equal sizes are settled first, so the loops below stay in range for both images.
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            if (Bits(a.GetPixel(x, y)) != Bits(b.GetPixel(x, y)))
                return false;
    return true;
}

// Restores the multi-thread settings a test changes.
struct TThreadSettings {
    // The current values are read when the object is created, so it must be declared before a test
    // changes them. The destructor puts them back even when a failed ASSERT leaves the test early.
    bool m_multi = IsMultiThread();
    int m_count = GetThreadCount();
    ~TThreadSettings()
    {
        SetMultiThread(m_multi);
        SetThreadCount(m_count);
    }
};

void MakeSession(CTransformSession& session)
{
    // An uneven quadrilateral with fractional corners. The last one, at x = -30, lies left of the
    // destination, so clipping is covered too.
    const TPointD corners[4] = {TPointD(20.5, 10.25), TPointD(290.0, 40.0), TPointD(250.75, 280.0),
                                TPointD(-30.0, 200.0)};
    for (int32_t i = 0; i < 4; ++i)
        session.m_corners[i] = corners[i];
    // The size comes before the points, since GetMeshPoint addresses the grid it sets up.
    session.SetMeshSize(3, 3);
    // The middle row is pushed 17.5 to the right and the middle column 9 up, so the cells are not
    // rectangles: point (1, 1) lands at (157.5, 101).
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            *session.GetMeshPoint(c, r) = TPointD(c * 140.0 + (r == 1 ? 17.5 : 0.0), r * 110.0 - (c == 1 ? 9.0 : 0.0));
}

enum TKernel { FREE, CORNER, MESH };

template <class TTile>
void RunKernel(TKernel kernel, TTile& dst, const TTile& src, const CTransformSession& session,
               TProgressFunc progress)
{
    TTransformParam params;
    params.m_interpolation = INTERPOLATION_BILINEAR;
    // The free transform ignores the session. It gets a turn, unequal scales, a negative one and a
    // flip in a single call.
    if (kernel == FREE)
        ApplyFreeTransform(params, dst, src, 150.25, 140.5, 0.52, 1.3, -0.8, true, false, progress);
    else if (kernel == CORNER)
        ApplyCornerTransform(params, dst, src, session, progress);
    else
        ApplyMeshTransform(params, dst, src, session, 8, progress);
}

template <class TTile>
class FreeTransformKernelsTest : public ::testing::Test {};

using TTileTypes = ::testing::Types<CImageTile64, CImageTile32, CImageTile16, CImageTile8, CImageTile1>;
// Runs the whole test below once for each of the five pixel formats.
TYPED_TEST_SUITE(FreeTransformKernelsTest, TTileTypes);

TYPED_TEST(FreeTransformKernelsTest, ParallelEqualsSerialAtEveryThreadCount)
{
    TThreadSettings keep;
    TypeParam src(280, 230);
    FillNoise(src);
    CTransformSession session(nullptr);
    MakeSession(session);
    for (bool perspective : {false, true}) {
        session.SetPerspective(perspective);
        for (TKernel kernel : {FREE, CORNER, MESH}) {
            // The single-threaded result is the reference, made anew for each kernel and
            // perspective setting. Every parallel run draws into a fresh destination and must
            // match it bit for bit, so work split among threads may not change rounding or the
            // order in which overlapping cells land.
            SetMultiThread(false);
            TypeParam serial(300, 290);
            RunKernel(kernel, serial, src, session, nullptr);
            for (int threads : {1, 2, 8}) {
                SetMultiThread(true);
                SetThreadCount(threads);
                TypeParam parallel(300, 290);
                RunKernel(kernel, parallel, src, session, nullptr);
                EXPECT_TRUE(SameImage(serial, parallel)) << "kernel " << kernel << " threads " << threads
                                                         << " perspective " << perspective;
            }
        }
    }
}

TEST(FreeTransformTest, IdentityAboutShiftedCentreMovesTheLayer)
{
    const TQuadPoints cell = MakeFreeTransformCell(40, 30, 20.0 + 7.0, 15.0 - 3.0, 0.0, 1.0, 1.0, false, false);
    // Each row is x, y, u, v, clockwise from the top left. The centre (27, 12) less half the size
    // (20, 15) gives (7, -3), while u and v run over the source from 0 to 40 and 0 to 30.
    const double expected[4][4] = {{7, -3, 0, 0}, {47, -3, 40, 0}, {47, 27, 40, 30}, {7, 27, 0, 30}};
    ASSERT_EQ(cell.GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(cell.m_points[i].m_x, expected[i][0]);
        EXPECT_DOUBLE_EQ(cell.m_points[i].m_y, expected[i][1]);
        EXPECT_EQ(cell.m_points[i].m_u, expected[i][2]);
        EXPECT_EQ(cell.m_points[i].m_v, expected[i][3]);
    }
    TThreadSettings keep;
    CImageTile32 src(40, 30);
    FillNoise(src);
    for (bool multi : {false, true}) {
        SetMultiThread(multi);
        CImageTile32 dst(300, 200);
        // The centre (150, 140) puts the layer's top left at (130, 125). Its rows 125 to 154 cross
        // the tile edge at 128, so the copy is checked on both sides of it.
        ApplyFreeTransform(TTransformParam(), dst, src, 20.0 + 130.0, 15.0 + 125.0, 0.0, 1.0, 1.0, false, false,
                           nullptr);
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(dst.GetPixel(x + 130, y + 125).m_v, src.GetPixel(x, y).m_v) << x << "," << y;
    }
}

TEST(FreeTransformTest, FlipAndNegativeScaleMirror)
{
    const TQuadPoints flipped = MakeFreeTransformCell(40, 30, 0.0, 0.0, 0.0, 1.0, 1.0, true, false);
    const TQuadPoints negative = MakeFreeTransformCell(40, 30, 0.0, 0.0, 0.0, -1.0, 1.0, false, false);
    // A flip leaves the corner at -20 and swaps its source column to 40; a negative scale moves
    // the corner to 20 and keeps source column 0. Both show the same mirrored picture.
    EXPECT_EQ(flipped.m_points[0].m_x, -20.0);
    EXPECT_EQ(flipped.m_points[0].m_u, 40.0);
    EXPECT_EQ(negative.m_points[0].m_x, 20.0);
    EXPECT_EQ(negative.m_points[0].m_u, 0.0);
    // A quarter turn carries the top edge down the right of the centre.
    const TQuadPoints turned = MakeFreeTransformCell(40, 30, 0.0, 0.0, M_PI / 2, 1.0, 1.0, false, false);
    // The turn sends (x, y) to (-y, x): the top left (-20, -15) goes to (15, -20) and the top
    // right (20, -15) to (15, 20).
    EXPECT_NEAR(turned.m_points[0].m_x, 15.0, 1e-9);
    EXPECT_NEAR(turned.m_points[0].m_y, -20.0, 1e-9);
    EXPECT_NEAR(turned.m_points[1].m_x, 15.0, 1e-9);
    EXPECT_NEAR(turned.m_points[1].m_y, 20.0, 1e-9);
}

TEST(CornerGridTest, CellCountFollowsSourceSize)
{
    const struct {
        int32_t w, h, count;
    } cases[] = {{640, 480, 10}, {640, 640, 10}, {704, 100, 11}, {2000, 700, 31}, {10, 10000, 156}};
    // The count is the longer side divided by 64, cut to a whole number: 2000 / 64 = 31.25 gives
    // 31, and 10 x 10000 gives 156.
    for (const auto& c : cases) {
        const TCornerGrid grid = MakeCommitCornerGrid(c.w, c.h, true);
        EXPECT_EQ(grid.m_grid.m_count, c.count) << c.w << "x" << c.h;
        EXPECT_EQ(grid.m_perspectiveGrid.m_levels, 6);
        EXPECT_TRUE(grid.m_perspective);
    }
}

TEST(CornerGridTest, PerspectiveCellsOrBilinearFallback)
{
    TQuadPoints convex;
    convex.Add(0, 0, 0, 0);
    convex.Add(100, 10, 100, 0);
    convex.Add(90, 90, 100, 100);
    convex.Add(5, 100, 0, 100);
    TQuadPoints bowTie;
    bowTie.Add(0, 0, 0, 0);
    bowTie.Add(100, 100, 100, 0);
    bowTie.Add(100, 0, 100, 100);
    bowTie.Add(0, 100, 0, 100);
    const struct {
        const TQuadPoints* quad;
        bool perspective;
        size_t cells;
    } cases[] = {{&convex, true, 4096}, {&convex, false, 100}, {&bowTie, true, 100}, {&bowTie, false, 100}};
    // Six perspective levels split each cell in four, so 4^6 = 4096 cells. The plain grid for 640
    // x 480 is 10 x 10 = 100. The bow tie's sides cross, so it gets the plain grid even when
    // perspective is asked for.
    for (const auto& c : cases) {
        std::vector<TQuadPoints> cells;
        MakeCommitCornerGrid(640, 480, c.perspective).Divide(*c.quad, cells);
        EXPECT_EQ(cells.size(), c.cells);
    }
}

TEST(FreeTransformTest, IdentityMeshReproducesSource)
{
    TThreadSettings keep;
    CImageTile8 src(200, 150);
    FillNoise(src);
    CTransformSession session(nullptr);
    session.SetMeshSize(5, 4);
    // Five by four points 50 apart span exactly 200 x 150, the source size, so every mesh point
    // lies on its own source position and the output must equal the input.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c)
            *session.GetMeshPoint(c, r) = TPointD(c * 50.0, r * 50.0);
    for (bool multi : {false, true}) {
        SetMultiThread(multi);
        CImageTile8 dst(200, 150);
        ApplyMeshTransform(TTransformParam(), dst, src, session, 4, nullptr);
        EXPECT_TRUE(SameImage(src, dst)) << multi;
    }
}

// CountProgress has no state of its own, so the count lives in a global that the test clears
// before use.
int g_progressCalls = 0;
bool CountProgress(TProgressInfo)
{
    ++g_progressCalls;
    return true;
}

TEST(FreeTransformTest, ProgressOnlyInParallelAndNoTileOutsideTheCells)
{
    TThreadSettings keep;
    const CEveryProgressReportDue due;
    CImageTile32 src(100, 100);
    FillNoise(src);
    SetMultiThread(false);
    g_progressCalls = 0;
    CImageTile32 serial(1024, 1024);
    ApplyFreeTransform(TTransformParam(), serial, src, 300.0, 300.0, 0.3, 1.0, 1.0, false, false, CountProgress);
    // Without multi-threading the callback is not called at all. The count is therefore still 0
    // when the parallel run starts.
    EXPECT_EQ(g_progressCalls, 0);

    SetMultiThread(true);
    CImageTile32 parallel(1024, 1024);
    ApplyFreeTransform(TTransformParam(), parallel, src, 300.0, 300.0, 0.3, 1.0, 1.0, false, false, CountProgress);
    EXPECT_GT(g_progressCalls, 0);
    // The rotated 100 x 100 square about (300, 300) stays within 229 .. 371.
    for (int32_t ty = 0; ty < parallel.m_tilesY; ++ty)
        for (int32_t tx = 0; tx < parallel.m_tilesX; ++tx) {
            // Tiles are 128 pixels wide, so 229 / 128 = 1 and 371 / 128 = 2 give the touched range
            // on both axes. Every other tile must stay null, which shows that no storage is made
            // for tiles that no cell reaches.
            const bool inside = tx >= 1 && tx <= 2 && ty >= 1 && ty <= 2;
            EXPECT_EQ(parallel.m_tiles[tx + ty * parallel.m_tilesX] != nullptr, inside) << tx << "," << ty;
        }
}

} // namespace
} // namespace vask
