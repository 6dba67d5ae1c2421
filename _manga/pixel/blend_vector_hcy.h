// The hue, saturation, colour and luminosity modes on vector lanes, written
// once over the lane operations V of blend_vector_ops.h. The scalar kernels
// (colour_model.cpp) work in extended precision; here the same steps run in
// double lanes, whose error stays far below 2^-30 of a channel, and every
// step whose outcome that error could change is checked: a float rounding
// near a midpoint, a branch near its edge, a truncation near an integer.
// Pixels that fail a check are redone by the scalar kernel, so the rows give
// the scalar results exactly. Above the gamut the largest channel is 1 in
// exact arithmetic; whether the extended value reaches it is left to the
// scalar model (HcyLargestReachesOne) lane by lane. Internal to
// blend_vector_ops.h.
#pragma once

#include "_manga/pixel/blend.h"
#include "_manga/pixel/colour_model.h"

#include <cstdint>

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

// Relative width of the band around a float rounding midpoint, absolute width
// around a branch edge, and width around an integer of a scaled channel,
// within which the double result could fall on the other side than the
// extended one.
constexpr double kHcyRoundBand = 0x1p-40;
constexpr double kHcyEdgeBand = 0x1p-40;
constexpr double kHcyTruncBand = 0x1p-30;

// The channels / 255 of half a group (lanes of pixels half x kPixels / 2
// onwards) in double lanes, each rounded to float as the scalar model
// divides (k x (1 / 255) rounds to the same float as k / 255 for every
// k), with their largest, their smallest and the chroma max - min rounded to
// float.
template <class V>
struct THcyHalf {
    typename V::D r, g, b, max, min, chroma;
};

template <int kShift, class V>
VASK_HCY_STEP typename V::D HcyChannelOf(typename V::T p, int half)
{
    return V::DRoundFloat(V::DMul(V::IntToDouble(V::template ByteLanes<kShift>(p), half), V::DSet(1.0 / 255)));
}

template <class V>
VASK_HCY_STEP THcyHalf<V> HcyHalf(typename V::T p, int half)
{
    THcyHalf<V> out;
    out.r = HcyChannelOf<16, V>(p, half);
    out.g = HcyChannelOf<8, V>(p, half);
    out.b = HcyChannelOf<0, V>(p, half);
    out.max = V::DMax(V::DMax(out.r, out.g), out.b);
    out.min = V::DMin(V::DMin(out.r, out.g), out.b);
    out.chroma = V::DRoundFloat(V::DSub(out.max, out.min));
    return out;
}

// v rounded to float; lanes within the band of a midpoint join redo.
template <class V>
VASK_HCY_STEP typename V::D RoundToFloat(typename V::D v, typename V::D& redo)
{
    const typename V::D band = V::DMul(V::DAbs(v), V::DSet(kHcyRoundBand));
    const typename V::D below = V::DRoundFloat(V::DSub(v, band));
    const typename V::D above = V::DRoundFloat(V::DAdd(v, band));
    redo = V::DOr(redo, V::DNotEqual(below, above));
    return V::DRoundFloat(v);
}

// Lanes whose |v| lies within band of 0 join redo.
template <class V>
VASK_HCY_STEP void CheckEdge(typename V::D v, double band, typename V::D& redo)
{
    redo = V::DOr(redo, V::DLess(V::DAbs(v), V::DSet(band)));
}

// Luma of white is 1; the weights' sum falls slightly short.
template <class V>
VASK_HCY_STEP typename V::D HcyLuma(const THcyHalf<V>& p, typename V::D& redo)
{
    const typename V::D products = V::DAdd(V::DMul(V::DSet(kLumaG), p.g), V::DMul(V::DSet(kLumaR), p.r));
    const typename V::D sum = V::DAdd(products, V::DMul(V::DSet(kLumaB), p.b));
    const typename V::D white = V::DEqual(p.min, V::DSet(1.0));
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

// A scaled channel truncated and clamped to 0..255; lanes within the band of
// an integer join redo where check is set.
template <class V>
VASK_HCY_STEP typename V::D HcyChannel(typename V::D v, typename V::D check, typename V::D& redo)
{
    const typename V::D scaled = V::DMul(v, V::DSet(255.0));
    const typename V::D off = V::DAbs(V::DSub(scaled, V::DRound(scaled)));
    redo = V::DOr(redo, V::DAnd(check, V::DLess(off, V::DSet(kHcyTruncBand))));
    return V::DTrunc(V::DMin(V::DMax(scaled, V::DZero()), V::DSet(255.0)));
}

// 255 where the scalar model's largest channel above the gamut reaches 1,
// else 254, in the lanes of mask.
template <class V>
VASK_HCY_STEP typename V::D LargestAboveGamut(typename V::D h, typename V::D sector, typename V::D y,
                                              typename V::D mask)
{
    constexpr int32_t kLanes = V::kPixels / 2;
    const int bits = V::DMaskBits(mask);
    if (bits == 0)
        return V::DZero();
    double hs[kLanes], sectors[kLanes], ys[kLanes], out[kLanes];
    // Lanes outside mask read as 0, so that every conversion below is defined.
    V::DStore(hs, V::DAnd(mask, h));
    V::DStore(sectors, V::DAnd(mask, sector));
    V::DStore(ys, V::DAnd(mask, y));
    // The lanes above the gamut, packed, decided in one batch.
    float packedH[kLanes], packedY[kLanes];
    int32_t packedSector[kLanes], lane[kLanes];
    int32_t count = 0;
    for (int32_t i = 0; i < kLanes; ++i) {
        out[i] = 254.0;
        packedH[count] = float(hs[i]);
        packedY[count] = float(ys[i]);
        packedSector[count] = int32_t(sectors[i]);
        lane[count] = i;
        count += bits >> i & 1;
    }
    bool reaches[kLanes];
    HcyLargestReachesOne(packedH, packedSector, packedY, count, reaches);
    for (int32_t k = 0; k < count; ++k)
        out[lane[k]] = reaches[k] ? 255.0 : 254.0;
    return V::DLoad(out);
}

// The colour channels of an HCY colour, as HcyToRgb gives them clamped.
template <class V>
struct THcyRgb {
    typename V::D r, g, b;
};

// The sector's channel order: sector k has the largest channel R in 0 and 5,
// G in 1 and 2, B in 3 and 4; the middle one R in 1 and 4, G in 0 and 3, B in
// 2 and 5.
template <class V>
struct THcySector {
    typename V::D largestR, largestG, middleR, middleG, middleB;
};

template <class V>
VASK_HCY_STEP typename V::D SectorIs(typename V::D sector, double k)
{
    return V::DEqual(sector, V::DSet(k));
}

template <class V>
VASK_HCY_STEP THcySector<V> HcySector(typename V::D sector)
{
    THcySector<V> out;
    out.largestR = V::DOr(SectorIs<V>(sector, 0), SectorIs<V>(sector, 5));
    out.largestG = V::DOr(SectorIs<V>(sector, 1), SectorIs<V>(sector, 2));
    out.middleR = V::DOr(SectorIs<V>(sector, 1), SectorIs<V>(sector, 4));
    out.middleG = V::DOr(SectorIs<V>(sector, 0), SectorIs<V>(sector, 3));
    out.middleB = V::DOr(SectorIs<V>(sector, 2), SectorIs<V>(sector, 5));
    return out;
}

template <class V>
VASK_HCY_STEP typename V::D PickByChannel(typename V::D isR, typename V::D isG, double r, double g, double b)
{
    return V::DSelect(isR, V::DSet(r), V::DSelect(isG, V::DSet(g), V::DSet(b)));
}

// HcyToRgb at scale 255 for the non-grey lanes: the sector's channel order,
// the chroma fitted into the gamut at the kept hue and luma.
template <class V>
VASK_HCY_STEP THcyRgb<V> HcyToRgbV(typename V::D h, typename V::D c, typename V::D y, typename V::D& redo)
{
    typedef typename V::D D;
    const D one = V::DSet(1.0);
    // h / 60 is a whole number or at least 2^-18 / 60 away from one: the
    // nudge keeps the sector of whole numbers that the product leaves a
    // rounding below.
    const D x = V::DMul(h, V::DSet(1.0 / 60));
    const D inRange = V::DLess(x, V::DSet(6.0));
    const D sector = V::DTrunc(V::DAdd(x, V::DSet(0x1p-40)));
    const D pair = V::DTrunc(V::DMul(sector, V::DSet(0.5)));
    const D f = V::DSub(V::DSub(x, V::DAdd(pair, pair)), one);
    const D m = V::DSelect(V::DLess(f, V::DZero()), V::DAdd(f, one), V::DSub(one, f));
    const THcySector<V> order = HcySector<V>(sector);
    const D wMax = PickByChannel<V>(order.largestR, order.largestG, kLumaR, kLumaG, kLumaB);
    const D wMid = PickByChannel<V>(order.middleR, order.middleG, kLumaR, kLumaG, kLumaB);
    const D wMidM = V::DMul(wMid, m);
    const D lo = V::DSub(y, V::DAdd(V::DMul(wMax, c), V::DMul(wMidM, c)));
    const D loPlusC = V::DAdd(lo, c);
    CheckEdge<V>(lo, kHcyEdgeBand, redo);
    CheckEdge<V>(V::DSub(loPlusC, one), kHcyEdgeBand, redo);
    // Below the gamut the chroma is cut back until the smallest channel
    // reaches 0, above it until the largest reaches 1: one division serves
    // either.
    const D below = V::DLess(lo, V::DZero());
    const D above = V::DLess(one, loPlusC);
    const D reduced = V::DDiv(V::DSelect(below, lo, V::DSub(one, y)),
                              V::DSelect(below, V::DAdd(wMax, wMidM), V::DSub(V::DSub(one, wMax), wMidM)));
    const D reducedBelow = V::DAdd(c, reduced);
    const D lo2 = V::DSub(y, V::DAdd(V::DMul(wMax, reduced), V::DMul(wMidM, reduced)));
    D largest = V::DSelect(above, V::DAdd(reduced, lo2), loPlusC);
    D middle = V::DSelect(above, V::DAdd(V::DMul(m, reduced), lo2), V::DAdd(V::DMul(m, c), lo));
    D smallest = V::DSelect(above, lo2, lo);
    largest = V::DSelect(below, reducedBelow, largest);
    middle = V::DSelect(below, V::DMul(m, reducedBelow), middle);
    smallest = V::DSelect(below, V::DZero(), smallest);
    // The smallest channel below the gamut is exactly 0 on both sides; the
    // largest above it is 1 in exact arithmetic, left to the scalar model.
    const D all = V::DEqual(V::DZero(), V::DZero());
    const D aboveOnly = V::DAndNot(below, above);
    const D l = V::DSelect(aboveOnly, LargestAboveGamut<V>(h, sector, y, aboveOnly),
                           HcyChannel<V>(largest, V::DAndNot(aboveOnly, all), redo));
    const D mid = HcyChannel<V>(middle, all, redo);
    const D s = HcyChannel<V>(smallest, V::DAndNot(below, all), redo);
    THcyRgb<V> out;
    out.r = V::DAnd(inRange, V::DSelect(order.largestR, l, V::DSelect(order.middleR, mid, s)));
    out.g = V::DAnd(inRange, V::DSelect(order.largestG, l, V::DSelect(order.middleG, mid, s)));
    const D blueLargest = V::DAndNot(V::DOr(order.largestR, order.largestG), all);
    out.b = V::DAnd(inRange, V::DSelect(order.middleB, mid, V::DSelect(blueLargest, l, s)));
    return out;
}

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
    static VASK_HCY_STEP auto MixHalf(typename V::T d, typename V::T s, int half, uint32_t& redo)
    {
        typedef typename V::D D;
        const THcyHalf<V> dh = HcyHalf<V>(d, half);
        const THcyHalf<V> sh = HcyHalf<V>(s, half);
        const THcyHalf<V>& hueFrom = kHueFromSource ? sh : dh;
        const THcyHalf<V>& chromaFrom = kChromaFromSource ? sh : dh;
        const THcyHalf<V>& lumaFrom = kLumaFromSource ? sh : dh;
        D check = V::DZero();
        const D grey = V::DOr(V::DEqual(hueFrom.chroma, V::DZero()), V::DEqual(chromaFrom.chroma, V::DZero()));
        const D y = HcyLuma<V>(lumaFrom, check);
        const D h = HcyHue<V>(hueFrom, grey, check);
        const THcyRgb<V> rgb = HcyToRgbV<V>(h, chromaFrom.chroma, y, check);
        const D greyValue = V::DTrunc(V::DMul(y, V::DSet(255.0)));
        redo |= static_cast<uint32_t>(V::DMaskBits(V::DAndNot(grey, check))) << (half * V::kPixels / 2);
        return V::DToChannels(V::DSelect(grey, greyValue, rgb.r), V::DSelect(grey, greyValue, rgb.g),
                              V::DSelect(grey, greyValue, rgb.b));
    }

    template <class V>
    static VASK_HCY_STEP TModeResult<V> MixGroup(typename V::T d, typename V::T s)
    {
        TModeResult<V> out;
        out.redo = 0;
        const typename V::T packed = V::JoinHalves(MixHalf<V>(d, s, 0, out.redo), MixHalf<V>(d, s, 1, out.redo));
        out.lo = V::Lo(packed);
        out.hi = V::Hi(packed);
        return out;
    }
};

using TVecHue = TVecHcy<true, false, false, BlendHueProtect32, BlendHue32>;
using TVecSaturation = TVecHcy<false, true, false, BlendSaturationProtect32, BlendSaturation32>;
using TVecColor = TVecHcy<true, true, false, BlendColorProtect32, BlendColor32>;
using TVecLuminosity = TVecHcy<false, false, true, BlendLuminosityProtect32, BlendLuminosity32>;

#undef VASK_HCY_STEP

} // namespace

} // namespace vask
