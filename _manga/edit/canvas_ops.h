// The edit operations on the canvas as a whole: turning and mirroring the
// document, a new resolution, a new canvas size (by a rectangle, an anchor
// or the selection's bounds), the colour precision, guide lines, deleting
// the draft layers and dissolving the folders. Each records one undo step
// and marks the document modified; the caller redraws. One whose record of
// the whole document cannot be made for want of memory changes nothing
// (the history's TakeRecordFailed tells).
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

class CMangaEdit;
class CMangaView;
struct TGuide;

// kind 0 "Rotate (Right)", 1 "Rotate (Left)", 2 "Rotate (180deg)", 3
// "Rotate (Mirror)", 4 "Rotate (Upside Down)"; another kind records nothing.
void RotateCanvas(CMangaEdit* edit, int32_t kind, TProgressFunc progress);
// "Resolution": the dpi (0 or less stores 600), then the document resampled
// to width x height. undoMs gets the time of the record,
// executeMs that of the resampling; returns the last time stamp.
int64_t ChangeResolution(CMangaEdit* edit, int32_t width, int32_t height, int32_t dpi, int64_t& undoMs,
                         int64_t& executeMs, TProgressFunc progress);
// "Resize": the canvas becomes the rectangle (old canvas coordinates); crop
// cuts the layers to it, else they only move.
void ResizeCanvasRect(CMangaEdit* edit, const TRect& rect, bool crop, TProgressFunc progress);
// "Resize" to width x height placed by the anchor 0..8 (rows top to bottom).
void ResizeCanvasAnchored(CMangaEdit* edit, int32_t anchor, int32_t width, int32_t height, bool crop,
                          TProgressFunc progress);
// "Trimming" to the bounds of the selected pixels; a rectangle selection
// is cleared. Nothing while busy or without selected pixels.
void TrimToSelection(CMangaEdit* edit, bool crop, TProgressFunc progress);
// mode 0: 8 bits per channel, 1: 16. "Canvas LC (convert)" converts the
// colour layers, "Canvas LC" only sets the mode; nothing for the current mode.
void SetCanvasColorMode(CMangaEdit* edit, int32_t mode, bool convert);
// "Guide Add" appends the guide; "Guide Clear" empties the list.
void AddGuide(CMangaEdit* edit, const TGuide& guide);
void ClearGuides(CMangaEdit* edit);
// "Delete Draft": every draft layer removed; the top layer becomes current.
void DeleteDraftLayers(CMangaEdit* edit);
// "Remove Layer Relation": every layer at the top level in the same order;
// the UpdateFlags 2320 (NAVI, CHILD, LAYER_R).
int32_t RemoveLayerRelations(CMangaEdit* edit);
// Some layer is a draft and some is not.
bool HasDeletableDrafts(const CMangaView* view);

} // namespace vask
