/*
 * Screens grey tiles into 1-bit tiles in two stages. RenderHalftoneTiles walks the cells on the
 * calling thread, clearing or creating target tiles and queuing a work item for each one to
 * screen; RenderHalftoneTile then fills a single tile from the table.
 */
#include "_manga/layer/halftone_view.h"

#include "_manga/kernel/halftone_table.h"
#include "_manga/image/blit_clip.h"
#include "_manga/layer/work_items.h"

#include <vector>

namespace vask {

namespace {

const int32_t kTile = CImageTile1::kTileSize;

// The source tile of cell (col, row) or its value; absent 0 outside the grid.
const CImage8* SourceTile(CImageTile8& source, int32_t col, int32_t row, uint8_t& value)
{
    value = 0;
    // The target may have more cells than the source; the extra ones read as 0 and get cleared.
    if (col >= source.m_tilesX || row >= source.m_tilesY)
        return nullptr;
    const int32_t n = col + row * source.m_tilesX;
    value = source.m_uniform[n].m_v;
    if (source.m_tiles[n] != nullptr)
        source.TouchTile(n);
    return source.m_tiles[n];
}

} // namespace

void RenderHalftoneTiles(const CHalftoneTable& table, CImageTile1& target, CImageTile8& source, int32_t x, int32_t y,
                         int32_t w, int32_t h, int32_t ofsX, int32_t ofsY)
{
    TRect cells(x, y, w, h);
    if (!ClipRectToSize(target.m_width, target.m_height, cells))
        return;
    // Pixels 100..199 touch cells 0 and 1, so both are screened whole.
    cells.ToCells(kTile);
    std::vector<THalftoneTileItem> items;
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
        for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
            uint8_t value = 0;
            const CImage8* tile = SourceTile(source, col, row, value);
            if (tile == nullptr && value == 0) {
                target.ClearTile(col, row);
                continue;
            }
            if (target.GetTileForWrite(col, row) == nullptr)
                continue;
            // The item holds pointers to the table, the target and the source tile, so these must
            // stay in place until the items have run. A uniform non-zero cell is queued too, with
            // a null tile, as its dots still vary by position.
            items.push_back(THalftoneTileItem{&table, &target, tile, value, col, row, ofsX, ofsY});
        }
    }
    RunWorkItems(items);
}

void RenderHalftoneTile(const CHalftoneTable& table, CImageTile1& target, const CImage8* source, uint8_t value,
                        int32_t col, int32_t row, int32_t ofsX, int32_t ofsY)
{
    const int32_t n = col + row * target.m_tilesX;
    CImage1* tile = target.m_tiles[n];
    if (tile == nullptr)
        return;
    // Column 2 with a phase of 5 starts at 2 * 128 + 5 = 261 in the table's coordinates.
    const int32_t x0 = col * kTile + CHalftoneTable::GetPhase(ofsX, table.GetPhaseWidth());
    const int32_t y0 = row * kTile + CHalftoneTable::GetPhase(ofsY, table.GetPhaseHeight());
    for (int32_t y = 0; y < kTile; ++y) {
        const TPixel8* values = source != nullptr ? source->PixelPtrConst(0, y) : nullptr;
        table.LookupRow(x0, y0 + y, values, value, kTile, tile->GetRow(y));
    }
    target.TouchTile(n);
}

} // namespace vask
