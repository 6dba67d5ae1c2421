// The document's list of image pyramids. Only the object the document
// creates and empties for now; the pyramids come with the mipmap list.
#pragma once

namespace vask {

class CMangaDoc;

class CMipmapList {
public:
    explicit CMipmapList(CMangaDoc* doc) : m_doc(doc) {}
    CMipmapList(const CMipmapList&) = delete;
    CMipmapList& operator=(const CMipmapList&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    // Frees every pyramid of the list.
    void Clear() {}

private:
    CMangaDoc* m_doc; // not owned
};

} // namespace vask
