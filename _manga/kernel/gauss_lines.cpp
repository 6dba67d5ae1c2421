#include "_manga/kernel/gauss_lines.h"

#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

namespace vask {

namespace {

// The helpers of the per-pixel arithmetic go inline into each build of it.
#if defined(__GNUC__)
#define VASK_BLUR_INLINE inline __attribute__((always_inline))
#else
#define VASK_BLUR_INLINE inline
#endif

// Widest kernel the exact line sums without overflow: (2R + 1) taps of
// weight 64 times the largest weighted channel (65025 or 65535) stay below 2^32.
const int32_t kMaxKernelRadius = 500;

// How the blurs see a pixel: lane 0 is its alpha (the value of a
// single-channel pixel), lanes 1.. its colour channels B, G, R.
template <class TPixel>
struct TBlurTraits;

// A single value: its own alpha, no colour.
template <class TPixel, class TValue, uint32_t kMax, class TConvertTo>
struct TValueBlurTraits {
    typedef uint32_t TSum;
    typedef TConvertTo TConvert;
    static constexpr int kLanes = 1;
    static constexpr uint32_t kMaxAlpha = kMax;
    static TSum Get(TPixel p, int) { return p.m_v; }
    static TPixel Compose(const TSum* v) { return TPixel{static_cast<TValue>(v[0])}; }
};

template <>
struct TBlurTraits<TPixel8> : TValueBlurTraits<TPixel8, uint8_t, 255u, int32_t> {
};

// Sums of 16-bit values may pass 2^31 in very long windows.
template <>
struct TBlurTraits<TPixel16> : TValueBlurTraits<TPixel16, uint16_t, 65535u, int64_t> {
};

template <>
struct TBlurTraits<TPixel32> {
    typedef uint32_t TSum;
    typedef int32_t TConvert; // sums stay below 2^31 (at most about 2^27 in the exact kernel)
    static constexpr int kLanes = 4;
    static constexpr uint32_t kMaxAlpha = 255u;
    static TSum Get(TPixel32 p, int lane)
    {
        return lane == 0 ? p.m_v >> 24 : (p.m_v >> (8 * (lane - 1))) & 0xFF;
    }
    static TPixel32 Compose(const TSum* v) { return TPixel32{(v[0] << 24) | (v[3] << 16) | (v[2] << 8) | v[1]}; }
};

template <>
struct TBlurTraits<TPixel64> {
    typedef uint64_t TSum;
    typedef int64_t TConvert;
    static constexpr int kLanes = 4;
    static constexpr uint32_t kMaxAlpha = 65535u;
    static TSum Get(TPixel64 p, int lane)
    {
        const uint16_t channels[4] = {p.m_a, p.m_b, p.m_g, p.m_r};
        return channels[lane];
    }
    static TPixel64 Compose(const TSum* v)
    {
        TPixel64 p;
        p.m_a = static_cast<uint16_t>(v[0]);
        p.m_b = static_cast<uint16_t>(v[1]);
        p.m_g = static_cast<uint16_t>(v[2]);
        p.m_r = static_cast<uint16_t>(v[3]);
        return p;
    }
};

template <class TPixel>
TPixel ZeroPixel()
{
    return TPaintTraits<TPixel>::Zero();
}

template <class TPixel>
bool SamePixel(const TPixel& a, const TPixel& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline TPixel32 Widen(TPixel32 p, TPixel32*) { return p; }
inline TPixel64 Widen(TPixel32 p, TPixel64*) { return ToPixel64(p); }
template <class TPixel>
TPixel Widen(TPixel p, TPixel*)
{
    return p;
}

// Pixel (x, y) of a present tile.
template <class TPixel, class TTile>
TPixel* TilePixel(TTile* tile, int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel*>(tile->m_pixels + static_cast<size_t>(y) * tile->m_stride) + x;
}

// Whether one of count (> 0) pixels is not 0.
template <class TPixel>
bool HasInk(const TPixel* p, int32_t count)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(p);
    const size_t size = static_cast<size_t>(count) * sizeof(TPixel);
    return bytes[0] != 0 || std::memcmp(bytes, bytes + 1, size - 1) != 0;
}

// Pixels [from, to) of row or column `line` into out[from..to); outside the
// image 0. True when one of them is not 0.
template <bool kVertical, class TTiled>
bool LoadLine(const TTiled& img, int32_t line, int32_t from, int32_t to, typename TTiled::TPixel* out)
{
    typedef typename TTiled::TPixel TPixel;
    const int32_t length = kVertical ? img.m_height : img.m_width;
    const int32_t across = kVertical ? img.m_width : img.m_height;
    if (to <= from)
        return false;
    if (line < 0 || line >= across || to <= 0 || from >= length) {
        std::fill(out + from, out + to, ZeroPixel<TPixel>());
        return false;
    }
    for (int32_t p = from; p < std::min(to, 0); ++p)
        out[p] = ZeroPixel<TPixel>();
    for (int32_t p = std::max(length, from); p < to; ++p)
        out[p] = ZeroPixel<TPixel>();
    const int32_t lineTile = line >> 7;
    const int32_t lineIn = line & 127;
    const int32_t last = std::min(to, length);
    for (int32_t p = std::max(from, 0); p < last;) {
        const int32_t t = p >> 7;
        const int32_t runEnd = std::min(last, (t + 1) << 7);
        const int32_t n = kVertical ? lineTile + t * img.m_tilesX : t + lineTile * img.m_tilesX;
        if (const auto* tile = img.m_tiles[n]) {
            if (kVertical) {
                for (int32_t q = p; q < runEnd; ++q)
                    out[q] = *TilePixel<TPixel>(tile, lineIn, q & 127);
            } else {
                std::memcpy(out + p, TilePixel<TPixel>(tile, p & 127, lineIn), (runEnd - p) * sizeof(TPixel));
            }
        } else {
            std::fill(out + p, out + runEnd, img.m_uniform[n]);
        }
        p = runEnd;
    }
    return HasInk(out + from, to - from);
}

// Writes values[from..to) on row or column `line` as pixel writes would:
// skipped outside the image and, over an absent tile, up to the first value
// other than its uniform value (the tile is created for that one); one edit
// count per pixel written unless counting is off.
template <bool kVertical, class TTiled>
void StoreLine(TTiled& img, int32_t line, int32_t from, int32_t to, const typename TTiled::TPixel* values)
{
    typedef typename TTiled::TPixel TPixel;
    const int32_t length = kVertical ? img.m_height : img.m_width;
    const int32_t across = kVertical ? img.m_width : img.m_height;
    if (line < 0 || line >= across)
        return;
    const int32_t lineTile = line >> 7;
    const int32_t lineIn = line & 127;
    const int32_t last = std::min(to, length);
    for (int32_t p = std::max(from, 0); p < last;) {
        const int32_t t = p >> 7;
        const int32_t runEnd = std::min(last, (t + 1) << 7);
        const int32_t col = kVertical ? lineTile : t;
        const int32_t row = kVertical ? t : lineTile;
        const int32_t n = col + row * img.m_tilesX;
        int32_t first = p;
        auto* tile = img.m_tiles[n];
        if (tile == nullptr) {
            while (first < runEnd && SamePixel(values[first], img.m_uniform[n]))
                ++first;
            if (first < runEnd)
                tile = img.GetTileForWrite(col, row);
        }
        if (tile != nullptr) {
            if (kVertical) {
                for (int32_t q = first; q < runEnd; ++q)
                    *TilePixel<TPixel>(tile, lineIn, q & 127) = values[q];
            } else {
                std::memcpy(TilePixel<TPixel>(tile, first & 127, lineIn), values + first,
                            (runEnd - first) * sizeof(TPixel));
            }
            if (!img.m_noCount)
                img.m_revisions[n].m_edit += static_cast<uint32_t>(runEnd - first);
        }
        p = runEnd;
    }
}

template <class TPixel>
struct TLanes {
    typename TBlurTraits<TPixel>::TSum v[TBlurTraits<TPixel>::kLanes];
};

// The weighted lanes of a pixel: alpha, then alpha times each colour.
template <class TPixel>
VASK_BLUR_INLINE void Split(TPixel p, TLanes<TPixel>& out)
{
    typedef TBlurTraits<TPixel> T;
    const typename T::TSum a = T::Get(p, 0);
    out.v[0] = a;
    for (int l = 1; l < T::kLanes; ++l)
        out.v[l] = a * T::Get(p, l);
}

// The blurred pixel of weighted sums s over a total weight (or count).
// Quotients of integers below 2^53 by a correctly rounded double division
// truncate to the exact integer quotient, and the lanes divide side by side
// where integer divisions would not. The sums pass through signed integers
// of TBlurTraits::TConvert, which hold them and convert fastest.
template <class TPixel>
VASK_BLUR_INLINE TPixel Finish(const typename TBlurTraits<TPixel>::TSum* s, typename TBlurTraits<TPixel>::TSum weight)
{
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TConvert TConvert;
    if (s[0] == 0 || weight == 0)
        return ZeroPixel<TPixel>();
    typename T::TSum v[T::kLanes];
    if constexpr (T::kLanes == 4) {
        typedef TConvert TVecI __attribute__((vector_size(4 * sizeof(TConvert))));
        typedef double TVecD __attribute__((vector_size(32)));
        const TVecI numerator = {TConvert(s[0]), TConvert(s[1]), TConvert(s[2]), TConvert(s[3])};
        const TVecI divisor = {TConvert(weight), TConvert(s[0]), TConvert(s[0]), TConvert(s[0])};
        const TVecI q = __builtin_convertvector(
            __builtin_convertvector(numerator, TVecD) / __builtin_convertvector(divisor, TVecD), TVecI);
        for (int l = 0; l < T::kLanes; ++l)
            v[l] = static_cast<typename T::TSum>(q[l]);
    } else {
        v[0] = static_cast<typename T::TSum>(
            static_cast<TConvert>(static_cast<double>(static_cast<TConvert>(s[0])) / static_cast<TConvert>(weight)));
    }
    return T::Compose(v);
}

// Eight 32-bit lanes of quotients stored as pixels in one step: eight
// single values, or two colour pixels when both windows were opaque (lanes
// A, B, G, R each). False when the caller has to compose pixel by pixel.
template <class TPixel, class TVecI8>
VASK_BLUR_INLINE bool ComposeGroup(const TVecI8& q, bool bothOpaque, TPixel* out)
{
    typedef uint8_t TBytes8 __attribute__((vector_size(8)));
    typedef uint8_t TBytes32 __attribute__((vector_size(32)));
    if constexpr (std::is_same<TPixel, TPixel8>::value) {
        const TBytes8 bytes = __builtin_convertvector(q, TBytes8);
        std::memcpy(static_cast<void*>(out), &bytes, sizeof bytes);
        return true;
    } else if constexpr (std::is_same<TPixel, TPixel32>::value) {
        if (!bothOpaque)
            return false;
        TBytes32 all;
        std::memcpy(&all, &q, sizeof all);
        // Low bytes of the lanes in memory order B, G, R, A per pixel.
        const TBytes8 bytes = __builtin_shufflevector(all, all, 4, 8, 12, 0, 20, 24, 28, 16);
        std::memcpy(static_cast<void*>(out), &bytes, sizeof bytes);
        return true;
    } else {
        return false;
    }
}

// Split of src[start..end) into q, eight lanes a step for 8 and 32-bit pixels.
template <class TPixel, class TSrcPixel>
VASK_BLUR_INLINE void SplitLine(const TSrcPixel* p, int32_t start, int32_t end, TLanes<TPixel>* q)
{
    typedef int32_t TVecI8 __attribute__((vector_size(32)));
    typedef uint8_t TBytes8 __attribute__((vector_size(8)));
    int32_t i = start;
    if constexpr (std::is_same<TPixel, TPixel8>::value && std::is_same<TSrcPixel, TPixel8>::value) {
        for (; i + 8 <= end; i += 8) {
            TBytes8 bytes;
            std::memcpy(&bytes, p + i, sizeof bytes);
            const TVecI8 lanes = __builtin_convertvector(bytes, TVecI8);
            std::memcpy(q + i, &lanes, sizeof lanes);
        }
    } else if constexpr (std::is_same<TPixel, TPixel32>::value && std::is_same<TSrcPixel, TPixel32>::value) {
        for (; i + 2 <= end; i += 2) {
            TBytes8 bytes;
            std::memcpy(&bytes, p + i, sizeof bytes);
            const TVecI8 c = __builtin_convertvector(bytes, TVecI8); // B, G, R, A of two pixels
            const TVecI8 ordered = __builtin_shufflevector(c, c, 3, 0, 1, 2, 7, 4, 5, 6);
            const TVecI8 ones = {1, 1, 1, 1, 1, 1, 1, 1};
            const TVecI8 factor = __builtin_shufflevector(c, ones, 8, 3, 3, 3, 8, 7, 7, 7); // 1, A, A, A
            const TVecI8 lanes = ordered * factor;
            std::memcpy(q + i, &lanes, sizeof lanes);
        }
    }
    for (; i < end; ++i)
        Split(Widen(p[i], static_cast<TPixel*>(nullptr)), q[i]);
}

// floor(n / d) from a precomputed inverse of d: the double estimate is off
// by at most one and corrected exactly.
template <class TSum>
VASK_BLUR_INLINE TSum DivideBy(TSum n, TSum d, double inverse)
{
    TSum q = static_cast<TSum>(static_cast<int64_t>(static_cast<double>(n) * inverse));
    if (q * d > n)
        --q;
    else if ((q + 1) * d <= n)
        ++q;
    return q;
}

// Finish for the many pixels whose weight (or count) is the full one: an
// all-opaque window gives the maximal alpha and colours divided by a
// constant, a single value divides by a constant; no division is left.
template <class TPixel>
class CFullWeight {
public:
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;

    explicit CFullWeight(TSum weight)
        : m_weight(weight), m_opaque(weight * T::kMaxAlpha), m_inverseWeight(1.0 / static_cast<double>(weight)),
          m_inverseOpaque(1.0 / static_cast<double>(m_opaque))
    {
    }

    VASK_BLUR_INLINE TPixel Finish(const TSum* s) const
    {
        TSum v[T::kLanes];
        if (s[0] == m_opaque) {
            v[0] = T::kMaxAlpha;
            for (int l = 1; l < T::kLanes; ++l)
                v[l] = DivideBy(s[l], m_opaque, m_inverseOpaque);
            return T::Compose(v);
        }
        if constexpr (T::kLanes == 1) {
            v[0] = DivideBy(s[0], m_weight, m_inverseWeight);
            return T::Compose(v);
        }
        return vask::Finish<TPixel>(s, m_weight);
    }

    // The pixels of 32 bytes of sums (8 lanes: 8 values or 2 colour
    // pixels) at once where the sums are 32-bit and their quotients convert
    // through 32-bit integers; pixel by pixel otherwise.
    VASK_BLUR_INLINE void FinishGroup(const TSum* s, TPixel* out) const
    {
        constexpr int32_t kSums = 32 / static_cast<int32_t>(sizeof(TSum));
        constexpr int32_t kGroup = kSums / T::kLanes;
        if constexpr (std::is_same<TSum, uint32_t>::value && std::is_same<typename T::TConvert, int32_t>::value) {
            typedef int32_t TVecI8 __attribute__((vector_size(32)));
            typedef int32_t TVecI4 __attribute__((vector_size(16)));
            typedef double TVecD4 __attribute__((vector_size(32)));
            TVecI8 n;
            std::memcpy(&n, s, sizeof n);
            TVecI8 d;
            TVecD4 inverse;
            for (int32_t e = 0; e < 8; ++e) {
                const bool alphaLane = e % T::kLanes == 0;
                d[e] = static_cast<int32_t>(alphaLane ? m_weight : m_opaque);
                if (e < 4)
                    inverse[e] = alphaLane ? m_inverseWeight : m_inverseOpaque;
            }
            const TVecI4 low = __builtin_shufflevector(n, n, 0, 1, 2, 3);
            const TVecI4 high = __builtin_shufflevector(n, n, 4, 5, 6, 7);
            const TVecI4 qLow = __builtin_convertvector(__builtin_convertvector(low, TVecD4) * inverse, TVecI4);
            const TVecI4 qHigh = __builtin_convertvector(__builtin_convertvector(high, TVecD4) * inverse, TVecI4);
            TVecI8 q = __builtin_shufflevector(qLow, qHigh, 0, 1, 2, 3, 4, 5, 6, 7);
            const TVecI8 product = q * d;
            q += (product > n);        // comparisons give -1 where true
            q -= (product + d <= n);
            if (ComposeGroup<TPixel>(q, s[0] == m_opaque && s[kSums - T::kLanes] == m_opaque, out))
                return;
            for (int32_t g = 0; g < kGroup; ++g) {
                const TSum* pixel = s + g * T::kLanes;
                if (T::kLanes == 1 || pixel[0] == m_opaque) {
                    TSum v[T::kLanes];
                    for (int l = 0; l < T::kLanes; ++l)
                        v[l] = static_cast<TSum>(q[g * T::kLanes + l]);
                    out[g] = T::Compose(v);
                } else {
                    out[g] = vask::Finish<TPixel>(pixel, m_weight);
                }
            }
        } else {
            for (int32_t g = 0; g < kGroup; ++g)
                out[g] = Finish(s + g * T::kLanes);
        }
    }

private:
    TSum m_weight;
    TSum m_opaque;
    double m_inverseWeight;
    double m_inverseOpaque;
};

// Columns a vertical pass loads and stores together: one cache line of
// 32-bit pixels, never across a tile edge.
const int32_t kBlockColumns = 16;

} // namespace

template <class TDst, class TSrc>
struct CBlurLine<TDst, TSrc>::TData {
    typedef typename TDst::TPixel TDstPixel;
    typedef typename TSrc::TPixel TSrcPixel;
    std::unique_ptr<TSrcPixel[]> m_source; // a line, or a block of kBlockColumns lines row by row
    std::unique_ptr<TLanes<TDstPixel>[]> m_lanes; // as m_source
    std::unique_ptr<TLanes<TDstPixel>[]> m_sums;  // as m_source
    size_t m_size = 0;                            // the line length
    std::unique_ptr<TDstPixel[]> m_result; // as m_source
};

template <class TDst, class TSrc>
CBlurLine<TDst, TSrc>::CBlurLine() = default;

template <class TDst, class TSrc>
CBlurLine<TDst, TSrc>::~CBlurLine() = default;

template <class TDst, class TSrc>
bool CBlurLine<TDst, TSrc>::Allocate(int32_t n)
{
    typedef typename TDst::TPixel TDstPixel;
    const size_t size = static_cast<size_t>(std::max(n, 1));
    m_data.reset(new (std::nothrow) TData);
    if (!m_data)
        return false;
    m_data->m_size = size;
    m_data->m_source.reset(new (std::nothrow) typename TSrc::TPixel[size * kBlockColumns]);
    m_data->m_lanes.reset(new (std::nothrow) TLanes<TDstPixel>[size * kBlockColumns]);
    m_data->m_sums.reset(new (std::nothrow) TLanes<TDstPixel>[size * kBlockColumns]);
    m_data->m_result.reset(new (std::nothrow) TDstPixel[size * kBlockColumns]);
    if (!m_data->m_source || !m_data->m_lanes || !m_data->m_sums || !m_data->m_result) {
        m_data.reset();
        return false;
    }
    return true;
}

std::unique_ptr<int32_t[]> MakeGaussKernel(double sigma, int32_t& radius)
{
    radius = 0;
    if (!IsBlurSigma(sigma) || 3.0 * sigma >= kMaxKernelRadius + 1)
        return nullptr;
    radius = static_cast<int32_t>(3.0 * sigma);
    std::unique_ptr<int32_t[]> w(new (std::nothrow) int32_t[radius + 1]);
    if (!w)
        return nullptr;
    const double d = sigma * (sigma + sigma);
    for (int32_t i = 0; i <= radius; ++i)
        w[i] = static_cast<int32_t>(std::exp(-static_cast<double>(i * i) / d) * 64.0);
    return w;
}

template <class TImage>
bool IsWholeCopy(const TImage& copy, const TImage& src)
{
    if (copy.m_width != src.m_width || copy.m_height != src.m_height)
        return false;
    for (int32_t n = 0; n < src.m_tileCount; ++n) {
        if (src.m_tiles[n] != nullptr && copy.m_tiles[n] == nullptr)
            return false;
    }
    return true;
}

bool IsBlurSigma(double sigma)
{
    return sigma > 0.0; // false for NaN too
}

int32_t GetBoxRadius(double sigma, int32_t w, int32_t h)
{
    const int32_t limit = std::max(std::max(w, h), 1);
    if (!(sigma < limit))
        return limit;
    return std::max(static_cast<int32_t>(sigma), 1);
}

void TLineProgress::Report(int32_t line) const
{
    if (m_progress == nullptr || m_every <= 0 || line % m_every != 0)
        return;
    const double share = m_size != 0 ? static_cast<double>(line - m_first) / m_size : 0.0;
    SetProgress(m_progress, m_base + share * 100.0 * m_scale);
}

namespace {

// The per-pixel arithmetic also in an AVX2 build, picked at load time on
// processors that have it (eight lanes multiply in one step). Clang builds
// clones of no template, and sanitizer runtimes are not ready when the
// loader picks a clone, so those builds keep the baseline one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) &&            \
    !defined(__SANITIZE_THREAD__)
#define VASK_BLUR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VASK_BLUR_CLONES
#endif

// 32 bytes of sums: the vector the per-pixel arithmetic works in, kGroup
// pixels of kLanes sums each (TVecAt reads and writes it anywhere).
template <class TPixel>
struct TSumVector {
    typedef typename TBlurTraits<TPixel>::TSum TSum;
    typedef TSum TVec __attribute__((vector_size(32)));
    typedef TSum TVecAt __attribute__((vector_size(32), aligned(alignof(TSum)), may_alias));
    static constexpr int32_t kSums = static_cast<int32_t>(sizeof(TVec) / sizeof(TSum));
    static constexpr int32_t kGroup = kSums / TBlurTraits<TPixel>::kLanes;
};

// The kernel's weights as sums into w; returns the weight of all 2R + 1 taps.
template <class TSum>
VASK_BLUR_INLINE TSum LoadWeights(const int32_t* kernel, int32_t radius, TSum* w)
{
    TSum total = 0;
    for (int32_t k = 0; k <= radius; ++k) {
        w[k] = static_cast<TSum>(kernel[k]);
        total += k == 0 ? w[k] : 2 * w[k];
    }
    return total;
}

// The exact convolution of source pixels p[start..end) into out[start..end).
template <class TPixel, class TSrcPixel>
VASK_BLUR_CLONES void Convolve(const TSrcPixel* p, int32_t start, int32_t end, int32_t radius, const int32_t* kernel,
              TLanes<TPixel>* q, TPixel* out)
{
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    SplitLine(p, start, end, q);
    TSum w[kMaxKernelRadius + 1];
    const TSum total = LoadWeights(kernel, radius, w);
    // Inside, where every tap exists, a vector of sums covers kGroup pixels
    // and the taps add pairwise; near the ends taps are dropped one by one.
    typedef typename TSumVector<TPixel>::TVec TVec;
    typedef typename TSumVector<TPixel>::TVecAt TVecAt;
    constexpr int32_t kVecSums = TSumVector<TPixel>::kSums;
    constexpr int32_t kGroup = TSumVector<TPixel>::kGroup;
    const TSum* flat = q[0].v;
#define VASK_SUMS_AT(pixel) (*reinterpret_cast<const TVecAt*>(flat + static_cast<ptrdiff_t>(pixel) * T::kLanes))
    const CFullWeight<TPixel> full(total);
    for (int32_t i = start; i < end;) {
        if (i - radius >= start && i + kGroup - 1 + radius < end) {
            TVec acc = w[0] * VASK_SUMS_AT(i);
            for (int32_t k = 1; k <= radius; ++k)
                acc += w[k] * (VASK_SUMS_AT(i - k) + VASK_SUMS_AT(i + k));
            TSum sums[kVecSums];
            *reinterpret_cast<TVecAt*>(sums) = acc;
            full.FinishGroup(sums, out + i);
            i += kGroup;
            continue;
        }
        TSum s[T::kLanes] = {};
        TSum weight = 0;
        const int32_t k0 = std::max(-radius, start - i);
        const int32_t k1 = std::min(radius, end - 1 - i);
        for (int32_t k = k0; k <= k1; ++k) {
            const TSum wk = w[k < 0 ? -k : k];
            weight += wk;
            for (int l = 0; l < T::kLanes; ++l)
                s[l] += wk * q[i + k].v[l];
        }
        out[i] = Finish<TPixel>(s, weight);
        ++i;
    }
#undef VASK_SUMS_AT
}

// The exact convolution along the columns of a block held row by row
// (pixel (j, y) at p[y * kBlockColumns + j]) over rows [start, end): every
// column at once, a vector of sums covering consecutive pixels of a row and
// its taps the same pixels kBlockColumns further up and down.
template <class TPixel, class TSrcPixel>
VASK_BLUR_CLONES void ConvolveBlock(const TSrcPixel* p, int32_t start, int32_t end, int32_t radius,
                                    const int32_t* kernel, TLanes<TPixel>* q, TPixel* out)
{
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    typedef typename TSumVector<TPixel>::TVec TVec;
    typedef typename TSumVector<TPixel>::TVecAt TVecAt;
    constexpr int32_t kVecSums = TSumVector<TPixel>::kSums;
    constexpr int32_t kGroup = TSumVector<TPixel>::kGroup;
    constexpr ptrdiff_t kRowSums = kBlockColumns * T::kLanes;
    SplitLine(p, start * kBlockColumns, end * kBlockColumns, q);
    TSum w[kMaxKernelRadius + 1];
    const TSum total = LoadWeights(kernel, radius, w);
    const TSum* flat = q[0].v;
#define VASK_SUMS_AT(position) (*reinterpret_cast<const TVecAt*>(flat + (position)))
    const CFullWeight<TPixel> full(total);
    for (int32_t y = start; y < end; ++y) {
        const bool inside = y - radius >= start && y + radius < end;
        const int32_t k0 = std::max(-radius, start - y);
        const int32_t k1 = std::min(radius, end - 1 - y);
        TSum weight = 0;
        for (int32_t k = k0; k <= k1; ++k)
            weight += w[k < 0 ? -k : k];
        for (int32_t v = 0; v < kRowSums / kVecSums; ++v) {
            const ptrdiff_t at = y * kRowSums + v * kVecSums;
            TVec acc = w[0] * VASK_SUMS_AT(at);
            if (inside) {
                for (int32_t k = 1; k <= radius; ++k)
                    acc += w[k] * (VASK_SUMS_AT(at - k * kRowSums) + VASK_SUMS_AT(at + k * kRowSums));
            } else {
                for (int32_t k = k0; k <= k1; ++k) {
                    if (k != 0)
                        acc += w[k < 0 ? -k : k] * VASK_SUMS_AT(at + k * kRowSums);
                }
            }
            TSum sums[kVecSums];
            *reinterpret_cast<TVecAt*>(sums) = acc;
            TPixel* target = out + static_cast<ptrdiff_t>(y) * kBlockColumns + v * kGroup;
            if (inside) {
                full.FinishGroup(sums, target);
            } else {
                for (int32_t g = 0; g < kGroup; ++g)
                    target[g] = Finish<TPixel>(sums + g * T::kLanes, weight);
            }
        }
    }
#undef VASK_SUMS_AT
}

// The box average of half-width r of p[start..end) into out[start..end):
// each pixel averages the pixels of [i - r, i + r] inside [start, end).
template <class TPixel>
VASK_BLUR_CLONES void BoxAverage(const TPixel* p, int32_t start, int32_t end, int32_t r, TLanes<TPixel>* q,
                                 TLanes<TPixel>* sums, TPixel* out)
{
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    SplitLine(p, start, end, q);
    TLanes<TPixel> s = {};
    for (int32_t j = start; j < std::min(start + r, end); ++j) {
        for (int l = 0; l < T::kLanes; ++l)
            s.v[l] += q[j].v[l];
    }
    for (int32_t i = start; i < end; ++i) {
        if (i + r < end) {
            for (int l = 0; l < T::kLanes; ++l)
                s.v[l] += q[i + r].v[l];
        }
        sums[i] = s;
        if (i - r >= start) {
            for (int l = 0; l < T::kLanes; ++l)
                s.v[l] -= q[i - r].v[l];
        }
    }
    // Windows wholly inside the range hold 2r + 1 pixels; the others count theirs.
    constexpr int32_t kGroup = 32 / static_cast<int32_t>(sizeof(TSum)) / T::kLanes;
    const CFullWeight<TPixel> full(2 * static_cast<TSum>(r) + 1);
    for (int32_t i = start; i < end;) {
        if (i - r >= start && i + kGroup - 1 + r < end) {
            full.FinishGroup(sums[i].v, out + i);
            i += kGroup;
            continue;
        }
        const TSum count = static_cast<TSum>(std::min(i + r, end - 1) - std::max(i - r, start) + 1);
        out[i] = Finish<TPixel>(sums[i].v, count);
        ++i;
    }
}

// The box average along the columns of a block held row by row (pixel
// (j, y) at p[y * kBlockColumns + j]) over rows [start, end): running sums
// of whole rows, then the quotients.
template <class TPixel>
VASK_BLUR_CLONES void BoxAverageBlock(const TPixel* p, int32_t start, int32_t end, int32_t r, TLanes<TPixel>* q,
                                      TLanes<TPixel>* sums, TPixel* out)
{
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    typedef typename TSumVector<TPixel>::TVec TVec;
    typedef typename TSumVector<TPixel>::TVecAt TVecAt;
    constexpr int32_t kVecSums = TSumVector<TPixel>::kSums;
    constexpr int32_t kGroup = TSumVector<TPixel>::kGroup;
    constexpr ptrdiff_t kRowSums = kBlockColumns * T::kLanes;
    constexpr int32_t kRowVecs = static_cast<int32_t>(kRowSums / kVecSums);
    SplitLine(p, start * kBlockColumns, end * kBlockColumns, q);
    const TSum* flat = q[0].v;
    TSum* sumsFlat = sums[0].v;
#define VASK_ROW_AT(row, v) (*reinterpret_cast<const TVecAt*>(flat + (row) * kRowSums + (v) * kVecSums))
    TVec s[kRowVecs] = {};
    for (int32_t y = start; y < std::min(start + r, end); ++y) {
        for (int32_t v = 0; v < kRowVecs; ++v)
            s[v] += VASK_ROW_AT(y, v);
    }
    for (int32_t y = start; y < end; ++y) {
        for (int32_t v = 0; v < kRowVecs; ++v) {
            if (y + r < end)
                s[v] += VASK_ROW_AT(y + r, v);
            *reinterpret_cast<TVecAt*>(sumsFlat + y * kRowSums + v * kVecSums) = s[v];
            if (y - r >= start)
                s[v] -= VASK_ROW_AT(y - r, v);
        }
    }
#undef VASK_ROW_AT
    // Windows wholly inside the range hold 2r + 1 rows; the others count theirs.
    const CFullWeight<TPixel> full(2 * static_cast<TSum>(r) + 1);
    for (int32_t y = start; y < end; ++y) {
        TPixel* row = out + static_cast<ptrdiff_t>(y) * kBlockColumns;
        const TSum* rowSums = sumsFlat + y * kRowSums;
        if (y - r >= start && y + r < end) {
            for (int32_t v = 0; v < kRowVecs; ++v)
                full.FinishGroup(rowSums + v * kVecSums, row + v * kGroup);
            continue;
        }
        const TSum count = static_cast<TSum>(std::min(y + r, end - 1) - std::max(y - r, start) + 1);
        for (int32_t j = 0; j < kBlockColumns; ++j)
            row[j] = Finish<TPixel>(rowSums + j * T::kLanes, count);
    }
}

// The range a box line reads: up to r pixels beyond [start, end) inside [0, n).
void GetBoxReadRange(int32_t start, int32_t end, int32_t r, int32_t n, int32_t& lo, int32_t& hi)
{
    lo = std::min(std::max(start - r, 0), n - 1);
    hi = std::min(std::max(end + r, 0), n - 1);
}

template <bool kVertical, class TDst, class TSrc>
bool GaussLine(int32_t line, int32_t start, int32_t end, int32_t radius, CBlurLine<TDst, TSrc>& buffer,
               const int32_t* kernel, const TSrc& src, TDst& dst)
{
    if (!buffer.m_data)
        return false;
    auto& data = *buffer.m_data;
    // The buffer holds positions 0 .. size - 1 of a line.
    start = std::max(start, 0);
    end = std::min(end, static_cast<int32_t>(data.m_size));
    if (start >= end || !LoadLine<kVertical>(src, line, start, end, data.m_source.get()))
        return false;
    Convolve(data.m_source.get(), start, end, radius, kernel, data.m_lanes.get(), data.m_result.get());
    StoreLine<kVertical>(dst, line, start, end, data.m_result.get());
    return true;
}

template <bool kVertical, class TImage>
void BoxLine(int32_t line, int32_t start, int32_t end, int32_t r, int32_t n, CBlurLine<TImage, TImage>& buffer,
             const TImage& src, TImage& dst)
{
    if (!buffer.m_data)
        return;
    auto& data = *buffer.m_data;
    // The buffer holds positions 0 .. size - 1 of a line.
    n = std::min(n, static_cast<int32_t>(data.m_size));
    start = std::max(start, 0);
    end = std::min(end, n);
    if (start >= end)
        return;
    int32_t lo = 0;
    int32_t hi = 0;
    GetBoxReadRange(start, end, r, n, lo, hi);
    // Pixels read beyond the work range only decide whether the line is skipped.
    if (!LoadLine<kVertical>(src, line, lo, hi + 1, data.m_source.get()))
        return;
    BoxAverage(data.m_source.get(), start, end, r, data.m_lanes.get(), data.m_sums.get(), data.m_result.get());
    StoreLine<kVertical>(dst, line, start, end, data.m_result.get());
}

// Columns [x, x + count) of one block, rows [from, to) (all inside the
// image), row by row: pixel (j, y) goes to out[y * kBlockColumns + j], the
// columns from count on are 0; nonzero[j] tells whether column j holds a
// pixel other than 0.
template <class TTiled>
void LoadBlockRows(const TTiled& img, int32_t x, int32_t count, int32_t from, int32_t to,
                   typename TTiled::TPixel* out, bool* nonzero)
{
    typedef typename TTiled::TPixel TPixel;
    const int32_t col = x >> 7;
    const int32_t xIn = x & 127;
    const size_t rowBytes = static_cast<size_t>(count) * sizeof(TPixel);
    uint8_t ink[kBlockColumns * sizeof(TPixel)] = {};
    for (int32_t p = from; p < to;) {
        const int32_t t = p >> 7;
        const int32_t runEnd = std::min(to, (t + 1) << 7);
        const int32_t n = col + t * img.m_tilesX;
        const auto* tile = img.m_tiles[n];
        for (int32_t y = p; y < runEnd; ++y) {
            TPixel* row = out + static_cast<size_t>(y) * kBlockColumns;
            if (tile != nullptr && count == kBlockColumns) // a constant size copies inline
                std::memcpy(row, TilePixel<TPixel>(tile, xIn, y & 127), kBlockColumns * sizeof(TPixel));
            else if (tile != nullptr)
                std::memcpy(row, TilePixel<TPixel>(tile, xIn, y & 127), rowBytes);
            else
                std::fill(row, row + count, img.m_uniform[n]);
            std::fill(row + count, row + kBlockColumns, ZeroPixel<TPixel>());
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(row);
            for (size_t b = 0; b < rowBytes; ++b)
                ink[b] |= bytes[b];
        }
        p = runEnd;
    }
    for (int32_t j = 0; j < count; ++j)
        nonzero[j] = HasInk(reinterpret_cast<const TPixel*>(ink) + j, 1);
}

// Writes rows [from, to) of the block's columns whose write flag is set,
// exactly as StoreLine would column after column; pixel (j, y) is
// values[y * kBlockColumns + j].
template <class TTiled>
void StoreBlockRows(TTiled& img, int32_t x, int32_t count, int32_t from, int32_t to,
                    const typename TTiled::TPixel* values, const bool* write)
{
    typedef typename TTiled::TPixel TPixel;
    const int32_t col = x >> 7;
    const int32_t xIn = x & 127;
    for (int32_t p = from; p < to;) {
        const int32_t t = p >> 7;
        const int32_t runEnd = std::min(to, (t + 1) << 7);
        const int32_t n = col + t * img.m_tilesX;
        auto* tile = img.m_tiles[n];
        // Rows from which each column writes: over an absent tile, a column
        // starts at its first value other than the uniform one and creates
        // the tile; columns after that write the whole run.
        int32_t firstRow[kBlockColumns];
        uint32_t edits = 0;
        for (int32_t j = 0; j < count; ++j) {
            firstRow[j] = runEnd;
            if (!write[j])
                continue;
            int32_t first = p;
            if (tile == nullptr) {
                const TPixel* column = values + j;
                while (first < runEnd && SamePixel(column[first * kBlockColumns], img.m_uniform[n]))
                    ++first;
                if (first < runEnd)
                    tile = img.GetTileForWrite(col, t);
                if (tile == nullptr)
                    continue;
            }
            firstRow[j] = first;
            edits += static_cast<uint32_t>(runEnd - first);
        }
        if (tile != nullptr) {
            const bool whole = std::all_of(firstRow, firstRow + count, [p](int32_t first) { return first == p; });
            for (int32_t y = p; y < runEnd; ++y) {
                TPixel* row = TilePixel<TPixel>(tile, xIn, y & 127);
                const TPixel* source = values + static_cast<ptrdiff_t>(y) * kBlockColumns;
                if (whole && count == kBlockColumns) { // a constant size copies inline
                    std::memcpy(row, source, kBlockColumns * sizeof(TPixel));
                    continue;
                }
                if (whole) {
                    std::memcpy(row, source, static_cast<size_t>(count) * sizeof(TPixel));
                    continue;
                }
                for (int32_t j = 0; j < count; ++j) {
                    if (y >= firstRow[j])
                        row[j] = source[j];
                }
            }
            if (!img.m_noCount)
                img.m_revisions[n].m_edit += edits;
        }
        p = runEnd;
    }
}

// The block of columns that holds column x, clipped to [first, last).
void GetColumnBlock(int32_t x, int32_t first, int32_t last, int32_t& blockStart, int32_t& blockEnd)
{
    blockStart = std::max(first, x - (x % kBlockColumns));
    blockEnd = std::min(last, x - (x % kBlockColumns) + kBlockColumns);
}

} // namespace

template <class TDst, class TSrc>
bool GaussLineH(int32_t line, int32_t start, int32_t end, int32_t radius, CBlurLine<TDst, TSrc>& buffer,
                const int32_t* kernel, const TSrc& src, TDst& dst)
{
    return GaussLine<false>(line, start, end, radius, buffer, kernel, src, dst);
}

template <class TDst, class TSrc>
bool GaussLineV(int32_t line, int32_t start, int32_t end, int32_t radius, CBlurLine<TDst, TSrc>& buffer,
                const int32_t* kernel, const TSrc& src, TDst& dst)
{
    return GaussLine<true>(line, start, end, radius, buffer, kernel, src, dst);
}

template <class TImage>
void BoxLineH(int32_t line, int32_t start, int32_t end, int32_t r, int32_t n, CBlurLine<TImage, TImage>& buffer,
              const TImage& src, TImage& dst)
{
    BoxLine<false>(line, start, end, r, n, buffer, src, dst);
}

template <class TImage>
void BoxLineV(int32_t line, int32_t start, int32_t end, int32_t r, int32_t n, CBlurLine<TImage, TImage>& buffer,
              const TImage& src, TImage& dst)
{
    BoxLine<true>(line, start, end, r, n, buffer, src, dst);
}

template <bool kVertical, class TDst, class TSrc>
void RunGaussPass(const TFilterContext& ctx, TDst& dst, const TSrc& src, double sigma, int32_t every,
                  bool reportSkipped)
{
    int32_t radius = 0;
    const std::unique_ptr<int32_t[]> kernel = MakeGaussKernel(sigma, radius);
    CBlurLine<TDst, TSrc> buffer;
    if (!kernel || !buffer.Allocate(kVertical ? src.m_height : src.m_width))
        return;
    const TRect c = ClipWorkRect(ctx.m_rect, src.m_width, src.m_height);
    if (c.w <= 0 || c.h <= 0)
        return;
    TLineProgress progress;
    progress.m_progress = ctx.m_progress;
    progress.m_every = every;
    progress.m_base = kVertical ? 50.0 : 0.0;
    progress.m_first = kVertical ? ctx.m_rect.x : ctx.m_rect.y;
    progress.m_size = kVertical ? ctx.m_rect.w : ctx.m_rect.h;
    const int32_t first = kVertical ? c.x : c.y;
    const int32_t last = first + (kVertical ? c.w : c.h);
    const int32_t start = kVertical ? c.y : c.x;
    const int32_t end = start + (kVertical ? c.h : c.w);
    if (!kVertical) {
        for (int32_t line = first; line < last; ++line) {
            const bool written = GaussLine<false>(line, start, end, radius, buffer, kernel.get(), src, dst);
            if (written || reportSkipped)
                progress.Report(line);
        }
        return;
    }
    auto& data = *buffer.m_data;
    for (int32_t x = first; x < last;) {
        int32_t blockStart = 0;
        int32_t blockEnd = 0;
        GetColumnBlock(x, first, last, blockStart, blockEnd);
        const int32_t count = blockEnd - blockStart;
        bool written[kBlockColumns];
        LoadBlockRows(src, blockStart, count, start, end, data.m_source.get(), written);
        if (std::any_of(written, written + count, [](bool w) { return w; }))
            ConvolveBlock(data.m_source.get(), start, end, radius, kernel.get(), data.m_lanes.get(),
                          data.m_result.get());
        StoreBlockRows(dst, blockStart, count, start, end, data.m_result.get(), written);
        for (int32_t j = 0; j < count; ++j) {
            if (written[j] || reportSkipped)
                progress.Report(blockStart + j);
        }
        x = blockEnd;
    }
}

template <bool kVertical, class TImage>
bool MakeBoxStageItem(const TFilterContext& ctx, TImage& dst, TImage& src, int32_t r, TBoxStageItem<TImage>& item)
{
    const TRect c = ClipWorkRect(ctx.m_rect, src.m_width, src.m_height);
    if (c.w <= 0 || c.h <= 0)
        return false;
    item.m_first = kVertical ? c.x : c.y;
    item.m_count = kVertical ? c.w : c.h;
    item.m_start = kVertical ? c.y : c.x;
    item.m_end = item.m_start + (kVertical ? c.h : c.w);
    item.m_radius = r;
    item.m_length = kVertical ? src.m_height : src.m_width;
    item.m_source = &src;
    item.m_destination = &dst;
    return true;
}

template <bool kVertical, class TImage>
void RunBoxLines(const TBoxStageItem<TImage>& item, CBlurLine<TImage, TImage>& buffer, int32_t rounds,
                 int32_t offset, int32_t step, const TLineProgress& progress)
{
    TImage* images[2] = {item.m_source, item.m_destination};
    if (!kVertical) {
        for (int32_t k = offset; k < item.m_count; k += step) {
            const int32_t line = item.m_first + k;
            for (int32_t round = 0; round < rounds; ++round)
                BoxLine<false>(line, item.m_start, item.m_end, item.m_radius, item.m_length, buffer,
                               *images[round & 1], *images[(round + 1) & 1]);
            progress.Report(line);
        }
        return;
    }
    if (!buffer.m_data || item.m_count <= 0 || item.m_start >= item.m_end)
        return;
    auto& data = *buffer.m_data;
    int32_t lo = 0;
    int32_t hi = 0;
    GetBoxReadRange(item.m_start, item.m_end, item.m_radius, item.m_length, lo, hi);
    const int32_t last = item.m_first + item.m_count;
    const int32_t alignedFirst = item.m_first - item.m_first % kBlockColumns;
    for (int32_t x = alignedFirst + offset * kBlockColumns; x < last; x += step * kBlockColumns) {
        int32_t blockStart = 0;
        int32_t blockEnd = 0;
        GetColumnBlock(std::max(x, item.m_first), item.m_first, last, blockStart, blockEnd);
        const int32_t count = blockEnd - blockStart;
        for (int32_t round = 0; round < rounds; ++round) {
            // Pixels read beyond the work range only decide whether a column is skipped.
            bool written[kBlockColumns];
            LoadBlockRows(*images[round & 1], blockStart, count, lo, hi + 1, data.m_source.get(), written);
            if (std::any_of(written, written + count, [](bool w) { return w; }))
                BoxAverageBlock(data.m_source.get(), item.m_start, item.m_end, item.m_radius, data.m_lanes.get(),
                                data.m_sums.get(), data.m_result.get());
            StoreBlockRows(*images[(round + 1) & 1], blockStart, count, item.m_start, item.m_end,
                           data.m_result.get(), written);
        }
        for (int32_t line = blockStart; line < blockEnd; ++line)
            progress.Report(line);
    }
}

template <class TImage>
void MixBySelection(const TFilterContext& ctx, TImage& image, const TImage& result)
{
    typedef typename TImage::TPixel TPixel;
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    const TRect c = ClipWorkRect(ctx.m_rect, result.m_width, result.m_height);
    for (int32_t y = c.y; y < c.y + c.h; ++y) {
        for (int32_t x = c.x; x < c.x + c.w; ++x) {
            const TSum m = ctx.GetSelection(x, y);
            if (m == 0)
                continue;
            const TPixel n = result.GetPixel(x, y);
            if (m == 255) {
                image.SetPixel(x, y, n);
                continue;
            }
            const TPixel o = image.GetPixel(x, y);
            const bool oldTransparent = T::Get(o, 0) == 0;
            TSum v[T::kLanes];
            for (int l = 0; l < T::kLanes; ++l) {
                const TSum a = T::Get(n, l);
                const TSum b = T::Get(o, l);
                if (l > 0 && (oldTransparent || a == b)) {
                    v[l] = a;
                    continue;
                }
                const TSum t = a * m + b * (255 - m) + 1;
                v[l] = (t + (t >> 8)) >> 8;
            }
            image.SetPixel(x, y, T::Compose(v));
        }
    }
}

#define VASK_GAUSS_LINE_PAIR(D, S)                                                                              \
    template class CBlurLine<D, S>;                                                                             \
    template bool GaussLineH<D, S>(int32_t, int32_t, int32_t, int32_t, CBlurLine<D, S>&, const int32_t*,        \
                                   const S&, D&);                                                               \
    template bool GaussLineV<D, S>(int32_t, int32_t, int32_t, int32_t, CBlurLine<D, S>&, const int32_t*,        \
                                   const S&, D&);                                                               \
    template void RunGaussPass<false, D, S>(const TFilterContext&, D&, const S&, double, int32_t, bool);       \
    template void RunGaussPass<true, D, S>(const TFilterContext&, D&, const S&, double, int32_t, bool);

#define VASK_GAUSS_LINE_IMAGE(I)                                                                                \
    VASK_GAUSS_LINE_PAIR(I, I)                                                                                  \
    template void BoxLineH<I>(int32_t, int32_t, int32_t, int32_t, int32_t, CBlurLine<I, I>&, const I&, I&);     \
    template void BoxLineV<I>(int32_t, int32_t, int32_t, int32_t, int32_t, CBlurLine<I, I>&, const I&, I&);     \
    template bool MakeBoxStageItem<false, I>(const TFilterContext&, I&, I&, int32_t, TBoxStageItem<I>&);        \
    template bool MakeBoxStageItem<true, I>(const TFilterContext&, I&, I&, int32_t, TBoxStageItem<I>&);         \
    template void RunBoxLines<false, I>(const TBoxStageItem<I>&, CBlurLine<I, I>&, int32_t, int32_t, int32_t,  \
                                        const TLineProgress&);                                                  \
    template void RunBoxLines<true, I>(const TBoxStageItem<I>&, CBlurLine<I, I>&, int32_t, int32_t, int32_t,   \
                                       const TLineProgress&);                                                   \
    template void MixBySelection<I>(const TFilterContext&, I&, const I&);                                     \
    template bool IsWholeCopy<I>(const I&, const I&);

VASK_GAUSS_LINE_IMAGE(CImageTile8)
VASK_GAUSS_LINE_IMAGE(CImageTile16)
VASK_GAUSS_LINE_IMAGE(CImageTile32)
VASK_GAUSS_LINE_IMAGE(CImageTile64)
VASK_GAUSS_LINE_PAIR(CImageTile64, CImageTile32)

#undef VASK_GAUSS_LINE_IMAGE
#undef VASK_GAUSS_LINE_PAIR

} // namespace vask
