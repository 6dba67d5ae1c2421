// test-labels: threads
#include "_manga/edit/gradation_fill.h"
#include "_manga/edit/gradient_table_fill.h"

#include "_manga/image/image_tile.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vask {
namespace {

// The line is oblique and starts and ends on half pixels, and it crosses several tiles, so
// differences at tile borders or in rounding have a chance to show.
TGradationShape ThreadShape(int type, int spread, bool aa)
{
    TGradationShape shape;
    shape.Set(130.5, 90.5, 420.5, 260.5, type, spread);
    shape.antiAlias = aa;
    return shape;
}

// A selection with a soft ramp, read 3 pixels off.
std::unique_ptr<CImageTile8> ThreadMask()
{
    // The mask is larger than the 512 x 384 target, so the offset of 3 stays inside: the last
    // column reads 514 of 520 and the last row 386 of 400. Two rows in three are filled and the
    // third stays 0, which mixes selected and unselected rows.
    std::unique_ptr<CImageTile8> mask(new CImageTile8(520, 400));
    for (int32_t y = 0; y < 400; y += 3)
        mask->FillRect(0, y, 520, 2, TPixel8{static_cast<uint8_t>(y * 255 / 400)});
    return mask;
}

template <class TTile>
std::unique_ptr<TTile> PaintTwoColour(int threads, const TGradationShape& shape, const CImageTile8* mask, bool serial)
{
    // Declared before the fill and kept until the return, so the whole fill runs under this
    // setting.
    CThreadSetting setting(threads);
    std::unique_ptr<TTile> image(new TTile(512, 384));
    const TRect rect(0, 0, 512, 384);
    typename TTile::TPixel a{};
    typename TTile::TPixel b{};
    // Filling the raw bytes gives a valid colour in all four formats without a case for each. In
    // the formats with alpha, the alpha gets the same byte, so both colours are partly transparent
    // and the blend is exercised too.
    std::memset(static_cast<void*>(&a), 0x35, sizeof a);
    std::memset(static_cast<void*>(&b), 0xC8, sizeof b);
    if (serial)
        EXPECT_TRUE(FillGradationSerial(*image, mask, rect, 3, 3, shape, a, b, 0, nullptr));
    else
        EXPECT_TRUE(FillGradation(*image, mask, rect, 3, 3, shape, a, b, 0, nullptr));
    return image;
}

template <class TTile>
class GradationThreadsTest : public ::testing::Test {};

typedef ::testing::Types<CImageTile8, CImageTile16, CImageTile32, CImageTile64> TGradationFormats;
TYPED_TEST_SUITE(GradationThreadsTest, TGradationFormats);

TYPED_TEST(GradationThreadsTest, ParallelFormIsTheSameAtAnyThreadCount)
{
    const std::unique_ptr<CImageTile8> mask = ThreadMask();
    for (int type = 0; type <= 1; ++type) {
        for (int spread = 0; spread <= 2; ++spread) {
            const TGradationShape shape = ThreadShape(type, spread, false);
            const auto one = PaintTwoColour<TypeParam>(1, shape, mask.get(), false);
            EXPECT_TRUE(SameTilePixels(*one, *PaintTwoColour<TypeParam>(2, shape, mask.get(), false)));
            EXPECT_TRUE(SameTilePixels(*one, *PaintTwoColour<TypeParam>(8, shape, mask.get(), false)));
            // The serial form is compared for the linear shape alone; circular fills are compared
            // between thread counts.
            if (type == 0) {
                EXPECT_TRUE(SameTilePixels(*one, *PaintTwoColour<TypeParam>(8, shape, mask.get(), true))) << spread;
            }
        }
    }
}

TEST(GradientTableThreadsTest, TableFormIsTheSameAtAnyThreadCount)
{
    const std::unique_ptr<CImageTile8> mask = ThreadMask();
    std::vector<uint32_t> table(65536);
    // The factor 7919 puts neighbouring indices far apart in colour, so an index that is off by
    // one changes the pixel. The alpha follows the high byte of the index.
    for (uint32_t i = 0; i < table.size(); ++i)
        table[i] = (i >> 8) << 24 | (i * 7919u & 0xFFFFFFu);
    for (int type = 0; type <= 2; ++type) {
        for (bool aa : {false, true}) {
            std::unique_ptr<CImageTile32> images[3];
            const int threads[3] = {1, 2, 8};
            for (int k = 0; k < 3; ++k) {
                // Scoped to one pass of the loop, so that each image is painted under its own
                // thread count.
                CThreadSetting setting(threads[k]);
                images[k].reset(new CImageTile32(512, 384));
                ASSERT_TRUE(FillGradientTable(*images[k], mask.get(), TRect(512, 384), 3, 3,
                                              ThreadShape(type, 1, aa), table, nullptr));
            }
            EXPECT_TRUE(SameTilePixels(*images[0], *images[1])) << type << aa;
            EXPECT_TRUE(SameTilePixels(*images[0], *images[2])) << type << aa;
        }
    }
}

} // namespace
} // namespace vask
