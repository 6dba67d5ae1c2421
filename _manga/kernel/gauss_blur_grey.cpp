/*
 * Routes tiled and flat grey blurs through FilterGaussOf or GaussExact, which choose the images
 * each pass reads and writes, while the line arithmetic lies in gauss_lines. Flat images go into a
 * tiled copy and come back tile by tile. Both drivers check the sizes of their scratch images
 * before the first pass, since without a selection the later passes overwrite the caller's image.
 * With a selection that image is only read until the final merge.
 */
#include "_manga/kernel/gauss_blur_grey.h"

#include <cstdint>

namespace vask {

namespace {

const int32_t kExactLimit = 9;
const int32_t kProgressEvery = 10;

// Tells whether a scratch image could be made, by comparing it with the size that was asked for.
template <class TImage>
bool HasSize(const TImage& image, int32_t w, int32_t h)
{
    return image.m_width == w && image.m_height == h;
}

template <bool kVertical, class TImage>
void BoxBlurPass(const TFilterContext& ctx, TImage& dst, TImage& src, int32_t r, int32_t pass)
{
    TBoxStageItem<TImage> item;
    CBlurLine<TImage, TImage> buffer;
    // The buffer spans a whole image line, not just the work rectangle, because pixels sit in it
    // at their image position and up to r pixels beyond the rectangle are loaded too.
    if (!MakeBoxStageItem<kVertical>(ctx, dst, src, r, item) || !buffer.Allocate(item.m_length))
        return;
    TLineProgress progress;
    progress.m_progress = ctx.m_progress;
    progress.m_every = kProgressEvery;
    // With pass 2 over a rectangle of y 100 and height 200, row 200 reports 32 + 0.5 * 100 / 6,
    // about 40.3.
    progress.m_base = pass * 16.0;
    progress.m_scale = 1.0 / 6.0;
    progress.m_first = kVertical ? ctx.m_rect.x : ctx.m_rect.y;
    progress.m_size = kVertical ? ctx.m_rect.w : ctx.m_rect.h;
    // A single round reads src and writes only dst; a second one would write back into src.
    RunBoxLines<kVertical>(item, buffer, 1, 0, 1, progress);
}

template <class TImage>
void FilterGaussOf(const TFilterContext* ctx, TImage& image, double sigma)
{
    if (ctx == nullptr || !IsBlurSigma(sigma))
        return;
    // Sigma 8.9 still takes the exact path, 9.0 the boxes.
    if (sigma < kExactLimit) {
        GaussExact(ctx, image, sigma);
        return;
    }
    // Sigma 12.7 gives 12. A sigma not below the longer image side gives that side, so 5000 on a
    // 300 by 200 image gives 300 and the conversion to an integer cannot overflow.
    const int32_t r = GetBoxRadius(sigma, image.m_width, image.m_height);
    TImage scratch(image.m_width, image.m_height);
    TImage blurred(ctx->m_mask != nullptr ? image.m_width : 0, ctx->m_mask != nullptr ? image.m_height : 0);
    if (!HasSize(scratch, image.m_width, image.m_height))
        return;
    if (ctx->m_mask != nullptr && !HasSize(blurred, image.m_width, image.m_height))
        return;
    // Passes 1, 3 and 5 write the target and passes 2 and 4 read it. With a selection it must not
    // be the image, whose old pixels the merge still needs.
    TImage& target = ctx->m_mask != nullptr ? blurred : image;
    BoxBlurRows(ctx, scratch, image, r, 0);
    BoxBlurColumns(ctx, target, scratch, r, 1);
    BoxBlurRows(ctx, scratch, target, r, 2);
    BoxBlurColumns(ctx, target, scratch, r, 3);
    BoxBlurRows(ctx, scratch, target, r, 4);
    BoxBlurColumns(ctx, target, scratch, r, 5);
    if (ctx->m_mask != nullptr)
        MergeThroughSelection(ctx, image, blurred);
}

// The blur of a flat image through a tiled copy; exact forces the exact path.
template <class TTiled, class TFlat>
void FilterGaussFlatOf(const TFilterContext* ctx, TFlat& image, double sigma, bool exact)
{
    if (ctx == nullptr || !IsBlurSigma(sigma))
        return;
    TTiled tiled(image);
    if (!HasSize(tiled, image.m_width, image.m_height))
        return;
    if (exact)
        GaussExact(ctx, tiled, sigma);
    else
        FilterGaussOf(ctx, tiled, sigma);
    // Tiles are numbered row by row: with 3 tiles per row, n = 5 is column 2, row 1. An absent
    // tile has no pixels, only its uniform value, so it is filled in. The whole image is written
    // back, not just the work rectangle.
    for (int32_t n = 0; n < tiled.m_tileCount; ++n) {
        const int32_t x = (n % tiled.m_tilesX) * TTiled::kTileSize;
        const int32_t y = (n / tiled.m_tilesX) * TTiled::kTileSize;
        if (tiled.m_tiles[n] != nullptr)
            image.CopyAt(x, y, *tiled.m_tiles[n]);
        else
            image.FillRect(x, y, TTiled::kTileSize, TTiled::kTileSize, tiled.m_uniform[n]);
    }
}

} // namespace

void FilterGauss8(const TFilterContext* ctx, CImageTile8& image, double sigma)
{
    FilterGaussOf(ctx, image, sigma);
}

void FilterGauss16(const TFilterContext* ctx, CImageTile16& image, double sigma)
{
    FilterGaussOf(ctx, image, sigma);
}

void FilterGaussFlat8(const TFilterContext* ctx, CImage8& image, double sigma)
{
    FilterGaussFlatOf<CImageTile8>(ctx, image, sigma, false);
}

void FilterGaussExactFlat8(const TFilterContext* ctx, CImage8& image, double sigma)
{
    FilterGaussFlatOf<CImageTile8>(ctx, image, sigma, true);
}

void FilterGaussFlat16(const TFilterContext* ctx, CImage16& image, double sigma)
{
    FilterGaussFlatOf<CImageTile16>(ctx, image, sigma, false);
}

void FilterGaussExactFlat16(const TFilterContext* ctx, CImage16& image, double sigma)
{
    FilterGaussFlatOf<CImageTile16>(ctx, image, sigma, true);
}

template <class TImage>
void GaussExact(const TFilterContext* ctx, TImage& image, double sigma)
{
    if (ctx == nullptr || !IsBlurSigma(sigma))
        return;
    TImage rows(image.m_width, image.m_height);
    TImage blurred(ctx->m_mask != nullptr ? image.m_width : 0, ctx->m_mask != nullptr ? image.m_height : 0);
    if (!HasSize(rows, image.m_width, image.m_height))
        return;
    if (ctx->m_mask == nullptr) {
        GaussExactRows(ctx, rows, image, sigma);
        // The rows must be complete in scratch before this overwrites the image, as each column
        // reads pixels from many rows.
        GaussExactColumns(ctx, image, rows, sigma);
        return;
    }
    if (!HasSize(blurred, image.m_width, image.m_height))
        return;
    GaussExactRows(ctx, rows, image, sigma);
    GaussExactColumns(ctx, blurred, rows, sigma);
    MergeThroughSelection(ctx, image, blurred);
}

template <class TImage>
void GaussExactRows(const TFilterContext* ctx, TImage& dst, const TImage& src, double sigma)
{
    if (ctx != nullptr)
        RunGaussPass<false>(*ctx, dst, src, sigma, kProgressEvery, false);
}

template <class TImage>
void GaussExactColumns(const TFilterContext* ctx, TImage& dst, const TImage& src, double sigma)
{
    if (ctx != nullptr)
        RunGaussPass<true>(*ctx, dst, src, sigma, kProgressEvery, false);
}

template <class TImage>
void BoxBlurRows(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t pass)
{
    if (ctx != nullptr)
        BoxBlurPass<false>(*ctx, dst, src, r, pass);
}

template <class TImage>
void BoxBlurColumns(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t pass)
{
    if (ctx != nullptr)
        BoxBlurPass<true>(*ctx, dst, src, r, pass);
}

template <class TImage>
void MergeThroughSelection(const TFilterContext* ctx, TImage& image, const TImage& result)
{
    // For example, new 200, old 100 and m 128 give t = 38301 and a mixed value of 150.
    if (ctx != nullptr)
        MixBySelection(*ctx, image, result);
}

// The templates are defined here but declared in the header, so other sources can link only to the
// types instantiated below. A further image type needs its own line.
#define VASK_GAUSS_GREY(I)                                                                                      \
    template void GaussExact<I>(const TFilterContext*, I&, double);                                            \
    template void GaussExactRows<I>(const TFilterContext*, I&, const I&, double);                              \
    template void GaussExactColumns<I>(const TFilterContext*, I&, const I&, double);                           \
    template void BoxBlurRows<I>(const TFilterContext*, I&, I&, int32_t, int32_t);                             \
    template void BoxBlurColumns<I>(const TFilterContext*, I&, I&, int32_t, int32_t);                          \
    template void MergeThroughSelection<I>(const TFilterContext*, I&, const I&);

VASK_GAUSS_GREY(CImageTile8)
VASK_GAUSS_GREY(CImageTile16)

#undef VASK_GAUSS_GREY

} // namespace vask
