// The built-in brushes of a fresh brush list and eraser list. The brush
// panel resets a brush, gives an image brush its built-in tip and calls one
// of these with the display name; each sets the type (with its parameter
// set), size, pressure switches, opacity and the values of its kind, then
// the name, and touches nothing else.
#pragma once

#include "_manga/core/wstring.h"

namespace vask {

class CBrushInfo;

void PresetPen(CBrushInfo& brush, const WString& name);
void PresetPenFade(CBrushInfo& brush, const WString& name);
void PresetPencil(CBrushInfo& brush, const WString& name);
void PresetPencilCanvas(CBrushInfo& brush, const WString& name);
void PresetPencilSketch(CBrushInfo& brush, const WString& name);
void PresetEraser(CBrushInfo& brush, const WString& name);
void PresetAirBrush(CBrushInfo& brush, const WString& name);
void PresetAirBrushLarge(CBrushInfo& brush, const WString& name);
void PresetWatercolor(CBrushInfo& brush, const WString& name);
void PresetWatercolorBleeding(CBrushInfo& brush, const WString& name);
void PresetBlur(CBrushInfo& brush, const WString& name);
void PresetSmudge(CBrushInfo& brush, const WString& name);
void PresetMix(CBrushInfo& brush, const WString& name);
void PresetMix2(CBrushInfo& brush, const WString& name);
void PresetEdgePen(CBrushInfo& brush, const WString& name);
void PresetEdgePen2(CBrushInfo& brush, const WString& name);
void PresetFlatBrush(CBrushInfo& brush, const WString& name);
void PresetLeaf(CBrushInfo& brush, const WString& name);
void PresetLeaf2(CBrushInfo& brush, const WString& name);
void PresetFlower(CBrushInfo& brush, const WString& name);
void PresetParticle(CBrushInfo& brush, const WString& name);
void PresetStar(CBrushInfo& brush, const WString& name);
void PresetStar2(CBrushInfo& brush, const WString& name);
void PresetStar3(CBrushInfo& brush, const WString& name);
void PresetStalk(CBrushInfo& brush, const WString& name);
void PresetStalk2(CBrushInfo& brush, const WString& name);
void PresetStalk3(CBrushInfo& brush, const WString& name);
void PresetArrow(CBrushInfo& brush, const WString& name);
void PresetRaimon(CBrushInfo& brush, const WString& name);
void PresetBitmap(CBrushInfo& brush, const WString& name);
void PresetPattern(CBrushInfo& brush, const WString& name);
void PresetRoller(CBrushInfo& brush, const WString& name);

// The two erasers of the eraser list with a texture.
void PresetEraserCanvas(CBrushInfo& brush, const WString& name);
void PresetEraserSketch(CBrushInfo& brush, const WString& name);

} // namespace vask
