/*
 * Checks that the generator gives the known sequence for a seed, restarts when seeded again, keeps
 * a separate state in each thread and reaches its whole range. Draw() advances the calling
 * thread's sequence, so each test seeds first.
 */
#include "platform/crt_random.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace vask {
namespace {

std::vector<int> Draw(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(NextCrtRandom());
    return v;
}

TEST(CrtRandom, ClassicSequenceForSeedOne)
{
    SeedCrtRandom(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(CrtRandom, ReseedingRestartsTheSequence)
{
    SeedCrtRandom(2024);
    const std::vector<int> first = Draw(100);
    SeedCrtRandom(2024);
    EXPECT_EQ(Draw(100), first);
    SeedCrtRandom(2025);
    EXPECT_NE(Draw(100), first);
}

TEST(CrtRandom, EachThreadHasItsOwnSequence)
{
    SeedCrtRandom(2024);
    const std::vector<int> first = Draw(3);
    SeedCrtRandom(2024);
    Draw(1);
    std::vector<int> other;
    std::thread thread([&other] { other = Draw(5); });
    thread.join();
    EXPECT_EQ(other, (std::vector<int>{41, 18467, 6334, 26500, 19169})); // a new thread starts as seeded with 1
    // The main thread had used up first[0], so the other thread's five draws must leave first[1]
    // and first[2] next.
    EXPECT_EQ(Draw(2), std::vector<int>(first.begin() + 1, first.end()));
}

TEST(CrtRandom, CoversTheWholeRange)
{
    SeedCrtRandom(0);
    std::set<int> seen;
    for (int i = 0; i < 400000; ++i) {
        const int v = NextCrtRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kCrtRandomMax);
        seen.insert(v);
    }
    // About 12 draws for each of the 32768 values; the fixed seed makes the outcome repeatable.
    EXPECT_EQ(seen.size(), 32768u);
}

} // namespace
} // namespace vask
