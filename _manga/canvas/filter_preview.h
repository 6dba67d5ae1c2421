// The view's filter preview buffers. Only what the view's filter work record
// reads exists yet: no preview runs, the work rectangle is empty, and there is
// no selection source.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CMangaLayer;
class CMangaView;

class CFilterPreview {
public:
    explicit CFilterPreview(CMangaView* view) : m_view(view) {}

    // The layer's work rectangle at the preview level for offset kind 0
    // (edit offset), 1 (layer offset) or 2 (mask offset).
    TRect GetWorkRect(const CMangaLayer*, int32_t) { return TRect(); }
    // The layer offset at the preview level.
    void GetOffset(int32_t& x, int32_t& y) const
    {
        x = m_offsetX;
        y = m_offsetY;
    }
    // The current selection's mask at the preview level; not owned.
    const CImageTile8* GetSelectionSource() const { return m_selectionSource; }

private:
    CMangaView* m_view; // not owned
    const CImageTile8* m_selectionSource = nullptr;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};

} // namespace vask
