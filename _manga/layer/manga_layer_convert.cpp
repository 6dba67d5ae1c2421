// Four smaller layer services: the conversion of colour and grey layers into
// the cheaper 1-bit or 8-bit kinds when their content allows it, erasing a
// layer outside a selection, painting a layer into a flat 32-bit image, and
// the count of the bytes a layer holds.
#include "_manga/layer/manga_layer.h"

#include "_manga/image/blt.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/reduction_levels.h"

namespace vask {

namespace {

// Calls f(tile or null, uniform value, col, row) for every tile, tile rows
// top to bottom and tiles left to right; stops when f answers false.
template <class TTile, class TFunc>
bool ForEachTile(const TTile& image, TFunc f)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t n = row * image.m_tilesX + col;
            // A null tile tells f that the whole square has the uniform value, so f can settle it
            // in one step instead of 128 x 128.
            if (!f(image.m_tiles[n], image.m_uniform[n], col, row))
                return false;
        }
    }
    return true;
}

// Calls f(pixel, x, y) for every pixel of a present tile, rows top to bottom;
// stops when f answers false.
template <class TImage, class TFunc>
bool ForEachTilePixel(const TImage& tile, int32_t col, int32_t row, TFunc f)
{
    // The coordinates passed on are those of the whole bitmap: x 5 in tile column 2 becomes 2 *
    // 128 + 5 = 261.
    for (int32_t y = 0; y < tile.m_height; ++y)
        for (int32_t x = 0; x < tile.m_width; ++x)
            if (!f(tile.GetPixel(x, y), col * 128 + x, row * 128 + y))
                return false;
    return true;
}

// The scan of a colour layer: one colour (RGB) and whether every alpha is 0 or 255.
class CMonoScan {
public:
    // False once a second colour was seen.
    bool Take(TPixel32 p)
    {
        const uint32_t alpha = p.m_v >> 24;
        // A fully transparent pixel shows no colour, so whatever its RGB bits hold must not count
        // as a second colour.
        if (alpha == 0)
            return true;
        const uint32_t rgb = p.m_v & 0xFFFFFFu;
        if (!m_first && rgb != m_last)
            return false;
        // Partial alpha does not end the scan: the layer can still become 8-bit, just not 1-bit.
        // One colour at alphas 0, 128 and 255 therefore passes with m_twoLevel false.
        if (alpha < 255)
            m_twoLevel = false;
        m_last = rgb;
        m_first = false;
        return true;
    }
    bool IsTwoLevel() const { return m_twoLevel; }
    // The stored colour has no alpha bits, so full alpha is added here. If no visible pixel was
    // met, the answer is opaque black.
    uint32_t GetColor() const { return m_last | 0xFF000000u; }

private:
    uint32_t m_last = 0;
    bool m_twoLevel = true;
    bool m_first = true;
};

bool IsMidGrey(TPixel8 p)
{
    // 0 and 255 are the two greys a 1-bit pixel can stand for; anything between them rules the
    // conversion out.
    return p.m_v >= 1 && p.m_v <= 254;
}

// Bytes of a flat band slot the compositor has sized; a 1 x 1 default holds none.
uint64_t BandBytes(const CImage32& image)
{
    if (image.m_width <= 1 && image.m_height <= 1)
        return 0;
    return image.GetPixelBytes();
}

// Heap bytes of a flat image's pixels: none while it holds its inline pixel.
uint64_t HeapPixelBytes(const CImageBase& image)
{
    return image.m_pixels != image.m_inlinePixel ? image.GetPixelBytes() : 0;
}

} // namespace

// False means the layer was left as it was, either because its kind has no cheaper form here or
// because its content does not allow one.
bool CMangaLayer::ConvertToMono()
{
    if (IsKind32())
        return ConvertColorToMono();
    if (IsKind8())
        return ConvertGreyToMono();
    return false;
}

bool CMangaLayer::ConvertColorToMono()
{
    CMonoScan scan;
    // The first pass only reads, so a second colour can end it with the layer untouched. A uniform
    // tile is judged by a single Take.
    const bool oneColour = ForEachTile(m_image32, [&scan](const CImage32* tile, TPixel32 value, int32_t col, int32_t row) {
        if (tile == nullptr)
            return value.m_v == 0 || scan.Take(value);
        return ForEachTilePixel(*tile, col, row, [&scan](TPixel32 p, int32_t, int32_t) { return scan.Take(p); });
    });
    if (!oneColour)
        return false;
    const bool twoLevel = scan.IsTwoLevel();
    // The kind changes before ResizeLevels and UpdateCache, as both choose their pyramid by it.
    // Two-level content goes to kind 1, graded alpha to kind 2.
    SetKind(twoLevel ? 1 : 2);
    if (twoLevel)
        m_image1.Resize(m_image32.m_width, m_image32.m_height);
    else
        m_image8.Resize(m_image32.m_width, m_image32.m_height);
    // The second pass keeps the alpha of each pixel and drops its RGB, which is the same for all
    // visible pixels and becomes the layer colour below.
    ForEachTile(m_image32, [this, twoLevel](const CImage32* tile, TPixel32 value, int32_t col, int32_t row) {
        const uint8_t alpha = static_cast<uint8_t>(value.m_v >> 24);
        if (tile != nullptr) {
            ForEachTilePixel(*tile, col, row, [this, twoLevel](TPixel32 p, int32_t x, int32_t y) {
                const uint8_t a = static_cast<uint8_t>(p.m_v >> 24);
                // In the two-level case the scan has met no alpha but 0 and 255, so this test
                // loses nothing.
                if (twoLevel)
                    m_image1.SetPixel(x, y, TPixel1{static_cast<uint8_t>(a == 255 ? 1 : 0)});
                else
                    m_image8.SetPixel(x, y, TPixel8{a});
                return true;
            });
        } else if (value.m_v != 0) {
            // A uniform tile stays uniform in the new bitmap and needs no pixel storage. Tiles of
            // value 0 are skipped, which relies on the resized bitmap already reading 0 there.
            if (twoLevel)
                m_image1.FillTile(col, row, TPixel1{static_cast<uint8_t>(alpha != 0 ? 1 : 0)});
            else
                m_image8.FillTile(col, row, TPixel8{alpha});
        }
        // Clearing each source tile once it is converted keeps the two bitmaps from being held in
        // full side by side. The tile pointer must not be used after this.
        m_image32.ClearTile(col, row);
        return true;
    });
    ResizeLevels();
    // The colour is set before UpdateCache because the effect rendering there takes it from the
    // layer.
    SetColor(scan.GetColor());
    UpdateCache(true);
    UpdateHistogram();
    m_image32.Clear();
    return true;
}

bool CMangaLayer::ConvertGreyToMono()
{
    // The same two passes as for colour, the first one read-only. The layer colour needs no
    // change, since a grey layer already takes its colour from there.
    const bool twoLevel = ForEachTile(m_image8, [](const CImage8* tile, TPixel8 value, int32_t col, int32_t row) {
        if (tile == nullptr)
            return !IsMidGrey(value);
        return ForEachTilePixel(*tile, col, row, [](TPixel8 p, int32_t, int32_t) { return !IsMidGrey(p); });
    });
    if (!twoLevel)
        return false;
    SetKind(1);
    m_image1.Resize(m_image8.m_width, m_image8.m_height);
    ForEachTile(m_image8, [this](const CImage8* tile, TPixel8 value, int32_t col, int32_t row) {
        if (tile != nullptr) {
            ForEachTilePixel(*tile, col, row, [this](TPixel8 p, int32_t x, int32_t y) {
                // Pixels of 0 are not written; the new bitmap has to read 0 where nothing is set.
                if (p.m_v == 255)
                    m_image1.SetPixel(x, y, TPixel1{1});
                return true;
            });
        } else if (value.m_v == 255) {
            m_image1.FillTile(col, row, TPixel1{1});
        }
        return true;
    });
    ResizeLevels();
    UpdateCache(true);
    UpdateHistogram();
    // The grey source is kept until the end here, so both bitmaps exist while the caches are
    // rebuilt.
    m_image8.Clear();
    return true;
}

void CMangaLayer::EraseOutside(const CImageTile8& selection)
{
    // An empty selection means no selection: without this test the whole layer would count as
    // outside and be erased.
    if (!selection.HasContent())
        return;
    const auto erase = [&](auto& bitmap, int32_t op) {
        typedef typename std::remove_reference<decltype(bitmap)>::type TTile;
        TBltContext<TTile> ctx;
        ctx.m_op = op;
        ctx.m_opacity = 255;
        // The selection lies in document pixels and the bitmap at the layer offset, so the
        // selection is shifted back by that offset. With an offset of 30, document x 100 meets
        // bitmap x 70.
        BltWhole(ctx, bitmap, -GetOfsX(), -GetOfsY(), selection);
    };
    switch (GetKind()) {
    case 5:
        erase(m_image64, PAINT_ERASE_OUTSIDE);
        break;
    case 4:
        erase(m_image32, PAINT_ERASE_OUTSIDE);
        break;
    case 2:
        erase(m_image8, PAINT_CLEAR_OUTSIDE);
        break;
    case 1:
        erase(m_image1, PAINT_CLEAR_OUTSIDE);
        break;
    default:
        // Nothing was erased for these kinds, so the cache rebuild is skipped.
        return;
    }
    UpdateCache(true);
}

bool CMangaLayer::CopyToImage32(CImage32& target, bool crop) const
{
    const auto render = [&](const auto& bitmap) {
        const TRect rect = crop ? bitmap.GetContentBounds() : TRect(bitmap.m_width, bitmap.m_height);
        // A cropped copy of an empty layer answers false before the target is resized, so the
        // caller's image stays as it was.
        if (rect.IsEmpty() || rect.w <= 0 || rect.h <= 0)
            return false;
        if (!target.Resize(rect.w, rect.h))
            return false;
        // The blit blends onto the target, so the target has to start fully transparent.
        target.Fill(TPixel32{0});
        TBltContext<CImage32> ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = 255;
        // 1-bit and 8-bit pixels have no colour of their own. They are given opaque black here,
        // not the layer's colour.
        ctx.m_color = TPixel32{0xFF000000u};
        // The shift brings the top left corner of the copied area to the target's origin: content
        // starting at (40, 25) is placed with (-40, -25). The layer offset plays no part.
        BltWhole(ctx, target, -rect.x, -rect.y, bitmap);
        return true;
    };
    switch (GetKind()) {
    case 4:
        return render(m_image32);
    case 2:
        return render(m_image8);
    case 1:
        return render(m_image1);
    default:
        return false;
    }
}

uint64_t CMangaLayer::GetMemoryUsage() const
{
    // All bitmaps are added up, not just the one of the current kind, because the others can hold
    // tiles as well.
    uint64_t bytes = GetTileMemory(m_image64) + GetTileMemory(m_image32) + GetTileMemory(m_image16) +
                     GetTileMemory(m_image8) + GetTileMemory(m_image1) + GetTileMemory(m_orig64) +
                     GetTileMemory(m_orig32) + GetTileMemory(m_orig16) + GetTileMemory(m_orig8) +
                     GetTileMemory(m_orig1);
    // The level members are read directly here, not through GetLevels.
    bytes += GetLevelsMemory<CImageTile8>(m_levels1) + GetLevelsMemory<CImageTile8>(m_levels8) +
             GetLevelsMemory<CImageTile16>(m_levels16) + GetLevelsMemory<CImageTile32>(m_levels32) +
             GetLevelsMemory<CImageTile64>(m_levels64);
    if (IsVector()) {
        for (int32_t i = 0; i < m_vectors.GetCount(); ++i)
            bytes += m_vectors.GetItem(i)->GetMemoryUsage();
    }
    if (IsPen())
        bytes += m_strokes.GetMemoryUsage();
    for (int32_t i = 0; i < kBandSlots; ++i)
        bytes += BandBytes(m_bandImage32[i]) + BandBytes(m_clipImage32[i]);
    if (m_materials.HasItems())
        bytes += static_cast<uint64_t>(m_materials.GetMemorySize());
    bytes += GetTileMemory(m_effect.m_edgeMap) + GetTileMemory(m_effect.m_edgeScratch) +
             GetTileMemory(m_effect.m_render32) + GetLevelsMemory<CImageTile32>(m_effect.m_renderLevels32) +
             GetTileMemory(m_effect.m_render64) + GetLevelsMemory<CImageTile64>(m_effect.m_renderLevels64);
    return bytes;
}

// The counterpart of GetMemoryUsage: the object itself, tile tables, lists and small buffers,
// where the other counts mainly pixels.
uint64_t CMangaLayer::GetObjectMemory() const
{
    uint64_t bytes = sizeof(CMangaLayer) + GetTableMemory(m_image64) + GetTableMemory(m_image32) +
                     GetTableMemory(m_image16) + GetTableMemory(m_image8) + GetTableMemory(m_image1) +
                     GetTableMemory(m_orig64) + GetTableMemory(m_orig32) + GetTableMemory(m_orig16) +
                     GetTableMemory(m_orig8) + GetTableMemory(m_orig1);
    bytes += GetLevelsTableMemory<CImageTile8>(m_levels1) + GetLevelsTableMemory<CImageTile8>(m_levels8) +
             GetLevelsTableMemory<CImageTile16>(m_levels16) + GetLevelsTableMemory<CImageTile32>(m_levels32) +
             GetLevelsTableMemory<CImageTile64>(m_levels64);
    bytes += GetTableMemory(m_effect.m_edgeMap) + GetTableMemory(m_effect.m_edgeScratch) +
             GetTableMemory(m_effect.m_render32) + GetLevelsTableMemory<CImageTile32>(m_effect.m_renderLevels32) +
             GetTableMemory(m_effect.m_render64) + GetLevelsTableMemory<CImageTile64>(m_effect.m_renderLevels64);
    bytes += m_vectors.GetArrayMemory() + static_cast<uint64_t>(m_materials.GetListMemory()) +
             m_origDirty.GetCellMemory() + m_staleLevels.GetCellMemory() + m_staleAbove.GetCellMemory();
    // Capacity is counted, not size, since that is what the vector has allocated.
    for (const std::vector<int32_t>& bins : m_histogram)
        bytes += bins.capacity() * sizeof(int32_t);
    // Subtracting BandBytes avoids counting pixels twice, as GetMemoryUsage already has them. A
    // large heap band gives 0 here, while a 1 x 1 image on the heap, which BandBytes leaves out,
    // gives its own bytes. The 64-bit bands are not in that other sum and count in full.
    for (int32_t i = 0; i < kBandSlots; ++i)
        bytes += HeapPixelBytes(m_bandImage32[i]) - BandBytes(m_bandImage32[i]) + HeapPixelBytes(m_clipImage32[i]) -
                 BandBytes(m_clipImage32[i]) + HeapPixelBytes(m_bandImage64[i]) + HeapPixelBytes(m_clipImage64[i]);
    bytes += HeapPixelBytes(m_thumb64) + HeapPixelBytes(m_thumb32) + HeapPixelBytes(m_thumb16) +
             HeapPixelBytes(m_thumb8);
    bytes += (m_stream.capacity() + m_finalizedStream.capacity()) * sizeof(int64_t) +
             m_throughAncestors.capacity() * sizeof(CMangaLayer*);
    return bytes;
}

} // namespace vask
