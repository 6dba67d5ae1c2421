/*
 * Paints a 1-bit or 8-bit tiled image into a 32-bit one, one 128-pixel row at a time, with the
 * PaintRow overloads hiding the source depth from the shared tile loop.
 */
#include "_manga/layer/effect_image_convert.h"

#include "_manga/pixel/paint_context.h"

namespace vask {

namespace {

constexpr int32_t kTile = 128;

void PaintRow(const TPaintContext32& ctx, TPixel32* dst, const CImage8& src, int32_t y)
{
    GetSpanFunc8To32(ctx)(ctx, dst, src.PixelPtrConst(0, y), kTile);
}

void PaintRow(const TPaintContext32& ctx, TPixel32* dst, const CImage1& src, int32_t y)
{
    GetSpanFunc1To32(ctx)(ctx, dst, 0, src.PixelPtrConst(0, y), 0, kTile);
}

} // namespace

template <class TSrc>
bool ConvertToImage32(CImageTile32& dst, TSrc& src, TPixel32 colour)
{
    // Equal sizes give both images the same tile grid, so one (c, r) serves both below.
    if (src.m_width != dst.m_width || src.m_height != dst.m_height)
        return false;
    TPaintContext32 ctx;
    ctx.m_color = colour;
    typename TSrc::TImageType row(kTile, 1);
    for (int32_t r = 0; r < src.m_tilesY; ++r) {
        for (int32_t c = 0; c < src.m_tilesX; ++c) {
            typename TSrc::TPixel value;
            const typename TSrc::TImageType* tile = src.GetTileOrValue(c, r, value);
            if (tile == nullptr && value.m_v == 0) {
                dst.ClearTile(c, r);
                continue;
            }
            CImage32* target = dst.GetTileForWrite(c, r);
            // A target tile that cannot be had is skipped, and the result is still true.
            if (target == nullptr)
                continue;
            // The row is shared by all uniform tiles, so it is refilled for each one; having a
            // single line, it is read at y = 0.
            if (tile == nullptr)
                row.Fill(value);
            for (int32_t y = 0; y < kTile; ++y)
                PaintRow(ctx, target->PixelPtr(0, y), tile != nullptr ? *tile : row, tile != nullptr ? y : 0);
        }
    }
    return true;
}

template bool ConvertToImage32<CImageTile8>(CImageTile32&, CImageTile8&, TPixel32);
template bool ConvertToImage32<CImageTile1>(CImageTile32&, CImageTile1&, TPixel32);

} // namespace vask
