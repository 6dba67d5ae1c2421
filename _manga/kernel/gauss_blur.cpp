/*
 * Blurs tiled images in two directions, rows into a scratch image and then columns back. Sigmas
 * below kExactLimit use Gaussian passes, larger ones the box stages, which can share their lines
 * among threads. With a mask the blur goes into a separate image and BlendByMask then mixes it
 * into the original. The rectangle versions copy the source with a margin, blur that copy and
 * write out only the wanted part. A work image that cannot be made ends the call before the
 * image's pixels change.
 */
#include "_manga/kernel/gauss_blur.h"

#include "_manga/core/parallel.h"
#include "_manga/core/progress.h"
#include "_manga/image/blt.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace vask {

namespace {

// Compared with <, so a sigma of exactly 9 already takes the box stages.
const int32_t kExactLimit = 9;
const int32_t kProgressEvery = 100;
// Sets how many threads are asked for: 1000 lines give 1000 / 256 = 3.
const int32_t kLinesPerWorker = 256;

// Also the success test for a newly built image, as a constructor returns nothing: a wrong size
// counts as failure.
template <class TImage>
bool HasSize(const TImage& image, int32_t w, int32_t h)
{
    return image.m_width == w && image.m_height == h;
}

// The tile cells of a rectangle inside the image (rect already clipped to it).
template <class TImage, class TVisit>
bool ForEachTileIn(const TImage& image, const TRect& rect, TVisit visit)
{
    // Shifting by 7 divides by the tile size of 128. The last pixel decides the last cell: x 100
    // with w 200 ends at 299, so columns 0 to 2. The all-zero rectangle ends at -1, which visits
    // no cell and returns true.
    const int32_t c0 = rect.x >> 7;
    const int32_t r0 = rect.y >> 7;
    const int32_t c1 = std::min((rect.x + rect.w - 1) >> 7, image.m_tilesX - 1);
    const int32_t r1 = std::min((rect.y + rect.h - 1) >> 7, image.m_tilesY - 1);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            if (!visit(col + row * image.m_tilesX))
                return false;
        }
    }
    return true;
}

template <class TImage>
bool HasTilesIn(const TImage& image, const TRect& rect)
{
    // The walk ends at the first absent tile. An empty rectangle has none and counts as complete.
    return ForEachTileIn(image, rect, [&](int32_t n) { return image.m_tiles[n] != nullptr; });
}

template <class TImage>
void CountTilesIn(TImage& image, const TRect& rect)
{
    ForEachTileIn(image, rect, [&](int32_t n) {
        image.TouchTile(n);
        return true;
    });
}

template <bool kVertical, class TImage>
void BoxStage(const TFilterContext& ctx, TImage& dst, TImage& src, int32_t r, int32_t stage)
{
    TBoxStageItem<TImage> item;
    CBlurLine<TImage, TImage> buffer;
    // The buffer length comes from the item, so the item has to be made first. If either step
    // fails, nothing is written.
    if (!MakeBoxStageItem<kVertical>(ctx, dst, src, r, item) || !buffer.Allocate(item.m_length))
        return;
    TLineProgress progress;
    progress.m_progress = ctx.m_progress;
    progress.m_every = kProgressEvery;
    // Each of the two stages covers half of the progress range: stage 0 starts at 0, stage 1 at
    // 50.
    progress.m_base = stage * 50.0;
    // A vertical stage steps through columns, so its progress runs over x and w; a horizontal one
    // runs over y and h.
    progress.m_first = kVertical ? ctx.m_rect.x : ctx.m_rect.y;
    progress.m_size = kVertical ? ctx.m_rect.w : ctx.m_rect.h;
    // Worker 0 of 1, which takes all the lines.
    RunBoxLines<kVertical>(item, buffer, 3, 0, 1, progress);
}

template <bool kVertical, class TImage>
void BoxStageWorker(void* param)
{
    int32_t index = 0;
    int32_t count = 1;
    int32_t id = 0;
    // All workers read the same item; index and count tell them apart and select their share of
    // the lines. Hence the const pointer.
    const auto* item = static_cast<const TBoxStageItem<TImage>*>(
        static_cast<const TParallelFuncParam*>(param)->Get(index, count, id));
    // Each worker needs its own line buffer, as they run at the same time.
    CBlurLine<TImage, TImage> buffer;
    if (!buffer.Allocate(item->m_length))
        return;
    // The empty progress record keeps workers from calling the callback; FilterGaussOf reports
    // after each stage instead.
    RunBoxLines<kVertical>(*item, buffer, 3, index, count, TLineProgress());
}

template <bool kVertical, class TImage>
void BoxStageParallel(const TFilterContext& ctx, TImage& dst, TImage& src, int32_t r, int32_t stage)
{
    TBoxStageItem<TImage> item;
    if (!MakeBoxStageItem<kVertical>(ctx, dst, src, r, item))
        return;
    const int32_t workers = GetThreadCountFor(item.m_count / kLinesPerWorker);
    const TRect area = ClipWorkRect(ctx.m_rect, src.m_width, src.m_height);
    // Workers must neither create tiles nor share edit counters: every tile
    // they write exists already and is counted once here.
    if (workers < 2 || !IsMultiThread() || !HasSize(dst, src.m_width, src.m_height) || !HasTilesIn(dst, area) ||
        !HasTilesIn(src, area)) {
        BoxStage<kVertical>(ctx, dst, src, r, stage);
        return;
    }
    // Must come before counting is switched off below.
    CountTilesIn(dst, area);
    CountTilesIn(src, area);
    // The earlier settings are kept and put back, since a caller may have switched counting off
    // already.
    const bool dstNoCount = dst.m_noCount;
    const bool srcNoCount = src.m_noCount;
    dst.SetNoCount(true);
    src.SetNoCount(true);
    // One entry per worker, all pointing to the item on this stack frame. This relies on
    // ParallelFor returning only when the workers are done, as does restoring the counters after
    // it.
    const std::vector<void*> items(static_cast<size_t>(workers), &item);
    TParallelFunc job(&BoxStageWorker<kVertical, TImage>);
    job.m_maxTasks = workers;
    ParallelFor(job, items);
    dst.SetNoCount(dstNoCount);
    src.SetNoCount(srcNoCount);
}

template <class TImage>
void FilterGaussExactOf(const TFilterContext* ctx, TImage& image, double sigma)
{
    if (ctx == nullptr || !IsBlurSigma(sigma))
        return;
    TImage rows(image.m_width, image.m_height);
    if (!HasSize(rows, image.m_width, image.m_height))
        return;
    // Without a mask the second pass can write straight into image: it reads only rows, so no
    // source pixel is overwritten too early.
    if (ctx->m_mask == nullptr) {
        GaussPassH(ctx, rows, image, sigma);
        GaussPassV(ctx, image, rows, sigma);
        return;
    }
    // The mix needs the unblurred pixels, so the result gets an image of its own.
    TImage blurred(image.m_width, image.m_height);
    if (!HasSize(blurred, image.m_width, image.m_height))
        return;
    GaussPassH(ctx, rows, image, sigma);
    GaussPassV(ctx, blurred, rows, sigma);
    BlendByMask(ctx, image, blurred);
}

template <class TImage>
void FilterGaussOf(const TFilterContext* ctx, TImage& image, double sigma)
{
    if (ctx == nullptr || !IsBlurSigma(sigma))
        return;
    if (sigma < kExactLimit) {
        FilterGaussExactOf(ctx, image, sigma);
        return;
    }
    const int32_t r = GetBoxRadius(sigma, image.m_width, image.m_height);
    TImage scratch(image.m_width, image.m_height);
    if (!HasSize(scratch, image.m_width, image.m_height))
        return;
    // With a mask, target is a copy that both stages work on, and image keeps its original pixels
    // for the final mix. Without one, target is image itself and no copy is made.
    std::unique_ptr<TImage> copy;
    TImage* target = &image;
    if (ctx->m_mask != nullptr) {
        // The nothrow form gives null instead of an exception, and IsWholeCopy then checks the
        // contents. Both are tested before any blurring.
        copy.reset(new (std::nothrow) TImage(image));
        if (!copy || !IsWholeCopy(*copy, image))
            return;
        target = copy.get();
    }
    if (IsMultiThread()) {
        const TRect& q = ctx->m_rect;
        // Creates the tiles in advance, because BoxStageParallel uses threads only when those of
        // both its images exist.
        image.PrepareTiles(q.x, q.y, q.w, q.h);
        scratch.PrepareTiles(q.x, q.y, q.w, q.h);
        if (copy)
            copy->PrepareTiles(q.x, q.y, q.w, q.h);
        BoxStageHParallel(ctx, scratch, *target, r, 0);
        // Marks half of the work as done, as the workers do not report.
        SetProgressRows(ctx->m_progress, 1, 2);
        BoxStageVParallel(ctx, *target, scratch, r, 1);
        SetProgressRows(ctx->m_progress, 2, 2);
    } else {
        BoxStageH(ctx, scratch, *target, r, 0);
        BoxStageV(ctx, *target, scratch, r, 1);
    }
    if (copy)
        BlendByMask(ctx, image, *copy);
}

// The rectangle blur with a work image of TWork's depth.
template <class TWork, class TSrc>
void BlurRectIn(TWork& dst, int32_t x, int32_t y, const TSrc& src, const TRect& rect, double sigma)
{
    const int32_t reach = std::max(src.m_width, src.m_height);
    // Three sigmas hold nearly all of a Gaussian's weight, so pixels farther away hardly matter:
    // sigma 10 gives 31. A sigma that is refused or too wide takes the image's longer side plus
    // one, which also keeps the cast in range.
    const int32_t margin = (IsBlurSigma(sigma) && 3.0 * sigma < reach ? static_cast<int32_t>(3.0 * sigma) : reach) + 1;
    TWork work(src.m_width, src.m_height);
    if (!HasSize(work, src.m_width, src.m_height))
        return;
    TRect area = rect;
    area.Inflate(margin, margin);
    TBltContext<TWork> copyIn;
    // The copy lands at its source position, so rect means the same pixels in src and work.
    Blt(copyIn, work, area.x, area.y, src, area);
    TFilterContext ctx;
    // InitWhole has to come before ClipRect, which can only shrink the rectangle. With no mask
    // set, the filter writes directly into work.
    ctx.InitWhole(work, nullptr);
    ctx.ClipRect(area);
    FilterGaussOf(&ctx, work, sigma);
    TBltContext<TWork> copyOut;
    // Only rect goes out; the margin lacked some of its neighbours. If the sigma was refused, work
    // is still the plain copy and that is what dst receives.
    Blt(copyOut, dst, x, y, work, rect);
}

} // namespace

void FilterGauss32(const TFilterContext* ctx, CImageTile32& image, double sigma)
{
    FilterGaussOf(ctx, image, sigma);
}

void FilterGauss64(const TFilterContext* ctx, CImageTile64& image, double sigma)
{
    FilterGaussOf(ctx, image, sigma);
}

void FilterGaussExact32(const TFilterContext* ctx, CImageTile32& image, double sigma)
{
    FilterGaussExactOf(ctx, image, sigma);
}

void FilterGaussExact64(const TFilterContext* ctx, CImageTile64& image, double sigma)
{
    FilterGaussExactOf(ctx, image, sigma);
}

void BlurRect32(CImageTile32& dst, int32_t x, int32_t y, const CImageTile32& src, const TRect& rect, double sigma)
{
    BlurRectIn(dst, x, y, src, rect, sigma);
}

void BlurRect64(CImageTile64& dst, int32_t x, int32_t y, const CImageTile64& src, const TRect& rect, double sigma)
{
    BlurRectIn(dst, x, y, src, rect, sigma);
}

void BlurRect32To64(CImageTile64& dst, int32_t x, int32_t y, const CImageTile32& src, const TRect& rect,
                    double sigma)
{
    // The work image takes the depth of dst, so the 32-bit source is widened first and the blur is
    // computed and stored in 64 bits.
    BlurRectIn(dst, x, y, src, rect, sigma);
}

template <class TDst, class TSrc>
void GaussPassH(const TFilterContext* ctx, TDst& dst, const TSrc& src, double sigma)
{
    // The exported passes and stages accept a null context and do nothing; the helpers behind them
    // take a reference and need no test.
    if (ctx != nullptr)
        RunGaussPass<false>(*ctx, dst, src, sigma, kProgressEvery, true);
}

template <class TDst, class TSrc>
void GaussPassV(const TFilterContext* ctx, TDst& dst, const TSrc& src, double sigma)
{
    if (ctx != nullptr)
        RunGaussPass<true>(*ctx, dst, src, sigma, kProgressEvery, true);
}

template <class TImage>
void BoxStageH(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage)
{
    if (ctx != nullptr)
        BoxStage<false>(*ctx, dst, src, r, stage);
}

template <class TImage>
void BoxStageV(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage)
{
    if (ctx != nullptr)
        BoxStage<true>(*ctx, dst, src, r, stage);
}

template <class TImage>
void BoxStageHParallel(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage)
{
    if (ctx != nullptr)
        BoxStageParallel<false>(*ctx, dst, src, r, stage);
}

template <class TImage>
void BoxStageVParallel(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage)
{
    if (ctx != nullptr)
        BoxStageParallel<true>(*ctx, dst, src, r, stage);
}

template <class TImage>
void BlendByMask(const TFilterContext* ctx, TImage& image, const TImage& result)
{
    if (ctx != nullptr)
        MixBySelection(*ctx, image, result);
}

#define VASK_GAUSS_PASSES(D, S)                                                                                 \
    template void GaussPassH<D, S>(const TFilterContext*, D&, const S&, double);                               \
    template void GaussPassV<D, S>(const TFilterContext*, D&, const S&, double);
// Box stages and the mask mix use one image type throughout, so they are instantiated per type.
// The Gaussian passes may change depth and are listed by pair, including 32-bit source to 64-bit
// result.
#define VASK_GAUSS_COLOUR(I)                                                                                    \
    VASK_GAUSS_PASSES(I, I)                                                                                     \
    template void BoxStageH<I>(const TFilterContext*, I&, I&, int32_t, int32_t);                               \
    template void BoxStageV<I>(const TFilterContext*, I&, I&, int32_t, int32_t);                               \
    template void BoxStageHParallel<I>(const TFilterContext*, I&, I&, int32_t, int32_t);                       \
    template void BoxStageVParallel<I>(const TFilterContext*, I&, I&, int32_t, int32_t);                       \
    template void BlendByMask<I>(const TFilterContext*, I&, const I&);

VASK_GAUSS_COLOUR(CImageTile32)
VASK_GAUSS_COLOUR(CImageTile64)
VASK_GAUSS_PASSES(CImageTile64, CImageTile32)

#undef VASK_GAUSS_COLOUR
#undef VASK_GAUSS_PASSES

} // namespace vask
