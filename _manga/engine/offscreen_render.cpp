/*
 * Draws documents and single layers into caller-supplied images rather than view tiles, then runs
 * the navigator picture on top of that. A zoom is turned into a reduction level, the layers are
 * composited at that level, and the result is flattened and tinted if asked; the size-fitting
 * functions pick a power-of-two zoom first and leave the last, uneven step to an area resample.
 * The navigator keeps its thumbnail and reduction in the document itself, so Render has to size
 * and fill them before Paint or the pointer mapping can use them. Press, Drag and Release then
 * turn pointer movement over that thumbnail into scrolling and zooming of the canvas's view.
 */
#include "_manga/engine/offscreen_render.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/key_state.h"
#include "_manga/core/parallel.h"
#include "_manga/core/profiling.h"
#include "_manga/core/rect.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/line_draw.h"
#include "_manga/resample/resize.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vask {

namespace {

// Thumbnails of up to this many pixels are always area-resampled.
constexpr int64_t kAreaThumbPixels = 102400;
// The deepest reduction level of the layers' images.
constexpr int32_t kDeepestLevel = 9;
constexpr int kVirtualKeyControl = 17;
constexpr int kVirtualKeySpace = 32;

// Per channel (a + b) / 2, alpha of the first.
uint32_t MeanColour(uint32_t a, uint32_t b)
{
    uint32_t mean = a & 0xFF000000u;
    // Each channel is masked out before adding, so a sum of up to 510 cannot carry into its
    // neighbour. For 0xFFC0C0C0 and 0xFFFFFFFF each channel gives (192 + 255) / 2 = 223, hence
    // 0xFFDFDFDF.
    for (int shift = 0; shift < 24; shift += 8)
        mean |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return mean;
}

// The reduction level of a (clamped) zoom, as the view chooses it.
int32_t GetOffscreenLevel(CMangaView& view, double zoom)
{
    CViewTransform transform(&view);
    transform.SetZoom(zoom);
    // The zoom is read back from the transform, so the level follows the value SetZoom accepted,
    // not the one passed in.
    const TViewMipChoice choice(transform.GetZoom());
    return choice.m_level < 0 ? kDeepestLevel : choice.m_level;
}

// The layer walk of the view's compositor over the whole target, without
// onion skin, document images or transform preview: target row y shows
// document rows (y - rowOffset) 2^level onwards.
void CompositeOffscreenLayers(CMangaView& view, CImage32& target, int32_t level, int32_t worker, int32_t rowOffset,
                              bool drafts)
{
    const int32_t factor = 1 << level;
    // The rectangle is in full-size document pixels. At level 2 (factor 4) an 800 x 100 target
    // with rowOffset -100 covers document rows 400 to 799, 3200 pixels wide.
    const TRect rect(0, -rowOffset * factor, target.GetWidth() * factor, target.GetHeight() * factor);
    TLayerWalkOptions walk;
    walk.m_onionSkin = 0;
    walk.m_transformPreview = 0;
    walk.m_drafts = drafts ? 1 : 0;
    CViewCompositor compositor(&view);
    // The scale drawn is 1 / factor whatever zoom picked the level, which is why callers need to
    // pass powers of two: an in-between zoom would not be drawn at its own size.
    compositor.CompositeLayers(&target, rect, level, 1.0 / factor, worker, walk);
}

// One strip's work order. The pointers are borrowed and must stay valid until the parallel run
// ends; view and options are shared by all items, while each item has a strip image to itself, so
// no two workers write the same pixels.
struct TStripItem {
    CMangaView* m_view;
    CImage32* m_strip;
    double m_zoom;
    const TRenderOptions* m_options;
    int32_t m_rowOffset;
};

void RenderStripItem(void* param)
{
    const auto* work = static_cast<const TParallelFuncParam*>(param);
    const auto* item = static_cast<const TStripItem*>(work->GetData());
    // The worker index is handed down to the compositor and the tint, where the calling-thread
    // renders pass -1.
    RenderDocumentView(*item->m_view, *item->m_strip, item->m_zoom, *item->m_options, work->GetWorkerIndex(),
                       item->m_rowOffset);
}

// The whole source onto the whole target by area.
void ResampleArea(CImage32& target, const CImage32& source)
{
    Resize(target, source, RESIZE_AREA, nullptr);
}

// The first of 1, 1/2, 1/4 .. at which width x height fits into the box
// (deepest 2^-40, for boxes nothing fits into).
double GetFitScale(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight)
{
    // The scale starts at 1 and only shrinks, so a small document is never enlarged. 5000 x 3000
    // into 1000 x 1000 goes 2500, 1250, 625 wide and stops at 0.125.
    double scale = 1.0;
    for (int32_t n = 0; n < 40 && (width * scale > boxWidth || height * scale > boxHeight); ++n)
        scale *= 0.5;
    return scale;
}

} // namespace

uint32_t GetRenderBackground(const CMangaDoc& doc)
{
    if (!doc.IsCheckerBG())
        return doc.GetBackgroundColor();
    // Stands in for a document without a settings record; built once, on the first call that gets
    // past the paper-colour case.
    static const CMangaSettings defaults;
    const CMangaSettings& settings = doc.GetSettings() != nullptr ? *doc.GetSettings() : defaults;
    return doc.IsCheckerDark() ? MeanColour(settings.m_checkerDark1, settings.m_checkerDark2)
                               : MeanColour(settings.m_checkerLight1, settings.m_checkerLight2);
}

bool RenderDocumentView(CMangaView& view, CImage32& target, double zoom, const TRenderOptions& options,
                        int32_t worker, int32_t rowOffset)
{
    // Drawn beside the canvas views, whose renders the profile timers
    // measure in the rows of their threads (a canvas thread's among them):
    // this render times nothing.
    const CProfileMute silent;
    CMangaDoc* doc = view.GetDoc();
    if (doc == nullptr)
        return false;
    const bool transparent = doc->IsCheckerBG();
    const int32_t level = GetOffscreenLevel(view, zoom);
    // Under a checkerboard background the layers are composited onto full transparency and the
    // background colour is put beneath them only afterwards, so blending does not see it as paper.
    target.Fill(TPixel32{transparent ? 0u : options.m_background});
    CompositeOffscreenLayers(view, target, level, worker, rowOffset, options.m_drafts != 0);
    if (transparent)
        target.FlattenOnColor(TPixel32{options.m_background});
    // The tint comes after flattening so that it lies over the finished colours.
    if (options.m_selection)
        DrawSelectionTint(target, *doc, level, 0, rowOffset, worker);
    return true;
}

void RenderDocumentStrips(CMangaView& view, CImage32& target, double zoom, const TRenderOptions& options)
{
    // The workers read the layers' levels: they find them up to date, so
    // none of them writes them.
    if (CMangaDoc* doc = view.GetDoc())
        doc->FlushStaleLevels();
    const int32_t count = std::min(GetThreadCount(), MAX_PARALLEL_TASKS);
    // Rounded up so the strips always cover the target. A height of 1000 with 16 threads gives 63
    // rows each, 1008 in all; the surplus 8 rows of the last strip fall below the target's edge.
    const int32_t rows = (target.GetHeight() + count - 1) / count;
    std::vector<std::unique_ptr<CImage32>> strips;
    std::vector<TStripItem> items;
    for (int32_t i = 0; i < count; ++i) {
        strips.push_back(std::make_unique<CImage32>(target.GetWidth(), rows));
        // The negative offset moves the strip's own row 0 down the document: strip 2 of 63 rows
        // gets -126 and shows target rows 126 to 188. The raw pointer survives later growth of the
        // vector, because only the unique_ptr moves, not the image.
        items.push_back({&view, strips.back().get(), zoom, &options, -i * rows});
    }
    TParallelFunc job(RenderStripItem);
    // Every strip must be finished when this returns, since the copies below read them straight
    // away.
    ParallelForEach(job, items);
    for (int32_t i = 0; i < count; ++i)
        target.CopyAt(0, i * rows, *strips[static_cast<size_t>(i)]);
}

bool RenderNavigatorImage(CMangaView& view, CImage32& target, double zoom, const TRenderOptions& options)
{
    return RenderDocumentView(view, target, zoom, options, -1, 0);
}

void RenderDocumentImage(CMangaDoc& doc, CImage32& image)
{
    CImage32 savedThumbnail;
    CImage32 savedReduction;
    double savedScale = 1.0;
    // The render borrows the document's own navigator images as its work area, so they are put
    // aside before SetViewImageSize changes them.
    doc.SaveViewImages(savedThumbnail, savedReduction, savedScale);
    const int32_t thumbnailWidth = doc.GetViewImage()->GetWidth();
    const int32_t thumbnailHeight = doc.GetViewImage()->GetHeight();
    CMangaView view(&doc);
    TRenderOptions options;
    options.m_background = doc.IsCheckerBG() ? 0xFFFFFFFFu : doc.GetBackgroundColor();
    options.m_drafts = 1;
    options.m_mirror = 1;
    doc.SetViewImageSize(image.GetWidth(), image.GetHeight());
    CImage32& reduction = *doc.GetReducedViewImage();
    RenderDocumentView(view, reduction, doc.GetViewScale(), options, -1, 0);
    ResampleArea(image, reduction);
    // The old size goes back first, then the saved images and scale; the other way round, the
    // resize would act on the restored images.
    doc.SetViewImageSize(thumbnailWidth, thumbnailHeight);
    doc.RestoreViewImages(savedThumbnail, savedReduction, savedScale);
}

void RenderFitImage(CMangaView& view, CImage32& image, int32_t maxWidth, int32_t maxHeight,
                    const TRenderOptions& options, double& scale)
{
    CMangaDoc* doc = view.GetDoc();
    if (doc == nullptr)
        return;
    // The scale is reported even when the size check below gives up, but stays untouched when the
    // view has no document.
    scale = GetFitScale(doc->GetWidth(), doc->GetHeight(), maxWidth, maxHeight);
    const auto width = static_cast<int32_t>(doc->GetWidth() * scale);
    const auto height = static_cast<int32_t>(doc->GetHeight() * scale);
    if (width <= 1 || height <= 1)
        return;
    image.Resize(width, height);
    // A fresh view over the same document does the drawing; the caller's view only supplies the
    // document and the mirror state, which is applied as a flip at the end.
    CMangaView temporary(doc);
    RenderDocumentStrips(temporary, image, scale, options);
    if (view.GetViewTransform()->IsMirrored() && options.m_mirror)
        image.FlipHorizontal();
}

double GetFitReductionScale(const CMangaView& view, int32_t width, int32_t height)
{
    const CMangaDoc* doc = view.GetDocConst();
    if (doc == nullptr)
        return 1.0;
    const double fit = GetFitScale(doc->GetWidth(), doc->GetHeight(), width, height);
    // One step above the fit leaves more pixels than the box on at least one axis, so the final
    // resample shrinks instead of enlarging. The comparison with 1.0 is exact because halving is
    // exact in binary, and a fit below 1 is at most 0.5, so the result never exceeds 1.
    return fit == 1.0 ? 1.0 : fit * 2.0;
}

void RenderLayerImage(CMangaView& view, CImage32& image, int32_t layerIndex, double zoom, uint32_t fill)
{
    CMangaDoc* doc = view.GetDoc();
    CMangaLayer* layer = doc != nullptr ? doc->GetLayer(layerIndex) : nullptr;
    if (layer == nullptr)
        return;
    const bool transparent = doc->IsCheckerBG();
    TRenderParam param;
    param.m_background = transparent ? 0 : fill;
    param.m_includeDraft = 1;
    // The layer itself heads the list; a folder adds everything nested inside it, at any depth.
    std::vector<int32_t> indices{layerIndex};
    if (layer->IsFolder()) {
        param.m_folderId = layer->GetId();
        const std::vector<int32_t> contents = doc->GetDescendants(layerIndex);
        indices.insert(indices.end(), contents.begin(), contents.end());
    }
    CLayerCompositor compositor(doc);
    bool clipping = false;
    bool masking = false;
    bool draft = false;
    // The three values filled in here must go back through RestoreFolderFlags, so nothing between
    // the two calls may return early.
    compositor.SuspendFolderFlags(&param, clipping, masking, draft);
    // The composite is made at full document size whatever the zoom, and reduced only afterwards.
    CImageTile32 composite(doc->GetWidth(), doc->GetHeight());
    compositor.RenderLayerSubset(composite, indices, &param);
    compositor.RestoreFolderFlags(&param, clipping, masking, draft);
    image.Fill(TPixel32{param.m_background});
    // A narrow layer at a small zoom would truncate to 0 pixels; at least 1 is kept on each axis.
    const auto width = std::max<int32_t>(1, static_cast<int32_t>(doc->GetWidth() * zoom));
    const auto height = std::max<int32_t>(1, static_cast<int32_t>(doc->GetHeight() * zoom));
    CImage32 scaled(width, height);
    Resize(scaled, composite, 0, 0, width, height, RESIZE_AREA, nullptr);
    // Placed at the top left without fitting. Parts of the image beyond the scaled layer keep the
    // fill from above, and the flattening below covers them too.
    image.CopyAt(0, 0, scaled);
    if (transparent)
        image.FlattenOnColor(TPixel32{fill});
}

void RenderLayerThumbnail(CMangaView& view, CImage32& image, int32_t layerIndex)
{
    const CMangaDoc* doc = view.GetDocConst();
    if (doc == nullptr)
        return;
    const double scale = GetFitReductionScale(view, image.GetWidth(), image.GetHeight());
    // For a 4000 x 3000 document and a 100 x 75 thumbnail the scale is 1/32, giving a 125 x 93
    // layer image that is then resampled down.
    CImage32 layerImage(static_cast<int32_t>(doc->GetWidth() * scale), static_cast<int32_t>(doc->GetHeight() * scale));
    RenderLayerImage(view, layerImage, layerIndex, scale, 0xFFFFFFFFu);
    ResampleArea(image, layerImage);
}

void ScaleNaviImage(CImage32& thumbnail, const CImage32& reduction, bool quality)
{
    if (quality || static_cast<int64_t>(thumbnail.GetPixelCount()) <= kAreaThumbPixels)
        ResampleArea(thumbnail, reduction);
    else
        thumbnail.StretchCopy(reduction);
}

// ---- the navigator ----

CNaviRenderer::CNaviRenderer() : m_display(new CImageView())
{
}

CNaviRenderer::~CNaviRenderer()
{
    delete m_display;
}

void CNaviRenderer::Render(CMangaView* view, int32_t width, int32_t height, bool quality, uint32_t stamp, bool force)
{
    m_display->Resize(width, height);
    CMangaDoc* doc = view != nullptr ? view->GetDoc() : nullptr;
    if (doc == nullptr)
        return;
    const TRect fit = GetFitAspectRect(width, height, doc->GetWidth(), doc->GetHeight());
    // Must come before the reduction image and GetViewScale are read, as both depend on the
    // thumbnail size set here.
    doc->SetViewImageSize(fit.w, fit.h);
    CImage32& reduction = *doc->GetReducedViewImage();
    // Edits to the document are not detected here: the caller has to pass a new stamp or force, or
    // the old composite is reused.
    if (doc->GetViewScale() != m_lastScale || force || stamp != m_lastStamp || view != m_lastView) {
        TRenderOptions options;
        options.m_background = GetRenderBackground(*doc);
        options.m_drafts = 1;
        RenderNavigatorImage(*view, reduction, doc->GetViewScale(), options);
        // Kept for comparing addresses only; it is never dereferenced.
        m_lastView = view;
        m_lastScale = doc->GetViewScale();
        m_lastStamp = stamp;
    }
    ScaleNaviImage(*doc->GetViewImage(), reduction, quality);
    doc->GetMipmap()->ClearDirtyRect();
}

void CNaviRenderer::GetThumbOffset(const CMangaView* view, int32_t& x, int32_t& y) const
{
    const CMangaDoc* doc = view != nullptr ? view->GetDocConst() : nullptr;
    x = 0;
    y = 0;
    if (doc == nullptr)
        return;
    // Each half is truncated on its own: a 200 wide display and a 75 wide thumbnail give 100 - 37
    // = 63. Painting, the frame and the pointer mapping all take the offset from here, so they
    // agree to the pixel.
    x = m_display->GetWidth() / 2 - doc->GetViewImage()->GetWidth() / 2;
    y = m_display->GetHeight() / 2 - doc->GetViewImage()->GetHeight() / 2;
}

void CNaviRenderer::NaviToCanvas(const CMangaView* view, int32_t x, int32_t y, double& docX, double& docY) const
{
    const CMangaDoc* doc = view != nullptr ? view->GetDocConst() : nullptr;
    docX = 0.0;
    docY = 0.0;
    if (doc == nullptr)
        return;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    GetThumbOffset(view, offsetX, offsetY);
    const CImage32& thumbnail = *doc->GetViewImage();
    // With a 4000 wide document, a 200 wide thumbnail and an offset of 10, pointer x 110 gives 100
    // / 0.05 = 2000. Nothing is clamped: a pointer in the margin yields a point outside the
    // document.
    docX = (x - offsetX) / (static_cast<double>(thumbnail.GetWidth()) / doc->GetWidth());
    docY = (y - offsetY) / (static_cast<double>(thumbnail.GetHeight()) / doc->GetHeight());
}

void CNaviRenderer::Paint(QPainter* painter, CMangaView* view)
{
    m_display->Fill(GetListLineColor());
    CMangaDoc* doc = view != nullptr ? view->GetDoc() : nullptr;
    if (doc != nullptr) {
        if (doc->IsBusy())
            return;
        int32_t x = 0;
        int32_t y = 0;
        GetThumbOffset(view, x, y);
        m_display->CopyAt(x, y, *doc->GetViewImage());
        DrawVisibleFrame(*view);
        // Converts the display picture in place, frame included. The picture is refilled and
        // copied anew on each such paint, so the conversion does not pile up.
        if (doc->GetColorManager() != nullptr)
            doc->GetColorManager()->ConvertForDisplay(*m_display);
    }
    m_display->DrawAt(painter, 0, 0);
}

void CNaviRenderer::DrawVisibleFrame(CMangaView& view)
{
    const CMangaDoc& doc = *view.GetDoc();
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    GetThumbOffset(&view, offsetX, offsetY);
    const double sx = static_cast<double>(doc.GetViewImage()->GetWidth()) / doc.GetWidth();
    const double sy = static_cast<double>(doc.GetViewImage()->GetHeight()) / doc.GetHeight();
    const double vw = view.GetWidth();
    const double vh = view.GetHeight();
    const double zoom = view.GetViewTransform()->GetZoom();
    const double angle = view.GetViewTransform()->GetAngle();
    double cx = 0.0;
    double cy = 0.0;
    view.ViewToCanvas(vw / 2, vh / 2, cx, cy);
    // Without rotation the frame is an upright rectangle. An 800 x 600 view at zoom 2 with a
    // thumbnail scale of 0.05 gives 20 x 15 pixels; two red outlines and a faint white one are
    // nested, each inset by one pixel per side.
    if (angle == 0.0) {
        const auto x0 = static_cast<int32_t>((cx - vw / 2 / zoom) * sx) + offsetX;
        const auto y0 = static_cast<int32_t>((cy - vh / 2 / zoom) * sy) + offsetY;
        const auto w0 = static_cast<int32_t>(sx * vw / zoom);
        const auto h0 = static_cast<int32_t>(sy * vh / zoom);
        DrawRectOutline(*m_display, x0, y0, w0, h0, TPixel32{0xFFFF0000u}, 255);
        DrawRectOutline(*m_display, x0 + 1, y0 + 1, w0 - 2, h0 - 2, TPixel32{0xFFFF0000u}, 255);
        DrawRectOutline(*m_display, x0 + 2, y0 + 2, w0 - 4, h0 - 4, TPixel32{0xFFFFFFFFu}, 96);
        return;
    }
    const double hx = vw / 2 / zoom;
    const double hy = vh / 2 / zoom;
    const double corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    double px[4];
    double py[4];
    for (int k = 0; k < 4; ++k) {
        // Corners are rotated in document units and only then scaled, because sx and sy can differ
        // slightly through rounding of the thumbnail size. At a quarter turn the corner (-hx, -hy)
        // lands at (hy, -hx) from the centre.
        const double x = cx + corners[k][0] * std::cos(angle) - corners[k][1] * std::sin(angle);
        const double y = cy + corners[k][0] * std::sin(angle) + corners[k][1] * std::cos(angle);
        px[k] = offsetX + sx * x;
        py[k] = offsetY + sy * y;
    }
    // White goes first, one pixel down and right, and the red lines are drawn over it.
    for (int pass = 0; pass < 2; ++pass) {
        const double shift = pass == 0 ? 1.0 : 0.0;
        const TPixel32 colour{pass == 0 ? 0xFFFFFFFFu : 0xFFFF0000u};
        for (int k = 0; k < 4; ++k) {
            const int next = (k + 1) % 4;
            DrawThickLine(*m_display, px[k] + shift, py[k] + shift, px[next] + shift, py[next] + shift, colour, 255);
        }
    }
}

void CNaviRenderer::Press(CMangaCanvas* canvas, int32_t x, int32_t y, int32_t button)
{
    m_pressed = 1;
    if (canvas == nullptr || canvas->GetView() == nullptr)
        return;
    // The centre is taken before Drag is called, since that call may already scroll the view.
    const TPointD centre = canvas->GetView()->GetCenter();
    m_anchorX = static_cast<int32_t>(centre.x);
    m_anchorY = static_cast<int32_t>(centre.y);
    // Starting from the pressed point makes the first zoom step 0 pixels long, so a press alone
    // leaves the zoom factor at 1.
    m_lastX = x;
    m_lastY = y;
    Drag(canvas, x, y, button);
}

void CNaviRenderer::Drag(CMangaCanvas* canvas, int32_t x, int32_t y, int32_t button)
{
    m_pointerX = x;
    m_pointerY = y;
    CMangaView* view = canvas != nullptr ? canvas->GetView() : nullptr;
    if (view == nullptr || !m_pressed)
        return;
    const bool zoomKeys = IsKeyDown(kVirtualKeyControl) && IsKeyDown(kVirtualKeySpace);
    if (button == 1 && !zoomKeys) {
        double docX = 0.0;
        double docY = 0.0;
        NaviToCanvas(view, x, y, docX, docY);
        view->GetViewControl()->CenterOn(docX, docY);
        return;
    }
    const CMangaDoc* doc = view->GetDocConst();
    const bool horizontal = doc != nullptr && doc->GetSettings() != nullptr && doc->GetSettings()->m_zoomDir != 0;
    const double d = horizontal ? m_lastX - x : m_lastY - y;
    // Each step scales the current zoom by 1 percent per pixel: 10 pixels down (or right, with
    // m_zoomDir set) multiplies by 1.1, 10 up by 0.9.
    view->GetViewControl()->SetZoom(view->GetViewTransform()->GetZoom() * (1.0 - d / 100.0));
    // Centring again after each zoom step holds the point remembered at the press in the middle of
    // the view.
    view->GetViewControl()->CenterOn(m_anchorX, m_anchorY);
    m_lastX = x;
    m_lastY = y;
}

void CNaviRenderer::Release(CMangaCanvas*)
{
    m_pressed = 0;
}

} // namespace vask
