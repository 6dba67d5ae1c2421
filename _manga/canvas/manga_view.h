// The canvas view: what the layer kernels and edit operations call of it so far. The view's
// display tile cache and its update pipeline come with the canvas view.
#pragma once

#include <cstdint>

namespace vask {

class CImageView;
class CMangaDoc;
class CViewTileCache;

// The canvas view of one document. So far it only names its document and
// takes the invalidations of the edit operations, which have nothing to
// redraw until the view's update pipeline exists.
class CMangaView {
public:
    explicit CMangaView(CMangaDoc* doc) : m_doc(doc) {}
    CMangaView(const CMangaView&) = delete;
    CMangaView& operator=(const CMangaView&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    // Marks the whole view for redrawing.
    void InvalidateAll() {}

private:
    CMangaDoc* m_doc; // not owned
};

// Draws tile index of the view's tile cache into target at (x, y) scaled by
// zoom, with the row buffers of worker slot thread; nothing for index -1 or
// an empty cache entry. Draws nothing yet: the update pipeline fills it.
void DrawViewTile(CImageView* target, CViewTileCache* cache, int32_t index, int32_t x, int32_t y, int32_t arg,
                  double zoom, int32_t thread);

} // namespace vask
