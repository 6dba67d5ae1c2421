// Level histograms of tiled images: 256 bins of unsigned 32-bit counts per
// table, indexed by the 8-bit level. The counters add to the tables they
// are given (callers clear them first) and read every pixel of the image:
// a present tile gives its pixels, an absent tile its uniform value once
// for every pixel of the image it covers. Colour pixels whose alpha is 0 (all
// 16 bits of a 64-bit alpha) are not counted; the level of a 64-bit channel is
// its high byte. 8-bit images count every pixel.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// The level of every pixel.
void CountTileHistogram8(uint32_t* table, const CImageTile8& image);
// Red, green and blue levels of every visible pixel into the one table.
void CountTileHistogram32(uint32_t* table, const CImageTile32& image);
void CountTileHistogram64(uint32_t* table, const CImageTile64& image);
// Each level of every visible pixel into its own table.
void CountTileHistogramRgb32(uint32_t* red, uint32_t* green, uint32_t* blue, const CImageTile32& image);
void CountTileHistogramRgb64(uint32_t* red, uint32_t* green, uint32_t* blue, const CImageTile64& image);

} // namespace vask
