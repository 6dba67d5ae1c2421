// The per-pixel bodies of the blend kernels, inline so that the row loops of
// blend.cpp and of the span painters compile them into their pixel loops.
// Internal to blend.cpp and the span_*.cpp painters; everyone else calls the
// named kernels of blend.h.
#pragma once

#include "_manga/pixel/blend.h"
#include "_manga/pixel/colour_model.h"
#include "_manga/pixel/gamma.h"
#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vask {
namespace kernel {

// Div255 with an arithmetic shift, for the signed products of the inverse mode.
inline int32_t Div255Signed(int32_t x)
{
    return (x + 1 + ((x + 1) >> 8)) >> 8;
}

// Div65535 carried in 64 bits, for products that need more than 32.
inline uint32_t Div65535Wide(uint64_t x)
{
    return static_cast<uint32_t>((x + 1 + ((x + 1) >> 16)) >> 16);
}

// floor(n / t) for a quotient below 2^16 and 0 < t < 2^24, with one division per
// pixel instead of one per channel: n * (1 / t) is off by less than 2^-35, and the
// bias 2^-24 lies between that error and the smallest gap 1 / t to the next integer.
class CFloorDivider {
public:
    explicit CFloorDivider(uint32_t t) : m_inverse(1.0 / t) {}
    uint32_t operator()(uint32_t n) const { return static_cast<uint32_t>(n * m_inverse + 0x1p-24); }

private:
    double m_inverse;
};

// ---- pixel access per width ----

struct TWidth32 {
    using TValue = uint32_t;
    static constexpr uint32_t kMax = 255;
    static uint32_t Div(uint32_t x) { return Div255(x); }
    static uint32_t Channel(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }
    static uint32_t Alpha(uint32_t p) { return p >> 24; }
    static uint32_t Pack(const uint32_t c[3], uint32_t a) { return a << 24 | c[2] << 16 | c[1] << 8 | c[0]; }
    static void ToHcy(uint32_t p, float& h, float& c, float& y) { PixelToHcy32(p, h, c, y); }
};

struct TWidth64 {
    using TValue = uint64_t;
    static constexpr uint32_t kMax = 65535;
    static uint32_t Div(uint32_t x) { return Div65535(x); }
    static uint32_t Channel(uint64_t p, int i) { return static_cast<uint32_t>(p >> (16 * i)) & 0xFFFF; }
    static uint32_t Alpha(uint64_t p) { return static_cast<uint32_t>(p >> 48); }
    static uint64_t Pack(const uint32_t c[3], uint32_t a)
    {
        return uint64_t(a) << 48 | uint64_t(c[2]) << 32 | uint64_t(c[1]) << 16 | c[0];
    }
    static void ToHcy(uint64_t p, float& h, float& c, float& y) { PixelToHcy64(p, h, c, y); }
};

template <class W>
bool IsGrey(typename W::TValue p)
{
    return W::Channel(p, 0) == W::Channel(p, 1) && W::Channel(p, 1) == W::Channel(p, 2);
}

template <class W>
inline constexpr bool kIs32 = W::kMax == 255;

// ---- the mode functions B(d, s) ----

struct TModeBase {
    static constexpr bool kWholePixel = false;   // B is computed on the whole pixel (colour models)
    static constexpr bool kAddWeighted = false;  // add2: d + weighted source, no mix
    static constexpr bool kSkipWhiteSource = false;
    static constexpr bool kSkipGreyDest = false;
};

struct TModeMul : TModeBase {
    static constexpr bool kSkipWhiteSource = true;
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return W::Div(s * d); }
};

struct TModeAdd : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return std::min(d + s, W::kMax); }
};

// The same arithmetic as add, a mode of its own.
struct TModeLDodge : TModeAdd {};

struct TModeAdd2 : TModeBase {
    static constexpr bool kAddWeighted = true;
};

struct TModeSub : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return d > s ? d - s : 0; }
};

struct TModeDiv : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return std::min(d * (W::kMax + 1) / (s + 1), W::kMax); }
};

struct TModeOverlay : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s)
    {
        constexpr uint32_t kMax = W::kMax;
        if (d >= (kMax + 1) / 2)
            return kMax - W::Div((2 * kMax + 1 - 2 * d) * (kMax - s));
        return W::Div(2 * d * s);
    }
};

struct TModeScreen : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return W::kMax - W::Div((W::kMax - s) * (W::kMax - d)); }
};

struct TModeLight : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return std::max(d, s); }
};

struct TModeDark : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return std::min(d, s); }
};

struct TModeDiff : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return d > s ? d - s : s - d; }
};

struct TModeExclusion : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s)
    {
        if constexpr (kIs32<W>)
            return d + s - Div255(2 * d * s);
        else
            return d + s - Div65535Wide(2 * uint64_t(d) * s);
    }
};

struct TModeDodge : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s)
    {
        return std::min(d * (W::kMax + 1) / (W::kMax + 1 - s), W::kMax);
    }
};

struct TModeBurn : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s)
    {
        const uint32_t t = (W::kMax - d) * (W::kMax + 1) / (s + 1);
        if constexpr (kIs32<W>)
            return t >= 256 ? 0 : 255 - t;
        else
            return 65535 - std::min(t, 65535u);
    }
};

struct TModeLBurn : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return d + s > W::kMax ? d + s - W::kMax : 0; }
};

struct TModeSoftLight : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s)
    {
        if constexpr (kIs32<W>) {
            if (s >= 128)
                return Div255(2 * (255 - s) * d) + Div255((2 * s - 255) * GetGammaTable().GetSqrtTable()[d]);
            return Div255(2 * s * d) + Div255(Div255((255 - 2 * s) * d * d));
        } else {
            const double dd = d / 65535.0;
            const double ss = s / 65535.0;
            double r;
            if (ss < 0.5)
                r = 2 * ss * dd + dd * dd * (1 - 2 * ss);
            else
                r = static_cast<float>(2 * dd * (1 - ss) + std::sqrt(dd) * (2 * ss - 1));
            return static_cast<uint32_t>(r * 65535);
        }
    }
};

struct TModeHardLight : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s)
    {
        if constexpr (kIs32<W>) {
            if (s >= 128)
                return 255 - Div255((510 - 2 * d) * (255 - s));
            return Div255(2 * s * d);
        } else {
            const double dd = d / 65535.0;
            const double ss = s / 65535.0;
            double r;
            if (ss < 0.5)
                r = 2 * dd * ss;
            else
                r = static_cast<float>(1 - 2 * (1 - dd) * (1 - ss));
            return static_cast<uint32_t>(r * 65535);
        }
    }
};

struct TModeHardMix : TModeBase {
    template <class W>
    static uint32_t Mix(uint32_t d, uint32_t s) { return d + s < W::kMax ? 0 : W::kMax; }
};

// Colour-model modes: hue, chroma and luma each come from the source or the destination.
template <bool kHueFromSource, bool kChromaFromSource, bool kLumaFromSource>
struct TModeHcy : TModeBase {
    static constexpr bool kWholePixel = true;
    static constexpr bool kSkipGreyDest = kHueFromSource && !kChromaFromSource;

    template <class W>
    static void MixPixel(typename W::TValue dst, typename W::TValue src, uint32_t x[3])
    {
        float hd, cd, yd, hs, cs, ys;
        W::ToHcy(dst, hd, cd, yd);
        W::ToHcy(src, hs, cs, ys);
        int32_t r, g, b;
        HcyToRgb(kHueFromSource ? hs : hd, kChromaFromSource ? cs : cd, kLumaFromSource ? ys : yd,
                 static_cast<int32_t>(W::kMax), r, g, b);
        x[0] = static_cast<uint32_t>(std::clamp<int32_t>(b, 0, W::kMax));
        x[1] = static_cast<uint32_t>(std::clamp<int32_t>(g, 0, W::kMax));
        x[2] = static_cast<uint32_t>(std::clamp<int32_t>(r, 0, W::kMax));
    }
};

using TModeHue = TModeHcy<true, false, false>;
using TModeSaturation = TModeHcy<false, true, false>;
using TModeColor = TModeHcy<true, true, false>;
using TModeLuminosity = TModeHcy<false, false, true>;

// ---- the shared kernel steps ----

// Mode result of every colour channel, already mixed with the destination by the
// effective source alpha e (keep-alpha step 2, shared by the normal-alpha kernels).
template <class M, class W>
void MixedModeResult(typename W::TValue dst, typename W::TValue src, uint32_t e, uint32_t x[3])
{
    constexpr uint32_t kMax = W::kMax;
    if constexpr (M::kAddWeighted) {
        for (int i = 0; i < 3; ++i)
            x[i] = std::min(W::Channel(dst, i) + W::Div(W::Channel(src, i) * e), kMax);
        return;
    } else {
        if constexpr (M::kWholePixel) {
            M::template MixPixel<W>(dst, src, x);
        } else {
            for (int i = 0; i < 3; ++i)
                x[i] = M::template Mix<W>(W::Channel(dst, i), W::Channel(src, i));
        }
        if (e != kMax) {
            for (int i = 0; i < 3; ++i)
                x[i] = W::Div(x[i] * e + W::Channel(dst, i) * (kMax - e));
        }
    }
}

template <class M, class W>
void KeepAlpha(typename W::TValue& dst, typename W::TValue src, uint32_t opacity)
{
    const uint32_t e = W::Div(opacity * W::Alpha(src));
    if (e == 0)
        return;
    if constexpr (M::kSkipWhiteSource && kIs32<W>) {
        if ((src & 0xFFFFFF) == 0xFFFFFF)
            return;
    }
    if constexpr (M::kSkipGreyDest) {
        if (IsGrey<W>(dst))
            return;
    }
    uint32_t x[3];
    MixedModeResult<M, W>(dst, src, e, x);
    dst = W::Pack(x, W::Alpha(dst));
}

// The last step of the source-over mode kernels: mixes the mode colour M with
// the plain source-over colour of dst and src by how much the destination
// covers, and stores colour and alpha into dst. da and sa are the destination
// and effective source alphas, ws the source alpha times the opacity before
// division and t the result alpha at the scale 255 x 255, which becomes the
// stored alpha. t = 0 leaves dst as it is. Returns the stored pixel.
inline uint32_t BlendFinish32(uint32_t da, uint32_t sa, uint32_t ws, uint32_t& t, uint32_t& mr, uint32_t& mg,
                              uint32_t& mb, uint32_t& dst, uint32_t src)
{
    if (t == 0)
        return dst;
    uint32_t* const mode[3] = {&mb, &mg, &mr};
    uint32_t c = (t + 510) >> 8;
    if (da != 255)
        c = Div255(c * da);
    if (c <= 254) {
        const uint32_t wb = (255 - sa) * da;
        const CFloorDivider divide(t);
        for (int i = 0; i < 3; ++i) {
            const uint32_t over = divide(TWidth32::Channel(dst, i) * wb + TWidth32::Channel(src, i) * ws);
            *mode[i] = Div255(c * *mode[i] + (255 - c) * over);
        }
    }
    t = Div255(t);
    dst = t << 24 | mr << 16 | mg << 8 | mb;
    return dst;
}

// The same for 16-bit channels: sa and ws are both the effective source alpha
// and t the result alpha (0..65535), stored as it is.
inline void BlendFinish64(uint32_t da, uint32_t sa, uint32_t ws, uint32_t t, uint32_t& mr, uint32_t& mg,
                          uint32_t& mb, uint64_t& dst, uint64_t src)
{
    if (t == 0)
        return;
    uint32_t* const mode[3] = {&mb, &mg, &mr};
    const uint32_t c = da == 65535 ? t : Div65535(t * da);
    if (c <= 65534) {
        const uint32_t wb = Div65535((65535 - sa) * da);
        const CFloorDivider divide(t);
        for (int i = 0; i < 3; ++i) {
            const uint32_t over = divide(TWidth64::Channel(dst, i) * wb + TWidth64::Channel(src, i) * ws);
            *mode[i] = Div65535(c * *mode[i] + (65535 - c) * over);
        }
    }
    dst = uint64_t(t) << 48 | uint64_t(mr) << 32 | uint64_t(mg) << 16 | mb;
}

template <class M>
void SourceOver32(uint32_t& dst, uint32_t src, uint32_t opacity)
{
    using W = TWidth32;
    const uint32_t da = dst >> 24;
    const uint32_t a = opacity * (src >> 24);
    const uint32_t e = Div255(a);
    uint32_t t = 255 * da + a - e * da;
    if (t == 0)
        return;
    // Transparent destination: the mode result has weight 0 and the mean is the source.
    if (da == 0) {
        dst = e << 24 | (src & 0x00FFFFFFu);
        return;
    }
    uint32_t x[3];
    MixedModeResult<M, W>(dst, src, e, x);
    BlendFinish32(da, e, a, t, x[2], x[1], x[0], dst, src);
}

template <class M>
void SourceOver64(uint64_t& dst, uint64_t src, uint32_t opacity)
{
    using W = TWidth64;
    if constexpr (M::kSkipGreyDest) {
        if (IsGrey<W>(dst))
            return;
    }
    const uint32_t da = W::Alpha(dst);
    const uint32_t a = opacity * W::Alpha(src);
    const uint32_t e = Div65535(a);
    const uint32_t ao = Div65535Wide(uint64_t(65535) * da + a - uint64_t(e) * da);
    if (ao == 0)
        return;
    // Transparent destination: ao = e, the mode result has weight 0 and the mean is the source.
    if (da == 0) {
        dst = uint64_t(ao) << 48 | (src & 0x0000FFFFFFFFFFFFull);
        return;
    }
    uint32_t x[3];
    MixedModeResult<M, W>(dst, src, e, x);
    BlendFinish64(da, e, e, ao, x[2], x[1], x[0], dst, src);
}

// Inverse: each channel moves towards 255 - d by the source's weighted darkness.
inline uint32_t Invert32(uint32_t d, uint32_t s, uint32_t e)
{
    const int32_t amount = static_cast<int32_t>(Div255((255 - s) * e));
    return static_cast<uint32_t>(static_cast<int32_t>(d) + Div255Signed((255 - 2 * static_cast<int32_t>(d)) * amount));
}

// ---- normal and inverse kernels ----

inline void NormalProtect32(uint32_t& dst, uint32_t src, uint32_t opacity)
{
    const uint32_t sa = src >> 24;
    if (opacity == 0 || sa == 0)
        return;
    if (opacity == 255 && sa == 255) {
        dst = (dst & 0xFF000000u) | (src & 0x00FFFFFFu);
        return;
    }
    const uint32_t e = Div255(opacity * sa);
    uint32_t x[3];
    for (int i = 0; i < 3; ++i)
        x[i] = Div255(TWidth32::Channel(dst, i) * (255 - e) + TWidth32::Channel(src, i) * e);
    dst = TWidth32::Pack(x, dst >> 24);
}

inline void Normal32(uint32_t& dst, uint32_t src, uint32_t opacity)
{
    const uint32_t da = dst >> 24;
    const uint32_t a = (src >> 24) * opacity;
    const uint32_t e = Div255(a);
    const uint32_t t = 255 * da + a - e * da;
    if (t == 0)
        return;
    // Opaque source or transparent destination: the weighted mean below is the source itself.
    if (a == 65025 || da == 0) {
        dst = e << 24 | (src & 0x00FFFFFFu);
        return;
    }
    const uint32_t wd = da * (255 - e);
    const CFloorDivider divide(t);
    uint32_t x[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t d = TWidth32::Channel(dst, i);
        const uint32_t s = TWidth32::Channel(src, i);
        x[i] = d == s ? d : divide(d * wd + s * a);
    }
    dst = TWidth32::Pack(x, Div255(t));
}

inline void DabOver32(uint32_t& dst, uint32_t colour, uint32_t alpha)
{
    const uint32_t da = dst >> 24;
    const uint32_t ca = colour >> 24;
    if (da == 0) {
        dst = (colour & 0x00FFFFFFu) | Div255(ca * alpha) << 24;
    } else if (alpha == 255 && ca == 255) {
        dst = colour;
    } else if (da == 255) {
        NormalProtect32(dst, colour, alpha);
    } else {
        Normal32(dst, colour, alpha);
    }
}

inline void NormalProtect64(uint64_t& dst, uint64_t src, uint32_t opacity)
{
    const uint32_t sa = TWidth64::Alpha(src);
    if (sa == 65535 && opacity == 65535) {
        dst = (dst & 0xFFFF000000000000ull) | (src & 0x0000FFFFFFFFFFFFull);
        return;
    }
    const uint32_t e = Div65535(opacity * sa);
    uint32_t x[3];
    for (int i = 0; i < 3; ++i)
        x[i] = Div65535(TWidth64::Channel(src, i) * e + TWidth64::Channel(dst, i) * (65535 - e));
    dst = TWidth64::Pack(x, TWidth64::Alpha(dst));
}

inline void Normal64(uint64_t& dst, uint64_t src, uint32_t opacity)
{
    const uint32_t da = TWidth64::Alpha(dst);
    const uint32_t a = TWidth64::Alpha(src) * opacity;
    const uint32_t e = Div65535(a);
    const uint32_t ao = Div65535Wide(uint64_t(65535) * da + a - uint64_t(e) * da);
    if (ao == 0)
        return;
    const uint32_t wd = Div65535(da * (65535 - e));
    // No destination weight and nothing lost to rounding: the weighted mean below is the source itself.
    if (wd == 0 && e == ao) {
        dst = uint64_t(ao) << 48 | (src & 0x0000FFFFFFFFFFFFull);
        return;
    }
    const CFloorDivider divide(ao);
    uint32_t x[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t d = TWidth64::Channel(dst, i);
        const uint32_t s = TWidth64::Channel(src, i);
        x[i] = d == s ? d : divide(d * wd + s * e);
    }
    dst = TWidth64::Pack(x, ao);
}

inline void DabOver64(uint64_t& dst, uint64_t colour, uint32_t alpha)
{
    const uint32_t da = TWidth64::Alpha(dst);
    const uint32_t ca = TWidth64::Alpha(colour);
    if (da == 0) {
        dst = (colour & 0x0000FFFFFFFFFFFFull) | uint64_t(Div65535(ca * alpha)) << 48;
    } else if (alpha == 65535 && ca == 65535) {
        dst = colour;
    } else if (da == 65535) {
        NormalProtect64(dst, colour, alpha);
    } else {
        Normal64(dst, colour, alpha);
    }
}

inline void InverseProtect32(uint32_t& dst, uint32_t src, uint32_t opacity)
{
    const uint32_t e = Div255(opacity * (src >> 24));
    uint32_t x[3];
    for (int i = 0; i < 3; ++i)
        x[i] = Invert32(TWidth32::Channel(dst, i), TWidth32::Channel(src, i), e);
    dst = TWidth32::Pack(x, dst >> 24);
}

inline void Inverse32(uint32_t& dst, uint32_t src, uint32_t opacity)
{
    const uint32_t da = dst >> 24;
    const uint32_t a = opacity * (src >> 24);
    const uint32_t t = 255 * da + a - a / 255 * da;
    if (t == 0)
        return;
    const uint32_t ao = t / 255;
    const uint32_t e = Div255(a);
    const uint32_t w = da * ao / 255;
    const uint32_t k = da * ((65025 - a) / 255);
    uint32_t x[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t d = TWidth32::Channel(dst, i);
        const uint32_t s = TWidth32::Channel(src, i);
        const uint32_t inverted = Invert32(d, s, e);
        const uint32_t n = (s * a + d * k) / t;
        x[i] = (inverted * w + n * (255 - w)) / 255;
    }
    dst = TWidth32::Pack(x, ao);
}

// The 64-bit inverse mode leaves the pixel as it is.
inline void Unchanged64(uint64_t&, uint64_t, uint32_t) {}

// ---- the kernels of the 24 mixing paint operations ----
// Indexed by the operation's place in its group: op 4 + k keeps the
// destination alpha, op 28 + k composites it, k = 0 normal .. 23 inverse.

inline constexpr int32_t kModeCount = 24;

// The 22 modes between normal and inverse, in op-table order.
template <class... M>
struct TModeList {};

using TMixingModes = TModeList<TModeAdd, TModeAdd2, TModeSub, TModeMul, TModeDiv, TModeOverlay, TModeScreen,
    TModeLight, TModeDark, TModeDiff, TModeExclusion, TModeDodge, TModeBurn, TModeLDodge, TModeLBurn,
    TModeSoftLight, TModeHardLight, TModeHue, TModeSaturation, TModeColor, TModeLuminosity, TModeHardMix>;

template <class TFunc, TFunc kNormal, TFunc kInverse, template <class> class TRule, class... M>
constexpr std::array<TFunc, kModeCount> MakeModeTable(TModeList<M...>)
{
    return {{kNormal, TRule<M>::kKernel..., kInverse}};
}

template <class M>
struct TKeepRule32 {
    static constexpr TBlendFunc32 kKernel = KeepAlpha<M, TWidth32>;
};

template <class M>
struct TOverRule32 {
    static constexpr TBlendFunc32 kKernel = SourceOver32<M>;
};

template <class M>
struct TKeepRule64 {
    static constexpr TBlendFunc64 kKernel = KeepAlpha<M, TWidth64>;
};

template <class M>
struct TOverRule64 {
    static constexpr TBlendFunc64 kKernel = SourceOver64<M>;
};

inline constexpr std::array<TBlendFunc32, kModeCount> kModeKeep32 =
    MakeModeTable<TBlendFunc32, NormalProtect32, InverseProtect32, TKeepRule32>(TMixingModes());
inline constexpr std::array<TBlendFunc32, kModeCount> kModeOver32 =
    MakeModeTable<TBlendFunc32, Normal32, Inverse32, TOverRule32>(TMixingModes());
inline constexpr std::array<TBlendFunc64, kModeCount> kModeKeep64 =
    MakeModeTable<TBlendFunc64, NormalProtect64, Unchanged64, TKeepRule64>(TMixingModes());
inline constexpr std::array<TBlendFunc64, kModeCount> kModeOver64 =
    MakeModeTable<TBlendFunc64, Normal64, Unchanged64, TOverRule64>(TMixingModes());

} // namespace kernel
} // namespace vask
