/*
 * Draws a small document through a whole view and checks the display pixels, the sizes and rules
 * behind them and the order of the overlay painters. Most pixel tests edit the layer, invalidate
 * the changed rectangle, update the view and compare the display with known colours, a full render
 * or a second view of the same document. The second view shares the document and its settings but
 * starts with its own tiles, so it shows what the first should have reached step by step. The
 * threading switch is shared by the whole program, so tests that set it save it and put it back.
 */
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/view_compositor.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_rotate.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/layer_stack.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace vask {
namespace {

const uint32_t kDocRed = 0xFFFF0000u;
// The fixture sets no surround colour, so the tests that expect this grey rely on the settings
// starting with it.
const uint32_t kSurroundGrey = 0xff707070u;

double Degrees(double d)
{
    return d * kPi / 180.0;
}

// Walks the extent of the first image, so both must have the same size. It counts on past the
// first difference so that a failure tells how far the images are apart.
int32_t CountDifferingPixels(const CImage32& a, const CImage32& b)
{
    int32_t differing = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            differing += a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v ? 1 : 0;
    return differing;
}

// Records the painters the pipeline calls, in order.
class CRecordingOverlay : public CViewOverlay {
public:
    explicit CRecordingOverlay(CMangaView* view) : CViewOverlay(view) {}
    // The overrides draw nothing and only note a name, so with this overlay set the display says
    // nothing about the marks. The grid and snap ruler can be called several times in one update,
    // once for a band.
    void DrawGrid(CImage32*, double, int32_t, int32_t, const TRect&) override { m_calls.push_back("grid"); }
    void DrawSnapRuler(CImage32*, double, int32_t, int32_t, const TRect&) override { m_calls.push_back("snap"); }
    void DrawPathMarks(CMangaLayer*) override { m_calls.push_back("path"); }
    void DrawDocLineBlack(const TPointD&, const TPointD&, int32_t) override { m_calls.push_back("line"); }
    void DrawSquareHandle(const TPointD&, bool) override { m_calls.push_back("handle"); }
    void DrawMaterials(CMangaLayer*) override { m_calls.push_back("materials"); }
    void DrawSymmetry() override { m_calls.push_back("symmetry"); }
    void DrawCurveRuler() override { m_calls.push_back("curve"); }
    void DrawGuides() override { m_calls.push_back("guides"); }
    void DrawDocRect(const TRect&, uint32_t) override { m_calls.push_back("docrect"); }
    void DrawMarks() override { m_calls.push_back("marks"); }
    void UpdateRulers() override { m_calls.push_back("rulers"); }
    // Grows over all updates until a test clears it. It has no lock, so updates that record must
    // run on one thread.
    std::vector<std::string> m_calls;
};

class ViewUpdateTest : public ::testing::Test {
protected:
    ViewUpdateTest()
    {
        // One layer on 1000 x 500 pixels. At zoom 1 the 800 x 600 view centres it, so the document
        // spans x -100 to 900 and y 50 to 550 of the view: its sides are cut off and 50 rows of
        // surround show above and below.
        BuildSizedDoc(m_doc, 1000, 500, {{1, -1, 4}});
        m_doc.SetCurrentLayerKeepMarks(0);
        // Without the checkerboard, empty document pixels show as plain white, which the colour
        // checks count on.
        m_doc.SetCheckerBG(false);
        m_view.Resize(800, 600);
    }

    CViewTransform& Transform() { return *m_view.GetViewTransform(); }
    CMangaSettings& Settings() { return *m_doc.GetSettings(); }

    // Reads the display where a document point is shown, with zoom, turn, mirror and pan applied.
    // It draws nothing, so an update must come first, and the point must fall inside the view.
    uint32_t DisplayAt(double x, double y)
    {
        double vx = 0.0;
        double vy = 0.0;
        m_view.CanvasToView(x, y, vx, vy);
        return m_view.GetDisplayImage()->GetPixel(static_cast<int32_t>(vx), static_cast<int32_t>(vy)).m_v;
    }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
};

TEST_F(ViewUpdateTest, LevelFactorAndResidualFollowTheZoom)
{
    struct Case {
        double zoom;
        int32_t level;
        double factor;
        double residual;
    };
    // Factor times residual gives the zoom. Enlarging goes up to the next power of two and then
    // shrinks, so zoom 3 is 4 * 0.75; reducing starts from a halved level, so 0.3 is 0.5 * 0.6.
    const Case cases[] = {{0.5, 1, 0.5, 1.0}, {0.51, 0, 1.0, 0.51}, {1.0, 0, 1.0, 1.0}, {2.0, 0, 2.0, 1.0},
                          {3.0, 0, 4.0, 0.75}, {48.0, 0, 64.0, 0.75}, {0.3, 1, 0.5, 0.6}};
    for (const Case& c : cases) {
        Transform().SetZoom(c.zoom);
        int32_t level = -1;
        double scale = 0.0;
        double factor = 0.0;
        double residual = 0.0;
        m_view.ChooseDisplayLevel(level, scale, factor, residual);
        EXPECT_EQ(c.level, level) << c.zoom;
        EXPECT_DOUBLE_EQ(c.factor, factor) << c.zoom;
        EXPECT_DOUBLE_EQ(c.residual, residual) << c.zoom;
        EXPECT_DOUBLE_EQ(c.factor, m_view.GetTileFactor());
    }
}

TEST_F(ViewUpdateTest, WorkImageCoversTheTurnedAndScaledView)
{
    int32_t w = 0;
    int32_t h = 0;
    m_view.GetWorkImageSize(1.0, w, h);
    EXPECT_EQ(800, w);
    EXPECT_EQ(600, h);
    // The view size is divided by the residual scale, with a margin: 800 / 0.75 is about 1066.7
    // and gives 1070, and 600 / 0.75 is 800 and gives 804. At scale 1 there is no margin.
    m_view.GetWorkImageSize(0.75, w, h);
    EXPECT_EQ(1070, w);
    EXPECT_EQ(804, h);
    m_view.ResizeWorkImage(0.75);
    EXPECT_EQ(1070, m_view.GetWorkImage()->GetWidth());
    EXPECT_EQ(kSurroundGrey, m_view.GetWorkImage()->GetPixel(0, 0).m_v);
}

TEST_F(ViewUpdateTest, DocRectToViewBoundsPadsTheMappedRectangle)
{
    // Document (100, 100) is shown at (0, 150); one pixel of padding on each side makes that (-1,
    // 149) and 52 wide.
    EXPECT_EQ(TRect(-1, 149, 52, 52), m_view.DocRectToViewBounds(100, 100, 50, 50));
    Transform().SetAngle(Degrees(30));
    // When turned, the bounds are a square on the diagonal, large enough for any angle: 50 * 1.414
    // + 2 is 72.7, cut to 72.
    const int32_t side = static_cast<int32_t>(50 * 1.4142135623730951 + 2);
    const TRect r = m_view.DocRectToViewBounds(100, 100, 50, 50);
    EXPECT_EQ(side, r.w);
    EXPECT_EQ(side, r.h);
}

TEST_F(ViewUpdateTest, SmoothingRule)
{
    EXPECT_FALSE(IsOffRightAngle(Degrees(90)));
    EXPECT_FALSE(IsOffRightAngle(Degrees(359.95)));
    EXPECT_TRUE(IsOffRightAngle(Degrees(0.05)));
    EXPECT_FALSE(IsOffRightAngle(0.0));
    // A plain update smooths for a turn off the right angles or for a residual scale. A quick one
    // ignores the turn but still smooths a scale, unless m_noSmoothing is set as well. With
    // m_smoothingAllowed at 0 nothing is smoothed.
    TViewUpdate plain;
    TViewUpdate quick;
    quick.m_quick = 1;
    TViewUpdate quickNoSmooth;
    quickNoSmooth.m_quick = 1;
    quickNoSmooth.m_noSmoothing = 1;
    TViewUpdate forbidden;
    forbidden.m_smoothingAllowed = 0;
    EXPECT_FALSE(m_view.UseSmoothing(1.0, Degrees(90), plain));
    EXPECT_TRUE(m_view.UseSmoothing(1.0, Degrees(30), plain));
    EXPECT_TRUE(m_view.UseSmoothing(0.75, 0.0, plain));
    EXPECT_FALSE(m_view.UseSmoothing(1.0, Degrees(30), quick));
    EXPECT_TRUE(m_view.UseSmoothing(0.75, 0.0, quick));
    EXPECT_FALSE(m_view.UseSmoothing(0.75, 0.0, quickNoSmooth));
    EXPECT_FALSE(m_view.UseSmoothing(0.75, 0.0, forbidden));
    // The forced setting overrides the quick and no-smoothing flags of an update, but not
    // m_smoothingAllowed at 0.
    Settings().m_smoothingForced = 1;
    EXPECT_TRUE(m_view.UseSmoothing(1.0, Degrees(30), quick));
    EXPECT_TRUE(m_view.UseSmoothing(0.75, 0.0, quickNoSmooth));
    EXPECT_FALSE(m_view.UseSmoothing(0.75, 0.0, forbidden));
    // Cleared first, so that the next check sees m_smoothingOff by itself.
    Settings().m_smoothingForced = 0;
    Settings().m_smoothingOff = 1;
    EXPECT_FALSE(m_view.UseSmoothing(0.75, Degrees(30), plain));
}

TEST_F(ViewUpdateTest, ParallelThresholds)
{
    const bool saved = IsMultiThread();
    SetMultiThread(true);
    EXPECT_FALSE(IsParallelTilePass(15));
    EXPECT_TRUE(IsParallelTilePass(16));
    // The limit is on the area: 0x3FFFF is 262143 pixels, one short of 512 * 512. The second
    // argument lifts the limit, even for a single pixel, but not the threading switch.
    EXPECT_FALSE(IsParallelRotate(TRect(0, 0, 0x3FFFF, 1), false));
    EXPECT_TRUE(IsParallelRotate(TRect(0, 0, 512, 512), false));
    EXPECT_TRUE(IsParallelRotate(TRect(0, 0, 1, 1), true));
    SetMultiThread(false);
    EXPECT_FALSE(IsParallelTilePass(100));
    EXPECT_FALSE(IsParallelRotate(TRect(0, 0, 512, 512), true));
    SetMultiThread(saved);
}

TEST_F(ViewUpdateTest, DocumentPixelsLandWhereCanvasToViewPutsThem)
{
    // The square covers 480 to 520 by 230 to 270, around the document's centre. The white probes
    // lie 10 pixels outside it, which is still 3 display pixels at zoom 0.3, clear of a smoothed
    // edge.
    FillLayerRect32(*m_doc.GetLayer(0), 480, 230, 40, 40, kDocRed);
    m_doc.GetLayer(0)->UpdateAll();
    struct Case {
        double zoom;
        double degrees;
        bool mirror;
    };
    const Case cases[] = {{1.0, 0, false}, {2.0, 0, false}, {0.5, 0, false}, {0.75, 0, false},
                          {1.0, 30, false}, {3.0, 90, true}, {0.3, 200, false}};
    for (const Case& c : cases) {
        Transform().SetZoom(c.zoom);
        Transform().SetAngle(Degrees(c.degrees));
        Transform().SetMirror(c.mirror);
        // A pan keeps the square off the view's centre, where an ignored pan would go unnoticed.
        Transform().SetPan(15, -10);
        m_view.UpdateAll();
        EXPECT_EQ(kDocRed, DisplayAt(500, 250)) << c.zoom << " " << c.degrees;
        EXPECT_EQ(0xFFFFFFFFu, DisplayAt(470, 250)) << c.zoom << " " << c.degrees;
        EXPECT_EQ(0xFFFFFFFFu, DisplayAt(500, 220)) << c.zoom << " " << c.degrees;
    }
}

// The unturned, unscaled view copies the work image; the copy matches the
// nearest sampling of the rotate step, whose source pixels it shifts.
TEST_F(ViewUpdateTest, PlainViewCopyMatchesNearestSampling)
{
    // An even and an odd width, with an odd height, cover centres on whole and on half pixels.
    for (int32_t width : {800, 801}) {
        m_view.Resize(width, 601);
        FillLayerRect32(*m_doc.GetLayer(0), 400, 200, 3, 3, kDocRed);
        m_view.UpdateAll();
        CImage32 sampled(width, 601);
        const double pair[2] = {1.0, 1.0};
        RotateImage(sampled, *m_view.GetWorkImage(), 0.0, 1.0, false, pair, m_view.GetWorkImage()->GetWidth() / 2,
                    m_view.GetWorkImage()->GetHeight() / 2);
        for (int32_t y = 0; y < 601; y += 7)
            for (int32_t x = 0; x < width; x += 5)
                ASSERT_EQ(sampled.GetPixel(x, y).m_v, m_view.GetLayerImage()->GetPixel(x, y).m_v) << x << "," << y;
    }
}

TEST_F(ViewUpdateTest, UpdatesPresentAndMarkDirty)
{
    const bool saved = IsMultiThread();
    // The hit percentages below need tiles that went through the cache; a parallel cold frame can
    // write them straight to the layer image.
    SetMultiThread(false);
    m_view.Update();
    // Above the document, below the rulers.
    EXPECT_EQ(kSurroundGrey, m_view.GetDisplayImage()->GetPixel(100, 30).m_v);
    EXPECT_EQ(0xFFFFFFFFu, m_view.GetDisplayImage()->GetPixel(400, 300).m_v);
    EXPECT_GT(m_view.GetDirtyList().Count(), 0u);
    EXPECT_EQ(m_view.GetTileCache()->GetTileRects().size(), m_view.GetTileCache()->GetTileDestRects().size());
    // The first update finds no tile ready; the second, with nothing changed in between, finds all
    // of them.
    EXPECT_EQ(0, m_view.GetTileCache()->GetHitPercent());
    m_view.Update();
    EXPECT_EQ(100, m_view.GetTileCache()->GetHitPercent());
    // A rectangle outside the document does nothing and reports it.
    EXPECT_TRUE(m_view.UpdateRect(TRect(2000, 0, 10, 10)));
    // A partial update shows the changed pixels.
    FillLayerRect32(*m_doc.GetLayer(0), 450, 250, 4, 4, kDocRed);
    // The fill changes the layer without telling the view, so the rectangle is invalidated before
    // it is updated; otherwise the tiles cached by the updates above would count as current.
    m_view.InvalidateRect(450, 250, 4, 4);
    EXPECT_FALSE(m_view.UpdateRect(TRect(450, 250, 4, 4)));
    EXPECT_EQ(kDocRed, DisplayAt(451, 251));
    EXPECT_EQ(0xFFFFFFFFu, DisplayAt(449, 251));
    // The debug update-region display tints what is presented.
    Settings().m_debugUpdateRegion = 1;
    m_view.PresentAll();
    EXPECT_NE(kSurroundGrey, m_view.GetDisplayImage()->GetPixel(0, 0).m_v);
    SetMultiThread(saved);
}

// Small document rectangles updated one by one (over tile corners, the
// document's edge, half-transparent over the checkerboard) show exactly what
// a full re-render of the view shows, at full size, reduced and enlarged.
TEST_F(ViewUpdateTest, SmallRectUpdatesMatchAFullRender)
{
    m_doc.SetCheckerBG(true);
    // Not every rectangle is in view at every zoom. At zoom 1 the view shows x 100 to 900, so the
    // ones at the document's left edge and last corner only appear at 0.5 and 0.25.
    const TRect rects[] = {{100, 100, 64, 64}, {220, 90, 64, 64}, {120, 130, 64, 64}, {960, 460, 40, 40},
                           {511, 255, 3, 3},   {0, 0, 64, 64},    {250, 250, 1, 1}};
    for (double zoom : {1.0, 0.5, 0.25, 2.0}) {
        Transform().SetZoom(zoom);
        m_view.UpdateAll();
        // Starts again for each zoom. Seven additions end at 0x80F171F0, so the alpha stays 0x80;
        // an eighth would carry into it.
        uint32_t colour = 0x80102030u;
        for (const TRect& r : rects) {
            colour += 0x00203040u;
            FillLayerRect32(*m_doc.GetLayer(0), r.x, r.y, r.w, r.h, colour);
            m_view.InvalidateRect(r.x, r.y, r.w, r.h);
            m_view.UpdateRect(r, TViewUpdate());
        }
        // The display must be copied before the full update, which draws into the same image.
        CImage32 partial;
        ASSERT_TRUE(partial.Copy(*m_view.GetDisplayImage()));
        m_view.UpdateAll();
        const CImage32& full = *m_view.GetDisplayImage();
        for (int32_t y = 0; y < full.GetHeight(); ++y)
            for (int32_t x = 0; x < full.GetWidth(); ++x)
                ASSERT_EQ(full.GetPixel(x, y).m_v, partial.GetPixel(x, y).m_v) << zoom << ": " << x << "," << y;
    }
}

// Random small edits, each updated alone, at zooms that show reduced levels
// (a display pixel there holds several document pixels) and enlarged ones:
// the view ends as a cold frame of the same document shows it.
TEST_F(ViewUpdateTest, RandomRectUpdatesMatchAColdFrame)
{
    // The fixed seed gives the same edits on each run, so a failure can be repeated. Edits pile up
    // in the document from one zoom to the next.
    std::mt19937 random(7);
    for (double zoom : {0.125, 0.25, 0.375, 0.5, 0.75, 1.5, 3.0}) {
        Transform().SetZoom(zoom);
        m_view.UpdateAll();
        for (int32_t k = 0; k < 40; ++k) {
            // The largest start plus the largest size stays inside the document: 989 + 9 is 998 of
            // 1000, and 489 + 9 is 498 of 500. At zoom 0.125 a display pixel covers 8 x 8 document
            // pixels, so many edits start or end inside one.
            const TRect r(static_cast<int32_t>(random() % 990), static_cast<int32_t>(random() % 490),
                          1 + static_cast<int32_t>(random() % 9), 1 + static_cast<int32_t>(random() % 9));
            FillLayerRect32(*m_doc.GetLayer(0), r.x, r.y, r.w, r.h, 0xFF000000u | (random() & 0xFFFFFFu));
            m_view.InvalidateRect(r);
            m_view.UpdateRect(r, TViewUpdate());
        }
        // Pan and angle are left at their starting values in both views; size and zoom have to be
        // matched by hand.
        CMangaView cold(&m_doc);
        cold.Resize(800, 600);
        cold.GetViewTransform()->SetZoom(zoom);
        cold.Update();
        EXPECT_EQ(0, CountDifferingPixels(*cold.GetDisplayImage(), *m_view.GetDisplayImage())) << "zoom " << zoom;
    }
}

// The surround colour changes (the window style) while tiles at the
// document's right and bottom edge are cached: after a scroll the view shows
// what a fresh view shows, no band of the old colour.
TEST_F(ViewUpdateTest, NewSurroundColourReachesTheCachedEdgeTiles)
{
    for (double zoom : {1.0, 0.5, 0.375, 2.0}) {
        // The round before left the dark colour in the settings, so the grey is put back before
        // the edge tiles are cached again.
        Settings().m_outsideColor = kSurroundGrey;
        Transform().SetZoom(zoom);
        Transform().SetPan(0.0, 0.0);
        m_view.UpdateAll();
        Settings().m_outsideColor = 0xFF383838u;
        m_view.Update();
        // Moves the picture left and up, which brings the document's right and bottom edges
        // further into the view; at zoom 1 the bottom edge goes from row 550 to 527.
        Transform().SetPan(-37.0, -23.0);
        m_view.Update();
        CMangaView fresh(&m_doc);
        fresh.Resize(800, 600);
        fresh.GetViewTransform()->SetZoom(zoom);
        fresh.GetViewTransform()->SetPan(-37.0, -23.0);
        fresh.Update();
        EXPECT_EQ(0, CountDifferingPixels(*fresh.GetDisplayImage(), *m_view.GetDisplayImage())) << "zoom " << zoom;
    }
}

TEST_F(ViewUpdateTest, ProgressivePassesStopWhenNothingIsLeft)
{
    m_view.Update();
    EXPECT_TRUE(m_view.UpdateProgressive(false));
    EXPECT_FALSE(m_view.UpdateProgressive(true));
    // A busy document makes the update return false.
    m_doc.SetBusy(true);
    EXPECT_FALSE(m_view.UpdateWith(TViewUpdate()));
    m_doc.SetBusy(false);
}

// The calls with every grid and snap-ruler pair that repeats the one before
// it left out (the document-space overlays are drawn band by band).
std::vector<std::string> WithoutRepeatedBands(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < calls.size(); ++k) {
        const bool pair = k + 1 < calls.size() && calls[k] == "grid" && calls[k + 1] == "snap";
        // Compares with what was kept, not with the input, so any number of bands in a row shrinks
        // to one pair: rulers, grid, snap, grid, snap, path becomes rulers, grid, snap, path. The
        // size check keeps the index from wrapping below zero.
        if (pair && out.size() >= 2 && out[out.size() - 2] == "grid" && out.back() == "snap") {
            // Steps over the grid; the loop's own increment steps over the snap.
            ++k;
            continue;
        }
        out.push_back(calls[k]);
    }
    return out;
}

TEST_F(ViewUpdateTest, OverlaysFollowTheirOrderAndConditions)
{
    // One thread: the calls are recorded in the order they come.
    const bool saved = IsMultiThread();
    SetMultiThread(false);
    CRecordingOverlay* overlay = new CRecordingOverlay(&m_view);
    m_view.SetOverlay(overlay);
    // The marker rectangle is what the docrect call in the lists below draws.
    m_view.SetMarkerRect(TRect(1, 1, 5, 5));
    m_view.Update();
    const std::vector<std::string> full = {"rulers", "grid",   "snap",    "path",  "materials",
                                           "symmetry", "curve", "guides", "docrect", "marks"};
    EXPECT_EQ(full, WithoutRepeatedBands(overlay->m_calls));
    overlay->m_calls.clear();
    m_view.UpdateQuick();
    // A quick update leaves out the grid, snap ruler, path marks, symmetry, curve ruler and
    // guides. With no bands to fold, the calls are compared as they are.
    const std::vector<std::string> quick = {"rulers", "materials", "docrect", "marks"};
    EXPECT_EQ(quick, overlay->m_calls);
    overlay->m_calls.clear();
    // With both settings off no painter is called at all, not even for the marker rectangle, which
    // is still set.
    Settings().m_canvasOverlays = 0;
    Settings().m_showRuler = 0;
    m_view.Update();
    EXPECT_TRUE(overlay->m_calls.empty());
    SetMultiThread(saved);
}

} // namespace
} // namespace vask
