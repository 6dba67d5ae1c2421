#include "platform/memory_available.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(MemoryAvailableTest, ReadsTheMemAvailableLineInKibibytes)
{
    uint64_t bytes = 0;
    EXPECT_TRUE(ParseMemAvailable("MemTotal:       16314456 kB\nMemFree:          812344 kB\n"
                                  "MemAvailable:    9876543 kB\nBuffers:          204812 kB\n",
                                  bytes));
    EXPECT_EQ(9876543ull * 1024, bytes);

    const char* bad[] = {"MemTotal: 1 kB\n", "MemAvailable: kB\n", "MemAvailable: 12 MB\n",
                         "MemAvailable: 99999999999999999999 kB\n", ""};
    for (const char* text : bad) {
        bytes = 7;
        EXPECT_FALSE(ParseMemAvailable(text, bytes)) << text;
        EXPECT_EQ(7u, bytes);
    }
}

TEST(MemoryAvailableTest, SmallBlocksAreThereAndAbsurdOnesAreNot)
{
    EXPECT_TRUE(IsMemoryAvailable(1024));
    EXPECT_FALSE(IsMemoryAvailable(UINT64_MAX));
}

} // namespace
} // namespace vask
