#include "_manga/pixel/blend.h"

#include "_manga/pixel/blend_kernels.h"
#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/paint_context.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vask {

using namespace kernel;

namespace {

const char* const kBlendModeNames[BLEND_MODE_COUNT] = {
    "through", "normal", "mul",   "add",       "add2",  "sub",    "inverse", "div",       "overlay",
    "screen",  "light",  "dark",  "diff",      "exclusion", "dodge", "burn", "ldodge",    "lburn",
    "softlight", "hardlight", "hue", "saturation", "color", "luminosity", "hardmix"};

} // namespace

// ---- names ----

const char* GetBlendModeName(int32_t mode)
{
    if (mode == BLEND_THROUGH || (mode >= BLEND_MUL && mode < BLEND_MODE_COUNT))
        return kBlendModeNames[mode];
    return kBlendModeNames[BLEND_NORMAL];
}

int32_t GetBlendModeFromName(const char* name)
{
    if (name != nullptr) {
        for (int32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode)
            if (std::strcmp(name, kBlendModeNames[mode]) == 0)
                return mode;
    }
    return BLEND_NORMAL;
}

// ---- normal and inverse kernels ----

void BlendNormalProtect32(uint32_t& dst, uint32_t src, uint32_t opacity) { NormalProtect32(dst, src, opacity); }
void BlendNormal32(uint32_t& dst, uint32_t src, uint32_t opacity) { Normal32(dst, src, opacity); }
void BlendNormalProtect64(uint64_t& dst, uint64_t src, uint32_t opacity) { NormalProtect64(dst, src, opacity); }
void BlendNormal64(uint64_t& dst, uint64_t src, uint32_t opacity) { Normal64(dst, src, opacity); }
void BlendInverseProtect32(uint32_t& dst, uint32_t src, uint32_t opacity) { InverseProtect32(dst, src, opacity); }
void BlendInverse32(uint32_t& dst, uint32_t src, uint32_t opacity) { Inverse32(dst, src, opacity); }
void BlendInverseProtect64(uint64_t& dst, uint64_t src, uint32_t opacity) { Unchanged64(dst, src, opacity); }
void BlendInverse64(uint64_t& dst, uint64_t src, uint32_t opacity) { Unchanged64(dst, src, opacity); }

void BlendDabOver32(uint32_t& dst, uint32_t colour, uint32_t alpha) { DabOver32(dst, colour, alpha); }
void BlendDabOver64(uint64_t& dst, uint64_t colour, uint32_t alpha) { DabOver64(dst, colour, alpha); }

// ---- mode kernels ----

#define VASK_BLEND_MODE_KERNELS(Stem, Name32, Name64, Mode)                                                        \
    void Blend##Stem##Protect32(uint32_t& dst, uint32_t src, uint32_t opacity)                                      \
    {                                                                                                              \
        KeepAlpha<Mode, TWidth32>(dst, src, opacity);                                                              \
    }                                                                                                              \
    void Blend##Stem##Protect64(uint64_t& dst, uint64_t src, uint32_t opacity)                                      \
    {                                                                                                              \
        KeepAlpha<Mode, TWidth64>(dst, src, opacity);                                                              \
    }                                                                                                              \
    void Name32(uint32_t& dst, uint32_t src, uint32_t opacity) { SourceOver32<Mode>(dst, src, opacity); }          \
    void Name64(uint64_t& dst, uint64_t src, uint32_t opacity) { SourceOver64<Mode>(dst, src, opacity); }

VASK_BLEND_MODE_KERNELS(Mul, BlendMul32, BlendMul64, TModeMul)
VASK_BLEND_MODE_KERNELS(Add, BlendAdd32, BlendAdd64, TModeAdd)
VASK_BLEND_MODE_KERNELS(Add2, BlendAdd2_32, BlendAdd2_64, TModeAdd2)
VASK_BLEND_MODE_KERNELS(Sub, BlendSub32, BlendSub64, TModeSub)
VASK_BLEND_MODE_KERNELS(Div, BlendDiv32, BlendDiv64, TModeDiv)
VASK_BLEND_MODE_KERNELS(Overlay, BlendOverlay32, BlendOverlay64, TModeOverlay)
VASK_BLEND_MODE_KERNELS(Screen, BlendScreen32, BlendScreen64, TModeScreen)
VASK_BLEND_MODE_KERNELS(Light, BlendLight32, BlendLight64, TModeLight)
VASK_BLEND_MODE_KERNELS(Dark, BlendDark32, BlendDark64, TModeDark)
VASK_BLEND_MODE_KERNELS(Diff, BlendDiff32, BlendDiff64, TModeDiff)
VASK_BLEND_MODE_KERNELS(Exclusion, BlendExclusion32, BlendExclusion64, TModeExclusion)
VASK_BLEND_MODE_KERNELS(Dodge, BlendDodge32, BlendDodge64, TModeDodge)
VASK_BLEND_MODE_KERNELS(Burn, BlendBurn32, BlendBurn64, TModeBurn)
VASK_BLEND_MODE_KERNELS(LDodge, BlendLDodge32, BlendLDodge64, TModeLDodge)
VASK_BLEND_MODE_KERNELS(LBurn, BlendLBurn32, BlendLBurn64, TModeLBurn)
VASK_BLEND_MODE_KERNELS(SoftLight, BlendSoftLight32, BlendSoftLight64, TModeSoftLight)
VASK_BLEND_MODE_KERNELS(HardLight, BlendHardLight32, BlendHardLight64, TModeHardLight)
VASK_BLEND_MODE_KERNELS(Hue, BlendHue32, BlendHue64, TModeHue)
VASK_BLEND_MODE_KERNELS(Saturation, BlendSaturation32, BlendSaturation64, TModeSaturation)
VASK_BLEND_MODE_KERNELS(Color, BlendColor32, BlendColor64, TModeColor)
VASK_BLEND_MODE_KERNELS(Luminosity, BlendLuminosity32, BlendLuminosity64, TModeLuminosity)
VASK_BLEND_MODE_KERNELS(HardMix, BlendHardMix32, BlendHardMix64, TModeHardMix)

#undef VASK_BLEND_MODE_KERNELS

// ---- lookup by mode ----

namespace {

// The named kernels in paint-operation order, as kernel::kModeKeep32 and its
// siblings hold their bodies.
constexpr TBlendFunc32 kNamedKeep32[kModeCount] = {
    BlendNormalProtect32, BlendAddProtect32,       BlendAdd2Protect32,      BlendSubProtect32,
    BlendMulProtect32,    BlendDivProtect32,       BlendOverlayProtect32,   BlendScreenProtect32,
    BlendLightProtect32,  BlendDarkProtect32,      BlendDiffProtect32,      BlendExclusionProtect32,
    BlendDodgeProtect32,  BlendBurnProtect32,      BlendLDodgeProtect32,    BlendLBurnProtect32,
    BlendSoftLightProtect32, BlendHardLightProtect32, BlendHueProtect32,    BlendSaturationProtect32,
    BlendColorProtect32,  BlendLuminosityProtect32, BlendHardMixProtect32,  BlendInverseProtect32,
};

constexpr TBlendFunc32 kNamedOver32[kModeCount] = {
    BlendNormal32,    BlendAdd32,       BlendAdd2_32,     BlendSub32,
    BlendMul32,       BlendDiv32,       BlendOverlay32,   BlendScreen32,
    BlendLight32,     BlendDark32,      BlendDiff32,      BlendExclusion32,
    BlendDodge32,     BlendBurn32,      BlendLDodge32,    BlendLBurn32,
    BlendSoftLight32, BlendHardLight32, BlendHue32,       BlendSaturation32,
    BlendColor32,     BlendLuminosity32, BlendHardMix32,  BlendInverse32,
};

constexpr TBlendFunc64 kNamedKeep64[kModeCount] = {
    BlendNormalProtect64, BlendAddProtect64,       BlendAdd2Protect64,      BlendSubProtect64,
    BlendMulProtect64,    BlendDivProtect64,       BlendOverlayProtect64,   BlendScreenProtect64,
    BlendLightProtect64,  BlendDarkProtect64,      BlendDiffProtect64,      BlendExclusionProtect64,
    BlendDodgeProtect64,  BlendBurnProtect64,      BlendLDodgeProtect64,    BlendLBurnProtect64,
    BlendSoftLightProtect64, BlendHardLightProtect64, BlendHueProtect64,    BlendSaturationProtect64,
    BlendColorProtect64,  BlendLuminosityProtect64, BlendHardMixProtect64,  BlendInverseProtect64,
};

constexpr TBlendFunc64 kNamedOver64[kModeCount] = {
    BlendNormal64,    BlendAdd64,       BlendAdd2_64,     BlendSub64,
    BlendMul64,       BlendDiv64,       BlendOverlay64,   BlendScreen64,
    BlendLight64,     BlendDark64,      BlendDiff64,      BlendExclusion64,
    BlendDodge64,     BlendBurn64,      BlendLDodge64,    BlendLBurn64,
    BlendSoftLight64, BlendHardLight64, BlendHue64,       BlendSaturation64,
    BlendColor64,     BlendLuminosity64, BlendHardMix64,  BlendInverse64,
};

// Rows run the inline kernel bodies so that they compile into the pixel loop.
template <class TPixel, void (*Kernel)(TPixel&, TPixel, uint32_t)>
void BlendRow(TPixel* dst, const TPixel* src, int32_t count, uint32_t opacity)
{
    for (int32_t i = 0; i < count; ++i) {
        TPixel pixel = dst[i];
        Kernel(pixel, src[i], opacity);
        dst[i] = pixel;
    }
}

template <class TRow>
struct TRowTable {
    TRow m_keep[kModeCount];
    TRow m_over[kModeCount];
};

template <size_t... K>
constexpr TRowTable<TBlendRowFunc32> MakeRows32(std::index_sequence<K...>)
{
    return {{&BlendRow<uint32_t, kModeKeep32[K]>...}, {&BlendRow<uint32_t, kModeOver32[K]>...}};
}

template <size_t... K>
constexpr TRowTable<TBlendRowFunc64> MakeRows64(std::index_sequence<K...>)
{
    return {{&BlendRow<uint64_t, kModeKeep64[K]>...}, {&BlendRow<uint64_t, kModeOver64[K]>...}};
}

constexpr TRowTable<TBlendRowFunc32> kRows32 = MakeRows32(std::make_index_sequence<kModeCount>());
constexpr TRowTable<TBlendRowFunc64> kRows64 = MakeRows64(std::make_index_sequence<kModeCount>());

// The vector rows of the kernels, [keepAlpha][index], the widest the
// processor runs; null where a kernel has none.
template <class TVectorRow>
struct TVectorRows {
    TVectorRow m_row[2][kModeCount];
};

template <class TVectorRow>
TVectorRows<TVectorRow> PickVectorRows(TVectorRow (*avx2)(int32_t, bool), TVectorRow (*sse2)(int32_t, bool))
{
    TVectorRows<TVectorRow> rows{};
    for (int keep = 0; keep < 2; ++keep) {
        for (int32_t k = 0; k < kModeCount; ++k) {
            const TVectorRow wide = avx2(k, keep != 0);
            rows.m_row[keep][k] = wide != nullptr ? wide : sse2(k, keep != 0);
        }
    }
    return rows;
}

const TVectorRows<TVectorRow32>& GetVectorRows32()
{
    static const TVectorRows<TVectorRow32> s_rows = PickVectorRows(GetVectorRow32Avx2, GetVectorRow32Sse2);
    return s_rows;
}

const TVectorRows<TVectorRow64>& GetVectorRows64()
{
    static const TVectorRows<TVectorRow64> s_rows = PickVectorRows(GetVectorRow64Avx2, GetVectorRow64Sse2);
    return s_rows;
}

} // namespace

TVectorRow32 GetVectorRow32(int32_t index, bool keepAlpha)
{
    return GetVectorRows32().m_row[keepAlpha][index];
}

TVectorRow64 GetVectorRow64(int32_t index, bool keepAlpha)
{
    return GetVectorRows64().m_row[keepAlpha][index];
}

TVectorRow32 GetVectorLerpOverRow32()
{
    static const TVectorRow32 s_row = [] {
        const TVectorRow32 avx2 = GetVectorLerpOverRow32Avx2();
        return avx2 != nullptr ? avx2 : GetVectorLerpOverRow32Sse2();
    }();
    return s_row;
}

namespace {

// A row through the vector groups, then the scalar kernel on the rest.
template <int32_t kIndex, bool kKeep>
void VectorBlendRow32(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    const TBlendRowFunc32 scalar = kKeep ? kRows32.m_keep[kIndex] : kRows32.m_over[kIndex];
    const int32_t done = GetVectorRows32().m_row[kKeep][kIndex](dst, src, count, opacity);
    scalar(dst + done, src + done, count - done, opacity);
}

template <int32_t kIndex, bool kKeep>
void VectorBlendRow64(uint64_t* dst, const uint64_t* src, int32_t count, uint32_t opacity)
{
    const TBlendRowFunc64 scalar = kKeep ? kRows64.m_keep[kIndex] : kRows64.m_over[kIndex];
    const int32_t done = GetVectorRows64().m_row[kKeep][kIndex](dst, src, count, opacity);
    scalar(dst + done, src + done, count - done, opacity);
}

template <size_t... K>
constexpr TRowTable<TBlendRowFunc32> MakeVectorRows32(std::index_sequence<K...>)
{
    return {{&VectorBlendRow32<K, true>...}, {&VectorBlendRow32<K, false>...}};
}

template <size_t... K>
constexpr TRowTable<TBlendRowFunc64> MakeVectorRows64(std::index_sequence<K...>)
{
    return {{&VectorBlendRow64<K, true>...}, {&VectorBlendRow64<K, false>...}};
}

constexpr TRowTable<TBlendRowFunc32> kVectorRows32 = MakeVectorRows32(std::make_index_sequence<kModeCount>());
constexpr TRowTable<TBlendRowFunc64> kVectorRows64 = MakeVectorRows64(std::make_index_sequence<kModeCount>());

// The kernel index of a mode (its place in the op table); modes outside
// 1..24 paint as normal.
int32_t KernelIndex(int32_t mode)
{
    return GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL;
}

} // namespace

TBlendFunc32 GetBlendFunc32(int32_t mode, bool keepAlpha)
{
    const int32_t k = KernelIndex(mode);
    return keepAlpha ? kNamedKeep32[k] : kNamedOver32[k];
}

TBlendFunc64 GetBlendFunc64(int32_t mode, bool keepAlpha)
{
    const int32_t k = KernelIndex(mode);
    return keepAlpha ? kNamedKeep64[k] : kNamedOver64[k];
}

TBlendRowFunc32 GetBlendRowFunc32(int32_t mode, bool keepAlpha)
{
    const int32_t k = KernelIndex(mode);
    if (GetVectorRows32().m_row[keepAlpha][k] != nullptr)
        return keepAlpha ? kVectorRows32.m_keep[k] : kVectorRows32.m_over[k];
    return keepAlpha ? kRows32.m_keep[k] : kRows32.m_over[k];
}

TBlendRowFunc64 GetBlendRowFunc64(int32_t mode, bool keepAlpha)
{
    const int32_t k = KernelIndex(mode);
    if (GetVectorRows64().m_row[keepAlpha][k] != nullptr)
        return keepAlpha ? kVectorRows64.m_keep[k] : kVectorRows64.m_over[k];
    return keepAlpha ? kRows64.m_keep[k] : kRows64.m_over[k];
}

namespace {

// The widest vector group of the dab rows; a shorter tail runs as one group
// in a padded copy, whose padding the alpha rows skip.
constexpr int32_t kDabGroup = 8;

const TVectorDabRow32& GetDabRow32()
{
    static const TVectorDabRow32 s_row = [] {
        const TVectorDabRow32 avx2 = GetVectorDabRow32Avx2();
        return avx2 != nullptr ? avx2 : GetVectorDabRow32Sse2();
    }();
    return s_row;
}

const TVectorDabAlphaRow32& GetDabAlphaRow32()
{
    static const TVectorDabAlphaRow32 s_row = [] {
        const TVectorDabAlphaRow32 avx2 = GetVectorDabAlphaRow32Avx2();
        return avx2 != nullptr ? avx2 : GetVectorDabAlphaRow32Sse2();
    }();
    return s_row;
}

// Pixels past the vector groups (fewer than a group): two or more run padded
// through the vector row, a single one through the kernel.
void DabOverAlphaTail32(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour)
{
    const TVectorDabAlphaRow32 row = GetDabAlphaRow32();
    if (row != nullptr && count >= 2 && count <= kDabGroup) {
        uint32_t pixels[kDabGroup] = {};
        uint32_t padded[kDabGroup];
        std::fill(padded, padded + kDabGroup, kDabSkip);
        std::copy(dst, dst + count, pixels);
        std::copy(alphas, alphas + count, padded);
        const int32_t done = row(pixels, padded, kDabGroup, colour);
        std::copy(pixels, pixels + std::min(done, count), dst);
        if (done >= count)
            return;
        dst += done;
        alphas += done;
        count -= done;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (alphas[i] != kDabSkip)
            DabOver32(dst[i], colour, alphas[i]);
    }
}

} // namespace

void BlendDabOverRow32(uint32_t* dst, int32_t count, uint32_t colour, uint32_t alpha)
{
    const TVectorDabRow32 row = GetDabRow32();
    const int32_t done = row != nullptr ? row(dst, count, colour, alpha) : 0;
    if (count - done >= 2 && count - done <= kDabGroup) {
        uint32_t alphas[kDabGroup];
        std::fill(alphas, alphas + (count - done), alpha);
        DabOverAlphaTail32(dst + done, alphas, count - done, colour);
        return;
    }
    for (int32_t i = done; i < count; ++i)
        DabOver32(dst[i], colour, alpha);
}

void BlendDabOverAlphaRow32(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour)
{
    const TVectorDabAlphaRow32 row = GetDabAlphaRow32();
    const int32_t done = row != nullptr ? row(dst, alphas, count, colour) : 0;
    DabOverAlphaTail32(dst + done, alphas + done, count - done, colour);
}

void BlendDabOverRow64(TPixel64* dst, int32_t count, uint64_t colour, uint32_t alpha)
{
    static const TVectorDabRow64 s_row = [] {
        const TVectorDabRow64 avx2 = GetVectorDabRow64Avx2();
        return avx2 != nullptr ? avx2 : GetVectorDabRow64Sse2();
    }();
    int32_t i = s_row != nullptr ? s_row(dst, count, colour, alpha) : 0;
    // The pixels past the groups run as one group of a padded copy.
    constexpr int32_t kDabGroup64 = 4;
    if (s_row != nullptr && i < count && count - i <= kDabGroup64) {
        // Copied lane by lane: a library copy costs more than these few
        // pixels. The padding repeats the first pixel, so that the group
        // takes the row's shortcuts where the pixels do.
        TPixel64 pixels[kDabGroup64];
        for (int32_t k = 0; k < kDabGroup64; ++k)
            pixels[k] = i + k < count ? dst[i + k] : dst[i];
        if (s_row(pixels, kDabGroup64, colour, alpha) == kDabGroup64) {
            for (int32_t k = 0; k < kDabGroup64; ++k) {
                if (i + k < count)
                    dst[i + k] = pixels[k];
            }
            return;
        }
    }
    for (; i < count; ++i) {
        uint64_t pixel;
        std::memcpy(&pixel, &dst[i], sizeof pixel);
        DabOver64(pixel, colour, alpha);
        std::memcpy(static_cast<void*>(&dst[i]), &pixel, sizeof pixel);
    }
}

} // namespace vask
