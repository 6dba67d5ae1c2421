// Image resizing and the affine image transform at 32 bits, beside
// QImage::scaled (smooth) / QPainter under the same transform, and pixman's
// scaled composite with the closest filter:
// - resize_area: 4000 x 3000 to 800 x 600, area average (pixman: box
//   convolution);
// - resize_bilinear, resize_bicubic: 1001 x 1001 to 3000 x 3000 (a whole
//   multiple would run as nearest pixel; pixman: bilinear / cubic
//   convolution; Qt has only its smooth filter);
// - affine_nearest, affine_bilinear, affine_bicubic: a 2048 x 2048 layer
//   turned by 30 degrees at scale 0.7 into a 2048 x 2048 image.
// Everything runs single-threaded. Every destination is written once before
// timing, so that no side pays the first touch of fresh memory (which costs
// about 10 ms per MB on some virtual machines) inside the timed loop.
#include "_manga/image/image.h"
#include "_manga/resample/resize.h"
#include "_manga/resample/transform_image.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace {

using namespace vask;

// Opaque noise with flat patches, so that the uniform shortcuts and the
// weighted arithmetic both run.
const CImage32& GetSource(int w, int h)
{
    static std::map<std::pair<int, int>, CImage32*> s_sources;
    CImage32*& image = s_sources[std::make_pair(w, h)];
    if (image != nullptr)
        return *image;
    image = new CImage32(w, h);
    std::mt19937 rng(12345);
    for (int y = 0; y < h; ++y) {
        TPixel32* row = image->RowPtr(-1, y);
        for (int x = 0; x < w; ++x)
            row[x].m_v = ((x / 16 + y / 16) % 2 == 0) ? 0xFF808080u : (0xFF000000u | (rng() & 0xFFFFFF));
    }
    return *image;
}

QImage ToQImage(const CImage32& image)
{
    QImage q(image.m_width, image.m_height, QImage::Format_RGB32);
    for (int y = 0; y < image.m_height; ++y)
        std::memcpy(q.scanLine(y), image.RowPtrConst(0, y, image.m_width), size_t(image.m_width) * 4);
    return q;
}

pixman_image_t* WrapForPixman(QImage& image)
{
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, image.width(), image.height(),
                                    reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine());
}

// Sets the pixman filter standing for one of our kinds; scale is the size of
// a destination pixel in source pixels.
void SetPixmanFilter(pixman_image_t* src, int kind, double scale)
{
    if (kind == 0 || kind == 1) {
        pixman_image_set_filter(src, kind == 0 ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        return;
    }
    const pixman_kernel_t reconstruct = kind == 2 ? PIXMAN_KERNEL_CUBIC : PIXMAN_KERNEL_BOX;
    const pixman_kernel_t sample = kind == 2 ? PIXMAN_KERNEL_IMPULSE : PIXMAN_KERNEL_BOX;
    const pixman_fixed_t s = pixman_double_to_fixed(scale);
    int count = 0;
    pixman_fixed_t* params =
        pixman_filter_create_separable_convolution(&count, s, s, reconstruct, reconstruct, sample, sample, 4, 4);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    std::free(params);
}

// ---- resizing ----

struct TResizeCase {
    const char* m_name;
    int m_kind;
    int m_srcW, m_srcH, m_dstW, m_dstH;
};

const TResizeCase kResizeCases[] = {
    {"resize_area", 3, 4000, 3000, 800, 600},
    {"resize_bilinear", 1, 1001, 1001, 3000, 3000},
    {"resize_bicubic", 2, 1001, 1001, 3000, 3000},
};

void ResizeVask(benchmark::State& state, const TResizeCase& c)
{
    const CImage32& src = GetSource(c.m_srcW, c.m_srcH);
    CImage32 dst(c.m_dstW, c.m_dstH);
    dst.Fill(TPixel32{0});
    for (auto _ : state) {
        Resize(dst, src, c.m_kind, nullptr);
        benchmark::DoNotOptimize(dst.PixelPtr(0, 0));
    }
}

void ResizeQt(benchmark::State& state, const TResizeCase& c)
{
    const QImage src = ToQImage(GetSource(c.m_srcW, c.m_srcH));
    for (auto _ : state) {
        QImage dst = src.scaled(c.m_dstW, c.m_dstH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(dst.constBits());
    }
}

void ResizePixman(benchmark::State& state, const TResizeCase& c)
{
    QImage source = ToQImage(GetSource(c.m_srcW, c.m_srcH));
    QImage target(c.m_dstW, c.m_dstH, QImage::Format_RGB32);
    target.fill(0);
    pixman_image_t* src = WrapForPixman(source);
    pixman_image_t* dst = WrapForPixman(target);
    const double sx = double(c.m_srcW) / c.m_dstW;
    const double sy = double(c.m_srcH) / c.m_dstH;
    pixman_transform t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(src, &t);
    SetPixmanFilter(src, c.m_kind, sx);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, c.m_dstW, c.m_dstH);
        benchmark::DoNotOptimize(target.constBits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// ---- the affine transform ----

constexpr int kLayerSize = 2048;
constexpr double kAngle = 30.0 * M_PI / 180.0;
constexpr double kScale = 0.7;
constexpr double kCenter = kLayerSize / 2;

void AffineVask(benchmark::State& state, int kind)
{
    const CImage32& src = GetSource(kLayerSize, kLayerSize);
    CImage32 dst(kLayerSize, kLayerSize);
    dst.Fill(TPixel32{0});
    for (auto _ : state) {
        TransformImage(dst, src, kAngle, kScale, kind, nullptr, 0, 0, kLayerSize, kLayerSize, kCenter, kCenter, 0.0,
                       0.0);
        benchmark::DoNotOptimize(dst.PixelPtr(0, 0));
    }
}

// The forward form of the same mapping: destination centre + R(-angle) x
// scale x (source - centre).
void AffineQt(benchmark::State& state, int kind)
{
    const QImage src = ToQImage(GetSource(kLayerSize, kLayerSize));
    QImage dst(kLayerSize, kLayerSize, QImage::Format_RGB32);
    dst.fill(0);
    for (auto _ : state) {
        QPainter painter(&dst);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, kind != 0);
        painter.translate(kLayerSize / 2.0, kLayerSize / 2.0);
        painter.rotate(-kAngle * 180.0 / M_PI);
        painter.scale(kScale, kScale);
        painter.translate(-kCenter, -kCenter);
        painter.drawImage(0, 0, src);
        painter.end();
        benchmark::DoNotOptimize(dst.constBits());
    }
}

void AffinePixman(benchmark::State& state, int kind)
{
    QImage source = ToQImage(GetSource(kLayerSize, kLayerSize));
    QImage target(kLayerSize, kLayerSize, QImage::Format_RGB32);
    target.fill(0);
    pixman_image_t* src = WrapForPixman(source);
    pixman_image_t* dst = WrapForPixman(target);
    pixman_f_transform f;
    pixman_f_transform_init_translate(&f, -kLayerSize / 2.0, -kLayerSize / 2.0);
    pixman_f_transform_scale(&f, nullptr, 1 / kScale, 1 / kScale);
    pixman_f_transform_rotate(&f, nullptr, std::cos(kAngle), std::sin(kAngle));
    pixman_f_transform_translate(&f, nullptr, kCenter, kCenter);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    SetPixmanFilter(src, kind, 1 / kScale);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kLayerSize, kLayerSize);
        benchmark::DoNotOptimize(target.constBits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

template <class TFunc, class TArg>
void Register(const std::string& name, TFunc func, const TArg& arg)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { func(state, arg); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool s_registered = [] {
    for (const TResizeCase& c : kResizeCases) {
        Register(std::string(c.m_name) + "/vask", ResizeVask, c);
        Register(std::string(c.m_name) + "/qt", ResizeQt, c);
        Register(std::string(c.m_name) + "/pixman", ResizePixman, c);
    }
    const char* affineNames[] = {"affine_nearest", "affine_bilinear", "affine_bicubic"};
    for (int kind = 0; kind <= 2; ++kind) {
        Register(std::string(affineNames[kind]) + "/vask", AffineVask, kind);
        Register(std::string(affineNames[kind]) + "/qt", AffineQt, kind);
        Register(std::string(affineNames[kind]) + "/pixman", AffinePixman, kind);
    }
    return true;
}();

} // namespace
