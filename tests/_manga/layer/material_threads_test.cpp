// test-labels: threads
#include "_manga/layer/material_list.h"

#include "_manga/core/parallel.h"

#include "tests/support/thread_setting.h"

#include <vector>

#include <gtest/gtest.h>

namespace vask {
namespace {

// Turned and scaled pictures over several tile rows, drawn with bilinear
// (update) and nearest (preview) sampling.
void FillMaterials(CMaterialList& list)
{
    list.SetSize(700, 900);
    for (int32_t i = 0; i < 3; ++i) {
        CImage32 picture(300, 260);
        for (int32_t y = 0; y < picture.m_height; ++y) {
            for (int32_t x = 0; x < picture.m_width; ++x)
                picture.SetPixel(x, y, TPixel32{0x80000000u * static_cast<uint32_t>((x / 7 + y / 5 + i) % 2) +
                                                0x7F000000u + static_cast<uint32_t>(x * 977 + y * 131 + i)});
        }
        TMaterialParam param;
        param.SetPlacement(200 + 150 * i, 250 + 200 * i, 1.4 - 0.3 * i, 0.8 + 0.2 * i, 0.3 + i);
        list.AddImage(picture, param, false);
    }
    list.Update();
}

void ExpectSameCache(const CImageTile32& a, const CImageTile32& b)
{
    ASSERT_EQ(a.m_width, b.m_width);
    ASSERT_EQ(a.m_height, b.m_height);
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x)
            ASSERT_EQ(a.GetPixel(x, y).m_v, b.GetPixel(x, y).m_v) << x << "," << y;
    }
}

TEST(MaterialThreads, BandsOnTheWorkersDrawTheSerialPixels)
{
    CMaterialList serial;
    CMaterialList parallel;
    {
        CThreadSetting threads(1);
        FillMaterials(serial);
        serial.RenderPreview(0.4);
    }
    {
        CThreadSetting threads(8);
        FillMaterials(parallel);
        parallel.RenderPreview(0.4);
    }
    ExpectSameCache(serial.GetCache(), parallel.GetCache());
    ExpectSameCache(*serial.GetCacheLevel(1), *parallel.GetCacheLevel(1));
    ExpectSameCache(*serial.GetCacheLevel(2), *parallel.GetCacheLevel(2));
}

// Many workers asking a stale list for its rendered levels at once see it
// rendered exactly as a serial Update draws it.
struct TRenderedRead {
    const CMaterialList* m_list;
    int32_t m_level;
    uint32_t m_sum;
};

void ReadRenderedLevel(void* param)
{
    TRenderedRead& read = *static_cast<TRenderedRead*>(static_cast<TParallelFuncParam*>(param)->GetData());
    const CImageTile32& level = *read.m_list->GetRenderedCacheLevel(read.m_level);
    uint32_t sum = 0;
    for (int32_t y = 0; y < level.m_height; y += 3) {
        for (int32_t x = 0; x < level.m_width; x += 3)
            sum = sum * 31u + level.GetPixel(x, y).m_v;
    }
    read.m_sum = sum;
}

TEST(MaterialThreads, StaleListRendersOnceForConcurrentReaders)
{
    CThreadSetting threads(8);
    CMaterialList reference;
    FillMaterials(reference);
    CMaterialList stale;
    FillMaterials(stale);
    stale.ClearTiles();
    std::vector<TRenderedRead> reads;
    for (int32_t i = 0; i < 16; ++i)
        reads.push_back(TRenderedRead{&stale, i % 3, 0});
    TParallelFunc job(ReadRenderedLevel);
    ParallelForEach(job, reads);
    for (const TRenderedRead& read : reads) {
        TRenderedRead expected{&reference, read.m_level, 0};
        TParallelFuncParam param;
        param.m_data = &expected;
        ReadRenderedLevel(&param);
        EXPECT_EQ(expected.m_sum, read.m_sum) << read.m_level;
    }
    ExpectSameCache(reference.GetCache(), stale.GetCache());
}

} // namespace
} // namespace vask
