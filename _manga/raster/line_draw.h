// Thin lines into images: one-pixel lines with a colour and an opacity
// (DrawLine), rectangle outlines made of four such lines (DrawRectOutline),
// and anti-aliased lines whose opacity ramps linearly from one end to the
// other (DrawLineAA).
//
// Coordinates are pixel coordinates of the target; pixel (x, y) covers
// [x, x + 1) x [y, y + 1). Every line is first clipped along its major axis to
// (0, 0, width, height) (ClipLineToRect); writes outside the target are
// ignored. Ends that are not finite numbers draw nothing.
//
// Targets: DrawLine and DrawRectOutline exist for CImageTile32, CImageView,
// CImageViewWin32 and CImage32, DrawLine also for CImageTile1 (with a bit
// value); DrawLineAA also for CImageTile8 (with a grey value instead of a
// colour). Tiled targets create a tile on its first write
// unless the write is known to change nothing, and count a revision of the
// tile for every write.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_fwd.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// The value a line is drawn with: the grey value for 8-bit tiled images, a
// 0xAARRGGBB colour for every other target.
template <class TTarget>
struct TLineValue {
    typedef TPixel32 TType;
};
template <>
struct TLineValue<CImageTile8> {
    typedef TPixel8 TType;
};
template <>
struct TLineValue<CImageTile1> {
    typedef TPixel1 TType;
};

// One pixel per step along the major axis: the first pixel is the rounded
// start, the number of steps int(end) - int(start) + 1 of the clipped ends,
// and the minor coordinate is rounded (+0.5, truncated) at every step. Each
// pixel is blended with the colour at the opacity (1-bit tiled images: the
// bit is written from opacity 128 on, and an absent tile is created only
// when the value differs from its uniform value). False only when the line
// lies wholly outside the target.
template <class TTarget>
bool DrawLine(TTarget& target, double x0, double y0, double x1, double y1, typename TLineValue<TTarget>::TType colour,
              uint8_t opacity);

// A line two pixels wide: DrawLine, then the same line one pixel lower when
// it is mostly horizontal (|x0 - x1| > |y0 - y1|), else one pixel to the right.
template <class TTarget>
void DrawThickLine(TTarget& target, double x0, double y0, double x1, double y1, TPixel32 colour, uint8_t opacity);

// The outline of (x, y, w, h) as four DrawLine calls: top row, bottom row,
// then the left and right columns without their corners. A width or height
// below 2 is drawn 2 pixels wide or high (and then the side lines blend the
// corners a second time).
template <class TTarget>
void DrawRectOutline(TTarget& target, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour,
                     uint8_t opacity);

// An anti-aliased line from (x0, y0) to (x1, y1) stepped in 16.16 fixed point
// from the truncated clipped ends: at each major step the two pixels around
// the minor position share the current opacity by the minor fraction, and the
// opacity runs from opacity0 at the first end to opacity1 at the second.
// False only when the line lies wholly outside the target.
template <class TTarget>
bool DrawLineAA(TTarget& target, double x0, double y0, uint8_t opacity0, double x1, double y1, uint8_t opacity1,
                typename TLineValue<TTarget>::TType value);

#define VASK_LINE_TARGET(T)                                                                                    \
    extern template bool DrawLine<T>(T&, double, double, double, double, TPixel32, uint8_t);                   \
    extern template void DrawThickLine<T>(T&, double, double, double, double, TPixel32, uint8_t);              \
    extern template void DrawRectOutline<T>(T&, int32_t, int32_t, int32_t, int32_t, TPixel32, uint8_t);        \
    extern template bool DrawLineAA<T>(T&, double, double, uint8_t, double, double, uint8_t,                    \
                                       TLineValue<T>::TType);
VASK_LINE_TARGET(CImageTile32)
VASK_LINE_TARGET(CImageView)
VASK_LINE_TARGET(CImageViewWin32)
VASK_LINE_TARGET(CImage32)
#undef VASK_LINE_TARGET
extern template bool DrawLine<CImageTile1>(CImageTile1&, double, double, double, double, TPixel1, uint8_t);
extern template bool DrawLineAA<CImageTile8>(CImageTile8&, double, double, uint8_t, double, double, uint8_t,
                                             TPixel8);

// The line in colour 1, then the same line one pixel lower (mostly
// horizontal lines) or one pixel to the right (the others) in colour 2, both
// at the opacity clamped to 0..255.
template <class TTarget>
void DrawDoubleLine(TTarget& image, double x1, double y1, double x2, double y2, uint32_t colour1, uint32_t colour2,
                    int32_t opacity);
extern template void DrawDoubleLine<CImage32>(CImage32&, double, double, double, double, uint32_t, uint32_t,
                                              int32_t);

// A one-pixel line (stepped as DrawLine) in one colour whose opacity runs
// linearly from opacity0 at the first end to opacity1 at the second.
void DrawLineRamp(CImage32& image, double x0, double y0, double x1, double y1, TPixel32 colour, int32_t opacity0,
                  int32_t opacity1);

// DrawThickLine from (x1, y1) to (x2, y2) with the opacity clamped to 0..255.
void DrawLine2(CImageTile32& image, double x1, double y1, double x2, double y2, uint32_t colour, int32_t alpha);

} // namespace vask
