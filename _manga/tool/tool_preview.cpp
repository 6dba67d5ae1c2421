/*
 * Turns the points of a drag or a collected polyline into line segments on the view's overlay.
 * Lines and polylines are mapped through a symmetry ruler in document coordinates and then
 * converted to view pixels. Rectangles and ellipses take a longer path: ShapeBox sizes them in
 * view pixels, CPolygon builds the outline, and DrawOutlineCopies takes it back to the document
 * when there are several copies to map. Every public drawing method calls BeginDrawing first and
 * holds the segment list's mutex while it appends.
 */
#include "_manga/tool/tool_preview.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/core/polygon.h"
#include "_manga/core/polyline.h"
#include "_manga/core/spline.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/raster/list_draw.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <cmath>
#include <mutex>

namespace vask {

namespace {

// Brush shape modes with an outline of their own.
const int32_t kBrushModeRect = 4;
const int32_t kBrushModeEllipse = 5;
const int32_t kBrushModeSuperEllipse = 6;

// Both ends are cut to whole pixels toward zero, so (12.9, 7.2) lands on (12, 7).
void AddLine(COverlaySegments& segments, const TPointD& a, const TPointD& b)
{
    segments.AddLine(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), static_cast<int32_t>(b.x),
                     static_cast<int32_t>(b.y));
}

// A corner rectangle (first corner, width and height, view pixels) after the
// group's square and from-centre options.
struct TShapeBox {
    TPointD m_first;
    // Width and height keep the sign of the drag: from x = 100 to x = 60 m_w is -40, and Centre
    // still gives 100 - 20 = 80.
    double m_w = 0.0;
    double m_h = 0.0;

    TPointD Centre() const { return TPointD(m_first.x + m_w / 2.0, m_first.y + m_h / 2.0); }
};

} // namespace

// ---- helpers ----

TPointD CToolPreview::ToView(const TPointD& p) const
{
    TPointD v;
    m_owner->GetView()->CanvasToView(p.x, p.y, v.x, v.y);
    return v;
}

TPointD CToolPreview::ToDoc(const TPointD& p) const
{
    TPointD d;
    m_owner->GetView()->ViewToCanvas(p.x, p.y, d.x, d.y);
    return d;
}

// Called ahead of the early returns in the drawing methods, so a preview that then decides to draw
// nothing still gets its previous outline cleared.
void CToolPreview::BeginDrawing() const
{
    m_owner->GetView()->AddDirtyRect();
}

COverlaySegments& CToolPreview::Segments() const
{
    return m_owner->GetView()->GetSegments();
}

// Returned by value, so the caller's loop works on its own ruler. With no current layer the
// pen-layer argument is simply false.
CSymmetryRuler CToolPreview::GetSymmetry() const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    CSymmetryRuler ruler;
    GetToolSymmetry(ruler, *doc->GetToolState(), layer != nullptr && layer->IsPen(), m_owner->GetView()->GetSymmetry());
    return ruler;
}

// The point comes in by value and is mapped in place, so the caller's point stays as it was. Both
// it and the anchor are document coordinates.
TPointD CToolPreview::MapCopy(const CSymmetryRuler& ruler, int32_t copy, TPointD p, const TPointD& anchor) const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    ruler.MapPoint(p.x, p.y, copy, doc->GetWidth(), doc->GetHeight(), anchor.x, anchor.y);
    return p;
}

std::vector<TPointD> CToolPreview::MapCopyToView(const CSymmetryRuler& ruler, int32_t copy,
                                                 std::vector<TPointD> points, const TPointD& anchor) const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    // The mapping has to come before the conversion, because the ruler works with the document's
    // width and height and not with view pixels.
    ruler.MapPoints(points, copy, doc->GetWidth(), doc->GetHeight(), anchor);
    for (TPointD& p : points)
        p = ToView(p);
    return points;
}

bool CToolPreview::IsSquare(int32_t brushMode) const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    const CToolState* tool = doc->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    // The mode passed in must also be the brush's current one; a rectangle drawn by a brush set to
    // ellipse does not pick up Shift here.
    const bool brushShape = (tool->UsesBrushEngine() || tool->IsDot()) && env->m_brushMode == brushMode;
    if (brushShape && (doc->IsShiftDown() || env->m_brushShiftFlag))
        return true;
    // Fill and select tools go by their own option alone; neither Shift nor the mode argument
    // matters to them.
    return (tool->IsFillGroup() && env->IsFillSquare()) || (tool->IsSelectGroup() && env->IsSelectSquare());
}

bool CToolPreview::IsFromCentre() const
{
    const CToolState* tool = m_owner->GetDoc()->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    return (tool->IsFillGroup() && env->IsFillFromCentre()) || (tool->IsSelectGroup() && env->IsSelectFromCentre()) ||
           (tool->IsBrushGroup() && env->m_brushFromCentre);
}

void CToolPreview::ShapeBox(const TPointD& a, const TPointD& b, bool square, TPointD& centre, double& w,
                            double& h) const
{
    // Works on signed sizes until the end, so a drag in any direction yields the right centre. The
    // sizes handed back are never negative.
    TShapeBox box;
    box.m_first = a;
    box.m_w = b.x - a.x;
    box.m_h = b.y - a.y;
    if (square)
        EqualizeMagnitude(box.m_w, box.m_h);
    // The press point becomes the centre: a = (100, 100) and b = (160, 140) give sizes 60 and 40,
    // the first corner moves to (40, 60), the sizes double to 120 and 80, and the centre comes out
    // at (100, 100) again. Squaring runs before this, so the doubled box stays square.
    if (IsFromCentre()) {
        box.m_first.x -= box.m_w;
        box.m_first.y -= box.m_h;
        box.m_w *= 2.0;
        box.m_h *= 2.0;
    }
    // The centre needs the signed sizes, so it is taken before the signs are dropped below.
    centre = box.Centre();
    w = std::fabs(box.m_w);
    h = std::fabs(box.m_h);
}

// Each symmetry copy of a closed view-space outline: back to the document,
// mapped, and into the view again.
void CToolPreview::DrawOutlineCopies(std::vector<TPointD> outline) const
{
    // Closing happens once, before any mapping, so the copies are made from the closed outline.
    ClosePolyline(outline);
    const CSymmetryRuler ruler = GetSymmetry();
    // Held until all copies are in, so another thread that takes this mutex does not meet half a
    // set. It is recursive, so a nested call on this thread can take it again.
    std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
    // A single copy is the outline itself: drawn as built, so that a turned
    // view does not move its pixels by the round trip through the document.
    if (ruler.GetCopyCount() == 1) {
        Segments().AddPolyline(outline);
        return;
    }
    // The outline was built in view pixels while the ruler maps document points, hence the way
    // back first.
    for (TPointD& p : outline)
        p = ToDoc(p);
    const TPointD anchor = m_owner->GetToolInput()->GetPressDocPoint();
    for (int32_t i = 0; i < ruler.GetCopyCount(); ++i)
        Segments().AddPolyline(MapCopyToView(ruler, i, outline, anchor));
}

// ---- previews ----

void CToolPreview::DrawLineFromLast()
{
    BeginDrawing();
    const CMangaDoc* doc = m_owner->GetDoc();
    // While the snap ruler itself is being edited no line is shown.
    if (doc->GetSnapRuler() != nullptr && doc->GetSnapRuler()->m_editing != 0)
        return;
    const CMangaToolInput* input = m_owner->GetToolInput();
    const TPointD from(input->GetLastStrokeX(), input->GetLastStrokeY());
    const TPointD to = input->GetDocPoint();
    // Taken straight from the view's brush ruler instead of through GetSymmetry, so tool and layer
    // do not influence the choice.
    const CSymmetryRuler& ruler = m_owner->GetView()->GetSymmetry().m_brush;
    std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
    // Each end serves as its own anchor here, unlike the drag line, where both ends share the
    // press point.
    for (int32_t i = 0; i < ruler.GetCopyCount(); ++i)
        AddLine(Segments(), ToView(MapCopy(ruler, i, from, from)), ToView(MapCopy(ruler, i, to, to)));
}

void CToolPreview::DrawDragRect()
{
    BeginDrawing();
    const CMangaToolInput* input = m_owner->GetToolInput();
    const TPointD& a = input->GetPressDocPoint();
    const TPointD& b = input->GetDocPoint();
    // The corners are formed in the document and converted one by one, so in a turned view the
    // rectangle tilts along with the canvas. The symmetry ruler plays no part in it.
    std::vector<TPointD> loop = {ToView(a), ToView(TPointD(b.x, a.y)), ToView(b), ToView(TPointD(a.x, b.y))};
    ClosePolyline(loop);
    std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
    Segments().AddPolyline(loop);
}

void CToolPreview::DrawPolyline(bool closed)
{
    BeginDrawing();
    const CMangaToolInput* input = m_owner->GetToolInput();
    const std::vector<TPointD>& polyline = m_owner->GetPolyline();
    // The empty test also guards the front() call further down.
    if (input->IsSelectionMove() || polyline.empty())
        return;
    const bool brush = m_owner->GetDoc()->GetToolState()->IsBrushGroup();
    // Brush tools follow the raw pointer, the others its snapped position.
    const TPointD end = brush ? input->GetDocPoint() : input->GetSnapDocPoint();
    // The first collected point anchors all points of a copy, the moving end included, so that the
    // rubber band joins its own copy of the polyline.
    const TPointD& anchor = polyline.front();
    const CSymmetryRuler ruler = GetSymmetry();
    std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
    for (int32_t i = 0; i < ruler.GetCopyCount(); ++i) {
        const std::vector<TPointD> points = MapCopyToView(ruler, i, polyline, anchor);
        Segments().AddPolyline(points);
        const TPointD moving = ToView(MapCopy(ruler, i, end, anchor));
        AddLine(Segments(), points.back(), moving);
        if (closed)
            AddLine(Segments(), moving, points.front());
    }
}

void CToolPreview::DrawDragLine()
{
    BeginDrawing();
    const CMangaDoc* doc = m_owner->GetDoc();
    const CToolState* tool = doc->GetToolState();
    const CMangaToolInput* input = m_owner->GetToolInput();
    const TPointD& press = input->GetPressDocPoint();
    const TPointD& current = input->GetDocPoint();
    const bool shift = doc->IsShiftDown();
    // Shift works in opposite ways: the div tool snaps unless it is held, other line drag tools
    // snap only while it is held.
    const bool snap = tool->IsLineDragTool(m_owner->GetEnv()) && (tool->IsDivTool() ? !shift : shift);
    const CSymmetryRuler ruler = GetSymmetry();
    std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
    for (int32_t i = 0; i < ruler.GetCopyCount(); ++i) {
        const TPointD a = ToView(MapCopy(ruler, i, press, press));
        TPointD b = ToView(MapCopy(ruler, i, current, press));
        // Snapping comes after the conversion to view pixels, so the 45 degree steps are measured
        // on the screen, and each copy snaps around its own start.
        if (snap)
            SnapAngle45(a, b);
        AddLine(Segments(), a, b);
    }
}

void CToolPreview::DrawRectShape()
{
    BeginDrawing();
    if (!m_owner->IsShapeToolAllowed())
        return;
    const CToolState* tool = m_owner->GetDoc()->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    const CMangaToolInput* input = m_owner->GetToolInput();
    TPointD a;
    TPointD b;
    // The path tool keeps the raw, fractional points. For other tools the snapped points are cut
    // to whole document pixels first, so the outline steps from pixel to pixel.
    if (tool->IsPathTool()) {
        a = ToView(input->GetPressDocPoint());
        b = ToView(input->GetDocPoint());
    } else {
        a = ToView(Truncated(input->GetSnapPressDocPoint()));
        b = ToView(Truncated(input->GetSnapDocPoint()));
    }
    if (input->IsSelectionMove())
        return;
    TPointD centre;
    double w = 0.0;
    double h = 0.0;
    ShapeBox(a, b, IsSquare(kBrushModeRect), centre, w, h);
    // The corner value is read only when rounded ends up true; a tool matching no branch below
    // gets plain corners.
    double corner = 1.0;
    bool rounded = false;
    if (tool->IsFillRect()) {
        rounded = env->m_fillRounded;
        corner = env->m_roundnessA;
    } else if (tool->IsSelectRect()) {
        rounded = env->m_selectRoundCorners;
        corner = env->m_roundnessB;
    } else if (tool->IsBrushGroup() && env->m_brushMode == kBrushModeRect) {
        rounded = env->m_brushRounded;
        corner = env->m_roundnessC;
    }
    // Turned by 0.0 in view space, the box stays upright on the screen even when the canvas is
    // turned.
    CPolygon polygon;
    if (rounded)
        polygon.SetRoundRect(centre.x, centre.y, w, h, 0.0, corner);
    else
        polygon.SetRect(centre.x, centre.y, w, h, 0.0);
    DrawOutlineCopies(polygon.m_points);
}

void CToolPreview::DrawEllipseShape(bool superEllipse)
{
    BeginDrawing();
    const CMangaToolInput* input = m_owner->GetToolInput();
    if (!m_owner->IsShapeToolAllowed() || input->IsSelectionMove())
        return;
    const CToolState* tool = m_owner->GetDoc()->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    const TPointD& p = input->GetSnapPressDocPoint();
    const TPointD& q = input->GetSnapDocPoint();
    // Floor rounds down also left of and above the canvas: -0.5 becomes -1, where Truncated would
    // give 0.
    const TPointD a = ToView(TPointD(std::floor(p.x), std::floor(p.y)));
    const TPointD b = ToView(TPointD(std::floor(q.x), std::floor(q.y)));
    const bool brushMode = tool->IsBrushGroup() &&
                           (env->m_brushMode == kBrushModeEllipse || env->m_brushMode == kBrushModeSuperEllipse);
    TPointD centre;
    double w = 0.0;
    double h = 0.0;
    // IsSquare compares this with the brush's current mode, so any mode other than the two ellipse
    // ones fails the match and brings no Shift squaring. Fill and select tools ignore the value.
    const int32_t squareMode = env->m_brushMode == kBrushModeSuperEllipse ? kBrushModeSuperEllipse : kBrushModeEllipse;
    ShapeBox(a, b, IsSquare(squareMode), centre, w, h);
    CPolygon polygon;
    if (superEllipse) {
        // The first value is the fallback; a select tool replaces it, and a brush in one of the
        // two ellipse modes uses its own.
        double exponent = env->GetShapeExponentA();
        if (tool->IsSelectGroup())
            exponent = env->GetShapeExponentB();
        if (brushMode)
            exponent = env->GetShapeExponentC();
        polygon.SetSuperellipse(centre.x, centre.y, w, h, exponent, 0.0);
    } else {
        polygon.SetEllipse(centre.x, centre.y, w, h, 0.0);
    }
    DrawOutlineCopies(polygon.m_points);
}

void CToolPreview::DrawCurve()
{
    BeginDrawing();
    const std::vector<TPointD>& polyline = m_owner->GetPolyline();
    // Without a collected point there is no anchor to take and no curve to start.
    if (polyline.empty())
        return;
    const TPointD& anchor = polyline.front();
    const TPointD current = m_owner->GetToolInput()->GetDocPoint();
    const CSymmetryRuler ruler = GetSymmetry();
    std::lock_guard<std::recursive_mutex> lock(Segments().GetMutex());
    for (int32_t i = 0; i < ruler.GetCopyCount(); ++i) {
        std::vector<TPointD> points = MapCopyToView(ruler, i, polyline, anchor);
        // The pointer joins as the last point before smoothing, so the curve as a whole can change
        // shape while the pointer moves. Smoothing runs per copy, on view pixels.
        points.push_back(ToView(MapCopy(ruler, i, current, anchor)));
        std::vector<TPointD> samples;
        SmoothPolyline(points, samples);
        Segments().AddPolyline(samples);
    }
}

// Rounds toward zero on both axes: (12.7, -0.5) becomes (12, 0).
TPointD CToolPreview::Truncated(const TPointD& p)
{
    return TPointD(std::trunc(p.x), std::trunc(p.y));
}

} // namespace vask
