// The colour stamp of the bitmap and scatter brush types: a dab image (a grey
// mask and/or a colour image) painted in the stroke's colour, with colour and
// hue jitter, into the work image or layer image of the engine's target; and
// the clipping of a dab image by the selection.
#pragma once

#include <cstdint>

namespace vask {

class CBrushEngine;
struct TBrushTarget;
struct TDab;
struct TDabImage;

// Keeps only what lies inside the target's selection mask (none: nothing).
void ClipDabImageByMask(const TBrushTarget& target, TDabImage& image);

// Paints the dab image in the colour record's fore colour, jittered towards
// the back colour by colourJitter percent (and, on 32 and 64-bit targets, in
// hue by hueJitter percent): into the 64-bit work image on 32 and 64-bit
// targets, straight into the 8-bit or 1-bit layer image otherwise; nothing on
// 16-bit targets. The dab's block gives the texture.
void StampDabImageColor(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target, const TDabImage& image,
                        double colourJitter, double hueJitter);

// The back colour blended over the colour by a random opacity up to percent.
void JitterColorTowardsBack(uint32_t& colour, uint32_t back, double percent);
// The hue turned by a random amount within +-percent / 2 of a full turn
// (HSV); percent <= 0 leaves the colour unchanged.
void JitterHue(uint32_t& colour, double percent);

} // namespace vask
