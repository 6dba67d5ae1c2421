// test-labels: threads
#include "_manga/document/manga_doc.h"

#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vask {
namespace {

const int32_t kRowThreads = 8;

// Every row holds its own colour, so a row of the wrong band shows.
void BuildRowColours(CMangaDoc& doc)
{
    BuildSizedDoc(doc, 50, 600, {{1, -1, 4}});
    for (int32_t y = 0; y < 600; ++y)
        FillLayerRect32(*doc.GetLayer(0), 0, y, 50, 1, 0xFF000000u | static_cast<uint32_t>(y));
}

// Fill workers asking for rows at the same time each get the rendered row;
// row(t) is the row thread t asks for in round k.
template <class TRowOf>
void ExpectRowsFromThreads(CMangaDoc& doc, TRowOf rowOf)
{
    std::vector<int32_t> wrong(kRowThreads, 0);
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kRowThreads; ++t) {
        threads.emplace_back([&doc, &wrong, rowOf, t] {
            for (int32_t k = 0; k < 40; ++k) {
                const int32_t y = rowOf(t, k);
                const uint32_t* row = doc.GetCompositeRow(y, false);
                if (row == nullptr || row[25] != (0xFF000000u | static_cast<uint32_t>(y)))
                    ++wrong[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int32_t t = 0; t < kRowThreads; ++t)
        EXPECT_EQ(0, wrong[t]) << t;
}

TEST(MangaDocCompositeThreads, OneBandAskedByEightThreads)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildRowColours(doc);
    ExpectRowsFromThreads(doc, [](int32_t t, int32_t k) { return (t * 7 + k) % 64; });
    doc.ClearCompositeCache();
}

TEST(MangaDocCompositeThreads, SeveralBandsAskedByEightThreads)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    BuildRowColours(doc);
    ExpectRowsFromThreads(doc, [](int32_t t, int32_t k) { return (t * 73 + k * 37) % 600; });
    doc.ClearCompositeCache();
}

} // namespace
} // namespace vask
