#include "_manga/canvas/manga_view.h"
#include "_manga/brush/brush_env.h"

#include "_manga/canvas/view_compositor.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/profiling.h"
#include "_manga/core/stream_copy.h"
#include "_manga/core/timing.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_rotate.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/pixel/span_32_simd.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <typeinfo>

namespace vask {

namespace {

const int32_t kTile = CViewTileCache::kTileSize;
const int32_t kParallelTiles = 15;
const int64_t kParallelRotatePixels = 0x3FFFF;
const int32_t kMinBandRows = 128;
const int32_t kPresentRows = 16;
// The cells under overlay marks after trading pixels (two copies and a blend
// a pixel) are shared out past this many pixels, in bands of rows.
const int64_t kParallelKeepPixels = 0xFFFF;
const int32_t kKeepBandRows = 4;
// Rows of work image composed at a time: tiles, then the grid over them
// while they are still in cache.
const int32_t kAssembleRows = 16;
// Rows of a tile below the one placed whose lines are fetched meanwhile.
const int32_t kPlaceAheadRows = 4;
const size_t kCacheLine = 64;
// Work rows beyond kAssembleRows / residual a band of layer rows may sample:
// the rounding of its first and last rows and the row below the last.
const int32_t kBandSlackRows = 8;
// Bands of work rows the band image of the banded scaling holds.
const int32_t kBandsHeld = 4;
const int32_t kMaxFactor = 128;
// Work pixels beyond the view's mapped corners a bilinear sample may read,
// with room for the rounding of the fixed-point mapping.
const double kSampleMargin = 3.0;
const double kRightAngleReach = 0.1;
const int32_t kDebugTintOpacity = 64;
const int32_t kFrameOpacity = 128;
const uint32_t kDocBoundsColour = 0xff808080u;
const uint32_t kBlack = 0xff000000u;
// The reference rectangle of a layer alignment preview.
const uint32_t kAlignRectColour = 0xff0078d7u;

// Profiling slots of the pipeline.
enum {
    PROFILE_WORK_IMAGE = 1,
    PROFILE_RULERS = 2,
    PROFILE_TILES = 3,
    PROFILE_ACQUIRE = 4,
    PROFILE_RENDER = 5,
    PROFILE_RENDERED = 6,
    PROFILE_ASSEMBLE = 7,
    PROFILE_ROTATE = 9,
    PROFILE_PRESENT = 10,
};

class CProfileScope {
public:
    explicit CProfileScope(int slot) : m_slot(slot) { GetProfileTimer().Start(slot); }
    ~CProfileScope() { GetProfileTimer().Stop(m_slot); }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    int m_slot;
};

// The compositor's tile pass at a level from construction to destruction.
class CTilePassScope {
public:
    CTilePassScope(CViewCompositor& compositor, int32_t level) : m_compositor(compositor)
    {
        m_compositor.StartTilePass(level);
    }
    ~CTilePassScope() { m_compositor.EndTilePass(); }
    CTilePassScope(const CTilePassScope&) = delete;
    CTilePassScope& operator=(const CTilePassScope&) = delete;

private:
    CViewCompositor& m_compositor;
};

// Nearest-neighbour copy of src's (sx, sy, sw, sh) onto dst's (dx, dy, dw, dh),
// written only inside within.
void StretchNearest(CImage32& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& src, int32_t sx,
                    int32_t sy, int32_t sw, int32_t sh, const TRect& within)
{
    if (sw <= 0 || sh <= 0)
        return;
    const TRect clip =
        GetIntersectRect(GetIntersectRect(TRect(dx, dy, dw, dh), TRect(dst.GetWidth(), dst.GetHeight())), within);
    for (int32_t y = clip.y; y < clip.GetBottom(); ++y) {
        const int32_t srcY = sy + static_cast<int32_t>(static_cast<int64_t>(y - dy) * sh / dh);
        const TPixel32* in = src.PixelPtrUncheckedConst(0, srcY);
        TPixel32* out = dst.PixelPtrUnchecked(0, y);
        for (int32_t x = clip.x; x < clip.GetRight(); ++x)
            out[x] = in[sx + static_cast<int32_t>(static_cast<int64_t>(x - dx) * sw / dw)];
    }
}

// Writes count pixels to out: each pixel of in repeated up times, the first
// one only first times (1 <= first <= up).
void RepeatPixels(TPixel32* out, const TPixel32* in, int32_t count, int32_t up, int32_t first)
{
    int32_t left = count;
    int32_t repeat = first;
    if (up == 2) {
        // The common doubling: four pixels become eight in two stores.
        if (repeat == 1 && left > 0) {
            *out++ = *in++;
            --left;
        }
        for (; left >= 8; in += 4, out += 8, left -= 8) {
            const __m128i four = Load4(in);
            Store4(out, _mm_unpacklo_epi32(four, four));
            Store4(out + 4, _mm_unpackhi_epi32(four, four));
        }
        repeat = up;
    }
    for (; left > 0; ++in, repeat = up) {
        const int32_t run = std::min(repeat, left);
        std::fill_n(out, run, *in);
        out += run;
        left -= run;
    }
}

// The pixels of src's (sx, sy, w, h), each made an up x up block, onto dst's
// rectangle (dx, dy, w x up, h x up), written only inside within: the same
// pixels as StretchNearest for a whole factor, each output row that repeats
// the one above copied from it.
void EnlargeWhole(CImage32& dst, int32_t dx, int32_t dy, const CImage32& src, int32_t sx, int32_t sy, int32_t w,
                  int32_t h, int32_t up, const TRect& within)
{
    if (w <= 0 || h <= 0)
        return;
    const TRect clip = GetIntersectRect(
        GetIntersectRect(TRect(dx, dy, w * up, h * up), TRect(dst.GetWidth(), dst.GetHeight())), within);
    if (clip.IsEmpty())
        return;
    const size_t rowBytes = static_cast<size_t>(clip.w) * sizeof(TPixel32);
    int32_t lastSrcY = -1;
    for (int32_t y = clip.y; y < clip.GetBottom(); ++y) {
        const int32_t srcY = sy + (y - dy) / up;
        TPixel32* out = dst.PixelPtrUnchecked(clip.x, y);
        if (srcY == lastSrcY) {
            std::memcpy(out, dst.PixelPtrUnchecked(clip.x, y - 1), rowBytes);
            continue;
        }
        lastSrcY = srcY;
        RepeatPixels(out, src.PixelPtrUncheckedConst(sx + (clip.x - dx) / up, srcY), clip.w, up,
                     up - (clip.x - dx) % up);
    }
}

// The parallel tile pass: every task takes the next slot not yet taken
// until none is left, so that a task whose thread waits for a processor
// leaves its share to the others.
// With placements (one per slot), each tile rendered goes straight into the
// view's target.
struct TTileRenderJob {
    CViewTileCache* m_cache;
    CViewCompositor* m_compositor;
    const std::vector<int32_t>* m_slots;
    const std::vector<TRect>* m_rects;
    std::atomic<size_t>* m_next;
    int32_t m_level;
    double m_scale;
    CMangaView* m_view;
    CImage32* m_target;
    const std::vector<TTilePlacement>* m_placements;
    int32_t m_up;
    bool m_overlays;
    // Work this task does first (the calling thread's task); null for none.
    const std::function<void()>* m_first;
};

void RenderTileJob(void* param)
{
    TParallelFuncParam* p = static_cast<TParallelFuncParam*>(param);
    const TTileRenderJob& job = *static_cast<const TTileRenderJob*>(p->GetData());
    if (job.m_first != nullptr && *job.m_first)
        (*job.m_first)();
    for (size_t item = (*job.m_next)++; item < job.m_slots->size(); item = (*job.m_next)++) {
        const TRect& r = (*job.m_rects)[item];
        const int32_t slot = (*job.m_slots)[item];
        // A tile placed unscaled right away goes to the layer image from the
        // worker's own copy, which is still in cache.
        CImage32* own = job.m_placements != nullptr && job.m_up == 1
                            ? job.m_cache->RenderTileStreamed(job.m_compositor, slot, r.x, r.y, job.m_level,
                                                              job.m_scale, p->GetWorkerIndex())
                            : nullptr;
        if (own != nullptr) {
            job.m_view->PlaceRenderedTile(*job.m_target, (*job.m_placements)[item], *own, job.m_overlays);
            continue;
        }
        job.m_cache->RenderTile(job.m_compositor, slot, r.x, r.y, job.m_level, job.m_scale, p->GetWorkerIndex());
        if (job.m_placements != nullptr)
            job.m_view->AssembleTile(*job.m_target, (*job.m_placements)[item], job.m_up, job.m_overlays);
    }
}

// The rectangle cut into bands of rows rows, top first.
std::vector<TRect> CutIntoBands(const TRect& rect, int32_t rows)
{
    std::vector<TRect> bands;
    for (int32_t y = rect.y; y < rect.GetBottom(); y += rows)
        bands.push_back(TRect(rect.x, y, rect.w, std::min(rows, rect.GetBottom() - y)));
    return bands;
}

// One band of the parallel present.
struct TBlendBandJob {
    CImage32* m_display;
    CImage32* m_layer;
    const CImage32* m_overlay;
    TRect m_rect;
};

// The layer image's rect copied to the display with the overlay blended
// over it, kPresentRows rows at a time so that the blend finds the copied
// rows still in cache. With keepLayer the display shows the layer's pixels
// already: they are copied to the layer image before the blend.
void PresentRect(CImage32& display, CImage32& layer, const CImage32& overlay, const TRect& rect, bool keepLayer,
                 int32_t worker)
{
    TBltContext<CImage32> copy;
    copy.m_op = PAINT_COPY;
    copy.m_thread = worker;
    TBltContext<CImage32> blend;
    blend.m_op = PAINT_NORMAL;
    blend.m_thread = worker;
    for (int32_t y = rect.y; y < rect.GetBottom(); y += kPresentRows) {
        const TRect rows(rect.x, y, rect.w, std::min(kPresentRows, rect.GetBottom() - y));
        if (keepLayer)
            Blt<CImage32, CImage32>(copy, layer, rows.x, rows.y, display, rows);
        else
            Blt<CImage32, CImage32>(copy, display, rows.x, rows.y, layer, rows);
        Blt<CImage32, CImage32>(blend, display, rows.x, rows.y, overlay, rows);
    }
}

void BlendBandJob(void* param)
{
    TParallelFuncParam* p = static_cast<TParallelFuncParam*>(param);
    const TBlendBandJob& job = *static_cast<const TBlendBandJob*>(p->GetData());
    PresentRect(*job.m_display, *job.m_layer, *job.m_overlay, job.m_rect, false, p->GetWorkerIndex());
}

// Parts of the display to present again: those with overlay marks get the
// overlay blended, the others (a clear overlay) only the layer copied; with
// m_keepLayer the display shows the layer's pixels already (PresentRect).
struct TPresentRuns {
    CImage32* m_display;
    CImage32* m_layer;
    const CImage32* m_overlay;
    std::vector<TRect> m_marked;
    std::vector<TRect> m_clear;
    bool m_keepLayer = false;
};

// One marked or clear part of the runs presented.
void PresentPart(const TPresentRuns& runs, const TRect& r, bool marked, int32_t worker)
{
    if (marked) {
        PresentRect(*runs.m_display, *runs.m_layer, *runs.m_overlay, r, runs.m_keepLayer, worker);
        return;
    }
    TBltContext<CImage32> copy;
    copy.m_op = PAINT_COPY;
    copy.m_thread = worker;
    Blt<CImage32, CImage32>(copy, *runs.m_display, r.x, r.y, *runs.m_layer, r);
}

void PresentRuns(const TPresentRuns& runs, int32_t worker)
{
    for (const TRect& r : runs.m_marked)
        PresentPart(runs, r, true, worker);
    for (const TRect& r : runs.m_clear)
        PresentPart(runs, r, false, worker);
}

// The runs of a parallel present cut into bands, the marked ones first;
// every task takes the next band not yet taken until none is left, so that
// a task whose thread waits for a processor leaves its share to the others.
struct TPresentBands {
    const TPresentRuns* m_runs;
    std::vector<TRect> m_bands;
    size_t m_marked; // bands below this index are marked
    std::atomic<size_t> m_next{0};
};

// One task of the parallel present and the work it does first (the
// calling thread's task); null for none.
struct TPresentTask {
    TPresentBands* m_bands;
    const std::function<void()>* m_first;
};

void PresentBandsJob(void* param)
{
    TParallelFuncParam* p = static_cast<TParallelFuncParam*>(param);
    const TPresentTask& task = *static_cast<const TPresentTask*>(p->GetData());
    if (task.m_first != nullptr && *task.m_first)
        (*task.m_first)();
    TPresentBands& bands = *task.m_bands;
    for (size_t k = bands.m_next++; k < bands.m_bands.size(); k = bands.m_next++)
        PresentPart(*bands.m_runs, bands.m_bands[k], k < bands.m_marked, p->GetWorkerIndex());
}

// PresentRuns, its runs shared among the workers past parallelPixels pixels,
// cut into bands of bandRows rows (so that a few wide runs share out too);
// the calling thread runs alongside (when given) while the workers start,
// or first when it presents alone.
void PresentRunsInParts(const TPresentRuns& runs, int64_t parallelPixels, int32_t bandRows,
                        const std::function<void()>& alongside)
{
    int64_t pixels = 0;
    for (const std::vector<TRect>* list : {&runs.m_marked, &runs.m_clear})
        for (const TRect& run : *list)
            pixels += static_cast<int64_t>(run.w) * run.h;
    if (!IsMultiThread() || pixels <= parallelPixels) {
        if (alongside)
            alongside();
        PresentRuns(runs, -1);
        return;
    }
    TPresentBands bands;
    bands.m_runs = &runs;
    for (const TRect& run : runs.m_marked)
        for (const TRect& band : CutIntoBands(run, bandRows))
            bands.m_bands.push_back(band);
    bands.m_marked = bands.m_bands.size();
    for (const TRect& run : runs.m_clear)
        for (const TRect& band : CutIntoBands(run, bandRows))
            bands.m_bands.push_back(band);
    std::vector<TPresentTask> tasks(std::min(bands.m_bands.size(), static_cast<size_t>(GetThreadCount())),
                                    TPresentTask{&bands, nullptr});
    // The last task is the calling thread's (ParallelFor runs it there).
    tasks.back().m_first = &alongside;
    TParallelFunc job(PresentBandsJob);
    ParallelForEach(job, tasks);
}

// Bands of the whole-view blend: the thread count, halved while a band
// would be shorter than 128 rows; 1 for 128 rows or fewer.
int32_t CountBlendBands(int32_t height)
{
    if (height <= kMinBandRows)
        return 1;
    int32_t n = GetThreadCount();
    while (n > 1 && (height + n - 1) / n < kMinBandRows)
        n /= 2;
    return n;
}

// Black outlines of the present tiles of a layer bitmap placed at (ox, oy).
template <class TTiled>
void OutlineTiles(CViewOverlay& overlay, const TTiled& image, int32_t ox, int32_t oy)
{
    const int32_t size = TTiled::kTileSize;
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            if (image.m_tiles[row * image.m_tilesX + col] != nullptr)
                overlay.DrawDocRect(TRect(ox + col * size, oy + row * size, size, size), kBlack);
        }
    }
}

// OutlineTiles of the bitmap of the layer's kind, or of its stroke backup.
void OutlineLayerTiles(CViewOverlay& overlay, const CMangaLayer& layer, bool backup)
{
    const int32_t x = layer.GetOfsX();
    const int32_t y = layer.GetOfsY();
    switch (layer.GetKind()) {
    case 1:
        OutlineTiles(overlay, backup ? layer.m_orig1 : layer.m_image1, x, y);
        break;
    case 2:
        OutlineTiles(overlay, backup ? layer.m_orig8 : layer.m_image8, x, y);
        break;
    case 3:
        OutlineTiles(overlay, backup ? layer.m_orig16 : layer.m_image16, x, y);
        break;
    case 4:
    case 9:
        OutlineTiles(overlay, backup ? layer.m_orig32 : layer.m_image32, x, y);
        break;
    case 5:
        OutlineTiles(overlay, backup ? layer.m_orig64 : layer.m_image64, x, y);
        break;
    default:
        break;
    }
}

// Asks for the lines of bytes bytes from p, read once soon.
void PrefetchOnce(const TPixel32* p, size_t bytes)
{
    const char* first = reinterpret_cast<const char*>(p);
    for (size_t b = 0; b < bytes; b += kCacheLine)
        __builtin_prefetch(first + b, 0, 0);
}

// The placement's part copied to its rectangle, enlarged up times, written
// only inside within.
void PlaceTile(CImage32& work, const TTilePlacement& placement, int32_t up, const TRect& within)
{
    const TRect& part = placement.m_part;
    const TRect& out = placement.m_out;
    if (up == 1) {
        // The part's rows copied as they are, without a blit's set-up for every tile.
        const TRect c = GetIntersectRect(GetIntersectRect(out, within), TRect(work.GetWidth(), work.GetHeight()));
        const size_t rowBytes = static_cast<size_t>(c.w) * sizeof(TPixel32);
        const CImage32& tile = *placement.m_tile;
        const int32_t sx = part.x + c.x - out.x;
        for (int32_t y = c.y; y < c.GetBottom(); ++y) {
            const int32_t sy = part.y + y - out.y;
            // A band copies a few rows of each tile in turn: runs too short
            // for the processor's own prefetch to keep up with the copy.
            if (sy + kPlaceAheadRows < tile.GetHeight())
                PrefetchOnce(tile.PixelPtrUncheckedConst(sx, sy + kPlaceAheadRows), rowBytes);
            CopyStreaming(work.PixelPtrUnchecked(c.x, y), tile.PixelPtrUncheckedConst(sx, sy), rowBytes);
        }
        FinishStreaming();
    } else {
        EnlargeWhole(work, out.x, out.y, *placement.m_tile, part.x, part.y, part.w, part.h, up, within);
    }
}

TRect Everywhere()
{
    return TRect(INT32_MIN / 2, INT32_MIN / 2, INT32_MAX, INT32_MAX);
}

// One task of the tile assembly: some bands of rows of the written area.
struct TAssembleJob {
    CMangaView* m_view;
    CImage32* m_target;
    const std::vector<TTilePlacement>* m_placements;
    const std::vector<TRect>* m_bands;
    std::vector<int32_t> m_items;
    int32_t m_up;
    bool m_overlays;
    TGridColumns* m_columns; // the job's own: its bands go one after another
};

void AssembleJob(void* param)
{
    TParallelFuncParam* p = static_cast<TParallelFuncParam*>(param);
    const TAssembleJob& job = *static_cast<const TAssembleJob*>(p->GetData());
    for (int32_t item : job.m_items)
        job.m_view->AssembleRect(*job.m_target, *job.m_placements, job.m_up, (*job.m_bands)[static_cast<size_t>(item)],
                                 job.m_overlays, job.m_columns);
}

// One task of the tile-by-tile assembly: every task takes the next
// placement not yet taken until none is left.
struct TPlaceTilesJob {
    CMangaView* m_view;
    CImage32* m_target;
    const std::vector<TTilePlacement>* m_placements;
    std::atomic<size_t>* m_next;
    bool m_overlays;
};

// The placement's tile copied to a tile of the thread's, which takes the
// document-space overlays while in cache and is streamed into the target.
void PlaceTileStreamed(CMangaView& view, CImage32& target, const TTilePlacement& placement, bool overlays)
{
    thread_local CImage32 s_own(kTile, kTile);
    const CImage32& tile = *placement.m_tile;
    const size_t rowBytes = static_cast<size_t>(kTile) * sizeof(TPixel32);
    for (int32_t y = placement.m_part.y; y < placement.m_part.GetBottom(); ++y)
        std::memcpy(s_own.PixelPtrUnchecked(0, y), tile.PixelPtrUncheckedConst(0, y), rowBytes);
    view.PlaceRenderedTile(target, placement, s_own, overlays);
}

void PlaceTilesJob(void* param)
{
    const TPlaceTilesJob& job =
        *static_cast<const TPlaceTilesJob*>(static_cast<TParallelFuncParam*>(param)->GetData());
    const std::vector<TTilePlacement>& placements = *job.m_placements;
    for (size_t k = (*job.m_next)++; k < placements.size(); k = (*job.m_next)++)
        PlaceTileStreamed(*job.m_view, *job.m_target, placements[k], job.m_overlays);
}

// The part of the work image a turned frame samples: the corners of the
// layer image it is turned into mapped into it, in order around them.
struct TSampledQuad {
    double m_x[4];
    double m_y[4];
};

TSampledQuad MapViewIntoWork(int32_t viewW, int32_t viewH, double angle, double residual, const double* pair,
                             int32_t workW, int32_t workH)
{
    const int32_t xs[4] = {0, viewW, viewW, 0};
    const int32_t ys[4] = {0, 0, viewH, viewH};
    TSampledQuad quad;
    for (int32_t k = 0; k < 4; ++k)
        MapToRotateSource(viewW, viewH, angle, residual, pair, workW / 2, workH / 2, xs[k], ys[k], quad.m_x[k],
                          quad.m_y[k]);
    return quad;
}

// The projections of the quad's corners and of the rectangle's on the axis
// (ax, ay) overlap.
bool OverlapsOnAxis(const TSampledQuad& quad, double x0, double y0, double x1, double y1, double ax, double ay)
{
    double quadMin = quad.m_x[0] * ax + quad.m_y[0] * ay;
    double quadMax = quadMin;
    for (int32_t k = 1; k < 4; ++k) {
        const double p = quad.m_x[k] * ax + quad.m_y[k] * ay;
        quadMin = std::min(quadMin, p);
        quadMax = std::max(quadMax, p);
    }
    const double a = x0 * ax;
    const double b = x1 * ax;
    const double rectMin = std::min(a, b) + std::min(y0 * ay, y1 * ay);
    const double rectMax = std::max(a, b) + std::max(y0 * ay, y1 * ay);
    return rectMax >= quadMin && rectMin <= quadMax;
}

// The rectangle, grown by margin on every side, meets the quad (a
// parallelogram, whose two edge directions give its axes): no axis of
// either separates them.
bool MeetsQuad(const TRect& rect, const TSampledQuad& quad, double margin)
{
    const double x0 = rect.x - margin;
    const double y0 = rect.y - margin;
    const double x1 = rect.GetRight() + margin;
    const double y1 = rect.GetBottom() + margin;
    if (!OverlapsOnAxis(quad, x0, y0, x1, y1, 1.0, 0.0) || !OverlapsOnAxis(quad, x0, y0, x1, y1, 0.0, 1.0))
        return false;
    for (int32_t k = 0; k < 2; ++k) {
        const double dx = quad.m_x[k + 1] - quad.m_x[k];
        const double dy = quad.m_y[k + 1] - quad.m_y[k];
        if (!OverlapsOnAxis(quad, x0, y0, x1, y1, -dy, dx))
            return false;
    }
    return true;
}

// The placements no pixel of the sampled part reads left out.
void DropUnsampledPlacements(std::vector<TTilePlacement>& placements, const TSampledQuad& sampled)
{
    placements.erase(std::remove_if(placements.begin(), placements.end(),
                                    [&sampled](const TTilePlacement& placement) {
                                        return !MeetsQuad(placement.m_out, sampled, kSampleMargin);
                                    }),
                     placements.end());
}

// The columns of the quad grown by margin that rows y0 .. y1 - 1 meet, as
// the rectangle of those rows; empty when they miss it.
TRect GetQuadRowSpan(const TSampledQuad& quad, int32_t y0, int32_t y1, double margin)
{
    const double top = y0 - margin;
    const double bottom = y1 + margin;
    double left = 0.0;
    double right = 0.0;
    bool met = false;
    const auto take = [&](double x) {
        left = met ? std::min(left, x) : x;
        right = met ? std::max(right, x) : x;
        met = true;
    };
    for (int32_t k = 0; k < 4; ++k) {
        const double ax = quad.m_x[k];
        const double ay = quad.m_y[k];
        const double bx = quad.m_x[(k + 1) % 4];
        const double by = quad.m_y[(k + 1) % 4];
        if (ay >= top && ay <= bottom)
            take(ax);
        for (const double line : {top, bottom}) {
            if ((ay < line) != (by < line))
                take(ax + (bx - ax) * (line - ay) / (by - ay));
        }
    }
    if (!met)
        return TRect();
    const int32_t x0 = static_cast<int32_t>(std::floor(left - margin));
    const int32_t x1 = static_cast<int32_t>(std::ceil(right + margin));
    return TRect(x0, y0, x1 - x0, y1 - y0);
}

// The bands of rows cut to the columns of the sampled part they meet, the
// bands that miss it left out.
void ClipToSampled(std::vector<TRect>& bands, const TSampledQuad& sampled)
{
    std::vector<TRect> clipped;
    for (const TRect& band : bands) {
        const TRect part =
            GetIntersectRect(band, GetQuadRowSpan(sampled, band.y, band.GetBottom(), kSampleMargin));
        if (!part.IsEmpty())
            clipped.push_back(part);
    }
    bands.swap(clipped);
}

// One band of rows of the fill around the placed tiles.
struct TFillAroundJob {
    CImage32* m_image;
    TRect m_bounds;
    TRect m_rows;
    TPixel32 m_colour;
    const TSampledQuad* m_sampled; // null: the whole rows
};

// Fills the rows of the band with colour outside bounds, only inside within.
void FillAroundBand(CImage32& image, const TRect& bounds, const TRect& rows, TPixel32 colour, const TRect& within)
{
    const TRect band = GetIntersectRect(GetIntersectRect(rows, within), TRect(image.GetWidth(), image.GetHeight()));
    if (band.IsEmpty())
        return;
    const int32_t left = std::min(bounds.x, band.GetRight());
    const int32_t right = std::max(bounds.GetRight(), band.x);
    for (int32_t y = band.y; y < band.GetBottom(); ++y) {
        if (y < bounds.y || y >= bounds.GetBottom()) {
            image.FillRect(band.x, y, band.w, 1, colour);
            continue;
        }
        if (band.x < left)
            image.FillRect(band.x, y, left - band.x, 1, colour);
        if (right < band.GetRight())
            image.FillRect(right, y, band.GetRight() - right, 1, colour);
    }
}

void FillAroundJob(void* param)
{
    const TFillAroundJob& job =
        *static_cast<const TFillAroundJob*>(static_cast<TParallelFuncParam*>(param)->GetData());
    if (job.m_sampled == nullptr) {
        FillAroundBand(*job.m_image, job.m_bounds, job.m_rows, job.m_colour, job.m_rows);
        return;
    }
    // Band by band, only the columns the sampled part meets.
    for (const TRect& rows : CutIntoBands(job.m_rows, kAssembleRows))
        FillAroundBand(*job.m_image, job.m_bounds, rows, job.m_colour,
                       GetQuadRowSpan(*job.m_sampled, rows.y, rows.GetBottom(), kSampleMargin));
}

// Fills the image with colour where no placement lands (with sampled, only
// over that part), in bands of rows shared among the workers when parallel;
// nothing (no workers woken) when the placements cover the image.
void FillAroundTiles(CImage32& image, const std::vector<TTilePlacement>& placements, TPixel32 colour, bool parallel,
                     const TSampledQuad* sampled = nullptr)
{
    const TRect bounds = GetPlacedBounds(image, placements);
    if (bounds == TRect(image.GetWidth(), image.GetHeight()))
        return;
    const int32_t h = image.GetHeight();
    const int32_t parts = parallel ? GetThreadCount() : 1;
    const int32_t step = std::max(kAssembleRows, (h + parts - 1) / parts);
    std::vector<TFillAroundJob> jobs;
    for (int32_t y = 0; y < h; y += step)
        jobs.push_back(
            TFillAroundJob{&image, bounds, TRect(0, y, image.GetWidth(), std::min(step, h - y)), colour, sampled});
    TParallelFunc job(FillAroundJob);
    ParallelForEach(job, jobs);
}

int32_t RoundUpEven(int32_t v)
{
    return v + (v & 1);
}

// For every tile of rects, the slot the tile at the same corner of before
// sat in, -1 for a corner new to the list: both lists go row by row, each
// row left to right.
std::vector<int32_t> CarrySlotHints(const std::vector<TRect>& before, const std::vector<int32_t>& slots,
                                    const std::vector<TRect>& rects)
{
    std::vector<int32_t> hints(rects.size(), -1);
    const size_t known = std::min(before.size(), slots.size());
    size_t b = 0;
    for (size_t k = 0; k < rects.size(); ++k) {
        const TRect& r = rects[k];
        while (b < known && (before[b].y < r.y || (before[b].y == r.y && before[b].x < r.x)))
            ++b;
        if (b < known && before[b].x == r.x && before[b].y == r.y)
            hints[k] = slots[b];
    }
    return hints;
}

} // namespace

// The part of the image no placement lands in: the placements are disjoint
// grid cells; when they tile their bounding rectangle everything outside
// it, else (empty bounds) the whole image.
TRect GetPlacedBounds(const CImage32& image, const std::vector<TTilePlacement>& placements)
{
    const TRect all(image.GetWidth(), image.GetHeight());
    TRect bounds;
    int64_t area = 0;
    for (const TTilePlacement& placement : placements) {
        const TRect r = GetIntersectRect(placement.m_out, all);
        if (r.IsEmpty())
            continue;
        bounds.Include(r);
        area += static_cast<int64_t>(r.w) * r.h;
    }
    if (bounds.IsEmpty() || area != static_cast<int64_t>(bounds.w) * bounds.h)
        return TRect();
    return bounds;
}

bool IsParallelTilePass(int32_t tileCount)
{
    return IsMultiThread() && tileCount > kParallelTiles;
}

bool IsParallelRotate(const TRect& rect, bool full)
{
    return IsMultiThread() && (full || static_cast<int64_t>(rect.w) * rect.h > kParallelRotatePixels);
}

bool IsOffRightAngle(double angle)
{
    if (angle == 0.0)
        return false;
    const double degrees = angle * 180.0 / kPi;
    for (double right = 90.0; right <= 360.0; right += 90.0) {
        if (std::fabs(degrees - right) < kRightAngleReach)
            return false;
    }
    return true;
}

void DrawViewTile(CImageView* target, CViewTileCache* cache, int32_t index, int32_t x, int32_t y, int32_t,
                  double zoom, int32_t)
{
    if (target == nullptr || cache == nullptr || index < 0 || index >= cache->GetSlotCount())
        return;
    const CImage32* tile = cache->GetSlot(index).m_image;
    if (tile == nullptr)
        return;
    const int32_t side = static_cast<int32_t>(std::ceil(kTile * zoom));
    StretchNearest(*target, x, y, side, side, *tile, 0, 0, kTile, kTile, Everywhere());
}

// ---- entry points ----

void CMangaView::Update()
{
    UpdateWith(TViewUpdate());
}

void CMangaView::UpdateAll()
{
    InvalidateAll();
    Update();
}

bool CMangaView::UpdateTiled(bool keepTiles)
{
    if (!keepTiles)
        InvalidateTiles();
    TViewUpdate options;
    options.m_drawOverlays = 0;
    UpdateWith(options);
    return m_tileCache->GetHitPercent() < 100;
}

void CMangaView::UpdateForPreview()
{
    if (m_doc->GetSettings()->m_tiledDisplay) {
        UpdateTiled(false);
        return;
    }
    InvalidateAll();
    TViewUpdate options;
    options.m_drawOverlays = 0;
    UpdateWith(options);
}

bool CMangaView::UpdateQuick()
{
    TViewUpdate options;
    options.m_quick = 1;
    options.m_noSmoothing = 1;
    return UpdateWith(options);
}

bool CMangaView::UpdateWith(const TViewUpdate& options)
{
    if (m_doc == nullptr)
        return false;
    if (m_doc->IsBusy()) {
        AddDirtyRect();
        return false;
    }
    CColorManager* colour = m_doc->GetColorManager();
    if (colour != nullptr && colour->IsEnabled())
        colour->ResetTransforms();
    RefreshVectorLayers(-1);
    return UpdateRect(0, 0, 0, 0, options);
}

bool CMangaView::UpdateRect(const TRect& rect, const TViewUpdate& options)
{
    return UpdateRect(rect.x, rect.y, rect.w, rect.h, options);
}

bool CMangaView::UpdateRect(const TRect& rect)
{
    return UpdateRect(rect, TViewUpdate());
}

bool CMangaView::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h, const TViewUpdate& options)
{
    if (m_doc == nullptr)
        return false;
    TRect rect(x, y, w, h);
    bool full = false;
    if (!PrepareUpdateRect(rect, full))
        return true;
    m_aheadSettled = true;
    // Only a whole update with a new work image does not read the old one;
    // the tiles the banded scaling placed are still as they were.
    if (!full || !options.m_resizeWorkImage)
        AssembleWorkImage();
    int32_t level = 0;
    double levelScale = 1.0;
    double factor = 1.0;
    double residual = 1.0;
    ChooseDisplayLevel(level, levelScale, factor, residual);
    if (full) {
        if (options.m_resizeWorkImage) {
            CProfileScope scope(PROFILE_WORK_IMAGE);
            SizeWorkImage(residual);
        } else if (m_transform->GetAngle() != 0.0) {
            // A kept work image of a turned view holds only the part the
            // frame before sampled, and the view may have turned since.
            m_workFillPending = true;
        }
        m_compositor->PrepareTransformPreview(level);
    }
    m_tileCache->KeepSurroundColour(m_doc->GetSettings()->m_outsideColor, m_doc->GetWidth(), m_doc->GetHeight());
    BuildTileList(rect, levelScale, factor, residual);
    const bool rulers = full && AreRulersShown();
    // Beside the tile pass: the rulers of a whole update, and the overlay's
    // first steps when the tiles go straight into the layer image (no frame
    // reuse then; DrawOverlays below covers the whole view).
    const auto alongside = [&] {
        if (rulers) {
            CProfileScope scope(PROFILE_RULERS);
            m_overlay->UpdateRulers();
        }
        if (m_tilesPlaced && options.m_drawOverlays && HasOverlaysOn())
            StartOverlays();
    };
    {
        CProfileScope scope(PROFILE_TILES);
        RenderMissingTiles(options, levelScale, level, full && IsDirectLayer(options) && m_workFillPending,
                           alongside);
    }
    const double placedScale = m_transform->GetZoom() > 1.0 ? 1.0 : levelScale;
    // Every listed tile new: no frame to reuse. A reused frame writes the
    // display from the scroll on, so from there to its present it holds the
    // view mutex: a paint copies the frame before or this one, whole.
    std::unique_lock<std::mutex> frame(m_mutex, std::defer_lock);
    if (full && !m_tilesPlaced && ReuseFrame(options, placedScale, factor, frame)) {
        // The work image kept its size and what it held.
        m_workFillPending = false;
        if (m_midFrameHook)
            m_midFrameHook();
        CProfileScope scope(PROFILE_PRESENT);
        DrawOverlays(TRect(m_width, m_height), options);
        if (!frame.owns_lock())
            frame.lock();
        PresentChangedLocked(options, {});
        return false;
    }
    ComposeLayerImage(rect, full, factor, options);
    if (!full && !(MakeFrameKey(options) == m_frameKey))
        m_frameValid = false;
    CProfileScope scope(PROFILE_PRESENT);
    const TRect v = full ? TRect(m_width, m_height) : DocRectToViewBounds(rect.x, rect.y, rect.w, rect.h);
    DrawOverlays(v, options);
    // A whole update's frame is remembered while the present's workers start.
    const auto remember = [&] { RememberFrame(options, placedScale); };
    // The whole view changed: presented cell by cell, the overlay blended
    // only where it may hold marks (the update-region display tints it whole).
    if (full && m_doc->GetSettings()->m_debugUpdateRegion == 0) {
        PresentChanged(options, remember);
        return false;
    }
    if (full)
        remember();
    Present(v, options);
    return false;
}

void CMangaView::UpdateDraftAll()
{
    InvalidateAll();
    const uint32_t filter = m_compositor->GetPreviewFilter();
    m_compositor->SetPreviewFilter(0);
    Update();
    m_compositor->SetPreviewFilter(filter);
}

bool CMangaView::UpdateProgressive(bool keepTiles)
{
    if (!keepTiles)
        InvalidateTiles();
    const int32_t before = m_tileCache->CountDirtyTiles();
    TViewUpdate options;
    options.m_timeBudget = m_doc->GetSettings()->m_progressiveBudget;
    options.m_resizeWorkImage = 0;
    const uint32_t filter = m_compositor->GetPreviewFilter();
    m_compositor->SetPreviewFilter(0);
    UpdateWith(options);
    m_compositor->SetPreviewFilter(filter);
    return m_tileCache->CountDirtyTiles() != before;
}

void CMangaView::UpdateAuto()
{
    if (m_doc->GetSettings()->m_progressiveDisplay)
        UpdateProgressive(false);
    else
        UpdateDraftAll();
}

// ---- steps ----

bool CMangaView::PrepareUpdateRect(TRect& rect, bool& full)
{
    full = rect.IsEmpty();
    if (full) {
        rect = TRect(m_doc->GetWidth(), m_doc->GetHeight());
        return true;
    }
    rect = GetIntersectRect(rect, TRect(m_doc->GetWidth(), m_doc->GetHeight()));
    return !rect.IsEmpty();
}

void CMangaView::ChooseDisplayLevel(int32_t& level, double& levelScale, double& factor, double& residual)
{
    const double zoom = m_transform->GetZoom();
    const TViewMipChoice choice(zoom);
    level = std::max(choice.m_level, 0);
    levelScale = choice.m_level < 0 ? 1.0 : choice.m_levelScale;
    residual = zoom / levelScale;
    factor = levelScale;
    if (zoom > 1.0) {
        int32_t f = 2;
        while (f < kMaxFactor && f < zoom)
            f *= 2;
        factor = f;
        residual = zoom / f;
    }
    m_tileFactor = factor;
    m_residualScale = residual;
}

void CMangaView::GetWorkImageSize(double residual, int32_t& w, int32_t& h) const
{
    const double angle = m_transform->GetAngle();
    if (angle == 0.0 && residual == 1.0) {
        w = m_width;
        h = m_height;
        return;
    }
    double bw = 0.0;
    double bh = 0.0;
    GetRotatedBoundsSize(TRect(m_width + 2, m_height + 2), angle, bw, bh);
    w = RoundUpEven(static_cast<int32_t>(bw / residual + 1));
    h = RoundUpEven(static_cast<int32_t>(bh / residual + 1));
}

void CMangaView::SizeWorkImage(double residual)
{
    int32_t w = 0;
    int32_t h = 0;
    GetWorkImageSize(residual, w, h);
    m_workImage.Resize(w, h);
    m_workFillPending = true;
}

void CMangaView::ResizeWorkImage(double residual)
{
    SizeWorkImage(residual);
    m_workUnassembled = false;
    m_workImage.Fill(TPixel32{m_doc->GetSettings()->m_outsideColor});
    m_workFillPending = false;
}

void CMangaView::BuildTileList(const TRect& rect, double levelScale, double factor, double residual)
{
    std::vector<TRect>& sources = m_tileCache->GetTileRects();
    std::vector<TRect>& squares = m_tileCache->GetTileDestRects();
    // The tiles listed before, whose slots serve as hints for the same corners.
    const std::vector<TRect> before = sources;
    sources.clear();
    squares.clear();
    const double zoomFactor = m_transform->GetZoom() > 1.0 ? factor : 1.0;
    const int32_t cell = static_cast<int32_t>(kTile / levelScale);
    const int32_t workW = m_workImage.GetWidth();
    const int32_t workH = m_workImage.GetHeight();
    m_workOriginX = static_cast<int32_t>(m_transform->GetPanX() / residual + workW / 2 -
                                         m_doc->GetWidth() / 2.0 * levelScale * zoomFactor);
    m_workOriginY = static_cast<int32_t>(m_transform->GetPanY() / residual + workH / 2 -
                                         m_doc->GetHeight() / 2.0 * levelScale * zoomFactor);
    TRect cells = rect;
    cells.AlignOutSquare(cell);
    const int32_t i0 = FloorToMultiple(cells.x, cell) / cell;
    const int32_t j0 = FloorToMultiple(cells.y, cell) / cell;
    const int32_t side = static_cast<int32_t>(std::ceil(kTile * zoomFactor));
    for (int32_t j = j0; j < j0 + cells.h / cell; ++j) {
        for (int32_t i = i0; i < i0 + cells.w / cell; ++i) {
            const int32_t dx = m_workOriginX + static_cast<int32_t>(kTile * zoomFactor * i);
            const int32_t dy = m_workOriginY + static_cast<int32_t>(kTile * zoomFactor * j);
            if (dx + side < 0 || dy + side < 0 || dx >= workW || dy >= workH)
                continue;
            sources.push_back(TRect(cell * i, cell * j, cell, cell));
            squares.push_back(TRect(dx, dy, side, side));
        }
    }
    std::vector<int32_t>& slots = m_tileCache->GetTileSlots();
    slots = CarrySlotHints(before, slots, sources);
}

int32_t CMangaView::RenderMissingTiles(const TViewUpdate& options, double levelScale, int32_t level,
                                       bool placeAsRendered, const std::function<void()>& alongside)
{
    m_tilesPlaced = false;
    const std::vector<TRect>& rects = m_tileCache->GetTileRects();
    const int32_t n = static_cast<int32_t>(rects.size());
    if (n == 0 || !IsParallelTilePass(n)) {
        if (alongside)
            alongside();
    }
    if (n == 0)
        return 0;
    int32_t hits = 0;
    const CTilePassScope pass(*m_compositor, level);
    // Each tile's slot hint in, the slot that holds it out.
    std::vector<int32_t>& held = m_tileCache->GetTileSlots();
    held.resize(rects.size(), -1);
    if (IsParallelTilePass(n)) {
        std::vector<int32_t> slots;
        std::vector<TRect> slotRects;
        {
            CProfileScope scope(PROFILE_ACQUIRE);
            for (size_t k = 0; k < rects.size(); ++k) {
                const TRect& r = rects[k];
                const int32_t slot = m_tileCache->AcquireTile(r.x, r.y, levelScale, &held[k]);
                if (slot == -1) {
                    ++hits;
                    continue;
                }
                slots.push_back(slot);
                slotRects.push_back(r);
            }
        }
        CProfileScope scope(PROFILE_RENDER);
        if (!slots.empty())
            m_compositor->MeasureLayers();
        const bool zoomedIn = m_transform->GetZoom() > 1.0;
        const int32_t up = zoomedIn ? static_cast<int32_t>(m_tileFactor) : 1;
        std::vector<TTilePlacement> placements;
        if (placeAsRendered && hits == 0) {
            PlaceListedTiles(TRect(m_doc->GetWidth(), m_doc->GetHeight()), zoomedIn ? 1.0 : levelScale, m_tileFactor,
                             placements);
            m_tilesPlaced = placements.size() == slots.size();
        }
        if (m_tilesPlaced)
            FillAroundTiles(m_layerImage, placements, TPixel32{m_doc->GetSettings()->m_outsideColor}, true);
        std::atomic<size_t> next{0};
        std::vector<TTileRenderJob> jobs(
            std::max<size_t>(1, std::min(slots.size(), static_cast<size_t>(GetThreadCount()))),
            TTileRenderJob{m_tileCache, m_compositor, &slots, &slotRects, &next, level, levelScale, this,
                           &m_layerImage, m_tilesPlaced ? &placements : nullptr, up,
                           !options.m_quick && HasOverlaysOn(), nullptr});
        // The last task is the calling thread's (ParallelFor runs it there).
        jobs.back().m_first = &alongside;
        TParallelFunc job(RenderTileJob);
        ParallelForEach(job, jobs);
        for (size_t i = 0; i < slots.size(); ++i)
            GetProfileTimer().Count(PROFILE_RENDERED);
    } else {
        const uint32_t start = static_cast<uint32_t>(GetTimeMs());
        for (size_t k = 0; k < rects.size(); ++k) {
            if (options.m_timeBudget != 0 &&
                ElapsedMs(start, static_cast<uint32_t>(GetTimeMs())) >= options.m_timeBudget)
                break;
            const TRect& r = rects[k];
            bool current = false;
            m_tileCache->GetTile(m_compositor, r.x, r.y, level, levelScale, current, false, &held[k]);
            hits += current ? 1 : 0;
        }
    }
    const int32_t percent = hits * 100 / n;
    m_tileCache->SetHitPercent(percent);
    return percent;
}

void CMangaView::RenderSlots(const std::vector<int32_t>& slots, const std::vector<TRect>& rects, int32_t level,
                             double levelScale)
{
    if (slots.empty())
        return;
    const CTilePassScope pass(*m_compositor, level);
    if (!IsParallelTilePass(static_cast<int32_t>(slots.size()))) {
        for (size_t k = 0; k < slots.size(); ++k)
            m_tileCache->RenderTile(m_compositor, slots[k], rects[k].x, rects[k].y, level, levelScale, -1);
        return;
    }
    m_compositor->MeasureLayers();
    std::atomic<size_t> next{0};
    std::vector<TTileRenderJob> jobs(std::min(slots.size(), static_cast<size_t>(GetThreadCount())),
                                     TTileRenderJob{m_tileCache, m_compositor, &slots, &rects, &next, level,
                                                    levelScale, this, nullptr, nullptr, 1, false, nullptr});
    TParallelFunc job(RenderTileJob);
    ParallelForEach(job, jobs);
}

void CMangaView::PlaceListedTiles(const TRect& rect, double levelScale, double factor,
                                  std::vector<TTilePlacement>& placements)
{
    PlaceListedSlots(rect, levelScale, factor, GetListedSlots(levelScale), placements);
}

void CMangaView::PlaceListedSlots(const TRect& rect, double levelScale, double factor,
                                  const std::vector<int32_t>& slots, std::vector<TTilePlacement>& placements)
{
    const std::vector<TRect>& sources = m_tileCache->GetTileRects();
    const std::vector<TRect>& squares = m_tileCache->GetTileDestRects();
    const int32_t up = m_transform->GetZoom() > 1.0 ? static_cast<int32_t>(factor) : 1;
    placements.clear();
    placements.reserve(sources.size());
    for (size_t k = 0; k < sources.size() && k < slots.size(); ++k) {
        const TRect& src = sources[k];
        const TRect& dst = squares[k];
        if (slots[k] == -1)
            continue;
        const CImage32* tile = m_tileCache->GetSlot(slots[k]).m_image;
        TRect part(kTile, kTile);
        if (levelScale == 1.0) {
            const TRect inside = GetIntersectRect(src, rect);
            part = TRect(inside.x - src.x, inside.y - src.y, inside.w, inside.h);
        }
        const TRect out(dst.x + part.x * up, dst.y + part.y * up, part.w * up, part.h * up);
        placements.push_back(TTilePlacement{tile, part, out});
    }
}

TRect CMangaView::AssembleTiles(CImage32& target, const TRect& rect, double levelScale, double factor,
                                bool overlays)
{
    const int32_t up = m_transform->GetZoom() > 1.0 ? static_cast<int32_t>(factor) : 1;
    std::vector<TTilePlacement> placements;
    PlaceListedTiles(rect, levelScale, factor, placements);
    // A turned frame samples only part of the work image.
    const bool turned = &target == &m_workImage && m_transform->GetAngle() != 0.0;
    const double pair[2] = {m_transform->GetScaleX(), m_transform->GetScaleY()};
    const TSampledQuad sampled =
        MapViewIntoWork(m_layerImage.GetWidth(), m_layerImage.GetHeight(), m_transform->GetAngle(), m_residualScale,
                        pair, m_workImage.GetWidth(), m_workImage.GetHeight());
    if (m_workFillPending) {
        FillAroundTiles(target, placements, TPixel32{m_doc->GetSettings()->m_outsideColor},
                        IsParallelTilePass(static_cast<int32_t>(placements.size())), turned ? &sampled : nullptr);
        m_workFillPending = false;
    }
    if (turned)
        DropUnsampledPlacements(placements, sampled);
    TRect written;
    for (const TTilePlacement& placement : placements)
        written.Include(placement.m_out);
    written = GetIntersectRect(written, TRect(target.GetWidth(), target.GetHeight()));
    const bool parallel = IsParallelTilePass(static_cast<int32_t>(placements.size()));
    if (parallel && GetThreadCount() > 1 && up == 1 && AreDocOverlaysBounded(overlays)) {
        // Tile by tile on several workers, each tile streamed into the target
        // with its overlays.
        std::atomic<size_t> next{0};
        std::vector<TPlaceTilesJob> jobs(static_cast<size_t>(GetThreadCount()),
                                         TPlaceTilesJob{this, &target, &placements, &next, overlays});
        TParallelFunc job(PlaceTilesJob);
        ParallelForEach(job, jobs);
        return written;
    }
    std::vector<TRect> bands = CutIntoBands(written, kAssembleRows);
    if (turned)
        ClipToSampled(bands, sampled);
    if (parallel) {
        std::vector<std::vector<int32_t>> split = SplitWorkItems(bands.size(), 0);
        std::vector<TGridColumns> columns(split.size());
        std::vector<TAssembleJob> jobs;
        for (size_t i = 0; i < split.size(); ++i)
            jobs.push_back(
                TAssembleJob{this, &target, &placements, &bands, std::move(split[i]), up, overlays, &columns[i]});
        TParallelFunc job(AssembleJob);
        ParallelForEach(job, jobs);
    } else {
        TGridColumns columns;
        for (const TRect& band : bands)
            AssembleRect(target, placements, up, band, overlays, &columns);
    }
    return written;
}

bool CMangaView::AreDocOverlaysBounded(bool overlays) const
{
    return !overlays || (typeid(*m_overlay) == typeid(CViewOverlay) && !m_overlay->DrawsSnapMarks());
}

void CMangaView::AssembleRect(CImage32& target, const std::vector<TTilePlacement>& placements, int32_t up,
                              const TRect& rect, bool overlays, TGridColumns* columns)
{
    for (const TTilePlacement& placement : placements) {
        // Most placements lie in other rows of tiles: their rows are compared first.
        const TRect& out = placement.m_out;
        if (out.y >= rect.GetBottom() || out.GetBottom() <= rect.y)
            continue;
        if (!GetIntersectRect(out, rect).IsEmpty())
            PlaceTile(target, placement, up, rect);
    }
    if (overlays)
        DrawDocOverlays(target, rect, columns);
}

void CMangaView::AssembleTile(CImage32& target, const TTilePlacement& placement, int32_t up, bool overlays)
{
    const TRect clip = GetIntersectRect(placement.m_out, TRect(target.GetWidth(), target.GetHeight()));
    if (clip.IsEmpty())
        return;
    PlaceTile(target, placement, up, clip);
    if (overlays)
        DrawDocOverlays(target, clip, nullptr);
}

void CMangaView::PlaceRenderedTile(CImage32& target, const TTilePlacement& placement, CImage32& own, bool overlays)
{
    const TRect clip = GetIntersectRect(placement.m_out, TRect(target.GetWidth(), target.GetHeight()));
    if (clip.IsEmpty())
        return;
    const int32_t x0 = placement.m_out.x - placement.m_part.x;
    const int32_t y0 = placement.m_out.y - placement.m_part.y;
    const TRect part = overlays ? DocOverlayPart(clip) : TRect();
    // The grid stays inside the part; the snap guides may reach further and
    // go over the layer image's pixels afterwards, as they would.
    if (!part.IsEmpty()) {
        CTileWindow window(own, target.GetWidth(), target.GetHeight(), x0, y0);
        m_overlay->DrawGrid(&window, m_tileFactor, m_workOriginX, m_workOriginY, part);
    }
    const size_t rowBytes = static_cast<size_t>(clip.w) * sizeof(TPixel32);
    for (int32_t y = clip.y; y < clip.GetBottom(); ++y)
        CopyStreaming(target.PixelPtrUnchecked(clip.x, y), own.PixelPtrUncheckedConst(clip.x - x0, y - y0), rowBytes);
    FinishStreaming();
    if (!part.IsEmpty())
        m_overlay->DrawSnapRuler(&target, m_tileFactor, m_workOriginX, m_workOriginY, part);
}

TRect CMangaView::DocOverlayPart(const TRect& clip) const
{
    const double levelScale = TViewMipChoice(m_transform->GetZoom()).m_levelScale;
    const double work = m_transform->GetZoom() > 1.0 ? m_tileFactor : levelScale;
    const TRect docArea(m_workOriginX, m_workOriginY, static_cast<int32_t>(m_doc->GetWidth() * work),
                        static_cast<int32_t>(m_doc->GetHeight() * work));
    return GetIntersectRect(clip, docArea);
}

void CMangaView::DrawDocOverlays(CImage32& target, const TRect& clip, TGridColumns* columns)
{
    const TRect part = DocOverlayPart(clip);
    if (part.IsEmpty())
        return;
    // A class of overlay of its own draws its own grid.
    if (columns != nullptr && typeid(*m_overlay) == typeid(CViewOverlay))
        m_overlay->DrawGridWith(target, m_tileFactor, m_workOriginX, m_workOriginY, part, columns);
    else
        m_overlay->DrawGrid(&target, m_tileFactor, m_workOriginX, m_workOriginY, part);
    m_overlay->DrawSnapRuler(&target, m_tileFactor, m_workOriginX, m_workOriginY, part);
}

bool CMangaView::IsDirectLayer(const TViewUpdate& options) const
{
    return IsPlainLayerCopy(options) && m_workImage.GetWidth() == m_layerImage.GetWidth() &&
           m_workImage.GetHeight() == m_layerImage.GetHeight();
}

void CMangaView::RestoreWorkImage()
{
    EnsureLayer(TRect(m_width, m_height));
    if (m_workStale && m_workImage.GetWidth() == m_layerImage.GetWidth() &&
        m_workImage.GetHeight() == m_layerImage.GetHeight())
        m_workImage.CopyFrom(m_layerImage);
    m_workStale = false;
}

void CMangaView::ComposeLayerImage(const TRect& rect, bool full, double factor, const TViewUpdate& options)
{
    const double levelScale = TViewMipChoice(m_transform->GetZoom()).m_levelScale;
    // A whole update composes in place only when it fills every pixel.
    const bool direct = IsDirectLayer(options) && (!full || m_workFillPending);
    if (full && (direct || m_workFillPending))
        m_workUnassembled = false; // the layer image takes over, or the work image is filled whole
    if (direct && full)
        m_layerStale.ClearAll();
    else if (direct)
        EnsureLayer(ListedSquares());
    else if (full && m_workFillPending)
        m_workStale = false; // the work image is about to be filled whole
    else
        RestoreWorkImage();
    const double placedScale = m_transform->GetZoom() > 1.0 ? 1.0 : levelScale;
    const bool overlays = !options.m_quick && HasOverlaysOn();
    if (full && !direct && IsBandedScaling(options)) {
        CProfileScope scope(PROFILE_ROTATE);
        ComposeScaledByBands(rect, placedScale, factor, overlays, options);
        m_layerStale.ClearAll();
        m_displayStale.MarkAll();
        return;
    }
    CImage32& target = direct ? static_cast<CImage32&>(m_layerImage) : m_workImage;
    TRect written;
    if (m_tilesPlaced) {
        // A whole direct update: the tile pass filled the layer image.
        m_tilesPlaced = false;
        m_workFillPending = false;
    } else {
        CProfileScope scope(PROFILE_ASSEMBLE);
        written = AssembleTiles(target, rect, placedScale, factor, overlays);
    }
    if (direct) {
        // Nearest sampling of an unturned, unscaled view shows work pixel x
        // at view pixel x: the layer image is complete.
        m_workStale = true;
        if (full)
            m_displayStale.MarkAll();
        else
            m_displayStale.Mark(written);
        return;
    }
    CProfileScope scope(PROFILE_ROTATE);
    if (full) {
        // A plain copy of a work image of the view's size and a smooth
        // sampling write every pixel.
        if (!IsDirectLayer(options) && !UseSmoothing(m_residualScale, m_transform->GetAngle(), options))
            m_layerImage.Fill(TPixel32{m_doc->GetSettings()->m_outsideColor});
        RotateToLayerImage(TRect(m_width, m_height), IsParallelRotate(TRect(m_width, m_height), true), options);
        m_layerStale.ClearAll();
        m_displayStale.MarkAll();
        return;
    }
    const TRect v = GetIntersectRect(DocRectToViewBounds(rect.x, rect.y, rect.w, rect.h), TRect(m_width, m_height));
    if (!v.IsEmpty())
        RotateToLayerImage(v, IsParallelRotate(v, false), options);
    m_displayStale.Mark(v);
}

bool CMangaView::IsBandedScaling(const TViewUpdate& options) const
{
    return (!IsMultiThread() || GetThreadCount() == 1) && m_workFillPending && m_transform->GetAngle() == 0.0 &&
           m_transform->GetScaleY() == 1.0 && UseSmoothing(m_residualScale, 0.0, options);
}

void CMangaView::ComposeScaledByBands(const TRect& rect, double levelScale, double factor, bool overlays,
                                      const TViewUpdate& options)
{
    const int32_t up = m_transform->GetZoom() > 1.0 ? static_cast<int32_t>(factor) : 1;
    std::vector<TTilePlacement> placements;
    PlaceListedTiles(rect, levelScale, factor, placements);
    CImage32& work = m_workImage;
    const int32_t workW = work.GetWidth();
    const int32_t workH = work.GetHeight();
    TRect written;
    for (const TTilePlacement& placement : placements)
        written.Include(placement.m_out);
    written = GetIntersectRect(written, TRect(workW, workH));
    const TRect bounds = GetPlacedBounds(work, placements);
    const TPixel32 outside{m_doc->GetSettings()->m_outsideColor};
    // A band of layer rows samples at most rows work rows (see need and
    // keep below); the band image holds a few bands' worth, so that the rows
    // still sampled move to its top only now and then.
    const int32_t rows = static_cast<int32_t>(std::ceil(kAssembleRows / m_residualScale)) + kBandSlackRows;
    const int32_t capacity = std::min(workH, kBandsHeld * rows);
    const bool banded = AreDocOverlaysBounded(overlays) && m_bandRows.Resize(workW, capacity);
    CImage32& held = banded ? m_bandRows : work;
    TGridColumns gridColumns;
    int32_t top = 0;   // the work row in row 0 of held
    int32_t ready = 0; // work rows from top up to this one are assembled
    // Work rows r0 .. r1 - 1 into held: the fill around the tiles, then the
    // tiles and the document-space overlays (AssembleTiles' pixels).
    const auto assemble = [&](int32_t r0, int32_t r1) {
        CTileWindow window(held, workW, workH, 0, top);
        CImage32& target = banded ? static_cast<CImage32&>(window) : work;
        FillAroundBand(target, bounds, TRect(0, r0, workW, r1 - r0), outside, TRect(workW, workH));
        const int32_t t0 = std::max(r0, written.y);
        const int32_t t1 = std::min(r1, written.GetBottom());
        if (t0 < t1)
            AssembleRect(target, placements, up, TRect(written.x, t0, written.w, t1 - t0), overlays,
                         &gridColumns);
    };
    // Work rows keep .. need - 1 assembled and held (need - keep <= rows).
    // In the band image the rows no band samples are left out, and the rows
    // from keep on move to its top when need would not fit.
    const auto advance = [&](int32_t keep, int32_t need) {
        if (banded && ready < keep) {
            ready = keep;
            top = keep;
        } else if (banded && need - top > capacity) {
            std::memmove(held.PixelPtrUnchecked(0, 0), held.PixelPtrUncheckedConst(0, keep - top),
                         static_cast<size_t>(ready - keep) * workW * sizeof(TPixel32));
            top = keep;
        }
        if (ready < need) {
            assemble(ready, need);
            ready = need;
        }
    };
    const double pair[2] = {m_transform->GetScaleX(), m_transform->GetScaleY()};
    const int32_t cx = workW / 2;
    const int32_t cy = workH / 2;
    for (int32_t y = 0; y < m_height; y += kAssembleRows) {
        const int32_t end = std::min(m_height, y + kAssembleRows);
        // Layer row r samples work rows floor(v) and floor(v) + 1 with
        // v = cy + (r + 0.5 - height / 2) / residual - 0.5.
        const double first = cy + (y - m_height / 2.0) / m_residualScale;
        const double last = cy + (end - m_height / 2.0) / m_residualScale;
        const int32_t need = static_cast<int32_t>(std::min<double>(workH, std::ceil(last) + 2));
        const int32_t keep = std::max(0, std::min(need, static_cast<int32_t>(std::floor(first)) - 2));
        advance(keep, need);
        if (!banded || !RotateImageRectFromRows(m_layerImage, held, top, workH, m_residualScale, pair, 0, y, m_width,
                                                end - y, cx, cy))
            RotateToLayerImage(TRect(0, y, m_width, end - y), false, options);
    }
    advance(workH, workH);
    m_workFillPending = false;
    // The work image itself is assembled only when something reads it.
    m_workUnassembled = banded;
    m_unassembledZoom = m_transform->GetZoom();
    m_unassembledOverlays = overlays;
}

void CMangaView::AssembleWorkImage()
{
    if (!m_workUnassembled)
        return;
    m_workUnassembled = false;
    // The tiles, the tile list, the work origin and the factor are still
    // those the banded scaling placed; the view's zoom is set back to its
    // zoom while the tiles are placed and the overlays drawn.
    const double zoom = m_transform->GetZoom();
    m_transform->SetZoom(m_unassembledZoom);
    const double placedScale = m_unassembledZoom > 1.0 ? 1.0 : TViewMipChoice(m_unassembledZoom).m_levelScale;
    m_workFillPending = true;
    AssembleTiles(m_workImage, TRect(m_doc->GetWidth(), m_doc->GetHeight()), placedScale, m_tileFactor,
                  m_unassembledOverlays);
    m_transform->SetZoom(zoom);
}

TRect CMangaView::ListedSquares() const
{
    TRect all;
    for (const TRect& square : m_tileCache->GetTileDestRects())
        all.Include(square);
    return all;
}

void CMangaView::RecomposeRect(CImage32& target, const std::vector<TTilePlacement>& placements, int32_t up,
                               const TRect& rect, const TRect& covered)
{
    const TRect r = GetIntersectRect(rect, TRect(target.GetWidth(), target.GetHeight()));
    if (r.IsEmpty())
        return;
    if (!covered.ContainsRect(r))
        target.FillRect(r.x, r.y, r.w, r.h, TPixel32{m_doc->GetSettings()->m_outsideColor});
    AssembleRect(target, placements, up, r, m_frameKey.m_docOverlays, nullptr);
}

void CMangaView::RotateToLayerImage(const TRect& v, bool parallel, const TViewUpdate& options)
{
    const double angle = m_transform->GetAngle();
    const bool smooth = UseSmoothing(m_residualScale, angle, options);
    const double pair[2] = {m_transform->GetScaleX(), m_transform->GetScaleY()};
    const int32_t cx = m_workImage.GetWidth() / 2;
    const int32_t cy = m_workImage.GetHeight() / 2;
    if (IsPlainLayerCopy(options)) {
        // Nearest sampling of an unturned, unscaled view is a shifted copy
        // (view pixel x shows work pixel x + cx - width / 2).
        TBltContext<CImage32> ctx;
        ctx.m_op = PAINT_COPY;
        Blt<CImage32, CImage32>(ctx, m_layerImage, v.x, v.y, m_workImage,
                                TRect(v, cx - m_layerImage.GetWidth() / 2, cy - m_layerImage.GetHeight() / 2));
        return;
    }
    if (parallel)
        RotateImageRectMT(m_layerImage, m_workImage, angle, m_residualScale, smooth, pair, v.x, v.y, v.w, v.h, cx, cy);
    else
        RotateImageRect(m_layerImage, m_workImage, angle, m_residualScale, smooth, pair, v.x, v.y, v.w, v.h, cx, cy);
}

bool CMangaView::IsPlainLayerCopy(const TViewUpdate& options) const
{
    const double angle = m_transform->GetAngle();
    return !UseSmoothing(m_residualScale, angle, options) && angle == 0.0 && m_residualScale == 1.0 &&
           !m_transform->IsMirrored();
}

bool CMangaView::UseSmoothing(double residual, double angle, const TViewUpdate& options) const
{
    const bool offRight = IsOffRightAngle(angle);
    bool smooth = offRight || residual != 1.0;
    if (options.m_quick && offRight)
        smooth = false;
    const CMangaSettings& settings = *m_doc->GetSettings();
    if (options.m_noSmoothing || settings.m_smoothingOff || options.m_smoothingAllowed == 0)
        smooth = false;
    if ((options.m_noSmoothing || options.m_quick) && settings.m_smoothingForced)
        smooth = true;
    return smooth;
}

TRect CMangaView::DocRectToViewBounds(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    // A pixel of a reduced level holds a square of document pixels: the
    // rectangle grows to whole squares first, or the pixel holding its
    // first row or column may start outside the bounds.
    if (m_tileFactor < 1.0) {
        TRect squares(x, y, w, h);
        squares.AlignOutSquare(static_cast<int32_t>(std::lround(1.0 / m_tileFactor)));
        x = squares.x;
        y = squares.y;
        w = squares.w;
        h = squares.h;
    }
    double cx = 0.0;
    double cy = 0.0;
    CanvasToView(x + w / 2.0, y + h / 2.0, cx, cy);
    const double s = std::max(m_tileFactor, m_transform->GetZoom());
    if (m_transform->IsRotatedOrMirrored()) {
        const double g = s * std::max(w, h) * 1.4142135623730951 + 2;
        const int32_t side = static_cast<int32_t>(g);
        const int32_t m = side / 2;
        return TRect(static_cast<int32_t>(cx - m), static_cast<int32_t>(cy - m), side, side);
    }
    return TRect(static_cast<int32_t>(cx - static_cast<int32_t>(s * w / 2) - 1),
                 static_cast<int32_t>(cy - static_cast<int32_t>(s * h / 2) - 1), static_cast<int32_t>(s * w) + 2,
                 static_cast<int32_t>(s * h) + 2);
}

// ---- overlays ----

bool CMangaView::HasOverlaysOn() const
{
    return m_doc->GetSettings()->m_canvasOverlays != 0;
}

bool CMangaView::AreRulersShown() const
{
    const CMangaSettings& settings = *m_doc->GetSettings();
    return settings.m_showRuler && settings.m_rulerEnabled;
}

void CMangaView::DrawOverlays(const TRect& rect, const TViewUpdate& options)
{
    if (!options.m_drawOverlays || !HasOverlaysOn())
        return;
    const TRect v = GetIntersectRect(rect, TRect(m_width, m_height));
    if (v.IsEmpty())
        return;
    const bool started = m_overlaysStarted && v == TRect(m_width, m_height);
    m_overlaysStarted = false;
    if (!started)
        ClearOverlayMarks(v);
    CMangaLayer* current = m_doc->GetLayer(m_doc->GetCurrentIndex());
    if (!options.m_quick && m_overlay->IsEnabled() && current != nullptr &&
        m_doc->IsLayerVisibleInTree(m_doc->GetCurrentIndex()))
        m_overlay->DrawPathMarks(current);
    if (!options.m_quick && !IsTransformIdle(m_transformSession) && m_doc->GetSettings()->m_transformFrame)
        DrawTransformFrame();
    if (current != nullptr)
        m_overlay->DrawMaterials(current);
    if (!options.m_quick) {
        if (m_doc->GetComicGuide().m_visible) {
            m_overlay->SetClipRect(v);
            m_overlay->DrawComicGuide();
        }
        DrawLayerOverlays(options);
        DrawDebugOverlays();
    }
    if (!m_markerRect.IsEmpty())
        m_overlay->DrawDocRect(m_markerRect, kBlack);
    if (!m_alignRect.IsEmpty())
        m_overlay->DrawDocRect(m_alignRect, kAlignRectColour);
    m_overlay->DrawMarks();
    // Marks drawn since StartOverlays copied the rulers may lie under them.
    if (AreRulersShown() && (!started || m_overlayTouched))
        CopyRulers(v);
    if (m_overlayTouched)
        m_overlayInk.Mark(v);
    m_overlayTouched = false;
    m_displayStale.Include(m_overlayInk);
}

void CMangaView::ClearOverlayMarks(const TRect& v)
{
    // Marks drawn by whoever took the overlay image since the last clear may
    // be anywhere.
    if (m_overlayTouched)
        m_overlayInk.MarkAll();
    m_overlayTouched = false;
    for (const TRect& run : m_overlayInk.GetRuns(v))
        m_overlayImage.FillRect(run.x, run.y, run.w, run.h, TPixel32{0});
    m_displayStale.Include(m_overlayInk);
    m_overlayInk.ClearInside(v);
}

void CMangaView::StartOverlays()
{
    const TRect all(m_width, m_height);
    ClearOverlayMarks(all);
    if (AreRulersShown())
        CopyRulers(all);
    m_overlaysStarted = true;
}

void CMangaView::DrawTransformFrame()
{
    if (m_transformSession->IsFreeMode()) {
        if (m_transformSession->IsToolStarted())
            return;
        std::vector<TPointD> frame;
        m_transformSession->GetOutline(frame);
        for (int32_t i = 0; i < 8; ++i)
            m_overlay->DrawDocLineBlack(frame[i], frame[(i + 1) % 8], kFrameOpacity);
        for (int32_t i = 0; i < 8; ++i)
            m_overlay->DrawSquareHandle(frame[i], false);
        return;
    }
    const TTransformState s = m_transformSession->CopyPreview().m_state;
    if (s.m_mode == TRANSFORM_CORNER) {
        for (int32_t i = 0; i < 4; ++i)
            m_overlay->DrawDocLineBlack(s.m_corners[i], s.m_corners[(i + 1) % 4], kFrameOpacity);
        for (int32_t i = 0; i < 4; ++i)
            m_overlay->DrawSquareHandle(s.m_corners[i], false);
        for (int32_t i = 0; i < 4; ++i) {
            const TPointD& a = s.m_corners[i];
            const TPointD& b = s.m_corners[(i + 1) % 4];
            m_overlay->DrawSquareHandle(TPointD((a.x + b.x) / 2.0, (a.y + b.y) / 2.0), false);
        }
    } else {
        const int32_t columns = s.m_meshColumns;
        const int32_t rows = s.m_meshRows;
        if (columns <= 0 || rows <= 0 || s.m_mesh.size() < static_cast<size_t>(columns * rows))
            return;
        std::vector<TPointD> line;
        for (int32_t r = 0; r < rows; ++r) {
            line.assign(s.m_mesh.begin() + r * columns, s.m_mesh.begin() + (r + 1) * columns);
            m_overlay->DrawPolyline(line, kFrameOpacity);
        }
        for (int32_t c = 0; c < columns; ++c) {
            line.clear();
            for (int32_t r = 0; r < rows; ++r)
                line.push_back(s.m_mesh[static_cast<size_t>(r * columns + c)]);
            m_overlay->DrawPolyline(line, kFrameOpacity);
        }
        for (const TPointD& p : s.m_mesh)
            m_overlay->DrawSquareHandle(p, false);
    }
}

void CMangaView::DrawLayerOverlays(const TViewUpdate& options)
{
    CMangaLayer* current = m_doc->GetLayer(m_doc->GetCurrentIndex());
    const CToolState* tools = m_doc->GetToolState();
    if (current != nullptr && current->IsPen() && tools != nullptr && tools->IsPathTool()) {
        if (options.m_penStrokeLines)
            m_overlay->DrawPenStrokes(current);
        m_overlay->DrawStrokeBounds(current);
        if (current->GetStrokes().CountSelected() == 1)
            m_overlay->DrawSelectedStrokeSamples(current);
        if (options.m_penStrokeIndex != -1) {
            m_overlay->DrawPenStroke(current, options.m_penStrokeIndex);
            m_overlay->DrawStrokeSamples(current, options.m_penStrokeIndex);
        }
        m_overlay->DrawLayerRegions(current);
    }
    m_overlay->DrawSymmetry();
    if (options.m_curveRulerMarks)
        m_overlay->DrawCurveRuler();
    m_overlay->DrawGuides();
}

void CMangaView::DrawDebugOverlays()
{
    const CMangaSettings& settings = *m_doc->GetSettings();
    CMangaLayer* current = m_doc->GetLayer(m_doc->GetCurrentIndex());
    if (settings.m_debugShowFragment && m_strokeEngine != nullptr)
        m_overlay->DrawBrushPoints(m_strokeEngine->GetDabList(0));
    if (settings.m_debugShowStroke)
        m_overlay->DrawPointHandles(m_lastStroke);
    if (settings.m_debugLayerBound) {
        m_doc->UpdateDocumentBounds();
        m_overlay->DrawDocRect(*m_doc->GetDocumentBounds(), kDocBoundsColour);
        if (current != nullptr)
            m_overlay->DrawDocRect(TRect(current->GetBounds(), current->GetOfsX(), current->GetOfsY()), kBlack);
    }
    if (current == nullptr)
        return;
    if (settings.m_debugLayerTile)
        OutlineLayerTiles(*m_overlay, *current, false);
    if (settings.m_debugLayerTileEditCount)
        m_overlay->DrawTileEditCounts(current);
    if (settings.m_debugCopyTile)
        OutlineLayerTiles(*m_overlay, *current, true);
}

void CMangaView::CopyRulers(const TRect& rect)
{
    const CImage32* rulers[2] = {m_overlay->GetRulerH(), m_overlay->GetRulerV()};
    for (const CImage32* ruler : rulers) {
        if (ruler == nullptr)
            continue;
        const TRect part = GetIntersectRect(rect, TRect(ruler->GetWidth(), ruler->GetHeight()));
        if (part.IsEmpty())
            continue;
        TBltContext<CImage32> ctx;
        ctx.m_op = PAINT_COPY;
        Blt<CImage32, CImage32>(ctx, m_overlayImage, part.x, part.y, *ruler, part);
        m_overlayInk.Mark(part);
    }
}

void CMangaView::DrawOverlaysFull(const TViewUpdate& options)
{
    DrawOverlays(TRect(m_width, m_height), options);
}

void CMangaView::RedrawOverlays()
{
    DrawOverlaysFull(TViewUpdate());
}

// ---- presenting ----

void CMangaView::Present(const TRect& rect, const TViewUpdate& options)
{
    const TRect v = GetIntersectRect(rect, TRect(m_width, m_height));
    if (v.IsEmpty())
        return;
    EnsureLayer(v);
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t bands = CountBlendBands(m_height);
    if (IsMultiThread() && v == TRect(m_width, m_height) && bands > 1) {
        const int32_t rows = (m_height + bands - 1) / bands;
        std::vector<TBlendBandJob> jobs;
        for (int32_t y = 0; y < m_height; y += rows)
            jobs.push_back(TBlendBandJob{&m_viewImage, &m_layerImage, &m_overlayImage,
                                         TRect(0, y, m_width, std::min(rows, m_height - y))});
        TParallelFunc job(BlendBandJob);
        ParallelForEach(job, jobs);
    } else {
        PresentRect(m_viewImage, m_layerImage, m_overlayImage, v, false, -1);
    }
    m_displayStale.ClearInside(v);
    if (m_doc != nullptr && m_doc->GetSettings()->m_debugUpdateRegion) {
        m_displayStale.Mark(v);
        static std::mt19937 random(1);
        const uint32_t colour = 0xff000000u | (random() & 0xffffffu);
        TBltContext<CImage32> tint;
        tint.m_op = PAINT_NORMAL;
        tint.m_opacity = kDebugTintOpacity;
        tint.m_color = TPixel32{colour};
        m_viewImage.PaintRect(tint, v.x, v.y, v.w, v.h);
    }
    if (options.m_markDirty)
        m_dirtyList.AddRect(&m_viewImage, v.x, v.y, v.w, v.h);
}

void CMangaView::PresentChanged(const TViewUpdate& options, const std::function<void()>& alongside)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    PresentChangedLocked(options, alongside);
}

void CMangaView::PresentChangedLocked(const TViewUpdate& options, const std::function<void()>& alongside)
{
    const TRect all(m_width, m_height);
    if (m_displayStale.IsFull() && m_layerStale.IsEmpty()) {
        // A whole new frame: the display takes the layer image's pixels and
        // the layer image the display's, its cells stale (the display shows
        // them); only the cells under overlay marks get them back and the
        // overlay blended.
        if (m_viewImage.SwapPixels(m_layerImage)) {
            m_layerStale.MarkAll();
            m_layerStale.Subtract(m_overlayInk);
            PresentRunsInParts(
                TPresentRuns{&m_viewImage, &m_layerImage, &m_overlayImage, m_overlayInk.GetRuns(all), {}, true},
                kParallelKeepPixels, kKeepBandRows, alongside);
            FinishPresentChanged(options);
            return;
        }
    }
    EnsureLayerCells(m_displayStale);
    CViewCells marked = m_displayStale;
    marked.Intersect(m_overlayInk);
    CViewCells clear = m_displayStale;
    clear.Subtract(m_overlayInk);
    const TPresentRuns runs{&m_viewImage, &m_layerImage, &m_overlayImage, marked.GetRuns(all), clear.GetRuns(all)};
    PresentRunsInParts(runs, kParallelRotatePixels, m_height, alongside);
    FinishPresentChanged(options);
}

void CMangaView::FinishPresentChanged(const TViewUpdate& options)
{
    m_displayStale.ClearAll();
    if (options.m_markDirty)
        m_dirtyList.AddRect(&m_viewImage, 0, 0, m_width, m_height);
}

void CMangaView::PresentAll()
{
    Present(TRect(m_width, m_height), TViewUpdate());
}

void CMangaView::RefreshOverlays()
{
    RedrawOverlays();
    PresentAll();
}

void CMangaView::RefreshRulers()
{
    if (!AreRulersShown())
        return;
    m_overlay->DrawRulerMarks();
    const CImage32* rulers[2] = {m_overlay->GetRulerH(), m_overlay->GetRulerV()};
    for (const CImage32* ruler : rulers) {
        if (ruler == nullptr)
            continue;
        const TRect strip(ruler->GetWidth(), ruler->GetHeight());
        DrawOverlays(strip, TViewUpdate());
        Present(strip, TViewUpdate());
    }
}

void CMangaView::ShowImageAt(int32_t x, int32_t y, const CImage32& image)
{
    const TRect rect(x, y, image.GetWidth(), image.GetHeight());
    Present(rect, TViewUpdate());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        TBltContext<CImage32> ctx;
        ctx.m_op = PAINT_PROTECT_NORMAL;
        Blt<CImage32, CImage32>(ctx, m_viewImage, x, y, image, TRect(image.GetWidth(), image.GetHeight()));
        m_displayStale.Mark(rect);
    }
    AddDirtyRect(rect);
}

void CMangaView::SetOverlay(CViewOverlay* overlay)
{
    if (overlay == nullptr || overlay == m_overlay)
        return;
    delete m_overlay;
    m_overlay = overlay;
}

} // namespace vask
