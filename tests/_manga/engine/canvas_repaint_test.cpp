// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/canvas_repaint.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/tool_state.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/image_view.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "tests/support/canvas_test_widget.h"
#include "tests/support/widget_test_main.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace vask {
namespace {

class CanvasRepaintTest : public ::testing::Test {
protected:
    CanvasRepaintTest()
    {
        m_canvas.ResetDocument(1000, 800, 600);
        m_widget.resize(600, 600);
        m_widget.show();
        QApplication::processEvents();
        m_widget.Tick();
        m_widget.ClearPainted();
        SetBrushDirty(false);
    }
    ~CanvasRepaintTest() override { SetBrushDirty(false); }

    CMangaView* View() { return m_canvas.GetView(); }

    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    CMangaCanvas m_canvas{m_engine.get()};
    VornelCanvasThread m_thread;
    CanvasTestWidget m_widget{&m_canvas, &m_thread};
};

TEST_F(CanvasRepaintTest, AnEmptyDirtyListRepaintsNothing)
{
    EXPECT_FALSE(m_canvas.RepaintDirty(&m_widget));
    EXPECT_TRUE(m_widget.GetPainted().empty());
}

TEST_F(CanvasRepaintTest, MidStrokeSmallRegionsRepaintRectangleByRectangle)
{
    SetBrushDirty(true);
    m_canvas.GetEdit()->GetTools()->SetStroking(true);
    struct Case {
        int32_t farX;
        std::vector<QRect> painted;
        // A large region is one paint of its cells, not of its bounds.
        std::vector<std::vector<QRect>> regions;
    };
    const Case cases[] = {
        {502, {QRect(0, 0, 512, 512)}, {{QRect(0, 0, 10, 10), QRect(502, 502, 10, 10)}}},
        {501,
         {QRect(0, 0, 10, 10), QRect(501, 502, 10, 10)},
         {{QRect(0, 0, 10, 10)}, {QRect(501, 502, 10, 10)}}},
    };
    for (const Case& c : cases) {
        View()->AddDirtyRect(TRect(0, 0, 10, 10));
        View()->AddDirtyRect(TRect(c.farX, 502, 10, 10));
        EXPECT_TRUE(m_canvas.RepaintDirty(&m_widget));
        EXPECT_EQ(m_widget.GetPainted(), c.painted) << c.farX;
        EXPECT_EQ(m_widget.GetPaintedRegions(), c.regions) << c.farX;
        EXPECT_EQ(View()->GetDirtyList().Count(), 0u);
        m_widget.ClearPainted();
    }
}

// Outside a stroke the first image's dirty cells repaint in one paint of
// their region: two strips along the edges (the rulers' marks) repaint
// their cells, not the whole view between them.
TEST_F(CanvasRepaintTest, OutsideAStrokeTheFirstImagesCellsRepaintAsOneRegion)
{
    SetBrushDirty(true);
    View()->AddDirtyRect(TRect(0, 0, 10, 10));
    View()->AddDirtyRect(TRect(100, 100, 10, 10));
    View()->AddDirtyRect(TRect(300, 290, 10, 20));
    // Another image's entry is not part of the repaint, but is emptied with it.
    View()->AddDirtyRect(View()->GetToolImage(), 300, 300, 10, 10);
    EXPECT_TRUE(m_canvas.RepaintDirty(&m_widget));
    EXPECT_EQ(m_widget.GetPainted(), std::vector<QRect>{QRect(0, 0, 310, 310)});
    const std::vector<std::vector<QRect>> cells = {
        {QRect(0, 0, 110, 110), QRect(300, 290, 10, 20)}};
    EXPECT_EQ(m_widget.GetPaintedRegions(), cells);
    EXPECT_FALSE(m_canvas.RepaintDirty(&m_widget));

    m_widget.ClearPainted();
    View()->AddDirtyRect(TRect(0, 0, 600, 20));
    View()->AddDirtyRect(TRect(0, 0, 35, 600));
    EXPECT_TRUE(m_canvas.RepaintDirty(&m_widget));
    ASSERT_EQ(m_widget.GetPaintedRegions().size(), 1u);
    int64_t area = 0;
    for (const QRect& r : m_widget.GetPaintedRegions()[0])
        area += static_cast<int64_t>(r.width()) * r.height();
    // The corner's 128-pixel cell whole, then the strips within the others.
    EXPECT_EQ(area, 128 * 128 + (600 - 128) * 20 + 35 * (600 - 128));
}

// A paint that does not come from RepaintDirty takes the view mutex itself
// and draws the display image.
TEST_F(CanvasRepaintTest, OtherPaintsDrawTheDisplayImage)
{
    View()->GetViewImage()->SetPixel(20, 30, TPixel32{0xFF336699u});
    const QImage shown = m_widget.grab().toImage();
    EXPECT_EQ(shown.pixel(20, 30), 0xFF336699u);
    // The mutex was released again.
    EXPECT_TRUE(View()->GetViewMutex().try_lock());
    View()->GetViewMutex().unlock();
}

TEST_F(CanvasRepaintTest, DebugShapesArePaintedOnceThenKeptAsThePreviousSet)
{
    View()->GetSegments().AddLine(0, 0, 50, 0);
    View()->GetSegments().AddEllipse(10, 10, 40, 30);
    View()->GetSegments().AddPoint(5, 5, 0xFFFF0000u);
    View()->AddDirtyRect(TRect(0, 0, 64, 64));
    m_canvas.RepaintDirty(&m_widget);
    EXPECT_EQ(m_widget.GetShapesPainted(), 5);
    EXPECT_EQ(View()->GetSegments().GetCount(), 0);
    View()->GetSegments().Restore();
    EXPECT_EQ(View()->GetSegments().GetCount(), 5);
    View()->GetSegments().Clear();
}

// Two canvases: the brush outline one of them lists is painted by it alone,
// not by the other canvas that happens to paint first.
TEST_F(CanvasRepaintTest, EachCanvasPaintsOnlyTheGuidesItListed)
{
    CMangaCanvas other(m_engine.get());
    other.ResetDocument(1000, 800, 600);
    VornelCanvasThread thread;
    CanvasTestWidget widget(&other, &thread);
    widget.resize(300, 300);
    widget.show();
    QApplication::processEvents();
    const int otherBefore = widget.GetShapesPainted();
    const int before = m_widget.GetShapesPainted();

    m_engine->GetToolState()->SetBrushTool();
    m_engine->GetBrushEnv()->GetCurrentBrush()->SetSize(20.0, true);
    View()->SetPointerInside(true);
    ASSERT_TRUE(m_canvas.UpdateIdleOutline());
    widget.repaint();
    EXPECT_EQ(widget.GetShapesPainted(), otherBefore);
    m_widget.repaint();
    // The white ellipse and the black one.
    EXPECT_EQ(m_widget.GetShapesPainted(), before + 2);
}

} // namespace
} // namespace vask
