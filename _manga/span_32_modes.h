// The blend kernels of the 24 mixing paint operations, indexed by the
// operation's place in its group: op 4 + k keeps the destination alpha,
// op 28 + k composites it, k = 0 normal .. 23 inverse (the op table order).
// Constant arrays, so that painters can take a kernel as a template argument.
#pragma once

#include "blend.h"

#include <cstdint>

namespace vask {

// Four parallel tables hold the blend kernels by mode, one pair for 32-bit pixels and one for
// 64-bit pixels. Within a pair, the same index names the same mode in its alpha-keeping and its
// compositing form. Painter lookups walk the indices at compile time, so a kernel's position alone
// decides which operation runs it. Reordering one table without the others would pair unrelated
// kernels.
constexpr int32_t kSpanModeCount = 24;

// Index 4 is BlendMulProtect32, so op 4 + 4 = 8 multiplies and keeps the destination alpha. A list
// with fewer entries than kSpanModeCount would still compile and leave null pointers at its end.
inline constexpr TBlendFunc32 kSpanModeKeep32[kSpanModeCount] = {
    BlendNormalProtect32, BlendAddProtect32,       BlendAdd2Protect32,      BlendSubProtect32,
    BlendMulProtect32,    BlendDivProtect32,       BlendOverlayProtect32,   BlendScreenProtect32,
    BlendLightProtect32,  BlendDarkProtect32,      BlendDiffProtect32,      BlendExclusionProtect32,
    BlendDodgeProtect32,  BlendBurnProtect32,      BlendLDodgeProtect32,    BlendLBurnProtect32,
    BlendSoftLightProtect32, BlendHardLightProtect32, BlendHueProtect32,    BlendSaturationProtect32,
    BlendColorProtect32,  BlendLuminosityProtect32, BlendHardMixProtect32,  BlendInverseProtect32,
};

inline constexpr TBlendFunc32 kSpanModeNormal32[kSpanModeCount] = {
    BlendNormal32,    BlendAdd32,       BlendAdd2_32,     BlendSub32,
    BlendMul32,       BlendDiv32,       BlendOverlay32,   BlendScreen32,
    BlendLight32,     BlendDark32,      BlendDiff32,      BlendExclusion32,
    BlendDodge32,     BlendBurn32,      BlendLDodge32,    BlendLBurn32,
    BlendSoftLight32, BlendHardLight32, BlendHue32,       BlendSaturation32,
    BlendColor32,     BlendLuminosity32, BlendHardMix32,  BlendInverse32,
};

// The 32 -> 64 lookup takes only indices 1 to 22 from the 64-bit tables: normal has its own
// painter there, and the inverse ops get one that does nothing.
inline constexpr TBlendFunc64 kSpanModeKeep64[kSpanModeCount] = {
    BlendNormalProtect64, BlendAddProtect64,       BlendAdd2Protect64,      BlendSubProtect64,
    BlendMulProtect64,    BlendDivProtect64,       BlendOverlayProtect64,   BlendScreenProtect64,
    BlendLightProtect64,  BlendDarkProtect64,      BlendDiffProtect64,      BlendExclusionProtect64,
    BlendDodgeProtect64,  BlendBurnProtect64,      BlendLDodgeProtect64,    BlendLBurnProtect64,
    BlendSoftLightProtect64, BlendHardLightProtect64, BlendHueProtect64,    BlendSaturationProtect64,
    BlendColorProtect64,  BlendLuminosityProtect64, BlendHardMixProtect64,  BlendInverseProtect64,
};

inline constexpr TBlendFunc64 kSpanModeNormal64[kSpanModeCount] = {
    BlendNormal64,    BlendAdd64,       BlendAdd2_64,     BlendSub64,
    BlendMul64,       BlendDiv64,       BlendOverlay64,   BlendScreen64,
    BlendLight64,     BlendDark64,      BlendDiff64,      BlendExclusion64,
    BlendDodge64,     BlendBurn64,      BlendLDodge64,    BlendLBurn64,
    BlendSoftLight64, BlendHardLight64, BlendHue64,       BlendSaturation64,
    BlendColor64,     BlendLuminosity64, BlendHardMix64,  BlendInverse64,
};

} // namespace vask
