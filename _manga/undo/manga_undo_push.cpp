/*
 * Turns each kind of document change into one filled undo record. A push checks whether there is
 * anything to record, calls Begin to claim and clear the next slot, writes plain numbers into
 * iparam and dparam and larger state into the owned members, and passes the combined result of its
 * captures to Finish, which commits or drops the history. Begin already gives up the undone
 * records, so a push that may decline does so before it, and a path past Begin has to end in
 * Finish. The meaning of an iparam or dparam entry depends on the record's kind.
 */
#include "_manga/undo/manga_undo.h"

#include "_manga/core/dirty_region.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/undo/undo_capture.h"
#include "_manga/undo/undo_document.h"
#include "_manga/undo/undo_layer.h"
#include "_manga/undo/undo_tiles.h"

namespace vask {

// Replaces whatever snap held with a new snapshot, captured against the document the layer itself
// names. The result has to reach Finish: on false the snapshot is incomplete and must not be
// committed.
bool CaptureLayer(std::unique_ptr<TUndoLayer>& snap, const CMangaLayer& layer)
{
    snap.reset(new TUndoLayer());
    return snap->Capture(layer, layer.GetDoc());
}

// Entry i is the parent id of the layer at index i, as the document stands at the call. The list
// carries no layer ids of its own, so it can be matched to layers by position alone.
std::vector<int> ParentIds(const CMangaDoc& doc)
{
    std::vector<int> parents;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        parents.push_back(doc.GetLayer(i)->GetParentId());
    return parents;
}

// Replaces the contents of copies. An index without an object is skipped, not stored as null, so
// copies[k] belongs to indexes[k] only when every index names an object: indexes 2, 9 and 4 with
// nothing at 9 give two copies, of 2 and 4.
void CopyObjects(std::vector<std::unique_ptr<CVectorObject>>& copies, const CVectorList& list,
                 const std::vector<int>& indexes, CMangaDoc* doc)
{
    copies.clear();
    for (const int index : indexes) {
        const CVectorObject* object = list.GetItem(index);
        if (object == nullptr)
            continue;
        copies.emplace_back(new CVectorObject());
        copies.back()->CopyFrom(*object, doc);
    }
}

// Gives -1 for a document without layers, so a record can tell that case from a current layer at
// index 0.
int CurrentLayerIndex(const CMangaDoc& doc)
{
    return doc.GetLayerCount() > 0 ? doc.GetCurrentIndex() : -1;
}

// The type decides what the entries of dparam mean, so whoever reads them back needs the type as
// well; FillCurrentMaterial stores it in iparam 2. A type other than 0, 1 or 2 leaves dparam and
// points untouched and records the colour alone.
void FillMaterialPlacement(TUndoRecord& record, const CMaterialItem& item, int type)
{
    const TMaterialParam& p = item.m_param;
    if (type == 0) {
        const double values[] = {p.m_x, p.m_y, p.m_mulx, p.m_muly, p.m_rot};
        std::copy(values, values + 5, record.dparam);
    } else if (type == 1) {
        const double values[] = {p.m_x0, p.m_y0, p.m_x1, p.m_y1, static_cast<double>(p.m_frameWidth)};
        std::copy(values, values + 5, record.dparam);
    } else if (type == 2) {
        // The frame width sits in entry 0 here but in entry 4 for type 1, where the four corner
        // values come first.
        record.dparam[0] = p.m_frameWidth;
        record.points = p.m_polygon;
    }
    // Keeps the low 24 bits, so the value fits an int and is never negative: 0xFF102030 is stored
    // as 0x102030, which is 1056816.
    record.matValue = static_cast<int>(p.m_frameColor.m_v & 0xFFFFFFu);
}

namespace {

// The region counterpart of the CaptureStore calls made by the rectangle pushes: a new store in
// the given tile mode replaces the old one, and the result says whether the capture succeeded.
template <class TStore, class TTiled>
bool CaptureRegion(std::unique_ptr<TStore>& store, int mode, const TTiled& image, const CDirtyRegion& region)
{
    store.reset(new TStore(mode));
    return store->CaptureTiles(image, region, true);
}

// The list's selected and visible objects, in list order.
std::vector<int> MovedObjects(CMangaLayer& layer)
{
    // The indexes go into the record because the selection and visibility they are drawn from can
    // change after the push. They come out in ascending order, and each one names an existing
    // object, since the loop stays within the list's count.
    std::vector<int> moved;
    CVectorList& list = layer.GetVectorList();
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list.IsMarked(i) && list.GetItem(i)->IsVisible())
            moved.push_back(i);
    return moved;
}

// iparam 1 the current item, iparam 2 its placement type, the placement
// and the frame colour; false without a current item.
bool FillCurrentMaterial(TUndoRecord& record, const CMangaLayer& layer, int index)
{
    // Nothing is written to the record before the item is known to exist. The material pushes make
    // the same lookup before Begin, which is why they can ignore the result.
    const CMaterialList& list = layer.GetMaterials();
    const CMaterialItem* item = list.GetItem(list.m_current);
    if (item == nullptr)
        return false;
    record.iparam[0] = index;
    record.iparam[1] = list.m_current;
    record.iparam[2] = item->m_type;
    FillMaterialPlacement(record, *item, item->m_type);
    return true;
}

} // namespace

// ---- whole document and document settings ----

bool CMangaUndo::PushAll(CMangaDoc& doc, TProgressFunc progress, const std::string& caption)
{
    const int64_t start = GetTimeMs();
    std::unique_ptr<TUndoDocument> before(new TUndoDocument());
    // A failed capture returns before Begin, so the undone records are still there to redo. Finish
    // is not used for this failure because it would mark the document modified and clear the
    // history, though the change is not going ahead.
    if (!before->Capture(doc, progress)) {
        m_recordFailed.store(true);
        return false;
    }
    // Measured apart because the overload called next restarts m_pushTime in NewRecord. With a
    // capture of 40 ms and 2 ms from Begin to Commit, m_pushTime ends as 42.
    const int captureMs = static_cast<int>(GetTimeMs() - start);
    const bool pushed = PushAll(std::move(before), caption);
    // The push time counts the capture, as that of every other push does.
    m_pushTime += captureMs;
    return pushed;
}

// Takes ownership of the snapshot and hands it to the record. The capture has to have succeeded
// already, since Finish is told true without any check here.
bool CMangaUndo::PushAll(std::unique_ptr<TUndoDocument> before, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_ALL, caption);
    record.docSnap = std::move(before);
    return Finish(true);
}

// Records numbers alone, so no capture can fail. TakeUndo copies iparam and dparam into the twin,
// which therefore starts out with both resolutions as well.
bool CMangaUndo::PushDpi(int oldDpi, int newDpi, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_DPI, caption);
    record.iparam[0] = oldDpi;
    record.iparam[1] = newDpi;
    return Finish(true);
}

bool CMangaUndo::PushBg(const CMangaDoc& doc, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_BG, caption);
    const uint32_t colour = doc.GetBackgroundColor();
    record.iparam[0] = doc.IsCheckerBG() ? 1 : 0;
    // The colour is split into its three low bytes, highest first: 0x336699 is stored as 51, 102
    // and 153 in entries 1 to 3. Bits above the 24th are dropped.
    record.iparam[1] = static_cast<int>((colour >> 16) & 0xFF);
    record.iparam[2] = static_cast<int>((colour >> 8) & 0xFF);
    record.iparam[3] = static_cast<int>(colour & 0xFF);
    return Finish(true);
}

bool CMangaUndo::PushRot(int rotation, const std::string& caption)
{
    // Begin returns the claimed record by reference, so a push with a single field can fill it in
    // the same statement.
    Begin(UNDO_ROT, caption).rotation = rotation;
    return Finish(true);
}

bool CMangaUndo::PushCanvasLC(const CMangaDoc& doc, const std::string& caption)
{
    Begin(UNDO_CANVAS_LC, caption).iparam[0] = doc.GetDepthMode();
    return Finish(true);
}

bool CMangaUndo::PushGuide(CMangaDoc& doc, const std::string& caption)
{
    Begin(UNDO_GUIDE, caption).guides = doc.GetGuides();
    return Finish(true);
}

// ---- pixels under a rectangle ----

#define QM_PUSH_RECT(NAME, KIND, TILED, MEMBER)                                                               \
    bool CMangaUndo::NAME(const TILED& image, const TRect& rect, int layer, const std::string& caption)       \
    {                                                                                                         \
        if (rect.IsEmpty())                                                                                   \
            return false;                                                                                     \
        TUndoRecord& record = Begin(KIND, caption);                                                           \
        record.rect = rect;                                                                                   \
        record.iparam[0] = layer;                                                                             \
        return Finish(CaptureStore(record.MEMBER, m_tileMode, image, &rect));                                 \
    }

// The empty test comes before Begin, so an empty rectangle costs neither a slot nor the records
// waiting for redo. MEMBER has to be the store whose pixel type matches TILED. The pen kinds share
// tiles32 and tiles64 with the plain ones, so the record's kind is what tells them apart.
QM_PUSH_RECT(PushRect64, UNDO_RECT_64, CImageTile64, tiles64)
QM_PUSH_RECT(PushRect32, UNDO_RECT_32, CImageTile32, tiles32)
QM_PUSH_RECT(PushRect8, UNDO_RECT_8, CImageTile8, tiles8)
QM_PUSH_RECT(PushRect1, UNDO_RECT_1, CImageTile1, tiles1)
QM_PUSH_RECT(PushRectLM, UNDO_RECT_LM, CImageTile16, tiles16)
QM_PUSH_RECT(PushPenRect32, UNDO_PEN_32, CImageTile32, tiles32)
QM_PUSH_RECT(PushPenRect64, UNDO_PEN_64, CImageTile64, tiles64)

#undef QM_PUSH_RECT

bool CMangaUndo::PushRectS(const CImageTile8& image, const TRect& rect, int slot, int selState,
                           const std::string& caption)
{
    // Here iparam 0 is the slot given by the caller and not a layer index as in the pushes above.
    // The selection state goes into the record along with the mask pixels, so that both belong to
    // the same step.
    TUndoRecord& record = Begin(UNDO_RECT_S, caption);
    record.rect = rect;
    record.iparam[0] = slot;
    record.selState = selState;
    return Finish(CaptureStore(record.tiles8, m_tileMode, image, &rect));
}

// ---- pixels of the cells of a dirty region ----

#define QM_PUSH_TILES(NAME, KIND, TILED, MEMBER)                                                              \
    bool CMangaUndo::NAME(const TILED& image, const CDirtyRegion& region, int layer, const std::string& caption) \
    {                                                                                                         \
        if (region.IsEmpty())                                                                                 \
            return false;                                                                                     \
        TUndoRecord& record = Begin(KIND, caption);                                                           \
        record.rect = region.GetBounds();                                                                     \
        record.iparam[0] = layer;                                                                             \
        return Finish(CaptureRegion(record.MEMBER, m_tileMode, image, region));                               \
    }

// These use the same kinds and stores as the rectangle pushes, so a record does not show by its
// kind which of the two made it. The rectangle is the region's bounds and can enclose cells the
// region leaves out: two marked cells at opposite corners give a rectangle spanning everything
// between them.
QM_PUSH_TILES(PushTiles64, UNDO_RECT_64, CImageTile64, tiles64)
QM_PUSH_TILES(PushTiles32, UNDO_RECT_32, CImageTile32, tiles32)
QM_PUSH_TILES(PushTiles8, UNDO_RECT_8, CImageTile8, tiles8)
QM_PUSH_TILES(PushTiles1, UNDO_RECT_1, CImageTile1, tiles1)
QM_PUSH_TILES(PushTilesLM, UNDO_RECT_LM, CImageTile16, tiles16)
QM_PUSH_TILES(PushPenTiles32, UNDO_PEN_32, CImageTile32, tiles32)
QM_PUSH_TILES(PushPenTiles64, UNDO_PEN_64, CImageTile64, tiles64)

#undef QM_PUSH_TILES

bool CMangaUndo::PushTilesS(const CImageTile8& image, const CDirtyRegion& region, int slot, int selState,
                            const std::string& caption)
{
    // Shares its kind and its layout with PushRectS; the difference is that the pixels come from
    // the region's cells and the rectangle from its bounds.
    TUndoRecord& record = Begin(UNDO_RECT_S, caption);
    record.rect = region.GetBounds();
    record.iparam[0] = slot;
    record.selState = selState;
    return Finish(CaptureRegion(record.tiles8, m_tileMode, image, region));
}

// ---- layer snapshots and layer structure ----

bool CMangaUndo::PushLayer(const CMangaLayer& layer, int index, const std::string& caption)
{
    // The snapshot is taken during the call, so the push has to come before the layer is altered
    // if undo is to restore the earlier state.
    TUndoRecord& record = Begin(UNDO_LAYER, caption);
    record.iparam[0] = index;
    return Finish(CaptureLayer(record.layerSnap, layer));
}

bool CMangaUndo::PushLayerFlip(int index, bool horizontal, const std::string& caption)
{
    // No earlier state is kept beyond the index and the direction, so undoing can only mean
    // flipping again. A flip that loses or shifts pixels needs a push that captures the layer.
    TUndoRecord& record = Begin(UNDO_LAYER_FLIP, caption);
    record.iparam[0] = index;
    record.iparam[1] = horizontal ? 1 : 0;
    return Finish(true);
}

bool CMangaUndo::PushLayer2(const CMangaLayer& first, const CMangaLayer& second, int firstIndex, int secondIndex,
                            const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER2, caption);
    record.iparam[0] = firstIndex;
    record.iparam[1] = secondIndex;
    // The first result is held in kept and tested last, so the second capture runs even when the
    // first one failed. Finish commits only when both are true; a single false drops the record
    // with the rest of the history.
    const bool kept = CaptureLayer(record.layerSnap, first);
    return Finish(CaptureLayer(record.layerSnap2, second) && kept);
}

bool CMangaUndo::PushLayerSelect(const CMangaLayer& layer, int index, CSelectMask& selection,
                                 const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_SELECT, caption);
    record.iparam[0] = index;
    const bool kept = CaptureLayer(record.layerSnap, layer);
    // The mask is captured without a rectangle, as the null argument shows, and this capture too
    // runs whatever became of the layer snapshot.
    return Finish(CaptureStore(record.tiles8, m_tileMode, selection.GetMask(), nullptr) && kept);
}

bool CMangaUndo::PushLayerIndex(CMangaDoc& doc, const std::vector<int>& indexes, bool selection,
                                const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_INDEX, caption);
    record.indexes = indexes;
    record.iparam[0] = selection ? 1 : 0;
    // The record owns a document snapshot, but one filled through CaptureLayers for the listed
    // layers, unlike PushAll, which captures the document as a whole. The selection flag is kept
    // in iparam 0 so that a reader of the record knows how the snapshot was taken.
    record.docSnap.reset(new TUndoDocument());
    return Finish(record.docSnap->CaptureLayers(doc, indexes, selection));
}

bool CMangaUndo::PushLayerIndexRect(CMangaDoc& doc, const std::vector<int>& indexes, const TRect& rect,
                                    bool preStroke, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_INDEX_RECT, caption);
    record.indexes = indexes;
    record.rect = rect;
    record.docSnap.reset(new TUndoDocument());
    // preStroke steers the capture and is not stored in the record; the rectangle and the indexes
    // are.
    return Finish(record.docSnap->CaptureLayersRect(doc, indexes, rect, preStroke));
}

bool CMangaUndo::PushLayerLiquify(CMangaDoc& doc, const std::vector<int>& indexes, const CImageTile64& image,
                                  const TRect& rect, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_LIQUIFY, caption);
    record.indexes = indexes;
    // The current layer is kept apart from indexes, since it need not be one of them; it is -1
    // when the document has no layers.
    record.iparam[0] = CurrentLayerIndex(doc);
    record.rect = rect;
    return Finish(CaptureStore(record.tiles64, m_tileMode, image, &rect));
}

bool CMangaUndo::PushLayerLiquifyDone(CMangaDoc& doc, const std::vector<int>& indexes, const CImageTile64& image,
                                      const TRect& rect, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_LIQUIFY_DONE, caption);
    record.indexes = indexes;
    record.iparam[0] = CurrentLayerIndex(doc);
    record.rect = rect;
    // Two captures make up this record: the pixels of the given image under the rectangle, and the
    // listed layers within the same rectangle. Both are attempted, and losing either one loses the
    // record.
    const bool kept = CaptureStore(record.tiles64, m_tileMode, image, &rect);
    record.docSnap.reset(new TUndoDocument());
    return Finish(record.docSnap->CaptureLayersRect(doc, indexes, rect, true) && kept);
}

bool CMangaUndo::PushLayerAdd(int added, int previous, const std::string& caption)
{
    // Two positions are enough here: nothing is captured at the push, so it cannot fail for want
    // of memory in a tile store.
    TUndoRecord& record = Begin(UNDO_LAYER_ADD, caption);
    record.iparam[0] = added;
    record.iparam[1] = previous;
    return Finish(true);
}

bool CMangaUndo::PushLayerDelete(const CMangaLayer& layer, int index, const std::string& caption)
{
    // The layer has to be still intact when this is called, because the snapshot is the record's
    // only copy of what the deletion removes.
    TUndoRecord& record = Begin(UNDO_LAYER_DELETE, caption);
    record.iparam[0] = index;
    return Finish(CaptureLayer(record.layerSnap, layer));
}

bool CMangaUndo::PushLayerCancelFolder(const CMangaDoc& doc, const CMangaLayer& folder, int index,
                                       const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_CANCEL_FOLDER, caption);
    record.iparam[0] = index;
    // The parents of all layers are kept, not just those inside the folder, so the entries line up
    // with layer indexes and need no list of the layers concerned.
    record.indexes = ParentIds(doc);
    return Finish(CaptureLayer(record.layerSnap, folder));
}

bool CMangaUndo::PushLayerInsert(const CMangaDoc& doc, int first, int second, const std::string& caption)
{
    // No layer content is recorded, just the two positions and the parent of every layer as the
    // document stands at the call.
    TUndoRecord& record = Begin(UNDO_LAYER_INSERT, caption);
    record.iparam[0] = first;
    record.iparam[1] = second;
    record.indexes = ParentIds(doc);
    return Finish(true);
}

bool CMangaUndo::PushLayerInsertMany(const CMangaDoc& doc, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_INSERT_MANY, caption);
    // ids and indexes run in parallel: entry i of each describes the layer at index i, so three
    // layers give three ids and three parent ids. Appending relies on Begin having cleared the
    // slot, as entries left from an older record would shift the pairing.
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        record.ids.push_back(doc.GetLayer(i)->GetId());
    record.indexes = ParentIds(doc);
    record.iparam[0] = CurrentLayerIndex(doc);
    return Finish(true);
}

bool CMangaUndo::PushLayerMerge(const CMangaLayer& layer, int index, const CMangaLayer& into, int intoIndex,
                                bool flag, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_MERGE, caption);
    record.iparam[0] = index;
    record.iparam[1] = intoIndex;
    record.iparam[2] = flag ? 1 : 0;
    // Both layers taking part are captured in full, layerSnap matching iparam 0 and layerSnap2
    // matching iparam 1. Swapping the two captures would put each snapshot at the other's index.
    const bool kept = CaptureLayer(record.layerSnap, layer);
    return Finish(CaptureLayer(record.layerSnap2, into) && kept);
}

bool CMangaUndo::PushLayerMove(const CMangaLayer&, int index, int dx, int dy, const std::string& caption)
{
    // The record keeps the offset instead of pixels: a move by (12, -5) is stored as 12 and -5 and
    // is reversed by (-12, 5).
    TUndoRecord& record = Begin(UNDO_LAYER_MOVE, caption);
    record.iparam[0] = index;
    record.iparam[1] = dx;
    record.iparam[2] = dy;
    return Finish(true);
}

bool CMangaUndo::PushLayerMoveMany(const std::vector<int>& indexes, int dx, int dy, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_MOVE_MANY, caption);
    record.indexes = indexes;
    // The offset uses entries 1 and 2 as in PushLayerMove. Entry 0, the layer index there, is not
    // written because the layers are listed in indexes.
    record.iparam[1] = dx;
    record.iparam[2] = dy;
    return Finish(true);
}

bool CMangaUndo::PushLayerMoveEach(const std::vector<int>& indexes, const std::string& caption)
{
    // Unlike PushLayerMoveMany this stores no offset at all, just which layers are concerned.
    Begin(UNDO_LAYER_MOVE_EACH, caption).indexes = indexes;
    return Finish(true);
}

// ---- layer properties and masks ----

bool CMangaUndo::PushLayerAddLM(int index, const std::string& caption)
{
    Begin(UNDO_LAYER_ADD_LM, caption).iparam[0] = index;
    return Finish(true);
}

bool CMangaUndo::PushLayerRemoveLM(const CMangaLayer& layer, int index, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_REMOVE_LM, caption);
    record.iparam[0] = index;
    const CLayerMask* mask = layer.GetMask();
    // A layer without a mask still gets a committed record, holding the index and no pixels, so
    // the step count stays in line with the user's actions.
    if (mask == nullptr)
        return Finish(true);
    // The enabled state and the offsets are stored beside the image because the capture takes just
    // the mask's pixels.
    record.iparam[1] = mask->IsEnabled() ? 1 : 0;
    record.iparam[2] = mask->GetOfsX();
    record.iparam[3] = mask->GetOfsY();
    return Finish(CaptureStore(record.tiles16, m_tileMode, mask->m_image, nullptr));
}

bool CMangaUndo::PushLayerProp(int index, const TLayerProp& prop, int effect, int edgeWidth, int edgeAlpha,
                               bool ignore, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_PROP, caption);
    record.iparam[0] = index;
    // The property struct is copied to the heap, so the record does not depend on the caller's
    // object after the call. The effect values travel in their own struct, in the order the
    // initializer lists them.
    record.prop.reset(new TLayerProp(prop));
    record.effect.reset(new TUndoEffect{effect, edgeWidth, edgeAlpha, ignore});
    return Finish(true);
}

bool CMangaUndo::PushLayerPropMany(const CMangaDoc& doc, const std::vector<int>& indexes, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_PROP_MANY, caption);
    record.indexes = indexes;
    // props[k] belongs to indexes[k], so the order of the list matters. Every index has to name an
    // existing layer, since the result of GetLayer is used directly.
    for (const int index : indexes)
        record.props.push_back(doc.GetLayer(index)->GetProp());
    return Finish(true);
}

bool CMangaUndo::PushLayerPropLM(const CMangaLayer& layer, int index, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_PROP_LM, caption);
    record.iparam[0] = index;
    // HasMask is tested first so that GetMask is not dereferenced on a layer without one. A
    // missing mask and a disabled mask are both recorded as 0.
    record.iparam[1] = layer.HasMask() && layer.GetMask()->IsEnabled() ? 1 : 0;
    return Finish(true);
}

bool CMangaUndo::PushLayerVisibles(const CMangaDoc& doc, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_VISIBLES, caption);
    // In this kind indexes holds flags and not positions: layers that are visible, hidden and
    // visible give 1, 0, 1. The position of a flag is the layer's index.
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        record.indexes.push_back(doc.GetLayer(i)->IsVisible() ? 1 : 0);
    return Finish(true);
}

bool CMangaUndo::PushLayerCombineInFolder(const CMangaDoc& doc, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_LAYER_COMBINE_IN_FOLDER, caption);
    // Here props covers every layer by position, so no indexes are stored, in contrast to
    // PushLayerPropMany, where props follows the caller's list.
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        record.props.push_back(doc.GetLayer(i)->GetProp());
    record.iparam[0] = CurrentLayerIndex(doc);
    return Finish(true);
}

// ---- vector objects ----

bool CMangaUndo::PushVector(const CVectorObject& object, int layer, int index, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_VECTOR, caption);
    record.iparam[0] = layer;
    record.iparam[1] = index;
    // The record gets an object of its own, since the caller's one is about to change; the copy is
    // made for the document this history is attached to.
    record.vectorObj.reset(new CVectorObject());
    record.vectorObj->CopyFrom(object, m_doc);
    return Finish(true);
}

bool CMangaUndo::PushVectorAdd(int layer, int index, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_VECTOR_ADD, caption);
    record.iparam[0] = layer;
    record.iparam[1] = index;
    return Finish(true);
}

bool CMangaUndo::PushVectorDelete(const CVectorObject& object, int layer, int index, const std::string& caption)
{
    // Has the same layout as PushVector, and the kind alone tells a deletion from an edit. The
    // object is passed by reference, so the push has to happen while it still exists.
    TUndoRecord& record = Begin(UNDO_VECTOR_DELETE, caption);
    record.iparam[0] = layer;
    record.iparam[1] = index;
    record.vectorObj.reset(new CVectorObject());
    record.vectorObj->CopyFrom(object, m_doc);
    return Finish(true);
}

bool CMangaUndo::PushVectorProp(const TVectorProp& prop, int layer, int index, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_VECTOR_PROP, caption);
    record.iparam[0] = layer;
    record.iparam[1] = index;
    // For a change of properties alone the whole object is not copied, which keeps the record
    // small.
    record.vectorProp.reset(new TVectorProp(prop));
    return Finish(true);
}

bool CMangaUndo::PushVectorInsert(int first, int second, int third, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_VECTOR_INSERT, caption);
    record.iparam[0] = first;
    record.iparam[1] = second;
    record.iparam[2] = third;
    return Finish(true);
}

bool CMangaUndo::PushVectorMoves(CMangaLayer& layer, int index, double dx, double dy, const std::string& caption,
                                 bool wholeObjects)
{
    TUndoRecord& record = Begin(UNDO_VECTOR_MOVES, caption);
    record.iparam[0] = index;
    record.dparam[0] = dx;
    record.dparam[1] = dy;
    // The objects are looked up now, from the current marks and visibility, so the push has to run
    // while the moved objects are still the marked and visible ones.
    record.indexes = MovedObjects(layer);
    // The indexes come straight from MovedObjects, so CopyObjects skips none of them and
    // vectorList[k] matches indexes[k]. Without the flag the record relies on the offset alone.
    if (wholeObjects)
        CopyObjects(record.vectorList, layer.GetVectorList(), record.indexes, m_doc);
    return Finish(true);
}

bool CMangaUndo::PushVectorRotates(CMangaLayer& layer, int index, double a, double b, double c,
                                   const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_VECTOR_ROTATES, caption);
    record.iparam[0] = index;
    // The three values are stored in the order given and are not interpreted here; the affected
    // objects are found the same way as in PushVectorMoves.
    record.dparam[0] = a;
    record.dparam[1] = b;
    record.dparam[2] = c;
    record.indexes = MovedObjects(layer);
    return Finish(true);
}

// ---- materials and pen strokes ----

bool CMangaUndo::PushMatAdd(const CMangaLayer& layer, int index, const CImageTile32& image,
                            const std::string& caption)
{
    // Tested before Begin because Begin clears a slot and gives up the undone records; returning
    // after it would cost the user the redo steps with nothing recorded.
    if (layer.GetMaterials().GetItem(layer.GetMaterials().m_current) == nullptr)
        return false;
    TUndoRecord& record = Begin(UNDO_MAT_ADD, caption);
    FillCurrentMaterial(record, layer, index);
    // The pixels come from the caller's image and not from the current item, which supplies the
    // index, type and placement.
    record.image32.reset(new CImageTile32(image));
    return Finish(true);
}

bool CMangaUndo::PushMatDelete(const CMangaLayer& layer, int index, const std::string& caption)
{
    const CMaterialItem* item = layer.GetMaterials().GetItem(layer.GetMaterials().m_current);
    if (item == nullptr)
        return false;
    TUndoRecord& record = Begin(UNDO_MAT_DELETE, caption);
    FillCurrentMaterial(record, layer, index);
    // Here the image is taken from the item itself, so the push has to run before the item is
    // removed from its list.
    record.image32.reset(new CImageTile32(item->m_image));
    return Finish(true);
}

bool CMangaUndo::PushMatMove(const CMangaLayer& layer, int index, const std::string& caption)
{
    if (layer.GetMaterials().GetItem(layer.GetMaterials().m_current) == nullptr)
        return false;
    // Records where the current item stands at the call and keeps no image, so it has to run
    // before the new placement is set.
    FillCurrentMaterial(Begin(UNDO_MAT_MOVE, caption), layer, index);
    return Finish(true);
}

bool CMangaUndo::PushMatInsert(const CMangaLayer&, int index, int from, int to, const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_MAT_INSERT, caption);
    // Both positions are kept, so the record holds what is needed to go either way between them.
    record.iparam[0] = index;
    record.iparam[1] = from;
    record.iparam[2] = to;
    return Finish(true);
}

bool CMangaUndo::PushPenMove(int index, double dx, double dy, const std::vector<int>& strokes,
                             const std::string& caption)
{
    TUndoRecord& record = Begin(UNDO_PEN_MOVE, caption);
    record.iparam[0] = index;
    record.dparam[0] = dx;
    record.dparam[1] = dy;
    // The strokes are named by the caller, not derived from a selection as in PushVectorMoves, and
    // the offset is kept as doubles, so fractions of a pixel survive.
    record.indexes = strokes;
    return Finish(true);
}

} // namespace vask
