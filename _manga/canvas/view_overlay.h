// The view's overlay painter: rulers, grid, guides, snap-ruler and symmetry
// marks, handles, frames, pen strokes, materials and the diagnostic views.
// The update pipeline calls the painters in a fixed order and on fixed
// conditions; their drawing is not built yet, so every painter draws
// nothing (view_overlay_seams.cpp). The painters are virtual so that a
// replacement painter (CMangaView::SetOverlay) can take their place.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaLayer;
class CMangaView;
class CPenStroke;
struct TDab;

class CViewOverlay {
public:
    explicit CViewOverlay(CMangaView* view) : m_view(view), m_enabled(1) {}
    virtual ~CViewOverlay() {}
    CViewOverlay(const CViewOverlay&) = delete;
    CViewOverlay& operator=(const CViewOverlay&) = delete;

    void Resize(int32_t, int32_t) {}
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    CMangaView* GetView() const { return m_view; }

    // ---- document-space marks into the work image (scale: the tile
    // factor; (ox, oy): the document origin there; clip: the document area) ----
    virtual void DrawGrid(CImage32* target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    virtual void DrawSnapRuler(CImage32* target, double scale, int32_t ox, int32_t oy, const TRect& clip);

    // ---- view-space marks into the overlay image ----
    virtual void DrawPathMarks(CMangaLayer* layer);
    virtual void DrawDocLineBlack(const TPointD& a, const TPointD& b, int32_t opacity);
    virtual void DrawSquareHandle(const TPointD& p, bool selected);
    virtual void DrawPolyline(const std::vector<TPointD>& points, int32_t opacity);
    virtual void DrawMaterials(CMangaLayer* layer);
    virtual void SetClipRect(const TRect& rect);
    virtual void DrawComicGuide();
    virtual void DrawPenStrokes(CMangaLayer* layer);
    virtual void DrawStrokeBounds(CMangaLayer* layer);
    virtual void DrawSelectedStrokeSamples(CMangaLayer* layer);
    virtual void DrawPenStroke(CMangaLayer* layer, int32_t index);
    virtual void DrawStrokeSamples(CMangaLayer* layer, int32_t index);
    virtual void DrawLayerRegions(CMangaLayer* layer);
    virtual void DrawSymmetry();
    virtual void DrawCurveRuler();
    virtual void DrawGuides();
    // Diagnostic views.
    virtual void DrawBrushPoints(const std::vector<TDab>& dabs);
    virtual void DrawPointHandles(const CPenStroke& stroke);
    virtual void DrawDocRect(const TRect& rect, uint32_t colour);
    // Every tile cell of the layer's bitmap: its outline and its edit-count label.
    virtual void DrawTileEditCounts(CMangaLayer* layer);
    virtual void DrawMarks();

    // ---- rulers ----
    // Both rulers and their pointer marks redrawn.
    virtual void UpdateRulers();
    // The pointer marks on the rulers.
    virtual void DrawRulerMarks();
    // The marked copies of the rulers (null until rulers are drawn).
    virtual const CImage32* GetRulerH() const;
    virtual const CImage32* GetRulerV() const;

private:
    CMangaView* m_view; // not owned
    uint8_t m_enabled;
};

} // namespace vask
