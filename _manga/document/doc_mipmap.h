// The document's reduced copies for zoomed-out display and the dirty
// rectangle of the navigator. Only the object the document creates and
// sizes for now; the levels come with the document mipmap.
#pragma once

#include <cstdint>

namespace vask {

class CMangaDoc;

class CDocMipmap {
public:
    explicit CDocMipmap(CMangaDoc* doc) : m_doc(doc), m_width(0), m_height(0) {}
    CDocMipmap(const CDocMipmap&) = delete;
    CDocMipmap& operator=(const CDocMipmap&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    // Takes the canvas size.
    void Resize(int32_t width, int32_t height)
    {
        m_width = width;
        m_height = height;
    }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

private:
    CMangaDoc* m_doc; // not owned
    int32_t m_width;
    int32_t m_height;
};

} // namespace vask
