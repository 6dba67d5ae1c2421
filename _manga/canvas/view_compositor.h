// The view's compositor of display tiles. Only its construction exists yet.
#pragma once

namespace vask {

class CMangaView;

class CViewCompositor {
public:
    explicit CViewCompositor(CMangaView* view) : m_view(view) {}

private:
    CMangaView* m_view; // not owned
};

} // namespace vask
