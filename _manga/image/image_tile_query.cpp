// Read-only queries beside the tiled image's own (image_tile.cpp): the 1-bit
// image's second pixel reader and the pixel bounds of a dab circle.
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_query.h"

#include <cmath>

namespace vask {

template <class TImage, int TSize>
typename CImageTile<TImage, TSize>::TPixel CImageTile<TImage, TSize>::GetPixelAlt(int32_t x, int32_t y) const
{
    return GetPixel(x, y);
}

template CImageTile1::TPixel CImageTile1::GetPixelAlt(int32_t, int32_t) const;

TRect TCircle::GetBounds() const
{
    const int32_t left = static_cast<int32_t>(std::floor(m_x - m_radius));
    const int32_t top = static_cast<int32_t>(std::floor(m_y - m_radius));
    const int32_t right = static_cast<int32_t>(std::ceil(m_x + m_radius));
    const int32_t bottom = static_cast<int32_t>(std::ceil(m_y + m_radius));
    return TRect(left, top, right - left, bottom - top);
}

} // namespace vask
