// The hue, saturation, colour and luminosity modes on vector lanes, written
// once over the lane operations V of blend_vector_ops.h. The scalar kernels
// (colour_model.cpp) work in extended precision. Here luma and hue, which
// the scalar model rounds to float, come from double lanes with a check for
// a rounding near a float midpoint; the colour is then fitted into the gamut
// in float lanes, a whole group at once, and every step whose outcome the
// float error could change is checked: a branch near its edge, a truncation
// near an integer. Pixels that fail a check are redone by the scalar kernel,
// so the rows give the scalar results exactly. Above the gamut the largest
// channel is 1 in exact arithmetic; whether the extended value reaches it is
// left to the scalar model (HcyLargestReachesOne), for a run of groups of a
// row at once. Internal to blend_vector_ops.h.
#pragma once

#include "_manga/pixel/blend.h"
#include "_manga/pixel/colour_model.h"

#include <cstdint>
#include <utility>

namespace vask {

namespace {

#define VASK_HCY_STEP inline __attribute__((always_inline))

// The mode result of a group as the unpacked halves of its colour bytes, and
// the pixels (bit i for pixel i) the scalar kernel must redo.
template <class V>
struct TModeResult {
    typename V::T lo, hi;
    uint32_t redo;
};

// A double lies on a float rounding midpoint when the 29 mantissa bits
// below the float's are 2^28. The double result of a luma or hue sum is
// within 2^13 steps of the double's last bit of the extended one, so the
// float rounding could differ only where those bits lie within this many
// steps of 2^28 (twice that bound).
constexpr int32_t kHcyRoundSteps = 1 << 14;

// One float or 32-bit integer lane a pixel of a group.
template <int kLanes>
struct THcyLanes;

template <>
struct THcyLanes<4> {
    typedef float F __attribute__((vector_size(16)));
    typedef int32_t I __attribute__((vector_size(16)));
};

template <>
struct THcyLanes<8> {
    typedef float F __attribute__((vector_size(32)));
    typedef int32_t I __attribute__((vector_size(32)));
};

template <class F, class D, int... kIndex>
VASK_HCY_STEP F HcyJoinIndexed(D lo, D hi, std::integer_sequence<int, kIndex...>)
{
    return __builtin_convertvector(__builtin_shufflevector(lo, hi, kIndex...), F);
}

// The double lanes of both halves of a group as one float vector.
template <class V>
VASK_HCY_STEP typename THcyLanes<V::kPixels>::F HcyJoin(typename V::D lo, typename V::D hi)
{
    return HcyJoinIndexed<typename THcyLanes<V::kPixels>::F>(lo, hi, std::make_integer_sequence<int, V::kPixels>());
}

// The channels / 255 of a group in float lanes, as the scalar model
// divides, with their largest, their smallest and the chroma max - min.
template <class V>
struct THcyPixels {
    typedef typename THcyLanes<V::kPixels>::F F;
    typedef typename THcyLanes<V::kPixels>::I I;
    F r, g, b, max, min, chroma;

    VASK_HCY_STEP explicit THcyPixels(typename V::T p)
        : r(Channel<16>(p)), g(Channel<8>(p)), b(Channel<0>(p))
    {
        max = r > g ? r : g;
        max = max > b ? max : b;
        min = r < g ? r : g;
        min = min < b ? min : b;
        chroma = max - min;
    }

    template <int kShift>
    static VASK_HCY_STEP F Channel(typename V::T p)
    {
        return __builtin_convertvector(reinterpret_cast<I>(V::template ByteLanes<kShift>(p)), F) / 255.0f;
    }
};

template <class D, int kOffset, class F, int... kIndex>
VASK_HCY_STEP D HcyHalfIndexed(F v, std::integer_sequence<int, kIndex...>)
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, (kIndex + kOffset)...), D);
}

// Half of a group's float lanes (pixels half x kPixels / 2 onwards) as
// double lanes.
template <class V, class F>
VASK_HCY_STEP typename V::D HcyHalfOf(F v, int half)
{
    constexpr int kHalf = V::kPixels / 2;
    typedef typename V::D D;
    return half == 0 ? HcyHalfIndexed<D, 0>(v, std::make_integer_sequence<int, kHalf>())
                     : HcyHalfIndexed<D, kHalf>(v, std::make_integer_sequence<int, kHalf>());
}

// The channels, their largest and the chroma of half a group in double
// lanes.
template <class V>
struct THcyHalf {
    typename V::D r, g, b, max, chroma;

    VASK_HCY_STEP THcyHalf(const THcyPixels<V>& p, int half)
        : r(HcyHalfOf<V>(p.r, half)), g(HcyHalfOf<V>(p.g, half)), b(HcyHalfOf<V>(p.b, half)),
          max(HcyHalfOf<V>(p.max, half)), chroma(HcyHalfOf<V>(p.chroma, half))
    {
    }
};

// Each even 32-bit word of w copied into the odd one above it.
template <class W, int... kIndex>
VASK_HCY_STEP W HcyEvenWordsIndexed(W w, std::integer_sequence<int, kIndex...>)
{
    return __builtin_shufflevector(w, w, (kIndex & ~1)...);
}

// v rounded to float; lanes within kHcyRoundSteps of a midpoint join redo.
// The low 32-bit word of each double lane holds the 29 bits tested.
template <class V>
VASK_HCY_STEP typename V::D RoundToFloat(typename V::D v, typename V::D& redo)
{
    typedef typename THcyLanes<V::kPixels>::I Words;
    const Words low = (reinterpret_cast<Words>(v) & 0x1FFFFFFF) - ((1 << 28) - kHcyRoundSteps);
    const Words near = (low >= 0) & (low <= 2 * kHcyRoundSteps);
    const Words spread = HcyEvenWordsIndexed(near, std::make_integer_sequence<int, V::kPixels>());
    redo = V::DOr(redo, reinterpret_cast<typename V::D>(spread));
    return V::DRoundFloat(v);
}

// Luma of white is 1; the weights' sum falls slightly short.
template <class V>
VASK_HCY_STEP typename V::D HcyLuma(const THcyHalf<V>& p, typename V::D& redo)
{
    const typename V::D products = V::DAdd(V::DMul(V::DSet(kLumaG), p.g), V::DMul(V::DSet(kLumaR), p.r));
    const typename V::D sum = V::DAdd(products, V::DMul(V::DSet(kLumaB), p.b));
    const typename V::D white = V::DAnd(V::DEqual(p.max, V::DSet(1.0)), V::DEqual(p.chroma, V::DZero()));
    typename V::D check = V::DZero();
    const typename V::D y = RoundToFloat<V>(sum, check);
    redo = V::DOr(redo, V::DAndNot(white, check));
    return V::DSelect(white, V::DSet(1.0), y);
}

// Hue in degrees of the non-grey lanes (grey lanes give garbage and no redo).
template <class V>
VASK_HCY_STEP typename V::D HcyHue(const THcyHalf<V>& p, typename V::D grey, typename V::D& redo)
{
    typedef typename V::D D;
    const D redMax = V::DEqual(p.r, p.max);
    const D greenMax = V::DEqual(p.g, p.max);
    const D difference = V::DSelect(redMax, V::DSub(p.g, p.b),
                                    V::DSelect(greenMax, V::DSub(p.b, p.r), V::DSub(p.r, p.g)));
    const D offset = V::DSelect(redMax, V::DZero(), V::DSelect(greenMax, V::DSet(120.0), V::DSet(240.0)));
    D hue = V::DAdd(V::DDiv(V::DMul(difference, V::DSet(60.0)), p.chroma), offset);
    hue = V::DSelect(V::DLess(hue, V::DZero()), V::DAdd(hue, V::DSet(360.0)), hue);
    D check = V::DZero();
    hue = RoundToFloat<V>(hue, check);
    redo = V::DOr(redo, V::DAndNot(grey, check));
    return hue;
}

// ---- the colour fitted into the gamut, a whole group in float lanes ----
// Hue, chroma and luma reach these lanes exactly (each is a float of the
// scalar model). The middle channel's place is within 2^-22 of the
// scalar model's and every later step within 2^-24 of its value (all are at
// most 1): a channel is within 2^-21 of the extended one in the gamut, which
// is 2^-13 of a channel unit. Out of the gamut the division by the divisor w
// (at least 0.11, the smallest luma weight) widens that to 2^-13.2 / w +
// 2^-13 units. Lanes nearer than these bounds (with a margin) to a branch
// edge or to an integer are redone.
constexpr float kHcyFloatEdgeBand = 0x1p-20f;
constexpr float kHcyFloatTruncBand = 0x1p-11f;
constexpr float kHcyFloatTruncBandOutside = 0x1p-12f;

// Bit i for lane i of a mask.
template <class I>
VASK_HCY_STEP uint32_t HcyLaneBits(I mask)
{
    typedef typename THcyLanes<sizeof(I) / sizeof(int32_t)>::F F;
    if constexpr (sizeof(I) == 32)
        return static_cast<uint32_t>(__builtin_ia32_movmskps256(reinterpret_cast<F>(mask)));
    else
        return static_cast<uint32_t>(__builtin_ia32_movmskps(reinterpret_cast<F>(mask)));
}

// The lanes above the gamut of a run of groups: hue, sector and luma, and
// the byte of the largest channel among the run's packed colours. The
// colours hold 254 there until the scalar model decides the whole run at
// once (HcyLargestReachesOne), so that its extended-precision steps overlap.
constexpr int32_t kHcyRunPixels = 128;

struct THcyAboveGamut {
    float h[kHcyRunPixels], y[kHcyRunPixels];
    int32_t sector[kHcyRunPixels], byte[kHcyRunPixels];
    int32_t count;

    // Byte of the largest channel of a pixel 0xAARRGGBB, per sector.
    static constexpr int32_t kLargestByte[6] = {2, 1, 1, 0, 0, 2};

    template <class F, class I>
    VASK_HCY_STEP void Add(F hue, I sectors, F luma, I mask, int32_t firstPixel)
    {
        for (uint32_t bits = HcyLaneBits(mask); bits != 0; bits &= bits - 1) {
            const int32_t lane = __builtin_ctz(bits);
            h[count] = hue[lane];
            y[count] = luma[lane];
            sector[count] = sectors[lane];
            byte[count] = (firstPixel + lane) * 4 + kLargestByte[sectors[lane]];
            ++count;
        }
    }

    // The largest channels of the packed colours raised to 255 where they
    // reach 1.
    void Decide(uint32_t* colours) const
    {
        bool reaches[kHcyRunPixels];
        HcyLargestReachesOne(h, sector, y, count, reaches);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(colours);
        for (int32_t k = 0; k < count; ++k)
            bytes[byte[k]] += reaches[k] ? 1 : 0;
    }
};

// A channel times 255 truncated and clamped to 0..255; lanes within band of
// an integer join redo where check is set.
template <class F, class I>
VASK_HCY_STEP F HcyChannel(F v, I check, F band, I& redo)
{
    const F scaled = v * 255.0f;
    const F clamped = scaled < 0.0f ? F{} : scaled > 255.0f ? F{} + 255.0f : scaled;
    const F whole = __builtin_convertvector(__builtin_convertvector(clamped, I), F);
    const F fraction = scaled - whole;
    redo |= check & ((fraction < band) | (fraction > 1.0f - band));
    return whole;
}

template <class F, class I>
VASK_HCY_STEP F PickWeight(I isR, I isG)
{
    return isR ? F{} + kLumaR : isG ? F{} + kLumaG : F{} + kLumaB;
}

// Lanes whose |v| lies within kHcyFloatEdgeBand of 0.
template <class F>
VASK_HCY_STEP auto NearZero(F v)
{
    return (v < kHcyFloatEdgeBand) & (v > -kHcyFloatEdgeBand);
}

// HcyToRgb at scale 255 of the non-grey lanes as whole floats in r, g, b:
// the sector's channel order, the chroma fitted into the gamut at the kept
// hue and luma. Sector k has the largest channel R in 0 and 5, G in 1 and 2,
// B in 3 and 4; the middle one R in 1 and 4, G in 0 and 3, B in 2 and 5.
template <class F, class I>
struct THcyFit {
    F r, g, b;
    I sector, redo, aboveOnly;

    VASK_HCY_STEP THcyFit(F h, F c, F y)
    {
        const F one = F{} + 1.0f;
        // The float quotient h / 60 truncates to the extended one's sector
        // for every float hue below 360 (the hue next below a multiple of 60
        // gives a quotient 1.07 float steps below the whole number), and the
        // middle channel's place from it is within 2^-22 of the extended one.
        const F x = h / 60.0f;
        sector = __builtin_convertvector(x, I);
        const F pair = __builtin_convertvector(sector >> 1, F);
        const F f = x - (pair + pair) - one;
        const F m = f < 0.0f ? f + one : one - f;
        const I largestR = (sector == 0) | (sector == 5);
        const I largestG = (sector == 1) | (sector == 2);
        const I middleR = (sector == 1) | (sector == 4);
        const I middleG = (sector == 0) | (sector == 3);
        const I middleB = (sector == 2) | (sector == 5);
        const F wMax = PickWeight<F>(largestR, largestG);
        const F wMidM = PickWeight<F>(middleR, middleG) * m;
        const F lo = y - (wMax * c + wMidM * c);
        const F loPlusC = lo + c;
        redo = NearZero(lo) | NearZero(loPlusC - one);
        // Below the gamut the chroma is cut back until the smallest channel
        // reaches 0, above it until the largest reaches 1: one division
        // serves either.
        const I below = lo < 0.0f;
        const I above = one < loPlusC;
        const F divisor = below ? wMax + wMidM : one - wMax - wMidM;
        const F reduced = (below ? lo : one - y) / divisor;
        const F reducedBelow = c + reduced;
        const F lo2 = y - (wMax * reduced + wMidM * reduced);
        const F largest = below ? reducedBelow : above ? reduced + lo2 : loPlusC;
        const F middle = below ? m * reducedBelow : above ? m * reduced + lo2 : m * c + lo;
        const F smallest = below ? F{} : above ? lo2 : lo;
        // The smallest channel below the gamut is exactly 0 on both sides;
        // the largest above it is 1 in exact arithmetic, 254 here until the
        // run is decided (THcyAboveGamut).
        const I all = sector == sector || sector != sector;
        const I inRange = sector < 6;
        aboveOnly = above & ~below & inRange;
        const F band = (below | above) ? kHcyFloatTruncBand + kHcyFloatTruncBandOutside / divisor
                                       : F{} + kHcyFloatTruncBand;
        const F l = aboveOnly ? F{} + 254.0f : HcyChannel(largest, ~aboveOnly, band, redo);
        const F mid = HcyChannel(middle, all, band, redo);
        const F s = HcyChannel(smallest, ~below, band, redo);
        const I blueLargest = ~(largestR | largestG);
        r = inRange ? (largestR ? l : middleR ? mid : s) : F{};
        g = inRange ? (largestG ? l : middleG ? mid : s) : F{};
        b = inRange ? (middleB ? mid : blueLargest ? l : s) : F{};
    }
};

// What the double lanes give of half a group: hue, luma and the grey value.
template <class V>
struct THcyHalfResult {
    typename V::D h, y, greyValue;
};

// Hue, chroma and luma each from the source or the destination, as
// kernel::TModeHcy; the scalar kernels kKeep and kOver redo what the checks
// flag.
template <bool kHueFromSource, bool kChromaFromSource, bool kLumaFromSource, TBlendFunc32 kKeepKernel,
          TBlendFunc32 kOverKernel>
struct TVecHcy {
    static constexpr bool kWholePixel = true;
    static constexpr bool kSkipGreyDest = kHueFromSource && !kChromaFromSource;
    static constexpr TBlendFunc32 kKeep = kKeepKernel;
    static constexpr TBlendFunc32 kOver = kOverKernel;

    template <class V>
    static VASK_HCY_STEP THcyHalfResult<V> ModelHalf(const THcyPixels<V>& hueFrom, const THcyPixels<V>& chromaFrom,
                                                     const THcyPixels<V>& lumaFrom, int half, uint32_t& redo)
    {
        typedef typename V::D D;
        const THcyHalf<V> hueHalf(hueFrom, half);
        const THcyHalf<V> lumaHalf(lumaFrom, half);
        D check = V::DZero();
        const D grey = V::DOr(V::DEqual(hueHalf.chroma, V::DZero()),
                              V::DEqual(HcyHalfOf<V>(chromaFrom.chroma, half), V::DZero()));
        THcyHalfResult<V> out;
        out.y = HcyLuma<V>(lumaHalf, check);
        out.h = HcyHue<V>(hueHalf, grey, check);
        out.greyValue = V::DTrunc(V::DMul(out.y, V::DSet(255.0)));
        redo |= static_cast<uint32_t>(V::DMaskBits(V::DAndNot(grey, check))) << (half * V::kPixels / 2);
        return out;
    }

    // The mode colours of a group packed into colours, its lanes above the
    // gamut added to above (the group's first pixel is firstPixel of the
    // run); gives the pixels the scalar kernel must redo.
    template <class V>
    static VASK_HCY_STEP uint32_t MixGroup(typename V::T d, typename V::T s, THcyAboveGamut& above,
                                           int32_t firstPixel, uint32_t* colours)
    {
        typedef typename THcyLanes<V::kPixels>::F F;
        typedef typename THcyLanes<V::kPixels>::I I;
        const THcyPixels<V> dp(d);
        const THcyPixels<V> sp(s);
        const THcyPixels<V>& hueFrom = kHueFromSource ? sp : dp;
        const THcyPixels<V>& chromaFrom = kChromaFromSource ? sp : dp;
        const THcyPixels<V>& lumaFrom = kLumaFromSource ? sp : dp;
        uint32_t redo = 0;
        const THcyHalfResult<V> lo = ModelHalf<V>(hueFrom, chromaFrom, lumaFrom, 0, redo);
        const THcyHalfResult<V> hi = ModelHalf<V>(hueFrom, chromaFrom, lumaFrom, 1, redo);
        const F h = HcyJoin<V>(lo.h, hi.h);
        const F y = HcyJoin<V>(lo.y, hi.y);
        const I grey = (hueFrom.chroma == 0.0f) | (chromaFrom.chroma == 0.0f);
        const THcyFit<F, I> fit(h, chromaFrom.chroma, y);
        redo |= HcyLaneBits(fit.redo & ~grey);
        above.Add(h, fit.sector, y, fit.aboveOnly & ~grey, firstPixel);
        const F greyValue = HcyJoin<V>(lo.greyValue, hi.greyValue);
        const I r = __builtin_convertvector(grey ? greyValue : fit.r, I);
        const I g = __builtin_convertvector(grey ? greyValue : fit.g, I);
        const I b = __builtin_convertvector(grey ? greyValue : fit.b, I);
        V::Store(colours, reinterpret_cast<typename V::T>(r << 16 | g << 8 | b));
        return redo;
    }
};

// The mode results of a run of up to kHcyRunPixels pixels of a row, worked
// out before the run is painted.
template <class V>
struct THcyRun {
    static constexpr int32_t kGroups = kHcyRunPixels / V::kPixels;
    uint32_t colours[kHcyRunPixels];
    uint32_t redo[kGroups];
    THcyAboveGamut above;

    // groups groups from dst and src; those without source alpha are left
    // out, as every row skips them.
    template <class M>
    void Compute(const uint32_t* dst, const uint32_t* src, int32_t groups)
    {
        above.count = 0;
        for (int32_t k = 0; k < groups; ++k) {
            const typename V::T s = V::Load(src + k * V::kPixels);
            if (V::AllAlphaAre(s, 0))
                continue;
            const typename V::T d = V::Load(dst + k * V::kPixels);
            redo[k] = M::template MixGroup<V>(d, s, above, k * V::kPixels, colours + k * V::kPixels);
        }
        above.Decide(colours);
    }

    // The result of group k of the run.
    VASK_HCY_STEP TModeResult<V> Group(int32_t k) const
    {
        const typename V::T packed = V::Load(colours + k * V::kPixels);
        return {V::Lo(packed), V::Hi(packed), redo[k]};
    }
};

using TVecHue = TVecHcy<true, false, false, BlendHueProtect32, BlendHue32>;
using TVecSaturation = TVecHcy<false, true, false, BlendSaturationProtect32, BlendSaturation32>;
using TVecColor = TVecHcy<true, true, false, BlendColorProtect32, BlendColor32>;
using TVecLuminosity = TVecHcy<false, false, true, BlendLuminosityProtect32, BlendLuminosity32>;

#undef VASK_HCY_STEP

} // namespace

} // namespace vask
