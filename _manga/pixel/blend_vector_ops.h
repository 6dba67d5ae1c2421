// The vector blend rows written once over a set of lane operations V (SSE2 or
// AVX2, see blend_vector_sse2.cpp and blend_vector_avx2.cpp): channels travel
// as 16-bit lanes, four lanes a pixel. Every mix follows the scalar kernel of
// blend_kernels.h to the unit. Internal to the blend_vector_*.cpp files,
// which include it after the instruction set is chosen; its templates live in
// an anonymous namespace, so each file compiles its own for its own V.
//
// V provides: T, kPixels, Load, Store, Set16, Set32, Lo, Hi, Pack, Add, Sub,
// Mul, MulHigh, ShiftRight, Min, Max, SubSat, Greater, And, Or, Select,
// AlphaLanes, AlphaIs and AllLanes.
#pragma once

#include "_manga/pixel/blend_vector.h"

#include <cstdint>

namespace vask {

namespace {

// Div255 of lanes of at most 65025: (x x 0x8081) >> 23 is floor(x / 255).
template <class V>
typename V::T Div255V(typename V::T x)
{
    return V::ShiftRight(V::MulHigh(x, V::Set16(0x8081)), 7);
}

// Div255(d x (255 - e) + m x e) per lane.
template <class V>
typename V::T MixV(typename V::T d, typename V::T m, typename V::T e)
{
    return Div255V<V>(V::Add(V::Mul(d, V::Sub(V::Set16(255), e)), V::Mul(m, e)));
}

// ---- the mode functions B(d, s) on lanes of 0..255 ----

struct TVecNormal {
    template <class V>
    static typename V::T Mix(typename V::T, typename V::T s) { return s; }
};

struct TVecMul {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return Div255V<V>(V::Mul(d, s)); }
};

struct TVecAdd {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Min(V::Add(d, s), V::Set16(255)); }
};

struct TVecSub {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::SubSat(d, s); }
};

struct TVecScreen {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T full = V::Set16(255);
        return V::Sub(full, Div255V<V>(V::Mul(V::Sub(full, s), V::Sub(full, d))));
    }
};

struct TVecLight {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Max(d, s); }
};

struct TVecDark {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Min(d, s); }
};

struct TVecDiff {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::Or(V::SubSat(d, s), V::SubSat(s, d)); }
};

// d + s - Div255(2 d s). With x = d s and y = 2 x + 1, Div255 is
// (y + (y >> 8)) >> 8 = h + ((l + h) >> 8) for h = y >> 8 = x >> 7 and
// l = y & 255, which keeps every step within 16 bits.
struct TVecExclusion {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T x = V::Mul(d, s);
        const typename V::T h = V::ShiftRight(x, 7);
        const typename V::T l = V::Or(V::Add(V::And(x, V::Set16(127)), V::And(x, V::Set16(127))), V::Set16(1));
        return V::Sub(V::Add(d, s), V::Add(h, V::ShiftRight(V::Add(l, h), 8)));
    }
};

// d >= 128: 255 - Div255((511 - 2 d)(255 - s)); else Div255(2 d s).
struct TVecOverlay {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T full = V::Set16(255);
        const typename V::T twiceD = V::Add(d, d);
        const typename V::T high = V::Sub(full, Div255V<V>(V::Mul(V::Sub(V::Set16(511), twiceD), V::Sub(full, s))));
        return V::Select(V::Greater(d, V::Set16(127)), high, Div255V<V>(V::Mul(twiceD, s)));
    }
};

// s >= 128: 255 - Div255((510 - 2 d)(255 - s)); else Div255(2 s d).
struct TVecHardLight {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        const typename V::T full = V::Set16(255);
        const typename V::T high = V::Sub(full, Div255V<V>(V::Mul(V::Sub(V::Set16(510), V::Add(d, d)), V::Sub(full, s))));
        return V::Select(V::Greater(s, V::Set16(127)), high, Div255V<V>(V::Mul(V::Add(s, s), d)));
    }
};

struct TVecLBurn {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s) { return V::SubSat(V::Add(d, s), V::Set16(255)); }
};

struct TVecHardMix {
    template <class V>
    static typename V::T Mix(typename V::T d, typename V::T s)
    {
        return V::And(V::Greater(V::Add(d, s), V::Set16(254)), V::Set16(255));
    }
};

// ---- rows ----

// Half a group (V::kPixels / 2 pixels as 16-bit lanes): the mode result mixed
// with d by the weight e = Div255(o x source alpha), which is also returned.
template <class M, class V>
typename V::T KeepHalf(typename V::T d, typename V::T s, typename V::T o, typename V::T& e)
{
    e = Div255V<V>(V::Mul(V::AlphaLanes(s), o));
    return MixV<V>(d, M::template Mix<V>(d, s), e);
}

// One group of the keep-alpha rule: colour mixed, the alpha of d kept. Also
// gives the weights e of the pixels in every byte.
template <class M, class V>
typename V::T KeepGroup(typename V::T d, typename V::T s, typename V::T o, typename V::T& weights)
{
    typename V::T eLo, eHi;
    const typename V::T xLo = KeepHalf<M, V>(V::Lo(d), V::Lo(s), o, eLo);
    const typename V::T xHi = KeepHalf<M, V>(V::Hi(d), V::Hi(s), o, eHi);
    weights = V::Pack(eLo, eHi);
    return V::Select(V::Set32(0xFF000000u), d, V::Pack(xLo, xHi));
}

template <class M, class V>
int32_t KeepRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity, TBlendRowFunc32)
{
    const typename V::T o = V::Set16(static_cast<int16_t>(opacity));
    int32_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        typename V::T weights;
        V::Store(dst + i, KeepGroup<M, V>(V::Load(dst + i), V::Load(src + i), o, weights));
    }
    return i;
}

// The source-over rule on groups whose destinations are each opaque or
// transparent: over an opaque pixel it is the keep-alpha result with alpha
// 255, over a transparent one the source colour with alpha e, unless the
// source weight o x source alpha is 0. Other groups go to the scalar row.
template <class M, class V>
int32_t OverRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t opacity, TBlendRowFunc32 scalar)
{
    const typename V::T o = V::Set16(static_cast<int16_t>(opacity));
    const typename V::T alpha = V::Set32(0xFF000000u);
    int32_t i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        const typename V::T d = V::Load(dst + i);
        const typename V::T dOpaque = V::AlphaIs(d, 255);
        if (!V::AllLanes(V::Or(dOpaque, V::AlphaIs(d, 0)))) {
            scalar(dst + i, src + i, V::kPixels, opacity);
            continue;
        }
        const typename V::T s = V::Load(src + i);
        typename V::T weights;
        const typename V::T overOpaque = V::Or(KeepGroup<M, V>(d, s, o, weights), alpha);
        const typename V::T overClear = V::Select(alpha, weights, s);
        const typename V::T unchanged = opacity == 0 ? V::Set32(0xFFFFFFFFu) : V::AlphaIs(s, 0);
        const typename V::T overTransparent = V::Select(unchanged, d, overClear);
        V::Store(dst + i, V::Select(dOpaque, overOpaque, overTransparent));
    }
    return i;
}

// The vector rows of both rules by kernel index (0 normal .. 23 inverse);
// null where a mode has none. Normal has only the keep-alpha row: its
// source-over kernel is a weighted mean, not the mode mix.
template <class V>
TVectorRow32 VectorRow32(int32_t index, bool keepAlpha)
{
    switch (index) {
    case 0: return keepAlpha ? KeepRow<TVecNormal, V> : nullptr;
#define VASK_VECTOR_MODE(Index, Mode) \
    case Index: return keepAlpha ? KeepRow<Mode, V> : OverRow<Mode, V>;
    VASK_VECTOR_MODE(1, TVecAdd)
    VASK_VECTOR_MODE(3, TVecSub)
    VASK_VECTOR_MODE(4, TVecMul)
    VASK_VECTOR_MODE(6, TVecOverlay)
    VASK_VECTOR_MODE(7, TVecScreen)
    VASK_VECTOR_MODE(8, TVecLight)
    VASK_VECTOR_MODE(9, TVecDark)
    VASK_VECTOR_MODE(10, TVecDiff)
    VASK_VECTOR_MODE(11, TVecExclusion)
    VASK_VECTOR_MODE(14, TVecAdd)
    VASK_VECTOR_MODE(15, TVecLBurn)
    VASK_VECTOR_MODE(17, TVecHardLight)
    VASK_VECTOR_MODE(22, TVecHardMix)
#undef VASK_VECTOR_MODE
    default: return nullptr;
    }
}

} // namespace

} // namespace vask
