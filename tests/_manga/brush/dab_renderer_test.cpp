/*
 * Checks the renderers that stamp one dab, and the code that gathers the area of a whole dab list.
 * A fixture binds an engine to a small layer of one depth, the function GetDabRenderer returns for
 * a brush type draws a single dab, and the test then reads the coverage and edge images of the
 * stroke buffer, not the layer itself. The area tests need no drawing: they compare
 * AddDabsToRegion with squares worked out by hand or added by a plain loop.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// An engine drawing on a 64 x 64 layer of one kind, with a one-sample stroke.
struct TRenderFixture {
    // The engine is given the addresses of the brush, the buffer and one pair of the images below,
    // so a fixture has to stay where it was built and must not be copied.
    CBrushEngine engine;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile8 layer8{64, 64};
    CImageTile8 copy8{64, 64};
    CImageTile1 layer1{64, 64};
    CImageTile1 copy1{64, 64};
    CImageTile16 layer16{64, 64};
    CImageTile16 copy16{64, 64};

    // Kinds other than kTarget8 and kTarget1 bind the 16-bit pair. The buffer is sized to the
    // layer before the engine gets it.
    explicit TRenderFixture(int32_t kind)
    {
        buffer.Resize(64, 64);
        stroke.SetBrush(&brush);
        stroke.AddSample(TPenSample(20.0, 20.0, 1.0));
        if (kind == kTarget8)
            engine.SetTarget8(nullptr, &layer8, &copy8, nullptr, &buffer, &brush);
        else if (kind == kTarget1)
            engine.SetTarget1(nullptr, &layer1, &copy1, nullptr, &buffer, &brush);
        else
            engine.SetTarget16(nullptr, &layer16, &copy16, nullptr, &buffer, &brush);
    }

    // The dab is set up with the fixture's own stroke and colour, so it should not outlive the
    // fixture. Pressure and opacity stay as Init leaves them unless a test changes them.
    TDab MakeDab(double x, double y, double radius)
    {
        TDab dab;
        dab.Init(&stroke, &color);
        dab.m_x = x;
        dab.m_y = y;
        dab.m_radius = radius;
        return dab;
    }

    // Starts the result at 0, so a renderer that returns without touching it counts as having
    // drawn nothing. The dab is passed by reference because its m_rect grows with what was drawn,
    // which the tests read afterwards.
    uint8_t Render(int32_t type, TDab& dab)
    {
        brush.SetType(type);
        uint8_t drawn = 0;
        GetDabRenderer(type)(&engine, &dab, &drawn);
        return drawn;
    }
};

// The area of a dab list as every dab adds its own square, one by one.
void AddSquaresOneByOne(const std::vector<TDab>& dabs, CDirtyRegion& region, TRect& rect)
{
    region.Clear();
    rect.Clear();
    for (const TDab& dab : dabs) {
        // The cast drops the fraction toward zero: x -0.5 becomes 0, and radius 4.99 gives a grow
        // of 6, so the square starts at -6 and is 2 x 6 + 1 = 13 wide. Flooring would start it at
        // -7.
        TRect square(static_cast<int32_t>(dab.m_x), static_cast<int32_t>(dab.m_y), 1, 1);
        const int32_t grow = static_cast<int32_t>(dab.m_radius) + 2;
        square.Inflate(grow, grow);
        region.AddRect(square);
        rect.Include(square);
    }
}

// Walks the grid of the wanted region, so both regions must be built with the same size and cell
// size.
void ExpectSameCells(const CDirtyRegion& got, const CDirtyRegion& want)
{
    for (int32_t row = 0; row < want.GetRows(); ++row) {
        for (int32_t col = 0; col < want.GetCols(); ++col) {
            EXPECT_EQ(got.GetCell(col, row)->m_marked, want.GetCell(col, row)->m_marked) << col << " " << row;
            EXPECT_EQ(got.GetCell(col, row)->m_rect, want.GetCell(col, row)->m_rect) << col << " " << row;
        }
    }
    EXPECT_EQ(got.GetDirtyRectList(), want.GetDirtyRectList());
}

TEST(DabRendererTest, DabsAreaIsTheSquareOfEveryDab)
{
    TRenderFixture f(kTarget16);
    // Truncated centres and radii, grown by 2: (5, 15, 11, 11) and (-6, 124, 13, 13).
    const std::vector<TDab> dabs = {f.MakeDab(10.7, 20.2, 3.9), f.MakeDab(-0.5, 130.9, 4.99)};
    CDirtyRegion region(300, 200, 128);
    // Starts non-empty on purpose: the expected top of 15 holds only if AddDabsToRegion discards
    // the old contents, as (1, 1, 1, 1) would pull it up to 1.
    TRect rect(1, 1, 1, 1);
    AddDabsToRegion(dabs, region, rect);
    EXPECT_EQ(rect, TRect(-6, 15, 22, 122));
    // The second square spans y 124 to 137 and is split at the cell edge 128: 4 rows go to cell
    // (0, 0), 9 to cell (0, 1). Its part left of x 0 is clipped away.
    EXPECT_EQ(region.GetCell(0, 0)->m_rect, TRect(0, 15, 16, 113));
    EXPECT_EQ(region.GetCell(0, 1)->m_rect, TRect(0, 128, 7, 9));
    EXPECT_FALSE(region.GetCell(1, 0)->m_marked);
}

// Runs of nearby dabs, small and large, inside the image, across cell edges
// and over the image's edges (its last cells are partial), match the dabs added one by one.
TEST(DabRendererTest, DabsAreaMatchesTheSquaresAddedOneByOne)
{
    TRenderFixture f(kTarget16);
    // A fixed seed makes a failing run number repeatable.
    SRand(5);
    for (int run = 0; run < 40; ++run) {
        std::vector<TDab> dabs;
        double x = RandUnit() * 1100 - 50;
        double y = RandUnit() * 800 - 50;
        // Every fourth run may use radii larger than a 128-pixel cell, so that single squares span
        // several cells; the other runs stay well below one.
        const double radius = run % 4 == 0 ? RandUnit() * 150 : RandUnit() * 12;
        for (int i = 0; i < 300; ++i) {
            x += RandUnit() * 6 - 3;
            y += RandUnit() * 6 - 3;
            dabs.push_back(f.MakeDab(x, y, radius * (0.5 + RandUnit())));
        }
        CDirtyRegion region(1000, 700, 128);
        CDirtyRegion reference(1000, 700, 128);
        TRect rect;
        TRect referenceRect;
        AddDabsToRegion(dabs, region, rect);
        AddSquaresOneByOne(dabs, reference, referenceRect);
        EXPECT_EQ(rect, referenceRect) << run;
        ExpectSameCells(region, reference);
    }
}

TEST(DabRendererTest, TableFallsBackToThePen)
{
    // Codes outside the table, below and above, must give a usable function instead of an invalid
    // read.
    EXPECT_EQ(GetDabRenderer(-1), RenderDabPen);
    EXPECT_EQ(GetDabRenderer(21), RenderDabPen);
    EXPECT_EQ(GetDabRenderer(kBrushPen), RenderDabPen);
    EXPECT_EQ(GetDabRenderer(kBrushDot), RenderDabDot);
    EXPECT_EQ(GetDabRenderer(kBrushProgram), RenderDabProgram);
    EXPECT_EQ(GetDabRenderer(kBrushLiquify), RenderDabLiquify);
    EXPECT_EQ(GetDabRenderer(kBrushUnified), RenderDabUnified);
}

TEST(DabRendererTest, IncludeCircleTruncatesTowardZero)
{
    TDab dab;
    dab.IncludeCircle(10.5, 3.25, 2.0);
    // The top is 3.25 - 2 - 2 = -0.75, which truncates to 0 where flooring gives -1. The expected
    // sizes include a margin of 2 around the radius.
    EXPECT_EQ(dab.m_rect, TRect(6, 0, 8, 8));
    dab.IncludePoints({{1.7, 2.2}, {5.9, 3.0}}, 10, 0);
    // The second call extends the rectangle: left 6 and top 0 stay from the circle, while the
    // right edge moves from 14 to 18.
    EXPECT_EQ(dab.m_rect, TRect(6, 0, 12, 8));
}

TEST(DabRendererTest, PenPaintsMaximumCoverageByDepth)
{
    TRenderFixture f(kTarget8);
    TDab dab = f.MakeDab(20.0, 20.0, 4.0);
    dab.m_pressureOpacity = 0.5;
    ASSERT_EQ(f.Render(kBrushPen, dab), 1);
    // 0.5 x 255 = 127.5 is cut to 127. The second dab alone would give about 51.
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(20, 20).m_v, 127);
    dab.m_pressureOpacity = 0.2; // a weaker dab never lowers coverage
    f.Render(kBrushPen, dab);
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(20, 20).m_v, 127);
    EXPECT_EQ(dab.m_rect, TRect(14, 14, 12, 12));

    TRenderFixture grey(kTarget16);
    TDab greyDab = grey.MakeDab(20.0, 20.0, 4.0);
    ASSERT_EQ(grey.Render(kBrushPen, greyDab), 1);
    // On a 16-bit layer the pen writes the first 16-bit coverage image and leaves the 8-bit one
    // untouched.
    EXPECT_EQ(grey.buffer.m_coverage16[0].GetPixel(20, 20).m_v, 0xFFFF);
    EXPECT_EQ(grey.buffer.m_coverage8.GetPixel(20, 20).m_v, 0);
}

TEST(DabRendererTest, EraseWritesSixteenBitCoverageOnEveryDepth)
{
    // Unlike the pen, the eraser does not pick its coverage image by the depth of the layer.
    for (const int32_t kind : {kTarget1, kTarget8}) {
        TRenderFixture f(kind);
        TDab dab = f.MakeDab(20.0, 20.0, 4.0);
        ASSERT_EQ(f.Render(kBrushErase, dab), 1);
        EXPECT_EQ(f.buffer.m_coverage16[0].GetPixel(20, 20).m_v, 0xFFFF) << kind;
    }
}

TEST(DabRendererTest, DotOfSizeZeroWritesOneWeightedPixel)
{
    TRenderFixture f(kTarget8);
    f.brush.SetType(kBrushDot);
    f.brush.m_params.m_dotSize = 0;
    TDab dab = f.MakeDab(10.25, 20.5, 0.5);
    dab.m_copyCount = 2; // symmetry copies do not snap
    ASSERT_EQ(f.Render(kBrushDot, dab), 1);
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(10, 20).m_v, 32); // 0.25 x 0.5 x 256
    // The neighbours stay empty: the fractions of the centre weaken the one pixel but are not
    // shared out around it.
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(11, 20).m_v, 0);
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(9, 20).m_v, 0);
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(10, 21).m_v, 0);

    TRenderFixture grey(kTarget16);
    TDab greyDab = grey.MakeDab(10.25, 20.5, 0.5);
    EXPECT_EQ(grey.Render(kBrushDot, greyDab), 0);
}

TEST(DabRendererTest, DotCoversSizePlusOnePixelsAndSnapsWithoutCopies)
{
    TRenderFixture f(kTarget8);
    f.brush.SetType(kBrushDot);
    f.brush.m_params.m_dotSize = 2;
    TDab dab = f.MakeDab(10.0, 10.0, 0.5);
    ASSERT_EQ(f.Render(kBrushDot, dab), 1);
    // Snapped centre 10 + 1/34: left 9.0294..., fx = trunc(0.0294 x 17) / 17 = 0.
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(9, 9).m_v, 255);
    // Size 2 spans the three pixels 9 to 11. With fx at 0 the last one gets no weight, so two are
    // full and pixel 11 stays 0.
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(10, 10).m_v, 255);
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(11, 11).m_v, 0);
}

TEST(DabRendererTest, EdgeInnerDiscFollowsTheWidth)
{
    TRenderFixture f(kTarget8);
    f.brush.SetType(kBrushEdge2);
    // A width of 10 is more than the radius of 6, so no inner disc remains, yet the outer disc is
    // painted and the dab counts as drawn.
    f.brush.m_params.m_value[0] = 10;
    TDab dab = f.MakeDab(20.0, 20.0, 6.0);
    ASSERT_EQ(f.Render(kBrushEdge2, dab), 1);
    EXPECT_EQ(f.buffer.m_edgeOuter8.GetPixel(20, 20).m_v, 255);
    EXPECT_EQ(f.buffer.m_edgeInner8.GetPixel(20, 20).m_v, 0);

    TRenderFixture edge(kTarget8);
    edge.brush.SetType(kBrushEdge);
    edge.brush.m_params.m_value[0] = 50;
    TDab edgeDab = edge.MakeDab(20.0, 20.0, 10.0);
    ASSERT_EQ(edge.Render(kBrushEdge, edgeDab), 1);
    EXPECT_EQ(edge.buffer.m_edgeInner8.GetPixel(20, 20).m_v, 255);
    // x 28 is 8 pixels from the centre: within the outer radius of 10 but beyond the inner disc.
    EXPECT_EQ(edge.buffer.m_edgeInner8.GetPixel(28, 20).m_v, 0);
    EXPECT_EQ(edge.buffer.m_edgeOuter8.GetPixel(28, 20).m_v, 255);
}

TEST(DabRendererTest, ProgramWithoutScriptDrawsNothing)
{
    TRenderFixture f(kTarget8);
    f.brush.SetType(kBrushProgram);
    TDab dab = f.MakeDab(20.0, 20.0, 4.0);
    EXPECT_EQ(f.Render(kBrushProgram, dab), 0);
    // The empty rectangle matters as much as the 0: no area is reported for a dab that drew
    // nothing.
    EXPECT_TRUE(dab.m_rect.IsEmpty());
}

TEST(DabRendererTest, StrokeColourValuesByDepth)
{
    // The 1, 8 and 16-bit values count ink, so black is the highest value and white is 0. The
    // 64-bit ones keep real channels, so white has red 65535. Opacity is truncated: 0.5 x 255
    // gives 127.
    TStrokeColor color;
    color.m_fore = 0xFF000000u;
    color.m_back = 0xFFFFFFFFu;
    color.m_opacity = 0.5;
    EXPECT_EQ(color.GetFore1(), 1);
    EXPECT_EQ(color.GetBack1(), 0);
    EXPECT_EQ(color.GetFore8(), 255);
    EXPECT_EQ(color.GetBack8(), 0);
    EXPECT_EQ(color.GetFore16(), 65535);
    EXPECT_EQ(color.GetFore64().m_a, 65535);
    EXPECT_EQ(color.GetBack64().m_r, 65535);
    EXPECT_EQ(color.GetOpacity8(), 127);
    EXPECT_EQ(color.GetOpacity16(), 32767);
}

} // namespace
} // namespace vask
