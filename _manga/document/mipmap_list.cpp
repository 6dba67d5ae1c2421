/*
 * Keeps heap-allocated pyramids in a fixed array whose filled slots are 0 .. m_count - 1. Add
 * appends and Clear deletes them all, as does the destructor through it, so a pointer from Add or
 * GetItem is valid only until then.
 */
#include "_manga/document/mipmap_list.h"

#include "_manga/document/mipmap_pyramid.h"

namespace vask {

CMipmapList::CMipmapList(CMangaDoc* doc) : m_doc(doc), m_items(), m_count(0) {}

CMipmapList::~CMipmapList()
{
    Clear();
}

TMipmapPyramid* CMipmapList::Add()
{
    if (m_count >= kMaxCount)
        return nullptr;
    TMipmapPyramid* pyramid = new TMipmapPyramid();
    m_items[m_count++] = pyramid;
    return pyramid;
}

TMipmapPyramid* CMipmapList::AddFromImage(const CImage32& image)
{
    TMipmapPyramid* pyramid = Add();
    if (pyramid != nullptr)
        pyramid->BuildFromImage(image);
    return pyramid;
}

TMipmapPyramid* CMipmapList::GetItem(int32_t i) const
{
    return i >= 0 && i < m_count ? m_items[i] : nullptr;
}

void CMipmapList::Clear()
{
    for (int32_t i = 0; i < m_count; ++i) {
        delete m_items[i];
        m_items[i] = nullptr;
    }
    m_count = 0;
}

} // namespace vask
