// The edit context's picking: the eyedropper, text and material hits, the
// layer pick, the shape tools' permission and the snap-ruler helpers. The
// pointer is the tool input's current point.
#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/key_state.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/pixel/pixel.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

const uint32_t kColorChange = 0x1000;
const uint32_t kLayerPicked = 0x20202; // LAYERACTIVE | CHILD_R | OBJECT
const double kEllipseSnapMinArea = 9.0;
const double kSnapVertexReach = 8.0;
const int kKeyCtrlVk = 17;

// The item under the point becomes the list's current and only marked one;
// a miss leaves the marks alone.
template <class TList>
void SelectHit(TList& list, int32_t index)
{
    if (index >= 0)
        list.Select(index);
}

} // namespace

// ---- eyedropper ----

bool CMangaEdit::CanPickColorAt(int32_t x, int32_t y, bool shift) const
{
    const CMangaDoc* doc = GetDoc();
    if (doc == nullptr || IsFreeTransformActive())
        return false;
    // The right and lower edges are exclusive: on a canvas 100 wide, x 99 is inside and x 100 is
    // not. With m_spoitTransparent set, points outside are let through as well.
    const bool inside = x >= 0 && y >= 0 && x < doc->GetWidth() && y < doc->GetHeight();
    if (!m_env->m_spoitTransparent && !inside)
        return false;
    const int32_t source = m_env->GetSpoitSource();
    // Shift swaps the source. Source 0 reads the canvas and with Shift the current layer; source 1
    // reads the layer and with Shift the canvas. Another source value reads the canvas with Shift
    // and is refused without it.
    if ((!shift && source == 0) || (shift && source != 0))
        return true;
    if (!((!shift && source == 1) || (shift && source == 0)))
        return false;
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    uint32_t color = 0;
    // The layer route makes a trial pick, so the answer depends on what the layer holds there. The
    // point is first made relative to the layer's offset.
    return layer != nullptr && layer->PickColor(x - layer->GetOfsX(), y - layer->GetOfsY(), color,
                                                m_env->GetSpoitRadius(), m_env->m_spoitTransparent);
}

bool CMangaEdit::CanPickColorHere(bool shift) const
{
    const TPointD& p = m_input.GetDocPoint();
    // Floor keeps a point just outside the canvas outside: -0.5 becomes -1, where a plain cast
    // would give 0 and count as inside.
    return CanPickColorAt(static_cast<int32_t>(std::floor(p.x)), static_cast<int32_t>(std::floor(p.y)), shift);
}

uint32_t CMangaEdit::SampleCanvasColor(int32_t x, int32_t y) const
{
    CMangaDoc* doc = GetDoc();
    const bool forceBlack = m_env->m_spoitIgnoreLayerColor;
    const bool skipDrafts = m_env->m_spoitIgnoreDraft;
    const bool strict = m_env->m_spoitTransparent;
    const int32_t r = m_env->GetSpoitRadius();
    // Without a radius a single composite pixel is the answer, and no average is taken.
    if (r <= 0)
        return doc->PickCompositeColor(x, y, forceBlack, skipDrafts, strict);
    TColorSum32 sum;
    for (int32_t sy = y - r; sy <= y + r; ++sy) {
        for (int32_t sx = x - r; sx <= x + r; ++sx) {
            // The square has 2r + 1 pixels a side, so radius 2 takes up to 25 samples. The last
            // argument is chosen so that CanPickColorAt takes its canvas route for either source.
            // Points it refuses, such as those beyond the canvas edge, do not weigh on the
            // average.
            if (CanPickColorAt(sx, sy, m_env->GetSpoitSource() != 0))
                sum.Add(TPixel32{doc->PickCompositeColor(sx, sy, forceBlack, skipDrafts, strict)});
        }
    }
    return sum.GetAverage().m_v;
}

uint32_t CMangaEdit::PickColorAt(int32_t x, int32_t y, bool shift)
{
    if (!CanPickColorAt(x, y, shift))
        return 0;
    const int32_t source = m_env->GetSpoitSource();
    // This has to stay the same condition as in CanPickColorAt, or the check would be made for one
    // source and the colour read from the other.
    if ((!shift && source == 0) || (shift && source != 0)) {
        m_env->SetForeColor(SampleCanvasColor(x, y));
        return kColorChange;
    }
    const CMangaDoc* doc = GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    uint32_t color = 0;
    // CanPickColorAt discards the colour of its trial pick, so the layer is read again. On failure
    // the foreground colour stays as it was.
    if (layer == nullptr || !layer->PickColor(x - layer->GetOfsX(), y - layer->GetOfsY(), color,
                                              m_env->GetSpoitRadius(), m_env->m_spoitTransparent))
        return 0;
    m_env->SetForeColor(color);
    return kColorChange;
}

// ---- text ----

bool CMangaEdit::IsTextHitAllowed() const
{
    const CToolState* tool = GetToolState();
    // Space and Non-convert are held to move or turn the view, so text does not react to the
    // pointer meanwhile.
    return tool != nullptr && tool->IsTextTool() && !IsFreeTransformActive() && !IsKeyDown(kKeySpace) &&
           !IsKeyDown(kKeyNonConvert);
}

bool CMangaEdit::HitVectorTextObject(int32_t& layerIndex, int32_t& objectIndex, bool select)
{
    // Reset before the first test, so a false return leaves -1 in both.
    layerIndex = objectIndex = -1;
    if (!IsTextHitAllowed())
        return false;
    CMangaDoc* doc = GetDoc();
    const TPointD& p = m_input.GetDocPoint();
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    // Layers are searched from the highest index down, the objects of one layer from 0 up, and the
    // first match ends the search.
    for (int32_t i = doc->GetLayerCount() - 1; i >= 0; --i) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (!layer->IsVector() || !doc->IsLayerVisibleInTree(i) || doc->IsLayerLockedInTree(i))
            continue;
        const CVectorList& list = layer->GetVectorList();
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            const CVectorObject* object = list.GetItem(j);
            // CanPlaceText looks for the same kind 8; the two tests must agree on what counts as a
            // text object.
            if (!object->IsVisible() || object->GetKind() != 8 || !object->GetBoundingRect().Contains(x, y))
                continue;
            // Selecting changes the current layer alone. The object is reported through
            // objectIndex and not selected here.
            if (select)
                doc->SetCurrentLayer(i);
            layerIndex = i;
            objectIndex = j;
            return true;
        }
    }
    return false;
}

bool CMangaEdit::IsTextLayerAt(int32_t index, int32_t x, int32_t y) const
{
    const CMangaDoc* doc = GetDoc();
    const CMangaLayer* layer = doc->GetLayer(index);
    // The null test stands first, so an index without a layer gives false and is not looked up in
    // the tree.
    return layer != nullptr && layer->IsText() && doc->IsLayerVisibleInTree(index) &&
           !doc->IsLayerLockedInTree(index) && layer->GetDetailRect().Contains(x, y);
}

bool CMangaEdit::HitTextLayer(int32_t& layerIndex) const
{
    layerIndex = -1;
    if (!IsTextHitAllowed())
        return false;
    const CMangaDoc* doc = GetDoc();
    const TPointD& p = m_input.GetDocPoint();
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    // The current layer is asked first, so where text layers overlap it wins over the rest. The
    // others follow from index 0 up.
    if (IsTextLayerAt(doc->GetCurrentIndex(), x, y)) {
        layerIndex = doc->GetCurrentIndex();
        return true;
    }
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        if (IsTextLayerAt(i, x, y)) {
            layerIndex = i;
            return true;
        }
    }
    return false;
}

bool CMangaEdit::CanPlaceText(int32_t x, int32_t y) const
{
    const CToolState* tool = GetToolState();
    // A held key refuses the placement before the document is looked at.
    if (tool == nullptr || !tool->IsTextTool() || !m_keyQuery.IsNoKeyHeld() || IsFreeTransformActive())
        return false;
    CMangaDoc* doc = GetDoc();
    const int32_t current = doc->GetCurrentIndex();
    if (!doc->IsTreeEditable(current))
        return false;
    CMangaLayer* layer = doc->GetLayer(current);
    // On a vector layer, a visible text object whose bounds hold the point blocks new text. Other
    // kinds of object do not.
    if (layer->IsVector()) {
        const CVectorList& list = layer->GetVectorList();
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            const CVectorObject* object = list.GetItem(j);
            if (object->IsVisible() && object->GetKind() == 8 && object->GetBoundingRect().Contains(x, y))
                return false;
        }
    }
    int32_t index = -1;
    // The index is needed for the call alone. A hit on an existing text layer means no new text.
    return !HitTextLayer(index);
}

// ---- materials and layers ----

int32_t CMangaEdit::HitMaterialItem() const
{
    const CMangaDoc* doc = GetDoc();
    const CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    if (layer == nullptr)
        return -1;
    const TPointD& p = m_input.GetDocPoint();
    int32_t index = -1;
    // Materials are tested in layer coordinates: with a layer offset of 30, document x 100 is
    // tested as 70.
    layer->GetMaterials().HitTest(static_cast<int32_t>(p.x) - layer->GetOfsX(),
                                  static_cast<int32_t>(p.y) - layer->GetOfsY(), index);
    return index;
}

std::vector<int32_t> CMangaEdit::GetLayersAtPoint(int32_t x, int32_t y) const
{
    std::vector<int32_t> layers;
    GetDoc()->GetLayersAtPoint(x, y, m_env->m_pathIgnoreDraft, layers);
    return layers;
}

uint32_t CMangaEdit::PickLayerAt(int32_t x, int32_t y, bool toggle)
{
    const std::vector<int32_t> found = GetLayersAtPoint(x, y);
    // A miss leaves the current layer and the marks untouched.
    if (found.empty()) {
        m_layerPicked = false;
        return 0;
    }
    // Paired with the EndWait at the bottom by hand, with no return in between. A new early exit
    // in this stretch has to call EndWait itself.
    BeginWait(0);
    CMangaDoc* doc = GetDoc();
    const int32_t first = found.front();
    // A pending move belongs to the layer that is still current, so it is committed before the
    // current layer changes.
    if (first != doc->GetCurrentIndex())
        m_input.CommitLayerMove();
    TLayerList& layers = doc->GetLayerList();
    // Toggling matters just for a layer that is already marked. An unmarked one becomes current in
    // the same way as in a plain pick.
    if (!toggle || !layers.IsMarked(first)) {
        doc->SetCurrentLayer(first);
    } else {
        // Taking the mark off may leave the list with a current layer that no longer fits, so
        // Normalize can choose another. The document is told of that through the variant that
        // keeps marks, because the plain one would disturb the remaining selection.
        layers.SetMarked(first, false);
        const int32_t before = layers.m_current;
        layers.Normalize();
        if (layers.m_current != before)
            doc->SetCurrentLayerKeepMarks(layers.m_current);
    }
    m_layerPicked = true;
    // Fetched again by the current index, since after a toggle the current layer need not be the
    // one under the point.
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    int32_t item = -1;
    layer->GetMaterials().HitTest(x - layer->GetOfsX(), y - layer->GetOfsY(), item);
    SelectHit(layer->GetMaterials(), item);
    if (layer->IsVector())
        SelectHit(layer->GetVectorList(), FindVectorObjectAt(layer->GetVectorList(), x, y));
    EndWait(nullptr);
    return kLayerPicked;
}

int32_t CMangaEdit::FindVectorObjectAt(CVectorList& list, int32_t x, int32_t y) const
{
    // One document row is enough to see which object covers the point.
    CImageTile32 strip(GetDoc()->GetWidth(), 1);
    // Without tiles there is nothing to draw on, and the search ends as a miss.
    if (strip.m_tiles == nullptr)
        return -1;
    // Runs from the last object to the first, so where several cover the point the highest index
    // is returned.
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        CVectorObject* object = list.GetItem(i);
        if (!object->IsVisible())
            continue;
        // The offset of -y brings document row y to the strip's single row. For y 120 the object
        // is drawn 120 rows higher, and strip pixel (x, 0) then stands for document pixel (x,
        // 120).
        object->RenderWithOutline(strip, list.GetRenderParam(i, 1.0, 1.0, 0, 0, 0), -y);
        // True when the top byte is not zero: 0x01000000 is a hit, 0x00FFFFFF is not. The strip is
        // not cleared between objects; the loop goes on just while this pixel is still below the
        // limit.
        if (strip.GetPixel(x, 0).m_v > 0xFFFFFFu)
            return i;
    }
    return -1;
}

uint32_t CMangaEdit::PickLayerAtPress(bool toggle)
{
    // Uses the point of the press, so a drag since then does not change which layer is picked.
    const TPointD& p = m_input.GetPressDocPoint();
    return PickLayerAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), toggle);
}

// ---- shapes and rulers ----

bool CMangaEdit::IsShapeToolAllowed() const
{
    const CMangaDoc* doc = GetDoc();
    const CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    if (layer == nullptr)
        return false;
    // Raster layers accept the shape tools in any view, and so do vector layers while the view is
    // neither rotated nor mirrored. What remains is a vector layer in a turned view, where the
    // four fill shapes below are refused.
    if (!layer->IsVector() || !m_view->GetViewTransform()->IsRotatedOrMirrored())
        return true;
    const CToolState* tool = doc->GetToolState();
    return !(tool->IsFillRect() || tool->IsFillEllipse() || tool->IsFillSuperEllipse() || tool->IsFillSub9());
}

bool CMangaEdit::MakeEllipseSnapFromDrag(bool refuseSmall)
{
    CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    // The old points go before the size is checked, so a refused drag also leaves the ruler
    // without curve points.
    ruler->m_curvePoints.clear();
    const TPointD& press = m_input.GetPressDocPoint();
    const TPointD& current = m_input.GetDocPoint();
    const double cx = (press.x + current.x) / 2.0;
    const double cy = (press.y + current.y) / 2.0;
    // Half the drag, with its sign: dragging left or up gives a negative radius, which is why the
    // size test takes absolute values.
    const double rx = current.x - cx;
    const double ry = current.y - cy;
    // A drag from (10, 10) to (16, 16) has radii 3 and 3, and their product 9 is still refused.
    // Ending at (18, 16) gives 4 times 3 = 12 and passes.
    if (refuseSmall && std::fabs(rx) * std::fabs(ry) <= kEllipseSnapMinArea)
        return false;
    ruler->MakeEllipse(cx, cy, rx, ry);
    return true;
}

int32_t CMangaEdit::HitSnapVertex() const
{
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    // Vertices can be hit on a curve ruler that is not being edited and has its handles on, and
    // just while Ctrl is down.
    if (ruler == nullptr || ruler->m_editing != 0 || !ruler->IsCurve() || ruler->m_handlesOff != 0 ||
        !IsKeyDown(kKeyCtrlVk))
        return -1;
    double px = 0.0;
    double py = 0.0;
    // Distances are measured in view coordinates, so the reach of 8 stays the same on screen at
    // every zoom.
    m_view->CanvasToView(ruler->m_lastX, ruler->m_lastY, px, py);
    int32_t nearest = -1;
    double best = kSnapVertexReach;
    for (size_t i = 0; i < ruler->m_curvePoints.size(); ++i) {
        double vx = 0.0;
        double vy = 0.0;
        m_view->CanvasToView(ruler->m_curvePoints[i].x, ruler->m_curvePoints[i].y, vx, vy);
        const double distance = std::hypot(vx - px, vy - py);
        // The comparison is strict: a vertex exactly 8 away is missed, and of two equally near
        // ones the lower index stays. Shrinking best with each match leaves the nearest one at the
        // end.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int32_t>(i);
        }
    }
    return nearest;
}

double CMangaEdit::GetSelectionMoveDx() const
{
    return m_input.GetMoveX();
}

double CMangaEdit::GetSelectionMoveDy() const
{
    return m_input.GetMoveY();
}

} // namespace vask
