// The dab grey rows over a vector traits record V (see dab_vector.h);
// included only by the dab_vector_*.cpp files, each with its own V.
#pragma once

#include <cstdint>

namespace vask {

// Div255(v x a + d x (255 - a)) of 16-bit lanes; all terms stay below 2^16,
// so the lanes hold them exactly. (A plain function, not a lambda: the
// instruction set of the including file applies to functions only.)
template <class V>
inline typename V::T DabLerp16(typename V::T d, typename V::T a, typename V::T v)
{
    typedef typename V::T T;
    const T t = V::Add(V::Add(V::Mul(v, a), V::Mul(d, V::Sub(V::Set16(255), a))), V::Set16(1));
    return V::ShiftRight8(V::Add(t, V::ShiftRight8(t)));
}

template <class V>
int32_t DabLerpRow8(uint8_t* dst, const uint8_t* alphas, int32_t count, uint32_t value)
{
    typedef typename V::T T;
    const T v = V::Set16(static_cast<int16_t>(value));
    int32_t i = 0;
    for (; i + V::kBytes <= count; i += V::kBytes) {
        const T a = V::Load(alphas + i);
        if (V::IsAllZero(a))
            continue;
        const T d = V::Load(dst + i);
        V::Store(dst + i, V::Pack(DabLerp16<V>(V::Lo(d), V::Lo(a), v), DabLerp16<V>(V::Hi(d), V::Hi(a), v)));
    }
    return i;
}

template <class V>
int32_t DabMaxRow8(uint8_t* dst, const uint8_t* alphas, int32_t count, uint32_t)
{
    int32_t i = 0;
    for (; i + V::kBytes <= count; i += V::kBytes)
        V::Store(dst + i, V::Max8(V::Load(dst + i), V::Load(alphas + i)));
    return i;
}

} // namespace vask
