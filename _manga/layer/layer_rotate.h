// The rotation kernel of the layer bitmaps: an inverse-mapping affine
// resampler that draws a tiled image turned about its centre, scaled and
// moved into another of the same format.
//
// For every destination pixel of the rectangle a 16.16 source position is
// computed (one per row in extended precision, then integer steps along the
// row), the source is sampled there (0 nearest, 1 bilinear, 2 bicubic;
// resize.h) and a sample that is not all zero is blended into the
// destination at full opacity (an exact copy for 8 and 16 bits,
// source-over for 32 and 64). A tile is created only for a value other than
// its uniform one. Positive angles turn the content counter-clockwise on
// the screen (y grows downwards).
//
// Instances: CImageTile8, CImageTile16 (layer masks), CImageTile32,
// CImageTile64, and CImageTile1 for nearest sampling only (a set source
// bit sets the destination bit; other kinds draw nothing). Runs on the calling thread; the source must not change
// during the call.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

template <class T>
struct TRotateParam {
    T* m_dst;
    const T* m_src;
    double m_angle; // radians
    double m_scale; // 0 draws nothing
    int32_t m_kind; // 0 nearest, 1 bilinear, 2 bicubic; others draw nothing
    // (x factor, y factor) or null for (1, 1).
    const double* m_factors;
    // The destination rectangle, clipped to the destination.
    int32_t m_x;
    int32_t m_y;
    int32_t m_w;
    int32_t m_h;
    // The source point drawn at the destination's centre (trunc(width / 2),
    // trunc(height / 2)).
    double m_cx;
    double m_cy;
    // A further offset in destination pixels, turned with the image.
    double m_ox;
    double m_oy;
    TProgressFunc m_progress;
};

template <class T>
void RotateScale(const TRotateParam<T>& param);

extern template void RotateScale<CImageTile1>(const TRotateParam<CImageTile1>&);
extern template void RotateScale<CImageTile8>(const TRotateParam<CImageTile8>&);
extern template void RotateScale<CImageTile16>(const TRotateParam<CImageTile16>&);
extern template void RotateScale<CImageTile32>(const TRotateParam<CImageTile32>&);
extern template void RotateScale<CImageTile64>(const TRotateParam<CImageTile64>&);

} // namespace vask
