// Gradients painted into flat 32-bit images: from a 65536-entry colour table
// (optionally anti-aliased), or between two colours in 16.16 fixed point.
// Both can be limited by an 8-bit tiled mask and blend every pixel with the
// image's BlendPixel, or BlendPixelOpaque when the shape keeps the alpha.
#pragma once

#include "_manga/image/gradient_shape.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/core/progress.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

// Entries of a full colour table; position 0 .. 65535 spans the gradient once.
const int32_t kGradientTableSize = 65536;

// Values derived from a shape record.
struct TGradientAxis {
    // Distance from the start to the end point.
    long double m_length;
    // Direction from the start to the end point, radians.
    long double m_angle;
    long double m_cos;
    long double m_sin;
};

TGradientAxis GetGradientAxis(const TGradationShape& shape);

// Position t of the point (px, py) on the gradient, truncated: 0 .. 65535
// spans it once; 0 for an unknown shape. Values beyond the int range are
// held at +-2147483647.
int32_t GetGradientPosition(const TGradationShape& shape, const TGradientAxis& axis, long double px, long double py);
// Table index 0 .. 65535 of a position by the repeat mode; an unknown mode
// clamps as GRADIENT_REPEAT_NONE does.
int32_t GetGradientTableIndex(int32_t t, int repeat);

// The anti-aliased colour of the unit square at (px, py): the corner colour
// where the four corners (nearly) agree, else the alpha-weighted mean of
// 10 x 10 samples. Entries missing from a short table read as 0.
uint32_t SmoothGradientSample(const TGradationShape& shape, const TGradientAxis& axis,
                              const std::vector<uint32_t>& table, long double px, long double py);

// Paints the table gradient over the rectangle, the gradient evaluated at
// (gx + x, gy + y) for image pixel (x, y); pixels where the mask (when
// given) is 0 or outside it stay. An empty table is first filled with 65536
// zero entries; entries missing from a short one read as 0. False when the
// start and end points coincide.
bool DrawGradient(CImage32& image, const CImageTile8* mask, const TRect& rect, int32_t gx, int32_t gy,
                  const TGradationShape& shape, std::vector<uint32_t>& table);

// How DrawTwoColourGradient colours a pixel at position p (0 .. 255).
enum : int {
    GRADIENT_COLOUR1_TO_COLOUR2 = 0,
    GRADIENT_COLOUR1_FADING_OUT = 1,
    GRADIENT_COLOUR1_FADING_IN = 2,
};

// Paints a linear or circular two-colour gradient over the rectangle; the
// mask value at (mx + x, my + y) is each pixel's coverage (255 without a
// mask). Reports each finished row to the progress callback. False when the
// start and end points coincide or the callback cancelled.
bool DrawTwoColourGradient(CImage32& image, const CImageTile8* mask, const TRect& rect, int32_t mx, int32_t my,
                           const TGradationShape& shape, uint32_t colour1, uint32_t colour2, int mode,
                           TProgressFunc progress);

} // namespace vask
