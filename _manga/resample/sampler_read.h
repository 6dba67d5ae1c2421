// Source reads of the samplers and the polygon-mapped transform: the pixel
// at (x, y), 0 outside, an absent tile's uniform value inside it. Tiled
// sources are only looked up, never grown, and no edit count changes.
// Used by the sampler and transform sources only.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

inline bool IsInsideSource(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(w) && static_cast<uint32_t>(y) < static_cast<uint32_t>(h);
}

// A tile is a plain 128 x 128 image: its pixels are addressed directly.
template <class TImage>
inline typename TImage::TPixel ReadSourcePixel(const CImageTile<TImage, 128>& src, int32_t x, int32_t y)
{
    typedef typename TImage::TPixel TPixel;
    if (!IsInsideSource(x, y, src.m_width, src.m_height))
        return TPaintTraits<TPixel>::Zero();
    const int32_t n = (x >> 7) + (y >> 7) * src.m_tilesX;
    const TImage* tile = src.m_tiles[n];
    if (tile == nullptr)
        return src.m_uniform[n];
    return reinterpret_cast<const TPixel*>(tile->m_pixels + (y & 127) * tile->m_stride)[x & 127];
}

inline TPixel1 ReadSourcePixel(const CImageTile1& src, int32_t x, int32_t y)
{
    if (!IsInsideSource(x, y, src.m_width, src.m_height))
        return TPixel1{0};
    const int32_t n = (x >> 7) + (y >> 7) * src.m_tilesX;
    const CImage1* tile = src.m_tiles[n];
    if (tile == nullptr)
        return src.m_uniform[n];
    const uint8_t byte = tile->m_pixels[(y & 127) * tile->m_stride + ((x & 127) >> 3)];
    return TPixel1{static_cast<uint8_t>((byte >> (x & 7)) & 1)};
}

inline TPixel8 ReadSourcePixel(const CImage8& src, int32_t x, int32_t y)
{
    return src.GetPixel(x, y);
}

inline TPixel16 ReadSourcePixel(const CImage16& src, int32_t x, int32_t y)
{
    return src.GetPixel(x, y);
}

inline TPixel32 ReadSourcePixel(const CImage32& src, int32_t x, int32_t y)
{
    return src.GetPixel(x, y);
}

inline TPixel64 ReadSourcePixel(const CImage64& src, int32_t x, int32_t y)
{
    return src.GetPixel(x, y);
}

// c reduced fully into 0 .. n - 1 (a repeating source); c itself when n < 1,
// which every read then finds outside.
inline int32_t WrapCoordinate(int32_t c, int32_t n)
{
    if (n < 1)
        return c;
    if (c >= 0)
        return c % n;
    const int32_t r = static_cast<int32_t>(-static_cast<int64_t>(c) % n);
    return r == 0 ? 0 : n - r;
}

// c moved by one period towards 0 .. n - 1: below 0 gains n, then at or
// beyond n loses n; a tap still outside after that reads 0.
inline int32_t WrapOnePeriod(int32_t c, int32_t n)
{
    if (c < 0)
        c += n;
    if (c >= n)
        c -= n;
    return c;
}

} // namespace vask
