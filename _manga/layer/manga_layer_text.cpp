// Text layers: the layer's bitmap rendered from its text record.
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/layer/reduction_levels.h"

namespace vask {

namespace {

const int32_t kTextDefaultDpi = 600;

} // namespace

bool CMangaLayer::RenderText()
{
    CImage32 text(0, 0);
    const int32_t dpi = m_doc != nullptr ? GetLayerDocDpi(*m_doc) : kTextDefaultDpi;
    const int64_t limit = m_doc != nullptr ? GetTextPixelLimit(GetLayerDocWidth(*m_doc), GetLayerDocHeight(*m_doc))
                                           : GetTextPixelLimit(1, 1);
    if (!m_text.GetTextObject().Render32(text, dpi, limit))
        return false;
    m_image32.CopyFromImage(text);
    GetLevels32().m_levels[0] = &m_image32;
    ResizeMipmapLevels<CImageTile32>(GetLevels32());
    RebuildReductionLevels<CImageTile32>(GetLevels32());
    UpdateDraftRect();
    UpdateThumb();
    SetModifiedFlag(true);
    return true;
}

} // namespace vask
