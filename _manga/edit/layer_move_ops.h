// Moving several layers at once to a common reference: every marked raster,
// text or vector layer aligned to an edge or centre line of a reference
// rectangle, each by its own offset.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaEdit;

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

} // namespace vask
