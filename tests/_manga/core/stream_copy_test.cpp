#include "_manga/core/stream_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace {

// Every destination offset within a cache line, source offsets off the
// destination's, and lengths around whole lines: the bytes equal memcpy's
// and the bytes around the copy keep their guard value.
TEST(StreamCopy, EqualsMemcpyAndWritesNothingAround)
{
    const size_t kLengths[] = {0, 1, 15, 16, 63, 64, 65, 100, 127, 128, 129, 191, 192, 512, 1000};
    const size_t kMargin = 64;
    std::mt19937 rng(11);
    std::vector<uint8_t> source(2048 + 2 * kMargin);
    for (uint8_t& b : source)
        b = static_cast<uint8_t>(rng());
    // 64-byte aligned: offset k is offset k within a line.
    alignas(64) static uint8_t streamed[2048 + 4 * kMargin];
    alignas(64) static uint8_t expected[2048 + 4 * kMargin];
    for (size_t length : kLengths) {
        for (size_t offset = 0; offset <= kMargin; ++offset) {
            const size_t from = (offset * 7) % 13;
            std::memset(streamed, 0xA5, sizeof streamed);
            std::memset(expected, 0xA5, sizeof expected);
            CopyStreaming(streamed + kMargin + offset, source.data() + from, length);
            FinishStreaming();
            std::memcpy(expected + kMargin + offset, source.data() + from, length);
            ASSERT_EQ(0, std::memcmp(streamed, expected, sizeof streamed)) << "length " << length << " offset " << offset;
        }
    }
}

} // namespace
} // namespace vask
