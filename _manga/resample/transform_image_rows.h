// A row range of the rotated and scaled copy of transform_image.h: the rows
// a band of a larger destination takes, pixel for pixel as one call over the
// whole rectangle gives them, so that bands of one image can be drawn at
// once and still equal a single call.
#pragma once

#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

struct TTurn;

// Only the rows first .. first + count - 1 of the TransformImage call with
// the same arguments, the angle given by its turn (GetTurn(angle), the
// cosine and sine that call works out): each row's position steps from the
// rectangle's first row as that call's does. Calls on disjoint row ranges of
// one destination may run at once. Instances: <CImage32, CImage32>,
// <CImage8, CImage8>.
template <class TDst, class TSrc>
void TransformImageRows(TDst& dst, const TSrc& src, const TTurn& turn, double scale, int32_t kind,
                        const double* stepScaleXY, int32_t x, int32_t y, int32_t w, int32_t h, int32_t first,
                        int32_t count, double srcCenterX, double srcCenterY, double offsetX, double offsetY);

extern template void TransformImageRows<CImage32, CImage32>(CImage32&, const CImage32&, const TTurn&, double, int32_t,
                                                            const double*, int32_t, int32_t, int32_t, int32_t,
                                                            int32_t, int32_t, double, double, double, double);
extern template void TransformImageRows<CImage8, CImage8>(CImage8&, const CImage8&, const TTurn&, double, int32_t,
                                                          const double*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                          int32_t, double, double, double, double);

} // namespace vask
