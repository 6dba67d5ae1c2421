// The checks behind the enabling of the document's commands.
#include "_manga/document/manga_doc.h"

#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

namespace vask {

bool CMangaDoc::HasSelection() const
{
    CSelectMask* selection = GetCurrentSelectMask();
    return selection != nullptr && selection->GetMask().HasContent();
}

bool CMangaDoc::HasEditableContent(const CMangaLayer* layer) const
{
    if (layer == nullptr)
        return false;
    const int32_t index = FindLayerIndex(layer->GetId());
    if (!IsLayerVisibleInTree(index) || IsLayerLockedInTree(index))
        return false;
    const bool maskEmpty = layer->IsEditingMask() && !layer->GetMask()->m_image.HasContent();
    if (layer->IsRaster())
        return layer->IsEditingMask() ? !maskEmpty : layer->HasPixels();
    if (layer->IsVector())
        return layer->m_vectors.GetCount() > 0;
    if (layer->IsFolder())
        return layer->IsEditingMask() && !maskEmpty;
    return !layer->IsText();
}

} // namespace vask
