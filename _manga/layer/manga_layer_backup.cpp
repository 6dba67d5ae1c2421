// The stroke backup at work: restoring a layer from it, exchanging and
// copying it back, re-deriving its dirty cells, and the displacement
// (liquify) edit that re-samples the layer from it.
#include "_manga/layer/manga_layer.h"

#include "_manga/image/image_tile_format.h"
#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/liquify_tiles.h"
#include "_manga/layer/marked_tiles.h"
#include "_manga/layer/work_items.h"

namespace vask {

namespace {

// Layer pixels and their backup are both grids of 128-pixel tiles, where a tile is either an
// allocated image or a null pointer with one uniform value standing in for it. The public methods
// go through WithRasterBitmap, which hands a generic lambda the image and its backup, so one body
// serves different pixel formats. ApplyDisplacement saves tiles first and then builds work items
// that read the backup and write the image. RestoreFromBackup goes the other way for the cells in
// m_origDirty, which MarkBackupDirty can rebuild from the tiles the backup holds.
const int32_t kBackupTile = 128;

// The backup's tile (col, row) becomes the bitmap's tile as it is now.
template <class TTile>
void BackUpTile(TTile& bitmap, TTile& backup, int32_t col, int32_t row)
{
    // Receives the uniform value when the bitmap has no image for this tile; it is used only if
    // source is null.
    typename TTile::TPixel value;
    const typename TTile::TImageType* source = bitmap.GetTileOrValue(col, row, value);
    typename TTile::TImageType* target = backup.GetTileForWrite(col, row);
    if (target == nullptr)
        return;
    if (source != nullptr)
        target->Copy(*source);
    else
        target->Fill(value);
}

template <class TTile>
bool BackupHolds(const TTile& backup, int32_t n)
{
    // A missing tile still counts as content when its uniform value has any bit set; only a null
    // tile with an all-zero value is empty.
    return backup.m_tiles[n] != nullptr || TTileFormat<typename TTile::TImageType>::Bits(backup.m_uniform[n]) != 0;
}

// The field's present tile at document tile (col, row), or null.
const CImage64* GetFieldTile(const CImageTile64& map, int32_t col, int32_t row)
{
    // The unsigned casts let one comparison reject both ends: -1 becomes 4294967295 and fails
    // against any tile count.
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(map.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(map.m_tilesY))
        return nullptr;
    return map.m_tiles[col + row * map.m_tilesX];
}

// One item per layer tile under the document rectangle whose backup holds
// something; every destination tile fetched here, on the calling thread.
template <class TTile>
std::vector<TLiquifyItem<TTile>> MakeLiquifyItems(TTile& bitmap, const TTile& backup, const CImageTile64& map,
                                                  int32_t interpolation, const TRect& docRect, int32_t ofsX,
                                                  int32_t ofsY)
{
    // True when layer tiles coincide with document tiles, so each layer tile needs just one field
    // tile. Negative offsets work too: -256 % 128 is 0, and -256 / 128 is exactly -2.
    const bool aligned = ofsX % kBackupTile == 0 && ofsY % kBackupTile == 0;
    TRect cells;
    // Moves the document rectangle into layer coordinates and clips it to the tile grid, so the
    // loops below cannot leave the bitmap.
    cells.SetIntersect(TRect(docRect, -ofsX, -ofsY), TRect(bitmap.m_tilesX * kBackupTile, bitmap.m_tilesY * kBackupTile));
    std::vector<TLiquifyItem<TTile>> items;
    if (cells.w <= 0 || cells.h <= 0)
        return items;
    cells.ToCells(kBackupTile);
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
        for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
            // An empty backup tile yields no item, so the layer tile there stays as it is. The
            // index uses the backup's row width while the loop follows the bitmap's grid, so the
            // two grids must match.
            if (!BackupHolds(backup, col + row * backup.m_tilesX))
                continue;
            typename TTile::TImageType* target = bitmap.GetTileForWrite(col, row);
            if (target == nullptr)
                continue;
            TLiquifyItem<TTile> item{nullptr, col, row, ofsX, ofsY, interpolation, &backup, target, &map};
            if (aligned) {
                // The item switches to document tile coordinates here. With ofsX 128, layer column
                // 1 becomes document column 2. The field tile may be null, and the item is queued
                // even then.
                item.m_col = col + ofsX / kBackupTile;
                item.m_row = row + ofsY / kBackupTile;
                item.m_field = GetFieldTile(map, item.m_col, item.m_row);
                item.m_fieldImage = nullptr;
            }
            items.push_back(item);
        }
    }
    return items;
}

} // namespace

void CMangaLayer::ApplyDisplacement(const std::vector<TRect>& backupRects, const CImageTile64& map,
                                    int32_t interpolation, const TRect& docRect)
{
    const int32_t ofsX = GetOfsX();
    const int32_t ofsY = GetOfsY();
    WithRasterBitmap(*this, [&](auto& bitmap, auto& backup) {
        for (const TRect& rect : backupRects)
            BackUpTile(bitmap, backup, rect.x / kBackupTile, rect.y / kBackupTile);
        // Must follow the whole backup loop, because the items sample from the backup. Listing a
        // tile again in a later call replaces its saved pixels with the already displaced ones.
        RunWorkItems(MakeLiquifyItems(bitmap, backup, map, interpolation, docRect, ofsX, ofsY));
    });
}

// Leaves m_origDirty untouched, so the same cells can be restored again.
void CMangaLayer::RestoreFromBackup()
{
    std::vector<TRect> cells;
    m_origDirty.GetRects(cells);
    WithRasterBitmap(*this, [&cells](auto& bitmap, auto& backup) {
        for (const TRect& cell : cells) {
            const int32_t col = cell.x / kBackupTile;
            const int32_t row = cell.y / kBackupTile;
            // The casts have already ruled out negative indices by the time the signed comparisons
            // with the bitmap's size run.
            if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(backup.m_tilesX) ||
                static_cast<uint32_t>(row) >= static_cast<uint32_t>(backup.m_tilesY) || col >= bitmap.m_tilesX ||
                row >= bitmap.m_tilesY)
                continue;
            const int32_t n = col + row * backup.m_tilesX;
            const auto* source = backup.m_tiles[n];
            if (source == nullptr) {
                // No image was saved for this cell, so its uniform value is the whole content.
                bitmap.FillTile(col, row, backup.m_uniform[n]);
                continue;
            }
            if (auto* target = bitmap.GetTileForWrite(col, row)) {
                target->Copy(*source);
                // The uniform value is stored apart from the tile image and has to be carried over
                // separately.
                bitmap.m_uniform[col + row * bitmap.m_tilesX] = backup.m_uniform[n];
            }
        }
    });
    UpdateCacheRect(m_origDirty.GetCellBounds(), true);
}

// Unlike RestoreFromBackup, this makes no UpdateCacheRect call of its own and passes on no cell
// list.
void CMangaLayer::SwapWithBackup()
{
    WithRasterBitmap(*this, [](auto& bitmap, auto& backup) { SwapMarkedTiles(bitmap, backup); });
}

void CMangaLayer::CopyBackupToImage()
{
    WithRasterBitmap(*this, [](auto& bitmap, auto& backup) { CopyMarkedTiles(bitmap, backup); });
}

void CMangaLayer::MarkBackupDirty()
{
    // Cells from earlier marking must go first, since the loop only adds.
    m_origDirty.Clear();
    WithRasterBitmap(*this, [this](auto&, auto& backup) {
        for (int32_t row = 0; row < backup.m_tilesY; ++row) {
            for (int32_t col = 0; col < backup.m_tilesX; ++col) {
                // Only allocated tiles are marked; a cell held just as a uniform value is not.
                // Column 2, row 1 gives the rectangle at (256, 128), which RestoreFromBackup
                // divides back to the same tile.
                if (backup.m_tiles[col + row * backup.m_tilesX] != nullptr)
                    m_origDirty.AddRect(TRect(col * kBackupTile, row * kBackupTile, kBackupTile, kBackupTile));
            }
        }
    });
}

void CMangaLayer::TouchTiles(const TRect& rect)
{
    TRect grown = rect;
    grown.IncludePoint(-GetOfsX(), -GetOfsY());
    WithRasterBitmap(*this, [&grown](auto& bitmap, auto& backup) {
        // Image and backup are prepared with the same rectangle.
        bitmap.PrepareTiles(grown.x, grown.y, grown.w, grown.h);
        backup.PrepareTiles(grown.x, grown.y, grown.w, grown.h);
    });
}

} // namespace vask
