// A layer's materials: one 2000 x 2000 painted bitmap item, scaled (1.3,
// 0.9) and turned by 0.35 radians, on a 4000 x 6000 layer. The drag
// preview at zoom 1 and 0.25 ("material_preview/vask/z1", "z0.25") redraws
// one cache level with nearest sampling; the full update
// ("material_update/vask") clears the cache, draws the item with bilinear
// sampling from its matching level and rebuilds the cache's ten levels.
// Peer: QPainter drawing the same transformed image with smooth pixmap
// transformation into a cleared premultiplied image of the level's size,
// on one thread.
#include "_manga/layer/material_list.h"

#include "bench/support/painted_pixel.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace vask;

const int32_t kLayerW = 4000;
const int32_t kLayerH = 6000;
const int32_t kPicture = 2000;
const double kX = 2000.0;
const double kY = 3000.0;
const double kMulX = 1.3;
const double kMulY = 0.9;
const double kRot = 0.35;

CImage32 MakePicture()
{
    CImage32 image(kPicture, kPicture);
    for (int32_t y = 0; y < kPicture; ++y) {
        for (int32_t x = 0; x < kPicture; ++x)
            image.SetPixel(x, y, TPixel32{bench_support::PaintedPixelAt(x, y)});
    }
    return image;
}

struct TMaterials {
    CMaterialList m_list;
    QImage m_picture;

    TMaterials()
    {
        const CImage32 picture = MakePicture();
        TMaterialParam param;
        param.SetPlacement(kX, kY, kMulX, kMulY, kRot);
        m_list.SetSize(kLayerW, kLayerH);
        m_list.AddImage(picture, param, true);
        m_picture = QImage(kPicture, kPicture, QImage::Format_ARGB32);
        for (int32_t y = 0; y < kPicture; ++y) {
            for (int32_t x = 0; x < kPicture; ++x)
                m_picture.setPixel(x, y, picture.GetPixel(x, y).m_v);
        }
        m_picture = m_picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
};

TMaterials& Materials()
{
    static TMaterials materials;
    return materials;
}

void DrawQt(QImage& target, const QImage& picture, double zoom)
{
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(zoom * kX, zoom * kY);
    painter.rotate(kRot * 180.0 / M_PI);
    painter.scale(zoom * kMulX, zoom * kMulY);
    painter.translate(-kPicture / 2.0, -kPicture / 2.0);
    painter.drawImage(0, 0, picture);
}

void PreviewVask(benchmark::State& state, double zoom)
{
    CMaterialList& list = Materials().m_list;
    for (auto _ : state) {
        list.RenderPreview(zoom);
        benchmark::ClobberMemory();
    }
}

void PreviewQt(benchmark::State& state, double zoom)
{
    const QImage& picture = Materials().m_picture;
    QImage target(static_cast<int>(kLayerW * zoom), static_cast<int>(kLayerH * zoom),
                  QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DrawQt(target, picture, zoom);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void UpdateVask(benchmark::State& state)
{
    CMaterialList& list = Materials().m_list;
    for (auto _ : state) {
        list.Update();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(PreviewVask, z1, 1.0)->Name("material_preview/vask/z1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PreviewQt, z1, 1.0)->Name("material_preview/qt/z1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PreviewVask, z025, 0.25)
    ->Name("material_preview/vask/z0.25")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PreviewQt, z025, 0.25)
    ->Name("material_preview/qt/z0.25")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(UpdateVask)->Name("material_update/vask")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PreviewQt, update, 1.0)->Name("material_update/qt")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
