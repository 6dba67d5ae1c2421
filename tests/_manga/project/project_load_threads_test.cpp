// test-labels: threads
// Loading on the worker threads: each layer's pixel entry is read while the
// layer before it decodes, and every layer gets its own pixels.
#include "_manga/project/project_file.h"

#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_doc_fixture.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const int32_t kSide = 128 * 12; // enough tiles for the decode to go parallel

template <class TTile>
void Speckle(TTile& image, uint32_t seed)
{
    for (int32_t y = seed % 5; y < image.m_height; y += 5) {
        for (int32_t x = (y * 3 + seed) % 7; x < image.m_width; x += 13)
            image.SetPixel(x, y, MakeTestPixel<TTile>(0xFF000000u | (static_cast<uint32_t>(x * y) + seed)));
    }
}

// 32-bit layers of distinct pixels with a folder, a grey layer, a mask and a
// hidden layer between them.
void BuildLayers(TProjectDoc& project)
{
    Speckle(project.Add(4)->m_image32, 1);
    project.Add(6);
    Speckle(project.Add(2)->m_image8, 2);
    CMangaLayer* masked = project.Add(4);
    Speckle(masked->m_image32, 3);
    Speckle(masked->CreateMask(false)->m_image, 4);
    CMangaLayer* hidden = project.Add(4);
    Speckle(hidden->m_image32, 5);
    hidden->SetVisible(false);
    Speckle(project.Add(4)->m_image32, 6);
}

TEST(ProjectLoadThreads, EveryLayerGetsItsOwnPixels)
{
    CProjectFolder folder;
    TProjectDoc saved(kSide, kSide);
    BuildLayers(saved);
    const WString path = folder.Path("layers.kzp");
    TProjectSaveInfo saveInfo;
    ASSERT_TRUE(SaveProject(saved.m_doc, path, saveInfo));
    const CMangaDoc& expected = saved.m_doc;
    for (const bool visibleOnly : {false, true}) {
        SCOPED_TRACE(visibleOnly ? "visible layers only" : "every layer");
        CThreadSetting threads(8);
        TProjectDoc loaded(1, 1);
        TProjectLoadInfo info;
        info.m_loadPixels = true;
        info.m_visibleOnly = visibleOnly;
        ASSERT_TRUE(LoadProject(loaded.m_doc, path, nullptr, info, nullptr));
        const CMangaDoc& doc = loaded.m_doc;
        ASSERT_EQ(expected.GetLayerCount(), doc.GetLayerCount());
        EXPECT_TRUE(info.m_missingLayers.empty());
        int32_t compared = 0;
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            const CMangaLayer& from = *expected.GetLayer(i);
            const CMangaLayer& back = *doc.GetLayer(i);
            ASSERT_EQ(from.GetKind(), back.GetKind()) << i;
            if (visibleOnly && !from.IsVisible()) {
                EXPECT_EQ(0, CountPresentTiles(back.m_image32)) << i;
                continue;
            }
            if (from.IsKind8())
                ExpectSamePixels(from.m_image8, back.m_image8);
            else if (from.IsKind32())
                ExpectSamePixels(from.m_image32, back.m_image32);
            ASSERT_EQ(from.HasMask(), back.HasMask()) << i;
            if (from.HasMask())
                ExpectSamePixels(from.GetMask()->m_image, back.GetMask()->m_image);
            compared += from.IsKind8() || from.IsKind32();
        }
        EXPECT_EQ(visibleOnly ? 4 : 5, compared);
    }
}

} // namespace
} // namespace vask
