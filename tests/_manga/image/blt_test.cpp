// test-labels: threads
#include "_manga/image/blt.h"

#include "_manga/image/image_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vask {
namespace {

// ---- helpers: pixels of any format as numbers ----

uint64_t Bits(TPixel1 p) { return p.m_v; }
uint64_t Bits(TPixel8 p) { return p.m_v; }
uint64_t Bits(TPixel16 p) { return p.m_v; }
uint64_t Bits(TPixel32 p) { return p.m_v; }
// Alpha goes into the top 16 bits, then red, green and blue, so two pixels give the same number
// exactly when their four channels agree.
uint64_t Bits(TPixel64 p)
{
    return (uint64_t(p.m_a) << 48) | (uint64_t(p.m_r) << 32) | (uint64_t(p.m_g) << 16) | p.m_b;
}

// The first parameter just selects the overload by pixel type; its value is not used. The number n
// fixes the result, so the same seed fills two images alike.
TPixel1 Make(TPixel1, uint32_t n) { return TPixel1{static_cast<uint8_t>((n >> 2) & 1)}; }
TPixel8 Make(TPixel8, uint32_t n) { return TPixel8{static_cast<uint8_t>(n * 37 + 11)}; }
TPixel16 Make(TPixel16, uint32_t n) { return TPixel16{static_cast<uint16_t>(n * 4099 + 7)}; }
// The bit set in the alpha byte keeps pattern pixels from being fully transparent.
TPixel32 Make(TPixel32, uint32_t n) { return TPixel32{(n * 2654435761u) | 0x01000000u}; }
TPixel64 Make(TPixel64, uint32_t n)
{
    // The initialisers are in the order blue, green, red, alpha, and the casts keep the low 16
    // bits.
    return TPixel64{static_cast<uint16_t>(n * 31), static_cast<uint16_t>(n * 977), static_cast<uint16_t>(n * 5),
                    static_cast<uint16_t>(n * 7919 + 1)};
}

// Every pixel set from its position and a seed.
template <class TImage>
void FillPattern(TImage& img, uint32_t seed)
{
    // Pixels go through SetPixel, so a flat, tiled or display image of one format gets the same
    // picture from the same seed, however it stores its rows.
    typedef typename TImage::TPixel TPixel;
    for (int32_t y = 0; y < img.m_height; ++y) {
        for (int32_t x = 0; x < img.m_width; ++x)
            img.SetPixel(x, y, Make(TPixel(), seed + uint32_t(x) * 3u + uint32_t(y) * 101u));
    }
}

template <class TImage>
std::vector<uint64_t> Dump(const TImage& img)
{
    // Pixels are listed row by row, pixel (x, y) at index y * width + x. Two dumps can be compared
    // even when one image is tiled and the other flat.
    std::vector<uint64_t> out;
    for (int32_t y = 0; y < img.m_height; ++y) {
        for (int32_t x = 0; x < img.m_width; ++x)
            out.push_back(Bits(img.GetPixel(x, y)));
    }
    return out;
}

// A flat copy of a flat or tiled image of the same format.
template <class TFlat, class TImage>
void CopyToFlat(TFlat& flat, const TImage& img)
{
    // The flat image takes on the size of the source first, so whatever it held before does not
    // matter.
    flat.Resize(img.m_width, img.m_height);
    for (int32_t y = 0; y < img.m_height; ++y) {
        for (int32_t x = 0; x < img.m_width; ++x)
            flat.SetPixel(x, y, img.GetPixel(x, y));
    }
}

uint32_t Edits(const CImageTile8& img)
{
    // The sum of the tiles' edit counters stays the same when no tile has recorded a change.
    uint32_t sum = 0;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        sum += img.m_revisions[n].m_edit;
    return sum;
}

// ---- the pair's painter, checked against the painter run on flat copies ----

template <class TDst, class TSrc, class TDstFlat, class TSrcFlat, class TPaint>
void ExpectPaintedLike(TPaint paintSpan, int32_t op)
{
    SCOPED_TRACE(op);
    // The sizes leave room for the blit in every direction but one: from source column 100 there
    // are 200 columns left, not the 230 asked for.
    TSrc src(300, 140);
    TDst dst(260, 150);
    FillPattern(src, 1);
    FillPattern(dst, 2);
    TSrcFlat srcFlat;
    TDstFlat expected;
    CopyToFlat(srcFlat, src);
    CopyToFlat(expected, dst);

    TBltContext<TDst> ctx;
    ctx.m_op = op;
    // Two thirds of the context's default opacity, so the painters are compared at partial
    // opacity.
    ctx.m_opacity = ctx.m_opacity / 3 * 2;
    // Copied after op and opacity are set and before Blt writes its span position and dirty
    // rectangle into ctx.
    TBltContext<TDst> plain = ctx;
    ASSERT_TRUE(Blt(ctx, dst, 20, 9, src, 100, 3, 230, 130));
    // Clipped to the source: 200 columns from 100.
    for (int32_t i = 0; i < 130; ++i)
        paintSpan(plain, srcFlat.RowPtrConst(0, 3 + i, 0), 100, expected.RowPtr(-1, 9 + i), 20, 200);
    EXPECT_EQ(Dump(expected), Dump(dst));
    EXPECT_EQ(20, ctx.m_spanX);
    // The span position stays at the last row painted: 9 + 129 = 138.
    EXPECT_EQ(138, ctx.m_spanY);
    // The width is the 200 painted columns plus 2.
    EXPECT_EQ(TRect(20, 9, 202, 130), ctx.m_dirty);
}

TEST(BltTest, EachPairPaintsThroughItsSpanPainter)
{
    for (int32_t op : {PAINT_COPY, PAINT_NORMAL, PAINT_PROTECT_NORMAL}) {
        // The first two types are the images handed to Blt, the next two their flat counterparts,
        // and the painter must match the source and destination formats in that order. The list
        // mixes tiled and flat images on both sides, so the different ways of fetching and storing
        // rows are covered.
        ExpectPaintedLike<CImageTile1, CImageTile8, CImage1, CImage8>(PaintSpan8To1, op);
        ExpectPaintedLike<CImageTile1, CImageTile32, CImage1, CImage32>(PaintSpan32To1, op);
        ExpectPaintedLike<CImageTile8, CImageTile64, CImage8, CImage64>(PaintSpan64To8, op);
        ExpectPaintedLike<CImageTile8, CImage32, CImage8, CImage32>(PaintSpan32To8, op);
        ExpectPaintedLike<CImageTile16, CImageTile8, CImage16, CImage8>(PaintSpan8To16, op);
        ExpectPaintedLike<CImageTile16, CImageTile64, CImage16, CImage64>(PaintSpan64To16, op);
        ExpectPaintedLike<CImageTile32, CImageTile1, CImage32, CImage1>(PaintSpan1To32, op);
        ExpectPaintedLike<CImageTile32, CImageTile16, CImage32, CImage16>(PaintSpan16To32, op);
        ExpectPaintedLike<CImageTile64, CImageTile32, CImage64, CImage32>(PaintSpan32To64, op);
        ExpectPaintedLike<CImageTile64, CImageTile1, CImage64, CImage1>(PaintSpan1To64, op);
        ExpectPaintedLike<CImage1, CImageTile1, CImage1, CImage1>(PaintSpan1To1, op);
        ExpectPaintedLike<CImage8, CImage16, CImage8, CImage16>(PaintSpan16To8, op);
        ExpectPaintedLike<CImage32, CImage1, CImage32, CImage1>(PaintSpan1To32, op);
        ExpectPaintedLike<CImage32, CImage64, CImage32, CImage64>(PaintSpan64To32, op);
        ExpectPaintedLike<CImage64, CImageTile8, CImage64, CImage8>(PaintSpan8To64, op);
        ExpectPaintedLike<CImage16, CImageTile16, CImage16, CImage16>(PaintSpan16To16, op);
    }
}

// ---- clipping ----

TEST(BltTest, NegativeDestinationOriginCutsTheSourceTopLeft)
{
    CImageTile8 src(100, 100);
    FillPattern(src, 5);
    CImageTile8 dst(90, 95);
    TPaintContext8 ctx;
    // Ten columns and five rows are cut off at the top left, leaving 90 x 95, which is exactly the
    // size of the destination. Source pixel (10, 5) lands on (0, 0).
    ASSERT_TRUE(Blt(ctx, dst, -10, -5, src, 0, 0, 100, 100));
    for (int32_t y = 0; y < 95; ++y) {
        for (int32_t x = 0; x < 90; ++x)
            ASSERT_EQ(src.GetPixel(x + 10, y + 5).m_v, dst.GetPixel(x, y).m_v) << x << "," << y;
    }
    // The two extra columns are not clipped to the image: the rectangle is 92 wide on a
    // destination of 90. Users of the rectangle must allow for that.
    EXPECT_EQ(TRect(0, 0, 92, 95), ctx.m_dirty);

    CImage8 flat(120, 120);
    flat.Fill(TPixel8{0});
    TPaintContext8 flatCtx;
    ASSERT_TRUE(Blt(flatCtx, flat, -10, -5, src, 0, 0, 100, 100));
    EXPECT_EQ(src.GetPixel(10, 5).m_v, flat.GetPixel(0, 0).m_v);
    EXPECT_EQ(src.GetPixel(99, 99).m_v, flat.GetPixel(89, 94).m_v);
    // On a larger destination the pixels just past the 90 x 95 area keep their 0.
    EXPECT_EQ(0, flat.GetPixel(90, 94).m_v);
    EXPECT_EQ(0, flat.GetPixel(89, 95).m_v);
}

TEST(BltTest, NegativeSourceOriginShiftsAndNarrows)
{
    CImage32 src(50, 10);
    FillPattern(src, 9);
    CImage32 dst(100, 10);
    dst.Fill(TPixel32{0});
    TPaintContext32 ctx;
    // Source columns -5 to -1 do not exist, so the destination start moves from 20 to 25 and the
    // width shrinks from 30 to 25. Columns 25 to 49 are painted.
    ASSERT_TRUE(Blt(ctx, dst, 20, 0, src, -5, 0, 30, 1));
    EXPECT_EQ(0u, dst.GetPixel(24, 0).m_v);
    EXPECT_EQ(src.GetPixel(0, 0).m_v, dst.GetPixel(25, 0).m_v);
    EXPECT_EQ(src.GetPixel(24, 0).m_v, dst.GetPixel(49, 0).m_v);
    EXPECT_EQ(0u, dst.GetPixel(50, 0).m_v);
    EXPECT_EQ(TRect(25, 0, 27, 1), ctx.m_dirty);
}

TEST(BltTest, NothingOverlappingReturnsFalseAndTouchesNothing)
{
    CImageTile8 src(100, 100);
    src.Fill(TPixel8{9});
    CImageTile8 dst(100, 100);
    struct TCase {
        int32_t x, y, sx, sy, w, h;
    } cases[] = {
        {100, 0, 0, 0, 10, 10}, {0, -10, 0, 0, 10, 10}, {0, 0, 100, 0, 10, 10},
        {0, 0, -10, 0, 10, 10}, {0, 0, 0, 0, 0, 10},    {0, 0, 0, 0, 10, -1},
    };
    for (const TCase& c : cases) {
        TPaintContext8 ctx;
        // Recognisable values show that a refused blit leaves the context alone as well as the
        // pixels.
        ctx.m_dirty = TRect(1, 2, 3, 4);
        ctx.m_spanX = 77;
        EXPECT_FALSE(Blt(ctx, dst, c.x, c.y, src, c.sx, c.sy, c.w, c.h));
        EXPECT_EQ(TRect(1, 2, 3, 4), ctx.m_dirty);
        EXPECT_EQ(77, ctx.m_spanX);
    }
    EXPECT_FALSE(dst.HasContent());
    EXPECT_EQ(0u, Edits(dst));
}

// ---- rows, dirty rectangle, empty rows ----

TEST(BltTest, DirtyRectangleReachesTwoColumnsPastTheSpan)
{
    CImage8 src(32, 1);
    src.Fill(TPixel8{200});
    CImageTile8 dst(100, 100);
    TPaintContext8 ctx;
    ASSERT_TRUE(Blt(ctx, dst, 10, 40, src, 0, 0, 32, 1));
    // 32 columns plus 2 give a width of 34, although the height stays at the single row written.
    EXPECT_EQ(TRect(10, 40, 34, 1), ctx.m_dirty);
    EXPECT_EQ(10, ctx.m_spanX);
    EXPECT_EQ(40, ctx.m_spanY);
    // A second blit grows the same rectangle.
    ASSERT_TRUE(Blt(ctx, dst, 0, 60, src, 0, 0, 5, 1));
    // The second span covers columns 0 to 6 with its two extra, on row 60. The union with columns
    // 10 to 43 on row 40 is 44 wide and 21 high.
    EXPECT_EQ(TRect(0, 40, 44, 21), ctx.m_dirty);
}

// Rows of absent tiles above and below are left out of the rectangle too.
TEST(BltTest, DirtyRectangleSpansOnlyTheRowsWritten)
{
    CImageTile8 src(50, 400);
    src.FillRect(0, 130, 50, 20, TPixel8{200}); // tile row 1 only: rows 128 .. 255
    CImage8 dst(100, 500);
    dst.Fill(TPixel8{0});
    TPaintContext8 normal;
    normal.m_op = PAINT_NORMAL;
    // This rectangle is there before the blit and must be kept in the result.
    normal.m_dirty = TRect(60, 0, 1, 1);
    ASSERT_TRUE(Blt(normal, dst, 7, 3, src, 0, 0, 50, 400));
    // Source rows 128 to 255 land on rows 131 to 258. Columns 7 to 58 joined with the existing
    // pixel at column 60, row 0, give a width of 54 and a height of 259.
    EXPECT_EQ(TRect(7, 0, 54, 259), normal.m_dirty);
    TPaintContext8 fresh;
    fresh.m_op = PAINT_NORMAL;
    ASSERT_TRUE(Blt(fresh, dst, 7, 3, src, 0, 100, 50, 300));
    // With the source starting at row 100, row 128 lands on 3 + 28 = 31, and the 128 rows of the
    // tile follow.
    EXPECT_EQ(TRect(7, 31, 52, 128), fresh.m_dirty);
    // Row 133 got source row 130 in the first blit. The second one brought a 0 there, which a
    // normal paint leaves without effect.
    EXPECT_EQ(200, dst.GetPixel(7, 133).m_v);
}

TEST(BltTest, EmptySourceRowsAreSkippedOnlyWhereTheOpAllows)
{
    CImageTile8 src(200, 10); // every tile absent at 0
    CImageTile8 dst(200, 10);
    dst.FillRect(0, 0, 200, 10, TPixel8{50});
    // The destination tile must exist, or an unchanged edit count below would prove nothing.
    ASSERT_NE(nullptr, dst.m_tiles[0]);

    TPaintContext8 normal;
    normal.m_op = PAINT_NORMAL;
    const uint32_t before = Edits(dst);
    // The result is true because the rectangles overlap, even though no row had anything to paint.
    EXPECT_TRUE(Blt(normal, dst, 0, 0, src, 0, 0, 200, 10));
    EXPECT_TRUE(normal.m_dirty.IsEmpty());
    EXPECT_EQ(before, Edits(dst));
    EXPECT_EQ(50, dst.GetPixel(5, 5).m_v);

    TPaintContext8 copy;
    EXPECT_TRUE(Blt(copy, dst, 0, 0, src, 0, 0, 200, 10));
    // A copy has to carry zeros over, so the same absent source tiles now clear the destination,
    // and the rows count as dirty.
    EXPECT_EQ(TRect(0, 0, 202, 10), copy.m_dirty);
    EXPECT_EQ(0, dst.GetPixel(5, 5).m_v);
    EXPECT_EQ(0, dst.GetPixel(199, 9).m_v);
}

TEST(BltTest, ZeroRowsCreateNoDestinationTiles)
{
    CImageTile32 src(400, 300);
    // One pixel makes a single source tile present: column 300 / 128 = 2, row 200 / 128 = 1.
    src.SetPixel(300, 200, TPixel32{0xFF123456u});
    CImageTile32 dst(400, 300);
    TPaintContext32 ctx;
    ASSERT_TRUE(Blt(ctx, dst, 0, 0, src, 0, 0, 400, 300));
    int32_t present = 0;
    // The comparison adds 1 for a tile that exists. A copy of zero rows onto absent tiles must
    // leave them absent, so the count stays at one.
    for (int32_t n = 0; n < dst.m_tileCount; ++n)
        present += dst.m_tiles[n] != nullptr;
    EXPECT_EQ(1, present);
    EXPECT_NE(nullptr, dst.m_tiles[2 + 1 * dst.m_tilesX]);
    EXPECT_EQ(0xFF123456u, dst.GetPixel(300, 200).m_v);
}

// ---- worker slots ----

TEST(BltTest, WorkerSlotPicksTheRowBuffer)
{
    CImageTile8 src(50, 50);
    src.Fill(TPixel8{7});
    for (int32_t thread : {-1, 0, 5, 15}) {
        // A new destination per pass is needed, since a row buffer made by an earlier slot would
        // still be there.
        CImageTile8 dst(50, 50);
        TPaintContext8 ctx;
        ctx.m_thread = thread;
        ASSERT_TRUE(Blt(ctx, dst, 0, 0, src, 0, 0, 50, 50)) << thread;
        EXPECT_EQ(7, dst.GetPixel(49, 49).m_v);
        // -1 stands for no particular worker and shares slot 0.
        const int32_t slot = thread < 0 ? 0 : thread;
        // Exactly one of the 16 buffers may exist afterwards, the one belonging to the slot.
        for (int32_t b = 0; b < 16; ++b)
            EXPECT_EQ(b == slot, dst.m_rowBuffers[b] != nullptr) << thread << " " << b;
    }
}

TEST(BltTest, WorkerSlotWithoutRowBufferPaintsNothingAndFails)
{
    CImageTile8 tiled(50, 50);
    tiled.Fill(TPixel8{7});
    CImage8 flat(50, 50);
    flat.Fill(TPixel8{3});
    // -2 lies below the special value -1, and 16 is the first number past the last slot.
    for (int32_t thread : {-2, 16, 100}) {
        CImageTile8 dst(50, 50);
        TPaintContext8 ctx;
        ctx.m_thread = thread;
        // One tiled image, on either side, is enough for the blit to be refused. The three calls
        // cover tiled to tiled, flat to tiled and tiled to flat.
        EXPECT_FALSE(Blt(ctx, dst, 0, 0, tiled, 0, 0, 50, 50)) << thread;
        EXPECT_FALSE(Blt(ctx, dst, 0, 0, flat, 0, 0, 50, 50)) << thread;
        EXPECT_FALSE(dst.HasContent());
        CImage8 flatDst(50, 50);
        flatDst.Fill(TPixel8{1});
        EXPECT_FALSE(Blt(ctx, flatDst, 0, 0, tiled, 0, 0, 50, 50)) << thread;
        EXPECT_EQ(1, flatDst.GetPixel(0, 0).m_v);
        EXPECT_TRUE(ctx.m_dirty.IsEmpty());
        // Two flat images have no row buffers: the slot plays no part.
        EXPECT_TRUE(Blt(ctx, flatDst, 0, 0, flat, 0, 0, 50, 50)) << thread;
        EXPECT_EQ(3, flatDst.GetPixel(49, 49).m_v);
    }
}

TEST(BltTest, SameTiledImageAsSourceAndDestinationIsRefused)
{
    CImageTile8 img(300, 10);
    FillPattern(img, 3);
    const std::vector<uint64_t> before = Dump(img);
    TPaintContext8 ctx;
    // The refusal does not depend on the areas: this call shifts by 5 columns, while the next one
    // blits the image in place.
    EXPECT_FALSE(Blt(ctx, img, 5, 0, img, 0, 0, 200, 10));
    EXPECT_FALSE(BltInPlace(ctx, img, img, TRect(0, 0, 300, 10), nullptr));
    EXPECT_EQ(before, Dump(img));
    EXPECT_TRUE(ctx.m_dirty.IsEmpty());
}

// Workers blit bands of 128 rows into one tiled destination at once, each
// with its own slot.
TEST(BltTest, ParallelWorkersOnDisjointBands)
{
    const int32_t bands = 8;
    // A band is one row of tiles high, so no two workers write to the same tile.
    CImageTile32 src(300, 128 * bands);
    FillPattern(src, 4);
    CImageTile32 dst(300, 128 * bands);
    // Called once for the whole area before any worker starts.
    dst.PrepareTiles(0, 0, 300, 128 * bands);
    std::vector<std::thread> workers;
    // Ints rather than bools: a vector of bool packs several elements into one byte, and writing
    // neighbouring ones from different threads would be a data race.
    std::vector<int> results(bands, 0);
    for (int32_t i = 0; i < bands; ++i) {
        // i is captured by value because the loop variable changes while the thread runs. The
        // images and results are shared by reference and outlive the threads, which are joined
        // below.
        workers.emplace_back([&, i]() {
            // Blt writes the span position and dirty rectangle into the context, so a worker needs
            // one of its own.
            TPaintContext32 ctx;
            ctx.m_thread = i;
            results[i] = Blt(ctx, dst, 0, 128 * i, src, 0, 128 * i, 300, 128) ? 1 : 0;
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(std::vector<int>(bands, 1), results);
    EXPECT_EQ(Dump(src), Dump(dst));
}

// ---- masks ----

// A 16-bit mask of the given size filled with m.
CImageTile16 MaskOf(int32_t w, int32_t h, uint16_t m)
{
    CImageTile16 mask(w, h);
    mask.Fill(TPixel16{m});
    return mask;
}

TEST(BltTest, MaskReducesEachSourceFormatExactly)
{
    // A mask value says how much to take away: 0 leaves a pixel as it is and 65535 clears it.
    const CImageTile16 half = MaskOf(10, 10, 32768);
    const CImageTile16 full = MaskOf(10, 10, 65535);
    const CImageTile16 below = MaskOf(10, 10, 0x7FFF);
    const TBltMaskList halfList{{&half, 0, 0}};
    const TBltMaskList fullList{{&full, 0, 0}};
    const TBltMaskList belowList{{&below, 0, 0}};

    CImageTile8 src8(4, 1);
    src8.SetPixel(0, 0, TPixel8{255});
    src8.SetPixel(1, 0, TPixel8{200});
    CImage8 dst8(4, 1);
    ASSERT_TRUE(CopyAt(dst8, 0, 0, src8, &halfList));
    // The high byte 128 takes 128 off 255 and 100 off 200.
    EXPECT_EQ(127, dst8.GetPixel(0, 0).m_v);
    EXPECT_EQ(100, dst8.GetPixel(1, 0).m_v);
    ASSERT_TRUE(CopyAt(dst8, 0, 0, src8, &fullList));
    EXPECT_EQ(0, dst8.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, dst8.GetPixel(1, 0).m_v);
    EXPECT_EQ(255, src8.GetPixel(0, 0).m_v); // the source itself is untouched

    CImageTile16 src16(2, 1);
    src16.SetPixel(0, 0, TPixel16{65535});
    src16.SetPixel(1, 0, TPixel16{1000});
    CImage16 dst16(2, 1);
    TPaintContext16 ctx16;
    ASSERT_TRUE(Blt(ctx16, dst16, 0, 0, src16, 0, 0, 2, 1, &halfList));
    // 16-bit values use the whole mask value, so 65535 loses 32768 and 1000 loses 500.
    EXPECT_EQ(32767, dst16.GetPixel(0, 0).m_v);
    EXPECT_EQ(500, dst16.GetPixel(1, 0).m_v);
    ASSERT_TRUE(Blt(ctx16, dst16, 0, 0, src16, 0, 0, 2, 1, &fullList));
    EXPECT_EQ(0, dst16.GetPixel(0, 0).m_v);

    CImageTile32 src32(1, 1);
    src32.SetPixel(0, 0, TPixel32{0xFF336699u});
    CImage32 dst32(1, 1);
    ASSERT_TRUE(CopyAt(dst32, 0, 0, src32, &halfList));
    // With an alpha channel present the mask reduces alpha alone, and the colour bytes stay even
    // when alpha reaches 0.
    EXPECT_EQ(0x7F336699u, dst32.GetPixel(0, 0).m_v);
    ASSERT_TRUE(CopyAt(dst32, 0, 0, src32, &fullList));
    EXPECT_EQ(0x00336699u, dst32.GetPixel(0, 0).m_v);

    CImageTile64 src64(1, 1);
    src64.SetPixel(0, 0, TPixel64{1, 2, 3, 65535});
    CImage64 dst64(1, 1);
    TPaintContext64 ctx64;
    ASSERT_TRUE(BltWhole(ctx64, dst64, 0, 0, src64, &halfList));
    const TPixel64 p = dst64.GetPixel(0, 0);
    EXPECT_EQ(1, p.m_b);
    EXPECT_EQ(2, p.m_g);
    EXPECT_EQ(3, p.m_r);
    EXPECT_EQ(32767, p.m_a);

    CImageTile1 src1(9, 1);
    // Nine pixels run past the first byte of a 1-bit row, so the mask must carry on into the
    // second.
    for (int32_t x = 0; x < 9; ++x)
        src1.SetPixel(x, 0, TPixel1{1});
    CImage1 dst1(9, 1);
    TPaintContext1 ctx1;
    // A single bit cannot be reduced in part: a mask value up to 0x7FFF keeps it, and from 32768
    // on it is cleared.
    ASSERT_TRUE(Blt(ctx1, dst1, 0, 0, src1, 0, 0, 9, 1, &belowList));
    EXPECT_EQ(1, dst1.GetPixel(0, 0).m_v);
    EXPECT_EQ(1, dst1.GetPixel(8, 0).m_v);
    ASSERT_TRUE(Blt(ctx1, dst1, 0, 0, src1, 0, 0, 9, 1, &halfList));
    for (int32_t x = 0; x < 9; ++x)
        EXPECT_EQ(0, dst1.GetPixel(x, 0).m_v) << x;
}

// 8-bit values and 32-bit alphas see only the mask's high byte; 64-bit
// alphas the whole value.
TEST(BltTest, MaskLowByteCountsOnlyForSixteenBitChannels)
{
    // The source values are at their maximum, so the expected numbers are 255 minus the mask's
    // high byte and 65535 minus the whole mask value. For 0x40FF that is 255 - 64 = 191 and 65535
    // - 16639 = 48896.
    const struct {
        uint16_t m;
        uint8_t value8;
        uint32_t alpha32;
        uint16_t alpha64;
    } cases[] = {
        {0x00FF, 255, 255, 65280},   // high byte 0: 8 and 32 bits untouched
        {0x01FF, 254, 254, 65024},   // high byte 1
        {0x40FF, 191, 191, 48896},   // high byte 64: t = 64 x 255 + 1, (t + (t >> 8)) >> 8 = 64
        {0xFF00, 0, 0, 255},         // high byte 255 clears 8 and 32 bits
    };
    for (const auto& c : cases) {
        const CImageTile16 mask = MaskOf(1, 1, c.m);
        const TBltMaskList masks{{&mask, 0, 0}};
        CImageTile8 src8(1, 1);
        src8.SetPixel(0, 0, TPixel8{255});
        CImage8 dst8(1, 1);
        ASSERT_TRUE(CopyAt(dst8, 0, 0, src8, &masks));
        EXPECT_EQ(c.value8, dst8.GetPixel(0, 0).m_v) << c.m;
        CImageTile32 src32(1, 1);
        src32.SetPixel(0, 0, TPixel32{0xFF336699u});
        CImage32 dst32(1, 1);
        ASSERT_TRUE(CopyAt(dst32, 0, 0, src32, &masks));
        EXPECT_EQ(c.alpha32 << 24 | 0x336699u, dst32.GetPixel(0, 0).m_v) << c.m;
        CImageTile64 src64(1, 1);
        src64.SetPixel(0, 0, TPixel64{1, 2, 3, 65535});
        CImage64 dst64(1, 1);
        TPaintContext64 ctx64;
        ASSERT_TRUE(BltWhole(ctx64, dst64, 0, 0, src64, &masks));
        EXPECT_EQ(c.alpha64, dst64.GetPixel(0, 0).m_a) << c.m;
    }
}

TEST(BltTest, MaskFollowsSourceCoordinatesAndItsOwnBounds)
{
    CImageTile8 src(300, 4);
    src.FillRect(0, 0, 300, 4, TPixel8{255});
    // Mask value 65535 only inside mask column 130 .. 139 of row 1.
    CImageTile16 mask(200, 3);
    mask.FillRect(130, 1, 10, 1, TPixel16{65535});

    struct TCase {
        // The mask column is the source column plus offX, and the mask row the source row plus
        // offY. With offX = -100, mask column 130 lies over source column 230.
        int32_t offX, offY, dstX;
        int32_t clearedFrom, clearedTo; // source columns cleared in source row 0
    } cases[] = {
        {0, 1, 0, 130, 140},      // mask row 1 over source row 0
        {0, 1, 17, 130, 140},     // the destination position does not move it
        {-100, 1, 0, 230, 240},   // shifted
        {70, 1, 0, 60, 70},       // shifted the other way
        {-135, 1, 0, 265, 275},   // mask columns 130..139 at source 265..274
        {-5000, 1, 0, 0, 0},      // every position negative
        {0, -10, 0, 0, 0},        // every row negative
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.offX);
        const TBltMaskList masks{{&mask, c.offX, c.offY}};
        CImage8 dst(400, 1);
        // 1 is neither of the expected values, so a column that was not painted would be noticed.
        dst.Fill(TPixel8{1});
        TPaintContext8 ctx;
        ASSERT_TRUE(Blt(ctx, dst, c.dstX, 0, src, 0, 0, 300, 1, &masks));
        for (int32_t k = 0; k < 300; ++k) {
            // Source columns that fall outside the mask keep their full 255, the same as those
            // where the mask is 0.
            const int expected = k >= c.clearedFrom && k < c.clearedTo ? 0 : 255;
            ASSERT_EQ(expected, dst.GetPixel(c.dstX + k, 0).m_v) << k;
        }
    }
}

TEST(BltTest, MaskPartlyOutsideReducesOnlyTheInsidePixels)
{
    CImageTile8 src(20, 1);
    src.FillRect(0, 0, 20, 1, TPixel8{255});
    const CImageTile16 mask = MaskOf(10, 1, 65535);
    const TBltMaskList masks{{&mask, 5, 0}}; // source 0..4 -> mask 5..9; 5.. outside
    CImage8 dst(20, 1);
    TPaintContext8 ctx;
    ASSERT_TRUE(Blt(ctx, dst, 0, 0, src, 0, 0, 20, 1, &masks));
    for (int32_t k = 0; k < 20; ++k)
        EXPECT_EQ(k < 5 ? 0 : 255, dst.GetPixel(k, 0).m_v) << k;
}

TEST(BltTest, MasksApplyOneAfterAnother)
{
    CImageTile8 src(1, 1);
    src.SetPixel(0, 0, TPixel8{255});
    const CImageTile16 half = MaskOf(1, 1, 32768);
    // The null entry in the middle is passed over and does not end the list, so the second half
    // mask still counts.
    const TBltMaskList masks{{&half, 0, 0}, {nullptr, 0, 0}, {&half, 0, 0}};
    CImage8 dst(1, 1);
    ASSERT_TRUE(CopyAt(dst, 0, 0, src, &masks));
    // 255 -> 127 -> 127 - 63
    EXPECT_EQ(64, dst.GetPixel(0, 0).m_v);
}

TEST(BltTest, NoMasksEmptyListAndNullMasksAreTheSame)
{
    CImageTile32 src(150, 20);
    FillPattern(src, 8);
    const TBltMaskList empty;
    const TBltMaskList nulls{{nullptr, 0, 0}, {nullptr, 3, 3}};
    std::vector<std::vector<uint64_t>> results;
    // The cast gives the three pointers one type, without which the braced list would not compile.
    for (const TBltMaskList* masks : {static_cast<const TBltMaskList*>(nullptr), &empty, &nulls}) {
        CImage32 dst(150, 20);
        dst.Fill(TPixel32{0x80808080u});
        TPaintContext32 ctx;
        // Normal painting over a half-transparent grey makes the result depend on the source
        // alpha, so an unwanted reduction by a mask would show.
        ctx.m_op = PAINT_NORMAL;
        ASSERT_TRUE(Blt(ctx, dst, 0, 0, src, 0, 0, 150, 20, masks));
        results.push_back(Dump(dst));
    }
    CImage32 dst(150, 20);
    dst.Fill(TPixel32{0x80808080u});
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ASSERT_TRUE(Blt(ctx, dst, 0, 0, src, 0, 0, 150, 20));
    // The reference is the call that leaves the mask argument out.
    EXPECT_EQ(Dump(dst), results[0]);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

// ---- the forms ----

TEST(BltTest, FormsComeDownToTheFullBlit)
{
    CImageTile8 src(300, 200);
    FillPattern(src, 6);
    const CImageTile16 mask = MaskOf(300, 200, 20000);
    const TBltMaskList masks{{&mask, 0, 0}};
    // The rectangle gives the source area. The in-place forms use its corner as the destination
    // position too.
    const TRect r(40, 30, 150, 100);

    auto fresh = []() {
        CImageTile8* d = new CImageTile8(260, 210);
        // The fill makes the destination visible below normal paints and outside the painted area.
        d->FillRect(0, 0, 260, 210, TPixel8{9});
        return std::unique_ptr<CImageTile8>(d);
    };
    // Runs the full form on a new destination and returns its pixels, which serve as the expected
    // result of a shorter form.
    auto full = [&](int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t op,
                    const TBltMaskList* m) {
        auto d = fresh();
        TPaintContext8 ctx;
        ctx.m_op = op;
        Blt(ctx, *d, x, y, src, sx, sy, w, h, m);
        return Dump(*d);
    };
    struct TCase {
        const char* name;
        // One signature serves all the forms. The copy forms take no context and ignore that
        // parameter, so their expected result is made with PAINT_COPY, while the others must
        // respect the PAINT_NORMAL set in the context.
        std::function<bool(CImageTile8&, TPaintContext8&)> form;
        std::vector<uint64_t> expected;
    } cases[] = {
        {"rect", [&](CImageTile8& d, TPaintContext8& c) { return Blt(c, d, 7, 8, src, r); },
         full(7, 8, 40, 30, 150, 100, PAINT_NORMAL, nullptr)},
        {"rect+masks", [&](CImageTile8& d, TPaintContext8& c) { return Blt(c, d, 7, 8, src, r, &masks); },
         full(7, 8, 40, 30, 150, 100, PAINT_NORMAL, &masks)},
        {"whole", [&](CImageTile8& d, TPaintContext8& c) { return BltWhole(c, d, -3, 2, src); },
         full(-3, 2, 0, 0, 300, 200, PAINT_NORMAL, nullptr)},
        {"whole+masks", [&](CImageTile8& d, TPaintContext8& c) { return BltWhole(c, d, -3, 2, src, &masks); },
         full(-3, 2, 0, 0, 300, 200, PAINT_NORMAL, &masks)},
        {"in place", [&](CImageTile8& d, TPaintContext8& c) { return BltInPlace(c, d, src, r, &masks); },
         full(40, 30, 40, 30, 150, 100, PAINT_NORMAL, &masks)},
        {"copy rect at", [&](CImageTile8& d, TPaintContext8&) { return CopyRectAt(d, 7, 8, src, r, &masks); },
         full(7, 8, 40, 30, 150, 100, PAINT_COPY, &masks)},
        {"copy in place", [&](CImageTile8& d, TPaintContext8&) { return CopyRectInPlace(d, src, r, &masks); },
         full(40, 30, 40, 30, 150, 100, PAINT_COPY, &masks)},
        {"copy at", [&](CImageTile8& d, TPaintContext8&) { return CopyAt(d, 5, 6, src); },
         full(5, 6, 0, 0, 300, 200, PAINT_COPY, nullptr)},
        {"copy at+masks", [&](CImageTile8& d, TPaintContext8&) { return CopyAt(d, 5, 6, src, &masks); },
         full(5, 6, 0, 0, 300, 200, PAINT_COPY, &masks)},
    };
    for (const TCase& c : cases) {
        auto d = fresh();
        TPaintContext8 ctx;
        ctx.m_op = PAINT_NORMAL;
        EXPECT_TRUE(c.form(*d, ctx)) << c.name;
        EXPECT_EQ(c.expected, Dump(*d)) << c.name;
    }
    auto d = fresh();
    EXPECT_TRUE(CopyAt(*d, 0, 0, src));
    // 260 is the width of the destination, so nothing overlaps and the short form passes on the
    // false.
    EXPECT_FALSE(CopyAt(*d, 260, 0, src));
}

// ---- display images ----

TEST(BltTest, DisplayImageReceivesTheSameBytesAsAFlatImage)
{
    CImageTile32 tiled(200, 150);
    FillPattern(tiled, 12);
    CImage8 grey(200, 150);
    FillPattern(grey, 13);
    CImage32 flatSrc(200, 150);
    FillPattern(flatSrc, 14);
    const CImageTile16 mask = MaskOf(200, 150, 40000);
    const TBltMaskList masks{{&mask, 10, -4}};

    CImageView view(180, 140);
    CImage32 plain(180, 140);
    // Both start from the same pattern, so later differences can come from the blits alone.
    FillPattern(view, 15);
    FillPattern(plain, 15);
    // The images are not reset between operations, so a difference in an early blit would carry
    // through to the comparison at the end.
    for (int32_t op : {PAINT_COPY, PAINT_NORMAL, PAINT_MUL}) {
        TPaintContext32 a;
        TPaintContext32 b;
        a.m_op = b.m_op = op;
        // Calls come in pairs, one on the display image and one on the flat image, with equal
        // arguments. Negative positions and areas larger than the destination bring clipping into
        // play.
        EXPECT_TRUE(Blt(a, view, -7, 5, tiled, 3, 0, 190, 150, &masks));
        EXPECT_TRUE(Blt(b, plain, -7, 5, tiled, 3, 0, 190, 150, &masks));
        EXPECT_TRUE(Blt(a, view, 11, -2, grey, 0, 0, 200, 150));
        EXPECT_TRUE(Blt(b, plain, 11, -2, grey, 0, 0, 200, 150));
        EXPECT_TRUE(Blt(a, view, 20, 20, flatSrc, 5, 5, 100, 100));
        EXPECT_TRUE(Blt(b, plain, 20, 20, flatSrc, 5, 5, 100, 100));
        // The rectangles are unions over three blits, so the display image must report the same
        // area throughout.
        EXPECT_EQ(b.m_dirty, a.m_dirty);
    }
    EXPECT_EQ(Dump(plain), Dump(view));

    CImageViewWin32 bitmap(120, 90);
    CImage32 plain2(120, 90);
    FillPattern(bitmap, 16);
    FillPattern(plain2, 16);
    CImage16 src16(100, 100);
    FillPattern(src16, 17);
    CImage64 src64(100, 100);
    FillPattern(src64, 18);
    // A generic lambda, because the two destinations are of different types. The three blits cover
    // 8-bit, 16-bit and 64-bit flat sources.
    auto paint = [&](auto& dst) {
        TPaintContext32 ctx;
        ctx.m_op = PAINT_NORMAL;
        EXPECT_TRUE(Blt(ctx, dst, 3, 4, grey, 0, 0, 100, 100));
        EXPECT_TRUE(Blt(ctx, dst, 30, 4, src16, 0, 0, 100, 100));
        EXPECT_TRUE(Blt(ctx, dst, 3, 40, src64, 0, 0, 100, 100));
        return ctx.m_dirty;
    };
    // The order in which the two calls run is unspecified, which does not matter: they share no
    // context and write to different images. Both must have run before the pixels are compared.
    EXPECT_EQ(paint(plain2), paint(bitmap));
    EXPECT_EQ(Dump(plain2), Dump(bitmap));
}

} // namespace
} // namespace vask
