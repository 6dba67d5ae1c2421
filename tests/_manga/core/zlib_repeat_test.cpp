/*
 * Checks the function that writes a zlib stream for a unit of bytes repeated many times, given
 * only the unit and the count. The accepted cases are inflated with UncompressZlib and compared
 * with the repetition written out in full, and their size is bounded. The refused ones must report
 * a length of 0.
 */
#include "_manga/core/zlib_repeat.h"

#include "_manga/core/zlib_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vask {
namespace {

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& unit, int count)
{
    std::vector<uint8_t> whole;
    for (int i = 0; i < count; ++i)
        whole.insert(whole.end(), unit.begin(), unit.end());
    return whole;
}

// Rows of every tile depth, units of one repeated byte (whose matches could
// also be one byte back) and of scattered bytes, and a count that is no power of two.
TEST(ZlibRepeat, InflatesToTheRepetitionAndIsSmall)
{
    struct TCase {
        int m_unit;
        int m_count;
        int m_byteStep; // 0: every byte the same
    };
    const TCase cases[] = {{16, 128, 0}, {128, 128, 37}, {256, 128, 0}, {512, 128, 101}, {1024, 128, 7},
                           {512, 128, 4}, {3, 1000, 85}, {1, 5000, 0}};
    for (const TCase& c : cases) {
        std::vector<uint8_t> unit(static_cast<size_t>(c.m_unit));
        // The cast wraps at 256: a step of 85 gives 0xA7, 0xFC, 0x51. A step of 4 comes round
        // after 64 bytes, so that unit of 512 repeats within itself.
        for (size_t i = 0; i < unit.size(); ++i)
            unit[i] = static_cast<uint8_t>(0xA7 + i * static_cast<size_t>(c.m_byteStep));
        const std::vector<uint8_t> whole = Repeat(unit, c.m_count);
        std::vector<uint8_t> stream(whole.size() * 2 + 64);
        int length = -1;
        ASSERT_TRUE(CompressZlibRepeated(unit.data(), c.m_unit, c.m_count, stream.data(), length,
                                         static_cast<int>(stream.size())))
            << c.m_unit << " x " << c.m_count;
        // The stream may cost about one unit plus one percent of the whole: 512 bytes times 128
        // allows less than 512 + 64 + 655 = 1231 bytes for 65536.
        EXPECT_LT(length, c.m_unit + 64 + static_cast<int>(whole.size()) / 100) << c.m_unit;
        std::vector<uint8_t> back(whole.size());
        int inflated = 0;
        ASSERT_TRUE(UncompressZlib(stream.data(), length, back.data(), inflated, static_cast<int>(back.size())))
            << c.m_unit << " x " << c.m_count;
        EXPECT_EQ(whole, back) << c.m_unit << " x " << c.m_count;
    }
}

TEST(ZlibRepeat, RefusesWhatItCannotCode)
{
    const std::vector<uint8_t> unit(512, 0x11);
    std::vector<uint8_t> stream(4096);
    int length = -1;
    EXPECT_FALSE(CompressZlibRepeated(unit.data(), 512, 128, stream.data(), length, 8)); // does not fit
    // Unlike CompressZlib, a destination that is too small does not report the size needed.
    EXPECT_EQ(0, length);
    EXPECT_FALSE(CompressZlibRepeated(unit.data(), 0, 128, stream.data(), length, 4096));
    EXPECT_FALSE(CompressZlibRepeated(unit.data(), 512, 1, stream.data(), length, 4096));
    EXPECT_FALSE(CompressZlibRepeated(unit.data(), 512, -3, stream.data(), length, 4096));
    // The vector holds 512 bytes, so this has to be refused by its numbers before the unit is
    // read. A deflate match reaches back at most 32768 bytes, too few for a unit of 65536.
    EXPECT_FALSE(CompressZlibRepeated(unit.data(), 65536, 1 << 12, stream.data(), length, 4096));
    EXPECT_EQ(0, length);
}

} // namespace
} // namespace vask
