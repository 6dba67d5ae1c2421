// The layer's operations on its mask: create, move, apply, and the stream
// entries a deleted mask hands over.
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/bitmap_fit.h"
#include "_manga/layer/layer_mask.h"

#include <algorithm>

namespace vask {

namespace {

// Paints the mask image onto a bitmap at (x, y) with an erasing operation.
template <class TTile>
void EraseByMask(TTile& bitmap, const CImageTile16& mask, int32_t x, int32_t y, int32_t op)
{
    // The whole mask image is the source; how its values act on the bitmap's pixels is decided by
    // op alone.
    TBltContext<TTile> ctx;
    ctx.m_op = op;
    Blt(ctx, bitmap, x, y, mask, 0, 0, mask.m_width, mask.m_height);
}

// 16-bit grey: d = max(0, d - v) for every mask value v over the bitmap.
void EraseByMask16(CImageTile16& bitmap, const CImageTile16& mask, int32_t x, int32_t y)
{
    // Only the mask's tile bounds are walked, so a large mask with little painted on it costs
    // little.
    const TRect bounds = mask.GetTileBounds();
    for (int32_t my = bounds.y; my < bounds.GetBottom(); ++my) {
        for (int32_t mx = bounds.x; mx < bounds.GetRight(); ++mx) {
            const uint32_t v = mask.GetPixel(mx, my).m_v;
            if (v == 0)
                continue;
            const int32_t bx = mx + x;
            const int32_t by = my + y;
            // The mask may reach past the bitmap on any side, since x and y are a difference of
            // offsets and can be negative.
            if (bx < 0 || by < 0 || bx >= bitmap.m_width || by >= bitmap.m_height)
                continue;
            const uint32_t d = bitmap.GetPixel(bx, by).m_v;
            // The values are unsigned, so d - v would wrap round without the comparison: d = 1000
            // and v = 300 give 700, d = 300 and v = 1000 give 0. Pixels that are already 0 are not
            // written.
            if (d != 0)
                bitmap.SetPixel(bx, by, TPixel16{static_cast<uint16_t>(d > v ? d - v : 0)});
        }
    }
}

} // namespace

// An existing mask is returned as it is: the size and editMask are then ignored and the edit
// target stays.
CLayerMask* CMangaLayer::CreateMaskSized(int32_t width, int32_t height, bool editMask)
{
    if (m_mask != nullptr)
        return m_mask;
    m_mask = new CLayerMask();
    m_mask->m_doc = m_doc;
    // Level 0 is the mask's own image by pointer, not a copy, so it holds only while the mask
    // object exists at this address.
    m_mask->m_levels.m_levels[0] = &m_mask->m_image;
    m_mask->SetSize(width, height);
    m_mask->UpdateThumb();
    // Written in both cases: a disabled mask or editMask == false sets the target back to 0.
    m_prop.m_editTarget = m_mask->IsEnabled() && editMask ? 1 : 0;
    return m_mask;
}

CLayerMask* CMangaLayer::CreateMask(bool editMask)
{
    const int32_t width = m_doc != nullptr ? GetLayerDocWidth(*m_doc) : GetWidth();
    const int32_t height = m_doc != nullptr ? GetLayerDocHeight(*m_doc) : GetHeight();
    return CreateMaskSized(width, height, editMask);
}

// Shifts the mask by (dx, dy) and refits it to the document, or to the layer's size without one.
// Rotate calls it with (0, 0) just for the refit, after the turn has changed the mask's size and
// offset.
void CMangaLayer::MoveMask(int32_t dx, int32_t dy)
{
    if (m_mask == nullptr)
        return;
    CLayerMask& mask = *m_mask;
    const int32_t docWidth = m_doc != nullptr ? GetLayerDocWidth(*m_doc) : GetWidth();
    const int32_t docHeight = m_doc != nullptr ? GetLayerDocHeight(*m_doc) : GetHeight();
    TBitmapFit fit;
    // Lets RefitContent resize through the mask's own SetSize instead of touching the image alone.
    const auto resize = [&mask](int32_t w, int32_t h) { mask.SetSize(w, h); };
    switch (RefitContent(mask.m_image, mask.GetOfsX(), mask.GetOfsY(), dx, dy, docWidth, docHeight, resize, fit)) {
    // With nothing left to show, the mask starts again at the origin in document size.
    case REFIT_EMPTY:
        mask.SetSize(docWidth, docHeight);
        mask.SetOfs(0, 0);
        mask.UpdateThumb();
        break;
    case REFIT_MOVED:
        mask.SetOfs(static_cast<int32_t>(fit.m_ofsX), static_cast<int32_t>(fit.m_ofsY));
        mask.UpdateReductions();
        break;
    // The offset stays as it was; only the reductions are brought up to date.
    case REFIT_REFUSED:
        mask.UpdateReductions();
        break;
    }
}

// Vector layers are refused and keep their mask. Otherwise the mask is burnt into the kind's
// bitmap and then deleted, so the result is that of DeleteMask, also when there was no mask.
bool CMangaLayer::ApplyMask()
{
    if (IsVector())
        return false;
    if (m_mask != nullptr) {
        const CImageTile16& mask = m_mask->m_image;
        // The mask's place in bitmap coordinates: a mask at 10 on a layer at 30 gives -20, so mask
        // column 20 falls on bitmap column 0.
        const int32_t x = m_mask->GetOfsX() - GetOfsX();
        const int32_t y = m_mask->GetOfsY() - GetOfsY();
        switch (GetKind()) {
        case 1:
            EraseByMask(m_image1, mask, x, y, PAINT_PROTECT_SUB);
            break;
        case 2:
            EraseByMask(m_image8, mask, x, y, PAINT_PROTECT_SUB);
            break;
        case 3:
            EraseByMask16(m_image16, mask, x, y);
            break;
        case 4:
            // Colour kinds take the scaling erase, where the grey and 1-bit kinds above subtract.
            EraseByMask(m_image32, mask, x, y, PAINT_ERASE_SCALE);
            break;
        case 5:
            EraseByMask(m_image64, mask, x, y, PAINT_ERASE_SCALE);
            break;
        default:
            break;
        }
    }
    return DeleteMask();
}

// Hands the entries over: they are cleared here, so a second call adds nothing new.
void CMangaLayer::FlushFinalizedStream(std::set<int64_t>& set)
{
    set.insert(m_finalizedStream.begin(), m_finalizedStream.end());
    m_finalizedStream.clear();
}

// Not a plain query, because the flush empties m_finalizedStream. The entries of the mask and the
// layer are copied and stay.
void CMangaLayer::CollectStreams(std::set<int64_t>& set)
{
    FlushFinalizedStream(set);
    if (m_mask != nullptr)
        set.insert(m_mask->m_stream.begin(), m_mask->m_stream.end());
    set.insert(m_stream.begin(), m_stream.end());
}

} // namespace vask
