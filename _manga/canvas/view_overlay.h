// The view's overlay painter (rulers, grid, guides, handles and marks). Only
// its construction and sizing exist yet; it draws nothing.
#pragma once

#include <cstdint>

namespace vask {

class CMangaView;

class CViewOverlay {
public:
    explicit CViewOverlay(CMangaView* view) : m_view(view) {}

    void Resize(int32_t, int32_t) {}

private:
    CMangaView* m_view; // not owned
};

} // namespace vask
