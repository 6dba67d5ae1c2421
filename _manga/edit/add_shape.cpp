/*
 * Adds shapes to the current layer in one of two forms. Each entry function first gets its layer
 * from BoxShapeLayer or PointShapeLayer, which commit a pending liquify and turn down a busy
 * editor or a locked or hidden layer. On a raster layer or a mask being edited the shape is drawn,
 * once per symmetry copy, into an 8-bit coverage image through which FillShape paints the colour.
 * On a vector layer InsertShapeObject adds an object with its undo step, and the caller then sets
 * the geometry and refreshes the layer.
 */
#include "_manga/edit/add_shape.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/curve_path.h"
#include "_manga/core/maths.h"
#include "_manga/core/polygon.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/shape_fill.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/raster/list_draw.h"
#include "_manga/raster/polygon_raster.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "text/core_text.h"

#include <cmath>
#include <string>

namespace vask {

namespace {

// The shape names of the text table.
enum : int32_t {
    // These are ids passed to GetMessageText, so their values are tied to that table.
    kNameRect = 6,
    kNameEllipse = 7,
    kNamePolygon = 8,
    kNameLine = 9,
    kNameFrame = 10,
    kNameRectFrame = 11,
};

double ViewAngle(const CMangaEdit* edit)
{
    return edit->GetView()->GetViewTransform()->GetAngle();
}

// The pending liquify committed; whether the current layer takes shapes.
bool BeginShape(CMangaEdit* edit)
{
    // Runs before the tests, so the liquify is committed even when the shape is then refused.
    CommitLiquify(edit);
    return !edit->IsBusy() && IsShapeTargetLayer(edit);
}

// The current layer unless it is locked or hidden.
CMangaLayer* OpenCurrentLayer(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    // The layer is used without a null test, so this may be called only when there is a current
    // layer; both callers run BeginShape first.
    return layer->IsLockedOrHidden() ? nullptr : layer;
}

// The frame of the box shapes: the layer to draw on, or null; the box
// with a non-negative size.
CMangaLayer* BoxShapeLayer(CMangaEdit* edit, double& x, double& y, double& w, double& h)
{
    if (!BeginShape(edit))
        return nullptr;
    // The parameters are references, so the caller goes on with the normalized box: a drag to the
    // left from x 100 with w -30 becomes x 70 and w 30.
    NormalizeRectD(x, y, w, h);
    return OpenCurrentLayer(edit);
}

// Editing a mask makes any layer a pixel target. The entry functions test this before
// IsVectorTarget, so a shape drawn while a mask is edited goes into the mask.
bool IsPixelTarget(const CMangaLayer* layer)
{
    return layer->IsRaster() || layer->IsEditingMask();
}

// Anti-aliased, or with the coverage cut at 128 when aa is off.
TRasterParam ShapeRaster(bool aa, bool nonZero)
{
    TRasterParam param(true);
    param.m_threshold = !aa;
    // Without this call the winding rule stays even-odd, which FillBand depends on.
    if (nonZero)
        param.SetNonZeroWinding();
    return param;
}

// Draws every copy of the symmetry ruler into a coverage image of the
// document's size and paints the colour through it.
template <class TDraw>
void FillCopies(CMangaEdit* edit, CMangaLayer* layer, const CSymmetryRuler& symmetry, int32_t colour, TDraw draw)
{
    CMangaDoc* doc = edit->GetDoc();
    // All copies share one coverage image and the colour is painted once at the end, so the colour
    // is not laid down twice where copies overlap.
    CImageTile8 coverage(doc->GetWidth(), doc->GetHeight());
    for (int32_t copy = 0; copy < symmetry.GetCopyCount(); ++copy)
        draw(coverage, copy);
    FillShape(edit, layer, coverage, colour);
}

// One copy of an outline, mapped with its first point as the anchor.
void FillMappedOutline(CMangaEdit* edit, CImageTile8& coverage, const TRasterParam& param, const CSymmetryRuler& symmetry,
                       int32_t copy, std::vector<TPointD> outline, int32_t opacity)
{
    // front() below needs at least one point.
    if (outline.empty())
        return;
    const CMangaDoc* doc = edit->GetDoc();
    symmetry.MapPoints(outline, copy, doc->GetWidth(), doc->GetHeight(), outline.front());
    // The opacity is written as the coverage value, so 128 gives roughly half strength inside the
    // shape. It must lie in 0 .. 255, as the cast would turn 256 into 0.
    FillPolygon(param, coverage, outline, TPixel8{static_cast<uint8_t>(opacity)}, 255);
}

// The band of the line width inside the closed outline, in every copy.
void FillBand(CMangaEdit* edit, CMangaLayer* layer, const std::vector<TPointD>& outline, int32_t colour,
              int32_t opacity)
{
    const CBrushEnv* env = edit->GetEnv();
    // The two offset outlines are filled together under the even-odd rule: a point inside both is
    // crossed twice and stays empty, so only the band between them is covered.
    TPolygonList band(2);
    GetOffsetOutlines(band[0], band[1], outline, env->m_shapeWidth, true);
    const TRasterParam param = ShapeRaster(env->m_fillAA, false);
    const CSymmetryRuler& symmetry = edit->GetPressShapeSymmetry();
    FillCopies(edit, layer, symmetry, colour, [&](CImageTile8& coverage, int32_t copy) {
        if (outline.empty())
            return;
        // A fresh list for every copy, since MapPaths changes its paths in place.
        TPolygonList mapped = band;
        const CMangaDoc* doc = edit->GetDoc();
        // The anchor is the first point of the original outline, not of the offset ones, so a
        // frame is mirrored about the same anchor as a filled shape with that outline.
        symmetry.MapPaths(mapped, copy, doc->GetWidth(), doc->GetHeight(), outline.front());
        FillPolygon(param, coverage, mapped, TPixel8{static_cast<uint8_t>(opacity)}, 255);
    });
}

// One outline, filled in every copy of the symmetry ruler.
void FillOutline(CMangaEdit* edit, CMangaLayer* layer, const CSymmetryRuler& symmetry, const std::vector<TPointD>& outline,
                 const TRasterParam& param, int32_t colour, int32_t opacity)
{
    FillCopies(edit, layer, symmetry, colour, [&](CImageTile8& coverage, int32_t copy) {
        FillMappedOutline(edit, coverage, param, symmetry, copy, outline, opacity);
    });
}

WString ObjectName(CVectorList& list, int32_t textId)
{
    // The digits are plain ASCII, so they can be widened one by one. Number 3 gives "3 " followed
    // by the shape's name.
    const std::string digits = std::to_string(list.NextObjectNumber());
    return WString(digits.begin(), digits.end()) + u" " + GetMessageText(textId);
}

// Steps of the vector form: a new object at the list's insert index
// recorded as the caption's undo step, with its name, colour, opacity and
// anti-aliasing; null when the list is full.
CVectorObject* InsertShapeObject(CMangaEdit* edit, CMangaLayer* layer, const char* caption, int32_t textId,
                                 int32_t colour, int32_t opacity, bool aa)
{
    CMangaDoc* doc = edit->GetDoc();
    CVectorList& list = layer->GetVectorList();
    // Read before the insertion and used for both calls, so that the undo step names the very
    // place where the object went in.
    const int32_t at = list.GetInsertIndex();
    CVectorObject* object = doc->InsertVectorObject(layer, at);
    // Tested before the undo step is pushed, so a full list leaves no step behind for an object
    // that was never added.
    if (object == nullptr)
        return nullptr;
    edit->GetUndo()->PushVectorAdd(doc->GetCurrentIndex(), at, caption);
    object->m_prop.m_name = ObjectName(list, textId);
    object->m_prop.m_color = static_cast<uint32_t>(colour);
    object->m_prop.m_alpha = static_cast<uint8_t>(opacity);
    object->m_prop.m_aa = aa;
    return object;
}

// The box of a vector object's refresh, grown to whole pixels.
TRect BoxRect(double x, double y, double w, double h)
{
    const int32_t left = static_cast<int32_t>(std::floor(x));
    const int32_t top = static_cast<int32_t>(std::floor(y));
    // Rounded outwards with one pixel to spare: x 10.3 and w 5.2 give left 10 and a right edge of
    // 16, so the width is 7 and columns 10 .. 16 are refreshed.
    return TRect(left, top, static_cast<int32_t>(std::ceil(x + w)) - left + 1,
                 static_cast<int32_t>(std::ceil(y + h)) - top + 1);
}

bool IsVectorTarget(const CMangaLayer* layer)
{
    return layer->IsEditingVectorLayer();
}

// The four corners of the box, or of the view-aligned box turned by the
// view's angle about its centre.
std::vector<TPointD> BoxCorners(double x, double y, double w, double h, double vw, double vh, double angle)
{
    // With an unturned view the box itself is used, and vw and vh are not read.
    if (angle == 0)
        return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // Built around the origin with the view-aligned size, then moved to the box's centre and
    // turned about it. The size has to be vw x vh, because w and h measure the box along the
    // document's axes.
    std::vector<TPointD> corners = {{-vw / 2, -vh / 2}, {vw / 2, -vh / 2}, {vw / 2, vh / 2}, {-vw / 2, vh / 2}};
    const double cx = x + w / 2;
    const double cy = y + h / 2;
    for (TPointD& p : corners) {
        p.x += cx;
        p.y += cy;
    }
    RotatePoints(corners, cx, cy, angle);
    return corners;
}

// A polygon or frame drops a last point equal to its first.
void DropClosingPoint(std::vector<TPointD>& points)
{
    // The comparison is exact, so a last point that is merely close to the first is kept. A single
    // point is never dropped.
    if (points.size() >= 2 && points.front().x == points.back().x && points.front().y == points.back().y)
        points.pop_back();
}

// The point-based frame: null (and the list emptied) for too few points or
// a layer that cannot take the shape now.
CMangaLayer* PointShapeLayer(CMangaEdit* edit, std::vector<TPointD>& points, size_t least, bool dropClosing)
{
    // A refused layer leaves the points with the caller; only a list that is too short is emptied
    // here.
    if (!BeginShape(edit))
        return nullptr;
    if (points.size() < least) {
        points.clear();
        return nullptr;
    }
    if (dropClosing)
        DropClosingPoint(points);
    return OpenCurrentLayer(edit);
}

} // namespace

void AddRect(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
             int32_t opacity)
{
    CMangaLayer* layer = BoxShapeLayer(edit, x, y, w, h);
    if (layer == nullptr)
        return;
    const CBrushEnv* env = edit->GetEnv();
    const double angle = ViewAngle(edit);
    const CSymmetryRuler& symmetry = edit->GetPressShapeSymmetry();
    if (IsPixelTarget(layer)) {
        // An upright, unrounded box with a single copy skips the polygon raster and is painted in
        // whole pixels, whatever the anti-aliasing setting. Truncation turns x 10.7 and w 5.9 into
        // 10 and 5, which covers columns 10 .. 14.
        if (symmetry.GetCopyCount() == 1 && angle == 0 && !env->m_fillRounded) {
            FillCopies(edit, layer, symmetry, colour, [&](CImageTile8& coverage, int32_t) {
                TBltContext<CImageTile8> ctx;
                ctx.m_op = PAINT_COPY;
                ctx.m_color = TPixel8{static_cast<uint8_t>(opacity)};
                coverage.PaintRect(ctx, TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
            });
            return;
        }
        CPolygon polygon;
        if (env->m_fillRounded)
            polygon.SetRoundRect(x + w / 2, y + h / 2, vw, vh, angle, env->m_roundnessA);
        else
            polygon.SetRect(x + w / 2, y + h / 2, vw, vh, angle);
        FillOutline(edit, layer, symmetry, polygon.m_points, ShapeRaster(env->m_fillAA, false), colour, opacity);
    } else if (IsVectorTarget(layer) && w * h != 0) {
        CVectorObject* object = InsertShapeObject(edit, layer, "Add (Rect)", kNameRect, colour, opacity, env->m_fillAA);
        if (object == nullptr)
            return;
        object->SetRect(x, y, w, h);
        // The rounding is kept as properties of the object, next to the plain box, so the box
        // itself stays unrounded.
        object->m_prop.m_round = env->m_fillRounded;
        object->m_prop.m_roundRate = env->m_roundnessA;
        UpdateVectorLayerRect(edit, layer, object, BoxRect(x, y, w, h));
    }
}

void AddEllipse(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
                int32_t opacity)
{
    CMangaLayer* layer = BoxShapeLayer(edit, x, y, w, h);
    if (layer == nullptr)
        return;
    const CBrushEnv* env = edit->GetEnv();
    const double angle = ViewAngle(edit);
    if (IsPixelTarget(layer)) {
        CPolygon polygon;
        // vw and vh are the box's size along the view's axes and matter only when the view is
        // turned; otherwise w and h describe the same box.
        if (angle != 0)
            polygon.SetEllipse(x + w / 2, y + h / 2, vw, vh, angle);
        else
            polygon.SetEllipse(x + w / 2, y + h / 2, w, h, 0);
        FillOutline(edit, layer, edit->GetPressShapeSymmetry(), polygon.m_points, ShapeRaster(env->m_fillAA, false),
                    colour, opacity);
    } else if (IsVectorTarget(layer) && w * h != 0) {
        CVectorObject* object =
            InsertShapeObject(edit, layer, "Add (Ellipse)", kNameEllipse, colour, opacity, env->m_fillAA);
        if (object == nullptr)
            return;
        object->SetEllipse(x, y, w, h);
        UpdateVectorLayerRect(edit, layer, object, BoxRect(x, y, w, h));
    }
}

void AddSuperEllipse(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
                     int32_t opacity, double exponent)
{
    CMangaLayer* layer = BoxShapeLayer(edit, x, y, w, h);
    // There is no vector form of this shape, so a vector layer is left unchanged.
    if (layer == nullptr || !IsPixelTarget(layer))
        return;
    const double angle = ViewAngle(edit);
    CPolygon polygon;
    if (angle != 0)
        polygon.SetSuperellipse(x + w / 2, y + h / 2, vw, vh, exponent, angle);
    else
        polygon.SetSuperellipse(x + w / 2, y + h / 2, w, h, exponent, 0);
    FillOutline(edit, layer, edit->GetPressShapeSymmetry(), polygon.m_points,
                ShapeRaster(edit->GetEnv()->m_fillAA, false), colour, opacity);
}

void AddRectFrame(CMangaEdit* edit, double x, double y, double w, double h, double vw, double vh, int32_t colour,
                  int32_t opacity)
{
    CMangaLayer* layer = BoxShapeLayer(edit, x, y, w, h);
    if (layer == nullptr)
        return;
    const CBrushEnv* env = edit->GetEnv();
    if (IsPixelTarget(layer)) {
        // The frame is drawn as a band along the box's four corners, which already carry the
        // view's angle.
        FillBand(edit, layer, BoxCorners(x, y, w, h, vw, vh, ViewAngle(edit)), colour,
                 opacity);
    } else if (IsVectorTarget(layer)) {
        CVectorObject* object =
            InsertShapeObject(edit, layer, "Add (RectFrame)", kNameRectFrame, colour, opacity, env->m_fillAA);
        if (object == nullptr)
            return;
        object->SetRectFrame(x, y, w, h, env->m_shapeWidth);
        // The property holds whole pixels, so a width of 2.5 is stored as 2, while SetRectFrame
        // above gets the unrounded value.
        object->m_prop.m_width = static_cast<int32_t>(env->m_shapeWidth);
        UpdateVectorLayerRect(edit, layer, object, BoxRect(x, y, w, h));
    }
}

// The list is used up: once a layer has been found it is emptied at the end, even if no object
// could be inserted. Null from PointShapeLayer returns early, and the list is then emptied only if
// it was too short.
void AddPolygon(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity, bool aa)
{
    CMangaLayer* layer = PointShapeLayer(edit, points, 3, true);
    if (layer == nullptr)
        return;
    const CBrushEnv* env = edit->GetEnv();
    if (IsPixelTarget(layer)) {
        std::vector<TPointD> outline = points;
        // The raster needs the rounded curve flattened to points, which replace the plain outline.
        // The vector form below stores the original points with the rounding rate instead.
        if (env->m_fillRounded) {
            CPath path;
            path.SetRoundPolygon(points, env->m_roundnessA);
            outline.clear();
            path.GetPoints(outline);
        }
        // Symmetry applies only when the fill polygon tool is active. Polygons that arrive by
        // another way use a default-constructed ruler, so the press ruler does not affect them.
        CSymmetryRuler symmetry;
        if (edit->GetToolState()->IsFillPolygon())
            symmetry = edit->GetPressShapeSymmetry();
        // The rule matters for outlines that cross themselves: the middle of a five-pointed star
        // drawn in one stroke is a hole under even-odd and filled under non-zero.
        FillOutline(edit, layer, symmetry, outline, ShapeRaster(aa, !env->m_fillEvenOdd), colour, opacity);
    } else if (IsVectorTarget(layer)) {
        CVectorObject* object = InsertShapeObject(edit, layer, "Add (Polygon)", kNamePolygon, colour, opacity, aa);
        if (object != nullptr) {
            object->SetPolygon(points, env->m_fillRounded, env->m_roundnessA);
            object->m_prop.m_oddEven = env->m_fillEvenOdd;
            // Refreshed through UpdateVectorLayer, which takes no rectangle, as no box of the
            // points is worked out here.
            UpdateVectorLayer(edit, layer, object);
        }
    }
    points.clear();
}

void AddPolygonTool(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity)
{
    // The tool's polygon takes its anti-aliasing from the environment; other callers of AddPolygon
    // choose it themselves.
    AddPolygon(edit, points, colour, opacity, edit->GetEnv()->m_fillAA);
}

void AddLine(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity)
{
    // Two points are enough, and a last point equal to the first is kept, because it is the end of
    // the line's closing segment.
    CMangaLayer* layer = PointShapeLayer(edit, points, 2, false);
    if (layer == nullptr)
        return;
    const CBrushEnv* env = edit->GetEnv();
    if (IsPixelTarget(layer)) {
        CPolygon polygon;
        polygon.SetThickLine(points, env->m_shapeWidth);
        // Non-zero winding, since the outline of a thick line can overlap itself at bends and
        // crossings, where even-odd would leave holes.
        FillOutline(edit, layer, edit->GetPressShapeSymmetry(), polygon.m_points, ShapeRaster(env->m_fillAA, true),
                    colour, opacity);
    } else if (IsVectorTarget(layer)) {
        CVectorObject* object = InsertShapeObject(edit, layer, "Add (Line)", kNameLine, colour, opacity, env->m_fillAA);
        if (object != nullptr) {
            object->SetLine(points, env->m_fillRounded, env->m_roundnessA, env->m_shapeWidth);
            object->m_prop.m_width = static_cast<int32_t>(env->m_shapeWidth);
            UpdateVectorLayer(edit, layer, object);
        }
    }
    points.clear();
}

void AddFrame(CMangaEdit* edit, std::vector<TPointD>& points, int32_t colour, int32_t opacity)
{
    // The closing point is dropped because FillBand closes the outline by itself; a repeated point
    // would add an edge of no length.
    CMangaLayer* layer = PointShapeLayer(edit, points, 3, true);
    if (layer == nullptr)
        return;
    const CBrushEnv* env = edit->GetEnv();
    if (IsPixelTarget(layer)) {
        FillBand(edit, layer, points, colour, opacity);
    } else if (IsVectorTarget(layer)) {
        CVectorObject* object =
            InsertShapeObject(edit, layer, "Add (Frame)", kNameFrame, colour, opacity, env->m_fillAA);
        if (object != nullptr) {
            object->SetFrame(points, env->m_shapeWidth);
            object->m_prop.m_width = static_cast<int32_t>(env->m_shapeWidth);
            UpdateVectorLayer(edit, layer, object);
        }
    }
    // Emptied after either form, so that the next frame starts from a new list.
    points.clear();
}

} // namespace vask
