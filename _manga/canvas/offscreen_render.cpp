#include "_manga/canvas/offscreen_render.h"

#include "_manga/canvas/manga_view.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"

#include <cstdint>

namespace vask {

namespace {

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
    if (width <= 0 || height <= 0 || doc.GetCompositor() == nullptr)
        return;
    TRenderParam param;
    param.SetBackground(doc);
    // A band of one row: band n is document row n, so only sampled rows are composited.
    CImage32 row(width, 1);
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        doc.GetCompositor()->RenderBand(&row, nullptr, &param, SampleAt(y, image.GetHeight(), height), 0);
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            image.SetPixelUnchecked(x, y, row.GetPixel(SampleAt(x, image.GetWidth(), width), 0));
    }
}

void RenderFitImage(CMangaView* view, CImage32& image, int32_t maxWidth, int32_t maxHeight, const TRenderOptions&,
                    double& scale)
{
    const CMangaDoc* doc = view->GetDocConst();
    const double width = doc->GetWidth();
    const double height = doc->GetHeight();
    scale = 1.0;
    while ((width * scale > maxWidth || height * scale > maxHeight) && scale > 1e-9)
        scale *= 0.5;
    const int32_t w = static_cast<int32_t>(width * scale);
    const int32_t h = static_cast<int32_t>(height * scale);
    if (w > 1 && h > 1)
        image.Resize(w, h);
}

} // namespace vask
