#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/tool/manga_edit.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kKeyModeSize = 10;
const uint32_t kBrushControl = 0x4;
const uint32_t kBrushList = 0x400;

TEST(ToolInputTest, APressOnePixelOutsideTheViewIsIgnoredAPressAtTheOriginTaken)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    pen.m_pressure = 1.0;
    for (const TPointD& outside : {TPointD{400, 10}, TPointD{10, 300}}) {
        input->Press(1, outside.x, outside.y, pen);
        EXPECT_FALSE(input->IsMouseDown()) << outside.x << "," << outside.y;
        input->Release(1, outside.x, outside.y, pen);
    }
    input->Press(1, 0, 0, pen);
    EXPECT_TRUE(input->IsMouseDown());
    input->Release(1, 0, 0, pen);
    EXPECT_FALSE(input->IsMouseDown());
}

// The size the brush has after a key-mode-10 press at x = 50, moves to the
// given x positions and the release, at zoom 1.
double SizeAfterDrag(TStrokeCanvas& c, double start, const std::vector<double>& moves, uint32_t& flags)
{
    CBrushInfo* brush = c.Env()->GetStrokeBrush();
    brush->SetSize(start, true);
    c.Edit()->SetKeyMode(kKeyModeSize);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    pen.m_pressure = 1.0;
    input->Press(1, 50, 50, pen);
    EXPECT_TRUE(input->IsSizeDrag());
    flags = 0;
    for (const double x : moves)
        flags |= input->Move(1, x, 50, pen);
    flags |= input->Release(1, moves.empty() ? 50 : moves.back(), 50, pen);
    EXPECT_FALSE(input->IsSizeDrag());
    c.Edit()->SetKeyMode(0);
    return brush->GetSize();
}

TEST(ToolInputTest, TheBrushSizeDragFollowsTheHorizontalMoveTwiceAsFastAbove100)
{
    TStrokeCanvas c(4);
    ASSERT_NE(nullptr, c.Env()->GetStrokeBrush());
    uint32_t flags = 0;
    EXPECT_DOUBLE_EQ(30.0, SizeAfterDrag(c, 20.0, {70, 90}, flags));
    EXPECT_EQ(kBrushControl | kBrushList, flags & (kBrushControl | kBrushList));
    EXPECT_DOUBLE_EQ(220.0, SizeAfterDrag(c, 200.0, {70, 90}, flags));
}

TEST(ToolInputTest, ASizePressWithoutHorizontalMoveGivesTheBaseSizeBack)
{
    TStrokeCanvas c(4);
    CBrushInfo* brush = c.Env()->GetStrokeBrush();
    ASSERT_NE(nullptr, brush);
    uint32_t flags = 0;
    brush->SetSize(40.0, true);
    brush->SetCurSize(55.0);
    brush->m_R = 40.0;
    c.Edit()->SetKeyMode(kKeyModeSize);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->Press(1, 50, 50, pen);
    input->Move(1, 50, 80, pen);
    flags = input->Release(1, 50, 80, pen);
    EXPECT_DOUBLE_EQ(40.0, brush->GetSize());
    EXPECT_NE(0u, flags & kBrushList);
    EXPECT_DOUBLE_EQ(50.0, SizeAfterDrag(c, 40.0, {90}, flags));
}

TEST(ToolInputTest, APressZeroesTheScrollOffsetAndMarksItselfActiveUntilItsRelease)
{
    TStrokeCanvas c(4);
    CMangaToolInput* input = c.Edit()->GetToolInput();
    TPenState pen;
    input->AddOffset(5.0, -3.0);
    input->Press(1, 20, 30, pen);
    EXPECT_TRUE(input->IsPressActive());
    EXPECT_EQ(0.0, input->GetOffsetX());
    input->AddOffset(2.5, 1.0);
    input->AddOffset(2.5, 1.0);
    EXPECT_EQ(5.0, input->GetOffsetX());
    EXPECT_EQ(2.0, input->GetOffsetY());
    EXPECT_EQ(20.0, input->GetKeyModeX());
    input->Release(1, 20, 30, pen);
    EXPECT_FALSE(input->IsPressActive());
}

} // namespace
} // namespace vask
