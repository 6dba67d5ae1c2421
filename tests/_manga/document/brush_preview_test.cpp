/*
 * Draws sample strokes of pen, bitmap and script brushes into small images and compares sizes,
 * messages and exact pixels. MakeSampleStroke lays out the pen samples, the preview calls paint
 * over a checkerboard, and the thumbnail calls paint on transparent pixels. Errors from a brush
 * script come back as the returned string, with an empty string for success. Script cases write
 * the script into a CScriptFolder before the brush names it. The script preview flag and the hand
 * setting are shared state, so the tests check or restore them after drawing.
 */
#include "_manga/document/brush_preview.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/image.h"
#include "_manga/brush/brush_script_host.h"
#include "tests/support/script_clock.h"
#include "tests/support/script_folder.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vask {
namespace {

// The preview's sample stroke is a stroke: a script that spins under the
// time limit at every dab ends within the stroke's budget, with its message.
TEST(BrushPreviewTest, AScriptPreviewEndsWithinOneBudget)
{
    CScriptFolder folder;
    ASSERT_TRUE(folder.Write(u"spin.bs", CSteppingScriptClock::SpinningMain()));
    CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = u"spin.bs";
    CImage32 image(200, 60);
    CSteppingScriptClock clock(100);
    EXPECT_NE(DrawBrushPreview(&brush, image, 0).find("script timed out"), std::string::npos);
    // The bound is the stroke's budget plus one time limit, because a dab that begins just inside
    // the budget can still run up to its own limit.
    EXPECT_LE(clock.GetElapsedMs(), CSteppingScriptClock::GetBudgetMs() + CBrushScriptLimits::kTimeLimitMs);
}

TEST(BrushPreviewTest, SampleStrokeOfA200By40Canvas)
{
    CBrushInfo brush;
    // The size of 50 is more than half of the canvas height, so the stroke is made with 40 / 2 =
    // 20. MakeSampleStroke writes that size into the brush itself, so a caller that needs the old
    // size must put it back.
    brush.SetSize(50.0, true);
    CPenStroke stroke;
    MakeSampleStroke(200, 40, brush, stroke);
    EXPECT_EQ(brush.GetSize(), 20.0);
    EXPECT_EQ(brush.m_R, 50.0);
    EXPECT_EQ(stroke.GetBrush(), &brush);
    // 65 samples make 64 equal steps, so sample i lies at i / 64 of the way: sample 16 is a
    // quarter, sample 32 the middle and sample 48 three quarters.
    ASSERT_EQ(stroke.GetCount(), 65);
    EXPECT_DOUBLE_EQ(stroke.GetSample(0).m_x, 10.0);
    EXPECT_DOUBLE_EQ(stroke.GetSample(64).m_x, 190.0);
    double top = 1e9;
    double bottom = -1e9;
    for (const TPenSample& s : stroke.GetSamples()) {
        top = std::min(top, s.m_y);
        bottom = std::max(bottom, s.m_y);
        EXPECT_EQ(s.m_state.m_azimuth, 0.25);
        EXPECT_EQ(s.m_state.m_altitude, 1.0);
    }
    EXPECT_DOUBLE_EQ(top, 10.0);     // rising first: sample 16
    EXPECT_DOUBLE_EQ(stroke.GetSample(16).m_y, 10.0);
    EXPECT_DOUBLE_EQ(bottom, 30.0);
    EXPECT_EQ(stroke.GetSample(0).m_state.m_pressure, 0.0);
    EXPECT_EQ(stroke.GetSample(32).m_state.m_pressure, 1.0);
    // Pressure follows sin(pi * i / 64). At the last sample the rounded value of pi leaves a tiny
    // remainder instead of an exact zero, so this check needs a tolerance.
    EXPECT_NEAR(stroke.GetSample(64).m_state.m_pressure, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(stroke.GetSample(16).m_state.m_pressure, std::sin(0.25 * 3.141592653589793));
    EXPECT_DOUBLE_EQ(stroke.GetSample(48).m_speed, 0.75);

    // A smaller size stays as it is.
    brush.SetSize(8.0, true);
    CPenStroke small;
    MakeSampleStroke(200, 40, brush, small);
    EXPECT_EQ(brush.GetSize(), 8.0);

    // The hand setting is global and turns the azimuth from 0.25 to 0.75. It is set back right
    // after the stroke is made, or later tests would draw left-handed.
    SetPreviewRightHanded(false);
    CPenStroke left;
    MakeSampleStroke(200, 40, brush, left);
    SetPreviewRightHanded(true);
    for (const TPenSample& s : left.GetSamples())
        EXPECT_EQ(s.m_state.m_azimuth, 0.75);
}

TEST(BrushPreviewTest, PenPreviewOverTheCheckerboard)
{
    CBrushInfo brush;
    brush.SetSize(12.0, true);
    CImage32 image(200, 40);
    EXPECT_EQ(DrawBrushPreview(&brush, image, 7), "");
    EXPECT_EQ(brush.GetSize(), 12.0); // restored
    // With alpha 254, one part in 255 of the white below remains, so each channel is 1 and not 0.
    // The cell is white because 100 / 8 = 12 and 20 / 8 = 2 add up to an even number.
    EXPECT_EQ(image.GetPixel(100, 20).m_v, 0xFF010101u); // the stroke's middle (alpha 254) over white
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(8, 0).m_v, 0xFFE8E8E8u);  // cells of 8 pixels
    EXPECT_EQ(image.GetPixel(199, 39).m_v, 0xFFFFFFFFu);

    // No brush, or no pixels: the checkerboard alone.
    CImage32 plain(200, 40);
    EXPECT_EQ(DrawBrushPreview(nullptr, plain, 7), "");
    EXPECT_EQ(plain.GetPixel(100, 20).m_v, 0xFFFFFFFFu);
    // Eight rows further down the cell numbers are 12 and 3. Their sum is odd, so this cell is
    // grey.
    EXPECT_EQ(plain.GetPixel(100, 28).m_v, 0xFFE8E8E8u);
    CImage32 empty(0, 0);
    EXPECT_EQ(DrawBrushPreview(&brush, empty, 7), "");
}

TEST(BrushPreviewTest, ColourMarksOfTransparentAndFixedColours)
{
    CBrushInfo brush;
    CImage32 image(64, 64);
    brush.m_unified.m_blocks[0].SetStrokeColor(kColorSpec);
    brush.m_unified.m_blocks[0].m_strokeColorSpec = 0xFF2080C0u;
    DrawBrushPreview(&brush, image, 1);
    // A fixed stroke colour is shown as a filled mark in the top-left corner, and (10, 10) lies
    // inside its frame.
    EXPECT_EQ(image.GetPixel(10, 10).m_v, 0xFF2080C0u);
    EXPECT_NE(image.GetPixel(4, 4).m_v, 0xFF2080C0u); // framed

    brush.m_unified.m_blocks[0].SetStrokeColor(kColorTrans);
    DrawBrushPreview(&brush, image, 1);
    // A transparent stroke colour gets a mark with a grey edge at (4, 4) and white just inside it.
    EXPECT_EQ(image.GetPixel(4, 4).m_v, 0xFF808080u);
    EXPECT_EQ(image.GetPixel(5, 5).m_v, 0xFFFFFFFFu);
}

TEST(BrushPreviewTest, SameSeedSameImage)
{
    CScriptFolder folder;
    // Each dab is moved by -4 to 4 pixels in x and y, so the picture depends on the whole run of
    // random numbers and a different seed shows up in the pixels.
    ASSERT_TRUE(folder.Write(u"spray.bs", "function main(x, y, p) "
                                          "bs_ellipse(x + bs_rand() % 9 - 4, y + bs_rand() % 9 - 4, 2, 2, 0, 0, 0, 0, 255) "
                                          "end"));
    CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = u"spray.bs";
    CImage32 first(120, 48);
    CImage32 second(120, 48);
    CImage32 other(120, 48);
    EXPECT_EQ(DrawBrushThumbnailLoaded(&brush, first, 5), "");
    EXPECT_EQ(DrawBrushThumbnailLoaded(&brush, second, 5), "");
    EXPECT_EQ(DrawBrushThumbnailLoaded(&brush, other, 6), "");
    EXPECT_TRUE(SameTilePixels(first, second));
    EXPECT_FALSE(SameTilePixels(first, other));
    EXPECT_EQ(first.GetPixel(0, 0).m_v, 0u); // transparent, no checkerboard
}

TEST(BrushPreviewTest, ProgramBrushErrorLogAndPreviewFlag)
{
    CScriptFolder folder;
    ASSERT_TRUE(folder.Write(u"fail.bs", "function main(x, y, p) "
                                         "bs_debug_log(tostring(bs_preview())) "
                                         "bs_ellipse(x, y, 6, 6, 0, 0, 0, 0, 255) "
                                         "if x > 100 then error('past the middle') end end"));
    CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = u"fail.bs";
    CImage32 image(200, 40);
    std::vector<std::string> lines;
    const std::string error = DrawBrushPreviewLog(&brush, image, 3, lines);
    EXPECT_NE(error.find("past the middle"), std::string::npos);
    ASSERT_FALSE(lines.empty());
    // The script logs the preview flag at each dab, so the first line shows that the flag was
    // already set when the first dab ran.
    EXPECT_EQ(lines[0], "true");
    // The flag must be cleared even though the script ended with an error, or later strokes would
    // count as previews.
    EXPECT_FALSE(IsScriptPreview());
    // The stroke rises first, so near x = 30 it runs above the middle row. The checkerboard cell
    // there is white (30 / 8 = 3, 11 / 8 = 1), so black can only come from a dab made before x
    // passed 100.
    EXPECT_EQ(image.GetPixel(30, 40 / 2 - 9).m_v & 0xFFFFFFu, 0u); // drawn before the error
}

TEST(BrushPreviewTest, ThumbnailWithAMissingTipShowsTheFailureMark)
{
    QTemporaryDir dir;
    SetBrushBitmapFolder(u"");
    CBrushInfo brush;
    brush.SetTypeBitmap();
    brush.SetSize(9.0, true);
    brush.m_unified.m_blocks[0].GetTipAt(0).SetFile(u"missing.png");
    CImage32 image(64, 32);
    // A tip that cannot be loaded is no error for the caller: the message stays empty and the mark
    // in the corner tells of it. The mark is black at (2, 2) and (11, 11), white between them, and
    // ends before (12, 12).
    EXPECT_EQ(DrawBrushThumbnail(&brush, image, 1), "");
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 0xFF000000u);
    EXPECT_EQ(image.GetPixel(11, 11).m_v, 0xFF000000u);
    EXPECT_EQ(image.GetPixel(4, 4).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(9, 9).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(12, 12).m_v, 0u);
    // The caller's brush is left alone.
    EXPECT_EQ(brush.GetSize(), 9.0);
    // The empty cache shows that tip loading did not touch this brush.
    EXPECT_EQ(brush.m_unified.m_blocks[0].GetImageCache(), nullptr);

    CBrushInfo pen;
    CImage32 clean(64, 32);
    DrawBrushThumbnail(&pen, clean, 1);
    EXPECT_EQ(clean.GetPixel(2, 2).m_v, 0u);
    // The centre has the same alpha of 254 as in the preview, but keeps it here because no
    // checkerboard lies below.
    EXPECT_EQ(clean.GetPixel(32, 16).m_v, 0xFE000000u);
}

} // namespace
} // namespace vask
