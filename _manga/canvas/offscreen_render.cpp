#include "_manga/canvas/offscreen_render.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

namespace {

const int32_t kRenderBandRows = 128;

// The source coordinate sampled for target position i of n over a side of size.
int32_t SampleAt(int32_t i, int32_t n, int32_t size)
{
    return static_cast<int32_t>((static_cast<int64_t>(i) * size + size / 2) / n);
}

} // namespace

void RenderDocumentImage(CMangaDoc& doc, CImage32& image)
{
    const int32_t width = doc.GetWidth();
    const int32_t height = doc.GetHeight();
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0 || doc.GetCompositor() == nullptr)
        return;
    TRenderParam param;
    param.SetBackground(doc);
    CImage32 band(width, kRenderBandRows);
    int32_t renderedBand = -1;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t sy = SampleAt(y, h, height);
        const int32_t bandIndex = sy / kRenderBandRows;
        if (bandIndex != renderedBand) {
            doc.GetCompositor()->RenderBand(&band, nullptr, &param, bandIndex, 0);
            renderedBand = bandIndex;
        }
        for (int32_t x = 0; x < w; ++x)
            image.SetPixelUnchecked(x, y, band.GetPixel(SampleAt(x, w, width), sy - bandIndex * kRenderBandRows));
    }
}

} // namespace vask
