// Pen-to-screen latency of a canvas window: 5 s of mouse moves at 1 kHz with
// the left button held, posted to a 1920 x 1080 offscreen canvas test window,
// pass its contact layer and canvas event thread to the canvas controller,
// with threaded drawing on (the event thread's worker drives the controller)
// and off (the GUI thread does).
//
// The brush tools are not built yet. As the stand-in for painting, a fill of
// a 64 x 64 layer rectangle per move the controller has taken, followed by
// the layer and view updates there (what a stroke's dabs go through), runs
// on a thread of its own behind the event thread when threaded, else on the
// GUI thread right after the move. The window repaints from the view's dirty
// list after each event and at each poll of the GUI loop (the brush timer's
// work), every 50 us.
//
// A move's latency runs from posting its event to the end of the first paint
// event whose rectangle holds the move's centre while the painted image shows
// that move's fill (or a later one) there: each fill's colour is its move
// number.
//
// Peer in the same run: a plain QWidget that fills the same rectangle of a
// 1920 x 1080 QImage with QPainter for each of the same posted events and
// repaints it, measured the same way (once, compared with both modes).
//
// pen_latency_<p50|p95|max>/<vask|qwidget>/<threaded|direct>: milliseconds;
// paint_ms is the mean time per move to change the picture (our stand-in,
// the peer's fill); updated_<p50|p95>_ms (ours): from posting a move to the
// end of the stand-in's update for it, the part before the repaint. The
// aim: p95 under 8 ms and under twice the peer's (a ratio of x0.5 or more).
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_update.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "support/percentile.h"
#include "tests/support/canvas_test_widget.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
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
const int kRect = 64;
const int kMoves = 5000;
const std::chrono::microseconds kPeriod(1000);
const std::chrono::microseconds kPoll(50);
// How long the loop waits for the last moves to show.
const std::chrono::seconds kSettle(2);

// The pen's path: a Lissajous figure over the window, up to 2 pixels per move.
QPoint MovePos(int move)
{
    const double t = move * 0.001;
    const double x = kWidth / 2 + (kWidth / 2 - kRect) * std::sin(2 * kPi * 0.37 * t);
    const double y = kHeight / 2 + (kHeight / 2 - kRect) * std::sin(2 * kPi * 0.53 * t);
    return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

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
    // Mean time per move to change the picture (our stand-in, the peer's fill).
    double paint = 0.0;
    // Ours: p50 and p95 of the time from posting a move to the end of the
    // stand-in's update for it (the rest of the latency is the repaint).
    double updated50 = 0.0;
    double updated95 = 0.0;
};

// Send times and latencies of the moves, on the GUI thread.
class CLatencyLog {
public:
    void Sent(int move)
    {
        m_sent[static_cast<size_t>(move)] = TClock::now();
        m_sentCount = move + 1;
    }

    // At the end of a paint of the area: every open move whose centre lies
    // in it and whose mark there (the number of the last move shown, plus
    // one; the white paper is none) has reached its own is shown now.
    void Painted(const QRect& area, const std::function<uint32_t(const QPoint&)>& markAt)
    {
        const TClock::time_point now = TClock::now();
        for (int move = m_firstOpen; move < m_sentCount; ++move) {
            double& ms = m_ms[static_cast<size_t>(move)];
            const QPoint centre = MovePos(move);
            if (ms < 0.0 && area.contains(centre) && IsShown(markAt(centre), move))
                ms = std::chrono::duration<double, std::milli>(now - m_sent[static_cast<size_t>(move)]).count();
        }
        while (m_firstOpen < m_sentCount && m_ms[static_cast<size_t>(m_firstOpen)] >= 0.0)
            ++m_firstOpen;
    }

    bool AllShown() const { return m_firstOpen == kMoves; }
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

private:
    static bool IsShown(uint32_t pixel, int move)
    {
        const uint32_t mark = pixel & 0xFFFFFFu;
        return mark != 0xFFFFFFu && mark >= (MoveMark(move) & 0xFFFFFFu);
    }

    std::vector<TClock::time_point> m_sent = std::vector<TClock::time_point>(kMoves);
    std::vector<double> m_ms = std::vector<double>(kMoves, -1.0);
    int m_sentCount = 0;
    int m_firstOpen = 0;
};

// The stand-in for painting until the brush tools exist: fills the layer
// rectangle of every move the controller has taken with the move's mark,
// then brings the layer's caches, the document's working copy and the view
// up to date there, as a stroke does after its dabs. The marks of a finished
// edit (modified, layer changed, document bounds) wait for the stroke's end.
class CStrokeStandIn {
public:
    explicit CStrokeStandIn(CMangaCanvas* canvas)
        : m_doc(canvas->GetDoc()), m_view(canvas->GetView()), m_layer(m_doc->GetLayer(0))
    {
    }

    void PaintUpTo(int taken)
    {
        for (int move = m_painted.load(); move < std::min(taken, kMoves); ++move) {
            const TClock::time_point start = TClock::now();
            const QRect rect = MoveRect(MovePos(move));
            m_layer->m_image32.FillRect(rect.x(), rect.y(), kRect, kRect, TPixel32{MoveMark(move)});
            m_layer->UpdateCacheRect(rect.x(), rect.y(), kRect, kRect);
            m_doc->SyncWorkingCopies(rect.x(), rect.y(), kRect, kRect);
            m_view->InvalidateRect(rect.x(), rect.y(), kRect, kRect);
            m_view->UpdateRect(rect.x(), rect.y(), kRect, kRect, TViewUpdate());
            const TClock::time_point end = TClock::now();
            m_ms += std::chrono::duration<double, std::milli>(end - start).count();
            m_done[static_cast<size_t>(move)] = end;
            m_painted.store(move + 1);
        }
    }

    bool IsDone() const { return m_painted.load() == kMoves; }
    // Read once the painting has stopped.
    double GetMeanMs() const { return m_painted.load() == 0 ? 0.0 : m_ms / m_painted.load(); }
    // The p50 and p95 of the times from posting to the end of the update.
    void GetUpdatedMs(const CLatencyLog& log, double& p50, double& p95) const
    {
        std::vector<double> ms;
        for (int move = 0; move < m_painted.load(); ++move)
            ms.push_back(std::chrono::duration<double, std::milli>(m_done[static_cast<size_t>(move)] - log.GetSent(move)).count());
        p50 = bench_support::Percentile(ms, 0.50);
        p95 = bench_support::Percentile(ms, 0.95);
    }

private:
    CMangaDoc* m_doc;
    CMangaView* m_view;
    CMangaLayer* m_layer;
    std::atomic<int> m_painted{0};
    double m_ms = 0.0;
    std::vector<TClock::time_point> m_done = std::vector<TClock::time_point>(kMoves);
};

// The canvas test window that hands its paints within a repaint from the
// dirty list (the view mutex held) to the latency log, and runs a callback
// after each mouse move it handed on.
class CLatencyCanvasWidget : public CanvasTestWidget {
public:
    CLatencyCanvasWidget(CMangaCanvas* canvas, VornelCanvasThread* thread, CLatencyLog* log)
        : CanvasTestWidget(canvas, thread), m_view(canvas->GetView()), m_log(log)
    {
    }

    void SetAfterMove(std::function<void()> afterMove) { m_afterMove = std::move(afterMove); }

    void Poll()
    {
        m_repainting = true;
        Tick();
        m_repainting = false;
    }

protected:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return CanvasTestWidget::event(event);
        m_repainting = true;
        const bool handled = CanvasTestWidget::event(event);
        m_repainting = false;
        if (type == QEvent::MouseMove && m_afterMove)
            m_afterMove();
        return handled;
    }

    void paintEvent(QPaintEvent* event) override
    {
        CanvasTestWidget::paintEvent(event);
        if (!m_repainting)
            return;
        const CImageView* image = m_view->GetViewImage();
        m_log->Painted(event->rect(), [image](const QPoint& p) { return image->GetPixel(p.x(), p.y()).m_v; });
    }

private:
    CMangaView* m_view; // not owned
    CLatencyLog* m_log; // not owned
    std::function<void()> m_afterMove;
    bool m_repainting = false;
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
        m_log->Painted(event->rect(), [this](const QPoint& p) { return m_image.pixel(p); });
    }

private:
    CLatencyLog* m_log; // not owned
    QImage m_image;
    int m_moves = 0;
    double m_ms = 0.0;
};

void EnsureApplication()
{
    static int s_argc = 1;
    static char s_name[] = "pen_latency_bench";
    static char* s_argv[] = {s_name, nullptr};
    if (QApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(s_argc, s_argv);
}

void Post(QWidget* widget, QEvent::Type type, int move)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, QPointF(MovePos(move)), button, buttons, Qt::NoModifier));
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
    Post(widget, QEvent::MouseButtonPress, 0);
    QCoreApplication::processEvents();
    const TClock::time_point start = TClock::now();
    for (int move = 0; move < kMoves; ++move) {
        while (TClock::now() < start + move * kPeriod)
            Pump(poll);
        log.Sent(move);
        Post(widget, QEvent::MouseMove, move);
    }
    const TClock::time_point end = TClock::now() + kSettle;
    while (!log.AllShown() && TClock::now() < end)
        Pump(poll);
    Post(widget, QEvent::MouseButtonRelease, kMoves - 1);
    QCoreApplication::processEvents();
}

void ShowWidget(QWidget* widget)
{
    widget->resize(kWidth, kHeight);
    widget->show();
    QCoreApplication::processEvents();
}

TLatency MeasureOurs(bool threaded)
{
    auto engine = std::make_unique<CMangaEngine>();
    GetMangaEngine()->GetSettings()->m_eventThread = threaded ? 1 : 0;
    CMangaCanvas canvas(engine.get());
    canvas.ResetDocument(kWidth, kHeight, 600);
    // A brush stroke runs: queued moves are all fed to the controller.
    canvas.GetEdit()->GetTools()->SetStroking(true);
    VornelCanvasThread thread;
    CLatencyLog log;
    CStrokeStandIn standIn(&canvas);
    CLatencyCanvasWidget widget(&canvas, &thread, &log);
    ShowWidget(&widget);

    std::atomic<bool> stop{false};
    std::thread painter;
    if (threaded) {
        // The press is the event thread's first queued event, the moves follow.
        painter = std::thread([&] {
            while (!stop.load() && !standIn.IsDone()) {
                standIn.PaintUpTo(thread.GetReadIndex() - 1);
                std::this_thread::sleep_for(kPoll);
            }
        });
    } else {
        widget.SetAfterMove([&] { standIn.PaintUpTo(canvas.GetEdit()->GetToolInput()->GetMoveCount()); });
    }
    Drive(&widget, log, [&] { widget.Poll(); });
    stop.store(true);
    if (painter.joinable())
        painter.join();
    canvas.GetEdit()->GetTools()->SetStroking(false);
    while (thread.IsBusy())
        Pump([&] { widget.Poll(); });
    GetMangaEngine()->GetSettings()->m_eventThread = 0;
    TLatency latency = log.Summary();
    latency.paint = standIn.GetMeanMs();
    standIn.GetUpdatedMs(log, latency.updated50, latency.updated95);
    return latency;
}

TLatency MeasurePeer()
{
    CLatencyLog log;
    CPeerWidget widget(&log);
    ShowWidget(&widget);
    Drive(&widget, log, [] {});
    TLatency latency = log.Summary();
    latency.paint = widget.GetMeanMs();
    return latency;
}

// Each configuration runs once; its three figures are read from here.
const TLatency& Measured(const std::string& impl, bool threaded)
{
    static std::map<std::string, TLatency> s_results;
    const std::string key = impl == "vask" ? impl + (threaded ? "/threaded" : "/direct") : impl;
    auto it = s_results.find(key);
    if (it != s_results.end())
        return it->second;
    EnsureApplication();
    return s_results[key] = impl == "vask" ? MeasureOurs(threaded) : MeasurePeer();
}

void Report(benchmark::State& state, const std::string& impl, bool threaded, double TLatency::*figure)
{
    const TLatency& latency = Measured(impl, threaded);
    if (latency.shown != kMoves) {
        state.SkipWithError((std::to_string(kMoves - latency.shown) + " moves never shown").c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(latency.*figure / 1000.0);
    state.counters["paint_ms"] = latency.paint;
    if (impl == "vask") {
        state.counters["updated_p50_ms"] = latency.updated50;
        state.counters["updated_p95_ms"] = latency.updated95;
    }
}

const bool s_registered = [] {
    const std::pair<const char*, double TLatency::*> figures[] = {
        {"pen_latency_p50", &TLatency::p50}, {"pen_latency_p95", &TLatency::p95}, {"pen_latency_max", &TLatency::max}};
    for (const auto& figure : figures) {
        for (bool threaded : {true, false}) {
            for (const char* impl : {"vask", "qwidget"}) {
                const std::string name = std::string(figure.first) + "/" + impl + (threaded ? "/threaded" : "/direct");
                double TLatency::*member = figure.second;
                benchmark::RegisterBenchmark(name.c_str(),
                                             [=](benchmark::State& state) { Report(state, impl, threaded, member); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
        }
    }
    return true;
}();

} // namespace
