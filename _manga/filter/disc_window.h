// Sliding-window maxima along the spans of a disc: one ring of values per
// span row, so that moving the disc one pixel to the right reads one new
// value per span.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// The values of one span at the current centre, oldest first from m_pos.
struct TDiscWindow {
    std::vector<uint8_t> m_ring;
    int32_t m_pos = 0;    // next entry to replace
    int32_t m_maxPos = 0; // entry holding the maximum

    // Replaces the oldest entry by v.
    void Slide(uint8_t v);
    // Rescans the ring for its maximum.
    void FindMax();
    uint8_t GetMax() const { return m_ring[static_cast<size_t>(m_maxPos)]; }
};

// The disc spans of a radius and one window per span.
class CDiscWindowSet {
public:
    explicit CDiscWindowSet(int32_t radius);

    // The largest image value over the disc centred on (x, y), 0 outside
    // the image; slides the windows when x follows the last centre of the
    // same row, refills them otherwise.
    uint8_t GetMax(const CImageTile8& image, int32_t x, int32_t y);

private:
    void Refill(const CImageTile8& image, int32_t x, int32_t y);
    void Advance(const CImageTile8& image, int32_t x, int32_t y);

    std::vector<int32_t> m_dy;   // row offset of each span
    std::vector<int32_t> m_half; // half width of each span
    std::vector<TDiscWindow> m_windows;
    int32_t m_lastX = -2;
    int32_t m_lastY = -1;
};

} // namespace vask
