// Frames of the canvas view: a 3840 x 2160 view over the comic page (4961 x
// 7323, 20 32-bit layers, every tile of the 19 under the top one painted in
// half-transparent colour, the clear top layer current), on 1 and 8 worker
// threads (the context line "cores" gives the cores the run may use):
//   cold       every cached tile dropped, then a whole update (UpdateAll);
//   unchanged  a whole update with every tile current and nothing changed
//              (Update; the frame is reused);
//   recompose  the same, with the frame key forced (SetDoc of the same
//              document), so the frame is composed again from the cached
//              tiles;
//   pan        a scroll of 100 view pixels, then Update;
//   pan_far    a scroll of 100 view pixels down or up the page, then Update:
//              sweeps of 25 frames from the centre, down (to row 7241) and
//              up (to row 81) in turn, each started (untimed) from a cold
//              frame at the centre, so that every frame shows rows the view
//              has not shown, and the idle time before the sweep: the view
//              composes the page's tiles ahead (ComposeAhead until it is
//              done), as the peers' flattened picture is made before timing;
//              the last frame checked equal to a cold frame of a new view at
//              the same place;
//   pan_uncomposed  the same sweeps without the idle time: every frame
//              composes the tiles it uncovers from the layers;
//   rotate     30 degrees at zoom 0.75, bilinear, with every tile current
//              (the angle set once, so the timed frames change nothing);
//   turn       the same view with the angle 30 and 31 degrees in turn, a
//              new angle every frame;
//   edit       a 60 x 50 rectangle of the top layer repainted (its caches
//              refreshed, the view's rectangle invalidated), then Update;
//   zoom    60 wheel steps, five in from 0.3325 to 2 and five back out, six
//           times (one iteration is the whole sequence); the tiles of every
//           level the sequence shows are rendered before timing, as the
//           peer's composited picture is.
// The view shows the document alone (no grid, no rulers), as the peers draw it.
// Peers in the same run, on one thread, drawing into a 3840 x 2160 QImage
// allocated and drawn once before timing, so every case and thread count
// measures them alike:
//   qpainter    QPainter with smooth pixmap transforms drawing the composited
//               document (a QImage) with the same zoom, pan and rotation
//               (angles in turn for turn); for edit the rectangle repainted
//               in its picture, then only that rectangle of the frame drawn;
//   qscroll     (pan, pan_far, pan_uncomposed) the frame's pixels moved by
//               the scroll, then only the uncovered 100-pixel strip drawn (the
//               far pans' last frame checked equal to a whole frame drawn at
//               the same place);
//   qcomposite  (cold) the 20 layer pictures composited by QPainter with
//               their opacities into the frame (the page's layers are all
//               normal).
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/rect.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/layer/manga_layer.h"
#include "bench/support/page_layers.h"
#include "tests/support/layer_stack.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kDocW = bench_support::kPageWidth;
const int32_t kDocH = bench_support::kPageHeight;
const int32_t kViewW = 3840;
const int32_t kViewH = 2160;
const int32_t kPanStep = 100;
const double kRotateDegrees = 30.0;
const double kTurnDegrees = 31.0;
const int32_t kEditW = 60;
const int32_t kEditH = 50;
const double kRotateZoom = 0.75;
const int kThreadCounts[] = {1, 8};
const double kZoomStart = 0.3325;
const int32_t kZoomFrames = 60;
const int32_t kZoomRun = 5;
const int32_t kPanFarRun = 25;
// Tiles a call of the far pan's idle composing renders.
const int32_t kAheadTiles = 64;

enum TCase {
    CASE_COLD,
    CASE_UNCHANGED,
    CASE_RECOMPOSE,
    CASE_PAN,
    CASE_ROTATE,
    CASE_TURN,
    CASE_ZOOM,
    CASE_EDIT,
    CASE_PAN_FAR,
    CASE_PAN_UNCOMPOSED
};

enum TPeer { PEER_QPAINTER, PEER_QSCROLL, PEER_QCOMPOSITE };

// Wheel direction of frame i of the zoom sequence: kZoomRun steps in, then
// kZoomRun steps out.
bool IsZoomInFrame(int32_t i)
{
    return (i / kZoomRun) % 2 == 0;
}

// Frame i of the far pan starts a sweep from the centre.
bool IsPanFarStart(int64_t i)
{
    return i % kPanFarRun == 0;
}

// The vertical scroll of frame i of the far pan (view pixels; negative
// moves the page up, showing rows further down): kPanFarRun frames down,
// then as many up, each sweep from the centre.
int32_t PanFarStep(int64_t i)
{
    return (i / kPanFarRun) % 2 == 0 ? -kPanStep : kPanStep;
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
    BuildSizedDoc(doc, kDocW, kDocH, {{1, -1, 4}});
    bench_support::BuildPage(doc, bench_support::PAGE_DENSE);
    doc.SetCheckerBG(false);
    doc.GetSettings()->m_grid.SetGridVisible(false);
    doc.GetSettings()->m_showRuler = 0;
    CImage32 flat(kDocW, kDocH);
    TRenderParam param;
    param.SetBackground(doc);
    doc.GetCompositor()->RenderImage32(flat, &param, nullptr);
    s_doc->composite = QImage(kDocW, kDocH, QImage::Format_ARGB32_Premultiplied);
    for (int32_t y = 0; y < kDocH; ++y)
        std::memcpy(s_doc->composite.scanLine(y), flat.PixelPtrUncheckedConst(0, y), size_t(kDocW) * 4);
    return *s_doc;
}

// The layer pictures of the page, bottom to top, made on first use (only
// the qcomposite peer needs them).
const std::vector<QImage>& GetLayerPictures()
{
    static std::vector<QImage>* s_layers = nullptr;
    if (s_layers != nullptr)
        return *s_layers;
    CMangaDoc& doc = GetDoc().doc;
    s_layers = new std::vector<QImage>;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        QImage picture(kDocW, kDocH, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        TileImageToQImage(doc.GetLayer(i)->m_image32, picture, 72.0);
        s_layers->push_back(std::move(picture));
    }
    return *s_layers;
}

bool IsFarPan(TCase c)
{
    return c == CASE_PAN_FAR || c == CASE_PAN_UNCOMPOSED;
}

bool IsTurned(TCase c)
{
    return c == CASE_ROTATE || c == CASE_TURN;
}

void Place(CViewTransform& t, TCase c)
{
    t.SetZoom(IsTurned(c) ? kRotateZoom : c == CASE_ZOOM ? kZoomStart : 1.0);
    t.SetAngle(IsTurned(c) ? kRotateDegrees * kPi / 180.0 : 0.0);
    t.SetPan(0, 0);
}

// The document rectangle the edit case repaints: at the document's centre,
// which the view shows at its own centre.
TRect EditRect()
{
    return TRect(kDocW / 2, kDocH / 2, kEditW, kEditH);
}

// The edit colour of frame i: two colours in turn, so every frame changes
// the pixels.
uint32_t EditColour(int64_t i)
{
    return i % 2 == 0 ? 0xFF20C040u : 0xFFC02040u;
}

void RepaintTopLayer(CMangaDoc& doc, CMangaView& view, int64_t i)
{
    const TRect rect = EditRect();
    CMangaLayer& layer = *doc.GetLayer(doc.GetLayerCount() - 1);
    layer.m_image32.FillRect(rect.x, rect.y, rect.w, rect.h, TPixel32{EditColour(i)});
    layer.UpdateCacheRect(rect);
    view.InvalidateRect(rect);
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

// The view's display equals a frame composed from nothing by a new view
// at the same place.
bool MatchesColdFrame(CMangaView& view)
{
    const CViewTransform& placed = *view.GetViewTransform();
    CMangaView cold(view.GetDoc());
    cold.Resize(kViewW, kViewH);
    cold.GetViewTransform()->SetZoom(placed.GetZoom());
    cold.GetViewTransform()->SetAngle(placed.GetAngle());
    cold.GetViewTransform()->SetPan(placed.GetPanX(), placed.GetPanY());
    cold.UpdateAll();
    return view.GetDisplayImage()->Equals(*cold.GetDisplayImage());
}

// Untimed: the view back at the centre, every cached tile dropped; with
// ahead, the page's tiles then composed ahead as on idle time.
void RestartAtCentre(benchmark::State& state, CMangaView& view, bool ahead)
{
    state.PauseTiming();
    view.GetViewTransform()->SetPan(0, 0);
    view.UpdateAll();
    {
        std::lock_guard<std::mutex> lock(view.GetViewMutex());
        view.GetDirtyList().Clear();
    }
    while (ahead && view.ComposeAhead(kAheadTiles)) {
    }
    state.ResumeTiming();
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
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        if (c == CASE_COLD) {
            view.UpdateAll();
        } else if (c == CASE_ZOOM) {
            RunZoomSequence(view);
        } else if (c == CASE_PAN) {
            view.GetViewTransform()->ScrollBy(step, 0);
            step = -step;
            view.Update();
        } else if (IsFarPan(c)) {
            if (IsPanFarStart(frame - 1))
                RestartAtCentre(state, view, c == CASE_PAN_FAR);
            view.GetViewTransform()->ScrollBy(0, PanFarStep(frame - 1));
            view.Update();
        } else {
            if (c == CASE_RECOMPOSE)
                view.SetDoc(&doc);
            else if (c == CASE_TURN)
                view.GetViewTransform()->SetAngle((frame % 2 == 0 ? kRotateDegrees : kTurnDegrees) * kPi / 180.0);
            else if (c == CASE_EDIT)
                RepaintTopLayer(doc, view, frame);
            view.Update();
        }
        std::lock_guard<std::mutex> lock(view.GetViewMutex());
        view.GetDirtyList().Clear();
    }
    if (c == CASE_PAN_FAR)
        state.counters["kept_MiB"] = view.GetTileCache()->GetUsedMemoryMB();
    if (IsFarPan(c) && !MatchesColdFrame(view))
        state.SkipWithError("the panned frame differs from a cold frame");
    SetThreadCount(0);
}

// The peer's painter on target, clipped to clip (view pixels), its
// transform placing the document at (zoom, degrees) shifted by pan view
// pixels, the clip filled with the grey background.
void BeginQtFrame(QPainter& painter, const QRect& clip, double zoom, double degrees, const QPointF& pan)
{
    painter.setClipRect(clip);
    painter.fillRect(clip, QColor(0x70, 0x70, 0x70));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(kViewW / 2.0 + pan.x(), kViewH / 2.0 + pan.y());
    painter.rotate(-degrees);
    painter.scale(zoom, zoom);
    painter.translate(-kDocW / 2.0, -kDocH / 2.0);
}

// One peer frame, or the part of it under clip: grey background, then the
// composite at (zoom, degrees), shifted by pan view pixels.
void DrawQt(QImage& target, const QImage& source, double zoom, double degrees, const QPointF& pan,
            const QRect& clip = QRect(0, 0, kViewW, kViewH))
{
    QPainter painter(&target);
    BeginQtFrame(painter, clip, zoom, degrees, pan);
    painter.drawImage(0, 0, source);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
}

// One frame composed from the layer pictures as the document blends them:
// white paper, then each layer over it at its opacity.
void DrawQtLayers(QImage& target, const std::vector<QImage>& layers)
{
    const CMangaDoc& doc = GetDoc().doc;
    QPainter painter(&target);
    BeginQtFrame(painter, QRect(0, 0, kViewW, kViewH), 1.0, 0.0, QPointF());
    painter.fillRect(QRect(0, 0, kDocW, kDocH), Qt::white);
    for (size_t i = 0; i < layers.size(); ++i) {
        painter.setOpacity(doc.GetLayer(static_cast<int32_t>(i))->GetAlpha() / 255.0);
        painter.drawImage(0, 0, layers[i]);
    }
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
}

// The frame's rows moved by dx pixels (the scroll of a pan to pan), then the
// uncovered strip drawn.
void ScrollQt(QImage& target, const QImage& source, const QPointF& pan, int32_t dx)
{
    const int32_t shift = dx < 0 ? -dx : dx;
    const size_t kept = size_t(kViewW - shift) * 4;
    for (int32_t y = 0; y < kViewH; ++y) {
        uchar* row = target.scanLine(y);
        if (dx > 0)
            std::memmove(row + size_t(shift) * 4, row, kept);
        else
            std::memmove(row, row + size_t(shift) * 4, kept);
    }
    const QRect strip = dx > 0 ? QRect(0, 0, shift, kViewH) : QRect(kViewW - shift, 0, shift, kViewH);
    DrawQt(target, source, 1.0, 0.0, pan, strip);
}

// The frame's rows moved by dy pixels (the scroll of a far pan), then the
// uncovered strip drawn.
void ScrollQtRows(QImage& target, const QImage& source, const QPointF& pan, int32_t dy)
{
    const int32_t shift = dy < 0 ? -dy : dy;
    const size_t row = size_t(target.bytesPerLine());
    const size_t kept = size_t(kViewH - shift) * row;
    uchar* bits = target.bits();
    if (dy > 0)
        std::memmove(bits + size_t(shift) * row, bits, kept);
    else
        std::memmove(bits, bits + size_t(shift) * row, kept);
    const QRect strip = dy > 0 ? QRect(0, 0, kViewW, shift) : QRect(0, kViewH - shift, kViewW, shift);
    DrawQt(target, source, 1.0, 0.0, pan, strip);
}

// The view rectangle showing the document rectangle at zoom 1.
QRect ViewRectOf(const TRect& rect)
{
    return QRect(rect.x - kDocW / 2 + kViewW / 2, rect.y - kDocH / 2 + kViewH / 2, rect.w, rect.h);
}

void EditQt(QImage& target, QImage& picture, int64_t i)
{
    const TRect rect = EditRect();
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(rect.x, rect.y, rect.w, rect.h), QColor::fromRgba(EditColour(i)));
    }
    DrawQt(target, picture, 1.0, 0.0, QPointF(), ViewRectOf(rect));
}

// The frame equals one drawn whole at pan.
bool MatchesWholeFrame(const QImage& target, const QImage& source, const QPointF& pan)
{
    QImage whole(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    DrawQt(whole, source, 1.0, 0.0, pan);
    return whole == target;
}

void RunQt(benchmark::State& state, TCase c, TPeer peer)
{
    const QImage& source = GetDoc().composite;
    const std::vector<QImage> noLayers;
    const std::vector<QImage>& layers = peer == PEER_QCOMPOSITE ? GetLayerPictures() : noLayers;
    QImage target(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    const double zoom = IsTurned(c) ? kRotateZoom : 1.0;
    const double degrees = IsTurned(c) ? kRotateDegrees : 0.0;
    DrawQt(target, source, zoom, degrees, QPointF());
    QImage picture = c == CASE_EDIT ? source.copy() : QImage();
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
    QPointF pan;
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        if (c == CASE_ZOOM) {
            for (double z : zooms)
                DrawQt(target, source, z, 0.0, QPointF());
            continue;
        }
        if (peer == PEER_QCOMPOSITE) {
            DrawQtLayers(target, layers);
            continue;
        }
        if (c == CASE_EDIT) {
            EditQt(target, picture, frame);
            continue;
        }
        if (IsFarPan(c)) {
            if (IsPanFarStart(frame - 1)) {
                state.PauseTiming();
                pan = QPointF();
                DrawQt(target, source, 1.0, 0.0, pan);
                state.ResumeTiming();
            }
            const int32_t dy = PanFarStep(frame - 1);
            pan.ry() += dy;
            if (peer == PEER_QSCROLL)
                ScrollQtRows(target, source, pan, dy);
            else
                DrawQt(target, source, 1.0, 0.0, pan);
            continue;
        }
        if (c == CASE_PAN)
            pan.rx() = pan.x() == 0.0 ? kPanStep : 0.0;
        if (peer == PEER_QSCROLL) {
            ScrollQt(target, source, pan, pan.x() == 0.0 ? -kPanStep : kPanStep);
            continue;
        }
        const double angle = c == CASE_TURN && frame % 2 != 0 ? kTurnDegrees : degrees;
        DrawQt(target, source, zoom, angle, pan);
    }
    if (IsFarPan(c) && !MatchesWholeFrame(target, source, pan))
        state.SkipWithError("the scrolled frame differs from a whole frame");
}

const char* PeerName(TPeer peer)
{
    return peer == PEER_QSCROLL ? "/qscroll" : peer == PEER_QCOMPOSITE ? "/qcomposite" : "/qpainter";
}

void Register(const char* name, TCase c, std::vector<TPeer> peers = {PEER_QPAINTER})
{
    for (int threads : kThreadCounts) {
        const std::string suffix = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark((std::string(name) + "/vask" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunVask(state, c, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (TPeer peer : peers)
            benchmark::RegisterBenchmark((std::string(name) + PeerName(peer) + suffix).c_str(),
                                         [=](benchmark::State& state) { RunQt(state, c, peer); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
}

const bool s_registered = [] {
    Register("view_cold", CASE_COLD, {PEER_QPAINTER, PEER_QCOMPOSITE});
    Register("view_unchanged", CASE_UNCHANGED);
    Register("view_recompose", CASE_RECOMPOSE);
    Register("view_pan", CASE_PAN, {PEER_QPAINTER, PEER_QSCROLL});
    Register("view_rotate", CASE_ROTATE);
    Register("view_turn", CASE_TURN);
    Register("view_zoom", CASE_ZOOM);
    Register("view_edit", CASE_EDIT);
    Register("view_pan_far", CASE_PAN_FAR, {PEER_QPAINTER, PEER_QSCROLL});
    Register("view_pan_uncomposed", CASE_PAN_UNCOMPOSED, {PEER_QSCROLL});
    return true;
}();

} // namespace
