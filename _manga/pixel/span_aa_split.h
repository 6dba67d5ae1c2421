// The pieces of an 8-bit anti-aliased span: the fractional end pixels and the
// run of whole pixels between them, in ascending pixel order. The 8-bit span
// fill paints them; the polygon coverage path counts them without a buffer.
#pragma once

#include "_manga/pixel/pixel_math.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace vask {

// Div255(o x v) for a weight v (0..255): v itself at o = 255.
inline uint32_t ScaleSpanWeight(uint32_t o, uint32_t v)
{
    return o == 255 ? v : Div255(o * v);
}

// The real interval between x0 and x1 (either order) of a row of width
// pixels, clipped to the row, at opacity o: partial(x, w) for each end pixel
// that takes the weight w instead of o, run(from, to) for the pixels between
// (from <= to) that take o. Nothing for NaN ends or an empty row.
template <class TPartial, class TRun>
void SplitSpanAA8(int32_t width, double x0, double x1, uint32_t o, TPartial partial, TRun run)
{
    if (width <= 0 || std::isnan(x0) || std::isnan(x1))
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    if (x1 < 0 || x0 >= width)
        return;
    // Both ends are inside [0, width) once clipped, so their truncations fit.
    const int32_t startPixel = x0 < 0 ? 0 : static_cast<int32_t>(x0);
    const double startFrac = x0 < 0 ? 0.0 : x0 - startPixel;
    const double endPos = x1 >= width ? width - 1 : x1;
    const int32_t endPixel = static_cast<int32_t>(endPos);
    const double endFrac = endPos - endPixel;
    // The whole-pixel positions of the raw ends, when they lie in the row.
    const int32_t x0Pixel = x0 > -1 ? startPixel : -1;
    const int32_t x1Pixel = x1 < width ? endPixel : width;
    if (x0Pixel == x1Pixel) {
        partial(x0Pixel, ScaleSpanWeight(o, static_cast<uint32_t>((endFrac - startFrac) * 255)));
        return;
    }
    int32_t from = startPixel;
    int32_t to = endPixel;
    if (from == x0Pixel)
        partial(from++, ScaleSpanWeight(o, 255 - static_cast<uint32_t>(startFrac * 255)));
    const bool rightPartial = to == x1Pixel && to >= from;
    if (rightPartial)
        --to;
    if (from <= to)
        run(from, to);
    if (rightPartial)
        partial(to + 1, ScaleSpanWeight(o, static_cast<uint32_t>(endFrac * 255)));
}

} // namespace vask
