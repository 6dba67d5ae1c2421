// test-labels: threads
#include "_manga/brush/blt_tiles.h"

#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vask {
namespace {

// A 1000 x 900 source with every kind of cell: present tiles of varied
// pixels, absent cells of value 0 and absent cells of another value.
template <class TTile, class TMake>
void FillMixedCells(TTile& src, TMake make)
{
    for (int32_t row = 0; row < src.m_tilesY; ++row) {
        for (int32_t col = 0; col < src.m_tilesX; ++col) {
            // A step of one column or one row adds 3 modulo 4, so four neighbouring cells in a
            // line show all four kinds. Kind 0 stays absent at 0, 1 becomes uniform, and 2 and 3
            // get pixels: cell (1, 0) gives 7 % 4 = 3, cell (3, 0) gives 21 % 4 = 1.
            const int32_t kind = (col * 7 + row * 3) % 4;
            if (kind == 1)
                src.FillTile(col, row, make(77));
            if (kind < 2)
                continue;
            for (int32_t y = row * 128; y < row * 128 + 128; y += 3) {
                for (int32_t x = col * 128; x < col * 128 + 128; x += 2)
                    src.SetPixel(x, y, make(static_cast<uint32_t>(x * 13 + y * 7)));
            }
        }
    }
}

template <class TDst, class TSrc, class TMakeDst>
void ExpectParallelEqualsSerial(const TSrc& src, TBltContext<TDst> ctx, TMakeDst makeDst, int32_t dx, int32_t dy)
{
    // The whole source, a rectangle that cuts its edge cells, and one of exactly 5 x 5 whole
    // cells. They touch 64, 36 and 25 cells, all above the limit for the serial path.
    const TRect rects[] = {TRect(0, 0, 1000, 900), TRect(37, 200, 700, 600), TRect(128, 0, 640, 640)};
    for (const TRect& rect : rects) {
        TDst serial(1024, 1024);
        FillMixedCells(serial, makeDst);
        // BltTiles writes its span position into the context, so the serial run gets a copy of its
        // own.
        TBltContext<TDst> serialCtx = ctx;
        ASSERT_TRUE(BltTiles(serialCtx, serial, dx, dy, src, rect));
        for (int threads : {1, 2, 8}) {
            CThreadSetting setting(threads);
            // Built anew for each thread count with the same content as the serial one; otherwise
            // a second paint would fall on the result of the first.
            TDst parallel(1024, 1024);
            FillMixedCells(parallel, makeDst);
            ASSERT_TRUE(BltTileAlignedMT(ctx, parallel, dx, dy, src, rect));
            EXPECT_TRUE(SameTilePixels(parallel, serial)) << threads << " threads, rect x " << rect.x;
        }
    }
}

TPixel8 Make8(uint32_t v)
{
    return TPixel8{static_cast<uint8_t>(v)};
}

TPixel16 Make16(uint32_t v)
{
    // 257 stretches 0 to 255 over the full 16 bits: 255 becomes 65535 and 77 becomes 19789. Larger
    // values wrap in the cast.
    return TPixel16{static_cast<uint16_t>(v * 257)};
}

TPixel32 Make32(uint32_t v)
{
    // 77 gives the channels 0x4D, 0x9A and 0xE7. For 255 the product is 0x010100FD, whose carry
    // into the top byte vanishes in the OR, so alpha stays 0xFF.
    return TPixel32{0xFF000000u | (v & 0xFFu) * 0x010203u};
}

TPixel64 Make64(uint32_t v)
{
    const uint16_t c = static_cast<uint16_t>((v & 0xFF) * 257);
    // No colour channel exceeds alpha, and a value of 0 gives an entirely zero pixel.
    return TPixel64{c, static_cast<uint16_t>(c / 2), static_cast<uint16_t>(c / 3), c};
}

TPixel1 Make1(uint32_t v)
{
    return TPixel1{static_cast<uint8_t>(v & 1)};
}

TEST(BltTileAlignedThreads, EveryPathEqualsTheSerialTwin)
{
    CImageTile8 src8(1000, 900);
    FillMixedCells(src8, Make8);
    CImageTile16 src16(1000, 900);
    FillMixedCells(src16, Make16);
    CImageTile64 src64(1000, 900);
    FillMixedCells(src64, Make64);

    TPaintContext32 ctx32;
    ctx32.m_op = PAINT_NORMAL;
    ctx32.m_color = TPixel32{0xFF2040F0u};
    ctx32.m_opacity = 200;
    ExpectParallelEqualsSerial<CImageTile32>(src8, ctx32, Make32, 0, 0);
    // The shift by +128, -128 sends the top source row above the destination, so cells are dropped
    // here as well.
    ExpectParallelEqualsSerial<CImageTile32>(src16, ctx32, Make32, 128, -128);

    TPaintContext64 ctx64;
    ctx64.m_op = PAINT_NORMAL;
    ctx64.m_color = TPixel64{100, 2000, 30000, 65535};
    ExpectParallelEqualsSerial<CImageTile64>(src16, ctx64, Make64, 0, 0);
    ctx64.m_op = PAINT_COPY;
    // Two whole tile columns to the left: source columns 0 and 1 land outside the destination.
    ExpectParallelEqualsSerial<CImageTile64>(src64, ctx64, Make64, -256, 0);

    TPaintContext8 ctx8;
    ctx8.m_op = PAINT_MAX;
    // One tile down, so the last of the source's eight rows falls below the 1024 pixel high
    // destination.
    ExpectParallelEqualsSerial<CImageTile8>(src8, ctx8, Make8, 0, 128);

    TPaintContext1 ctx1;
    ctx1.m_op = PAINT_OR;
    ExpectParallelEqualsSerial<CImageTile1>(src8, ctx1, Make1, 0, 0);
    ctx1.m_op = PAINT_ERASE;
    ExpectParallelEqualsSerial<CImageTile1>(src16, ctx1, Make1, 0, 0);
}

} // namespace
} // namespace vask
