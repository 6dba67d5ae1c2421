/*
 * Checks TransformPolygon and its row-limited form by drawing small images and comparing pixels,
 * either with values worked out by hand or with a second drawing that should match. A polygon
 * point pairs a destination position with a source position, so a test sets its mapping by
 * choosing corners. Shape tests go through DrawMask, which turns written pixels into rows of '#'
 * and '.', while several sampling tests go through DrawRow, which returns the values of a one-row
 * destination. Both helpers zero the destination first, because pixels the polygon does not reach
 * keep their earlier value.
 */
#include "_manga/resample/transform_polygon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vask {
namespace {

// Corners are added in ring order, (x0,y0), (x1,y0), (x1,y1), (x0,y1), and each takes the matching
// source corner. The order matters, since consecutive points form the edges; swapping the last two
// would make the outline cross itself.
TQuadPoints Quad(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1)
{
    TQuadPoints q;
    q.Add(x0, y0, u0, v0);
    q.Add(x1, y0, u1, v0);
    q.Add(x1, y1, u1, v1);
    q.Add(x0, y1, u0, v1);
    return q;
}

TQuadPoints Identity(double w, double h)
{
    return Quad(0, 0, w, h, 0, 0, w, h);
}

template <class TPixel>
uint64_t Bits(TPixel p)
{
    // Starts at zero because the copy fills only sizeof p bytes; for pixels narrower than 8 bytes
    // the rest must not differ between two calls. A pixel type larger than 8 bytes would overrun
    // it.
    uint64_t bits = 0;
    std::memcpy(&bits, &p, sizeof p);
    return bits;
}

// Pseudo-random source values; transparent colours are all zero so that a
// copy onto a transparent destination is exact.
TPixel1 Value(TPixel1, uint32_t r)
{
    return TPixel1{static_cast<uint8_t>(r & 1)};
}
// The unnamed first argument carries no data; it only selects the overload for the pixel type, as
// FillRandom does with a default-built pixel.
TPixel8 Value(TPixel8, uint32_t r)
{
    return TPixel8{static_cast<uint8_t>(r)};
}
TPixel16 Value(TPixel16, uint32_t r)
{
    return TPixel16{static_cast<uint16_t>(r)};
}
TPixel32 Value(TPixel32, uint32_t r)
{
    // The top byte decides transparency: 0x00123456 becomes 0, while 0x01123456 is kept as it is.
    return TPixel32{(r >> 24) == 0 ? 0u : r};
}
TPixel64 Value(TPixel64, uint32_t r)
{
    const uint16_t a = static_cast<uint16_t>(r >> 16);
    return a == 0 ? TPixel64{0, 0, 0, 0} : TPixel64{static_cast<uint16_t>(r * 7), static_cast<uint16_t>(r * 13), 7, a};
}

// The sequence depends only on the seed and the visiting order, row by row, so two images of equal
// size and seed get equal pixels whatever their storage. Tests that compare two destinations rely
// on this.
template <class TImage>
void FillRandom(TImage& img, uint32_t seed)
{
    for (int32_t y = 0; y < img.m_height; ++y)
        for (int32_t x = 0; x < img.m_width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Folding higher bits down matters for the 1-bit overload, which keeps only bit 0.
            // With an odd multiplier and an odd increment, bit 0 of the seed simply alternates,
            // and an image of even width would get constant columns.
            img.SetPixel(x, y, Value(typename TImage::TPixel(), seed ^ (seed >> 13)));
        }
}

template <class TImage>
void Clear(TImage& img)
{
    img.Fill(TPaintTraits<typename TImage::TPixel>::Zero());
}

// Bundles destination and source image types into one type, because a typed test receives a single
// type parameter. The destination comes first.
template <class TDst, class TSrc>
struct TPair {
    typedef TDst Dst;
    typedef TSrc Src;
};

template <class T>
class IdentityTest : public ::testing::Test {
};
typedef ::testing::Types<TPair<CImageTile1, CImageTile1>, TPair<CImageTile8, CImage8>, TPair<CImageTile8, CImageTile8>,
                         TPair<CImageTile16, CImageTile16>, TPair<CImageTile32, CImage32>,
                         TPair<CImageTile32, CImageTile32>, TPair<CImageTile64, CImageTile64>,
                         TPair<CImage32, CImage32>, TPair<CImage1, CImageTile1>, TPair<CImage8, CImageTile8>,
                         TPair<CImage16, CImageTile16>, TPair<CImage32, CImageTile32>, TPair<CImage64, CImageTile64>>
    TSameDepthPairs;
TYPED_TEST_SUITE(IdentityTest, TSameDepthPairs);

TYPED_TEST(IdentityTest, NearestCopiesEveryPixelExactly)
{
    // The width passes 128, where a second tile column begins, so the copy has to carry on across
    // a tile border.
    const int32_t w = 150;
    const int32_t h = 131;
    typename TypeParam::Src src(w, h);
    FillRandom(src, 99);
    typename TypeParam::Dst dst(w, h);
    Clear(dst);
    TTransformParam param;
    // Under the identity, the centre of pixel x lies at u = x + 0.5, which falls in source column
    // x, so nearest sampling has to reproduce the source bit for bit.
    ASSERT_TRUE(TransformPolygon(param, dst, src, nullptr, Identity(w, h)));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(Bits(src.GetPixel(x, y)), Bits(dst.GetPixel(x, y))) << x << "," << y;
}

TEST(TransformPolygon, BilinearIdentitySamplesWholePixels)
{
    CImageTile32 src(140, 20);
    FillRandom(src, 5);
    CImage32 dst(140, 20);
    Clear(dst);
    TTransformParam param;
    // Bilinear sampling works from u - 0.5. Under the identity that is exactly x, so the
    // neighbouring column and row get no weight and the source value comes back unblended.
    param.m_interpolation = INTERPOLATION_BILINEAR;
    TransformPolygon(param, dst, src, nullptr, Identity(140, 20));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 140; ++x)
            ASSERT_EQ(src.GetPixel(x, y).m_v, dst.GetPixel(x, y).m_v) << x << "," << y;
}

// A destination of w x h 8-bit values drawn from a uniform 255 source.
std::vector<std::string> DrawMask(int32_t w, int32_t h, const TQuadPoints& points, bool* result = nullptr)
{
    CImage8 src(64, 64);
    src.Fill(TPixel8{255});
    CImageTile8 tiled(64, 64);
    tiled.Fill(TPixel8{255});
    // Source values are 255 and the destination starts at 0, so a nonzero result marks a pixel
    // that was drawn.
    CImage8 dst(w, h);
    dst.Fill(TPixel8{0});
    TTransformParam param;
    const bool ok = TransformPolygon(param, dst, tiled, nullptr, points);
    if (result != nullptr)
        *result = ok;
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; ++y) {
        std::string row;
        for (int32_t x = 0; x < w; ++x)
            row += dst.GetPixel(x, y).m_v != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(TransformPolygon, PixelCentresOnLeftAndTopEdgesAreInside)
{
    // Left edge through the centres of column 2, right edge through those of
    // column 5, top edge through row 1's centres, bottom through row 4's.
    const std::vector<std::string> expected = {
        "........", "..###...", "..###...", "..###...", "........", "........",
    };
    // Spans are half-open: centres 2.5, 3.5 and 4.5 satisfy 2.5 <= x < 5.5, giving columns 2 to 4,
    // and rows 1 to 3 follow in the same way. Two quads sharing an edge therefore never both draw
    // a pixel whose centre is on it.
    EXPECT_EQ(expected, DrawMask(8, 6, Quad(2.5, 1.5, 5.5, 4.5, 0, 0, 3, 3)));
    // A left edge past the centre starts one column later.
    const std::vector<std::string> shifted = {"........", "...##...", "........"};
    // Only centres 3.5 and 4.5 lie between 2.6 and 5.4, so columns 3 and 4 remain.
    EXPECT_EQ(shifted, DrawMask(8, 3, Quad(2.6, 1.0, 5.4, 2.0, 0, 0, 3, 3)));
}

TEST(TransformPolygon, TriangleAndConcaveQuad)
{
    // The slanted edge meets row y at x = 8 - (y + 0.5). In row 0 that is 7.5, which is also the
    // centre of column 7, so the right-edge rule leaves seven pixels; in row 7 it is 0.5 and
    // nothing is left.
    TQuadPoints triangle;
    triangle.Add(0, 0, 0, 0);
    triangle.Add(8, 0, 8, 0);
    triangle.Add(0, 8, 0, 8);
    const std::vector<std::string> expectedTriangle = {
        "#######.", "######..", "#####...", "####....", "###.....", "##......", "#.......", "........",
    };
    EXPECT_EQ(expectedTriangle, DrawMask(8, 8, triangle));

    // Row 2 of this arrow crosses edge 0-1 at 3.125 and edge 1-2 at 6.875:
    // only the notch between them is drawn.
    TQuadPoints arrow;
    arrow.Add(0, 0, 0, 0);
    arrow.Add(5, 4, 5, 4);
    arrow.Add(10, 0, 10, 0);
    arrow.Add(5, 10, 5, 10);
    // Rows are tested at their centres, so row 2 means y = 2.5. The outer edges cross there too,
    // at 1.25 and 8.75, yet the expected span ignores them. Row 4 lies at y = 4.5, below the notch
    // point, and runs from 2.25 to 7.75, which covers columns 2 to 7.
    const std::vector<std::string> rows = DrawMask(10, 10, arrow);
    EXPECT_EQ("...####...", rows[2]);
    EXPECT_EQ("..######..", rows[4]); // below the notch: edges 2-3 and 3-0
}

TEST(TransformPolygon, DegenerateAndOutsidePolygons)
{
    bool ok = false;
    TQuadPoints two;
    two.Add(0, 0, 0, 0);
    two.Add(4, 4, 4, 4);
    // Two points enclose no area and are refused with false. The quads that follow are well formed
    // but draw nothing, and they must still return true.
    DrawMask(4, 4, two, &ok);
    EXPECT_FALSE(ok);
    const std::vector<std::string> empty = {"....", "....", "...."};
    // In order: left of the destination, right of it, above it, below it, and a quad of zero
    // height.
    for (const TQuadPoints& q :
         {Quad(-9, 0, -1, 3, 0, 0, 8, 3), Quad(5, 0, 9, 3, 0, 0, 4, 3), Quad(0, -9, 4, -1, 0, 0, 4, 8),
          Quad(0, 4, 4, 9, 0, 0, 4, 5), Quad(0, 1, 4, 1, 0, 0, 4, 0)}) {
        EXPECT_EQ(empty, DrawMask(4, 3, q, &ok));
        EXPECT_TRUE(ok);
    }
    // An empty destination also counts as success.
    CImageTile8 none(0, 0);
    CImageTile8 src(4, 4);
    EXPECT_TRUE(TransformPolygon(TTransformParam(), none, src, nullptr, Identity(4, 4)));
}

// Columns of value 10 + x, rows alike.
CImageTile8 Ramp(int32_t w, int32_t h)
{
    CImageTile8 img(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            img.SetPixel(x, y, TPixel8{static_cast<uint8_t>(10 + x)});
    // Values start at 10, so a 0 in a drawn row can only mean that the pixel was not written. The
    // cast limits x to 245 before values wrap.
    return img;
}

// The destination is a single row, so the quad has to cover y = 0.5 for anything to be drawn.
std::vector<int> DrawRow(const TTransformParam& param, const CImageTile8& src, int32_t w, const TQuadPoints& q)
{
    CImage8 dst(w, 1);
    dst.Fill(TPixel8{0});
    TransformPolygon(param, dst, src, nullptr, q);
    std::vector<int> row;
    for (int32_t x = 0; x < w; ++x)
        row.push_back(dst.GetPixel(x, 0).m_v);
    return row;
}

TEST(TransformPolygon, LeftClippingAdvancesTheSourceToColumnZero)
{
    const CImageTile8 src = Ramp(12, 1);
    // Destination x maps to source u = x + 4: pixel 0 reads column 4.
    EXPECT_EQ((std::vector<int>{14, 15, 16, 17}), DrawRow(TTransformParam(), src, 4, Quad(-4, 0, 4, 1, 0, 0, 8, 1)));
    // Source steps beyond 1000 pixels per pixel drop the row.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), DrawRow(TTransformParam(), src, 4, Quad(0, 0, 4, 1, 0, 0, 4004.5, 1)));
    // The step here is (3500.5 + 499.5) / 4 = 1000, exactly at the limit and still drawn. Pixel 0
    // samples u = -499.5 + 500 = 0.5, column 0 with value 10; pixel 1 is already at 1000.5,
    // outside the source.
    EXPECT_EQ((std::vector<int>{10, 0, 0, 0}),
              DrawRow(TTransformParam(), src, 4, Quad(0, 0, 4, 1, -499.5, 0, 3500.5, 1)));
}

TEST(TransformPolygon, WrapReadsRepeatTheSource)
{
    const CImageTile8 src = Ramp(3, 1);
    TTransformParam param;
    param.m_wrap = true;
    // Columns -1 .. 4 of a 3-wide source: 2, 0, 1, 2, 0, 1; and -3 reads 0.
    EXPECT_EQ((std::vector<int>{12, 10, 11, 12, 10, 11}), DrawRow(param, src, 6, Quad(0, 0, 6, 1, -1, 0, 5, 1)));
    // The vertical position wraps as well: v runs from 5 to 6 while the source has only row 0.
    EXPECT_EQ((std::vector<int>{10, 11}), DrawRow(param, src, 2, Quad(0, 0, 2, 1, -3, 5, -1, 6)));
    param.m_wrap = false;
    // Without wrapping, columns -1, 3 and 4 are outside the source and leave the destination at 0.
    EXPECT_EQ((std::vector<int>{0, 10, 11, 12, 0, 0}), DrawRow(param, src, 6, Quad(0, 0, 6, 1, -1, 0, 5, 1)));
}

TEST(TransformPolygon, OneBitSourceFiltersReadHalfAPixelBack)
{
    CImageTile1 src(8, 1);
    // A single set pixel shows which column was read. The offset of 1.1 is needed to tell the
    // kinds apart: at u = x + 1.5 both rules would pick column x + 1.
    src.SetPixel(3, 0, TPixel1{1});
    // Centres map to u = x + 1.1: nearest reads column x + 1, the filtered
    // kinds floor(u - 0.5) = x.
    const TQuadPoints q = Quad(0, 0, 6, 1, 0.6, 0, 6.6, 1);
    for (int32_t kind : {0, 1, 2}) {
        TTransformParam param;
        param.m_interpolation = kind;
        CImage1 dst(6, 1);
        dst.Fill(TPixel1{0});
        TransformPolygon(param, dst, src, nullptr, q);
        // Nearest needs x + 1 = 3, so x = 2; the filtered kinds need x = 3.
        const int32_t expectedColumn = kind == 0 ? 2 : 3;
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(x == expectedColumn ? 1 : 0, dst.GetPixel(x, 0).m_v) << "kind " << kind << " x " << x;
    }
}

TEST(TransformPolygon, MaskZeroCreatesNoTile)
{
    CImage8 src(4, 4);
    src.Fill(TPixel8{200});
    CImageTile8 mask(256, 4);
    // Only columns 0 to 127 are let through, which is exactly the first tile of the destination.
    mask.FillRect(0, 0, 128, 4, TPixel8{255});
    CImageTile8 dst(256, 4);
    TTransformParam param;
    param.m_wrap = true;
    ASSERT_TRUE(TransformPolygon(param, dst, src, &mask, Quad(0, 0, 256, 4, 0, 0, 256, 4)));
    EXPECT_NE(nullptr, dst.m_tiles[0]);
    // Pixel values alone could not show this, because a missing tile and a tile of zeros both read
    // as 0. The pointer and the edit count reveal whether the second tile was touched.
    EXPECT_EQ(nullptr, dst.m_tiles[1]);
    EXPECT_EQ(0u, dst.m_revisions[1].m_edit);
    EXPECT_EQ(200, dst.GetPixel(127, 3).m_v);
    EXPECT_EQ(0, dst.GetPixel(128, 0).m_v);
}

TEST(TransformPolygon, TextureScalesCoverageFromTheOffsetPosition)
{
    CImage8 texture(2, 1);
    texture.SetPixel(0, 0, TPixel8{0});
    texture.SetPixel(1, 0, TPixel8{255});
    CImageTile8 src(8, 1);
    src.Fill(TPixel8{255});
    TTransformParam param;
    // The parameters hold only a pointer, so the texture has to outlive every draw that uses them.
    // It is 2 pixels wide and repeats across the 4 columns, and the offset is added to x: with
    // offset 1, column 0 reads texel 1.
    param.m_texture = &texture;
    param.m_textureMode = 2;
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), DrawRow(param, src, 4, Identity(4, 1)));
    param.m_textureOffsetX = 1;
    EXPECT_EQ((std::vector<int>{255, 0, 255, 0}), DrawRow(param, src, 4, Identity(4, 1)));
    param.m_textureOpacity = 0; // mode 2 then scales every coverage to 0
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), DrawRow(param, src, 4, Identity(4, 1)));
}

TEST(TransformPolygon, PositionsFarBeyondSixteenBitsDoNotWrapAround)
{
    // u = 900 x (x - 0.5) + 50: destination pixel k centres on source column
    // 50 + 900 k, far past what 16.16 in 32 bits holds after pixel 36.
    const int32_t w = 2000;
    const TQuadPoints q = Quad(0, 0, w, 1, -400, 0, 900.0 * (w - 0.5) + 50, 1);
    // Both columns are set because u = 50 is the border between them: nearest reads column 50,
    // while bilinear works from 49.5 and weighs 49 and 50 equally, which gives 200 only if both
    // hold 200.
    CImageTile8 src(100, 1);
    src.SetPixel(49, 0, TPixel8{200});
    src.SetPixel(50, 0, TPixel8{200});
    for (int32_t kind : {0, 1}) {
        TTransformParam param;
        param.m_interpolation = kind;
        std::vector<int> row = DrawRow(param, src, w, q);
        EXPECT_EQ(200, row[0]) << kind;
        int drawn = 0;
        for (int v : row)
            drawn += v != 0;
        EXPECT_EQ(1, drawn) << "kind " << kind;
        // A repeating source: every pixel lands on column 50 of a period.
        param.m_wrap = true;
        // The step of 900 is a multiple of the width 100, so each pixel stays on the same column
        // of the period. A position that lost 65536 would land 36 columns off and miss the two set
        // columns.
        row = DrawRow(param, src, w, q);
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(200, row[x]) << "kind " << kind << " x " << x;
    }
}

// A tiled 32-bit source is sampled in runs inside its present tiles; the
// same pixels in a flat source are sampled one at a time. Both must draw the
// same, across tile borders, absent tiles and a uniform one.
TEST(TransformPolygon, BilinearRunsInsideTilesDrawAsSingleSamples)
{
    CImageTile32 tiled(300, 260);
    FillRandom(tiled, 17);
    tiled.ClearTile(1, 0);
    tiled.FillTile(0, 1, TPixel32{0x80402010u});
    // Copying through GetPixel turns absent and uniform tiles into ordinary stored pixels, so the
    // two sources differ in storage only.
    CImage32 flat(300, 260);
    for (int32_t y = 0; y < flat.m_height; ++y)
        for (int32_t x = 0; x < flat.m_width; ++x)
            flat.SetPixel(x, y, tiled.GetPixel(x, y));
    TTransformParam param;
    param.m_interpolation = INTERPOLATION_BILINEAR;
    // Destination corners of the source corners: turned and scaled, a
    // perspective quad, and a plain scale, all over the source's edges.
    const double corners[3][8] = {{60, -20, 330, 60, 250, 320, -20, 240},
                                  {100, 10, 200, 10, 310, 250, -10, 250},
                                  {-10, 5, 290, 5, 290, 255, -10, 255}};
    const double sourceCorners[8] = {0, 0, 300, 0, 300, 260, 0, 260};
    for (int32_t shape = 0; shape < 3; ++shape) {
        TQuadPoints quad;
        for (int32_t i = 0; i < 4; ++i)
            quad.Add(corners[shape][2 * i], corners[shape][2 * i + 1], sourceCorners[2 * i], sourceCorners[2 * i + 1]);
        SCOPED_TRACE(shape);
        CImageTile32 fromTiles(320, 300);
        CImageTile32 fromFlat(320, 300);
        // Equal seeds give both destinations the same background, so blending with translucent
        // samples and pixels outside the quad can be compared too.
        FillRandom(fromTiles, 5);
        FillRandom(fromFlat, 5);
        ASSERT_TRUE(TransformPolygon(param, fromTiles, tiled, nullptr, quad));
        ASSERT_TRUE(TransformPolygon(param, fromFlat, flat, nullptr, quad));
        for (int32_t y = 0; y < fromTiles.m_height; ++y)
            for (int32_t x = 0; x < fromTiles.m_width; ++x)
                ASSERT_EQ(fromTiles.GetPixel(x, y).m_v, fromFlat.GetPixel(x, y).m_v) << x << "," << y;
    }
}

// Without a mask the 32-bit tiled destination takes whole runs of samples;
// a mask of 255 everywhere sends the same samples one at a time. Both must
// give the same pixels, tiles and edit counts, over absent tiles of the
// sample's value and of another, present tiles and translucent pixels.
TEST(TransformPolygon, RunsWriteAsSingleSamples)
{
    CImageTile32 src(300, 260);
    FillRandom(src, 23);
    src.FillTile(1, 1, TPixel32{0xFF336699u});
    src.FillTile(0, 0, TPixel32{0x80402010u});
    CImageTile8 fullMask(400, 300);
    fullMask.Fill(TPixel8{255});
    // The quad enlarges the source by different factors in x and y, starts left of the destination
    // and has fractional edges, so runs begin and end in the middle of tiles.
    const TQuadPoints quad = Quad(-7.5, 3.25, 390.5, 290.75, 0, 0, 300, 260);
    for (int32_t kind : {INTERPOLATION_NEAREST, INTERPOLATION_BILINEAR, INTERPOLATION_BICUBIC}) {
        for (int32_t opacity : {255, 128}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " opacity " << opacity);
            TTransformParam param;
            param.m_interpolation = kind;
            param.m_opacity = opacity;
            CImageTile32 runs(400, 300);
            CImageTile32 single(400, 300);
            // Both destinations are rebuilt for each combination, since a draw changes pixels,
            // tiles and edit counts.
            for (CImageTile32* dst : {&runs, &single}) {
                FillRandom(*dst, 3);
                dst->ClearTile(0, 0);
                dst->FillTile(1, 1, TPixel32{0xFF336699u});
                dst->FillTile(2, 2, TPixel32{0x20FFFFFFu});
            }
            ASSERT_TRUE(TransformPolygon(param, runs, src, nullptr, quad));
            ASSERT_TRUE(TransformPolygon(param, single, src, &fullMask, quad));
            for (int32_t n = 0; n < runs.m_tileCount; ++n) {
                // Checked apart from the pixels, because an absent tile can hold a uniform value
                // and then reads just like a stored tile of that value.
                ASSERT_EQ(runs.m_tiles[n] == nullptr, single.m_tiles[n] == nullptr) << "tile " << n;
                ASSERT_EQ(runs.m_revisions[n].m_edit, single.m_revisions[n].m_edit) << "tile " << n;
            }
            for (int32_t y = 0; y < runs.m_height; ++y)
                for (int32_t x = 0; x < runs.m_width; ++x)
                    ASSERT_EQ(runs.GetPixel(x, y).m_v, single.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
}

TEST(TransformPolygon, UnknownInterpolationDrawsNothing)
{
    const CImageTile8 src = Ramp(4, 1);
    TTransformParam param;
    // A value other than the three kinds used above. The ramp has no zeros, so a row of zeros
    // shows that nothing was written.
    param.m_interpolation = 7;
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), DrawRow(param, src, 4, Identity(4, 1)));
}

TEST(TransformPolygon, RowLimitedDrawsTheSameRowsOnly)
{
    CImageTile32 src(90, 70);
    FillRandom(src, 5);
    TQuadPoints q;
    q.Add(30.3, 10.2, 0, 0);
    q.Add(250.7, 60.9, 90, 0);
    q.Add(190.1, 300.4, 90, 70);
    q.Add(12.6, 240.2, 0, 70);
    for (int32_t kind : {INTERPOLATION_NEAREST, INTERPOLATION_BILINEAR}) {
        TTransformParam param;
        param.m_interpolation = kind;
        CImageTile32 whole(300, 320);
        CImageTile32 band(300, 320);
        ASSERT_TRUE(TransformPolygon(param, whole, src, nullptr, q));
        // The last two arguments select rows 128 to 255. The quad reaches from about row 10 to row
        // 300, so the full drawing has rows on both sides that must stay 0 in the band. Inside it,
        // edges and source positions must match those of a draw that started at the top.
        ASSERT_TRUE(TransformPolygonRows(param, band, src, nullptr, q, 128, 128));
        for (int32_t y = 0; y < 320; ++y) {
            const bool inside = y >= 128 && y < 256;
            for (int32_t x = 0; x < 300; ++x)
                ASSERT_EQ(inside ? whole.GetPixel(x, y).m_v : 0u, band.GetPixel(x, y).m_v) << x << "," << y;
        }
        // Guards against an empty pass: if neither call drew anything, the comparisons above would
        // still hold.
        EXPECT_TRUE(band.HasContent());
    }
}

} // namespace
} // namespace vask
