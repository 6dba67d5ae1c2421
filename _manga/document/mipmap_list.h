// The document's list of image pyramids, drawn over all layers by the
// compositor and the view. Holds at most eight; the list owns them.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaDoc;
struct TMipmapPyramid;

class CMipmapList {
public:
    static constexpr int32_t kMaxCount = 8;

    explicit CMipmapList(CMangaDoc* doc);
    ~CMipmapList();
    CMipmapList(const CMipmapList&) = delete;
    CMipmapList& operator=(const CMipmapList&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    // A new empty pyramid appended to the list; null when it holds eight.
    TMipmapPyramid* Add();
    // Add, then the new pyramid built from the image; null when full.
    TMipmapPyramid* AddFromImage(const CImage32& image);
    // Pyramid i, null outside 0 .. count - 1.
    TMipmapPyramid* GetItem(int32_t i) const;
    int32_t GetCount() const { return m_count; }
    // Frees every pyramid of the list.
    void Clear();

private:
    CMangaDoc* m_doc; // not owned
    TMipmapPyramid* m_items[kMaxCount];
    int32_t m_count;
};

} // namespace vask
