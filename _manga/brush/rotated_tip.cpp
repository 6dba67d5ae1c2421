#include "_manga/brush/rotated_tip.h"

#include "_manga/core/dab_falloff.h"
#include "_manga/core/rect.h"
#include "_manga/pixel/mask_combine.h"
#include "_manga/pixel/pixel_math.h"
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

// Bilinear sample of an 8-bit tip at a 16.16 position; 0 outside the tip
// and for positions beyond the 32-bit fixed-point range.
uint32_t SampleTip(const CImage8& tip, int64_t u, int64_t v)
{
    if (u < std::numeric_limits<int32_t>::min() || u > std::numeric_limits<int32_t>::max() ||
        v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    TPixel8 out;
    SampleBilinear(tip, static_cast<int32_t>(u), static_cast<int32_t>(v), &out);
    return out.m_v;
}

// Everything one stamp reads per pixel.
template <class TTile>
class CTipStamp {
public:
    typedef typename TTile::TPixel TPixel;

    CTipStamp(TPaintContext<TPixel>& ctx, TTile& target, const CImage8& tip, const CImage8& halfTip,
              const CImageTile8* mask, uint32_t maskOffsetX, uint32_t maskOffsetY, TTipPixelPainter<TPixel> painter)
        : m_ctx(ctx), m_target(target), m_tip(tip), m_halfTip(halfTip), m_mask(mask), m_maskOffsetX(maskOffsetX),
          m_maskOffsetY(maskOffsetY), m_painter(painter)
    {
    }

    void Run(double cx, double cy, double scale, double angle, double mipWeight, int32_t mirror);

private:
    uint32_t SampleTipAlpha(int64_t u, int64_t v) const;
    TPixel* TakePixel(int64_t x, int64_t y) const;
    uint32_t ApplyMask(int64_t x, int64_t y, uint32_t alpha) const;
    uint32_t ApplyTexture(int64_t x, int64_t y, uint32_t alpha) const;
    uint32_t ApplyFalloff(int64_t x, int64_t y, uint32_t alpha) const;

    TPaintContext<TPixel>& m_ctx;
    TTile& m_target;
    const CImage8& m_tip;
    const CImage8& m_halfTip;
    const CImageTile8* m_mask;
    const uint32_t m_maskOffsetX;
    const uint32_t m_maskOffsetY;
    const TTipPixelPainter<TPixel> m_painter;
    uint32_t m_w0 = 255;
    uint32_t m_w1 = 0;
    double m_cx = 0.0;
    double m_cy = 0.0;
    int64_t m_falloffRadius = 0;
};

template <class TTile>
void CTipStamp<TTile>::Run(double cx, double cy, double scale, double angle, double mipWeight, int32_t mirror)
{
    m_cx = cx;
    m_cy = cy;
    double bw = 0.0;
    double bh = 0.0;
    GetRotatedBoundsSize(TRect(0, 0, m_tip.m_width, m_tip.m_height), angle, bw, bh);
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
    m_w1 = static_cast<uint32_t>((mipWeight > 0.0 ? std::min(mipWeight, 1.0) : 0.0) * 255);
    m_w0 = 255 - m_w1;
    const double inv = 1.0 / scale;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int64_t stepU = static_cast<int64_t>(c * inv * kFixedOne);
    const int64_t stepV = static_cast<int64_t>(s * inv * kFixedOne);
    const int64_t skip = static_cast<int64_t>(firstX - x0);
    for (int64_t y = static_cast<int64_t>(firstY); y < static_cast<int64_t>(endY); ++y) {
        m_ctx.m_spanX = static_cast<int32_t>(x0);
        m_ctx.m_spanY = static_cast<int32_t>(y);
        const double dx = (x0 - cx) * inv;
        const double dy = (static_cast<double>(y) - cy) * inv;
        int64_t u = static_cast<int64_t>((c * dx - s * dy) * kFixedOne) + skip * stepU;
        int64_t v = static_cast<int64_t>((c * dy + s * dx) * kFixedOne) + skip * stepV;
        for (int64_t x = static_cast<int64_t>(firstX); x < static_cast<int64_t>(endX); ++x, u += stepU, v += stepV) {
            const uint32_t a = SampleTipAlpha(TipCoordinate(u, m_tip.m_width, mirror == 1),
                                              TipCoordinate(v, m_tip.m_height, mirror == 2));
            if (a == 0)
                continue;
            TPixel* pixel = TakePixel(x, y);
            if (pixel == nullptr)
                continue;
            uint32_t alpha = MulDiv255(a, m_ctx.m_opacity);
            alpha = ApplyMask(x, y, alpha);
            if (m_ctx.m_textureFirst)
                alpha = ApplyTexture(x, y, alpha);
            alpha = ApplyFalloff(x, y, alpha);
            if (!m_ctx.m_textureFirst)
                alpha = ApplyTexture(x, y, alpha);
            m_painter(pixel, m_ctx.m_color, static_cast<uint16_t>(alpha));
        }
    }
}

// The two tip levels mixed by the mip weight.
template <class TTile>
uint32_t CTipStamp<TTile>::SampleTipAlpha(int64_t u, int64_t v) const
{
    const uint32_t s0 = m_w0 != 0 ? SampleTip(m_tip, u, v) : 0;
    const uint32_t s1 = m_w1 != 0 ? SampleTip(m_halfTip, u / 2, v / 2) : 0;
    const uint32_t t = s1 * m_w1 + s0 * m_w0 + 1;
    return ((t >> 8) + t) >> 8;
}

// The pixel in its tile, taken for writing (counted, or created from the
// cell's value); null outside the grid, when the tile cannot be had, or for
// the pixels left of or above the image that land in column or row 0.
template <class TTile>
typename CTipStamp<TTile>::TPixel* CTipStamp<TTile>::TakePixel(int64_t x, int64_t y) const
{
    const int64_t col = x / kTileSize;
    const int64_t row = y / kTileSize;
    if (static_cast<uint64_t>(col) >= static_cast<uint64_t>(m_target.m_tilesX) ||
        static_cast<uint64_t>(row) >= static_cast<uint64_t>(m_target.m_tilesY))
        return nullptr;
    const int32_t n = static_cast<int32_t>(col + row * m_target.m_tilesX);
    typename TTile::TImageType* tile = m_target.m_tiles[n];
    if (tile != nullptr)
        m_target.TouchTile(n);
    else if ((tile = m_target.GetTileForWrite(static_cast<int32_t>(col), static_cast<int32_t>(row))) == nullptr)
        return nullptr;
    const int64_t tx = x - col * kTileSize;
    const int64_t ty = y - row * kTileSize;
    if (tx < 0 || ty < 0)
        return nullptr;
    return tile->PixelPtr(static_cast<int32_t>(tx), static_cast<int32_t>(ty));
}

template <class TTile>
uint32_t CTipStamp<TTile>::ApplyMask(int64_t x, int64_t y, uint32_t alpha) const
{
    if (m_mask == nullptr)
        return alpha;
    const uint32_t mx = static_cast<uint32_t>(x) + m_maskOffsetX;
    const uint32_t my = static_cast<uint32_t>(y) + m_maskOffsetY;
    if (mx >= static_cast<uint32_t>(m_mask->m_width) || my >= static_cast<uint32_t>(m_mask->m_height))
        return 0;
    const uint32_t d = m_mask->GetPixel(static_cast<int32_t>(mx), static_cast<int32_t>(my)).m_v;
    return d == 255 ? alpha : MulDiv255(alpha, d);
}

template <class TTile>
uint32_t CTipStamp<TTile>::ApplyTexture(int64_t x, int64_t y, uint32_t alpha) const
{
    if (m_ctx.m_texture == nullptr)
        return alpha;
    const uint8_t t = m_ctx.m_texture
                          ->GetPixelWrap(static_cast<int32_t>(x + m_ctx.m_textureX),
                                         static_cast<int32_t>(y + m_ctx.m_textureY))
                          .m_v;
    ApplyTextureToAlpha(alpha, t, m_ctx.m_textureMode, static_cast<uint32_t>(m_ctx.m_textureStrength));
    return alpha;
}

template <class TTile>
uint32_t CTipStamp<TTile>::ApplyFalloff(int64_t x, int64_t y, uint32_t alpha) const
{
    if (m_ctx.m_profile == nullptr)
        return alpha;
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

template <class TTile>
void StampRotatedTip(TPaintContext<typename TTile::TPixel>& ctx, TTile& target, double cx, double cy, double scale,
                     double angle, const CImage8& tip, const CImage8& halfTip, double mipWeight, int32_t mirror,
                     const CImageTile8* mask, uint32_t maskOffsetX, uint32_t maskOffsetY,
                     TTipPixelPainter<typename TTile::TPixel> painter)
{
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(angle) || painter == nullptr)
        return;
    CTipStamp<TTile> stamp(ctx, target, tip, halfTip, mask, maskOffsetX, maskOffsetY, painter);
    stamp.Run(cx, cy, scale, angle, mipWeight, mirror);
}

template void StampRotatedTip<CImageTile16>(TPaintContext16&, CImageTile16&, double, double, double, double,
                                            const CImage8&, const CImage8&, double, int32_t, const CImageTile8*,
                                            uint32_t, uint32_t, TTipPixelPainter<TPixel16>);
template void StampRotatedTip<CImageTile64>(TPaintContext64&, CImageTile64&, double, double, double, double,
                                            const CImage8&, const CImage8&, double, int32_t, const CImageTile8*,
                                            uint32_t, uint32_t, TTipPixelPainter<TPixel64>);

} // namespace vask
