// test-labels: threads
#include "_manga/brush/dab_image_blit.h"

#include "_manga/brush/work_list.h"
#include "_manga/core/parallel.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// A dab image blitted at (dx, dy) into a tiled image: one item per
// destination tile, every tile created first.
template <class TTile, class TSrc>
std::vector<TImageTileBltItem<typename TTile::TImageType, TSrc>> BuildTileItems(
    TTile& dst, const TSrc& src, const TPaintContext<typename TTile::TPixel>& ctx, int32_t dx, int32_t dy)
{
    std::vector<TImageTileBltItem<typename TTile::TImageType, TSrc>> items;
    TRect cells(dx, dy, src.m_width, src.m_height);
    cells.ToCells(128);
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            TRect part = GetIntersectRect(TRect(col * 128, row * 128, 128, 128), TRect(dx, dy, src.m_width, src.m_height));
            TImageTileBltItem<typename TTile::TImageType, TSrc> item;
            item.m_ctx = ctx;
            item.m_srcX = part.x - dx;
            item.m_srcRow = part.y - dy;
            item.m_width = src.m_width;
            item.m_height = src.m_height;
            item.m_dstX = dx;
            item.m_dstY = dy;
            item.m_tileX = col * 128;
            item.m_tileY = row * 128;
            item.m_src = &src;
            item.m_tile = dst.GetTileForWrite(col, row);
            part.Offset(-col * 128, -row * 128);
            item.m_rect = part;
            items.push_back(item);
        }
    }
    return items;
}

template <class TTile, class TSrc>
void ExpectTileItemsEqualAcrossThreads(const TSrc& src, const TPaintContext<typename TTile::TPixel>& ctx)
{
    typedef TImageTileBltItem<typename TTile::TImageType, TSrc> TItem;
    TTile reference(1024, 1024);
    std::vector<TItem> serial = BuildTileItems(reference, src, ctx, 37, 90);
    for (TItem& item : serial)
        PaintImageTile(item);
    for (int threads : {1, 2, 8}) {
        CThreadSetting setting(threads);
        TTile target(1024, 1024);
        std::vector<TItem> items = BuildTileItems(target, src, ctx, 37, 90);
        ParallelForItems<TItem, PaintImageTile>(items, GetThreadCountFor(static_cast<int>(items.size() / 16)));
        EXPECT_TRUE(SameTilePixels(target, reference)) << threads << " threads";
    }
}

TEST(DabImageBlitThreads, TileItemsEqualTheSerialBodies)
{
    CImage8 coverage(900, 700);
    for (int32_t y = 0; y < 700; ++y) {
        for (int32_t x = 0; x < 900; ++x)
            coverage.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x * 5 + y * 3) & 0xFF)});
    }
    CImage32 colour(900, 700);
    for (int32_t y = 0; y < 700; ++y) {
        for (int32_t x = 0; x < 900; ++x)
            colour.SetPixel(x, y, TPixel32{static_cast<uint32_t>(((x + y) & 0xFF) << 24 | (x * 7) << 8 | y)});
    }
    TPaintContext16 ctx16;
    ctx16.m_op = PAINT_MAX;
    ctx16.m_opacity = 50000;
    ExpectTileItemsEqualAcrossThreads<CImageTile16>(coverage, ctx16);
    TPaintContext64 ctx64;
    ctx64.m_op = PAINT_NORMAL;
    ctx64.m_color = TPixel64{500, 20000, 60000, 65535};
    ExpectTileItemsEqualAcrossThreads<CImageTile64>(coverage, ctx64);
    ExpectTileItemsEqualAcrossThreads<CImageTile64>(colour, ctx64);
    TPaintContext8 ctx8;
    ctx8.m_op = PAINT_NORMAL;
    ExpectTileItemsEqualAcrossThreads<CImageTile8>(coverage, ctx8);
    ExpectTileItemsEqualAcrossThreads<CImageTile8>(colour, ctx8);
}

TEST(DabImageBlitThreads, TipBandsEqualOneAfterAnother)
{
    CImage32 tip(64, 48);
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x)
            tip.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5)});
    }
    auto makeBands = [&tip](CImage32& dst) {
        std::vector<TTipBandItem> bands;
        const int32_t n = 5;
        const int32_t height = dst.m_height / n;
        for (int32_t k = 0; k < n; ++k) {
            TTipBandItem band;
            band.m_dst32 = &dst;
            band.m_src32 = &tip;
            band.m_angle = 0.7;
            band.m_scale = 2.5;
            band.m_kind = 1;
            band.m_hasStepScale = true;
            band.m_stepScale[0] = 1.2;
            band.m_stepScale[1] = 0.8;
            const int32_t top = k * height;
            band.m_band = TRect(0, top, dst.m_width, k == n - 1 ? dst.m_height - top : height);
            band.m_srcCenterX = 32;
            band.m_srcCenterY = 24;
            bands.push_back(band);
        }
        return bands;
    };
    CImage32 reference(203, 181);
    reference.Fill(TPixel32{0});
    std::vector<TTipBandItem> serial = makeBands(reference);
    for (TTipBandItem& band : serial)
        RunTipBand(band);
    TPixel32 uniform;
    EXPECT_FALSE(reference.IsUniform(uniform));
    for (int threads : {2, 8}) {
        CThreadSetting setting(threads);
        CImage32 target(203, 181);
        target.Fill(TPixel32{0});
        std::vector<TTipBandItem> bands = makeBands(target);
        ParallelForEachItem<TTipBandItem, RunTipBand>(bands, nullptr);
        EXPECT_TRUE(target.Equals(reference)) << threads << " threads";
    }
}

} // namespace
} // namespace vask
