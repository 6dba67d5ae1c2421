// Erasing through several layers at once: the stroke's 16-bit coverage is
// erased out of every eligible layer of the document. Each layer keeps the
// pre-stroke pixels of the cells the stroke reaches in its backup, so every
// application erases from the pixels as they were before the stroke, and
// the brush tool builds the undo record from them.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/brush_info.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"

namespace vask {

namespace {

// The backup's tiles of the cells become the bitmap's as they are now: a
// copy of a present tile, else the absent tile's value.
template <class TTile>
void SaveCells(TTile& bitmap, TTile& backup, const std::vector<TRect>& cells)
{
    for (const TRect& cell : cells) {
        const int32_t col = cell.x / TTile::kTileSize;
        const int32_t row = cell.y / TTile::kTileSize;
        if (col >= bitmap.m_tilesX || row >= bitmap.m_tilesY || col >= backup.m_tilesX || row >= backup.m_tilesY)
            continue;
        typename TTile::TPixel value;
        const typename TTile::TImageType* source = bitmap.GetTileOrValue(col, row, value);
        if (source != nullptr) {
            if (typename TTile::TImageType* target = backup.GetTileForWrite(col, row))
                target->Copy(*source);
            continue;
        }
        backup.SetNoCount(true);
        backup.FillTile(col, row, value);
        backup.SetNoCount(false);
    }
}

// Saves the new cells, restores the layer rectangle from the backup and
// erases the coverage out of it.
template <class TTile>
void EraseLayer(TTile& bitmap, TTile& backup, const std::vector<TRect>& cells, const TRect& layerRect,
                int32_t op, uint32_t opacity, const CImageTile16& coverage, const TRect& docRect, int32_t ofsX,
                int32_t ofsY, bool erase)
{
    SaveCells(bitmap, backup, cells);
    bitmap.CopyRectByTiles(backup, layerRect);
    if (!erase)
        return;
    typename TTile::TContext ctx(op);
    ctx.m_opacity = static_cast<typename TTile::TContext::TChannel>(opacity);
    BltTileAlignedMT(ctx, bitmap, -ofsX, -ofsY, coverage, docRect);
}

// Whether the layer at index takes part in an erase-through of the type.
bool TakesPart(const CMangaDoc& doc, int32_t index, int32_t type, int32_t folderId)
{
    const CMangaLayer* layer = doc.GetLayer(index);
    if (!doc.IsLayerVisibleInTree(index) || doc.IsLayerLockedInTree(index))
        return false;
    const CMangaSettings* settings = doc.GetSettings();
    if (settings != nullptr && settings->m_excludeClipping != 0 && layer->IsClipping())
        return false;
    if (type == kEraseThroughSelected)
        return doc.IsMarkedInTree(index);
    if (type == kEraseThroughFolder)
        return layer->GetParentId() == folderId;
    return true;
}

} // namespace

void CBrushEngine::ApplyEraseThrough(CBrushInfo* brush, const TRect& docRect, const CImageTile16& coverage)
{
    CMangaDoc* doc = m_target.m_doc;
    if (doc == nullptr)
        return;
    const CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    if (current == nullptr)
        return;
    const int32_t folderId = current->IsFolder() ? current->GetId() : current->GetParentId();
    const int32_t type = brush->m_unified.GetEraseThroughType();
    const uint32_t opacity8 = static_cast<uint32_t>(brush->m_alpha * 255.0);
    const uint32_t opacity16 = static_cast<uint32_t>(brush->m_alpha * 65535.0);
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        if (!TakesPart(*doc, i, type, folderId))
            continue;
        CMangaLayer* layer = doc->GetLayer(i);
        const int32_t ofsX = layer->GetOfsX();
        const int32_t ofsY = layer->GetOfsY();
        TRect layerRect;
        layerRect.SetIntersect(TRect(docRect, -ofsX, -ofsY), layer->m_tileBounds);
        if (layerRect.IsEmpty())
            continue;
        // The whole moved rectangle is marked; its cells new to this stroke are saved.
        layer->m_origDirty.AddRect(TRect(docRect, -ofsX, -ofsY));
        std::vector<TRect> cells;
        layer->m_origDirty.GetNewRects(cells);
        const TRect moved(docRect, -ofsX, -ofsY);
        if (layer->IsKind64())
            EraseLayer(layer->m_image64, layer->m_orig64, cells, moved, PAINT_ERASE_SCALE, opacity16, coverage,
                       docRect, ofsX, ofsY, true);
        else if (layer->IsKind32())
            EraseLayer(layer->m_image32, layer->m_orig32, cells, moved, PAINT_ERASE_SCALE, opacity8, coverage,
                       docRect, ofsX, ofsY, true);
        else if (layer->IsKind8())
            EraseLayer(layer->m_image8, layer->m_orig8, cells, moved, PAINT_PROTECT_SUB, opacity8, coverage,
                       docRect, ofsX, ofsY, true);
        else if (layer->IsKind1())
            EraseLayer(layer->m_image1, layer->m_orig1, cells, moved, PAINT_PROTECT_SUB, 255, coverage, docRect,
                       ofsX, ofsY, brush->m_type == kBrushErase);
    }
}

} // namespace vask
