// One object of a vector layer. For now only its owner document; the kinds,
// properties, geometry and rendering come with the vector objects.
#pragma once

namespace vask {

class CMangaDoc;

class CVectorObject {
public:
    CVectorObject() : m_doc(nullptr) {}
    CVectorObject(const CVectorObject&) = delete;
    CVectorObject& operator=(const CVectorObject&) = delete;

    CMangaDoc* m_doc; // not owned
};

} // namespace vask
