// Polygon-mapped transform: draws a source image into a destination through
// a triangle or quadrilateral of control points (quad_points.h).
//
// Rows of the destination polygon are filled scanline by scanline; each row
// interpolates the source position linearly between its two edge crossings,
// samples the source there (nearest, bilinear or bicubic) and hands the sample
// with its coverage (255, or the mask value, scaled by an optional repeating
// texture) to the destination's pixel writer (transform_writer.h), which
// blends it and creates tiles only where a pixel changes.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/resample/quad_points.h"

#include <cstdint>

namespace vask {

// Values of TTransformParam::m_interpolation; other values sample nothing.
enum TInterpolationKind {
    INTERPOLATION_NEAREST = 0,
    INTERPOLATION_BILINEAR = 1,
    INTERPOLATION_BICUBIC = 2,
};

// Parameters of the transform and of its pixel writers; callers start from
// the defaults and set what they use.
struct TTransformParam {
    // The colour the 32-bit writers give to samples of 1, 8 and 16-bit
    // sources, which supply only the alpha.
    TPixel32 m_color{0xFF000000u};
    int32_t m_interpolation = INTERPOLATION_NEAREST;
    // The source repeats (nearest and bilinear only).
    bool m_wrap = false;
    // 16-bit tiled destination from an 8-bit source: write value x coverage
    // where it is not below the pixel instead of blending.
    bool m_maxWrite = false;
    // 0..255, applied by the writers on top of the coverage.
    int32_t m_opacity = 255;
    // Repeating texture that scales the coverage; not owned, null for none.
    const CImage8* m_texture = nullptr;
    // A TMaskCombineKind (mask_combine.h).
    int32_t m_textureMode = 1;
    int32_t m_textureOpacity = 255;
    // Added to the destination position before the texture lookup.
    int32_t m_textureOffsetX = 0;
    int32_t m_textureOffsetY = 0;
};

// Draws src into dst through points (3 or 4). mask (null for none) is an
// 8-bit coverage in destination coordinates. False, drawing nothing, for
// fewer than three points; otherwise true (also when nothing was inside).
// Pixels outside the polygon and pixels of coverage 0 are left untouched.
// Concurrent calls must write distinct destinations.
// Instances (destination, source): (CImageTile1, CImageTile1),
// (CImageTile8, CImage8), (CImageTile8, CImageTile8), (CImageTile16, CImage8),
// (CImageTile16, CImageTile16), (CImageTile32, CImageTile1),
// (CImageTile32, CImageTile8), (CImageTile32, CImageTile16),
// (CImageTile32, CImageTile64), (CImageTile32, CImage32),
// (CImageTile32, CImageTile32), (CImageTile64, CImage32),
// (CImageTile64, CImageTile64), (CImage32, CImage32), (CImage1, CImageTile1),
// (CImage8, CImageTile8), (CImage16, CImageTile16), (CImage32, CImageTile32),
// (CImage64, CImageTile64). Images derived from CImage32 (display images)
// are drawn through the CImage32 instances.
template <class TDst, class TSrc>
bool TransformPolygon(const TTransformParam& param, TDst& dst, const TSrc& src, const CImageTile8* mask,
                      const TQuadPoints& points);

// TransformPolygon limited to the destination rows first .. first + count
// - 1: the same pixels there, nothing elsewhere. Calls that draw disjoint
// bands of whole 128-row tile rows of one tiled destination may run at the
// same time. Instance: (CImageTile32, CImageTile32).
template <class TDst, class TSrc>
bool TransformPolygonRows(const TTransformParam& param, TDst& dst, const TSrc& src, const CImageTile8* mask,
                          const TQuadPoints& points, int32_t first, int32_t count);

// The part of the draw of points into a frameWidth x frameHeight destination
// that falls on the tile whose pixel (0, 0) is frame pixel (x, y), without a
// mask: the same pixels that draw gives there, nothing elsewhere. Calls on
// distinct tiles of one frame may run at the same time. Instances (tile,
// source): (CImage1, CImageTile1), (CImage8, CImageTile8), (CImage16,
// CImageTile16), (CImage32, CImageTile32), (CImage64, CImageTile64).
template <class TDst, class TSrc>
bool TransformPolygonTile(const TTransformParam& param, TDst& tile, const TSrc& src, const TQuadPoints& points,
                          int32_t x, int32_t y, int32_t frameWidth, int32_t frameHeight);

} // namespace vask
