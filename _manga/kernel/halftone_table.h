// The halftone screen of a grey layer: 256 one-bit threshold cells, one per
// grey level, built for a screen kind, a line count and a resolution, with an
// 8 x 8 ordered-dither matrix that refines the levels between cells of equal
// coverage. Round dots sit on a 45-degree checkerboard of cells: levels up to
// 127 grow black dots on the even cells, levels from 128 on shrink white dots
// on the odd ones. Lines fill their cell from the top (kind 2) or the left
// (kind 3).
//
// Built once per screen change, then only read: any number of threads may
// call Lookup at the same time.
#pragma once

#include "_manga/image/image.h"

#include <cstdint>
#include <memory>

namespace vask {

class CHalftoneTable {
public:
    static constexpr int32_t kLevels = 256;
    // Largest cell side: line counts and resolutions come from project files.
    static constexpr int32_t kMaxCellSide = 512;
    // The line count a screen of 0 or fewer lines gets.
    static constexpr double kMinLines = 5.0;

    // No screen: kind 0, a 1 x 1 cell, no cells.
    CHalftoneTable();
    ~CHalftoneTable();
    CHalftoneTable(const CHalftoneTable&) = delete;
    CHalftoneTable& operator=(const CHalftoneTable&) = delete;

    // Kind 1 round dots, 2 horizontal lines, 3 vertical lines, any other kind
    // no cells; the period is dpi / lines pixels (0 or fewer lines: 5). The
    // cell side is held at 2..512 pixels.
    void Build(int32_t kind, double lines, int32_t dpi);
    // Frees the cells: kind 0, a 1 x 1 cell.
    void Release();
    // The bit of grey level v (0..255, 255 = full ink) at pixel (x, y): 0
    // never inks, 255 always; without cells a threshold at 128. Negative
    // positions wrap like positive ones (floored cell coordinates).
    int32_t Lookup(int32_t x, int32_t y, int32_t v) const;
    // Lookup for the count pixels from (x, y) rightwards, with the grey
    // values of values (or value everywhere when values is null), packed
    // eight to a byte into bits (pixel i in bit i & 7 of byte i / 8, as in
    // CImage1 rows); count is a multiple of 8.
    void LookupRow(int32_t x, int32_t y, const TPixel8* values, uint8_t value, int32_t count, uint8_t* bits) const;

    int32_t GetKind() const { return m_kind; }
    int32_t GetCellWidth() const { return m_cellW; }
    int32_t GetCellHeight() const { return m_cellH; }
    // The screen's period of repetition in x and y: twice the cell for
    // round dots (the checkerboard), the cell for lines.
    int32_t GetPhaseWidth() const { return m_kind == 1 ? 2 * m_cellW : m_cellW; }
    int32_t GetPhaseHeight() const { return m_kind == 1 ? 2 * m_cellH : m_cellH; }
    // The screen shift of a layer at offset ofs along one axis of period
    // period: period - ((-ofs) mod period) for a negative offset whose
    // remainder is not 0, else 0.
    static int32_t GetPhase(int32_t ofs, int32_t period);
    // The cell of level v (null before a build).
    const CImage1* GetCell(int32_t v) const;

private:
    void BuildDots(int32_t n);
    void BuildSmallDots(int32_t n);
    void BuildLargeDots(int32_t n);
    void BuildLines(int32_t n, bool rows);
    void MeasureRuns();
    int32_t CellBit(int32_t v, int32_t px, int32_t py) const;
    int32_t LookupDots(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t v) const;
    int32_t LookupLines(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t v) const;

    int32_t m_bayer[64];
    int32_t m_runStart[kLevels];
    int32_t m_runEnd[kLevels];
    int32_t m_subLevel[kLevels];
    std::unique_ptr<CImage1[]> m_work;
    std::unique_ptr<CImage1[]> m_cells;
    int32_t m_cellW;
    int32_t m_cellH;
    int32_t m_kind;
};

} // namespace vask
