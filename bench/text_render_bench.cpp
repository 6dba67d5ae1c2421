// Text rendering: a text record of ten 40-character lines at 24 points and
// 600 dpi (200-pixel cells) rendered into a 32-bit image, next to Qt's
// painter drawing the same lines into an image of the same size; the same
// record with a 2 and a 3-pixel edge (no peer); and the text image cache
// answering a string it holds, next to drawing it afresh (a miss).
#include "_manga/text_render/text_image_cache.h"
#include "_manga/text_render/text_info.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vask;

const int kLines = 10;
const int kDpi = 600;
const double kPoints = 24.0;

void EnsureGuiApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "text_render_bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

std::vector<WString> BenchLines()
{
    const char16_t* base = u"Quillmoss draws text lines, 0123456789. ";
    std::vector<WString> lines;
    for (int i = 0; i < kLines; ++i) {
        WString line(base);
        line.resize(40);
        line[0] = static_cast<char16_t>(u'A' + i);
        lines.push_back(line);
    }
    return lines;
}

CTextInfo BenchRecord(int32_t innerEdge, int32_t outerEdge)
{
    CTextInfo text;
    text.SetFont(u"DejaVu Sans", 0);
    text.m_charSize = kPoints;
    text.m_edgePixel[0] = innerEdge;
    text.m_edgePixel[1] = outerEdge;
    for (const WString& line : BenchLines())
        text.AddLine(line);
    return text;
}

void BM_Vask(benchmark::State& state)
{
    EnsureGuiApplication();
    const CTextInfo text = BenchRecord(0, 0);
    CImage32 image;
    for (auto _ : state) {
        text.Render32(image, kDpi);
        benchmark::DoNotOptimize(image.m_pixels);
    }
}

void BM_Qt(benchmark::State& state)
{
    EnsureGuiApplication();
    CImage32 reference;
    BenchRecord(0, 0).Render32(reference, kDpi);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(kPoints / 72.0 * kDpi * 0.86));
    std::vector<QString> lines;
    for (const WString& line : BenchLines())
        lines.push_back(QString::fromUtf16(line.data(), static_cast<int>(line.size())));
    const int lineHeight = static_cast<int>(kPoints / 72.0 * kDpi);
    for (auto _ : state) {
        QImage image(reference.m_width, reference.m_height, QImage::Format_ARGB32);
        image.fill(0);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int i = 0; i < kLines; ++i)
            painter.drawText(0, lineHeight * i + lineHeight * 4 / 5, lines[static_cast<size_t>(i)]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_Edges(benchmark::State& state)
{
    EnsureGuiApplication();
    const CTextInfo text = BenchRecord(2, 3);
    CImage32 image;
    for (auto _ : state) {
        text.Render32(image, kDpi);
        benchmark::DoNotOptimize(image.m_pixels);
    }
}

TFontSpec CacheSpec()
{
    TFontSpec spec;
    spec.m_faceName = u"DejaVu Sans";
    spec.m_charSet = 0;
    spec.m_height = 16;
    spec.m_antiAlias = true;
    return spec;
}

void BM_CacheHit(benchmark::State& state)
{
    EnsureGuiApplication();
    CTextImageCache cache;
    const TFontSpec spec = CacheSpec();
    CImage8 out;
    bool hit = false;
    cache.Draw(spec, out, u"Layer 12 (Multiply)", hit);
    for (auto _ : state) {
        cache.Draw(spec, out, u"Layer 12 (Multiply)", hit);
        benchmark::DoNotOptimize(out.m_pixels);
    }
}

void BM_CacheMiss(benchmark::State& state)
{
    EnsureGuiApplication();
    CTextImageCache cache;
    cache.SetCapacity(0);
    const TFontSpec spec = CacheSpec();
    CImage8 out;
    bool hit = false;
    const WString texts[2] = {u"Layer 12 (Multiply)", u"Layer 13 (Multiply)"};
    int i = 0;
    for (auto _ : state) {
        cache.Draw(spec, out, texts[i ^= 1], hit);
        benchmark::DoNotOptimize(out.m_pixels);
    }
}

// The first renders load the faces and settle the allocator on the large
// buffers; the warm-up leaves them out of the figures.
BENCHMARK(BM_Vask)->Name("text_render32/vask")->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_Qt)->Name("text_render32/qt")->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_Edges)->Name("text_render32_edges/vask")->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(BM_CacheHit)->Name("text_cache/vask");
BENCHMARK(BM_CacheMiss)->Name("text_cache/miss");

} // namespace
