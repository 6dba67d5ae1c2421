/*
 * Turns a dragged rectangle or a click into marks on vector objects or on layers. Both pickers
 * commit a pending liquify and normalise the rectangle before testing anything. Vector picking
 * tries handle points inside the rectangle, then the shape under the corner point, then the
 * nearest handle point. Layer picking gathers its hits before it changes marks, so a drag that
 * hits nothing leaves them alone.
 */
#include "_manga/edit/object_pick.h"

#include "_manga/core/polyline.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"

#include <cmath>
#include <vector>

namespace vask {

namespace {

enum TPickMode : int32_t { PICK_REPLACE = 0, PICK_ADD = 1, PICK_TOGGLE = 2 };

bool HasVisibleObject(const CVectorList& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetItem(i)->IsVisible())
            return true;
    return false;
}

// Whether the object's shape holds the point, by kind.
bool ObjectContains(const CVectorObject& object, int32_t x, int32_t y)
{
    // Kinds not listed here are not hit by a click on their shape; their handle points can still
    // select them.
    switch (object.GetKind()) {
    case 1:
    case 3:
    case 6:
    case 12:
        return object.m_rect.Contains(x, y);
    case 7:
    case 8:
        return object.GetHandleRect().Contains(x, y);
    case 2:
    case 5:
        return PointInConvexPolygon(object.m_points, x, y) == 1;
    default:
        return false;
    }
}

// The rectangle pass: marks (or toggles) every object with a handle point in
// rect; returns the object whose handle point is nearest to its centre.
int32_t MarkObjectsInRect(CVectorList& list, const TRect& rect, bool toggle)
{
    const double cx = rect.x + rect.w * 0.5;
    const double cy = rect.y + rect.h * 0.5;
    double best = 999999.0;
    // Index 0 is a valid fallback because the caller leaves early when the list is empty.
    int32_t nearest = 0;
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        for (const TPointD& p : list.GetItem(i)->GetEdgePoints()) {
            const double d = std::hypot(p.x - cx, p.y - cy);
            // The strict comparison keeps the first object found on a tie, which is the one with
            // the higher index.
            if (d < best) {
                best = d;
                nearest = i;
            }
            // One handle point inside is enough, and the break leaves the object's other points
            // out of the distance search. Coordinates are truncated, so 10.9 is tested as 10.
            if (rect.Contains(TruncToInt32(p.x), TruncToInt32(p.y))) {
                list.Select(i, !toggle, true);
                break;
            }
        }
    }
    return nearest;
}

} // namespace

bool IsCurrentLayerVector(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    return layer != nullptr && layer->IsVector();
}

bool CanPickLayers()
{
    return true;
}

void PickVectorObjects(CMangaEdit* edit, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode)
{
    CommitLiquify(edit);
    if (edit->IsBusy() || !IsCurrentLayerVector(edit))
        return;
    // Rewrites the arguments, so x and y below, in the click test too, are those of the normalised
    // rectangle.
    NormalizeRect(x, y, w, h);
    CMangaDoc* doc = edit->GetDoc();
    CVectorList& list = doc->GetLayer(doc->GetCurrentIndex())->GetVectorList();
    if (list.GetCount() <= 0)
        return;
    if (mode == PICK_REPLACE) {
        // Leaves before the marks are cleared, so a layer with only hidden objects keeps them.
        if (!HasVisibleObject(list))
            return;
        list.ClearMarks();
    }
    const int32_t nearest = MarkObjectsInRect(list, TRect(x, y, w, h), mode == PICK_TOGGLE);
    // Looks at marks in the whole list, not just those set by this pass. Add mode goes on to the
    // click test even when marks exist.
    if (list.HasAnyMark() && mode != PICK_ADD)
        return;
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        if (ObjectContains(*list.GetItem(i), x, y)) {
            list.Select(i, true, true);
            break;
        }
    }
    if (!list.HasAnyMark())
        list.Select(nearest);
}

uint32_t PickLayers(CMangaEdit* edit, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode)
{
    CommitLiquify(edit);
    NormalizeRect(x, y, w, h);
    if (w == 0 && h == 0) {
        edit->PickLayerAt(x, y, true);
        return 0x20001;
    }
    // A straight drag has one zero side, which is widened to 1 so that the rectangle has an area:
    // 0 x 40 becomes 1 x 40.
    const TRect rect(x, y, w == 0 ? 1 : w, h == 0 ? 1 : h);
    CMangaDoc* doc = edit->GetDoc();
    std::vector<int32_t> picked;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (layer == nullptr || !layer->IsVisible() || !(layer->IsRaster() || layer->IsText()))
            continue;
        // Bounds of a raster layer are shifted by the layer's offset; those of a text layer are
        // used as they are.
        const TRect cached(layer->GetCachedBounds(), layer->IsRaster() ? layer->GetOfsX() : 0,
                           layer->IsRaster() ? layer->GetOfsY() : 0);
        // The detail rectangle is asked for only when the cached bounds already meet the
        // rectangle.
        if (GetIntersectRect(cached, rect).IsEmpty() || GetIntersectRect(layer->GetDetailRectInDoc(), rect).IsEmpty())
            continue;
        picked.push_back(i);
    }
    // Set before the early return, so that an empty pick also resets the flag.
    edit->SetLayerPicked(!picked.empty());
    if (picked.empty())
        return 1;
    TLayerList& list = doc->GetLayerList();
    if (mode == PICK_REPLACE)
        list.ClearMarks();
    for (const int32_t index : picked) {
        list.SetMarked(index, mode != PICK_TOGGLE);
        NormalizeLayerMarks(list);
    }
    return 1;
}

} // namespace vask
