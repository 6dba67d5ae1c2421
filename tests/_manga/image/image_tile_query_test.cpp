/*
 * Checks how tiled images answer read-only questions: single pixels, content bounds, tile bounds
 * and row content. Typed tests run the same body over the five pixel formats, with MakePixel and
 * Bits hiding how a pixel is stored, and plain tests cover behaviour that differs by format. The
 * cases rest on one state rule: a tile is either allocated, or absent with one value standing for
 * its whole square. Pixel queries look at values, while tile queries also count an allocated tile
 * that holds zeros.
 */
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_query.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vask {
namespace {

// A pixel of each format from a small non-zero number, and its raw bits.
TPixel1 MakePixel(TPixel1, uint32_t v) { return TPixel1{static_cast<uint8_t>(v & 1)}; }
// The first argument only selects the overload, and its value is ignored. The narrow formats
// truncate, so in the 1-bit one Px(3) equals Px(1), because 3 & 1 is 1.
TPixel8 MakePixel(TPixel8, uint32_t v) { return TPixel8{static_cast<uint8_t>(v)}; }
TPixel16 MakePixel(TPixel16, uint32_t v) { return TPixel16{static_cast<uint16_t>(v)}; }
TPixel32 MakePixel(TPixel32, uint32_t v) { return TPixel32{v}; }
// The number goes into the first channel and the other three stay 0, so such a pixel is non-zero
// with an alpha of 0.
TPixel64 MakePixel(TPixel64, uint32_t v) { return TPixel64{static_cast<uint16_t>(v), 0, 0, 0}; }

template <class TPixel>
uint64_t Bits(TPixel p)
{
    // Starts at 0 because the copy fills only sizeof p bytes; for a 1-byte pixel the other seven
    // would otherwise be indeterminate.
    uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof p);
    return bits;
}

template <class TTile>
class TileQueryTest : public ::testing::Test {
public:
    typedef typename TTile::TPixel TPixel;
    static TPixel Px(uint32_t v) { return MakePixel(TPixel(), v); }
};

typedef ::testing::Types<CImageTile1, CImageTile8, CImageTile16, CImageTile32, CImageTile64> TTileTypes;
TYPED_TEST_SUITE(TileQueryTest, TTileTypes);

TYPED_TEST(TileQueryTest, GetPixelOutsideIsZeroAndAbsentTileReadsItsValue)
{
    // 300 x 200 gives a grid of 3 x 2 tiles of 128 pixels, so tile (2, 1) has index 2 + 1 * 3 = 5
    // and covers columns 256 to 299 and rows 128 to 199.
    TypeParam img(300, 200);
    img.Fill(this->Px(1));
    EXPECT_EQ(0u, Bits(img.GetPixel(-1, 0)));
    EXPECT_EQ(0u, Bits(img.GetPixel(300, 0)));
    EXPECT_EQ(0u, Bits(img.GetPixel(0, 200)));
    EXPECT_EQ(0u, Bits(img.GetPixel(0, -1)));
    img.FillTile(2, 1, this->Px(3));
    EXPECT_EQ(Bits(this->Px(3)), Bits(img.GetPixel(299, 199)));
    EXPECT_EQ(Bits(this->Px(1)), Bits(img.GetPixel(0, 0)));
    // Still no allocation after the fill and the read, so the value read at (299, 199) came from
    // the tile's uniform value.
    EXPECT_EQ(nullptr, img.m_tiles[2 + 1 * img.m_tilesX]);
}

TYPED_TEST(TileQueryTest, ContentBoundsOfOnePixelIsThatPixel)
{
    TypeParam img(300, 200);
    img.SetPixel(250, 150, this->Px(1));
    EXPECT_EQ(TRect(250, 150, 1, 1), img.GetContentBounds());
    img.SetPixel(3, 7, this->Px(1));
    // Both end pixels are included: 250 - 3 + 1 = 248 and 150 - 7 + 1 = 144.
    EXPECT_EQ(TRect(3, 7, 248, 144), img.GetContentBounds());
}

TYPED_TEST(TileQueryTest, ContentBoundsOfNothingIsEmpty)
{
    TypeParam img(300, 200);
    EXPECT_TRUE(img.GetContentBounds().IsEmpty());
    // A present tile holding only zeros.
    img.SetPixel(140, 10, this->Px(1));
    // Writing 0 does not free the tile, so the bounds have to come from its pixels and not from
    // its presence.
    img.SetPixel(140, 10, this->Px(0));
    ASSERT_NE(nullptr, img.m_tiles[1]);
    EXPECT_TRUE(img.GetContentBounds().IsEmpty());
}

TYPED_TEST(TileQueryTest, AbsentTileOfNonZeroValueIsContent)
{
    TypeParam img(300, 200);
    img.FillTile(2, 1, this->Px(1));
    // The tile's square is clipped to the image: 300 - 256 = 44 and 200 - 128 = 72.
    EXPECT_EQ(TRect(256, 128, 44, 72), img.GetContentBounds());
    EXPECT_EQ(TRect(256, 128, 44, 72), img.GetTileBounds());
}

TYPED_TEST(TileQueryTest, RowHasContentLooksAtTilesNotPixels)
{
    TypeParam img(300, 200);
    EXPECT_FALSE(img.RowHasContent(0, 5, 300));
    img.SetPixel(140, 5, this->Px(0)); // no tile: zero over an empty tile
    EXPECT_FALSE(img.RowHasContent(0, 5, 300));
    img.SetPixel(140, 5, this->Px(1));
    img.SetPixel(140, 5, this->Px(0)); // the tile stays, holding zeros
    EXPECT_TRUE(img.RowHasContent(0, 5, 300));
    EXPECT_TRUE(img.RowHasContent(130, 100, 5)); // same tile row, another pixel row
    // Row 128 is the first of the second tile row, where no tile has been touched yet.
    EXPECT_FALSE(img.RowHasContent(0, 128, 300));
    EXPECT_FALSE(img.RowHasContent(0, -1, 300));
    EXPECT_FALSE(img.RowHasContent(0, 200, 300));
    EXPECT_FALSE(img.RowHasContent(-200, 5, 100)); // raised to column 0
    EXPECT_TRUE(img.RowHasContent(129, 5, 100000)); // lowered to the last column
    EXPECT_FALSE(img.RowHasContent(256, 5, 1000));
    img.FillTile(2, 1, this->Px(1));
    EXPECT_TRUE(img.RowHasContent(0, 150, 300));
    EXPECT_TRUE(img.RowHasContent(290, 150, 5));
}

TYPED_TEST(TileQueryTest, WholeRowWithEveryTileOfOneOtherValueHasContent)
{
    TypeParam img(300, 200);
    img.Fill(this->Px(1));
    EXPECT_TRUE(img.RowHasContent(0, 0, 300));
    EXPECT_TRUE(img.RowHasContent(10, 0, 5));
}

// The 16, 32 and 64-bit images take one tile column more when a span ends on
// a tile edge; the 1 and 8-bit ones stop at the span's last pixel.
TEST(TileQueryTest, SpanEndingOnATileEdge)
{
    CImageTile8 img8(300, 200);
    // Pixel 130 lies in tile column 1, and the span covers columns 0 to 127. With the end excluded
    // the last column is 127 / 128 = 0; with it included, 128 / 128 = 1.
    img8.SetPixel(130, 0, TPixel8{1});
    EXPECT_FALSE(img8.RowHasContent(0, 0, 128));
    CImageTile16 img16(300, 200);
    img16.SetPixel(130, 0, TPixel16{1});
    EXPECT_TRUE(img16.RowHasContent(0, 0, 128));
    CImageTile32 img32(300, 200);
    img32.SetPixel(130, 0, TPixel32{1});
    EXPECT_TRUE(img32.RowHasContent(0, 0, 128));
    EXPECT_FALSE(img32.RowHasContent(0, 0, 127));
}

TEST(TileQueryTest, LowestBlueBitIsContentAlphaOrNot)
{
    CImageTile32 img(300, 200);
    // Alpha is 0 here, so content is decided by the whole pixel value and not by its opacity.
    img.SetPixel(5, 6, TPixel32{0x00000001});
    EXPECT_EQ(TRect(5, 6, 1, 1), img.GetContentBounds());
}

TEST(TileQueryTest, TileBoundsAndHasContent)
{
    CImageTile8 img(300, 200);
    EXPECT_FALSE(img.HasContent());
    EXPECT_TRUE(img.GetTileBounds().IsEmpty());
    img.SetPixel(260, 130, TPixel8{9});
    EXPECT_TRUE(img.HasContent());
    EXPECT_EQ(TRect(256, 128, 44, 72), img.GetTileBounds());
    // The union of the squares of tiles (0, 0) and (2, 1) is the whole image, although the tiles
    // between them are empty.
    img.SetPixel(0, 0, TPixel8{9});
    EXPECT_EQ(TRect(0, 0, 300, 200), img.GetTileBounds());

    CImageTile16 mask(300, 200);
    EXPECT_FALSE(mask.HasContent());
    mask.FillTile(1, 0, TPixel16{1});
    EXPECT_TRUE(mask.HasContent());

    CImageTile64 img64(300, 200);
    // Only the last channel is non-zero, which is enough for the tile to count as used.
    img64.FillTile(0, 1, TPixel64{0, 0, 0, 1});
    EXPECT_EQ(TRect(0, 128, 128, 72), img64.GetTileBounds());

    CImageTile8 none(0, 0);
    EXPECT_FALSE(none.HasContent());
    EXPECT_TRUE(none.GetContentBounds().IsEmpty());
}

TEST(TileQueryTest, OneBitSecondReaderIsGetPixel)
{
    CImageTile1 img(300, 200);
    img.FillTile(1, 1, TPixel1{1});
    img.SetPixel(3, 4, TPixel1{1});
    // The points cover a written pixel, a zero in the same allocated tile, an absent filled tile,
    // and three positions outside the image.
    for (const auto& p : {std::make_pair(3, 4), std::make_pair(4, 4), std::make_pair(200, 150),
                          std::make_pair(-1, 0), std::make_pair(300, 0), std::make_pair(0, 200)})
        EXPECT_EQ(img.GetPixel(p.first, p.second).m_v, img.GetPixelAlt(p.first, p.second).m_v);
    // Guards against both readers agreeing on 0 for the filled tile.
    EXPECT_EQ(1, img.GetPixelAlt(200, 150).m_v);
}

TEST(TileQueryTest, CircleBoundsRoundOutward)
{
    // The low edge is rounded down and the high edge up. For centre 10.5 and radius 2 the range
    // 8.5 to 12.5 becomes 8 to 13, a width of 5. A zero radius on whole coordinates gives an empty
    // rectangle.
    struct TCase {
        TCircle circle;
        TRect bounds;
    } cases[] = {
        {{10.0, 20.0, 3.0}, TRect(7, 17, 6, 6)},
        {{10.5, 20.25, 2.0}, TRect(8, 18, 5, 5)},
        {{-0.5, -3.5, 1.0}, TRect(-2, -5, 3, 3)},
        {{4.0, 4.0, 0.0}, TRect(4, 4, 0, 0)},
        {{4.2, 4.2, 0.1}, TRect(4, 4, 1, 1)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.bounds, c.circle.GetBounds()) << c.circle.m_x << "," << c.circle.m_y << "," << c.circle.m_radius;
}

} // namespace
} // namespace vask
