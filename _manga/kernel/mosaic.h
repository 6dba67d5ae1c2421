// Mosaic: the image is cut into cells of a given width and height, anchored
// at pixel (0, 0), and every cell is painted with the average of its pixels
// (alpha-weighted for colours). With a selection, whole cells are replaced
// where the cell's average selection value is at least 1, or each pixel
// mixes by its own selection value; a selection value of 0 leaves a pixel
// untouched. Reads the source (a copy of the layer) and writes the
// destination. Cell sizes below 1 leave the destination as it was.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

bool FilterMosaic64(const TFilterContext& ctx, const CImageTile64& src, CImageTile64& dst, int32_t cellW,
                    int32_t cellH, bool wholeCell);
bool FilterMosaic32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, int32_t cellW,
                    int32_t cellH, bool wholeCell);
bool FilterMosaic16(const TFilterContext& ctx, const CImageTile16& src, CImageTile16& dst, int32_t cellW,
                    int32_t cellH, bool wholeCell);
bool FilterMosaic8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, int32_t cellW,
                   int32_t cellH, bool wholeCell);

} // namespace vask
