// Pen-layer cell rendering: a stored stroke redrawn one 128 x 128 cell at a
// time into the engine's bound 32-bit layer image. Each cell has its own
// coverage tile (tile of the cell in the work buffer's first 16-bit coverage
// image), so tasks that render different cells at once share no tile.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CBrushEngine;
struct TDab;

// The cell of image holding the cell rectangle's origin loses its tile and
// takes the image's default value (a revision when that changes it).
void ClearTileCell(CImageTile32& image, const TRect& cell);
// One dab, drawn like the pen as a hard coverage disc at maximum blend, into
// the coverage tile of the cell (created when missing): value 0xFFFF,
// opacity trunc(opacity x 65535) (times 1 - the fourth random value while
// block 0 scatters, the radius then half the dab's size), anti-aliasing from
// the colour record, samples and steps from the dab, centre relative to the
// cell plus the area origin. Nothing without a work buffer.
void DrawDabIntoCell(CBrushEngine& engine, const TDab& dab, const TRect& cell);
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
