// test-labels: threads
#include "_manga/engine/canvas_thread.h"

#include "_manga/canvas/tablet_state.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/tile_pixels.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

bool WaitDrained(const VornelCanvasThread& thread)
{
    return WaitUntil([&] { return thread.IsDrained() && !thread.IsBusy(); });
}

// Holding Z when a stroke starts makes it erase, so the keys below wait
// until the canvas thread has begun the stroke.
bool WaitStroking(const TStrokeCanvas& c)
{
    return WaitUntil([&] { return c.Tools()->IsStroking(); });
}

// While the canvas thread draws a pointer stroke, the GUI thread keeps
// sending tablet samples (the pen is near), keys and timer ticks: the
// samples stay out of the stroke, a key held after the stroke began does
// not turn it into erasing, and nothing races.
TEST(StrokeThreadsTest, ACanvasThreadStrokeWhileTheGuiThreadSendsTabletSamplesKeysAndTicks)
{
    GetMangaEngine()->GetSettings()->m_eventThread = 1;
    {
        TStrokeCanvas c(4);
        c.Settings()->m_eventThread = 1;
        CTabletState* tablet = c.m_engine->GetTablet();
        tablet->m_connected = true;
        tablet->m_inProximity = true;
        VornelCanvasThread thread;
        thread.SetCanvas(c.m_canvas.get());
        const TPenState pen;
        CMangaEdit* edit = c.Edit();
        thread.Press(20, 20, pen, 1, kContactMouse);
        ASSERT_TRUE(WaitStroking(c));
        for (int i = 1; i <= 60; ++i) {
            thread.Move(20 + 5 * i, 20 + 3 * i, pen, 1, kContactMouse);
            TPenSample sample(300 - 3 * i, 40, 0.5);
            bool ended = false;
            edit->TabletSample(sample, ended);
            EXPECT_FALSE(ended);
            edit->KeyDown('Z');
            bool longPress = false;
            bool repaint = false;
            edit->Tick(longPress, repaint, true);
            edit->KeyUp('Z');
        }
        thread.Release(320, 200, pen, 1, kContactMouse);
        ASSERT_TRUE(WaitDrained(thread));
        EXPECT_FALSE(c.Tools()->IsStroking());
        ASSERT_TRUE(c.Undo()->CanUndo());
        EXPECT_EQ(c.LastRecord()->caption, "Brush");
        // The tablet samples drew nothing: the pixel under them is untouched.
        EXPECT_EQ(c.Layer()->m_image32.GetPixel(250, 40).m_v, 0u);
        EXPECT_NE(c.Layer()->m_image32.GetPixel(170, 110).m_v, 0u);
        EXPECT_TRUE(SameTilePixels(c.Layer()->m_image32, *c.Doc()->GetWorkingCopy32()));
    }
    GetMangaEngine()->GetSettings()->m_eventThread = 0;
}

} // namespace
} // namespace vask
