#include "_manga/raster/disc.h"

#include "_manga/image/image_tile_format.h"
#include "_manga/image/image_view.h"
#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

// ---- disc fills ----

// Bounds that keep every fixed-point value of a disc fill far inside 64 bits
// (squares of sub-sample offsets stay below 2^62).
const double kMaxDiscReach = 1048576.0;
const int32_t kMaxDiscSamples = 1024;

// The disc as the integer set-up reads it. The radius is cut to 4 pixels
// beyond the target's farthest corner, which leaves every pixel of the target
// classified as before (all of them lie wholly inside either way), then both
// radius and centre are held within kMaxDiscReach of the target.
TDabCircle BoundDisc(const TDabCircle& disc, int32_t width, int32_t height)
{
    const double fx = std::max(std::fabs(disc.m_x), std::fabs(disc.m_x - width));
    const double fy = std::max(std::fabs(disc.m_y), std::fabs(disc.m_y - height));
    TDabCircle d;
    d.m_radius = std::min(disc.m_radius, std::min(std::hypot(fx, fy) + 4.0, kMaxDiscReach));
    d.m_x = std::min(std::max(disc.m_x, -kMaxDiscReach), width + kMaxDiscReach);
    d.m_y = std::min(std::max(disc.m_y, -kMaxDiscReach), height + kMaxDiscReach);
    return d;
}

// The supersampling set-up of rim pixels: n units per pixel.
struct TDiscSampler {
    TDabSampleGrid grid;
    int64_t n;
    int64_t cnx;
    int64_t cny;
    int64_t rn2;

    TDiscSampler(const TDabCircle& d, int32_t samples, int32_t stepX, int32_t stepY)
    {
        const int32_t units = std::min(samples, kMaxDiscSamples);
        grid = MakeDabSampleGrid(units, stepX, stepY);
        n = units;
        cnx = static_cast<int64_t>(d.m_x * units);
        cny = static_cast<int64_t>(d.m_y * units);
        const int64_t rn = static_cast<int64_t>(d.m_radius * units);
        rn2 = rn * rn;
    }
    uint32_t Coverage(int32_t px, int32_t py) const { return GetDabCoverage(grid, n * px - cnx, n * py - cny, rn2); }
};

// How many corners of a pixel, given in 1/32 pixel from the centre, lie
// strictly inside r2.
int32_t CountCorners32(int64_t dx, int64_t dy, int64_t r2)
{
    const int64_t dx2 = dx * dx;
    const int64_t dxe2 = (dx + 32) * (dx + 32);
    const int64_t dy2 = dy * dy;
    const int64_t dye2 = (dy + 32) * (dy + 32);
    return (dx2 + dy2 < r2) + (dxe2 + dy2 < r2) + (dx2 + dye2 < r2) + (dxe2 + dye2 < r2);
}

void WriteDiscPixel(CImage32& target, int32_t x, int32_t y, const TDabParam<TPixel32>& style, uint32_t opacity)
{
    if (style.m_normalBlend)
        target.BlendPixel(x, y, style.m_value, opacity);
    else
        target.BlendPixelInside(x, y, style.m_value, opacity);
}

void WriteDiscPixel(CImage8& target, int32_t x, int32_t y, const TDabParam<TPixel8>& style, uint32_t opacity)
{
    target.BlendPixel(x, y, style.m_value, opacity);
}

// ---- disc walk ----

// floor(sqrt(v)) for 0 <= v < 2^62.
int64_t FloorSqrt(int64_t v)
{
    int64_t a = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (a > 0 && a * a > v)
        --a;
    while ((a + 1) * (a + 1) <= v)
        ++a;
    return a;
}

// Half width of row dy of the disc spans of radius r (|dy| <= r).
int64_t GetDiscHalfWidth(int64_t r, int64_t dy)
{
    const int64_t w2 = r * r - dy * dy;
    return w2 <= 0 ? 0 : FloorSqrt(w2);
}

// Calls run(tile, n, x0, x1, y) for every piece x0 .. x1 of row y of the
// disc spans of radius r around (cx, cy) that lies inside the image and in
// one tile, n (the tile, null when absent: m_uniform[n] throughout), row by
// row from the top, until it returns false.
template <class TTile, class TRun>
void WalkDiscRuns(const TTile& image, int32_t cx, int32_t cy, int32_t r, TRun run)
{
    constexpr int32_t kShift = 7;
    constexpr int32_t kMask = (1 << kShift) - 1;
    static_assert(TTile::kTileSize == 1 << kShift, "tiles of 128 pixels");
    const int64_t firstRow = std::max<int64_t>(-r, -static_cast<int64_t>(cy));
    const int64_t lastRow = std::min<int64_t>(r, static_cast<int64_t>(image.m_height) - 1 - cy);
    for (int64_t dy = firstRow; dy <= lastRow; ++dy) {
        const int64_t a = GetDiscHalfWidth(r, dy);
        const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(cx + a, static_cast<int64_t>(image.m_width) - 1));
        const int32_t y = static_cast<int32_t>(cy + dy);
        for (int32_t x = static_cast<int32_t>(std::max<int64_t>(cx - a, 0)); x <= x1;) {
            const int32_t end = std::min(x1, x | kMask);
            const int32_t n = (x >> kShift) + (y >> kShift) * image.m_tilesX;
            if (!run(image.m_tiles[n], n, x & kMask, end & kMask, y & kMask))
                return;
            x = end + 1;
        }
    }
}

// Calls visit with every pixel of the disc spans of radius r around (cx, cy)
// that lies inside the image, row by row from the top, until it returns
// false. Only the rows and columns inside the image are walked.
template <class TTile, class TVisit>
void WalkDisc(const TTile& image, int32_t cx, int32_t cy, int32_t r, TVisit visit)
{
    typedef typename TTile::TImageType TImage;
    WalkDiscRuns(image, cx, cy, r, [&](const TImage* tile, int32_t n, int32_t x0, int32_t x1, int32_t y) {
        for (int32_t x = x0; x <= x1; ++x) {
            if (!visit(tile != nullptr ? TTileFormat<TImage>::Load(*tile, x, y) : image.m_uniform[n]))
                return false;
        }
        return true;
    });
}

// The alpha-weighted sums of a colour disc.
struct TWeightedSums {
    uint64_t count = 0;
    uint64_t a = 0;
    uint64_t r = 0;
    uint64_t g = 0;
    uint64_t b = 0;

    void Add(uint64_t pa, uint64_t pr, uint64_t pg, uint64_t pb)
    {
        ++count;
        if (pa == 0)
            return;
        a += pa;
        r += pr * pa;
        g += pg * pa;
        b += pb * pa;
    }
    // Add of the pixel k times.
    void AddRepeated(uint64_t pa, uint64_t pr, uint64_t pg, uint64_t pb, uint64_t k)
    {
        count += k;
        if (pa == 0)
            return;
        a += pa * k;
        r += pr * pa * k;
        g += pg * pa * k;
        b += pb * pa * k;
    }
    bool IsEmpty() const { return count == 0 || a == 0; }
    // Add of n 64-bit pixels stored from bytes on.
    void AddRow64(const uint8_t* bytes, int32_t n);

private:
    // AddRow64 of a row whose pixels all have one alpha (a painted canvas
    // mostly has); false, adding nothing, for any other row.
    bool AddEvenRow64(const uint8_t* bytes, int32_t n);
};

#if defined(__SSE2__)
bool TWeightedSums::AddEvenRow64(const uint8_t* bytes, int32_t n)
{
    // Plain channel sums in 32-bit lanes hold up to 65536 pixels of 65535.
    constexpr int32_t kMaxRun = 65536;
    if (n <= 0 || n > kMaxRun)
        return false;
    uint16_t alpha;
    std::memcpy(&alpha, bytes + 6, sizeof alpha);
    // Every weight is the one alpha: the weighted sums are it times the
    // plain ones. Pixels go two at a time, B G R A of both added lane by
    // lane, while the alpha lanes are compared with the first pixel's.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i first = _mm_set1_epi16(static_cast<int16_t>(alpha));
    const __m128i colourOfFirst = _mm_andnot_si128(alphaLanes, first);
    __m128i same = _mm_set1_epi16(-1);
    __m128i sums = zero;
    int32_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 8 * i));
        const __m128i alphas = _mm_or_si128(colourOfFirst, _mm_and_si128(alphaLanes, v));
        same = _mm_and_si128(same, _mm_cmpeq_epi16(alphas, first));
        sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_unpacklo_epi16(v, zero), _mm_unpackhi_epi16(v, zero)));
    }
    if (_mm_movemask_epi8(same) != 0xFFFF)
        return false;
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
    uint64_t plain[3] = {lanes[0], lanes[1], lanes[2]};
    if (i < n) {
        TPixel64 p;
        std::memcpy(&p, bytes + 8 * i, sizeof p);
        if (p.m_a != alpha)
            return false;
        plain[0] += p.m_b;
        plain[1] += p.m_g;
        plain[2] += p.m_r;
    }
    count += static_cast<uint64_t>(n);
    a += uint64_t{alpha} * static_cast<uint64_t>(n);
    b += uint64_t{alpha} * plain[0];
    g += uint64_t{alpha} * plain[1];
    r += uint64_t{alpha} * plain[2];
    return true;
}
#endif

void TWeightedSums::AddRow64(const uint8_t* bytes, int32_t n)
{
    int32_t i = 0;
#if defined(__SSE2__)
    if (AddEvenRow64(bytes, n))
        return;
    // Two pixels B, G, R, A at a time: B, G and R times A, and A times 1,
    // summed in 64-bit lanes B G and R A.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i ones = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
    __m128i sumBG = zero;
    __m128i sumRA = zero;
    for (; i + 2 <= n; i += 2) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 8 * i));
        const __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), ones);
        const __m128i low = _mm_mullo_epi16(v, weight);
        const __m128i high = _mm_mulhi_epu16(v, weight);
        const __m128i first = _mm_unpacklo_epi16(low, high);
        const __m128i second = _mm_unpackhi_epi16(low, high);
        sumBG = _mm_add_epi64(sumBG, _mm_add_epi64(_mm_unpacklo_epi32(first, zero), _mm_unpacklo_epi32(second, zero)));
        sumRA = _mm_add_epi64(sumRA, _mm_add_epi64(_mm_unpackhi_epi32(first, zero), _mm_unpackhi_epi32(second, zero)));
    }
    uint64_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sumBG);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 2), sumRA);
    b += lanes[0];
    g += lanes[1];
    r += lanes[2];
    a += lanes[3];
    count += static_cast<uint64_t>(i);
#endif
    for (; i < n; ++i) {
        TPixel64 p;
        std::memcpy(&p, bytes + 8 * i, sizeof p);
        Add(p.m_a, p.m_r, p.m_g, p.m_b);
    }
}

template <class TTile>
bool IsZeroPixel(typename TTile::TPixel p);

template <>
bool IsZeroPixel<CImageTile64>(TPixel64 p)
{
    return p.m_b == 0 && p.m_g == 0 && p.m_r == 0 && p.m_a == 0;
}

template <>
bool IsZeroPixel<CImageTile16>(TPixel16 p)
{
    return p.m_v == 0;
}

// The plain mean of a single-channel disc; 0 when no pixel is read.
template <class TTile>
uint64_t GetPlainDiscMean(const TTile& image, int32_t cx, int32_t cy, int32_t r)
{
    if (r <= 0)
        return 0;
    uint64_t count = 0;
    uint64_t sum = 0;
    WalkDisc(image, cx, cy, r, [&](typename TTile::TPixel p) {
        ++count;
        sum += p.m_v;
        return true;
    });
    return count == 0 ? 0 : sum / count;
}

} // namespace

// ---- disc fills ----

template <class TTarget>
bool FillCircle(const typename TDiscStyle<TTarget>::TType& style, TTarget& target, const TDabCircle& disc)
{
    TRect box;
    if (!GetDabBox(disc, target.m_width, target.m_height, box))
        return false;
    const TDabCircle d = BoundDisc(disc, target.m_width, target.m_height);
    const TDiscSampler sampler(d, style.m_samples, style.m_stepX, style.m_stepY);
    const int64_t c32x = static_cast<int64_t>(d.m_x * 32);
    const int64_t c32y = static_cast<int64_t>(d.m_y * 32);
    const int64_t r32 = static_cast<int64_t>(d.m_radius * 32);
    const int64_t r32sq = r32 * r32;
    const bool small = IsSmallDab(d.m_radius);
    for (int32_t py = box.y; py < box.y + box.h; ++py) {
        for (int32_t px = box.x; px < box.x + box.w; ++px) {
            const int32_t corners = small ? 1 : CountCorners32(32 * px - c32x, 32 * py - c32y, r32sq);
            if (corners == 0)
                continue;
            uint32_t opacity = style.m_opacity;
            if (corners != 4) {
                uint32_t coverage = sampler.Coverage(px, py);
                if (!style.m_antiAlias) {
                    if (coverage < 128)
                        continue;
                    coverage = 255;
                }
                opacity = MulDiv255(coverage, style.m_opacity);
            }
            WriteDiscPixel(target, px, py, style, opacity);
        }
    }
    return true;
}

template <>
bool FillCircle<CImage1>(const TDabParam<TPixel8>& style, CImage1& target, const TDabCircle& disc)
{
    TRect box;
    if (!GetDabBox(disc, target.m_width, target.m_height, box))
        return false;
    const TDabCircle d = BoundDisc(disc, target.m_width, target.m_height);
    const TDiscSampler sampler(d, style.m_samples, style.m_stepX, style.m_stepY);
    const int64_t c8x = static_cast<int64_t>(d.m_x * 8);
    const int64_t c8y = static_cast<int64_t>(d.m_y * 8);
    const int64_t r8 = static_cast<int64_t>(d.m_radius * 8);
    const int64_t r8sq = r8 * r8;
    const int64_t rin = d.m_radius - 2 > 0 ? static_cast<int64_t>((d.m_radius - 2) * 8) : 0;
    const int64_t rin2 = rin * rin;
    const bool small = IsSmallDab(d.m_radius);
    const TPixel1 bit{static_cast<uint8_t>(style.m_value.m_v & 1)};
    for (int32_t py = box.y; py < box.y + box.h; ++py) {
        for (int32_t px = box.x; px < box.x + box.w; ++px) {
            int32_t corners = 1;
            if (!small) {
                const int64_t dx = 8 * static_cast<int64_t>(px) - c8x;
                const int64_t dy = 8 * static_cast<int64_t>(py) - c8y;
                corners = dx * dx + dy * dy < rin2 ? 4 : CountCornersInside(dx, dy, r8sq);
            }
            if (corners == 4 || (corners != 0 && sampler.Coverage(px, py) > 127))
                target.SetPixel(px, py, bit);
        }
    }
    return true;
}

template bool FillCircle<CImageView>(const TDabParam<TPixel32>&, CImageView&, const TDabCircle&);
template bool FillCircle<CImageViewWin32>(const TDabParam<TPixel32>&, CImageViewWin32&, const TDabCircle&);
template bool FillCircle<CImage32>(const TDabParam<TPixel32>&, CImage32&, const TDabCircle&);
template bool FillCircle<CImage8>(const TDabParam<TPixel8>&, CImage8&, const TDabCircle&);

template <class TTarget, class TValue>
bool FillSampledDisc(TTarget& target, TValue value, uint8_t opacity, double cx, double cy, double radius,
                     bool antiAlias, int32_t samples)
{
    TDabParam<TValue> style;
    style.m_value = value;
    style.m_opacity = opacity;
    style.m_antiAlias = antiAlias ? 1 : 0;
    style.m_samples = samples;
    style.m_stepX = 1;
    style.m_stepY = 1;
    style.m_normalBlend = 1;
    TDabCircle disc;
    disc.m_x = cx;
    disc.m_y = cy;
    disc.m_radius = radius;
    return FillCircle<TTarget>(style, target, disc);
}

template bool FillSampledDisc<CImageView, TPixel32>(CImageView&, TPixel32, uint8_t, double, double, double, bool,
                                                    int32_t);
template bool FillSampledDisc<CImage32, TPixel32>(CImage32&, TPixel32, uint8_t, double, double, double, bool,
                                                  int32_t);
template bool FillSampledDisc<CImage8, TPixel8>(CImage8&, TPixel8, uint8_t, double, double, double, bool, int32_t);

// ---- disc spans ----

void GetDiscSpans(TDiscSpans& spans, int32_t r)
{
    for (int64_t dy = -static_cast<int64_t>(r); dy <= r; ++dy) {
        const int32_t a = static_cast<int32_t>(GetDiscHalfWidth(r, dy));
        spans.emplace_back(-a, static_cast<int32_t>(dy));
        spans.emplace_back(a, static_cast<int32_t>(dy));
    }
}

void GetDiscSpansF(TDiscSpansF& spans, int32_t r)
{
    for (int64_t dy = -static_cast<int64_t>(r); dy <= r; ++dy) {
        const double w2 = static_cast<double>(static_cast<int64_t>(r) * r - dy * dy);
        const double a = w2 > 0 ? std::sqrt(w2) : 0.0;
        spans.emplace_back(-a, static_cast<double>(dy));
        spans.emplace_back(a, static_cast<double>(dy));
    }
}

bool IsInDisc(int32_t cx, int32_t cy, int32_t r, int32_t x, int32_t y)
{
    const int64_t dy = static_cast<int64_t>(y) - cy;
    if (dy < -static_cast<int64_t>(r) || dy > r)
        return false;
    const int64_t w2 = static_cast<int64_t>(r) * r - dy * dy;
    if (w2 <= 0)
        return false;
    const int64_t e = FloorSqrt(w2);
    const int64_t dx = static_cast<int64_t>(x) - cx;
    return -e <= dx && dx <= e;
}

// ---- sampling around a point ----

template <>
TPixel64 GetDiscAverage<CImageTile64>(const CImageTile64& image, int32_t cx, int32_t cy, int32_t r)
{
    TWeightedSums sums;
    if (r > 0) {
        // Absent tiles add their value once for the whole piece.
        WalkDiscRuns(image, cx, cy, r, [&](const CImage64* tile, int32_t n, int32_t x0, int32_t x1, int32_t y) {
            if (tile == nullptr) {
                const TPixel64 p = image.m_uniform[n];
                sums.AddRepeated(p.m_a, p.m_r, p.m_g, p.m_b, static_cast<uint64_t>(x1 - x0 + 1));
                return true;
            }
            sums.AddRow64(tile->m_pixels + y * tile->m_stride + x0 * sizeof(TPixel64), x1 - x0 + 1);
            return true;
        });
    }
    if (sums.IsEmpty())
        return TPixel64{0, 0, 0, 0};
    return TPixel64{static_cast<uint16_t>(sums.b / sums.a), static_cast<uint16_t>(sums.g / sums.a),
                    static_cast<uint16_t>(sums.r / sums.a), static_cast<uint16_t>(sums.a / sums.count)};
}

template <>
TPixel32 GetDiscAverage<CImageTile32>(const CImageTile32& image, int32_t cx, int32_t cy, int32_t r)
{
    TWeightedSums sums;
    if (r > 0) {
        WalkDisc(image, cx, cy, r, [&sums](TPixel32 p) {
            sums.Add(p.m_v >> 24, (p.m_v >> 16) & 0xFF, (p.m_v >> 8) & 0xFF, p.m_v & 0xFF);
            return true;
        });
    }
    if (sums.IsEmpty())
        return TPixel32{0};
    const uint32_t a = static_cast<uint32_t>(sums.a / sums.count);
    const uint32_t red = static_cast<uint32_t>(sums.r / sums.a);
    const uint32_t green = static_cast<uint32_t>(sums.g / sums.a);
    const uint32_t blue = static_cast<uint32_t>(sums.b / sums.a);
    return TPixel32{(a << 24) | (red << 16) | (green << 8) | blue};
}

template <>
uint32_t GetDiscAverage<CImageTile16>(const CImageTile16& image, int32_t cx, int32_t cy, int32_t r)
{
    return static_cast<uint32_t>(GetPlainDiscMean(image, cx, cy, r));
}

template <>
TPixel8 GetDiscAverage<CImageTile8>(const CImageTile8& image, int32_t cx, int32_t cy, int32_t r)
{
    return TPixel8{static_cast<uint8_t>(GetPlainDiscMean(image, cx, cy, r))};
}

template <>
TPixel1 GetDiscAverage<CImageTile1>(const CImageTile1&, int32_t, int32_t, int32_t)
{
    return TPixel1{0};
}

template <class TTile>
bool HasDiscContent(const TTile& image, int32_t cx, int32_t cy, int32_t r)
{
    bool found = false;
    if (r > 0) {
        WalkDisc(image, cx, cy, r, [&found](typename TTile::TPixel p) {
            found = !IsZeroPixel<TTile>(p);
            return !found;
        });
    }
    return found;
}

template bool HasDiscContent<CImageTile64>(const CImageTile64&, int32_t, int32_t, int32_t);
template bool HasDiscContent<CImageTile16>(const CImageTile16&, int32_t, int32_t, int32_t);

} // namespace vask
