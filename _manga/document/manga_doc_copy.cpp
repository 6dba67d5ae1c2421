// Rebuilding a whole document's layer stack: a reset to one new layer, the
// structure of another document, or a full copy of it.
#include "_manga/document/manga_doc.h"

#include "_manga/document/mipmap_list.h"
#include "_manga/document/mipmap_pyramid.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "text/core_text.h"

namespace vask {

namespace {

// "Layer", the base of the first layer's name.
const int32_t kFirstLayerNameMessage = 0;

} // namespace

// Clear comes first, so that the id 0 and the unique name are given in an emptied list. The
// closing SetCurrentLayer passes the index already in force, for the sake of the caches it
// rebuilds.
void CMangaDoc::Reset(int32_t width, int32_t height, int32_t kind)
{
    Clear(width, height);
    CMangaLayer* layer = InsertLayer(-1);
    layer->SetId(0);
    layer->SetParentId(-1);
    layer->Init(kind, width, height, this);
    layer->SetName(MakeUniqueLayerName(GetMessageText(kFirstLayerNameMessage)));
    layer->UpdateHistogram();
    SetCurrentLayer(GetCurrentIndex());
}

// The new layers are bare: they know their document but have had no Init, so the caller has to
// fill each one, as CopyFrom does.
void CMangaDoc::CopyStructure(const TDocValues& values, int32_t layers, int32_t selectMasks)
{
    SetValues(values);
    SetSize(values.width, values.height);
    DestroyLayers();
    DestroyMarks();
    for (int32_t i = 0; i < layers; ++i) {
        CMangaLayer* layer = InsertLayer(-1);
        if (layer != nullptr)
            layer->m_doc = this;
    }
    DeleteSelectMasks();
    for (int32_t i = 0; i < selectMasks; ++i) {
        int32_t index = 0;
        AddSelectMaskSlot(index);
    }
}

void CMangaDoc::CopyFrom(const CMangaDoc& source)
{
    CopyStructure(source.GetValues(), source.GetLayerCount(), source.GetSelectMaskCount());
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* sourceLayer = source.GetLayer(i);
        GetLayer(i)->CopyFrom(*sourceLayer, this);
        // Must follow the layer's own CopyFrom, because it starts from the copied id. With base 0
        // the smallest source id becomes 1: ids 5 and 8 turn into 1 and 4.
        RemapCopiedLayerIds(GetLayer(i), source, sourceLayer, 0);
    }
    for (int32_t i = 0; i < GetSelectMaskCount(); ++i)
        GetSelectMask(i)->CopyFrom(*source.GetSelectMask(i));
    m_mipmapList->Clear();
    for (int32_t i = 0; i < source.GetMipmapList()->GetCount(); ++i) {
        if (TMipmapPyramid* pyramid = m_mipmapList->Add())
            pyramid->CopyFrom(*source.GetMipmapList()->GetItem(i));
    }
    // Comes last, since it rebuilds the caches from the finished layers.
    SetCurrentLayer(source.GetLayerCount() > 0 ? source.GetCurrentIndex() : -1);
}

} // namespace vask
