/*
 * Turns image pixels into mask values from 0 to 255 and writes them into the selection. Small
 * functors reduce one pixel format each and merge the result with the old mask value through
 * Combine; two copy loops apply them, by whole tiles or pixel by pixel. SelectPixels wraps this
 * with the undo step, the clear and the refresh, while the MaskFromTiles functions give direct
 * access to the tile loop. Zero source tiles are skipped, so a plain copy (add false) expects a
 * mask that was cleared beforehand.
 */
#include "_manga/edit/select_pixels.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/select_ops.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/pixel/pixel.h"
#include "_manga/tool/manga_edit.h"

#include <cstring>

namespace vask {

namespace {

// Used for the mask and the source tiles alike, so the copy loops need both to have the same tile
// edge.
const int32_t kTile = CImageTile8::kTileSize;

// The new mask value of one source pixel over d.
uint8_t Combine(uint8_t d, uint8_t v, bool add)
{
    // With add the larger value wins, otherwise v replaces d: d 100 and v 60 give 100 with add and
    // 60 without.
    return !add || d < v ? v : d;
}

struct TFrom32 {
    bool brightness;
    uint8_t operator()(TPixel32 p, uint8_t d, bool add) const
    {
        // Alpha is the top byte of the packed pixel.
        d = Combine(d, static_cast<uint8_t>(p.m_v >> 24), add);
        // Dark pixels keep their value and light ones lose it: d 200 with luminance 55 gives 200 *
        // 200 / 255 = 156, and luminance 255 gives 0.
        return brightness ? static_cast<uint8_t>(d * (255u - GetLuminance(p)) / 255u) : d;
    }
};

struct TFrom64 {
    bool brightness;
    uint8_t operator()(TPixel64 p, uint8_t d, bool add) const
    {
        // The high byte of the 16-bit alpha is kept, so 0x80FF becomes 128. The luminance here has
        // 16-bit range, hence the divisor 65535.
        d = Combine(d, static_cast<uint8_t>(p.m_a >> 8), add);
        return brightness ? static_cast<uint8_t>(d * (65535u - GetLuminance64(p)) / 65535u) : d;
    }
};

struct TFrom8 {
    uint8_t operator()(TPixel8 p, uint8_t d, bool add) const { return Combine(d, p.m_v, add); }
};

struct TFrom16 {
    uint8_t operator()(TPixel16 p, uint8_t d, bool add) const { return Combine(d, static_cast<uint8_t>(p.m_v >> 8), add); }
};

struct TFrom1 {
    // One bit has no levels in between, so a set pixel counts as fully selected.
    uint8_t operator()(TPixel1 p, uint8_t d, bool add) const { return Combine(d, p.m_v != 0 ? 255 : 0, add); }
};

template <class TPixel>
bool IsZeroPixel(const TPixel& p)
{
    // Comparing raw bytes works for each pixel type without knowing its fields. A transparent
    // pixel that still holds a colour is not zero and goes through the normal loop.
    unsigned char bytes[sizeof p];
    std::memcpy(bytes, &p, sizeof p);
    for (const unsigned char b : bytes)
        if (b != 0)
            return false;
    return true;
}

// The pixel of a source tile (present or uniform) at (x, y) within it.
template <class TTile>
typename TTile::TPixel TilePixel(const typename TTile::TImageType* tile, const typename TTile::TPixel& uniform,
                                 int32_t x, int32_t y)
{
    return tile != nullptr ? tile->GetPixel(x, y) : uniform;
}

template <class TTile, class TOp>
void CopyTiles(CImageTile8& mask, const TTile& src, int32_t tx, int32_t ty, bool add, TOp op)
{
    for (int32_t row = 0; row < mask.m_tilesY; ++row) {
        for (int32_t col = 0; col < mask.m_tilesX; ++col) {
            // tx and ty count tiles: with tx 2, mask column 5 reads source column 3, and columns 0
            // and 1 fall outside the source.
            const int32_t sc = col - tx;
            const int32_t sr = row - ty;
            const bool inGrid = sc >= 0 && sr >= 0 && sc < src.m_tilesX && sr < src.m_tilesY;
            const int32_t n = inGrid ? sc + sr * src.m_tilesX : 0;
            const auto* tile = inGrid ? src.m_tiles[n] : nullptr;
            // Outside the source grid its default pixel is used, so a non-zero default is written
            // there too.
            const typename TTile::TPixel uniform = inGrid ? src.m_uniform[n] : src.m_default;
            // Skipping avoids asking for a writable tile that would gain nothing: with add a zero
            // pixel cannot raise a value, and without it the mask is expected to be clear already.
            if (tile == nullptr && IsZeroPixel(uniform))
                continue;
            CImage8* dst = mask.GetTileForWrite(col, row);
            if (dst == nullptr)
                continue;
            for (int32_t y = 0; y < kTile; ++y) {
                uint8_t* d = dst->m_pixels + y * dst->m_stride;
                for (int32_t x = 0; x < kTile; ++x)
                    d[x] = op(TilePixel<TTile>(tile, uniform, x, y), d[x], add);
            }
        }
    }
}

// Every source pixel at its own document position (ox, oy) + its position.
template <class TTile, class TOp>
void CopyPixels(CImageTile8& mask, const TTile& src, int32_t ox, int32_t oy, bool add, TOp op)
{
    // Limiting the loop to the overlap keeps both images in range for negative offsets and for
    // sources larger than the mask. Pixels outside the overlap are left alone.
    const TRect area = GetIntersectRect(TRect(ox, oy, src.m_width, src.m_height), TRect(0, 0, mask.m_width, mask.m_height));
    for (int32_t y = area.y; y < area.y + area.h; ++y)
        for (int32_t x = area.x; x < area.x + area.w; ++x)
            mask.SetPixel(x, y, TPixel8{op(src.GetPixel(x - ox, y - oy), mask.GetPixel(x, y).m_v, add)});
}

// Whole tiles for offsets on the tile grid, else pixel by pixel.
template <class TTile, class TOp>
void CopyAtOffset(CImageTile8& mask, const TTile& src, int32_t ox, int32_t oy, bool add, TOp op)
{
    // Both axes must be on the grid; one odd offset sends the whole image through the pixel loop.
    // The division is exact for negative offsets too, so minus two tile widths gives -2.
    if (ox % kTile == 0 && oy % kTile == 0)
        CopyTiles(mask, src, ox / kTile, oy / kTile, add, op);
    else
        CopyPixels(mask, src, ox, oy, add, op);
}

// Step 4: the layer's pixels by kind.
void AddLayerPixels(CMangaDoc* doc, CMangaLayer& layer, CImageTile8& mask, bool brightness, bool add)
{
    const int32_t ox = layer.GetOfsX();
    const int32_t oy = layer.GetOfsY();
    // Folders and vector layers have no tile image to read here, so they are rendered at document
    // size first, which is why they are copied at offset 0 and not at the layer's.
    if (layer.IsFolder() || layer.IsVector()) {
        CImageTile32 rendered(doc->GetWidth(), doc->GetHeight());
        if (layer.IsFolder())
            doc->GetCompositor()->RenderLayer32(rendered, &layer);
        else
            layer.GetVectorList().Render(doc->GetWidth(), doc->GetHeight(), rendered, layer.GetAa(), 0, 0);
        CopyTiles(mask, rendered, 0, 0, add, TFrom32{brightness});
    } else if (layer.IsKind64()) {
        CopyAtOffset(mask, layer.m_image64, ox, oy, add, TFrom64{brightness});
    } else if (layer.IsKind32()) {
        CopyAtOffset(mask, layer.m_image32, ox, oy, add, TFrom32{brightness});
    } else if (layer.IsKind8()) {
        // Brightness has no effect from here on: the 8-bit and 1-bit functors take the pixel value
        // as it is.
        CopyAtOffset(mask, layer.m_image8, ox, oy, add, TFrom8{});
    } else if (layer.IsKind1()) {
        CopyAtOffset(mask, layer.m_image1, ox, oy, add, TFrom1{});
    }
}

} // namespace

// Like its siblings below, it takes the offset in tiles, not pixels, and neither clears the mask
// nor records undo.
void MaskFromTiles32(CImageTile8& mask, const CImageTile32& src, int32_t tx, int32_t ty, bool add, bool brightness)
{
    CopyTiles(mask, src, tx, ty, add, TFrom32{brightness});
}

void MaskFromTiles64(CImageTile8& mask, const CImageTile64& src, int32_t tx, int32_t ty, bool add, bool brightness)
{
    CopyTiles(mask, src, tx, ty, add, TFrom64{brightness});
}

void MaskFromTiles8(CImageTile8& mask, const CImageTile8& src, int32_t tx, int32_t ty, bool add)
{
    CopyTiles(mask, src, tx, ty, add, TFrom8{});
}

void MaskFromTiles16(CImageTile8& mask, const CImageTile16& src, int32_t tx, int32_t ty, bool add)
{
    CopyTiles(mask, src, tx, ty, add, TFrom16{});
}

void MaskFromTiles1(CImageTile8& mask, const CImageTile1& src, int32_t tx, int32_t ty, bool add)
{
    CopyTiles(mask, src, tx, ty, add, TFrom1{});
}

void SelectPixels(CMangaEdit* edit, int32_t layerIndex, int32_t brightness, bool add)
{
    CSelectMask* selection = BeginSelectOp(edit, false);
    CMangaDoc* doc = edit->GetDoc();
    // The selection test has to stay first: it is null when there is no document, and the last
    // test reads doc.
    if (selection == nullptr || layerIndex < 0 || layerIndex >= doc->GetLayerCount())
        return;
    CMangaLayer* layer = doc->GetLayer(layerIndex);
    if (layer == nullptr)
        return;
    // Pushed after the checks, so a refused layer index leaves no undo step.
    PushSelectUndoWhole(edit, selection, "Select Pixels");
    CImageTile8& mask = selection->GetMask();
    // The old bounds are taken before the clear and joined with the new ones at the end, so the
    // refresh covers erased pixels as well as added ones.
    TRect bounds = mask.GetTileBounds();
    if (!add)
        mask.Clear();
    // Only a brightness of exactly 1 turns the luminance scaling on.
    if (layer->IsEditingLayer())
        AddLayerPixels(doc, *layer, mask, brightness == 1, add);
    const CLayerMask* layerMask = layer->GetMask();
    // Layer masks go through the 16-bit functor and use the mask's own offset, not the layer's.
    if (layer->IsEditingMask() && layerMask != nullptr)
        CopyAtOffset(mask, layerMask->m_image, layerMask->GetOfsX(), layerMask->GetOfsY(), add, TFrom16{});
    bounds.Include(mask.GetTileBounds());
    MarkSelectionShaped(selection);
    UpdateSelectionRect(edit->GetView(), selection, bounds);
}

} // namespace vask
