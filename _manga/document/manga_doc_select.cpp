// The read-only layer queries of the layer commands: the index lists they
// act on, the hit tests at a point and in a rectangle, and the checks that
// enable duplicate, remove, merge folder, move and the content commands.
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"

#include <algorithm>

namespace vask {

namespace {

// The document point (x, y) on the layer's own pixels, in its coordinates.
bool HasInkAt(const CMangaDoc& doc, const CMangaLayer& layer, int32_t x, int32_t y)
{
    // A layer offset by 30 answers document x 100 with its own pixel 70.
    const int32_t lx = x - layer.GetOfsX();
    const int32_t ly = y - layer.GetOfsY();
    switch (layer.GetKind()) {
    case 5:
        return layer.m_image64.GetPixel(lx, ly).m_a > 0;
    case 4:
        return (layer.m_image32.GetPixel(lx, ly).m_v >> 24) > 0;
    case 2:
        return layer.m_image8.GetPixel(lx, ly).m_v != 0;
    case 1:
        return layer.m_image1.GetPixel(lx, ly).m_v == 1;
    case 8:
        // Text pixels carry an offset of their own on top of the layer's, so both are taken off.
        return (layer.m_image32.GetPixel(lx - layer.m_text.GetOfsX(), ly - layer.m_text.GetOfsY()).m_v >> 24) > 0;
    case 7: {
        // The objects are drawn afresh into a strip one row high and as wide as the document.
        // Shifting them by -y brings document row y onto row 0: for y = 40 everything moves up by
        // 40. The pixel is then read at x, so hidden objects count for nothing and outlines count
        // as ink.
        CImageTile32 row(doc.GetWidth(), 1);
        CVectorList& objects = const_cast<CMangaLayer&>(layer).m_vectors;
        for (int32_t i = 0; i < objects.GetCount(); ++i) {
            CVectorObject* object = objects.GetItem(i);
            if (object->IsVisible())
                object->RenderWithOutline(row, objects.GetRenderParam(i, 1.0, 1.0, layer.GetAa(), 0, 0), -y);
        }
        return (row.GetPixel(x, 0).m_v >> 24) > 0;
    }
    default:
        return false;
    }
}

} // namespace

// ---- lists ----

std::vector<int32_t> CMangaDoc::GetMarkedLayers() const
{
    // Only layers that carry a mark themselves, in ascending index order; GetExpandedSelection
    // adds the contents of marked folders.
    std::vector<int32_t> list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (IsLayerMarked(i))
            list.push_back(i);
    }
    return list;
}

std::vector<int32_t> CMangaDoc::GetSelectedLayers() const
{
    return GetSelectedPaintableLayers(false);
}

std::vector<int32_t> CMangaDoc::GetSelectedPaintableLayers(bool onlyPaintable) const
{
    std::vector<int32_t> list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        // A mask is enough to count as paintable, whatever the kind of the layer that has it.
        if (IsLayerSelectedInTree(i) && (!onlyPaintable || layer->IsRasterOrPen() || layer->HasMask()))
            list.push_back(i);
    }
    return list;
}

// Leaves out each selected layer that lies in another selected folder, so that a command acting on
// a folder as a whole does not meet its contents a second time. With 2, 3 and 4 selected and 4 a
// folder holding 2 and 3, the result is just 4.
std::vector<int32_t> CMangaDoc::GetSelectedRootLayers() const
{
    const std::vector<int32_t> selected = GetSelectedLayers();
    std::vector<int32_t> roots;
    for (int32_t index : selected) {
        const bool inside = std::any_of(selected.begin(), selected.end(), [this, index](int32_t other) {
            return other != index && GetLayer(other)->IsFolder() && IsInFolder(index, GetLayer(other)->GetId());
        });
        if (!inside)
            roots.push_back(index);
    }
    return roots;
}

std::vector<int32_t> CMangaDoc::GetSelectedRasterLayers() const
{
    std::vector<int32_t> list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if (IsLayerSelectedInTree(i) && !layer->IsLockedOrHidden() && layer->IsRaster())
            list.push_back(i);
    }
    return list;
}

// The marked layers plus all that lies in marked folders. The outer loop runs over the layers and
// not over the marks, so an index appears once even when a layer and its folder are both marked,
// and the list is ascending. MergeSelected and CanMoveLayer rely on that order when they take
// front() and back() as the lowest and highest index.
std::vector<int32_t> CMangaDoc::GetExpandedSelection() const
{
    const std::vector<int32_t> marked = GetMarkedLayers();
    std::vector<int32_t> list;
    for (int32_t a = 0; a < GetLayerCount(); ++a) {
        const int32_t id = GetLayer(a)->GetId();
        const bool included = std::any_of(marked.begin(), marked.end(), [this, a, id](int32_t m) {
            return GetLayer(m)->GetId() == id || IsInFolder(a, GetLayer(m)->GetId());
        });
        if (included)
            list.push_back(a);
    }
    return list;
}

// An index without a layer gives an empty list, the same answer as an empty folder.
std::vector<int32_t> CMangaDoc::GetDescendants(int32_t folderIndex) const
{
    std::vector<int32_t> list;
    const CMangaLayer* folder = GetLayer(folderIndex);
    if (folder == nullptr)
        return list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (IsInFolder(i, folder->GetId()))
            list.push_back(i);
    }
    return list;
}

std::vector<int32_t> CMangaDoc::GetLayersToConvert(int32_t target) const
{
    std::vector<int32_t> list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        // A layer already in the target form is left out, so converting twice finds nothing the
        // second time. Target 32 asks for any colour layer and not one kind; changing between
        // colour depths goes through GetLayersToConvertDepth.
        const bool done = (target == 1 && layer->IsKind1()) || (target == 8 && layer->IsGrey()) ||
                          (target == 32 && layer->IsColor());
        // Text can only become a colour layer, so it is listed for target 32 and not for 1 or 8.
        const bool convertible = layer->IsRaster() || (layer->IsText() && target == 32);
        if (IsLayerSelectedInTree(i) && !done && !layer->IsLockedOrHidden() && !layer->IsMasking() && convertible)
            list.push_back(i);
    }
    return list;
}

std::vector<int32_t> CMangaDoc::GetLayersToConvertDepth(int32_t bits) const
{
    std::vector<int32_t> list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        // bits counts one channel, not the pixel: 8 stands for the 32-bit kind and 16 for the
        // 64-bit kind.
        const bool done = (bits == 8 && layer->IsKind32()) || (bits == 16 && layer->IsKind64());
        if (IsLayerSelectedInTree(i) && layer->IsColor() && !done && !layer->IsLockedOrHidden() &&
            !layer->IsMasking())
            list.push_back(i);
    }
    return list;
}

void CMangaDoc::GetVisibilityFlags(std::vector<int32_t>& flags) const
{
    // The flags are appended, so entry i belongs to layer i only if the vector comes in empty.
    // Each is the layer's own flag and takes no account of a hidden parent folder.
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        flags.push_back(GetLayer(i)->IsVisible() ? 1 : 0);
}

std::vector<int32_t> CMangaDoc::GetLayersInRect(const TRect& rect, bool selectedOnly, bool skipClipping) const
{
    // Clipping layers are left out only when both the caller and the settings ask for it; without
    // settings they stay in.
    const bool excludeClipping = skipClipping && m_settings != nullptr && m_settings->m_excludeClipping != 0;
    std::vector<int32_t> list;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if ((selectedOnly && !IsMarkedInTree(i)) || !IsLayerVisibleInTree(i) || IsLayerLockedInTree(i) ||
            layer->IsFolder() || (excludeClipping && layer->IsClipping()))
            continue;
        TRect common;
        // The cached bounds are in layer coordinates, so the rectangle is moved there first: x 100
        // becomes 70 for a layer offset by 30.
        common.SetIntersect(TRect(rect, -layer->GetOfsX(), -layer->GetOfsY()), layer->GetCachedBounds());
        if (!common.IsEmpty())
            list.push_back(i);
    }
    return list;
}

// Walks from the top layer down, so the first entry is the topmost hit. The list is appended to
// and the result only tells whether it is non-empty, so it must come in empty for the answer to be
// about this point.
bool CMangaDoc::GetLayersAtPoint(int32_t x, int32_t y, bool skipDrafts, std::vector<int32_t>& layers) const
{
    for (int32_t i = GetLayerCount() - 1; i >= 0; --i) {
        const CMangaLayer* layer = GetLayer(i);
        if (layer->GetAlpha() == 0 || !IsLayerVisibleInTree(i) || (skipDrafts && IsDraftInTree(i)) ||
            layer->IsFolder() || layer->IsMasking())
            continue;
        // A clipped layer shows only where its base has ink, so a hidden base or one without ink
        // at the point rules it out. If no base is found the layer is tested like an unclipped
        // one.
        if (layer->IsClipping()) {
            const CMangaLayer* base = GetLayer(GetClippingBase(i));
            if (base != nullptr && (!base->IsVisible() || !HasInkAt(*this, *base, x, y)))
                continue;
        }
        const CMaterialList& materials = layer->GetMaterials();
        // The rendered materials lie in document coordinates, so x and y are used without the
        // layer offset. The else keeps a layer with both a material and ink at the point from
        // being listed twice.
        if (materials.HasItems() && (materials.GetRenderedCache().GetPixel(x, y).m_v >> 24) != 0)
            layers.push_back(i);
        else if (HasInkAt(*this, *layer, x, y))
            layers.push_back(i);
    }
    return !layers.empty();
}

// ---- checks ----

bool CMangaDoc::HasMultipleSelection() const
{
    // One marked folder with a single layer in it already counts as two.
    return GetExpandedSelection().size() >= 2;
}

bool CMangaDoc::HasSelectionOnSingleLayer(bool force) const
{
    return force || (GetSelectedLayers().size() <= 1 && HasSelection());
}

bool CMangaDoc::IsCurrentSingleLayer() const
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    // An empty folder passes as a single layer, since it has no contents to take along.
    return current != nullptr && (!current->IsFolder() || GetDescendants(GetCurrentIndex()).empty());
}

bool CMangaDoc::CanMergeFolder() const
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    // MergeFolder adds the merged layer before it deletes the folder, so there must be room for
    // one more layer even though the count drops in the end.
    return GetLayerCount() < kMaxLayers && current != nullptr && current->IsFolder() &&
           !GetDescendants(GetCurrentIndex()).empty();
}

bool CMangaDoc::CanUngroup() const
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    // CancelFolder removes the folder layer itself, so a folder that is the only layer is refused:
    // nothing would be left.
    return GetMarkedLayers().size() <= 1 && current != nullptr && current->IsFolder() && GetLayerCount() > 1;
}

bool CMangaDoc::CanSelectPixels() const
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    if (GetMarkedLayers().size() > 1 || current == nullptr)
        return false;
    // Mask editing and vector layers pass without a look at their pixels; the raster and pen
    // layers below need some.
    if (current->IsEditingMask() || current->IsVector())
        return true;
    if (current->IsRaster() || current->IsPen())
        return current->HasPixels();
    return current->IsFolder() && !GetCurrentFolderContentBounds(false).IsEmpty();
}

int32_t CMangaDoc::GetDuplicateLayerCount() const
{
    if (GetMarkedLayers().size() != 1)
        return static_cast<int32_t>(GetExpandedSelection().size());
    if (IsCurrentSingleLayer())
        return 1;
    int32_t first = 0;
    int32_t last = 0;
    // Both ends of the range belong to it, so 3 to 6 counts 4 layers. A folder whose range is not
    // found gives 0, which CanDuplicateLayers takes as a refusal.
    return GetFolderRange(GetCurrentIndex(), first, last) ? last - first + 1 : 0;
}

bool CMangaDoc::CanDuplicateLayers() const
{
    const int32_t count = GetDuplicateLayerCount();
    // A count of 0 also comes from having no marks at all, so the number of marks tells the two
    // cases apart. Reaching kMaxLayers exactly is still allowed.
    const bool brokenFolder = count == 0 && GetMarkedLayers().size() == 1;
    return !brokenFolder && GetLayerCount() + count <= kMaxLayers;
}

bool CMangaDoc::CanRemoveLayers() const
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    if (current == nullptr)
        return false;
    const bool everything = static_cast<int32_t>(GetExpandedSelection().size()) == GetLayerCount();
    const bool removable = !everything && GetLayerCount() > 1;
    // The order of the checks matters: a lock refuses even while a mask is edited, but an edited
    // mask passes before the rules about the last layers are applied.
    if (IsLayerLockedInTree(GetCurrentIndex()))
        return false;
    if (current->IsEditingMask())
        return true;
    // The folder takes its contents with it: of 5 layers, a folder with 4 inside leaves 5 - 1 - 4
    // = 0 and is refused. This counts from the current folder and so does not depend on the marks.
    if (current->IsFolder() &&
        GetLayerCount() - 1 - static_cast<int32_t>(GetDescendants(GetCurrentIndex()).size()) <= 0)
        return false;
    return removable;
}

bool CMangaDoc::CanMoveLayer(int32_t target, int32_t source, int32_t newParent) const
{
    const CMangaLayer* moved = GetLayer(source);
    if (moved == nullptr || GetLayerCount() == 1)
        return false;
    // The same index with another parent is still a move, into or out of a folder.
    if (target == source && moved->GetParentId() == newParent)
        return false;
    if (GetMarkedLayers().size() > 1) {
        const std::vector<int32_t> expanded = GetExpandedSelection();
        // Several layers have to land clear of the whole span from the lowest to the highest: with
        // 2, 3 and 5 marked, targets 2 to 5 are refused, 4 among them although it is not marked,
        // while 1 and 6 are accepted.
        return !expanded.empty() && (target < expanded.front() || target > expanded.back());
    }
    if (target == source || target == source + 1 || !moved->IsFolder())
        return true;
    const CMangaLayer* there = GetLayer(target);
    // A folder must not land among its own contents, or it would become its own ancestor. No layer
    // at the target, or one at top level, cannot be inside it; otherwise the target layer's id is
    // looked up among the folder's descendants.
    return there == nullptr || there->IsTopLevel() || !IsIdInIndexList(GetDescendants(source), there->GetId());
}

bool CMangaDoc::LayerHasContent(const CMangaLayer* layer) const
{
    if (layer == nullptr)
        return false;
    if (layer->IsRasterOrPen())
        return layer->HasPixels();
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    return layer->IsFolder() && current != nullptr && current->IsFolder() && !current->GetDraftRect().IsEmpty();
}

bool CMangaDoc::AnySelectedLayerHasContent() const
{
    const bool selection = HasSelection();
    for (int32_t i : GetMarkedLayers()) {
        const CMangaLayer* layer = GetLayer(i);
        // Locked layers do not count, whether locked themselves or through a folder, and pen
        // layers do not count while there is a selection.
        if (IsLayerLockedInTree(i) || (layer->IsPen() && selection))
            continue;
        if (LayerHasContent(layer))
            return true;
    }
    return false;
}

bool CMangaDoc::CurrentLayerHasContent() const
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    // Mask editing and vector layers count as having content without a look at their pixels, as in
    // CanSelectPixels.
    return GetMarkedLayers().size() <= 1 && current != nullptr &&
           (current->IsEditingMask() || current->IsVector() || LayerHasContent(current));
}

bool CMangaDoc::HasEditableSelectedContent() const
{
    // With at most one mark the current layer alone decides, so a marked folder is judged as
    // itself; with more, one suitable layer anywhere in the expanded selection is enough.
    if (GetMarkedLayers().size() <= 1)
        return HasEditableContent(GetLayer(GetCurrentIndex()));
    const std::vector<int32_t> expanded = GetExpandedSelection();
    return std::any_of(expanded.begin(), expanded.end(),
                       [this](int32_t i) { return HasEditableContent(GetLayer(i)); });
}

} // namespace vask
