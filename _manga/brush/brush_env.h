// The brush environment: brush slots, colours, textures and the brush engine
// a document refers to. For now it holds only the image set of the brush
// being drawn; the brush environment fills the rest.
#pragma once

#include "_manga/brush/brush_images.h"

namespace vask {

class CBrushEnv {
public:
    TBrushImages& GetBrushImages() { return m_images; }

private:
    TBrushImages m_images;
};

} // namespace vask
