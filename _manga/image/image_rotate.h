// Rotated, scaled and mirrored rendering of a 32-bit image into another (the
// canvas view's display buffer): every destination pixel of a rectangle is
// mapped back into the source in 16.16 fixed point and takes the nearest
// source pixel or a bilinear blend of its 2 x 2 neighbourhood. The
// multi-threaded forms split the rows into bands, one per worker thread.
//
// Arguments: angle in radians (positive turns clockwise on screen); scale the
// magnification (0 draws nothing); aa selects bilinear filtering; pair is
// null or two axis factors (sx, sy), sx = -1 mirroring horizontally (callers
// pass sy = 1); (cx, cy) is the source point shown at the centre of the
// destination. Nearest sampling leaves destination pixels that map outside
// the source unchanged; bilinear sampling makes them 0 and makes every
// blended pixel opaque (a uniform neighbourhood is copied as it is).
#pragma once

#include "_manga/image/image.h"

#include <cstdint>
#include <vector>

namespace vask {

void RotateImageRect(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                     int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy);
void RotateImage(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                 int32_t cx, int32_t cy);
// RotateImageRect's pixels for an unturned bilinear scaling (angle 0,
// aa) of a source image of rows.GetWidth() x height of which rows holds rows
// top .. top + rows.GetHeight() - 1: only those are read, and a destination
// row that would sample another is left as it is. False (nothing drawn) when
// the mapping is not such a scaling or rows has no direct pixels.
bool RotateImageRectFromRows(CImage32& dst, const CImage32& rows, int32_t top, int32_t height, double scale,
                             const double* pair, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy);
// The source position (u, v) that destination position (x, y) maps to under
// RotateImageRect's mapping of a dstW x dstH destination (the fixed-point
// mapping's, unrounded; pixel (X, Y) samples the position of (X + 0.5,
// Y + 0.5)).
void MapToRotateSource(int32_t dstW, int32_t dstH, double angle, double scale, const double* pair, int32_t cx,
                       int32_t cy, double x, double y, double& u, double& v);
// The same pixels, the rows split among GetThreadCount worker tasks.
void RotateImageRectMT(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                       int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy);
void RotateImageMT(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                   int32_t cx, int32_t cy);

// One band of a multi-threaded rotation: rows clipped y + bandIndex x
// bandHeight onwards, bandHeight rows, none at or below the clipped y + h.
struct TRotateBandJob {
    CImage32* m_dst = nullptr;
    const CImage32* m_src = nullptr;
    int32_t m_bandHeight = 0;
    int32_t m_bandIndex = 0;
    double m_angle = 0;
    double m_scale = 1;
    bool m_antialias = false;
    const double* m_axisFactors = nullptr; // (fx, fy) or null for (1, 1)
    int32_t m_x = 0;                        // destination rectangle, clipped by the worker
    int32_t m_y = 0;
    int32_t m_w = 0;
    int32_t m_h = 0;
    int32_t m_centerX = 0;
    int32_t m_centerY = 0;
};

// Runs every job once through ParallelFor; returns when all have finished.
void RunRotateBands(std::vector<TRotateBandJob>& jobs);
// The work body: draws the band of the TRotateBandJob of its
// TParallelFuncParam.
void RotateBandWorker(void* param);

} // namespace vask
