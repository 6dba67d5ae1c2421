// The automatic selection (the wand tool's click): the region around a
// point whose colour is close to the colour there, found on the canvas as
// composited, on the current layer (or its edited mask) alone, or on the
// reference layers only, optionally with small line gaps closed, grown or
// shrunk and edge-smoothed, then combined with the current selection.
// Settings come from the brush environment: m_wandOption1 (0 canvas, 1
// current layer, 2 reference layers), m_wandThre (tolerance), m_wandGap
// (gap size, 0 off), m_wandAA (smooth the edge) and m_wandOption2 (mark the
// selection in the composite, so its edge bounds the region).
#pragma once

#include "_manga/core/progress.h"
#include "_manga/edit/select_ops.h"

#include <cstdint>

namespace vask {

class CMangaEdit;

// (x, y) in document coordinates; extend grows (> 0) or shrinks (< 0) the
// region by that many pixels. One undo record, only when a region was found.
// Nothing happens while the edit context is busy or without a selection.
void SelectAuto(CMangaEdit* edit, int32_t x, int32_t y, TSelectMode mode, int32_t extend, TProgressFunc progress);

} // namespace vask
