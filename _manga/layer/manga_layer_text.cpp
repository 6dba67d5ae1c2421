// Text layers: the layer's bitmap rendered from its text record.
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/layer/reduction_levels.h"

namespace vask {

namespace {

const int32_t kTextDefaultDpi = 600;

} // namespace

void CMangaLayer::RenderText()
{
    CImage32 text(0, 0);
    const int32_t dpi = m_doc != nullptr ? GetLayerDocDpi(*m_doc) : kTextDefaultDpi;
    m_text.GetTextObject().Render32(text, dpi);
    m_image32.CopyFromImage(text);
    GetLevels32().m_levels[0] = &m_image32;
    ResizeMipmapLevels<CImageTile32>(GetLevels32());
    RebuildReductionLevels<CImageTile32>(GetLevels32());
    UpdateDraftRect();
    UpdateThumb();
    SetModifiedFlag(true);
}

} // namespace vask
