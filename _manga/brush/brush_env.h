// The brush environment: brush slots, colours, textures and the brush engine
// a document refers to. For now it holds the image set of the brush being
// drawn and the default brush; the brush environment fills the rest.
#pragma once

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"

namespace vask {

class CBrushEnv {
public:
    TBrushImages& GetBrushImages() { return m_images; }
    // The brush of the current stroke, or the default brush when none is
    // attached; no stroke is attached yet.
    CBrushInfo* GetCurrentBrush() { return &m_defaultBrush; }

private:
    TBrushImages m_images;
    CBrushInfo m_defaultBrush;
};

} // namespace vask
