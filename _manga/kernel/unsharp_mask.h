// Unsharp mask: every pixel is pushed away from a Gaussian-blurred copy of
// the image, new = old + amount * (old - blurred) / 100. The selection acts
// through the blur alone (the blurred copy equals the image where nothing
// is selected), so pixels equal to their blurred value are never rewritten.
// The 8-bit form runs on the calling thread and sharpens only present
// tiles; the 32- and 64-bit forms sharpen tile by tile in parallel.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// One tile of a 32- or 64-bit bitmap to sharpen in place.
template <class TTiled>
struct TUnsharpTile {
    typename TTiled::TImageType* m_tile;
    const TTiled* m_blurred;
    int32_t m_x; // the tile's first pixel in the bitmap
    int32_t m_y;
    int32_t m_amount;
    const CImageTile8* m_mask; // carried along, not read
    int32_t m_maskX;
    int32_t m_maskY;
};

// v + trunc(amount * (v - u) / 100) clamped to 0..maxValue.
int32_t SharpenValue(int32_t v, int32_t u, int32_t amount, int32_t maxValue);

void FilterUnsharpMask8(const TFilterContext& ctx, CImageTile8& bitmap, double sigma, int32_t amount);
void FilterUnsharpMask32(const TFilterContext& ctx, CImageTile32& bitmap, double sigma, int32_t amount);
void FilterUnsharpMask64(const TFilterContext& ctx, CImageTile64& bitmap, double sigma, int32_t amount);

// Run the tile worker once per item with the parallel-for.
void RunUnsharpTiles32(std::vector<TUnsharpTile<CImageTile32>>& tiles, TProgressFunc progress);
void RunUnsharpTiles64(std::vector<TUnsharpTile<CImageTile64>>& tiles, TProgressFunc progress);
// Work functions: a TParallelFuncParam whose data is one TUnsharpTile.
void UnsharpTile32(void* param);
void UnsharpTile64(void* param);

} // namespace vask
