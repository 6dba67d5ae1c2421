#include "_manga/brush/brush_images.h"

namespace vask {

bool LoadBrushImages(TBrushImages&, CBrushInfo&)
{
    return true;
}

} // namespace vask
