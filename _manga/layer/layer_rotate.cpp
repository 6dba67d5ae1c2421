// The rotation kernel of the layer bitmaps.
#include "_manga/layer/layer_rotate.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/resample/resize.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace vask {

namespace {

// trunc(v x 65536) as a 16.16 position.
int64_t ToFixed(long double v)
{
    // The cast drops the fraction towards zero: 0.5 gives 32768 and -0.25 gives -16384.
    return static_cast<int64_t>(v * 65536.0L);
}

// The sample of the kind at a 16.16 source position; false for no sample
// (nearest outside the source, an unknown kind).
template <class T>
bool SampleAt(const T& src, int32_t kind, int64_t px, int64_t py, typename T::TPixel& out)
{
    // One-bit images have nearest sampling only; another kind becomes -1 and ends in the default
    // case without a sample.
    if constexpr (std::is_same<T, CImageTile1>::value)
        kind = kind == 0 ? 0 : -1;
    switch (kind) {
    case 0: {
        // The shift rounds down, so a position just left of the source becomes -1, and as an
        // unsigned number that is huge. The single comparison with the width or height thus
        // rejects both sides.
        const uint64_t sx = static_cast<uint64_t>(px >> 16);
        const uint64_t sy = static_cast<uint64_t>(py >> 16);
        if (sx >= static_cast<uint64_t>(src.m_width) || sy >= static_cast<uint64_t>(src.m_height))
            return false;
        out = src.GetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
        return true;
    }
    case 1:
        // Keeps the interpolating sampler from being instantiated for one-bit pixels; kind 1
        // cannot arrive here for them.
        if constexpr (!std::is_same<T, CImageTile1>::value)
            SampleBilinearWide<T>(src, px, py, out);
        return true;
    case 2:
        if constexpr (!std::is_same<T, CImageTile1>::value)
            SampleBicubicWide<T>(src, px, py, out);
        return true;
    default:
        return false;
    }
}

// Bilinear samples of a tiled source that read a 2 x 2 block lying inside
// one present tile straight from that tile (the same sampler on the flat
// tile gives the same value); every other block goes through the tiled
// sampler.
template <class T>
class CTileBilinear {
public:
    typedef typename T::TImageType TImage;
    typedef typename T::TPixel TPixel;

    explicit CTileBilinear(const T& src) : m_src(src) {}

    void Sample(int64_t px, int64_t py, TPixel& out)
    {
        const int64_t ix = px >> 16;
        const int64_t iy = py >> 16;
        // The block also needs column ix + 1 and row iy + 1. In a 128 pixel tile, column 127 has
        // its right neighbour in the next tile, so a position there is left to the tiled sampler.
        const bool inTile = ix >= 0 && iy >= 0 && ix + 1 < m_src.m_width && iy + 1 < m_src.m_height &&
                            (ix & T::kTileMask) != T::kTileMask && (iy & T::kTileMask) != T::kTileMask;
        if (inTile) {
            const int32_t n = static_cast<int32_t>((iy >> T::kTileShift) * m_src.m_tilesX + (ix >> T::kTileShift));
            if (const TImage* tile = m_src.m_tiles[n]) {
                // Moves the position into the tile's own coordinates: column 300 has its tile
                // origin at 256 and becomes 44, fraction kept. The result is below 128 x 65536 and
                // so fits the 32 bits the flat sampler is given.
                const int64_t originX = (ix & ~static_cast<int64_t>(T::kTileMask)) << 16;
                const int64_t originY = (iy & ~static_cast<int64_t>(T::kTileMask)) << 16;
                SampleBilinear<TImage>(*tile, static_cast<int32_t>(px - originX), static_cast<int32_t>(py - originY),
                                       &out);
                return;
            }
        }
        SampleBilinearWide<T>(m_src, px, py, out);
    }

    // 32 bits: SampleBilinearTileRun (the same values); 0 for the other formats.
    int32_t SampleRun(int64_t px, int64_t py, int64_t stepX, int64_t stepY, int32_t count, TPixel* out) const
    {
        if constexpr (!std::is_same<T, CImageTile32>::value)
            return 0;
        else
            return SampleBilinearTileRun(m_src, px, py, stepX, stepY, count, out);
    }

private:
    const T& m_src;
};

// Blends samples into one destination row, looking its tile up once per
// 128 pixels: a tile is created only for a value other than its uniform
// one, and every write counts a revision (CImageTile::BlendPixel's rules).
template <class T>
class CRowBlender {
public:
    typedef typename T::TImageType TImage;
    typedef typename T::TPixel TPixel;

    CRowBlender(T& dst, int32_t y) : m_dst(dst), m_y(y) {}

    // Neither x nor the row is checked here; the caller must have clipped both to the destination.
    void Blend(int32_t x, TPixel v, uint32_t opacity)
    {
        const int32_t col = x >> T::kTileShift;
        // m_col starts at -1, which no valid column gives, so the first call looks its tile up.
        if (col != m_col) {
            m_col = col;
            m_n = (m_y >> T::kTileShift) * m_dst.m_tilesX + col;
        }
        // Read again for each pixel, because an earlier call may have created the tile.
        TImage* tile = m_dst.m_tiles[m_n];
        if (tile == nullptr) {
            if (TTileFormat<TImage>::Bits(v) == TTileFormat<TImage>::Bits(m_dst.m_uniform[m_n]))
                return;
            tile = m_dst.GetTileForWriteUnchecked(col, m_y >> T::kTileShift);
            if (tile == nullptr)
                return;
        }
        tile->BlendPixel(x & T::kTileMask, m_y & T::kTileMask, v, opacity);
        m_dst.TouchTile(m_n);
    }

private:
    T& m_dst;
    int32_t m_y;
    int32_t m_col = -1;
    int32_t m_n = 0;
};

} // namespace

template <class T>
void RotateScale(const TRotateParam<T>& param)
{
    typedef typename T::TImageType TImage;
    typedef TTileFormat<TImage> TFormat;
    if (param.m_scale == 0)
        return;
    T& dst = *param.m_dst;
    const T& src = *param.m_src;
    int32_t x = param.m_x;
    int32_t y = param.m_y;
    int32_t w = param.m_w;
    int32_t h = param.m_h;
    if (!NormalizeAndClipRect(dst.m_width, dst.m_height, x, y, w, h))
        return;
    const long double angle = param.m_angle;
    const long double cosA = std::cos(angle);
    const long double sinA = std::sin(angle);
    const long double fx = param.m_factors != nullptr ? param.m_factors[0] : 1.0L;
    const long double fy = param.m_factors != nullptr ? param.m_factors[1] : 1.0L;
    // The mapping runs from destination to source, so the scale enters inverted: at scale 2 and
    // angle 0 one destination pixel advances the source by half a pixel, a stepX of 32768. The
    // factors multiply the source distance directly, so an x factor of 2 halves the drawn width.
    const long double inv = 1.0L / static_cast<long double>(param.m_scale);
    // The offset is turned by the angle but not scaled, and is added to the source position: at
    // angle 0 an m_ox of 10 brings source column m_cx + 10 to the destination's centre.
    const long double ox = param.m_ox * cosA - param.m_oy * sinA;
    const long double oy = param.m_ox * sinA + param.m_oy * cosA;
    const int64_t stepX = ToFixed(inv * fx * cosA);
    const int64_t stepY = ToFixed(inv * fx * sinA);
    // The added half aims at the middle of a source pixel: an m_cx of 50 starts from 50.5, so
    // small rounding errors do not tip nearest sampling into column 49.
    const long double baseX = param.m_cx + 0.5L + ox;
    const long double baseY = param.m_cy + 0.5L + oy;
    const int32_t hx = dst.m_width / 2;
    const int32_t hy = dst.m_height / 2;
    const uint32_t opacity = TFormat::kOpacityMask;
    const bool bilinear = param.m_kind == 1 && !std::is_same<T, CImageTile1>::value;
    CTileBilinear<T> tileBilinear(src);
    // A run can be asked for a whole clipped row, hence w entries. For the other formats SampleRun
    // returns 0 without writing, and the buffer stays empty.
    std::vector<typename T::TPixel> runSamples(bilinear && std::is_same<T, CImageTile32>::value ? w : 0);
    for (int32_t row = y; row < y + h; ++row) {
        // Distances are taken from the destination's centre and not from the rectangle, so
        // clipping the rectangle does not shift the picture.
        long double dx = static_cast<long double>(x) - hx;
        long double dy = static_cast<long double>(row) - hy;
        if (param.m_factors != nullptr) {
            dx *= fx;
            dy *= fy;
        }
        // Each row starts from a freshly computed position. The truncated steps lose less than
        // 1/65536 of a pixel per column, so after 1000 columns the drift is below 0.016 of a
        // source pixel, and it is not carried into the next row.
        int64_t px = ToFixed(dx * inv * cosA - dy * inv * sinA + baseX);
        int64_t py = ToFixed(dx * inv * sinA + dy * inv * cosA + baseY);
        CRowBlender<T> out(dst, row);
        typename T::TPixel sample;
        if (bilinear) {
            for (int32_t column = x; column < x + w;) {
                const int32_t run = tileBilinear.SampleRun(px, py, stepX, stepY, x + w - column, runSamples.data());
                for (int32_t k = 0; k < run; ++k) {
                    // An all-zero sample is skipped, not blended: for 8 and 16 bits a blend at
                    // full opacity is a copy, and the zero would erase what the destination holds.
                    if (TFormat::Bits(runSamples[static_cast<size_t>(k)]) != 0)
                        out.Blend(column + k, runSamples[static_cast<size_t>(k)], opacity);
                }
                // When no run can be had, one pixel goes through Sample and the run is tried again
                // at the next column, so the loop moves on by at least one pixel each time.
                const int32_t advance = run > 0 ? run : 1;
                if (run == 0) {
                    tileBilinear.Sample(px, py, sample);
                    if (TFormat::Bits(sample) != 0)
                        out.Blend(column, sample, opacity);
                }
                column += advance;
                px += advance * stepX;
                py += advance * stepY;
            }
        } else {
            for (int32_t column = x; column < x + w; ++column, px += stepX, py += stepY) {
                if (SampleAt(src, param.m_kind, px, py, sample) && TFormat::Bits(sample) != 0)
                    out.Blend(column, sample, opacity);
            }
        }
        if (param.m_progress != nullptr)
            SetProgressCount(param.m_progress, row - y, h);
    }
}

// The template body is in this file, so a new format needs a line here as well as its extern
// declaration in the header.
template void RotateScale<CImageTile1>(const TRotateParam<CImageTile1>&);
template void RotateScale<CImageTile8>(const TRotateParam<CImageTile8>&);
template void RotateScale<CImageTile16>(const TRotateParam<CImageTile16>&);
template void RotateScale<CImageTile32>(const TRotateParam<CImageTile32>&);
template void RotateScale<CImageTile64>(const TRotateParam<CImageTile64>&);

} // namespace vask
