// The current layer and the caches rebuilt on every change of it: working
// copies, parent indices, pass-through chains, folder and document bounds
// and, in animation mode, the frame state.
#include "_manga/document/manga_doc.h"

#include "_manga/core/profiling.h"
#include "_manga/document/manga_anime.h"
#include "_manga/layer/manga_layer.h"

#include <algorithm>
#include <unordered_map>

namespace vask {

namespace {

// SetCurrentLayer and RefreshCurrentLayer both lead to OnCurrentLayerChanged, which runs a fixed
// chain of steps, each timed under one of these slots. The order counts: pass-through chains climb
// by parent index, so the indices are renewed first. Folder bounds climb by parent id instead and
// use each layer's cached bounds. The mask methods change the current layer, update it and then
// refresh, so that the caches follow the new pixels.
enum TRefreshSlot {
    SLOT_SNAPSHOTS = 81,
    SLOT_STROKE_BUFFERS = 82,
    SLOT_PARENT_INDICES = 83,
    SLOT_PASS_THROUGH = 84,
    SLOT_BOUNDS = 85,
    SLOT_ANIMATION = 86
};

} // namespace

// Takes any index and always returns true. With 10 layers, -5 selects layer 0 and 12 selects layer
// 9; with none, the index ends at -1 and the caches are rebuilt without touching m_current or the
// marks.
bool CMangaDoc::SetCurrentLayer(int32_t index)
{
    index = std::max(index, 0);
    index = std::min(index, GetLayerCount() - 1);
    if (index < 0) {
        OnCurrentLayerChanged(-1);
        RememberActiveChild();
        return true;
    }
    m_layers.m_current = index;
    // Choosing a layer drops a multiple selection and leaves the new layer marked before the marks
    // are normalized. An index beyond the mark list changes no marks.
    if (index < m_layers.m_markCount) {
        m_layers.m_currentMark = index;
        m_layers.ClearMarks();
        m_layers.SetMarked(index, true);
        NormalizeLayerMarks(m_layers);
    }
    OnCurrentLayerChanged(index);
    RememberActiveChild();
    return true;
}

bool CMangaDoc::RefreshCurrentLayer()
{
    OnCurrentLayerChanged(GetLayerCount() > 0 ? GetCurrentIndex() : -1);
    RememberActiveChild();
    return true;
}

void CMangaDoc::OnCurrentLayerChanged(int32_t index)
{
    TimeStep(SLOT_SNAPSHOTS, [this] {
        SnapshotCurrentLayer();
        SnapshotSelection();
        SnapshotLayerMask();
    });
    TimeStep(SLOT_STROKE_BUFFERS, [this] { ResizeStrokeBuffers(); });
    TimeStep(SLOT_PARENT_INDICES, [this] { UpdateParentIndices(); });
    TimeStep(SLOT_PASS_THROUGH, [this] { UpdatePassThroughChains(false); });
    TimeStep(SLOT_BOUNDS, [this] {
        UpdateAllFolderBounds();
        UpdateDocumentBounds();
    });
    TimeStep(SLOT_ANIMATION, [this, index] {
        // Leaves only this step, not the whole method.
        if (!m_anime->IsEnabled())
            return;
        // The frame list is rebuilt first, because the current frame and the onion skins are
        // looked up from it by the top-level index.
        m_anime->SetFrameList(m_anime->BuildFrameList());
        const int32_t top = GetTopLevelIndex(index);
        m_anime->SetCurrentFrameFromLayer(top);
        m_anime->UpdateOnionSkins(top);
    });
}

// Adds marks and clears none, so a fresh selection needs SetCurrentLayer beforehand. Indices
// outside the list are ignored.
void CMangaDoc::SelectLayers(const std::vector<int32_t>& indices)
{
    for (int32_t index : indices) {
        if (m_layers.IsItemIndex(index) && index != GetCurrentIndex())
            m_layers.SetMarked(index, true);
    }
    NormalizeLayerMarks(m_layers);
}

// Lists the pass-through parents from the nearest outwards; a folder or a bad index gives an empty
// list. It climbs by stored parent index, so UpdateParentIndices must have run since the last
// change of the list. With stopAtFolder the climb ends once it stands on a folder, which leaves at
// most the direct parent of a layer in a folder.
std::vector<CMangaLayer*> CMangaDoc::GetPassThroughAncestors(int32_t index, bool stopAtFolder) const
{
    std::vector<CMangaLayer*> chain;
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr || layer->IsFolder())
        return chain;
    // A damaged file may link parents in a cycle: no more steps than layers.
    for (int32_t steps = 0; steps < GetLayerCount(); ++steps) {
        if (stopAtFolder && layer->IsFolder())
            break;
        CMangaLayer* parent = GetLayer(layer->GetParentIndex());
        if (parent == nullptr)
            break;
        // A parent that is not pass-through is left out but does not end the climb.
        if (parent->IsPassThrough())
            chain.push_back(parent);
        layer = parent;
    }
    return chain;
}

void CMangaDoc::UpdatePassThroughChains(bool stopAtFolder)
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        // Cleared for every layer, so one that is not shown in the tree keeps no old chain.
        layer->m_throughAncestors.clear();
        bool broken = false;
        if (IsShownInTree(i, broken))
            layer->m_throughAncestors = GetPassThroughAncestors(i, stopAtFolder);
    }
}

// Each folder's bounds: the union of the visible layers in it (as IsInFolder
// finds them), folders aside. One climb per layer, each step an id looked up
// in a map, adds its bounds to every folder id met, in the order of the list.
void CMangaDoc::UpdateAllFolderBounds()
{
    std::unordered_map<int32_t, int32_t> indexOfId;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        indexOfId.emplace(GetLayer(i)->GetId(), i); // the first, as FindLayerIndex
    std::unordered_map<int32_t, TRect> boundsOfId;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if (!layer->IsVisible() || layer->IsFolder())
            continue;
        // Bound to the starting layer's rectangle, which stays the one added while the layer
        // pointer moves up the tree.
        const TRect& bounds = layer->GetCachedBounds();
        boundsOfId[layer->GetParentId()].Include(bounds);
        // A damaged file may link parents in a cycle: no more steps than layers.
        for (int32_t steps = 0; !layer->IsTopLevel() && steps < GetLayerCount(); ++steps) {
            // A layer in folder 7, itself inside folder 3, has already been added to 7; this step
            // finds 7 and adds the bounds to its parent 3. A parent id that no layer has ends the
            // climb.
            const auto parent = indexOfId.find(layer->GetParentId());
            if (parent == indexOfId.end())
                break;
            layer = GetLayer(parent->second);
            boundsOfId[layer->GetParentId()].Include(bounds);
        }
    }
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* folder = GetLayer(i);
        if (!folder->IsFolder())
            continue;
        const auto bounds = boundsOfId.find(folder->GetId());
        // A folder without visible layers gets an empty rectangle instead of keeping its old one.
        folder->m_bounds = bounds != boundsOfId.end() ? bounds->second : TRect();
    }
}

void CMangaDoc::RemoveCurrentLayerMask()
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || !layer->HasMask())
        return;
    layer->DeleteMask();
    // Before the refresh, so that snapshots and bounds are taken from the layer as it is without
    // its mask.
    layer->UpdateAll();
    RefreshCurrentLayer();
}

void CMangaDoc::ApplyCurrentLayerMask()
{
    CMangaLayer* layer = GetLayer(GetCurrentIndex());
    if (layer == nullptr || !layer->HasMask())
        return;
    layer->ApplyMask();
    layer->UpdateAll();
    RefreshCurrentLayer();
}

// ---- animation frames ----

bool CMangaDoc::IsInCurrentFrame(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return false;
    const CMangaLayer* frame = GetTopLevelFolder(layer->GetId());
    const std::vector<int32_t>& frames = m_anime->GetFrameList();
    // With a base layer in use, the first frame of the list belongs to every frame, so its layers
    // pass whichever frame is current.
    if (frame != nullptr && m_anime->IsBaseLayer() && !frames.empty()) {
        const CMangaLayer* base = GetLayer(frames.front());
        if (base != nullptr && base->GetId() == frame->GetId())
            return true;
    }
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    const CMangaLayer* currentFrame = current != nullptr ? GetTopLevelFolder(current->GetId()) : nullptr;
    // Layers outside any top-level folder belong to no frame and count as present in all; the same
    // holds for every layer while the current one lies outside.
    return currentFrame == nullptr || frame == nullptr || currentFrame->GetId() == frame->GetId();
}

// Only outermost folders are frames, and only in animation mode; a folder nested in a frame is
// ordinary content.
bool CMangaDoc::IsFrameFolder(int32_t index) const
{
    const CMangaLayer* layer = GetLayer(index);
    return m_anime->IsEnabled() && layer != nullptr && layer->IsFolder() && layer->IsTopLevel();
}

} // namespace vask
