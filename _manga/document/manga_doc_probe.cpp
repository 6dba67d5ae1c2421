// The visible colour of one canvas point computed straight from the layers,
// without the compositor, and a reduced canvas sampled from it.
#include "_manga/document/manga_doc.h"

#include "_manga/document/manga_anime.h"
#include "_manga/document/probe_pixel.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/blend.h"

namespace vask {

namespace {

const uint32_t kProbeWhite = 0xFFFFFFFFu;

// a x o / 255 as the probe rounds it.
int32_t MulOpacity(uint32_t a, uint32_t o)
{
    const uint32_t g = a * o + 1;
    return static_cast<int32_t>((g + (g >> 8)) >> 8);
}

// The layer's own pixel at (x, y) of its coordinates as a source colour and
// its effective opacity; false when the layer adds nothing there.
bool GetProbeSource(const CMangaLayer& layer, int32_t x, int32_t y, uint32_t& colour, int32_t& opacity)
{
    const uint32_t o = layer.GetAlpha();
    uint32_t grey = 0;
    switch (layer.GetKind()) {
    case 5:
        colour = ToPixel32(layer.m_image64.GetPixel(x, y)).m_v;
        opacity = MulOpacity(colour >> 24, o);
        return (colour >> 24) != 0;
    case 4:
    case 7:
        colour = layer.m_image32.GetPixel(x, y).m_v;
        opacity = MulOpacity(colour >> 24, o);
        return (colour >> 24) != 0;
    case 3:
        // A 16-bit grey layer shows as the 8-bit layer of its high bytes.
        grey = layer.m_image16.GetPixel(x, y).m_v >> 8;
        break;
    case 2:
        grey = layer.m_image8.GetPixel(x, y).m_v;
        break;
    case 1:
        colour = layer.GetColor();
        opacity = static_cast<int32_t>(o);
        return layer.m_image1.GetPixel(x, y).m_v != 0;
    default:
        return false;
    }
    colour = layer.GetColor();
    opacity = MulOpacity(grey, o);
    return grey != 0;
}

} // namespace

uint32_t CMangaDoc::GetVisibleColorAt(int32_t x, int32_t y) const
{
    uint32_t running = IsCheckerBG() ? 0 : m_backgroundColor;
    if (IsOutside(x, y))
        return running;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if (!IsLayerVisibleInTree(i) || (m_anime->IsEnabled() && !m_anime->IsInCurrentFrame(i)) ||
            layer->IsMasking() || layer->GetAlpha() == 0)
            continue;
        uint32_t colour = 0;
        int32_t opacity = 0;
        if (GetProbeSource(*layer, x - layer->GetOfsX(), y - layer->GetOfsY(), colour, opacity))
            BlendPixel32(layer->GetMode(), running, colour, opacity);
    }
    uint32_t result = kProbeWhite;
    BlendNormalProtect32(result, running, 255);
    return result;
}

void CMangaDoc::SampleRect(const TRect& source, int32_t width, int32_t height, CImage32& image) const
{
    // The sampling divides by the destination size.
    if (width <= 0 || height <= 0)
        return;
    image.Resize(width, height);
    for (int32_t i = 0; i < height; ++i) {
        const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(i) * source.h / height) + source.y;
        for (int32_t j = 0; j < width; ++j) {
            const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(j) * source.w / width) + source.x;
            image.SetPixel(j, i, TPixel32{GetVisibleColorAt(sx, sy)});
        }
    }
}

} // namespace vask
