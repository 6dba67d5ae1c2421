// The folder tree of the flat layer list: parents, folder blocks, marks,
// visibility, lock and the other flags a folder passes to its contents, and
// the clipping groups of the compositor.
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"

namespace vask {

namespace {

// Answers questions about a tree that is stored as a flat list, where a folder stands above its
// contents and layers point to their parent. Most of the walking upwards goes through Climb, which
// hands the enclosing folders to a small function from the inside out. That function gathers a
// result or stops the walk, and inherited flags, depth and compositing targets are built on it.
// Folder ranges and clipping groups scan the list itself. Parents are found either by id or by the
// parent index stored in the layer, and the second way needs those indices to be current.
const bool kByIds = true;
const bool kByIndices = false;

} // namespace

// True only when the walk reaches a top-level layer. It is false when f stops it by returning
// true, when a parent is missing, or when there are more steps than layers, which ends a cycle.
// Callers that need the reason record it in a captured variable.
template <class TFunc>
bool CMangaDoc::Climb(int32_t index, bool byIds, TFunc f) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    for (int32_t steps = 0; !layer->IsTopLevel(); ++steps) {
        const int32_t parent = byIds ? FindLayerIndex(layer->GetParentId()) : layer->GetParentIndex();
        // The parent is checked before f runs, so f may use GetLayer(parent) without a null test.
        if (GetLayer(parent) == nullptr || steps >= GetLayerCount() || f(parent))
            return false;
        layer = GetLayer(parent);
    }
    return true;
}

// The search starts at the layer itself and goes down, skipping layers with another parent, such
// as the contents of a sibling folder.
template <class TTest>
int32_t CMangaDoc::FindInGroupBelow(int32_t index, TTest test) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return -1;
    for (int32_t j = index; j >= 0; --j) {
        const CMangaLayer* other = GetLayer(j);
        if (other->GetParentId() == layer->GetParentId() && test(*other))
            return j;
    }
    return -1;
}

// ---- tree structure ----

int32_t CMangaDoc::GetParentIndex(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    return layer == nullptr || layer->IsTopLevel() ? -1 : FindLayerIndex(layer->GetParentId());
}

// A top-level layer has depth 0. If the chain is broken, the folders reached so far are counted.
int32_t CMangaDoc::GetLayerDepth(int32_t index) const
{
    int32_t depth = 0;
    Climb(index, kByIds, [&depth](int32_t) {
        ++depth;
        return false;
    });
    return depth;
}

bool CMangaDoc::IsInFolder(int32_t index, int32_t folderId) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    if (layer->GetParentId() == folderId)
        return true;
    bool inside = false;
    Climb(index, kByIds, [this, folderId, &inside](int32_t parent) {
        // The direct parent was tested above, so each step looks one level further, at the parent
        // of the folder just reached.
        inside = GetLayer(parent)->GetParentId() == folderId;
        return inside;
    });
    return inside;
}

// From the lowest descendant at any depth up to the folder itself. The layers between are not
// checked, so foreign ones may lie inside. Without contents the result is false and first and last
// keep their values.
bool CMangaDoc::GetFolderRange(int32_t index, int32_t& first, int32_t& last) const
{
    const CMangaLayer* folder = GetLayer(index);
    if (folder == nullptr || !folder->IsFolder())
        return false;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (IsInFolder(i, folder->GetId())) {
            first = i;
            last = index;
            return true;
        }
    }
    return false;
}

// Unlike GetFolderRange, this stops at the first layer that is not inside, and accepts an empty
// folder with first equal to last. With the folder at 6 and members at 5, 4 and 2, the block is 4
// to 6 while the range is 2 to 6.
bool CMangaDoc::GetFolderBlock(int32_t index, int32_t& first, int32_t& last) const
{
    const CMangaLayer* folder = GetLayer(index);
    if (folder == nullptr || !folder->IsFolder())
        return false;
    first = last = index;
    while (first > 0 && IsInFolder(first - 1, folder->GetId()))
        --first;
    return true;
}

bool CMangaDoc::IsInParentBlock(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    if (layer->IsTopLevel())
        return true;
    int32_t first = 0;
    int32_t last = 0;
    // A missing parent, or one that is no folder, makes GetFolderBlock fail, so the layer counts
    // as misplaced.
    return GetFolderBlock(GetParentIndex(index), first, last) && index >= first && index <= last;
}

bool CMangaDoc::IsTreeConsistent() const
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (!IsInParentBlock(i))
            return false;
    }
    return true;
}

// A top-level layer gives its own index; a chain that never reaches the top gives -1.
int32_t CMangaDoc::GetTopLevelIndex(int32_t index) const
{
    int32_t top = index;
    return Climb(index, kByIds, [&top](int32_t parent) {
        top = parent;
        return false;
    }) ? top : -1;
}

CMangaLayer* CMangaDoc::FindTopLevelFolder(int32_t id, bool byIds) const
{
    const int32_t start = FindLayerIndex(id);
    int32_t found = -1;
    auto test = [this, &found](int32_t i) {
        if (GetLayer(i)->IsFolder() && GetLayer(i)->IsTopLevel())
            found = i;
        return found >= 0;
    };
    // The start layer may itself be the folder sought. If the top of the chain is not a folder,
    // found stays -1.
    if (id != -1 && start >= 0 && !test(start))
        Climb(start, byIds, test);
    return GetLayer(found);
}

CMangaLayer* CMangaDoc::GetTopLevelFolder(int32_t id) const
{
    return FindTopLevelFolder(id, kByIndices);
}

CMangaLayer* CMangaDoc::GetTopLevelFolderByIds(int32_t id) const
{
    return FindTopLevelFolder(id, kByIds);
}

int32_t CMangaDoc::CountTopLevelLayers() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        count += GetLayer(i)->IsTopLevel() ? 1 : 0;
    return count;
}

// The folders at every level above store the same id, so SelectFrame can return to this layer from
// whichever of them is the frame. A current folder is not remembered.
void CMangaDoc::RememberActiveChild()
{
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    if (current == nullptr || current->IsFolder())
        return;
    Climb(GetCurrentIndex(), kByIds, [this, current](int32_t parent) {
        GetLayer(parent)->SetActiveChildId(current->GetId());
        return false;
    });
}

void CMangaDoc::MarkLayerChanged(CMangaLayer* layer)
{
    if (layer == nullptr)
        return;
    layer->SetModified();
    int32_t index = 0;
    // For a layer that is not in the list the index ends at the layer count, Climb finds nothing
    // there, and just the layer itself is flagged.
    while (index < GetLayerCount() && GetLayer(index) != layer)
        ++index;
    Climb(index, kByIds, [this](int32_t parent) {
        GetLayer(parent)->SetModified();
        return false;
    });
}

void CMangaDoc::OpenEnclosingFolders(int32_t index)
{
    Climb(index, kByIds, [this](int32_t parent) {
        GetLayer(parent)->SetFolderOpen(true);
        return false;
    });
}

// clipped is only ever set to true, so the caller must start it at false.
int32_t CMangaDoc::GetRowIndent(int32_t index, bool& clipped) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer != nullptr && layer->IsClippingOrMasking())
        clipped = true;
    return GetLayerDepth(index);
}

// ---- marks in the tree ----

bool CMangaDoc::IsEnclosingFolderSelected(int32_t index) const
{
    bool selected = false;
    Climb(index, kByIds, [this, &selected](int32_t parent) {
        selected = IsLayerMarked(parent);
        return selected;
    });
    return selected;
}

bool CMangaDoc::IsLayerSelectedInTree(int32_t index) const
{
    return IsLayerMarked(index) || IsEnclosingFolderSelected(index);
}

bool CMangaDoc::IsMarkedInTree(int32_t index) const
{
    return IsLayerSelectedInTree(index);
}

// The deepest format among the selected, unlocked, visible raster layers wins: one colour layer
// among grey ones gives 32. No suitable layer gives 0.
int32_t CMangaDoc::GetSelectedLayersBitDepth() const
{
    bool has32 = false;
    bool has8 = false;
    bool has1 = false;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if (!layer->IsRaster() || layer->IsLockedOrHidden() || !IsLayerSelectedInTree(i))
            continue;
        has32 = has32 || layer->IsColor();
        has8 = has8 || layer->IsGrey();
        has1 = has1 || layer->IsKind1();
    }
    return has32 ? 32 : (has8 ? 8 : (has1 ? 1 : 0));
}

bool CMangaDoc::IsIdInIndexList(const std::vector<int32_t>& indices, int32_t id) const
{
    for (int32_t index : indices) {
        const CMangaLayer* layer = GetLayer(index);
        if (layer != nullptr && layer->GetId() == id)
            return true;
    }
    return false;
}

// ---- inherited flags ----

bool CMangaDoc::IsLayerVisibleInTree(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    // The test stops at a hidden folder, which makes Climb return false; a broken parent chain
    // therefore counts as hidden too.
    return layer != nullptr && layer->IsVisible() &&
           Climb(index, kByIds, [this](int32_t parent) { return !GetLayer(parent)->IsVisible(); });
}

// Works on stored parent indices. broken is set for a missing layer and for a layer or folder that
// is its own parent, and is not reset here, so one variable can gather the result of several
// calls.
bool CMangaDoc::IsShownInTree(int32_t index, bool& broken) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr) {
        broken = true;
        return false;
    }
    bool selfParent = false;
    const bool shown = layer->IsVisible() && Climb(index, kByIndices, [this, &selfParent](int32_t parent) {
        const CMangaLayer* folder = GetLayer(parent);
        selfParent = folder->GetParentIndex() == parent;
        return selfParent || !folder->IsVisible();
    });
    if (layer->GetParentIndex() == index || selfParent) {
        broken = true;
        return false;
    }
    return shown;
}

// The layer's own visibility plays no part; the folders above decide.
bool CMangaDoc::HasHiddenAncestor(int32_t index) const
{
    bool hidden = false;
    Climb(index, kByIndices, [this, &hidden](int32_t parent) {
        hidden = !GetLayer(parent)->IsVisible();
        return hidden;
    });
    return hidden;
}

// The layer's own flag is asked first, and the folders above only if it is not set.
bool CMangaDoc::HasFlagInTree(int32_t index, bool (CMangaLayer::*flag)() const) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    bool set = (layer->*flag)();
    if (!set) {
        Climb(index, kByIds, [this, flag, &set](int32_t parent) {
            set = (GetLayer(parent)->*flag)();
            return set;
        });
    }
    return set;
}

bool CMangaDoc::IsLayerLockedInTree(int32_t index) const
{
    return HasFlagInTree(index, &CMangaLayer::IsLocked);
}

bool CMangaDoc::IsDraftInTree(int32_t index) const
{
    return HasFlagInTree(index, &CMangaLayer::IsDraft);
}

bool CMangaDoc::IsReferenceInTree(int32_t index) const
{
    return HasFlagInTree(index, &CMangaLayer::IsReference);
}

// A vector layer must itself be visible and unlocked, as must its folders. A folder is refused for
// its own state or that of a folder above. For other kinds only the folders above are tested here.
bool CMangaDoc::IsTreeEditable(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    if (layer->IsVector())
        return IsLayerVisibleInTree(index) && !IsLayerLockedInTree(index);
    if (layer->IsFolder() && layer->IsLockedOrHidden())
        return false;
    bool blocked = false;
    Climb(index, kByIds, [this, &blocked](int32_t parent) {
        blocked = GetLayer(parent)->IsLockedOrHidden();
        return blocked;
    });
    return !blocked;
}

// Whether a folder is open itself does not matter here: a closed folder still has its own row, and
// just its contents lose theirs.
bool CMangaDoc::IsOpenInTree(int32_t index) const
{
    if (GetLayer(index) == nullptr)
        return false;
    bool closed = false;
    Climb(index, kByIds, [this, &closed](int32_t parent) {
        closed = !GetLayer(parent)->IsFolderOpen();
        return closed;
    });
    return !closed;
}

bool CMangaDoc::HasHiddenBitmap(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    if (!layer->IsFolder())
        return !layer->IsVisible();
    int32_t first = 0;
    int32_t last = 0;
    if (!GetFolderRange(index, first, last))
        return false;
    // Stops before last, which is the folder itself. A raster layer counts by its own flag, not by
    // that of a subfolder around it.
    for (int32_t i = first; i < last; ++i) {
        if (GetLayer(i)->IsRaster() && !GetLayer(i)->IsVisible())
            return true;
    }
    return false;
}

// Rows run from the highest index down: with 5 layers and no closed folder, index 3 is row 1. A
// layer inside a closed folder has no row and gives -1.
int32_t CMangaDoc::GetVisibleRowIndex(int32_t index) const
{
    if (!IsOpenInTree(index))
        return -1;
    int32_t row = 0;
    for (int32_t i = GetLayerCount() - 1; i > index; --i)
        row += IsOpenInTree(i) ? 1 : 0;
    return row;
}

// ---- clipping groups ----

bool CMangaDoc::HasClippedLayers(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr || layer->IsClippingOrMasking())
        return false;
    for (int32_t j = index + 1; j < GetLayerCount(); ++j) {
        // The nearest sibling above settles it: if that one is a clip base, it starts a group of
        // its own.
        if (GetLayer(j)->GetParentId() == layer->GetParentId())
            return !GetLayer(j)->IsClipBase();
    }
    return false;
}

int32_t CMangaDoc::GetClippingBase(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr || !layer->IsClippingOrMasking())
        return -1;
    return FindInGroupBelow(index, [](const CMangaLayer& other) { return !other.IsClippingOrMasking(); });
}

// Gives the base index if the layer is the last of its clipping group, else -1. With base 2 and
// clipped layers 3 and 4, index 3 gives -1 and index 4 gives 2. A pass-through folder further up
// does not count as a later member.
int32_t CMangaDoc::GetClipGroupEnd(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer != nullptr && !layer->IsClippingOrMasking())
        return -1;
    const int32_t base = GetClippingBase(index);
    for (int32_t j = index + 1; j < GetLayerCount(); ++j) {
        const int32_t otherBase = GetClippingBase(j);
        const CMangaLayer* other = GetLayer(j);
        if (otherBase != -1 && otherBase == base && !(other->IsFolder() && other->IsPassThrough()))
            return -1;
    }
    return base;
}

// Looks just at the next list entry, and can turn end on but not off.
void CMangaDoc::ForceClipGroupEnd(int32_t index, bool& end) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr || !layer->IsClippingOrMasking() || HasHiddenAncestor(index))
        return;
    const CMangaLayer* above = GetLayer(index + 1);
    if (above == nullptr || !above->IsClippingOrMasking() || above->GetParentId() != layer->GetParentId())
        end = true;
}

// A clip base finds itself. baseIndex is written in each case, as -1 when there is no base, while
// rect keeps its value if the base has no clip rectangle for the slot.
CImage32* CMangaDoc::GetClipGroupImage32(int32_t index, TRect& rect, int32_t& baseIndex, int32_t slot) const
{
    baseIndex = FindInGroupBelow(index, [](const CMangaLayer& other) { return other.IsClipBase(); });
    CMangaLayer* base = GetLayer(baseIndex);
    if (base == nullptr)
        return nullptr;
    if (const TRect* clip = base->GetClipRect(slot))
        rect = *clip;
    return base->GetClipImage32(slot);
}

CImage64* CMangaDoc::GetClipGroupImage64(int32_t index, TRect& rect, int32_t& baseIndex, int32_t slot) const
{
    baseIndex = FindInGroupBelow(index, [](const CMangaLayer& other) { return other.IsClipBase(); });
    CMangaLayer* base = GetLayer(baseIndex);
    if (base == nullptr)
        return nullptr;
    if (const TRect* clip = base->GetClipRect(slot))
        rect = *clip;
    return base->GetClipImage64(slot);
}

void CMangaDoc::ResetCompositeSlots(int32_t slot)
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        GetLayer(i)->SetBandClear(true, slot);
        GetLayer(i)->SetClipClear(true, slot);
    }
}

// Returns the nearest enclosing folder that is not pass-through, or -1 if there is none. visible
// and opacity must hold the layer's own values on entry, since the pass-through folders on the way
// are multiplied in. The folder at stop does not end the walk; its visibility and alpha are merely
// left out.
int32_t CMangaDoc::GetCompositeTarget(int32_t index, bool& visible, int32_t& opacity, int32_t stop) const
{
    int32_t target = -1;
    Climb(index, kByIds, [this, stop, &target, &visible, &opacity](int32_t parent) {
        const CMangaLayer* folder = GetLayer(parent);
        if (!folder->IsPassThrough()) {
            target = parent;
            return true;
        }
        if (parent != stop) {
            visible = visible && folder->IsVisible();
            // Each step rounds down: opacity 200 under two folders of alpha 128 becomes 100, then
            // 50.
            opacity = opacity * folder->GetAlpha() / 255;
        }
        return false;
    });
    return target;
}

// Considers just the entry directly above in the list, without comparing parents. The topmost
// layer gives null. stencil is set to true when it applies and otherwise left alone.
CMangaLayer* CMangaDoc::GetMaskLayerAbove(const CMangaLayer* layer, bool& stencil) const
{
    for (int32_t i = 0; i + 1 < GetLayerCount(); ++i) {
        if (GetLayer(i) != layer)
            continue;
        CMangaLayer* above = GetLayer(i + 1);
        if (!above->IsKind8() || !above->IsMasking())
            return nullptr;
        if (above->IsStencilType())
            stencil = true;
        return above;
    }
    return nullptr;
}

} // namespace vask
