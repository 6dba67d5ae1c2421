// Copying one layer into another.
#include "_manga/layer/manga_layer.h"

namespace vask {

void CMangaLayer::CopyFrom(const CMangaLayer& src, CMangaDoc* doc)
{
    m_doc = doc;
    m_prop = src.m_prop;
}

} // namespace vask
