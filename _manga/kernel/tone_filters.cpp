/*
 * Applies tone changes to tiled images by table lookup, apart from the 1-bit inversion, which goes
 * pixel by pixel. The filters pass their tables through FilterLut8, 16, 32 or 64 to FilterLutOf,
 * which walks the tiles on the calling thread, pairs each with its selection and rewrites it in
 * place. The tables are only borrowed, which holds because the walk has ended before the filter
 * that built them returns. Progress is reported along the way, but its answer does not stop the
 * work.
 */
#include "_manga/kernel/tone_filters.h"

#include "_manga/core/maths.h"
#include "_manga/core/progress.h"
#include "_manga/kernel/tile_jobs.h"

#include <algorithm>
#include <vector>

namespace vask {

namespace {

// The tables of one depth and the appliers of its flat tiles.
struct TLut8 {
    const uint8_t* m_table;
    void Apply(CImage8& tile) const { ApplyTable8(tile, m_table); }
    // A null mask means that m is the selection of the whole tile; with a mask, its pixels hold
    // the selection.
    void Apply(CImage8& tile, const CImage8* mask, uint32_t m) const { ApplyTable8Masked(tile, mask, m, m_table); }
    static void Optimize(CImageTile8& image) { image.Optimize(); }
};

struct TLut16 {
    const uint16_t* m_table;
    void Apply(CImage16& tile) const { ApplyTable16(tile, m_table); }
    void Apply(CImage16& tile, const CImage8* mask, uint32_t m) const { ApplyTable16Masked(tile, mask, m, m_table); }
    static void Optimize(CImageTile16& image) { image.Optimize(); }
};

// Alpha has no table here. The three pointers may be one and the same table, as the negative and
// posterize filters pass it.
struct TLut32 {
    const uint8_t* m_red;
    const uint8_t* m_green;
    const uint8_t* m_blue;
    void Apply(CImage32& tile) const { ApplyTable32(tile, m_red, m_green, m_blue); }
    void Apply(CImage32& tile, const CImage8* mask, uint32_t m) const
    {
        ApplyTable32Masked(tile, mask, m, m_red, m_green, m_blue);
    }
    // Empty so that FilterLutOf can end the same way for every depth.
    static void Optimize(CImageTile32&) {}
};

struct TLut64 {
    const uint16_t* m_red;
    const uint16_t* m_green;
    const uint16_t* m_blue;
    void Apply(CImage64& tile) const { ApplyTable64(tile, m_red, m_green, m_blue); }
    void Apply(CImage64& tile, const CImage8* mask, uint32_t m) const
    {
        ApplyTable64Masked(tile, mask, m, m_red, m_green, m_blue);
    }
    static void Optimize(CImageTile64&) {}
};

// The selection over the tile at (x, y): with tile-aligned offsets the paired
// mask tile, or null with its uniform value in m when absent; otherwise the
// selection values gathered pixel by pixel into gathered.
const CImage8* GetTileSelection(const TFilterContext& ctx, int32_t x, int32_t y, CImage8& gathered, uint32_t& m)
{
    if (IsTileAligned(ctx.m_ofsX, ctx.m_ofsY)) {
        const CImageTile8& mask = *ctx.m_mask;
        // Tile origins are multiples of the tile size, so aligned offsets keep the division exact,
        // even below zero: with 128-pixel tiles and m_ofsX = -128, x = 256 gives column 1 and x =
        // 0 gives -1. Inexact values would be truncated towards 0, turning positions just left of
        // the mask into column 0.
        const int32_t col = (x + ctx.m_ofsX) / CImageTile8::kTileSize;
        const int32_t row = (y + ctx.m_ofsY) / CImageTile8::kTileSize;
        // Null with 0 is the answer for a position off the mask's grid: nothing there is selected.
        m = 0;
        if (col < 0 || row < 0 || col >= mask.m_tilesX || row >= mask.m_tilesY)
            return nullptr;
        const int32_t n = col + row * mask.m_tilesX;
        m = mask.m_uniform[n].m_v;
        return mask.m_tiles[n];
    }
    // Every pixel of the buffer is overwritten, so nothing of the previous tile's selection
    // remains; m stays as the caller set it.
    for (int32_t row = 0; row < CImageTile8::kTileSize; ++row) {
        TPixel8* out = gathered.PixelPtr(0, row);
        for (int32_t col = 0; col < CImageTile8::kTileSize; ++col)
            out[col] = TPixel8{ctx.GetSelection(x + col, y + row)};
    }
    return &gathered;
}

// The work rectangle chooses tiles, not pixels: a listed tile is handed over whole, and only the
// mask holds back pixels within it.
template <class TTiled, class TLut>
void FilterLutOf(const TFilterContext& ctx, TTiled& image, const TLut& lut)
{
    int64_t spanSize = 0;
    CImage8 gathered;
    const bool aligned = IsTileAligned(ctx.m_ofsX, ctx.m_ofsY);
    // One buffer serves all tiles, as they are done one at a time. It is sized only for a mask
    // with unaligned offsets, and before the tiles are collected, so a failure returns with no
    // tile created or changed.
    if (ctx.m_mask != nullptr && !aligned && !gathered.Resize(CImageTile8::kTileSize, CImageTile8::kTileSize))
        return;
    for (const auto& tile : CollectFilterTiles(ctx, image, spanSize)) {
        if (ctx.m_mask == nullptr) {
            lut.Apply(*tile.m_tile);
        } else {
            uint32_t m = 0;
            const CImage8* selection = GetTileSelection(ctx, tile.m_x, tile.m_y, gathered, m);
            // A uniform 0 leaves the tile as it was.
            if (selection != nullptr || m != 0)
                lut.Apply(*tile.m_tile, selection, m);
        }
        ReportTileProgress(ctx.m_progress, tile, spanSize);
    }
    // Comes after the loop because the list holds raw pointers to the image's tiles, which must
    // stay in place until the last one is done.
    TLut::Optimize(image);
}

// Heap tables of 65536 entries, zero-filled before the builder runs.
typedef std::vector<uint16_t> TTable16;

// A table takes 128 KiB and some 64-bit filters hold three, hence the heap. The parentheses
// matter: braces would ask for a list of two elements instead of a count and a fill value.
TTable16 NewTable16()
{
    return TTable16(65536, 0);
}

void NegaPosiPixel(CImageTile1& image, int32_t x, int32_t y)
{
    // XOR with 1 turns 0 into 1 and 1 into 0, so a second visit would undo the first; the caller's
    // loops reach each pixel once.
    image.SetPixel(x, y, TPixel1{static_cast<uint8_t>(image.GetPixel(x, y).m_v ^ 1u)});
}

} // namespace

// The array sizes in these signatures are not enforced, as the parameters are plain pointers: a
// table needs an entry for each channel value, 256 for 8 bits and 65536 for 16.
void FilterLut8(const TFilterContext& ctx, CImageTile8& image, const uint8_t table[256])
{
    FilterLutOf(ctx, image, TLut8{table});
}

void FilterLut16(const TFilterContext& ctx, CImageTile16& image, const uint16_t table[65536])
{
    FilterLutOf(ctx, image, TLut16{table});
}

void FilterLut32(const TFilterContext& ctx, CImageTile32& image, const uint8_t red[256], const uint8_t green[256],
                 const uint8_t blue[256])
{
    FilterLutOf(ctx, image, TLut32{red, green, blue});
}

void FilterLut64(const TFilterContext& ctx, CImageTile64& image, const uint16_t red[65536],
                 const uint16_t green[65536], const uint16_t blue[65536])
{
    FilterLutOf(ctx, image, TLut64{red, green, blue});
}

void FilterLevel8(const TFilterContext& ctx, CImageTile8& image, const TLevelParam& level)
{
    uint8_t table[256];
    MakeLevelTable8(table, level);
    FilterLut8(ctx, image, table);
}

void FilterLevel16(const TFilterContext& ctx, CImageTile16& image, const TLevelParam& level)
{
    TTable16 table = NewTable16();
    MakeLevelTable16(table.data(), level);
    FilterLut16(ctx, image, table.data());
}

void FilterLevel32(const TFilterContext& ctx, CImageTile32& image, const TLevelParam& red, const TLevelParam& green,
                   const TLevelParam& blue)
{
    uint8_t r[256], g[256], b[256];
    MakeLevelTable8(r, red);
    MakeLevelTable8(g, green);
    MakeLevelTable8(b, blue);
    FilterLut32(ctx, image, r, g, b);
}

void FilterLevel64(const TFilterContext& ctx, CImageTile64& image, const TLevelParam& red, const TLevelParam& green,
                   const TLevelParam& blue)
{
    TTable16 r = NewTable16(), g = NewTable16(), b = NewTable16();
    MakeLevelTable16(r.data(), red);
    MakeLevelTable16(g.data(), green);
    MakeLevelTable16(b.data(), blue);
    FilterLut64(ctx, image, r.data(), g.data(), b.data());
}

// Works by pixels rather than tiles, so the rectangle is exact here. One bit cannot be partly
// inverted, so the selection acts as a switch: 127 leaves the pixel, 128 flips it. An empty clip
// changes no pixel.
void FilterNegaPosi1(const TFilterContext& ctx, CImageTile1& image)
{
    const TRect r = ClipWorkRect(ctx.m_rect, image.m_width, image.m_height);
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            if (ctx.GetSelection(x, y) >= 128)
                NegaPosiPixel(image, x, y);
        SetProgressRows(ctx.m_progress, y - r.y, r.h);
    }
    image.Optimize();
}

void FilterNegaPosi8(const TFilterContext& ctx, CImageTile8& image)
{
    uint8_t table[256];
    MakeNegateTable8(table);
    FilterLut8(ctx, image, table);
}

void FilterNegaPosi16(const TFilterContext& ctx, CImageTile16& image)
{
    TTable16 table = NewTable16();
    MakeNegateTable16(table.data());
    FilterLut16(ctx, image, table.data());
}

void FilterNegaPosi32(const TFilterContext& ctx, CImageTile32& image)
{
    uint8_t table[256];
    MakeNegateTable8(table);
    FilterLut32(ctx, image, table, table, table);
}

void FilterNegaPosi64(const TFilterContext& ctx, CImageTile64& image)
{
    TTable16 table = NewTable16();
    MakeNegateTable16(table.data());
    FilterLut64(ctx, image, table.data(), table.data(), table.data());
}

void FilterPoster8(const TFilterContext& ctx, CImageTile8& image, int32_t levels)
{
    uint8_t table[256];
    MakePosterizeTable8(table, levels);
    FilterLut8(ctx, image, table);
}

void FilterPoster32(const TFilterContext& ctx, CImageTile32& image, int32_t levels)
{
    uint8_t table[256];
    MakePosterizeTable8(table, levels);
    FilterLut32(ctx, image, table, table, table);
}

void FilterPoster64(const TFilterContext& ctx, CImageTile64& image, int32_t levels)
{
    TTable16 table = NewTable16();
    MakePosterizeTable16(table.data(), levels);
    FilterLut64(ctx, image, table.data(), table.data(), table.data());
}

void FilterToneCurve8(const TFilterContext& ctx, CImageTile8& image, const double curve[256])
{
    uint8_t table[256];
    MakeCurveTable8(table, curve);
    FilterLut8(ctx, image, table);
}

void FilterToneCurve32(const TFilterContext& ctx, CImageTile32& image, const double red[256],
                       const double green[256], const double blue[256])
{
    uint8_t r[256], g[256], b[256];
    MakeCurveTable8(r, red);
    MakeCurveTable8(g, green);
    MakeCurveTable8(b, blue);
    FilterLut32(ctx, image, r, g, b);
}

void FilterToneCurve64(const TFilterContext& ctx, CImageTile64& image, const double red[65536],
                       const double green[65536], const double blue[65536])
{
    TTable16 r = NewTable16(), g = NewTable16(), b = NewTable16();
    MakeCurveTable16(r.data(), red);
    MakeCurveTable16(g.data(), green);
    MakeCurveTable16(b.data(), blue);
    FilterLut64(ctx, image, r.data(), g.data(), b.data());
}

void FilterBrightness8(const TFilterContext& ctx, CImageTile8& image, int32_t brightness, int32_t contrast)
{
    uint8_t table[256];
    MakeBrightContrastTable8(table, brightness, contrast);
    FilterLut8(ctx, image, table);
}

void FilterBrightness32(const TFilterContext& ctx, CImageTile32& image, int32_t brightness, int32_t contrast)
{
    uint8_t table[256];
    MakeBrightContrastTable8(table, brightness, contrast);
    FilterLut32(ctx, image, table, table, table);
}

void FilterBrightness64(const TFilterContext& ctx, CImageTile64& image, int32_t brightness, int32_t contrast)
{
    TTable16 table = NewTable16();
    MakeBrightContrastTable16(table.data(), brightness, contrast);
    FilterLut64(ctx, image, table.data(), table.data(), table.data());
}

void FilterHomogenize8(const TFilterContext& ctx, CImageTile8& image, uint8_t value)
{
    uint8_t table[256];
    // Entry 0 stays 0, so empty pixels stay empty, while all other inputs share one result: with
    // value 200, the entries for 1 and 255 are both 200.
    table[0] = 0;
    std::fill(table + 1, table + 256, value);
    FilterLut8(ctx, image, table);
}

// The three amounts may differ, so each channel gets a table of its own, unlike brightness, where
// one table serves all three.
void FilterScale32(const TFilterContext& ctx, CImageTile32& image, int32_t red, int32_t green, int32_t blue)
{
    uint8_t r[256], g[256], b[256];
    MakeScaleTable8(r, red);
    MakeScaleTable8(g, green);
    MakeScaleTable8(b, blue);
    FilterLut32(ctx, image, r, g, b);
}

} // namespace vask
