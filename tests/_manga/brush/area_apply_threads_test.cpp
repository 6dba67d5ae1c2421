// test-labels: threads
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"

#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// An air-brush application over 8 x 8 tiles composites on the worker
// threads and gives the pixels of the serial run.
TEST(AreaApplyThreadsTest, ParallelCompositingMatchesTheSerialRun)
{
    CBrushInfo brush;
    brush.SetType(kBrushAir);
    TStrokeColor color(brush);
    color.m_fore = 0xFF3060C0u;
    CStrokeBuffer buffer;
    buffer.Resize(1024, 1024);
    // Bands of three rows repeat every seven, with coverage rising downwards. The last band starts
    // at y = 1022, and 1022 x 60 = 61320 still fits in 16 bits.
    for (int32_t y = 0; y < 1024; y += 7)
        buffer.m_coverage16[0].FillRect(0, y, 1024, 3, TPixel16{static_cast<uint16_t>(y * 60)});
    // One extra tile on each axis makes room for the -128 origin; the applied rectangle starts at
    // (128, 128).
    CImageTile32 copy(1024 + 128, 1024 + 128);
    copy.FillRect(100, 100, 700, 700, TPixel32{0x80FFFFFFu});
    // Both targets start as the same copy, so a difference can come only from the two runs.
    CImageTile32 serial(copy);
    CImageTile32 parallel(copy);
    CBrushEngine engine;
    engine.SetDrawType(kBrushAir);
    engine.SetAreaOrigin(-128, -128);
    const TRect rect(128, 128, 1024, 1024);
    {
        // The block limits this thread setting to the serial run.
        CThreadSetting one(1);
        engine.SetTarget32(nullptr, &serial, &copy, nullptr, &buffer, &brush);
        engine.ApplyArea32(&brush, &color, rect);
    }
    {
        CThreadSetting eight(8);
        engine.SetTarget32(nullptr, &parallel, &copy, nullptr, &buffer, &brush);
        engine.ApplyArea32(&brush, &color, rect);
    }
    int64_t differences = 0;
    for (int32_t y = 0; y < serial.m_height; ++y)
        for (int32_t x = 0; x < serial.m_width; ++x)
            differences += serial.GetPixel(x, y).m_v != parallel.GetPixel(x, y).m_v ? 1 : 0;
    EXPECT_EQ(differences, 0);
    // Layer row 500 is document row 372, inside the band starting at 371, so an application that
    // did nothing would fail here.
    EXPECT_NE(parallel.GetPixel(500, 500).m_v, copy.GetPixel(500, 500).m_v);
}

} // namespace
} // namespace vask
