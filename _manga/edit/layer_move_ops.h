// Moving layers: several marked layers each to a common reference, and the
// move tool's pending moves (its drag sets the pending move of the layers it
// moves and its release commits it; those pending moves come with the move
// operations and do nothing yet).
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

// Sets (replace) or adds to the pending move of the moved layers.
inline void SetPendingMove(CMangaEdit*, double, double, bool) {}
// Commits the pending move of the moved layers (snap: to whole pixels),
// then clears every pending offset; update flags, 0 when nothing moved.
inline uint32_t FinishMove(CMangaEdit*, bool)
{
    return 0;
}

} // namespace vask
