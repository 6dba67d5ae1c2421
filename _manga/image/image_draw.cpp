// CImage32 drawing helpers and whole-image operations. Row-wise operations
// take one row pointer per row; whole-image ones walk width x height pixels
// from pixel (0, 0) as one run, which display images allow too.
#include "_manga/image/image_draw.h"

#include "_manga/pixel/blend.h"
#include "_manga/image/blit_clip.h"
#include "_manga/core/maths.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/span_32_simd.h"
#include "_manga/core/cpu_features.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vask {

namespace {

uint32_t AlphaOf(uint32_t v)
{
    return v >> 24;
}

uint32_t Channel(uint32_t v, int shift)
{
    return (v >> shift) & 0xFFu;
}

// The whole part of v is trunc(v); the fraction keeps v's sign.
double FracTowardZero(double v)
{
    return v - std::trunc(v);
}

// trunc(fraction x 255) as a coverage weight.
int32_t CoverageWeight(double fraction)
{
    return static_cast<int32_t>(fraction * 255);
}

// o x weight / 255 with the weight brought into 0..255: an end above the
// image has a negative fraction, which would give a weight above full.
uint32_t ScaleByWeight(uint32_t o, int32_t weight)
{
    return o * static_cast<uint32_t>(std::min(std::max(weight, 0), 255)) / 255;
}

// A double column brought into [-1, width] before truncation, which keeps
// every result of the clipped run and avoids out-of-range conversions.
int32_t TruncColumn(double x, int32_t width)
{
    return static_cast<int32_t>(std::min(std::max(x, -1.0), static_cast<double>(width)));
}

// ---- checkerboards ----

struct TChecker {
    TPixel32 c1;
    TPixel32 c2;
    int32_t period;
    int32_t ox;
    int32_t oy;

    bool FirstHalf(int32_t v, int32_t origin) const { return ((v - origin) & (period - 1)) < period / 2; }
};

bool MakeChecker(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY, TChecker& out)
{
    if (period <= 0)
        return false;
    out = TChecker{c1, c2, period, PositiveMod(offX, period), PositiveMod(offY, period)};
    return true;
}

// Calls apply(pixel, checker colour) for every pixel of the clipped rectangle.
template <class TApply>
bool ForCheckerRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const TChecker& checker,
                    TApply apply)
{
    TRect r(x, y, w, h);
    if (!ClipRectToSize(image.m_width, image.m_height, r))
        return false;
    for (int32_t row = r.y; row < r.y + r.h; ++row) {
        TPixel32* p = image.RowPtr(-1, row);
        if (p == nullptr)
            continue;
        const bool rowFirst = checker.FirstHalf(row, checker.oy);
        for (int32_t col = r.x; col < r.x + r.w; ++col)
            apply(p[col], rowFirst != checker.FirstHalf(col, checker.ox) ? checker.c2 : checker.c1);
    }
    return true;
}

void SetColour(TPixel32& d, TPixel32 c)
{
    d = c;
}

void SetColourKeepAlpha(TPixel32& d, TPixel32 c)
{
    d.m_v = (d.m_v & 0xFF000000u) | (c.m_v & 0x00FFFFFFu);
}

// Composites a non-opaque pixel over the background colour b.
void FlattenPixel(TPixel32& d, TPixel32 b)
{
    const uint32_t a = AlphaOf(d.m_v);
    if (a == 255)
        return;
    if (a == 0) {
        d = b;
        return;
    }
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= Div255(Channel(d.m_v, shift) * a + Channel(b.m_v, shift) * (255 - a)) << shift;
    d.m_v = out;
}

// ---- per-pixel operations ----

typedef void (*TPixelOp)(TPixel32& d, uint32_t v);

void OpAnd(TPixel32& d, uint32_t v) { d.m_v &= v; }
void OpOr(TPixel32& d, uint32_t v) { d.m_v |= v; }
void OpXor(TPixel32& d, uint32_t v) { d.m_v ^= v; }
void OpNot(TPixel32& d, uint32_t) { d.m_v = ~d.m_v; }

void OpAlphaBit(TPixel32& d, uint32_t)
{
    d.m_v = (d.m_v & 0x00FFFFFFu) | ((AlphaOf(d.m_v) >> 7) << 24);
}

void OpOverColour(TPixel32& d, uint32_t v)
{
    uint32_t t = v;
    BlendNormalProtect32(t, d.m_v, 255);
    d.m_v = t;
}

void OpAlphaFromDarkness(TPixel32& d, uint32_t v)
{
    const uint32_t alpha = ((255 - GetLuminance(d)) * (AlphaOf(d.m_v) + 1)) >> 8;
    d.m_v = (v & 0x00FFFFFFu) | (alpha << 24);
}

void OpGrey(TPixel32& d, uint32_t)
{
    const uint32_t l = GetLuminance(d);
    d.m_v = (d.m_v & 0xFF000000u) | (l << 16) | (l << 8) | l;
}

void OpAlphaFromMean(TPixel32& d, uint32_t v)
{
    const uint32_t mean = (Channel(d.m_v, 0) + Channel(d.m_v, 8) + Channel(d.m_v, 16)) / 3;
    d.m_v = (v & 0x00FFFFFFu) | ((255 - mean) << 24);
}

// A run of n pixels through one operation, the operation inlined.
typedef void (*TPixelRun)(TPixel32* p, size_t n, uint32_t v);

template <TPixelOp Op>
void RunPixelOp(TPixel32* p, size_t n, uint32_t v)
{
    for (size_t i = 0; i < n; ++i)
        Op(p[i], v);
}

TPixelRun GetPixelRun(int32_t kind)
{
    static const TPixelRun kRuns[] = {
        RunPixelOp<OpAnd>,        RunPixelOp<OpOr>,           RunPixelOp<OpXor>,
        RunPixelOp<OpNot>,        RunPixelOp<OpAlphaBit>,     RunPixelOp<OpOverColour>,
        RunPixelOp<OpAlphaFromDarkness>, RunPixelOp<OpGrey>, RunPixelOp<OpAlphaFromMean>};
    if (kind < 0 || kind >= static_cast<int32_t>(sizeof(kRuns) / sizeof(kRuns[0])))
        return nullptr;
    return kRuns[kind];
}

void PremultiplyPixel(TPixel32& d)
{
    const uint32_t a = AlphaOf(d.m_v);
    if (a == 0 || a == 255)
        return;
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (Channel(d.m_v, shift) * a / 255) << shift;
    d.m_v = out;
}

// Extended precision, as the division by alpha / 255 was specified in.
void UnpremultiplyPixel(TPixel32& d)
{
    const uint32_t a = AlphaOf(d.m_v);
    if (a == 0 || a == 255)
        return;
    const long double f = static_cast<long double>(a) / 255.0L;
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const long double c = static_cast<long double>(Channel(d.m_v, shift)) / f;
        out |= std::min<uint32_t>(255, static_cast<uint32_t>(c)) << shift;
    }
    d.m_v = out;
}

} // namespace

// ---- runs and discs ----

namespace {

// One pixel of a blended line: normal blending that keeps an opaque pixel opaque.
inline void BlendLinePixel(TPixel32& d, TPixel32 c, uint32_t o)
{
    if (AlphaOf(d.m_v) == 255)
        BlendNormalProtect32(d.m_v, c.m_v, o);
    else
        BlendNormal32(d.m_v, c.m_v, o);
}

// BlendNormalProtect32 of colour c over the opaque pixel d with the weight
// e = Div255(opacity x alpha of c): each channel Div255(d x (255 - e) + c x e),
// red and blue side by side in one word (each 16-bit half stays below 65536
// through the rounding). Weights 0 and 255 give d and c as the kernel does.
inline uint32_t MixOverOpaque(uint32_t d, uint32_t c, uint32_t e)
{
    const uint32_t rb = (d & 0x00FF00FFu) * (255 - e) + (c & 0x00FF00FFu) * e + 0x00010001u;
    const uint32_t g = ((d >> 8) & 0xFFu) * (255 - e) + ((c >> 8) & 0xFFu) * e + 1;
    return 0xFF000000u | (((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) | (((g + (g >> 8)) >> 8) << 8);
}

// BlendLinePixel with the run's weight over opaque pixels worked out once
// (opacities above 255 take the kernels).
inline void BlendRunPixel(TPixel32& d, TPixel32 c, uint32_t o, uint32_t e)
{
    if (AlphaOf(d.m_v) == 255 && o <= 255)
        d.m_v = MixOverOpaque(d.m_v, c.m_v, e);
    else
        BlendLinePixel(d, c, o);
}

} // namespace

// Four runs of a batch blended together on the rows all of them cover: over
// four distinct columns (so that their order does not matter) with
// opacities of at most 255 (so that opaque pixels take MixOverOpaque). Out
// of the unnamed namespace: CColumnRunSet keeps them.
struct TColumnQuad {
    const CImage32::TColumnRun* m_runs;
    int32_t m_y0;
    int32_t m_y1;
    __m128i m_colour;
    __m128i m_weightLo; // weights of the first two columns, one per channel
    __m128i m_weightHi;
    bool m_vector;
};

namespace {

TColumnQuad MakeColumnQuad(const CImage32::TColumnRun* runs, const uint32_t* weights)
{
    TColumnQuad q;
    q.m_runs = runs;
    q.m_y0 = runs[0].m_y0;
    q.m_y1 = runs[0].m_y1;
    q.m_vector = true;
    for (int32_t i = 0; i < 4; ++i) {
        q.m_y0 = std::max(q.m_y0, runs[i].m_y0);
        q.m_y1 = std::min(q.m_y1, runs[i].m_y1);
        q.m_vector = q.m_vector && runs[i].m_opacity <= 255;
        for (int32_t j = 0; j < i; ++j)
            q.m_vector = q.m_vector && runs[i].m_x != runs[j].m_x;
    }
    q.m_colour = _mm_setr_epi32(static_cast<int>(runs[0].m_colour.m_v), static_cast<int>(runs[1].m_colour.m_v),
                                static_cast<int>(runs[2].m_colour.m_v), static_cast<int>(runs[3].m_colour.m_v));
    const auto lanes = [](uint32_t a, uint32_t b) {
        return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(a)), _mm_set1_epi16(static_cast<int16_t>(b)));
    };
    q.m_weightLo = lanes(weights[0], weights[1]);
    q.m_weightHi = lanes(weights[2], weights[3]);
    return q;
}

// MixOverOpaque of the quad's four pixels of the row; false (nothing
// written) unless all four are opaque.
bool BlendQuadOverOpaque(TPixel32* row, const TColumnQuad& q)
{
    const CImage32::TColumnRun* r = q.m_runs;
    const __m128i d = _mm_setr_epi32(static_cast<int>(row[r[0].m_x].m_v), static_cast<int>(row[r[1].m_x].m_v),
                                     static_cast<int>(row[r[2].m_x].m_v), static_cast<int>(row[r[3].m_x].m_v));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alpha), alpha)) != 0xFFFF)
        return false;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = MixHalf(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(q.m_colour, zero), q.m_weightLo);
    const __m128i hi = MixHalf(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(q.m_colour, zero), q.m_weightHi);
    const __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), alpha);
    row[r[0].m_x].m_v = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
    row[r[1].m_x].m_v = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(out, 1)));
    row[r[2].m_x].m_v = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(out, 2)));
    row[r[3].m_x].m_v = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(out, 3)));
    return true;
}

// With AVX2, the quads in pairs as octets of eight pixels, for the rows
// top .. bottom that every quad blends as a vector; none (and no rows)
// unless every pair has eight distinct columns.
std::vector<TPixelOctet> MakeOctets(const std::vector<TColumnQuad>& quads, const std::vector<uint32_t>& weights,
                                    int32_t& top, int32_t& bottom)
{
    std::vector<TPixelOctet> octets;
    if (!CpuHasAvx2() || quads.size() < 2)
        return octets;
    top = INT32_MIN;
    bottom = INT32_MAX;
    octets.resize(quads.size() / 2);
    for (size_t k = 0; k < octets.size(); ++k) {
        const TColumnQuad* pair = &quads[2 * k];
        for (int32_t n = 0; n < 8; ++n) {
            const TColumnQuad& q = pair[n / 4];
            const CImage32::TColumnRun& r = q.m_runs[n % 4];
            SetOctetPixel(octets[k], n, r.m_x, r.m_colour.m_v, weights[8 * k + n]);
            for (int32_t m = 0; m < n; ++m) {
                if (octets[k].m_x[m] == r.m_x)
                    top = INT32_MAX;
            }
        }
        for (const TColumnQuad* q = pair; q != pair + 2; ++q) {
            top = q->m_vector ? std::max(top, q->m_y0) : INT32_MAX;
            bottom = std::min(bottom, q->m_y1);
        }
    }
    if (top > bottom)
        octets.clear();
    return octets;
}

} // namespace

bool CImage32::BlendVLine(int32_t x, int32_t y0, int32_t y1, TPixel32 c, uint32_t o)
{
    if (x < 0 || x >= m_width)
        return false;
    if (y1 < y0)
        std::swap(y0, y1);
    if (y1 < 0 || y0 >= m_height)
        return false;
    const int32_t last = std::min(y1, m_height - 1);
    for (int32_t i = std::max(y0, 0); i <= last; ++i)
        BlendLinePixel(*At(x, i), c, o);
    return true;
}

void CImage32::BlendVLines(const TColumnRun* runs, size_t n)
{
    CColumnRunSet set;
    set.Set(runs, n, m_width, m_height);
    set.Blend(*this, 0, m_height - 1);
}

struct CColumnRunSet::TSetup {
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<CImage32::TColumnRun> m_kept; // inside the image, ends in order
    std::vector<uint32_t> m_weights;
    std::vector<TColumnQuad> m_quads; // point into m_kept
    std::vector<TPixelOctet> m_octets;
    int32_t m_top = 0; // rows some run covers
    int32_t m_bottom = -1;
    int32_t m_octetTop = 0;
    int32_t m_octetBottom = -1;
};

CColumnRunSet::CColumnRunSet() : m_setup(new TSetup) {}

CColumnRunSet::~CColumnRunSet() = default;

void CColumnRunSet::Set(const CImage32::TColumnRun* runs, size_t n, int32_t w, int32_t h)
{
    TSetup& s = *m_setup;
    s.m_width = w;
    s.m_height = h;
    // The kept runs are written in place: a run built aside and copied in
    // would be read back whole right after its fields were stored one by one.
    std::vector<CImage32::TColumnRun>& kept = s.m_kept;
    kept.resize(n);
    size_t count = 0;
    s.m_top = h;
    s.m_bottom = -1;
    for (size_t k = 0; k < n; ++k) {
        const CImage32::TColumnRun& r = runs[k];
        if (r.m_x < 0 || r.m_x >= w)
            continue;
        const int32_t y0 = std::max(std::min(r.m_y0, r.m_y1), 0);
        const int32_t y1 = std::min(std::max(r.m_y0, r.m_y1), h - 1);
        if (y1 < y0)
            continue;
        s.m_top = std::min(s.m_top, y0);
        s.m_bottom = std::max(s.m_bottom, y1);
        CImage32::TColumnRun& out = kept[count++];
        out.m_x = r.m_x;
        out.m_y0 = y0;
        out.m_y1 = y1;
        out.m_colour = r.m_colour;
        out.m_opacity = r.m_opacity;
    }
    kept.resize(count);
    s.m_weights.clear();
    for (const CImage32::TColumnRun& r : kept)
        s.m_weights.push_back(Div255(r.m_opacity * AlphaOf(r.m_colour.m_v)));
    s.m_quads.clear();
    for (size_t k = 0; k + 4 <= kept.size(); k += 4)
        s.m_quads.push_back(MakeColumnQuad(&kept[k], &s.m_weights[k]));
    s.m_octetTop = 0;
    s.m_octetBottom = -1;
    s.m_octets = MakeOctets(s.m_quads, s.m_weights, s.m_octetTop, s.m_octetBottom);
}

bool CColumnRunSet::Blend(CImage32& target, int32_t y0, int32_t y1) const
{
    const TSetup& s = *m_setup;
    if (target.GetWidth() != s.m_width || target.GetHeight() != s.m_height)
        return false;
    const std::vector<CImage32::TColumnRun>& kept = s.m_kept;
    const std::vector<TColumnQuad>& quads = s.m_quads;
    const std::vector<TPixelOctet>& octets = s.m_octets;
    const int32_t last = std::min(y1, s.m_bottom);
    for (int32_t y = std::max(y0, s.m_top); y <= last; ++y) {
        TPixel32* row = target.PixelPtr(0, y);
        const auto blendRuns = [&](size_t first, size_t end) {
            for (size_t k = first; k < end; ++k) {
                const CImage32::TColumnRun& r = kept[k];
                if (y >= r.m_y0 && y <= r.m_y1)
                    BlendRunPixel(row[r.m_x], r.m_colour, r.m_opacity, s.m_weights[k]);
            }
        };
        const auto blendQuad = [&](size_t i) {
            const TColumnQuad& q = quads[i];
            if (!(q.m_vector && y >= q.m_y0 && y <= q.m_y1 && BlendQuadOverOpaque(row, q)))
                blendRuns(4 * i, 4 * i + 4);
        };
        size_t i = 0;
        if (y >= s.m_octetTop && y <= s.m_octetBottom) {
            // Octet k is quads 2k and 2k + 1; one with a pixel that is not
            // opaque goes quad by quad.
            for (size_t k = 0; (k = MixOctetsOverOpaque32Avx2(row, octets.data(), k, octets.size())) < octets.size();
                 ++k) {
                blendQuad(2 * k);
                blendQuad(2 * k + 1);
            }
            i = 2 * octets.size();
        }
        for (; i < quads.size(); ++i)
            blendQuad(i);
        blendRuns(4 * quads.size(), kept.size());
    }
    return true;
}

bool CImage32::BlendVLineAA(int32_t x, double y0, double y1, TPixel32 c, uint32_t o)
{
    if (x < 0 || x >= m_width)
        return false;
    if (y1 < y0)
        std::swap(y0, y1);
    // Negated so that NaN ends paint nothing.
    if (!(y1 >= 0) || !(y0 < m_height))
        return false;
    const double f = std::trunc(y0);
    const double g = std::trunc(y1);
    const int32_t first = static_cast<int32_t>(std::max(f, 0.0));
    const int32_t last = static_cast<int32_t>(std::min(g, static_cast<double>(m_height - 1)));
    if (first == last) {
        BlendPixel(x, last, c, ScaleByWeight(o, CoverageWeight(FracTowardZero(y1) - FracTowardZero(y0))));
        return true;
    }
    for (int32_t i = first; i <= last; ++i) {
        uint32_t weight = o;
        if (i == f)
            weight = ScaleByWeight(o, 255 - CoverageWeight(FracTowardZero(y0)));
        else if (i == g)
            weight = ScaleByWeight(o, CoverageWeight(FracTowardZero(y1)));
        BlendPixel(x, i, c, weight);
    }
    return true;
}

bool CImage32::BlendDisc(double cx, double cy, double r, TPixel32 c, uint32_t o, bool aa)
{
    // Negated so that NaN arguments paint nothing.
    if (!(r > 0) || !(cx + r >= 0) || !(cy + r >= 0) || !(cx - r <= m_width) || !(cy - r <= m_height))
        return false;
    const int32_t first = static_cast<int32_t>(std::max(cy - r, 0.0));
    const int32_t last = static_cast<int32_t>(std::min(cy + r, static_cast<double>(m_height - 1)));
    for (int32_t i = first; i <= last; ++i) {
        const double t = r * r - (i - cy) * (i - cy);
        if (!(t > 0))
            continue;
        const double half = std::sqrt(t);
        if (aa)
            BlendHLineAA(cx - half, cx + half, i, c, o);
        else
            BlendHLine(TruncColumn(cx - half, m_width), TruncColumn(cx + half, m_width), i, c, o);
    }
    return true;
}

void CImage32::FillGradientV(TPixel32 top, TPixel32 bottom)
{
    for (int32_t i = 0; i < m_height; ++i) {
        uint32_t v = top.m_v;
        BlendNormalProtect32(v, bottom.m_v, static_cast<uint32_t>(static_cast<int64_t>(i) * 255 / m_height));
        TPixel32* row = RowPtr(-1, i);
        if (row != nullptr)
            std::fill(row, row + m_width, TPixel32{v});
    }
}

// ---- checkerboards and flattening ----

bool CImage32::FillCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c1, TPixel32 c2,
                               int32_t period, int32_t offX, int32_t offY)
{
    TChecker checker;
    return MakeChecker(c1, c2, period, offX, offY, checker) && ForCheckerRect(*this, x, y, w, h, checker, SetColour);
}

bool CImage32::FillChecker(TPixel32 c1, TPixel32 c2, int32_t period)
{
    return FillCheckerRect(0, 0, m_width, m_height, c1, c2, period, 0, 0);
}

bool CImage32::FillCheckerShifted(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY)
{
    return FillCheckerRect(0, 0, m_width, m_height, c1, c2, period, offX, offY);
}

bool CImage32::FillCheckerRectKeepAlpha(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c1, TPixel32 c2,
                                        int32_t period, int32_t offX, int32_t offY)
{
    TChecker checker;
    return MakeChecker(c1, c2, period, offX, offY, checker) &&
           ForCheckerRect(*this, x, y, w, h, checker, SetColourKeepAlpha);
}

bool CImage32::FillCheckerKeepAlpha(TPixel32 c1, TPixel32 c2, int32_t period)
{
    return FillCheckerRectKeepAlpha(0, 0, m_width, m_height, c1, c2, period, 0, 0);
}

bool CImage32::FillCheckerShiftedKeepAlpha(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY)
{
    return FillCheckerRectKeepAlpha(0, 0, m_width, m_height, c1, c2, period, offX, offY);
}

bool CImage32::FlattenOnColorRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 bg)
{
    // A solid background is a checkerboard of one colour.
    TChecker checker;
    MakeChecker(bg, bg, 2, 0, 0, checker);
    return ForCheckerRect(*this, x, y, w, h, checker, FlattenPixel);
}

bool CImage32::FlattenOnColor(TPixel32 bg)
{
    return FlattenOnColorRect(0, 0, m_width, m_height, bg);
}

bool CImage32::FlattenOnCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 c1, TPixel32 c2,
                                    int32_t period, int32_t offX, int32_t offY)
{
    TChecker checker;
    return MakeChecker(c1, c2, period, offX, offY, checker) &&
           ForCheckerRect(*this, x, y, w, h, checker, FlattenPixel);
}

bool CImage32::FlattenOnChecker(TPixel32 c1, TPixel32 c2, int32_t period)
{
    return FlattenOnCheckerRect(0, 0, m_width, m_height, c1, c2, period, 0, 0);
}

bool CImage32::FlattenOnCheckerShifted(TPixel32 c1, TPixel32 c2, int32_t period, int32_t offX, int32_t offY)
{
    return FlattenOnCheckerRect(0, 0, m_width, m_height, c1, c2, period, offX, offY);
}

// ---- per-pixel operations ----

bool CImage32::PixelOperationRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint32_t v)
{
    TRect r(x, y, w, h);
    if (!ClipRectToSize(m_width, m_height, r))
        return false;
    const TPixelRun run = GetPixelRun(kind);
    if (run == nullptr)
        return true;
    for (int32_t row = r.y; row < r.y + r.h; ++row) {
        TPixel32* p = RowPtr(-1, row);
        if (p != nullptr)
            run(p + r.x, static_cast<size_t>(r.w), v);
    }
    return true;
}

void CImage32::PixelOperation(int32_t kind, uint32_t v)
{
    const TPixelRun run = GetPixelRun(kind);
    if (run != nullptr)
        run(At(0, 0), GetPixelCount(), v);
}

void CImage32::Premultiply()
{
    TPixel32* p = At(0, 0);
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i)
        PremultiplyPixel(p[i]);
}

void CImage32::Unpremultiply()
{
    TPixel32* p = At(0, 0);
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i)
        UnpremultiplyPixel(p[i]);
}

void CImage32::FlipHorizontal()
{
    for (int32_t y = 0; y < m_height; ++y) {
        TPixel32* row = RowPtr(-1, y);
        if (row != nullptr)
            std::reverse(row, row + m_width);
    }
}

void CImage32::FlipVertical()
{
    for (int32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        TPixel32* a = RowPtr(-1, top);
        TPixel32* b = RowPtr(-1, bottom);
        if (a != nullptr && b != nullptr)
            std::swap_ranges(a, a + m_width, b);
    }
}

// ---- tests ----

bool CImage32::IsTransparent() const
{
    const TPixel32* p = At(0, 0);
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i) {
        if (AlphaOf(p[i].m_v) != 0)
            return false;
    }
    return true;
}

bool CImage32::HasNonOpaquePixel() const
{
    const TPixel32* p = At(0, 0);
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i) {
        if (AlphaOf(p[i].m_v) != 255)
            return true;
    }
    return false;
}

bool CImage32::Equals(const CImage32& other) const
{
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    const TPixel32* a = At(0, 0);
    const TPixel32* b = other.At(0, 0);
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::memcmp(a, b, GetPixelCount() * sizeof(TPixel32)) == 0;
}

TRect GetDiffRect(const CImage32& a, const CImage32& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return TRect(0, 0, a.m_width, a.m_height);
    TRect diff;
    for (int32_t y = 0; y < a.m_height; ++y) {
        const TPixel32* ra = a.RowPtrConst(0, y, a.m_width);
        const TPixel32* rb = b.RowPtrConst(0, y, b.m_width);
        if (ra == nullptr || rb == nullptr)
            continue;
        int32_t first = 0;
        while (first < a.m_width && ra[first].m_v == rb[first].m_v)
            ++first;
        if (first == a.m_width)
            continue;
        int32_t last = a.m_width - 1;
        while (ra[last].m_v == rb[last].m_v)
            --last;
        diff.Include(TRect(first, y, last - first + 1, 1));
    }
    return diff;
}

bool CImage32::Crop(const TRect* rect)
{
    if (rect == nullptr || (rect->w == m_width && rect->h == m_height))
        return true;
    // A rectangle that misses the image leaves its first pixel as a 1 x 1
    // image (sized here: a 0 x 0 construction would keep no pixel at all).
    const TRect r = GetIntersectRect(TRect(0, 0, m_width, m_height), *rect);
    const int32_t w = std::max(r.w, 1);
    const int32_t h = std::max(r.h, 1);
    CImage32 part(w, h);
    if (part.m_width != w || part.m_height != h)
        return false;
    part.CopyAt(-r.x, -r.y, *this);
    return Copy(part);
}

} // namespace vask
