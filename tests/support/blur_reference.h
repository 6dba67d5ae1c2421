#pragma once
// A plain reference of the Gaussian blurs on one channel of values: the
// exact truncated-kernel convolution and the box average, both dropping
// taps outside the work rectangle and truncating each pass. It matches the
// blurs wherever no line is all zero (such lines are skipped by them).
#include "_manga/core/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace blur_reference {

struct TPlane {
    int32_t w = 0;
    int32_t h = 0;
    std::vector<int64_t> v;

    TPlane(int32_t w_, int32_t h_) : w(w_), h(h_), v(static_cast<size_t>(w_) * h_, 0) {}
    int64_t& At(int32_t x, int32_t y) { return v[static_cast<size_t>(y) * w + x]; }
};

inline std::vector<int64_t> Kernel(double sigma)
{
    const int32_t radius = static_cast<int32_t>(3.0 * sigma);
    std::vector<int64_t> w;
    for (int32_t i = 0; i <= radius; ++i)
        w.push_back(static_cast<int64_t>(std::exp(-static_cast<double>(i * i) / (2.0 * sigma * sigma)) * 64.0));
    return w;
}

// Runs fn(line) over one row (vertical false) or column of the clipped rect.
template <class TFn>
void ForLines(TPlane& p, const vask::TRect& rect, bool vertical, TFn fn)
{
    const int32_t x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, p.w);
    const int32_t y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, p.h);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int32_t lines0 = vertical ? x0 : y0, lines1 = vertical ? x1 : y1;
    const int32_t start = vertical ? y0 : x0, end = vertical ? y1 : x1;
    for (int32_t l = lines0; l < lines1; ++l) {
        std::vector<int64_t> in;
        for (int32_t i = start; i < end; ++i)
            in.push_back(vertical ? p.At(l, i) : p.At(i, l));
        const std::vector<int64_t> out = fn(in);
        for (int32_t i = start; i < end; ++i)
            (vertical ? p.At(l, i) : p.At(i, l)) = out[static_cast<size_t>(i - start)];
    }
}

inline void ExactPass(TPlane& p, const vask::TRect& rect, bool vertical, double sigma)
{
    const std::vector<int64_t> w = Kernel(sigma);
    const int32_t radius = static_cast<int32_t>(w.size()) - 1;
    ForLines(p, rect, vertical, [&](const std::vector<int64_t>& in) {
        const int32_t n = static_cast<int32_t>(in.size());
        std::vector<int64_t> out(in.size());
        for (int32_t i = 0; i < n; ++i) {
            int64_t s = 0, weight = 0;
            for (int32_t k = -radius; k <= radius; ++k) {
                if (i + k >= 0 && i + k < n) {
                    s += w[static_cast<size_t>(std::abs(k))] * in[static_cast<size_t>(i + k)];
                    weight += w[static_cast<size_t>(std::abs(k))];
                }
            }
            out[static_cast<size_t>(i)] = s / weight;
        }
        return out;
    });
}

inline void BoxPass(TPlane& p, const vask::TRect& rect, bool vertical, int32_t r)
{
    ForLines(p, rect, vertical, [&](const std::vector<int64_t>& in) {
        const int32_t n = static_cast<int32_t>(in.size());
        std::vector<int64_t> out(in.size());
        for (int32_t i = 0; i < n; ++i) {
            int64_t s = 0, count = 0;
            for (int32_t j = std::max(i - r, 0); j <= std::min(i + r, n - 1); ++j, ++count)
                s += in[static_cast<size_t>(j)];
            out[static_cast<size_t>(i)] = s / count;
        }
        return out;
    });
}

inline void Exact(TPlane& p, const vask::TRect& rect, double sigma)
{
    ExactPass(p, rect, false, sigma);
    ExactPass(p, rect, true, sigma);
}

// Colour order: three rounds along rows, then three along columns.
inline void BoxColour(TPlane& p, const vask::TRect& rect, int32_t r)
{
    for (bool vertical : {false, true}) {
        for (int round = 0; round < 3; ++round)
            BoxPass(p, rect, vertical, r);
    }
}

// Grey order: rows, columns, three times.
inline void BoxGrey(TPlane& p, const vask::TRect& rect, int32_t r)
{
    for (int round = 0; round < 3; ++round) {
        BoxPass(p, rect, false, r);
        BoxPass(p, rect, true, r);
    }
}

} // namespace blur_reference
