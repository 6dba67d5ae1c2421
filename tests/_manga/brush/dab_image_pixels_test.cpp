// The dab image's pixels do not depend on what its block held before: built
// over blocks full of stale bytes, every mask and colour image (smooth and
// nearest, turned, mirrored, of many sizes) equals the one built over zeroed
// blocks.
#include "_manga/brush/dab_image.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vask {
namespace dab_image_pixels {

// Fills the block with a non-zero pattern, so a pixel that the image code forgets to write shows
// as 0xA5 bytes. A failed malloc is passed on as null and not filled.
void* StaleAllocator(size_t size)
{
    void* block = std::malloc(size);
    if (block != nullptr)
        std::memset(block, 0xA5, size);
    return block;
}

// The counterpart with cleared memory. Both functions take their blocks from the C heap, so a
// block can be freed the same way whichever of them made it.
void* ZeroAllocator(size_t size)
{
    return std::calloc(size, 1);
}

TEST(DabImagePixelsTest, StaleBlocksLeaveNoTrace)
{
    TBrushImages images;
    CImage32 tip(37, 23);
    // Transparent and opaque pixels are mixed closely: (0, 0) gives 0 and is transparent, while
    // (1, 0) gives 7 % 5 = 2 and becomes 0xFF001807. The colour term stays below 2^24, its maximum
    // being 238354, so it does not disturb the alpha byte.
    for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 37; ++x)
            tip.SetPixel(x, y, TPixel32{(x * 7 + y * 3) % 5 == 0 ? 0u : 0xFF000000u | uint32_t(x * 6151 + y * 769)});
    images.m_tips[0].SetSlot(tip, u"tip", 0, 0);
    CBrushInfo brush;
    brush.SetType(kBrushBitmap);
    // The brush is given a pointer to the cache, so images is declared before it and is destroyed
    // after it.
    brush.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    CBrushEngine engine;
    // Together with mirror, mode and anti-aliasing these make 2 x 4 x 3 x 3 x 2 = 144 pairs of
    // images.
    const double sizes[] = {3.0, 9.5, 40.0, 130.0};
    const double angles[] = {0.0, 0.7, 2.9};
    for (int32_t antiAlias = 0; antiAlias < 2; ++antiAlias) {
        TStrokeColor color(brush);
        color.m_antiAlias = antiAlias;
        for (double size : sizes) {
            for (double angle : angles) {
                for (int32_t mirror = 0; mirror < 3; ++mirror) {
                    for (bool maskMode : {true, false}) {
                        TDab dab;
                        dab.Init(&stroke, &color);
                        // These fields are set after Init so that its starting values do not
                        // replace them. Size and radius are separate fields and have to be kept in
                        // step by hand.
                        dab.m_x = 100.3;
                        dab.m_y = 77.8;
                        dab.m_size = size;
                        dab.m_radius = size / 2.0;
                        dab.m_angle = angle;
                        dab.m_mirror = mirror;
                        // Both images are new in each pass, so no pixels from an earlier
                        // combination are carried over.
                        TDabImage zeroed;
                        TDabImage stale;
                        // The allocator is a global setting. It is switched directly before each
                        // build, so the two builds differ in nothing but the former content of
                        // their blocks.
                        SetImageAllocator(ZeroAllocator);
                        const bool built = BuildDabImage(brush, dab, engine, maskMode, zeroed, false, antiAlias != 0);
                        SetImageAllocator(StaleAllocator);
                        const bool builtStale = BuildDabImage(brush, dab, engine, maskMode, stale, false, antiAlias != 0);
                        // Reset before the first ASSERT, since a failing ASSERT returns from the
                        // test at once and would leave the filling allocator in place for whatever
                        // runs next.
                        SetImageAllocator(nullptr);
                        SCOPED_TRACE(testing::Message() << "size " << size << " angle " << angle << " mirror " << mirror
                                                        << " mask " << maskMode << " anti-alias " << antiAlias);
                        ASSERT_TRUE(built);
                        ASSERT_TRUE(builtStale);
                        if (maskMode) {
                            // Both pointers are checked with ASSERT because the next line
                            // dereferences them.
                            ASSERT_TRUE(zeroed.m_mask && stale.m_mask);
                            EXPECT_TRUE(SameTilePixels(*zeroed.m_mask, *stale.m_mask));
                        } else {
                            ASSERT_TRUE(zeroed.m_color && stale.m_color);
                            EXPECT_TRUE(SameTilePixels(*zeroed.m_color, *stale.m_color));
                        }
                    }
                }
            }
        }
    }
}

} // namespace dab_image_pixels
} // namespace vask
