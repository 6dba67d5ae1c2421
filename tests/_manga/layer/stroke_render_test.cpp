/*
 * The tests record pen strokes in a list and redraw them step by step into two images, the layer's
 * own and the working copy from canvas.B(). RenderPen or RerenderPen opens a render, and
 * RenderStep, RenderNextStroke, RenderPenStep or the RenderAll helper then carries it on until it
 * reports the finish. In area mode the list tracks 128-pixel cells: m_pending holds those still to
 * draw and m_changed those the latest step drew. In stroke mode m_next counts through the strokes
 * instead. Steps taken outside an open render must leave the images alone.
 */
#include "_manga/layer/stroke_list.h"

#include "_manga/brush/brush_env.h"
#include "_manga/core/maths.h"
#include "tests/support/byte_hash.h"
#include "tests/support/pen_layer.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kPenBlack = 0xFF000000u;

// The rectangles are compared as a vector, so their order counts as well as their content.
std::vector<TRect> ChangedCells(const CStrokeList& list)
{
    std::vector<TRect> cells;
    list.m_changed.GetRects(cells);
    return cells;
}

TEST(StrokeRender, AnEmptyListFinishesInItsFirstStep)
{
    TPenCanvas canvas;
    CStrokeList& list = canvas.Strokes();
    EXPECT_FALSE(list.IsRendering());
    // Opening a render sets the frame and the rendering state even with nothing to draw; only the
    // following step closes it.
    canvas.m_layer.RenderPen();
    EXPECT_TRUE(list.IsRendering());
    EXPECT_EQ(list.m_frame, TRect(0, 0, 1024, 768));
    EXPECT_EQ(canvas.RenderAll(), 1);
    EXPECT_FALSE(list.IsRendering());
    EXPECT_TRUE(list.m_changed.IsEmpty());
    EXPECT_GE(list.GetRenderTime(), 0);
}

TEST(StrokeRender, AreaModeRedrawsTheCellsAStrokeLeftAndEntered)
{
    TPenCanvas canvas;
    CStrokeList& list = canvas.Strokes();
    AddPenStroke(list, {{20, 20}, {60, 20}});
    AddPenStroke(list, {{60, 60}, {300, 60}});
    canvas.m_layer.RenderPen();
    // The first render has to finish before the move, or its own cells would mix with those the
    // move queues.
    canvas.RenderAll();
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(20, 20).m_v, kPenBlack);
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(300, 60).m_v, kPenBlack);
    EXPECT_EQ(canvas.B().GetPixel(60, 20).m_v, kPenBlack);

    // The stroke goes from x 20..60 to 320..360, which is from the cell at 0 to the cell at 256
    // (320 / 128 = 2). The cell at 128 stays out of the changed list, although the second stroke
    // crosses it.
    list.MoveStroke(0, 300, 0);
    canvas.m_layer.RenderPen();
    EXPECT_EQ(canvas.RenderAll(), 1);
    EXPECT_EQ(ChangedCells(list), std::vector<TRect>({TRect(0, 0, 128, 128), TRect(256, 0, 128, 128)}));
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(20, 20).m_v, 0u);
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(320, 20).m_v, kPenBlack);
    EXPECT_EQ(canvas.B().GetPixel(320, 20).m_v, kPenBlack);
    // The other stroke is drawn again in both cells.
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(60, 60).m_v, kPenBlack);
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(300, 60).m_v, kPenBlack);
    EXPECT_EQ(canvas.B().GetPixel(60, 60).m_v, kPenBlack);
}

TEST(StrokeRender, StrokesAreaIsTheUnionOfEveryStrokesArea)
{
    TPenCanvas canvas;
    CStrokeList& list = canvas.Strokes();
    AddPenStroke(list, {{20, 20}, {130, 20}, {300, 300}}, 8.0);
    AddPenStroke(list, {{1000, 700}}, 30.0);
    list.Prepare();
    // Recorded but not prepared: the area the engine reported counts, wherever its bounds lie.
    CDirtyRegion reported(1024, 768, 128);
    reported.AddRect(TRect(600, 100, 10, 10));
    AddPenStroke(list, {{5, 5}});
    // The area and the bounds are made to disagree on purpose. The bounds lie in the cell at 0,
    // which the first stroke already covers, while the area lies in the column at 512 (600 / 128 =
    // 4), so using the bounds would lose a cell.
    list.m_items.back().m_area = reported;
    list.m_items.back().m_bounds = TRect(0, 0, 10, 10);
    CDirtyRegion expected(1024, 768, 128);
    for (const TStrokeRecord& record : list.m_items)
        expected.AddRegion(record.m_area);
    const CDirtyRegion area = list.GetStrokesArea(1024, 768);
    std::vector<TRect> got;
    std::vector<TRect> want;
    EXPECT_EQ(area.GetDirtyRectList(), expected.GetDirtyRectList());
    area.GetRects(got);
    expected.GetRects(want);
    EXPECT_EQ(got, want);
    // The first stroke crosses five cells, in columns and rows (0,0), (1,0), (1,1), (2,1) and
    // (2,2). The dot at (1000, 700) adds (7,5) and the reported area adds (4,0), which makes
    // seven.
    EXPECT_EQ(got.size(), 7u);
}

TEST(StrokeRender, ABudgetSpentByTheLastBatchFinishesNextStep)
{
    TPenCanvas canvas;
    CStrokeList& list = canvas.Strokes();
    AddPenStroke(list, {{20, 20}});
    canvas.m_layer.RenderPen();
    // Starts as true so that the check below proves the step wrote false.
    bool finished = true;
    // A budget of 0 still draws one batch, which empties m_pending, but the step returns before it
    // can close the render. The next call finds nothing left to draw and reports the finish.
    list.RenderStep(canvas.m_layer.m_image32, canvas.B(), finished, 0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(list.IsRendering());
    EXPECT_TRUE(list.m_pending.IsEmpty());
    EXPECT_EQ(ChangedCells(list).size(), 1u);
    list.RenderStep(canvas.m_layer.m_image32, canvas.B(), finished, 0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(list.IsRendering());
    EXPECT_TRUE(list.m_changed.IsEmpty());

    // Between renders a step does nothing; moved strokes stay queued.
    list.MoveStroke(0, 200, 0);
    // The flag is still true from the finished render, so this also shows that an idle step resets
    // it.
    list.RenderStep(canvas.m_layer.m_image32, canvas.B(), finished, 1000);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(list.m_pending.IsEmpty());
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(220, 20).m_v, 0u);
}

TEST(StrokeRender, TargetsOfAnotherSizeReceiveNothing)
{
    TPenCanvas canvas;
    CStrokeList& list = canvas.Strokes();
    AddPenStroke(list, {{20, 20}});
    canvas.m_layer.RenderPen();
    // Neither size is the layer's 1024 x 768, yet the dot at (20, 20) would fit in both. Their
    // staying blank therefore comes from the size mismatch and not from clipping.
    CImageTile32 small(100, 100);
    CImageTile32 other(2000, 100);
    bool finished = false;
    list.RenderStep(small, other, finished, 1000);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(small.HasContent());
    EXPECT_FALSE(other.HasContent());
    // The list's own image is drawn all the same, and the render still counts as finished.
    EXPECT_EQ(list.m_image.GetPixel(20, 20).m_v, kPenBlack);
}

TEST(StrokeRender, LayerStepsUpdateTheCachesOfTheChangedCells)
{
    TPenCanvas canvas;
    TRect rect(1, 2, 3, 4);
    bool done = true;
    // With no render open, the step clears the flag but leaves the caller's rectangle as it was.
    canvas.m_layer.RenderPenStep(canvas.B(), 100, rect, done);
    EXPECT_FALSE(done);
    EXPECT_EQ(rect, TRect(1, 2, 3, 4));

    AddPenStroke(canvas.Strokes(), {{130, 20}, {140, 20}}, 8.0);
    // Queues the whole layer, not just the stroke's cells, which is why the step below reports the
    // full 1024 x 768 as changed.
    canvas.m_layer.RerenderPen();
    EXPECT_EQ(canvas.Strokes().m_pending.GetCellBounds(), TRect(0, 0, 1024, 768));
    canvas.m_layer.RenderPenStep(canvas.B(), 1000, rect, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(rect, TRect(0, 0, 1024, 768));
    EXPECT_TRUE(canvas.Strokes().m_changed.IsEmpty());
    EXPECT_EQ(canvas.m_layer.m_image32.GetPixel(130, 20).m_v, kPenBlack);
    // Level 1 has half the size, so the pixel at (130, 20) is found at (65, 10).
    EXPECT_EQ(canvas.m_layer.GetLevels32().GetLevel<CImageTile32>(1)->GetPixel(65, 10).m_v, kPenBlack);
    // The 8-pixel stroke starts near x 126, just left of the tile border at 128, so two tiles hold
    // content.
    EXPECT_EQ(canvas.m_layer.m_tileBounds, TRect(0, 0, 256, 128));
}

TEST(StrokeRender, StrokeModeRedrawsEveryStrokeInOrder)
{
    TPenCanvas canvas(512, 512, false);
    CStrokeList& list = canvas.Strokes();
    AddPenStroke(list, {{20, 20}});
    AddPenStroke(list, {{5000, 5000}}); // outside the layer: completes at once
    list.Prepare();
    // Stale pixels in both images show that opening a render in stroke mode clears them first.
    canvas.m_layer.m_image32.SetPixel(300, 300, TPixel32{kPenBlack});
    canvas.B().SetPixel(300, 300, TPixel32{kPenBlack});
    canvas.m_layer.RenderPen();
    EXPECT_FALSE(canvas.m_layer.m_image32.HasContent());
    EXPECT_FALSE(canvas.B().HasContent());
    bool finished = true;
    list.RenderNextStroke(canvas.m_layer.m_image32, canvas.B(), finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(list.m_next, 1);
    // The stroke outside the layer still uses up one call and moves m_next on.
    list.RenderNextStroke(canvas.m_layer.m_image32, canvas.B(), finished);
    EXPECT_EQ(list.m_next, 2);
    // The finish is reported by the call that finds no stroke left, so two strokes take three
    // calls.
    list.RenderNextStroke(canvas.m_layer.m_image32, canvas.B(), finished);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(list.IsRendering());
    list.RenderNextStroke(canvas.m_layer.m_image32, canvas.B(), finished);
    EXPECT_FALSE(finished); // no render in progress: nothing
}

TEST(StrokeRender, BrushImagesAreLoadedOncePerImageKey)
{
    TPenCanvas canvas(512, 512, false);
    CStrokeList& list = canvas.Strokes();
    AddPenStroke(list, {{20, 20}}, 4.0, u"a.png");
    AddPenStroke(list, {{30, 20}}, 4.0, u"a.png");
    AddPenStroke(list, {{40, 20}}, 4.0, u"b.png");
    list.Prepare();
    canvas.m_layer.RenderPen();
    canvas.RenderAll();
    TBrushImages& images = canvas.m_env.m_brushEnv.GetBrushImages();
    // The first of a key loads, the next attaches the cached images.
    EXPECT_EQ(list.m_items[1].m_brush.m_unified.m_blocks[0].GetImageCache(), &images.m_tips[0]);
    EXPECT_EQ(list.m_items[2].m_brush.m_unified.m_blocks[0].GetImageCache(), nullptr);
    // The list remembers the key of the last stroke it drew, here that of b.png.
    EXPECT_EQ(list.m_imageKey, list.m_items[2].m_brush.GetResourceKey());
}

// Scattering unified strokes draw their dabs at half their size, here past
// the square of the radius: each cell takes every dab whose tip image meets it
// (pixels recorded once).
TEST(StrokeRender, ScatteredUnifiedStrokesKeepTheirPixels)
{
    TPenCanvas canvas(600, 400);
    CStrokeList& list = canvas.Strokes();
    // The fixed seed makes the positions repeatable. An extra random draw in the loop, or x and y
    // drawn in the other order, would change the final hash.
    SRand(3);
    for (int i = 0; i < 12; ++i) {
        CBrushInfo brush;
        brush.SetType(kBrushUnified);
        brush.SetSize(8.0 + 6.0 * i, true);
        brush.m_unified.m_blocks[0].m_scatterEnabled = 1;
        brush.m_unified.m_blocks[0].m_scatterSizePer = 400.0;
        CPenStroke stroke;
        stroke.SetBrush(&brush);
        const double x = 20 + RandUnit() * 500;
        const double y = 20 + RandUnit() * 300;
        for (int j = 0; j < 6; ++j)
            stroke.GetSamples().push_back(TPenSample(x + j * 19.0, y + j * 11.0, 0.4 + 0.1 * j));
        CBrushEngine engine;
        engine.SetDrawType(kBrushUnified);
        list.AddStroke(stroke, engine, TStrokeColor(brush));
    }
    canvas.m_layer.RerenderPen();
    canvas.RenderAll(100000);
    uint64_t hash = kByteHashStart;
    for (int32_t y = 0; y < 400; ++y)
        for (int32_t x = 0; x < 600; ++x)
            hash = AddToHash(hash, canvas.m_layer.m_image32.GetPixel(x, y).m_v);
    // Checked apart from the hash, so that a blank render can be told from one with different
    // pixels.
    EXPECT_TRUE(canvas.m_layer.m_image32.HasContent());
    EXPECT_EQ(hash, 0x6ea66658cc154aa0ull);
}

} // namespace
} // namespace vask
