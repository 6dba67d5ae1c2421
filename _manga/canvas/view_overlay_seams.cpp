// The overlay painters draw nothing yet: the rulers and overlays fill them.
#include "_manga/canvas/view_overlay.h"

namespace vask {

// Parameters stay unnamed because the bodies read none of them; nothing is drawn and the target
// image keeps its pixels.
void CViewOverlay::DrawGrid(CImage32*, double, int32_t, int32_t, const TRect&) {}
void CViewOverlay::DrawSnapRuler(CImage32*, double, int32_t, int32_t, const TRect&) {}
void CViewOverlay::DrawPathMarks(CMangaLayer*) {}
void CViewOverlay::DrawDocLineBlack(const TPointD&, const TPointD&, int32_t) {}
void CViewOverlay::DrawSquareHandle(const TPointD&, bool) {}
void CViewOverlay::DrawPolyline(const std::vector<TPointD>&, int32_t) {}
void CViewOverlay::DrawMaterials(CMangaLayer*) {}
// Stores no rectangle, so a clip set here has no effect on later calls.
void CViewOverlay::SetClipRect(const TRect&) {}
void CViewOverlay::DrawComicGuide() {}
void CViewOverlay::DrawPenStrokes(CMangaLayer*) {}
void CViewOverlay::DrawStrokeBounds(CMangaLayer*) {}
void CViewOverlay::DrawSelectedStrokeSamples(CMangaLayer*) {}
void CViewOverlay::DrawPenStroke(CMangaLayer*, int32_t) {}
void CViewOverlay::DrawStrokeSamples(CMangaLayer*, int32_t) {}
void CViewOverlay::DrawLayerRegions(CMangaLayer*) {}
void CViewOverlay::DrawSymmetry() {}
void CViewOverlay::DrawCurveRuler() {}
void CViewOverlay::DrawGuides() {}
void CViewOverlay::DrawBrushPoints(const std::vector<TDab>&) {}
void CViewOverlay::DrawPointHandles(const CPenStroke&) {}
void CViewOverlay::DrawDocRect(const TRect&, uint32_t) {}
void CViewOverlay::DrawTileEditCounts(CMangaLayer*) {}
void CViewOverlay::DrawMarks() {}
// Produces no ruler image, which agrees with the null that both getters below return.
void CViewOverlay::UpdateRulers() {}
void CViewOverlay::DrawRulerMarks() {}

const CImage32* CViewOverlay::GetRulerH() const
{
    // Callers have to test for null before reading pixels, here as with the drawn rulers before
    // their first marks.
    return nullptr;
}

const CImage32* CViewOverlay::GetRulerV() const
{
    // Null for the vertical ruler too, so a caller finds either both rulers or neither.
    return nullptr;
}

} // namespace vask
