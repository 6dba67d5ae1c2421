// Samplers and the polygon-mapped transform.
//
// sample_*: one bilinear or bicubic sample of a 2048 x 2048 32-bit image,
// flat and tiled, at irregular fractional positions (time per sample).
// polygon_*: a 2048 x 2048 tiled layer drawn bilinearly into a 2048 x 2048
// tiled destination through a rotated and a perspective quad, beside pixman's
// bilinear composite and QPainter with the same transform and smooth pixmap
// transform. All run single-threaded and blend source-over.
//
// commit_*: CommitTransform of a painted 6000 x 4000 32-bit layer, bilinear,
// on 1 and 8 worker threads (the session begun and the commit undone
// untimed): turned 30 degrees, scaled by 0.37 and by 1.7, a perspective
// corner quad, and a 5 x 5 mesh with its inner points moved. Peer: pixman's
// bilinear SRC composite of the same picture through the same affine or
// projective map into a destination of the result's bounding box; the mesh
// is set against pixman's perspective case.
#include "_manga/canvas/manga_view.h"
#include "_manga/core/parallel.h"
#include "_manga/core/profiling.h"
#include "_manga/edit/transform_commit.h"
#include "_manga/resample/sampler.h"
#include "_manga/resample/transform_polygon.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/filter_canvas.h"

#include "bench/support/painted_pixel.h"
#include "bench/support/photo_image.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

using namespace vask;

// In the 16.16 positions used below, 2048 becomes 134,217,728, which fits an int32_t.
constexpr int kSize = 2048;
constexpr int kSamplesPerIteration = 4096;
constexpr double kAngle = 0.3;

// Opaque noise with flat patches, so that the all-equal shortcuts run too.
uint32_t SourcePixel(std::mt19937& rng, int x, int y)
{
    // A checkerboard of 16 x 16 squares: (0, 0) lies in a grey one, (16, 0) in a noisy one. rng
    // advances only in noisy squares, so the scan order of the caller decides which noise lands
    // where.
    return ((x / 16 + y / 16) % 2 == 0) ? 0xFF808080u : (0xFF000000u | (rng() & 0xFFFFFF));
}

// Built on first use and kept until the process ends. The tiled and the Qt source are both made
// from it, so all contenders sample the same pixels.
const CImage32& GetFlatSource()
{
    static CImage32* s_source = nullptr;
    if (s_source == nullptr) {
        s_source = new CImage32(kSize, kSize);
        std::mt19937 rng(12345);
        for (int y = 0; y < kSize; ++y) {
            TPixel32* row = s_source->RowPtr(-1, y);
            for (int x = 0; x < kSize; ++x)
                row[x].m_v = SourcePixel(rng, x, y);
        }
    }
    return *s_source;
}

const CImageTile32& GetTiledSource()
{
    static CImageTile32* s_source = nullptr;
    if (s_source == nullptr)
        s_source = new CImageTile32(GetFlatSource());
    return *s_source;
}

// The returned QImage shares its pixels with the static one. A caller that asks for writable bits
// gets its own copy, so the shared source stays as it is.
QImage GetQtSource()
{
    static QImage s_image;
    if (s_image.isNull()) {
        s_image = QImage(kSize, kSize, QImage::Format_ARGB32);
        // Copied line by line because QImage decides its own line stride.
        for (int y = 0; y < kSize; ++y)
            std::memcpy(s_image.scanLine(y), GetFlatSource().RowPtrConst(0, y, kSize), size_t(kSize) * 4);
    }
    return s_image;
}

// Positions walking the image with steps that are no multiple of a pixel.
template <class TSource>
void RunSample(benchmark::State& state, const TSource& source, bool bicubic)
{
    // In 16.16 this is about 1.764 pixels, and the third of it used for y about 0.588, so the
    // fractions keep changing from sample to sample.
    const int32_t step = 0x1C3A7;
    // Positions stay from 1 up to below 2046. A bicubic sample reads one pixel before and two
    // after its base, so the lowest base 1 reaches pixel 0 and the highest base 2045 reaches pixel
    // 2047, the last one.
    const int32_t limit = (kSize - 2) << 16;
    int32_t x = 0x10000;
    int32_t y = 0x10000;
    TPixel32 out;
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSamplesPerIteration; ++i) {
            if (bicubic)
                SampleBicubic(source, x, y, &out, false);
            else
                SampleBilinear(source, x, y, &out);
            // Adding up the results makes the samples count as used; the sum may wrap.
            sum += out.m_v;
            // At the limit the position goes back to pixel 1 but keeps its fraction, so the next
            // pass does not simply repeat the same positions.
            x = x + step < limit ? x + step : 0x10000 + (x & 0xFFFF);
            y = y + step / 3 < limit ? y + step / 3 : 0x10000 + (y & 0xFFFF);
        }
    }
    benchmark::DoNotOptimize(sum);
    // The rate flag scales the 4096 samples by the iteration count and divides by time; the
    // inversion turns that into time per sample. An iteration of 40.96 microseconds shows as 10
    // ns.
    state.counters["per_sample"] =
        benchmark::Counter(kSamplesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The destination corners of the source corners (0, 0), (W, 0), (W, H), (0, H).
QPolygonF DestinationQuad(bool perspective)
{
    QPolygonF quad;
    if (perspective) {
        // A trapezoid whose top edge is 1248 wide and whose bottom edge is the full 2048. The
        // corner order has to match SourceQuad, since the corners are paired by index.
        quad << QPointF(400, 100) << QPointF(1648, 100) << QPointF(2048, 2000) << QPointF(0, 2000);
        return quad;
    }
    // Turns the square about its centre (1024, 1024). The corner (0, 0) lands near (348, -257),
    // outside the target, so this case also includes clipping.
    const double c = kSize / 2.0;
    const double cs = std::cos(kAngle);
    const double sn = std::sin(kAngle);
    for (const QPointF& p : {QPointF(0, 0), QPointF(kSize, 0), QPointF(kSize, kSize), QPointF(0, kSize)})
        quad << QPointF(c + cs * (p.x() - c) - sn * (p.y() - c), c + sn * (p.x() - c) + cs * (p.y() - c));
    return quad;
}

QPolygonF SourceQuad()
{
    QPolygonF quad;
    quad << QPointF(0, 0) << QPointF(kSize, 0) << QPointF(kSize, kSize) << QPointF(0, kSize);
    return quad;
}

void RunPolygonVask(benchmark::State& state, bool perspective)
{
    const QPolygonF dst = DestinationQuad(perspective);
    const QPolygonF src = SourceQuad();
    TQuadPoints points;
    // Each point pairs a destination corner, given first, with the source corner of the same
    // index.
    for (int i = 0; i < 4; ++i)
        points.Add(dst[i].x(), dst[i].y(), src[i].x(), src[i].y());
    TTransformParam param;
    param.m_interpolation = INTERPOLATION_BILINEAR;
    CImageTile32 target(kSize, kSize);
    // The peers' targets are allocated and written before timing; so are these tiles.
    TransformPolygon(param, target, GetTiledSource(), nullptr, points);
    for (auto _ : state) {
        TransformPolygon(param, target, GetTiledSource(), nullptr, points);
        benchmark::DoNotOptimize(target.m_tiles[0]);
    }
}

void RunPolygonQt(benchmark::State& state, bool perspective)
{
    const QImage source = GetQtSource();
    QImage target(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    QTransform transform;
    // quadToQuad gives the forward map, source to destination, which is the direction QPainter
    // expects.
    QTransform::quadToQuad(SourceQuad(), DestinationQuad(perspective), transform);
    for (auto _ : state) {
        // A new painter for each iteration, so its setup is timed. It is ended before the pixels
        // are handed to DoNotOptimize, which completes the drawing.
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(transform);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// pixman maps destination to source: the inverse of the forward quad map.
void SetPixmanBilinear(pixman_image_t* src, const QTransform& inverse)
{
    // The indices are transposed on purpose. QTransform computes x' as m11 * x + m21 * y + m31,
    // while pixman keeps the factors of one output in one row; m13, m23 and m33 therefore form the
    // last row, the perspective divisor.
    pixman_f_transform f;
    f.m[0][0] = inverse.m11();
    f.m[0][1] = inverse.m21();
    f.m[0][2] = inverse.m31();
    f.m[1][0] = inverse.m12();
    f.m[1][1] = inverse.m22();
    f.m[1][2] = inverse.m32();
    f.m[2][0] = inverse.m13();
    f.m[2][1] = inverse.m23();
    f.m[2][2] = inverse.m33();
    pixman_transform t;
    // The compositor takes 16.16 fixed point, so the factors are rounded to steps of 1/65536 here.
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

void RunPolygonPixman(benchmark::State& state, bool perspective)
{
    // A non-const copy, because pixman wants a writable pointer; bits() then detaches it from the
    // shared image. pixman reads colours as premultiplied, which makes no difference here since
    // the source is opaque.
    QImage source = GetQtSource();
    QImage target(kSize, kSize, QImage::Format_ARGB32);
    target.fill(0);
    // pixman uses the QImage memory in place and does not copy it, so source and target must
    // outlive both pixman images.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                                   reinterpret_cast<uint32_t*>(source.bits()), source.bytesPerLine());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                                   reinterpret_cast<uint32_t*>(target.bits()), target.bytesPerLine());
    QTransform inverse;
    // With the quads swapped the result is the inverse map directly, and no matrix has to be
    // inverted.
    QTransform::quadToQuad(DestinationQuad(perspective), SourceQuad(), inverse);
    SetPixmanBilinear(src, inverse);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::DoNotOptimize(target.constBits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// The lambdas capture by value because they run long after this function has returned.
void RegisterPolygon(const char* name, bool perspective)
{
    const std::string base(name);
    benchmark::RegisterBenchmark((base + "/vask").c_str(),
                                 [=](benchmark::State& state) { RunPolygonVask(state, perspective); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((base + "/qt").c_str(),
                                 [=](benchmark::State& state) { RunPolygonQt(state, perspective); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((base + "/pixman").c_str(),
                                 [=](benchmark::State& state) { RunPolygonPixman(state, perspective); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// ---- commit ----

const int32_t kLayerWidth = 6000;
const int32_t kLayerHeight = 4000;
const double kCommitAngle = M_PI / 6;

CFilterCanvas& GetCommitCanvas()
{
    // One canvas serves all the commit cases, so each commit must be undone before the next one or
    // it would start from an already transformed layer.
    static CFilterCanvas* s_canvas = [] {
        auto* f = new CFilterCanvas(kLayerWidth, kLayerHeight, {{1, -1, 4}});
        bench_support::PaintTiles(f->Layer(0).m_image32);
        f->Layer(0).UpdateAll();
        return f;
    }();
    return *s_canvas;
}

// The perspective quad's corners, clockwise from the top-left.
const QPointF kPerspectiveCorners[4] = {QPointF(1200, 300), QPointF(4800, 300), QPointF(6000, 4000),
                                        QPointF(0, 4000)};

// Both axes get the same factor. Rotation and scaling share this path: the rotated case passes
// scale 1, the scaled ones angle 0.
void ShapeFree(CTransformSession& s, double angle, double scale)
{
    s.BeginCommand();
    s.SetAngle(angle);
    s.SetScaleX(scale);
    s.SetScaleY(scale);
}

// The corners are written in the order of kPerspectiveCorners, the same array PerspectiveMap uses,
// so that both sides draw the same quad.
void ShapePerspective(CTransformSession& s)
{
    s.BeginCorner();
    s.SetPerspective(true);
    for (int32_t i = 0; i < 4; ++i)
        *s.GetCorner(i) = TPointD(kPerspectiveCorners[i].x(), kPerspectiveCorners[i].y());
}

void ShapeMesh(CTransformSession& s)
{
    s.SetMeshSize(5, 5);
    s.BeginMesh();
    // Indices 1 to 3 are the inner points of the 5 x 5 mesh; the border keeps its place.
    for (int32_t r = 1; r < 4; ++r)
        for (int32_t c = 1; c < 4; ++c) {
            // The offsets grow with the distance from the middle point (2, 2), which does not
            // move. Point (3, 1) moves by 180 - 90 = 90 in x and by -150 - 60 = -210 in y.
            TPointD* p = s.GetMeshPoint(c, r);
            p->x += (c - 2) * 180.0 + (r - 2) * 90.0;
            p->y += (r - 2) * 150.0 - (c - 2) * 60.0;
        }
}

void RunCommit(benchmark::State& state, const std::function<void(CTransformSession&)>& shape)
{
    CFilterCanvas& f = GetCommitCanvas();
    const int threads = static_cast<int>(state.range(0));
    const bool savedMulti = IsMultiThread();
    SetThreadCount(threads);
    SetMultiThread(threads > 1);
    CTransformSession& session = *f.Canvas()->GetView()->GetTransformSession();
    CProfileTimer& timer = GetProfileTimer();
    timer.SetEnabled(true);
    // Cleared before the loop so that the phase times add up over this run alone.
    timer.ResetGroup9();
    for (auto _ : state) {
        // The session is shaped anew for each iteration, before the clock starts.
        shape(session);
        const auto start = std::chrono::steady_clock::now();
        const uint32_t flags = CommitTransform(f.Canvas()->GetEdit(), INTERPOLATION_BILINEAR, true, nullptr);
        state.SetIterationTime(bench_support::SecondsSince(start));
        // With nothing committed there is nothing to undo, so the loop is left before Undo. The
        // library also requires the loop to be left after SkipWithError.
        if (flags == 0) {
            state.SkipWithError("nothing committed");
            break;
        }
        // Untimed; gives the next iteration and the next benchmark the original layer back.
        f.Canvas()->Undo();
    }
    // The commit's phases in ms per run: restore, undo, cut, resample, re-fit, view.
    const char* phases[] = {"restore", "undo", "cut", "resample", "refit", "view"};
    // The names stand for timers 60 to 65 in this order, so a change to one list needs the same
    // change in the other. Dividing by the iterations gives the mean per run, and the lower bound
    // of 1 prevents a division by zero.
    for (int i = 0; i < 6; ++i)
        state.counters[phases[i]] = double(timer.GetTime(60 + i)) / std::max<int64_t>(1, state.iterations());
    timer.SetEnabled(false);
    SetThreadCount(0);
    SetMultiThread(savedMulti);
}

// The source rectangle's map onto the document, as the commit draws it.
QTransform FreeMap(double angle, double scale)
{
    // QTransform applies the last call first: the centre moves to the origin, the picture is
    // scaled, turned and moved back. With scale 0.37 the corner (0, 0) ends at (1890, 1260).
    QTransform t;
    t.translate(kLayerWidth / 2.0, kLayerHeight / 2.0);
    t.rotateRadians(angle);
    t.scale(scale, scale);
    t.translate(-kLayerWidth / 2.0, -kLayerHeight / 2.0);
    return t;
}

QTransform PerspectiveMap()
{
    // Clockwise from the top-left, to match kPerspectiveCorners corner by corner.
    QPolygonF source;
    source << QPointF(0, 0) << QPointF(kLayerWidth, 0) << QPointF(kLayerWidth, kLayerHeight)
           << QPointF(0, kLayerHeight);
    QPolygonF quad;
    for (const QPointF& p : kPerspectiveCorners)
        quad << p;
    QTransform t;
    QTransform::quadToQuad(source, quad, t);
    return t;
}

// pixman draws the picture through forward into a destination of the
// mapped picture's bounding box.
void RunCommitPixman(benchmark::State& state, const QTransform& forward)
{
    // Painted once and shared by all the pixman commit cases, outside the timed section.
    static QImage s_source = [] {
        QImage image(kLayerWidth, kLayerHeight, QImage::Format_ARGB32_Premultiplied);
        bench_support::PaintImage(image);
        return image;
    }();
    // Rounded outwards to whole pixels so that no partly covered edge is lost. The box can start
    // at negative coordinates: scale 1.7 puts its corner near (-2100, -1400) and makes it about
    // 10200 x 6800.
    const QRect box = forward.mapRect(QRectF(0, 0, kLayerWidth, kLayerHeight)).toAlignedRect();
    QImage target(box.width(), box.height(), QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kLayerWidth, kLayerHeight,
                                                   reinterpret_cast<uint32_t*>(s_source.bits()),
                                                   s_source.bytesPerLine());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width(), box.height(),
                                                   reinterpret_cast<uint32_t*>(target.bits()), target.bytesPerLine());
    // The shift brings the box's corner to the target's pixel (0, 0). It must come after forward
    // and before the inversion, since pixman maps target pixels back to the source.
    const QTransform inverse = (forward * QTransform::fromTranslate(-box.x(), -box.y())).inverted();
    SetPixmanBilinear(src, inverse);
    for (auto _ : state) {
        // Only the composite is between the two clock reads, as only CommitTransform is in
        // RunCommit.
        const auto start = std::chrono::steady_clock::now();
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, box.width(), box.height());
        state.SetIterationTime(bench_support::SecondsSince(start));
        benchmark::DoNotOptimize(target.constBits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void RegisterCommit(const std::string& name, const std::function<void(CTransformSession&)>& shape,
                    const QTransform& peer)
{
    // Each side is registered for 1 and 8 threads, but only RunCommit reads the argument. Manual
    // time means that just the values given to SetIterationTime count, which keeps shaping and
    // undoing out of the result.
    for (const bool ours : {true, false}) {
        benchmark::RegisterBenchmark((name + (ours ? "/vask" : "/pixman")).c_str(),
                                     [=](benchmark::State& state) {
                                         if (ours)
                                             RunCommit(state, shape);
                                         else
                                             RunCommitPixman(state, peer);
                                     })
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
}

// Runs before main. The sample lambdas fetch their images only when they are run, so registering
// them paints nothing.
const bool s_registered = [] {
    benchmark::RegisterBenchmark("sample_bilinear_flat/vask",
                                 [](benchmark::State& state) { RunSample(state, GetFlatSource(), false); });
    benchmark::RegisterBenchmark("sample_bilinear_tiled/vask",
                                 [](benchmark::State& state) { RunSample(state, GetTiledSource(), false); });
    benchmark::RegisterBenchmark("sample_bicubic_flat/vask",
                                 [](benchmark::State& state) { RunSample(state, GetFlatSource(), true); });
    benchmark::RegisterBenchmark("sample_bicubic_tiled/vask",
                                 [](benchmark::State& state) { RunSample(state, GetTiledSource(), true); });
    RegisterPolygon("polygon_rotated", false);
    RegisterPolygon("polygon_perspective", true);
    // The shape and the peer map are given separately and have to describe the same transform. The
    // maps are computed right here, which works because the constants they read are defined
    // earlier in this file.
    RegisterCommit("commit_rotate", [](CTransformSession& s) { ShapeFree(s, kCommitAngle, 1.0); },
                   FreeMap(kCommitAngle, 1.0));
    RegisterCommit("commit_scale037", [](CTransformSession& s) { ShapeFree(s, 0.0, 0.37); }, FreeMap(0.0, 0.37));
    RegisterCommit("commit_scale17", [](CTransformSession& s) { ShapeFree(s, 0.0, 1.7); }, FreeMap(0.0, 1.7));
    RegisterCommit("commit_perspective", ShapePerspective, PerspectiveMap());
    RegisterCommit("commit_mesh", ShapeMesh, PerspectiveMap());
    return true;
}();

} // namespace
