// Pen-layer cell rendering: a stored stroke redrawn one 128 x 128 cell at a
// time into the engine's bound 32-bit layer image. Each cell has its own
// coverage tile (tile of the cell in the work buffer's first 16-bit coverage
// image), so tasks that render different cells at once share no tile.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

class CBrushEngine;
struct TDab;

// The cell of image holding the cell rectangle's origin loses its tile and
// takes the image's default value (a revision when that changes it).
void ClearTileCell(CImageTile32& image, const TRect& cell);
// Draws stored dabs into the coverage tile of one cell (created at the
// first dab when missing), each like the pen as a hard coverage disc at
// maximum blend: value 0xFFFF, opacity trunc(opacity x 65535) (times 1 - the
// fourth random value while block 0 scatters, the radius then half the
// dab's size), anti-aliasing from the colour record, samples and steps from
// the dab, centre relative to the cell plus the area origin. Nothing without
// a work buffer. The sample grids of the last two sample settings are kept.
class CCellCoverage {
public:
    // The cell is the one holding the rectangle's origin.
    CCellCoverage(const CBrushEngine& engine, const TRect& cell);
    void Draw(const TDab& dab);

private:
    const TDabSampleGrid& GetGrid(int32_t samples, int32_t stepX, int32_t stepY);

    CImageTile16* m_coverage;
    int32_t m_col;
    int32_t m_row;
    double m_areaX;
    double m_areaY;
    // The cell's coverage tile once a dab asked for it.
    CImage16* m_tile = nullptr;
    bool m_asked = false;
    TDabParam<TPixel16> m_style;
    TDabSampleGrid m_grids[2];
    int32_t m_gridKeys[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
    int32_t m_nextGrid = 0;
};
// The cell's coverage tile painted into the layer tile (created when
// missing) with operation 28 in the colour record's fore colour, then the
// coverage cell emptied. Nothing when the cell has no coverage tile. The
// cell is the one holding the rectangle's origin; only the rectangle's part
// of it is painted (a caller that knows where the coverage lies saves the rest).
void CompositeCell(CBrushEngine& engine, const TDab& dab, const TRect& cell);
// The pixel bounds of one stored dab: its square (below); for a unified
// brush whose block `tip` scatters, the rectangle of the dab's tip image
// grown by 2. Returns rect.
TRect& GetUnifiedDabBounds(TRect& rect, const CBrushEngine& engine, const TDab& dab, int32_t tip);
// Whether GetUnifiedDabBounds gives the dab its tip image's rectangle: the
// dab's stroke has a unified brush whose block `tip` scatters.
bool HasTipImageBounds(const TDab& dab, int32_t tip);
// The square of a dab: side b = ceil(2 x radius) at (trunc x - b / 2,
// trunc y - b / 2), grown by 2 on every side. Returns rect.
TRect& GetDabSquareBounds(TRect& rect, const TDab& dab);

} // namespace vask
