#include "_manga/undo/manga_undo.h"

namespace vask {

void CMangaUndo::PushLayer(CMangaLayer*, int32_t, const char*)
{
    m_writeIndex = (m_writeIndex + 1) % kRingSize;
}

} // namespace vask
