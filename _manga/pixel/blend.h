// The 25 layer blend modes: their stored names and the per-pixel kernels that
// mix a source pixel into a destination pixel by a mode.
//
// 32-bit pixels are 0xAARRGGBB values (bytes B, G, R, A in memory), 64-bit pixels
// four 16-bit channels B, G, R, A from the low end; both with straight alpha.
// Every mode has four kernels: the keep-alpha ones (Blend<Mode>Protect32/64)
// change only the colour channels, the normal-alpha ones (Blend<Mode>32/64)
// composite the alpha source-over as well. Opacity is 0..255 for 32-bit kernels
// and 0..65535 for 64-bit kernels, with any coverage already folded in.
#pragma once

#include <cstdint>

namespace vask {

struct TPixel64;

// Blend mode ids as layers and brushes store them; 0 has no kernel of its own
// (it paints as normal) and is given its pass-through meaning by the compositor.
enum TBlendMode : int32_t {
    BLEND_THROUGH = 0,
    BLEND_NORMAL = 1,
    BLEND_MUL = 2,
    BLEND_ADD = 3,
    BLEND_ADD2 = 4,
    BLEND_SUB = 5,
    BLEND_INVERSE = 6,
    BLEND_DIV = 7,
    BLEND_OVERLAY = 8,
    BLEND_SCREEN = 9,
    BLEND_LIGHT = 10,
    BLEND_DARK = 11,
    BLEND_DIFF = 12,
    BLEND_EXCLUSION = 13,
    BLEND_DODGE = 14,
    BLEND_BURN = 15,
    BLEND_LDODGE = 16,
    BLEND_LBURN = 17,
    BLEND_SOFTLIGHT = 18,
    BLEND_HARDLIGHT = 19,
    BLEND_HUE = 20,
    BLEND_SATURATION = 21,
    BLEND_COLOR = 22,
    BLEND_LUMINOSITY = 23,
    BLEND_HARDMIX = 24,
    BLEND_MODE_COUNT = 25,
};

// Stored name of a mode: "through" for 0, the table name for 2..24, and
// "normal" for 1 and every other value.
const char* GetBlendModeName(int32_t mode);
// Mode of a stored name (exact, case-sensitive); null or unknown names give 1.
int32_t GetBlendModeFromName(const char* name);

// Kernel signatures: destination changed in place, source read only.
using TBlendFunc32 = void (*)(uint32_t& dst, uint32_t src, uint32_t opacity);
using TBlendFunc64 = void (*)(uint64_t& dst, uint64_t src, uint32_t opacity);

// The kernel of a mode; modes outside 1..24 (pass-through included) give the
// normal kernels.
TBlendFunc32 GetBlendFunc32(int32_t mode, bool keepAlpha);
TBlendFunc64 GetBlendFunc64(int32_t mode, bool keepAlpha);

// A mode kernel run over count pixels at one opacity, without a call per pixel:
// dst[i] is blended with src[i] for i in 0..count-1.
using TBlendRowFunc32 = void (*)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity);
using TBlendRowFunc64 = void (*)(uint64_t* dst, const uint64_t* src, int32_t count, uint32_t opacity);
TBlendRowFunc32 GetBlendRowFunc32(int32_t mode, bool keepAlpha);
TBlendRowFunc64 GetBlendRowFunc64(int32_t mode, bool keepAlpha);

// Source-over of one colour at alpha 0..255 as dabs paint it: an opaque
// destination mixes in the colour by e = Div255(colour alpha x alpha) and
// stays opaque, a transparent one takes the colour with alpha e, any other
// blends as BlendNormal32. The row paints count pixels.
void BlendDabOver32(uint32_t& dst, uint32_t colour, uint32_t alpha);
void BlendDabOverRow32(uint32_t* dst, int32_t count, uint32_t colour, uint32_t alpha);
// The same at an alpha per pixel, 0..255; pixels whose alpha is kDabSkip stay.
inline constexpr uint32_t kDabSkip = 256;
void BlendDabOverAlphaRow32(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour);
// The same at 64 bits, alpha 0..65535.
void BlendDabOver64(uint64_t& dst, uint64_t colour, uint32_t alpha);
void BlendDabOverRow64(TPixel64* dst, int32_t count, uint64_t colour, uint32_t alpha);

// The kernels. The 64-bit inverse kernels leave the destination unchanged.
void BlendNormalProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendNormal32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendNormalProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendNormal64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendMulProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendMul32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendMulProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendMul64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendAddProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendAdd32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendAddProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendAdd64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendAdd2Protect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendAdd2_32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendAdd2Protect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendAdd2_64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendSubProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendSub32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendSubProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendSub64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendInverseProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendInverse32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendInverseProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendInverse64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDivProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDiv32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDivProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDiv64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendOverlayProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendOverlay32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendOverlayProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendOverlay64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendScreenProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendScreen32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendScreenProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendScreen64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLightProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLight32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLightProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLight64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDarkProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDark32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDarkProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDark64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDiffProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDiff32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDiffProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDiff64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendExclusionProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendExclusion32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendExclusionProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendExclusion64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDodgeProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDodge32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendDodgeProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendDodge64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendBurnProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendBurn32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendBurnProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendBurn64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLDodgeProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLDodge32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLDodgeProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLDodge64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLBurnProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLBurn32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLBurnProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLBurn64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendSoftLightProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendSoftLight32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendSoftLightProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendSoftLight64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendHardLightProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendHardLight32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendHardLightProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendHardLight64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendHueProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendHue32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendHueProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendHue64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendSaturationProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendSaturation32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendSaturationProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendSaturation64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendColorProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendColor32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendColorProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendColor64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLuminosityProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLuminosity32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendLuminosityProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendLuminosity64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendHardMixProtect32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendHardMix32(uint32_t& dst, uint32_t src, uint32_t opacity);
void BlendHardMixProtect64(uint64_t& dst, uint64_t src, uint32_t opacity);
void BlendHardMix64(uint64_t& dst, uint64_t src, uint32_t opacity);

} // namespace vask
