// The working copies brought up to date after the current layer changed in
// a rectangle, the composite pixel lookup, the content bounds of folders and
// of the selection, and the single-layer pixel operations.
#include "_manga/document/manga_doc.h"

#include "_manga/core/progress.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/layer/select_mask.h"

namespace vask {

namespace {

// Keeps copies of the current layer's pixels and mask in step with the layer, and answers what the
// page shows at a pixel and how far content reaches. The sync methods copy from layer to working
// copy and RestoreCurrentLayerFromCopies copies back, both choosing the bitmap by layer kind.
// m_workingCopyLayerId tells whose pixels the copies hold, with -1 after a failed copy. Composite
// tiles are rendered when a lookup finds none. The pixel operations change the bitmap first, then
// take a snapshot and end with UpdateAll.
const int32_t kCompositeTile = 128;
const uint32_t kFlattenWhite = 0xFFFFFFFFu;
// Pixel operations of the 32-bit flat image.
const int32_t kOpFlattenOnColour = 5;
const int32_t kOpAlphaFromDarkness = 6;

// The whole bitmap copied, or only the tiles the rectangle touches when the
// copy already has the bitmap's size; nothing for the all-zero rectangle.
// False when a tile of the copy could not be allocated: the copy then
// differs from the bitmap.
template <class TTile>
bool SyncCopy(TTile& copy, const TTile& bitmap, const TRect& rect)
{
    if (rect.EqualsSize(bitmap.m_width, bitmap.m_height)) {
        copy.Copy(bitmap);
        return true;
    }
    if (!rect.IsEmpty() && copy.m_width == bitmap.m_width && copy.m_height == bitmap.m_height)
        return copy.CopyTilesInRect(bitmap, &rect);
    return true;
}

// The bitmap's tight or tile-level bounds.
template <class TTile>
TRect GetImageBounds(const TTile& image, bool exact)
{
    return exact ? image.GetContentBounds() : image.GetTileBounds();
}

// A bitmap layer's bounds of kinds 1, 2, 4 and 5 in layer coordinates; all-zero for other kinds.
TRect GetBitmapBounds(const CMangaLayer& layer, bool exact)
{
    switch (layer.GetKind()) {
    case 1:
        return GetImageBounds(layer.m_image1, exact);
    case 2:
        return GetImageBounds(layer.m_image8, exact);
    case 4:
        return GetImageBounds(layer.m_image32, exact);
    case 5:
        return GetImageBounds(layer.m_image64, exact);
    default:
        return TRect();
    }
}

// The rectangle moved by (dx, dy); the all-zero rectangle stays all-zero.
TRect MovedBounds(const TRect& rect, int32_t dx, int32_t dy)
{
    // An all-zero rectangle stands for no content; shifted by (10, 5) it would no longer be
    // all-zero and would bring a false position into a union.
    return rect.IsEmpty() ? rect : TRect(rect, dx, dy);
}

// Every tile of the 32-bit bitmap made present and run through a pixel
// operation, one progress step per row of tiles.
void ApplyPixelOperation(CImageTile32& image, int32_t op, uint32_t colour, TProgressFunc progress)
{
    // The operation must also reach areas that have no tile yet, such as blank parts to be filled
    // with a background, so the tiles are created before the loop.
    image.PrepareTiles(0, 0, image.m_width, image.m_height);
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            if (CImage32* tile = image.GetTileForWrite(col, row))
                tile->PixelOperation(op, colour);
        }
        SetProgressCount(progress, row + 1, image.m_tilesY);
    }
    image.Optimize();
}

} // namespace

// ---- working copies ----

void CMangaDoc::SyncWorkingCopies(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return;
    m_workingCopyLayerId = layer->GetId();
    const TRect rect(x, y, w, h);
    bool synced = true;
    switch (layer->GetKind()) {
    case 5:
        synced = SyncCopy(m_workingCopy64, layer->m_image64, rect);
        break;
    // Kinds 4 and 9 both keep their pixels in the 32-bit bitmap, so they share one working copy.
    case 4:
    case 9:
        synced = SyncCopy(m_workingCopy32, layer->m_image32, rect);
        break;
    case 3:
        synced = SyncCopy(m_workingCopy16, layer->m_image16, rect);
        break;
    case 2:
        synced = SyncCopy(m_workingCopy8, layer->m_image8, rect);
        break;
    case 1:
        synced = SyncCopy(m_workingCopy1, layer->m_image1, rect);
        break;
    default:
        break;
    }
    // A copy unlike its layer must not be the source of the next undo
    // record: the next stroke takes a fresh snapshot.
    if (!synced)
        m_workingCopyLayerId = -1;
    // Reached for kinds without a working copy and after a failed copy too.
    m_strokeBuffer.ClearLayerImages();
}

// The mask's counterpart of SyncWorkingCopies: the whole mask when the rectangle has its size,
// otherwise just the rectangle, written to the same coordinates in the copy. For a layer without a
// mask the old copy stays as it is.
void CMangaDoc::SyncMaskCopy(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || !layer->HasMask())
        return;
    const CImageTile16& mask = layer->GetMask()->m_image;
    if (TRect(x, y, w, h).EqualsSize(mask.m_width, mask.m_height)) {
        m_layerMaskCopy.Copy(mask);
        return;
    }
    CImageTile16::TContext copy;
    m_layerMaskCopy.Blt(copy, x, y, mask, x, y, w, h);
}

// The reverse of SyncWorkingCopies, with the same mapping of kinds. The id of the copied layer is
// not compared here, so the copies must hold the current layer's pixels when this is called. A
// kind without a working copy gives false.
bool CMangaDoc::RestoreCurrentLayerFromCopies()
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    switch (layer->GetKind()) {
    case 5:
        layer->m_image64.Copy(m_workingCopy64);
        break;
    case 4:
    case 9:
        layer->m_image32.Copy(m_workingCopy32);
        break;
    case 3:
        layer->m_image16.Copy(m_workingCopy16);
        break;
    case 2:
        layer->m_image8.Copy(m_workingCopy8);
        break;
    case 1:
        layer->m_image1.Copy(m_workingCopy1);
        break;
    default:
        return false;
    }
    return layer->UpdateAll();
}

// ---- composite pixel ----

uint32_t CMangaDoc::GetCompositePixel(uint32_t x, uint32_t y)
{
    // The arguments are unsigned, so a negative coordinate arrives as a huge number and is turned
    // away by the same test as one past the edge.
    if (x >= static_cast<uint32_t>(m_width) || y >= static_cast<uint32_t>(m_height))
        return 0;
    const int32_t col = static_cast<int32_t>(x / kCompositeTile);
    const int32_t row = static_cast<int32_t>(y / kCompositeTile);
    TPixel32 value{0};
    if (m_compositeTiles.GetTileOrValue(col, row, value) == nullptr) {
        if (CImage32* tile = m_compositeTiles.GetTileForWrite(col, row)) {
            TRenderParam param;
            param.m_background = 0;
            param.m_noHalftone = 1;
            param.m_activeLayerOnly = m_showActiveLayerOnly;
            // The tile row serves as the band number, and the negative offset brings the tile's
            // left edge to column 0. Pixel (300, 130) lies in column 2, row 1, so the offset is
            // -256.
            m_compositor->RenderBand(tile, nullptr, &param, row, -kCompositeTile * col);
            m_compositeTiles.TouchTile(col + row * m_compositeTiles.m_tilesX);
        }
    }
    return m_compositeTiles.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y)).m_v;
}

// ---- content bounds ----

TRect CMangaDoc::GetFolderContentBounds(int32_t folderIndex, bool exact) const
{
    TRect bounds;
    int32_t first = 0;
    int32_t last = 0;
    // False for a layer that is no folder and for a folder without contents; both give the empty
    // rectangle.
    if (!GetFolderRange(folderIndex, first, last))
        return bounds;
    for (int32_t i = first; i <= last; ++i) {
        const CMangaLayer* layer = GetLayer(i);
        // The bounds are in layer coordinates and each layer has its own offset, so they are moved
        // before they are joined.
        bounds.Include(MovedBounds(GetBitmapBounds(*layer, exact), layer->GetOfsX(), layer->GetOfsY()));
    }
    return bounds;
}

TRect CMangaDoc::GetCurrentFolderContentBounds(bool exact) const
{
    return GetFolderContentBounds(GetCurrentIndex(), exact);
}

// An existing selection decides alone, and the marked layers are not looked at. Without one, the
// bounds of what is being edited on each marked layer are joined, pixels and mask separately.
TRect CMangaDoc::GetSelectionOrLayersBounds(bool exact)
{
    if (HasSelection()) {
        TRect bounds = GetImageBounds(GetCurrentSelectMask()->GetMask(), exact);
        if (exact)
            bounds.Inflate(1, 1);
        return bounds;
    }
    TRect bounds;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (!IsLayerMarked(i))
            continue;
        bool pixels = false;
        bool mask = false;
        layer->GetEditTargets(pixels, mask);
        if (pixels && layer->IsFolder())
            bounds.Include(GetFolderContentBounds(i, exact));
        if (pixels && layer->IsRasterOrPen()) {
            const TRect own = exact || layer->IsPen() ? layer->GetBounds() : layer->GetDraftRect();
            bounds.Include(MovedBounds(own, layer->GetOfsX(), layer->GetOfsY()));
        }
        if (mask && layer->HasMask()) {
            const CLayerMask& layerMask = *layer->GetMask();
            // The mask is placed by its own offset, not by the layer's.
            bounds.Include(
                MovedBounds(GetImageBounds(layerMask.m_image, exact), layerMask.GetOfsX(), layerMask.GetOfsY()));
        }
    }
    bounds.Inflate(1, 1);
    return bounds;
}

// ---- single-layer pixel operations ----

bool CMangaDoc::BakeCurrentHalftone(TProgressFunc progress)
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    // Other kinds have nothing to bake; that counts as success except for kind 0.
    if (!layer->IsKind8())
        return layer->GetKind() != 0;
    layer->SetModified();
    SetBusy(true);
    const CHalftoneTable& table = layer->m_halftone;
    const int32_t phaseX = CHalftoneTable::GetPhase(layer->GetOfsX(), table.GetPhaseWidth());
    const int32_t phaseY = CHalftoneTable::GetPhase(layer->GetOfsY(), table.GetPhaseHeight());
    CImageTile8& image = layer->m_image8;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint8_t v = image.GetPixel(x, y).m_v;
            // Zero pixels stay zero whatever the table holds. For the rest the lowest bit of the
            // table entry decides: a value of 100 becomes 255 if the bit is set and 0 if not.
            if (v != 0)
                image.SetPixel(x, y, TPixel8{static_cast<uint8_t>((table.Lookup(x + phaseX, y + phaseY, v) & 1) ? 255 : 0)});
        }
        SetProgressCount(progress, y + 1, image.m_height);
    }
    image.Optimize();
    SnapshotCurrentLayer();
    // The loop reads the layer's own halftone through a reference, so the setting may change only
    // after it. The line value is passed back in unchanged.
    layer->SetHalftone(0, layer->GetHalftoneLine(), true);
    const bool result = layer->UpdateAll();
    SetBusy(false);
    return result;
}

bool CMangaDoc::FlattenCurrentLayerOnWhite(TProgressFunc progress)
{
    return ApplyCurrentPixelOperation(kOpFlattenOnColour, kFlattenWhite, progress);
}

bool CMangaDoc::CurrentLayerAlphaFromDarkness(uint32_t colour, TProgressFunc progress)
{
    return ApplyCurrentPixelOperation(kOpAlphaFromDarkness, colour, progress);
}

// Shared body of the two operations above. A layer that is not 32-bit is left unchanged and
// reports true, except kind 0, which reports false like a missing layer.
bool CMangaDoc::ApplyCurrentPixelOperation(int32_t op, uint32_t colour, TProgressFunc progress)
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr)
        return false;
    if (!layer->IsKind32())
        return layer->GetKind() != 0;
    layer->SetModified();
    SetBusy(true);
    ApplyPixelOperation(layer->m_image32, op, colour, progress);
    SnapshotCurrentLayer();
    ResizeMipmapLevels<CImageTile32>(layer->GetLevels32());
    const bool result = layer->UpdateAll();
    SetBusy(false);
    return result;
}

} // namespace vask
