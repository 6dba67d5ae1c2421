// test-labels: threads
#include "_manga/brush/dab_tiled.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// A stroke of large dabs, soft or hard, with a selection mask and a texture,
// drawn at one thread (the reference) and again at 2 and 8.
template <class TTile, class TPixel>
void ExpectDabsEqualAcrossThreads(const TDabParam<TPixel>& param, const TDabMask& mask)
{
    // The first dab reaches above the top edge (280.25 - 290 = -9.75) and the third past the right
    // one (700.3 + 330 = 1030.3), so clipped dabs are compared too. The three overlap one another,
    // so a later dab works on pixels an earlier one left.
    const TDabCircle circles[] = {Circle(300.5, 280.25, 290.0), Circle(520.0, 400.0, 60.0),
                                  Circle(700.3, 650.7, 330.0)};
    TTile reference(1024, 1024);
    {
        CThreadSetting setting(1);
        for (const TDabCircle& circle : circles)
            ASSERT_TRUE(DrawDabTiled(param, reference, circle, mask));
    }
    for (int threads : {2, 8}) {
        CThreadSetting setting(threads);
        // Each thread count starts from an empty image, as the reference did; dabs laid over an
        // earlier result could differ from it for that reason alone.
        TTile target(1024, 1024);
        for (const TDabCircle& circle : circles)
            ASSERT_TRUE(DrawDabTiled(param, target, circle, mask));
        EXPECT_TRUE(SameTilePixels(target, reference)) << threads << " threads";
    }
}

TEST(DrawDabTiledThreads, WorkListEqualsTheCallingThread)
{
    CImageTile8 selection(1024, 1024);
    selection.Fill(TPixel8{255});
    // Clears x 0 to 700 on every fifth row, so masked and open rows alternate within a tile.
    for (int32_t y = 0; y < 1024; y += 5)
        selection.BlendHLine(0, 700, y, TPixel8{0}, 255);
    // With tiles of 128 pixels this one spans 768 to 895 on both axes, wholly inside the third
    // dab, so a fully masked tile is met as well.
    selection.FillTile(6, 6, TPixel8{0});
    CImage8 texture(64, 64);
    for (int32_t y = 0; y < 64; ++y) {
        // The sum reaches 63 x 4 + 63 = 315; the cast wraps it modulo 256, here to 59.
        for (int32_t x = 0; x < 64; ++x)
            texture.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x * 4 + y)});
    }
    TDabMask mask;
    mask.m_mask = &selection;
    mask.m_texture = &texture;
    mask.m_textureMode = 0;
    mask.m_textureStrength = 180;

    TDabParam<TPixel8> soft8 = HardStyle(TPixel8{255}, 200);
    soft8.m_soft = 1;
    ExpectDabsEqualAcrossThreads<CImageTile8>(soft8, mask);
    ExpectDabsEqualAcrossThreads<CImageTile8>(HardStyle(TPixel8{230}, 255), TDabMask());

    TDabParam<TPixel16> max16 = HardStyle(TPixel16{65535}, 40000);
    max16.m_maximum = 1;
    ExpectDabsEqualAcrossThreads<CImageTile16>(max16, mask);
    ExpectDabsEqualAcrossThreads<CImageTile16>(HardStyle(TPixel16{50000}, 30000), TDabMask());

    TDabParam<TPixel64> soft64 = HardStyle(TPixel64{1000, 20000, 40000, 65535}, 50000);
    soft64.m_soft = 1;
    soft64.m_falloffKind = 1;
    ExpectDabsEqualAcrossThreads<CImageTile64>(soft64, mask);
    ExpectDabsEqualAcrossThreads<CImageTile64>(HardStyle(TPixel64{9, 8, 7, 40000}, 65535), TDabMask());
}

} // namespace
} // namespace vask
