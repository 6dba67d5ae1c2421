// Frames of the canvas view: a 3840 x 2160 view over a 6000 x 4000 document
// of three 32-bit layers (normal, multiply at opacity 200, normal at 128),
// on 1 and 8 worker threads:
//   cold    every cached tile dropped, then a whole update (UpdateAll);
//   warm    a whole update with every tile current (Update);
//   pan     a scroll of 100 view pixels, then Update;
//   rotate  30 degrees at zoom 0.75, bilinear, with every tile current;
//   zoom    60 wheel steps, five in from 0.3325 to 2 and five back out, six
//           times (one iteration is the whole sequence); the tiles of every
//           level the sequence shows are rendered before timing, as the
//           peer's composited picture is.
// Peer in the same run: QPainter with smooth pixmap transforms drawing the
// composited document (a QImage) with the same zoom, pan and rotation into a
// 3840 x 2160 QImage, on one thread. The peer's target is allocated and drawn
// once before timing, so every case and thread count measures it alike.
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/blend.h"
#include "tests/support/layer_stack.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kDocW = 6000;
const int32_t kDocH = 4000;
const int32_t kViewW = 3840;
const int32_t kViewH = 2160;
const int32_t kPanStep = 100;
const double kRotateDegrees = 30.0;
const double kRotateZoom = 0.75;
const int kThreadCounts[] = {1, 8};
const double kZoomStart = 0.3325;
const int32_t kZoomFrames = 60;
const int32_t kZoomRun = 5;

enum TCase { CASE_COLD, CASE_WARM, CASE_PAN, CASE_ROTATE, CASE_ZOOM };

// Wheel direction of frame i of the zoom sequence: kZoomRun steps in, then
// kZoomRun steps out.
bool IsZoomInFrame(int32_t i)
{
    return (i / kZoomRun) % 2 == 0;
}

struct TBenchDoc {
    TDocEnv env;
    CMangaDoc doc{&env};
    QImage composite;
};

TBenchDoc& GetDoc()
{
    static TBenchDoc* s_doc = nullptr;
    if (s_doc != nullptr)
        return *s_doc;
    s_doc = new TBenchDoc;
    CMangaDoc& doc = s_doc->doc;
    BuildSizedDoc(doc, kDocW, kDocH, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
    doc.SetCheckerBG(false);
    doc.GetLayer(1)->SetMode(BLEND_MUL);
    doc.GetLayer(1)->SetAlpha(200);
    doc.GetLayer(2)->SetAlpha(128);
    std::mt19937 rng(7);
    for (int32_t i = 0; i < 3; ++i) {
        CImageTile32& image = doc.GetLayer(i)->m_image32;
        for (int32_t k = 0; k < 1500; ++k) {
            const int32_t w = 40 + static_cast<int32_t>(rng() % 400);
            const int32_t h = 40 + static_cast<int32_t>(rng() % 400);
            image.FillRect(static_cast<int32_t>(rng() % kDocW), static_cast<int32_t>(rng() % kDocH), w, h,
                           TPixel32{0xFF000000u | static_cast<uint32_t>(rng() & 0xFFFFFFu)});
        }
        doc.GetLayer(i)->UpdateAll();
    }
    doc.SetCurrentLayerKeepMarks(2);
    CImage32 flat(kDocW, kDocH);
    TRenderParam param;
    param.SetBackground(doc);
    doc.GetCompositor()->RenderImage32(flat, &param, nullptr);
    s_doc->composite = QImage(kDocW, kDocH, QImage::Format_ARGB32_Premultiplied);
    for (int32_t y = 0; y < kDocH; ++y)
        std::memcpy(s_doc->composite.scanLine(y), flat.PixelPtrUncheckedConst(0, y), size_t(kDocW) * 4);
    return *s_doc;
}

void Place(CViewTransform& t, TCase c)
{
    t.SetZoom(c == CASE_ROTATE ? kRotateZoom : c == CASE_ZOOM ? kZoomStart : 1.0);
    t.SetAngle(c == CASE_ROTATE ? kRotateDegrees * kPi / 180.0 : 0.0);
    t.SetPan(0, 0);
}

// The view through the whole zoom sequence, back at its start.
void RunZoomSequence(CMangaView& view)
{
    CViewTransform& t = *view.GetViewTransform();
    for (int32_t i = 0; i < kZoomFrames; ++i) {
        if (IsZoomInFrame(i))
            t.ZoomIn();
        else
            t.ZoomOut();
        view.Update();
        std::lock_guard<std::mutex> lock(view.GetViewMutex());
        view.GetDirtyList().Clear();
    }
}

void RunVask(benchmark::State& state, TCase c, int threads)
{
    CMangaDoc& doc = GetDoc().doc;
    SetThreadCount(threads);
    CMangaView view(&doc);
    view.Resize(kViewW, kViewH);
    Place(*view.GetViewTransform(), c);
    view.UpdateAll();
    if (c == CASE_ZOOM)
        RunZoomSequence(view);
    int32_t step = kPanStep;
    for (auto _ : state) {
        if (c == CASE_COLD) {
            view.UpdateAll();
        } else if (c == CASE_ZOOM) {
            RunZoomSequence(view);
        } else if (c == CASE_PAN) {
            view.GetViewTransform()->ScrollBy(step, 0);
            step = -step;
            view.Update();
        } else {
            view.Update();
        }
        std::lock_guard<std::mutex> lock(view.GetViewMutex());
        view.GetDirtyList().Clear();
    }
    SetThreadCount(0);
}

// One peer frame: grey background, then the composite at (zoom, degrees),
// shifted by pan view pixels.
void DrawQt(QImage& target, const QImage& source, double zoom, double degrees, double pan)
{
    QPainter painter(&target);
    painter.fillRect(target.rect(), QColor(0x70, 0x70, 0x70));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(kViewW / 2.0 + pan, kViewH / 2.0);
    painter.rotate(-degrees);
    painter.scale(zoom, zoom);
    painter.translate(-kDocW / 2.0, -kDocH / 2.0);
    painter.drawImage(0, 0, source);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
}

void RunQt(benchmark::State& state, TCase c)
{
    const QImage& source = GetDoc().composite;
    QImage target(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    const double zoom = c == CASE_ROTATE ? kRotateZoom : 1.0;
    const double degrees = c == CASE_ROTATE ? kRotateDegrees : 0.0;
    DrawQt(target, source, zoom, degrees, 0.0);
    std::vector<double> zooms;
    if (c == CASE_ZOOM) {
        CViewTransform steps(nullptr);
        steps.SetZoom(kZoomStart);
        for (int32_t i = 0; i < kZoomFrames; ++i) {
            if (IsZoomInFrame(i))
                steps.ZoomIn();
            else
                steps.ZoomOut();
            zooms.push_back(steps.GetZoom());
        }
    }
    double pan = 0.0;
    for (auto _ : state) {
        if (c == CASE_ZOOM) {
            for (double z : zooms)
                DrawQt(target, source, z, 0.0, 0.0);
            continue;
        }
        if (c == CASE_PAN)
            pan = pan == 0.0 ? kPanStep : 0.0;
        DrawQt(target, source, zoom, degrees, pan);
    }
}

void Register(const char* name, TCase c)
{
    for (int threads : kThreadCounts) {
        const std::string suffix = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark((std::string(name) + "/vask" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunVask(state, c, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(name) + "/qpainter" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunQt(state, c); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

const bool s_registered = [] {
    Register("view_cold", CASE_COLD);
    Register("view_warm", CASE_WARM);
    Register("view_pan", CASE_PAN);
    Register("view_rotate", CASE_ROTATE);
    Register("view_zoom", CASE_ZOOM);
    return true;
}();

} // namespace
