/*
 * Takes a copy of one layer and writes it back later, through two pairs of calls: Capture with
 * Restore for a whole layer, CaptureRect with RestoreRect for the tiles under a rectangle. Both
 * captures empty the snapshot, copy the properties into a layer of its own, then put the bitmap of
 * the layer's kind into a tile store. Both restores copy the properties first and pick the store
 * by the kind the layer then reports. Null members carry meaning: from them a restore decides what
 * to leave alone, delete or clear.
 */
#include "_manga/undo/undo_layer.h"

#include "_manga/core/dirty_region.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/undo/undo_tiles.h"

namespace vask {

namespace {

// A new store of the mode capturing the image (under rect when given).
template <class TStore, class TTiled>
bool CaptureInto(std::unique_ptr<TStore>& store, int mode, const TTiled& image, const TRect* rect,
                 bool uniformTest)
{
    // The store takes its mode at construction, so a new one is made for each capture. When the
    // capture fails the store stays here but is not valid, and its Restore then writes nothing.
    store.reset(new TStore(mode));
    return store->Capture(image, rect, uniformTest);
}

// A null store leaves the image as it is.
template <class TStore, class TTiled>
void RestoreIfAny(const std::unique_ptr<TStore>& store, TTiled& image)
{
    if (store)
        store->Restore(image);
}

// The tiles of a bitmap already of the captured size, kept aside while the
// layer is resized and put back after it: a whole-layer store names every
// tile, so restoring over them gives what restoring over the cleared
// bitmap gives, without freeing the tiles and making them again.
template <class TTiled>
class CKeptTiles {
public:
    // Keeps them when the layer's pixels are restored from a valid store into this bitmap.
    template <class TStore>
    CKeptTiles(bool restored, const std::unique_ptr<TStore>& store, TTiled& image, int32_t width, int32_t height)
        : m_image(image), m_kept(0, 0)
    {
        // Only a valid store of the same size qualifies. Without a store to overwrite them, the
        // kept tiles would bring the pixels from before the undo back into the layer.
        if (restored && store && store->m_valid && image.m_width == width && image.m_height == height) {
            m_kept.Resize(width, height);
            m_keeping = m_kept.SwapTiles(image);
        }
    }
    CKeptTiles(const CKeptTiles&) = delete;
    CKeptTiles& operator=(const CKeptTiles&) = delete;

    // Puts the tiles back into the resized bitmap.
    void PutBack()
    {
        // After this swap m_kept holds whatever the resized bitmap had, and frees it when this
        // object goes out of scope.
        if (m_keeping)
            m_image.SwapTiles(m_kept);
        m_keeping = false;
    }

private:
    TTiled& m_image;
    // Starts at 0 by 0 and takes the layer's size only when tiles are really set aside, so the
    // unused case costs next to nothing.
    TTiled m_kept;
    bool m_keeping = false;
};

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own, and deleting them needs the complete types.
TUndoLayer::TUndoLayer() = default;
TUndoLayer::~TUndoLayer() = default;

// The sizes, mask values and m_mode keep what they had. That does no harm: the restores stop at a
// null m_layer, and the mask values are read only when m_maskTiles exists. The next capture uses
// the same mode.
void TUndoLayer::Clear()
{
    m_layer.reset();
    m_tiles64.reset();
    m_tiles32.reset();
    m_tiles16.reset();
    m_tiles8.reset();
    m_tiles1.reset();
    m_pre64.reset();
    m_pre32.reset();
    m_pre8.reset();
    m_pre1.reset();
    m_maskTiles.reset();
    m_materials.reset();
    m_changed.reset();
}

int64_t TUndoLayer::GetMemoryUsage() const
{
    int64_t bytes = 0;
    // The casts give all entries one pointer type, which the braced list needs because the stores
    // are of two different classes.
    for (const TUndoTileStore* store : {static_cast<const TUndoTileStore*>(m_tiles64.get()),
                                        static_cast<const TUndoTileStore*>(m_tiles32.get()),
                                        static_cast<const TUndoTileStore*>(m_tiles16.get()),
                                        static_cast<const TUndoTileStore*>(m_tiles8.get()),
                                        static_cast<const TUndoTileStore*>(m_tiles1.get()),
                                        static_cast<const TUndoTileStore*>(m_pre64.get()),
                                        static_cast<const TUndoTileStore*>(m_pre32.get()),
                                        static_cast<const TUndoTileStore*>(m_pre8.get()),
                                        static_cast<const TUndoTileStore*>(m_pre1.get()),
                                        static_cast<const TUndoTileStore*>(m_maskTiles.get())})
        if (store != nullptr)
            bytes += store->GetMemoryUsage();
    if (m_layer)
        bytes += static_cast<int64_t>(m_layer->GetMemoryUsage() + m_layer->GetObjectMemory());
    if (m_materials)
        bytes += static_cast<int64_t>(sizeof(CMaterialList)) + m_materials->GetListMemory() +
                 m_materials->GetMemorySize();
    if (m_changed)
        bytes += static_cast<int64_t>(sizeof(CDirtyRegion) + m_changed->GetCellMemory());
    // The object's own size is added even to an empty snapshot, so the result is never 0.
    return static_cast<int64_t>(sizeof(TUndoLayer)) + bytes;
}

bool TUndoLayer::CaptureMask(const CMangaLayer& layer, const TRect* rect)
{
    const CLayerMask* mask = layer.GetMask();
    // No mask counts as success. m_maskTiles stays null, and RestoreMask takes that as the order
    // to delete the layer's mask.
    if (mask == nullptr)
        return true;
    TRect maskRect;
    // The rectangle comes in the coordinates that the layer and mask offsets are measured in. A
    // left edge of 300 with a mask offset of 100 gives 200 inside the mask.
    if (rect != nullptr) {
        maskRect = *rect;
        maskRect.Offset(-mask->GetOfsX(), -mask->GetOfsY());
    }
    m_maskWidth = mask->GetWidth();
    m_maskHeight = mask->GetHeight();
    m_editTarget = layer.GetEditTarget();
    m_maskOfsX = mask->GetOfsX();
    m_maskOfsY = mask->GetOfsY();
    m_maskEnabled = mask->IsEnabled();
    return CaptureInto(m_maskTiles, m_mode, mask->m_image, rect != nullptr ? &maskRect : nullptr, true);
}

bool TUndoLayer::Capture(const CMangaLayer& layer, CMangaDoc* doc)
{
    // Needed before anything is captured: a mask store or material list left from an earlier
    // capture would otherwise be restored into a layer that had none.
    Clear();
    m_layer.reset(new CMangaLayer());
    m_layer->CopyProps(layer, doc, true);
    bool kept = true;
    if (layer.IsKind1()) {
        kept = CaptureInto(m_tiles1, m_mode, layer.m_image1, nullptr, true);
    } else if (layer.IsKind8()) {
        kept = CaptureInto(m_tiles8, m_mode, layer.m_image8, nullptr, true);
        // Restore has no halftone step of its own, so these values can reach the layer only
        // through its CopyProps from this copy.
        m_layer->SetHalftone(layer.GetHalftoneType(), layer.GetHalftoneLine(), true);
    } else if (layer.IsKind16()) {
        kept = CaptureInto(m_tiles16, m_mode, layer.m_image16, nullptr, true);
    } else if (layer.Is32Bit() || layer.IsText()) {
        kept = CaptureInto(m_tiles32, m_mode, layer.m_image32, nullptr, true);
        m_layer->m_text = layer.m_text;
    } else if (layer.IsKind64()) {
        kept = CaptureInto(m_tiles64, m_mode, layer.m_image64, nullptr, true);
    }
    // The call stands before "&& kept" so that the mask is captured even when the bitmap failed;
    // the other way round it would be skipped.
    kept = CaptureMask(layer, nullptr) && kept;
    // An empty list is not copied. m_materials stays null, and Restore then clears the layer's
    // list.
    if (layer.GetMaterials().HasItems()) {
        m_materials.reset(new CMaterialList());
        m_materials->CopyFrom(layer.GetMaterials());
    }
    m_changed.reset(new CDirtyRegion(layer.m_origDirty));
    m_width = layer.GetWidth();
    m_height = layer.GetHeight();
    return kept;
}

// The result belongs to RestoreRect. It holds no materials and perhaps only some tiles, so Restore
// would clear the layer's materials. Stores work in whole tiles, so pixels beside the rectangle
// but in a touched tile are kept too.
bool TUndoLayer::CaptureRect(const CMangaLayer& layer, CMangaDoc* doc, const TRect& rect, bool preStroke)
{
    Clear();
    m_layer.reset(new CMangaLayer());
    m_layer->CopyProps(layer, doc, true);
    // The bitmap stores need the rectangle relative to the layer. CaptureMask below gets the
    // unshifted one, since the mask has its own offset.
    TRect local = rect;
    local.Offset(-layer.GetOfsX(), -layer.GetOfsY());
    bool kept = true;
    if (layer.IsKind1()) {
        kept = CaptureInto(m_tiles1, m_mode, layer.m_image1, &local, true);
        // With the uniform test off, a present tile of a single colour is stored with its pixels
        // and so is present again after the restore. When there is no content m_pre1 stays null
        // and RestoreRect leaves m_orig1 alone.
        if (preStroke && layer.m_orig1.HasContent())
            kept = CaptureInto(m_pre1, m_mode, layer.m_orig1, &local, false) && kept;
    } else if (layer.IsKind8()) {
        kept = CaptureInto(m_tiles8, m_mode, layer.m_image8, &local, true);
        if (preStroke && layer.m_orig8.HasContent())
            kept = CaptureInto(m_pre8, m_mode, layer.m_orig8, &local, false) && kept;
        m_layer->SetHalftone(layer.GetHalftoneType(), layer.GetHalftoneLine(), true);
    } else if (layer.IsKind16()) {
        kept = CaptureInto(m_tiles16, m_mode, layer.m_image16, &local, true);
    } else if (layer.IsKind32()) {
        kept = CaptureInto(m_tiles32, m_mode, layer.m_image32, &local, true);
        if (preStroke && layer.m_orig32.HasContent())
            kept = CaptureInto(m_pre32, m_mode, layer.m_orig32, &local, false) && kept;
    } else if (layer.IsKind64()) {
        kept = CaptureInto(m_tiles64, m_mode, layer.m_image64, &local, true);
        if (preStroke && layer.m_orig64.HasContent())
            kept = CaptureInto(m_pre64, m_mode, layer.m_orig64, &local, false) && kept;
    }
    kept = CaptureMask(layer, &rect) && kept;
    m_changed.reset(new CDirtyRegion(layer.m_origDirty));
    m_width = layer.GetWidth();
    m_height = layer.GetHeight();
    return kept;
}

void TUndoLayer::RestoreMask(CMangaLayer& layer) const
{
    if (!m_maskTiles) {
        layer.DeleteMask();
        return;
    }
    // The store writes only into a bitmap of its captured size, so the size must be right before
    // the tiles are restored.
    CLayerMask* mask = layer.CreateMaskSized(m_maskWidth, m_maskHeight, true);
    if (mask == nullptr)
        return;
    // A mask grown or shrunk since the capture takes its captured size again.
    if (mask->GetWidth() != m_maskWidth || mask->GetHeight() != m_maskHeight)
        mask->SetSize(m_maskWidth, m_maskHeight);
    mask->Clear();
    m_maskTiles->Restore(mask->m_image);
    // Has to follow the restore, which writes straight into m_image.
    mask->UpdateReductions();
    mask->SetOfs(m_maskOfsX, m_maskOfsY);
    mask->m_enabled = m_maskEnabled ? 1 : 0;
    // The edit target was recorded together with the mask, so it is put back only when there is
    // one.
    layer.SetEditTarget(m_editTarget);
}

void TUndoLayer::Restore(CMangaLayer& layer, CMangaDoc* doc) const
{
    if (!m_layer)
        return;
    // Comes first because the kind tests below ask this layer. They must answer as they did at the
    // capture, or the store that was filled would not be picked.
    layer.CopyProps(*m_layer, doc, false);
    // Repeats the order of the branches below, so that tiles are set aside only for the bitmap
    // whose branch will restore them.
    const bool restores32 =
        !layer.IsKind1() && !layer.IsKind8() && !layer.IsKind16() && (layer.Is32Bit() || layer.IsText());
    CKeptTiles<CImageTile32> kept32(restores32, m_tiles32, layer.m_image32, m_width, m_height);
    CKeptTiles<CImageTile64> kept64(!restores32 && layer.IsKind64(), m_tiles64, layer.m_image64, m_width, m_height);
    // The tiles must be out of the bitmaps before this and back in before the stores are restored
    // over them.
    layer.SetSize(m_width, m_height);
    kept32.PutBack();
    kept64.PutBack();
    if (layer.IsKind1()) {
        RestoreIfAny(m_tiles1, layer.m_image1);
        layer.UpdateAll();
    } else if (layer.IsKind8()) {
        RestoreIfAny(m_tiles8, layer.m_image8);
        layer.UpdateAll();
    } else if (layer.IsKind16()) {
        RestoreIfAny(m_tiles16, layer.m_image16);
        layer.UpdateAll();
    } else if (layer.Is32Bit() || layer.IsText()) {
        RestoreIfAny(m_tiles32, layer.m_image32);
        layer.UpdateAll();
        layer.m_text = m_layer->m_text;
    } else if (layer.IsKind64()) {
        RestoreIfAny(m_tiles64, layer.m_image64);
        layer.UpdateAll();
    } else if (layer.IsVector()) {
        // Capture tests the same kinds before this one and so made no store for such a layer; its
        // bitmap is drawn again from the content copied above.
        layer.Render3DObjects();
        layer.UpdateAll();
    }
    if (m_materials)
        layer.m_materials.CopyFrom(*m_materials);
    else
        layer.m_materials.Clear();
    RestoreMask(layer);
    layer.SetModified();
    if (m_changed)
        layer.m_origDirty = *m_changed;
}

// Does not resize the layer. A store whose size differs from the bitmap's writes nothing, so the
// layer must have the size it had at the capture.
void TUndoLayer::RestoreRect(CMangaLayer& layer, CMangaDoc* doc) const
{
    if (!m_layer)
        return;
    layer.CopyProps(*m_layer, doc, false);
    if (layer.IsKind1()) {
        RestoreIfAny(m_tiles1, layer.m_image1);
        RestoreIfAny(m_pre1, layer.m_orig1);
    } else if (layer.IsKind8()) {
        RestoreIfAny(m_tiles8, layer.m_image8);
        RestoreIfAny(m_pre8, layer.m_orig8);
    } else if (layer.IsKind16()) {
        RestoreIfAny(m_tiles16, layer.m_image16);
    } else if (layer.IsKind32()) {
        RestoreIfAny(m_tiles32, layer.m_image32);
        RestoreIfAny(m_pre32, layer.m_orig32);
    } else if (layer.IsKind64()) {
        RestoreIfAny(m_tiles64, layer.m_image64);
        RestoreIfAny(m_pre64, layer.m_orig64);
    }
    if (layer.IsRaster())
        layer.UpdateAll();
    CLayerMask* mask = layer.GetMask();
    // Unlike RestoreMask, this neither creates nor deletes a mask; the tiles go back only when
    // both the mask and its store exist.
    if (mask != nullptr && m_maskTiles) {
        m_maskTiles->Restore(mask->m_image);
        mask->UpdateReductions();
    }
    if (m_changed)
        layer.m_origDirty = *m_changed;
    layer.SetModified();
}

} // namespace vask
