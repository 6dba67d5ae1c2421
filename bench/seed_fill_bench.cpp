// Seed fills at tolerance 0 over a 4000 x 6000 canvas, next to OpenCV's
// flood fill (4-connected, fixed range of 0, mask only) on the same opaque
// pixels:
// one open area (the whole canvas) and the lines of a grid of 10,000 closed
// cells. Both sides make a new clear mask in every iteration, as every fill
// does. The counter queue_peak_bytes is the largest seed list our fills held.
#include "_manga/document/manga_doc.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/edit/seed_queue.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <memory>

namespace {

using namespace vask;

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 6000;
constexpr uint32_t kPaper = 0xFFF8F4F0u;
constexpr uint32_t kInkColour = 0xFF202020u;

enum TPattern { PATTERN_OPEN = 0, PATTERN_CELLS = 1 };

// 80 x 125 cells of 50 x 48 pixels with 2-pixel lines; the seed lies on the
// lines for the cells and anywhere for the open canvas.
void PaintCanvas(CImageTile32& image, int32_t pattern)
{
    image.Fill(TPixel32{kPaper});
    image.PrepareTiles(0, 0, kWidth, kHeight);
    if (pattern != PATTERN_CELLS)
        return;
    for (int32_t x = 0; x < kWidth; x += 50)
        image.FillRect(x, 0, 2, kHeight, TPixel32{kInkColour});
    for (int32_t y = 0; y < kHeight; y += 48)
        image.FillRect(0, y, kWidth, 2, TPixel32{kInkColour});
}

const CImageTile32& Canvas(int32_t pattern)
{
    static std::unique_ptr<CImageTile32> canvases[2];
    if (!canvases[pattern]) {
        canvases[pattern].reset(new CImageTile32(kWidth, kHeight));
        PaintCanvas(*canvases[pattern], pattern);
    }
    return *canvases[pattern];
}

// OpenCV fills one- and three-channel images only: the canvas is opaque, so
// its blue, green and red bytes stand for it.
cv::Mat CanvasMat(int32_t pattern)
{
    const CImageTile32& image = Canvas(pattern);
    cv::Mat bgra(kHeight, kWidth, CV_8UC4);
    std::unique_ptr<TPixel32[]> row(new TPixel32[static_cast<size_t>(image.m_tilesX) * 128]);
    for (int32_t y = 0; y < kHeight; ++y) {
        image.LoadRow(row.get(), 0, y, kWidth);
        std::memcpy(bgra.ptr(y), row.get(), static_cast<size_t>(kWidth) * 4);
    }
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

CMangaDoc& CanvasDoc(int32_t pattern)
{
    static std::unique_ptr<CMangaDoc> docs[2];
    if (!docs[pattern]) {
        docs[pattern].reset(new CMangaDoc(nullptr, nullptr, nullptr, nullptr));
        CMangaDoc& doc = *docs[pattern];
        doc.Clear(kWidth, kHeight);
        CMangaLayer* layer = doc.InsertLayer(-1);
        layer->Init(4, kWidth, kHeight, &doc);
        layer->m_image32.Copy(Canvas(pattern));
        CImageTile8 warm(kWidth, kHeight);
        SeedFillComposite(doc, warm, 0, 0, 255, 0, false, nullptr, nullptr);
    }
    return *docs[pattern];
}

void ReportQueue(benchmark::State& state)
{
    state.counters["queue_peak_bytes"] = static_cast<double>(GetSeedQueuePeakBytes());
}

void BM_MaskVask(benchmark::State& state)
{
    const CImageTile32& image = Canvas(static_cast<int32_t>(state.range(0)));
    ResetSeedQueuePeakBytes();
    for (auto _ : state) {
        CImageTile8 mask(kWidth, kHeight);
        TFillResult result;
        SeedFillMask(image, mask, 0, 0, 255, 0, nullptr, result);
        benchmark::DoNotOptimize(result.count);
    }
    ReportQueue(state);
}

void BM_CompositeVask(benchmark::State& state)
{
    CMangaDoc& doc = CanvasDoc(static_cast<int32_t>(state.range(0)));
    ResetSeedQueuePeakBytes();
    for (auto _ : state) {
        CImageTile8 mask(kWidth, kHeight);
        benchmark::DoNotOptimize(SeedFillComposite(doc, mask, 0, 0, 255, 0, false, nullptr, nullptr));
    }
    ReportQueue(state);
}

void BM_OpenCV(benchmark::State& state)
{
    cv::Mat image = CanvasMat(static_cast<int32_t>(state.range(0)));
    const int flags = 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
    for (auto _ : state) {
        cv::Mat mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
        benchmark::DoNotOptimize(
            cv::floodFill(image, mask, cv::Point(0, 0), cv::Scalar(), nullptr, cv::Scalar(), cv::Scalar(), flags));
    }
}

} // namespace

BENCHMARK(BM_MaskVask)->Name("seed_fill_mask32/vask")->Arg(PATTERN_OPEN)->Arg(PATTERN_CELLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV)->Name("seed_fill_mask32/opencv")->Arg(PATTERN_OPEN)->Arg(PATTERN_CELLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeVask)->Name("seed_fill_composite/vask")->Arg(PATTERN_OPEN)->Arg(PATTERN_CELLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV)->Name("seed_fill_composite/opencv")->Arg(PATTERN_OPEN)->Arg(PATTERN_CELLS)->Unit(benchmark::kMillisecond);
