#include "_manga/canvas/manga_engine.h"

namespace vask {

void CMangaEngine::SelectBrush(CBrushInfo*)
{
}

} // namespace vask
