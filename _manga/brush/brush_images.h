// The images the brush environment keeps for the brush being drawn: one tip
// image cache per unified tip block and a texture source and working image
// per block. The tip caches and the loading come with tip and texture
// loading; until then a load finds nothing to load.
#pragma once

#include "_manga/image/image.h"

namespace vask {

class CBrushInfo;

// The tip images of one unified tip block.
struct TTipImageCache {
};

struct TBrushImages {
    static constexpr int kBlockCount = 3;

    TTipImageCache m_tips[kBlockCount];
    CImage8 m_textureSources[kBlockCount];
    CImage8 m_textureWorks[kBlockCount];
};

// Loads the tip and texture images the brush names into the set and attaches
// them to the brush; false when a named file failed. Loads nothing yet: true.
bool LoadBrushImages(TBrushImages& images, CBrushInfo& brush);

} // namespace vask
