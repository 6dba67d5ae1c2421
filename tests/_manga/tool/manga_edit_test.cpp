/*
 * Feeds tablet samples and pointer events to one editor and checks which of the two may add points
 * to a stroke. The source that starts a stroke keeps it until the stroke ends, and points from the
 * other are passed over. The remaining tests cover how samples are changed on the way in, the
 * periodic tick after a pen layer is rendered again, and the tool mode callback.
 */
#include "_manga/tool/manga_edit.h"

#include "_manga/canvas/tablet_state.h"
#include "_manga/layer/stroke_list.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// A pen in proximity over the canvas, its press already seen by the tool
// input (the pointer point itself is left to the tablet).
struct TTabletCanvas : TStrokeCanvas {
    TTabletCanvas() : TStrokeCanvas(4)
    {
        CTabletState* tablet = m_engine->GetTablet();
        tablet->m_connected = true;
        tablet->m_inProximity = true;
        Edit()->MouseDown(1, 10, 10, 1.0);
    }

    // The sample as the tools got it (document coordinates).
    TPenSample Send(double x, double y, double pressure, bool* ended = nullptr)
    {
        TPenSample sample(x, y, pressure);
        bool end = false;
        // The call rewrites the sample in place (position and pressure) and sets the flag when the
        // sample ends the stroke, so the caller gets both back.
        Edit()->TabletSample(sample, end);
        if (ended != nullptr)
            *ended = end;
        return sample;
    }
};

TEST(MangaEditTest, PointerPointsArePassedOverWhileTheTabletFeedsTheStroke)
{
    TTabletCanvas c;
    EXPECT_FALSE(c.Tools()->IsStroking());
    c.Send(100, 100, 0.5);
    EXPECT_TRUE(c.Tools()->IsStroking());
    EXPECT_EQ(c.Edit()->GetStrokeFeed(), CMangaEdit::kFeedTablet);
    EXPECT_FALSE(c.Tools()->MayRunThreaded());
    // A blur brush blocks the tablet path, but the stroke keeps its feed.
    c.m_brush.m_type = 7;
    // The block is judged from the brush as it is now, while the feed was fixed at the first
    // sample. The pointer point below is therefore still ignored, and the next tablet sample still
    // counts.
    EXPECT_TRUE(c.Edit()->IsTabletPathBlocked());
    c.Edit()->AddStrokePoint(1, 120, 100, TPenState());
    EXPECT_EQ(c.Edit()->GetStroke().GetCount(), 1);
    c.Send(110, 100, 0.5);
    EXPECT_EQ(c.Edit()->GetStroke().GetCount(), 2);
    bool ended = false;
    // Pressure zero is what lifts the pen: it ends the stroke, clears the feed and leaves a step
    // to undo.
    c.Send(110, 100, 0.0, &ended);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(c.Tools()->IsStroking());
    EXPECT_EQ(c.Edit()->GetStrokeFeed(), CMangaEdit::kFeedNone);
    EXPECT_TRUE(c.Undo()->CanUndo());
}

TEST(MangaEditTest, FirstTabletSampleHasPressureZeroWithThePressureSwitchOn)
{
    for (bool usePressure : {true, false}) {
        TTabletCanvas c;
        c.Env()->m_usePressure = usePressure;
        // With the switch off, pressure is 1.0 throughout; with it on, the first sample is forced
        // to 0 and the second keeps its 0.6.
        EXPECT_EQ(c.Send(100, 100, 0.6).m_state.m_pressure, usePressure ? 0.0 : 1.0);
        EXPECT_EQ(c.Send(110, 100, 0.6).m_state.m_pressure, usePressure ? 0.6 : 1.0);
    }
}

TEST(MangaEditTest, CloseSamplesAreAveragedBelowZoomTwo)
{
    // The limit of 3 is inclusive, so 3.0 is averaged and 3.01 is not, and at zoom 2.0 even a
    // close sample is left alone.
    struct {
        double zoom;
        double distance;
        bool averaged;
    } cases[] = {{1.5, 3.0, true}, {1.5, 3.01, false}, {2.0, 3.0, false}};
    for (const auto& k : cases) {
        TTabletCanvas c;
        c.SetZoom(k.zoom);
        c.Send(100, 100, 0.5);
        c.Send(110, 100, 0.5);
        const TPenSample third = c.Send(110 + k.distance, 100, 0.5);
        // The mean covers the last three view positions, then goes to document coordinates: (113 +
        // 110 + 100) / 3 = 107.67, and divided by 1.5 about 71.78.
        const double viewX = k.averaged ? (110 + k.distance + 110 + 100) / 3.0 : 110 + k.distance;
        EXPECT_NEAR(third.m_x, viewX / k.zoom, 1e-9) << k.zoom << " " << k.distance;
    }
}

TEST(MangaEditTest, AZeroPressureSampleBeforeAnyPointEndsNothing)
{
    TTabletCanvas c;
    bool ended = true;
    c.Send(100, 100, 0.0, &ended);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(c.Undo()->CanUndo());
    EXPECT_FALSE(c.Tools()->IsStroking());
}

TEST(MangaEditTest, MouseInputIsDroppedWhileThePenIsNear)
{
    TTabletCanvas c;
    c.Edit()->AddStrokePoint(1, 50, 50, TPenState());
    EXPECT_FALSE(c.Tools()->IsStroking());
    // A 500-pixel brush draws from pointer events.
    c.m_brush.SetSize(500.0, true);
    c.Edit()->AddStrokePoint(1, 50, 50, TPenState());
    EXPECT_TRUE(c.Tools()->IsStroking());
    EXPECT_EQ(c.Edit()->GetStrokeFeed(), CMangaEdit::kFeedPointer);
    // The stroke now belongs to the pointer, so the tablet sample comes back with its x unchanged
    // and adds no point.
    EXPECT_EQ(c.Send(60, 50, 0.5).m_x, 60.0);
    EXPECT_EQ(c.Edit()->GetStroke().GetCount(), 1);
}

TEST(MangaEditTest, AFinishedPenLayerMakesTheTickAskForLayerAndNavigatorRedraws)
{
    TStrokeCanvas c(4, 256, 256);
    int32_t index = 0;
    c.Doc()->AddPenLayer(&index, false);
    c.Doc()->SetCurrentLayer(index);
    c.Stroke({{20, 20}, {120, 80}});
    // Both start at the opposite of the value expected below, so the checks prove that the tick
    // wrote them.
    bool longPress = true;
    bool repaint = false;
    c.Layer()->RerenderPen();
    uint32_t flags = 0;
    // The new rendering may not be ready at the first tick, so it polls and gives up after 100.
    for (int i = 0; i < 100 && flags == 0; ++i)
        flags = c.Edit()->Tick(longPress, repaint, true);
    EXPECT_EQ(flags, 0x820u);
    EXPECT_TRUE(repaint);
    EXPECT_FALSE(longPress);
    EXPECT_EQ(c.Tools()->GetBlockReason(), 0);
    c.Edit()->SetToolMode(CMangaEdit::kModeSuspended);
    c.Layer()->RerenderPen();
    EXPECT_EQ(c.Edit()->Tick(longPress, repaint, true), 0u);
}

TEST(MangaEditTest, ToolModeCallbackRunsOnlyInFilterMode)
{
    TStrokeCanvas c(4);
    // Static because a lambda passed as a plain function pointer cannot capture a local. It is
    // initialised only once per process, hence the separate reset for repeated runs.
    static int calls = 0;
    calls = 0;
    c.Edit()->SetToolModeCallback([](CMangaEdit*) { ++calls; });
    c.Edit()->CallToolModeCallback();
    EXPECT_EQ(calls, 0);
    c.Edit()->SetToolMode(CMangaEdit::kModeFilter);
    c.Edit()->CallToolModeCallback();
    // The callback set before the mode change is gone: entering a mode drops it, so it has to be
    // set again afterwards.
    EXPECT_EQ(calls, 0);
    c.Edit()->SetToolModeCallback([](CMangaEdit*) { ++calls; });
    c.Edit()->CallToolModeCallback();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c.Edit()->IsFilterMode());
    EXPECT_FALSE(c.Edit()->CanDrawOnCurrentLayer());
}

} // namespace
} // namespace vask
