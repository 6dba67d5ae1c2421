// Moving layers: several marked layers each to a common reference, and the
// move tool's pending moves (its drag sets the pending move of the layers it
// moves and its release commits it as one undo step).
#pragma once

#include "_manga/core/progress.h"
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
// no record when no layer is listed. A text that could not draw its part on
// the page at its new place stays where it was and is named
// (CMangaEdit::TakeRefusedTexts, TakeRefusedTextSizes).
void MoveEachLayer(CMangaEdit* edit, int32_t edge, int32_t centreOnEdge, int32_t reference);

// The text layer by (dx, dy) as one step of the caption. A text whose part
// on the page cannot be drawn at the new place (edges too wide for the work
// limit, or a size that is not drawn) stays as it was, nothing recorded, and is named for the window's
// warning (CMangaEdit::TakeRefusedTexts, TakeRefusedTextSizes): false.
bool MoveTextLayer(CMangaEdit* edit, CMangaLayer& layer, int32_t index, int32_t dx, int32_t dy, const char* caption);

// ---- pending moves and their commit ----
// Update flags of a committed move, and of a move that rounds to nothing.
const uint32_t kLayerMoveFlags = 0x123;
const uint32_t kLayerMoveNothing = 0x100;

// Sets (replace) or adds to the pending move of the moved layers: the
// current folder alone while its mask is edited, else every layer marked or
// inside a marked folder (vector layers re-render their objects with it).
void SetPendingMove(CMangaEdit* edit, double dx, double dy, bool add);
// The pending and drag-start offsets of every layer back to (0, 0).
void ClearPendingMoves(CMangaEdit* edit);
// Commits the rounded pending move as one undo step: "Move Vector" for the
// selected objects of a vector layer (snapped to the ruler with snap),
// "Move Layer" / "Move Text" for one layer, "Move Layers" for a folder or
// several marked layers, of which a text that could not be drawn at its new
// place stays and is named as MoveTextLayer names it. 0x123; 0x100 when the current layer's move rounds
// to (0, 0); 0 for a hidden, locked or immovable current layer (its pending
// moves dropped), and for a text MoveTextLayer leaves where it was.
uint32_t CommitPendingMove(CMangaEdit* edit, bool snap);
// CommitPendingMove, then every pending offset cleared.
uint32_t FinishMove(CMangaEdit* edit, bool snap);
// The moved layers by whole pixels as one commit without snapping.
void MoveLayersBy(CMangaEdit* edit, int32_t dx, int32_t dy);
// Arrow keys that accumulate: with a selection a free transform of it moves
// (a pending layer move committed first); else the pending move grows and
// stays pending.
void NudgeLayers(CMangaEdit* edit, double dx, double dy);

// ---- alignment, rotation and density ----
// Position 0..8 of a 3 x 3 grid in reading order: the current layer's
// content to that place of the canvas ("Align Layer", "Align Text"; a
// folder moves with its members as "Move Layers"). Nothing when already there.
void AlignLayer(CMangaEdit* edit, int32_t position);
// "Rotate Layer" by degrees about the layer's content; 0x920. The angle is
// taken into -180..180 first: a whole number of turns, or an angle that is
// no finite number, changes nothing and returns 0. So does a text that
// could not draw its part on the page turned (CMangaLayer::
// CanDrawTextTurnedBy), named as MoveTextLayer names it.
uint32_t RotateLayer(CMangaEdit* edit, double degrees, int32_t flag, TProgressFunc progress);
// "Layer (Homogenize)": every inked pixel of an 8-bit grey layer (inside the
// selection when there is one) becomes value.
void HomogenizeLayer(CMangaEdit* edit, int32_t value, TProgressFunc progress);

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
