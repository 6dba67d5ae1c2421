// Bilinear, curve bilinear and wrapped samplers (the bicubic ones live in
// sampler_bicubic.cpp).
#include "_manga/resample/sampler.h"

#include "_manga/resample/sampler_read.h"

namespace vask {

namespace {

// Integer 2 x 2 weights of samples (ix, iy), (ix + 1, iy), (ix, iy + 1),
// (ix + 1, iy + 1) from the high fraction bytes; they sum to 255.
struct TBilinearWeights {
    uint32_t m_w[4];
};

inline TBilinearWeights GetBilinearWeights(int32_t x, int32_t y)
{
    const uint32_t fx = static_cast<uint32_t>(x >> 8) & 255;
    const uint32_t fy = static_cast<uint32_t>(y >> 8) & 255;
    TBilinearWeights w;
    w.m_w[0] = ((256 - fx) * (255 - fy)) >> 8;
    w.m_w[1] = ((fx + 1) * (255 - fy)) >> 8;
    w.m_w[2] = ((256 - fx) * fy) >> 8;
    w.m_w[3] = 255 - w.m_w[0] - w.m_w[1] - w.m_w[2];
    return w;
}

// S / 255 as every sampler rounds it: v for S = 255 v up to v = 257, one
// less beyond.
inline uint64_t DivideWeighted(uint64_t s)
{
    return (s + 1 + ((s + 1) >> 8)) >> 8;
}

TPixel8 MixBilinear(const TPixel8 p[4], const TBilinearWeights& w)
{
    uint64_t s = 0;
    for (int i = 0; i < 4; ++i)
        s += static_cast<uint64_t>(w.m_w[i]) * p[i].m_v;
    return TPixel8{static_cast<uint8_t>(DivideWeighted(s))};
}

TPixel16 MixBilinear(const TPixel16 p[4], const TBilinearWeights& w)
{
    uint64_t s = 0;
    for (int i = 0; i < 4; ++i)
        s += static_cast<uint64_t>(w.m_w[i]) * p[i].m_v;
    return TPixel16{static_cast<uint16_t>(DivideWeighted(s))};
}

// Colour weighted by alpha: transparent samples give no colour; 0 when all are.
inline __attribute__((always_inline)) TPixel32 MixBilinear(const TPixel32 p[4], const TBilinearWeights& w)
{
    uint32_t sumA = 0;
    uint32_t sumR = 0;
    uint32_t sumG = 0;
    uint32_t sumB = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t v = p[i].m_v;
        const uint32_t a = v >> 24;
        if (a == 0)
            continue;
        const uint32_t o = a * w.m_w[i];
        sumA += o;
        sumR += o * ((v >> 16) & 255);
        sumG += o * ((v >> 8) & 255);
        sumB += o * (v & 255);
    }
    if (sumA == 0)
        return TPixel32{0};
    // floor(sum / sumA) through the reciprocal: its error (below 2^-44 for
    // quotients up to 255) stays far under both the bias 2^-20 and the gap of
    // at least 1 / sumA between a fractional quotient and the next integer.
    const double reciprocal = 1.0 / sumA;
    auto quotient = [reciprocal](uint32_t sum) { return static_cast<uint32_t>(sum * reciprocal + 0x1p-20); };
    const uint32_t alpha = static_cast<uint32_t>(DivideWeighted(sumA));
    return TPixel32{(alpha << 24) | (quotient(sumR) << 16) | (quotient(sumG) << 8) | quotient(sumB)};
}

TPixel64 MixBilinear(const TPixel64 p[4], const TBilinearWeights& w)
{
    uint64_t sumA = 0;
    uint64_t sumR = 0;
    uint64_t sumG = 0;
    uint64_t sumB = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t a = p[i].m_a;
        if (a == 0)
            continue;
        const uint64_t o = a * w.m_w[i];
        sumA += o;
        sumR += o * p[i].m_r;
        sumG += o * p[i].m_g;
        sumB += o * p[i].m_b;
    }
    if (sumA == 0)
        return TPaintTraits<TPixel64>::Zero();
    return TPixel64{static_cast<uint16_t>(sumB / sumA), static_cast<uint16_t>(sumG / sumA),
                    static_cast<uint16_t>(sumR / sumA), static_cast<uint16_t>(DivideWeighted(sumA))};
}

// Only the 8 and 32-bit samplers skip the arithmetic on flat areas.
inline bool AllEqualShortcut(const TPixel8 p[4])
{
    return p[0].m_v == p[1].m_v && p[0].m_v == p[2].m_v && p[0].m_v == p[3].m_v;
}

inline bool AllEqualShortcut(const TPixel32 p[4])
{
    return p[0].m_v == p[1].m_v && p[0].m_v == p[2].m_v && p[0].m_v == p[3].m_v;
}

inline bool AllEqualShortcut(const TPixel16*)
{
    return false;
}

inline bool AllEqualShortcut(const TPixel64*)
{
    return false;
}

template <class TSource, class TPixel>
void Fetch2x2(const TSource& src, int32_t ix, int32_t iy, TPixel p[4])
{
    p[0] = ReadSourcePixel(src, ix, iy);
    p[1] = ReadSourcePixel(src, ix + 1, iy);
    p[2] = ReadSourcePixel(src, ix, iy + 1);
    p[3] = ReadSourcePixel(src, ix + 1, iy + 1);
}

// A block inside one tile costs one tile lookup.
template <class TImage, class TPixel>
void Fetch2x2(const CImageTile<TImage, 128>& src, int32_t ix, int32_t iy, TPixel p[4])
{
    const bool oneTile
        = ix >= 0 && iy >= 0 && (ix & 127) != 127 && (iy & 127) != 127 && ix + 1 < src.m_width && iy + 1 < src.m_height;
    const TImage* tile = oneTile ? src.m_tiles[(ix >> 7) + (iy >> 7) * src.m_tilesX] : nullptr;
    if (tile == nullptr) {
        p[0] = ReadSourcePixel(src, ix, iy);
        p[1] = ReadSourcePixel(src, ix + 1, iy);
        p[2] = ReadSourcePixel(src, ix, iy + 1);
        p[3] = ReadSourcePixel(src, ix + 1, iy + 1);
        return;
    }
    const TPixel* row = reinterpret_cast<const TPixel*>(tile->m_pixels + (iy & 127) * tile->m_stride) + (ix & 127);
    const TPixel* next = reinterpret_cast<const TPixel*>(reinterpret_cast<const uint8_t*>(row) + tile->m_stride);
    p[0] = row[0];
    p[1] = row[1];
    p[2] = next[0];
    p[3] = next[1];
}

// The flat 8 and 32-bit images hand out the block in one call.
template <class TImage, class TPixel>
void FetchFlat2x2(const TImage& src, int32_t ix, int32_t iy, TPixel p[4])
{
    if (ix >= 0 && iy >= 0 && ix + 1 < src.m_width && iy + 1 < src.m_height)
        src.Get2x2Unchecked(ix, iy, p[0], p[1], p[2], p[3]);
    else
        src.Get2x2(ix, iy, p[0], p[1], p[2], p[3]);
}

void Fetch2x2(const CImage8& src, int32_t ix, int32_t iy, TPixel8 p[4])
{
    FetchFlat2x2(src, ix, iy, p);
}

void Fetch2x2(const CImage32& src, int32_t ix, int32_t iy, TPixel32 p[4])
{
    FetchFlat2x2(src, ix, iy, p);
}

} // namespace

template <class TSource>
bool SampleBilinear(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out)
{
    typedef typename TSource::TPixel TPixel;
    *out = TPaintTraits<TPixel>::Zero();
    const int32_t ix = x >> 16;
    const int32_t iy = y >> 16;
    if (ix < -1 || iy < -1 || ix >= src.m_width || iy >= src.m_height)
        return false;
    TPixel p[4];
    Fetch2x2(src, ix, iy, p);
    if (AllEqualShortcut(p)) {
        *out = p[0];
        return true;
    }
    *out = MixBilinear(p, GetBilinearWeights(x, y));
    return true;
}

void SampleBilinearRow(const CImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count, TPixel8* out)
{
    // Blocks wholly inside the image read their four pixels straight from
    // the rows, blocks wholly outside it are 0, and the others go through
    // the bounds-checked sampler.
    const uint32_t lastX = static_cast<uint32_t>(src.m_width) - 1;
    const uint32_t lastY = static_cast<uint32_t>(src.m_height) - 1;
    uint32_t u = static_cast<uint32_t>(x);
    uint32_t v = static_cast<uint32_t>(y);
    for (int32_t i = 0; i < count; ++i, u += static_cast<uint32_t>(dx), v += static_cast<uint32_t>(dy)) {
        const int32_t ix = static_cast<int32_t>(u) >> 16;
        const int32_t iy = static_cast<int32_t>(v) >> 16;
        if (src.m_width < 2 || src.m_height < 2 || static_cast<uint32_t>(ix) >= lastX ||
            static_cast<uint32_t>(iy) >= lastY) {
            if (ix < -1 || iy < -1 || ix >= src.m_width || iy >= src.m_height)
                out[i] = TPixel8{0};
            else
                SampleBilinear(src, static_cast<int32_t>(u), static_cast<int32_t>(v), &out[i]);
            continue;
        }
        const TPixel8* row = reinterpret_cast<const TPixel8*>(src.m_pixels + static_cast<ptrdiff_t>(iy) * src.m_stride) + ix;
        const TPixel8* next = reinterpret_cast<const TPixel8*>(reinterpret_cast<const uint8_t*>(row) + src.m_stride);
        const TPixel8 p[4] = {row[0], row[1], next[0], next[1]};
        out[i] = AllEqualShortcut(p) ? p[0] : MixBilinear(p, GetBilinearWeights(static_cast<int32_t>(u), static_cast<int32_t>(v)));
    }
}

template <class TSource>
void SampleBilinearWrap(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out)
{
    typedef typename TSource::TPixel TPixel;
    const int32_t w = src.m_width;
    const int32_t h = src.m_height;
    const int32_t x0 = WrapCoordinate(x >> 16, w);
    const int32_t x1 = WrapCoordinate((x >> 16) + 1, w);
    const int32_t y0 = WrapCoordinate(y >> 16, h);
    const int32_t y1 = WrapCoordinate((y >> 16) + 1, h);
    const TPixel p[4] = {ReadSourcePixel(src, x0, y0), ReadSourcePixel(src, x1, y0), ReadSourcePixel(src, x0, y1),
                         ReadSourcePixel(src, x1, y1)};
    *out = MixBilinear(p, GetBilinearWeights(x, y));
}

template <class TSource>
void SampleNearestWrap(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out)
{
    *out = ReadSourcePixel(src, WrapCoordinate(x >> 16, src.m_width), WrapCoordinate(y >> 16, src.m_height));
}

template <class TSource>
bool SampleBilinearCurve(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out, const int32_t* curve,
                         bool wrap)
{
    int32_t x0 = (x >> 16) - 1;
    int32_t x1 = x >> 16;
    int32_t y0 = (y >> 16) - 1;
    int32_t y1 = y >> 16;
    if (wrap) {
        x0 = WrapOnePeriod(x0, src.m_width);
        x1 = WrapOnePeriod(x1, src.m_width);
        y0 = WrapOnePeriod(y0, src.m_height);
        y1 = WrapOnePeriod(y1, src.m_height);
    }
    int32_t fx = (x >> 8) & 255;
    int32_t fy = (y >> 8) & 255;
    if (curve != nullptr) {
        fx = curve[fx];
        fy = curve[fy];
    }
    const int32_t top = ReadSourcePixel(src, x0, y0).m_v * (255 - fx) + ReadSourcePixel(src, x1, y0).m_v * fx + 1;
    const int32_t bottom = ReadSourcePixel(src, x0, y1).m_v * (255 - fx) + ReadSourcePixel(src, x1, y1).m_v * fx + 1;
    const int32_t topValue = (top + (top >> 8)) >> 8;
    const int32_t bottomValue = (bottom + (bottom >> 8)) >> 8;
    const int32_t r = topValue * (255 - fy) + bottomValue * fy + 1;
    out->m_v = static_cast<uint8_t>((r + (r >> 8)) >> 8);
    return true;
}

template bool SampleBilinear<CImageTile8>(const CImageTile8&, int32_t, int32_t, TPixel8*);
template bool SampleBilinear<CImageTile16>(const CImageTile16&, int32_t, int32_t, TPixel16*);
template bool SampleBilinear<CImageTile32>(const CImageTile32&, int32_t, int32_t, TPixel32*);
template bool SampleBilinear<CImageTile64>(const CImageTile64&, int32_t, int32_t, TPixel64*);
template bool SampleBilinear<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*);
template bool SampleBilinear<CImage16>(const CImage16&, int32_t, int32_t, TPixel16*);
template bool SampleBilinear<CImage32>(const CImage32&, int32_t, int32_t, TPixel32*);
template bool SampleBilinear<CImage64>(const CImage64&, int32_t, int32_t, TPixel64*);

template void SampleBilinearWrap<CImageTile8>(const CImageTile8&, int32_t, int32_t, TPixel8*);
template void SampleBilinearWrap<CImageTile16>(const CImageTile16&, int32_t, int32_t, TPixel16*);
template void SampleBilinearWrap<CImageTile32>(const CImageTile32&, int32_t, int32_t, TPixel32*);
template void SampleBilinearWrap<CImageTile64>(const CImageTile64&, int32_t, int32_t, TPixel64*);
template void SampleBilinearWrap<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*);
template void SampleBilinearWrap<CImage32>(const CImage32&, int32_t, int32_t, TPixel32*);

template void SampleNearestWrap<CImageTile1>(const CImageTile1&, int32_t, int32_t, TPixel1*);

template bool SampleBilinearCurve<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*, const int32_t*, bool);

} // namespace vask
