// Sliding-window extremes along the spans of a disc: one ring of values per
// span row, so that moving the disc one pixel to the right reads one new
// value per span. The window takes the maximum (growing) or the minimum
// (shrinking).
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// The values of one span at the current centre, oldest first from m_pos.
struct TDiscWindow {
    std::vector<uint8_t> m_ring;
    int32_t m_pos = 0;     // next entry to replace
    int32_t m_bestPos = 0; // entry holding the extreme
    bool m_max = true;     // maximum, else minimum

    // Replaces the oldest entry by v.
    void Slide(uint8_t v);
    // Rescans the ring from the oldest entry to the newest; ties go to the newer.
    void FindBest();
    uint8_t GetBest() const { return m_ring[static_cast<size_t>(m_bestPos)]; }
    // v takes the place of the extreme b.
    bool Beats(uint8_t v, uint8_t b) const { return m_max ? v >= b : v <= b; }
};

// The disc spans of a radius and one window per span.
class CDiscWindowSet {
public:
    explicit CDiscWindowSet(int32_t radius, bool max = true);

    // The largest (smallest) image value over the disc centred on (x, y), 0
    // outside the image; slides the windows when x follows the last centre
    // of the same row, refills them otherwise. The scan of the spans stops
    // at 255 (0).
    template <class TTile>
    uint8_t GetExtreme(const TTile& image, int32_t x, int32_t y);
    uint8_t GetMax(const CImageTile8& image, int32_t x, int32_t y) { return GetExtreme(image, x, y); }

private:
    template <class TTile>
    void Refill(const TTile& image, int32_t x, int32_t y);
    template <class TTile>
    void Advance(const TTile& image, int32_t x, int32_t y);

    std::vector<int32_t> m_dy;   // row offset of each span
    std::vector<int32_t> m_half; // half width of each span
    std::vector<TDiscWindow> m_windows;
    bool m_max;
    int32_t m_lastX = -2;
    int32_t m_lastY = -1;
};

extern template uint8_t CDiscWindowSet::GetExtreme<CImageTile8>(const CImageTile8&, int32_t, int32_t);

} // namespace vask
