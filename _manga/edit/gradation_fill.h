// Two-colour gradations painted into tiled images: linear (bands across the
// line from the start to the end point) or circular (rings about the start
// point), between colours A and B or fading colour A out or in, clamped,
// repeated or reflected past the end point, scaled by an optional 8-bit
// selection mask.
//
// FillGradation paints whole 128 x 128 tiles: every tile the work rectangle
// touches is created (or fetched) on the calling thread, then one work item
// per tile paints all its pixels on the parallel-for. FillGradationSerial
// paints only the rectangle, row by row on the calling thread, through the
// tiled image's per-pixel blends (tiles appear only where a written value
// differs), and can be stopped through the progress callback.
// FillGradationMono paints a 1-bit image through a 1-bit conversion rule.
//
// Instances of FillGradation and FillGradationSerial: CImageTile8 (colours
// and positions 0..255), CImageTile16 (values and positions 0..65535, the
// layer mask), CImageTile32 (colours, positions 0..255) and CImageTile64
// (16-bit channels and positions).
//
// Mode: GRADATION_TWO_COLOURS (A at the start, B at the end), GRADATION_FADE_OUT
// (A to transparent), GRADATION_FADE_IN (transparent to A); other values paint
// nothing. Shapes other than linear and circular paint nothing.
//
// All three return false, touching nothing, when the start and end points
// are less than one pixel apart (squared length below 1); the serial forms
// also when the callback asks to stop after a row (the rows so far painted).
// Otherwise true. With protectAlpha (not for 1-bit images) the work
// rectangle is first cut to the target's tile bounds and the writes keep the
// destination's alpha.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/edit/matrix_2d.h"
#include "_manga/image/gradient_shape.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMonoDither;

enum : int {
    GRADATION_TWO_COLOURS = 0,
    GRADATION_FADE_OUT = 1,
    GRADATION_FADE_IN = 2,
};

// The mapping from image pixels to the gradient axis: the translation by
// (-x0, -y0), then the rotation by -angle, then the scaling by invLength;
// its first row gives t = 0 at the start point and 1 at the end point.
TMatrix2D MakeGradationMatrix(double x0, double y0, double angle, double invLength);

// The mask is read at the target position plus (maskX, maskY); null paints
// everywhere at full coverage.
template <class TTile>
bool FillGradation(TTile& target, const CImageTile8* mask, const TRect& rect, int32_t maskX, int32_t maskY,
                   const TGradationShape& param, typename TTile::TPixel colourA, typename TTile::TPixel colourB,
                   int mode, TProgressFunc progress);
template <class TTile>
bool FillGradationSerial(TTile& target, const CImageTile8* mask, const TRect& rect, int32_t maskX, int32_t maskY,
                         const TGradationShape& param, typename TTile::TPixel colourA,
                         typename TTile::TPixel colourB, int mode, TProgressFunc progress);
// Ink densities 0..255; a pixel is painted where the mask is 128 or more.
// Mode 0 replaces the bit by the dithered density between A and B, modes 1
// and 2 only set bits.
bool FillGradationMono(CImageTile1& target, const CImageTile8* mask, const TRect& rect, int32_t maskX,
                       int32_t maskY, const TGradationShape& param, int32_t densityA, int32_t densityB, int mode,
                       const CMonoDither& dither, TProgressFunc progress);

} // namespace vask
