// Stroke snapping: samples of a brush stroke pulled onto the lines of the
// document's snap ruler, the choice of the line from the stroke's direction
// and the redraw of the stroke once it is snapped.
#include "_manga/tool/manga_tools.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"

#include <cmath>

namespace vask {

namespace {

// Widens the area restored before a snapped redraw, so pixels just outside the dirty bounds are
// put back too.
const int32_t kRedrawMargin = 8;
const int32_t kRedrawCellSize = 128;
// Starting values for the nearest-object and nearest-guide searches, large enough that a real
// candidate replaces them.
const double kFarDistance = 999999.99;
const double kFarGuide = 999999.0;
const double kCurveHandleRadius = 100.0;
const int32_t kVectorObject3D = 12;

// S keeps its distance from V and moves onto the ray from V through P.
void ProjectOntoRay(double vx, double vy, double px, double py, double& x, double& y)
{
    // Only the direction comes from P, the distance from S itself. With V at (0, 0), P at (10, 0)
    // and S at (3, 4), the distance is 5 and S moves to (5, 0).
    const double a = std::atan2(py - vy, px - vx);
    const double h = std::hypot(x - vx, y - vy);
    x = vx + h * std::cos(a);
    y = vy + h * std::sin(a);
}

// S keeps its distance from P and lies on the line through P at angle a,
// on the side it came from.
void ProjectOntoLine(double a, double px, double py, double& x, double& y)
{
    double dx = px - x;
    double dy = py - y;
    const double h = std::hypot(dx, dy);
    // The angle may point away from S, so it is turned by half a circle when needed. With P at (0,
    // 0), angle 0 and S at (-3, 4), the angle becomes pi and S lands on (-5, 0); without the turn
    // it would land on (5, 0).
    OrientAngle(dx, dy, a);
    x = px + h * std::cos(a);
    y = py + h * std::sin(a);
}

// Air and watercolour brushes draw through the stroke buffer: their redraw
// only restores the pixels.
bool UsesStrokeBuffer(const CBrushInfo& brush)
{
    return brush.GetType() == kBrushAir || brush.GetType() == kBrushWatercolor;
}

} // namespace

// Turns the angle by pi when it points the same way as (dx, dy), so the result points against that
// vector or at right angles to it. The vector is scaled to length 1 in place; a zero vector stays
// as it is and leaves the angle alone.
void OrientAngle(double& dx, double& dy, double& angle)
{
    const double length = std::hypot(dx, dy);
    if (length != 0.0) {
        dx /= length;
        dy /= length;
    }
    if (dx * std::cos(angle) + dy * std::sin(angle) > 0.0)
        angle += kPi;
}

TPointD CMangaTools::GetSnapPressPoint() const
{
    return m_owner->GetToolInput()->GetPressDocPoint();
}

// ---- one point ----

void CMangaTools::SnapParallel(double x, double y, double& outX, double& outY)
{
    // The line runs through the press point at the ruler's angle, or at right angles to it if
    // SnapStrokeToLine found the stroke closer to that and the ruler allows it. Adding a full turn
    // only keeps the angle from going negative.
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    double a = ruler->m_parallelAngle;
    if (ruler->m_perpendicularAllowed != 0 && ruler->m_parallelPerpendicular == 1) {
        a -= kPi / 2.0;
        if (a < 0.0)
            a += 2.0 * kPi;
    }
    const TPointD p = GetSnapPressPoint();
    outX = x;
    outY = y;
    ProjectOntoLine(a, p.x, p.y, outX, outY);
}

void CMangaTools::SnapCrisscross(double x, double y, double& outX, double& outY)
{
    // One coordinate is frozen at the press point. Pressed at (10, 20) with axis 0, a sample at
    // (50, 26) becomes (50, 20); with axis 1 it becomes (10, 26).
    const TPointD p = GetSnapPressPoint();
    const bool horizontal = GetDoc()->GetSnapRuler()->m_followAxis == 0;
    outX = horizontal ? x : p.x;
    outY = horizontal ? p.y : y;
}

void CMangaTools::SnapGrid(double x, double y, double& outX, double& outY)
{
    const CMangaDoc* doc = GetDoc();
    // It is the press point that goes to the grid, not the sample, so the whole stroke stays on
    // one grid line. Without settings the press point is used as it is.
    const TPointD p = GetSnapPressPoint();
    double gx = p.x;
    double gy = p.y;
    const CMangaSettings* settings = GetSettings();
    if (settings != nullptr) {
        const double zoom = m_owner->GetView()->GetViewTransform()->GetZoom();
        SnapToGrid(settings->m_grid, zoom, doc->GetWidth(), doc->GetHeight(), doc->GetDpi(), p.x, p.y, gx, gy);
    }
    const bool horizontal = doc->GetSnapRuler()->m_followAxis == 0;
    outX = horizontal ? x : gx;
    outY = horizontal ? gy : y;
}

void CMangaTools::SnapGuide(double x, double y, double& outX, double& outY)
{
    // The position and axis were left on the ruler by ChooseGuide; this step only applies them.
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    const bool horizontal = ruler->m_followAxis == 0;
    outX = horizontal ? x : ruler->m_followPosition;
    outY = horizontal ? ruler->m_followPosition : y;
}

// Pulls the sample onto the line chosen by ChooseVanishingPart. Slot 3 of the pick is a vanishing
// point and is tried first, slot 4 is a parallel angle. Without a valid pick the sample keeps its
// position.
void CMangaTools::SnapPerspective(double x, double y, double& outX, double& outY)
{
    outX = x;
    outY = y;
    const CVectorObject* object = GetPicked3DObject();
    if (object == nullptr)
        return;
    const int32_t* pick = GetDoc()->GetSnapRuler()->m_target3D;
    const TPointD p = GetSnapPressPoint();
    const std::vector<TPointD>& points = object->m_camera.m_vanishingPoints;
    const std::vector<double>& angles = object->m_camera.m_parallelAngles;
    if (pick[3] >= 0 && pick[3] < static_cast<int32_t>(points.size())) {
        const TPointD& v = points[static_cast<size_t>(pick[3])];
        // Vanishing points are stored relative to the object, so its position is added before
        // projecting.
        ProjectOntoRay(object->GetX() + v.x, object->GetY() + v.y, p.x, p.y, outX, outY);
    } else if (pick[4] >= 0 && pick[4] < static_cast<int32_t>(angles.size())) {
        ProjectOntoLine(angles[static_cast<size_t>(pick[4])], p.x, p.y, outX, outY);
    }
}

const CVectorObject* CMangaTools::GetPicked3DObject() const
{
    const int32_t* pick = GetDoc()->GetSnapRuler()->m_target3D;
    // Slot 2 becomes 0 only when ChooseVanishingPart found a line; Pick3DObject sets it to -1
    // beforehand. Slots 0 and 1 are the layer and object index, and the object is looked up anew
    // on each call instead of being held by pointer.
    if (pick[2] != 0)
        return nullptr;
    CMangaLayer* layer = GetDoc()->GetLayer(pick[0]);
    if (layer == nullptr || !layer->IsVector())
        return nullptr;
    const CVectorObject* object = layer->GetVectorList().GetItem(pick[1]);
    return object != nullptr && object->GetKind() == kVectorObject3D ? object : nullptr;
}

// ---- every sample ----

int32_t CMangaTools::SnapAll(CPenStroke& stroke, TSnapPointFunc snap)
{
    const CMangaSettings* settings = GetSettings();
    const CMangaLayer* layer = GetCurrentLayer();
    std::vector<TPenSample>& samples = stroke.GetSamples();
    // Rulers work in document coordinates and samples are stored in the layer's, so each sample is
    // converted there and back. The same fields serve as input and output, which works because the
    // snap methods take their inputs by value.
    for (TPenSample& s : samples) {
        ToDocCoords(settings, layer, s);
        (this->*snap)(s.m_x, s.m_y, s.m_x, s.m_y);
        ToLayerCoords(settings, layer, s);
    }
    return static_cast<int32_t>(samples.size());
}

int32_t CMangaTools::SnapAllParallel(CPenStroke& stroke)
{
    return SnapAll(stroke, &CMangaTools::SnapParallel);
}

int32_t CMangaTools::SnapAllCrisscross(CPenStroke& stroke)
{
    return SnapAll(stroke, &CMangaTools::SnapCrisscross);
}

int32_t CMangaTools::SnapAllPerspective(CPenStroke& stroke)
{
    return SnapAll(stroke, &CMangaTools::SnapPerspective);
}

int32_t CMangaTools::SnapAllGrid(CPenStroke& stroke)
{
    return SnapAll(stroke, &CMangaTools::SnapGrid);
}

int32_t CMangaTools::SnapAllGuide(CPenStroke& stroke)
{
    return SnapAll(stroke, &CMangaTools::SnapGuide);
}

// Snaps one sample in layer coordinates, in place. The vanishing and radial kinds need just the
// press point and a fixed centre, so they act from the first sample. Kinds whose line depends on
// the stroke's direction wait until m_snapEngaged is set; before that their samples pass
// unchanged.
void CMangaTools::SnapSample(TPenSample& sample)
{
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    const CMangaSettings* settings = GetSettings();
    const CMangaLayer* layer = GetCurrentLayer();
    const bool engaged = m_snapEngaged != 0;
    const TPointD p = GetSnapPressPoint();
    ToDocCoords(settings, layer, sample);
    double& x = sample.m_x;
    double& y = sample.m_y;
    switch (ruler->m_kind) {
    case kSnapParallel:
        if (engaged)
            SnapParallel(x, y, x, y);
        break;
    case kSnapCrisscross:
        if (engaged)
            SnapCrisscross(x, y, x, y);
        break;
    case kSnapVanish: ProjectOntoRay(ruler->m_vanishX, ruler->m_vanishY, p.x, p.y, x, y); break;
    case kSnapRadial: ProjectOntoRay(ruler->m_centerX, ruler->m_centerY, p.x, p.y, x, y); break;
    case kSnap3D:
        if (engaged)
            SnapPerspective(x, y, x, y);
        break;
    case kSnapGrid:
        if (engaged)
            SnapGrid(x, y, x, y);
        break;
    case kSnapGuide:
        if (engaged)
            SnapGuide(x, y, x, y);
        break;
    case kSnapProjection:
        // The projection is a callable that may be unset; the sample then stays where it is.
        if (ruler->m_projection)
            ruler->m_projection(x, y);
        break;
    default: break;
    }
    ToLayerCoords(settings, layer, sample);
}

// ---- the line from the stroke's direction ----

void CMangaTools::Pick3DObject(const TPointD& last)
{
    CMangaDoc* doc = GetDoc();
    CSnapRuler* ruler = doc->GetSnapRuler();
    int32_t* pick = ruler->m_target3D;
    // Clears the previous stroke's pick, so if nothing is found GetPicked3DObject returns null and
    // samples are not snapped.
    for (int32_t k = 0; k < 5; ++k)
        pick[k] = -1;
    CMangaView* view = m_owner->GetView();
    double cx = 0.0;
    double cy = 0.0;
    // Objects are ranked by their distance from the middle of the view, not from the stroke.
    view->ViewToCanvas(view->GetWidth() / 2, view->GetHeight() / 2, cx, cy);
    double best = kFarDistance;
    const CVectorObject* picked = nullptr;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (!layer->IsVector() || !layer->IsVisible())
            continue;
        CVectorList& list = layer->GetVectorList();
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            const CVectorObject* object = list.GetItem(j);
            if (object == nullptr || object->GetKind() != kVectorObject3D || !object->IsVisible())
                continue;
            const TRect& r = object->m_rect;
            const double d = std::hypot(r.GetCenterX() - cx, r.GetCenterY() - cy);
            const bool inside = r.Contains(static_cast<int32_t>(std::floor(cx)), static_cast<int32_t>(std::floor(cy)));
            if (inside || d < best) {
                // An object containing the middle of the view gets -1, which no distance can beat.
                // A later object that also contains it still replaces it, so among those the last
                // one wins.
                best = inside ? -1.0 : d;
                pick[0] = i;
                pick[1] = j;
                picked = object;
            }
        }
    }
    if (picked != nullptr)
        ChooseVanishingPart(*picked, last);
}

// Scores each line by the absolute cosine of its angle to the stroke, and the best fit wins: 1 is
// parallel, 0 is at right angles. A stroke with direction (0, 0) scores 0 throughout, so slot 2
// stays -1 and nothing is snapped.
void CMangaTools::ChooseVanishingPart(const CVectorObject& object, const TPointD& last)
{
    int32_t* pick = GetDoc()->GetSnapRuler()->m_target3D;
    double best = 0.0;
    const std::vector<TPointD>& points = object.m_camera.m_vanishingPoints;
    for (size_t k = 0; k < points.size(); ++k) {
        double ux = last.x - (object.GetX() + points[k].x);
        double uy = last.y - (object.GetY() + points[k].y);
        const double length = std::hypot(ux, uy);
        if (length != 0.0) {
            ux /= length;
            uy /= length;
        }
        const double score = std::fabs(ux * m_directionX + uy * m_directionY);
        if (score > best) {
            best = score;
            pick[2] = 0;
            pick[3] = static_cast<int32_t>(k);
        }
    }
    const std::vector<double>& angles = object.m_camera.m_parallelAngles;
    for (size_t k = 0; k < angles.size(); ++k) {
        const double score = std::fabs(std::cos(angles[k]) * m_directionX + std::sin(angles[k]) * m_directionY);
        // Angles compete with the best vanishing point. For a stroke along (1, 0), a point seen
        // along (0.6, 0.8) scores 0.6 and a parallel angle of 0 scores 1, so the angle wins.
        if (score > best) {
            best = score;
            pick[2] = 0;
            pick[4] = static_cast<int32_t>(k);
            // SnapPerspective looks at slot 3 first, so a vanishing point found earlier must be
            // cleared or it would hide the chosen angle.
            pick[3] = -1;
        }
    }
}

void CMangaTools::ChooseGuide(const TPointD& last)
{
    CMangaDoc* doc = GetDoc();
    CSnapRuler* ruler = doc->GetSnapRuler();
    // Without a guide to follow, the line runs through the last sample along the axis
    // SnapStrokeToLine has just set, so that axis must be set before this call.
    ruler->m_followPosition = ruler->m_followAxis == 0 ? last.y : last.x;
    const CMangaSettings* settings = GetSettings();
    if (settings == nullptr || settings->m_snapToGuides == 0)
        return;
    double best = kFarGuide;
    for (const TGuide& guide : doc->GetGuides()) {
        const bool vertical = guide.m_direction == 0;
        const double d = std::fabs(vertical ? last.x - guide.m_position : last.y - guide.m_position);
        if (d < best) {
            // The nearest guide also decides the axis, even against the stroke's direction. With
            // the last sample at (100, 50), a vertical guide at 90 is 10 away and a horizontal one
            // at 45 is 5 away, so the position becomes 45 and the axis 0.
            best = d;
            ruler->m_followPosition = guide.m_position;
            ruler->m_followAxis = vertical ? 1 : 0;
        }
    }
}

// Takes the direction from the first to the last sample in document coordinates, lets the ruler
// kind choose its line and then moves the samples onto it. The stroke must not be empty, which
// RedrawStroke checks. Kinds without a case keep their samples.
void CMangaTools::SnapStrokeToLine(CPenStroke& stroke)
{
    const std::vector<TPenSample>& samples = stroke.GetSamples();
    TPenSample first = samples.front();
    TPenSample last = samples.back();
    ToDocCoords(GetSettings(), GetCurrentLayer(), first);
    ToDocCoords(GetSettings(), GetCurrentLayer(), last);
    double dx = last.m_x - first.m_x;
    double dy = last.m_y - first.m_y;
    const double length = std::hypot(dx, dy);
    if (length != 0.0) {
        dx /= length;
        dy /= length;
    }
    m_directionX = dx;
    m_directionY = dy;
    CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    switch (ruler->m_kind) {
    case kSnap3D:
        Pick3DObject(TPointD(last.m_x, last.m_y));
        SnapAllPerspective(stroke);
        break;
    case kSnapCrisscross:
    case kSnapGrid:
    case kSnapGuide:
        // The larger component decides, so a stroke of 30 by 10 is horizontal; equal components
        // give the vertical axis.
        ruler->m_followAxis = std::fabs(dx) > std::fabs(dy) ? 0 : 1;
        if (ruler->m_kind == kSnapCrisscross)
            SnapAllCrisscross(stroke);
        else if (ruler->m_kind == kSnapGrid)
            SnapAllGrid(stroke);
        else {
            ChooseGuide(TPointD(last.m_x, last.m_y));
            SnapAllGuide(stroke);
        }
        break;
    case kSnapParallel: {
        const double a = ruler->m_parallelAngle;
        // A cosine under 0.5 means the stroke is more than 60 degrees off the ruler. With the
        // ruler at 0, a stroke at 70 degrees gives 0.34 and takes the perpendicular, while one at
        // 45 degrees gives 0.71 and stays parallel.
        ruler->m_parallelPerpendicular = std::fabs(std::cos(a) * dx + std::sin(a) * dy) < 0.5 ? 1 : 0;
        SnapAllParallel(stroke);
        break;
    }
    default: break;
    }
}

// ---- the snapped redraw ----

void CMangaTools::RedrawStroke()
{
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    CPenStroke& stroke = m_owner->GetStroke();
    if (layer == nullptr || stroke.GetCount() == 0)
        return;
    CBrushEngine& engine = m_owner->GetBrushEngine();
    // Taken before ClearDirty below, since it tells which pixels the unsnapped stroke touched and
    // must be restored.
    TRect previous = engine.GetDirtyBounds();
    previous.Inflate(kRedrawMargin, kRedrawMargin);
    SnapStrokeToLine(stroke);
    // The processed samples are replaced by the snapped ones, so they agree with the stroke that
    // is redrawn.
    m_processed = stroke.GetSamples();
    const CBrushInfo* brush = stroke.GetBrush();
    const bool redraw = brush != nullptr && !UsesStrokeBuffer(*brush);
    doc->GetStrokeBuffer().Clear(false, false);
    engine.ClearDirty();
    if (IsSelectionPen())
        RedrawSelection(*doc, previous, redraw);
    else if (!layer->IsEditingMask())
        RedrawLayer(*doc, *layer, previous, redraw);
}

void CMangaTools::RedrawSelection(CMangaDoc& doc, const TRect& previous, bool redraw)
{
    CSelectMask* selection = doc.GetCurrentSelectMask();
    if (selection == nullptr)
        return;
    CBrushEngine& engine = m_owner->GetBrushEngine();
    // The unsnapped drawing is removed by copying the old pixels back from the selection copy,
    // which still holds the state before the stroke.
    selection->GetMask().CopyRect(*doc.GetSelectionCopy(), previous);
    TRect area;
    CDirtyRegion region(doc.GetWidth(), doc.GetHeight(), kRedrawCellSize);
    if (redraw) {
        engine.SetTarget8(&doc, &selection->GetMask(), doc.GetSelectionCopy(), nullptr, &doc.GetStrokeBuffer(),
                          m_owner->GetStroke().GetBrush());
        if (!engine.DrawStroke(m_owner->GetStroke(), m_color, area, region))
            area = TRect();
    }
    // The restored area is refreshed along with the new drawing, otherwise the unsnapped line
    // could stay visible in the view.
    area.Include(previous);
    // Marks the samples present so far as drawn, so later drawing goes on after them.
    m_drawnCount = m_owner->GetStroke().GetCount();
    RefreshAfterDraw(doc, *GetCurrentLayer(), area, region);
}

void CMangaTools::RedrawLayer(CMangaDoc& doc, CMangaLayer& layer, const TRect& previous, bool redraw)
{
    // Restoring comes before drawing; the other order would wipe out the snapped stroke where it
    // crosses the old one.
    doc.RestoreCurrentLayerRect(previous);
    TRect area;
    CDirtyRegion region(layer.GetWidth(), layer.GetHeight(), kRedrawCellSize);
    if (redraw && !DrawToTarget(doc, layer, 0, kDrawFinal, area, region))
        area = TRect();
    area.Include(previous);
    m_drawnCount = m_owner->GetStroke().GetCount();
    RefreshAfterDraw(doc, layer, area, region);
}

// Returns the index of the curve point nearest to the ruler's last position, or -1 if none is near
// enough or the handles are off. Distances are measured in view coordinates, so the reach stays
// the same on screen at any zoom.
int32_t CMangaTools::CurveHandleAt() const
{
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    if (ruler->m_handlesOff != 0 || !ruler->IsCurve() || ruler->m_curvePoints.empty())
        return -1;
    const CMangaView* view = m_owner->GetView();
    double vx = 0.0;
    double vy = 0.0;
    view->CanvasToView(ruler->m_lastX, ruler->m_lastY, vx, vy);
    int32_t nearest = -1;
    double best = 0.0;
    for (size_t i = 0; i < ruler->m_curvePoints.size(); ++i) {
        double px = 0.0;
        double py = 0.0;
        view->CanvasToView(ruler->m_curvePoints[i].x, ruler->m_curvePoints[i].y, px, py);
        const double d = std::hypot(px - vx, py - vy);
        // The first point is accepted whatever its distance, so best holds a real value at the
        // final test; the list was found not to be empty above. Of equally near points, the first
        // is kept.
        if (nearest < 0 || d < best) {
            best = d;
            nearest = static_cast<int32_t>(i);
        }
    }
    return best < ScaleUIF(kCurveHandleRadius) ? nearest : -1;
}

} // namespace vask
