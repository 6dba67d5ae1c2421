/*
 * Rewrites the colours of tiled images from a value computed over all three channels. Each public
 * function picks a depth and a policy type: TMonoY or TMonoRGB supply the grey for FilterMonoOf,
 * while TLineExt32 or TLineExt64 supply the pixel conversion for FilterLineExtOf. Both templates
 * get their tiles from CollectFilterTiles, read pixels from the tile in tile coordinates and write
 * changed ones through the image in image coordinates.
 */
#include "_manga/kernel/mono_filters.h"

#include "_manga/image/colour_pixel.h"
#include "_manga/kernel/tile_jobs.h"
#include "_manga/pixel/pixel_math.h"

#include <vector>

namespace vask {

namespace {

// ---- per-depth pieces ----

uint32_t LuminanceOf(TPixel32 p)
{
    return GetLuminance(p);
}

uint32_t LuminanceOf(TPixel64 p)
{
    return GetLuminance64(p);
}

uint32_t AverageOf(TPixel32 p)
{
    return GetChannelMean(p);
}

uint32_t AverageOf(TPixel64 p)
{
    return GetChannelMean64(p);
}

// Serves 16-bit channels as well, with m still 0..255: the weighted sum peaks at 65535 * 255 =
// 16711425, well within 32 bits.
uint32_t MixMono(uint32_t g, uint32_t c, uint32_t m)
{
    return Div255(g * m + c * (255 - m));
}

// Alpha is carried over unmixed; the selection weighs the three colour channels only.
TPixel32 MixGrey(TPixel32 p, uint32_t g, uint32_t m)
{
    const uint32_t v = p.m_v;
    return TPixel32{(v & 0xFF000000u) | MixMono(g, (v >> 16) & 255, m) << 16 | MixMono(g, (v >> 8) & 255, m) << 8 |
                    MixMono(g, v & 255, m)};
}

TPixel64 MixGrey(TPixel64 p, uint32_t g, uint32_t m)
{
    return TPixel64{static_cast<uint16_t>(MixMono(g, p.m_b, m)), static_cast<uint16_t>(MixMono(g, p.m_g, m)),
                    static_cast<uint16_t>(MixMono(g, p.m_r, m)), p.m_a};
}

// A policy for MonoTile: Whole converts a tile in place when there is no mask, Grey gives the
// value of one pixel when there is. Both must follow the same grey rule, or a full mask would
// differ from no mask.
struct TMonoY {
    static void Whole(CImage32& tile) { GrayByLuminance32(tile); }
    static void Whole(CImage64& tile) { GrayByLuminance64(tile); }
    template <class TPixel>
    static uint32_t Grey(TPixel p)
    {
        return LuminanceOf(p);
    }
};

struct TMonoRGB {
    static void Whole(CImage32& tile) { GrayByAverage32(tile); }
    static void Whole(CImage64& tile) { GrayByAverage64(tile); }
    template <class TPixel>
    static uint32_t Grey(TPixel p)
    {
        return AverageOf(p);
    }
};

// The levelled colour's luminance, and black with the reduced alpha.
struct TLineExt32 {
    uint8_t m_table[256];

    explicit TLineExt32(const TLevelParam& level) { MakeLevelTable8(m_table, level); }
    TPixel32 Apply(TPixel32 p) const
    {
        const uint32_t v = p.m_v;
        // The top byte stays 0 here, since the pixel's own alpha enters only in the next step.
        const TPixel32 levelled{uint32_t(m_table[(v >> 16) & 255]) << 16 | uint32_t(m_table[(v >> 8) & 255]) << 8 |
                                m_table[v & 255]};
        // A levelled luminance of 0 keeps the full alpha and one of 255 gives alpha 0. The shift
        // leaves the colour bits 0, which is black.
        return TPixel32{Div255((255 - GetLuminance(levelled)) * AlphaOf(p)) << 24};
    }
};

struct TLineExt64 {
    std::vector<uint16_t> m_table;

    // One entry for each 16-bit value, so a channel can index the table without a range check.
    explicit TLineExt64(const TLevelParam& level) : m_table(65536, 0) { MakeLevelTable16(m_table.data(), level); }
    TPixel64 Apply(TPixel64 p) const
    {
        const TPixel64 levelled{m_table[p.m_b], m_table[p.m_g], m_table[p.m_r], 0};
        // The product peaks at 65535 * 65535 = 4294836225, which just fits into 32 unsigned bits.
        return TPixel64{0, 0, 0, static_cast<uint16_t>(Div65535(p.m_a * (65535 - GetLuminance64(levelled))))};
    }
};

// ---- kernels ----

template <class TMono, class TTiled>
void MonoTile(const TFilterContext& ctx, TTiled& image, const TFilterTile<typename TTiled::TImageType>& tile)
{
    // Without a mask the tile is converted in one go, with no test of single pixels against the
    // work rectangle.
    if (ctx.m_mask == nullptr) {
        TMono::Whole(*tile.m_tile);
        return;
    }
    for (int32_t row = 0; row < TTiled::kTileSize; ++row)
        for (int32_t col = 0; col < TTiled::kTileSize; ++col) {
            const int32_t x = tile.m_x + col;
            const int32_t y = tile.m_y + row;
            const uint32_t m = ctx.GetSelection(x, y);
            const auto p = tile.m_tile->GetPixel(col, row);
            if (m == 0 || AlphaOf(p) == 0)
                continue;
            const uint32_t g = TMono::Grey(p);
            // At full selection the grey is stored directly; mixing is left to values 1 to 254.
            image.SetPixel(x, y, m == 255 ? WithGrey(p, g) : MixGrey(p, g, m));
        }
}

template <class TMono, class TTiled>
void FilterMonoOf(const TFilterContext& ctx, TTiled& image)
{
    int64_t spanSize = 0;
    // The range expression is evaluated once, before the first pass, so spanSize is already filled
    // in when progress is reported.
    for (const auto& tile : CollectFilterTiles(ctx, image, spanSize)) {
        ReportTileProgress(ctx.m_progress, tile, spanSize);
        MonoTile<TMono>(ctx, image, tile);
    }
}

template <class TLineExt, class TTiled>
void FilterLineExtOf(const TFilterContext& ctx, TTiled& image, const TLevelParam& level)
{
    // Built once per call, because the constructor fills the whole level table.
    const TLineExt lineExt(level);
    int64_t spanSize = 0;
    for (const auto& tile : CollectFilterTiles(ctx, image, spanSize))
        for (int32_t row = 0; row < TTiled::kTileSize; ++row)
            for (int32_t col = 0; col < TTiled::kTileSize; ++col) {
                const int32_t x = tile.m_x + col;
                const int32_t y = tile.m_y + row;
                const auto p = tile.m_tile->GetPixel(col, row);
                if (AlphaOf(p) == 0 || ctx.GetSelection(x, y) < 128)
                    continue;
                image.SetPixel(x, y, lineExt.Apply(p));
            }
}

} // namespace

void FilterMonoY32(const TFilterContext& ctx, CImageTile32& image)
{
    FilterMonoOf<TMonoY>(ctx, image);
}

void FilterMonoY64(const TFilterContext& ctx, CImageTile64& image)
{
    FilterMonoOf<TMonoY>(ctx, image);
}

void FilterMonoRGB32(const TFilterContext& ctx, CImageTile32& image)
{
    FilterMonoOf<TMonoRGB>(ctx, image);
}

void FilterMonoRGB64(const TFilterContext& ctx, CImageTile64& image)
{
    FilterMonoOf<TMonoRGB>(ctx, image);
}

void FilterLineExt32(const TFilterContext& ctx, CImageTile32& image, const TLevelParam& level)
{
    FilterLineExtOf<TLineExt32>(ctx, image, level);
}

void FilterLineExt64(const TFilterContext& ctx, CImageTile64& image, const TLevelParam& level)
{
    FilterLineExtOf<TLineExt64>(ctx, image, level);
}

} // namespace vask
