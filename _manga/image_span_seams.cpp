// Least bodies of the painters declared in image_span_seams.h.
#include "image_span_seams.h"

namespace vask {

void PaintSpanScaled32To32(const TPaintContext32&, const TPixel32*, TPixel32*, int32_t, int32_t, int32_t, int32_t) {}

void FillSpanAA8(const TPaintContext8&, TPixel8*, int32_t, double, double) {}

} // namespace vask
