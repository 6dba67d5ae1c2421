/*
 * Renders the document into the image format a request asks for. If a selection has content, the
 * output is its bounding box with the pixels outside the selection erased; otherwise it is the
 * whole page, and a 32-bit page may then be reframed for a margin mode. Grey and mono results are
 * made last from the 32-bit image. The 64-bit mode writes through m_out64, which must point to an
 * image beforehand.
 */
#include "_manga/edit/rasterized_render.h"

#include "_manga/core/maths.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/select_mask.h"
#include "_manga/raster/list_draw.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

namespace {

// Added on each side of the page, about 236 pixels at 300 dpi.
const double kCropMarginCm = 2.0;

TRenderParam MakeRenderParam(const CMangaDoc& doc, const TRasterizeRequest& request)
{
    TRenderParam param;
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    // The numbered options of the request get their meaning in these three assignments.
    param.m_forceMono = request.m_option1;
    param.m_noHalftone = request.m_option2;
    param.m_excludeText = request.m_option3;
    param.SetBackground(doc);
    return param;
}

// This overload and the next let RenderSelection serve both pixel depths with one body.
void RenderRows(CLayerCompositor* compositor, CImageTile32& image, const TRenderParam& param, const TRect& box)
{
    compositor->RenderTile32Range(image, &param, box.y, box.h, nullptr);
}

void RenderRows(CLayerCompositor* compositor, CImageTile64& image, const TRenderParam& param, const TRect& box)
{
    compositor->RenderTile64Range(image, &param, box.y, box.h, nullptr);
}

// The rows of the box composited, the box copied out and kept inside the
// selection (alpha lowered by 255 minus the selection value).
template <class TTile>
void RenderSelection(CMangaDoc* doc, const TRenderParam& param, const CImageTile8& selection, const TRect& box,
                     TTile& out)
{
    // The scratch image has the size of the document, so the box can be used in document
    // coordinates, although only the rows of the box are composited.
    TTile full(doc->GetWidth(), doc->GetHeight());
    RenderRows(doc->GetCompositor(), full, param, box);
    out.Resize(box.w, box.h);
    // With the box at (100, 50), document pixel (100, 50) lands at (0, 0). The selection below is
    // shifted by the same amount, so mask and pixels stay aligned.
    out.CopyAt(-box.x, -box.y, full);
    TBltContext<TTile> ctx(PAINT_ERASE_OUTSIDE);
    BltWhole(ctx, out, -box.x, -box.y, selection);
}

// The image enlarged or cropped to width x height, the old content at (x, y).
void Reframe(CImageTile32& image, int32_t width, int32_t height, int32_t x, int32_t y)
{
    // A separate image is needed because the old content is still being read while the new frame
    // is filled.
    CImageTile32 framed(width, height);
    framed.CopyAt(x, y, image);
    image.Copy(framed);
}

void ApplyMargin(CMangaDoc& doc, int32_t mode, CImageTile32& image)
{
    const TComicGuide& guide = doc.GetComicGuide();
    const int32_t dpi = doc.GetDpi();
    if (mode == TRasterizeRequest::kMarginCropMarks) {
        // With m = 200, a page 1000 pixels wide becomes 1400 wide and its content starts at 200.
        // The marks are drawn afterwards, on the enlarged image.
        const int32_t m = CmToPixel(kCropMarginCm, dpi);
        Reframe(image, image.m_width + 2 * m, image.m_height + 2 * m, m, m);
        guide.DrawCropMarks(image, dpi);
        return;
    }
    // A guide with m_spread set keeps the image as it is in both frame modes; crop marks were
    // dealt with above and do not depend on it.
    if ((mode != TRasterizeRequest::kMarginOuterFrame && mode != TRasterizeRequest::kMarginInnerFrame) ||
        guide.m_spread != 0)
        return;
    const bool outer = mode == TRasterizeRequest::kMarginOuterFrame;
    int32_t width = CmToPixel(outer ? guide.m_outerWidth : guide.m_innerWidth, dpi);
    int32_t height = CmToPixel(outer ? guide.m_outerHeight : guide.m_innerHeight, dpi);
    // Clamped before the offsets are worked out, so the content is centred in the final size.
    ClampImageSize(width, height);
    // A frame smaller than the page gives negative offsets and crops: width 800 around an image of
    // 1000 gives 400 - 500 = -100.
    Reframe(image, width, height, width / 2 - image.m_width / 2, height / 2 - image.m_height / 2);
}

void ConvertOutput(TRasterizeRequest& request)
{
    // Once converted, the 32-bit image is cleared and the result remains in m_out8 or m_out1.
    // Other output modes pass through unchanged.
    if (request.m_outputMode == TRasterizeRequest::kOutputGrey) {
        request.m_out8.Resize(request.m_out32.m_width, request.m_out32.m_height);
        TPaintContext8 ctx(PAINT_NORMAL);
        BltWhole(ctx, request.m_out8, 0, 0, request.m_out32);
        request.m_out32.Clear();
    } else if (request.m_outputMode == TRasterizeRequest::kOutputMono) {
        request.m_out1.Resize(request.m_out32.m_width, request.m_out32.m_height);
        TPaintContext1 ctx(PAINT_PROTECT_NORMAL);
        BltWhole(ctx, request.m_out1, 0, 0, request.m_out32);
        request.m_out32.Clear();
    }
}

} // namespace

void RenderRasterized(CMangaEdit* edit, TRasterizeRequest& request)
{
    CMangaDoc* doc = edit->GetDoc();
    const TRenderParam param = MakeRenderParam(*doc, request);
    const bool deep = request.m_outputMode == TRasterizeRequest::kOutput64;
    CSelectMask* selection = doc->GetCurrentSelectMask();
    // A selection mask without content is treated like no selection, so the whole page is
    // rendered.
    if (selection != nullptr && selection->GetMask().HasContent()) {
        const TRect box = selection->GetMask().GetContentBounds();
        if (deep)
            RenderSelection(doc, param, selection->GetMask(), box, *request.m_out64);
        else
            RenderSelection(doc, param, selection->GetMask(), box, request.m_out32);
    } else if (deep) {
        request.m_out64->Resize(doc->GetWidth(), doc->GetHeight());
        doc->GetCompositor()->RenderTile64(*request.m_out64, &param);
    } else {
        request.m_out32.Resize(doc->GetWidth(), doc->GetHeight());
        doc->GetCompositor()->RenderTile32(request.m_out32, &param);
        // Margins apply on this path only; selection boxes and 64-bit pages keep their own size.
        ApplyMargin(*doc, request.m_marginMode, request.m_out32);
    }
    ConvertOutput(request);
}

void CopyDocumentPrintSettings(CMangaEdit* edit, CMangaDoc* destination)
{
    CMangaDoc* source = edit->GetDoc();
    destination->SetDpi(source->GetDpi());
    destination->GetComicGuide() = source->GetComicGuide();
    // Must follow the copy of the guide, which would otherwise overwrite the flag with the
    // source's value.
    destination->GetComicGuide().m_visible = 0;
}

} // namespace vask
