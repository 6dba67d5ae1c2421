/*
 * Turns a dragged box or a list of points into coverage in the selection mask. The rectangle and
 * the two ellipses go through SelectBoxShape, which normalises the box and hands it to a small
 * builder, while polygons and curves build their shape in SelectPolygon. Both routes fill a
 * TSelectShape and end in ApplyShape, which records the undo step, draws and refreshes the view.
 * The area in that struct drives undo and refresh, so it has to be set before ApplyShape is
 * called.
 */
#include "_manga/edit/select_shapes.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/curve_path.h"
#include "_manga/core/maths.h"
#include "_manga/core/polygon.h"
#include "_manga/core/spline.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/select_ops.h"
#include "_manga/image/blit_clip.h"
#include "_manga/image/blt.h"
#include "_manga/layer/select_mask.h"
#include "_manga/raster/polygon_raster.h"
#include "_manga/tool/manga_edit.h"

#include <cmath>

namespace vask {

namespace {

enum TShapeKind { SHAPE_RECT, SHAPE_ELLIPSE, SHAPE_SUPERELLIPSE, SHAPE_POLYGON };

// Rows follow TShapeKind and columns the mode (replace, add, subtract, intersect), so a new kind
// needs a row at the same position.
const char* const kCaptions[4][4] = {
    {"Select (Rect)", "Select (+Rect)", "Select (-Rect)", "Select (&Rect)"},
    {"Select (Ellipse)", "Select (+Ellipse)", "Select (-Ellipse)", "Select (&Ellipse)"},
    {"Select (Ellipse)", "Select (+SuperEllipse)", "Select (-SuperEllipse)", "Select (&SuperEllipse)"},
    {"Select (Polygon)", "Select (+Polygon)", "Select (-Polygon)", "Select (&Polygon)"},
};

// A mode outside 0 to 3 takes the first column: SHAPE_RECT with mode 2 gives "Select (-Rect)",
// with mode 7 "Select (Rect)".
const char* ShapeCaption(TShapeKind kind, int32_t mode)
{
    return kCaptions[kind][mode >= 0 && mode <= 3 ? mode : 0];
}

// Anti-aliased, or coverage cut at 128 when the tool's anti-alias is off.
TRasterParam MakeSelectRaster(const CMangaEdit* edit)
{
    TRasterParam param(true);
    param.m_threshold = !edit->GetEnv()->m_selectAA;
    return param;
}

// Without a view or a view transform the angle is 0, which sends the shape builders down their
// unrotated branch.
double GetViewAngle(const CMangaEdit* edit)
{
    const CMangaView* view = edit->GetView();
    return view != nullptr && view->GetViewTransform() != nullptr ? view->GetViewTransform()->GetAngle() : 0.0;
}

// A drawn shape: its polygon, or the plain rectangle filled without anti-aliasing.
struct TSelectShape {
    TShapeKind kind;
    std::vector<TPointD> polygon;
    // Set by SelectRect when the box is neither rotated nor rounded; the polygon then stays empty
    // and area is itself the block of pixels to fill.
    bool plainRect = false;
    TRect area; // S: the area the shape may touch
    TRasterParam param;
};

void DrawShape(CImageTile8& target, const TSelectShape& shape)
{
    if (shape.plainRect) {
        TBltContext<CImageTile8> ctx;
        ctx.m_op = PAINT_COPY;
        ctx.m_color = TPixel8{255};
        target.PaintRect(ctx, shape.area.x, shape.area.y, shape.area.w, shape.area.h);
    } else if (shape.polygon.size() >= 3) {
        // Fewer than three points enclose nothing, so such a shape draws no pixel and in replace
        // mode the mask stays cleared.
        FillPolygon(shape.param, target, shape.polygon, TPixel8{255}, 255);
    }
}

// Steps 6 to 9 of every shape: the undo step, the mask drawn or combined,
// the kind and the refresh. refreshReplaced: mode 0 refreshes S alone.
void ApplyShape(CMangaEdit* edit, CSelectMask* selection, const TSelectShape& shape, int32_t mode,
                bool refreshReplaced)
{
    CImageTile8& mask = selection->GetMask();
    // Taken before the mask changes: after Clear the extent of the old selection would be lost,
    // and undo and refresh still need it.
    const TRect before = mask.GetTileBounds();
    TRect united = shape.area;
    united.Include(before);
    const TRect whole(0, 0, mask.m_width, mask.m_height);
    // Replace clears the whole mask, so undo keeps all of it. Intersect can remove old coverage
    // lying outside the shape and needs both extents: old bounds (0, 0, 128, 128) with a shape at
    // (200, 200, 50, 50) give (0, 0, 250, 250). Add and subtract work under the shape alone.
    const TRect undo = mode == SELECT_REPLACE ? whole : mode == SELECT_INTERSECT ? united : shape.area;
    PushSelectUndo(edit, selection, undo.x, undo.y, undo.w, undo.h, ShapeCaption(shape.kind, mode));
    if (mode == SELECT_REPLACE) {
        mask.Clear();
        DrawShape(mask, shape);
    } else {
        // These modes need the shape by itself first, since the paint op combines it with the
        // mask. The equal size lets it be laid on at (0, 0).
        CImageTile8 drawn(mask.m_width, mask.m_height);
        DrawShape(drawn, shape);
        TBltContext<CImageTile8> ctx;
        ctx.m_op = SelectModeToPaintOp(mode);
        ctx.m_color = TPixel8{255};
        BltWhole<CImageTile8, CImageTile8>(ctx, mask, 0, 0, drawn);
    }
    MarkSelectionShaped(selection);
    // Kind 1 is kept for a plain rectangle that replaced the selection, and is set after
    // MarkSelectionShaped so that call cannot override it.
    if (mode == SELECT_REPLACE && shape.plainRect)
        selection->SetKind(1);
    if (mode == SELECT_REPLACE && refreshReplaced)
        RebuildSelectionRect(edit->GetView(), selection, shape.area);
    else
        UpdateSelectionRect(edit->GetView(), selection, mode == SELECT_ADD || mode == SELECT_SUBTRACT ? shape.area : united);
}

// A shape without area: the selection cleared when there is one.
void ClearForEmptyShape(CMangaEdit* edit, CSelectMask* selection)
{
    if (selection->GetMask().HasContent())
        SelectClear(edit);
}

bool IsFiniteBox(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The rectangle and the ellipses: the box normalised, the shape built by
// make (false: no area), then applied.
template <class TMake>
void SelectBoxShape(CMangaEdit* edit, TShapeKind kind, double x, double y, double w, double h, double sw, double sh,
                    int32_t mode, TMake make)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    if (selection == nullptr || !IsFiniteBox({x, y, w, h, sw, sh}))
        return;
    NormalizeRect(x, y, w, h);
    TSelectShape shape{kind, {}, false, TRect(), MakeSelectRaster(edit)};
    const double angle = GetViewAngle(edit);
    const double cx = x + w / 2;
    const double cy = y + h / 2;
    const double squares = (sw / 2) * (sw / 2) + (sh / 2) * (sh / 2);
    // With r the half diagonal of sw by sh, m is about 2.83 r + 10, wider than the diagonal 2 r,
    // so the square round the centre holds the shape at any angle. For 30 by 40, r = 25 and m =
    // 80.7: a side of 80 against a diagonal of 50.
    const double m = squares > 0 ? 2.828427124746190291 * std::sqrt(squares) + 10 : 10;
    if (angle != 0)
        shape.area = TRect(TruncToInt32(cx - m / 2), TruncToInt32(cy - m / 2), TruncToInt32(m), TruncToInt32(m));
    // The builder gets the normalised box. When it returns false the old selection is cleared
    // whatever the mode, and ApplyShape is not reached.
    if (!make(shape, angle, cx, cy, x, y, w, h, sw, sh, selection->GetMask())) {
        ClearForEmptyShape(edit, selection);
        return;
    }
    ApplyShape(edit, selection, shape, mode, true);
}

bool HasNoArea(double w, double h, double sw, double sh)
{
    return w * h == 0 && sw * sh == 0;
}

} // namespace

void SelectRect(CMangaEdit* edit, double x, double y, double w, double h, double sw, double sh, int32_t mode)
{
    const CBrushEnv* env = edit->GetEnv();
    const bool rounded = env->m_selectRoundCorners;
    const double roundness = env->m_roundnessB;
    SelectBoxShape(edit, SHAPE_RECT, x, y, w, h, sw, sh, mode,
                   [rounded, roundness](TSelectShape& shape, double angle, double cx, double cy, double x, double y,
                                        double w, double h, double sw, double sh, const CImageTile8& mask) {
                       CPolygon polygon;
                       if (angle != 0 || rounded) {
                           if (HasNoArea(w, h, sw, sh))
                               return false;
                           // A rotated rectangle keeps the square area already set by
                           // SelectBoxShape; the upright rounded one takes the truncated box.
                           if (angle == 0)
                               shape.area = TRect(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
                           if (rounded)
                               polygon.SetRoundRect(cx, cy, sw, sh, angle, roundness);
                           else
                               polygon.SetRect(cx, cy, sw, sh, angle);
                           shape.polygon = polygon.m_points;
                           return true;
                       }
                       // Truncation gives whole pixels: x = 10.7 and w = 20.9 select columns 10 to
                       // 29. A box that the clip to the mask rejects counts as having no area.
                       TRect rect(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
                       if (!ClipRectToSize(mask.m_width, mask.m_height, rect) || (sw * sh == 0 && rect.w * rect.h == 0))
                           return false;
                       shape.area = rect;
                       shape.plainRect = true;
                       return true;
                   });
}

void SelectEllipse(CMangaEdit* edit, double x, double y, double w, double h, double sw, double sh, int32_t mode)
{
    SelectBoxShape(edit, SHAPE_ELLIPSE, x, y, w, h, sw, sh, mode,
                   [](TSelectShape& shape, double angle, double cx, double cy, double x, double y, double w, double h,
                      double sw, double sh, const CImageTile8&) {
                       if (HasNoArea(w, h, sw, sh))
                           return false;
                       CPolygon polygon;
                       if (angle != 0) {
                           polygon.SetEllipse(cx, cy, sw, sh, angle);
                       } else {
                           // Two pixels of margin on each side leave room for the soft edge: x =
                           // 10 and w = 20 give columns 8 to 31.
                           shape.area = TRect(TruncToInt32(x - 2), TruncToInt32(y - 2), TruncToInt32(w + 4),
                                              TruncToInt32(h + 4));
                           polygon.SetEllipse(cx, cy, w, h, 0);
                       }
                       shape.polygon = polygon.m_points;
                       return true;
                   });
}

void SelectSuperEllipse(CMangaEdit* edit, double x, double y, double w, double h, double sw, double sh,
                        double exponent, int32_t mode)
{
    // Tested here because SelectBoxShape checks the box values alone; the exponent travels inside
    // the lambda.
    if (!std::isfinite(exponent))
        return;
    SelectBoxShape(edit, SHAPE_SUPERELLIPSE, x, y, w, h, sw, sh, mode,
                   [exponent](TSelectShape& shape, double angle, double cx, double cy, double x, double y, double w,
                              double h, double sw, double sh, const CImageTile8&) {
                       if (HasNoArea(w, h, sw, sh))
                           return false;
                       CPolygon polygon;
                       if (angle != 0) {
                           polygon.SetSuperellipse(cx, cy, sw, sh, exponent, angle);
                       } else {
                           shape.area = TRect(TruncToInt32(x - 2), TruncToInt32(y - 2), TruncToInt32(w + 4),
                                              TruncToInt32(h + 4));
                           polygon.SetSuperellipse(cx, cy, w, h, exponent, 0);
                       }
                       shape.polygon = polygon.m_points;
                       return true;
                   });
}

void SelectPolygon(CMangaEdit* edit, const std::vector<TPointD>& points, int32_t mode, bool allowRound)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    if (selection == nullptr)
        return;
    for (const TPointD& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
    TSelectShape shape{SHAPE_POLYGON, points, false, TRect(), MakeSelectRaster(edit)};
    // With non-zero winding, loops of a self-crossing outline that turn the same way stay filled
    // where they overlap.
    shape.param.SetNonZeroWinding();
    const CBrushEnv* env = edit->GetEnv();
    if (allowRound && env->m_selectRoundCorners) {
        CPath path;
        path.SetRoundPolygon(points, env->m_roundnessB);
        shape.polygon.clear();
        path.GetPoints(shape.polygon);
    }
    // Measured on the final outline, after any rounding, because that is what gets drawn.
    for (const TPointD& p : shape.polygon)
        shape.area.IncludePoint(TruncToInt32(p.x), TruncToInt32(p.y));
    // The margin makes up for the fractions cut off by truncation and for partly covered edge
    // pixels.
    shape.area.Inflate(1, 1);
    ApplyShape(edit, selection, shape, mode, false);
}

// The finite test in SelectPolygon sees the smoothed points, not the ones passed in. Corner
// rounding is switched off whatever the tool setting says.
void SelectCurve(CMangaEdit* edit, const std::vector<TPointD>& points, int32_t mode)
{
    std::vector<TPointD> curve;
    SmoothPolyline(points, curve);
    SelectPolygon(edit, curve, mode, false);
}

} // namespace vask
