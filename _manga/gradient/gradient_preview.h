// The preview of the gradation tool's gradient on the gradient button.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CGradient;
struct TGradationShape;
struct TGradientTable32;
struct TGradientTable64;

// The preview geometry of a shape and spread over a w x h image: radial and
// conic from (0.2 w, 0.2 h) to (0.6 w, 0.8 h); linear with repeat or reflect
// from (0.2 w, 0.5 h) to (0.8 w, 0.5 h); linear pad across the whole width.
TGradationShape GradientPreviewShape(int32_t w, int32_t h, int shape, int spread);

// Fills the image with a white and 0xFFD0D0D0 checker of period 8 (16 at UI
// scale 2 or more, 32 at 4, 64 at 8) and draws the gradation of the kind over
// it: 0 fore to back, 1 fore fading out, 2 fore fading in, each along the shape
// and spread given; 3 the gradient, along its own shape and spread, whose
// tables (with its shape, spread and anti-aliasing in table32) are rendered
// into the two records first. Kind 3 without a gradient draws the checker only.
void DrawGradientPreview(CImage32& image, int kind, int shape, int spread, uint32_t foreground,
                         uint32_t background, const CGradient* gradient, TGradientTable32& table32,
                         TGradientTable64& table64);

} // namespace vask
