// The halftone screen of a grey layer: whether the screen is inked at a
// pixel for a grey value. For now every screen is a plain threshold with a
// 1 x 1 cell; the dot and line cells come with the halftone screens.
#pragma once

#include <cstdint>

namespace vask {

class CHalftoneTable {
public:
    // No screen: kind 0, a 1 x 1 cell.
    CHalftoneTable();

    // Kind 1 circle, 2 horizontal lines, 3 vertical lines; lines per inch and
    // dots per inch give the screen period.
    void Build(int32_t kind, double lines, int32_t dpi);
    // Whether (x, y) is inked for grey value v (0..255): 0 never, 255 always.
    int32_t Lookup(int32_t x, int32_t y, int32_t v) const;

    int32_t GetKind() const { return m_kind; }
    int32_t GetCellWidth() const { return m_cellW; }
    int32_t GetCellHeight() const { return m_cellH; }

private:
    int32_t m_kind;
    int32_t m_cellW;
    int32_t m_cellH;
};

} // namespace vask
