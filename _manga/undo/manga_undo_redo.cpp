/*
 * Fills the redo twin of an undo record by reading from the live document the state that undoing
 * the record will overwrite. CaptureRedo builds a short-lived CRedoCapture and runs it once. Run
 * picks by record kind between three ways: copying live state such as pixels, layers, properties
 * or order, copying values the record itself carries, or leaving the twin as it is. It must run
 * before the record is applied, since afterwards the document no longer holds that state. The
 * twin's kind and rect are not written here, though the appliers read them.
 */
#include "_manga/undo/manga_undo.h"

#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/undo/undo_capture.h"
#include "_manga/undo/undo_document.h"
#include "_manga/undo/undo_layer.h"

namespace vask {

namespace {

// The redo capture of one record: what undoing it will overwrite in the
// document. Each capture answers false when the document lacks what the
// record names (the twin is then never redone) or a store could not keep
// its pixels.
class CRedoCapture {
public:
    // Keeps references only, so twin, record and document must outlive the object; CaptureRedo
    // uses it within a single expression. The mode is passed on to each CaptureStore call.
    CRedoCapture(TUndoRecord& twin, const TUndoRecord& record, CMangaDoc& doc, int mode)
        : m_twin(twin), m_record(record), m_doc(doc), m_mode(mode)
    {
    }

    // A false result can leave the twin partly filled, as captures write into it while they go.
    // Several cases append to the twin's lists and so count on those being empty at the start.
    bool Run()
    {
        switch (m_record.kind) {
        case UNDO_ALL:
            m_twin.docSnap.reset(new TUndoDocument());
            return m_twin.docSnap->Capture(m_doc, nullptr);
        case UNDO_DPI:
            // The record carries both values and the applier reads only iparam[0]. With a record
            // of {300, 600}, undo sets 300, the twin gets 600 and redo sets 600.
            m_twin.iparam[0] = m_record.iparam[1];
            return true;
        case UNDO_BG:
            return CaptureBackground();
        case UNDO_ROT:
            // The code is copied unchanged because the applier picks the operation or its inverse
            // from the direction.
            m_twin.rotation = m_record.rotation;
            return true;
        case UNDO_CANVAS_LC:
            m_twin.iparam[0] = m_doc.GetDepthMode();
            return true;
        case UNDO_GUIDE:
            m_twin.guides = m_doc.GetGuides();
            return true;
        case UNDO_RECT_64:
            // The null test has to stay first: && stops there, before Layer() is dereferenced for
            // its image. The other pixel cases rely on the same order.
            return Layer() != nullptr && CaptureStore(m_twin.tiles64, m_mode, Layer()->m_image64, &m_record.rect);
        case UNDO_RECT_32:
            return Layer() != nullptr && CaptureStore(m_twin.tiles32, m_mode, Layer()->m_image32, &m_record.rect);
        case UNDO_RECT_8:
            return Layer() != nullptr && CaptureStore(m_twin.tiles8, m_mode, Layer()->m_image8, &m_record.rect);
        case UNDO_RECT_1:
            return Layer() != nullptr && CaptureStore(m_twin.tiles1, m_mode, Layer()->m_image1, &m_record.rect);
        case UNDO_RECT_S:
            return CaptureSelectionRect();
        case UNDO_RECT_LM:
            return Layer() != nullptr && Layer()->GetMask() != nullptr &&
                   CaptureStore(m_twin.tiles16, m_mode, Layer()->GetMask()->m_image, &m_record.rect);
        case UNDO_LAYER:
        case UNDO_LAYER_ADD:
            return Layer() != nullptr && CaptureLayer(m_twin.layerSnap, *Layer());
        case UNDO_LAYER2:
            return CaptureTwoLayers();
        case UNDO_LAYER_FLIP:
            m_twin.iparam[0] = m_record.iparam[0];
            m_twin.iparam[1] = m_record.iparam[1];
            return Layer() != nullptr;
        case UNDO_LAYER_SELECT:
            return CaptureLayerSelect();
        case UNDO_LAYER_INDEX:
            return CaptureLayerIndex();
        case UNDO_LAYER_INDEX_RECT:
            return CaptureLayerIndexRect(false);
        case UNDO_LAYER_LIQUIFY:
            return CaptureLiquify();
        case UNDO_LAYER_LIQUIFY_DONE:
            // Passes true so that the layer capture matches the true that the applier of this kind
            // gives to RestoreLayersRect.
            return CaptureLiquify() && CaptureLayerIndexRect(true);
        case UNDO_LAYER_CANCEL_FOLDER:
        case UNDO_LAYER_MOVE_MANY:
        case UNDO_LAYER_MOVE_EACH:
        case UNDO_VECTOR_ROTATES:
        case UNDO_PEN_MOVE:
            // No document state is read for these kinds. A pen move, for one, is redone from its
            // signed distance, with just the list of strokes needed here.
            m_twin.indexes = m_record.indexes;
            return true;
        case UNDO_VECTOR_MOVES:
            return CaptureMovedObjects();
        case UNDO_LAYER_INSERT:
            m_twin.indexes = ParentIds(m_doc);
            return true;
        case UNDO_LAYER_INSERT_MANY:
            return CaptureOrder();
        case UNDO_LAYER_PROP:
            return CaptureProp();
        case UNDO_LAYER_PROP_MANY:
            return CaptureProps();
        case UNDO_LAYER_PROP_LM:
            if (Layer() == nullptr)
                return false;
            // && binds tighter than ?:, so a layer without a mask gives 0 and GetMask() is not
            // dereferenced. iparam[0] stays the layer index, which is why the flag goes to
            // iparam[1].
            m_twin.iparam[1] = Layer()->HasMask() && Layer()->GetMask()->IsEnabled() ? 1 : 0;
            return true;
        case UNDO_LAYER_VISIBLES:
            // One entry per layer in stack order: visible, hidden, visible becomes {1, 0, 1}.
            for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
                m_twin.indexes.push_back(m_doc.GetLayer(i)->IsVisible() ? 1 : 0);
            return true;
        case UNDO_LAYER_COMBINE_IN_FOLDER:
            m_twin.props = m_doc.GetLayerProps();
            m_twin.iparam[0] = CurrentLayerIndex(m_doc);
            return true;
        case UNDO_VECTOR:
        case UNDO_VECTOR_ADD:
            return CaptureVectorObject();
        case UNDO_VECTOR_PROP:
            return CaptureVectorProp();
        case UNDO_MAT_ADD:
            m_twin.matValue = m_record.matValue;
            // The image is optional. When present, the twin gets an image object of its own, so
            // neither record depends on how long the other lives.
            if (m_record.image32)
                m_twin.image32.reset(new CImageTile32(*m_record.image32));
            return true;
        case UNDO_MAT_DELETE:
            m_twin.matValue = m_record.matValue;
            return true;
        case UNDO_MAT_MOVE:
            return CaptureMaterialPlacement();
        case UNDO_PEN_32:
            // CapturePen has already ruled out a missing layer, so Layer() can be dereferenced
            // without another test.
            return CapturePen() && CaptureStore(m_twin.tiles32, m_mode, Layer()->m_image32, &m_record.rect);
        case UNDO_PEN_64:
            return CapturePen() && CaptureStore(m_twin.tiles64, m_mode, Layer()->m_image64, &m_record.rect);
        default:
            // A kind without a case needs nothing captured, and its twin still counts as usable.
            return true;
        }
    }

private:
    // Layer i of the record, null when the stack has none there.
    CMangaLayer* Layer() const { return m_doc.GetLayer(m_record.iparam[0]); }

    // Splits the colour into the form ApplyBackground reads: 0x00FF8040 gives 255, 128, 64 in
    // iparam[1] to iparam[3]. The top byte is not kept, because the applier takes it from the
    // document.
    bool CaptureBackground()
    {
        const uint32_t colour = m_doc.GetBackgroundColor();
        m_twin.iparam[0] = m_doc.IsCheckerBG() ? 1 : 0;
        m_twin.iparam[1] = static_cast<int>((colour >> 16) & 0xFF);
        m_twin.iparam[2] = static_cast<int>((colour >> 8) & 0xFF);
        m_twin.iparam[3] = static_cast<int>(colour & 0xFF);
        return true;
    }

    bool CaptureSelectionRect()
    {
        CSelectMask* mask = m_doc.GetSelectMask(m_record.iparam[0]);
        if (mask == nullptr)
            return false;
        // Only states 3 and 0 are written. With 3 the applier restores the tiles; with 0 it makes
        // the mask uniform and does not read them.
        m_twin.selState = mask->GetOutline().HasSelection() ? 3 : 0;
        return CaptureStore(m_twin.tiles8, m_mode, mask->GetMask(), &m_record.rect);
    }

    // Both layers are looked up before either is copied. The pairing is fixed: iparam[0] goes to
    // layerSnap, iparam[1] to layerSnap2.
    bool CaptureTwoLayers()
    {
        const CMangaLayer* second = m_doc.GetLayer(m_record.iparam[1]);
        return Layer() != nullptr && second != nullptr && CaptureLayer(m_twin.layerSnap, *Layer()) &&
               CaptureLayer(m_twin.layerSnap2, *second);
    }

    // Takes the current selection mask, not one chosen through iparam as in CaptureSelectionRect,
    // and passes no rectangle.
    bool CaptureLayerSelect()
    {
        CSelectMask* mask = m_doc.GetCurrentSelectMask();
        return Layer() != nullptr && mask != nullptr && CaptureLayer(m_twin.layerSnap, *Layer()) &&
               CaptureStore(m_twin.tiles8, m_mode, mask->GetMask(), nullptr);
    }

    // An empty list counts as complete and gives true.
    bool AllListedLayersExist() const
    {
        for (const int index : m_record.indexes)
            if (m_doc.GetLayer(index) == nullptr)
                return false;
        return true;
    }

    bool CaptureLayerIndex()
    {
        m_twin.indexes = m_record.indexes;
        if (!AllListedLayersExist())
            return false;
        m_twin.docSnap.reset(new TUndoDocument());
        // For this kind iparam[0] is an option flag, not a layer index, so Layer() must not be
        // used here.
        return m_twin.docSnap->CaptureLayers(m_doc, m_record.indexes, m_record.iparam[0] == 1);
    }

    bool CaptureLayerIndexRect(bool preStroke)
    {
        m_twin.indexes = m_record.indexes;
        if (!AllListedLayersExist())
            return false;
        m_twin.docSnap.reset(new TUndoDocument());
        return m_twin.docSnap->CaptureLayersRect(m_doc, m_record.indexes, m_record.rect, preStroke);
    }

    bool CaptureLiquify()
    {
        m_twin.indexes = m_record.indexes;
        // The displacement is read from the live stroke buffer, so this has to happen before
        // ApplyUndoRecord clears that buffer.
        return CaptureStore(m_twin.tiles64, m_mode, m_doc.GetStrokeBuffer().m_liquify64, &m_record.rect);
    }

    // Records order, nesting and the current layer by ids and indexes alone; no layer content is
    // copied.
    bool CaptureOrder()
    {
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            m_twin.ids.push_back(m_doc.GetLayer(i)->GetId());
        m_twin.indexes = ParentIds(m_doc);
        m_twin.iparam[0] = CurrentLayerIndex(m_doc);
        return true;
    }

    bool CaptureProp()
    {
        CMangaLayer* layer = Layer();
        if (layer == nullptr)
            return false;
        const CLayerEffect& effect = layer->GetEffect();
        m_twin.prop.reset(new TLayerProp(layer->GetProp()));
        // The effect values are passed by position, so their order must match TUndoEffect.
        m_twin.effect.reset(new TUndoEffect{effect.GetEffect(), effect.GetEdgePx(), effect.GetEdgeAlpha(),
                                            effect.GetEdgeIgnore()});
        return true;
    }

    bool CaptureProps()
    {
        m_twin.indexes = m_record.indexes;
        for (const int index : m_record.indexes) {
            const CMangaLayer* layer = m_doc.GetLayer(index);
            if (layer == nullptr)
                return false;
            // props runs parallel to indexes: for indexes {4, 1}, props[0] belongs to layer 4 and
            // props[1] to layer 1.
            m_twin.props.push_back(layer->GetProp());
        }
        return true;
    }

    // iparam[0] selects the layer and iparam[1] the object within it. The twin holds a separate
    // object, so later edits to the one in the document do not replace it.
    bool CaptureVectorObject()
    {
        const CVectorObject* object = m_doc.GetVectorObject(m_record.iparam[0], m_record.iparam[1]);
        if (object == nullptr)
            return false;
        m_twin.vectorObj.reset(new CVectorObject());
        m_twin.vectorObj->CopyFrom(*object, &m_doc);
        return true;
    }

    // A move kept as whole objects is redone from the objects as they stand.
    bool CaptureMovedObjects()
    {
        m_twin.indexes = m_record.indexes;
        if (m_record.vectorList.empty())
            return true;
        CMangaLayer* layer = Layer();
        if (layer == nullptr || !layer->IsVector())
            return false;
        CopyObjects(m_twin.vectorList, layer->GetVectorList(), m_record.indexes, &m_doc);
        // A copy of another length than the record's list is a failure: 3 objects recorded but 2
        // copied gives false.
        return m_twin.vectorList.size() == m_record.vectorList.size();
    }

    bool CaptureVectorProp()
    {
        const CVectorObject* object = m_doc.GetVectorObject(m_record.iparam[0], m_record.iparam[1]);
        if (object == nullptr)
            return false;
        m_twin.vectorProp.reset(new TVectorProp(object->m_prop));
        return true;
    }

    // iparam[1] is the item within the layer; iparam[2] is handed on to FillMaterialPlacement.
    bool CaptureMaterialPlacement()
    {
        if (Layer() == nullptr)
            return false;
        const CMaterialItem* item = Layer()->GetMaterials().GetItem(m_record.iparam[1]);
        if (item == nullptr)
            return false;
        FillMaterialPlacement(m_twin, *item, m_record.iparam[2]);
        return true;
    }

    // The newest recorded stroke of a pen layer.
    bool CapturePen()
    {
        // The empty test guards back(), which is undefined on an empty vector.
        if (Layer() == nullptr || Layer()->GetStrokes().m_items.empty())
            return false;
        // Undo pops this stroke from the layer, so the copy is what redo appends again.
        m_twin.stroke.reset(new TStrokeRecord(Layer()->GetStrokes().m_items.back()));
        return true;
    }

    TUndoRecord& m_twin;
    const TUndoRecord& m_record;
    CMangaDoc& m_doc;
    int m_mode;
};

} // namespace

bool CMangaUndo::CaptureRedo(TUndoRecord& twin, const TUndoRecord& record, CMangaDoc* doc)
{
    if (doc == nullptr)
        return false;
    return CRedoCapture(twin, record, *doc, m_tileMode).Run();
}

} // namespace vask
