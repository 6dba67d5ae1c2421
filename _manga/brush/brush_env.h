// The brush environment: the stroke being drawn, the brush slots, colours,
// textures and the brush engine a document refers to. For now it holds the
// image set of the brush being drawn, the stroke with its brush, the default
// brush and the three fixed brushes of the pattern, liquify and dot tools;
// the brush environment fills the rest.
#pragma once

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"

#include <cstdint>

namespace vask {

class CBrushEnv {
public:
    // The fixed brushes: pattern (type 17, size 30), liquify (type 20, size
    // 80) and dot (type 4).
    CBrushEnv();
    CBrushEnv(const CBrushEnv&) = delete;
    CBrushEnv& operator=(const CBrushEnv&) = delete;

    TBrushImages& GetBrushImages() { return m_images; }
    // The brush of the current stroke, or the default brush when none is attached.
    CBrushInfo* GetCurrentBrush();
    CPenStroke& GetStroke() { return m_stroke; }
    CBrushInfo* GetPatternBrush() { return &m_patternBrush; }
    CBrushInfo* GetLiquifyBrush() { return &m_liquifyBrush; }
    CBrushInfo* GetDotBrush() { return &m_dotBrush; }

    // ---- divide-tool gaps, set by the environment settings dialog ----
    // Between pieces side by side and between pieces above each other.
    int32_t m_divideGapX = 4;
    int32_t m_divideGapY = 8;
    // Unit of each gap: 0 pixels, any other value millimetres.
    int32_t m_divideUnitX = 0;
    int32_t m_divideUnitY = 0;

private:
    TBrushImages m_images;
    CPenStroke m_stroke;
    CBrushInfo m_defaultBrush;
    CBrushInfo m_patternBrush;
    CBrushInfo m_liquifyBrush;
    CBrushInfo m_dotBrush;
};

} // namespace vask
