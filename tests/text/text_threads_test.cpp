// test-labels: threads
#include "text/core_text.h"
#include "text/text_tables.h"
#include "text/ui_language.h"

#include "tests/text/language_scope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Once the language is set, texts may be read from several threads at once.
TEST(TextThreadsTest, ConcurrentLookupsAgree)
{
    // The scope is opened before the first thread starts and closes after the joins, so the
    // language stays fixed while the threads read.
    LanguageScope scope(3);
    const QString expected = textMenuLayer(0) + textNewCanvas(61) + textPalette(3);
    // The threads only count mismatches here, hence the atomic. The test judges the total once, on
    // its own thread.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (textMenuLayer(0) + textNewCanvas(61) + textPalette(3) != expected)
                    ++mismatches;
            }
        });
    }
    // Joining comes before the locals captured by reference go away. Destroying a std::thread that
    // is still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// The brush-thumbnail worker names its preview layer through the engine's texts.
TEST(TextThreadsTest, EngineTextsFromSeveralThreads)
{
    LanguageScope scope(9);
    // Computed before any thread runs, this is the single-threaded answer that 4 x 2000 concurrent
    // lookups must repeat.
    const vask::WString expected = GetMessageText(0) + GetBlendModeText(2);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (GetMessageText(0) + GetBlendModeText(2) != expected)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}
