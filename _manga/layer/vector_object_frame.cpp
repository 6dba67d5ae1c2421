// Comic panel frames (kinds 5 and 6): a band of the line width inside the
// frame polygon, never anti-aliased when rectangular, with red guide lines
// and the translucent gutter area while a frame is edited.
#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"
#include "_manga/layer/layer_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_helpers.h"
#include "_manga/raster/line_draw.h"
#include "_manga/raster/polygon_raster.h"

namespace vask {

namespace {

// Paints a comic panel frame and, while it is highlighted, the editing aids beneath it.
// RenderFrame shifts a copy of the cached contours into the band, hands the second one to
// RenderFrameFeedback if asked, then fills the contours together. The feedback takes its margin
// from GetFrameGutter, which reads the document's settings. The raster is shared, so when
// RenderFrame switches anti-aliasing off, the feedback's polygon fill follows.
const TPixel32 kFeedbackColour{0xFFFF0000u};
const uint8_t kFeedbackLineOpacity = 128;
const uint8_t kGutterOpacity = 48;

// A gap of the settings in pixels: as it is for unit 1, else millimetres.
int32_t GapToPixels(int32_t gap, int32_t unit, int32_t dpi)
{
    if (unit == 1)
        return gap;
    // Dividing millimetres by 10 gives centimetres; the fraction is dropped and one pixel added. A
    // gap of 5 at 600 dpi is about 118.1 pixels, giving 119.
    return TruncToInt32(CmToPixelF(gap / 10.0, dpi)) + 1;
}

void DrawVerticalGuide(CImageTile32& target, double x)
{
    DrawLine(target, x, 0.0, x, target.m_height, kFeedbackColour, kFeedbackLineOpacity);
}

void DrawHorizontalGuide(CImageTile32& target, double y)
{
    DrawLine(target, 0.0, y, target.m_width, y, kFeedbackColour, kFeedbackLineOpacity);
}

} // namespace

void CVectorObject::GetFrameGutter(int32_t& gx, int32_t& gy) const
{
    // Serves when there is no document or it has no settings; built once, on the first call.
    static const CMangaSettings defaults;
    const CMangaSettings* settings = m_doc != nullptr ? GetLayerDocSettings(*m_doc) : nullptr;
    if (settings == nullptr)
        settings = &defaults;
    const int32_t dpi = GetDocDpi();
    gx = GapToPixels(settings->m_frameGapX, settings->m_frameUnit, dpi);
    gy = GapToPixels(settings->m_frameGapY, settings->m_frameUnit, dpi);
}

void CVectorObject::RenderFrameFeedback(CImageTile32& target, const TVectorRenderParam& param,
                                        const std::vector<TPointD>& frame, const TRasterParam& raster) const
{
    int32_t gx = 0;
    int32_t gy = 0;
    GetFrameGutter(gx, gy);
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    if (GetAxisRect(frame, x, y, w, h)) {
        // Each edge gets two adjoining lines: x = 100 and w = 50 give 99 and 100, then 149 and
        // 150.
        for (double lineX : {x - 1, x, x + w, x + w - 1})
            DrawVerticalGuide(target, lineX);
        for (double lineY : {y - 1, y, y + h, y + h - 1})
            DrawHorizontalGuide(target, lineY);
        TPaintContext32 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = kGutterOpacity;
        ctx.m_color = kFeedbackColour;
        // The gap lies on both sides, hence twice in the size. The tint covers the frame's inside
        // as well.
        target.PaintRect(ctx, TruncToInt32(x - gx), TruncToInt32(y - gy), TruncToInt32(w + 2 * gx),
                         TruncToInt32(h + 2 * gy));
        return;
    }
    const int32_t vertex = param.m_highlightVertex;
    // An index outside the polygon, such as -1, draws no vertex guides.
    if (vertex >= 0 && vertex < static_cast<int32_t>(frame.size())) {
        const TPointD& p = frame[vertex];
        DrawVerticalGuide(target, p.x);
        DrawVerticalGuide(target, p.x + 1);
        DrawHorizontalGuide(target, p.y);
        DrawHorizontalGuide(target, p.y + 1);
    }
    std::vector<TPointD> grown;
    if (OffsetPolygonEdges(frame, grown, gx, gy))
        FillPolygon(raster, target, grown, kFeedbackColour, kGutterOpacity);
}

void CVectorObject::RenderFrame(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                                TRasterParam& raster, int32_t bandY) const
{
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    // This changes the caller's raster, so anti-aliasing stays off after the call.
    if (m_prop.m_kind == 6 || GetAxisRect(m_points, x, y, w, h))
        raster.SetAntiAlias(false);
    if (cache.m_contours.size() < 2)
        return;
    // Copied because the cache must keep its points free of the band shift.
    TPolygonList contours = cache.m_contours;
    for (std::vector<TPointD>& contour : contours) {
        for (TPointD& p : contour)
            p.y += bandY;
    }
    // Drawn first, so that the frame's own line ends up on top.
    if (param.m_frameHighlight)
        RenderFrameFeedback(target, param, contours[1], raster);
    FillPolygon(raster, target, contours, TPixel32{m_prop.m_color}, m_prop.m_alpha);
}

} // namespace vask
