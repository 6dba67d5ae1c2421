// The gap-closing entries, whose bodies come with the bucket fill's gap
// closing. Until then they find nothing.
#include "_manga/edit/bucket_fill.h"

namespace vask {

bool WandCompositeWithGapClosing(CMangaEdit*, int32_t, int32_t, CImageTile8&, bool)
{
    return false;
}

bool WandLayerWithGapClosing(CMangaEdit*, int32_t, int32_t, CMangaLayer*, const TRect*, CImageTile8&)
{
    return false;
}

} // namespace vask
