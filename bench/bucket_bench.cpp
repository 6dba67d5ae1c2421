// The bucket fill's region on a 4000 x 6000 32-bit line-art page (panels,
// ring outlines, hatching, openings of 1 to 15 pixels), from a seed inside a
// large panel, with gaps 0, 2, 8 and 15, on the canvas and on the active
// layer. Peer in the same run: OpenCV's flood fill (4-connected, fixed range
// of the same tolerance, mask only) on the same pixels; for gaps above 0 the
// lines (pixels unlike the seed) first closed by a square of the gap
// (cv::morphologyEx MORPH_CLOSE). Both sides produce a new region mask every
// iteration. Peak heap above the start of one untimed run is sampled with
// mallinfo2 and printed as "ratio:" lines at exit.
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/bucket_fill.h"
#include "_manga/edit/gap_closing.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace vask;

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 6000;
constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF000000u;
constexpr int32_t kTolerance = 1;
constexpr int32_t kSeedX = 300;
constexpr int32_t kSeedY = 300;

enum TReference { REFERENCE_CANVAS = 0, REFERENCE_LAYER = 1 };

// ---- the page ----

void Ring(CImageTile32& page, int32_t cx, int32_t cy, int32_t r, int32_t opening)
{
    for (int32_t y = cy - r - 2; y <= cy + r + 2; ++y) {
        for (int32_t x = cx - r - 2; x <= cx + r + 2; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d >= r - 1.5 && d < r + 1.5 && !(y > cy && std::abs(x - cx) * 2 < opening))
                page.SetPixel(x, y, TPixel32{kInk});
        }
    }
}

// Diagonal 1-pixel lines every 8 pixels over the rectangle.
void Hatch(CImageTile32& page, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            if ((x + y) % 8 == 0)
                page.SetPixel(x, y, TPixel32{kInk});
}

// A 6-pixel panel border whose top and bottom sides have openings of 1, 3,
// .., 15 pixels.
void Panel(CImageTile32& page, int32_t x, int32_t y, int32_t w, int32_t h)
{
    page.FillRect(x, y, w, 6, TPixel32{kInk});
    page.FillRect(x, y + h - 6, w, 6, TPixel32{kInk});
    page.FillRect(x, y, 6, h, TPixel32{kInk});
    page.FillRect(x + w - 6, y, 6, h, TPixel32{kInk});
    for (int32_t opening = 1; opening <= 15; opening += 2) {
        const int32_t at = x + 150 + opening * 100;
        page.FillRect(at, y, opening, 6, TPixel32{kPaper});
        page.FillRect(at, y + h - 6, opening, 6, TPixel32{kPaper});
    }
}

// White paper, 2 x 3 panels, in each a row of rings with openings of 1 to
// 15 pixels and a hatched block in its lower part.
void PaintPage(CImageTile32& page)
{
    page.Fill(TPixel32{kPaper});
    const int32_t panelW = (kWidth - 200 - 60) / 2;
    const int32_t panelH = (kHeight - 200 - 120) / 3;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 2; ++col) {
            const int32_t x = 100 + col * (panelW + 60);
            const int32_t y = 100 + row * (panelH + 60);
            Panel(page, x, y, panelW, panelH);
            for (int32_t k = 0; k < 4; ++k)
                Ring(page, x + 300 + k * 420, y + 700, 180, 1 + 4 * k);
            Hatch(page, x + 100, y + panelH - 700, panelW - 200, 500);
        }
    }
}

// The page as a document of one 32-bit layer with its edit context.
struct TPageDoc {
    TPageDoc()
    {
        m_doc.Clear(kWidth, kHeight);
        CMangaLayer* layer = m_doc.InsertLayer(-1);
        layer->Init(4, kWidth, kHeight, &m_doc);
        PaintPage(layer->m_image32);
        m_doc.SetCurrentLayer(0);
        m_env.m_brushEnv.m_bucketThre = kTolerance;
    }
    CMangaLayer& Layer() { return *m_doc.GetLayer(0); }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TPageDoc& Page()
{
    static std::unique_ptr<TPageDoc> page;
    if (!page)
        page.reset(new TPageDoc);
    return *page;
}

// OpenCV fills one- and three-channel images: the page is opaque, so its
// blue, green and red bytes stand for it.
const cv::Mat& PageMat()
{
    static cv::Mat bgr;
    if (bgr.empty()) {
        const CImageTile32& image = Page().Layer().m_image32;
        cv::Mat bgra(kHeight, kWidth, CV_8UC4);
        std::unique_ptr<TPixel32[]> row(new TPixel32[static_cast<size_t>(image.m_tilesX) * 128]);
        for (int32_t y = 0; y < kHeight; ++y) {
            image.LoadRow(row.get(), 0, y, kWidth);
            std::memcpy(bgra.ptr(y), row.get(), static_cast<size_t>(kWidth) * 4);
        }
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    }
    return bgr;
}

// ---- the two sides ----

// Our region: the press's own steps without the painting.
int32_t FillVask(int32_t reference, int32_t gap)
{
    TPageDoc& page = Page();
    page.m_env.m_brushEnv.m_bucketGap = gap;
    CImageTile8 region(kWidth, kHeight);
    if (reference == REFERENCE_CANVAS) {
        if (gap > 0)
            return FillCompositeWithGapClosing(&page.m_edit, kSeedX, kSeedY, region, nullptr) ? 1 : 0;
        const int32_t done = SeedFillComposite(page.m_doc, region, kSeedX, kSeedY, 255, kTolerance, false, nullptr,
                                               nullptr);
        page.m_doc.ClearCompositeCache();
        return done;
    }
    if (gap > 0) {
        CImageTile8 wall(kWidth, kHeight);
        BuildLayerWallsDoc(page.Layer(), wall, kSeedX, kSeedY, kTolerance);
        return FillWithGapClosing(kSeedX, kSeedY, nullptr, wall, region, gap) ? 1 : 0;
    }
    TFillResult result;
    return SeedFillMask(page.Layer().m_image32, region, kSeedX, kSeedY, 255, kTolerance, nullptr, result) ? 1 : 0;
}

int32_t FillOpenCV(int32_t gap)
{
    const cv::Mat& image = PageMat();
    const int flags = 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
    const cv::Scalar range(kTolerance, kTolerance, kTolerance);
    cv::Mat mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
    if (gap == 0)
        return cv::floodFill(image, mask, cv::Point(kSeedX, kSeedY), cv::Scalar(), nullptr, range, range, flags);
    const cv::Vec3b seed = image.at<cv::Vec3b>(kSeedY, kSeedX);
    cv::Mat similar;
    cv::inRange(image, cv::Scalar(seed[0], seed[1], seed[2]) - range, cv::Scalar(seed[0], seed[1], seed[2]) + range,
                similar);
    cv::Mat lines = 255 - similar;
    cv::Mat closed;
    cv::morphologyEx(lines, closed, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(gap, gap)));
    return cv::floodFill(closed, mask, cv::Point(kSeedX, kSeedY), cv::Scalar(), nullptr, cv::Scalar(), cv::Scalar(),
                         flags);
}

// ---- peak heap ----

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The largest heap in use above the start while run works, sampled by a
// second thread every 100 microseconds.
size_t PeakHeap(const std::function<void()>& run)
{
    const size_t base = HeapInUse();
    std::atomic<bool> done(false);
    std::atomic<size_t> peak(base);
    std::thread sampler([&] {
        while (!done.load()) {
            const size_t now = HeapInUse();
            if (now > peak.load())
                peak.store(now);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    run();
    done.store(true);
    sampler.join();
    return std::max(peak.load(), HeapInUse()) - base;
}

// Peak bytes by case and side, printed as ratios when the run ends.
struct CPeakTable {
    std::map<std::string, std::map<std::string, size_t>> m_peaks;
    ~CPeakTable()
    {
        for (const auto& item : m_peaks) {
            const auto ours = item.second.find("vask");
            const auto peer = item.second.find("opencv");
            if (ours == item.second.end() || peer == item.second.end() || ours->second == 0)
                continue;
            std::printf("ratio: %-48s vask %10.1f MiB  %-10s %10.1f MiB  memory x%.2f\n",
                        ("peak_heap" + item.first).c_str(), ours->second / 1048576.0, "opencv",
                        peer->second / 1048576.0, static_cast<double>(peer->second) / ours->second);
        }
    }
};

CPeakTable& Peaks()
{
    static CPeakTable table;
    return table;
}

std::string CaseKey(int32_t reference, int32_t gap)
{
    return std::string(reference == REFERENCE_CANVAS ? "/canvas" : "/layer") + "/" + std::to_string(gap);
}

void BM_Vask(benchmark::State& state)
{
    const int32_t reference = static_cast<int32_t>(state.range(0));
    const int32_t gap = static_cast<int32_t>(state.range(1));
    Page();
    const size_t peak = PeakHeap([&] { FillVask(reference, gap); });
    Peaks().m_peaks[CaseKey(reference, gap)]["vask"] = peak;
    state.counters["peak_heap_MiB"] = peak / 1048576.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FillVask(reference, gap));
}

void BM_OpenCV(benchmark::State& state)
{
    const int32_t reference = static_cast<int32_t>(state.range(0));
    const int32_t gap = static_cast<int32_t>(state.range(1));
    PageMat();
    const size_t peak = PeakHeap([&] { FillOpenCV(gap); });
    Peaks().m_peaks[CaseKey(reference, gap)]["opencv"] = peak;
    state.counters["peak_heap_MiB"] = peak / 1048576.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FillOpenCV(gap));
}

void Cases(benchmark::internal::Benchmark* b)
{
    for (int32_t reference : {REFERENCE_CANVAS, REFERENCE_LAYER})
        for (int32_t gap : {0, 2, 8, 15})
            b->Args({reference, gap});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Vask)->Name("bucket_fill/vask")->Apply(Cases);
BENCHMARK(BM_OpenCV)->Name("bucket_fill/opencv")->Apply(Cases);
