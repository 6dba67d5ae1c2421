// The brush environment: brush slots, colours, textures and the brush engine
// a document refers to. For now it holds the image set of the brush being
// drawn and the default brush; the brush environment fills the rest.
#pragma once

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"

#include <cstdint>

namespace vask {

class CBrushEnv {
public:
    TBrushImages& GetBrushImages() { return m_images; }
    // The brush of the current stroke, or the default brush when none is
    // attached; no stroke is attached yet.
    CBrushInfo* GetCurrentBrush() { return &m_defaultBrush; }

    // ---- divide-tool gaps, set by the environment settings dialog ----
    // Between pieces side by side and between pieces above each other.
    int32_t m_divideGapX = 4;
    int32_t m_divideGapY = 8;
    // Unit of each gap: 0 pixels, any other value millimetres.
    int32_t m_divideUnitX = 0;
    int32_t m_divideUnitY = 0;

private:
    TBrushImages m_images;
    CBrushInfo m_defaultBrush;
};

} // namespace vask
