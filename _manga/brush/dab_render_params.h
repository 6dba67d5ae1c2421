// The small values every dab renderer derives from the engine and the dab:
// the dab circle in work-image or layer coordinates, the mask records, the
// opacity scaled to 8 or 16 bits and fixed sub-sampling.
#pragma once

#include "_manga/pixel/pixel.h"
#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

class CBrushEngine;
class CBrushInfo;
struct TDab;

// The dab's brush (its stroke's).
const CBrushInfo& BrushOf(const TDab& dab);
// The dab centre in work-image (document) coordinates: plus the area origin.
TDabCircle WorkCircle(const CBrushEngine& engine, const TDab& dab, double radius);
// The dab centre in layer coordinates.
TDabCircle LayerCircle(const TDab& dab);
// The engine mask with block 0's texture, offsets 0.
TDabMask BrushMask(const CBrushEngine& engine, const TDab& dab);
// The same with the given mask offsets.
TDabMask BrushMaskAt(const CBrushEngine& engine, const TDab& dab, int32_t offsetX, int32_t offsetY);
// The engine mask without texture, with an offset.
TDabMask PlainMask(const CBrushEngine& engine, int32_t offsetX, int32_t offsetY);
// trunc(opacity x 65535) and trunc(opacity x 255), held in range.
uint16_t Opacity16(double opacity);
uint8_t Opacity8(double opacity);
// Block 0's first tip has a soft edge.
bool IsSoftTip(const CBrushInfo& brush);
// samples sub-samples per pixel side with steps 1 and 1.
void SetFixedSampling(TDabParam<TPixel8>& param, int32_t samples);
void SetFixedSampling(TDabParam<TPixel16>& param, int32_t samples);
void SetFixedSampling(TDabParam<TPixel64>& param, int32_t samples);

// The dab's own sub-sampling and steps.
void SetDabSampling(TDabParam<TPixel8>& param, const TDab& dab);
void SetDabSampling(TDabParam<TPixel16>& param, const TDab& dab);
void SetDabSampling(TDabParam<TPixel64>& param, const TDab& dab);

} // namespace vask
