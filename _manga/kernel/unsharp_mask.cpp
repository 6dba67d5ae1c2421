/*
 * Sharpens a tiled image in place by blurring a private copy and moving every colour channel of
 * the original away from it. The 8-bit path does both steps in one function; the colour paths
 * build one work item per tile and pass the list to ParallelFor, whose worker comes back through
 * UnsharpTile32 or UnsharpTile64 into SharpenTile. The workers only read the shared blurred copy
 * and each writes its own tile. The blur must be complete before the first tile is sharpened,
 * because it has to see the old pixels.
 */
#include "_manga/kernel/unsharp_mask.h"

#include "_manga/core/parallel.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kTile = CImageTile8::kTileSize;

bool SamePixel(TPixel32 a, TPixel32 b)
{
    return a.m_v == b.m_v;
}

bool SamePixel(TPixel64 a, TPixel64 b)
{
    return a.m_b == b.m_b && a.m_g == b.m_g && a.m_r == b.m_r && a.m_a == b.m_a;
}

bool IsZero(TPixel32 p)
{
    return p.m_v == 0;
}

bool IsZero(TPixel64 p)
{
    return p.m_b == 0 && p.m_g == 0 && p.m_r == 0 && p.m_a == 0;
}

// Alpha is taken from d unchanged. The clamp to 255 in SharpenValue keeps each result inside its
// byte; a larger value would spill into the next channel when it is shifted in.
TPixel32 Sharpen(TPixel32 d, TPixel32 c, int32_t amount)
{
    uint32_t out = d.m_v & 0xFF000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t v = static_cast<int32_t>((d.m_v >> shift) & 255u);
        const int32_t u = static_cast<int32_t>((c.m_v >> shift) & 255u);
        out |= static_cast<uint32_t>(SharpenValue(v, u, amount, 255)) << shift;
    }
    return TPixel32{out};
}

TPixel64 Sharpen(TPixel64 d, TPixel64 c, int32_t amount)
{
    TPixel64 out = d;
    out.m_b = static_cast<uint16_t>(SharpenValue(d.m_b, c.m_b, amount, 65535));
    out.m_g = static_cast<uint16_t>(SharpenValue(d.m_g, c.m_g, amount, 65535));
    out.m_r = static_cast<uint16_t>(SharpenValue(d.m_r, c.m_r, amount, 65535));
    return out;
}

// The blurred copy has the bitmap's size, so an aligned tile of the bitmap
// reads the blurred tile of the same place directly.
template <class TTiled>
void SharpenTile(void* param)
{
    const auto& item =
        *static_cast<const TUnsharpTile<TTiled>*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    const TTiled& blurred = *item.m_blurred;
    const int32_t col = item.m_x / kTile;
    const int32_t row = item.m_y / kTile;
    // Items from FilterUnsharpColour start on a tile corner. For any other position, or where the
    // blurred copy holds no tile at this place, source is null and each pixel is read through the
    // whole image instead.
    const bool aligned = item.m_x % kTile == 0 && item.m_y % kTile == 0 && col < blurred.m_tilesX &&
                         row < blurred.m_tilesY && item.m_x >= 0 && item.m_y >= 0;
    const auto* source = aligned ? blurred.m_tiles[col + row * blurred.m_tilesX] : nullptr;
    for (int32_t i = 0; i < kTile; ++i)
        for (int32_t j = 0; j < kTile; ++j) {
            const auto c = source != nullptr ? source->GetPixel(j, i) : blurred.GetPixel(item.m_x + j, item.m_y + i);
            const auto d = item.m_tile->GetPixel(j, i);
            // Equal pixels differ by 0 in every channel, so skipping them saves the write and
            // changes nothing.
            if (!SamePixel(c, d))
                item.m_tile->SetPixel(j, i, Sharpen(d, c, item.m_amount));
        }
}

// The item list holds pointers into tiles, so that vector must not grow or go away while the job
// runs.
template <class TTiled>
void RunUnsharpTilesOf(std::vector<TUnsharpTile<TTiled>>& tiles, TProgressFunc progress, TParallelWorkFunc worker)
{
    std::vector<void*> items;
    items.reserve(tiles.size());
    for (TUnsharpTile<TTiled>& tile : tiles)
        items.push_back(&tile);
    TParallelFunc job(worker, progress);
    ParallelFor(job, items);
}

// The Blur and RunTiles overloads let the FilterUnsharpColour template reach the function of its
// depth through the argument type.
void Blur(const TFilterContext& ctx, CImageTile32& image, double sigma)
{
    FilterGauss32(&ctx, image, sigma);
}

void Blur(const TFilterContext& ctx, CImageTile64& image, double sigma)
{
    FilterGauss64(&ctx, image, sigma);
}

void RunTiles(std::vector<TUnsharpTile<CImageTile32>>& tiles, TProgressFunc progress)
{
    RunUnsharpTiles32(tiles, progress);
}

void RunTiles(std::vector<TUnsharpTile<CImageTile64>>& tiles, TProgressFunc progress)
{
    RunUnsharpTiles64(tiles, progress);
}

// Every item points to the local blurred copy, so all tiles have to be finished before this
// function returns.
template <class TTiled>
void FilterUnsharpColour(const TFilterContext& ctx, TTiled& bitmap, double sigma, int32_t amount)
{
    int32_t col0 = 0, row0 = 0, cols = 0, rows = 0;
    GetTileSpan(ctx.m_rect, col0, row0, cols, rows);
    TTiled blurred(bitmap);
    Blur(ctx, blurred, sigma);
    std::vector<TUnsharpTile<TTiled>> tiles;
    for (int32_t row = std::max(row0, 0); row < std::min(row0 + rows, bitmap.m_tilesY); ++row)
        for (int32_t col = std::max(col0, 0); col < std::min(col0 + cols, bitmap.m_tilesX); ++col) {
            const int32_t n = col + row * bitmap.m_tilesX;
            // With an amount of 0 or more, a channel at 0 can only be pushed below 0 and is
            // clamped back, so an absent transparent-black tile keeps its value and need not be
            // created. An absent tile of another value gets real pixels, since blurred neighbours
            // may differ from it.
            if (bitmap.m_tiles[n] == nullptr && IsZero(bitmap.m_uniform[n]))
                continue;
            auto* tile = bitmap.GetTileForWrite(col, row);
            if (tile == nullptr)
                continue;
            tiles.push_back(TUnsharpTile<TTiled>{tile, &blurred, col * kTile, row * kTile, amount, ctx.m_mask,
                                                 ctx.m_ofsX, ctx.m_ofsY});
        }
    RunTiles(tiles, ctx.m_progress);
}

} // namespace

// With v = 200, u = 150 and amount = 150 the sum is 200 + 75 = 275, clamped to 255. The division
// truncates towards 0: v - u = -1 at amount 50 gives -50 / 100 = 0 and leaves v alone. The product
// is 64-bit because a 16-bit difference times a large amount, such as 65535 * 40000, does not fit
// in 32 bits.
int32_t SharpenValue(int32_t v, int32_t u, int32_t amount, int32_t maxValue)
{
    const int64_t w = v + static_cast<int64_t>(amount) * (v - u) / 100;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(w, 0), maxValue));
}

void FilterUnsharpMask8(const TFilterContext& ctx, CImageTile8& bitmap, double sigma, int32_t amount)
{
    int32_t col0 = 0, row0 = 0, cols = 0, rows = 0;
    GetTileSpan(ctx.m_rect, col0, row0, cols, rows);
    CImageTile8 blurred(bitmap);
    FilterGauss8(&ctx, blurred, sigma);
    // The span is cut to the tile grid, so n stays a valid index for a rectangle reaching past the
    // image. Whole tiles are walked, even where they extend beyond the rectangle.
    for (int32_t row = std::max(row0, 0); row < std::min(row0 + rows, bitmap.m_tilesY); ++row)
        for (int32_t col = std::max(col0, 0); col < std::min(col0 + cols, bitmap.m_tilesX); ++col) {
            const int32_t n = col + row * bitmap.m_tilesX;
            CImage8* tile = bitmap.m_tiles[n];
            if (tile == nullptr)
                continue;
            bitmap.TouchTile(n);
            for (int32_t i = 0; i < kTile; ++i)
                for (int32_t j = 0; j < kTile; ++j) {
                    const int32_t u = blurred.GetPixel(col * kTile + j, row * kTile + i).m_v;
                    const int32_t v = tile->GetPixel(j, i).m_v;
                    if (u != v)
                        tile->SetPixel(j, i, TPixel8{static_cast<uint8_t>(SharpenValue(v, u, amount, 255))});
                }
        }
}

void FilterUnsharpMask32(const TFilterContext& ctx, CImageTile32& bitmap, double sigma, int32_t amount)
{
    FilterUnsharpColour(ctx, bitmap, sigma, amount);
}

void FilterUnsharpMask64(const TFilterContext& ctx, CImageTile64& bitmap, double sigma, int32_t amount)
{
    FilterUnsharpColour(ctx, bitmap, sigma, amount);
}

void RunUnsharpTiles32(std::vector<TUnsharpTile<CImageTile32>>& tiles, TProgressFunc progress)
{
    RunUnsharpTilesOf(tiles, progress, &UnsharpTile32);
}

void RunUnsharpTiles64(std::vector<TUnsharpTile<CImageTile64>>& tiles, TProgressFunc progress)
{
    RunUnsharpTilesOf(tiles, progress, &UnsharpTile64);
}

void UnsharpTile32(void* param)
{
    SharpenTile<CImageTile32>(param);
}

void UnsharpTile64(void* param)
{
    SharpenTile<CImageTile64>(param);
}

} // namespace vask
