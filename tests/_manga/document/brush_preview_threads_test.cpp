// test-labels: threads
#include "_manga/brush/brush_info.h"
#include "_manga/document/brush_preview.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/image.h"
#include "tests/support/script_folder.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vask {
namespace {

// The GUI thread draws previews while the thumbnail thread draws thumbnails
// of a copy of the brush with the same seed: each gives the image it gives
// alone, so neither disturbs the other's random numbers, script engine or
// preview flag, and reading the brush folders is safe while they are set.
TEST(BrushPreviewThreadsTest, PreviewAndThumbnailsRenderAtOnce)
{
    CScriptFolder folder;
    ASSERT_TRUE(folder.Write(u"spray.bs", "function main(x, y, p) "
                                          "if not bs_preview() then return end "
                                          "bs_ellipse(x + bs_rand() % 9 - 4, y + bs_rand() % 9 - 4, 2, 2, 0, 0, 0, 0, 255) "
                                          "end"));
    CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = u"spray.bs";
    const CBrushInfo thumbBrush = brush;
    const int32_t kSeed = 11;
    CImage32 previewAlone(240, 64);
    CImage32 thumbAlone(240, 64);
    ASSERT_EQ(DrawBrushPreview(&brush, previewAlone, kSeed), "");
    ASSERT_EQ(DrawBrushThumbnail(&thumbBrush, thumbAlone, kSeed), "");

    const int kRounds = 20;
    std::atomic<int> thumbMismatches{0};
    std::atomic<bool> started{false};
    std::thread worker([&] {
        CImage32 image(240, 64);
        started = true;
        for (int i = 0; i < kRounds; ++i) {
            DrawBrushThumbnail(&thumbBrush, image, kSeed);
            if (!SameTilePixels(image, thumbAlone))
                ++thumbMismatches;
        }
    });
    int previewMismatches = 0;
    CImage32 image(240, 64);
    while (!started)
        std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i) {
        // The brush panel sets the script folder while thumbnails read it.
        SetBrushScriptFolder(folder.GetFolder());
        DrawBrushPreview(&brush, image, kSeed);
        if (!SameTilePixels(image, previewAlone))
            ++previewMismatches;
    }
    worker.join();
    EXPECT_EQ(previewMismatches, 0);
    EXPECT_EQ(thumbMismatches.load(), 0);
}

} // namespace
} // namespace vask
