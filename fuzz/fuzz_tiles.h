#pragma once
// What the fuzz entry points of the tiled-image payloads share: the image
// side taken from two input bytes, the depth picked by one, and the pixel
// comparison of two decoded images.
#include <cstdint>
#include <cstring>

#include "_manga/image/image_tile.h"

namespace fuzz_support {

// 1..1024 from two little-endian bytes.
inline int32_t TileImageSideOf(const uint8_t* bytes)
{
    return 1 + ((bytes[0] | bytes[1] << 8) % 1024);
}

// Calls run with a null pointer of the tiled format that selector picks (modulo 5).
template <class TRun>
void ForTileDepth(uint8_t selector, TRun run)
{
    switch (selector % 5) {
    case 0:
        run(static_cast<vask::CImageTile1*>(nullptr));
        break;
    case 1:
        run(static_cast<vask::CImageTile8*>(nullptr));
        break;
    case 2:
        run(static_cast<vask::CImageTile16*>(nullptr));
        break;
    case 3:
        run(static_cast<vask::CImageTile32*>(nullptr));
        break;
    default:
        run(static_cast<vask::CImageTile64*>(nullptr));
        break;
    }
}

template <class TTile>
bool SameTilePixels(const TTile& a, const TTile& b)
{
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            const typename TTile::TPixel p = a.GetPixel(x, y);
            const typename TTile::TPixel q = b.GetPixel(x, y);
            if (std::memcmp(&p, &q, sizeof p) != 0)
                return false;
        }
    }
    return true;
}

} // namespace fuzz_support
