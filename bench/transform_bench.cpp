// Samplers and the polygon-mapped transform.
//
// sample_*: one bilinear or bicubic sample of a 2048 x 2048 32-bit image,
// flat and tiled, at irregular fractional positions (time per sample).
// polygon_*: a 2048 x 2048 tiled layer drawn bilinearly into a 2048 x 2048
// tiled destination through a rotated and a perspective quad, beside pixman's
// bilinear composite and QPainter with the same transform and smooth pixmap
// transform. All run single-threaded and blend source-over.
#include "_manga/resample/sampler.h"
#include "_manga/resample/transform_polygon.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace vask;

constexpr int kSize = 2048;
constexpr int kSamplesPerIteration = 4096;
constexpr double kAngle = 0.3;

// Opaque noise with flat patches, so that the all-equal shortcuts run too.
uint32_t SourcePixel(std::mt19937& rng, int x, int y)
{
    return ((x / 16 + y / 16) % 2 == 0) ? 0xFF808080u : (0xFF000000u | (rng() & 0xFFFFFF));
}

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

QImage GetQtSource()
{
    static QImage s_image;
    if (s_image.isNull()) {
        s_image = QImage(kSize, kSize, QImage::Format_ARGB32);
        for (int y = 0; y < kSize; ++y)
            std::memcpy(s_image.scanLine(y), GetFlatSource().RowPtrConst(0, y, kSize), size_t(kSize) * 4);
    }
    return s_image;
}

// Positions walking the image with steps that are no multiple of a pixel.
template <class TSource>
void RunSample(benchmark::State& state, const TSource& source, bool bicubic)
{
    const int32_t step = 0x1C3A7;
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
            sum += out.m_v;
            x = x + step < limit ? x + step : 0x10000 + (x & 0xFFFF);
            y = y + step / 3 < limit ? y + step / 3 : 0x10000 + (y & 0xFFFF);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_sample"] =
        benchmark::Counter(kSamplesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The destination corners of the source corners (0, 0), (W, 0), (W, H), (0, H).
QPolygonF DestinationQuad(bool perspective)
{
    QPolygonF quad;
    if (perspective) {
        quad << QPointF(400, 100) << QPointF(1648, 100) << QPointF(2048, 2000) << QPointF(0, 2000);
        return quad;
    }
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
    QTransform::quadToQuad(SourceQuad(), DestinationQuad(perspective), transform);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(transform);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// pixman maps destination to source: the inverse of the forward quad map.
void RunPolygonPixman(benchmark::State& state, bool perspective)
{
    QImage source = GetQtSource();
    QImage target(kSize, kSize, QImage::Format_ARGB32);
    target.fill(0);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                                   reinterpret_cast<uint32_t*>(source.bits()), source.bytesPerLine());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                                   reinterpret_cast<uint32_t*>(target.bits()), target.bytesPerLine());
    QTransform inverse;
    QTransform::quadToQuad(DestinationQuad(perspective), SourceQuad(), inverse);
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
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::DoNotOptimize(target.constBits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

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
    return true;
}();

} // namespace
