// Gradations whose colours come from a gradient's 65536-entry colour table,
// painted into 32 and 64-bit tiled images: linear, radial or conic, the table
// clamped, repeated or reflected, optionally anti-aliased, limited by an
// optional 8-bit selection mask (any non-zero value paints in full).
//
// The geometry follows the two-colour gradation (gradation_fill.h): table
// entry 0 at the start point, 65535 at the end point (conic: at the end
// point's direction, growing clockwise on the screen), evaluated per pixel in
// floating point at the pixel's top-left corner.
//
// FillGradientTable creates or fetches every tile the work rectangle touches
// on the calling thread, then paints all 128 x 128 pixels of each such tile
// in one work item on the parallel-for. The table must not change meanwhile.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/gradient_shape.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <vector>

namespace vask {

// What every pixel of one call reads, derived once from the parameters.
struct TGradationGeometry {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    // First row of the mapping: t = x m00 + y m01 + m02, 0 at the start
    // point and 1 at the end point.
    double m00 = 0.0;
    double m01 = 0.0;
    double m02 = 0.0;
    double lengthSq = 0.0;
    double length = 0.0;
    double invLength = 0.0;
    // Direction from the start to the end point (Atan2), radians.
    double angle = 0.0;

    // False when the two points coincide.
    bool Init(const TGradationShape& param);
};

// The table index 0..65535 of the point (x, y) (overload of the index of a
// raw position, gradient_render.h): the raw value by the shape (linear
// t x 65535, radial distance x 65535 / length, conic angle from the end
// point's direction x 65535 / 2 pi, any other shape 0), truncated and held
// at the int32 range, then spread.
int32_t GetGradientTableIndex(const TGradationShape& param, const TGradationGeometry& geometry, double x, double y);

// The anti-aliased colour of the pixel whose top-left corner is (x, y): the
// corner entry when the four corners' entries are equal or differ by at
// most 16 per channel in sum, else the alpha-weighted mean of 10 x 10
// samples (0 when all are transparent). The table must hold 65536 entries:
// 0xAARRGGBB, or 16-bit channels B, G, R, A from the low end.
uint32_t SampleGradientTableAA32(const TGradationShape& param, const TGradationGeometry& geometry,
                                 const std::vector<uint32_t>& table, int32_t x, int32_t y);
uint64_t SampleGradientTableAA64(const TGradationShape& param, const TGradationGeometry& geometry,
                                 const std::vector<uint64_t>& table, int32_t x, int32_t y);

// Instances: CImageTile32 with a table of uint32_t, CImageTile64 with one of
// uint64_t. A table shorter than 65536 entries is first grown to that size
// with transparent entries. The mask is read at the target position plus
// (maskX, maskY). False, touching nothing, when the points coincide.
template <class TTile, class TEntry>
bool FillGradientTable(TTile& target, const CImageTile8* mask, const TRect& rect, int32_t maskX, int32_t maskY,
                       const TGradationShape& param, std::vector<TEntry>& table, TProgressFunc progress);

} // namespace vask
