// test-labels: threads
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace vask {
namespace {

// A document of clipping groups, a folder and three 32-bit layers with
// content in many tiles.
void BuildBusyDoc(CMangaDoc& doc)
{
    BuildSizedDoc(doc, 1100, 900, {{1, -1, 4}, {2, -1, 4}, {3, 9, 4}, {9, -1, 6}, {4, -1, 4}});
    doc.SetCheckerBG(true);
    doc.GetLayer(1)->SetClipping(true);
    doc.GetLayer(3)->SetMode(1);
    doc.GetLayer(4)->SetAlpha(128);
    for (int32_t i = 0; i < 5; ++i) {
        if (doc.GetLayer(i)->IsFolder())
            continue;
        const uint32_t colour = 0x80000000u | (0x3F << (i * 5 % 24));
        for (int32_t k = 0; k < 40; ++k)
            FillLayerRect32(*doc.GetLayer(i), (k * 173 + i * 61) % 1000, (k * 97 + i * 31) % 800, 90, 70, colour);
        doc.GetLayer(i)->UpdateAll();
    }
    doc.SetCurrentLayerKeepMarks(4);
}

std::vector<uint8_t> RenderDisplay(bool parallel, double zoom, double degrees)
{
    SetMultiThread(parallel);
    TDocEnv env;
    CMangaDoc doc(&env);
    BuildBusyDoc(doc);
    CMangaView view(&doc);
    view.Resize(640, 480);
    view.GetViewTransform()->SetZoom(zoom);
    view.GetViewTransform()->SetAngle(degrees * kPi / 180.0);
    view.UpdateAll();
    const CImageView& image = *view.GetDisplayImage();
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = reinterpret_cast<const uint8_t*>(image.PixelPtrUncheckedConst(0, y));
        bytes.insert(bytes.end(), row, row + image.GetWidth() * 4);
    }
    return bytes;
}

TEST(ViewUpdateThreadsTest, ParallelTilePassEqualsTheSerialOne)
{
    const bool saved = IsMultiThread();
    for (double zoom : {0.5, 3.0}) {
        const std::vector<uint8_t> serial = RenderDisplay(false, zoom, 30.0);
        const std::vector<uint8_t> parallel = RenderDisplay(true, zoom, 30.0);
        EXPECT_TRUE(serial == parallel) << zoom;
    }
    SetMultiThread(saved);
}

// The canvas thread presents while the GUI thread reads the display image
// under the view mutex: every read sees whole presents, never a mix.
TEST(ViewUpdateThreadsTest, PresentAndAGuiReadShareTheDisplayImage)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    BuildSizedDoc(doc, 256, 256, {{1, -1, 4}});
    doc.SetCheckerBG(false);
    CMangaView view(&doc);
    view.Resize(256, 256);
    view.GetLayerImage()->Fill(TPixel32{0xFF405060u});
    view.RedrawOverlays();
    view.PresentAll();
    std::atomic<bool> done{false};
    std::thread canvas([&] {
        for (int32_t i = 0; i < 40; ++i) {
            view.GetLayerImage()->Fill(TPixel32{(i & 1) ? 0xFF102030u : 0xFF405060u});
            view.PresentAll();
        }
        done = true;
    });
    int32_t mixed = 0;
    while (!done) {
        std::lock_guard<std::mutex> lock(view.GetViewMutex());
        const CImageView& image = *view.GetDisplayImage();
        const uint32_t first = image.GetPixel(0, 0).m_v;
        if (image.GetPixel(255, 255).m_v != first)
            ++mixed;
        view.GetDirtyList().Clear();
    }
    canvas.join();
    EXPECT_EQ(0, mixed);
}

} // namespace
} // namespace vask
