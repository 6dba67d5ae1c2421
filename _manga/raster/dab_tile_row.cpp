// The row rasterisers of tiled dabs: one template walks the row tile by tile
// and mask tile by mask tile; a small traits record per member decides the
// coverage details and the write rule.
#include "_manga/raster/dab_sample_lattice.h"
#include "_manga/raster/dab_tile.h"

#include "_manga/raster/dab_vector.h"
#include "_manga/pixel/blend.h"
#include "_manga/image/noise_table.h"
#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

constexpr int32_t kTileShift = 7;
constexpr int32_t kTileMask = 127;

// ---- tile access ----

// The target tile of (col, row): created and counted on the serial path,
// read from the table where the parallel pre-pass settled it.
template <class TTile>
typename TTile::TImageType* FetchTargetTile(TTile& target, int32_t col, int32_t row, bool counted)
{
    if (counted)
        return target.GetTileForWrite(col, row);
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(target.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(target.m_tilesY))
        return nullptr;
    return target.m_tiles[col + row * target.m_tilesX];
}

// The mask over a run of pixels up to the next mask-tile boundary: a walked
// pixel pointer into a present tile, or one value for the whole run (0 for
// an absent tile of value 0 and for positions outside the mask).
struct TMaskRun {
    const uint8_t* m_pixels = nullptr;
    uint32_t m_value = 255;
};

TMaskRun FetchMaskRun(CImageTile8& mask, int32_t mx, int32_t my, bool counted)
{
    TMaskRun run;
    run.m_value = 0;
    if (mx < 0 || my < 0 || mx >= mask.m_width || my >= mask.m_height)
        return run;
    const int32_t col = mx >> kTileShift;
    const int32_t row = my >> kTileShift;
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(mask.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(mask.m_tilesY))
        return run;
    TPixel8 value;
    const CImage8* tile = nullptr;
    if (counted) {
        tile = mask.GetTileOrValue(col, row, value);
    } else {
        const int32_t n = col + row * mask.m_tilesX;
        tile = mask.m_tiles[n];
        value = mask.m_uniform[n];
    }
    run.m_value = value.m_v;
    if (tile != nullptr)
        run.m_pixels = tile->m_pixels + (my & kTileMask) * tile->m_stride + (mx & kTileMask);
    return run;
}

// ---- coverage ----

// Exact (d2 >> shift) x h / divisor of the falloff index (GetFalloffIndex)
// by a multiplication with a correction step instead of a division per pixel.
class CFalloffIndex {
public:
    CFalloffIndex(int32_t h, int64_t r2) : m_h(h), m_shift((r2 >> 8) != 0 ? 8 : 0), m_divide(r2 >> m_shift) {}
    int64_t operator()(int64_t d2) const { return m_divide((d2 >> m_shift) * m_h); }

private:
    int64_t m_h;
    int m_shift;
    CExactDivider m_divide;
};

// GetSampleRowRoots two sample rows at a time on SSE2, as int32 roots, for
// dabs whose squared sample radius is at most 2^50 and whose sample rows lie
// within 2^25 units of the centre: there every square and difference is
// exact in doubles and the root is the truncated square root of
// rn2 - sy^2 - 1 (see LargestRootBelow). False where it does not apply.
bool GetSampleRowRootsAtOnce(const TDabSampleGrid& grid, int64_t sy0, int64_t rn2, int32_t* roots)
{
#if defined(__SSE2__)
    constexpr int64_t kRowLimit = int64_t(1) << 25;
    const int64_t syEnd = sy0 + (grid.m_rows - 1) * grid.m_stepY;
    if (rn2 > (int64_t(1) << 50) || sy0 <= -kRowLimit || syEnd >= kRowLimit || grid.m_rows > 16)
        return false;
    const __m128d limitBase = _mm_set1_pd(static_cast<double>(rn2 - 1));
    const __m128d step = _mm_set1_pd(2.0 * grid.m_stepY);
    const __m128d zero = _mm_setzero_pd();
    const __m128d none = _mm_set1_pd(-1.0);
    __m128d sy = _mm_set_pd(static_cast<double>(sy0 + grid.m_stepY), static_cast<double>(sy0));
    for (int64_t j = 0; j < grid.m_rows; j += 2) {
        // limit - 1 = rn2 - 1 - sy^2; no sample where it is negative.
        const __m128d below = _mm_sub_pd(limitBase, _mm_mul_pd(sy, sy));
        const __m128d outside = _mm_cmplt_pd(below, zero);
        const __m128d root = _mm_sqrt_pd(_mm_max_pd(below, zero));
        const __m128d picked = _mm_or_pd(_mm_and_pd(outside, none), _mm_andnot_pd(outside, root));
        const __m128i whole = _mm_cvttpd_epi32(picked);
        roots[j] = _mm_cvtsi128_si32(whole);
        if (j + 1 < grid.m_rows)
            roots[j + 1] = _mm_cvtsi128_si32(_mm_srli_si128(whole, 4));
        sy = _mm_add_pd(sy, step);
    }
    return true;
#else
    (void)grid;
    (void)sy0;
    (void)rn2;
    (void)roots;
    return false;
#endif
}

// What the pixels of one row share: the style's switches, the row's
// geometry and which of its pixels can be drawn at all.
template <class TPixel>
struct TRowContext {
    const TDabSetup<TPixel>& m_setup;
    bool m_soft;
    bool m_small;
    bool m_antiAlias;
    const int32_t* m_table;
    CFalloffIndex m_index;
    int64_t m_r2;
    int64_t m_c8x;    // hard: dx = 8 x - m_c8x
    int64_t m_dy;     // hard: 8 y - c8y
    int64_t m_softX;  // soft: x distance of a pixel centre = m_softX - 8 x
    int64_t m_softY2; // soft: squared y distance of the row's pixel centres
    int64_t m_sampleY; // n y - cny
    // Pixels outside [m_drawBegin, m_drawEnd) have no corner (hard) or
    // centre (soft) inside the circle; those in [m_fullBegin, m_fullEnd)
    // are wholly covered and need no corner test or supersampling.
    int32_t m_drawBegin = 0;
    int32_t m_drawEnd = 0;
    int32_t m_fullBegin = 0;
    int32_t m_fullEnd = 0;
    // The roots of the row's sample rows (see CountSamplesInside), worked
    // out once per row where the grid has at most kCachedRoots rows.
    static constexpr int64_t kCachedRoots = 16;
    int64_t m_roots[kCachedRoots];
    bool m_rootsCached = false;
    // Grids of step 1 and at most 2^16 columns on dabs whose sample units
    // stay far inside 32 bits count every cached row at once: the roots as
    // 32-bit values, -1 (no sample) past the grid's rows.
    static constexpr int64_t kNarrowLimit = int64_t(1) << 28;
    int32_t m_narrowRoots[kCachedRoots];
    int32_t m_narrowLows[kCachedRoots]; // -m_narrowRoots
    int32_t m_narrowRows = 0; // the grid's rows rounded up to a multiple of 4
    bool m_narrow = false;

    TRowContext(const TDabSetup<TPixel>& s, int32_t y)
        : m_setup(s), m_soft(s.m_style->m_soft != 0), m_small(s.m_small != 0), m_antiAlias(s.m_style->m_antiAlias != 0),
          m_table(s.m_falloff.m_table), m_index(s.m_h, s.m_style->m_soft != 0 ? s.m_r2 : 0), m_r2(s.m_r2),
          m_c8x(s.m_c8x),
          m_dy(static_cast<int64_t>(s.m_rowY8)), m_softX(static_cast<int64_t>(s.m_c8x) - 4),
          m_sampleY(static_cast<int64_t>(s.m_samples) * y - s.m_cny)
    {
        const int64_t softY = static_cast<int64_t>(s.m_c8y) - 4 - 8 * static_cast<int64_t>(y);
        m_softY2 = softY * softY;
        const int32_t begin = s.m_box->x;
        const int32_t end = s.m_box->x + s.m_box->w;
        if (m_soft) {
            const int64_t m = LargestRootBelow(m_r2 - m_softY2);
            GetPixelRange(m_softX, -m, m, begin, end, m_drawBegin, m_drawEnd);
            if (!m_small) {
                m_fullBegin = m_drawBegin;
                m_fullEnd = m_drawEnd;
            }
        } else if (m_small) {
            m_drawBegin = begin;
            m_drawEnd = end;
        } else {
            const int64_t dyNear = std::min(m_dy * m_dy, (m_dy + 8) * (m_dy + 8));
            const int64_t outer = LargestRootBelow(m_r2 - dyNear);
            GetPixelRange(m_c8x, -outer - 8, outer, begin, end, m_drawBegin, m_drawEnd);
            // Pixels with all four corners inside: those whose top-left
            // corner lies inside the inner radius and the others the corner
            // test would count four for.
            const int64_t dyFar = std::max(m_dy * m_dy, (m_dy + 8) * (m_dy + 8));
            const int64_t inner = LargestRootBelow(m_r2 - dyFar);
            GetPixelRange(m_c8x, -inner, inner - 8, begin, end, m_fullBegin, m_fullEnd);
        }
        const TDabSampleGrid& grid = s.m_grid;
        m_rootsCached = !m_soft && grid.m_columns > 0 && grid.m_rows > 0 && grid.m_rows <= kCachedRoots;
        if (!m_rootsCached)
            return;
        m_narrow = grid.m_stepX == 1 && grid.m_columns <= 65536 && s.m_rn + 2 * int64_t(s.m_samples) < kNarrowLimit;
        m_narrowRows = m_narrow ? static_cast<int32_t>((grid.m_rows + 3) & ~int64_t(3)) : 0;
        if (m_narrow && GetSampleRowRootsAtOnce(grid, m_sampleY, s.m_rn2, m_narrowRoots)) {
            for (int32_t j = 0; j < grid.m_rows; ++j)
                m_roots[j] = m_narrowRoots[j];
            for (int32_t j = static_cast<int32_t>(grid.m_rows); j < m_narrowRows; ++j)
                m_narrowRoots[j] = -1;
        } else {
            GetSampleRowRoots(grid, m_sampleY, s.m_rn2, m_roots);
            for (int32_t j = 0; j < m_narrowRows; ++j)
                m_narrowRoots[j] = j < grid.m_rows ? static_cast<int32_t>(m_roots[j]) : -1;
        }
        for (int32_t j = 0; j < m_narrowRows; ++j)
            m_narrowLows[j] = -m_narrowRoots[j];
    }

    // The falloff entry of a soft pixel; 0 skips it.
    uint32_t GetEntry(int32_t x) const
    {
        const int64_t dx = m_softX - 8 * static_cast<int64_t>(x);
        const int64_t d2 = dx * dx + m_softY2;
        if (d2 >= m_r2)
            return 0;
        const int32_t entry = m_table[m_index(d2)];
        return entry > 0 ? static_cast<uint32_t>(entry) : 0;
    }

    // Corners of a hard rim pixel inside the circle.
    int32_t CountCorners(int32_t x) const { return CountCornersInside(8 * static_cast<int64_t>(x) - m_c8x, m_dy, m_r2); }

    uint32_t GetCoverage(int32_t x) const
    {
        const int64_t sx = static_cast<int64_t>(m_setup.m_samples) * x - m_setup.m_cnx;
        const TDabSampleGrid& grid = m_setup.m_grid;
        if (!m_rootsCached)
            return GetDabCoverage(grid, sx, m_sampleY, m_setup.m_rn2);
        if (m_narrow && sx > -kNarrowLimit && sx < kNarrowLimit)
            return ScaleDabCoverage(grid, CountNarrowSamples(static_cast<int32_t>(sx), static_cast<int32_t>(grid.m_columns - 1)));
        return GetDabCoverageFromRoots(grid, sx, m_roots);
    }

    // CountSamplesInside over every cached row, for step 1: the sample
    // columns are the lattice, each row's inside ones -root .. root.
    int32_t CountNarrowSamples(int32_t sx, int32_t lastColumn) const
    {
        return CountLatticeSamples(m_narrowLows, m_narrowRoots, m_narrowRows, sx, lastColumn);
    }

    // Whether CollectHardAlphas can take pixels [from, to): hard pixels of a
    // narrow grid whose sample columns, up to three pixels past the end,
    // stay inside the narrow range.
    bool HasHardAlphaBatch(int32_t from, int32_t to) const
    {
        if (m_soft || !m_narrow)
            return false;
        const int64_t n = m_setup.m_samples;
        return n * from - m_setup.m_cnx > -kNarrowLimit && n * (static_cast<int64_t>(to) + 3) - m_setup.m_cnx < kNarrowLimit;
    }

    // Counts of the samples inside for the four pixels whose first sample
    // columns are sx, sx + n, sx + 2 n and sx + 3 n: CountNarrowSamples in
    // one lane per pixel.
    void CountNarrowSamples4(int32_t sx, int32_t n, int32_t lastColumn, int32_t* counts) const
    {
#if defined(__SSE2__)
        const __m128i x = _mm_add_epi32(_mm_set1_epi32(sx), _mm_setr_epi32(0, n, 2 * n, 3 * n));
        const __m128i last = _mm_set1_epi32(lastColumn);
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi32(1);
        __m128i sum = zero;
        for (int32_t j = 0; j < m_narrowRows; ++j) {
            const __m128i root = _mm_set1_epi32(m_narrowRoots[j]);
            __m128i from = _mm_sub_epi32(_mm_sub_epi32(zero, root), x);
            from = _mm_and_si128(from, _mm_cmpgt_epi32(from, zero));
            __m128i to = _mm_sub_epi32(root, x);
            const __m128i beyond = _mm_cmpgt_epi32(to, last);
            to = _mm_or_si128(_mm_and_si128(beyond, last), _mm_andnot_si128(beyond, to));
            __m128i count = _mm_sub_epi32(to, _mm_sub_epi32(from, one));
            count = _mm_and_si128(count, _mm_cmpgt_epi32(count, zero));
            sum = _mm_add_epi32(sum, count);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(counts), sum);
#else
        for (int32_t i = 0; i < 4; ++i)
            counts[i] = CountNarrowSamples(sx + i * n, lastColumn);
#endif
    }

    // The alphas of the hard pixels [from, to), those of [fullFrom, fullTo)
    // wholly covered, at start alpha before coverage, as VisitSegment finds
    // them without mask, dither or texture; skip where it paints nothing.
    template <class TAlpha>
    void CollectHardAlphas(int32_t from, int32_t to, int32_t fullFrom, int32_t fullTo, uint32_t start, TAlpha skip,
                           TAlpha* alphas) const
    {
        const TDabSampleGrid& grid = m_setup.m_grid;
        const int32_t n = m_setup.m_samples;
        const int32_t lastColumn = static_cast<int32_t>(grid.m_columns - 1);
        for (int32_t x = from; x < to; x += 4) {
            const int32_t lanes = std::min(4, to - x);
            if (x >= fullFrom && x + lanes <= fullTo) {
                std::fill(alphas + (x - from), alphas + (x - from + lanes), static_cast<TAlpha>(start));
                continue;
            }
            int32_t counts[4];
            CountNarrowSamples4(static_cast<int32_t>(static_cast<int64_t>(n) * x - m_setup.m_cnx), n, lastColumn, counts);
            for (int32_t i = 0; i < lanes; ++i) {
                const int32_t at = x + i;
                const bool full = at >= fullFrom && at < fullTo;
                const int32_t corners = m_small ? 1 : CountCorners(at);
                const uint32_t coverage = ScaleDabCoverage(grid, counts[i]);
                uint32_t alpha = start;
                bool painted = true;
                if (!full && corners < 4) {
                    painted = corners != 0 && (m_antiAlias || coverage >= 128);
                    alpha = m_antiAlias ? MulDiv255(coverage, start) : start;
                }
                alphas[at - from] = painted ? static_cast<TAlpha>(alpha) : skip;
            }
        }
    }

    // Folds a partial pixel's coverage into the alpha; false skips the pixel.
    bool ApplyCoverage(int32_t x, uint32_t& alpha) const
    {
        const uint32_t coverage = GetCoverage(x);
        if (!m_antiAlias)
            return coverage >= 128;
        alpha = MulDiv255(coverage, alpha);
        return true;
    }
};

// ---- write rules ----

inline uint32_t Lerp255(uint32_t d, uint32_t v, uint32_t a)
{
    return Div255(v * a + d * (255 - a));
}

inline uint32_t Lerp65535(uint32_t d, uint32_t v, uint32_t a)
{
    return Div65535(v * a + d * (65535 - a));
}

// Grey values: maximum of the alpha, a full write, union or lerp.
template <uint32_t kFull>
inline uint32_t WriteGrey(uint32_t d, uint32_t v, uint32_t a, bool maximum, bool unite)
{
    if (maximum)
        return a > d ? a : d;
    if (a >= kFull)
        return v;
    if (unite) {
        const uint32_t s = kFull == 255 ? MulDiv255(v, a) : MulDiv65535(v, a);
        return d + s - (kFull == 255 ? MulDiv255(d, s) : MulDiv65535(d, s));
    }
    return kFull == 255 ? Lerp255(d, v, a) : Lerp65535(d, v, a);
}

uint64_t Load64(const TPixel64* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store64(TPixel64* p, uint64_t v)
{
    p->m_b = static_cast<uint16_t>(v);
    p->m_g = static_cast<uint16_t>(v >> 16);
    p->m_r = static_cast<uint16_t>(v >> 32);
    p->m_a = static_cast<uint16_t>(v >> 48);
}

// ---- members ----
// Each member names its pixel, alpha range and features and writes one pixel.

struct TRow8 {
    typedef TPixel8 TPixel;
    static constexpr uint32_t kFull = 255;
    static constexpr bool kMaxPreTest = true;
    static constexpr bool kDither = true;
    static constexpr bool kTexture = true;
    static constexpr bool kAlphaRow = true;
    static uint32_t StartAlpha(const TDabSetup<TPixel8>& s)
    {
        return s.m_maximum ? s.m_maxValue : s.m_style->m_opacity;
    }
    static void Write(TPixel8* p, uint32_t a, const TDabSetup<TPixel8>& s)
    {
        p->m_v = static_cast<uint8_t>(WriteGrey<255>(p->m_v, s.m_value.m_v, a, s.m_maximum,
                                                                         s.m_style->m_unionBlend));
    }
    // Rows of alphas: an alpha of 0 leaves a pixel under the lerp and the
    // maximum, so it marks the skipped ones; union writes pixel by pixel, and
    // so do runs shorter than the narrowest vector group.
    typedef uint8_t TAlpha;
    static constexpr TAlpha kSkip = 0;
    static bool HasAlphaRow(const TDabSetup<TPixel8>& s, int32_t count)
    {
        return count >= 16 && (!s.m_style->m_unionBlend || s.m_maximum);
    }
    static void WriteAlphaRow(TPixel8* p, const uint8_t* alphas, int32_t count, const TDabSetup<TPixel8>& s)
    {
        for (int32_t i = PaintDabGreyRow8(&p->m_v, alphas, count, s.m_value.m_v, s.m_maximum != 0); i < count; ++i) {
            if (alphas[i] != kSkip)
                Write(p + i, alphas[i], s);
        }
    }
};

struct TRow16 {
    typedef TPixel16 TPixel;
    static constexpr uint32_t kFull = 65535;
    static constexpr bool kMaxPreTest = false;
    static constexpr bool kDither = true;
    static constexpr bool kTexture = true;
    static constexpr bool kAlphaRow = false;
    static uint32_t StartAlpha(const TDabSetup<TPixel16>& s) { return s.m_style->m_opacity; }
    static void Write(TPixel16* p, uint32_t a, const TDabSetup<TPixel16>& s)
    {
        p->m_v = static_cast<uint16_t>(WriteGrey<65535>(p->m_v, s.m_value.m_v, a, s.m_maximum,
                                                                                s.m_style->m_unionBlend));
    }
};

struct TRow32 {
    typedef TPixel32 TPixel;
    static constexpr uint32_t kFull = 255;
    static constexpr bool kMaxPreTest = false;
    static constexpr bool kDither = true;
    static constexpr bool kTexture = false;
    static constexpr bool kAlphaRow = true;
    static uint32_t StartAlpha(const TDabSetup<TPixel32>& s) { return s.m_style->m_opacity; }
    static void Write(TPixel32* p, uint32_t a, const TDabSetup<TPixel32>& s)
    {
        uint32_t d = p->m_v;
        if (s.m_style->m_normalBlend)
            BlendDabOver32(d, s.m_value.m_v, a);
        else
            BlendNormalProtect32(d, s.m_value.m_v, a);
        p->m_v = d;
    }
    // Wholly covered pixels at one alpha; false where Write must paint them
    // one by one.
    static bool WriteRun(TPixel32* p, int32_t count, uint32_t a, const TDabSetup<TPixel32>& s)
    {
        if (!s.m_style->m_normalBlend)
            return false;
        BlendDabOverRow32(&p->m_v, count, s.m_value.m_v, a);
        return true;
    }
    typedef uint32_t TAlpha;
    static constexpr TAlpha kSkip = kDabSkip;
    static bool HasAlphaRow(const TDabSetup<TPixel32>& s, int32_t) { return s.m_style->m_normalBlend != 0; }
    static void WriteAlphaRow(TPixel32* p, const uint32_t* alphas, int32_t count, const TDabSetup<TPixel32>& s)
    {
        BlendDabOverAlphaRow32(&p->m_v, alphas, count, s.m_value.m_v);
    }
};

struct TRow64 {
    typedef TPixel64 TPixel;
    static constexpr uint32_t kFull = 65535;
    static constexpr bool kMaxPreTest = false;
    static constexpr bool kDither = true;
    static constexpr bool kTexture = true;
    static constexpr bool kAlphaRow = true;
    static uint32_t StartAlpha(const TDabSetup<TPixel64>& s) { return s.m_style->m_opacity; }
    static void Write(TPixel64* p, uint32_t a, const TDabSetup<TPixel64>& s)
    {
        uint64_t d = Load64(p);
        const uint64_t c = Load64(&s.m_value);
        if (s.m_style->m_normalBlend)
            BlendDabOver64(d, c, a);
        else
            BlendNormalProtect64(d, c, a);
        Store64(p, d);
    }
    static bool WriteRun(TPixel64* p, int32_t count, uint32_t a, const TDabSetup<TPixel64>& s)
    {
        if (!s.m_style->m_normalBlend)
            return false;
        BlendDabOverRow64(p, count, Load64(&s.m_value), a);
        return true;
    }
    typedef double TAlpha;
    static constexpr TAlpha kSkip = kDabSkip64;
    static bool HasAlphaRow(const TDabSetup<TPixel64>& s, int32_t) { return s.m_style->m_normalBlend != 0; }
    static void WriteAlphaRow(TPixel64* p, const double* alphas, int32_t count, const TDabSetup<TPixel64>& s)
    {
        BlendDabOverAlphaRow64(p, alphas, count, Load64(&s.m_value));
    }
};

// Colour channels source-over, alpha lerped towards the colour's alpha.
struct TRow64AlphaLerp {
    typedef TPixel64 TPixel;
    static constexpr uint32_t kFull = 65535;
    static constexpr bool kMaxPreTest = false;
    static constexpr bool kDither = false;
    static constexpr bool kTexture = true;
    static constexpr bool kAlphaRow = false;
    static uint32_t StartAlpha(const TDabSetup<TPixel64>& s) { return s.m_style->m_opacity; }
    static void Write(TPixel64* p, uint32_t a, const TDabSetup<TPixel64>& s)
    {
        uint64_t d = Load64(p);
        const uint64_t c = Load64(&s.m_value);
        const uint32_t da = static_cast<uint32_t>(d >> 48);
        uint64_t over = d;
        BlendDabOver64(over, c, a);
        if (da != 0) {
            const uint64_t alpha = Lerp65535(da, static_cast<uint32_t>(c >> 48), a);
            over = (over & 0x0000FFFFFFFFFFFFull) | (alpha << 48);
        }
        Store64(p, over);
    }
};

// Below the noise threshold the pixel is skipped; otherwise its alpha
// (compared by its high byte when 16-bit) becomes full.
template <uint32_t kFull>
bool ApplyDither(uint32_t& alpha, int32_t x, int32_t y)
{
    const uint32_t level = kFull == 255 ? alpha : alpha >> 8;
    if (level < GetNoise(x, y))
        return false;
    alpha = kFull;
    return true;
}

// The alpha of every pixel of [x, end) of row y that is painted, handed to
// paint(p, x, alpha) in order; p points at pixel x, maskPixel at its mask
// pixel or null.
template <class TMember, bool kFull, class TPaint>
void VisitSegment(typename TMember::TPixel* p, const uint8_t* maskPixel, uint32_t maskValue, bool hasMask, int32_t x,
                  int32_t end, int32_t y, const CImage8* texture, const TRowContext<typename TMember::TPixel>& c,
                  TPaint paint)
{
    const TDabSetup<typename TMember::TPixel>& s = c.m_setup;
    const bool dither = TMember::kDither && s.m_style->m_dither != 0;
    const bool maximumTest = TMember::kMaxPreTest && s.m_maximum != 0;
    const uint32_t maxValue = s.m_maxValue;
    const uint32_t startAlpha = TMember::StartAlpha(s);
    for (; x < end; ++x, ++p) {
        const uint32_t m = maskPixel != nullptr ? *maskPixel++ : maskValue;
        if constexpr (TMember::kMaxPreTest) {
            if (maximumTest && p->m_v >= maxValue)
                continue;
        }
        uint32_t alpha = startAlpha;
        bool partial = false;
        if (c.m_soft) {
            alpha = c.GetEntry(x);
            if (alpha == 0)
                continue;
            partial = !kFull;
        } else if (!kFull) {
            const int32_t corners = c.m_small ? 1 : c.CountCorners(x);
            if (corners == 0)
                continue;
            partial = corners < 4;
        }
        if (hasMask && !ApplyDabMask(alpha, m))
            continue;
        if (partial && !c.ApplyCoverage(x, alpha))
            continue;
        if constexpr (TMember::kDither) {
            if (dither && !ApplyDither<TMember::kFull>(alpha, x, y))
                continue;
        }
        if constexpr (TMember::kTexture) {
            if (texture != nullptr)
                alpha = MulDiv255(texture->GetPixelWrap(x, y).m_v, alpha);
        }
        paint(p, x, alpha);
    }
}

// Whether the wholly covered pixels of a row all take the member's start
// alpha.
template <class TMember>
bool IsUniformRun(const TRowContext<typename TMember::TPixel>& c, bool hasMask, const CImage8* texture)
{
    const TDabSetup<typename TMember::TPixel>& s = c.m_setup;
    const bool dither = TMember::kDither && s.m_style->m_dither != 0;
    const bool maximumTest = TMember::kMaxPreTest && s.m_maximum != 0;
    return !c.m_soft && !hasMask && !dither && !maximumTest && (!TMember::kTexture || texture == nullptr);
}

// The pixels [x, end) of row y (at most a tile's width), all inside the
// row's full range (kFull) or all outside it; p points at pixel x, maskPixel
// at its mask pixel or null.
template <class TMember, bool kFull>
void DrawSegment(typename TMember::TPixel* p, const uint8_t* maskPixel, uint32_t maskValue, bool hasMask, int32_t x,
                 int32_t end, int32_t y, const CImage8* texture, const TRowContext<typename TMember::TPixel>& c)
{
    typedef typename TMember::TPixel TPixel;
    const TDabSetup<TPixel>& s = c.m_setup;
    const uint32_t startAlpha = TMember::StartAlpha(s);
    if (kFull && IsUniformRun<TMember>(c, hasMask, texture)) {
        // Wholly covered hard pixels at one alpha.
        if constexpr (std::is_same_v<TMember, TRow32> || std::is_same_v<TMember, TRow64>) {
            if (TMember::WriteRun(p, end - x, startAlpha, s))
                return;
        }
        if constexpr (TMember::kAlphaRow) {
            if (TMember::HasAlphaRow(s, end - x) && end - x <= kTileMask + 1) {
                typename TMember::TAlpha alphas[kTileMask + 1];
                std::fill(alphas, alphas + (end - x), static_cast<typename TMember::TAlpha>(startAlpha));
                TMember::WriteAlphaRow(p, alphas, end - x, s);
                return;
            }
        }
        for (; x < end; ++x, ++p)
            TMember::Write(p, startAlpha, s);
        return;
    }
    if constexpr (TMember::kAlphaRow) {
        if (TMember::HasAlphaRow(s, end - x) && end - x <= kTileMask + 1) {
            // The alphas first, then one row of the write.
            typename TMember::TAlpha alphas[kTileMask + 1];
            const int32_t first = x;
            std::fill(alphas, alphas + (end - first), static_cast<typename TMember::TAlpha>(TMember::kSkip));
            VisitSegment<TMember, kFull>(p, maskPixel, maskValue, hasMask, x, end, y, texture, c,
                                         [&](TPixel*, int32_t at, uint32_t alpha) {
                                             alphas[at - first] = static_cast<typename TMember::TAlpha>(alpha);
                                         });
            TMember::WriteAlphaRow(p, alphas, end - first, s);
            return;
        }
    }
    VisitSegment<TMember, kFull>(p, maskPixel, maskValue, hasMask, x, end, y, texture, c,
                                 [&](TPixel* at, int32_t, uint32_t alpha) { TMember::Write(at, alpha, s); });
}

// Wholly covered runs at least this long are painted at one alpha, apart
// from the rims.
constexpr int32_t kLongUniformRun = 24;

// Pixels [from, to) of row y, [fullFrom, fullTo) of them wholly covered:
// the alphas of all first, then one row of the member's write. p points at
// pixel from, maskPixel at its mask pixel or null.
template <class TMember>
void DrawAlphaRun(typename TMember::TPixel* p, const uint8_t* maskPixel, uint32_t maskValue, bool hasMask,
                  int32_t from, int32_t to, int32_t fullFrom, int32_t fullTo, int32_t y, const CImage8* texture,
                  const TRowContext<typename TMember::TPixel>& c)
{
    typedef typename TMember::TAlpha TAlpha;
    TAlpha alphas[kTileMask + 1];
    std::fill(alphas, alphas + (to - from), static_cast<TAlpha>(TMember::kSkip));
    auto collect = [&](typename TMember::TPixel*, int32_t at, uint32_t alpha) {
        alphas[at - from] = static_cast<TAlpha>(alpha);
    };
    auto visit = [&](int32_t a, int32_t b, auto full) {
        if (a < b)
            VisitSegment<TMember, decltype(full)::value>(p + (a - from),
                                                         maskPixel != nullptr ? maskPixel + (a - from) : nullptr,
                                                         maskValue, hasMask, a, b, y, texture, c, collect);
    };
    visit(from, fullFrom, std::false_type());
    visit(fullFrom, fullTo, std::true_type());
    visit(fullTo, to, std::false_type());
    TMember::WriteAlphaRow(p, alphas, to - from, c.m_setup);
}

// Pixels [x, end) of row y in one target tile and one mask run; p points at
// pixel x. Split into the parts before, inside and after the full range.
template <class TMember>
void DrawRun(typename TMember::TPixel* p, int32_t x, int32_t end, int32_t y, const TMaskRun& maskRun, bool hasMask,
             const CImage8* texture, const TRowContext<typename TMember::TPixel>& c)
{
    const int32_t from = std::max(x, c.m_drawBegin);
    const int32_t to = std::min(end, c.m_drawEnd);
    if (from >= to)
        return;
    const int32_t fullFrom = std::min(std::max(from, c.m_fullBegin), to);
    const int32_t fullTo = std::max(std::min(to, c.m_fullEnd), fullFrom);
    if constexpr (TMember::kAlphaRow) {
        // Hard rims around a short covered part: their alphas four pixels
        // at a time, then one row of the write or the pixels one by one.
        if (fullTo - fullFrom < kLongUniformRun && IsUniformRun<TMember>(c, hasMask, texture) &&
            c.HasHardAlphaBatch(from, to)) {
            typedef typename TMember::TAlpha TAlpha;
            const TDabSetup<typename TMember::TPixel>& s = c.m_setup;
            TAlpha alphas[kTileMask + 1];
            c.CollectHardAlphas(from, to, fullFrom, fullTo, TMember::StartAlpha(s), TMember::kSkip, alphas);
            typename TMember::TPixel* first = p + (from - x);
            if (TMember::HasAlphaRow(s, to - from)) {
                TMember::WriteAlphaRow(first, alphas, to - from, s);
                return;
            }
            for (int32_t i = 0; i < to - from; ++i) {
                if (alphas[i] != TMember::kSkip)
                    TMember::Write(first + i, static_cast<uint32_t>(alphas[i]), s);
            }
            return;
        }
        // Short covered parts join the rims in one row of the write.
        if (TMember::HasAlphaRow(c.m_setup, to - from) &&
            (fullTo - fullFrom < kLongUniformRun || !IsUniformRun<TMember>(c, hasMask, texture))) {
            DrawAlphaRun<TMember>(p + (from - x), maskRun.m_pixels != nullptr ? maskRun.m_pixels + (from - x) : nullptr,
                                  maskRun.m_value, hasMask, from, to, fullFrom, fullTo, y, texture, c);
            return;
        }
    }
    auto segment = [&](int32_t a, int32_t b, bool full) {
        if (a >= b)
            return;
        const uint8_t* mask = maskRun.m_pixels != nullptr ? maskRun.m_pixels + (a - x) : nullptr;
        if (full)
            DrawSegment<TMember, true>(p + (a - x), mask, maskRun.m_value, hasMask, a, b, y, texture, c);
        else
            DrawSegment<TMember, false>(p + (a - x), mask, maskRun.m_value, hasMask, a, b, y, texture, c);
    };
    segment(from, fullFrom, false);
    segment(fullFrom, fullTo, true);
    segment(fullTo, to, false);
}

// 1-bit pixels [x, end) of row y; row points at the tile row's bytes.
void DrawRun1(uint8_t* row, int32_t x, int32_t end, int32_t y, const TMaskRun& maskRun, bool hasMask,
              const TRowContext<TPixel8>& c)
{
    const TDabParam<TPixel8>& style = *c.m_setup.m_style;
    const bool ink = (c.m_setup.m_value.m_v & 1) != 0;
    const int32_t from = std::max(x, c.m_drawBegin);
    const int32_t to = std::min(end, c.m_drawEnd);
    const uint8_t* maskPixel = maskRun.m_pixels != nullptr ? maskRun.m_pixels + (from - x) : nullptr;
    for (x = from; x < to; ++x) {
        const uint32_t m = maskPixel != nullptr ? *maskPixel++ : maskRun.m_value;
        if (hasMask && m < 128)
            continue;
        if (c.m_soft) {
            const uint32_t entry = c.GetEntry(x);
            if (entry == 0 || (style.m_dither && GetNoise(x, y) > entry))
                continue;
        } else {
            const bool full = x >= c.m_fullBegin && x < c.m_fullEnd;
            const int32_t corners = full ? 4 : c.m_small ? 1 : c.CountCorners(x);
            if (corners == 0)
                continue;
            if (style.m_dither && GetNoise(x, y) > style.m_opacity)
                continue;
            if (corners < 4 && c.GetCoverage(x) <= 127)
                continue;
        }
        uint8_t& byte = row[(x & kTileMask) >> 3];
        const uint8_t bit = static_cast<uint8_t>(1u << (x & 7));
        byte = ink ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    }
}

// Walks row y of the box: target tiles are fetched when the row starts and
// at every multiple of 128, mask tiles likewise along the mask's x; each
// piece between two such points is handed to drawRun(tile, x, end, maskRun).
template <class TTile, class TPixel, class TDrawRun>
void WalkDabRow(TTile& target, CImageTile8* mask, const TDabSetup<TPixel>& s, int32_t y, TDrawRun drawRun)
{
    const bool counted = !s.m_tilesReady;
    const int32_t xEnd = s.m_box->x + s.m_box->w;
    int32_t x = s.m_box->x;
    int32_t mx = s.m_maskX;
    int32_t tileEnd = x;
    int32_t maskEnd = mask != nullptr ? x : xEnd;
    typename TTile::TImageType* tile = nullptr;
    TMaskRun maskRun;
    while (x < xEnd) {
        if (x == tileEnd) {
            tile = FetchTargetTile(target, x >> kTileShift, y >> kTileShift, counted);
            if (tile == nullptr)
                return;
            tileEnd = std::min(xEnd, (x | kTileMask) + 1);
        }
        if (mask != nullptr && x == maskEnd) {
            maskRun = FetchMaskRun(*mask, mx, s.m_maskY, counted);
            maskEnd = x + (128 - (mx & kTileMask));
        }
        const int32_t end = std::min(tileEnd, maskEnd);
        if (mask == nullptr || maskRun.m_pixels != nullptr || maskRun.m_value != 0)
            drawRun(*tile, x, end, maskRun);
        if (maskRun.m_pixels != nullptr)
            maskRun.m_pixels += end - x;
        mx += end - x;
        x = end;
    }
}

template <class TMember, class TTile>
void DrawMemberRow(TTile& target, CImageTile8* mask, const CImage8* texture,
                   const TDabSetup<typename TMember::TPixel>& s, int32_t y)
{
    typedef typename TMember::TPixel TPixel;
    if (s.m_style->m_soft && s.m_falloff.m_table == nullptr)
        return;
    const TRowContext<TPixel> row(s, y);
    const bool hasMask = mask != nullptr;
    WalkDabRow(target, mask, s, y, [&](typename TTile::TImageType& tile, int32_t x, int32_t end, const TMaskRun& run) {
        TPixel* p = reinterpret_cast<TPixel*>(tile.m_pixels + (y & kTileMask) * tile.m_stride) + (x & kTileMask);
        DrawRun<TMember>(p, x, end, y, run, hasMask, texture, row);
    });
}

} // namespace

void DrawDabRow(CImageTile1& target, CImageTile8* mask, const CImage8*, const TDabSetup<TPixel8>& s, int32_t y)
{
    if (s.m_style->m_soft && s.m_falloff.m_table == nullptr)
        return;
    const TRowContext<TPixel8> row(s, y);
    const bool hasMask = mask != nullptr;
    WalkDabRow(target, mask, s, y, [&](CImage1& tile, int32_t x, int32_t end, const TMaskRun& run) {
        DrawRun1(tile.m_pixels + (y & kTileMask) * tile.m_stride, x, end, y, run, hasMask, row);
    });
}

void DrawDabRow(CImageTile8& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel8>& s,
                int32_t y)
{
    DrawMemberRow<TRow8>(target, mask, texture, s, y);
}

void DrawDabRow(CImageTile16& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel16>& s,
                int32_t y)
{
    DrawMemberRow<TRow16>(target, mask, texture, s, y);
}

void DrawDabRow(CImageTile32& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel32>& s,
                int32_t y)
{
    DrawMemberRow<TRow32>(target, mask, texture, s, y);
}

void DrawDabRow(CImageTile64& target, CImageTile8* mask, const CImage8* texture, const TDabSetup<TPixel64>& s,
                int32_t y)
{
    DrawMemberRow<TRow64>(target, mask, texture, s, y);
}

void DrawDabRowAlphaLerp(CImageTile64& target, CImageTile8* mask, const CImage8* texture,
                         const TDabSetup<TPixel64>& s, int32_t y)
{
    DrawMemberRow<TRow64AlphaLerp>(target, mask, texture, s, y);
}

} // namespace vask
