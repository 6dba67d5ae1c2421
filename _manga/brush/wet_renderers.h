// The canvas side of the wet and mixing brush types: the four-point pick-up
// that feeds a copy's carried colour, and the two stamps with which the
// tip-image types paint a dab image in watercolour or mixing fashion. The
// renderers themselves are declared with the others in dab_renderer.h.
#pragma once

#include <cstdint>

namespace vask {

class CBrushEngine;
struct TBrushTarget;
struct TDab;
struct TDabImage;
struct TPickupColor;

// Sample the four corners (trunc(x -+ r), trunc(y -+ r)) of the dab's square
// of half side reach (layer coordinates) and update the record with them:
// on colour layers the work image's pixel (at the point plus the area
// origin) is blended over the layer pixel first; the 8-bit form reads only
// the layer. Outside an image a sample is transparent black.
void PickupCanvas64(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double reach, double mix,
                    double refill, double use);
void PickupCanvas32(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double reach, double mix,
                    double refill, double use);
void PickupCanvas8(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double reach, double mix,
                   double refill, double use);

// The dab image's mask painted in the carried colour: into the 64-bit work
// image on colour targets, into the 8-bit layer image (subtracting in erase
// mode) on grey ones. Nothing without a mask.
void StampDabImageWatercolor(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target,
                             const TDabImage& image, const TPickupColor& record);
// The dab image's mask painted in the average colour under it, over the
// colour that is there (the layer's cells are backed up into the work image
// first). Nothing without a mask or when the average is empty.
void StampDabImageMix(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target, const TDabImage& image);

} // namespace vask
