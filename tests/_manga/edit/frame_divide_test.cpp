/*
 * Checks how frames are divided by a line, into a grid or at a point, for vector frames on a
 * vector layer and for frame materials on a 32-bit layer. The tests open a document, add frames
 * with a recognisable width and colour, divide them through m_edit and compare the pieces pixel by
 * pixel. Vector frames take their gap from the document settings or the grid arguments, materials
 * from the tool's brush environment. Order in the list is part of the result, and a refused
 * division must leave both frames and undo serial unchanged. The last test checks what the view
 * shows afterwards.
 */
#include "_manga/edit/frame_divide.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// A 2000 x 2000 document of 600 dpi with one current layer of the given
// kind, its view, undo stack and edit context.
class FrameDivideTest : public ::testing::Test {
protected:
    // Must run before the object helpers, which reach the list through m_layer. ASSERT macros need
    // a void function, so the layer is handed over in the member and not returned.
    void Open(bool vector)
    {
        m_doc.Clear(2000, 2000);
        m_doc.SetDpi(600);
        int32_t index = 0;
        m_layer = vector ? m_doc.AddVectorLayer(&index, false) : m_doc.AddLayer32(&index, false, false);
        ASSERT_NE(nullptr, m_layer);
        m_doc.SetCurrentLayer(index);
    }

    // Inserting at -1 appends, so frames are indexed in the order they are added. Width 3 and the
    // colour are markers: the tests look for them in the new pieces to see that properties are
    // carried over.
    CVectorObject* AddRectFrame(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        CVectorObject* object = m_layer->GetVectorList().InsertNew(-1);
        object->m_doc = &m_doc;
        object->SetRectFrame(x, y, w, h, 3);
        object->m_prop.m_color = 0xFF112233u;
        return object;
    }

    CVectorObject* AddPolygonFrame(const std::vector<TPointD>& points)
    {
        CVectorObject* object = m_layer->GetVectorList().InsertNew(-1);
        object->m_doc = &m_doc;
        object->SetFrame(points, 2);
        return object;
    }

    // Removes from the front until the list is empty. Object pointers taken earlier must not be
    // used after this.
    void ClearObjects()
    {
        while (Count() > 0)
            m_layer->GetVectorList().Remove(0);
    }

    CVectorObject* Object(int32_t i) { return m_layer->GetVectorList().GetItem(i); }
    int32_t Count() { return m_layer->GetVectorList().GetCount(); }

    // The order of these members matters: each is built from ones declared above it, and
    // destruction runs in reverse, so the document outlives the view, undo stack and edit context
    // that point to it.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
    CMangaLayer* m_layer = nullptr;
};

// Compares field by field, so a failure tells which coordinate or size is off.
void ExpectFrameRect(const TRect& expected, const TRect& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.w, actual.w);
    EXPECT_EQ(expected.h, actual.h);
}

TEST_F(FrameDivideTest, VerticalCutLeavesTheDocumentGapOrWithCtrlTheOddPixel)
{
    Open(true);
    for (bool noGap : {false, true}) {
        ClearObjects();
        AddRectFrame(100, 100, 1000, 600);
        ASSERT_TRUE(DivideFramesByLine(&m_edit, 600, 50, 600, 800, noGap));
        ASSERT_EQ(2, Count());
        // 2 mm at 600 dpi: 47 pixels, half 24, odd 1.
        ExpectFrameRect(noGap ? TRect(100, 100, 500, 600) : TRect(100, 100, 476, 600), Object(0)->m_rect);
        // With the gap, the left piece ends at 600 - 24 = 576 and the right one starts at 600 + 24
        // - 1 = 623, leaving 47 pixels. Without it the odd pixel is still taken off, so the right
        // piece starts at 599 and overlaps the left by one pixel.
        ExpectFrameRect(noGap ? TRect(599, 100, 501, 600) : TRect(623, 100, 477, 600), Object(1)->m_rect);
        // An upright cut keeps the rectangle kind, 6. A slanted cut turns the pieces into polygons
        // of kind 5.
        EXPECT_EQ(6, Object(1)->GetKind());
        EXPECT_EQ(3, Object(1)->m_prop.m_width);
        EXPECT_EQ(0xFF112233u, Object(1)->m_prop.m_color);
        // The new piece becomes the current object and the only marked one of the two.
        EXPECT_EQ(1, m_layer->GetVectorList().m_current);
        EXPECT_FALSE(m_layer->GetVectorList().IsMarked(0));
        EXPECT_TRUE(m_layer->GetVectorList().IsMarked(1));
    }
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(FrameDivideTest, HorizontalCutUsesTheGapDownAndTheDirectionDoesNotMatter)
{
    Open(true);
    AddRectFrame(0, 0, 800, 1000);
    AddRectFrame(0, 0, 800, 1000);
    const int32_t before = m_undo.m_serial;
    // Two frames, one record: left to right on the first, right to left on the second.
    ASSERT_TRUE(DivideFramesByLine(&m_edit, -10, 500, 900, 500, false));
    // The serial rises once per recorded step, so both frames are undone together.
    EXPECT_EQ(before + 1, m_undo.m_serial);
    ASSERT_EQ(4, Count());
    // 6 mm: 141 pixels, half 71, odd 1.
    ExpectFrameRect(TRect(0, 0, 800, 429), Object(0)->m_rect);
    // The upper piece ends at 500 - 71 = 429 and the lower starts at 500 + 71 - 1 = 570. New
    // pieces go after both originals, which is why the lower halves are at 2 and 3.
    ExpectFrameRect(TRect(0, 570, 800, 430), Object(2)->m_rect);
    ExpectFrameRect(Object(0)->m_rect, Object(1)->m_rect);
    ExpectFrameRect(Object(2)->m_rect, Object(3)->m_rect);
    EXPECT_EQ(141, Object(2)->m_rect.y - (Object(0)->m_rect.y + Object(0)->m_rect.h));

    ClearObjects();
    AddRectFrame(0, 0, 1000, 1000);
    ASSERT_TRUE(DivideFramesByLine(&m_edit, 300, 1200, 700, -200, false));
    // Copied by value, because ClearObjects removes the objects that own these points before the
    // second cut is made.
    const std::vector<TPointD> upward0 = Object(0)->m_points;
    const std::vector<TPointD> upward1 = Object(1)->m_points;
    ClearObjects();
    AddRectFrame(0, 0, 1000, 1000);
    // The same line with its ends swapped. The pieces must come out in the same order with the
    // same points, so the drawing direction cannot decide which side the original keeps.
    ASSERT_TRUE(DivideFramesByLine(&m_edit, 700, -200, 300, 1200, false));
    EXPECT_EQ(5, Object(0)->GetKind());
    ASSERT_EQ(upward0.size(), Object(0)->m_points.size());
    for (size_t i = 0; i < upward0.size(); ++i) {
        EXPECT_NEAR(upward0[i].x, Object(0)->m_points[i].x, 1e-9);
        EXPECT_NEAR(upward0[i].y, Object(0)->m_points[i].y, 1e-9);
    }
    ASSERT_EQ(upward1.size(), Object(1)->m_points.size());
}

// The horizontal gutter between the two pieces of a slanted cut at x = 500.
double SlantGutter(const std::vector<TPointD>& left, const std::vector<TPointD>& right)
{
    double leftMax = -1e9;
    double rightMin = 1e9;
    // Looks only at points on the top edge, y = 0: the rightmost one of the left piece and the
    // leftmost one of the right piece bound the gutter there.
    for (const TPointD& p : left)
        leftMax = std::max(leftMax, p.y < 1 ? p.x : leftMax);
    for (const TPointD& p : right)
        rightMin = std::min(rightMin, p.y < 1 ? p.x : rightMin);
    return rightMin - leftMax;
}

TEST_F(FrameDivideTest, PolygonFramesGetAGutterWhateverTheirWinding)
{
    Open(true);
    const std::vector<TPointD> clockwise = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const std::vector<TPointD> counter = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    double gutters[2];
    int k = 0;
    for (const auto& points : {clockwise, counter}) {
        ClearObjects();
        AddPolygonFrame(points);
        ASSERT_TRUE(DivideFramesByLine(&m_edit, 450, -100, 550, 1100, false));
        ASSERT_EQ(2, Count());
        const std::vector<TPointD>& a = Object(0)->m_points;
        const std::vector<TPointD>& b = Object(1)->m_points;
        // Which piece comes first may depend on the winding. The left piece has corners at x = 0,
        // so a first or last point near 0 identifies it, and the gutter is then measured as a
        // positive width.
        const bool aLeft = a[0].x < 100 || a.back().x < 100;
        gutters[k++] = aLeft ? SlantGutter(a, b) : SlantGutter(b, a);
        EXPECT_EQ(2, Object(1)->m_prop.m_width);
    }
    EXPECT_GT(gutters[0], 40.0);
    // Equal gutters show that the offset goes to the proper side of the cut for both windings; a
    // reversed sign would make the pieces overlap and the value negative.
    EXPECT_NEAR(gutters[0], gutters[1], 1e-9);
}

// Each refused call has its own reason. In the corner case the line x + y = 250 passes about 35
// pixels from the corner (100, 100), less than half of the 141-pixel gutter, so one gutter edge
// misses the frame.
TEST_F(FrameDivideTest, NothingChangesWithoutAFullCrossing)
{
    Open(true);
    AddRectFrame(100, 100, 1000, 600);
    const int32_t before = m_undo.m_serial;
    EXPECT_FALSE(DivideFramesByLine(&m_edit, 600, 50, 600, 300, false)); // ends inside
    EXPECT_FALSE(DivideFramesByLine(&m_edit, 600, 50, 600, 50, false));  // zero length
    // Across the top-left corner: the line crosses two edges but one side of
    // its 141-pixel gutter runs past the corner.
    EXPECT_FALSE(DivideFramesByLine(&m_edit, 50, 200, 250, 0, false));
    m_edit.SetBusy(true);
    EXPECT_FALSE(DivideFramesByLine(&m_edit, 600, 50, 600, 800, false));
    m_edit.SetBusy(false);
    EXPECT_EQ(1, Count());
    EXPECT_EQ(before, m_undo.m_serial);
    ExpectFrameRect(TRect(100, 100, 1000, 600), Object(0)->m_rect);
}

TEST_F(FrameDivideTest, FullListRefusesTheWholeDivision)
{
    Open(true);
    AddRectFrame(100, 100, 1000, 600);
    // The fillers lie outside the document and away from the cut, so they only bring the list to
    // 1024 objects and are never divided themselves.
    while (Count() < 1024)
        AddRectFrame(5000, 5000, 10, 10);
    const int32_t before = m_undo.m_serial;
    EXPECT_FALSE(DivideFramesByLine(&m_edit, 600, 50, 600, 800, false));
    EXPECT_FALSE(DivideFrameGrid(&m_edit, 150, 150, 2, 2, 1, 1, true));
    // The original frame must keep its full size: the refusal has to come before the frame is
    // shortened, or half of it would be lost.
    ExpectFrameRect(TRect(100, 100, 1000, 600), Object(0)->m_rect);
    EXPECT_EQ(before, m_undo.m_serial);
}

TEST_F(FrameDivideTest, GridCellsComeBeforeTheFrameInReverseOrder)
{
    Open(true);
    AddRectFrame(5000, 5000, 10, 10);
    AddRectFrame(0, 0, 1000, 1000);
    int32_t index = -1;
    // The second frame added is found at index 1. The right edge is exclusive: a frame from 0 with
    // width 1000 ends at x = 999, so x = 1000 misses and resets the index to -1.
    EXPECT_TRUE(FindRectFrameAt(&m_edit, 0, 0, index));
    EXPECT_EQ(1, index);
    EXPECT_FALSE(FindRectFrameAt(&m_edit, 1000, 5, index));
    EXPECT_EQ(-1, index);

    // 1 mm gaps at 600 dpi: 23 pixels, cells of (1000 - 23) / 2 = 488.
    ASSERT_TRUE(DivideFrameGrid(&m_edit, 0, 0, 2, 2, 1, 1, false));
    ASSERT_EQ(5, Count());
    // The second column and row start at 488 + 23 = 511. The division drops a remainder, so the
    // cells end at 999 and one pixel of the old frame stays uncovered.
    ExpectFrameRect(TRect(511, 511, 488, 488), Object(1)->m_rect);
    ExpectFrameRect(TRect(0, 511, 488, 488), Object(2)->m_rect);
    ExpectFrameRect(TRect(511, 0, 488, 488), Object(3)->m_rect);
    ExpectFrameRect(TRect(0, 0, 488, 488), Object(4)->m_rect);
    EXPECT_EQ(3, Object(1)->m_prop.m_width);
    EXPECT_EQ(0xFF112233u, Object(2)->m_prop.m_color);
    // The first inserted cell, at the index where the divided frame was, becomes current. The
    // unrelated frame at index 0 does not move.
    EXPECT_EQ(1, m_layer->GetVectorList().m_current);

    const int32_t before = m_undo.m_serial;
    EXPECT_FALSE(DivideFrameGrid(&m_edit, 1500, 1500, 2, 2, 1, 1, false)); // no frame there
    EXPECT_FALSE(DivideFrameGrid(&m_edit, 0, 0, 0, 2, 1, 1, false));
    EXPECT_FALSE(DivideFrameGrid(&m_edit, 0, 0, 600, 1, 1, 1, true)); // cells of no height
    EXPECT_EQ(before, m_undo.m_serial);
}

TEST_F(FrameDivideTest, SplitKeepsHalfTheGapOnEachSide)
{
    Open(true);
    m_env.m_settings.m_frameUnit = 1;
    m_env.m_settings.m_frameGapX = 9;
    AddRectFrame(100, 100, 400, 300);
    ASSERT_TRUE(SplitRectFrameAt(&m_edit, 300, 200, false));
    ASSERT_EQ(2, Count());
    // hX = 4; the odd pixel comes off the frame.
    ExpectFrameRect(TRect(304, 100, 196, 300), Object(0)->m_rect);
    ExpectFrameRect(TRect(100, 100, 195, 300), Object(1)->m_rect);
    // By the same sum the left part would end at 105 - 4 - 1 = 100, where the frame begins, and so
    // have no width.
    EXPECT_FALSE(SplitRectFrameAt(&m_edit, 105, 200, false)); // the left part would be too thin
}

// ---- frame materials ----

TEST_F(FrameDivideTest, MaterialCutUsesTheToolGaps)
{
    Open(false);
    TMaterialParam param;
    // Takes two corners, unlike the vector helper, which takes a position and a size.
    param.SetFrameRect(100, 100, 1100, 700, 5);
    param.m_frameColor = TPixel32{0xFF00FF00u};
    CMaterialList& list = m_layer->GetMaterials();
    list.Add(param, true, false);
    // Vertical: the tool gap across, 4 pixels.
    ASSERT_TRUE(DivideFramesByLine(&m_edit, 600, 50, 600, 800, false));
    ASSERT_EQ(2, list.GetCount());
    // Half of the 4-pixel gap goes to each side of x = 600. Material edges are doubles and there
    // is no odd-pixel correction here.
    EXPECT_EQ(598.0, list.GetItem(0)->m_param.m_x1);
    EXPECT_EQ(602.0, list.GetItem(1)->m_param.m_x0);
    EXPECT_EQ(1100.0, list.GetItem(1)->m_param.m_x1);
    EXPECT_EQ(5, list.GetItem(1)->m_param.m_frameWidth);
    EXPECT_EQ(0xFF00FF00u, list.GetItem(1)->m_param.m_frameColor.m_v);
    EXPECT_EQ(1, list.m_current);

    // A slanted cut makes polygons with a gutter along the edges.
    list.Clear();
    list.Add(param, true, false);
    ASSERT_TRUE(DivideFramesByLine(&m_edit, 500, 0, 700, 800, false));
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(CMaterialItem::TYPE_FRAME_POLYGON, list.GetItem(0)->m_type);
    EXPECT_EQ(CMaterialItem::TYPE_FRAME_POLYGON, list.GetItem(1)->m_type);
    // The line enters the frame's top edge at x = 525 and leaves the bottom edge at x = 675, so
    // both pieces have four corners.
    EXPECT_EQ(4u, list.GetItem(0)->m_param.m_polygon.size());
    EXPECT_EQ(4u, list.GetItem(1)->m_param.m_polygon.size());
}

TEST_F(FrameDivideTest, MaterialGridDividesTheCurrentRectangle)
{
    Open(false);
    m_env.m_brushEnv.m_divideGapX = 10;
    m_env.m_brushEnv.m_divideGapY = 1;
    m_env.m_brushEnv.m_divideUnitY = 1; // 1 mm: 23 pixels
    TMaterialParam param;
    param.SetFrameRect(0, 0, 1000, 1000, 2);
    CMaterialList& list = m_layer->GetMaterials();
    list.Add(param, true, false);
    // The gap arguments are 0, yet the cells below are 10 and 23 pixels apart: for materials the
    // tool's gaps set above are used.
    ASSERT_TRUE(DivideFrameGrid(&m_edit, 0, 0, 2, 3, 0, 0, true));
    ASSERT_EQ(6, list.GetCount());
    // cellW = (1000 - 20) / 3 = 326, cellH = (1000 - 23) / 2 = 488; the item keeps cell (0, 0).
    const CMaterialItem* last = list.GetItem(5);
    EXPECT_EQ(0.0, last->m_param.m_x0);
    EXPECT_EQ(326.0, last->m_param.m_x1);
    EXPECT_EQ(488.0, last->m_param.m_y1);
    const CMaterialItem* first = list.GetItem(0);
    // The first item is the last cell, column 2 and row 1: x = 2 x (326 + 10) = 672 and y = 488 +
    // 23 = 511.
    EXPECT_EQ(672.0, first->m_param.m_x0);
    EXPECT_EQ(511.0, first->m_param.m_y0);
    EXPECT_EQ(2, first->m_param.m_frameWidth);

    list.Clear();
    TMaterialParam polygon;
    polygon.SetFramePolygon({{0, 0}, {100, 0}, {50, 80}}, 1);
    list.Add(polygon, false, false);
    // Only rectangles can be divided into a grid, so a current polygon is refused.
    EXPECT_FALSE(DivideFrameGrid(&m_edit, 0, 0, 2, 2, 0, 0, true));
}

// After a line or grid division the view, presenting what the division
// invalidated, shows every piece's border: the old outer sides and the two
// new sides along the gutter (4 pixels, 218 to 222). The frame keeps clear
// of the rulers over the view's edges.
TEST(FrameDivideView, ShowsEveryMaterialBorderAfterADivision)
{
    for (const bool grid : {false, true}) {
        TStrokeCanvas c(4);
        TMaterialParam param;
        param.SetFrameRect(60, 60, 380, 280, 4);
        param.m_frameColor = TPixel32{0xFF00FF00u};
        c.Layer()->GetMaterials().Add(param, true, true);
        c.View()->UpdateAll();
        const auto shown = [&c](int32_t x, int32_t y) { return c.View()->GetDisplayImage()->GetPixel(x, y).m_v; };
        // Baseline before the cut: x = 61 is on the old left side and x = 216 is still inside the
        // frame, so green at 216 later can only come from the division.
        ASSERT_EQ(0xFF00FF00u, shown(61, 150));
        ASSERT_NE(0xFF00FF00u, shown(216, 150));
        if (grid)
            ASSERT_TRUE(DivideFrameGrid(c.Edit(), 0, 0, 1, 2, 0, 0, true));
        else
            ASSERT_TRUE(DivideFramesByLine(c.Edit(), 220, 0, 220, 300, false));
        // Update, not UpdateAll, so that only invalidated areas are presented. A division that
        // forgot to invalidate a new side would leave old pixels here and fail.
        c.View()->Update();
        for (const int32_t x : {61, 216, 223, 378})
            EXPECT_EQ(0xFF00FF00u, shown(x, 150)) << "grid " << grid << " x " << x;
        // x = 220 is in the middle of the gutter and x = 140 inside the left piece; neither may
        // show the border colour.
        EXPECT_NE(0xFF00FF00u, shown(220, 150)) << "grid " << grid;
        EXPECT_NE(0xFF00FF00u, shown(140, 150)) << "grid " << grid;
    }
}

} // namespace
} // namespace vask
