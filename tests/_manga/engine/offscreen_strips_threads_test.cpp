// test-labels: threads
#include "_manga/engine/offscreen_render.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <memory>

namespace vask {
namespace {

// Strips rendered on worker threads equal one render on the calling thread.
TEST(OffscreenStrips, EqualASingleThreadRenderByteForByte)
{
    CThreadSetting threads(4);
    auto engine = std::make_unique<CMangaEngine>();
    CMangaCanvas canvas(engine.get());
    CMangaDoc& doc = *canvas.GetDoc();
    BuildSizedDoc(doc, 301, 203, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
    uint32_t state = 12345;
    for (int32_t i = 0; i < 3; ++i) {
        CMangaLayer& layer = *doc.GetLayer(i);
        layer.SetAlpha(200);
        for (int32_t y = 0; y < 203; y += 1 + i)
            for (int32_t x = 0; x < 301; x += 1 + i) {
                state = state * 1664525u + 1013904223u;
                layer.m_image32.SetPixel(x, y, TPixel32{state});
            }
        layer.UpdateLevelsRect(0, 0, 301, 203);
    }
    for (double zoom : {1.0, 0.5, 0.25}) {
        const auto w = static_cast<int32_t>(301 * zoom);
        const auto h = static_cast<int32_t>(203 * zoom);
        CImage32 single(w, h);
        CImage32 strips(w, h);
        TRenderOptions options;
        options.m_background = 0xFF204060u;
        RenderDocumentView(*canvas.GetView(), single, zoom, options, -1, 0);
        RenderDocumentStrips(*canvas.GetView(), strips, zoom, options);
        EXPECT_TRUE(strips.Equals(single)) << zoom;
    }
}

} // namespace
} // namespace vask
