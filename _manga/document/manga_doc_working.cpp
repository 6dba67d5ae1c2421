// The working copies of the current layer, the document side of the liquify
// tool and the sizing of a layer's reduction levels.
#include "_manga/document/manga_doc.h"

#include "_manga/brush/brush_env.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/layer/select_mask.h"

#include <algorithm>

namespace vask {

namespace {

// Pixels along one side of a tile. The field's m_tilesX and m_tilesY count tiles, so multiplying
// them by this gives its extent in pixels.
const int32_t kCellSize = 128;
// Displacements are fixed point with 16 fraction bits, so 65536 stands for one pixel.
const int32_t kFixedShift = 16;
// Bilinear, the liquify brush's default interpolation.
const int32_t kDefaultLiquifyInterpolation = 1;

int32_t GetLiquifyInterpolation(CBrushEnv* env)
{
    // Liquify can be applied with no environment or before a brush is chosen; both cases fall back
    // to the default.
    if (env == nullptr || env->GetCurrentBrush() == nullptr)
        return kDefaultLiquifyInterpolation;
    return env->GetCurrentBrush()->m_params.m_liquifyValue4;
}

// The rectangle moved into the layer's coordinates.
TRect ToLayerRect(const TRect& rect, const CMangaLayer& layer)
{
    // A document x of 100 in a layer with offset 30 becomes layer x 70. ApplyLiquify adds the
    // offsets again where it needs document coordinates.
    return TRect(rect, -layer.GetOfsX(), -layer.GetOfsY());
}

} // namespace

// Gives a bound in whole pixels on how far the field moves anything in rect. Whole tiles are
// measured, so a large displacement elsewhere in a touched tile counts too, and the bound may be
// wider than rect strictly needs. An empty rect or a field without tiles there gives 1 and 1.
void GetDisplacementExtent(const CImageTile64& field, const TRect& rect, int32_t& dx, int32_t& dy)
{
    int32_t largestX = 0;
    int32_t largestY = 0;
    if (rect.h > 0 && rect.w > 0) {
        TRect cells;
        // The rectangle may reach past the field. Clipping it to the tile grid keeps the index col
        // + row * m_tilesX inside m_tiles.
        cells.SetIntersect(rect, TRect(field.m_tilesX * kCellSize, field.m_tilesY * kCellSize));
        if (!cells.IsEmpty())
            cells.ToCells(kCellSize);
        for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
            for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
                const CImage64* tile = field.m_tiles[col + row * field.m_tilesX];
                // A tile that was not allocated holds no displacement and counts as zero.
                if (tile == nullptr)
                    continue;
                int32_t mx = 0;
                int32_t my = 0;
                tile->GetMaxPairMagnitude(mx, my);
                largestX = std::max(largestX, mx);
                largestY = std::max(largestY, my);
            }
        }
    }
    // The shift drops the fraction and the 1 makes up for it: 2.5 pixels is 163840, which shifts
    // to 2 and gives 3. A whole 2.0 also gives 3.
    dx = (largestX >> kFixedShift) + 1;
    dy = (largestY >> kFixedShift) + 1;
}

// ---- working copies ----

void CMangaDoc::SnapshotCurrentLayer()
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    // Kind 0 matches none of the tests below, so without a current layer all five copies are
    // emptied.
    const int32_t kind = layer != nullptr ? layer->GetKind() : 0;
    // The copy of the layer's depth is copied over in place below, keeping
    // the tiles it shares with the layer; the others are emptied first, so
    // that the copies never hold more than the old snapshot or the new one.
    if (kind != 5)
        m_workingCopy64.Clear();
    if (kind != 4 && kind != 9)
        m_workingCopy32.Clear();
    if (kind != 3)
        m_workingCopy16.Clear();
    if (kind != 2)
        m_workingCopy8.Clear();
    if (kind != 1)
        m_workingCopy1.Clear();
    if (layer == nullptr)
        return;
    m_workingCopyLayerId = layer->GetId();
    switch (layer->GetKind()) {
    case 5:
        m_workingCopy64.Copy(layer->m_image64);
        break;
    // Kinds 4 and 9 both keep their pixels in m_image32 and so share one working copy, here and in
    // the test above.
    case 4:
    case 9:
        m_workingCopy32.Copy(layer->m_image32);
        break;
    case 3:
        m_workingCopy16.Copy(layer->m_image16);
        break;
    case 2:
        m_workingCopy8.Copy(layer->m_image8);
        break;
    case 1:
        m_workingCopy1.Copy(layer->m_image1);
        break;
    default:
        break;
    }
    // The stroke buffer's layer images follow the layer's own size, which need not be the
    // document's.
    m_strokeBuffer.ResizeLayerImages(layer->GetWidth(), layer->GetHeight());
}

void CMangaDoc::SnapshotSelection()
{
    // Cleared before the test, so that having no selection leaves an empty copy and not the
    // previous selection.
    m_selectionCopy.Clear();
    if (CSelectMask* selection = GetCurrentSelectMask())
        m_selectionCopy.Copy(selection->GetMask());
}

void CMangaDoc::SnapshotLayerMask()
{
    // As with the selection, a layer without a mask must leave an empty copy behind.
    m_layerMaskCopy.Clear();
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer != nullptr && layer->HasMask())
        m_layerMaskCopy.Copy(layer->GetMask()->m_image);
}

void CMangaDoc::MoveLayersAndSnapshot(const std::vector<TLayerMove>& moves, bool reverse)
{
    // Each move holds the layer's index, then its x and y shift. With reverse a shift of (5, -3)
    // is applied as (-5, 3), which takes the same list back.
    const int32_t sign = reverse ? -1 : 1;
    for (const TLayerMove& move : moves) {
        CMangaLayer* layer = GetLayer(move[0]);
        if (layer != nullptr && (layer->IsRaster() || layer->IsText() || layer->IsVector()))
            layer->Move(sign * move[1], sign * move[2]);
    }
    // Taken after the loop, because the current layer may be one of those just moved.
    SnapshotCurrentLayer();
}

// ---- liquify ----

bool CMangaDoc::HasPendingLiquify() const
{
    // A layer counts as pending while its m_origDirty region holds anything. ApplyLiquify fills
    // that region when it grows the area, and ClearLiquifyRegions empties it.
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (!GetLayer(i)->m_origDirty.IsEmpty())
            return true;
    }
    return false;
}

// Pushes the marked layers' pixels along the stroke buffer's displacement field. With grow the
// area is widened by the field's reach and recorded in each layer's dirty region; without it rect
// is taken as it stands and nothing is recorded.
void CMangaDoc::ApplyLiquify(CBrushEnv* env, const TRect& rect, bool grow, bool markChanged)
{
    if (GetLayer(GetCurrentIndex()) == nullptr)
        return;
    const CImageTile64& field = m_strokeBuffer.m_liquify64;
    TRect area = rect;
    if (grow) {
        int32_t dx = 0;
        int32_t dy = 0;
        GetDisplacementExtent(field, rect, dx, dy);
        // Widened on both sides: a 20 x 20 rect at (10, 10) with an extent of 3 and 1 becomes 26 x
        // 22 at (7, 9).
        area.Set(rect.x - dx, rect.y - dy, rect.w + 2 * dx, rect.h + 2 * dy);
    }
    const int32_t interpolation = GetLiquifyInterpolation(env);
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        // The current layer only has to exist; which layers move is decided here, by their mark in
        // the tree and by being neither locked nor hidden.
        if (layer->IsLockedOrHidden() || !IsMarkedInTree(i))
            continue;
        TRect moved;
        // Both rectangles must be in layer coordinates before they are intersected, as the cached
        // bounds are relative to the layer.
        moved.SetIntersect(ToLayerRect(area, *layer), layer->GetCachedBounds());
        if (moved.IsEmpty())
            continue;
        std::vector<TRect> newCells;
        if (grow) {
            // The area is added before the region is asked for its new rectangles, so that the
            // answer takes this call into account. Without grow newCells stays empty.
            layer->m_origDirty.AddRect(moved);
            layer->m_origDirty.GetNewRects(newCells);
        }
        // The field lies in document coordinates, so the clipped rectangle is moved back by the
        // layer's offsets.
        layer->ApplyDisplacement(newCells, field, interpolation,
                                 TRect(moved, layer->GetOfsX(), layer->GetOfsY()));
        layer->UpdateCacheRect(moved, true);
        // Displaced pixels can change the layer's extent, so the bounds are updated only after the
        // pixels have moved.
        layer->UpdateBounds();
        if (markChanged)
            layer->SetModified();
    }
}

// Drops the displacement field, its base and the layers' backups. The dirty regions are not
// emptied here; ClearLiquifyRegions does that.
void CMangaDoc::ResetLiquify()
{
    m_strokeBuffer.m_liquify64.Clear();
    m_strokeBuffer.m_liquifyBase64.Clear();
    ClearSavedTiles();
}

// After this RestoreLiquifyTiles has no backups to work from, so a liquify that is to be taken
// back must be restored first.
void CMangaDoc::ClearSavedTiles()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->ClearBackups();
}

void CMangaDoc::ResetStrokeState(bool clearSavedTiles)
{
    m_strokeBuffer.Clear(true, false);
    m_strokeBuffer.ClearLayerImages();
    // Passing false keeps the backups, so that RestoreLiquifyTiles can still be used after the
    // stroke state is gone.
    if (clearSavedTiles)
        ClearSavedTiles();
}

void CMangaDoc::RestoreLiquifyTiles()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->RestoreFromBackup();
}

void CMangaDoc::ClearLiquifyRegions()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->m_origDirty.Clear();
}

void CMangaDoc::UpdateLayersInRect(const TRect& rect)
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        const TRect moved = ToLayerRect(rect, *layer);
        TRect common;
        common.SetIntersect(moved, layer->GetCachedBounds());
        // The cached bounds only decide whether the layer is touched at all; the update itself
        // gets the whole rectangle, not the clipped one.
        if (!common.IsEmpty())
            layer->UpdateCacheRect(moved);
    }
}

void CMangaDoc::TouchMarkedLayersInRect(const TRect& rect)
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        // The same choice of layers as in ApplyLiquify; the two tests must stay alike for the
        // touched layers to be the displaced ones.
        if (!layer->IsLockedOrHidden() && IsMarkedInTree(i))
            layer->TouchTiles(rect);
    }
}

// ---- reduction sizing ----

void CMangaDoc::ResizeLayerReductions(CMangaLayer* layer)
{
    // The stroke buffers are sized even when there is no layer.
    ResizeStrokeBuffers();
    if (layer == nullptr)
        return;
    switch (layer->GetKind()) {
    case 5:
        ResizeMipmapLevels<CImageTile64>(layer->GetLevels64());
        break;
    case 4:
        ResizeMipmapLevels<CImageTile32>(layer->GetLevels32());
        break;
    case 3:
        ResizeMipmapLevels<CImageTile16>(layer->GetLevels16());
        break;
    case 2:
        ResizeMipmapLevels<CImageTile8>(layer->GetLevels8());
        break;
    case 1:
        // The reduced levels of a 1-bit layer hold 8-bit tiles, hence the two tile types here and
        // the 8-bit type used for GetLevels1 in ClearLayerReductions.
        ResizeMipmapLevels<CImageTile8, CImageTile1>(layer->GetLevels1());
        break;
    default:
        break;
    }
}

void CMangaDoc::ClearLayerReductions()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        ClearReductionLevels<CImageTile32>(layer->GetLevels32());
        ClearReductionLevels<CImageTile8>(layer->GetLevels8());
        ClearReductionLevels<CImageTile8>(layer->GetLevels1());
    }
}

void CMangaDoc::FlushStaleLevels()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->FlushStaleLevels();
}

void CMangaDoc::FlushStaleLevelsThrough(int32_t level)
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        GetLayer(i)->FlushStaleLevelsThrough(level);
}

} // namespace vask
