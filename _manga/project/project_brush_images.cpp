#include "_manga/project/project_brush_images.h"

namespace vask {

bool LoadProjectTipImages(TTipImageCache&, const WString&, int32_t)
{
    return false;
}

bool LoadProjectLayerImage(CImage32&, const WString&, int32_t, uint32_t&)
{
    return false;
}

bool LoadBrushTexture(CBrushInfo&, int32_t, CImage8&, CImage8&, const WString&)
{
    return false;
}

} // namespace vask
