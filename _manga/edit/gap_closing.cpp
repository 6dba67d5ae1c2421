/*
 * Fills a region in line art without leaking through openings up to the gap width.
 * FillWithGapClosing owns two temporary masks; BuildGapClosedRegion derives both from the wall
 * mask, and SeedFillRegion then reads them together with the unchanged wall. The order matters,
 * because the inner fill is first merged into the closed walls and then emptied by BuildBankImage,
 * and the wall is emptied last. CloseGaps1 stands apart and applies the same grow, shrink and
 * subtract steps to 1-bit images.
 */
#include "_manga/edit/gap_closing.h"

#include "_manga/core/profiling.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/edit/row_cache8.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/edit/seed_fill_region.h"
#include "_manga/kernel/dilate.h"
#include "_manga/image/image_tile.h"

namespace vask {

namespace {

const uint8_t kGapFilled = 255;
// Profiling slots of the steps.
const int kGrowSlot = 46;
const int kShrinkSlot = 47;
const int kInnerFillSlot = 48;
const int kFinalShrinkSlot = 49;
const int kGapFillSlot = 50;
const int kBankSlot = 51;

// Whether F holds content (a tile, or a non-zero uniform value) in the
// 3 x 3 tile neighbourhood of (col, row).
bool HasContentAround(CImageTile8& inner, int32_t col, int32_t row)
{
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            if (c < 0 || r < 0 || c >= inner.m_tilesX || r >= inner.m_tilesY)
                continue;
            TPixel8 value;
            if (inner.GetTileOrValue(c, r, value) != nullptr || value.m_v != 0)
                return true;
        }
    }
    return false;
}

// Every tile deleted, its uniform value the default, revisions counted
// where something changed.
void EmptyMask(CImageTile8& mask)
{
    for (int32_t row = 0; row < mask.m_tilesY; ++row) {
        for (int32_t col = 0; col < mask.m_tilesX; ++col)
            mask.ClearTile(col, row);
    }
}

} // namespace

void BuildBankImage(const CImageTile8& wall, CImageTile8& inner, CImageTile8& bank, int32_t n)
{
    bank.Copy(wall);
    if (inner.m_tilesY > 0) {
        for (int32_t row = 0; row < bank.m_tilesY; ++row) {
            for (int32_t col = 0; col < bank.m_tilesX; ++col) {
                // Wall tiles away from the region are dropped before growing. The neighbours count
                // too, because a wall just across a tile edge still borders the region.
                if (!HasContentAround(inner, col, row))
                    bank.ClearTile(col, row);
            }
        }
    }
    EmptyMask(inner);
    bank.Optimize();
    DilateSquare8(bank, n, nullptr);
    bank.Optimize();
    ShrinkMaskBack8(bank, n);
    // The wall itself comes off last, so what stays is only what growing and shrinking added to
    // it.
    TPaintContext8 subtract(PAINT_PROTECT_SUB);
    bank.BltAll(subtract, 0, 0, wall);
}

void BuildGapClosedRegion(int32_t x, int32_t y, const CImageTile8& wall, CImageTile8& closed, CImageTile8& bank,
                          int32_t gap)
{
    CProfileTimer& timer = GetProfileTimer();
    closed.Copy(wall);
    closed.Optimize();
    timer.Start(kGrowSlot);
    DilateSquare8(closed, gap, nullptr);
    timer.Stop(kGrowSlot);
    closed.Optimize();
    timer.Start(kShrinkSlot);
    // One pixel of the growth is kept for now: with gap 5 the walls grow by 5, shrink by 4 here
    // and by the last 1 after the inner region has been merged in.
    ShrinkMaskBack8(closed, gap - 1);
    timer.Stop(kShrinkSlot);
    CImageTile8 inner(closed.m_width, closed.m_height);
    timer.Start(kInnerFillSlot);
    {
        // The block ends the life of the row cache over the closed walls before they are changed
        // below.
        TRowCache8 rows(closed);
        SeedFillGray(rows, inner, x, y, kGapFilled, 1, false, nullptr, nullptr);
    }
    timer.Stop(kInnerFillSlot);
    TPaintContext8 unite(PAINT_OR);
    closed.BltAll(unite, 0, 0, inner);
    closed.Optimize();
    timer.Start(kFinalShrinkSlot);
    ShrinkMaskBack8(closed, 1);
    timer.Stop(kFinalShrinkSlot);
    timer.Start(kBankSlot);
    // This has to follow the merge above, since it empties the inner region.
    BuildBankImage(wall, inner, bank, 2);
    timer.Stop(kBankSlot);
}

bool FillWithGapClosing(int32_t x, int32_t y, const TRect* clip, CImageTile8& wall, CImageTile8& region, int32_t gap)
{
    if (gap <= 0)
        return false;
    CImageTile8 closed(wall.m_width, wall.m_height);
    CImageTile8 bank(wall.m_width, wall.m_height);
    BuildGapClosedRegion(x, y, wall, closed, bank, gap);
    TFillResult stats;
    GetProfileTimer().Start(kGapFillSlot);
    const bool filled = SeedFillRegion(wall, region, bank, closed, x, y, kGapFilled, clip, stats) != 0;
    GetProfileTimer().Stop(kGapFillSlot);
    // The wall is emptied whether or not the fill succeeded, so a caller that still needs it must
    // keep a copy.
    EmptyMask(wall);
    return filled;
}

bool CloseGaps1(const CImageTile1& image, CImageTile1& out, int32_t n)
{
    out.Copy(image);
    out.Optimize();
    MaskGrowSquare(out, n, nullptr);
    out.Optimize();
    ShrinkMaskBack1(out, n);
    TPaintContext1 subtract(PAINT_PROTECT_SUB);
    return out.BltAll(subtract, 0, 0, image);
}

} // namespace vask
