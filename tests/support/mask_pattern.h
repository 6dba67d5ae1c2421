#pragma once
// Test masks for the grow and shrink passes: brush-like blobs of random
// discs with soft and hard values, crossing tile borders.
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <random>
#include <type_traits>

namespace vask {

// Discs of random centre and radius up to maxRadius; with soft set their
// values vary (8 bits), else every disc is full.
template <class TTile>
void PaintBlobs(TTile& mask, int32_t count, int32_t maxRadius, bool soft, uint32_t seed)
{
    std::mt19937 random(seed);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t cx = static_cast<int32_t>(random() % static_cast<uint32_t>(mask.m_width));
        const int32_t cy = static_cast<int32_t>(random() % static_cast<uint32_t>(mask.m_height));
        const int32_t r = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(maxRadius));
        typename TTile::TPixel v;
        v.m_v = soft ? static_cast<uint8_t>(40 + random() % 216) : std::is_same<TTile, CImageTile1>::value ? 1 : 255;
        for (int32_t y = cy - r; y <= cy + r; ++y)
            for (int32_t x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    mask.SetPixel(x, y, v);
    }
}

} // namespace vask
