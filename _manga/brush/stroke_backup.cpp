// The pre-stroke backup: the target's pixels as they were before the stroke,
// copied lazily into the stroke buffer's backup images one 128-pixel cell at
// a time, each cell once per stroke, for the renderers that read the canvas
// and for area application.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/stroke_buffer.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/image/blt.h"
#include "_manga/pixel/paint_context.h"

namespace vask {

namespace {

const int32_t kBackupCell = 128;

// The backup region takes the backup image's size (keeping its cells when it has it already).
void FitRegion(CDirtyRegion& region, int32_t width, int32_t height)
{
    region.Init(width, height, kBackupCell, false);
}

bool IsTipBlock(int32_t tip)
{
    return tip >= 0 && tip < CBrushEngine::kTipCount;
}

// The value a copied layer pixel takes in the backup image, for the pairs
// whose copy painter (the one CopyRectAt runs) replaces the pixel whatever
// it held. False for the others (8-bit layers are painted onto the backup
// as coverage), whose cells are always copied.
bool GetCopiedValue(TPixel64 value, TPixel64& copied)
{
    const TPixel64 zero = TPaintTraits<TPixel64>::Zero();
    copied = PaintPixel64To64(TBltContext<CImageTile64>(), &zero, &value);
    return true;
}

bool GetCopiedValue(TPixel32 value, TPixel64& copied)
{
    const TPixel64 zero = TPaintTraits<TPixel64>::Zero();
    copied = PaintPixel32To64(TBltContext<CImageTile64>(), &zero, &value);
    return true;
}

template <class TValue, class TCopied>
bool GetCopiedValue(TValue, TCopied&)
{
    return false;
}

// A cell that is one whole absent tile of the layer becomes an absent backup
// tile of the copied value: the pixels the copy would give, without a tile
// to allocate and fill before the dabs reach the cell (many never do). False
// for any other cell, which is then copied.
template <class TLayer, class TBackup>
bool BackupUniformCell(const TLayer& layer, const TRect& source, TBackup& backup, const TRect& cell)
{
    const int32_t size = TLayer::kTileSize;
    if (size != TBackup::kTileSize || source.w != size || source.h != size || source.x % size != 0 ||
        source.y % size != 0)
        return false;
    const int32_t n = source.x / size + source.y / size * layer.m_tilesX;
    typename TBackup::TPixel copied;
    if (layer.m_tiles[n] != nullptr || !GetCopiedValue(layer.m_uniform[n], copied))
        return false;
    backup.FillTile(cell.x / size, cell.y / size, copied);
    return true;
}

} // namespace

template <class TLayer, class TBackup>
void CBrushEngine::BackupCells(CDirtyRegion& region, const TRect& rect, const TLayer* layer, TBackup& backup)
{
    FitRegion(region, backup.m_width, backup.m_height);
    region.AddRect(rect);
    std::vector<TRect> cells;
    region.GetNewRects(cells);
    for (const TRect& cell : cells) {
        const TRect source(cell, -m_originX, -m_originY);
        const bool inside = layer != nullptr && source.x >= 0 && source.y >= 0 &&
                            source.GetRight() <= layer->m_width && source.GetBottom() <= layer->m_height;
        // What lies outside the layer reads as transparent black.
        if (!inside)
            backup.ClearRect(cell);
        if (layer != nullptr && !(inside && BackupUniformCell(*layer, source, backup, cell)))
            CopyRectAt(backup, cell.x, cell.y, *layer, source, nullptr);
    }
}

void CBrushEngine::InitBackupRegion(int32_t width, int32_t height)
{
    m_backupRegion.Init(width, height, kBackupCell, true);
}

void CBrushEngine::InitTipBackupRegion(int32_t tip)
{
    if (m_target.m_buffer != nullptr && IsTipBlock(tip)) {
        const CImageTile64& backup = m_target.m_buffer->m_color64[tip];
        m_tipBackupRegions[tip].Init(backup.m_width, backup.m_height, kBackupCell, true);
    }
}

void CBrushEngine::BackupLayer64(const TRect& rect)
{
    if (m_target.m_buffer != nullptr)
        BackupCells(m_backupRegion, rect, m_target.m_layer64, m_target.m_buffer->m_color64[0]);
}

void CBrushEngine::BackupLayer32(const TRect& rect)
{
    if (m_target.m_buffer != nullptr)
        BackupCells(m_backupRegion, rect, m_target.m_layer32, m_target.m_buffer->m_color64[0]);
}

void CBrushEngine::BackupLayer8(const TRect& rect)
{
    if (m_target.m_buffer != nullptr)
        BackupCells(m_backupRegion, rect, m_target.m_layer8, m_target.m_buffer->m_coverage16[0]);
}

void CBrushEngine::BackupLayerTip(const TRect& rect, int32_t tip, int32_t kind)
{
    if (m_target.m_buffer == nullptr || !IsTipBlock(tip))
        return;
    CImageTile64& backup = m_target.m_buffer->m_color64[tip];
    CDirtyRegion& region = m_tipBackupRegions[tip];
    switch (kind) {
    case kTarget64:
        BackupCells(region, rect, m_target.m_layer64, backup);
        break;
    case kTarget32:
        BackupCells(region, rect, m_target.m_layer32, backup);
        break;
    case kTarget8:
        BackupCells(region, rect, m_target.m_layer8, backup);
        break;
    case kTarget1:
        BackupCells(region, rect, m_target.m_layer1, backup);
        break;
    default:
        break;
    }
}

void CBrushEngine::BackupLayerTipBlurred(const TRect& rect, int32_t tip, double radius, int32_t kind)
{
    if (m_target.m_buffer == nullptr || !IsTipBlock(tip))
        return;
    CDirtyRegion& region = m_tipBackupRegions[tip];
    FitRegion(region, m_target.m_buffer->m_color64[tip].m_width, m_target.m_buffer->m_color64[tip].m_height);
    // The cells this call copies for the first time get their blurred copy too.
    CDirtyRegion before = region;
    BackupLayerTip(rect, tip, kind);
    before.AddRect(rect);
    std::vector<TRect> cells;
    before.GetNewRects(cells);
    CImageTile64& blurred = m_target.m_buffer->m_color64[CStrokeBuffer::kColorImageCount - 1];
    for (const TRect& cell : cells) {
        const TRect source(cell, -m_originX, -m_originY);
        if (kind == kTarget64 && m_target.m_layer64 != nullptr)
            BlurRect64(blurred, cell.x, cell.y, *m_target.m_layer64, source, radius);
        else if (kind == kTarget32 && m_target.m_layer32 != nullptr)
            BlurRect32To64(blurred, cell.x, cell.y, *m_target.m_layer32, source, radius);
        else if (kind == kTarget8)
            BlurRect64(blurred, cell.x, cell.y, m_target.m_buffer->m_color64[tip], cell, radius);
    }
}

} // namespace vask
