// Seed fills: from a seed point, every pixel 4-connected to it whose value
// matches the seed's within a tolerance is marked in an 8-bit fill mask
// (non-zero = filled; a non-zero mask pixel also counts as already filled).
// Rows are scanned left and right from each seed, and one new seed is queued
// per run of matching pixels in the rows above and below.
//
// - SeedFillComposite: over the document's composite rows, colour tolerance.
// - SeedFillGray: over an 8-bit image through its row cache, value tolerance.
// - SeedFillMask<T>: over a tiled image of any depth, with the edge flag and
//   pixel count of a TFillResult.
// An optional rectangle keeps the fill within its rows and columns; an
// optional area limit stops a fill whose runs' bounding box reaches that
// many pixels (result 0, the runs written so far stay). The value must be
// non-zero and the mask must have the source's size: other calls are
// refused (0 or false) before anything is written.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaDoc;
class TRowCache8;

// What a fill reports; the caller clears it, the fills only set flags and add.
struct TFillResult {
    // The region touched a border of the image.
    uint8_t edge = 0;
    // The region reached a pixel outside the allowed region.
    uint8_t leak = 0;
    // Pixels written by the fill's runs (saturating at INT32_MAX).
    int32_t count = 0;
    // Pixels written by the gap stage of the closed-area fill.
    int32_t gapCount = 0;
};

// Adds n to a pixel count, saturating at INT32_MAX.
void AddFillCount(int32_t& count, int64_t n);

// Whether a 32-bit colour lies beyond the tolerance of the seed colour: 0 when
// they are equal; 1 for any difference at a tolerance of 1 or less, or an
// alpha difference above it; else both are put on opaque white and 1 means a
// sum of red, green and blue differences above 3 x tolerance.
int32_t IsBeyondTolerance32(uint32_t pixel, uint32_t seed, int32_t tolerance);
// The same on 16-bit channels (alpha the top 16 bits): alpha differences
// above 256 x tolerance, colour sums above 768 x tolerance.
bool IsBeyondTolerance64(uint64_t pixel, uint64_t seed, int32_t tolerance);

// 1 when the fill finished; 0 when the seed is outside the document, its
// composite row is missing, or the area limit stopped the fill.
int32_t SeedFillComposite(CMangaDoc& doc, CImageTile8& mask, int32_t sx, int32_t sy, uint8_t value,
                          int32_t tolerance, bool mark, const TRect* rect, const int32_t* areaLimit);
// The same over an 8-bit image: v matches s when |v - s| <= tolerance.
int32_t SeedFillGray(TRowCache8& rowCache, CImageTile8& mask, int32_t sx, int32_t sy, uint8_t value,
                     int32_t tolerance, bool flag, const TRect* rect, const int32_t* areaLimit);

// False, doing nothing, when the seed lies outside the source (or the call
// is refused as above); else true.
// Matching: 1 bit equal bits; 8 bits |v - s| <= tolerance; 16 bits
// |v - s| <= 256 x tolerance; 32 and 64 bits not IsBeyondTolerance32/64.
template <class TTile>
bool SeedFillMask(const TTile& source, CImageTile8& mask, int32_t x, int32_t y, uint8_t value, int32_t tolerance,
                  const TRect* limit, TFillResult& result);

extern template bool SeedFillMask(const CImageTile1&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                                  TFillResult&);
extern template bool SeedFillMask(const CImageTile8&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t, const TRect*,
                                  TFillResult&);
extern template bool SeedFillMask(const CImageTile16&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t,
                                  const TRect*, TFillResult&);
extern template bool SeedFillMask(const CImageTile32&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t,
                                  const TRect*, TFillResult&);
extern template bool SeedFillMask(const CImageTile64&, CImageTile8&, int32_t, int32_t, uint8_t, int32_t,
                                  const TRect*, TFillResult&);

} // namespace vask
