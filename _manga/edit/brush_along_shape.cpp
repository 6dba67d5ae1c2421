/*
 * Turns a list of document points into pen samples and runs the brush engine over them once, on
 * the current layer. The points lose the layer's offset and may be smoothed and faded, then the
 * engine is bound to the image that matches the layer's depth. The stroke and the engine belong to
 * the edit context and are reused, so their settings are made anew before drawing. The document's
 * working copy must hold the layer before the stroke starts, because the undo record is cut from
 * it afterwards. The changed rectangle that comes back from drawing drives the record, the sync
 * and the repaint.
 */
#include "_manga/edit/brush_along_shape.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/spline.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

const char* const kShapeStrokeCaption = "Brush (Shape)";
const int32_t kCellSize = 128;

// Moves a document point into layer coordinates: x = 300 on a layer at offset 50 becomes 250. Only
// position and pressure are set; the rest of the sample keeps its defaults.
TPenSample ShapeSample(const TPointD& p, double pressure, double offsetX, double offsetY)
{
    TPenSample sample;
    sample.m_x = p.x - offsetX;
    sample.m_y = p.y - offsetY;
    sample.m_state.m_pressure = pressure;
    return sample;
}

// The fade ramp: up over the first k points, down over the points after
// n - k (the later rule wins), 1 elsewhere and when k is 0.
double FadePressure(int32_t i, int32_t n)
{
    // With n = 10, k is 4 and last is 9: points 0 to 3 get 0, 0.25, 0.5 and 0.75, points 4 to 6
    // get 1, and points 7 to 9 get 0.5, 0.25 and 0.
    const int32_t k = static_cast<int32_t>(n * 0.4);
    const int32_t last = n - 1;
    // Lists of one or two points give k = 0; leaving here keeps the ramps below from dividing by
    // zero.
    if (k == 0)
        return 1.0;
    if (i > n - k)
        return static_cast<double>(last - i) / k;
    if (i < k)
        return static_cast<double>(i) / k;
    return 1.0;
}

// The engine's target of the layer's depth; false for any other kind.
bool BindShapeStrokeTarget(CBrushEngine& engine, CMangaDoc& doc, CMangaLayer& layer, CImageTile8* clip, CBrushInfo* brush)
{
    CStrokeBuffer* buffer = &doc.GetStrokeBuffer();
    // PushShapeRecord switches on the same kind numbers. A kind added here needs a case there too,
    // or its stroke would be drawn without an undo step.
    switch (layer.GetKind()) {
    case 5:
        engine.SetTarget64(&doc, &layer.m_image64, doc.GetWorkingCopy64(), clip, buffer, brush);
        return true;
    case 4:
        engine.SetTarget32(&doc, &layer.m_image32, doc.GetWorkingCopy32(), clip, buffer, brush);
        return true;
    case 2:
        engine.SetTarget8(&doc, &layer.m_image8, doc.GetWorkingCopy8(), clip, buffer, brush);
        return true;
    case 1:
        engine.SetTarget1(&doc, &layer.m_image1, doc.GetWorkingCopy1(), clip, buffer, brush);
        return true;
    default:
        return false;
    }
}

// The undo record of the layer's depth from the working copy; empty
// rectangles record nothing.
void PushShapeRecord(CMangaUndo& undo, CMangaDoc& doc, const CMangaLayer& layer, const TRect& rect)
{
    const int32_t index = doc.GetCurrentIndex();
    switch (layer.GetKind()) {
    case 5:
        undo.PushRect64(*doc.GetWorkingCopy64(), rect, index, kShapeStrokeCaption);
        break;
    case 4:
        undo.PushRect32(*doc.GetWorkingCopy32(), rect, index, kShapeStrokeCaption);
        break;
    case 2:
        undo.PushRect8(*doc.GetWorkingCopy8(), rect, index, kShapeStrokeCaption);
        break;
    case 1:
        undo.PushRect1(*doc.GetWorkingCopy1(), rect, index, kShapeStrokeCaption);
        break;
    default:
        break;
    }
}

// Draws the stroke on the bound target: R, the changed rectangle in layer
// coordinates (empty when the engine refused).
TRect DrawShapeStroke(CMangaEdit* edit, CMangaLayer& layer, TStrokeColor& color)
{
    CBrushEngine& engine = edit->GetBrushEngine();
    CPenStroke& stroke = edit->GetStroke();
    CMangaTools* tools = edit->GetTools();
    TRect rect;
    if (tools->SetupEngine(engine, false) == 0)
        return rect;
    CDirtyRegion region;
    region.Init(layer.GetWidth(), layer.GetHeight(), kCellSize, true);
    engine.DrawStroke(stroke, color, rect, region);
    // A program brush may still draw when the stroke ends, so it is ended at the last sample and
    // the bounds of its script slots are merged into the rectangle. Without the merge the undo
    // record and the repaint would miss those pixels. The count test keeps the index of the last
    // sample from becoming -1.
    if (edit->GetToolState()->IsStrokeTool() && stroke.GetBrush()->IsProgram() && stroke.GetCount() > 0) {
        const TPenSample& last = stroke.GetSample(stroke.GetCount() - 1);
        if (engine.EndStroke(stroke, color, last.m_x, last.m_y, last.m_state.m_pressure))
            for (int32_t i = 0; i < engine.GetScriptSlotCount(); ++i)
                rect.Include(engine.GetScriptSlot(i).m_bounds);
    }
    return rect;
}

} // namespace

void BuildShapeSamples(CPenStroke& stroke, const std::vector<TPointD>& points, bool fade, bool smooth,
                       double offsetX, double offsetY)
{
    stroke.Clear();
    // The samples are the outline itself: no smoothing window left by the last
    // free-hand stroke, and straight runs between them (a smooth shape is
    // already a dense curve), so corners stay sharp and the outline closed.
    stroke.m_windowSize = 0;
    stroke.m_curve = false;
    // Two points form a plain line at full pressure, whatever fade and smooth say. If both are
    // equal only one sample is added: (5, 5), (5, 5) gives a single dab position and no run of
    // zero length.
    if (points.size() == 2) {
        const TPointD& a = points[0];
        const TPointD& b = points[1];
        stroke.AddSample(ShapeSample(a, 1.0, offsetX, offsetY));
        if (a.x != b.x || a.y != b.y)
            stroke.AddSample(ShapeSample(b, 1.0, offsetX, offsetY));
        return;
    }
    std::vector<TPointD> curve;
    if (smooth)
        SmoothPolyline(points, curve);
    const std::vector<TPointD>& list = smooth ? curve : points;
    const int32_t n = static_cast<int32_t>(list.size());
    // The ramp counts the samples of the list in use, not the caller's points: three points
    // smoothed into 50 samples fade in over the first 20 of them.
    for (int32_t i = 0; i < n; ++i)
        stroke.AddSample(ShapeSample(list[static_cast<size_t>(i)], fade ? FadePressure(i, n) : 1.0, offsetX, offsetY));
}

void BrushAlongShape(CMangaEdit* edit, const std::vector<TPointD>& points, bool fade, bool smooth)
{
    // Runs ahead of the checks, so it takes place even when the stroke is then refused.
    CommitLiquify(edit);
    if (edit->IsBusy() || points.size() < 2)
        return;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || layer->IsLockedOrHidden())
        return;
    CSelectMask* selection = doc->GetCurrentSelectMask();
    CImageTile8* clip = selection != nullptr ? selection->GetTilesIfAny() : nullptr;
    CPenStroke& stroke = edit->GetStroke();
    // Must come before the brush is read from the stroke, since this call is what puts it there.
    edit->TakeStrokeBrush();
    CBrushInfo* brush = stroke.GetBrush();
    if (brush == nullptr)
        return;
    CBrushEngine& engine = edit->GetBrushEngine();
    CMangaView* view = edit->GetView();
    const CViewTransform* transform = view->GetViewTransform();
    engine.SetCanvasInfo(doc->GetWidth(), doc->GetHeight(), doc->GetDpi(), transform->GetAngle(),
                         transform->GetZoom());
    // The same offset is taken off the samples below; the two must agree, or the engine's area and
    // the stroke would lie apart.
    engine.SetAreaOrigin(layer->GetOfsX(), layer->GetOfsY());
    engine.SetProtectAlpha(layer->IsProtectAlpha() ? 1 : 0);
    engine.SetSymmetry(edit->GetStrokeSymmetry());
    engine.StartStrokeClock();
    BuildShapeSamples(stroke, points, fade, smooth, layer->GetOfsX(), layer->GetOfsY());
    // Kept now because the shared stroke is emptied at the end.
    view->GetLastStroke() = stroke;
    TStrokeColor color;
    edit->GetTools()->SetupStrokeColor(color, *brush, engine);
    BeginEdgePenStroke(edit, doc, brush);
    // The record is taken from the working copy: it must hold this layer.
    if (doc->GetWorkingCopyLayerId() != layer->GetId())
        doc->SnapshotCurrentLayer();
    if (!BindShapeStrokeTarget(engine, *doc, *layer, clip, brush)) {
        stroke.Clear();
        return;
    }
    const TRect rect = DrawShapeStroke(edit, *layer, color);
    // The order matters: the working copy still holds the pixels from before the stroke, which is
    // what undo needs. SyncWorkingCopies then brings it up to date; called first, it would leave
    // the new pixels in the record.
    PushShapeRecord(*edit->GetUndo(), *doc, *layer, rect);
    edit->GetTools()->SyncWorkingCopies(layer, rect);
    UpdateLayerRect(view, layer, rect);
    // The rectangle is in layer coordinates and the view wants document ones: x = 10 on a layer at
    // offset 50 is invalidated from 60.
    view->InvalidateRect(rect.x + layer->GetOfsX(), rect.y + layer->GetOfsY(), rect.w, rect.h);
    EndEdgePenStroke(edit, doc, brush);
    doc->SetModified();
    stroke.Clear();
}

void PlotSmoothedPoints(CMangaEdit* edit, const std::vector<TPointD>& points)
{
    if (edit->IsBusy() || points.size() < 2)
        return;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    if (layer->IsKind32()) {
        std::vector<TPointD> curve;
        SmoothPolyline(points, curve);
        CImageTile32& image = layer->m_image32;
        for (const TPointD& p : curve) {
            // The cast cuts the fraction off, so 12.9 lands on pixel 12. The test below then drops
            // points outside the image, as a smoothed curve may swing past the points it was made
            // from.
            const int32_t x = static_cast<int32_t>(p.x);
            const int32_t y = static_cast<int32_t>(p.y);
            if (x >= 0 && y >= 0 && x < image.m_width && y < image.m_height)
                image.SetPixel(x, y, TPixel32{0xFF000000u});
        }
        layer->UpdateAll();
    }
    // Reached for other layer kinds as well: nothing is plotted there, yet the layer is refreshed
    // and the document marked as modified.
    UpdateLayerAll(edit->GetView(), layer);
    doc->SetModified();
}

} // namespace vask
