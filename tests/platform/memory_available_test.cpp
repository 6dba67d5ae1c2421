/*
 * Checks how memory figures are parsed from the kernel's texts and read for the running process.
 * The parser cases use fixed strings and exact values, while the live cases mostly compare figures
 * with each other, as these differ by machine. The only case that changes a process limit does so
 * in a forked child, so the cases can run in any order.
 */
#include "platform/memory_available.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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

    // In turn: no such line, no digits, a unit other than kB, a number beyond 64 bits, and an
    // empty text.
    const char* bad[] = {"MemTotal: 1 kB\n", "MemAvailable: kB\n", "MemAvailable: 12 MB\n",
                         "MemAvailable: 99999999999999999999 kB\n", ""};
    for (const char* text : bad) {
        // The 7 is a marker: a failed parse must leave the caller's value untouched.
        bytes = 7;
        EXPECT_FALSE(ParseMemAvailable(text, bytes)) << text;
        EXPECT_EQ(7u, bytes);
    }
}

TEST(MemoryAvailableTest, ReadsTheNamedLineOfMeminfoAndStatusTexts)
{
    const std::string text = "MemTotal:       16314456 kB\nVmSize:\t  204800 kB\nVmSizeX: 1 kB\n";
    uint64_t bytes = 0;
    EXPECT_TRUE(ParseMemInfoField(text, "MemTotal:", bytes));
    EXPECT_EQ(16314456ull * 1024, bytes);
    // The colon belongs to the name, which keeps VmSize apart from VmSizeX; a tab before the
    // number is skipped like spaces.
    EXPECT_TRUE(ParseMemInfoField(text, "VmSize:", bytes));
    EXPECT_EQ(204800ull * 1024, bytes);
    EXPECT_FALSE(ParseMemInfoField(text, "MemAvailable:", bytes));
}

// The status of this process: physical memory from /proc/meminfo, the
// address space from its limit less what the process maps.
TEST(MemoryAvailableTest, StatusOfThisProcess)
{
    TMemoryStatus status;
    ASSERT_TRUE(GetMemoryStatus(status));
    EXPECT_GT(status.m_totalPhys, 0u);
    EXPECT_LE(status.m_availPhys, status.m_totalPhys);
    EXPECT_EQ(status.m_totalVirtual, GetAddressSpaceLimit());
    EXPECT_LT(status.m_availVirtual, status.m_totalVirtual);
}

// Unlimited: the 47-bit user space; a set limit is taken as it is (tried in
// a child process, whose limit dies with it).
TEST(MemoryAvailableTest, AddressSpaceLimit)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    if (limit.rlim_cur == RLIM_INFINITY)
        EXPECT_EQ(GetAddressSpaceLimit(), uint64_t(1) << 47);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 64 GiB, or the hard limit where that is lower, since the soft limit may not exceed it.
        const rlim_t bytes = std::min<rlim_t>(rlim_t(64) << 30, limit.rlim_max);
        const rlimit small{bytes, limit.rlim_max};
        const bool ok = setrlimit(RLIMIT_AS, &small) == 0 && GetAddressSpaceLimit() == bytes;
        // The child reports through its exit code, as a failed expectation there would not reach
        // the parent. _exit skips the exit handlers and buffered output copied from the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MemoryAvailableTest, SmallBlocksAreThereAndAbsurdOnesAreNot)
{
    EXPECT_TRUE(IsMemoryAvailable(1024));
    EXPECT_FALSE(IsMemoryAvailable(UINT64_MAX));
}

} // namespace
} // namespace vask
