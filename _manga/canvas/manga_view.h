// The canvas view: what the layer kernels and edit operations call of it so far. The view's
// display tile cache and its update pipeline come with the canvas view.
#pragma once

#include <cstdint>

namespace vask {

class CImageView;
class CMangaDoc;
class CViewTileCache;

// The options of one view update, in their default state.
struct TViewUpdate {
    uint8_t m_quick = 0;
    uint8_t m_noSmoothing = 0;
    uint8_t m_smoothingAllowed = 1;
    uint8_t m_drawOverlays = 1;
    uint32_t m_timeBudget = 0;
    uint8_t m_resizeWork = 1;
    uint8_t m_curveRuler = 1;
    uint8_t m_penLines = 0;
    int32_t m_penStroke = -1;
    uint8_t m_markDirty = 1;
};

// The canvas view of one document. So far it only names its document and
// takes the invalidations of the edit operations, which have nothing to
// redraw until the view's update pipeline exists.
class CMangaView {
public:
    explicit CMangaView(CMangaDoc* doc) : m_doc(doc) {}
    CMangaView(const CMangaView&) = delete;
    CMangaView& operator=(const CMangaView&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    // The whole document stale in the document's display mipmap.
    void InvalidateAll();
    // The rectangle (document pixels) stale in the document's display mipmap.
    void InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Redraws the display image; nothing to draw until the update pipeline exists.
    void Update() {}
    // Redraws a document rectangle; false (done) until the update pipeline exists.
    bool UpdateRect(int32_t, int32_t, int32_t, int32_t, const TViewUpdate&) { return false; }
    // Scrolls the document centre to the view centre; no scrolling yet.
    void CenterDocument() {}

private:
    CMangaDoc* m_doc; // not owned
};

// Draws tile index of the view's tile cache into target at (x, y) scaled by
// zoom, with the row buffers of worker slot thread; nothing for index -1 or
// an empty cache entry. Draws nothing yet: the update pipeline fills it.
void DrawViewTile(CImageView* target, CViewTileCache* cache, int32_t index, int32_t x, int32_t y, int32_t arg,
                  double zoom, int32_t thread);

} // namespace vask
