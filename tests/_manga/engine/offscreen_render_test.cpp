/*
 * Checks pictures of a document that are rendered away from the screen: fitted images,
 * whole-document images, strips, layer thumbnails and the navigator. Expected results come from
 * small layers with known colours or from the view's own compositor, whose tile the offscreen
 * render has to match pixel for pixel. The navigator part also covers state kept between calls,
 * since it reuses its last picture until scale, stamp or view change or a render is forced.
 * Documents are drawn into directly, so nothing but those inputs tells the navigator that the
 * content is new.
 */
#include "_manga/engine/offscreen_render.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/resample/resize.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/transform_record.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

namespace vask {
namespace {

// Both colours are fully opaque, so they come out of compositing and scaling unchanged within an
// even area and can be compared exactly.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class OffscreenRender : public ::testing::Test {
protected:
    CMangaDoc& Doc() { return *m_canvas.GetDoc(); }
    CMangaView& View() { return *m_canvas.GetView(); }

    // One 32-bit layer: red left half, blue right half, on white paper.
    void MakeHalves(int32_t w, int32_t h)
    {
        BuildSizedDoc(Doc(), w, h, {{1, -1, 4}});
        Doc().SetBackgroundColor(0xFFFFFFFFu);
        FillLayerRect32(*Doc().GetLayer(0), 0, 0, w / 2, h, kRed);
        // The right part is w - w / 2 wide, so an odd width is covered too and no column is left
        // as bare paper.
        FillLayerRect32(*Doc().GetLayer(0), w / 2, 0, w - w / 2, h, kBlue);
    }

    // Must stay declared before the canvas, which is built from the engine and has to be destroyed
    // before it.
    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    CMangaCanvas m_canvas{m_engine.get()};
};

TEST_F(OffscreenRender, FitReductionScaleIsOneStepAboveTheFit)
{
    BuildSizedDoc(Doc(), 1000, 800, {{1, -1, 4}});
    // For 300 x 200 the document of 1000 x 800 fits at 0.25 (250 x 200), and the result is the
    // step above, 0.5. At 249 x 200 it no longer fits at 0.25, so 0.125 is the fit and 0.25 the
    // result. The scale never goes above 1.0, even when the target is larger than the document.
    const struct {
        int32_t w, h;
        double scale;
    } cases[] = {{1200, 900, 1.0}, {1000, 800, 1.0}, {300, 200, 0.5}, {999, 800, 1.0}, {250, 200, 0.5},
                 {249, 200, 0.25}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFitReductionScale(View(), c.w, c.h), c.scale) << c.w << " x " << c.h;
}

TEST_F(OffscreenRender, FitImageTakesTheFirstPowerOfTwoThatFits)
{
    MakeHalves(1000, 800);
    CImage32 image(7, 7);
    double scale = 0.0;
    // Halving gives 1000 x 800, 500 x 400 and then 250 x 200, the first size within 300 x 200. The
    // image is resized to that picture and not to the box asked for.
    RenderFitImage(View(), image, 300, 200, TRenderOptions(), scale);
    EXPECT_EQ(scale, 0.25);
    ASSERT_EQ(image.GetWidth(), 250);
    ASSERT_EQ(image.GetHeight(), 200);
    EXPECT_EQ(image.GetPixel(10, 100).m_v, kRed);
    EXPECT_EQ(image.GetPixel(240, 100).m_v, kBlue);

    // Mirrored views flip the picture only when the options ask for it.
    View().GetViewTransform()->SetMirror(true);
    TRenderOptions mirror;
    mirror.m_mirror = 1;
    RenderFitImage(View(), image, 300, 200, mirror, scale);
    EXPECT_EQ(image.GetPixel(10, 100).m_v, kBlue);
    // The view is still mirrored here, but default options ignore that and the red half is back on
    // the left.
    RenderFitImage(View(), image, 300, 200, TRenderOptions(), scale);
    EXPECT_EQ(image.GetPixel(10, 100).m_v, kRed);

    CImage32 untouched(3, 2);
    untouched.Fill(TPixel32{0x12345678u});
    // For a target of 1 x 1 the image passed in keeps both its size and its pixels, so a caller
    // cannot take it for a new render.
    RenderFitImage(View(), untouched, 1, 1, TRenderOptions(), scale);
    EXPECT_EQ(untouched.GetWidth(), 3);
    EXPECT_TRUE(untouched.IsFilledWith(TPixel32{0x12345678u}));
}

TEST_F(OffscreenRender, DocumentImageRendersAtAHalfAndKeepsTheNavigatorImages)
{
    MakeHalves(4000, 3000);
    // A small green mark at an odd position makes the result depend on how the pixels are
    // averaged. Plain red and blue halves would look alike under many ways of scaling.
    FillLayerRect32(*Doc().GetLayer(0), 1001, 1001, 3, 3, 0xFF00FF00u);
    // The navigator's images get a size and colours that no render would produce. If the document
    // render used them as working space, the checks at the end would notice.
    Doc().SetViewImageSize(200, 100);
    Doc().GetViewImage()->Fill(TPixel32{0xFF010203u});
    Doc().GetReducedViewImage()->Fill(TPixel32{0xFF040506u});
    const double scale = Doc().GetViewScale();
    const int32_t reducedWidth = Doc().GetReducedViewImage()->GetWidth();

    CImage32 image(1000, 750);
    RenderDocumentImage(Doc(), image);
    // A 2000 x 1500 picture area-resampled: the same as resampling the half render.
    CImage32 half(2000, 1500);
    TRenderOptions options;
    options.m_drafts = 1;
    RenderDocumentView(View(), half, 0.5, options, -1, 0);
    CImage32 expected(1000, 750);
    Resize(expected, half, RESIZE_AREA, nullptr);
    EXPECT_TRUE(image.Equals(expected));
    EXPECT_EQ(image.GetPixel(100, 300).m_v, kRed);
    // The image is a quarter of the document, so pixel 250 covers columns and rows 1000 to 1003.
    // The green mark at 1001 to 1003 falls into it and tints the red.
    EXPECT_NE(image.GetPixel(250, 250).m_v, kRed);

    EXPECT_EQ(Doc().GetViewImage()->GetWidth(), 200);
    EXPECT_TRUE(Doc().GetViewImage()->IsFilledWith(TPixel32{0xFF010203u}));
    EXPECT_TRUE(Doc().GetReducedViewImage()->IsFilledWith(TPixel32{0xFF040506u}));
    EXPECT_EQ(Doc().GetReducedViewImage()->GetWidth(), reducedWidth);
    EXPECT_EQ(Doc().GetViewScale(), scale);
}

TEST_F(OffscreenRender, TransparentBackgroundsBecomeWhiteOrTheCheckerMean)
{
    BuildSizedDoc(Doc(), 64, 48, {{1, -1, 4}});
    Doc().SetCheckerBG(true);
    CImage32 image(32, 24);
    RenderDocumentImage(Doc(), image);
    // A document image shows white where nothing is drawn, although the checker background is on.
    // The navigator below uses the checker's mean colour instead.
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFFFFFFFFu}));

    EXPECT_EQ(GetRenderBackground(Doc()), 0xFFF0F0F0u);
    CNaviRenderer navi;
    navi.Render(&View(), 40, 40, false, 1, false);
    EXPECT_TRUE(Doc().GetViewImage()->IsFilledWith(TPixel32{0xFFF0F0F0u}));
    Doc().SetCheckerDark(true);
    EXPECT_EQ(GetRenderBackground(Doc()), 0xFF303030u);
    // Scale and stamp are the same as in the render before, so the force flag is needed for the
    // new background to show.
    navi.Render(&View(), 40, 40, false, 1, true);
    EXPECT_TRUE(Doc().GetViewImage()->IsFilledWith(TPixel32{0xFF303030u}));

    // Half-transparent ink is flattened onto the background.
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 64, 48, 0x80FF0000u);
    CImage32 flat(64, 48);
    TRenderOptions options;
    options.m_background = 0xFF000000u;
    RenderDocumentView(View(), flat, 1.0, options, -1, 0);
    // The background comes from the options, not from the dark checker that is still switched on.
    // Red at alpha 0x80 over black leaves 0x80 in the red channel, and the result is opaque.
    EXPECT_EQ(flat.GetPixel(5, 5).m_v, 0xFF800000u);
}

TEST_F(OffscreenRender, DraftLayersOnlyWithTheDraftsFlag)
{
    BuildSizedDoc(Doc(), 16, 16, {{1, -1, 4}});
    Doc().SetBackgroundColor(0xFFFFFFFFu);
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 16, 16, kRed);
    Doc().GetLayer(0)->SetDraft(true);
    CImage32 image(16, 16);
    TRenderOptions options;
    RenderDocumentView(View(), image, 1.0, options, -1, 0);
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFFFFFFFFu}));
    options.m_drafts = 1;
    RenderDocumentView(View(), image, 1.0, options, -1, 0);
    EXPECT_TRUE(image.IsFilledWith(TPixel32{kRed}));
}

// The composite at a reduced zoom is the view's tile of that level (folder,
// clipping, opacity and the layers' reductions), but leaves out the live
// transform preview the view shows.
TEST_F(OffscreenRender, CompositesLikeTheViewWithoutTheTransformPreview)
{
    BuildSizedDoc(Doc(), 256, 256, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
    Doc().SetCheckerBG(false);
    Doc().SetBackgroundColor(0xFFFFFFFFu);
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 256, 256, 0xFF203040u);
    // The odd width puts the right edge at 131, in the middle of a half-size pixel that covers
    // columns 130 and 131. The comparison therefore also tests how the layer is reduced.
    FillLayerRect32(*Doc().GetLayer(1), 30, 30, 101, 150, kBlue);
    FillLayerRect32(*Doc().GetLayer(2), 0, 0, 200, 90, kRed);
    Doc().GetLayer(2)->SetClipping(true);
    Doc().GetLayer(2)->SetAlpha(150);
    Doc().SetCurrentLayerKeepMarks(0);
    CImage32 tile(128, 128);
    View().GetCompositor()->RenderTile(&tile, TRect(0, 0, 256, 256), 1, 0.5, -1);
    CImage32 image(128, 128);
    RenderDocumentView(View(), image, 0.5, TRenderOptions(), -1, 0);
    EXPECT_TRUE(image.Equals(tile));
    // Rows 40 on, in a strip that starts there.
    CImage32 strip(128, 30);
    // The last argument shifts the picture vertically in target pixels: at -40, row 0 of the strip
    // is row 40 of the full render.
    RenderDocumentView(View(), strip, 0.5, TRenderOptions(), -1, -40);
    CImage32 rows(128, 30);
    rows.CopyAt(0, -40, tile);
    EXPECT_TRUE(strip.Equals(rows));

    CTransformSession& session = *View().GetTransformSession();
    AddTransformRecord32(session, 0, 1, 20, 20, 0xFF00FF00u);
    session.m_rectW = 40;
    session.m_rectH = 40;
    View().GetCompositor()->RenderTile(&tile, TRect(0, 0, 256, 256), 1, 0.5, -1);
    // Pixel (10, 10) at half size is (20, 20) in the document, where the preview is. The blue
    // layer starts only at 30 and the red one is clipped to it, so without the preview the bottom
    // layer's colour shows there.
    EXPECT_EQ(tile.GetPixel(10, 10).m_v, 0xFF00FF00u);
    RenderDocumentView(View(), image, 0.5, TRenderOptions(), -1, 0);
    EXPECT_EQ(image.GetPixel(10, 10).m_v, 0xFF203040u);
    session.End();
}

// With the selection flag, the tint the view shows: outside the selection
// for outline modes 2 and 3, inside it in selection-pen mode; none for an
// empty selection or without the flag.
TEST_F(OffscreenRender, SelectionTintLikeTheView)
{
    BuildSizedDoc(Doc(), 128, 128, {{1, -1, 4}});
    Doc().SetCheckerBG(false);
    Doc().SetBackgroundColor(0xFFFFFFFFu);
    CMangaSettings& settings = *Doc().GetSettings();
    settings.m_selectionOutlineMode = 2;
    settings.m_selectionPenMode = 0;
    TRenderOptions options;
    options.m_selection = 1;
    CImage32 image(64, 64);
    RenderDocumentView(View(), image, 0.5, options, -1, 0);
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFFFFFFFFu})) << "empty selection";

    CSelectMask& selection = *Doc().GetCurrentSelectMask();
    selection.GetMask().FillRect(0, 0, 64, 128, TPixel8{255});
    selection.SetKind(1);
    // The mask was written to directly, so its reduced copies have to be rebuilt before a render
    // at 0.5 can show the selection.
    selection.UpdateReductions();
    CImage32 tile(64, 64);
    // Pen mode takes precedence: with outline mode 2 and pen mode on, the inside is tinted and the
    // outside is not. Outline mode 1 without the pen tints nothing.
    const struct {
        int32_t outlineMode, penMode;
        bool insideTinted, outsideTinted;
    } cases[] = {{2, 0, false, true}, {3, 0, false, true}, {1, 0, false, false}, {1, 1, true, false},
                 {2, 1, true, false}};
    for (const auto& c : cases) {
        settings.m_selectionOutlineMode = c.outlineMode;
        settings.m_selectionPenMode = static_cast<uint8_t>(c.penMode);
        RenderDocumentView(View(), image, 0.5, options, -1, 0);
        View().GetCompositor()->RenderTile(&tile, TRect(0, 0, 128, 128), 1, 0.5, -1);
        EXPECT_TRUE(image.Equals(tile)) << c.outlineMode << " " << c.penMode;
        // The selection covers document columns 0 to 63, which are 0 to 31 at half size. Pixel 10
        // is therefore inside it and pixel 50 outside.
        EXPECT_EQ(image.GetPixel(10, 10).m_v != 0xFFFFFFFFu, c.insideTinted) << c.outlineMode << " " << c.penMode;
        EXPECT_EQ(image.GetPixel(50, 10).m_v != 0xFFFFFFFFu, c.outsideTinted) << c.outlineMode << " " << c.penMode;
    }
    // A strip is tinted from its own rows on.
    settings.m_selectionOutlineMode = 2;
    settings.m_selectionPenMode = 0;
    RenderDocumentView(View(), image, 0.5, options, -1, 0);
    CImage32 strip(64, 16);
    RenderDocumentView(View(), strip, 0.5, options, -1, -20);
    CImage32 rows(64, 16);
    rows.CopyAt(0, -20, image);
    EXPECT_TRUE(strip.Equals(rows));
    options.m_selection = 0;
    RenderDocumentView(View(), image, 0.5, options, -1, 0);
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFFFFFFFFu})) << "no selection flag";
}

TEST_F(OffscreenRender, LayerThumbnailShowsTheOneLayerOnWhite)
{
    BuildSizedDoc(Doc(), 200, 100, {{1, -1, 4}, {2, -1, 4}});
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 200, 100, kRed);
    FillLayerRect32(*Doc().GetLayer(1), 100, 0, 100, 100, kBlue);
    CImage32 thumbnail(40, 20);
    RenderLayerThumbnail(View(), thumbnail, 1);
    // The upper layer is empty in its left half. White there, and not the red of the layer below,
    // proves that the other layer is left out.
    EXPECT_EQ(thumbnail.GetPixel(5, 10).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(thumbnail.GetPixel(35, 10).m_v, kBlue);
    RenderLayerThumbnail(View(), thumbnail, 0);
    EXPECT_TRUE(thumbnail.IsFilledWith(TPixel32{kRed}));
}

TEST(ScaleNaviImage, AreaUpTo102400PixelsOrWithTheQualityFlag)
{
    // Alternating black and white columns: the area mean is grey, a plain
    // scaled copy picks one of them.
    const struct {
        int32_t w;
        bool quality;
        // The thumbnails are 320 high: 320 x 320 = 102400 pixels is just within the limit, and 321
        // x 320 = 102720 is over it, so there the quality flag decides.
        bool area;
    } cases[] = {{320, false, true}, {321, false, false}, {321, true, true}};
    for (const auto& c : cases) {
        // The source is twice as large as the thumbnail, so each thumbnail pixel covers one black
        // and one white column and their mean is neither.
        CImage32 reduction(2 * c.w, 640);
        for (int32_t x = 0; x < reduction.GetWidth(); ++x)
            reduction.FillRect(x, 0, 1, 640, TPixel32{x % 2 ? 0xFFFFFFFFu : 0xFF000000u});
        CImage32 thumbnail(c.w, 320);
        ScaleNaviImage(thumbnail, reduction, c.quality);
        const uint32_t v = thumbnail.GetPixel(100, 100).m_v;
        EXPECT_EQ(v != 0xFFFFFFFFu && v != 0xFF000000u, c.area) << c.w << " " << c.quality;
    }
}

TEST_F(OffscreenRender, NavigatorCompositesOnlyWhenScaleStampOrViewChange)
{
    MakeHalves(400, 200);
    CNaviRenderer navi;
    navi.Render(&View(), 100, 100, true, 7, false);
    EXPECT_EQ(Doc().GetViewImage()->GetWidth(), 100);
    EXPECT_EQ(Doc().GetViewImage()->GetHeight(), 50);
    EXPECT_EQ(Doc().GetViewImage()->GetPixel(10, 25).m_v, kRed);
    int32_t x = 0;
    int32_t y = 0;
    navi.GetThumbOffset(&View(), x, y);
    EXPECT_EQ(x, 0);
    // 400 x 200 fits into 100 x 100 at 0.25 as 100 x 50. It is centred, which leaves (100 - 50) /
    // 2 = 25 rows above it.
    EXPECT_EQ(y, 25);
    double docX = 0.0;
    double docY = 0.0;
    // The way back takes off the offset and divides by the scale: 50 / 0.25 = 200 and (50 - 25) /
    // 0.25 = 100.
    navi.NaviToCanvas(&View(), 50, 50, docX, docY);
    EXPECT_EQ(docX, 200.0);
    EXPECT_EQ(docY, 100.0);

    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 400, 200, kBlue);
    navi.Render(&View(), 100, 100, true, 7, false);
    // The layer is blue by now, but scale, stamp and view are the same, so the old red picture
    // stays. A new stamp brings in the blue, and the force flag later does the same with the stamp
    // unchanged.
    EXPECT_EQ(Doc().GetViewImage()->GetPixel(10, 25).m_v, kRed);
    navi.Render(&View(), 100, 100, true, 8, false);
    EXPECT_EQ(Doc().GetViewImage()->GetPixel(10, 25).m_v, kBlue);
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 400, 200, kRed);
    navi.Render(&View(), 100, 100, true, 8, true);
    EXPECT_EQ(Doc().GetViewImage()->GetPixel(10, 25).m_v, kRed);
}

// A render takes in every change: the navigator's changed area is emptied,
// also when nothing was composited again.
TEST_F(OffscreenRender, NavigatorRenderEmptiesTheChangedArea)
{
    MakeHalves(400, 200);
    CNaviRenderer navi;
    // The forced round comes first so that the second finds the same scale and stamp and has
    // nothing to composite, yet must still empty the area.
    for (bool force : {true, false}) {
        Doc().GetMipmap()->InvalidateRect(10, 10, 20, 20, false);
        ASSERT_FALSE(Doc().GetMipmap()->GetDirtyRect().IsEmpty());
        navi.Render(&View(), 100, 100, false, 3, force);
        EXPECT_TRUE(Doc().GetMipmap()->GetDirtyRect().IsEmpty()) << force;
    }
}

TEST_F(OffscreenRender, NavigatorPaintsNothingWhileTheDocumentIsBusy)
{
    MakeHalves(400, 200);
    View().Resize(200, 100);
    CNaviRenderer navi;
    navi.Render(&View(), 100, 100, true, 1, false);
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(0xFF123456u);
    Doc().SetBusy(true);
    {
        // The painter lives in its own block because painting has to be finished before the
        // target's pixels are read.
        QPainter painter(&target);
        navi.Paint(&painter, &View());
    }
    EXPECT_EQ(target.pixel(50, 50), 0xFF123456u);
    Doc().SetBusy(false);
    {
        QPainter painter(&target);
        navi.Paint(&painter, &View());
    }
    EXPECT_NE(target.pixel(50, 50), 0xFF123456u);
    // The target format has no alpha and reads back as opaque, so the display pixel is made opaque
    // before comparing. Row 5 lies in the margin above the thumbnail, while (50, 50) lies on it.
    EXPECT_EQ(target.pixel(5, 5), navi.GetDisplay()->GetPixel(5, 5).m_v | 0xFF000000u);
}

} // namespace
} // namespace vask
