// The options of one view update (CMangaView::Update, UpdateWith, UpdateQuick
// and the update of a document rectangle), passed by the view control, the
// tools and the canvas window. The defaults are those of a plain update.
#pragma once

#include <cstdint>

namespace vask {

struct TViewUpdate {
    // Skip the per-layer and document-space overlays and the debug displays.
    uint8_t m_quick = 0;
    // Nearest sampling in the rotate and scale step.
    uint8_t m_noSmoothing = 0;
    // 0 forbids bilinear sampling.
    uint8_t m_smoothingAllowed = 1;
    // 0 leaves the overlay image untouched.
    uint8_t m_drawOverlays = 1;
    // Milliseconds for serial tile rendering, 0 = unlimited.
    uint32_t m_timeBudget = 0;
    // A whole-document update resizes and clears the work image first.
    uint8_t m_resizeWorkImage = 1;
    uint8_t m_curveRulerMarks = 1;
    uint8_t m_penStrokeLines = 0;
    // Stroke whose line and sample handles are drawn; -1 none.
    int32_t m_penStrokeIndex = -1;
    // After presenting, the presented rectangle goes to the dirty list.
    uint8_t m_markDirty = 1;
};

} // namespace vask
