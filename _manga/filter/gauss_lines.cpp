/*
 * Blurs tiled images one row or column at a time, with a Gaussian or a box window, and blends a
 * result back through a selection. A line is loaded from the tiles into a CBlurLine buffer, split
 * into alpha and alpha-weighted colours, summed over the neighbours inside the work range, divided
 * back into pixels by Finish and written by StoreLine. The buffer must have been allocated first,
 * for at least the full image length along the line, because its arrays are indexed by absolute
 * image position. A line that loads as all zeros is skipped, so the destination keeps what it held
 * there.
 */
#include "_manga/filter/gauss_lines.h"

#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace vask {

namespace {

// Widest kernel the exact line sums without overflow: (2R + 1) taps of
// weight 64 times the largest weighted channel (65025 or 65535) stay below 2^32.
const int32_t kMaxKernelRadius = 500;

// How the blurs see a pixel: lane 0 is its alpha (the value of a
// single-channel pixel), lanes 1.. its colour channels B, G, R.
template <class TPixel>
struct TBlurTraits;

// A single-channel pixel has one lane, so the colour loops that start at lane 1 do nothing and the
// blur is a plain weighted average.
template <>
struct TBlurTraits<TPixel8> {
    typedef uint32_t TSum;
    static constexpr int kLanes = 1;
    static TSum Get(TPixel8 p, int) { return p.m_v; }
    static TPixel8 Compose(const TSum* v) { return TPixel8{static_cast<uint8_t>(v[0])}; }
};

template <>
struct TBlurTraits<TPixel16> {
    typedef uint32_t TSum;
    static constexpr int kLanes = 1;
    static TSum Get(TPixel16 p, int) { return p.m_v; }
    static TPixel16 Compose(const TSum* v) { return TPixel16{static_cast<uint16_t>(v[0])}; }
};

template <>
struct TBlurTraits<TPixel32> {
    typedef uint32_t TSum;
    static constexpr int kLanes = 4;
    static TSum Get(TPixel32 p, int lane)
    {
        // Lane 0 takes the top byte; lanes 1, 2 and 3 shift by 0, 8 and 16. For 0x80FF4020 the
        // lanes are 0x80, 0x20, 0x40 and 0xFF.
        return lane == 0 ? p.m_v >> 24 : (p.m_v >> (8 * (lane - 1))) & 0xFF;
    }
    // Nothing is masked here, so each lane must already be within 0..255 or it would spill into
    // its neighbour. The truncated averages from Finish keep to that range.
    static TPixel32 Compose(const TSum* v) { return TPixel32{(v[0] << 24) | (v[3] << 16) | (v[2] << 8) | v[1]}; }
};

template <>
struct TBlurTraits<TPixel64> {
    // Alpha times colour can reach 65535 * 65535, which nearly fills 32 bits by itself, so sums
    // over several pixels need 64.
    typedef uint64_t TSum;
    static constexpr int kLanes = 4;
    static TSum Get(TPixel64 p, int lane)
    {
        // The order must match Compose below and keep alpha in lane 0, which Split and Finish rely
        // on.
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

// Compares bytes, so colours that differ under an alpha of 0 still count as different pixels.
template <class TPixel>
bool SamePixel(const TPixel& a, const TPixel& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The pointer argument is never read; its type selects the destination pixel format by overload. A
// value changes only when a 32-bit source feeds a 64-bit destination.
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
    // A line wholly outside the image, or a range that misses it, still fills the requested part
    // of the buffer, so no values from the previous line are left there.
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
    // Walks the line in runs that end at tile borders, so the tile is looked up once per run. With
    // from 100 and last 300 the runs are 100..128, 128..256 and 256..300.
    for (int32_t p = std::max(from, 0); p < last;) {
        const int32_t t = p >> 7;
        const int32_t runEnd = std::min(last, (t + 1) << 7);
        // Tiles are numbered row by row. On a column the line fixes the tile column and t steps
        // through the tile rows; on a row it is the other way round.
        const int32_t n = kVertical ? lineTile + t * img.m_tilesX : t + lineTile * img.m_tilesX;
        if (const auto* tile = img.m_tiles[n]) {
            // Pixels of a column lie a stride apart and are copied one by one, while a row run is
            // contiguous and can be copied as a block.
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
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(out + from);
    const size_t size = static_cast<size_t>(to - from) * sizeof(TPixel);
    // Comparing the bytes with themselves shifted by one finds whether they are all equal;
    // together with a first byte of 0 that means all are 0. A range of one byte is decided by the
    // first test alone, as the comparison then has length 0.
    return bytes[0] != 0 || std::memcmp(bytes, bytes + 1, size - 1) != 0;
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
        // Over an absent tile the leading values that equal the uniform value are passed over, so
        // a run that matches throughout creates no tile. If the first difference in run 0..128 is
        // at 5, then 5..128 is written and 123 edits are counted.
        if (tile == nullptr) {
            while (first < runEnd && SamePixel(values[first], img.m_uniform[n]))
                ++first;
            if (first < runEnd)
                tile = img.GetTileForWrite(col, row);
        }
        // The tile is still null when the whole run matched the uniform value or when no tile
        // could be obtained; in both cases nothing is written or counted.
        if (tile != nullptr) {
            if (kVertical) {
                for (int32_t q = first; q < runEnd; ++q)
                    *TilePixel<TPixel>(tile, lineIn, q & 127) = values[q];
            } else {
                std::memcpy(TilePixel<TPixel>(tile, first & 127, lineIn), values + first, (runEnd - first) * sizeof(TPixel));
            }
            if (!img.m_noCount)
                img.m_revisions[n].m_edit += static_cast<uint32_t>(runEnd - first);
        }
        p = runEnd;
    }
}

// One pixel's contribution to the sums, kept in the destination's sum type so that the weights can
// be applied without conversion.
template <class TPixel>
struct TLanes {
    typename TBlurTraits<TPixel>::TSum v[TBlurTraits<TPixel>::kLanes];
};

// The weighted lanes of a pixel: alpha, then alpha times each colour.
template <class TPixel>
void Split(TPixel p, TLanes<TPixel>& out)
{
    typedef TBlurTraits<TPixel> T;
    const typename T::TSum a = T::Get(p, 0);
    out.v[0] = a;
    // Weighting by alpha keeps the colour of transparent pixels from bleeding into visible
    // neighbours; Finish divides the weight out again.
    for (int l = 1; l < T::kLanes; ++l)
        out.v[l] = a * T::Get(p, l);
}

// The blurred pixel of weighted sums s over a total weight (or count).
template <class TPixel>
TPixel Finish(const typename TBlurTraits<TPixel>::TSum* s, typename TBlurTraits<TPixel>::TSum weight)
{
    typedef TBlurTraits<TPixel> T;
    // With no alpha in the window there is no colour to recover, and the test also keeps both
    // divisors below from being 0.
    if (s[0] == 0 || weight == 0)
        return ZeroPixel<TPixel>();
    // Quotients of integers below 2^53 by a correctly rounded double
    // division truncate to the exact integer quotient, and four of them run
    // side by side where integer divisions would not.
    double numerator[T::kLanes];
    double divisor[T::kLanes];
    for (int l = 0; l < T::kLanes; ++l) {
        numerator[l] = static_cast<double>(s[l]);
        // Alpha is averaged over the total weight, but a colour over the summed alpha. For equal
        // weights on a pixel of alpha 255 and red 200 and a fully transparent one, alpha is 255 /
        // 2 = 127 and red is 51000 / 255 = 200, so the edge fades without darkening.
        divisor[l] = static_cast<double>(l == 0 ? weight : s[0]);
    }
    typename T::TSum v[T::kLanes];
    for (int l = 0; l < T::kLanes; ++l)
        v[l] = static_cast<typename T::TSum>(numerator[l] / divisor[l]);
    return T::Compose(v);
}

} // namespace

// Working arrays for one line: the pixels as read, their weighted lanes and the blurred pixels.
// Because input and output are separate, a line can be written back to the image it was read from.
template <class TDst, class TSrc>
struct CBlurLine<TDst, TSrc>::TData {
    typedef typename TDst::TPixel TDstPixel;
    std::unique_ptr<typename TSrc::TPixel[]> m_source;
    std::unique_ptr<TLanes<TDstPixel>[]> m_lanes;
    std::unique_ptr<TDstPixel[]> m_result;
};

template <class TDst, class TSrc>
CBlurLine<TDst, TSrc>::CBlurLine() = default;

// Defined here, where TData is complete, since destroying m_data needs the full type.
template <class TDst, class TSrc>
CBlurLine<TDst, TSrc>::~CBlurLine() = default;

// Makes room for a line of n pixels, with at least one element so that n of 0 or less still
// succeeds. The contents start out undefined.
template <class TDst, class TSrc>
bool CBlurLine<TDst, TSrc>::Allocate(int32_t n)
{
    typedef typename TDst::TPixel TDstPixel;
    const size_t size = static_cast<size_t>(std::max(n, 1));
    m_data.reset(new (std::nothrow) TData);
    if (!m_data)
        return false;
    m_data->m_source.reset(new (std::nothrow) typename TSrc::TPixel[size]);
    m_data->m_lanes.reset(new (std::nothrow) TLanes<TDstPixel>[size]);
    m_data->m_result.reset(new (std::nothrow) TDstPixel[size]);
    // A partial set is dropped as a whole, so a non-null m_data means that all three arrays exist.
    // GaussLine and BoxLine test just that pointer.
    if (!m_data->m_source || !m_data->m_lanes || !m_data->m_result) {
        m_data.reset();
        return false;
    }
    return true;
}

// Builds half of a symmetric kernel: w[0] is the centre weight 64 and w[i] serves both pixels at
// distance i, truncated to an integer. Sigma 1 gives radius 3 and weights 64, 38, 8 and 0. The
// weights are not normalised; the line code divides by their sum. A null result means an unusable
// sigma, a radius above the limit or no memory.
std::unique_ptr<int32_t[]> MakeGaussKernel(double sigma, int32_t& radius)
{
    radius = 0;
    // Testing the limit before the cast below keeps a huge or infinite sigma from overflowing the
    // integer radius.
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

// Checks sizes and tile presence only, without comparing pixels: every tile present in src must be
// present in copy, while additional tiles in copy are accepted. Equal sizes come first so that
// tile index n means the same place in both images.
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
    // Written as a negated comparison so that NaN also ends up at the limit. On a 300 x 200 image
    // sigma 0.5 gives radius 1, 12.9 gives 12 and 400 gives 300.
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

// Blurs one line from src into dst and returns whether it was written. The kernel must hold radius
// + 1 weights and radius must not exceed kMaxKernelRadius, the bound of the local weight array.
// Pixels outside start..end are neither read nor counted.
template <bool kVertical, class TDst, class TSrc>
bool GaussLine(int32_t line, int32_t start, int32_t end, int32_t radius, CBlurLine<TDst, TSrc>& buffer,
               const int32_t* kernel, const TSrc& src, TDst& dst)
{
    typedef typename TDst::TPixel TPixel;
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    if (start >= end || !buffer.m_data)
        return false;
    auto& data = *buffer.m_data;
    if (!LoadLine<kVertical>(src, line, start, end, data.m_source.get()))
        return false;
    TLanes<TPixel>* q = data.m_lanes.get();
    for (int32_t i = start; i < end; ++i)
        Split(Widen(data.m_source[i], static_cast<TPixel*>(nullptr)), q[i]);
    TSum w[kMaxKernelRadius + 1];
    TSum total = 0;
    for (int32_t k = 0; k <= radius; ++k) {
        w[k] = static_cast<TSum>(kernel[k]);
        // The centre counts once and the other weights twice, as they apply on both sides. For
        // weights 64, 38, 8 and 0 the total is 156.
        total += k == 0 ? w[k] : 2 * w[k];
    }
    TPixel* out = data.m_result.get();
    for (int32_t i = start; i < end; ++i) {
        TSum s[T::kLanes];
        TSum weight = 0;
        // When the whole kernel fits in the work range, the two pixels at equal distance are added
        // first and multiplied once, and the total weight is already known.
        if (i - radius >= start && i + radius < end) {
            for (int l = 0; l < T::kLanes; ++l)
                s[l] = w[0] * q[i].v[l];
            for (int32_t k = 1; k <= radius; ++k) {
                for (int l = 0; l < T::kLanes; ++l)
                    s[l] += w[k] * (q[i - k].v[l] + q[i + k].v[l]);
            }
            weight = total;
        } else {
            std::fill(s, s + T::kLanes, TSum(0));
            // Near an end the kernel is cut to the pixels that exist and their own weights are
            // summed, so borders do not fade towards 0. With start 0, i 1, a distant end and
            // weights 64, 38, 8 and 0, k runs from -1 to 3 and the weight is 148.
            const int32_t k0 = std::max(-radius, start - i);
            const int32_t k1 = std::min(radius, end - 1 - i);
            for (int32_t k = k0; k <= k1; ++k) {
                const TSum wk = w[k < 0 ? -k : k];
                weight += wk;
                for (int l = 0; l < T::kLanes; ++l)
                    s[l] += wk * q[i + k].v[l];
            }
        }
        out[i] = Finish<TPixel>(s, weight);
    }
    StoreLine<kVertical>(dst, line, start, end, out);
    return true;
}

// Averages the window i - r .. i + r with running sums, so the cost per pixel does not grow with
// the radius. n is the image length along the line, and the work range must lie within it.
template <bool kVertical, class TImage>
void BoxLine(int32_t line, int32_t start, int32_t end, int32_t r, int32_t n, CBlurLine<TImage, TImage>& buffer,
             const TImage& src, TImage& dst)
{
    typedef typename TImage::TPixel TPixel;
    typedef TBlurTraits<TPixel> T;
    typedef typename T::TSum TSum;
    if (start >= end || n <= 0 || !buffer.m_data)
        return;
    auto& data = *buffer.m_data;
    const int32_t lo = std::min(std::max(start - r, 0), n - 1);
    // The index is the last pixel to read, hence hi + 1 as the end below. Clamping to n - 1 keeps
    // the load within a buffer of n pixels.
    const int32_t hi = std::min(std::max(end + r, 0), n - 1);
    // Pixels read beyond the work range only decide whether the line is skipped.
    if (!LoadLine<kVertical>(src, line, lo, hi + 1, data.m_source.get()))
        return;
    TLanes<TPixel>* q = data.m_lanes.get();
    for (int32_t i = start; i < end; ++i)
        Split(data.m_source[i], q[i]);
    TSum s[T::kLanes] = {};
    TSum count = 0;
    // Loads the window of the first pixel except for its rightmost element, which the main loop
    // adds before each result.
    for (int32_t j = start; j < std::min(start + r, end); ++j) {
        for (int l = 0; l < T::kLanes; ++l)
            s[l] += q[j].v[l];
        ++count;
    }
    TPixel* out = data.m_result.get();
    for (int32_t i = start; i < end; ++i) {
        if (i + r < end) {
            for (int l = 0; l < T::kLanes; ++l)
                s[l] += q[i + r].v[l];
            ++count;
        }
        out[i] = Finish<TPixel>(s, count);
        // The leftmost pixel leaves after the result is made. It was added earlier with the same
        // value, so the unsigned sums cannot drop below 0. With start 0, end 10 and r 2 the count
        // is 3 at i 0, 5 at i 2 and 3 again at i 9.
        if (i - r >= start) {
            for (int l = 0; l < T::kLanes; ++l)
                s[l] -= q[i - r].v[l];
            --count;
        }
    }
    StoreLine<kVertical>(dst, line, start, end, out);
}

} // namespace

// GaussLine has internal linkage; this and the next three functions give callers in other files a
// fixed direction to call.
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

// Runs one direction of the Gaussian blur over the clipped work rectangle. A full blur needs a
// horizontal and a vertical pass, whose progress starts at 0 and 50. If the kernel or the buffer
// cannot be made, dst is left as it was and nothing is reported.
template <bool kVertical, class TDst, class TSrc>
void RunGaussPass(const TFilterContext& ctx, TDst& dst, const TSrc& src, double sigma, int32_t every,
                  bool reportSkipped)
{
    int32_t radius = 0;
    const std::unique_ptr<int32_t[]> kernel = MakeGaussKernel(sigma, radius);
    CBlurLine<TDst, TSrc> buffer;
    // The buffer spans the whole image side rather than the clipped range, because positions in it
    // are not shifted by start.
    if (!kernel || !buffer.Allocate(kVertical ? src.m_height : src.m_width))
        return;
    const TRect c = ClipWorkRect(ctx.m_rect, src.m_width, src.m_height);
    if (c.w <= 0 || c.h <= 0)
        return;
    TLineProgress progress;
    progress.m_progress = ctx.m_progress;
    progress.m_every = every;
    progress.m_base = kVertical ? 50.0 : 0.0;
    // Progress is measured against the unclipped rectangle while the lines below come from the
    // clipped one, so the first reported share need not be 0.
    progress.m_first = kVertical ? ctx.m_rect.x : ctx.m_rect.y;
    progress.m_size = kVertical ? ctx.m_rect.w : ctx.m_rect.h;
    const int32_t first = kVertical ? c.x : c.y;
    const int32_t last = first + (kVertical ? c.w : c.h);
    const int32_t start = kVertical ? c.y : c.x;
    const int32_t end = start + (kVertical ? c.h : c.w);
    for (int32_t line = first; line < last; ++line) {
        const bool written = GaussLine<kVertical>(line, start, end, radius, buffer, kernel.get(), src, dst);
        if (written || reportSkipped)
            progress.Report(line);
    }
}

// Translates the work rectangle into lines (m_first, m_count) and a range along them (m_start,
// m_end). The item stores the addresses of both images, which must outlive it. An empty clipped
// rectangle returns false and leaves the item untouched.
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

// Handles every step-th line from offset: with 10 lines, offset 1 and step 4 it takes k 1, 5 and
// 9. Calls with the same step and offsets 0 to step - 1 share no line, but need a buffer each when
// they run at once. step must be positive or the loop would not end.
template <bool kVertical, class TImage>
void RunBoxLines(const TBoxStageItem<TImage>& item, CBlurLine<TImage, TImage>& buffer, int32_t rounds,
                 int32_t offset, int32_t step, const TLineProgress& progress)
{
    TImage& src = *item.m_source;
    TImage& dst = *item.m_destination;
    for (int32_t k = offset; k < item.m_count; k += step) {
        const int32_t line = item.m_first + k;
        BoxLine<kVertical>(line, item.m_start, item.m_end, item.m_radius, item.m_length, buffer, src, dst);
        // Three box passes approximate a Gaussian. The line goes src to dst, back to src and again
        // to dst, so the result ends in dst and src is overwritten as scratch space. Any other
        // value of rounds gives a single pass.
        if (rounds == 3) {
            BoxLine<kVertical>(line, item.m_start, item.m_end, item.m_radius, item.m_length, buffer, dst, src);
            BoxLine<kVertical>(line, item.m_start, item.m_end, item.m_radius, item.m_length, buffer, src, dst);
        }
        progress.Report(line);
    }
}

// Blends result into image by the selection value: 0 keeps the old pixel, 255 takes the new one,
// and values between mix lane by lane.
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
                // A fully transparent old pixel has no meaningful colour, so the new colour is
                // taken whole. Equal colours are copied so that rounding cannot shift them.
                if (l > 0 && (oldTransparent || a == b)) {
                    v[l] = a;
                    continue;
                }
                // Divides by 255 using shifts. New 200, old 100 and m 128 give t = 38301, then
                // (38301 + 149) >> 8 = 150.
                const TSum t = a * m + b * (255 - m) + 1;
                v[l] = (t + (t >> 8)) >> 8;
            }
            image.SetPixel(x, y, T::Compose(v));
        }
    }
}

// The templates are defined in this source file, so other files can link only the combinations
// instantiated here. A new image type needs an entry below and a TBlurTraits specialisation for
// its pixel.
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
