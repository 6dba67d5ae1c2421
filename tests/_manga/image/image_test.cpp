// The image base (sizes, allocation and its failure) and the 32-bit image's
// pixel access, per-pixel writes and reads and whole-image operations.
#include "_manga/image/image.h"

#include "_manga/pixel/blend.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace vask {
namespace {

// Returns null for every size, which is how the image code is told that memory has run out.
void* FailingAllocator(size_t)
{
    return nullptr;
}

// Makes every image allocation of its scope fail.
class CFailingAllocations {
public:
    // The allocator is a process-wide setting, so it is tied to a scope. Passing null puts the
    // default one back, and the destructor does that even when a failed ASSERT leaves the test
    // early.
    CFailingAllocations() { SetImageAllocator(FailingAllocator); }
    ~CFailingAllocations() { SetImageAllocator(nullptr); }
};

// Shared by the tests that install CountingAllocator. Nothing resets it automatically, so a test
// sets it to 0 before the calls it wants to count.
int g_allocations = 0;

// Counts requests and still delivers real memory. The images built under this hook are destroyed
// after it has been removed, so the block comes from the ordinary heap.
void* CountingAllocator(size_t size)
{
    ++g_allocations;
    return std::malloc(size);
}

// Wraps a 0xAARRGGBB value: alpha is the top byte and blue the lowest.
TPixel32 Px(uint32_t v)
{
    return TPixel32{v};
}

// ---- size and allocation ----

TEST(ImageBase, SizesBelowOneBecomeOne)
{
    // Zero and negative sizes are both raised to 1, so no image has an empty or negative extent.
    const CImage32 a(0, -5);
    EXPECT_EQ(a.m_width, 1);
    EXPECT_EQ(a.m_height, 1);
    const CImage32 b;
    EXPECT_EQ(b.m_width, 1);
    EXPECT_EQ(b.m_height, 1);
    const CImage32 c(7, 3);
    EXPECT_EQ(c.m_width, 7);
    EXPECT_EQ(c.m_height, 3);
    // Rows are packed: 7 pixels of 4 bytes give 28, with no padding.
    EXPECT_EQ(c.m_stride, 28);
}

TEST(ImageBase, EvenAOneByOneImageOwnsAHeapBuffer)
{
    g_allocations = 0;
    SetImageAllocator(CountingAllocator);
    const CImage32 image;
    // Removed before the checks so that the count covers the constructor and nothing later.
    SetImageAllocator(nullptr);
    EXPECT_EQ(g_allocations, 1);
    // m_inlinePixel is the reserve for a failed allocation; a successful 1 x 1 image must not use
    // it.
    EXPECT_NE(image.m_pixels, image.m_inlinePixel);
}

TEST(ImageBase, PowerOfTwoFlagNeedsBothSizes)
{
    // 1 counts as a power of two. In the false cases a single bad side, 12 or 10, is enough to
    // clear the flag.
    EXPECT_TRUE(CImage32(16, 4).m_isPow2);
    EXPECT_TRUE(CImage32(1, 1).m_isPow2);
    EXPECT_FALSE(CImage32(16, 12).m_isPow2);
    EXPECT_FALSE(CImage32(10, 16).m_isPow2);
}

TEST(ImageBase, ResizeToTheSameSizeKeepsThePixels)
{
    CImage32 image(3, 3);
    image.Fill(Px(0xFF112233));
    // Comparing the address as well as the content shows that the buffer was neither replaced nor
    // refilled.
    const uint8_t* before = image.m_pixels;
    EXPECT_TRUE(image.Resize(3, 3));
    EXPECT_EQ(image.m_pixels, before);
    EXPECT_TRUE(image.IsFilledWith(Px(0xFF112233)));
}

// Resize returns early when the size is unchanged. After Free that shortcut must not apply, or the
// image would report success while holding no pixels.
TEST(ImageBase, ResizeAfterFreeToTheOldSizeAllocatesAgain)
{
    CImage32 image(3, 3);
    image.Free();
    ASSERT_TRUE(image.Resize(3, 3));
    ASSERT_NE(image.m_pixels, nullptr);
    image.Fill(Px(0xFF112233));
    EXPECT_TRUE(image.IsFilledWith(Px(0xFF112233)));
}

TEST(ImageBase, ResizeReallocatesWithTheNewGeometry)
{
    CImage32 image(3, 3);
    EXPECT_TRUE(image.Resize(5, 2));
    EXPECT_EQ(image.m_width, 5);
    EXPECT_EQ(image.m_height, 2);
    // The stride must follow the new width: 5 pixels of 4 bytes are 20.
    EXPECT_EQ(image.m_stride, 20);
    // The size test comes before the clamp: (0, 0) differs from 1 x 1's size.
    g_allocations = 0;
    // Built before the counting hook goes in, so its own allocation is not part of the count.
    CImage32 one;
    SetImageAllocator(CountingAllocator);
    EXPECT_TRUE(one.Resize(0, 0));
    SetImageAllocator(nullptr);
    EXPECT_EQ(g_allocations, 1);
    EXPECT_EQ(one.m_width, 1);
}

// A failed Resize must leave an image that can still be drawn on: size, stride and pixel pointer
// all switch together to the inline pixel.
TEST(ImageBase, FailedAllocationLeavesAOneByOneImageAndTheStickyFlag)
{
    CImage32 image(4, 4);
    {
        // The inner scope ends the failure, so the Resize further down gets memory again.
        CFailingAllocations failing;
        EXPECT_FALSE(image.Resize(100, 100));
    }
    EXPECT_EQ(image.m_width, 1);
    EXPECT_EQ(image.m_height, 1);
    EXPECT_EQ(image.m_stride, 4);
    EXPECT_EQ(image.m_pixels, image.m_inlinePixel);
    // The inline pixel takes writes like any other, and the bounds are really 1 x 1: x = 1 is
    // already outside and reads as 0.
    image.SetPixel(0, 0, Px(0x80402010));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80402010u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0u);
    EXPECT_TRUE(ImageAllocFailed());

    // The flag stays after later allocations succeed, and the image recovers.
    EXPECT_TRUE(image.Resize(8, 2));
    // Leaving the inline pixel shows that the fallback is not permanent.
    EXPECT_NE(image.m_pixels, image.m_inlinePixel);
    EXPECT_TRUE(ImageAllocFailed());
}

TEST(ImageBase, ConstructorsAndCopiesFallBackOnFailure)
{
    // Must be allocated before the failing hook goes in; otherwise the source would be 1 x 1
    // itself and the copy's size would prove nothing.
    CImage32 source(6, 6);
    source.Fill(Px(0xFF0000FF));
    CFailingAllocations failing;
    const CImage32 fresh(20, 20);
    EXPECT_EQ(fresh.m_width, 1);
    EXPECT_EQ(fresh.m_pixels, fresh.m_inlinePixel);
    // The copy must not keep the source's 6 x 6 size, since it has room for a single pixel.
    const CImage32 copy(source);
    EXPECT_EQ(copy.m_width, 1);
    EXPECT_EQ(copy.m_height, 1);
}

TEST(ImageBase, StrideBeyondThirtyTwoBitsFailsWithoutAllocating)
{
    g_allocations = 0;
    SetImageAllocator(CountingAllocator);
    // INT_MAX pixels of 4 bytes need a stride of 8,589,934,588, far beyond 32 bits.
    CImage32 image(INT_MAX, 1);
    // INT_MAX / 4 is 536,870,911 pixels; at 8 bytes the stride is 4,294,967,288. That would still
    // fit an unsigned 32-bit number, so this case pins the limit to the signed range.
    CImage64 wide(INT_MAX / 4, 1);
    SetImageAllocator(nullptr);
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(image.m_width, 1);
    EXPECT_EQ(wide.m_width, 1);
    EXPECT_TRUE(ImageAllocFailed());
}

// The arguments are x, y, width and height, and the far edges are exclusive.
TEST(ImageBase, IntersectsRect)
{
    const CImage32 image(8, 8);
    EXPECT_TRUE(image.IntersectsRect(-5, -5, 10, 10));
    // Starts on the last pixel (7, 7), so one shared pixel is enough.
    EXPECT_TRUE(image.IntersectsRect(7, 7, 5, 5));
    // Column 8 is one past the last. The next rectangle covers columns -3 to -1 and stops just
    // short of 0.
    EXPECT_FALSE(image.IntersectsRect(8, 0, 1, 1));
    EXPECT_FALSE(image.IntersectsRect(-3, 0, 3, 1));
    // A rectangle of zero width touches nothing, even with its origin inside the image.
    EXPECT_FALSE(image.IntersectsRect(2, 2, 0, 4));
}

TEST(Image32, CopyConstructorCopiesPixels)
{
    CImage32 source(3, 2);
    // Gives the six pixels distinct values, for example 0x03000001 at (2, 1), so swapped rows or
    // columns would show.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.SetPixel(x, y, Px(0x01000000u * (x + 1) + y));
    const CImage32 copy(source);
    ASSERT_EQ(copy.m_width, 3);
    ASSERT_EQ(copy.m_height, 2);
    // The copy owns its own buffer; a shared one would tie the two images together.
    EXPECT_NE(copy.m_pixels, source.m_pixels);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(copy.GetPixel(x, y).m_v, source.GetPixel(x, y).m_v);
}

// ---- pixel access ----

TEST(Image32, PixelLayoutIsRowMajorBGRA)
{
    CImage32 image(3, 2);
    image.SetPixel(2, 1, Px(0xAABBCCDD));
    // Byte offset 1 * 12 + 2 * 4 = 20. The value is stored low byte first, so blue comes first in
    // memory and alpha last.
    const uint8_t* p = image.m_pixels + 1 * image.m_stride + 2 * 4;
    EXPECT_EQ(p[0], 0xDD);
    EXPECT_EQ(p[1], 0xCC);
    EXPECT_EQ(p[2], 0xBB);
    EXPECT_EQ(p[3], 0xAA);
    EXPECT_EQ(image.PixelPtr(2, 1), image.PixelPtrUnchecked(2, 1));
    // RowPtr gives the start of the row whatever x is, even x = 5 in an image 3 wide; y alone
    // decides whether the row exists.
    EXPECT_EQ(image.RowPtr(5, 1), image.PixelPtr(0, 1));
}

TEST(Image32, OutsidePixelsAreIgnoredAndReadAsZero)
{
    CImage32 image(4, 3);
    image.Fill(Px(0xFF808080));
    // One step past each edge of the 4 x 3 image, then the integer extremes, where computing an
    // offset before the range check would overflow.
    const struct {
        int x, y;
    } outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {INT_MIN, 0}, {0, INT_MAX}};
    for (const auto& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // White at full opacity differs from the grey fill, so any write that reached a pixel
        // would be seen by the final check.
        image.SetPixel(p.x, p.y, Px(0xFFFFFFFF));
        image.BlendPixel(p.x, p.y, Px(0xFFFFFFFF), 255);
        image.BlendPixelOpaque(p.x, p.y, Px(0xFFFFFFFF), 255);
        image.MaxAlphaPixel(p.x, p.y, Px(0xFFFFFFFF), 255);
        image.AddPixel(p.x, p.y, Px(0xFFFFFFFF), 255);
        EXPECT_EQ(image.GetPixel(p.x, p.y).m_v, 0u);
        EXPECT_EQ(image.GetVisiblePixel(p.x, p.y).m_v, 0u);
        EXPECT_EQ(image.GetPixelLuminance(p.x, p.y), 0u);
        EXPECT_EQ(image.PixelPtr(p.x, p.y), nullptr);
    }
    // Both row pointers are null because of y: -1 lies above the image and 3 is one past the last
    // row.
    EXPECT_EQ(image.RowPtr(-1, -1), nullptr);
    EXPECT_EQ(image.RowPtr(-1, 3), nullptr);
    EXPECT_EQ(image.RowPtrConst(0, 3, 4), nullptr);
    // Also catches a write that slips into the neighbouring row: without the check on x, (4, 0)
    // would land on (0, 1).
    EXPECT_TRUE(image.IsFilledWith(Px(0xFF808080)));
}

TEST(Image32, VisiblePixelAndClearTransparent)
{
    CImage32 image(2, 1);
    // Colour with alpha 0 against the same colour with alpha 1, the smallest value that still
    // counts as visible.
    image.SetPixel(0, 0, Px(0x00FF00FF));
    image.SetPixel(1, 0, Px(0x01FF00FF));
    EXPECT_EQ(image.GetVisiblePixel(0, 0).m_v, 0u);
    EXPECT_EQ(image.GetVisiblePixel(1, 0).m_v, 0x01FF00FFu);
    // GetVisiblePixel merely reads a transparent pixel as 0; this call stores the 0.
    image.ClearTransparent();
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0x01FF00FFu);
}

// ---- per-pixel writes ----

TEST(Image32, BlendPixelCases)
{
    // In the second case alpha 0x80 at opacity 128 gives 128 * 128 / 255, about 64, which is 0x40.
    // The colour under a transparent destination plays no part.
    struct {
        uint32_t dst, colour, opacity, expected;
    } cases[] = {
        // Into a transparent pixel: the colour itself, its alpha scaled by o.
        {0x00123456, 0x80FF8040, 255, 0x80FF8040},
        {0x00123456, 0x80FF8040, 128, 0x40FF8040},
        // Opaque colour at full opacity replaces.
        {0x80123456, 0xFF102030, 255, 0xFF102030},
    };
    for (const auto& c : cases) {
        CImage32 image(1, 1);
        image.SetPixel(0, 0, Px(c.dst));
        image.BlendPixel(0, 0, Px(c.colour), c.opacity);
        EXPECT_EQ(image.GetPixel(0, 0).m_v, c.expected) << std::hex << c.dst << " " << c.colour;
    }
}

TEST(Image32, BlendPixelUsesTheKernelOfTheDestinationAlpha)
{
    // An opaque destination goes through the kernel that keeps alpha, a half-transparent one
    // through the normal kernel. The expected values come from calling the kernels directly, so
    // the choice of kernel is tested and not its arithmetic.
    const struct {
        uint32_t dst;
        TBlendFunc32 kernel;
    } cases[] = {{0xFF204060, BlendNormalProtect32}, {0x80204060, BlendNormal32}};
    for (const auto& c : cases) {
        uint32_t expected = c.dst;
        c.kernel(expected, 0x90A0B0C0, 100);
        CImage32 image(1, 1);
        image.SetPixel(0, 0, Px(c.dst));
        image.BlendPixel(0, 0, Px(0x90A0B0C0), 100);
        EXPECT_EQ(image.GetPixel(0, 0).m_v, expected);
    }
}

// Paints inside existing coverage: a pixel with alpha 0 stays as it is, hidden colour included,
// and elsewhere the colour changes while alpha stays, here at 0x40.
TEST(Image32, BlendPixelInsideLeavesTransparentPixels)
{
    CImage32 image(2, 1);
    image.SetPixel(0, 0, Px(0x00102030));
    image.SetPixel(1, 0, Px(0x40102030));
    image.BlendPixelInside(0, 0, Px(0xFFFFFFFF), 255);
    image.BlendPixelInside(1, 0, Px(0xFFFFFFFF), 255);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x00102030u);
    uint32_t expected = 0x40102030;
    BlendNormalProtect32(expected, 0xFFFFFFFF, 255);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, expected);
    EXPECT_EQ(expected >> 24, 0x40u);
}

// When the new alpha wins, the colour is replaced with it and not blended; when it loses, neither
// changes.
TEST(Image32, MaxAlphaPixelRaisesOnlyLowerAlpha)
{
    CImage32 image(1, 1);
    image.SetPixel(0, 0, Px(0x40010203));
    image.MaxAlphaPixel(0, 0, Px(0xFFA0B0C0), 128); // a = Div255(255 * 128) = 128
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80A0B0C0u);
    image.MaxAlphaPixel(0, 0, Px(0xFF000000), 100); // a = 100 < 128: unchanged
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80A0B0C0u);
}

TEST(Image32, AddPixelAndBlendPixelWithUseTheirKernels)
{
    // The two kernels are run on plain values first, then the members are compared with the
    // results. Both pixels start alike, so a difference between them comes from the kernel used.
    uint32_t added = 0xFF102030;
    BlendAddProtect32(added, 0x80406080, 200);
    uint32_t screened = 0xFF102030;
    BlendScreen32(screened, 0x80406080, 200);
    CImage32 image(2, 1);
    image.Fill(Px(0xFF102030));
    image.AddPixel(0, 0, Px(0x80406080), 200);
    image.BlendPixelWith(BlendScreen32, 1, 0, Px(0x80406080), 200);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, added);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, screened);
}

TEST(Image32, MembersWithoutMeaningDoNothing)
{
    CImage32 image(1, 1);
    image.SetPixel(0, 0, Px(0x80808080));
    // The arguments are chosen to be visible if the calls had an effect: the maximum with white,
    // the minimum with 0 and a full mix with white would all alter 0x80808080.
    image.MaxPixel(0, 0, Px(0xFFFFFFFF));
    image.MinPixel(0, 0, Px(0));
    image.MixPixel(0, 0, Px(0xFFFFFFFF), 255);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80808080u);
    EXPECT_TRUE(image.HasDirectPixels());
}

// ---- reads ----

TEST(Image32, GetPixelWrap)
{
    // Covers power-of-two and other sizes. In the 10 x 6 case x = 23 wraps to 3 and y = -7 to 5; a
    // plain C++ remainder would give -1 for the latter.
    const struct {
        int w, h, x, y, wx, wy;
    } cases[] = {
        {16, 16, -1, -1, 15, 15}, {16, 16, 17, 33, 1, 1}, {10, 10, -1, -1, 9, 9}, {10, 6, 23, -7, 3, 5},
    };
    for (const auto& c : cases) {
        CImage32 image(c.w, c.h);
        // The rest is 0, so only the pixel at the expected wrapped position can give the marker
        // value.
        image.Fill(Px(0));
        image.SetPixel(c.wx, c.wy, Px(0xFF123456));
        EXPECT_EQ(image.GetPixelWrap(c.x, c.y).m_v, 0xFF123456u) << c.w << "x" << c.h << " " << c.x << "," << c.y;
    }
}

TEST(Image32, TwoByTwoAverages)
{
    CImage32 image(3, 3);
    image.Fill(Px(0xFF000000));
    // The block at (0, 0) holds two blue and two black pixels, so blue is 510 / 4 = 127.5, cut to
    // 127 or 0x7F.
    image.SetPixel(0, 0, Px(0xFF0000FF));
    image.SetPixel(1, 0, Px(0xFF0000FF));
    image.SetPixel(2, 0, Px(0xFF00FF00));
    // All opaque: the plain channel means.
    EXPECT_EQ(image.GetAverage2x2(0, 0).m_v, 0xFF00007Fu);
    EXPECT_EQ(image.GetAverage2x2Checked(0, 0).m_v, 0xFF00007Fu);
    // The block would need column 3, which does not exist, so the checked form gives 0 and does
    // not average what is left. Row 3 is missing in the same way for (0, 2).
    EXPECT_EQ(image.GetAverage2x2Checked(2, 0).m_v, 0u);
    EXPECT_EQ(image.GetAverage2x2Checked(-1, 0).m_v, 0u);
    EXPECT_EQ(image.GetAverage2x2Checked(0, 2).m_v, 0u);
    // Clamped: the edge pixel itself where the block does not fit.
    EXPECT_EQ(image.GetAverage2x2Clamped(2, 0).m_v, 0xFF00FF00u);
    // (9, 9) is pulled back to the last pixel (2, 2). Negative positions are not pulled in: (-1,
    // 0) below gives 0.
    EXPECT_EQ(image.GetAverage2x2Clamped(9, 9).m_v, 0xFF000000u);
    EXPECT_EQ(image.GetAverage2x2Clamped(0, 0).m_v, 0xFF00007Fu);
    EXPECT_EQ(image.GetAverage2x2Clamped(-1, 0).m_v, 0u);
}

TEST(Image32, Get2x2ReadsZeroOutside)
{
    CImage32 image(2, 2);
    image.SetPixel(0, 0, Px(1));
    image.SetPixel(1, 0, Px(2));
    image.SetPixel(0, 1, Px(3));
    image.SetPixel(1, 1, Px(4));
    TPixel32 a, b, c, d;
    image.Get2x2(0, 0, a, b, c, d);
    // Packs the four values into one hex digit each, lowest first, which also fixes the output
    // order: top left, top right, bottom left, bottom right.
    EXPECT_EQ(a.m_v + (b.m_v << 4) + (c.m_v << 8) + (d.m_v << 12), 0x4321u);
    // From the last pixel only the first output lies inside the image.
    image.Get2x2(1, 1, a, b, c, d);
    EXPECT_EQ(a.m_v, 4u);
    EXPECT_EQ(b.m_v + c.m_v + d.m_v, 0u);
    // Called where the whole block fits, as this form has no bounds check to rely on.
    image.Get2x2Unchecked(0, 0, a, b, c, d);
    EXPECT_EQ(d.m_v, 4u);
}

TEST(Image32, LuminanceOfAPixel)
{
    CImage32 image(1, 1);
    image.SetPixel(0, 0, Px(0xFF406080));
    EXPECT_EQ(image.GetPixelLuminance(0, 0), GetLuminance(Px(0xFF406080)));
}

// ---- whole image ----

TEST(Image32, FillUniformAndCorners)
{
    CImage32 image(4, 3);
    image.Fill(Px(0x11223344));
    TPixel32 value;
    EXPECT_TRUE(image.IsUniform(value));
    EXPECT_EQ(value.m_v, 0x11223344u);
    EXPECT_FALSE(image.CornersDiffer());

    // (2, 1) is neither a corner nor equal to the fill, so the uniform tests fail while the corner
    // test does not notice.
    image.SetPixel(2, 1, Px(0));
    EXPECT_FALSE(image.IsUniform(value));
    EXPECT_FALSE(image.IsFilledWith(Px(0x11223344)));
    EXPECT_FALSE(image.CornersDiffer());
    image.SetPixel(3, 0, Px(0));
    EXPECT_TRUE(image.CornersDiffer());
    // Now (3, 0) and (0, 2) are both 0 while (0, 0) and (3, 2) keep the fill. Diagonal corners
    // match again and the result is false, although the four are not all equal.
    image.SetPixel(0, 2, Px(0));
    EXPECT_FALSE(image.CornersDiffer());
    image.SetPixel(3, 2, Px(5));
    EXPECT_TRUE(image.CornersDiffer());
    // An image one pixel wide reports no difference.
    EXPECT_FALSE(CImage32(1, 5).CornersDiffer());
}


// Odd widths leave a tail after every whole vector of a row; a single odd
// pixel anywhere, the last one included, must still be seen.
TEST(Image32, WholeImageTestsSeeEveryPixel)
{
    // With 37 pixels in a row, x = 36 falls in the tail for vectors of 4, 8 or 16 pixels, while 0
    // and 17 lie in whole vectors.
    const struct {
        int32_t x, y;
    } spots[] = {{0, 0}, {36, 0}, {17, 2}, {0, 4}, {36, 4}};
    CImage32 image(37, 5);
    for (const auto& spot : spots) {
        image.Fill(Px(0xFF102030));
        EXPECT_TRUE(image.IsFilledWith(Px(0xFF102030)));
        // Differs from the fill by the lowest bit of blue, so a comparison that drops any bits
        // would miss it.
        image.SetPixel(spot.x, spot.y, Px(0xFF102031));
        TPixel32 value;
        EXPECT_FALSE(image.IsFilledWith(Px(0xFF102030))) << spot.x << "," << spot.y;
        EXPECT_FALSE(image.IsUniform(value)) << spot.x << "," << spot.y;
    }
}

TEST(Image32, ClearTransparentZeroesOnlyTransparentColours)
{
    // Alpha alone decides: 0x01000000 has no colour yet stays, and 0x00FFFFFF goes. The neighbours
    // at x = 13 to 15 in row 3 alternate, so the decision must be made pixel by pixel.
    const struct {
        int32_t x, y;
        uint32_t before, after;
    } cases[] = {
        {0, 0, 0x00000001u, 0}, {36, 0, 0x00FFFFFFu, 0},         {20, 1, 0x00000000u, 0},
        {36, 2, 0x01000000u, 0x01000000u}, {5, 2, 0xFF000000u, 0xFF000000u}, {36, 4, 0x00800000u, 0},
        {13, 3, 0x00010000u, 0},           {14, 3, 0x7F000000u, 0x7F000000u}, {15, 3, 0x00000100u, 0},
    };
    CImage32 image(37, 5);
    // Alpha 0x80 sets the top bit, so a signed comparison with 0 would take these pixels for
    // negative.
    image.Fill(Px(0x80FFFFFF));
    for (const auto& c : cases)
        image.SetPixel(c.x, c.y, Px(c.before));
    image.ClearTransparent();
    for (const auto& c : cases)
        EXPECT_EQ(image.GetPixel(c.x, c.y).m_v, c.after) << c.x << "," << c.y;
    EXPECT_EQ(image.GetPixel(35, 4).m_v, 0x80FFFFFFu);
}

// ---- images that keep their pixels elsewhere ----

// A derived image storing its rows bottom-up in its own buffer: every member
// must reach the pixels through the virtual pixel-pointer members.
class CBottomUpImage : public CImage32 {
public:
    CBottomUpImage(int32_t w, int32_t h)
    {
        // The base constructor has already allocated a buffer. The qualified call releases it; the
        // override below would just overwrite the pointer and lose the memory.
        CImage32::Free();
        // Inside the constructor this reaches the override of this class, so the rows go into
        // m_store.
        Resize(w, h);
    }
    ~CBottomUpImage() override { Free(); }

    // Tells the base class that m_pixels cannot be walked directly.
    bool HasDirectPixels() const override { return false; }
    void Free() override
    {
        m_store.clear();
        m_pixels = nullptr;
    }
    bool Resize(int32_t w, int32_t h) override
    {
        // The cast comes before the multiplication so that the product is computed as size_t.
        // Existing pixels are dropped and the new ones start at 0.
        m_store.assign(static_cast<size_t>(w) * h, Px(0));
        // Sets the m_width and m_height that IsIn and Index work with, so it must agree with the
        // size given to m_store.
        SetGeometry(w, h, 32);
        return true;
    }
    TPixel32* PixelPtr(int32_t x, int32_t y) override
    {
        return IsIn(x, y) ? PixelPtrUnchecked(x, y) : nullptr;
    }
    const TPixel32* PixelPtrConst(int32_t x, int32_t y) const override
    {
        return IsIn(x, y) ? PixelPtrUncheckedConst(x, y) : nullptr;
    }
    // No range check here: the caller must stay inside, or the index leaves the vector.
    TPixel32* PixelPtrUnchecked(int32_t x, int32_t y) override { return &m_store[Index(x, y)]; }
    const TPixel32* PixelPtrUncheckedConst(int32_t x, int32_t y) const override { return &m_store[Index(x, y)]; }

    // Reads the store without the virtual members, so a test can tell where a write really went.
    uint32_t Stored(int32_t x, int32_t y) const { return m_store[Index(x, y)].m_v; }

private:
    bool IsIn(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Flips the rows: in a 9 x 3 image (2, 0) is element 2 * 9 + 2 = 20 and (4, 2) is element 4.
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(m_height - 1 - y) * m_width + x; }

    std::vector<TPixel32> m_store;
};

TEST(Image32, DerivedImagesGoThroughTheirPixelMembers)
{
    CBottomUpImage image(9, 3);
    // With a null base pointer, a member that bypassed the virtual calls would have no pixels to
    // work on.
    ASSERT_EQ(image.m_pixels, nullptr);
    image.Fill(Px(0xFF000000));
    EXPECT_TRUE(image.IsFilledWith(Px(0xFF000000)));
    EXPECT_EQ(image.Stored(8, 0), 0xFF000000u);

    image.SetPixel(2, 0, Px(0xFF112233));
    EXPECT_EQ(image.Stored(2, 0), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 0xFF112233u);
    EXPECT_EQ(image.GetPixelUnchecked(2, 0).m_v, 0xFF112233u);
    EXPECT_EQ(image.RowPtr(-1, 0), image.PixelPtr(0, 0));
    EXPECT_EQ(image.GetPixel(9, 0).m_v, 0u);

    image.BlendPixel(3, 1, Px(0xFFFFFFFF), 255);
    EXPECT_EQ(image.Stored(3, 1), 0xFFFFFFFFu);
    // Stores colour with alpha 0, which gives ClearTransparent below something to erase.
    image.SetPixelUnchecked(4, 2, Px(0x00ABCDEF));
    EXPECT_EQ(image.Stored(4, 2), 0x00ABCDEFu);
    EXPECT_FALSE(image.IsFilledWith(Px(0xFF000000)));
    image.ClearTransparent();
    EXPECT_EQ(image.Stored(4, 2), 0u);
    EXPECT_EQ(image.Stored(3, 1), 0xFFFFFFFFu);

    // The target stores its pixels directly and the source does not, so CopyAt has to read through
    // the source's members for the rows to arrive the right way up.
    CImage32 copy(9, 3);
    EXPECT_TRUE(copy.CopyAt(0, 0, image));
    EXPECT_EQ(copy.GetPixel(2, 0).m_v, 0xFF112233u);
    EXPECT_EQ(copy.GetPixel(4, 2).m_v, 0u);
}

TEST(ImageBase, ConstructingAtSizeZeroGivesAOneByOneImage)
{
    CImage32 image32(0, 0);
    CImage8 image8(-3, 0);
    // The sides are clamped separately: the width becomes 1 and the height stays 5.
    CImage1 image1(0, 5);
    CImage16 image16(0, 0);
    CImage64 image64(0, -1);
    EXPECT_EQ(image32.m_width * image32.m_height, 1);
    EXPECT_EQ(image8.m_width * image8.m_height, 1);
    EXPECT_EQ(image1.m_width, 1);
    EXPECT_EQ(image1.m_height, 5);
    EXPECT_EQ(image16.m_width * image16.m_height, 1);
    EXPECT_EQ(image64.m_width * image64.m_height, 1);
    EXPECT_NE(image32.m_pixels, nullptr);
}

} // namespace
} // namespace vask
