// A set of 32 x 32 cells of a view-sized image (cell (i, j) covers view
// pixels from (32 i, 32 j)): which parts of the display image need presenting
// again, which parts of the overlay image may hold marks.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CViewCells {
public:
    static constexpr int32_t kCell = 32;

    // Cells for a w x h image, every one marked.
    void Resize(int32_t w, int32_t h);
    void MarkAll();
    void ClearAll();
    // Every cell the rectangle meets.
    void Mark(const TRect& rect);
    // Every cell lying wholly inside the rectangle.
    void ClearInside(const TRect& rect);
    bool IsEmpty() const;
    bool IsFull() const;
    // The marked cells as rectangles (runs along each cell row), clipped to
    // the image and to clip.
    std::vector<TRect> GetRuns(const TRect& clip) const;
    // The image content moved by (dx, dy): each marked cell marks the cells
    // its moved rectangle meets instead.
    void Shift(int32_t dx, int32_t dy);
    // The marked cells of another set of the same size added / kept only
    // where it marks them too / dropped where it marks them.
    void Include(const CViewCells& other);
    void Intersect(const CViewCells& other);
    void Subtract(const CViewCells& other);

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<uint8_t> m_marks;
};

} // namespace vask
