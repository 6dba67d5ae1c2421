/*
 * Applies the undo and redo records for the objects of vector layers and for the material items of
 * a layer. ApplyObjectRecord offers each record to the vector half first and then to the material
 * half, and returns false when neither knows the kind. In both halves iparam[0] is the layer
 * index, while the meaning of the other parameters depends on the kind. After a change, vector
 * layers are redrawn through UpdateObjectLayer and material lists drop their tiles.
 */
#include "_manga/undo/undo_apply.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/undo/undo_record.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

namespace {

// ---- vector objects of layer a ----

CVectorList* ObjectList(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    // Null stands for both a missing layer and one that is not a vector layer, so callers need a
    // single test.
    return layer != nullptr && layer->IsVector() ? &layer->GetVectorList() : nullptr;
}

// The object's list drawn again and the layer marked changed.
void UpdateObjectLayer(const TUndoApply& a, bool markChanged)
{
    // The layer is not tested for null: callers come here only after reaching a list or an object
    // through the same index.
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    layer->UpdateAll();
    if (markChanged)
        a.doc.MarkLayerChanged(layer);
}

// The object made again from the record's copy; its thumbnail left to draw.
void RestoreObject(CVectorObject& object, const CVectorObject& copy, CMangaDoc& doc)
{
    // The copy comes first because the 3D rendering and the thumbnail depend on the object's new
    // content. Callers draw the thumbnail themselves.
    object.CopyFrom(copy, &doc);
    object.Render3D();
    object.ResetThumb();
}

void ApplyObjectCopy(const TUndoApply& a)
{
    CVectorObject* object = a.doc.GetVectorObject(a.record.iparam[0], a.record.iparam[1]);
    // Without the object or the saved copy nothing is changed or redrawn.
    if (object == nullptr || !a.record.vectorObj)
        return;
    RestoreObject(*object, *a.record.vectorObj, a.doc);
    object->RenderThumb();
    UpdateObjectLayer(a, false);
}

// A new object at index b, a copy of the record's object.
void InsertObject(const TUndoApply& a, CVectorList& list)
{
    CVectorObject* object = list.InsertNew(a.record.iparam[1]);
    // Without a saved copy the new object stays as InsertNew made it.
    if (object != nullptr && a.record.vectorObj)
        object->CopyFrom(*a.record.vectorObj, &a.doc);
}

// Object b removed; the one below it selected when any remain.
void RemoveObject(const TUndoApply& a, CVectorList& list)
{
    const int index = a.record.iparam[1];
    list.Remove(index);
    // Removing object 3 selects object 2; after removing object 0 no selection is made here.
    if (list.GetCount() > 0 && index - 1 >= 0)
        list.Select(index - 1);
}

void ApplyObjectAddOrDelete(const TUndoApply& a, CVectorList& list)
{
    // Adding and deleting are opposites, so one comparison covers four cases: redo of an add and
    // undo of a delete insert, while undo of an add and redo of a delete remove.
    const bool insert = (a.record.kind == UNDO_VECTOR_ADD) == a.IsRedo();
    if (insert)
        InsertObject(a, list);
    else
        RemoveObject(a, list);
    UpdateObjectLayer(a, true);
}

void ApplyObjectProp(const TUndoApply& a)
{
    CVectorObject* object = a.doc.GetVectorObject(a.record.iparam[0], a.record.iparam[1]);
    if (object == nullptr || !a.record.vectorProp)
        return;
    // The properties are replaced as a whole, and the old thumbnail is reset before a new one is
    // drawn from them.
    object->m_prop = *a.record.vectorProp;
    object->ResetThumb();
    object->RenderThumb();
    UpdateObjectLayer(a, false);
}

void ApplyObjectOrder(const TUndoApply& a, CVectorList& list)
{
    const int b = a.record.iparam[1];
    const int c = a.record.iparam[2];
    // With b = 1 and c = 4, redo calls Move(1, 4) and selects 1, and undo calls Move(4, 1) and
    // selects 4. The selection follows the first argument.
    const int to = a.IsRedo() ? b : c;
    list.Move(to, a.IsRedo() ? c : b);
    list.Select(to);
    UpdateObjectLayer(a, true);
}

// Moves (UNDO_VECTOR_MOVES) or turns the listed objects, then selects them.
// A move kept as whole objects puts back its copies, one for each index.
void ApplyObjectTransform(const TUndoApply& a, CVectorList& list)
{
    const double* d = a.record.dparam;
    const std::vector<std::unique_ptr<CVectorObject>>& copies = a.record.vectorList;
    // Copies are used only when there is exactly one per index; otherwise the objects are moved or
    // turned by the numbers in dparam.
    const bool whole = !copies.empty() && copies.size() == a.record.indexes.size();
    for (size_t k = 0; k < a.record.indexes.size(); ++k) {
        CVectorObject* object = list.GetItem(a.record.indexes[k]);
        // Skipping does not upset the pairing, since copies are taken by k and not by a separate
        // counter.
        if (object == nullptr)
            continue;
        if (whole)
            RestoreObject(*object, *copies[k], a.doc);
        else if (a.record.kind == UNDO_VECTOR_MOVES)
            object->Offset(a.Sign() * static_cast<int32_t>(d[0]), a.Sign() * static_cast<int32_t>(d[1]));
        else
            object->RotatePoints(a.Sign() * d[0], d[1], d[2]);
        object->RenderThumb();
    }
    list.SelectList(a.record.indexes);
    UpdateObjectLayer(a, false);
}

// Returns true for every vector kind, even when the layer or object is missing, so that such a
// record is not offered to the material half.
bool ApplyVectorRecord(const TUndoApply& a)
{
    const int kind = a.record.kind;
    // This kind and UNDO_VECTOR_PROP find their object through the document, so they are handled
    // before the list is fetched.
    if (kind == UNDO_VECTOR) {
        ApplyObjectCopy(a);
        return true;
    }
    if (kind == UNDO_VECTOR_PROP) {
        ApplyObjectProp(a);
        return true;
    }
    // Relies on the order of the kinds. A new kind placed inside this range would fall through to
    // ApplyObjectTransform below and be treated as a turn.
    if (kind < UNDO_VECTOR_ADD || kind > UNDO_VECTOR_ROTATES)
        return false;
    CVectorList* list = ObjectList(a);
    if (list == nullptr)
        return true;
    if (kind == UNDO_VECTOR_ADD || kind == UNDO_VECTOR_DELETE)
        ApplyObjectAddOrDelete(a, *list);
    else if (kind == UNDO_VECTOR_INSERT)
        ApplyObjectOrder(a, *list);
    else
        ApplyObjectTransform(a, *list);
    return true;
}

// ---- material items of layer a ----

// The frame colour of the record: its blue, green and red bytes, opaque.
TPixel32 FrameColour(const TUndoRecord& r)
{
    // The top byte of the stored value is dropped and replaced by full alpha: 0x00123456 becomes
    // 0xFF123456.
    return TPixel32{0xFF000000u | (static_cast<uint32_t>(r.matValue) & 0xFFFFFFu)};
}

// The placement of the record's item type c.
TMaterialParam MaterialParam(const TUndoRecord& r)
{
    const double* d = r.dparam;
    TMaterialParam param;
    const int type = r.iparam[2];
    // A bitmap returns before the frame colour is set. The meaning of dparam depends on the type:
    // d[4] is a placement value here, but a whole number for a rectangle, and a polygon uses d[0]
    // alone with the points.
    if (type == CMaterialItem::TYPE_BITMAP) {
        param.SetPlacement(d[0], d[1], d[2], d[3], d[4]);
        return param;
    }
    if (type == CMaterialItem::TYPE_FRAME_RECT)
        param.SetFrameRect(d[0], d[1], d[2], d[3], static_cast<int32_t>(d[4]));
    else
        param.SetFramePolygon(r.points, static_cast<int32_t>(d[0]));
    param.m_frameColor = FrameColour(r);
    return param;
}

// The record's item built again at index (-1 appends).
void InsertMaterial(const TUndoRecord& r, CMaterialList& list, int32_t index)
{
    const int type = r.iparam[2];
    if (type == CMaterialItem::TYPE_BITMAP) {
        // A bitmap without its image, or a type not listed here, inserts nothing.
        if (r.image32)
            list.InsertTiledImage(index, *r.image32, MaterialParam(r), true);
    } else if (type == CMaterialItem::TYPE_FRAME_RECT || type == CMaterialItem::TYPE_FRAME_POLYGON) {
        list.Insert(index, MaterialParam(r), type == CMaterialItem::TYPE_FRAME_RECT, true);
    }
}

void ApplyMaterialPlacement(const TUndoRecord& r, CMaterialList& list)
{
    // Tested before the selection so that the item fetched below exists.
    if (!list.IsItemIndex(r.iparam[1]))
        return;
    list.Select(r.iparam[1]);
    // Select has just made the item current, so m_current leads to the item being changed.
    CMaterialItem* item = list.GetItem(list.m_current);
    const double* d = r.dparam;
    const int type = r.iparam[2];
    if (type == CMaterialItem::TYPE_BITMAP) {
        item->SetPlacement(d[0], d[1], d[2], d[3], d[4]);
        return;
    }
    if (type == CMaterialItem::TYPE_FRAME_RECT)
        item->SetFrameRect(d[0], d[1], d[2], d[3], static_cast<int32_t>(d[4]));
    else if (type == CMaterialItem::TYPE_FRAME_POLYGON)
        item->SetFramePolygon(r.points, static_cast<int32_t>(d[0]));
    else
        return;
    item->m_param.m_frameColor = FrameColour(r);
}

void ApplyMaterialRecord(const TUndoApply& a, CMaterialList& list)
{
    const TUndoRecord& r = a.record;
    const int b = r.iparam[1];
    const int c = r.iparam[2];
    switch (r.kind) {
    case UNDO_MAT_ADD:
        if (!a.IsRedo()) {
            list.Remove(b);
            break;
        }
        if (list.HasItems())
            list.Select(b);
        // Redo always passes -1, while undoing a delete passes the recorded index b to put the
        // item back in its place.
        InsertMaterial(r, list, -1);
        break;
    case UNDO_MAT_DELETE:
        if (a.IsRedo())
            list.Remove(b);
        else
            InsertMaterial(r, list, b);
        break;
    case UNDO_MAT_MOVE:
        ApplyMaterialPlacement(r, list);
        break;
    // The caller has checked the range of kinds, so only this one is left for the default. With b
    // = 1 and c = 4, redo calls Move(4, 1) and selects 4; undo swaps both.
    default: // UNDO_MAT_INSERT
        list.Move(a.IsRedo() ? c : b, a.IsRedo() ? b : c);
        list.Select(a.IsRedo() ? c : b);
        break;
    }
    // Runs after every kind, because tiles made from the old items no longer match the list.
    list.ClearTiles();
}

} // namespace

bool ApplyObjectRecord(const TUndoApply& a)
{
    if (ApplyVectorRecord(a))
        return true;
    // Like the range test for vectors, this depends on the material kinds being contiguous.
    if (a.record.kind < UNDO_MAT_ADD || a.record.kind > UNDO_MAT_INSERT)
        return false;
    if (CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]))
        ApplyMaterialRecord(a, layer->GetMaterials());
    return true;
}

} // namespace vask
