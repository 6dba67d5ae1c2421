// test-labels: threads
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/ruler/grid_settings.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vask {
namespace {

// A document of clipping groups, a folder and three 32-bit layers with
// content in many tiles.
void BuildBusyDoc(CMangaDoc& doc)
{
    BuildSizedDoc(doc, 1100, 900, {{1, -1, 4}, {2, -1, 4}, {3, 9, 4}, {9, -1, 6}, {4, -1, 4}});
    doc.SetCheckerBG(true);
    doc.GetLayer(1)->SetClipping(true);
    doc.GetLayer(3)->SetMode(1);
    doc.GetLayer(4)->SetAlpha(128);
    for (int32_t i = 0; i < 5; ++i) {
        if (doc.GetLayer(i)->IsFolder())
            continue;
        const uint32_t colour = 0x80000000u | (0x3F << (i * 5 % 24));
        for (int32_t k = 0; k < 40; ++k)
            FillLayerRect32(*doc.GetLayer(i), (k * 173 + i * 61) % 1000, (k * 97 + i * 31) % 800, 90, 70, colour);
        doc.GetLayer(i)->UpdateAll();
    }
    doc.SetCurrentLayerKeepMarks(4);
}

std::vector<uint8_t> ImageBytes(const CImage32& image)
{
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = reinterpret_cast<const uint8_t*>(image.PixelPtrUncheckedConst(0, y));
        bytes.insert(bytes.end(), row, row + image.GetWidth() * 4);
    }
    return bytes;
}

std::vector<uint8_t> DisplayBytes(CMangaView& view)
{
    return ImageBytes(*view.GetDisplayImage());
}

// A 640 x 480 view of the busy document.
struct TBusyView {
    TDocEnv env;
    CMangaDoc doc{&env};
    std::unique_ptr<CMangaView> view;
    TBusyView()
    {
        BuildBusyDoc(doc);
        view = std::make_unique<CMangaView>(&doc);
        view->Resize(640, 480);
    }
};

// A cold frame of a fresh view of the busy document at (zoom, degrees, pan).
std::vector<uint8_t> RenderDisplay(bool parallel, double zoom, double degrees, double panX = 0.0,
                                   double panY = 0.0)
{
    SetMultiThread(parallel);
    TBusyView busy;
    CMangaView& view = *busy.view;
    view.GetViewTransform()->SetZoom(zoom);
    view.GetViewTransform()->SetAngle(degrees * kPi / 180.0);
    view.GetViewTransform()->SetPan(panX, panY);
    view.UpdateAll();
    return DisplayBytes(view);
}

TEST(ViewUpdateThreadsTest, ParallelTilePassEqualsTheSerialOne)
{
    const bool saved = IsMultiThread();
    for (double zoom : {0.5, 3.0}) {
        const std::vector<uint8_t> serial = RenderDisplay(false, zoom, 30.0);
        const std::vector<uint8_t> parallel = RenderDisplay(true, zoom, 30.0);
        EXPECT_TRUE(serial == parallel) << zoom;
    }
    SetMultiThread(saved);
}

// Unturned, unscaled cold frames of a document of noise (every pixel its
// own colour and alpha) under two layers, panned to each offset of a pixel
// within four: the parallel pass, which writes each tile straight into the
// layer image past the cache, gives the serial pass's pixels, at every
// alignment of the rows it writes.
TEST(ViewUpdateThreadsTest, DirectColdFramesOfNoiseEqualTheSerialOnes)
{
    const bool saved = IsMultiThread();
    TDocEnv env;
    CMangaDoc doc{&env};
    BuildSizedDoc(doc, 700, 520, {{1, -1, 4}, {2, -1, 4}});
    doc.GetLayer(1)->SetAlpha(150);
    std::mt19937 random(11);
    for (int32_t i = 0; i < 2; ++i) {
        CMangaLayer& layer = *doc.GetLayer(i);
        for (int32_t y = 0; y < 520; ++y)
            for (int32_t x = 0; x < 700; ++x)
                layer.m_image32.SetPixel(x, y, TPixel32{static_cast<uint32_t>(random())});
        layer.UpdateAll();
    }
    for (int32_t pan = 0; pan < 4; ++pan) {
        std::vector<uint8_t> frames[2];
        for (bool parallel : {false, true}) {
            SetMultiThread(parallel);
            CMangaView view(&doc);
            view.Resize(640, 480);
            view.GetViewTransform()->SetPan(pan, pan * 3);
            view.UpdateAll();
            frames[parallel] = DisplayBytes(view);
        }
        EXPECT_TRUE(frames[0] == frames[1]) << pan;
    }
    SetMultiThread(saved);
}

// FNV-1a of the bytes.
uint64_t HashBytes(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// Cold frames of the busy document (checkerboard, clipping, a folder,
// modes, opacities) at the view's levels, whole factors, smooth residual
// scales and a turn, with the grid and without, serial and parallel: their
// pixels as recorded from the tile-by-tile compositor.
TEST(ViewUpdateThreadsTest, ColdFramesKeepTheirPixels)
{
    const bool saved = IsMultiThread();
    struct TCase {
        double zoom, degrees, panX, panY;
        bool grid;
        uint64_t hash;
    };
    const TCase cases[] = {
        {1.0, 0.0, 0.0, 0.0, false, 0x9f7c3c0a83b1afcfull},
        {0.665, 0.0, 31.0, -17.0, false, 0x32b7131be01eaf09ull},
        {0.3325, 0.0, 0.0, 0.0, false, 0xc46858691decfa56ull},
        {0.5, 0.0, -40.0, 25.0, false, 0x64d3c46f42eadb87ull},
        {1.5, 0.0, 13.0, 7.0, false, 0x2b8e49304d8fa1fbull},
        {3.0, 0.0, -200.0, 90.0, false, 0x845c35045916460eull},
        {0.75, 30.0, 0.0, 0.0, false, 0x253b912d6fdbce33ull},
        {1.5, 0.0, 13.0, 7.0, true, 0x91d3ee02ce60db41ull},
        {0.665, 0.0, 31.0, -17.0, true, 0x425611893acc72d9ull},
        {1.0, 0.0, 5.0, 3.0, true, 0x6c49250b9c1a402bull},
    };
    for (bool parallel : {false, true}) {
        for (const TCase& c : cases) {
            SetMultiThread(parallel);
            TBusyView busy;
            busy.doc.GetSettings()->m_grid.SetGridVisible(c.grid);
            CViewTransform& t = *busy.view->GetViewTransform();
            t.SetZoom(c.zoom);
            t.SetAngle(c.degrees * kPi / 180.0);
            t.SetPan(c.panX, c.panY);
            busy.view->UpdateAll();
            const uint64_t hash = HashBytes(DisplayBytes(*busy.view));
            EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << " " << parallel << " zoom " << c.zoom << " grid "
                                    << c.grid;
        }
    }
    SetMultiThread(saved);
}

// The cold frame (or its layer image) of a fresh view of the same document
// at the view's zoom, angle and pan.
std::vector<uint8_t> ColdFrameOf(TBusyView& busy, bool layer = false)
{
    const CViewTransform& t = *busy.view->GetViewTransform();
    CMangaView fresh(&busy.doc);
    fresh.Resize(busy.view->GetWidth(), busy.view->GetHeight());
    fresh.GetViewTransform()->SetZoom(t.GetZoom());
    fresh.GetViewTransform()->SetAngle(t.GetAngle());
    fresh.GetViewTransform()->SetScaleX(t.GetScaleX());
    fresh.GetViewTransform()->SetPan(t.GetPanX(), t.GetPanY());
    fresh.SetMarkerRect(busy.view->GetMarkerRect());
    fresh.UpdateAll();
    return layer ? ImageBytes(*fresh.GetLayerImage()) : DisplayBytes(fresh);
}

// A square of new pixels in the busy document, shown on the next update.
void Repaint(TBusyView& busy, int32_t x, int32_t y, uint32_t colour)
{
    FillLayerRect32(*busy.doc.GetLayer(4), x, y, 60, 50, colour);
    busy.view->InvalidateRect(x, y, 60, 50);
}

// What changes on the view before a pan.
enum class TBeforePan {
    kNothing,
    kOutsideMark, // a mark drawn over the display by another painter, as the selection outline is
    kMarker,      // a marker rectangle shown (or moved) over the document
    kNoMarker,    // the marker rectangle taken away
    kRulers,      // the rulers switched on or off
    kShownImage,  // an image shown over the display (an indicator)
};

void ChangeBeforePan(TBusyView& busy, TBeforePan change)
{
    CMangaView& view = *busy.view;
    switch (change) {
    case TBeforePan::kNothing:
        break;
    case TBeforePan::kOutsideMark:
        view.GetOverlayImage()->FillRect(240, 180, 90, 60, TPixel32{0xFFFF00FFu});
        view.PresentAll();
        break;
    case TBeforePan::kMarker:
        view.SetMarkerRect(TRect(view.GetMarkerRect().x + 150, 320, 200, 90));
        break;
    case TBeforePan::kNoMarker:
        view.SetMarkerRect(TRect());
        break;
    case TBeforePan::kRulers:
        busy.doc.GetSettings()->m_showRuler ^= 1;
        break;
    case TBeforePan::kShownImage: {
        CImage32 badge(150, 140);
        badge.Fill(TPixel32{0xFF102030u});
        view.ShowImageAt(120, 100, badge);
        break;
    }
    }
}

// Drawing on one thread or on the workers, and on how many of them.
struct TWorkers {
    bool parallel;
    int32_t threads; // 0: every worker
};

// Frames built on current tiles and on earlier frames (a warm update, warm
// updates after a few tiles changed, a pan with and without changed tiles, a
// pan after a mark drawn over the display by another painter, as the
// selection outline is, a turn, an image shown over the display) are byte
// for byte the cold frame of the same view; with the grid and the rulers and
// without any overlay mark, where the uncovered cells go straight to the
// display; on one thread and on 1, 3 and 8 workers. A case a view: the
// shards of the program share them out.
struct TShownView {
    double zoom;
    bool overlays; // the grid (of its unit, at odd spacings) and the rulers, or neither
    int32_t unit;
};

class ViewUpdateThreadsWarmFramesTest : public ::testing::TestWithParam<TShownView> {};

TEST_P(ViewUpdateThreadsWarmFramesTest, WarmPannedAndTurnedFramesEqualColdOnes)
{
    const bool saved = IsMultiThread();
    const TShownView& shown = GetParam();
    const double zoom = shown.zoom;
    const TWorkers settings[] = {{false, 0}, {true, 0}, {true, 1}, {true, 3}, {true, 8}};
    for (const TWorkers& setting : settings) {
        const bool parallel = setting.parallel;
        SetThreadCount(setting.threads);
        SetMultiThread(parallel);
        TBusyView busy;
        CGridSettings& grid = busy.doc.GetSettings()->m_grid;
        grid.SetGridVisible(shown.overlays);
        grid.SetUnit(shown.unit);
        grid.SetPixelGrid(37, 23);
        grid.SetMmGrid(7.5, 3.0);
        grid.SetDivisionGrid(7, 5);
        busy.doc.GetSettings()->m_showRuler = shown.overlays ? 1 : 0;
        CMangaView& view = *busy.view;
        CViewTransform& t = *view.GetViewTransform();
        t.SetZoom(zoom);
        view.UpdateAll();
        view.Update();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " warm " << zoom;
        Repaint(busy, 500, 400, 0xFF20C040u);
        view.Update();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " tiles " << zoom;
        const struct {
            double dx, dy;
            TBeforePan before;
        } pans[] = {{100, 0, TBeforePan::kNothing},
                    {-37, 21, TBeforePan::kNothing},
                    {0, -150, TBeforePan::kNothing},
                    {900, 700, TBeforePan::kNothing},
                    {-1, 0, TBeforePan::kNothing},
                    {-500, -300, TBeforePan::kNothing},
                    {0, 63, TBeforePan::kNothing},
                    {45, 30, TBeforePan::kOutsideMark},
                    {0, -70, TBeforePan::kOutsideMark},
                    {-60, 20, TBeforePan::kMarker},
                    {30, 0, TBeforePan::kMarker},
                    {-5, -40, TBeforePan::kNoMarker},
                    {70, 10, TBeforePan::kRulers},
                    {-20, 0, TBeforePan::kRulers},
                    {90, -35, TBeforePan::kShownImage},
                    {0, 130, TBeforePan::kShownImage}};
        uint32_t colour = 0xFF4080C0u;
        for (const auto& step : pans) {
            SetMultiThread(parallel);
            ChangeBeforePan(busy, step.before);
            t.ScrollBy(step.dx, step.dy);
            if (step.dx == 0.0) {
                colour += 0x00102030u;
                Repaint(busy, 130 + static_cast<int32_t>(step.dy), 260, colour);
            }
            view.Update();
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy))
                << parallel << " " << setting.threads << " pan " << zoom << " " << step.dx << "," << step.dy;
        }
        // Zoomed in and back right after the pans.
        for (double next : {zoom * 1.5, zoom}) {
            SetMultiThread(parallel);
            t.SetZoom(next);
            view.Update();
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " zoomed " << zoom << " " << next;
        }
        // The window laid out again at the same size after the pans.
        view.Resize(640, 480);
        view.PresentAll();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " laid out " << zoom;
        view.Update();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " laid out, updated " << zoom;
        // Drawing after the pans: a partial update, then the layer image.
        Repaint(busy, 300, 200, 0xFFC02040u);
        view.UpdateRect(TRect(300, 200, 60, 50));
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " drawn " << zoom;
        EXPECT_TRUE(ImageBytes(*view.GetLayerImage()) == ColdFrameOf(busy, true)) << parallel << " layer " << zoom;
        SetMultiThread(parallel);
        CImage32 badge(70, 40);
        badge.Fill(TPixel32{0xFF102030u});
        view.ShowImageAt(200, 150, badge);
        view.Update();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " shown image " << zoom;
        t.SetAngle(30.0 * kPi / 180.0);
        view.Update();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " turned " << zoom;
        view.Update();
        EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " turned warm " << zoom;
    }
    SetThreadCount(0);
    SetMultiThread(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewUpdateThreadsWarmFramesTest,
    ::testing::Values(TShownView{1.0, true, CGridSettings::kUnitCm}, TShownView{0.665, true, CGridSettings::kUnitCm},
                      TShownView{2.0, true, CGridSettings::kUnitCm}, TShownView{1.0, false, CGridSettings::kUnitCm},
                      TShownView{1.0, true, CGridSettings::kUnitPixels}, TShownView{0.665, true, CGridSettings::kUnitMm},
                      TShownView{2.0, true, CGridSettings::kUnitDivisions},
                      TShownView{2.0, true, CGridSettings::kUnitPixels}));

// The busy view at the zoom and pan, its first frame drawn.
void ShowAt(TBusyView& busy, double zoom, double panX, double panY)
{
    CViewTransform& t = *busy.view->GetViewTransform();
    t.SetZoom(zoom);
    t.SetPan(panX, panY);
    busy.view->UpdateAll();
}

// Frames composed again from current tiles (the frame key forced by setting
// the same document) at odd pans, unscaled, reduced and enlarged, on one
// worker and on several: byte for byte the cold frame.
TEST(ViewUpdateThreadsTest, RecomposedFramesEqualColdOnes)
{
    const bool saved = IsMultiThread();
    for (bool parallel : {false, true}) {
        for (double zoom : {1.0, 0.665, 2.0}) {
            SetMultiThread(parallel);
            TBusyView busy;
            ShowAt(busy, zoom, -37, 21);
            CMangaView& view = *busy.view;
            for (int32_t threads : {1, 3, 8}) {
                SetMultiThread(parallel);
                SetThreadCount(threads);
                view.SetDoc(&busy.doc);
                view.Update();
                SetThreadCount(0);
                EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " zoom " << zoom << " " << threads;
                view.GetViewTransform()->ScrollBy(3, -1);
            }
        }
    }
    SetMultiThread(saved);
}

// A view turned to a new angle every frame, then mirrored, panned and drawn
// on while turned (a partial update, which reads the work image kept from
// the whole update before it): every frame byte for byte the cold frame.
TEST(ViewUpdateThreadsTest, TurningFramesEqualColdOnes)
{
    const bool saved = IsMultiThread();
    const double angles[] = {30.0, 31.0, 200.5, -60.0, 89.9, 135.0, 31.0};
    for (bool parallel : {false, true}) {
        for (double zoom : {0.75, 1.0, 2.0, 0.3325}) {
            SetMultiThread(parallel);
            TBusyView busy;
            ShowAt(busy, zoom, 17, -9);
            CMangaView& view = *busy.view;
            CViewTransform& t = *view.GetViewTransform();
            for (double degrees : angles) {
                SetMultiThread(parallel);
                t.SetAngle(degrees * kPi / 180.0);
                view.Update();
                EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " zoom " << zoom << " " << degrees;
            }
            SetMultiThread(parallel);
            t.SetMirror(true);
            view.Update();
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " mirrored " << zoom;
            SetMultiThread(parallel);
            t.ScrollBy(-45, 33);
            view.Update();
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " panned " << zoom;
            SetMultiThread(parallel);
            Repaint(busy, 520, 430, 0xFFC02040u);
            view.UpdateRect(TRect(520, 430, 60, 50));
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " drawn " << zoom;
        }
    }
    SetMultiThread(saved);
}

// The view's frame drawn again over a work image first filled with a colour
// no assembly writes: a frame that reads a work pixel the assembly left
// unwritten shows it. Byte for byte the frame drawn before.
void ExpectRedrawnOverPoisonKeepsItsFrame(CMangaView& view, const std::string& what)
{
    view.SetDoc(view.GetDoc());
    view.Update();
    const std::vector<uint8_t> before = DisplayBytes(view);
    view.GetWorkImage()->Fill(TPixel32{0xFF13F713u});
    view.SetDoc(view.GetDoc());
    view.Update();
    EXPECT_TRUE(DisplayBytes(view) == before) << what;
}

// Turned views of several sizes at angles near and off right angles, tiny to
// huge zooms, mirrored, panned beyond the document, on one worker and on
// several: no frame pixel reads a work pixel the assembly did not write. A
// case a setting of the workers.
class ViewUpdateThreadsTurnedFramesTest : public ::testing::TestWithParam<TWorkers> {};

TEST_P(ViewUpdateThreadsTurnedFramesTest, TurnedFramesReadOnlyAssembledWorkPixels)
{
    const bool saved = IsMultiThread();
    struct TCase {
        double degrees;
        double zoom;
        bool mirror;
        double panX;
        double panY;
    };
    const TCase cases[] = {
        {0.001, 1.0, false, 0, 0},     {45.0, 1.0, false, 17, -9},     {89.99, 0.75, true, 0, 0},
        {90.0, 2.0, false, -40, 25},   {180.0, 0.3325, false, 0, 0},   {179.999, 1.0, true, 300, -200},
        {270.0, 0.665, false, 0, 0},   {30.0, 0.05, false, 0, 0},      {-60.0, 7.3, true, 123, 45},
        {135.0, 300.0, false, -5, 7},  {10.0, 1.0, false, 2500, 1900}, {200.5, 0.2, true, -900, 700},
        {359.99, 3.0, false, 0, 0},    {1.0, 0.12, false, 0, 0},
    };
    const int32_t viewSizes[][2] = {{640, 480}, {1, 1}, {7, 3}, {1301, 997}};
    const bool parallel = GetParam().parallel;
    const int32_t threads = GetParam().threads;
    for (const TCase& c : cases) {
        SetMultiThread(parallel);
        SetThreadCount(threads);
        TBusyView busy;
        CViewTransform& t = *busy.view->GetViewTransform();
        t.SetZoom(c.zoom);
        t.SetAngle(c.degrees * kPi / 180.0);
        t.SetMirror(c.mirror);
        t.SetPan(c.panX, c.panY);
        for (const auto& size : viewSizes) {
            busy.view->Resize(size[0], size[1]);
            ExpectRedrawnOverPoisonKeepsItsFrame(
                *busy.view, std::to_string(parallel) + " " + std::to_string(threads) + " view " +
                                std::to_string(size[0]) + " angle " + std::to_string(c.degrees) + " zoom " +
                                std::to_string(c.zoom));
        }
    }
    SetThreadCount(0);
    SetMultiThread(saved);
}

INSTANTIATE_TEST_SUITE_P(Workers, ViewUpdateThreadsTurnedFramesTest,
                         ::testing::Values(TWorkers{false, 1}, TWorkers{false, 4}, TWorkers{true, 1}, TWorkers{true, 4}));

// Documents smaller than one tile, of odd sizes, down to one pixel, in views
// larger than them, turned: the same.
TEST(ViewUpdateThreadsTest, TurnedFramesOfSmallDocumentsReadOnlyAssembledWorkPixels)
{
    const bool saved = IsMultiThread();
    const int32_t sizes[][2] = {{1, 1}, {37, 19}, {1, 300}, {257, 3}};
    for (bool parallel : {false, true}) {
        for (const auto& size : sizes) {
            for (double degrees : {0.01, 45.0, 90.0, 183.0}) {
                for (double zoom : {0.3, 1.0, 2.5, 40.0}) {
                    SetMultiThread(parallel);
                    TDocEnv env;
                    CMangaDoc doc{&env};
                    BuildSizedDoc(doc, size[0], size[1], {{1, -1, 4}});
                    FillLayerRect32(*doc.GetLayer(0), 0, 0, (size[0] + 1) / 2, size[1], 0xFF2060A0u);
                    doc.GetLayer(0)->UpdateAll();
                    CMangaView view(&doc);
                    view.Resize(301, 203);
                    view.GetViewTransform()->SetZoom(zoom);
                    view.GetViewTransform()->SetAngle(degrees * kPi / 180.0);
                    ExpectRedrawnOverPoisonKeepsItsFrame(view, std::to_string(parallel) + " " +
                                                                   std::to_string(size[0]) + "x" +
                                                                   std::to_string(size[1]) + " angle " +
                                                                   std::to_string(degrees) + " zoom " +
                                                                   std::to_string(zoom));
                }
            }
        }
    }
    SetMultiThread(saved);
}

// Turned and scaled frames under a grid of several spacings, the pixel grid
// and no grid, assembled tile by tile on several workers: byte for byte the
// frame assembled on one thread. A case a spacing (0: none).
class ViewUpdateThreadsGriddedFramesTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(ViewUpdateThreadsGriddedFramesTest, GriddedFramesOnSeveralWorkersEqualSerialOnes)
{
    const bool saved = IsMultiThread();
    const int32_t spacing = GetParam();
    const double views[][2] = {{0.665, 30.0}, {1.0, 45.0}, {0.3325, 180.0}, {1.0, 0.0}, {0.75, -89.9}, {3.0, 20.0}};
    for (const auto& v : views) {
        std::vector<uint8_t> frames[2];
        for (bool parallel : {false, true}) {
            SetMultiThread(parallel);
            SetThreadCount(parallel ? 4 : 1);
            TBusyView busy;
            CGridSettings& grid = busy.doc.GetSettings()->m_grid;
            grid.SetGridVisible(spacing != 0);
            grid.SetPixelGridVisible(true);
            if (spacing != 0)
                grid.SetPixelGrid(spacing, spacing + 3);
            CViewTransform& t = *busy.view->GetViewTransform();
            t.SetZoom(v[0]);
            t.SetAngle(v[1] * kPi / 180.0);
            t.SetPan(13, -7);
            busy.view->UpdateAll();
            frames[parallel] = DisplayBytes(*busy.view);
        }
        EXPECT_TRUE(frames[0] == frames[1]) << "spacing " << spacing << " zoom " << v[0] << " angle " << v[1];
    }
    SetThreadCount(0);
    SetMultiThread(saved);
}

INSTANTIATE_TEST_SUITE_P(Spacings, ViewUpdateThreadsGriddedFramesTest, ::testing::Values(7, 64, 250, 0));

// Plain views larger than the document (the surround around it in view)
// scrolled after a few tiles changed, their cells composed again, serial and
// parallel: byte for byte the cold frame.
TEST(ViewUpdateThreadsTest, RecomposedFramesAroundASmallerDocumentEqualColdOnes)
{
    const bool saved = IsMultiThread();
    for (bool parallel : {false, true}) {
        for (double zoom : {1.0, 0.5}) {
            SetMultiThread(parallel);
            TBusyView busy;
            CMangaView& view = *busy.view;
            view.Resize(1300, 1000);
            ShowAt(busy, zoom, 31, -17);
            for (int32_t step = 0; step < 3; ++step) {
                SetMultiThread(parallel);
                Repaint(busy, 200 + step * 130, 150 + step * 90, 0xFF4080C0u + step);
                view.GetViewTransform()->ScrollBy(5 - step * 4, 3 + step);
                view.Update();
                EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " zoom " << zoom << " " << step;
            }
        }
    }
    SetMultiThread(saved);
}

// A progressive pass keeps the work image of the frame before it: turned to
// an angle whose work image has the same size but samples other parts of it
// (mirrored about an axis, or that and half a turn), its frame is byte for
// byte the cold frame.
TEST(ViewUpdateThreadsTest, ProgressivePassesAfterATurnEqualColdFrames)
{
    const bool saved = IsMultiThread();
    for (bool parallel : {false, true}) {
        for (double degrees : {-30.0, 150.0, 210.0}) {
            SetMultiThread(parallel);
            TBusyView busy;
            CViewTransform& t = *busy.view->GetViewTransform();
            t.SetZoom(0.75);
            t.SetAngle(30.0 * kPi / 180.0);
            busy.view->UpdateAll();
            const int32_t workW = busy.view->GetWorkImage()->GetWidth();
            t.SetAngle(degrees * kPi / 180.0);
            busy.view->UpdateProgressive(true);
            EXPECT_EQ(workW, busy.view->GetWorkImage()->GetWidth()) << degrees;
            EXPECT_TRUE(DisplayBytes(*busy.view) == ColdFrameOf(busy)) << parallel << " " << degrees;
        }
    }
    SetMultiThread(saved);
}

// A cold frame of the busy view at the zoom with the rulers shown and the
// marker rectangle.
void UpdateRuled(TBusyView& busy, double zoom, const TRect& marker)
{
    CMangaSettings& settings = *busy.doc.GetSettings();
    settings.m_showRuler = 1;
    settings.m_rulerEnabled = 1;
    busy.view->GetViewTransform()->SetZoom(zoom);
    busy.view->SetMarkerRect(marker);
    busy.view->UpdateAll();
}

// Whole frames under overlay marks (a marker rectangle, the rulers), a
// drawing update after each and the layer image behind them, unturned and
// scaled, serial and parallel: their pixels as recorded from the presents
// that copied the whole layer image to the display.
TEST(ViewUpdateThreadsTest, MarkedFramesAndTheUpdatesAfterThemKeepTheirPixels)
{
    const bool saved = IsMultiThread();
    struct TCase {
        double zoom;
        uint64_t frame, drawn, layer;
    };
    const TCase cases[] = {
        {1.0, 0x3e4996d957bac49eull, 0x64fe3bca6135cbdbull, 0x84485a1681968bfdull},
        {0.665, 0x6c3aea0fdb9ade50ull, 0x2fac33ffa564c807ull, 0xa15381bdc580acd7ull},
    };
    for (bool parallel : {false, true}) {
        for (const TCase& c : cases) {
            SetMultiThread(parallel);
            TBusyView busy;
            CMangaView& view = *busy.view;
            UpdateRuled(busy, c.zoom, TRect(200, 150, 300, 200));
            const uint64_t frame = HashBytes(DisplayBytes(view));
            Repaint(busy, 420, 330, 0xFF30A050u);
            view.UpdateRect(TRect(420, 330, 60, 50));
            const uint64_t drawn = HashBytes(DisplayBytes(view));
            const uint64_t layer = HashBytes(ImageBytes(*view.GetLayerImage()));
            EXPECT_EQ(c.frame, frame) << std::hex << "0x" << frame << " " << parallel << " zoom " << c.zoom;
            EXPECT_EQ(c.drawn, drawn) << std::hex << "0x" << drawn << " " << parallel << " zoom " << c.zoom;
            EXPECT_EQ(c.layer, layer) << std::hex << "0x" << layer << " " << parallel << " zoom " << c.zoom;
        }
    }
    SetMultiThread(saved);
}

// Whole frames of a view wide enough that the cells under the rulers alone
// are presented on the workers (in bands across the cell rows), with the
// layer image behind them and the frame after a scroll, unturned and scaled,
// with a marker rectangle whose outline runs under both rulers (drawn before
// them, hidden by them), serial and parallel: their pixels as recorded from
// the updates that wiped the overlay and copied the rulers after the tiles.
TEST(ViewUpdateThreadsTest, RuledFramesKeepTheirPixels)
{
    const bool saved = IsMultiThread();
    struct TCase {
        double zoom;
        TRect marker;
        uint64_t frame, layer, scrolled;
    };
    const TCase cases[] = {
        {1.0, TRect(), 0x57a6a7adcbc44b56ull, 0xe8f02f725e372e1aull, 0x3e39e4205db31f9aull},
        {0.665, TRect(), 0x523a32c964075bb4ull, 0xb54d2a6b802065e8ull, 0x63b40aa2fc9400adull},
        {1.0, TRect(-60, 80, 400, 300), 0x48ce66fae19a4140ull, 0xe8f02f725e372e1aull, 0x9142c6bc19e76bb5ull},
    };
    for (bool parallel : {false, true}) {
        for (const TCase& c : cases) {
            SetMultiThread(parallel);
            TBusyView busy;
            CMangaView& view = *busy.view;
            view.Resize(1280, 720);
            UpdateRuled(busy, c.zoom, c.marker);
            const uint64_t frame = HashBytes(DisplayBytes(view));
            const uint64_t layer = HashBytes(ImageBytes(*view.GetLayerImage()));
            view.GetViewTransform()->ScrollBy(70, -30);
            view.Update();
            const uint64_t scrolled = HashBytes(DisplayBytes(view));
            EXPECT_EQ(c.frame, frame) << std::hex << "0x" << frame << " " << parallel << " zoom " << c.zoom;
            EXPECT_EQ(c.layer, layer) << std::hex << "0x" << layer << " " << parallel << " zoom " << c.zoom;
            EXPECT_EQ(c.scrolled, scrolled) << std::hex << "0x" << scrolled << " " << parallel << " zoom " << c.zoom;
        }
    }
    SetMultiThread(saved);
}

// Cold frames over a selection, tinted inside and outside, at two levels,
// serial and parallel: their pixels as recorded from the tiles that each
// looked for selected pixels; cleared, the selection leaves the next frame
// untinted.
TEST(ViewUpdateThreadsTest, SelectionTintedFramesKeepTheirPixels)
{
    const bool saved = IsMultiThread();
    struct TCase {
        double zoom;
        bool inside;
        uint64_t hash;
    };
    const TCase cases[] = {
        {1.0, true, 0xfb33c45534d3e8a0ull},
        {1.0, false, 0x936e4bb3e49f7dbbull},
        {0.5, true, 0xbeb6570b1f467ab9ull},
    };
    for (bool parallel : {false, true}) {
        for (const TCase& c : cases) {
            SetMultiThread(parallel);
            TBusyView busy;
            CMangaSettings& settings = *busy.doc.GetSettings();
            settings.m_selectionPenMode = c.inside ? 1 : 0;
            settings.m_selectionOutlineMode = 2;
            CSelectMask& selection = *busy.doc.GetCurrentSelectMask();
            selection.GetMask().FillRect(150, 120, 500, 300, TPixel8{255});
            selection.UpdateReductions();
            CMangaView& view = *busy.view;
            view.GetViewTransform()->SetZoom(c.zoom);
            view.UpdateAll();
            const uint64_t hash = HashBytes(DisplayBytes(view));
            EXPECT_EQ(c.hash, hash) << std::hex << "0x" << hash << " " << parallel << " zoom " << c.zoom << " inside "
                                    << c.inside;
            selection.GetMask().FillRect(150, 120, 500, 300, TPixel8{0});
            selection.GetMask().Optimize();
            selection.UpdateReductions();
            view.UpdateAll();
            settings.m_selectionPenMode = 0;
            settings.m_selectionOutlineMode = 0;
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " cleared " << c.zoom;
        }
    }
    SetMultiThread(saved);
}

// Mouse-wheel steps in and back out over cached tiles of several levels show
// the cold frame of every zoom on the way: reduced and enlarged tiles, work
// images growing and shrinking, whole factors 2 and 4 with and without a
// residual scale.
TEST(ViewUpdateThreadsTest, ZoomSequenceFramesEqualColdOnes)
{
    const bool saved = IsMultiThread();
    for (bool parallel : {false, true}) {
        SetMultiThread(parallel);
        TBusyView busy;
        CMangaView& view = *busy.view;
        CViewTransform& t = *view.GetViewTransform();
        t.SetZoom(0.3325);
        t.SetPan(40, -25);
        view.UpdateAll();
        for (int32_t i = 0; i < 18; ++i) {
            SetMultiThread(parallel);
            if ((i / 6) % 2 == 0)
                t.ZoomIn();
            else
                t.ZoomOut();
            view.Update();
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << parallel << " step " << i << " zoom "
                                                                          << t.GetZoom();
        }
    }
    SetMultiThread(saved);
}

// A stroke's moves leave the drawn layer's levels stale. A frame that reads
// no level leaves them so; a zoomed-out frame brings them up to date through
// its own level before its workers read them (and before a worker could
// write them), leaves the levels above waiting, and shows what levels built
// afresh from the bitmaps show.
TEST(ViewUpdateThreadsTest, FramesOverStaleLevelsEqualFramesOverFreshOnes)
{
    const bool saved = IsMultiThread();
    for (int32_t threads : {1, 3, 0}) {
        for (double zoom : {1.0, 0.3325, 0.12}) {
            SetMultiThread(true);
            SetThreadCount(threads);
            TBusyView busy;
            CMangaView& view = *busy.view;
            view.GetViewTransform()->SetZoom(zoom);
            view.UpdateAll();
            CMangaLayer& layer = *busy.doc.GetLayer(4);
            for (int32_t k = 0; k < 12; ++k) {
                const TRect move((k * 83) % 1000, 40 + (k * 59) % 800, 45, 30);
                FillLayerRect32(layer, move.x, move.y, move.w, move.h, 0xFF000000u | (k * 0x151515u));
                layer.UpdateCacheRectDeferred(move, false);
                view.InvalidateRect(move);
                view.Update();
                EXPECT_EQ(layer.GetStaleLevels().IsEmpty(), zoom != 1.0) << threads << " zoom " << zoom << " move " << k;
                EXPECT_TRUE(layer.HasStaleLevels(TTilePyramid::kLevelCount - 1)) << threads << " zoom " << zoom;
            }
            const std::vector<uint8_t> warm = DisplayBytes(view);
            layer.UpdateAll();
            EXPECT_TRUE(warm == ColdFrameOf(busy)) << threads << " zoom " << zoom;
        }
    }
    SetThreadCount(0);
    SetMultiThread(saved);
}

// The work image behind a whole update scaled band by band on one thread
// (reduced and enlarged tiles, the grid and not, a zoom changed since) is,
// once read, byte for byte the one the parallel update assembles whole;
// a drawing update after it shows the cold frame.
TEST(ViewUpdateThreadsTest, WorkImageBehindABandedScalingEqualsTheWholeOne)
{
    const bool saved = IsMultiThread();
    for (double zoom : {0.665, 1.5, 0.3325}) {
        for (bool grid : {false, true}) {
            std::vector<uint8_t> works[2];
            for (bool parallel : {false, true}) {
                SetMultiThread(parallel);
                TBusyView busy;
                busy.doc.GetSettings()->m_grid.SetGridVisible(grid);
                CMangaView& view = *busy.view;
                view.GetViewTransform()->SetZoom(zoom);
                view.GetViewTransform()->SetPan(23, -11);
                view.UpdateAll();
                view.GetViewTransform()->SetZoom(2.0);
                works[parallel] = ImageBytes(*view.GetWorkImage());
            }
            EXPECT_TRUE(works[0] == works[1]) << zoom << " grid " << grid;
            SetMultiThread(false);
            TBusyView busy;
            busy.doc.GetSettings()->m_grid.SetGridVisible(grid);
            CMangaView& view = *busy.view;
            view.GetViewTransform()->SetZoom(zoom);
            view.UpdateAll();
            Repaint(busy, 250, 255, 0xFF2060A0u);
            view.UpdateRect(TRect(250, 255, 60, 50));
            EXPECT_TRUE(DisplayBytes(view) == ColdFrameOf(busy)) << zoom << " grid " << grid << " drawn";
        }
    }
    SetMultiThread(saved);
}

// The canvas thread presents while the GUI thread reads the display image
// under the view mutex: every read sees whole presents, never a mix.
TEST(ViewUpdateThreadsTest, PresentAndAGuiReadShareTheDisplayImage)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    BuildSizedDoc(doc, 256, 256, {{1, -1, 4}});
    doc.SetCheckerBG(false);
    CMangaView view(&doc);
    view.Resize(256, 256);
    view.GetLayerImage()->Fill(TPixel32{0xFF405060u});
    view.RedrawOverlays();
    view.PresentAll();
    std::atomic<bool> done{false};
    std::thread canvas([&] {
        for (int32_t i = 0; i < 40; ++i) {
            view.GetLayerImage()->Fill(TPixel32{(i & 1) ? 0xFF102030u : 0xFF405060u});
            view.PresentAll();
        }
        done = true;
    });
    int32_t mixed = 0;
    while (!done) {
        std::lock_guard<std::mutex> lock(view.GetViewMutex());
        const CImageView& image = *view.GetDisplayImage();
        const uint32_t first = image.GetPixel(0, 0).m_v;
        if (image.GetPixel(255, 255).m_v != first)
            ++mixed;
        view.GetDirtyList().Clear();
    }
    canvas.join();
    EXPECT_EQ(0, mixed);
}


// A paint (a reader of the display under the view mutex, as the window's
// paint is) that falls in the middle of a scrolled frame drawn on another
// thread, after the display moved and before the rulers and the cells under
// them were presented again, copies the frame before or the new one whole,
// never the display half way.
TEST(ViewUpdateThreadsTest, APaintInTheMiddleOfAScrolledFrameCopiesAWholeFrame)
{
    TBusyView busy;
    busy.doc.GetSettings()->m_showRuler = 1;
    CMangaView& view = *busy.view;
    view.UpdateAll();
    view.Update();
    const std::vector<uint8_t> before = DisplayBytes(view);
    std::atomic<int32_t> midFrames{0};
    std::atomic<bool> painting{false};
    std::atomic<bool> paintWaits{false};
    std::atomic<bool> painted{false};
    view.SetMidFrameHook([&] {
        ++midFrames;
        painting = true;
        // Held here until the paint has copied the display or waits for it.
        while (!paintWaits && !painted)
            std::this_thread::yield();
    });
    view.GetViewTransform()->ScrollBy(70, -30);
    std::thread canvas([&] { view.Update(); });
    while (!painting)
        std::this_thread::yield();
    std::vector<uint8_t> copy;
    {
        std::unique_lock<std::mutex> lock(view.GetViewMutex(), std::try_to_lock);
        if (!lock.owns_lock()) {
            paintWaits = true;
            lock.lock();
        }
        copy = DisplayBytes(view);
        painted = true;
    }
    canvas.join();
    view.SetMidFrameHook({});
    const std::vector<uint8_t> after = DisplayBytes(view);
    ASSERT_EQ(1, midFrames.load());
    EXPECT_TRUE(after == ColdFrameOf(busy));
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(copy == before || copy == after) << "a torn frame: " << (paintWaits ? "waited" : "at once");
}

} // namespace
} // namespace vask
