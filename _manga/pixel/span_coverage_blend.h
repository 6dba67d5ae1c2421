// The 32-bit blends of anti-aliased coverage: one colour painted as dabs
// paint it (BlendDabOver32) at a coverage alpha per pixel, with the forms a
// shape filled again over itself mostly takes. The polygon coverage path
// writes its edge pixels and its empty runs through them.
#pragma once

#include <cstdint>

namespace vask {

// BlendDabOver32 of colour at alphas[i] (0..255) on dst[i], i < count.
void BlendCoverageGroup32(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour);

// BlendDabOver32 of colour at alpha 0 on count pixels: transparent pixels
// take the colour's channels (alpha 0), the others stay. Only pixels that
// change are stored.
void BlendEmptyRun32(uint32_t* dst, int32_t count, uint32_t colour);

// BlendEmptyRun32's vector steps on one instruction set: the pixels of its
// whole steps, their number returned (tests hold the two against each
// other). The AVX2 form is nullptr on processors without it.
typedef int32_t (*TEmptyRunSteps)(uint32_t* dst, int32_t count, uint32_t colour);
TEmptyRunSteps GetEmptyRunStepsSse2();
TEmptyRunSteps GetEmptyRunStepsAvx2();

} // namespace vask
