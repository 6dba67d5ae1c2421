// Rotated display rendering: a 1920 x 1080 display image drawn from a
// 4096 x 4096 canvas at 0.5 rad and scale 0.75, nearest and bilinear, with
// 1 and 8 worker threads, beside QPainter::drawImage under the same
// transform (smooth pixmap transform for bilinear) and pixman's affine
// composite with the matching filter. The peers run single-threaded; the
// last name part is the thread count given to ours.
#include "_manga/image/image_rotate.h"
#include "_manga/image/image_view.h"
#include "_manga/core/parallel.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace vask;

constexpr int kSourceSize = 4096;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
constexpr double kAngle = 0.5;
constexpr double kScale = 0.75;
constexpr int kCenter = kSourceSize / 2;
const int kThreadCounts[] = {1, 8};

// Opaque noise with flat patches, so that both the uniform shortcut and the
// weighted blend of the bilinear sampler run.
const CImage32& GetSource()
{
    static CImage32* s_source = nullptr;
    if (s_source != nullptr)
        return *s_source;
    s_source = new CImage32(kSourceSize, kSourceSize);
    std::mt19937 rng(12345);
    for (int y = 0; y < kSourceSize; ++y) {
        TPixel32* row = s_source->RowPtr(-1, y);
        for (int x = 0; x < kSourceSize; ++x)
            row[x].m_v = ((x / 16 + y / 16) % 2 == 0) ? 0xFF808080u : (0xFF000000u | (rng() & 0xFFFFFF));
    }
    return *s_source;
}

QImage GetQtSource()
{
    static QImage s_image;
    if (s_image.isNull()) {
        s_image = QImage(kSourceSize, kSourceSize, QImage::Format_RGB32);
        for (int y = 0; y < kSourceSize; ++y)
            std::memcpy(s_image.scanLine(y), GetSource().RowPtrConst(0, y, kSourceSize), size_t(kSourceSize) * 4);
    }
    return s_image;
}

void RunVask(benchmark::State& state, bool aa, int threads)
{
    const CImage32& source = GetSource();
    CImageView view(kViewWidth, kViewHeight);
    SetThreadCount(threads);
    for (auto _ : state) {
        RotateImageMT(view, source, kAngle, kScale, aa, nullptr, kCenter, kCenter);
        benchmark::DoNotOptimize(view.PixelPtr(0, 0));
    }
    SetThreadCount(0);
}

// The forward form of the same mapping: destination centre + R(-angle) x
// scale x (source - centre).
void RunQt(benchmark::State& state, bool aa)
{
    const QImage source = GetQtSource();
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&view);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, aa);
        painter.translate(kViewWidth / 2.0, kViewHeight / 2.0);
        painter.rotate(-kAngle * 180.0 / M_PI);
        painter.scale(kScale, kScale);
        painter.translate(-kCenter, -kCenter);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}

// pixman maps destination to source: centre + R(angle) / scale x
// (destination - view centre).
void RunPixman(benchmark::State& state, bool aa)
{
    QImage source = GetQtSource();
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSourceSize, kSourceSize,
                                                   reinterpret_cast<uint32_t*>(source.bits()), source.bytesPerLine());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kViewWidth, kViewHeight,
                                                   reinterpret_cast<uint32_t*>(view.bits()), view.bytesPerLine());
    pixman_f_transform f;
    pixman_f_transform_init_translate(&f, -kViewWidth / 2.0, -kViewHeight / 2.0);
    pixman_f_transform_scale(&f, nullptr, 1 / kScale, 1 / kScale);
    pixman_f_transform_rotate(&f, nullptr, std::cos(kAngle), std::sin(kAngle));
    pixman_f_transform_translate(&f, nullptr, kCenter, kCenter);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, aa ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kViewWidth, kViewHeight);
        benchmark::DoNotOptimize(view.constBits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void Register(const char* name, bool aa)
{
    for (int threads : kThreadCounts) {
        const std::string suffix = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark((std::string(name) + "/vask" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunVask(state, aa, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(name) + "/qt" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunQt(state, aa); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(name) + "/pixman" + suffix).c_str(),
                                     [=](benchmark::State& state) { RunPixman(state, aa); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

const bool s_registered = [] {
    Register("rotate_nearest", false);
    Register("rotate_bilinear", true);
    return true;
}();

} // namespace
