// The free transform of the current layer or layers, owned by a canvas view.
// Only its construction and the active test exist yet: no transform runs.
#pragma once

namespace vask {

class CMangaView;

class CTransformSession {
public:
    explicit CTransformSession(CMangaView* view) : m_view(view) {}

    bool IsActive() const { return false; }

private:
    CMangaView* m_view; // not owned
};

} // namespace vask
