// Level histograms of flat and tiled images: 256 bins of unsigned 32-bit
// counts per table, indexed by the 8-bit level, and the charts drawn from
// them. The counters add to the tables they are given (callers clear them
// first) and read every pixel of the image: a tiled image's present tile
// gives its pixels, an absent tile its uniform value once for every pixel of
// the image it covers. Colour pixels whose alpha is 0 (all 16 bits of a
// 64-bit alpha) are not counted; the level of a 64-bit channel is its high
// byte. 8-bit images count every pixel.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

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

// The same for flat images, row by row through the pixel pointers (display
// images included).
void CountHistogram8(uint32_t* table, const CImage8& image);
void CountHistogram32(uint32_t* table, const CImage32& image);
void CountHistogram64(uint32_t* table, const CImage64& image);
void CountHistogramRgb32(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32& image);
void CountHistogramRgb64(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage64& image);

// A one-table chart over the whole image: the background, then per column
// the bar of its bin (bin = column x 256 / width) in the bar colour, scaled
// so that the largest count reaches scale x height, at least its bottom
// pixel when some count is not 0. Columns whose bin lies below low or above
// high are veiled in light grey.
void DrawHistogram(const uint32_t* table, CImage32& image, double scale, TPixel32 bar, TPixel32 background,
                   int32_t low, int32_t high);
// Red, green and blue bars added over dark grey, scaled by the largest count
// of the three tables, with the veils of DrawHistogram.
void DrawHistogramRgb(const uint32_t* red, const uint32_t* green, const uint32_t* blue, CImage32& image, double scale,
                      int32_t low, int32_t high);

// Clears the all-channels table, then counts every pixel (alpha ignored):
// red, green and blue into it and each into its own table. mean becomes the
// mean of (R + G + B) / 3 over the pixels.
void GetImageStatistics(const CImage32& image, uint32_t* all, uint32_t* red, uint32_t* green, uint32_t* blue,
                        double& mean);

// One column per bin from the bottom row up, blended in the colour at the
// opacity keeping the image's alpha: mode 0 sizes the bars by the mean count
// (the mean reaches half the height), mode 1 by the largest (0.8 of the
// height); another mode keeps the previous bin's bar height. Empty bins draw
// nothing, and neither does a table whose counts are all 0.
void DrawHistogramBars(const uint32_t* table, int32_t binCount, CImage32& image, TPixel32 colour, uint32_t opacity,
                       int32_t mode);

} // namespace vask
