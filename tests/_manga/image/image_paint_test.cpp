// Painting rectangles, blits with their clipping, copies and the stretching
// blit of the flat images.
#include "_manga/image/image.h"

#include "_manga/pixel/blend.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vask {
namespace {

// Stands in for the image allocator so that an allocation fails whatever size is asked for.
void* FailingAllocator(size_t)
{
    return nullptr;
}

TPixel32 Px(uint32_t v)
{
    return TPixel32{v};
}

// Every pixel distinct: 0xFF000000 | (y << 8) | x.
CImage32 Numbered(int w, int h)
{
    // Column and row each get a byte, so a value read back names the source pixel it came from as
    // long as both stay below 256: (3, 3) gives 0xFF000303. The alpha of 255 means a normal blend
    // at full opacity also yields the source value.
    CImage32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, Px(0xFF000000u | (y << 8) | x));
    return image;
}

// Fills the buffer from a linear congruential generator, so the same seed and size give the same
// bytes. The byte is taken from bits 16 to 23 because the low bits of such a generator repeat
// after short periods.
template <class TImage>
void FillBytes(TImage& image, uint32_t seed)
{
    // Runs over the whole stride, so bytes or bits after the last pixel of a row are filled too
    // and a blit that disturbs them shows up in SameBytes.
    for (int32_t i = 0; i < image.m_stride * image.m_height; ++i) {
        seed = seed * 1103515245u + 12345u;
        image.m_pixels[i] = static_cast<uint8_t>(seed >> 16);
    }
}

// A copy blit done pixel by pixel from an unchanged copy of the source.
template <class TImage>
void ReferenceCopy(TImage& dst, const TImage& src, int x, int y, int sx, int sy, int w, int h)
{
    // Only the source is clipped here. Destination positions are passed on as they are, even
    // negative ones, so this relies on SetPixel ignoring coordinates outside the image.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int px = sx + i, py = sy + j;
            if (px >= 0 && py >= 0 && px < src.m_width && py < src.m_height)
                dst.SetPixel(x + i, y + j, src.GetPixel(px, py));
        }
    }
}

// Stricter than SamePixels, since row padding counts as well. The sizes are compared first because
// memcmp reads the same number of bytes from both buffers; that number comes from the stride of a,
// so both images need the same stride.
template <class TImage>
bool SameBytes(const TImage& a, const TImage& b)
{
    return a.m_width == b.m_width && a.m_height == b.m_height &&
           std::memcmp(a.m_pixels, b.m_pixels, static_cast<size_t>(a.m_stride) * a.m_height) == 0;
}

// Pixel by pixel, leaving out the spare bits after 1-bit rows.
template <class TImage>
bool SamePixels(const TImage& a, const TImage& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int y = 0; y < a.m_height; ++y) {
        for (int x = 0; x < a.m_width; ++x) {
            const auto p = a.GetPixel(x, y);
            const auto q = b.GetPixel(x, y);
            // Comparing the bytes of the two values works for whatever GetPixel returns, without
            // an operator== on each pixel type.
            if (std::memcmp(&p, &q, sizeof(p)) != 0)
                return false;
        }
    }
    return true;
}

// ---- 32-bit blits ----

TEST(ImagePaint32, BltClipsAgainstBothImages)
{
    const CImage32 src = Numbered(10, 10);
    // With a 10 x 10 source and an 8 x 8 destination, the second case keeps source columns 6 to 9
    // and rows 7 to 9, which land on columns 2 to 5 and rows 1 to 3. The third skips destination
    // columns 0 and 1, and columns 2 to 4 take source columns 0 to 2.
    const struct {
        int x, y, sx, sy, w, h;
    } cases[] = {
        {-3, -3, 0, 0, 10, 10},  // shifts the source start by (3, 3)
        {2, 1, 6, 7, 9, 9},      // reaches past the source edge
        {0, 0, -2, 0, 5, 4},     // source starts left of the image
        {5, 5, 0, 0, 20, 20},    // reaches past the destination
    };
    for (const auto& c : cases) {
        CImage32 dst(8, 8), expected(8, 8);
        dst.Fill(Px(0));
        expected.Fill(Px(0));
        EXPECT_TRUE(dst.Blt(TPaintContext32(), c.x, c.y, src, c.sx, c.sy, c.w, c.h));
        ReferenceCopy(expected, src, c.x, c.y, c.sx, c.sy, c.w, c.h);
        EXPECT_TRUE(SameBytes(dst, expected)) << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
    }
    // Repeats the first case against a literal, so the result does not rest on ReferenceCopy
    // alone: destination (0, 0) takes source (3, 3), which is 0xFF000000 | (3 << 8) | 3.
    CImage32 dst(8, 8);
    dst.Fill(Px(0));
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0u);
    ASSERT_TRUE(dst.Blt(TPaintContext32(), -3, -3, src, 0, 0, 10, 10));
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0xFF000303u);
}

TEST(ImagePaint32, BltWithNothingLeftReturnsFalse)
{
    const CImage32 src = Numbered(10, 10);
    // The first four cases touch an edge without overlapping it, where an off-by-one in the
    // clipping would let a column through. The last two show that a zero or negative extent counts
    // as empty.
    const struct {
        int x, y, sx, sy, w, h;
    } cases[] = {
        {8, 0, 0, 0, 4, 4},    // starts at the destination width
        {0, 0, -4, 0, 4, 4},   // source ends exactly at column 0
        {-4, 0, 0, 0, 4, 4},   // destination ends exactly at column 0
        {0, 0, 10, 0, 4, 4},   // starts at the source width
        {0, 0, 0, 0, 0, 4},
        {0, 0, 0, 0, 4, -1},
    };
    for (const auto& c : cases) {
        CImage32 dst(8, 8);
        dst.Fill(Px(0x12345678));
        EXPECT_FALSE(dst.Blt(TPaintContext32(), c.x, c.y, src, c.sx, c.sy, c.w, c.h));
        // A false result must also mean that the destination was left alone.
        EXPECT_TRUE(dst.IsFilledWith(Px(0x12345678)));
    }
}

TEST(ImagePaint32, BltPaintsWithTheContext)
{
    CImage32 src(2, 1), dst(2, 1);
    src.Fill(Px(0x80FF0000));
    dst.Fill(Px(0xFF0000FF));
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 200;
    const TPixel32 before = dst.GetPixel(1, 0);
    const TPixel32 colour = src.GetPixel(0, 0);
    // The expected value comes from the single-pixel painter, which ties the blit to the same
    // arithmetic instead of to a recorded number.
    const TPixel32 expected = PaintPixel32To32(ctx, &before, &colour);
    // Without this check, a paint that changes nothing would let the final comparison pass.
    EXPECT_NE(expected.m_v, before.m_v);
    // The source is two pixels wide but placed at column 1, so its second column is clipped away
    // and column 0 keeps its old value.
    EXPECT_TRUE(dst.BltAll(ctx, 1, 0, src));
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0xFF0000FFu);
    EXPECT_EQ(dst.GetPixel(1, 0).m_v, expected.m_v);
}

TEST(ImagePaint32, SameRectAndCopyVariants)
{
    const CImage32 src = Numbered(6, 6);
    CImage32 a(6, 6), b(6, 6), c(6, 6);
    for (CImage32* image : {&a, &b, &c})
        image->Fill(Px(0));
    // Covers columns 1 to 3 and rows 2 to 3. The checks below read its last pixel (3, 3), the
    // neighbour to the right (4, 3) and the pixel above its first one (1, 1).
    const TRect rect(1, 2, 3, 2);
    EXPECT_TRUE(a.BltSameRect(TPaintContext32(), src, rect));
    EXPECT_TRUE(b.CopyRect(src, rect));
    EXPECT_TRUE(c.CopyRectTo(1, 2, src, 1, 2, 3, 2));
    EXPECT_TRUE(SameBytes(a, b));
    EXPECT_TRUE(SameBytes(a, c));
    EXPECT_EQ(a.GetPixel(3, 3).m_v, src.GetPixel(3, 3).m_v);
    EXPECT_EQ(a.GetPixel(4, 3).m_v, 0u);
    EXPECT_EQ(a.GetPixel(1, 1).m_v, 0u);
}

TEST(ImagePaint32, CopyResizesToTheSource)
{
    const CImage32 src = Numbered(5, 3);
    CImage32 dst(2, 9);
    EXPECT_TRUE(dst.Copy(src));
    EXPECT_TRUE(SameBytes(dst, src));
    CImage32 other;
    other.CopyFrom(src);
    EXPECT_TRUE(SameBytes(other, src));
    CImage32 placed(7, 7);
    placed.Fill(Px(0));
    // Unlike Copy, CopyAt keeps the destination's size and clips. Of the 5 x 3 source, three
    // columns and two rows fit, so (6, 6) holds source (2, 1).
    EXPECT_TRUE(placed.CopyAt(4, 5, src));
    EXPECT_EQ(placed.GetPixel(4, 5).m_v, src.GetPixel(0, 0).m_v);
    EXPECT_EQ(placed.GetPixel(6, 6).m_v, src.GetPixel(2, 1).m_v);
    EXPECT_EQ(placed.GetPixel(3, 5).m_v, 0u);
}

TEST(ImagePaint32, CopyReportsAFailedAllocation)
{
    const CImage32 src = Numbered(5, 3);
    CImage32 dst(2, 2);
    // The source is built before this call because it needs a working allocator. The setting
    // outlives the image, so it is put back before the first check, and the result is kept in a
    // variable until then.
    SetImageAllocator(FailingAllocator);
    const bool copied = dst.Copy(src);
    SetImageAllocator(nullptr);
    EXPECT_FALSE(copied);
    // After the failure the image is not left empty: it is one pixel wide and still receives the
    // source's first pixel, so it can be read.
    EXPECT_EQ(dst.m_width, 1);
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, src.GetPixel(0, 0).m_v);
}

// ---- blits within one image ----

template <class TImage>
class SelfBlit : public testing::Test {};

typedef testing::Types<CImage1, CImage8, CImage16, CImage32, CImage64> AllFormats;
TYPED_TEST_SUITE(SelfBlit, AllFormats);

// Overlapping rectangles of one image give the result of copying from an
// unchanged source, in every direction.
TYPED_TEST(SelfBlit, OverlapCopiesFromTheUnchangedSource)
{
    // The 11 x 7 rectangle moves down-right, up-left, right, left, down, up and onto itself. In
    // the first case, plain ascending order would overwrite source pixel (3, 3) with (2, 2) before
    // it was read. All the rectangles fit in 19 x 13, so this tests overlap and not clipping.
    const struct {
        int sx, sy, dx, dy;
    } shifts[] = {{2, 2, 3, 3}, {3, 3, 2, 2}, {1, 4, 4, 4}, {5, 4, 2, 4}, {4, 1, 4, 5}, {2, 6, 2, 1}, {0, 0, 0, 0}};
    for (const auto& s : shifts) {
        TypeParam image(19, 13);
        FillBytes(image, 7);
        TypeParam expected(image);
        // ReferenceCopy reads from this third image because expected changes while it is being
        // written.
        const TypeParam original(image);
        ReferenceCopy(expected, original, s.dx, s.dy, s.sx, s.sy, 11, 7);
        EXPECT_TRUE(image.CopyRectTo(s.dx, s.dy, image, s.sx, s.sy, 11, 7));
        EXPECT_TRUE(SameBytes(image, expected)) << s.sx << "," << s.sy << " -> " << s.dx << "," << s.dy;
    }
}

TYPED_TEST(SelfBlit, CopiesBetweenImagesMatchThePixelCopy)
{
    TypeParam src(21, 9);
    FillBytes(src, 3);
    TypeParam dst(13, 11), expected(13, 11);
    FillBytes(dst, 5);
    // Both images must start from identical bytes, spare bits included, because SameBytes also
    // looks at everything the blit should leave alone.
    std::memcpy(expected.m_pixels, dst.m_pixels, static_cast<size_t>(dst.m_stride) * dst.m_height);
    // Clipping the two columns left of the image leaves destination columns 0 to 11, taken from
    // source columns 7 to 18. For 1-bit images the two sides then start at different bits of a
    // byte.
    ReferenceCopy(expected, src, -2, 3, 5, 1, 14, 6);
    EXPECT_TRUE(dst.CopyRectTo(-2, 3, src, 5, 1, 14, 6));
    EXPECT_TRUE(SameBytes(dst, expected));

    TypeParam copy;
    EXPECT_TRUE(copy.Copy(src));
    // Compares pixels instead of bytes, as a 21-pixel row of 1-bit pixels ends inside a byte and
    // the bits after it are not part of the picture.
    EXPECT_TRUE(SamePixels(copy, src));
}

// ---- rectangles ----

TEST(ImagePaint32, FillRectClipsAndReportsEmpty)
{
    CImage32 image(4, 4);
    image.Fill(Px(0));
    // Two of the four columns and rows lie before the origin, which leaves the 2 x 2 block ending
    // at (1, 1).
    EXPECT_TRUE(image.FillRect(-2, -2, 4, 4, Px(0xFF00FF00)));
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(2, 1).m_v, 0u);
    EXPECT_EQ(image.GetPixel(1, 2).m_v, 0u);
    EXPECT_FALSE(image.FillRect(4, 0, 2, 2, Px(0xFFFFFFFF)));
    EXPECT_FALSE(image.FillTRect(TRect(0, -3, 4, 3), Px(0xFFFFFFFF)));
    EXPECT_FALSE(image.BlendRect(0, 0, 0, 4, Px(0xFFFFFFFF), 255));
    EXPECT_TRUE(image.FillTRect(TRect(3, 3, 9, 9), Px(0x11111111)));
    EXPECT_EQ(image.GetPixel(3, 3).m_v, 0x11111111u);
}

// Rows wide and narrow, clipped on each side, colours with any alpha: the
// clipped rectangle takes the colour exactly, every other pixel keeps its own.
TEST(ImagePaint32, FillRectStoresTheColourInTheClippedRectOnly)
{
    struct TCase {
        TRect rect;
        uint32_t colour;
    };
    // On the 70 x 25 image, the second rectangle clips to two full rows and the third to columns
    // 60 to 69 and rows 20 to 24. The colours with alpha 0 would leave no trace if the fill
    // blended instead of storing.
    const TCase cases[] = {
        {TRect(3, 2, 40, 5), 0x80123456u},  {TRect(-5, -1, 90, 3), 0u},     {TRect(60, 20, 30, 40), 0x00FFFFFFu},
        {TRect(0, 0, 70, 25), 0xFF000001u}, {TRect(69, 24, 1, 1), 0x7F7F7F7Fu}, {TRect(10, 5, 15, 1), 0xFFFFFFFFu},
    };
    for (const TCase& c : cases) {
        CImage32 image = Numbered(70, 25);
        const CImage32 before = Numbered(70, 25);
        EXPECT_TRUE(image.FillTRect(c.rect, Px(c.colour)));
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 70; ++x) {
                // The unclipped rectangle is enough here, since the loops visit just the pixels
                // inside the image.
                const bool inside = c.rect.Contains(x, y);
                ASSERT_EQ(image.GetPixel(x, y).m_v, inside ? c.colour : before.GetPixel(x, y).m_v)
                    << c.rect.x << "," << c.rect.y << " at " << x << "," << y;
            }
        }
    }
}

TEST(ImagePaint32, BlendRectIsANormalBlend)
{
    CImage32 image(3, 3);
    image.Fill(Px(0x80102030));
    uint32_t expected = 0x80102030;
    BlendNormal32(expected, 0xC0F0E0D0, 77);
    EXPECT_TRUE(image.BlendRect(1, 1, 5, 5, Px(0xC0F0E0D0), 77));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80102030u);
    EXPECT_EQ(image.GetPixel(2, 2).m_v, expected);
    // Pixel (0, 0) still has the starting colour because the previous blend began at (1, 1), so
    // the same expected value applies.
    EXPECT_TRUE(image.BlendTRect(TRect(0, 0, 1, 1), Px(0xC0F0E0D0), 77));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, expected);
    EXPECT_TRUE(image.BlendAll(Px(0xFFFFFFFF), 255));
    EXPECT_TRUE(image.IsFilledWith(Px(0xFFFFFFFF)));
    TPaintContext32 ctx;
    // The default context stores m_color as it is. A blend with this alpha of 1 over opaque white
    // would not give 0x01020304.
    ctx.m_color = Px(0x01020304);
    EXPECT_TRUE(image.PaintAll(ctx));
    EXPECT_TRUE(image.IsFilledWith(Px(0x01020304)));
}

TEST(ImagePaint8, RectanglesAndLines)
{
    CImage8 image(6, 2);
    image.Fill(TPixel8{10});
    EXPECT_TRUE(image.FillRect(4, -1, 5, 2, TPixel8{200}));
    EXPECT_EQ(image.GetPixel(4, 0).m_v, 200);
    EXPECT_EQ(image.GetPixel(4, 1).m_v, 10);
    EXPECT_FALSE(image.FillRect(6, 0, 1, 1, TPixel8{1}));

    image.Fill(TPixel8{10});
    EXPECT_TRUE(image.BlendRect(0, 0, 1, 1, TPixel8{250}, 51));
    // Opacity 51 of 255 leaves a weight of 204 for the old value: (12750 + 2040) / 255 = 58.
    EXPECT_EQ(image.GetPixel(0, 0).m_v, (250 * 51 + 10 * 204) / 255);
    EXPECT_TRUE(image.BlendAll(TPixel8{90}, 255));
    EXPECT_TRUE(image.IsFilledWith(TPixel8{90}));

    // Columns in either order, both ends included, clipped to the row.
    EXPECT_TRUE(image.BlendHLine(3, -4, 1, TPixel8{255}, 255));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(image.GetPixel(x, 1).m_v, x <= 3 ? 255 : 90) << x;
    // The three refusals are a row below the image, a span wholly to the right and a span wholly
    // to the left.
    EXPECT_FALSE(image.BlendHLine(0, 5, 2, TPixel8{1}, 255));
    EXPECT_FALSE(image.BlendHLine(6, 9, 0, TPixel8{1}, 255));
    EXPECT_FALSE(image.BlendHLine(-3, -1, 0, TPixel8{1}, 255));

    EXPECT_FALSE(image.BlendHLineAA(0.0, 5.0, -1, TPixel8{255}, 255));
    EXPECT_TRUE(image.BlendHLineAA(1.0, 3.0, 0, TPixel8{255}, 255));
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 255);
    EXPECT_EQ(image.GetPixel(5, 0).m_v, 90);
}

TEST(ImagePaint16, FillRectStoresTheValueExactly)
{
    CImage16 image(3, 3);
    image.Fill(TPixel16{0x1234});
    EXPECT_TRUE(image.FillRect(1, 1, 9, 9, TPixel16{0xBEEF}));
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 0xBEEF);
    EXPECT_EQ(image.GetPixel(0, 2).m_v, 0x1234);
    // Opacity 0 changes no pixel but still returns true: the result tells whether the rectangle
    // met the image, not whether anything changed.
    EXPECT_TRUE(image.BlendAll(TPixel16{0xFFFF}, 0));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x1234);
}

TEST(ImagePaint64, BlendRectKeepsTheDestinationAlpha)
{
    CImage64 image(2, 1);
    image.Fill(TPixel64{100, 200, 300, 0x4000});
    EXPECT_TRUE(image.BlendRect(1, 0, 1, 1, TPixel64{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 0x8000));
    EXPECT_EQ(image.GetPixel(0, 0).m_a, 0x4000);
    EXPECT_EQ(image.GetPixel(1, 0).m_a, 0x4000);
    EXPECT_GT(image.GetPixel(1, 0).m_b, 100);
    EXPECT_TRUE(image.FillRect(0, 0, 1, 1, TPixel64{1, 2, 3, 4}));
    const TPixel64 p = image.GetPixel(0, 0);
    // Puts each channel in its own hex digit, so one comparison checks all four. The 4 in the top
    // digit shows that FillRect stores the alpha, which BlendRect above leaves at 0x4000.
    EXPECT_EQ(p.m_b + (p.m_g << 4) + (p.m_r << 8) + (p.m_a << 12), 0x4321);
}

TEST(ImagePaint1, PaintRectSetsBitRuns)
{
    CImage1 image(20, 2);
    image.Fill(false);
    TPaintContext1 ctx;
    EXPECT_TRUE(image.PaintRect(ctx, 5, 1, 7, 4));
    EXPECT_EQ(image.m_pixels[0], 0);
    // The lowest bit of a byte is the leftmost pixel. Columns 5 to 11 therefore become bits 5 to 7
    // of the first byte (0xE0) and bits 0 to 3 of the second (0x0F).
    EXPECT_EQ(image.m_pixels[image.m_stride], 0xE0);
    EXPECT_EQ(image.m_pixels[image.m_stride + 1], 0x0F);
    EXPECT_FALSE(image.PaintRect(ctx, 0, 2, 4, 4));
}

// ---- stretching ----

// A run of one opacity written by BlendHLine equals BlendPixel on each of
// its pixels, for every opacity and every class of destination alpha (the
// polygon fills write runs of equal coverage this way).
template <class TImage>
void ExpectRunsMatchPixels(uint32_t colourAlpha)
{
    uint32_t seed = 99 + colourAlpha;
    for (uint32_t o = 0; o <= 255; ++o) {
        TImage runs(64, 1);
        FillBytes(runs, seed += 7);
        // Random bytes seldom hit the extremes, so the last byte of every third pixel is forced to
        // 0 or 255 in turn: x = 0 gives 0, x = 3 gives 255. That byte is the alpha of a 32-bit
        // pixel and the whole value of an 8-bit one.
        for (int32_t x = 0; x < 64; x += 3)
            runs.m_pixels[x * static_cast<int32_t>(sizeof(typename TImage::TPixel)) + sizeof(typename TImage::TPixel) - 1] =
                static_cast<uint8_t>((x % 2) * 255);
        // Copied before anything is painted, so both ways of drawing start from the same
        // background.
        TImage pixels = runs;
        typename TImage::TPixel colour;
        std::memset(static_cast<void*>(&colour), 0x5A, sizeof(colour));
        // Replaces the last byte of the colour: an alpha of 128 makes a 32-bit colour 0x805A5A5A,
        // while an 8-bit colour becomes 128 itself.
        std::memset(reinterpret_cast<uint8_t*>(&colour) + sizeof(colour) - 1, static_cast<int>(colourAlpha), 1);
        // Both end columns are included. Columns 0, 1 and 61 to 63 stay outside the run, so a
        // write past either end shows in the comparison.
        runs.BlendHLine(2, 60, 0, colour, o);
        for (int32_t x = 2; x <= 60; ++x)
            pixels.BlendPixel(x, 0, colour, o);
        ASSERT_TRUE(SameBytes(runs, pixels)) << "opacity " << o;
    }
}

TEST(ImagePaint, BlendHLineEqualsBlendPixelOnEachPixel)
{
    for (uint32_t alpha : {0u, 1u, 128u, 254u, 255u}) {
        // The helper's own message gives just the opacity, so the trace adds the colour alpha to a
        // failure.
        SCOPED_TRACE(alpha);
        ExpectRunsMatchPixels<CImage8>(alpha);
        ExpectRunsMatchPixels<CImage32>(alpha);
    }
}

TEST(ImagePaint32, StretchRepeatsEachSourcePixel)
{
    const CImage32 src = Numbered(2, 2);
    CImage32 dst(4, 4);
    dst.Fill(Px(0));
    EXPECT_TRUE(dst.StretchBltAll(TPaintContext32(), 0, 0, 4, 4, src));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.GetPixel(x, y).m_v, src.GetPixel(x / 2, y / 2).m_v) << x << "," << y;

    // This image is not filled first, so matching dst also requires StretchCopy to write each of
    // its pixels.
    CImage32 copy(4, 4);
    EXPECT_TRUE(copy.StretchCopy(src));
    EXPECT_TRUE(SameBytes(copy, dst));
}

TEST(ImagePaint32, StretchOnlyPaintsCopyAndNormalOps)
{
    const CImage32 src = Numbered(2, 2);
    CImage32 dst(4, 4);
    dst.Fill(Px(0x11111111));
    TPaintContext32 ctx;
    ctx.m_op = PAINT_PROTECT_SUB;
    // The call returns true although this operation paints nothing, so callers cannot take the
    // result as proof of a change.
    EXPECT_TRUE(dst.StretchBlt(ctx, 0, 0, 4, 4, src, 0, 0, 2, 2));
    EXPECT_TRUE(dst.IsFilledWith(Px(0x11111111)));
    ctx.m_op = PAINT_NORMAL;
    EXPECT_TRUE(dst.StretchBlt(ctx, 0, 0, 4, 4, src, 0, 0, 2, 2));
    EXPECT_EQ(dst.GetPixel(3, 3).m_v, src.GetPixel(1, 1).m_v);
}

TEST(ImagePaint32, StretchClipsBothImages)
{
    const CImage32 src = Numbered(8, 8);
    // Halving: each destination pixel takes every second source pixel.
    CImage32 half(4, 4);
    // Two source pixels per destination pixel put (3, 1) at source (6, 2).
    EXPECT_TRUE(half.StretchCopyRect(0, 0, 4, 4, src));
    EXPECT_EQ(half.GetPixel(3, 1).m_v, src.GetPixel(6, 2).m_v);

    // A negative origin starts the source further in.
    CImage32 dst(4, 4);
    dst.Fill(Px(0));
    // The 8 x 8 source is doubled, and the image starts 2 columns and 4 rows into the stretched
    // picture. Pixel (0, 0) therefore reads source (2 / 2, 4 / 2) = (1, 2), and (3, 3) reads (5 /
    // 2, 7 / 2) = (2, 3).
    EXPECT_TRUE(dst.StretchBlt(TPaintContext32(), -2, -4, 16, 16, src, 0, 0, 8, 8));
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, src.GetPixel(1, 2).m_v);
    EXPECT_EQ(dst.GetPixel(3, 3).m_v, src.GetPixel(2, 3).m_v);

    // A destination larger than the source reaches never reads past it.
    CImage32 wide(40, 3);
    wide.Fill(Px(0));
    // The 20 source columns asked for start at 5, but just columns 5 to 7 exist. At two
    // destination columns for each, column 39 would need source column 24, so it keeps its 0.
    EXPECT_TRUE(wide.StretchBlt(TPaintContext32(), 0, 0, 40, 3, src, 5, 5, 20, 20));
    EXPECT_EQ(wide.GetPixel(0, 0).m_v, src.GetPixel(5, 5).m_v);
    EXPECT_EQ(wide.GetPixel(39, 2).m_v, 0u);

    // Nothing is left to paint in these three: a zero width, a start at the destination's right
    // edge and an end exactly at column 0.
    EXPECT_FALSE(dst.StretchBlt(TPaintContext32(), 0, 0, 0, 4, src, 0, 0, 8, 8));
    EXPECT_FALSE(dst.StretchBlt(TPaintContext32(), 4, 0, 4, 4, src, 0, 0, 8, 8));
    EXPECT_FALSE(dst.StretchBlt(TPaintContext32(), -4, 0, 4, 4, src, 0, 0, 8, 8));
}

} // namespace
} // namespace vask
