// test-labels: threads
// Whole-image work that large tiled images share out to the workers: copies
// and fills, mirrors and the half-size reduction give on eight threads what
// they give on one, byte for byte, on odd-sized images of many tiles; the
// halvings of 32-bit tiles give every block's mean.
#include "_manga/image/image_tile.h"
#include "_manga/image/reduce_tile8.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/image/tiled_turn.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace vask {
namespace {

// 12 x 9 tiles, the last column and row partial.
const int32_t kWidth = 1501;
const int32_t kHeight = 1099;

uint32_t Hash(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    return h ^ (h >> 15);
}

// Tiles of every kind: opaque noise, noise with scattered translucent and
// transparent pixels, absent with a value, absent at 0, present and uniform;
// every tile with its own revision.
void PaintMixed(CImageTile32& image)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const uint32_t kind = Hash(col, row) % 5;
            if (kind == 2)
                image.FillTile(col, row, TPixel32{0xFF000000u | Hash(col, row)});
            if (kind == 3)
                image.FillRect(col * 128, row * 128, 128, 128, TPixel32{0x80402010u});
            for (int32_t y = row * 128; kind <= 1 && y < row * 128 + 128 && y < image.m_height; ++y) {
                for (int32_t x = col * 128; x < col * 128 + 128 && x < image.m_width; ++x) {
                    const uint32_t h = Hash(x, y);
                    const uint32_t alpha = kind == 0 || h % 11 != 0 ? 0xFFu : (h >> 24) & 0xFE;
                    image.SetPixel(x, y, TPixel32{(alpha << 24) | (h & 0xFFFFFF)});
                }
            }
        }
    }
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        image.m_revisions[n].m_edit = 300 + static_cast<uint32_t>(n);
}

// The same pixels, and tile by tile the same presence, uniform value and revision.
void ExpectSameTiles(const CImageTile32& expected, const CImageTile32& actual)
{
    ASSERT_TRUE(SameTilePixels(expected, actual));
    ASSERT_EQ(expected.m_tileCount, actual.m_tileCount);
    for (int32_t n = 0; n < expected.m_tileCount; ++n) {
        EXPECT_EQ(expected.m_tiles[n] == nullptr, actual.m_tiles[n] == nullptr) << n;
        EXPECT_EQ(expected.m_uniform[n].m_v, actual.m_uniform[n].m_v) << n;
        EXPECT_EQ(expected.m_revisions[n].m_edit, actual.m_revisions[n].m_edit) << n;
    }
}

// The work run on a painted image on one thread and on eight.
void ExpectEightThreadsMatchOne(const std::function<void(CImageTile32&)>& work)
{
    CImageTile32 one(kWidth, kHeight);
    CImageTile32 eight(kWidth, kHeight);
    PaintMixed(one);
    PaintMixed(eight);
    {
        CThreadSetting threads(1);
        work(one);
    }
    {
        CThreadSetting threads(8);
        work(eight);
    }
    ExpectSameTiles(one, eight);
}

TEST(TiledImageWorkers, CopiesAndFillsMatchOneThread)
{
    CImageTile32 source(kWidth, kHeight);
    PaintMixed(source);
    ExpectEightThreadsMatchOne([&source](CImageTile32& image) { image.Copy(source); });
    ExpectEightThreadsMatchOne([](CImageTile32& image) { image.Fill(TPixel32{0xFF102030u}); });
    ExpectEightThreadsMatchOne([](CImageTile32& image) { image.Clear(); });

    CThreadSetting threads(8);
    CImageTile32 copy(10, 10);
    copy.Copy(source);
    ASSERT_TRUE(SameTilePixels(source, copy));
    for (int32_t n = 0; n < source.m_tileCount; ++n)
        EXPECT_EQ(source.m_tiles[n] == nullptr, copy.m_tiles[n] == nullptr) << n;
}

TEST(TiledImageWorkers, MirrorsMatchOneThreadAndThePlainMirror)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        ExpectEightThreadsMatchOne([horizontal](CImageTile32& image) {
            if (horizontal)
                FlipTiledHorizontal(image, nullptr);
            else
                FlipTiledVertical(image, nullptr);
        });
        CImageTile32 image(kWidth, kHeight);
        PaintMixed(image);
        const CImageTile32 painted(image);
        CThreadSetting threads(8);
        if (horizontal)
            FlipTiledHorizontal(image, nullptr);
        else
            FlipTiledVertical(image, nullptr);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const TPixel32 from = horizontal ? painted.GetPixel(kWidth - 1 - x, y)
                                                 : painted.GetPixel(x, kHeight - 1 - y);
                ASSERT_EQ(from.m_v, image.GetPixel(x, y).m_v) << x << "," << y;
            }
        }
    }
}

// Every destination pixel is the alpha-weighted mean of its source block,
// whether the block lies in a run of opaque blocks or beside a translucent
// one: the whole-image halving on one and on eight threads, and the halving
// of a range of tiles.
TEST(TiledImageWorkers, ThirtyTwoBitReductionGivesEveryBlocksMean)
{
    CImageTile32 source(kWidth, kHeight);
    PaintMixed(source);
    for (const int threads : {1, 8, 0}) {
        SCOPED_TRACE(threads);
        CThreadSetting setting(std::max(threads, 1));
        CImageTile32 half(kWidth / 2, kHeight / 2);
        if (threads != 0)
            Reduce2x(&half, &source);
        else
            ReduceTiles32(&half, &source, TRect(0, 0, source.m_tilesX, source.m_tilesY));
        CImage32 block(2, 2);
        for (int32_t y = 0; y < half.m_height; ++y) {
            for (int32_t x = 0; x < half.m_width; ++x) {
                for (int32_t k = 0; k < 4; ++k)
                    block.SetPixel(k & 1, k >> 1, source.GetPixel(2 * x + (k & 1), 2 * y + (k >> 1)));
                ASSERT_EQ(block.GetAverage2x2(0, 0).m_v, half.GetPixel(x, y).m_v) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace vask
