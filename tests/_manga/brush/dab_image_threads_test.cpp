// test-labels: threads
#include "_manga/brush/dab_image.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

template <class TImage>
bool SameImagePixels(const TImage& a, const TImage& b)
{
    // Sizes are compared first, since the loops run over the extent of a and read b at the same
    // positions.
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
        }
    }
    return true;
}

// A 256 x 256 tip with structure everywhere, drawn turned and enlarged so
// that the dab image has many 128-row bands.
TEST(DabImageThreads, BandedImagesEqualTheSerialOne)
{
    CImage32 tip(256, 256);
    // The terms overlap on purpose of neither channel being constant: x * 3 reaches 765 and runs
    // into the low two bits of the top byte, and x + y reaches 510 and runs into the green byte.
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x)
            tip.SetPixel(x, y, TPixel32{static_cast<uint32_t>((x ^ y) << 24 | (x * 3) << 16 | y << 8 | (x + y))});
    }
    TBrushImages images;
    images.m_tips[0].SetSlot(tip, u"tip", 0, 0);
    CBrushInfo brush;
    brush.SetType(kBrushBitmap);
    brush.m_unified.m_blocks[0].SetImageCache(&images.m_tips[0]);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    TStrokeColor color(brush);
    color.m_antiAlias = 1;
    CBrushEngine engine;
    TDab dab;
    dab.Init(&stroke, &color);
    dab.m_x = 300.3;
    dab.m_y = 411.7;
    // At size 700 even an unturned image would fill more than five bands of 128 rows, and the
    // fractional centre and the turn make the sampling positions differ from row to row.
    dab.m_size = 700.0;
    dab.m_angle = 0.7;
    for (bool maskMode : {true, false}) {
        TDabImage serial;
        {
            // The block confines the one-thread setting to the reference build, while the image
            // itself is declared outside and stays available for the comparisons.
            CThreadSetting setting(1);
            ASSERT_TRUE(BuildDabImage(brush, dab, engine, maskMode, serial, false, true));
        }
        for (int threads : {2, 8}) {
            CThreadSetting setting(threads);
            // A new image for each thread count, so that pixels of an earlier build cannot stand
            // in for missing bands.
            TDabImage banded;
            ASSERT_TRUE(BuildDabImage(brush, dab, engine, maskMode, banded, false, true));
            // The mode decides which image exists: a colour build leaves the mask pointer null, so
            // dereferencing the other one would crash.
            if (maskMode)
                EXPECT_TRUE(SameImagePixels(*banded.m_mask, *serial.m_mask)) << threads << " threads";
            else
                EXPECT_TRUE(SameImagePixels(*banded.m_color, *serial.m_color)) << threads << " threads";
        }
    }
}

} // namespace
} // namespace vask
