// The layers a command acts on, moving the current layer by id or by
// animation frame, saving and restoring the layer selection, and deleting
// and duplicating layers and folders.
#include "_manga/document/manga_doc.h"

#include "_manga/document/manga_anime.h"
#include "_manga/layer/manga_layer.h"

#include <algorithm>
#include <unordered_map>

namespace vask {

namespace {

// Object kind of the 3D scenes, whose names the 3D editor lists.
const int32_t kObject3DKind = 12;

// A folder is accepted as a target of its own just in this case; otherwise it only passes its mark
// on to its contents.
bool IsFolderEditingMask(const CMangaLayer& layer)
{
    return layer.IsFolder() && layer.IsEditingMask();
}

} // namespace

// ---- targets and selection ----

std::vector<int32_t> CMangaDoc::GetTargetLayers() const
{
    // A current folder whose mask is being edited is the sole target, and the marks are not
    // consulted.
    const CMangaLayer* current = GetLayer(GetCurrentIndex());
    if (current != nullptr && IsFolderEditingMask(*current))
        return {GetCurrentIndex()};
    std::vector<int32_t> targets;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        // A mark on an enclosing folder counts as well, so marking a folder reaches the raster
        // layers at any depth inside it.
        if (IsLayerSelectedInTree(i) && !layer->IsLockedOrHidden() &&
            (layer->IsRaster() || IsFolderEditingMask(*layer)))
            targets.push_back(i);
    }
    return targets;
}

// The current index comes first, or -1 without layers, then the other marked ones in ascending
// order: with 3 current and 1, 3 and 5 marked the result is 3, 1, 5. RestoreLayerSelection relies
// on the first place.
std::vector<int32_t> CMangaDoc::GetLayerSelection() const
{
    std::vector<int32_t> selection;
    selection.push_back(GetLayerCount() > 0 ? GetCurrentIndex() : -1);
    for (int32_t i = 0; i < m_layers.m_markCount; ++i) {
        if (i != selection.front() && m_layers.IsMarked(i))
            selection.push_back(i);
    }
    return selection;
}

void CMangaDoc::RestoreLayerSelection(const std::vector<int32_t>& selection)
{
    if (selection.empty())
        return;
    SetCurrentLayer(selection.front());
    for (size_t k = 1; k < selection.size(); ++k) {
        // Positions that no longer exist are skipped. The rest are plain indices, not ids, so they
        // mean the same layers only while the order is unchanged.
        if (m_layers.IsItemIndex(selection[k]))
            m_layers.SetMarked(selection[k], true);
    }
    NormalizeLayerMarks(m_layers);
}

void CMangaDoc::SelectLayerById(int32_t id)
{
    const int32_t index = FindLayerIndex(id);
    if (index >= 0)
        SetCurrentLayer(index);
}

// A frame that is a plain layer becomes current itself. For a folder the remembered child is
// chosen, or, if none was remembered, the direct child with the lowest index. An empty folder
// changes nothing.
void CMangaDoc::SelectFrame(int32_t index)
{
    const CMangaLayer* frame = GetLayer(index);
    if (frame == nullptr)
        return;
    if (!frame->IsFolder()) {
        SetCurrentLayer(index);
        return;
    }
    if (frame->GetActiveChildId() != -1) {
        SelectLayerById(frame->GetActiveChildId());
        return;
    }
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (GetLayer(i)->GetParentId() == frame->GetId()) {
            SetCurrentLayer(i);
            return;
        }
    }
}

void CMangaDoc::SelectAdjacentFrame(bool next)
{
    const std::vector<int32_t> frames = m_anime->BuildFrameList();
    if (frames.size() < 2)
        return;
    int32_t target = next ? m_anime->GetNextFrameLayer() : m_anime->GetPrevFrameLayer();
    // No neighbour on that side: the step wraps round to the other end of the frame list.
    if (target == -1)
        target = next ? frames.front() : frames.back();
    SelectFrame(target);
}

// The marks survive if the new current layer is already among them; otherwise they are replaced by
// that layer alone. OnCurrentLayerChanged comes last, when index and marks agree.
void CMangaDoc::SetCurrentLayerKeepMarks(int32_t index)
{
    if (GetLayerCount() == 0) {
        OnCurrentLayerChanged(-1);
        return;
    }
    // With 5 layers, 9 becomes 4 and -3 becomes 0. The empty list had to be handled before, as its
    // upper limit would be -1.
    index = std::min(std::max(index, 0), GetLayerCount() - 1);
    m_layers.m_current = index;
    m_layers.m_currentMark = index;
    if (!m_layers.IsMarked(index)) {
        m_layers.ClearMarks();
        m_layers.SetMarked(index, true);
        NormalizeLayerMarks(m_layers);
    }
    OnCurrentLayerChanged(index);
}

// ---- deletion ----

void CMangaDoc::DeleteLayer(int32_t index)
{
    const CMangaLayer* layer = GetLayer(index);
    if (layer == nullptr)
        return;
    if (!layer->IsFolder()) {
        RemoveLayer(index);
    } else {
        // Contents lie directly below their folder, and each removal moves the rest down by one. A
        // folder at 5 with 2 descendants is therefore removed by deleting index 3 three times. The
        // count is taken first because the descendants vanish during the loop.
        const int32_t inside = static_cast<int32_t>(GetDescendants(index).size());
        for (int32_t k = 0; k <= inside; ++k)
            RemoveLayer(index - inside);
    }
    SetCurrentLayer(GetLayerCount() > 0 ? GetCurrentIndex() : -1);
}

void CMangaDoc::RemoveExpandedSelection(bool force)
{
    const std::vector<int32_t> selection = GetExpandedSelection();
    // Without force, a selection that covers the whole document is refused, so that at least one
    // layer remains.
    if (!force && static_cast<int32_t>(selection.size()) == GetLayerCount())
        return;
    // From the highest index down, so the indices still to be removed stay valid.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
        RemoveLayer(*it);
    if (GetLayerCount() == 0)
        return;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        bool parentFound = false;
        // Leaving out the layer itself means that one naming itself as parent counts as an orphan
        // and moves to the top level.
        for (int32_t j = 0; j < GetLayerCount() && !parentFound; ++j)
            parentFound = j != i && GetLayer(j)->GetId() == layer->GetParentId();
        if (!layer->IsTopLevel() && !parentFound)
            layer->SetParentId(-1);
    }
    SetCurrentLayer(GetCurrentIndex());
}

// ---- duplication ----

CMangaLayer* CMangaDoc::DuplicateCurrentLayer(int32_t* index)
{
    // A folder is copied together with its contents. This path returns null even when it succeeds
    // and leaves *index untouched.
    if (!IsCurrentSingleLayer() && GetLayerCount() > 0) {
        int32_t first = 0;
        int32_t last = 0;
        if (GetFolderRange(GetCurrentIndex(), first, last)) {
            std::vector<CMangaLayer*> sources;
            for (int32_t i = first; i <= last; ++i)
                sources.push_back(GetLayer(i));
            InsertLayerCopies(sources, GetCurrentIndex());
        }
        return nullptr;
    }
    const CMangaLayer* source = GetLayer(GetCurrentIndex());
    const int32_t at = GetLayerCount() > 0 ? GetCurrentIndex() + 1 : 0;
    if (index != nullptr)
        *index = at;
    CMangaLayer* copy = InsertLayer(at);
    if (copy == nullptr)
        return nullptr;
    if (source != nullptr)
        copy->CopyFrom(*source, this);
    // Set after CopyFrom, so nothing copied from the source can replace the new id.
    copy->SetId(GetNewLayerId());
    copy->UpdateHistogram();
    copy->SetModifiedFlag(true);
    SetCurrentLayer(at);
    return copy;
}

void CMangaDoc::DuplicateSelectedLayers()
{
    const std::vector<int32_t> selection = GetExpandedSelection();
    if (selection.empty())
        return;
    std::vector<int32_t> ids;
    // Insertions shift indices but not ids, so the sources are remembered by id.
    for (int32_t index : selection)
        ids.push_back(GetLayer(index)->GetId());
    const int32_t top = selection.back();
    const int32_t topParent = GetLayer(top)->GetParentId();
    const int32_t base = FindFreeLayerIds(static_cast<int64_t>(ids.size()));
    for (size_t k = 0; k < ids.size(); ++k) {
        const CMangaLayer* source = FindLayerById(ids[k]);
        CMangaLayer* copy = InsertLayerCopy(top + static_cast<int32_t>(k), source);
        if (copy == nullptr)
            break;
        copy->SetId(base + static_cast<int32_t>(k));
        copy->SetModifiedFlag(true);
        const auto parent = std::find(ids.begin(), ids.end(), source->GetParentId());
        // The copy of ids[k] gets id base + k, so a parent's new id is known before its copy
        // exists. With ids 4, 7, 9 and base 20, the copy of 7 inside folder 9 gets id 21 and
        // parent 22. A parent outside the selection is replaced by the topmost layer's parent.
        copy->SetParentId(parent != ids.end() ? base + static_cast<int32_t>(parent - ids.begin()) : topParent);
    }
    SetCurrentLayer(GetLayerCount() > 0 ? GetCurrentIndex() : -1);
}

// ---- tree rows and repair ----

void CMangaDoc::GetTreeRows(std::vector<CMangaLayer*>& layers, std::vector<int32_t>& indices) const
{
    // Layer by id, the lowest index first as FindLayerById finds it: the
    // list asks for its rows on every event, over up to 1024 layers.
    std::unordered_map<int32_t, const CMangaLayer*> byId;
    byId.reserve(static_cast<size_t>(GetLayerCount()));
    // Walking down makes the lowest index the last one written, so it wins when ids repeat.
    for (int32_t i = GetLayerCount() - 1; i >= 0; --i)
        byId[GetLayer(i)->GetId()] = GetLayer(i);
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        bool shown = true;
        const CMangaLayer* layer = GetLayer(i);
        // A damaged file may link parents in a cycle: no more steps than layers.
        for (int32_t steps = 0; steps < GetLayerCount() && shown; ++steps) {
            // A parent id that matches no layer ends the climb like the top level does, so such a
            // layer keeps its row.
            const auto parent = byId.find(layer->GetParentId());
            if (layer->GetParentId() == -1 || parent == byId.end())
                break;
            layer = parent->second;
            shown = layer->IsFolderOpen();
        }
        if (shown) {
            layers.push_back(GetLayer(i));
            indices.push_back(i);
        }
    }
}

void CMangaDoc::RepairFolderTree(int32_t from, int32_t count)
{
    const int32_t begin = std::max(from, 0);
    // The sum is formed in 64 bits so a huge count cannot overflow; a negative count repairs
    // nothing.
    const int32_t end =
        static_cast<int32_t>(std::min<int64_t>(GetLayerCount(), static_cast<int64_t>(begin) + std::max(count, 0)));
    for (int32_t i = begin; i < end; ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (layer->IsFolder() && FindLayerById(layer->GetParentId()) == nullptr)
            layer->SetParentId(-1);
    }
    for (int32_t i = begin; i < end; ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (layer->IsTopLevel())
            continue;
        int32_t first = 0;
        int32_t last = 0;
        // A parent that is missing or no folder fails here, and so does a layer above its folder:
        // with the folder at 3 and its members at 1 and 5, the range is 1 to 3 and layer 5 moves
        // to the top level.
        const bool inRange = GetFolderRange(FindLayerIndex(layer->GetParentId()), first, last) && i >= first &&
                             i <= last;
        if (!inRange)
            layer->SetParentId(-1);
    }
}

std::vector<TLayerProp> CMangaDoc::GetLayerProps() const
{
    std::vector<TLayerProp> props;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        props.push_back(GetLayer(i)->GetProp());
    return props;
}

// Appends to the given list without clearing it; a name already there is not added again.
void CMangaDoc::CollectObjectNames(std::vector<WString>& names) const
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (!layer->IsVector())
            continue;
        CVectorList& objects = layer->GetVectorList();
        for (int32_t k = 0; k < objects.GetCount(); ++k) {
            const CVectorObject* object = objects.GetItem(k);
            if (object->GetKind() == kObject3DKind &&
                std::find(names.begin(), names.end(), object->m_prop.m_name) == names.end())
                names.push_back(object->m_prop.m_name);
        }
    }
}

} // namespace vask
