// The tool input's releases of the shape, fill, gradation, frame-division
// and selection tools: the dragged geometry handed to its edit operation.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/polygon.h"
#include "_manga/core/polyline.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/add_shape.h"
#include "_manga/edit/brush_along_shape.h"
#include "_manga/edit/bucket_fill.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/frame_divide.h"
#include "_manga/edit/gradation.h"
#include "_manga/edit/object_pick.h"
#include "_manga/edit/select_auto.h"
#include "_manga/edit/select_ops.h"
#include "_manga/edit/select_shapes.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/raster/list_draw.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

// A shape was added or objects picked.
const uint32_t kShapeFlags = kToolFlagLayer | kToolFlagObjectRedraw;
const uint32_t kBucketFlags = kToolFlagLayer | kToolFlagObject | kToolFlagNaviRedraw;
const uint32_t kGradationFlags = kToolFlagLayer | kToolFlagNavi | kToolFlagObjectRedraw | kToolFlagChildRedraw;
const uint32_t kDivisionFlags = kToolFlagLayer | kToolFlagNaviRedraw | kToolFlagObjectRedraw;
// The view distance a bucket drag must cover before it fills.
const double kDragFillDistance = 10.0;
// Path-tool pick modes.
const int32_t kPickReplace = 0;
const int32_t kPickAdd = 1;
const int32_t kPickToggle = 2;

// Truncation goes toward zero: 12.7 becomes 12.5 and -3.2 becomes -2.5. CommitGradation uses floor
// instead, which differs for negative coordinates.
TPointD PixelCentre(const TPointD& p)
{
    return TPointD(std::trunc(p.x) + 0.5, std::trunc(p.y) + 0.5);
}

// Brushes whose closed outlines must overlap at the closure: the roller and
// unified brushes with a block drawn as a roller.
bool NeedsLoopOverlap(const CBrushInfo& brush)
{
    if (brush.GetType() == kBrushRoller)
        return true;
    if (!brush.IsUnified())
        return false;
    // One block that is both enabled and drawn as a roller is enough; a disabled roller block does
    // not count.
    for (const TUnifiedTip& block : brush.m_unified.m_blocks)
        if (block.IsEnabled() && block.IsDrawRoller())
            return true;
    return false;
}

// Half the dot brush's whole size: how far the dot pen's corners move in.
double DotInset(const CBrushEnv& env)
{
    // Without a stroke brush the inset is 0, so CommitBrushRect leaves the rounded corners where
    // they are.
    const CBrushInfo* brush = env.GetStrokeBrush();
    if (brush == nullptr)
        return 0.0;
    const double size = brush->GetType() == kBrushDot ? brush->m_params.m_dotSize : brush->GetSize();
    // The fraction is dropped before halving: a size of 5.8 counts as 5 and gives an inset of 2.5.
    return std::trunc(size) / 2.0;
}

// The fill tools' box and colour (the background colour for button 2).
struct TFillBox {
    // x, y, w and h are the box in the document; vw and vh are the drag's extents measured in the
    // view and divided by the zoom. GetShapeRect fills all six.
    double x, y, w, h, vw, vh;
    int32_t colour;
};

// The wait cursor's scope covers both the stroke and the repaint. The brush shape releases all end
// here, after building their outline.
void StrokeShape(CMangaEdit* edit, const std::vector<TPointD>& points, bool smooth)
{
    CWaitCursorScope wait;
    BrushAlongShape(edit, points, false, smooth);
    edit->GetView()->Update();
}

// False when the fill adds nothing: the layer takes no drawing or the box
// has no area. The colour is the press's.
bool GetFillBox(const CMangaToolInput& input, const CMangaEdit& edit, int32_t button, int32_t canEdit, TFillBox& box)
{
    const CBrushEnv& env = *edit.GetEnv();
    input.GetShapeRect(box.x, box.y, box.w, box.h, box.vw, box.vh, env.IsFillSquare(), env.IsFillFromCentre());
    const TStrokeOptions colours = edit.GetPressOptions();
    box.colour = static_cast<int32_t>(button == 2 ? colours.m_backColor : colours.GetPaintColor());
    // Either pair of extents with an area is enough. A straight vertical drag in an unturned view
    // has w and vw of 0, so both products are 0 and no shape is added. The box and colour are
    // filled in even when the result is false.
    return canEdit != 0 && (box.w * box.h != 0 || box.vw * box.vh != 0);
}

} // namespace

// Measures the snapped drag twice, in the document and in the view. The document box stands for a
// plain drag in an unturned view; a square, a turned view or a centred drag replaces it with one
// built from the view's extents. The box comes back unrotated, so a caller that draws an outline
// itself applies the view's angle, as CommitBrushRect does.
void CMangaToolInput::GetShapeRect(double& x, double& y, double& w, double& h, double& vw, double& vh, bool square,
                                   bool centred) const
{
    const TPointD& p0 = m_snapPressDocPoint;
    const TPointD& p1 = m_snapDocPoint;
    x = p0.x;
    y = p0.y;
    w = p1.x - p0.x;
    h = p1.y - p0.y;
    NormalizeRectD(x, y, w, h);
    const CMangaView* view = m_owner->GetView();
    const CViewTransform* transform = view->GetViewTransform();
    TPointD v0;
    TPointD v1;
    view->CanvasToView(p0.x, p0.y, v0.x, v0.y);
    view->CanvasToView(p1.x, p1.y, v1.x, v1.y);
    // These keep the sign of the drag, unlike vw and vh below, because the box's centre is found
    // by going half of them from the press point.
    double dvx = v1.x - v0.x;
    double dvy = v1.y - v0.y;
    if (square) {
        EqualizeMagnitude(w, h);
        EqualizeMagnitude(dvx, dvy);
    }
    const double zoom = transform->GetZoom();
    // Division by the zoom turns view pixels into document lengths: at zoom 2 a drag of 200 view
    // pixels gives 100.
    vw = std::fabs(dvx) / zoom;
    vh = std::fabs(dvy) / zoom;
    // In a turned view the rectangle seen on screen is not upright in the document, so the box is
    // rebuilt around the drag's centre. A centre of (50, 40) with vw 20 and vh 10 gives x 40 and y
    // 35. Squaring needs the same step, as it changes the extents after x and y were set.
    if (square || transform->GetAngle() != 0) {
        TPointD centre;
        view->ViewToCanvas(v0.x + dvx / 2, v0.y + dvy / 2, centre.x, centre.y);
        x = centre.x - vw / 2;
        y = centre.y - vh / 2;
        w = vw;
        h = vh;
    }
    // Comes last because it overrides the position found above: the press point becomes the centre
    // and the drag covers half of each side. A press at (100, 100) with vw 30 and vh 20 gives x
    // 70, y 80, w 60 and h 40.
    if (centred) {
        vw *= 2;
        vh *= 2;
        x = p0.x - vw / 2;
        y = p0.y - vh / 2;
        w = vw;
        h = vh;
    }
}

// Serves three kinds of tool on release: the rectangle selection, the two box fills and the path
// tool's pick rectangle. canEdit gates the fills, canUse gates the selection and the picks. The
// selection repaints by itself and returns 0; fills and object or layer picks return flags for the
// caller.
uint32_t CMangaToolInput::CommitRectShape(int32_t button, int32_t canEdit, bool canUse)
{
    const CToolState* state = m_owner->GetToolState();
    CMangaDoc* doc = m_owner->GetDoc();
    const bool boxTool = state->IsFillRect() || state->IsFillRectFrame() || state->IsSelectRect();
    if ((!boxTool && !state->IsPathTool()) || doc->GetSnapRuler()->m_movingCurve != 0)
        return 0;
    // Selections take button 1 alone. The fill tools are let through with other buttons because
    // GetFillBox gives button 2 the background colour.
    if (state->IsSelectGroup() && button != 1)
        return 0;
    CWaitCursorScope wait;
    if (!KeysAllowDrawing() || !m_owner->IsShapeToolAllowed())
        return 0;
    CMangaView* view = m_owner->GetView();
    const CBrushEnv* env = m_owner->GetEnv();
    if (boxTool) {
        double x, y, w, h, vw, vh;
        if (state->IsSelectGroup()) {
            GetShapeRect(x, y, w, h, vw, vh, env->IsSelectSquare(), env->IsSelectFromCentre());
            // A drag that moved the existing selection must not replace it with a new rectangle;
            // CommitSelectionMove applies that move. A press on the selection without movement
            // still selects, as both distances are 0.
            if (canUse && !(m_selectionMove && (GetMoveX() != 0 || GetMoveY() != 0))) {
                SelectRect(m_owner, x, y, w, h, vw, vh, m_owner->GetSelectionCombineMode());
                view->Update();
            } else {
                view->RefreshOverlays();
            }
            return 0;
        }
        TFillBox b;
        if (!GetFillBox(*this, *m_owner, button, canEdit, b))
            return 0;
        if (state->IsFillRect())
            AddRect(m_owner, b.x, b.y, b.w, b.h, b.vw, b.vh, b.colour, env->m_fillAlpha);
        else
            AddRectFrame(m_owner, b.x, b.y, b.w, b.h, b.vw, b.vh, b.colour, env->m_fillAlpha);
        view->Update();
        return kShapeFlags;
    }
    if (!canUse)
        return 0;
    // Ctrl is tested first, so with Ctrl and Shift both held the pick toggles.
    const int32_t mode = IsCtrlHeld() ? kPickToggle : IsShiftHeld() ? kPickAdd : kPickReplace;
    // Both ends are cut to whole pixels before subtracting, and the size keeps the drag's
    // direction: a press at 10.9 released at 4.2 gives x0 10 and w -6.
    const int32_t x0 = static_cast<int32_t>(m_pressDocPoint.x);
    const int32_t y0 = static_cast<int32_t>(m_pressDocPoint.y);
    const int32_t w = static_cast<int32_t>(m_docPoint.x) - x0;
    const int32_t h = static_cast<int32_t>(m_docPoint.y) - y0;
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    const TVectorEditState& vector = m_owner->GetVectorEditState();
    uint32_t flags = 0;
    // A release that ends an anchor drag, a transform drag or another vector edit must not also
    // pick objects with the same rectangle.
    if (state->IsPathObjectMode() && IsCurrentLayerVector(m_owner) && !vector.m_anchorDrag &&
        !vector.m_transformDrag && !vector.m_edited) {
        PickVectorObjects(m_owner, x0, y0, w, h, mode);
        view->Update();
        flags = kShapeFlags;
    } else if (state->IsPathLayerMode()) {
        flags = PickLayers(m_owner, x0, y0, w, h, mode);
        view->Update();
    }
    // Tested apart from the branches above, so a pen layer's strokes can be picked as well as
    // layers. A moved frame or a held frame handle rules it out. This pick leaves flags as it was.
    if (layer != nullptr && layer->IsPen() && !m_frameMove && m_frameHandle < 0) {
        // The size may be negative after a drag to the left or upward, so the rectangle is
        // normalised before the strokes are tested against it.
        TRect pick(x0, y0, w, h);
        NormalizeRect(pick.x, pick.y, pick.w, pick.h);
        layer->GetStrokes().SelectByRect(pick.x, pick.y, pick.w, pick.h, mode);
        view->Update();
    }
    return flags;
}

// Follows CommitRectShape for the ellipse tools: the same checks on ruler, button and keys, then a
// fill gated by canEdit or a selection gated by canUse. The superellipse takes its exponent from a
// separate setting for each use: A for fills, B for selections and C for the brush.
uint32_t CMangaToolInput::CommitEllipseShape(int32_t button, int32_t canEdit, bool canUse)
{
    const CToolState* state = m_owner->GetToolState();
    const bool isFill = state->IsFillEllipse() || state->IsFillSuperEllipse();
    const bool isSelect = state->IsSelectEllipse() || state->IsSelectSuperEllipse();
    if ((!isFill && !isSelect) || m_owner->GetDoc()->GetSnapRuler()->m_movingCurve != 0)
        return 0;
    if (isSelect && button != 1)
        return 0;
    CWaitCursorScope wait;
    if (!KeysAllowDrawing() || !m_owner->IsShapeToolAllowed())
        return 0;
    CMangaView* view = m_owner->GetView();
    const CBrushEnv* env = m_owner->GetEnv();
    if (isFill) {
        TFillBox b;
        if (!GetFillBox(*this, *m_owner, button, canEdit, b))
            return 0;
        if (state->IsFillEllipse())
            AddEllipse(m_owner, b.x, b.y, b.w, b.h, b.vw, b.vh, b.colour, env->m_fillAlpha);
        else
            AddSuperEllipse(m_owner, b.x, b.y, b.w, b.h, b.vw, b.vh, b.colour, env->m_fillAlpha,
                            env->GetShapeExponentA());
        view->Update();
        return kShapeFlags;
    }
    double x, y, w, h, vw, vh;
    GetShapeRect(x, y, w, h, vw, vh, env->IsSelectSquare(), env->IsSelectFromCentre());
    // Compares the unsnapped points exactly, so the smallest movement counts. A press on the
    // selection that never moved goes on to select, and one that moved leaves the selection to
    // CommitSelectionMove.
    const bool moved = m_docPoint.x != m_pressDocPoint.x || m_docPoint.y != m_pressDocPoint.y;
    if (!canUse || (moved && m_selectionMove)) {
        view->RefreshOverlays();
        return 0;
    }
    const int32_t mode = m_owner->GetSelectionCombineMode();
    if (state->IsSelectEllipse())
        SelectEllipse(m_owner, x, y, w, h, vw, vh, mode);
    else
        SelectSuperEllipse(m_owner, x, y, w, h, vw, vh, env->GetShapeExponentB(), mode);
    view->Update();
    return 0;
}

// ---- brush shapes ----

uint32_t CMangaToolInput::CommitBrushLine()
{
    const CBrushEnv* env = m_owner->GetEnv();
    if (!m_owner->GetToolState()->IsBrushGroup() || env->m_brushMode != kShapeLine)
        return 0;
    // The ends come from the unsnapped drag points, unlike the boxes of GetShapeRect, and are put
    // on pixel centres before Shift snaps the direction.
    const TPointD start = PixelCentre(m_pressDocPoint);
    TPointD end = PixelCentre(m_docPoint);
    if (IsShiftHeld())
        m_owner->GetView()->SnapScreen45(start.x, start.y, end.x, end.y);
    StrokeShape(m_owner, {start, end}, true);
    return 0;
}

// Strokes the outline of the dragged box, either rounded or with plain corners. The view's angle
// is applied on both paths, so the shape appears upright on screen however the view is turned.
uint32_t CMangaToolInput::CommitBrushRect()
{
    const CBrushEnv* env = m_owner->GetEnv();
    if (!m_owner->GetToolState()->IsBrushGroup() || env->m_brushMode != kShapeRect)
        return 0;
    double x, y, w, h, vw, vh;
    GetShapeRect(x, y, w, h, vw, vh, IsShiftHeld() || env->m_brushShiftFlag, env->m_brushFromCentre);
    const double angle = m_owner->GetView()->GetViewTransform()->GetAngle();
    std::vector<TPointD> outline;
    if (env->m_brushRounded) {
        CPolygon polygon;
        // The size is one less than the box around the same centre: x 0 and w 11 pass a width of
        // 10 around 5.5, from pixel centre 0.5 to 10.5. SetRoundRect takes the angle itself, so
        // this outline must not go through RotatePoints as well.
        polygon.SetRoundRect(x + w / 2, y + h / 2, w - 1, h - 1, angle, env->m_roundnessC);
        outline = polygon.m_points;
        ClosePolyline(outline);
    } else {
        double x0 = x;
        double y0 = y;
        double x1 = x + w;
        double y1 = y + h;
        // The dot pen's corners go to whole pixels and then move in by half a dot, so the dots
        // stay within the box. With x 10.4, w 20 and a dot of size 4, the sides fall at 12 and 28.
        if (m_owner->GetToolState()->IsDot()) {
            const double inset = DotInset(*env);
            x0 = std::round(std::fmin(x, x + w)) + inset;
            y0 = std::round(std::fmin(y, y + h)) + inset;
            x1 = std::round(std::fmax(x, x + w)) - inset;
            y1 = std::round(std::fmax(y, y + h)) - inset;
        }
        // The first corner is repeated at the end so that the stroke draws the fourth side too.
        outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        // Turned after the inset, which needs upright sides, and around the centre of the box as
        // dragged.
        if (angle != 0)
            RotatePoints(outline, x + w / 2, y + h / 2, angle);
    }
    StrokeShape(m_owner, outline, false);
    return 0;
}

// Builds the ellipse or superellipse with the view's angle already applied, closes it and strokes
// it unsmoothed. Shift or the brush's own flag makes it as wide as it is high.
uint32_t CMangaToolInput::CommitBrushEllipse()
{
    const CBrushEnv* env = m_owner->GetEnv();
    const int32_t shape = env->m_brushMode;
    if (!m_owner->GetToolState()->IsBrushGroup() || (shape != kShapeEllipse && shape != kShapeSuperEllipse))
        return 0;
    double x, y, w, h, vw, vh;
    GetShapeRect(x, y, w, h, vw, vh, IsShiftHeld() || env->m_brushShiftFlag, env->m_brushFromCentre);
    const double angle = m_owner->GetView()->GetViewTransform()->GetAngle();
    CPolygon polygon;
    if (shape == kShapeEllipse)
        polygon.SetEllipse(x + w / 2, y + h / 2, w - 1, h - 1, angle);
    else
        polygon.SetSuperellipse(x + w / 2, y + h / 2, w, h, env->GetShapeExponentC(), angle);
    std::vector<TPointD> outline = polygon.m_points;
    ClosePolyline(outline);
    const CBrushInfo* brush = env->GetStrokeBrush();
    // For these brushes the path runs on past the closure over the second and third points again,
    // so the end of the stroke covers its start. The size test guards the reads of outline[1] and
    // outline[2].
    if (brush != nullptr && NeedsLoopOverlap(*brush) && outline.size() >= 3) {
        const TPointD second = outline[1];
        const TPointD third = outline[2];
        outline.push_back(second);
        outline.push_back(third);
    }
    StrokeShape(m_owner, outline, false);
    return 0;
}

// ---- bucket ----

uint32_t CMangaToolInput::BucketGesture(int32_t button, int32_t phase)
{
    // Phase 0 is the press, 1 a move and any other value the release. The press prepares the mask
    // and the reference colour, moves fill under the pointer when drag fill is on, and the release
    // fills at the press point unless a drag already did.
    if (!m_owner->GetToolState()->IsBucket() || !KeysAllowDrawing() || button != 1 || m_spaceAtPress)
        return 0;
    CMangaDoc* doc = m_owner->GetDoc();
    const CBrushEnv* env = m_owner->GetEnv();
    const uint32_t colour = m_owner->GetPressOptions().GetPaintColor();
    const int32_t px = static_cast<int32_t>(m_pressDocPoint.x);
    const int32_t py = static_cast<int32_t>(m_pressDocPoint.y);
    if (phase == 0) {
        // Later phases index the mask with document coordinates, so it must match the document's
        // size. It is cleared at each press whether or not it was resized.
        if (m_dragFillMask.m_width != doc->GetWidth() || m_dragFillMask.m_height != doc->GetHeight())
            m_dragFillMask.Resize(doc->GetWidth(), doc->GetHeight());
        m_dragFillMask.Clear();
        const bool inside = px >= 0 && py >= 0 && px < doc->GetWidth() && py < doc->GetHeight();
        // The composite colour under the press decides which areas a drag may fill. The bounds
        // test keeps a press outside the document from reading a pixel.
        m_pressColour = inside ? doc->GetCompositePixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py)) : 0;
        return 0;
    }
    if (phase == 1) {
        if (!env->m_bucketDragFill)
            return 0;
        int32_t x = static_cast<int32_t>(m_docPoint.x);
        int32_t y = static_cast<int32_t>(m_docPoint.y);
        // Nothing is filled until the pointer is 10 view pixels from the press, so a shaky click
        // stays a click. The first fill is then made at the press point, not at the pointer: a
        // move from (100, 100) to (106, 108) covers exactly 10 and starts there.
        if (!m_dragFillStarted) {
            if (std::hypot(m_viewX - m_pressViewPoint.x, m_viewY - m_pressViewPoint.y) < kDragFillDistance)
                return 0;
            m_dragFillStarted = true;
            x = px;
            y = py;
        }
        // The bounds come first because both pixel reads need a position inside the document. A
        // pixel marked in the mask is passed over, and so is one whose composite colour differs
        // from the one pressed.
        if (x < 0 || y < 0 || x >= doc->GetWidth() || y >= doc->GetHeight() ||
            m_dragFillMask.GetPixel(x, y).m_v != 0 ||
            doc->GetCompositePixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != m_pressColour)
            return 0;
        BucketFill(m_owner, x, y, colour, m_dragFillMask);
        m_owner->GetView()->Update();
        return kBucketFlags;
    }
    uint32_t flags = 0;
    // A plain click, or a drag too short to start, fills once at the press point. A drag that did
    // start has made its fills during the moves.
    if (!env->m_bucketDragFill || !m_dragFillStarted) {
        BucketFill(m_owner, px, py, colour, m_dragFillMask);
        m_owner->GetView()->Update();
        flags = kBucketFlags;
    }
    // The press does not reset this flag, so the release has to. Left true, it would make the next
    // click in drag fill mode skip its fill.
    m_dragFillStarted = false;
    m_dragFillMask.Clear();
    doc->ClearCompositeCache();
    return flags;
}

// With several contacts down no phase is passed on, so a gesture of more than one finger fills
// nothing.
uint32_t CMangaToolInput::BucketGestureIfSingleContact(int32_t button, int32_t phase)
{
    return IsMultiContact() ? 0 : BucketGesture(button, phase);
}

// ---- selections ----

uint32_t CMangaToolInput::CommitAutoSelect(int32_t button)
{
    // Needs m_selectionMove as the press left it, so it has to run before CommitSelectionMove,
    // which clears the flag. The rectangle and ellipse selections depend on the same order.
    if (!m_owner->GetToolState()->IsWand() || button != 1 || !KeysAllowDrawing() || m_selectionMove ||
        m_spaceAtPress)
        return 0;
    const CBrushEnv* env = m_owner->GetEnv();
    SelectAuto(m_owner, static_cast<int32_t>(m_pressDocPoint.x), static_cast<int32_t>(m_pressDocPoint.y),
               static_cast<TSelectMode>(m_owner->GetSelectionCombineMode()), env->m_wandExtend, nullptr);
    m_owner->GetView()->Update();
    return 0;
}

uint32_t CMangaToolInput::CommitSelectionMove()
{
    if (m_selectionMove && m_owner->GetToolState()->IsSelectGroup()) {
        // Halves round up, toward positive infinity: 2.5 gives 3 and -2.5 gives -2. When both
        // distances round to 0 no move is made.
        const int32_t dx = static_cast<int32_t>(std::floor(m_owner->GetSelectionMoveDx() + 0.5));
        const int32_t dy = static_cast<int32_t>(std::floor(m_owner->GetSelectionMoveDy() + 0.5));
        if (dx != 0 || dy != 0) {
            SelectMove(m_owner, dx, dy);
            m_owner->GetView()->Update();
        }
    }
    // Cleared for whatever tool is active and even when nothing moved, so the next press starts
    // without a pending move.
    m_selectionMove = false;
    return 0;
}

// ---- gradation and frame division ----

uint32_t CMangaToolInput::CommitGradation()
{
    if (!m_owner->GetToolState()->IsGradTool())
        return 0;
    if (IsMouseDown() && KeysAllowDrawing() && !m_spaceAtPress) {
        // The mouse state is taken down before the gradation is drawn, so a repeated call for the
        // same press does not draw it again.
        SetMouseDown(false);
        // Floor puts the point on its pixel's centre for negative coordinates too: -0.3 becomes
        // -0.5.
        const TPointD start(std::floor(m_snapPressDocPoint.x) + 0.5, std::floor(m_snapPressDocPoint.y) + 0.5);
        TPointD end(std::floor(m_snapDocPoint.x) + 0.5, std::floor(m_snapDocPoint.y) + 0.5);
        if (m_owner->GetDoc()->IsShiftDown())
            m_owner->GetView()->SnapScreen45(start.x, start.y, end.x, end.y);
        if (m_owner->GetEnv()->m_gradOption1 == 3)
            Gradation2(m_owner, start.x, start.y, end.x, end.y, nullptr);
        else
            Gradation(m_owner, start.x, start.y, end.x, end.y, nullptr);
        m_owner->GetView()->Update();
    }
    // Returned for a gradation tool even when the conditions above kept it from drawing.
    return kGradationFlags;
}

uint32_t CMangaToolInput::CommitFrameDivision()
{
    if (!m_owner->GetToolState()->IsDivTool() || m_owner->GetDoc()->GetSnapRuler()->m_movingCurve != 0)
        return 0;
    CWaitCursorScope wait;
    const TPointD start(std::trunc(m_pressDocPoint.x), std::trunc(m_pressDocPoint.y));
    TPointD end(std::trunc(m_docPoint.x), std::trunc(m_docPoint.y));
    // Shift works the other way round here than for the brush line: the cut snaps to 45 degree
    // steps on screen unless Shift is held.
    if (!IsShiftHeld())
        m_owner->GetView()->SnapScreen45(start.x, start.y, end.x, end.y);
    // The start was truncated above, so its casts lose nothing. The end may have a fraction after
    // snapping and is rounded to the nearest pixel: 40.7 becomes 41.
    DivideFramesByLine(m_owner, static_cast<int32_t>(start.x), static_cast<int32_t>(start.y),
                       static_cast<int32_t>(std::lround(end.x)), static_cast<int32_t>(std::lround(end.y)),
                       IsCtrlHeld());
    m_owner->GetView()->Update();
    return kDivisionFlags;
}

} // namespace vask
