// The animation settings of a document: frame rate, frame list and onion
// skins. Only the object the document creates for now; its settings and
// frames come with the animation.
#pragma once

namespace vask {

class CMangaDoc;

class CMangaAnime {
public:
    explicit CMangaAnime(CMangaDoc* doc) : m_doc(doc) {}
    CMangaAnime(const CMangaAnime&) = delete;
    CMangaAnime& operator=(const CMangaAnime&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }

private:
    CMangaDoc* m_doc; // not owned
};

} // namespace vask
