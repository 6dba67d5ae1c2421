// Moving layers: several marked layers each to a common reference, and the
// move tool's pending moves (its drag sets the pending move of the layers it
// moves and its release commits it; those pending moves come with the move
// operations and do nothing yet).
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CLayerMask;
class CMangaEdit;
class CMangaLayer;
class CTransformSession;

// Edge codes: 0 left, 1 horizontal centre, 2 right, 3 top, 4 vertical
// centre, 5 bottom. With centreOnEdge 1 the edges 0, 2, 3 and 5 take the
// layer's centre instead of its side. Reference 1: the selection's content
// bounds, or the whole canvas without a selection; otherwise the union of
// the marked layers' content bounds in the document. Returns (layer index,
// dx, dy) triples for the marked layers from the bottom up and fills
// reference (document pixels).
std::vector<int32_t> ComputeLayerMoveEach(CMangaEdit* edit, int32_t edge, int32_t centreOnEdge, int32_t reference,
                                          TRect& referenceRect);
// The same triples applied as one undoable "Layer Move Each"; nothing and
// no record when no layer is listed.
void MoveEachLayer(CMangaEdit* edit, int32_t edge, int32_t centreOnEdge, int32_t reference);

// Sets (replace) or adds to the pending move of the moved layers.
inline void SetPendingMove(CMangaEdit*, double, double, bool) {}
// Commits the pending move of the moved layers (snap: to whole pixels),
// then clears every pending offset; update flags, 0 when nothing moved.
inline uint32_t FinishMove(CMangaEdit*, bool)
{
    return 0;
}

// Splits a downscale s > 0 into a power-of-two reduction and a remainder:
// level 0, factor 1 and remainder s above 0.5, else the smallest level i in
// 1..9 with s > 2^-(i + 1), factor 2^-i and remainder s / factor. -1,
// writing nothing, for s at or below 2^-10.
int32_t SplitScaleToPowerOfTwo(double s, double& factor, double& remainder);

// Grows the mask image (when mask is given) or else the layer bitmap so that
// the box (minX, minY) .. (maxX, maxY) fits: exactly at the right and bottom,
// by multiples of 128 at the left and top (gx, gy), lowering the offsets by
// those. Writes gx and gy; nothing grows without either target.
void GrowLayerForBox(double minX, double minY, double maxX, double maxY, CMangaLayer* layer, CLayerMask* mask,
                     int32_t& gx, int32_t& gy);
// GrowLayerForBox of the four corners, or of every mesh point, of the free
// transform, then the points shifted by (+gx, +gy).
void GrowLayerForCorners(CTransformSession& session, CMangaLayer* layer, CLayerMask* mask, int32_t& gx,
                         int32_t& gy);
void GrowLayerForMesh(CTransformSession& session, CMangaLayer* layer, CLayerMask* mask, int32_t& gx, int32_t& gy);
// Subtract (dx, dy) from the four corners, or from every mesh point.
void OffsetTransformCorners(CTransformSession& session, int32_t dx, int32_t dy);
void OffsetTransformMesh(CTransformSession& session, int32_t dx, int32_t dy);

} // namespace vask
