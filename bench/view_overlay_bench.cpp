// The view's overlays on a 3840 x 2160 view of a 2000 x 1500 document, on 1
// and 8 worker threads:
//   overlay  the rulers, the pixel grid at zoom 8 over the work image and
//            the view-space overlays with ten guides;
//   ants     one marching-ants tick: a selection outline of 2000 unit edges
//            drawn after the overlays are redrawn, then the whole view presented.
// Peer in the same run: QPainter drawing the same grid, tick and guide lines
// (overlay), or a dashed path of the same outline into a transparent view-size
// QImage blended over the view image (ants), on one thread.
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vask;

const int32_t kDocW = 2000;
const int32_t kDocH = 1500;
const int32_t kViewW = 3840;
const int32_t kViewH = 2160;
// One document pixel covers 8 view pixels, so the view spans 480 x 270 of them. RunOverlayQt has
// the same spacing written as a literal 8 in its loops; keep them in step.
const double kGridZoom = 8.0;
const int32_t kGuides = 10;
// A 500 x 500 selection: 2000 unit edges.
const int32_t kSelection = 500;
const int kThreadCounts[] = {1, 8};

// The member order matters: doc takes the address of env and view that of doc, so each must be
// constructed after the one it points to and destroyed before it.
struct TBenchView {
    TDocEnv env;
    CMangaDoc doc{&env};
    CMangaView view{&doc};
};

// Built on the first call and kept for the rest of the process, so document setup is paid once and
// outside the timed loops. The overlay and ants runs share this one view, which is why each sets
// its own zoom before timing.
TBenchView& GetView()
{
    static TBenchView* s_view = nullptr;
    if (s_view != nullptr)
        return *s_view;
    s_view = new TBenchView;
    CMangaDoc& doc = s_view->doc;
    BuildSizedDoc(doc, kDocW, kDocH, {{1, -1, 4}});
    doc.SetCheckerBG(false);
    doc.SetCurrentLayerKeepMarks(0);
    for (int32_t i = 0; i < kGuides; ++i) {
        TGuide guide;
        guide.m_direction = i % 2;
        // Runs from 100 to 1450 in steps of 150, which stays inside both the 2000 width and the
        // 1500 height, whichever direction a guide has.
        guide.m_position = 100.0 + 150.0 * i;
        doc.GetGuides().push_back(guide);
    }
    CSelectMask& selection = *doc.GetCurrentSelectMask();
    // RunAntsQt has this rectangle's view position as literals, so moving it here means
    // recomputing them there.
    selection.GetMask().FillRect(700, 500, kSelection, kSelection, TPixel8{255});
    selection.SetKind(3);
    selection.UpdateReductions();
    s_view->view.Resize(kViewW, kViewH);
    return *s_view;
}

void RunOverlay(benchmark::State& state, int threads)
{
    TBenchView& b = GetView();
    SetThreadCount(threads);
    // An ants run leaves the shared view at zoom 1. The zoom is set and the view updated before
    // the loop, so the work image, tile factor and origin used below belong to zoom 8 and the
    // update is not timed.
    b.view.GetViewTransform()->SetZoom(kGridZoom);
    b.view.Update();
    CImage32& work = *b.view.GetWorkImage();
    const TRect clip(work.GetWidth(), work.GetHeight());
    for (auto _ : state) {
        b.view.GetOverlay()->UpdateRulers();
        b.view.GetOverlay()->DrawGrid(&work, b.view.GetTileFactor(), b.view.GetWorkOriginX(),
                                      b.view.GetWorkOriginY(), clip);
        b.view.RedrawOverlays();
        benchmark::DoNotOptimize(b.view.GetOverlayImage()->PixelPtrUncheckedConst(0, 0));
    }
    SetThreadCount(0);
}

// Takes no thread count: it is registered under both suffixes, and the two results measure the
// same single-threaded work.
void RunOverlayQt(benchmark::State& state)
{
    QImage work(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    QImage overlay(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    const QColor black(0, 0, 0, 32);
    const QColor white(255, 255, 255, 32);
    for (auto _ : state) {
        QPainter grid(&work);
        // Each 8-pixel cell gets a black line and a white one beside it: 480 pairs across and 270
        // down, 1500 lines a frame.
        for (int x = 0; x < kViewW; x += 8) {
            grid.setPen(black);
            grid.drawLine(x, 0, x, kViewH - 1);
            grid.setPen(white);
            grid.drawLine(x + 1, 0, x + 1, kViewH - 1);
        }
        for (int y = 0; y < kViewH; y += 8) {
            grid.setPen(black);
            grid.drawLine(0, y, kViewW - 1, y);
            grid.setPen(white);
            grid.drawLine(0, y + 1, kViewW - 1, y + 1);
        }
        grid.end();
        // Cleared every frame, or the translucent guides would darken over those of the frame
        // before.
        overlay.fill(Qt::transparent);
        QPainter marks(&overlay);
        marks.fillRect(0, 0, kViewW, 20, Qt::white);
        marks.fillRect(0, 0, 35, kViewH, Qt::white);
        marks.setPen(Qt::black);
        // The ticks fill the last five rows of the 20-row top band; the loop below does the same
        // in the last five columns of the 35-column left band.
        for (int x = 0; x < kViewW; x += 8)
            marks.drawLine(x, 15, x, 19);
        for (int y = 0; y < kViewH; y += 8)
            marks.drawLine(30, y, 34, y);
        marks.setPen(QColor(0, 224, 224, 224));
        for (int i = 0; i < kGuides; ++i) {
            // Even guides are vertical, from x = 100 to 2500, and odd ones horizontal, from y =
            // 300 to 1900, so all ten fall inside the view.
            if (i % 2 == 0)
                marks.drawLine(100 + 300 * i, 0, 100 + 300 * i, kViewH - 1);
            else
                marks.drawLine(0, 100 + 200 * i, kViewW - 1, 100 + 200 * i);
        }
        marks.end();
        benchmark::DoNotOptimize(overlay.constBits());
    }
}

void RunAnts(benchmark::State& state, int threads)
{
    TBenchView& b = GetView();
    SetThreadCount(threads);
    b.view.GetViewTransform()->SetZoom(1.0);
    b.view.Update();
    int32_t phase = 0;
    for (auto _ : state) {
        // The phase grows by one per iteration, so each tick asks for a different dash position.
        b.view.GetViewControl()->DrawSelectionOutline(phase++, 0, 0, false);
        // The dirty list is guarded by the view's mutex. Nothing here presents the view, so the
        // list is emptied each tick to keep entries from carrying over.
        std::lock_guard<std::mutex> lock(b.view.GetViewMutex());
        b.view.GetDirtyList().Clear();
    }
    SetThreadCount(0);
}

void RunAntsQt(benchmark::State& state)
{
    QImage view(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    QImage overlay(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::gray);
    QPainterPath outline;
    // The selection's place at zoom 1 with the document centred in the view: x = 700 - 1000 + 1920
    // = 1620, y = 500 - 750 + 1080 = 830.
    outline.addRect(1620, 830, kSelection, kSelection);
    int phase = 0;
    for (auto _ : state) {
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        QPen dark(Qt::black);
        // Dash lengths count in pen widths, here 1, so 4 pixels are drawn and 4 left out; the
        // offset moves one pixel a frame and the pattern repeats every 8.
        dark.setDashPattern({4, 4});
        dark.setDashOffset(++phase);
        // Solid white goes first so that it shows through the gaps of the black dashes; in the
        // other order it would cover them.
        painter.setPen(QPen(Qt::white));
        painter.drawPath(outline);
        painter.setPen(dark);
        painter.drawPath(outline);
        painter.end();
        QPainter present(&view);
        present.drawImage(0, 0, overlay);
        present.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}

// The lambda is called on the spot, so the cases are registered during static initialisation.
const bool s_registered = [] {
    for (int threads : kThreadCounts) {
        const std::string suffix = "/" + std::to_string(threads);
        // The thread count reaches the run by capture, not through Arg, so the suffix has to be
        // put into the name by hand. The capture is by value because the run happens after this
        // loop has ended.
        benchmark::RegisterBenchmark(("overlay/vask" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunOverlay(state, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("overlay/qpainter" + suffix).c_str(), RunOverlayQt)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("ants/vask" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunAnts(state, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("ants/qpainter" + suffix).c_str(), RunAntsQt)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
