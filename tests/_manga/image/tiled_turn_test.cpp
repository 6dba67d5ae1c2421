/*
 * Builds small tiled images, turns them, and compares the results pixel by pixel with positions
 * worked out from plain coordinate arithmetic. A painter fills the source through its pixel and
 * tile calls, a copy of it is turned, and the untouched source serves as the reference. The
 * helpers are templates over the tiled image type, so the same checks run at five pixel depths.
 * Some tests also look into the tile table itself, because two images can show equal pixels while
 * holding their tiles differently.
 */
#include "_manga/image/tiled_turn.h"

#include "_manga/image/image_tile.h"
#include "_manga/layer/vector_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace vask {
namespace {

// The pointer is never read: its type alone picks the overload, so a template that knows just its
// TPixel can ask for a value. Narrow depths keep the low bits of h, so an odd h gives 1 here.
TPixel1 ValueOf(TPixel1*, uint32_t h) { return TPixel1{static_cast<uint8_t>(h & 1)}; }
TPixel8 ValueOf(TPixel8*, uint32_t h) { return TPixel8{static_cast<uint8_t>(h)}; }
TPixel16 ValueOf(TPixel16*, uint32_t h) { return TPixel16{static_cast<uint16_t>(h)}; }
TPixel32 ValueOf(TPixel32*, uint32_t h) { return TPixel32{h}; }
// The shifts give the four channels different bits of h, so channels that changed places would
// usually show. With h all ones each channel is still 0xFFFF.
TPixel64 ValueOf(TPixel64*, uint32_t h)
{
    return TPixel64{static_cast<uint16_t>(h), static_cast<uint16_t>(h >> 3), static_cast<uint16_t>(h >> 7),
                    static_cast<uint16_t>(h >> 11)};
}

template <class TPixel>
bool Same(const TPixel& a, const TPixel& b)
{
    // Comparing bytes lets one function serve both the single-value pixels and the four-channel
    // one.
    return std::memcmp(&a, &b, sizeof(TPixel)) == 0;
}

// 300 x 140 (3 x 2 tiles): scattered pixels in tile (0, 0), an absent tile
// of a non-zero value at (2, 0), a present tile at (1, 1), the rest empty.
template <class TTile>
void MakeSource(TTile& image)
{
    typedef typename TTile::TPixel TPixel;
    // A failed ASSERT returns from this helper alone; the calling test carries on with whatever
    // the image then holds.
    ASSERT_TRUE(image.Resize(300, 140));
    for (int32_t y = 0; y < 128; y += 3)
        for (int32_t x = 0; x < 128; x += 5)
            image.SetPixel(x, y, ValueOf(static_cast<TPixel*>(nullptr), 0x9E3779B9u * (x * 131 + y + 1)));
    // Inside the image this tile covers x 256..299, so it is a partial one. All bits set gives the
    // highest value at each depth, 1 bit included.
    image.FillTile(2, 0, ValueOf(static_cast<TPixel*>(nullptr), 0xFFFFFFFFu));
    // 130 / 128 and 139 / 128 are both 1, which puts this pixel in tile (1, 1), on the image's
    // last row. The constant is odd, so the pixel is set at 1 bit too.
    image.SetPixel(130, 139, ValueOf(static_cast<TPixel*>(nullptr), 0x12345677u));
}

// Takes the source's width and height and a source position x, y, and writes the position after
// the turn to the last two arguments.
typedef std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&)> TMapping;

// Every pixel of the turned image equals the source pixel that the mapping
// sends there.
template <class TTile>
void ExpectMapped(const TTile& source, const TTile& turned, bool swapsSides, const TMapping& place)
{
    // The loops below run over the source, not the result. As the sizes agree and the mappings
    // used are one-to-one, that still visits each turned pixel once.
    const int32_t w = source.m_width;
    const int32_t h = source.m_height;
    // Sizes come first because the mapped positions are only inside the turned image when its
    // sides are as expected.
    ASSERT_EQ(swapsSides ? h : w, turned.m_width);
    ASSERT_EQ(swapsSides ? w : h, turned.m_height);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t tx = 0;
            int32_t ty = 0;
            // For a right turn of 300 x 140, source (0, 0) goes to (139, 0) and (299, 139) goes to
            // (0, 299).
            place(w, h, x, y, tx, ty);
            ASSERT_TRUE(Same(source.GetPixel(x, y), turned.GetPixel(tx, ty))) << x << " " << y;
        }
    }
}

template <class TTile>
void ExpectEveryFamilyMaps()
{
    TTile source(0, 0);
    MakeSource(source);
    // Starts at a size unlike the source's and is shared by all the rotations below, so each call
    // gets the scratch as the one before left it.
    TTile scratch(5, 5);
    const struct {
        std::function<void(TTile&)> turn;
        bool swapsSides;
        TMapping place;
    } cases[] = {
        {[](TTile& i) { FlipTiledHorizontal(i, nullptr); }, false,
         [](int32_t w, int32_t, int32_t x, int32_t y, int32_t& tx, int32_t& ty) { tx = w - 1 - x, ty = y; }},
        {[](TTile& i) { FlipTiledVertical(i, nullptr); }, false,
         [](int32_t, int32_t h, int32_t x, int32_t y, int32_t& tx, int32_t& ty) { tx = x, ty = h - 1 - y; }},
        {[&](TTile& i) { RotateTiledRight(i, scratch, nullptr); }, true,
         [](int32_t, int32_t h, int32_t x, int32_t y, int32_t& tx, int32_t& ty) { tx = h - 1 - y, ty = x; }},
        {[&](TTile& i) { RotateTiledLeft(i, scratch, nullptr); }, true,
         [](int32_t w, int32_t, int32_t x, int32_t y, int32_t& tx, int32_t& ty) { tx = y, ty = w - 1 - x; }},
        {[&](TTile& i) { RotateTiled180(i, scratch, nullptr); }, false,
         [](int32_t w, int32_t h, int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
             tx = w - 1 - x, ty = h - 1 - y;
         }},
    };
    for (const auto& c : cases) {
        // Each case turns its own copy, which keeps the source intact as the reference.
        TTile turned(source);
        c.turn(turned);
        ExpectMapped(source, turned, c.swapsSides, c.place);
    }

    // 180 degrees is two right turns, pixel for pixel.
    TTile half(source);
    RotateTiled180(half, scratch, nullptr);
    TTile twice(source);
    // The first turn makes 140 x 300 and sends (x, y) to (h - 1 - y, x); the second restores 300 x
    // 140 and ends at (w - 1 - x, h - 1 - y), the 180 degree mapping.
    RotateTiledRight(twice, scratch, nullptr);
    RotateTiledRight(twice, scratch, nullptr);
    ExpectMapped(half, twice, false, [](int32_t, int32_t, int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
        tx = x, ty = y;
    });
}

TEST(TiledTurn, EveryFamilyMapsEveryPixelAtEveryDepth)
{
    ExpectEveryFamilyMaps<CImageTile1>();
    ExpectEveryFamilyMaps<CImageTile8>();
    ExpectEveryFamilyMaps<CImageTile16>();
    ExpectEveryFamilyMaps<CImageTile32>();
    ExpectEveryFamilyMaps<CImageTile64>();
}

// How the test images hold their tiles: by (col + row) % 3 every pixel its
// own value, absent of a non-zero value, empty (mixed); every tile painted
// (dense, whose lines of tiles mirror in place); or every tile painted but
// the top right one, left empty (one line of tiles written anew, the others
// in place).
enum TTileFilling { TILES_MIXED, TILES_DENSE, TILES_DENSE_BUT_ONE };

template <class TTile>
void MakeMixedTiles(TTile& image, int32_t w, int32_t h, TTileFilling filling = TILES_MIXED)
{
    typedef typename TTile::TPixel TPixel;
    ASSERT_TRUE(image.Resize(w, h));
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            // The tile count condition keeps a one-tile image painted; without it the sizes up to
            // 128 x 128 would be blank under this filling.
            const bool topRight = row == 0 && col + 1 == image.m_tilesX && image.m_tileCount > 1;
            // 0 paints the tile, 1 makes it absent with a value, 2 leaves it empty. On 3 x 3 tiles
            // the mixed rows are 0 1 2, 1 2 0 and 2 0 1, so every line of tiles, across or down,
            // meets all three kinds.
            const int32_t use = filling == TILES_MIXED                        ? (col + row) % 3
                                : filling == TILES_DENSE_BUT_ONE && topRight ? 2
                                                                              : 0;
            // Adding the column gives neighbouring columns different values, 1 + col at 8 bits, so
            // a tile that stayed in its old column can be told apart.
            if (use == 1)
                image.FillTile(col, row, ValueOf(static_cast<TPixel*>(nullptr), 0xC0FFEE01u + col));
            if (use != 0)
                continue;
            // Painting stops at the image's edge: at width 300 the last column of tiles gets x
            // 256..299 only. The check that pixels beyond the image are 0 relies on this.
            for (int32_t y = row * 128; y < std::min(h, row * 128 + 128); ++y)
                for (int32_t x = col * 128; x < std::min(w, col * 128 + 128); ++x)
                    image.SetPixel(x, y, ValueOf(static_cast<TPixel*>(nullptr), 0x9E3779B9u * (x * 7919 + y + 1)));
        }
    }
}

// The mirrors against a plain pixel-by-pixel mirror, on sizes that are and
// are not whole tiles, with tiles mixed, all present or all but one; the
// pixels of a present tile beyond the image stay 0.
template <class TTile>
void ExpectMirrorsMatchPlainMirror()
{
    typedef typename TTile::TPixel TPixel;
    const TPixel zero = TPaintTraits<TPixel>::Zero();
    // One partial tile, one exact tile, 2 x 2 tiles whose last column and row are a single pixel
    // wide, 3 x 3 tiles both ways, and a strip 1 tile wide and 4 high (385 = 3 * 128 + 1).
    const int32_t sizes[][2] = {{1, 1}, {127, 127}, {128, 128}, {129, 129}, {300, 257}, {257, 300}, {2, 385}};
    for (const auto& size : sizes) {
        for (const TTileFilling filling : {TILES_MIXED, TILES_DENSE, TILES_DENSE_BUT_ONE}) {
            const int32_t w = size[0];
            const int32_t h = size[1];
            SCOPED_TRACE(testing::Message() << w << " x " << h << ", filling " << filling);
            TTile source(0, 0);
            MakeMixedTiles(source, w, h, filling);
            for (const bool horizontal : {true, false}) {
                TTile flipped(source);
                if (horizontal)
                    FlipTiledHorizontal(flipped, nullptr);
                else
                    FlipTiledVertical(flipped, nullptr);
                ASSERT_EQ(w, flipped.m_width);
                ASSERT_EQ(h, flipped.m_height);
                for (int32_t y = 0; y < h; ++y) {
                    for (int32_t x = 0; x < w; ++x) {
                        // A mirror is its own inverse, so the source is read at the mirrored
                        // position of the result's pixel.
                        const TPixel expected =
                            horizontal ? source.GetPixel(w - 1 - x, y) : source.GetPixel(x, h - 1 - y);
                        ASSERT_TRUE(Same(expected, flipped.GetPixel(x, y)))
                            << w << " x " << h << (horizontal ? " horizontal " : " vertical ") << x << " " << y;
                    }
                }
                // Reads the stored tiles directly, since the comparison above stops at the image's
                // edge. Reversing a partial tile within its full 128 pixels would move content
                // into the part outside the image.
                for (int32_t n = 0; n < flipped.m_tileCount; ++n) {
                    const auto* tile = flipped.m_tiles[n];
                    if (tile == nullptr)
                        continue;
                    // Tiles are numbered row by row: with 3 across, tile 4 is column 1, row 1 and
                    // starts at (128, 128).
                    const int32_t x0 = (n % flipped.m_tilesX) * 128;
                    const int32_t y0 = (n / flipped.m_tilesX) * 128;
                    for (int32_t y = 0; y < 128; ++y) {
                        for (int32_t x = 0; x < 128; ++x) {
                            // At width 129, tile 1 starts at x0 = 128, so its column 0 belongs to
                            // the image and columns 1..127 must be zero.
                            if (x0 + x >= w || y0 + y >= h) {
                                ASSERT_TRUE(Same(zero, tile->GetPixel(x, y))) << w << " x " << h << " tile " << n;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(TiledTurn, MirrorsMatchAPlainPixelMirrorOnWholeAndPartialTiles)
{
    ExpectMirrorsMatchPlainMirror<CImageTile1>();
    ExpectMirrorsMatchPlainMirror<CImageTile8>();
    ExpectMirrorsMatchPlainMirror<CImageTile16>();
    ExpectMirrorsMatchPlainMirror<CImageTile32>();
    ExpectMirrorsMatchPlainMirror<CImageTile64>();
}

TEST(TiledTurn, OwnScratchFormsTurnLikeTheCallersScratchForms)
{
    CImageTile8 source(0, 0);
    MakeSource(source);
    CImageTile8 scratch(0, 0);
    const struct {
        std::function<void(CImageTile8&)> own;
        std::function<void(CImageTile8&)> caller;
    } cases[] = {
        {[](CImageTile8& i) { RotateTiledRight(i, nullptr); }, [&](CImageTile8& i) { RotateTiledRight(i, scratch, nullptr); }},
        {[](CImageTile8& i) { RotateTiledLeft(i, nullptr); }, [&](CImageTile8& i) { RotateTiledLeft(i, scratch, nullptr); }},
        {[](CImageTile8& i) { RotateTiled180(i, nullptr); }, [&](CImageTile8& i) { RotateTiled180(i, scratch, nullptr); }},
    };
    for (const auto& c : cases) {
        CImageTile8 a(source);
        CImageTile8 b(source);
        c.own(a);
        c.caller(b);
        // Both images were turned the same way, so positions map to themselves and the sides are
        // not swapped between them, even after a quarter turn.
        ExpectMapped(a, b, false, [](int32_t, int32_t, int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = x, ty = y;
        });
    }
}

TEST(TiledTurn, OneBitRightTurnOfAThinImage)
{
    // 130 pixels reach 2 pixels into a second tile, so a row of two tiles has to become a column
    // of two.
    CImageTile1 image(130, 1);
    for (int32_t k = 0; k < 130; k += 3)
        image.SetPixel(k, 0, TPixel1{1});
    CImageTile1 own(image);
    RotateInPlace90<CImageTile1>(own, nullptr);
    ASSERT_EQ(1, own.m_width);
    ASSERT_EQ(130, own.m_height);
    // With a height of 1 the right turn sends (k, 0) to (0, k). Pixel 129 is set, which gives the
    // second tile content to check.
    for (int32_t k = 0; k < 130; ++k)
        EXPECT_EQ(image.GetPixel(k, 0).m_v, own.GetPixel(0, k).m_v) << k;
}

TEST(TiledTurn, MirrorSpreadsATileOverTwoAndMirroringTwiceRestores)
{
    CImageTile32 image(200, 10);
    image.SetPixel(0, 4, TPixel32{0xFF010203u});
    // Mirrored, x becomes 199 - x. Source columns 0..71 land in tile 1 and 72..127 in tile 0, so
    // 72 is the first column on the other side of the split and lands on 127.
    image.SetPixel(72, 4, TPixel32{0xFF040506u});
    CImageTile32 original(image);
    FlipTiledHorizontal(image, nullptr);
    EXPECT_EQ(0xFF010203u, image.GetPixel(199, 4).m_v);
    EXPECT_EQ(0xFF040506u, image.GetPixel(127, 4).m_v);
    // All the content came from tile 0, yet both tiles must now be present to hold one painted
    // pixel each.
    EXPECT_NE(nullptr, image.m_tiles[0]);
    EXPECT_NE(nullptr, image.m_tiles[1]);
    FlipTiledHorizontal(image, nullptr);
    ExpectMapped(original, image, false, [](int32_t, int32_t, int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
        tx = x, ty = y;
    });
}

TEST(TiledTurn, AbsentNonZeroTileBecomesAPresentTileAtItsPlace)
{
    // 200 x 150: the only content is tile (1, 0) (72 x 128 pixels inside), absent at 255.
    const struct {
        std::function<void(CImageTile8&)> turn;
        int32_t presentTile; // tile index in the turned grid
    } cases[] = {
        {[](CImageTile8& i) { FlipTiledHorizontal(i, nullptr); }, 0},
        {[](CImageTile8& i) { FlipTiledVertical(i, nullptr); }, 1 + 2 * 0}, // rows 22..149
        {[](CImageTile8& i) { RotateTiledRight(i, nullptr); }, 0 + 2 * 1},  // 150 x 200, x 22..149, y 128..199
        {[](CImageTile8& i) { RotateTiledLeft(i, nullptr); }, 0},          // x 0..127, y 0..71
        {[](CImageTile8& i) { RotateTiled180(i, nullptr); }, 0},           // x 0..71, rows 22..149
    };
    for (const auto& c : cases) {
        CImageTile8 image(200, 150);
        // A tile absent at 255 stands for one value throughout. After each turn its 72 x 128
        // pixels fill only part of the tiles they reach, so the target needs real pixels to hold
        // both 255 and 0.
        image.FillTile(1, 0, TPixel8{255});
        c.turn(image);
        EXPECT_NE(nullptr, image.m_tiles[c.presentTile]) << c.presentTile;
        int32_t count = 0;
        for (int32_t y = 0; y < image.m_height; ++y)
            for (int32_t x = 0; x < image.m_width; ++x)
                count += image.GetPixel(x, y).m_v == 255;
        // An exact count shows that no pixel was lost, and that the fill did not spread over the
        // whole of a target tile.
        EXPECT_EQ(72 * 128, count);
        // The 255 must have moved into pixels: no tile, present or absent, may still carry it as
        // its uniform value.
        for (int32_t n = 0; n < image.m_tileCount; ++n)
            EXPECT_EQ(0, image.m_uniform[n].m_v);
    }
}

} // namespace
} // namespace vask
