// The roller brush's strip of tip images: which tip image each step of the
// roll shows and how a copy of it is recoloured.
#pragma once

#include <cstdint>

namespace vask {

class CBrushInfo;
class CImage32;
struct TDab;
struct TTipImage;

// The tip image entry of roller step n with last = the number of tip images
// - 1: the step itself (held at last once repeat is off), or with random on
// a hash of the step and seed (of last for every step from last on while
// repeat is off); taken cyclically over block 0's occupied slots. Null
// without a tip image cache.
const TTipImage* GetRollerTipImage(int32_t n, int32_t last, const CBrushInfo& brush, uint32_t seed);

// Recolours a copy of a tip image in place: with the fore colour applied,
// dark pixels take the fore colour and light ones the back colour; with hue
// or hue jitter, coloured pixels turn by hue x 36 tenths of a degree plus a
// jitter hashed from step n and seed; grey pixels keep their colour.
void ColorizeRollerImage(int32_t n, CImage32& image, const TDab& dab, uint32_t seed);

} // namespace vask
