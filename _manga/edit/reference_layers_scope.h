// While a scope lives, only folders and reference layers are visible; every
// layer's properties come back at its end, on every way out (unless the
// layer count changed meanwhile).
#pragma once

#include "_manga/document/manga_doc.h"

#include <vector>

namespace vask {

class CReferenceLayersScope {
public:
    // Does nothing when active is false.
    CReferenceLayersScope(CMangaDoc* doc, bool active) : m_doc(active ? doc : nullptr)
    {
        if (m_doc == nullptr)
            return;
        m_props = m_doc->GetLayerProps();
        m_doc->HideNonReferenceLayers();
    }
    ~CReferenceLayersScope()
    {
        if (m_doc != nullptr)
            m_doc->SetLayerProps(m_props);
    }
    CReferenceLayersScope(const CReferenceLayersScope&) = delete;
    CReferenceLayersScope& operator=(const CReferenceLayersScope&) = delete;

private:
    CMangaDoc* m_doc;
    std::vector<TLayerProp> m_props;
};

} // namespace vask
