// Composites the layer stack band by band into 32-bit or 64-bit images. Only
// the object the document creates for now; the bands come with the
// compositor.
#pragma once

namespace vask {

class CMangaDoc;

class CLayerCompositor {
public:
    explicit CLayerCompositor(CMangaDoc* doc) : m_doc(doc) {}
    CLayerCompositor(const CLayerCompositor&) = delete;
    CLayerCompositor& operator=(const CLayerCompositor&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }

private:
    CMangaDoc* m_doc; // not owned
};

} // namespace vask
