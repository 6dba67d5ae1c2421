// The colour profiles of a document and the transforms of finished images for
// display and soft proof. Only the object the document creates for now; the
// profiles come with colour management.
#pragma once

namespace vask {

class CMangaDoc;

class CColorManager {
public:
    explicit CColorManager(CMangaDoc* doc) : m_doc(doc) {}
    CColorManager(const CColorManager&) = delete;
    CColorManager& operator=(const CColorManager&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }

private:
    CMangaDoc* m_doc; // not owned
};

} // namespace vask
