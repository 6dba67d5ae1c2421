#include "_manga/canvas/manga_view.h"

namespace vask {

void DrawViewTile(CImageView*, CViewTileCache*, int32_t, int32_t, int32_t, int32_t, double, int32_t)
{
}

} // namespace vask
