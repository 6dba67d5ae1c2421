// The selection commands of a canvas: select all, clear, invert, blur,
// select by the foreground colour, move, bound by a rectangle, extend and
// shrink. Each works on the document's current selection mask (0
// unselected .. 255 selected), records one undo step with its caption
// before its first change, sets the selection's kind (0 cleared, 1
// rectangle, 2 all, 3 any shape) and refreshes the view. Without a current
// selection nothing happens; while the edit context is busy they return at
// once (SelectToRect excepted), and the long ones hold the busy flag while
// they run.
#pragma once

#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

class CMangaEdit;
class CSelectMask;

// Combine modes of a new selection with the current one.
enum TSelectMode : int32_t { SELECT_REPLACE = 0, SELECT_ADD = 1, SELECT_SUBTRACT = 2, SELECT_INTERSECT = 3 };

// The paint operation a combine mode blits with: add 4, subtract 7,
// intersect 8, anything else 4.
int32_t SelectModeToPaintOp(int32_t mode);

// The shared first steps: the pending liquify committed, the busy flag
// tested when testBusy, the current selection found; null to stop.
CSelectMask* BeginSelectOp(CMangaEdit* edit, bool testBusy);
// Records the mask over rect with the selection's kind before the change.
void PushSelectUndo(CMangaEdit* edit, CSelectMask* selection, int32_t x, int32_t y, int32_t w, int32_t h,
                    const char* caption);
void PushSelectUndoWhole(CMangaEdit* edit, CSelectMask* selection, const char* caption);
// Kind 3 and the outline stale.
void MarkSelectionShaped(CSelectMask* selection);

void SelectAll(CMangaEdit* edit);
void SelectClear(CMangaEdit* edit);
void SelectInverse(CMangaEdit* edit);
// Gaussian blur of the mask.
void SelectGauss(CMangaEdit* edit, int32_t radius, TProgressFunc progress);
// The pixels whose composite is opaque and exactly the foreground colour;
// the caller refreshes the canvas.
void SelectForeColor(CMangaEdit* edit);
// Moves the selection by whole pixels; what leaves the canvas is lost.
void SelectMove(CMangaEdit* edit, int32_t dx, int32_t dy);
// The bounding rectangle of the selected pixels, fully selected.
void SelectToRect(CMangaEdit* edit);
// Grows / shrinks by the radius with a disc (disk) or a square. A cancelled
// grow or shrink leaves the mask as it was; the undo step stays.
void SelectExtend(CMangaEdit* edit, int32_t radius, bool disk, TProgressFunc progress);
void SelectShrink(CMangaEdit* edit, int32_t radius, bool disk, TProgressFunc progress);

} // namespace vask
