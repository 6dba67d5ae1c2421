// Offscreen renders and the time-lapse frame.
//   strips_q   RenderDocumentStrips of an 8000 x 6000 document of five
//              32-bit layers (normal, opacity 255 and 160) at zoom 1/4
//              into 2000 x 1500;
//   thumb      RenderDocumentImage of the same document into 1000 x 750
//              (the save thumbnail);
//   peer qpainter: the five layer pictures (premultiplied QImages) drawn
//              scaled with smooth transformation onto the paper colour at
//              the same size.
//   timelapse  CTimeLapse::Capture of a 1440 x 1440 document whose every
//              pixel changed into a 720 x 720 frame (render, area scale,
//              difference, deflate, write);
//   peer qt_png: QImage::save of the same 720 x 720 frame as PNG into a
//              memory buffer.
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/engine/time_lapse.h"
#include "_manga/core/file.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace vask;

// Both sides divide by 8, so the quarter-size target (2000 x 1500) and the thumbnail (1000 x 750,
// an eighth) keep the 4:3 shape and neither side's picture is stretched.
const int32_t kWidth = 8000;
const int32_t kHeight = 6000;
// LayerPixel relies on layer numbers 0 to 4: from 5 on its factor 4 - p turns negative, and a
// negative sum cast to unsigned would break the band pattern.
const int32_t kLayers = 5;
const uint32_t kPaper = 0xFFFFFFFFu;

// Layer p at (x, y): soft diagonal bands of colour, a third transparent.
uint32_t LayerPixel(int32_t p, int32_t x, int32_t y)
{
    // The weights tilt the bands differently per layer; at p = 4 the y term vanishes and they
    // stand upright. For p = 1 at (100, 50): 300 + 150 = 450, shifted to 14, remainder 2, so alpha
    // 128 with r = 3, g = 2, b = 40, giving 0x80030228.
    const uint32_t d = (static_cast<uint32_t>(x * (p + 2) + y * (4 - p)) >> 5) % 3;
    if (d == 0)
        return 0;
    const uint32_t a = d == 1 ? 255 : 128;
    // Colour is straight, not premultiplied. x must stay below kWidth and y below kHeight so that
    // each channel fits its byte.
    const uint32_t r = static_cast<uint32_t>(x * 255 / kWidth);
    const uint32_t g = static_cast<uint32_t>(y * 255 / kHeight);
    const uint32_t b = static_cast<uint32_t>(40 * p);
    return a << 24 | r << 16 | g << 8 | b;
}

// Holds the same five layers twice, as a document and as QImages, so that both renderers start
// from equal pixels and opacities.
class CRenderFixture {
public:
    CRenderFixture() : m_canvas(&m_engine)
    {
        std::vector<TLayerSpec> specs;
        for (int32_t p = 0; p < kLayers; ++p)
            specs.push_back({p + 1, -1, 4});
        CMangaDoc& doc = *m_canvas.GetDoc();
        BuildSizedDoc(doc, kWidth, kHeight, specs);
        doc.SetCheckerBG(false);
        doc.SetBackgroundColor(kPaper);
        for (int32_t p = 0; p < kLayers; ++p) {
            CMangaLayer& layer = *doc.GetLayer(p);
            layer.SetAlpha(p % 2 ? 160 : 255);
            QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
            for (int32_t y = 0; y < kHeight; ++y) {
                // ARGB32 keeps each pixel as a native 32-bit 0xAARRGGBB value, the packing
                // LayerPixel returns.
                auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
                for (int32_t x = 0; x < kWidth; ++x) {
                    // Written even when zero, because a new QImage starts with undefined contents;
                    // the layer gets only the non-zero pixels.
                    row[x] = LayerPixel(p, x, y);
                    if (row[x] != 0)
                        layer.m_image32.SetPixel(x, y, TPixel32{row[x]});
                }
            }
            // Called once after the whole layer is filled, since SetPixel above writes straight
            // into the layer's image.
            layer.UpdateLevelsRect(0, 0, kWidth, kHeight);
            // Converting here keeps the conversion out of the timed loops, which draw
            // premultiplied onto premultiplied.
            m_pictures.push_back(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            m_opacities.push_back(p % 2 ? 160 / 255.0 : 1.0);
        }
    }

    CMangaView& View() { return *m_canvas.GetView(); }
    CMangaDoc& Doc() { return *m_canvas.GetDoc(); }

    void PaintQt(QImage& target) const
    {
        // Wipes the previous iteration's result; without it the translucent layers would build up
        // from one pass to the next.
        target.fill(kPaper);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (size_t p = 0; p < m_pictures.size(); ++p) {
            // Index 0 is drawn first, so later pictures cover earlier ones. Layers 1 and 3 use 160
            // / 255, about 0.63, to match their SetAlpha(160).
            painter.setOpacity(m_opacities[p]);
            painter.drawImage(QRect(0, 0, target.width(), target.height()), m_pictures[p]);
        }
    }

private:
    // Must stay declared before m_canvas, which is constructed with its address and has to be
    // destroyed first.
    CMangaEngine m_engine;
    CMangaCanvas m_canvas;
    std::vector<QImage> m_pictures;
    std::vector<double> m_opacities;
};

// Built on the first call, outside the timed loops, then shared by the four strips and thumb
// benchmarks until the program exits. The pictures alone take 5 x 192 MB.
CRenderFixture& Fixture()
{
    static CRenderFixture fixture;
    return fixture;
}

void StripsVask(benchmark::State& state)
{
    CRenderFixture& f = Fixture();
    CImage32 target(kWidth / 4, kHeight / 4);
    TRenderOptions options;
    // The same paper colour that PaintQt fills in, so both sides blend onto an equal background.
    options.m_background = kPaper;
    for (auto _ : state) {
        RenderDocumentStrips(f.View(), target, 0.25, options);
        benchmark::DoNotOptimize(target.m_pixels);
    }
}

void StripsQt(benchmark::State& state)
{
    CRenderFixture& f = Fixture();
    QImage target(kWidth / 4, kHeight / 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        f.PaintQt(target);
        benchmark::DoNotOptimize(target.bits());
    }
}

void ThumbVask(benchmark::State& state)
{
    CRenderFixture& f = Fixture();
    CImage32 target(1000, 750);
    for (auto _ : state) {
        RenderDocumentImage(f.Doc(), target);
        benchmark::DoNotOptimize(target.m_pixels);
    }
}

void ThumbQt(benchmark::State& state)
{
    CRenderFixture& f = Fixture();
    QImage target(1000, 750, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        f.PaintQt(target);
        benchmark::DoNotOptimize(target.bits());
    }
}

// A 1440 x 1440 document (a snapshot of exactly twice the frame) whose one
// layer alternates between two full pictures, so every frame changes whole.
class CTimeLapseFixture {
public:
    CTimeLapseFixture() : m_canvas(&m_engine)
    {
        // Starts the process clock, which counts from its first reading.
        GetTimeMs();
        BuildSizedDoc(*m_canvas.GetDoc(), 1440, 1440, {{1, -1, 4}});
        m_canvas.GetDoc()->SetCheckerBG(false);
        m_canvas.GetDoc()->SetBackgroundColor(kPaper);
    }

    // Redraws the layer with the next of five patterns: m_round goes up first, so the order is 1,
    // 2, 3, 4, 0. The factors 5 and 4 stretch coordinates to at most 7195 and 5756, inside
    // LayerPixel's range. The OR makes every pixel opaque, turning the transparent bands black.
    void Change()
    {
        CMangaLayer& layer = *m_canvas.GetDoc()->GetLayer(0);
        ++m_round;
        for (int32_t y = 0; y < 1440; ++y)
            for (int32_t x = 0; x < 1440; ++x)
                layer.m_image32.SetPixel(x, y, TPixel32{LayerPixel(m_round % 5, x * 5, y * 4) | 0xFF000000u});
        layer.UpdateLevelsRect(0, 0, 1440, 1440);
        // The pixels were written directly into the layer image, so the edit is counted on the
        // document by hand.
        m_canvas.GetDoc()->IncrementChangeCount();
    }

    CMangaCanvas& Canvas() { return m_canvas; }

private:
    CMangaEngine m_engine;
    CMangaCanvas m_canvas;
    int32_t m_round = 0;
};

void TimeLapseVask(benchmark::State& state)
{
    CTimeLapseFixture f;
    const WString path = GetTempFolder() + u"offscreen_render_bench.png";
    CTimeLapse recorder;
    recorder.Open(path, 720, 720, 1000, false, false, false);
    for (auto _ : state) {
        // Redrawing about two million pixels and the 2 ms wait between captures stay out of the
        // measured time.
        state.PauseTiming();
        f.Change();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        if (!recorder.Capture(f.Canvas(), 1))
            state.SkipWithError("no frame written");
    }
    recorder.Finish();
    RemoveFile(path);
}

// Encodes one real recorder frame over and over; capturing it and copying it into the QImage
// happen before the timed loop.
void TimeLapseQtPng(benchmark::State& state)
{
    CTimeLapseFixture f;
    f.Change();
    const WString path = GetTempFolder() + u"offscreen_render_bench_frame.png";
    CTimeLapse recorder;
    recorder.Open(path, 720, 720, 1000, false, false, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    recorder.Capture(f.Canvas(), 1);
    // A reference, not a copy, so the recorder has to stay alive while the pixels are read.
    const CImage32& frame = recorder.GetFrame();
    QImage image(720, 720, QImage::Format_ARGB32);
    for (int32_t y = 0; y < 720; ++y)
        for (int32_t x = 0; x < 720; ++x)
            image.setPixel(x, y, frame.GetPixel(x, y).m_v);
    for (auto _ : state) {
        // A new array per iteration makes each PNG start from an empty buffer; its growth is part
        // of the measured time.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(bytes.data());
    }
    recorder.Finish();
    RemoveFile(path);
}

// Wall time is used for all six, because the main thread's CPU time would leave out work done on
// other threads.
BENCHMARK(StripsVask)->Name("strips_q/vask")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StripsQt)->Name("strips_q/qpainter")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ThumbVask)->Name("thumb/vask")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ThumbQt)->Name("thumb/qpainter")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TimeLapseVask)->Name("timelapse/vask")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TimeLapseQtPng)->Name("timelapse/qt_png")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
