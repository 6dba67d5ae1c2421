// test-labels: threads
#include "_manga/layer/manga_layer.h"

#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/work_items.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vask {
namespace {

// Restores the thread settings a test changes.
class ThreadSettings : public ::testing::Test {
protected:
    // The multi-thread flag is read before the test body runs, so the destructor can put back what
    // the process had. The thread count is not saved; it goes to 0 instead.
    ThreadSettings() : m_multi(IsMultiThread()) {}
    ~ThreadSettings() override
    {
        SetMultiThread(m_multi);
        SetThreadCount(0);
    }

    bool m_multi;
};

// Both names stand for one fixture class, so the two suites share the restore step while the test
// report lists them apart.
typedef ThreadSettings WorkItems;
typedef ThreadSettings HalftoneParallel;

TEST_F(WorkItems, BatchesInterleaveUpToTheThreadCount)
{
    SetThreadCount(2);
    // Item i goes to batch i % 2 here, so neighbouring items land in different batches. With 8
    // threads and 3 items there are 3 batches and no empty ones, and a second argument of 3 caps
    // the 8 threads at 3 batches, where item 3 joins item 0.
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 2, 4}, {1, 3}}), SplitWorkItems(5, 0));
    SetThreadCount(8);
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0}, {1}, {2}}), SplitWorkItems(3, 0));
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 3}, {1}, {2}}), SplitWorkItems(4, 3));
    EXPECT_TRUE(SplitWorkItems(0, 0).empty());
    // The view tile items reach their draw, which draws nothing yet.
    std::vector<TViewTileItem> items(5, TViewTileItem{0, 0, 0, 1.0, -1, nullptr, nullptr});
    RunWorkItemsBatched(items, 0);
    RunWorkItems(items);
    RunWorkItems(std::vector<TViewTileItem>());
}

// An 8-bit layer of noise-like greys over many tiles, some absent, some uniform.
void PaintGrey(CMangaLayer& layer)
{
    // Seeding on each call gives both layers the same greys. Painting stops at column 700, so on a
    // layer 1228 wide tile column 6 gets no pixels and the uniform tile at column 7 stands alone.
    SRand(99);
    for (int32_t y = 0; y < layer.m_image8.m_height; ++y)
        for (int32_t x = 0; x < 700; ++x)
            layer.m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(Rand() & 255)});
    layer.m_image8.FillTile(7, 1, TPixel8{77});
}

void ExpectSameView(const CMangaLayer& a, const CMangaLayer& b)
{
    ASSERT_EQ(a.m_image1.m_tileCount, b.m_image1.m_tileCount);
    for (int32_t n = 0; n < a.m_image1.m_tileCount; ++n) {
        ASSERT_EQ(a.m_image1.m_tiles[n] == nullptr, b.m_image1.m_tiles[n] == nullptr) << n;
        if (a.m_image1.m_tiles[n] == nullptr)
            continue;
        // A row of 128 one-bit pixels takes 16 bytes.
        for (int32_t y = 0; y < 128; ++y)
            ASSERT_EQ(0, std::memcmp(a.m_image1.m_tiles[n]->GetRowConst(y), b.m_image1.m_tiles[n]->GetRowConst(y), 16))
                << n << " row " << y;
    }
}

TEST_F(HalftoneParallel, ParallelViewEqualsTheSerialOne)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(1100, 700);
    for (int32_t type : {1, 2}) {
        CMangaLayer serial;
        CMangaLayer parallel;
        for (CMangaLayer* layer : {&serial, &parallel}) {
            // The layer is one tile wider than the document and starts at -128, so it still
            // reaches the right end: -128 + 1228 = 1100.
            layer->Init(2, 1100 + 128, 700, &doc);
            layer->SetOfs(-128, 0);
            layer->SetHalftone(type, 45, true);
            PaintGrey(*layer);
        }
        SetMultiThread(false);
        serial.RebuildHalftone();
        SetMultiThread(true);
        SetThreadCount(8);
        parallel.RebuildHalftone();
        ExpectSameView(serial, parallel);
        // Two empty views would also compare equal, so this check shows that something was drawn.
        EXPECT_TRUE(parallel.m_image1.HasContent());
    }
}

} // namespace
} // namespace vask
