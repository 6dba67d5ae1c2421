#pragma once
// The painted test picture of the layer and pyramid benchmarks: opaque colour
// ramps with noise, every fourth 128 x 128 tile translucent with varying
// alpha, so both the opaque and the weighted paths of the reductions run.
#include "_manga/image/image_tile.h"

#include <QImage>

#include <cstdint>

namespace bench_support {

inline uint32_t PaintedPixelAt(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    const uint32_t r = (static_cast<uint32_t>(x) >> 5) & 0xFF;
    const uint32_t g = (static_cast<uint32_t>(y) >> 5) & 0xFF;
    const uint32_t b = h & 0x3F;
    const bool translucent = (((x >> 7) + (y >> 7)) & 3) == 0;
    const uint32_t a = translucent ? (h >> 8) & 0xFF : 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Every tile of the image made present with the picture.
inline void PaintTiles(vask::CImageTile32& image)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            vask::CImage32* tile = image.GetTileForWrite(col, row);
            for (int32_t y = 0; y < 128; ++y) {
                uint32_t* out = reinterpret_cast<uint32_t*>(tile->m_pixels + y * tile->m_stride);
                for (int32_t x = 0; x < 128; ++x)
                    out[x] = PaintedPixelAt(col * 128 + x, row * 128 + y);
            }
        }
    }
}

// The same picture in a 32-bit QImage.
inline void PaintImage(QImage& image)
{
    for (int32_t y = 0; y < image.height(); ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int32_t x = 0; x < image.width(); ++x)
            out[x] = PaintedPixelAt(x, y);
    }
}

} // namespace bench_support
