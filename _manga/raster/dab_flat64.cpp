#include "_manga/raster/dab_flat64.h"

#include "_manga/pixel/gamma.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/dab_vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include "_manga/pixel/span_32_simd.h"
#include "_manga/raster/dab_lanes_sse2.h"
#endif

namespace vask {

namespace {

constexpr uint32_t kFull = 65535;

// The colour operations inline into the row loops, so that a pixel stays in
// registers from its load to its store.
#define VASK_PIXEL64_STEP inline __attribute__((always_inline))

// Displacement vectors are 16.16 fixed point pixels.
constexpr int64_t kFixedOne = 65536;

// Twist rotates the offset from the centre by half a radian.
constexpr double kTwistSin = 0.479425538604203;
constexpr double kTwistCos = 0.8775825618903728;

VASK_PIXEL64_STEP uint32_t Lerp16(uint32_t d, uint32_t s, uint32_t w)
{
    return Div65535(s * w + d * (kFull - w));
}

// ---- over blending ----

// One source-over step: the source alpha sA (colour alpha times dab alpha),
// the destination weight and the result alpha, all rounded in 16 bits.
struct TOverWeights {
    uint64_t m_source;
    uint64_t m_destination;
    uint64_t m_total;
};

VASK_PIXEL64_STEP TOverWeights GetOverWeights(uint32_t dA, uint32_t sA)
{
    TOverWeights w;
    w.m_source = sA;
    w.m_destination = MulDiv65535(kFull - sA, dA);
    w.m_total = dA + sA - MulDiv65535(sA, dA);
    return w;
}

VASK_PIXEL64_STEP uint16_t OverChannel(uint32_t d, uint32_t c, const TOverWeights& w)
{
    if (d == c)
        return static_cast<uint16_t>(d);
    return static_cast<uint16_t>((w.m_destination * d + w.m_source * c) / w.m_total);
}

// The colour channels of p blended over by c; false (nothing changed) when
// the result alpha would be 0.
VASK_PIXEL64_STEP bool BlendOverChannels(TPixel64& p, const TPixel64& c, const TOverWeights& w)
{
    if (w.m_total == 0)
        return false;
    p.m_b = OverChannel(p.m_b, c.m_b, w);
    p.m_g = OverChannel(p.m_g, c.m_g, w);
    p.m_r = OverChannel(p.m_r, c.m_r, w);
    return true;
}

VASK_PIXEL64_STEP void LerpChannels(TPixel64& p, const TPixel64& c, uint32_t w)
{
    p.m_b = static_cast<uint16_t>(Lerp16(p.m_b, c.m_b, w));
    p.m_g = static_cast<uint16_t>(Lerp16(p.m_g, c.m_g, w));
    p.m_r = static_cast<uint16_t>(Lerp16(p.m_r, c.m_r, w));
}

// The colour with the given alpha.
VASK_PIXEL64_STEP TPixel64 WithAlpha(TPixel64 c, uint32_t alpha)
{
    c.m_a = static_cast<uint16_t>(alpha);
    return c;
}

// ---- colour modes ----

// Colour channels source-over; the alpha moves towards the colour's alpha.
VASK_PIXEL64_STEP void PaintAlphaLerp(TPixel64& p, const TPixel64& c, uint32_t a)
{
    const uint32_t dA = p.m_a;
    const uint32_t sA = MulDiv65535(c.m_a, a);
    if (dA == 0) {
        p = WithAlpha(c, sA);
        return;
    }
    // Over an opaque pixel the weights are kFull - sA and sA over kFull:
    // source-over is the lerp (Div65535 is exact up to kFull x kFull).
    if (dA == kFull)
        LerpChannels(p, c, sA);
    else if (!BlendOverChannels(p, c, GetOverWeights(dA, sA)))
        return;
    p.m_a = static_cast<uint16_t>(Lerp16(dA, c.m_a, a));
}

// A pixel below the dab alpha takes the colour at that alpha; others blend
// their colour and keep their alpha.
VASK_PIXEL64_STEP void PaintAlphaMaximum(TPixel64& p, const TPixel64& c, uint32_t a)
{
    const uint32_t dA = p.m_a;
    if (dA < a) {
        p = WithAlpha(c, a);
        return;
    }
    const uint32_t sA = MulDiv65535(c.m_a, a);
    if (a == kFull && c.m_a == kFull)
        p = WithAlpha(c, dA);
    else if (dA == kFull)
        LerpChannels(p, c, sA);
    else
        BlendOverChannels(p, c, GetOverWeights(dA, sA));
}

VASK_PIXEL64_STEP void PaintOver(TPixel64& p, const TPixel64& c, uint32_t a)
{
    const uint32_t dA = p.m_a;
    const uint32_t sA = MulDiv65535(c.m_a, a);
    if (dA == 0) {
        p = WithAlpha(c, sA);
    } else if (a == kFull && c.m_a == kFull) {
        p = c;
    } else if (dA == kFull) {
        LerpChannels(p, c, sA);
    } else {
        const TOverWeights w = GetOverWeights(dA, sA);
        if (BlendOverChannels(p, c, w))
            p.m_a = static_cast<uint16_t>(w.m_total);
    }
}

// Source-over with the colour channels mixed in linear light.
VASK_PIXEL64_STEP uint16_t OverChannelLinear(uint32_t d, uint32_t c, const TOverWeights& w, const uint32_t* linear,
                           const int32_t* inverse)
{
    if (d == c)
        return static_cast<uint16_t>(d);
    const uint64_t mixed = (w.m_destination * linear[d] + w.m_source * linear[c]) / w.m_total;
    return static_cast<uint16_t>(inverse[std::min<uint64_t>(mixed, kFull)]);
}

VASK_PIXEL64_STEP void PaintOverLinear(TPixel64& p, const TPixel64& c, uint32_t a, const uint32_t* linear, const int32_t* inverse)
{
    const TOverWeights w = GetOverWeights(p.m_a, MulDiv65535(c.m_a, a));
    if (w.m_total == 0)
        return;
    p.m_b = OverChannelLinear(p.m_b, c.m_b, w, linear, inverse);
    p.m_g = OverChannelLinear(p.m_g, c.m_g, w, linear, inverse);
    p.m_r = OverChannelLinear(p.m_r, c.m_r, w, linear, inverse);
    p.m_a = static_cast<uint16_t>(w.m_total);
}

// ---- displacement vectors ----

int32_t GetVectorX(const TPixel64& p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p.m_g) << 16 | p.m_b);
}

int32_t GetVectorY(const TPixel64& p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p.m_a) << 16 | p.m_r);
}

void SetVector(TPixel64& p, int64_t dx, int64_t dy)
{
    const uint32_t x = static_cast<uint32_t>(dx);
    const uint32_t y = static_cast<uint32_t>(dy);
    p.m_b = static_cast<uint16_t>(x);
    p.m_g = static_cast<uint16_t>(x >> 16);
    p.m_r = static_cast<uint16_t>(y);
    p.m_a = static_cast<uint16_t>(y >> 16);
}

// The source map's pixel at (x, y); 0 outside it.
TPixel64 ReadSource(const CImageTile64& source, int64_t x, int64_t y)
{
    if (x < 0 || y < 0 || x >= source.m_width || y >= source.m_height)
        return TPixel64{0, 0, 0, 0};
    return source.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// The divisor of a vector step at strength 0..100: 4096000 at 0, falling
// by k x 2000 towards 100.
int64_t GetStepDivisor(int32_t strength, int64_t k)
{
    return (static_cast<int64_t>(strength) * -k / 100) * 2000 + 4096000;
}

int64_t ClampToRange(int64_t v, int64_t size)
{
    return std::max<int64_t>(0, std::min<int64_t>(v, size - 1));
}

#if defined(__SSE2__)
// Every lane of a pixel set to its alpha lane.
VASK_PIXEL64_STEP __m128i SpreadAlpha(__m128i v)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Source-over of two pixels, as PaintOver and PaintAlphaLerp give it, where
// no division is needed: a pixel of alpha 0 takes the colour at alpha sA
// (the colour's alpha times the dab alpha); in one of alpha kFull or of the
// colour's own B, G and R, B, G and R lerp towards the colour by sA. The
// alpha follows the rule. A dab alpha of 0 leaves a pixel alone. False, with
// nothing written, when a pixel is none of these.
VASK_PIXEL64_STEP bool PaintPairWithoutDivision(TPixel64* pair, const uint16_t* alphas, __m128i colour, TDab64Alpha rule)
{
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
    const __m128i clear = SpreadAlpha(_mm_cmpeq_epi16(d, _mm_setzero_si128()));
    const __m128i opaque = SpreadAlpha(_mm_cmpeq_epi16(d, _mm_set1_epi16(-1)));
    const int32_t alphaKnown = _mm_movemask_epi8(_mm_or_si128(clear, opaque));
    const int32_t sameColour = _mm_movemask_epi8(_mm_cmpeq_epi16(d, colour));
    for (const int32_t pixel : {0x00FF, 0xFF00}) {
        const int32_t colourLanes = pixel & 0x3F3F;
        if ((alphaKnown & pixel) != pixel && (sameColour & colourLanes) != colourLanes)
            return false;
    }
    uint32_t both;
    std::memcpy(&both, alphas, sizeof both);
    const __m128i twice = _mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<int32_t>(both)),
                                             _mm_cvtsi32_si128(static_cast<int32_t>(both)));
    const __m128i a = _mm_unpacklo_epi32(twice, twice);
    const __m128i sA = MulDiv65535Lanes(SpreadAlpha(colour), a);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaWeight = rule == kDab64AlphaLerp ? _mm_and_si128(alphaLanes, a) : _mm_setzero_si128();
    __m128i painted = Lerp65535Lanes(d, colour, _mm_or_si128(_mm_andnot_si128(alphaLanes, sA), alphaWeight));
    painted = Select(_mm_andnot_si128(alphaLanes, clear), colour, painted);
    if (rule == kDab64AlphaOver) {
        const __m128i dA = SpreadAlpha(d);
        const __m128i total = _mm_sub_epi16(_mm_add_epi16(dA, sA), MulDiv65535Lanes(sA, dA));
        painted = Select(alphaLanes, total, painted);
    }
    const __m128i untouched = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pair), Select(untouched, d, painted));
    return true;
}
#endif

} // namespace

CFlatDabWriter64::CFlatDabWriter64(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target)
    : m_style(style), m_image(image), m_target(target)
{
    if (style.m_displacementSource != nullptr)
        m_operation = kDisplace;
    else if (style.m_cloneSource != nullptr)
        m_operation = kClone;
    else
        m_operation = kColour;
    if (m_operation == kColour && style.m_gamma && !style.m_alphaLerp && !style.m_maximum) {
        m_linear = GetGammaTable().GetForward16();
        m_inverse = GetGammaTable().GetInverse16();
    }
#if defined(__SSE2__)
    const TDabVectorPath path = GetDabVectorPath();
    m_pairs = m_operation == kColour && !style.m_maximum && m_linear == nullptr && path != DAB_VECTOR_SCALAR;
    if (m_pairs && path != DAB_VECTOR_SSE2)
        m_quads = GetDab64QuadRowAvx2(GetAlphaRule());
#endif
    const double length = std::sqrt(style.m_directionX * style.m_directionX + style.m_directionY * style.m_directionY);
    if (std::isfinite(length) && length != 0.0) {
        m_shiftX = (static_cast<int64_t>(style.m_directionX / length * kFixedOne) * 2) >> 16;
        m_shiftY = (static_cast<int64_t>(style.m_directionY / length * kFixedOne) * 2) >> 16;
    }
}

TDab64Alpha CFlatDabWriter64::GetAlphaRule() const
{
    if (m_style.m_keepAlpha != 0)
        return kDab64AlphaKeep;
    return m_style.m_alphaLerp ? kDab64AlphaLerp : kDab64AlphaOver;
}

void CFlatDabWriter64::BeginRow(int32_t y)
{
    m_y = y;
    m_row = m_image.PixelPtr(0, y);
}

void CFlatDabWriter64::Write(int32_t x, uint32_t a)
{
    TPixel64 p = m_row[x];
    switch (m_operation) {
    case kColour:
        PaintColour(p, a);
        break;
    case kClone:
        Clone(p, x, a);
        break;
    case kDisplace:
        Displace(p, x, a);
        break;
    }
    m_row[x] = p;
}

// The colour operation picked once for the row, so that each pixel's blend
// inlines into the loop.
void CFlatDabWriter64::WriteRow(int32_t x0, int32_t count, const uint16_t* alphas)
{
    TPixel64* row = m_row + x0;
    if (m_operation != kColour) {
        for (int32_t i = 0; i < count; ++i)
            if (alphas[i] != 0)
                Write(x0 + i, alphas[i]);
    } else if (m_style.m_alphaLerp) {
        PaintColourRow(row, count, alphas,
                       [](TPixel64& p, const TPixel64& c, uint32_t a) { PaintAlphaLerp(p, c, a); });
    } else if (m_style.m_maximum) {
        PaintColourRow(row, count, alphas,
                       [](TPixel64& p, const TPixel64& c, uint32_t a) { PaintAlphaMaximum(p, c, a); });
    } else if (m_linear != nullptr) {
        const uint32_t* linear = m_linear;
        const int32_t* inverse = m_inverse;
        PaintColourRow(row, count, alphas, [linear, inverse](TPixel64& p, const TPixel64& c, uint32_t a) {
            PaintOverLinear(p, c, a, linear, inverse);
        });
    } else {
        PaintColourRow(row, count, alphas, [](TPixel64& p, const TPixel64& c, uint32_t a) { PaintOver(p, c, a); });
    }
}

// Pixels of the plain over and alpha lerp operations go two at a time
// through PaintPairWithoutDivision where they can.
template <class TPaint>
void CFlatDabWriter64::PaintColourRow(TPixel64* row, int32_t count, const uint16_t* alphas, TPaint paint) const
{
    const TPixel64 c = m_style.m_value;
    const bool keepAlpha = m_style.m_keepAlpha != 0;
    const auto paintPixel = [&](TPixel64& pixel, uint32_t a) {
        if (a == 0)
            return;
        TPixel64 p = pixel;
        const uint16_t dA = p.m_a;
        paint(p, c, a);
        if (keepAlpha)
            p.m_a = dA;
        pixel = p;
    };
    int32_t i = 0;
#if defined(__SSE2__)
    if (m_pairs) {
        uint64_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        const __m128i colour = _mm_set1_epi64x(static_cast<long long>(bits));
        const TDab64Alpha rule = GetAlphaRule();
        const auto paintPair = [&](int32_t k) {
            if (!PaintPairWithoutDivision(row + k, alphas + k, colour, rule)) {
                paintPixel(row[k], alphas[k]);
                paintPixel(row[k + 1], alphas[k + 1]);
            }
        };
        // The groups the wide row leaves go by pairs, a chunk of the row at a time.
        constexpr int32_t kChunk = 256;
        int32_t missed[kChunk / 4];
        for (; m_quads != nullptr && i + 4 <= count; i += kChunk) {
            const int32_t n = std::min(kChunk, count - i) & ~3;
            const int32_t missedCount = m_quads(row + i, alphas + i, n, bits, missed);
            for (int32_t k = 0; k < missedCount; ++k) {
                paintPair(i + missed[k]);
                paintPair(i + missed[k] + 2);
            }
            if (n < kChunk) {
                i += n;
                break;
            }
        }
        for (; i + 2 <= count; i += 2)
            paintPair(i);
    }
#endif
    for (; i < count; ++i)
        paintPixel(row[i], alphas[i]);
}

void CFlatDabWriter64::PaintColour(TPixel64& p, uint32_t a) const
{
    const TPixel64 c = m_style.m_value;
    const uint16_t dA = p.m_a;
    if (m_style.m_alphaLerp)
        PaintAlphaLerp(p, c, a);
    else if (m_style.m_maximum)
        PaintAlphaMaximum(p, c, a);
    else if (m_linear != nullptr)
        PaintOverLinear(p, c, a, m_linear, m_inverse);
    else
        PaintOver(p, c, a);
    if (m_style.m_keepAlpha)
        p.m_a = dA;
}

// Reads the source at the pixel's document position shifted by the clone
// offset and back by the truncated dab centre, clamped to the source.
void CFlatDabWriter64::Clone(TPixel64& p, int32_t x, uint32_t a) const
{
    const CImageTile64& source = *m_style.m_cloneSource;
    const int64_t sx = static_cast<int64_t>(x) + m_target.m_originX + m_style.m_cloneOffsetX -
                       static_cast<int64_t>(m_target.m_centreX);
    const int64_t sy = static_cast<int64_t>(m_y) + m_target.m_originY + m_style.m_cloneOffsetY -
                       static_cast<int64_t>(m_target.m_centreY);
    const TPixel64 s = source.GetPixel(static_cast<int32_t>(ClampToRange(sx, source.m_width)),
                                       static_cast<int32_t>(ClampToRange(sy, source.m_height)));
    const uint32_t dA = p.m_a;
    if (BlendOverChannels(p, s, GetOverWeights(dA, MulDiv65535(s.m_a, a))) && !m_style.m_cloneKeepAlpha)
        p.m_a = static_cast<uint16_t>(Lerp16(dA, s.m_a, a));
}

// Moves the pixel's vector towards the source vector at a point picked by
// the mode, by the alpha over a strength-dependent divisor.
void CFlatDabWriter64::Displace(TPixel64& p, int32_t x, uint32_t a) const
{
    const int64_t k = static_cast<int64_t>(x) + m_target.m_originX;
    const int64_t l = static_cast<int64_t>(m_y) + m_target.m_originY;
    const int64_t cx = static_cast<int64_t>(std::floor(m_target.m_centreX));
    const int64_t cy = static_cast<int64_t>(std::floor(m_target.m_centreY));
    const int32_t strength = m_style.m_strength;
    int64_t px = 0;
    int64_t py = 0;
    int64_t divisor = 0;
    switch (m_style.m_displacementMode) {
    case 0: // pull
        px = k + (cx - k) * 12 / 10;
        py = l + (cy - l) * 12 / 10;
        divisor = GetStepDivisor(strength, 1984);
        break;
    case 1: // push
        px = k + (k - cx) * 12 / 10;
        py = l + (l - cy) * 12 / 10;
        divisor = 5 * GetStepDivisor(strength, 1984);
        break;
    case 2: { // shift along the stroke
        px = k - m_shiftX;
        py = l - m_shiftY;
        const int64_t radius = std::max<int64_t>(static_cast<int64_t>(m_target.m_radius), 1);
        divisor = std::max<int64_t>(a, 5 * GetStepDivisor(strength, 1984) / radius);
        break;
    }
    case 3:
    case 4: { // twist
        const double s = m_style.m_displacementMode == 4 ? kTwistSin : -kTwistSin;
        const double u = static_cast<double>(k - cx);
        const double v = static_cast<double>(l - cy);
        px = cx + static_cast<int64_t>(u * kTwistCos - v * s);
        py = cy + static_cast<int64_t>(u * s + v * kTwistCos);
        divisor = GetStepDivisor(strength, 1792);
        break;
    }
    default:
        return;
    }
    if (divisor == 0)
        return;
    const TPixel64 source = ReadSource(*m_style.m_displacementSource, px, py);
    int64_t dx = GetVectorX(p);
    int64_t dy = GetVectorY(p);
    dx += ((GetVectorX(source) + px * kFixedOne) - (k * kFixedOne + dx)) * static_cast<int64_t>(a) / divisor;
    dy += ((GetVectorY(source) + py * kFixedOne) - (l * kFixedOne + dy)) * static_cast<int64_t>(a) / divisor;
    SetVector(p, dx, dy);
}

} // namespace vask
