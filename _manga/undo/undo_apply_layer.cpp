/*
 * Applies the undo and redo records that change layers: their pixels, masks, properties, offsets
 * and place in the stack. ApplyLayerRecord switches on the record's kind and either restores
 * snapshots itself or hands over to a helper. Some helpers write back saved state without asking
 * for the direction, so the record must already hold the state for the way being taken; others
 * choose an operation by IsRedo or multiply a stored offset by Sign. Changes to the stack come
 * before parent ids and the current layer are set, because both go by stack index.
 */
#include "_manga/undo/undo_apply.h"

#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/layer_flip.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/undo/undo_document.h"
#include "_manga/undo/undo_layer.h"
#include "_manga/undo/undo_record.h"
#include "_manga/undo/undo_tiles.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vask {

namespace {

// Passed to Init when RecreateCombinedFolder builds the folder layer anew.
const int32_t kFolderKind = 6;

// The layer restored from the snapshot, its histogram recounted.
void RestoreLayer(CMangaDoc& doc, int index, const std::unique_ptr<TUndoLayer>& snap)
{
    CMangaLayer* layer = doc.GetLayer(index);
    // An index without a layer or a record without this snapshot changes nothing, so callers pass
    // both unchecked.
    if (layer == nullptr || !snap)
        return;
    snap->Restore(*layer, &doc);
    layer->UpdateHistogram();
}

// A flip that is its own inverse, undone and redone by flipping again.
void ApplyLayerFlip(const TUndoApply& a)
{
    const int index = a.record.iparam[0];
    const bool horizontal = a.record.iparam[1] != 0;
    CMangaLayer* layer = a.doc.GetLayer(index);
    // A layer whose flip would not cancel itself is left as it is, and failed stays unset.
    if (layer == nullptr || !IsSelfInverseFlip(*layer, horizontal))
        return;
    // Read before the flip so that the revision ends exactly one higher, whatever the flip itself
    // does to the counter.
    const uint32_t revision = layer->GetTileRevision();
    if (!FlipRasterBitmap(*layer, horizontal)) {
        // ApplyLayerRecord returns true for this kind even when the flip fails, so the flag is
        // what carries the failure out.
        a.failed = true;
        return;
    }
    layer->SetTileRevision(revision + 1);
    layer->SetModified();
    UpdateLayerAll(a.view, layer, index == a.doc.GetCurrentIndex());
}

// Writes back the layer and the current selection mask from the record. The direction is not
// consulted, so undo and redo differ only in what the record holds.
void ApplyLayerSelect(const TUndoApply& a)
{
    RestoreLayer(a.doc, a.record.iparam[0], a.record.layerSnap);
    CSelectMask* mask = a.doc.GetCurrentSelectMask();
    if (mask != nullptr) {
        if (a.record.tiles8)
            a.record.tiles8->Restore(mask->GetMask());
        // The outline and the reductions are derived from the mask's pixels, so both are renewed
        // after the tiles are back.
        mask->GetOutline().Invalidate(&mask->GetMask());
        mask->UpdateReductions();
    }
    a.doc.RefreshCurrentLayer();
}

// Each layer's parent id from the list, one entry per stack index.
void SetParentIds(CMangaDoc& doc, const std::vector<int>& parents)
{
    // A list longer than the stack is harmless because missing layers are skipped; layers beyond a
    // shorter list keep their parent. With {7, 7, 3}, layers 0 and 1 get parent 7 and layer 2 gets
    // parent 3.
    for (size_t i = 0; i < parents.size(); ++i)
        if (CMangaLayer* layer = doc.GetLayer(static_cast<int32_t>(i)))
            layer->SetParentId(parents[i]);
}

// Redo rebuilds the added layer at p[0] from its snapshot; undo removes it and makes p[1] current.
void ApplyLayerAdd(const TUndoApply& a)
{
    const int* p = a.record.iparam;
    if (a.IsRedo()) {
        ReinsertLayer(a.doc, a.record, p[0]);
        a.doc.RefreshCurrentLayer();
    } else if (a.doc.RemoveLayer(p[0]) && a.doc.GetLayerCount() > 0) {
        a.doc.SetCurrentLayer(p[1]);
    }
}

// The mirror of ApplyLayerAdd: undo rebuilds the layer from its snapshot and redo removes it.
// After deleting layer 3 again, layer 2 becomes current. The refresh runs in both directions.
void ApplyLayerDelete(const TUndoApply& a)
{
    const int index = a.record.iparam[0];
    if (!a.IsRedo())
        ReinsertLayer(a.doc, a.record, index);
    else if (a.doc.RemoveLayer(index) && a.doc.GetLayerCount() > 0)
        a.doc.SetCurrentLayer(index - 1);
    a.doc.RefreshCurrentLayer();
}

// Redo lets the document dissolve the folder again, while undo rebuilds the folder layer and the
// parent links from the record.
void ApplyCancelFolder(const TUndoApply& a)
{
    if (a.IsRedo()) {
        a.doc.CancelFolder(a.record.iparam[0]);
        return;
    }
    // The folder must be back before the parent ids are set: the list goes by stack index, and
    // without the folder the entries would land on the wrong layers.
    ReinsertLayer(a.doc, a.record, a.record.iparam[0]);
    SetParentIds(a.doc, a.record.indexes);
    a.doc.RefreshCurrentLayer();
}

// Redo merges again rather than storing the result. Undo needs two snapshots: layerSnap2 for the
// layer merged into, and layerSnap for the layer that the merge took away.
void ApplyMerge(const TUndoApply& a)
{
    if (a.IsRedo()) {
        a.doc.MergeDown(a.record.iparam[0]);
        return;
    }
    const int* p = a.record.iparam;
    // Looked up before the reinsertion, since p[1] refers to the stack as it is without the merged
    // layer; a layer inserted at or below that index would shift it.
    CMangaLayer* into = a.doc.GetLayer(p[1]);
    if (into != nullptr && a.record.layerSnap2) {
        a.record.layerSnap2->Restore(*into, &a.doc);
        into->SetModified();
    }
    ReinsertLayer(a.doc, a.record, p[0]);
    a.doc.SetCurrentLayer(p[0]);
}

// Redo and undo call the same Move with the two indexes swapped.
void ApplyLayerInsert(const TUndoApply& a)
{
    const int* p = a.record.iparam;
    if (a.IsRedo())
        a.doc.GetLayerList().Move(p[0], p[1]);
    else
        a.doc.GetLayerList().Move(p[1], p[0]);
    // The parent ids follow the move because each entry belongs to the position a layer has
    // afterwards.
    SetParentIds(a.doc, a.record.indexes);
    a.doc.RefreshCurrentLayer();
}

// For each wanted id, in order, the stack layer that takes that place: the
// k-th occurrence of an id takes the k-th layer with it, so that no layer is
// placed twice. Empty when some id finds no layer.
std::vector<CMangaLayer*> MatchLayersById(const CMangaDoc& doc, const std::vector<int>& ids)
{
    std::vector<CMangaLayer*> placed;
    // One flag per stack index marks layers already taken. With ids {5, 5, 8} and a stack of ids
    // 8, 5, 5, the result is the layers at 1, 2 and 0.
    std::vector<bool> used(static_cast<size_t>(doc.GetLayerCount()), false);
    for (const int id : ids) {
        int32_t found = -1;
        for (int32_t i = 0; i < doc.GetLayerCount() && found < 0; ++i)
            if (!used[static_cast<size_t>(i)] && doc.GetLayer(i)->GetId() == id)
                found = i;
        // A partial order would drop layers when written to the slots, so one missing id discards
        // the whole result.
        if (found < 0)
            return {};
        used[static_cast<size_t>(found)] = true;
        placed.push_back(doc.GetLayer(found));
    }
    return placed;
}

// Puts the whole stack into the order of the recorded ids, then sets the parent ids and the
// current layer.
void ApplyInsertMany(const TUndoApply& a)
{
    CMangaDoc& doc = a.doc;
    const int32_t count = doc.GetLayerCount();
    // With equal counts and every id matched, the order is a permutation of the stack. Overwriting
    // the slots then loses no layer and repeats none.
    if (static_cast<int32_t>(a.record.ids.size()) == count) {
        // The pointers are all collected before the first slot is overwritten; looking layers up
        // during the loop would find slots already changed.
        const std::vector<CMangaLayer*> order = MatchLayersById(doc, a.record.ids);
        for (size_t i = 0; i < order.size(); ++i)
            doc.SetLayerAt(static_cast<int32_t>(i), order[i]);
    }
    if (static_cast<int32_t>(a.record.indexes.size()) == count && count > 0)
        SetParentIds(doc, a.record.indexes);
    doc.SetCurrentLayer(a.record.iparam[0]);
}

// Redo: the folder the combine made, created again from the first entry
// whose id no layer has, at the bottom of the stack.
void RecreateCombinedFolder(CMangaDoc& doc, const std::vector<TLayerProp>& props)
{
    // At most one folder is made. With entries 4, 9 and 7 and layers 4 and 7 present, a folder is
    // created for 9; when every id has a layer, nothing is added.
    for (const TLayerProp& prop : props) {
        if (doc.FindLayerIndex(prop.m_id) >= 0)
            continue;
        if (CMangaLayer* folder = doc.InsertLayer(0)) {
            folder->Init(kFolderKind, doc.GetWidth(), doc.GetHeight(), &doc);
            // Copied after Init so that the recorded properties win, above all the id by which
            // MatchLayersById then finds the folder.
            folder->GetProp() = prop;
        }
        return;
    }
}

// The matched layers into the first slots with their properties; the slots
// left over leave the stack and a layer not matched (the combine's folder)
// is destroyed.
void PlaceLayers(CMangaDoc& doc, const std::vector<CMangaLayer*>& order, const std::vector<TLayerProp>& props)
{
    // Holds every layer while the slots are empty. The slots are raw pointers here, so this list
    // is what keeps the unplaced layers reachable for the delete below.
    std::vector<CMangaLayer*> aside;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        aside.push_back(doc.GetLayer(i));
        doc.SetLayerAt(i, nullptr);
    }
    // Entry i of props belongs to order[i], so both lists must have the same length; the caller
    // builds the order from these very entries.
    for (size_t i = 0; i < order.size(); ++i) {
        doc.SetLayerAt(static_cast<int32_t>(i), order[i]);
        order[i]->GetProp() = props[i];
    }
    // Runs from the top down because each removal shifts the slots above it. Only empty slots are
    // removed, never a placed layer.
    for (int32_t i = doc.GetLayerCount() - 1; i >= 0; --i)
        if (doc.GetLayer(i) == nullptr)
            doc.RemoveLayer(i);
    // Undoing with a stack of F, A, B and entries for A and B leaves A, B and one empty slot; the
    // slot is removed above and F is deleted here.
    for (CMangaLayer* layer : aside)
        if (std::find(order.begin(), order.end(), layer) == order.end())
            delete layer;
}

// Undo and redo share one path: the record lists the properties of the wanted stack from the
// bottom up, and the stack is rebuilt to match.
void ApplyCombineInFolder(const TUndoApply& a)
{
    CMangaDoc& doc = a.doc;
    const std::vector<TLayerProp>& props = a.record.props;
    // The entries for redo include the folder's id, so the folder has to exist before matching or
    // the match would come back empty.
    if (a.IsRedo())
        RecreateCombinedFolder(doc, props);
    std::vector<int> ids;
    for (const TLayerProp& prop : props)
        ids.push_back(prop.m_id);
    // Every entry finds its layer, and at most the combine's folder is left over.
    const std::vector<CMangaLayer*> order = MatchLayersById(doc, ids);
    // Three entries are placed in a stack of three or four layers. With five, two layers would be
    // left over and destroyed, so the stack stays as it is.
    if (!order.empty() && order.size() + 1 >= static_cast<size_t>(doc.GetLayerCount()))
        PlaceLayers(doc, order, props);
    doc.SetCurrentLayer(a.record.iparam[0]);
}

// Redo deletes the mask; undo creates one and fills in its pixels, enabled state and offset from
// the record.
void ApplyRemoveMask(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    if (layer == nullptr)
        return;
    if (a.IsRedo()) {
        layer->DeleteMask();
    } else if (CLayerMask* mask = layer->CreateMask(true)) {
        const int* p = a.record.iparam;
        if (a.record.tiles16)
            a.record.tiles16->Restore(mask->m_image);
        // Comes after the restore because the reductions are computed from the mask's image.
        mask->UpdateReductions();
        mask->m_enabled = p[1] != 0 ? 1 : 0;
        mask->SetOfs(p[2], p[3]);
    }
    a.doc.RefreshCurrentLayer();
}

// Properties and effect are restored independently, so a record may carry either one or both.
void ApplyLayerProp(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    if (layer == nullptr)
        return;
    if (a.record.prop)
        layer->GetProp() = *a.record.prop;
    if (const TUndoEffect* saved = a.record.effect.get()) {
        CLayerEffect& effect = layer->GetEffect();
        effect.SetEffect(saved->m_effect);
        effect.SetEdgePx(saved->m_edgeWidth);
        effect.SetEdgeAlpha(saved->m_edgeAlpha);
        effect.SetEdgeIgnore(saved->m_ignore);
    }
    // The halftone, the redraw and the pass-through chains come last so that they work from the
    // restored values.
    layer->RefreshHalftone();
    layer->UpdateAll();
    a.doc.UpdatePassThroughChains(false);
}

void ApplyPropMany(const TUndoApply& a)
{
    const std::vector<int>& indexes = a.record.indexes;
    // Entry i of props goes to the layer at indexes[i]; the shorter list ends the loop, and
    // indexes without a layer are skipped.
    for (size_t i = 0; i < indexes.size() && i < a.record.props.size(); ++i)
        if (CMangaLayer* layer = a.doc.GetLayer(indexes[i]))
            layer->GetProp() = a.record.props[i];
    // The records may hold ids and parent ids: the cached links follow.
    a.doc.RefreshCurrentLayer();
}

void ApplyMaskEnabled(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    if (layer == nullptr)
        return;
    // Only the value 1 enables the mask here, whereas ApplyRemoveMask takes any nonzero value.
    if (CLayerMask* mask = layer->GetMask())
        mask->m_enabled = a.record.iparam[1] == 1 ? 1 : 0;
    layer->UpdateAll();
}

void ApplyVisibles(const TUndoApply& a)
{
    // The entries of indexes are flags by stack position here, not layer indexes: {1, 0, 1} shows
    // layers 0 and 2 and hides layer 1.
    for (size_t i = 0; i < a.record.indexes.size(); ++i)
        if (CMangaLayer* layer = a.doc.GetLayer(static_cast<int32_t>(i)))
            layer->SetVisible(a.record.indexes[i] == 1);
}

void ApplyLayerMove(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    if (layer == nullptr)
        return;
    // The record keeps a relative offset, so one record serves both directions: a sign of -1 turns
    // (12, -5) into (-12, 5).
    layer->Move(a.Sign() * a.record.iparam[1], a.Sign() * a.record.iparam[2]);
    UpdateLayerAll(a.view, layer, true);
}

// Moves a layer by what its kind holds: raster, pen and text layers as a whole, a vector layer
// object by object, and a folder only through its mask. Other layers stay put.
void MoveOneOfMany(const TUndoApply& a, CMangaLayer& layer, int32_t dx, int32_t dy)
{
    if (layer.IsRaster() || layer.IsPen() || layer.IsText()) {
        layer.Move(dx, dy);
    } else if (layer.IsVector()) {
        CVectorList& objects = layer.GetVectorList();
        for (int32_t k = 0; k < objects.GetCount(); ++k)
            objects.GetItem(k)->Offset(dx, dy);
    } else if (layer.IsFolder() && layer.HasMask()) {
        layer.Move(dx, dy);
        UpdateMaskAll(a.view, &layer);
    }
}

void ApplyMoveMany(const TUndoApply& a)
{
    const int32_t dx = a.Sign() * a.record.iparam[1];
    const int32_t dy = a.Sign() * a.record.iparam[2];
    // Each listed index is moved once per entry, so an index listed twice would travel twice the
    // distance.
    for (const int index : a.record.indexes) {
        CMangaLayer* layer = a.doc.GetLayer(index);
        if (layer == nullptr)
            continue;
        MoveOneOfMany(a, *layer, dx, dy);
        UpdateLayerAll(a.view, layer, index == a.doc.GetCurrentIndex());
    }
}

void ApplyMoveEach(const TUndoApply& a)
{
    std::vector<TLayerMove> moves;
    const std::vector<int>& triples = a.record.indexes;
    // Three entries in a row make one move. The bound drops an incomplete group at the end: seven
    // entries give two moves.
    for (size_t i = 0; i + 2 < triples.size(); i += 3)
        moves.push_back(TLayerMove{triples[i], triples[i + 1], triples[i + 2]});
    // The direction is passed on as a flag, so the offsets are not multiplied by Sign here.
    a.doc.MoveLayersAndSnapshot(moves, !a.IsRedo());
    UpdateMovedLayers(a.view, a.doc, moves);
}

} // namespace

// Shared by the helpers that bring a layer back. It uses layerSnap, never layerSnap2, and without
// a snapshot the layer stays as InsertLayer made it.
void ReinsertLayer(CMangaDoc& doc, const TUndoRecord& record, int index)
{
    CMangaLayer* layer = doc.InsertLayer(index);
    if (layer == nullptr)
        return;
    if (record.layerSnap)
        record.layerSnap->Restore(*layer, &doc);
    layer->SetModified();
}

// True means that the kind belongs here, not that anything changed; a missing layer still gives
// true. False tells the caller that the record was not touched.
bool ApplyLayerRecord(const TUndoApply& a)
{
    const TUndoRecord& r = a.record;
    switch (r.kind) {
    case UNDO_LAYER:
        RestoreLayer(a.doc, r.iparam[0], r.layerSnap);
        a.doc.RefreshCurrentLayer();
        return true;
    case UNDO_LAYER2:
        // Both layers are restored before the single refresh, so it sees the finished pair.
        RestoreLayer(a.doc, r.iparam[0], r.layerSnap);
        RestoreLayer(a.doc, r.iparam[1], r.layerSnap2);
        a.doc.RefreshCurrentLayer();
        return true;
    case UNDO_LAYER_SELECT:
        ApplyLayerSelect(a);
        return true;
    case UNDO_LAYER_FLIP:
        ApplyLayerFlip(a);
        return true;
    case UNDO_LAYER_INDEX:
        // The i-th snapshot goes to the layer at indexes[i]; the selection mask is restored too if
        // the snapshot holds one.
        if (r.docSnap)
            r.docSnap->RestoreLayers(a.doc, r.indexes);
        a.doc.RefreshCurrentLayer();
        return true;
    case UNDO_LAYER_INDEX_RECT:
        // The rectangle variant leaves the selection alone, and the false keeps the layers'
        // backups from being marked dirty.
        if (r.docSnap)
            r.docSnap->RestoreLayersRect(a.doc, r.indexes, false);
        a.doc.RefreshCurrentLayer();
        return true;
    case UNDO_LAYER_ADD:
        ApplyLayerAdd(a);
        return true;
    case UNDO_LAYER_DELETE:
        ApplyLayerDelete(a);
        return true;
    case UNDO_LAYER_CANCEL_FOLDER:
        ApplyCancelFolder(a);
        return true;
    case UNDO_LAYER_MERGE:
        ApplyMerge(a);
        return true;
    case UNDO_LAYER_INSERT:
        ApplyLayerInsert(a);
        return true;
    case UNDO_LAYER_INSERT_MANY:
        ApplyInsertMany(a);
        return true;
    case UNDO_LAYER_COMBINE_IN_FOLDER:
        ApplyCombineInFolder(a);
        return true;
    case UNDO_LAYER_ADD_LM:
        // No mask pixels are read from the record: redo makes a new mask and undo drops it.
        // UNDO_LAYER_REMOVE_LM is the kind that brings pixels back.
        if (CMangaLayer* layer = a.doc.GetLayer(r.iparam[0])) {
            if (a.IsRedo())
                layer->CreateMask(true);
            else
                layer->DeleteMask();
        }
        return true;
    case UNDO_LAYER_REMOVE_LM:
        ApplyRemoveMask(a);
        return true;
    case UNDO_LAYER_PROP:
        ApplyLayerProp(a);
        return true;
    case UNDO_LAYER_PROP_MANY:
        ApplyPropMany(a);
        return true;
    case UNDO_LAYER_PROP_LM:
        ApplyMaskEnabled(a);
        return true;
    case UNDO_LAYER_VISIBLES:
        ApplyVisibles(a);
        return true;
    case UNDO_LAYER_MOVE:
        ApplyLayerMove(a);
        return true;
    case UNDO_LAYER_MOVE_MANY:
        ApplyMoveMany(a);
        return true;
    case UNDO_LAYER_MOVE_EACH:
        ApplyMoveEach(a);
        return true;
    default:
        return false;
    }
}

} // namespace vask
