// test-labels: threads
#include "_manga/image/image_tile.h"

#include "_manga/core/parallel.h"
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace vask {
namespace {

TPixel8 V(uint8_t v)
{
    return TPixel8{v};
}

// Counts allocated tiles only; an absent tile with a non-zero uniform value is not included.
int32_t PresentTiles(const CImageTile8& img)
{
    int32_t count = 0;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        count += img.m_tiles[n] != nullptr;
    return count;
}

// An 8-bit image whose pixel (x, y) is (x + 3 y) & 0xFF inside [x0, x1) of
// every row, 0 elsewhere.
void PaintPattern(CImageTile8& img, int32_t x0, int32_t x1)
{
    // Goes through SetPixel and not through the row functions under test, so the pattern can serve
    // as independent input for them.
    for (int32_t y = 0; y < img.m_height; ++y)
        for (int32_t x = x0; x < x1; ++x)
            img.SetPixel(x, y, V(static_cast<uint8_t>(x + 3 * y)));
}

// ---- row buffers ----

TEST(ImageTileRowsTest, EachWorkerSlotHasItsOwnRowBuffer)
{
    // Slots -1 and 0 share one buffer, and 15 is the last valid slot. The row number does not
    // select a buffer: rows 0 and 5 return the same pointer, so a second row requested on a slot
    // replaces the first. A width of 300 needs 3 tile columns, hence room for 384 pixels.
    CImageTile8 img(300, 10);
    TPixel8* calling = img.RowPtr(-1, 0);
    ASSERT_NE(nullptr, calling);
    EXPECT_EQ(calling, img.RowPtr(0, 5));
    TPixel8* slot15 = img.RowPtr(15, 0);
    ASSERT_NE(nullptr, slot15);
    EXPECT_NE(calling, slot15);
    EXPECT_EQ(nullptr, img.RowPtr(16, 0));
    EXPECT_EQ(nullptr, img.RowPtr(-2, 0));
    EXPECT_EQ(nullptr, img.m_rowBuffers[1]); // untouched slots stay unallocated
    // Every buffer holds whole tile columns.
    std::memset(static_cast<void*>(slot15), 1, 3 * 128);
}

// ---- gathering and scattering ----

TEST(ImageTileRowsTest, LoadRowCopiesWholeChunksOfTheTouchedColumns)
{
    CImageTile8 img(300, 200);
    // Row 130 belongs to tile row 1, so this pixel allocates tile (0, 1), while tile (1, 1) below
    // it in the setup stays absent with value 9.
    img.SetPixel(5, 130, V(40));
    img.FillTile(1, 1, V(9));
    // The marker 0xEE shows which part of the buffer a load leaves alone.
    std::vector<TPixel8> row(3 * 128, V(0xEE));

    // The span covers columns -10 to 9, yet the whole of chunk 0 is copied, up to index 127. The
    // buffer is indexed by image column, not by distance from the start of the span.
    EXPECT_EQ(row.data(), img.LoadRow(row.data(), -10, 130, 20)); // chunk 0 only
    EXPECT_EQ(40, row[5].m_v);
    EXPECT_EQ(0, row[127].m_v);
    EXPECT_EQ(0xEE, row[128].m_v);

    // Columns 120 to 259 touch chunks 120 / 128 = 0 to 259 / 128 = 2, so a buffer must have room
    // for whole chunks and not just for the 140 pixels asked for.
    EXPECT_EQ(row.data(), img.LoadRow(row.data(), 120, 130, 140)); // chunks 0 to 2
    EXPECT_EQ(9, row[128].m_v);
    EXPECT_EQ(9, row[255].m_v);
    EXPECT_EQ(0, row[383].m_v); // beyond the image edge, from tile 2

    // A row below or above the image, a span that ends just before column 0 (-10 + 10 = 0), and a
    // width of zero. The null result tells the caller that the buffer was not filled.
    const struct {
        int32_t x, y, w;
    } nulls[] = {{0, 200, 10}, {0, -1, 10}, {-10, 0, 10}, {0, 0, 0}};
    for (const auto& c : nulls)
        EXPECT_EQ(nullptr, img.LoadRow(row.data(), c.x, c.y, c.w)) << c.x << "," << c.y << "," << c.w;
    EXPECT_EQ(nullptr, img.LoadRow(nullptr, 0, 0, 10));
}

TEST(ImageTileRowsTest, StoreRowCreatesTilesOnlyForChunksThatChangeThem)
{
    CImageTile8 img(384, 200);
    std::vector<TPixel8> zeros(3 * 128, V(0));
    // Zeros over absent tiles of value 0 change nothing, so no tile is made and the result is
    // false.
    EXPECT_FALSE(img.StoreRow(zeros.data(), 0, 3, 384));
    EXPECT_EQ(0, PresentTiles(img));

    img.FillTile(1, 0, V(9)); // zeros over a non-default value must be written
    EXPECT_TRUE(img.StoreRow(zeros.data(), 0, 3, 384));
    EXPECT_EQ(1, PresentTiles(img));
    EXPECT_EQ(0, img.GetPixel(130, 3).m_v);
    // The tile was created with its old value 9 before row 3 was written, so row 4 still reads 9.
    EXPECT_EQ(9, img.GetPixel(130, 4).m_v);

    std::vector<TPixel8> row(3 * 128, V(0));
    row[300].m_v = 1;
    // Columns 290 to 309 lie in chunk 2, so the other two chunks are not considered at all.
    EXPECT_TRUE(img.StoreRow(row.data(), 290, 3, 20)); // only chunk 2
    EXPECT_EQ(1, img.GetPixel(300, 3).m_v);
    EXPECT_EQ(nullptr, img.m_tiles[0]);

    EXPECT_FALSE(img.StoreRow(row.data(), 0, 200, 384));
    EXPECT_FALSE(img.StoreRow(row.data(), 0, -1, 384));
    EXPECT_FALSE(img.StoreRow(nullptr, 0, 0, 384));
}

TEST(ImageTileRowsTest, SpansWhollyOutsideTheRowMoveNothing)
{
    CImageTile8 img(300, 10);
    std::vector<TPixel8> row(3 * 128, V(7));
    // The pairs include a span that ends exactly at column 0, one that starts at the first column
    // past the edge, and one where x + w exceeds INT32_MAX. The end must therefore not be computed
    // by plain 32-bit addition.
    const struct {
        int32_t x, w;
    } outside[] = {{-500, 100}, {-100, 100}, {300, 50}, {1000, 10}, {INT32_MAX - 5, 10}, {INT32_MIN, 10}};
    for (const auto& c : outside) {
        EXPECT_EQ(nullptr, img.LoadRow(row.data(), c.x, 0, c.w)) << c.x;
        EXPECT_FALSE(img.StoreRow(row.data(), c.x, 0, c.w)) << c.x;
    }
    EXPECT_EQ(0, PresentTiles(img));
    // The buffer was filled with 7 beforehand, so a load that wrote to it despite returning null
    // would show here.
    for (const TPixel8& p : row)
        ASSERT_EQ(7, p.m_v);

    // A span that reaches into the row still moves the chunks it touches.
    EXPECT_TRUE(img.StoreRow(row.data(), -50, 0, 100));
    EXPECT_TRUE(img.StoreRow(row.data(), 250, 1, 100));
    EXPECT_EQ(7, img.GetPixel(0, 0).m_v);
    EXPECT_EQ(7, img.GetPixel(299, 1).m_v);
    // The store into row 0 touched chunk 0 only, and the one into row 1 touched chunks 1 and 2, so
    // column 299 of row 0 was never written.
    EXPECT_EQ(0, img.GetPixel(299, 0).m_v);
}

TEST(ImageTileRowsTest, RowRoundTripKeepsPixelsOutsideTheSpan)
{
    CImageTile8 img(400, 140);
    PaintPattern(img, 0, 400);
    TPixel8* row = img.RowPtr(-1, 0);
    // The load has to come first, because StoreRow writes whole chunks. The span 100 to 299
    // touches columns 0 to 383, and without the load the leftovers in the buffer would overwrite
    // columns 0 to 99 and 300 to 383.
    ASSERT_NE(nullptr, img.LoadRow(row, 100, 133, 200));
    for (int32_t x = 100; x < 300; ++x)
        row[x].m_v = 7;
    EXPECT_TRUE(img.StoreRow(row, 100, 133, 200));
    for (int32_t x = 0; x < 400; ++x) {
        // Outside the span the pattern must survive: at column 0 it is 3 * 133 = 399, which wraps
        // to 143.
        const uint8_t expected = (x >= 100 && x < 300) ? 7 : static_cast<uint8_t>(x + 3 * 133);
        ASSERT_EQ(expected, img.GetPixel(x, 133).m_v) << x;
    }
    // The neighbouring row of the same tile is unchanged: 150 + 396 = 546 wraps to 34.
    EXPECT_EQ(static_cast<uint8_t>(150 + 3 * 132), img.GetPixel(150, 132).m_v);
}

TEST(ImageTileRowsTest, RowHasContentLooksAtTheTilesTheSpanTouches)
{
    CImageTile8 img(300, 300);
    img.SetPixel(260, 10, V(1)); // tile (2, 0)
    img.FillTile(0, 1, V(3));    // tile (0, 1)
    // Widths are chosen around the tile edges. From column 200 a width of 57 ends at 200 + 57 - 1
    // = 256, the first pixel of column 2, while 256 pixels from column 0 end at 255, still in
    // column 1.
    const struct {
        int32_t x, y, w;
        bool expected;
    } cases[] = {
        {0, 10, 300, true},   // whole row
        {0, 10, 256, false},  // columns 0 and 1
        {200, 10, 57, true},  // reaches column 2
        {-500, 10, 10, false},
        {0, 140, 300, true},
        {130, 140, 10, false},
        {0, 260, 300, false},
        {0, -1, 300, false},
        {0, 300, 300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, img.RowHasContent(c.x, c.y, c.w)) << c.x << "," << c.y << "," << c.w;
}

TEST(ImageTileRowsTest, ColourImagesLookOneColumnFurtherOnAPartialSpan)
{
    CImageTile8 ink(300, 10);
    CImageTile32 colour(300, 10);
    // Tile 1 is absent with value 1 in both images, so the difference comes from the range of
    // columns examined: the span ends at 127, and only the 32-bit image also looks at column 128 /
    // 128 = 1.
    ink.FillTile(1, 0, V(1));
    colour.FillTile(1, 0, TPixel32{1});
    EXPECT_FALSE(ink.RowHasContent(0, 0, 128));
    EXPECT_TRUE(colour.RowHasContent(0, 0, 128));
    EXPECT_FALSE(colour.RowHasContent(0, 0, 127));
}

// ---- rectangles and runs ----

TEST(ImageTileRowsTest, FillRectCreatesTilesOnlyWhereNeeded)
{
    CImageTile8 img(256, 256);
    // The result says that the rectangle meets the image, not that something changed: filling
    // zeros over an empty image returns true and allocates nothing.
    EXPECT_TRUE(img.FillRect(0, 0, 256, 256, V(0)));
    EXPECT_EQ(0, PresentTiles(img));

    // A rectangle that covers a tile exactly still allocates it; FillRect does not turn it into a
    // uniform value.
    EXPECT_TRUE(img.FillRect(0, 0, 128, 128, V(255)));
    EXPECT_EQ(1, PresentTiles(img));
    EXPECT_EQ(255, img.GetPixel(127, 127).m_v);
    EXPECT_EQ(0, img.GetPixel(128, 127).m_v);

    EXPECT_TRUE(img.FillRect(200, 250, 100, 100, V(6))); // half outside
    EXPECT_EQ(6, img.GetPixel(255, 255).m_v);
    EXPECT_EQ(6, img.GetPixel(200, 250).m_v);
    EXPECT_EQ(0, img.GetPixel(199, 250).m_v);

    // The first rectangle starts one column past the edge, and the second ends at column -20 + 20
    // = 0, so neither holds an image pixel.
    EXPECT_FALSE(img.FillRect(256, 0, 10, 10, V(6)));
    EXPECT_FALSE(img.FillRect(-20, 0, 20, 10, V(6)));
    // Clearing may leave allocated tiles full of zeros, so the check uses the content bounds,
    // which look at pixels.
    EXPECT_TRUE(img.ClearRect(TRect(0, 0, 256, 256)));
    EXPECT_TRUE(img.GetContentBounds().IsEmpty());
}

// The row an 8-bit fill painter makes of a plain row of the same pixels.
std::vector<TPixel8> PaintedRow(const CImageTile8& img, int32_t y, void (*paint)(TPixel8* row, int32_t width))
{
    // The row is gathered with GetPixel, so the expected result does not depend on LoadRow or on
    // tile borders. The painter is a plain function pointer, which a lambda converts to only when
    // it captures nothing.
    std::vector<TPixel8> row(img.m_width);
    for (int32_t x = 0; x < img.m_width; ++x)
        row[x] = img.GetPixel(x, y);
    paint(row.data(), img.m_width);
    return row;
}

TEST(ImageTileRowsTest, BlendHLinePaintsTheClippedRunInEitherOrder)
{
    CImageTile8 img(300, 10);
    PaintPattern(img, 0, 300);
    // FillSpan8 takes a start and a count, while BlendHLine takes two inclusive ends: columns 10
    // to 30 are 30 - 10 + 1 = 21 pixels.
    const std::vector<TPixel8> expected = PaintedRow(img, 4, [](TPixel8* row, int32_t) {
        TPaintContext8 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = 100;
        ctx.m_color = V(200);
        FillSpan8(ctx, row, 10, 21);
    });
    EXPECT_TRUE(img.BlendHLine(30, 10, 4, V(200), 100));
    for (int32_t x = 0; x < 300; ++x)
        ASSERT_EQ(expected[x].m_v, img.GetPixel(x, 4).m_v) << x;

    CImageTile8 edge(300, 10);
    // The run is clipped to columns 0 to 5, so the bounds are 6 wide. The calls after it have no
    // pixel inside the image and return false.
    EXPECT_TRUE(edge.BlendHLine(-5, 5, 0, V(200), 255));
    EXPECT_TRUE(edge.GetContentBounds() == TRect(0, 0, 6, 1));
    EXPECT_FALSE(edge.BlendHLine(-5, -1, 0, V(200), 255));
    EXPECT_FALSE(edge.BlendHLine(300, 400, 0, V(200), 255));
    EXPECT_FALSE(edge.BlendHLine(0, 5, 10, V(200), 255));
}

// A run at partial opacity mixes toward the value on every depth; the 16-bit
// fill only blends with op 4, so a run painted with op 28 there would store.
TEST(ImageTileRowsTest, BlendHLineAtPartialOpacityBlendsOnEveryDepth)
{
    CImageTile16 grey(300, 2);
    grey.FillRect(0, 0, 300, 2, TPixel16{0x2000});
    // The run spans the tile border at 128, which is why columns 127 and 140 are both checked. The
    // mix is 2415878144 / 65535 = 36863.94, and the result is 36863, or 0x8FFF, with the fraction
    // dropped.
    EXPECT_TRUE(grey.BlendHLine(140, 120, 1, TPixel16{0xFFFF}, 0x8000));
    // Div65535(0x2000 * 0x7FFF + 0xFFFF * 0x8000)
    EXPECT_EQ(0x8FFF, grey.GetPixel(120, 1).m_v);
    EXPECT_EQ(0x8FFF, grey.GetPixel(127, 1).m_v);
    EXPECT_EQ(0x8FFF, grey.GetPixel(140, 1).m_v);
    EXPECT_EQ(0x2000, grey.GetPixel(119, 1).m_v);
    EXPECT_EQ(0x2000, grey.GetPixel(141, 1).m_v);
    EXPECT_EQ(0x2000, grey.GetPixel(130, 0).m_v);
    EXPECT_TRUE(grey.BlendHLine(0, 5, 0, TPixel16{0x1234}, 0xFFFF));
    EXPECT_EQ(0x1234, grey.GetPixel(5, 0).m_v);
    // Opacity 0 leaves the pixels alone but still returns true, since the run lies inside the
    // image.
    EXPECT_TRUE(grey.BlendHLine(0, 5, 0, TPixel16{0xFFFF}, 0));
    EXPECT_EQ(0x1234, grey.GetPixel(5, 0).m_v);

    CImageTile16 empty(300, 1);
    // Over absent tiles the old value is 0, so the mix is 0xFFFF * 0x8000 / 65535 = 0x8000.
    EXPECT_TRUE(empty.BlendHLine(0, 299, 0, TPixel16{0xFFFF}, 0x8000));
    EXPECT_EQ(0x8000, empty.GetPixel(299, 0).m_v);

    CImageTile8 ink(300, 1);
    ink.FillRect(0, 0, 300, 1, V(100));
    // 200 * 128 + 100 * 127 = 38300, and 38300 / 255 gives 150.
    EXPECT_TRUE(ink.BlendHLine(120, 140, 0, V(200), 128));
    EXPECT_EQ(150, ink.GetPixel(130, 0).m_v); // Div255(200 * 128 + 100 * 127)

    CImageTile32 colour(300, 1);
    colour.FillRect(0, 0, 300, 1, TPixel32{0xFF000000u});
    // White over opaque black: each colour channel becomes 255 * 128 / 255 = 128, or 0x80, and the
    // alpha stays 0xFF.
    EXPECT_TRUE(colour.BlendHLine(120, 140, 0, TPixel32{0xFFFFFFFFu}, 128));
    EXPECT_EQ(0xFF808080u, colour.GetPixel(130, 0).m_v);
}

TEST(ImageTileRowsTest, BlendHLineAACrossesTheTileBoundaryAsThePainterComputes)
{
    CImageTile8 img(300, 10);
    img.FillRect(0, 0, 300, 10, V(20));
    const std::vector<TPixel8> expected = PaintedRow(img, 0, [](TPixel8* row, int32_t width) {
        TPaintContext8 ctx;
        ctx.m_op = PAINT_COPY;
        ctx.m_opacity = 255;
        ctx.m_color = V(220);
        FillSpanAA8(ctx, row, width, 127.5, 128.4);
    });
    // The ends are given in reverse and lie on both sides of the tile border, yet the result must
    // equal one call of the painter on a flat row.
    EXPECT_TRUE(img.BlendHLineAA(128.4, 127.5, 0, V(220), 255));
    // These two checks ensure that paint reached both tiles; the comparison alone would also pass
    // if neither side painted anything.
    EXPECT_NE(20, img.GetPixel(127, 0).m_v);
    EXPECT_NE(20, img.GetPixel(128, 0).m_v);
    for (int32_t x = 0; x < 300; ++x)
        ASSERT_EQ(expected[x].m_v, img.GetPixel(x, 0).m_v) << x;

    EXPECT_FALSE(img.BlendHLineAA(0.0, 5.0, 10, V(1), 255));
    // Ends this large do not fit an int32_t, and converting such a double directly is undefined,
    // so the run must be limited to the image first.
    EXPECT_TRUE(img.BlendHLineAA(-1e30, 1e30, 1, V(220), 255));
    EXPECT_EQ(220, img.GetPixel(299, 1).m_v);
}

// ---- blits ----

TEST(ImageTileRowsTest, BltPaintsTheClippedRectangle)
{
    CImageTile8 src(300, 300);
    PaintPattern(src, 0, 300);
    CImageTile8 dst(200, 200);
    TPaintContext8 copy;
    // Destination column 50 takes source column 100, and row -10 takes source row 100. A visible
    // pixel (x, y) therefore reads source (x + 50, y + 110).
    EXPECT_TRUE(dst.Blt(copy, 50, -10, src, 100, 100, 400, 400));
    // The step of 7 still hits row 189, the last one the 300 source rows can supply (299 - 110),
    // and row 196, which must stay empty.
    for (int32_t y = 0; y < 200; y += 7) {
        for (int32_t x = 0; x < 200; ++x) {
            const bool inside = x >= 50 && y <= 189;
            const uint8_t expected = inside ? static_cast<uint8_t>((x - 50 + 100) + 3 * (y + 10 + 100)) : 0;
            ASSERT_EQ(expected, dst.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
    EXPECT_FALSE(dst.Blt(copy, 200, 0, src, 0, 0, 10, 10));
    EXPECT_FALSE(dst.Blt(copy, 0, 0, src, 300, 0, 10, 10));
}

TEST(ImageTileRowsTest, BltSkipsEmptySourceRowsOnlyWhenTheOpAllows)
{
    CImageTile8 empty(256, 256);
    CImageTile8 dst(256, 256);
    TPaintContext8 blend;
    blend.m_op = PAINT_NORMAL;
    // The result is true although nothing was painted, because the rectangles overlap. An empty
    // source row may be skipped under PAINT_NORMAL, since it would leave the destination as it is.
    EXPECT_TRUE(dst.BltAll(blend, 0, 0, empty));
    EXPECT_EQ(0, PresentTiles(dst)); // no tile created

    dst.FillRect(0, 0, 256, 256, V(90));
    EXPECT_TRUE(dst.BltAll(blend, 0, 0, empty));
    EXPECT_EQ(90, dst.GetPixel(10, 10).m_v);
    // Under the copying op an empty source is not a reason to skip: its zeros must replace the 90.
    EXPECT_TRUE(dst.CopyAt(0, 0, empty)); // op 0 copies the zeros
    EXPECT_EQ(0, dst.GetPixel(10, 10).m_v);
    EXPECT_EQ(0, dst.GetPixel(255, 255).m_v);
}

TEST(ImageTileRowsTest, BltRefusesItselfAsTheSource)
{
    CImageTile8 img(256, 256);
    PaintPattern(img, 0, 256);
    TPaintContext8 copy;
    // An image cannot be its own source, even when source and target rectangles are the same, as
    // in the CopyRect call below. The refusal happens before any pixel changes, so (7, 2) still
    // reads 7 + 6 = 13.
    EXPECT_FALSE(img.Blt(copy, 5, 0, img, 0, 0, 100, 100));
    EXPECT_FALSE(img.CopyAt(1, 1, img));
    EXPECT_FALSE(img.CopyRect(img, TRect(0, 0, 10, 10)));
    EXPECT_EQ(static_cast<uint8_t>(7 + 3 * 2), img.GetPixel(7, 2).m_v);
}

TEST(ImageTileRowsTest, CopyRectCopiesTheRectangleInPlace)
{
    CImageTile8 src(300, 300);
    PaintPattern(src, 0, 300);
    CImageTile8 dst(300, 300);
    dst.FillRect(0, 0, 300, 300, V(1));
    // Columns 120 to 169 and rows 60 to 259 cross the tile borders at column 128 and at rows 128
    // and 256, so partial chunks are written on every side.
    const TRect rect(120, 60, 50, 200);
    EXPECT_TRUE(dst.CopyRect(src, rect));
    for (int32_t y = 0; y < 300; y += 5)
        for (int32_t x = 0; x < 300; x += 3)
            ASSERT_EQ(rect.Contains(x, y) ? src.GetPixel(x, y).m_v : 1, dst.GetPixel(x, y).m_v) << x << "," << y;
}

TEST(ImageTileRowsTest, ThirtyTwoBitImageFromAFlatImage)
{
    CImage32 flat(300, 140);
    // A flat image of zeros must give a tiled image with the right size and no allocated tile.
    flat.Fill(TPixel32{0});
    CImageTile32 none(flat);
    EXPECT_EQ(300, none.m_width);
    EXPECT_EQ(140, none.m_height);
    for (int32_t n = 0; n < none.m_tileCount; ++n)
        EXPECT_EQ(nullptr, none.m_tiles[n]);

    // (299, 139) falls in tile 2 + 1 * 3 = 5 and (3, 4) in tile 0. The second pixel has alpha 0
    // but a non-zero value, so it must be carried over too.
    flat.SetPixel(299, 139, TPixel32{0x80FFFFFF});
    flat.SetPixel(3, 4, TPixel32{0x00000001});
    CImageTile32 img(10, 10);
    img.SetPixel(1, 1, TPixel32{0xFFFFFFFF});
    // Takes the size of the flat image and discards what was there, so the earlier white pixel at
    // (1, 1) is gone.
    img.CopyFromImage(flat);
    EXPECT_EQ(0x80FFFFFFu, img.GetPixel(299, 139).m_v);
    EXPECT_EQ(1u, img.GetPixel(3, 4).m_v);
    EXPECT_EQ(0u, img.GetPixel(1, 1).m_v);
    EXPECT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(nullptr, img.m_tiles[1]);
    EXPECT_NE(nullptr, img.m_tiles[5]);
}

TEST(ImageTileRowsTest, SixtyFourBitRowsCarryWholePixels)
{
    CImageTile64 img(200, 200);
    const TPixel64 c{1, 2, 3, 0xFFFF};
    img.FillTile(1, 1, c);
    EXPECT_TRUE(img.RowHasContent(0, 130, 200));
    EXPECT_FALSE(img.RowHasContent(0, 10, 200));
    // Columns 100 to 139 of row 100 allocate both tiles of the upper tile row, as the run crosses
    // column 128.
    EXPECT_TRUE(img.FillRect(100, 100, 40, 1, TPixel64{7, 8, 9, 10}));
    EXPECT_EQ(9, img.GetPixel(139, 100).m_r);
    EXPECT_EQ(10, img.GetPixel(139, 100).m_a);
    EXPECT_EQ(0, img.GetPixel(140, 100).m_r);
    EXPECT_EQ(3, img.GetPixel(150, 150).m_r);
    EXPECT_EQ(0xFFFF, img.GetPixel(199, 199).m_a);
    // Row 10 still holds only zeros, but its tiles now exist, and RowHasContent answers for tiles.
    EXPECT_TRUE(img.RowHasContent(0, 10, 200));
}

// ---- parallel row work ----

struct TBand {
    // The pointers are borrowed and shared between bands, so both images and the context must
    // outlive the parallel run.
    CImageTile32* dst;
    const CImageTile32* src;
    const TPaintContext32* ctx;
    // A multiple of 128, so two bands never write into the same tile and no lock is needed around
    // StoreRow.
    int32_t y0;
    int32_t rows;
};

// Blends one band of whole tile rows through the row buffers of the worker's slot.
void BlendBand(void* param)
{
    const TParallelFuncParam* item = static_cast<const TParallelFuncParam*>(param);
    const TBand* band = static_cast<const TBand*>(item->GetData());
    // Each band works on its own copy, because the worker index is written into it and the
    // original is shared.
    TPaintContext32 ctx = *band->ctx;
    ctx.m_thread = item->GetWorkerIndex();
    // Source and destination rows come from different images, so both can use the same slot
    // without overwriting each other.
    TPixel32* srcRow = band->src->RowPtr(ctx.m_thread, 0);
    TPixel32* dstRow = band->dst->RowPtr(ctx.m_thread, 0);
    const TSpanFunc32To32 painter = GetSpanFunc32To32(ctx);
    const int32_t width = band->dst->m_width;
    for (int32_t y = band->y0; y < band->y0 + band->rows; ++y) {
        // Both conditions are needed: a row without tiles may be skipped only if the op leaves the
        // destination unchanged for an empty source.
        if (!band->src->RowHasContent(0, y, width) && CanSkipEmptySource(ctx.m_op))
            continue;
        band->src->LoadRow(srcRow, 0, y, width);
        // The destination is loaded even though it will be painted, since the painter blends with
        // it and StoreRow writes whole chunks back.
        band->dst->LoadRow(dstRow, 0, y, width);
        CallSpanFunc32To32(ctx, painter, srcRow, 0, dstRow, 0, width);
        band->dst->StoreRow(dstRow, 0, y, width);
    }
}

// Mixes the cases a band has to handle: scattered half-opaque pixels with varying colours, one
// absent tile of an opaque colour, and one tile cleared to nothing. The product wraps as unsigned,
// and the shift leaves 24 bits of colour below the alpha.
void PaintSource(CImageTile32& src)
{
    for (int32_t y = 0; y < src.m_height; y += 3)
        for (int32_t x = (y * 7) % 300; x < src.m_width; x += 5)
            src.SetPixel(x, y, TPixel32{0x80000000u | static_cast<uint32_t>(x * 2654435761u >> 8)});
    src.FillTile(1, 3, TPixel32{0xFF00FF00});
    src.ClearTile(2, 5);
}

TEST(ImageTileRowsTest, ParallelBandsEqualTheSerialBlit)
{
    // The switch is global, so its old state is kept and put back at the end of the test.
    const bool multiThread = IsMultiThread();
    SetMultiThread(true);
    SetThreadCount(8);

    CImageTile32 src(700, 1024);
    PaintSource(src);
    CImageTile32 serial(700, 1024);
    serial.FillRect(0, 500, 700, 200, TPixel32{0xFF204060});
    // Copied after the opaque strip was painted and before the blit, so both runs start from the
    // same pixels over empty and filled areas.
    CImageTile32 parallel(serial);

    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 200;
    ASSERT_TRUE(serial.BltAll(ctx, 0, 0, src));

    std::vector<TBand> bands;
    // 1024 rows give eight bands, each exactly one tile row high.
    for (int32_t y0 = 0; y0 < 1024; y0 += 128)
        bands.push_back(TBand{&parallel, &src, &ctx, y0, 128});
    // The addresses are collected only once the vector is full: a push_back that reallocates would
    // leave earlier pointers dangling.
    std::vector<void*> items;
    for (TBand& band : bands)
        items.push_back(&band);
    TParallelFunc job(BlendBand);
    ParallelFor(job, items);
    EXPECT_EQ(PARALLEL_FINISHED, job.m_state);
    // Counts the row buffers that were allocated on first use, which shows how many worker slots
    // took part.
    int32_t slotsUsed = 0;
    for (auto* buffer : parallel.m_rowBuffers)
        slotsUsed += buffer != nullptr;
    if (GetThreadCount() > 1) {
        EXPECT_GT(slotsUsed, 1); // the bands really ran on several workers
    }

    // Presence must match as well as pixels, so the bands may not create tiles where the serial
    // blit leaves them absent.
    for (int32_t n = 0; n < serial.m_tileCount; ++n)
        ASSERT_EQ(serial.m_tiles[n] == nullptr, parallel.m_tiles[n] == nullptr) << n;
    for (int32_t y = 0; y < 1024; ++y)
        for (int32_t x = 0; x < 700; ++x)
            ASSERT_EQ(serial.GetPixel(x, y).m_v, parallel.GetPixel(x, y).m_v) << x << "," << y;

    SetThreadCount(0);
    SetMultiThread(multiThread);
}


// ---- readers sharing one source ----

// Every row of the source has its own colour, and a few columns another.
void PaintDistinctRows(CImageTile32& img)
{
    // With a different colour for each row, a row taken from another thread's load shows up as a
    // wrong row.
    for (int32_t y = 0; y < img.m_height; ++y)
        img.FillRect(0, y, img.m_width, 1, TPixel32{0xFF000000u | (static_cast<uint32_t>(y) * 2654435761u >> 8)});
    for (int32_t y = 0; y < img.m_height; y += 7)
        img.SetPixel((y * 13) % img.m_width, y, TPixel32{0x80FFFFFFu});
}

int32_t CountWrongRows(const CImageTile32& a, const CImageTile32& b)
{
    int32_t wrong = 0;
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v) {
                ++wrong;
                // One mismatch settles the row, so the result counts rows and not pixels.
                break;
            }
        }
    }
    return wrong;
}

TEST(ImageTileRowsTest, ThreadsCopyingFromOneSharedSourceGetEveryRow)
{
    CImageTile32 src(600, 1024);
    PaintDistinctRows(src);
    // The threads get the source as const; the images they write to are their own, so the source
    // is the only image in common.
    const CImageTile32& shared = src;
    for (int threads : {2, 8}) {
        std::vector<std::unique_ptr<CImageTile32>> copies;
        std::vector<std::unique_ptr<CImageTile32>> rects;
        for (int t = 0; t < threads; ++t) {
            copies.push_back(std::make_unique<CImageTile32>(600, 1024));
            rects.push_back(std::make_unique<CImageTile32>(600, 1024));
        }
        // Holds the threads back until all have been started, so that their copies overlap in
        // time.
        std::atomic<bool> go{false};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop changes it; the rest is captured by
            // reference and stays alive until the joins.
            workers.emplace_back([&, t] {
                while (!go.load())
                    std::this_thread::yield();
                for (int repeat = 0; repeat < 3; ++repeat) {
                    copies[static_cast<size_t>(t)]->CopyAt(0, 0, shared);
                    rects[static_cast<size_t>(t)]->CopyRect(shared, TRect(0, 0, 600, 1024));
                }
            });
        }
        go = true;
        for (std::thread& worker : workers)
            worker.join();
        // Compared only after the joins, when no thread is writing any more.
        for (int t = 0; t < threads; ++t) {
            EXPECT_EQ(0, CountWrongRows(src, *copies[static_cast<size_t>(t)])) << threads << " threads, copy " << t;
            EXPECT_EQ(0, CountWrongRows(src, *rects[static_cast<size_t>(t)])) << threads << " threads, rect " << t;
        }
    }
}

TEST(ImageTileRowsTest, FirstUseOfABufferFromSeveralThreadsHandsOutOneBuffer)
{
    // The race exists only at the first allocation of a buffer, so each round needs a new image.
    for (int repeat = 0; repeat < 20; ++repeat) {
        const CImageTile8 img(300, 10);
        std::atomic<bool> go{false};
        // Each thread writes its own element, so the array needs no lock.
        TPixel8* seen[8] = {};
        std::vector<std::thread> workers;
        for (int t = 0; t < 8; ++t) {
            workers.emplace_back([&, t] {
                while (!go.load())
                    std::this_thread::yield();
                seen[t] = img.RowPtr(-1, 0);
            });
        }
        go = true;
        for (std::thread& worker : workers)
            worker.join();
        // Checked first, because eight null pointers would also be equal to each other.
        ASSERT_NE(nullptr, seen[0]);
        for (TPixel8* buffer : seen)
            ASSERT_EQ(seen[0], buffer) << repeat;
    }
}

} // namespace
} // namespace vask
