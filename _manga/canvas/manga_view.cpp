#include "_manga/canvas/manga_view.h"

#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"

namespace vask {

void CMangaView::InvalidateAll()
{
    if (m_doc != nullptr && m_doc->GetMipmap() != nullptr)
        m_doc->GetMipmap()->InvalidateAll();
}

void CMangaView::InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (m_doc != nullptr && m_doc->GetMipmap() != nullptr)
        m_doc->GetMipmap()->InvalidateRect(x, y, w, h);
}

void DrawViewTile(CImageView*, CViewTileCache*, int32_t, int32_t, int32_t, int32_t, double, int32_t)
{
}

} // namespace vask
