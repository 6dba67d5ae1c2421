/*
 * Mirrors whichever bitmap member matches the layer's kind, and tests from its offset and size
 * whether the mirrored layer keeps its place on the page.
 */
#include "_manga/layer/layer_flip.h"

#include "_manga/image/tiled_turn.h"
#include "_manga/layer/layer_doc.h"
#include "_manga/layer/manga_layer.h"

namespace vask {

namespace {

template <class TTile>
bool FlipBitmap(TTile& image, bool horizontal)
{
    return horizontal ? FlipTiledHorizontal(image, nullptr) : FlipTiledVertical(image, nullptr);
}

} // namespace

bool FlipRasterBitmap(CMangaLayer& layer, bool horizontal)
{
    switch (layer.GetKind()) {
    case 1: return FlipBitmap(layer.m_image1, horizontal);
    case 2: return FlipBitmap(layer.m_image8, horizontal);
    case 4: return FlipBitmap(layer.m_image32, horizontal);
    case 5: return FlipBitmap(layer.m_image64, horizontal);
    default: return false;
    }
}

bool IsSelfInverseFlip(const CMangaLayer& layer, bool horizontal)
{
    const int32_t kind = layer.GetKind();
    if (kind != 1 && kind != 2 && kind != 4 && kind != 5)
        return false;
    const CMangaDoc* doc = layer.GetDoc();
    if (doc == nullptr)
        return true;
    // The mirrored left edge is page width - offset - layer width: on a 1000 wide page a 600 wide
    // layer at 200 gives 200 and passes, while at 100 it gives 300 and fails.
    if (horizontal)
        return GetLayerDocWidth(*doc) - layer.GetOfsX() - layer.GetWidth() == layer.GetOfsX();
    return GetLayerDocHeight(*doc) - layer.GetOfsY() - layer.GetHeight() == layer.GetOfsY();
}

} // namespace vask
