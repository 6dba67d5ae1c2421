// test-labels: threads
#include "_manga/brush/dab_image_blit.h"

#include "_manga/brush/resample_band.h"
#include "_manga/brush/work_list.h"
#include "_manga/core/parallel.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// The parallel blit of a dab image equals the serial one at 1, 2 and 8 threads.
template <class TTile, class TSrc>
void ExpectParallelBlitEqualsSerial(const TSrc& src, TPaintContext<typename TTile::TPixel> ctx)
{
    // ctx is a by-value copy, so the span position that the serial blit writes into it does not
    // reach the caller, who passes one context to several calls. The image lands on columns 37 to
    // 936 and rows 90 to 789, which puts partly covered tiles along its borders, and its 700 rows
    // are enough for the parallel path.
    TTile reference(1024, 1024);
    ASSERT_TRUE(BltImageToTiles(ctx, reference, 37, 90, src, 0, 0, src.m_width, src.m_height));
    // One thread is included because the parallel entry point must give the same pixels when there
    // is nobody to share the work with.
    for (int threads : {1, 2, 8}) {
        CThreadSetting setting(threads);
        // A new target in each pass, since painting over the previous result would blend twice
        // with PAINT_NORMAL.
        TTile target(1024, 1024);
        ASSERT_TRUE(BltImageToTilesParallel(ctx, target, 37, 90, src, 0, 0, src.m_width, src.m_height));
        EXPECT_TRUE(SameTilePixels(target, reference)) << threads << " threads";
    }
}

TEST(DabImageBlitThreads, ParallelBlitsEqualTheSerialOnes)
{
    // The pattern exposes misplaced tiles: a read that is 128 pixels off in x changes the value by
    // 640, and one that is 128 off in y by 384, both of which are 128 modulo 256.
    CImage8 coverage(900, 700);
    for (int32_t y = 0; y < 700; ++y) {
        for (int32_t x = 0; x < 900; ++x)
            coverage.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x * 5 + y * 3) & 0xFF)});
    }
    // Alpha runs through 0 to 255 along the diagonals, so the colour blits meet transparent,
    // partial and opaque source pixels.
    CImage32 colour(900, 700);
    for (int32_t y = 0; y < 700; ++y) {
        for (int32_t x = 0; x < 900; ++x)
            colour.SetPixel(x, y, TPixel32{static_cast<uint32_t>(((x + y) & 0xFF) << 24 | (x * 7) << 8 | y)});
    }
    TPaintContext16 ctx16;
    ctx16.m_op = PAINT_MAX;
    ctx16.m_opacity = 50000;
    // Only the tile type is spelled out. The context type follows from its pixel type and the
    // source type is deduced, so the context must match the depth of the tile.
    ExpectParallelBlitEqualsSerial<CImageTile16>(coverage, ctx16);
    TPaintContext64 ctx64;
    ctx64.m_op = PAINT_NORMAL;
    ctx64.m_color = TPixel64{500, 20000, 60000, 65535};
    ExpectParallelBlitEqualsSerial<CImageTile64>(coverage, ctx64);
    ExpectParallelBlitEqualsSerial<CImageTile64>(colour, ctx64);
    TPaintContext8 ctx8;
    ctx8.m_op = PAINT_NORMAL;
    ExpectParallelBlitEqualsSerial<CImageTile8>(coverage, ctx8);
    ExpectParallelBlitEqualsSerial<CImageTile8>(colour, ctx8);
}

TEST(DabImageBlitThreads, TipBandsEqualOneAfterAnother)
{
    CImage32 tip(64, 48);
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x)
            tip.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5)});
    }
    auto makeBands = [&tip](CImage32& dst) {
        std::vector<TTipBandItem> bands;
        const int32_t n = 5;
        // The integer division leaves a remainder that the last band takes up: 181 / 5 = 36 gives
        // tops 0, 36, 72, 108 and 144, and the last band is 181 - 144 = 37 rows high. The bands
        // must cover each row exactly once, because a shared row would be written by two threads
        // and a gap would hide a difference.
        const int32_t height = dst.m_height / n;
        for (int32_t k = 0; k < n; ++k) {
            TTipBandItem band;
            // The bands keep pointers to the target and the tip, so both must outlive the vector.
            band.m_dst32 = &dst;
            band.m_src32 = &tip;
            band.m_turn = GetTurn(0.7);
            band.m_scale = 2.5;
            band.m_kind = 1;
            band.m_hasStepScale = true;
            band.m_stepScale[0] = 1.2;
            band.m_stepScale[1] = 0.8;
            const int32_t top = k * height;
            band.m_band = TRect(0, top, dst.m_width, k == n - 1 ? dst.m_height - top : height);
            // Half of 64 x 48, so the turn and the scale act around the middle of the tip.
            band.m_srcCenterX = 32;
            band.m_srcCenterY = 24;
            bands.push_back(band);
        }
        return bands;
    };
    CImage32 reference(203, 181);
    reference.Fill(TPixel32{0});
    std::vector<TTipBandItem> serial = makeBands(reference);
    for (TTipBandItem& band : serial)
        RunTipBand(band);
    TPixel32 uniform;
    // Without this check a band function that drew nothing would pass, as the blank images would
    // be equal.
    EXPECT_FALSE(reference.IsUniform(uniform));
    for (int threads : {2, 8}) {
        CThreadSetting setting(threads);
        CImage32 target(203, 181);
        target.Fill(TPixel32{0});
        std::vector<TTipBandItem> bands = makeBands(target);
        ParallelForEachItem<TTipBandItem, RunTipBand>(bands, nullptr);
        EXPECT_TRUE(target.Equals(reference)) << threads << " threads";
    }
}

bool SamePixels(const CImage8& a, const CImage8& b)
{
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
        }
    }
    return a.m_width == b.m_width && a.m_height == b.m_height;
}

TEST(DabImageBlitThreads, InkBandsEqualOneAfterAnother)
{
    // The sum reaches 49 * 3 + 69 * 2 = 285 and wraps to 29 in the byte, which adds a hard edge to
    // the smooth ramp.
    CImage8 tip(50, 70);
    for (int32_t y = 0; y < 70; ++y) {
        for (int32_t x = 0; x < 50; ++x)
            tip.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x * 3 + y * 2)});
    }
    auto makeBands = [&tip](CImage8& dst, int32_t kind) {
        std::vector<TTipBandItem> bands;
        // The fixed band height of 30 fits because the images below are 150 rows high, giving five
        // whole bands. Another image height would need a shortened last band, as in the tip test.
        for (int32_t top = 0; top < dst.m_height; top += 30) {
            TTipBandItem band;
            band.m_dst8 = &dst;
            band.m_src8 = &tip;
            band.m_turn = GetTurn(0.4);
            band.m_scale = 1.7;
            band.m_kind = kind;
            band.m_hasStepScale = true;
            band.m_stepScale[0] = 1.1;
            band.m_stepScale[1] = 0.9;
            band.m_band = TRect(0, top, dst.m_width, 30);
            band.m_srcCenterX = 25;
            band.m_srcCenterY = 35;
            // Fractional and negative offsets take the centre off the pixel grid, so rounding that
            // depended on a band's top row would show.
            band.m_offsetX = 1.5;
            band.m_offsetY = -2.0;
            bands.push_back(band);
        }
        return bands;
    };
    for (int32_t kind : {0, 1, 2}) {
        CImage8 reference(160, 150);
        // Nearest sampling leaves pixels outside the tip as they were, so both images need the
        // same known background before they are compared.
        reference.Fill(TPixel8{0});
        // The vector returned by makeBands is a temporary that the range-for keeps alive until the
        // loop ends, so the references to its elements stay valid.
        for (TTipBandItem& band : makeBands(reference, kind))
            RunTipBand(band);
        TPixel8 uniform;
        EXPECT_FALSE(reference.IsUniform(uniform));
        for (int threads : {1, 2, 8}) {
            CThreadSetting setting(threads);
            CImage8 target(160, 150);
            target.Fill(TPixel8{0});
            std::vector<TTipBandItem> bands = makeBands(target, kind);
            ParallelForEachItem<TTipBandItem, RunTipBand>(bands, nullptr);
            EXPECT_TRUE(SamePixels(target, reference)) << kind << " " << threads;
        }
    }
}

} // namespace
} // namespace vask
