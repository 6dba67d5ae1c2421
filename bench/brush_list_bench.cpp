// The brush list in thumbnail mode over 300 pen brushes, in a 250 x 700
// list:
//   paint      the list image rendered and drawn into a QImage with every
//              visible thumbnail cached, scrolled to the middle of the list;
//   fill_step  256 thumbnails filled page by page through the panel's timer
//              step (UpdateThumbs and the repaint it asks for), the worker
//              rendering the strokes; the counter max_step_ms is the longest
//              step (the goal is under 16 ms: the panel stays responsive
//              while thumbnails arrive).
// Peer in the same run (paint): Qt's QListView over a QStandardItemModel of
// 300 rows with thumbnail-sized icons and the same names, rendered into a
// QImage of the same size.
#include "_manga/brush/brush_info.h"
#include "_manga/core/lexical.h"
#include "panels/brush_list_view.h"
#include "tests/panels/brush_list_fixture.h"

#include "support/list_view_peer.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace vask;

const int32_t kBrushes = 300;
const int32_t kFillCount = CBrushListView::kThumbSlots;
const int32_t kWidth = 250;
const int32_t kHeight = 700;
const uint32_t kQuietStepMs = 301;

uint32_t s_fakeNow = 1000;

uint32_t FakeClock()
{
    return s_fakeNow;
}

void EnsureApplication()
{
    static char s_name[] = "brush_list_bench";
    ::EnsureApplication(s_name);
}

// A thumbnail-mode list of numbered brushes of growing size.
struct TBenchBrushList {
    BrushListFixture list;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    TBenchBrushList()
    {
        list.brushes = numberedBrushes(kBrushes);
        for (int32_t i = 0; i < kBrushes; ++i)
            list.brushes[i].SetSize(1 + i % 40, true);
        list.view.m_displayMode = 1;
        list.view.SetClock(FakeClock);
        list.attach(kWidth, kHeight);
    }

    void Draw()
    {
        QPainter painter(&image);
        list.view.Paint(&painter);
    }

    int32_t ReadyCount() const
    {
        int32_t ready = 0;
        for (int32_t i = 0; i < CBrushListView::kThumbSlots; ++i)
            ready += list.view.GetThumbSlot(i).m_ready ? 1 : 0;
        return ready;
    }

    // Every row painted last (each paint lists its rows) shows its thumbnail.
    bool PageReady()
    {
        for (const BrushThumbRequest& request : list.view.GetThumbRequests())
            if (list.view.FindThumb(*request.m_brush, false).m_image == nullptr)
                return false;
        return true;
    }

    // The rows of the current page have waited long enough; the timer step
    // runs until every visible thumbnail arrived. The longest step goes to
    // maxStepMs.
    void FillPage(double& maxStepMs)
    {
        Draw();
        s_fakeNow += kQuietStepMs;
        while (!PageReady()) {
            const auto start = std::chrono::steady_clock::now();
            if (list.view.UpdateThumbs())
                Draw();
            const std::chrono::duration<double, std::milli> step = std::chrono::steady_clock::now() - start;
            maxStepMs = std::max(maxStepMs, step.count());
            if (!PageReady())
                list.view.GetThumbWorker().WaitIdle(30000);
            s_fakeNow += 50;
        }
    }
};

TBenchBrushList& GetCachedList()
{
    static TBenchBrushList* s_list = nullptr;
    if (s_list != nullptr)
        return *s_list;
    EnsureApplication();
    s_list = new TBenchBrushList;
    s_list->list.bar.setValue(s_list->list.view.GetContentHeight() / 2);
    double ignored = 0;
    s_list->FillPage(ignored);
    return *s_list;
}

TListViewPeer& GetListView()
{
    static TListViewPeer* s_view = nullptr;
    if (s_view != nullptr)
        return *s_view;
    EnsureApplication();
    QStringList rows;
    for (int32_t i = 0; i < kBrushes; ++i)
        rows << QString::number(i);
    s_view = new TListViewPeer(rows, QSize(5 * GetCachedList().list.view.GetRowHeight(), GetCachedList().list.view.GetRowHeight()), kWidth, kHeight, kBrushes / 2);
    return *s_view;
}

void RunPaint(benchmark::State& state)
{
    TBenchBrushList& b = GetCachedList();
    for (auto _ : state) {
        b.Draw();
        benchmark::DoNotOptimize(b.image.constBits());
    }
}

void RunPaintQt(benchmark::State& state)
{
    GetListView().RunPaint(state, kBrushes / 2);
}

void RunFillSteps(benchmark::State& state)
{
    EnsureApplication();
    double maxStepMs = 0;
    for (auto _ : state) {
        TBenchBrushList b;
        const int32_t page = kHeight - b.list.view.GetRowHeight();
        int32_t top = 0;
        while (b.ReadyCount() < kFillCount && top < b.list.view.GetContentHeight()) {
            b.list.bar.setValue(top);
            b.FillPage(maxStepMs);
            top += page;
        }
        benchmark::DoNotOptimize(b.ReadyCount());
    }
    state.counters["max_step_ms"] = maxStepMs;
}

const bool s_registered = [] {
    benchmark::RegisterBenchmark("paint/vask", RunPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("paint/qlistview", RunPaintQt)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("fill_step/vask", RunFillSteps)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    return true;
}();

} // namespace
