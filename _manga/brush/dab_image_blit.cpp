#include "_manga/brush/dab_image_blit.h"

#include "_manga/brush/resample_band.h"
#include "_manga/resample/transform_image.h"

namespace vask {

namespace {

// The span painter pair of one (tile, source) pair.
template <class TDst, class TSrc>
struct TImagePainter;

#define VASK_IMAGE_TILE_PAINTER(D, S, NAME)                                                                    \
    template <>                                                                                                \
    struct TImagePainter<D, S> {                                                                               \
        typedef TSpanFunc##NAME TFunc;                                                                         \
        static TFunc Get(const TPaintContext<D::TPixel>& ctx) { return GetSpanFunc##NAME(ctx); }              \
        static void Call(const TPaintContext<D::TPixel>& ctx, TFunc painter, const S::TPixel* src,            \
                         D::TPixel* dst, int32_t count)                                                        \
        {                                                                                                      \
            CallSpanFunc##NAME(ctx, painter, src, 0, dst, 0, count);                                           \
        }                                                                                                      \
    };

VASK_IMAGE_TILE_PAINTER(CImage16, CImage8, 8To16)
VASK_IMAGE_TILE_PAINTER(CImage64, CImage8, 8To64)
VASK_IMAGE_TILE_PAINTER(CImage8, CImage8, 8To8)
VASK_IMAGE_TILE_PAINTER(CImage8, CImage32, 32To8)
VASK_IMAGE_TILE_PAINTER(CImage64, CImage32, 32To64)

#undef VASK_IMAGE_TILE_PAINTER

} // namespace

template <class TDst, class TSrc>
void PaintImageTile(TImageTileBltItem<TDst, TSrc>& item)
{
    typedef TImagePainter<TDst, TSrc> TPainter;
    const typename TPainter::TFunc painter = TPainter::Get(item.m_ctx);
    const TRect& rect = item.m_rect;
    for (int32_t i = rect.y; i < rect.y + rect.h; ++i) {
        item.m_ctx.m_spanX = item.m_tileX + rect.x;
        item.m_ctx.m_spanY = item.m_tileY + i;
        const typename TSrc::TPixel* src = item.m_src->PixelPtrConst(item.m_srcX, item.m_srcRow);
        typename TDst::TPixel* dst = item.m_tile->PixelPtr(0, i);
        TPainter::Call(item.m_ctx, painter, src, dst != nullptr ? dst + rect.x : nullptr, rect.w);
        ++item.m_srcRow;
    }
}

template void PaintImageTile<CImage16, CImage8>(TImageTileBltItem<CImage16, CImage8>&);
template void PaintImageTile<CImage64, CImage8>(TImageTileBltItem<CImage64, CImage8>&);
template void PaintImageTile<CImage8, CImage8>(TImageTileBltItem<CImage8, CImage8>&);
template void PaintImageTile<CImage8, CImage32>(TImageTileBltItem<CImage8, CImage32>&);
template void PaintImageTile<CImage64, CImage32>(TImageTileBltItem<CImage64, CImage32>&);

void RunTipBand(TTipBandItem& item)
{
    const double* stepScale = item.m_hasStepScale ? item.m_stepScale : nullptr;
    const TRect& band = item.m_band;
    if (item.m_dst8 != nullptr && item.m_src8 != nullptr)
        ResampleRotatedBand(*item.m_dst8, *item.m_src8, item.m_angle, item.m_scale, item.m_kind, stepScale, band.x,
                            band.y, band.w, band.h, item.m_srcCenterX, item.m_srcCenterY, item.m_offsetX,
                            item.m_offsetY);
    else if (item.m_dst32 != nullptr && item.m_src32 != nullptr)
        TransformImage(*item.m_dst32, *item.m_src32, item.m_angle, item.m_scale, item.m_kind, stepScale, band.x,
                       band.y, band.w, band.h, item.m_srcCenterX, item.m_srcCenterY, item.m_offsetX,
                       item.m_offsetY);
}

} // namespace vask
