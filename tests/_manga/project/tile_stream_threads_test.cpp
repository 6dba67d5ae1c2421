// test-labels: threads
#include "_manga/project/tile_stream.h"

#include "_manga/image/image_tile.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Workers share the image and the tile list and write only their own
// streams: the parallel file must decode to what the serial one does.
TEST(TileStreamThreads, ParallelEncodingMatchesSerial)
{
    CImageTile64 image(128 * 12, 128 * 10);
    for (int32_t y = 0; y < image.m_height; y += 3) {
        for (int32_t x = (y * 5) % 7; x < image.m_width; x += 11)
            image.SetPixel(x, y, MakeTestPixel<CImageTile64>(0xFF000000u | static_cast<uint32_t>(x * y + 1)));
    }
    image.FillTile(3, 3, MakeTestPixel<CImageTile64>(0xFF102030u));
    for (const bool zlib : {true, false}) {
        TBytes parallel;
        {
            CThreadSetting threads(8);
            parallel = EncodeTileStream(image, zlib);
        }
        const TBytes serial = EncodeTileStream(image, zlib, true);
        EXPECT_EQ(serial.size(), parallel.size());
        EXPECT_NE(serial, parallel);
        CImageTile64 back(image.m_width, image.m_height);
        EXPECT_TRUE(ReadTileStream(back, parallel.data(), static_cast<int64_t>(parallel.size())));
        ExpectSamePixels(image, back);
    }
}

} // namespace
} // namespace vask
