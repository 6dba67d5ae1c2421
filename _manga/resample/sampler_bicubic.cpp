// Cubic convolution kernels and the bicubic samplers.
//
// Weights are evaluated in extended precision (long double) and sums are
// rounded by adding 0.45f and truncating toward zero. The samplers take
// their weights from tables built once per fraction byte with the very
// same expressions, so a table entry equals the direct evaluation; the
// kernels use the table too whenever t is one of those fractions.
//
// The sums run in double precision wherever that gives the same integer
// (sampler_cubic_sum.h).
#include "_manga/resample/sampler.h"

#include "_manga/resample/sampler_cubic_sum.h"
#include "_manga/resample/sampler_cubic_vector.h"
#include "_manga/resample/sampler_read.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Cubic convolution kernel with a = -0.75.
long double CubicWeight(long double s)
{
    const long double d = std::fabs(s);
    if (d <= 1)
        return 1.25L * d * d * d - 2.25L * d * d + 1;
    if (d <= 2)
        return -0.75L * d * d * d + 3.75L * d * d - 6 * d + 3;
    return 0;
}

// Weights of p0 .. p3 at position t between p1 and p2.
TCubicWeights GetCubicWeights(long double t)
{
    TCubicWeights w{{CubicWeight(t + 1), CubicWeight(t), CubicWeight(1 - t), CubicWeight(2 - t)}, {}};
    for (int i = 0; i < 4; ++i)
        w.m_fast[i] = static_cast<double>(w.m_k[i]);
    return w;
}

// Fraction byte f at t = f / 255 in single precision (the 16 to 64-bit and
// flat 32-bit samplers and the kernels) or at full precision (the flat 8-bit
// sampler).
struct TCubicTables {
    float m_singleT[256];
    TCubicWeights m_single[256];
    TCubicWeights m_full[256];

    TCubicTables()
    {
        for (int f = 0; f < 256; ++f) {
            m_singleT[f] = static_cast<float>(f) / 255.0f;
            m_single[f] = GetCubicWeights(m_singleT[f]);
            m_full[f] = GetCubicWeights(static_cast<long double>(f) / 255);
        }
    }
};

const TCubicTables& GetCubicTables()
{
    static const TCubicTables tables;
    return tables;
}

// The weights at t: from the table when t is a single-precision f / 255,
// else evaluated into scratch.
const TCubicWeights& WeightsAt(float t, TCubicWeights& scratch)
{
    const TCubicTables& tables = GetCubicTables();
    if (t >= 0.0f && t <= 1.0f) {
        const int f = static_cast<int>(t * 255.0f + 0.5f);
        if (tables.m_singleT[f] == t)
            return tables.m_single[f];
    }
    scratch = GetCubicWeights(t);
    return scratch;
}

int64_t ClampToInputs(int64_t v, const int64_t q[4])
{
    const int64_t lo = std::min(std::min(q[0], q[1]), std::min(q[2], q[3]));
    const int64_t hi = std::max(std::max(q[0], q[1]), std::max(q[2], q[3]));
    return std::min(std::max(v, lo), hi);
}

// One channel: the rounded weighted sum kept within its four inputs.
int64_t CubicChannel(const TCubicWeights& k, int64_t p0, int64_t p1, int64_t p2, int64_t p3)
{
    const int64_t q[4] = {p0, p1, p2, p3};
    if (p0 == p1 && p0 == p2 && p0 == p3)
        return p0;
    return ClampToInputs(CubicWeightedSum(k, q), q);
}

// Colour channels of four samples weighted by their alphas a; opaque sets
// skip the weighting. Each result is clamped to its channel's range.
struct TCubicColour {
    int64_t m_channel[3];
    int64_t m_alpha;
};

TCubicColour CubicColour(const TCubicWeights& k, const int64_t c[3][4], const int64_t a[4], int64_t opaqueSum,
                         int64_t opaque)
{
    TCubicColour out;
    if (a[0] + a[1] + a[2] + a[3] == opaqueSum) {
        for (int ch = 0; ch < 3; ++ch)
            out.m_channel[ch] = ClampToInputs(CubicWeightedSum(k, c[ch]), c[ch]);
        out.m_alpha = opaque;
        return out;
    }
    const int64_t alpha = CubicWeightedSum(k, a);
    for (int ch = 0; ch < 3; ++ch) {
        const int64_t weighted[4] = {a[0] * c[ch][0], a[1] * c[ch][1], a[2] * c[ch][2], a[3] * c[ch][3]};
        int64_t v = CubicWeightedSum(k, weighted);
        if (alpha != 0)
            v /= alpha;
        out.m_channel[ch] = ClampToInputs(v, c[ch]);
    }
    out.m_alpha = ClampToInputs(alpha, a);
    return out;
}

uint8_t Cubic8(const TCubicWeights& k, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3)
{
    return static_cast<uint8_t>(CubicChannel(k, p0, p1, p2, p3));
}

uint16_t Cubic16(const TCubicWeights& k, uint16_t p0, uint16_t p1, uint16_t p2, uint16_t p3)
{
    return static_cast<uint16_t>(CubicChannel(k, p0, p1, p2, p3));
}

TPixel32 Cubic32(const TCubicWeights& k, TPixel32 p0, TPixel32 p1, TPixel32 p2, TPixel32 p3)
{
    if (p0.m_v == p1.m_v && p0.m_v == p2.m_v && p0.m_v == p3.m_v)
        return p0;
    const uint32_t p[4] = {p0.m_v, p1.m_v, p2.m_v, p3.m_v};
    int64_t c[3][4];
    int64_t a[4];
    for (int i = 0; i < 4; ++i) {
        c[0][i] = p[i] & 255;
        c[1][i] = (p[i] >> 8) & 255;
        c[2][i] = (p[i] >> 16) & 255;
        a[i] = p[i] >> 24;
    }
    const TCubicColour r = CubicColour(k, c, a, 4 * 255, 255);
    return TPixel32{
        static_cast<uint32_t>((r.m_alpha << 24) | (r.m_channel[2] << 16) | (r.m_channel[1] << 8) | r.m_channel[0])};
}

TPixel64 Cubic64(const TCubicWeights& k, TPixel64 p0, TPixel64 p1, TPixel64 p2, TPixel64 p3)
{
    const TPixel64 p[4] = {p0, p1, p2, p3};
    int64_t c[3][4];
    int64_t a[4];
    for (int i = 0; i < 4; ++i) {
        c[0][i] = p[i].m_b;
        c[1][i] = p[i].m_g;
        c[2][i] = p[i].m_r;
        a[i] = p[i].m_a;
    }
    bool equal = true;
    for (int i = 1; i < 4; ++i)
        equal = equal && c[0][i] == c[0][0] && c[1][i] == c[1][0] && c[2][i] == c[2][0] && a[i] == a[0];
    if (equal)
        return p0;
    const TCubicColour r = CubicColour(k, c, a, 4 * 65535, 65535);
    return TPixel64{static_cast<uint16_t>(r.m_channel[0]), static_cast<uint16_t>(r.m_channel[1]),
                    static_cast<uint16_t>(r.m_channel[2]), static_cast<uint16_t>(r.m_alpha)};
}

TPixel8 CubicRow(const TCubicWeights& k, const TPixel8 p[4])
{
    return TPixel8{Cubic8(k, p[0].m_v, p[1].m_v, p[2].m_v, p[3].m_v)};
}

TPixel16 CubicRow(const TCubicWeights& k, const TPixel16 p[4])
{
    return TPixel16{Cubic16(k, p[0].m_v, p[1].m_v, p[2].m_v, p[3].m_v)};
}

TPixel32 CubicRow(const TCubicWeights& k, const TPixel32 p[4])
{
    return Cubic32(k, p[0], p[1], p[2], p[3]);
}

TPixel64 CubicRow(const TCubicWeights& k, const TPixel64 p[4])
{
    return Cubic64(k, p[0], p[1], p[2], p[3]);
}

// Every source but the flat 8-bit image takes t in single precision.
template <class TSource>
const TCubicWeights* CubicTable(const TSource&)
{
    return GetCubicTables().m_single;
}

const TCubicWeights* CubicTable(const CImage8&)
{
    return GetCubicTables().m_full;
}

// The vector window of the running processor; null without one.
TCubicOpaqueWindow VectorWindow()
{
    static const TCubicOpaqueWindow s_window =
        GetCubicOpaqueWindowAvx2() != nullptr ? GetCubicOpaqueWindowAvx2() : GetCubicOpaqueWindowSse2();
    return s_window;
}

// The window's sample through the vector form where its 4 x 4 pixels lie in
// one addressable block (columns ix - 1 .. ix + 2, rows iy - 1 .. iy + 2);
// false where that does not apply or does not decide the sample.
template <class TSource>
bool SampleVectorWindow(const TSource&, int32_t, int32_t, const TCubicWeights&, const TCubicWeights&,
                        typename TSource::TPixel*)
{
    return false;
}

bool SampleVectorWindow(const CImage32& src, int32_t ix, int32_t iy, const TCubicWeights& kx, const TCubicWeights& ky,
                        TPixel32* out)
{
    const TCubicOpaqueWindow window = VectorWindow();
    if (window == nullptr || ix < 1 || iy < 1 || ix + 2 >= src.m_width || iy + 2 >= src.m_height ||
        !src.HasDirectPixels() || src.m_pixels == nullptr)
        return false;
    const TPixel32* rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] = reinterpret_cast<const TPixel32*>(src.m_pixels + static_cast<ptrdiff_t>(iy - 1 + r) * src.m_stride) +
                  (ix - 1);
    return window(rows, kx, ky, out);
}

bool SampleVectorWindow(const CImageTile32& src, int32_t ix, int32_t iy, const TCubicWeights& kx,
                        const TCubicWeights& ky, TPixel32* out)
{
    typedef CImageTile32 T;
    const TCubicOpaqueWindow window = VectorWindow();
    const int32_t cx = ix & T::kTileMask;
    const int32_t cy = iy & T::kTileMask;
    if (window == nullptr || ix < 1 || iy < 1 || ix + 2 >= src.m_width || iy + 2 >= src.m_height || cx < 1 ||
        cy < 1 || cx + 2 > T::kTileMask || cy + 2 > T::kTileMask)
        return false;
    const CImage32* tile = src.m_tiles[(ix >> T::kTileShift) + (iy >> T::kTileShift) * src.m_tilesX];
    if (tile == nullptr)
        return false;
    const TPixel32* rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] = reinterpret_cast<const TPixel32*>(tile->m_pixels + static_cast<ptrdiff_t>(cy - 1 + r) * tile->m_stride) +
                  (cx - 1);
    return window(rows, kx, ky, out);
}

} // namespace

uint8_t CubicInterpolate8(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, float t)
{
    if (p0 == p1 && p0 == p2 && p0 == p3)
        return p0;
    TCubicWeights scratch;
    return Cubic8(WeightsAt(t, scratch), p0, p1, p2, p3);
}

uint16_t CubicInterpolate16(uint16_t p0, uint16_t p1, uint16_t p2, uint16_t p3, float t)
{
    if (p0 == p1 && p0 == p2 && p0 == p3)
        return p0;
    TCubicWeights scratch;
    return Cubic16(WeightsAt(t, scratch), p0, p1, p2, p3);
}

TPixel32 CubicInterpolate32(TPixel32 p0, TPixel32 p1, TPixel32 p2, TPixel32 p3, float t)
{
    if (p0.m_v == p1.m_v && p0.m_v == p2.m_v && p0.m_v == p3.m_v)
        return p0;
    TCubicWeights scratch;
    return Cubic32(WeightsAt(t, scratch), p0, p1, p2, p3);
}

TPixel64 CubicInterpolate64(TPixel64 p0, TPixel64 p1, TPixel64 p2, TPixel64 p3, float t)
{
    TCubicWeights scratch;
    return Cubic64(WeightsAt(t, scratch), p0, p1, p2, p3);
}

template <class TSource>
bool SampleBicubic(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out, bool wrap)
{
    typedef typename TSource::TPixel TPixel;
    const int32_t ix = x >> 16;
    const int32_t iy = y >> 16;
    // A window wholly outside reads 0 everywhere, which every kernel keeps.
    if (!wrap && (ix < -2 || iy < -2 || ix - 1 >= src.m_width || iy - 1 >= src.m_height)) {
        *out = TPaintTraits<TPixel>::Zero();
        return true;
    }
    int32_t columns[4];
    int32_t rows[4];
    for (int i = 0; i < 4; ++i) {
        columns[i] = wrap ? WrapOnePeriod(ix - 1 + i, src.m_width) : ix - 1 + i;
        rows[i] = wrap ? WrapOnePeriod(iy - 1 + i, src.m_height) : iy - 1 + i;
    }
    const TCubicWeights* table = CubicTable(src);
    const TCubicWeights& kx = table[(x >> 8) & 255];
    const TCubicWeights& ky = table[(y >> 8) & 255];
    if (!wrap && SampleVectorWindow(src, ix, iy, kx, ky, out))
        return true;
    TPixel column[4];
    for (int r = 0; r < 4; ++r) {
        TPixel taps[4];
        for (int c = 0; c < 4; ++c)
            taps[c] = ReadSourcePixel(src, columns[c], rows[r]);
        column[r] = CubicRow(kx, taps);
    }
    *out = CubicRow(ky, column);
    return true;
}

template bool SampleBicubic<CImageTile8>(const CImageTile8&, int32_t, int32_t, TPixel8*, bool);
template bool SampleBicubic<CImageTile16>(const CImageTile16&, int32_t, int32_t, TPixel16*, bool);
template bool SampleBicubic<CImageTile32>(const CImageTile32&, int32_t, int32_t, TPixel32*, bool);
template bool SampleBicubic<CImageTile64>(const CImageTile64&, int32_t, int32_t, TPixel64*, bool);
template bool SampleBicubic<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*, bool);
template bool SampleBicubic<CImage32>(const CImage32&, int32_t, int32_t, TPixel32*, bool);

} // namespace vask
