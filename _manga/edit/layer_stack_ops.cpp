// Duplicating, deleting and re-ordering layers through the edit context.
#include "_manga/edit/layer_stack_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_mask_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <vector>

namespace vask {

namespace {

int32_t MarkedCount(const CMangaDoc& doc)
{
    return static_cast<int32_t>(doc.GetMarkedLayers().size());
}

// The stack in a new order, order[k] naming the old index of the entry that
// goes to k; the marks follow their layers.
void ReorderStack(TLayerList& list, const std::vector<int32_t>& order)
{
    // The entries are gathered in temporary lists first, since writing straight into the stack
    // would overwrite pointers still to be read. The order must name each old index exactly once,
    // or a layer would be lost or doubled.
    std::vector<CMangaLayer*> items;
    std::vector<uint8_t*> marks;
    // The marks are rearranged only when there is one for each layer; otherwise indexing them by
    // layer could run past their end.
    const bool withMarks = list.m_markCount == list.m_count;
    for (const int32_t from : order) {
        items.push_back(list.m_items[from]);
        if (withMarks)
            marks.push_back(list.m_marks[from]);
    }
    std::copy(items.begin(), items.end(), list.m_items);
    if (withMarks)
        std::copy(marks.begin(), marks.end(), list.m_marks);
}

// The entries block[0..] (ascending old indices) put as one piece at
// position at of the remaining entries, which keep their order.
std::vector<int32_t> BlockMoveOrder(int32_t count, const std::vector<int32_t>& block, int32_t at)
{
    // The position counts only the entries left after the block is taken out. With count 6, block
    // {1, 2} and at 3, the rest is {0, 3, 4, 5} and the result is {0, 3, 4, 1, 2, 5}. The binary
    // search relies on the block being ascending.
    std::vector<int32_t> rest;
    for (int32_t i = 0; i < count; ++i) {
        if (!std::binary_search(block.begin(), block.end(), i))
            rest.push_back(i);
    }
    at = std::min(std::max(at, 0), static_cast<int32_t>(rest.size()));
    std::vector<int32_t> order(rest.begin(), rest.begin() + at);
    order.insert(order.end(), block.begin(), block.end());
    order.insert(order.end(), rest.begin() + at, rest.end());
    return order;
}

// Whether the parent id names the layer with the id itself, or a folder inside it.
bool IsSelfOrInside(const CMangaDoc& doc, int32_t parentId, int32_t layerId)
{
    // -1 means no parent folder, so it can never lie inside the layer.
    if (parentId == -1)
        return false;
    if (parentId == layerId)
        return true;
    const int32_t index = doc.FindLayerIndex(parentId);
    return index >= 0 && doc.IsInFolder(index, layerId);
}

// Ids of the listed layers.
std::vector<int32_t> IdsOf(const CMangaDoc& doc, const std::vector<int32_t>& indices)
{
    // Ids stay valid when the stack is re-ordered, whereas indices do not. Each index must name an
    // existing layer, as there is no null check.
    std::vector<int32_t> ids;
    for (const int32_t index : indices)
        ids.push_back(doc.GetLayer(index)->GetId());
    return ids;
}

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Moves a folder with its n members (at s - n .. s) to the destination.
void MoveFolderBlock(CMangaDoc& doc, int32_t destination, int32_t source, int32_t members)
{
    std::vector<int32_t> block;
    for (int32_t i = source - members; i <= source; ++i)
        block.push_back(i);
    // The destination was counted with the block still in place, so a move upwards subtracts the
    // block's size. For a folder at 5 with 2 members, the block is 3..5 and destination 8 becomes
    // 5 among the remaining entries.
    if (destination > source)
        destination -= members + 1;
    ReorderStack(doc.GetLayerList(), BlockMoveOrder(doc.GetLayerCount(), block, destination));
}

// The listed layers whose parent is not listed, or that lie no deeper than
// the topmost listed one, take the new parent.
void ReparentBlock(CMangaDoc& doc, const std::vector<int32_t>& listed, int32_t parentId)
{
    const std::vector<int32_t> ids = IdsOf(doc, listed);
    // The list is ascending, so its last entry is the topmost. A member of a listed folder that
    // lies deeper than that entry keeps its parent, which preserves the nesting inside the block.
    const int32_t topDepth = doc.GetLayerDepth(listed.back());
    for (const int32_t index : listed) {
        CMangaLayer* layer = doc.GetLayer(index);
        if (!Contains(ids, layer->GetParentId()) || doc.GetLayerDepth(index) <= topDepth)
            layer->SetParentId(parentId);
    }
}

// The former current layer current again, only the moved ones marked; the
// current layer ends on a marked one.
void MarkMoved(CMangaDoc& doc, int32_t currentId, const std::vector<int32_t>& movedIds)
{
    // Works by id because the re-ordering has already changed the indices. The marks are cleared
    // after this selection, so only the moved layers end up marked.
    doc.SelectLayerById(currentId);
    TLayerList& list = doc.GetLayerList();
    list.ClearMarks();
    for (const int32_t id : movedIds)
        list.SetMarked(doc.FindLayerIndex(id), true);
    NormalizeLayerMarks(list);
    // Comes last because normalizing the marks may have changed which layer is current.
    doc.RefreshCurrentLayer();
}

} // namespace

bool DuplicateLayers(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    if (!doc->CanDuplicateLayers())
        return false;
    CWaitCursorScope wait;
    return MarkedCount(*doc) == 1 ? DuplicateCurrentLayer(edit) : DuplicateMarkedLayers(edit);
}

bool DuplicateCurrentLayer(CMangaEdit* edit)
{
    // A pending liquify is committed before anything is recorded or copied, so both see its
    // result.
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    if (!doc->IsCurrentSingleLayer()) {
        // A folder brings its members along, so the whole document is recorded, and this has to
        // happen before the copy is made.
        if (!edit->GetUndo()->PushAll(*doc, nullptr, "Folder (Duplicate)"))
            return false;
        doc->DuplicateCurrentLayer(nullptr);
        doc->RefreshCurrentLayer();
        return true;
    }
    const int32_t previous = doc->GetCurrentIndex();
    int32_t index = 0;
    // The single-layer record needs the index of the new layer, so it follows the duplication. A
    // failed copy returns here with nothing recorded.
    if (doc->DuplicateCurrentLayer(&index) == nullptr)
        return false;
    edit->GetUndo()->PushLayerAdd(index, previous, "Layer (Duplicate)");
    doc->SetCurrentLayer(index);
    return true;
}

bool DuplicateMarkedLayers(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    // Checked again because this function can also be called without going through
    // DuplicateLayers.
    if (!doc->CanDuplicateLayers())
        return false;
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Layers (Duplicate)"))
        return false;
    return doc->DuplicateSelectedLayers();
}

bool RemoveLayers(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    if (!doc->CanRemoveLayers())
        return false;
    CWaitCursorScope wait;
    return MarkedCount(*doc) == 1 ? RemoveCurrentLayer(edit) : RemoveMarkedLayers(edit);
}

bool RemoveCurrentLayer(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    const CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr)
        return false;
    // While the mask is being edited, the delete applies to the mask and the layer stays.
    if (layer->IsEditingMask())
        return RemoveLayerMask(edit);
    // A layer deleted without its record could not be brought back.
    const bool recorded = layer->IsFolder() ? edit->GetUndo()->PushAll(*doc, nullptr, "Layer (Deletes)")
                                            : edit->GetUndo()->PushLayerDelete(*layer, index, "Layer (Delete)");
    if (!recorded)
        return false;
    doc->DeleteLayer(index);
    return true;
}

bool RemoveMarkedLayers(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    if (!edit->GetUndo()->PushAll(*doc, nullptr, "Layer (Deletes)"))
        return false;
    doc->RemoveExpandedSelection(false);
    return true;
}

bool DropLayers(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId)
{
    return MoveLayersInStack(edit, destination, source, parentId, true);
}

bool MoveLayersInStack(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId, bool recordUndo)
{
    CMangaDoc* doc = edit->GetDoc();
    // This check covers both routes below; calling either of them directly bypasses it.
    if (!doc->CanMoveLayer(destination, source, parentId))
        return false;
    if (MarkedCount(*doc) == 1)
        return MoveLayerInStack(edit, destination, source, parentId, recordUndo);
    return MoveMarkedLayersInStack(edit, destination, parentId, recordUndo);
}

bool MoveLayerInStack(CMangaEdit* edit, int32_t destination, int32_t source, int32_t parentId, bool recordUndo)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* moved = doc->GetLayer(source);
    if (moved == nullptr)
        return false;
    const CMangaLayer* below = doc->GetLayer(destination - 1);
    // The new parent is settled while the indices still describe the old order, and a refusal
    // comes before any undo record is made.
    const int32_t newParent = ResolveParentId(below, parentId);
    if (IsSelfOrInside(*doc, newParent, moved->GetId()))
        return false;
    const int32_t count = doc->GetLayerCount();
    if (!moved->IsFolder()) {
        // Taking the layer out closes its slot, so destinations above it drop by one. Moving layer
        // 2 to destination 5 puts it at 4, directly above the former layer 4.
        if (source < destination)
            --destination;
        if (recordUndo)
            edit->GetUndo()->PushLayerInsert(*doc, destination, source, "Layer (Insert)");
        if (destination >= 0 && destination < count)
            doc->GetLayerList().Move(destination, source);
    } else if (below == nullptr || !doc->IsInFolder(destination - 1, moved->GetId())) {
        if (recordUndo)
            edit->GetUndo()->PushLayerInsertMany(*doc, "Layer (Inserts)");
        // The members are counted before the stack changes; they occupy the positions directly
        // below their folder.
        const int32_t members = static_cast<int32_t>(doc->GetDescendants(source).size());
        if (destination >= 0 && destination <= count && source - members >= 0)
            MoveFolderBlock(*doc, destination, source, members);
    }
    // The parent changes only after the undo records above, which therefore see the old one.
    moved->SetParentId(newParent);
    // Positions have shifted, so the parent indices must be rebuilt from the parent ids before the
    // layer is selected again.
    doc->UpdateParentIndices();
    if (CMangaView* view = edit->GetView())
        view->InvalidateAll();
    doc->SelectLayerById(moved->GetId());
    return true;
}

bool MoveMarkedLayersInStack(CMangaEdit* edit, int32_t destination, int32_t parentId, bool recordUndo)
{
    CMangaDoc* doc = edit->GetDoc();
    const std::vector<int32_t> listed = doc->GetExpandedSelection();
    if (listed.empty())
        return false;
    const int32_t newParent = ResolveParentId(doc->GetLayer(destination - 1), parentId);
    const std::vector<int32_t> movedIds = IdsOf(*doc, listed);
    // A block cannot go into a folder that is itself part of the block.
    if (newParent != -1 && Contains(movedIds, newParent))
        return false;
    // Must precede ReparentBlock, or the record would already hold the new parents.
    if (recordUndo)
        edit->GetUndo()->PushLayerInsertMany(*doc, "Layer (Inserts)");
    const CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    // Remembered as an id, since the current index may name another layer once the stack is
    // re-ordered.
    const int32_t currentId = current != nullptr ? current->GetId() : -1;
    ReparentBlock(*doc, listed, newParent);
    const int32_t count = doc->GetLayerCount();
    int32_t at = std::min(std::max(destination, 0), count);
    if (at >= listed.front())
        at = std::min(std::max(at - static_cast<int32_t>(listed.size()), 0), count - 1);
    ReorderStack(doc->GetLayerList(), BlockMoveOrder(count, listed, at));
    doc->UpdateParentIndices();
    MarkMoved(*doc, currentId, movedIds);
    if (CMangaView* view = edit->GetView())
        view->InvalidateAll();
    return true;
}

int32_t ResolveParentId(const CMangaLayer* layer, int32_t parentId)
{
    // An explicit parent wins, and without a layer below, -1 stays -1. For -1 above a layer in
    // folder 7, the result is 7. If the layer below is itself a folder, its own parent is
    // returned, so the moved layer lands beside that folder and not inside it.
    if (layer == nullptr || parentId != -1)
        return parentId;
    return layer->GetParentId();
}

} // namespace vask
