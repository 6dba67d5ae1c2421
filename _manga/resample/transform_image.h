// Rotated and scaled copies of a 32-bit or 8-bit image drawn into a rectangle of
// another one by inverse mapping.
//
// Destination pixel (X, Y) samples the source at
//   u = srcCenterX + 0.5 + C (A (X - Wc) + offsetX) - S (D (Y - Hc) + offsetY)
//   v = srcCenterY + 0.5 + S (A (X - Wc) + offsetX) + C (D (Y - Hc) + offsetY)
// with C = cos(angle), S = sin(angle), A = sx / scale, D = sy / scale
// ((sx, sy) = stepScaleXY, 1 and 1 when null) and (Wc, Hc) the integer half
// size of the whole destination. Positions step across the rectangle in
// 16.16 fixed point. Kinds: 0 nearest pixel, 1 bilinear, 2 bicubic; others
// sample nothing. Scale 0 does nothing; a negative width or height extends
// the rectangle to the left or above; the rectangle is clipped to the
// destination.
//
// No state: calls on disjoint row bands of one destination may run at once.
// A band derives its row positions from its own first row, so it can differ
// from a whole call by the truncation of the per-row steps (below 1/65536 of
// a source pixel per row).
#pragma once

#include "_manga/image/image.h"
#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

// Replaces the destination pixels with the samples. Kind 0 leaves pixels
// that map outside the source alone; kinds 1 and 2 write their sample
// (0 away from the source). Instances: <CImage32, CImage32>, <CImage8, CImage8>.
template <class TDst, class TSrc>
void TransformImage(TDst& dst, const TSrc& src, double angle, double scale, int32_t kind, const double* stepScaleXY,
                    int32_t x, int32_t y, int32_t w, int32_t h, double srcCenterX, double srcCenterY, double offsetX,
                    double offsetY);

// Composites each sample that is not 0 over the destination (source-over,
// full opacity) and reports progress after every row (never 100 %; the
// answer is ignored). Instance: <CImage32, CImage32>.
template <class TDst, class TSrc>
void TransformImageBlend(TDst& dst, const TSrc& src, double angle, double scale, int32_t kind,
                         const double* stepScaleXY, int32_t x, int32_t y, int32_t w, int32_t h, double srcCenterX,
                         double srcCenterY, double offsetX, double offsetY, TProgressFunc progress);

extern template void TransformImage<CImage32, CImage32>(CImage32&, const CImage32&, double, double, int32_t,
                                                        const double*, int32_t, int32_t, int32_t, int32_t, double,
                                                        double, double, double);
extern template void TransformImage<CImage8, CImage8>(CImage8&, const CImage8&, double, double, int32_t,
                                                      const double*, int32_t, int32_t, int32_t, int32_t, double,
                                                      double, double, double);
extern template void TransformImageBlend<CImage32, CImage32>(CImage32&, const CImage32&, double, double, int32_t,
                                                             const double*, int32_t, int32_t, int32_t, int32_t,
                                                             double, double, double, double, TProgressFunc);

} // namespace vask
