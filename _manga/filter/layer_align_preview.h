// The canvas side of the layer alignment dialog: the marked layers shown at
// their aligned positions without changing them, the alignment applied as
// one undoable step, or the preview removed. The three indices are the
// dialog's edge, mode and reference choices (see ComputeLayerMoveEach).
#pragma once

#include <cstdint>

namespace vask {

class CMangaCanvas;

// Redraws the canvas with the layers at their aligned positions and the
// reference rectangle outlined, then puts every layer back unmoved; the
// display keeps the preview until the next redraw.
void PreviewLayerAlign(CMangaCanvas* canvas, int32_t kind, int32_t mode, int32_t reference);
// Applies the alignment (one undo step), clears the rectangle and redraws.
void DoLayerAlign(CMangaCanvas* canvas, int32_t kind, int32_t mode, int32_t reference);
// Clears the rectangle and redraws.
void CancelLayerAlign(CMangaCanvas* canvas);
// Every layer's pending move offset back to (0, 0); vector layers re-rendered.
void ResetLayerMoveOffsets(CMangaCanvas* canvas);

} // namespace vask
