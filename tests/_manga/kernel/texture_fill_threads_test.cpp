// test-labels: threads
#include "_manga/kernel/texture_fill.h"

#include "_manga/kernel/mono_dither.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <random>

namespace vask {
namespace {

// A turned, scaled and hue-shifted texture through a partial selection.
void FillTurned(int threads, CImageTile32& dst)
{
    // The fixed seed is set anew on each call, so both runs get the same texture and mask and can
    // differ by thread count alone.
    std::mt19937 rng(11);
    CImageTile32 texture(37, 23);
    for (int32_t v = 0; v < 23; ++v)
        for (int32_t u = 0; u < 37; ++u)
            texture.SetPixel(u, v, TPixel32{static_cast<uint32_t>(rng())});
    CImageTile8 mask(500, 400);
    // At most 30000 of the 200000 mask pixels are set, with repeats overwriting earlier values, so
    // selected and unselected pixels lie mixed within tiles.
    for (int32_t i = 0; i < 30000; ++i)
        mask.SetPixel(static_cast<int32_t>(rng() % 500), static_cast<int32_t>(rng() % 400),
                      TPixel8{static_cast<uint8_t>(rng())});
    TTextureParam param;
    param.m_angle = 0.7;
    param.m_rotated = true;
    param.m_scale = 1.7;
    param.m_hueShift = 40;
    param.m_opacity = 200;
    param.m_pivotX = 120;
    // Must be constructed before the fill and stay in scope while it runs.
    const CThreadSetting setting(threads);
    FillTexture32(&dst, nullptr, nullptr, TRect(10, 20, 480, 370), &mask, texture, param, CMonoDither());
}

TEST(TextureFillThreads, ParallelRunEqualsSerialRun)
{
    // Each run needs its own empty destination, since the fill blends into what is there.
    CImageTile32 serial(500, 400), parallel(500, 400);
    FillTurned(1, serial);
    FillTurned(4, parallel);
    EXPECT_TRUE(SameTilePixels(serial, parallel));
}

} // namespace
} // namespace vask
