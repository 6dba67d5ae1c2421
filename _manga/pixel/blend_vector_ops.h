// The vector blend rows written once over a set of lane operations V (SSE2 or
// AVX2, see blend_vector_sse2.cpp and blend_vector_avx2.cpp): channels travel
// as 16-bit lanes, four lanes a pixel. Every mix follows the scalar kernel of
// blend_kernels.h to the unit. Internal to the blend_vector_*.cpp files,
// which include it after the instruction set is chosen; its templates live in
// an anonymous namespace, so each file compiles its own for its own V.
//
// V provides: T, kPixels, Load, Store, Set16, Set32, Lo, Hi, Pack, Add, Sub,
// Mul, MulHigh, ShiftRight, Min, Max, SubSat, Greater, And, Or, Select,
// AlphaLanes, AlphaIs, AllLanes, AllAlphaAre, AddSat8, SubSat8, SpreadLowByte,
// Prefetch, Shift32Right, Shift32Left, Sub32, Add32, Interleave16Lo,
// Interleave16Hi, Pack32, Xor, IsZero32, ByteLanes and PackPixels on integer
// lanes, F, ToFloat, FAdd, FMul, FMulAdd, FDiv and TruncToInt on float lanes, and
// for 64-bit pixels
// kPixels64, Load64, Store64, Set64, Shift64Left, Shift64Right, Cover64, AllZero,
// Alpha64Is, AllAlpha64Are, IsZero64, and D, AsDouble, AsInteger, DSet, DAdd, DSub,
// DMul, DDiv, DFloor, DSqrt, DByFull, DRounded and DSelectEqual on double lanes; for the colour-model
// modes (blend_vector_hcy.h) DZero, DAbs, DMax, DTrunc, DRoundFloat, DLess, DEqual, DNotEqual,
// DAnd, DOr, DAndNot, DSelect and DMaskBits, and for other rows DLoad and DMin.
#pragma once

#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/blend_vector_hcy.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace vask {

namespace {

// The group steps are inlined into their rows whatever their size: a call
// per group passes every lane through memory.
#define VASK_GROUP_STEP inline __attribute__((always_inline))

// Div255 of 16-bit lanes: (x x 0x8081) >> 23 is floor(x / 255).
template <class V>
typename V::T Div255V(typename V::T x)
{
    return V::ShiftRight(V::MulHigh(x, V::Set16(0x8081)), 7);
}

// floor(n / m) of whole doubles for a quotient below 2^16 and 0 < m < 2^24,
// given inverse = 1 / m, as the scalar kernels divide.
template <class V>
VASK_GROUP_STEP typename V::D FloorDivide(typename V::D n, typename V::D inverse)
{
    return V::DFloor(V::DAdd(V::DMul(n, inverse), V::DSet(0x1p-24)));
}

// Div65535 of whole doubles up to 65535^2, where it is floor(x / 65535).
template <class V>
VASK_GROUP_STEP typename V::D Div65535D(typename V::D x)
{
    return FloorDivide<V>(x, V::DSet(1.0 / 65535));
}

// Div255(d x (255 - e) + m x e) per lane.
template <class V>
typename V::T MixV(typename V::T d, typename V::T m, typename V::T e)
{
    return Div255V<V>(V::Add(V::Mul(d, V::Sub(V::Set16(255), e)), V::Mul(m, e)));
}

// ---- the mode functions B(d, s) on lanes of 0..255 ----

// Modes computed channel by channel on 16-bit lanes.
struct TVecSeparable {
    static constexpr bool kWholePixel = false;
    static constexpr bool kSkipGreyDest = false;
    // add2: the weighted source added to d, no mix.
    static constexpr bool kAddWeighted = false;
    // The mode result is the source itself (normal).
    static constexpr bool kResultIsSource = false;
};

struct TVecNormal : TVecSeparable {
    static constexpr bool kResultIsSource = true;
    template <class V>
    static typename V::T Mix(typename V::T, typename V::T s) { return s; }
    template <class V>
    static typename V::D Mix64(typename V::D, typename V::D s) { return s; }
};

struct TVecMul : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return Div255V<V>(V::Mul(d, s)); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s) { return Div65535D<V>(V::DMul(d, s)); }
};

struct TVecAdd : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Min(V::Add(d, s), V::Set16(255)); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s) { return V::DMin(V::DAdd(d, s), V::DSet(65535)); }
};

struct TVecSub : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::SubSat(d, s); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s) { return V::DMax(V::DSub(d, s), V::DZero()); }
};

struct TVecScreen : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T full = V::Set16(255);
        return V::Sub(full, Div255V<V>(V::Mul(V::Sub(full, s), V::Sub(full, d))));
    }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        const typename V::D full = V::DSet(65535);
        return V::DSub(full, Div65535D<V>(V::DMul(V::DSub(full, s), V::DSub(full, d))));
    }
};

struct TVecLight : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Max(d, s); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s) { return V::DMax(d, s); }
};

struct TVecDark : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Min(d, s); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s) { return V::DMin(d, s); }
};

struct TVecDiff : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Or(V::SubSat(d, s), V::SubSat(s, d)); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s) { return V::DAbs(V::DSub(d, s)); }
};

// d + s - Div255(2 d s). With x = d s and y = 2 x + 1, Div255 is
// (y + (y >> 8)) >> 8 = h + ((l + h) >> 8) for h = y >> 8 = x >> 7 and
// l = y & 255, which keeps every step within 16 bits.
struct TVecExclusion : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T x = V::Mul(d, s);
        const typename V::T h = V::ShiftRight(x, 7);
        const typename V::T l = V::Or(V::Add(V::And(x, V::Set16(127)), V::And(x, V::Set16(127))), V::Set16(1));
        return V::Sub(V::Add(d, s), V::Add(h, V::ShiftRight(V::Add(l, h), 8)));
    }
    // d + s - Div65535Wide(2 d s): the product reaches 2^33, where the
    // rounding helper is no longer floor(x / 65535), so its steps are taken
    // as they stand (every one exact in doubles).
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        const typename V::D y = V::DAdd(V::DMul(V::DAdd(d, d), s), V::DSet(1));
        const typename V::D high = V::DFloor(V::DMul(y, V::DSet(0x1p-16)));
        return V::DSub(V::DAdd(d, s), V::DFloor(V::DMul(V::DAdd(y, high), V::DSet(0x1p-16))));
    }
};

// d >= 128: 255 - Div255((511 - 2 d)(255 - s)); else Div255(2 d s).
struct TVecOverlay : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T full = V::Set16(255);
        const typename V::T twiceD = V::Add(d, d);
        const typename V::T high = V::Sub(full, Div255V<V>(V::Mul(V::Sub(V::Set16(511), twiceD), V::Sub(full, s))));
        return V::Select(V::Greater(d, V::Set16(127)), high, Div255V<V>(V::Mul(twiceD, s)));
    }
    // d >= 32768: 65535 - Div65535((131071 - 2 d)(65535 - s)); else Div65535(2 d s).
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        const typename V::D full = V::DSet(65535);
        const typename V::D twiceD = V::DAdd(d, d);
        const typename V::D high = V::DSub(full, Div65535D<V>(V::DMul(V::DSub(V::DSet(131071), twiceD), V::DSub(full, s))));
        return V::DSelect(V::DLess(d, V::DSet(32768)), Div65535D<V>(V::DMul(twiceD, s)), high);
    }
};

struct TVecLBurn : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::SubSat(V::Add(d, s), V::Set16(255)); }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        return V::DMax(V::DSub(V::DAdd(d, s), V::DSet(65535)), V::DZero());
    }
};

struct TVecHardMix : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        return V::And(V::Greater(V::Add(d, s), V::Set16(254)), V::Set16(255));
    }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        return V::DSelect(V::DLess(V::DAdd(d, s), V::DSet(65535)), V::DZero(), V::DSet(65535));
    }
};

// ---- 64-bit only: modes whose 16-bit arithmetic divides or works in
// floating point ----

struct TVecAdd2 : TVecSeparable {
    static constexpr bool kAddWeighted = true;
};

// min(floor(n / m), 65535) of whole doubles n < 2^32 and 0 < m <= 65536: the
// rounded quotient of a non-integer n / m stays below the next integer, as
// the gap 1 / m is far wider than its rounding.
template <class V>
VASK_GROUP_STEP typename V::D ClampedQuotient(typename V::D n, typename V::D m)
{
    return V::DFloor(V::DMin(V::DDiv(n, m), V::DSet(65535)));
}

// min(floor(d x 65536 / (s + 1)), 65535).
struct TVecDiv : TVecSeparable {
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        return ClampedQuotient<V>(V::DMul(d, V::DSet(65536)), V::DAdd(s, V::DSet(1)));
    }
};

// min(floor(d x 65536 / (65536 - s)), 65535).
struct TVecDodge : TVecSeparable {
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        return ClampedQuotient<V>(V::DMul(d, V::DSet(65536)), V::DSub(V::DSet(65536), s));
    }
};

// 65535 - min(floor((65535 - d) x 65536 / (s + 1)), 65535).
struct TVecBurn : TVecSeparable {
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        const typename V::D n = V::DMul(V::DSub(V::DSet(65535), d), V::DSet(65536));
        return V::DSub(V::DSet(65535), ClampedQuotient<V>(n, V::DAdd(s, V::DSet(1))));
    }
};

// The floating-point modes as the kernels compute them in doubles: d' =
// d / 65535 and s' = s / 65535, each step rounded as written (DRounded keeps
// a product from fusing with the sum after it): low where s' < 0.5, else high
// rounded to float, the result x 65535 truncated.
template <class V>
VASK_GROUP_STEP typename V::D FloatModeResult(typename V::D ss, typename V::D low, typename V::D high)
{
    const typename V::D r = V::DSelect(V::DLess(ss, V::DSet(0.5)), low, V::DRoundFloat(high));
    return V::DTrunc(V::DMul(r, V::DSet(65535)));
}

// s' < 0.5: 2 s' d' + d'^2 (1 - 2 s'); else, rounded to float,
// 2 d' (1 - s') + sqrt(d') (2 s' - 1).
struct TVecSoftLight : TVecSeparable {
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        typedef typename V::D D;
        const D dd = V::DByFull(d);
        const D ss = V::DByFull(s);
        const D twiceS = V::DAdd(ss, ss);
        const D low = V::DAdd(V::DRounded(V::DMul(twiceS, dd)),
                              V::DRounded(V::DMul(V::DMul(dd, dd), V::DSub(V::DSet(1), twiceS))));
        const D high = V::DAdd(V::DRounded(V::DMul(V::DAdd(dd, dd), V::DSub(V::DSet(1), ss))),
                               V::DRounded(V::DMul(V::DSqrt(dd), V::DSub(twiceS, V::DSet(1)))));
        return FloatModeResult<V>(ss, low, high);
    }
};

// The 8-bit form below; at 16 bits s' < 0.5: 2 d' s'; else, rounded to
// float, 1 - 2 (1 - d') (1 - s').
struct TVecHardLight : TVecSeparable {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T full = V::Set16(255);
        const typename V::T high = V::Sub(full, Div255V<V>(V::Mul(V::Sub(V::Set16(510), V::Add(d, d)), V::Sub(full, s))));
        return V::Select(V::Greater(s, V::Set16(127)), high, Div255V<V>(V::Mul(V::Add(s, s), d)));
    }
    template <class V>
    static typename V::D Mix64(typename V::D d, typename V::D s)
    {
        typedef typename V::D D;
        const D one = V::DSet(1);
        const D dd = V::DByFull(d);
        const D ss = V::DByFull(s);
        const D darkness = V::DSub(one, dd);
        const D low = V::DMul(V::DAdd(dd, dd), ss);
        const D product = V::DRounded(V::DMul(V::DAdd(darkness, darkness), V::DSub(one, ss)));
        return FloatModeResult<V>(ss, low, V::DSub(one, product));
    }
};

// ---- rows ----

// The mode result of a group of a separable mode: each 16-bit lane mixed.
template <class M, class V>
VASK_GROUP_STEP TModeResult<V> ModeResult(typename V::T d, typename V::T s)
{
    return {M::template Mix<V>(V::Lo(d), V::Lo(s)), M::template Mix<V>(V::Hi(d), V::Hi(s)), 0};
}

// Whole-pixel modes work out the mode results of a run of groups before
// painting it: at the first group of each run (pixel i of a row of count).
template <class M, class V>
VASK_GROUP_STEP void RunAhead(THcyRun<V>& run, const uint32_t* dst, const uint32_t* src, int32_t i, int32_t count)
{
    if constexpr (M::kWholePixel) {
        if (i % kHcyRunPixels == 0)
            run.template Compute<M>(dst + i, src + i, std::min(count - i, kHcyRunPixels) / V::kPixels);
    }
}

// The mode result of the group at pixel i of a row.
template <class M, class V>
VASK_GROUP_STEP TModeResult<V> RowModeResult(typename V::T d, typename V::T s, const THcyRun<V>& run, int32_t i)
{
    if constexpr (M::kWholePixel)
        return run.Group(i % kHcyRunPixels / V::kPixels);
    else
        return ModeResult<M, V>(d, s);
}

// The weights e = Div255(o x source alpha) of the pixels of half of a group
// (sHalf, 16-bit lanes) in every lane of their pixel, for the opacities o of
// the same lanes; at full opacity (kFullOpacity, o unused) the source alphas
// themselves.
template <class V, bool kFullOpacity = false>
VASK_GROUP_STEP typename V::T WeightLanes(typename V::T sHalf, typename V::T o)
{
    if constexpr (kFullOpacity)
        return V::AlphaLanes(sHalf);
    return Div255V<V>(V::Mul(V::AlphaLanes(sHalf), o));
}

// One group of the keep-alpha rule: the mode result mixed with d by the
// weight e = Div255(o x source alpha), the alpha of d kept. Also gives the
// weights e of the pixels in every byte. The opacities oLo and oHi of the
// two halves are 16-bit lanes, four a pixel.
template <class V, bool kFullOpacity = false>
VASK_GROUP_STEP typename V::T KeepMixed(typename V::T d, typename V::T s, const TModeResult<V>& mixed,
                                        typename V::T oLo, typename V::T oHi, typename V::T& weights)
{
    const typename V::T eLo = WeightLanes<V, kFullOpacity>(V::Lo(s), oLo);
    const typename V::T eHi = WeightLanes<V, kFullOpacity>(V::Hi(s), oHi);
    weights = V::Pack(eLo, eHi);
    const typename V::T colour = V::Pack(MixV<V>(V::Lo(d), mixed.lo, eLo), MixV<V>(V::Hi(d), mixed.hi, eHi));
    return V::Select(V::Set32(0xFF000000u), d, colour);
}

template <class M, class V, bool kFullOpacity = false>
VASK_GROUP_STEP typename V::T KeepGroup(typename V::T d, typename V::T s, typename V::T oLo, typename V::T oHi,
                                        typename V::T& weights)
{
    return KeepMixed<V, kFullOpacity>(d, s, ModeResult<M, V>(d, s), oLo, oHi, weights);
}

// Pixels whose colour bytes are all equal.
template <class V>
VASK_GROUP_STEP typename V::T IsGreyV(typename V::T d)
{
    return V::IsZero32(V::And(V::Xor(d, V::Shift32Right(d, 8)), V::Set32(0xFFFF)));
}

// The pixels of a group flagged in redo (bit i for pixel i), painted again
// by the scalar kernel from the destination as it was.
template <class V>
__attribute__((noinline)) void RedoPixels(uint32_t* dst, const uint32_t* src, typename V::T before, uint32_t redo,
                                          uint32_t opacity, TBlendFunc32 kernel)
{
    uint32_t pixels[V::kPixels];
    V::Store(pixels, before);
    for (int32_t i = 0; i < V::kPixels; ++i) {
        if ((redo >> i & 1) != 0) {
            kernel(pixels[i], src[i], opacity);
            dst[i] = pixels[i];
        }
    }
}

// Groups without source alpha stay; a mode that keeps grey destinations
// keeps them here too.
template <class M, class V>
int32_t KeepRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    const typename V::T o = V::Set16(static_cast<int16_t>(opacity));
    [[maybe_unused]] THcyRun<V> run;
    int32_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        RunAhead<M, V>(run, dst, src, i, count);
        const typename V::T s = V::Load(src + i);
        if (V::AllAlphaAre(s, 0))
            continue;
        const typename V::T d = V::Load(dst + i);
        const TModeResult<V> mixed = RowModeResult<M, V>(d, s, run, i);
        typename V::T weights;
        typename V::T out = KeepMixed<V>(d, s, mixed, o, o, weights);
        if constexpr (M::kSkipGreyDest)
            out = V::Select(IsGreyV<V>(d), d, out);
        V::Store(dst + i, out);
        if constexpr (M::kWholePixel) {
            if (mixed.redo != 0)
                RedoPixels<V>(dst + i, src + i, d, mixed.redo, opacity, M::kKeep);
        }
    }
    return i;
}

// ---- the source-over rule ----

// The alpha terms of the source-over kernels per pixel, each in the low half
// of its pixel's 32-bit lane: a = o x source alpha, e = Div255(a),
// wd = da x (255 - e) and t = wd + a, at most 65279.
template <class V>
struct TOverTerms {
    typename V::T a, e, wd, t;
};

// At full opacity (kFullOpacity, o32 unused) e is the source alpha itself
// and a = 255 e.
template <class V, bool kFullOpacity = false>
VASK_GROUP_STEP TOverTerms<V> OverTerms(typename V::T d, typename V::T s, typename V::T o32)
{
    TOverTerms<V> terms;
    if constexpr (kFullOpacity) {
        terms.e = V::Shift32Right(s, 24);
        terms.a = V::Sub(V::Shift32Left(terms.e, 8), terms.e);
    } else {
        terms.a = V::Mul(V::Shift32Right(s, 24), o32);
        terms.e = Div255V<V>(terms.a);
    }
    terms.wd = V::Mul(V::Shift32Right(d, 24), V::Sub(V::Set32(255), terms.e));
    terms.t = V::Add(terms.wd, terms.a);
    return terms;
}

// floor((d x wd + s x a) / t) of the colour channel at bit kShift, alone in
// its pixel's lane. Both products and their sum n stay below 2^24 and so are
// exact in float lanes, and the quotient is the truncated float division:
// n / t is correctly rounded, and a quotient below 256 that is not whole lies
// at least 1 / t > 2^-16 below the next whole number, more than the half unit
// of the last place (at most 2^-17) that could round it up. Lanes with t = 0
// give garbage.
template <int kShift, class V>
VASK_GROUP_STEP typename V::T MeanChannel(typename V::T d, typename V::T s, typename V::F wd, typename V::F a,
                                          typename V::F t)
{
    typedef typename V::F F;
    const F dc = V::ToFloat(V::template ByteLanes<kShift>(d));
    const F sc = V::ToFloat(V::template ByteLanes<kShift>(s));
    const F n = V::FMulAdd(dc, wd, V::FMul(sc, a));
    return V::TruncToInt(V::FDiv(n, t));
}

// The normal kernel's result: the weighted mean of every colour channel with
// alpha Div255(t); t is summed in float lanes, where wd + a is exact.
template <class V>
VASK_GROUP_STEP typename V::T OverMean(typename V::T d, typename V::T s, const TOverTerms<V>& terms)
{
    typedef typename V::F F;
    const F wd = V::ToFloat(terms.wd);
    const F a = V::ToFloat(terms.a);
    const F t = V::FAdd(wd, a);
    return V::PackPixels(MeanChannel<0, V>(d, s, wd, a, t), MeanChannel<8, V>(d, s, wd, a, t),
                         MeanChannel<16, V>(d, s, wd, a, t), Div255V<V>(terms.t));
}

// The source weights Div255(o x source alpha), each in its pixel's lane;
// at full opacity (kFullOpacity, o32 unused) the source alphas.
template <class V, bool kFullOpacity = false>
VASK_GROUP_STEP typename V::T SourceWeights(typename V::T s, typename V::T o32)
{
    if constexpr (kFullOpacity)
        return V::Shift32Right(s, 24);
    return Div255V<V>(V::Mul(V::Shift32Right(s, 24), o32));
}

// Over transparent destinations every mode gives the source colour with
// alpha Div255(o x source alpha), the source itself at full opacity; pixels
// without source weight stay (the callers have ruled out opacity 0).
template <class V, bool kFullOpacity = false>
VASK_GROUP_STEP typename V::T OverTransparent(typename V::T d, typename V::T s, typename V::T o32)
{
    if constexpr (kFullOpacity)
        return V::Select(V::AlphaIs(s, 0), d, s);
    const typename V::T e = V::Shift32Left(SourceWeights<V>(s, o32), 24);
    return V::Select(V::AlphaIs(s, 0), d, V::Select(V::Set32(0xFF000000u), e, s));
}

// The normal kernel under the source-over rule on a group with some source
// weight: an opaque source at full opacity (kFullOpacity) is copied without
// reading the destination, a transparent destination takes the source; the
// rest is the weighted mean. With kLerpOpaque, opaque destinations take the
// keep-alpha mix instead, as the painters of 64-bit sources mix them.
template <bool kLerpOpaque, bool kFullOpacity, class V>
VASK_GROUP_STEP void OverNormalGroup(uint32_t* dst, typename V::T s, typename V::T o16, typename V::T o32)
{
    typedef typename V::T T;
    if (kFullOpacity && V::AllAlphaAre(s, 255)) {
        V::Store(dst, s);
        return;
    }
    const T d = V::Load(dst);
    if (V::AllAlphaAre(d, 0)) {
        V::Store(dst, OverTransparent<V, kFullOpacity>(d, s, o32));
        return;
    }
    T lerped = d;
    if constexpr (kLerpOpaque) {
        T weights;
        lerped = KeepGroup<TVecNormal, V, kFullOpacity>(d, s, o16, o16, weights);
        if (V::AllAlphaAre(d, 255)) {
            V::Store(dst, lerped);
            return;
        }
    }
    const TOverTerms<V> terms = OverTerms<V, kFullOpacity>(d, s, o32);
    const T mean = V::Select(V::IsZero32(terms.t), d, OverMean<V>(d, s, terms));
    V::Store(dst, kLerpOpaque ? V::Select(V::AlphaIs(d, 255), lerped, mean) : mean);
}

// The normal kernel under the source-over rule (with kLerpOpaque, as the
// painters of 64-bit sources paint it), group by group: a layer is mostly
// transparent, and groups without source weight are passed over by one test
// without reading or writing their destination. Both rows run forwards, where
// the memory's own prefetch follows them. Full opacity (kFullOpacity) has a
// row of its own.
template <class V, bool kLerpOpaque, bool kFullOpacity>
int32_t OverNormalRowAt(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    const typename V::T o16 = V::Set16(static_cast<int16_t>(opacity));
    const typename V::T o32 = V::Set32(opacity);
    int32_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        const typename V::T s = V::Load(src + i);
        if (!V::AllAlphaAre(s, 0))
            OverNormalGroup<kLerpOpaque, kFullOpacity, V>(dst + i, s, o16, o32);
    }
    return i;
}

// A source-over row by its opacity: opacity 0 leaves the row, full opacity
// takes the row of its own (kFull), any other the general one (kPartial).
template <TVectorRow32 kPartial, TVectorRow32 kFull>
VASK_GROUP_STEP int32_t OverRowByOpacity(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    if (opacity == 0)
        return count;
    if (opacity == 255)
        return kFull(dst, src, count, opacity);
    return kPartial(dst, src, count, opacity);
}

template <class V, bool kLerpOpaque = false>
int32_t OverNormalRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    return OverRowByOpacity<OverNormalRowAt<V, kLerpOpaque, false>, OverNormalRowAt<V, kLerpOpaque, true>>(
        dst, src, count, opacity);
}

// A mode under the source-over rule on any group: the keep-alpha colour x
// and the weighted mean n mixed as Div255(w x x + n x (255 - w)) with
// w = Div255(da x ((t + 510) >> 8)), alpha Div255(t); t = 0 keeps the pixel.
template <class V>
VASK_GROUP_STEP typename V::T OverAnyGroup(typename V::T d, typename V::T s, typename V::T kept,
                                           const TOverTerms<V>& terms)
{
    typedef typename V::T T;
    const T mean = OverMean<V>(d, s, terms);
    // (t + 510) >> 8 as ((t >> 1) + 255) >> 7, which stays within 16 bits;
    // w reaches 256, where the kernel keeps x as w = 255 does.
    const T rounded = V::ShiftRight(V::Add(V::ShiftRight(terms.t, 1), V::Set32(255)), 7);
    const T weight = V::Min(Div255V<V>(V::Mul(V::Shift32Right(d, 24), rounded)), V::Set32(255));
    const T w = V::SpreadLowByte(weight);
    const T colour =
        V::Pack(MixV<V>(V::Lo(mean), V::Lo(kept), V::Lo(w)), MixV<V>(V::Hi(mean), V::Hi(kept), V::Hi(w)));
    return V::Select(V::IsZero32(terms.t), d, V::Select(V::Set32(0xFF000000u), mean, colour));
}

// The keep-alpha colour of add: min(d + s, 255) mixed with d by
// e = Div255(o x source alpha) is d + Div255(min(s, 255 - d) x e), as
// 255 d + (m - d) e divides by 255 into d and the rest. Bytes throughout but
// for the products; the alpha byte is left to the caller.
template <class V>
VASK_GROUP_STEP typename V::T KeptAdd(typename V::T d, typename V::T s, typename V::T e32)
{
    const typename V::T room = V::SubSat8(V::AddSat8(d, s), d);
    const typename V::T e = V::SpreadLowByte(e32);
    const typename V::T lift =
        V::Pack(Div255V<V>(V::Mul(V::Lo(room), V::Lo(e))), Div255V<V>(V::Mul(V::Hi(room), V::Hi(e))));
    return V::AddSat8(d, lift);
}

// The keep-alpha colour of a mode, its alpha byte unspecified; e32 holds
// Div255(o x source alpha) per pixel and o16 the opacity in every lane.
template <class M, class V, bool kFullOpacity>
VASK_GROUP_STEP typename V::T KeptColour(typename V::T d, typename V::T s, const TModeResult<V>& mixed,
                                         typename V::T e32, typename V::T o16)
{
    if constexpr (std::is_same_v<M, TVecAdd>) {
        return KeptAdd<V>(d, s, e32);
    } else {
        typename V::T weights;
        return KeepMixed<V, kFullOpacity>(d, s, mixed, o16, o16, weights);
    }
}

// The modes under the source-over rule. Groups without source weight stay,
// groups over transparent destinations take the source, groups over opaque
// ones the keep-alpha result with alpha 255; groups whose destinations are
// each opaque or transparent take the same short form pixel by pixel. Full
// opacity (kFullOpacity) has a row of its own.
template <class M, class V, bool kFullOpacity>
int32_t OverRowAt(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    const typename V::T o16 = V::Set16(static_cast<int16_t>(opacity));
    const typename V::T o32 = V::Set32(opacity);
    const typename V::T alpha = V::Set32(0xFF000000u);
    [[maybe_unused]] THcyRun<V> run;
    int32_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        RunAhead<M, V>(run, dst, src, i, count);
        const typename V::T s = V::Load(src + i);
        if (V::AllAlphaAre(s, 0))
            continue;
        const typename V::T d = V::Load(dst + i);
        if (V::AllAlphaAre(d, 0)) {
            V::Store(dst + i, OverTransparent<V, kFullOpacity>(d, s, o32));
            continue;
        }
        const TModeResult<V> mixed = RowModeResult<M, V>(d, s, run, i);
        if (V::AllAlphaAre(d, 255)) {
            const typename V::T e = SourceWeights<V, kFullOpacity>(s, o32);
            V::Store(dst + i, V::Or(KeptColour<M, V, kFullOpacity>(d, s, mixed, e, o16), alpha));
        } else {
            const typename V::T dOpaque = V::AlphaIs(d, 255);
            const TOverTerms<V> terms = OverTerms<V, kFullOpacity>(d, s, o32);
            const typename V::T kept = KeptColour<M, V, kFullOpacity>(d, s, mixed, terms.e, o16);
            if (!V::AllLanes(V::Or(dOpaque, V::AlphaIs(d, 0))))
                V::Store(dst + i, OverAnyGroup<V>(d, s, kept, terms));
            else
                V::Store(dst + i,
                         V::Select(dOpaque, V::Or(kept, alpha), OverTransparent<V, kFullOpacity>(d, s, o32)));
        }
        if constexpr (M::kWholePixel) {
            if (mixed.redo != 0)
                RedoPixels<V>(dst + i, src + i, d, mixed.redo, opacity, M::kOver);
        }
    }
    return i;
}

template <class M, class V>
int32_t OverRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity)
{
    return OverRowByOpacity<OverRowAt<M, V, false>, OverRowAt<M, V, true>>(dst, src, count, opacity);
}

// BlendDabOver32 over pixels that already hold the colour's colour
// channels, as a stroke's later dabs find most of them: every case of the
// kernel keeps the channels and gives alpha Div255(t).
template <class V>
VASK_GROUP_STEP typename V::T DabOverSameColour(typename V::T d, typename V::T s, typename V::T o32)
{
    return V::Or(V::And(s, V::Set32(0x00FFFFFFu)), V::Shift32Left(Div255V<V>(OverTerms<V>(d, s, o32).t), 24));
}

// Whether every pixel of the group holds the colour channels of s (the alpha
// rows hand in their skipped pixels as s).
template <class V>
VASK_GROUP_STEP bool HasColourChannels(typename V::T d, typename V::T s, typename V::T channels)
{
    return V::AllZero(V::And(V::Xor(d, s), channels));
}

// BlendDabOver32 of one colour at one alpha: the keep-alpha mix over opaque
// pixels, the colour with alpha Div255(colour alpha x alpha) over
// transparent ones, the normal kernel's source-over elsewhere.
template <class V>
int32_t DabOverRow(uint32_t* dst, int32_t count, uint32_t colour, uint32_t alpha)
{
    typedef typename V::T T;
    const T s = V::Set32(colour);
    const T o16 = V::Set16(static_cast<int16_t>(alpha));
    const T o32 = V::Set32(alpha);
    const T alphaMask = V::Set32(0xFF000000u);
    const T e = V::Shift32Left(Div255V<V>(V::Set32((colour >> 24) * alpha)), 24);
    const T overClear = V::Select(alphaMask, e, s);
    int32_t i = 0;
    const T channels = V::Set32(0x00FFFFFFu);
    for (; i + V::kPixels <= count; i += V::kPixels) {
        const T d = V::Load(dst + i);
        if (HasColourChannels<V>(d, s, channels)) {
            V::Store(dst + i, DabOverSameColour<V>(d, s, o32));
            continue;
        }
        T weights;
        const T overOpaque = V::Or(KeepGroup<TVecNormal, V>(d, s, o16, o16, weights), alphaMask);
        if (V::AllAlphaAre(d, 255)) {
            V::Store(dst + i, overOpaque);
            continue;
        }
        const TOverTerms<V> terms = OverTerms<V>(d, s, o32);
        const T mean = V::Select(V::IsZero32(terms.t), d, OverMean<V>(d, s, terms));
        V::Store(dst + i, V::Select(V::AlphaIs(d, 255), overOpaque, V::Select(V::AlphaIs(d, 0), overClear, mean)));
    }
    return i;
}

// BlendDabOver32 of one colour at an alpha per pixel; pixels whose alpha is
// kDabSkip stay.
template <class V>
int32_t DabOverAlphaRow(uint32_t* dst, const uint32_t* alphas, int32_t count, uint32_t colour)
{
    typedef typename V::T T;
    const T s = V::Set32(colour);
    const T skipValue = V::Set32(kDabSkip);
    const T alphaMask = V::Set32(0xFF000000u);
    const T channels = V::Set32(0x00FFFFFFu);
    int32_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        const T a = V::Load(alphas + i);
        const T skip = V::IsZero32(V::Sub32(a, skipValue));
        if (V::AllLanes(skip))
            continue;
        const T o32 = V::Min(a, V::Set32(255));
        const T d = V::Load(dst + i);
        if (HasColourChannels<V>(V::Select(skip, s, d), s, channels)) {
            V::Store(dst + i, V::Select(skip, d, DabOverSameColour<V>(d, s, o32)));
            continue;
        }
        const T oBytes = V::Or(V::Or(o32, V::Shift32Left(o32, 8)), V::Or(V::Shift32Left(o32, 16), V::Shift32Left(o32, 24)));
        T weights;
        const T overOpaque = V::Or(KeepGroup<TVecNormal, V>(d, s, V::Lo(oBytes), V::Hi(oBytes), weights), alphaMask);
        if (V::AllAlphaAre(d, 255)) {
            V::Store(dst + i, V::Select(skip, d, overOpaque));
            continue;
        }
        const T overClear = V::Select(alphaMask, V::Shift32Left(Div255V<V>(V::Mul(V::Shift32Right(s, 24), o32)), 24), s);
        const TOverTerms<V> terms = OverTerms<V>(d, s, o32);
        const T mean = V::Select(V::IsZero32(terms.t), d, OverMean<V>(d, s, terms));
        const T painted = V::Select(V::AlphaIs(d, 255), overOpaque, V::Select(V::AlphaIs(d, 0), overClear, mean));
        V::Store(dst + i, V::Select(skip, d, painted));
    }
    return i;
}

// ---- 64-bit pixels: normal under the source-over rule ----
// One pixel a 64-bit lane, its channels as double lanes: every product of the
// kernel is below 2^53 and so exact, and floor(n / m) for a quotient below
// 2^16 and 0 < m < 2^24 is floor(n x (1 / m) + 2^-24), as the scalar kernel
// divides.

// The 16-bit channel at bit kShift as a double: its bits under the exponent
// of 2^52, less 2^52.
template <int kShift, class V>
VASK_GROUP_STEP typename V::D Channel64(typename V::T p)
{
    const typename V::T bits = V::Shift64Right(p, kShift);
    const typename V::T biased = V::Or(V::And(bits, V::Set64(0xFFFF)), V::Set64(0x4330000000000000ull));
    return V::DSub(V::AsDouble(biased), V::DSet(0x1p52));
}

// A whole double below 2^16 back to its bits, placed at kShift.
template <int kShift, class V>
VASK_GROUP_STEP typename V::T ChannelBits64(typename V::D v)
{
    return V::Shift64Left(V::And(V::AsInteger(V::DAdd(v, V::DSet(0x1p52))), V::Set64(0xFFFF)), kShift);
}

// Div65535(s x e + d x (65535 - e)) of the channel at bit kShift.
template <int kShift, class V>
VASK_GROUP_STEP typename V::T LerpChannel64(typename V::T d, typename V::T s, typename V::D e, typename V::D rest,
                                            typename V::D byFull)
{
    const typename V::D mixed = V::DAdd(V::DMul(Channel64<kShift, V>(s), e), V::DMul(Channel64<kShift, V>(d), rest));
    return ChannelBits64<kShift, V>(FloorDivide<V>(mixed, byFull));
}

// d where the channels agree, else floor((d x wd + s x e) / ao).
template <int kShift, class V>
VASK_GROUP_STEP typename V::T MeanChannel64(typename V::T d, typename V::T s, typename V::D wd, typename V::D e,
                                            typename V::D inverse)
{
    const typename V::D dc = Channel64<kShift, V>(d);
    const typename V::D sc = Channel64<kShift, V>(s);
    const typename V::D q = FloorDivide<V>(V::DAdd(V::DMul(dc, wd), V::DMul(sc, e)), inverse);
    return ChannelBits64<kShift, V>(V::DSelectEqual(dc, sc, dc, q));
}

// The alpha of d with its colour channels lerped towards s by weight
// (rest = 65535 - weight).
template <class V>
VASK_GROUP_STEP typename V::T LerpColourLanes64(typename V::T d, typename V::T s, typename V::D weight,
                                                typename V::D rest, typename V::D byFull)
{
    typename V::T mixed = V::And(d, V::Set64(0xFFFF000000000000ull));
    mixed = V::Or(mixed, LerpChannel64<0, V>(d, s, weight, rest, byFull));
    mixed = V::Or(mixed, LerpChannel64<16, V>(d, s, weight, rest, byFull));
    return V::Or(mixed, LerpChannel64<32, V>(d, s, weight, rest, byFull));
}

// e = Div65535(a), ao = Div65535(da x (65535 - e) + a) and
// wd = Div65535(da x (65535 - e)) for a = o x source alpha; ao = 0 keeps the
// pixel.
template <class V>
VASK_GROUP_STEP typename V::T OverNormalGroup64(typename V::T d, typename V::T s, typename V::D o)
{
    typedef typename V::D D;
    typedef typename V::T T;
    const D byFull = V::DSet(1.0 / 65535);
    const D da = Channel64<48, V>(d);
    const D a = V::DMul(Channel64<48, V>(s), o);
    const D e = FloorDivide<V>(a, byFull);
    const D kept = V::DMul(da, V::DSub(V::DSet(65535), e));
    const D ao = FloorDivide<V>(V::DAdd(kept, a), byFull);
    const D wd = FloorDivide<V>(kept, byFull);
    const D inverse = V::DDiv(V::DSet(1.0), ao);
    const T mean = V::Or(V::Or(MeanChannel64<0, V>(d, s, wd, e, inverse), MeanChannel64<16, V>(d, s, wd, e, inverse)),
                         MeanChannel64<32, V>(d, s, wd, e, inverse));
    return V::Select(V::IsZero64(ao), d, V::Or(mean, ChannelBits64<48, V>(ao)));
}

// ---- 64-bit pixels: the separable modes ----
// The mode function M::Mix64 on whole channel values as doubles, mixed with
// d by e as Div65535(x e + d (65535 - e)); e = 65535 leaves x and e = 0
// leaves d, as the kernel's early exits do. add2 adds Div65535(s e) to d.
template <class M, int kShift, class V>
VASK_GROUP_STEP typename V::D KeptChannel64(typename V::T d, typename V::T s, typename V::D e, typename V::D rest)
{
    const typename V::D dc = Channel64<kShift, V>(d);
    if constexpr (M::kAddWeighted) {
        return V::DMin(V::DAdd(dc, Div65535D<V>(V::DMul(Channel64<kShift, V>(s), e))), V::DSet(65535));
    } else {
        const typename V::D x = M::template Mix64<V>(dc, Channel64<kShift, V>(s));
        return Div65535D<V>(V::DAdd(V::DMul(x, e), V::DMul(dc, rest)));
    }
}

// Div65535 of 32-bit lanes up to 65535^2.
template <class V>
VASK_GROUP_STEP typename V::T Div65535x32(typename V::T x)
{
    const typename V::T y = V::Add32(x, V::Set32(1));
    return V::Shift32Right(V::Add32(y, V::Shift32Right(y, 16)), 16);
}

// Div65535 of the 16-bit lanes of a x + b x c, whole in 32-bit lanes.
template <class V>
VASK_GROUP_STEP typename V::T Div65535Sum16(typename V::T a, typename V::T x, typename V::T b, typename V::T c)
{
    typedef typename V::T T;
    const T ax = V::Mul(a, x), axHigh = V::MulHigh(a, x);
    const T bc = V::Mul(b, c), bcHigh = V::MulHigh(b, c);
    const T lo = V::Add32(V::Interleave16Lo(ax, axHigh), V::Interleave16Lo(bc, bcHigh));
    const T hi = V::Add32(V::Interleave16Hi(ax, axHigh), V::Interleave16Hi(bc, bcHigh));
    return V::Pack32(Div65535x32<V>(lo), Div65535x32<V>(hi));
}

// Normal under the keep-alpha rule in 16-bit lanes: e = Div65535(o x source
// alpha) and each colour channel Div65535(s x e + d x (65535 - e)), all of it
// whole in 32-bit lanes; the alpha of d stays.
template <class V>
VASK_GROUP_STEP typename V::T KeepNormalGroup64(typename V::T d, typename V::T s, uint32_t opacity)
{
    typedef typename V::T T;
    const T zero = V::Set16(0);
    const T e = Div65535Sum16<V>(V::AlphaLanes(s), V::Set16(static_cast<int16_t>(opacity)), zero, zero);
    const T mixed = Div65535Sum16<V>(s, e, d, V::Xor(e, V::Set16(-1)));
    return V::Select(V::Set64(0xFFFF000000000000ull), d, mixed);
}

// A group under the keep-alpha rule: e = Div65535(o x source alpha); the
// alpha of d stays. Over opaque pixels it is also the source-over result.
template <class M, class V>
VASK_GROUP_STEP typename V::T KeepGroup64(typename V::T d, typename V::T s, uint32_t opacity)
{
    if constexpr (M::kResultIsSource)
        return KeepNormalGroup64<V>(d, s, opacity);
    const typename V::D o = V::DSet(opacity);
    const typename V::D e = Div65535D<V>(V::DMul(Channel64<48, V>(s), o));
    const typename V::D rest = V::DSub(V::DSet(65535), e);
    typename V::T out = V::And(d, V::Set64(0xFFFF000000000000ull));
    out = V::Or(out, ChannelBits64<0, V>(KeptChannel64<M, 0, V>(d, s, e, rest)));
    out = V::Or(out, ChannelBits64<16, V>(KeptChannel64<M, 16, V>(d, s, e, rest)));
    return V::Or(out, ChannelBits64<32, V>(KeptChannel64<M, 32, V>(d, s, e, rest)));
}

// The keep-alpha rule row.
template <class M, class V>
int32_t KeepRow64(uint64_t* dst, const uint64_t* src, int32_t count, uint32_t opacity)
{
    typedef typename V::T T;
    int32_t i = 0;
    for (; i + V::kPixels64 <= count; i += V::kPixels64) {
        const T s = V::Load64(src + i);
        if (V::AllAlpha64Are(s, 0))
            continue;
        V::Store64(dst + i, KeepGroup64<M, V>(V::Load64(dst + i), s, opacity));
    }
    return i;
}

// Normal under the source-over rule: groups without source alpha stay,
// opaque sources at full opacity are copied, over opaque groups it is the
// keep-alpha mix.
template <class V>
int32_t OverNormalRow64(uint64_t* dst, const uint64_t* src, int32_t count, uint32_t opacity)
{
    if (opacity == 0)
        return count;
    const typename V::D o = V::DSet(opacity);
    int32_t i = 0;
    for (; i + V::kPixels64 <= count; i += V::kPixels64) {
        V::Prefetch(reinterpret_cast<const uint32_t*>(src + i + 128));
        const typename V::T s = V::Load64(src + i);
        if (V::AllAlpha64Are(s, 0))
            continue;
        if (opacity == 65535 && V::AllAlpha64Are(s, 65535)) {
            V::Store64(dst + i, s);
            continue;
        }
        const typename V::T d = V::Load64(dst + i);
        if (V::AllAlpha64Are(d, 65535)) {
            V::Store64(dst + i, KeepGroup64<TVecNormal, V>(d, s, opacity));
            continue;
        }
        V::Store64(dst + i, OverNormalGroup64<V>(d, s, o));
    }
    return i;
}

// The source-over weights of a group: e = Div65535(a) for a = o x source
// alpha, the result alpha ao = Div65535(da (65535 - e) + a), the weight of
// the mode colour c = Div65535(ao x da), the destination weight of the plain
// mean wd = Div65535(da (65535 - e)) and 1 / ao.
template <class V>
struct TOverWeights64 {
    typename V::D e, rest, ao, c, wd, inverse;
};

template <class V>
VASK_GROUP_STEP TOverWeights64<V> OverWeights64(typename V::T d, typename V::T s, typename V::D o)
{
    typedef typename V::D D;
    const D byFull = V::DSet(1.0 / 65535);
    const D da = Channel64<48, V>(d);
    const D a = V::DMul(Channel64<48, V>(s), o);
    TOverWeights64<V> w;
    w.e = FloorDivide<V>(a, byFull);
    w.rest = V::DSub(V::DSet(65535), w.e);
    const D kept = V::DMul(da, w.rest);
    w.ao = FloorDivide<V>(V::DAdd(kept, a), byFull);
    w.c = Div65535D<V>(V::DMul(w.ao, da));
    w.wd = FloorDivide<V>(kept, byFull);
    w.inverse = V::DDiv(V::DSet(1.0), w.ao);
    return w;
}

// Div65535(c x + (65535 - c) n) of the channel at bit kShift, x the
// keep-alpha colour and n = floor((d wd + s e) / ao) the plain mean.
template <class M, int kShift, class V>
VASK_GROUP_STEP typename V::T OverChannel64(typename V::T d, typename V::T s, const TOverWeights64<V>& w)
{
    typedef typename V::D D;
    const D x = KeptChannel64<M, kShift, V>(d, s, w.e, w.rest);
    const D n = V::DAdd(V::DMul(Channel64<kShift, V>(d), w.wd), V::DMul(Channel64<kShift, V>(s), w.e));
    const D mean = FloorDivide<V>(n, w.inverse);
    const D mixed = V::DAdd(V::DMul(w.c, x), V::DMul(V::DSub(V::DSet(65535), w.c), mean));
    return ChannelBits64<kShift, V>(Div65535D<V>(mixed));
}

// The source-over rule of a mode. Over a transparent destination c and wd
// are 0 and the mean is the source colour; over an opaque one with an
// opaque result c = 65535 keeps x. ao = 0 keeps the pixel.
template <class M, class V>
int32_t OverRow64(uint64_t* dst, const uint64_t* src, int32_t count, uint32_t opacity)
{
    typedef typename V::T T;
    if (opacity == 0)
        return count;
    const typename V::D o = V::DSet(opacity);
    int32_t i = 0;
    for (; i + V::kPixels64 <= count; i += V::kPixels64) {
        const T s = V::Load64(src + i);
        if (V::AllAlpha64Are(s, 0))
            continue;
        const T d = V::Load64(dst + i);
        if (V::AllAlpha64Are(d, 65535)) {
            V::Store64(dst + i, KeepGroup64<M, V>(d, s, opacity));
            continue;
        }
        const TOverWeights64<V> w = OverWeights64<V>(d, s, o);
        T out = ChannelBits64<48, V>(w.ao);
        out = V::Or(out, OverChannel64<M, 0, V>(d, s, w));
        out = V::Or(out, OverChannel64<M, 16, V>(d, s, w));
        out = V::Or(out, OverChannel64<M, 32, V>(d, s, w));
        V::Store64(dst + i, V::Select(V::IsZero64(w.ao), d, out));
    }
    return i;
}

// BlendDabOver64 over pixels that already hold the colour's colour channels
// (colourOnly, the colour with alpha 0), at a = colour alpha x alpha per
// lane: every case of the kernel keeps the channels and gives alpha
// Div65535(da x (65535 - e) + a) for e = Div65535(a).
template <class V>
VASK_GROUP_STEP typename V::T DabOverSameColour64(typename V::T d, typename V::T colourOnly, typename V::D a)
{
    typedef typename V::D D;
    const D byFull = V::DSet(1.0 / 65535);
    const D rest = V::DSub(V::DSet(65535), FloorDivide<V>(a, byFull));
    const D ao = FloorDivide<V>(V::DAdd(V::DMul(Channel64<48, V>(d), rest), a), byFull);
    return V::Or(colourOnly, ChannelBits64<48, V>(ao));
}

// BlendDabOver64 of one colour at one alpha: over opaque pixels the colour
// mixed in by e = Div65535(colour alpha x alpha), alpha kept; over
// transparent ones the colour with alpha e; elsewhere the normal kernel.
template <class V>
int32_t DabOverRow64(TPixel64* dst, int32_t count, uint64_t colour, uint32_t alpha)
{
    typedef typename V::T T;
    typedef typename V::D D;
    const T s = V::Set64(colour);
    const D o = V::DSet(alpha);
    const uint64_t e = Div65535(static_cast<uint32_t>(colour >> 48) * alpha);
    const T overClear = V::Set64((colour & 0x0000FFFFFFFFFFFFull) | e << 48);
    const D weight = V::DSet(static_cast<double>(e));
    const D rest = V::DSet(static_cast<double>(65535 - e));
    const D byFull = V::DSet(1.0 / 65535);
    const T channels = V::Set64(0x0000FFFFFFFFFFFFull);
    const T colourOnly = V::And(s, channels);
    const D a = V::DSet(static_cast<double>((colour >> 48) * alpha));
    int32_t i = 0;
    for (; i + V::kPixels64 <= count; i += V::kPixels64) {
        uint64_t* p = reinterpret_cast<uint64_t*>(dst + i);
        const T d = V::Load64(p);
        if (HasColourChannels<V>(d, s, channels)) {
            V::Store64(p, DabOverSameColour64<V>(d, colourOnly, a));
            continue;
        }
        const T mixed = LerpColourLanes64<V>(d, s, weight, rest, byFull);
        if (V::AllAlpha64Are(d, 65535)) {
            V::Store64(p, mixed);
            continue;
        }
        const T mean = OverNormalGroup64<V>(d, s, o);
        V::Store64(p, V::Select(V::Alpha64Is(d, 65535), mixed, V::Select(V::Alpha64Is(d, 0), overClear, mean)));
    }
    return i;
}

// BlendDabOver64 of one colour at an alpha per pixel (whole doubles); lanes
// whose alpha is kDabSkip64 stay.
template <class V>
int32_t DabOverAlphaRow64(TPixel64* dst, const double* alphas, int32_t count, uint64_t colour)
{
    typedef typename V::T T;
    typedef typename V::D D;
    const T s = V::Set64(colour);
    const T channels = V::Set64(0x0000FFFFFFFFFFFFull);
    const T colourOnly = V::And(s, channels);
    const D colourAlpha = V::DSet(static_cast<double>(colour >> 48));
    const D skipValue = V::DSet(kDabSkip64);
    const D full = V::DSet(65535);
    const D byFull = V::DSet(1.0 / 65535);
    const int allSkipped = (1 << V::kPixels64) - 1;
    int32_t i = 0;
    for (; i + V::kPixels64 <= count; i += V::kPixels64) {
        const D o = V::DLoad(alphas + i);
        const D skip = V::DEqual(o, skipValue);
        if (V::DMaskBits(skip) == allSkipped)
            continue;
        uint64_t* p = reinterpret_cast<uint64_t*>(dst + i);
        const T d = V::Load64(p);
        if (HasColourChannels<V>(V::Select(V::AsInteger(skip), s, d), s, channels)) {
            V::Store64(p, V::Select(V::AsInteger(skip), d, DabOverSameColour64<V>(d, colourOnly, V::DMul(colourAlpha, o))));
            continue;
        }
        const D e = FloorDivide<V>(V::DMul(colourAlpha, o), byFull);
        const T mixed = LerpColourLanes64<V>(d, s, e, V::DSub(full, e), byFull);
        T painted;
        if (V::AllAlpha64Are(d, 65535)) {
            painted = mixed;
        } else {
            const T overClear = V::Or(colourOnly, ChannelBits64<48, V>(e));
            const T mean = OverNormalGroup64<V>(d, s, o);
            painted = V::Select(V::Alpha64Is(d, 65535), mixed, V::Select(V::Alpha64Is(d, 0), overClear, mean));
        }
        V::Store64(p, V::Select(V::AsInteger(skip), d, painted));
    }
    return i;
}

// The normal painter of 16-bit coverage rows over opaque pixels (see
// TVectorCoverRow64): w = Div65535(o x s) (which is o at s = 65535), e =
// Div65535(colour alpha x w), each channel Div65535(c x e + d x (65535 - e)),
// which leaves pixels of coverage 0 as they are.
template <class V>
int32_t CoverOverOpaqueRow64(TPixel64* dst, const TPixel16* cover, int32_t count, uint64_t colour, uint32_t opacity)
{
    typedef typename V::T T;
    typedef typename V::D D;
    const T c = V::Set64(colour);
    const D o = V::DSet(opacity);
    const D colourAlpha = V::DSet(static_cast<double>(colour >> 48));
    const D full = V::DSet(65535);
    const D byFull = V::DSet(1.0 / 65535);
    int32_t i = 0;
    for (; i + V::kPixels64 <= count; i += V::kPixels64) {
        uint64_t* p = reinterpret_cast<uint64_t*>(dst + i);
        const T d = V::Load64(p);
        if (!V::AllAlpha64Are(d, 65535))
            break;
        const T s = V::Cover64(reinterpret_cast<const uint16_t*>(cover + i));
        if (V::AllZero(s))
            continue;
        const D sd = Channel64<0, V>(s);
        const D w = FloorDivide<V>(V::DMul(sd, o), byFull);
        const D e = FloorDivide<V>(V::DMul(colourAlpha, w), byFull);
        T mixed = LerpColourLanes64<V>(d, c, e, V::DSub(full, e), byFull);
        if (opacity == 65535)
            mixed = V::Select(V::IsZero64(V::DSub(sd, full)), c, mixed);
        V::Store64(p, mixed);
    }
    return i;
}

// The separable modes with rows at both widths, by kernel index (the
// mode's place in the op table).
#define VASK_SEPARABLE_VECTOR_MODES(X) \
    X(1, TVecAdd)                      \
    X(3, TVecSub)                      \
    X(4, TVecMul)                      \
    X(6, TVecOverlay)                  \
    X(7, TVecScreen)                   \
    X(8, TVecLight)                    \
    X(9, TVecDark)                     \
    X(10, TVecDiff)                    \
    X(11, TVecExclusion)               \
    X(14, TVecAdd)                     \
    X(15, TVecLBurn)                   \
    X(22, TVecHardMix)

// The 64-bit rows by kernel index, null where a mode has none.
template <class V>
TVectorRow64 VectorRow64(int32_t index, bool keepAlpha)
{
    switch (index) {
    case 0: return keepAlpha ? KeepRow64<TVecNormal, V> : OverNormalRow64<V>;
#define VASK_VECTOR_MODE64(Index, Mode) \
    case Index: return keepAlpha ? KeepRow64<Mode, V> : OverRow64<Mode, V>;
    VASK_SEPARABLE_VECTOR_MODES(VASK_VECTOR_MODE64)
    VASK_VECTOR_MODE64(2, TVecAdd2)
    VASK_VECTOR_MODE64(5, TVecDiv)
    VASK_VECTOR_MODE64(12, TVecDodge)
    VASK_VECTOR_MODE64(13, TVecBurn)
    VASK_VECTOR_MODE64(16, TVecSoftLight)
    VASK_VECTOR_MODE64(17, TVecHardLight)
#undef VASK_VECTOR_MODE64
    default: return nullptr;
    }
}

// The vector rows of both rules by kernel index (0 normal .. 23 inverse);
// null where a mode has none.
template <class V>
TVectorRow32 VectorRow32(int32_t index, bool keepAlpha)
{
    switch (index) {
    case 0: return keepAlpha ? KeepRow<TVecNormal, V> : OverNormalRow<V>;
#define VASK_VECTOR_MODE(Index, Mode) \
    case Index: return keepAlpha ? KeepRow<Mode, V> : OverRow<Mode, V>;
    VASK_SEPARABLE_VECTOR_MODES(VASK_VECTOR_MODE)
    VASK_VECTOR_MODE(17, TVecHardLight)
    VASK_VECTOR_MODE(18, TVecHue)
    VASK_VECTOR_MODE(19, TVecSaturation)
    VASK_VECTOR_MODE(20, TVecColor)
    VASK_VECTOR_MODE(21, TVecLuminosity)
#undef VASK_VECTOR_MODE
    default: return nullptr;
    }
}

#undef VASK_SEPARABLE_VECTOR_MODES
#undef VASK_GROUP_STEP

} // namespace

} // namespace vask
