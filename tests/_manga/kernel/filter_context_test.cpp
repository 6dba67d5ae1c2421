/*
 * Checks how TFilterContext turns an image, an optional mask and an offset into the rectangle a
 * filter works on, and how it answers for the selection at one pixel. A mask position is the image
 * position plus the offset, and the mask's tiles, not its single pixels, shape the rectangle.
 * GetTileSpan, which maps a rectangle to tiles of 128 pixels, is tested without a context.
 */
#include "_manga/kernel/filter_context.h"

#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

bool IgnoreProgress(TProgressInfo)
{
    return true;
}

TEST(FilterContextTest, StartsEmpty)
{
    const TFilterContext ctx;
    EXPECT_EQ(ctx.m_progress, nullptr);
    EXPECT_EQ(ctx.m_mask, nullptr);
    EXPECT_EQ(ctx.m_ofsX, 0);
    EXPECT_EQ(ctx.m_ofsY, 0);
    EXPECT_TRUE(ctx.m_rect.IsEmpty());
}

TEST(FilterContextTest, MaskWithoutAllocatedTileIsNoSelection)
{
    const CImageTile32 image(300, 200);
    CImageTile8 mask(512, 512);
    mask.Fill(TPixel8{255}); // uniform values alone do not count
    for (const CImageTile8* m : {static_cast<const CImageTile8*>(nullptr), static_cast<const CImageTile8*>(&mask)}) {
        TFilterContext ctx;
        ctx.Init32(image, 40, -7, m, IgnoreProgress);
        EXPECT_EQ(ctx.m_mask, nullptr);
        EXPECT_EQ(ctx.m_rect, TRect(0, 0, 300, 200));
        EXPECT_EQ(ctx.m_ofsX, 40);
        EXPECT_EQ(ctx.m_ofsY, -7);
        EXPECT_EQ(ctx.m_progress, &IgnoreProgress);
    }
}

TEST(FilterContextTest, WorkRectangleIsTheMaskTileBoundsInImageCoordinates)
{
    const CImageTile64 image(100, 100);
    CImageTile8 mask(300, 300);
    mask.SetPixel(300 - 1, 200, TPixel8{9}); // allocates tile (2, 1) only
    TFilterContext ctx;
    // The rectangle is not clipped to the image: it starts at x 246 although the image is only 100
    // wide.
    ctx.Init64(image, 10, 20, &mask, nullptr);
    EXPECT_EQ(ctx.m_mask, &mask);
    // Clipped to the 300-pixel mask first: the tile square is 44 wide.
    EXPECT_EQ(ctx.m_rect, TRect(256 - 10, 128 - 20, 44, 128));

    // An absent tile of non-zero value widens the rectangle by its square.
    mask.FillTile(0, 0, TPixel8{3});
    TFilterContext wide;
    wide.Init8(CImageTile8(10, 10), 0, 0, &mask, nullptr);
    EXPECT_EQ(wide.m_rect, TRect(0, 0, 300, 256));
}

TEST(FilterContextTest, InitWholeAndClipRect)
{
    TFilterContext ctx;
    ctx.m_ofsX = 5;
    // InitWhole replaces the rectangle but leaves the offset alone, so the 5 must survive.
    ctx.InitWhole(CImage8(70, 30), IgnoreProgress);
    EXPECT_EQ(ctx.m_rect, TRect(0, 0, 70, 30));
    EXPECT_EQ(ctx.m_ofsX, 5);
    // Columns -10..39 meet 0..69 in 0..39, and rows 10..109 meet 0..29 in 10..29.
    ctx.ClipRect(TRect(-10, 10, 50, 100));
    EXPECT_EQ(ctx.m_rect, TRect(0, 10, 40, 20));
    ctx.ClipRect(TRect(500, 500, 10, 10));
    EXPECT_TRUE(ctx.m_rect.IsEmpty());
}

TEST(FilterContextTest, SelectionLookup)
{
    CImageTile8 mask(256, 128);
    mask.SetPixel(130, 5, TPixel8{77});
    mask.FillTile(0, 0, TPixel8{12});
    TFilterContext ctx;
    ctx.Init8(CImageTile8(64, 64), 100, 0, &mask, nullptr);
    // Image column 30 plus offset 100 is mask column 130, the pixel set to 77.
    EXPECT_EQ(ctx.GetSelection(30, 5), 77);
    EXPECT_EQ(ctx.GetSelection(31, 5), 0);            // present tile (1, 0)
    EXPECT_EQ(ctx.GetSelection(-90, 3), 12);          // absent tile (0, 0): its uniform value
    EXPECT_EQ(ctx.GetSelection(-101, 3), 0);          // left of the mask
    EXPECT_EQ(ctx.GetSelection(156, 3), 0);           // right of the mask
    // Without a mask everything counts as fully selected.
    EXPECT_EQ(TFilterContext().GetSelection(3, 3), 255);
}

TEST(FilterContextTest, TileSpan)
{
    int32_t col = 9, row = 9, cols = 0, rows = 0;
    GetTileSpan(TRect(100, 0, 100, 50), col, row, cols, rows);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    // The count can exceed the tiles touched: pixels 100 to 199 lie in columns 0 and 1 only.
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 3);
    GetTileSpan(TRect(-200, 0, 10, 10), col, row, cols, rows);
    EXPECT_EQ(col, -1); // truncation towards zero
    EXPECT_EQ(row, 0);
}

} // namespace
