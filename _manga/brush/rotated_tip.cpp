#include "_manga/brush/rotated_tip.h"

#include "_manga/brush/blt_tiles.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/pixel/mask_combine.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/dab.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vask {

namespace {

constexpr double kFixedOne = 65536.0;
constexpr int64_t kHalfPixel = 0x8000;
constexpr int32_t kTileSize = 128;

// The tip's 16.16 coordinate from the rotated offset: centred, or mirrored.
int64_t TipCoordinate(int64_t offset, int32_t size, bool mirrored)
{
    const int64_t centre = static_cast<int64_t>(size * 0.5 * kFixedOne);
    if (mirrored)
        return static_cast<int64_t>(size) * 65536 - (offset + centre) + 0x7FFF;
    return offset + centre - kHalfPixel;
}

// Below this 16.16 tip coordinate every level samples 0: a level reads
// nothing left of pixel -1, and the half level is read at half the coordinate.
constexpr int64_t kSupportLow = -2 * 65536 - 1;

// The last 16.16 tip coordinate a level of width w reads anything at, read
// at the full (half = false) or at half the coordinate.
int64_t GetSupportHigh(int32_t w, bool half)
{
    const int64_t last = static_cast<int64_t>(w) * 65536 - 1;
    return half ? 2 * last + 1 : last;
}

// Narrows the steps first .. last to those k where a + k b lies in lo .. hi.
void ClampSteps(int64_t a, int64_t b, int64_t lo, int64_t hi, int64_t& first, int64_t& last)
{
    if (b < 0) {
        ClampSteps(-a, -b, -hi, -lo, first, last);
        return;
    }
    if (b == 0) {
        if (a < lo || a > hi)
            last = first - 1;
        return;
    }
    first = std::max(first, -FloorDivide(a - lo, b));
    last = std::min(last, FloorDivide(hi - a, b));
}

// Bilinear sample of a tip level at a 16.16 position; 0 outside the tip and
// for positions beyond the 32-bit fixed-point range.
template <class TLevel>
typename TLevel::TPixel SampleTip(const TLevel& tip, int64_t u, int64_t v)
{
    typename TLevel::TPixel out = TPaintTraits<typename TLevel::TPixel>::Zero();
    if (u < std::numeric_limits<int32_t>::min() || u > std::numeric_limits<int32_t>::max() ||
        v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return out;
    SampleBilinear(tip, static_cast<int32_t>(u), static_cast<int32_t>(v), &out);
    return out;
}

// The pixels of a row sampled at once.
constexpr int32_t kTipRun = 64;

// The samples of up to kTipRun pixels of a row: drawn where the sample is
// not zero, with the alpha and colour it paints.
template <class TPixel>
struct TTipRun {
    bool m_drawn[kTipRun];
    uint32_t m_alpha[kTipRun];
    TPixel m_colour[kTipRun];
};

// A 16.16 tip coordinate as the 32-bit position the samplers take; one
// beyond that range becomes a position left of every level, which samples 0
// as SampleTip answers there.
int32_t ToSamplePosition(int64_t p)
{
    return p < std::numeric_limits<int32_t>::min() || p > std::numeric_limits<int32_t>::max()
               ? std::numeric_limits<int32_t>::min()
               : static_cast<int32_t>(p);
}

// SampleTip of an 8-bit level at count (at most kTipRun) coordinates from
// (u, v) on by (du, dv), each halved as the half level is read when half is
// set. out holds kTipRun samples: the list is padded to whole groups of the
// sampler with the level's first pixel (its samples unused), so that a short
// row's last few take the group path rather than one call each.
void SampleLevelRun(const CImage8& level, int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count, bool half,
                    TPixel8* out)
{
    static_assert(kTipRun % 8 == 0, "whole groups");
    int32_t xs[kTipRun];
    int32_t ys[kTipRun];
    for (int32_t k = 0; k < count; ++k, u += du, v += dv) {
        xs[k] = ToSamplePosition(half ? u / 2 : u);
        ys[k] = ToSamplePosition(half ? v / 2 : v);
    }
    const int32_t padded = (count + 7) & ~7;
    for (int32_t k = count; k < padded; ++k)
        xs[k] = ys[k] = 0;
    SampleBilinearPoints(level, xs, ys, padded, out);
}

// The low 32 bits of a 16.16 coordinate or step.
int32_t ToWrapped(int64_t p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(p)));
}

// Levels whose framed copy takes up to this many bytes (those up to about
// 180 x 180 pixels) are sampled from it, which costs less than the edge
// tests of the plain sampler; larger ones are not copied, as a dab mostly
// outside the canvas samples few of their pixels.
constexpr size_t kMostFramedBytes = 260 * 260;

// An 8-bit level as the stamp samples it: framed in a buffer of this thread
// (the level's slot, or the half level's) where it is small enough,
// else the level itself. A level that is not read is not framed.
class CSampledLevel {
public:
    CSampledLevel(const CImage8& level, TFrameSlot slot, bool read) : m_level(level)
    {
        if (!read || GetFramedBytes(level) > kMostFramedBytes || !level.HasDirectPixels())
            return;
        m_framed = FrameImageForThread(level, slot);
        m_isFramed = true;
    }

    // SampleLevelRun's samples (out holds kTipRun, whole groups of eight for
    // the framed sampler). The framed level takes its positions in
    // 32-bit steps that wrap around: exact while every coordinate of the run
    // fits 32 bits (withinInt32), as the coordinates clamped to a support that
    // does.
    void SampleRun(int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count, bool half, bool withinInt32,
                   TPixel8* out) const
    {
        if (m_isFramed && withinInt32)
            SampleBilinearRow(m_framed, ToWrapped(u), ToWrapped(v), ToWrapped(du), ToWrapped(dv), count, half, out);
        else
            SampleLevelRun(m_level, u, v, du, dv, count, half, out);
    }

private:
    const CImage8& m_level;
    TFramedImage8 m_framed = {nullptr, 0, 0, 0};
    bool m_isFramed = false;
};

// (a x large + b x small) / 255 with b = the mip weight x 255 and a = 255 - b.
uint32_t MixLevels(uint32_t large, uint32_t small, uint32_t a, uint32_t b)
{
    return Div255(small * b + large * a);
}

// The mip weight of the smaller level, 0..255.
uint32_t GetSmallLevelWeight(double mipWeight)
{
    return static_cast<uint32_t>((mipWeight > 0.0 ? std::min(mipWeight, 1.0) : 0.0) * 255);
}

// An 8-bit (ink) tip and its half-size level: the coverage is the sample
// times the opacity, the colour the context's.
template <class TPixel>
class CInkLevels {
public:
    CInkLevels(const CImage8& level, const CImage8& half, double mipWeight)
        : m_level(level), m_half(half), m_small(GetSmallLevelWeight(mipWeight)), m_large(255 - m_small),
          m_sampledLevel(level, FRAME_SLOT_LEVEL, m_large != 0), m_sampledHalf(half, FRAME_SLOT_HALF_LEVEL, m_small != 0),
          m_supportWithinInt32(std::max(GetSupportHighU(), GetSupportHighV()) <= std::numeric_limits<int32_t>::max())
    {
    }

    const CImageBase& GetLevel() const { return m_level; }
    // The tip coordinates beyond which SampleRun finds nothing.
    int64_t GetSupportHighU() const
    {
        return std::max(GetSupportHigh(m_level.m_width, false), GetSupportHigh(m_half.m_width, true));
    }
    int64_t GetSupportHighV() const
    {
        return std::max(GetSupportHigh(m_level.m_height, false), GetSupportHigh(m_half.m_height, true));
    }

    // The samples at count (at most kTipRun) coordinates from (u, v) on by
    // (du, dv): the levels' mix times the opacity, in the context's colour.
    void SampleRun(int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count, const TPaintContext<TPixel>& ctx,
                   TTipRun<TPixel>& run) const
    {
        TPixel8 large[kTipRun];
        TPixel8 small[kTipRun];
        if (m_large != 0)
            m_sampledLevel.SampleRun(u, v, du, dv, count, false, m_supportWithinInt32, large);
        if (m_small != 0)
            m_sampledHalf.SampleRun(u, v, du, dv, count, true, m_supportWithinInt32, small);
        for (int32_t k = 0; k < count; ++k) {
            // A level of weight 0 is not read.
            const uint32_t s0 = m_large != 0 ? large[k].m_v : 0;
            const uint32_t s1 = m_small != 0 ? small[k].m_v : 0;
            const uint32_t a = MixLevels(s0, s1, m_large, m_small);
            run.m_drawn[k] = a != 0;
            run.m_alpha[k] = MulDiv255(a, ctx.m_opacity);
            run.m_colour[k] = ctx.m_color;
        }
    }

private:
    const CImage8& m_level;
    const CImage8& m_half;
    const uint32_t m_small;
    const uint32_t m_large;
    const CSampledLevel m_sampledLevel;
    const CSampledLevel m_sampledHalf;
    // Every coordinate SampleRun is given fits 32 bits.
    const bool m_supportWithinInt32;
};

// A 32-bit (colour) tip and, optionally, its half-size level: the coverage is
// the opacity, the colour the sample widened to 16 bits a channel.
class CColourLevels {
public:
    CColourLevels(const CImage32& level, const CImage32* half, double mipWeight)
        : m_level(level), m_half(half), m_small(half != nullptr ? GetSmallLevelWeight(mipWeight) : 0),
          m_large(255 - m_small)
    {
    }

    const CImageBase& GetLevel() const { return m_level; }
    int64_t GetSupportHighU() const
    {
        const int64_t level = GetSupportHigh(m_level.m_width, false);
        return m_half != nullptr ? std::max(level, GetSupportHigh(m_half->m_width, true)) : level;
    }
    int64_t GetSupportHighV() const
    {
        const int64_t level = GetSupportHigh(m_level.m_height, false);
        return m_half != nullptr ? std::max(level, GetSupportHigh(m_half->m_height, true)) : level;
    }

    bool Sample(int64_t u, int64_t v, const TPaintContext64& ctx, uint32_t& alpha, TPixel64& colour) const
    {
        TPixel32 sample = SampleTip(m_level, u, v);
        if (m_small != 0) {
            const TPixel32 small = SampleTip(*m_half, u / 2, v / 2);
            uint32_t mixed = 0;
            for (int32_t shift = 0; shift < 32; shift += 8) {
                const uint32_t channel = MixLevels((sample.m_v >> shift) & 0xFF, (small.m_v >> shift) & 0xFF,
                                                   m_large, m_small);
                mixed |= channel << shift;
            }
            sample.m_v = mixed;
        }
        if (sample.m_v == 0)
            return false;
        alpha = ctx.m_opacity;
        colour = ToPixel64(sample);
        return true;
    }

    void SampleRun(int64_t u, int64_t v, int64_t du, int64_t dv, int32_t count, const TPaintContext64& ctx,
                   TTipRun<TPixel64>& run) const
    {
        for (int32_t k = 0; k < count; ++k, u += du, v += dv)
            run.m_drawn[k] = Sample(u, v, ctx, run.m_alpha[k], run.m_colour[k]);
    }

private:
    const CImage32& m_level;
    const CImage32* m_half;
    const uint32_t m_small;
    const uint32_t m_large;
};

// The pixels of one target row taken for writing, as a lookup of each
// pixel's tile would take them: the tile is fetched (created, or counted) at
// the first pixel of each run of pixels in one tile column, and every further
// pixel of the run counts as a fetch of its own, added when the run ends.
template <class TTile>
class CRowTiles {
public:
    typedef typename TTile::TPixel TPixel;

    CRowTiles(TTile& target, int64_t y) : m_target(target), m_row(y / kTileSize), m_ty(y - m_row * kTileSize) {}
    CRowTiles(const CRowTiles&) = delete;
    CRowTiles& operator=(const CRowTiles&) = delete;
    ~CRowTiles() { CountRun(); }

    // Pixel x of the row; null outside the grid, when the tile cannot be had,
    // or for the pixels left of or above the image that land in column or row 0.
    TPixel* Take(int64_t x)
    {
        const int64_t col = x / kTileSize;
        // A tile that could not be had is asked for again at the next pixel.
        if (col != m_col || m_tile == nullptr)
            Fetch(col);
        else
            ++m_runFetches;
        const int64_t tx = x - col * kTileSize;
        return m_pixels != nullptr && tx >= 0 ? m_pixels + tx : nullptr;
    }

private:
    void Fetch(int64_t col)
    {
        CountRun();
        m_col = col;
        m_tile = nullptr;
        m_pixels = nullptr;
        if (static_cast<uint64_t>(col) >= static_cast<uint64_t>(m_target.m_tilesX) ||
            static_cast<uint64_t>(m_row) >= static_cast<uint64_t>(m_target.m_tilesY))
            return;
        m_tile = GetDestTile(m_target, static_cast<int32_t>(col), static_cast<int32_t>(m_row));
        m_n = static_cast<int32_t>(col + m_row * m_target.m_tilesX);
        if (m_tile != nullptr && m_ty >= 0)
            m_pixels = m_tile->PixelPtr(0, static_cast<int32_t>(m_ty));
    }

    void CountRun()
    {
        if (m_runFetches != 0)
            m_target.TouchTile(m_n, m_runFetches);
        m_runFetches = 0;
    }

    TTile& m_target;
    const int64_t m_row;
    const int64_t m_ty;
    int64_t m_col = -1;
    int32_t m_n = 0;
    typename TTile::TImageType* m_tile = nullptr;
    TPixel* m_pixels = nullptr;
    uint32_t m_runFetches = 0;
};

// Which of mask, texture and falloff a stamp's pixels go through, and the
// painter, read once per row into a local: the painter does not see the
// context or the stamp, so these stay in registers across its calls.
template <class TPixel>
struct TPixelStages {
    bool m_mask;
    bool m_texture;
    bool m_textureFirst;
    bool m_falloff;
    TTipPixelPainter<TPixel> m_painter;
};

// Everything one stamp reads per pixel.
template <class TTile, class TLevels>
class CTipStamp {
public:
    typedef typename TTile::TPixel TPixel;

    CTipStamp(TPaintContext<TPixel>& ctx, TTile& target, const TLevels& levels, const CImageTile8* mask,
              uint32_t maskOffsetX, uint32_t maskOffsetY, TTipPixelPainter<TPixel> painter)
        : m_ctx(ctx), m_target(target), m_levels(levels), m_mask(mask), m_maskOffsetX(maskOffsetX),
          m_maskOffsetY(maskOffsetY), m_painter(painter)
    {
    }

    void Run(double cx, double cy, double scale, double angle, int32_t mirror);

private:
    void StampRow(int64_t y, int64_t firstX, int64_t count, int64_t u, int64_t v, int64_t stepU, int64_t stepV,
                  int32_t mirror);
    TPixelStages<TPixel> GetStages() const;
    void StampPixel(const TPixelStages<TPixel>& stages, TPixel* pixel, int64_t x, int64_t y, uint32_t alpha,
                    const TPixel& colour);
    // Each for stamps that have the mask, texture or falloff.
    uint32_t ApplyMask(int64_t x, int64_t y, uint32_t alpha) const;
    uint32_t ApplyTexture(int64_t x, int64_t y, uint32_t alpha) const;
    uint32_t ApplyFalloff(int64_t x, int64_t y, uint32_t alpha) const;

    TPaintContext<TPixel>& m_ctx;
    TTile& m_target;
    const TLevels& m_levels;
    const CImageTile8* m_mask;
    const uint32_t m_maskOffsetX;
    const uint32_t m_maskOffsetY;
    const TTipPixelPainter<TPixel> m_painter;
    double m_cx = 0.0;
    double m_cy = 0.0;
    int64_t m_falloffRadius = 0;
};

template <class TTile, class TLevels>
void CTipStamp<TTile, TLevels>::Run(double cx, double cy, double scale, double angle, int32_t mirror)
{
    m_cx = cx;
    m_cy = cy;
    const CImageBase& level = m_levels.GetLevel();
    // Worked out once for the bounds and for the steps.
    const TTurn turn = GetTurn(angle);
    double bw = 0.0;
    double bh = 0.0;
    GetRotatedBoundsSize(TRect(0, 0, level.m_width, level.m_height), turn, bw, bh);
    const double ox = std::ceil(scale / 2 * bw);
    const double oy = std::ceil(scale / 2 * bh);
    if (!std::isfinite(ox) || !std::isfinite(oy))
        return;
    m_falloffRadius = static_cast<int64_t>(std::sqrt(ox * ox + oy * oy));
    const double x0 = std::floor(cx - ox);
    const double y0 = std::floor(cy - oy);
    // Pixels left of or above -127, or beyond the last tile, lie in no cell.
    const double firstX = std::max(x0, -127.0);
    const double endX = std::min(x0 + 2 * ox + 1, static_cast<double>(m_target.m_tilesX) * kTileSize);
    const double firstY = std::max(y0, -127.0);
    const double endY = std::min(y0 + 2 * oy + 1, static_cast<double>(m_target.m_tilesY) * kTileSize);
    if (!(firstX < endX) || !(firstY < endY))
        return;
    const double inv = 1.0 / scale;
    const double c = turn.m_cos;
    const double s = turn.m_sin;
    const int64_t stepU = static_cast<int64_t>(c * inv * kFixedOne);
    const int64_t stepV = static_cast<int64_t>(s * inv * kFixedOne);
    const int64_t skip = static_cast<int64_t>(firstX - x0);
    for (int64_t y = static_cast<int64_t>(firstY); y < static_cast<int64_t>(endY); ++y) {
        m_ctx.m_spanX = static_cast<int32_t>(x0);
        m_ctx.m_spanY = static_cast<int32_t>(y);
        const double dx = (x0 - cx) * inv;
        const double dy = (static_cast<double>(y) - cy) * inv;
        const int64_t u = static_cast<int64_t>((c * dx - s * dy) * kFixedOne) + skip * stepU;
        const int64_t v = static_cast<int64_t>((c * dy + s * dx) * kFixedOne) + skip * stepV;
        StampRow(y, static_cast<int64_t>(firstX), static_cast<int64_t>(endX) - static_cast<int64_t>(firstX), u, v,
                 stepU, stepV, mirror);
    }
}

// The pixels firstX .. firstX + count - 1 of row y, whose rotated offsets
// start at (u, v) and step by (stepU, stepV); only those whose tip
// coordinates some level reads.
template <class TTile, class TLevels>
void CTipStamp<TTile, TLevels>::StampRow(int64_t y, int64_t firstX, int64_t count, int64_t u, int64_t v,
                                         int64_t stepU, int64_t stepV, int32_t mirror)
{
    const CImageBase& level = m_levels.GetLevel();
    const bool mirrorU = mirror == 1;
    const bool mirrorV = mirror == 2;
    int64_t first = 0;
    int64_t last = count - 1;
    // The tip coordinates move by the steps, turned round where mirrored.
    const int64_t tipStepU = mirrorU ? -stepU : stepU;
    const int64_t tipStepV = mirrorV ? -stepV : stepV;
    int64_t tipU = TipCoordinate(u, level.m_width, mirrorU);
    int64_t tipV = TipCoordinate(v, level.m_height, mirrorV);
    ClampSteps(tipU, tipStepU, kSupportLow, m_levels.GetSupportHighU(), first, last);
    ClampSteps(tipV, tipStepV, kSupportLow, m_levels.GetSupportHighV(), first, last);
    tipU += first * tipStepU;
    tipV += first * tipStepV;
    TTipRun<TPixel> run;
    CRowTiles<TTile> tiles(m_target, y);
    const TPixelStages<TPixel> stages = GetStages();
    for (int64_t x = firstX + first; x <= firstX + last;) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(kTipRun, firstX + last + 1 - x));
        m_levels.SampleRun(tipU, tipV, tipStepU, tipStepV, n, m_ctx, run);
        for (int32_t k = 0; k < n; ++k) {
            if (!run.m_drawn[k])
                continue;
            if (TPixel* pixel = tiles.Take(x + k))
                StampPixel(stages, pixel, x + k, y, run.m_alpha[k], run.m_colour[k]);
        }
        x += n;
        tipU += n * tipStepU;
        tipV += n * tipStepV;
    }
}

template <class TTile, class TLevels>
TPixelStages<typename TTile::TPixel> CTipStamp<TTile, TLevels>::GetStages() const
{
    return {m_mask != nullptr, m_ctx.m_texture != nullptr, m_ctx.m_textureFirst, m_ctx.m_profile != nullptr,
            m_painter};
}

// One pixel whose sample is not zero: its alpha through mask, texture and
// falloff, those the stamp has, to the painter.
template <class TTile, class TLevels>
void CTipStamp<TTile, TLevels>::StampPixel(const TPixelStages<TPixel>& stages, TPixel* pixel, int64_t x, int64_t y,
                                           uint32_t alpha, const TPixel& colour)
{
    if (stages.m_mask)
        alpha = ApplyMask(x, y, alpha);
    if (stages.m_texture && stages.m_textureFirst)
        alpha = ApplyTexture(x, y, alpha);
    if (stages.m_falloff)
        alpha = ApplyFalloff(x, y, alpha);
    if (stages.m_texture && !stages.m_textureFirst)
        alpha = ApplyTexture(x, y, alpha);
    stages.m_painter(pixel, colour, static_cast<uint16_t>(alpha));
}

template <class TTile, class TLevels>
uint32_t CTipStamp<TTile, TLevels>::ApplyMask(int64_t x, int64_t y, uint32_t alpha) const
{
    const uint32_t mx = static_cast<uint32_t>(x) + m_maskOffsetX;
    const uint32_t my = static_cast<uint32_t>(y) + m_maskOffsetY;
    if (mx >= static_cast<uint32_t>(m_mask->m_width) || my >= static_cast<uint32_t>(m_mask->m_height))
        return 0;
    const uint32_t d = m_mask->GetPixel(static_cast<int32_t>(mx), static_cast<int32_t>(my)).m_v;
    return d == 255 ? alpha : MulDiv255(alpha, d);
}

template <class TTile, class TLevels>
uint32_t CTipStamp<TTile, TLevels>::ApplyTexture(int64_t x, int64_t y, uint32_t alpha) const
{
    const uint8_t t = m_ctx.m_texture
                          ->GetPixelWrap(static_cast<int32_t>(x + m_ctx.m_textureX),
                                         static_cast<int32_t>(y + m_ctx.m_textureY))
                          .m_v;
    ApplyTextureToAlpha(alpha, t, m_ctx.m_textureMode, static_cast<uint32_t>(m_ctx.m_textureStrength));
    return alpha;
}

template <class TTile, class TLevels>
uint32_t CTipStamp<TTile, TLevels>::ApplyFalloff(int64_t x, int64_t y, uint32_t alpha) const
{
    const double dx = static_cast<double>(x) + 0.5 - m_cx;
    const double dy = static_cast<double>(y) + 0.5 - m_cy;
    const double dist = std::sqrt(dx * dx + dy * dy);
    if (dist == 0.0)
        return static_cast<uint32_t>(GaussFalloff(0.0, m_ctx.m_profile->m_exponent) * alpha);
    if (m_falloffRadius == 0)
        return 0;
    const double q = dist / static_cast<double>(m_falloffRadius);
    return q < 1.0 ? static_cast<uint32_t>(GaussFalloff(q, m_ctx.m_profile->m_exponent) * alpha) : 0;
}

} // namespace

void ApplyTextureToAlpha(uint32_t& alpha, uint8_t texture, int32_t mode, uint32_t strength)
{
    int32_t value = static_cast<int32_t>(std::min<uint32_t>(alpha, 65535));
    CombineMaskPixel16(value, texture, mode, std::min<uint32_t>(strength, 255));
    alpha = static_cast<uint32_t>(value);
}

namespace {

// Below this scale a pixel's step in 16.16 tip coordinates leaves 40 bits:
// the dab lies far inside one pixel and draws nothing.
constexpr double kMinStampScale = 1.0 / (1 << 24);

bool IsStampDrawable(double cx, double cy, double scale, double angle, const void* painter)
{
    return scale >= kMinStampScale && std::isfinite(scale) && std::isfinite(cx) && std::isfinite(cy) &&
           std::isfinite(angle) && painter != nullptr;
}

template <class TTile, class TLevels>
void RunTipStamp(TPaintContext<typename TTile::TPixel>& ctx, TTile& target, double cx, double cy, double scale,
                 double angle, const TLevels& levels, int32_t mirror, const CImageTile8* mask, uint32_t maskOffsetX,
                 uint32_t maskOffsetY, TTipPixelPainter<typename TTile::TPixel> painter)
{
    if (!IsStampDrawable(cx, cy, scale, angle, reinterpret_cast<const void*>(painter)))
        return;
    CTipStamp<TTile, TLevels> stamp(ctx, target, levels, mask, maskOffsetX, maskOffsetY, painter);
    stamp.Run(cx, cy, scale, angle, mirror);
}

// The one-level blits by source format.
template <class TTile>
void BltScaledLevel(TPaintContext<typename TTile::TPixel>& ctx, TTile& dst, double cx, double cy, double scale,
                    double angle, const CImage8& level, int32_t mirror, const CImageTile8* mask, int32_t maskOffsetX,
                    int32_t maskOffsetY, TTipPixelPainter<typename TTile::TPixel> kernel)
{
    StampRotatedTip(ctx, dst, cx, cy, scale, angle, level, level, 0.0, mirror, mask,
                    static_cast<uint32_t>(maskOffsetX), static_cast<uint32_t>(maskOffsetY), kernel);
}

void BltScaledLevel(TPaintContext64& ctx, CImageTile64& dst, double cx, double cy, double scale, double angle,
                    const CImage32& level, int32_t mirror, const CImageTile8* mask, int32_t maskOffsetX,
                    int32_t maskOffsetY, TTipPixelPainter<TPixel64> kernel)
{
    RunTipStamp(ctx, dst, cx, cy, scale, angle, CColourLevels(level, nullptr, 0.0), mirror, mask,
                static_cast<uint32_t>(maskOffsetX), static_cast<uint32_t>(maskOffsetY), kernel);
}

} // namespace

template <class TTile>
void StampRotatedTip(TPaintContext<typename TTile::TPixel>& ctx, TTile& target, double cx, double cy, double scale,
                     double angle, const CImage8& tip, const CImage8& halfTip, double mipWeight, int32_t mirror,
                     const CImageTile8* mask, uint32_t maskOffsetX, uint32_t maskOffsetY,
                     TTipPixelPainter<typename TTile::TPixel> painter)
{
    RunTipStamp(ctx, target, cx, cy, scale, angle, CInkLevels<typename TTile::TPixel>(tip, halfTip, mipWeight),
                mirror, mask, maskOffsetX, maskOffsetY, painter);
}

template <class TDst, class TSrc>
void BltScaledToTiles(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, double cx, double cy, double scale,
                      double angle, const TSrc& level, int32_t mirror, const CImageTile8* mask, int32_t maskOffsetX,
                      int32_t maskOffsetY, TTipPixelPainter<typename TDst::TPixel> kernel)
{
    BltScaledLevel(ctx, dst, cx, cy, scale, angle, level, mirror, mask, maskOffsetX, maskOffsetY, kernel);
}

template <>
void BltScaledToTiles2<CImageTile64, CImage32>(TPaintContext64& ctx, CImageTile64& dst, double cx, double cy,
                                               double scale, double angle, const CImage32& level,
                                               const CImage32& half, double weight, int32_t mirror,
                                               const CImageTile8* mask, int32_t maskOffsetX, int32_t maskOffsetY,
                                               TTipPixelPainter<TPixel64> kernel)
{
    RunTipStamp(ctx, dst, cx, cy, scale, angle, CColourLevels(level, &half, weight), mirror, mask,
                static_cast<uint32_t>(maskOffsetX), static_cast<uint32_t>(maskOffsetY), kernel);
}

template void StampRotatedTip<CImageTile16>(TPaintContext16&, CImageTile16&, double, double, double, double,
                                            const CImage8&, const CImage8&, double, int32_t, const CImageTile8*,
                                            uint32_t, uint32_t, TTipPixelPainter<TPixel16>);
template void StampRotatedTip<CImageTile64>(TPaintContext64&, CImageTile64&, double, double, double, double,
                                            const CImage8&, const CImage8&, double, int32_t, const CImageTile8*,
                                            uint32_t, uint32_t, TTipPixelPainter<TPixel64>);
template void BltScaledToTiles<CImageTile16, CImage8>(TPaintContext16&, CImageTile16&, double, double, double, double,
                                                      const CImage8&, int32_t, const CImageTile8*, int32_t, int32_t,
                                                      TTipPixelPainter<TPixel16>);
template void BltScaledToTiles<CImageTile64, CImage8>(TPaintContext64&, CImageTile64&, double, double, double, double,
                                                      const CImage8&, int32_t, const CImageTile8*, int32_t, int32_t,
                                                      TTipPixelPainter<TPixel64>);
template void BltScaledToTiles<CImageTile64, CImage32>(TPaintContext64&, CImageTile64&, double, double, double,
                                                       double, const CImage32&, int32_t, const CImageTile8*, int32_t,
                                                       int32_t, TTipPixelPainter<TPixel64>);

} // namespace vask
