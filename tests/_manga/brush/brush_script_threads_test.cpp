// test-labels: threads
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "tests/support/script_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vask {

// A canvas thread draws program strokes while a thumbnail thread reads the
// parameters of another script: each thread keeps its own current engine and
// script values (draw mode, dab interval), and only the stroke counter and
// the random generator are shared.
TEST(BrushScriptThreadsTest, ScriptsRunOnTwoThreadsAtOnce)
{
    // The folder and both scripts are in place before the threads start, and both threads are
    // joined before the folder goes out of scope.
    CScriptFolder folder;
    // The mode is set by the top level, when the script is loaded, and not by "main".
    ASSERT_TRUE(folder.Write(u"draw.bs", "n = 0 bs_setmode(2)\n"
                                         "function main(x, y, p) n = n + 1 bs_pixel_set(x, y, 0, 0, 0, 255)\n"
                                         "  bs_polygon(x, y) bs_ellipse(x, y, 5, 5, 0, 0, 0, 0, math.random(255)) end\n"
                                         "function param1() return 'size', 1, 50, n end"));
    // The limits are returned in reverse (90, 10) and come back as 10 and 90. The value #t is 200,
    // the length of the table, and is not cut to the limits.
    ASSERT_TRUE(folder.Write(u"thumb.bs", "local t = {} for i = 1, 200 do t[i] = i end\n"
                                          "bs_setmode(3) bs_setinterval(0.5) bs_debug_log(bs_rand())\n"
                                          "function param3() return 'spread', 90, 10, #t end"));
    const int kRounds = 40;
    // Tests that ran earlier in the process may have raised the counter, so only the difference is
    // checked at the end.
    const int32_t strokesBefore = GetProgramStrokeCount();

    std::thread canvas([&] {
        CBrushInfo brush;
        brush.SetTypeProgram();
        brush.m_params.m_scriptFile = u"draw.bs";
        CStrokeBuffer buffer;
        buffer.Resize(128, 128);
        CImageTile8 layer(128, 128);
        CImageTile8 copy(128, 128);
        CBrushEngine engine;
        engine.SetTarget8(nullptr, &layer, &copy, nullptr, &buffer, &brush);
        engine.SetDrawType(kBrushProgram);
        TStrokeColor color(brush);
        for (int i = 0; i < kRounds; ++i) {
            CPenStroke stroke;
            stroke.SetBrush(&brush);
            for (int s = 0; s < 3; ++s)
                stroke.AddSample(TPenSample(10.0 + 20.0 * s, 40.0, 1.0));
            TRect rect;
            CDirtyRegion region(128, 128, 128);
            engine.DrawStroke(stroke, color, rect, region);
            // The engine stays current on this thread after a stroke, while the other thread sees
            // none after each of its calls.
            EXPECT_EQ(GetCurrentBrushEngine(), &engine);
            EXPECT_EQ(engine.GetScriptState().m_error, "");
            EXPECT_EQ(engine.GetScriptSlot(0).m_loaded, 1);
            // The other script sets mode 3 and interval 0.5 at the same time. Neither may show up
            // here.
            EXPECT_EQ(GetScriptMode(), 2);
            EXPECT_EQ(GetScriptInterval(), 0.0);
        }
        EXPECT_GT(layer.GetPixel(10, 40).m_v, 200);
    });
    std::thread thumbnails([&] {
        CBrushInfo brush;
        brush.SetTypeProgram();
        brush.m_params.m_scriptFile = u"thumb.bs";
        CPenStroke stroke;
        stroke.SetBrush(&brush);
        CBrushEngine engine;
        for (int i = 0; i < kRounds; ++i) {
            WString name;
            int32_t minimum = 0, maximum = 0, value = 0;
            // A failed ASSERT_TRUE returns from the lambda and so ends only this thread's work.
            // The join below still completes.
            ASSERT_TRUE(engine.CallParam(stroke, 2, name, minimum, maximum, value));
            EXPECT_EQ(name, u"spread");
            EXPECT_EQ(minimum, 10);
            EXPECT_EQ(maximum, 90);
            EXPECT_EQ(value, 200);
            EXPECT_EQ(GetCurrentBrushEngine(), nullptr);
        }
    });
    canvas.join();
    thumbnails.join();
    // Reading parameters does not count as a stroke, so the 40 rounds of the canvas thread add
    // exactly 40. The counter is read after both joins, when neither thread can change it.
    EXPECT_EQ(GetProgramStrokeCount() - strokesBefore, kRounds);
}

} // namespace vask
