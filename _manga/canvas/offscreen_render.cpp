#include "_manga/canvas/offscreen_render.h"

#include "_manga/core/parallel.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <vector>

namespace vask {

namespace {

const int32_t kRenderBandRows = 128;

// The source coordinate sampled for target position i of n over a side of size.
int32_t SampleAt(int32_t i, int32_t n, int32_t size)
{
    return static_cast<int32_t>((static_cast<int64_t>(i) * size + size / 2) / n);
}

// The bands one worker renders; the target rows they feed belong to it alone.
struct TSampleBands {
    CMangaDoc* m_doc;
    const TRenderParam* m_param;
    CImage32* m_image;
    std::vector<int32_t> m_bands;
};

void SampleBandsJob(void* param)
{
    const TParallelFuncParam* item = static_cast<const TParallelFuncParam*>(param);
    const TSampleBands& job = *static_cast<TSampleBands*>(item->GetData());
    CMangaDoc& doc = *job.m_doc;
    CImage32& image = *job.m_image;
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    CImage32 band(doc.GetWidth(), kRenderBandRows);
    for (const int32_t b : job.m_bands) {
        doc.GetCompositor()->RenderBand(&band, nullptr, job.m_param, b, 0, item->GetWorkerIndex());
        for (int32_t y = 0; y < h; ++y) {
            const int32_t sy = SampleAt(y, h, doc.GetHeight()) - b * kRenderBandRows;
            if (sy < 0 || sy >= kRenderBandRows)
                continue;
            for (int32_t x = 0; x < w; ++x)
                image.SetPixelUnchecked(x, y, band.GetPixel(SampleAt(x, w, doc.GetWidth()), sy));
        }
    }
}

} // namespace

void RenderDocumentImage(CMangaDoc& doc, CImage32& image)
{
    if (doc.GetWidth() <= 0 || doc.GetHeight() <= 0 || doc.GetCompositor() == nullptr)
        return;
    TRenderParam param;
    param.SetBackground(doc);
    // Only the bands holding a sampled row are rendered.
    std::vector<int32_t> bands;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        const int32_t b = SampleAt(y, image.GetHeight(), doc.GetHeight()) / kRenderBandRows;
        if (bands.empty() || bands.back() != b)
            bands.push_back(b);
    }
    const int32_t workers = GetThreadCountFor(static_cast<int>(bands.size()));
    std::vector<TSampleBands> jobs(static_cast<size_t>(workers), TSampleBands{&doc, &param, &image, {}});
    for (size_t i = 0; i < bands.size(); ++i)
        jobs[i % jobs.size()].m_bands.push_back(bands[i]);
    CLayerCompositor& compositor = *doc.GetCompositor();
    bool clipping = false;
    bool masking = false;
    bool draft = false;
    compositor.SuspendFolderFlags(&param, clipping, masking, draft);
    TParallelFunc run(SampleBandsJob);
    ParallelForEach(run, jobs);
    compositor.RestoreFolderFlags(&param, clipping, masking, draft);
}

} // namespace vask
