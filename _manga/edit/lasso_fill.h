// The lasso fill tool. Plain mode fills the smoothed lasso like a polygon.
// "Closed Area" mode fills only the areas inside the lasso that line art
// closes off: the pixels of a reference image (the visible canvas, the
// active layer or the specified reference layers) are classified as lines,
// the spaces between them flood-filled one by one, and the areas that do
// not run out of the lasso are painted into the current raster layer as
// the undo step "FillLasso (Closed)".
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaEdit;

// The tool's release: the points smoothed, then filled plainly
// (AddPolygon with the tool's anti-aliasing) or by closed areas within the
// lasso and the selection. The list is emptied.
void LassoFill(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity);

// The closed areas inside the lasso mask (non-zero = inside, document-sized)
// of the reference the tool options choose, grown, shrunk and anti-aliased
// by them, painted with the colour into the current raster layer (never its
// mask). Nothing on a locked, hidden or non-raster layer.
void FillLassoClosed(CMangaEdit* edit, const CImageTile8& lasso, int32_t colour, int32_t opacity);

// The closed-area search over a reference image of the lasso's size: the
// accepted areas are set to value in result (resized to the lasso's size).
// kind: which pixels are lines (0 transparent and white are spaces, 1
// transparent, 2 white, 3 all, where the line pixels inside the lasso are
// filled too); tolerance 1..254; narrow: areas of 4 pixels or fewer are
// skipped; gap: the size of the line gaps to bridge (0 none). Returns the
// number of areas examined; 0 at once when the reference has another size.
int32_t FindClosedAreas64(CImageTile8& result, const CImageTile64& reference, const CImageTile8& lasso, int32_t kind,
                          uint8_t value, int32_t tolerance, bool narrow, int32_t gap);
int32_t FindClosedAreas32(CImageTile8& result, const CImageTile32& reference, const CImageTile8& lasso, int32_t kind,
                          uint8_t value, int32_t tolerance, bool narrow, int32_t gap);
// 8 bits: ink values from the tolerance on are lines; 1 bit: set bits.
int32_t FindClosedAreas8(CImageTile8& result, const CImageTile8& reference, const CImageTile8& lasso, int32_t kind,
                         uint8_t value, int32_t tolerance, bool narrow, int32_t gap);
int32_t FindClosedAreas1(CImageTile8& result, const CImageTile1& reference, const CImageTile8& lasso, int32_t kind,
                         uint8_t value, int32_t tolerance, bool narrow, int32_t gap);

} // namespace vask
