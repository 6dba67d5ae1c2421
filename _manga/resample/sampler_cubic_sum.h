// The rounded weighted sum of the cubic kernels: trunc(k0 q0 + k1 q1 +
// k2 q2 + k3 q3 + 0.45f) with the weights in extended precision, for
// summands 0 <= q < 2^32 and weights of the cubic kernel (absolute sum at
// most 1 + 4 / 9). Used by the bicubic sources only.
#pragma once

#include <cmath>
#include <cstdint>

namespace vask {

// Weights of p0 .. p3, exact and rounded to double.
struct TCubicWeights {
    long double m_k[4];
    double m_fast[4];
};

// The rounding bias: the single-precision 0.45 (0.449999988...).
constexpr long double kCubicRoundBias = 0.45f;

// sum |k q| + 0.45 stays below 1.45 x 2^32 < 2^32.6. Six roundings of the
// double sum (weight, product, four additions) then err by less than
// 6.01 x 2^-53 x 2^32.6 < 2^-17.7 and the five of the long-double sum by
// less than 2^-29: a double sum at least 2^-16 away from every integer
// truncates to the same integer.
constexpr double kCubicFastMargin = 1.0 / 65536;

inline int64_t CubicWeightedSumExtended(const TCubicWeights& k, const int64_t q[4])
{
    const long double s = k.m_k[0] * q[0] + k.m_k[1] * q[1] + k.m_k[2] * q[2] + k.m_k[3] * q[3] + kCubicRoundBias;
    return static_cast<int64_t>(s);
}

// The same, summed in double unless that sum lies within kCubicFastMargin
// of an integer.
inline int64_t CubicWeightedSum(const TCubicWeights& k, const int64_t q[4])
{
    const double s = k.m_fast[0] * static_cast<double>(q[0]) + k.m_fast[1] * static_cast<double>(q[1]) +
                     k.m_fast[2] * static_cast<double>(q[2]) + k.m_fast[3] * static_cast<double>(q[3]) +
                     static_cast<double>(0.45f);
    const int64_t v = static_cast<int64_t>(s);
    const double fraction = std::fabs(s - static_cast<double>(v));
    if (fraction < kCubicFastMargin || fraction > 1 - kCubicFastMargin)
        return CubicWeightedSumExtended(k, q);
    return v;
}

} // namespace vask
