/*
 * Drives whole strokes through a canvas fixture and checks what they leave behind: the reason a
 * layer refuses the brush, the processed samples, the colour and erase settings, the thumbnail and
 * smaller levels, and the undo record. A plain stroke goes through the fixture's Stroke; a test
 * that must look between the events sends the press, moves and release itself, with one stroke
 * finished or cancelled before the next begins. Brush, tool and environment settings are changed
 * on the fixture before the press that should pick them up. The dirty switch, the image allocator
 * and the noise table live outside the canvas, so the tests that set the first two set them back
 * afterwards.
 */
#include "_manga/tool/manga_tools.h"

#include "_manga/brush/pen_stroke.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/image.h"
#include "_manga/image/image_block_pool.h"
#include "_manga/image/noise_table.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/undo/undo_record.h"
#include "_manga/undo/undo_tiles.h"
#include "tests/support/hand_clock.h"
#include "tests/support/mapped_bytes.h"
#include "tests/support/script_clock.h"
#include "tests/support/script_folder.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace vask {
namespace {

// The second point, (60, 50), is also the pixel that StrokeUnderAddressSpaceLimit reads back, so
// the line must keep passing through it. The line ends away from its start, which makes it an open
// stroke.
const std::vector<TPointD> kLine = {{40, 40}, {60, 50}, {90, 70}, {130, 90}};

// ---- the block reason ----

TEST(BrushStrokeTest, OneBitLayersRefuseTheWetAndMixingTypes)
{
    // The fixture's number is the layer kind: 1 for 1 bit, 2 for 8 bit, 3 for 16 bit, 4 for 32 bit
    // and 5 for 64 bit.
    TStrokeCanvas c(1);
    for (int32_t type = 0; type <= 20; ++type) {
        c.m_brush.m_type = type;
        // Types 2, 7 to 9, 12, 14 and 15 give reason 4 and the other types up to 20 give 0. The
        // same canvas serves all of them, so the answer must follow the brush's present type
        // without a new press.
        const bool refused = type == 2 || (type >= 7 && type <= 9) || type == 12 || type == 14 || type == 15;
        EXPECT_EQ(c.Tools()->GetBlockReason(), refused ? 4 : 0) << type;
    }
}

TEST(BrushStrokeTest, LayerMasksTakeOnlyPenAirEraseEdgeAndUnified)
{
    TStrokeCanvas c(4);
    c.Doc()->EnsureCurrentLayerMask();
    for (int32_t type = 0; type <= 20; ++type) {
        c.m_brush.m_type = type;
        // The layer itself is 32 bit, so a refusal here comes from its mask being the target. Type
        // 10, for instance, passes on the 1 bit layer above but gives 4 here.
        const bool taken = type == 0 || type == 1 || type == 3 || type == 5 || type == 6 || type == 19;
        EXPECT_EQ(c.Tools()->GetBlockReason(), taken ? 0 : 4) << type;
    }
    // Only the brush tool asks the depth; the eraser takes any brush.
    c.m_brush.m_type = 7;
    // Type 7 has just been refused in the loop, so the 0 can only come from the change of tool.
    c.ToolState()->SetEraserTool();
    EXPECT_EQ(c.Tools()->GetBlockReason(), 0);
}

TEST(BrushStrokeTest, HiddenLockedAndRenderingLayersComeFirst)
{
    TStrokeCanvas c(4);
    c.Layer()->SetLocked(true);
    EXPECT_EQ(c.Tools()->GetBlockReason(), 2);
    // The lock stays on, so getting 1 instead of 2 shows that a hidden layer outranks a locked one
    // when both hold.
    c.Layer()->SetVisible(false);
    EXPECT_EQ(c.Tools()->GetBlockReason(), 1);
    int32_t index = 0;
    // A new layer takes over as current, which leaves the hidden and locked one behind; otherwise
    // reason 1 would mask the rendering reason 3.
    c.Doc()->AddPenLayer(&index, false);
    c.Doc()->SetCurrentLayer(index);
    c.Layer()->RerenderPen();
    EXPECT_EQ(c.Tools()->GetBlockReason(), 3);
    // A blocked stroke must leave no history. The check covers the layer calls above as well: they
    // go straight to the document, and none of them may add an undo step.
    c.Stroke(kLine);
    EXPECT_FALSE(c.Undo()->CanUndo());
}

// ---- the samples ----

TEST(BrushStrokeTest, FirstSamplePressureRules)
{
    // The soft first touch scales the pressure by 0.35, so 0.8 becomes 0.28. The both-zero setting
    // wins over it: the last case has both switched on and expects 0, not 0.28.
    struct {
        bool bothZero, touch;
        double expected;
    } cases[] = {{false, false, 0.8}, {true, false, 0.0}, {false, true, 0.8 * 0.35}, {true, true, 0.0}};
    for (const auto& k : cases) {
        TStrokeCanvas c(4);
        c.Env()->m_brushBothZero = k.bothZero;
        c.Env()->m_firstPressureSoft = k.touch;
        c.Edit()->MouseDown(1, 50, 50, 0.8);
        // The count is asserted and not just expected because the next line indexes the first
        // sample.
        ASSERT_EQ(c.Tools()->GetProcessedSamples().size(), 1u);
        EXPECT_DOUBLE_EQ(c.Tools()->GetProcessedSamples()[0].m_state.m_pressure, k.expected);
        c.Edit()->MouseUp(1, 50, 50, 0.8);
    }
}

TEST(BrushStrokeTest, TheReleaseDrainsTheSmoothingWindow)
{
    // A release at full pressure keeps 1.0 to the end, while one at 0.7 tapers to 0. With the
    // both-zero setting even a full-pressure release ends at 0.
    struct {
        double endPressure;
        bool bothZero;
        double drained;
    } cases[] = {{1.0, false, 1.0}, {0.7, false, 0.0}, {1.0, true, 0.0}};
    for (const auto& k : cases) {
        TStrokeCanvas c(4);
        c.Env()->m_brushBothZero = k.bothZero;
        CMangaEdit* edit = c.Edit();
        edit->MouseDown(1, 40, 40, k.endPressure);
        edit->MouseMove(1, 80, 60, k.endPressure);
        edit->MouseMove(1, 120, 80, k.endPressure);
        // The count is taken before the release, because the release adds samples and then clears
        // the running stroke.
        const size_t before = c.Tools()->GetProcessedSamples().size();
        const uint32_t window = c.Edit()->GetStroke().m_windowSize;
        EXPECT_EQ(window, 2u);
        edit->MouseUp(1, 120, 80, k.endPressure);
        // The finished stroke is read from the view, since the edit's own stroke is already empty
        // after the release, as the last check of the loop confirms.
        const CPenStroke& last = c.View()->GetLastStroke();
        // The release adds the window plus three samples, so with the window of 2 checked above
        // the stroke grows by five. A change to the smoothing window or to the closing samples
        // shows up here.
        ASSERT_EQ(static_cast<size_t>(last.GetCount()), before + window + 3);
        EXPECT_EQ(last.GetSample(last.GetCount() - 1).m_state.m_pressure, k.drained);
        EXPECT_FALSE(c.Tools()->IsStroking());
        EXPECT_EQ(c.Edit()->GetStroke().GetCount(), 0);
    }
}

TEST(BrushStrokeTest, AClickAndAClosedStrokeDrainNothing)
{
    TStrokeCanvas c(4);
    c.Stroke({{70, 70}});
    EXPECT_EQ(c.View()->GetLastStroke().GetCount(), 1);
    EXPECT_TRUE(c.Undo()->CanUndo());
    // The last point equals the first, which closes the stroke, and the count stays at the three
    // points given. An open stroke would gain the extra samples seen in the previous test.
    c.Stroke({{70, 70}, {90, 90}, {70, 70}});
    EXPECT_EQ(c.View()->GetLastStroke().GetCount(), 3);
}

TEST(BrushStrokeTest, ARightButtonPointErasesAndButtonThreeIsIgnored)
{
    TStrokeCanvas c(4);
    // The points go straight to AddStrokePoint with no press event before them, so the pressed
    // state is set by hand.
    c.Edit()->GetToolInput()->SetMouseDown(true);
    c.Edit()->AddStrokePoint(3, 50, 50, TPenState());
    EXPECT_FALSE(c.Tools()->IsStroking());
    c.Edit()->AddStrokePoint(2, 50, 50, TPenState());
    ASSERT_TRUE(c.Tools()->IsStroking());
    // A point from button 2 carries an altitude of -1, and the engine is in erase mode for the
    // stroke it starts.
    EXPECT_EQ(c.Tools()->GetLastSample().m_state.m_altitude, -1.0);
    EXPECT_TRUE(c.Edit()->GetBrushEngine().IsEraseMode());
    // The flag starts as the opposite of the expected result, so a cancel that never wrote to it
    // would fail the check. The other cancel tests do the same.
    bool committed = true;
    c.Edit()->CancelPress(committed);
    EXPECT_FALSE(committed);
}

// ---- the brush's stroke settings ----

TEST(BrushStrokeTest, ATransparentColourSourceErasesAndTurnsMixingTypesIntoTheEraser)
{
    // A transparent source makes the pen erase while it stays a pen, but a blur brush is drawn as
    // the eraser type. With a gradient source the blur keeps its own type, so it is the
    // transparency that causes the switch.
    struct {
        int32_t type, drawMode;
        bool erase;
        int32_t drawType;
    } cases[] = {{kBrushPen, kColorFore, false, kBrushPen}, {kBrushPen, kColorTrans, true, kBrushPen},
                 {kBrushBlur, kColorTrans, true, kBrushErase}, {kBrushBlur, kColorGrad, false, kBrushBlur}};
    for (const auto& k : cases) {
        TStrokeCanvas c(4);
        c.m_brush.m_type = k.type;
        // The colour source is read from block 0 of the unified settings even though none of these
        // brushes is of the unified type.
        c.m_brush.m_unified.m_blocks[0].SetStrokeColor(k.drawMode);
        c.Edit()->MouseDown(1, 50, 50, 1.0);
        EXPECT_EQ(c.Edit()->GetBrushEngine().IsEraseMode(), k.erase) << k.type << " " << k.drawMode;
        EXPECT_EQ(c.Edit()->GetBrushEngine().GetDrawType(), k.drawType) << k.type << " " << k.drawMode;
        EXPECT_EQ(c.Tools()->GetStrokeColor().m_erase, k.erase ? 1 : 0);
        c.Edit()->MouseUp(1, 50, 50, 1.0);
    }
}

TEST(BrushStrokeTest, AntiAliasingOverrideAndOwnColourApplyToNonUnifiedBrushes)
{
    // For an ordinary brush, override 0 follows the environment, 1 forces anti-aliasing on and 2
    // forces it off, and colour mode 2 takes the brush's own colour. The last case sets override 2
    // and mode 2 on a unified brush and expects both to be ignored.
    struct {
        bool unified, envAA;
        int32_t aaOverride, colorMode;
        uint8_t antiAlias;
        uint32_t fore;
    } cases[] = {
        {false, true, 0, 0, 1, 0xFF102030u},  {false, true, 2, 0, 0, 0xFF102030u},
        {false, false, 1, 0, 1, 0xFF102030u}, {false, false, 0, 2, 0, 0xFFA0B0C0u},
        {false, true, 0, 1, 1, 0xFF102030u},  {true, true, 2, 2, 1, 0xFF102030u},
    };
    for (const auto& k : cases) {
        TStrokeCanvas c(4);
        if (k.unified)
            c.m_brush.m_type = kBrushUnified;
        c.Env()->SetForeColor(0xFF102030u);
        c.Env()->m_brushAA = k.envAA;
        TUnifiedTip& block = c.m_brush.m_unified.m_blocks[0];
        block.m_aa = k.aaOverride;
        block.SetStrokeColor(k.colorMode);
        // The stored colour has a zero top byte, while the stroke is expected to use 0xFFA0B0C0,
        // so the alpha is filled in when the colour is taken over.
        block.m_strokeColorSpec = 0x00A0B0C0u;
        c.Edit()->MouseDown(1, 50, 50, 1.0);
        EXPECT_EQ(c.Tools()->GetStrokeColor().m_antiAlias, k.antiAlias) << k.aaOverride;
        EXPECT_EQ(c.Tools()->GetStrokeColor().m_fore, k.fore) << k.colorMode;
        c.Edit()->MouseUp(1, 50, 50, 1.0);
    }
}

TEST(BrushStrokeTest, TheEngineTakesTheBrushFactorsBeforeDrawing)
{
    TStrokeCanvas c(4);
    c.m_brush.m_engineFactor1 = 0.25;
    c.m_brush.m_engineFactor2 = 3.5;
    c.Stroke(kLine);
    EXPECT_EQ(c.Edit()->GetBrushEngine().GetBrushFactor1(), 0.25);
    EXPECT_EQ(c.Edit()->GetBrushEngine().GetBrushFactor2(), 3.5);
}

// Reads 64 noise values along a slanted line, from (0, 0) to (441, 189), as a fingerprint of the
// table. Two equal fingerprints are taken to mean that the noise was not refreshed between them.
std::vector<uint8_t> NoiseSample()
{
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < 64; ++i)
        bytes.push_back(GetNoise(i * 7, i * 3));
    return bytes;
}

TEST(BrushStrokeTest, TheNoiseSwitchRefreshesTheNoiseAfterBrushAndEraserStrokes)
{
    struct {
        bool eraser;
        uint8_t noise;
        bool refreshed;
    } cases[] = {{false, 0, false}, {false, 1, true}, {true, 1, true}, {true, 0, false}};
    for (const auto& k : cases) {
        TStrokeCanvas c(4);
        if (k.eraser)
            c.ToolState()->SetEraserTool();
        c.m_brush.m_noise = k.noise;
        // The noise table outlives the canvas, so the fingerprint is taken again for each case;
        // otherwise a refresh made by an earlier case would count for this one.
        const std::vector<uint8_t> before = NoiseSample();
        c.Stroke(kLine);
        EXPECT_EQ(NoiseSample() != before, k.refreshed) << k.eraser << " " << int(k.noise);
    }
}

TEST(BrushStrokeTest, OnlyAnOpaqueEdgePenWithoutPressureOpacityAvoidsOverlapping)
{
    // Each of the last three cases breaks one condition: pressure drives the opacity, the opacity
    // is 0.99 and not exactly 1.0, or the type is not an edge pen.
    struct {
        int32_t type;
        double opacity;
        bool pressTrans;
        bool noOverlap;
    } cases[] = {{kBrushEdge, 1.0, false, true},    {kBrushEdge2, 1.0, false, true}, {kBrushEdge, 1.0, true, false},
                 {kBrushEdge, 0.99, false, false}, {kBrushPen, 1.0, false, false}};
    for (const auto& k : cases) {
        CBrushInfo brush;
        brush.m_type = k.type;
        brush.m_alpha = k.opacity;
        brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure] = k.pressTrans;
        EXPECT_EQ(brush.IsEdgeNoOverlap(), k.noOverlap) << k.type << " " << k.opacity << " " << k.pressTrans;
    }
    // Without Ctrl held the run does not continue past the stroke.
    TStrokeCanvas c(4);
    c.m_brush.m_type = kBrushEdge;
    c.m_brush.m_alpha = 1.0;
    c.m_brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure] = false;
    // The flag is raised first so that the stroke has something to clear; starting from false, the
    // check would pass even if the stroke never touched it.
    c.ToolState()->SetEdgePenContinue(true);
    c.Stroke(kLine);
    EXPECT_FALSE(c.ToolState()->GetEdgePenContinue());
}

// ---- the layer thumbnail ----

// Every pixel of an image, row by row.
std::vector<uint32_t> ImagePixels(const CImage32& image)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            pixels.push_back(image.GetPixel(x, y).m_v);
    return pixels;
}

// Draws during a stroke render the thumbnail at most every tenth of a
// second; once the stroke ends or is cancelled it shows the layer as a
// render from scratch does.
TEST(BrushStrokeTest, ThumbnailFollowsTheLayerAtTheStrokesEnd)
{
    for (bool cancel : {false, true}) {
        TStrokeCanvas c(4);
        c.Edit()->MouseDown(1, 20, 20, 1.0);
        // The last move lands on (320, 260), the same point as the release.
        for (int i = 1; i <= 60; ++i)
            c.Edit()->MouseMove(1, 20 + i * 5, 20 + i * 4, 1.0);
        if (cancel) {
            bool committed = true;
            c.Tools()->CancelStroke(committed);
            EXPECT_FALSE(committed);
        } else {
            c.Edit()->MouseUp(1, 320, 260, 1.0);
        }
        // The pixels are copied out before UpdateThumb, which renders into the same image;
        // comparing afterwards without the copy would compare the image with itself.
        const std::vector<uint32_t> shown = ImagePixels(c.Layer()->m_thumb32);
        c.Layer()->UpdateThumb();
        // Guards the comparison below, since two empty thumbnails would also be equal.
        ASSERT_GT(c.Layer()->m_thumb32.m_width, 0);
        EXPECT_EQ(shown, ImagePixels(c.Layer()->m_thumb32)) << cancel;
    }
}

// The press's dab leaves the thumbnail as it was: the first render comes a
// tenth of a second into the stroke, and shows the layer as it is then, or
// with the release of a shorter stroke.
TEST(BrushStrokeTest, TheThumbnailWaitsATenthOfASecondIntoTheStroke)
{
    TStrokeCanvas c(4);
    c.Edit()->SetClock(CHandClock::Read);
    CHandClock::Set(5000);
    // Brings the thumbnail up to date first, so that any later difference comes from the stroke.
    c.Layer()->UpdateThumb();
    const std::vector<uint32_t> before = ImagePixels(c.Layer()->m_thumb32);
    c.Edit()->MouseDown(1, 20, 20, 1.0);
    // At 99 ms after the press the move must leave the thumbnail alone; the single millisecond
    // added next reaches 100 ms, and that move renders it.
    CHandClock::Advance(99);
    c.Edit()->MouseMove(1, 120, 100, 1.0);
    EXPECT_EQ(before, ImagePixels(c.Layer()->m_thumb32));
    CHandClock::Advance(1);
    c.Edit()->MouseMove(1, 220, 180, 1.0);
    const std::vector<uint32_t> shown = ImagePixels(c.Layer()->m_thumb32);
    EXPECT_NE(before, shown);
    c.Layer()->UpdateThumb();
    EXPECT_EQ(shown, ImagePixels(c.Layer()->m_thumb32));
    c.Edit()->MouseUp(1, 220, 180, 1.0);

    // A tap: its release shows the dab the press left out.
    c.Edit()->MouseDown(1, 300, 60, 1.0);
    c.Edit()->MouseUp(1, 300, 60, 1.0);
    const std::vector<uint32_t> tapped = ImagePixels(c.Layer()->m_thumb32);
    EXPECT_NE(shown, tapped);
    c.Layer()->UpdateThumb();
    EXPECT_EQ(tapped, ImagePixels(c.Layer()->m_thumb32));
}

// Levels 1..10 of the layer's 32-bit pyramid, copied.
std::vector<std::vector<uint32_t>> LevelPixels(CMangaLayer& layer)
{
    std::vector<std::vector<uint32_t>> levels;
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        // The pixels are copied by value because UpdateAll rebuilds the levels while the test
        // still needs the earlier ones.
        const CImageTile32& level = *layer.GetLevels32().GetLevel<CImageTile32>(k);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < level.m_height; ++y)
            for (int32_t x = 0; x < level.m_width; ++x)
                pixels.push_back(level.GetPixel(x, y).m_v);
        levels.push_back(pixels);
    }
    return levels;
}

int64_t StoppedClock()
{
    return 0;
}

// While no frame reads the levels (a view at 100 %) the moves leave them to
// wait; a stroke ended, cancelled, undone or dropped (the window lost the
// press before the release) leaves none waiting, and the levels are those
// built afresh from the bitmap. Both ways of refreshing (changed cells or
// the changed rectangle). The stroke's clock stands still: the layer
// thumbnail, which reads the levels, waits for its turn until the end.
TEST(BrushStrokeTest, TheLevelsWaitDuringAStrokeAndAreFreshAfterIt)
{
    for (bool dirty : {false, true}) {
        // The four endings are 0 for a plain release, 1 for a cancel, 2 for a release followed by
        // undo, and 3 for contacts that are reset before a late release arrives.
        for (int32_t end = 0; end < 4; ++end) {
            SetBrushDirty(dirty);
            TStrokeCanvas c(4, 900, 700);
            c.Edit()->SetClock(StoppedClock);
            CMangaLayer& layer = *c.Layer();
            c.Edit()->MouseDown(1, 20, 20, 1.0);
            // The moves end at (740, 580), inside the larger 900 by 700 canvas, while the pressure
            // falls from 1.0 to 0.36. The path is long, so many cells are left waiting.
            for (int i = 1; i <= 80; ++i)
                c.Edit()->MouseMove(1, 20 + i * 9, 20 + i * 7, 1.0 - i * 0.008);
            // Shows that the moves really did leave levels waiting; without this the empty check
            // after the stroke would prove nothing.
            EXPECT_FALSE(layer.GetStaleLevels().IsEmpty()) << dirty << " " << end;
            if (end == 1) {
                bool committed = true;
                c.Tools()->CancelStroke(committed);
            } else if (end == 3) {
                c.m_canvas->ResetContacts();
                c.Edit()->MouseUp(1, 740, 580, 0.4);
                EXPECT_FALSE(c.Tools()->IsStroking());
            } else {
                c.Edit()->MouseUp(1, 740, 580, 0.4);
            }
            if (end == 2) {
                ASSERT_TRUE(c.Undo()->CanUndo());
                c.m_canvas->Undo();
            }
            EXPECT_TRUE(layer.GetStaleLevels().IsEmpty()) << dirty << " " << end;
            const std::vector<std::vector<uint32_t>> shown = LevelPixels(layer);
            layer.UpdateAll();
            EXPECT_TRUE(shown == LevelPixels(layer)) << dirty << " " << end;
        }
    }
    // The switch is not part of the canvas, so it is put back to false for the tests that follow.
    SetBrushDirty(false);
}

// ---- the records ----

// A script whose every dab spins under the time limit is stopped once the
// stroke's runs have spent their budget: the stroke ends within it and keeps,
// recorded once, what the script drew until then (a pixel a run).
TEST(BrushStrokeTest, AScriptBrushEndsWithinItsStrokesBudget)
{
    CScriptFolder folder;
    ASSERT_TRUE(folder.Write(u"spin.bs", CSteppingScriptClock::SpinningMain()));
    TStrokeCanvas c(4);
    // The type and script name are set before SelectBrush hands the brush to the engine.
    c.m_brush.SetTypeProgram();
    c.m_brush.m_params.m_scriptFile = u"spin.bs";
    c.m_engine->SelectBrush(&c.m_brush);
    const int32_t records = c.Undo()->m_index;
    std::vector<TPointD> line;
    // Nine points zigzag between y = 100 and y = 160 from x = 20 to x = 340, well below row 5,
    // where the script's own marks are counted.
    for (int32_t i = 0; i <= 8; ++i)
        line.push_back(TPointD(20.0 + 40.0 * i, 100.0 + 60.0 * (i % 2)));
    CSteppingScriptClock clock(100);
    c.Stroke(line);
    int32_t runs = 0;
    // Each run leaves one opaque black pixel in row 5, starting at x = 1, so the unbroken stretch
    // gives the number of runs: black at x = 1, 2 and 3 but not 4 gives 3. The cap of 400 bounds
    // the loop.
    while (runs < 400 && c.Layer()->m_image32.GetPixel(runs + 1, 5).m_v == 0xFF000000u)
        ++runs;
    EXPECT_GE(runs, 2);
    // The budget, and the checks of the run that crossed it.
    EXPECT_LE(clock.GetElapsedMs(), CSteppingScriptClock::GetBudgetMs() + CBrushScriptLimits::kTimeLimitMs)
        << runs << " runs";
    EXPECT_EQ(c.Undo()->m_index, records + 1);
}

// Requests of 65536 bytes or more get null and smaller ones go to malloc, so only blocks as large
// as those drained from the pool in the test below are refused.
void* RefuseTileBlocks(size_t bytes)
{
    return bytes >= 65536 ? nullptr : std::malloc(bytes);
}

// An eraser stroke that leaves a tile empty (it is let go) is undone short
// of the memory to make that tile again: the canvas says so, and the layer
// and the history stay as they were; with memory the undo is exact.
TEST(BrushStrokeTest, AnUndoShortOfMemoryIsReportedAndChangesNothing)
{
    TStrokeCanvas c(4);
    CImageTile32& image = c.Layer()->m_image32;
    Paint(image, TRect(20, 20, 40, 40), TPixel32{0xFF3060C0u});
    // The patch was painted straight into the layer, so the document's working copies are brought
    // in line before a stroke starts.
    c.Doc()->SyncWorkingCopies(0, 0, c.Doc()->GetWidth(), c.Doc()->GetHeight());
    const CImageTile32 painted(image);
    c.m_brush.SetTypeErase();
    c.m_brush.SetSize(120.0, true);
    c.Stroke({{40.0, 40.0}, {41.0, 40.0}, {42.0, 40.0}});
    // The undo needs fresh memory only if the tile is really gone, so the test stops here if the
    // eraser left it in place.
    ASSERT_EQ(nullptr, image.m_tiles[0]);
    const CImageTile32 erased(image);
    // Drains the pool of ready blocks, which could otherwise serve the undo without the refusing
    // allocator ever being asked. A block taken from the pool belongs to the caller, hence the
    // free.
    while (void* block = TakePooledImageBlock(65536, false))
        std::free(block);
    SetImageAllocator(RefuseTileBlocks);
    c.m_canvas->Undo();
    // Allocation works again from here, before the checks and before the second undo, which has to
    // succeed.
    SetImageAllocator(nullptr);
    EXPECT_TRUE(c.m_canvas->TakeStepFailed());
    EXPECT_TRUE(SameTiles(erased, image));
    EXPECT_TRUE(c.Undo()->CanUndo());
    // The failed step must not move the history: the stroke can still be undone and nothing has
    // become redoable.
    EXPECT_FALSE(c.Undo()->CanRedo());
    c.m_canvas->Undo();
    EXPECT_FALSE(c.m_canvas->TakeStepFailed());
    EXPECT_TRUE(SameTilePixels(painted, image));
    c.m_canvas->Redo();
    EXPECT_TRUE(SameTilePixels(erased, image));
}

TEST(BrushStrokeTest, SixteenBitLayersRecordNothing)
{
    TStrokeCanvas c(3);
    c.Stroke(kLine);
    EXPECT_FALSE(c.Undo()->CanUndo());
    EXPECT_FALSE(c.Tools()->IsStroking());
}

TEST(BrushStrokeTest, TheDirtySwitchChoosesCellsOrTheRectangle)
{
    // The line runs from near one corner of the layer to near the opposite one, so its enclosing
    // rectangle is far larger than the cells it crosses.
    const std::vector<TPointD> diagonal = {{10, 10}, {200, 150}, {390, 290}};
    // Index 0 holds the record length with the switch off, which stores the rectangle, and index 1
    // the length with it on, which stores the changed cells.
    int32_t lengths[2] = {};
    for (bool dirty : {false, true}) {
        SetBrushDirty(dirty);
        TStrokeCanvas c(4);
        c.Stroke(diagonal);
        const TUndoRecord* record = c.LastRecord();
        EXPECT_EQ(record->kind, UNDO_RECT_32);
        EXPECT_EQ(record->caption, "Brush");
        EXPECT_EQ(record->iparam[0], 0);
        ASSERT_TRUE(record->tiles32 != nullptr);
        lengths[dirty ? 1 : 0] = record->tiles32->GetLength();
    }
    SetBrushDirty(false);
    // The rectangle holds all 12 cells of the layer, the cells only those along the line.
    EXPECT_LT(lengths[1], lengths[0]);
}

TEST(BrushStrokeTest, TheSelectionEraserRecordsSelectEraseAndLeavesAFreeShape)
{
    TStrokeCanvas c(4);
    CMangaDoc* doc = c.Doc();
    if (doc->GetCurrentSelectMask() == nullptr)
        doc->AddSelectMask(doc->GetWidth(), doc->GetHeight());
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // The selection is filled completely so that the eraser has something to remove wherever the
    // line goes.
    selection->GetMask().Fill(TPixel8{255});
    selection->SetKind(2);
    // The fill bypassed the tools, so the document's selection copy is synced by hand; the undo is
    // later checked against that copy too.
    doc->SyncSelectionCopy(0, 0, doc->GetWidth(), doc->GetHeight());
    CImageTile8 before(1, 1);
    before.Copy(selection->GetMask());
    c.ToolState()->SetSelectPenTool();
    c.Settings()->m_selectionPenMode = 1;
    c.Settings()->m_selectErase = 1;
    c.Stroke(kLine);
    EXPECT_EQ(c.LastRecord()->kind, UNDO_RECT_S);
    EXPECT_EQ(c.LastRecord()->caption, "SelectErase");
    EXPECT_EQ(selection->GetKind(), 3);
    EXPECT_FALSE(SameTilePixels(selection->GetMask(), before));
    c.m_canvas->Undo();
    EXPECT_TRUE(SameTilePixels(doc->GetCurrentSelectMask()->GetMask(), before));
    // Undo brings the pixels back but not the kind: it went from 2 to 3 with the stroke and stays
    // 3.
    EXPECT_EQ(doc->GetCurrentSelectMask()->GetKind(), 3);
    EXPECT_TRUE(SameTilePixels(doc->GetCurrentSelectMask()->GetMask(), *doc->GetSelectionCopy()));
    // The same tool with the erase setting off records under the other caption, so the caption
    // follows the setting and not the tool.
    c.Settings()->m_selectErase = 0;
    c.Stroke(kLine);
    EXPECT_EQ(c.LastRecord()->caption, "SelectPen");
}

TEST(BrushStrokeTest, CancellingALiquifyStrokeRecordsIt)
{
    TStrokeCanvas c(4);
    c.Layer()->m_image32.Fill(TPixel32{0xFF204080u});
    c.Doc()->SyncWorkingCopies(0, 0, c.Doc()->GetWidth(), c.Doc()->GetHeight());
    c.ToolState()->SetLiquifyTool();
    c.m_engine->SelectBrush(&c.m_brush);
    CMangaEdit* edit = c.Edit();
    edit->MouseDown(1, 100, 100, 1.0);
    edit->MouseMove(1, 130, 110, 1.0);
    edit->MouseMove(1, 160, 120, 1.0);
    // Here the flag starts false, because cancelling a liquify stroke keeps the work and reports
    // it as committed, the reverse of a brush stroke.
    bool committed = false;
    edit->CancelPress(committed);
    EXPECT_TRUE(committed);
    ASSERT_TRUE(c.Undo()->CanUndo());
    EXPECT_EQ(c.LastRecord()->caption, "Liquify");
    EXPECT_EQ(c.LastRecord()->kind, UNDO_LAYER_LIQUIFY);
}

TEST(BrushStrokeTest, CancellingABrushStrokePutsThePixelsBack)
{
    TStrokeCanvas c(4);
    CImageTile32 before(1, 1);
    before.Copy(c.Layer()->m_image32);
    c.Edit()->MouseDown(1, 40, 40, 1.0);
    c.Edit()->MouseMove(1, 120, 90, 1.0);
    // The moves draw into the layer itself before the stroke ends, so the later equality means
    // that the cancel restored pixels and not that nothing was drawn.
    EXPECT_FALSE(SameTilePixels(c.Layer()->m_image32, before));
    bool committed = true;
    c.Edit()->CancelPress(committed);
    EXPECT_FALSE(committed);
    EXPECT_TRUE(SameTilePixels(c.Layer()->m_image32, before));
    EXPECT_FALSE(c.Undo()->CanUndo());
    EXPECT_FALSE(c.Tools()->IsStroking());
}

// ---- undo of every stroke kind ----

TEST(BrushStrokeTest, UndoRestoresEveryStrokeKindByteForByte)
{
    for (bool dirty : {false, true}) {
        SetBrushDirty(dirty);
        struct TKind {
            const char* name;
            int32_t kind;
            bool pen, mask;
        } kinds[] = {{"1 bit", 1, false, false}, {"8 bit", 2, false, false}, {"32 bit", 4, false, false},
                     {"64 bit", 5, false, false}, {"pen", 4, true, false},  {"mask", 4, false, true}};
        for (const TKind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + (dirty ? " dirty" : ""));
            TStrokeCanvas c(k.kind);
            if (k.pen) {
                int32_t index = 0;
                c.Doc()->AddPenLayer(&index, false);
                c.Doc()->SetCurrentLayer(index);
                ASSERT_TRUE(c.Layer()->IsPen());
            }
            if (k.mask)
                c.Doc()->EnsureCurrentLayerMask();
            // Earlier content the stroke partly covers.
            c.Stroke({{30, 200}, {200, 60}});
            // All the pixel formats are copied, not just the one the layer uses, so a stray change
            // in another format would also be noticed after the undo.
            CImageTile64 b64(1, 1);
            CImageTile32 b32(1, 1);
            CImageTile8 b8(1, 1);
            CImageTile1 b1(1, 1);
            CImageTile16 b16(1, 1);
            CMangaLayer* layer = c.Layer();
            b64.Copy(layer->m_image64);
            b32.Copy(layer->m_image32);
            b8.Copy(layer->m_image8);
            b1.Copy(layer->m_image1);
            if (k.mask)
                b16.Copy(layer->GetMask()->m_image);
            c.Stroke(kLine, 0.9);
            ASSERT_TRUE(c.Undo()->CanUndo());
            // At least one format must differ after the stroke; otherwise the comparisons after
            // the undo would pass without anything having been restored.
            const bool changed = !SameTilePixels(layer->m_image64, b64) || !SameTilePixels(layer->m_image32, b32) ||
                                 !SameTilePixels(layer->m_image8, b8) || !SameTilePixels(layer->m_image1, b1) ||
                                 (k.mask && !SameTilePixels(layer->GetMask()->m_image, b16));
            EXPECT_TRUE(changed);
            c.m_canvas->Undo();
            // The layer is fetched again after the undo and the earlier pointer is not reused.
            layer = c.Layer();
            EXPECT_TRUE(SameTilePixels(layer->m_image64, b64));
            EXPECT_TRUE(SameTilePixels(layer->m_image32, b32));
            EXPECT_TRUE(SameTilePixels(layer->m_image8, b8));
            EXPECT_TRUE(SameTilePixels(layer->m_image1, b1));
            if (k.mask) {
                EXPECT_TRUE(SameTilePixels(layer->GetMask()->m_image, b16));
                EXPECT_TRUE(SameTilePixels(layer->GetMask()->m_image, *c.Doc()->GetLayerMaskCopy()));
            }
            // The undo must restore the document's working copy as well as the layer, and the copy
            // compared is the one that matches the layer's depth. Kinds 4 and 9 both keep their
            // pixels in the 32-bit image.
            switch (layer->GetKind()) {
            case 5:
                EXPECT_TRUE(SameTilePixels(layer->m_image64, *c.Doc()->GetWorkingCopy64()));
                break;
            case 4:
            case 9:
                EXPECT_TRUE(SameTilePixels(layer->m_image32, *c.Doc()->GetWorkingCopy32()));
                break;
            case 2:
                EXPECT_TRUE(SameTilePixels(layer->m_image8, *c.Doc()->GetWorkingCopy8()));
                break;
            case 1:
                EXPECT_TRUE(SameTilePixels(layer->m_image1, *c.Doc()->GetWorkingCopy1()));
                break;
            default:
                break;
            }
        }
    }
    SetBrushDirty(false);
}

// The first stroke of a canvas with only a little address space left to the
// process: it is drawn and recorded (the room a long stroke's dab list would
// like to have ready is not needed for a short one).
void StrokeUnderAddressSpaceLimit()
{
    TStrokeCanvas c(4);
    // The canvas is already built when the mapped size is read, so the 24 MiB of headroom is left
    // for the stroke alone.
    const rlim_t limit = GetMappedBytes() + 24u * 1024u * 1024u;
    // The hard limit is lowered along with the soft one, and an ordinary process cannot raise it
    // again, which is why this must not run in the main test process.
    const struct rlimit cap = {limit, limit};
    if (setrlimit(RLIMIT_AS, &cap) != 0)
        std::_Exit(2);
    c.Stroke(kLine);
    // The shift binds tighter than the comparison, so this tests the alpha byte: 0x80 in the top
    // byte gives 128 and passes, 0x7F gives 127 and fails.
    const bool inked = c.Layer()->m_image32.GetPixel(60, 50).m_v >> 24 >= 128;
    const TUndoRecord* record = c.LastRecord();
    std::_Exit(inked && record != nullptr && record->caption == "Brush" ? 0 : 1);
}

TEST(BrushStrokeTest, AStrokeIsDrawnWithLittleAddressSpaceLeft)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    // The threadsafe style starts the test binary afresh for the child instead of only forking, so
    // the child does not inherit the memory that earlier tests mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StrokeUnderAddressSpaceLimit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vask
