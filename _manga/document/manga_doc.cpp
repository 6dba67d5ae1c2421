#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_settings.h"

namespace vask {

namespace {

const int32_t kDefaultDpi = 600;

} // namespace

CMangaDoc::CMangaDoc(CMangaSettings* settings)
    : m_settings(settings), m_width(10), m_height(10), m_dpi(kDefaultDpi), m_moveAxisLock(0), m_vectorEditMark(0),
      m_vectorEditIndex(-1)
{
}

CMangaDoc::~CMangaDoc()
{
    if (m_settings != nullptr)
        m_settings->ForgetClipDoc(this);
}

void CMangaDoc::SetSizeValues(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
}

int32_t CMangaDoc::GetDpi() const
{
    return m_dpi > 0 ? m_dpi : kDefaultDpi;
}

void CMangaDoc::SetDpi(int32_t dpi)
{
    m_dpi = dpi > 0 ? dpi : kDefaultDpi;
}

void CMangaDoc::SetVectorEditMark(bool on, int32_t index)
{
    m_vectorEditMark = on ? 1 : 0;
    m_vectorEditIndex = index;
}

} // namespace vask
