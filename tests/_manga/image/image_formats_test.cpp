// The 1, 8, 16 and 64-bit images: layouts, per-pixel members and the
// members only some formats have.
#include "_manga/image/image.h"

#include "_manga/pixel/blend.h"

#include <gtest/gtest.h>

#include <climits>

namespace vask {
namespace {

// Refuses every request by returning null, which drives image allocation down its failure path. It
// is installed through SetImageAllocator and must be taken out again before another test needs
// pixel memory.
void* FailingAllocator(size_t)
{
    return nullptr;
}

// Narrows without masking, so Bit(3) really carries both low bits. LeftmostPixelIsTheLowestBit
// depends on that to show that SetPixel looks at bit 0 alone.
TPixel1 Bit(int v)
{
    return TPixel1{static_cast<uint8_t>(v)};
}

TPixel8 V8(int v)
{
    return TPixel8{static_cast<uint8_t>(v)};
}

TPixel16 V16(int v)
{
    return TPixel16{static_cast<uint16_t>(v)};
}

// The arguments run blue, green, red, alpha, so the pixel literals below read in that order and
// not as RGBA.
TPixel64 P64(uint16_t b, uint16_t g, uint16_t r, uint16_t a)
{
    return TPixel64{b, g, r, a};
}

// Exact comparison with no tolerance: the 64-bit tests pin down rounding to the last unit.
bool Same(const TPixel64& a, const TPixel64& b)
{
    return a.m_b == b.m_b && a.m_g == b.m_g && a.m_r == b.m_r && a.m_a == b.m_a;
}

// ---- common rules for every format ----

template <class TImage>
class ImageFormats : public testing::Test {};

// Each TYPED_TEST below is instantiated once per listed class, so its body may use only members
// that all four formats offer.
typedef testing::Types<CImage1, CImage8, CImage16, CImage64> FormatTypes;
TYPED_TEST_SUITE(ImageFormats, FormatTypes);

TYPED_TEST(ImageFormats, SizesAreClampedAndFailuresFallBackToOnePixel)
{
    // Both a zero and a negative size are raised to 1, giving a 1x1 image. Its pixels still lie
    // outside m_inlinePixel, because the inline pixel is used only after a failed allocation.
    TypeParam image(0, -3);
    EXPECT_EQ(image.m_width, 1);
    EXPECT_EQ(image.m_height, 1);
    EXPECT_NE(image.m_pixels, image.m_inlinePixel);
    EXPECT_TRUE(image.HasDirectPixels());

    // The allocator is shared by all images, so it is swapped only around the one Resize and the
    // one constructor that have to fail. The results are kept in locals and checked after it has
    // been reset.
    SetImageAllocator(FailingAllocator);
    const bool resized = image.Resize(40, 30);
    const TypeParam fresh(40, 30);
    SetImageAllocator(nullptr);
    EXPECT_FALSE(resized);
    // A failed Resize does not keep the requested size: the image ends as 1x1 on its inline pixel.
    // The constructor falls back to the same storage.
    EXPECT_EQ(image.m_width, 1);
    EXPECT_EQ(image.m_height, 1);
    EXPECT_EQ(image.m_pixels, image.m_inlinePixel);
    EXPECT_EQ(fresh.m_pixels, fresh.m_inlinePixel);
    // The failure flag outlives the allocator change, so it can still be read here.
    EXPECT_TRUE(ImageAllocFailed());
    // The fallback image must stay writable. (0, 0) hits the inline pixel and (1, 0) lies outside
    // and has to be dropped; there is nothing to expect beyond surviving both calls.
    image.SetPixel(0, 0, typename TypeParam::TPixel());
    image.SetPixel(1, 0, typename TypeParam::TPixel());
}

TYPED_TEST(ImageFormats, OutsideWritesAreIgnoredAndReadsGiveZero)
{
    TypeParam image(9, 3);
    // The default pixel differs from Zero(), as CornersDiffer also relies on. A zero that leaked
    // into the image would therefore break the IsUniform check at the end.
    image.Fill(typename TypeParam::TPixel());
    const auto zero = TPaintTraits<typename TypeParam::TPixel>::Zero();
    // One step beyond each of the four edges of the 9x3 image, plus INT_MIN, where careless
    // coordinate arithmetic would overflow.
    const int outside[][2] = {{-1, 0}, {9, 0}, {0, -1}, {0, 3}, {INT_MIN, 1}};
    for (const auto& p : outside) {
        image.SetPixel(p[0], p[1], zero);
        image.BlendPixel(p[0], p[1], zero, 255);
        image.MaxPixel(p[0], p[1], zero);
        image.MinPixel(p[0], p[1], zero);
        const auto v = image.GetPixel(p[0], p[1]);
        // Comparing raw bytes lets one loop cover each pixel type without naming its channels.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&v);
        for (size_t i = 0; i < sizeof(v); ++i)
            EXPECT_EQ(bytes[i], 0) << p[0] << "," << p[1];
    }
    EXPECT_EQ(image.RowPtr(-1, -1), nullptr);
    EXPECT_EQ(image.RowPtr(-1, 3), nullptr);
    typename TypeParam::TPixel filled;
    EXPECT_TRUE(image.IsUniform(filled));
}

TYPED_TEST(ImageFormats, CopyConstructorKeepsEveryByte)
{
    TypeParam source(11, 3);
    // Writes the whole buffer by stride, not by width, so the 1-bit format's spare bits are
    // included. The factor 37 is odd, so the byte pattern repeats only after 256 bytes and a
    // shifted copy would show.
    for (int32_t i = 0; i < source.m_stride * source.m_height; ++i)
        source.m_pixels[i] = static_cast<uint8_t>(i * 37 + 1);
    const TypeParam copy(source);
    ASSERT_EQ(copy.m_width, 11);
    // ASSERT, not EXPECT: with a smaller stride in the copy, the memcmp below would read past its
    // buffer.
    ASSERT_EQ(copy.m_stride, source.m_stride);
    EXPECT_EQ(0, memcmp(copy.m_pixels, source.m_pixels, static_cast<size_t>(source.m_stride) * 3));
}

TYPED_TEST(ImageFormats, CornersDiffer)
{
    TypeParam image(5, 4);
    image.Fill(typename TypeParam::TPixel());
    EXPECT_FALSE(image.CornersDiffer());
    const auto zero = TPaintTraits<typename TypeParam::TPixel>::Zero();
    image.SetPixel(4, 0, zero);
    EXPECT_TRUE(image.CornersDiffer());
    // Now the two corners on one diagonal are zero and the other two keep the fill, and the result
    // is false. So the test is not simply whether some corner differs from the first; a third zero
    // corner makes it true again.
    image.SetPixel(0, 3, zero);
    EXPECT_FALSE(image.CornersDiffer());
    image.SetPixel(4, 3, zero);
    EXPECT_TRUE(image.CornersDiffer());
    // An image one pixel wide reports false, whatever its height of 4 might suggest.
    EXPECT_FALSE(TypeParam(1, 4).CornersDiffer());
}

// ---- 1 bit ----

TEST(Image1, LeftmostPixelIsTheLowestBit)
{
    CImage1 image(10, 2);
    // Ten pixels need two bytes, the second one using only its two lowest bits. Pixel (9, 1) is
    // thus byte 1 * 2 + 9 / 8 = 3, bit 9 % 8 = 1, which is the 0x02 expected below.
    EXPECT_EQ(image.m_stride, 2);
    image.Fill(false);
    image.SetPixel(9, 1, Bit(1));
    EXPECT_EQ(image.m_pixels[3], 0x02);
    image.SetPixel(0, 0, Bit(1));
    image.SetPixel(7, 0, Bit(3)); // only bit 0 of the value counts
    EXPECT_EQ(image.m_pixels[0], 0x81);
    int32_t bit = -1;
    EXPECT_EQ(image.PixelPtrAndBit(9, 1, bit), image.m_pixels + 3);
    EXPECT_EQ(bit, 1);
    EXPECT_EQ(image.GetPixel(9, 1).m_v, 1);
    EXPECT_EQ(image.GetPixel(8, 1).m_v, 0);
    image.SetPixel(0, 0, Bit(0));
    EXPECT_EQ(image.m_pixels[0], 0x80);
}

TEST(Image1, SpareBitsCountInWholeBufferTests)
{
    CImage1 image(10, 2);
    // Fill writes whole bytes, so it also sets the six spare bits at the end of each row. SetPixel
    // can't reach those, which leaves 0xFC in byte 1 after all ten pixels are cleared.
    image.Fill(Bit(1));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            image.SetPixel(x, y, Bit(0));
    // IsClear looks at bytes, not pixels: every visible pixel is 0 here, yet the spare bits make
    // it false. Only a Fill with 0 gets the buffer clear again.
    EXPECT_FALSE(image.IsClear());
    EXPECT_EQ(image.m_pixels[1], 0xFC);
    image.Fill(Bit(0));
    EXPECT_TRUE(image.IsClear());
    EXPECT_TRUE(image.IsUniform());
}

TEST(Image1, BlendPixelNeedsHalfOpacity)
{
    CImage1 image(1, 1);
    image.Fill(false);
    // A single bit can't hold a mix, so opacity acts as a switch: 127 leaves the pixel alone and
    // 128 writes the colour.
    image.BlendPixel(0, 0, Bit(1), 127);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0);
    image.BlendPixel(0, 0, Bit(1), 128);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 1);
    // BlendPixelOpaque writes even at opacity 0; the pixel was 1 and becomes 0.
    image.BlendPixelOpaque(0, 0, Bit(0), 0);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0);
}

TEST(Image1, MaxAndMinOnlySetOrClear)
{
    CImage1 image(2, 1);
    image.Fill(false);
    image.SetPixel(1, 0, Bit(1));
    // A maximum with 0 and a minimum with 1 change nothing, so only pixel 1 is set (0x02). The
    // opposite pair further down sets pixel 0 and clears pixel 1, giving 0x01.
    image.MaxPixel(0, 0, Bit(0));
    image.MinPixel(1, 0, Bit(1));
    EXPECT_EQ(image.m_pixels[0], 0x02);
    image.MaxPixel(0, 0, Bit(1));
    image.MinPixel(1, 0, Bit(0));
    EXPECT_EQ(image.m_pixels[0], 0x01);
}

TEST(Image1, Coverage2x2)
{
    CImage1 image(8, 3);
    image.Fill(false);
    EXPECT_EQ(image.GetCoverage2x2(0, 0), 0);
    image.SetPixel(2, 0, Bit(1));
    // Each set pixel of the 2x2 block adds 64. Three give 192, but four give 255 instead of 256,
    // so that the result fits a byte.
    EXPECT_EQ(image.GetCoverage2x2(2, 0), 64);
    image.SetPixel(3, 0, Bit(1));
    image.SetPixel(2, 1, Bit(1));
    EXPECT_EQ(image.GetCoverage2x2(2, 0), 192);
    image.SetPixel(3, 1, Bit(1));
    EXPECT_EQ(image.GetCoverage2x2(2, 0), 255);
    EXPECT_EQ(image.GetCoverage2x2Unchecked(2, 0), 255);
    // The bottom row is missing for the last row: only the top pair counts.
    image.SetPixel(4, 2, Bit(1));
    EXPECT_EQ(image.GetCoverage2x2(4, 2), 64);
    // Row -1 is missing, row 0 is the bottom row.
    EXPECT_EQ(image.GetCoverage2x2(2, -1), 128);
    // Columns are stricter than rows: a block starting at x = 8 or x = -1 gives 0, although row -1
    // above still counted its lower pair.
    EXPECT_EQ(image.GetCoverage2x2(8, 0), 0);
    EXPECT_EQ(image.GetCoverage2x2(-1, 0), 0);
    image.Fill(true);
    EXPECT_EQ(image.GetCoverage2x2(0, 0), 255);
}

TEST(Image1, BytesWrapAndFillRect)
{
    CImage1 image(20, 3);
    image.Fill(false);
    // SetByte and GetByte take a pixel x and address the byte that holds it. Pixels 9 and 15 both
    // lie in byte 1, and x = 20 is outside and reads 0.
    image.SetByte(9, 1, 0xA5);
    EXPECT_EQ(image.m_pixels[image.m_stride + 1], 0xA5);
    EXPECT_EQ(image.GetByte(15, 1), 0xA5);
    EXPECT_EQ(image.GetByte(20, 1), 0);
    EXPECT_EQ(image.GetPixelWrap(-12, 4).m_v, 1);   // (8, 1): bit 0 of 0xA5
    EXPECT_EQ(image.GetPixelWrap(-11, -2).m_v, 0);  // (9, 1): bit 1

    image.Fill(false);
    // The rectangle covers x from -2 to 5 and y from 1 to 5. Clipped to the image, that leaves
    // pixels 0 to 5 of rows 1 and 2, six low bits or 0x3F.
    EXPECT_TRUE(image.FillRect(-2, 1, 8, 5, Bit(1)));
    EXPECT_EQ(image.m_pixels[0], 0x00);
    EXPECT_EQ(image.m_pixels[image.m_stride], 0x3F);
    EXPECT_EQ(image.m_pixels[2 * image.m_stride], 0x3F);
    EXPECT_EQ(image.m_pixels[2 * image.m_stride + 1], 0x00);
    // False means that nothing was left to fill, either because the rectangle lies outside or
    // because its width is 0.
    EXPECT_FALSE(image.FillRect(20, 0, 4, 4, Bit(1)));
    EXPECT_FALSE(image.FillRect(0, 0, 0, 4, Bit(1)));
}

TEST(Image1, EqualsComparesSizeAndBytes)
{
    CImage1 a(9, 2), b(9, 2), c(2, 9);
    a.Fill(true);
    b.Fill(true);
    c.Fill(true);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    // Pixel (8, 1) is in the last byte of the buffer, so a comparison that stopped early would
    // miss it.
    b.SetPixel(8, 1, Bit(0));
    EXPECT_FALSE(a.Equals(b));
}

// ---- 8 bits ----

TEST(Image8, BlendsAndLimits)
{
    CImage8 image(4, 1);
    image.Fill(V8(50));
    image.BlendPixelOpaque(0, 0, V8(200), 255);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 200);
    // 27750 / 255 is 108.8 and truncates to 108.
    image.BlendPixelOpaque(1, 0, V8(200), 100); // (200*100 + 50*155) / 255
    EXPECT_EQ(image.GetPixel(1, 0).m_v, (200 * 100 + 50 * 155) / 255);
    image.BlendPixel(2, 0, V8(250), 51);        // Div255(250*51 + 204*50)
    EXPECT_EQ(image.GetPixel(2, 0).m_v, (250 * 51 + 204 * 50) / 255);
    image.BlendPixelInside(3, 0, V8(250), 51);
    EXPECT_EQ(image.GetPixel(3, 0).m_v, image.GetPixel(2, 0).m_v);

    // MaxPixel(v, o) raises to Div255(v * o) = 100 only where the pixel is at most 100.
    const int before[] = {0, 100, 101, 255};
    for (int d : before) {
        CImage8 one(1, 1);
        one.SetPixel(0, 0, V8(d));
        one.MaxPixel(0, 0, V8(200), 128);
        EXPECT_EQ(one.GetPixel(0, 0).m_v, d <= 100 ? 100 : d);
    }
    image.Fill(V8(80));
    image.MaxPixel(0, 0, V8(90));
    image.MaxPixel(1, 0, V8(70));
    image.MinPixel(2, 0, V8(90));
    image.MinPixel(3, 0, V8(70));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 90);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 80);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 80);
    EXPECT_EQ(image.GetPixel(3, 0).m_v, 70);
}

TEST(Image8, GetPixelWrap)
{
    // A size of 16 allows wrapping with a bit mask, while 10 needs a true remainder. C++ gives -11
    // % 10 = -1, so a negative remainder has to be moved up by 10 to reach 9.
    CImage8 pow2(16, 16), plain(10, 10);
    pow2.Fill(V8(0));
    plain.Fill(V8(0));
    pow2.SetPixel(15, 15, V8(7));
    plain.SetPixel(9, 9, V8(9));
    EXPECT_EQ(pow2.GetPixelWrap(-1, -1).m_v, 7);
    EXPECT_EQ(plain.GetPixelWrap(-1, -1).m_v, 9);
    EXPECT_EQ(plain.GetPixelWrap(19, -11).m_v, 9);
}

TEST(Image8, AveragesAndMinMax)
{
    CImage8 image(3, 2);
    const uint8_t values[] = {1, 2, 200, 4, 6, 100};
    // One memcpy can fill both rows only because the 8-bit stride equals the width here. The rows
    // are 1, 2, 200 and 4, 6, 100.
    memcpy(image.m_pixels, values, sizeof(values));
    EXPECT_EQ(image.GetAverage2x2(0, 0).m_v, 3);   // 13 / 4 truncated
    EXPECT_EQ(image.GetAverage2x2Checked(1, 0).m_v, 77);
    // No third column exists to the right of x = 2, so the checked version returns 0 instead of
    // averaging what is there.
    EXPECT_EQ(image.GetAverage2x2Checked(2, 0).m_v, 0);
    // At the edge the clamped version returns the nearest pixel itself. Averaging with repeated
    // edge pixels would give (200 + 200 + 100 + 100) / 4 = 150, not 200.
    EXPECT_EQ(image.GetAverage2x2Clamped(2, 0).m_v, 200);
    EXPECT_EQ(image.GetAverage2x2Clamped(5, 5).m_v, 100);
    TPixel8 a, b, c, d;
    image.Get2x2(2, 1, a, b, c, d);
    EXPECT_EQ(a.m_v, 100);
    // Only the first of the four pixels lies inside; the other three are reported as 0.
    EXPECT_EQ(b.m_v + c.m_v + d.m_v, 0);
    uint8_t lo = 0, hi = 0;
    image.GetMinMax(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 200);
    CImage8 one(1, 1);
    one.SetPixel(0, 0, V8(42));
    one.GetMinMax(lo, hi);
    EXPECT_EQ(lo, 42);
    EXPECT_EQ(hi, 42);
}

TEST(Image8, PixelOperations)
{
    const struct {
        int kind;
        uint8_t v;
        uint8_t expected;
    } cases[] = {{0, 0x0F, 0x05}, {1, 0x0F, 0x8F}, {2, 0xFF, 0x7A}, {3, 0, 0x7A}, {4, 0, 1}, {5, 0xFF, 0x85}};
    for (const auto& c : cases) {
        CImage8 image(3, 3);
        image.Fill(V8(0x85));
        // Clipping leaves columns 1 and 2 of row 0. Pixels (0, 0) and (1, 1) border that area and
        // must keep 0x85.
        EXPECT_TRUE(image.PixelOperationRect(1, -1, 5, 2, c.kind, c.v));
        EXPECT_EQ(image.GetPixel(1, 0).m_v, c.expected) << "kind " << c.kind;
        EXPECT_EQ(image.GetPixel(2, 0).m_v, c.expected) << "kind " << c.kind;
        EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x85);
        EXPECT_EQ(image.GetPixel(1, 1).m_v, 0x85);
        image.PixelOperation(c.kind, c.v);
        // (0, 2) was outside the rectangle, so the whole-image call is its first change and the
        // same expected value applies. Pixels in the rectangle have been through the operation
        // twice by now.
        EXPECT_EQ(image.GetPixel(0, 2).m_v, c.expected) << "kind " << c.kind;
    }
    CImage8 image(2, 2);
    EXPECT_FALSE(image.PixelOperationRect(2, 0, 1, 1, 0, 0));
}

TEST(Image8, FlipsAndScale)
{
    CImage8 image(3, 3);
    for (int i = 0; i < 9; ++i)
        image.m_pixels[i] = static_cast<uint8_t>(i * 20);
    // The rows start as 0 20 40, 60 80 100, 120 140 160. After both flips they read 160 140 120,
    // 100 80 60, 40 20 0, with the centre still 80.
    image.FlipHorizontal();
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 40);
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 120);
    image.FlipVertical();
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 160);
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 80);
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 0);
    // 160 * 1.6 is 256 and must saturate at 255 instead of wrapping to 0. The factor -1 below
    // saturates at the other end and clears the image.
    image.Scale(1.6);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 255);
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 128);
    EXPECT_EQ(image.GetPixel(0, 2).m_v, 64);  // 40 * 1.6
    image.Scale(-1);
    EXPECT_TRUE(image.IsClear());
}

TEST(Image8, FillAndUniform)
{
    // Nine bytes leave a remainder after whole words and eight do not, so both shapes of buffer
    // are filled and tested.
    CImage8 odd(3, 3), even(4, 2);
    odd.Fill(V8(9));
    even.Fill(V8(9));
    EXPECT_TRUE(odd.IsFilledWith(V8(9)));
    EXPECT_TRUE(even.IsUniform());
    even.SetPixel(3, 1, V8(8));
    EXPECT_FALSE(even.IsUniform());
    EXPECT_FALSE(even.IsClear());
}

// ---- 16 bits ----

TEST(Image16, LerpAndMaximum)
{
    CImage16 image(3, 1);
    image.Fill(V16(1000));
    image.BlendPixel(0, 0, V16(60000), 0);
    // Full opacity must give the colour exactly. The shift by 16 used for the middle value would
    // turn it into 60000 * 65535 >> 16 = 59999.
    image.BlendPixelOpaque(1, 0, V16(60000), 0xFFFF);
    image.BlendPixel(2, 0, V16(60000), 0x8000);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 1000);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 60000);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, ((0xFFFF - 0x8000) * 1000u + 0x8000u * 60000u) >> 16);

    image.Fill(V16(1000));
    image.MaxPixel(0, 0, V16(0xFFFF), 0x8000); // Div65535 gives 0x8000
    image.MaxPixel(1, 0, V16(500), 0xFFFF);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x8000);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 1000);
    // The image has a single row, so no complete 2x2 block exists and the result is 0.
    EXPECT_EQ(image.GetAverage2x2Checked(0, 0).m_v, 0);
}

TEST(Image16, FillRowsAndAverage)
{
    CImage16 image(3, 2);
    image.Fill(V16(0x1234));
    EXPECT_TRUE(image.IsFilledWith(V16(0x1234)));
    image.SetPixel(0, 0, V16(3));
    image.SetPixel(1, 0, V16(4));
    image.SetPixel(0, 1, V16(4));
    image.SetPixel(1, 1, V16(4));
    // (3 + 4 + 4 + 4) / 4 is 3.75 and is truncated, not rounded.
    EXPECT_EQ(image.GetAverage2x2(0, 0).m_v, 3);
    EXPECT_EQ(image.GetAverage2x2Checked(1, 0).m_v, (4 + 4 + 0x1234 + 0x1234) / 4);
}

// ---- 64 bits ----

TEST(Image64, MixPixel)
{
    CImage64 image(2, 1);
    image.SetPixel(0, 0, P64(100, 200, 300, 0x4000));
    image.SetPixel(1, 0, P64(100, 200, 300, 0));
    // An opaque colour at full opacity replaces any pixel.
    image.MixPixel(0, 0, P64(7, 8, 9, 0xFFFF), 0xFFFF);
    EXPECT_TRUE(Same(image.GetPixel(0, 0), P64(7, 8, 9, 0xFFFF)));
    // Over a transparent pixel at half opacity: the colour with half its alpha.
    image.MixPixel(1, 0, P64(7, 8, 9, 0xFFFF), 0x8000);
    EXPECT_TRUE(Same(image.GetPixel(1, 0), P64(7, 8, 9, 0x8000)));
}

TEST(Image64, MixPixelMovesColourAndAlpha)
{
    CImage64 image(1, 1);
    image.SetPixel(0, 0, P64(0, 0, 0, 0x8000));
    image.MixPixel(0, 0, P64(0xFFFF, 0, 0xFFFF, 0xFFFF), 0x8000);
    // e = 0x8000, r = 49151: changed channels become 65535 * e / r; the
    // green channel equals the colour's and stays; alpha moves half way.
    EXPECT_TRUE(Same(image.GetPixel(0, 0), P64(43690, 0, 43690, 49151)));
}

TEST(Image64, MaxAlphaPixelSteps)
{
    // Blue, green and red are full, half and zero, so swapped channels would show in the expected
    // values.
    const TPixel64 colour = P64(0xFFFF, 0x8000, 0, 0xFFFF);
    const struct {
        TPixel64 before;
        uint32_t opacity;
        TPixel64 expected;
    } cases[] = {
        // e above the pixel alpha: the colour with alpha e.
        {P64(1, 2, 3, 0x1000), 0x8000, P64(0xFFFF, 0x8000, 0, 0x8000)},
        // transparent pixel: the colour channels only.
        {P64(1, 2, 3, 0), 0, P64(0xFFFF, 0x8000, 0, 0)},
        // opaque pixel: a 16-bit lerp of the colour by w.
        {P64(0, 0, 0xFFFF, 0xFFFF), 0x8000, P64(0x8000, 0x4000, 0x7FFF, 0xFFFF)},
    };
    for (const auto& c : cases) {
        CImage64 image(1, 1);
        image.SetPixel(0, 0, c.before);
        image.MaxAlphaPixel(0, 0, colour, c.opacity);
        const TPixel64 p = image.GetPixel(0, 0);
        EXPECT_TRUE(Same(p, c.expected)) << p.m_b << " " << p.m_g << " " << p.m_r << " " << p.m_a;
    }
    // Partly transparent pixel, e below its alpha: colour mixes, alpha stays.
    CImage64 image(1, 1);
    image.SetPixel(0, 0, P64(0, 0, 0, 0xC000));
    // r is the pixel alpha moved half way to opaque, but it serves only as the divisor: 65535 *
    // 32768 / 57343 gives 37449 for blue and 32768 * 32768 / 57343 gives 18724 for green. The
    // stored alpha remains 0xC000.
    image.MaxPixel(0, 0, colour, 0x8000);
    // w = 0x8000, r = 57343; red equals the colour's and stays.
    EXPECT_TRUE(Same(image.GetPixel(0, 0), P64(37449, 18724, 0, 0xC000)));
}

TEST(Image64, BlendsUseTheKernels)
{
    const TPixel64 before = P64(1000, 2000, 3000, 0x9000);
    const TPixel64 colour = P64(60000, 50000, 40000, 0xA000);
    // Pairs each member with the kernel it should call. The kernel itself computes the expected
    // pixel, so this checks the routing and the channel packing, not the blend arithmetic. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        void (*blend)(CImage64&, TPixel64, uint32_t);
        TBlendFunc64 kernel;
    } cases[] = {
        {[](CImage64& i, TPixel64 v, uint32_t o) { i.BlendPixel(0, 0, v, o); }, BlendNormal64},
        {[](CImage64& i, TPixel64 v, uint32_t o) { i.BlendPixelOpaque(0, 0, v, o); }, BlendNormalProtect64},
        {[](CImage64& i, TPixel64 v, uint32_t o) { i.BlendPixelInside(0, 0, v, o); }, BlendNormalProtect64},
        {[](CImage64& i, TPixel64 v, uint32_t o) { i.BlendPixelWith(BlendScreen64, 0, 0, v, o); }, BlendScreen64},
    };
    for (const auto& c : cases) {
        // Packs the pixel as the kernels take it: blue in the lowest 16 bits, then green, red and
        // alpha on top. The kernel overwrites this value with its result.
        uint64_t expected = 1000 | (2000ull << 16) | (3000ull << 32) | (0x9000ull << 48);
        c.kernel(expected, 60000 | (50000ull << 16) | (40000ull << 32) | (0xA000ull << 48), 0x7000);
        CImage64 image(1, 1);
        image.SetPixel(0, 0, before);
        c.blend(image, colour, 0x7000);
        const TPixel64 p = image.GetPixel(0, 0);
        EXPECT_EQ(p.m_b | (uint64_t(p.m_g) << 16) | (uint64_t(p.m_r) << 32) | (uint64_t(p.m_a) << 48), expected);
    }
    CImage64 transparent(1, 1);
    transparent.SetPixel(0, 0, P64(5, 5, 5, 0));
    // BlendPixelInside leaves a pixel with alpha 0 untouched even at full opacity, including its
    // hidden colour.
    transparent.BlendPixelInside(0, 0, colour, 0xFFFF);
    EXPECT_TRUE(Same(transparent.GetPixel(0, 0), P64(5, 5, 5, 0)));
}

TEST(Image64, VisiblePixelsAndClearTransparent)
{
    CImage64 image(2, 1);
    image.SetPixel(0, 0, P64(9, 9, 9, 0));
    // An alpha of 1 already counts as visible; only alpha 0 has its colour replaced by zeros.
    image.SetPixel(1, 0, P64(9, 9, 9, 1));
    EXPECT_TRUE(Same(image.GetVisiblePixel(0, 0), P64(0, 0, 0, 0)));
    EXPECT_TRUE(Same(image.GetVisiblePixel(1, 0), P64(9, 9, 9, 1)));
    image.ClearTransparent();
    EXPECT_TRUE(Same(image.GetPixel(0, 0), P64(0, 0, 0, 0)));
    EXPECT_TRUE(Same(image.GetPixel(1, 0), P64(9, 9, 9, 1)));
    image.Fill(P64(1, 2, 3, 4));
    EXPECT_TRUE(image.IsFilledWith(P64(1, 2, 3, 4)));
    EXPECT_FALSE(image.IsFilledWith(P64(1, 2, 3, 5)));
}

TEST(Image64, DisplacementPairs)
{
    // dx is (G << 16 | B), dy is (A << 16 | R), both signed 16.16.
    auto pair = [](int32_t dx, int32_t dy) {
        // Going through unsigned makes the split into halves well defined for negative values. -3
        // * 65536 is 0xFFFD0000, so blue gets 0 and green 0xFFFD.
        const uint32_t x = static_cast<uint32_t>(dx), y = static_cast<uint32_t>(dy);
        return P64(static_cast<uint16_t>(x), static_cast<uint16_t>(x >> 16), static_cast<uint16_t>(y),
                   static_cast<uint16_t>(y >> 16));
    };
    CImage64 map(3, 1);
    map.SetPixel(0, 0, pair(-3 * 65536, 0));
    map.SetPixel(1, 0, pair(2 << 16, 5 << 16));
    map.SetPixel(2, 0, pair(0, 1 << 16));
    int32_t minX, maxX, minY, maxY;
    map.GetPairRange(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, -3 * 65536);
    EXPECT_EQ(maxX, 2 << 16);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 5 << 16);
    int32_t mx, my;
    map.GetMaxPairMagnitude(mx, my);
    // The largest magnitude comes from the negative end: |-3| beats 2 in the first component.
    EXPECT_EQ(mx, 3 << 16);
    EXPECT_EQ(my, 5 << 16);
    // -INT_MIN does not fit an int32_t, so the magnitude has to saturate at INT_MAX.
    map.SetPixel(0, 0, pair(INT_MIN, 0));
    map.GetMaxPairMagnitude(mx, my);
    EXPECT_EQ(mx, INT_MAX);
}

TEST(Image64, TwoByTwoAverage)
{
    CImage64 image(2, 2);
    image.Fill(P64(0x100, 0x200, 0x300, 0xFFFF));
    EXPECT_TRUE(Same(image.GetAverage2x2(0, 0), image.GetAverage2x2Checked(0, 0)));
    EXPECT_TRUE(Same(image.GetAverage2x2Checked(1, 0), P64(0, 0, 0, 0)));
    image.Fill(P64(0x100, 0x200, 0x300, 0));
    // The pixels still hold colour, but with alpha 0 it must not reach the average.
    EXPECT_TRUE(Same(image.GetAverage2x2(0, 0), P64(0, 0, 0, 0)));
}


// Odd widths leave a tail after every whole vector of a row; each channel of
// a single pixel anywhere, the last one included, must count.
TEST(Image64, WholeImageTestsSeeEveryPixelAndChannel)
{
    const TPixel64 base = P64(1, 2, 3, 4);
    const struct {
        int32_t x, y;
        TPixel64 odd;
    } spots[] = {{0, 0, P64(0, 2, 3, 4)}, {20, 0, P64(1, 9, 3, 4)}, {7, 1, P64(1, 2, 0, 4)}, {20, 2, P64(1, 2, 3, 5)}};
    CImage64 image(21, 3);
    for (const auto& spot : spots) {
        // Refilled on each pass so that the previous spot can't be the reason for the mismatch.
        image.Fill(base);
        EXPECT_TRUE(image.IsFilledWith(base));
        EXPECT_TRUE(Same(image.GetPixel(20, 2), base));
        image.SetPixel(spot.x, spot.y, spot.odd);
        EXPECT_FALSE(image.IsFilledWith(base)) << spot.x << "," << spot.y;
    }
}

TEST(Image64, ClearTransparentZeroesOnlyTransparentColours)
{
    const struct {
        int32_t x, y;
        TPixel64 before, after;
    } cases[] = {
        {0, 0, P64(1, 0, 0, 0), P64(0, 0, 0, 0)},          {20, 0, P64(0, 0, 0xFFFF, 0), P64(0, 0, 0, 0)},
        {10, 1, P64(5, 6, 7, 1), P64(5, 6, 7, 1)},         {20, 2, P64(0, 9, 0, 0), P64(0, 0, 0, 0)},
        {3, 2, P64(0, 0, 0, 0), P64(0, 0, 0, 0)},
    };
    CImage64 image(21, 3);
    image.Fill(P64(9, 9, 9, 0x8000));
    // The pixels are all written before the single ClearTransparent call, so the cases must use
    // distinct coordinates.
    for (const auto& c : cases)
        image.SetPixel(c.x, c.y, c.before);
    image.ClearTransparent();
    for (const auto& c : cases)
        EXPECT_TRUE(Same(image.GetPixel(c.x, c.y), c.after)) << c.x << "," << c.y;
    // A half-transparent neighbour of the cleared last pixel, which must keep its colour.
    EXPECT_TRUE(Same(image.GetPixel(19, 2), P64(9, 9, 9, 0x8000)));
}

} // namespace
} // namespace vask
