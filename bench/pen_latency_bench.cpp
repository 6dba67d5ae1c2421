// Pen-to-screen latency of the canvas window: 5 s of mouse moves at 1 kHz
// with the left button held, posted to a 1920 x 1080 view of an offscreen
// canvas window (WidgetCanvas) drawing a stroke with the pen brush on the
// drawn colour layer, with threaded drawing on (the canvas event thread's
// worker drives the controller; the window's 20 ms brush timer repaints) and
// off (the GUI thread draws and repaints after each move). The engine runs
// 8 worker threads; the run prints how many cores it had and the CPU model.
//
// The cases:
// - (none): one empty 1920 x 1080 layer, a 12-px pen.
// - page: a 4961 x 7323 page (A4 at 350 dpi) whose drawn layer lies over 19
//   layers painted in half-transparent colour on every tile.
// - page_sparse: the same page with its 19 layers made as real pages are:
//   about 40 % of the tiles empty, 20 % one flat colour, 40 % painted.
// - thin: the 1920 x 1080 canvas with a 3-px pen on a spiral at 4 px a move,
//   so that only a move's own segment can ink its point.
// - page_painted: the page with its drawn layer painted like the 19 under it
//   and made current by a click on its row in the layer panel's list (the
//   list's own press and release, then the canvas refresh its update flags
//   ask for), after the bottom layer was current.
// - page_zoom50: the page at zoom 0.5, so that every frame draws from the
//   reduced levels and brings the drawn layer's stale levels up to date.
// - page_busy: the page while one busy loop per core of the run spins on
//   that core at normal priority for the whole drive.
// - page_zoom50_busy: the page at zoom 0.5 beside the same busy loops.
//
// A move's latency runs from posting its event to the end of the first paint
// event whose rectangle holds the move's point after the stroke has taken
// the move, while the painted view shows ink there. A move not shown before
// the release (2 s after the last move at the latest) is reported as never
// shown, not as a latency.
//
// Peer in the same run: a plain QWidget that fills a 64 x 64 rectangle of a
// 1920 x 1080 QImage with QPainter for each of the same posted events and
// repaints it, measured the same way (once, compared with every case).
//
// pen_latency_<p50|p95|max>/<vask|qwidget>/<threaded|direct>[/case]:
// milliseconds; paint_ms (the peer's) is the mean time per move of its fill.
// The aim: p95 under 8 ms and under twice the peer's (a ratio of x0.5 or
// more), and no move later than one display frame (16 ms).
#include "_manga/brush/brush_info.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "support/core_count.h"
#include "support/page_layers.h"
#include "support/percentile.h"
#include "canvas_window/widget_canvas.h"
#include "host/update_flags.h"
#include "panels/layer_list.h"

#include "support/qt_application.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <pthread.h>
#include <sched.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vask;

typedef std::chrono::steady_clock TClock;

const int kWidth = 1920;
const int kHeight = 1080;
const int kWorkers = 8;
const int kRect = 64;
const int kMoves = 5000;
const std::chrono::microseconds kPeriod(1000);
const std::chrono::microseconds kPoll(50);
// How long the loop waits for the last moves to show.
const std::chrono::seconds kSettle(2);

typedef std::vector<QPoint> TPath;

enum EPath { PATH_LISSAJOUS, PATH_SPIRAL };
enum EUnder { UNDER_NONE, UNDER_DENSE, UNDER_SPARSE };

// The drawn layer: empty and current from the start, or painted and made
// current by a click in the layer panel's list.
enum EDrawn { DRAWN_EMPTY, DRAWN_PAINTED_CLICKED };

struct TCase {
    const char* name;
    int32_t width;
    int32_t height;
    double penSize;
    EPath path;
    EUnder under;
    EDrawn drawn;
    double zoom;
    // One busy loop per core of the run while the moves are driven.
    bool busy;
};

const TCase kCases[] = {
    {"", kWidth, kHeight, 12.0, PATH_LISSAJOUS, UNDER_NONE, DRAWN_EMPTY, 1.0, false},
    {"page", 4961, 7323, 12.0, PATH_LISSAJOUS, UNDER_DENSE, DRAWN_EMPTY, 1.0, false},
    {"page_sparse", 4961, 7323, 12.0, PATH_LISSAJOUS, UNDER_SPARSE, DRAWN_EMPTY, 1.0, false},
    {"thin", kWidth, kHeight, 3.0, PATH_SPIRAL, UNDER_NONE, DRAWN_EMPTY, 1.0, false},
    {"page_painted", 4961, 7323, 12.0, PATH_LISSAJOUS, UNDER_DENSE, DRAWN_PAINTED_CLICKED, 1.0, false},
    {"page_zoom50", 4961, 7323, 12.0, PATH_LISSAJOUS, UNDER_DENSE, DRAWN_EMPTY, 0.5, false},
    {"page_busy", 4961, 7323, 12.0, PATH_LISSAJOUS, UNDER_DENSE, DRAWN_EMPTY, 1.0, true},
    {"page_zoom50_busy", 4961, 7323, 12.0, PATH_LISSAJOUS, UNDER_DENSE, DRAWN_EMPTY, 0.5, true},
};

// A Lissajous figure over the window, up to 2 pixels per move.
QPoint LissajousPos(int move)
{
    const double t = move * 0.001;
    const double x = kWidth / 2 + (kWidth / 2 - kRect) * std::sin(2 * kPi * 0.37 * t);
    const double y = kHeight / 2 + (kHeight / 2 - kRect) * std::sin(2 * kPi * 0.53 * t);
    return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// An inward spiral at 4 pixels a move whose turns lie 8 pixels apart: no
// earlier segment of a 3-px pen comes near the point of a move.
QPoint SpiralPos(int move)
{
    const double step = 4.0;
    const double gap = 8.0;
    const double r0 = kHeight / 2 - kRect;
    // Arc length s = (r0^2 - r^2) * pi / gap along r = r0 - gap * angle / (2 pi).
    const double s = step * move;
    const double r = std::sqrt(std::max(r0 * r0 - s * gap / kPi, 1.0));
    const double angle = 2 * kPi * (r0 - r) / gap;
    const double x = kWidth / 2 + r * std::cos(angle);
    const double y = kHeight / 2 + r * std::sin(angle);
    return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// The pen's points, one per move.
TPath MakePath(EPath kind)
{
    TPath path(kMoves);
    for (int move = 0; move < kMoves; ++move)
        path[static_cast<size_t>(move)] = kind == PATH_SPIRAL ? SpiralPos(move) : LissajousPos(move);
    return path;
}

// The cores the process may run on.
std::vector<int> RunCores()
{
    std::vector<int> cores;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cores.push_back(cpu);
    }
    return cores;
}

// One thread per core of the run, each bound to its core and spinning at
// normal priority until destroyed: the run's cores shared with other work.
class CBusyLoops {
public:
    CBusyLoops()
    {
        for (int core : RunCores())
            m_threads.emplace_back([this, core] { Spin(core); });
    }
    ~CBusyLoops()
    {
        m_stop.store(true);
        for (std::thread& thread : m_threads)
            thread.join();
    }
    CBusyLoops(const CBusyLoops&) = delete;
    CBusyLoops& operator=(const CBusyLoops&) = delete;

private:
    void Spin(int core)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
        volatile uint64_t work = 0;
        while (!m_stop.load(std::memory_order_relaxed))
            work = work + 1;
    }

    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

QRect MoveRect(const QPoint& centre)
{
    return QRect(centre.x() - kRect / 2, centre.y() - kRect / 2, kRect, kRect);
}

// The fill colour of a move: its number plus one, opaque.
uint32_t MoveMark(int move)
{
    return 0xFF000000u | static_cast<uint32_t>(move + 1);
}

struct TLatency {
    double p50 = 0.0;
    double p95 = 0.0;
    double max = 0.0;
    int shown = 0;
    // The peer's mean time per move to change its picture.
    double paint = 0.0;
    // Why the run measured nothing; empty when it did.
    std::string failure;
};

// Send times and latencies of the moves, on the GUI thread.
class CLatencyLog {
public:
    explicit CLatencyLog(const TPath& path) : m_path(path) {}

    const QPoint& MovePos(int move) const { return m_path[static_cast<size_t>(move)]; }

    void Sent(int move)
    {
        m_sent[static_cast<size_t>(move)] = TClock::now();
        m_sentCount = move + 1;
    }

    // At the end of a paint of the area: every open move whose point lies in
    // it and that the painted picture shows there is shown now.
    void Painted(const QRect& area, const std::function<bool(int, const QPoint&)>& isShown)
    {
        if (m_closed)
            return;
        const TClock::time_point now = TClock::now();
        for (int move = m_firstOpen; move < m_sentCount; ++move) {
            double& ms = m_ms[static_cast<size_t>(move)];
            const QPoint centre = MovePos(move);
            if (ms < 0.0 && area.contains(centre) && isShown(move, centre))
                ms = std::chrono::duration<double, std::milli>(now - m_sent[static_cast<size_t>(move)]).count();
        }
        while (m_firstOpen < m_sentCount && m_ms[static_cast<size_t>(m_firstOpen)] >= 0.0)
            ++m_firstOpen;
    }

    bool AllShown() const { return m_firstOpen == kMoves; }
    // Paints from now on (the release's) show no move: a move the stroke
    // never inked while the pen was down counts as never shown.
    void Close() { m_closed = true; }
    TClock::time_point GetSent(int move) const { return m_sent[static_cast<size_t>(move)]; }

    TLatency Summary() const
    {
        std::vector<double> shown;
        for (double ms : m_ms)
            if (ms >= 0.0)
                shown.push_back(ms);
        TLatency result;
        result.shown = static_cast<int>(shown.size());
        result.p50 = bench_support::Percentile(shown, 0.50);
        result.p95 = bench_support::Percentile(shown, 0.95);
        result.max = bench_support::Percentile(shown, 1.0);
        return result;
    }

    // The peer's mark (the number of the last move shown, plus one; the
    // white paper is none) has reached the move's own.
    static bool IsMarkShown(uint32_t pixel, int move)
    {
        const uint32_t mark = pixel & 0xFFFFFFu;
        return mark != 0xFFFFFFu && mark >= (MoveMark(move) & 0xFFFFFFu);
    }

private:
    TPath m_path;
    std::vector<TClock::time_point> m_sent = std::vector<TClock::time_point>(kMoves);
    std::vector<double> m_ms = std::vector<double>(kMoves, -1.0);
    int m_sentCount = 0;
    int m_firstOpen = 0;
    bool m_closed = false;
};

// The canvas window that hands its paints to the latency log: a move is
// shown once the stroke has taken it and the view shows ink at its point.
class CLatencyCanvas : public WidgetCanvas {
public:
    explicit CLatencyCanvas(CLatencyLog* log) : m_log(log) {}

    void paintEvent(QPaintEvent* event) override
    {
        WidgetCanvas::paintEvent(event);
        CImageView* image = canvas->GetView()->GetViewImage();
        CMangaToolInput* input = canvas->GetEdit()->GetToolInput();
        m_log->Painted(event->rect(), [image, input](int move, const QPoint& p) {
            const uint32_t v = image->GetPixel(p.x(), p.y()).m_v;
            const bool ink = (v & 0xFFu) < 128 && ((v >> 8) & 0xFFu) < 128 && ((v >> 16) & 0xFFu) < 128;
            return input->GetMoveCount() > move && ink;
        });
    }

private:
    CLatencyLog* m_log; // not owned
};

// The peer: fills the move's rectangle of its picture with QPainter and repaints it.
class CPeerWidget : public QWidget {
public:
    double GetMeanMs() const { return m_moves == 0 ? 0.0 : m_ms / m_moves; }

    explicit CPeerWidget(CLatencyLog* log) : m_log(log), m_image(kWidth, kHeight, QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_image.fill(Qt::white);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QRect rect = MoveRect(event->pos());
        const TClock::time_point start = TClock::now();
        {
            QPainter painter(&m_image);
            painter.fillRect(rect, QColor::fromRgb(MoveMark(m_moves++)));
        }
        m_ms += std::chrono::duration<double, std::milli>(TClock::now() - start).count();
        repaint(rect);
    }

    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.drawImage(event->rect(), m_image, event->rect());
        }
        m_log->Painted(event->rect(),
                       [this](int move, const QPoint& p) { return CLatencyLog::IsMarkShown(m_image.pixel(p), move); });
    }

private:
    CLatencyLog* m_log; // not owned
    QImage m_image;
    int m_moves = 0;
    double m_ms = 0.0;
};

void EnsureApplication()
{
    static char s_name[] = "pen_latency_bench";
    ::EnsureApplication(s_name);
}

void Post(QWidget* widget, const CLatencyLog& log, QEvent::Type type, int move)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, QPointF(log.MovePos(move)), button, buttons, Qt::NoModifier));
}

void Pump(const std::function<void()>& poll)
{
    QCoreApplication::processEvents();
    poll();
    std::this_thread::sleep_for(kPoll);
}

// Posts the press, the moves one period apart and, once every move showed
// or the settling time ran out, the release.
void Drive(QWidget* widget, CLatencyLog& log, const std::function<void()>& poll)
{
    Post(widget, log, QEvent::MouseButtonPress, 0);
    QCoreApplication::processEvents();
    const TClock::time_point start = TClock::now();
    for (int move = 0; move < kMoves; ++move) {
        while (TClock::now() < start + move * kPeriod)
            Pump(poll);
        log.Sent(move);
        Post(widget, log, QEvent::MouseMove, move);
    }
    const TClock::time_point end = TClock::now() + kSettle;
    while (!log.AllShown() && TClock::now() < end)
        Pump(poll);
    log.Close();
    Post(widget, log, QEvent::MouseButtonRelease, kMoves - 1);
    QCoreApplication::processEvents();
}

void ShowWidget(QWidget* widget)
{
    widget->resize(kWidth, kHeight);
    widget->show();
    QCoreApplication::processEvents();
}

// Puts the page's 19 layers under the drawn one; the drawn layer is the top
// one, painted like them when asked.
void BuildPage(CMangaDoc& doc, EUnder under, EDrawn drawn)
{
    if (under == UNDER_NONE)
        return;
    bench_support::BuildPage(doc, under == UNDER_DENSE ? bench_support::PAGE_DENSE : bench_support::PAGE_SPARSE,
                             drawn == DRAWN_PAINTED_CLICKED ? bench_support::TOP_PAINTED_BOTTOM_CURRENT
                                                            : bench_support::TOP_CLEAR_CURRENT);
}

// A left click on the top row (the top layer) of a 300 x 800 layer list, by
// the list's own press and release; then the canvas window refreshed as the
// main window refreshes it for the flags they return. True when the top
// layer is current afterwards.
bool ClickTopLayerRow(WidgetCanvas& widget)
{
    CMangaCanvas* canvas = widget.mangaCanvas();
    QScrollBar bar(Qt::Vertical);
    CLayerList list;
    list.SetScrollBar(&bar, 0);
    list.Layout(canvas->GetView(), 300, 800);
    const int32_t x = 150;
    const int32_t y = CLayerList::RowHeight() / 2;
    uint32_t flags = list.MouseMove(canvas->GetView(), x, y);
    TLayerListAction action;
    flags |= list.MouseDown(nullptr, canvas->GetEdit(), x, y, kButtonLeft, action);
    flags |= list.MouseUp(canvas->GetEdit(), x, y, action);
    widget.repaintDirty();
    if (flags & UpdateFlags::CHILD)
        widget.onUpdate();
    if (flags & UpdateFlags::CHILD_R)
        widget.updateLayout();
    QCoreApplication::processEvents();
    const CMangaDoc* doc = canvas->GetDoc();
    return doc->GetCurrentIndex() == doc->GetLayerCount() - 1;
}

// The page of the case in a shown canvas window, the drawn layer current,
// then the moves driven and their latencies.
TLatency DriveCanvas(const TCase& c, CLatencyLog& log)
{
    CLatencyCanvas widget(&log);
    CMangaCanvas* canvas = widget.mangaCanvas();
    canvas->ResetDocument(c.width, c.height, 4, 600);
    BuildPage(*canvas->GetDoc(), c.under, c.drawn);
    widget.placed = true;
    // The view is the window less its scroll bars.
    widget.resize(kWidth + 20, kHeight + 20);
    widget.show();
    QCoreApplication::processEvents();
    canvas->GetView()->GetViewTransform()->SetZoom(c.zoom);
    canvas->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
    widget.onUpdate();
    TLatency latency;
    if (c.drawn == DRAWN_PAINTED_CLICKED && !ClickTopLayerRow(widget)) {
        latency.failure = "the click on the top row did not make the top layer current";
        return latency;
    }
    std::unique_ptr<CBusyLoops> busy(c.busy ? new CBusyLoops : nullptr);
    Drive(&widget, log, [] {});
    while (widget.canvasThread->IsBusy())
        Pump([] {});
    return log.Summary();
}

TLatency MeasureOurs(const TCase& c, bool threaded)
{
    GetMangaEngine()->GetSettings()->m_eventThread = threaded ? 1 : 0;
    static CBrushInfo brush;
    brush.SetTypePen();
    brush.SetSize(c.penSize, true);
    GetMangaEngine()->SelectBrush(&brush);
    CLatencyLog log(MakePath(c.path));
    const TLatency latency = DriveCanvas(c, log);
    GetMangaEngine()->GetSettings()->m_eventThread = 0;
    return latency;
}

TLatency MeasurePeer()
{
    CLatencyLog log(MakePath(PATH_LISSAJOUS));
    CPeerWidget widget(&log);
    ShowWidget(&widget);
    Drive(&widget, log, [] {});
    TLatency latency = log.Summary();
    latency.paint = widget.GetMeanMs();
    return latency;
}

// Each configuration runs once; its three figures are read from here.
const TLatency& Measured(const std::string& impl, const TCase& c, bool threaded)
{
    static std::map<std::string, TLatency> s_results;
    const std::string key = impl == "vask" ? impl + (threaded ? "/threaded/" : "/direct/") + c.name : impl;
    auto it = s_results.find(key);
    if (it != s_results.end())
        return it->second;
    EnsureApplication();
    SetThreadCount(kWorkers);
    return s_results[key] = impl == "vask" ? MeasureOurs(c, threaded) : MeasurePeer();
}

void Report(benchmark::State& state, const std::string& impl, const TCase& c, bool threaded,
            double TLatency::*figure)
{
    const TLatency& latency = Measured(impl, c, threaded);
    if (!latency.failure.empty()) {
        state.SkipWithError(latency.failure.c_str());
        return;
    }
    if (latency.shown != kMoves) {
        state.SkipWithError((std::to_string(kMoves - latency.shown) + " moves never shown before the release").c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(latency.*figure / 1000.0);
    state.counters["cores"] = bench_support::UsableCoreCount();
    if (impl != "vask")
        state.counters["paint_ms"] = latency.paint;
}

const bool s_registered = [] {
    std::printf("pen_latency_bench: %d cores, %d worker threads, CPU %s\n", bench_support::UsableCoreCount(), kWorkers,
                bench_support::CpuModelName().c_str());
    const std::pair<const char*, double TLatency::*> figures[] = {
        {"pen_latency_p50", &TLatency::p50}, {"pen_latency_p95", &TLatency::p95}, {"pen_latency_max", &TLatency::max}};
    for (const TCase& c : kCases) {
        const std::string suffix = *c.name != 0 ? std::string("/") + c.name : std::string();
        for (const auto& figure : figures) {
            for (bool threaded : {true, false}) {
                for (const char* impl : {"vask", "qwidget"}) {
                    const std::string name =
                        std::string(figure.first) + "/" + impl + (threaded ? "/threaded" : "/direct") + suffix;
                    double TLatency::*member = figure.second;
                    benchmark::RegisterBenchmark(
                        name.c_str(), [=](benchmark::State& state) { Report(state, impl, c, threaded, member); })
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1);
                }
            }
        }
    }
    return true;
}();

} // namespace
