// test-labels: threads
#include "_manga/document/color_manager.h"

#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vask {
namespace {

// Gives each pixel of the 256 x 64 image its own colour, so a pixel converted twice or left out is
// likely to show. The values depend only on the position, so two painted images start out equal.
void Paint(CImage32& image)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{0x80000000u | (static_cast<uint32_t>(x * 7919 + y * 104729) & 0xFFFFFFu)});
}

void LoadProfiles(CColorManager& manager)
{
    const std::string rgb = GetFileBytes(u"/usr/share/color/icc/colord/AdobeRGB1998.icc");
    const std::string cmyk = GetFileBytes(u"/usr/share/color/icc/ghostscript/default_cmyk.icc");
    ASSERT_TRUE(manager.LoadRgbProfile(reinterpret_cast<const uint8_t*>(rgb.data()), rgb.size()));
    ASSERT_TRUE(manager.LoadCmykProfile(reinterpret_cast<const uint8_t*>(cmyk.data()), cmyk.size()));
    // Without this the display conversions would leave both images unchanged, and comparing them
    // would prove nothing.
    manager.SetEnabled(true);
}

// Bands converted at once through one manager whose transforms nobody
// created beforehand give the pixels of one serial conversion.
TEST(ColorManagerThreads, BandsShareTheTransformsOfOneManager)
{
    // Runs once straight to the output and once through CMYK, as the two ways use different
    // transforms.
    for (bool cmykView : {false, true}) {
        CColorManager shared;
        CColorManager serial;
        LoadProfiles(shared);
        LoadProfiles(serial);
        shared.SetCmykView(cmykView);
        serial.SetCmykView(cmykView);
        CImage32 image(256, 64);
        CImage32 expected(256, 64);
        Paint(image);
        Paint(expected);
        serial.ConvertForDisplay(expected);
        std::vector<std::thread> workers;
        for (int32_t band = 0; band < 8; ++band)
            workers.emplace_back([&shared, &image, band] {
                // Eight bands of 8 rows cover the 64 rows without overlap, so the threads share
                // the manager but never write the same pixel.
                shared.ConvertRectForDisplay(image, TRect(0, band * 8, image.m_width, 8));
            });
        // All bands must be finished before the image is read for the comparison.
        for (std::thread& worker : workers)
            worker.join();
        EXPECT_TRUE(image.Equals(expected)) << cmykView;
    }
}

} // namespace
} // namespace vask
